#include "platform/FlexGrid.h"

#include "platform/AppError.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Paints the cell as usual, then a picture that has an alignment of its own
// at its place in the cell. A text's CR LF breaks its line once.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.replace(u"\r\n"_s, u"\n"_s);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QPixmap picture = index.data(FlexGridModel::PictureRole).value<QPixmap>();
        if (picture.isNull())
            return;
        const int code = index.data(FlexGridModel::PictureAlignmentRole).toInt();
        const QSize size = picture.deviceIndependentSize().toSize();
        const QRect place = QStyle::alignedRect(option.direction, FlexGridModel::qtAlignment(code, QString()),
                                                size, option.rect);
        painter->drawPixmap(place, picture);
    }
};

void checkAlignmentCode(int code)
{
    if (code < 0 || code > gridAlign::general)
        throwInvalidValue();
}

bool looksNumeric(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    QLocale::c().toDouble(trimmed, &ok);
    return ok;
}

QList<QString> cellsOf(const QString& text, int cols)
{
    QList<QString> cells = text.split(u'\t');
    cells.resize(cols);
    return cells;
}

// The merged cells for a merge mode, as rectangles in cell units (x = column,
// y = row). Qt's spans cannot overlap, so the horizontal merges of the merge
// rows are made first and the vertical merges of the merge columns then join
// only cells no horizontal merge has taken. A merge never crosses from the
// fixed rows or columns into the rest.
//
// The restrict modes make the merges hierarchical: in a merge column two
// neighbours join only where the same two rows are joined in the nearest
// merge column to the left (restrict columns), and in a merge row two
// neighbours join only where the same two columns are joined in the nearest
// merge row above (restrict rows). Columns and rows that are not merged are
// not consulted, so the first merge column or row is never restricted.
// The fixed-rows mode merges as the free one does, but only within the
// fixed rows: the data rows' cells stay single.
QList<QRect> mergedSpans(const FlexGridModel& grid, int mode)
{
    QList<QRect> spans;
    if (mode == 0)
        return spans;
    const int rows = grid.rows();
    const int cols = grid.cols();
    const bool fixedRowsOnly = mode == 5;
    const auto joins = [&grid, fixedRowsOnly](int row1, int col1, int row2, int col2) {
        if ((row1 < grid.fixedRows()) != (row2 < grid.fixedRows())
            || (col1 < grid.fixedCols()) != (col2 < grid.fixedCols()))
            return false;
        if (fixedRowsOnly && row1 >= grid.fixedRows())
            return false;
        const QString& text = grid.text(row1, col1);
        return !text.isEmpty() && text == grid.text(row2, col2);
    };

    QList<bool> taken;   // cells inside a horizontal merge, row by row
    const bool restrictRows = mode == 2 || mode == 4;
    QList<int> above;    // where each column's run starts in the merge row above
    QList<int> starts(cols);
    for (int r = 0; r < rows; ++r) {
        if (!grid.mergeRow(r))
            continue;
        for (int c = 0; c < cols; ++c) {
            const bool join = c > 0 && joins(r, c - 1, r, c)
                && (!restrictRows || above.isEmpty() || above[c] == above[c - 1]);
            starts[c] = join ? starts[c - 1] : c;
        }
        for (int c = 0; c < cols;) {
            int end = c + 1;
            while (end < cols && starts[end] == c)
                ++end;
            if (end - c > 1) {
                spans << QRect(c, r, end - c, 1);
                if (taken.isEmpty())
                    taken.resize(qsizetype(rows) * cols, false);
                std::fill_n(taken.begin() + qsizetype(r) * cols + c, end - c, true);
            }
            c = end;
        }
        above = starts;
    }
    const auto isTaken = [&taken, cols](int row, int col) {
        return !taken.isEmpty() && taken[qsizetype(row) * cols + col];
    };

    const bool restrictCols = mode == 3 || mode == 4;
    QList<int> left;     // where each row's run starts in the merge column to the left
    starts.resize(rows);
    for (int c = 0; c < cols; ++c) {
        if (!grid.mergeCol(c))
            continue;
        for (int r = 0; r < rows; ++r) {
            const bool join = r > 0 && !isTaken(r - 1, c) && !isTaken(r, c) && joins(r - 1, c, r, c)
                && (!restrictCols || left.isEmpty() || left[r] == left[r - 1]);
            starts[r] = join ? starts[r - 1] : r;
        }
        for (int r = 0; r < rows;) {
            int end = r + 1;
            while (end < rows && starts[end] == r)
                ++end;
            if (end - r > 1)
                spans << QRect(c, r, 1, end - r);
            r = end;
        }
        left = starts;
    }
    return spans;
}

