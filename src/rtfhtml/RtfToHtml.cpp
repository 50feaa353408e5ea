#include "rtfhtml/RtfToHtml.h"

#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Conversions.h"
#include "platform/core/GbkCodec.h"
#include "rtfhtml/GbkCharTable.h"
#include "rtfhtml/RtfGroups.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace rtfhtml {

namespace {

const QString crlf = u"\r\n"_s;

// Line 0: the fonts in number order from \f0, each entry's name being what
// follows the first blank after "fcharset", up to ";".
void readFontTable(ConverterState& s, QStringView line)
{
    // When the marker is missing, indexOf gives -1 and the whole line is split instead. The entry
    // "\f1\fswiss\fcharset0 Arial;" is cut behind the blank after its charset and before the
    // semicolon, leaving "Arial".
    const qsizetype start = line.indexOf(u"{\\f0\\");
    s.RtfFontTable.clear();
    for (QStringView entry : line.mid(start + 1).split(u"}{")) {
        const qsizetype charset = entry.indexOf(u"fcharset");
        entry = entry.mid(charset + 1);
        entry = entry.mid(entry.indexOf(u' ') + 1);
        if (const qsizetype semicolon = entry.indexOf(u';'); semicolon >= 0)
            entry = entry.left(semicolon);
        QString name = entry.toString();
        // An escaped name loses its backslashes first, so \'cb\'ce reaches the decoder as 'cb'ce.
        if (name.contains(u'\\'))
            name = DecodeGbkEscapes(name.remove(u'\\'));
        s.RtfFontTable.append(name);
    }
}

// Line 1: "{\colortbl ;" then one entry and ";" per colour, then "}".
void readColorTable(ConverterState& s, QStringView line)
{
    // Drops the closing ";}", so that the split ends with the last colour and not with an empty
    // entry. The caller has found "colortbl" in the line, so there are two characters to drop.
    line.chop(2);
    s.RtfColorTable.clear();
    for (const QStringView entry : line.mid(line.indexOf(u';') + 1).split(u';'))
        s.RtfColorTable.append(RtfColorToHtml(entry));
}

// The box strings stop at "width:"; bodyLine() appends the pixel count and closes the tag.
struct Markup {
    QString wrapper;
    QString boxCentred;
    QString boxRight;
    QString boxPlain;
};

const Markup& markupOf(DocumentWindow window)
{
    static const Markup desk{
        u"<div id=\"GZimgdiv\" style=\"font-family:宋体;background-image: url('印章位置.yzwz'); width:21cm; "
        "background-repeat: no-repeat;background-position: right bottom; margin-right: auto; margin-left: auto;\">"_s,
        u"<div style=\" margin-right: auto; margin-left: auto; width:"_s,
        u"<div style=\" margin-right: 0px; margin-left: auto; width:"_s,
        u"<div style=\" width:"_s,
    };
    static const Markup draftingBox{
        u"<div id=\"GZimgdiv\" style=\"background-image: url('印章位置.yzwz'); width:21cm; "
        "background-repeat: no-repeat;background-position: right bottom; margin-right: auto; margin-left: auto;\">"_s,
        u"<div style=\"margin-right: auto; margin-left: auto; width:"_s,
        u"<div style=\"margin-right: 0px; margin-left: auto; width:"_s,
        u"<div style=\"width:"_s,
    };
    return window == DocumentWindow::OfficeDesk ? desk : draftingBox;
}

// The table's width: the last cellx of its first row.
void readTableWidth(ConverterState& s, QStringView firstRow)
{
    const QList<QStringView> pieces = firstRow.split(u'\\');
    // Each later edge overwrites the one before, so cells ending at 1000 and 3000 give 3000. The
    // last three pieces are skipped, which loses no edge in a row of the layout: \pard, \intbl,
    // \cell and \row still follow the last one. An edge outside 0 to 32767 leaves the width as it
    // was.
    for (qsizetype j = 0; j <= pieces.size() - 4; ++j) {
        if (!pieces[j].contains(u"cellx"))
            continue;
        const qint64 edge = platform::rt::toWhole(platform::rt::val(pieces[j].mid(5).toString()));
        if (edge >= 0 && edge <= 32767)
            s.RtfTableWidth = static_cast<int>(edge);
    }
}

// One row line of a run of table rows as its single-row table.
void appendRow(ConverterState& s, QString& html, QStringView row, bool first, const QString& width)
{
    html += u"<table cellspacing=\"0\" cellpadding=\"0\" Style = \"border-width: 1px; width:"_s + width;
    // Every row is a table of its own, so only the first draws a top border; below it, the bottom
    // border of the previous row serves.
    html += first ? u"px;border-top-style: solid; border-bottom-style: solid;border-right-style: solid;"_s
                  : u"px; border-bottom-style: solid;border-right-style: solid;"_s;
    html += u"\" Align = \"left\" > "_s + crlf;
    html += u"<tr>"_s + crlf;
    html += RtfTableToHtml(s, row, row.contains(u"\\trowd")) + crlf;
    html += u"</tr>"_s + crlf + u"</table>"_s + crlf;
}

// The page goes out a piece at a time, never held whole.
constexpr qsizetype flushAt = 1 << 16;

} // namespace

