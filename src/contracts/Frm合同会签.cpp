#include "contracts/Frm合同会签.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/desktop/StoredFile.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "contracts/ContractGrid.h"
#include "contracts/frm合同履行计划.h"
#include "contracts/frm合同收付款计划设置.h"
#include "shell/Session.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contracts {

namespace {

// The columns of the answers so far (MSFlexGrid1).
enum class SignStepCol { No, Place, Approver, Date, Opinion, Agreed };
constexpr int column(SignStepCol c) { return int(c); }

constexpr int keyRole = Qt::UserRole;        // "B" + department code or "H" + contract number
constexpr int vetoRole = Qt::UserRole + 1;   // a contract entry: its step holds the veto
constexpr int attachmentRole = Qt::UserRole;  // an attachment entry: its index in the list

// A freshly filled department entry: no blank before "(共".
QString departmentText(const QString& code, const QString& name, int count)
{
    return code + u' ' + name + u"(共"_s + QString::number(count) + u"份)"_s;
}

} // namespace

Frm合同会签::Frm合同会签(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Short),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"Frm合同会签"_s);
    setWindowTitle(u"合同会签"_s);
    resize(1100, 700);

    TreeView1 = platform::named(new QTreeWidget(this), u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    platform::showTreeTextsWhole(TreeView1);
    TreeView1->setMinimumWidth(260);
    // A title is never cut: the column is as wide as its widest title, the
    // tree widens to it where the sheet leaves room (fitTreeToTitles), and
    // scrolls sideways where it does not.
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TreeView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The contract sheet.
    Picture2 = platform::named(new QWidget(this), u"Picture2"_s);
    auto* sheet = new QGridLayout;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 9}) {
        Text1[i] = platform::named(new QLineEdit(Picture2), u"Text1(%1)"_s.arg(i));
        Text1[i]->setReadOnly(i != 0);
    }
    Text1[0]->setPlaceholderText(u"<请输入合同名称>"_s);
    clauses_ = platform::named(new QPlainTextEdit(Picture2), u"Text1(7)"_s);
    clauses_->setReadOnly(true);
    qualified_ = platform::named(new QLabel(u"对方单位是合格供方"_s, Picture2), u"Label1(16)"_s);
    qualified_->setVisible(false);
    period_ = platform::named(new QLabel(Picture2), u"Label1(17)"_s);
    Command7 = platform::namedButton(Picture2, u"Command7"_s, u"收付款计划"_s);
    Command16 = platform::namedButton(Picture2, u"Command16"_s, u"履行计划"_s);
    auto label = [this](const QString& text) { return new QLabel(text, Picture2); };
    sheet->addWidget(Text1[0], 0, 0, 1, 6);
    sheet->addWidget(label(u"合同编号"_s), 1, 0);
    sheet->addWidget(Text1[1], 1, 1);
    sheet->addWidget(label(u"对方单位"_s), 1, 2);
    // The other party's name takes the rest of its line; the note that it
    // is a qualified supplier stands on the clauses' caption line, so that
    // the name is not cut in a window of the main window's default size.
    sheet->addWidget(Text1[2], 1, 3, 1, 3);
    sheet->addWidget(label(u"合同类型"_s), 2, 0);
    sheet->addWidget(Text1[3], 2, 1);
    sheet->addWidget(label(u"合同金额"_s), 2, 2);
    sheet->addWidget(Text1[4], 2, 3);
    sheet->addWidget(label(u"元"_s), 2, 4);
    sheet->addWidget(Command7, 2, 5);
    sheet->addWidget(label(u"合同期    从"_s), 3, 0);
    sheet->addWidget(Text1[5], 3, 1);
    sheet->addWidget(label(u"至"_s), 3, 2);
    sheet->addWidget(Text1[6], 3, 3);
    sheet->addWidget(period_, 3, 4, 1, 2);
    sheet->addWidget(label(u"主要条款"_s), 4, 0);
    sheet->addWidget(qualified_, 4, 3, 1, 3, Qt::AlignRight);
    sheet->addWidget(clauses_, 5, 0, 1, 6);
    sheet->addWidget(platform::named(label(u"对方签字人"_s), u"Label1(29)"_s), 6, 0);
    sheet->addWidget(Text1[8], 6, 1);
    sheet->addWidget(platform::named(label(u"本方经办人"_s), u"Label1(30)"_s), 6, 2);
    sheet->addWidget(Text1[9], 6, 3);
    sheet->addWidget(Command16, 6, 5);

    // Attachments: pictures shown from their bytes, files by name.
    auto* Frame3 = platform::named(new QGroupBox(u"合同资料或附件"_s, Picture2), u"Frame3"_s);
    Picture7 = platform::named(new QListWidget(Frame3), u"Picture7"_s);
    Picture7->setViewMode(QListView::IconMode);
    Picture7->setIconSize(QSize(48, 48));
    Picture7->setFlow(QListView::LeftToRight);
    Picture7->setWrapping(true);
    Picture7->setResizeMode(QListView::Adjust);
    Picture7->setMovement(QListView::Static);
    Picture7->setMaximumHeight(110);
    (new QVBoxLayout(Frame3))->addWidget(Picture7);
    sheet->addWidget(Frame3, 7, 0, 1, 6);

    auto* Frame1 = platform::named(new QGroupBox(u"您的审批意见"_s, Picture2), u"Frame1"_s);
    opinion_ = platform::named(new QPlainTextEdit(Frame1), u"Text1(10)"_s);
    platform::limitToColumn(opinion_, u"合同流转信息表"_s, u"意见"_s);
    opinion_->setMaximumHeight(80);
    (new QVBoxLayout(Frame1))->addWidget(opinion_);
    sheet->addWidget(Frame1, 8, 0, 1, 6);
    sheet->setRowStretch(5, 1);
    sheet->setColumnStretch(1, 1);
    sheet->setColumnStretch(3, 1);

    // The answers so far, on a panel shown on demand over the lower part of
    // the sheet (placed by placeApprovalPanel, outside the sheet's layout).
    Picture10 = platform::named(new QWidget(Picture2), u"Picture10"_s);
    Picture10->setAutoFillBackground(true);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(Picture10), u"MSFlexGrid1"_s);
    setGridLayout(*MSFlexGrid1, u"<序|<部门                       |<审批人  |<日期                     |"
                                u"<意见                                           |<同意"_s);
    Command27 = platform::namedButton(Picture10, u"Command27"_s, u"关闭"_s);
    auto* panel = new QVBoxLayout(Picture10);
    panel->addWidget(MSFlexGrid1);
    panel->addWidget(Command27, 0, Qt::AlignRight);
    Picture10->setVisible(false);
    Picture2->installEventFilter(this);
    Picture2->setLayout(sheet);

    // The button bar.
    auto* Picture1 = platform::named(new QWidget(this), u"Picture1"_s);
    Command2 = platform::namedButton(Picture1, u"Command2"_s, u"同意"_s);
    Command1 = platform::namedButton(Picture1, u"Command1"_s, u"不同意"_s);
    Command3 = platform::namedButton(Picture1, u"Command3"_s, u"保存审批意见"_s);
    Command9 = platform::namedButton(Picture1, u"Command9"_s, u"他人审批情况"_s);
    Command6 = platform::namedButton(Picture1, u"Command6"_s, u"退出"_s);
    auto* bar = new QHBoxLayout(Picture1);
    bar->addStretch(1);
    for (QPushButton* b : {Command2, Command1, Command3, Command9})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(Command6);

    split_ = new QSplitter(this);
    split_->addWidget(TreeView1);
    split_->addWidget(Picture2);
    split_->setStretchFactor(1, 1);
    split_->setChildrenCollapsible(false);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(split_, 1);
    whole->addWidget(Picture1);
    whole->addWidget(platform::statusPanels(this, u"StatusBar1"_s, {{QString(), platform::StatusPanel::Text, {}, 0, true}},
                                            session.clock()));

    // A click or a move with the keys shows the entry.
    platform::onNodeChosen(TreeView1, this, [this](QTreeWidgetItem* n) { nodeClicked(n); });
    connect(Command2, &QPushButton::clicked, this, [this] { 同意(); });
    connect(Command1, &QPushButton::clicked, this, [this] { 不同意(); });
    connect(Command3, &QPushButton::clicked, this, [this] { 保存审批意见(); });
    connect(Command6, &QPushButton::clicked, this, [this] { close(); });
    connect(Command7, &QPushButton::clicked, this, [this] { 收付款计划(); });
    connect(Command16, &QPushButton::clicked, this, [this] { 履行计划(); });
    connect(Command9, &QPushButton::clicked, this, [this] {
        placeApprovalPanel();
        Picture10->setVisible(true);
        Picture10->raise();
    });
    connect(Command27, &QPushButton::clicked, this, [this] { Picture10->setVisible(false); });
    connect(Text1[5], &QLineEdit::textChanged, this, [this] { showPeriod(); });
    connect(Text1[6], &QLineEdit::textChanged, this, [this] { showPeriod(); });
    // Enter or a double click opens an attachment.
    platform::onRowOpened(Picture7, this, [this](int row) {
        if (const QListWidgetItem* item = Picture7->item(row))
            openAttachment(item->data(attachmentRole).toInt());
    });
}

