#pragma once

#include "claims/vouchers/SheetPage.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace claims {

// The grid of a voucher layout: the x of its vertical lines and the y of
// its horizontal lines, each ascending, and the widths of the columns
// between neighbouring vertical lines. X(k), W(k) and Y(r) count from 1.
struct VoucherGrid {
    QList<double> verticals;
    QList<double> columnWidths;
    QList<double> horizontals;
    double X(int k) const { return verticals.at(k - 1); }
    double W(int k) const { return columnWidths.at(k - 1); }
    double Y(int r) const { return horizontals.at(r - 1); }
};

// A line with x1 = x2 is vertical, one with y1 = y2 horizontal (a point is
// both); other lines take no part in the grid.
VoucherGrid voucherGridOf(const QList<SheetLine>& lines);

// A content field of the layout: the key of the claim datum it shows and its
// label, whose text is the key until the content is filled.
struct VoucherField {
    QString key;
    SheetText label;
};

// The cells of one claim line in the grid's columns 1 to 4, 6 and 7; a cell
// exists when the layout has the field that switches its column on.
struct VoucherLineCells {
    std::optional<SheetText> summary, accountCode, accountName;   // columns 1 to 3
    std::optional<SheetText> amount, tax, total;                  // columns 4, 6, 7
};

inline constexpr int voucherTrailLines = 3;

// One voucher page: the stored layout (size, lines, fixed texts, fields,
// grid) and the content of one claim written into it. Millimetres and points.
struct VoucherModel {
    qint64 layoutId = 0;
    double width = 0, height = 0;
    QList<SheetLine> lines;
    QList<SheetText> texts;
    QList<VoucherField> fields;
    VoucherGrid grid;

    QList<VoucherLineCells> cells;                      // claim line n is element n − 1
    SheetText payeeName, payeeCard;                     // cash: the claimant and the card
    SheetText counterparty, counterpartyAccount, counterpartyBank;   // any other payment
    SheetText amountTotal, taxTotal, grandTotal;        // totals of columns 4, 6, 7
    std::array<SheetText, voucherTrailLines> trail;
    bool iconVisible = false;                           // the attachment icon
    double iconLeft = 0, iconTop = 0;
    qint64 attachmentLineId = 0;                        // the claim line the icon opens
    // What the layout could not show of the claim; a voucher with any is not printed.
    QStringList problems;

    // The first field of a key; null when the layout has none.
    const VoucherField* field(const QString& key) const;
    // Back to the layout alone: fields show their keys, the content elements
    // stand hidden at their design places with their design captions.
    void resetContent();
    // What the sheet shows: the lines, then every visible text (fixed texts,
    // fields, trail, line cells, payee, totals).
    SheetPage page() const;
};

} // namespace claims
