/*
 * Exercises the grade band service against a fresh database, checking the listed bands, the stored
 * rows and the refusals. init() logs in at GW004 and adds a system kept by that post, so valid
 * writes succeed until a test changes the post through at(). Box contents are checked both by
 * inputProblem() directly and through add(), and the two must agree.
 */
#include "evaluation/setup/GradeBandService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "evaluation/setup/SetupFixture.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::setup;

// A system's result grade bands: the required boxes, the stable order and
// the post check at every write.
class TestGradeBandService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    qint64 system_ = 0;

    // The user stays 0002 whatever the post, so a refusal after a change of post cannot come from
    // a change of user.
    void at(const QString& post)
    {
        fixture_.loginAs(u"0002"_s, u"李明"_s, u"0103"_s, u"人事部"_s, u"01"_s);
        fixture_.session().user.CurrentPostCode = post;
    }
    // Casting to INTEGER prints a bound as 60 rather than 60.0. Rows come in ID order, unlike
    // bands(), which sorts by 排序 first.
    QStringList stored()
    {
        return fixture_.directly(u"SELECT 等级 || ' ' || CAST(大于等于 AS INTEGER) || '-' || CAST(小于 AS INTEGER) || ' ' || CAST(排序 AS INTEGER) || ' ' || czydh"
                                 " FROM 考评结果评判标准 WHERE 体系标识ID = %1 ORDER BY ID"_s.arg(system_));
    }

private slots:
    void init()
    {
        fixture_.reset();
        at(u"GW004"_s);
        system_ = setupfixture::addSystem(db(), u"T1"_s, u"针对岗位考核"_s, u"GW004"_s);
    }

    // A box holding just a space counts as empty, as the first row shows. An empty message means
    // accepted: an upper bound of 10 with a lower one of 90 is stored. Text that is not a plain
    // number is refused, including 1,0 with its comma.
    void requiredBoxes_data()
    {
        QTest::addColumn<QStringList>("boxes");   // 小于, 大于等于, 等级, 排序
        QTest::addColumn<QString>("message");
        QTest::newRow("no upper") << QStringList{u" "_s, u"0"_s, u"A"_s, u"1"_s} << u"请输入小于！"_s;
        QTest::newRow("no lower") << QStringList{u"60"_s, u""_s, u"A"_s, u"1"_s} << u"请输入大于等于！"_s;
        QTest::newRow("no grade") << QStringList{u"60"_s, u"0"_s, u""_s, u"1"_s} << u"请输入等于！"_s;
        QTest::newRow("no order") << QStringList{u"60"_s, u"0"_s, u"A"_s, u""_s} << u"请输入排序！"_s;
        QTest::newRow("bounds the wrong way round") << QStringList{u"10"_s, u"90"_s, u"A"_s, u"1"_s} << QString();
        // Pasted or dropped past the key filter: refused, never stored as 0.
        QTest::newRow("upper no number") << QStringList{u"六十"_s, u"0"_s, u"A"_s, u"1"_s} << u"小于必须是数字！"_s;
        QTest::newRow("lower no number") << QStringList{u"60"_s, u"0分"_s, u"A"_s, u"1"_s} << u"大于等于必须是数字！"_s;
        QTest::newRow("order no number") << QStringList{u"60"_s, u"0"_s, u"A"_s, u"first"_s} << u"排序必须是数字！"_s;
        QTest::newRow("upper with a comma") << QStringList{u"1,0"_s, u"0"_s, u"A"_s, u"1"_s} << u"小于必须是数字！"_s;
    }

    void requiredBoxes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, message);
        const GradeBand b{0, boxes[0], boxes[1], boxes[2], boxes[3], {}};
        QCOMPARE(GradeBandService::inputProblem(b).text, message);
        GradeBandService s(fixture_.session());
        if (message.isEmpty()) {
            s.add(system_, b);
            QCOMPARE(stored().size(), 1);
        } else {
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.add(system_, b));
            QVERIFY(stored().isEmpty());
        }
    }

    void addChangeDelete()
    {
        GradeBandService s(fixture_.session());
        const qint64 a = s.add(system_, {0, u"60"_s, u"0"_s, u"不合格"_s, u"2"_s, {}});
        const qint64 b = s.add(system_, {0, u"101"_s, u"60"_s, u"合格"_s, u"1"_s, u"备注"_s});
        const qint64 c = s.add(system_, {0, u"80"_s, u"70"_s, u"良"_s, u"1"_s, {}});
        QList<GradeBand> bands = s.bands(system_);
        QCOMPARE(bands.size(), 3);
        QCOMPARE(bands[0].id, b);   // 排序 1 first, equal 排序 by ID
        QCOMPARE(bands[1].id, c);
        QCOMPARE(bands[2].id, a);
        QCOMPARE(bands[0].备注, u"备注"_s);
        // The list is not read again between the two calls, so bands[1] is still c and bands[2]
        // still a. update() takes the row as listed beside the new values. Afterwards b and c are
        // left, b first by its lower ID.
        s.update(system_, {c, u"90"_s, u"80"_s, u"优"_s, u"3"_s, {}}, bands[1]);
        s.remove(system_, bands[2]);
        QCOMPARE(stored(), (QStringList{u"合格 60-101 1 0002"_s, u"优 80-90 3 0002"_s}));
    }

    void writesNeedThePostThatKeepsTheSystem()
    {
        GradeBandService s(fixture_.session());
        const qint64 a = s.add(system_, {0, u"60"_s, u"0"_s, u"不合格"_s, u"1"_s, {}});
        // The post changes after the service was built, and the refusals that follow show that the
        // check uses the session's current post, not one kept from construction. Reading stays
        // open to GW008: bands() still lists the band.
        at(u"GW008"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.add(system_, {0, u"60"_s, u"0"_s, u"X"_s, u"1"_s, {}}));
        const GradeBand listed = s.bands(system_).value(0);
        QCOMPARE(listed.id, a);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.update(system_, {a, u"60"_s, u"0"_s, u"X"_s, u"1"_s, {}}, listed));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.remove(system_, listed));
        QCOMPARE(stored(), QStringList{u"不合格 0-60 1 0002"_s});
    }
};

QTEST_GUILESS_MAIN(TestGradeBandService)
#include "test_GradeBandService.moc"
