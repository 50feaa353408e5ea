/*
 * Keeps saved routing paths in two tables, the paths in XZ自定义流转路径设置 and their steps in
 * XZ自定义流转路径详细, where LJID holds the path's ID. Path lists come through routesOf and step lists
 * through steps, which turn rows into plain values. A write opens its Transaction first, works out
 * the owner, checks the right against that owner and only then touches rows; a throw before commit
 * leaves nothing written. Renaming, deleting and replacing also compare the locked row with the
 * copy the caller was shown. Step numbers follow list order, which deleteStep and moveStep restore
 * through renumber.
 */
#include "documents/routes/SavedRouteService.h"

#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "shell/MenuPermissionService.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The menu item whose grant lets a post maintain the common paths.
const QString commonRoutesMenuItem = u"公共流转路径设置"_s;

// An empty text becomes an invalid QVariant, which stands for NULL. Only the two approver columns
// go through here; department and post texts are bound as they come.
QVariant stepTextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

SavedRouteService::SavedRouteService(platform::Db& db, const shell::CurrentUser& user)
    : db_(db), user_(user)
{
}

namespace {

// The values are filled in by place, so their order must follow the members of SavedRoute: owner
// and name are both strings, and swapping them would still compile.
SavedRoute routeOf(const platform::Row& r)
{
    return {r.integer(u"ID"_s), r.text(u"工号"_s), r.text(u"路径名称"_s), int(r.integer(u"单级"_s))};
}

// Also filled by place, with six strings in a row. LJID is not carried over, so a step does not
// know its path and routeOfStep has to look it up.
SavedRouteStep stepOf(const platform::Row& r)
{
    return {r.integer(u"ID"_s), int(r.integer(u"序号"_s)), r.text(u"部门编号"_s), r.text(u"部门名称"_s),
            r.text(u"岗位编号"_s), r.text(u"岗位名称"_s), r.text(u"审批人"_s), r.text(u"审批人Eng"_s)};
}

// What a step says, whatever place a move gave it since.
bool sameStep(const SavedRouteStep& a, const SavedRouteStep& b)
{
    // Compared field by field because SavedRouteStep's own == would include the position: a step
    // listed at 2 and since moved to 3 still matches and can be replaced or deleted.
    return a.departmentCode == b.departmentCode && a.departmentName == b.departmentName && a.postCode == b.postCode
        && a.postName == b.postName && a.approverName == b.approverName
        && a.approverEnglishName == b.approverEnglishName;
}

} // namespace

// The condition goes into the statement as it stands, so callers pass fixed text with a ? for each
// value and give the values in the same order.
QList<SavedRoute> SavedRouteService::routesOf(const QString& where, const QVariantList& values) const
{
    const platform::Rows rows =
        db_.query(u"SELECT ID, 工号, 路径名称, 单级 FROM XZ自定义流转路径设置 WHERE "_s + where, values);
    QList<SavedRoute> result;
    result.reserve(rows.size());
    for (const platform::Row& r : rows)
        result.append(routeOf(r));
    return result;
}

QList<SavedRoute> SavedRouteService::ownRoutes() const
{
    // The staff number 00000000 owns the common paths, which are nobody's own.
    return routesOf(u"工号 = ? AND 工号 <> ?"_s, {user_.CurrentUserCode, commonRouteOwner});
}

QList<SavedRoute> SavedRouteService::commonRoutes() const
{
    return routesOf(u"工号 = ?"_s, {commonRouteOwner});
}

QList<SavedRoute> SavedRouteService::ownAndCommonRoutes() const
{
    // One query with OR rather than two lists joined: for the user 00000000 both halves match the
    // same rows, and each path still comes once.
    return routesOf(u"工号 = ? OR 工号 = ?"_s, {user_.CurrentUserCode, commonRouteOwner});
}

