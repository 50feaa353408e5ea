#pragma once

#include "claims/vouchers/SheetPage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace platform {
class Db;
class Printer;
}

namespace claims {

// One answered or pending step of a claim's route, as the request sheet
// lists it.
struct PaymentRequestStep {
    QVariant level;      // 层次; Null when the step has none
    QString approver;    // 审批人, else the post's current holder, else empty
    QVariant date;       // 审批日期
};

// 付款申请书 of a one-claim-one-report claim on an A4 page (millimetres):
// the fixed captions, the claim's figures, the rules and the approval trail
// in level rows. Element i of captions, figures and rules is the element of
// that index; level rows and entries follow the trail.
struct PaymentRequestSheet {
    QList<SheetText> captions;
    QList<SheetText> figures;
    QList<SheetText> levels;
    QList<SheetText> entries;
    QList<SheetLine> rules;   // the ruled form, then one separator per further level row

    static constexpr int invoiceFigure = 17;
    static constexpr int reasonFigure = 18;
    SheetPage page() const;
};

// Reads a claim's header and its route steps and lays out the sheet. Reads only.
class PaymentRequestService {
public:
    explicit PaymentRequestService(platform::Db& db) : db_(db) {}

    // Throws RuleError when there is no such claim (or its department is unknown).
    PaymentRequestSheet sheet(qint64 claimId, const QString& organisationName, const TextMeasure& measure);
    QList<PaymentRequestStep> steps(qint64 claimId);

private:
    platform::Db& db_;
};

// The trail of the steps in route order: a new level row whenever a step's
// level differs from the current row's; a step without a level joins the
// current row (the first row, with a blank level name, when there is none).
void layOutPaymentRequestTrail(PaymentRequestSheet& sheet, const QList<PaymentRequestStep>& steps);

// Places the invoice numbers: two lines high from 135.0 mm when wider than
// 140 mm, else one line at 137.054 mm.
void placePaymentRequestInvoice(SheetText& invoice, const TextMeasure& measure);

// The lines a long text prints in: each grows a character at a time while
// narrower than the limit (the character that reaches it stays on it); a
// carriage return ends a line and is dropped with the character after it;
// one leading and one trailing CR or LF are dropped from each line.
QStringList paymentRequestPrintLines(const QString& text, double limit,
                                     const std::function<double(const QString&)>& width);

// Prints the sheet on one page: captions, rules (6 device pixels), figures,
// the invoice numbers and the payment reason wrapped when they hold a line
// break or are too wide, the trail. The invoice label takes the top it was
// printed at.
void printPaymentRequest(PaymentRequestSheet& sheet, platform::Printer& printer);

} // namespace claims
