/*
 * Checks the claim inquiry service against a test database with no window: which claims it lists
 * for a state and a period, when its view reaches beyond the user's own department, and how it
 * words a claim's sheet. Before each data row the database is reset, the clock fixed and the user
 * logged in, and the case then adds the claims it needs. The service is built anew for each call
 * from the database, the session's user and the fixture's clock, so a change to any of these
 * counts from the next call on.
 */
#include "claims/inquiry/ClaimInquiryService.h"
#include "platform/core/AppError.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

// The server's date stands in the second quarter: 2026-05-15. The cases
// look into 人力资源部 (0103), where the demo has no claims.
class TestClaimInquiryService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    ClaimInquiryService service() { return ClaimInquiryService(db(), fixture_.session().user, fixture_.clock()); }

    // Stores one claim of 0103 whose state is expressed only through its dates and the 审批通过 flag,
    // then one line per amount. A voided claim keeps its 报批日期 and has no 审批日期, so apart from 作废日期
    // it looks just like a pending one. Returns the new 报销单ID.
    qint64 addClaim(const QString& number, const QString& date, const QString& state,
                    const QVariantList& amounts = {100})
    {
        // state: "new", "pending", "approved", "refused", "voided"
        const QVariant submitted = state == u"new"_s ? QVariant() : QVariant(u"2026-01-02"_s);
        // The flag is 0 for pending and refused claims alike, so this date is the only thing that
        // tells the two apart.
        const QVariant decided = state == u"approved"_s || state == u"refused"_s ? QVariant(u"2026-01-03"_s) : QVariant();
        const QVariant voided = state == u"voided"_s ? QVariant(u"2026-01-04"_s) : QVariant();
        const qint64 id = db().insert(
            u"INSERT INTO 报销单表 (报销单编号, 部门代号, 报销日期, 报批日期, 审批日期, 审批通过, 作废日期, 报销类型,"
            " 报销单类型, 报销人, 制单人) VALUES (?, '0103', ?, ?, ?, ?, ?, '非预算', '日常', '王芳', NULL)"_s,
            {number, date, submitted, decided, state == u"approved"_s ? 1 : 0, voided}, u"报销单ID"_s);
        // An empty list leaves the claim without lines, which states() and sheet() rely on; a null
        // QVariant gives a line without an amount.
        for (const QVariant& a : amounts)
            db().exec(u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额) VALUES (?, '660201', '办公', ?)"_s, {id, a});
        return id;
    }
    // Keeps the numbers in the order the service returns them, so a comparison checks the order as
    // well as the choice of claims.
    QStringList listed(InquiryState state, InquiryPeriod period, const QDate& from = {}, const QDate& to = {})
    {
        QStringList numbers;
        for (const InquiryClaim& c : service().list(u"0103"_s, state, period, from, to))
            numbers << c.number;
        return numbers;
    }

