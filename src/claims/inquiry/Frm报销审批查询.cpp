#include "claims/inquiry/Frm报销审批查询.h"
#include "claims/inquiry/ClaimHeading.h"
#include "claims/inquiry/SheetSplitter.h"
#include "claims/accounts/AccountPickerService.h"

#include "claims/attachments/ClaimAttachmentHandOver.h"
#include "claims/approval/ClaimSheetPanel.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/controls/ElidedText.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/FlowLayout.h"
#include "platform/core/Messages.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "common/DepartmentTree.h"
#include "shell/Connection.h"
#include "shell/Session.h"

#include <cmath>
#include <functional>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

const QString inquiryTitle = u"系统提示"_s;
// The columns of the claim's lines (Text1).
enum class InquiryLineCol { Summary, Subject, SubjectName, Amount, Documents, Account };
constexpr int column(InquiryLineCol c) { return int(c); }
// The columns of the claim's approval steps (MSFlexGrid1).
enum class InquiryStepCol { No, Department, Approver, AnsweredAt, Opinion, Agreed };
constexpr int column(InquiryStepCol c) { return int(c); }
// The design widths (twips) the summary and the opinion give way to.
constexpr int summaryLeast = 1200;
constexpr int opinionDesign = 2800;
constexpr int opinionLeast = 600;

} // namespace


