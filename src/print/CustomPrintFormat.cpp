/*
 * Loads print formats and their items and runs the queries stored in a format. For a query,
 * checkedQuery tests the stored text and appends the conditions, collecting their values, and
 * asStoredQuery then runs the result inside a StoredQueryScope. A refusal by either step reaches
 * the caller as a RuleError naming the format and the query. formatsFor comes first in use, since
 * formatId turns a loaded format's ID text into the number that items takes.
 */
#include "print/CustomPrintFormat.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/db/SqlGuard.h"
#include "shell/Session.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace print {

namespace {

// A column of a condition: a name, optionally qualified by its table.
bool isColumnName(const QString& column)
{
    // Column names are joined into the SQL text, because only values can be bound, so their form
    // is checked here. \p{L} admits Chinese letters: 岗位信息new.职能部门代号 passes, while an empty name,
    // one with a blank inside or one with two dots does not.
    static const QRegularExpression name(u"^[\\p{L}_][\\p{L}\\p{N}_]*(\\.[\\p{L}_][\\p{L}\\p{N}_]*)?$"_s);
    return name.match(column).hasMatch();
}

// The guard's refusal of a format's stored query (`which` names it), which
// the engine's own refusal inside the stored queries' scope repeats; or,
// when the engine refused a function the query calls, a refusal that names it.
platform::RuleError refusedQuery(const CustomPrintFormat& format, const QString& which, const QString& function = {})
{
    // The function name is empty when the text check refused the query, or when the engine named
    // none; the general message is used then.
    if (!function.isEmpty())
        return platform::RuleError(
            u"打印格式“%1”的%2调用了不允许的函数：%3，已拒绝执行。请检查该格式的设置。"_s.arg(format.格式名称, which,
                                                                                           function),
            platform::errnum::generic);
    return platform::RuleError(
        u"打印格式“%1”的%2不是单独一条只读的 SELECT 语句，已拒绝执行。请检查该格式的设置。"_s.arg(format.格式名称, which),
        platform::errnum::generic);
}

// Runs a format's stored query as a stored query.
template <typename Run>
auto asStoredQuery(platform::Db& db, const CustomPrintFormat& format, const QString& which, Run run)
{
    // The scope object lasts until this function is left, by return or by exception, so it covers
    // the whole of run and does not reach later queries on the same connection object.
    const platform::Db::StoredQueryScope limited(db);
    try {
        // Only a StoredQueryRefusal is translated below; any other exception from run passes
        // through unchanged.
        return run();
    } catch (const platform::StoredQueryRefusal& e) {
        throw refusedQuery(format, which, e.refusedFunction());
    }
}

// Reads columns by the names in the SELECT of formatsFor, so a new field has to be added in both
// places. ID stays text here and is turned into a number by formatId.
CustomPrintFormat formatFrom(const platform::Row& r)
{
    CustomPrintFormat f;
    f.ID = r.text(u"ID"_s);
    f.格式名称 = r.text(u"格式名称"_s);
    f.使用部门 = r.text(u"使用部门"_s);
    f.窗体名称 = r.text(u"窗体名称"_s);
    f.Sql = r.text(u"Sql"_s);
    f.LSql = r.text(u"LSql"_s);
    f.LOrder = r.text(u"LOrder"_s);
    f.预览条件 = r.text(u"预览条件"_s);
    f.说明 = r.text(u"说明"_s);
    f.PaperHeight = r.number(u"PaperHeight"_s);
    f.PaperWidth = r.number(u"PaperWidth"_s);
    f.头部 = r.number(u"头部"_s);
    f.列表 = r.number(u"列表"_s);
    f.底部 = r.number(u"底部"_s);
    return f;
}

// Tied in the same way to the column list in items. T, L, W, H, 字体 and 字号 are taken over raw,
// since their meaning depends on 类别 and is settled only when the item is drawn.
CustomPrintItem itemFrom(const platform::Row& r)
{
    CustomPrintItem i;
    i.ID = r.text(u"ID"_s);
    i.类别 = r.text(u"类别"_s);
    i.名称 = r.text(u"名称"_s);
    i.T = r.number(u"T"_s);
    i.L = r.number(u"L"_s);
    i.W = r.number(u"W"_s);
    i.H = r.number(u"H"_s);
    i.字体 = r.text(u"字体"_s);
    i.字号 = r.text(u"字号"_s);
    i.粗体 = r.flag(u"粗体"_s);
    i.斜体 = r.flag(u"斜体"_s);
    i.下划线 = r.flag(u"下划线"_s);
    i.删除线 = r.flag(u"删除线"_s);
    i.换行 = r.flag(u"换行"_s);
    i.行间距 = r.number(u"行间距"_s);
    i.FormatString = r.text(u"FormatString"_s);
    i.对齐 = qint16(r.integer(u"对齐"_s));
    i.内容 = r.text(u"内容"_s);
    return i;
}

} // namespace

bool isBottomItem(const QString& kind)
{
    return kind.contains(u"底部"_s);
}

