/*
 * Fills a voucher model with the content of one claim: header fields and payee, the claim's lines
 * in the grid, the totals and the approval trail. The model must already hold its fields and grid,
 * as positions are derived from a field's label or the grid, and fonts from the label. Text
 * extents from measure_ decide line breaks and offsets. A missing claim throws, while a format
 * with too little room adds a message to the model's problems and the rest is still filled.
 */
#include "claims/vouchers/VoucherContentService.h"

#include "claims/approval/ApprovalTrailNames.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/core/Money.h"
#include "common/ChineseAmount.h"

#include <QLocale>

using namespace Qt::StringLiterals;
using platform::Money;

namespace claims {

namespace {

constexpr double voucherTrailWidth = 108;   // a trail line closes once it is this wide
constexpr int voucherGridColumns = 7;

bool isPaymentConfirmation(const QString& mode)
{
    return mode == u"支付确认清单"_s || mode == u"报销支付确认"_s;
}

// A count as a plain number: 2, 2.5.
QString voucherPlainNumber(const QVariant& value)
{
    return value.isNull() ? QString() : QLocale::c().toString(value.toDouble(), 'g', 15);
}

SheetText voucherCell(const SheetFont& font, double left, double top, double width, const QString& text)
{
    SheetText t;
    t.font = font;
    t.left = left;
    t.top = top;
    t.width = width;
    t.text = text;
    return t;
}

struct VoucherClaimLine {
    QString summary, accountCode, accountName;
    Money amount, tax;
};

} // namespace

void VoucherContentService::fill(VoucherModel& m, qint64 claimId, const QString& mode)
{
    m.resetContent();
    // The inner join also drops a claim whose department is unknown, so both cases end in the
    // error below. The model has already been reset by then.
    const auto header = db_.first(
        u"SELECT 报销单表.报销日期, 报销单表.付款方式, 报销单表.银行卡号, 报销单表.对方单位名称, 报销单表.对方帐号,"
        " 报销单表.对方银行, 报销单表.制单人, 报销单表.报销人, 报销单表.凭证编号, 职能部门new.职能部门名称"
        " FROM 报销单表 INNER JOIN 职能部门new ON 报销单表.部门代号 = 职能部门new.职能部门编号"
        " WHERE 报销单表.报销单ID = ?"_s,
        {claimId});
    if (!header)
        throw platform::RuleError(u"没有找到报销单(ID: %1)或其部门"_s.arg(claimId));
    // The documents of all the claim's lines; the icon opens the first documented line.
    const auto documents = db_.first(
        u"SELECT SUM(报销附件.附件数量) AS 附件数量, MIN(报销单明细.ID) AS 报销单明细ID FROM 报销单明细"
        " INNER JOIN 报销附件 ON 报销附件.报销单明细ID = 报销单明细.ID WHERE 报销单明细.报销单ID = ?"_s,
        {claimId});
    // SUM without matching rows gives Null, not 0; the field then shows its caption without a
    // number.
    const QVariant documentCount = documents ? documents->value(u"附件数量"_s) : QVariant();
    const bool cash = header->text(u"付款方式"_s) == u"现金"_s;

    // Header fields and the payee.
    for (VoucherField& f : m.fields) {
        // Replaces the whole label text, so the caption has to be given again with the value. A
        // field whose key is not listed keeps its text in this loop.
        const auto put = [&f](const QString& word, const QString& value) { f.label.text = word + u":"_s + value; };
        const QString& key = f.key;
        if (key == u"凭证类型"_s)
            put(key, u"付款凭证"_s);
        else if (key == u"凭证日期"_s)
            put(u"报销日期"_s, platform::rt::format(header->date(u"报销日期"_s), platform::rt::forms::dashDate));
        else if (key == u"凭证编号"_s)
            put(key, header->text(u"凭证编号"_s));
        else if (key == u"附件张数"_s) {
            put(key, voucherPlainNumber(documentCount));
            if (isPaymentConfirmation(mode)) {
                m.iconVisible = !documentCount.isNull() && documentCount.toDouble() != 0;
                if (m.iconVisible) {
                    m.iconTop = f.label.top - 1;
                    m.iconLeft = f.label.left + f.label.width + 1;
                    m.attachmentLineId = documents->integer(u"报销单明细ID"_s);
                }
            }
        } else if (key == u"核算单位"_s)
            put(key, header->text(u"职能部门名称"_s).remove(u"\r\n"_s));
        else if (key == u"收/付款方式"_s)
            put(u"付款方式"_s, header->text(u"付款方式"_s));
        else if (key == u"制单人"_s)
            put(key, header->text(u"制单人"_s));
        else if (key == u"报销人"_s)
            put(key, header->text(u"报销人"_s));
        else if (key == u"单位(个人)"_s) {
            put(cash ? u"受 款 人"_s : u"对方单位"_s, QString());
            const double h = measure_.height(u"高"_s, f.label.font);
            const double x = f.label.left + f.label.width + 0.5;
            const auto place = [&](SheetText& t, double top, const QString& column) {
                t.left = x;
                t.top = top;
                t.font = f.label.font;
                t.text = header->text(column);
                t.visible = true;
            };
            if (cash) {
                place(m.payeeName, f.label.top - h / 2, u"报销人"_s);
                place(m.payeeCard, f.label.top + h / 2, u"银行卡号"_s);
            } else {
                place(m.counterparty, f.label.top - h, u"对方单位名称"_s);
                place(m.counterpartyAccount, f.label.top, u"对方帐号"_s);
                place(m.counterpartyBank, f.label.top + h, u"对方银行"_s);
            }
        }
    }

    // The claim lines whose account is in the chart, in line order.
    QList<VoucherClaimLine> lines;
    // A line dropped by the join is missing from the totals as well, since rows and totals are
    // built from this one list.
    for (const platform::Row& r : db_.query(
             u"SELECT 报销单明细.摘要, 报销单明细.科目代号, 财务科目.科目名称, 报销单明细.金额, 报销单明细.税额"
             " FROM 报销单明细 INNER JOIN 财务科目 ON 报销单明细.科目代号 = 财务科目.科目代号"
             " WHERE 报销单明细.报销单ID = ? ORDER BY 报销单明细.ID"_s,
             {claimId}))
        // Each amount as the voucher shows it, so that the totals are the
        // sums of what is printed above them.
        lines << VoucherClaimLine{r.text(u"摘要"_s), r.text(u"科目代号"_s), r.text(u"科目名称"_s),
                                  Money::fromValue(r.value(u"金额"_s)).roundedToCents(),
                                  Money::fromValue(r.value(u"税额"_s)).roundedToCents()};

    Money amountTotal, taxTotal;
    for (const VoucherClaimLine& l : lines) {
        amountTotal += l.amount;
        taxTotal += l.tax;
    }
    const Money grandTotal = amountTotal + taxTotal;

    const VoucherGrid& g = m.grid;
    const bool gridFits = g.verticals.size() >= voucherGridColumns + 1;
    const auto fieldOf = [&m](const QString& key) { return m.field(key); };
    if (!lines.isEmpty()) {
        if (!gridFits)
            m.problems << u"凭证格式的竖线不足 8 条，明细无法排列"_s;
        for (const QString& key : {u"借方金额"_s, u"税额"_s, u"合计"_s})
            if (!fieldOf(key))
                m.problems << u"凭证格式缺少【%1】栏"_s.arg(key);
    }
    // Line n stands in the band below horizontal line n + 1, closed by line n + 2.
    const qsizetype rows = qMax<qsizetype>(0, g.horizontals.size() - 2);
    // Eight horizontal lines give six rows. With eight claim lines, six are placed and the message
    // names both counts, while the totals still cover all eight.
    if (lines.size() > rows)
        m.problems << u"报销单有 %1 行明细，凭证格式只能容纳 %2 行"_s.arg(lines.size()).arg(rows);
    const qsizetype shown = gridFits ? qMin(lines.size(), rows) : 0;

    for (qsizetype i = 0; i < shown; ++i) {
        const VoucherClaimLine& l = lines.at(i);
        const double y = g.Y(int(i) + 2);
        VoucherLineCells c;
        // Leaves the cell unset when the format lacks the field, which for these three columns
        // adds no problem. A blank text still makes a cell, but a hidden one.
        const auto textCell = [&](std::optional<SheetText>& cell, const QString& key, int k, const QString& text) {
            const VoucherField* f = fieldOf(key);
            if (!f)
                return;
            SheetText t = voucherCell(f->label.font, g.X(k) + 1, y + 2, g.W(k) - 1.25, text);
            t.wrap = true;
            // The extra character is a margin, so the cell switches a little before the text alone
            // would be too wide. It then becomes 9 pt, starts 1.5 mm higher and is two lines high,
            // to give the wrapped text room.
            if (measure_.width(text + u"宽"_s, t.font) > g.W(k)) {
                t.font.size = 9;
                t.top = y + 0.5;
                t.height = 2 * measure_.height(u"高"_s, t.font);
            }
            t.visible = !text.trimmed().isEmpty();
            cell = t;
        };
        textCell(c.summary, u"摘要"_s, 1, l.summary);
        textCell(c.accountCode, u"科目代码"_s, 2, l.accountCode);
        textCell(c.accountName, u"科目名称"_s, 3, l.accountName);
        const auto amountCell = [&](std::optional<SheetText>& cell, const QString& key, int k, Money value) {
            if (const VoucherField* f = fieldOf(key))
                cell = voucherCell(f->label.font, g.X(k) + 1, y + 2.25, g.W(k) - 1, value.toText());
        };
        amountCell(c.amount, u"借方金额"_s, 4, l.amount);
        amountCell(c.tax, u"税额"_s, 6, l.tax);
        amountCell(c.total, u"合计"_s, 7, l.amount + l.tax);
        m.cells << c;
    }

    // The totals row.
    for (VoucherField& f : m.fields) {
        if (f.key != u"合计(大写)"_s)
            continue;
        // The amount in capitals needs only the label, so it is written even when the figures
        // below cannot be placed for lack of columns.
        f.label.text = u"合计(大写):"_s + common::AmountToChineseCapitals(grandTotal.toText());
        if (!gridFits) {
            if (!m.problems.contains(u"凭证格式的竖线不足 8 条，合计无法排列"_s))
                m.problems << u"凭证格式的竖线不足 8 条，合计无法排列"_s;
            continue;
        }
        // Takes its top from the field's label rather than the grid, so the figures line up with
        // the amount in capitals; the columns are those of the lines above.
        const auto total = [&](SheetText& t, int k, Money value) {
            t = voucherCell(f.label.font, g.X(k) + 1, f.label.top, g.W(k) - 1, value.toText());
        };
        total(m.amountTotal, 4, amountTotal);
        total(m.taxTotal, 6, taxTotal);
        total(m.grandTotal, 7, grandTotal);
    }

    // The approval trail: the answered steps, the latest first.
    QStringList entries;
    // Highest step number first, and among equal numbers the highest ID. Each entry joins
    // department and post; the formatted date is handed over with the post.
    for (const platform::Row& r : db_.query(
             u"SELECT 部门代号, 岗位代号, 审批日期 FROM 报销单审批 WHERE 报销单ID = ? AND 审批日期 IS NOT NULL"
             " ORDER BY 审批环节序号 DESC, ID DESC"_s,
             {claimId}))
        entries << 获取部门名称或岗位人员(db_, r.text(u"部门代号"_s), 1, QString(), DepartmentNameForm::OneLine)
                       + u" "_s
                       + 获取部门名称或岗位人员(db_, r.text(u"岗位代号"_s), 2,
                                         platform::rt::format(r.date(u"审批日期"_s), platform::rt::forms::dashDate));
    for (VoucherField& f : m.fields) {
        if (f.key != u"审批"_s)
            continue;
        f.label.visible = false;
        QStringList trailLines;
        QString current;
        for (const QString& entry : entries) {
            // The entry is added before measuring, so the one that reaches the limit stays on that
            // line. With 50 mm entries and 3 mm separators the line grows to 50, 103 and 156 and
            // closes with three entries.
            current += (current.isEmpty() ? QString() : u" / "_s) + entry;
            if (measure_.width(current, f.label.font) >= voucherTrailWidth) {
                if (!current.isEmpty() || trailLines.isEmpty())
            trailLines << current;
                current.clear();
            }
        }
        // Keeps the last, unfilled line; with no entries it adds one empty line, so that the 审批
        // caption still appears.
        if (!current.isEmpty() || trailLines.isEmpty())
            trailLines << current;
        // Lines beyond the slots are reported but not shown; as the latest steps come first, the
        // earliest are the ones left out.
        if (trailLines.size() > voucherTrailLines)
            m.problems << u"审批记录有 %1 行，凭证只能显示 %2 行"_s.arg(trailLines.size()).arg(voucherTrailLines);
        const double h = measure_.height(u"高"_s, f.label.font);
        for (int j = 0; j < voucherTrailLines; ++j) {
            SheetText& t = m.trail[j];
            t.visible = j < trailLines.size();
            if (!t.visible)
                continue;
            t.left = f.label.left;
            // Lines stand 2.8 text heights apart: with h at 4 mm the second is 11.2 mm below the
            // first.
            t.top = f.label.top + j * 2.8 * h;
            t.font = f.label.font;
            t.text = (j == 0 ? u"审批:"_s : QString()) + trailLines.at(j);
        }
    }
}

} // namespace claims
