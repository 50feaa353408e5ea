/*
 * Lists the open sheets a user's posts score, loads one sheet, checks typed scores and stores the
 * result. load returns the raw values of each row beside the display texts; they come back in
 * ScoreSave, where save uses them to skip unchanged rows and to detect rows changed elsewhere.
 * save works in one transaction: it locks the sheet's row, writes grades and then scores through
 * writeRows, which also refreshes the line's score, and ends with writeOpinion. Its SavedScores
 * serve as the listed values of the next save. The login post and department come from the
 * session, the wider list of posts from the caller.
 */
#include "evaluation/entry/ScoreEntryService.h"

#include "evaluation/run/Scoring.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation::entry {

namespace texts {
QString notNumeric() { return u"请输入数字！"_s; }
QString aboveFullMark() { return u"您输入的分值不能大于满分值！"_s; }
QString zeroNeedsNote() { return u"输入0分必须输入说明"_s; }
QString sheetFinished() { return u"该考评表已经结束考评，不能再保存分值。"_s; }
QString notYourRows() { return u"该考评表上没有您所在岗位的打分记录，不能保存。"_s; }
} // namespace texts

namespace {

// An empty text becomes a Null that still carries the string type, so the column gets Null and not
// an empty string.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// Keeps "no score" apart from zero: an empty text gives a Null of type double, while "0" gives the
// number 0.
QVariant numberOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<double>()) : QVariant(platform::rt::val(text));
}

// Appends the posts after the other values, in the order the placeholders are bound. The IN list
// of posts must therefore come after the placeholders of those values; anything bound later has to
// be added to the returned list.
QVariantList withPosts(QVariantList values, const QStringList& posts)
{
    for (const QString& p : posts)
        values << p;
    return values;
}

} // namespace

ScoreEntryService::ScoreEntryService(shell::Session& session) : s_(session) {}

QStringList ScoreEntryService::myPosts()
{
    QStringList posts;
    for (const platform::Row& r : s_.db().query(u"SELECT 岗位代号 FROM 岗位信息new WHERE 工号 = ?"_s,
                                                 {s_.user.CurrentUserCode}))
        posts << r.text(u"岗位代号"_s);
    return posts;
}

QList<ScoreSheet> ScoreEntryService::sheets(const QStringList& posts)
{
    QList<ScoreSheet> list;
    // Without posts the IN list would have no placeholders, so the query is not run at all.
    if (posts.isEmpty())
        return list;
    // DISTINCT folds the many score rows of a sheet into one entry, also when several of the posts
    // score it.
    const QString sql =
        u"SELECT DISTINCT 考评打分表.考评对象, 考评打分表.考评对象编号, 考评打分表.考评索引ID, "
        "考评表索引.考评起始日期, 考评表索引.考评终止日期, 考评表索引.考评表名称 "
        "FROM 考评打分表 INNER JOIN 考评表索引 ON 考评打分表.考评索引ID = 考评表索引.考评表ID "
        "WHERE 考评表索引.考评结束 = 0 AND 考评打分表.岗位编号 IN ("_s
        + platform::boundMarks(posts.size()) + u") ORDER BY 考评表索引.考评表名称"_s;
    for (const platform::Row& r : s_.db().query(sql, withPosts({}, posts))) {
        ScoreSheet s;
        s.sheetId = r.integer(u"考评索引ID"_s);
        s.考评表名称 = r.text(u"考评表名称"_s);
        s.考评对象 = r.text(u"考评对象"_s);
        s.考评对象编号 = r.text(u"考评对象编号"_s);
        s.考评起始日期 = r.date(u"考评起始日期"_s);
        s.考评终止日期 = r.date(u"考评终止日期"_s);
        list << s;
    }
    return list;
}