std::optional<SavedRoute> SavedRouteService::route(qint64 id) const
{
    const QList<SavedRoute> found = routesOf(u"ID = ?"_s, {id});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QList<SavedRouteStep> SavedRouteService::steps(qint64 routeId) const
{
    // Callers that renumber go by a step's place in this list, not by its stored 序号, so the order
    // here decides the numbers they write.
    const platform::Rows rows = db_.query(
        u"SELECT ID, LJID, 序号, 部门编号, 部门名称, 岗位编号, 岗位名称, 审批人, 审批人Eng"
        " FROM XZ自定义流转路径详细 WHERE LJID = ? ORDER BY 序号, ID"_s,
        {routeId});
    QList<SavedRouteStep> result;
    result.reserve(rows.size());
    for (const platform::Row& r : rows)
        result.append(stepOf(r));
    return result;
}

bool SavedRouteService::mayMaintainCommonRoutes() const
{
    const shell::CurrentUser& u = user_;
    // These two codes pass before any grant is read, so they need no current post.
    if (u.CurrentUserCode == shell::superUserCode() || u.CurrentUserCode == commonRouteOwner)
        return true;
    if (u.CurrentPostCode.isEmpty())
        return false;
    // As the menu shows it: the last grant of the item decides.
    bool granted = false;
    // The loop runs on after a match: grants of true and then false for the item end as false.
    // With no match the answer stays false.
    for (const shell::MenuGrant& g : shell::MenuPermissionService(db_).grants(u.CurrentPostCode))
        if (g.formName == commonRoutesMenuItem)
            granted = g.popedom;
    return granted;
}

QString SavedRouteService::ownerCode(RouteOwner owner) const
{
    return owner == RouteOwner::Common ? commonRouteOwner : user_.CurrentUserCode;
}

void SavedRouteService::checkMayChange(const QString& owner) const
{
    // The test for an empty code keeps a user without a staff number from counting as the owner of
    // paths whose 工号 is empty. The user 00000000 passes here for the common paths.
    if (owner == user_.CurrentUserCode && !owner.isEmpty())
        return;
    if (owner != commonRouteOwner)
        throw platform::RuleError(texts::notOwnRoute);
    if (!mayMaintainCommonRoutes())
        throw platform::RuleError(texts::noCommonRight);
}

// Names are compared within one owner only, so a user's own path may share its name with a common
// one. `except` is the path being renamed, or 0 for a new one.
void SavedRouteService::checkNameFree(const QString& owner, const QString& name, qint64 except) const
{
    // Compared here, exactly: the database would ignore case and trailing blanks.
    for (const SavedRoute& r : routesOf(u"工号 = ?"_s, {owner}))
        if (r.id != except && r.name == name)
            throw platform::RuleError(name + texts::nameTaken);
}

// The owner comes from the stored row, not from the copy the caller holds, so the right is checked
// against what the database says now.
QString SavedRouteService::ownerOfRoute(qint64 id) const
{
    const auto row = db_.first(u"SELECT 工号 FROM XZ自定义流转路径设置 WHERE ID = ?"_s, {id});
    if (!row)
        throw platform::RuleError(texts::routeMissing);
    return row->text(u"工号"_s);
}

qint64 SavedRouteService::routeOfStep(qint64 stepId) const
{
    const auto row = db_.first(u"SELECT LJID FROM XZ自定义流转路径详细 WHERE ID = ?"_s, {stepId});
    if (!row)
        throw platform::RuleError(texts::stepMissing);
    return row->integer(u"LJID"_s);
}

qint64 SavedRouteService::addRoute(RouteOwner owner, const QString& name, bool stepByStep)
{
    return saveRoute(owner, name, stepByStep, {});
}

// The ID and position inside the given steps are ignored: steps that carry positions 5, 5 and 9
// are stored as 1, 2 and 3. The path goes in first because its new ID becomes their LJID.
qint64 SavedRouteService::saveRoute(RouteOwner owner, const QString& name, bool stepByStep,
                                    const QList<SavedRouteStep>& steps)
{
    platform::Transaction tx(db_);
    const QString code = ownerCode(owner);
    checkMayChange(code);
    checkNameFree(code, name, 0);
    const qint64 id = db_.insert(u"INSERT INTO XZ自定义流转路径设置 (工号, 路径名称, 单级) VALUES (?, ?, ?)"_s,
                                 {code, name, stepByStep ? 0 : 1}, u"ID"_s);
    for (int i = 0; i < steps.size(); ++i)
        insertStep(id, i + 1, steps[i]);
    tx.commit();
    return id;
}

// Call it inside an open Transaction, so that the row lock covers the write that follows. All four
// fields are compared, so a changed mode refuses just as a changed name does.
void SavedRouteService::requireRouteAsListed(const SavedRoute& listed) const
{
    const auto r = db_.first(u"SELECT ID, 工号, 路径名称, 单级 FROM XZ自定义流转路径设置"_s + db_.dialect().lockForUpdate()
                                 + u" WHERE ID = ?"_s,
                             {listed.id});
    if (!r)
        throw platform::RuleError(texts::routeMissing);
    if (routeOf(*r) != listed)
        platform::throwChangedByAnotherStation();
}

void SavedRouteService::requireStepAsListed(const SavedRouteStep& listed) const
{
    const auto r = db_.first(u"SELECT ID, LJID, 序号, 部门编号, 部门名称, 岗位编号, 岗位名称, 审批人, 审批人Eng"
                             " FROM XZ自定义流转路径详细"_s + db_.dialect().lockForUpdate() + u" WHERE ID = ?"_s,
                             {listed.id});
    if (!r)
        throw platform::RuleError(texts::stepMissing);
    if (!sameStep(stepOf(*r), listed))
        platform::throwChangedByAnotherStation();
}

void SavedRouteService::renameRoute(const SavedRoute& listed, const QString& name, bool stepByStep)
{
    platform::Transaction tx(db_);
    const QString owner = ownerOfRoute(listed.id);
    checkMayChange(owner);
    // Excepting the path itself lets a user change only the mode and keep the name.
    checkNameFree(owner, name, listed.id);
    requireRouteAsListed(listed);
    // The owner stands in the condition again, so a path that changed hands after ownerOfRoute
    // read it matches no row.
    platform::requireAsRead(db_.exec(u"UPDATE XZ自定义流转路径设置 SET 路径名称 = ?, 单级 = ? WHERE ID = ? AND 工号 = ?"_s,
                                     {name, stepByStep ? 0 : 1, listed.id, owner}));
    tx.commit();
}

void SavedRouteService::deleteRoute(const SavedRoute& listed)
{
    platform::Transaction tx(db_);
    const QString owner = ownerOfRoute(listed.id);
    checkMayChange(owner);
    requireRouteAsListed(listed);
    platform::requireAsRead(
        db_.exec(u"DELETE FROM XZ自定义流转路径设置 WHERE ID = ? AND 工号 = ?"_s, {listed.id, owner}));
    tx.commit();
}

// Opens no transaction and checks no right; saveRoute and appendStep do both first. The place
// comes from `position`, not from step.position.
qint64 SavedRouteService::insertStep(qint64 routeId, int position, const SavedRouteStep& step)
{
    return db_.insert(u"INSERT INTO XZ自定义流转路径详细"
                      " (LJID, 序号, 部门编号, 部门名称, 岗位编号, 岗位名称, 审批人, 审批人Eng)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {routeId, position, step.departmentCode, step.departmentName, step.postCode, step.postName,
                       stepTextOrNull(step.approverName), stepTextOrNull(step.approverEnglishName)},
                      u"ID"_s);
}

