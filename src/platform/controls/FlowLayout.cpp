/*
 * Breaks a list of items into rows within a given width and answers Qt's layout questions from
 * that one computation. place() does the work for both uses: setGeometry() asks it for rectangles
 * and applies them, while heightAt() passes null and keeps only the height, for minimumSize() and
 * sizeHint(). Both of these also read laidWidth_, which setGeometry() records, so their answers
 * can change once the layout has been given a width. A change in the row count makes setGeometry()
 * invalidate the layout and have the owner's sizes asked for again.
 */
#include "platform/controls/FlowLayout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// The style's gap between the items of a layout in `owner`, where no
// spacing was set.
int styleGap(const QObject* owner, QStyle::PixelMetric metric)
{
    int gap = -1;
    if (const auto* widget = qobject_cast<const QWidget*>(owner))
        gap = widget->style()->pixelMetric(metric, nullptr, widget);
    else if (const auto* layout = qobject_cast<const QLayout*>(owner))
        gap = layout->spacing();
    // A style may answer with a negative spacing when it has no single value; 6 pixels stands in
    // for that, and for an owner that is neither widget nor layout.
    return gap >= 0 ? gap : 6;
}

} // namespace

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout()
{
    // The layout owns its items: takeAt(0) shortens the list each time and gives null once it is
    // empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::setColumns(int most)
{
    most_ = std::max(0, most);
    invalidate();
}

void FlowLayout::addWidget(QWidget* widget, int span)
{
    addChildWidget(widget);
    items_.append({new QWidgetItem(widget), span});
    invalidate();
}

void FlowLayout::addLayout(QLayout* layout, int span)
{
    addChildLayout(layout);
    items_.append({layout, span});
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append({item, 1});
    invalidate();
}

int FlowLayout::count() const
{
    return int(items_.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index).item : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index).item;
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

int FlowLayout::across() const
{
    return spacing() >= 0 ? spacing() : styleGap(parent(), QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::down() const
{
    return spacing() >= 0 ? spacing() : styleGap(parent(), QStyle::PM_LayoutVerticalSpacing);
}

// The narrowest column every item of a given span fits in.
int FlowLayout::leastColumn() const
{
    const int gap = across();
    int least = 0;
    for (const Entry& e : items_) {
        if (e.item->isEmpty() || e.span == wholeRow || e.span == asNeeded)
            continue;
        const int span = std::max(1, e.span);
        // Rounded up after taking off the gaps the item spans: a minimum of 101 over 2 columns
        // with a gap of 6 gives (101 - 6 + 1) / 2 = 48, and 48 + 6 + 48 = 102 holds it.
        least = std::max(least, (e.item->minimumSize().width() - (span - 1) * gap + span - 1) / span);
    }
    return least;
}

int FlowLayout::columnsFor(int width) const
{
    if (most_ <= 0)
        return 0;
    const int gap = across();
    const int least = leastColumn();
    // n columns take n * least + (n - 1) * gap, hence the gap added to both terms: 300 wide with
    // least 70 and gap 6 gives 306 / 76 = 4.
    const int fit = least > 0 ? (width + gap) / (least + gap) : most_;
    return std::clamp(fit, 1, most_);
}

int FlowLayout::place(const QRect& room, QList<QRect>* placed, int* rowCount) const
{
    const int gap = across();
    const int vgap = down();
    const int columns = columnsFor(room.width());
    if (placed)
        *placed = QList<QRect>(items_.size());
    struct Cell {
        qsizetype index;
        int x, width;
    };
    QList<Cell> row;
    int y = room.top();
    int rows = 0;
    const auto finishRow = [&] {
        if (row.isEmpty())
            return;
        int height = 0;
        for (const Cell& c : std::as_const(row))
            height = std::max(height, items_.at(c.index).item->sizeHint().height());
        if (placed)
            for (const Cell& c : std::as_const(row)) {
                const QLayoutItem* item = items_.at(c.index).item;
                // An item whose maximum is below the row height keeps that maximum and is centred:
                // 24 in a row of 40 starts 8 down.
                const int h = std::clamp(height, item->minimumSize().height(), item->maximumSize().height());
                (*placed)[c.index] = QRect(c.x, y + (height - h) / 2, c.width, h);
            }
        y += height + vgap;
        ++rows;
        row.clear();
    };
    int column = 0;
    int x = room.left();
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const QLayoutItem* item = items_.at(i).item;
        if (item->isEmpty())
            continue;
        if (columns > 0) {
            int span = items_.at(i).span;
            if (span == wholeRow)
                span = columns;
            else if (span == asNeeded) {
                // This is a column's width and hides the outer counter of the same name. The span
                // is rounded up: a minimum of 100 with columns of 70 and a gap of 6 gives 181 / 76
                // = 2.
                const int column = (room.width() - (columns - 1) * gap) / columns;
                span = (item->minimumSize().width() + gap + column + gap - 1) / (column + gap);
            }
            span = std::clamp(span, 1, columns);
            if (column > 0 && column + span > columns) {
                finishRow();
                column = 0;
            }
            // Both edges come from the whole width, so division remainders don't pile up: 300
            // wide, gap 6 and 4 columns give widths of 70, 71, 70 and 71, the last ending at 300.
            const int left = room.left() + column * (room.width() + gap) / columns;
            const int right = room.left() + (column + span) * (room.width() + gap) / columns - gap;
            row.append({i, left, right - left});
            column += span;
        } else {
            const int least = item->minimumSize().width();
            const int width = std::max(least, std::min(item->sizeHint().width(), room.width()));
            // The first item of a row stays even when it is wider than the room, so no empty row
            // arises.
            if (!row.isEmpty() && x + width > room.left() + room.width()) {
                finishRow();
                x = room.left();
            }
            row.append({i, x, width});
            x += width + gap;
        }
    }
    finishRow();
    if (rowCount)
        *rowCount = rows;
    // Each finished row added a gap below it; the last one's is taken off.
    return rows > 0 ? y - vgap - room.top() : 0;
}

int FlowLayout::heightAt(int width) const
{
    const QMargins m = contentsMargins();
    return place(QRect(0, 0, width - m.left() - m.right(), 0), nullptr, nullptr) + m.top() + m.bottom();
}

QSize FlowLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    int least = most_ > 0 ? leastColumn() : 0;
    for (const Entry& e : items_)
        if (!e.item->isEmpty() && (most_ <= 0 || e.span == wholeRow || e.span == asNeeded))
            least = std::max(least, e.item->minimumSize().width());
    // Before the first setGeometry() laidWidth_ is -1 and the preferred width stands in.
    // sizeHint() must not call minimumSize() in turn, or the two would recurse.
    const int width = least + m.left() + m.right();
    // As tall as the rows it stands in now.
    return {width, heightAt(std::max(width, laidWidth_ > 0 ? laidWidth_ : sizeHint().width()))};
}

QSize FlowLayout::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int gap = across();
    int width = 0;
    if (most_ > 0) {
        int column = leastColumn();
        for (const Entry& e : items_)
            if (!e.item->isEmpty() && e.span != wholeRow && e.span != asNeeded) {
                const int span = std::max(1, e.span);
                column = std::max(column, (e.item->sizeHint().width() - (span - 1) * gap + span - 1) / span);
            }
        width = most_ * column + (most_ - 1) * gap;
    } else {
        for (const Entry& e : items_)
            if (!e.item->isEmpty())
                width += (width > 0 ? gap : 0) + e.item->sizeHint().width();
    }
    width += m.left() + m.right();
    // Never shorter than the rows it stands in now: a layout it lies in
    // takes its hint as it is, without raising it to its least height.
    return {width, std::max(heightAt(width), laidWidth_ > 0 ? heightAt(laidWidth_) : 0)};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QList<QRect> placed;
    int rows = 0;
    place(rect.marginsRemoved(contentsMargins()), &placed, &rows);
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (!placed.at(i).isNull())
            items_.at(i).item->setGeometry(placed.at(i));
    // Set before invalidate() and updateGeometry(), since the sizes asked for afterwards are
    // worked out from it.
    laidWidth_ = rect.width();
    if (rows != rows_) {
        // Its least height changed with its rows: the window lays out again.
        rows_ = rows;
        invalidate();
        if (QWidget* owner = parentWidget())
            owner->updateGeometry();
    }
}

} // namespace platform
