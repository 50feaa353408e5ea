/*
 * Gives the four desk lists their grids: setUpDeskGrid lays out the columns from a list's design,
 * and drawDeskPage then replaces the data rows one page at a time. The design, the heading row and
 * the cells from deskCells must agree column by column, with the document's key in the last
 * column, which has width 0. drawDeskPage writes no headings or designed widths, so the grid has
 * to be set up first. Both end in stretchTitleColumn, which lets the title take up or give back
 * width.
 */
#include "documents/desk/DeskLists.h"

#include "documents/desk/DeskPager.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

constexpr int deskRowTwips = 345;
constexpr int deskMinTitleTwips = 1200;

} // namespace

void shapeListGrid(platform::FlexGrid& grid, int cols)
{
    QFont font(u"微软雅黑"_s);
    font.setPointSize(9);
    grid.setFont(font);
    grid.setRows(1);
    grid.setCols(cols);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setSelectionMode(1);
    // The height is rounded up so that no row falls below the minimum: at 15 twips a pixel, 345
    // twips make 23 pixels. A larger default height already on the header is kept.
    const int rowPixels = int(std::ceil(deskRowTwips / grid.twipsPerPixelY()));
    grid.verticalHeader()->setDefaultSectionSize(std::max(grid.verticalHeader()->defaultSectionSize(), rowPixels));
}

// A date column is at least as wide as its dates in the font the grid got,
// the picture column as its picture.
int listColumnWidth(const platform::FlexGrid& grid, int col, const QString& heading, const QString& widthText)
{
    // Widths are in twips, while the picture is measured in pixels and converted: at 15 twips a
    // pixel, a 17-pixel paperclip with 6 to spare needs 23 * 15 = 345.
    int width = grid.textWidth(widthText);
    if (col == column(DeskListCol::Attachment))
        return std::max(width, qRound((paperclipPicture().width() + 6) * grid.twipsPerPixelX()));
    // Date columns are recognised by their heading text, so a heading worded otherwise gets only
    // its designed width. The extra 150 twips leave room beside the digits.
    if (heading.endsWith(u"时间"_s))
        return std::max(width, grid.textWidth(u"0000-00-00 00:00:00"_s) + 150);
    if (heading == u"有效日期"_s)
        return std::max(width, grid.textWidth(u"0000-00-00"_s) + 150);
    return width;
}

void shareWithTitle(platform::FlexGrid& grid, int column)
{
    // The number, the actions, a state (the decision a document came to)
    // and a column of pictures keep their texts whole; the others (names,
    // numbers, dates) may give way to their headings in a narrow list, a
    // text cut shown whole in its tip.
    grid.setGivingWay(-1, 0);
    // The headings are read back from row 0, so they must be in the grid before this runs. The
    // last column is left out because it holds the hidden key, and the title because it gives way
    // by its own rule.
    QSet<int> narrowing;
    for (int c = 0; c < grid.cols() - 1; ++c) {
        const QString head = grid.textMatrix(0, c).trimmed();
        const bool keepsTexts = head.isEmpty() || head == u"序"_s || head == u"操作"_s || head.endsWith(u"状态"_s);
        if (c != column && !keepsTexts)
            narrowing.insert(c);
    }
    grid.setNarrowingToCaptions(narrowing);
    if (column >= 0 && column < grid.cols() - 1)
        grid.setGivingWay(column, deskMinTitleTwips);
}

