#include "evaluation/run/RunService.h"

#include "evaluation/run/ScorerRows.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace evaluation::run {

namespace {

QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }
QVariant textOrNull(const QString& text) { return text.isEmpty() ? nullText() : QVariant(text); }
QDateTime midnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
int flag(const platform::Row& r, const QString& column) { return r.flag(column) ? 1 : 0; }

// One item of the system as the sheet items copy it.
struct Item {
    QString 项目编号;
    qint64 项目ID = 0;
    QString 项目名称, 数据类型, 数据名称代号, 标准描述;
    int 直接打分 = 0, 等级分值 = 0;
    double 权重 = 0, 自评 = 0, 互评 = 0, 上评 = 0, 下评 = 0, 独评 = 0;
    QString 满分值, 上评权重组成, 下评权重组成;
    int 有自评 = 0, 有互评 = 0, 本部门互评 = 0, 有小结 = 0;
};

QString firstWord(const QString& text)
{
    return platform::rt::trimBlanks(text).section(u' ', 0, 0);
}

// A collected value as a number; none when it is empty or not a number.
std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double v = platform::rt::trimBlanks(text).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}


// Texts as a guard compares them: `exactly` as equal non-Null values; else
// with case and trailing blanks aside and Null as empty, as a server's
// collation might.
bool sameText(const QString& a, const QString& b, bool exactly)
{
    if (exactly)
        return !a.isNull() && !b.isNull() && a == b;
    auto loose = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t.toCaseFolded();
    };
    return loose(a) == loose(b);
}

// Of rows to be written each with a guard that skips it when its equal is
// stored, the ones whose equal comes earlier among them are the ones the
// guard would skip had they been written one by one: they are left out.
// `oneByOne` is set when only a looser comparison than ours could make two
// of them equal; the server then decides row by row, as it always did.
template <typename T, typename Match>
QList<const T*> withoutRepeats(const QList<T>& rows, Match matches, bool& oneByOne)
{
    QList<const T*> kept;
    oneByOne = false;
    for (const T& row : rows) {
        bool repeat = false;
        for (const T* earlier : kept) {
            if (matches(*earlier, row, true)) {
                repeat = true;
                break;
            }
            if (matches(*earlier, row, false))
                oneByOne = true;
        }
        if (!repeat)
            kept.append(&row);
    }
    return kept;
}

// One guarded insert of `count` rows: the rows as a derived table `n` in
// their order (a leading 序 value each), each inserted unless `guard` (a
// condition on `x`, the stored rows, and `n`) finds its equal stored.
QString guardedInsert(const QString& table, const QStringList& columns, const QString& guard, qsizetype count)
{
    QString first = u"SELECT ? AS 序"_s;
    QStringList picked;
    for (const QString& c : columns) {
        first += u", ? AS "_s + c;
        picked.append(u"n."_s + c);
    }
    const QString other = u" UNION ALL SELECT ?"_s + u", ?"_s.repeated(columns.size());
    return u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") SELECT "_s + picked.join(u", "_s) +
           u" FROM ("_s + first + other.repeated(count - 1) + u") n WHERE NOT EXISTS (SELECT 1 FROM "_s + table +
           u" x WHERE "_s + guard + u") ORDER BY n.序"_s;
}

// One plain insert of `count` rows, in their order.
QString plainInsert(const QString& table, const QStringList& columns, qsizetype count)
{
    const QString row = u"(?"_s + u", ?"_s.repeated(columns.size() - 1) + u')';
    QString rows = row;
    for (qsizetype i = 1; i < count; ++i)
        rows += u", "_s + row;
    return u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") VALUES "_s + rows;
}

// Rows gathered for one insert into `table`, sent by `flush` (and whenever
// `add` fills a statement of `perInsert` rows). With a `guard`, each row is
// inserted unless its equal is stored; without one, every row is: for rows
// of a sheet this transaction made, which no one else can have written.
struct RowBatch {
    platform::Db& db;
    QString table;
    const QStringList& columns;
    QString guard;
    qsizetype perInsert;
    QVariantList pending{};
    qsizetype rows = 0;

    void add(const QVariantList& values)
    {
        if (!guard.isEmpty())
            pending.append(int(rows));
        pending += values;
        if (++rows == perInsert)
            flush();
    }
    void flush()
    {
        if (rows > 0)
            db.exec(guard.isEmpty() ? plainInsert(table, columns, rows) : guardedInsert(table, columns, guard, rows),
                    pending);
        pending.clear();
        rows = 0;
    }
};

