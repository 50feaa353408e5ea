/*
 * Reads budget plans, their lines, approval rows and posts, and stores opinions and step results.
 * The free functions at the top are shared with BudgetPlanService, so both build the month
 * columns, the plan lines and the test for a post's holder in the same way. Table and column names
 * that callers pass in go through requireColumn before they reach a statement. UpdateYSSP leaves
 * the transaction to its caller, while SetUnChecked and SetChecked open their own. Where a row is
 * missing, some methods return an empty result and others throw, so check this for each method
 * before relying on it.
 */
#include "approvals/budget/cmdlYSSP.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Transaction.h"

using namespace Qt::StringLiterals;

namespace approvals::budget {

namespace {

// The tables and columns the windows may name in a look-up.
struct NamedColumn {
    const char16_t* table;
    const char16_t* column;
};
// Names of tables and columns cannot be bound as values and are written into the SQL text, so only
// the pairs listed here are let through. A window that needs another look-up needs its pair added.
constexpr NamedColumn lookUpColumns[] = {
    {u"职能部门new", u"职能部门编号"},
    {u"职能部门new", u"职能部门名称"},
    {u"职能部门new", u"职能部门ID"},
};

void requireColumn(const QString& table, const QString& column)
{
    // Table and column must match as a pair and in exact case; a listed column under another table
    // is refused.
    for (const NamedColumn& c : lookUpColumns)
        if (table == QStringView(c.table) && column == QStringView(c.column))
            return;
    throw platform::RuleError(u"不能读取的表或列：%1.%2"_s.arg(table, column), platform::errnum::generic);
}

// The runtime's error for an empty value read as text.
constexpr int invalidUseOfNull = 94;

// Blanks around the number are ignored, so " 2 " gives 2. An empty text or one like "2a" throws
// and quotes the text, unlike stepOf in BudgetPlanService.cpp, which reports the step as already
// answered.
QVariant stepNumberOf(const QString& stepNum)
{
    bool ok = false;
    const int step = stepNum.trimmed().toInt(&ok);
    if (!ok)
        throw platform::RuleError(u"环节序号无效：“%1”"_s.arg(stepNum), platform::errnum::generic);
    return step;
}

const QStringList& planMonthNames()
{
    // The order is part of the meaning: planLineOf stores the column at index 0 as the first month
    // and the one at index 11 as the twelfth.
    static const QStringList months{u"一月"_s, u"二月"_s, u"三月"_s, u"四月"_s, u"五月"_s, u"六月"_s,
                                    u"七月"_s, u"八月"_s, u"九月"_s, u"十月"_s, u"十一月"_s, u"十二月"_s};
    return months;
}

} // namespace

QString opinionRowMissingText()
{
    return u"数据保存失败，未找到对应数据！"_s;
}

QString stepAnsweredText()
{
    return u"该审批环节已经答复过了，请刷新后再处理！"_s;
}

QString heldAtCondition(const QString& a)
{
    // Leaves two placeholders that the caller must fill in this order: the moment, then its date.
    // An empty 离岗日期 means the person still holds the post. With only the date in the second place,
    // the leaving day itself still counts.
    return a + u".入岗日期 <= ? AND ("_s + a + u".离岗日期 IS NULL OR "_s + a + u".离岗日期 >= ?)"_s;
}

cmdlYSSP::cmdlYSSP(platform::Db& db, platform::Clock& clock) : db_(db), clock_(clock) {}

QString planMonthColumns(const QString& alias)
{
    // For the alias A this gives "A.一月, A.二月" and so on up to "A.十二月", with no comma at either
    // end; the calling statement adds its own.
    const QStringList& months = planMonthNames();
    QStringList columns;
    for (const QString& m : months)
        columns << alias + u'.' + m;
    return columns.join(u", "_s);
}

BudgetPlanLine planLineOf(const platform::Row& row)
{
    const QStringList& months = planMonthNames();
    // The queries that feed this function select different columns. The four read through textOf
    // may be absent and then stay empty; the others have to be in each query that uses planLineOf.
    const auto textOf = [&row](const QString& column) { return row.has(column) ? row.text(column) : QString(); };
    BudgetPlanLine l;
    l.计划编号 = row.text(u"计划编号"_s);
    l.科目代码 = row.text(u"科目代码"_s);
    l.科目名称 = row.text(u"科目名称"_s);
    // Amounts are taken as raw values and not as text or numbers, so an empty amount can still be
    // told from zero.
    l.年度预算总额 = row.value(u"年度预算总额"_s);
    for (int m = 0; m < 12; ++m)
        l.months[size_t(m)] = row.value(months[m]);
    l.备注 = row.text(u"备注"_s);
    l.公式 = textOf(u"公式"_s);
    l.预算控制 = textOf(u"预算控制"_s);
    l.部门代号 = textOf(u"部门代号"_s);
    l.年度 = textOf(u"年度"_s);
    return l;
}

QList<BudgetPlan> cmdlYSSP::plans(const QString& sql, const QVariantList& values)
{
    QList<BudgetPlan> list;
    // The condition is appended directly behind the table name, so it must begin with a blank, and
    // `values` must follow the order of its placeholders.
    for (const platform::Row& r : db_.query(u"SELECT 计划编号, 部门代号, 审核状态 FROM 预算计划"_s + sql, values))
        list << BudgetPlan{r.text(u"计划编号"_s), r.text(u"部门代号"_s), r.text(u"审核状态"_s)};
    return list;
}

QList<BudgetPlan> cmdlYSSP::GetYSJH()
{
    return plans({}, {});
}

QList<BudgetPlan> cmdlYSSP::GetYSJHInfo(const QString& depNum, const QString& checkState)
{
    // An empty state means "any state" and does not search for plans whose state is empty.
    if (checkState.isEmpty())
        return plans(u" WHERE 部门代号 = ?"_s, {depNum});
    return plans(u" WHERE 部门代号 = ? AND 审核状态 = ?"_s, {depNum, checkState});
}

QList<BudgetPlan> cmdlYSSP::GetYSJHInfoByDepNumAndYear(int startYear, int endYear, const QString& depNum)
{
    // BETWEEN includes both ends, so equal years select that one year, while a start after the end
    // finds nothing.
    return plans(u" WHERE 年度 BETWEEN ? AND ? AND 部门代号 = ?"_s, {startYear, endYear, depNum});
}

QList<BudgetPlanLine> cmdlYSSP::GetYSXX(const QString& planNum)
{
    QList<BudgetPlanLine> lines;
    // A line is lost when its account is not in 预算体系明细表. That join uses the account code alone, so
    // a code listed several times under one name would repeat the line; DISTINCT folds the copies,
    // but different names would remain as separate lines. A.ID is selected because a DISTINCT
    // query can only be sorted by a column it returns.
    for (const platform::Row& r :
         db_.query(u"SELECT DISTINCT A.ID, A.计划编号, A.科目代码, A.公式, A.年度预算总额, "_s + planMonthColumns(u"A"_s)
                       + u", A.备注, B.科目名称, C.部门代号, C.年度, D.预算控制 FROM 预算详细 A"
                         " INNER JOIN 预算体系明细表 B ON A.科目代码 = B.明细科目代号"
                         " INNER JOIN 预算计划 C ON A.计划编号 = C.计划编号"
                         " INNER JOIN 预算体系索引 D ON C.预算体系编号 = D.体系编号"
                         " WHERE A.计划编号 = ? ORDER BY A.ID"_s,
                   {planNum}))
        lines << planLineOf(r);
    return lines;
}

QList<PlanApprovalHolder> cmdlYSSP::GetYSJHSPInfo(const QString& planNum)
{
    const QString select = u"SELECT A.计划编码, A.环节序号, C.姓名"
                           " FROM 预算计划审批 A"
                           " INNER JOIN 岗位员工new B ON A.岗位代号 = B.岗位代号"
                           " INNER JOIN 员工档案 C ON B.员工代号 = C.工号"_s;
    platform::Rows rows;
    // Without a plan number the rows of all plans are returned, each with everybody ever assigned
    // to the post, as no date condition applies.
    if (planNum.isEmpty()) {
        rows = db_.query(select + u" ORDER BY A.环节序号"_s);
    } else {
        const QDateTime now = clock_.now();
        // Only those holding the post now are named, also for steps answered long ago;
        // PlanApprovals shows the holder at the answer instead. A post with two present holders
        // gives two elements, a post with none gives no element.
        rows = db_.query(select + u" WHERE A.计划编码 = ? AND "_s + heldAtCondition(u"B"_s) + u" ORDER BY A.环节序号"_s,
                         {planNum, now, now.date()});
    }
    QList<PlanApprovalHolder> list;
    for (const platform::Row& r : rows)
        list << PlanApprovalHolder{r.text(u"计划编码"_s), int(r.integer(u"环节序号"_s)), r.text(u"姓名"_s)};
    return list;
}

QString cmdlYSSP::GetYSJHSPByDepNumAndWorkNum(const QString& planNum, const QString& depNum,
                                               const QString& workNum)
{
    // If the post has several rows in the plan, the one with the lowest ID is used.
    const auto row = db_.first(u"SELECT 审批记录 FROM 预算计划审批 WHERE 计划编码 = ? AND 部门代号 = ? AND 岗位代号 = ?"
                               " ORDER BY ID"_s,
                               {planNum, depNum, workNum});
    return row ? row->text(u"审批记录"_s) : QString();
}

QString cmdlYSSP::lookUp(const QString& tableName, const QString& keyField, const QString& keyValue,
                         const QString& resultField)
{
    // Both names are checked before the statement is put together; the key's value is bound as a
    // parameter and needs no check.
    requireColumn(tableName, keyField);
    requireColumn(tableName, resultField);
    const auto row = db_.first(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(resultField, tableName, keyField), {keyValue});
    if (!row)
        return {};
    // No matching row gives an empty text, but a row whose result column is empty is an error, so
    // callers can tell the two apart.
    if (row->isNull(resultField))
        throw platform::AppError(invalidUseOfNull, u"无效使用 Null"_s);
    return row->text(resultField);
}

QString cmdlYSSP::GetNumByName(const QString& tableName, const QString& keyField, const QString& keyValue,
                               const QString& resultField)
{
    // Runs the same look-up as GetNameByNum; the direction depends only on which column is passed
    // as key and which as result.
    return lookUp(tableName, keyField, keyValue, resultField);
}

QString cmdlYSSP::GetNameByNum(const QString& tableName, const QString& keyField, const QString& keyValue,
                               const QString& resultField)
{
    return lookUp(tableName, keyField, keyValue, resultField);
}

QList<AssignedPost> cmdlYSSP::GetDNumAndWNumByENum()
{
    QList<AssignedPost> list;
    for (const platform::Row& r : db_.query(u"SELECT B.职能部门代号, B.岗位代号 FROM 岗位员工new A"
                                            " INNER JOIN 岗位信息new B ON A.岗位代号 = B.岗位代号 WHERE A.员工代号 = ?"_s,
                                            {u"GM-001"_s}))
        list << AssignedPost{r.text(u"职能部门代号"_s), r.text(u"岗位代号"_s)};
    return list;
}

QString cmdlYSSP::GetENumByDNumAndWNum(const QString& depNum, const QString& workNum)
{
    const auto row = db_.first(u"SELECT B.员工代号 FROM 岗位信息new A"
                               " INNER JOIN 岗位员工new B ON A.岗位代号 = B.岗位代号"
                               " WHERE A.职能部门代号 = ? AND A.岗位代号 = ?"_s,
                               {depNum, workNum});
    return row ? row->text(u"员工代号"_s) : QString();
}

QString cmdlYSSP::UpdateYSSP(const QString& planNum, const QString& depNum, const QString& workNum,
                             const QString& opinion, const QString& stepNum)
{
    // Converted before the first query, so an invalid step text throws without touching the
    // database.
    const QVariant step = stepNumberOf(stepNum);
    // Reading the row first separates two outcomes that the update alone would merge: no such row
    // returns a message, while a row that is already answered makes the update below match nothing
    // and throws.
    const auto row = db_.first(u"SELECT ID FROM 预算计划审批 WHERE 计划编码 = ? AND 部门代号 = ? AND 岗位代号 = ?"
                               " AND 环节序号 = ? ORDER BY ID"_s,
                               {planNum, depNum, workNum, step});
    if (!row)
        return opinionRowMissingText();
    // The step keeps the opinion it was answered with: the guard is in the
    // statement, so an answer given meanwhile at another station holds.
    if (db_.exec(u"UPDATE 预算计划审批 SET 审批记录 = ?, updatedate = ? WHERE ID = ? AND 审核日期 IS NULL"_s,
                 {opinion, clock_.now(), row->value(u"ID"_s)})
        != 1)
        throw platform::RuleError(stepAnsweredText());
    return {};
}

bool cmdlYSSP::CheckPassed(const QString& planNum, const QString& depNum, const QString& workNum)
{
    const auto plan = db_.first(u"SELECT 审核通过, 审批环节序号 FROM 预算计划 WHERE 计划编号 = ?"_s, {planNum});
    if (!plan)
        throw platform::AppError(platform::errnum::generic, u"未找到预算计划：%1"_s.arg(planNum));
    // An approved plan counts as passed for any post, even one that is not on its route.
    if (plan->flag(u"审核通过"_s))
        return true;
    if (plan->isNull(u"审批环节序号"_s))
        throw platform::AppError(invalidUseOfNull, u"无效使用 Null"_s);
    const qint64 reached = plan->integer(u"审批环节序号"_s);
    // A post that occurs at several steps is judged by its lowest one, because of the sort order.
    const auto step = db_.first(u"SELECT C.环节序号 FROM 预算计划 A"
                                " INNER JOIN 预算体系索引 B ON A.预算体系编号 = B.体系编号"
                                " INNER JOIN 预算审核路径设置 C ON B.ID = C.体系ID"
                                " WHERE A.计划编号 = ? AND C.部门编号 = ? AND C.岗位编号 = ?"
                                " ORDER BY C.环节序号"_s,
                                {planNum, depNum, workNum});
    if (!step)
        throw platform::AppError(platform::errnum::generic, u"该岗位不在预算计划的审批路径上"_s);
    // `reached` is the step the plan stands at, so the comparison is strict. For a post at step 2,
    // a plan at step 3 has passed it and a plan at step 2 has not.
    return reached > step->integer(u"环节序号"_s);
}

void cmdlYSSP::SetUnChecked(const QString& planNum, const QString& depNum, const QString& workNum)
{
    platform::Transaction tx(db_);
    // One time for both statements, so the approval row and the plan show the same moment.
    const QDateTime now = clock_.now();
    db_.exec(u"UPDATE 预算计划审批 SET 是否通过 = 0, 审核日期 = ?, updatedate = ?"
             " WHERE 计划编码 = ? AND 部门代号 = ? AND 岗位代号 = ?"_s,
             {now, now, planNum, depNum, workNum});
    // A refusal finishes the plan at once; 审批环节序号 keeps the step where it stopped.
    db_.exec(u"UPDATE 预算计划 SET 审核状态 = ?, 审核通过 = 0, 审核完成日期 = ?, updatedate = ? WHERE 计划编号 = ?"_s,
             {u"审核未通过"_s, now, now, planNum});
    tx.commit();
}

void cmdlYSSP::SetChecked(const QString& planNum, const QString& depNum, const QString& workNum)
{
    platform::Transaction tx(db_);
    const QDateTime now = clock_.now();
    db_.exec(u"UPDATE 预算计划审批 SET 是否通过 = 1, 审核日期 = ?, updatedate = ?"
             " WHERE 计划编码 = ? AND 部门代号 = ? AND 岗位代号 = ?"_s,
             {now, now, planNum, depNum, workNum});
    // The scheme's ID and the current step come from the plan, so the next step is counted from
    // the plan's own progress. The checks below throw before the commit, which also drops the
    // update above.
    const auto plan = db_.first(u"SELECT B.ID, A.审批环节序号 FROM 预算计划 A"
                                " INNER JOIN 预算体系索引 B ON A.预算体系编号 = B.体系编号 WHERE A.计划编号 = ?"_s,
                                {planNum});
    if (!plan)
        throw platform::AppError(platform::errnum::generic, u"未找到预算计划：%1"_s.arg(planNum));
    if (plan->isNull(u"审批环节序号"_s))
        throw platform::AppError(invalidUseOfNull, u"无效使用 Null"_s);
    const platform::Dialect& d = db_.dialect();
    // Takes the lowest number above the current step: from step 2 on a route 1, 2, 5 the next is
    // 5.
    const auto next = db_.first(u"SELECT "_s + d.top(1)
                                    + u"环节序号, 部门编号, 岗位编号 FROM 预算审核路径设置"
                                      " WHERE 体系ID = ? AND 环节序号 > ? ORDER BY 环节序号"_s
                                    + d.limit(1),
                                {plan->value(u"ID"_s), plan->value(u"审批环节序号"_s)});
    // No higher step means the route is complete, and the plan becomes approved.
    if (!next) {
        db_.exec(u"UPDATE 预算计划 SET 审核状态 = ?, 审核通过 = 1, 审核完成日期 = ?, updatedate = ? WHERE 计划编号 = ?"_s,
                 {u"审核通过"_s, now, now, planNum});
    } else {
        // Progress and the new pending row belong together. With only one of them written, the
        // plan would stand at a step nobody is asked to answer, or the reverse.
        db_.exec(u"UPDATE 预算计划 SET 审批环节序号 = ? WHERE 计划编号 = ?"_s,
                 {next->value(u"环节序号"_s), planNum});
        db_.exec(u"INSERT INTO 预算计划审批 (计划编码, 环节序号, 部门代号, 岗位代号, 是否通过, updatedate)"
                 " VALUES (?, ?, ?, ?, 0, ?)"_s,
                 {planNum, next->value(u"环节序号"_s), next->value(u"部门编号"_s), next->value(u"岗位编号"_s), now});
    }
    tx.commit();
}

QStringList cmdlYSSP::FillComboBoxFromSQL(const QString& tableName, const QString& fieldName,
                                          const QString& orderField, const QString& indexText)
{
    requireColumn(tableName, fieldName);
    requireColumn(tableName, orderField);
    // The three names come from the checked list, while indexText is bound as a value. An empty
    // indexText leaves out the filter and returns the whole column.
    const platform::Rows rows =
        indexText.isEmpty()
            ? db_.query(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(fieldName, tableName, orderField))
            : db_.query(u"SELECT %1 FROM %2 WHERE index_text = ? ORDER BY %3"_s.arg(fieldName, tableName, orderField),
                        {indexText});
    QStringList items;
    for (const platform::Row& r : rows)
        items << r.text(fieldName);
    return items;
}

QList<BudgetPlanLine> cmdlYSSP::GetJHBJJGInfo()
{
    QList<BudgetPlanLine> lines;
    // Reads whatever the last ComparePlans run left in the shared table. No order is requested, so
    // callers must not count on one. 预算控制 is not selected and stays empty in the lines.
    for (const platform::Row& r :
         db_.query(u"SELECT A.计划编号, A.科目代码, A.年度预算总额, "_s + planMonthColumns(u"A"_s)
                   + u", A.备注, B.科目名称 FROM 预算比较结果表 A INNER JOIN 财务科目 B ON A.科目代码 = B.科目代号"_s))
        lines << planLineOf(r);
    return lines;
}

} // namespace approvals::budget
