#pragma once

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QString>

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
// They follow the list as it is resized. A cell whose text its column cuts
// shows it whole in its tip. Called again, it takes the new widths.
// Given a column that gives way (a title among numbers, names and dates),
// every other column is as wide as its texts need, beyond the width given
// where they need more and the list has the room; short of room, a column so
// widened gives back what it took beyond the width given before the column
// that gives way goes below its own; shorter still, that column shares what
// is left with the columns that cut a long text already, each down to its
// heading, before any other cuts a text.
void shareListWidth(QTreeView* list, const QList<int>& twips, int givingWay = -1);

} // namespace platform
