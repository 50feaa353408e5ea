#include "signoff/frmKRP签报审批.h"

#include "signoff/SignoffMessages.h"
#include "platform/AppError.h"
#include "platform/ErrorDisplay.h"
#include "platform/FlexGrid.h"
#include "platform/Messages.h"
#include "platform/StoredFile.h"
#include "platform/UiHelpers.h"
#include "shell/DepartmentTree.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

namespace signoff {

namespace {

constexpr int approvalKeyRole = Qt::UserRole;        // tree nodes: "G" + estate, "S" + step ID
constexpr int approvalTagRole = Qt::UserRole + 1;    // step nodes: "流程序,1|0,顺序"
constexpr int approvalNameRole = Qt::UserRole + 2;   // estate nodes: the estate's name
constexpr int approvalAttachmentRole = Qt::UserRole;

QPushButton* approvalButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit* approvalBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// A frame of read-only boxes under their captions; the boxes in order.
QWidget* approvalFrame(const QString& caption, const QString& name, const QStringList& labels,
                       QList<QLineEdit*>& boxes, QWidget* parent)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    // Two captioned boxes to a line.
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(4);
    for (int i = 0; i < labels.size(); ++i) {
        boxes.append(approvalBox(frame));
        grid->addWidget(new QLabel(labels[i], frame), i / 2, (i % 2) * 2);
        grid->addWidget(boxes.last(), i / 2, (i % 2) * 2 + 1);
    }
    grid->setRowStretch(int(labels.size() + 1) / 2 + 1, 1);
    return frame;
}

QString approvalAmount(const QVariant& value)
{
    return value.isNull() ? QString() : platform::Money::fromValue(value).toText();
}

QString approvalDate(const QDate& date, const QString& format = u"yyyy-MM-dd"_s)
{
    return date.isValid() ? date.toString(format) : QString();
}

void approvalGridHeader(platform::FlexGrid* grid, const QStringList& headings)
{
    grid->setCols(int(headings.size()));
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int c = 0; c < headings.size(); ++c) {
        grid->setTextMatrix(0, c, headings[c]);
        grid->setColWidth(c, headings[c].isEmpty() ? 0 : grid->textWidth(headings[c]) + 120);
    }
}

} // namespace

