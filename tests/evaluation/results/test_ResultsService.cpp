/*
 * Runs the result queries, the storing of ranks and the statistics against a test database with Qt
 * Test. The database tests add sheets, item lines and opinions through fixture helpers or plain
 * SQL, call the service on the fixture's session and compare the outcome with values worked out by
 * hand. computeStatistics and topGroupSize also get input directly, without tables. The fixture
 * member is shared by the tests and reset before each run, so no test may count on rows left by
 * another. Ranking takes two calls, rank to read the list and saveRanks to store it, and the save
 * must be refused if a listed sheet has changed in between.
 */
#include "evaluation/results/ResultsService.h"
#include "evaluation/SheetFixture.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::results;

// The reads of the result windows and the one write, the ranks.
class TestResultsService : public QObject {
    Q_OBJECT
    testing::TestDb f_;

    // Joins the values of the result with commas, so a query for a single value gives back just
    // that value as text.
    QString one(const QString& sql) { return f_.directly(sql).join(u','); }
    qint64 kp01() { return testing::systemId(f_, u"KP01"_s); }
    // Adds a finished sheet, which is what the published reads look for. The name is a QVariant so
    // that a test can pass a Null name as well as an empty one, and these are different values in
    // the table.
    qint64 published(const QString& number, const QString& object, QVariant score, QVariant name = u"2026年第四季度"_s)
    {
        return testing::addSheet(f_, {.number = number, .object = object, .name = name, .finished = true,
                                      .score = score});
    }

private slots:
    // Qt Test calls init before each test function and again before each data row, so rows and
    // ranks from one run never reach the next.
    void init() { f_.reset(); }

    void systemsValidOnADay()
    {
        ResultsService s(f_.session());
        // Gives KP02 an end date, to fix which side of the limit that day falls on: the system is
        // still valid on 19 December and no longer on 20 December, so the end date itself is
        // excluded.
        f_.db().exec(u"UPDATE 考评体系标识 SET 终止日期 = ? WHERE 体系编号 = 'KP02'"_s,
                     {QDateTime(QDate(2026, 12, 20), QTime())});
        const auto names = [](const QList<SystemEntry>& l) {
            QStringList n;
            for (const auto& e : l)
                n << e.text();
            return n;
        };
        QCOMPARE(names(s.systemsValidOn(QDate(2026, 12, 19))),
                 (QStringList{u"KP01 管理处季度考核"_s, u"KP02 客服岗位月度考核"_s}));
        QCOMPARE(names(s.systemsValidOn(QDate(2026, 12, 20))), QStringList{u"KP01 管理处季度考核"_s});
        QCOMPARE(names(s.systemsValidOn(QDate(2026, 1, 1))).size(), 2);
        // Both systems are valid on 1 January 2026 and neither on the day before, so the start
        // date is included, unlike the end date.
        QVERIFY(s.systemsValidOn(QDate(2025, 12, 31)).isEmpty());
        // The full list does not look at dates: KP02 stays in it although it now has an end date.
        QCOMPARE(s.allSystems().size(), 2);
        QCOMPARE(s.systemsOfDepartment(u"0103"_s).size(), 2);
        QVERIFY(s.systemsOfDepartment(u"0105"_s).isEmpty());
    }