bool isListItem(const QString& kind)
{
    // 序号 is named on its own because it belongs to the list band without containing 列表.
    return kind.contains(u"列表"_s) || kind == u"序号"_s;
}

QString departmentText(const shell::CurrentUser& user)
{
    // Code 03 and name 财务 give "03 财务". formatsFor compares this for equality, so the single blank
    // between the parts matters.
    return user.CurrentDeptCode + u" "_s + user.CurrentDeptName;
}

QList<CustomPrintFormat> CustomPrintFormats::formatsFor(const shell::CurrentUser& user, const QString& windowName)
{
    // The department must match in full, the window only as a part, so one format can list several
    // windows in 窗体名称. A row whose 窗体名称 is NULL is not found, even with an empty window name,
    // because LIKE does not match NULL.
    const platform::Rows rows = db_.query(
        u"SELECT ID, 格式名称, 使用部门, 窗体名称, Sql, LSql, LOrder, 预览条件, 说明, PaperHeight, PaperWidth,"
        " 头部, 列表, 底部 FROM 自定义打印格式 WHERE 使用部门 = ? AND 窗体名称 LIKE ? ORDER BY 格式名称"_s,
        {departmentText(user), u"%"_s + windowName + u"%"_s});
    QList<CustomPrintFormat> formats;
    formats.reserve(rows.size());
    for (const platform::Row& r : rows)
        formats.append(formatFrom(r));
    return formats;
}

QList<CustomPrintItem> CustomPrintFormats::items(qint32 formatId)
{
    // No ORDER BY: the items are drawn in the order the database keeps them.
    const platform::Rows rows = db_.query(
        u"SELECT ID, 格式ID, 类别, 名称, T, L, W, H, 字体, 字号, 粗体, 斜体, 下划线, 删除线, 换行, 行间距,"
        " FormatString, 对齐, 内容 FROM 自定义打印格式详细 WHERE 格式ID = ?"_s,
        {formatId});
    QList<CustomPrintItem> items;
    items.reserve(rows.size());
    for (const platform::Row& r : rows)
        items.append(itemFrom(r));
    return items;
}

qint32 CustomPrintFormats::formatId(const CustomPrintFormat& format)
{
    return qint32(platform::rt::toWhole(platform::rt::val(format.ID)));
}

std::optional<platform::Row> CustomPrintFormats::headerRow(const CustomPrintFormat& format,
                                                           const QList<Condition>& conditions)
{
    QVariantList values;
    const QString which = u"表头查询(Sql)"_s;
    const QString sql = checkedQuery(format, format.Sql, which, conditions, values);
    // The lambda refers to the local sql and values, which works because asStoredQuery calls it
    // before returning.
    return asStoredQuery(db_, format, which, [&] { return db_.first(sql, values); });
}

platform::Rows CustomPrintFormats::listRows(const CustomPrintFormat& format, const QList<Condition>& conditions)
{
    QVariantList values;
    const QString which = u"列表查询(LSql)"_s;
    const QString sql = checkedQuery(format, format.LSql, which, conditions, values);
    return asStoredQuery(db_, format, which, [&] { return db_.query(sql, values); });
}

// The stored query with " WHERE " and the conditions appended, their values
// in `values`.
QString CustomPrintFormats::checkedQuery(const CustomPrintFormat& format, const QString& stored, const QString& which,
                                         const QList<Condition>& conditions, QVariantList& values) const
{
    // Reached when an item needs a field but the format has no such query; the message then says
    // which of the two is absent.
    if (stored.trimmed().isEmpty())
        throw platform::RuleError(u"打印格式“%1”没有%2，无法取得要打印的字段。"_s.arg(format.格式名称, which),
                                  platform::errnum::generic);
    // Tests the stored text alone, before the conditions are added, since those are built below
    // from checked names and placeholders.
    if (!isSingleSelect(stored))
        throw refusedQuery(format, which);
    QStringList terms;
    for (const Condition& c : conditions) {
        // The column comes from the calling code and not from the format, so a bad one is an
        // AppError and not a refusal of the stored query.
        if (!isColumnName(c.column))
            throw platform::AppError(platform::errnum::generic, u"打印条件的列名无效: "_s + c.column);
        // In SQL a comparison with NULL using = is never true, so a null value needs IS NULL. It
        // adds no placeholder and so must add no value either: conditions a = 5 and b null give "a
        // = ? AND b IS NULL" with the one value 5.
        if (c.value.isNull()) {
            terms.append(c.column + u" IS NULL"_s);
        } else {
            terms.append(c.column + u" = ?"_s);
            values.append(c.value);
        }
    }
    // The WHERE goes at the very end, so the stored text must stop after its FROM clause; a WHERE,
    // GROUP BY or ORDER BY of its own would make the joined statement invalid.
    return terms.isEmpty() ? stored : stored + u" WHERE "_s + terms.join(u" AND "_s);
}

bool CustomPrintFormats::isSingleSelect(const QString& sql)
{
    // The platform:: qualifier is needed: without it the name would resolve to this member and the
    // call would recurse.
    return platform::isSingleSelect(sql);
}

} // namespace print
