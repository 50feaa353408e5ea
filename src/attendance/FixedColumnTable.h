#pragma once

#include <QTableWidget>

class QTableView;

namespace attendance {

// A table whose first column stays in place while the other columns scroll
// sideways under it, as a grid's fixed column does. The fixed column is a
// second view over the same items and selection, laid over the table's
// left edge; its cells are the table's own (row, 0) cells.
class FixedColumnTable : public QTableWidget {
public:
    FixedColumnTable(int rows, int cols, QWidget* parent = nullptr);
    ~FixedColumnTable() override;

    // The view that shows column 0; a press on it chooses that cell.
    QTableView* fixedColumn() const { return fixed_; }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    void hideScrollingColumns();
    void placeFixedColumn();
    // Keeps a cell right of column 0 from ending up under it.
    void uncover(const QModelIndex& index);

    QTableView* fixed_ = nullptr;
};

} // namespace attendance
