/*
 * Finds the payroll sheets waiting for an answer, lays one out as rows of text cells and records
 * the decision on it. The type and pay day of a sheet from pending() select its structures(), its
 * number selects its sheetRecords(), and layoutSheet() joins the two by comparing heading texts,
 * without touching the database. agree() and disagree() each work in one transaction: answer()
 * claims the waiting row first, then finish() closes the sheet or a row for the next route step is
 * inserted. Both pending() and answer() go by the user's current department and post.
 */
#include "approvals/payroll/PayrollService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/core/Money.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

#include <QHash>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace approvals::payroll {

QString PendingSheet::text() const
{
    return typeName + u' ' + number + u" (发放日期："_s + QString::number(payDay) + u"日)"_s;
}

QString PendingSheet::tag() const
{
    return typeCode + u'(' + QString::number(payDay) + u')';
}

// The order is fixed by layoutSheet(), which writes an employee's values to cells 0 to 4 by
// number.
QStringList sheetLeadingCaptions()
{
    return {u"序"_s, u"部门"_s, u"岗位"_s, u"员工编号"_s, u"姓名"_s};
}

// These seven captions fill columns K − 8 to K − 2 in layoutSheet(); adding one means changing the
// 12 in K and the offsets counted back from K.
QStringList sheetTrailingCaptions()
{
    return {u"应发"_s, u"实发"_s, u"入卡金额"_s, u"卡号"_s, u"劳务代理公司"_s, u"银行账号"_s, u"划账金额"_s};
}

namespace {

// A running sum rounded to two decimals after every step, as its "0.00"
// cell shows it; a sum past the range raises the overflow error.
void addTo(platform::Money& sum, platform::Money amount)
{
    // Rounding at each step can differ from rounding once at the end: 0.004 + 0.004 stays 0.00
    // here, while 0.008 rounded once gives 0.01.
    sum = (sum + amount).roundedToCents();
}

} // namespace