// The designs are built at the first call and live until the program ends, so callers may hold the
// reference. In each one, blanks needs as many entries as headings, since setUpDeskGrid reads both
// with the same index.
const DeskListDesign& deskListDesign(DeskList list)
{
    static const DeskListDesign notices{
        {u"序"_s, {}, u"编号"_s, u"通知标题"_s, u"发出时间"_s, u"发出部门"_s, u"发出岗位"_s, u"发出人"_s,
         u"有效日期"_s, u"操作"_s, {}},
        {5, 3, 40, 14, 18, 36, 35, 10, 18, 2, 0},
        9};
    static const DeskListDesign announcements{
        {u"序"_s, {}, u"编号"_s, u"公告标题"_s, u"发布时间"_s, u"发布部门"_s, u"发布岗位"_s, u"发布人"_s,
         u"有效日期"_s, u"操作"_s, {}},
        {5, 3, 40, 14, 18, 23, 23, 4, 10, 2, 0},
        9};
    // Approvals and circulations share these headings and differ only in blanks. The urgency at 4
    // pushes the later columns one to the right, which puts the action at 10 and the key at 11
    // instead of 9 and 10.
    static const QStringList documentHeadings{u"序"_s,      {},           u"编号"_s,     u"文件标题"_s,
                                              u"紧急程度"_s, u"发件时间"_s, u"发件部门"_s, u"发件岗位"_s,
                                              u"发件人"_s,   u"送达时间"_s, u"操作"_s,     {}};
    static const DeskListDesign approvals{documentHeadings, {5, 3, 40, 14, 5, 18, 30, 27, 6, 18, 2, 0}, 10};
    static const DeskListDesign circulations{documentHeadings, {5, 3, 40, 14, 5, 18, 36, 35, 10, 18, 2, 0}, 10};
    switch (list) {
    case DeskList::Notices: return notices;
    case DeskList::Announcements: return announcements;
    case DeskList::Approvals: return approvals;
    case DeskList::Circulations: break;
    }
    return circulations;
}

QString actionWord(DeskList list, const DocumentRow& row)
{
    switch (list) {
    // The seal step is tested first, so it wins over the recipient's part. A main recipient whose
    // AddedOrder is 1 reads "阅处", not "审批".
    case DeskList::Approvals:
        if (row.IsSealStep)
            return u"盖章"_s;
        return row.IsMainRecipient && row.AddedOrder <= 0 ? u"审批"_s : u"阅处"_s;
    case DeskList::Circulations:
        return row.IsSealStep ? u"盖章"_s : u"阅处"_s;
    case DeskList::Notices:
    case DeskList::Announcements:
        break;
    }
    return row.IsSealStep && !row.ReplyDate.isValid() ? u"盖章"_s : u"查看"_s;
}

// The cells follow the order of the list's headings, 11 for notices and announcements and 12 for
// the others, so a column added to a design needs its cell here too. index counts from 0 in the
// whole list: index 20 is shown as 21.
QStringList deskCells(DeskList list, const DocumentRow& row, int index)
{
    const auto stamp = [](const QDateTime& t) { return platform::rt::format(t, platform::rt::forms::dashDateTime); };
    const QString key = QString::number(row.DocumentId);
    const QString action = actionWord(list, row);
    if (list == DeskList::Notices || list == DeskList::Announcements)
        return {QString::number(index + 1), {}, row.Number, row.Title, stamp(row.SentTime),
                row.SenderDepartment, row.SenderPost, row.SenderName,
                platform::rt::format(row.DueDate, platform::rt::forms::dashDate), action, key};
    return {QString::number(index + 1), {},  row.Number, row.Title, row.Urgency, stamp(row.SentTime),
            row.SenderDepartment, row.SenderPost, row.SenderName, stamp(row.DeliveredTime), action, key};
}

void setUpDeskGrid(platform::FlexGrid& grid, DeskList list)
{
    const DeskListDesign& design = deskListDesign(list);
    shapeListGrid(grid, design.cols());
    for (int c = 0; c < design.cols(); ++c) {
        const QString& heading = design.headings.at(c);
        grid.setTextMatrix(0, c, heading);
        // The designed width is that of the heading followed by its blanks, measured in the grid's
        // font, so shapeListGrid has to set the font before this loop.
        grid.setColWidth(c, c == design.cols() - 1
                                ? 0
                                : listColumnWidth(grid, c, heading, heading + QString(design.blanks.at(c), u' ')));
        grid.setColAlignment(c, c == design.actionColumn ? platform::gridAlign::centreCentre
                                                         : platform::gridAlign::leftCentre);
    }
    // This comes after the loop, which would otherwise set the number column back to the left.
    grid.setColAlignment(column(DeskListCol::No), platform::gridAlign::centreCentre);
    stretchTitleColumn(grid);
}

