/*
 * Reads and changes the sheets of the systems that the current department and post organise. The
 * reading methods lead from system to run to sheet to item, each taking a key an earlier one
 * returned, with system and sheet lists coming from RunService. Fetching objective data again,
 * correcting a score and publishing are the writing paths; each checks the organiser in SQL and
 * keeps its changes only if its Transaction reaches commit(). 考评结束 divides a sheet's life: while
 * it is Null or 0 the scores can change, and publishing sets it to 1 together with the total and
 * grade.
 */
#include "evaluation/run/ControlService.h"

#include "evaluation/run/RunService.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation::run {

namespace {

// The space stays even when one part is empty, so a missing name still leaves the code followed by
// a blank.
QString joined(const QString& a, const QString& b)
{
    return a + u' ' + b;
}

// Removes CR LF pairs, so that a department name stored over two lines fits one list entry; a lone
// CR or LF stays.
QString withoutLineBreaks(QString text)
{
    return text.remove(u"\r\n"_s);
}

// The organiser's systems, as a condition on a 标识ID column.
QString organisersSystems(const QString& column)
{
    // Adds two placeholders, so callers must bind the department code and then the post code at
    // this position of their value list.
    return column + u" IN (SELECT 标识ID FROM 考评体系标识 WHERE 考评负责部门代号 = ? AND 考评岗位代号 = ?)"_s;
}

} // namespace

ControlService::ControlService(shell::Session& session) : s_(session), db_(session.db()) {}

// Systems that have a 终止日期 are not listed, because responsibleSystems() filters them out.
QList<SystemEntry> ControlService::systems()
{
    return RunService(s_).responsibleSystems();
}

// DISTINCT still returns a Null name and an empty one as two rows. RunService::runFilter() matches
// both with one condition, so listing both would show the same sheets twice.
QList<RunKey> ControlService::runs(qint64 标识ID)
{
    QList<RunKey> out;
    for (const platform::Row& r :
         db_.query(u"SELECT DISTINCT 考评起始日期, 考评终止日期, 考评表名称 FROM 考评表索引 WHERE 标识ID = ?"
                   " ORDER BY 考评起始日期, 考评终止日期, 考评表名称"_s,
                   {标识ID})) {
        const RunKey key{标识ID, r.date(u"考评起始日期"_s), r.date(u"考评终止日期"_s), r.text(u"考评表名称"_s)};
        if (!out.contains(key))   // a Null name and an empty one are the same run
            out.append(key);
    }
    return out;
}

// A run without a name ends in an empty pair of brackets.
QString ControlService::runText(const RunKey& run)
{
    return platform::rt::format(run.起始, platform::rt::forms::shortDate) + u'~'
        + platform::rt::format(run.终止, platform::rt::forms::shortDate) + u" ["_s + run.名称 + u']';
}

// The order matters where bands overlap or are searched in turn, so 排序 decides first and ID
// settles equal values.
QList<GradeBand> ControlService::gradeBands(qint64 标识ID)
{
    QList<GradeBand> out;
    for (const platform::Row& r : db_.query(u"SELECT 等级, 大于等于, 小于 FROM 考评结果评判标准 WHERE 体系标识ID = ?"
                                            " ORDER BY 排序, ID"_s,
                                            {标识ID})) {
        if (r.isNull(u"大于等于"_s) || r.isNull(u"小于"_s))
            continue;   // a band without bounds holds no total
        out.append({r.number(u"大于等于"_s), r.number(u"小于"_s), r.text(u"等级"_s)});
    }
    return out;
}

QList<SheetEntry> ControlService::sheets(const RunKey& run)
{
    QList<SheetEntry> out;
    for (const RunSheet& sheet : RunService(s_).sheetsOf(run))
        out.append({sheet.考评表ID, sheet.考评对象, sheet.finished});
    return out;
}

