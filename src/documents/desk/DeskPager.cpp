/*
 * Does the page arithmetic of the desk lists and runs the pager widget built on it. The free
 * functions turn row counts and page sizes into a PageState without touching a widget. In
 * DeskPager, the loads, resizes and clicks that change the page all pass through show, which
 * stores the state, writes the page line and calls the list's draw function. The capacity and draw
 * functions should be set before the first reset or keep, since a page shown without them is
 * neither sized to the grid nor drawn.
 */
#include "documents/desk/DeskPager.h"

#include "platform/controls/UiHelpers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace documents {

// One row goes to the heading: a capacity of 12 gives 11 rows a page, and 0 or 1 still gives 1.
int pageSizeFor(int capacity)
{
    return std::max(1, capacity - 1);
}

int pageCountFor(int rows, int pageSize)
{
    if (rows <= 0)
        return 0;
    // A size below 1 is raised to 1, which avoids a division by zero. 45 rows at 20 a page give
    // (45 + 19) / 20 = 3 pages.
    const int size = std::max(1, pageSize);
    return (rows + size - 1) / size;
}

// Pages 0 and 1 both start at row 0; page 3 at 20 a page starts at row 40.
int firstRowOfPage(int page, int pageSize)
{
    return std::max(0, page - 1) * std::max(1, pageSize);
}

PageState firstPage(int rows, int pageSize)
{
    const int count = pageCountFor(rows, pageSize);
    return {count > 0 ? 1 : 0, count};
}

PageState keptPage(PageState old, int rows, int pageSize)
{
    const int count = pageCountFor(rows, pageSize);
    // The empty list returns here because std::clamp needs its lower bound, 1, not to exceed the
    // count. Otherwise an old page 5 with 3 pages left becomes 3, and an old page 0 becomes 1.
    if (count == 0)
        return {};
    return {std::clamp(old.current, 1, count), count};
}

PageState movedPage(PageState state, PageRole role)
{
    if (state.current == 0)
        return state;
    switch (role) {
    case PageRole::First: state.current = 1; break;
    case PageRole::Previous: state.current = std::max(1, state.current - 1); break;
    // showPage can leave the current page past the last; from page 4 of 3, Next and Previous both
    // lead to 3.
    case PageRole::Next: state.current = std::min(state.count, state.current + 1); break;
    case PageRole::Last: state.current = state.count; break;
    }
    return state;
}

QString pageLine(PageState state)
{
    return u"第 %1 页 共 %2 页"_s.arg(state.current).arg(state.count);
}

// The pen and brush set here are only defaults, which draw may replace, as the paperclip does.
QPixmap deskGlyph(QSize size, const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x66, 0x99));
    draw(p);
    return picture;
}

namespace {

// The page buttons' pictures: a triangle pointing left or right, with a bar
// before it for the first and last page.
QPixmap drawPagerArrow(PageRole role)
{
    return deskGlyph(QSize(17, 19), [role](QPainter& p) {
        const bool left = role == PageRole::First || role == PageRole::Previous;
        p.drawPolygon(left ? QPolygonF{{4, 9.5}, {13, 3}, {13, 16}} : QPolygonF{{13, 9.5}, {4, 3}, {4, 16}});
        if (role == PageRole::First)
            p.drawRect(QRectF(1, 3, 2, 13));
        if (role == PageRole::Last)
            p.drawRect(QRectF(14, 3, 2, 13));
    });
}

// Drawn once each, for every pager.
QPixmap pagerArrow(PageRole role)
{
    // The order must be that of PageRole, whose value is the index.
    static const QPixmap arrows[] = {drawPagerArrow(PageRole::First), drawPagerArrow(PageRole::Previous),
                                     drawPagerArrow(PageRole::Next), drawPagerArrow(PageRole::Last)};
    return arrows[int(role)];
}

} // namespace

DeskPager::DeskPager(int firstButton, int lineIndex, QWidget* parent) : QWidget(parent)
{
    static constexpr PageRole roles[] = {PageRole::First, PageRole::Previous, PageRole::Next, PageRole::Last};
    static constexpr const char16_t* tips[] = {u"第一页", u"上一页", u"下一页", u"最后一页"};
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    line_ = new QLabel(pageLine({}), this);
    line_->setObjectName(u"Label1(%1)"_s.arg(lineIndex));
    line_->setAlignment(Qt::AlignCenter);
    // Room for a long line is reserved at the start, so the buttons beside it stay put as the
    // numbers grow.
    line_->setMinimumWidth(line_->fontMetrics().horizontalAdvance(u"第 100 页 共 2000 页"_s) + 8);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(u"Image2(%1)"_s.arg(firstButton + i));
        b->setIcon(pagerArrow(roles[i]));
        b->setAutoRaise(true);
        b->setToolTip(QString::fromUtf16(tips[i]));
        b->setCursor(platform::handCursor());
        const PageRole role = roles[i];
        connect(b, &QToolButton::clicked, this, [this, role] { click(role); });
        buttons_[i] = b;
        // The line goes in before the third button, between previous and next.
        if (i == 2)
            layout->addWidget(line_);
        layout->addWidget(b);
    }
}

QToolButton* DeskPager::button(PageRole role) const
{
    return buttons_[int(role)];
}

int DeskPager::pageSize() const
{
    // Until a capacity function is set, 2 stands in for it and a page holds one row.
    return pageSizeFor(capacity_ ? capacity_() : 2);
}

// The state and page size are stored before draw_ runs, so a draw function that asks the pager
// finds the new page.
void DeskPager::show(PageState state)
{
    state_ = state;
    drawnPageSize_ = pageSize();
    line_->setText(pageLine(state_));
    if (draw_)
        draw_(state_.current, drawnPageSize_);
}

void DeskPager::reset(int rows)
{
    rows_ = rows;
    show(firstPage(rows, pageSize()));
}

void DeskPager::keep(int rows)
{
    rows_ = rows;
    show(keptPage(state_, rows, pageSize()));
}

void DeskPager::capacityChanged()
{
    // A resize that leaves the page size alone causes no redraw. When it changes, the page number
    // is kept, not the first row: page 3 of 45 rows at 20 becomes page 2 when 30 fit.
    if (state_.current == 0 || pageSize() == drawnPageSize_)
        return;
    show(keptPage(state_, rows_, pageSize()));
}

void DeskPager::showPage(int page)
{
    show({std::max(0, page), pageCountFor(rows_, pageSize())});
}

void DeskPager::click(PageRole role)
{
    if (state_.current == 0)
        return;   // an empty list, or one never loaded
    show(movedPage(state_, role));
}

} // namespace documents
