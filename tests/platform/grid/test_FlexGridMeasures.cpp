#include "platform/grid/FlexGridHelpers.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"

// The grid's measures: column widths, their shares, and how text is measured.
class TestFlexGridMeasures : public QObject {
    Q_OBJECT

private slots:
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
    // A column capped at the width a text needs (fittingWidthOf) shows that
    // text whole once it holds it, and cuts one a character longer.
    void aColumnCappedAtATextShowsItWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("the widest amount kept") << u"549755813888.00"_s;
        QTest::newRow("a name") << u"阳光花园二期综合维修工程一部"_s;
    }
    void aColumnCappedAtATextShowsItWhole()
    {
        QFETCH(QString, text);
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(2);
        grid.resize(900, 200);
        grid.setColWidth(1, 300);
        grid.setWidthCap(1, grid.fittingWidthOf(text));
        grid.setTextMatrix(1, 1, text);
        grid.setTextMatrix(2, 1, text + u'9');
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.fittingWidthOf(text), grid.fittingWidth(1, 1));
        grid.widenColumnTo(1, 1);
        grid.widenColumnTo(2, 1);
        QCOMPARE(grid.cellTip(1, 1), QString());
        QCOMPARE(grid.cellTip(2, 1), text + u'9');
    }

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

    // A title that gives way takes the room beyond the others' texts until
    // its titles show whole; in a grid narrower still, the names and dates
    // marked to narrow give way to their headings (a cut text is the cell's
    // tip), then the title to its own heading, so that the actions stay in
    // view; the number and the actions keep their texts whole.
    void aTitleTakesTheRoomThenTheColumnsNarrowToTheirHeadings_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<bool>("titleWhole");
        QTest::addColumn<bool>("datesWhole");
        QTest::newRow("room for the title beside the others' texts") << 520 << true << true;
        QTest::newRow("the dates at their heading") << 330 << false << false;
        QTest::newRow("the title at its heading") << 220 << false << false;
    }

    void aTitleTakesTheRoomThenTheColumnsNarrowToTheirHeadings()
    {
        QFETCH(int, gridWidth);
        QFETCH(bool, titleWhole);
        QFETCH(bool, datesWhole);
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(5);
        grid.setFixedCols(0);
        const QStringList heads{u"序"_s, u"标题"_s, u"发出人"_s, u"发送时间"_s, u"操作"_s};
        for (int c = 0; c < 5; ++c) {
            grid.setTextMatrix(0, c, heads[c]);
            grid.setColWidth(c, 2400);
        }
        const QString title = u"阳光花园外墙维修工程款支付"_s;
        grid.setTextMatrix(1, 0, u"1"_s);
        grid.setTextMatrix(1, 1, title);
        grid.setTextMatrix(1, 2, u"欧阳志远"_s);
        grid.setTextMatrix(1, 3, u"2026-12-01 09:05:03"_s);
        grid.setTextMatrix(1, 4, u"审批"_s);
        grid.setTextMatrix(2, 0, u"2"_s);
        grid.setTextMatrix(2, 4, u"阅处"_s);
        grid.setNarrowsToCaption(2, true);
        grid.setNarrowsToCaption(3, true);
        grid.setGivingWay(1, 1200);
        grid.resize(gridWidth, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();
        const auto whole = [&](int r, int c) { return grid.fittingWidth(r, c) <= grid.colWidth(c) + 15; };
        QVERIFY2(grid.columnViewportPosition(4) + grid.columnWidth(4) <= grid.viewport()->width(),
                 "the actions in view");
        QVERIFY(whole(1, 0));
        QVERIFY(whole(1, 4));
        QCOMPARE(whole(1, 1), titleWhole);
        QCOMPARE(grid.cellTip(1, 1).isEmpty(), titleWhole);
        QCOMPARE(whole(1, 3), datesWhole);
        QCOMPARE(grid.cellTip(1, 3).isEmpty(), datesWhole);
        for (int c = 0; c < 5; ++c)
            QVERIFY2(whole(0, c), qPrintable(heads[c]));
        // Printouts keep the widths given.
        QCOMPARE(grid.printedWidth(3), 2400);
    }

    // A grid short of room: its columns give up the room beyond their texts,
    // by themselves, so that the last column stands in view; none narrows
    // below a text it holds; printouts keep the widths given; the room comes
    // back as the grid widens, and a longer text takes back what it needs.
    // Every grid, whatever its last column holds (an action, an amount, a
    // decision): short of room, the others give up what their texts leave.
    // A grid whose design keeps its widths scrolls instead.
    void columnsGiveUpTheRoomBeyondTheirTexts_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("操作") << u"操作"_s << u"审批"_s << false;
        QTest::newRow("金额") << u"金额"_s << u"14,814,813.60"_s << false;
        QTest::newRow("是否同意") << u"是否同意"_s << u"同意"_s << false;
        QTest::newRow("widths kept") << u"金额"_s << u"14,814,813.60"_s << true;
    }
    void columnsGiveUpTheRoomBeyondTheirTexts()
    {
        QFETCH(QString, heading);
        QFETCH(QString, text);
        QFETCH(bool, keeps);
        FlexGrid grid;
        grid.setRows(3);
        grid.setCols(4);
        grid.setFixedCols(0);
        grid.setKeepsWidths(keeps);
        const QStringList heads{u"序"_s, u"报销人"_s, u"报批日期"_s, heading};
        for (int c = 0; c < 4; ++c) {
            grid.setTextMatrix(0, c, heads[c]);
            grid.setColWidth(c, 2400);
        }
        grid.setTextMatrix(1, 0, u"1"_s);
        grid.setTextMatrix(1, 1, u"张伟"_s);
        grid.setTextMatrix(1, 2, u"2026-12-01"_s);
        grid.setTextMatrix(1, 3, text);
        grid.widenColumnTo(1, 3);
        const int given = grid.colWidth(1);
        grid.resize(900, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.colWidth(1), given);
        const auto lastInView = [&] {
            return grid.columnViewportPosition(3) + grid.columnWidth(3) <= grid.viewport()->width();
        };
        const auto textsWhole = [&] {
            for (int r = 0; r < grid.rows(); ++r)
                for (int c = 0; c < grid.cols(); ++c)
                    if (!grid.textMatrix(r, c).isEmpty() && grid.fittingWidth(r, c) > grid.colWidth(c) + 15)
                        return false;
            return true;
        };
        grid.resize(380, 200);
        QCoreApplication::processEvents();
        if (keeps) {
            QVERIFY(!lastInView());
            QCOMPARE(grid.colWidth(1), given);
            return;
        }
        QVERIFY(lastInView());
        QVERIFY(textsWhole());
        QVERIFY(grid.colWidth(1) < given);
        QCOMPARE(grid.printedWidth(1), given);
        // A longer name takes back the room it needs.
        grid.setTextMatrix(2, 1, u"欧阳志远（工程部）"_s);
        QCoreApplication::processEvents();
        QVERIFY(textsWhole());
        QVERIFY(lastInView());
        // Wide again, every column has the width it was given.
        grid.resize(900, 200);
        QCoreApplication::processEvents();
        for (int c = 0; c < 4; ++c)
            QCOMPARE(grid.colWidth(c), given);
        // Far too narrow, no column goes below its texts: the grid scrolls.
        grid.resize(150, 200);
        QCoreApplication::processEvents();
        QVERIFY(textsWhole());
        QVERIFY(!lastInView());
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

    // Rows that follow a column stand as high as its texts wrapped at its
    // width, never lower than a one-line row or than the height code gave
    // the row: as the column narrows and widens (code giving it a width, or
    // the grid resized around a column that gives way) and as a text
    // changes, a row growing and shrinking with them.
    void rowsFollowTheirWrappedTexts_data()
    {
        QTest::addColumn<bool>("givingWay");
        QTest::newRow("code gives the width") << false;
        QTest::newRow("the grid is resized") << true;
    }

    void rowsFollowTheirWrappedTexts()
    {
        QFETCH(bool, givingWay);
        FlexGrid grid;
        grid.setRows(4);
        grid.setCols(3);
        grid.setFixedCols(0);
        grid.resize(400, 400);
        for (int c = 0; c < 3; ++c)
            grid.setColWidth(c, 1500);
        grid.setTextMatrix(0, 1, u"意见"_s);
        const QString opinion = QString(u"服务态度良好，投诉处理及时。"_s).repeated(4);
        grid.setTextMatrix(1, 1, opinion);
        grid.setTextMatrix(2, 1, u"同意"_s);
        grid.setRowHeight(3, 900);   // a row code made taller
        grid.setRowsFollow({1});
        QVERIFY(grid.wordWrap());
        if (givingWay)
            grid.setGivingWay(1, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int line = grid.rowHeight(0);   // a caption row keeps the one-line height

        // Each step narrows or widens the column, then checks every row.
        const auto widthTo = [&](int gridPixels, int colTwips) {
            if (givingWay)
                grid.resize(gridPixels, 400);
            else
                grid.setColWidth(1, colTwips);
            QCoreApplication::processEvents();
        };
        const auto checkRows = [&](const char* when) {
            for (int r = 1; r < 4; ++r) {
                const int least = r == 3 ? 900 : line;
                const int wanted = std::max(least, grid.wrappedHeight(r, 1));
                QVERIFY2(qAbs(grid.rowHeight(r) - wanted) <= 15,
                         qPrintable(u"%1: row %2 is %3 twips high, its text needs %4"_s.arg(QString::fromUtf8(when))
                                        .arg(r).arg(grid.rowHeight(r)).arg(wanted)));
                QVERIFY2(testing::readsWhole(&grid, r, 1), qPrintable(u"%1: row %2"_s.arg(QString::fromUtf8(when)).arg(r)));
            }
        };
        widthTo(400, 2400);
        const int narrow = grid.colWidth(1);
        checkRows("narrow");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(grid.rowHeight(1) > 2 * line);
        QCOMPARE(grid.rowHeight(2), line);
        QCOMPARE(grid.rowHeight(3), 900);
        const int wrapped = grid.rowHeight(1);

        widthTo(300, 1200);
        QVERIFY(grid.colWidth(1) < narrow);
        checkRows("narrower");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(grid.rowHeight(1) > wrapped);

        widthTo(2500, 30000);
        checkRows("wide");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(grid.rowHeight(1), line);   // the opinion on one line again
        QCOMPARE(grid.rowHeight(3), 900);

        // The texts change: a row shrinks to a short one and grows to a long one.
        widthTo(400, 2400);
        grid.setTextMatrix(1, 1, u"同意"_s);
        grid.setTextMatrix(2, 1, opinion);
        grid.setTextMatrix(3, 1, opinion + opinion);
        checkRows("new texts");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(grid.rowHeight(1), line);
        QVERIFY(grid.rowHeight(2) > 2 * line);
        QVERIFY(grid.rowHeight(3) > 900);

        // Rows added with their texts follow too; the height code gave a
        // row stays with it as rows come before it.
        grid.addItem(u"\t"_s + opinion, 1);
        QCOMPARE(grid.rows(), 5);
        QVERIFY(grid.rowHeight(1) > 2 * line);
        QCOMPARE(grid.rowHeight(2), line);
        grid.setTextMatrix(4, 1, QString());
        QCOMPARE(grid.rowHeight(4), 900);
    }

    // A window that sets its columns' widths one by one as the grid is
    // resized (each width it sets moves the opinion that gives way beside
    // them) changes the rows that follow the opinion once: each row takes
    // the height its wrapped text needs at the width the columns settle at,
    // without a height on the way for each width set.
    void rowsFollowOnceAChangeIsDone()
    {
        FlexGrid grid;
        grid.setRows(1);
        grid.setCols(6);
        grid.setFixedCols(0);
        const QStringList headings{u"序"_s, u"部门"_s, u"审批人"_s, u"审批日期"_s, u"审批意见"_s, u"同意"_s};
        for (int c = 0; c < 6; ++c)
            grid.setTextMatrix(0, c, headings[c]);
        // Opinions of every length up to six lines or so: some row's lines
        // change at each few pixels the opinion's width moves.
        const QString opinion = QString(u"服务态度良好，投诉处理及时，"_s).repeated(8);
        for (int r = 1; r <= 100; ++r)
            grid.addItem(u"%1\t物业管理部\t张三\t2026/12/%2\t%3\t√"_s.arg(r).arg(r % 28 + 1)
                             .arg(opinion.left(4 + r)));
        const QList<int> design{450, 1400, 900, 1200, 2800, 500};
        for (int c = 0; c < 6; ++c)
            grid.setColWidth(c, design[c]);
        grid.setRowsFollow({4});
        grid.setGivingWay(4, 1200);
        // Each width in proportion to the grid's, the opinion given way.
        connect(&grid, &FlexGrid::resized, &grid, [&grid, design] {
            for (const int c : {0, 1, 2, 3, 5})
                grid.setColWidth(c, design[c] * grid.width() / 700);
        });
        grid.resize(700, 500);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();
        QHash<int, int> resized;
        connect(grid.verticalHeader(), &QHeaderView::sectionResized, &grid, [&resized](int row) { ++resized[row]; });
        for (const int width : {560, 900, 640}) {
            resized.clear();
            grid.resize(width, 500);
            QCoreApplication::processEvents();
            QVERIFY2(!resized.isEmpty(), qPrintable(u"at %1 no row changed"_s.arg(width)));
            for (auto r = resized.cbegin(); r != resized.cend(); ++r)
                QVERIFY2(r.value() == 1, qPrintable(u"at %1 row %2 changed %3 times"_s.arg(width).arg(r.key()).arg(r.value())));
            for (int r = 1; r < grid.rows(); ++r)
                QVERIFY2(testing::readsWhole(&grid, r, 4), qPrintable(u"at %1 row %2"_s.arg(width).arg(r)));
        }
    }

    // Rows that follow their texts meet the same opinions at the same widths
    // again and again; each row still stands as high as its own text needs in
    // its own look: the same opinion made bold, or the grid's font made
    // larger, gives the row the height a grid that never met the opinion
    // gives it.
    void rowsFollowEachTextInItsLook_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("larger");   // points added to the grid's font
        QTest::newRow("as it was") << false << 0;
        QTest::newRow("bold") << true << 0;
        QTest::newRow("larger font") << false << 6;
        QTest::newRow("bold, larger font") << true << 6;
    }

    void rowsFollowEachTextInItsLook()
    {
        QFETCH(bool, bold);
        QFETCH(int, larger);
        // Bold takes more room for letters than for ideographs.
        const QString opinion = u"已核对 invoices and amounts, agreed"_s;
        // The column just wide enough for the opinion on one line.
        const auto fill = [&opinion](FlexGrid& grid, int width) {
            grid.setRows(3);
            grid.setCols(2);
            grid.setFixedCols(0);
            grid.setTextMatrix(1, 1, opinion);
            grid.setTextMatrix(2, 1, opinion);
            grid.setColWidth(1, width > 0 ? width : grid.fittingWidth(1, 1));
            grid.setRowsFollow({1});
        };
        FlexGrid grid;
        fill(grid, 0);
        const int before = grid.rowHeight(2);
        QCOMPARE(grid.rowHeight(1), before);
        grid.setCellFontBold(2, 1, bold);
        if (larger > 0) {
            QFont font = grid.font();
            font.setPointSize(font.pointSize() + larger);
            grid.setFont(font);
        }

        FlexGrid fresh;
        fresh.setFont(grid.font());
        fill(fresh, grid.colWidth(1));
        fresh.setCellFontBold(2, 1, bold);
        for (int r = 1; r <= 2; ++r)
            QVERIFY2(grid.rowHeight(r) == fresh.rowHeight(r),
                     qPrintable(u"row %1 is %2 twips high, its text needs %3"_s.arg(r).arg(grid.rowHeight(r))
                                    .arg(fresh.rowHeight(r))));
        QCOMPARE(grid.rowHeight(2) > before, bold || larger > 0);   // the opinion wraps
    }

    // The grid keeps what it measured of each text, and measures it again
    // once the text, its look or the grid's font changes: every cell's
    // fitting width, every row's wrapped height and the widths the columns
    // give up room to are those of a grid that met only the texts and looks
    // the first one ends with.
    void measuresFollowEachChange_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"longer texts", "shorter texts", "bold", "underlined", "a row made a caption",
                                   "a larger font"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void measuresFollowEachChange()
    {
        QFETCH(QString, change);
        // A heading, a name with the blanks a caption's padding has, and an
        // opinion the rows follow, in a grid too narrow for the columns'
        // design widths.
        struct Texts {
            QString name = u"欧阳志远  "_s;
            QString opinion = u"已核对发票与明细，金额无误，同意 invoices agreed。"_s.repeated(3);
            bool bold = false;
            bool underline = false;
            int fixedRows = 1;
        };
        const auto fill = [](FlexGrid& grid, const Texts& t) {
            grid.setRows(4);
            grid.setCols(3);
            grid.setFixedCols(0);
            const QStringList headings{u"序"_s, u"审批人"_s, u"审批意见"_s};
            for (int c = 0; c < 3; ++c) {
                grid.setTextMatrix(0, c, headings[c]);
                grid.setColWidth(c, 2400);
            }
            for (int r = 1; r < 4; ++r) {
                grid.setTextMatrix(r, 0, QString::number(r));
                grid.setTextMatrix(r, 1, r == 1 ? t.name : u"张伟"_s);
                grid.setTextMatrix(r, 2, r == 2 ? t.opinion : u"同意"_s);
            }
            grid.setCellFontBold(2, 2, t.bold);
            grid.setCellFontBold(1, 1, t.bold);
            grid.setCellFontUnderline(2, 2, t.underline);
            grid.setFixedRows(t.fixedRows);
            grid.setRowsFollow({2});
        };
        // Shown, then made a little wider, as a user drags its window.
        const auto show = [](FlexGrid& grid, int width) {
            grid.resize(width, 400);
            grid.show();
            QVERIFY(QTest::qWaitForWindowExposed(&grid));
            QCoreApplication::processEvents();
        };
        Texts t;
        FlexGrid grid;
        fill(grid, t);
        show(grid, 300);
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < grid.cols(); ++c)
                (void)grid.fittingWidth(r, c);
        QFont font = grid.font();
        if (change == u"longer texts"_s || change == u"shorter texts"_s) {
            const bool longer = change == u"longer texts"_s;
            t.name = longer ? u"欧阳志远（工程部）  "_s : u"王五"_s;
            t.opinion = longer ? t.opinion.repeated(2) : u"同意。"_s;
            grid.setTextMatrix(1, 1, t.name);
            grid.setTextMatrix(2, 2, t.opinion);
        } else if (change == u"bold"_s) {
            t.bold = true;
            grid.setCellFontBold(2, 2, true);
            grid.setCellFontBold(1, 1, true);
        } else if (change == u"underlined"_s) {
            t.underline = true;
            grid.setCellFontUnderline(2, 2, true);
        } else if (change == u"a row made a caption"_s) {
            t.fixedRows = 2;
            grid.setFixedRows(2);
        } else {
            font.setPointSize(font.pointSize() + 6);
            grid.setFont(font);
        }
        show(grid, 320);

        FlexGrid fresh;
        fresh.setFont(font);
        fill(fresh, t);
        show(fresh, 300);
        show(fresh, 320);
        for (int r = 0; r < grid.rows(); ++r) {
            QCOMPARE(grid.rowHeight(r), fresh.rowHeight(r));
            for (int c = 0; c < grid.cols(); ++c)
                QCOMPARE(grid.fittingWidth(r, c), fresh.fittingWidth(r, c));
        }
        for (int c = 0; c < grid.cols(); ++c)
            QCOMPARE(grid.colWidth(c), fresh.colWidth(c));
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
};

QUENLOR_GUARDED_TEST_MAIN(TestFlexGridMeasures)
#include "test_FlexGridMeasures.moc"