// What the writer keeps between lines.
struct PageWriter::Reading {
    DocumentWindow window = DocumentWindow::OfficeDesk;
    int twipsPerPixel = documentTwipsPerPixel;
    // Page text made but not yet given to the sink.
    QString html;
    qsizetype linesSeen = 0;
    bool colourLineRead = false;
    // The last line that is not empty so far and the empty lines after it:
    // converted only once a later line that is not empty shows it is no
    // closing line.
    QString heldLine;
    bool holding = false;
    qsizetype heldEmptyLines = 0;
    // The body lines with their groups read (rtfhtml/RtfGroups.h).
    GroupReader groups;
    // Inside a run of table rows: its alignment box is open.
    bool inTable = false;
    // In pixels, taken from the first row of the run and used for all its rows.
    QString tableWidth;
};

PageWriter::PageWriter(ConverterState& state, const PageSink& sink, DocumentWindow window, int twipsPerPixel)
    : s_(state), sink_(sink), r_(std::make_unique<Reading>())
{
    s_ = ConverterState();
    r_->window = window;
    // bodyLine() divides by this, so zero and negative values are raised to 1.
    r_->twipsPerPixel = std::max(twipsPerPixel, 1);
    r_->html.reserve(flushAt + 4096);
    r_->html = markupOf(window).wrapper + crlf;
}

// Defined here because the unique_ptr needs the complete Reading to delete it.
PageWriter::~PageWriter() = default;

void PageWriter::line(QStringView text)
{
    Reading& r = *r_;
    const qsizetype k = r.linesSeen++;
    if (k == 0) {
        readFontTable(s_, text);
        return;
    }
    if (k == 1) {
        r.colourLineRead = true;
        if (text.contains(u"colortbl")) {
            readColorTable(s_, text);
            return;
        }
        s_.RtfColorTable = {u"000000"_s};
    }
    if (text.isEmpty()) {
        if (r.holding)
            ++r.heldEmptyLines;
        else
            bodyLine(text);
        return;
    }
    // For the lines "A", "" and "}", A is held and the empty line counted; "}" then releases both
    // in their order and is held itself.
    if (r.holding) {
        bodyLine(r.heldLine);
        for (; r.heldEmptyLines > 0; --r.heldEmptyLines)
            bodyLine(QStringView());
    }
    // Copied because the view belongs to the caller; resize(0) keeps the buffer for the next line.
    r.heldLine.resize(0);
    r.heldLine.append(text);
    r.holding = true;
}

