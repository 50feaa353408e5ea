// The grid's texts and per-row and per-column settings, and the look of each
// cell.

#include "platform/grid/FlexGridModel.h"

#include "platform/core/AppError.h"

#include <QLocale>

#include <algorithm>

namespace platform {

namespace {

// The range runs from 0 to 9, so the -1 that marks an unset fixed alignment is rejected here and
// cannot be passed in through the setters.
void checkAlignmentCode(int code)
{
    if (code < 0 || code > gridAlign::general)
        throwInvalidValue();
}

// Decides the side a cell takes under the general alignment. Blank text counts as no number, and
// surrounding spaces are ignored.
bool looksNumeric(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    // The C locale is named so that "1.5" is read the same way whatever the user's regional
    // settings are.
    QLocale::c().toDouble(trimmed, &ok);
    return ok;
}

// Splits at tabs and forces the result to exactly cols cells: with 2 columns "a\tb\tc" loses "c",
// and "a" gains an empty second cell.
QList<QString> cellsOf(const QString& text, int cols)
{
    QList<QString> cells = text.split(u'\t');
    cells.resize(cols);
    return cells;
}

} // namespace

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // A new grid is 2 by 2, which leaves one data cell beside the one fixed row and one fixed
    // column set as defaults in the header.
    columns_.resize(2);
    lines_.resize(2);
    for (Line& line : lines_)
        line.cells.resize(2);
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent, meaning a cell, must report none.
    return parent.isValid() ? 0 : rows();
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols();
}

// Serves the view role by role. A cell's own look wins, then the fixed brushes for caption cells;
// an invalid QVariant leaves the choice to the view.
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
        // The text is passed along because the general code picks its side from what the cell
        // holds.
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
        // A picture goes out under just one of two roles: with a negative alignment it is the
        // ordinary decoration before the text, otherwise PictureRole hands it to the delegate.
        // Answering both would offer the same picture twice.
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
    // Without the selectable flag the caption cells stay out of every selection.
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

// Grows or shrinks at the bottom. Each line must hold exactly cols() cells, since the cell
// accessors index into it without a further size check.
void FlexGridModel::setRows(int count)
{
    if (count < 0)
        throwInvalidValue();
    const int old = rows();
    // The fixed rows shrink first, while the old rows still exist, so fixedRows_ never exceeds
    // rows(). With 5 rows, 3 of them fixed, setRows(2) first makes 2 fixed and announces row 2 as
    // changed, then removes rows 2 to 4.
    if (count < fixedRows_)
        setFixedRows(count);
    if (count > old) {
        // Qt takes both ends inclusive: going from 2 rows to 5 announces rows 2 to 4.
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
    // As in setRows, the fixed count comes down before the columns go.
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
            // Looks and values are hashed by column, so shortening the cells does not touch them.
            // Left behind, they would reappear on a new column if the grid were widened again.
            line.looks.removeIf([count](const auto& it) { return it.key() >= count; });
            line.values.removeIf([count](const auto& it) { return it.key() >= count; });
            // The measures list may be shorter than the row, and resizing it unconditionally would
            // lengthen it for nothing.
            if (line.measured.size() > count)
                line.measured.resize(count);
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
    // Only the rows between the two counts switch between caption and data: going from 1 to 3
    // repaints rows 1 and 2.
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
    // With no rows or no columns there is no cell to build an index for, so nothing is announced.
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
    // An unchanged text also keeps the cell's typed value and measures, and the view is not told
    // to repaint.
    if (cell == text)
        return;
    cell = text;
    lines_[row].values.remove(col);   // the value and the measures were those of the text before
    if (QList<Measured>& measured = lines_[row].measured; col < measured.size())
        measured[col] = {};
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at);
}

// Works on a const model because the measures are a mutable cache. The reference points into the
// row's list, so it must not be held across a change of the text's row or of the grid's shape.
FlexGridModel::Measured& FlexGridModel::measured(int row, int col) const
{
    QList<Measured>& measured = lines_[row].measured;
    // The list is filled out to all columns on first need, so rows that are never measured carry
    // no entries.
    if (measured.size() <= col)
        measured.resize(cols());
    return measured[col];
}

QVariant FlexGridModel::cellValue(int row, int col) const
{
    checkCell(row, col);
    const auto it = lines_[row].values.constFind(col);
    return it == lines_[row].values.cend() ? QVariant() : it->value;
}

bool FlexGridModel::cellEdited(int row, int col) const
{
    checkCell(row, col);
    const auto it = lines_[row].values.constFind(col);
    // A cell without a typed value counts as not edited.
    return it != lines_[row].values.cend() && it->edited;
}

void FlexGridModel::setCell(int row, int col, const QString& text, const QVariant& value, bool edited)
{
    // The text must go in first, because setText drops the stored value when the text changes; the
    // other way round the new value would be lost.
    setText(row, col, text);
    if (value.isValid())
        lines_[row].values.insert(col, {value, edited});
    else
        lines_[row].values.remove(col);
}

// Rows, columns, merge flags, alignments and the fixed counts all survive; only what the cells and
// rows hold is emptied.
void FlexGridModel::clear()
{
    for (Line& line : lines_) {
        std::fill(line.cells.begin(), line.cells.end(), QString());
        line.looks.clear();
        line.values.clear();
        line.measured.clear();
        line.key = QVariant();
    }
    bandsChanged(0, rows(), 0, 0);
}

void FlexGridModel::addItem(const QString& text, int index)
{
    if (index == -1)
        index = rows();
    // An index equal to rows() is allowed and appends, just as -1 does.
    if (index < 0 || index > rows())
        throwInvalidIndex();
    beginInsertRows({}, index, index);
    // The new line starts unmerged, with no looks, key, values or measures, and cellsOf gives it
    // the cell count the other rows have.
    lines_.insert(index, Line{cellsOf(text, cols()), false, {}, {}, {}, {}});
    endInsertRows();
}

QVariant FlexGridModel::rowKey(int row) const
{
    checkRow(row);
    return lines_[row].key;
}

void FlexGridModel::setRowKey(int row, const QVariant& key)
{
    checkRow(row);
    lines_[row].key = key;
}

void FlexGridModel::removeItem(int row)
{
    checkRow(row);
    // Caption rows cannot be taken out this way, so fixedRows_ needs no adjusting here.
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
    // The whole column is announced, captions included, since they follow this alignment until
    // they have one of their own.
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
    // No signal is sent: the flag changes no cell by itself, and FlexGrid schedules the rebuilding
    // of its spans when it sets one.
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
    // Two overlapping bands are announced, the fixed rows across and the fixed columns down, which
    // together cover every caption cell.
    bandsChanged(0, fixedRows_, 0, fixedCols_);
}

// Gives null for a cell without a look of its own. It does not check the cell, so callers must
// have done so.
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
    // The hash creates a default entry on first access. Its defaults are the same answers the
    // getters give for a cell with no entry, so merely creating one changes nothing visible.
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
    // The general code is refused, as a picture has no text to choose a side by. The check comes
    // before lookFor, so a bad code leaves no entry behind.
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
    // Code 7, for example, gives 7 / 3 = 2 for right and 7 % 3 = 1 for the vertical centre.
    return horizontal[code / 3] | vertical[code % 3];
}

} // namespace platform