Frm报销审批查询::Frm报销审批查询(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Description, inquiryTitle)),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"Frm报销审批查询"_s);
    setWindowTitle(u"报销审批查询"_s);
    resize(1100, 680);

    // The client's date is the server's (a failure is shown and changes nothing).
    if (const QDate server = shell::GetServerDate(s_); server > shell::zeroDate().date())
        s_.clock().setServerDate(server);
    // Left pane: department, tree over the list, state and period.
    auto* left = new QWidget(this);
    Text5 = new QLineEdit(left);
    Text5->setObjectName(u"Text5"_s);
    Text5->setReadOnly(true);
    Command2 = new QPushButton(u"…"_s, left);
    Command2->setObjectName(u"Command2"_s);
    Command2->setFixedWidth(28);
    TreeView1 = new common::DepartmentTree(s_, left);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setShowsPosts(false);
    TreeView1->setErrorHandler([this](const platform::AppError& e) { errors_.show(e); });
    ListView1 = new QTreeWidget(left);
    ListView1->setObjectName(u"ListView1"_s);
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({u"序"_s, u"报销日期"_s, u"部门"_s, u"金额"_s, u"报销单类别"_s});   // 设置列表标题
    // The department gives way to the date, the amount and the kind, which
    // stay in view as the pane narrows, and short of room the kind's name
    // gives way with it: the date and the amount read whole. A name cut
    // shows whole in its tip.
    platform::shareListWidth(ListView1, {500, 1200, 3400, 1000, 1000}, 2, {4});
    auto* frame2 = new QGroupBox(left);
    frame2->setObjectName(u"Frame2"_s);
    Combo1 = new QComboBox(frame2);
    Combo1->setObjectName(u"Combo1"_s);
    Combo1->addItems({u"审批中"_s, u"未提交"_s, u"审批通过"_s, u"审批未通过"_s, u"全部"_s});
    Combo2 = new QComboBox(frame2);
    Combo2->setObjectName(u"Combo2"_s);
    Combo2->addItems({u"当月"_s, u"当季"_s, u"当年"_s, u"指定日期范围"_s, u"全部"_s});
    const QDate today = s_.clock().today();
    const QDate first(today.year(), today.month(), 1);
    DTPicker1 = new QDateEdit(first, frame2);
    DTPicker1->setObjectName(u"DTPicker1"_s);
    DTPicker2 = new QDateEdit(first.addMonths(1).addDays(-1), frame2);
    DTPicker2->setObjectName(u"DTPicker2"_s);
    for (QDateEdit* d : {DTPicker1, DTPicker2}) {
        d->setDisplayFormat(u"yyyy-MM-dd"_s);
        d->setCalendarPopup(true);
        d->setEnabled(false);
    }
    Command3 = new QPushButton(u"查询"_s, frame2);
    Command3->setObjectName(u"Command3"_s);
    auto* f2 = new QGridLayout(frame2);
    // Two columns of choices, so that the pane narrows with a small screen.
    f2->addWidget(new QLabel(u"报销单状态"_s, frame2), 0, 0);
    f2->addWidget(Combo1, 0, 1);
    f2->addWidget(new QLabel(u"时间范围"_s, frame2), 1, 0);
    f2->addWidget(Combo2, 1, 1);
    f2->addWidget(new QLabel(u"日期"_s, frame2), 2, 0);
    f2->addWidget(DTPicker1, 2, 1);
    f2->addWidget(new QLabel(u"至"_s, frame2), 3, 0);
    f2->addWidget(DTPicker2, 3, 1);
    f2->addWidget(Command3, 4, 1);
    auto* deptRow = new QHBoxLayout;
    deptRow->addWidget(new QLabel(u"选择部门"_s, left));
    deptRow->addWidget(Text5, 1);
    deptRow->addWidget(Command2);
    auto* l = new QVBoxLayout(left);
    l->addLayout(deptRow);
    l->addWidget(TreeView1, 1);
    l->addWidget(ListView1, 1);
    l->addWidget(frame2);

    // Right pane: the claim sheet and the history.
    auto* right = new QWidget(this);
    auto* picture1 = new QWidget(right);
    picture1->setObjectName(u"Picture1"_s);
    heading_ = new ClaimHeading(picture1);
    heading_->setWhole(u"报销凭证"_s);
    heading_->setObjectName(u"Label1(14)"_s);
    QFont big = heading_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    heading_->setFont(big);
    state_ = new platform::ElidedLabel(u"状态"_s, picture1);
    state_->setObjectName(u"Label1(15)"_s);
    // The header's fields stand in as many columns as the sheet's width
    // lets every number and date read whole (four, or fewer on a narrow
    // sheet); the department's and the category's names are cut to the
    // room their column leaves, whole in their tips.
    auto* head = new platform::FlowLayout;
    head->setColumns(4);
    const QList<std::pair<QString, int>> fields{{u"报销单编号"_s, 12}, {u"报销日期"_s, 13}, {u"报销部门"_s, 1},
                                                {u"报销类型"_s, 5},    {u"费用类别"_s, 7}, {u"支付方式"_s, 9},
                                                {u"交审日期"_s, 11}};
    for (const auto& [caption, index] : fields) {
        const bool name = index == 1 || index == 7;
        QLabel* value = name ? new platform::ElidedLabel(picture1) : new QLabel(picture1);
        value->setObjectName(u"Label1(%1)"_s.arg(index));
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        header_.append(value);
        auto* field = new QHBoxLayout;
        field->addWidget(new QLabel(caption, picture1));
        field->addWidget(value, 1);
        head->addLayout(field);
    }
    lines_ = new platform::FlexGrid(picture1);
    lines_->setObjectName(u"Text1"_s);
    lines_->setCols(column(InquiryLineCol::Account) + 1);
    lines_->setRows(1);
    const QStringList headers{u"摘要"_s, u"科目代码"_s, u"科目名称"_s, u"金额"_s, u"附件"_s, u"科目"_s};
    const QList<int> lineWidths{3600, 1300, 2400, 1300, 600, 600};
    for (int c = 0; c < headers.size(); ++c) {
        lines_->setTextMatrix(0, c, headers[c]);
        lines_->setColWidth(c, lineWidths[c]);
    }
    lines_->setColAlignment(column(InquiryLineCol::Amount), platform::gridAlign::rightCentre);
    // The codes and amounts widen to their texts (an amount of eight digits
    // reads whole); the summary takes what they, the subject's name and
    // the actions leave, so those stay in view, and short of room the
    // subject's name narrows to its heading before the summary goes below
    // its least. A text cut shows whole in its tip.
    lines_->setGivingWay(column(InquiryLineCol::Summary), summaryLeast);
    lines_->setNarrowsToCaption(column(InquiryLineCol::SubjectName), true);
    total_ = new QLabel(picture1);
    total_->setObjectName(u"Text4(7)"_s);
    Label4 = new QLabel(picture1);
    Label4->setObjectName(u"Label4"_s);
    Label5 = new QLabel(picture1);
    Label5->setObjectName(u"Label5"_s);
    auto* foot = new QHBoxLayout;
    foot->addWidget(Label5);
    foot->addWidget(Label4);
    foot->addStretch();
    foot->addWidget(new QLabel(u"总计："_s, picture1));
    foot->addWidget(total_);
    auto* p1 = new QVBoxLayout(picture1);
    auto* top = new QHBoxLayout;
    // The heading takes the room it needs, its amount whole; the state takes
    // what it leaves, cut to its tip where it is short.
    top->addWidget(heading_);
    top->addWidget(state_, 1);
    state_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p1->addLayout(top);
    p1->addLayout(head);
    p1->addWidget(lines_, 1);
    p1->addLayout(foot);
    auto* frame1 = new QGroupBox(u"目前审批环节"_s, right);
    frame1->setObjectName(u"Frame1"_s);
    MSFlexGrid1 = new platform::FlexGrid(frame1);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    MSFlexGrid1->setCols(column(InquiryStepCol::Agreed) + 1);
    MSFlexGrid1->setRows(1);
    const QStringList historyHeaders{u"序"_s, u"审批部门"_s, u"审批人"_s, u"审批日期"_s, u"审批意见"_s, u"同意"_s};
    for (int c = 0; c < historyHeaders.size(); ++c)
        MSFlexGrid1->setTextMatrix(0, c, historyHeaders[c]);
    MSFlexGrid1->setColWidth(column(InquiryStepCol::Opinion), opinionDesign);
    // The number and 同意 as wide as their captions; the department and the
    // opinion give way, so that every column stands in view.
    for (const InquiryStepCol c : {InquiryStepCol::No, InquiryStepCol::Agreed})
        MSFlexGrid1->setColWidth(column(c), MSFlexGrid1->fittingWidth(0, column(c)));
    MSFlexGrid1->setGivingWay(column(InquiryStepCol::Department), 0);
    MSFlexGrid1->setGivingWay(column(InquiryStepCol::Opinion), opinionLeast);
    // An opinion wraps in its column, each row as high as its lines, as
    // the column's width changes.
    MSFlexGrid1->setRowsFollow({column(InquiryStepCol::Opinion)});
    (new QVBoxLayout(frame1))->addWidget(MSFlexGrid1);
    auto* r = new QVBoxLayout(right);
    r->addWidget(picture1, 3);
    r->addWidget(frame1, 2);

    // The claims keep the room their dates and amounts need; the sheet
    // takes what its grids need of the rest.
    split_ = new SheetSplitter(
        [left, this] {
            return std::max(left->minimumSizeHint().width(),
                            platform::listLeastWidth(ListView1) + left->width() - ListView1->width());
        },
        [this] { return sheetNeeds(); }, this);
    split_->addWidget(left);
    split_->addWidget(right);
    split_->setStretchFactor(1, 2);
    split_->setSizes({560, 1000});
    split_->setSheetShare(1000.0 / 1560.0);
    QWidget* status = platform::statusPanels(this, u"StatusBar2"_s,
                                             {{u"部门"_s}, {u" "_s + s_.user.CurrentDeptName}, {u"岗位"_s},
                                              {u" "_s + s_.user.CurrentPostName}, {{}, platform::StatusPanel::Date},
                                              {{}, platform::StatusPanel::Time}},
                                             s_.clock());
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(4, 4, 4, 0);
    all->addWidget(split_, 1);
    all->addWidget(status);

    connect(Combo2, &QComboBox::activated, this, [this] {
        const bool range = Combo2->currentText() == u"指定日期范围"_s;
        DTPicker1->setEnabled(range);
        DTPicker2->setEnabled(range);
    });
    connect(Command3, &QPushButton::clicked, this, [this] { ShouList1(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        TreeView1->setVisible(!TreeView1->isVisible());
        Text5->setFocus();
    });
    platform::onNodeOpened(TreeView1, this, [this](QTreeWidgetItem* node) { chooseDepartment(node); });
    platform::onNodeChosen(ListView1, this, [this](QTreeWidgetItem*) { showSelectedClaim(); });
    connect(lines_, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { sheetClicked(row, col); });
}