// The scroll offset that shows the span [start, end] (viewport coordinates at
// the present offset, end inclusive) inside [low, high) of the viewport.
int offsetShowing(int offset, int start, int end, int low, int high,
                  QAbstractItemView::ScrollHint hint)
{
    const int first = start + offset;
    const int last = end + offset;
    switch (hint) {
    case QAbstractItemView::PositionAtTop:
        return first - low;
    case QAbstractItemView::PositionAtBottom:
        return last + 1 - high;
    case QAbstractItemView::PositionAtCenter:
        return first - low - ((high - low) - (last - first + 1)) / 2;
    case QAbstractItemView::EnsureVisible:
        break;
    }
    if (start < low)
        return first - low;
    if (end >= high)
        return std::min(last + 1 - high, first - low);
    return offset;
}

} // namespace

// ---------------------------------------------------------------- FlexGridModel

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    columns_.resize(2);
    lines_.resize(2);
    for (Line& line : lines_)
        line.cells.resize(2);
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows();
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols();
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return lines_[r].cells[c];
    case Qt::TextAlignmentRole: {
        const int code = isFixed(r, c) ? fixedAlignment(c) : columns_[c].alignment;
        return int(qtAlignment(code, lines_[r].cells[c]));
    }
    case Qt::BackgroundRole:
        if (const CellLook* look = lookOf(r, c); look && look->back.isValid())
            return QBrush(look->back);
        return isFixed(r, c) && fixedBackground_.style() != Qt::NoBrush ? QVariant(fixedBackground_)
                                                                        : QVariant();
    case Qt::ForegroundRole:
        if (const CellLook* look = lookOf(r, c); look && look->fore.isValid())
            return QBrush(look->fore);
        return isFixed(r, c) && fixedForeground_.style() != Qt::NoBrush ? QVariant(fixedForeground_)
                                                                        : QVariant();
    case Qt::FontRole:
        if (const CellLook* look = lookOf(r, c); look && (look->underline || look->bold)) {
            QFont font;   // only underline and weight are set: the rest comes from the grid's font
            if (look->underline)
                font.setUnderline(true);
            if (look->bold)
                font.setBold(true);
            return font;
        }
        return {};
    case Qt::DecorationRole:
        if (const CellLook* look = lookOf(r, c); look && !look->picture.isNull() && look->pictureAlignment < 0)
            return look->picture;
        return {};
    case PictureRole:
        if (const CellLook* look = lookOf(r, c); look && !look->picture.isNull() && look->pictureAlignment >= 0)
            return look->picture;
        return {};
    case PictureAlignmentRole:
        if (const CellLook* look = lookOf(r, c))
            return look->pictureAlignment;
        return -1;
    default:
        return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isFixed(index.row(), index.column()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::checkRow(int row) const
{
    if (row < 0 || row >= rows())
        throwInvalidIndex();
}

void FlexGridModel::checkCol(int col) const
{
    if (col < 0 || col >= cols())
        throwInvalidIndex();
}

void FlexGridModel::setRows(int count)
{
    if (count < 0)
        throwInvalidValue();
    const int old = rows();
    if (count < fixedRows_)
        setFixedRows(count);
    if (count > old) {
        beginInsertRows({}, old, count - 1);
        lines_.resize(count);
        for (int r = old; r < count; ++r)
            lines_[r].cells.resize(cols());
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows({}, count, old - 1);
        lines_.resize(count);
        endRemoveRows();
    }
}

void FlexGridModel::setCols(int count)
{
    if (count < 0)
        throwInvalidValue();
    const int old = cols();
    if (count < fixedCols_)
        setFixedCols(count);
    if (count > old) {
        beginInsertColumns({}, old, count - 1);
        columns_.resize(count);
        for (Line& line : lines_)
            line.cells.resize(count);
        endInsertColumns();
    } else if (count < old) {
        beginRemoveColumns({}, count, old - 1);
        columns_.resize(count);
        for (Line& line : lines_) {
            line.cells.resize(count);
            line.looks.removeIf([count](const auto& it) { return it.key() >= count; });
        }
        endRemoveColumns();
    }
}

void FlexGridModel::setFixedRows(int count)
{
    if (count < 0 || count > rows())
        throwInvalidValue();
    const int old = fixedRows_;
    fixedRows_ = count;
    bandsChanged(std::min(old, count), std::max(old, count), 0, 0);
}

void FlexGridModel::setFixedCols(int count)
{
    if (count < 0 || count > cols())
        throwInvalidValue();
    const int old = fixedCols_;
    fixedCols_ = count;
    bandsChanged(0, 0, std::min(old, count), std::max(old, count));
}

// Rows fromRow..toRow-1 across the grid and columns fromCol..toCol-1 down it
// changed their look.
void FlexGridModel::bandsChanged(int fromRow, int toRow, int fromCol, int toCol)
{
    if (rows() == 0 || cols() == 0)
        return;
    if (fromRow < toRow)
        emit dataChanged(index(fromRow, 0), index(toRow - 1, cols() - 1));
    if (fromCol < toCol)
        emit dataChanged(index(0, fromCol), index(rows() - 1, toCol - 1));
}

const QString& FlexGridModel::text(int row, int col) const
{
    checkCell(row, col);
    return lines_[row].cells[col];
}

void FlexGridModel::setText(int row, int col, const QString& text)
{
    checkCell(row, col);
    QString& cell = lines_[row].cells[col];
    if (cell == text)
        return;
    cell = text;
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at);
}

