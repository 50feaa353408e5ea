#include "rtfhtml/RtfToHtml.h"

#include "platform/AppError.h"
#include "platform/AppPaths.h"
#include "platform/Conversions.h"
#include "platform/GbkCodec.h"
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

QList<QStringView> splitLines(const QString& rtf)
{
    QList<QStringView> lines = QStringView(rtf).split(u'\n');
    for (QStringView& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

// Line 0: the fonts in number order from \f0, each entry's name being what
// follows the first blank after "fcharset", up to ";".
void readFontTable(ConverterState& s, QStringView line)
{
    const qsizetype start = line.indexOf(u"{\\f0\\");
    s.RtfFontTable.clear();
    for (QStringView entry : line.mid(start + 1).split(u"}{")) {
        const qsizetype charset = entry.indexOf(u"fcharset");
        entry = entry.mid(charset + 1);
        entry = entry.mid(entry.indexOf(u' ') + 1);
        if (const qsizetype semicolon = entry.indexOf(u';'); semicolon >= 0)
            entry = entry.left(semicolon);
        QString name = entry.toString();
        if (name.contains(u'\\'))
            name = DecodeGbkEscapes(name.remove(u'\\'));
        s.RtfFontTable.append(name);
    }
}

// Line 1: "{\colortbl ;" then one entry and ";" per colour, then "}".
void readColorTable(ConverterState& s, QStringView line)
{
    line.chop(2);
    s.RtfColorTable.clear();
    for (const QStringView entry : line.mid(line.indexOf(u';') + 1).split(u';'))
        s.RtfColorTable.append(RtfColorToHtml(entry));
}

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

// The run of table rows from line k: an alignment box holding one single-row
// table per row line. Returns the line after the run.
qsizetype appendTable(ConverterState& s, QString& html, const QList<QStringView>& lines, qsizetype k,
                      qsizetype last, const Markup& markup, int twipsPerPixel)
{
    // The table's width is the last cellx of its first row.
    const QList<QStringView> pieces = lines[k].split(u'\\');
    for (qsizetype j = 0; j <= pieces.size() - 4; ++j) {
        if (!pieces[j].contains(u"cellx"))
            continue;
        const qint64 edge = platform::rt::toWhole(platform::rt::val(pieces[j].mid(5).toString()));
        if (edge >= 0 && edge <= 32767)
            s.RtfTableWidth = static_cast<int>(edge);
    }
    const QString width = QString::number(s.RtfTableWidth / twipsPerPixel);

    const QString& box = s.ParagraphAlignment == u"居中"   ? markup.boxCentred
                         : s.ParagraphAlignment == u"右对齐" ? markup.boxRight
                                                             : markup.boxPlain;
    html += box + width + u"px;\">"_s + crlf;
    qsizetype m = k;
    for (; m <= last - 1 && lines[m].endsWith(u"\\row"); ++m) {
        html += u"<table cellspacing=\"0\" cellpadding=\"0\" Style = \"border-width: 1px; width:"_s + width;
        html += m == k ? u"px;border-top-style: solid; border-bottom-style: solid;border-right-style: solid;"_s
                       : u"px; border-bottom-style: solid;border-right-style: solid;"_s;
        html += u"\" Align = \"left\" > "_s + crlf;
        html += u"<tr>"_s + crlf;
        html += RtfTableToHtml(s, lines[m], lines[m].contains(u"\\trowd")) + crlf;
        html += u"</tr>"_s + crlf + u"</table>"_s + crlf;
    }
    html += u"</div>"_s + crlf;
    return m;
}

} // namespace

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
    s = ConverterState();
    const Markup& markup = markupOf(window);
    QList<QStringView> lines = splitLines(rtf);

    readFontTable(s, lines.value(0));
    const bool hasColours = lines.size() > 1 && lines[1].contains(u"colortbl");
    if (hasColours)
        readColorTable(s, lines[1]);
    else
        s.RtfColorTable = {u"000000"_s};

    // The page goes out a piece at a time, never held whole.
    constexpr qsizetype flushAt = 1 << 16;
    QString html = markup.wrapper + crlf;
    html.reserve(flushAt + 4096);
    // The last line that is not empty closes the document and is not converted.
    qsizetype last = lines.size() - 1;
    while (last >= 0 && lines[last].isEmpty())
        --last;
    const qsizetype first = hasColours ? 2 : 1;
    // The body lines with their groups read (rtfhtml/RtfGroups.h); only the
    // lines the reading changes are copied.
    std::vector<QString> changedLines;
    GroupReader groups;
    for (qsizetype k = first; k <= last - 1; ++k) {
        if (std::optional<QString> changed = groups.line(lines[k])) {
            changedLines.push_back(std::move(*changed));
            lines[k] = changedLines.back();
        }
    }
    for (qsizetype k = first; k <= last - 1;) {
        const QStringView line = lines[k];
        const bool row = line.endsWith(u"\\row");
        if (line.contains(u"\\par") && !row && !line.contains(u"\\trowd")) {
            html += RtfTextToHtml(s, line);
            html += crlf;
            ++k;
        } else if (row && line.contains(u"\\trowd")) {
            k = appendTable(s, html, lines, k, last, markup, std::max(twipsPerPixel, 1));
        } else {
            ++k;
        }
        if (html.size() >= flushAt) {
            sink(html);
            html.resize(0);
        }
    }
    html += u"</div>"_s + crlf;
    sink(html);
}

QString WritePageFile(const platform::AppPaths& paths, PageFile file, const QString& pageText)
{
    const QString folder = paths.folder(file == PageFile::BodyPrint ? u"Temp"_s : u"HTMLTemplate"_s);
    const QString path = QDir(folder).filePath(u"RTFToHtml.Html"_s);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(platform::toGbk(pageText + crlf)) < 0 || !out.commit())
        throw platform::AppError(75, u"路径/文件访问错误"_s);
    return path;
}

} // namespace rtfhtml