// The lines are read for the login post and department alone; posts serves only to find the
// opinion row when the login post has none.
LoadedSheet ScoreEntryService::load(qint64 sheetId, const QStringList& posts)
{
    LoadedSheet loaded;
    const auto& u = s_.user;
    const platform::Rows rows = s_.db().query(
        u"SELECT DISTINCT 考评打分表.考评表ID, 考评打分表.项目ID, 考评打分表.项目编号, 考评打分表.项目名称, "
        "考评打分表.标准描述, 考评打分表.直接打分, 考评打分表.等级分值, 考评打分表.分值, 考评打分表.等级, "
        "考评打分表.打分说明, 考评表.满分值, 考评表.小结 "
        "FROM 考评打分表 INNER JOIN 考评表 ON 考评打分表.考评表ID = 考评表.ID "
        "INNER JOIN 考评表索引 ON 考评表.考评表索引ID = 考评表索引.考评表ID "
        "WHERE 考评打分表.考评索引ID = ? AND 考评打分表.部门编号 = ? AND 考评打分表.岗位编号 = ?"_s,
        {sheetId, u.CurrentDeptCode, u.CurrentPostCode});
    for (const platform::Row& r : rows) {
        ScoreItem item;
        item.lineId = r.integer(u"考评表ID"_s);
        item.项目ID = r.integer(u"项目ID"_s);
        item.项目编号 = r.text(u"项目编号"_s);
        item.项目名称 = r.text(u"项目名称"_s);
        item.标准描述 = r.text(u"标准描述"_s);
        item.小结 = r.text(u"小结"_s);
        item.满分值 = r.text(u"满分值"_s);
        // The score is kept twice: as formatted text for showing, and as the exact number in
        // score, so an untouched score can be saved again without passing through its text form.
        item.分值 = r.isNull(u"分值"_s) ? QString() : platform::rt::format(r.value(u"分值"_s));
        if (!r.isNull(u"分值"_s))
            item.score = r.number(u"分值"_s);
        item.等级 = r.text(u"等级"_s);
        item.打分说明 = r.text(u"打分说明"_s);
        // Raw values, Nulls included, because save compares against them and puts them into the
        // condition of its UPDATE.
        item.read = {r.value(u"等级"_s), r.value(u"分值"_s), r.value(u"打分说明"_s)};
        const bool graded = r.flag(u"等级分值"_s);
        const bool direct = r.flag(u"直接打分"_s);
        // Null flags count as "scored directly", as the grids always sorted them.
        const bool gradedNull = r.isNull(u"等级分值"_s) || r.isNull(u"直接打分"_s);
        // With both flags known, a line is scored directly only when 等级分值 is 0 and 直接打分 is 1. The
        // pairs 1/0 and 1/1 give a line with a grade legend, and 0/0 gives one with a band legend,
        // since graded is then false in the call of legend.
        item.graded = !gradedNull && (graded || !direct);
        if (item.graded)
            item.legend = legend(item.项目ID, graded);
        loaded.items << item;
    }
    auto opinion = s_.db().first(
        u"SELECT 部门编号, 岗位编号, 考评意见 FROM 考评意见 WHERE 考评表索引ID = ? AND 部门编号 = ? AND 岗位编号 = ?"_s,
        {sheetId, u.CurrentDeptCode, u.CurrentPostCode});
    if (opinion)
        loaded.opinion = opinion->text(u"考评意见"_s);
    else if (!posts.isEmpty())
        // None of the post chosen at login: a save stores the opinion in the
        // row of another of the user's posts, when there is one.
        opinion = s_.db().first(u"SELECT 部门编号, 岗位编号, 考评意见 FROM 考评意见 WHERE 考评表索引ID = ? AND 岗位编号 IN ("_s
                                    + platform::boundMarks(int(posts.size())) + u")"_s,
                                withPosts({sheetId}, posts));
    if (opinion)
        loaded.opinionRead = {true, opinion->value(u"部门编号"_s), opinion->value(u"岗位编号"_s),
                              opinion->value(u"考评意见"_s)};
    return loaded;
}

// Builds one line per standard. A standard with grade A and score 90 gives "A%90"; a band with 小于
// 100, 大于等于 90 and score 5 gives "100 - 90%5", upper bound first. A Null score is shown as 0.
QString ScoreEntryService::legend(qint64 itemId, bool graded)
{
    QStringList lines;
    for (const platform::Row& r : s_.db().query(
             u"SELECT 等级, 分值, 大于等于, 小于 FROM 项目考评标准 WHERE 项目ID = ?"_s, {itemId})) {
        const QString score = r.isNull(u"分值"_s) ? u"0"_s : platform::rt::format(r.value(u"分值"_s));
        if (graded)
            lines << r.text(u"等级"_s) + u'%' + score;
        else
            lines << platform::rt::format(r.value(u"小于"_s)) + u" - "_s
                         + platform::rt::format(r.value(u"大于等于"_s)) + u'%' + score;
    }
    return lines.join(u"\r\n"_s);
}