void FlexGridModel::clear()
{
    for (Line& line : lines_) {
        std::fill(line.cells.begin(), line.cells.end(), QString());
        line.looks.clear();
    }
    bandsChanged(0, rows(), 0, 0);
}

void FlexGridModel::addItem(const QString& text, int index)
{
    if (index == -1)
        index = rows();
    if (index < 0 || index > rows())
        throwInvalidIndex();
    beginInsertRows({}, index, index);
    lines_.insert(index, Line{cellsOf(text, cols()), false, {}});
    endInsertRows();
}

void FlexGridModel::removeItem(int row)
{
    checkRow(row);
    if (row < fixedRows_)
        throwInvalidIndex();
    beginRemoveRows({}, row, row);
    lines_.remove(row);
    endRemoveRows();
}

int FlexGridModel::colAlignment(int col) const
{
    checkCol(col);
    return columns_[col].alignment;
}

void FlexGridModel::setColAlignment(int col, int code)
{
    checkCol(col);
    checkAlignmentCode(code);
    columns_[col].alignment = code;
    bandsChanged(0, 0, col, col + 1);
}

int FlexGridModel::fixedAlignment(int col) const
{
    checkCol(col);
    const Column& column = columns_[col];
    return column.fixedAlignment < 0 ? column.alignment : column.fixedAlignment;
}

void FlexGridModel::setFixedAlignment(int col, int code)
{
    checkCol(col);
    checkAlignmentCode(code);
    columns_[col].fixedAlignment = code;
    bandsChanged(0, 0, col, col + 1);
}

bool FlexGridModel::mergeCol(int col) const
{
    checkCol(col);
    return columns_[col].merge;
}

void FlexGridModel::setMergeCol(int col, bool merge)
{
    checkCol(col);
    columns_[col].merge = merge;
}

bool FlexGridModel::mergeRow(int row) const
{
    checkRow(row);
    return lines_[row].merge;
}

void FlexGridModel::setMergeRow(int row, bool merge)
{
    checkRow(row);
    lines_[row].merge = merge;
}

void FlexGridModel::setFixedBrushes(const QBrush& background, const QBrush& foreground)
{
    fixedBackground_ = background;
    fixedForeground_ = foreground;
    bandsChanged(0, fixedRows_, 0, fixedCols_);
}

const FlexGridModel::CellLook* FlexGridModel::lookOf(int row, int col) const
{
    const auto& looks = lines_[row].looks;
    if (looks.isEmpty())
        return nullptr;
    const auto it = looks.constFind(col);
    return it == looks.cend() ? nullptr : &*it;
}

FlexGridModel::CellLook& FlexGridModel::lookFor(int row, int col)
{
    checkCell(row, col);
    return lines_[row].looks[col];
}

void FlexGridModel::cellChanged(int row, int col)
{
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at);
}

