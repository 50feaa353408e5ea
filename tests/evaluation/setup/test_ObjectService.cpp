/*
 * Runs ObjectService against a test database: the pick lists, the saving and deleting of a
 * system's objects, and its staff categories. The write tests add a system, save objects with ID 0
 * to insert them, read them back and hand the listed objects to the next save or delete. What was
 * read travels with them, which lets the service notice a change made at another station. Results
 * are mostly checked in the tables themselves, past the service. A refused write shows as a
 * RuleError, a failing statement or a held lock as a DbError.
 */
#include "evaluation/setup/ObjectService.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Transaction.h"
#include "platform/db/Db.h"
#include "evaluation/setup/SetupFixture.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::setup;

// The evaluated objects of a system: the lists the panels pick from, the
// all-or-nothing write of a panel and the post check at every write.
class TestObjectService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // Person and department stay the same in each call, so a write refused after at() can only be
    // due to the post.
    void at(const QString& post)
    {
        fixture_.loginAs(u"0002"_s, u"李明"_s, u"0103"_s, u"人事部"_s, u"01"_s);
        fixture_.session().user.CurrentPostCode = post;
    }
    // One text per object, as 0102/财务部, in the order of insertion; a changed row keeps its ID and
    // so its place. IFNULL is needed because joining NULL with || would make the whole text NULL.
    QStringList stored(qint64 systemId)
    {
        return fixture_.directly(u"SELECT 对象编号 || '/' || IFNULL(对象名称, '<null>') FROM 考评对象设置"
                                 " WHERE 体系ID = %1 ORDER BY ID"_s.arg(systemId));
    }

    // A write waiting for the other station's lock gives up soon.
    void giveUpSoon()
    {
        // Both limits are in milliseconds: one second on the server, a fifth of a second on
        // SQLite.
        db().exec(fixture_.onServer() ? u"SET LOCK_TIMEOUT 1000"_s : u"PRAGMA busy_timeout = 200"_s);
    }

