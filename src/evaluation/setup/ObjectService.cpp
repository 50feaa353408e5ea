/*
 * Reads and writes the objects evaluated under a system, and fills the choice lists from which
 * they are picked. Reads return the values as stored; a write carries them back next to the new
 * ones and puts them into its WHERE clause, so a row changed in between is not overwritten. Each
 * public write opens a transaction, calls requireOwnSystem and commits last, so an exception on
 * the way skips the commit.
 */
#include "evaluation/setup/ObjectService.h"

#include "evaluation/setup/SetupAccess.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation::setup {

namespace {

EvaluatedObject evaluatedObjectOf(const platform::Row& r)
{
    EvaluatedObject o;
    o.id = r.integer(u"ID"_s);
    o.code = r.text(u"对象编号"_s);
    o.name = r.text(u"对象名称"_s);
    // Keeps NULL apart from an empty name; the later comparison with the stored row needs the
    // difference.
    o.nameIsNull = r.isNull(u"对象名称"_s);
    return o;
}

QList<ListEntry> listEntries(const platform::Rows& rows, const QString& codeColumn, const QString& nameColumn)
{
    QList<ListEntry> result;
    for (const platform::Row& r : rows) {
        const QString code = r.text(codeColumn);
        // Code 01 with the name Sales is shown as "01 Sales", while the entry's first part stays
        // the bare code.
        result.append({code, code + u' ' + r.text(nameColumn)});
    }
    return result;
}

} // namespace

// Pairs the new values with the listed ones. A name that was NULL goes back as a null QVariant,
// not as an empty text, so that it is compared as NULL.
ObjectWrite EvaluatedObject::changedTo(const QString& newCode, const QVariant& newName) const
{
    return {id, newCode, newName, code, nameIsNull ? QVariant() : QVariant(name)};
}

QList<EvaluatedObject> ObjectService::objects(qint64 systemId)
{
    QList<EvaluatedObject> result;
    for (const platform::Row& r : s_.db().query(
             u"SELECT ID, 对象编号, 对象名称 FROM 考评对象设置 WHERE 体系ID = ? AND 终止日期 IS NULL"_s, {systemId}))
        result.append(evaluatedObjectOf(r));
    return result;
}

// The inner joins leave out an object whose code matches no post, or whose post matches no
// department. Ordering by department keeps the posts of one department together.
QList<EvaluatedObject> ObjectService::postObjects(qint64 systemId)
{
    QList<EvaluatedObject> result;
    for (const platform::Row& r : s_.db().query(
             u"SELECT 考评对象设置.ID, 考评对象设置.对象编号, 考评对象设置.对象名称,"
             " 职能部门new.职能部门编号, 职能部门new.职能部门名称"
             " FROM 考评对象设置 INNER JOIN 岗位信息new ON 考评对象设置.对象编号 = 岗位信息new.岗位代号"
             " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
             " WHERE 考评对象设置.体系ID = ? AND 考评对象设置.终止日期 IS NULL"
             " ORDER BY 职能部门new.职能部门编号"_s,
             {systemId})) {
        EvaluatedObject o = evaluatedObjectOf(r);
        o.groupCode = r.text(u"职能部门编号"_s);
        o.groupName = r.text(u"职能部门名称"_s);
        result.append(o);
    }
    return result;
}

// An object without a matching supplier or supplier category is left out by the inner joins. The
// query sets no order, so callers can't rely on one.
QList<EvaluatedObject> ObjectService::supplierObjects(qint64 systemId)
{
    QList<EvaluatedObject> result;
    for (const platform::Row& r : s_.db().query(
             u"SELECT 考评对象设置.ID, 考评对象设置.对象编号, 考评对象设置.对象名称,"
             " 供方类别.供方类别编号, 供方类别.类别名称"
             " FROM 考评对象设置 INNER JOIN 供方信息 ON 考评对象设置.对象编号 = 供方信息.供应商编号"
             " INNER JOIN 供方类别 ON 供方信息.类别 = 供方类别.供方类别编号"
             " WHERE 考评对象设置.体系ID = ? AND 考评对象设置.终止日期 IS NULL"_s,
             {systemId})) {
        EvaluatedObject o = evaluatedObjectOf(r);
        o.groupCode = r.text(u"供方类别编号"_s);
        o.groupName = r.text(u"类别名称"_s);
        result.append(o);
    }
    return result;
}

QList<ListEntry> ObjectService::posts(const QString& departmentText, const QString& categoryCode)
{
    const QString department = entryCode(departmentText);
    QString sql = u"SELECT 岗位代号, 岗位名称 FROM 岗位信息new WHERE 职能部门代号 = ?"_s;
    QVariantList values{department};
    // 无 is the first entry postCategories offers; like an empty code it means posts of every
    // category.
    if (!categoryCode.isEmpty() && categoryCode != u"无"_s) {
        sql += u" AND 岗位类别代号 = ?"_s;
        values.append(categoryCode);
    }
    return listEntries(s_.db().query(sql, values), u"岗位代号"_s, u"岗位名称"_s);
}

QList<ListEntry> ObjectService::postCategories()
{
    QList<ListEntry> result{{u"无"_s, u"无"_s}};
    result += listEntries(s_.db().query(u"SELECT 岗位类别编号, 岗位类别名称 FROM 岗位类别"_s), u"岗位类别编号"_s,
                      u"岗位类别名称"_s);
    return result;
}

QList<ListEntry> ObjectService::staffCategories()
{
    return listEntries(s_.db().query(u"SELECT 类别码, 编码类别名称 FROM 员工工号编码规则名称"_s), u"类别码"_s,
                   u"编码类别名称"_s);
}