QColor FlexGridModel::cellBackColor(int row, int col) const
{
    checkCell(row, col);
    const CellLook* look = lookOf(row, col);
    return look ? look->back : QColor();
}

void FlexGridModel::setCellBackColor(int row, int col, const QColor& colour)
{
    lookFor(row, col).back = colour;
    cellChanged(row, col);
}

QColor FlexGridModel::cellForeColor(int row, int col) const
{
    checkCell(row, col);
    const CellLook* look = lookOf(row, col);
    return look ? look->fore : QColor();
}

void FlexGridModel::setCellForeColor(int row, int col, const QColor& colour)
{
    lookFor(row, col).fore = colour;
    cellChanged(row, col);
}

bool FlexGridModel::cellFontUnderline(int row, int col) const
{
    checkCell(row, col);
    const CellLook* look = lookOf(row, col);
    return look && look->underline;
}

void FlexGridModel::setCellFontUnderline(int row, int col, bool underline)
{
    lookFor(row, col).underline = underline;
    cellChanged(row, col);
}

bool FlexGridModel::cellFontBold(int row, int col) const
{
    checkCell(row, col);
    const CellLook* look = lookOf(row, col);
    return look && look->bold;
}

void FlexGridModel::setCellFontBold(int row, int col, bool bold)
{
    lookFor(row, col).bold = bold;
    cellChanged(row, col);
}

QPixmap FlexGridModel::cellPicture(int row, int col) const
{
    checkCell(row, col);
    const CellLook* look = lookOf(row, col);
    return look ? look->picture : QPixmap();
}

void FlexGridModel::setCellPicture(int row, int col, const QPixmap& picture)
{
    lookFor(row, col).picture = picture;
    cellChanged(row, col);
}

int FlexGridModel::cellPictureAlignment(int row, int col) const
{
    checkCell(row, col);
    const CellLook* look = lookOf(row, col);
    return look ? look->pictureAlignment : -1;
}

void FlexGridModel::setCellPictureAlignment(int row, int col, int code)
{
    if (code < -1 || code > gridAlign::rightBottom)
        throwInvalidValue();
    lookFor(row, col).pictureAlignment = code;
    cellChanged(row, col);
}

Qt::Alignment FlexGridModel::qtAlignment(int code, const QString& text)
{
    if (code < 0 || code >= gridAlign::general) {
        const Qt::Alignment horizontal = looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft;
        return horizontal | Qt::AlignVCenter;
    }
    static constexpr Qt::AlignmentFlag horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::AlignmentFlag vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[code / 3] | vertical[code % 3];
}

// ---------------------------------------------------------------- FlexGrid

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this))
{
    setModel(model_);
    setItemDelegate(new FlexGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    // Pixel scrolling lets scrollTo() keep a cell clear of the frozen captions.
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);

    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { scheduleMerges(); });
    for (const auto aboutToChange : {&QAbstractItemModel::rowsAboutToBeInserted,
                                     &QAbstractItemModel::rowsAboutToBeRemoved,
                                     &QAbstractItemModel::columnsAboutToBeInserted,
                                     &QAbstractItemModel::columnsAboutToBeRemoved})
        connect(model_, aboutToChange, this, [this] { dropSpans(); });
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                               &QAbstractItemModel::columnsInserted,
                               &QAbstractItemModel::columnsRemoved})
        connect(model_, changed, this, [this] { scheduleMerges(); });

    applyLook();
    moveCurrent(fixedRows(), fixedCols());
}

// Adds or removes rows or columns, then settles the current cell once: while
// the model changes, the selection model's interim moves are not reported.
template <typename Change>
void FlexGrid::reshape(Change change)
{
    reshaping_ = true;
    try {
        change();
    } catch (...) {
        reshaping_ = false;
        throw;
    }
    reshaping_ = false;
    syncCurrent();
}

void FlexGrid::setRows(int rows)
{
    reshape([&] { model_->setRows(rows); });
}

void FlexGrid::setCols(int cols)
{
    reshape([&] { model_->setCols(cols); });
    fitted_.removeIf([cols](int col) { return col >= cols; });
    printedWidths_.removeIf([cols](auto entry) { return entry.key() >= cols; });
}

// A current cell that the new captions cover moves to the first cell after them.
void FlexGrid::setFixedRows(int rows)
{
    model_->setFixedRows(rows);
    if (row_ < rows && rows < this->rows())
        moveCurrent(rows, col_);
    scheduleMerges();
    viewport()->update();
}

