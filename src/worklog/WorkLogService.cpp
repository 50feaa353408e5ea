/*
 * Stores the daily work logs and moves them along their approval route. WorkLogService is the
 * author's side: a log is loaded, saved against what the window had read, and then submitted,
 * which dates it and opens its first steps in 工作日志流转情况. WorkLogReviewService is the reviewer's
 * side: it lists the steps at the user's department and post, and an answer closes a step and then
 * opens the next one or ends the route. A step is open while its 审批日期 is Null. Step number 0 marks
 * a single-level route, whose posts are all asked at once; numbers from 1 mark a route taken post
 * by post.
 */
#include "worklog/WorkLogService.h"

#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace worklog {

namespace {

// Empty text is stored as Null, through a null variant that still has the type QString.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The row must carry all the columns read here. logColumns and the SELECT in
// WorkLogReviewService::load each spell them out, so a column added here has to go into both.
WorkLog fromRow(const platform::Row& r)
{
    WorkLog w;
    w.id = r.integer(u"ID"_s);
    w.day = r.date(u"日期"_s);
    w.author = r.text(u"操作员工号"_s);
    w.sheet.weather = r.text(u"天气"_s);
    w.sheet.temperature = r.text(u"温度"_s);
    w.sheet.selfCheck = r.text(u"自查情况"_s);
    w.sheet.period = r.text(u"自查时间"_s);
    w.sheet.actions = r.text(u"整改情况"_s);
    // Only the first ten characters count: "2024-03-05 00:00:00" gives 5 March 2024. Empty text or
    // another form gives an invalid date.
    w.sheet.recheckDate = QDate::fromString(r.text(u"复查时间"_s).left(10), u"yyyy-MM-dd"_s);
    w.sheet.rechecker = r.text(u"复查人"_s);
    // The text is kept beside the parsed date because save and submit compare the column with
    // exactly what was read.
    w.recheckText = r.text(u"复查时间"_s);
    w.timeOfSave = r.text(u"自查时间点"_s);
    w.comment = r.text(u"审批内容"_s);
    w.submitted = !r.isNull(u"提交日期"_s);
    return w;
}

// The route of a log: the one (with the smallest ID) of the department
// category of the log's own department, the same at submission and at every
// later step, whatever post its author or reviewer holds now.
std::optional<platform::Row> routeOfLog(platform::Db& db, qint64 logId)
{
    // The dialect is asked for the row limit at both places where SQL dialects put it, after
    // SELECT and at the end. The ORDER BY makes the single row the one with the smallest ID.
    return db.first(u"SELECT "_s + db.dialect().top(1) +
                        u"r.ID, r.单级流转 FROM 工作日志审批路径 r INNER JOIN 职能部门new d ON d.职能部门类别代号 = r.部门类别代号 "
                        u"INNER JOIN office工作日志 l ON l.部门 = d.职能部门编号 WHERE l.ID = ? ORDER BY r.ID"_s +
                        db.dialect().limit(1),
                    {logId});
}

const QString logColumns = u"ID, 日期, 操作员工号, 天气, 温度, 自查情况, 自查时间, 自查时间点, 整改情况, 复查时间, 复查人, "
                           u"审批内容, 提交日期"_s;

} // namespace

WorkLogService::WorkLogService(shell::Session& session) : session_(session), db_(session.db()) {}

// Turns a period's name into its first and last day, both included. An unknown name gives invalid
// dates, which listDays takes as no limit.
Period WorkLogService::periodBounds(const QString& period, const QDate& today)
{
    const int y = today.year();
    const int m = today.month();
    // Counted back from today, not from the start of a calendar week: on 10 March it covers 3 to
    // 10 March.
    if (period == u"本周"_s)
        return {today.addDays(-7), today};
    if (period == u"本月"_s)
        return {QDate(y, m, 1), QDate(y, m, today.daysInMonth())};
    if (period == u"本季"_s) {
        // Integer division finds the quarter's first month: for August (8 - 1) / 3 * 3 + 1 is 7.
        // The last day is the one before the first of the following quarter, here 30 September, so
        // the month's length need not be known.
        const int first = (m - 1) / 3 * 3 + 1;
        return {QDate(y, first, 1), QDate(y, first + 2, 1).addMonths(1).addDays(-1)};
    }
    if (period == u"半年"_s) {
        // The first half runs from January to May, the second from June.
        if (m >= 6)
            return {QDate(y, 6, 1), QDate(y, 12, 31)};
        return {QDate(y, 1, 1), QDate(y, 5, 31)};
    }
    if (period == u"本年"_s)
        return {QDate(y, 1, 1), QDate(y, 12, 31)};
    return {};
}

