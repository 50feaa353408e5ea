// The contract payment window's plan grid: its rows and ticks, the amount
// paid now on an instalment and its editor, the sum into the payment amount,
// and the payment amount spread over the instalments.
#include "contracts/frm合同付款处理.h"

#include "contracts/ContractGrid.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "shell/Session.h"

#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using platform::Money;

namespace contracts {

void frm合同付款处理::appendPlanRow(const QStringList& cells, bool on)
{
    const int row = appendGridRow(*MSFlexGrid1, cells);
    setTicked(row, on);
    fitGridRow(*MSFlexGrid1, row, column(PaymentPlanCol::Date), column(PaymentPlanCol::Account));
}
bool frm合同付款处理::ticked(int row) const
{
    return MSFlexGrid1->gridModel()->cellPicture(row, column(PaymentPlanCol::Chosen)).cacheKey() == tick_.cacheKey();
}

void frm合同付款处理::setTicked(int row, bool on)
{
    MSFlexGrid1->setCellPicture(row, column(PaymentPlanCol::Chosen), on ? tick_ : QPixmap());
}

void frm合同付款处理::sumIntoText1()
{
    // The amounts paid now, as the editor took them and the save reads them.
    Money sum;
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        sum += paidNow(r).value_or(Money());
    Text1->setText(money(sum));
}

// The amount paid now on a plan row: the figure its cell holds, nothing
// for an empty cell.
std::optional<Money> frm合同付款处理::paidNow(int row) const
{
    return MSFlexGrid1->figure(row, column(PaymentPlanCol::Now));
}

void frm合同付款处理::plan1Clicked(int row, int col)
{
    if (row < 1 || row >= MSFlexGrid1->rows())
        return;
    if (col == column(PaymentPlanCol::Chosen)) {
        if (ticked(row)) {
            setTicked(row, false);
            MSFlexGrid1->setTextMatrix(row, column(PaymentPlanCol::Now), QString());
        } else {
            setTicked(row, true);
            MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Now),
                                   MSFlexGrid1->figure(row, column(PaymentPlanCol::Balance)).value_or(Money()));
        }
        sumIntoText1();
        Text2->hide();
        return;
    }
    MSFlexGrid1->setCol(column(PaymentPlanCol::Chosen));
    if (!ticked(row))
        return;
    editRow_ = row;
    // The row is marked from 选择 on while its amount is edited.
    const QAbstractItemModel* cells = MSFlexGrid1->model();
    MSFlexGrid1->selectionModel()->select(
        QItemSelection(cells->index(row, column(PaymentPlanCol::Chosen)), cells->index(row, MSFlexGrid1->cols() - 1)),
        QItemSelectionModel::ClearAndSelect);
    Text2->setText(MSFlexGrid1->textMatrix(row, column(PaymentPlanCol::Now)));
    Text2->setGeometry(MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(row, column(PaymentPlanCol::Now))));
    Text2->show();
    Text2->raise();
    Text2->setFocus();
    Text2->selectAll();
}

void frm合同付款处理::commitInstalmentAmount()
{
    if (editRow_ < 1 || editRow_ >= MSFlexGrid1->rows())
        return;
    // An amount left as the cell shows it keeps the figure the cell holds.
    if (Text2->text() == MSFlexGrid1->textMatrix(editRow_, column(PaymentPlanCol::Now))) {
        Text2->hide();
        Command3->hide();
        return;
    }
    // The amount paid now is never negative and has whole cents.
    if (const QString refusal = typedAmountRefusal(Text2->text(), paymentTexts::notNegative); !refusal.isEmpty()) {
        s_.messages().plain(this, refusal);
        Text2->setFocus();
        Text2->selectAll();
        return;
    }
    // The cell shows the amount as typed and holds it as the posting reads
    // it; one past the range is refused here with the overflow error, and
    // the editor keeps it.
    const QString typed = Text2->text();
    std::optional<Money> amount;
    if (!typed.isEmpty()) {
        amount = errors_.value([&] { return platform::typedAmount(typed); });
        if (!amount) {
            Text2->setFocus();
            Text2->selectAll();
            return;
        }
    }
    Text2->hide();
    Command3->hide();
    if (amount)
        MSFlexGrid1->setCell(editRow_, column(PaymentPlanCol::Now), typed, QVariant::fromValue(*amount), true);
    else
        MSFlexGrid1->setTextMatrix(editRow_, column(PaymentPlanCol::Now), typed);
    sumIntoText1();
}

void frm合同付款处理::spread()
{
    // The amount must be a number of whole cents within the range of an
    // amount before anything is spread: one that cannot be read, or one past
    // the range, is refused here as the window's boxes refuse it.
    const std::optional<Money> typed =
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle())).value([&] {
            return platform::typedCents(Text1->text(), u"付款金额必须是数字，请核对"_s);
        });
    if (!typed)
        return;
    Money remaining = *typed;
    if (payable_ < remaining) {
        s_.messages().plain(this, paymentTexts::overPayable);
        return;
    }
    if (remaining > Money()) {
        // Rows added by an earlier spreading go first.
        for (int r = 1; r < MSFlexGrid1->rows();) {
            if (MSFlexGrid1->rowKey(r).isValid()) {
                ++r;
                continue;
            }
            if (MSFlexGrid1->rows() == 2)
                MSFlexGrid1->setRows(1);
            else
                MSFlexGrid1->removeItem(r);
        }
        int start = 1;
        for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
            if (ticked(r)) {
                start = r;
                break;
            }
        }
        // The amount goes onto the instalments from the start row down; a
        // ticked row it does not reach is unticked, so the instalments
        // together take exactly the amount and the plan never loses more
        // than the payment pays.
        QList<bool> reached(MSFlexGrid1->rows(), false);
        for (int r = start; r < MSFlexGrid1->rows() && remaining > Money(); ++r) {
            const Money balance = MSFlexGrid1->figure(r, column(PaymentPlanCol::Balance)).value_or(Money());
            if (balance.isZero())
                continue;
            reached[r] = true;
            if (balance < remaining) {
                MSFlexGrid1->setFigure(r, column(PaymentPlanCol::Now), balance);
                remaining -= balance;
            } else {
                MSFlexGrid1->setFigure(r, column(PaymentPlanCol::Now), remaining);
                remaining = Money();
            }
            setTicked(r, true);
        }
        for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
            if (!reached[r] && ticked(r)) {
                setTicked(r, false);
                MSFlexGrid1->setTextMatrix(r, column(PaymentPlanCol::Now), QString());
            }
        }
        if (remaining > Money()) {
            appendPlanRow({QString::number(MSFlexGrid1->rows()), QString(), platform::rt::format(QVariant(DTPicker1->date())),
                           QString(), QString(), QString(), QString(), Text10->text(), QString()},
                          true);
            const int row = MSFlexGrid1->rows() - 1;
            for (const auto& [c, figure] : {std::pair{column(PaymentPlanCol::Planned), remaining}, std::pair{column(PaymentPlanCol::Paid), Money()},
                                            std::pair{column(PaymentPlanCol::Balance), remaining}, std::pair{column(PaymentPlanCol::Now), remaining}})
                MSFlexGrid1->setFigure(row, c, figure);
            fitGridRow(*MSFlexGrid1, row, column(PaymentPlanCol::Date), column(PaymentPlanCol::Account));
        }
    }
    // A posted plan is not posted again from the figures it was read with.
    Command1->setEnabled(!posted_);
}

} // namespace contracts