private slots:
    void init()
    {
        fixture_.reset();
        // 当月, 当季 and 当年 get no dates from the cases and are reckoned from this day: May, April to
        // June, and 2026.
        fixture_.clock().fix(QDateTime(QDate(2026, 5, 15), QTime(16, 0)));
        fixture_.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人力资源部"_s, u"02"_s);
        // The post "the login post" in scope_data() names; the other posts there differ from it on
        // purpose.
        fixture_.session().user.CurrentPostCode = u"GW004"_s;
    }

    // Each expected entry is a claim's number, which periods() also uses as its day in 2026. The
    // days lie on both sides of the bounds: for 当季, 04-01 and 06-30 are in while 03-31 and 07-01
    // are out.
    void periods_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        const QDate none;
        QTest::newRow("当月") << u"当月"_s << none << none << QStringList{u"05-01"_s, u"05-31"_s};
        QTest::newRow("当季, bounds included")
            << u"当季"_s << none << none << QStringList{u"04-01"_s, u"05-01"_s, u"05-31"_s, u"06-30"_s};
        QTest::newRow("当年") << u"当年"_s << none << none
                            << QStringList{u"01-01"_s, u"03-31"_s, u"04-01"_s, u"05-01"_s, u"05-31"_s, u"06-30"_s,
                                           u"07-01"_s, u"12-31"_s};
        QTest::newRow("指定日期范围, both days") << u"指定日期范围"_s << QDate(2026, 3, 31) << QDate(2026, 4, 1)
                                           << QStringList{u"03-31"_s, u"04-01"_s};
        // Reversed bounds are not swapped: the list is empty.
        QTest::newRow("指定日期范围, reversed") << u"指定日期范围"_s << QDate(2026, 4, 1) << QDate(2026, 3, 31)
                                          << QStringList{};
        QTest::newRow("全部") << u"全部"_s << none << none
                            << QStringList{u"last"_s, u"01-01"_s, u"03-31"_s, u"04-01"_s, u"05-01"_s, u"05-31"_s,
                                           u"06-30"_s, u"07-01"_s, u"12-31"_s, u"next"_s};
    }
    void periods()
    {
        QFETCH(QString, period);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        addClaim(u"last"_s, u"2025-12-31 18:00:00"_s, u"pending"_s);
        // The time of day matters: 2026-05-31 17:30 lies after midnight of the 31st, so a period
        // that ended at its last day's midnight would lose that claim.
        for (const QString& day : {u"01-01"_s, u"03-31"_s, u"04-01"_s, u"05-01"_s, u"05-31"_s, u"06-30"_s, u"07-01"_s,
                                   u"12-31"_s})
            addClaim(day, u"2026-"_s + day + u" 17:30:00"_s, u"pending"_s);
        addClaim(u"next"_s, u"2027-01-01"_s, u"pending"_s);
        QCOMPARE(listed(InquiryState::All, inquiryPeriodNamed(period), from, to), expected);
    }

    void states_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("审批中") << u"审批中"_s << QStringList{u"pending"_s};
        QTest::newRow("未提交") << u"未提交"_s << QStringList{u"new"_s};
        QTest::newRow("审批通过") << u"审批通过"_s << QStringList{u"approved"_s};
        QTest::newRow("审批未通过") << u"审批未通过"_s << QStringList{u"refused"_s};
        QTest::newRow("全部") << u"全部"_s << QStringList{u"new"_s, u"pending"_s, u"approved"_s, u"refused"_s};
    }
    void states()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, expected);
        int day = 0;
        // The claims fall on 2026-05-01 to 2026-05-05, within the quarter, so only the state
        // decides. The voided one is expected in no list, not even under 全部.
        for (const QString& s : {u"new"_s, u"pending"_s, u"approved"_s, u"refused"_s, u"voided"_s})
            addClaim(s, u"2026-05-%1"_s.arg(++day, 2, 10, QChar(u'0')), s);
        // Submitted and in the quarter, yet in none of the expected lists: a claim without lines
        // is not listed.
        addClaim(u"no lines"_s, u"2026-05-09"_s, u"pending"_s, {});
        addClaim(u"last quarter"_s, u"2026-03-31"_s, u"pending"_s);
        QCOMPARE(listed(inquiryStateNamed(state), InquiryPeriod::Quarter), expected);
        // The claim of 03-31 was left out above for its date alone; with no period it comes back,
        // but only for the states a pending claim belongs to.
        QCOMPARE(listed(inquiryStateNamed(state), InquiryPeriod::All).contains(u"last quarter"_s),
                 state == u"审批中"_s || state == u"全部"_s);
    }

    // A 专项审核权限表 row widens the view of its department; the post it
    // names is not looked at.
    void scope_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("dept");
        // A QVariant rather than a QString, so that a row can tell a missing post from an empty
        // one.
        QTest::addColumn<QVariant>("post");
        QTest::addColumn<bool>("wide");
        QTest::newRow("no post named") << u"报销单"_s << u"0103"_s << QVariant() << true;
        QTest::newRow("empty post") << u"报销单"_s << u"0103"_s << QVariant(u""_s) << true;
        QTest::newRow("the login post") << u"报销单"_s << u"0103"_s << QVariant(u"GW004"_s) << true;
        QTest::newRow("another post") << u"报销单"_s << u"0103"_s << QVariant(u"GW099"_s) << true;
        QTest::newRow("another kind") << u"人事"_s << u"0103"_s << QVariant() << false;
        QTest::newRow("another department") << u"报销单"_s << u"0101"_s << QVariant() << false;
    }
    void scope()
    {
        QFETCH(QString, kind);
        QFETCH(QString, dept);
        QFETCH(QVariant, post);
        QFETCH(bool, wide);
        // Clears the department's own rows first, so that the narrow view is the starting point
        // and the row inserted below is what changes the answer.
        db().exec(u"DELETE FROM 专项审核权限表 WHERE 部门代号 = '0103'"_s);
        QVERIFY(!service().seesAllDepartments());
        db().exec(u"INSERT INTO 专项审核权限表 (类型, 部门代号, 岗位代号) VALUES (?, ?, ?)"_s, {kind, dept, post});
        QCOMPARE(service().seesAllDepartments(), wide);
    }

    // The voided row shows that 作废日期 comes before the other dates: by those alone the claim would
    // read 审核中.
    void sheet_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("voided") << u"voided"_s << u"状态 已作废"_s;
        QTest::newRow("new") << u"new"_s << u"状态 未审核"_s;
        QTest::newRow("pending") << u"pending"_s << u"状态 审核中"_s;
        QTest::newRow("approved") << u"approved"_s << u"状态 审核通过"_s;
        QTest::newRow("refused") << u"refused"_s << u"状态 审核未通过"_s;
    }
    void sheet()
    {
        QFETCH(QString, state);
        QFETCH(QString, line);
        // The missing amount counts as nothing in the total: 1234.5 + 0.5 + 1 + 2 + 3 + 4 + 5 =
        // 1250.
        const qint64 id = addClaim(u"S"_s, u"2026-05-03"_s, state, {1234.5, 0.5, QVariant(), 1, 2, 3, 4, 5});
        const InquirySheet s = service().sheet(id);
        QCOMPARE(s.stateLine, line);
        QCOMPARE(s.lines.size(), 8);   // every line
        QCOMPARE(s.lines[0].amountText, u"1234.50"_s);
        // An amount below one has no leading zero, but a line without an amount shows 0.00.
        QCOMPARE(s.lines[1].amountText, u".50"_s);
        QCOMPARE(s.lines[2].amountText, u"0.00"_s);
        QCOMPARE(s.totalText, u"1250.00"_s);
        QCOMPARE(s.deptName, u"人力资源部"_s);
        // addClaim() stores NULL as 制单人, which the sheet gives as an empty string.
        QCOMPARE(s.writer, QString());
        // A claim without lines has no sheet: the service throws instead of returning an empty
        // one.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().sheet(addClaim(u"E"_s, u"2026-05-03"_s, state, {})));
    }

    // A line without an amount does not spoil its claim's sum: 1234.5 and NULL give 1234.50. An
    // amount that was never set prints as .00, unlike the 0.00 of such a line on the sheet.
    void listTotals()
    {
        addClaim(u"A"_s, u"2026-05-03"_s, u"pending"_s, {1234.5, QVariant()});
        addClaim(u"B"_s, u"2026-05-04"_s, u"pending"_s, {0.5});
        const QList<InquiryClaim> list = service().list(u"0103"_s, InquiryState::All, InquiryPeriod::Month);
        QCOMPARE(list.size(), 2);
        QCOMPARE(hashDotZeroZero(list[0].amount), u"1234.50"_s);
        QCOMPARE(hashDotZeroZero(list[1].amount), u".50"_s);
        QCOMPARE(list[0].claimKind, u"日常"_s);
        QCOMPARE(hashDotZeroZero({}), u".00"_s);
    }

    // A claim whose stored lines add up past the range of an amount keeps no
    // list from loading: it shows the sum as the database gives it.
    void listWithATotalPastTheRange()
    {
        addClaim(u"A"_s, u"2026-05-03"_s, u"pending"_s, {900000000000000LL, 900000000000000LL});
        addClaim(u"B"_s, u"2026-05-04"_s, u"pending"_s, {0.5});
        const QList<InquiryClaim> list = service().list(u"0103"_s, InquiryState::All, InquiryPeriod::Month);
        QCOMPARE(list.size(), 2);
        // Twice 900000000000000, as plain text without decimals. storedAmount is filled only for
        // such a claim; B beside it keeps its normal amount and an empty storedAmount.
        QCOMPARE(list[0].storedAmount, u"1800000000000000"_s);
        QCOMPARE(hashDotZeroZero(list[1].amount), u".50"_s);
        QCOMPARE(list[1].storedAmount, QString());
    }
};

// No widget is used, so a QCoreApplication is enough and the test needs no display.
QTEST_GUILESS_MAIN(TestClaimInquiryService)
#include "test_ClaimInquiryService.moc"