frmKRP签报审批::frmKRP签报审批(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session), service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frmKRP签报审批"_s);
    setWindowTitle(u"签报审批"_s);
    resize(960, 560);

    // Left: the work lists.
    Option1 = new QRadioButton(u"未审批"_s, this);
    Option1->setObjectName(u"Option1"_s);
    Option1->setChecked(true);
    Option2 = new QRadioButton(u"已审批"_s, this);
    Option2->setObjectName(u"Option2"_s);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    auto* left = new QVBoxLayout;
    auto* options = new QHBoxLayout;
    options->addWidget(Option1);
    options->addWidget(Option2);
    left->addLayout(options);
    left->addWidget(new QLabel(u"签报列表"_s, this));
    left->addWidget(TreeView1, 1);

    // Right: the sheet, with the panels laid over it.
    over_ = new QStackedWidget(this);
    Frame1 = new QWidget(over_);
    Frame1->setObjectName(u"Frame1"_s);
    title_ = new QLabel(Frame1);
    title_->setObjectName(u"Label1"_s);
    QFont heading = title_->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    title_->setFont(heading);
    title_->setAlignment(Qt::AlignCenter);
    Text1 = new QPlainTextEdit(Frame1);
    Text1->setObjectName(u"Text1"_s);
    Text1->setReadOnly(true);
    Text1->setMaximumHeight(70);
    drafter_ = approvalBox(Frame1);
    drafter_->setObjectName(u"Text2"_s);
    drafted_ = approvalBox(Frame1);
    drafted_->setObjectName(u"Text3"_s);
    submitted_ = approvalBox(Frame1);
    submitted_->setObjectName(u"Text4"_s);
    nature_ = new QLabel(u"减免性质："_s, Frame1);
    nature_->setObjectName(u"Label15"_s);
    typeFrames_ = new QStackedWidget(Frame1);
    typeFrames_->addWidget(new QWidget(typeFrames_));
    Frame2 = approvalFrame(u"一次性减免"_s, u"Frame2"_s,
                           {u"减免项目"_s, u"减免日期"_s, u"起始年月"_s, u"截止年月"_s, u"欠费金额"_s, u"减免金额"_s,
                            u"实收金额"_s},
                           oneOff_, typeFrames_);
    Frame3 = approvalFrame(u"长期减免"_s, u"Frame3"_s,
                           {u"减免项目"_s, u"减免开始日期"_s, u"标准金额"_s, u"原实收金额"_s, u"减免后金额"_s,
                            u"减免类型"_s},
                           longTerm_, typeFrames_);
    Frame4 = approvalFrame(u"收费标准调整签报"_s, u"Frame4"_s, {u"费用项目"_s, u"调整日期"_s, u"调整方式"_s, u"精度"_s},
                           fee_, typeFrames_);
    auto* showLines = approvalButton(u"查看调整业户信息"_s, u"Command12"_s, Frame4);
    static_cast<QGridLayout*>(Frame4->layout())->addWidget(showLines, 2, 3);
    Frame6 = approvalFrame(u"业主更名签报"_s, u"Frame6"_s, {u"原业主姓名"_s, u"现业主姓名"_s, u"更改日期"_s}, rename_,
                           typeFrames_);
    for (QWidget* f : {Frame2, Frame3, Frame4, Frame6})
        typeFrames_->addWidget(f);
    ListView1 = new QListWidget(Frame1);
    ListView1->setObjectName(u"ListView1"_s);
    ListView1->setMaximumHeight(60);
    auto* sheet = new QVBoxLayout(Frame1);
    sheet->addWidget(title_);
    sheet->addWidget(new QLabel(u"事由"_s, Frame1));
    sheet->addWidget(Text1);
    sheet->addWidget(nature_);
    sheet->addWidget(typeFrames_, 1);
    sheet->addWidget(new QLabel(u"附件清单  （双击显示附件内容）"_s, Frame1));
    sheet->addWidget(ListView1);
    auto* foot = new QHBoxLayout;
    for (auto [label, box] : {std::pair{u"拟稿人"_s, drafter_}, std::pair{u"拟稿日期"_s, drafted_},
                              std::pair{u"提交日期"_s, submitted_}}) {
        foot->addWidget(new QLabel(label, Frame1));
        foot->addWidget(box);
    }
    sheet->addLayout(foot);
    over_->addWidget(Frame1);

    // The added-steps panel.
    Picture3 = new QWidget(over_);
    Picture3->setObjectName(u"Picture3"_s);
    Text9 = approvalBox(Picture3);
    Text9->setObjectName(u"Text9"_s);
    Command8 = approvalButton(u"…"_s, u"Command8"_s, Picture3);
    TreeView2 = new shell::DepartmentTree(s_, Picture3);
    TreeView2->setObjectName(u"TreeView2"_s);
    TreeView2->setShowsPosts(false);
    TreeView2->hide();
    Combo1 = new QComboBox(Picture3);
    Combo1->setObjectName(u"Combo1"_s);
    Command9 = approvalButton(u"添加"_s, u"Command9"_s, Picture3);
    Command10 = approvalButton(u"删除"_s, u"Command10"_s, Picture3);
    Command10->setEnabled(false);
    Command11 = approvalButton(u"确定"_s, u"Command11"_s, Picture3);
    Command7 = approvalButton(u"关闭添加审批环节窗口"_s, u"Command7"_s, Picture3);
    MSFlexGrid1 = new platform::FlexGrid(Picture3);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    approvalGridHeader(MSFlexGrid1, {u"序"_s, u"部门                   "_s, u"岗位                  "_s, u"审批人  "_s,
                                     u"已审批"_s, QString(), QString(), QString()});
    MSFlexGrid1->setSelectionMode(1);
    auto* added = new QVBoxLayout(Picture3);
    added->addWidget(new QLabel(u"添加审批环节"_s, Picture3));
    auto* departmentRow = new QHBoxLayout;
    departmentRow->addWidget(new QLabel(u"部门"_s, Picture3));
    departmentRow->addWidget(Text9, 1);
    departmentRow->addWidget(Command8);
    added->addLayout(departmentRow);
    added->addWidget(TreeView2, 1);
    auto* postRow = new QHBoxLayout;
    postRow->addWidget(new QLabel(u"岗位"_s, Picture3));
    postRow->addWidget(Combo1, 1);
    postRow->addWidget(Command9);
    postRow->addWidget(Command10);
    added->addLayout(postRow);
    added->addWidget(MSFlexGrid1, 1);
    added->addWidget(new QLabel(u"你所添加的审批环节均插在你前面。\n在这些审批环节没有结束前，你将\n不能进行进行审批。同时所添加审\n"
                                "批环节的人没有最终的否决权利。\n所添加的审批人可以同时进行审批。"_s,
                                Picture3));
    auto* addedButtons = new QHBoxLayout;
    addedButtons->addStretch();
    addedButtons->addWidget(Command11);
    addedButtons->addWidget(Command7);
    added->addLayout(addedButtons);
    over_->addWidget(Picture3);

    // The opinions panel.
    Frame5 = new QWidget(over_);
    Frame5->setObjectName(u"Frame5"_s);
    MSFlexGrid2 = new platform::FlexGrid(Frame5);
    MSFlexGrid2->setObjectName(u"MSFlexGrid2"_s);
    approvalGridHeader(MSFlexGrid2, {u"序"_s, u"审批人                  "_s, u"审批日期    "_s,
                                     u"审批意见                                             "_s, u"同意"_s});
    MSFlexGrid2->setSelectionMode(1);
    opinionCaption_ = new QLabel(u"审批意见"_s, Frame5);
    Text7 = new QPlainTextEdit(Frame5);
    Text7->setObjectName(u"Text7"_s);
    Text7->setReadOnly(true);
    auto* Command6 = approvalButton(u"关闭"_s, u"Command6"_s, Frame5);
    auto* opinions = new QVBoxLayout(Frame5);
    opinions->addWidget(MSFlexGrid2, 2);
    opinions->addWidget(opinionCaption_);
    opinions->addWidget(Text7, 1);
    opinions->addWidget(Command6, 0, Qt::AlignRight);
    over_->addWidget(Frame5);

    // The fee-adjustment detail panel.
    Picture4 = new QWidget(over_);
    Picture4->setObjectName(u"Picture4"_s);
    MSFlexGrid3 = new platform::FlexGrid(Picture4);
    MSFlexGrid3->setObjectName(u"MSFlexGrid3"_s);
    approvalGridHeader(MSFlexGrid3, {u"序 "_s, u"地址                                             "_s, u"原标准  "_s,
                                     u"新标准  "_s, u"差额   "_s, u"单价 "_s, u"分等标准"_s, QString(), QString()});
    for (int c : {2, 3, 4, 5})
        MSFlexGrid3->setColAlignment(c, platform::gridAlign::rightCentre);
    auto* closeLines = approvalButton(u"关闭窗口"_s, u"Command13"_s, Picture4);
    auto* lines = new QVBoxLayout(Picture4);
    lines->addWidget(MSFlexGrid3, 1);
    lines->addWidget(closeLines, 0, Qt::AlignRight);
    over_->addWidget(Picture4);

    // Under the sheet: the opinion and the buttons.
    Text8 = new QPlainTextEdit(this);
    Text8->setObjectName(u"Text8"_s);
    Text8->setMaximumHeight(50);
    Command3 = approvalButton(u"查看其他审批人意见"_s, u"Command3"_s, this);
    Command4 = approvalButton(u"添加审批环节"_s, u"Command4"_s, this);
    Command1 = approvalButton(u"同意"_s, u"Command1"_s, this);
    Command2 = approvalButton(u"不同意"_s, u"Command2"_s, this);
    Command5 = approvalButton(u"退出"_s, u"Command5"_s, this);
    auto* right = new QVBoxLayout;
    right->addWidget(over_, 1);
    right->addWidget(new QLabel(u"您的审批意见："_s, this));
    right->addWidget(Text8);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command3, Command4, Command1, Command2, Command5})
        buttons->addWidget(b);
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right, 3);

    connect(Option1, &QRadioButton::clicked, this, [this] { 审批列表(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { 已审批列表(); });
    platform::onNodeChosen(TreeView1, this, [this](QTreeWidgetItem* n) { nodeClicked(n); });
    connect(showLines, &QPushButton::clicked, this, [this] { 显示清单(); });
    connect(closeLines, &QPushButton::clicked, this, [this] { showOver(Frame1); });
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { openAttachment(); });
    connect(Command1, &QPushButton::clicked, this, [this] { 同意(); });
    connect(Command2, &QPushButton::clicked, this, [this] { 不同意(); });
    connect(Command3, &QPushButton::clicked, this, [this] { openOpinions(); });
    connect(Command4, &QPushButton::clicked, this, [this] { openAddedSteps(); });
    connect(Command5, &QPushButton::clicked, this, [this] { close(); });
    connect(Command8, &QPushButton::clicked, this, [this] { toggleDepartments(); });
    platform::onNodeChosen(TreeView2, this, [this](QTreeWidgetItem* n) { departmentClicked(n); });
    connect(TreeView2, &QTreeWidget::itemDoubleClicked, this, [this] { TreeView2->hide(); });
    connect(Command9, &QPushButton::clicked, this, [this] { addOrCancel(); });
    connect(MSFlexGrid1, &platform::FlexGrid::clicked, this, [this] { addedGridClicked(); });
    connect(Command11, &QPushButton::clicked, this, [this] { saveAddedSteps(); });
    connect(Command7, &QPushButton::clicked, this, [this] { showOver(Frame1); });
    connect(MSFlexGrid2, &platform::FlexGrid::clicked, this, [this] { opinionClicked(); });
    connect(Command6, &QPushButton::clicked, this, [this] { showOver(Frame1); });

    shell::CenterFormInMdi(this);
    清空签报单();
    审批列表();
}