// Makes one pass over the records and relies on their order: a change of structure starts a
// heading row, a change of employee starts a line, and the records that follow fill that line.
SheetLayout layoutSheet(const QList<WageStructure>& structures, const QList<SheetRecord>& records)
{
    qsizetype widest = 0;
    for (const WageStructure& s : structures)
        widest = std::max(widest, s.items.size());
    // With a widest structure of 3 items, S = 4 and K = 16: items take columns 5 to 7, 应发 is 8, 实发
    // is 9, the other trailing captions run from 10 to 14, and 15 is the hidden column.
    const int S = int(1 + widest);
    const int K = S + 12;
    const int gross = K - 8, net = K - 7, hidden = K - 1;

    SheetLayout out;
    out.cols = K;
    SheetLayout::Line head{SheetLayout::Kind::Heading, QStringList(K)};
    const QStringList lead = sheetLeadingCaptions();
    const QStringList trail = sheetTrailingCaptions();
    for (int c = 0; c < lead.size(); ++c)
        head.cells[c] = lead[c];
    for (int c = 0; c < trail.size(); ++c)
        head.cells[gross + c] = trail[c];
    out.lines.append(head);

    QString lastStructure, lastEmployee;
    bool first = true;
    int counter = 1;
    int headingRow = 0;
    int current = -1;
    // The running 应发 and 实发 of each employee line, by line.
    QHash<int, platform::Money> grossSums, netSums;
    for (const SheetRecord& r : records) {
        const bool newStructure = first || r.structure != lastStructure;
        if (newStructure) {
            if (out.lines.size() == 1) {
                headingRow = 0;
            } else {
                SheetLayout::Line line{SheetLayout::Kind::Heading, QStringList(K)};
                out.lines.append(line);
                headingRow = int(out.lines.size()) - 1;
            }
            // The reference is taken after the append above, which may move the lines in memory.
            SheetLayout::Line& h = out.lines[headingRow];
            const auto found = std::find_if(structures.begin(), structures.end(),
                                            [&](const WageStructure& s) { return s.title == r.structure; });
            // A structure missing from the list adds no item headings, so its records find no
            // column below and their amounts enter neither sum.
            if (found != structures.end()) {
                if (headingRow > 0) {
                    for (int c = 1; c < lead.size(); ++c)
                        h.cells[c] = lead[c];
                    for (int c = 0; c < trail.size(); ++c)
                        h.cells[gross + c] = trail[c];
                }
                // On a heading row the hidden column holds the structure's title; on an employee
                // line it holds the 对应ID.
                h.cells[hidden] = r.structure;
                for (int i = 0; i < found->items.size() && !found->items[i].isEmpty(); ++i)
                    h.cells[5 + i] = found->items[i];
            }
        }
        // A new structure starts a new line even for the same employee, so someone paid under two
        // structures gets two numbered lines with separate sums.
        if (newStructure || r.employee != lastEmployee) {
            SheetLayout::Line line{SheetLayout::Kind::Employee, QStringList(K)};
            line.cells[0] = QString::number(counter++);
            line.cells[1] = r.deptCode + u' ' + r.deptName;
            line.cells[2] = r.postCode.trimmed() + u' ' + r.postName.trimmed();
            line.cells[3] = r.employee;
            line.cells[4] = r.name;
            line.cells[K - 6] = r.cardAmount;
            line.cells[K - 5] = r.card;
            line.cells[K - 4] = r.agency;
            line.cells[K - 3] = r.account;
            line.cells[K - 2] = r.transfer;
            line.cells[hidden] = r.linkId;
            out.lines.append(line);
            current = int(out.lines.size()) - 1;
            lastStructure = r.structure;
            lastEmployee = r.employee;
            first = false;
        }
        // The item's column in the current structure's heading row.
        const QString heading = r.itemCode + u' ' + r.itemName;
        int column = -1;
        for (int c = 5; c <= K - 6; ++c)
            if (out.lines[headingRow].cells[c] == heading) {
                column = c;
                break;
            }
        // The employee's line exists by now, so a person whose amounts are all null still appears,
        // with those cells empty.
        if (column < 0 || r.amount.isNull())
            continue;
        const platform::Money amount = platform::Money::fromValue(r.amount);
        const platform::Money signedAmount = r.deduction ? -amount : amount;
        QStringList& cells = out.lines[current].cells;
        // The cell shows the amount without the deduction's sign. An 应发 item of 5000.00 and a
        // deduction of 300.00 outside 应发, neither a parameter, show as they are and give 应发
        // 5000.00 and 实发 4700.00.
        cells[column] = amount.toText();
        if (r.gross) {
            addTo(grossSums[current], signedAmount);
            cells[gross] = grossSums[current].toText();
        }
        if (!r.parameter) {
            addTo(netSums[current], signedAmount);
            cells[net] = netSums[current].toText();
        }
    }

    // Without records only the heading line remains, and hasLines() is then false.
    if (out.lines.size() > 1) {
        SheetLayout::Line totals{SheetLayout::Kind::Totals, QStringList(K)};
        platform::Money grossTotal, netTotal;
        for (int i = 0; i < out.lines.size(); ++i) {
            if (out.lines[i].kind != SheetLayout::Kind::Employee)
                continue;
            // Lines are only ever appended, so the index used as key while summing still names the
            // same line; value() gives a default Money for a line that had nothing to add.
            addTo(grossTotal, grossSums.value(i));
            addTo(netTotal, netSums.value(i));
        }
        // The label sits in the last item column, just left of 应发, or in the name column when no
        // structure has items.
        totals.cells[K - 9] = u"合计："_s;
        totals.cells[gross] = grossTotal.toText();
        totals.cells[net] = netTotal.toText();
        out.lines.append(totals);
    }
    return out;
}

// The references are kept, so all three objects must outlive the service; a change of the user's
// department or post takes effect at the next call.
PayrollService::PayrollService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock)
    : db_(db), user_(user), clock_(clock)
{
}