bool Frm合同会签::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture2 && event->type() == QEvent::Resize)
        placeApprovalPanel();
    return ChildWindow::eventFilter(watched, event);
}

// The approval panel lies along the bottom of the sheet, 30 twips from its
// left and 45 from its bottom, half the sheet high and never lower than it
// needs for its list and its button.
void Frm合同会签::placeApprovalPanel()
{
    const int left = platform::twipsToPixels(this, 30);
    const int gap = platform::twipsToPixels(this, 45);
    const int room = std::max(0, Picture2->height() - 2 * gap);
    const int height = std::min(room, std::max(Picture10->sizeHint().height(), Picture2->height() / 2));
    Picture10->setGeometry(left, Picture2->height() - height - gap, Picture2->width() - 2 * left, height);
}

void Frm合同会签::activated()
{
    会签合同列表();
}

void Frm合同会签::会签合同列表()
{
    QList<PendingContract> pending;
    if (!errors_.as(platform::ErrorLook(platform::ErrorForm::Description)).run([&] {
        pending = service_.pending();
    }))
        return;
    const QSignalBlocker quiet(TreeView1);
    TreeView1->setUpdatesEnabled(false);
    TreeView1->clear();
    QTreeWidgetItem* department = nullptr;
    int count = 0;
    const QIcon departmentIcon = platform::standardIcon(this, QStyle::SP_DirIcon);
    const QIcon entryIcon = platform::standardIcon(this, QStyle::SP_FileIcon);
    for (const PendingContract& p : pending) {
        if (!department || department->data(0, keyRole).toString() != u'B' + p.deptCode) {
            department = new QTreeWidgetItem(TreeView1);
            department->setData(0, keyRole, QString(u'B' + p.deptCode));
            department->setIcon(0, departmentIcon);
            department->setExpanded(true);
            count = 0;
        }
        auto* entry = new QTreeWidgetItem(department, {p.number + u' ' + p.name});
        entry->setData(0, keyRole, QString(u'H' + p.number));
        entry->setData(0, vetoRole, p.veto);
        entry->setIcon(0, entryIcon);
        department->setText(0, departmentText(p.deptCode, p.deptName, ++count));
    }
    TreeView1->expandAll();
    TreeView1->setUpdatesEnabled(true);
    fitTreeToTitles();
}