void frmKRP签报审批::showOver(QWidget* panel)
{
    over_->setCurrentWidget(panel);
}

void frmKRP签报审批::setAnswerButtons(bool agree, bool opinions, bool add)
{
    Command1->setEnabled(agree);
    Command2->setEnabled(agree);
    Command3->setEnabled(opinions);
    Command4->setEnabled(add);
}

// ---- work lists

void frmKRP签报审批::审批列表()
{
    fillList(false);
}

void frmKRP签报审批::已审批列表()
{
    fillList(true);
}

void frmKRP签报审批::fillList(bool answered)
{
    platform::WaitCursor wait;
    try {
        const QList<WorkStep> steps = service_.workSteps(answered);
        TreeView1->clear();
        QTreeWidgetItem* estate = nullptr;
        for (const WorkStep& step : steps) {
            if (!estate || estate->data(0, approvalKeyRole).toString() != u'G' + step.estateCode) {
                estate = new QTreeWidgetItem(TreeView1, {step.estateName});
                estate->setData(0, approvalKeyRole, QString(u'G' + step.estateCode));
                estate->setData(0, approvalNameRole, step.estateName);
                estate->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
            }
            auto* node = new QTreeWidgetItem(estate, {step.text()});
            node->setData(0, approvalKeyRole, step.key());
            node->setData(0, approvalTagRole, step.tag());
            node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        }
        for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* e = TreeView1->topLevelItem(i);
            e->setText(0, e->data(0, approvalNameRole).toString() + u" ("_s + QString::number(e->childCount()) + u") "_s);
        }
        TreeView1->expandAll();
    } catch (const platform::AppError& e) {
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered);
    }
}

