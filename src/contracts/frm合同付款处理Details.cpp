// The contract payment window's detail lines (one claim, one report): the
// detail panel, its cell editor and buttons, a line's account and budget
// figures, the reason and total built from the lines, and the keys the
// window's two cell editors take.
#include "contracts/frm合同付款处理.h"

#include "claims/accounts/AccountPickerService.h"
#include "contracts/ContractGrid.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using platform::Money;

namespace contracts {

void frm合同付款处理::showDetails()
{
    placePanels();
    detailPayment_ = platform::typedAmount(Text1->text());
    Label1_22->setText(money(detailPayment_));
    Picture9->show();
    Picture9->raise();
}

void frm合同付款处理::addDetail()
{
    const int row = appendGridRow(*MSFlexGrid4, {QString::number(MSFlexGrid4->rows())});
    MSFlexGrid4->setRow(row);
    MSFlexGrid4->setCol(column(PaymentDetailCol::Name));
    detailClicked(row, column(PaymentDetailCol::Name));
}

void frm合同付款处理::detailChosen(int row)
{
    Command23->hide();
    Command21->hide();
    Text15->hide();
    detailRow_ = row >= 1 && row < MSFlexGrid4->rows() ? row : 0;
}

void frm合同付款处理::detailClicked(int row, int col)
{
    detailChosen(row);
    if (detailRow_ == 0)
        return;
    detailCol_ = col;
    auto rectOf = [this, row](int c) { return MSFlexGrid4->visualRect(MSFlexGrid4->model()->index(row, c)); };
    Text15->setGeometry(rectOf(col));
    if (col <= column(PaymentDetailCol::Name)) {
        MSFlexGrid4->setCol(column(PaymentDetailCol::Name));
        const QRect cell = rectOf(column(PaymentDetailCol::Name));
        Command23->move(cell.right() + 1 - Command23->width(), cell.top());
        Command23->show();
        Command23->raise();
    } else if (col == column(PaymentDetailCol::Summary) || col == column(PaymentDetailCol::Amount)) {
        Text15->setText(MSFlexGrid4->textMatrix(row, col));
        Text15->show();
        Text15->raise();
        Text15->setFocus();
        Text15->selectAll();
    } else {
        MSFlexGrid4->setCol(column(PaymentDetailCol::Budget));
        const QRect cell = rectOf(column(PaymentDetailCol::Budget));
        Command21->move(cell.right() + 1 - Command21->width(), cell.top());
        Command21->show();
        Command21->raise();
    }
}

bool frm合同付款处理::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a cell editor commits it and goes no further: the grid under
    // the editor would take it for an activation of its current cell.
    if ((watched == Text2 || watched == Text15) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text2)
                commitInstalmentAmount();
            else
                commitDetailCell();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

void frm合同付款处理::commitDetailCell()
{
    // The editor writes the cell it was opened on.
    const int row = detailRow_;
    if (row < 1 || row >= MSFlexGrid4->rows())
        return;
    // A cell left as it shows keeps the figure it holds.
    const bool unchanged = detailCol_ >= 0 && Text15->text() == MSFlexGrid4->textMatrix(row, detailCol_);
    // A line's amount is never negative either: the claim pays it out.
    if (const QString refusal = detailCol_ == column(PaymentDetailCol::Amount) && !unchanged
                                    ? typedAmountRefusal(Text15->text(), paymentTexts::detailNotNegative)
                                    : QString();
        !refusal.isEmpty()) {
        s_.messages().plain(this, refusal);
        Text15->setFocus();
        Text15->selectAll();
        return;
    }
    const QString typed = Text15->text();
    std::optional<Money> amount;
    if (detailCol_ == column(PaymentDetailCol::Amount) && !typed.isEmpty() && !unchanged) {
        // One past the range is refused here with the overflow error.
        amount = errors_.value([&] { return platform::typedAmount(typed); });
        if (!amount) {
            Text15->setFocus();
            Text15->selectAll();
            return;
        }
    }
    if (amount)
        MSFlexGrid4->setCell(row, detailCol_, typed, QVariant::fromValue(*amount), true);
    else if (!unchanged)
        MSFlexGrid4->setTextMatrix(row, detailCol_, typed);
    if (detailCol_ == column(PaymentDetailCol::Summary)) {
        MSFlexGrid4->setCol(column(PaymentDetailCol::Amount));
        detailClicked(row, column(PaymentDetailCol::Amount));
        return;
    }
    Text15->hide();
    rebuildReasonAndTotal();
    const bool equal = detailTotal_ == detailPayment_;
    setLabelColour(Label1_22, equal ? agrees : differs);
    setLabelColour(Label1_24, equal ? agrees : differs);
}

void frm合同付款处理::rebuildReasonAndTotal()
{
    QStringList reason;
    Money total;
    for (int r = 1; r < MSFlexGrid4->rows(); ++r) {
        reason << MSFlexGrid4->textMatrix(r, column(PaymentDetailCol::Name)) + u" 支付"_s
                      + MSFlexGrid4->textMatrix(r, column(PaymentDetailCol::Amount));
        total += detailAmount(r);
    }
    // The lines joined by CR LF; the box holds each as a line of its own.
    Text11->setPlainText(reason.join(u"\r\n"_s));
    showDetailTotal(total);
}

void frm合同付款处理::showDetailTotal(Money total)
{
    detailTotal_ = total;
    Label1_24->setText(money(total));
}

// A detail line's amount: the figure its cell holds, 0 for an empty cell.
Money frm合同付款处理::detailAmount(int row) const
{
    return MSFlexGrid4->figure(row, column(PaymentDetailCol::Amount)).value_or(Money());
}

void frm合同付款处理::chooseDetailAccount()
{
    if (Combo3->currentIndex() < 0) {
        s_.messages().plain(this, u"请选择预算项目"_s);
        Picture9->hide();
        return;
    }
    const int row = detailRow_;
    if (row < 1 || row >= MSFlexGrid4->rows())
        return;
    claims::AccountPickerHandOver h;
    h.deptCode = s_.user.CurrentDeptCode;
    h.mode = u"一事一报"_s;
    h.opener = u"合同付款"_s;
    h.kind = u"预算"_s;
    h.accountClass = Combo3->currentText();
    h.code = MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Account));
    h.name = MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Name));
    if (const auto chosen = claims::pickAccount(s_, this, h); chosen && row < MSFlexGrid4->rows()) {
        MSFlexGrid4->setTextMatrix(row, column(PaymentDetailCol::Account), chosen->code);
        MSFlexGrid4->setTextMatrix(row, column(PaymentDetailCol::Name), chosen->name);
    }
}