QList<PendingSheet> PayrollService::pending()
{
    QList<PendingSheet> list;
    QStringList seen;
    const platform::Rows rows = db_.query(
        u"SELECT 工资单审批.工资单编号, 工资单类型.类型名称, 工资单类型.类型编号, 工资单.发放日期"
        " FROM 工资单审批 INNER JOIN 工资单 ON 工资单审批.工资单编号 = 工资单.工资单编号"
        " INNER JOIN 工资单类型 ON 工资单.工资单类别编号 = 工资单类型.类型编号"
        " WHERE 工资单审批.部门编号 = ? AND 工资单审批.岗位编号 = ? AND 工资单审批.审批日期 IS NULL"
        " ORDER BY 工资单审批.工资单编号"_s,
        {user_.CurrentDeptCode, user_.CurrentPostCode});
    for (const platform::Row& r : rows) {
        PendingSheet s{r.text(u"工资单编号"_s), r.text(u"类型编号"_s), r.text(u"类型名称"_s),
                       int(r.integer(u"发放日期"_s))};
        // A sheet can have several unanswered rows for the same department and post, and the join
        // returns it once for each.
        if (seen.contains(s.number))   // one entry per sheet
            continue;
        seen << s.number;
        list.append(s);
    }
    return list;
}

// Sorted by step and then ID, so the last entry is the furthest step reached; the window passes
// that entry's id to agree() or disagree(). The left join keeps a step whose post has no matching
// employee.
QList<ApprovalLine> PayrollService::approvalLines(const QString& number)
{
    QList<ApprovalLine> list;
    const platform::Rows rows = db_.query(
        u"SELECT 工资单审批.ID, 工资单审批.工资单编号, 工资单审批.审批环节, 工资单审批.部门编号, 工资单审批.岗位编号,"
        " 工资单审批.审批人, 工资单审批.审批日期, 工资单审批.审批意见, 工资单审批.同意,"
        " 职能部门New.职能部门名称, 岗位信息New.岗位名称, 员工档案.姓名"
        " FROM 工资单审批 INNER JOIN 职能部门New ON 工资单审批.部门编号 = 职能部门New.职能部门编号"
        " INNER JOIN 岗位信息New ON 工资单审批.岗位编号 = 岗位信息New.岗位代号"
        " LEFT JOIN 员工档案 ON 岗位信息New.工号 = 员工档案.工号"
        " WHERE 工资单审批.工资单编号 = ? ORDER BY 工资单审批.审批环节, 工资单审批.ID"_s,
        {number});
    for (const platform::Row& r : rows) {
        ApprovalLine l;
        l.id = r.integer(u"ID"_s);
        l.step = int(r.integer(u"审批环节"_s));
        const QString who = !r.text(u"审批人"_s).isEmpty() ? r.text(u"审批人"_s) : r.text(u"姓名"_s);
        l.approver = r.text(u"职能部门名称"_s) + u' ' + r.text(u"岗位名称"_s) + u' ' + who;
        l.answered = !r.isNull(u"审批日期"_s);
        l.answeredAt = r.dateTime(u"审批日期"_s);
        l.opinion = r.text(u"审批意见"_s);
        l.agreed = r.flag(u"同意"_s);
        list.append(l);
    }
    return list;
}

QList<WageStructure> PayrollService::structures(const QString& typeCode, int payDay)
{
    QList<WageStructure> list;
    QString last;
    const platform::Rows rows = db_.query(
        u"SELECT 工资结构.结构编号, 工资结构.结构名称, 工资结构.工资类别编号, 工资结构明细.项目编号,"
        " 工资结构明细.项目名称, 工资结构明细.终止日期, 工资结构明细.设置日期, 工资结构明细.发放日期, 工资结构明细.顺序"
        " FROM 工资结构 INNER JOIN 工资结构明细 ON 工资结构.ID = 工资结构明细.结构ID"
        " WHERE 工资结构.工资类别编号 = ? AND 工资结构明细.发放日期 = ?"
        " ORDER BY 工资结构.结构编号, 工资结构明细.顺序"_s,
        {typeCode, payDay});
    for (const platform::Row& r : rows) {
        const QString code = r.text(u"结构编号"_s);
        if (list.isEmpty() || code != last) {   // structures are told apart by code alone
            // The title must read exactly like 工资单明细.工资结构, and each item like the code and name in
            // a SheetRecord, because layoutSheet() pairs them by text.
            list.append({code + u' ' + r.text(u"结构名称"_s), {}});
            last = code;
        }
        list.last().items << r.text(u"项目编号"_s) + u' ' + r.text(u"项目名称"_s);
    }
    return list;
}