QList<QDate> WorkLogService::listDays(const QString& period)
{
    const Period p = periodBounds(period, session_.clock().today());
    QString sql = u"SELECT 日期 FROM office工作日志 WHERE 操作员工号 = ?"_s;
    QVariantList values{session_.user.CurrentUserCode};
    // The upper limit is the start of the day after the last one, and exclusive, so an entry with
    // a time of day on the last day still counts. For February 2024 that means from 1 February up
    // to, but not including, 1 March.
    if (p.from.isValid()) {
        sql += u" AND 日期 >= ? AND 日期 < ?"_s;
        values << p.from.startOfDay() << p.to.addDays(1).startOfDay();
    }
    QList<QDate> out;
    for (const auto& r : db_.query(sql + u" ORDER BY 日期"_s, values))
        out << r.date(u"日期"_s);
    return out;
}

// The comparison is for equality with the start of the day, the form in which save writes 日期.
std::optional<WorkLog> WorkLogService::load(const QDate& day)
{
    const auto r = db_.first(u"SELECT "_s + logColumns + u" FROM office工作日志 WHERE 操作员工号 = ? AND 日期 = ?"_s,
                             {session_.user.CurrentUserCode, day.startOfDay()});
    if (!r)
        return std::nullopt;
    return fromRow(*r);
}

// Lists people whose assignment to a post of the department has no end date and who have not left.
// Sorting by the number's length first puts "99" before "100", which plain text order would turn
// round.
QList<StaffMember> WorkLogService::departmentStaff()
{
    QList<StaffMember> out;
    const auto rows = db_.query(
        u"SELECT 岗位信息new.工号, 员工档案.姓名 FROM 岗位员工new INNER JOIN 岗位信息new ON 岗位员工new.岗位代号 = 岗位信息new.岗位代号 "
        u"INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号 WHERE 岗位信息new.职能部门代号 = ? "
        u"AND 岗位员工new.离岗日期 IS NULL AND 员工档案.离职日期 IS NULL ORDER BY LEN(员工档案.工号), 员工档案.工号"_s,
        {session_.user.CurrentDeptCode});
    for (const auto& r : rows)
        out.append({r.text(u"工号"_s), r.text(u"姓名"_s)});
    return out;
}

namespace {

// The stored form of a follow-up date: "YYYY-MM-DD", Null for none.
QVariant storedRecheck(const QDate& recheckDate)
{
    return recheckDate.isValid() ? QVariant(recheckDate.toString(u"yyyy-MM-dd"_s))
                                 : QVariant(QMetaType(QMetaType::QString));
}

// One field of the sheet: its column, its stored value and its value as read.
struct LogField {
    QString column;
    QVariant value;
    QString read;   // as read, "" for Null
};

// The order is a contract: save's INSERT lists its columns in it, changedLogFields answers in it,
// and save takes entry 5 to be 复查时间.
QList<LogField> logFields(const WorkLogSheet& s, const std::optional<WorkLog>& read)
{
    // With no log read, each field counts as read empty.
    const WorkLogSheet r = read ? read->sheet : WorkLogSheet{};
    return {{u"天气"_s, orNull(s.weather), r.weather},
            {u"温度"_s, orNull(s.temperature), r.temperature},
            {u"自查情况"_s, orNull(s.selfCheck), r.selfCheck},
            {u"自查时间"_s, orNull(s.period), r.period},
            {u"整改情况"_s, orNull(s.actions), r.actions},
            {u"复查时间"_s, storedRecheck(s.recheckDate), read ? read->recheckText : QString()},
            {u"复查人"_s, orNull(s.rechecker), r.rechecker}};
}

// Which fields of the sheet differ from what it showed, in logFields's order.
QList<bool> changedLogFields(const WorkLogSheet& s, const WorkLogSheet& shown)
{
    // The comparison is with what the sheet showed, so a field the user left alone is not a
    // change, whatever the database holds by now.
    return {s.weather != shown.weather, s.temperature != shown.temperature, s.selfCheck != shown.selfCheck,
            s.period != shown.period,   s.actions != shown.actions,         s.recheckDate != shown.recheckDate,
            s.rechecker != shown.rechecker};
}

} // namespace

