/*
 * Shows the purchase lines of one claim with what was planned and paid, and on request the payment
 * plan of the chosen line. The constructor builds both grids and then fills the first through
 * Form_Activate. A click on a row records it in highlighted_ and enables Command2, which takes the
 * line's ID from that row's key, loads the plan and shows it in Picture1, a panel lying over the
 * list. Positions are computed in twips and laid out by hand in resizeEvent.
 */
#include "claims/attachments/Frm物资采购报销详细信息.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

using namespace Qt::StringLiterals;
using platform::Money;

namespace claims {

namespace {

// The columns of the purchase lines (MSFlexGrid1); the last, hidden, shows
// the line's ID, which the row carries as its key.
enum class PurchaseLineCol {
    // The order is shared by the headings, the alignments and the cells joined in Form_Activate.
    // Key has to stay last, because the column count is taken from it: Key is 13, so there are 14
    // columns.
    No, Order, Item, Unit, Price, Quantity, Amount, Planned, Paid, PaidOn, Invoice, Supplier, Filler, Key
};
constexpr int column(PurchaseLineCol c) { return int(c); }
// The columns of a line's payment plan (MSFlexGrid2).
enum class PurchasePlanCol { No, PlannedOn, Planned, PaidOn, Paid, Claim, Balance };
constexpr int column(PurchasePlanCol c) { return int(c); }

// An absent amount leaves the cell blank, which keeps it apart from an amount of 0.
QString purchaseMoneyText(const std::optional<Money>& value)
{
    return value ? value->toText() : QString();
}

const QColor purchaseHighlight(190, 222, 228);

} // namespace

// A claimId of 0 is allowed and gives a window with an empty list. The session is kept by
// reference and must outlive the dialog.
Frm物资采购报销详细信息::Frm物资采购报销详细信息(shell::Session& session, qint64 claimId, QWidget* parent)
    : QDialog(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)),
      claimId_(claimId), service_(session.db())
{
    setObjectName(u"Frm物资采购报销详细信息"_s);
    setWindowTitle(u"物资采购报销详细信息"_s);
    resize(platform::twipsToPixels(this, 13000), platform::twipsToPixels(this, 6500));

    Label1 = new QLabel(u"物资采购报销/支付详细信息"_s, this);
    Label1->setObjectName(u"Label1"_s);
    platform::placeTwips(Label1, 120, 60, 6000, 360);

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    MSFlexGrid1->setCols(column(PurchaseLineCol::Key) + 1);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setSelectionMode(1);
    // The loop below reads both lists by column number, so each needs one entry for every column;
    // the two empty headings stand for Filler and Key.
    const QStringList headings{u"序"_s, u"采购单编号"_s, u"物品"_s, u"单位"_s, u"单价"_s, u"数量"_s, u"金额"_s,
                               u"计划金额"_s, u"报支金额"_s, u"报支日期"_s, u"发票编号"_s, u"供应商"_s, {}, {}};
    const QList<int> aligns{platform::gridAlign::centreCentre, 1, 1, 1, 7, 7, 7, 7, 7, 1, 1,
                            platform::gridAlign::general, platform::gridAlign::general, platform::gridAlign::general};
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, headings[c]);
        MSFlexGrid1->setColAlignment(c, aligns[c]);
        MSFlexGrid1->setFixedAlignment(c, platform::gridAlign::centreCentre);
        MSFlexGrid1->setColWidth(c, MSFlexGrid1->captionWidth(headings[c] + u"    "_s) + 300);
    }
    // Set after the loop, which would otherwise overwrite these widths with ones measured from the
    // captions. The item column is measured on a sample of code and name, since its content is far
    // wider than its heading.
    MSFlexGrid1->setColWidth(column(PurchaseLineCol::Item), MSFlexGrid1->textWidth(u"WP0001 物品名称物品名称"_s) + 180);
    MSFlexGrid1->setColWidth(column(PurchaseLineCol::Key), 0);
    // The order number, the item, the invoice and the supplier give way, so
    // that every column stands in view; a long text shows whole in its tip.
    for (const PurchaseLineCol c : {PurchaseLineCol::Order, PurchaseLineCol::Item, PurchaseLineCol::Invoice,
                                    PurchaseLineCol::Supplier})
        MSFlexGrid1->setGivingWay(column(c), 600);

    Command2 = new QPushButton(u"查看支付计划"_s, this);
    Command2->setObjectName(u"Command2"_s);
    // Stays disabled until a line is chosen, as there is no plan to ask for before that.
    Command2->setEnabled(false);
    Command1 = new QPushButton(u"关闭"_s, this);
    Command1->setObjectName(u"Command1"_s);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(u"Picture1"_s);
    // The panel lies over the list and a child widget paints no background by default, so without
    // this the grid would show through between its controls.
    Picture1->setAutoFillBackground(true);
    auto* planCaption = new QLabel(u"付款计划"_s, Picture1);
    planCaption->setObjectName(u"Label2(0)"_s);
    platform::placeTwips(planCaption, 60, 60, 2000, 300);
    MSFlexGrid2 = new platform::FlexGrid(Picture1);
    MSFlexGrid2->setObjectName(u"MSFlexGrid2"_s);
    MSFlexGrid2->setCols(column(PurchasePlanCol::Balance) + 1);
    MSFlexGrid2->setRows(1);
    // One heading and one alignment for each of the seven PurchasePlanCol columns, in their order.
    const QStringList planHeadings{u"序"_s, u"计划付款日期"_s, u"计划金额"_s, u"付款日期"_s, u"已付金额"_s, u"报销单编号"_s, u"余额"_s};
    const QList<int> planAligns{1, 1, 7, 1, 7, 1, 7};
    for (int c = 0; c < MSFlexGrid2->cols(); ++c) {
        MSFlexGrid2->setTextMatrix(0, c, planHeadings[c]);
        MSFlexGrid2->setColAlignment(c, planAligns[c]);
        MSFlexGrid2->setFixedAlignment(c, platform::gridAlign::centreCentre);
        MSFlexGrid2->setColWidth(c, MSFlexGrid2->captionWidth(planHeadings[c] + u"      "_s) + 300);
    }
    // Measured on a claim number followed by a state text, the longer form this cell has to hold.
    MSFlexGrid2->setColWidth(column(PurchasePlanCol::Claim),
                             MSFlexGrid2->textWidth(u"2026-0104-000003 审批未通过"_s) + 180);
    platform::placeTwips(MSFlexGrid2, 60, 400, 9000, 2400);
    balance_ = new QLabel(Picture1);
    balance_->setObjectName(u"Label2(1)"_s);
    platform::placeTwips(balance_, 60, 2900, 4000, 300);
    Command3 = new QPushButton(u"关闭"_s, Picture1);
    Command3->setObjectName(u"Command3"_s);
    platform::placeTwips(Command3, 7900, 2880, 1100, 360);
    // Sized around its children: the grid ends at 60 + 9000 = 9060 twips of 9120, the button at
    // 2880 + 360 = 3240 of 3320.
    Picture1->resize(platform::twipsToPixels(this, 9120), platform::twipsToPixels(this, 3320));
    Picture1->hide();

    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { MSFlexGrid1_Click(row); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // Comes last, because it fills the grid whose columns are set up above.
    Form_Activate();
}

