#include "platform/FlexGrid.h"

#include "platform/AppError.h"
#include "platform/ChildWindow.h"
#include "platform/ItemChoice.h"
#include "platform/UiHelpers.h"
#include "support/Drive.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QtMath>

#include <functional>

using namespace Qt::StringLiterals;
using platform::FlexGrid;

namespace {

// The error number an action throws, or 0 when it throws nothing.
int errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::AppError& e) {
        return e.number();
    }
    return 0;
}

// A 5 × 4 grid in a window, with a line editor laid over its viewport
// whose commit counts the times it is asked and takes the text when
// `takes` says so.
struct GridWithEditor {
    explicit GridWithEditor(QWidget& window, bool takes)
        : grid(new FlexGrid(&window)), editor(new QLineEdit(grid->viewport()))
    {
        grid->setRows(5);
        grid->setCols(4);
        grid->resize(600, 400);
        grid->addCellEditor(editor, [this, takes] {
            ++asked;
            return takes;
        });
    }
    GridWithEditor(const GridWithEditor&) = delete;
    GridWithEditor& operator=(const GridWithEditor&) = delete;

    FlexGrid* grid;
    QLineEdit* editor;
    int asked = 0;
};

// Fills every cell with "row,col".
void fillCoordinates(FlexGrid& grid)
{
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            grid.setTextMatrix(r, c, u"%1,%2"_s.arg(r).arg(c));
}

QPoint centreOf(const FlexGrid& grid, int row, int col)
{
    return grid.visualRect(grid.model()->index(row, col)).center();
}

// The row spans down one column, e.g. "2 2 1".
QString rowSpans(const FlexGrid& grid, int col, int fromRow)
{
    QStringList spans;
    for (int r = fromRow; r < grid.rows(); ++r)
        spans << QString::number(grid.rowSpan(r, col));
    return spans.join(u' ');
}

// Keys typed one by one into whichever widget holds the focus, as a user's
// keyboard delivers them.
void typeIntoFocus(const QString& text)
{
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus, "no widget holds the focus");
        QTest::keyClick(focus, c.toLatin1());
    }
}

// A window with a grid whose column 1 opens an editor on a click, Enter or
// a typed key (as the windows' own grids do), a box after it, and a second
// editor-less grid.
struct TypingWindow {
    TypingWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new FlexGrid(&window);
        grid->setRows(5);
        grid->setCols(3);
        const QStringList names{u"Alpha"_s, u"Bravo"_s, u"Tango"_s, u"Hotel"_s};
        for (int r = 1; r < 5; ++r) {
            grid->setTextMatrix(r, 1, names[r - 1]);
            grid->setTextMatrix(r, 2, names[4 - r]);
        }
        layout->addWidget(grid);
        after = new QLineEdit(&window);
        layout->addWidget(after);
        editor = new QLineEdit(grid->viewport());
        editor->hide();
        QObject::connect(grid, &FlexGrid::cellActivated, &window, [this](int row, int col) {
            editor->hide();
            if (col != 1)
                return;
            editRow = row;
            editor->setText(grid->textMatrix(row, col));
            editor->setGeometry(grid->visualRect(grid->model()->index(row, col)));
            editor->show();
            editor->selectAll();
            editor->setFocus();
        });
        QObject::connect(grid, &FlexGrid::rowChosen, &window, [this](int row) {
            if (row != editRow)
                editor->hide();
        });
        platform::onEnterKey(editor, [this] {
            grid->setTextMatrix(editRow, 1, editor->text());
            editor->hide();
        });
        grid->addCellEditor(editor, [this] {
            if (editRow >= 1)
                grid->setTextMatrix(editRow, 1, editor->text());
            return true;
        });
        grid->setTypingOpens([](int, int col) { return col == 1; });
        window.resize(640, 440);
    }
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    QWidget window;
    FlexGrid* grid = nullptr;
    QLineEdit* after = nullptr;
    QLineEdit* editor = nullptr;
    int editRow = -1;
};

} // namespace