// Rows per guarded insert. Far under SQL Server's 2,100 parameters; the
// cost of binding grows faster than the number of values, so statements of
// a few rows are the quickest.
constexpr qsizetype rowsPerInsert = 10;
// Rows per plain insert of rows of `columns` values: a statement of plain
// rows costs little more to prepare than one of a few, so the fewest
// statements are the quickest, within SQL Server's 2,100 parameters.
qsizetype rowsPerPlainInsert(const QStringList& columns)
{
    return std::max<qsizetype>(1, 2000 / columns.size());
}

} // namespace

RunService::RunService(shell::Session& session) : s_(session), db_(session.db()) {}

QList<SystemEntry> RunService::responsibleSystems()
{
    QList<SystemEntry> out;
    const platform::Rows rows = db_.query(
        u"SELECT 标识ID, 体系编号, 体系名称 FROM 考评体系标识"
        " WHERE 考评负责部门代号 = ? AND 考评岗位代号 = ? AND 终止日期 IS NULL ORDER BY 标识ID"_s,
        {s_.user.CurrentDeptCode, s_.user.CurrentPostCode});
    for (const platform::Row& r : rows)
        out.append({r.integer(u"标识ID"_s), r.text(u"体系编号"_s), r.text(u"体系名称"_s)});
    return out;
}

std::optional<SystemInfo> RunService::system(qint64 标识ID)
{
    const std::optional<platform::Row> r = db_.first(
        u"SELECT 标识ID, 体系编号, 体系名称, 类型, 考评周期要求, 被考核岗位类别代号 FROM 考评体系标识 WHERE 标识ID = ?"_s,
        {标识ID});
    if (!r)
        return std::nullopt;
    SystemInfo info;
    info.标识ID = r->integer(u"标识ID"_s);
    info.体系编号 = r->text(u"体系编号"_s);
    info.体系名称 = r->text(u"体系名称"_s);
    info.类型 = r->text(u"类型"_s);
    info.考评周期要求 = r->text(u"考评周期要求"_s);
    info.被考核岗位类别代号 = r->value(u"被考核岗位类别代号"_s);
    info.typeCode = systemTypeOf(info.类型);
    return info;
}

QStringList RunService::employeeCategoryNames(const QVariant& storedCodes)
{
    if (storedCodes.isNull())
        return {};
    QStringList codes;
    for (QString code : storedCodes.toString().split(u',')) {
        code = code.trimmed();
        if (code.size() >= 2 && code.startsWith(u'\'') && code.endsWith(u'\''))
            code = code.mid(1, code.size() - 2);
        if (!code.isEmpty())
            codes.append(code);
    }
    QStringList names;
    if (codes.isEmpty())
        return names;
    QVariantList values;
    for (const QString& c : codes)
        values.append(c);
    const platform::Rows rows = db_.query(
        u"SELECT 类别名称 FROM 员工类别 WHERE 类别码 IN (%1) ORDER BY 类别码"_s.arg(platform::boundMarks(codes.size())),
        values);
    for (const platform::Row& r : rows)
        names.append(r.text(u"类别名称"_s));
    return names;
}

