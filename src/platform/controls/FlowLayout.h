#pragma once

#include <QLayout>
#include <QList>

namespace platform {

// Lays its items out in rows as wide as it is, and starts a new row where
// the next item no longer fits: a bar of tools, or a panel of fields, that
// takes a second row in a narrow window rather than running past its edge.
// The least height it asks for is that of the rows it stands in at its
// present width, and it asks again when its rows change, so the window
// keeps it whole (the layouts around it need no height-for-width); its
// preferred height is never less.
//
// The items flow at their preferred widths; with columns set, they stand in
// columns of one width instead: as many columns as the width allows, up to
// the number set, each no narrower than the widest item of a given span
// needs, and each item taking the columns its span gives (all of them for
// wholeRow, as many as its width needs for asNeeded).
class FlowLayout : public QLayout {
public:
    static constexpr int wholeRow = -1;
    static constexpr int asNeeded = 0;

    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    // Columns of one width, at most `most` of them (0: flowing at the
    // items' preferred widths).
    void setColumns(int most);
    void addWidget(QWidget* widget, int span = 1);
    void addLayout(QLayout* layout, int span = 1);
    // The rows the items stand in at the layout's present width.
    int rows() const { return rows_; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        int span;
    };
    // Places the items within `room` (the rects in `placed` when given, one
    // for each item, empty for a hidden one); returns the height taken and
    // the rows in `rowCount`.
    int place(const QRect& room, QList<QRect>* placed, int* rowCount) const;
    // The height the items take in a layout this wide.
    int heightAt(int width) const;
    int columnsFor(int width) const;
    int leastColumn() const;
    int across() const;
    int down() const;

    QList<Entry> items_;
    int most_ = 0;
    int rows_ = 0;
    int laidWidth_ = -1;   // the width last laid out at, kept through invalidation
};

} // namespace platform