// Lists the items in ID order and works out a state for each: subjective items by their score
// rows, others by their collected value.
QList<SheetItemRow> ControlService::items(qint64 考评表ID)
{
    QList<SheetItemRow> out;
    for (const platform::Row& r :
         db_.query(u"SELECT ID, 项目编号, 项目名称, 数据类型, 标准描述, 考评数据, 直接打分, 等级分值, 分值, 权重"
                   " FROM 考评表 WHERE 考评表索引ID = ? ORDER BY ID"_s,
                   {考评表ID})) {
        SheetItemRow row;
        row.ID = r.integer(u"ID"_s);
        row.项目编号 = r.text(u"项目编号"_s);
        row.项目名称 = r.text(u"项目名称"_s);
        row.数据类型 = r.text(u"数据类型"_s);
        row.标准描述 = r.text(u"标准描述"_s);
        // Data, score and weight stay variants so that Null remains distinct from 0; correct()
        // later needs the score exactly as it was read here.
        row.考评数据 = r.value(u"考评数据"_s);
        row.分值 = r.value(u"分值"_s);
        row.权重 = r.value(u"权重"_s);
        row.直接打分 = r.flag(u"直接打分"_s);
        row.等级分值 = r.flag(u"等级分值"_s);
        if (row.数据类型 == u"主观数据"_s) {
            // 考评打分表.考评表ID holds the item's ID, not the sheet's, hence row.ID. One open row is
            // enough to mark the item incomplete; an item with no score rows counts 0 and reads as
            // complete.
            const qint64 open = db_.scalar(u"SELECT COUNT(打分表ID) AS W FROM 考评打分表"
                                           " WHERE 已打分 = 0 AND 考评表ID = ? AND 项目编号 = ?"_s,
                                           {row.ID, row.项目编号})
                                    .toLongLong();
            row.attention = open > 0;
            row.状态 = row.attention ? u"打分未完成"_s : u"打分完成"_s;
        } else {
            // Looks at the collected value, not the score: correct() changes 分值 alone, so an item
            // corrected by hand without collected data still shows as missing.
            row.attention = row.考评数据.isNull();
            row.状态 = row.attention ? u"未获取到数据"_s : u"获取到数据"_s;
        }
        out.append(row);
    }
    return out;
}

// Weights are percentages. Scores 90 and 80 with weights 30 and 70 give 27 + 56 = 83.
double ControlService::currentTotal(const QList<SheetItemRow>& items)
{
    double total = 0;
    for (const SheetItemRow& row : items)
        total += platform::rt::val(platform::rt::format(row.权重)) * platform::rt::val(platform::rt::format(row.分值)) /
                 100;
    return total;
}

std::optional<double> ControlService::storedTotal(qint64 考评表ID)
{
    const QVariant total =
        db_.scalar(u"SELECT 考评分值 FROM 考评表索引 WHERE 考评表ID = ? AND 考评结束 = 1"_s, {考评表ID});
    // Covers both a sheet that is not finished, for which the query finds no row, and a finished
    // one whose stored total is Null.
    if (total.isNull())
        return std::nullopt;
    return total.toDouble();
}

// A scorer usually has many open rows across sheets and items, so DISTINCT folds them into one
// entry. The LEFT JOINs keep a scorer whose post, department or staff record is not found.
QList<UnscoredScorer> ControlService::unscoredScorers(const RunKey& run)
{
    QVariantList values;
    // runFilter() appends its values in the order of its placeholders. They are the only ones in
    // the query below, so the list can be bound as it is.
    const QString filter = RunService::runFilter(run, values);
    QList<UnscoredScorer> out;
    for (const platform::Row& r : db_.query(
             u"SELECT DISTINCT 岗位信息new.岗位名称, 职能部门new.职能部门名称, 岗位信息new.岗位代号,"
             " 职能部门new.职能部门编号, 员工档案.姓名, 员工档案.工号, 员工档案.临时工号, 员工档案.正式工号"
             " FROM 考评打分表 LEFT JOIN 岗位信息new ON 考评打分表.岗位编号 = 岗位信息new.岗位代号"
             " LEFT JOIN 职能部门new ON 考评打分表.部门编号 = 职能部门new.职能部门编号"
             " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
             " WHERE 考评打分表.考评索引ID IN (SELECT 考评表ID FROM 考评表索引 WHERE "_s +
                 filter +
                 u") AND 考评打分表.已打分 = 0"
                 " ORDER BY 职能部门new.职能部门编号, 岗位信息new.岗位代号, 员工档案.工号"_s,
             values))
        out.append({joined(r.text(u"职能部门编号"_s), r.text(u"职能部门名称"_s)),
                    joined(r.text(u"岗位代号"_s), r.text(u"岗位名称"_s)),
                    joined(r.text(u"工号"_s), r.text(u"姓名"_s))});
    return out;
}

