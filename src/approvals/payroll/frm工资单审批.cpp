#include "approvals/payroll/frm工资单审批.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::named;

namespace approvals::payroll {

namespace {

// The leading columns of the pay sheet (MSFlexGrid1), fixed; the sheet's own
// columns follow them.
enum class PaySheetCol { No, Department, Post, StaffNo, Name };
constexpr int column(PaySheetCol c) { return int(c); }
// The columns of the sheet's approvals (MSFlexGrid2); the last, hidden, shows
// the approval's ID.
enum class PayApprovalCol { No, Approver, AnsweredAt, Opinion, Result, Id };
constexpr int column(PayApprovalCol c) { return int(c); }
// The columns of the wage structures (MSFlexGrid3): the structure's title,
// then its items.
enum class StructureCol { Title, FirstItem };
constexpr int column(StructureCol c) { return int(c); }

const QColor currentLine(0x11, 0xC0, 0x80);   // &H0080C011
const QColor totalsColour(255, 192, 128);

} // namespace

frm工资单审批::frm工资单审批(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      // A refusal of the system's rules is a plain message; a failure carries its number.
      errors_(session.messages(), this, platform::ErrorForm::Numbered,
              platform::ErrorLook(platform::ErrorForm::Description)),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frm工资单审批"_s);
    setWindowTitle(u"工资单审批"_s);

    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    TreeView1 = platform::namedControl<QTreeWidget>(this, u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setFixedWidth(platform::twipsToPixels(this, 4725));
    body->addWidget(TreeView1);

    auto* right = new QVBoxLayout;
    Label1[0] = named(new QLabel(u"工资单："_s, this), u"Label1(0)"_s);
    right->addWidget(Label1[0]);
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    QFont gridFont(u"宋体"_s);
    gridFont.setPointSize(9);
    MSFlexGrid1->setFont(gridFont);
    right->addWidget(MSFlexGrid1, 1);
    Label1[5] = named(new QLabel(u"相关说明"_s, this), u"Label1(5)"_s);
    right->addWidget(Label1[5]);
    Text2 = platform::namedControl<QPlainTextEdit>(this, u"Text2"_s);
    Text2->setMaximumHeight(60);
    right->addWidget(Text2);

    auto* band = new QGridLayout;
    Label1[1] = named(new QLabel(u"审批意见"_s, this), u"Label1(1)"_s);
    Text1 = platform::namedControl<QPlainTextEdit>(this, u"Text1"_s);
    Text1->setMaximumHeight(60);
    Label1[4] = named(new QLabel(u"工资单审批情况"_s, this), u"Label1(4)"_s);
    MSFlexGrid2 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid2"_s);
    MSFlexGrid2->setMaximumHeight(160);
    band->addWidget(Label1[1], 0, 0);
    band->addWidget(Text1, 1, 0);
    band->addWidget(Label1[4], 2, 0);
    band->addWidget(MSFlexGrid2, 3, 0);
    Frame1 = platform::namedControl<QFrame>(this, u"Frame1"_s);
    auto* buttons = new QVBoxLayout(Frame1);
    Command1 = named(new QPushButton(u"同意"_s, Frame1), u"Command1"_s);
    Command2 = named(new QPushButton(u"不同意"_s, Frame1), u"Command2"_s);
    Command5 = named(new QPushButton(u"退出"_s, Frame1), u"Command5"_s);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command5);
    band->addWidget(Frame1, 0, 1, 4, 1, Qt::AlignBottom);
    right->addLayout(band);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);
    StatusBar1 = platform::namedControl<QStatusBar>(this, u"StatusBar1"_s);
    outer->addWidget(StatusBar1);

    MSFlexGrid3 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid3"_s);
    MSFlexGrid3->setVisible(false);

