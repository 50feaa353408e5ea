/*
 * Checks payroll approval without a window, on a demo database that is reset before each test.
 * Layout cases pass records, hand-made or from the demo sheet, to layoutSheet and read the
 * finished cells as text. Decision cases take the first pending sheet, hand back the id of its
 * last approval line with the answer, then read the tables by direct SQL rather than through the
 * service that wrote them. The session's user is shared state: it decides what is pending, so a
 * case moves along the route by changing that user.
 */
#include "approvals/payroll/PayrollService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace approvals::payroll;

namespace {

// One item amount: flags "d" deduction, "g" counts toward 应发, "p" parameter.
SheetRecord rec(const QString& structure, const QString& employee, const QString& item, const QVariant& amount,
                const QString& flags, const QString& dept = u"0104"_s)
{
    SheetRecord r;
    r.structure = structure;
    r.employee = employee;
    r.name = u"员工"_s + employee;
    r.deptCode = dept;
    r.deptName = u"部门"_s;
    r.postCode = u"GW005 "_s;
    r.postName = u"经理"_s;
    // Splits at the first space: "01 基本" gives the code "01" and the name "基本". Later spaces would
    // stay in the name.
    r.itemCode = item.section(u' ', 0, 0);
    r.itemName = item.section(u' ', 1);
    r.amount = amount;
    r.deduction = flags.contains(u'd');
    r.gross = flags.contains(u'g');
    r.parameter = flags.contains(u'p');
    return r;
}

// The structure's code and name in one string. The same text must stand in a record and in its
// WageStructure, or the record counts as having no structure.
const QString A = u"JG01 管理人员"_s;
const QString B = u"JG02 工程人员"_s;

} // namespace

