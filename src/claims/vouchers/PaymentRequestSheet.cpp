/*
 * Lays out a one-page payment request for a claim as positioned texts and lines in millimetres,
 * and prints it. sheet() reads the claim, fills the fixed tables with its values, places the
 * invoice numbers, then adds the approval trail that steps() supplies. The result serves two
 * outputs: page() gathers it into a SheetPage, and printPaymentRequest() draws it on paper,
 * measuring the two long texts again with the printer's own widths. Figures and rules are picked
 * out by index, so the order of the tables is part of the code's logic.
 */
#include "claims/vouchers/PaymentRequestSheet.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/core/Money.h"
#include "platform/printing/Printer.h"


using namespace Qt::StringLiterals;

namespace claims {

namespace {

constexpr double requestTrailRowHeight = 3.704;   // the level label's height
constexpr double requestTrailTop = 207.4;
constexpr double requestLevelLeft = 16.4;
constexpr double requestEntryLeft = 49.2;
constexpr double requestEntryPitch = 35;
// Text wider than this wraps, on the laid-out sheet as on paper. It is less than the 146.6 the
// table gives the invoice box.
constexpr double requestInvoiceLimit = 140;
constexpr double requestReasonLimit = 146;
constexpr double requestPageCentre = 105;
const QColor requestFigureColour = Qt::blue;

struct RequestCaption {
    const char16_t* text;
    double left, top;
};

// The fixed captions by index; the first is replaced by the organisation's name.
const RequestCaption requestCaptions[] = {
    {u"单位名称", 93.7, 11.1},     {u"付款申请书", 91.0, 20.6},   {u"第一部分：基本资料", 16.7, 30.2},
    {u"合同编号", 16.9, 39.2},     {u"合同名称", 16.9, 48.2},     {u"合同甲方名称", 16.9, 57.1},
    {u"收款方名称", 16.9, 66.1},   {u"财务系统编号", 106.4, 39.2}, {u"预算项目", 106.4, 48.2},
    {u"合同乙方名称", 106.4, 57.1}, {u"第二部分：申请资料", 16.9, 74.6}, {u"申请日期", 16.9, 83.3},
    {u"合同总金额", 16.9, 92.3},   {u"合同已付金额", 16.9, 101.3}, {u"本次请款金额", 16.9, 110.1},
    {u"经办部门", 66.1, 83.3},     {u"本年预算金额", 106.4, 92.3}, {u"已用预算金额", 106.4, 101.3},
    {u"合同累计付款", 16.9, 119.3}, {u"经办人", 153.5, 83.3},      {u"合同剩余金额", 16.9, 127.8},
    {u"累计使用预算", 106.4, 119.3}, {u"剩余预算金额", 106.4, 127.8}, {u"发票号码", 16.9, 137.1},
    {u"审批环节", 16.9, 200.0},    {u"审批意见", 114.0, 200.0},   {u"相关签报", 16.9, 172.8},
    {u"相关合同", 16.9, 181.8},    {u"第三部分：复核及审批资料", 16.9, 190.8}, {u"申请付款理由", 16.9, 151.9},
};

enum class RequestFigureKind { Text, Date, Currency, Fixed, Number };

// A box on the form and the column that fills it. With `right` set the text ends at left + width,
// so an amount at 86.8 with width 12.7 ends at 99.5 however long it is; otherwise it starts at
// left.
struct RequestFigure {
    const char16_t* column;
    RequestFigureKind kind;
    double left, top, width;
    bool right;
};

// The claim figures by index.
const RequestFigure requestFigures[] = {
    {u"合同编号", RequestFigureKind::Text, 44.4, 39.2, 12.7, false},
    {u"合同名称", RequestFigureKind::Text, 44.4, 47.9, 60.1, false},
    {u"报销费用类别", RequestFigureKind::Text, 133.9, 47.9, 56.4, false},
    {u"甲方", RequestFigureKind::Text, 44.4, 56.9, 60.1, false},
    {u"乙方", RequestFigureKind::Text, 133.9, 56.9, 56.4, false},
    {u"出票单位", RequestFigureKind::Text, 44.4, 66.1, 145.8, false},
    {u"报批日期", RequestFigureKind::Date, 35.5, 83.1, 26.2, false},
    {u"职能部门名称", RequestFigureKind::Text, 85.2, 83.1, 67.5, false},
    {u"合同总金额", RequestFigureKind::Currency, 86.8, 92.3, 12.7, true},
    {u"预算", RequestFigureKind::Fixed, 175.7, 92.3, 12.7, true},
    {u"合同已付金额", RequestFigureKind::Currency, 86.8, 101.3, 12.7, true},
    {u"预算余额", RequestFigureKind::Currency, 175.2, 101.3, 12.7, true},
    {u"本次请款金额", RequestFigureKind::Currency, 175.2, 110.1, 12.7, true},
    {u"合同累计付款", RequestFigureKind::Currency, 86.8, 119.3, 12.7, true},
    {u"累计余额", RequestFigureKind::Currency, 175.2, 119.3, 12.7, true},
    {u"合同剩余金额", RequestFigureKind::Currency, 86.8, 127.8, 12.7, true},
    {u"剩余预算余额", RequestFigureKind::Currency, 175.2, 127.8, 12.7, true},
    {u"票据编号", RequestFigureKind::Text, 43.4, 135.5, 146.6, false},
    {u"申请付款理由", RequestFigureKind::Text, 43.4, 144.5, 146.6, false},
    {u"相关签报", RequestFigureKind::Text, 36.5, 172.8, 152.7, false},
    {u"相关合同", RequestFigureKind::Text, 36.5, 181.5, 153.2, false},
    {u"报销单编号", RequestFigureKind::Number, 174.9, 21.7, 12.7, true},
    {u"制单人", RequestFigureKind::Text, 168.3, 83.1, 22.0, false},
};

// The rules of the form by index.
const SheetLine requestRules[] = {
    {15.3, 27.5, 191.0, 27.5},   {15.1, 285.7, 15.1, 27.5},   {191.0, 27.5, 191.0, 285.7}, {15.1, 36.5, 191.1, 36.5},
    {15.1, 45.5, 191.1, 45.5},   {15.1, 54.5, 191.1, 54.5},   {15.1, 63.5, 191.1, 63.5},   {15.3, 72.5, 191.0, 72.5},
    {15.1, 80.4, 191.1, 80.4},   {15.3, 285.7, 191.0, 285.7}, {15.1, 89.4, 191.1, 89.4},   {43.4, 36.5, 43.4, 72.5},
    {104.8, 36.5, 104.8, 63.5},  {132.8, 36.5, 132.8, 63.5},  {14.8, 98.4, 191.0, 98.4},   {14.8, 107.4, 191.0, 107.4},
    {15.3, 116.4, 191.0, 116.4}, {15.3, 143.4, 191.0, 143.4}, {48.2, 197.4, 48.2, 285.7},  {42.3, 89.4, 42.3, 169.9},
    {104.8, 89.4, 104.8, 107.4}, {132.8, 89.4, 132.8, 107.4}, {33.9, 80.4, 33.9, 89.4},    {64.6, 80.4, 64.6, 89.4},
    {83.6, 80.4, 83.6, 89.4},    {152.4, 80.4, 152.4, 89.4},  {167.2, 80.4, 167.2, 89.4},  {15.3, 125.4, 191.0, 125.4},
    {15.3, 134.4, 191.0, 134.4}, {104.8, 116.4, 104.8, 134.4}, {132.8, 116.4, 132.8, 134.4}, {15.1, 169.9, 191.1, 169.9},
    {15.1, 179.4, 191.1, 179.4}, {15.1, 188.4, 191.1, 188.4}, {15.1, 197.4, 191.1, 197.4}, {15.1, 205.8, 191.1, 205.8},
    {34.9, 169.9, 34.9, 188.4},
};
// Index in requestRules of the line at 205.8, under the trail's headings. The lines between levels
// borrow its two x ends, so a rule inserted before it must move this number too.
constexpr int requestTrailHeadRule = 35;

// The kinds differ on Null: a date becomes empty, while a currency amount becomes a plain "0.00"
// that does not pass through the Currency format. The number sign is put before the claim number
// even when that text is empty.
QString requestFigureText(const platform::Row& r, const RequestFigure& f)
{
    const QString column = QString::fromUtf16(f.column);
    const QVariant v = r.value(column);
    switch (f.kind) {
    case RequestFigureKind::Text: return r.text(column);
    case RequestFigureKind::Date:
        return v.isNull() ? QString() : platform::rt::format(r.dateTime(column), platform::rt::forms::generalDate);
    case RequestFigureKind::Fixed: return platform::Money::fromValue(v).toText();
    case RequestFigureKind::Currency:
        return v.isNull() ? u"0.00"_s
                          : platform::rt::format(platform::Money::fromValue(v).toDouble(), u"Currency"_s);
    case RequestFigureKind::Number: return u"№"_s + r.text(column);
    }
    return {};
}

SheetFont requestFont(const QString& name, double size, bool bold = false)
{
    SheetFont f;
    f.name = name;
    f.size = size;
    f.bold = bold;
    return f;
}

// Where a text of an aligned box starts on paper.
double requestPrintLeft(platform::Printer& printer, const SheetText& t)
{
    if (t.width <= 0 || t.align == SheetAlign::Left)
        return t.left;
    // `free` goes negative when the text is wider than its box. A right-aligned text 20 wide in a
    // box at 86.8 of width 12.7 then starts at 79.5 and still ends at 99.5, so amounts stay lined
    // up on the right.
    const double free = t.width - printer.textWidth(t.text);
    return t.left + (t.align == SheetAlign::Right ? free : free / 2);
}

void printRequestText(platform::Printer& printer, const SheetText& t)
{
    if (t.text.isEmpty())
        return;
    // The font is set before the position is worked out, because requestPrintLeft measures the
    // text with whatever font the printer has at that moment.
    setPrinterFont(printer, t.font);
    printSheetText(printer, requestPrintLeft(printer, t), t.top, t.text);
}

// The invoice numbers or the payment reason: wrapped when they hold a line
// break or are too wide; answers the top the text was printed from.
double printRequestWrapped(platform::Printer& printer, const SheetText& t, double limit, double wrappedTop,
                           double singleTop)
{
    setPrinterFont(printer, t.font);
    const double lineHeight = printer.textHeight(u"的"_s);
    // A text holding a line break measures taller than the single character, which is how a break
    // is noticed even when the text is narrow enough.
    if (printer.textHeight(t.text) > lineHeight || printer.textWidth(t.text) > limit) {
        const QStringList lines =
            paymentRequestPrintLines(t.text, limit, [&printer](const QString& s) { return printer.textWidth(s); });
        // Lines stand 1.2 line heights apart: at a height of 4 they start 0, 4.8 and 9.6 below
        // wrappedTop.
        for (qsizetype j = 0; j < lines.size(); ++j)
            printSheetText(printer, t.left, wrappedTop + double(j) * (lineHeight + lineHeight / 5), lines.at(j));
        return wrappedTop;
    }
    if (!t.text.isEmpty())
        printSheetText(printer, t.left, singleTop, t.text);
    return singleTop;
}

} // namespace

// Needs the trail laid out already, since levels and entries are taken as they stand. The page
// holds its own copies, so moving a text in the sheet later does not change a page taken before.
SheetPage PaymentRequestSheet::page() const
{
    SheetPage p;
    p.width = 210;
    p.height = 297;
    p.lines = rules;
    p.texts << captions << figures << levels << entries;
    return p;
}

QList<PaymentRequestStep> PaymentRequestService::steps(qint64 claimId)
{
    QList<PaymentRequestStep> result;
    // The inner joins leave out a step whose post or department has no row, while the outer join
    // keeps a step whose post has no matching employee. The ordering matters to the trail, which
    // groups neighbouring steps of one level; the ID settles equal sequence numbers.
    for (const platform::Row& r : db_.query(
             u"SELECT 报销单审批.层次, 报销单审批.审批人, 员工档案.姓名, 报销单审批.审批日期"
             " FROM 岗位信息new INNER JOIN 报销单审批 ON 岗位信息new.岗位代号 = 报销单审批.岗位代号"
             " INNER JOIN 职能部门new ON 报销单审批.部门代号 = 职能部门new.职能部门编号"
             " LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
             " WHERE 报销单审批.报销单ID = ? ORDER BY 报销单审批.审批环节序号, 报销单审批.ID"_s,
             {claimId})) {
        PaymentRequestStep s;
        // Kept as a variant so that the layout can tell a Null level from an empty one.
        s.level = r.value(u"层次"_s);
        // The name recorded on the step comes first, and the employee now linked to the post
        // stands in only for a Null. An empty but non-Null name stays empty.
        s.approver = r.isNull(u"审批人"_s) ? r.text(u"姓名"_s) : r.text(u"审批人"_s);
        s.date = r.isNull(u"审批日期"_s) ? QVariant() : QVariant(r.dateTime(u"审批日期"_s));
        result << s;
    }
    return result;
}

PaymentRequestSheet PaymentRequestService::sheet(qint64 claimId, const QString& organisationName,
                                                 const TextMeasure& measure)
{
    const auto header = db_.first(u"SELECT A.*, C.职能部门名称 FROM 报销单表 A INNER JOIN 职能部门new C"
                                  " ON A.部门代号 = C.职能部门编号 WHERE A.报销单ID = ?"_s,
                                  {claimId});
    // The inner join gives no row for an unknown claim or for a claim whose department is missing,
    // hence one message for both.
    if (!header)
        throw platform::RuleError(u"没有找到报销单(ID: %1)或其部门"_s.arg(claimId));
    PaymentRequestSheet s;
    for (int i = 0; i < int(std::size(requestCaptions)); ++i) {
        const RequestCaption& c = requestCaptions[i];
        SheetText t;
        t.text = i == 0 ? organisationName : QString::fromUtf16(c.text);
        t.left = c.left;
        t.top = c.top;
        t.font = requestFont(u"黑体"_s, 11.25);
        // The titles ignore the table's left: their box runs from 0 to 210, the whole page width,
        // so a name of any length is centred on 105.
        if (i <= 1) {   // the two title lines, centred on the page
            t.font = requestFont(u"黑体"_s, 15, true);
            t.left = 0;
            t.width = 2 * requestPageCentre;
            t.align = SheetAlign::Centre;
        }
        s.captions << t;
    }
    for (int i = 0; i < int(std::size(requestFigures)); ++i) {
        const RequestFigure& f = requestFigures[i];
        SheetText t;
        t.text = requestFigureText(*header, f);
        t.left = f.left;
        t.top = f.top;
        t.width = f.width;
        t.align = f.right ? SheetAlign::Right : SheetAlign::Left;
        // Index 21 is 报销单编号, the claim number at the top right, set slightly larger than the other
        // figures.
        t.font = requestFont(u"宋体"_s, i == 21 ? 12 : 11.25);
        t.colour = requestFigureColour;
        // From its top at 144.5 this height ends the box at 168.8, just above the rule at 169.9.
        if (i == PaymentRequestSheet::reasonFigure) {
            t.wrap = true;
            t.height = 24.3;
        }
        s.figures << t;
    }
    placePaymentRequestInvoice(s.figures[PaymentRequestSheet::invoiceFigure], measure);
    for (const SheetLine& l : requestRules)
        s.rules << l;
    // The fixed rules have to be in the list by now, because the trail cuts the list to their
    // count and appends its own lines after them.
    layOutPaymentRequestTrail(s, steps(claimId));
    return s;
}

void placePaymentRequestInvoice(SheetText& invoice, const TextMeasure& measure)
{
    invoice.wrap = true;
    // A width of exactly the limit still counts as one line. Both tops are the ones
    // printPaymentRequest uses, but there the choice is made again from the printer's measure,
    // which may differ from this one.
    if (measure.width(invoice.text, invoice.font) > requestInvoiceLimit) {
        invoice.top = 135.0;
        invoice.height = 7.408;
    } else {
        invoice.top = 137.054;
        invoice.height = 7.4;
    }
}

// Gives each run of steps with the same level a row: the level's label at the left, its steps side
// by side. It may be called again on the same sheet, as it first drops the labels, entries and
// separating lines of the last call.
void layOutPaymentRequestTrail(PaymentRequestSheet& s, const QList<PaymentRequestStep>& steps)
{
    s.levels.clear();
    s.entries.clear();
    s.rules.resize(qsizetype(std::size(requestRules)));
    const double h = requestTrailRowHeight;
    QString lastLevel;
    int k = 0;
    for (const PaymentRequestStep& step : steps) {
        const bool hasLevel = !step.level.isNull();
        // The first step opens a row even without a level; later a Null level joins the current
        // row. Levels A, A, Null, B give two rows, of three entries and one. Only the latest level
        // is compared, so A, B, A gives three rows.
        if (s.levels.isEmpty() || (hasLevel && step.level.toString() != lastLevel)) {
            const qsizetype r = s.levels.size();
            if (r > 0) {
                // Halfway between the label above and the next one: the first label spans 207.4 to
                // 211.104, the second starts at 214.808, and the line falls at 212.956.
                const double y = s.levels.last().top + 1.5 * h;
                s.rules << SheetLine{requestRules[requestTrailHeadRule].x1, y, requestRules[requestTrailHeadRule].x2, y};
            }
            SheetText level;
            level.left = requestLevelLeft;
            level.top = requestTrailTop + 2 * h * double(r);
            level.width = 11.1;
            level.font = requestFont(u"黑体"_s, 10.5);
            level.colour = requestFigureColour;
            level.text = hasLevel ? step.level.toString() : QString();
            s.levels << level;
            lastLevel = level.text;
            k = 0;
        }
        SheetText entry;
        // Entries start at 49.2, 84.2, 119.2 and 154.2; the fourth ends at 187.5, inside the
        // form's right edge at 191.0.
        entry.left = requestEntryLeft + requestEntryPitch * k;
        entry.top = s.levels.last().top;
        entry.width = 33.3;
        entry.font = requestFont(u"黑体"_s, 10.5);
        entry.colour = requestFigureColour;
        entry.text = step.approver + u" "_s
                     + platform::rt::format(step.date, platform::rt::forms::slashDate);
        s.entries << entry;
        ++k;
    }
}

// Cuts the text into lines by lengthening each one a character at a time until it meets a carriage
// return, the limit or the end. Each pass takes at least one character, so the loop ends even for
// a tiny limit. An empty text gives no lines.
QStringList paymentRequestPrintLines(const QString& text, double limit,
                                     const std::function<double(const QString&)>& width)
{
    QStringList lines;
    qsizetype pos = 0;
    const qsizetype length = text.size();
    while (pos < length) {
        QString line;
        for (qsizetype n = 1;; ++n) {
            const qsizetype remaining = length - pos;
            // The end is tested before the width, so the last character joins its line unmeasured.
            if (n >= remaining) {
                line = text.mid(pos);
                pos = length;
                break;
            }
            line = text.mid(pos, n);
            if (line.endsWith(u'\r')) {
                line.chop(1);
                // The extra one steps over the line feed of a "\r\n" pair: "AB\r\nCD" gives "AB",
                // then continues at position 4 with "CD".
                pos += n + 1;
                break;
            }
            // The character that reaches the limit stays on the line. With characters 4 wide and a
            // limit of 10, seven of them split into 3, 3 and 1.
            if (width(line) >= limit) {
                pos += n;
                break;
            }
        }
        // At most one break character goes from each end. A text ending in a lone "\r" needs this,
        // because the end of the text is met before the carriage return is looked for.
        if (line.startsWith(u'\r') || line.startsWith(u'\n'))
            line.remove(0, 1);
        if (line.endsWith(u'\r') || line.endsWith(u'\n'))
            line.chop(1);
        lines << line;
    }
    return lines;
}

void printPaymentRequest(PaymentRequestSheet& s, platform::Printer& printer)
{
    // Set before anything is drawn or measured, since the positions and the wrapping limits are
    // all in millimetres.
    printer.setScaleMode(platform::ScaleMode::Millimeters);
    for (const SheetText& t : s.captions)
        printRequestText(printer, t);
    printer.setDrawWidth(6);
    for (const SheetLine& l : s.rules)
        printer.line(l.x1, l.y1, l.x2, l.y2);
    // The invoice numbers and the reason are held back here and printed below, where they can
    // wrap.
    for (int i = 0; i < s.figures.size(); ++i)
        if (i != PaymentRequestSheet::invoiceFigure && i != PaymentRequestSheet::reasonFigure)
            printRequestText(printer, s.figures[i]);
    SheetText& invoice = s.figures[PaymentRequestSheet::invoiceFigure];
    // The top actually used is written back, which is why the sheet is not const: a page() taken
    // afterwards has the invoice numbers where the paper has them.
    invoice.top = printRequestWrapped(printer, invoice, requestInvoiceLimit, 135.0, 137.054);
    const SheetText& reason = s.figures[PaymentRequestSheet::reasonFigure];
    // The same top is passed twice, so the reason starts at one height whether it wraps or not.
    printRequestWrapped(printer, reason, requestReasonLimit, reason.top, reason.top);
    for (const SheetText& t : s.levels)
        printRequestText(printer, t);
    for (const SheetText& t : s.entries)
        printRequestText(printer, t);
    printer.endDoc();
}

} // namespace claims