void FlexGrid::setFixedCols(int cols)
{
    model_->setFixedCols(cols);
    if (col_ < cols && cols < this->cols())
        moveCurrent(row_, cols);
    scheduleMerges();
    viewport()->update();
}

void FlexGrid::addItem(const QString& text, int index)
{
    reshape([&] { model_->addItem(text, index); });
}

void FlexGrid::removeItem(int row)
{
    reshape([&] { model_->removeItem(row); });
}

void FlexGrid::setRow(int row)
{
    model_->checkRow(row);
    moveCurrent(row, col_);
}

void FlexGrid::setCol(int col)
{
    model_->checkCol(col);
    moveCurrent(row_, col);
}

// Makes (row, col) current and selected. With no cell there (an empty grid)
// only the numbers are kept.
void FlexGrid::moveCurrent(int row, int col)
{
    const QModelIndex target = model_->index(row, col);
    if (target.isValid()) {
        QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == SelectRows)
            command |= QItemSelectionModel::Rows;
        else if (selectionBehavior() == SelectColumns)
            command |= QItemSelectionModel::Columns;
        selectionModel()->setCurrentIndex(target, command);   // currentChanged() records it
    }
    row_ = row;
    col_ = col;
}

// After rows or columns came or went: follow the current cell where the
// selection model moved it, and keep it inside the grid.
void FlexGrid::syncCurrent()
{
    int row = row_;
    int col = col_;
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        row = current.row();
        col = current.column();
    }
    row = std::clamp(row, 0, std::max(rows() - 1, 0));
    col = std::clamp(col, 0, std::max(cols() - 1, 0));
    moveCurrent(row, col);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (reshaping_ || !current.isValid())
        return;
    row_ = current.row();
    col_ = current.column();
}

// The keyboard moves among the data cells only; the captions stay out of reach.
QModelIndex FlexGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!next.isValid() || !model_->isFixed(next.row(), next.column()))
        return next;
    const int row = std::max(next.row(), fixedRows());
    const int col = std::max(next.column(), fixedCols());
    if (row >= rows() || col >= cols() || isRowHidden(row) || isColumnHidden(col))
        return currentIndex();
    return model_->index(row, col);
}

// ---- sizes

QRect FlexGrid::cellRect(int row, int col, const QWidget* in) const
{
    model_->checkRow(row);
    model_->checkCol(col);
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
    return printedWidths_.value(col, colWidth(col));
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
    return isRowHidden(row) ? 0 : qRound(verticalHeader()->sectionSize(row) * twipsPerPixelY());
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
    showRow(row);
    verticalHeader()->resizeSection(row, twips < 0 ? verticalHeader()->defaultSectionSize()
                                                   : std::max(1, qRound(twips / twipsPerPixelY())));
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
// or its bold or underlined form. A column's texts repeat (names, codes, the
// same system on every row), so the texts met before are kept until the
// font changes.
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

int FlexGrid::fittingPixels(int row, int col) const
{
    const QFont font = cellFont(row, col);
    qreal widest = 0;
    for (QString line : model_->text(row, col).split(u'\n')) {
        // A caption's trailing blanks pad it to its design width; the view
        // leaves them out where the column is narrower, so they need no room.
        if (row < fixedRows())
            while (line.endsWith(u' '))
                line.chop(1);
        widest = std::max(widest, advanceOf(line, font));
    }
    const int margin = textMargin();
    int pixels = qCeil(widest) + 1 + 2 * margin + (showGrid() ? 1 : 0);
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

int FlexGrid::wrappedHeight(int row, int col) const
{
    return textExtent(row, col, u"\r\n").wrappedHeight;
}

// Each paragraph of the text (its lines between CR LF or LF breaks) is laid
// out once, as the view lays it out: first on one line, whose advance is the
// paragraph's width, then again, from the same shaped text, wrapped at the
// column's room.
FlexGrid::TextExtent FlexGrid::textExtent(int row, int col, QStringView lineBreak) const
{
    model_->checkRow(row);
    model_->checkCol(col);
    const QString& text = model_->text(row, col);
    const int gridLine = showGrid() ? 1 : 0;
    const int room = std::max(1, columnWidth(col) - 2 * textMargin() - gridLine);
    const QFont font = cellFont(row, col);
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WordWrap);

    QList<int> paragraphWidths;   // pixels
    qreal height = 0;
    for (const QString& paragraph : QString(text).replace(u"\r\n"_s, u"\n"_s).split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        int width = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (line.textStart() == 0) {
                // As wide as a layout goes (its fixed-point limit): the
                // whole paragraph on one line.
                line.setLineWidth(std::numeric_limits<int>::max() / 256);
                width = qRound(line.horizontalAdvance());
            }
            line.setLineWidth(room);
            height += line.height();
        }
        layout.endLayout();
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
    if (wanted > colWidth(col))
        applyColWidth(col, wanted);
    widenPrinted(col, wanted);
    fitted_.insert(col);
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
    if (wanted > colWidth(col)) {
        fitted_.remove(col);
        applyColWidth(col, wanted);
    }
    widenPrinted(col, wanted);
}

void FlexGrid::setFittedWidth(int col, int twips)
{
    setColWidth(col, twips);
    fitted_.insert(col);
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
        // The padded caption gives the design width; the caption itself
        // always shows whole on screen.
        if (!caption.isEmpty()) {
            setCaptionColWidth(c, caption, 90);
            widenToCaptions(c);
        }
    }
}