// The claims' list tells of its current claim going as the window's
// children are deleted, the splitter's panes among them, when there is no
// claim left to show.
Frm报销审批查询::~Frm报销审批查询()
{
    closing_ = true;
}

// Every activation maximises the window.
void Frm报销审批查询::activated()
{
    maximiseWindow();
}

void Frm报销审批查询::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        load();
    }
}

void Frm报销审批查询::load()
{
    errors_.run([&] {
        TreeView1->refresh();
        if (TreeView1->topLevelItemCount() > 0)
            TreeView1->topLevelItem(0)->setExpanded(true);
        wide_ = service_.seesAllDepartments();
    });
    Command2->setEnabled(wide_);
    if (wide_)
        return;
    Text5->setText(s_.user.CurrentDeptCode + u' ' + s_.user.CurrentDeptName);
    deptCode_ = s_.user.CurrentDeptCode;
    TreeView1->hide();
    ShouList1();
}

void Frm报销审批查询::chooseDepartment(QTreeWidgetItem* node)
{
    if (!node)
        return;
    // An expanded branch stays a branch; a leaf or a collapsed branch is chosen.
    if (node->childCount() > 0 && node->isExpanded())
        return;
    Text5->setText(node->text(0));
    deptCode_ = node->data(0, common::DepartmentTree::KeyRole).toString().mid(1);
    TreeView1->hide();
    ShouList1();
}

