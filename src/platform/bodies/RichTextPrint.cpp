/*
 * Breaks a text document into lines and prints it page by page, measuring in twips. printRichText
 * sets up the printer and hands the root frame to a PagePrinter, whose frame method walks the
 * content in order and passes blocks to paragraph and tables to table. Both have layout build the
 * lines, call ensureRoom, which may start a page, and only then place the text at y_. They advance
 * y_ themselves afterwards.
 */
#include "platform/bodies/RichTextPrint.h"

#include "platform/printing/Printer.h"
#include "platform/bodies/RichTextFormat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

namespace richprint {

// Space above and below the text of a table row, twips.
constexpr double rowPadding = 40;

// A run of text in one style on one line. Its width is the sum of the units measured while
// breaking; its height stays 0 until layout has finished all lines.
struct Piece {
    QString text;
    richtext::CharStyle style;
    double width = 0;
    double height = 0;
};

// The alignment uses the codes of alignmentOf; place treats 3, justified, like left.
struct Line {
    QList<Piece> pieces;
    double indent = 0;   // from the paragraph's left edge
    double width = 0;
    double height = 0;
    int align = 0;
    double room = 0;     // width the line may fill
};

// Keeps a reference to the printer, which must outlive it. The printer has one current font, so it
// is set anew before each measurement and each piece printed.
class PagePrinter {
public:
    PagePrinter(Printer& printer, const QFont& defaultFont) : p_(printer), defaultFont_(defaultFont) {}

    void frame(const QTextFrame* frame);

private:
    void useFont(const richtext::CharStyle& s);
    double widthOf(const QString& text, const richtext::CharStyle& s);
    double heightOf(const QString& text, const richtext::CharStyle& s);
    QList<Line> layout(const QTextBlock& block, double width);
    void place(const QList<Line>& lines, double left, double top);
    void paragraph(const QTextBlock& block);
    void table(const QTextTable* table);
    static double heightOf(const QList<Line>& lines);
    void ensureRoom(double height);

