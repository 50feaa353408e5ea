/*
 * Feeds RTF text to readRtf and compares the resulting QTextDocument with an expected description.
 * Both tables go through read, which builds a new document for each row and turns it into one line
 * of text per paragraph or table row. The first table holds well-formed bodies, the second damaged
 * ones that must still give their readable part. The last test checks that very deep and very long
 * input comes to an end.
 */
#include "platform/bodies/RtfReader.h"

#include "RichTextProbe.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The first line of the bodies the earlier rich-text box wrote: font 0 宋体
// (GBK-escaped, charset 134), font 1 Arial (charset 0).
const QString oldHead =
    uR"({\rtf1\ansi\ansicpg936\deff0\deflang1033\deflangfe2052{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fswiss\fcharset0 Arial;}})"_s
    + u"\r\n"_s;
// The first entry is empty and stands for the automatic colour, so \cf1 is red, \cf2 blue and \cf0
// no colour.
const QString oldColors = uR"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"_s + u"\r\n"_s;

// In the description ¶ starts a paragraph, followed by any alignment and indents; each run is its
// text with font, size and switches in braces. A table row lists its right cell edges, then its
// cells parted by | and the paragraphs within a cell by /.
QString read(const QString& rtf)
{
    QTextDocument doc;
    doc.setDefaultFont(testing::bodyFont());
    platform::readRtf(rtf, doc);
    return testing::describe(doc);
}

} // namespace

class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    // Bodies as the earlier box wrote them, each with what the editor shows.
    void oldBodies_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("expected");

        // The line ends in the source are not text; only \par ends a paragraph. The last \par
        // closes the second paragraph and opens no third. \fs21 is 10.5 points.
        QTest::newRow("GBK paragraphs, closing mark on the brace line")
            << oldHead + uR"(\viewkind4\uc1\pard\lang2052\f0\fs21 \'c4\'e3\'ba\'c3 A
\par \'ce\'c4\'bc\'fe
\par })"_s
            << u"¶: 你好 A{宋体 10.5}\n¶: 文件{宋体 10.5}"_s;
        QTest::newRow("empty paragraphs keep their place")
            << oldHead + uR"(\viewkind4\uc1\pard\f0\fs24 a
\par 
\par b
\par })"_s
            << u"¶: a{宋体 12}\n¶: \n¶: b{宋体 12}"_s;
        // \pard resets the paragraph only, \plain the characters only; without \plain, y would
        // still be red, bold 16 point Arial.
        QTest::newRow("pard and plain reset")
            << oldHead + oldColors + uR"(\viewkind4\uc1\pard\qc\li720\f1\fs32\cf1\b\i\ul\strike x
\par\pard\plain y\par
})"_s
            << u"¶ centre li=720 fi=0 ri=0: x{Arial 16 b i u s #ff0000}\n¶: y{宋体 12}"_s;
        QTest::newRow("switches off")
            << oldHead + oldColors + uR"(\viewkind4\uc1\pard\f0\fs24\b\i\ul\strike\cf2 a\b0\i0\ulnone\strike0\cf0 b\ul c\ul0 d\uldb e\par
})"_s
            << u"¶: a{宋体 12 b i u s #0000ff}b{宋体 12}c{宋体 12 u}d{宋体 12}e{宋体 12 u}"_s;
        QTest::newRow("raised and lowered")
            << oldHead + uR"(\viewkind4\uc1\pard\f0\fs24 m\up6 2\up0  x\dn6 i\dn0\par
})"_s
            << u"¶: m{宋体 12}2{宋体 12 up60} x{宋体 12}i{宋体 12 dn60}"_s;
        QTest::newRow("indents and alignments")
            << oldHead + uR"(\viewkind4\uc1\pard\qr\li-840\fi840\ri360\f0\fs24 r
\par\pard\qj j
\par\pard\fi-420\li420 h\par
})"_s
            << u"¶ right li=-840 fi=840 ri=360: r{宋体 12}\n¶ justify: j{宋体 12}\n¶ li=420 fi=-420 ri=0: h{宋体 12}"_s;
        QTest::newRow("unicode with fallback")
            << oldHead + uR"(\viewkind4\uc1\pard\f0\fs24\u20320?\u22909?\uc2\u25991\'ce\'c4 \uc0\u8364 x{\uc1\u-3913?}\par
})"_s
            << u"¶: 你好文 €x\uf0b7{宋体 12}"_s;
        // The skipped groups leave no trace, not even a break in the run: a, b, c and d come out
        // as one piece.
        QTest::newRow("ignorable groups, pictures and objects")
            << oldHead
                   + uR"({\*\generator Riched20 5.50.99.2050;}\viewkind4\uc1\pard\f0\fs24 a{\*\bkmkstart m}{\pict\wmetafile8\picw1\pich1