void frmKRP签报审批::nodeClicked(QTreeWidgetItem* node)
{
    清空签报单();
    shown_ = {};
    if (over_->currentWidget() == Picture4)
        showOver(Frame1);
    const QString key = node ? node->data(0, approvalKeyRole).toString() : QString();
    if (!key.startsWith(u'S'))
        return;
    platform::WaitCursor wait;
    try {
        显示签报单(key);
    } catch (const platform::AppError& e) {
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered);
    }
}

void frmKRP签报审批::清空签报单()
{
    setAnswerButtons(false, false, false);
    title_->clear();
    ListView1->clear();
    Text1->clear();
    drafter_->clear();
    drafted_->clear();
    submitted_->clear();
    Text8->clear();
    for (QLineEdit* box : oneOff_ + longTerm_)
        box->clear();
    if (over_->currentWidget() == Picture3)
        showOver(Frame1);
    typeFrames_->setCurrentIndex(0);
}

// ---- the sheet

void frmKRP签报审批::显示签报单(const QString& key)
{
    清空签报单();
    shown_ = {};
    nature_->hide();
    // The step's facts come from its own row, read now, and stay with the
    // sheet: a later switch of lists does not change what is answered.
    const auto step = service_.stepRow(key.mid(1).toLongLong());
    if (!step)
        return;
    const auto sheet = service_.approvalSheet(step->number);
    if (!sheet)
        return;
    shown_ = {step->id, sheet->number, step->position, step->order, step->added};
    title_->setText(sheet->number + u' ' + sheet->type + u'(' + sheet->title + u')');
    Text1->setPlainText(sheet->reason);
    drafter_->setText(sheet->drafter);
    drafted_->setText(approvalDate(sheet->drafted));
    submitted_->setText(approvalDate(sheet->submitted));
    if (sheet->type == u"减免签报"_s) {
        nature_->setText(u"签报性质："_s + sheet->nature);
        nature_->show();
        showWaiver(*sheet);
    } else if (sheet->type == u"收费标准调整"_s) {
        showFeeAdjustment(*sheet);
    } else if (sheet->type == u"更名签报"_s) {
        showRename(*sheet);
    }
    for (const AttachmentEntry& a : sheet->attachments) {
        auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileIcon), a.name, ListView1);
        item->setData(approvalAttachmentRole, a.storedId);
    }
    if (step->answered) {
        setAnswerButtons(false, true, false);
    } else if (step->added) {
        setAnswerButtons(true, true, false);
    } else if (service_.pendingAddedSteps(step->number, step->position) > 0) {
        s_.messages().plain(this, texts::addedStepsWaiting);
        setAnswerButtons(false, true, true);
    } else {
        setAnswerButtons(true, true, true);
    }
}