// The INNER JOIN leaves out opinions whose department code is not in 职能部门new. Within a department
// they follow the post code, which is not itself returned.
QList<Opinion> ControlService::opinions(qint64 考评表ID)
{
    QList<Opinion> out;
    for (const platform::Row& r : db_.query(
             u"SELECT 考评意见.部门编号, 考评意见.考评意见, 职能部门new.职能部门名称, 考评意见.评分人"
             " FROM 考评意见 INNER JOIN 职能部门new ON 考评意见.部门编号 = 职能部门new.职能部门编号"
             " WHERE 考评意见.考评表索引ID = ? ORDER BY 考评意见.部门编号, 考评意见.岗位编号"_s,
             {考评表ID}))
        out.append({joined(r.text(u"部门编号"_s), withoutLineBreaks(r.text(u"职能部门名称"_s))),
                    r.text(u"评分人"_s), r.text(u"考评意见"_s)});
    return out;
}

// Rows need a known department and post to appear; the staff record is optional, so a post without
// a holder is still listed.
QList<ScoreDetail> ControlService::scoreDetails(qint64 考评表ID, const QString& itemCode)
{
    QList<ScoreDetail> out;
    for (const platform::Row& r : db_.query(
             u"SELECT 考评打分表.部门编号, 考评打分表.岗位编号, 考评打分表.打分说明, 考评打分表.改进措施,"
             " 考评打分表.分值, 考评打分表.等级, 职能部门new.职能部门名称, 岗位信息new.岗位名称, 员工档案.姓名"
             " FROM 考评打分表 INNER JOIN 职能部门new ON 考评打分表.部门编号 = 职能部门new.职能部门编号"
             " INNER JOIN 岗位信息new ON 考评打分表.岗位编号 = 岗位信息new.岗位代号"
             " LEFT JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
             " WHERE 考评打分表.项目编号 = ? AND 考评打分表.考评索引ID = ?"
             " ORDER BY 考评打分表.部门编号, 考评打分表.打分表ID"_s,
             {itemCode, 考评表ID})) {
        ScoreDetail d;
        d.部门 = joined(r.text(u"部门编号"_s), withoutLineBreaks(r.text(u"职能部门名称"_s)));
        d.打分人 = joined(r.text(u"岗位编号"_s), r.text(u"岗位名称"_s)) + u"【"_s + r.text(u"姓名"_s) + u"】"_s;
        d.说明 = r.text(u"打分说明"_s);
        d.改进措施 = r.text(u"改进措施"_s);
        // A row counts as graded as soon as 等级 is not Null, so an empty grade text would show as
        // empty rather than fall back to the score.
        d.分值 = r.isNull(u"等级"_s) ? platform::rt::format(r.value(u"分值"_s)) : r.text(u"等级"_s);
        out.append(d);
    }
    return out;
}

