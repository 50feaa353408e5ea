/*
 * Checks the figures of the fee statistics straight from the service, with no window in between.
 * The database is reset before each test, some tests add bills by SQL, and a new service then
 * counts the receipts or the advances of a department up to a month. The tables are flattened into
 * short texts, so that one comparison covers amounts, their format, empty cells and row order at
 * once. Most expected sums rest on the demo bills listed above the class, so a change in the demo
 * data shows up here as wrong totals.
 */
#include "feestats/FeeStatsService.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace feestats;
using platform::Money;

// The fee statistics on the demo: 阳光花园 (run by 0105) bills 物业管理费 (01)
// at 610.90 and 停车费 (03) at 300.00 a month this year, paid on the 15th of
// January to August. 王五 paid 物业管理费 of 202511 on 2025-10-20, of 202701
// on 2026-12-31 23:59 and of 202702 on 2026-01-01 00:00, and 停车费 of 202512
// on 2025-11-15 and of 202703 (150) with a credit of 202704 (-50) on
// 2026-03-05; 物业管理费 of 202703 is unpaid.
class TestFeeStatsService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // Built anew at each call, so no service is carried over the reset in init().
    FeeStatsService service() { return FeeStatsService(fixture_.db()); }
    // The receipts keep the order of this list, so the expected rows name 物业管理费 before 停车费.
    const QList<FeeItem> both{{u"01"_s, u"物业管理费"_s}, {u"03"_s, u"停车费"_s}};

    // Adds one bill straight to the table. An empty paid text stores Null, which makes the bill
    // unpaid; any other must have the form yyyy-MM-dd HH:mm, or the parse gives an invalid date.
    // The month goes in unchecked, so that tests can store malformed ones.
    void bill(int household, const QString& code, const QString& month, const QString& amount, const QString& paid)
    {
        fixture_.db().exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_SKRQ) VALUES (?, ?, ?, ?, ?)"_s,
                           {household, code, month, amount,
                            paid.isEmpty() ? QVariant() : QVariant(QDateTime::fromString(paid, u"yyyy-MM-dd HH:mm"_s))});
    }

    // One text per fee item, as name|total|four parts, and the 合计 row last. The parts are the
    // charge months of earlier years, of the year up to the statistics month, of the rest of the
    // year, and of later years.
    static QStringList receiptTexts(const ReceiptTable& t)
    {
        QStringList out;
        for (const ReceiptRow& r : t.rows)
            out.append(QStringList{r.name, r.totalText(), r.partText(0), r.partText(1), r.partText(2), r.partText(3)}
                           .join(u'|'));
        QStringList totals{texts::total};
        // Column 0 is the grand total and 1 to 4 are the parts, the order in which the item rows
        // are written above.
        for (int c = 0; c < 5; ++c)
            totals.append(t.totalText(c));
        out.append(totals.join(u'|'));
        return out;
    }

    // One receipt row as "month cells (non-empty, as m=text) | later | total".
    static QString advanceRow(const AdvanceTable& t, int row)
    {
        QStringList months;
        // Empty month cells are skipped and the others carry their month number, counted from 1:
        // 190.00 in column 10 reads 11=190.00.
        for (int c = 0; c < AdvanceTable::monthColumns; ++c)
            if (!t.cellText(row, c).isEmpty())
                months.append(QString::number(c + 1) + u'=' + t.cellText(row, c));
        return months.join(u',') + u'|' + t.cellText(row, AdvanceTable::laterColumn) + u'|' + t.rowTotalText(row);
    }

    static QString advanceTotals(const AdvanceTable& t)
    {
        QStringList out;
        // The bound is inclusive on purpose: the index just past the last column gives the grand
        // total. That makes 14 texts: twelve months, the later years and the total.
        for (int c = 0; c <= AdvanceTable::columns; ++c)
            out.append(t.columnTotalText(c));
        return out.join(u',');
    }