// Payroll approval: the sheet's layout and arithmetic, the pending sheets at
// the login post and the decisions along the route of the sheet's type.
class TestPayrollService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    shell::CurrentUser& user() { return fixture_.session().user; }
    // Built anew on each call, so it is made with the user set at that moment.
    PayrollService service() { return PayrollService(db(), user(), fixture_.clock()); }

    void atGW003()
    {
        // Emptied first, so that no field of the previous user survives the change.
        user() = {};
        user().CurrentUserCode = u"0003"_s;
        user().CurrentUserName = u"李娜"_s;
        user().CurrentDeptCode = u"0102"_s;
        user().CurrentPostCode = u"GW003"_s;
    }
    void atGW001()
    {
        user() = {};
        user().CurrentUserCode = u"0001"_s;
        user().CurrentUserName = u"张伟"_s;
        user().CurrentDeptCode = u"01"_s;
        user().CurrentPostCode = u"GW001"_s;
    }
    // Gives the approval rows in ID order as step:post:agreed:opinion. NULLs are spelt out, '-'
    // for no answer and 'null' for no opinion, because in SQL one NULL would turn the whole joined
    // text into NULL. An unanswered first step reads "1:GW003:-:null".
    QString rows(const QString& number)
    {
        return fixture_
            .directly(u"SELECT 审批环节 || ':' || 岗位编号 || ':' || COALESCE(同意, '-') || ':' || COALESCE(审批意见, 'null')"
                      " FROM 工资单审批 WHERE 工资单编号 COLLATE BINARY = '"_s
                      + number + u"' ORDER BY ID"_s)
            .join(u',');
    }
    // Gives "open" while the sheet has no approval date, then its 审批通过 value: "1" approved, "0"
    // rejected.
    QString sheetResult(const QString& number)
    {
        return fixture_
            .directly(u"SELECT CASE WHEN 审批日期 IS NULL THEN 'open' ELSE CAST(审批通过 AS TEXT) END FROM 工资单"
                      " WHERE 工资单编号 COLLATE BINARY = '"_s
                      + number + u"'"_s)
            .join(u',');
    }
    // Answers as the current user would: first pending sheet, last approval line. It throws when
    // nothing is pending, since first() on an empty list is not allowed.
    Outcome decide(bool agree, const QString& opinion)
    {
        PayrollService s = service();
        const QList<PendingSheet> p = s.pending();
        if (p.isEmpty())
            throw platform::RuleError(u"nothing pending"_s);
        const qint64 last = s.approvalLines(p.first().number).last().id;
        return agree ? s.agree(p.first(), last, opinion) : s.disagree(p.first(), last, opinion);
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        atGW003();
    }

    void theDemoSheet()
    {
        const QList<PendingSheet> p = service().pending();
        QCOMPARE(p.size(), 1);
        // The key is the sheet number with a "G" in front; the tag below joins the sheet's type
        // and its pay day.
        QCOMPARE(p[0].key(), u"GGZ2026-12"_s);
        QCOMPARE(p[0].text(), u"月度工资 GZ2026-12 (发放日期：15日)"_s);
        QCOMPARE(p[0].tag(), u"GZ01(15)"_s);
        const QList<WageStructure> st = service().structures(u"GZ01"_s, 15);
        QCOMPARE(st.size(), 2);
        // The items keep the structure's own order, 05 before 03, and are not sorted by code.
        QCOMPARE(st[1].items, (QStringList{u"01 基本工资"_s, u"05 加班费"_s, u"03 社保扣款"_s}));
        const SheetLayout l = layoutSheet(st, service().sheetRecords(u"GZ2026-12"_s));
        QCOMPARE(l.cols, 5 + 12);
        // Heading, two of JG01, heading of JG02, one of JG02, totals.
        QCOMPARE(l.lines.size(), 6);
        QCOMPARE(l.lines[3].kind, SheetLayout::Kind::Heading);
        QCOMPARE(l.lines[4].cells[0], u"3"_s);
        // The closing columns are counted from the right, because their position depends on the
        // number of item columns: 应发 is at cols - 8, 实发 at cols - 7.
        QCOMPARE(l.lines[1].cells[l.cols - 8], u"8200.00"_s);   // 8000 + 1200 − 1000
        QCOMPARE(l.lines[4].cells[l.cols - 7], u"7380.50"_s);   // 6800 + 1380.5 − 800
        QCOMPARE(l.lines[5].cells[l.cols - 8], u"24180.50"_s);
        QCOMPARE(service().note(u"GZ2026-12"_s), u"2026年12月工资，含年终出勤统计。"_s);
    }

    void sheetArithmetic_data()
    {
        QTest::addColumn<QList<SheetRecord>>("records");
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("cells");   // item 1, item 2, item 3, 应发, 实发
        const QList<SheetRecord> none;
        // 100 − 30 gives 70 in both sums, while the deduction's own cell shows a plain 30.00
        // without a sign.
        QTest::newRow("deduction counted in both")
            << QList<SheetRecord>{rec(A, u"1"_s, u"01 基本"_s, 100, u"g"_s), rec(A, u"1"_s, u"02 扣款"_s, 30, u"dg"_s)}
            << 1 << QStringList{u"100.00"_s, u"30.00"_s, QString(), u"70.00"_s, u"70.00"_s};
        // A sum to which nothing was added stays blank; it does not read 0.00.
        QTest::newRow("parameter item shown, never in 实发")
            << QList<SheetRecord>{rec(A, u"1"_s, u"03 天数"_s, 22, u"p"_s)} << 1
            << QStringList{QString(), QString(), u"22.00"_s, QString(), QString()};
        QTest::newRow("parameter item that is gross counts in 应发 only")
            << QList<SheetRecord>{rec(A, u"1"_s, u"03 天数"_s, 22, u"gp"_s)} << 1
            << QStringList{QString(), QString(), u"22.00"_s, u"22.00"_s, QString()};
        QTest::newRow("item outside the structure is skipped")
            << QList<SheetRecord>{rec(A, u"1"_s, u"09 其他"_s, 50, u"g"_s)} << 1
            << QStringList{QString(), QString(), QString(), QString(), QString()};
        // The employee still gets a line, with blank item and sum cells.
        QTest::newRow("structure not found: nothing shown or counted")
            << QList<SheetRecord>{rec(u"JG09 无"_s, u"1"_s, u"01 基本"_s, 100, u"g"_s)} << 1
            << QStringList{QString(), QString(), QString(), QString(), QString()};
        QTest::newRow("Null amount leaves the cell empty")
            << QList<SheetRecord>{rec(A, u"1"_s, u"01 基本"_s, QVariant(), u"g"_s)} << 1
            << QStringList{QString(), QString(), QString(), QString(), QString()};
        // 0.005 rounds to 0.01; taking away −0.005 gives 0.015, which rounds to 0.02. Rounding
        // once at the end would give 0.01.
        QTest::newRow("rounded after every addition")
            << QList<SheetRecord>{rec(A, u"1"_s, u"01 基本"_s, u"0.005"_s, u"g"_s),
                                  rec(A, u"1"_s, u"02 扣款"_s, u"-0.005"_s, u"dg"_s)}
            << 1 << QStringList{u"0.01"_s, u"-0.01"_s, QString(), u"0.02"_s, u"0.02"_s};
        QTest::newRow("a repeated item keeps the last amount, counts both")
            << QList<SheetRecord>{rec(A, u"1"_s, u"01 基本"_s, 10, u"g"_s), rec(A, u"1"_s, u"01 基本"_s, 20, u"g"_s)}
            << 1 << QStringList{u"20.00"_s, QString(), QString(), u"30.00"_s, u"30.00"_s};
        QTest::newRow("totals over employee rows only")
            << QList<SheetRecord>{rec(A, u"1"_s, u"01 基本"_s, 10.105, u"g"_s), rec(B, u"2"_s, u"01 基本"_s, 5, u"g"_s)}
            << 4 << QStringList{QString(), QString(), u"合计："_s, u"15.11"_s, u"15.11"_s};
    }
    void sheetArithmetic()
    {
        QFETCH(QList<SheetRecord>, records);
        QFETCH(int, line);
        QFETCH(QStringList, cells);
        const QList<WageStructure> st{{A, {u"01 基本"_s, u"02 扣款"_s, u"03 天数"_s}}, {B, {u"01 基本"_s}}};
        const SheetLayout l = layoutSheet(st, records);
        QCOMPARE(l.cols, 4 + 12);
        // K is 16 here: columns 5 to 7 hold the items, 8 (K - 8) the 应发 and 9 (K - 7) the 实发.
        const int K = l.cols;
        QVERIFY(line < l.lines.size());
        const QStringList& c = l.lines[line].cells;
        QCOMPARE((QStringList{c[5], c[6], c[7], c[K - 8], c[K - 7]}), cells);
    }

    // A line's 应发 or the totals past the range raise the overflow error.
    void sumsPastTheRange_data()
    {
        QTest::addColumn<QList<SheetRecord>>("records");
        // Both cases add up to 990000000000000. Here one employee's two items reach it; in the
        // next case two employees do, so the sum is reached in the totals and not in a line.
        QTest::newRow("one employee's 应发")
            << QList<SheetRecord>{rec(A, u"1"_s, u"01 基本"_s, u"900000000000000"_s, u"g"_s),
                                  rec(A, u"1"_s, u"03 天数"_s, u"90000000000000"_s, u"g"_s)};
        QTest::newRow("the totals")
            << QList<SheetRecord>{rec(A, u"1"_s, u"01 基本"_s, u"900000000000000"_s, u"g"_s),
                                  rec(A, u"2"_s, u"01 基本"_s, u"90000000000000"_s, u"g"_s)};
    }
    void sumsPastTheRange()
    {
        QFETCH(QList<SheetRecord>, records);
        const QList<WageStructure> st{{A, {u"01 基本"_s, u"02 扣款"_s, u"03 天数"_s}}};
        try {
            layoutSheet(st, records);
            // QFAIL returns from the function and throws nothing, so the handler below cannot
            // swallow it.
            QFAIL("laid out past the range");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), platform::overflowError);
        }
    }

    void sheetShape()
    {
        const QList<WageStructure> st{{A, {u"01 基本"_s, u"02 扣款"_s}}, {B, {u"01 基本"_s}}};
        // No lines: captions only, no totals.
        SheetLayout l = layoutSheet(st, {});
        QVERIFY(!l.hasLines());
        // Item captions come from the structure of the lines shown, so without lines they are
        // blank although structures were passed.
        QCOMPARE(l.lines[0].cells[5], QString());
        QCOMPARE(l.lines[0].cells[l.cols - 8], u"应发"_s);
        // Two structures: the second gets a dressed heading row; numbers run on.
        l = layoutSheet(st, {rec(A, u"1"_s, u"01 基本"_s, 1, u"g"_s), rec(A, u"2"_s, u"01 基本"_s, 1, u"g"_s),
                             rec(B, u"3"_s, u"01 基本"_s, 1, u"g"_s)});
        const int K = l.cols;
        QCOMPARE(l.lines.size(), 6);
        QCOMPARE(l.lines[0].cells[5], u"01 基本"_s);
        QCOMPARE(l.lines[0].cells[K - 1], A);
        // B has one item and A has two, so the second item caption of B's heading is blank. The
        // last cell names the structure the lines below belong to.
        const QStringList& h = l.lines[3].cells;
        QCOMPARE(l.lines[3].kind, SheetLayout::Kind::Heading);
        QCOMPARE((QStringList{h[0], h[1], h[4], h[5], h[6], h[K - 8], h[K - 2], h[K - 1]}),
                 (QStringList{QString(), u"部门"_s, u"姓名"_s, u"01 基本"_s, QString(), u"应发"_s, u"划账金额"_s, B}));
        QCOMPARE(l.lines[4].cells[0], u"3"_s);
        QCOMPARE(l.lines[4].cells[2], u"GW005 经理"_s);
        QCOMPARE(l.lines[5].kind, SheetLayout::Kind::Totals);
        QCOMPARE(l.lines[5].cells[K - 9], u"合计："_s);
    }

    void decisions_data()
    {
        QTest::addColumn<QList<int>>("route");      // live step numbers of GZ01, GW003 first
        QTest::addColumn<int>("firstRow");          // 审批环节 of the sheet's first row; -1: the route's first
        QTest::addColumn<QString>("expectRows");
        QTest::addColumn<QString>("expectResult");
        QTest::addColumn<int>("outcome");
        QTest::newRow("next step") << QList<int>{1, 2} << -1 << u"1:GW003:1:好,2:GW001:-:null"_s << u"open"_s
                                   << int(Outcome::NextStep);
        // The next step is the nearest higher live number, not the current one plus one: 10 leads
        // to 20, and 30 waits.
        QTest::newRow("gaps 10-20-30 move on to 20")
            << QList<int>{10, 20, 30} << -1 << u"10:GW003:1:好,20:GW001:-:null"_s << u"open"_s
            << int(Outcome::NextStep);
        QTest::newRow("no live step left approves") << QList<int>{1} << -1 << u"1:GW003:1:好"_s << u"1"_s
                                                    << int(Outcome::Approved);
        // A row at 0 counts as the first step. Looking merely for the next number above 0 would
        // give step 1 and ask GW003 a second time.
        QTest::newRow("a first row left at the default 0 moves on to step 2")
            << QList<int>{1, 2} << 0 << u"0:GW003:1:好,2:GW001:-:null"_s << u"open"_s << int(Outcome::NextStep);
    }
    void decisions()
    {
        QFETCH(QList<int>, route);
        QFETCH(int, firstRow);
        QFETCH(QString, expectRows);
        QFETCH(QString, expectResult);
        QFETCH(int, outcome);
        db().exec(u"DELETE FROM 工资审批路径"_s);
        // The first step stands at GW003, the later ones at GW001; an ended step is never taken.
        for (int i = 0; i < route.size(); ++i)
            db().exec(u"INSERT INTO 工资审批路径 (工资单类别编号, 审批环节序号, 部门代号, 岗位代号) VALUES ('GZ01', ?, ?, ?)"_s,
                      {route[i], i == 0 ? u"0102"_s : u"01"_s, i == 0 ? u"GW003"_s : u"GW001"_s});
        // This step ended before the fixed day. With the route {1} it would come next if it were
        // taken, and the sheet would stay open instead of being approved.
        db().exec(u"INSERT INTO 工资审批路径 (工资单类别编号, 审批环节序号, 部门代号, 岗位代号, 终止日期)"
                  " VALUES ('GZ01', 2, '0103', 'GW004', '2025-01-01')"_s);
        db().exec(u"UPDATE 工资单审批 SET 审批环节 = ?"_s, {firstRow < 0 ? route[0] : firstRow});
        QCOMPARE(int(decide(true, u"好"_s)), outcome);
        QCOMPARE(rows(u"GZ2026-12"_s), expectRows);
        QCOMPARE(sheetResult(u"GZ2026-12"_s), expectResult);
    }

    void theWholeRoadAndAnEmptyOpinion()
    {
        // Agreeing needs no opinion, and an empty one is stored as NULL, which rows() shows as
        // "null".
        QCOMPARE(int(decide(true, QString())), int(Outcome::NextStep));
        // The sheet has left GW003's list, so the user must change before decide() can find it
        // again.
        QVERIFY(service().pending().isEmpty());
        atGW001();
        QCOMPARE(int(decide(true, u"同意"_s)), int(Outcome::Approved));
        QCOMPARE(rows(u"GZ2026-12"_s), u"1:GW003:1:null,2:GW001:1:同意"_s);
        QCOMPARE(sheetResult(u"GZ2026-12"_s), u"1"_s);
    }

    void disagreeing()
    {
        // Spaces alone do not count as an opinion. The row compared next is still unanswered, so
        // the refusal wrote nothing.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, decide(false, u"   "_s));
        QCOMPARE(rows(u"GZ2026-12"_s), u"1:GW003:-:null"_s);
        QCOMPARE(int(decide(false, u" 数据有误 "_s)), int(Outcome::Rejected));
        // The opinion is stored with its outer spaces. A rejection adds no row for GW001 and
        // closes the sheet at once.
        QCOMPARE(rows(u"GZ2026-12"_s), u"1:GW003:0: 数据有误 "_s);
        QCOMPARE(sheetResult(u"GZ2026-12"_s), u"0"_s);
    }

    void aStaleEntryIsRefused()
    {
        PayrollService s = service();
        // Sheet and line id are kept from before the answer, like a list that was not reloaded.
        const PendingSheet sheet = s.pending().first();
        const qint64 last = s.approvalLines(sheet.number).last().id;
        s.agree(sheet, last, u"好"_s);
        // The id now belongs to an answered line, so it is refused even for the user who answered
        // it.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.agree(sheet, last, u"好"_s));
        // The next row waits at GW001: not the user's department and post.
        const qint64 next = s.approvalLines(sheet.number).last().id;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.disagree(sheet, next, u"不行"_s));
        QCOMPARE(rows(u"GZ2026-12"_s), u"1:GW003:1:好,2:GW001:-:null"_s);
    }

    void approvalLines()
    {
        const QList<ApprovalLine> l = service().approvalLines(u"GZ2026-12"_s);
        QCOMPARE(l.size(), 1);
        // The line names department, post and person before it is answered.
        QCOMPARE(l[0].approver, u"财务部 经理 李娜"_s);
        QVERIFY(!l[0].answered);
    }
};

QTEST_GUILESS_MAIN(TestPayrollService)
#include "test_PayrollService.moc"
