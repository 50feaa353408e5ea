/*
 * Derives the grid of a voucher layout from its lines, puts a model back to its bare layout, and
 * gathers what is to be drawn into one SheetPage. The visible flag links the last two: a reset
 * hides the claim elements, and the page takes up a text once it has been made visible.
 */
#include "claims/vouchers/VoucherModel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

SheetText voucherDesignLabel(const QString& caption, double left, double top)
{
    SheetText t;
    t.text = caption;
    t.left = left;
    t.top = top;
    t.visible = false;
    return t;
}

// Takes its list by value, so the caller's order stays as it was. Equal positions are kept.
QList<double> voucherSortedPositions(QList<double> positions)
{
    std::stable_sort(positions.begin(), positions.end());
    return positions;
}

} // namespace

// Vertical lines at x 40, 10 and 65 sort to 10, 40, 65 and give the widths 30 and 25, so X(2) is
// 40 and W(2) is 25. There is one width fewer than verticals; two lines at the same x give a width
// of 0.
VoucherGrid voucherGridOf(const QList<SheetLine>& lines)
{
    QList<double> xs, ys;
    for (const SheetLine& l : lines) {
        // The comparison is exact: a line even slightly askew counts as neither vertical nor
        // horizontal.
        if (l.x1 == l.x2)
            xs << l.x1;
        if (l.y1 == l.y2)
            ys << l.y1;
    }
    VoucherGrid grid;
    grid.verticals = voucherSortedPositions(xs);
    grid.horizontals = voucherSortedPositions(ys);
    for (qsizetype k = 1; k < grid.verticals.size(); ++k)
        grid.columnWidths << grid.verticals.at(k) - grid.verticals.at(k - 1);
    return grid;
}

// The pointer leads into the fields list, so it holds only until that list is changed.
const VoucherField* VoucherModel::field(const QString& key) const
{
    for (const VoucherField& f : fields)
        if (f.key == key)
            return &f;
    return nullptr;
}

// Leaves the size, lines, fixed texts, grid and field positions alone, so one loaded layout can be
// filled again.
void VoucherModel::resetContent()
{
    for (VoucherField& f : fields) {
        f.label.text = f.key;
        f.label.visible = true;
    }
    cells.clear();
    payeeName = voucherDesignLabel(u"受款人1"_s, 130.4, 21.2);
    payeeCard = voucherDesignLabel(u"受款人2"_s, 131.0, 26.7);
    counterparty = voucherDesignLabel(u"对方单位1"_s, 129.9, 36.8);
    counterpartyAccount = voucherDesignLabel(u"对方单位2"_s, 129.9, 42.6);
    counterpartyBank = voucherDesignLabel(u"对方单位3"_s, 130.2, 49.7);
    amountTotal = voucherDesignLabel(u"小写金额"_s, 27.5, 70.6);
    taxTotal = voucherDesignLabel(u"小写税额"_s, 27.5, 74.9);
    grandTotal = voucherDesignLabel(u"小写合计"_s, 27.8, 81.0);
    for (int j = 0; j < voucherTrailLines; ++j)
        trail[j] = voucherDesignLabel(u"审批%1"_s.arg(j + 1), 0, 0);
    iconVisible = false;
    iconLeft = iconTop = 0;
    attachmentLineId = 0;
    problems.clear();
}

SheetPage VoucherModel::page() const
{
    SheetPage p;
    p.width = width;
    p.height = height;
    p.lines = lines;
    const auto add = [&p](const SheetText& t) {
        if (t.visible)
            p.texts << t;
    };
    for (const SheetText& t : texts)
        add(t);
    for (const VoucherField& f : fields)
        add(f.label);
    for (const SheetText& t : trail)
        add(t);
    // Each pointer leads to an optional, hence the double dereference; a cell that does not exist
    // is skipped before its visible flag is read.
    for (const VoucherLineCells& c : cells)
        for (const auto* cell : {&c.summary, &c.accountCode, &c.accountName, &c.amount, &c.tax, &c.total})
            if (cell->has_value())
                add(**cell);
    for (const SheetText* t : {&payeeName, &payeeCard, &counterparty, &counterpartyAccount, &counterpartyBank,
                               &amountTotal, &taxTotal, &grandTotal})
        add(*t);
    return p;
}

} // namespace claims