    // The approval list: six columns, the last holding the row's ID.
    MSFlexGrid2->setCols(6);
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setFixedRows(1);
    MSFlexGrid2->setFixedCols(0);
    const QStringList heads{u"序"_s, u"审批人"_s, u"日期"_s, u"审批意见"_s, u"审批结果"_s, QString()};
    const QStringList padded{u"序"_s, u"审批人"_s + QString(29, u' '), u"日期"_s + QString(9, u' '),
                             u"审批意见"_s + QString(28, u' '), u"审批结果"_s, QString()};
    for (int c = 0; c < heads.size(); ++c) {
        MSFlexGrid2->setTextMatrix(0, c, heads[c]);
        if (c <= column(PayApprovalCol::Opinion))
            MSFlexGrid2->setColAlignment(c, platform::gridAlign::leftCentre);
        MSFlexGrid2->setColWidth(c, c == column(PayApprovalCol::Id) ? 0 : MSFlexGrid2->captionWidth(padded[c]) + 90);
        MSFlexGrid2->widenToCaptions(c);
    }
    // The approver, padded wide, and the opinion give way, so that 审批结果
    // stands in view beside them; a long name or opinion shows whole in its
    // tip.
    MSFlexGrid2->setGivingWay(column(PayApprovalCol::Approver), 0);
    MSFlexGrid2->setGivingWay(column(PayApprovalCol::Opinion), 1200);
    // An opinion wraps in a row as high as its lines, whole.
    MSFlexGrid2->setRowsFollow({column(PayApprovalCol::Opinion)});
    clearSheetGrid();
    MSFlexGrid1->setColWidth(column(PaySheetCol::Name), 800);

    Command1->setEnabled(false);
    Command2->setEnabled(false);
    connect(Command1, &QPushButton::clicked, this, [this] { 同意(); });
    connect(Command2, &QPushButton::clicked, this, [this] { 不同意(); });
    connect(Command5, &QPushButton::clicked, this, [this] { close(); });
    platform::onNodeChosen(TreeView1, this, [this](QTreeWidgetItem* item) { entryChosen(item); });

    errors_.run([&] { 待审批列表(); });
    // Its normal size, to which its frame's restore button brings it back
    // until its next activation maximises it again: the budget approval
    // windows' client area, 12,825 × 9,240 twips.
    resize(platform::twipsToPixels(this, 12825), platform::twipsToPixels(this, 9240));
}

void frm工资单审批::activated()
{
    maximiseWindow();
}

void frm工资单审批::待审批列表()
{
    pending_ = service_.pending();
    const QSignalBlocker block(TreeView1);
    TreeView1->clear();
    const QIcon icon = platform::standardIcon(this, QStyle::SP_FileIcon);
    for (const PendingSheet& p : std::as_const(pending_)) {
        auto* node = new QTreeWidgetItem(TreeView1, {p.text()});
        node->setData(0, Qt::UserRole, p.key());
        node->setData(0, Qt::UserRole + 1, p.tag());
        node->setIcon(0, icon);
    }
    TreeView1->setCurrentItem(nullptr);
    shown_ = -1;
}

void frm工资单审批::entryChosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString number = item->data(0, Qt::UserRole).toString().mid(1);
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [&](const PendingSheet& p) { return p.number == number; });
    if (found == pending_.end())
        return;
    platform::WaitCursor wait;
    errors_.run([&] {
        shown_ = int(found - pending_.begin());
        工资结构(found->typeCode, found->payDay);
        工资单显示(number);
        工资单审批情况列表(number);
        Label1[0]->setText(u"工资单："_s + item->text(0));
    });
}