// ---- merging

void FlexGrid::setMergeCells(int mode)
{
    if (mode < 0 || mode > 5)
        throwInvalidValue();
    mergeCells_ = mode;
    scheduleMerges();
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    model_->setMergeCol(col, merge);
    scheduleMerges();
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    model_->setMergeRow(row, merge);
    scheduleMerges();
}

void FlexGrid::dressAsCaptionRow(int row, int fromCol, int toCol)
{
    model_->checkRow(row);
    model_->checkCol(fromCol);
    model_->checkCol(toCol);
    const QColor face = model_->fixedBackground().style() != Qt::NoBrush ? model_->fixedBackground().color()
                                                                         : palette().button().color();
    for (int c = fromCol; c <= toCol; ++c) {
        model_->setCellBackColor(row, c, face);
        if (model_->text(row, c).isEmpty())
            model_->setText(row, c, QStringLiteral(" "));
    }
    setMergeRow(row, true);
}

// Texts change cell by cell during a fill, so the merges are worked out once,
// on the next turn of the event loop (or when redrawing resumes).
void FlexGrid::scheduleMerges()
{
    if (mergesPending_ || (mergeCells_ == 0 && !hasSpans_))
        return;
    mergesPending_ = true;
    if (redraw_)
        QMetaObject::invokeMethod(this, [this] {
            if (mergesPending_ && redraw_)
                refreshMerges();
        }, Qt::QueuedConnection);
}

// Spans would be shifted one by one as rows come and go; they are rebuilt
// afterwards anyway.
void FlexGrid::dropSpans()
{
    if (hasSpans_) {
        clearSpans();
        hasSpans_ = false;
    }
    scheduleMerges();
}

void FlexGrid::refreshMerges()
{
    mergesPending_ = false;
    const QList<QRect> spans = mergedSpans(*model_, mergeCells_);
    if (hasSpans_)
        clearSpans();
    for (const QRect& span : spans)
        setSpan(span.y(), span.x(), span.height(), span.width());
    hasSpans_ = !spans.isEmpty();
}

// ---- painting

void FlexGrid::setRedraw(bool redraw)
{
    if (redraw == redraw_)
        return;
    redraw_ = redraw;
    setUpdatesEnabled(redraw);
    if (redraw) {
        if (mergesPending_)
            refreshMerges();
        viewport()->update();
    }
}

void FlexGrid::setSelectionMode(int code)
{
    static constexpr SelectionBehavior behaviours[] = {SelectItems, SelectRows, SelectColumns};
    if (code < 0 || code > 2)
        throwInvalidValue();
    setSelectionBehavior(behaviours[code]);
    moveCurrent(row_, col_);
}

void FlexGrid::applyLook()
{
    model_->setFixedBrushes(palette().button(), palette().buttonText());
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void FlexGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        advances_.clear();
        applyLook();
        break;
    default:
        break;
    }
}

// Heights of the fixed rows and widths of the fixed columns: the strips that
// stay in place while the rest scrolls under them.
int FlexGrid::frozenHeight() const
{
    int height = 0;
    for (int r = 0; r < fixedRows(); ++r)
        if (!isRowHidden(r))
            height += verticalHeader()->sectionSize(r);
    return height;
}

