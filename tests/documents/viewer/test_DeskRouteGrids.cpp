/*
 * Checks the grids that list opinions and route steps: the height computed for an opinion row, the
 * columns filled from plain line structs, and the box that shows a long opinion in full. The
 * height is tested as pure arithmetic with a fake text measure, while the box needs a shown panel
 * and real clicks on its cells.
 */
#include "documents/viewer/DeskRouteGrids.h"
#include "documents/viewer/OpinionCellBox.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestDeskRouteGrids : public QObject {
    Q_OBJECT
private slots:
    void rowHeight_data()
    {
        QTest::addColumn<QString>("opinion");
        QTest::addColumn<int>("height");   // 0: the minimum
        // Each character is 100 twips wide here, the column 1000, a line 200 high.
        QTest::newRow("short") << u"同意"_s << 0;
        // The 23 characters measure 2300 in a column of 1000 and so take three lines; with one
        // line each for a and c that makes five. Five lines of 200 plus 300 give 1300, just as
        // three lines give 900 and two give 700.
        QTest::newRow("three lines, one 2.4 times as wide") << (u"a\r\n"_s + QString(23, u'b') + u"\r\nc"_s) << 1300;
        QTest::newRow("two lines") << u"a\r\nb"_s << 700;
        QTest::newRow("three lines") << u"a\r\nb\r\nc"_s << 900;
    }
    void rowHeight()
    {
        QFETCH(QString, opinion);
        QFETCH(int, height);
        const auto h = documents::opinionRowHeight(opinion, 1000, 200,
                                                   [](const QString& t) { return int(t.size()) * 100; });
        // No value means the row keeps its minimum height, which the table writes as 0.
        QCOMPARE(h.value_or(0), height);
    }

    void fullOpinionText()
    {
        QWidget panel;
        auto* grid = new platform::FlexGrid(&panel);
        grid->setCols(5);
        // Twenty lines joined by CR LF; the count of 20 below shows that the box holds the whole
        // text.
        documents::OpinionLine long_{u"1"_s, u"办公室 主任 甲"_s, QStringList(20, u"一行"_s).join(u"\r\n"_s), {}, {}, false};
        documents::fillOpinionGrid(*grid, {long_}, true);
        documents::OpinionCellBox box(grid, &panel);
        panel.resize(700, 900);
        grid->resize(700, 900);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const QModelIndex name = grid->model()->index(1, 1);
        const QModelIndex opinion = grid->model()->index(1, 2);
        // A double click on the reviewer's name opens nothing; only the one on the opinion column
        // does.
        testing::drive::clickIndex(grid, name, true);
        QVERIFY(box.isHidden());
        testing::drive::clickIndex(grid, opinion, true);
        QVERIFY(!box.isHidden());
        QCOMPARE(box.toPlainText().count(u"一行"_s), 20);
        // Scrolling empties the box but leaves it up; it takes the next click in the grid to hide
        // it.
        box.MSFlexGrid2_Scroll();
        QVERIFY(box.toPlainText().isEmpty());
        QVERIFY(!box.isHidden());
        testing::drive::clickCell(grid, 1, 1);   // the next click in the grid hides it
        QVERIFY(box.isHidden());
    }

    void grids()
    {
        platform::FlexGrid opinions;
        opinions.setCols(5);
        documents::OpinionLine mine{u"1"_s, u"办公室 主任 甲"_s, u"好"_s, {}, {}, true};
        documents::OpinionLine other{u"2"_s, u"办公室 秘书 丙"_s, u"尚未回复"_s, {}, {}, false};
        documents::fillOpinionGrid(opinions, {mine, other}, true);
        // Two opinions give three rows, because row 0 is the heading.
        QCOMPARE(opinions.rows(), 3);
        QCOMPARE(opinions.textMatrix(2, 2), u"尚未回复"_s);
        // A one-line opinion keeps the minimum height, room for the date
        // and the name in the reviewer cell.
        QVERIFY(std::abs(opinions.rowHeight(1) - documents::opinionMinimumRowHeight) < 30);

        platform::FlexGrid steps;
        steps.setCols(7);
        documents::StepList list;
        documents::StepLine line;
        line.number = u"3-1"_s;
        line.kind = u"内审环节"_s;
        line.key = 42;
        line.creator = u"U1"_s;
        line.own = true;
        list.lines << line;
        documents::fillStepGrid(steps, list);
        QCOMPARE(steps.rows(), 2);
        QCOMPARE(steps.textMatrix(1, 0), u"3-1"_s);
        // Columns 5 and 6 carry the creator and the step's key, so a clicked row can be traced
        // back to its step.
        QCOMPARE(steps.textMatrix(1, 5), u"U1"_s);
        QCOMPARE(steps.textMatrix(1, 6), u"42"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDeskRouteGrids)
#include "test_DeskRouteGrids.moc"