class TestFlexGrid : public QObject {
    Q_OBJECT

private slots:
    void defaultsLikeTheControl()
    {
        FlexGrid grid;
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.cols(), 2);
        QCOMPARE(grid.fixedRows(), 1);
        QCOMPARE(grid.fixedCols(), 1);
        QCOMPARE(grid.row(), 1);
        QCOMPARE(grid.col(), 1);
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, 1));
        QVERIFY(grid.horizontalHeader()->isHidden());
        QVERIFY(grid.verticalHeader()->isHidden());
    }

    void resizingKeepsRemainingTexts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::newRow("grow") << 6 << 5;
        QTest::newRow("shrink") << 2 << 2;
        QTest::newRow("more rows, fewer cols") << 5 << 1;
    }
    void resizingKeepsRemainingTexts()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        fillCoordinates(grid);

        grid.setRows(rows);
        grid.setCols(cols);
        QCOMPARE(grid.rows(), rows);
        QCOMPARE(grid.cols(), cols);
        QCOMPARE(grid.model()->rowCount(), rows);
        QCOMPARE(grid.model()->columnCount(), cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                QCOMPARE(grid.textMatrix(r, c), r < 4 && c < 3 ? u"%1,%2"_s.arg(r).arg(c) : QString());
    }

    void shrinkingBelowTheFixedRowsReducesThem()
    {
        FlexGrid grid;
        grid.setFixedRows(2);
        grid.setRows(1);
        QCOMPARE(grid.fixedRows(), 1);
        QCOMPARE(errorOf([&] { grid.setFixedRows(2); }), platform::invalidValueError);
        QCOMPARE(errorOf([&] { grid.setRows(-1); }), platform::invalidValueError);
    }

    void fixedCellsAreCaptions()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        const QAbstractItemModel* model = grid.model();
        QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsSelectable));
        QVERIFY(!(model->flags(model->index(2, 0)) & Qt::ItemIsSelectable));
        QVERIFY(model->flags(model->index(1, 1)) & Qt::ItemIsSelectable);
        QCOMPARE(model->index(0, 2).data(Qt::BackgroundRole).value<QBrush>(), grid.palette().button());
        QVERIFY(!model->index(1, 1).data(Qt::BackgroundRole).isValid());

        grid.setFixedCols(0);
        QVERIFY(model->flags(model->index(2, 0)) & Qt::ItemIsSelectable);
    }

    void moreCaptionsPushTheCurrentCellOn()
    {
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(4);
        grid.setFixedRows(2);
        grid.setFixedCols(3);
        QCOMPARE(grid.row(), 2);
        QCOMPARE(grid.col(), 3);
        QCOMPARE(grid.currentIndex(), grid.model()->index(2, 3));
    }

    void readingOutsideTheGridIsAnError_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("row before") << -1 << 0;
        QTest::newRow("col before") << 0 << -1;
        QTest::newRow("row past") << 3 << 1;
        QTest::newRow("col past") << 1 << 2;
    }
    void readingOutsideTheGridIsAnError()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        FlexGrid grid;
        grid.setRows(3);
        QCOMPARE(errorOf([&] { grid.textMatrix(row, col); }), platform::invalidIndexError);
        QCOMPARE(errorOf([&] { grid.setTextMatrix(row, col, u"x"_s); }), platform::invalidIndexError);
        try {
            grid.textMatrix(row, col);
        } catch (const platform::AppError& e) {
            QCOMPARE(e.description(), u"下标越界"_s);
        }
    }

    void currentCellMovesAndReports()
    {
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        fillCoordinates(grid);
        QSignalSpy chosen(&grid, &FlexGrid::rowChosen);

        grid.setRow(3);
        grid.setCol(2);
        QCOMPARE(grid.currentIndex(), grid.model()->index(3, 2));
        QCOMPARE(grid.text(), u"3,2"_s);
        QCOMPARE(chosen.size(), 0);   // code moving the cell chooses nothing

        // Captions are written through the current cell, as the old code does.
        grid.setRow(0);
        grid.setText(u"名称"_s);
        QCOMPARE(grid.textMatrix(0, 2), u"名称"_s);
        QCOMPARE(errorOf([&] { grid.setRow(4); }), platform::invalidIndexError);
        QCOMPARE(grid.row(), 0);
    }

    void currentCellStaysInsideWhenRowsGo()
    {
        FlexGrid grid;
        grid.setRows(5);
        grid.setRow(4);
        QSignalSpy chosen(&grid, &FlexGrid::rowChosen);
        grid.setRows(3);
        QCOMPARE(grid.row(), 2);
        QCOMPARE(grid.currentIndex(), grid.model()->index(2, 1));
        QCOMPARE(chosen.size(), 0);
    }

    // What each user gesture chooses and activates, on a 5×4 grid with one
    // fixed row and column whose current cell is (1,1).
    void userGesturesChooseAndActivate_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<int>("currentCol");
        const QStringList none;
        QTest::newRow("click a data cell") << u"click 3,2"_s << 1 << QStringList{u"chosen 3"_s, u"activated 3,2"_s} << 3 << 2;
        QTest::newRow("click the current cell") << u"click 1,1"_s << 1 << QStringList{u"chosen 1"_s, u"activated 1,1"_s} << 1 << 1;
        QTest::newRow("click the fixed column of a row")
            << u"click 2,0"_s << 1 << QStringList{u"chosen 2"_s, u"activated 2,0"_s} << 2 << 1;
        QTest::newRow("click a caption") << u"click 0,2"_s << 1 << QStringList{u"caption 2"_s} << 1 << 1;
        QTest::newRow("click the corner") << u"click 0,0"_s << 1 << QStringList{u"caption 0"_s} << 1 << 1;
        QTest::newRow("drag across the captions") << u"drag 0,1 0,2"_s << 1 << none << 1 << 1;
        QTest::newRow("drag from row 1 to 3") << u"drag 1,2 3,2"_s << 1 << QStringList{u"chosen 1"_s, u"chosen 3"_s} << 3 << 2;
        QTest::newRow("drag down the fixed column")
            << u"drag 1,0 4,0"_s << 1 << QStringList{u"chosen 1"_s, u"chosen 4"_s} << 4 << 1;
        QTest::newRow("down, rows") << u"key Down"_s << 1 << QStringList{u"chosen 2"_s} << 2 << 1;
        QTest::newRow("down, cells") << u"key Down"_s << 0 << QStringList{u"chosen 2"_s} << 2 << 1;
        QTest::newRow("right stays on the row") << u"key Right"_s << 0 << none << 1 << 2;
        QTest::newRow("page down") << u"key PageDown"_s << 1 << QStringList{u"chosen 4"_s} << 4 << 1;
        QTest::newRow("up onto the captions") << u"key Up"_s << 1 << none << 1 << 1;
        QTest::newRow("enter") << u"key Return"_s << 1 << QStringList{u"activated 1,1"_s} << 1 << 1;
        QTest::newRow("space") << u"key Space"_s << 0 << QStringList{u"activated 1,1"_s} << 1 << 1;
    }
    void userGesturesChooseAndActivate()
    {
        QFETCH(QString, gesture);
        QFETCH(int, mode);
        QFETCH(QStringList, events);
        QFETCH(int, currentRow);
        QFETCH(int, currentCol);
        FlexGrid grid;
        grid.setRows(5);
        grid.setCols(4);
        grid.setSelectionMode(mode);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        QStringList seen;
        connect(&grid, &FlexGrid::rowChosen, &grid, [&seen](int r) { seen << u"chosen %1"_s.arg(r); });
        connect(&grid, &FlexGrid::cellActivated, &grid,
                [&seen](int r, int c) { seen << u"activated %1,%2"_s.arg(r).arg(c); });
        connect(&grid, &FlexGrid::captionClicked, &grid, [&seen](int c) { seen << u"caption %1"_s.arg(c); });

        const QStringList words = gesture.split(u' ');
        const auto cell = [](const QString& rc) {
            const QStringList p = rc.split(u',');
            return std::pair{p[0].toInt(), p[1].toInt()};
        };
        if (words[0] == u"click") {
            const auto [r, c] = cell(words[1]);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, r, c));
            QCOMPARE(grid.mouseRow(), r);
            QCOMPARE(grid.mouseCol(), c);
        } else if (words[0] == u"drag") {
            const auto [r1, c1] = cell(words[1]);
            const auto [r2, c2] = cell(words[2]);
            testing::drive::dragCells(&grid, r1, c1, r2, c2);
        } else {
            static const QHash<QString, Qt::Key> keys{{u"Down"_s, Qt::Key_Down},     {u"Right"_s, Qt::Key_Right},
                                                      {u"PageDown"_s, Qt::Key_PageDown}, {u"Up"_s, Qt::Key_Up},
                                                      {u"Return"_s, Qt::Key_Return}, {u"Space"_s, Qt::Key_Space}};
            QTest::keyClick(&grid, keys.value(words[1]));
        }
        QCOMPARE(seen, events);
        QCOMPARE(grid.row(), currentRow);
        QCOMPARE(grid.col(), currentCol);
    }

    // A grid whose rows are only chosen, its one row made current by the
    // code that filled it: Enter or Space chooses that row, once; a refill
    // makes it unchosen again.
    void enterOrSpaceChoosesTheRowNotShown_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterOrSpaceChoosesTheRowNotShown()
    {
        QFETCH(int, press);
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(3);
        grid.setRow(1);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        QList<int> chosen;
        connect(&grid, &FlexGrid::rowChosen, &grid, [&chosen](int r) { chosen << r; });
        QTest::keyClick(&grid, Qt::Key(press));
        QCOMPARE(chosen, QList<int>{1});
        QTest::keyClick(&grid, Qt::Key(press));
        QCOMPARE(chosen, QList<int>{1});   // shown already
        grid.setRows(1);
        grid.setRows(2);
        grid.setRow(1);
        QTest::keyClick(&grid, Qt::Key(press));
        QCOMPARE(chosen, (QList<int>{1, 1}));
    }

    // Enter belongs to the window (its default button) when nothing acts on
    // the grid's cells.
    void enterPassesOnWhenNothingActivates()
    {
        QWidget window;
        auto* grid = new FlexGrid(&window);
        grid->setRows(3);
        grid->setCols(3);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grid->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid, &enter);
        QVERIFY(!enter.isAccepted());
    }

    // A column widened to a cell shows the cell's text whole: the cell looks
    // the same as in a column far wider (no ellipsis, nothing cut).
    void aWidenedColumnShowsItsTextWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::newRow("amount") << u"36000.00"_s << false;
        QTest::newRow("plan number") << u"YS-0105-02"_s << false;
        QTest::newRow("account") << u"6602.01.03"_s << false;
        QTest::newRow("date") << u"2026-12-13"_s << false;
        QTest::newRow("Chinese") << u"01 物业管理费"_s << false;
        QTest::newRow("bold") << u"202600400001"_s << true;
        QTest::newRow("two lines") << u"标准\n达到要求的满分标准"_s << false;
        QTest::newRow("letters") << u"WWWWWiiiiilllll"_s << false;
    }
    void aWidenedColumnShowsItsTextWhole()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(3);
        grid.resize(900, 200);
        grid.setColWidth(1, 15);
        grid.setColAlignment(1, platform::gridAlign::leftCentre);   // the text stays put as the column grows
        grid.setTextMatrix(1, 1, text);
        grid.gridModel()->setCellFontBold(1, 1, bold);
        grid.setRowHeight(1, 600);
        grid.setRow(1);
        grid.setCol(2);   // the cell under test is not the current one
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.widenColumnTo(1, 1);
        const QRect cell = grid.visualRect(grid.model()->index(1, 1));
        const QImage fitted = grid.viewport()->grab(cell).toImage();
        grid.setColWidth(1, grid.colWidth(1) + 3000);
        const QImage roomy = grid.viewport()->grab(cell).toImage();
        QCOMPARE(fitted, roomy);
    }

    // Wherever a cell shows its text cut, at the width the design gives its
    // column, the whole text is the cell's tip under the pointer: a stored
    // figure is read whole there. A text that shows whole has no tip, in one
    // column or across the cells merged with it, nor has a hidden column.
    void aCutCellShowsItsWholeTextAsItsTip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("twips");   // the column's width; 0 hides it
        QTest::addColumn<bool>("merged");   // with the equal cell to its right
        QTest::addColumn<bool>("cut");
        QTest::newRow("amount past its column") << u"9876543210987.65"_s << 1200 << false << true;
        QTest::newRow("score past its column") << u"0.333333333333333"_s << 1200 << false << true;
        QTest::newRow("amount that fits") << u"1000.00"_s << 1200 << false << false;
        QTest::newRow("text across merged cells") << u"9876543210987.65"_s << 1200 << true << false;
        QTest::newRow("hidden column") << u"9876543210987.65"_s << 0 << false << false;
    }
    void aCutCellShowsItsWholeTextAsItsTip()
    {
        QFETCH(QString, text);
        QFETCH(int, twips);
        QFETCH(bool, merged);
        QFETCH(bool, cut);
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(4);
        grid.resize(600, 200);
        grid.setColWidth(1, twips);
        grid.setColWidth(2, 2400);
        grid.setTextMatrix(1, 1, text);
        if (merged) {
            grid.setTextMatrix(1, 2, text);
            grid.setMergeRow(1, true);
            grid.setMergeCells(1);
            grid.refreshMerges();
        }
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.cellTip(1, 1), cut ? text : QString());
        QCOMPARE(grid.cellTip(1, 3), QString());   // an empty cell
        if (twips == 0)
            return;
        const QRect cell = grid.visualRect(grid.model()->index(1, 1));
        QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid.viewport(), &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), cut ? text : QString());
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // A capped column grows to fit its texts up to its cap and no further:
    // a longer text shows cut, its whole text the cell's tip under the
    // pointer; a text that fits has no tip, nor has an uncapped column.
    void aCappedColumnKeepsItsShare_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << u"一季度"_s << false;
        QTest::newRow("long with an emoji") << (QString(u"管理处季度考核"_s).repeated(20) + u"😀"_s) << true;
    }
    void aCappedColumnKeepsItsShare()
    {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(3);
        grid.resize(600, 200);
        grid.setColWidth(1, 600);
        grid.setWidthCap(1, 2400);
        grid.setTextMatrix(1, 1, text);
        grid.setTextMatrix(1, 2, text);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.widenColumnTo(1, 1);
        grid.widenColumnTo(1, 2);
        QVERIFY(qAbs(grid.colWidth(1) - std::min(grid.fittingWidth(1, 1), 2400)) <= 15);
        QCOMPARE(grid.cellTip(1, 1), cut ? text : QString());
        QCOMPARE(grid.cellTip(1, 2), QString());   // no cap: the column shows it whole
        QVERIFY(grid.colWidth(2) >= grid.fittingWidth(1, 2));

        // The pointer resting on the cell shows its tip.
        const QRect cell = grid.visualRect(grid.model()->index(1, 1));
        QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid.viewport(), &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), cut ? text : QString());
        QToolTip::hideText();

        // Fitting the width outright stays within the cap as well.
        grid.setFittedWidth(1, 9000);
        QVERIFY(qAbs(grid.colWidth(1) - 2400) <= 15);
    }

    // The column that gives way takes what the others leave of the view, as
    // the grid is resized and as another column widens to its text, so the
    // columns stand whole in view; it keeps its least width (and its
    // caption's) when the room is less, and only then does the grid scroll
    // sideways. A text it cuts is the cell's tip; its texts never widen it.
    void aColumnGivesWay_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<bool>("fits");
        QTest::newRow("wide") << 600 << true;
        QTest::newRow("narrower") << 460 << true;
        QTest::newRow("narrower than the others and its least") << 250 << false;
    }
    void aColumnGivesWay()
    {
        QFETCH(int, gridWidth);
        QFETCH(bool, fits);
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(4);
        grid.setFixedCols(0);
        grid.resize(800, 200);
        for (int c = 0; c < 4; ++c)
            grid.setColWidth(c, 1500);
        const QString summary = QString(u"管理处季度考核"_s).repeated(8);
        grid.setTextMatrix(0, 2, u"摘要"_s);
        grid.setTextMatrix(1, 2, summary);
        grid.setTextMatrix(1, 3, u"审批"_s);
        grid.setGivingWay(2, 1200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.resize(gridWidth, 200);
        QCoreApplication::processEvents();
        const auto inView = [&] { return grid.horizontalHeader()->length() <= grid.viewport()->width(); };
        QCOMPARE(inView(), fits);
        QVERIFY(grid.colWidth(2) >= 1200 - 15);
        // Its text widens it no more; another column widened, it gives way.
        grid.widenColumnTo(1, 2);
        QVERIFY(!grid.isFitted(2));
        grid.setTextMatrix(1, 1, u"2026-0104-000003"_s);
        grid.widenColumnTo(1, 1);
        QCOMPARE(inView(), fits);
        QCOMPARE(grid.cellTip(1, 2), summary);
        QCOMPARE(grid.cellTip(1, 3), QString());
        // Wider again, it takes the room.
        grid.resize(1000, 200);
        QCoreApplication::processEvents();
        QVERIFY(inView());
        QVERIFY(grid.horizontalHeader()->length() >= grid.viewport()->width() - 30);
    }

    void doubleClickReportsTheCell()
    {
        FlexGrid grid;
        grid.setRows(5);
        grid.setCols(4);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy doubled(&grid, &FlexGrid::doubleClicked);

        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, 2, 3));
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(doubled.at(0), (QVariantList{2, 3}));
        QCOMPARE(grid.row(), 2);
        QCOMPARE(grid.col(), 3);
        QCOMPARE(grid.mouseRow(), 2);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, 0, 3));
        QCOMPARE(doubled.size(), 1);   // the captions open nothing
    }

    // An editor laid over a cell hands its text to the window before the
    // user leaves it: a refused text keeps the press, the key and the
    // window's action from going on; a hidden editor is not asked.
    void anOpenEditorIsCommittedFirst_data()
    {
        QTest::addColumn<bool>("takes");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }
    void anOpenEditorIsCommittedFirst()
    {
        QFETCH(bool, takes);
        QWidget window;
        GridWithEditor with(window, takes);
        FlexGrid* grid = with.grid;
        QLineEdit* editor = with.editor;
        const int& asked = with.asked;
        connect(grid, &FlexGrid::cellActivated, grid, [] {});   // a grid that activates
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy chosen(grid, &FlexGrid::rowChosen);
        QSignalSpy activated(grid, &FlexGrid::cellActivated);

        editor->hide();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 1, 1));
        QCOMPARE(asked, 0);
        QCOMPARE(chosen.size(), 1);

        editor->setGeometry(grid->visualRect(grid->model()->index(1, 2)));
        editor->show();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centreOf(*grid, 3, 1));
        QCOMPARE(asked, 1);
        QCOMPARE(chosen.size(), takes ? 2 : 1);
        QCOMPARE(activated.size(), takes ? 2 : 1);
        QCOMPARE(grid->row(), takes ? 3 : 1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(asked, 2);
        QCOMPARE(grid->row(), takes ? 2 : 1);
    }

    // Every action of the window, not only the grid's, takes an open
    // editor's text first: a button pressed with the mouse or the keyboard,
    // its mnemonic, a shortcut typed in the editor, a key in another box. A
    // refusal drops the action and gives the editor back its focus. Another
    // window's press asks nothing, nor does the editor's own typing.
    void everyActionCommitsTheEditorFirst_data()
    {
        QTest::addColumn<bool>("takes");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }
    void everyActionCommitsTheEditorFirst()
    {
        QFETCH(bool, takes);
        platform::ChildWindow window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new FlexGrid(&window);
        grid->setRows(5);
        grid->setCols(4);
        layout->addWidget(grid);
        auto* save = new QPushButton(u"保存(&S)"_s, &window);
        layout->addWidget(save);
        auto* other = new QLineEdit(&window);
        layout->addWidget(other);
        int saved = 0;
        connect(save, &QPushButton::clicked, &window, [&] { ++saved; });
        int shortcuts = 0;
        auto* shortcut = new QShortcut(QKeySequence(u"Ctrl+P"_s), &window);
        connect(shortcut, &QShortcut::activated, &window, [&] { ++shortcuts; });
        auto* editor = new QLineEdit(grid->viewport());
        int asked = 0;
        grid->addCellEditor(editor, [&] {
            ++asked;
            return takes;
        });
        QWidget elsewhere;   // another window of the client
        auto* elsewhereButton = new QPushButton(u"别处"_s, &elsewhere);
        window.resize(640, 440);
        window.show();
        elsewhere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setTextMatrix(1, 2, u"12.50"_s);
        editor->setGeometry(grid->visualRect(grid->model()->index(1, 2)));
        editor->setText(u"12.50"_s);
        editor->show();
        editor->setFocus();

        QTest::keyClicks(editor, u"3"_s);
        QCOMPARE(asked, 0);   // typing is the editor's own

        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(saved, takes ? 1 : 0);
        QVERIFY(editor->hasFocus() || takes);

        save->setFocus();
        QTest::keyClick(save, Qt::Key_Space);
        QCOMPARE(asked, 2);
        QCOMPARE(saved, takes ? 2 : 0);
        QVERIFY(editor->hasFocus() || takes);

        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 3);
        QCOMPARE(shortcuts, takes ? 1 : 0);
        QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(asked, 4);
        QTRY_COMPARE(saved, takes ? 3 : 0);   // a mnemonic clicks after the button's animation

        other->setFocus();
        QTest::keyClicks(other, u"x"_s);
        QCOMPARE(asked, 5);
        QCOMPARE(other->text(), takes ? u"x"_s : QString());

        QTest::mouseClick(elsewhereButton, Qt::LeftButton);
        QCOMPARE(asked, 5);

        editor->hide();   // a closed editor asks nothing
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(asked, 5);
        QCOMPARE(saved, takes ? 4 : 1);
    }

    // Ctrl, Shift or Alt alone in an open editor is no key: the editor
    // stays open with its text untaken (a refused text shows no message);
    // Esc puts back the text of the cell the editor lies over.
    void bareModifiersAndEscInTheEditor()
    {
        QWidget window;
        GridWithEditor with(window, false);
        FlexGrid* grid = with.grid;
        QLineEdit* editor = with.editor;
        const int& asked = with.asked;
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setTextMatrix(3, 2, u"8.00"_s);
        editor->setGeometry(grid->visualRect(grid->model()->index(3, 2)));
        editor->show();
        editor->setFocus();
        QTest::keyClicks(editor, u"12.555"_s);

        for (const Qt::Key key : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt}) {
            QTest::keyPress(editor, key);
            QTest::keyRelease(editor, key);
        }
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);   // selects all, the editor's own
        QCOMPARE(asked, 0);
        QCOMPARE(editor->text(), u"12.555"_s);
        QVERIFY(editor->isVisible());

        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(editor->text(), u"8.00"_s);
        QCOMPARE(asked, 0);
        QVERIFY(editor->isVisible());
        QCOMPARE(grid->textMatrix(3, 2), u"8.00"_s);
    }

    // A key typed on the grid opens the current cell's editor with that key
    // in place of the cell's text, where the cell has an editor; elsewhere
    // it does nothing. It never makes another row current (no search by the
    // rows' first letters).
    void aTypedKeyOpensTheCellsEditorOrDoesNothing()
    {
        TypingWindow w;
        QVERIFY(w.show());
        QSignalSpy chosen(w.grid, &FlexGrid::rowChosen);
        w.grid->setFocus();
        w.grid->setRow(2);
        w.grid->setCol(2);   // "Tango": no editor here
        typeIntoFocus(u"t"_s);
        QCOMPARE(w.grid->row(), 2);
        QVERIFY(w.editor->isHidden());
        QCOMPARE(chosen.count(), 0);
        QVERIFY(w.grid->hasFocus());

        w.grid->setCol(1);   // "Bravo", under an editor
        typeIntoFocus(u"Hotel 8"_s);
        QVERIFY(w.editor->isVisible());
        QCOMPARE(w.editor->text(), u"Hotel 8"_s);
        QTest::keyClick(w.editor, Qt::Key_Return);
        QCOMPARE(w.grid->textMatrix(2, 1), u"Hotel 8"_s);
        QCOMPARE(w.grid->textMatrix(4, 1), u"Hotel"_s);   // the row a search would have jumped to
        QCOMPARE(w.grid->textMatrix(3, 1), u"Tango"_s);
        QCOMPARE(w.grid->row(), 2);
        QCOMPARE(chosen.count(), 0);

        // A grid without editors takes no typed key at all.
        w.grid->setTypingOpens({});
        w.grid->setFocus();
        typeIntoFocus(u"ht"_s);
        QCOMPARE(w.grid->row(), 2);
        QVERIFY(w.editor->isHidden());
    }

    // An editor closed by a move to another row (Down, Up) or by Enter
    // leaves the keys on its grid, not on the window's next box: the next
    // key typed opens the editor of the row the user moved to.
    void aClosedEditorLeavesTheKeysOnTheGrid()
    {
        TypingWindow w;
        QVERIFY(w.show());
        testing::drive::clickCell(w.grid, 1, 1);
        QVERIFY(w.editor->hasFocus());
        typeIntoFocus(u"88"_s);
        QTest::keyClick(w.editor, Qt::Key_Down);
        QCOMPARE(w.grid->textMatrix(1, 1), u"88"_s);
        QCOMPARE(w.grid->row(), 2);
        QVERIFY(w.editor->isHidden());
        QVERIFY(w.grid->hasFocus());
        typeIntoFocus(u"70"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.grid->textMatrix(2, 1), u"70"_s);
        QVERIFY(w.after->text().isEmpty());
        QVERIFY(w.grid->hasFocus());
        QTest::keyClick(w.grid, Qt::Key_Up);
        QCOMPARE(w.grid->row(), 1);
        QVERIFY(w.grid->hasFocus());
    }

    // Down out of an editor goes on from the editor's cell, whatever column
    // the click's handler left current while it was open: the next key
    // typed opens the editor of the same column one row down.
    void downOutOfAnEditorKeepsItsColumn()
    {
        TypingWindow w;
        FlexGrid* grid = w.grid;
        QObject::connect(grid, &FlexGrid::cellActivated, &w.window, [grid] { grid->setCol(2); });
        QVERIFY(w.show());
        testing::drive::clickCell(w.grid, 1, 1);
        QVERIFY(w.editor->hasFocus());
        QCOMPARE(w.grid->col(), 2);
        typeIntoFocus(u"88"_s);
        QTest::keyClick(w.editor, Qt::Key_Down);
        QCOMPARE(w.grid->row(), 2);
        QCOMPARE(w.grid->col(), 1);
        typeIntoFocus(u"70"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.grid->textMatrix(1, 1), u"88"_s);
        QCOMPARE(w.grid->textMatrix(2, 1), u"70"_s);
        QCOMPARE(w.grid->textMatrix(2, 2), u"Tango"_s);
    }

    // A handler of the choice that moves the focus and the column does so
    // for a press; a row chosen by the keys keeps both, and the handler is
    // told how the row was chosen.
    void aRowChosenByTheKeysKeepsTheFocusAndColumn()
    {
        TypingWindow w;
        QList<bool> byKeys;
        FlexGrid* grid = w.grid;
        QLineEdit* after = w.after;
        QObject::connect(grid, &FlexGrid::rowChosen, &w.window, [&byKeys, grid, after] {
            byKeys << platform::chosenByKeys(grid);
            after->setFocus();
            grid->setCol(1);
        });
        QVERIFY(w.show());
        testing::drive::clickCell(w.grid, 2, 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.after));
        QCOMPARE(w.grid->col(), 1);
        testing::drive::tabInto(w.grid);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.grid));
        QTest::keyClick(w.grid, Qt::Key_Right);
        QTest::keyClick(w.grid, Qt::Key_Down);
        QCOMPARE(w.grid->row(), 3);
        QCOMPARE(w.grid->col(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.grid));
        QCOMPARE(byKeys, (QList<bool>{false, true}));
        QVERIFY(!platform::chosenByKeys(w.grid));
    }

    // Tab out of an editor takes its text first: a refused text keeps the
    // editor and the focus, a taken one lets the focus go on.
    void tabOutOfAnEditorTakesItsTextFirst_data()
    {
        QTest::addColumn<bool>("takes");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }
    void tabOutOfAnEditorTakesItsTextFirst()
    {
        QFETCH(bool, takes);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        GridWithEditor with(window, takes);
        layout->addWidget(with.grid);
        auto* next = new QLineEdit(&window);
        layout->addWidget(next);
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        with.editor->setGeometry(with.grid->visualRect(with.grid->model()->index(1, 1)));
        with.editor->show();
        with.editor->setFocus();
        QTest::keyClicks(with.editor, u"12.555"_s);
        QTest::keyClick(with.editor, Qt::Key_Tab);
        QCOMPARE(with.asked, 1);
        QCOMPARE(with.editor->hasFocus(), !takes);
        QCOMPARE(with.editor->text(), u"12.555"_s);
        if (takes)
            QVERIFY(!with.editor->hasFocus() && !with.grid->hasFocus());
    }

    // Esc on the grid beside an open editor (the focus left on the grid, as
    // after a press on its scroll bar) puts the cell's text back into the
    // editor, as Esc in the editor does, and asks nothing.
    void escOnTheGridPutsTheCellBack()
    {
        QWidget window;
        GridWithEditor with(window, false);
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        with.grid->setTextMatrix(2, 2, u"8.00"_s);
        with.editor->setGeometry(with.grid->visualRect(with.grid->model()->index(2, 2)));
        with.editor->show();
        with.editor->setFocus();
        QTest::keyClicks(with.editor, u"12.555"_s);
        with.grid->setFocus();
        QTest::keyClick(with.grid, Qt::Key_Escape);
        QCOMPARE(with.editor->text(), u"8.00"_s);
        QCOMPARE(with.asked, 0);
        QVERIFY(with.editor->hasFocus());
    }

    // The actions that leave a window, or only hide its editors, never wait
    // on an open editor, refused or not: they drop it, the cell keeps what it
    // held, and the action goes on. So do the frame's own presses and the
    // main window's Ctrl+F4; a saving action still waits.
    void leavingNeverWaitsOnAnEditor()
    {
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        auto* closeChild = new QAction(&main);
        closeChild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        connect(closeChild, &QAction::triggered, area, &QMdiArea::closeActiveSubWindow);
        main.addAction(closeChild);
        auto* child = new platform::ChildWindow;
        child->setObjectName(u"frm考评数据输入"_s);
        child->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(child);
        auto* tabs = new QTabBar(child);
        tabs->setObjectName(u"TabStrip1"_s);
        tabs->addTab(u"分值输入"_s);
        tabs->addTab(u"等级选择"_s);
        layout->addWidget(tabs);
        GridWithEditor with(*child, false);
        layout->addWidget(with.grid);
        auto* save = new QPushButton(u"确定"_s, child);
        auto* leave = new QPushButton(u"退出"_s, child);
        leave->setObjectName(u"Command2"_s);
        layout->addWidget(save);
        layout->addWidget(leave);
        int saved = 0;
        int left = 0;
        connect(save, &QPushButton::clicked, child, [&] { ++saved; });
        connect(leave, &QPushButton::clicked, child, [&] { ++left; });
        QMdiSubWindow* frame = area->addSubWindow(child);
        for (QAction* item : frame->systemMenu()->actions()) {   // Ctrl+F4 is the main window's, as in the client
            QList<QKeySequence> keys = item->shortcuts();
            if (keys.removeAll(closeChild->shortcut()) > 0)
                item->setShortcuts(keys);
        }
        frame->resize(560, 420);
        main.resize(800, 600);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        frame->show();
        area->setActiveSubWindow(frame);
        with.grid->setTextMatrix(1, 1, u"8.00"_s);
        FlexGrid* grid = with.grid;
        QLineEdit* editor = with.editor;
        const auto openEditor = [grid, editor] {
            editor->setGeometry(grid->visualRect(grid->model()->index(1, 1)));
            editor->setText(u"8.00"_s);
            editor->show();
            editor->setFocus();
            QTest::keyClicks(editor, u"abc"_s);
        };

        openEditor();
        QTest::mouseClick(save, Qt::LeftButton);   // a saving action waits
        QCOMPARE(saved, 0);
        QCOMPARE(with.asked, 1);
        QVERIFY(with.editor->isVisible());

        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(with.editor->isHidden());
        QCOMPARE(with.grid->textMatrix(1, 1), u"8.00"_s);

        openEditor();
        QTest::mouseClick(leave, Qt::LeftButton);
        QCOMPARE(left, 1);
        QVERIFY(with.editor->isHidden());

        openEditor();
        const QPoint title(frame->width() / 2, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight) / 2);
        QTest::mousePress(frame, Qt::LeftButton, {}, title);   // moving the frame
        QTest::mouseRelease(frame, Qt::LeftButton, {}, title);
        QCOMPARE(with.asked, 1);

        QPointer<platform::ChildWindow> alive = child;
        QTest::keyClick(with.editor, Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(with.asked, 1);
        QCOMPARE(saved, 0);
    }

    // Only a press that runs a leaving action drops an open editor: on a
    // list that leaves when an entry is chosen, a press of any button on an
    // entry; on a button, a left click. A press on the list's scroll bar or
    // beside its entries, or a right click on the button, waits on the
    // editor as any other press does (here a refused text: it stays); a
    // press on the button released away from it leaves the editor open.
    void onlyAPressThatLeavesDropsTheEditor_data()
    {
        QTest::addColumn<QString>("pressed");   // "entry", "beside", "scroll bar", "退出" or "退出, away"
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("drops");
        QTest::newRow("a click on an entry") << u"entry"_s << Qt::LeftButton << true;
        QTest::newRow("a right click on an entry") << u"entry"_s << Qt::RightButton << true;
        QTest::newRow("a click beside the entries") << u"beside"_s << Qt::LeftButton << false;
        QTest::newRow("a press on the list's scroll bar") << u"scroll bar"_s << Qt::LeftButton << false;
        QTest::newRow("a click on 退出") << u"退出"_s << Qt::LeftButton << true;
        QTest::newRow("a right click on 退出") << u"退出"_s << Qt::RightButton << false;
        QTest::newRow("a press on 退出 released away from it") << u"退出, away"_s << Qt::LeftButton << false;
    }
    void onlyAPressThatLeavesDropsTheEditor()
    {
        QFETCH(QString, pressed);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, drops);
        QWidget window;
        window.setObjectName(u"frm费用分摊"_s);
        auto* layout = new QHBoxLayout(&window);
        auto* sheets = new QTreeWidget(&window);
        sheets->setObjectName(u"TreeView2"_s);
        sheets->setHeaderHidden(true);
        const int count = pressed == u"scroll bar"_s ? 60 : 3;   // more than the list shows
        for (int i = 0; i < count; ++i)
            new QTreeWidgetItem(sheets, {u"2026-0102-%1"_s.arg(i + 1, 6, 10, QChar(u'0'))});
        layout->addWidget(sheets);
        GridWithEditor with(window, false);
        layout->addWidget(with.grid);
        auto* leave = new QPushButton(u"退出"_s, &window);
        leave->setObjectName(u"Command7"_s);
        layout->addWidget(leave);
        window.resize(900, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        with.editor->setGeometry(with.grid->visualRect(with.grid->model()->index(1, 1)));
        with.editor->show();
        with.editor->setFocus();
        QTest::keyClicks(with.editor, u"abc"_s);
        if (pressed == u"退出"_s) {
            QTest::mouseClick(leave, button);
        } else if (pressed == u"退出, away"_s) {
            QTest::mousePress(leave, button);
            QTest::mouseRelease(leave, button, {}, QPoint(leave->width() / 2, -20));
            QVERIFY(!leave->isDown());
            QCOMPARE(with.asked, 0);
            QVERIFY(with.editor->isVisible());
            QCOMPARE(with.editor->text(), u"abc"_s);
            return;
        } else if (pressed == u"scroll bar"_s) {
            QScrollBar* bar = sheets->verticalScrollBar();
            QTRY_VERIFY(bar->isVisible());
            QTest::mouseClick(bar, button, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
        } else {
            const QRect last = sheets->visualItemRect(sheets->topLevelItem(2));
            const QPoint at = pressed == u"entry"_s ? last.center() : QPoint(last.center().x(), last.bottom() + 12);
            QTest::mouseClick(sheets->viewport(), button, {}, at);
        }
        QCOMPARE(with.asked, drops ? 0 : 1);
        QCOMPARE(with.editor->isVisible(), !drops);
        if (!drops) {
            QCOMPARE(with.editor->text(), u"abc"_s);
            QVERIFY(with.editor->hasFocus());
        }
    }

    // A cell's typed value stays with its row through inserts and removals
    // and goes with a new text, a shrinking column count and clear().
    void aCellKeepsItsValueWithItsRow()
    {
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        grid.setFigure(2, 1, platform::Money::fromUnits(123456));
        grid.setCell(3, 1, u"7"_s, 7, true);
        QCOMPARE(grid.textMatrix(2, 1), u"12.35"_s);
        QCOMPARE(grid.figure(2, 1), std::optional(platform::Money::fromUnits(123456)));
        QVERIFY(!grid.cellEdited(2, 1));
        QVERIFY(grid.cellEdited(3, 1));
        QCOMPARE(grid.figure(3, 1), std::nullopt);   // a value, but no amount
        QCOMPARE(grid.figure(1, 1), std::nullopt);

        grid.addItem(u"new\tx"_s, 1);
        QCOMPARE(grid.figure(3, 1), std::optional(platform::Money::fromUnits(123456)));
        QCOMPARE(grid.cellValue(4, 1), QVariant(7));
        grid.removeItem(1);
        QCOMPARE(grid.figure(2, 1), std::optional(platform::Money::fromUnits(123456)));

        grid.setTextMatrix(2, 1, u"12.35"_s);   // the same text keeps its value
        QVERIFY(grid.figure(2, 1).has_value());
        grid.setTextMatrix(2, 1, u"9"_s);
        QCOMPARE(grid.figure(2, 1), std::nullopt);
        QCOMPARE(grid.cellValue(2, 1), QVariant());

        grid.setCols(1);
        grid.setCols(3);
        QCOMPARE(grid.cellValue(3, 1), QVariant());
        grid.setCell(3, 2, u"x"_s, 1);
        grid.clear();
        QCOMPARE(grid.cellValue(3, 2), QVariant());
    }

    // Keys typed into a box the window placed over the grid are the box's
    // and the window's: the grid neither moves nor activates on them. Only
    // the grid's own cell editors hand their keys on (committed first).
    void aPlacedBoxKeepsItsKeys()
    {
        testing::drive::KeyRecordingWindow window;
        auto* grid = new FlexGrid(&window);
        grid->setRows(5);
        grid->setCols(4);
        grid->resize(600, 400);
        auto* placed = new QLineEdit(grid->viewport());
        auto* editor = new QLineEdit(grid->viewport());
        int asked = 0;
        grid->addCellEditor(editor, [&] {
            ++asked;
            return true;
        });
        connect(grid, &FlexGrid::cellActivated, grid, [] {});
        window.resize(640, 440);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy chosen(grid, &FlexGrid::rowChosen);
        QSignalSpy activated(grid, &FlexGrid::cellActivated);
        grid->setRow(2);
        editor->hide();
        placed->setGeometry(grid->visualRect(grid->model()->index(2, 1)));
        placed->setFocus();
        for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Up})
            QTest::keyClick(placed, k);
        QCOMPARE(grid->row(), 2);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(activated.size(), 0);
        QCOMPARE(asked, 0);
        QCOMPARE(window.keys, (QList<int>{Qt::Key_Down, Qt::Key_Return, Qt::Key_Up}));

        placed->hide();
        editor->setGeometry(grid->visualRect(grid->model()->index(2, 1)));
        editor->show();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(asked, 1);
        QCOMPARE(grid->row(), 3);
        QCOMPARE(chosen.size(), 1);
    }

    void keyboardStaysOffTheCaptions()
    {
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(4);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Up);
        QTest::keyClick(&grid, Qt::Key_Home);
        QCOMPARE(grid.row(), 1);
        QCOMPARE(grid.col(), 1);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.row(), 2);
    }

    // Tab or Shift+Tab into a grid whose current cell is a caption lands on
    // its first data row shown, in the current column when that is a data
    // column shown, else the first one, and chooses the row as Down would;
    // Enter then activates it. A grid on a data row stays there, one with no
    // data row on its captions, and neither chooses.
    void tabIntoAGridLandsOnItsFirstDataRow_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("row");   // the current cell after the Tab
        QTest::addColumn<int>("col");
        QTest::addColumn<QList<int>>("chosen");
        QTest::newRow("filled, Tab") << u"filled"_s << false << 1 << 1 << QList<int>{1};
        QTest::newRow("filled, Shift+Tab") << u"filled"_s << true << 1 << 1 << QList<int>{1};
        QTest::newRow("caption written in column 2") << u"caption in 2"_s << false << 1 << 2 << QList<int>{1};
        QTest::newRow("first data row and column hidden") << u"hidden"_s << false << 2 << 2 << QList<int>{2};
        QTest::newRow("two caption rows") << u"two captions"_s << false << 2 << 1 << QList<int>{2};
        QTest::newRow("on a data row") << u"on row 3"_s << false << 3 << 2 << QList<int>();
        QTest::newRow("captions alone") << u"captions alone"_s << false << 0 << 1 << QList<int>();
    }
    void tabIntoAGridLandsOnItsFirstDataRow()
    {
        QFETCH(QString, grid);
        QFETCH(bool, back);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QList<int>, chosen);
        QWidget w;
        auto* before = new QLineEdit(&w);
        auto* g = new FlexGrid(&w);
        auto* after = new QLineEdit(&w);
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* c : {static_cast<QWidget*>(before), static_cast<QWidget*>(g), static_cast<QWidget*>(after)})
            layout->addWidget(c);
        g->setCols(4);
        g->setRows(1);   // the captions, then the rows listed under them
        if (grid == u"caption in 2"_s) {
            g->setCol(2);
            g->setText(u"金额"_s);
        }
        if (grid == u"two captions"_s)
            g->setRows(2);
        if (grid != u"captions alone"_s)
            for (int r = g->rows(); r < 5; ++r)
                g->addItem(u"\t%1\t%1\t%1"_s.arg(r));
        if (grid == u"two captions"_s)
            g->setFixedRows(2);
        if (grid == u"two captions"_s)
            g->setRow(0);
        if (grid == u"hidden"_s) {
            g->setRowHeight(1, 0);
            g->setColWidth(1, 0);
        }
        if (grid == u"on row 3"_s) {
            g->setRow(3);
            g->setCol(2);
        }
        QList<int> seen;
        connect(g, &FlexGrid::rowChosen, &w, [&seen](int r) { seen << r; });
        QList<int> activated;
        connect(g, &FlexGrid::cellActivated, &w, [&activated](int r, int) { activated << r; });
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit* from = back ? after : before;
        from->setFocus();
        QTest::keyClick(from, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(g));
        QCOMPARE(g->row(), row);
        QCOMPARE(g->col(), col);
        QCOMPARE(seen, chosen);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(activated, row >= g->fixedRows() ? QList<int>{row} : QList<int>());
    }

    void captionsStayWhileTheDataScrolls()
    {
        FlexGrid grid;
        grid.setRows(300);
        grid.setCols(3);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setRow(299);
        grid.scrollTo(grid.model()->index(299, 1));
        QVERIFY(grid.verticalScrollBar()->value() > 0);
        const QRect caption = grid.visualRect(grid.model()->index(0, 1));
        QCOMPARE(caption.top(), 0);
        QCOMPARE(grid.indexAt(caption.center()), grid.model()->index(0, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, caption.center());
        QCOMPARE(grid.mouseRow(), 0);
        QCOMPARE(grid.row(), 299);

        // Moving back up shows a data row right below the captions, not under them.
        grid.setRow(1);
        QCOMPARE(grid.visualRect(grid.model()->index(1, 1)).top(), caption.bottom() + 2);
    }

    void widthsInTwips_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("1500") << 1500 << false;
        QTest::newRow("900") << 900 << false;
        QTest::newRow("odd") << 1000 << false;
        QTest::newRow("hidden") << 0 << true;
    }
    void widthsInTwips()
    {
        QFETCH(int, twips);
        QFETCH(bool, hidden);
        FlexGrid grid;
        const double perPixelX = 1440.0 / grid.logicalDpiX();
        const double perPixelY = 1440.0 / grid.logicalDpiY();
        QCOMPARE(grid.twipsPerPixelX(), perPixelX);

        grid.setColWidth(1, twips);
        grid.setRowHeight(1, twips);
        QCOMPARE(grid.isColumnHidden(1), hidden);
        QCOMPARE(grid.isRowHidden(1), hidden);
        if (hidden) {
            QCOMPARE(grid.colWidth(1), 0);
            QCOMPARE(grid.rowHeight(1), 0);
            return;
        }
        const int pixelsX = qRound(twips / perPixelX);
        QCOMPARE(grid.columnWidth(1), pixelsX);
        QCOMPARE(grid.verticalHeader()->sectionSize(1), qRound(twips / perPixelY));
        QCOMPARE(grid.colWidth(1), qRound(pixelsX * perPixelX));
        QVERIFY(qAbs(grid.colWidth(1) - twips) <= perPixelX / 2);
        if (grid.logicalDpiX() == 96 && twips % 15 == 0)
            QCOMPARE(grid.colWidth(1), twips);   // 15 twips a pixel: exact
    }

    // A design format string: captions with their blanks, the marks'
    // alignments for the columns and their captions alike (none is left),
    // widths from the captions with their blanks, on paper the design's;
    // widening never narrows a column.
    void formatStringAndWidening()
    {
        FlexGrid grid;
        grid.setFormatString(u"<序|>一月  |^审批结果|备注 "_s);
        QCOMPARE(grid.cols(), 4);
        QCOMPARE(grid.textMatrix(0, 0), u"序"_s);
        QCOMPARE(grid.textMatrix(0, 1), u"一月  "_s);
        QCOMPARE(grid.textMatrix(0, 3), u"备注 "_s);
        const int marked[] = {platform::gridAlign::leftCentre, platform::gridAlign::rightCentre,
                              platform::gridAlign::centreCentre, platform::gridAlign::leftCentre};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(grid.colAlignment(c), marked[c]);
            QCOMPARE(grid.fixedAlignment(c), marked[c]);
        }
        QCOMPARE(Qt::Alignment(grid.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt()),
                 Qt::AlignRight | Qt::AlignVCenter);
        // Two blanks of padding stand for one ideograph on screen; a
        // printout takes the caption with its blanks in the grid's font,
        // the blanks needing no room to show the caption whole.
        QVERIFY(qAbs(grid.colWidth(1) - (grid.textWidth(u"一月中"_s) + 90)) <= 15);
        QVERIFY(grid.colWidth(1) > grid.textWidth(u"一月"_s) + 90);
        QCOMPARE(grid.printedWidth(1), grid.designWidth(u"一月  "_s) + 90);

        grid.setRows(3);
        const int before = grid.colWidth(1);
        grid.setTextMatrix(1, 1, u"1"_s);
        grid.widenColumnTo(1, 1);
        QCOMPARE(grid.colWidth(1), before);
        grid.setTextMatrix(2, 1, u"123456789012.00"_s);
        grid.widenColumnTo(2, 1);
        QVERIFY(grid.colWidth(1) >= grid.textWidth(u"123456789012.00"_s) + 90 - 15);
        const int widened = grid.colWidth(1);
        grid.setCellFontBold(2, 1, true);
        grid.widenColumnTo(2, 1);
        QVERIFY(grid.colWidth(1) >= widened);
        grid.widenColumnTo(1, 1);
        QVERIFY(grid.colWidth(1) >= widened);
        grid.setTextMatrix(1, 2, u"x"_s);
        grid.setColWidth(2, 0);
        grid.widenColumnTo(1, 2);
        QVERIFY(grid.colWidth(2) > 0);
    }

    // A caption padded with blanks gives its column the width the design
    // meant: each blank half an ideograph, whatever the font's blank is, so
    // the text the design sized it for shows whole.
    void paddedCaptionsAsDesigned_data()
    {
        QTest::addColumn<QString>("padded");
        QTest::addColumn<QString>("text");
        QTest::newRow("部门") << u"部门"_s + QString(17, u' ') << u"0101 总经理办公室"_s;
        QTest::newRow("部门岗位") << u"部门岗位"_s + QString(14, u' ') << u"阳光花园管理处 主任"_s;
        QTest::newRow("inner") << u"月  份"_s << u"12月"_s;
    }
    void paddedCaptionsAsDesigned()
    {
        QFETCH(QString, padded);
        QFETCH(QString, text);
        FlexGrid grid;
        const int ideograph = grid.textWidth(u"中"_s);
        QString bare = padded;
        bare.remove(u' ');
        const int blanks = int(padded.count(u' '));
        QVERIFY(qAbs(grid.captionWidth(padded) - (grid.textWidth(bare) + blanks * ideograph / 2)) <= 15);
        QVERIFY(grid.captionWidth(padded) >= grid.textWidth(padded));
        grid.setFormatString(u"<"_s + padded + u"|"_s);
        grid.setRows(2);
        grid.setTextMatrix(1, 0, text);
        QVERIFY2(grid.colWidth(0) >= grid.fittingWidth(1, 0) - 15,
                 qPrintable(u"%1 < %2"_s.arg(grid.colWidth(0)).arg(grid.fittingWidth(1, 0))));
    }

    // A column without a caption, kept out of sight at a twip's width, stays
    // so when the captions are shown whole.
    void aCaptionlessColumnStaysOutOfSight()
    {
        FlexGrid grid;
        grid.setCols(3);
        grid.setTextMatrix(0, 1, u"文件下载"_s);
        grid.setColWidth(1, 100);
        grid.setColWidth(2, 1);
        grid.widenToCaptions(1);
        grid.widenToCaptions(2);
        QVERIFY(grid.colWidth(1) >= grid.fittingWidth(0, 1) - 15);
        QCOMPARE(grid.columnWidth(2), 1);
    }

    void boldCells()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCellFontBold(1, 1, true);
        QVERIFY(grid.gridModel()->cellFontBold(1, 1));
        QVERIFY(!grid.gridModel()->cellFontBold(1, 0));
        QVERIFY(grid.model()->index(1, 1).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!grid.model()->index(1, 0).data(Qt::FontRole).isValid());
        grid.setCellFontBold(1, 1, false);
        QVERIFY(!grid.gridModel()->cellFontBold(1, 1));
        QVERIFY_THROWS_EXCEPTION(platform::AppError, grid.setCellFontBold(5, 1, true));
    }

    void widthMinusOneRestoresTheDefault()
    {
        FlexGrid grid;
        grid.setColWidth(1, 0);
        grid.setColWidth(1, -1);
        QVERIFY(!grid.isColumnHidden(1));
        QCOMPARE(grid.columnWidth(1), grid.horizontalHeader()->defaultSectionSize());
        QCOMPARE(errorOf([&] { grid.setColWidth(2, 100); }), platform::invalidIndexError);
        QCOMPARE(errorOf([&] { grid.setColWidth(1, -2); }), platform::invalidValueError);
    }

    void textWidthUsesTheGridFont()
    {
        FlexGrid grid;
        QFont font = grid.font();
        font.setPointSize(font.pointSize() + 6);
        grid.setFont(font);
        const QString text = u"合计金额 12345"_s;
        QCOMPARE(grid.textWidth(text),
                 qRound(QFontMetrics(font).horizontalAdvance(text) * 1440.0 / grid.logicalDpiX()));
    }

    // A text measured before is measured again once the font changes, and
    // its bold form apart from its plain one.
    void fittingWidthFollowsTheFont()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(2);
        const QString name = u"物业管理处综合办公室 Office"_s;
        grid.setTextMatrix(1, 1, name);
        grid.setTextMatrix(2, 1, name);
        grid.setCellFontBold(2, 1, true);
        const int plain = grid.fittingWidth(1, 1);
        QVERIFY(grid.fittingWidth(2, 1) > plain);
        QFont font = grid.font();
        font.setPointSize(font.pointSize() + 6);
        grid.setFont(font);
        const int larger = grid.fittingWidth(1, 1);
        QVERIFY(larger > plain);
        FlexGrid fresh;
        fresh.setFont(font);
        fresh.setRows(2);
        fresh.setCols(2);
        fresh.setTextMatrix(1, 1, name);
        QCOMPARE(larger, fresh.fittingWidth(1, 1));
    }

    // One measure gives what the two separate ones give: each line's
    // textWidth (in the grid's font, a bold cell too) and the height the
    // view's own delegate asks for the text wrapped in the cell.
    void textExtentMatchesTheSeparateMeasures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<int>("colWidth");
        QTest::addColumn<bool>("bold");
        const QString opinion = u"工作认真负责，按时完成各项任务。\r\n希望在服务质量和安全管理方面继续提高，加强与业主的沟通。"_s;
        QTest::newRow("CR LF lines, wide") << opinion << u"\r\n"_s << 12000 << false;
        QTest::newRow("CR LF lines, wrapped") << opinion << u"\r\n"_s << 1500 << false;
        QTest::newRow("bold, wrapped") << opinion << u"\r\n"_s << 1500 << true;
        QTest::newRow("LF lines") << u"第一行\n second line with words\n\n末行"_s << u"\n"_s << 1200 << false;
        QTest::newRow("LF inside a CR LF line") << u"甲乙\n丙丁戊己庚\r\nshort"_s << u"\r\n"_s << 3000 << false;
        QTest::newRow("trailing blanks") << u"trailing  \r\n  leading"_s << u"\r\n"_s << 3000 << false;
        QTest::newRow("words wider than the room") << u"AVeryLongWordWithoutBreaks and more words here"_s << u"\r\n"_s << 600 << false;
        QTest::newRow("empty") << QString() << u"\r\n"_s << 2000 << false;
    }

    void textExtentMatchesTheSeparateMeasures()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineBreak);
        QFETCH(int, colWidth);
        QFETCH(bool, bold);
        FlexGrid grid;
        grid.resize(900, 400);
        grid.setWordWrap(true);
        grid.setRows(2);
        grid.setCols(2);
        grid.setColWidth(1, colWidth);
        grid.setTextMatrix(1, 1, text);
        grid.setCellFontBold(1, 1, bold);

        const FlexGrid::TextExtent extent = grid.textExtent(1, 1, lineBreak);
        QList<int> widths;
        for (const QString& line : text.split(lineBreak))
            widths << grid.textWidth(line);
        QCOMPARE(extent.lineWidths, widths);
        QCOMPARE(grid.wrappedHeight(1, 1), extent.wrappedHeight);

        QStyleOptionViewItem option;
        option.initFrom(grid.viewport());
        option.features = QStyleOptionViewItem::WrapText;
        const int gridLine = grid.showGrid() ? 1 : 0;
        option.rect = QRect(0, 0, grid.columnWidth(1) - gridLine, 100000);
        const QModelIndex cell = grid.model()->index(1, 1);
        const int hint = grid.itemDelegate()->sizeHint(option, cell).height();
        const double perPixel = grid.twipsPerPixelY();
        QVERIFY2(qAbs(extent.wrappedHeight - (hint + gridLine) * perPixel) < perPixel,
                 qPrintable(u"%1 twips, the view asks %2 pixels"_s.arg(extent.wrappedHeight).arg(hint)));
    }

    void alignmentCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        const auto a = [](Qt::Alignment alignment) { return int(alignment); };
        QTest::newRow("0 left top") << 0 << u"x"_s << a(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("1 left centre") << 1 << u"x"_s << a(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("2 left bottom") << 2 << u"x"_s << a(Qt::AlignLeft | Qt::AlignBottom);
        QTest::newRow("3 centre top") << 3 << u"x"_s << a(Qt::AlignHCenter | Qt::AlignTop);
        QTest::newRow("4 centre centre") << 4 << u"x"_s << a(Qt::AlignHCenter | Qt::AlignVCenter);
        QTest::newRow("5 centre bottom") << 5 << u"x"_s << a(Qt::AlignHCenter | Qt::AlignBottom);
        QTest::newRow("6 right top") << 6 << u"x"_s << a(Qt::AlignRight | Qt::AlignTop);
        QTest::newRow("7 right centre") << 7 << u"x"_s << a(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("8 right bottom") << 8 << u"x"_s << a(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("9 text") << 9 << u"北京"_s << a(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("9 number") << 9 << u"-1234.50"_s << a(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("9 date") << 9 << u"2024-03-01"_s << a(Qt::AlignLeft | Qt::AlignVCenter);
    }
    void alignmentCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        FlexGrid grid;
        grid.setTextMatrix(1, 1, text);
        grid.setTextMatrix(0, 1, text);
        grid.setColAlignment(1, code);
        QCOMPARE(grid.colAlignment(1), code);
        QCOMPARE(grid.model()->index(1, 1).data(Qt::TextAlignmentRole).toInt(), alignment);
        // The captions follow the column until given their own alignment.
        QCOMPARE(grid.fixedAlignment(1), code);
        QCOMPARE(grid.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt(), alignment);
    }

    void fixedAlignmentOfItsOwn()
    {
        FlexGrid grid;
        grid.setColAlignment(1, 7);
        grid.setFixedAlignment(1, 4);
        QCOMPARE(grid.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignHCenter | Qt::AlignVCenter));
        QCOMPARE(grid.model()->index(1, 1).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(errorOf([&] { grid.setColAlignment(1, 10); }), platform::invalidValueError);
    }

    void mergedColumnRuns_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("spans");
        QTest::newRow("runs") << QStringList{u"a"_s, u"a"_s, u"b"_s, u"b"_s, u"b"_s, u"c"_s}
                              << u"2 2 3 3 3 1"_s;
        QTest::newRow("empty never merges") << QStringList{u""_s, u""_s, u"a"_s, u""_s}
                                            << u"1 1 1 1"_s;
        QTest::newRow("no neighbours") << QStringList{u"a"_s, u"b"_s, u"a"_s} << u"1 1 1"_s;
    }
    void mergedColumnRuns()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, spans);
        FlexGrid grid;
        grid.setFixedCols(0);
        grid.setRows(1);
        for (const QString& text : texts)
            grid.addItem(text);
        grid.setMergeCells(1);
        grid.setMergeCol(0, true);
        grid.refreshMerges();
        QCOMPARE(rowSpans(grid, 0, 1), spans);
    }

    void restrictedMerges_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("firstCol");
        QTest::addColumn<QString>("secondCol");
        QTest::newRow("never") << 0 << u"1 1 1 1"_s << u"1 1 1 1"_s;
        QTest::newRow("free") << 1 << u"2 2 2 2"_s << u"4 4 4 4"_s;
        QTest::newRow("restrict rows") << 2 << u"2 2 2 2"_s << u"4 4 4 4"_s;
        QTest::newRow("restrict columns") << 3 << u"2 2 2 2"_s << u"2 2 2 2"_s;
        QTest::newRow("restrict all") << 4 << u"2 2 2 2"_s << u"2 2 2 2"_s;
        QTest::newRow("fixed rows only") << 5 << u"1 1 1 1"_s << u"1 1 1 1"_s;
    }
    void restrictedMerges()
    {
        QFETCH(int, mode);
        QFETCH(QString, firstCol);
        QFETCH(QString, secondCol);
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(1);
        for (const QString& item : {u"\t北区\t已付"_s, u"\t北区\t已付"_s, u"\t南区\t已付"_s, u"\t南区\t已付"_s})
            grid.addItem(item);
        grid.setMergeCells(mode);
        grid.setMergeCol(1, true);
        grid.setMergeCol(2, true);
        grid.refreshMerges();
        QCOMPARE(rowSpans(grid, 1, 1), firstCol);
        QCOMPARE(rowSpans(grid, 2, 1), secondCol);
    }

    void changingATextSplitsAMerge()
    {
        FlexGrid grid;
        grid.setRows(1);
        for (int i = 0; i < 3; ++i)
            grid.addItem(u"\t甲"_s);
        grid.setMergeCells(1);
        grid.setMergeCol(1, true);
        QCoreApplication::processEvents();   // merges follow on the next event loop turn
        QCOMPARE(rowSpans(grid, 1, 1), u"3 3 3"_s);

        grid.setTextMatrix(2, 1, u"乙"_s);
        QCOMPARE(rowSpans(grid, 1, 1), u"3 3 3"_s);   // not yet: batched
        QCoreApplication::processEvents();
        QCOMPARE(rowSpans(grid, 1, 1), u"1 1 1"_s);
    }

    void mergeRowsComeBeforeMergeColumns()
    {
        FlexGrid grid;
        grid.setFixedCols(0);
        grid.setCols(3);
        grid.setRows(1);
        grid.addItem(u"a\ta\tb"_s);
        grid.addItem(u"a\tc\tb"_s);
        grid.setMergeCells(1);
        grid.setMergeRow(1, true);
        grid.setMergeCol(0, true);
        grid.setMergeCol(2, true);
        grid.refreshMerges();
        QCOMPARE(grid.columnSpan(1, 0), 2);   // row 1 joins its "a a"
        QCOMPARE(grid.rowSpan(1, 0), 1);      // so column 0 may not take that cell
        QCOMPARE(grid.rowSpan(1, 2), 2);      // column 2 "b b" is free to merge
    }

    // A second heading row inside the data looks like the caption row, and
    // its blank fillers show as one span.
    void captionRowInsideTheData()
    {
        FlexGrid grid;
        grid.setFixedCols(0);
        grid.setCols(5);
        grid.setRows(3);
        grid.setTextMatrix(1, 0, u"3"_s);
        grid.setTextMatrix(2, 1, u"部门"_s);
        grid.setTextMatrix(2, 4, u"应发"_s);
        grid.setMergeCells(1);
        grid.dressAsCaptionRow(2, 1, 4);
        grid.refreshMerges();
        QCOMPARE(grid.textMatrix(2, 0), QString());
        QCOMPARE(grid.textMatrix(2, 2), u" "_s);
        QCOMPARE(grid.textMatrix(2, 3), u" "_s);
        QCOMPARE(grid.gridModel()->cellBackColor(2, 1), grid.palette().button().color());
        QVERIFY(!grid.gridModel()->cellBackColor(2, 0).isValid());
        QVERIFY(grid.mergeRow(2));
        QCOMPARE(grid.columnSpan(2, 2), 2);
        QCOMPARE(errorOf([&] { grid.dressAsCaptionRow(2, 1, 9); }), platform::invalidIndexError);
    }

    void mergesStopAtTheCaptions()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setTextMatrix(0, 1, u"x"_s);
        grid.setTextMatrix(1, 1, u"x"_s);
        grid.setTextMatrix(2, 1, u"x"_s);
        grid.setMergeCells(1);
        grid.setMergeCol(1, true);
        grid.refreshMerges();
        QCOMPARE(rowSpans(grid, 1, 0), u"1 2 2"_s);
    }

    void addItemSplitsOnTabs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("at");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("append") << u"1\t张三\t80"_s << -1 << 3 << QStringList{u"1"_s, u"张三"_s, u"80"_s};
        QTest::newRow("insert") << u"1\t张三\t80"_s << 1 << 1 << QStringList{u"1"_s, u"张三"_s, u"80"_s};
        QTest::newRow("short") << u"1"_s << -1 << 3 << QStringList{u"1"_s, u""_s, u""_s};
        QTest::newRow("long") << u"1\t2\t3\t4"_s << 2 << 2 << QStringList{u"1"_s, u"2"_s, u"3"_s};
    }
    void addItemSplitsOnTabs()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, at);
        QFETCH(QStringList, cells);
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        fillCoordinates(grid);
        grid.addItem(text, index);
        QCOMPARE(grid.rows(), 4);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid.textMatrix(at, c), cells.at(c));
        QCOMPARE(grid.textMatrix(at == 3 ? 2 : 3, 0), u"2,0"_s);   // the old last row moved or stayed
    }

    void removeItem()
    {
        FlexGrid grid;
        grid.setRows(4);
        fillCoordinates(grid);
        grid.removeItem(2);
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.textMatrix(2, 1), u"3,1"_s);
        QCOMPARE(errorOf([&] { grid.removeItem(3); }), platform::invalidIndexError);
        QCOMPARE(errorOf([&] { grid.removeItem(0); }), platform::invalidIndexError);   // a caption row
        QCOMPARE(errorOf([&] { grid.addItem(u"x"_s, 5); }), platform::invalidIndexError);
    }

    void removingTheLastRowKeepsACurrentCell()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setRow(2);
        grid.removeItem(2);
        QCOMPARE(grid.row(), 1);
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, 1));
    }

    void clearKeepsTheShape()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        fillCoordinates(grid);
        grid.clear();
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.cols(), 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                QVERIFY(grid.textMatrix(r, c).isEmpty());
    }

    // A cell's look goes with its row, and clear() drops it with the texts.
    void cellLooksGoWithTheirRow()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        QPixmap clip(4, 4);
        clip.fill(Qt::black);
        grid.setCellBackColor(1, 1, QColor(231, 252, 254));
        grid.setCellForeColor(2, 2, Qt::blue);
        grid.setCellFontUnderline(2, 2, true);
        grid.setCellPicture(2, 1, clip);
        const auto data = [&](int r, int c, int role) { return grid.model()->index(r, c).data(role); };
        QCOMPARE(data(1, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(231, 252, 254));
        QCOMPARE(data(2, 2, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
        QVERIFY(data(2, 2, Qt::FontRole).value<QFont>().underline());
        QVERIFY(!data(2, 1, Qt::FontRole).isValid());
        QCOMPARE(data(2, 1, Qt::DecorationRole).value<QPixmap>().size(), QSize(4, 4));

        grid.removeItem(1);   // row 2 moves up and keeps its look
        QVERIFY(!grid.gridModel()->cellBackColor(1, 1).isValid());
        QVERIFY(grid.gridModel()->cellFontUnderline(1, 2));
        QCOMPARE(errorOf([&] { grid.setCellBackColor(5, 0, Qt::red); }), platform::invalidIndexError);
        grid.clear();
        QVERIFY(!grid.gridModel()->cellFontUnderline(1, 2));
        QVERIFY(grid.gridModel()->cellPicture(1, 1).isNull());
    }

    // A column widened to its heading holds the heading's characters whole,
    // and no more: the blanks that pad it are clipped where they do not fit,
    // so they take no room. A heading's leading blanks place its characters
    // and count.
    void aColumnWidenedToItsHeadingHoldsItsCharacters_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("characters");
        QTest::newRow("组别") << u"<组别            "_s << u"组别"_s;
        QTest::newRow("权重") << u">权重      "_s << u"权重"_s;
        QTest::newRow("leading blanks") << u"^      序号      "_s << u"      序号"_s;
    }
    void aColumnWidenedToItsHeadingHoldsItsCharacters()
    {
        QFETCH(QString, heading);
        QFETCH(QString, characters);
        FlexGrid grid;
        grid.setFormatString(heading + u"|备注"_s);
        const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        const QFontMetricsF metrics(grid.font());
        const int needed = qCeil(metrics.horizontalAdvance(characters)) + 2 * margin + 1;
        grid.setColWidth(0, 100);
        grid.widenToCaptions(0);
        QVERIFY2(grid.columnWidth(0) >= needed, qPrintable(u"%1 < %2"_s.arg(grid.columnWidth(0)).arg(needed)));
        QVERIFY2(grid.columnWidth(0) <= needed + 2, qPrintable(u"%1 > %2"_s.arg(grid.columnWidth(0)).arg(needed + 2)));
        QVERIFY(metrics.horizontalAdvance(grid.textMatrix(0, 0)) > grid.columnWidth(0));
    }

    // A heading padded with more blanks than its column has room for shows
    // its characters whole, drawn as the bare heading is at the same width:
    // the blanks are clipped at the cell's edge, never turned into "…".
    void paddingBlanksAreClippedNotElided_data()
    {
        QTest::addColumn<QString>("padded");
        QTest::newRow("组别") << u"组别            "_s;
        QTest::newRow("评分设置") << u"评分设置   "_s;
        QTest::newRow("two lines") << u"组别      \n权重          "_s;
    }
    void paddingBlanksAreClippedNotElided()
    {
        QFETCH(QString, padded);
        QString bare = padded;
        bare.replace(QRegularExpression(u" +(\n|$)"_s), u"\\1"_s);
        FlexGrid measure;
        const int margin = measure.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &measure) + 1;
        const QFontMetricsF metrics(measure.font());
        const auto widest = [&](const QString& text) {
            qreal w = 0;
            for (const QString& line : text.split(u'\n'))
                w = std::max(w, metrics.horizontalAdvance(line));
            return w;
        };
        // The characters fit with two pixels to spare; the blanks do not.
        const int pixels = qCeil(widest(bare)) + 2 * margin + 1 + 2;
        QVERIFY(widest(padded) > pixels - 2 * margin - 1);
        const auto drawn = [pixels](const QString& heading) {
            FlexGrid grid;
            grid.setRows(2);
            grid.setRowHeight(0, 600);
            grid.setTextMatrix(0, 1, heading);
            grid.setFixedAlignment(1, platform::gridAlign::leftCentre);
            grid.setColumnWidth(1, pixels);
            grid.resize(300, 120);
            grid.show();
            if (!QTest::qWaitForWindowExposed(&grid))
                return QImage();
            return grid.viewport()->grab(grid.visualRect(grid.model()->index(0, 1))).toImage();
        };
        const QImage withBlanks = drawn(padded);
        QVERIFY(!withBlanks.isNull());
        QCOMPARE(withBlanks, drawn(bare));
    }

    // A row's key goes with the row through inserts, removals, merges and a
    // shorter grid, and clear() or a regrown row leaves none.
    void rowKeysGoWithTheirRow()
    {
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        for (int r = 1; r < 4; ++r)
            grid.setRowKey(r, qint64(100 + r));
        QVERIFY(!grid.rowKey(0).isValid());
        grid.addItem(u"new\tline"_s, 2);   // rows 2 and 3 move down
        QVERIFY(!grid.rowKey(2).isValid());
        QCOMPARE(grid.rowKey(3).toLongLong(), 102);
        QCOMPARE(grid.rowKey(4).toLongLong(), 103);
        grid.removeItem(1);
        QCOMPARE(grid.rowKey(1), QVariant());
        QCOMPARE(grid.rowKey(2).toLongLong(), 102);
        grid.setMergeCells(1);
        grid.setMergeCol(1, true);
        grid.setTextMatrix(2, 1, u"same"_s);
        grid.setTextMatrix(3, 1, u"same"_s);
        grid.refreshMerges();
        QCOMPARE(grid.rowKey(3).toLongLong(), 103);
        grid.setRowKey(1, u"GW003"_s);
        QCOMPARE(grid.rowKey(1).toString(), u"GW003"_s);
        grid.setRows(3);   // the last row goes with its key
        grid.setRows(4);
        QVERIFY(!grid.rowKey(3).isValid());
        grid.clear();
        for (int r = 0; r < grid.rows(); ++r)
            QVERIFY(!grid.rowKey(r).isValid());
        QCOMPARE(errorOf([&] { grid.setRowKey(9, 1); }), platform::invalidIndexError);
        QCOMPARE(errorOf([&] { (void)grid.rowKey(-1); }), platform::invalidIndexError);
    }

    void picturesWithAnAlignmentOfTheirOwn()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        QPixmap mark(8, 8);
        mark.fill(Qt::red);
        grid.setCellPicture(1, 0, mark);
        grid.setCellPicture(2, 1, mark);
        grid.setCellPictureAlignment(2, 1, platform::gridAlign::centreCentre);
        const auto data = [&](int r, int c, int role) { return grid.model()->index(r, c).data(role); };
        // Without an alignment the picture stands before the text; with one the grid places it.
        QCOMPARE(data(1, 0, Qt::DecorationRole).value<QPixmap>().size(), QSize(8, 8));
        QVERIFY(!data(2, 1, Qt::DecorationRole).isValid());
        QCOMPARE(data(2, 1, platform::FlexGridModel::PictureRole).value<QPixmap>().size(), QSize(8, 8));
        QCOMPARE(grid.gridModel()->cellPictureAlignment(2, 1), platform::gridAlign::centreCentre);
        QCOMPARE(grid.gridModel()->cellPictureAlignment(1, 0), -1);
        QCOMPARE(errorOf([&] { grid.setCellPictureAlignment(1, 1, 9); }), platform::invalidValueError);

        // Painted in the middle of the cell.
        grid.setColWidth(1, 1200);
        grid.setRowHeight(2, 600);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QRect cell = grid.cellRect(2, 1, grid.viewport());
        const QImage shot = grid.viewport()->grab().toImage();
        const QPoint middle = cell.center() * shot.devicePixelRatio();
        QCOMPARE(QColor(shot.pixel(middle)), QColor(Qt::red));
        QVERIFY(QColor(shot.pixel(QPoint(cell.left() + 1, cell.center().y()) * shot.devicePixelRatio())) != QColor(Qt::red));
    }

    void cellRectanglesForBoxesLaidOverACell()
    {
        QWidget form;
        auto* grid = new FlexGrid(&form);
        grid->setRows(4);
        grid->setCols(3);
        grid->move(30, 40);
        grid->resize(300, 200);
        auto* box = new QWidget(&form);
        form.resize(400, 300);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect inViewport = grid->visualRect(grid->model()->index(2, 1));
        const QRect onForm = grid->cellRect(2, 1, &form);
        QCOMPARE(onForm.size(), inViewport.size());
        QCOMPARE(onForm.topLeft(), grid->viewport()->mapTo(&form, inViewport.topLeft()));
        box->setGeometry(onForm);
        QCOMPARE(grid->indexAt(grid->viewport()->mapFrom(&form, box->geometry().center())),
                 grid->model()->index(2, 1));
        QCOMPARE(grid->cellRect(2, 1).topLeft(), grid->viewport()->mapTo(grid, inViewport.topLeft()));
        grid->setColWidth(1, 0);
        QVERIFY(grid->cellRect(2, 1, &form).isEmpty());
        QCOMPARE(errorOf([&] { grid->cellRect(9, 1); }), platform::invalidIndexError);
    }

    void redrawOffDefersMerges()
    {
        FlexGrid grid;
        grid.setMergeCells(1);
        grid.setMergeCol(1, true);
        grid.setRedraw(false);
        grid.setRows(1);
        grid.addItem(u"\tx"_s);
        grid.addItem(u"\tx"_s);
        QCoreApplication::processEvents();
        QCOMPARE(grid.rowSpan(1, 1), 1);
        grid.setRedraw(true);
        QCOMPARE(grid.rowSpan(1, 1), 2);
    }
};

QTEST_MAIN(TestFlexGrid)
#include "test_FlexGrid.moc"
