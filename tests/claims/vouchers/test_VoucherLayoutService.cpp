/*
 * Tests how the stored voucher layout becomes a model. One part feeds line lists straight into
 * voucherGridOf, which sorts out the vertical and horizontal positions; the other stores rows in
 * the database and loads them through VoucherLayoutService. The load result carries a state beside
 * the model, which tells a usable layout from an empty or missing table. init restores the demo
 * layout before each run, so a test may clear it or even drop a table.
 */
#include "claims/vouchers/VoucherLayoutService.h"
#include "claims/VoucherLayoutRows.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

using Lines = QList<SheetLine>;
using Positions = QList<double>;

class TestVoucherLayoutService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

private slots:
    void init() { fixture_.reset(); }

    // Vertical lines give their x, horizontal ones their y, both in ascending order, and the
    // widths are the gaps between neighbouring verticals. N verticals thus give N − 1 widths.
    void grid_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<Positions>("verticals");
        QTest::addColumn<Positions>("widths");
        QTest::addColumn<Positions>("horizontals");
        // The line at 50 is listed before the one at 30, so the result shows the sorting: 10, 30,
        // 50 with gaps of 20 and 20.
        QTest::newRow("box") << Lines{{10, 5, 10, 40}, {50, 5, 50, 40}, {10, 5, 50, 5}, {30, 5, 30, 40}, {10, 40, 50, 40}}
                             << Positions{10, 30, 50} << Positions{20, 20} << Positions{5, 40};
        // A line shrunk to a point has equal x and equal y, so it counts both as a vertical at 20
        // and as a horizontal at 20.
        QTest::newRow("coincident end points") << Lines{{20, 20, 20, 20}, {5, 1, 5, 9}}
                                               << Positions{5, 20} << Positions{15} << Positions{20};
        // Equal positions aren't merged: the second 30 stays and makes a column of width 0.
        QTest::newRow("two verticals at one x") << Lines{{30, 0, 30, 10}, {10, 0, 10, 10}, {30, 10, 30, 20}}
                                                << Positions{10, 30, 30} << Positions{20, 0} << Positions{};
        // A slanting line belongs to neither direction and leaves no trace in the grid.
        QTest::newRow("diagonal") << Lines{{0, 0, 10, 10}, {0, 5, 10, 5}} << Positions{} << Positions{} << Positions{5};
        QTest::newRow("one vertical") << Lines{{7, 0, 7, 10}} << Positions{7} << Positions{} << Positions{};
    }
    void grid()
    {
        QFETCH(Lines, lines);
        QFETCH(Positions, verticals);
        QFETCH(Positions, widths);
        QFETCH(Positions, horizontals);
        const VoucherGrid g = voucherGridOf(lines);
        QCOMPARE(g.verticals, verticals);
        QCOMPARE(g.columnWidths, widths);
        QCOMPARE(g.horizontals, horizontals);
    }

    // The layout with the smallest ID gives the sheet's size; every stored
    // line, text and field is drawn, in ID order, whatever layout its 格式ID
    // names (another one's, or none left).
    void everyStoredItemIsDrawn()
    {
        VoucherLayoutRows rows(fixture_.db());
        rows.clear();
        const qint64 first = rows.layout(200, 120);
        const qint64 second = rows.layout(300, 150);
        // No layout has the ID second + 100, so this line belongs to none.
        rows.line(second + 100, 10, 5, 100, 5);
        rows.line(first, 10, 50, 10, 90, 2);
        rows.line(first, 10, 50, 100, 50);
        rows.text(second, u"别的"_s, 1, 1, u"宋体"_s, 9, 1);
        rows.text(first, u"付款凭证"_s, 80, 8, u"黑体"_s, 18, 1);
        rows.text(first, u"单位"_s, 10, 20, u"宋体"_s, 9, QVariant());
        rows.field(second + 100, u"凭证类型"_s, 1, 1, 10);
        rows.field(first, u"凭证日期"_s, 15, 22, 40, 10.5);

        const auto r = VoucherLayoutService(fixture_.db()).load();
        QCOMPARE(r.state, VoucherLayoutService::State::Loaded);
        const VoucherModel& m = r.model;
        QCOMPARE(m.layoutId, first);
        QCOMPARE(m.width, 200.0);
        QCOMPARE(m.height, 120.0);
        QCOMPARE(m.lines, (Lines{{10, 5, 100, 5, 1}, {10, 50, 10, 90, 2}, {10, 50, 100, 50, 1}}));
        // Of the three lines only the one from (10, 50) to (10, 90) is vertical.
        QCOMPARE(m.grid.verticals, Positions{10});
        QCOMPARE(m.texts.size(), 3);
        QCOMPARE(m.texts[0].text, u"别的"_s);
        QCOMPARE(m.texts[1].text, u"付款凭证"_s);
        QCOMPARE(m.texts[1].font, (SheetFont{u"黑体"_s, 18, true}));
        QCOMPARE(m.texts[2].font, (SheetFont{u"宋体"_s, 9, false}));   // Null 粗体: regular
        QCOMPARE(m.fields.size(), 2);
        QCOMPARE(m.fields[0].key, u"凭证类型"_s);
        QCOMPARE(m.fields[1].key, u"凭证日期"_s);
        QCOMPARE(m.fields[1].label.text, u"凭证日期"_s);
        QCOMPARE(m.fields[1].label.width, 40.0);
        QCOMPARE(m.fields[1].label.font.size, 10.5);
        // The content elements stand hidden until a claim fills them.
        QVERIFY(!m.payeeName.visible && !m.grandTotal.visible && !m.trail[0].visible);
        // A hidden element may already carry a placeholder text, so its visible flag and not its
        // text tells whether it has been filled.
        QCOMPARE(m.counterparty.text, u"对方单位1"_s);
    }

    void missingOrEmpty()
    {
        // The empty state needs the table to exist, so it is checked before the DROP. A missing
        // table is reported as a state too, not as an exception.
        VoucherLayoutRows(fixture_.db()).clear();
        QCOMPARE(VoucherLayoutService(fixture_.db()).load().state, VoucherLayoutService::State::Empty);
        fixture_.db().exec(u"DROP TABLE 凭证自定义格式"_s);
        QCOMPARE(VoucherLayoutService(fixture_.db()).load().state, VoucherLayoutService::State::TableMissing);
    }

    // The demo layout: eight vertical lines, rows for seven claim lines.
    void demoLayout()
    {
        const auto r = VoucherLayoutService(fixture_.db()).load();
        QCOMPARE(r.state, VoucherLayoutService::State::Loaded);
        QCOMPARE(r.model.grid.verticals.size(), 8);
        // Nine horizontal lines enclose eight rows: the heading and the seven claim lines, which
        // begin below the second line.
        QCOMPARE(r.model.grid.horizontals.size(), 9);
    }
};

QTEST_GUILESS_MAIN(TestVoucherLayoutService)
#include "test_VoucherLayoutService.moc"