    Printer& p_;
    QFont defaultFont_;
    // Top of the next line or row on the current page, in twips.
    double y_ = 0;
    // Becomes true with the first line or row and stays so, across page changes too.
    bool started_ = false;
};

void PagePrinter::useFont(const richtext::CharStyle& s)
{
    p_.setFontName(s.fontName);
    p_.setFontSize(s.pointSize);
    p_.setFontBold(s.bold);
    p_.setFontItalic(s.italic);
    p_.setFontUnderline(s.underline);
    p_.setFontStrikethru(s.strikeThru);
}

double PagePrinter::widthOf(const QString& text, const richtext::CharStyle& s)
{
    useFont(s);
    return p_.textWidth(text);
}

double PagePrinter::heightOf(const QString& text, const richtext::CharStyle& s)
{
    useFont(s);
    // Empty text is measured as one full-width character, so an empty line still takes up height.
    return p_.textHeight(text.isEmpty() ? u"字"_s : text);
}

double PagePrinter::heightOf(const QList<Line>& lines)
{
    double h = 0;
    for (const Line& l : lines)
        h += l.height;
    return h;
}

// A break may fall after a blank and on either side of a full-width character.
QList<QString> breakUnits(const QString& text)
{
    // The units joined together give back the text. "ab  cd字e" becomes "ab  ", "cd", "字" and "e":
    // a run of blanks stays with the word before it.
    QList<QString> units;
    QString unit;
    for (const QChar c : text) {
        const bool wide = c.unicode() >= 0x2E80;
        // After a blank this test leaves the split to the next one, which handles wide characters
        // as well.
        if (wide && !unit.isEmpty() && unit.back() != u' ') {
            units.append(unit);
            unit.clear();
        }
        if (!unit.isEmpty() && unit.back() == u' ' && c != u' ') {
            units.append(unit);
            unit.clear();
        }
        unit += c;
        if (wide) {
            units.append(unit);
            unit.clear();
        }
    }
    if (!unit.isEmpty())
        units.append(unit);
    return units;
}

// Fills lines greedily, unit by unit. The result holds at least one line, so an empty paragraph
// still takes up space.
QList<Line> PagePrinter::layout(const QTextBlock& block, double width)
{
    const richtext::Indents ind = richtext::indentsOf(block.blockFormat());
    const int align = richtext::alignmentOf(block.blockFormat());
    const richtext::LineStarts starts = richtext::lineStartsOf(ind);
    const double left = starts.further;
    const double first = starts.first;
    const double room = std::max(1.0, width - left - std::max(0, ind.right));

    QList<Line> lines;
    const auto startLine = [&] {
        Line l;
        l.align = align;
        l.indent = lines.isEmpty() ? first : left;
        // Lines share the right edge, so one starting further left has more room. With width 9000,
        // left 600, first line -300 and no right indent, the first line gets 8700 and the others
        // 8400.
        l.room = std::max(1.0, room - (l.indent - left));
        lines.append(l);
    };
    startLine();
    const auto add = [&](const QString& text, const richtext::CharStyle& s) {
        const double w = widthOf(text, s);
        Line* l = &lines.last();
        // An empty line accepts a unit of any width; otherwise a too wide character would leave an
        // empty line before it.
        if (!l->pieces.isEmpty() && l->width + w > l->room) {
            startLine();
            // The pointer must be fetched again, because appending a line can move the list's
            // elements.
            l = &lines.last();
        }
        if (!l->pieces.isEmpty() && l->pieces.last().style == s) {
            l->pieces.last().text += text;
            l->pieces.last().width += w;
        } else {
            l->pieces.append(Piece{text, s, w, 0});
        }
        l->width += w;
    };

    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const richtext::CharStyle s = richtext::charStyleOf(f.charFormat(), defaultFont_);
        QString text = f.text();
        // Tabs and no-break spaces become plain blanks, so lines may break after them; the
        // placeholder characters of embedded objects are dropped.
        text.replace(u'\t', u' ').replace(QChar(QChar::Nbsp), u' ').remove(QChar(QChar::ObjectReplacementCharacter));
        // A line separator forces a new line within the paragraph, which starts at the indent of
        // the further lines.
        const QList<QStringView> hardLines = QStringView(text).split(QChar(QChar::LineSeparator));
        for (qsizetype h = 0; h < hardLines.size(); ++h) {
            if (h > 0)
                startLine();
            for (const QString& unit : breakUnits(hardLines[h].toString())) {
                // A unit wider than the current line's whole room is added character by character,
                // filling what is left of the line first.
                if (widthOf(unit, s) <= lines.last().room || unit.size() == 1) {
                    add(unit, s);
                } else {
                    for (const QChar c : unit)
                        add(QString(c), s);
                }
            }
        }
    }
    // Heights wait until breaking is done, since pieces grow as units are merged. A line without
    // pieces takes its height from the block's own character format.
    const richtext::CharStyle blockStyle = richtext::charStyleOf(block.charFormat(), defaultFont_);
    for (Line& l : lines) {
        l.height = 0;
        for (Piece& piece : l.pieces) {
            piece.height = heightOf(piece.text, piece.style);
            l.height = std::max(l.height, piece.height);
        }
        if (l.pieces.isEmpty())
            l.height = heightOf(QString(), blockStyle);
    }
    return lines;
}

// Must run before y_ is used for placing, as it may reset it to 0. At the top of a page it never
// breaks, so content taller than a page does not leave a blank one before it.
void PagePrinter::ensureRoom(double height)
{
    if (started_ && y_ > 0 && y_ + height > p_.scaleHeight()) {
        p_.newPage();
        y_ = 0;
    }
}

// Draws at the given position and leaves y_ alone; the caller moves on by the lines' height.
void PagePrinter::place(const QList<Line>& lines, double left, double top)
{
    double y = top;
    for (const Line& l : lines) {
        double x = left + l.indent;
        if (l.align == 1)
            x += l.room - l.width;
        else if (l.align == 2)
            x += (l.room - l.width) / 2;
        for (const Piece& piece : l.pieces) {
            useFont(piece.style);
            p_.setCurrentX(std::max(0.0, x));
            p_.setCurrentY(y + l.height - piece.height - piece.style.offsetTwips);
            p_.print(piece.text, false);
            started_ = true;
            x += piece.width;
        }
        y += l.height;
    }
}

// Room is checked line by line, so a paragraph may continue on the next page.
void PagePrinter::paragraph(const QTextBlock& block)
{
    const QList<Line> lines = layout(block, p_.scaleWidth());
    for (const Line& l : lines) {
        ensureRoom(l.height);
        place({l}, 0, y_);
        y_ += l.height;
        // place marks the start only when it prints a piece, so lines without text need this.
        started_ = true;
    }
}