// Returns the number of item updates, not of sheets. An error from any step, such as a collected
// value that is not a number, leaves the transaction uncommitted, so no sheet keeps a partial
// refresh.
int ControlService::refetchObjective(const RunKey& run, const QList<qint64>& sheetIds)
{
    // Works on the same session database as db_, so what it writes belongs to the transaction
    // opened next.
    RunService service(s_);
    platform::Transaction tx(db_);
    if (!db_.first(u"SELECT 标识ID FROM 考评体系标识 WHERE 标识ID = ? AND 考评负责部门代号 = ? AND 考评岗位代号 = ?"_s,
                   {run.标识ID, s_.user.CurrentDeptCode, s_.user.CurrentPostCode}))
        throw platform::RuleError(u"不是您负责的考评体系，不能重新获取客观数据"_s);
    // Ids that are not sheets of this run are dropped, since the ownership check above covers the
    // run's system alone. Finished sheets may remain in the list; writeObjectiveValues() skips
    // them.
    QList<qint64> ofTheRun;
    for (const RunSheet& sheet : service.sheetsOf(run))
        if (sheetIds.contains(sheet.考评表ID))
            ofTheRun.append(sheet.考评表ID);
    const int written = service.writeObjectiveValues(service.objectiveValues(run.标识ID, run.起始, run.终止), ofTheRun);
    tx.commit();
    return written;
}

// A sheet item is a copy that keeps the item code but not the 项目ID, so the way back goes through
// the sheet's system and that code. If several items share the code, the lowest 项目ID is taken.
std::optional<qint64> ControlService::itemIdOf(qint64 sheetItemId)
{
    const QVariant id = db_.scalar(
        u"SELECT 考评项目.项目ID FROM 考评表"
        " INNER JOIN 考评表索引 ON 考评表.考评表索引ID = 考评表索引.考评表ID"
        " INNER JOIN 考评项目 ON 考评项目.标识ID = 考评表索引.标识ID AND 考评项目.项目编号 = 考评表.项目编号"
        " WHERE 考评表.ID = ? ORDER BY 考评项目.项目ID"_s,
        {sheetItemId});
    return id.isNull() || !id.isValid() ? std::nullopt : std::optional<qint64>(id.toLongLong());
}

// An empty list means either that the evaluation item was not found or that it has no standards.
QList<ItemStandard> ControlService::standards(qint64 sheetItemId)
{
    QList<ItemStandard> out;
    const std::optional<qint64> itemId = itemIdOf(sheetItemId);
    if (!itemId)
        return out;
    for (const platform::Row& r :
         db_.query(u"SELECT 等级, 分值, 大于等于, 小于 FROM 项目考评标准 WHERE 项目ID = ? ORDER BY 序, 标准ID"_s, {*itemId}))
        out.append({r.text(u"等级"_s), r.value(u"分值"_s), r.value(u"大于等于"_s), r.value(u"小于"_s)});
    return out;
}

std::optional<double> ControlService::scoreForValue(qint64 sheetItemId, double value)
{
    const std::optional<qint64> itemId = itemIdOf(sheetItemId);
    if (!itemId)
        return std::nullopt;
    // The value is bound twice, once for each bound. With ranges 80 to 90 and 90 to 100, a value
    // of 90 fails 小于 > 90 in the first and falls in the second. Where ranges overlap, the lowest 序
    // wins.
    const std::optional<platform::Row> r =
        db_.first(u"SELECT 分值 FROM 项目考评标准 WHERE 项目ID = ? AND 小于 > ? AND 大于等于 <= ? ORDER BY 序, 标准ID"_s,
                  {*itemId, value, value});
    if (!r)
        return std::nullopt;
    return r->number(u"分值"_s);
}

