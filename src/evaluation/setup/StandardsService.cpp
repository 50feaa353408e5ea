/*
 * Reads and writes the scoring standards of an item, the rows of 项目考评标准, and copies them between
 * items. Adding and changing check the trimmed entry before a transaction opens; inside it
 * requireOwnItem comes first, then for a change or a deletion the locked comparison with the
 * listed row, then the statement and the commit. Rows become Standard values through one reader,
 * so the list, the comparison and the copy's answer share one text form of a number. Grade and
 * band writes name different columns and leave the other kind's columns out.
 */
#include "evaluation/setup/StandardsService.h"

#include "evaluation/setup/SetupAccess.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/AsRead.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation::setup {

namespace {

// Null gives an empty text, which keeps it apart from a stored 0. Fifteen significant digits hide
// binary rounding: a stored 0.30000000000000004 reads "0.3", and 85.50 reads "85.5".
QString standardNumberText(const platform::Row& r, const QString& column)
{
    if (r.isNull(column))
        return {};
    const double v = r.number(column);
    return QString::number(v, 'g', 15);
}

// The row must carry these six columns. lockedAsListed spells them out in its own SELECT, so a
// field added here has to be added there as well as in standardColumns.
Standard standardOf(const platform::Row& r)
{
    Standard s;
    s.id = r.integer(u"标准ID"_s);
    s.等级 = r.text(u"等级"_s);
    s.分值 = standardNumberText(r, u"分值"_s);
    s.大于等于 = standardNumberText(r, u"大于等于"_s);
    s.小于 = standardNumberText(r, u"小于"_s);
    s.备注 = r.text(u"备注"_s);
    return s;
}

// Works on its own copy and leaves the id alone. A box holding only blanks becomes empty, so the
// checks treat it as not filled in.
Standard trimmedStandard(Standard e)
{
    e.等级 = e.等级.trimmed();
    e.分值 = e.分值.trimmed();
    e.大于等于 = e.大于等于.trimmed();
    e.小于 = e.小于.trimmed();
    e.备注 = e.备注.trimmed();
    return e;
}

// The entries are checked numbers by now (gradeProblem, bandProblem).
QVariant standardNumberOrNull(const QString& text)
{
    // An empty text is bound as a Null of type double, not as 0. The fallback 0 is reached only by
    // a caller that skipped the checks, so they must run first.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(enteredNumber(text).value_or(0));
}

QString notANumberText(const QString& box) { return box + u"必须是数字！"_s; }

// A standard as the list shows it: its numbers written as a stored number is
// listed, its texts trimmed.
Standard standardAsListed(Standard e)
{
    // Both sides of the comparison in lockedAsListed need one spelling. A listed entry still
    // holding "85.50" as typed becomes "85.5", the text standardOf gives for the stored number;
    // text that is no number stays as it is.
    e = trimmedStandard(e);
    for (QString* number : {&e.分值, &e.大于等于, &e.小于})
        if (const std::optional<double> n = enteredNumber(*number))
            *number = QString::number(*n, 'g', 15);
    return e;
}

// The standard under the row lock, still as the list showed it: of two
// stations writing one standard, the second waits and finds the first's.
// False when it is gone; one changed refuses.
bool lockedAsListed(shell::Session& s, qint64 itemId, const Standard& listed)
{
    // The caller must have its transaction open, since the row lock lasts no longer than that.
    // Asking for 项目ID too makes a standard of another item count as gone, which matters because
    // requireOwnItem was asked about this item only.
    const auto r = s.db().first(u"SELECT 标准ID, 等级, 分值, 大于等于, 小于, 备注 FROM 项目考评标准"_s
                                    + s.db().dialect().lockForUpdate() + u" WHERE 标准ID = ? AND 项目ID = ?"_s,
                                {listed.id, itemId});
    if (!r)
        return false;
    // Compares the id and the five texts. 序, czydh and Updatedate are not part of a Standard, so a
    // row that was only given another position still passes.
    if (standardOf(*r) != standardAsListed(listed))
        platform::throwChangedByAnotherStation();
    return true;
}

// Carries only the message. A caller that wants to focus the box has to ask gradeProblem or
// bandProblem itself.
void refuseStandard(const EntryProblem& p)
{
    if (p)
        throw platform::RuleError(p.text);
}

// Wider than standardOf needs, because copy also takes 序, czydh and Updatedate from the row.
const QString standardColumns = u"标准ID, 项目ID, 等级, 分值, 大于等于, 小于, 序, 备注, czydh, Updatedate"_s;

} // namespace

QList<Standard> StandardsService::standards(qint64 itemId)
{
    QList<Standard> result;
    for (const platform::Row& r :
         s_.db().query(u"SELECT "_s + standardColumns + u" FROM 项目考评标准 WHERE 项目ID = ? ORDER BY 序"_s, {itemId}))
        result.append(standardOf(r));
    return result;
}

