#pragma once

#include "evaluation/setup/ObjectService.h"
#include "platform/core/ErrorDisplay.h"

#include <QGroupBox>
#include <QHash>

class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace evaluation::setup {

// What the four object panels of the system header share: the system they
// edit (its 标识ID, given through setSystem), the grid of its objects with
// the key in the hidden last column, the add-mode caption and the placing
// of a picker over a grid cell.
class ObjectPanelBase : public QGroupBox {
public:
    ObjectPanelBase(shell::Session& session, const QString& name, const QString& heading, QWidget* parent);

    // Shows the objects of a saved system (its 标识ID); rows picked and not
    // yet written are dropped.
    void setSystem(qint64 systemId);
    qint64 systemId() const { return systemId_; }
    // Loads the grid for the system again.
    virtual void reload() = 0;

protected:
    static const QString& addCaption();
    static const QString& cancelCaption();
    bool adding(const QPushButton* addButton) const;
    // Add mode: a new empty row at the end of the grid, `picker` shown over
    // its cell in column `col` (as placeOver places it) and the add button
    // captioned to cancel.
    void beginAdding(QPushButton* addButton, QWidget* picker, int col, bool alignRight);
    // Leaves add mode: the add button captioned to add again and the empty
    // row the mode added dropped.
    void leaveAdding(QPushButton* addButton);
    // Every object grid starts with the row number and ends with a hidden
    // column showing the row's key, which the row itself carries.
    static constexpr int numberCol = 0;
    // Fills the hidden last column and the row's key of a listed object,
    // and keeps the object as listed.
    void setRowObject(int row, const EvaluatedObject& listed);
    // The write of a grid row: a new row, or a listed one changed to these.
    ObjectWrite rowWrite(int row, const QString& code, const QVariant& name) const;
    // The key of a grid row (0 for a row not written yet).
    qint64 rowId(int row) const;
    // A written grid row's object as last listed (only its key when it was
    // not listed: nothing it holds is known).
    EvaluatedObject rowListed(int row) const;
    int lastRow() const;
    void appendEmptyRow();
    void renumber(int fromRow);
    // Widens the visible data columns to the texts of a written row.
    void widenRow(int row);
    // Lays a widget over a cell of the grid: at the cell's top, its right
    // edge at the cell's right edge (alignRight) or its left at the cell's
    // left with the cell's width.
    void placeOver(QWidget* w, int row, int col, bool alignRight);
    bool ask(const QString& text);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ObjectService service_;
    qint64 systemId_ = 0;
    platform::FlexGrid* grid_ = nullptr;
    QHash<qint64, EvaluatedObject> listed_;   // the objects as last listed, by key
};

} // namespace evaluation::setup
