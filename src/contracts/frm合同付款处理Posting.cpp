// The contract payment window's posting: the payment's account, the
// payments made on the contract and their list, the format switch, the
// checks before posting, the payment read from the screen and the posting.
#include "contracts/frm合同付款处理.h"

#include "claims/accounts/AccountPickerService.h"
#include "contracts/ContractGrid.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/StoredText.h"
#include "print/GridPrint.h"
#include "shell/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using platform::Money;

namespace contracts {

// Hands the picker the department, the kind, the class and the account now in the boxes, and
// overwrites Text10 and Text9 only when an account comes back. Otherwise both keep what they had.
void frm合同付款处理::chooseAccount()
{
    // With no class chosen the index is -1. The picker would then open without an account class,
    // so the method stops here and closes Picture9.
    if (Combo3->currentIndex() < 0) {
        s_.messages().plain(this, u"请选择预算项目"_s);
        Picture9->hide();
        return;
    }
    claims::AccountPickerHandOver h;
    h.deptCode = s_.user.CurrentDeptCode;
    h.opener = u"合同付款"_s;
    h.kind = Combo2->currentText();
    h.accountClass = Combo3->currentText();
    h.code = Text10->text();
    h.name = Text9->text();
    if (const auto chosen = claims::pickAccount(s_, this, h)) {
        Text10->setText(chosen->code);
        Text9->setText(chosen->name);
    }
}

// Refills the list from the service for the contract number in Text3[0]. The panel is placed and
// shown only after the whole refill has succeeded, so an error leaves it as it was.
void frm合同付款处理::showPayments()
{
    if (!errors_.run([&] {
        const auto records = service_.payments(Text3[0]->text());
        // Only the heading row is kept, otherwise a second call would append the same payments
        // below the first ones.
        MSFlexGrid2->setRows(1);
        Money paid, confirmed;
        for (const PaymentRecord& p : records) {
            // The row count before the append serves as the running number: with only the heading
            // there it is 1 for the first payment, then 2, and so on.
            const int row = appendGridRow(*MSFlexGrid2, {QString::number(MSFlexGrid2->rows()), p.date, money(p.amount),
                                                         p.voucher, p.confirmation});
            fitGridRow(*MSFlexGrid2, row, column(PaymentRecordCol::No), column(PaymentRecordCol::Confirmation));
            paid += p.amount;
            // Every payment counts as paid, but only one with a confirmation text counts as
            // confirmed. Payments of 100 with a confirmation and 50 without give 150 paid and 100
            // confirmed.
            if (!p.confirmation.isEmpty())
                confirmed += p.amount;
        }
        for (const PaymentRecordCol c :
             {PaymentRecordCol::Date, PaymentRecordCol::Voucher, PaymentRecordCol::Confirmation})
            MSFlexGrid2->setColAlignment(column(c), platform::gridAlign::leftBottom);
        Label1_15->setText(u"合计支付： "_s + money(paid) + u"  确认支付： "_s + money(confirmed));
    }))
        return;
    placePanels();
    Picture1->show();
    Picture1->raise();
}

// Prints the grid as showPayments() last filled it. The heading takes the contract number from the
// box at the moment of printing and today's date from the session clock.
void frm合同付款处理::printPayments()
{
    errors_.run([&] {
        print::PrintGrid(s_, *MSFlexGrid2, platform::ScaleMode::Twips, u"合同付款清单"_s,
                         u"合同编号"_s + Text3[0]->text() + u" 截至日期"_s
                             + platform::rt::format(s_.clock().today(), platform::rt::forms::shortDate),
                         true, 0);
    });
}

// The same check box later decides whether checksPass() compares the detail sums and whether
// paymentFromScreen() reads the detail lines.
void frm合同付款处理::formatSwitched()
{
    if (Check1->isChecked()) {
        Label1_5->setText(u"项目"_s);
        Picture2->show();
        Picture2->raise();
    } else {
        Picture2->hide();
        Label1_5->setText(u"类别"_s);
    }
}

void frm合同付款处理::status(const QString& text)
{
    // Painted at once: no events run while the posting is under way.
    Label2->setText(text);
    Label2->repaint();
}

// The checks before posting; `amount` takes the payment amount (Text1),
// read once here; a text that is no figure is refused.
bool frm合同付款处理::checksPass(Money& amount)
{
    platform::MessageService& m = s_.messages();
    if (!Text10->text().isEmpty()) {
        // The budget line is looked up for the current year of the session clock, not the year of
        // the payment date. An account with no such line passes this check.
        if (const auto line = service_.budgetLine(text8Tag_, s_.clock().today().year(), Text10->text())) {
            if (line->formula) {
                m.show(this, {u"科目是有公式项，不可使用，请更改。"_s, platform::Icon::None, platform::Buttons::Ok, u"提示!"_s});
                return false;
            }
            if (line->extracted) {
                m.show(this, {u"科目是提取项目，不可使用，请更改。"_s, platform::Icon::None, platform::Buttons::Ok, u"提示!"_s});
                return false;
            }
        }
    }
    if (!Text1->text().isEmpty() && !platform::isFigure(Text1->text())) {
        m.plain(this, paymentTexts::notAFigure);
        return false;
    }
    amount = platform::typedAmount(Text1->text());
    // A zero amount ends the checks without a message.
    if (amount.isZero())
        return false;
    // An amount finer than cents differs from its rounded self: 12.345 is refused, while 12.30
    // passes.
    if (amount.roundedToCents() != amount) {
        m.plain(this, paymentTexts::twoDecimals);
        return false;
    }
    status(u"正在审核信息完整性 … …"_s);
    if (Combo4->currentIndex() < 0) {
        m.plain(this, u"请确定经办人"_s);
        return false;
    }
    // Index 1 needs no payee details. There the service checks the handler's card instead, and a
    // non-empty answer is the reason for refusing. Every other index needs the payee, the bank and
    // the account number.
    if (Combo1->currentIndex() == 1) {
        if (const QString problem = service_.cashCardProblem(Combo4->currentText()); !problem.isEmpty()) {
            m.info(this, problem);
            return false;
        }
    } else {
        const std::pair<QLineEdit*, QString> required[] = {{Text5, u"对方单位不能为空!"_s},
                                                           {Text6, u"开户银行不能为空!"_s},
                                                           {Text7, u"银行帐号不能为空!"_s}};
        for (const auto& [field, text] : required) {
            if (field->text().isEmpty()) {
                m.info(this, text);
                return false;
            }
        }
    }
    // The question comes up only for an empty invoice number. Any answer but Yes stops the posting
    // and puts the focus in that box.
    if (Text4->text().isEmpty()
        && m.show(this, {u"你未输入发票编号，请核对\n\n确认不输入发票编号"_s, platform::Icon::None, platform::Buttons::YesNo,
                         QString()})
               != platform::Answer::Yes) {
        Text4->setFocus();
        return false;
    }
    if (Combo3->currentIndex() < 0) {
        m.info(this, u"请选择报销费用类别"_s);
        Combo3->setFocus();
        return false;
    }
    // The two sums matter only with Check1 ticked. Sums of 500 and 480, for example, stop the
    // posting and bring up the detail panel so that the lines can be corrected.
    if (Check1->isChecked() && detailTotal_ != detailPayment_) {
        m.info(this, u"详细信息内的合计金额与付款金额不一致"_s);
        placePanels();
        Picture9->show();
        Picture9->raise();
        return false;
    }
    return true;
}

// The posting's input, each amount box and cell read once here by the
// leading-number rule; one past the range raises the overflow error before
// anything is written.
ContractPayment frm合同付款处理::paymentFromScreen(Money amount) const
{
    ContractPayment p;
    p.contractNo = Text3[0]->text();
    p.contractName = Text3[1]->text();
    p.amount = amount;
    p.methodIndex = Combo1->currentIndex();
    p.methodText = Combo1->currentText();
    p.kindText = Combo2->currentText();
    p.categoryText = Combo3->currentText();
    p.handlerText = Combo4->currentText();
    p.invoiceNo = Text4->text();
    p.payee = Text5->text();
    p.payeeBank = Text6->text();
    p.payeeAccount = Text7->text();
    p.deptCode = text8Tag_;
    p.deptCategory = dtPicker1Tag_;
    p.paymentDate = DTPicker1->date();
    p.account = Text10->text();
    p.oneClaimOneReport = Check1->isChecked();
    // Without the tick these two fields keep the defaults of ContractPayment.
    if (p.oneClaimOneReport) {
        p.contractTotal = contractTotal_;
        p.contractPaid = contractPaid_;
    }
    // The box gives its lines back joined by LF; the reason keeps them joined
    // by CR LF.
    p.reason = platform::storedText(Text11);
    p.organisationName = s_.OrganisationName;
    p.totals = totals_;
    // Row 0 is the heading. A row that has no key yet goes in with id 0, and post() gives it its
    // key afterwards. A planned amount that is no figure counts as zero.
    for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
        // An amount paid now counts only on a ticked row.
        p.instalments.append({MSFlexGrid1->rowKey(r).toLongLong(),
                              MSFlexGrid1->figure(r, column(PaymentPlanCol::Planned)).value_or(Money()),
                              ticked(r), ticked(r) ? paidNow(r) : std::nullopt});
    }
    if (p.oneClaimOneReport) {
        for (int r = 1; r < MSFlexGrid4->rows(); ++r) {
            auto cell = [&](PaymentDetailCol c) { return MSFlexGrid4->textMatrix(r, column(c)); };
            if (cell(PaymentDetailCol::Account).isEmpty())
                continue;   // a line without an account is not stored
            // A cell that holds no figure counts as zero, so a blank budget cell does not stop the
            // posting.
            auto figure = [&](PaymentDetailCol c) { return MSFlexGrid4->figure(r, column(c)).value_or(Money()); };
            p.details.append({cell(PaymentDetailCol::Account),
                              cell(PaymentDetailCol::Summary),
                              detailAmount(r),
                              {figure(PaymentDetailCol::Budget), figure(PaymentDetailCol::Used),
                               figure(PaymentDetailCol::Cumulative), figure(PaymentDetailCol::Remaining)}});
        }
    }
    return p;
}

