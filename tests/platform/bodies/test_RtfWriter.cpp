#include "platform/bodies/RtfReader.h"
#include "platform/bodies/RtfWriter.h"
#include "rtfhtml/RtfToHtml.h"

#include "RichTextProbe.h"

#include <QTextCursor>
#include <QTest>

#include <array>

using namespace Qt::StringLiterals;

namespace {

const QString crlf = u"\r\n"_s;

// Bodies in the earlier box's dialect and line layout.
const QString oldHead =
    uR"({\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fnil\fcharset134 \'ba\'da\'cc\'e5;}{\f2\fnil\fcharset134 \'b7\'bd\'d5\'fd\'d0\'a1\'b1\'ea\'cb\'ce\'bc\'f2\'cc\'e5;}{\f3\fswiss\fcharset0 Arial;}})"_s
    + crlf;
const QString oldColors = uR"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;\red0\green128\blue0;})"_s + crlf;

void readInto(QTextDocument& doc, const QString& rtf)
{
    doc.setDefaultFont(testing::bodyFont());
    platform::readRtf(rtf, doc);
}

QString rewritten(const QString& rtf)
{
    QTextDocument doc;
    readInto(doc, rtf);
    return platform::writeRtf(doc);
}

// The text a page shows, tags left out and entities decoded.
QString pageText(const QString& html)
{
    QString text = html;
    text.remove(QRegularExpression(u"<[^>]*>"_s));
    text.remove(u"\r\n"_s);
    // Numeric character references, and the em spaces a tab shows as.
    const QRegularExpression numeric(u"&#([0-9]+);"_s);
    for (QRegularExpressionMatch m = numeric.match(text); m.hasMatch(); m = numeric.match(text, m.capturedStart()))
        text.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(std::array{char32_t(m.captured(1).toUInt())}.data(), 1));
    text.replace(u"&emsp;"_s, u"\u2003"_s);
    return text.replace(u"&nbsp;"_s, u" "_s).replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
}

} // namespace

class TestRtfWriter : public QObject {
    Q_OBJECT

private slots:
    // The whole line layout of a small document built without the reader.
    void lineLayout()
    {
        QTextDocument doc;
        doc.setDefaultFont(testing::bodyFont());
        QTextCursor c(&doc);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(centred);
        QTextCharFormat title;
        title.setFontFamilies({u"黑体"_s});
        title.setFontPointSize(16);
        title.setFontWeight(QFont::Bold);
        c.insertText(u"标题"_s, title);
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        c.insertText(u"正文"_s, red);
        c.insertText(u" text"_s, QTextCharFormat());
        QTextTableFormat tf;
        tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 96), QTextLength(QTextLength::FixedLength, 192)});
        QTextTable* table = c.insertTable(2, 2, tf);
        const QStringList cells = {u"A"_s, u"B"_s, u"C"_s, u"D"_s};
        for (int k = 0; k < 4; ++k)
            table->cellAt(k / 2, k % 2).firstCursorPosition().insertText(cells[k]);
        c = table->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
        c.insertText(u"end"_s);

        const QString expected =
            uR"({\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fnil\fcharset134 \'ba\'da\'cc\'e5;}})"_s + crlf
            + uR"({\colortbl ;\red255\green0\blue0;})"_s + crlf
            + uR"(\viewkind4\uc1\pard\qc\f1\fs32\b\'b1\'ea\'cc\'e2)"_s + crlf
            + uR"(\par\pard\f0\fs21\cf1\b0\'d5\'fd\'ce\'c4\cf0  text\par)"_s + crlf
            + uR"(\trowd\trgaph108\trleft-108\cellx1332\cellx4212\pard\intbl A\cell B\cell\row)"_s + crlf
            + uR"(\trowd\trgaph108\trleft-108\cellx1332\cellx4212\pard\intbl C\cell D\cell\row)"_s + crlf
            + uR"(\pard\f0 end)"_s + crlf + uR"(\par })"_s + crlf;
        QCOMPARE(platform::writeRtf(doc), expected);
    }

    // Old bodies convert to the same page before and after being read and
    // written again; and what is written once is written the same again.
    void converterSeesTheSameBody_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::newRow("the converter's own example")
            << oldHead + oldColors + uR"(\viewkind4\uc1\pard\lang2052\f0\fs24 First paragraph
