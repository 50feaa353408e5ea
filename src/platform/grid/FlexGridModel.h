#pragma once

// The texts and settings behind the platform's grid (FlexGrid.h), apart from
// the view, so that the grid's own painter reads them without the view.

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QString>

#include "platform/core/Money.h"

#include <functional>
#include <optional>

namespace platform {

// The grid's alignment codes: horizontal third times three plus vertical
// third; general puts numbers right and text left.
namespace gridAlign {
inline constexpr int leftTop = 0, leftCentre = 1, leftBottom = 2;
inline constexpr int centreTop = 3, centreCentre = 4, centreBottom = 5;
inline constexpr int rightTop = 6, rightCentre = 7, rightBottom = 8;
inline constexpr int general = 9;
} // namespace gridAlign

// The texts and per-row/per-column settings behind a FlexGrid. Fixed rows and
// fixed columns are ordinary rows 0..fixedRows-1 and columns 0..fixedCols-1
// holding captions: painted with the fixed brushes and never selectable.
// Addressing mistakes throw AppError (381 for a row or column outside the
// grid, 380 for a value the setting does not take).
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int rows() const { return int(lines_.size()); }
    void setRows(int rows);                 // keeps the texts of the rows that remain
    int cols() const { return int(columns_.size()); }
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);            // 0..rows()
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);            // 0..cols()
    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    void checkRow(int row) const;   // throws 381 outside the grid
    void checkCol(int col) const;

    const QString& text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    void clear();                                        // all texts and cell looks, the shape stays
    void addItem(const QString& text, int index = -1);   // tab-separated cells; -1 appends
    void removeItem(int row);                            // a non-fixed row

    // The key of the record a row shows (an id, a code), kept with the row
    // when rows are inserted, removed or merged and dropped with it; clear()
    // drops every key. An invalid QVariant where none was given.
    QVariant rowKey(int row) const;
    void setRowKey(int row, const QVariant& key);

    // The typed value a cell holds beside its text (an amount as Money, a
    // score), kept with its row as the row key is; a new text for the cell
    // drops it, as do clear() and the row's removal. `edited` marks a value
    // the user typed into the cell's editor, apart from one a window listed
    // from the database. An invalid QVariant where the cell holds none.
    QVariant cellValue(int row, int col) const;
    bool cellEdited(int row, int col) const;
    void setCell(int row, int col, const QString& text, const QVariant& value, bool edited = false);

    int colAlignment(int col) const;
    void setColAlignment(int col, int code);
    int fixedAlignment(int col) const;       // follows colAlignment until set
    void setFixedAlignment(int col, int code);

    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);

    void setFixedBrushes(const QBrush& background, const QBrush& foreground);
    const QBrush& fixedBackground() const { return fixedBackground_; }

    // The look of one cell, kept with its row (removing the row removes it):
    // background and text colours (an invalid colour is the grid's own), an
    // underlined font, and a picture drawn at the cell's left.
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& colour);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& colour);
    bool cellFontUnderline(int row, int col) const;
    void setCellFontUnderline(int row, int col, bool underline);
    bool cellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    QPixmap cellPicture(int row, int col) const;
    void setCellPicture(int row, int col, const QPixmap& picture);
    // Where the cell's picture sits, as an alignment code (gridAlign); -1,
    // the default, draws it at the cell's left before the text.
    int cellPictureAlignment(int row, int col) const;
    void setCellPictureAlignment(int row, int col, int code);

    // A picture placed by its own alignment code, for the grid's delegate:
    // the pixmap under PictureRole and the code under PictureAlignmentRole.
    static constexpr int PictureRole = Qt::UserRole + 1;
    static constexpr int PictureAlignmentRole = Qt::UserRole + 2;

    // What the grid measured of a cell's text, kept with the cell until its
    // text changes or its row goes, so that fitting a column or its rows
    // again measures only the texts that are new to it: the advance of its
    // widest line, and the height it wraps to at a room. Each is stamped
    // with the look it was measured in (the grid's own stamps: its font and
    // the cell's); 0 is nothing measured.
    struct Measured {
        quint64 widthLook = 0;
        quint64 heightLook = 0;
        int heightRoom = 0;
        qreal width = 0;    // pixels
        qreal height = 0;   // pixels
    };
    // The cell's, for the grid to read and fill in; the cell must be in
    // the grid.
    Measured& measured(int row, int col) const;

    // The Qt alignment for one of the grid's alignment codes: 0..8 are
    // left/centre/right (code / 3) by top/centre/bottom (code % 3); 9, the
    // general alignment, puts numbers right and other text left, centred
    // vertically.
    static Qt::Alignment qtAlignment(int code, const QString& text);

private:
    struct CellLook {
        QColor back;
        QColor fore;
        bool underline = false;
        bool bold = false;
        QPixmap picture;
        int pictureAlignment = -1;
    };
    struct Line {
        QList<QString> cells;
        bool merge = false;
        QHash<int, CellLook> looks;   // by column; only cells given a look of their own
        QVariant key;                 // the record the row shows
        struct Typed {
            QVariant value;
            bool edited = false;
        };
        QHash<int, Typed> values;     // by column; only cells given a typed value
        mutable QList<Measured> measured;   // by column, up to the last one measured
    };
    struct Column {
        int alignment = 9;
        int fixedAlignment = -1;   // -1: as alignment
        bool merge = false;
    };

    void checkCell(int row, int col) const { checkRow(row); checkCol(col); }
    const CellLook* lookOf(int row, int col) const;
    CellLook& lookFor(int row, int col);   // checks the cell
    void cellChanged(int row, int col);
    void bandsChanged(int fromRow, int toRow, int fromCol, int toCol);

    QList<Line> lines_;
    QList<Column> columns_;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    QBrush fixedBackground_;
    QBrush fixedForeground_;
};

} // namespace platform