// The tree takes the width of its widest title, as far as the sheet keeps
// the width it needs; it never narrows here.
void Frm合同会签::fitTreeToTitles()
{
    const QList<int> sizes = split_->sizes();
    if (sizes.size() != 2 || sizes[0] + sizes[1] <= 0)
        return;
    const QAbstractItemView* view = TreeView1;   // the widest title, indentation and icon included
    const int needed = view->sizeHintForColumn(0) + 2 * TreeView1->frameWidth()
                       + TreeView1->verticalScrollBar()->sizeHint().width();
    if (sizes[0] >= needed)
        return;
    const int total = sizes[0] + sizes[1];
    const int tree = std::max(sizes[0], std::min(needed, total - Picture2->minimumSizeHint().width()));
    split_->setSizes({tree, total - tree});
}

void Frm合同会签::nodeClicked(QTreeWidgetItem* node)
{
    清空合同信息();
    清空附件();
    shown_.reset();
    const QString key = node->data(0, keyRole).toString();
    if (key.startsWith(u'H'))
        合同信息显示(key.mid(1));
}

void Frm合同会签::合同信息显示(const QString& number)
{
    errors_.run([&] {
        shown_ = service_.sheet(number);
        if (!shown_)
            return;
        const ContractSheet& c = *shown_;
        Text1[0]->setText(c.name);
        Text1[1]->setText(c.number);
        Text1[2]->setText(c.otherParty);
        qualified_->setVisible(c.qualifiedSupplier);
        Text1[3]->setText(c.typeName);
        Text1[4]->setText(c.amountText);
        // The dates as text, in the default form whatever the locale ("2026/12/14").
        Text1[5]->setText(platform::rt::format(c.start));
        Text1[6]->setText(platform::rt::format(c.end));
        clauses_->setPlainText(c.clauses);
        Text1[8]->setText(c.otherSigner);
        Text1[9]->setText(c.ownSigner);
        Command7->setText(c.receipts() ? u"收款计划"_s : u"付款计划"_s);
        opinion_->setFocus();
        附件列表(c.id);
        审批列表(c.number);
    });
}

