/*
 * Runs whole documents through the converter and compares the finished page: the outer wrapper,
 * the paragraphs, and the boxes that hold runs of table rows. The same bodies go in as one string
 * or line by line through a PageWriter, and both ways must give the same page. Further tests show
 * that a reused ConverterState starts clean, that malformed or random input still ends in a
 * wrapped page, and that the page reaches its file in GBK without losing characters.
 */
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/core/GbkCodec.h"
#include "rtfhtml/RtfToHtml.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using rtfhtml::DocumentWindow;

namespace {

const QString fontLine = uR"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fswiss\fcharset0 Arial;}})"_s;
// The empty entry before the first semicolon is the automatic colour 0, which makes red colour 1.
const QString colourLine = uR"({\colortbl ;\red255\green0\blue0;})"_s;
const QString P = u"<p style=\"margin-top:5px; margin-bottom:5px;\">"_s;
// The two openings differ only in the font-family:宋体 at the front, which the drafting box does not
// have.
const QString deskOpening =
    u"<div id=\"GZimgdiv\" style=\"font-family:宋体;background-image: url('印章位置.yzwz'); width:21cm; background-repeat: "
    "no-repeat;background-position: right bottom; margin-right: auto; margin-left: auto;\">\r\n"_s;
const QString draftingOpening =
    u"<div id=\"GZimgdiv\" style=\"background-image: url('印章位置.yzwz'); width:21cm; background-repeat: "
    "no-repeat;background-position: right bottom; margin-right: auto; margin-left: auto;\">\r\n"_s;
const QString closing = u"</div>\r\n"_s;

// Adds no line end after the last line; a test that wants one passes an empty string at the end.
QString body(const QStringList& lines) { return lines.join(u"\r\n"_s); }

QString span(const QString& declarations, const QString& text)
{
    return u"<span style=\""_s + declarations + u"\">"_s + text + u"</span>"_s;
}

QString cell(int pixels, const QString& content)
{
    return u"<td style=\"width:"_s + QString::number(pixels)
           + u"px;overflow: auto; border-width: 1px;  border-left-style: solid;\"> &nbsp;"_s + content + u"</td>"_s;
}

// Each row is a table of its own. Only the first of a run draws a top border; on the others it
// would double the bottom border of the row above.
QString table(int width, bool first, const QString& cells)
{
    return u"<table cellspacing=\"0\" cellpadding=\"0\" Style = \"border-width: 1px; width:"_s + QString::number(width)
           + (first ? u"px;border-top-style: solid; border-bottom-style: solid;border-right-style: solid;"_s
                    : u"px; border-bottom-style: solid;border-right-style: solid;"_s)
           + u"\" Align = \"left\" > \r\n<tr>\r\n"_s + cells + u"\r\n</tr>\r\n</table>\r\n"_s;
}

// The conversion's text between the seal wrapper's opening and closing.
QString inner(const QString& html, const QString& opening)
{
    // Returns the whole page with a note in front when the wrapper is wrong, so that the
    // comparison fails with the page in view instead of a misleading slice.
    if (!html.startsWith(opening) || !html.endsWith(closing))
        return u"(not wrapped) "_s + html;
    return html.mid(opening.size(), html.size() - opening.size() - closing.size());
}

} // namespace

