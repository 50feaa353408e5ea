/*
 * Drives the phrase settings window as a user would, with clicks, keys and button presses, and
 * compares three things: the list in the grid, the text in the box and the rows in the database.
 * Child widgets are looked up by object name, so those names are part of what the tests rely on.
 * Each test logs a user in before it constructs the window, and queues replies to the window's
 * questions before the action that raises them. The fixture records the questions asked, so their
 * wording can be compared too.
 */
#include "documents/phrases/frm常用审批用语设置.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using Window = documents::frm常用审批用语设置;

class TestApprovalPhraseWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // 张伟 (0001) has three phrases, 刘洋 (0004) none
    platform::Db& db() { return fixture_.db(); }

    static platform::FlexGrid* grid(const Window& w) { return w.findChild<platform::FlexGrid*>(u"MSFlexGrid1"_s); }
    static QPlainTextEdit* box(const Window& w) { return w.findChild<QPlainTextEdit*>(u"Text1"_s); }
    // Command1 switches between 新增 and 取消, Command2 saves the box, Command3 deletes the current
    // phrase after a question, and Command4 leaves the window.
    static QPushButton* button(const Window& w, int n)
    {
        return w.findChild<QPushButton*>(u"Command%1"_s.arg(n));
    }
    // Row 0 holds the captions, so phrases start at row 1. Number and text are joined by a space,
    // for example "2 同意，请按规定办理", which lets one comparison check both the renumbering and the
    // order. A grid with captions only gives an empty list.
    static QStringList listed(const Window& w)
    {
        QStringList out;
        for (int r = 1; r < grid(w)->rows(); ++r)
            out.append(grid(w)->textMatrix(r, 0) + u' ' + grid(w)->textMatrix(r, 1));
        return out;
    }
    QStringList stored(const QString& owner)
    {
        QStringList out;
        for (const auto& r : db().query(u"SELECT 关联信息 FROM 个性化设置 WHERE 员工编号 = ? ORDER BY ID"_s, {owner}))
            out.append(r.text(u"关联信息"_s));
        return out;
    }
    void logInAs(const QString& code) { fixture_.session().user.CurrentUserCode = code; }

