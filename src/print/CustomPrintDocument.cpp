/*
 * Lays out one document page by page: items are sorted by kind, the header row and all list rows
 * are fetched as text, the page count is worked out, and only then is anything drawn. Fetching
 * comes first because an item may print the total page count. Header and bottom items go through
 * drawItem with one PageContext that is updated for each page, while the list band is drawn here
 * from the fetched rows.
 */
#include "print/CustomPrintDocument.h"

#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/printing/Printer.h"
#include "print/CustomPrintDrawing.h"

using namespace Qt::StringLiterals;

namespace print {

namespace {

namespace rt = platform::rt;

// A 列表线段 item as the list band draws it. The list band takes the style
// from 字号 and the width from 字体, the other way round from 线段 items.
struct ListLine {
    double at = 0;   // y in the row slot of a horizontal line, x of a vertical one
    double x1 = 0;
    double x2 = 0;
    double style = 0;
    double width = 0;
};

// A column's value as the document prints it: as text, a date in the
// general date form as the runtime converts a date to text (its time of day
// only when it has one); Null as empty.
QString fieldText(const platform::Row& row, const QString& name)
{
    const QVariant value = row.value(name);
    // A null QVariant can still carry a date type, so the type alone does not show that there is a
    // date to format.
    const int type = value.metaType().id();
    if (!value.isNull() && (type == QMetaType::QDateTime || type == QMetaType::QDate))
        return rt::format(value, rt::forms::generalDate);
    return row.text(name);
}

} // namespace

// With a 297 mm page, bands of 50 and 30 and rows of 8, the room is 217; 217 / 8 gives 27, so the
// result is 26 and the page takes 27 rows.
int rowsPerPage(double pageHeight, double headerHeight, double bottomHeight, double rowHeight)
{
    const qint64 row = rt::toWhole(rowHeight);
    // Tested after rounding, because a height such as 0.4 becomes 0 and would divide by zero
    // below.
    if (row <= 0)
        return 0;
    const qint64 room = rt::toWhole(pageHeight - headerHeight - bottomHeight);
    return int(qBound(qint64(-1), room / row - 1, qint64(32766)));
}

// Rounds up by adding perPage - 1 before dividing: 55 rows at rowsPerPage 26 give (55 + 26) / 27 =
// 3 pages, and 54 rows give 2. No rows still give 1, so the header and bottom items get printed.
int pageCount(qsizetype rows, int rowsPerPage)
{
    const qsizetype perPage = qMax(rowsPerPage + 1, 1);
    return int(qMax<qsizetype>((rows + perPage - 1) / perPage, 1));
}

// The printer and the clock are kept as references, so both must outlive this object.
CustomPrintDocument::CustomPrintDocument(platform::Db& db, platform::Printer& printer, platform::Clock& clock)
    : formats_(db), printer_(printer), clock_(clock)
{
}

bool CustomPrintDocument::打印(const CustomPrintFormat& format, const QList<CustomPrintItem>& items,
                               const DocumentConditions& conditions)
{
    // Must come before scaleHeight, whose result is used below as millimetres.
    printer_.setScaleMode(platform::ScaleMode::Millimeters);
    if (items.isEmpty())
        return false;   // nothing to draw, nothing to read
    PageContext page;
    page.pageHeight = printer_.scaleHeight();
    page.bottomHeight = format.底部;
    page.now = clock_.now();
    const double headerHeight = format.头部;
    const double rowHeight = format.列表;
    const int perPage = format.LSql.isEmpty() ? 0 : rowsPerPage(page.pageHeight, headerHeight, format.底部, rowHeight);

    QStringList listNames;
    QList<CustomPrintItem> listItems;
    QList<ListLine> horizontalLines;
    QList<ListLine> verticalLines;
    for (const CustomPrintItem& item : items) {
        const QString& kind = item.类别;
        if (kind == u"字段"_s && !item.内容.isEmpty()) {
            page.headerNames.append(item.内容);
        } else if (kind == u"底部字段"_s && !item.内容.isEmpty()) {
            page.bottomNames.append(item.内容);
        } else if (kind == u"列表线段"_s) {
            // This branch has to stand before the isListItem test, which accepts 列表线段 too and
            // would put the line among the text items.
            const double style = rt::val(item.字号);
            const double width = rt::val(item.字体);
            // Vertical is tested first, so an item with both L = W and T = H counts as vertical.
            // Its T and H are dropped, since a vertical line spans the whole list band.
            if (item.L == item.W)
                verticalLines.append({item.L, 0, 0, style, width});
            else if (item.T == item.H)
                horizontalLines.append({item.T, item.L, item.W, style, width});
            // the list band draws no slanted lines
        } else if (isListItem(kind)) {
            listItems.append(item);
            if (kind == u"列表字段"_s && !item.内容.isEmpty())
                listNames.append(item.内容);
        }
    }

    if (!page.headerNames.isEmpty() || !page.bottomNames.isEmpty()) {
        // One row serves both the 字段 and the 底部字段 items. The values are appended in the order of
        // the names, which is what pairs them in fieldValue.
        const auto header = formats_.headerRow(format, conditions.header);
        if (!header)
            return false;
        for (const QString& name : std::as_const(page.headerNames))
            page.headerValues.append(fieldText(*header, name));
        for (const QString& name : std::as_const(page.bottomNames))
            page.bottomValues.append(fieldText(*header, name));
    }

    QList<QStringList> listRows;
    page.pageCount = 1;
    if (!listNames.isEmpty()) {
        for (const platform::Row& r : formats_.listRows(format, conditions.list)) {
            QStringList values;
            values.reserve(listNames.size());
            for (const QString& name : std::as_const(listNames))
                values.append(fieldText(r, name));
            listRows.append(values);
        }
        page.pageCount = pageCount(listRows.size(), perPage);
    }
    // Must match the rows a page that pageCount reckons with; otherwise the page loop would end
    // before the last row or go on after it.
    const qsizetype rowsOnFullPage = qMax(perPage + 1, 1);

    // Lives outside the page loop, so each page resumes at the row after the last one printed and
    // 序号 runs on.
    qsizetype rowIndex = 0;
    for (page.page = 1; page.page <= page.pageCount; ++page.page) {
        for (const CustomPrintItem& item : items)
            drawItem(printer_, item, page);
        // Without a named 列表字段 item no list query ran, so the whole list band is left out, its
        // 列表文字, 序号 and lines included.
        if (listNames.isEmpty())
            continue;
        for (const ListLine& line : std::as_const(verticalLines)) {
            setLinePen(printer_, line.style, line.width);
            printer_.line(line.at, headerHeight, line.at, page.pageHeight - page.bottomHeight);
        }
        for (qsizetype rowsOnPage = 0; rowIndex < listRows.size();) {
            const double slotTop = headerHeight + double(rowsOnPage) * rowHeight;
            for (const ListLine& line : std::as_const(horizontalLines)) {
                setLinePen(printer_, line.style, line.width);
                printer_.line(line.x1, slotTop + line.at, line.x2, slotTop + line.at);
            }
            const QStringList& values = listRows.at(rowIndex);
            for (const CustomPrintItem& item : std::as_const(listItems)) {
                // The font is set before printAligned measures the text, and again for each item,
                // since the item before it may have used another one.
                setItemFont(printer_, item);
                const double y = slotTop + item.T;
                printer_.setCurrentY(y);
                const QString& kind = item.类别;
                if (kind == u"列表文字"_s) {
                    printAligned(printer_, item, item.内容, y);
                } else if (kind == u"序号"_s) {
                    printAligned(printer_, item, rt::format(double(rowIndex + 1), item.FormatString), y);
                } else if (kind == u"列表字段"_s) {
                    // Two items with the same 内容 both find the first entry, which holds the same
                    // column's text. An item without 内容 prints an empty text.
                    const qsizetype at = item.内容.isEmpty() ? -1 : listNames.indexOf(item.内容);
                    const QString value = at >= 0 ? values.at(at) : QString();
                    printAligned(printer_, item, rt::format(QVariant(value), item.FormatString), y);
                }
            }
            ++rowIndex;
            if (++rowsOnPage >= rowsOnFullPage) {
                // The page is full; it ends here when more rows follow, and
                // the caller ends the document's last page.
                if (rowIndex < listRows.size())
                    printer_.newPage();
                break;
            }
        }
    }
    return true;
}

} // namespace print