// The conditions sit in the UPDATE itself, so no gap opens between checking the sheet and writing
// the score.
void ControlService::correct(qint64 sheetItemId, double score, const QVariant& read)
{
    platform::Transaction tx(db_);
    // Shared by the update and by the query that explains a failed update, so both judge the item
    // by the same rule. Its placeholders match openValues in order: item, data type, department,
    // post.
    const QString open = u" WHERE ID = ? AND 数据类型 = ? AND 考评表索引ID IN"
                         " (SELECT 考评表ID FROM 考评表索引 WHERE (考评结束 IS NULL OR 考评结束 = 0) AND "_s +
                         organisersSystems(u"标识ID"_s) + u")"_s;
    const QVariantList openValues{sheetItemId, u"客观数据"_s, s_.user.CurrentDeptCode, s_.user.CurrentPostCode};
    // Adds the condition that 分值 is still what the list showed. It goes into the update alone; the
    // follow-up query omits it to tell a changed score from a closed or foreign sheet.
    const platform::AsRead asRead = platform::AsRead()(u"分值"_s, read);
    if (db_.exec(u"UPDATE 考评表 SET 分值 = ?"_s + open + asRead.sql(), QVariantList{score} + openValues + asRead.values())
        != 1) {
        // Still open to correcting: another station corrected it meanwhile.
        if (db_.first(u"SELECT ID FROM 考评表"_s + open, openValues))
            platform::throwChangedByAnotherStation();
        throw platform::RuleError(u"该考评项目不能修改：考评表已公布结果，或不是您负责的考评"_s);
    }
    tx.commit();
}

// Gives publishing the full mark of each item, from which autoScore() works for rows nobody
// answered.
QList<FullMark> ControlService::fullMarks(qint64 标识ID)
{
    QList<FullMark> out;
    for (const platform::Row& r :
         db_.query(u"SELECT 项目ID, 满分值, 等级分值 FROM 考评项目 WHERE 标识ID = ? ORDER BY 项目ID"_s, {标识ID})) {
        const bool graded = r.flag(u"等级分值"_s);
        // For a graded item 满分值 holds a grade name instead of a number. If it names a grade whose
        // standard has 分值 95, then 95 is passed on as gradeScore; without such a standard
        // gradeScore stays empty.
        const QString text = r.text(u"满分值"_s);
        std::optional<double> gradeScore;
        if (graded) {
            const std::optional<platform::Row> s = db_.first(
                u"SELECT 分值 FROM 项目考评标准 WHERE 项目ID = ? AND 等级 = ? ORDER BY 序, 标准ID"_s,
                {r.integer(u"项目ID"_s), text});
            if (s)
                gradeScore = s->number(u"分值"_s);
        }
        out.append({r.integer(u"项目ID"_s), fullMark(graded, text, gradeScore), graded ? text : QString()});
    }
    return out;
}

void ControlService::publish(qint64 标识ID, const QList<qint64>& sheetIds, const QList<GradeBand>& bands,
                             const std::function<void(qint64)>& published,
                             const std::function<void(qint64)>& finishedBefore)
{
    // Read once before the first sheet, so all sheets of this call are scored against the same
    // full marks.
    const QList<FullMark> marks = fullMarks(标识ID);
    for (qint64 sheetId : sheetIds) {
        // Returns after the sheet's commit, so a callback hears of a result that is already
        // stored, and sheets done before a later failure stay published.
        const bool done = publishOne(标识ID, sheetId, marks, bands);
        const std::function<void(qint64)>& tell = done ? published : finishedBefore;
        if (tell)
            tell(sheetId);
    }
}

