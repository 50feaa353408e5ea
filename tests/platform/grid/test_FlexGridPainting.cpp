#include "platform/grid/FlexGridHelpers.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"

#include <QTextLayout>

// How the grid draws its cells: captions, alignment, bold cells, pictures, and text cut short.
class TestFlexGridPainting : public QObject {
    Q_OBJECT

private slots:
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

    // A text taller than its cell ends on the last line the cell holds
    // whole, and that line ends with "…": nothing of a further line shows,
    // selected or not, in a row of a whole number of lines or not, top or
    // centred, where the cell wraps a long text in a row as high as the view
    // and where a one-line row shows a text of two lines. The whole text is
    // the cell's tip.
    void aCutTextEndsOnItsLastWholeLine_data()
    {
        using namespace platform::gridAlign;
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<double>("lines");   // the lines a wrapping row is high
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("selected");
        for (const bool selected : {false, true}) {
            const QString chosen = selected ? u", selected"_s : QString();
            for (const double lines : {4.0, 4.3, 4.7})
                for (const int alignment : {leftTop, leftCentre})
                    QTest::newRow(qPrintable(u"%1 lines, %2%3"_s.arg(lines)
                                                 .arg(alignment == leftTop ? u"top"_s : u"centred"_s, chosen)))
                        << true << lines << alignment << selected;
            QTest::newRow(qPrintable(u"two lines in a row of one"_s + chosen)) << false << 1.0 << leftCentre << selected;
        }
    }

    void aCutTextEndsOnItsLastWholeLine()
    {
        QFETCH(bool, wraps);
        QFETCH(double, lines);
        QFETCH(int, alignment);
        QFETCH(bool, selected);
        QString text = u"服务质量总体良好\r\n报修处理及时"_s;
        if (wraps) {
            text.clear();
            for (int i = 1; i <= 8; ++i)
                text += u"说明第%1段：服务质量总体良好，报修处理及时。"_s.arg(i);
        }
        FlexGrid grid;
        grid.setRows(2);
        grid.setCols(3);
        grid.setFixedRows(1);
        grid.setColWidth(1, 1800);
        grid.setColAlignment(1, alignment);
        grid.setTextMatrix(0, 1, u"说明"_s);
        grid.setTextMatrix(1, 0, u"1"_s);
        grid.setTextMatrix(1, 1, text);
        if (wraps)
            grid.setRowsFollow({1});
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        if (wraps) {
            // The view below the heading made `lines` of the text high (and
            // the grid line): the row takes it all.
            QTextLayout layout(text, grid.font());
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(100);
            layout.endLayout();
            const int room = qCeil(lines * line.height()) + 1;
            const int now = grid.viewport()->height() - grid.verticalHeader()->sectionSize(0);
            grid.resize(grid.width(), grid.height() + room - now);
            QTRY_COMPARE(grid.verticalHeader()->sectionSize(1), room);
        }
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(grid, 1, selected ? 1 : 2));
        QCOMPARE(grid.selectionModel()->isSelected(grid.model()->index(1, 1)), selected);
        const QString shown = grid.shownText(1, 1);
        QVERIFY2(shown.endsWith(u'…'), qPrintable(shown));
        QCOMPARE(shown.count(QChar::LineSeparator), wraps ? int(lines) - 1 : 0);
        QString kept = shown.chopped(1);
        kept.remove(QChar::LineSeparator);
        QVERIFY2(text.startsWith(kept), qPrintable(kept));
        QCOMPARE(grid.cellTip(1, 1), text);
        const QString wrong = testing::linesDrawnCut(&grid, 1, 1);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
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
};

QUENLOR_GUARDED_TEST_MAIN(TestFlexGridPainting)
#include "test_FlexGridPainting.moc"
