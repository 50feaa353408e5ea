/*
 * Drives the window for a user's stock approval phrases through its real buttons and grid, against
 * a test database that is reset before each test. A test sets the current user, builds and shows
 * the window, acts on it, then compares the grid and, where something is saved, the table behind
 * it. The first button's caption tells the mode: 新增 while a phrase is being edited, 取消 while a new
 * one is being entered. That mode decides whether the second button overwrites or inserts.
 */
#include "documents/frm常用审批用语设置.h"
#include "platform/FlexGrid.h"
#include "support/TestDb.h"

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
    static QPushButton* button(const Window& w, int n)
    {
        return w.findChild<QPushButton*>(u"Command%1"_s.arg(n));
    }
    // Starts at row 1 because row 0 is the heading. Each entry joins the number in column 0 and
    // the phrase in column 1, so wrong numbering fails too.
    static QStringList listed(const Window& w)
    {
        QStringList out;
        for (int r = 1; r < grid(w)->rows(); ++r)
            out.append(grid(w)->textMatrix(r, 0) + u' ' + grid(w)->textMatrix(r, 1));
        return out;
    }
    // Reads the table directly, so a change that reached only the grid is noticed. Ordering by ID
    // makes the result comparable as a list.
    QStringList stored(const QString& owner)
    {
        QStringList out;
        for (const auto& r : db().query(u"SELECT 关联信息 FROM 个性化设置 WHERE 员工编号 = ? ORDER BY ID"_s, {owner}))
            out.append(r.text(u"关联信息"_s));
        return out;
    }
    // Has to come before the window is built, so that the list is loaded for this user.
    void logInAs(const QString& code) { fixture_.session().user.CurrentUserCode = code; }

private slots:
    // Qt Test calls this before each test function and each data row, so phrases added or deleted
    // in one do not reach the next.
    void init() { fixture_.reset(); }

    void showsTheUsersPhrasesReadyToEdit()
    {
        logInAs(u"0001"_s);
        Window w(fixture_.session());
        QCOMPARE(w.objectName(), u"frm常用审批用语设置"_s);
        QCOMPARE(w.windowTitle(), u"常用审批用语设置"_s);
        w.show();
        QCOMPARE(listed(w), (QStringList{u"1 同意"_s, u"2 同意，请按规定办理"_s, u"3 不同意，请补充材料后重新提交"_s}));
        QCOMPARE(grid(w)->row(), 3);
        QCOMPARE(button(w, 1)->text(), u"新增"_s);
        QVERIFY(button(w, 3)->isEnabled());
        // The last row is current, but its phrase is not in the box until the grid is clicked.
        QVERIFY(box(w)->toPlainText().isEmpty());
        grid(w)->setRow(2);
        // setRow only moves the current row; the handler is called directly in place of a mouse
        // click.
        w.MSFlexGrid1_Click();
        QCOMPARE(box(w)->toPlainText(), u"同意，请按规定办理"_s);
        // The whole phrase is selected, so typing replaces it.
        QCOMPARE(box(w)->textCursor().selectedText(), u"同意，请按规定办理"_s);
    }

    void withoutPhrasesOnlyANewOneCanBeEntered()
    {
        logInAs(u"0004"_s);
        Window w(fixture_.session());
        w.show();
        QCOMPARE(grid(w)->rows(), 1);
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
        button(w, 1)->click();
        QCOMPARE(button(w, 1)->text(), u"取消"_s);
        box(w)->setPlainText(u"同意，按预算执行"_s);
        // In entry mode this inserts a row and then returns the window to editing, with deletion
        // enabled.
        button(w, 2)->click();
        QCOMPARE(listed(w), QStringList{u"1 同意，按预算执行"_s});
        QCOMPARE(stored(u"0004"_s), QStringList{u"同意，按预算执行"_s});
        QCOMPARE(button(w, 1)->text(), u"新增"_s);
        QVERIFY(button(w, 3)->isEnabled());

        // The apostrophes would end an SQL literal if the phrase were pasted into the statement,
        // so they have to arrive in the table unchanged.
        box(w)->setPlainText(u"已阅'同意'"_s);   // the phrase added in this showing at once
        // The same button now overwrites the current phrase: the list still has one entry
        // afterwards.
        button(w, 2)->click();
        QCOMPARE(listed(w), QStringList{u"1 已阅'同意'"_s});
        QCOMPARE(stored(u"0004"_s), QStringList{u"已阅'同意'"_s});

        // No answer is queued here, and the phrase is deleted all the same, so the fixture's
        // default reply acts as a yes.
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
        // With the second of three phrases gone, the third moves up and is shown as number 2.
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
        grid(w)->setRow(2);
        // The answer must be queued before the click, because the question is asked while the
        // click is handled.
        fixture_.messages().answers = {answer};
        button(w, 3)->click();
        QCOMPARE(listed(w), left);
        QCOMPARE(stored(u"0001"_s).size(), left.size());
    }

    void confirmingAtOnceSavesTheEmptyBoxIntoTheLastPhrase()
    {
        logInAs(u"0001"_s);
        Window w(fixture_.session());
        w.show();
        // Row 3 is current and the box still empty, so the third phrase is overwritten with an
        // empty string and its row remains.
        button(w, 2)->click();
        QCOMPARE(stored(u"0001"_s),
                 (QStringList{u"同意"_s, u"同意，请按规定办理"_s, QString()}));
        QCOMPARE(grid(w)->textMatrix(3, 1), QString());
        // Another employee's single phrase must survive the update.
        QCOMPARE(stored(u"0003"_s).size(), 1);
    }

    void aLongPhraseMakesItsRowTaller()
    {
        logInAs(u"0004"_s);
        Window w(fixture_.session());
        w.show();
        button(w, 1)->click();
        // 200 full-width characters are meant to wrap, so the row needs at least twice the height
        // of the heading.
        box(w)->setPlainText(QString(200, u'长'));
        button(w, 2)->click();
        QVERIFY(grid(w)->rowHeight(1) >= 2 * grid(w)->rowHeight(0));
    }
};

// Widgets need a QApplication, which the guiless variant of this macro does not create.
QTEST_MAIN(TestApprovalPhraseWindow)
#include "test_ApprovalPhraseWindow.moc"