// The steps build on each other: open rows are filled, item scores are computed from the rows, and
// the total from the item scores. Changing the order would total outdated scores.
bool ControlService::publishOne(qint64 标识ID, qint64 sheetId, const QList<FullMark>& marks,
                                const QList<GradeBand>& bands)
{
    platform::Transaction tx(db_);
    // The sheet's row stays locked until the sheet is published: a score
    // saved meanwhile lands before (and is counted) or waits and is refused.
    const std::optional<platform::Row> sheet =
        db_.first(u"SELECT 考评结束 FROM 考评表索引"_s + db_.dialect().lockForUpdate() +
                      u" WHERE 考评表ID = ? AND 标识ID = ? AND "_s + organisersSystems(u"标识ID"_s),
                  {sheetId, 标识ID, s_.user.CurrentDeptCode, s_.user.CurrentPostCode});
    // Also met when the sheet does not exist or belongs to a system other than the one given.
    if (!sheet)
        throw platform::RuleError(u"考评表不属于您负责的考评体系，不能公布考评结果"_s);
    if (sheet->flag(u"考评结束"_s))
        return false;

    // Unanswered rows get their automatic score.
    for (const platform::Row& r : db_.query(u"SELECT 打分表ID, 项目ID, 组别 FROM 考评打分表"
                                            " WHERE 考评索引ID = ? AND 已打分 = 0 ORDER BY 打分表ID"_s,
                                            {sheetId})) {
        // Rows for which autoScore() has no answer keep 已打分 = 0, and publishing goes on.
        const std::optional<AutoScore> a = autoScore(r.text(u"组别"_s), r.integer(u"项目ID"_s), marks);
        if (!a)
            continue;
        // Without a grade the 等级 column is left alone, because scoreDetails() shows any non-Null
        // grade in place of the score.
        if (a->setsGrade)
            db_.exec(u"UPDATE 考评打分表 SET 分值 = ?, 等级 = ?, 已打分 = 1, 打分说明 = ?"
                     " WHERE 打分表ID = ? AND 已打分 = 0"_s,
                     {a->score, a->grade, a->note, r.integer(u"打分表ID"_s)});
        else
            db_.exec(u"UPDATE 考评打分表 SET 分值 = ?, 已打分 = 1, 打分说明 = ? WHERE 打分表ID = ? AND 已打分 = 0"_s,
                     {a->score, a->note, r.integer(u"打分表ID"_s)});
    }

    // Subjective item scores from all their rows.
    for (const platform::Row& item : db_.query(
             u"SELECT ID FROM 考评表 WHERE 考评表索引ID = ? AND 数据类型 = ? ORDER BY ID"_s, {sheetId, u"主观数据"_s})) {
        // Takes the rows by sheet item, including those just scored automatically, since the query
        // runs in the same transaction.
        QList<ScoreRow> rows;
        for (const platform::Row& r : db_.query(u"SELECT 分值, 权重, 组别, 组别权重, 区域权重 FROM 考评打分表"
                                                " WHERE 考评表ID = ? ORDER BY 打分表ID"_s,
                                                {item.integer(u"ID"_s)}))
            rows.append({r.text(u"组别"_s), r.number(u"分值"_s), r.number(u"权重"_s), r.number(u"组别权重"_s),
                         r.number(u"区域权重"_s)});
        // The score is turned into its published text and read back, so the stored number equals
        // the one shown and the total below is built from it.
        const double score = platform::rt::val(publishedItemScoreText(itemScore(rows)));
        db_.exec(u"UPDATE 考评表 SET 分值 = ? WHERE ID = ?"_s, {score, item.integer(u"ID"_s)});
    }

    // Total, grade, finished.
    QList<SheetItemValue> values;
    // Read back from the table so that objective items, which the loop above does not touch, count
    // along with the new subjective scores.
    for (const platform::Row& r : db_.query(u"SELECT 分值, 权重 FROM 考评表 WHERE 考评表索引ID = ?"_s, {sheetId})) {
        SheetItemValue v;
        // A Null is not assigned, which leaves sheetTotal() the field as SheetItemValue
        // initialises it instead of a number made from Null.
        if (!r.isNull(u"分值"_s))
            v.score = r.number(u"分值"_s);
        if (!r.isNull(u"权重"_s))
            v.weight = r.number(u"权重"_s);
        values.append(v);
    }
    const double total = sheetTotal(values);
    // When no band yields a grade, 考评结果 is stored as a Null text and the sheet is published all
    // the same.
    const std::optional<QString> grade = gradeFor(bands, total);
    // A sheet published meanwhile keeps its result: everything above is undone.
    if (db_.exec(u"UPDATE 考评表索引 SET 考评分值 = ?, 考评结果 = ?, 考评结束 = 1"
                 " WHERE 考评表ID = ? AND (考评结束 IS NULL OR 考评结束 = 0)"_s,
                 {total, grade ? QVariant(*grade) : QVariant(QMetaType::fromType<QString>()), sheetId}) != 1)
        return false;
    // Scores, total, grade and the finished mark become visible together here; each earlier return
    // or error leaves them unsaved.
    tx.commit();
    return true;
}

} // namespace evaluation::run