// Writes the sheet and brings read up to date. A log that was read must still exist. If none was
// read, today's log is inserted, or, when the user already has one for today, updated. The ID of
// the written log is returned.
qint64 WorkLogService::save(const WorkLogSheet& s, SheetAsRead& read)
{
    const auto& user = session_.user;
    // Taken once, so the day and the time of saving come from the same moment even around
    // midnight.
    const QDateTime now = session_.clock().now();
    const QString savedAt = now.toString(u"HH:mm:ss"_s);
    const QList<LogField> fields = logFields(s, read.log);
    platform::Transaction tx(db_);
    // The log's row, under the update lock: of two stations saving the same
    // log, or both writing the day's first, the second waits and then finds
    // what the first wrote.
    const QString lock = db_.dialect().lockForUpdate();
    // A log that was read is sought by its ID, so an older day's log can be saved too; otherwise
    // the user's log of today is sought.
    const auto stored = read.log
        ? db_.first(u"SELECT ID FROM office工作日志"_s + lock + u" WHERE ID = ? AND 操作员工号 = ?"_s,
                    {read.log->id, user.CurrentUserCode})
        : db_.first(u"SELECT ID FROM office工作日志"_s + lock + u" WHERE 操作员工号 = ? AND 日期 = ?"_s,
                    {user.CurrentUserCode, now.date().startOfDay()});
    if (!stored && read.log)
        throw platform::RuleError(texts::logGone);
    // Starts from the log as read, so the fields this save does not touch keep the values the
    // window knows.
    WorkLog written = read.log.value_or(WorkLog{});
    if (!stored) {
        QVariantList values{now.date().startOfDay(), user.CurrentUserCode};
        for (const LogField& f : fields)
            values << f.value;
        values << savedAt << user.CurrentDeptCode << user.CurrentPostCode;
        written.id = db_.insert(u"INSERT INTO office工作日志 (日期, 操作员工号, 天气, 温度, 自查情况, 自查时间, 整改情况, 复查时间, "
                                u"复查人, 自查时间点, 部门, 岗位) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                values, u"ID"_s);
        written.day = now.date();
        written.author = user.CurrentUserCode;
        written.sheet = s;
        // Entry 5 is the follow-up date as stored; a Null becomes empty text, as it would when
        // read back.
        written.recheckText = fields[5].value.toString();
    } else {
        // Only what the user changed is written, and only over what the
        // window read there: a field another station saved meanwhile stays,
        // or, where this sheet changed it too, refuses the save.
        written.id = stored->integer(u"ID"_s);
        const QList<bool> changed = changedLogFields(s, read.shown);
        // The time of saving is always set, so the statement is complete even when no field has
        // changed.
        QString set = u"自查时间点 = ?"_s;
        QVariantList values{savedAt};
        platform::AsRead asRead;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (!changed[i])
                continue;
            // The column names come from logFields and go into the statement as text; the values
            // are bound.
            set += u", "_s + fields[i].column + u" = ?"_s;
            values << fields[i].value;
            asRead.text(fields[i].column, fields[i].read);
        }
        // The values must follow the order of the question marks: the SET list first, then the ID
        // and the author, then the fields as read.
        values << written.id << user.CurrentUserCode;
        // The condition on 提交日期 closes a submitted log to changes, and asRead adds the old value
        // of each changed field.
        if (db_.exec(u"UPDATE office工作日志 SET "_s + set + u" WHERE ID = ? AND 操作员工号 = ? AND 提交日期 IS NULL"_s
                         + asRead.sql(),
                     values + asRead.values())
            != 1) {
            // No row was hit, and the statement cannot say why. A submission date explains it;
            // otherwise a field is no longer as it was read.
            if (db_.first(u"SELECT ID FROM office工作日志 WHERE ID = ? AND 提交日期 IS NOT NULL"_s, {written.id}))
                throw platform::RuleError(texts::alreadySubmitted);
            platform::throwChangedByAnotherStation();
        }
        if (!read.log) {
            // A log another station began meanwhile: this window has read
            // none of its fields but those it wrote.
            written.day = now.date();
            written.author = user.CurrentUserCode;
        }
        // Only the written fields are taken over. If another station changed the weather while
        // this one changed the temperature, the weather here stays as first read, and a later edit
        // of it in this window is refused instead of overwriting the other's text.
        WorkLogSheet& w = written.sheet;
        if (changed[0]) w.weather = s.weather;
        if (changed[1]) w.temperature = s.temperature;
        if (changed[2]) w.selfCheck = s.selfCheck;
        if (changed[3]) w.period = s.period;
        if (changed[4]) w.actions = s.actions;
        if (changed[5]) {
            w.recheckDate = s.recheckDate;
            // Date and text move together, since the next save compares the text with the column.
            written.recheckText = fields[5].value.toString();
        }
        if (changed[6]) w.rechecker = s.rechecker;
    }
    written.timeOfSave = savedAt;
    tx.commit();
    // Done after the commit: a save that throws leaves read as it was, still describing what the
    // window last saw. The next save then finds its changes relative to this sheet.
    read = {written, s};
    return written.id;
}