0100090000035000
}b{\*\shppict{\pict\pngblip 89504e47}}{\nonshppict{\pict\wmetafile8 0100}}c{\object\objemb{\*\objdata 01}{\result{\pict\wmetafile8 01}}}d\par
})"_s
            << u"¶: abcd{宋体 12}"_s;
        // An unknown word is dropped together with its number and the one space that ends it, so
        // no digits or blanks slip into the text.
        QTest::newRow("style sheet, information, unknown words")
            << uR"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}{\stylesheet{\s0 Normal;}}{\info{\title T}{\author W}}\viewkind4\uc1\pard\f0\fs24\nosuchword12 a\another-5 b\par
})"_s
            << u"¶: ab{宋体 12}"_s;
        // The font's charset decides how bytes are read: \'e9 is é in font 1, while in font 0 \'b0
        // is a GBK lead byte. Its second byte may be a plain ASCII character, so the @ belongs to
        // 癅 and is not text.
        QTest::newRow("charset 0 text in Arial, GBK trail written plainly")
            << oldHead + uR"(\viewkind4\uc1\pard\f1\fs24 caf\'e9\f0  \'b0@\par
})"_s
            << u"¶: café{Arial 12} 癅{宋体 12}"_s;
        // \line becomes U+2028, a line break inside the paragraph, and \~ a no-break space.
        QTest::newRow("escaped symbols, tab, line and special characters")
            << oldHead + uR"(\viewkind4\uc1\pard\f0\fs24 \{a\}\\b\tab c\line d\~e\emdash\ldblquote q\rdblquote\par
})"_s
            << u"¶: {a}\\b\tc\u2028d\u00a0e\u2014\u201cq\u201d{宋体 12}"_s;
        // The backslash with the CR LF after it counts as one mark, so no empty paragraph appears
        // between a and b.
        QTest::newRow("a backslash before the line end marks a paragraph")
            << oldHead + u"\\viewkind4\\uc1\\pard\\f0\\fs24 a\\\r\nb\\par\r\n}"_s
            << u"¶: a{宋体 12}\n¶: b{宋体 12}"_s;
        // The second row has no \trowd and takes over the edges and the centring of the row
        // before. \par inside a cell starts another paragraph in the same cell.
        QTest::newRow("table rows, second without its definition")
            << oldHead + uR"(\viewkind4\uc1\pard\f0\fs24 t
\par\trowd\trgaph108\trleft-108\trqc\cellx1000\cellx3000\pard\intbl \'c3\'fb\'b3\'c6\cell\qr Value\cell\row
\pard\intbl A\cell B\par B2\cell\row
\pard after\par
})"_s
            << u"¶: t{宋体 12}\nrow centre 1000,3000: ¶: 名称{宋体 12} | ¶ right: Value{宋体 12}\n"
               u"row centre 1000,3000: ¶: A{宋体 12} | ¶: B{宋体 12} / ¶: B2{宋体 12}\n¶: after{宋体 12}"_s;
        // "before" has no \par of its own and is ended by the table. The two \par after \row give
        // one empty paragraph, not two.
        QTest::newRow("the converter's layout around a table")
            << oldHead + uR"(\viewkind4\uc1\pard\qc\f0\fs24 before
\trowd\trgaph108\trleft-108\cellx1000\pard\intbl x\cell\row
\par 
\par\pard\ql after
\par })"_s
            << u"¶ centre: before{宋体 12}\nrow 1000: ¶: x{宋体 12}\n¶: \n¶: after{宋体 12}"_s;
        // Each row keeps its own edges: the second cell of the second row reaches from 1000 to
        // 3000, across the last two columns of the first.
        QTest::newRow("a row shorter than the table")
            << oldHead + uR"(\viewkind4\uc1\trowd\cellx1000\cellx2000\cellx3000\pard\intbl\f0\fs24 a\cell b\cell c\cell\row