QList<Candidate> RunService::candidates(const SystemInfo& system)
{
    QList<Candidate> out;
    if (system.typeCode == posts) {
        const QStringList categories = employeeCategoryNames(system.被考核岗位类别代号);
        QString sql =
            u"SELECT 职能部门new.职能部门编号, 职能部门new.职能部门名称, 考评对象设置.对象编号, 考评对象设置.对象名称,"
            " 员工档案.工号, 员工档案.姓名"
            " FROM 考评对象设置 INNER JOIN 岗位信息new ON 考评对象设置.对象编号 = 岗位信息new.岗位代号"
            " INNER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
            " INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
            " WHERE 考评对象设置.终止日期 IS NULL AND 考评对象设置.体系ID = ?"_s;
        QVariantList values{system.标识ID};
        if (!categories.isEmpty()) {
            sql += u" AND 员工档案.员工类别 IN (%1)"_s.arg(platform::boundMarks(categories.size()));
            for (const QString& c : categories)
                values.append(c);
        }
        sql += u" ORDER BY 职能部门new.职能部门编号, 考评对象设置.对象编号"_s;
        for (const platform::Row& r : db_.query(sql, values)) {
            const QStringList nameParts{r.text(u"职能部门名称"_s), r.text(u"对象名称"_s), r.text(u"姓名"_s)};
            if (r.isNull(u"职能部门名称"_s) || r.isNull(u"对象名称"_s) || r.isNull(u"姓名"_s))
                continue;
            const QString post = r.text(u"对象编号"_s);
            out.append({r.text(u"职能部门编号"_s) + u' ' + post + u' ' + r.text(u"工号"_s), nameParts.join(u' '), post});
        }
        return out;
    }
    if (system.typeCode == departments) {
        const platform::Rows rows = db_.query(
            u"SELECT 考评对象设置.对象编号, 考评对象设置.对象名称, ZG.岗位代号"
            " FROM 考评对象设置 LEFT JOIN (SELECT 岗位代号, 职能部门代号 FROM 岗位信息new WHERE 部门主管 = 1) ZG"
            " ON 考评对象设置.对象编号 = ZG.职能部门代号"
            " WHERE 考评对象设置.终止日期 IS NULL AND 考评对象设置.体系ID = ?"
            " ORDER BY 考评对象设置.对象编号, ZG.岗位代号"_s,
            {system.标识ID});
        for (const platform::Row& r : rows) {
            if (r.isNull(u"对象名称"_s))
                continue;
            out.append({r.text(u"对象编号"_s), r.text(u"对象名称"_s), r.text(u"岗位代号"_s)});
        }
        return out;
    }
    if (system.typeCode != suppliers && system.typeCode != contracts)
        return out;
    const platform::Rows rows = db_.query(
        u"SELECT 对象编号, 对象名称 FROM 考评对象设置 WHERE 终止日期 IS NULL AND 体系ID = ? ORDER BY 对象编号"_s,
        {system.标识ID});
    for (const platform::Row& r : rows) {
        if (!r.isNull(u"对象名称"_s)) {
            out.append({r.text(u"对象编号"_s), r.text(u"对象名称"_s), {}});
            continue;
        }
        const QString key = r.text(u"对象编号"_s).section(u' ', 0, 0);
        const platform::Rows members =
            system.typeCode == suppliers
                ? db_.query(u"SELECT 供应商编号 AS 对象编号, 供应商名称 AS 对象名称 FROM 供方信息"
                            " WHERE 类别 = ? ORDER BY 供应商编号"_s,
                            {key})
                : db_.query(u"SELECT 合同编号 AS 对象编号, 对方单位 AS 对象名称 FROM 合同信息"
                            " WHERE 合同类型 = ? AND 合同中止日期 IS NULL AND 合同终止日期 >= ? ORDER BY 合同编号"_s,
                            {key, midnight(s_.clock().today())});
        for (const platform::Row& m : members)
            out.append({m.text(u"对象编号"_s), m.text(u"对象名称"_s), {}});
    }
    return out;
}

int RunService::itemCount(qint64 标识ID)
{
    return int(db_.scalar(u"SELECT COUNT(项目ID) AS XMSL FROM 考评项目 WHERE 标识ID = ?"_s, {标识ID}).toLongLong());
}

QString RunService::runFilter(const RunKey& run, QVariantList& values)
{
    values << run.标识ID << midnight(run.起始) << midnight(run.终止);
    QString sql = u"标识ID = ? AND 考评起始日期 = ? AND 考评终止日期 = ?"_s;
    if (run.名称.isEmpty())
        return sql + u" AND (考评表名称 IS NULL OR 考评表名称 = '')"_s;
    values << run.名称;
    return sql + u" AND 考评表名称 = ?"_s;
}

QList<RunSheet> RunService::sheetsOf(const RunKey& run)
{
    QVariantList values;
    const QString filter = runFilter(run, values);
    QList<RunSheet> out;
    for (const platform::Row& r :
         db_.query(u"SELECT 考评表ID, 考评对象编号, 考评对象, 考评结束 FROM 考评表索引 WHERE "_s + filter +
                       u" ORDER BY 考评表ID"_s,
                   values))
        out.append({r.integer(u"考评表ID"_s), r.text(u"考评对象编号"_s), r.text(u"考评对象"_s),
                    r.flag(u"考评结束"_s)});
    return out;
}