// Throws when the user's department is missing or belongs to no known category, so a returned code
// comes from an existing category.
QString WorkLogService::departmentCategory()
{
    const auto r = db_.first(
        u"SELECT 职能部门类别.部门类别代号 FROM 职能部门new INNER JOIN 职能部门类别 ON 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号 "
        u"WHERE 职能部门new.职能部门编号 = ?"_s,
        {session_.user.CurrentDeptCode});
    if (!r)
        throw platform::RuleError(texts::noCategory);
    return r->text(u"部门类别代号"_s);
}

// Hands a saved log to its reviewers. The sheet must equal what was last read or saved, because
// submission writes none of its fields.
void WorkLogService::submit(const WorkLogSheet& sheet, const SheetAsRead& read)
{
    if (!read.log)
        throw platform::RuleError(texts::chooseLog);
    if (sheet != read.shown)
        throw platform::RuleError(texts::saveFirst);
    // Called for its exception alone; the route itself is found from the log's own department.
    departmentCategory();
    const qint64 logId = read.log->id;
    platform::Transaction tx(db_);
    const auto route = routeOfLog(db_, logId);
    if (!route)
        throw platform::RuleError(texts::noRoute);
    const qint64 routeId = route->integer(u"ID"_s);
    const bool single = route->flag(u"单级流转"_s);
    // A single-level route needs all its posts, in order; otherwise only the step numbered 1 is
    // wanted.
    const auto steps = single
        ? db_.query(u"SELECT 部门代号, 岗位代号 FROM 工作日志审批路径详细 WHERE 路径ID = ? ORDER BY 审批环节序号"_s, {routeId})
        : db_.query(u"SELECT 部门代号, 岗位代号 FROM 工作日志审批路径详细 WHERE 路径ID = ? AND 审批环节序号 = 1"_s, {routeId});
    if (steps.isEmpty())
        throw platform::RuleError(single ? texts::noSingleSteps : texts::noRoute);
    // The log goes as the sheet shows it: what another station saved since
    // the window read it refuses the submission.
    platform::AsRead asRead;
    // Unlike save, which checks the changed fields, this compares all seven, because the author
    // submits the whole sheet.
    for (const LogField& f : logFields(sheet, read.log))
        asRead.text(f.column, f.read);
    if (db_.exec(u"UPDATE office工作日志 SET 提交日期 = ? WHERE ID = ? AND 操作员工号 = ? AND 提交日期 IS NULL"_s
                     + asRead.sql(),
                 QVariantList{session_.clock().today().startOfDay(), logId, session_.user.CurrentUserCode}
                     + asRead.values())
        != 1) {
        // Tells apart the three reasons for no hit: the log is gone, it was submitted already, or
        // a field was changed elsewhere.
        const auto row = db_.first(u"SELECT 提交日期 FROM office工作日志 WHERE ID = ? AND 操作员工号 = ?"_s,
                                   {logId, session_.user.CurrentUserCode});
        if (!row)
            throw platform::RuleError(texts::logGone);
        if (!row->isNull(u"提交日期"_s))
            throw platform::RuleError(texts::alreadySubmitted);
        platform::throwChangedByAnotherStation();
    }
    // A single-level route with three posts gets three rows, all numbered 0, and answer later
    // recognises the route by that number. Any other route gets one row numbered 1, even if
    // several are defined for the first step.
    for (const auto& step : single ? steps : steps.mid(0, 1))
        db_.exec(u"INSERT INTO 工作日志流转情况 (日志ID, 环节序号, 部门代号, 岗位代号) VALUES (?, ?, ?, ?)"_s,
                 {logId, single ? 0 : 1, step.text(u"部门代号"_s), step.text(u"岗位代号"_s)});
    tx.commit();
}

