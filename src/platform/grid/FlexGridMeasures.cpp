// The grid's sizes in twips: widths and heights, the measures of texts, the
// widths printouts and workbooks take, and the layout from a format string.

#include "platform/grid/FlexGrid.h"

#include "platform/core/AppError.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

QRect FlexGrid::cellRect(int row, int col, const QWidget* in) const
{
    model_->checkRow(row);
    model_->checkCol(col);
    const_cast<FlexGrid*>(this)->settleFollowing();
    const QRect cell = visualRect(model_->index(row, col));
    if (!cell.isValid())
        return {};
    const QPoint topLeft = viewport()->mapTo(window(), cell.topLeft());
    const QWidget* target = in ? in : this;
    return QRect(target->mapFrom(window(), topLeft), cell.size());
}

double FlexGrid::twipsPerPixelX() const
{
    return 1440.0 / logicalDpiX();
}

double FlexGrid::twipsPerPixelY() const
{
    return 1440.0 / logicalDpiY();
}

int FlexGrid::colWidth(int col) const
{
    model_->checkCol(col);
    return isColumnHidden(col) ? 0 : qRound(columnWidth(col) * twipsPerPixelX());
}

void FlexGrid::setColWidth(int col, int twips)
{
    model_->checkCol(col);
    if (twips < -1)
        throwInvalidValue();
    fitted_.remove(col);
    printedWidths_.remove(col);
    applyColWidth(col, twips);
    if (givesWay(col) && twips != 0) {
        // What code gives the column is its printed width and its share; on
        // screen it still takes its share of what the others leave.
        printedWidths_.insert(col, colWidth(col));
        for (GivingWay& g : giving_)
            if (g.col == col)
                g.share = std::max(1, colWidth(col));
        fitGivingWay();
    }
}

void FlexGrid::setCaptionColWidth(int col, const QString& padded, int margin)
{
    setColWidth(col, captionWidth(padded) + margin);
    printedWidths_.insert(col, designWidth(padded) + margin);
}

int FlexGrid::printedWidth(int col) const
{
    model_->checkCol(col);
    if (isColumnHidden(col))
        return 0;
    return printedWidths_.value(col, qRound(ownWidth(col) * twipsPerPixelX()));
}

void FlexGrid::setPrintedWidth(int col, int twips)
{
    model_->checkCol(col);
    if (twips < 0)
        throwInvalidValue();
    printedWidths_.insert(col, twips);
}

// A text meant to show whole shows whole on paper too: a design width
// narrower than the text's is widened to it.
void FlexGrid::widenPrinted(int col, int twips)
{
    if (const auto printed = printedWidths_.find(col); printed != printedWidths_.end() && twips > *printed)
        *printed = twips;
}

// Sets the column's width on screen; its printed width stays.
void FlexGrid::applyColWidth(int col, int twips)
{
    yielded_.remove(col);
    if (twips == 0) {
        hideColumn(col);
        return;
    }
    showColumn(col);
    setColumnWidth(col, twips < 0 ? horizontalHeader()->defaultSectionSize()
                                  : std::max(1, qRound(twips / twipsPerPixelX())));
}

int FlexGrid::rowHeight(int row) const
{
    model_->checkRow(row);
    const_cast<FlexGrid*>(this)->settleFollowing();
    if (isRowHidden(row))
        return 0;
    // A row the view shows cut at its room stands as tall as it was given:
    // a printout lays it out whole.
    int pixels = verticalHeader()->sectionSize(row);
    if (row >= fixedRows() && pixels >= rowRoom())
        pixels = std::max(pixels, standingHeight(row));
    return qRound(pixels * twipsPerPixelY());
}