    void runsSheetsItemsAndOpinions()
    {
        ResultsService s(f_.session());
        const qint64 a = published(u"R-1"_s, u"阳光花园管理处"_s, 88.5);
        // A typed Null string, stored beside the empty name of the next sheet. The list of runs
        // keeps the two apart as separate entries.
        published(u"R-2"_s, u"翠湖苑管理处"_s, 80, QVariant(QMetaType::fromType<QString>()));
        published(u"R-3"_s, u"空名"_s, 70, u""_s);
        // Not finished, but with the same run name as R-1. If it were counted, the read of that
        // named run below would give two sheets instead of one.
        testing::addSheet(f_, {.number = u"R-4"_s, .object = u"未发布"_s, .name = u"2026年第四季度"_s});
        const auto runs = s.runsByDate(kp01());
        QCOMPARE(runs.size(), 3);   // the named run, Null and empty names
        QCOMPARE(s.publishedSheets(kp01(), {QDate(2026, 12, 20), u"2026年第四季度"_s}).size(), 1);
        // Asking with a Null name finds the sheet with the Null name and the one with the empty
        // name, so both of those runs open the same two sheets.
        QCOMPARE(s.publishedSheets(kp01(), {QDate(2026, 12, 20), QVariant()}).size(), 2);
        QVERIFY(s.publishedSheets(kp01(), {QDate(2026, 12, 21), u"2026年第四季度"_s}).isEmpty());

        testing::addLine(f_, a, {.item = u"服务质量"_s, .weight = 20, .score = 85});
        testing::addLine(f_, a, {.item = u"费用控制"_s, .weight = 33.3333, .score = 7.5});
        testing::addLine(f_, a, {.item = u"安全管理"_s, .weight = 30});
        QStringList weighted;
        for (const ResultItem& i : s.items(a))
            weighted << weightedScoreText(i.分值, i.权重);
        // Score times weight over 100, with four decimals: 85 × 20 / 100 = 17.0000, and 7.5 ×
        // 33.3333 / 100 = 2.4999975, shown as 2.5000. The line without a score counts as 0.0000
        // and is not left blank.
        QCOMPARE(weighted, (QStringList{u"17.0000"_s, u"2.5000"_s, u"0.0000"_s}));
        QCOMPARE(s.result(a)->考评分值.toDouble(), 88.5);
        QVERIFY(s.result(a)->排序.isNull());

        f_.db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 评分人, 考评意见) VALUES (?, ?, ?, ?, ?)"_s,
                     {a, u"01"_s, u"GW001"_s, u"张伟"_s, u"第一行\r\n第二行"_s});
        // This opinion is stored under department XX and must not come back, which is why one
        // opinion is expected below although two are inserted.
        f_.db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 评分人, 考评意见) VALUES (?, ?, ?, ?, ?)"_s,
                     {a, u"XX"_s, u"GW999"_s, u"无部门"_s, u"不显示"_s});
        const auto opinions = s.opinions(a);
        QCOMPARE(opinions.size(), 1);
        QCOMPARE(opinions[0].部门编号 + u' ' + opinions[0].部门名称, u"01 总公司"_s);
        QCOMPARE(opinions[0].意见, u"第一行\r\n第二行"_s);
    }

    void groupSizes_data()
    {
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("top");
        // Pairs of object count and group size. The size is half the count rounded down, at most
        // 10: 5 gives 2, 19 gives 9, and 31 would give 15 but stops at 10. A single object gives
        // an empty group.
        for (auto [r, n] : {std::pair{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {19, 9}, {20, 10}, {31, 10}})
            QTest::addRow("r=%d", r) << r << n;
    }
    void groupSizes()
    {
        QFETCH(int, objects);
        QFETCH(int, top);
        QCOMPARE(topGroupSize(objects), top);
    }

    void rankingOrdersTiesStablyAndSavesAllRanks()
    {
        ResultsService s(f_.session());
        const qint64 b = published(u"K-1"_s, u"乙"_s, 80);
        const qint64 a = published(u"K-2"_s, u"甲"_s, 90);
        const qint64 c = published(u"K-3"_s, u"丙"_s, 80);
        // With 99 this sheet would lead the list if unfinished sheets were ranked. The next one,
        // with 95, would lead it if the run name were ignored.
        testing::addSheet(f_, {.number = u"K-4"_s, .object = u"未发布"_s, .score = 99});
        published(u"K-5"_s, u"别的季度"_s, 95, u"2026年第三季度"_s);
        const auto runs = s.runsByPeriod(kp01());
        QCOMPARE(runs.size(), 2);
        const auto ranked = s.rank(kp01(), {QDate(2026, 10, 1), QDate(2026, 12, 31), u"2026年第四季度"_s});
        QList<qint64> ids;
        for (const auto& r : ranked)
            ids << r.id;
        // 90 comes first. The two sheets with 80 keep the order in which they were added, b before
        // c.
        QCOMPARE(ids, (QList<qint64>{a, b, c}));
        s.saveRanks(ranked);
        // Tied sheets get ranks of their own, 2 and 3, by their place in the list. Sheets outside
        // the list keep a Null rank, which the query turns into a dash.
        QCOMPARE(f_.directly(u"SELECT 考评对象 || ':' || COALESCE(排序, '-') FROM 考评表索引 NOT INDEXED ORDER BY 考评表ID"_s),
                 (QStringList{u"乙:2"_s, u"甲:1"_s, u"丙:3"_s, u"未发布:-"_s, u"别的季度:-"_s}));
        // The demo system: 40 direct + 30 banded + 30 × the best grade (100).
        QCOMPARE(s.fullScore(kp01()), 100.0);
    }

    // A sheet scored anew at another station after the list was read takes
    // no place from it: the save is refused and no rank is stored. The other
    // station holds its transaction open while this one tries.
    void ranksOfAListScoredAnewMeanwhileAreRefused_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("score") << u"UPDATE 考评表索引 SET 考评分值 = 95 WHERE 考评对象 = '丙'"_s;
        QTest::newRow("score cleared") << u"UPDATE 考评表索引 SET 考评分值 = NULL WHERE 考评对象 = '丙'"_s;
        QTest::newRow("published no more") << u"UPDATE 考评表索引 SET 考评结束 = 0 WHERE 考评对象 = '丙'"_s;
    }
    void ranksOfAListScoredAnewMeanwhileAreRefused()
    {
        QFETCH(QString, meanwhile);
        // Both settings are in milliseconds. A short wait lets the save that meets the other
        // station's lock fail soon instead of holding up the test.
        f_.db().exec(f_.onServer() ? u"SET LOCK_TIMEOUT 1000"_s : u"PRAGMA busy_timeout = 200"_s);
        ResultsService s(f_.session());
        published(u"K-1"_s, u"乙"_s, 80.25);
        published(u"K-2"_s, u"甲"_s, 90);
        published(u"K-3"_s, u"丙"_s, 70);
        const auto ranked = s.rank(kp01(), {QDate(2026, 10, 1), QDate(2026, 12, 31), u"2026年第四季度"_s});
        QCOMPARE(ranked.size(), 3);
        const auto station = f_.otherStation();
        {
            // The change stays uncommitted while the first save is tried. On SQLite the open write
            // transaction blocks that save, hence the DbError; on a server this step is left out.
            // The commit must come before the second save, which then meets the changed row itself
            // rather than a lock.
            platform::Transaction held(station->db());
            station->db().exec(meanwhile);
            if (!f_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, s.saveRanks(ranked));
            held.commit();
        }
        try {
            // The list still carries the scores read before the change, so the expected error is
            // now a RuleError with the number for a changed row, not a database error.
            s.saveRanks(ranked);
            QFAIL("ranked by the scores of before");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        // Zero also covers the two sheets that were not touched: one changed sheet stops the ranks
        // of the whole list.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评表索引 NOT INDEXED WHERE 排序 IS NOT NULL"_s), u"0"_s);
        // Listed again, the sheets take their places.
        s.saveRanks(s.rank(kp01(), {QDate(2026, 10, 1), QDate(2026, 12, 31), u"2026年第四季度"_s}));
        // Asks for more than none, not for a fixed number, because the data row decides how many
        // sheets can still be listed. With "published no more" the changed sheet drops out.
        QVERIFY(one(u"SELECT COUNT(*) FROM 考评表索引 NOT INDEXED WHERE 排序 IS NOT NULL"_s) != u"0"_s);
    }

    // Means round halves to even; a grade text counts 0; a sheet without rank
    // is accepted.
    void statistics()
    {
        // Each line holds object, item, item score, weight, sheet score, grade text and rank. The
        // cases mix a score, a grade text without score, a line without item score, and a missing
        // rank.
        const QList<StatLine> lines{
            {u"甲"_s, u"A"_s, 0.5, 25, 90.0, QVariant(), 2},
            {u"甲"_s, u"B"_s, 50, 100, 90.0, QVariant(), 2},
            {u"乙"_s, u"B"_s, 9.5, 100, QVariant(), u"合格"_s, QVariant()},
            {u"丙"_s, u"B"_s, std::nullopt, 100, QVariant(), QVariant(), 1},
        };
        const Statistics st = computeStatistics({u"A"_s, u"B"_s}, lines);
        QCOMPARE(st.rows.size(), 3);
        QCOMPARE(st.rows[0].cells, (QStringList{u"0.13"_s, u"50.00"_s}));   // 0.125 shown half away from zero
        QCOMPARE(st.rows[0].total, u"50.13"_s);
        // No line for item A leaves the cell empty, whereas a line without a score, as in the next
        // row, shows 0.00.
        QCOMPARE(st.rows[1].cells, (QStringList{QString(), u"9.50"_s}));
        QCOMPARE(st.rows[1].scoreText, u"合格"_s);
        QCOMPARE(st.rows[2].cells, (QStringList{QString(), u"0.00"_s}));
        QCOMPARE(st.rows[2].scoreText, u"0"_s);
        // A: 0.13 / 3 = 0.04333; B: 59.5 / 3 = 19.8333; total: 59.63 / 3 = 19.8767; score: 90 / 3 = 30.
        QCOMPARE(st.means, (QStringList{u"0.04"_s, u"19.83"_s, u"19.88"_s, u"30.00"_s}));
        QCOMPARE(st.average, u"19.88"_s);
        QCOMPARE(st.below.size(), 2);
        QCOMPARE(st.below[0].object, u"丙"_s);      // 0 before the grade text
        QCOMPARE(st.below[0].rank, u"1"_s);
        QCOMPARE(st.below[1].object, u"乙"_s);
        QCOMPARE(st.below[1].rank, QString());

        // Ties to even: two objects 0.25 and 0.00 make 0.125 -> 0.12.
        const Statistics tie = computeStatistics({u"A"_s}, {{u"甲"_s, u"A"_s, 1, 25, 1.0, QVariant(), 1},
                                                            {u"乙"_s, u"A"_s, 0, 25, 1.0, QVariant(), 2}});
        QCOMPARE(tie.means.first(), u"0.12"_s);
        // Equal to the average is not below it; one object has nothing below.
        QVERIFY(computeStatistics({u"A"_s}, {{u"甲"_s, u"A"_s, 1, 25, 1.0, QVariant(), 1}}).below.isEmpty());
        // Below the average: scores ascending, equal ones as they came, then
        // grade texts in text order.
        const Statistics order = computeStatistics(
            {u"A"_s}, {{u"高"_s, u"A"_s, 100, 100, 100.0, QVariant(), 1},
                       {u"丁"_s, u"A"_s, 1, 100, 5.0, QVariant(), 2},
                       {u"戊"_s, u"A"_s, 1, 100, QVariant(), u"合格"_s, 3},
                       {u"己"_s, u"A"_s, 1, 100, 1.0, QVariant(), 4},
                       {u"庚"_s, u"A"_s, 1, 100, QVariant(), u"差"_s, 5},
                       {u"辛"_s, u"A"_s, 1, 100, 1.0, QVariant(), 6}});
        QStringList belowOrder;
        for (const BelowAverage& b : order.below)
            belowOrder << b.object + u':' + b.scoreText;
        // The average total is (100 + 5 × 1) / 6 = 17.5, so only the first object is left out.
        // Text order here is by character code, where 合 (U+5408) precedes 差 (U+5DEE); sorting by
        // pronunciation would swap them.
        QCOMPARE(belowOrder, (QStringList{u"己:1.00"_s, u"辛:1.00"_s, u"丁:5.00"_s, u"戊:合格"_s, u"庚:差"_s}));
        // A date without lines: the header alone.
        const Statistics none = computeStatistics({}, {});
        QVERIFY(none.rows.isEmpty());
        QVERIFY(none.means.isEmpty());
    }

    void statisticsFromTheTables()
    {
        ResultsService s(f_.session());
        const qint64 a = published(u"S-1"_s, u"甲"_s, 90);
        // Unlike the published reads, the statistics take in unfinished sheets, so this one makes
        // a second row and lowers the average.
        const qint64 b = testing::addSheet(f_, {.number = u"S-2"_s, .object = u"乙"_s});   // open, no rank
        // The spaces around the item name must be trimmed. Otherwise this line and the one of the
        // other sheet would make two columns instead of one.
        testing::addLine(f_, a, {.item = u" 服务质量 "_s, .weight = 40, .score = 100});
        testing::addLine(f_, a, {.item = u"安全管理"_s, .weight = 30, .score = 85});
        testing::addLine(f_, b, {.item = u"服务质量"_s, .weight = 40, .score = 50});
        QCOMPARE(s.dates(kp01()), QList<QDate>{QDate(2026, 12, 20)});
        const Statistics st = s.statistics(kp01(), QDate(2026, 12, 20));
        QCOMPARE(st.items, (QStringList{u"服务质量"_s, u"安全管理"_s}));
        QCOMPARE(st.rows.size(), 2);
        // The order of the rows is not fixed here, so the row is looked up by its object.
        const int first = st.rows[0].object == u"甲"_s ? 0 : 1;
        // 100 × 40 / 100 + 85 × 30 / 100 = 65.50 for the first sheet and 50 × 40 / 100 = 20.00 for
        // the other, so the average is 85.50 / 2 = 42.75.
        QCOMPARE(st.rows[first].total, u"65.50"_s);
        QCOMPARE(st.rows[1 - first].total, u"20.00"_s);
        QCOMPARE(st.average, u"42.75"_s);
        QCOMPARE(st.below.size(), 1);
        QCOMPARE(st.below[0].rank, QString());
        QVERIFY(s.statistics(kp01(), QDate(2026, 1, 1)).rows.isEmpty());
    }

    // Opinions of the ticked systems by their key, not by their number.
    void opinionsOfTickedSystems()
    {
        ResultsService s(f_.session());
        // A second system with the number KP01 but another department and key. A search by number
        // would mix up the two.
        f_.db().exec(u"INSERT INTO 考评体系标识 (体系编号, 体系名称, 启用日期, 考评负责部门代号) VALUES ('KP01', '别部门的体系', ?, '0104')"_s,
                     {QDateTime(QDate(2026, 1, 1), QTime())});
        const qint64 mine = published(u"O-1"_s, u"甲"_s, 90);
        const qint64 twin = published(u"O-2"_s, u"乙"_s, 90);
        const qint64 foreign = testing::addSheet(
            f_, {.system = u"KP01"_s, .number = u"O-3"_s, .object = u"丙"_s, .finished = true});
        // Moves the sheet to the system just inserted, taking the highest key as that system's.
        // Its opinion must then stay out of the result.
        f_.db().exec(u"UPDATE 考评表索引 SET 标识ID = (SELECT MAX(标识ID) FROM 考评体系标识) WHERE 考评表ID = ?"_s,
                     {foreign});
        const qint64 open = testing::addSheet(f_, {.number = u"O-4"_s, .object = u"丁"_s});
        for (const auto& [sheet, text] : {std::pair{mine, u"很好"_s}, {twin, u"很好"_s}, {foreign, u"别部门"_s},
                                         {open, u"未发布"_s}})
            f_.db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 考评意见) VALUES (?, '01', 'GW001', ?)"_s,
                         {sheet, text});
        QCOMPARE(s.periods(u"0103"_s).size(), 1);
        const auto found = s.opinionsOf({kp01()}, u"0103"_s, QDate(2026, 10, 1), QDate(2026, 12, 31));
        QCOMPARE(found.size(), 1);   // the same system, department and text once
        QCOMPARE(found[0].体系名称, u"管理处季度考核"_s);
        QCOMPARE(found[0].部门名称, u"总公司"_s);
        QCOMPARE(found[0].意见, u"很好"_s);
        // Starting one day later finds nothing, so the start of the period counts in the search.
        QVERIFY(s.opinionsOf({kp01()}, u"0103"_s, QDate(2026, 10, 2), QDate(2026, 12, 31)).isEmpty());
        QVERIFY(s.opinionsOf({}, u"0103"_s, QDate(2026, 10, 1), QDate(2026, 12, 31)).isEmpty());
    }
};

// Runs the tests with a QCoreApplication, without a GUI. The include after it is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestResultsService)
#include "test_ResultsService.moc"