void frm工资单审批::工资结构(const QString& typeCode, int payDay)
{
    structures_ = service_.structures(typeCode, payDay);
    qsizetype widest = 0;
    for (const WageStructure& s : std::as_const(structures_))
        widest = std::max(widest, s.items.size());
    MSFlexGrid3->setRows(1);
    MSFlexGrid3->setCols(column(StructureCol::FirstItem) + int(widest));
    MSFlexGrid3->setRows(int(structures_.size()) + 1);
    for (int r = 0; r < structures_.size(); ++r) {
        MSFlexGrid3->setTextMatrix(r + 1, column(StructureCol::Title), structures_[r].title);
        for (int c = 0; c < structures_[r].items.size(); ++c)
            MSFlexGrid3->setTextMatrix(r + 1, column(StructureCol::FirstItem) + c, structures_[r].items[c]);
    }
}

void frm工资单审批::clearSheetGrid()
{
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(column(PaySheetCol::Name) + 1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(column(PaySheetCol::Name) + 1);
    const QStringList lead = sheetLeadingCaptions();
    const QStringList padded{u"序 "_s, u"部门"_s + QString(17, u' '), u"岗位"_s + QString(15, u' '), u"员工编号"_s,
                             u"姓名  "_s};
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, lead[c]);
        MSFlexGrid1->setColWidth(c, MSFlexGrid1->captionWidth(padded[c]) + 90);
        MSFlexGrid1->widenToCaptions(c);
        MSFlexGrid1->setColAlignment(c, c <= column(PaySheetCol::Name) ? platform::gridAlign::leftCentre
                                                                       : platform::gridAlign::general);
    }
    MSFlexGrid1->setMergeCells(1);
}

void frm工资单审批::工资单显示(const QString& number)
{
    platform::WaitCursor wait;
    MSFlexGrid1->setRedraw(false);
    clearSheetGrid();
    Text2->setPlainText(service_.note(number));
    const SheetLayout layout = layoutSheet(structures_, service_.sheetRecords(number));
    const int K = layout.cols;
    MSFlexGrid1->setCols(K);
    MSFlexGrid1->setRows(int(layout.lines.size()));
    const int widths[] = {1000, 1000, 1000, 2000, 2500, 2000, 1000, 0};
    for (int c = K - 8; c < K; ++c)
        MSFlexGrid1->setColWidth(c, widths[c - (K - 8)]);
    MSFlexGrid1->setColAlignment(K - 5, platform::gridAlign::leftCentre);
    MSFlexGrid1->setMergeCol(column(PaySheetCol::Department), true);
    for (int r = 0; r < layout.lines.size(); ++r) {
        const SheetLayout::Line& line = layout.lines[r];
        for (int c = 0; c < K; ++c)
            MSFlexGrid1->setTextMatrix(r, c, line.cells[c]);
        // A department's name reads whole, however long.
        MSFlexGrid1->widenColumnTo(r, column(PaySheetCol::Department));
        if (line.kind == SheetLayout::Kind::Heading) {
            MSFlexGrid1->dressAsCaptionRow(r, column(PaySheetCol::Department), K - 2);
            for (int c = column(PaySheetCol::Department); c <= K - 2; ++c)
                MSFlexGrid1->widenColumnTo(r, c);
        } else {
            // Every figure of a pay line and of the totals reads whole, the
            // card, agency and account beside them too.
            for (int c = column(PaySheetCol::Name) + 1; c <= K - 2; ++c)
                MSFlexGrid1->widenColumnTo(r, c);
        }
        if (line.kind == SheetLayout::Kind::Totals) {
            // The totals row is not marked for merging: its only equal
            // neighbours are the 应发 and 实发 totals, and a sheet without
            // deductions outside 应发 would show the two as one span, the
            // 实发 total lost in it (empty cells never merge here).
            for (int c = 0; c <= K - 2; ++c)
                MSFlexGrid1->setCellBackColor(r, c, totalsColour);
        }
    }
    Command1->setEnabled(layout.hasLines());
    Command2->setEnabled(layout.hasLines());
    MSFlexGrid1->setRedraw(true);
}