qint64 SavedRouteService::appendStep(qint64 routeId, const SavedRouteStep& step)
{
    platform::Transaction tx(db_);
    checkMayChange(ownerOfRoute(routeId));
    // With three steps stored, the new one gets 4. This is the next free number as long as the
    // steps are numbered from 1 without gaps.
    const int count = int(db_.scalar(u"SELECT COUNT(*) FROM XZ自定义流转路径详细 WHERE LJID = ?"_s, {routeId}).toLongLong());
    const qint64 id = insertStep(routeId, count + 1, step);
    tx.commit();
    return id;
}

void SavedRouteService::replaceStep(const SavedRouteStep& listed, const SavedRouteStep& step)
{
    platform::Transaction tx(db_);
    checkMayChange(ownerOfRoute(routeOfStep(listed.id)));
    requireStepAsListed(listed);
    platform::requireAsRead(db_.exec(u"UPDATE XZ自定义流转路径详细 SET 部门编号 = ?, 部门名称 = ?, 岗位编号 = ?, 岗位名称 = ?,"
                                     " 审批人 = ?, 审批人Eng = ? WHERE ID = ?"_s,
                                     {step.departmentCode, step.departmentName, step.postCode, step.postName,
                                      stepTextOrNull(step.approverName), stepTextOrNull(step.approverEnglishName),
                                      listed.id}));
    tx.commit();
}

// Gives the IDs consecutive numbers in list order: two IDs with `from` 2 get 2 and 3. It relies on
// the caller's transaction, so that a failure halfway leaves no mixed numbering.
void SavedRouteService::renumber(const QList<qint64>& stepIds, int from)
{
    for (int i = 0; i < stepIds.size(); ++i)
        db_.exec(u"UPDATE XZ自定义流转路径详细 SET 序号 = ? WHERE ID = ?"_s, {from + i, stepIds[i]});
}

void SavedRouteService::deleteStep(const SavedRouteStep& listed)
{
    platform::Transaction tx(db_);
    // Read before the delete, since the step's row is the only link to its path.
    const qint64 routeId = routeOfStep(listed.id);
    checkMayChange(ownerOfRoute(routeId));
    requireStepAsListed(listed);
    platform::requireAsRead(db_.exec(u"DELETE FROM XZ自定义流转路径详细 WHERE ID = ?"_s, {listed.id}));
    QList<qint64> rest;
    // Read again after the delete in the same transaction, so the removed step is no longer
    // listed: of 1, 2, 3 without 2, the steps at 1 and 3 become 1 and 2.
    for (const SavedRouteStep& s : steps(routeId))
        rest.append(s.id);
    renumber(rest, 1);
    tx.commit();
}

// Takes only the ID, so the step is not compared with a listed copy; its neighbour is the one
// stored now. Only the sign of `by` counts, and 0 moves down.
bool SavedRouteService::moveStep(qint64 stepId, int by)
{
    platform::Transaction tx(db_);
    const qint64 routeId = routeOfStep(stepId);
    checkMayChange(ownerOfRoute(routeId));
    const QList<SavedRouteStep> all = steps(routeId);
    qsizetype at = 0;
    while (at < all.size() && all[at].id != stepId)
        ++at;
    const qsizetype other = at + (by < 0 ? -1 : 1);
    // `at` equals the size when the step is not in the list. Returning here skips the commit, and
    // nothing has been written yet.
    if (at >= all.size() || other < 0 || other >= all.size())
        return false;
    // Both get the position of their rows, as the list shows them.
    const qsizetype upper = std::min(at, other);
    // Moving the second of A, B, C down gives at 1, other 2 and upper 1, so C gets 2 and B gets 3.
    // Moving C up picks the same pair and writes the same numbers.
    renumber({all[upper + 1].id, all[upper].id}, int(upper) + 1);
    tx.commit();
    return true;
}

} // namespace documents
