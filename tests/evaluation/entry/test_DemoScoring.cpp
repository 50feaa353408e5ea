/*
 * Starts the demo's first-quarter run, lets one or two scorers save through ScoreEntryService and
 * checks the item score left in the database. init gives each data row a fresh run. The test then
 * logs in as each scorer in turn, because the service takes its posts from the session, and reads
 * 考评表 directly at the end. The expected figures weigh 张伟's score at 60% and 李娜's at 40%.
 */
#include "evaluation/DemoRun.h"
#include "evaluation/entry/ScoreEntryService.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using evaluation::entry::ScoreEntryService;

// The demo's run of 管理处季度考核 as its walk-through goes: 王芳 organises
// it, 张伟 (上评) and 李娜 (独评) score 服务质量, and the item's weighted
// score stays within its full mark.
class TestDemoScoring : public QObject {
    Q_OBJECT
    testing::TestDb f_;

    void as(const QString& code, const QString& name, const QString& dept, const QString& post)
    {
        f_.loginAs(code, name, dept, QString(), QString());
        f_.session().user.CurrentPostCode = post;
    }
    // 服务质量 of 阳光花园管理处's sheet, scored by the post logged in.
    void score(const QString& typed)
    {
        ScoreEntryService s(f_.session());
        const QStringList posts = s.myPosts();
        qint64 sheet = 0;
        for (const auto& entry : s.sheets(posts))
            if (entry.考评对象编号 == u"0105"_s)
                sheet = entry.sheetId;
        // Both keys start at 0, so a sheet or line that is not found stops the helper before it
        // saves.
        QVERIFY(sheet != 0);
        qint64 line = 0;
        for (const auto& item : s.load(sheet).items)
            if (item.项目名称 == u"服务质量"_s)
                line = item.lineId;
        QVERIFY(line != 0);
        s.save({sheet, {}, {{line, ScoreEntryService::typedScore(typed), u"按季度检查记录"_s}}, QString()}, posts);
    }

private slots:
    void init()
    {
        f_.reset();
        // Two days after the end of the quarter that startFirstQuarter evaluates.
        f_.clock().fix(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        as(u"0002"_s, u"王芳"_s, u"0103"_s, u"GW004"_s);
        testing::startFirstQuarter(f_);
    }

    void serviceQualityStaysWithinItsFullMark_data()
    {
        QTest::addColumn<QString>("superior");      // 张伟's score, empty: not scored
        QTest::addColumn<QString>("independent");   // 李娜's score, empty: not scored
        QTest::addColumn<QString>("expected");      // 考评表.分值 of the line
        QTest::newRow("both full") << u"100"_s << u"100"_s << u"100.00"_s;
        // 80 × 60% + 90 × 40% = 48 + 36 = 84.00.
        QTest::newRow("walk-through") << u"80"_s << u"90"_s << u"84.00"_s;
        // The missing scorer's 60% is not handed on: 100 × 40% = 40.00.
        QTest::newRow("independent only") << QString() << u"100"_s << u"40.00"_s;
        QTest::newRow("superior only") << u"100"_s << QString() << u"60.00"_s;
    }
    void serviceQualityStaysWithinItsFullMark()
    {
        QFETCH(QString, superior);
        QFETCH(QString, independent);
        QFETCH(QString, expected);
        if (!superior.isEmpty()) {
            as(u"0001"_s, u"张伟"_s, u"01"_s, u"GW001"_s);
            score(superior);
        }
        if (!independent.isEmpty()) {
            as(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
            score(independent);
        }
        // COLLATE BINARY overrides the columns' own collation and NOT INDEXED keeps SQLite off
        // their indexes, so this read depends on neither.
        const QStringList line = f_.directly(
            u"SELECT printf('%.2f', l.分值) || '|' || l.满分值 FROM 考评表 l NOT INDEXED"
            " JOIN 考评表索引 i NOT INDEXED ON i.考评表ID = l.考评表索引ID"
            " WHERE i.考评对象编号 = '0105' COLLATE BINARY AND l.项目名称 = '服务质量' COLLATE BINARY"_s);
        QCOMPARE(line.size(), 1);
        const QStringList parts = line[0].split(u'|');
        QCOMPARE(parts[0], expected);
        // Compared as numbers, since as text "84.00" would sort after "100".
        QVERIFY2(parts[0].toDouble() <= parts[1].toDouble(), qPrintable(line[0]));
    }
};

QTEST_MAIN(TestDemoScoring)
#include "test_DemoScoring.moc"
