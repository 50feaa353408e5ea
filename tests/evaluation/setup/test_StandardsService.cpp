/*
 * Runs StandardsService against a test database and reads 项目考评标准 back with plain SQL, so the
 * checks rest on the stored rows as well as on what the service returns. Before a test, init()
 * empties the stage, stops the clock, logs in at post GW004 and adds a system that post keeps; the
 * tests then add items and standards through setupfixture and call the service. Band and grade
 * entries are judged by static checks, and a refused write shows as a platform::RuleError with the
 * rows left as they were.
 */
#include "evaluation/setup/StandardsService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "evaluation/setup/SetupFixture.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::setup;

// QTest carries a data column as a QVariant, so addColumn and QFETCH need this type known to the
// meta-type system. The macro has to stand at global scope and ahead of its first use in
// bandCheck_data().
Q_DECLARE_METATYPE(evaluation::setup::StandardField)

// An item's scoring standards: the entry checks, 序 as the window writes it,
// the row stamps and the copy from another item.
class TestStandardsService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    // Id of system T1, set afresh by init(); the items whose standards are written belong to it,
    // which is what ties them to post GW004.
    qint64 system_ = 0;

    // Logs in the same user 0002 whatever the post, so a test that moves to another post changes
    // nothing else about who is writing. The post is set after loginAs().
    void at(const QString& post)
    {
        fixture_.loginAs(u"0002"_s, u"李明"_s, u"0103"_s, u"人事部"_s, u"01"_s);
        fixture_.session().user.CurrentPostCode = post;
    }
    // Gives one string per row as 等级/大于等于/小于/分值/序 with '-' for Null: grade 优, score 10, position 2
    // reads "优/-/-/10/2". The score has no IFNULL, and in SQL a Null makes the whole concatenation
    // Null, so use this for rows that have a score. Rows come by 标准ID and not by 序, which keeps
    // rows with equal positions in a fixed order.
    QStringList rows(qint64 itemId)
    {
        return fixture_.directly(u"SELECT IFNULL(等级, '-') || '/' || IFNULL(CAST(大于等于 AS INTEGER), '-') || '/' || IFNULL(CAST(小于 AS INTEGER), '-')"
                                 " || '/' || CAST(分值 AS INTEGER) || '/' || 序 FROM 项目考评标准 WHERE 项目ID = %1 ORDER BY 标准ID"_s
                                     .arg(itemId));
    }