// Cuts the list back to its heading row and forgets the highlighted row before loading, so
// highlighted_ can't point at a row of the previous content.
void Frm物资采购报销详细信息::Form_Activate()
{
    MSFlexGrid1->setRows(1);
    highlighted_ = 0;
    if (claimId_ == 0)
        return;
    // A failure is reported through errors_ instead of leaving the constructor. The payments are
    // fetched before the first row is added, so a failed query leaves just the headings.
    errors_.run([&] {
        int number = 0;
        for (const PurchasePayment& p : service_.payments(claimId_)) {
            // The cells are joined by tabs in the order of PurchaseLineCol. The empty text fills
            // Filler; without it the line ID would land one column too early.
            MSFlexGrid1->addItem(QStringList{QString::number(++number), p.orderNo, p.itemCode + u' ' + p.itemName,
                                             p.unit, purchaseMoneyText(p.unitPrice), p.quantity,
                                             purchaseMoneyText(p.lineAmount), purchaseMoneyText(p.planned),
                                             purchaseMoneyText(p.paid),
                                             platform::rt::format(p.paidOn, platform::rt::forms::generalDate),
                                             p.invoiceNo, p.supplier, QString(), QString::number(p.lineId)}
                                     .join(u'\t'));
            const int row = MSFlexGrid1->rows() - 1;
            // Command2_Click reads the line's ID from this key, not from the hidden cell.
            MSFlexGrid1->setRowKey(row, p.lineId);
            // Every amount of the line reads whole.
            for (const PurchaseLineCol c : {PurchaseLineCol::Price, PurchaseLineCol::Amount, PurchaseLineCol::Planned,
                                            PurchaseLineCol::Paid})
                MSFlexGrid1->widenColumnTo(row, column(c));
        }
    });
}