int FlexGrid::standingHeight(int row) const
{
    const auto given = givenHeights_.constFind(row);
    int height = given == givenHeights_.cend() ? verticalHeader()->defaultSectionSize()
                                               : std::max(1, qRound(*given / twipsPerPixelY()));
    for (const int c : following_)
        if (c < cols() && !isColumnHidden(c) && !model_->text(row, c).isEmpty())
            height = std::max(height, qCeil(wrappedHeight(row, c) / twipsPerPixelY()));
    return height;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    model_->checkRow(row);
    if (twips < -1)
        throwInvalidValue();
    if (twips == 0) {
        hideRow(row);
        return;
    }
    if (twips > 0)
        givenHeights_.insert(row, twips);
    else
        givenHeights_.remove(row);
    showRow(row);
    const int room = row < fixedRows() ? std::numeric_limits<int>::max() : rowRoom();
    verticalHeader()->resizeSection(row, twips < 0 ? verticalHeader()->defaultSectionSize()
                                                   : std::min(room, std::max(1, qRound(twips / twipsPerPixelY()))));
    if (!following_.isEmpty())
        followRows(row, row);
}

void FlexGrid::setRowsFollow(const QList<int>& cols)
{
    for (const int c : cols)
        model_->checkCol(c);
    following_ = cols;
    if (cols.isEmpty())
        return;
    setWordWrap(true);
    followAllRows();
}

void FlexGrid::scheduleFollow()
{
    followPending_ = true;
    if (followQueued_)
        return;
    followQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        followQueued_ = false;
        settleFollowing();
    }, Qt::QueuedConnection);
}

void FlexGrid::settleFollowing()
{
    if (!followPending_ || fittingGiving_)
        return;
    followPending_ = false;
    followAllRows();
}

void FlexGrid::followRows(int from, int to)
{
    if (following_.isEmpty())
        return;
    from = std::max(from, fixedRows());
    to = std::min(to, rows() - 1);
    QHeaderView* heights = verticalHeader();
    const int room = rowRoom();
    // A header that paints works out where the row it resizes now stands,
    // going through every row before it, as each row takes its height: with
    // its painting held until the rows have followed, it does so once, as
    // it paints them all.
    const bool painting = heights->updatesEnabled();
    if (painting)
        heights->setUpdatesEnabled(false);
    const auto painted = qScopeGuard([heights, painting] {
        if (painting)
            heights->setUpdatesEnabled(true);
    });
    for (int r = from; r <= to; ++r) {
        if (isRowHidden(r))
            continue;
        const int wanted = std::min(standingHeight(r), room);
        if (heights->sectionSize(r) != wanted)
            heights->resizeSection(r, wanted);
    }
}

int FlexGrid::captionWidth(const QString& padded) const
{
    // The blanks a design pads a caption with stand for half an ideograph
    // each, whatever this font makes of a blank.
    const qsizetype blanks = padded.count(u' ');
    QString text = padded;
    text.remove(u' ');
    const qreal half = QFontMetricsF(font()).horizontalAdvance(QChar(0x4E2D)) / 2;
    return textWidth(text) + qRound(blanks * half * twipsPerPixelX());
}

int FlexGrid::textWidth(const QString& text) const
{
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return qRound(widest * twipsPerPixelX());
}

// The width in pixels a column needs to show the cell's text whole: its
// widest line in the cell's font, measured to the fraction of a pixel as the
// view lays text out, the view's text margins on both sides, a picture drawn
// before the text, and the grid line.
QFont FlexGrid::cellFont(int row, int col) const
{
    QFont f = font();
    f.setBold(model_->cellFontBold(row, col));
    f.setUnderline(model_->cellFontUnderline(row, col));
    return f;
}