// Runs the checks, then locks the button, reads the screen and hands the payment to the service.
// The button comes back only after an AppError. After a success it stays disabled, so the same
// payment cannot be posted twice with it.
void frm合同付款处理::post()
{
    Money amount;
    // An error thrown in the checks counts as a refusal. `amount` may be used only once
    // checksPass() has returned true, since an early return leaves it unset.
    if (!errors_.value([&] { return checksPass(amount); }).value_or(false))
        return;
    // Qt keeps override cursors on a stack, so this call needs exactly one restoreOverrideCursor()
    // on each way out below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Command1->setEnabled(false);
    status(u"正在处理报销凭证 … …"_s);
    try {
        // The screen is read while the arguments are built, before post() is entered. An overflow
        // raised there ends in the handler below with nothing posted.
        const PostingResult r =
            service_.post(paymentFromScreen(amount), s_.clock().now(), [this](const QString& text) { status(text); });
        // Instalments stored now keep their new keys.
        qsizetype next = 0;
        // The new ids are dealt out in row order to the rows without a key. If row 1 has a key,
        // rows 2 and 3 have none and the ids are 7 and 8, row 2 gets 7 and row 3 gets 8. The order
        // of the ids must therefore match the order in which paymentFromScreen() listed the rows.
        for (int row = 1; row < MSFlexGrid1->rows() && next < r.newPlanIds.size(); ++row) {
            if (!MSFlexGrid1->rowKey(row).isValid()) {
                const qint64 id = r.newPlanIds.at(next++);
                MSFlexGrid1->setTextMatrix(row, column(PaymentPlanCol::Id), QString::number(id));
                MSFlexGrid1->setRowKey(row, id);
            }
        }
        posted_ = true;
        status(u"处理完成，请及时提交报销审批"_s);
        QApplication::restoreOverrideCursor();
    } catch (const platform::AppError& e) {
        // The cursor and the posting button come back before the box.
        QApplication::restoreOverrideCursor();
        Command1->setEnabled(true);
        errors_.show(e);
    }
}

} // namespace contracts