// Steps come in route order; those of a single-level route share the number 0 and are ordered by
// Uniqueid.
QList<RouteStep> WorkLogService::history(qint64 logId)
{
    QList<RouteStep> out;
    const auto rows = db_.query(
        u"SELECT s.审批内容, s.同意, s.审批日期, s.审批人, p.岗位名称, d.职能部门名称, e.姓名 FROM 工作日志流转情况 s "
        u"INNER JOIN 岗位信息new p ON s.岗位代号 = p.岗位代号 INNER JOIN 职能部门new d ON s.部门代号 = d.职能部门编号 "
        u"LEFT JOIN 员工档案 e ON p.工号 = e.工号 WHERE s.日志ID = ? ORDER BY s.环节序号, s.Uniqueid"_s,
        {logId});
    for (const auto& r : rows) {
        RouteStep s;
        s.place = r.text(u"职能部门名称"_s) + u' ' + r.text(u"岗位名称"_s);
        // An answered step carries the name of the person who answered. Before that, the name of
        // the post's present holder is shown.
        s.reviewer = r.isNull(u"审批人"_s) ? r.text(u"姓名"_s) : r.text(u"审批人"_s);
        const bool decided = !r.isNull(u"审批日期"_s);
        s.decidedAt
            = decided ? platform::rt::format(r.dateTime(u"审批日期"_s), platform::rt::forms::dashDateTime) : QString();
        // Shown for an open step too, since saveComment can store a comment before the verdict.
        s.comment = r.text(u"审批内容"_s);
        s.outcome = decided ? (r.flag(u"同意"_s) ? texts::agreed : texts::disagreed) : QString();
        out.append(s);
    }
    return out;
}

WorkLogReviewService::WorkLogReviewService(shell::Session& session) : session_(session), db_(session.db()) {}