private slots:
    void init()
    {
        fixture_.reset();
        // The save stamps its start date from this clock, so saveInsertsAndChangesInOneGo can
        // expect 2026-03-04.
        fixture_.clock().fix(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        at(u"GW004"_s);
    }

    void postSearch_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("posts");
        // 无 as the category means no filter, as does the empty text two rows below; category 03
        // cuts these three posts down to GW008.
        QTest::newRow("department entry") << u"0102 财务部"_s << u"无"_s
                                          << QStringList{u"GW003 经理"_s, u"GW008 会计"_s, u"GW009 出纳"_s};
        QTest::newRow("with a category") << u"0102 财务部"_s << u"03"_s << QStringList{u"GW008 会计"_s};
        QTest::newRow("code typed without a blank") << u"0101"_s << QString()
                                                    << QStringList{u"GW002 主任"_s, u"GW010 文员"_s};
        // The quote would end an SQL string if the text were pasted into the statement. An empty
        // list is expected, not a DbError.
        QTest::newRow("text that names no department") << u"财务'; --"_s << u"无"_s << QStringList{};
    }

    void postSearch()
    {
        QFETCH(QString, box);
        QFETCH(QString, category);
        QFETCH(QStringList, posts);
        QStringList found;
        for (const ListEntry& e : ObjectService(fixture_.session()).posts(box, category))
            found << e.text;
        // The order the service returns is not tested here; sorting puts the entries in the code
        // order of the expected lists.
        found.sort();
        QCOMPARE(found, posts);
    }

    void counterpartsStartWithNone()
    {
        db().exec(u"INSERT INTO 合同类型 (合同类型编号, 合同类型) VALUES ('T9', '测试类')"_s);
        db().exec(u"INSERT INTO 合同信息 (合同编号, 合同类型, 对方单位) VALUES ('C2', 'T9', '乙公司'), ('C1', 'T9', NULL),"
                  " ('C3', 'T9', '乙公司')"_s);
        ObjectService s(fixture_.session());
        // A contract without a counterpart gives an empty entry, and 乙公司 stands twice because two
        // contracts name it: the list has one entry per contract after the leading 无. The empty
        // one comes before the others although C2 was inserted first.
        QCOMPARE(s.counterparts(u"T9"_s), (QStringList{u"无"_s, QString(), u"乙公司"_s, u"乙公司"_s}));
        // An unknown contract type still offers 无.
        QCOMPARE(s.counterparts(u"none"_s), QStringList{u"无"_s});
    }

    void suppliersOfACategoryKeepWholeNames()
    {
        db().exec(u"INSERT INTO 供方类别 (供方类别编号, 类别名称) VALUES ('S1', '保洁')"_s);
        db().exec(u"INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别) VALUES ('B2', '绿洁 保洁公司', 'S1'),"
                  " ('B1', NULL, 'S1'), ('B3', '别类', 'S2')"_s);
        ObjectService s(fixture_.session());
        const QList<ListEntry> found = s.suppliers(u"S1"_s);
        QCOMPARE(found.size(), 2);
        // The entry is code, blank, name, so a NULL name leaves the code with its blank at the
        // end.
        QCOMPARE(found[0].text, u"B1 "_s);
        QCOMPARE(found[1].text, u"B2 绿洁 保洁公司"_s);

        const qint64 sys = setupfixture::addSystem(db(), u"G1"_s, u"针对供方测评"_s, u"GW004"_s);
        s.saveObjects(sys, {{0, u"B2"_s, u"绿洁 保洁公司"_s}});
        // The name contains a blank itself and must come back uncut. The group code was not given
        // to the save: S1 is the category of the supplier B2.
        const QList<EvaluatedObject> objects = s.supplierObjects(sys);
        QCOMPARE(objects.size(), 1);
        QCOMPARE(objects[0].name, u"绿洁 保洁公司"_s);
        QCOMPARE(objects[0].groupCode, u"S1"_s);
    }

    void saveInsertsAndChangesInOneGo()
    {
        const qint64 sys = setupfixture::addSystem(db(), u"B1"_s, u"针对部门考核"_s, u"GW004"_s);
        ObjectService s(fixture_.session());
        s.saveObjects(sys, {{0, u"0101"_s, u"总经理办公室"_s}, {0, u"0102"_s, u"财务部"_s}});
        QList<EvaluatedObject> objects = s.objects(sys);
        QCOMPARE(objects.size(), 2);
        // An object read back carries its ID and changes that row, while ID 0 inserts. The row of
        // 0102 is not passed and yet stays, so a save does not delete what its list omits. An
        // invalid QVariant as the name is stored as NULL.
        s.saveObjects(sys, {objects[0].changedTo(u"0104"_s, u"工程部"_s), {0, u"合同 A"_s, QVariant()}});
        QCOMPARE(stored(sys), (QStringList{u"0104/工程部"_s, u"0102/财务部"_s, u"合同 A/<null>"_s}));
        // DISTINCT folds the three rows into one date, so changed, untouched and new rows must all
        // bear the same day; substr drops the time.
        QCOMPARE(fixture_.directly(u"SELECT DISTINCT substr(开始日期, 1, 10) FROM 考评对象设置 WHERE 体系ID = %1"_s.arg(sys)),
                 QStringList{u"2026-03-04"_s});
    }

    // A listed row another station deleted or changed meanwhile, or the
    // staff categories it changed, refuse the whole save: nothing of the
    // panel is written. The other station holds its transaction open while
    // this one tries.
    void aRowChangedAtAnotherStationRefusesTheSave_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("row deleted") << u"DELETE FROM 考评对象设置 WHERE 对象编号 = '0101'"_s;
        QTest::newRow("name changed") << u"UPDATE 考评对象设置 SET 对象名称 = '总经办' WHERE 对象编号 = '0101'"_s;
        // NULL needs a case of its own, since in SQL a comparison with NULL by = is neither true
        // nor false and a check built on it could miss the change.
        QTest::newRow("name cleared") << u"UPDATE 考评对象设置 SET 对象名称 = NULL WHERE 对象编号 = '0101'"_s;
        // The object rows stay as they were read, so only the comparison of the categories can
        // refuse this save.
        QTest::newRow("categories changed") << u"UPDATE 考评体系标识 SET 被考核岗位类别代号 = '02'"_s;
    }
    void aRowChangedAtAnotherStationRefusesTheSave()
    {
        QFETCH(QString, meanwhile);
        const qint64 sys = setupfixture::addSystem(db(), u"B1"_s, u"针对部门考核"_s, u"GW004"_s);
        ObjectService s(fixture_.session());
        s.saveObjects(sys, {{0, u"0101"_s, u"总经理办公室"_s}, {0, u"0102"_s, u"财务部"_s}});
        // Objects and categories are read before the other station writes; these stale copies are
        // what the later save is checked against.
        const QList<EvaluatedObject> objects = s.objects(sys);
        const StaffCategories categories = s.storedStaffCategories(sys);
        QCOMPARE(objects.size(), 2);
        giveUpSoon();
        const auto station = fixture_.otherStation();
        {
            platform::Transaction held(station->db());
            station->db().exec(meanwhile);
            // On SQLite one open write transaction locks out every other writer, so the save runs
            // into the time limit and ends in a DbError. This attempt is left out on the server.
            if (!fixture_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                         s.saveObjects(sys, {objects[0].changedTo(u"0104"_s, u"工程部"_s)}));
            held.commit();
        }
        // Taken after the other station's commit, so it already contains that change, and an equal
        // list afterwards means the refused save added nothing.
        const QStringList before = stored(sys);
        try {
            // The save mixes two changed rows, a new one and new categories. Where only 0101 was
            // touched, the rest could be written on its own, but it must be held back too.
            s.saveObjects(sys, {objects[0].changedTo(u"0104"_s, u"工程部"_s), objects[1].changedTo(u"0105"_s, u"阳光花园"_s),
                                {0, u"0106"_s, u"翠湖苑"_s, {}, {}}},
                          StaffCategories{{u"01"_s}, categories.read});
            QFAIL("saved over another station's change");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(stored(sys), before);
        QVERIFY(!s.storedStaffCategories(sys).codes.contains(u"01"_s));
    }

    // A listed row another station changed meanwhile is not deleted: the
    // delete is refused and the row stays as that station left it; one it
    // changed another row of, or deleted already, the delete goes through.
    // The other station holds its transaction open while this one tries.
    void aRowChangedAtAnotherStationIsNotDeleted_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("refused");
        QTest::newRow("name changed") << u"UPDATE 考评对象设置 SET 对象名称 = '总经办' WHERE 对象编号 = '0101'"_s << true;
        QTest::newRow("name cleared") << u"UPDATE 考评对象设置 SET 对象名称 = NULL WHERE 对象编号 = '0101'"_s << true;
        // The listed ID still finds the row, so a new code counts as a change and not as a missing
        // row.
        QTest::newRow("code changed") << u"UPDATE 考评对象设置 SET 对象编号 = '0103' WHERE 对象编号 = '0101'"_s << true;
        QTest::newRow("another row changed")
            << u"UPDATE 考评对象设置 SET 对象名称 = '财务' WHERE 对象编号 = '0102'"_s << false;
        // The row is gone, which is what the delete wanted, so no error is raised.
        QTest::newRow("row deleted") << u"DELETE FROM 考评对象设置 WHERE 对象编号 = '0101'"_s << false;
    }
    void aRowChangedAtAnotherStationIsNotDeleted()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, refused);
        const qint64 sys = setupfixture::addSystem(db(), u"B1"_s, u"针对部门考核"_s, u"GW004"_s);
        ObjectService s(fixture_.session());
        s.saveObjects(sys, {{0, u"0101"_s, u"总经理办公室"_s}, {0, u"0102"_s, u"财务部"_s}});
        const EvaluatedObject listed = s.objects(sys).first();
        QCOMPARE(listed.code, u"0101"_s);
        giveUpSoon();
        const auto station = fixture_.otherStation();
        {
            platform::Transaction held(station->db());
            station->db().exec(meanwhile);
            // As in the save test, the lock held on SQLite makes the delete fail with a DbError
            // before any comparison of the row can matter.
            if (!fixture_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, s.deleteObject(sys, listed));
            held.commit();
        }
        const QStringList before = stored(sys);
        // Counting by ID follows the row itself, even where the other station has given it another
        // code.
        const QString row = u"SELECT COUNT(*) FROM 考评对象设置 WHERE ID = %1"_s.arg(listed.id);
        if (!refused) {
            s.deleteObject(sys, listed);
            QCOMPARE(fixture_.directly(row), QStringList{u"0"_s});
            QCOMPARE(stored(sys).size(), 1);
            return;
        }
        try {
            s.deleteObject(sys, listed);
            QFAIL("deleted over another station's change");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(fixture_.directly(row), QStringList{u"1"_s});
        QCOMPARE(stored(sys), before);
    }

    // A row left as listed is not written again: another station's change
    // of it stays, and the rows this panel changed are written.
    void aRowLeftAsListedKeepsAnotherStationsChange()
    {
        const qint64 sys = setupfixture::addSystem(db(), u"B1"_s, u"针对部门考核"_s, u"GW004"_s);
        ObjectService s(fixture_.session());
        s.saveObjects(sys, {{0, u"0101"_s, u"总经理办公室"_s}, {0, u"0102"_s, u"财务部"_s}});
        const QList<EvaluatedObject> objects = s.objects(sys);
        fixture_.otherStation()->db().exec(u"UPDATE 考评对象设置 SET 对象名称 = '总经办' WHERE ID = ?"_s, {objects[0].id});
        // The first object passes through changedTo with its own code and name, so nothing differs
        // from what was read. It is neither written nor compared: the other station's 总经办 stays
        // and does not refuse the save, while 0102 becomes 0105.
        s.saveObjects(sys, {objects[0].changedTo(objects[0].code, objects[0].name),
                            objects[1].changedTo(u"0105"_s, u"阳光花园"_s)});
        QCOMPARE(stored(sys), (QStringList{u"0101/总经办"_s, u"0105/阳光花园"_s}));
    }

    void aFailingStatementLeavesTheObjectsAsTheyWere()
    {
        const qint64 sys = setupfixture::addSystem(db(), u"B1"_s, u"针对部门考核"_s, u"GW004"_s);
        ObjectService s(fixture_.session());
        s.saveObjects(sys, {{0, u"0101"_s, u"总经理办公室"_s}});
        const EvaluatedObject listed = s.objects(sys).first();
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction's earlier ones
        // in place. The service itself must therefore roll back the change to 0105 and the insert
        // of 0106 that stand before BAD in the list.
        db().exec(u"CREATE TRIGGER refuse_bad BEFORE INSERT ON 考评对象设置 WHEN NEW.对象编号 = 'BAD'"
                  " BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 s.saveObjects(sys, {listed.changedTo(u"0105"_s, u"阳光花园"_s), {0, u"0106"_s, u"翠湖苑"_s},
                                                     {0, u"BAD"_s, u"x"_s}}));
        QCOMPARE(stored(sys), QStringList{u"0101/总经理办公室"_s});
    }

    void writesNeedThePostThatKeepsTheSystem_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("responsible post") << u"GW004"_s << true;
        QTest::newRow("another post") << u"GW008"_s << false;
        QTest::newRow("no post") << QString() << false;
    }

    void writesNeedThePostThatKeepsTheSystem()
    {
        QFETCH(QString, post);
        QFETCH(bool, allowed);
        // GW004 is the post that keeps this system, and init() has logged in with it, so the first
        // save below passes for each data row.
        const qint64 sys = setupfixture::addSystem(db(), u"B1"_s, u"针对岗位考核"_s, u"GW004"_s);
        ObjectService s(fixture_.session());
        s.saveObjects(sys, {{0, u"GW003"_s, u"经理"_s}});
        const EvaluatedObject listed = s.objects(sys).first();
        // The service was created before the post changes, so this also shows that it looks at the
        // session's current post at each write and not at the one it started with.
        at(post);
        if (allowed) {
            // Nothing is stored as categories yet, so an empty value as read matches.
            s.saveObjects(sys, {{0, u"GW008"_s, u"会计"_s}}, StaffCategories{{u"01"_s, u"03"_s}, {}});
            s.deleteObject(sys, listed);
            QCOMPARE(stored(sys), QStringList{u"GW008/会计"_s});
            QCOMPARE(s.storedStaffCategories(sys).codes, (QStringList{u"01"_s, u"03"_s}));
            // The save above changed the categories, so their read value has to be fetched anew or
            // this write would count as stale. An empty list of codes is stored as NULL, not as an
            // empty text.
            s.saveStaffCategories(sys, {{}, s.storedStaffCategories(sys).read});
            QCOMPARE(fixture_.directly(u"SELECT IFNULL(被考核岗位类别代号, '<null>') FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(sys)),
                     QStringList{u"<null>"_s});
            return;
        }
        // Each of the three writes checks the post by itself, so each is tried alone.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.saveObjects(sys, {{0, u"GW008"_s, u"会计"_s}}));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.deleteObject(sys, listed));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.saveStaffCategories(sys, {{u"01"_s}, {}}));
        QCOMPARE(stored(sys), QStringList{u"GW003/经理"_s});
    }

    void deleteReachesOnlyTheSystemsOwnRows()
    {
        const qint64 mine = setupfixture::addSystem(db(), u"B1"_s, u"针对部门考核"_s, u"GW004"_s);
        const qint64 other = setupfixture::addSystem(db(), u"B2"_s, u"针对部门考核"_s, u"GW001"_s);
        db().exec(u"INSERT INTO 考评对象设置 (体系ID, 对象编号, 对象名称) VALUES (?, '0101', '总经理办公室')"_s, {other});
        // Without a WHERE this is the foreign row only as long as the table holds nothing but the
        // row inserted above.
        const qint64 foreign = db().scalar(u"SELECT ID FROM 考评对象设置"_s).toLongLong();
        EvaluatedObject listed;
        listed.id = foreign;
        listed.code = u"0101"_s;
        listed.name = u"总经理办公室"_s;
        // ID, code and name all match the foreign row, and the post may write to the system B1.
        // Only the system ID keeps the row from being deleted, and the call ends without an error,
        // as for a row already gone.
        ObjectService(fixture_.session()).deleteObject(mine, listed);
        QCOMPARE(stored(other), QStringList{u"0101/总经理办公室"_s});
    }

    void postObjectsComeByDepartment()
    {
        const qint64 sys = setupfixture::addSystem(db(), u"P1"_s, u"针对岗位考核"_s, u"GW004"_s);
        ObjectService s(fixture_.session());
        // Saved out of department order, with a code that belongs to no post: GW002 of department
        // 0101 must come first, and NOPOST is left out, so three saved objects give two.
        s.saveObjects(sys, {{0, u"GW005"_s, u"经理"_s}, {0, u"GW002"_s, u"主任"_s}, {0, u"NOPOST"_s, u"无"_s}});
        const QList<EvaluatedObject> objects = s.postObjects(sys);
        QCOMPARE(objects.size(), 2);
        QCOMPARE(objects[0].code, u"GW002"_s);
        QCOMPARE(objects[0].groupCode, u"0101"_s);
        QCOMPARE(objects[1].groupName, u"工程部"_s);
    }
};

// Runs without a GUI application, as the service needs no windows.
QTEST_GUILESS_MAIN(TestObjectService)
#include "test_ObjectService.moc"