// A grade is stored as its boxes hold it, empty boxes too (an empty score
// as Null): only a score that is no number is refused, as its column
// refuses it.
EntryProblem StandardsService::gradeProblem(const Standard& entry)
{
    const Standard e = trimmedStandard(entry);
    if (!e.分值.isEmpty() && !enteredNumber(e.分值))
        return {notANumberText(u"分值"_s), StandardField::Score};
    return {};
}

// Tests in a fixed order, and the first failure wins: both limits present, both limits numbers,
// their order, then the score. With both limits empty the user is sent to the lower box.
EntryProblem StandardsService::bandProblem(const Standard& entry)
{
    const Standard e = trimmedStandard(entry);
    if (e.大于等于.isEmpty())
        return {u"请输入大于等于的分值！"_s, StandardField::Lower};
    if (e.小于.isEmpty())
        return {u"请输入小于的分值！"_s, StandardField::Upper};
    const std::optional<double> lower = enteredNumber(e.大于等于);
    if (!lower)
        return {notANumberText(u"大于等于"_s), StandardField::Lower};
    const std::optional<double> upper = enteredNumber(e.小于);
    if (!upper)
        return {notANumberText(u"小于"_s), StandardField::Upper};
    // The upper limit is exclusive, so equal limits would hold no score: 60 to 70 passes, 70 to 70
    // is refused. Written as a negation, the test also refuses a limit that does not compare at
    // all.
    if (!(*lower < *upper))
        return {u"小于分值必须大于大于等于分值！"_s, StandardField::Upper};
    if (e.分值.isEmpty())
        return {u"请输入考评分值！"_s, StandardField::Score};
    if (!enteredNumber(e.分值))
        return {notANumberText(u"考评分值"_s), StandardField::Score};
    return {};
}

qint64 StandardsService::addGrade(qint64 itemId, const Standard& entry, int order)
{
    refuseStandard(gradeProblem(entry));
    const Standard e = trimmedStandard(entry);
    platform::Transaction tx(s_.db());
    requireOwnItem(s_, itemId);
    // 大于等于 and 小于 are not named, so they get their column defaults. The last argument names the
    // key column whose new value is returned.
    const qint64 id = s_.db().insert(
        u"INSERT INTO 项目考评标准 (项目ID, 等级, 分值, 备注, 序, czydh, Updatedate) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
        {itemId, e.等级, standardNumberOrNull(e.分值), e.备注, order, s_.user.CurrentUserCode, s_.clock().now()}, u"标准ID"_s);
    tx.commit();
    return id;
}

qint64 StandardsService::addBand(qint64 itemId, const Standard& entry, int order)
{
    refuseStandard(bandProblem(entry));
    const Standard e = trimmedStandard(entry);
    platform::Transaction tx(s_.db());
    requireOwnItem(s_, itemId);
    // 等级 is left out here as the limits are in addGrade. bandProblem has made sure that all three
    // numbers are present, so none of them is written as Null.
    const qint64 id = s_.db().insert(
        u"INSERT INTO 项目考评标准 (项目ID, 大于等于, 小于, 分值, 备注, 序, czydh, Updatedate)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {itemId, standardNumberOrNull(e.大于等于), standardNumberOrNull(e.小于), standardNumberOrNull(e.分值), e.备注, order,
         s_.user.CurrentUserCode, s_.clock().now()},
        u"标准ID"_s);
    tx.commit();
    return id;
}

void StandardsService::updateGrade(qint64 itemId, const Standard& entry, int order, const Standard& listed)
{
    refuseStandard(gradeProblem(entry));
    const Standard e = trimmedStandard(entry);
    platform::Transaction tx(s_.db());
    requireOwnItem(s_, itemId);
    if (!lockedAsListed(s_, itemId, listed))
        throw platform::RuleError(u"该考评标准已被删除。"_s);
    // The lock was taken on listed.id but the row is written by the entry's id, so a caller must
    // pass the same standard in both. Any count but one leaves before the commit.
    if (s_.db().exec(u"UPDATE 项目考评标准 SET 等级 = ?, 分值 = ?, 备注 = ?, 序 = ?, czydh = ?, Updatedate = ?"
                     " WHERE 标准ID = ? AND 项目ID = ?"_s,
                     {e.等级, standardNumberOrNull(e.分值), e.备注, order, s_.user.CurrentUserCode, s_.clock().now(), e.id,
                      itemId})
        != 1)
        throw platform::RuleError(u"该考评标准已被删除。"_s);
    tx.commit();
}

