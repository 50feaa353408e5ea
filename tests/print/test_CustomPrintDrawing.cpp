/*
 * Draws form items on a printer that only records its calls, then compares the record with
 * expected positions in millimetres. A data row builds an item, the test hands it to
 * print::drawItem with a fixed page, and the recorded text, line or picture is read back. One
 * printer object serves all the rows, so its record has to be emptied before each of them. Items
 * of the bottom band are measured from 260, the page height of 280 less the band's 20. The
 * decoding of pixel text is also tested directly, without the printer.
 */
#include "platform/core/Conversions.h"
#include "platform/printing/RecordingPrinter.h"
#include "print/CustomPrintDrawing.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::PrintCall;
using print::CustomPrintItem;

namespace {

// The recording printer's 9-point text: 180 twips an em, in millimetres.
constexpr double em = 180 * 25.4 / 1440;
// A fixed time keeps the expected texts independent of the clock. Month 3 and minute 6 differ, so
// a pattern that mixed up the two would show.
const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));

// Names and values are paired by position: 金额 stands second in headerNames and takes the second
// value, 1234.5. The bottom lists hold a different name, which lets a test tell the two lookups
// apart.
print::PageContext pageTwoOfThree()
{
    print::PageContext page;
    page.pageHeight = 280;
    page.bottomHeight = 20;
    page.page = 2;
    page.pageCount = 3;
    page.now = now;
    page.headerNames = {u"部门名称"_s, u"金额"_s};
    page.headerValues = {u"工程部"_s, u"1234.5"_s};
    page.bottomNames = {u"制表人"_s};
    page.bottomValues = {u"张伟"_s};
    return page;
}

