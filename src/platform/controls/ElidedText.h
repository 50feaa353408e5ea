#pragma once

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QString>

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QRect;
class QTreeView;

namespace platform {

// A label for a text of any length, a stored name above all: it shows as
// much of its whole text as its width holds, cut at the end with an
// ellipsis, and a text it cuts is its tip whole. However long the text, the
// label asks its layout for no more room than a few characters, so a long
// name never widens its window.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    void setWholeText(const QString& text);
    const QString& wholeText() const { return whole_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    QString whole_;
};

// A drop-down list whose entries may be long (a run shown with its stored
// name): it is as wide as its layout makes it, never as its longest entry;
// the entry shown is cut at the end with an ellipsis where the box is too
// narrow, and the box's tip is its entry whole. In the open list each entry
// has its whole text as its tip.
class ElidedComboBox : public QComboBox {
public:
    explicit ElidedComboBox(QWidget* parent = nullptr);

    // The text the closed box shows of its current entry.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The columns of a list in report view take the widths given (twips) where
// the list has room for them all; where it has not, they give up first the
// room their texts do not need, then the room beyond their headings, each
// in proportion to what it can spare, so that every column stays in view
// without a sideways scroll (only headings wider than the list scroll it).
// They follow the list as it is resized and as its rows change. A cell
// whose text its column cuts shows it whole in its tip. Called again, it
// takes the new widths.
//
// Given a column that gives way (a title among numbers, names, dates and
// amounts), the list shares its width as a grid does (FlexGrid::
// setGivingWay, setNarrowsToCaption): every other column is as wide as its
// texts need, beyond the width given where they need more and the list has
// the room; short of room, the names (`names`: columns a user can read whole
// in the tip) give back what they took beyond the width given before the
// title goes below its own; shorter still, the title shares what is left
// with the names that cut a long text already, then with every name, each
// down to its heading. The other columns (numbers, dates, amounts) keep
// their texts whole; only where even the names and the title at their
// headings leave too little do they go below their texts, down to their
// headings.
//
// The keys read what the list cuts, as a grid's do (FlexGrid::keyTip): where
// a key makes a row current (the arrows, the page keys, Home, End) or
// Shift+F1 asks on the current row, the whole texts of the row's cells that
// the columns cut show in the tip below the row (one such text alone, more
// each after its heading), while the list has the keys; it goes as the
// current row moves on to a row that cuts nothing, as the keys leave the
// list, or at Esc, which then does nothing else. A click shows none.
void shareListWidth(QTreeView* list, const QList<int>& twips, int givingWay = -1, const QList<int>& names = {});
// Shows `text` as the tip of a cell the keys rest on (`cell`, in the view's
// viewport): just below it, leaving the cell and its focus mark in sight,
// for as long as the keys rest there.
void showTipForKeys(QAbstractItemView* view, const QRect& cell, const QString& text);
// Makes what a view cuts readable from the keys, as a grid's is
// (FlexGrid::keyTip): `tipOf` answers the whole texts the view's current
// entry cuts and sets the cell the tip stands below (showTipForKeys), or
// answers nothing where the entry cuts none. Where a key made another entry
// current (shown as the key comes up) or Shift+F1 asks, the tip shows while
// the view has the keys; it goes as the current entry moves on, as the keys
// leave the view, or at Esc, which then does nothing else. A click shows
// none.
void readCutTextsByKeys(QAbstractItemView* view, std::function<QString(const QModelIndex&, QRect&)> tipOf);
// The least width (pixels) of a list whose columns shareListWidth keeps,
// its frame and a scroll bar down its side included, at which its numbers,
// dates and amounts still read whole: they at their texts, the names and
// the title at their headings. What holds the list gives it at least this
// much before it takes room for something else. A list shareListWidth does
// not keep answers its minimum size.
int listLeastWidth(const QTreeView* list);

} // namespace platform