\par \'c4\'e3\'ba\'c3
\par\pard\qc\cf1\b Centred, red and bold\cf0\b0
\trowd\trgaph108\trleft-108\cellx1000\cellx3000\pard\intbl \'c3\'fb\'b3\'c6\cell Value\cell\row
\pard\intbl A\cell B\cell\row
\par\pard\ql\fs21    Indented by three spaces
\par }
)"_s;
        QTest::newRow("fonts, sizes, colours, styles, empty lines")
            << oldHead + oldColors + uR"(\viewkind4\uc1\pard\qc\lang2052\f2\fs44 \'b1\'ea\'cc\'e2
\par\pard\f0\fs21 
\par \'d5\'fd\'ce\'c4\f1\fs28\cf2\b \'b2\'e2\'ca\'d4\cf0\b0\f0\fs21  \i i\i0  \ul u\ulnone  \strike s\strike0  \cf3 (A&B < C)
\par\pard\qr\f3 Arial right
\par 
\par }
)"_s;
        QTest::newRow("two tables: after a centred paragraph, after a right one")
            << oldHead + uR"(\viewkind4\uc1\pard\qc\f0\fs24 \'c3\'fb\'b3\'c6\par
\trowd\trgaph108\trleft-108\cellx2000\cellx8505\pard\intbl\b a\cell\b0 b\cell\row
\trowd\trgaph108\trleft-108\cellx2000\cellx8505\pard\intbl c\cell d\cell\row
\pard\qr right\par
\trowd\trgaph108\trleft-108\cellx4000\pard\intbl e\cell\row
\pard\ql last
\par }
)"_s;
    }
    void converterSeesTheSameBody()
    {
        QFETCH(QString, rtf);
        const QString written = rewritten(rtf);
        QCOMPARE(rtfhtml::RtfToHtml(written), rtfhtml::RtfToHtml(rtf));
        QCOMPARE(rtfhtml::RtfToHtml(written, rtfhtml::DocumentWindow::DraftingBox),
                 rtfhtml::RtfToHtml(rtf, rtfhtml::DocumentWindow::DraftingBox));
        QCOMPARE(rewritten(written), written);
    }

    // Text of every kind reaches the page, another reader (unrtf) and ours.
    void textOfEveryKind()
    {
        const QString text = u"a\\b{c}d it's 你'好 € x\ty 丂 z"_s;
        QTextDocument doc;
        doc.setDefaultFont(testing::bodyFont());
        QTextCursor(&doc).insertText(text);
        const QString rtf = platform::writeRtf(doc);

        for (const QChar c : rtf)
            QVERIFY2(c.unicode() < 0x80, qPrintable(rtf));
        QVERIFY(rtf.contains(uR"(\'c4\'e3)"_s));
        QVERIFY(rtf.contains(uR"(\u8364?)"_s));

        QTextDocument back;
        readInto(back, rtf);
        QCOMPARE(back.toPlainText(), text);

        // The page shows the backslash, the braces, € (written as \u8364),
        // the tab (as two em spaces) and 丂 (lead byte 81).
        const QString html = rtfhtml::RtfToHtml(rtf);
        QCOMPARE(pageText(html).trimmed(), u"a\\b{c}d it's 你'好 € x\u2003\u2003y 丂 z"_s);

        const QString unrtf = testing::unrtfText(rtf);
        QVERIFY2(unrtf.contains(u"a\\b{c}d it's 你'好 € x"_s), qPrintable(unrtf));
    }

    // Paragraph lines as the converter needs them: a paragraph that keeps the
    // one before's format starts "\par text"; blanks at the start of a line's
    // text and a line after a table get a second word.
    void paragraphLines_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("line");
        const QString body = oldHead + uR"(\viewkind4\uc1\pard\f0\fs24 a)"_s + crlf;
        QTest::newRow("same format") << body + uR"(\par b\par)"_s + crlf + u"}"_s << uR"(\par b)"_s;
        QTest::newRow("leading blanks") << body + uR"(\par   b\par)"_s + crlf + u"}"_s << uR"(\par\f0   b)"_s;
        QTest::newRow("empty line") << body + uR"(\par )"_s + crlf + uR"(\par b\par)"_s + crlf + u"}"_s << uR"(\par)"_s;
        QTest::newRow("centred twice") << body + uR"(\par\pard\qc b)"_s + crlf + uR"(\par c\par)"_s + crlf + u"}"_s
                                       << uR"(\par\qc c)"_s;
        QTest::newRow("after a table")
            << body + uR"(\par\trowd\cellx1000\pard\intbl x\cell\row)"_s + crlf + uR"(\pard b\par)"_s + crlf + u"}"_s
            << uR"(\pard\f0 b)"_s;
    }
    void paragraphLines()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, line);
        const QStringList lines = rewritten(rtf).split(crlf);
        QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
    }

    // Font names keep what the font table can hold; a name left empty is the
    // default font's.
    void fontNamesTheTableCannotHold()
    {
        QTextDocument doc;
        doc.setDefaultFont(testing::bodyFont());
        QTextCursor c(&doc);
        QTextCharFormat braces, euro;
        braces.setFontFamilies({u" a{b}; "_s});
        euro.setFontFamilies({u"€"_s});
        c.insertText(u"x"_s, braces);
        c.insertText(u"y"_s, euro);
        const QString rtf = platform::writeRtf(doc);
        QVERIFY2(rtf.startsWith(uR"({\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fnil\fcharset134 ab;}})"_s),
                 qPrintable(rtf));
        QVERIFY2(rtf.contains(uR"(\f1\fs21 x\f0 y)"_s), qPrintable(rtf));
        QCOMPARE(rewritten(rtf), rtf);
    }

    // Whatever a broken body gives the reader, the body written from it
    // reads back to the same document, which is written the same again.
    void brokenBodiesWriteStably_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("expected");
        // A table keeps its first row's left edge: no cell of a later row
        // with a \trleft of its own ends on or left of that edge.
        QTest::newRow("later row's cell left of the table")
            << uR"({\rtf1\trowd\cellx1000\pard\intbl A\cell\row\trowd\trleft-5000\cellx-4000\pard\intbl B\cell\row})"_s
            << u"¶: \nrow 1000: ¶: A{宋体 12}\nrow -107: ¶: B{宋体 12}\n¶: "_s;
        QTest::newRow("later row's left edge without cell edges")
            << uR"({\rtf1\pard\intbl A\cell\row\trleft-5000\pard\intbl B\cell\row})"_s
            << u"¶: \nrow 1332: ¶: A{宋体 12}\nrow -107: ¶: B{宋体 12}\n¶: "_s;
        QTest::newRow("later row's left edge right of the table")
            << uR"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl A\cell B\cell\row\trowd\trleft3000\pard\intbl C\cell\row})"_s
            << u"¶: \nrow 1000,2000: ¶: A{宋体 12} | ¶: B{宋体 12}\nrow 4440: ¶: C{宋体 12}\n¶: "_s;
    }
    void brokenBodiesWriteStably()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, expected);
        QTextDocument doc;
        readInto(doc, rtf);
        QCOMPARE(testing::describe(doc), expected);
        const QString written = platform::writeRtf(doc);
        QTextDocument again;
        readInto(again, written);
        QCOMPARE(testing::describe(again), expected);
        QCOMPARE(platform::writeRtf(again), written);
    }

    // A table at the start, and an empty document, make bodies the
    // converter and our reader take as they were.
    void edges_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << uR"(\viewkind4\uc1\pard\f0\fs21 )"_s;
        QTest::newRow("table first")
            << oldHead + uR"(\viewkind4\uc1\trowd\trgaph108\trleft-108\cellx1000\pard\intbl\f0\fs24 x\cell\row)"_s + crlf
                   + uR"(\pard\f0 )"_s + crlf + uR"(\par })"_s
            << uR"(\viewkind4\uc1\trowd\trgaph108\trleft-108\cellx1000\pard\intbl\f0\fs24 x\cell\row)"_s;
    }
    void edges()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, expected);
        const QString written = rewritten(rtf);
        QCOMPARE(written.split(crlf).value(1), expected);
        QCOMPARE(rewritten(written), written);
    }
};

QTEST_MAIN(TestRtfWriter)
#include "test_RtfWriter.moc"
