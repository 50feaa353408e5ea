/*
 * Drives the RichTextEdit control through formatting, RTF output, locking, searching, printing and
 * the clipboard. The round-trip test is driven by a table: valueOf and setValue turn a property
 * name into the matching getter or setter, so one body serves all its rows, and the RTF it writes
 * goes on to the converter, unrtf or a second control. Each test makes its own control, and
 * several start from prepare, which leaves "mid" selected. The setters act on the current
 * selection, so the order of selection calls and format calls matters.
 */
#include "platform/printing/RecordingPrinter.h"
#include "platform/bodies/RichTextEdit.h"
#include "rtfhtml/RtfToHtml.h"
#include "support/GuardedMain.h"

#include "RichTextProbe.h"

#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::RichTextEdit;

namespace {

// "甲 mid 乙" and a second paragraph; "mid" (3 to 6) selected.
void prepare(RichTextEdit& edit)
{
    // There is no RTF header here: the control takes the string as plain text, and the line feed
    // becomes a paragraph break.
    edit.setTextRTF(u"甲 mid 乙\n第二段"_s);
    // Positions count from 0: 甲 is 0, the space 1, "mid" 2 to 4, the next space 5, 乙 6, the break
    // 7 and 第 8. The position numbers in the tests that call prepare rest on this text.
    edit.setSelStart(2);
    edit.setSelLength(3);
}

// Reads a property by its name, so that a table row can name it as data. The result is an invalid
// QVariant when the getter has no single value for the selection.
QVariant valueOf(const RichTextEdit& e, const QString& property)
{
    // The getters return std::optional of different types; the generic lambda unpacks any of them
    // and keeps the value's own type in the QVariant.
    const auto wrap = [](const auto& v) { return v ? QVariant::fromValue(*v) : QVariant(); };
    if (property == u"SelFontName")
        return wrap(e.SelFontName());
    if (property == u"SelFontSize")
        return wrap(e.SelFontSize());
    if (property == u"SelBold")
        return wrap(e.SelBold());
    if (property == u"SelItalic")
        return wrap(e.SelItalic());
    if (property == u"SelUnderline")
        return wrap(e.SelUnderline());
    if (property == u"SelStrikeThru")
        return wrap(e.SelStrikeThru());
    if (property == u"SelColor")
        return wrap(e.SelColor());
    if (property == u"SelCharOffset")
        return wrap(e.SelCharOffset());
    if (property == u"SelAlignment")
        return wrap(e.SelAlignment());
    if (property == u"SelIndent")
        return wrap(e.SelIndent());
    if (property == u"SelRightIndent")
        return wrap(e.SelRightIndent());
    if (property == u"SelHangingIndent")
        return wrap(e.SelHangingIndent());
    // An unknown name gives the same invalid QVariant as a mixed selection. A misspelt row still
    // fails, because the value read after setting then differs from the row's value.
    return {};
}

// The writing half of valueOf. A name that matches no branch changes nothing, so a new property
// has to be added to both functions.
void setValue(RichTextEdit& e, const QString& property, const QVariant& v)
{
    if (property == u"SelFontName")
        e.setSelFontName(v.toString());
    else if (property == u"SelFontSize")
        e.setSelFontSize(v.toDouble());
    else if (property == u"SelBold")
        e.setSelBold(v.toBool());
    else if (property == u"SelItalic")
        e.setSelItalic(v.toBool());
    else if (property == u"SelUnderline")
        e.setSelUnderline(v.toBool());
    else if (property == u"SelStrikeThru")
        e.setSelStrikeThru(v.toBool());
    else if (property == u"SelColor")
        e.setSelColor(v.value<QColor>());
    else if (property == u"SelCharOffset")
        e.setSelCharOffset(v.toInt());
    else if (property == u"SelAlignment")
        e.setSelAlignment(v.toInt());
    else if (property == u"SelIndent")
        e.setSelIndent(v.toInt());
    else if (property == u"SelRightIndent")
        e.setSelRightIndent(v.toInt());
    else if (property == u"SelHangingIndent")
        e.setSelHangingIndent(v.toInt());
}

} // namespace

