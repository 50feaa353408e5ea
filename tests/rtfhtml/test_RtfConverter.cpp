/*
 * Exercises the conversion of single RTF lines to HTML paragraphs and table rows, together with
 * the small helpers for font size, alignment, span tags and colours. The line tests push several
 * lines through one ConverterState, so a row can pin down what formatting, paragraph tag or cell
 * widths carry over, while the helper tests need no earlier line. Each _data slot fills a Qt Test
 * table and the slot of the same name runs once per row. Expected markup is compared character for
 * character, so a changed space or declaration order fails.
 */
#include "rtfhtml/RtfConverter.h"

#include <QTest>

using namespace Qt::StringLiterals;
using rtfhtml::ConverterState;

namespace {

// The aligned tags put the align attribute before the same style text, so the plain tag is the one
// for paragraphs with no alignment word in effect.
const QString P = u"<p style=\"margin-top:5px; margin-bottom:5px;\">"_s;
const QString centre = u"<p align=\"center\" style=\"margin-top:5px; margin-bottom:5px;\">"_s;
const QString right = u"<p align=\"right\" style=\"margin-top:5px; margin-bottom:5px;\">"_s;

QString span(const QString& declarations, const QString& text)
{
    return u"<span style=\""_s + declarations + u"\">"_s + text + u"</span>"_s;
}

// The fixed text ends in a space and &nbsp; ahead of the content, so that &nbsp; in an expected
// cell does not come from the RTF text.
QString cell(int pixels, const QString& content)
{
    return u"<td style=\"width:"_s + QString::number(pixels)
           + u"px;overflow: auto; border-width: 1px;  border-left-style: solid;\"> &nbsp;"_s + content + u"</td>"_s;
}

// A document's state before its first line: font 0 is 宋体, colour 1 red,
// colour 2 a blue.
ConverterState documentState()
{
    ConverterState s;
    // The second name holds every character that needs escaping inside a quoted attribute, for the
    // font name test.
    s.RtfFontTable = {u"宋体"_s, u"A&B<C>\"D"_s};
    // Colours are kept without the #, which is added when the span tag is built. Colour words
    // count from one: \cf1 takes the first entry, \cf2 the second.
    s.RtfColorTable = {u"FF0000"_s, u"0080FF"_s};
    return s;
}

} // namespace