void Frm合同会签::审批列表(const QString& number)
{
    const QList<ApprovalStep> steps = service_.approvals(number);
    MSFlexGrid1->setRows(1);
    int n = 0;
    for (const ApprovalStep& a : steps) {
        fitGridRow(
            *MSFlexGrid1,
            appendGridRow(*MSFlexGrid1, {QString::number(++n), a.place, a.approver, a.dateText, a.opinion, a.decision}),
            column(SignStepCol::No), column(SignStepCol::Agreed));
        if (a.deptCode == s_.user.CurrentDeptCode && a.postCode == s_.user.CurrentPostCode)
            opinion_->setPlainText(a.opinion);
    }
    MSFlexGrid1->setColAlignment(column(SignStepCol::Date), platform::gridAlign::leftCentre);
}

void Frm合同会签::附件列表(qint64 contractId)
{
    清空附件();
    const platform::WaitCursor wait;
    attachments_ = service_.attachments(contractId);
    // Pictures first, then files, as the entries were always placed.
    for (bool pictures : {true, false}) {
        for (int i = 0; i < attachments_.size(); ++i) {
            const RecordAttachment& a = attachments_[i];
            if (a.picture != pictures)
                continue;
            auto* item = new QListWidgetItem(Picture7);
            item->setData(attachmentRole, i);
            item->setToolTip(a.name);
            QPixmap picture;
            if (a.picture && picture.loadFromData(a.content))
                item->setIcon(QIcon(picture));
            else
                item->setText(a.name);
        }
    }
}

void Frm合同会签::清空附件()
{
    Picture7->clear();
    attachments_.clear();
}

void Frm合同会签::清空合同信息()
{
    for (QLineEdit* box : Text1)
        if (box)
            box->clear();
    clauses_->clear();
    opinion_->clear();
    qualified_->setVisible(false);
}

