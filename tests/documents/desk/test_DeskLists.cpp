/*
 * Tests what the desk's lists show: the word in the action cell, the texts of one row, one drawn
 * page, and the width of the title column. The first two call plain functions on a hand-made
 * DocumentRow. The other two work on a real FlexGrid, which setUpDeskGrid must prepare for the
 * list before a page is drawn or the title stretched.
 */
#include "documents/desk/DeskLists.h"
#include "platform/grid/FlexGrid.h"
#include "support/GuardedMain.h"

#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace Qt::StringLiterals;
using documents::DeskList;
using documents::DocumentRow;

namespace {

// Row i carries number N(i+1), id 100+i and attachments only when i is odd, so a drawn cell tells
// which row it came from: index 10 gives N11, id 110 and no attachments.
QList<DocumentRow> numberedRows(int count)
{
    QList<DocumentRow> rows;
    for (int i = 0; i < count; ++i) {
        DocumentRow r;
        r.Number = u"N%1"_s.arg(i + 1);
        r.DocumentId = 100 + i;
        r.HasAttachments = i % 2;
        rows << r;
    }
    return rows;
}

} // namespace

class TestDeskLists : public QObject {
    Q_OBJECT

private slots:
    void actionWords_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("seal");
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("word");
        // The lists travel through the table as int and are cast back to DeskList in the test.
        const int approvals = int(DeskList::Approvals), circulations = int(DeskList::Circulations);
        const int notices = int(DeskList::Notices), announcements = int(DeskList::Announcements);
        QTest::newRow("approval seal step") << approvals << 1 << 1 << 0 << false << u"盖章"_s;
        QTest::newRow("main recipient's step") << approvals << 0 << 1 << 0 << false << u"审批"_s;
        QTest::newRow("added reviewer") << approvals << 0 << 1 << 2 << false << u"阅处"_s;
        QTest::newRow("copy") << approvals << 0 << 0 << 0 << false << u"阅处"_s;
        QTest::newRow("circulation seal step") << circulations << 1 << 1 << 0 << false << u"盖章"_s;
        QTest::newRow("circulation") << circulations << 0 << 1 << 0 << false << u"阅处"_s;
        QTest::newRow("notice seal step waiting") << notices << 1 << 1 << 0 << false << u"盖章"_s;
        // Differs from the row above only in being answered: a reply turns the seal step of a
        // notice from 盖章 into 查看.
        QTest::newRow("notice seal step answered") << notices << 1 << 1 << 0 << true << u"查看"_s;
        QTest::newRow("announcement") << announcements << 0 << 1 << 0 << true << u"查看"_s;
    }
    void actionWords()
    {
        QFETCH(int, list);
        QFETCH(int, seal);
        QFETCH(int, main);
        QFETCH(int, added);
        QFETCH(bool, answered);
        QFETCH(QString, word);
        DocumentRow r;
        r.IsSealStep = seal;
        r.IsMainRecipient = main;
        r.AddedOrder = added;
        // Answered means a valid ReplyDate; otherwise it stays a default, invalid QDateTime.
        if (answered)
            r.ReplyDate = QDateTime(QDate(2025, 1, 2), QTime(9, 0));
        QCOMPARE(documents::actionWord(DeskList(list), r), word);
    }

    void cellsOfARow()
    {
        DocumentRow r;
        r.Number = u"X-1"_s;
        r.Title = u"标题"_s;
        r.DueDate = QDateTime(QDate(2025, 3, 4), QTime(0, 0));
        r.DeliveredTime = QDateTime(QDate(2014, 11, 10), QTime(9, 5, 3));
        r.DocumentId = 7;
        // The last argument is the row's index from 0, so 10 shows as 11. The due date appears
        // without a time, and the document id closes the row.
        const QStringList notice = documents::deskCells(DeskList::Notices, r, 10);
        QCOMPARE(notice, (QStringList{u"11"_s, {}, u"X-1"_s, u"标题"_s, {}, {}, {}, {}, u"2025-03-04"_s, u"查看"_s,
                                      u"7"_s}));
        const QStringList approval = documents::deskCells(DeskList::Approvals, r, 0);
        QCOMPARE(approval.size(), 12);
        QCOMPARE(approval.at(9), u"2014-11-10 09:05:03"_s);
        QCOMPARE(approval.at(5), QString());   // no 发送日期
    }

    // Page 3 of 25 rows at ten a page; page 4 holds nothing; an empty list
    // leaves the heading alone.
    void drawingAPage()
    {
        platform::FlexGrid grid;
        documents::setUpDeskGrid(grid, DeskList::Notices);
        const QList<DocumentRow> rows = numberedRows(25);
        // Page 2 at ten a page covers indexes 10 to 19, and the heading makes it 11 grid rows.
        documents::drawDeskPage(grid, DeskList::Notices, rows, 2, 10);
        QCOMPARE(grid.rows(), 11);
        QCOMPARE(grid.textMatrix(1, 0), u"11"_s);
        QCOMPARE(grid.textMatrix(1, 2), u"N11"_s);
        QCOMPARE(grid.textMatrix(1, 10), u"110"_s);
        // Grid rows 1 and 2 are indexes 10 and 11, one without and one with attachments, so just
        // one of them has a picture in column 1.
        QVERIFY(grid.gridModel()->cellPicture(2, 1).isNull() != grid.gridModel()->cellPicture(1, 1).isNull());
        QCOMPARE(grid.gridModel()->cellBackColor(2, 8), documents::deskRowTint);
        QVERIFY(!grid.gridModel()->cellBackColor(2, 9).isValid());
        documents::drawDeskPage(grid, DeskList::Notices, rows, 3, 10);
        QCOMPARE(grid.rows(), 6);
        QCOMPARE(grid.textMatrix(5, 0), u"25"_s);
        QVERIFY(!grid.gridModel()->cellBackColor(1, 2).isValid());   // the first row of a page is not tinted
        documents::drawDeskPage(grid, DeskList::Notices, rows, 4, 10);
        QCOMPARE(grid.rows(), 1);
        documents::drawDeskPage(grid, DeskList::Notices, {}, 0, 10);
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.textMatrix(0, 3), u"通知标题"_s);
    }

    void titleColumnTakesWhatIsLeft()
    {
        platform::FlexGrid grid;
        documents::setUpDeskGrid(grid, DeskList::Approvals);
        grid.resize(2500, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Widths are in twips while the viewport is measured in pixels, so the expected width is
        // converted before comparing. The grid has to be on screen first for its viewport to have
        // a real size.
        documents::stretchTitleColumn(grid);
        QCOMPARE(grid.colWidth(11), 0);
        int others = 0;
        for (int c = 0; c < 11; ++c)
            if (c != 3)
                others += grid.colWidth(c);
        // The room of a scroll bar down the side is kept for more rows.
        const int scrollBar = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid.verticalScrollBar());
        const int available = qRound((grid.viewport()->width() - scrollBar) * grid.twipsPerPixelX());
        // Makes sure the wide grid leaves more than the title's 1200 twips; otherwise the next
        // check would not show that the title takes the remainder.
        QVERIFY(available - others > 1200);
        QVERIFY(qAbs(grid.colWidth(3) - (available - others)) <= 30);
        grid.resize(300, 300);
        QCoreApplication::processEvents();
        documents::stretchTitleColumn(grid);
        // Far too narrow for the others at their headings: the title gives
        // way below its 1200 twips, but never below its heading.
        QVERIFY(grid.colWidth(3) <= 1200 + 15);
        QVERIFY(grid.colWidth(3) >= grid.fittingWidth(0, 3) - 15);
        QCOMPARE(grid.fixedAlignment(5), platform::gridAlign::centreCentre);
    }
};

// Supplies main for the test class. The moc include after it is needed because the Q_OBJECT class
// is defined in a .cpp file.
QUENLOR_GUARDED_TEST_MAIN(TestDeskLists)
#include "test_DeskLists.moc"
