/*
 * Builds the two forms on which a claim is read and fills them from a ClaimSheet. The constructor
 * makes both sheets, the budget panel and the row of links once; showClaim then empties the boxes,
 * picks the sheet by the claim's oneReport flag and hands the claim to the matching fill method.
 * Values reach their widgets by position, so the lists of captions, boxes and texts have to keep
 * one order. Filling the ordinary sheet also records the line IDs, through which a click in the
 * attachments column becomes a call of onAttachments.
 */
#include "claims/approval/ClaimSheetPanel.h"

#include "platform/controls/ActionLabel.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "common/ChineseAmount.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Money;

namespace claims {

namespace {

// The columns of the claim's lines (MSFlexGrid3).
enum class SheetLineCol { No, Summary, Subject, SubjectName, Amount, Tax, Documents };
// The enum's order is the order of the grid's columns from 0, so the last member plus one is the
// column count: Documents is 6, hence seven columns. A new column has to take the same place in
// the enum, the headings, the widths and the cells of fillOrdinary.
constexpr int column(SheetLineCol c) { return int(c); }
// The columns of the lines' budget (MSFlexGrid4); the last, hidden, shows the
// line's ID.
enum class SheetBudgetCol { No, Subject, SubjectName, Summary, Amount, Budget, Used, Cumulative, Remaining, Key };
constexpr int column(SheetBudgetCol c) { return int(c); }

const QColor sheetShade(227, 217, 219);
constexpr int sheetLineRows = 7;

} // namespace

// The index goes into the object's name alone, such as Label1(12), and has no bearing on where the
// label stands; the caller puts it into a layout.
QLabel* ClaimSheetPanel::valueLabel(int index, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(u"Label1(%1)"_s.arg(index));
    l->setMinimumWidth(120);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// Every widget is made here once and belongs to its Qt parent, so the other methods use the
// pointers without testing them, save for the one empty place in Text14. The sheets and the budget
// panel share one layout, and hiding and showing them decides which is seen.
ClaimSheetPanel::ClaimSheetPanel(QWidget* parent) : QWidget(parent)
{
    // The ordinary sheet.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(u"Picture1"_s);
    auto* title = new QLabel(u"报销单"_s, Picture1);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto* head = new QGridLayout;
    // The order of the pairs is the order of header_, and fillOrdinary writes values[i] to
    // header_[i]; moving a pair here means moving its value there. The number of a pair only names
    // its label.
    const QList<std::pair<QString, int>> fields{{u"报销单编号"_s, 12}, {u"报销日期"_s, 13}, {u"报销部门"_s, 1},
                                                {u"报销类型"_s, 5},    {u"费用类别"_s, 7}, {u"支付方式"_s, 9},
                                                {u"交审日期"_s, 11}};
    for (int i = 0; i < fields.size(); ++i) {
        // Three captions go in the first row and the rest in the second, each followed by its
        // value, so a field takes two grid columns. Field 4 (费用类别) gives row 1 and col (4 - 3) * 2
        // = 2, with its value in column 3.
        const int row = i < 3 ? 0 : 1;
        const int col = (i < 3 ? i : i - 3) * 2;
        head->addWidget(new QLabel(fields[i].first, Picture1), row, col);
        header_.append(valueLabel(fields[i].second, Picture1));
        head->addWidget(header_.last(), row, col + 1);
    }
    MSFlexGrid3 = new platform::FlexGrid(Picture1);
    MSFlexGrid3->setObjectName(u"MSFlexGrid3"_s);
    MSFlexGrid3->setCols(column(SheetLineCol::Documents) + 1);
    MSFlexGrid3->setRows(1 + sheetLineRows);
    const QStringList headers{u"序"_s, u"摘要"_s, u"科目代码"_s, u"科目名称"_s, u"金额"_s, u"税额"_s, u"附件"_s};
    const QList<int> widths{450, 4200, 1300, 2600, 1300, 1300, 600};
    for (int c = 0; c < headers.size(); ++c) {
        MSFlexGrid3->setTextMatrix(0, c, headers[c]);
        MSFlexGrid3->setColWidth(c, widths[c]);
        MSFlexGrid3->setColAlignment(c, platform::gridAlign::centreCentre);
    }
    MSFlexGrid3->setRowHeight(0, 300);
    // The codes and figures widen to their texts (an amount of eight digits
    // reads whole); the summary takes what they leave, and short of room
    // the subject's name narrows to its heading before the summary goes
    // below its least. A text cut shows whole in its tip.
    MSFlexGrid3->setGivingWay(column(SheetLineCol::Summary), 1500);
    MSFlexGrid3->setNarrowsToCaption(column(SheetLineCol::SubjectName), true);
    capitals_ = new QLabel(Picture1);
    capitals_->setObjectName(u"Label1(53)"_s);
    rmb_ = new QLabel(Picture1);
    rmb_->setObjectName(u"Label1(54)"_s);
    tax_ = new QLabel(Picture1);
    tax_->setObjectName(u"Label1(66)"_s);
    Label4 = new QLabel(Picture1);
    Label4->setObjectName(u"Label4"_s);
    Label5 = new QLabel(Picture1);
    Label5->setObjectName(u"Label5"_s);
    // The links 审批, 查看审批情况 and 取消 stand under whichever sheet shows
    // (below), so that a one-report claim is answered as an ordinary one.
    auto* links = new QWidget(this);
    // The links test their handler when clicked, not now, so the owner may set onAnswer, onHistory
    // and onCancel after construction, and a link without a handler does nothing. Only 审批 is kept
    // in a member, because setAnswerLinkVisible has to reach it later.
    answerLink_ = new platform::ActionLabel(u"审批"_s, [this] { if (onAnswer) onAnswer(); }, links);
    answerLink_->setObjectName(u"Label1(55)"_s);
    auto* historyLink = new platform::ActionLabel(u"查看审批情况"_s, [this] { if (onHistory) onHistory(); }, links);
    historyLink->setObjectName(u"Label1(57)"_s);
    auto* cancelLink = new platform::ActionLabel(u"取消"_s, [this] { if (onCancel) onCancel(); }, links);
    cancelLink->setObjectName(u"Label1(52)"_s);

    auto* totals = new QHBoxLayout;
    totals->addWidget(capitals_, 1);
    totals->addWidget(rmb_);
    totals->addWidget(tax_);
    auto* people = new QHBoxLayout;
    people->addWidget(Label5);
    people->addStretch();
    people->addWidget(Label4);
    auto* linkRow = new QHBoxLayout(links);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->addStretch();
    linkRow->addWidget(answerLink_);
    linkRow->addWidget(historyLink);
    linkRow->addWidget(cancelLink);
    auto* sheet = new QVBoxLayout(Picture1);
    sheet->addWidget(title);
    sheet->addLayout(head);
    sheet->addWidget(MSFlexGrid3, 1);
    sheet->addLayout(totals);
    sheet->addLayout(people);

    // The one-report sheet and its budget-lines panel.
    Picture8 = new QWidget(this);
    Picture8->setObjectName(u"Picture8"_s);
    auto* grid = new QGridLayout(Picture8);
    number14_ = new QLabel(u"<保存时自动生成>"_s, Picture8);
    number14_->setObjectName(u"Label1(45)"_s);
    type14_ = new QLabel(Picture8);
    type14_->setObjectName(u"Label1(43)"_s);
    grid->addWidget(new QLabel(u"编号"_s, Picture8), 0, 0);
    grid->addWidget(number14_, 0, 1, 1, 3);
    grid->addWidget(type14_, 0, 5);
    const QStringList captions{u"合同编号"_s,   u"合同名称"_s,     u"合同甲方"_s,     u"合同乙方"_s,   u"收款方"_s,
                               u"预算项目"_s,   u"申请日期"_s,     u"经办部门"_s,     u"经办人"_s,     u"合同总金额"_s,
                               u"合同已付金额"_s, u"本次请款金额"_s, u"合同累计付款"_s, u"合同剩余金额"_s, u"发票号码"_s,
                               u"申请付款理由"_s, u"相关签报"_s,     u"相关合同"_s,     u"本年预算金额"_s, u"已用预算金额"_s,
                               u"累计使用预算"_s, u"剩余预算金额"_s};
    // Rows of the sheet: which boxes share a row.
    const QList<QList<int>> rows{{0, 1}, {2, 3}, {4, 5}, {6, 7, 8}, {9, 10, 11}, {12, 13, 14}, {15}, {16, 17},
                                 {18, 19, 20}, {21}};
    // One place for each caption, so that a box's number is also its index in Text14. Place 15
    // stays null, since the reason has a multi-line box of its own; whoever walks the list has to
    // test for null.
    for (int i = 0; i < captions.size(); ++i)
        Text14.append(nullptr);
    // Row 0 already holds the number and the type. The counter moves on by one for each entry of
    // rows, plus one for the payment line and one for the 详细 button: the reason stands in row 7,
    // its button in row 8, and boxes 16 and 17 follow in row 9.
    int gridRow = 1;
    for (const QList<int>& row : rows) {
        // The payment method has no box in Text14; it gets a line across all six columns just
        // above the budget figures, which start with box 18.
        if (row.first() == 18) {
            payment14_ = new QLabel(u"支付方式"_s, Picture8);
            payment14_->setObjectName(u"Label1(46)"_s);
            grid->addWidget(payment14_, gridRow++, 0, 1, 6);
        }
        int col = 0;
        for (int box : row) {
            grid->addWidget(new QLabel(captions[box], Picture8), gridRow, col);
            // The reason spans the five columns beside its caption, and the button goes under the
            // caption in the next row. The extra step of gridRow keeps the following boxes from
            // landing on the button's row.
            if (box == 15) {
                reason_ = new QPlainTextEdit(Picture8);
                reason_->setObjectName(u"Text14(15)"_s);
                reason_->setReadOnly(true);
                reason_->setMaximumHeight(80);
                grid->addWidget(reason_, gridRow, 1, 1, 5);
                Command22 = new QPushButton(u"详细"_s, Picture8);
                Command22->setObjectName(u"Command22"_s);
                grid->addWidget(Command22, gridRow + 1, 0);
                ++gridRow;
            } else {
                auto* e = new QLineEdit(Picture8);
                e->setObjectName(u"Text14(%1)"_s.arg(box));
                e->setReadOnly(true);
                Text14[box] = e;
                grid->addWidget(e, gridRow, col + 1);
            }
            col += 2;
        }
        ++gridRow;
    }
    // The first unused row takes the spare height, so that the boxes stay together at the top.
    grid->setRowStretch(gridRow, 1);

    Picture9 = new QWidget(this);
    Picture9->setObjectName(u"Picture9"_s);
    Picture9->setAutoFillBackground(true);
    MSFlexGrid4 = new platform::FlexGrid(Picture9);
    MSFlexGrid4->setObjectName(u"MSFlexGrid4"_s);
    MSFlexGrid4->setCols(column(SheetBudgetCol::Key) + 1);
    MSFlexGrid4->setRows(1);
    const QStringList budgetHeaders{u"序"_s,   u"科目代号"_s, u"科目名称"_s, u"摘要"_s,   u"金额"_s,
                                    u"预算金额"_s, u"使用预算"_s, u"累计使用"_s, u"剩余金额"_s, QString()};
    for (int c = 0; c < budgetHeaders.size(); ++c) {
        MSFlexGrid4->setTextMatrix(0, c, budgetHeaders[c]);
        // The columns before Amount (0 to 3) hold the row number and texts and align left; from
        // Amount on the figures align right.
        MSFlexGrid4->setColAlignment(c, c < column(SheetBudgetCol::Amount) ? platform::gridAlign::leftCentre
                                                                           : platform::gridAlign::rightCentre);
    }
    // Width 0 is what hides the line's ID, so nothing may widen this column afterwards;
    // fillOneReport stops its widening just before it.
    MSFlexGrid4->setColWidth(column(SheetBudgetCol::Key), 0);
    Command26 = new QPushButton(u"关闭"_s, Picture9);
    Command26->setObjectName(u"Command26"_s);
    auto* detail = new QVBoxLayout(Picture9);
    detail->addWidget(MSFlexGrid4, 1);
    detail->addWidget(Command26, 0, Qt::AlignRight);

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addWidget(Picture1);
    all->addWidget(Picture8);
    all->addWidget(Picture9);
    all->addWidget(links);
    // Until a first claim is shown the ordinary sheet stands there, empty. The links lie outside
    // the three pages and are not touched by the switching.
    Picture8->hide();
    Picture9->hide();

    // 详细 and 关闭 swap the one-report sheet with its budget lines, hiding one before showing the
    // other, so that the two do not share the height.
    connect(Command22, &QPushButton::clicked, this, [this] { Picture8->hide(); Picture9->show(); });
    connect(Command26, &QPushButton::clicked, this, [this] { Picture9->hide(); Picture8->show(); });
    connect(MSFlexGrid3, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { linesClicked(row, col); });
}

// Asks whether a page would show within this panel, not whether it is on screen now, so the answer
// holds while the panel itself is hidden. The budget panel counts too, since it stands in for the
// one-report sheet while open.
bool ClaimSheetPanel::showsOneReport() const
{
    return Picture8->isVisibleTo(this) || Picture9->isVisibleTo(this);
}

// The other two links stay, so that a claim opened for reading still offers its history and a way
// back.
void ClaimSheetPanel::setAnswerLinkVisible(bool visible)
{
    answerLink_->setVisible(visible);
}

// Hiding the budget panel matters as much as emptying the boxes: it may have been left open, and
// showClaim switches only Picture1 and Picture8. The grids are not emptied here; each fill method
// builds its own again.
void ClaimSheetPanel::clear()
{
    for (QLabel* l : header_)
        l->clear();
    Label4->clear();
    Label5->clear();
    for (QLineEdit* e : Text14)
        if (e)
            e->clear();
    reason_->clear();
    type14_->clear();
    Picture9->hide();
}

// The order counts: clear() comes first because it would wipe what the fill methods write, and the
// sheet is filled before it is shown. claimId_ is what the window later uses to save an opinion or
// open attachments.
void ClaimSheetPanel::showClaim(const ClaimSheet& s)
{
    clear();
    claimId_ = s.claimId;
    if (s.oneReport) {
        fillOneReport(s);
        Picture1->hide();
        Picture8->show();
    } else {
        fillOrdinary(s);
        Picture8->hide();
        Picture1->show();
    }
}

void ClaimSheetPanel::fillOrdinary(const ClaimSheet& s)
{
    const QStringList values{
        s.number,  platform::rt::format(s.date, platform::rt::forms::generalDate),       s.deptName, s.type, s.category,
        s.payment, platform::rt::format(s.submittedAt, platform::rt::forms::generalDate)};
    for (int i = 0; i < header_.size(); ++i)
        header_[i]->setText(values[i]);
    Label4->setText(u"制单人："_s + s.writer);
    Label5->setText(u"报销人："_s + s.claimant);
    // Seven line rows at least; a longer claim shows every line.
    MSFlexGrid3->setRows(1);
    // The rows go down to the heading first because the loop below writes only as many rows as the
    // claim has lines and does not blank the rest. Three lines give 1 + 7 = 8 rows, nine lines
    // give 1 + 9 = 10.
    MSFlexGrid3->setRows(1 + std::max<int>(sheetLineRows, int(s.lines.size())));
    for (int i = 0; i < s.lines.size(); ++i) {
        const ClaimSheetLine& l = s.lines[i];
        const int row = i + 1;
        const QStringList cells{QString::number(row), l.summary, l.subject, l.subjectName, l.amount.toText(),
                                l.tax.toText(), u"附件"_s};
        for (int c = 0; c < cells.size(); ++c)
            MSFlexGrid3->setTextMatrix(row, c, cells[c]);
        for (const SheetLineCol c : {SheetLineCol::Subject, SheetLineCol::Amount, SheetLineCol::Tax})
            MSFlexGrid3->widenColumnTo(row, column(c));
        // Every second line is shaded, from the summary to the tax; the number and the 附件 cell
        // keep the plain ground.
        if (row % 2 == 0)
            for (int c = column(SheetLineCol::Summary); c <= column(SheetLineCol::Tax); ++c)
                MSFlexGrid3->setCellBackColor(row, c, sheetShade);
    }
    // Grid row r belongs to lineIds_[r - 1]. The filler rows of a short claim get no entry, which
    // is how linesClicked tells them from real lines.
    lineIds_.clear();
    for (const ClaimSheetLine& l : s.lines)
        lineIds_.append(l.id);
    capitals_->setText(u"总计：人民币"_s + common::AmountTextToChineseCapitals(s.amountTotal.toText()));
    rmb_->setText(u"RMB"_s + s.amountTotal.toText());
    tax_->setText(u"￥"_s + s.taxTotal.toText());
}

void ClaimSheetPanel::fillOneReport(const ClaimSheet& s)
{
    number14_->setText(s.number);
    type14_->setText(s.type);
    // The texts follow the numbers of the boxes, 0 to 21, in the order of the constructor's
    // captions. The reason keeps its place at 15, although no box takes it there, so that the
    // texts after it do not slip by one.
    const QStringList texts{s.contractNo,
                            s.contractName,
                            s.partyA,
                            s.partyB,
                            s.issuer,
                            s.category,
                            platform::rt::format(s.date, platform::rt::forms::dashDate),
                            s.deptName,
                            s.writer,
                            s.contractTotal.toText(),
                            s.contractPaid.toText(),
                            s.requested.toText(),
                            s.contractCumulative.toText(),
                            s.contractRemaining.toText(),
                            s.invoiceNo,
                            s.reason,
                            s.relatedSignoffs,
                            s.relatedContracts,
                            s.budget.toText(),
                            s.budgetUsed.toText(),
                            s.budgetCumulative.toText(),
                            s.budgetRemaining.toText()};
    for (int i = 0; i < texts.size(); ++i)
        if (Text14[i])
            Text14[i]->setText(texts[i]);
    reason_->setPlainText(s.reason);
    payment14_->setText(u"支付方式："_s + s.payment);
    MSFlexGrid4->setRows(1);
    for (int i = 0; i < s.lines.size(); ++i) {
        const ClaimSheetLine& l = s.lines[i];
        // addItem takes a row as one tab-separated text, so the cells have to stand in the order
        // of SheetBudgetCol, the line's ID last.
        const QStringList cells{QString::number(i + 1),      l.subject,
                                l.subjectName,               l.summary,
                                l.amount.toText(),           l.budget.toText(),
                                l.budgetUsed.toText(),       l.budgetCumulative.toText(),
                                l.budgetRemaining.toText(),  QString::number(l.id)};
        MSFlexGrid4->addItem(cells.join(u'\t'));
        // Columns only grow to their texts.
        for (int c = 0; c < column(SheetBudgetCol::Key); ++c)
            MSFlexGrid4->widenColumnTo(MSFlexGrid4->rows() - 1, c);
    }
}

// Row 0 is the heading, and rows past lineIds_ are fillers: with three lines, a click in rows 4 to
// 7 does nothing. The handler gets the line's ID, not the grid row.
void ClaimSheetPanel::linesClicked(int row, int col)
{
    if (MSFlexGrid3->rows() <= 1 || row < 1 || row > lineIds_.size())
        return;
    if (col == column(SheetLineCol::Documents) && onAttachments)
        onAttachments(lineIds_[row - 1]);
}

} // namespace claims