class TestRtfToHtml : public QObject {
    Q_OBJECT

private slots:
    void wholeDocument_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("box");
        // The box style begins with a space for the desk and without one for the drafting box. Its
        // width is the last cell edge, 2000 / 14, cut to 142.
        QTest::newRow("office desk") << int(DocumentWindow::OfficeDesk) << deskOpening
                                     << u"<div style=\" margin-right: auto; margin-left: auto; width:142px;\">\r\n"_s;
        QTest::newRow("drafting box") << int(DocumentWindow::DraftingBox) << draftingOpening
                                      << u"<div style=\"margin-right: auto; margin-left: auto; width:142px;\">\r\n"_s;
    }
    void wholeDocument()
    {
        QFETCH(int, window);
        QFETCH(QString, opening);
        QFETCH(QString, box);
        // The body starts behind the colour line and the closing brace line is not converted. The
        // second row has no \trowd, so it joins the first one's box and takes its widths.
        const QString rtf = body({fontLine, colourLine, uR"(\viewkind4\uc1\pard\lang2052\f0\fs24 Hello)"_s,
                                  uR"(\par\qc\cf1 Red)"_s,
                                  uR"(\trowd\cellx1000\cellx2000\pard\intbl A\cell B\cell\row)"_s,
                                  uR"(\pard\intbl C\cell D\cell\row)"_s, uR"(\par\pard\f1 End)"_s, u"}"_s, QString()});
        const QString red = u"font-family:宋体;font-size:16;color:#FF0000;"_s;
        // Colour and size set before the table run on through the cells and into "End", which
        // changes only its font. The box takes its centring from the \qc paragraph before it. The
        // first closing ends the box, the second the wrapper.
        const QString expected =
            opening + P + span(u"font-family:宋体;font-size:16;"_s, u"Hello"_s) + u"</p>\r\n"_s
            + u"<p align=\"center\" style=\"margin-top:5px; margin-bottom:5px;\">"_s + span(red, u"Red"_s) + u"</p>\r\n"_s
            + box + table(142, true, cell(71, span(red, u"A"_s)) + cell(71, span(red, u"B"_s)))
            + table(142, false, cell(71, span(red, u"C"_s)) + cell(71, span(red, u"D"_s))) + closing
            + P + span(u"font-family:Arial;font-size:16;color:#FF0000;"_s, u"End"_s) + u"</p>\r\n"_s + closing;
        const QString unchanged = rtf;
        QCOMPARE(rtfhtml::RtfToHtml(rtf, DocumentWindow(window)), expected);
        QCOMPARE(rtf, unchanged);
    }

    void tables_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("html");
        const QString row1 = uR"(\trowd\cellx1400\pard\intbl A\cell\row)"_s;
        const QString a = cell(100, span({}, u"A"_s));
        // A right-aligned box has a right margin of 0 and an automatic left one. The expected tag
        // is built by putting the align attribute in behind the first two characters of the plain
        // tag.
        QTest::newRow("after a right-aligned paragraph")
            << QStringList{uR"(\viewkind4\pard\qr x)"_s, row1}
            << P.left(2) + u" align=\"right\""_s + P.mid(2) + span({}, u"x"_s) + u"</p>\r\n"_s
                   + u"<div style=\" margin-right: 0px; margin-left: auto; width:100px;\">\r\n"_s + table(100, true, a) + closing;
        // With no alignment word before the table, the box has a width but no margins.
        QTest::newRow("at the start: plain box")
            << QStringList{row1} << u"<div style=\" width:100px;\">\r\n"_s + table(100, true, a) + closing;
        // The box goes by the last edge, 8505 / 14 = 607.5, cut to 607. The second cell is (8505 -
        // 1400) / 14 = 507.5, cut to 507.
        QTest::newRow("width from the last cellx")
            << QStringList{uR"(\trowd\cellx1400\cellx8505\pard\intbl A\cell B\cell\row)"_s}
            << u"<div style=\" width:607px;\">\r\n"_s
                   + table(607, true, a + cell(507, span({}, u"B"_s))) + closing;
        // A paragraph between two rows closes the box, so the second row opens a new one and has a
        // top border again.
        QTest::newRow("two tables, two boxes")
            << QStringList{row1, uR"(\par x)"_s, row1}
            << u"<div style=\" width:100px;\">\r\n"_s + table(100, true, a) + closing + P + span({}, u"x"_s)
                   + u"</p>\r\n"_s + u"<div style=\" width:100px;\">\r\n"_s + table(100, true, a) + closing;
        // A repeated \trowd does not start a new table as long as the rows follow one another
        // directly.
        QTest::newRow("three defining rows, one box")
            << QStringList{row1, row1, row1}
            << u"<div style=\" width:100px;\">\r\n"_s + table(100, true, a) + table(100, false, a) + table(100, false, a)
                   + closing;
        // Only a row with \trowd can open a box; without one there is nothing to join.
        QTest::newRow("row without trowd outside a table is dropped")
            << QStringList{uR"(\pard\intbl A\cell\row)"_s} << QString();
        QTest::newRow("table without cellx") << QStringList{uR"(\trowd\pard\intbl A\cell\row)"_s}
                                             << u"<div style=\" width:0px;\">\r\n"_s
                                                    + table(0, true, cell(0, span({}, u"A"_s))) + closing;
    }
    void tables()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, html);
        const QString rtf = body(QStringList{fontLine} + lines + QStringList{u"}"_s});
        QCOMPARE(inner(rtfhtml::RtfToHtml(rtf), deskOpening), html);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("html");
        const QString x = P + span({}, u"x"_s) + u"</p>\r\n"_s;
        QTest::newRow("no colour table: body from line 1")
            << body({fontLine, uR"(\viewkind4\pard x)"_s, u"}"_s}) << x;
        // The converter takes the last line that is not empty for the document's closing line,
        // whatever it holds, so y does not appear.
        QTest::newRow("last non-empty line not converted")
            << body({fontLine, uR"(\viewkind4\pard x)"_s, uR"(\par y)"_s, QString(), QString()}) << x;
        // A body line with no paragraph word and no table row adds nothing to the page.
        QTest::newRow("line without par dropped")
            << body({fontLine, uR"(\viewkind4\pard x)"_s, uR"(\b y)"_s, u"}"_s}) << x;
        QTest::newRow("lone LF line ends") << (fontLine + u"\n\\viewkind4\\pard x\n}"_s) << x;
        // Even an empty text gives the wrapper, which inner() requires before it hands back an
        // empty string.
        QTest::newRow("empty text") << QString() << QString();
        QTest::newRow("one line") << fontLine << QString();
    }
    void lines()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, html);
        QCOMPARE(inner(rtfhtml::RtfToHtml(rtf), deskOpening), html);
    }

    // A body fed a line at a time gives the page of the whole body, however
    // its closing line, the empty lines and the table runs fall.
    void lineByLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("html");
        const QString x = P + span({}, u"x"_s) + u"</p>\r\n"_s;
        const QString row1 = uR"(\trowd\cellx1400\pard\intbl A\cell\row)"_s;
        const QString row2 = uR"(\pard\intbl B\cell\row)"_s;
        const QString box = u"<div style=\" width:100px;\">\r\n"_s;
        const QString a = table(100, true, cell(100, span({}, u"A"_s)));
        const QString b = table(100, false, cell(100, span({}, u"B"_s)));
        QTest::newRow("closing line and empty lines after it")
            << QStringList{fontLine, uR"(\viewkind4\pard x)"_s, u"}"_s, QString(), QString()} << x;
        QTest::newRow("paragraph as the last line is not converted")
            << QStringList{fontLine, colourLine, uR"(\viewkind4\pard x)"_s, uR"(\par y)"_s} << x;
        // Outside a table, empty lines leave no trace on the page.
        QTest::newRow("empty lines inside the body")
            << QStringList{fontLine, QString(), uR"(\viewkind4\pard x)"_s, QString(), QString(), u"}"_s} << x;
        QTest::newRow("table run up to the closing line")
            << QStringList{fontLine, row1, row2, u"}"_s, QString()} << box + a + b + closing;
        // The empty line closes the box, and row2 has no \trowd to open another, so it is dropped.
        QTest::newRow("empty line ends a table run")
            << QStringList{fontLine, row1, QString(), row2, u"}"_s} << box + a + closing;
        // row2 counts as the closing line here, so only row1 is shown, and the box must still be
        // closed.
        QTest::newRow("row as the last line is not converted")
            << QStringList{fontLine, row1, row2} << box + a + closing;
        QTest::newRow("font table only") << QStringList{fontLine} << QString();
        QTest::newRow("nothing") << QStringList{} << QString();
    }
    void lineByLine()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, html);
        rtfhtml::ConverterState state;
        QString page;
        int pieces = 0;
        // Counts the calls as well as collecting the text, so the test can tell when output
        // happens and not just what it is.
        const rtfhtml::PageSink sink = [&](QStringView piece) {
            page += piece;
            ++pieces;
        };
        rtfhtml::PageWriter writer(state, sink);
        for (const QString& line : lines)
            writer.line(line);
        // A short page is held back until finish(), which then hands it over in one piece. Leaving
        // out finish() would leave the sink with nothing.
        QCOMPARE(pieces, 0);
        writer.finish();
        QCOMPARE(pieces, 1);
        QCOMPARE(inner(page, deskOpening), html);
        if (!lines.isEmpty())
            QCOMPARE(page, rtfhtml::RtfToHtml(body(lines)));
    }

    // A page longer than one piece goes out in several, which together make
    // the whole page.
    void pieces()
    {
        QStringList lines{fontLine, uR"(\viewkind4\pard x)"_s};
        // 5000 paragraphs are enough to fill more than two pieces. The bytes b0 a1 are GBK for 啊.
        for (int k = 0; k < 5000; ++k)
            lines += uR"(\par\b \'b0\'a1 word)"_s;
        lines += u"}"_s;
        const QString rtf = body(lines);
        rtfhtml::ConverterState state;
        QStringList pieces;
        // The piece is copied because a view does not own its characters, and they need not
        // outlast the call.
        rtfhtml::RtfToHtml(state, rtf, [&](QStringView piece) { pieces += piece.toString(); });
        QVERIFY(pieces.size() > 2);
        // Pieces may be cut anywhere, so only their joined text is compared.
        QCOMPARE(pieces.join(QString()), rtfhtml::RtfToHtml(rtf));
        QVERIFY(pieces.join(QString()).contains(u"<span style=\"font-weight:bold;\">啊 word</span>"_s));
    }

    void documentTables_data()
    {
        QTest::addColumn<QString>("line0");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("escaped and latin names, two colours")
            << fontLine << uR"({\colortbl ;\red255\green0\blue0;\red0\green128\blue255;})"_s
            << QStringList{u"宋体"_s, u"Arial"_s} << QStringList{u"FF0000"_s, u"0080FF"_s};
        // Without a colour table the list holds a single black entry and is not empty.
        QTest::newRow("no colour table") << fontLine << uR"(\viewkind4\pard x)"_s << QStringList{u"宋体"_s, u"Arial"_s}
                                         << QStringList{u"000000"_s};
        QTest::newRow("no {\\f0\\: the whole line") << uR"({\fonttbl Arial;})"_s << u"}"_s << QStringList{u"Arial"_s}
                                                   << QStringList{u"000000"_s};
        // A name ends at its semicolon; without one it runs to the end of the line, braces
        // included.
        QTest::newRow("name without semicolon")
            << uR"({\rtf1{\fonttbl{\f0\fnil\fcharset0 Courier New}})"_s << u"}"_s << QStringList{u"Courier New}}"_s}
            << QStringList{u"000000"_s};
    }
    void documentTables()
    {
        QFETCH(QString, line0);
        QFETCH(QString, line1);
        QFETCH(QStringList, fonts);
        QFETCH(QStringList, colours);
        rtfhtml::ConverterState s;
        // The state passed in can be read after the conversion, which is how both tables are
        // checked.
        rtfhtml::RtfToHtml(s, body({line0, line1, u"}"_s}));
        QCOMPARE(s.RtfFontTable, fonts);
        QCOMPARE(s.RtfColorTable, colours);
    }

    // Each conversion starts from a clean state, whatever the one before left.
    void nothingCarriesOver_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("html");
        QTest::newRow("bold") << body({fontLine, uR"(\viewkind4\pard\b x)"_s, u"}"_s})
                              << body({fontLine, uR"(\viewkind4\pard y)"_s, u"}"_s})
                              << P + span({}, u"y"_s) + u"</p>\r\n"_s;
        QTest::newRow("colour and size")
            << body({fontLine, colourLine, uR"(\viewkind4\pard\cf1\fs30 x)"_s, u"}"_s})
            << body({fontLine, uR"(\viewkind4\pard y)"_s, u"}"_s}) << P + span({}, u"y"_s) + u"</p>\r\n"_s;
        // The second document says \par without \pard, which repeats the last paragraph tag, so a
        // centred tag left over from the first would show.
        QTest::newRow("last paragraph tag")
            << body({fontLine, uR"(\viewkind4\pard\qc x)"_s, u"}"_s})
            << body({fontLine, uR"(\viewkind4\par y)"_s, u"}"_s}) << P + span({}, u"y"_s) + u"</p>\r\n"_s;
        // The second document has no \cellx, so a leftover edge of 2800 would show as a width of
        // 200 instead of 0, and a leftover \qc as automatic margins on the box.
        QTest::newRow("alignment and table width")
            << body({fontLine, uR"(\viewkind4\pard\qc x)"_s, uR"(\trowd\cellx2800\pard\intbl A\cell\row)"_s, u"}"_s})
            << body({fontLine, uR"(\trowd\pard\intbl A\cell\row)"_s, u"}"_s})
            << u"<div style=\" width:0px;\">\r\n"_s + table(0, true, cell(0, span({}, u"A"_s))) + closing;
    }
    void nothingCarriesOver()
    {
        QFETCH(QString, before);
        QFETCH(QString, rtf);
        QFETCH(QString, html);
        const QString alone = rtfhtml::RtfToHtml(rtf);
        rtfhtml::ConverterState s;
        rtfhtml::RtfToHtml(s, before);
        QCOMPARE(inner(rtfhtml::RtfToHtml(s, rtf), deskOpening), html);
        // The overload without a state is run before and after the reused one, so a value kept
        // outside the state would show up too.
        QCOMPARE(rtfhtml::RtfToHtml(rtf), alone);
    }

    void alignmentAfterwards()
    {
        rtfhtml::ConverterState s;
        rtfhtml::RtfToHtml(s, body({fontLine, uR"(\viewkind4\pard\qc x)"_s, uR"(\par\pard y)"_s, u"}"_s}));
        // The \pard in the last line resets the paragraph tag but not this field, so the earlier
        // \qc is still visible once the conversion is over.
        QCOMPARE(s.ParagraphAlignment, u"居中"_s);
    }

    // Bad input yields a wrapped page, never a crash or a hang.
    void badInput_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::newRow("lone backslash") << body({fontLine, u"\\"_s, u"\\par \\"_s, u"}"_s});
        QTest::newRow("truncated escapes") << body({fontLine, u"\\par \\'"_s, u"\\par\\'c4\\'"_s, u"\\par\\'"_s, u"}"_s});
        QTest::newRow("uppercase and odd escapes") << body({fontLine, uR"(\par\'C4\'E3\'zz\'81\'40)"_s, u"}"_s});
        // These numbers are too large, negative or in exponent form, and appear both as table
        // indexes and as cell edges.
        QTest::newRow("numbers out of range")
            << body({fontLine, uR"(\par\fs99999999\cf-70000\f99999\cf1e400 x)"_s,
                     uR"(\trowd\cellx1e9\cellx-99999\pard\intbl a\cell\row)"_s, u"}"_s});
        QTest::newRow("colour table junk") << body({fontLine, u"{\\colortbl;}"_s, u"\\par\\cf1\\cf2 x"_s, u"}"_s});
        QTest::newRow("colour table too short") << body({fontLine, u"colortbl"_s, u"}"_s});
        QTest::newRow("font table junk") << body({u"{\\f0\\}{}{;}{\\'}{fcharset"_s, u"\\par\\f0\\f3 x"_s, u"}"_s});
        // 200000 nested braces would exhaust the stack if each level cost a recursive call.
        QTest::newRow("deep groups") << body({fontLine, u"\\par "_s + QString(200000, u'{') + u"x"_s + QString(200000, u'}'),
                                              u"}"_s});
        // A long run of spaces shows up work that grows with the square of the line's length.
        QTest::newRow("many spaces") << body({fontLine, u"\\par\\b "_s + QString(100000, u' ') + u"x"_s, u"}"_s});
        QTest::newRow("row with nothing but cells")
            << body({fontLine, u"\\trowd\\cell\\cell\\cell\\row"_s, u"\\cell\\row"_s, u"\\row"_s, u"}"_s});
        QTest::newRow("control characters") << body({fontLine, QString(u"\\par \0\x01\x7f\xfffe\xd800 x"_s), u"}"_s});
    }
    void badInput()
    {
        QFETCH(QString, rtf);
        const QString html = rtfhtml::RtfToHtml(rtf);
        // Only the wrapper is checked, since the content for broken input is left open.
        QVERIFY(html.startsWith(deskOpening));
        QVERIFY(html.endsWith(closing));
    }

    void binaryJunk()
    {
        // The fixed seed gives the same inputs on every run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        // The backslash appears three times to make control words frequent. The letters are those
        // of the words the converter knows, so random picks often come close to real ones.
        const char alphabet[] = "\\\\\\'{}; \r\nparbdqcfsxintblrowcellx0123456789abcdef\x80\xff";
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes(random.bounded(1, 400), Qt::Uninitialized);
            // One byte in four is arbitrary and the rest come from the alphabet; the - 1 leaves
            // out the string's terminating null.
            for (char& b : bytes)
                b = random.bounded(4) == 0 ? char(random.bounded(256))
                                           : alphabet[random.bounded(int(sizeof alphabet) - 1)];
            // Latin-1 maps every byte to one character, so nothing is lost on the way in. The
            // window value alternates between 0 and 1.
            const QString html = rtfhtml::RtfToHtml(QString::fromLatin1(bytes), DocumentWindow(round % 2));
            QVERIFY2(html.endsWith(closing), bytes.toHex().constData());
        }
    }

    void pageFile_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("relative");
        QTest::newRow("body print") << int(rtfhtml::PageFile::BodyPrint) << u"Temp/RTFToHtml.Html"_s;
        QTest::newRow("opinion print") << int(rtfhtml::PageFile::OpinionPrint) << u"HTMLTemplate/RTFToHtml.Html"_s;
    }
    void pageFile()
    {
        QFETCH(int, file);
        QFETCH(QString, relative);
        QTemporaryDir dir;
        const platform::AppPaths paths(dir.path());
        const auto page = rtfhtml::PageFile(file);
        // A longer page is written first, so the exact comparison below fails if the second write
        // does not cut the old contents off.
        rtfhtml::WritePageFile(paths, page, QString(500, u'x'));
        const QString path = rtfhtml::WritePageFile(paths, page, u"<p>正文</p>"_s);
        QCOMPARE(path, paths.file(relative));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file holds the page in GBK with one CR LF added at the end.
        QCOMPARE(f.readAll(), platform::toGbk(u"<p>正文</p>\r\n"_s));
    }

    // A body with an emoji and ideographs GBK lacks prints them: the page
    // file carries them as numeric character references, not as "?".
    void pageFileKeepsWhatGbkLacks()
    {
        QTemporaryDir dir;
        const platform::AppPaths paths(dir.path());
        // 😀 (U+1F600), 𠀀 (U+20000) and 𪚥 (U+2A6A5) as the editor writes them, around 好 in GBK.
        const QString rtf = body({fontLine, uR"(\viewkind4\pard\u-10179?\u-8704?\'ba\'c3\u-10176?\u-9216?\u-10135?\u-8539?)"_s,
                                  uR"(\par })"_s});
        const QString html = rtfhtml::RtfToHtml(rtf);
        // The page in memory keeps the real characters; the references appear only when the file
        // is written.
        QVERIFY2(html.contains(u"😀好𠀀𪚥"_s), qPrintable(html));
        QFile f(rtfhtml::WritePageFile(paths, rtfhtml::PageFile::BodyPrint, html));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString page = platform::fromGbk(f.readAll());
        QVERIFY2(page.contains(u"&#x1F600;好&#x20000;&#x2A6A5;"_s), qPrintable(page));
        // A ? could come from a fallback character left in the text or from a character GBK cannot
        // hold, so this rules out both.
        QVERIFY(!page.contains(u'?'));
    }

    void pageFileUnwritable()
    {
        QTemporaryDir dir;
        const platform::AppPaths paths(dir.path());
        // An ordinary file called Temp takes the place of the folder, so the page file below it
        // cannot be created.
        QFile blocker(paths.file(u"Temp"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            rtfhtml::WritePageFile(paths, rtfhtml::PageFile::BodyPrint, u"x"_s);
            // Reached only if the write returns normally; the failure has to arrive as an
            // AppError, whose number is checked below.
            QFAIL("no error");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), 75);
        }
    }
};

QTEST_GUILESS_MAIN(TestRtfToHtml)
#include "test_RtfToHtml.moc"