int FlexGrid::frozenWidth() const
{
    int width = 0;
    for (int c = 0; c < fixedCols(); ++c)
        if (!isColumnHidden(c))
            width += horizontalHeader()->sectionSize(c);
    return width;
}

int FlexGrid::rowAtPoint(int y) const
{
    return rowAt(y < frozenHeight() ? y - verticalOffset() : y);
}

int FlexGrid::colAtPoint(int x) const
{
    return columnAt(x < frozenWidth() ? x - horizontalOffset() : x);
}

QRect FlexGrid::visualRect(const QModelIndex& index) const
{
    QRect rect = QTableView::visualRect(index);
    if (!index.isValid())
        return rect;
    if (index.row() < fixedRows())
        rect.translate(0, verticalOffset());
    if (index.column() < fixedCols())
        rect.translate(horizontalOffset(), 0);
    return rect;
}

QModelIndex FlexGrid::indexAt(const QPoint& point) const
{
    QPoint unfrozen = point;
    if (point.y() < frozenHeight())
        unfrozen.ry() -= verticalOffset();
    if (point.x() < frozenWidth())
        unfrozen.rx() -= horizontalOffset();
    return QTableView::indexAt(unfrozen);
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const QRect rect = QTableView::visualRect(index);
    const QRect area = viewport()->rect();
    if (index.row() >= fixedRows() && !isRowHidden(index.row()))
        verticalScrollBar()->setValue(offsetShowing(verticalOffset(), rect.top(), rect.bottom(),
                                                    frozenHeight(), area.height(), hint));
    if (index.column() >= fixedCols() && !isColumnHidden(index.column()))
        horizontalScrollBar()->setValue(
            offsetShowing(horizontalOffset(), rect.left(), rect.right(), frozenWidth(), area.width(),
                          hint == PositionAtCenter ? PositionAtCenter : EnsureVisible));
    update(index);
}

int FlexGrid::widthTwips() const
{
    return qRound(width() * twipsPerPixelX());
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    emit resized();
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (fixedRows() > 0 || fixedCols() > 0)
        viewport()->update();   // the frozen strips must not move with the scrolled pixels
}

// The table paints every cell where it would be if nothing were frozen; the
// fixed cells are then painted again over the data scrolled beneath them.
void FlexGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const int dy = verticalOffset();
    const int dx = horizontalOffset();
    const int top = frozenHeight();
    const int left = frozenWidth();
    const bool topMoved = dy != 0 && top > 0;
    const bool leftMoved = dx != 0 && left > 0;
    if (!topMoved && !leftMoved)
        return;
    const QRect area = viewport()->rect();
    const auto last = [](int at, int count) { return at < 0 ? count - 1 : at; };
    QPainter painter(viewport());
    if (topMoved) {
        const int first = columnAt(left);
        if (first >= 0)
            paintFrozen(painter, 0, fixedRows() - 1, std::max(first, fixedCols()),
                        last(columnAt(area.width() - 1), cols()),
                        QRect(left, 0, area.width() - left, top));
    }
    if (leftMoved) {
        const int first = rowAt(top);
        if (first >= 0)
            paintFrozen(painter, std::max(first, fixedRows()), last(rowAt(area.height() - 1), rows()),
                        0, fixedCols() - 1, QRect(0, top, left, area.height() - top));
    }
    paintFrozen(painter, 0, fixedRows() - 1, 0, fixedCols() - 1, QRect(0, 0, left, top));
}

