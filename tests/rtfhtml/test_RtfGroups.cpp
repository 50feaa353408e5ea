/*
 * Checks how raw RTF lines are read before formatting: groups become marks, ignorable groups drop
 * out, and Unicode words and symbols become characters. One GroupReader takes the lines in order,
 * since an open or skipped group can span several of them. The last test runs a whole document to
 * show the effect on the page.
 */
#include "rtfhtml/RtfGroups.h"
#include "rtfhtml/RtfToHtml.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A literal backslash or tab travels as a single reserved character, so that it cannot be mistaken
// for the start of a control word.
const QString bs = QString(QChar(rtfhtml::backslashMark));
const QString tab = QString(QChar(rtfhtml::tabMark));

// Lines read in turn by one reader; "=" for a line that passes unchanged.
QStringList readLines(const QStringList& lines)
{
    rtfhtml::GroupReader reader;
    QStringList out;
    for (const QString& line : lines) {
        const std::optional<QString> read = reader.line(line);
        // An empty optional means the line can be used as it stands.
        out << (read ? *read : u"="_s);
    }
    return out;
}

} // namespace

class TestRtfGroups : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char* name, const QStringList& in, const QStringList& out) {
            QTest::newRow(name) << in << out;
        };
        row("layout passes unchanged", {u"\\par\\pard\\qc\\b \\'b0\\'a1 text\\b0"_s}, {u"="_s});
        row("generator dropped", {u"{\\*\\generator Riched20 5.50.99.2050;}\\viewkind4\\uc1\\pard\\f0 A"_s},
            {u"\\viewkind4\\uc1\\pard\\f0 A"_s});
        // A space is added after \} to end the mark, so the text's own space is the second one.
        row("group marks", {u"\\par {\\b bold} plain"_s}, {u"\\par \\{\\b bold\\}  plain"_s});
        row("text straight after a group", {u"\\par\\b{x}y"_s}, {u"\\par\\b\\{ x\\} y"_s});
        row("no delimiter added after a word", {u"\\par\\b0x"_s}, {u"="_s});
        // The \* group with the link instruction goes; the result group stays, with its nesting.
        row("field shows its result",
            {u"\\par {\\field{\\*\\fldinst{HYPERLINK \"http://h\" }}{\\fldrslt{\\ul r}}}\\f0 after"_s},
            {u"\\par \\{\\field\\{\\fldrslt\\{\\ul r\\}\\}\\}\\f0 after"_s});
        row("destination word drops the rest of its group", {u"\\par a{\\pict\\wmetafile8 0a0b}b"_s},
            {u"\\par a\\{\\} b"_s});
        row("skipped group across lines", {u"\\par a{\\*\\x one"_s, u"two } three"_s, u"\\par b"_s},
            {u"\\par a"_s, u" three"_s, u"="_s});
        // Negative numbers wrap at 65536: -3913 is 61623, or U+F0B7. Each ? is the one fallback
        // character and is swallowed.
        row("unicode with its fallback", {u"\\par x\\u8364?y\\u-3913?"_s}, {u"\\par x€y\uF0B7"_s});
        row("unicode after a bare word", {u"\\par\\b\\u8364?"_s}, {u"\\par\\b €"_s});
        // An escape counts as one fallback character, so \'80 and ? use up the two.
        row("fallback of two, an escape among them", {u"\\par\\uc2\\u8364\\'80?z"_s}, {u"\\par\\uc2 €z"_s});
        row("no fallback", {u"\\par\\uc0\\u8364 z"_s}, {u"\\par\\uc0 €z"_s});
        // The group's end restores a count of one, so only x is swallowed.
        row("fallback kept inside its group", {u"\\par{\\uc2 a}\\u8364 xyz"_s}, {u"\\par\\{\\uc2 a\\} €yz"_s});
        row("surrogate pair", {u"\\par \\u-10179?\\u-8704?"_s}, {u"\\par 😀"_s});
        row("symbols", {u"\\par a\\\\b\\{c\\}d\\~e\\_f\\-g"_s},
            {u"\\par a"_s + bs + u"b{c}d\u00A0e\u2011fg"_s});
        row("tab", {u"\\par\\tab x\\tab"_s}, {u"\\par "_s + tab + u"x"_s + tab});
        // U+FDD0 in the input becomes U+FFFD, so a document cannot forge a mark.
        row("marks in text are no marks", {u"\\par a\uFDD0b"_s}, {u"\\par a\uFFFDb"_s});
        // With no group open in this reader, the brace stays text.
        row("closing brace of the document", {u"\\par }"_s}, {u"\\par }"_s});
    }
    void lines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(readLines(lines), expected);
    }

    // On the page: a group's format ends with it, a backslash and a tab show.
    void page()
    {
        // Bold and italic are set inside the braces, so c after them must be plain again.
        const QString rtf = u"{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\n\\viewkind4\\uc1\\pard\\f0\\fs24 a{\\b\\i b}c\\\\d\\tab e\n}"_s;
        const QString html = rtfhtml::RtfToHtml(rtf);
        const QString plain = u"font-family:宋体;font-size:16;"_s;
        QVERIFY2(html.contains(u"<span style=\""_s + plain + u"\">a</span><span style=\""_s + plain
                               + u"font-weight:bold;font-style:italic;\">b</span><span style=\""_s + plain
                               + u"\">c\\d&emsp;&emsp;e</span>"_s),
                 qPrintable(html));
    }
};

QTEST_GUILESS_MAIN(TestRtfGroups)
#include "test_RtfGroups.moc"