void frm工资单审批::工资单审批情况列表(const QString& number)
{
    lines_ = service_.approvalLines(number);
    MSFlexGrid2->setRows(int(lines_.size()) + 1);
    for (int i = 0; i < lines_.size(); ++i) {
        const ApprovalLine& l = lines_[i];
        const int r = i + 1;
        MSFlexGrid2->setTextMatrix(r, column(PayApprovalCol::No), QString::number(r));
        MSFlexGrid2->setTextMatrix(r, column(PayApprovalCol::Approver), l.approver);
        // The default text of the date and time, whatever the locale ("2026/12/14 6:10:24").
        MSFlexGrid2->setTextMatrix(r, column(PayApprovalCol::AnsweredAt),
                                   l.answered ? platform::rt::format(l.answeredAt) : QString());
        MSFlexGrid2->widenColumnTo(r, column(PayApprovalCol::AnsweredAt)); // a date with its time reads whole
        MSFlexGrid2->setTextMatrix(r, column(PayApprovalCol::Opinion), l.answered ? l.opinion : QString());
        MSFlexGrid2->setTextMatrix(r, column(PayApprovalCol::Result),
                                   l.answered ? (l.agreed ? u"同意"_s : u"不同意"_s) : QString());
        MSFlexGrid2->setTextMatrix(r, column(PayApprovalCol::Id), QString::number(l.id));
        MSFlexGrid2->setRowKey(r, l.id);
    }
    if (!lines_.isEmpty())
        for (int c = 0; c < MSFlexGrid2->cols(); ++c)
            MSFlexGrid2->setCellBackColor(int(lines_.size()), c, currentLine);
}

void frm工资单审批::同意()
{
    decide(true);
}

void frm工资单审批::不同意()
{
    decide(false);
}

void frm工资单审批::decide(bool agree)
{
    // A decision needs a shown sheet with its approval list.
    if (shown_ < 0 || shown_ >= pending_.size() || lines_.isEmpty())
        return;
    const QString question = agree ? texts::confirmAgree : texts::confirmDisagree;
    if (s_.messages().show(this, {question, platform::Icon::Question, platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return;
    const QString opinion = platform::storedText(Text1);
    if (!agree && opinion.trimmed().isEmpty()) {
        s_.messages().show(this, {texts::opinionRequired, platform::Icon::None, platform::Buttons::Ok, {}});
        return;
    }
    try {
        if (agree)
            service_.agree(pending_[shown_], lines_.last().id, opinion);
        else
            service_.disagree(pending_[shown_], lines_.last().id, opinion);
    } catch (const platform::RuleError& e) {
        errors_.show(e);
        // Out of date: show the sheets as they stand now.
        errors_.run([&] {
            待审批列表();
            MSFlexGrid2->setRows(1);
            lines_.clear();
            clearSheetGrid();
            Text2->clear();
            nothingToDecide();
        });
        return;
    } catch (const platform::AppError& e) {
        // Any other failure: the window's error box.
        errors_.show(e);
        return;
    }
    tidy();
}

void frm工资单审批::tidy()
{
    MSFlexGrid2->setRows(1);
    lines_.clear();
    {
        const QSignalBlocker block(TreeView1);
        const QString key = pending_.value(shown_).key();
        for (int i = 0; i < TreeView1->topLevelItemCount(); ++i)
            if (TreeView1->topLevelItem(i)->data(0, Qt::UserRole).toString() == key) {
                delete TreeView1->takeTopLevelItem(i);
                break;
            }
        TreeView1->setCurrentItem(nullptr);
        TreeView1->clearSelection();
    }
    pending_.removeAt(shown_);
    shown_ = -1;
    Text1->clear();
    Text2->clear();
    clearSheetGrid();
    nothingToDecide();
}

// With no sheet shown there is nothing to answer: 同意 and 不同意 stay greyed
// until a sheet with lines is chosen. The caption still names the sheet last
// answered.
void frm工资单审批::nothingToDecide()
{
    Command1->setEnabled(false);
    Command2->setEnabled(false);
}

} // namespace approvals::payroll