void stretchTitleColumn(platform::FlexGrid& grid)
{
    if (grid.cols() <= column(DeskListCol::Title))
        return;
    for (int c = 0; c < grid.cols() - 1; ++c)
        grid.setFixedAlignment(c, platform::gridAlign::centreCentre);
    shareWithTitle(grid, column(DeskListCol::Title));
}

void drawDeskPage(platform::FlexGrid& grid, DeskList list, const QList<DocumentRow>& rows, int page,
                  int pageSize)
{
    const DeskListDesign& design = deskListDesign(list);
    const int keyColumn = design.cols() - 1;
    // The key has to be read before setRows(1) drops the data rows. It stays empty when the
    // heading or no valid row is current.
    const QString chosen = grid.row() >= 1 && grid.row() < grid.rows() ? grid.textMatrix(grid.row(), keyColumn)
                                                                         : QString();
    // The earlier redraw state is put back at the end, so a caller that had switched drawing off
    // finds it still off.
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    grid.setRows(1);
    if (page >= 1) {
        const int first = firstRowOfPage(page, pageSize);
        // With 45 rows and 20 a page, page 3 runs from 40 up to min(45, 60) = 45, five rows. Page
        // 4 would start at 60, past the end, and the loop draws nothing.
        const int last = std::min(int(rows.size()), first + pageSize);
        const QPixmap clip = paperclipPicture();
        for (int i = first; i < last; ++i) {
            const DocumentRow& row = rows.at(i);
            const QStringList cells = deskCells(list, row, i);
            grid.setRows(grid.rows() + 1);
            const int r = grid.rows() - 1;
            for (int c = 0; c < cells.size(); ++c)
                grid.setTextMatrix(r, c, cells.at(c));
            if (row.HasAttachments)
                grid.setCellPicture(r, column(DeskListCol::Attachment), clip);
            grid.setCellForeColor(r, design.actionColumn, deskActionColour);
            grid.setCellFontUnderline(r, design.actionColumn, true);
            // r counts the heading as row 0, so the first data row stays plain and the second is
            // tinted. Stopping at cols() - 3 leaves out the action and the key: columns 1 to 8 of
            // 11.
            if (r % 2 == 0)
                for (int c = 1; c <= design.cols() - 3; ++c)
                    grid.setCellBackColor(r, c, deskRowTint);
            // Testing grid.row() keeps the first match when a document has several rows on the
            // page.
            if (!chosen.isEmpty() && cells.value(keyColumn) == chosen && grid.row() < 1)
                grid.setRow(r);
        }
    }
    stretchTitleColumn(grid);
    grid.setRedraw(redraw);
}

// The picture is made at the first call rather than at program start, because a QPixmap needs the
// application object to exist.
QPixmap paperclipPicture()
{
    static const QPixmap picture = deskGlyph(QSize(17, 22), [](QPainter& painter) {
        // deskGlyph hands over a filled brush and no pen. The clip is an open line, so it needs
        // the reverse, or its loops would be filled in.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath clip;
        clip.moveTo(11, 7);
        clip.lineTo(11, 16);
        // Angle 0 is the right end of the rectangle and a negative sweep runs clockwise, so this
        // arc goes from (11, 16) round the bottom to (6, 16). Each arc starts where the line
        // before it ends; moving one without the other makes arcTo add a joining line.
        clip.arcTo(QRectF(6, 13.5, 5, 5), 0, -180);
        clip.lineTo(6, 5);
        clip.arcTo(QRectF(6, 2, 7, 6), 180, -180);
        clip.lineTo(13, 17);
        clip.arcTo(QRectF(4, 13, 9, 8), 0, -180);
        clip.lineTo(4, 8);
        painter.drawPath(clip);
    });
    return picture;
}

} // namespace documents
