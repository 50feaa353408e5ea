/*
 * Runs the works approval window in Qt Test by sending mouse clicks and key presses to child
 * widgets found by name, then checks what the user sees and what was stored. Each case first picks
 * a user, then builds the window on the shared fixture session, opens a project's sheet from a
 * list and acts on it. Results are read from three places: the widgets, the database queried
 * directly, and the fixture's records of messages, file dialogs and files opened. Scripted answers
 * to a dialog or message must be set before the click that raises it. Slots ending in _data supply
 * the rows for the test of the same name.
 */
#include "approvals/minorworks/frm工程立项审批.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using approvals::minorworks::frm工程立项审批;

// The minor-works window driven as a user does, on the demo projects.
class TestWorksWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Call before building the window: the pending lists and the identity note on the sheet depend
    // on the user in the session.
    void as(const QString& code, const QString& name)
    {
        // The whole user is blanked first, so nothing set for an earlier user survives beside the
        // new code and name.
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = code;
        fixture_.session().user.CurrentUserName = name;
    }
    // The pending list's row of a project at a post.
    static int rowOf(platform::FlexGrid* grid, const QString& number)
    {
        // Row 0 is the caption, so the search starts at 1; column 2 holds the project number.
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 2) == number)
                return r;
        // -1 rather than 0, because 0 is a real row, the caption.
        return -1;
    }
    // Several results are joined by commas, so comparing with a single value also proves that only
    // one row matched: two open steps would read "GW001,GW005", not "GW001".
    QString one(const QString& sql) { return fixture_.directly(sql).join(u','); }
    // A small file in the scratch folder, for the file dialog to answer.
    QString scratchFile(const QString& name)
    {
        // The file object is destroyed on return, which closes and flushes it, so the content is
        // on disk by the time a caller hands the path to the dialog. A short write counts as
        // failure: exactly the two bytes must be accepted.
        const QString path = fixture_.paths().scratchFolder() + u'/' + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write("PK") != 2)
            qFatal("cannot write a scratch file");
        return path;
    }

