/*
 * Checks the lookup that turns a code, a kind and a date into a department name or the name of a
 * post's holder. The table in names_data feeds names one row at a time, and a second test covers
 * line breaks stored in a department name. Both work on the fixture's database, which is reset
 * before each run.
 */
#include "claims/approval/ApprovalTrailNames.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using claims::DepartmentNameForm;

// GW011 was 周杰's from 2018-03-01 to 2022-12-31 and is 吴刚's from 2023-01-01.
class TestApprovalTrailNames : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

private slots:
    // Qt Test calls this before every data row, so the INSERT in names() never meets its own
    // earlier copy.
    void init() { fixture_.reset(); }

    void names_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("department") << u"0104"_s << 1 << u"2020-01-01"_s << u"工程部"_s;
        // QCOMPARE treats null and empty QStrings as equal, so either passes.
        QTest::newRow("no department") << u"9999"_s << 1 << QString() << QString();
        QTest::newRow("earlier holder") << u"GW011"_s << 2 << u"2022-06-01"_s << u"周杰"_s;
        QTest::newRow("last day counts") << u"GW011"_s << 2 << u"2022-12-31"_s << u"周杰"_s;
        QTest::newRow("first day counts") << u"GW011"_s << 2 << u"2023-01-01"_s << u"吴刚"_s;
        QTest::newRow("before anyone") << u"GW011"_s << 2 << u"2017-01-01"_s << QString();
        QTest::newRow("current holder") << u"GW011"_s << 2 << QString() << u"吴刚"_s;
        // Both hold the post on this date; the start of 2023-01-01 wins over 2023-06-01.
        QTest::newRow("two holders, earlier begun") << u"GW011"_s << 2 << u"2024-01-01"_s << u"吴刚"_s;
        QTest::newRow("no such post") << u"GW999"_s << 2 << QString() << QString();
        QTest::newRow("other kind") << u"0104"_s << 3 << QString() << QString();
    }
    void names()
    {
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(QString, date);
        QFETCH(QString, expected);
        // 陈静 holds GW011 too from mid-2023.
        fixture_.db().exec(u"INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期) VALUES ('0005', 'GW011', 0, '2023-06-01')"_s);
        QCOMPARE(claims::获取部门名称或岗位人员(fixture_.db(), code, kind, date), expected);
    }

    void lineBreaksInADepartmentName()
    {
        fixture_.db().exec(u"UPDATE 职能部门new SET 职能部门名称 = ? WHERE 职能部门编号 = '0104'"_s, {u"工程\r\n部"_s});
        QCOMPARE(claims::获取部门名称或岗位人员(fixture_.db(), u"0104"_s, 1, {}), u"工程\r\n部"_s);
        // OneLine drops both \r and \n and puts no space in their place.
        QCOMPARE(claims::获取部门名称或岗位人员(fixture_.db(), u"0104"_s, 1, {}, DepartmentNameForm::OneLine), u"工程部"_s);
    }
};

QTEST_GUILESS_MAIN(TestApprovalTrailNames)
#include "test_ApprovalTrailNames.moc"