StaffCategories ObjectService::storedStaffCategories(qint64 systemId)
{
    const QVariant stored =
        s_.db().scalar(u"SELECT 被考核岗位类别代号 FROM 考评体系标识 WHERE 标识ID = ?"_s, {systemId});
    // Splitting an empty text would give one empty code instead of none. A stored "A,B" gives the
    // codes A and B, and the raw value goes along for the check when it is written back.
    if (stored.isNull() || stored.toString().isEmpty())
        return {{}, stored};
    return {stored.toString().split(u','), stored};
}

QList<ListEntry> ObjectService::supplierCategories()
{
    return listEntries(s_.db().query(u"SELECT 供方类别编号, 类别名称 FROM 供方类别"_s), u"供方类别编号"_s, u"类别名称"_s);
}

QList<ListEntry> ObjectService::contractTypes()
{
    return listEntries(s_.db().query(u"SELECT 合同类型编号, 合同类型 FROM 合同类型"_s), u"合同类型编号"_s, u"合同类型"_s);
}

QList<ListEntry> ObjectService::suppliers(const QString& categoryCode)
{
    return listEntries(s_.db().query(u"SELECT 供应商编号, 供应商名称 FROM 供方信息 WHERE 类别 = ? ORDER BY 供应商编号"_s,
                                 {categoryCode}),
                   u"供应商编号"_s, u"供应商名称"_s);
}

// The counterpart of each contract is added as it comes, so one with two contracts of the type
// appears twice.
QStringList ObjectService::counterparts(const QString& typeCode)
{
    QStringList result{u"无"_s};
    for (const platform::Row& r :
         s_.db().query(u"SELECT 对方单位 FROM 合同信息 WHERE 合同类型 = ? ORDER BY 合同编号"_s, {typeCode}))
        result.append(r.text(u"对方单位"_s));
    return result;
}

// Rows and staff categories are saved in one transaction: a change refused in any row leaves the
// whole save without its commit. Without staffCategories the stored ones are not touched and an
// empty result is returned.
StaffCategories ObjectService::saveObjects(qint64 systemId, const QList<ObjectWrite>& rows,
                                           const std::optional<StaffCategories>& staffCategories)
{
    platform::Db& db = s_.db();
    platform::Transaction tx(db);
    requireOwnSystem(s_, systemId);
    // Read once, so the new rows of one save share the same start date.
    const QDate today = s_.clock().today();
    for (const ObjectWrite& w : rows) {
        if (w.id == 0) {
            db.exec(u"INSERT INTO 考评对象设置 (体系ID, 对象编号, 对象名称, 开始日期) VALUES (?, ?, ?, ?)"_s,
                    {systemId, w.code, w.name, today});
            continue;
        }
        // A row left as listed is not written: what another station saved stays.
        if (w.code == w.listedCode && platform::sameAsRead(w.listedName, w.name))
            continue;
        // The listed code and name become further conditions of the UPDATE. Their values must come
        // last in the list, as their placeholders follow those of the SET part and the key.
        const platform::AsRead asRead = platform::AsRead()(u"对象编号"_s, w.listedCode)(u"对象名称"_s, w.listedName);
        platform::requireAsRead(db.exec(u"UPDATE 考评对象设置 SET 对象编号 = ?, 对象名称 = ? WHERE ID = ? AND 体系ID = ?"_s
                                            + asRead.sql(),
                                        QVariantList{w.code, w.name, w.id, systemId} + asRead.values()));
    }
    StaffCategories stored;
    if (staffCategories)
        stored = writeStaffCategories(systemId, *staffCategories);
    tx.commit();
    return stored;
}

void ObjectService::deleteObject(qint64 systemId, const EvaluatedObject& listed)
{
    platform::Db& db = s_.db();
    platform::Transaction tx(db);
    requireOwnSystem(s_, systemId);
    const QString own = u" WHERE ID = ? AND 体系ID = ?"_s;
    const QVariantList key{listed.id, systemId};
    const platform::AsRead asRead = platform::AsRead()(u"对象编号"_s, listed.code)(
        u"对象名称"_s, listed.nameIsNull ? QVariant() : QVariant(listed.name));
    // A row still there that no longer holds what was listed was changed by
    // another station: it stays.
    if (db.exec(u"DELETE FROM 考评对象设置"_s + own + asRead.sql(), key + asRead.values()) != 1
        && db.scalar(u"SELECT COUNT(*) FROM 考评对象设置"_s + own, key).toLongLong() == 1)
        platform::throwChangedByAnotherStation();
    tx.commit();
}

StaffCategories ObjectService::saveStaffCategories(qint64 systemId, const StaffCategories& categories)
{
    platform::Transaction tx(s_.db());
    requireOwnSystem(s_, systemId);
    const StaffCategories stored = writeStaffCategories(systemId, categories);
    tx.commit();
    return stored;
}

// Opens no transaction and checks no rights itself; both callers have done so before.
StaffCategories ObjectService::writeStaffCategories(qint64 systemId, const StaffCategories& categories)
{
    // The reverse of the split in storedStaffCategories, so a code must not contain a comma.
    const QVariant value = textOrNull(categories.codes.join(u','));
    const QVariant& read = categories.read;
    if (platform::sameAsRead(read, value))
        return categories;
    const platform::AsRead asRead = platform::AsRead()(u"被考核岗位类别代号"_s, read);
    platform::requireAsRead(s_.db().exec(u"UPDATE 考评体系标识 SET 被考核岗位类别代号 = ? WHERE 标识ID = ?"_s + asRead.sql(),
                                         QVariantList{value, systemId} + asRead.values()));
    // The new value becomes the one read. A caller that kept the old one would have its next save
    // refused because of its own write.
    return {categories.codes, value};
}

} // namespace evaluation::setup
