#include "platform/grid/FlexGrid.h"
#include "support/GuardedMain.h"

#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::FlexGrid;

// No data row of a grid stands taller than its view below the fixed rows,
// however long its text or the height code gives it; a text cut there reads
// whole in the cell's tip, and the row takes its height back as the view
// grows.
class TestFlexGridRowRoom : public QObject {
    Q_OBJECT

    static QString longOpinion()
    {
        QString text;
        for (int i = 0; i < 12; ++i)
            text += u"同意。请财务部按合同约定的付款进度复核后支付，并抄送工程部存档备查。"_s;
        return text;
    }

    static void tallRows()
    {
        QTest::addColumn<bool>("follows");   // the row follows its wrapped text, else code gives its height
        QTest::newRow("a wrapped opinion") << true;
        QTest::newRow("a height code gives") << false;
    }
    // A grid filling the window: a caption row, a row with a long opinion,
    // and a row of one word.
    static FlexGrid* gridWithATallRow(QWidget& window, bool follows)
    {
        auto* grid = new FlexGrid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->setCols(3);
        grid->setRows(3);
        grid->setFixedRows(1);
        grid->setColWidth(1, 3000);
        grid->setTextMatrix(0, 1, u"审批意见"_s);
        grid->setTextMatrix(1, 1, longOpinion());
        grid->setTextMatrix(2, 1, u"同意"_s);
        if (follows)
            grid->setRowsFollow({1});
        else
            grid->setRowHeight(1, 20000);
        return grid;
    }

private slots:
    void noRowIsTallerThanTheView_data() { tallRows(); }
    void noRowIsTallerThanTheView()
    {
        QFETCH(bool, follows);
        QWidget window;
        FlexGrid* grid = gridWithATallRow(window, follows);
        window.resize(420, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto room = [grid] {
            return grid->viewport()->height() - grid->verticalHeader()->sectionSize(0);
        };
        QCOMPARE(grid->verticalHeader()->sectionSize(1), room());
        QCOMPARE(grid->verticalHeader()->sectionSize(2), grid->verticalHeader()->defaultSectionSize());
        if (follows)
            QCOMPARE(grid->cellTip(1, 1), longOpinion());
        // A taller view: the row grows with it; a much taller one gives the
        // wrapped text all it needs.
        window.resize(420, 300);
        QTRY_COMPARE(grid->verticalHeader()->sectionSize(1), room());
        window.resize(420, 2000);
        QTRY_VERIFY(grid->verticalHeader()->sectionSize(1) < room());
        if (follows)
            QCOMPARE(grid->rowHeight(1), grid->wrappedHeight(1, 1));
        else
            QCOMPARE(grid->rowHeight(1), qRound(grid->verticalHeader()->sectionSize(1) * grid->twipsPerPixelY()));
        // A grid not shown has no view to keep its rows in.
        window.hide();
        window.resize(420, 160);
        grid->setRowHeight(2, 20000);
        QVERIFY(grid->verticalHeader()->sectionSize(2) > 400);
    }

    // The view shows a tall row cut within its room, but the row keeps the
    // height it was given: rowHeight, which printouts and the windows sizing
    // their rows read, is the same whatever the view's height.
    void aRowKeepsTheHeightItWasGiven_data() { tallRows(); }
    void aRowKeepsTheHeightItWasGiven()
    {
        QFETCH(bool, follows);
        QWidget window;
        FlexGrid* grid = gridWithATallRow(window, follows);
        window.resize(420, 2000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int given = grid->rowHeight(1);
        QVERIFY(given > 400 * grid->twipsPerPixelY());
        QTRY_COMPARE(qRound(grid->verticalHeader()->sectionSize(1) * grid->twipsPerPixelY()), given);
        window.resize(420, 160);
        const int room = grid->viewport()->height() - grid->verticalHeader()->sectionSize(0);
        QTRY_COMPARE(grid->verticalHeader()->sectionSize(1), room);
        QCOMPARE(grid->rowHeight(1), given);
        // A window that grows a row only where it reads it lower leaves it.
        if (grid->rowHeight(1) < given / 2)
            grid->setRowHeight(1, given / 2);
        window.resize(420, 2000);
        QTRY_COMPARE(qRound(grid->verticalHeader()->sectionSize(1) * grid->twipsPerPixelY()), given);
        QCOMPARE(grid->rowHeight(2), qRound(grid->verticalHeader()->defaultSectionSize() * grid->twipsPerPixelY()));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFlexGridRowRoom)
#include "test_FlexGridRowRoom.moc"
