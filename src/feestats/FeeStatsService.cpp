#include "feestats/FeeStatsService.h"

#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/SqliteFunctions.h"

#include <QDate>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::Rows;

namespace feestats {

QString hashDotZeroZero(const Money& m)
{
    QString t = m.toText();
    if (t.startsWith(u"0."_s))
        t.remove(0, 1);
    else if (t.startsWith(u"-0."_s))
        t.remove(1, 1);
    return t == u"-.00"_s ? u".00"_s : t;
}


bool isValidYearMonth(const QString& text)
{
    if (text.size() != 6)
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    const int month = text.mid(4, 2).toInt();
    return month >= 1 && month <= 12;
}

QString ReceiptRow::partText(int i) const
{
    const AmountCell& c = parts[size_t(i)];
    if (!c.written)
        return {};
    return c.nullSum ? u"0.00"_s : c.amount.toPlainText();
}

Money ReceiptRow::total() const
{
    // Each written part is added to the total as shown, and the total is
    // held as it is shown: "#.00" after every addition.
    Money sum;
    for (const AmountCell& c : parts)
        if (c.written)
            sum = (sum + c.amount).roundedToCents();
    return sum;
}

QString ReceiptRow::totalText() const
{
    const bool any = std::any_of(parts.begin(), parts.end(), [](const AmountCell& c) { return c.written; });
    return any ? hashDotZeroZero(total()) : QString();
}

QString AdvanceTable::cellText(int row, int column) const
{
    const AmountCell& c = cells[size_t(row)][size_t(column)];
    if (!c.written)
        return {};
    return c.nullSum ? u"0.00"_s : hashDotZeroZero(c.amount);
}

Money AdvanceTable::shown(int row, int column) const
{
    return cells[size_t(row)][size_t(column)].amount.roundedToCents();
}

QString AdvanceTable::rowTotalText(int row) const
{
    return computed[size_t(row)] ? hashDotZeroZero(rowTotals[size_t(row)]) : QString();
}

QList<Department> FeeStatsService::departments()
{
    QList<Department> out;
    // In the order the server gives them.
    for (const platform::Row& r :
         db_.query(u"SELECT 职能部门编号, 职能部门名称 FROM 职能部门new WHERE 终止日期 IS NULL"_s))
        out.append({r.text(u"职能部门编号"_s), r.text(u"职能部门名称"_s)});
    return out;
}

QList<FeeItem> FeeStatsService::feeItems()
{
    QList<FeeItem> out;
    for (const platform::Row& r : db_.query(u"SELECT DH, XM FROM SETUPSFXM ORDER BY DH"_s))
        out.append({r.text(u"DH"_s), r.text(u"XM"_s)});
    return out;
}

namespace {

// Text equality as the database groups and compares: case-insensitive,
// trailing blanks ignored.
bool sameText(const QString& a, const QString& b)
{
    return platform::compareLikeServer(a, b) == 0;
}

// A grouped charge month as the database compared it: without the trailing
// blanks its group may carry.
QString groupedMonth(const QString& month)
{
    qsizetype n = month.size();
    while (n > 0 && month.at(n - 1) == u' ')
        --n;
    return month.left(n);
}

struct BillSum {
    QString code;
    QString month;
    bool null = false;
    Money amount;
};

// The bills of the department's estates paid in [from, before), grouped by
// fee item and charge month. The caller picks its fee items from the few
// groups: the estates and the receipt period, not the fee item, narrow the
// bills down.
QList<BillSum> sums(platform::Db& db, const QString& department, const QDate& from, const QDate& before)
{
    QList<BillSum> out;
    for (const platform::Row& r :
         db.query(u"SELECT WYZJ.ZJ_LX AS 项目, WYZJ.ZJ_CNY AS 年月, SUM(WYZJ.ZJ_JE) AS 金额 FROM WYZJ"
                  " INNER JOIN 业主表 ON WYZJ.ZH_ID = 业主表.ZH_ID"
                  " INNER JOIN 室表 ON 业主表.S_ID = 室表.S_ID"
                  " INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
                  " INNER JOIN 设置管理处 ON 楼表.管理处 = 设置管理处.GYD_DH"
                  " WHERE WYZJ.ZJ_SKRQ >= ? AND WYZJ.ZJ_SKRQ < ?"
                  " AND 设置管理处.对应部门代号 = ?"
                  " GROUP BY WYZJ.ZJ_LX, WYZJ.ZJ_CNY"_s,
                  {from, before, department})) {
        if (r.isNull(u"年月"_s))
            continue;
        out.append({r.text(u"项目"_s), groupedMonth(r.text(u"年月"_s)), r.isNull(u"金额"_s),
                    Money::fromValue(r.value(u"金额"_s))});
    }
    return out;
}

bool isSixDigits(const QString& month)
{
    return month.size() == 6 && std::all_of(month.begin(), month.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void place(AmountCell& cell, const BillSum& s)
{
    if (!s.null)
        cell.add(s.amount);
    else if (!cell.written) {
        cell.written = true;
        cell.nullSum = true;
    }
}

} // namespace

ReceiptTable FeeStatsService::receipts(const QString& department, const QString& yearMonth,
                                       const QList<FeeItem>& items)
{
    ReceiptTable table;
    QStringList codes;
    for (const FeeItem& i : items) {
        table.rows.append({i.code, i.name, {}});
        if (!codes.contains(i.code))
            codes.append(i.code);
    }
    if (codes.isEmpty())
        return table;
    const QString year = yearMonth.left(4);
    const int y = year.toInt();
    const int m = yearMonth.mid(4, 2).toInt();
    const QDate from(y, 1, 1);
    const QDate before = QDate(y, m, 1).addMonths(1);
    const QString yearStart = year + u"01"_s;
    const QString yearEnd = year + u"12"_s;

    for (const BillSum& s : sums(db_, department, from, before)) {
        // The charge month is compared as text, as the database compares
        // it, whatever its form: every month that is not Null falls in one
        // part ("2026-2" before January, "Y2026" after December).
        int part;
        if (platform::compareLikeServer(s.month, yearStart) < 0)
            part = 0;
        else if (platform::compareLikeServer(s.month, yearMonth) <= 0)
            part = 1;
        else if (platform::compareLikeServer(s.month, yearEnd) <= 0)
            part = 2;
        else
            part = 3;
        // Each fee item keeps its own row, even where two share a name.
        for (ReceiptRow& row : table.rows)
            if (sameText(row.code, s.code)) {
                place(row.parts[size_t(part)], s);
                break;
            }
    }
    // The total row adds the figures shown above it, a row's total as its
    // "#.00" text and each part as it stands, and shows "#.00" after every
    // addition.
    for (const ReceiptRow& row : table.rows) {
        table.totals[0] = (table.totals[0] + row.total()).roundedToCents();
        for (int i = 0; i < 4; ++i)
            table.totals[size_t(i + 1)] = (table.totals[size_t(i + 1)] + row.parts[size_t(i)].amount).roundedToCents();
    }
    return table;
}

AdvanceTable FeeStatsService::advances(const QString& department, const QString& yearMonth,
                                       const QStringList& feeCodes)
{
    AdvanceTable t;
    if (feeCodes.isEmpty())
        return t;
    const QString year = yearMonth.left(4);
    const int y = year.toInt();
    const int statMonth = yearMonth.mid(4, 2).toInt();
    const QString yearEnd = year + u"12"_s;

    // One pass over the department's bills paid up to the end of the
    // statistics month and charged to the year or later, grouped by receipt
    // month, fee item and charge month; the ticked items are picked here.
    const QString receiptMonth = db_.dialect().dateText(u"WYZJ.ZJ_SKRQ"_s, 112, 6);
    const Rows rows = db_.query(
        u"SELECT %1 AS 收款月, WYZJ.ZJ_LX AS 项目, WYZJ.ZJ_CNY AS 年月, SUM(WYZJ.ZJ_JE) AS 金额 FROM WYZJ"
        " INNER JOIN 业主表 ON WYZJ.ZH_ID = 业主表.ZH_ID"
        " INNER JOIN 室表 ON 业主表.S_ID = 室表.S_ID"
        " INNER JOIN 楼表 ON 室表.L_ID = 楼表.L_ID"
        " INNER JOIN 设置管理处 ON 楼表.管理处 = 设置管理处.GYD_DH"
        " WHERE WYZJ.ZJ_SKRQ < ? AND WYZJ.ZJ_CNY > ?"
        " AND 设置管理处.对应部门代号 = ?"
        " GROUP BY %1, WYZJ.ZJ_LX, WYZJ.ZJ_CNY"_s.arg(receiptMonth),
        {QDate(y, statMonth, 1).addMonths(1), year + u"00"_s, department});

    for (int row = 0; row <= statMonth; ++row) {
        t.computed[size_t(row)] = true;
        AmountCell& later = t.cells[size_t(row)][AdvanceTable::laterColumn];
        later.written = true;
        later.nullSum = true;
    }
    for (const platform::Row& r : rows) {
        if (r.isNull(u"年月"_s))
            continue;
        const QString code = r.text(u"项目"_s);
        if (std::none_of(feeCodes.begin(), feeCodes.end(), [&](const QString& c) { return sameText(c, code); }))
            continue;
        const QString paid = r.text(u"收款月"_s);
        // Row 0: paid before the year; row m: paid within month m.
        int row = 0;
        if (paid.left(4) == year)
            row = paid.mid(4, 2).toInt();
        else if (paid > year)
            continue;
        if (row < 0 || row > statMonth)
            continue;
        const BillSum s{QString(), groupedMonth(r.text(u"年月"_s)), r.isNull(u"金额"_s),
                        Money::fromValue(r.value(u"金额"_s))};
        // The month is compared as a number here: a charge month that is not
        // six digits counts nowhere, not even among the later years.
        if (!isSixDigits(s.month))
            continue;
        if (s.month > yearEnd) {
            place(t.cells[size_t(row)][AdvanceTable::laterColumn], s);
            continue;
        }
        if (s.month.left(4) != year)
            continue;
        const int chargeMonth = s.month.mid(4, 2).toInt();
        if (chargeMonth < 1 || chargeMonth > 12 || chargeMonth <= row)
            continue;
        place(t.cells[size_t(row)][size_t(chargeMonth - 1)], s);
    }
    // Every total adds the cells as they are shown ("#.00").
    for (int row = 0; row <= statMonth; ++row) {
        Money total;
        for (int c = 0; c < AdvanceTable::columns; ++c) {
            // Before the year, charge months after the statistics month stay
            // out of the row total.
            if (row == 0 && c < AdvanceTable::monthColumns && c + 1 > statMonth)
                continue;
            total += t.shown(row, c);
        }
        t.rowTotals[size_t(row)] = total;
    }
    for (int row = 1; row < AdvanceTable::rowCount; ++row) {
        for (int c = 0; c < AdvanceTable::columns; ++c)
            t.columnTotals[size_t(c)] += t.shown(row, c);
        t.columnTotals[AdvanceTable::columns] += t.rowTotals[size_t(row)];
    }
    return t;
}

} // namespace feestats
