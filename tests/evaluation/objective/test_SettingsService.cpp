/*
 * Checks SettingsService against a test database: the field list and statement check through data
 * tables, the writing methods through real rows. Before each test init() resets the fixture and
 * signs in a user who may write; a test that needs someone else calls at() again before it builds
 * its service. Stored values are read back by SQL straight from the tables. The expected numbers
 * and counts rest on the demo data left by the reset: two items and two definitions.
 */
#include "evaluation/objective/SettingsService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::objective;

// Objective-data items and raw-data definitions: numbering, saving under the
// settings grant, the field list and the statement check.
class TestSettingsService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    shell::CurrentUser& user() { return fixture_.session().user; }

    void at(const QString& code, const QString& post)
    {
        // Clearing the whole record first keeps fields of the previous user out of the new one, as
        // only the two codes are set here.
        user() = {};
        user().CurrentUserCode = code;
        user().CurrentPostCode = post;
    }

private slots:
    void init()
    {
        fixture_.reset();
        at(u"0004"_s, u"GW008"_s);   // 会计, whose group holds the settings grant
    }

    void fieldList_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("fields");
        // Names come back in upper case, taken from the alias where there is one and otherwise
        // without the table prefix: a.mc gives MC.
        QTest::newRow("aliases and qualified names") << u"select a.bh as 编号, a.mc, sum(b.je) as je from t"_s
                                                     << QStringList{u"编号"_s, u"MC"_s, u"JE"_s};
        // Commas split the list inside brackets too, so this one column yields three entries, the
        // last being RQ from "112) AS RQ".
        QTest::newRow("commas inside an expression") << u"SELECT CONVERT(CHAR(8), D, 112) AS RQ FROM T"_s
                                                     << QStringList{u"CONVERT(CHAR(8)"_s, u"D"_s, u"RQ"_s};
        QTest::newRow("plain first item") << u"SELECT BH FROM T"_s << QStringList{u"BH"_s};
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("line break") << u"SELECT BH,\r\nMC FROM T"_s << QStringList{u"BH"_s, u"MC"_s};
    }

    void fieldList()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, fields);
        QCOMPARE(SettingsService::fieldList(statement), fields);
    }

    void statementCheck_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("passes");
        // The column number picks the rule: 3 wants a select statement, 4 a group clause and 5 a
        // where clause, while 2 accepts even empty text.
        QTest::newRow("lower case select") << 3 << u"select a from t"_s << true;
        QTest::newRow("select with asterisk") << 3 << u"SELECT* FROM T"_s << false;
        QTest::newRow("from at a line break") << 3 << u"SELECT A FROM\nT"_s << false;
        QTest::newRow("empty group") << 4 << QString() << false;
        QTest::newRow("group") << 4 << u"group by a"_s << true;
        QTest::newRow("empty where") << 5 << QString() << false;
        QTest::newRow("where") << 5 << u"WHERE A = 1"_s << true;
        QTest::newRow("name column") << 2 << QString() << true;
    }

    void statementCheck()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, passes);
        // An empty problem text means the statement passes; the wording is not compared here.
        QCOMPARE(SettingsService::statementProblem(column, text).isEmpty(), passes);
    }

    void numbersRunOverTheTable()
    {
        SettingsService s(fixture_.session());
        ObjectiveItem item;
        item.K名称 = u"新项目"_s;
        s.addItem(item);
        QCOMPARE(item.K编号, u"K-000003"_s);   // after the demo's two items
        // This row belongs to another item. Numbering that counted per item would ignore it, so
        // the Y-000004 below proves that the whole table counts.
        fixture_.db().exec(u"INSERT INTO KG原始数据设置 (Y编号, K编号) VALUES ('Y-000003', 'K-000001')"_s);
        RawDefinition d;
        d.K编号 = item.K编号;
        d.Y名称 = u"甲"_s;
        s.addDefinition(d);
        QCOMPARE(d.Y编号, u"Y-000004"_s);
        // User code, 流水号 and an empty Select语句 give "0004 4 " with its closing blank. A NULL in
        // one of them would turn the whole result into NULL.
        QCOMPARE(fixture_.directly(u"SELECT CzyDH || ' ' || 流水号 || ' ' || Select语句 FROM KG原始数据设置 NOT INDEXED"
                                   " WHERE Y编号 = 'Y-000004' COLLATE BINARY"_s),
                 (QStringList{u"0004 4 "_s}));
    }

    void secondSaveUpdates()
    {
        SettingsService s(fixture_.session());
        ObjectiveItem item;
        item.K名称 = u"新项目"_s;
        s.addItem(item);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM KG客观数据设置 NOT INDEXED WHERE 运算公式 IS NULL"_s),
                 QStringList{u"1"_s});
        // updateItem takes the wanted values and the row as it was listed, so the stored row is
        // fetched before the item changes.
        ObjectiveItem listed;
        for (const ObjectiveItem& i : s.items())
            if (i.K编号 == item.K编号)
                listed = i;
        item.运算公式 = u"[Y-000001]*2"_s;
        item.共用数据 = true;
        s.updateItem(item, listed);
        QCOMPARE(fixture_.directly(u"SELECT 运算公式 || ' ' || 共用数据 FROM KG客观数据设置 NOT INDEXED"
                                   " WHERE K编号 = 'K-000003' COLLATE BINARY"_s),
                 QStringList{u"[Y-000001]*2 1"_s});
        QCOMPARE(s.items().size(), 3);
    }

    void definitionNeedsASavedItem()
    {
        SettingsService s(fixture_.session());
        RawDefinition d;
        d.K编号 = u"<保存时自动生成>"_s;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.addDefinition(d));
    }

    void writesNeedTheGrant()
    {
        at(u"0010"_s, u"GW011"_s);
        SettingsService s(fixture_.session());
        ObjectiveItem item;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.addItem(item));
        // Reading works without the grant. If no row came back, value(0) would give a blank
        // definition, which the number check below catches.
        const RawDefinition listed = s.definitions(u"K-000001"_s).value(0);
        RawDefinition d = listed;
        QCOMPARE(d.Y编号, u"Y-000001"_s);
        d.Y名称 = u"改"_s;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.updateDefinition(d, listed));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.deleteDefinition(listed));
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM KG原始数据设置 NOT INDEXED"_s), QStringList{u"2"_s});
    }
};

QTEST_GUILESS_MAIN(TestSettingsService)
#include "test_SettingsService.moc"