void frmKRP签报审批::showWaiver(const ApprovalSheet& s)
{
    const bool oneOff = s.typeDetail == u"一次性减免"_s;
    typeFrames_->setCurrentWidget(oneOff ? Frame2 : Frame3);
    if (!s.hasWaiverRow)
        return;
    if (oneOff) {
        const QStringList texts{s.waiverItem,
                                approvalDate(s.waiverDate),
                                approvalDate(s.waiverFrom, u"yyyy-MM"_s),
                                approvalDate(s.waiverTo, u"yyyy-MM"_s),
                                approvalAmount(s.oldDue),
                                approvalAmount(s.waived),
                                approvalAmount(s.due)};
        for (int i = 0; i < texts.size(); ++i)
            oneOff_[i]->setText(texts[i]);
        return;
    }
    bool number = false;
    const double method = s.waiverMethod.toDouble(&number);
    const QStringList texts{s.waiverItem,
                            approvalDate(s.waiverDate),
                            approvalAmount(s.standard),
                            approvalAmount(s.oldDue),
                            approvalAmount(s.due),
                            number ? QString::number(method, 'f', 2) : s.waiverMethod};
    for (int i = 0; i < texts.size(); ++i)
        longTerm_[i]->setText(texts[i]);
}

void frmKRP签报审批::showRename(const ApprovalSheet& s)
{
    typeFrames_->setCurrentWidget(Frame6);
    if (!s.hasRenameRow)
        return;
    rename_[0]->setText(s.formerName);
    rename_[1]->setText(s.newName);
    rename_[2]->setText(approvalDate(s.changeDate));
}

void frmKRP签报审批::showFeeAdjustment(const ApprovalSheet& s)
{
    typeFrames_->setCurrentWidget(Frame4);
    fee_[0]->setText(s.feeItemCode + u' ' + s.feeItemName);
    fee_[1]->setText(approvalDate(s.adjustDate));
    fee_[2]->setText(s.method);
    fee_[3]->setText(s.precision);
}

void frmKRP签报审批::显示清单()
{
    platform::WaitCursor wait;
    try {
        const QList<FeeAdjustmentLine> lines = service_.feeAdjustmentLines(shown_.number);
        MSFlexGrid3->setRows(1);
        for (const FeeAdjustmentLine& l : lines) {
            const int r = MSFlexGrid3->rows();
            MSFlexGrid3->setRows(r + 1);
            const QStringList cells{QString::number(r), l.address, approvalAmount(l.oldAmount),
                                    approvalAmount(l.newAmount), approvalAmount(l.difference), l.unitPrice, l.grade,
                                    QString::number(l.roomId), QString::number(l.id)};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid3->setTextMatrix(r, c, cells[c]);
            if (MSFlexGrid3->textWidth(l.address) > MSFlexGrid3->colWidth(1))
                MSFlexGrid3->setRowHeight(r, 500);
        }
        showOver(Picture4);
    } catch (const platform::AppError& e) {
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered);
    }
}

