/*
 * Reads the file cabinet from the database: its tree of types and names, the documents under a
 * node, the search, and the pick lists of departments and drafters. The listing and the search
 * each build a condition text with its bound values and pass both to rows(), which holds the joins
 * and the sort order they share. The values must stand in the order of the marks in the text.
 */
#include "documents/folders/FileCabinetService.h"

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"

using namespace Qt::StringLiterals;

namespace documents {

CabinetNode cabinetNodeOfKey(const QString& key)
{
    if (key == u"K"_s)
        return {CabinetNode::Kind::All, {}};
    // L$05 gives a type with code 05, and $0501 gives a name with code 0501. A prefix with nothing
    // after it passes too and gives an empty code.
    if (key.startsWith(u"L$"_s))
        return {CabinetNode::Kind::Type, key.mid(2)};
    if (key.startsWith(u'$'))
        return {CabinetNode::Kind::Name, key.mid(1)};
    throw platform::RuleError(texts::cabinetNodeUnknown.arg(key));
}

QList<CabinetType> FileCabinetService::tree() const
{
    QList<CabinetType> out;
    for (const platform::Row& t : db_.query(u"SELECT 类型编号, 类型名称 FROM XZ文件类型 ORDER BY 类型编号"_s)) {
        CabinetType type{t.text(u"类型编号"_s), t.text(u"类型名称"_s), {}};
        for (const platform::Row& n : db_.query(
                 u"SELECT 文件编号, 文件名称 FROM XZ文件名称 WHERE 撤消日期 IS NULL AND 文件类型 = ?"_s, {type.类型编号}))
            type.names.append({n.text(u"文件编号"_s), n.text(u"文件名称"_s)});
        out << type;
    }
    return out;
}

QList<CabinetRow> FileCabinetService::rows(const QString& where, const QVariantList& values) const
{
    QList<CabinetRow> out;
    // Both joins are inner, so a document whose name code or drafter has no match is not listed.
    // `where` enters the text as it stands, so outside input belongs in `values`.
    const QString sql =
        u"SELECT XZ文件记录.UniqueID, XZ文件记录.编号, XZ文件记录.文件标题, XZ文件记录.发送日期, XZ文件名称.文件名称,"
        " XZ文件记录.文件类型,"
        " 员工档案.姓名 FROM XZ文件记录"
        " INNER JOIN XZ文件名称 ON XZ文件记录.文件类型 = XZ文件名称.文件编号"
        " INNER JOIN 员工档案 ON XZ文件记录.拟稿人 = 员工档案.工号 WHERE "_s
        + where
        + u" ORDER BY XZ文件记录.文件类型, XZ文件记录.文头, XZ文件记录.年, XZ文件记录.月, XZ文件记录.日,"
          " XZ文件记录.分隔符, XZ文件记录.流水号"_s;
    for (const platform::Row& r : db_.query(sql, values))
        out.append({r.integer(u"UniqueID"_s), r.text(u"编号"_s), r.text(u"文件标题"_s), r.text(u"姓名"_s),
                    r.text(u"文件名称"_s), r.text(u"文件类型"_s), r.dateTime(u"发送日期"_s)});
    return out;
}

QList<CabinetRow> FileCabinetService::list(const CabinetNode& node, const QDate& date, CabinetPeriod period) const
{
    // The range is half open, so times on the last day count. For 15 March, Day runs from the 15th
    // to before the 16th, Week from the 9th to before the 16th, and Month from 1 March to before 1
    // April.
    QDate from = date;
    QDate until = date.addDays(1);
    if (period == CabinetPeriod::Month) {
        from = QDate(date.year(), date.month(), 1);
        until = from.addMonths(1);
    } else if (period == CabinetPeriod::Week) {
        from = date.addDays(-6);
    }
    QString where = u"XZ文件记录.是否作废 = 0 AND XZ文件记录.是否结束 = 1"
                    " AND XZ文件记录.发送日期 >= ? AND XZ文件记录.发送日期 < ?"_s;
    QVariantList values{QDateTime(from, QTime(0, 0)), QDateTime(until, QTime(0, 0))};
    // A document stores the code of a name, not of a type, so a type node needs the subquery.
    // Kind::All adds no condition.
    if (node.kind == CabinetNode::Kind::Type) {
        where += u" AND XZ文件记录.文件类型 IN (SELECT n.文件编号 FROM XZ文件名称 n WHERE n.文件类型 = ?)"_s;
        values << node.code;
    } else if (node.kind == CabinetNode::Kind::Name) {
        where += u" AND XZ文件记录.文件类型 = ?"_s;
        values << node.code;
    }
    return rows(where, values);
}

QList<CabinetRow> FileCabinetService::search(const CabinetSearch& c, const QString& userCode) const
{
    if (c.isEmpty())
        return {};
    QStringList parts;
    QVariantList values;
    // Adds two marks and two values in one step, which keeps both lists aligned. Comparing with a
    // range finds the day whatever time the column holds.
    const auto onDay = [&](const QString& column, const QDate& day) {
        parts << column + u" >= ? AND "_s + column + u" < ?"_s;
        values << QDateTime(day, QTime(0, 0)) << QDateTime(day.addDays(1), QTime(0, 0));
    };
    if (c.编号) {
        parts << u"XZ文件记录.编号 = ?"_s;
        values << c.编号->trimmed();
    }
    if (c.标题) {
        parts << u"XZ文件记录.文件标题 LIKE ? ESCAPE '\\'"_s;
        values << platform::containsPattern(c.标题->trimmed());
    }
    if (c.拟稿人) {
        parts << u"XZ文件记录.拟稿人 = ?"_s;
        values << *c.拟稿人;
    }
    if (c.拟稿日期)
        onDay(u"XZ文件记录.拟稿日期"_s, *c.拟稿日期);
    if (c.发送日期)
        onDay(u"XZ文件记录.发送日期"_s, *c.发送日期);
    if (c.部门) {
        parts << u"XZ文件记录.部门 = ?"_s;
        values << *c.部门;
    }
    parts << u"XZ文件记录.是否作废 = 0"_s;
    // The brackets keep the OR from loosening the other conditions.
    parts << u"(XZ文件记录.发送日期 IS NOT NULL OR XZ文件记录.拟稿人 = ?)"_s;
    values << userCode;
    return rows(parts.join(u" AND "_s), values);
}

QList<CabinetPick> FileCabinetService::departments() const
{
    QList<CabinetPick> out;
    // Length comes first so that code 9 stands before 10, which plain text order would reverse.
    for (const platform::Row& r : db_.query(u"SELECT 职能部门编号, 职能部门名称 FROM 职能部门new WHERE 终止日期 IS NULL"
                                            " ORDER BY LEN(职能部门编号), 职能部门编号"_s))
        out.append({r.text(u"职能部门编号"_s), r.text(u"职能部门名称"_s)});
    return out;
}

QList<CabinetPick> FileCabinetService::drafters(const QString& deptCode) const
{
    QList<CabinetPick> out;
    for (const platform::Row& r : db_.query(
             u"SELECT 员工档案.工号, 员工档案.姓名 FROM 员工档案 INNER JOIN 岗位信息new ON 员工档案.工号 = 岗位信息new.工号"
             " WHERE 员工档案.离职日期 IS NULL AND 岗位信息new.职能部门代号 = ?"
             " ORDER BY LEN(员工档案.工号), 员工档案.工号, 员工档案.姓名"_s,
             {deptCode}))
        out.append({r.text(u"工号"_s), r.text(u"姓名"_s)});
    return out;
}

} // namespace documents