namespace {

// A header field's value: a name cut to its room is whole in its label.
void showValue(QLabel* value, const QString& text)
{
    if (auto* name = dynamic_cast<platform::ElidedLabel*>(value))
        name->setWholeText(text);
    else
        value->setText(text);
}

QString valueOf(const QLabel* value)
{
    if (const auto* name = dynamic_cast<const platform::ElidedLabel*>(value))
        return name->wholeText();
    return value->text();
}

} // namespace

void Frm报销审批查询::清空报销单()
{
    for (QLabel* l : header_)
        showValue(l, {});
    header_[2]->setProperty("deptCode", QString());
    Label4->clear();
    Label5->clear();
    lines_->setRows(1);
    lineIds_.clear();
    shownClaim_ = 0;
    total_->clear();
}

void Frm报销审批查询::ShouList1()
{
    platform::WaitCursor wait;
    清空报销单();
    ListView1->clear();
    MSFlexGrid1->setRows(1);
    if (!errors_.run([&] {
        const QList<InquiryClaim> claims =
            service_.list(deptCode_, inquiryStateNamed(Combo1->currentText()), inquiryPeriodNamed(Combo2->currentText()),
                          DTPicker1->date(), DTPicker2->date());
        const QString deptName = Text5->text().section(u' ', 1).trimmed();
        int number = 0;
        for (const InquiryClaim& c : claims) {
            auto* item = new QTreeWidgetItem(
                ListView1,
                {QString::number(++number), platform::rt::format(c.date, platform::rt::forms::generalDate), deptName,
                 c.storedAmount.isEmpty() ? hashDotZeroZero(c.amount) : c.storedAmount, c.claimKind});
            item->setData(0, Qt::UserRole, c.claimId);
        }
    }))
        return;
    if (ListView1->topLevelItemCount() > 0) {
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
        showSelectedClaim();
    }
}

void Frm报销审批查询::showSelectedClaim()
{
    if (closing_)
        return;
    清空报销单();
    const QTreeWidgetItem* item = ListView1->currentItem();
    if (!item)
        return;
    heading_->setParts(item->text(1) + u" ("_s, item->text(2), u") ["_s + item->text(3) + u']');
    const qint64 claimId = item->data(0, Qt::UserRole).toLongLong();
    errors_.run([&] {
        const InquirySheet s = service_.sheet(claimId);
        if (!s.stateLine.isEmpty())
            state_->setWholeText(s.stateLine);
        const QStringList values{s.number,
                                 platform::rt::format(s.date, platform::rt::forms::generalDate),
                                 s.deptName,
                                 s.type,
                                 s.category,
                                 s.payment,
                                 platform::rt::format(s.submittedAt, platform::rt::forms::generalDate)};
        for (int i = 0; i < header_.size(); ++i)
            showValue(header_[i], values[i]);
        header_[2]->setProperty("deptCode", s.deptCode);
        Label4->setText(u"制单人："_s + s.writer);
        Label5->setText(u"报销人："_s + s.claimant);
        for (const InquiryLine& l : s.lines) {
            lines_->addItem(QStringList{l.summary, l.subject, l.subjectName, l.amountText, u"附件"_s, u"…"_s}
                                .join(u'\t'));
            for (const InquiryLineCol c : {InquiryLineCol::Subject, InquiryLineCol::Amount})
                lines_->widenColumnTo(lines_->rows() - 1, column(c));
            lineIds_.append(l.id);
        }
        shownClaim_ = claimId;
        total_->setText(s.totalText);
        审批情况显示(claimId);
    });
    split_->keepSheetWhole();
}