QString PayrollService::note(const QString& number)
{
    return db_.scalar(u"SELECT 说明 FROM 工资单 WHERE 工资单编号 = ?"_s, {number}).toString();
}

// Returns one record per item amount, with the line's own fields repeated in each. Sorting by the
// code's length first puts department 9 before 10, which plain text order would reverse.
QList<SheetRecord> PayrollService::sheetRecords(const QString& number)
{
    QList<SheetRecord> list;
    const platform::Rows rows = db_.query(
        u"SELECT 工资单明细.明细ID, 工资单明细.工资单编号, 工资单明细.工资结构, 工资单明细.对应ID, 工资单明细.部门编号,"
        " 工资单明细.岗位编号, 工资单明细.员工编号, 工资单明细.应发金额, 工资单明细.实发金额, 工资单明细.入卡金额,"
        " 工资单明细.卡号, 工资单项目明细.工资项目编号, 工资单项目明细.金额, 工资单项目明细.计税项,"
        " 工资单项目明细.显示项, 工资单项目明细.扣项, 工资单项目明细.应发项, 工资单项目明细.参数项,"
        " 工资单明细.单位名称, 工资单明细.对方账号, 工资单明细.划账金额,"
        " 职能部门new.职能部门名称, 岗位信息new.岗位名称, 员工档案.姓名, 工资项目.项目名称"
        " FROM 工资单明细 INNER JOIN 工资单项目明细 ON 工资单明细.明细ID = 工资单项目明细.明细ID"
        " INNER JOIN 岗位信息new ON 工资单明细.岗位编号 = 岗位信息new.岗位代号"
        " INNER JOIN 员工档案 ON 工资单明细.员工编号 = 员工档案.工号"
        " INNER JOIN 职能部门new ON 工资单明细.部门编号 = 职能部门new.职能部门编号"
        " INNER JOIN 工资项目 ON 工资项目.项目编号 = 工资单项目明细.工资项目编号"
        " WHERE 工资单明细.工资单编号 = ?"
        " ORDER BY 工资单明细.工资结构, LEN(工资单明细.部门编号), 工资单明细.部门编号, 工资单明细.员工编号,"
        " 工资单项目明细.工资项目编号"_s,
        {number});
    for (const platform::Row& r : rows) {
        SheetRecord s;
        s.structure = r.text(u"工资结构"_s);
        s.linkId = r.text(u"对应ID"_s);
        s.deptCode = r.text(u"部门编号"_s);
        s.deptName = r.text(u"职能部门名称"_s);
        s.postCode = r.text(u"岗位编号"_s);
        s.postName = r.text(u"岗位名称"_s);
        s.employee = r.text(u"员工编号"_s);
        s.name = r.text(u"姓名"_s);
        s.itemCode = r.text(u"工资项目编号"_s);
        s.itemName = r.text(u"项目名称"_s);
        s.amount = r.value(u"金额"_s);
        s.deduction = r.flag(u"扣项"_s);
        s.gross = r.flag(u"应发项"_s);
        // Null counts as a parameter, so such an amount shows in its column but stays out of 实发.
        s.parameter = r.isNull(u"参数项"_s) || r.flag(u"参数项"_s);
        s.cardAmount = r.text(u"入卡金额"_s);
        s.card = r.text(u"卡号"_s);
        s.agency = r.text(u"单位名称"_s);
        s.account = r.text(u"对方账号"_s);
        s.transfer = r.text(u"划账金额"_s);
        list.append(s);
    }
    return list;
}