\trowd\cellx1000\cellx3000\pard\intbl d\cell e\cell\row
\pard\par
})"_s
            << u"¶: \nrow 1000,2000,3000: ¶: a{宋体 12} | ¶: b{宋体 12} | ¶: c{宋体 12}\n"
               u"row 1000,3000: ¶: d{宋体 12} | ¶: e{宋体 12}\n¶: "_s;
        // Here the semicolon alone parts the fonts. The body names no font before a, so \deff0
        // makes it font 0.
        QTest::newRow("font table without braces, sizes in half points")
            << uR"({\rtf1\ansi\deff0{\fonttbl\f0\fnil\fcharset134 \'ba\'da\'cc\'e5;\f1\fnil\fcharset134 \'b7\'bd\'d5\'fd\'d0\'a1\'b1\'ea\'cb\'ce\'bc\'f2\'cc\'e5;}\pard\fs21 a\f1\fs44 b\par})"_s
            << u"¶: a{黑体 10.5}b{方正小标宋简体 22}"_s;
    }
    void oldBodies()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, expected);
        QCOMPARE(read(rtf), expected);
    }

    // Broken bodies give what can be read and never throw. A table at the
    // very start stands behind the empty paragraph the editor keeps there.
    void brokenBodies_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QString() << u"¶: "_s;
        QTest::newRow("control characters") << u"{\x7f\x01\\u127?\\u65532?}"_s << u"¶: "_s;
        QTest::newRow("no closing brace") << uR"({\rtf1\ansi\pard\fs24 abc)"_s << u"¶: abc{宋体 12}"_s;
        // Closing braces before the first group are passed over; once the outer group is closed,
        // the rest, here b, is ignored.
        QTest::newRow("stray closing braces") << uR"(}}{\rtf1\ansi\pard\fs24 a}}}b)"_s << u"¶: a{宋体 12}"_s;
        QTest::newRow("escape cut short") << uR"({\rtf1\ansi\pard\fs24 a\'c)"_s << u"¶: a{宋体 12}"_s;
        // The closing brace comes where the second GBK byte should be. It still closes the group,
        // and the lone lead byte is dropped.
        QTest::newRow("lead byte alone") << uR"({\rtf1\ansi\pard\fs24 a\'c4}\par)"_s << u"¶: a{宋体 12}"_s;
        // Numbers are held to 32767 either way, so the size is 32767 / 2 = 16383.5 points and the
        // indent -32767.
        QTest::newRow("huge numbers") << uR"({\rtf1\ansi\pard\fs99999999999999\li-99999999999 x\cellx9999999999\par})"_s
                                      << u"¶ li=-32767 fi=0 ri=0: x{宋体 16383.5}"_s;
        // \bin4 announces four raw bytes, so the four braces after it are data and close no group.
        QTest::newRow("binary data") << uR"({\rtf1\ansi\pard\fs24 a{\pict\bin4 }}}}b}c\par})"_s << u"¶: ac{宋体 12}"_s;
        // A \cell without \trowd still makes a row of one cell, and the text after it goes on
        // below the table.
        QTest::newRow("cell outside a row") << uR"({\rtf1\ansi\pard\fs24 a\cell b\par})"_s
                                            << u"¶: \nrow 1332: ¶: a{宋体 12}\n¶: b{宋体 12}"_s;
    }
    void brokenBodies()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, expected);
        QCOMPARE(read(rtf), expected);
    }

    void deepNestingAndLongBodiesEnd()
    {
        // 200,000 open groups: a reader that called itself for each brace could run out of stack
        // here.
        const QString deep = u"{\\rtf1 "_s + QString(200000, u'{') + u"x"_s + QString(200000, u'}') + u"}"_s;
        QCOMPARE(read(deep), u"¶: x{宋体 12}"_s);
        QString many = u"{\\rtf1\\ansi\\pard\\fs24 "_s;
        // Each round adds two characters, one from the two GBK bytes and a bold x, and switches
        // the format twice.
        for (int k = 0; k < 20000; ++k)
            many += u"\\'c4\\'e3\\b x\\b0 "_s;
        many += u"}"_s;
        QTextDocument doc;
        platform::readRtf(many, doc);
        // characterCount includes the end of the last paragraph, hence the 1: 40,001 in all.
        QCOMPARE(doc.characterCount(), 20000 * 2 + 1);
    }
};

QTEST_MAIN(TestRtfReader)
#include "test_RtfReader.moc"