ScoreCheck ScoreEntryService::checkScore(const QString& typed, const QString& fullMark)
{
    // Full-width digits are turned into plain ones and outer blanks dropped before the test, the
    // same steps typedScore takes, so the number checked is the number stored.
    const QString t = platform::rt::asciiDigits(typed).trimmed();
    // A score is stored and checked as val() reads it: a comma would cut it
    // short ("1,000" read as 1, "85,5" as 85), so it is refused.
    if (!platform::rt::isPlainNumber(t))
        return ScoreCheck::NotNumeric;
    // The full mark itself is allowed: with a full mark of 10, "10" passes and "10.5" is refused.
    if (platform::rt::val(fullMark) < platform::rt::val(t))
        return ScoreCheck::AboveFullMark;
    return ScoreCheck::Ok;
}

double ScoreEntryService::typedScore(const QString& typed)
{
    return platform::rt::val(platform::rt::asciiDigits(typed).trimmed());
}

// Only rows marked 已打分 count, so posts that have not scored yet do not enter the result. Called
// within save, it already sees the rows that save has just written.
double ScoreEntryService::itemScore(qint64 lineId)
{
    QList<run::ScoreRow> rows;
    for (const platform::Row& r : s_.db().query(
             u"SELECT 分值, 权重, 组别, 组别权重, 区域权重 FROM 考评打分表 WHERE 考评表ID = ? AND 已打分 = 1"_s,
             {lineId}))
        rows << run::ScoreRow{r.text(u"组别"_s), r.number(u"分值"_s), r.number(u"权重"_s),
                              r.number(u"组别权重"_s), r.number(u"区域权重"_s)};
    return run::itemScore(rows);
}

void ScoreEntryService::recompute(qint64 lineId)
{
    // The result goes through the text form run::enteredItemScoreText gives it and back to a
    // number, so the stored score is the value that text shows, not the unrounded calculation.
    const QString text = run::enteredItemScoreText(itemScore(lineId));
    s_.db().exec(u"UPDATE 考评表 SET 分值 = ? WHERE ID = ?"_s, {platform::rt::val(text), lineId});
}