void PageWriter::bodyLine(QStringView text)
{
    Reading& r = *r_;
    // The reader keeps open groups from line to line, so it must see the body lines in order. The
    // view below may point into this string, which has to live until the method ends.
    std::optional<QString> changed = r.groups.line(text);
    const QStringView line = changed ? QStringView(*changed) : text;
    const bool row = line.endsWith(u"\\row");
    // A further row joins the open run at the first row's width, even if it brings its own \trowd.
    // Any other line closes the box and is then handled below.
    if (r.inTable) {
        if (row) {
            appendRow(s_, r.html, line, false, r.tableWidth);
            flushIfFull();
            return;
        }
        r.html += u"</div>"_s + crlf;
        r.inTable = false;
    }
    // "\par" also matches \pard. A line that fits neither branch, such as a row without \trowd
    // outside a run, adds nothing to the page.
    if (line.contains(u"\\par") && !row && !line.contains(u"\\trowd")) {
        r.html += RtfTextToHtml(s_, line);
        r.html += crlf;
    } else if (row && line.contains(u"\\trowd")) {
        readTableWidth(s_, line);
        // Whole-number division: 3000 twips give 214 pixels at 14 twips per pixel and 200 at 15.
        r.tableWidth = QString::number(s_.RtfTableWidth / r.twipsPerPixel);
        const Markup& markup = markupOf(r.window);
        const QString& box = s_.ParagraphAlignment == u"居中"   ? markup.boxCentred
                             : s_.ParagraphAlignment == u"右对齐" ? markup.boxRight
                                                                 : markup.boxPlain;
        r.html += box + r.tableWidth + u"px;\">"_s + crlf;
        appendRow(s_, r.html, line, true, r.tableWidth);
        r.inTable = true;
    }
    flushIfFull();
}

// Called after whole lines, so a piece can exceed flushAt by the markup of one line. The buffer is
// used again, so the sink must use or copy the view before it returns.
void PageWriter::flushIfFull()
{
    if (r_->html.size() >= flushAt) {
        sink_(r_->html);
        r_->html.resize(0);
    }
}

void PageWriter::finish()
{
    Reading& r = *r_;
    if (r.linesSeen == 0)
        readFontTable(s_, QStringView());
    if (!r.colourLineRead)
        s_.RtfColorTable = {u"000000"_s};
    // The held line closes the document and is not converted.
    if (r.inTable)
        r.html += u"</div>"_s + crlf;
    r.inTable = false;
    // Closes the wrapper element that the constructor opened.
    r.html += u"</div>"_s + crlf;
    sink_(r.html);
    r.html.resize(0);
}

QString RtfToHtml(const QString& rtf, DocumentWindow window, int twipsPerPixel)
{
    ConverterState state;
    return RtfToHtml(state, rtf, window, twipsPerPixel);
}

QString RtfToHtml(ConverterState& s, const QString& rtf, DocumentWindow window, int twipsPerPixel)
{
    QString html;
    html.reserve(rtf.size() * 2);
    RtfToHtml(s, rtf, [&html](QStringView piece) { html += piece; }, window, twipsPerPixel);
    return html;
}

void RtfToHtml(ConverterState& s, const QString& rtf, const PageSink& sink, DocumentWindow window, int twipsPerPixel)
{
    PageWriter writer(s, sink, window, twipsPerPixel);
    const QStringView all(rtf);
    qsizetype start = 0;
    for (;;) {
        // A body that ends in a line break yields one last empty line, which is counted but never
        // converted.
        const qsizetype end = all.indexOf(u'\n', start);
        QStringView line = all.mid(start, (end < 0 ? all.size() : end) - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        writer.line(line);
        if (end < 0)
            break;
        start = end + 1;
    }
    writer.finish();
}

QString WritePageFile(const platform::AppPaths& paths, PageFile file, const QString& pageText)
{
    const QString folder = paths.folder(file == PageFile::BodyPrint ? u"Temp"_s : u"HTMLTemplate"_s);
    const QString path = QDir(folder).filePath(u"RTFToHtml.Html"_s);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // at any step leaves the earlier page file in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(platform::toGbkPage(pageText + crlf)) < 0 || !out.commit())
        throw platform::AppError(75, u"路径/文件访问错误"_s);
    return path;
}

} // namespace rtfhtml