void FlexGrid::paintFrozen(QPainter& painter, int firstRow, int lastRow, int firstCol, int lastCol,
                           const QRect& clip)
{
    if (firstRow > lastRow || firstCol > lastCol || clip.isEmpty())
        return;
    painter.save();
    painter.setClipRect(clip);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    const QColor gridColor =
        QColor::fromRgba(uint(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QPen gridPen(gridColor, 1, gridStyle());
    QSet<QPoint> painted;   // merged cells already drawn, by their top-left cell
    for (int r = firstRow; r <= lastRow; ++r) {
        if (isRowHidden(r))
            continue;
        for (int c = firstCol; c <= lastCol; ++c) {
            if (isColumnHidden(c))
                continue;
            QModelIndex index = model_->index(r, c);
            if (rowSpan(r, c) > 1 || columnSpan(r, c) > 1) {
                index = QTableView::indexAt(QPoint(columnViewportPosition(c), rowViewportPosition(r)));
                if (!index.isValid() || painted.contains(QPoint(index.column(), index.row())))
                    continue;
                painted.insert(QPoint(index.column(), index.row()));
            }
            QStyleOptionViewItem cell = option;
            cell.rect = visualRect(index);
            itemDelegateForIndex(index)->paint(&painter, cell, index);
            if (showGrid()) {
                const QRect& rect = cell.rect;
                painter.save();
                painter.setPen(gridPen);
                painter.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
                painter.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
                painter.restore();
            }
        }
    }
    painter.restore();
}

// ---- keyboard and mouse

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool activates = (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (activates && row_ < rows() && col_ < cols() && !model_->isFixed(row_, col_)
        && isSignalConnected(QMetaMethod::fromSignal(&FlexGrid::cellActivated))) {
        // Enter on a grid nobody activates stays the window's (its default button).
        event->accept();
        emit cellActivated(row_, col_);
        return;
    }
    const int before = row_;
    QTableView::keyPressEvent(event);
    if (row_ != before && row_ < rows() && !model_->isFixed(row_, col_))
        emit rowChosen(row_);
}

// Makes the data row `row` current from a press or drag at column `col`: a
// fixed column's cell keeps the current column (or the first data column),
// as a fixed cell never becomes current. Emits rowChosen when `always` or
// when the row changed.
void FlexGrid::chooseAt(int row, int col, bool always)
{
    const int before = row_;
    if (model_->isFixed(row, col))
        col = col_ >= fixedCols() && col_ < cols() ? col_ : fixedCols();
    moveCurrent(row, std::min(col, std::max(cols() - 1, 0)));
    if (always || row_ != before)
        emit rowChosen(row);
}

// A left press on a data row chooses it, whichever of its cells was hit; a
// press on a caption row is noted in mouseRow/mouseCol and does nothing else.
// Within merged cells the cell under the pointer counts, not the merge's
// top-left cell.
void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int r = rowAtPoint(at.y());
    const int c = colAtPoint(at.x());
    const bool onCell = r >= 0 && c >= 0;
    mouseRow_ = onCell ? r : -1;
    mouseCol_ = onCell ? c : -1;
    pressRow_ = -1;
    pressCol_ = -1;
    captionPressRow_ = -1;
    captionPressCol_ = -1;
    event->accept();
    if (event->button() != Qt::LeftButton || !onCell)
        return;
    if (r < fixedRows()) {
        captionPressRow_ = r;
        captionPressCol_ = c;
        return;
    }
    pressRow_ = r;
    pressCol_ = c;
    chooseAt(r, c, true);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (pressRow_ < 0)
        return;
    const QPoint at = event->position().toPoint();
    const int r = rowAtPoint(at.y());
    const int c = colAtPoint(at.x());
    if (r >= fixedRows() && c >= 0)
        chooseAt(r, c, false);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (captionPressCol_ >= 0) {
        const QPoint at = event->position().toPoint();
        const int r = captionPressRow_;
        const int c = captionPressCol_;
        captionPressRow_ = -1;
        captionPressCol_ = -1;
        if (rowAtPoint(at.y()) == r && colAtPoint(at.x()) == c && c < cols())
            emit captionClicked(c);
        return;
    }
    if (pressRow_ < 0)
        return;
    const QPoint at = event->position().toPoint();
    const int r = pressRow_;
    const int c = pressCol_;
    pressRow_ = -1;
    pressCol_ = -1;
    if (rowAtPoint(at.y()) == r && colAtPoint(at.x()) == c && r < rows())
        emit cellActivated(r, c);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int r = rowAtPoint(at.y());
    const int c = colAtPoint(at.x());
    const bool onCell = r >= 0 && c >= 0;
    mouseRow_ = onCell ? r : -1;
    mouseCol_ = onCell ? c : -1;
    pressRow_ = -1;   // the release that follows is not another click
    pressCol_ = -1;
    captionPressRow_ = -1;
    captionPressCol_ = -1;
    event->accept();
    if (event->button() != Qt::LeftButton || !onCell || r < fixedRows())
        return;
    chooseAt(r, c, false);
    emit doubleClicked(r, c);
}

} // namespace platform