class TestRichTextEdit : public QObject {
    Q_OBJECT

private slots:
    // Every property the toolbar and the format panel set survives TextRTF:
    // our reader gives it back, and the converter, unrtf or the RTF text
    // itself show it.
    void toolbarPropertiesRoundTrip_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // An empty inHtml or inUnrtf leaves that check out for the row; inRtf is checked for every
        // row.
        QTest::addColumn<QString>("inHtml");    // in the converter's page
        QTest::addColumn<QString>("inUnrtf");   // in unrtf's page
        QTest::addColumn<QString>("inRtf");     // in the body
        // The new font becomes entry 1 of the font table, with its name as GBK bytes: \'ba\'da is
        // 黑 and \'cc\'e5 is 体.
        QTest::newRow("font") << u"SelFontName"_s << QVariant(u"黑体"_s) << u"font-family:黑体;font-size:14;\">mid"_s << QString()
                              << uR"({\f1\fnil\fcharset134 \'ba\'da\'cc\'e5;})"_s;
        // One size in two units: 18 points are 36 half points in \fs36 and 24 pixels at 96 to the
        // inch in the converter's page.
        QTest::newRow("size") << u"SelFontSize"_s << QVariant(18.0) << u"font-size:24;\">mid"_s
                              << u"<font size=\"5\">mid"_s << uR"(\fs36 mid)"_s;
        QTest::newRow("bold") << u"SelBold"_s << QVariant(true) << u"font-weight:bold;\">mid"_s << u"<b>mid</b>"_s
                              << uR"(\b mid\b0)"_s;
        QTest::newRow("italic") << u"SelItalic"_s << QVariant(true) << u"font-style:italic;\">mid"_s
                                << u"<i>mid</i>"_s << uR"(\i mid\i0)"_s;
        QTest::newRow("underline") << u"SelUnderline"_s << QVariant(true) << u"text-decoration:underline;\">mid"_s
                                   << u"<u>mid</u>"_s << uR"(\ul mid\ulnone)"_s;
        QTest::newRow("strike") << u"SelStrikeThru"_s << QVariant(true) << u"text-decoration:line-through;\">mid"_s
                                << u"<s>mid</s>"_s << uR"(\strike mid\strike0)"_s;
        QTest::newRow("colour") << u"SelColor"_s << QVariant(QColor(255, 0, 0)) << u"color:#FF0000;\">mid"_s
                                << u"<font color=\"#ff0000\">mid"_s << uR"(\red255\green0\blue0;)"_s;
        QTest::newRow("superscript") << u"SelCharOffset"_s << QVariant(60) << QString() << u"<sup>mid</sup>"_s
                                     << uR"(\up6 mid\up0)"_s;
        QTest::newRow("subscript") << u"SelCharOffset"_s << QVariant(-60) << QString() << u"<sub>mid</sub>"_s
                                   << uR"(\dn6 mid\dn0)"_s;
        // Alignment numbers: 1 is right and 2 is centre; 0, used in later tests, is left.
        QTest::newRow("right") << u"SelAlignment"_s << QVariant(1) << u"<p align=\"right\""_s << QString()
                               << uR"(\pard\qr)"_s;
        QTest::newRow("centre") << u"SelAlignment"_s << QVariant(2) << u"<p align=\"center\""_s << u"<center>"_s
                                << uR"(\pard\qc)"_s;
        QTest::newRow("left indent") << u"SelIndent"_s << QVariant(840) << QString() << QString() << uR"(\li840)"_s;
        QTest::newRow("right indent") << u"SelRightIndent"_s << QVariant(420) << QString() << QString()
                                      << uR"(\ri420)"_s;
        QTest::newRow("first line two characters in") << u"SelHangingIndent"_s << QVariant(-420) << QString()
                                                       << QString() << uR"(\li-420\fi420)"_s;
        QTest::newRow("hanging") << u"SelHangingIndent"_s << QVariant(360) << QString() << QString()
                                 << uR"(\li360\fi-360)"_s;
    }
    void toolbarPropertiesRoundTrip()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QString, inHtml);
        QFETCH(QString, inUnrtf);
        QFETCH(QString, inRtf);

        RichTextEdit edit;
        prepare(edit);
        const QVariant before = valueOf(edit, property);
        // The row's value must differ from the starting value, or a setter that did nothing would
        // pass.
        QVERIFY(before != value);
        setValue(edit, property, value);
        // Reading back before any RTF is written tells a failing setter from a failing writer or
        // reader.
        QCOMPARE(valueOf(edit, property), value);
        const QString rtf = edit.TextRTF();
        QVERIFY2(rtf.contains(inRtf), qPrintable(rtf));
        if (!inHtml.isEmpty()) {
            const QString html = rtfhtml::RtfToHtml(rtf);
            QVERIFY2(html.contains(inHtml), qPrintable(html));
        }
        if (!inUnrtf.isEmpty()) {
            const QString html = testing::unrtfHtml(rtf);
            QVERIFY2(html.contains(inUnrtf), qPrintable(html));
        }

        // A fresh control, so that the formats can only have come from the RTF.
        RichTextEdit back;
        back.setTextRTF(rtf);
        QCOMPARE(back.Text(), u"甲 mid 乙\n第二段"_s);
        back.setSelStart(2);
        back.setSelLength(3);
        QCOMPARE(valueOf(back, property), value);
        // The rest keeps its format: the second paragraph, and the text before.
        back.setSelStart(8);
        // Position 8 is the first character of the second paragraph, which neither a character
        // format nor a paragraph format set on "mid" may reach.
        QCOMPARE(valueOf(back, property), before);
        back.setSelStart(0);
        back.setSelLength(1);
        // Alignment and the three indents belong to the whole paragraph, so 甲 shares the new value
        // with "mid"; only character formats must still be the old ones there.
        if (!property.contains(u"Indent") && property != u"SelAlignment")
            QCOMPARE(valueOf(back, property), before);
        // Writing what was read gives the same text again, so repeated loading and saving does not
        // alter a body.
        QCOMPARE(back.TextRTF(), rtf);
    }

    // A selection over several values reads as no value.
    void mixedSelections()
    {
        RichTextEdit edit;
        prepare(edit);
        edit.setSelBold(true);
        edit.setSelFontSize(14);
        edit.setSelColor(Qt::blue);
        edit.setSelAlignment(2);
        edit.setSelStart(0);
        // The range takes in two unformatted characters and the formatted "m", so the three
        // character properties set above differ within it, while font name and italic do not.
        edit.setSelLength(4);   // "甲 m"
        QCOMPARE(edit.SelBold(), std::nullopt);
        QCOMPARE(edit.SelFontSize(), std::nullopt);
        QCOMPARE(edit.SelColor(), std::nullopt);
        QCOMPARE(edit.SelFontName(), std::optional<QString>(u"宋体"_s));
        QCOMPARE(edit.SelItalic(), std::optional<bool>(false));
        QCOMPARE(edit.SelAlignment(), std::optional<int>(2));
        // Nine characters from 0 end with 第 at position 8. One character of the second paragraph
        // is enough to bring in its left alignment; the indent is 0 in both paragraphs and still
        // reads as one value.
        edit.setSelLength(9);   // into the second paragraph
        QCOMPARE(edit.SelAlignment(), std::nullopt);
        QCOMPARE(edit.SelIndent(), std::optional<int>(0));
        // An invalid QColor removes the colour. The selection covers all of "mid", the only
        // coloured text, so no colour is left to write and the colour table disappears from the
        // RTF.
        edit.setSelColor(QColor());   // the automatic colour again
        QCOMPARE(edit.SelColor(), std::optional<QColor>(QColor(Qt::black)));
        QVERIFY(!edit.TextRTF().contains(u"colortbl"_s));
    }

    // Locked keeps the user from typing, not the program from formatting.
    void locked()
    {
        RichTextEdit edit;
        prepare(edit);
        edit.setLocked(true);
        QVERIFY(edit.Locked());
        edit.setSelStart(0);
        QTest::keyClicks(&edit, u"xyz"_s);
        QCOMPARE(edit.Text(), u"甲 mid 乙\n第二段"_s);
        edit.setSelLength(1);
        edit.setSelBold(true);
        edit.setSelIndent(420);
        QCOMPARE(edit.SelBold(), std::optional<bool>(true));
        QCOMPARE(edit.SelIndent(), std::optional<int>(420));
        edit.setTextRTF(u"{\\rtf1\\ansi\\pard\\fs24 new\\par}"_s);
        // The closing \par ends the paragraph "new" and does not add an empty one after it.
        QCOMPARE(edit.Text(), u"new"_s);
        // Typing works again after unlocking, which also shows that the key clicks do reach the
        // control and that it was the lock that stopped the earlier ones.
        edit.setLocked(false);
        edit.setSelStart(3);
        QTest::keyClicks(&edit, u"s"_s);
        QCOMPARE(edit.Text(), u"news"_s);
    }

    // The signal follows a real change of the selection: setting the position it already has emits
    // nothing.
    void selChangeOnEveryMove()
    {
        RichTextEdit edit;
        prepare(edit);
        // The spy is attached after prepare, so the selection calls made there are not counted.
        QSignalSpy spy(&edit, &RichTextEdit::SelChange);
        edit.setSelStart(1);
        QCOMPARE(spy.count(), 1);
        edit.setSelStart(1);
        QCOMPARE(spy.count(), 1);
        edit.setSelLength(2);
        QCOMPARE(spy.count(), 2);
        // With 1 to 3 selected, the right arrow drops the selection and puts the cursor at its
        // right end, 1 + 2 = 3. That is one signal.
        QTest::keyClick(&edit, Qt::Key_Right);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(edit.SelStart(), 3);
    }

    // The save fills a header placeholder in place and centres its paragraph.
    void placeholderReplacedAndCentred()
    {
        RichTextEdit edit;
        // The placeholder's braces are escaped as \{ and \}, since bare ones would open and close
        // a group. It stands in bold, between \b and \b0, and the second space after \b0 is text.
        edit.setTextRTF(uR"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}}\pard\f0\fs24 \'ce\'c4\'ba\'c5\b\{\'ce\'c4\'bc\'fe\'b1\'e0\'ba\'c5\}\b0  x\par y\par})"_s);
        QCOMPARE(edit.Text(), u"文号{文件编号} x\ny"_s);
        // Find returns the position of the match and selects it, which is what lets setSelText
        // replace it directly.
        QCOMPARE(edit.Find(u"{文件编号}"_s), 2);
        QCOMPARE(edit.SelText(), u"{文件编号}"_s);
        edit.setSelText(u"XZ-2024-7"_s);
        // The alignment is set straight after the replacement and takes effect on the paragraph
        // that holds it.
        edit.setSelAlignment(2);
        QCOMPARE(edit.Text(), u"文号XZ-2024-7 x\ny"_s);
        // Find returns -1 when the text does not occur.
        QCOMPARE(edit.Find(u"{文件编号}"_s), -1);
        // Inside the replacement, which has taken over the placeholder's bold.
        edit.setSelStart(3);
        QCOMPARE(edit.SelBold(), std::optional<bool>(true));
        QCOMPARE(edit.SelAlignment(), std::optional<int>(2));
        // The nine new characters fill 2 to 10, then come the space at 11, x at 12 and the break
        // at 13, so 14 is y in the second paragraph, which stays left-aligned.
        edit.setSelStart(14);
        QCOMPARE(edit.SelAlignment(), std::optional<int>(0));
    }

    // The whole text when nothing is selected, else only the selection; one
    // print job either way, each piece in its font.
    void selPrint()
    {
        RichTextEdit edit;
        edit.setTextRTF(uR"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 \'cb\'ce\'cc\'e5;}{\f1\fnil\fcharset134 \'ba\'da\'cc\'e5;}}\pard\qc\f1\fs32\b T\par\pard\f0\fs24\b0 a \i b\i0\par\trowd\cellx1440\cellx2880\pard\intbl c\cell d\cell\row\pard e\par})"_s);
        platform::RecordingPrinter printer;
        edit.SelPrint(printer);
        QCOMPARE(printer.documents(), 1);
        // One text call for each run of equal format: "a " and "b" share a line but are split
        // where italic begins. Each cell's text is a call of its own.
        QCOMPARE(printer.texts(), (QStringList{u"T"_s, u"a "_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
        const QList<platform::PrintCall> texts = printer.callsOf(platform::PrintCall::Kind::Text);
        QCOMPARE(texts[0].fontName, u"黑体"_s);
        QCOMPARE(texts[0].fontSize, 16.0);
        QVERIFY(texts[0].bold);
        // The T is 16 points, or 320 twips, and the recording printer counts half of that as its
        // width: 160.
        QCOMPARE(texts[0].x, (printer.scaleWidth() - 160) / 2);   // centred: half an em wide
        QVERIFY(texts[2].italic && !texts[1].italic);
        // The row sets neither gap nor left edge, so 108 twips apply to both: the first cell
        // begins at -108 and its text at 0, the second begins at 1440 and its text at 1548.
        QCOMPARE(texts[3].x, 0.0);                                // cell text one gap right of the edge
        QCOMPARE(texts[4].x, 1440.0 + 108);
        QVERIFY(printer.callsOf(platform::PrintCall::Kind::Line).size() >= 4);

        // Clears the calls and the document count of the first job, so the checks below see the
        // second job alone.
        printer.reset();
        // T is at 0 and the break at 1, so "a b" is 2 to 4.
        edit.setSelStart(2);
        edit.setSelLength(3);   // "a b"
        edit.SelPrint(printer);
        QCOMPARE(printer.texts(), (QStringList{u"a "_s, u"b"_s}));
        QCOMPARE(printer.documents(), 1);
    }

    // The text has no spaces, so lines can only break between characters.
    void longTextBreaksIntoLinesAndPages()
    {
        RichTextEdit edit;
        edit.setTextRTF(u"{\\rtf1\\ansi\\pard\\fs24 "_s + QString(3000, u'x') + u"\\par}"_s);
        platform::RecordingPrinter printer;
        edit.SelPrint(printer);
        // 12 pt: a line of 11426 / 120 = 95 characters, 240 twips high, 68 lines a page.
        const QStringList lines = printer.texts();
        // 3000 / 95 is a little over 31, so there are 31 full lines and a last one of 55
        // characters, well within the 68 lines of one page.
        QCOMPARE(lines.size(), 32);
        QCOMPARE(lines.first().size(), 95);
        // Joined again, the lines give the whole text: no character is lost or doubled at a break.
        QCOMPARE(lines.join(QString()), QString(3000, u'x'));
        QCOMPARE(printer.callsOf(platform::PrintCall::Kind::NewPage).size(), 0);
        edit.setTextRTF(u"{\\rtf1\\ansi\\pard\\fs24 "_s + QString(8000, u'x') + u"\\par}"_s);
        printer.reset();
        edit.SelPrint(printer);
        QCOMPARE(printer.callsOf(platform::PrintCall::Kind::NewPage).size(), 1);
        // 8000 / 95 gives 85 lines; 68 fill the first page and 17 go to the second.
        QCOMPARE(printer.textsOnPage(2).size(), 85 - 68);
    }

    // Copying gives RTF, and pasting it keeps the formats.
    void copyAndPaste()
    {
        RichTextEdit from;
        prepare(from);
        from.setSelBold(true);
        from.setSelColor(Qt::red);
        from.setSelStart(0);
        from.setSelLength(5);   // "甲 mid"
        from.copy();
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(u"text/rtf"_s));
        RichTextEdit to;
        to.paste();
        // The pasted text brings no extra paragraph at its end.
        QCOMPARE(to.Text(), u"甲 mid"_s);
        // The copy began at position 0, so "mid" is at 2 to 4 here as well.
        to.setSelStart(2);
        to.setSelLength(3);
        QCOMPARE(to.SelBold(), std::optional<bool>(true));
        QCOMPARE(to.SelColor(), std::optional<QColor>(QColor(Qt::red)));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestRichTextEdit)
#include "test_RichTextEdit.moc"
