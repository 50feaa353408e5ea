/*
 * Converts between exact rich-text measures and the values Qt displays. Setters store the exact
 * twips as a property and derive a margin or vertical alignment from it; getters prefer the
 * property and fall back on the display value, so formats made by Qt alone can be read too. The
 * table functions work in sequence: rowCells picks a row's cells, and cellEdges takes that list
 * and returns right edges in the same order.
 */
#include "platform/bodies/RichTextFormat.h"

#include <QBrush>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace platform::richtext {

// Each indent is resolved on its own, so a format may carry some exact values and take the rest
// from its margins. A left margin of 40 pixels without the property reads as 600 twips.
Indents indentsOf(const QTextBlockFormat& f)
{
    Indents i;
    i.left = f.hasProperty(LeftIndentTwips) ? f.intProperty(LeftIndentTwips)
                                            : int(std::lround(f.leftMargin() * twipsPerPixel));
    i.firstLine = f.hasProperty(FirstLineIndentTwips) ? f.intProperty(FirstLineIndentTwips)
                                                      : int(std::lround(f.textIndent() * twipsPerPixel));
    i.right = f.hasProperty(RightIndentTwips) ? f.intProperty(RightIndentTwips)
                                              : int(std::lround(f.rightMargin() * twipsPerPixel));
    return i;
}

void setIndents(QTextBlockFormat& f, const Indents& i)
{
    f.setProperty(LeftIndentTwips, i.left);
    f.setProperty(FirstLineIndentTwips, i.firstLine);
    f.setProperty(RightIndentTwips, i.right);
    const LineStarts starts = lineStartsOf(i);
    f.setLeftMargin(starts.further / twipsPerPixel);
    f.setTextIndent((starts.first - starts.further) / twipsPerPixel);
    f.setRightMargin(std::max(0, i.right) / twipsPerPixel);
}

LineStarts lineStartsOf(const Indents& i)
{
    // The shift is 0 unless some line would start left of the margin; then the leftmost line lands
    // exactly on 0.
    const int shift = -std::min({0, i.left, i.left + i.firstLine});
    return {i.left + i.firstLine + shift, i.left + shift};
}

int alignmentOf(const QTextBlockFormat& f)
{
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        return 1;
    if (a & Qt::AlignHCenter)
        return 2;
    if (a & Qt::AlignJustify)
        return 3;
    // A format with no horizontal flag set also counts as left.
    return 0;
}

void setAlignment(QTextBlockFormat& f, int alignment)
{
    // AlignAbsolute keeps left and right from being swapped in right-to-left text. The array's
    // order must match the codes alignmentOf returns.
    static constexpr Qt::Alignment byCode[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignRight | Qt::AlignAbsolute,
                                               Qt::AlignHCenter, Qt::AlignJustify};
    f.setAlignment(byCode[std::clamp(alignment, 0, 3)]);
}

int charOffsetOf(const QTextCharFormat& f)
{
    // A stored offset wins even when it is 0; only without one does the vertical alignment decide,
    // as 60 twips up or down.
    if (f.hasProperty(CharOffsetTwips))
        return f.intProperty(CharOffsetTwips);
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: return 60;
    case QTextCharFormat::AlignSubScript: return -60;
    default: return 0;
    }
}

void setCharOffset(QTextCharFormat& f, int twips)
{
    f.setProperty(CharOffsetTwips, twips);
    f.setVerticalAlignment(twips > 0   ? QTextCharFormat::AlignSuperScript
                           : twips < 0 ? QTextCharFormat::AlignSubScript
                                       : QTextCharFormat::AlignNormal);
}

// The hasProperty tests matter because Qt's getters return their own defaults for unset
// properties, which would hide the document's default font.
CharStyle charStyleOf(const QTextCharFormat& f, const QFont& defaultFont)
{
    CharStyle s;
    const QStringList families = f.fontFamilies().toStringList();
    s.fontName = families.isEmpty() || families.front().isEmpty() ? defaultFont.family() : families.front();
    // A default font sized in pixels reports -1 points, which the check below turns into 12.
    s.pointSize = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : defaultFont.pointSizeF();
    if (s.pointSize <= 0)
        s.pointSize = 12;
    s.bold = (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : defaultFont.weight()) >= QFont::DemiBold;
    s.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaultFont.italic();
    s.underline = f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
                      ? f.fontUnderline()
                      : defaultFont.underline();
    s.strikeThru = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaultFont.strikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        s.color = f.foreground().color();
    s.offsetTwips = charOffsetOf(f);
    return s;
}

int rowGapOf(const QTextTableFormat& f)
{
    return f.hasProperty(RowGapTwips) ? f.intProperty(RowGapTwips) : 108;
}

int rowLeftOf(const QTextTableFormat& f)
{
    return f.hasProperty(RowLeftTwips) ? f.intProperty(RowLeftTwips) : -108;
}

bool hasRowBorders(const QTextTableFormat& f)
{
    return f.boolProperty(RowBorders);
}

QList<QTextTableCell> rowCells(const QTextTable& table, int r)
{
    QList<QTextTableCell> cells;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(r, c);
        // cellAt returns the same cell for every column it spans, so only its first column adds
        // it. A cell reaching down from an earlier row is listed too, with row() smaller than r.
        if (cell.column() == c)
            cells.append(cell);
    }
    return cells;
}

QList<int> cellEdges(const QTextTable& table, const QList<QTextTableCell>& cells)
{
    // A page of A4 less the usual margins, for widths given as a share of it.
    constexpr int pageTwips = 9638;
    const QTextTableFormat tf = table.format();
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    const int columns = table.columns();
    QList<int> widths;
    for (int c = 0; c < columns; ++c) {
        // Columns beyond the end of the constraints get a default length, which is variable and so
        // takes an equal share: with three columns, 9638 / 3 = 3212.
        const QTextLength l = constraints.value(c);
        if (l.type() == QTextLength::FixedLength)
            widths.append(std::max(1, int(std::lround(l.rawValue() * twipsPerPixel))));
        else if (l.type() == QTextLength::PercentageLength)
            widths.append(std::max(1, int(std::lround(l.rawValue() * pageTwips / 100))));
        else
            widths.append(pageTwips / std::max(1, columns));
    }
    QList<int> stored, computed;
    bool storedUsable = true;
    for (const QTextTableCell& cell : cells) {
        // Widths are summed through the last column the cell covers. With row left -108 and three
        // columns of 3212, the first edge is 3104 and the second 6316.
        int edge = rowLeftOf(tf);
        for (int c = 0; c < cell.column() + cell.columnSpan() && c < widths.size(); ++c)
            edge += widths[c];
        computed.append(edge);
        const QVariant v = cell.format().property(CellRightEdgeTwips);
        // One missing edge, or one not greater than the edge before it, rejects the stored edges
        // of the whole row; the two sources are never mixed.
        if (!v.isValid() || (!stored.isEmpty() && v.toInt() <= stored.last()))
            storedUsable = false;
        stored.append(v.toInt());
    }
    return storedUsable ? stored : computed;
}

} // namespace platform::richtext