private slots:
    // Nobody is logged in here, so every test has to call logInAs before it builds its window.
    void init() { fixture_.reset(); }

    void showsTheUsersPhrasesReadyToEdit()
    {
        logInAs(u"0001"_s);
        Window w(fixture_.session());
        QCOMPARE(w.objectName(), u"frm常用审批用语设置"_s);
        QCOMPARE(w.windowTitle(), u"常用审批用语设置"_s);
        w.show();
        QCOMPARE(listed(w), (QStringList{u"1 同意"_s, u"2 同意，请按规定办理"_s, u"3 不同意，请补充材料后重新提交"_s}));
        // The last phrase is the current row on opening, while the box is still empty.
        // confirmingAtOnceSavesTheEmptyBoxIntoTheLastPhrase shows what follows from this pair.
        QCOMPARE(grid(w)->row(), 3);
        QCOMPARE(button(w, 1)->text(), u"新增"_s);
        QVERIFY(button(w, 3)->isEnabled());
        QVERIFY(box(w)->toPlainText().isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::clickCell(grid(w), 2, 1);
        QCOMPARE(box(w)->toPlainText(), u"同意，请按规定办理"_s);
        // A click selects the whole phrase in the box, so typing straight away replaces it. Tests
        // that want to append have to move the cursor first.
        QCOMPARE(box(w)->textCursor().selectedText(), u"同意，请按规定办理"_s);
    }

    // Phrases reached by the arrows leave the keys on the list: the second
    // Down chooses the third phrase, and 删除 deletes that one.
    void theArrowsKeepTheKeysOnTheList()
    {
        logInAs(u"0001"_s);
        Window w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        testing::drive::clickCell(grid(w), 1, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box(w)));   // a click goes to the phrase
        // The click has moved the focus to the box, so it must be brought back to the grid before
        // the arrows can act on the list.
        testing::drive::tabInto(grid(w));
        for (int row : {2, 3}) {
            // The key goes to whichever widget has the focus, not to the grid by name. Had the
            // first Down moved the focus to the box, the second would land there and row 3 would
            // not be reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid(w)));
            QCOMPARE(grid(w)->row(), row);
        }
        QCOMPARE(box(w)->toPlainText(), u"不同意，请补充材料后重新提交"_s);
        // The question is raised while the click is being handled, so the reply has to be waiting
        // beforehand.
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(button(w, 3), Qt::LeftButton);
        QCOMPARE(fixture_.directly(u"SELECT 关联信息 FROM 个性化设置 WHERE 员工编号 COLLATE BINARY = '0001' ORDER BY ID"_s),
                 (QStringList{u"同意"_s, u"同意，请按规定办理"_s}));
    }

    // Esc asks before a phrase typed and not saved goes, and Enter at the
    // question keeps it; a phrase left as shown, or saved, goes without a
    // question, and 退出 leaves at once.
    void escAsksBeforeATypedPhraseGoes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("leave");   // "Esc" or the button's name
        QTest::addColumn<int>("answer");      // -1: none expected; -2: Enter answers it
        QTest::addColumn<bool>("stays");
        QTest::newRow("not typed") << QString() << false << u"Esc"_s << -1 << false;
        QTest::newRow("typed, kept") << u" OK"_s << false << u"Esc"_s << int(platform::Answer::No) << true;
        QTest::newRow("typed, dropped") << u" OK"_s << false << u"Esc"_s << int(platform::Answer::Yes) << false;
        QTest::newRow("typed, Enter") << u" OK"_s << false << u"Esc"_s << -2 << true;
        QTest::newRow("typed and saved") << u" OK"_s << true << u"Esc"_s << -1 << false;
        QTest::newRow("typed, 退出") << u" OK"_s << false << u"Command4"_s << -1 << false;
    }
    void escAsksBeforeATypedPhraseGoes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        QFETCH(QString, leave);
        QFETCH(int, answer);
        QFETCH(bool, stays);
        logInAs(u"0001"_s);
        Window w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        testing::drive::clickCell(grid(w), 2, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box(w)));
        // Ctrl+End drops the selection left by the click and puts the cursor after the last
        // character. Without it, " OK" would replace the phrase instead of extending it to
        // "同意，请按规定办理 OK".
        QTest::keyClick(box(w), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box(w), typed);
        const QString shown = u"同意，请按规定办理"_s + typed;
        QCOMPARE(box(w)->toPlainText(), shown);
        if (saved) {
            QTest::mouseClick(button(w, 2), Qt::LeftButton);
            QCOMPARE(stored(u"0001"_s).value(1), shown);
            // Saving was done with the mouse on a button, so the box is clicked again to have the
            // focus before Esc. The point lies 4 pixels inside the bottom right corner of the
            // viewport.
            QTest::mouseClick(box(w)->viewport(), Qt::LeftButton, {}, box(w)->viewport()->rect().bottomRight() - QPoint(4, 4));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box(w)));
        }
        // With -1 nothing is queued, and the comparison of the recorded texts below then expects
        // no question at all. Both -2 and the real answers expect exactly one.
        if (answer >= 0)
            fixture_.messages().answers.append(platform::Answer(answer));
        else if (answer == -2)
            fixture_.messages().answerByEnter();
        if (leave == u"Esc"_s)
            QTest::keyClick(box(w), Qt::Key_Escape);
        else
            QTest::mouseClick(w.findChild<QPushButton*>(leave), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(),
                 answer != -1 ? QStringList{u"常用语已修改，是否放弃修改？"_s} : QStringList());
        QCOMPARE(w.isVisible(), stays);
        if (stays)
            QCOMPARE(box(w)->toPlainText(), shown);
        // The table changes only through the save button. Dropping the typed text, keeping it in
        // the box and leaving by 退出 all leave the second phrase as it was.
        QCOMPARE(stored(u"0001"_s).value(1), saved ? shown : u"同意，请按规定办理"_s);
    }

    void withoutPhrasesOnlyANewOneCanBeEntered()
    {
        logInAs(u"0004"_s);
        Window w(fixture_.session());
        w.show();
        QCOMPARE(grid(w)->rows(), 1);
        // Called directly because the grid has only its caption row and there is no phrase to
        // click. The handler must cope with that and leave the form entering a new phrase.
        w.MSFlexGrid1_Click();
        QCOMPARE(button(w, 1)->text(), u"取消"_s);
        QVERIFY(!button(w, 3)->isEnabled());
        button(w, 1)->click();   // "取消" with nothing to go back to
        QCOMPARE(button(w, 1)->text(), u"取消"_s);
    }

    void addsEditsAndDeletesAPhrase()
    {
        logInAs(u"0004"_s);
        Window w(fixture_.session());
        w.show();
        // User 0004 has no phrases, so this click ends in the entry of a new phrase whatever the
        // caption was before it.
        button(w, 1)->click();
        QCOMPARE(button(w, 1)->text(), u"取消"_s);
        box(w)->setPlainText(u"同意，按预算执行"_s);
        button(w, 2)->click();
        QCOMPARE(listed(w), QStringList{u"1 同意，按预算执行"_s});
        QCOMPARE(stored(u"0004"_s), QStringList{u"同意，按预算执行"_s});
        QCOMPARE(button(w, 1)->text(), u"新增"_s);
        QVERIFY(button(w, 3)->isEnabled());

        box(w)->setPlainText(u"已阅'同意'"_s);   // the phrase added in this showing at once
        button(w, 2)->click();
        // Still one row: the second save changed the phrase just added instead of adding another.
        // The apostrophes must survive both the save and the question asked on deletion.
        QCOMPARE(listed(w), QStringList{u"1 已阅'同意'"_s});
        QCOMPARE(stored(u"0004"_s), QStringList{u"已阅'同意'"_s});

        // No reply is queued here, and the deletion still goes through, so this test depends on
        // the fixture's default reply to a yes/no question.
        button(w, 3)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"确认要删除 已阅'同意' ?"_s});
        QCOMPARE(fixture_.messages().shown.first().buttons, platform::Buttons::YesNo);
        QCOMPARE(grid(w)->rows(), 1);
        QVERIFY(stored(u"0004"_s).isEmpty());
        QCOMPARE(button(w, 1)->text(), u"取消"_s);   // the list is empty: new phrase
        QVERIFY(!button(w, 3)->isEnabled());
    }

    void deletingOneOfSeveralRenumbers_data()
    {
        QTest::addColumn<platform::Answer>("answer");
        QTest::addColumn<QStringList>("left");
        // With the second of three phrases gone, the third moves up and is shown as number 2. The
        // numbers follow the position in the list, not the stored ids.
        QTest::newRow("yes") << platform::Answer::Yes << QStringList{u"1 同意"_s, u"2 不同意，请补充材料后重新提交"_s};
        QTest::newRow("no") << platform::Answer::No
                            << QStringList{u"1 同意"_s, u"2 同意，请按规定办理"_s, u"3 不同意，请补充材料后重新提交"_s};
    }
    void deletingOneOfSeveralRenumbers()
    {
        QFETCH(platform::Answer, answer);
        QFETCH(QStringList, left);
        logInAs(u"0001"_s);
        Window w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::clickCell(grid(w), 2, 1);
        fixture_.messages().answers = {answer};
        button(w, 3)->click();
        QCOMPARE(listed(w), left);
        // The count in the table must agree with the grid: two rows after yes, three after no.
        QCOMPARE(stored(u"0001"_s).size(), left.size());
    }

    // However the user makes a phrase row current, the box shows that
    // phrase and "确定" saves into it and no other; a caption click keeps
    // the phrase shown before.
    void theShownPhraseIsTheOneSaved_data()
    {
        // A gesture is a word and its numbers: "click 2 1" is row 2, column 1; "drag 1 2" goes
        // from row 1 to row 2 in column 1; "down 1" and "caption 1" first click row 1. The row
        // column is the phrase expected to be shown afterwards.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("row");
        QTest::newRow("data cell") << u"click 2 1"_s << 2;
        QTest::newRow("number column") << u"click 1 0"_s << 1;
        QTest::newRow("drag") << u"drag 1 2"_s << 2;
        QTest::newRow("arrow key") << u"down 1"_s << 2;
        QTest::newRow("caption") << u"caption 1"_s << 1;
    }
    void theShownPhraseIsTheOneSaved()
    {
        QFETCH(QString, gesture);
        QFETCH(int, row);
        logInAs(u"0001"_s);
        Window w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        platform::FlexGrid* g = grid(w);
        const QStringList step = gesture.split(u' ');
        const int at = step[1].toInt();
        if (step[0] == u"click")
            testing::drive::clickCell(g, at, step[2].toInt());
        else if (step[0] == u"drag")
            testing::drive::dragCells(g, at, 1, step[2].toInt(), 1);
        else {
            // Both remaining gestures start from a chosen phrase. Down then moves on to the next
            // row, whereas the click on caption row 0 must not change which phrase is being
            // edited.
            testing::drive::clickCell(g, at, 1);
            if (step[0] == u"down")
                testing::drive::key(g, Qt::Key_Down);
            else
                testing::drive::clickCell(g, 0, 1);
        }
        const QStringList before = stored(u"0001"_s);
        // Grid rows count from 1 because of the captions and the list counts from 0, so row 2 is
        // before[1].
        QCOMPARE(box(w)->toPlainText(), before.at(row - 1));
        box(w)->setPlainText(u"改过的用语"_s);
        button(w, 2)->click();
        QStringList after = before;
        // Just one entry is replaced in the expected list, so comparing the whole list also
        // catches a save that touched a neighbouring phrase.
        after[row - 1] = u"改过的用语"_s;
        QCOMPARE(fixture_.directly(u"SELECT 关联信息 FROM 个性化设置 NOT INDEXED WHERE 员工编号 = '0001' COLLATE BINARY ORDER BY ID"_s),
                 after);
        QCOMPARE(g->textMatrix(row, 1), u"改过的用语"_s);
    }

    void confirmingAtOnceSavesTheEmptyBoxIntoTheLastPhrase()
    {
        logInAs(u"0001"_s);
        Window w(fixture_.session());
        w.show();
        // Nothing was clicked, so the box is empty while row 3 is current. The save therefore
        // writes an empty text over the third phrase, and the row itself stays in both the grid
        // and the table.
        button(w, 2)->click();
        QCOMPARE(stored(u"0001"_s),
                 (QStringList{u"同意"_s, u"同意，请按规定办理"_s, QString()}));
        QCOMPARE(grid(w)->textMatrix(3, 1), QString());
        QCOMPARE(stored(u"0003"_s).size(), 1);
    }

    void aLongPhraseMakesItsRowTaller()
    {
        logInAs(u"0004"_s);
        Window w(fixture_.session());
        w.show();
        button(w, 1)->click();
        box(w)->setPlainText(QString(200, u'长'));
        button(w, 2)->click();
        // The caption row serves as the height of one line, which keeps the check independent of
        // the font in use. The 200 characters have to wrap onto at least a second line.
        QVERIFY(grid(w)->rowHeight(1) >= 2 * grid(w)->rowHeight(0));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestApprovalPhraseWindow)
#include "test_ApprovalPhraseWindow.moc"
