/*
 * Tests the pager under a desk list: its page arithmetic, its buttons and its page line. The pager
 * asks one callback for the grid's capacity and hands the page and page size to another that
 * draws. Both are set before reset gives the row count, since that first load already uses them.
 * The free functions firstRowOfPage and keptPage hold the arithmetic and are used or checked
 * directly.
 */
#include "documents/desk/DeskPager.h"
#include "support/GuardedMain.h"

#include <QLabel>
#include <QToolButton>
#include <QTest>

using namespace Qt::StringLiterals;
using documents::DeskPager;
using documents::PageRole;
using documents::PageState;

// Lets a list of button presses be a column of the test table.
Q_DECLARE_METATYPE(QList<PageRole>)

class TestDeskPager : public QObject {
    Q_OBJECT

private slots:
    // A list of `rows` rows in a grid of `capacity` rows (heading included)
    // is loaded, then the buttons are pressed in turn: the page it ends on,
    // the page line and the first row the last draw showed.
    void pages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QList<PageRole>>("clicks");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("firstRow");   // -1: the heading row alone
        using R = PageRole;
        // With no rows the page is 0 of 0, and pressing Next or Last leaves it there.
        QTest::newRow("empty") << 0 << 11 << QList<R>{R::Next, R::Last} << 0 << u"第 0 页 共 0 页"_s << -1;
        QTest::newRow("one row") << 1 << 11 << QList<R>{R::Next} << 1 << u"第 1 页 共 1 页"_s << 0;
        QTest::newRow("exactly a page") << 10 << 11 << QList<R>{R::Last} << 1 << u"第 1 页 共 1 页"_s << 0;
        // Capacity 11 less the heading is ten rows a page, so 11 rows make two pages and the
        // second starts at index 10.
        QTest::newRow("a page and one") << 11 << 11 << QList<R>{R::Next} << 2 << u"第 2 页 共 2 页"_s << 10;
        QTest::newRow("next on the last page") << 11 << 11 << QList<R>{R::Next, R::Next} << 2
                                               << u"第 2 页 共 2 页"_s << 10;
        QTest::newRow("previous on the first") << 25 << 11 << QList<R>{R::Previous} << 1 << u"第 1 页 共 3 页"_s << 0;
        QTest::newRow("last then previous") << 25 << 11 << QList<R>{R::Last, R::Previous} << 2
                                            << u"第 2 页 共 3 页"_s << 10;
        QTest::newRow("first again") << 25 << 11 << QList<R>{R::Last, R::First} << 1 << u"第 1 页 共 3 页"_s << 0;
        // Taking off the heading would leave no room at all, so a page still holds one row: 3 rows
        // make 3 pages, and page 2 starts at index 1.
        QTest::newRow("capacity 1: a row a page") << 3 << 1 << QList<R>{R::Last, R::Previous} << 2
                                                  << u"第 2 页 共 3 页"_s << 1;
        QTest::newRow("capacity 2") << 3 << 2 << QList<R>{R::Last} << 3 << u"第 3 页 共 3 页"_s << 2;
    }
    void pages()
    {
        QFETCH(int, rows);
        QFETCH(int, capacity);
        QFETCH(QList<PageRole>, clicks);
        QFETCH(int, page);
        QFETCH(QString, line);
        QFETCH(int, firstRow);
        DeskPager pager(8, 48);
        // No case expects -2, so a pager that never draws fails the comparison.
        int drawn = -2;
        pager.setCapacity([capacity] { return capacity; });
        pager.setDraw([&](int p, int size) { drawn = p == 0 ? -1 : documents::firstRowOfPage(p, size); });
        pager.reset(rows);
        for (PageRole role : clicks)
            QTest::mouseClick(pager.button(role), Qt::LeftButton);
        QCOMPARE(pager.state().current, page);
        QCOMPARE(pager.line()->text(), line);
        QCOMPARE(drawn, firstRow);
        QCOMPARE(pager.line()->objectName(), u"Label1(48)"_s);
        // Buttons are numbered on from the first constructor argument: with 8, Next is Image2(10).
        // The second argument numbers the page line.
        QCOMPARE(pager.button(PageRole::Next)->objectName(), u"Image2(10)"_s);
    }

    // A list never loaded has no page: its buttons draw nothing.
    void buttonsOfAListNeverLoaded()
    {
        DeskPager pager(0, 44);
        int draws = 0;
        pager.setDraw([&](int, int) { ++draws; });
        for (PageRole role : {PageRole::First, PageRole::Previous, PageRole::Next, PageRole::Last})
            pager.click(role);
        QCOMPARE(draws, 0);
        QCOMPARE(pager.line()->text(), u"第 0 页 共 0 页"_s);
    }

    // The grid grew: the pages are counted at the new size and the user stays
    // on his page where it still exists.
    void capacityChangeCountsAgain()
    {
        DeskPager pager(0, 44);
        int capacity = 11;
        int drawnSize = 0;
        pager.setCapacity([&] { return capacity; });
        pager.setDraw([&](int, int size) { drawnSize = size; });
        pager.reset(25);
        pager.click(PageRole::Last);
        // The callback captured this variable by reference and returns 21 when next asked. At 20
        // rows a page, 25 rows make two pages, so page 3 falls back to page 2.
        capacity = 21;
        pager.capacityChanged();
        QCOMPARE(pager.state(), (PageState{2, 2}));
        QCOMPARE(drawnSize, 20);
        QCOMPARE(pager.line()->text(), u"第 2 页 共 2 页"_s);
        pager.keep(0);   // the list emptied
        QCOMPARE(pager.state(), (PageState{0, 0}));
    }

    void keepingAPageBeyondTheRows()
    {
        // PageState is the current page, then the page count. 15 rows at ten make two pages, so
        // page 3 becomes 2; page 2 of 3 stays; page 0 becomes 1 once there are rows.
        QCOMPARE(documents::keptPage({3, 3}, 15, 10), (PageState{2, 2}));
        QCOMPARE(documents::keptPage({2, 3}, 30, 10), (PageState{2, 3}));
        QCOMPARE(documents::keptPage({0, 0}, 5, 10), (PageState{1, 1}));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDeskPager)
#include "test_DeskPager.moc"