void frmKRP签报审批::openAttachment()
{
    QListWidgetItem* item = ListView1->currentItem();
    if (!item || shown_.number.isEmpty())
        return;
    platform::WaitCursor wait;
    try {
        const StoredAttachment stored =
            service_.attachment(shown_.number, item->data(approvalAttachmentRole).toLongLong());
        platform::openStoredFile(this, stored.fileName, stored.content, s_.paths(), s_.shell(), s_.fileDialogs(),
                                 &s_.messages());
    } catch (const platform::AppError& e) {
        platform::showError(s_.messages(), this, e, platform::ErrorForm::Description, platform::programTitle());
    }
}

// ---- answers

void frmKRP签报审批::同意()
{
    answer(true);
}

void frmKRP签报审批::不同意()
{
    answer(false);
}

void frmKRP签报审批::answer(bool agree)
{
    if (shown_.number.isEmpty())
        return;
    if (agree && Text8->toPlainText().isEmpty())
        Text8->setPlainText(u"同意"_s);
    if (!agree && Text8->toPlainText().isEmpty()) {
        s_.messages().info(this, texts::opinionNeeded, platform::programFileTitle());
        return;
    }
    try {
        service_.answerStep(shown_.number, shown_.id, agree, Text8->toPlainText());
    } catch (const platform::AppError& e) {
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered);
        return;
    }
    takeOutOfList(shown_.id);
    清空签报单();
    shown_ = {};
}

void frmKRP签报审批::takeOutOfList(qint64 stepId)
{
    const QString key = u'S' + QString::number(stepId);
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* estate = TreeView1->topLevelItem(i);
        for (int j = 0; j < estate->childCount(); ++j) {
            if (estate->child(j)->data(0, approvalKeyRole).toString() != key)
                continue;
            delete estate->takeChild(j);
            if (estate->childCount() == 0)
                delete estate;
            else
                estate->setText(0, estate->data(0, approvalNameRole).toString() + u" ("_s
                                       + QString::number(estate->childCount()) + u") "_s);
            return;
        }
    }
}

// ---- added steps

void frmKRP签报审批::openAddedSteps()
{
    if (shown_.number.isEmpty() || shown_.added)
        return;
    platform::WaitCursor wait;
    try {
        const QList<AddedStep> steps = service_.addedSteps(shown_.number, shown_.position);
        MSFlexGrid1->setRows(1);
        for (const AddedStep& a : steps) {
            const int r = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(r + 1);
            const QStringList cells{QString::number(r), a.departmentCode + u' ' + a.departmentName,
                                    a.postCode + u' ' + a.postName, a.person, a.answered ? u"√"_s : QString(),
                                    a.departmentCode, a.postCode, QString::number(a.id)};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid1->setTextMatrix(r, c, cells[c]);
        }
        showOver(Picture3);
    } catch (const platform::AppError& e) {
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered);
    }
}

void frmKRP签报审批::toggleDepartments()
{
    try {
        if (TreeView2->topLevelItemCount() == 0)
            TreeView2->refresh();
        TreeView2->setVisible(!TreeView2->isVisible());
    } catch (const platform::AppError& e) {
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered, platform::programTitle());
    }
}

void frmKRP签报审批::departmentClicked(QTreeWidgetItem* node)
{
    if (!shell::DepartmentTree::isDepartment(node))
        return;
    try {
        const QString code = node->data(0, shell::DepartmentTree::CodeRole).toString();
        Combo1->clear();
        for (const DepartmentPost& p : service_.departmentPosts(code))
            Combo1->addItem(p.entry(), p.code);
        Combo1->setCurrentIndex(-1);
        Text9->setText(node->text(0));
    } catch (const platform::AppError& e) {
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered);
    }
}