private slots:
    // Qt Test calls this before every test function and again for each data row, so an answer
    // written by one row is gone for the next.
    void init()
    {
        fixture_.reset();
        // The demo delegation from 陈静 to 杨磊 holds at this moment;
        // savingAfterTheDelegationEndedIsRefused moves the clock past its end.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        fixture_.messages().clear();
        fixture_.shell().clear();
        fixture_.fileDialogs().clear();
    }

    // The plain path for the post's own holder: open by the action cell, agree with an empty
    // opinion, and the project leaves the pending list.
    void theHolderAgreesFromTheList()
    {
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(34)"_s)->text(), u"2"_s);
        // The caption plus the two waiting projects that the label counts.
        QCOMPARE(list->rows(), 3);
        const int r = rowOf(list, u"LX2026-001"_s);
        QCOMPARE(list->textMatrix(r, 1), u"阳光花园"_s);
        QCOMPARE(list->textMatrix(r, 9), u"审批"_s);
        clickCell(list, r, 9);
        QVERIFY(child<QWidget>(w, u"Picture3"_s)->isVisible());
        QCOMPARE(child<QLabel>(w, u"Label1(29)"_s)->text(), u"工程编号【LX2026-001】"_s);
        // Empty because the holder acts in his own name; a delegate gets the identity note here.
        QCOMPARE(child<QLabel>(w, u"Label1(22)"_s)->text(), QString());
        auto* files = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(files->rows(), 3);

        QTest::mouseClick(child<QLabel>(w, u"Label1(12)"_s), Qt::LeftButton);
        // COLLATE BINARY compares the number exactly, whatever collation the column declares. A
        // NULL in either joined column would make the whole result NULL, so the match also shows
        // both were filled. The opinion box was left empty, and 同意 is stored as the opinion.
        QCOMPARE(one(u"SELECT 审批人 || '|' || 审批意见 FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = 'LX2026-001' AND 序 = 1"_s),
                 u"陈静|同意"_s);
        // Agreeing leaves exactly one step open, now at the next post.
        QCOMPARE(one(u"SELECT 岗位 FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = 'LX2026-001' AND 审批日期 IS NULL"_s),
                 u"GW001"_s);
        // The count falls from 2 to 1 in the same window, so the lists were reloaded after the
        // answer.
        QCOMPARE(child<QLabel>(w, u"Label1(34)"_s)->text(), u"1"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(35)"_s)->text(), u"2"_s);
        QVERIFY(!child<QWidget>(w, u"Picture3"_s)->isVisible());
    }

    // The whole answer by the keyboard: Enter on the project's row opens
    // it, Tab reaches "同意" and its focus mark shows, Space or Enter there
    // answers the project.
    void theHolderAgreesByTheKeys_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    // Checks both that the label can be reached by Tab and that it acts on the key, using the same
    // stored result as the mouse test.
    void theHolderAgreesByTheKeys()
    {
        QFETCH(int, press);
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        // QApplication::focusWidget() reports nothing unless a window of the application is
        // active, and the Tab steps below depend on it.
        makeActive(&w);
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Column 3 is a data cell: a single click makes the row current without opening the sheet,
        // leaving that to Enter.
        clickCell(list, rowOf(list, u"LX2026-001"_s), 3);
        key(list, Qt::Key_Return);
        QVERIFY(child<QWidget>(w, u"Picture3"_s)->isVisible());
        auto* agree = child<QLabel>(w, u"Label1(12)"_s);
        // Taken while the focus is elsewhere, as the picture to compare with once the label has
        // it.
        const QImage unmarked = agree->grab().toImage();
        // The limit of 40 ends the walk if the label is not in the tab order; the comparison that
        // follows then fails instead of the test hanging.
        for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != agree; ++tabs)
            keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), agree);
        QVERIFY2(agree->grab().toImage() != unmarked, "no focus mark on 同意");
        keyAtFocus(Qt::Key(press));
        QCOMPARE(one(u"SELECT 审批人 || '|' || 审批意见 FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = 'LX2026-001' AND 序 = 1"_s),
                 u"陈静|同意"_s);
        QVERIFY(!child<QWidget>(w, u"Picture3"_s)->isVisible());
    }

    // Each view takes the keys where its work starts, never on a field that
    // only shows the application: Down and Enter on a list open its row's
    // sheet with the keys in the opinion (a waiting project) or the files
    // (an answered one); the history pressed by the keys puts them in its
    // grid, its 返回 back in the sheet, and the sheet's 返回 on the list.
    void theKeysGoWhereEachViewsWorkStarts_data()
    {
        // The name of the grid to start from, then the name of the widget expected to hold the
        // keys once the sheet opens.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("sheetStart");
        QTest::addColumn<bool>("down");   // to the second row first
        QTest::newRow("waiting") << u"MSFlexGrid1"_s << u"Text2"_s << true;
        QTest::newRow("answered") << u"MSFlexGrid3"_s << u"MSFlexGrid2"_s << false;
    }
    // Follows one round trip, list to sheet to history and back, checking the focus after each
    // change of view.
    void theKeysGoWhereEachViewsWorkStarts()
    {
        QFETCH(QString, list);
        QFETCH(QString, sheetStart);
        QFETCH(bool, down);
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        makeActive(&w);
        auto* grid = child<platform::FlexGrid>(w, list);
        // The pending list is the one shown at first; the answered list has to be switched to
        // before it can be clicked.
        if (list == u"MSFlexGrid3"_s)
            QTest::mouseClick(child<QLabel>(w, u"Label1(31)"_s), Qt::LeftButton);
        QVERIFY(grid->isVisible());
        // Puts the focus and the current row on row 1. In the waiting case Down then moves to row
        // 2, so Enter acts on a row reached by key, not on the clicked one.
        clickCell(grid, 1, 3);
        if (down)
            keyAtFocus(Qt::Key_Down);
        keyAtFocus(Qt::Key_Return);
        QVERIFY(child<QWidget>(w, u"Picture3"_s)->isVisible());
        QWidget* start = child<QWidget>(w, sheetStart);
        QCOMPARE(QApplication::focusWidget(), start);
        // Tabs to the action and presses Space, with the same limit on steps as above. Returns
        // nothing, since QCOMPARE leaves its function by a plain return.
        const auto pressByTheKeys = [](QWidget* action) {
            for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != action; ++tabs)
                keyAtFocus(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), action);
            keyAtFocus(Qt::Key_Space);
        };
        pressByTheKeys(child<QWidget>(w, u"Label1(4)"_s));   // 其他人审批情况
        QVERIFY(child<QWidget>(w, u"Picture9"_s)->isVisible());
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, u"MSFlexGrid6"_s));
        pressByTheKeys(child<QWidget>(w, u"Label1(39)"_s));   // 返回 to the sheet
        // The same widget as when the sheet first opened, so coming back from the history restores
        // the starting place and does not leave the keys on the button.
        QCOMPARE(QApplication::focusWidget(), start);
        pressByTheKeys(child<QWidget>(w, u"Label1(13)"_s));   // 返回 to the list
        QVERIFY(grid->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
    }

    // What each gesture on the pending list opens, and that "同意" then
    // answers the project on the sheet and no other.
    void gesturesOnThePendingList_data()
    {
        // A short name for the gesture, which the test maps to clicks and keys in its chain of
        // branches.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("opened");   // the project on the sheet; empty: the list stays
        QTest::newRow("click a data cell") << u"data"_s << QString();
        QTest::newRow("click 审批") << u"action"_s << u"LX2026-002"_s;
        QTest::newRow("click the fixed column") << u"fixed"_s << QString();
        QTest::newRow("double click") << u"double"_s << u"LX2026-002"_s;
        // Moving onto the action cell by key must not act like a click on it; only Enter does.
        QTest::newRow("arrow key onto 审批") << u"arrow"_s << QString();
        QTest::newRow("Enter on 审批") << u"enter"_s << u"LX2026-002"_s;
        QTest::newRow("Enter on a data cell") << u"enter on data"_s << u"LX2026-002"_s;
        // The sheet is already open for LX2026-001 when the list gets the arrow key, so the
        // project on the sheet must stay the same although the list's current row may move.
        QTest::newRow("Down after 审批") << u"down after"_s << u"LX2026-001"_s;
        QTest::newRow("caption click") << u"caption"_s << QString();
    }
    // Performs one gesture, checks which view shows, and if a sheet opened, agrees there and
    // checks which project the database says was answered.
    void gesturesOnThePendingList()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, opened);
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        list->setFocus();
        // The order of the two projects is looked up, not assumed. The branches below derive the
        // key from it: with first at 1 and second at 2 the key is Down, the other way round it is
        // Up.
        const int first = rowOf(list, u"LX2026-001"_s);
        const int second = rowOf(list, u"LX2026-002"_s);
        QVERIFY(first >= 1 && second >= 1);
        // The steps open before the gesture. The check at the end looks only at these, so steps
        // that the demo data already had answered cannot count.
        const QStringList waiting = fixture_.directly(u"SELECT ID FROM 零星工程审批表 WHERE 审批日期 IS NULL"_s);
        if (gesture == u"data"_s)
            clickCell(list, second, 3);
        else if (gesture == u"action"_s)
            clickCell(list, second, 9);
        else if (gesture == u"fixed"_s)
            clickCell(list, second, 0);
        else if (gesture == u"double"_s)
            clickCell(list, second, 3, true);
        else if (gesture == u"arrow"_s) {
            // Opening and leaving the first project puts the list's current cell in column 9, so
            // one arrow key lands on the action cell of the other project.
            clickCell(list, first, 9);
            QTest::mouseClick(child<QLabel>(w, u"Label1(13)"_s), Qt::LeftButton);   // back to the list
            key(list, second > first ? Qt::Key_Down : Qt::Key_Up);
        } else if (gesture == u"enter"_s) {
            // Starts one column to the left and steps right, because a click on column 9 itself
            // would open the sheet before Enter is tried.
            clickCell(list, second, 8);
            key(list, Qt::Key_Right);
            key(list, Qt::Key_Return);
        } else if (gesture == u"enter on data"_s) {
            // The click marks the first project and the arrow moves to the second, so Enter must
            // follow the current row and not the last click.
            clickCell(list, first, 3);
            key(list, second > first ? Qt::Key_Down : Qt::Key_Up);
            key(list, Qt::Key_Return);
        } else if (gesture == u"down after"_s) {
            clickCell(list, first, 9);
            key(list, second > first ? Qt::Key_Down : Qt::Key_Up);
        } else if (gesture == u"caption"_s)
            clickCell(list, 0, 9);
        auto* sheet = child<QWidget>(w, u"Picture3"_s);
        QCOMPARE(sheet->isVisible(), !opened.isEmpty());
        // With no sheet open there is nothing to agree to, so these cases end once the list is
        // seen to be still there.
        if (opened.isEmpty()) {
            QVERIFY(child<QWidget>(w, u"Picture2"_s)->isVisible());
            return;
        }
        QCOMPARE(child<QLabel>(w, u"Label1(29)"_s)->text(), u"工程编号【"_s + opened + u"】"_s);
        QTest::mouseClick(child<QLabel>(w, u"Label1(12)"_s), Qt::LeftButton);
        // Of the steps that were waiting, those now dated must belong to the opened project alone.
        // Had a second project been answered too, the result would be two numbers joined by a
        // comma.
        QCOMPARE(one(u"SELECT DISTINCT 编号 COLLATE BINARY FROM 零星工程审批表 WHERE 审批日期 IS NOT NULL AND ID IN ("_s
                     + waiting.join(u',') + u")"_s),
                 opened);
    }

    // 查看 opens the file of its own row, by click or Enter; a key that
    // moves to another row opens nothing.
    void gesturesOnTheFiles()
    {
        // Walks the file grid by keys, checking after each move that nothing was opened and no
        // dialog was raised.
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        clickCell(list, rowOf(list, u"LX2026-001"_s), 9);
        auto* files = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        int pdf = -1;
        for (int r = 1; r < files->rows(); ++r)
            if (files->textMatrix(r, 0).endsWith(u".pdf"_s))
                pdf = r;
        QVERIFY(pdf >= 1);
        // The project has two files, in rows 1 and 2, so the other one is row 2 when the pdf is in
        // row 1, and row 1 otherwise.
        const int other = pdf == 1 ? 2 : 1;
        files->setFocus();
        clickCell(files, other, 0);   // the name: shows, opens nothing
        QVERIFY(fixture_.shell().opened.isEmpty());
        // Two steps from the name in column 0 to 查看 in column 2, still on the other file's row.
        key(files, Qt::Key_Right);
        key(files, Qt::Key_Right);
        key(files, other < pdf ? Qt::Key_Down : Qt::Key_Up);   // onto the pdf's 查看
        QVERIFY(fixture_.shell().opened.isEmpty());
        // Both records are checked because the other file would not show up as an opened file:
        // viewing it asks for a folder instead.
        QVERIFY(fixture_.fileDialogs().asked.isEmpty());
        key(files, Qt::Key_Return);
        QCOMPARE(fixture_.shell().opened.size(), 1);
        QVERIFY(fixture_.shell().opened[0].endsWith(u".pdf"_s));
        key(files, other < pdf ? Qt::Key_Up : Qt::Key_Down);   // off it again: nothing more opens
        QCOMPARE(fixture_.shell().opened.size(), 1);
        QVERIFY(fixture_.fileDialogs().asked.isEmpty());
        QVERIFY(fixture_.shell().started.isEmpty());
    }

    // A delegate sees the holder's projects beside his own, and his answer is stored under the
    // holder's name with a note of who gave it.
    void theDelegateSeesTheNoteAndDisagreeingNeedsAnOpinion()
    {
        as(u"0006"_s, u"杨磊"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Two projects come through the delegation and one is his own; when the delegation has
        // ended the same label reads 1.
        QCOMPARE(child<QLabel>(w, u"Label1(34)"_s)->text(), u"3"_s);
        list->setFocus();
        clickCell(list, rowOf(list, u"LX2026-001"_s), 3, true);
        QCOMPARE(child<QLabel>(w, u"Label1(22)"_s)->text(), u"你现在的审批身份：工程部 经理 陈静"_s);

        // Refusing with an empty box gives only the message. The sheet stays open, so agreeing can
        // be tried next on the same project.
        QTest::mouseClick(child<QLabel>(w, u"Label1(18)"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入审批意见"_s});
        QCOMPARE(fixture_.messages().shown[0].title, platform::programTitle());
        QCOMPARE(one(u"SELECT COUNT(*) FROM 零星工程审批表 WHERE 审批日期 IS NOT NULL AND 编号 COLLATE BINARY = 'LX2026-001'"_s),
                 u"0"_s);

        // Agreeing needs no opinion. The stored text is 同意, then CR LF and the note, while name
        // and number are those of the holder, 0005.
        QTest::mouseClick(child<QLabel>(w, u"Label1(12)"_s), Qt::LeftButton);
        QCOMPARE(one(u"SELECT 审批人 || '|' || 审批人工号 || '|' || 审批意见 FROM 零星工程审批表"
                     " WHERE 编号 COLLATE BINARY = 'LX2026-001' AND 序 = 1"_s),
                 u"陈静|0005|同意\r\n由杨磊经授权代为审批"_s);
    }

    // The answered list opens the same sheet, but with the stored opinion in the box and the
    // buttons for agreeing and adding files hidden.
    void anAnsweredRowOpensReadOnly()
    {
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        QTest::mouseClick(child<QLabel>(w, u"Label1(31)"_s), Qt::LeftButton);
        auto* answered = child<platform::FlexGrid>(w, u"MSFlexGrid3"_s);
        QVERIFY(answered->isVisible());
        QCOMPARE(answered->textMatrix(1, 1), u"翠湖苑"_s);
        QCOMPARE(answered->textMatrix(1, 9), u"查看"_s);
        clickCell(answered, 1, 9);
        QCOMPARE(child<QLabel>(w, u"Label1(6)"_s)->text(), u"工程立项审批单 [审批中]"_s);
        QCOMPARE(child<QPlainTextEdit>(w, u"Text2"_s)->toPlainText(), u"急修项目，同意更换"_s);
        QVERIFY(!child<QLabel>(w, u"Label1(12)"_s)->isVisible());
        QVERIFY(!child<QLabel>(w, u"Label1(17)"_s)->isVisible());
        // Returning from an answered row never asks about the opinion.
        QTest::keyClicks(child<QPlainTextEdit>(w, u"Text2"_s), u"x"_s);
        QTest::mouseClick(child<QLabel>(w, u"Label1(13)"_s), Qt::LeftButton);
        QVERIFY(fixture_.messages().shown.isEmpty());
        QVERIFY(answered->isVisible());
    }

    // "同意" or "添加附件" on a row answered meanwhile writes nothing: the
    // message, a reload and the list.
    void aStaleRowGivesAMessageAndAReload_data()
    {
        // The widget name of the button to press; both must refuse in the same way.
        QTest::addColumn<QString>("button");
        QTest::newRow("同意") << u"Label1(12)"_s;
        QTest::newRow("添加附件") << u"Label1(17)"_s;
    }
    void aStaleRowGivesAMessageAndAReload()
    {
        QFETCH(QString, button);
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // The sheet must be open before the update, so that the window still holds the step as it
        // was when waiting.
        clickCell(list, rowOf(list, u"LX2026-001"_s), 9);
        fixture_.db().exec(u"UPDATE 零星工程审批表 SET 审批日期 = '2026-12-11', 审批人 = '杨磊', 同意 = 1"
                           " WHERE 编号 = 'LX2026-001'"_s);
        // NOT INDEXED makes SQLite count from the table itself and not through an index.
        const QString files = u"SELECT COUNT(*) FROM 零星工程附件 NOT INDEXED"_s;
        const QString before = one(files);
        // Ready for the 添加附件 case, so that a missing file cannot be the reason why nothing is
        // added.
        fixture_.fileDialogs().answers = {scratchFile(u"报价.xlsx"_s)};
        QTest::mouseClick(child<QLabel>(w, button), Qt::LeftButton);
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QCOMPARE(fixture_.messages().shown[0].text, approvals::minorworks::texts::stepGone);
        QCOMPARE(child<QLabel>(w, u"Label1(34)"_s)->text(), u"1"_s);
        // One name and no comma: the earlier answer stands and no further step was created for the
        // project.
        QCOMPARE(one(u"SELECT 审批人 FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = 'LX2026-001'"_s), u"杨磊"_s);
        QCOMPARE(one(files), before);
        QVERIFY(list->isVisible());
        QVERIFY(!child<QWidget>(w, u"Picture3"_s)->isVisible());
    }

    // After the delegation ends, "返回" → "是" stores nothing: the message,
    // and the lists as they stand now.
    void savingAfterTheDelegationEndedIsRefused()
    {
        as(u"0006"_s, u"杨磊"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(34)"_s)->text(), u"3"_s);
        clickCell(list, rowOf(list, u"LX2026-001"_s), 9);
        // COALESCE turns a NULL opinion into '-', so an empty text written by mistake would differ
        // from no opinion at all.
        const QString stored = u"SELECT COALESCE(审批意见, '-') FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = 'LX2026-001'"_s;
        const QString before = one(stored);
        QTest::keyClicks(child<QPlainTextEdit>(w, u"Text2"_s), u"see the site"_s);
        // Moved only after the sheet is open and text typed: the right to answer held at opening
        // and has lapsed by the time of saving.
        fixture_.clock().fix(QDateTime(QDate(2031, 1, 1), QTime(9, 0)));
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QLabel>(w, u"Label1(13)"_s), Qt::LeftButton);
        // The order matters: first the question, answered with Yes, and only then the refusal from
        // the attempt to save.
        QCOMPARE(fixture_.messages().texts(),
                 (QStringList{u"审批意见有修改，是否要保存"_s, approvals::minorworks::texts::stepGone}));
        QCOMPARE(one(stored), before);
        // Down from 3: the two delegated projects are gone and only his own remains.
        QCOMPARE(child<QLabel>(w, u"Label1(34)"_s)->text(), u"1"_s);
        QVERIFY(list->isVisible());
        QVERIFY(!child<QWidget>(w, u"Picture3"_s)->isVisible());
    }

    // The estates only name the applicants: when they cannot be read the
    // window says so and still lists the rows.
    void theListsLoadWithoutTheEstates()
    {
        // Dropped before the window is built, so its very first load meets the missing table.
        fixture_.db().exec(u"DROP TABLE 设置管理处"_s);
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        QCOMPARE(fixture_.messages().shown.size(), 1);
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(34)"_s)->text(), u"2"_s);
        QCOMPARE(list->rows(), 3);
        // The row is found by its number although the applicant's name in column 1 is blank.
        QCOMPARE(list->textMatrix(rowOf(list, u"LX2026-001"_s), 1), QString());
    }

    // Who answers is settled when the answer is written: a delegate who has
    // meanwhile become the post's holder answers in his own name, no note.
    void theApproverIsSettledAtTheAnswer()
    {
        as(u"0006"_s, u"杨磊"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        clickCell(list, rowOf(list, u"LX2026-001"_s), 9);
        QCOMPARE(child<QLabel>(w, u"Label1(22)"_s)->text(), u"你现在的审批身份：工程部 经理 陈静"_s);
        // Done while the sheet still shows the delegate's note, so an approver remembered from
        // opening the sheet would store 陈静 and 0005.
        fixture_.db().exec(u"UPDATE 岗位信息New SET 工号 = '0006' WHERE 岗位代号 = 'GW005'"_s);
        QTest::mouseClick(child<QLabel>(w, u"Label1(12)"_s), Qt::LeftButton);
        QVERIFY(fixture_.messages().shown.isEmpty());
        QCOMPARE(one(u"SELECT 审批人 || '|' || 审批人工号 || '|' || 审批意见 FROM 零星工程审批表"
                     " WHERE 编号 COLLATE BINARY = 'LX2026-001' AND 序 = 1"_s),
                 u"杨磊|0006|同意"_s);
    }

    // A pdf goes to the shell to be opened, while the .bat is only copied to a folder the user
    // picks and is neither opened nor started.
    void viewingFilesNeverRunsAScript()
    {
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        clickCell(list, rowOf(list, u"LX2026-001"_s), 9);
        auto* files = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        int pdf = -1, bat = -1;
        // The conditional picks which variable receives the row number. With one pdf and one other
        // file, each variable ends up with its own row.
        for (int r = 1; r < files->rows(); ++r)
            (files->textMatrix(r, 0).endsWith(u".pdf"_s) ? pdf : bat) = r;
        clickCell(files, pdf, 2);
        QCOMPARE(fixture_.shell().opened.size(), 1);
        QVERIFY(fixture_.shell().opened[0].endsWith(u".pdf"_s));
        QTemporaryDir folder;
        fixture_.fileDialogs().answers = {folder.path()};
        clickCell(files, bat, 2);
        // Still the one entry from the pdf: the second click added nothing to the files opened.
        QCOMPARE(fixture_.shell().opened.size(), 1);
        QVERIFY(fixture_.shell().started.isEmpty());
        QVERIFY(QFile::exists(folder.path() + u"/报价计算.bat"_s));
    }

    // One long visit to a single sheet: add a file, read the history, return and save an edited
    // opinion on leaving.
    void addingAFileAndTheHistory()
    {
        as(u"0005"_s, u"陈静"_s);
        frm工程立项审批 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 800));
        auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        clickCell(list, rowOf(list, u"LX2026-002"_s), 9);
        fixture_.fileDialogs().answers = {scratchFile(u"报价.xlsx"_s)};
        QTest::mouseClick(child<QLabel>(w, u"Label1(17)"_s), Qt::LeftButton);
        auto* files = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        // The caption and the new file, so the project had none before; the stored 序 accordingly
        // starts at 1.
        QCOMPARE(files->rows(), 2);
        QCOMPARE(files->textMatrix(1, 0), u"报价.xlsx"_s);
        QCOMPARE(one(u"SELECT 性质 || '|' || 序 FROM 零星工程附件 WHERE 编号 COLLATE BINARY = 'LX2026-002'"_s), u"审批|1"_s);

        // Answered elsewhere meanwhile: a long opinion, and one of two short lines.
        fixture_.db().exec(u"INSERT INTO 零星工程审批表 (编号, 序, 部门, 岗位, 审批人, 审批日期, 同意, 审批意见)"
                           " VALUES ('LX2026-002', 0, '0105', 'GW006', '杨磊', '2026-12-10', 1, ?),"
                           " ('LX2026-002', 0, '0105', 'GW006', '杨磊', '2026-12-10', 0, ?)"_s,
                           {QString(300, u'长'), u"一\r\n二"_s});
        QTest::mouseClick(child<QLabel>(w, u"Label1(4)"_s), Qt::LeftButton);
        auto* history = child<platform::FlexGrid>(w, u"MSFlexGrid6"_s);
        QVERIFY(child<QWidget>(w, u"Picture9"_s)->isVisible());
        // The caption and four steps, of which rows 1 and 2 are the two inserted above and row 3
        // is still waiting.
        QCOMPARE(history->rows(), 5);
        QCOMPARE(history->textMatrix(1, 3), u"同意"_s);
        QCOMPARE(history->textMatrix(2, 3), u"不同意"_s);
        QCOMPARE(history->textMatrix(3, 2), u"等待审批"_s);
        // Row 3 serves as the measure of an ordinary row; 300 wide characters must wrap to more
        // than twice its height.
        QVERIFY(history->rowHeight(1) > 2 * history->rowHeight(3));
        // Each opinion reads whole in its column: the long one wrapped, the
        // one of two short lines in a row grown to both of them.
        QVERIFY(testing::readsWhole(history, 1, 4));
        QVERIFY(testing::readsWhole(history, 2, 4));
        QVERIFY(history->fittingWidth(1, 2) <= history->colWidth(2));   // the answer's date and time
        QVERIFY(history->rowHeight(2) > history->rowHeight(3));

        // Back on the sheet, an edited opinion is offered for saving.
        QTest::mouseClick(child<QLabel>(w, u"Label1(39)"_s), Qt::LeftButton);
        auto* box = child<QPlainTextEdit>(w, u"Text2"_s);
        // Typed with a real Return between the words, so the line break comes from the box itself
        // and its stored form can be checked.
        QTest::keyClicks(box, u"ok"_s);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, u"again"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        // Leaving with changed text raises the question, and the Yes set just before makes the
        // window save the opinion to the step.
        QTest::mouseClick(child<QLabel>(w, u"Label1(13)"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"审批意见有修改，是否要保存"_s});
        QCOMPARE(fixture_.messages().shown[0].title, platform::programTitle());
        // The two typed lines are stored as the boxes give them, CR LF between.
        QCOMPARE(one(u"SELECT 审批意见 FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = 'LX2026-002' AND 岗位 COLLATE BINARY = 'GW005'"_s),
                 u"ok\r\nagain"_s);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the output of moc has to be included here,
// after the class, for its slots to be found and run.
QUENLOR_GUARDED_TEST_MAIN(TestWorksWindow)
#include "test_WorksWindow.moc"
