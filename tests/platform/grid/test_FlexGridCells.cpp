/*
 * Checks the contents and structure of FlexGrid without showing a window: its size and caption
 * cells, the current cell, and the texts, values, looks and keys that belong to cells and rows.
 * Each test makes its own grid, so none depends on another. Wrong arguments are checked through
 * errorOf, which turns a thrown AppError into its number. Merges are not worked out at the moment
 * a text changes, so tests either call refreshMerges, let the event loop run or switch redraw back
 * on before reading spans.
 */
#include "platform/grid/FlexGridHelpers.h"
#include "support/GuardedMain.h"

// The grid's cells: its shape, the current cell, items, merges and what goes with a row.
class TestFlexGridCells : public QObject {
    Q_OBJECT

private slots:
    // With two rows and two columns, one of each fixed, the cell at 1,1 is the only one that is
    // not a caption, and it is where the current cell starts.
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

    // The sizes are applied to a grid of 4 rows and 3 columns. The last case grows one direction
    // while shrinking the other, which would expose texts kept by a running position instead of by
    // row and column.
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
        // A text survives only where the old and new shapes overlap. For 5 rows and 1 column, cell
        // 3,0 still reads "3,0" while 4,0 is new and empty.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                QCOMPARE(grid.textMatrix(r, c), r < 4 && c < 3 ? u"%1,%2"_s.arg(r).arg(c) : QString());
    }

    void shrinkingBelowTheFixedRowsReducesThem()
    {
        FlexGrid grid;
        // The default grid has two rows, so this makes all of them captions, which is allowed.
        grid.setFixedRows(2);
        // Dropping to one row lowers the fixed count from 2 to 1 instead of failing. Asking for
        // two fixed rows afterwards is an error, because then the caller names the impossible
        // count.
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
        // Captions are told apart by their item flags: row 0 and column 0 are not selectable,
        // while 1,1 is.
        QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsSelectable));
        QVERIFY(!(model->flags(model->index(2, 0)) & Qt::ItemIsSelectable));
        QVERIFY(model->flags(model->index(1, 1)) & Qt::ItemIsSelectable);
        QCOMPARE(model->index(0, 2).data(Qt::BackgroundRole).value<QBrush>(), grid.palette().button());
        // An ordinary cell gives no background at all, which leaves its colour to the view.
        QVERIFY(!model->index(1, 1).data(Qt::BackgroundRole).isValid());

        // The flags follow the present fixed count, so the same cell 2,0 becomes selectable once
        // column 0 is no longer a caption.
        grid.setFixedCols(0);
        QVERIFY(model->flags(model->index(2, 0)) & Qt::ItemIsSelectable);
    }

    // The current cell starts at 1,1, which the new captions cover. It moves to 2,3, the first
    // cell beyond two fixed rows and three fixed columns, and the view's index must move with it.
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

    // The grid has 3 rows and the default 2 columns, so valid rows are 0 to 2 and valid columns 0
    // to 1. Each case steps just outside one edge and keeps the other coordinate valid.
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
        // The comparison inside the handler runs only if the call throws, which the first check
        // above has already established.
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

        // Row and column are set separately, and each call must leave the other coordinate alone;
        // together they reach 3,2.
        grid.setRow(3);
        grid.setCol(2);
        QCOMPARE(grid.currentIndex(), grid.model()->index(3, 2));
        QCOMPARE(grid.text(), u"3,2"_s);
        QCOMPARE(chosen.size(), 0);   // code moving the cell chooses nothing

        // Captions are written through the current cell, as the old code does.
        grid.setRow(0);
        grid.setText(u"名称"_s);
        QCOMPARE(grid.textMatrix(0, 2), u"名称"_s);
        // Valid rows are 0 to 3. The refused move must leave the current row where it was.
        QCOMPARE(errorOf([&] { grid.setRow(4); }), platform::invalidIndexError);
        QCOMPARE(grid.row(), 0);
    }

    void currentCellStaysInsideWhenRowsGo()
    {
        FlexGrid grid;
        grid.setRows(5);
        grid.setRow(4);
        QSignalSpy chosen(&grid, &FlexGrid::rowChosen);
        // Current row 4 no longer exists among three rows, so it falls back to the last one, 2,
        // and the column stays 1. This counts as a move made by code, so rowChosen stays silent.
        grid.setRows(3);
        QCOMPARE(grid.row(), 2);
        QCOMPARE(grid.currentIndex(), grid.model()->index(2, 1));
        QCOMPARE(chosen.size(), 0);
    }

    // A cell's typed value stays with its row through inserts and removals
    // and goes with a new text, a shrinking column count and clear().
    void aCellKeepsItsValueWithItsRow()
    {
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        // The amount is held in ten-thousandths: 123456 units are 12.3456, shown as 12.35. Reading
        // the figure back gives the exact units, not the rounded text.
        grid.setFigure(2, 1, platform::Money::fromUnits(123456));
        // The last two arguments are the typed value and the mark that the cell was edited.
        grid.setCell(3, 1, u"7"_s, 7, true);
        QCOMPARE(grid.textMatrix(2, 1), u"12.35"_s);
        QCOMPARE(grid.figure(2, 1), std::optional(platform::Money::fromUnits(123456)));
        QVERIFY(!grid.cellEdited(2, 1));
        QVERIFY(grid.cellEdited(3, 1));
        QCOMPARE(grid.figure(3, 1), std::nullopt);   // a value, but no amount
        QCOMPARE(grid.figure(1, 1), std::nullopt);

        // Inserting at 1 pushes the amount from row 2 to 3 and the plain 7 from row 3 to 4;
        // removing that row brings both back.
        grid.addItem(u"new\tx"_s, 1);
        QCOMPARE(grid.figure(3, 1), std::optional(platform::Money::fromUnits(123456)));
        QCOMPARE(grid.cellValue(4, 1), QVariant(7));
        grid.removeItem(1);
        QCOMPARE(grid.figure(2, 1), std::optional(platform::Money::fromUnits(123456)));

        grid.setTextMatrix(2, 1, u"12.35"_s);   // the same text keeps its value
        QVERIFY(grid.figure(2, 1).has_value());
        // A different text makes the stored amount out of date, so both the figure and the
        // underlying value go.
        grid.setTextMatrix(2, 1, u"9"_s);
        QCOMPARE(grid.figure(2, 1), std::nullopt);
        QCOMPARE(grid.cellValue(2, 1), QVariant());

        // Column 1 is cut off and then added again. Cell 3,1 held the 7, and the regrown cell must
        // not bring it back.
        grid.setCols(1);
        grid.setCols(3);
        QCOMPARE(grid.cellValue(3, 1), QVariant());
        grid.setCell(3, 2, u"x"_s, 1);
        grid.clear();
        QCOMPARE(grid.cellValue(3, 2), QVariant());
    }

    // Each row reports the length of the run it belongs to, not just the run's first row: a a b b
    // b c gives 2 2 3 3 3 1. Equal empty texts stay apart.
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
        // Without a fixed column, column 0 is data, and that is where the first field of an added
        // item goes. Keeping only the caption row makes the items start at row 1.
        grid.setFixedCols(0);
        grid.setRows(1);
        for (const QString& text : texts)
            grid.addItem(text);
        grid.setMergeCells(1);
        grid.setMergeCol(0, true);
        grid.refreshMerges();
        QCOMPARE(rowSpans(grid, 0, 1), spans);
    }

    // Column 1 holds two pairs of equal texts and column 2 four equal ones. Free merging gives
    // column 2 a run of 4; modes 3 and 4 break it at the borders of column 1's runs, giving 2 and
    // 2. Mode 2 limits the other direction and changes nothing here, and mode 5 leaves data rows
    // unmerged.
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
        // The leading tab leaves the fixed column 0 empty, so the two texts go to columns 1 and 2.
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

        // Row 2 is the middle of the run of three. Changing it leaves no equal neighbours, so the
        // run breaks into three single cells, not into a shorter run.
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
        // Row 1 and column 0 both lay claim to cell 1,0: it equals its right neighbour and also
        // the cell below. A cell can belong to one span only, so the order of the two passes
        // decides.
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
        // Columns 1 to 4 become the heading. The empty cells 2 and 3 are filled with a space
        // because empty texts never merge; the two equal spaces then form one span. Column 0 lies
        // outside and keeps neither its look nor a filler.
        grid.dressAsCaptionRow(2, 1, 4);
        grid.refreshMerges();
        QCOMPARE(grid.textMatrix(2, 0), QString());
        QCOMPARE(grid.textMatrix(2, 2), u" "_s);
        QCOMPARE(grid.textMatrix(2, 3), u" "_s);
        QCOMPARE(grid.gridModel()->cellBackColor(2, 1), grid.palette().button().color());
        QVERIFY(!grid.gridModel()->cellBackColor(2, 0).isValid());
        QVERIFY(grid.mergeRow(2));
        QCOMPARE(grid.columnSpan(2, 2), 2);
        // The grid has five columns, so a heading reaching for 9 is refused.
        QCOMPARE(errorOf([&] { grid.dressAsCaptionRow(2, 1, 9); }), platform::invalidIndexError);
    }

    // All three rows hold the same text, but the run may not cross from the caption into the data:
    // row 0 stays single and rows 1 and 2 join.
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

    // The grid starts with three rows, so index -1 appends at row 3, while another index names the
    // row the item takes. Missing fields become empty cells, and a fourth field is dropped because
    // there are only three columns.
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
        // After an append the old row 2 is still at 2; after an insert at 1 or 2 it has moved to
        // 3.
        QCOMPARE(grid.textMatrix(at == 3 ? 2 : 3, 0), u"2,0"_s);   // the old last row moved or stayed
    }

    void removeItem()
    {
        FlexGrid grid;
        grid.setRows(4);
        fillCoordinates(grid);
        // The old row 3 moves up into the gap, so its text "3,1" is now read at row 2.
        grid.removeItem(2);
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(grid.textMatrix(2, 1), u"3,1"_s);
        // Three rows remain, so 3 is now just past the end, though it was a valid row before the
        // removal.
        QCOMPARE(errorOf([&] { grid.removeItem(3); }), platform::invalidIndexError);
        QCOMPARE(errorOf([&] { grid.removeItem(0); }), platform::invalidIndexError);   // a caption row
        QCOMPARE(errorOf([&] { grid.addItem(u"x"_s, 5); }), platform::invalidIndexError);
    }

    // The removed row was both the last and the current one, so the current cell steps back to row
    // 1 and the view's index goes with it.
    void removingTheLastRowKeepsACurrentCell()
    {
        FlexGrid grid;
        grid.setRows(3);
        grid.setRow(2);
        grid.removeItem(2);
        QCOMPARE(grid.row(), 1);
        QCOMPARE(grid.currentIndex(), grid.model()->index(1, 1));
    }

    // The loop starts at row 0 and column 0, so caption texts must be gone as well, while the row
    // and column counts stay.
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
        // Reads the looks through the model's roles, the way a view asks for them, instead of
        // through the grid's own getters.
        const auto data = [&](int r, int c, int role) { return grid.model()->index(r, c).data(role); };
        QCOMPARE(data(1, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(231, 252, 254));
        QCOMPARE(data(2, 2, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
        QVERIFY(data(2, 2, Qt::FontRole).value<QFont>().underline());
        // A cell with nothing set for its font gives no font at all, so the view's own font
        // applies.
        QVERIFY(!data(2, 1, Qt::FontRole).isValid());
        QCOMPARE(data(2, 1, Qt::DecorationRole).value<QPixmap>().size(), QSize(4, 4));

        grid.removeItem(1);   // row 2 moves up and keeps its look
        // The coloured row 1 is gone, and the row that took its place never had a colour. The
        // underline and picture set on row 2 are now found on row 1.
        QVERIFY(!grid.gridModel()->cellBackColor(1, 1).isValid());
        QVERIFY(grid.gridModel()->cellFontUnderline(1, 2));
        QCOMPARE(errorOf([&] { grid.setCellBackColor(5, 0, Qt::red); }), platform::invalidIndexError);
        grid.clear();
        QVERIFY(!grid.gridModel()->cellFontUnderline(1, 2));
        QVERIFY(grid.gridModel()->cellPicture(1, 1).isNull());
    }

    // A row's key goes with the row through inserts, removals, merges and a
    // shorter grid, and clear() or a regrown row leaves none.
    void rowKeysGoWithTheirRow()
    {
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        // Rows 1 to 3 get keys 101, 102 and 103, so a key found later tells which row it came
        // with.
        for (int r = 1; r < 4; ++r)
            grid.setRowKey(r, qint64(100 + r));
        QVERIFY(!grid.rowKey(0).isValid());
        grid.addItem(u"new\tline"_s, 2);   // rows 2 and 3 move down
        QVERIFY(!grid.rowKey(2).isValid());
        QCOMPARE(grid.rowKey(3).toLongLong(), 102);
        QCOMPARE(grid.rowKey(4).toLongLong(), 103);
        // The row with key 101 goes. The inserted row without a key is now row 1, followed by 102
        // and 103.
        grid.removeItem(1);
        QCOMPARE(grid.rowKey(1), QVariant());
        QCOMPARE(grid.rowKey(2).toLongLong(), 102);
        grid.setMergeCells(1);
        grid.setMergeCol(1, true);
        // Rows 2 and 3 now show as one merged cell, yet row 3 must still answer with its own key
        // and not that of the row above.
        grid.setTextMatrix(2, 1, u"same"_s);
        grid.setTextMatrix(3, 1, u"same"_s);
        grid.refreshMerges();
        QCOMPARE(grid.rowKey(3).toLongLong(), 103);
        // A key may be text as well as a number.
        grid.setRowKey(1, u"GW003"_s);
        QCOMPARE(grid.rowKey(1).toString(), u"GW003"_s);
        // Shrinking from four rows to three drops row 3 and its 103; growing back makes a new row
        // without a key.
        grid.setRows(3);   // the last row goes with its key
        grid.setRows(4);
        QVERIFY(!grid.rowKey(3).isValid());
        grid.clear();
        for (int r = 0; r < grid.rows(); ++r)
            QVERIFY(!grid.rowKey(r).isValid());
        QCOMPARE(errorOf([&] { grid.setRowKey(9, 1); }), platform::invalidIndexError);
        QCOMPARE(errorOf([&] { (void)grid.rowKey(-1); }), platform::invalidIndexError);
    }

    // With redraw off, even a turn of the event loop leaves the two equal texts unmerged, so
    // filling a grid does not pay for merges in between. Switching it on applies them at once,
    // before the next turn, which is why no events are processed ahead of the last check.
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

QUENLOR_GUARDED_TEST_MAIN(TestFlexGridCells)
#include "test_FlexGridCells.moc"