class TestRtfConverter : public QObject {
    Q_OBJECT

private slots:
    // Lines converted one after another in one document; each yields its paragraph.
    void textLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("html");
        // RTF sizes are half-points, so \fs24 is 12 points, which is 16 pixels at 96 dpi.
        const QString song16 = u"font-family:宋体;font-size:16;"_s;
        QTest::newRow("first body line")
            << QStringList{uR"(\viewkind4\uc1\pard\lang2052\f0\fs24 Hello)"_s}
            << QStringList{P + span(song16, u"Hello"_s) + u"</p>"_s};
        // The bytes c4 e3 and ba c3 are GBK for 你 and 好. The second line names no font or size, so
        // its span shows that both come from the state the first line left.
        QTest::newRow("escape run after par")
            << QStringList{uR"(\viewkind4\uc1\pard\lang2052\f0\fs24 Hello)"_s, uR"(\par \'c4\'e3\'ba\'c3)"_s}
            << QStringList{P + span(song16, u"Hello"_s) + u"</p>"_s, P + span(song16, u"你好"_s) + u"</p>"_s};
        // With \par as the only control word, a text of nothing but a space becomes &nbsp;, so the
        // blank paragraph keeps its height.
        QTest::newRow("par and one space") << QStringList{u"\\par "_s} << QStringList{P + span({}, u"&nbsp;"_s) + u"</p>"_s};
        QTest::newRow("one backslash, angle bracket")
            << QStringList{u"\\par a<b"_s} << QStringList{P + span({}, u"a&lt;b"_s) + u"</p>"_s};
        // With a single backslash in the line, leading spaces vanish altogether; compare the next
        // row, where a second control word makes them count.
        QTest::newRow("one backslash drops spaces")
            << QStringList{u"\\par    Hello"_s} << QStringList{P + span({}, u"Hello"_s) + u"</p>"_s};
        // Of the four spaces, the first only ends the word \par and the other three become &nbsp;.
        // The new format word \b closes the span and opens another.
        QTest::newRow("word text keeps spaces")
            << QStringList{u"\\par    Hello\\b x"_s}
            << QStringList{P + span({}, u"&nbsp;&nbsp;&nbsp;Hello"_s) + span(u"font-weight:bold;"_s, u"x"_s) + u"</p>"_s};
        // \pard puts the plain paragraph tag back, although the ParagraphAlignment field keeps its
        // value, as the alignment test shows.
        QTest::newRow("qc then pard")
            << QStringList{u"\\par\\qc Centre"_s, u"\\par\\pard Plain"_s}
            << QStringList{centre + span({}, u"Centre"_s) + u"</p>"_s, P + span({}, u"Plain"_s) + u"</p>"_s};
        // A line with \par but no \pard or alignment word repeats the previous paragraph's tag.
        // The \i0 matters here: without a second control word the line would take the plain tag.
        QTest::newRow("par reuses the last tag")
            << QStringList{u"\\par\\qr x"_s, u"\\par\\i0 y"_s}
            << QStringList{right + span({}, u"x"_s) + u"</p>"_s, right + span({}, u"y"_s) + u"</p>"_s};
        QTest::newRow("ul strike ulnone")
            << QStringList{u"\\par\\ul\\strike\\ulnone x"_s}
            << QStringList{P + span(u"text-decoration:line-through;"_s, u"x"_s) + u"</p>"_s};
        // The value has a fixed order, underline before line-through, whichever word came first.
        QTest::newRow("strike ul") << QStringList{u"\\par\\strike\\ul x"_s}
                                   << QStringList{P + span(u"text-decoration:underline line-through;"_s, u"x"_s) + u"</p>"_s};
        QTest::newRow("ul strike0 strike ulnone strike0")
            << QStringList{u"\\par\\ul a\\strike0 b\\strike c\\ulnone d\\strike0 e"_s}
            << QStringList{P + span(u"text-decoration:underline;"_s, u"a"_s) + span(u"text-decoration:underline;"_s, u"b"_s)
                           + span(u"text-decoration:underline line-through;"_s, u"c"_s)
                           + span(u"text-decoration:line-through;"_s, u"d"_s) + span({}, u"e"_s) + u"</p>"_s};
        // \cf0 means the automatic colour, so the span drops its colour declaration instead of
        // taking a table entry.
        QTest::newRow("colours") << QStringList{u"\\par\\cf1 red\\cf0 auto\\cf2 blue"_s}
                                 << QStringList{P + span(u"color:#FF0000;"_s, u"red"_s) + span({}, u"auto"_s)
                                                + span(u"color:#0080FF;"_s, u"blue"_s) + u"</p>"_s};
        // The words arrive in the reverse of the order expected in the style, which shows that the
        // tag is built from the state's fields and not from the order of the words.
        QTest::newRow("all declarations in order")
            << QStringList{u"\\par\\ul\\i\\b\\cf1\\fs24\\f0 x"_s}
            << QStringList{P + span(u"font-family:宋体;font-size:16;color:#FF0000;font-weight:bold;font-style:italic;"
                                    "text-decoration:underline;"_s, u"x"_s) + u"</p>"_s};
        QTest::newRow("b0 i0") << QStringList{u"\\par\\b\\i\\b0\\i0 x"_s} << QStringList{P + span({}, u"x"_s) + u"</p>"_s};
        // Because the ampersand is escaped too, a literal "&nbsp;" in the document appears as
        // those six characters and not as a space.
        QTest::newRow("ampersand and brackets escaped")
            << QStringList{u"\\par\\b0 a&b <c> &nbsp;"_s}
            << QStringList{P + span({}, u"a&amp;b &lt;c&gt; &amp;nbsp;"_s) + u"</p>"_s};
        // The name lands inside style="...", so its double quote must become &quot; or it would
        // end the attribute early.
        QTest::newRow("font name escaped") << QStringList{u"\\par\\f1 x"_s}
                                           << QStringList{P + span(u"font-family:A&amp;B&lt;C&gt;&quot;D;"_s, u"x"_s) + u"</p>"_s};
        // An escape takes exactly two hex digits, so in \'e3a the letter a is already literal
        // text, and is escaped like any other.
        QTest::newRow("literal text behind an escape")
            << QStringList{uR"(\par\'c4\'e3a<b)"_s} << QStringList{P + span({}, u"你a&lt;b"_s) + u"</p>"_s};
        // Word text and the escapes behind it share one span while no format word comes between
        // them, and the space in "Hi " survives.
        QTest::newRow("word text joined with escapes")
            << QStringList{uR"(\par\f0 Hi \'c4\'e3\b !)"_s}
            << QStringList{P + span(u"font-family:宋体;"_s, u"Hi 你"_s) + span(u"font-family:宋体;font-weight:bold;"_s, u"!"_s)
                           + u"</p>"_s};
        // Without any text there is no span at all, unlike the truncated escape below, which
        // leaves an empty one.
        QTest::newRow("bare words only") << QStringList{u"\\par\\b"_s} << QStringList{P + u"</p>"_s};
        QTest::newRow("brace in text") << QStringList{u"\\par\\b0 x}"_s} << QStringList{P + span({}, u"x}"_s) + u"</p>"_s};
        // Words without a format meaning yield nothing and leave the span alone. That includes
        // \tab when it reaches the line converter as a word.
        QTest::newRow("other words pass")
            << QStringList{u"\\par\\uc1\\lang2052\\protect\\protect0\\tab x"_s}
            << QStringList{P + span({}, u"x"_s) + u"</p>"_s};
        QTest::newRow("viewkind4 alone") << QStringList{u"\\viewkind4"_s} << QStringList{P + u"</p>"_s};
        // Mended: a paragraph mark behind the text keeps the text.
        QTest::newRow("trailing par keeps text")
            << QStringList{u"\\pard\\b Bold\\par"_s} << QStringList{P + span(u"font-weight:bold;"_s, u"Bold"_s) + u"</p>"_s};
        // One tag serves the whole paragraph and the last paragraph word decides it, so A is
        // right-aligned as well although \qr follows it.
        QTest::newRow("paragraph word in the middle keeps text")
            << QStringList{u"\\par\\pard A\\qr B"_s}
            << QStringList{right + span({}, u"A"_s) + span({}, u"B"_s) + u"</p>"_s};
        // Words the tables cannot serve change nothing.
        QTest::newRow("colour beyond the table") << QStringList{u"\\par\\cf1\\cf3 x"_s}
                                                 << QStringList{P + span(u"color:#FF0000;"_s, u"x"_s) + u"</p>"_s};
        QTest::newRow("font beyond the table") << QStringList{u"\\par\\f0\\f7 x"_s}
                                               << QStringList{P + span(u"font-family:宋体;"_s, u"x"_s) + u"</p>"_s};
        // 40000 does not fit a signed 16-bit number, so the 20 pixels from \fs30 stay in force.
        QTest::newRow("size beyond 16 bits") << QStringList{u"\\par\\fs30\\fs40000 x"_s}
                                             << QStringList{P + span(u"font-size:20;"_s, u"x"_s) + u"</p>"_s};
        QTest::newRow("truncated escape") << QStringList{u"\\par\\'c"_s} << QStringList{P + span({}, {}) + u"</p>"_s};
        // The second line has only its \par, so it falls back to the plain tag instead of
        // repeating the right-aligned one.
        QTest::newRow("one backslash: plain tag, no words")
            << QStringList{u"\\par\\qr x"_s, u"\\par y"_s}
            << QStringList{right + span({}, u"x"_s) + u"</p>"_s, P + span({}, u"y"_s) + u"</p>"_s};
        // Text in a line without any control word is not shown; the result is an empty paragraph.
        QTest::newRow("no backslash") << QStringList{u"plain"_s} << QStringList{P + u"</p>"_s};
    }
    void textLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, html);
        // Declared outside the loop so that each line sees the state left by the one before it;
        // every data row still starts afresh.
        ConverterState s = documentState();
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const QString piece = lines[k];
            QCOMPARE(rtfhtml::RtfTextToHtml(s, piece), html[k]);
            QCOMPARE(piece, lines[k]);
        }
    }

    // Pixels are half-points times two thirds: 21 gives 14, and 20 gives 13.3333333333333, written
    // with at most 15 significant digits. \fs16 would come to about 10.7 but is raised to 12, and
    // a missing or negative number gives 12 as well.
    void fontSize_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("size");
        QTest::newRow("fs24") << u"fs24"_s << u"16"_s;
        QTest::newRow("fs21") << u"fs21"_s << u"14"_s;
        QTest::newRow("fs20") << u"fs20"_s << u"13.3333333333333"_s;
        QTest::newRow("fs25") << u"fs25"_s << u"16.6666666666667"_s;
        QTest::newRow("fs18") << u"fs18"_s << u"12"_s;
        QTest::newRow("fs16") << u"fs16"_s << u"12"_s;
        QTest::newRow("fs") << u"fs"_s << u"12"_s;
        QTest::newRow("fs-30") << u"fs-30"_s << u"12"_s;
        // Reading stops at the first character that is not part of the number, so 36 counts and
        // the x is ignored.
        QTest::newRow("fs36x") << u"fs36x"_s << u"24"_s;
        // The largest signed 16-bit value is still accepted.
        QTest::newRow("fs32767") << u"fs32767"_s << u"21844.6666666667"_s;
    }
    void fontSize()
    {
        QFETCH(QString, word);
        QFETCH(QString, size);
        ConverterState s;
        rtfhtml::ApplyRtfControlWord(s, word);
        QCOMPARE(s.SpanFontSize, size);
    }

    // The field holds Chinese words for centred, right-aligned and left-aligned, and stays empty
    // until an alignment word comes. It is compared as text, so the exact wording matters.
    void alignment_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("alignment");
        QTest::newRow("none") << QStringList{u"par"_s, u"pard"_s} << QString();
        QTest::newRow("qc") << QStringList{u"qc"_s} << u"居中"_s;
        QTest::newRow("qr") << QStringList{u"qr"_s} << u"右对齐"_s;
        QTest::newRow("ql") << QStringList{u"ql"_s} << u"左对齐"_s;
        // The field outlives \pard, which resets only the paragraph tag.
        QTest::newRow("pard keeps it") << QStringList{u"qc"_s, u"pard"_s, u"par"_s} << u"居中"_s;
        QTest::newRow("case-sensitive") << QStringList{u"QC"_s} << QString();
    }
    void alignment()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, alignment);
        ConverterState s;
        for (const QString& w : words)
            rtfhtml::ApplyRtfControlWord(s, w);
        QCOMPARE(s.ParagraphAlignment, alignment);
    }

    void spanTag()
    {
        ConverterState s;
        // A span with nothing set still has its style attribute, empty.
        QCOMPARE(rtfhtml::BuildSpanTag(s), u"<span style=\"\">"_s);
        s.SpanFontFamily = u"宋体"_s;
        s.SpanFontSize = u"16"_s;
        s.SpanColor = u"FF0000"_s;
        s.SpanFontWeight = u"bold"_s;
        s.SpanTextDecoration = u"underline"_s;
        // Fields left unset add no declaration: font-style is missing here because no italic was
        // set.
        QCOMPARE(rtfhtml::BuildSpanTag(s),
                 u"<span style=\"font-family:宋体;font-size:16;color:#FF0000;font-weight:bold;text-decoration:underline;\">"_s);
    }

    // Row lines converted one after another; `definitions` flags the lines passed as defining their cells.
    void tableRows_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("definitions");
        QTest::addColumn<QStringList>("html");
        // \cellx gives right edges in twips. A width is the distance from the previous edge
        // divided by 14 and cut to a whole pixel: 1000 / 14 gives 71 for both cells. \trgaph and
        // \trleft do not enter into it.
        QTest::newRow("two cells, every cell closed")
            << QStringList{uR"(\trowd\trgaph108\trleft-108\cellx1000\cellx2000\pard\intbl A\cell B\cell\row)"_s} << u"1"_s
            << QStringList{cell(71, span({}, u"A"_s)) + cell(71, span({}, u"B"_s))};
        // Only the first line is flagged as defining, so the second, which has no \cellx, takes
        // its widths from the state: 1000 / 14 gives 71 and (2400 - 1000) / 14 gives 100.
        QTest::newRow("next row reuses the widths")
            << QStringList{uR"(\trowd\cellx1000\cellx2400\pard\intbl A\cell B\cell\row)"_s,
                           uR"(\pard\intbl C\cell D\cell\row)"_s}
            << u"10"_s
            << QStringList{cell(71, span({}, u"A"_s)) + cell(100, span({}, u"B"_s)),
                           cell(71, span({}, u"C"_s)) + cell(100, span({}, u"D"_s))};
        QTest::newRow("bare intbl then a size")
            << QStringList{uR"(\trowd\cellx1000\pard\intbl\fs18 A\cell\row)"_s} << u"1"_s
            << QStringList{cell(71, span(u"font-size:12;"_s, u"A"_s))};
        // The widths are 13, 27 - 13 = 14 and 54 - 27 = 27 twips. Divided by 14 and cut, not
        // rounded, they give 0, 1 and 1.
        QTest::newRow("widths 13, 14, 27 twips")
            << QStringList{uR"(\trowd\cellx13\cellx27\cellx54\pard\intbl a\cell b\cell c\cell\row)"_s} << u"1"_s
            << QStringList{cell(0, span({}, u"a"_s)) + cell(1, span({}, u"b"_s)) + cell(1, span({}, u"c"_s))};
        // The first of the three spaces ends \intbl and the other two become &nbsp;, while the
        // single space inside the text stays as it is.
        QTest::newRow("escapes and spaces in a cell")
            << QStringList{uR"(\trowd\cellx1400\pard\intbl   A \'c4\'e3\cell\row)"_s} << u"1"_s
            << QStringList{cell(100, span({}, u"&nbsp;&nbsp;A 你"_s))};
        QTest::newRow("escape run alone in a cell")
            << QStringList{uR"(\trowd\cellx1400\pard\intbl \'c4\'e3\cell\row)"_s} << u"1"_s
            << QStringList{cell(100, span({}, u"你"_s))};
        // A \par within a cell does not start a paragraph; the text behind it, here empty, gets a
        // span of its own.
        QTest::newRow("par in a row makes a run")
            << QStringList{uR"(\trowd\cellx1400\pard\intbl A\par \cell\row)"_s} << u"1"_s
            << QStringList{cell(100, span({}, u"A"_s) + span({}, {}))};
        QTest::newRow("ampersand in a cell")
            << QStringList{uR"(\trowd\cellx1400\pard\intbl a&b<\cell\row)"_s} << u"1"_s
            << QStringList{cell(100, span({}, u"a&amp;b&lt;"_s))};
        QTest::newRow("formatting carries to the next cell")
            << QStringList{uR"(\trowd\cellx1400\cellx2800\pard\intbl\b A\cell B\cell\row)"_s} << u"1"_s
            << QStringList{cell(100, span(u"font-weight:bold;"_s, u"A"_s)) + cell(100, span(u"font-weight:bold;"_s, u"B"_s))};
        // Mended: a paragraph word inside a row keeps the cells before it.
        QTest::newRow("pard inside a row")
            << QStringList{uR"(\trowd\cellx1000\cellx2000\pard\intbl A\cell\pard B\cell\row)"_s} << u"1"_s
            << QStringList{cell(71, span({}, u"A"_s)) + cell(71, span({}, u"B"_s))};
        QTest::newRow("no cellx") << QStringList{uR"(\trowd\pard\intbl A\cell\row)"_s} << u"1"_s
                                  << QStringList{cell(0, span({}, u"A"_s))};
        // A cell past the last known edge still appears, with width 0, so its text is not lost.
        QTest::newRow("more cells than widths")
            << QStringList{uR"(\trowd\cellx1400\pard\intbl A\cell B\cell\row)"_s} << u"1"_s
            << QStringList{cell(100, span({}, u"A"_s)) + cell(0, span({}, u"B"_s))};
        QTest::newRow("no intbl") << QStringList{uR"(\trowd\cellx1400\pard A\cell\row)"_s} << u"1"_s << QStringList{QString()};
        // The skipped edge does not serve as a starting point either: 1400 is measured from 0 and
        // gives 100.
        QTest::newRow("unusable cellx skipped")
            << QStringList{uR"(\trowd\cellx99999\cellx1400\pard\intbl A\cell\row)"_s} << u"1"_s
            << QStringList{cell(100, span({}, u"A"_s))};
        // A row is put out only when its \row is met; without it the result is empty, as it is
        // without \intbl.
        QTest::newRow("no row mark") << QStringList{uR"(\trowd\cellx1400\pard\intbl A)"_s} << u"1"_s
                                     << QStringList{QString()};
    }
    void tableRows()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, definitions);
        QFETCH(QStringList, html);
        ConverterState s = documentState();
        // The definitions string needs one character per line, since it is indexed with the same
        // k.
        for (qsizetype k = 0; k < lines.size(); ++k)
            QCOMPARE(rtfhtml::RtfTableToHtml(s, lines[k], definitions[k] == u'1'), html[k]);
    }

    void colourEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("colour");
        QTest::newRow("red") << uR"(\red255\green0\blue0)"_s << u"FF0000"_s;
        QTest::newRow("mixed") << uR"(\red0\green128\blue255)"_s << u"0080FF"_s;
        QTest::newRow("black") << uR"(\red0\green0\blue0)"_s << u"000000"_s;
        QTest::newRow("trailing text") << uR"(\red12x\green0\blue0)"_s << u"0C0000"_s;
        // The parts are told apart by position, not name: the first is red, the second green, the
        // third blue, and the letters before the number are not checked.
        QTest::newRow("by position") << uR"(\xyz1\abcde2\wxyz3)"_s << u"010203"_s;
        // Values are not capped, so 256 becomes 100 and 300 becomes 12C, giving eight digits in
        // all.
        QTest::newRow("above 255") << uR"(\red256\green0\blue300)"_s << u"1000012C"_s;
        // Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        QTest::newRow("half to even") << uR"(\red2.5\green3.5\blue0)"_s << u"020400"_s;
        QTest::newRow("fourth part ignored") << uR"(\red1\green2\blue3\alpha4)"_s << u"010203"_s;
        QTest::newRow("empty") << QString() << u"000000"_s;
        QTest::newRow("short parts") << uR"(\re\gr)"_s << u"000000"_s;
        QTest::newRow("negative") << uR"(\red-5\green0\blue0)"_s << u"000000"_s;
        // A number too large to read counts as 0 for its own part only; the green 1 is still read.
        QTest::newRow("beyond 32 bits") << uR"(\red99999999999\green1\blue0)"_s << u"000100"_s;
    }
    void colourEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, colour);
        QCOMPARE(rtfhtml::RtfColorToHtml(entry), colour);
    }

    // Two digits are the minimum, reached with a leading zero, and not the maximum.
    void hex_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("hex");
        QTest::newRow("0") << 0 << u"00"_s;
        QTest::newRow("5") << 5 << u"05"_s;
        QTest::newRow("171") << 171 << u"AB"_s;
        QTest::newRow("255") << 255 << u"FF"_s;
        QTest::newRow("256") << 256 << u"100"_s;
        QTest::newRow("300") << 300 << u"12C"_s;
    }
    void hex()
    {
        QFETCH(int, n);
        QFETCH(QString, hex);
        QCOMPARE(rtfhtml::ToHex(n), hex);
    }

    // Only 10 to 15 have a letter; the values just outside, 9 and 16, give an empty string.
    void hexLetter()
    {
        QCOMPARE(rtfhtml::HexLetter(10), u"A"_s);
        QCOMPARE(rtfhtml::HexLetter(15), u"F"_s);
        QCOMPARE(rtfhtml::HexLetter(9), QString());
        QCOMPARE(rtfhtml::HexLetter(16), QString());
    }
};

// The generated main uses QCoreApplication, so the test runs without a display. The .moc include
// has to follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRtfConverter)
#include "test_RtfConverter.moc"