// Each row is laid out completely before anything is drawn, because its height decides whether it
// moves to a new page as a whole.
void PagePrinter::table(const QTextTable* table)
{
    const QTextTableFormat tf = table->format();
    const double gap = std::max(0, richtext::rowGapOf(tf));
    for (int r = 0; r < table->rows(); ++r) {
        const QList<QTextTableCell> cells = richtext::rowCells(*table, r);
        const QList<int> edges = richtext::cellEdges(*table, cells);
        double shift = 0;
        // Where the first cell's text begins, with the border one gap further left. The default
        // row left of -108 and gap of 108 give 0.
        const double start = std::max(0, richtext::rowLeftOf(tf) + int(gap));
        const double rowWidth = edges.isEmpty() ? 0 : edges.last() - start;
        const Qt::Alignment a = tf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            shift = std::max(0.0, (p_.scaleWidth() - rowWidth) / 2 - start);
        else if (a & Qt::AlignRight)
            shift = std::max(0.0, p_.scaleWidth() - rowWidth - start);

        QList<QList<QList<Line>>> content;
        double height = 0;
        double previous = start - gap;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            // From border to border less a gap on both sides: with the defaults and a first edge
            // of 3104, 3104 + 108 - 216 = 2996.
            const double width = std::max(1.0, edges[c] - previous - 2 * gap);
            QList<QList<Line>> blocks;
            double h = 0;
            // A cell reaching down from an earlier row had its text laid out there. It still adds
            // an empty entry below, keeping content in step with cells and edges.
            if (cells[c].row() == r) {
                for (auto it = cells[c].begin(); !it.atEnd(); ++it) {
                    if (!it.currentBlock().isValid())
                        continue;
                    blocks.append(layout(it.currentBlock(), width));
                    h += heightOf(blocks.last());
                }
            }
            content.append(blocks);
            height = std::max(height, h);
            previous = edges[c];
        }
        height += 2 * rowPadding;
        ensureRoom(height);
        // The second pass walks the same borders again, now with the shift that centres or
        // right-aligns the row.
        previous = start - gap;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            double y = y_ + rowPadding;
            for (const QList<Line>& lines : content[c]) {
                place(lines, shift + previous + gap, y);
                y += heightOf(lines);
            }
            previous = edges[c];
        }
        const double x0 = shift + start - gap;
        const double x1 = shift + (edges.isEmpty() ? start : edges.last());
        p_.line(x0, y_, x1, y_);
        p_.line(x0, y_ + height, x1, y_ + height);
        p_.line(x0, y_, x0, y_ + height);
        for (const int edge : edges)
            p_.line(shift + edge, y_, shift + edge, y_ + height);
        started_ = true;
        y_ += height;
    }
}

void PagePrinter::frame(const QTextFrame* frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            // A table is itself a frame, so it must be recognised before the general case, which
            // recurses.
            if (const auto* t = qobject_cast<const QTextTable*>(child))
                table(t);
            else
                this->frame(child);
        } else if (it.currentBlock().isValid()) {
            paragraph(it.currentBlock());
        }
    }
}

} // namespace richprint

// The font and scale mode are saved first and put back after the job ends, so the caller finds
// them unchanged. Twips must be set before any layout, because the indents and cell edges are in
// twips and are combined directly with the printer's measurements.
void printRichText(const QTextDocument& document, Printer& printer)
{
    const ScaleMode mode = printer.scaleMode();
    const QString fontName = printer.fontName();
    const double fontSize = printer.fontSize();
    const bool bold = printer.fontBold(), italic = printer.fontItalic();
    const bool underline = printer.fontUnderline(), strike = printer.fontStrikethru();

    printer.setScaleMode(ScaleMode::Twips);
    richprint::PagePrinter(printer, document.defaultFont()).frame(document.rootFrame());
    printer.endDoc();

    printer.setScaleMode(mode);
    printer.setFontName(fontName);
    printer.setFontSize(fontSize);
    printer.setFontBold(bold);
    printer.setFontItalic(italic);
    printer.setFontUnderline(underline);
    printer.setFontStrikethru(strike);
}

} // namespace platform
