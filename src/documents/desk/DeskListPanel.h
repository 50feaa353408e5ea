#pragma once

#include <QFrame>
#include <QPixmap>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace platform {
class FlexGrid;
}

namespace documents {

class DeskPager;

// Names of one list panel's controls.
struct DeskListPanelNames {
    QString panel;        // Picture9
    int titleIndex = 0;   // Label1(43)
    QString title;        // "通知"
    QString grid;         // MSFlexGrid3
    QString frame;        // Shape1
    int firstButton = 0;  // Image2(0)..Image2(3)
    int lineIndex = 0;    // Label1(44)
};

// One paged list of the desk window: its title, its pager and page line,
// and its grid inside a frame that fills the panel. The grid's rows are 345
// twips high at least; whenever the grid changes size, the rows that fit
// (heading row included) are counted again and the pager told.
class DeskListPanel : public QFrame {
public:
    DeskListPanel(const DeskListPanelNames& names, QWidget* parent = nullptr);

    platform::FlexGrid* grid() const { return grid_; }
    DeskPager* pager() const { return pager_; }
    QLabel* titleLabel() const { return title_; }
    // Grid rows, heading row included, that fit in the grid's height (at least 1).
    int capacity() const;
    // Opens a data row (a grid row past the heading): a double click on it,
    // or Enter on the current one, as the keyboard's way to the same; a
    // click and Space keep the cell's own action (cellActivated).
    void onOpen(QObject* context, std::function<void(int row)> open);

    // The sort picture over the heading row (Picture31 ...): hidden until a
    // data cell of a sortable column is clicked. A click on it runs onSort.
    void addSortPicture(const QString& name);
    QToolButton* sortPicture() const { return sortPicture_; }
    // Shows the picture at the right end of the column's heading and keeps
    // the column; hides it and keeps the column it had.
    void placeSortPicture(int col);
    void hideSortPicture();
    std::optional<int> sortPictureColumn() const { return sortColumn_; }
    // The picture's arrow: none yet (the designed picture), down or up.
    enum class Arrow { Designed, Down, Up };
    Arrow arrow() const { return arrow_; }
    void setArrow(Arrow arrow);
    std::function<void()> onSort;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::FlexGrid* grid_ = nullptr;
    DeskPager* pager_ = nullptr;
    QLabel* title_ = nullptr;
    QFrame* frame_ = nullptr;
    QToolButton* sortPicture_ = nullptr;
    std::optional<int> sortColumn_;
    Arrow arrow_ = Arrow::Designed;
    int lastCapacity_ = 0;
};

// The arrows of the sort pictures: a triangle pointing down or up.
QPixmap sortArrowPicture(bool down);

} // namespace documents