private slots:
    // The reset comes first because the login and the system are put into the fixture it clears.
    // The fixed time is the one the stamp test expects back, 2026-03-04 09:10:11.
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 3, 4), QTime(9, 10, 11)));
        at(u"GW004"_s);
        system_ = setupfixture::addSystem(db(), u"T1"_s, u"针对岗位考核"_s, u"GW004"_s);
    }

    void bandCheck_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("message");
        QTest::addColumn<StandardField>("field");
        // A band runs from its lower bound up to but not including its upper one, so 60 to 60
        // would hold no score at all. The problem is laid on the upper box.
        QTest::newRow("equal bounds") << u"60"_s << u"60"_s << u"5"_s << u"小于分值必须大于大于等于分值！"_s
                                      << StandardField::Upper;
        QTest::newRow("accepted") << u"0"_s << u"60"_s << u"5"_s << QString() << StandardField::None;
        // The score is one space, not an empty string: blank text counts as missing and gets the
        // "please enter" message, not the "must be a number" one.
        QTest::newRow("empty score") << u"50"_s << u"70"_s << u" "_s << u"请输入考评分值！"_s << StandardField::Score;
        QTest::newRow("empty lower") << u""_s << u"70"_s << u"1"_s << u"请输入大于等于的分值！"_s << StandardField::Lower;
        QTest::newRow("empty upper") << u"5"_s << u" "_s << u"1"_s << u"请输入小于的分值！"_s << StandardField::Upper;
        // As text "9" sorts after "10", so this band passes only if the bounds are compared as
        // numbers.
        QTest::newRow("numbers compared as numbers") << u"9"_s << u"10"_s << u"1"_s << QString() << StandardField::None;
        // Pasted or dropped past the digit filter: refused, never stored as 0.
        QTest::newRow("lower no number") << u"六十"_s << u"70"_s << u"1"_s << u"大于等于必须是数字！"_s
                                         << StandardField::Lower;
        // A leading number is not enough: "70分" is refused as a whole instead of being read as 70.
        QTest::newRow("upper no number") << u"5"_s << u"70分"_s << u"1"_s << u"小于必须是数字！"_s << StandardField::Upper;
        QTest::newRow("score no number") << u"5"_s << u"70"_s << u"1x"_s << u"考评分值必须是数字！"_s
                                         << StandardField::Score;
    }

    void bandCheck()
    {
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QString, score);
        QFETCH(QString, message);
        QFETCH(StandardField, field);
        Standard e;
        e.大于等于 = lower;
        e.小于 = upper;
        e.分值 = score;
        // The check is static and takes the entry alone, so no session or stored row is needed
        // here.
        const EntryProblem p = StandardsService::bandProblem(e);
        QCOMPARE(p.text, message);
        QCOMPARE(p.field, field);
    }

    // A grade is stored as its boxes hold it, empty ones too (an empty
    // score as nothing); only a score that is no number is refused.
    void gradeCheckRefusesOnlyAScoreThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("message");
        // The row expected after the update, written as 等级/分值/序 by the grades lambda below. It
        // stays empty for refused entries, where it is not compared.
        QTest::addColumn<QString>("stored");
        QTest::newRow("both empty") << QString() << QString() << QString() << u"/-/1"_s;
        // Two spaces count as no score, so the column ends up Null and reads '-', not 0.
        QTest::newRow("empty score") << u"优"_s << u"  "_s << QString() << u"优/-/1"_s;
        QTest::newRow("filled") << u"优"_s << u"10"_s << QString() << u"优/10/1"_s;
        QTest::newRow("pasted score no number") << u"优"_s << u"十分"_s << u"分值必须是数字！"_s << QString();
        // A decimal comma makes the text no number; it is neither cut to 8 nor read as 8.5.
        QTest::newRow("pasted score with a comma") << u"优"_s << u"8,5"_s << u"分值必须是数字！"_s << QString();
    }

    void gradeCheckRefusesOnlyAScoreThatIsNoNumber()
    {
        QFETCH(QString, grade);
        QFETCH(QString, score);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        const qint64 item = setupfixture::addItem(db(), system_, u"01"_s, u"态度"_s, true);
        const qint64 id = setupfixture::addStandard(db(), item, u"良"_s, 8, {}, {}, 1);
        StandardsService s(fixture_.session());
        Standard e{id, grade, score, {}, {}, {}};
        // rows() would turn to Null on a missing score, so this query wraps the score in IFNULL.
        // An empty grade and a Null one both read as nothing here.
        const auto grades = [&] {
            return fixture_.directly(u"SELECT IFNULL(等级, '') || '/' || IFNULL(CAST(分值 AS INTEGER), '-') || '/' || 序"
                                     " FROM 项目考评标准 WHERE 项目ID = %1 ORDER BY 标准ID"_s.arg(item));
        };
        QCOMPARE(StandardsService::gradeProblem(e).text, message);
        if (message.isEmpty()) {
            // The last argument is the row as the service lists it now, taken just before the
            // write. value(0) yields a default Standard on an empty list, where operator[] would
            // not be allowed.
            s.updateGrade(item, e, 1, s.standards(item).value(0));
            QCOMPARE(grades(), QStringList{stored});
            s.addGrade(item, e, 2);
            // The same entry, id included, is added as a second row at position 2. Only the last
            // digit of the expected text differs: "优/10/1" becomes "优/10/2".
            QCOMPARE(grades(), (QStringList{stored, stored.chopped(1) + u'2'}));
            return;
        }
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.updateGrade(item, e, 1, s.standards(item).value(0)));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.addGrade(item, e, 2));
        // After both refusals the row still holds 良, 8 and position 1, so neither call wrote part
        // of its work before throwing.
        QCOMPARE(rows(item), QStringList{u"良/-/-/8/1"_s});
    }

    void deleteThenAddRepeatsTheLastPosition()
    {
        const qint64 item = setupfixture::addItem(db(), system_, u"01"_s, u"完成率"_s, false);
        StandardsService s(fixture_.session());
        QList<qint64> ids;
        // The braces fill id, 等级, 分值, 大于等于 and 小于 in that order. For i = 1 this is the band 10 to
        // 20 with score 5 at position 2.
        for (int i = 0; i < 3; ++i)
            ids << s.addBand(item, {0, {}, u"5"_s, QString::number(i * 10), QString::number(i * 10 + 10), {}}, i + 1);
        // Takes out the middle band, 10 to 20; the other two keep their stored positions 1 and 3.
        s.deleteStandard(item, s.standards(item).value(1));
        QCOMPARE(s.standards(item).size(), 2);
        // two standards shown: the new one takes position 3
        s.addBand(item, {0, {}, u"1"_s, u"50"_s, u"60"_s, u"新"_s}, 3);
        // Position 3 now occurs twice, on 20 to 30 and on the new 50 to 60. Deleting does not
        // renumber the rows and adding accepts a position in use, so 序 must not be relied on as a
        // unique key.
        QCOMPARE(rows(item), (QStringList{u"-/0/10/5/1"_s, u"-/20/30/5/3"_s, u"-/50/60/1/3"_s}));
        QCOMPARE(s.standards(item).size(), 3);
    }

    void aChangeRenewsTheStampOfGradesOnly()
    {
        const qint64 graded = setupfixture::addItem(db(), system_, u"01"_s, u"态度"_s, true);
        const qint64 banded = setupfixture::addItem(db(), system_, u"02"_s, u"完成率"_s, false);
        // Both rows start at position 4 and are updated with position 1, so the 1 in the result
        // proves that the band row was written too, although its stamp stands still.
        const qint64 g = setupfixture::addStandard(db(), graded, u"良"_s, 8, {}, {}, 4);
        const qint64 b = setupfixture::addStandard(db(), banded, {}, 8, 0, 50, 4);
        StandardsService s(fixture_.session());
        s.updateGrade(graded, {g, u"优"_s, u"9"_s, {}, {}, {}}, 1, s.standards(graded).value(0));
        s.updateBand(banded, {b, {}, u"9"_s, u"0"_s, u"60"_s, {}}, 1, s.standards(banded).value(0));
        // substr keeps the 19 characters of date and time to the second. The grade row now carries
        // user 0002 and the fixed clock, while the band row keeps its older stamp of 0009.
        QCOMPARE(fixture_.directly(u"SELECT czydh || ' ' || substr(Updatedate, 1, 19) || ' ' || 序 FROM 项目考评标准"
                                   " WHERE 项目ID IN (%1, %2) ORDER BY 标准ID"_s.arg(graded).arg(banded)),
                 (QStringList{u"0002 2026-03-04 09:10:11 1"_s, u"0009 2025-05-06 07:08:09 1"_s}));
    }

    void writesNeedThePostThatKeepsTheSystem()
    {
        const qint64 item = setupfixture::addItem(db(), system_, u"01"_s, u"态度"_s, true);
        const qint64 id = setupfixture::addStandard(db(), item, u"良"_s, 8, {}, {}, 1);
        const qint64 source = setupfixture::addItem(db(), system_, u"02"_s, u"其他"_s, true);
        // Items and standard are in place before the post changes, so what follows is refused for
        // the post and not for want of a row.
        at(u"GW008"_s);
        StandardsService s(fixture_.session());
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.addGrade(item, {0, u"优"_s, u"9"_s, {}, {}, {}}, 2));
        // Reading is open to the other post. The update and the delete need the listed row, and
        // passing the true one rules out a refusal for a stale entry.
        const Standard listed = s.standards(item).value(0);
        QCOMPARE(listed.id, id);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.updateGrade(item, {id, u"优"_s, u"9"_s, {}, {}, {}}, 1, listed));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.deleteStandard(item, listed));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.copy(item, source, false));
        QCOMPARE(rows(item), QStringList{u"良/-/-/8/1"_s});
    }

    void copy_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QStringList>("after");
        // Copies keep the positions of their source, 2 and 1, and are not numbered on from the
        // target's rows. With keep, position 1 therefore stands on both 中 and the copied band.
        QTest::newRow("keep") << true << QStringList{u"中/-/-/6/1"_s, u"优/-/-/10/2"_s, u"-/0/60/1/1"_s};
        QTest::newRow("replace") << false << QStringList{u"优/-/-/10/2"_s, u"-/0/60/1/1"_s};
    }

    void copy()
    {
        QFETCH(bool, keep);
        QFETCH(QStringList, after);
        const qint64 target = setupfixture::addItem(db(), system_, u"01"_s, u"态度"_s, true);
        const qint64 source = setupfixture::addItem(db(), system_, u"02"_s, u"纪律"_s, true);
        setupfixture::addStandard(db(), target, u"中"_s, 6, {}, {}, 1);
        setupfixture::addStandard(db(), source, u"优"_s, 10, {}, {}, 2);
        setupfixture::addStandard(db(), source, {}, 1, 0, 60, 1);   // a band row of the source goes too
        // The result holds the copies alone: two even with keep, when the target has three rows.
        const QList<Standard> copies = StandardsService(fixture_.session()).copy(target, source, keep);
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies[0].等级, u"优"_s);
        QCOMPARE(rows(target), after);
        // The user logged in is 0002, yet the copy shows 0009: a copied row is not stamped with
        // whoever copies it.
        QCOMPARE(fixture_.directly(u"SELECT czydh FROM 项目考评标准 WHERE 项目ID = %1 AND 等级 = '优' COLLATE BINARY"_s.arg(target)),
                 QStringList{u"0009"_s});
        QCOMPARE(rows(source).size(), 2);
    }

    void copyOntoItselfIsRefused()
    {
        const qint64 item = setupfixture::addItem(db(), system_, u"01"_s, u"态度"_s, true);
        setupfixture::addStandard(db(), item, u"良"_s, 8, {}, {}, 1);
        StandardsService s(fixture_.session());
        // The replacing case matters most: were the target's rows deleted before the check, the
        // source would be gone as well.
        for (bool keep : {true, false})
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.copy(item, item, keep));
        QCOMPARE(rows(item), QStringList{u"良/-/-/8/1"_s});
    }

    void copyChoices()
    {
        // This system is kept by GW001 while the user is at GW004: other posts' systems can be
        // chosen to copy from, though they cannot be written.
        const qint64 other = setupfixture::addSystem(db(), u"X9"_s, u"针对部门考核"_s, u"GW001"_s, u"别人的"_s);
        setupfixture::addItem(db(), other, u"01"_s, u"等级项"_s, true);
        setupfixture::addItem(db(), other, u"02"_s, u"分值项"_s, false);
        setupfixture::addItem(db(), other, u"03"_s, u"直接项"_s, false, true);
        StandardsService s(fixture_.session());
        QCOMPARE(s.systems().size(), 4);
        QCOMPARE(s.systems().last().text, u"X9 别人的"_s);
        QCOMPARE(s.items(other, true).size(), 1);
        // Asking for items that are not graded returns 直接项 along with 分值项; the direct flag does
        // not shut an item out.
        QCOMPARE(s.items(other, false).size(), 2);
        QCOMPARE(s.items(other, false).first().text, u"02 分值项"_s);
    }
};

QTEST_GUILESS_MAIN(TestStandardsService)
#include "test_StandardsService.moc"