// The font size stays empty, which prints at 9 points, so widths counted in em hold. Height,
// wrapping and font styles are left alone too; a test that needs them sets them on the returned
// item.
CustomPrintItem item(const QString& kind, double t, double l, double w, int align, const QString& content = {},
                     const QString& pattern = {})
{
    CustomPrintItem i;
    i.类别 = kind;
    i.T = t;
    i.L = l;
    i.W = w;
    i.对齐 = qint16(align);
    i.内容 = content;
    i.FormatString = pattern;
    i.字体 = u"宋体"_s;
    return i;
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data feeds its rows to the slot of
// the same name without that ending, so the two must be renamed together.
class TestCustomPrintDrawing : public QObject {
    Q_OBJECT
    platform::RecordingPrinter printer_;

    void draw(const CustomPrintItem& i) { print::drawItem(printer_, i, pageTwoOfThree()); }

private slots:
    // Qt Test runs this before every test function and every data row. Without it the calls of one
    // row would still be counted in the next, and the checks for exactly one call would fail.
    void init()
    {
        printer_.reset();
        printer_.setScaleMode(platform::ScaleMode::Millimeters);
    }

    void placesTheText_data()
    {
        QTest::addColumn<CustomPrintItem>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("header text at the top of the page") << item(u"文字"_s, 0, 10, 50, 0, u"合计"_s) << u"合计"_s << 10.0 << 0.0;
        QTest::newRow("bottom text at the top of the bottom band")
            << item(u"底部文字"_s, 0, 10, 50, 0, u"合计"_s) << u"合计"_s << 10.0 << 260.0;
        QTest::newRow("bottom text below its top") << item(u"底部文字"_s, 5, 10, 50, 0, u"合计"_s) << u"合计"_s << 10.0 << 265.0;
        // A full-width character is one em wide, 3.175 mm, so 合计 takes 6.35 and starts at 10 + 50
        // - 6.35 = 53.65.
        QTest::newRow("right") << item(u"文字"_s, 3, 10, 50, 1, u"合计"_s) << u"合计"_s << 60 - 2 * em << 3.0;
        QTest::newRow("centred") << item(u"文字"_s, 3, 10, 50, 2, u"合计"_s) << u"合计"_s << (50 - 2 * em) / 2 + 10 << 3.0;
        // Four characters take 12.7 in a box of 4, so the start is (4 - 12.7) / 2 + 10 = 5.65: the
        // text sticks out evenly on both sides and is not clipped or moved back to 10.
        QTest::newRow("centred, wider than the box, left of L")
            << item(u"文字"_s, 3, 10, 4, 2, u"合计合计"_s) << u"合计合计"_s << (4 - 4 * em) / 2 + 10 << 3.0;
        QTest::newRow("right, wider than the box") << item(u"文字"_s, 3, 10, 4, 1, u"合计"_s) << u"合计"_s << 14 - 2 * em << 3.0;
        // Only 1 and 2 move the text. Other numbers, negative ones included, leave it at the left
        // edge.
        QTest::newRow("alignment 0 is left") << item(u"文字"_s, 3, 10, 50, 0, u"A"_s) << u"A"_s << 10.0 << 3.0;
        QTest::newRow("alignment 3 is left") << item(u"文字"_s, 3, 10, 50, 3, u"A"_s) << u"A"_s << 10.0 << 3.0;
        QTest::newRow("alignment -1 is left") << item(u"文字"_s, 3, 10, 50, -1, u"A"_s) << u"A"_s << 10.0 << 3.0;
        QTest::newRow("literal text is never formatted") << item(u"文字"_s, 0, 0, 9, 0, u"12"_s, u"0.00"_s) << u"12"_s << 0.0 << 0.0;
        QTest::newRow("page number, plain") << item(u"页码"_s, 0, 0, 9, 0) << u"2"_s << 0.0 << 0.0;
        // The 0 in the pattern is the digit place that the page number 2 fills. The item sits 1
        // below the top of the band, hence 261.
        QTest::newRow("page number, formatted") << item(u"底部页码"_s, 1, 0, 9, 0, {}, u"第0页"_s) << u"第2页"_s << 0.0 << 261.0;
        QTest::newRow("page count") << item(u"页数"_s, 0, 0, 9, 0) << u"3"_s << 0.0 << 0.0;
        QTest::newRow("page count, formatted") << item(u"底部页数"_s, 0, 0, 9, 0, {}, u"共0页"_s) << u"共3页"_s << 0.0 << 260.0;
        QTest::newRow("time, default text") << item(u"时间"_s, 0, 0, 9, 0) << platform::rt::format(now) << 0.0 << 0.0;
        // In these patterns nn stands for the minutes, while mm after the year is the month.
        QTest::newRow("time, formatted") << item(u"底部时间"_s, 0, 0, 9, 0, {}, u"yyyy-mm-dd hh:nn"_s)
                                         << u"2026-03-04 05:06"_s << 0.0 << 260.0;
        QTest::newRow("field") << item(u"字段"_s, 7, 20, 9, 0, u"部门名称"_s) << u"工程部"_s << 20.0 << 7.0;
        // The page holds the value as the text 1234.5, yet the number pattern applies to it and
        // gives 1234.50.
        QTest::newRow("field, formatted") << item(u"字段"_s, 7, 20, 9, 0, u"金额"_s, u"0.00"_s) << u"1234.50"_s << 20.0 << 7.0;
        QTest::newRow("bottom field") << item(u"底部字段"_s, 2, 20, 9, 0, u"制表人"_s) << u"张伟"_s << 20.0 << 262.0;
        // A name that is not found still records one text call, with an empty text at the item's
        // place.
        QTest::newRow("bottom field is not a header name") << item(u"底部字段"_s, 2, 20, 9, 0, u"部门名称"_s) << QString() << 20.0 << 262.0;
        QTest::newRow("field not among the names") << item(u"字段"_s, 7, 20, 9, 0, u"其它"_s) << QString() << 20.0 << 7.0;
    }
    void placesTheText()
    {
        // From here on the fetched variable hides the helper function item().
        QFETCH(CustomPrintItem, item);
        QFETCH(QString, text);
        QFETCH(double, x);
        QFETCH(double, y);
        draw(item);
        const QList<PrintCall> texts = printer_.callsOf(PrintCall::Kind::Text);
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first().text, text);
        // QCOMPARE allows doubles a tiny relative difference, so sums such as 60 - 2 * em need not
        // match to the last bit.
        QCOMPARE(texts.first().x, x);
        QCOMPARE(texts.first().y, y);
    }

    void otherKindsDrawNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("list text") << u"列表文字"_s;
        QTest::newRow("list field") << u"列表字段"_s;
        QTest::newRow("running number") << u"序号"_s;
        QTest::newRow("list line") << u"列表线段"_s;
        QTest::newRow("unknown") << u"备注"_s;
        // The kind is compared whole: one trailing blank makes it unknown.
        QTest::newRow("kind with a blank") << u"文字 "_s;
    }
    // The content is an existing header name, so a kind wrongly treated as a field would print 工程部
    // and be noticed.
    void otherKindsDrawNothing()
    {
        QFETCH(QString, kind);
        CustomPrintItem i = item(kind, 5, 10, 50, 0, u"部门名称"_s);
        i.字号 = u"12"_s;
        i.粗体 = true;
        draw(i);
        QVERIFY(printer_.calls.isEmpty());
        // The font and the current y are set all the same.
        QCOMPARE(printer_.fontSize(), 12.0);
        QVERIFY(printer_.fontBold());
        QCOMPARE(printer_.currentY(), kind.contains(u"底部"_s) ? 265.0 : 5.0);
    }

    void fontOfTheItem_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("points");
        QTest::newRow("empty is 9") << QString() << 9.0;
        QTest::newRow("decimal") << u"10.5"_s << 10.5;
        QTest::newRow("not a number is 9") << u"大"_s << 9.0;
    }
    // Bold is left unset while the other three styles are set, which shows that the flags reach
    // the printer independently.
    void fontOfTheItem()
    {
        QFETCH(QString, size);
        QFETCH(double, points);
        CustomPrintItem i = item(u"文字"_s, 0, 0, 10, 0, u"A"_s);
        i.字体 = u"黑体"_s;
        i.字号 = size;
        i.斜体 = true;
        i.下划线 = true;
        i.删除线 = true;
        draw(i);
        const PrintCall c = printer_.callsOf(PrintCall::Kind::Text).first();
        QCOMPARE(c.fontName, u"黑体"_s);
        QCOMPARE(c.fontSize, points);
        QVERIFY(!c.bold);
        QVERIFY(c.italic && c.underline && c.strikethru);
    }

    void wrapsAField_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<double>>("pitches");   // each line's y below y0, in line pitches
        // The empty paragraph records no text but still takes a line, so CD stands two pitches
        // down.
        QTest::newRow("three paragraphs, the middle one empty")
            << u"AB\r\n\r\nCD"_s << 100.0 << 1.0 << QStringList{u"AB"_s, u"CD"_s} << QList<double>{0, 2};
        QTest::newRow("one and a half spacing")
            << u"AB\r\n\r\nCD"_s << 100.0 << 1.5 << QStringList{u"AB"_s, u"CD"_s} << QList<double>{0, 2};
        QTest::newRow("spacing 0 prints every line at y0")
            << u"AB\r\nCD\r\nEF"_s << 100.0 << 0.0 << QStringList{u"AB"_s, u"CD"_s, u"EF"_s} << QList<double>{0, 0, 0};
        // The width is one em, 3.175, and a half-width character takes half of that. A ends at
        // 1.5875; B reaches 3.175 and stays, and the break comes after it.
        QTest::newRow("broken at the width, the reaching character kept")
            << u"ABCDE"_s << 2 * em / 2 << 1.0 << QStringList{u"AB"_s, u"CD"_s, u"E"_s} << QList<double>{0, 1, 2};
        QTest::newRow("a filled last line leaves an empty one")
            << u"ABCD\r\nX"_s << 2 * em / 2 << 1.0 << QStringList{u"AB"_s, u"CD"_s, u"X"_s} << QList<double>{0, 1, 3};
        QTest::newRow("full-width characters")
            << u"部门名称"_s << 2 * em << 1.0 << QStringList{u"部门"_s, u"名称"_s} << QList<double>{0, 1};
        QTest::newRow("width 0 puts each character on a line")
            << u"AB"_s << 0.0 << 1.0 << QStringList{u"A"_s, u"B"_s} << QList<double>{0, 1};
        // Unlike a field without wrapping, an empty value records no call at all.
        QTest::newRow("empty value") << QString() << 100.0 << 1.0 << QStringList{} << QList<double>{};
    }
    void wrapsAField()
    {
        QFETCH(QString, value);
        QFETCH(double, width);
        QFETCH(double, spacing);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, pitches);
        print::PageContext page = pageTwoOfThree();
        page.bottomValues = {value};
        CustomPrintItem i = item(u"底部字段"_s, 3, 12, width, 2, u"制表人"_s, u"0.00"_s);   // alignment and pattern ignored
        i.换行 = true;
        i.行间距 = spacing;
        print::drawItem(printer_, i, page);
        const QList<PrintCall> texts = printer_.callsOf(PrintCall::Kind::Text);
        // Checked first because the loop below indexes lines and pitches by the recorded calls.
        QCOMPARE(texts.size(), lines.size());
        for (qsizetype k = 0; k < texts.size(); ++k) {
            QCOMPARE(texts.at(k).text, lines.at(k));
            QCOMPARE(texts.at(k).x, 12.0);
            // The base is 260 + 3. At spacing 1.5 a line two pitches down is at 263 + 2 * 3.175 *
            // 1.5 = 272.525.
            QCOMPARE(texts.at(k).y, 263 + pitches.at(k) * em * spacing);
        }
    }

    void drawsLines_data()
    {
        QTest::addColumn<CustomPrintItem>("item");
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<platform::DrawStyle>("style");
        QTest::addColumn<int>("width");
        // For a line, 字体 holds the number of the draw style and 字号 the thickness, at 4 pixels to
        // the unit: 0.5 gives 2 pixels.
        CustomPrintItem vertical = item(u"线段"_s, 20, 10, 10, 0);
        vertical.H = 80;
        vertical.字体 = u"3"_s;
        vertical.字号 = u"0.5"_s;
        CustomPrintItem diagonal = item(u"线段"_s, 0, 0, 100, 0);
        diagonal.H = 50;
        diagonal.字体 = u"1"_s;
        diagonal.字号 = u"0.25"_s;
        // Both ends shift with the band: 0 becomes 260 and 5 becomes 265.
        CustomPrintItem bottom = item(u"底部线段"_s, 0, 10, 190, 0);
        bottom.H = 5;
        bottom.字体 = u"2"_s;
        bottom.字号 = u"0.375"_s;   // 1.5 pixels, rounded half to even
        // Style 9 falls back to a solid line, and a thickness of 0 is raised to 1 pixel.
        CustomPrintItem outOfRange = item(u"线段"_s, 1, 0, 10, 0);
        outOfRange.H = 1;
        outOfRange.字体 = u"9"_s;
        outOfRange.字号 = u"0"_s;
        // The last two numbers give the end point, not a size: 10 and 80 end the line at (10, 80).
        QTest::newRow("vertical, L = W") << vertical << QLineF(10, 20, 10, 80) << platform::DrawStyle::Dot << 2;
        QTest::newRow("diagonal") << diagonal << QLineF(0, 0, 100, 50) << platform::DrawStyle::Solid << 1;
        QTest::newRow("bottom band") << bottom << QLineF(10, 260, 190, 265) << platform::DrawStyle::Dash << 2;
        QTest::newRow("style and width out of range") << outOfRange << QLineF(0, 1, 10, 1) << platform::DrawStyle::Solid << 1;
    }
    void drawsLines()
    {
        QFETCH(CustomPrintItem, item);
        QFETCH(QLineF, line);
        QFETCH(platform::DrawStyle, style);
        QFETCH(int, width);
        draw(item);
        QCOMPARE(printer_.calls.size(), 1);
        const PrintCall c = printer_.calls.first();
        QCOMPARE(c.kind, PrintCall::Kind::Line);
        QCOMPARE(QLineF(c.x, c.y, c.x2, c.y2), line);
        QCOMPARE(c.drawStyle, style);
        QCOMPARE(c.drawWidth, width);
        QCOMPARE(printer_.drawStyle(), style);   // the pen stays set
    }

    // The lowest byte of a value is red, so 255 is red, 65280 green and 16711680 blue. The value
    // -1 leaves the pixel transparent.
    void pixelTextMakesThePicture_data()
    {
        QTest::addColumn<QString>("pixels");
        QTest::addColumn<QList<QRgb>>("row0");
        QTest::addColumn<QList<QRgb>>("row1");
        const QRgb none = qRgba(0, 0, 0, 0);
        // Splitting at CR LF gives four parts. The last two are dropped, which leaves two rows.
        QTest::newRow("rows ending in a blank")
            << u"255 65280 \r\n16711680 -1 \r\n\r\n"_s << QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0)}
            << QList<QRgb>{qRgb(0, 0, 255), none};
        QTest::newRow("a row not ending in a blank loses its last value")
            << u"255 65280\r\n16711680 255\r\n\r\n"_s << QList<QRgb>{qRgb(255, 0, 0), none}
            << QList<QRgb>{qRgb(0, 0, 255), none};
        // There are only two parts here, and both are dropped, so the picture keeps its size but
        // has no pixel set.
        QTest::newRow("the last two CR LF parts are no rows")
            << u"255 255 \r\n255 255 "_s << QList<QRgb>{none, none} << QList<QRgb>{none, none};
        QTest::newRow("fractions round half to even, text reads as 0")
            << u"254.5 x \r\n\r\n\r\n"_s << QList<QRgb>{qRgb(254, 0, 0), qRgb(0, 0, 0)} << QList<QRgb>{none, none};
    }
    void pixelTextMakesThePicture()
    {
        QFETCH(QString, pixels);
        QFETCH(QList<QRgb>, row0);
        QFETCH(QList<QRgb>, row1);
        // The size is given in twips, 15 to a pixel, so 30 by 30 makes a picture of 2 by 2 pixels.
        const QImage picture = print::显示图片(pixels, 30, 30);
        QCOMPARE(picture.size(), QSize(2, 2));
        for (int x = 0; x < 2; ++x) {
            QCOMPARE(picture.pixel(x, 0), row0.at(x));
            QCOMPARE(picture.pixel(x, 1), row1.at(x));
        }
    }

    void drawsThePictureAtItsOwnSize()
    {
        // The size again counts twips: 300 by 150 gives 20 by 10 pixels, or about 5.29 by 2.65 mm
        // on the page. The few values in the text do not change that size.
        CustomPrintItem header = item(u"图片"_s, 5, 10, 300, 0, u"255 255 255 \r\n255 \r\n\r\n"_s);
        header.H = 150;
        CustomPrintItem bottom = header;
        bottom.类别 = u"底部图片"_s;
        draw(header);
        draw(bottom);
        const QList<PrintCall> pictures = printer_.callsOf(PrintCall::Kind::Picture);
        QCOMPARE(pictures.size(), 2);
        const double mm = 25.4 / 1440;
        QCOMPARE(pictures.at(0).pictureSize, QSize(20, 10));
        QCOMPARE(QRectF(QPointF(pictures.at(0).x, pictures.at(0).y), QPointF(pictures.at(0).x2, pictures.at(0).y2)),
                 QRectF(10, 5, 300 * mm, 150 * mm));
        QCOMPARE(pictures.at(1).y, 265.0);
    }

    // The item has pixel text but a width of 0, so there is no picture to print and no call is
    // recorded.
    void emptyPictureDrawsNothing()
    {
        draw(item(u"图片"_s, 5, 10, 0, 0, u"255 \r\n\r\n"_s));
        QVERIFY(printer_.calls.isEmpty());
    }
};

// No GUI application is started; QImage works without one. The moc file is included below because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCustomPrintDrawing)
#include "test_CustomPrintDrawing.moc"
