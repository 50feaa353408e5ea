#pragma once

#include "print/CustomPrintFormat.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

namespace platform {
class Printer;
}

namespace print {

// What the header and bottom items of one page are drawn with. Lengths are
// millimetres; names and values are paired by position.
struct PageContext {
    double pageHeight = 0;     // printable height of the page
    double bottomHeight = 0;   // the format's 底部
    int page = 1;
    int pageCount = 1;
    QDateTime now;             // what 时间 items print
    QStringList headerNames;   // 内容 of the 字段 items
    QStringList headerValues;  // their texts in the first row of the header query
    QStringList bottomNames;   // the same for the 底部字段 items
    QStringList bottomValues;
};

// Draws one item of a format on the current page of a printer whose scale
// is millimetres: sets the font from the item, sets the current y to the
// item's top (in the bottom band for kinds containing 底部), then draws the
// header and bottom kinds (文字, 时间, 页码, 页数, 字段, 图片, 线段 and their
// 底部 forms). List kinds, and any other text, draw nothing here.
void drawItem(platform::Printer& printer, const CustomPrintItem& item, const PageContext& page);

// The printer font of an item: name 字体, size 字号 in points (9 when empty
// or not a positive number), bold, italic, underline, strikethrough.
void setItemFont(platform::Printer& printer, const CustomPrintItem& item);

// Prints a text at height y, placed in the box L…L+W by 对齐 (1 right,
// 2 centred, otherwise left); it is never clipped to the box.
void printAligned(platform::Printer& printer, const CustomPrintItem& item, const QString& text, double y);

// The pen of a line: style = the style number − 1 and width = the width
// number × 4 device pixels, each rounded half to even; a style outside the
// printer's 0…6 draws solid, a width below 1 is 1.
void setLinePen(platform::Printer& printer, double styleNumber, double widthNumber);

// 显示图片: the picture buffer of a picture item, width × height twips at
// 15 twips a pixel, transparent where no colour is given. The pixel text is
// cut at each CR LF into rows, of which the last two are not used, and each
// row at each blank into values, of which the last is not used; value j of
// row i is the colour of pixel (j, i), red in the low byte, and a negative
// value leaves the pixel transparent.
QImage 显示图片(const QString& pixels, double widthTwips, double heightTwips);

} // namespace print
