#pragma once

#include "platform/bodies/RichTextFormat.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

// What the rich-text tests read of a document: one line per paragraph or
// table row, every run with its font, size and styles, so that a document
// compares with a hand-written expectation in one QCOMPARE. And Debian's
// unrtf, a reader that shares no code with ours.
namespace testing {

using namespace Qt::StringLiterals;

// "text{宋体 12 b i u s #ff0000 up60}" per run; runs of one format joined.
inline QString describeRuns(const QTextBlock& block, const QFont& defaultFont)
{
    QString out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const platform::richtext::CharStyle s = platform::richtext::charStyleOf(f.charFormat(), defaultFont);
        QString attrs = s.fontName + u' ' + QString::number(s.pointSize);
        if (s.bold)
            attrs += u" b"_s;
        if (s.italic)
            attrs += u" i"_s;
        if (s.underline)
            attrs += u" u"_s;
        if (s.strikeThru)
            attrs += u" s"_s;
        if (s.color.isValid())
            attrs += u' ' + s.color.name();
        if (s.offsetTwips > 0)
            attrs += u" up"_s + QString::number(s.offsetTwips);
        if (s.offsetTwips < 0)
            attrs += u" dn"_s + QString::number(-s.offsetTwips);
        out += f.text() + u'{' + attrs + u'}';
    }
    return out;
}

// "¶ centre li=720 fi=-360 ri=0: runs"; a left paragraph without indents is "¶: runs".
inline QString describeParagraph(const QTextBlock& block, const QFont& defaultFont)
{
    QString head = u"¶"_s;
    static const QString aligns[] = {QString(), u" right"_s, u" centre"_s, u" justify"_s};
    head += aligns[platform::richtext::alignmentOf(block.blockFormat())];
    const platform::richtext::Indents i = platform::richtext::indentsOf(block.blockFormat());
    if (i.left || i.firstLine || i.right)
        head += u" li=%1 fi=%2 ri=%3"_s.arg(i.left).arg(i.firstLine).arg(i.right);
    return head + u": "_s + describeRuns(block, defaultFont);
}

// "row 1000,3000: cell | cell", a cell being its paragraphs joined by " / ".
inline QStringList describeTable(const QTextTable& table, const QFont& defaultFont)
{
    QStringList rows;
    const Qt::Alignment a = table.format().alignment() & Qt::AlignHorizontal_Mask;
    for (int r = 0; r < table.rows(); ++r) {
        const QList<QTextTableCell> cells = platform::richtext::rowCells(table, r);
        QStringList edges, texts;
        for (const int e : platform::richtext::cellEdges(table, cells))
            edges.append(QString::number(e));
        for (const QTextTableCell& cell : cells) {
            QStringList paragraphs;
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                paragraphs.append(describeParagraph(it.currentBlock(), defaultFont));
            texts.append(paragraphs.join(u" / "_s));
        }
        rows.append(u"row%1 %2: %3"_s.arg(a & Qt::AlignHCenter ? u" centre"_s : a & Qt::AlignRight ? u" right"_s : QString(),
                                          edges.join(u','), texts.join(u" | "_s)));
    }
    return rows;
}

inline QString describe(const QTextDocument& doc)
{
    QStringList lines;
    const QTextFrame* root = doc.rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame()))
            lines += describeTable(*table, doc.defaultFont());
        else if (it.currentBlock().isValid())
            lines.append(describeParagraph(it.currentBlock(), doc.defaultFont()));
    }
    return lines.join(u'\n');
}

// The body font of the editor: 宋体 10.5 points.
inline QFont bodyFont()
{
    QFont f(u"宋体"_s);
    f.setPointSizeF(10.5);
    return f;
}

// unrtf's HTML of an RTF text; empty when unrtf could not be run.
inline QString unrtfHtml(const QString& rtf)
{
    QTemporaryFile file;
    if (!file.open() || file.write(rtf.toLatin1()) < 0 || !file.flush())
        return {};
    QProcess p;
    p.start(u"unrtf"_s, {u"--html"_s, file.fileName()});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of unrtf's page: the body's text, tags left out, entities decoded.
inline QString unrtfText(const QString& rtf)
{
    QString html = unrtfHtml(rtf);
    const qsizetype body = html.indexOf(u"<body>"_s);
    html = html.mid(body < 0 ? 0 : body);
    html.remove(QRegularExpression(u"<[^>]*>"_s));
    html.remove(u'\n');
    static const QRegularExpression numeric(u"&#(\\d+);"_s);
    QString text;
    qsizetype at = 0;
    for (auto it = numeric.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        text += html.mid(at, m.capturedStart() - at) + QChar(char16_t(m.captured(1).toInt()));
        at = m.capturedEnd();
    }
    text += html.mid(at);
    return text.replace(u"&euro;"_s, u"€"_s).replace(u"&nbsp;"_s, u" "_s).replace(u"&lt;"_s, u"<"_s)
        .replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s).replace(u"&amp;"_s, u"&"_s);
}

} // namespace testing
