#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPainter;
class QToolButton;

namespace documents {

// Where a paged list stands: the page shown (from 1) and the number of
// pages; 0 and 0 for an empty list.
struct PageState {
    int current = 0;
    int count = 0;
    bool operator==(const PageState&) const = default;
};

enum class PageRole { First, Previous, Next, Last };

// Rows per page for a grid that holds `capacity` rows, its heading row
// included; never less than one, however small the grid.
int pageSizeFor(int capacity);
// Pages of `rows` rows, rounded up; 0 for none.
int pageCountFor(int rows, int pageSize);
// The first row index (from 0) of a page.
int firstRowOfPage(int page, int pageSize);
// A list of `rows` rows freshly loaded: page 1 of its pages, or 0 of 0.
PageState firstPage(int rows, int pageSize);
// The same rows after the page size changed, or reloaded keeping the page
// the user was on: the current page kept within the new count (an empty
// list goes to 0 of 0, a list that was empty starts at page 1).
PageState keptPage(PageState old, int rows, int pageSize);
// A page button: nothing moves on an empty list.
PageState movedPage(PageState state, PageRole role);
// "第 n 页 共 m 页".
QString pageLine(PageState state);

// The desk's small pictures (page buttons, sort arrows, the paperclip): a
// transparent picture of that size, drawn smoothly in the desk's blue.
QPixmap deskGlyph(QSize size, const std::function<void(QPainter&)>& draw);

// The four page buttons and the page line above a paged list: first,
// previous, the line, next, last. The pager keeps the list's page state and
// has the list draw a page whenever it changes; one pager serves each list
// of the desk window. The buttons are named Image2(first) to Image2(first + 3)
// and the line Label1(lineIndex).
class DeskPager : public QWidget {
public:
    // draw(page, pageSize): show that page of the list's rows; page 0 leaves
    // the grid with its heading row alone.
    using Draw = std::function<void(int page, int pageSize)>;

    DeskPager(int firstButton, int lineIndex, QWidget* parent = nullptr);

    // How many grid rows fit (heading row included), asked at every draw.
    void setCapacity(std::function<int()> capacity) { capacity_ = std::move(capacity); }
    void setDraw(Draw draw) { draw_ = std::move(draw); }

    // The list was loaded again with `rows` rows: page 1 is drawn (page 0 of
    // an empty list).
    void reset(int rows);
    // The list was loaded again; the user stays on his page where it still exists.
    void keep(int rows);
    // The grid changed size: the pages are counted again and the page shown redrawn.
    void capacityChanged();
    // A click on one of the buttons.
    void click(PageRole role);
    // Page `page` of the list drawn and its line shown, even one past the
    // last (where a row after the last one would stand).
    void showPage(int page);

    PageState state() const { return state_; }
    int rows() const { return rows_; }
    int pageSize() const;
    QToolButton* button(PageRole role) const;
    QLabel* line() const { return line_; }

private:
    void show(PageState state);

    std::function<int()> capacity_;
    Draw draw_;
    PageState state_;
    int rows_ = 0;
    int drawnPageSize_ = 0;
    QToolButton* buttons_[4] = {};
    QLabel* line_ = nullptr;
};

} // namespace documents