// Must run inside the caller's transaction, so that the lock taken by the select holds until the
// sheet itself has been updated. Returns the step number of the answered row.
int PayrollService::answer(const PendingSheet& sheet, qint64 rowId, const QString& opinion, bool agreed)
{
    const auto row = db_.first(u"SELECT 审批环节 FROM 工资单审批"_s + db_.dialect().lockForUpdate()
                                   + u" WHERE ID = ? AND 工资单编号 = ? AND 审批日期 IS NULL AND 部门编号 = ? AND 岗位编号 = ?"_s,
                               {rowId, sheet.number, user_.CurrentDeptCode, user_.CurrentPostCode});
    if (!row)
        throw platform::RuleError(texts::stepGone);
    // The date is tested again and exactly one row must change, so a step is answered once; an
    // empty opinion is stored as null.
    if (db_.exec(u"UPDATE 工资单审批 SET 审批日期 = ?, 审批人 = ?, 审批意见 = ?, 同意 = ?"
                 " WHERE ID = ? AND 审批日期 IS NULL"_s,
                 {clock_.now(), user_.CurrentUserName, opinion.isEmpty() ? QVariant() : QVariant(opinion),
                  agreed ? 1 : 0, rowId})
        != 1)
        throw platform::RuleError(texts::stepGone);
    return int(row->integer(u"审批环节"_s));
}

void PayrollService::finish(const QString& number, bool passed)
{
    db_.exec(u"UPDATE 工资单 SET 审批日期 = ?, 审批通过 = ? WHERE 工资单编号 = ?"_s,
             {clock_.now(), passed ? 1 : 0, number});
}

Outcome PayrollService::agree(const PendingSheet& sheet, qint64 rowId, const QString& opinion)
{
    platform::Transaction tx(db_);
    // The route's next step after the one answered; the steps reached so far
    // count too, so a first row written without a step number (the column's
    // default 0) stands for step 1, not before it.
    const qint64 answered = answer(sheet, rowId, opinion, true);
    const qint64 reached = db_.scalar(u"SELECT COUNT(*) FROM 工资单审批 WHERE 工资单编号 = ?"_s, {sheet.number})
                               .toLongLong();
    // On a route numbered 10, 20 the first answer gives max(10, 1) = 10 and finds 20; a first row
    // with step 0 gives max(0, 1) = 1 and goes on to step 2.
    const qint64 step = std::max(answered, reached);
    // Steps with a 终止日期 are passed over. The row limit is asked of the dialect at both ends of the
    // statement, since databases differ in where they put it.
    const auto next = db_.first(u"SELECT "_s + db_.dialect().top(1)
                                    + u"审批环节序号, 部门代号, 岗位代号 FROM 工资审批路径"
                                      " WHERE 工资单类别编号 = ? AND 终止日期 IS NULL AND 审批环节序号 > ?"
                                      " ORDER BY 审批环节序号"_s
                                    + db_.dialect().limit(1),
                                {sheet.typeCode, step});
    Outcome outcome = Outcome::Approved;
    // No live step beyond this one means the route is complete, and the sheet is approved.
    if (!next) {
        finish(sheet.number, true);
    } else {
        // The insert sets no 审批日期; a null there is what makes pending() list the sheet for the
        // next post.
        db_.exec(u"INSERT INTO 工资单审批 (工资单编号, 审批环节, 部门编号, 岗位编号) VALUES (?, ?, ?, ?)"_s,
                 {sheet.number, next->integer(u"审批环节序号"_s), next->text(u"部门代号"_s), next->text(u"岗位代号"_s)});
        outcome = Outcome::NextStep;
    }
    tx.commit();
    return outcome;
}

Outcome PayrollService::disagree(const PendingSheet& sheet, qint64 rowId, const QString& opinion)
{
    // Checked before the transaction opens, so a blank opinion changes nothing; the text is stored
    // untrimmed.
    if (opinion.trimmed().isEmpty())
        throw platform::RuleError(texts::opinionRequired);
    platform::Transaction tx(db_);
    answer(sheet, rowId, opinion, false);
    // A single refusal closes the sheet: no row for a further step is added.
    finish(sheet.number, false);
    tx.commit();
    return Outcome::Rejected;
}

} // namespace approvals::payroll