void StandardsService::updateBand(qint64 itemId, const Standard& entry, int order, const Standard& listed)
{
    refuseStandard(bandProblem(entry));
    const Standard e = trimmedStandard(entry);
    platform::Transaction tx(s_.db());
    requireOwnItem(s_, itemId);
    if (!lockedAsListed(s_, itemId, listed))
        throw platform::RuleError(u"该考评标准已被删除。"_s);
    // The values are bound by position: the SET columns in order, then the two keys. 等级 keeps what
    // the row holds.
    if (s_.db().exec(u"UPDATE 项目考评标准 SET 大于等于 = ?, 小于 = ?, 分值 = ?, 备注 = ?, 序 = ?"
                     " WHERE 标准ID = ? AND 项目ID = ?"_s,
                     {standardNumberOrNull(e.大于等于), standardNumberOrNull(e.小于), standardNumberOrNull(e.分值), e.备注, order, e.id,
                      itemId})
        != 1)
        throw platform::RuleError(u"该考评标准已被删除。"_s);
    tx.commit();
}

void StandardsService::deleteStandard(qint64 itemId, const Standard& listed)
{
    platform::Transaction tx(s_.db());
    requireOwnItem(s_, itemId);
    // A standard gone already is as the user wanted it.
    if (lockedAsListed(s_, itemId, listed))
        platform::requireAsRead(
            s_.db().exec(u"DELETE FROM 项目考评标准 WHERE 标准ID = ? AND 项目ID = ?"_s, {listed.id, itemId}));
    // Also reached when the row was gone already; the call then ends normally with nothing
    // deleted. A changed row has thrown before this.
    tx.commit();
}

QList<CopyChoice> StandardsService::systems()
{
    QList<CopyChoice> result;
    // Without an ORDER BY the order is whatever the database returns.
    for (const platform::Row& r : s_.db().query(u"SELECT 标识ID, 体系编号, 体系名称 FROM 考评体系标识"_s))
        result.append({r.integer(u"标识ID"_s), r.text(u"体系编号"_s) + u' ' + r.text(u"体系名称"_s)});
    return result;
}

QList<CopyChoice> StandardsService::items(qint64 systemId, bool graded)
{
    // Only 等级分值 decides, and in SQL a Null there matches neither condition, so such an item
    // appears in neither list.
    const QString sql = graded ? u"SELECT 项目ID, 项目编号, 项目名称 FROM 考评项目 WHERE 标识ID = ? AND 等级分值 <> 0"_s
                               : u"SELECT 项目ID, 项目编号, 项目名称 FROM 考评项目 WHERE 标识ID = ? AND 等级分值 = 0"_s;
    QList<CopyChoice> result;
    for (const platform::Row& r : s_.db().query(sql, {systemId}))
        result.append({r.integer(u"项目ID"_s), r.text(u"项目编号"_s) + u' ' + r.text(u"项目名称"_s)});
    return result;
}

QList<Standard> StandardsService::copy(qint64 targetItemId, qint64 sourceItemId, bool keep)
{
    // Refused before anything is touched: without keep, the DELETE below would empty the source
    // before it is read.
    if (targetItemId == sourceItemId)
        throw platform::RuleError(u"不能从正在设置的考评项目本身复制考评标准，请选择其他考评项目！"_s);
    platform::Db& db = s_.db();
    platform::Transaction tx(db);
    // Only the target is checked, because the source is merely read and may belong to another
    // post's system.
    requireOwnItem(s_, targetItemId);
    if (!keep)
        db.exec(u"DELETE FROM 项目考评标准 WHERE 项目ID = ?"_s, {targetItemId});
    QList<Standard> copies;
    for (const platform::Row& r :
         db.query(u"SELECT "_s + standardColumns + u" FROM 项目考评标准 WHERE 项目ID = ?"_s, {sourceItemId})) {
        Standard s = standardOf(r);
        // The raw column values are passed on, not the texts of s, so a Null stays Null and a
        // number keeps its full precision. czydh and Updatedate are the source row's, not the
        // current user and time. The returned standard takes the new key, so it can be changed or
        // deleted as listed.
        s.id = db.insert(u"INSERT INTO 项目考评标准 (项目ID, 等级, 分值, 大于等于, 小于, 序, 备注, czydh, Updatedate)"
                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                         {targetItemId, r.value(u"等级"_s), r.value(u"分值"_s), r.value(u"大于等于"_s),
                          r.value(u"小于"_s), r.value(u"序"_s), r.value(u"备注"_s), r.value(u"czydh"_s),
                          r.value(u"Updatedate"_s)},
                         u"标准ID"_s);
        copies.append(s);
    }
    tx.commit();
    // Holds the new rows only: with keep, a target of three standards given two more ends with
    // five, and two are returned.
    return copies;
}

} // namespace evaluation::setup