void Frm合同会签::showPeriod()
{
    const QDate from = platform::rt::toDate(Text1[5]->text()).date();
    const QDate to = platform::rt::toDate(Text1[6]->text()).date();
    if (from.isValid() && to.isValid())
        period_->setText(u"共 "_s + QString::number(from.daysTo(to) + 1) + u" 天"_s);
}

void Frm合同会签::openAttachment(int index)
{
    if (index < 0 || index >= attachments_.size() || attachments_[index].picture || !shown_)
        return;
    const RecordAttachment& a = attachments_[index];
    errors_.run([&] {
        platform::openStoredFile(this, a.name, a.content, s_.paths(), s_.shell(), s_.fileDialogs(), s_.messages(),
                                 nullptr, u"合同"_s + QString::number(shown_->id));
    });
}

void Frm合同会签::同意()
{
    decide(Decision::Agree);
}

void Frm合同会签::不同意()
{
    decide(Decision::Disagree);
}

void Frm合同会签::decide(Decision decision)
{
    if (!shown_)
        return;
    const QString number = shown_->number;
    try {
        service_.decide(number, decision, platform::storedText(opinion_));
    } catch (const platform::RuleError& e) {
        // A refused decision shows its description and reads the list again; any other failure only reports.
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle(),
                                       platform::Icon::Information))
            .show(e);
        清空合同信息();
        清空附件();
        shown_.reset();
        会签合同列表();
        return;
    } catch (const platform::AppError& e) {
        errors_.show(e);
        return;
    }
    takeOutOfTree(number);
    清空合同信息();
    清空附件();
    shown_.reset();
}

void Frm合同会签::takeOutOfTree(const QString& number)
{
    const QSignalBlocker quiet(TreeView1);
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* department = TreeView1->topLevelItem(i);
        for (int j = 0; j < department->childCount(); ++j) {
            if (department->child(j)->data(0, keyRole).toString() != u'H' + number)
                continue;
            delete department->takeChild(j);
            if (department->childCount() == 0) {
                delete department;
            } else {
                const QString text = department->text(0);
                department->setText(0, text.left(text.indexOf(u'(')).trimmed() + u" (共"_s
                                           + QString::number(department->childCount()) + u"份)"_s);
            }
            return;
        }
    }
}

void Frm合同会签::保存审批意见()
{
    if (!shown_)
        return;
    try {
        service_.saveOpinion(shown_->number, platform::storedText(opinion_));
    } catch (const platform::RuleError& e) {
        // A refused opinion shows its description and reads the list again; any other failure only reports.
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle(),
                                       platform::Icon::Information))
            .show(e);
        会签合同列表();
        return;
    } catch (const platform::AppError& e) {
        errors_.show(e);
        return;
    }
    s_.messages().plain(this, countersignTexts::opinionSaved);
}

void Frm合同会签::履行计划()
{
    if (!shown_)
        return;
    auto* plan = new frm合同履行计划(s_, {shown_->number, Text1[0]->text(), false}, this);
    plan->setAttribute(Qt::WA_DeleteOnClose);
    plan->setWindowFlag(Qt::Window);
    platform::showAndWait(plan);
}

void Frm合同会签::收付款计划()
{
    if (!shown_)
        return;
    收付款计划参数 p;
    // The plan is the shown contract's, whatever the number box holds now.
    p.合同编号 = shown_->number;
    p.合同名称 = platform::rt::trimBlanks(Text1[0]->text());
    p.合同金额 = Text1[4]->text();
    p.起始日期 = platform::rt::toDate(Text1[5]->text()).date();
    p.终止日期 = platform::rt::toDate(Text1[6]->text()).date();
    p.收款 = Command7->text() == u"收款计划"_s;
    auto* plan = new frm合同收付款计划设置(s_, p, this);
    plan->setAttribute(Qt::WA_DeleteOnClose);
    plan->setWindowFlag(Qt::Window);
    platform::showAndWait(plan);
}

} // namespace contracts
