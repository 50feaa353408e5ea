/*
 * Reads assessment systems, runs, sheets and opinions from the database and works out full scores,
 * ranks and a statistics table from them. A run is the sheets of one system that share a date or
 * period and a name; nameCondition puts the name into the SQL of publishedSheets and rank alike.
 * rank returns the sheets in order of place, and saveRanks numbers them in the order it is given,
 * so the list must not be re-sorted in between. statistics reads the item names and the score
 * lines ordered by object and hands them to computeStatistics, which needs no database but depends
 * on that order.
 */
#include "evaluation/results/ResultsService.h"

#include "platform/db/AsRead.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <vector>

using namespace Qt::StringLiterals;

namespace evaluation::results {

namespace {

// The queries bind days as date-times at 00:00, so their equality tests match values stored
// without a time of day.
QDateTime midnight(const QDate& day) { return QDateTime(day, QTime(0, 0)); }

// Shared by the three system queries, each of which must therefore select these three columns.
QList<SystemEntry> systemsOf(const platform::Rows& rows)
{
    QList<SystemEntry> list;
    for (const platform::Row& r : rows)
        list << SystemEntry{r.integer(u"标识ID"_s), r.text(u"体系编号"_s), r.text(u"体系名称"_s)};
    return list;
}

bool unnamed(const QVariant& name) { return name.isNull() || name.toString().isEmpty(); }

// The run's name condition and its values: an unnamed run takes the sheets
// whose name is Null or empty.
QString nameCondition(const QVariant& name, QVariantList& values)
{
    // The name's value is appended to values, so its placeholder must come after those already
    // filled: callers bind their own values first and add this condition behind their own.
    if (unnamed(name)) {
        values << QString(u""_s);   // an empty text, not Null
        return u" AND (考评表名称 IS NULL OR 考评表名称 = ?)"_s;
    }
    values << name.toString();
    return u" AND 考评表名称 = ?"_s;
}

QString twoDecimals(double value) { return platform::rt::format(value, u"#0.00"_s); }

// The statistics' figures as texts in the "#0.00" form, and texts read back
// as values, each worked out once: scores and weights repeat, so a table of
// hundreds of objects holds few distinct cells.
class Figures {
public:
    // Keys are the exact bit patterns, so two values share a text when they are the same double.
    // The reference points into the hash and may not survive the next insertion, so callers copy
    // it at once.
    const QString& text(double value)
    {
        const auto bits = std::bit_cast<quint64>(value);
        auto known = texts_.find(bits);
        if (known == texts_.end())
            known = texts_.insert(bits, twoDecimals(value));
        return *known;
    }
    double value(const QString& text)
    {
        auto known = values_.find(text);
        if (known == values_.end())
            known = values_.insert(text, platform::rt::val(text));
        return *known;
    }

private:
    QHash<quint64, QString> texts_;
    QHash<QString, double> values_;
};

} // namespace

ResultsService::ResultsService(shell::Session& session) : s_(session) {}

// The start day counts and the end day does not: a system ending on 1 May is last listed for 30
// April. A Null end means it is still open.
QList<SystemEntry> ResultsService::systemsValidOn(const QDate& day)
{
    return systemsOf(s_.db().query(
        u"SELECT 标识ID, 体系编号, 体系名称 FROM 考评体系标识 WHERE 启用日期 <= ? AND (终止日期 IS NULL OR 终止日期 > ?)"_s,
        {midnight(day), midnight(day)}));
}

QList<SystemEntry> ResultsService::allSystems()
{
    return systemsOf(s_.db().query(u"SELECT 标识ID, 体系编号, 体系名称 FROM 考评体系标识"_s));
}

QList<SystemEntry> ResultsService::systemsOfDepartment(const QString& deptCode)
{
    return systemsOf(s_.db().query(
        u"SELECT 标识ID, 体系编号, 体系名称 FROM 考评体系标识 WHERE 考评负责部门代号 = ?"_s, {deptCode}));
}

QList<RunByDate> ResultsService::runsByDate(qint64 systemId)
{
    QList<RunByDate> list;
    for (const platform::Row& r : s_.db().query(
             u"SELECT DISTINCT 考评日期, 考评表名称 FROM 考评表索引 WHERE 标识ID = ? ORDER BY 考评日期"_s, {systemId}))
        list << RunByDate{r.date(u"考评日期"_s), r.value(u"考评表名称"_s)};
    return list;
}

QList<SheetChoice> ResultsService::publishedSheets(qint64 systemId, const RunByDate& run)
{
    QVariantList values{systemId, midnight(run.day)};
    const QString sql = u"SELECT 考评表ID, 考评对象 FROM 考评表索引 WHERE 标识ID = ? AND 考评日期 = ? AND 考评结束 = 1"_s
                        + nameCondition(run.name, values);
    QList<SheetChoice> list;
    for (const platform::Row& r : s_.db().query(sql, values))
        list << SheetChoice{r.integer(u"考评表ID"_s), r.text(u"考评对象"_s)};
    return list;
}

QList<ResultItem> ResultsService::items(qint64 sheetId)
{
    QList<ResultItem> list;
    for (const platform::Row& r : s_.db().query(
             u"SELECT 项目名称, 标准描述, 分值, 权重 FROM 考评表 WHERE 考评表索引ID = ?"_s, {sheetId}))
        list << ResultItem{r.text(u"项目名称"_s), r.text(u"标准描述"_s), r.value(u"分值"_s), r.value(u"权重"_s)};
    return list;
}

// An empty optional means there is no such sheet. A sheet without a score yet still gives a
// result, whose fields may be Null.
std::optional<SheetResult> ResultsService::result(qint64 sheetId)
{
    const auto r = s_.db().first(u"SELECT 考评分值, 考评结果, 排序 FROM 考评表索引 WHERE 考评表ID = ?"_s, {sheetId});
    if (!r)
        return std::nullopt;
    return SheetResult{r->value(u"考评分值"_s), r->value(u"考评结果"_s), r->value(u"排序"_s)};
}

// The inner join leaves out an opinion whose department has no row in 职能部门new.
QList<SheetOpinion> ResultsService::opinions(qint64 sheetId)
{
    QList<SheetOpinion> list;
    for (const platform::Row& r : s_.db().query(
             u"SELECT 考评意见.部门编号, 考评意见.考评意见, 职能部门new.职能部门名称 FROM 考评意见 "
             "INNER JOIN 职能部门new ON 考评意见.部门编号 = 职能部门new.职能部门编号 WHERE 考评意见.考评表索引ID = ?"_s,
             {sheetId}))
        list << SheetOpinion{r.text(u"部门编号"_s), r.text(u"职能部门名称"_s), r.text(u"考评意见"_s)};
    return list;
}

QList<RunByPeriod> ResultsService::runsByPeriod(qint64 systemId)
{
    QList<RunByPeriod> list;
    for (const platform::Row& r : s_.db().query(
             u"SELECT DISTINCT 考评起始日期, 考评终止日期, 考评表名称 FROM 考评表索引 WHERE 标识ID = ?"_s, {systemId}))
        list << RunByPeriod{r.date(u"考评起始日期"_s), r.date(u"考评终止日期"_s), r.value(u"考评表名称"_s)};
    return list;
}

// The highest total the system can reach: each item's top mark times its weight in percent. Marks
// of 50 at weight 40 and 80 at weight 60 give 20 + 48 = 68.
double ResultsService::fullScore(qint64 systemId)
{
    // The sum is kept in single precision and each part is rounded to it before being added; a
    // double here could change the last digits.
    float total = 0;
    for (const platform::Row& r : s_.db().query(
             u"SELECT 权重, 项目ID, 满分值, 直接打分, 等级分值 FROM 考评项目 WHERE 标识ID = ?"_s, {systemId})) {
        const bool direct = r.flag(u"直接打分"_s);
        const bool graded = r.flag(u"等级分值"_s);
        // An item uses its own full mark when it is scored directly or has no graded marks. Graded
        // items not scored directly take the highest mark among their standards.
        if (direct || !graded) {
            total += float(platform::rt::val(r.text(u"满分值"_s)) * r.number(u"权重"_s) / 100);
        } else {
            total += float(itemTopMark(r.integer(u"项目ID"_s)) * r.number(u"权重"_s) / 100);
        }
    }
    return total;
}

double ResultsService::itemTopMark(qint64 itemId)
{
    const QVariant top = s_.db().scalar(u"SELECT MAX(分值) AS MF FROM 项目考评标准 WHERE 项目ID = ?"_s, {itemId});
    // MAX over no rows yields Null, so an item without standards counts as 0.
    return top.isNull() ? 0 : top.toDouble();
}

// Highest score first. Equal scores are ordered by sheet ID, so repeated reads give the same
// places.
QList<RankedSheet> ResultsService::rank(qint64 systemId, const RunByPeriod& run)
{
    QVariantList values{midnight(run.start), midnight(run.end), systemId};
    const QString sql =
        u"SELECT 考评表ID, 考评对象, 考评分值, 考评结果 FROM 考评表索引 WHERE 考评起始日期 = ? AND 考评终止日期 = ?"
        " AND 标识ID = ? AND 考评结束 = 1"_s
        + nameCondition(run.name, values) + u" ORDER BY 考评分值 DESC, 考评表ID"_s;
    QList<RankedSheet> list;
    for (const platform::Row& r : s_.db().query(sql, values))
        list << RankedSheet{r.integer(u"考评表ID"_s), r.text(u"考评对象"_s), r.value(u"考评分值"_s),
                            r.text(u"考评结果"_s)};
    return list;
}

void ResultsService::saveRanks(const QList<RankedSheet>& sheets)
{
    platform::Transaction tx(s_.db());
    // Places are list positions counted from 1, so ties are not shared: scores 90, 90, 80 get
    // places 1, 2, 3. The commit follows the loop, so an exception from any update leaves before
    // it and no partial ranking is kept.
    int place = 0;
    for (const RankedSheet& sheet : sheets) {
        // A place follows from the scores listed: a sheet scored anew
        // meanwhile takes no place from this list.
        const platform::AsRead asRead = platform::AsRead()(u"考评分值"_s, sheet.score);
        // The values follow the placeholders: place, sheet ID, then those of the as-read
        // condition, whose SQL is appended at the end.
        platform::requireAsRead(s_.db().exec(u"UPDATE 考评表索引 SET 排序 = ? WHERE 考评表ID = ? AND 考评结束 = 1"_s
                                                 + asRead.sql(),
                                             QVariantList{++place, sheet.id} + asRead.values()));
    }
    tx.commit();
}

QList<QDate> ResultsService::dates(qint64 systemId)
{
    QList<QDate> list;
    for (const platform::Row& r : s_.db().query(
             u"SELECT DISTINCT 考评日期 FROM 考评表索引 WHERE 标识ID = ? ORDER BY 考评日期 DESC"_s, {systemId}))
        list << r.date(u"考评日期"_s);
    return list;
}

Statistics ResultsService::statistics(qint64 systemId, const QDate& day)
{
    // These names become the table's columns, in the order in which the items first appear by line
    // ID.
    QStringList items;
    for (const platform::Row& r : s_.db().query(
             u"SELECT 考评表.项目名称 FROM 考评表 INNER JOIN 考评表索引 ON 考评表.考评表索引ID = 考评表索引.考评表ID "
             "WHERE 考评表索引.标识ID = ? AND 考评表索引.考评日期 = ? AND 考评表.项目名称 IS NOT NULL "
             "GROUP BY 考评表.项目名称 ORDER BY MIN(考评表.ID)"_s,
             {systemId, midnight(day)})) {
        // Names that differ by surrounding spaces are separate groups in SQL but equal once
        // trimmed, hence the check for duplicates.
        const QString name = r.text(u"项目名称"_s).trimmed();
        if (!items.contains(name))
            items << name;
    }
    // Thousands of lines, read in place: the objects' and items' names
    // repeat from line to line and are kept once.
    QList<StatLine> lines;
    QHash<QByteArray, QString> names;
    // Sorting by object first is essential: computeStatistics starts a new row whenever the object
    // changes, so scattered lines would split an object over several rows.
    s_.db().forEach(
        u"SELECT 考评表索引.考评对象, 考评表.项目名称, 考评表.分值, 考评表.权重, 考评表索引.考评分值, "
        "考评表索引.考评结果, 考评表索引.排序 FROM 考评表 "
        "INNER JOIN 考评表索引 ON 考评表.考评表索引ID = 考评表索引.考评表ID "
        "WHERE 考评表索引.标识ID = ? AND 考评表索引.考评日期 = ? "
        "ORDER BY 考评表索引.考评对象, 考评表索引.考评表ID, 考评表.ID"_s,
        {systemId, midnight(day)}, [&](const platform::RowView& r) {
            StatLine l;
            // Columns are read by position, so these indexes must follow the order of the SELECT
            // list.
            l.object = r.text(0, names);
            l.item = r.text(1, names).trimmed();
            // A Null score leaves l.score unset, which computeStatistics counts as 0.
            if (!r.isNull(2))
                l.score = r.value(2).toDouble();
            l.weight = r.value(3).toDouble();
            l.sheetScore = r.value(4);
            l.sheetGrade = r.value(5);
            l.rank = r.value(6);
            lines << l;
        });
    return computeStatistics(items, lines);
}

QList<Period> ResultsService::periods(const QString& deptCode)
{
    QList<Period> list;
    for (const platform::Row& r : s_.db().query(
             u"SELECT DISTINCT 考评表索引.考评起始日期, 考评表索引.考评终止日期 FROM 考评表索引 "
             "INNER JOIN 考评体系标识 ON 考评表索引.标识ID = 考评体系标识.标识ID "
             "WHERE 考评体系标识.考评负责部门代号 = ? ORDER BY 考评表索引.考评起始日期 DESC"_s,
             {deptCode}))
        list << Period{r.date(u"考评起始日期"_s), r.date(u"考评终止日期"_s)};
    return list;
}

QList<OpinionEntry> ResultsService::opinionsOf(const QList<qint64>& systemIds, const QString& deptCode,
                                               const QDate& start, const QDate& end)
{
    QList<OpinionEntry> list;
    // Without IDs the query would contain an empty IN (), which is not valid SQL.
    if (systemIds.isEmpty())
        return list;
    QVariantList values;
    for (qint64 id : systemIds)
        values << id;
    // The IDs fill the marks inside IN, one each, so the department and the two dates must be
    // bound after them. A period counts when it lies wholly within start and end.
    values << deptCode << midnight(start) << midnight(end);
    const QString sql =
        u"SELECT DISTINCT 考评体系标识.体系名称, 职能部门new.职能部门名称, 考评意见.考评意见 FROM 考评意见 "
        "INNER JOIN 考评表索引 ON 考评意见.考评表索引ID = 考评表索引.考评表ID "
        "INNER JOIN 考评体系标识 ON 考评表索引.标识ID = 考评体系标识.标识ID "
        "INNER JOIN 职能部门new ON 考评意见.部门编号 = 职能部门new.职能部门编号 "
        "WHERE 考评体系标识.标识ID IN ("_s
        + platform::boundMarks(systemIds.size())
        + u") AND 考评体系标识.考评负责部门代号 = ? AND 考评表索引.考评结束 = 1"
          " AND 考评表索引.考评起始日期 >= ? AND 考评表索引.考评终止日期 <= ?"_s;
    for (const platform::Row& r : s_.db().query(sql, values))
        list << OpinionEntry{r.text(u"体系名称"_s), r.text(u"职能部门名称"_s), r.text(u"考评意见"_s)};
    return list;
}

// The score's share by weight in percent, with Null taken as 0: a score of 85 at weight 30 gives
// 25.5, shown as "25.5000".
QString weightedScoreText(const QVariant& score, const QVariant& weight)
{
    const double s = score.isNull() ? 0 : platform::rt::val(platform::rt::format(score));
    const double w = weight.isNull() ? 0 : platform::rt::val(platform::rt::format(weight));
    return platform::rt::format(w * s / 100, u"0.0000"_s);
}

// Halves are rounded down: 1 object gives 0, 3 give 1, 4 give 2, 19 give 9, and from 20 on the
// size stays at 10.
int topGroupSize(int objects)
{
    if (objects <= 1)
        return 0;
    if (objects <= 3)
        return 1;
    if (objects < 20)
        return objects / 2;
    return 10;
}

// One pass over the lines builds a row per run of equal objects; the means, the average and the
// list below it are then taken from the finished rows. If an object has several sheets, they share
// one row, with score text and rank from its first line.
Statistics computeStatistics(const QStringList& items, const QList<StatLine>& lines)
{
    Statistics st;
    st.items = items;
    Figures figures;
    double total = 0;
    bool open = false;
    for (const StatLine& l : lines) {
        // open is tested first because rows.last() must not be called while there is no row.
        if (!open || l.object != st.rows.last().object) {
            // A row's total is known once the next object begins; the last row is closed after the
            // loop.
            if (open)
                st.rows.last().total = figures.text(total);
            total = 0;
            open = true;
            StatRow row;
            row.object = l.object;
            for (int i = 0; i < items.size(); ++i)
                row.cells << QString();
            // A grade takes precedence over the numeric score, and a sheet with neither shows "0".
            if (!l.sheetGrade.isNull())
                row.scoreText = l.sheetGrade.toString();
            else if (!l.sheetScore.isNull())
                row.scoreText = figures.text(l.sheetScore.toDouble());
            else
                row.scoreText = u"0"_s;
            row.rank = l.rank;
            st.rows << row;
        }
        const int col = items.indexOf(l.item.trimmed());
        // A line whose item has no column is left out of the row's total as well.
        if (col < 0)
            continue;
        double v = l.score.value_or(0) * l.weight;
        v = v / 100;
        QString& cell = st.rows.last().cells[col];
        // The cell is summed from its two-decimal text while the total adds unrounded parts, so
        // they can differ: a cell showing 1.00 that takes another 1.004 shows 2.00, while the
        // total has taken 2.008 and shows 2.01.
        cell = figures.text(figures.value(cell) + v);
        total += v;
    }
    if (!open)
        return st;   // a date without lines: the header alone
    st.rows.last().total = figures.text(total);

    const double m = st.rows.size();
    // Means are taken from the texts shown, not from the unrounded sums, with ties going to the
    // even digit: 2.25 and 2.00 average 2.125, which becomes 2.12.
    auto mean = [&](auto textOf) {
        double sum = 0;
        for (const StatRow& r : st.rows)
            sum += figures.value(textOf(r));
        return figures.text(platform::rt::roundHalfEven(sum / m, 2));
    };
    // The means follow the table's columns: one per item, then the total, then the sheet score.
    // With three items the mean of the totals is at index 3, which is where st.average is taken
    // from.
    for (int i = 0; i < items.size(); ++i)
        st.means << mean([i](const StatRow& r) { return r.cells[i]; });
    st.means << mean([](const StatRow& r) { return r.total; });
    st.means << mean([](const StatRow& r) { return r.scoreText; });
    st.average = st.means[items.size()];

    const double average = figures.value(st.average);
    for (const StatRow& r : st.rows)
        if (figures.value(r.total) < average)
            st.below << BelowAverage{r.object, r.scoreText,
                                     r.rank.isNull() ? QString() : QString::number(r.rank.toLongLong())};
    // Ascending by the sheet's score; grade texts after the numbers, by text.
    // Each score is read once, not at every comparison.
    struct Key {
        bool numeric;
        double value;
        // The entry's position in st.below. Keys are sorted in place of the entries, so st.below
        // must stay unchanged until the sort is done.
        qsizetype at;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(st.below.size()));
    for (qsizetype i = 0; i < st.below.size(); ++i) {
        const QString& score = st.below[i].scoreText;
        const bool numeric = platform::rt::isNumeric(score);
        keys.push_back({numeric, numeric ? figures.value(score) : 0, i});
    }
    // Being stable, the sort leaves entries with equal scores in the order of the table's rows.
    std::stable_sort(keys.begin(), keys.end(), [&st](const Key& a, const Key& b) {
        if (a.numeric != b.numeric)
            return a.numeric;
        if (a.numeric)
            return a.value < b.value;
        return st.below[a.at].scoreText < st.below[b.at].scoreText;
    });
    QList<BelowAverage> sorted;
    sorted.reserve(st.below.size());
    // Each position occurs in one key, so every entry is moved out exactly once.
    for (const Key& k : keys)
        sorted << std::move(st.below[k.at]);
    st.below = std::move(sorted);
    return st;
}

} // namespace evaluation::results
