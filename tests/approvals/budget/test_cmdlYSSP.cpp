/*
 * Runs cmdlYSSP against a test database and checks both what its calls return and what they leave
 * in the tables. Each test starts from the same demo rows and the same fixed time, builds the
 * object over the shared connection, in some cases prepares rows with plain SQL, and then
 * compares. Effects of writes are mostly re-read with separate SQL, so that a write is not judged
 * only by the class's own readers. The tests keep three kinds of failure apart: an exception, an
 * empty string and a returned message.
 */
#include "approvals/budget/cmdlYSSP.h"
#include "platform/core/AppError.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using approvals::budget::AssignedPost;
using approvals::budget::BudgetPlan;
using approvals::budget::BudgetPlanLine;
using approvals::budget::cmdlYSSP;
using approvals::budget::PlanApprovalHolder;

// The single fixture_ is shared by all tests of the class. Expected values such as the count of
// four plans hold only because init() puts the database back first.
class TestCmdlYSSP : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    platform::Db& db() { return fixture_.db(); }
    // Hands out a new object over the shared connection and clock, so an object made later in a
    // test sees the rows changed through db() before it.
    cmdlYSSP data() { return cmdlYSSP(db(), fixture_.clock()); }
    // Results come back as text, which is why a count is compared with the string 4 and not with a
    // number.
    QStringList read(const QString& sql) { return fixture_.directly(sql); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows
    // inserted or altered by one case do not reach the next.
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    }

    // Only the department look-ups of the two windows may name a table and
    // its columns; the value itself is bound and found literally.
    void lookUpsTakeOnlyTheListedColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("result");
        // When this is true all three look-up calls must throw, and the column after it is not
        // looked at.
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("found");
        QTest::newRow("name by code") << u"职能部门new"_s << u"职能部门编号"_s << u"0105"_s << u"职能部门名称"_s << false
                                      << u"阳光花园管理处"_s;
        QTest::newRow("code by name") << u"职能部门new"_s << u"职能部门名称"_s << u"工程部"_s << u"职能部门编号"_s << false
                                      << u"0104"_s;
        // A value that matches no row is an ordinary result: an empty string comes back and
        // nothing is thrown.
        QTest::newRow("no such name") << u"职能部门new"_s << u"职能部门名称"_s << u"无此部门"_s << u"职能部门编号"_s
                                      << false << QString();
        // Spliced into the SQL text, this value would make the condition true for every row and
        // return some department's code. Bound, it is just a name that no department has.
        QTest::newRow("a quote in the value") << u"职能部门new"_s << u"职能部门名称"_s << u"工程部' OR '1'='1"_s
                                              << u"职能部门编号"_s << false << QString();
        QTest::newRow("foreign table") << u"员工档案"_s << u"工号"_s << u"0001"_s << u"帐号密码"_s << true << QString();
        // The table is a permitted one here and only the column is not, so a check of the table
        // name alone would fail this row.
        QTest::newRow("foreign column") << u"职能部门new"_s << u"职能部门编号"_s << u"0105"_s << u"简称"_s << true
                                        << QString();
        QTest::newRow("stacked statement in a name")
            << u"职能部门new; DROP TABLE 预算计划; --"_s << u"职能部门编号"_s << u"0105"_s << u"职能部门名称"_s << true
            << QString();
        // Spliced in as a column, this would read 职能部门编号 = '' OR 1=1 OR 职能部门编号 = 'x', which is
        // true for every row. A name cannot be bound like a value, so it has to be refused.
        QTest::newRow("quote in a column") << u"职能部门new"_s << u"职能部门编号 = '' OR 1=1 OR 职能部门编号"_s << u"x"_s
                                           << u"职能部门名称"_s << true << QString();
    }
    void lookUpsTakeOnlyTheListedColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, result);
        QFETCH(bool, refused);
        QFETCH(QString, found);
        cmdlYSSP d = data();
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(platform::AppError, d.GetNumByName(table, key, value, result));
            QVERIFY_THROWS_EXCEPTION(platform::AppError, d.GetNameByNum(table, key, value, result));
            QVERIFY_THROWS_EXCEPTION(platform::AppError, d.FillComboBoxFromSQL(table, result, key, {}));
            // The exception alone would not show that the stacked DROP TABLE did nothing, so the
            // plans are counted as well. NOT INDEXED makes SQLite count from the table itself and
            // not from an index.
            QCOMPARE(read(u"SELECT COUNT(*) FROM 预算计划 NOT INDEXED"_s), QStringList{u"4"_s});
            return;
        }
        // Both methods take the same four arguments and must agree whichever way the look-up goes,
        // from code to name or from name to code.
        QCOMPARE(d.GetNumByName(table, key, value, result), found);
        QCOMPARE(d.GetNameByNum(table, key, value, result), found);
    }

    void lookUpOfAnEmptyValueIsAnError()
    {
        // The row 0107 still exists and only the wanted column is NULL. That case throws, unlike a
        // missing row, which gives an empty string.
        db().exec(u"UPDATE 职能部门new SET 职能部门ID = NULL WHERE 职能部门编号 = '0107'"_s);
        cmdlYSSP d = data();
        QVERIFY_THROWS_EXCEPTION(platform::AppError,
                                 d.GetNumByName(u"职能部门new"_s, u"职能部门编号"_s, u"0107"_s, u"职能部门ID"_s));
        // The neighbouring department shows that the column itself may be asked for; its numeric
        // ID comes back as the text 7.
        QCOMPARE(d.GetNumByName(u"职能部门new"_s, u"职能部门编号"_s, u"0106"_s, u"职能部门ID"_s), u"7"_s);
    }

    void departmentsInTheirOrder()
    {
        // The list is compared unsorted, so the order asked for through the third argument is part
        // of what is checked.
        QCOMPARE(data().FillComboBoxFromSQL(u"职能部门new"_s, u"职能部门名称"_s, u"职能部门ID"_s, {}),
                 (QStringList{u"总公司"_s, u"总经理办公室"_s, u"财务部"_s, u"人力资源部"_s, u"工程部"_s,
                              u"阳光花园管理处"_s, u"翠湖苑管理处"_s, u"保安部"_s}));
    }

    void plansByYearRange_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("plans");
        // Both ends of the range count: 2018 to 2019 takes A-2018 and A-2019, while A-2020 lies
        // above it and B-2019 belongs to another department.
        QTest::newRow("both years") << 2018 << 2019 << QStringList{u"A-2018"_s, u"A-2019"_s};
        QTest::newRow("one year") << 2019 << 2019 << QStringList{u"A-2019"_s};
        // Reversed bounds give an empty list; they are not swapped.
        QTest::newRow("first above last") << 2019 << 2018 << QStringList{};
    }
    void plansByYearRange()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QStringList, plans);
        db().exec(u"INSERT INTO 预算计划 (计划编号, 部门代号, 年度) VALUES ('A-2018', '0106', 2018), ('A-2019', '0106', 2019),"
                  " ('A-2020', '0106', 2020), ('B-2019', '0105', 2019)"_s);
        QStringList got;
        for (const BudgetPlan& r : data().GetYSJHInfoByDepNumAndYear(first, last, u"0106"_s))
            got << r.计划编号;
        // Sorted here because this test says nothing about the order in which the plans arrive.
        got.sort();
        QCOMPARE(got, plans);
    }

    // Without a state every plan of the department, whatever its state; with
    // one, only the plans in that state.
    void plansOfADepartmentByState()
    {
        cmdlYSSP d = data();
        QStringList every;
        for (const BudgetPlan& r : d.GetYSJHInfo(u"0104"_s, {}))
            every << r.计划编号 + u' ' + r.部门代号 + u' ' + r.审核状态;
        // The blank after YS-0104 sorts before the hyphen in YS-0104-02, which puts the shorter
        // number first in the expected list.
        every.sort();
        QCOMPARE(every, (QStringList{u"YS-0104 0104 审核通过"_s, u"YS-0104-02 0104 审核中"_s}));
        const QList<BudgetPlan> approved = d.GetYSJHInfo(u"0104"_s, u"审核通过"_s);
        // The size is checked first because a failed QCOMPARE leaves the test, so approved[0] is
        // not reached on an empty list.
        QCOMPARE(approved.size(), 1);
        QCOMPARE(approved[0].计划编号, u"YS-0104"_s);
    }

    // The lines with their account names, the formula line included.
    void linesOfAPlan()
    {
        const QList<BudgetPlanLine> lines = data().GetYSXX(u"YS-0105-01"_s);
        QStringList got;
        for (const BudgetPlanLine& r : lines)
            got << r.科目代码 + u' ' + r.科目名称 + u' ' + r.预算控制 + u' ' + r.公式;
        // Not sorted beforehand, so the order of the lines counts, with 6602 ahead of its
        // sub-accounts. An entry that ends in a blank is a line whose formula is empty.
        QCOMPARE(got, (QStringList{u"6602 管理费用 月度控制 R2E+R3E"_s, u"660201 办公费 月度控制 "_s,
                                   u"660203 修理费 月度控制 "_s}));
    }

    void opinionOfTheUsersRow()
    {
        cmdlYSSP d = data();
        // Three cases: a row with an opinion, a pending row without one, and a step that has no
        // row yet. The last two both give an empty string, so a caller cannot tell them apart by
        // this method.
        QCOMPARE(d.GetYSJHSPByDepNumAndWorkNum(u"YS-0104"_s, u"0102"_s, u"GW003"_s), u"同意"_s);
        QCOMPARE(d.GetYSJHSPByDepNumAndWorkNum(u"YS-0105-01"_s, u"0102"_s, u"GW003"_s), QString());
        QCOMPARE(d.GetYSJHSPByDepNumAndWorkNum(u"YS-0105-01"_s, u"01"_s, u"GW001"_s), QString());
    }

    // An opinion is stored verbatim and the step stays pending; a missing
    // row is reported, a step that is no number is an error.
    void storingAnOpinion()
    {
        cmdlYSSP d = data();
        const QString opinion = u"O'Brien 说\"可以\"'); DELETE FROM 预算计划; --"_s;
        // An empty return value means the opinion was stored. The text holds quotes and a DELETE,
        // so the checks below look for the exact text and for all four plans.
        QCOMPARE(d.UpdateYSSP(u"YS-0105-01"_s, u"0102"_s, u"GW003"_s, opinion, u"1"_s), QString());
        QCOMPARE(db().scalar(u"SELECT 审批记录 FROM 预算计划审批 WHERE 计划编码 = 'YS-0105-01'"_s).toString(), opinion);
        QCOMPARE(read(u"SELECT COUNT(*) FROM 预算计划审批 WHERE 审核日期 IS NULL AND 计划编码 = 'YS-0105-01' COLLATE BINARY"_s),
                 QStringList{u"1"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM 预算计划 NOT INDEXED"_s), QStringList{u"4"_s});
        // The plan has no second step yet. This comes back as a message to show the user, whereas
        // the step that is no number throws.
        QCOMPARE(d.UpdateYSSP(u"YS-0105-01"_s, u"0102"_s, u"GW003"_s, u"x"_s, u"2"_s),
                 u"数据保存失败，未找到对应数据！"_s);
        QVERIFY_THROWS_EXCEPTION(platform::AppError, d.UpdateYSSP(u"YS-0105-01"_s, u"0102"_s, u"GW003"_s, u"x"_s, {}));
        // Once answered, the step keeps its opinion.
        db().exec(u"UPDATE 预算计划审批 SET 审核日期 = '2026-12-01 09:00:00' WHERE 计划编码 = 'YS-0105-01'"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 d.UpdateYSSP(u"YS-0105-01"_s, u"0102"_s, u"GW003"_s, u"x"_s, u"1"_s));
        QCOMPARE(read(u"SELECT 审批记录 FROM 预算计划审批 WHERE 计划编码 = 'YS-0105-01' COLLATE BINARY"_s),
                 QStringList{opinion});
    }

    // The second route implementation uses the approval window's columns:
    // the next row carries its step, a rejection clears 审核通过, and the last
    // step closes the plan whatever the step's department.
    void secondRouteImplementation()
    {
        cmdlYSSP d = data();
        QVERIFY(!d.CheckPassed(u"YS-0105-01"_s, u"0102"_s, u"GW003"_s));
        d.SetChecked(u"YS-0105-01"_s, u"0102"_s, u"GW003"_s);
        // Each string is step, post, passed flag and whether the date is still missing. So 1 GW003
        // 1 0 is the step just answered, and 2 GW001 0 1 is the row SetChecked added for the next
        // step.
        QCOMPARE(read(u"SELECT 环节序号 || ' ' || 岗位代号 || ' ' || 是否通过 || ' ' || (审核日期 IS NULL) FROM 预算计划审批"
                      " WHERE 计划编码 = 'YS-0105-01' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"1 GW003 1 0"_s, u"2 GW001 0 1"_s}));
        QVERIFY(d.CheckPassed(u"YS-0105-01"_s, u"0102"_s, u"GW003"_s));
        // The row for GW001 exists by now but is unanswered, which still counts as not passed.
        QVERIFY(!d.CheckPassed(u"YS-0105-01"_s, u"01"_s, u"GW001"_s));
        d.SetChecked(u"YS-0105-01"_s, u"01"_s, u"GW001"_s);
        QCOMPARE(read(u"SELECT 审核状态 || ' ' || 审核通过 || ' ' || (审核完成日期 IS NOT NULL) FROM 预算计划"
                      " WHERE 计划编号 = 'YS-0105-01' COLLATE BINARY"_s),
                 QStringList{u"审核通过 1 1"_s});
        QVERIFY(d.CheckPassed(u"YS-0105-01"_s, u"01"_s, u"GW001"_s));

        d.SetUnChecked(u"YS-0104-02"_s, u"0102"_s, u"GW003"_s);
        QCOMPARE(read(u"SELECT 审核状态 || ' ' || 审核通过 FROM 预算计划 WHERE 计划编号 = 'YS-0104-02' COLLATE BINARY"_s),
                 QStringList{u"审核未通过 0"_s});
        // An unknown plan throws; returning false would make it look like a plan that is merely
        // waiting.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, d.CheckPassed(u"无此计划"_s, u"0102"_s, u"GW003"_s));
    }

    // A failure half-way leaves none of SetChecked's statements.
    void setCheckedRollsBackOnFailure()
    {
        // Without its current step number the plan cannot be moved on, so SetChecked throws. The
        // row must still be undated afterwards: had the answer been kept, the count below would be
        // 0.
        db().exec(u"UPDATE 预算计划 SET 审批环节序号 = NULL WHERE 计划编号 = 'YS-0105-01'"_s);
        cmdlYSSP d = data();
        QVERIFY_THROWS_EXCEPTION(platform::AppError, d.SetChecked(u"YS-0105-01"_s, u"0102"_s, u"GW003"_s));
        QCOMPARE(read(u"SELECT COUNT(*) FROM 预算计划审批 WHERE 审核日期 IS NULL AND 计划编码 = 'YS-0105-01' COLLATE BINARY"_s),
                 QStringList{u"1"_s});
    }

    // A plan's rows come once per current holder of their post, in step
    // order; without a plan, every row of every plan comes once per holder
    // its post has ever had.
    void holdersOfTheApprovalRows()
    {
        // A third step at GW011, held by 周杰 until the end of 2022 and by 吴刚 since.
        db().exec(u"INSERT INTO 预算计划审批 (计划编码, 环节序号, 部门代号, 岗位代号, 是否通过)"
                  " VALUES ('YS-0104-02', 3, '0104', 'GW011', 0)"_s);
        cmdlYSSP d = data();
        QStringList names;
        for (const PlanApprovalHolder& r : d.GetYSJHSPInfo(u"YS-0104-02"_s))
            names << r.姓名;
        // Left unsorted to check the step order. The earlier holder of GW011 is missing because
        // that assignment ended before the fixed date.
        QCOMPARE(names, (QStringList{u"李娜"_s, u"张伟"_s, u"吴刚"_s}));

        QStringList all;
        int lastStep = 0;
        // Six approval rows give seven results, since the third step appears once for each of the
        // two people who have held GW011. Order within a step is left open, hence the sort after
        // the loop.
        for (const PlanApprovalHolder& r : d.GetYSJHSPInfo({})) {
            const int step = r.环节序号;
            QVERIFY2(step >= lastStep, "rows in step order");
            lastStep = step;
            all << QString::number(step) + u' ' + r.计划编码 + u' ' + r.姓名;
        }
        all.sort();
        QCOMPARE(all, (QStringList{u"1 YS-0104 李娜"_s, u"1 YS-0104-02 李娜"_s, u"1 YS-0105-01 李娜"_s,
                                   u"2 YS-0104 张伟"_s, u"2 YS-0104-02 张伟"_s, u"3 YS-0104-02 吴刚"_s,
                                   u"3 YS-0104-02 周杰"_s}));

        QCOMPARE(d.GetENumByDNumAndWNum(u"0102"_s, u"GW003"_s), u"0003"_s);
        // A post that does not exist gives an empty staff number and no exception.
        QCOMPARE(d.GetENumByDNumAndWNum(u"0102"_s, u"GW999"_s), QString());
    }

    // The department and post of every assignment, current or past, of the
    // employee GM-001, and of no one else.
    void assignmentsOfTheGeneralManager()
    {
        cmdlYSSP d = data();
        QVERIFY(d.GetDNumAndWNumByENum().isEmpty());   // the demo company has no GM-001
        // GM-0011 begins with the wanted code and would slip in under a prefix match. The GW011
        // assignment ended in 2017 and must still be listed. The inserted rows name no department,
        // so 01 and 0104 have to be found through the post.
        db().exec(u"INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES"
                  " ('GM-001', 'GW001', 1, '2024-01-01', NULL), ('GM-001', 'GW011', 0, '2016-01-01', '2017-12-31'),"
                  " ('GM-0011', 'GW003', 1, '2024-01-01', NULL)"_s);
        QStringList got;
        for (const AssignedPost& r : d.GetDNumAndWNumByENum())
            got << r.职能部门代号 + u' ' + r.岗位代号;
        got.sort();
        QCOMPARE(got, (QStringList{u"01 GW001"_s, u"0104 GW011"_s}));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCmdlYSSP)
#include "test_cmdlYSSP.moc"
