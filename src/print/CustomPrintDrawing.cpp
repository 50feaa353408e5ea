/*
 * Turns single format items into printer calls. drawItem handles the header and bottom kinds,
 * finding the item's top and choosing the drawing by kind, while the list band calls the font, pen
 * and alignment helpers directly. The printer's current font, pen and position are shared state:
 * the font must be set before text is measured or printed, and the pen before a line is drawn.
 */
#include "print/CustomPrintDrawing.h"

#include "platform/core/Conversions.h"
#include "platform/printing/Printer.h"


using namespace Qt::StringLiterals;

namespace print {

namespace {

namespace rt = platform::rt;

// One pixel is 15 × 25.4 / 1440, about 0.265 mm, on paper, whatever the printer's own resolution.
constexpr double twipsPerPixel = 15;
constexpr double millimetresPerTwip = 25.4 / 1440;
constexpr int largestPictureSide = 4000;   // pixels; a larger buffer is cut to this

// Sets both coordinates for each text, so no output depends on where an earlier one left the
// position.
void printAt(platform::Printer& printer, double x, double y, const QString& text)
{
    printer.setCurrentX(x);
    printer.setCurrentY(y);
    printer.print(text);
}

// A wrapped field: the value's CR LF paragraphs, each broken after the
// character that makes its line reach the box width W, lines `行间距` text
// heights apart from y0 down; every paragraph ends with a line feed, so an
// empty one leaves an empty line.
void printWrapped(platform::Printer& printer, const CustomPrintItem& item, const QString& value, double y0)
{
    // Measured in the current font, so setItemFont must have run for this item.
    const double h = printer.textHeight(u"的"_s);
    // Equals h × 行间距: a text height of 4 mm and a 行间距 of 1.5 give 4 + 4 × 0.5 = 6 mm.
    const double pitch = h + h * (item.行间距 - 1);
    double y = y0;
    for (const QString& paragraph : value.split(u"\r\n"_s)) {
        QString line;
        // Goes by code points, not QChars, so a character stored as a surrogate pair is never
        // split between two lines.
        for (const char32_t character : paragraph.toUcs4()) {
            line += QString::fromUcs4(&character, 1);
            // With W = 10 and characters 3 wide, the widths run 3, 6, 9, 12, and the line breaks
            // after the fourth character, past the box edge. Each pass takes one character, so
            // even a W of 0 ends, with one character a line.
            if (printer.textWidth(line) >= item.W) {
                printAt(printer, item.L, y, line);
                line.clear();
                y += pitch;
            }
        }
        if (!line.isEmpty())
            printAt(printer, item.L, y, line);
        y += pitch;
    }
}

QString fieldValue(const QStringList& names, const QStringList& values, const QString& name)
{
    if (name.isEmpty())
        return {};
    const qsizetype at = names.indexOf(name);
    return at >= 0 && at < values.size() ? values.at(at) : QString();
}

} // namespace

void setItemFont(platform::Printer& printer, const CustomPrintItem& item)
{
    const double size = item.字号.trimmed().isEmpty() ? 9 : rt::val(item.字号);
    printer.setFontName(item.字体);
    printer.setFontSize(size > 0 ? size : 9);
    printer.setFontBold(item.粗体);
    printer.setFontItalic(item.斜体);
    printer.setFontUnderline(item.下划线);
    printer.setFontStrikethru(item.删除线);
}

// For L = 20, W = 50 and a text 30 wide, x is 40 for right, 30 for centred and 20 for left. A text
// wider than W starts left of L when it is right-aligned or centred.
void printAligned(platform::Printer& printer, const CustomPrintItem& item, const QString& text, double y)
{
    const double w = printer.textWidth(text);
    double x = item.L;
    if (item.对齐 == 1)
        x = item.L + item.W - w;
    else if (item.对齐 == 2)
        x = (item.W - w) / 2 + item.L;
    printAt(printer, x, y, text);
}

void setLinePen(platform::Printer& printer, double styleNumber, double widthNumber)
{
    const qint64 style = rt::toWhole(styleNumber - 1);
    const qint64 width = rt::toWhole(widthNumber * 4);
    printer.setDrawStyle(style >= 0 && style <= 6 ? platform::DrawStyle(style) : platform::DrawStyle::Solid);
    printer.setDrawWidth(int(qBound(qint64(1), width, qint64(1000))));
}

QImage 显示图片(const QString& pixels, double widthTwips, double heightTwips)
{
    const auto side = [](double twips) {
        // 1500 twips give 100 pixels. 7 twips round to 0, which makes the picture null, and
        // drawItem then draws nothing.
        return int(qBound(qint64(0), rt::toWhole(twips / twipsPerPixel), qint64(largestPictureSide)));
    };
    const int width = side(widthTwips);
    const int height = side(heightTwips);
    if (width == 0 || height == 0)
        return {};
    QImage picture(width, height, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so those the text does not cover need this fill.
    picture.fill(Qt::transparent);
    const QStringList rows = pixels.split(u"\r\n"_s);
    for (qsizetype i = 0; i + 2 < rows.size() && i < height; ++i) {
        const QStringList values = rows.at(i).split(u' ');
        for (qsizetype j = 0; j + 1 < values.size() && j < width; ++j) {
            const double v = rt::val(values.at(j));
            if (v < 0)
                continue;
            const qint64 colour = rt::toWhole(v);
            // 255 gives red, 65280 green and 16711680 blue. qRgb makes the pixel fully opaque, so
            // 0 is black and not transparent.
            picture.setPixel(int(j), int(i), qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF),
                                                  int((colour >> 16) & 0xFF)));
        }
    }
    return picture;
}