private slots:
    // Qt Test runs this before each data row as well, so bills added by one test never enter the
    // sums of the next.
    void init() { fixture_.reset(); }

    // Two ways of writing an amount: hash has two decimals and no zero before the point, as totals
    // have; plain drops trailing zeros but keeps up to four decimals, as the receipt parts have.
    // Thus 0.5 reads .50 in one and 0.5 in the other.
    void formats_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("plain");
        QTest::newRow("zero") << u"0"_s << u".00"_s << u"0"_s;
        QTest::newRow("half") << u"0.5"_s << u".50"_s << u"0.5"_s;
        QTest::newRow("minus half") << u"-0.5"_s << u"-.50"_s << u"-0.5"_s;
        QTest::newRow("12.50") << u"12.50"_s << u"12.50"_s << u"12.5"_s;
        QTest::newRow("12") << u"12"_s << u"12.00"_s << u"12"_s;
        QTest::newRow("four places") << u"1.2345"_s << u"1.23"_s << u"1.2345"_s;
        QTest::newRow("negative") << u"-1234.5"_s << u"-1234.50"_s << u"-1234.5"_s;
    }
    void formats()
    {
        QFETCH(QString, amount);
        QFETCH(QString, hash);
        QFETCH(QString, plain);
        QCOMPARE(hashDotZeroZero(Money::fromText(amount)), hash);
        QCOMPARE(Money::fromText(amount).toPlainText(), plain);
    }

    // Valid means exactly six digits with a month from 01 to 12. The blank and separator rows show
    // that nothing is trimmed or converted first: 2026/1 has six characters and still fails.
    void yearMonth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("January") << u"202601"_s << true;
        QTest::newRow("December") << u"202612"_s << true;
        QTest::newRow("five digits") << u"20261"_s << false;
        QTest::newRow("seven digits") << u"2026011"_s << false;
        QTest::newRow("month 00") << u"202600"_s << false;
        QTest::newRow("month 13") << u"202613"_s << false;
        QTest::newRow("leading blank") << u" 202601"_s << false;
        QTest::newRow("separator") << u"2026/1"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void yearMonth()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(isValidYearMonth(text), valid);
    }

    void lists()
    {
        const QList<Department> d = service().departments();
        // Only one department's presence and another's absence are checked, so further demo
        // departments do no harm; the fee items below are compared as a whole list, order
        // included.
        QVERIFY(std::any_of(d.begin(), d.end(), [](const Department& x) { return x.code == u"0105"_s && x.name == u"阳光花园管理处"_s; }));
        QVERIFY(std::none_of(d.begin(), d.end(), [](const Department& x) { return x.code == u"0107"_s; }));
        const QList<FeeItem> f = service().feeItems();
        QStringList codes;
        for (const FeeItem& i : f)
            codes.append(i.code + u' ' + i.name);
        QCOMPARE(codes, (QStringList{u"01 物业管理费"_s, u"02 公摊水电费"_s, u"03 停车费"_s, u"09 装修押金"_s}));
    }

    // The departments come in the order the server returns them, not sorted
    // again by the client.
    void departmentsInServerOrder()
    {
        // The higher code is inserted before the lower one, so that a sort by code in the client
        // can show as a difference from the server's order.
        fixture_.db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('9990', '后设部门'),"
                           " ('0001', '先设部门')"_s);
        QStringList got;
        for (const Department& d : service().departments())
            got.append(d.code);
        // The expected order is read from the database by a direct query rather than written down,
        // since a query without ORDER BY promises none.
        QCOMPARE(got, fixture_.directly(u"SELECT 职能部门编号 FROM 职能部门new WHERE 终止日期 IS NULL"_s));
        // Makes sure the comparison covered the two new departments; two equal lists lacking them
        // would pass it as well.
        QVERIFY(got.contains(u"9990"_s) && got.contains(u"0001"_s));
    }

    void receipts_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("yearMonth");
        QTest::addColumn<QStringList>("rows");
        // 物业管理费 is January's 610.90 plus the 190 for 202702 paid at midnight on 1 January, so the
        // first instant of the year is inside the period: 800.90. A part of zero is empty in an
        // item row but .00 in the 合计 row.
        QTest::newRow("January") << u"0105"_s << u"202601"_s
                                 << QStringList{u"物业管理费|800.90||610.9||190"_s, u"停车费|300.00||300||"_s,
                                                u"合计|1100.90|.00|910.90|.00|190.00"_s};
        // The receipts run from the start of the year, not of the month: 3 × 610.90 = 1832.70,
        // plus 190 is 2022.70. For 停车费, 3 × 300 = 900, and the later years hold 150 - 50 = 100.
        QTest::newRow("March") << u"0105"_s << u"202603"_s
                               << QStringList{u"物业管理费|2022.70||1832.7||190"_s, u"停车费|1000.00||900||100"_s,
                                              u"合计|3022.70|.00|2732.70|.00|290.00"_s};
        // 31 December at 23:59 still counts
        QTest::newRow("December") << u"0105"_s << u"202612"_s
                                  << QStringList{u"物业管理费|5267.20||4887.2||380"_s, u"停车费|2500.00||2400||100"_s,
                                                 u"合计|7767.20|.00|7287.20|.00|480.00"_s};
        // October of 2025: paid in the month and ahead; 停车费 paid ahead in
        // November falls after the period
        QTest::newRow("last October") << u"0105"_s << u"202510"_s
                                      << QStringList{u"物业管理费|380.00||190|190|"_s, u"停车费|||||"_s,
                                                     u"合计|380.00|.00|190.00|190.00|.00"_s};
        // With nothing received, each item asked for still keeps its row, with empty cells, and
        // the totals read .00.
        QTest::newRow("no estates") << u"0101"_s << u"202603"_s
                                    << QStringList{u"物业管理费|||||"_s, u"停车费|||||"_s,
                                                   u"合计|.00|.00|.00|.00|.00"_s};
    }
    void receipts()
    {
        QFETCH(QString, department);
        QFETCH(QString, yearMonth);
        QFETCH(QStringList, rows);
        QCOMPARE(receiptTexts(service().receipts(department, yearMonth, both)), rows);
    }

    // Rows are kept apart by code, not by name: merging on the name would give one row of 1431.55
    // instead of 1411.80 and 19.75.
    void twoItemsOfOneNameKeepTheirRows()
    {
        fixture_.db().exec(u"INSERT INTO SETUPSFXM (DH, XM) VALUES ('04', '物业管理费')"_s);
        bill(1003, u"04"_s, u"202601"_s, u"12.5"_s, u"2026-02-03 10:00"_s);
        // Charged for 2019 but paid in the first minute of 2026, so it counts as received this
        // year, in the part for earlier years.
        bill(1003, u"04"_s, u"201912"_s, u"7.25"_s, u"2026-01-01 00:00"_s);
        const QList<FeeItem> items{{u"01"_s, u"物业管理费"_s}, {u"04"_s, u"物业管理费"_s}};
        QCOMPARE(receiptTexts(service().receipts(u"0105"_s, u"202602"_s, items)),
                 (QStringList{u"物业管理费|1411.80||1221.8||190"_s, u"物业管理费|19.75|7.25|12.5||"_s,
                              u"合计|1431.55|7.25|1234.30|.00|190.00"_s}));
    }

    // Unpaid bills and a Null charge month count nowhere. The receipts
    // compare any other charge month as text: "2026-2" sorts before January
    // of 2026, "Y2026" and "2027-1" after its December. The advances compare
    // it as a number: a month that is not six digits counts nowhere, not
    // even among the later years.
    void unpaidAndMalformedMonthsCountAsCompared()
    {
        bill(1003, u"01"_s, u"202602"_s, u"999"_s, QString());
        bill(1003, u"01"_s, u"2026-2"_s, u"888"_s, u"2026-01-20 10:00"_s);
        bill(1003, u"01"_s, QString(), u"777"_s, u"2026-01-20 10:00"_s);
        bill(1003, u"01"_s, u"Y2026"_s, u"666"_s, u"2026-01-20 10:00"_s);
        bill(1003, u"01"_s, u"2027-1"_s, u"555"_s, u"2026-01-20 10:00"_s);
        // The total is 888 for earlier years, 610.90 for January and 190 + 666 + 555 = 1411 for
        // later ones, 2909.90 in all; the unpaid 999 and the 777 without a month are in none of
        // them.
        QCOMPARE(receiptTexts(service().receipts(u"0105"_s, u"202601"_s, both)).first(),
                 u"物业管理费|2909.90|888|610.9||1411"_s);
        const AdvanceTable t = service().advances(u"0105"_s, u"202601"_s, {u"01"_s});
        // Only the demo's 190 for 202702 remains. The months 2026-2 and 2027-1 are six characters
        // long, so it is the digits that decide, not the length.
        QCOMPARE(advanceRow(t, 1), u"|190.00|190.00"_s);
    }

    void advances_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("yearMonth");
        QTest::addColumn<QStringList>("rows");   // rows 0 (以前年度) to 12
        QTest::addColumn<QString>("totals");
        // A row after the statistics month is wholly empty, whereas a row that was reached but
        // holds no advance reads 0.00 for the later years and .00 as its total.
        const QString none = u"||"_s;
        QTest::newRow("January") << u"0105"_s << u"202601"_s
                                 << QStringList{u"|0.00|.00"_s, u"|190.00|190.00"_s, none, none, none, none, none,
                                                none, none, none, none, none, none}
                                 << u".00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,190.00,190.00"_s;
        // Rows stand for the month of payment: March's 100.00 is 150 less the credit of 50, both
        // paid on 5 March for 2027. The demo's bills paid in their own charge month are no
        // advances and add nothing.
        QTest::newRow("March") << u"0105"_s << u"202603"_s
                               << QStringList{u"|0.00|.00"_s, u"|190.00|190.00"_s, u"|0.00|.00"_s,
                                              u"|100.00|100.00"_s, none, none, none, none, none, none, none, none,
                                              none}
                               << u".00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,290.00,290.00"_s;
        // December of 2026 holds the receipt of 31 December 23:59
        QTest::newRow("December") << u"0105"_s << u"202612"_s
                                  << QStringList{u"|0.00|.00"_s, u"|190.00|190.00"_s, u"|0.00|.00"_s,
                                                 u"|100.00|100.00"_s, u"|0.00|.00"_s, u"|0.00|.00"_s,
                                                 u"|0.00|.00"_s, u"|0.00|.00"_s, u"|0.00|.00"_s, u"|0.00|.00"_s,
                                                 u"|0.00|.00"_s, u"|0.00|.00"_s, u"|190.00|190.00"_s}
                                  << u".00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,480.00,480.00"_s;
        // 2025: paid ahead in October and November; December's same-month
        // payment on the 31st never counts
        QTest::newRow("last year") << u"0105"_s << u"202512"_s
                                   << QStringList{u"|0.00|.00"_s, u"|0.00|.00"_s, u"|0.00|.00"_s, u"|0.00|.00"_s,
                                                  u"|0.00|.00"_s, u"|0.00|.00"_s, u"|0.00|.00"_s, u"|0.00|.00"_s,
                                                  u"|0.00|.00"_s, u"|0.00|.00"_s, u"11=190.00|0.00|190.00"_s,
                                                  u"12=150.00|0.00|150.00"_s, u"|0.00|.00"_s}
                                   << u".00,.00,.00,.00,.00,.00,.00,.00,.00,.00,190.00,150.00,.00,340.00"_s;
        // A department without bills still gets its zeros in the rows up to February; the months
        // after it stay empty.
        QTest::newRow("no estates") << u"0101"_s << u"202602"_s
                                    << QStringList{u"|0.00|.00"_s, u"|0.00|.00"_s, u"|0.00|.00"_s, none, none, none,
                                                   none, none, none, none, none, none, none}
                                    << u".00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00"_s;
    }
    void advances()
    {
        QFETCH(QString, department);
        QFETCH(QString, yearMonth);
        QFETCH(QStringList, rows);
        QFETCH(QString, totals);
        const AdvanceTable t = service().advances(department, yearMonth, {u"01"_s, u"03"_s});
        QStringList got;
        // Row 0 is 以前年度 and rows 1 to 12 are the months of payment, so each data row must list 13
        // texts.
        for (int r = 0; r < AdvanceTable::rowCount; ++r)
            got.append(advanceRow(t, r));
        QCOMPARE(got, rows);
        QCOMPARE(advanceTotals(t), totals);
    }

    // Paid before the year: every charge month of the year shows, but the row
    // total takes only those up to the statistics month, and later years.
    void paidBeforeTheYear()
    {
        // All four bills are paid in December 2025, before the statistics year, and so belong to
        // row 0 alone.
        bill(1003, u"01"_s, u"202602"_s, u"100"_s, u"2025-12-31 15:00"_s);
        bill(1003, u"01"_s, u"202604"_s, u"100"_s, u"2025-12-31 15:00"_s);
        bill(1003, u"01"_s, u"202701"_s, u"50"_s, u"2025-12-20 09:00"_s);
        bill(1003, u"01"_s, u"202512"_s, u"60"_s, u"2025-12-20 09:00"_s);
        const AdvanceTable t = service().advances(u"0105"_s, u"202603"_s, {u"01"_s});
        // April's 100 is shown but lies after March, so the total is 100 + 50 = 150. The 60 for
        // 202512 appears nowhere, its charge month being neither in the year nor later.
        QCOMPARE(advanceRow(t, 0), u"2=100.00,4=100.00|50.00|150.00"_s);
        // the row before the year stays out of the column totals
        QCOMPARE(advanceTotals(t), u".00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,.00,190.00,190.00"_s);
    }
};

// Runs with a QCoreApplication only, which is enough for the service and its database; a test that
// creates a widget would need another main.
QTEST_GUILESS_MAIN(TestFeeStatsService)
#include "test_FeeStatsService.moc"