// The one text form used for both the time of an answer and the end of a route.
QString WorkLogReviewService::now() const
{
    return session_.clock().now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

// Lists the logs of a day that have a step at the user's department and post, open or answered as
// asked. The result has one entry per step, so two matching steps of one log give two entries.
QList<ReviewEntry> WorkLogReviewService::list(const QDate& day, bool answered)
{
    QList<ReviewEntry> out;
    const auto rows = db_.query(
        u"SELECT l.ID, d.职能部门名称, p.岗位名称, e.姓名 FROM office工作日志 l "
        u"INNER JOIN 工作日志流转情况 s ON l.ID = s.日志ID INNER JOIN 员工档案 e ON l.操作员工号 = e.工号 "
        u"INNER JOIN 职能部门new d ON l.部门 = d.职能部门编号 INNER JOIN 岗位信息new p ON l.岗位 = p.岗位代号 "
        u"WHERE s.部门代号 = ? AND s.岗位代号 = ? AND s.审批日期 IS "_s + (answered ? u"NOT NULL"_s : u"NULL"_s) +
            u" AND l.日期 = ? ORDER BY l.ID"_s,
        {session_.user.CurrentDeptCode, session_.user.CurrentPostCode, day.startOfDay()});
    for (const auto& r : rows)
        out.append({r.integer(u"ID"_s), r.text(u"职能部门名称"_s) + u' ' + r.text(u"岗位名称"_s), r.text(u"姓名"_s)});
    return out;
}

// Because of the inner join, a log whose author has no staff record is not found, and the caller
// gets no log.
std::optional<WorkLog> WorkLogReviewService::load(qint64 logId)
{
    const auto r = db_.first(u"SELECT l.ID, l.日期, l.操作员工号, l.天气, l.温度, l.自查情况, l.自查时间, l.自查时间点, l.整改情况, "
                             u"l.复查时间, l.复查人, l.审批内容, l.提交日期, e.姓名 FROM office工作日志 l "
                             u"INNER JOIN 员工档案 e ON l.操作员工号 = e.工号 WHERE l.ID = ?"_s,
                             {logId});
    if (!r)
        return std::nullopt;
    WorkLog w = fromRow(*r);
    w.authorName = r->text(u"姓名"_s);
    return w;
}

// Empty text comes back for an empty code, without a query, and for a code not on file.
QString WorkLogReviewService::recheckerName(const QString& code)
{
    if (code.isEmpty())
        return {};
    const auto r = db_.first(u"SELECT 姓名 FROM 员工档案 WHERE 工号 = ?"_s, {code});
    return r ? r->text(u"姓名"_s) : QString();
}

// Uses the same condition as the UPDATEs in answer and saveComment. The three must stay alike, or
// the window would offer buttons for a step the service refuses.
bool WorkLogReviewService::pendingHere(qint64 logId)
{
    return db_.first(u"SELECT Uniqueid FROM 工作日志流转情况 WHERE 日志ID = ? AND 部门代号 = ? AND 岗位代号 = ? "
                     u"AND 审批日期 IS NULL"_s,
                     {logId, session_.user.CurrentDeptCode, session_.user.CurrentPostCode})
        .has_value();
}

// An empty comment is stored as texts::agreed, the wording history also uses for the outcome.
void WorkLogReviewService::agree(qint64 logId, const QString& comment)
{
    const QString c = comment.isEmpty() ? texts::agreed : comment.trimmed();
    answer(logId, true, c);
}

void WorkLogReviewService::disagree(qint64 logId, const QString& comment)
{
    // Trimmed before the test, so a comment of blanks alone is replaced by the refusal wording.
    const QString c = comment.trimmed();
    answer(logId, false, c.isEmpty() ? texts::disagreed : c);
}

// Closes the step at the user's post and then lets the route react: a single-level route may be
// complete, a refusal ends a stepwise route at once, and an agreement moves it on. All of it is
// one transaction, so a step is never closed without its consequence.
void WorkLogReviewService::answer(qint64 logId, bool agreed, const QString& comment)
{
    platform::Transaction tx(db_);
    // Reviewers of one log take turns: the log's row is locked before the
    // step is answered, so the count of open steps that ends the route sees
    // an answer given at the same moment at another post.
    db_.first(u"SELECT ID FROM office工作日志"_s + db_.dialect().lockForUpdate() + u" WHERE ID = ?"_s, {logId});
    // Fewer than one rather than not exactly one: a route may have several open steps at the same
    // post, and one answer closes them together. No hit means that nothing is open here, perhaps
    // because a colleague at this post answered first.
    if (db_.exec(u"UPDATE 工作日志流转情况 SET 审批内容 = ?, 审批日期 = ?, 同意 = ?, 审批人 = ? "
                 u"WHERE 日志ID = ? AND 部门代号 = ? AND 岗位代号 = ? AND 审批日期 IS NULL"_s,
                 {comment, now(), agreed ? 1 : 0, session_.user.CurrentUserName, logId,
                  session_.user.CurrentDeptCode, session_.user.CurrentPostCode}) < 1)
        throw platform::RuleError(texts::notPendingHere);
    // The smallest step number gives the kind of route: 0 for single-level, 1 for stepwise. The
    // UPDATE has just hit a step, so the log has at least one.
    const QVariant kind = db_.scalar(u"SELECT MIN(环节序号) FROM 工作日志流转情况 WHERE 日志ID = ?"_s, {logId});
    if (kind.toInt() == 0)
        finishSingleLevel(logId);
    else if (!agreed)
        end(logId, false);
    else
        deliverNextStep(logId);
    tx.commit();
}

// Ends the route only when the last post has answered. With three posts the first two answers
// leave open steps and return; after the third, a single refusal among them makes the log fail.
// The answer just given is counted, since it was written earlier in the same transaction.
void WorkLogReviewService::finishSingleLevel(qint64 logId)
{
    const qint64 pending =
        db_.scalar(u"SELECT COUNT(*) FROM 工作日志流转情况 WHERE 日志ID = ? AND 审批日期 IS NULL"_s, {logId}).toLongLong();
    if (pending != 0)
        return;
    const qint64 refusals =
        db_.scalar(u"SELECT COUNT(*) FROM 工作日志流转情况 WHERE 日志ID = ? AND 同意 = 0"_s, {logId}).toLongLong();
    end(logId, refusals == 0);
}

void WorkLogReviewService::deliverNextStep(qint64 logId)
{
    // The step just answered, counted from the log's own step rows.
    const int n = db_.scalar(u"SELECT MAX(环节序号) FROM 工作日志流转情况 WHERE 日志ID = ?"_s, {logId}).toInt();
    const auto route = routeOfLog(db_, logId);
    std::optional<platform::Row> next;
    if (route)
        next = db_.first(u"SELECT "_s + db_.dialect().top(1) +
                             u"部门代号, 岗位代号 FROM 工作日志审批路径详细 WHERE 路径ID = ? AND 审批环节序号 > ? "
                             u"ORDER BY 审批环节序号"_s +
                             db_.dialect().limit(1),
                         {route->integer(u"ID"_s), n});
    if (!next) {
        end(logId, true);
        return;
    }
    db_.exec(u"INSERT INTO 工作日志流转情况 (日志ID, 环节序号, 部门代号, 岗位代号) VALUES (?, ?, ?, ?)"_s,
             {logId, n + 1, next->text(u"部门代号"_s), next->text(u"岗位代号"_s)});
}

// Records the result and the time on the log itself. It opens no transaction of its own; the
// callers run inside answer's.
void WorkLogReviewService::end(qint64 logId, bool passed)
{
    db_.exec(u"UPDATE office工作日志 SET 通过 = ?, 流转结束日期 = ? WHERE ID = ?"_s, {passed ? 1 : 0, now(), logId});
}

// Keeps a draft of the comment on the open step. 审批日期 stays Null, so the step still awaits its
// verdict, and a later answer overwrites this text.
void WorkLogReviewService::saveComment(qint64 logId, const QString& comment)
{
    const QString c = comment.trimmed();
    // A type of its own, so that the window can show a missing comment as a reminder and other
    // failures in its usual look.
    if (c.isEmpty())
        throw CommentRequired();
    if (db_.exec(u"UPDATE 工作日志流转情况 SET 审批内容 = ? WHERE 日志ID = ? AND 部门代号 = ? AND 岗位代号 = ? "
                 u"AND 审批日期 IS NULL"_s,
                 {c, logId, session_.user.CurrentDeptCode, session_.user.CurrentPostCode}) < 1)
        throw platform::RuleError(texts::notPendingHere);
}

} // namespace worklog