bool frm合同付款处理::填写预算情况数据(int row)
{
    // The line's amount, read once; one past the range raises the overflow
    // error before any figure is written.
    const Money lineAmount = detailAmount(row);
    const QString account = MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Account));
    const QString dept = s_.user.CurrentDeptCode;
    const QDate today = s_.clock().today();
    QString plan;
    try {
        plan = service_.budgetPlanFor(dept, today.year(), account);
    } catch (const platform::AppError&) {
        return false;
    }
    // Each figure that cannot be read is reported and counts as 0.
    auto orZero = [this](const std::function<Money()>& read) {
        return errors_.as(platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)).value(read).value_or(Money());
    };
    const Money budget = orZero([&] { return service_.budgetToDate(plan, today.month(), account, dept, today.year()); });
    const Money used = orZero([&] { return service_.usedBudget(account, dept); });
    const BudgetFigures f = ContractPaymentService::combine(budget, used, lineAmount);
    MSFlexGrid4->setFigure(row, column(PaymentDetailCol::Budget), f.budget);
    MSFlexGrid4->setFigure(row, column(PaymentDetailCol::Used), f.used);
    MSFlexGrid4->setFigure(row, column(PaymentDetailCol::Cumulative), f.cumulative);
    MSFlexGrid4->setFigure(row, column(PaymentDetailCol::Remaining), f.remaining);
    fitGridRow(*MSFlexGrid4, row, column(PaymentDetailCol::Budget), column(PaymentDetailCol::Remaining));
    return true;
}

void frm合同付款处理::fillDetailBudget()
{
    const int row = detailRow_;
    if (row < 1 || row >= MSFlexGrid4->rows())
        return;
    if (!填写预算情况数据(row)) {
        s_.messages().plain(this, u"没有找到对应的预算"_s);
        return;
    }
    recomputeTotals();
    Command21->hide();
}

void frm合同付款处理::recomputeTotals()
{
    Money sums[4];
    for (int r = 1; r < MSFlexGrid4->rows(); ++r)
        for (int c = 0; c < 4; ++c)
            sums[c] += MSFlexGrid4->figure(r, column(PaymentDetailCol::Budget) + c).value_or(Money());
    totals_ = {sums[0].roundedToCents(), sums[1].roundedToCents(), sums[2].roundedToCents(), sums[3].roundedToCents()};
}

void frm合同付款处理::deleteDetail()
{
    const int row = detailRow_;
    if (row < 1 || row >= MSFlexGrid4->rows())
        return;
    const QString question = u"是否要删除"_s + MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Account)) + MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Name))
                             + u"的支付内容?"_s;
    if (s_.messages().show(this, {question, platform::Icon::None, platform::Buttons::YesNo, QString()})
        != platform::Answer::Yes)
        return;
    // A deletion empties the reason and the payment amount; the amount shown
    // on the panel (Label1(22)) stays as it was when the panel opened.
    detailRow_ = 0;
    Text11->clear();
    Text1->setText(u"0.00"_s);
    if (MSFlexGrid4->rows() <= 2) {
        MSFlexGrid4->setRows(1);
        showDetailTotal(Money());
    } else {
        MSFlexGrid4->removeItem(row);
        for (int r = 1; r < MSFlexGrid4->rows(); ++r)
            MSFlexGrid4->setTextMatrix(r, column(PaymentDetailCol::No), QString::number(r));
        rebuildReasonAndTotal();
    }
    recomputeTotals();
    Command23->hide();
    Command21->hide();
    Text15->hide();
}

} // namespace contracts