// Row 0 is the heading and is ignored. The row is remembered in highlighted_, which Command2_Click
// uses later.
void Frm物资采购报销详细信息::MSFlexGrid1_Click(int row)
{
    if (MSFlexGrid1->rows() <= 1 || row < 1)
        return;
    Command2->setEnabled(true);
    // The old row is cleared before the new one is painted; the other way round, a second click on
    // the same row would wipe its highlight. Column 0 is left alone in both loops.
    if (highlighted_ >= 1 && highlighted_ < MSFlexGrid1->rows())
        for (int c = 1; c < MSFlexGrid1->cols(); ++c)
            MSFlexGrid1->setCellBackColor(highlighted_, c, QColor());
    highlighted_ = row;
    for (int c = 1; c < MSFlexGrid1->cols(); ++c)
        MSFlexGrid1->setCellBackColor(row, c, purchaseHighlight);
}

void Frm物资采购报销详细信息::Command2_Click()
{
    const int row = highlighted_;   // the row the grid shows chosen
    // highlighted_ is 0 when no line is chosen, and the upper bound guards against a row the grid
    // no longer has.
    if (row < 1 || row >= MSFlexGrid1->rows())
        return;
    const qint64 lineId = MSFlexGrid1->rowKey(row).toLongLong();
    QList<PlanRow> plan;
    // The plan is read into a local list first, so when the query fails the panel and its grid
    // stay as they were.
    if (!errors_.run([&] { plan = service_.plan(lineId); }))
        return;
    // Drops the rows of the line shown before; only the headings remain.
    MSFlexGrid2->setRows(1);
    int number = 0;
    for (const PlanRow& r : plan)
        MSFlexGrid2->addItem(
            QStringList{QString::number(++number), platform::rt::format(r.plannedOn, platform::rt::forms::generalDate),
                        r.planned.toText(), platform::rt::format(r.paidOn, platform::rt::forms::generalDate),
                        purchaseMoneyText(r.paid), r.claimText(), r.balance().toText()}
                .join(u'\t'));
    MSFlexGrid2->setMergeCells(3);
    // Only the planned date, the planned amount and the balance may merge, so values repeated in
    // neighbouring rows can show once. Payment date, paid amount and claim number stay separate
    // for each row.
    for (int c = 0; c < MSFlexGrid2->cols(); ++c)
        MSFlexGrid2->setMergeCol(c, c == column(PurchasePlanCol::PlannedOn) || c == column(PurchasePlanCol::Planned)
                                        || c == column(PurchasePlanCol::Balance));
    // Called once the rows and the merge settings are both in place, since the merging depends on
    // both.
    MSFlexGrid2->refreshMerges();
    balance_->setText(u"余额合计："_s + planBalanceTotal(plan).toText());
    // The list and the buttons are siblings of the panel, so it is raised to lie above them.
    Picture1->show();
    Picture1->raise();
}

// Only hides the panel. The line stays highlighted, so Command2 can open its plan again, freshly
// loaded.
void Frm物资采购报销详细信息::Command3_Click()
{
    Picture1->hide();
}

void Frm物资采购报销详细信息::Command1_Click()
{
    close();
}

// There is no layout manager, so every position is worked out here from the new size. The lower
// bounds of 0 keep a very small window from giving negative sizes.
void Frm物资采购报销详细信息::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const auto px = [this](int twips) { return platform::twipsToPixels(this, twips); };
    const int left = px(120);
    const int top = px(480);
    const int width = std::max(0, event->size().width() - left - px(60));
    // 550 twips are kept free at the bottom. The buttons start 420 above the edge, which leaves
    // 130 between them and the list.
    const int height = std::max(0, event->size().height() - top - px(550));
    MSFlexGrid1->setGeometry(left, top, width, height);
    int used = 0;
    for (int c = 0; c <= column(PurchaseLineCol::Supplier); ++c)
        used += MSFlexGrid1->colWidth(c);
    const int widthTwips = int(width * MSFlexGrid1->twipsPerPixelX());
    // Filler takes the width left over, reckoned in twips like the column widths. With 12000
    // available and 11000 used it gets 12000 - 11000 - 45 = 955; with 11960 used nothing is left
    // and it gets 0.
    MSFlexGrid1->setColWidth(column(PurchaseLineCol::Filler), widthTwips - 45 > used ? widthTwips - used - 45 : 0);
    MSFlexGrid1->setColWidth(column(PurchaseLineCol::Key), 0);
    const int buttonTop = event->size().height() - px(420);
    Command1->setGeometry(event->size().width() - px(1100) - px(120), buttonTop, px(1100), px(360));
    // Starts 2640 twips from the right edge and is 1300 wide, so it ends at 1340; Command1 starts
    // at 1220, a gap of 120.
    Command2->setGeometry(event->size().width() - px(2400) - px(240), buttonTop, px(1300), px(360));
    // A resize closes an open plan; it is shown again by Command2.
    Picture1->hide();
    // The panel's lower edge sits 30 twips above the buttons. In a window lower than the panel it
    // starts at 0, so its top stays in view.
    Picture1->move(left, std::max(0, buttonTop - px(30) - Picture1->height()));
}

} // namespace claims