SavedScores ScoreEntryService::save(const ScoreSave& save, const QStringList& posts)
{
    // These checks run before the transaction opens and before the test for a missing sheet. A
    // grade row without a picked grade is passed over; one with a picked grade, score "0" and a
    // blank note stops the whole save.
    for (const GradeEntry& g : save.grades)
        if (!g.grade.trimmed().isEmpty() && platform::rt::val(g.score.trimmed()) == 0 && g.note.trimmed().isEmpty())
            throw platform::RuleError(texts::zeroNeedsNote());
    for (const ScoreEntry& e : save.scores)
        if (e.score && *e.score == 0 && e.note.trimmed().isEmpty())
            throw platform::RuleError(texts::zeroNeedsNote());
    // The result starts as a copy of the listed values, one element per entry in the same order.
    // The loops below replace element i only when entry i is written, so skipped entries keep what
    // they were listed with.
    SavedScores saved;
    for (const GradeEntry& g : save.grades)
        saved.grades << g.read;
    for (const ScoreEntry& e : save.scores)
        saved.scores << e.read;
    saved.opinion = save.opinionRead;
    if (save.sheetId == 0)
        return saved;
    // Needed before the queries below, which build an IN list from the posts.
    if (posts.isEmpty())
        throw platform::RuleError(texts::notYourRows());

    platform::Db& db = s_.db();
    platform::Transaction tx(db);
    // The sheet's row stays locked until the save ends: publishing, which
    // takes it first as well, cannot finish the sheet in between, and two
    // saves of the sheet take turns.
    const auto sheet = db.first(u"SELECT 考评结束 FROM 考评表索引"_s + db.dialect().lockForUpdate()
                                    + u" WHERE 考评表ID = ?"_s,
                                {save.sheetId});
    // A sheet that no longer exists is refused with the same message as a finished one.
    if (!sheet || sheet->flag(u"考评结束"_s))
        throw platform::RuleError(texts::sheetFinished());
    const int mine = db.scalar(u"SELECT COUNT(*) FROM 考评打分表 WHERE 考评索引ID = ? AND 岗位编号 IN ("_s
                                   + platform::boundMarks(int(posts.size())) + u")"_s,
                               withPosts({save.sheetId}, posts))
                         .toInt();
    // Tests the sheet as a whole, so a user with no score row on it is refused even when no entry
    // would be written. writeRows tests each line again.
    if (mine == 0)
        throw platform::RuleError(texts::notYourRows());

    QDateTime now = s_.clock().now();   // stamped to the second
    // Drops the milliseconds: 10:15:30.789 becomes 10:15:30. All rows of one save share this
    // stamp.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // A row the entry leaves as it was listed is not written: a score another
    // station saved meanwhile stays.
    for (qsizetype i = 0; i < save.grades.size(); ++i) {
        const GradeEntry& g = save.grades[i];
        // No grade picked means nothing to store, not a request to clear the row.
        if (g.grade.trimmed().isEmpty())
            continue;
        // Built from the trimmed texts with empty ones as Null, in the form the columns hold, so
        // that added blanks alone do not count as a change.
        const ScoreRead written{textOrNull(g.grade.trimmed()), numberOrNull(g.score.trimmed()),
                                textOrNull(g.note.trimmed())};
        if (platform::sameAsRead(g.read.等级, written.等级) && platform::sameAsRead(g.read.分值, written.分值)
            && platform::sameAsRead(g.read.打分说明, written.打分说明))
            continue;
        // The values must follow the order of the question marks in the text; 已打分 = 1 is written
        // out and takes none.
        writeRows(save.sheetId, g.lineId, u"等级 = ?, 分值 = ?, czydh = ?, Updatedate = ?, 已打分 = 1, 打分说明 = ?"_s,
                  {written.等级, written.分值, s_.user.CurrentUserCode, now, written.打分说明},
                  platform::AsRead()(u"等级"_s, g.read.等级)(u"分值"_s, g.read.分值)(u"打分说明"_s, g.read.打分说明),
                  posts);
        saved.grades[i] = written;
    }
    for (qsizetype i = 0; i < save.scores.size(); ++i) {
        const ScoreEntry& e = save.scores[i];
        // An empty score cell stores nothing, and its note is left out with it.
        if (!e.score)
            continue;
        const QVariant note = textOrNull(e.note.trimmed());
        // A typed score is written even when it equals the listed one: typing 85 over 85 still
        // sets the user, the time and 已打分. An untouched row is written only if its score or note
        // differs.
        if (!e.edited && platform::sameAsRead(e.read.分值, *e.score) && platform::sameAsRead(e.read.打分说明, note))
            continue;
        writeRows(save.sheetId, e.lineId, u"分值 = ?, czydh = ?, Updatedate = ?, 已打分 = 1, 打分说明 = ?"_s,
                  {*e.score, s_.user.CurrentUserCode, now, note},
                  platform::AsRead()(u"分值"_s, e.read.分值)(u"打分说明"_s, e.read.打分说明), posts);
        // The UPDATE for scores does not touch 等级, so the listed grade is carried over.
        saved.scores[i] = {e.read.等级, *e.score, note};
    }
    writeOpinion(save, posts, saved);
    tx.commit();
    return saved;
}