// The view's text margin on each side of a cell's text, in pixels.
int FlexGrid::textMargin() const
{
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

// The width in pixels, to the fraction, of a line of text in the grid's font
// or its bold or underlined form. Each cell keeps the measure of its own text
// (widestLine); a column's texts repeat from row to row (names, codes, the
// same system on every row), so a text another cell measured before is kept
// here for a cell that meets it first, a few thousand of them until the font
// changes.
qreal FlexGrid::advanceOf(const QString& text, const QFont& font) const
{
    constexpr qsizetype kept = 4096;
    const QString key = (font.bold() ? u'B' : u'N') + text;
    if (const auto known = advances_.constFind(key); known != advances_.cend())
        return *known;
    if (advances_.size() >= kept)
        advances_.clear();
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    advances_.insert(key, advance);
    return advance;
}

// Measured once for each text the cell holds and each look it shows it in:
// a column fitted again, at every change of width or of its texts, reads
// what its cells measured before.
qreal FlexGrid::widestLine(int row, int col) const
{
    const bool bold = model_->cellFontBold(row, col);
    // A caption's leading and inner blanks place its characters, so they are
    // measured; the trailing ones that pad it are clipped where the column
    // has no room for them (FlexGridDelegate), so its characters show whole
    // without them. A data cell's blanks are its text's.
    const bool padded = model_->isFixed(row, col);
    FlexGridModel::Measured& known = model_->measured(row, col);
    const quint64 look = measuredLook(bold, false, padded);   // an underline takes no room
    if (known.widthLook == look)
        return known.width;
    const QFont font = cellFont(row, col);
    qreal widest = 0;
    for (QString line : model_->text(row, col).split(u'\n')) {
        if (padded)
            while (line.endsWith(u' '))
                line.chop(1);
        widest = std::max(widest, advanceOf(line, font));
    }
    known.widthLook = look;
    known.width = widest;
    return widest;
}

namespace {

// The pixels a line of that advance needs in a cell: its text margins either
// side and the grid line.
int pixelsAround(qreal advance, int margin, bool gridLine)
{
    return qCeil(advance) + 1 + 2 * margin + (gridLine ? 1 : 0);
}

} // namespace

int FlexGrid::fittingWidthOf(const QString& text) const
{
    return qCeil(pixelsAround(advanceOf(text, font()), textMargin(), showGrid()) * twipsPerPixelX());
}

int FlexGrid::fittingPixels(int row, int col) const
{
    const qreal widest = widestLine(row, col);
    const int margin = textMargin();
    int pixels = pixelsAround(widest, margin, showGrid());
    const QPixmap picture = model_->cellPicture(row, col);
    if (!picture.isNull() && model_->cellPictureAlignment(row, col) < 0)
        pixels += picture.width() + margin;
    return pixels;
}

int FlexGrid::fittingWidth(int row, int col) const
{
    model_->checkRow(row);
    model_->checkCol(col);
    return qCeil(fittingPixels(row, col) * twipsPerPixelX());
}

namespace {

// Lays a paragraph out as the view lays it out, wrapped at `room` pixels,
// and gives its height in pixels, to the fraction. With `width`, its first
// line is laid out first as wide as a layout goes (its fixed-point limit),
// the whole paragraph on one line, whose advance `width` takes; the line is
// then laid again, from the same shaped text, at the room.
qreal layOutParagraph(const QString& paragraph, const QFont& font, int room, int* width = nullptr)
{
    QTextLayout layout(paragraph, font);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (width && line.textStart() == 0) {
            line.setLineWidth(std::numeric_limits<int>::max() / 256);
            *width = qRound(line.horizontalAdvance());
        }
        line.setLineWidth(room);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// A text's paragraphs: its lines between CR LF or LF breaks.
QStringList paragraphsOf(const QString& text)
{
    return QString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
}

} // namespace

// The room (pixels) a cell's text wraps in: its column's width less the
// view's text margins and the grid line.
int FlexGrid::wrappingRoom(int col) const
{
    return std::max(1, columnWidth(col) - 2 * textMargin() - (showGrid() ? 1 : 0));
}

// The cell keeps the height of its text at the room it was last wrapped at,
// so rows that follow their texts lay out again only the texts whose room or
// look changed; a text another cell wrapped at that room before is kept here
// too, a few thousand of them until the font changes.
int FlexGrid::wrappedHeight(int row, int col) const
{
    model_->checkRow(row);
    model_->checkCol(col);
    const bool bold = model_->cellFontBold(row, col);
    const bool underline = model_->cellFontUnderline(row, col);
    const int room = wrappingRoom(col);
    FlexGridModel::Measured& known = model_->measured(row, col);
    const quint64 look = measuredLook(bold, underline, false);
    if (known.heightLook != look || known.heightRoom != room) {
        const WrappedText key{model_->text(row, col), room, bold, underline};
        qreal height = 0;
        if (const auto met = wrappedHeights_.constFind(key); met != wrappedHeights_.cend()) {
            height = *met;
        } else {
            const QFont font = cellFont(row, col);
            for (const QString& paragraph : paragraphsOf(key.text))
                height += layOutParagraph(paragraph, font, room);
            constexpr qsizetype kept = 4096;
            if (wrappedHeights_.size() >= kept)
                wrappedHeights_.clear();
            wrappedHeights_.insert(key, height);
        }
        known.heightLook = look;
        known.heightRoom = room;
        known.height = height;
    }
    return qCeil((known.height + (showGrid() ? 1 : 0)) * twipsPerPixelY());
}

// Each paragraph of the text is laid out once, as the view lays it out:
// first on one line, whose advance is the paragraph's width, then again,
// from the same shaped text, wrapped at the column's room.
FlexGrid::TextExtent FlexGrid::textExtent(int row, int col, QStringView lineBreak) const
{
    model_->checkRow(row);
    model_->checkCol(col);
    const QString& text = model_->text(row, col);
    const int gridLine = showGrid() ? 1 : 0;
    const int room = wrappingRoom(col);
    const QFont font = cellFont(row, col);

    QList<int> paragraphWidths;   // pixels
    qreal height = 0;
    for (const QString& paragraph : paragraphsOf(text)) {
        int width = 0;
        height += layOutParagraph(paragraph, font, room, &width);
        paragraphWidths << width;
    }

    TextExtent extent;
    extent.wrappedHeight = qCeil((height + gridLine) * twipsPerPixelY());
    if (font.bold() != QTableView::font().bold()) {   // a bold cell's lines are still measured in the grid's font
        for (const QString& line : text.split(lineBreak.toString()))
            extent.lineWidths << textWidth(line);
        return extent;
    }
    qsizetype next = 0;
    for (QStringView line : QStringView(text).split(lineBreak)) {
        int widest = 0;
        for (qsizetype part = line.count(u'\n'); part >= 0 && next < paragraphWidths.size(); --part)
            widest = std::max(widest, paragraphWidths[next++]);
        extent.lineWidths << qRound(widest * twipsPerPixelX());
    }
    return extent;
}

void FlexGrid::widenColumnTo(int row, int col)
{
    const int wanted = fittingWidth(row, col);
    if (givesWay(col)) {
        widenPrinted(col, wanted);
        return;
    }
    const int cap = caps_.value(col, 0);
    const int shown = cap > 0 ? std::min(wanted, cap) : wanted;
    if (shown > qRound(ownWidth(col) * twipsPerPixelX()))
        applyColWidth(col, shown);
    else if (yielded_.contains(col))
        scheduleFit();   // the room it gave up may be wanted back for the text
    widenPrinted(col, wanted);
    fitted_.insert(col);
}

void FlexGrid::setWidthCap(int col, int twips)
{
    model_->checkCol(col);
    if (twips > 0)
        caps_.insert(col, twips);
    else
        caps_.remove(col);
    if (twips > 0 && colWidth(col) > twips)
        applyColWidth(col, twips);
}

QString FlexGrid::cellTip(int row, int col) const
{
    model_->checkRow(row);
    model_->checkCol(col);
    // The room the cell shows its text in: its column's, or that of the
    // cells merged with it; the view cuts a text wider than that.
    const QRect shown = QTableView::visualRect(model_->index(row, col));
    if (shown.width() <= 0 || shown.height() <= 0 || model_->text(row, col).isEmpty())
        return {};
    const int gridLine = showGrid() ? 1 : 0;
    if (fittingPixels(row, col) > shown.width() + gridLine)
        return model_->text(row, col);
    // Wide enough, a text taller than the cell is cut after the lines it
    // holds whole.
    bool cut = false;
    drawnText(row, col, &cut);
    return cut ? model_->text(row, col) : QString();
}

void FlexGrid::widenToCaptions(int col)
{
    model_->checkCol(col);
    if (isColumnHidden(col))
        return;
    // A column without a caption (a key kept out of sight at a width of a
    // twip or so) has nothing to show whole.
    int wanted = 0;
    for (int r = 0; r < fixedRows(); ++r)
        if (!model_->text(r, col).isEmpty())
            wanted = std::max(wanted, fittingWidth(r, col));
    if (wanted > qRound(ownWidth(col) * twipsPerPixelX())) {
        fitted_.remove(col);
        applyColWidth(col, wanted);
    }
    widenPrinted(col, wanted);
}

void FlexGrid::setFittedWidth(int col, int twips)
{
    if (givesWay(col)) {
        setPrintedWidth(col, twips);
        fitGivingWay();
        return;
    }
    const int cap = caps_.value(col, 0);
    setColWidth(col, cap > 0 ? std::min(twips, cap) : twips);
    fitted_.insert(col);
}

void FlexGrid::setGivingWay(int col, int leastTwips)
{
    if (col < 0) {
        giving_.clear();
        narrowing_.clear();
        return;
    }
    model_->checkCol(col);
    const int least = std::max(0, leastTwips);
    const auto marked = std::find_if(giving_.begin(), giving_.end(), [col](const GivingWay& g) { return g.col == col; });
    if (marked != giving_.end()) {
        marked->least = least;
    } else {
        // A column that gives way takes its share, not the room it gave up.
        if (const int given = yielded_.take(col); given > 0) {
            fittingGiving_ = true;
            setColumnWidth(col, columnWidth(col) + given);
            fittingGiving_ = false;
        }
        // Printouts and workbooks keep the width the column has now.
        if (!printedWidths_.contains(col))
            printedWidths_.insert(col, colWidth(col));
        giving_.append({col, least, std::max(1, colWidth(col))});
    }
    fitted_.remove(col);
    fitGivingWay();
}

bool FlexGrid::givesWay(int col) const
{
    return std::any_of(giving_.begin(), giving_.end(), [col](const GivingWay& g) { return g.col == col; });
}

void FlexGrid::restoreYielded()
{
    for (auto y = yielded_.cbegin(); y != yielded_.cend(); ++y)
        if (y.key() < cols() && !isColumnHidden(y.key()))
            setColumnWidth(y.key(), columnWidth(y.key()) + y.value());
    yielded_.clear();
}

FlexGrid::ColumnTexts& FlexGrid::columnTexts(int col) const
{
    if (columnTexts_.size() < cols())
        columnTexts_.resize(cols());
    ColumnTexts& t = columnTexts_[col];
    if (t.contents == contents_ && t.look == look_ && t.gridLine == showGrid())
        return t;
    t = ColumnTexts{contents_, look_, showGrid(), 0, 0, fixedRows(), false, false};
    for (int r = 0; r < rows(); ++r) {
        const bool picture = !model_->cellPicture(r, col).isNull();
        t.picture = t.picture || picture;
        if (model_->text(r, col).isEmpty())
            continue;
        t.textPicture = t.textPicture || picture;
        if (r < fixedRows())
            t.captions = std::max(t.captions, fittingPixels(r, col));
    }
    return t;
}

int FlexGrid::widthOfTexts(int col) const
{
    const int width = columnWidth(col);
    const ColumnTexts& t = columnTexts(col);
    if (t.textPicture)
        return width;
    const int widest = std::max(t.captions, widthOfCells(col, width));
    return widest == 0 ? width : std::min(widest, width);
}

int FlexGrid::widthOfCaptions(int col) const
{
    return columnTexts(col).captions;
}

int FlexGrid::widthOfCells(int col, int cap) const
{
    ColumnTexts& t = columnTexts(col);
    for (; t.cells < cap && t.measuredTo < rows(); ++t.measuredTo)
        if (!model_->text(t.measuredTo, col).isEmpty())
            t.cells = std::max(t.cells, fittingPixels(t.measuredTo, col));
    return std::min(t.cells, cap);
}

bool FlexGrid::sizedByHeader(int col) const
{
    const QHeaderView::ResizeMode mode = horizontalHeader()->sectionResizeMode(col);
    return mode == QHeaderView::Stretch || mode == QHeaderView::ResizeToContents;
}

bool FlexGrid::headerLaying(Qt::Orientation orientation, int section, int after) const
{
    const QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
    return !header->isSectionHidden(section) && header->sectionSize(section) != after;
}

int FlexGrid::yieldRoom(int wanted, bool toCaptions)
{
    if (wanted <= 0)
        return 0;
    QList<int> spare(cols(), 0);
    int total = 0;
    for (int c = 0; c < cols(); ++c) {
        if (givesWay(c) || isColumnHidden(c) || columnWidth(c) <= 1 || (toCaptions && !narrowsToCaption(c))
            || sizedByHeader(c))
            continue;
        // A column of pictures keeps its width, one without captions its texts.
        int least = widthOfTexts(c);
        if (toCaptions && widthOfCaptions(c) > 0 && !columnTexts(c).picture)
            least = std::min(least, widthOfCaptions(c));
        spare[c] = std::max(0, columnWidth(c) - least);
        total += spare[c];
    }
    const int give = std::min(wanted, total);
    int given = 0;
    for (int c = 0; c < cols() && given < give; ++c) {
        if (spare[c] == 0)
            continue;
        // Rounded up, so that together they give all that is wanted.
        const int share = std::min({spare[c], give - given, int((qint64(give) * spare[c] + total - 1) / total)});
        setColumnWidth(c, columnWidth(c) - share);
        yielded_[c] += share;
        given += share;
    }
    return given;
}

void FlexGrid::setNarrowsToCaption(int col, bool narrows)
{
    model_->checkCol(col);
    if (narrows == narrowing_.contains(col))
        return;
    if (narrows)
        narrowing_.insert(col);
    else
        narrowing_.remove(col);
    fitGivingWay();
}

void FlexGrid::setNarrowingToCaptions(const QSet<int>& cols)
{
    for (const int col : cols)
        model_->checkCol(col);
    if (cols == narrowing_)
        return;
    narrowing_ = cols;
    fitGivingWay();
}

void FlexGrid::setKeepsWidths(bool keeps)
{
    keepsWidths_ = keeps;
    fitGivingWay();
}

void FlexGrid::scheduleFit()
{
    if (fitPending_)
        return;
    fitPending_ = true;
    QMetaObject::invokeMethod(this, [this] {
        fitPending_ = false;
        fitGivingWay();
        if (boxesToLay_)
            layAnchoredBoxes();
    }, Qt::QueuedConnection);
}

void FlexGrid::fitGivingWay()
{
    if (fittingGiving_)
        return;
    fittingGiving_ = true;
    restoreYielded();
    // Without a column that gives way, only a grid the user sees, with
    // rows, has columns that give up room: any other keeps the widths it
    // has, and nothing needs measuring.
    if (giving_.isEmpty() && !(isVisible() && !keepsWidths_ && rows() > fixedRows())) {
        fittingGiving_ = false;
        if (followPending_)
            scheduleFollow();
        return;
    }
    // The view's width without scroll bars, less a scroll bar down the
    // side that more rows may bring.
    const QSize view = maximumViewportSize();
    const int across = view.width();
    // The shown columns' widths but those that give way; a column the header
    // stretches over what the others leave counts at what its texts need
    // (its captions' characters, short of room still), not at the width it
    // was stretched to: the others give up room only where they leave it less.
    int others = 0;
    int stretchedSpare = 0;   // what the stretched columns' texts need beyond their captions
    for (int c = 0; c < cols(); ++c) {
        if (givesWay(c) || isColumnHidden(c))
            continue;
        if (horizontalHeader()->sectionResizeMode(c) == QHeaderView::Stretch) {
            const int captions = std::max(1, widthOfCaptions(c));
            const int texts = std::max(captions, widthOfCells(c, across));
            others += texts;
            stretchedSpare += texts - captions;
        } else {
            others += columnWidth(c);
        }
    }
    int room = across;
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // Each shown column's least width (one whose share of the room falls
    // short of it keeps it, and the others share what it leaves), the width
    // its texts need to show whole, and its captions' width. Texts as wide
    // as the view take all the other columns can give up, however much
    // wider they are: no text is measured past one that wide.
    QHash<int, int> leastOf, widthOf, captionsOf;
    int leastTotal = 0, wantedTotal = 0;
    for (const GivingWay& g : std::as_const(giving_)) {
        if (g.col >= cols() || isColumnHidden(g.col))
            continue;
        const int captions = widthOfCaptions(g.col);
        const int least = std::max({1, qRound(g.least / twipsPerPixelX()), captions});
        leastOf.insert(g.col, least);
        captionsOf.insert(g.col, captions);
        leastTotal += least;
        wantedTotal += std::max(least, widthOfCells(g.col, across));
    }
    // Short of room, the other columns give up what their texts leave: in
    // every grid the user sees (but one whose design keeps its widths), at
    // the width it is shown at, where it has rows or a column that gives
    // way. Without a column that gives way, the room for a scroll bar down
    // the side is kept only where the rows need one.
    if (isVisible() && !keepsWidths_ && room > 0 && (rows() > fixedRows() || !leastOf.isEmpty())) {
        int roomAcross = room;
        if (leastOf.isEmpty() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
            && verticalHeader()->length() <= view.height())
            roomAcross = across;
        others -= yieldRoom(others + wantedTotal - roomAcross);
        // Still short of the least: the stretched columns go down to their
        // captions, the columns that narrow to their captions give up the
        // rest beyond them, and the columns that give way then go below
        // their least, down to their captions.
        others -= stretchedSpare;
        if (!narrowing_.isEmpty() && others + leastTotal > roomAcross) {
            others -= yieldRoom(others + leastTotal - roomAcross, true);
            const int shortOf = others + leastTotal - roomAcross;
            int above = 0;
            for (auto l = leastOf.cbegin(); l != leastOf.cend(); ++l)
                above += l.value() - std::max(1, captionsOf.value(l.key()));
            if (shortOf > 0 && above > 0) {
                const int cut = std::min(shortOf, above);
                int cutSoFar = 0;
                for (const GivingWay& g : std::as_const(giving_)) {
                    if (!leastOf.contains(g.col) || cutSoFar >= cut)
                        continue;
                    const int can = leastOf.value(g.col) - std::max(1, captionsOf.value(g.col));
                    const int share = std::min({can, cut - cutSoFar, int((qint64(cut) * can + above - 1) / above)});
                    leastOf[g.col] -= share;
                    cutSoFar += share;
                }
            }
        }
    }
    room -= others;
    for (bool settled = leastOf.isEmpty(); !settled;) {
        settled = true;
        int shares = 0, left = room;
        for (const GivingWay& g : std::as_const(giving_)) {
            if (!leastOf.contains(g.col))
                continue;
            if (widthOf.contains(g.col))
                left -= widthOf.value(g.col);
            else
                shares += g.share;
        }
        for (const GivingWay& g : std::as_const(giving_)) {
            if (!leastOf.contains(g.col) || widthOf.contains(g.col))
                continue;
            if (int(qint64(std::max(left, 0)) * g.share / std::max(1, shares)) < leastOf.value(g.col)) {
                widthOf.insert(g.col, leastOf.value(g.col));
                settled = false;
            }
        }
        if (settled)
            for (const GivingWay& g : std::as_const(giving_))
                if (leastOf.contains(g.col) && !widthOf.contains(g.col))
                    widthOf.insert(g.col, int(qint64(left) * g.share / std::max(1, shares)));
    }
    for (auto w = widthOf.cbegin(); w != widthOf.cend(); ++w)
        if (w.value() != columnWidth(w.key()))
            setColumnWidth(w.key(), w.value());
    fittingGiving_ = false;
    // The rows follow the widths the columns settled at, once the change
    // that fitted them is done (scheduleFollow).
    if (followPending_)
        scheduleFollow();
}

int FlexGrid::widthTwips() const
{
    return qRound(width() * twipsPerPixelX());
}

void FlexGrid::setFormatString(const QString& format)
{
    const QStringList parts = format.split(u'|');
    setCols(int(parts.size()));
    if (rows() < 1)
        setRows(1);
    for (int c = 0; c < int(parts.size()); ++c) {
        QString caption = parts[c];
        int alignment = gridAlign::leftCentre;
        if (caption.startsWith(u'<')) {
            caption.remove(0, 1);
        } else if (caption.startsWith(u'>')) {
            alignment = gridAlign::rightCentre;
            caption.remove(0, 1);
        } else if (caption.startsWith(u'^')) {
            alignment = gridAlign::centreCentre;
            caption.remove(0, 1);
        }
        // The heading takes its column's mark too, and keeps the blanks that
        // pad it: a centred heading sits where the design drew it.
        setColAlignment(c, alignment);
        setFixedAlignment(c, alignment);
        model_->setText(0, c, caption);
        // The padded caption gives the design width; the caption's
        // characters always show whole on screen.
        if (!caption.isEmpty()) {
            setCaptionColWidth(c, caption, 90);
            widenToCaptions(c);
        }
    }
}

} // namespace platform
