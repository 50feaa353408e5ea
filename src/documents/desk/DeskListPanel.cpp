/*
 * Lays out one desk list and keeps its pager and sort picture in step with the grid. A resize of
 * the grid's viewport places a shown sort picture again and, when the number of fitting rows has
 * changed, tells the pager. Horizontal scrolling moves the picture too. The panel does no sorting
 * itself: it holds the arrow and the column, and a click runs onSort.
 */
#include "documents/desk/DeskListPanel.h"

#include "documents/desk/DeskPager.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace documents {

// The two pictures are function statics made on the first call, so a running GUI application is
// needed by then.
QPixmap sortArrowPicture(bool down)
{
    // Drawn once each, for every list that sorts.
    static const auto draw = [](bool pointsDown) {
        return deskGlyph(QSize(15, 19), [pointsDown](QPainter& p) {
            p.drawPolygon(pointsDown ? QPolygonF{{2, 6}, {13, 6}, {7.5, 14}}
                                     : QPolygonF{{2, 14}, {13, 14}, {7.5, 6}});
        });
    };
    static const QPixmap up = draw(false);
    static const QPixmap downward = draw(true);
    return down ? downward : up;
}

DeskListPanel::DeskListPanel(const DeskListPanelNames& names, QWidget* parent) : QFrame(parent)
{
    setObjectName(names.panel);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);

    title_ = new QLabel(names.title, this);
    title_->setObjectName(u"Label1(%1)"_s.arg(names.titleIndex));
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title_->setFont(titleFont);
    pager_ = new DeskPager(names.firstButton, names.lineIndex, this);

    frame_ = new QFrame(this);
    frame_->setObjectName(names.frame);
    frame_->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The #name selector limits the border to this frame; a plain QFrame rule would also reach the
    // grid inside it.
    frame_->setStyleSheet(u"QFrame#%1 { border: 1px solid #7f9db9; }"_s.arg(names.frame));
    grid_ = new platform::FlexGrid(frame_);
    grid_->setObjectName(names.grid);
    grid_->setFrameShape(QFrame::NoFrame);
    auto* inFrame = new QVBoxLayout(frame_);
    inFrame->setContentsMargins(2, 2, 2, 2);
    inFrame->addWidget(grid_);

    auto* top = new QHBoxLayout;
    top->addWidget(title_);
    top->addStretch();
    top->addWidget(pager_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(frame_, 1);

    // The pager gets a callback rather than a number, so it can ask for the capacity as it is at
    // that moment.
    pager_->setCapacity([this] { return capacity(); });
    grid_->viewport()->installEventFilter(this);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (sortColumn_ && sortPicture_ && !sortPicture_->isHidden())
            placeSortPicture(*sortColumn_);
    });
}

// A viewport 400 pixels high with rows of 23 gives 17. The inner limit prevents a division by
// zero, and the outer one still gives 1 when not even one row fits.
int DeskListPanel::capacity() const
{
    const int rowHeight = std::max(1, grid_->verticalHeader()->defaultSectionSize());
    return std::max(1, grid_->viewport()->height() / rowHeight);
}

bool DeskListPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport() && event->type() == QEvent::Resize) {
        // isHidden() is true after an explicit hide but not merely because the panel is not on
        // screen, so a hidden picture is not brought back here.
        if (sortColumn_ && sortPicture_ && !sortPicture_->isHidden())
            placeSortPicture(*sortColumn_);
        // lastCapacity_ starts at 0 and capacity() is at least 1, so the first resize is sure to
        // reach the pager.
        if (const int now = capacity(); now != lastCapacity_) {
            lastCapacity_ = now;
            pager_->capacityChanged();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void DeskListPanel::addSortPicture(const QString& name)
{
    sortPicture_ = new QToolButton(this);
    sortPicture_->setObjectName(name);
    sortPicture_->setAutoRaise(true);
    sortPicture_->setIcon(sortArrowPicture(true));
    sortPicture_->setIconSize(QSize(15, 19));
    sortPicture_->setFixedSize(17, 21);
    sortPicture_->setCursor(platform::handCursor());
    sortPicture_->setToolTip(u"排序"_s);
    sortPicture_->hide();
    // onSort is looked up at the click, so it may be assigned after this call.
    connect(sortPicture_, &QToolButton::clicked, this, [this] {
        if (onSort)
            onSort();
    });
}

void DeskListPanel::placeSortPicture(int col)
{
    if (!sortPicture_)
        return;
    // Remembered for the resize and scroll handlers, which place the picture again without a new
    // click.
    sortColumn_ = col;
    const int right = grid_->columnViewportPosition(col) + grid_->columnWidth(col);
    // The picture is a child of the panel, so the viewport position has to be mapped. A column at
    // 100 with width 80 and a picture 17 wide give x = 163 in the viewport.
    const QPoint at = grid_->viewport()->mapTo(this, QPoint(right - sortPicture_->width(), 0));
    const int headingHeight = grid_->verticalHeader()->sectionSize(0);
    // Centred in the heading: a height of 29 and a picture of 21 give an offset of 4. A lower
    // heading gives 0, not a negative offset.
    sortPicture_->move(at.x(), at.y() + std::max(0, (headingHeight - sortPicture_->height()) / 2));
    sortPicture_->show();
    sortPicture_->raise();
}

void DeskListPanel::hideSortPicture()
{
    if (sortPicture_)
        sortPicture_->hide();
}

void DeskListPanel::setArrow(Arrow arrow)
{
    arrow_ = arrow;
    // Designed shows the downward arrow like Down; arrow() still tells them apart, which the first
    // sort click relies on.
    if (sortPicture_)
        sortPicture_->setIcon(sortArrowPicture(arrow != Arrow::Up));
}

void DeskListPanel::onOpen(QObject* context, std::function<void(int row)> open)
{
    QObject::connect(grid_, &platform::FlexGrid::doubleClicked, context, [open](int row, int) { open(row); });
    // The grid reports its double clicks through its own signal alone, so
    // the helper adds Enter only.
    platform::onOpened(grid_, context, [this, open](const QModelIndex& current) {
        // Keeps Enter on a heading row, or with no current cell (row -1), from opening anything.
        if (current.row() >= grid_->fixedRows() && current.row() < grid_->rows())
            open(current.row());
    });
}

} // namespace documents