namespace {

// The pixels the grid's column needs for its texts, its captions included.
int textsNeed(const platform::FlexGrid* grid, int col)
{
    int twips = 0;
    for (int r = 0; r < grid->rows(); ++r)
        twips = std::max(twips, grid->fittingWidth(r, col));
    return int(std::ceil(twips / grid->twipsPerPixelX()));
}

// The pixels of the grid's columns at what each needs (`need`), and of
// what stands beside them in the pane (the grid's frame, a scroll bar down
// its side, the pane's margins).
int paneNeeds(const platform::FlexGrid* grid, const QWidget* pane, const std::function<int(int)>& need)
{
    int columns = 0;
    for (int c = 0; c < grid->cols(); ++c)
        if (!grid->isColumnHidden(c) && grid->colWidth(c) > 0)
            columns += need(c);
    const int down = grid->verticalScrollBar()->isVisible() ? 0 : grid->verticalScrollBar()->sizeHint().width();
    return columns + pane->width() - grid->viewport()->width() + down;
}

} // namespace

int Frm报销审批查询::sheetNeeds() const
{
    const QWidget* pane = split_->widget(1);
    // The lines: the summary at its least, the subject's name at its
    // heading, every other column at its texts.
    const int lines = paneNeeds(lines_, pane, [this](int c) {
        const int caption = int(std::ceil(lines_->fittingWidth(0, c) / lines_->twipsPerPixelX()));
        if (c == column(InquiryLineCol::Summary))
            return std::max(caption, int(std::ceil(summaryLeast / lines_->twipsPerPixelX())));
        if (c == column(InquiryLineCol::SubjectName))
            return caption;
        return textsNeed(lines_, c);
    });
    // The steps: the department at its heading, each opinion's lines
    // unwrapped up to the design's width, every other column at its texts.
    const int steps = paneNeeds(MSFlexGrid1, pane, [this](int c) {
        if (c == column(InquiryStepCol::Department))
            return int(std::ceil(MSFlexGrid1->fittingWidth(0, c) / MSFlexGrid1->twipsPerPixelX()));
        if (c == column(InquiryStepCol::Opinion))
            return std::min(textsNeed(MSFlexGrid1, c), int(std::ceil(opinionDesign / MSFlexGrid1->twipsPerPixelX())));
        return textsNeed(MSFlexGrid1, c);
    });
    return std::max(lines, steps);
}

void Frm报销审批查询::审批情况显示(qint64 claimId)
{
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setColWidth(column(InquiryStepCol::Opinion), opinionDesign);
    const QList<ClaimHistoryStep> history = service_.history(claimId);
    int row = 0;
    for (const ClaimHistoryStep& h : history) {
        ++row;
        const QStringList cells{QString::number(row), h.deptName, h.holderName,
                                platform::rt::format(h.answeredAt, platform::rt::forms::slashDate),
                                h.opinion.trimmed(), h.agreed ? u"√"_s : QString()};
        MSFlexGrid1->addItem(cells.join(u'\t'));
        for (int c = 0; c <= column(InquiryStepCol::Approver); ++c)
            MSFlexGrid1->widenColumnTo(MSFlexGrid1->rows() - 1, c);
    }
}

void Frm报销审批查询::sheetClicked(int row, int col)
{
    if (row < 1 || row > lineIds_.size())
        return;
    if (col == column(InquiryLineCol::Documents))
        openAttachments(row);
    else if (col == column(InquiryLineCol::Account))
        openAccountPicker();
}

void Frm报销审批查询::openAttachments(int row)
{
    if (row < 1 || row > lineIds_.size())
        return;
    errors_.run([&] {
        openClaimAttachments(s_, this, readOnlyAttachmentHandOver(s_.db(), shownClaim_, lineIds_[row - 1]), false);
    });
}

void Frm报销审批查询::openAccountPicker()
{
    // The picker lists the accounts the claim's department, type and
    // category allow, and writes nothing back here.
    AccountPickerHandOver handOver;
    handOver.deptCode = header_[2]->property("deptCode").toString();
    handOver.opener = u"审批"_s;
    handOver.kind = valueOf(header_[3]);
    handOver.accountClass = valueOf(header_[4]);
    errors_.run([&] { pickAccount(s_, this, handOver); });
}

} // namespace claims