QList<ObjectiveValue> RunService::objectiveValues(qint64 标识ID, const QDate& start, const QDate& end)
{
    QList<ObjectiveValue> out;
    const platform::Rows items = db_.query(
        u"SELECT 项目ID, 项目名称, 数据名称代号 FROM 考评项目 WHERE 数据类型 = ? AND 标识ID = ? ORDER BY 项目ID"_s,
        {u"客观数据"_s, 标识ID});
    for (const platform::Row& item : items) {
        const QString kNo = firstWord(item.text(u"数据名称代号"_s));
        if (kNo.isEmpty())
            throw platform::RuleError(u"客观数据项目“%1”没有设置数据名称代号"_s.arg(item.text(u"项目名称"_s)));
        const QVariant newest = db_.scalar(
            u"SELECT MAX(ID) AS ID FROM KG客观数据记录 WHERE 考评开始日期 = ? AND 考评结束日期 = ? AND K编号 = ?"_s,
            {midnight(start), midnight(end), kNo});
        if (newest.isNull())
            continue;
        const platform::Rows rows = db_.query(
            u"SELECT KG客观数据明细.对象编号, KG客观数据明细.对象名称, KG客观数据明细.客观数据"
            " FROM KG客观数据明细 INNER JOIN KG客观数据记录"
            " ON KG客观数据明细.客观数据记录编号 = KG客观数据记录.客观数据记录编号"
            " WHERE KG客观数据记录.ID = ?"_s,
            {newest});
        for (const platform::Row& r : rows)
            out.append({kNo, r.text(u"对象编号"_s), r.text(u"对象名称"_s), r.text(u"客观数据"_s)});
    }
    return out;
}

int RunService::writeObjectiveValues(const QList<ObjectiveValue>& values, const QList<qint64>& sheetIds)
{
    int written = 0;
    if (values.isEmpty())
        return written;
    constexpr int chunk = 500;
    for (qsizetype from = 0; from < sheetIds.size(); from += chunk) {
        const QList<qint64> part = sheetIds.mid(from, chunk);
        QVariantList bound{u"客观数据"_s};
        for (qint64 id : part)
            bound.append(id);
        const platform::Rows items = db_.query(
            u"SELECT 考评表索引.考评对象编号, 考评表索引.考评对象, 考评表.项目名称, 考评表.数据名称代号, 考评表.ID"
            " FROM 考评表索引 INNER JOIN 考评表 ON 考评表索引.考评表ID = 考评表.考评表索引ID"
            " WHERE 考评表.数据类型 = ? AND (考评表索引.考评结束 IS NULL OR 考评表索引.考评结束 = 0)"
            " AND 考评表索引.考评表ID IN (%1) ORDER BY 考评表.ID"_s.arg(platform::boundMarks(part.size())),
            bound);
        for (const platform::Row& item : items) {
            const QString kNo = firstWord(item.text(u"数据名称代号"_s));
            const QString object = item.text(u"考评对象编号"_s);
            for (const ObjectiveValue& v : values) {
                if (v.K编号 != kNo || !(v.对象编号.startsWith(u'@') || v.对象编号 == object))
                    continue;
                const std::optional<double> number = numberOf(v.客观数据);
                if (!number)
                    throw platform::RuleError(
                        u"“%1”的客观数据“%2”对考评对象“%3 %4”采集到的值“%5”不是数字，请核对客观数据采集"_s.arg(
                            item.text(u"项目名称"_s), kNo, object, item.text(u"考评对象"_s), v.客观数据));
                // A sheet published since the read above keeps its values.
                written += db_.exec(u"UPDATE 考评表 SET 考评数据 = ?, 分值 = ? WHERE ID = ? AND 考评表索引ID IN"
                                    " (SELECT 考评表ID FROM 考评表索引 WHERE 考评结束 IS NULL OR 考评结束 = 0)"_s,
                                    {*number, *number, item.integer(u"ID"_s)});
                break;
            }
        }
    }
    return written;
}

