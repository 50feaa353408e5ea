/*
 * Drives the self-summary window with mouse, key and input-method events and checks both what it
 * shows and what reaches the database. A click in the list MSFlexGrid1 opens a sheet in the grid
 * MSFlexGrid2, where Text1 appears over a cell for typing; Label1(4) saves and Label1(5) submits.
 * Answers to the window's questions are queued before the gesture that asks them. Each test starts
 * with two unsubmitted sheets of post GW006 having one summary item each, and finds a sheet's row
 * by the id in column 8 of the list.
 */
#include "evaluation/entry/frm考评小结输入.h"
#include "evaluation/SheetFixture.h"
#include "platform/controls/ActionLabel.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using evaluation::entry::frm考评小结输入;

// The self-summary window driven as 杨磊 (主任 of 阳光花园管理处) writes,
// saves and submits the summaries of his office's sheet.
class TestSummaryWindow : public QObject {
    Q_OBJECT
    testing::TestDb f_;
    qint64 sheet_ = 0;
    qint64 second_ = 0;

    // Commits the whole text in one event, as an input method does. sendEvent returns once the
    // widget has handled it, so the result can be checked on the next line. The event goes to the
    // widget named even if that is hidden, which editorKeepsItsRow relies on.
    static void typeChinese(QWidget* w, const QString& text)
    {
        w->setFocus();
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(w, &e);
    }
    QString one(const QString& sql) { return f_.directly(sql).join(u','); }

private slots:
    void init()
    {
        f_.reset();
        f_.messages().clear();
        // The submission stamp checked in writeSaveAndSubmit is this time.
        f_.clock().fix(QDateTime(QDate(2026, 12, 22), QTime(16, 5, 7)));
        sheet_ = testing::addSheet(f_, {.number = u"KP01-SW-1"_s});
        testing::addLine(f_, sheet_, {.item = u"服务质量"_s, .weight = 40, .summary = true});
        // Not flagged for a summary, so the editor must leave it out.
        testing::addLine(f_, sheet_, {.item = u"安全管理"_s, .weight = 30});
        second_ = testing::addSheet(f_, {.number = u"KP01-SW-2"_s, .name = u"2026年第三季度"_s});
        testing::addLine(f_, second_, {.item = u"服务质量"_s, .weight = 40, .summary = true});
        f_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"阳光花园管理处"_s, QString());
        f_.session().user.CurrentPostCode = u"GW006"_s;
    }

    // The window opens with the keys on a control of its own, and a click on
    // 新小结, a caption that acts, leaves them where they were: on the list of
    // sheets, in the main window's area at both sizes.
    void aClickOnTheCaptionKeepsTheKeys_data()
    {
        mainWindowSizes();
    }
    void aClickOnTheCaptionKeepsTheKeys()
    {
        QFETCH(QSize, size);
        catalog::registerWindows(f_.session());
        InTheArea in(f_.session(), size);
        QVERIFY(in.open(u"被考评者小结输入"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        auto* pending = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QCOMPARE(pending->rows(), 3);
        // The window opens with the keys on a control of its own.
        QTRY_VERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        // Puts the keys on the list at row 1, the starting point for the Down key below.
        clickCell(pending, 1, 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pending));
        QTest::mouseClick(child<platform::ActionLabel>(*w, u"Label1(2)"_s), Qt::LeftButton);   // 新小结
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pending));
        // Goes to whichever widget has the focus, so the move to row 2 shows that the list still
        // answers keys after the click on the caption.
        keyAtFocus(Qt::Key_Down);
        QCOMPARE(pending->row(), 2);
    }

    // Follows one sheet from the list through a refused submission, typing, saving and submitting,
    // and watches the other sheet stay untouched.
    void writeSaveAndSubmit()
    {
        frm考评小结输入 w(f_.session());
        w.resize(1300, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* pending = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* editor = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(pending->rows(), 3);
        QCOMPARE(child<QLabel>(w, u"Label1(7)"_s)->text(), u"2 份"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(13)"_s)->text(), u"0 份"_s);
        // The list's order is not taken for granted: sheet_ is in row 1 or in row 2.
        const int row = pending->textMatrix(1, 8).toLongLong() == sheet_ ? 1 : 2;

        clickCell(pending, row, 6);   // "小结"
        QVERIFY(child<QFrame>(w, u"Picture4"_s)->isVisible());
        // An item takes two rows, its name above and its text below. One item gives rows 0 and 1;
        // the two items in editorKeepsItsRow give four rows, with the texts in rows 1 and 3.
        QCOMPARE(editor->rows(), 2);
        QCOMPARE(editor->textMatrix(0, 0), u"服务质量"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(10)"_s)->text(), u"共 1 项"_s);
        QVERIFY(child<platform::ActionLabel>(w, u"Label1(4)"_s)->isEnabled());

        // Submitting before anything is stored is refused.
        f_.messages().answers << platform::Answer::Yes;
        QTest::mouseClick(child<platform::ActionLabel>(w, u"Label1(5)"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts().last(), u"还有项目的小结没有输入，请输入"_s);

        // Row 1 holds the item's text; the click brings up Text1 over it.
        clickCell(editor, 1, 0);
        auto* text = child<QPlainTextEdit>(w, u"Text1"_s);
        QVERIFY(text->isVisible());
        typeChinese(text, u"本季度满意度提升"_s);
        QCOMPARE(editor->textMatrix(1, 0), u"本季度满意度提升"_s);
        QTest::mouseClick(child<platform::ActionLabel>(w, u"Label1(4)"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts().last(), u"保存完成"_s);
        // NOT INDEXED makes SQLite read the table itself and not go through an index.
        QCOMPARE(one(u"SELECT 小结 FROM 考评表 NOT INDEXED WHERE 考评表索引ID = %1 AND 有小结 = 1"_s.arg(sheet_)),
                 u"本季度满意度提升"_s);

        // Choosing another list row does not change which sheet is submitted.
        clickCell(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s), row == 1 ? 2 : 1, 2);
        // The click above went to column 2 of the other row, which makes that row current but
        // leaves sheet_ in the editor. Submission must go by the editor: sheet_ gets the stamp and
        // second_ keeps none.
        f_.messages().answers << platform::Answer::Yes;
        QTest::mouseClick(child<platform::ActionLabel>(w, u"Label1(5)"_s), Qt::LeftButton);
        QCOMPARE(one(u"SELECT COALESCE(考评小结提交日期, '-') FROM 考评表索引 WHERE 考评表ID = %1"_s.arg(sheet_)),
                 u"2026-12-22 16:05:07.000"_s);
        QCOMPARE(one(u"SELECT COALESCE(考评小结提交日期, '-') FROM 考评表索引 WHERE 考评表ID = %1"_s.arg(second_)),
                 u"-"_s);
        // The counts were 2 and 0 at the start; the submitted sheet has moved from one list to the
        // other.
        QCOMPARE(child<QLabel>(w, u"Label1(7)"_s)->text(), u"1 份"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(13)"_s)->text(), u"1 份"_s);

        // Submitting again does nothing: the editor no longer holds an open sheet.
        const int shown = f_.messages().texts().size();
        QTest::mouseClick(child<platform::ActionLabel>(w, u"Label1(5)"_s), Qt::LeftButton);
        // An unchanged number of messages means that neither the question nor a refusal came up.
        QCOMPARE(f_.messages().texts().size(), shown);
    }
    // Only the 提交 cell, clicked or given Enter, asks to submit its own row's
    // sheet; moving, dragging and the caption never ask.
    // A long summary wraps in the summary column, which takes the grid's
    // width less 290 twips, and its row grows until every line shows; at a
    // wider window the column follows.
    void longSummaryReadsWhole()
    {
        // Holds a line break as well as long sentences, so the row's height must allow for both
        // the break and the wrapping.
        const QString summary = u"本季度客户满意度明显提升，投诉处理及时率达到百分之九十八，请继续保持。"
                                u"第二季度将加强夜间巡查和设备维护，确保全年安全无事故，并把维修回访做到每户。"_s
                                + u"\r\n"_s + u"第三点：节能改造按计划推进。"_s;
        // Written before the window is built, so the window reads it as a stored summary. Both
        // lines of the sheet get the text, but the editor shows only the flagged one.
        f_.db().exec(u"UPDATE 考评表 SET 小结 = ? WHERE 考评表索引ID = ?"_s, {summary, sheet_});
        frm考评小结输入 w(f_.session());
        QVERIFY(showAt(w, 640, 480));
        auto* pending = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* editor = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        clickCell(pending, pending->textMatrix(1, 8).toLongLong() == sheet_ ? 1 : 2, 6);
        QCOMPARE(editor->textMatrix(1, 0), summary);
        for (const QSize size : {QSize(640, 480), QSize(1024, 603), QSize(1400, 850)}) {
            w.resize(size);
            // At 96 dpi a pixel is 15 twips, so rounding to whole pixels shifts the width by at
            // most 7.5, within the 8 allowed. The check is retried because the column may follow
            // the resize only after further events.
            QTRY_VERIFY(qAbs(editor->colWidth(0) - (editor->widthTwips() - 290)) <= 8);   // whole pixels
            QVERIFY2(testing::readsWhole(editor, 1, 0), qPrintable(u"at %1×%2"_s.arg(size.width()).arg(size.height())));
        }
    }

    void submitFromItsCellOnly_data()
    {
        // Words the test looks for one by one: a leading "click", then "down", then a trailing
        // "enter", carried out in that order.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("answers");   // Y or N per question, in order
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("submitted");   // "first", "second" or "" for none
        QTest::newRow("click 提交") << u"click"_s << u"Y"_s << 1 << u"first"_s;
        // The Yes left in the queue would submit a sheet if Down asked again; one question and no
        // stamp show that it does not.
        QTest::newRow("No, then Down") << u"click down"_s << u"NY"_s << 1 << QString();
        QTest::newRow("No, then Enter") << u"click enter"_s << u"NY"_s << 2 << u"first"_s;
        // The click asks about row 1 and gets No, Down moves to row 2, and Enter asks there and
        // gets Yes, so the second sheet is submitted.
        QTest::newRow("No, Down, Enter") << u"click down enter"_s << u"NY"_s << 2 << u"second"_s;
        // The drag ends on row 1's 提交 cell but began in row 2, so it must not count as a click
        // there.
        QTest::newRow("drag onto 提交") << u"drag"_s << u"Y"_s << 0 << QString();
        QTest::newRow("caption") << u"caption"_s << u"Y"_s << 0 << QString();
        QTest::newRow("序 cell") << u"fixed"_s << u"Y"_s << 0 << QString();
    }
    void submitFromItsCellOnly()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, answers);
        QFETCH(int, questions);
        QFETCH(QString, submitted);
        // Both sheets complete, so a confirmed submission goes through.
        f_.db().exec(u"UPDATE 考评表 SET 小结 = '已写' WHERE 有小结 = 1"_s);
        frm考评小结输入 w(f_.session());
        w.resize(1300, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* pending = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(pending->rows(), 3);
        // Both ids are read before the gesture, since a submitted sheet leaves this list and the
        // rows move.
        const qint64 first = pending->textMatrix(1, 8).toLongLong();
        const qint64 second = pending->textMatrix(2, 8).toLongLong();
        for (QChar a : answers)
            f_.messages().answers << (a == u'Y' ? platform::Answer::Yes : platform::Answer::No);
        pending->setFocus();
        if (gesture.startsWith(u"click"_s))
            clickCell(pending, 1, 7);
        if (gesture.contains(u"down"_s))
            key(pending, Qt::Key_Down);
        if (gesture.endsWith(u"enter"_s))
            key(pending, Qt::Key_Return);
        if (gesture == u"drag"_s)
            dragCells(pending, 2, 2, 1, 7);
        // Row 0 is the heading of the 提交 column.
        if (gesture == u"caption"_s)
            clickCell(pending, 0, 7);
        if (gesture == u"fixed"_s)
            clickCell(pending, 2, 0);
        // Counts only this question, so other messages, such as one after a submission, do not
        // matter.
        QCOMPARE(f_.messages().texts().count(u"是否要提交小结？"_s), questions);
        // Reads the stamps of all sheets, so one put on the wrong sheet, or on both, fails the
        // comparison too.
        const QStringList stamped = f_.directly(
            u"SELECT 考评表ID FROM 考评表索引 NOT INDEXED WHERE 考评小结提交日期 IS NOT NULL"_s);
        const QStringList expected = submitted.isEmpty() ? QStringList()
                                     : QStringList{QString::number(submitted == u"first"_s ? first : second)};
        QCOMPARE(stamped, expected);
    }

    // The in-place editor writes the row it stands on, whatever row a drag
    // or a later press makes current.
    void editorKeepsItsRow()
    {
        // Two summary items are needed here, so that the drag has another text row to end on.
        const qint64 sheet = testing::addSheet(f_, {.number = u"KP01-SW-3"_s});
        testing::addLine(f_, sheet, {.item = u"服务质量"_s, .weight = 40, .summary = true});
        testing::addLine(f_, sheet, {.item = u"安全管理"_s, .weight = 30, .summary = true});
        frm考评小结输入 w(f_.session());
        w.resize(1300, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* pending = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // The new sheet may stand anywhere in the list, so its row is searched for by id.
        int row = 1;
        while (pending->textMatrix(row, 8).toLongLong() != sheet)
            ++row;
        clickCell(pending, row, 6);
        auto* editor = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(editor->rows(), 4);
        clickCell(editor, 1, 0);
        auto* text = child<QPlainTextEdit>(w, u"Text1"_s);
        QVERIFY(text->isVisible());
        typeChinese(text, u"第一项"_s);
        // Runs from the first item's text to the second's, which must close the editor rather than
        // carry it along to row 3.
        dragCells(editor, 1, 0, 3, 0);
        QVERIFY(!text->isVisible());
        // Sent to the hidden editor on purpose: the text must reach neither the row the drag ended
        // on nor the row the editor was opened for.
        typeChinese(text, u"不该写入"_s);
        QCOMPARE(editor->textMatrix(3, 0), QString());
        QTest::mouseClick(child<platform::ActionLabel>(w, u"Label1(4)"_s), Qt::LeftButton);
        // The first item keeps what was typed before the drag and the second is still NULL, so the
        // late text was not stored in either.
        QCOMPARE(f_.directly(u"SELECT COALESCE(小结, '-') FROM 考评表 NOT INDEXED WHERE 考评表索引ID = %1 ORDER BY ID"_s
                                 .arg(sheet)),
                 (QStringList{u"第一项"_s, u"-"_s}));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSummaryWindow)
#include "test_SummaryWindow.moc"
