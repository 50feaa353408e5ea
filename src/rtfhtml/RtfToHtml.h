#pragma once

#include "rtfhtml/RtfConverter.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

namespace platform {
class AppPaths;
}

// Turning a rich-text document body into the HTML page in which the document
// windows show, print and seal it. The office desk and the drafting box both
// call RtfToHtml; nothing of one conversion carries over into the next.
//
// The RTF layout the converter reads. The rich-text editor must write bodies
// in exactly this layout; the converter finds the font table, the colour
// table, the paragraphs and the table rows by their lines, not by parsing
// RTF groups.
//
//   {\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fswiss\fcharset0 Arial;}}
//   {\colortbl ;\red255\green0\blue0;\red0\green0\blue255;}
//   \viewkind4\uc1\pard\lang2052\f0\fs24 First paragraph
//   \par \'c4\'e3\'ba\'c3
//   \par\pard\qc\cf1\b Centred, red and bold\cf0\b0
//   \trowd\trgaph108\trleft-108\cellx1000\cellx3000\pard\intbl \'c3\'fb\'b3\'c6\cell Value\cell\row
//   \pard\intbl A\cell B\cell\row
//   \par\pard\ql\fs21    Indented by three spaces
//   }
//
// - Lines end with CR LF (a lone LF counts as a line end too).
// - Line 0 holds the whole font table. Fonts are listed in number order from
//   \f0, each as {\fN...\fcharsetC Name;}: the name is what follows the first
//   blank after "fcharset" up to ";". A Chinese name is written as \'hh escapes.
// - Line 1 holds the colour table, when there is one, alone and ending in
//   ";}": the empty automatic colour first, then one \redR\greenG\blueB entry
//   per colour, each followed by ";". A body without colours leaves the line
//   out, and its first body line is line 1.
// - One paragraph per line. The first body line starts with \viewkind4 and
//   holds \pard; every further paragraph line starts with \par (the mark that
//   ends the paragraph before it). Every line starts with a control word: text
//   in front of a line's first backslash is dropped. A line with no "\par" in
//   it (\pard counts) that is no table row is dropped. A line of one control
//   word only ("\par text") always takes the plain paragraph tag and loses the
//   blanks before its text; an aligned or indented paragraph needs a second
//   word ("\par\qc text", "\par\pard    text").
// - Each body line is first read for RTF's groups and the escapes the layout
//   has no room for (rtfhtml/RtfGroups.h): groups that show nothing ({\*...},
//   field instructions, ...) are dropped, other groups keep their formatting
//   to themselves, and \uN, \\, \{, \}, \~ and \tab show as their
//   characters. Bodies of the earlier rich-text box, which begin their first
//   body line with a {\*\generator ...;} group, read as they show there.
// - The control words of a paragraph stand in front of the text they govern.
//   Text follows its word's delimiter blank; further blanks are kept as
//   non-breaking spaces. The words read are par, pard, qc, qr, ql, b, b0, i,
//   i0, ul, ulnone, strike, strike0, cfN (colour N of the colour table, cf0
//   the automatic colour), fsN (size in half-points) and fN (font N); all
//   others pass without effect.
// - Chinese text is written as \'hh escapes of its code page 936 (GBK) bytes,
//   two hexadecimal digits in lowercase, lead byte then trail byte, with no
//   control word between the two bytes of a character; every two-byte GBK
//   character reads (lead bytes 81-FE, trail bytes 40-7E and 80-FE).
//   Characters outside code page 936 are written as \uN with a fallback.
// - A table row is one line ending in "\row": the row definition \trowd with
//   one \cellxB per cell (B the cell's right edge in twips), then
//   \pard\intbl once, then each cell's text followed by \cell, the last one
//   directly followed by \row at the end of the line. Consecutive row
//   lines make one table; a row line without \trowd reuses the cells of the
//   row before it. A table takes the alignment of the last qc, qr or ql before
//   it.
// - The last line that is not empty is never converted: it is the closing
//   brace of the document, alone on its line.
namespace rtfhtml {

// The two document windows that convert bodies; their pages differ only in the
// style of the wrapper elements.
enum class DocumentWindow {
    OfficeDesk,   // the desk's viewer: the page text in 宋体
    DraftingBox,  // the drafting box
};

// The HTML page of one rich-text body: the seal wrapper element GZimgdiv
// holding one paragraph per text line and, for each run of table rows, an
// alignment box holding one single-row table per row. Lines end with CR LF.
// Bad input never throws: what cannot be read is left out. Table widths are
// the last cell edge in twips divided by `twipsPerPixel`: 14 as the document
// windows have always written them, 15 for the true width at 96 pixels an inch.
inline constexpr int documentTwipsPerPixel = 14;
inline constexpr int screenTwipsPerPixel = 15;
QString RtfToHtml(const QString& rtf, DocumentWindow window = DocumentWindow::OfficeDesk,
                  int twipsPerPixel = documentTwipsPerPixel);
// The same, converting with `state` (reset first), which holds the document's
// font and colour tables, table width and alignment afterwards.
QString RtfToHtml(ConverterState& state, const QString& rtf, DocumentWindow window = DocumentWindow::OfficeDesk,
                  int twipsPerPixel = documentTwipsPerPixel);

// The same page handed to `sink` a piece at a time as it is made (a few tens
// of kilobytes each, the pieces in order): a large body's page is never held
// whole. `state` is reset first, as above.
using PageSink = std::function<void(QStringView)>;
void RtfToHtml(ConverterState& state, const QString& rtf, const PageSink& sink,
               DocumentWindow window = DocumentWindow::OfficeDesk, int twipsPerPixel = documentTwipsPerPixel);

// The same conversion fed a line at a time, for a body too large to hold
// whole (a file read in blocks): each line is given without its line break,
// the body being cut at every LF and a CR before the LF removed. The page goes
// to `sink` in pieces as above; finish() ends it. The writer holds back the
// last line that is not empty until a later one comes, since the document's
// closing line is never converted. `state` is reset first, as above, and
// must outlive the writer, as must `sink`.
class PageWriter {
public:
    PageWriter(ConverterState& state, const PageSink& sink, DocumentWindow window = DocumentWindow::OfficeDesk,
               int twipsPerPixel = documentTwipsPerPixel);
    ~PageWriter();
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    void line(QStringView text);
    void finish();

private:
    struct Reading;
    void bodyLine(QStringView text);
    void flushIfFull();

    ConverterState& s_;
    const PageSink& sink_;
    std::unique_ptr<Reading> r_;
};

// The page files a converted body is written to: the body print page
// Temp/RTFToHtml.Html and the opinion print page HTMLTemplate/RTFToHtml.Html.
enum class PageFile { BodyPrint, OpinionPrint };

// Writes the page text and one CR LF into the page file under the program
// folder, replacing the file whole, in GBK (the ANSI code page the company's
// PCs run on), a character GBK lacks as a numeric character reference;
// creates the folder when missing. Returns the file's full path.
// Throws AppError 75 ("路径/文件访问错误") when the file cannot be written.
QString WritePageFile(const platform::AppPaths& paths, PageFile file, const QString& pageText);

} // namespace rtfhtml