void frmKRP签报审批::addOrCancel()
{
    if (Command9->text() == u"取消删除"_s) {
        Text9->clear();
        Combo1->setCurrentIndex(-1);
        Command9->setText(u"添加"_s);
        return;
    }
    if (Combo1->currentIndex() < 0) {
        s_.messages().plain(this, u"请选择岗位"_s);
        return;
    }
    if (Text9->text().isEmpty()) {
        s_.messages().plain(this, u"请选择部门"_s);
        return;
    }
    const QString post = Combo1->currentText();
    const qsizetype open = post.lastIndexOf(u" ("_s);
    const int r = MSFlexGrid1->rows();
    MSFlexGrid1->setRows(r + 1);
    const QStringList cells{QString::number(r), Text9->text(), post.left(open), post.mid(open + 2).chopped(1),
                            QString(), Text9->text().section(u' ', 0, 0), Combo1->currentData().toString(),
                            QString()};
    for (int c = 0; c < cells.size(); ++c)
        MSFlexGrid1->setTextMatrix(r, c, cells[c]);
}

void frmKRP签报审批::addedGridClicked()
{
    const int r = MSFlexGrid1->row();
    if (r < 1)
        return;
    Command10->setEnabled(true);
    if (!MSFlexGrid1->textMatrix(r, 4).isEmpty()) {
        s_.messages().plain(this, u"已经审批过，不能删除这个审批环节"_s);
        Command9->setText(u"添加"_s);
        return;
    }
    Text9->setText(MSFlexGrid1->textMatrix(r, 1));
    Combo1->setCurrentIndex(Combo1->findData(MSFlexGrid1->textMatrix(r, 6)));
    Command9->setText(u"取消删除"_s);
}

void frmKRP签报审批::saveAddedSteps()
{
    if (shown_.number.isEmpty() || shown_.added)
        return;
    QList<NewStep> steps;
    QList<int> rows;
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        if (MSFlexGrid1->textMatrix(r, 7).isEmpty()) {
            steps.append({MSFlexGrid1->textMatrix(r, 5), MSFlexGrid1->textMatrix(r, 6)});
            rows.append(r);
        }
    try {
        const SavedAddedSteps saved = service_.addSteps(shown_.number, shown_.id, steps);
        for (int i = 0; i < rows.size(); ++i)
            MSFlexGrid1->setTextMatrix(rows[i], 7, QString::number(saved.ids[i]));
        shown_.order = saved.order;
        // The shown step's node, wherever the lists put it now, carries the new order.
        const QString key = u'S' + QString::number(shown_.id);
        for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
            if ((*it)->data(0, approvalKeyRole).toString() == key)
                (*it)->setData(0, approvalTagRole, QString::number(shown_.position) + u",0,"_s
                                                       + QString::number(saved.order));
        const bool waiting = MSFlexGrid1->rows() > 1;
        Command1->setEnabled(!waiting);
        Command2->setEnabled(!waiting);
    } catch (const platform::AppError& e) {
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered);
    }
}

// ---- opinions

void frmKRP签报审批::openOpinions()
{
    if (shown_.number.isEmpty())
        return;
    try {
        const QList<ProgressStep> steps = service_.progress(shown_.number);
        MSFlexGrid2->setRows(1);
        for (const ProgressStep& step : steps) {
            const int r = MSFlexGrid2->rows();
            MSFlexGrid2->setRows(r + 1);
            MSFlexGrid2->setTextMatrix(r, 0, QString::number(r));
            MSFlexGrid2->setTextMatrix(r, 1, step.who());
            MSFlexGrid2->setTextMatrix(r, 3, step.opinion);
            if (step.answeredAt.isValid()) {
                MSFlexGrid2->setTextMatrix(r, 2, step.answeredAt.date().toString(u"yyyy-MM-dd"_s));
                MSFlexGrid2->setTextMatrix(r, 4, step.agreed ? u"√"_s : u"×"_s);
            }
        }
        showOver(Frame5);
    } catch (const platform::AppError& e) {
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered);
    }
}

void frmKRP签报审批::opinionClicked()
{
    const int r = MSFlexGrid2->row();
    if (r < 1)
        return;
    Text7->setPlainText(MSFlexGrid2->textMatrix(r, 3));
    opinionCaption_->setText(MSFlexGrid2->textMatrix(r, 1) + u" 的审批意见"_s);
}

} // namespace signoff