void drawItem(platform::Printer& printer, const CustomPrintItem& item, const PageContext& page)
{
    setItemFont(printer, item);
    // On a 297 mm page with a 30 mm bottom band, a bottom item with T = 5 lands at 267 + 5 = 272
    // mm.
    const double bandTop = isBottomItem(item.类别) ? page.pageHeight - page.bottomHeight : 0;
    const double y0 = bandTop + item.T;
    printer.setCurrentY(y0);

    const QString& kind = item.类别;
    if (kind == u"文字"_s || kind == u"底部文字"_s) {
        printAligned(printer, item, item.内容, y0);
    } else if (kind == u"时间"_s || kind == u"底部时间"_s) {
        printAligned(printer, item, rt::format(page.now, item.FormatString), y0);
    } else if (kind == u"页码"_s || kind == u"底部页码"_s) {
        printAligned(printer, item, rt::format(double(page.page), item.FormatString), y0);
    } else if (kind == u"页数"_s || kind == u"底部页数"_s) {
        printAligned(printer, item, rt::format(double(page.pageCount), item.FormatString), y0);
    } else if (kind == u"字段"_s || kind == u"底部字段"_s) {
        const QString value = kind == u"字段"_s ? fieldValue(page.headerNames, page.headerValues, item.内容)
                                                : fieldValue(page.bottomNames, page.bottomValues, item.内容);
        // A wrapped field prints its value as it is, from the left edge; FormatString and 对齐 apply
        // only to the unwrapped form.
        if (item.换行)
            printWrapped(printer, item, value, y0);
        else
            printAligned(printer, item, rt::format(QVariant(value), item.FormatString), y0);
    } else if (kind == u"图片"_s || kind == u"底部图片"_s) {
        // The printed size comes from the buffer's pixels, not from W and H, so a picture cut at
        // the largest side prints smaller and is not stretched. A W of 1500 twips gives 100
        // pixels, about 26.5 mm.
        const QImage picture = 显示图片(item.内容, item.W, item.H);
        if (!picture.isNull())
            printer.paintPicture(picture, item.L, y0, picture.width() * twipsPerPixel * millimetresPerTwip,
                                 picture.height() * twipsPerPixel * millimetresPerTwip);
    } else if (kind == u"线段"_s || kind == u"底部线段"_s) {
        setLinePen(printer, rt::val(item.字体), rt::val(item.字号));
        // W and H are the end point here, not a size, so the band offset is added to both y
        // values.
        printer.line(item.L, bandTop + item.T, item.W, bandTop + item.H);
    }
}

} // namespace print
