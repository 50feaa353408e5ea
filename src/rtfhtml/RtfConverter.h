#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// The line converters of the RTF-to-HTML conversion: one RTF text line into one
// HTML paragraph, one table row line into its cells, one colour table entry
// into an HTML colour. The document driver (rtfhtml/RtfToHtml.h) cuts a body
// into lines, fills the font and colour tables and strings the results into a
// page; the RTF layout these functions expect is described there.
namespace rtfhtml {

// Everything the converters remember while they convert one document. The
// driver starts every document from a fresh state, so nothing of one document
// (bold, colour, alignment, cell widths) carries over into the next.
struct ConverterState {
    // The opening tag of the paragraph being converted; the paragraph words
    // (par, pard, qc, qr, ql) replace it. Unused by table rows.
    QString PendingParagraphTag;
    // The spans (or cells) converted so far in the current line. A paragraph
    // word never throws them away.
    QString PendingSpans;
    // The opening tag made by the most recent paragraph word that made one;
    // "par" reuses it.
    QString LastParagraphTag;
    // "居中", "右对齐" or "左对齐" after the most recent qc, qr or ql; empty
    // before the first. The driver reads it to place a table.
    QString ParagraphAlignment;
    // The character state the span tags carry, empty when not set.
    QString SpanFontFamily;      // font name
    QString SpanFontSize;        // decimal text, no unit
    QString SpanColor;           // RRGGBB
    QString SpanFontWeight;      // "bold"
    QString SpanFontStyle;       // "italic"
    QString SpanTextDecoration;  // "underline", "line-through" or "underline line-through"
    // The character state where each open group began, innermost last: the
    // group marks \{ and \} (rtfhtml/RtfGroups.h) keep and restore it.
    struct SpanState {
        QString FontFamily, FontSize, Color, FontWeight, FontStyle, TextDecoration;
    };
    QList<SpanState> GroupSpanStates;
    int GroupsBeyondLimit = 0;
    // The span tag made last and the character state it was made for.
    struct SpanTag {
        SpanState State;
        QString Tag;
    };
    SpanTag LastSpanTag;
    // The size text of each fsN met so far, by N.
    QHash<int, QString> FontSizeTexts;
    // Spaces that followed the delimiter space of the control word whose text
    // is being emitted.
    int PendingNbspCount = 0;
    // Font names by RTF font number, from 0.
    QStringList RtfFontTable;
    // Colours RRGGBB by RTF colour number: entry n - 1 is colour n (colour 0,
    // the automatic colour, has no entry).
    QStringList RtfColorTable;
    // Cell widths in twips of the most recent row definition.
    QList<int> RtfCellWidths;
    // Right edge in twips of the current table (its last cellx); set by the driver.
    int RtfTableWidth = 0;
};

// The plain paragraph tag: <p style="margin-top:5px; margin-bottom:5px;">.
QString plainParagraphTag();

// Applies one control word, without its backslash and trailing text ("fs24",
// "qc", "cf2"). Words it does not know, and numbers it cannot use (a font or
// colour beyond its table, a number outside the 16-bit range), change nothing.
// The group marks "{" and "}" keep the character state and restore the one
// kept last.
void ApplyRtfControlWord(ConverterState& state, QStringView word);

// The span opening tag for the current character state, for example
// <span style="font-family:宋体;font-size:16;font-weight:bold;text-decoration:underline;">.
QString BuildSpanTag(const ConverterState& state);

// One text line of the body (without its line break) as one HTML paragraph:
// an opening tag, zero or more spans, "</p>".
QString RtfTextToHtml(ConverterState& state, QStringView piece);

// One table row line as its HTML cells (no row or table tags). With
// `definition` set the cell widths are read anew from the line's cellx words;
// otherwise the widths of the last row that defined them are used. Every cell
// opened is closed; a line without "intbl" gives nothing.
QString RtfTableToHtml(ConverterState& state, QStringView piece, bool definition);

// One colour table entry "\redR\greenG\blueB" as six (or, for components above
// 255, more) uppercase hexadecimal digits RRGGBB. Components are taken by
// position; a missing or unusable one reads as 0.
QString RtfColorToHtml(QStringView entry);

// n in uppercase hexadecimal with at least two digits; a negative n reads as 0.
QString ToHex(qint32 n);

// "A" to "F" for 10 to 15, the empty text for anything else.
QString HexLetter(qint32 n);

} // namespace rtfhtml