StartOutcome RunService::start(const StartRequest& given, const std::function<void(int)>& progress)
{
    // A run named with blanks alone is a run without a name.
    StartRequest request = given;
    if (platform::rt::isBlank(request.run.名称))
        request.run.名称.clear();
    auto step = [&](int n) {
        if (progress)
            progress(n);
    };
    if (request.objects.isEmpty())
        throw platform::RuleError(u"您没有选择考评对象，请选择对象"_s);
    const qint64 systemId = request.system.标识ID;

    platform::Transaction tx(db_);
    // The organiser's own system, read again at the start.
    const std::optional<platform::Row> sys = db_.first(
        u"SELECT 标识ID, 体系编号, 类型 FROM 考评体系标识"
        " WHERE 标识ID = ? AND 考评负责部门代号 = ? AND 考评岗位代号 = ? AND 终止日期 IS NULL"_s,
        {systemId, s_.user.CurrentDeptCode, s_.user.CurrentPostCode});
    if (!sys)
        throw platform::RuleError(u"您不是该考评体系的考评负责人，不能组织考评"_s);
    const QString systemNo = platform::rt::trimBlanks(sys->text(u"体系编号"_s));
    const QString typeText = sys->text(u"类型"_s);
    const int typeCode = systemTypeOf(typeText);
    if (itemCount(systemId) == 0)
        throw platform::RuleError(SystemEntry{systemId, systemNo, request.system.体系名称}.text() +
                                  u" 未设置考评项目，无法组织考评"_s);

    // Objective values of the period.
    const QList<ObjectiveValue> objective = objectiveValues(systemId, request.run.起始, request.run.终止);
    step(1);

    // Scorer settings of the subjective items, and peer and self switches.
    ScorerContext context;
    context.typeCode = typeCode;
    for (const platform::Row& r : db_.query(
             u"SELECT 考评项目.项目编号, 考评项目.项目名称, 考评项目.直接打分, 考评项目.等级分值, 考评项目.标准描述,"
             " 考评项目.上评, 考评项目.下评, 考评项目.独评, 考评项目.上评权重组成, 考评项目.下评权重组成, 考评项目.项目ID,"
             " 项目考评打分部门或岗位.考评打分部门代号, 项目考评打分部门或岗位.考评打分岗位代号,"
             " 项目考评打分部门或岗位.组别, 项目考评打分部门或岗位.对象选择, 项目考评打分部门或岗位.对象,"
             " 项目考评打分部门或岗位.权重"
             " FROM 项目考评打分部门或岗位 INNER JOIN 考评项目 ON 项目考评打分部门或岗位.项目ID = 考评项目.项目ID"
             " WHERE 考评项目.标识ID = ? AND 考评项目.数据类型 = ?"
             " ORDER BY 项目考评打分部门或岗位.对象选择, 项目考评打分部门或岗位.考评打分部门代号,"
             " 项目考评打分部门或岗位.考评打分岗位代号"_s,
             {systemId, u"主观数据"_s})) {
        ScorerSetting s;
        s.项目编号 = r.text(u"项目编号"_s);
        s.项目名称 = r.text(u"项目名称"_s);
        s.标准描述 = r.text(u"标准描述"_s);
        s.项目ID = r.integer(u"项目ID"_s);
        s.直接打分 = flag(r, u"直接打分"_s);
        s.等级分值 = flag(r, u"等级分值"_s);
        s.上评 = r.number(u"上评"_s);
        s.下评 = r.number(u"下评"_s);
        s.独评 = r.number(u"独评"_s);
        s.上评权重组成 = r.text(u"上评权重组成"_s);
        s.下评权重组成 = r.text(u"下评权重组成"_s);
        s.部门 = r.text(u"考评打分部门代号"_s);
        s.岗位 = r.text(u"考评打分岗位代号"_s);
        s.组别 = r.text(u"组别"_s);
        s.对象选择 = r.text(u"对象选择"_s);
        s.对象 = r.text(u"对象"_s);
        s.权重 = r.number(u"权重"_s);
        context.scorers.append(s);
    }
    for (const platform::Row& r : db_.query(
             u"SELECT 有互评, 本部门互评, 有自评, 互评, 自评, 项目编号, 项目名称, 直接打分, 等级分值, 标准描述, 项目ID"
             " FROM 考评项目 WHERE 标识ID = ? AND (有互评 = 1 OR 有自评 = 1) ORDER BY 项目ID"_s,
             {systemId})) {
        PeerSelfSetting p;
        p.有互评 = flag(r, u"有互评"_s);
        p.有自评 = flag(r, u"有自评"_s);
        p.本部门互评 = r.number(u"本部门互评"_s);
        p.互评 = r.number(u"互评"_s);
        p.自评 = r.number(u"自评"_s);
        p.项目编号 = r.text(u"项目编号"_s);
        p.项目名称 = r.text(u"项目名称"_s);
        p.标准描述 = r.text(u"标准描述"_s);
        p.项目ID = r.integer(u"项目ID"_s);
        p.直接打分 = flag(r, u"直接打分"_s);
        p.等级分值 = flag(r, u"等级分值"_s);
        context.peerSelf.append(p);
    }
    step(2);

    // The items, as the sheet items copy them.
    QList<Item> items;
    for (const platform::Row& r : db_.query(
             u"SELECT 项目编号, 项目ID, 项目名称, 数据类型, 数据名称代号, 标准描述, 直接打分, 等级分值, 权重, 自评, 互评,"
             " 上评, 下评, 独评, 满分值, 上评权重组成, 下评权重组成, 有自评, 有互评, 本部门互评, 有小结"
             " FROM 考评项目 WHERE 标识ID = ? ORDER BY 项目ID"_s,
             {systemId})) {
        static const QStringList required{u"项目编号"_s, u"项目名称"_s, u"数据类型"_s, u"数据名称代号"_s, u"权重"_s,
                                          u"上评"_s,    u"下评"_s,    u"独评"_s,    u"互评"_s,        u"自评"_s};
        for (const QString& column : required)
            if (r.isNull(column))
                throw platform::RuleError(u"考评项目“%1 %2”的“%3”未设置，无法组织考评"_s.arg(
                    r.text(u"项目编号"_s), r.text(u"项目名称"_s), column));
        Item i;
        i.项目编号 = r.text(u"项目编号"_s);
        i.项目ID = r.integer(u"项目ID"_s);
        i.项目名称 = r.text(u"项目名称"_s);
        i.数据类型 = r.text(u"数据类型"_s);
        i.数据名称代号 = r.text(u"数据名称代号"_s);
        i.标准描述 = r.text(u"标准描述"_s);
        i.直接打分 = flag(r, u"直接打分"_s);
        i.等级分值 = flag(r, u"等级分值"_s);
        i.权重 = r.number(u"权重"_s);
        i.自评 = r.number(u"自评"_s);
        i.互评 = r.number(u"互评"_s);
        i.上评 = r.number(u"上评"_s);
        i.下评 = r.number(u"下评"_s);
        i.独评 = r.number(u"独评"_s);
        i.满分值 = r.text(u"满分值"_s);
        i.上评权重组成 = r.text(u"上评权重组成"_s);
        i.下评权重组成 = r.text(u"下评权重组成"_s);
        i.有自评 = flag(r, u"有自评"_s);
        i.有互评 = flag(r, u"有互评"_s);
        i.本部门互评 = flag(r, u"本部门互评"_s);
        i.有小结 = flag(r, u"有小结"_s);
        items.append(i);
    }
    step(3);

    // The sheets: every ticked object uses up one serial, whether its sheet
    // exists already or not.
    const QDateTime now = s_.clock().now();
    const QString runName = request.run.名称.isNull() ? QString(0, QChar()) : request.run.名称;  // "" rather than Null
    qint64 serial = db_.scalar(u"SELECT MAX(流水号) AS LSH FROM 考评表索引"_s + db_.dialect().lockForUpdate() +
                                   u" WHERE 标识ID = ?"_s,
                               {systemId})
                        .toLongLong();
    QVariantList runValues;
    const QString runFilterSql = runFilter(request.run, runValues);
    const QString sheetSql =
        u"INSERT INTO 考评表索引 (标识ID, 体系编号, 考评表编号, 考评类型, 考评对象编号, 考评对象, 考评表名称,"
        " 考评日期, 考评起始日期, 考评终止日期, 考评负责部门代号, 考评负责岗位代号, 考评小结岗位, 流水号, CzyDH, updatedate)"
        " SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"
        " WHERE NOT EXISTS (SELECT 1 FROM 考评表索引 WHERE "_s +
        runFilterSql + u" AND 考评对象编号 = ?)"_s;
    // The run's sheets before this start: theirs are the only rows another
    // station can have written (the lock above holds back any other start of
    // the system until this one ends).
    QSet<qint64> earlierSheets;
    for (const RunSheet& sheet : sheetsOf(request.run))
        earlierSheets.insert(sheet.考评表ID);
    StartOutcome outcome;
    for (const Candidate& object : request.objects) {
        ++serial;
        QVariantList values{systemId,
                            systemNo,
                            systemNo + u'-' + platform::rt::format(double(serial), u"00000000"_s),
                            typeText,
                            object.对象编号,
                            object.对象名称,
                            runName,
                            midnight(s_.clock().today()),
                            midnight(request.run.起始),
                            midnight(request.run.终止),
                            s_.user.CurrentDeptCode,
                            s_.user.CurrentPostCode,
                            textOrNull(object.小结岗位),
                            serial,
                            s_.user.CurrentUserCode,
                            now};
        values += runValues;
        values.append(object.对象编号);
        outcome.newSheets += db_.exec(sheetSql, values);
    }
    context.sheets = sheetsOf(request.run);
    outcome.sheets = int(context.sheets.size());
    if (context.sheets.isEmpty())
        throw platform::RuleError(u"建立考评表出现问题，请检查是否选择了考评对象"_s);
    step(4);

    // The sheet items, copies of the items, a few sheets to a statement.
    static const QStringList itemColumns{
        u"考评表索引ID"_s, u"项目编号"_s, u"项目名称"_s, u"数据类型"_s, u"数据名称代号"_s, u"标准描述"_s,
        u"直接打分"_s,    u"等级分值"_s, u"权重"_s,     u"上评"_s,     u"互评"_s,         u"下评"_s,
        u"自评"_s,        u"独评"_s,     u"满分值"_s,   u"上评权重组成"_s, u"下评权重组成"_s, u"有互评"_s,
        u"本部门互评"_s,  u"有自评"_s,   u"有小结"_s,   u"czydh"_s,    u"updatedate"_s};
    static const QString itemGuard = u"x.考评表索引ID = n.考评表索引ID AND x.项目编号 = n.项目编号"_s;
    bool itemsOneByOne = false;
    const QList<const Item*> sheetItems = withoutRepeats(
        items, [](const Item& a, const Item& b, bool exactly) { return sameText(a.项目编号, b.项目编号, exactly); },
        itemsOneByOne);
    auto itemValues = [&](const RunSheet& sheet, const Item& i) {
        return QVariantList{sheet.考评表ID, i.项目编号, i.项目名称, i.数据类型, i.数据名称代号, i.标准描述,
                            i.直接打分,    i.等级分值, i.权重,     i.上评,     i.互评,         i.下评,
                            i.自评,        i.独评,     i.满分值,   i.上评权重组成, i.下评权重组成, i.有互评,
                            i.本部门互评,  i.有自评,   i.有小结,   s_.user.CurrentUserCode, now};
    };
    {
        // A new sheet's items are written plainly, unless only the guard's
        // looser comparison could tell two of them apart.
        RowBatch guarded{db_, u"考评表"_s, itemColumns, itemGuard, itemsOneByOne ? 1 : rowsPerInsert};
        RowBatch plain{db_, u"考评表"_s, itemColumns, QString(), rowsPerPlainInsert(itemColumns)};
        for (const RunSheet& sheet : context.sheets) {
            const bool fresh = !itemsOneByOne && !earlierSheets.contains(sheet.考评表ID);
            RowBatch& batch = fresh ? plain : guarded;
            (fresh ? guarded : plain).flush();   // rows keep the order of their sheets
            for (const Item* i : sheetItems)
                batch.add(itemValues(sheet, *i));
        }
        guarded.flush();
        plain.flush();
    }
    step(5);

    // Objective values into the open sheets.
    QList<qint64> sheetIds;
    for (const RunSheet& sheet : context.sheets)
        sheetIds.append(sheet.考评表ID);
    writeObjectiveValues(objective, sheetIds);
    step(6);

    // Score rows.
    for (const platform::Row& r : db_.query(
             u"SELECT 职能部门代号, 岗位代号 FROM 岗位信息new WHERE 部门主管 = 1 ORDER BY 职能部门代号, 岗位代号"_s)) {
        const QString dept = r.text(u"职能部门代号"_s);
        if (!context.headPosts.contains(dept))
            context.headPosts.insert(dept, r.text(u"岗位代号"_s));
    }
    // The score rows, many sheet items to a statement; an item's rows are
    // all written before its weights are shared out.
    static const QStringList rowColumns{
        u"考评表ID"_s, u"考评索引ID"_s, u"部门编号"_s, u"岗位编号"_s, u"考评对象编号"_s, u"考评对象"_s,
        u"项目ID"_s,   u"项目编号"_s,   u"项目名称"_s, u"标准描述"_s, u"直接打分"_s,     u"等级分值"_s,
        u"权重"_s,     u"组别"_s,       u"对象选择"_s, u"组别权重"_s, u"区域权重"_s,     u"考评表名称"_s};
    static const QString rowGuard =
        u"x.考评表ID = n.考评表ID AND x.考评索引ID = n.考评索引ID AND x.岗位编号 = n.岗位编号"
        " AND x.考评对象编号 = n.考评对象编号 AND x.项目ID = n.项目ID AND x.组别 = n.组别"
        " AND (n.对象选择 IS NULL OR x.对象选择 = n.对象选择)"_s;
    RowBatch guarded{db_, u"考评打分表"_s, rowColumns, rowGuard, rowsPerInsert};
    RowBatch plain{db_, u"考评打分表"_s, rowColumns, QString(), rowsPerPlainInsert(rowColumns)};
    auto values = [&](const NewScoreRow& row) {
        return QVariantList{} << row.考评表ID << row.考评索引ID << row.部门编号 << row.岗位编号
                << row.考评对象编号 << row.考评对象 << row.项目ID << row.项目编号 << row.项目名称 << row.标准描述
                << row.直接打分 << row.等级分值 << row.权重 << row.组别 << textOrNull(row.对象选择) << row.组别权重
                << row.区域权重 << runName;
    };
    // A row matches an earlier one as its guard would match it stored.
    auto sameRow = [](const NewScoreRow& earlier, const NewScoreRow& row, bool exactly) {
        if (earlier.考评表ID != row.考评表ID || earlier.考评索引ID != row.考评索引ID || earlier.项目ID != row.项目ID ||
            !sameText(earlier.岗位编号, row.岗位编号, exactly) ||
            !sameText(earlier.考评对象编号, row.考评对象编号, exactly) || !sameText(earlier.组别, row.组别, exactly))
            return false;
        return row.对象选择.isEmpty() ||
               (!earlier.对象选择.isEmpty() && sameText(earlier.对象选择, row.对象选择, exactly));
    };
    for (const RunSheet& sheet : context.sheets) {
        QStringList serving;
        if (typeCode == suppliers || typeCode == contracts)
            for (const platform::Row& r :
                 db_.query(u"SELECT 职能部门编号 FROM 供方对应部门 WHERE 供应商编号 = ? ORDER BY 职能部门编号"_s,
                           {sheet.考评对象编号}))
                serving.append(r.text(u"职能部门编号"_s));
        const platform::Rows subjective = db_.query(
            u"SELECT ID, 项目编号 FROM 考评表 WHERE 考评表索引ID = ? AND 数据类型 = ? ORDER BY ID"_s,
            {sheet.考评表ID, u"主观数据"_s});
        for (const platform::Row& item : subjective) {
            const qint64 itemId = item.integer(u"ID"_s);
            const QString itemCode = item.text(u"项目编号"_s);
            const QList<NewScoreRow> rows = scoreRowsFor(context, sheet, itemId, itemCode, serving);
            bool oneByOne = false;
            const QList<const NewScoreRow*> kept = withoutRepeats(rows, sameRow, oneByOne);
            // The rows of a sheet this start made go in plainly; the guard
            // stays for a sheet written before, and for rows only the
            // guard's looser comparison could tell apart.
            const bool fresh = !oneByOne && !earlierSheets.contains(sheet.考评表ID);
            RowBatch& batch = fresh ? plain : guarded;
            (fresh ? guarded : plain).flush();   // rows keep the order they are made in
            if (oneByOne)
                batch.flush();
            for (const NewScoreRow* row : kept) {
                batch.add(values(*row));
                if (oneByOne)
                    batch.flush();
            }
            // Superior own-department rows share 100 between them (an item
            // without such scorers has none to share).
            if (!std::any_of(context.scorers.cbegin(), context.scorers.cend(), [&](const ScorerSetting& s) {
                    return s.项目编号 == itemCode && s.组别 == u"上评"_s && s.对象选择 == choiceOwnDept();
                }))
                continue;
            batch.flush();
            const double sum = db_.scalar(u"SELECT SUM(权重) AS ZQZ FROM 考评打分表"
                                          " WHERE 考评表ID = ? AND 组别 = ? AND 对象选择 = ?"_s,
                                          {itemId, u"上评"_s, choiceOwnDept()})
                                   .toDouble();
            if (sum != 0)
                db_.exec(u"UPDATE 考评打分表 SET 权重 = 权重 * ? WHERE 考评表ID = ? AND 组别 = ? AND 对象选择 = ?"_s,
                         {100.0 / sum, itemId, u"上评"_s, choiceOwnDept()});
        }
    }
    guarded.flush();
    plain.flush();
    tx.commit();
    return outcome;
}

} // namespace evaluation::run