// Works in two steps. The first UPDATE aims at the row of the login post and department and
// demands that it still holds the listed values; the second copies the same values to the user's
// other posts, without that demand, and leaves out the row just written. The text in set is joined
// into the SQL, so it must hold fixed column names and placeholders only, with the data in
// setValues.
void ScoreEntryService::writeRows(qint64 sheetId, qint64 lineId, const QString& set, const QVariantList& setValues,
                                  const platform::AsRead& asRead, const QStringList& posts)
{
    platform::Db& db = s_.db();
    const QString marks = platform::boundMarks(int(posts.size()));
    // Both updates carry this condition, so neither writes to a finished sheet. Its one
    // placeholder is the sheet's id, which is why sheetId is bound once more after the post
    // values.
    const QString open = u" AND EXISTS (SELECT 1 FROM 考评表索引 WHERE 考评表ID = ? AND 考评结束 = 0)"_s;
    const QString post = u" WHERE 考评表ID = ? AND 考评索引ID = ? AND 部门编号 = ? AND 岗位编号 = ? AND 岗位编号 IN ("_s
                         + marks + u")"_s;
    const QVariantList postValues =
        withPosts({lineId, sheetId, s_.user.CurrentDeptCode, s_.user.CurrentPostCode}, posts);
    if (db.exec(u"UPDATE 考评打分表 SET "_s + set + post + open + asRead.sql(),
                setValues + postValues + QVariantList{sheetId} + asRead.values())
        == 0) {
        // No row was updated, and this lookup finds out why. Without the as-read condition, no
        // match means the login post does not score the line; a match means the row is there but
        // its values have changed.
        if (!db.first(u"SELECT 打分表ID FROM 考评打分表"_s + post, postValues))
            throw platform::RuleError(texts::notYourRows());
        platform::throwChangedByAnotherStation();
    }
    // A user holding several posts that score the line gives each the same.
    db.exec(u"UPDATE 考评打分表 SET "_s + set + u" WHERE 考评表ID = ? AND 考评索引ID = ? AND 岗位编号 IN ("_s + marks
                + u") AND (部门编号 IS NULL OR 部门编号 <> ? OR 岗位编号 <> ?)"_s + open,
            setValues + withPosts({lineId, sheetId}, posts)
                + QVariantList{s_.user.CurrentDeptCode, s_.user.CurrentPostCode, sheetId});
    // Has to come after both updates, because the weighted score is taken from the rows of all
    // posts on the line.
    recompute(lineId);
}

// Updates the opinion row found by load, or adds one under the login post when there was none. It
// runs inside save's transaction, so a conflict thrown here also undoes the scores written before
// it.
void ScoreEntryService::writeOpinion(const ScoreSave& save, const QStringList& posts, SavedScores& saved)
{
    platform::Db& db = s_.db();
    const OpinionRead& read = save.opinionRead;
    const QVariant opinion = textOrNull(save.opinion);
    if (read.stored) {
        // An opinion left as listed is not written again.
        if (platform::sameAsRead(read.考评意见, opinion))
            return;
        // The department belongs to the as-read condition because the WHERE part names only the
        // sheet and the post.
        const platform::AsRead asRead = platform::AsRead()(u"部门编号"_s, read.部门编号)(u"考评意见"_s, read.考评意见);
        if (db.exec(u"UPDATE 考评意见 SET 评分人 = ?, 考评意见 = ? WHERE 考评表索引ID = ? AND 岗位编号 = ?"_s + asRead.sql(),
                    QVariantList{s_.user.CurrentUserName, opinion, save.sheetId, read.岗位编号} + asRead.values())
            == 0)
            platform::throwChangedByAnotherStation();
        // Only the text changes; department and post stay those of the row that was listed, which
        // may belong to another of the user's posts.
        saved.opinion.考评意见 = opinion;
        return;
    }
    // The first save of the user's posts on the sheet adds the row; one
    // another station added meanwhile is not overwritten.
    const int added = db.exec(
        u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 评分人, 考评意见) SELECT ?, ?, ?, ?, ?"
        " WHERE NOT EXISTS (SELECT 1 FROM 考评意见 WHERE 考评表索引ID = ? AND 岗位编号 IN ("_s
            + platform::boundMarks(int(posts.size())) + u"))"_s,
        withPosts({save.sheetId, s_.user.CurrentDeptCode, s_.user.CurrentPostCode, s_.user.CurrentUserName, opinion,
                   save.sheetId},
                  posts));
    // One row added makes it the stored row for the next save, even when the opinion is empty. No
    // row added means one of the posts already has an opinion: an entered text is then reported as
    // a conflict, while an empty one has nothing to lose and passes.
    if (added == 1)
        saved.opinion = {true, s_.user.CurrentDeptCode, s_.user.CurrentPostCode, opinion};
    else if (!platform::nullWhenBound(opinion))
        platform::throwChangedByAnotherStation();
}

} // namespace evaluation::entry
