/*
 * Drives frm客观数据设置 by key and mouse events and compares what its widgets show with what reaches
 * the database. Each test starts from the data that init() resets and builds its own window;
 * message texts are recorded by the fixture, and answers to questions are queued there beforehand.
 * The usual path is to pick a row in the item grid, open the item panel with Command1 or Command2,
 * edit there or in the nested editors, then store definitions with Command10 and the item with
 * Command7. Widgets are looked up by object name, so these names must match the window's.
 */
#include "evaluation/objective/frm客观数据设置.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using evaluation::objective::frm客观数据设置;

// The settings window driven as a user does: 刘洋 (会计 of 财务部, granted the
// settings item) adds an item with a raw-data definition and a formula, then
// opens the demo item again.
class TestSettingsWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Joins all returned values with commas, so a query that matches an extra row fails the
    // comparison instead of passing on its first value.
    QString one(const QString& sql) { return fixture_.directly(sql).join(u','); }
    // Empty as long as no message has been recorded; the tests also print it on failure, so the
    // unexpected text can be read in the log.
    QString shown() { return fixture_.messages().texts().join(u'\n'); }

private slots:
    void init()
    {
        fixture_.reset();
        // A message left from an earlier test would break the checks that shown() is empty.
        fixture_.messages().clear();
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0004"_s;
        u.CurrentUserName = u"刘洋"_s;
        u.CurrentDeptCode = u"0102"_s;
        u.CurrentDeptName = u"财务部"_s;
        u.CurrentPostCode = u"GW008"_s;
    }

    // 新增 pressed by the keys: the panel takes them in its name box, and
    // the item typed and saved by the keys alone is the one stored.
    void aNewItemByTheKeys()
    {
        frm客观数据设置 w(fixture_.session());
        // QApplication::focusWidget() reports a widget only while one of the application's windows
        // is active, so the window is shown and activated before the focus checks.
        QVERIFY(showAt(w, 1300, 850));
        makeActive(&w);
        auto* add = child<QPushButton>(w, u"Command1"_s);
        tabInto(add);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(add));
        keyAtFocus(Qt::Key_Space);
        QVERIFY(child<QFrame>(w, u"Picture2"_s)->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(w, u"Text1(1)"_s)));
        typeAtFocus(u"水费"_s);
        auto* save = child<QPushButton>(w, u"Command7"_s);
        // The number of fields between the name box and the save button is left open. The limit of
        // 40 ends the loop if Command7 can't be reached by Tab, and the comparison after it then
        // reports the failure.
        for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != save; ++tabs)
            keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(save));
        keyAtFocus(Qt::Key_Space);
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        QCOMPARE(one(u"SELECT K名称 FROM KG客观数据设置 NOT INDEXED WHERE K编号 COLLATE BINARY = 'K-000003'"_s), u"水费"_s);
    }

    // Takes one item through its whole course: added, saved twice, given a definition, then a
    // formula built from that definition. The order matters, because the definition needs the
    // item's stored number and the formula needs the definition's.
    void addItemWithDefinitionAndFormula()
    {
        frm客观数据设置 w(fixture_.session());
        w.resize(1300, 850);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* items = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Row 0 holds the headings, so three rows mean the two demo items.
        QCOMPARE(items->rows(), 3);
        QCOMPARE(items->textMatrix(1, 1), u"K-000001"_s);
        QCOMPARE(items->textMatrix(1, 8), u"[Y-000001]/1000"_s);
        // Command2 opens the chosen item, so it stays disabled until a row is clicked.
        QVERIFY(!child<QPushButton>(w, u"Command2"_s)->isEnabled());

        // Ending and deleting stay without action.
        clickCell(items, 1, 2);
        QVERIFY(child<QPushButton>(w, u"Command2"_s)->isEnabled());
        click(w, u"Command4"_s);
        click(w, u"Command5"_s);
        QCOMPARE(items->rows(), 3);
        QCOMPARE(one(u"SELECT COUNT(*) FROM KG客观数据设置 NOT INDEXED WHERE 终止日期 IS NULL"_s), u"2"_s);

        click(w, u"Command1"_s);
        auto* panel = child<QFrame>(w, u"Picture2"_s);
        QVERIFY(panel->isVisible());
        auto* number = child<QLineEdit>(w, u"Text1(0)"_s);
        // The number is given out only on saving, so the box holds a placeholder and can't be
        // typed in.
        QCOMPARE(number->text(), u"<保存时自动生成>"_s);
        QVERIFY(number->isReadOnly());
        QCOMPARE(child<QLineEdit>(w, u"Text1(5)"_s)->text(), u"0.00"_s);
        type(child<QLineEdit>(w, u"Text1(1)"_s), u"管理处报销"_s);
        auto* category = child<QComboBox>(w, u"Combo1"_s);
        category->setFocus();
        // Down on the closed combo box moves to the next entry without opening its list.
        QTest::keyClick(category, Qt::Key_Down);
        QCOMPARE(category->currentText(), u"部门"_s);
        type(child<QLineEdit>(w, u"Text1(2)"_s), u"5"_s);

        // The collecting department is the tree node's text.
        click(w, u"Command14"_s);
        auto* tree = w.findChild<QTreeWidget*>(u"TreeView1"_s);
        QVERIFY(tree && tree->isVisible());
        // The node text carries code and name, as in "0102 财务部", so the name alone needs a
        // contains match, and the search has to go below the top level.
        QList<QTreeWidgetItem*> finance = tree->findItems(u"财务部"_s, Qt::MatchContains | Qt::MatchRecursive);
        QVERIFY(!finance.isEmpty());
        // visualItemRect() is empty for a node inside a closed branch. Scrolling to the node opens
        // its parents and brings it into view, so the click has a real position.
        tree->scrollToItem(finance.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(finance.first()).center());
        QCOMPARE(child<QLineEdit>(w, u"Text1(4)"_s)->text(), u"0102 财务部"_s);
        QVERIFY(!tree->isVisible());

        // Saving twice makes one item, then changes it.
        click(w, u"Command7"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        // The number box now holds the stored number in place of the placeholder, and the second
        // save below changes that row instead of adding another.
        QCOMPARE(number->text(), u"K-000003"_s);
        QCOMPARE(items->rows(), 4);
        QCOMPARE(items->textMatrix(3, 2), u"管理处报销"_s);
        // type() adds to what the box holds, so 管理处报销 and 金额 make the 管理处报销金额 expected below.
        type(child<QLineEdit>(w, u"Text1(1)"_s), u"金额"_s);
        click(w, u"Command7"_s);
        // An item saved without a formula has NULL there. COALESCE makes that visible, as a bare
        // NULL would blank out the whole joined string.
        QCOMPARE(one(u"SELECT K名称 || '|' || 对象类别 || '|' || 默认值 || '|' || 采集部门 || '|' || COALESCE(运算公式, 'NULL') "
                     "FROM KG客观数据设置 NOT INDEXED WHERE K编号 COLLATE BINARY = 'K-000003'"_s),
                 u"管理处报销金额|部门|5|0102 财务部|NULL"_s);

        // A raw-data row: the name in the cell editor, Enter opens the select statement.
        auto* raw = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        // Command9 adds a row with its own placeholder number and opens the cell editor on the
        // name at once, so typing can start without a click.
        click(w, u"Command9"_s);
        QCOMPARE(raw->rows(), 2);
        QCOMPARE(raw->textMatrix(1, 1), u"<自动>"_s);
        auto* cellEditor = child<QLineEdit>(w, u"Text3"_s);
        QVERIFY(cellEditor->isVisible());
        type(cellEditor, u"报销合计"_s);
        // The grid cell follows the editor while typing, before Enter is pressed.
        QCOMPARE(raw->textMatrix(1, 2), u"报销合计"_s);
        QTest::keyClick(cellEditor, Qt::Key_Return);
        auto* statementPanel = child<QFrame>(w, u"Picture5"_s);
        QVERIFY(statementPanel->isVisible());
        QCOMPARE(child<QLabel>(w, u"Label1(12)"_s)->text(), u"Select语句"_s);
        auto* statement = child<QPlainTextEdit>(w, u"Text2"_s);
        // This text has no From, so Command12 must refuse it, name the keywords and leave the
        // panel open with the text in it.
        type(statement, u"Select 部门代号 as BM, Sum(金额) as JE"_s);
        click(w, u"Command12"_s);
        QCOMPARE(shown(), u"Select语句中缺少“Select” 或“From”关键字，请核对!"_s);
        QVERIFY(statementPanel->isVisible());
        // Without this the refusal just checked would still be in shown() when the save further
        // down expects it to be empty.
        fixture_.messages().clear();
        // Added after the refused text, which completes the statement. Its closing blank is kept
        // in the cell too.
        type(statement, u" From 报销单表 "_s);
        click(w, u"Command12"_s);
        QVERIFY(!statementPanel->isVisible());
        QCOMPARE(raw->textMatrix(1, 3), u"Select 部门代号 as BM, Sum(金额) as JE From 报销单表 "_s);

        // The data column takes a name from the field list only.
        clickCell(raw, 1, 8);
        auto* drop = child<QPushButton>(w, u"Command15"_s);
        QVERIFY(drop->isVisible());
        QTest::mouseClick(drop, Qt::LeftButton);
        auto* fieldsList = child<QListWidget>(w, u"List1"_s);
        QVERIFY(fieldsList->isVisible());
        // The two entries are the aliases BM and JE of the statement just entered, in its order,
        // so index 1 is JE.
        QCOMPARE(fieldsList->count(), 2);
        QCOMPARE(fieldsList->item(1)->text(), u"JE"_s);
        QTest::mouseClick(fieldsList->viewport(), Qt::LeftButton, {},
                          fieldsList->visualItemRect(fieldsList->item(1)).center());
        QCOMPARE(raw->textMatrix(1, 8), u"JE"_s);
        QVERIFY(!fieldsList->isVisible());

        click(w, u"Command10"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        // The demo data ends at Y-000002, so the stored row gets Y-000003 in place of <自动>, and
        // Command11 becomes usable for it.
        QCOMPARE(raw->textMatrix(1, 1), u"Y-000003"_s);
        QVERIFY(child<QPushButton>(w, u"Command11"_s)->isEnabled());
        // The untouched 对象编号字段 is stored as empty text, not NULL; with a NULL the joined result
        // would not end in "JE|".
        QCOMPARE(one(u"SELECT Y名称 || '|' || K编号 || '|' || 数据字段 || '|' || 对象编号字段 FROM KG原始数据设置 NOT INDEXED "
                     "WHERE Y编号 COLLATE BINARY = 'Y-000003'"_s),
                 u"报销合计|K-000003|JE|"_s);

        // The formula editor offers the item's definitions as tokens.
        click(w, u"Command6"_s);
        auto* list = child<QListWidget>(w, u"List3"_s);
        // Three definitions exist by now, but only the one belonging to K-000003 is offered.
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), u"Y-000003 报销合计"_s);
        auto* formula = child<QPlainTextEdit>(w, u"Text4"_s);
        // A click puts only the bracketed number at the cursor: "Y-000003 报销合计" becomes
        // [Y-000003], and typing goes on right after it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        type(formula, u"/100"_s);
        QCOMPARE(formula->toPlainText(), u"[Y-000003]/100"_s);
        // Command16 hands the formula to the item panel's own box; the row is then written by
        // Command7, after which the item grid shows it in column 8.
        click(w, u"Command16"_s);
        QCOMPARE(child<QPlainTextEdit>(w, u"Text1(3)"_s)->toPlainText(), u"[Y-000003]/100"_s);
        click(w, u"Command7"_s);
        QCOMPARE(one(u"SELECT 运算公式 FROM KG客观数据设置 NOT INDEXED WHERE K编号 COLLATE BINARY = 'K-000003'"_s), u"[Y-000003]/100"_s);
        QCOMPARE(items->textMatrix(3, 8), u"[Y-000003]/100"_s);
        // Three saves of the same item have added one row to the two of the demo.
        QCOMPARE(one(u"SELECT COUNT(*) FROM KG客观数据设置 NOT INDEXED"_s), u"3"_s);
    }

    // The item, the collecting department and a definition's format are
    // chosen by clicks or by keys alone; moving the highlight in a pick list
    // or the tree picks nothing until Enter.
    void choosesByClickOrByKeys_data()
    {
        QTest::addColumn<bool>("keys");
        QTest::newRow("mouse") << false;
        QTest::newRow("keyboard") << true;
    }
    void choosesByClickOrByKeys()
    {
        QFETCH(bool, keys);
        frm客观数据设置 w(fixture_.session());
        w.resize(1300, 850);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* items = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        if (keys) {
            // Starts on the second item, so that K-000001 can only have been chosen by the Up key
            // and not by the click.
            clickCell(items, 2, 2);
            key(items, Qt::Key_Up);
        } else {
            clickCell(items, 1, 2);
        }
        click(w, u"Command2"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"K-000001"_s);

        // The department.
        click(w, u"Command14"_s);
        auto* tree = w.findChild<QTreeWidget*>(u"TreeView1"_s);
        QVERIFY(tree && tree->isVisible());
        auto* department = child<QLineEdit>(w, u"Text1(4)"_s);
        if (keys) {
            // Down the tree, opening each branch on the way, to 0103.
            key(tree, Qt::Key_Home);
            // The limit of 60 steps and the test for a current node end the walk if 0103 is never
            // reached; the check after the loop tells that apart from success.
            for (int i = 0; i < 60 && tree->currentItem() && !tree->currentItem()->text(0).startsWith(u"0103"_s); ++i) {
                QTreeWidgetItem* at = tree->currentItem();
                // Right opens a closed branch while the highlight stays on it, and the next round
                // goes Down into it. With Down alone the children of closed branches would be
                // passed over.
                key(tree, at->childCount() > 0 && !at->isExpanded() ? Qt::Key_Right : Qt::Key_Down);
            }
            QVERIFY(tree->currentItem() && tree->currentItem()->text(0).startsWith(u"0103"_s));
            // The highlight already stands on 0103, yet the box still shows the old department and
            // the tree is open: only Enter picks.
            QCOMPARE(department->text(), u"0102 财务部"_s);
            QVERIFY(tree->isVisible());
            key(tree, Qt::Key_Return);
        } else {
            QList<QTreeWidgetItem*> hr = tree->findItems(u"人力资源部"_s, Qt::MatchContains | Qt::MatchRecursive);
            QVERIFY(!hr.isEmpty());
            clickNode(tree, hr.first());
        }
        QCOMPARE(department->text(), u"0103 人力资源部"_s);
        QVERIFY(!tree->isVisible());

        // The format of the definition's parameters, from the format list.
        auto* raw = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        auto* drop = child<QPushButton>(w, u"Command15"_s);
        auto* formats = child<QListWidget>(w, u"List2"_s);
        if (keys) {
            raw->setFocus();
            // Column 10 holds the parameter format. The limit keeps the loop from running on if
            // the grid stops short of that column.
            for (int i = 0; i < 12 && raw->col() != 10; ++i)
                key(raw, Qt::Key_Right);
            key(raw, Qt::Key_Return);
            QVERIFY(drop->isVisible());
            key(drop, Qt::Key_Space);
            QVERIFY(formats->isVisible());
            // Down moves the highlight off the current format, but the cell must keep YYYY-MM-DD
            // until Enter is pressed.
            key(formats, Qt::Key_Down);
            QCOMPARE(raw->textMatrix(1, 10), u"YYYY-MM-DD"_s);
            QVERIFY(formats->isVisible());
            key(formats, Qt::Key_Return);
        } else {
            clickCell(raw, 1, 10);
            QTest::mouseClick(drop, Qt::LeftButton);
            QVERIFY(formats->isVisible());
            // Rows count from 0, so this is the third format, YYYY-MM, the same one the keyboard
            // branch ends on.
            clickRow(formats, 2);
        }
        QCOMPARE(raw->textMatrix(1, 10), u"YYYY-MM"_s);
        QVERIFY(!formats->isVisible());

        // Definition and item are stored by separate buttons, and each of the two queries below
        // checks one of them.
        click(w, u"Command10"_s);
        click(w, u"Command7"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        QCOMPARE(one(u"SELECT 参数数据格式 FROM KG原始数据设置 NOT INDEXED WHERE Y编号 COLLATE BINARY = 'Y-000001'"_s),
                 u"YYYY-MM"_s);
        QCOMPARE(one(u"SELECT 采集部门 FROM KG客观数据设置 NOT INDEXED WHERE K编号 COLLATE BINARY = 'K-000001'"_s),
                 u"0103 人力资源部"_s);
    }

    // Esc in the formula editor, and in the statement editor over the
    // raw-data grid, closes it as 取消 does; what was edited there goes
    // only when the user says so (Enter at the question keeps it), and what
    // was left as it was goes without a question.
    void escInAnEditorAsksBeforeAnEditGoes_data()
    {
        QTest::addColumn<QString>("editor");   // the editor's panel
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");   // -1: none expected; -2: Enter answers it
        QTest::addColumn<bool>("stays");
        const QList<std::pair<const char*, QString>> editors{{"formula", u"Picture6"_s}, {"statement", u"Picture5"_s}};
        // Gives eight rows, four cases for each of the two editors. The panel name in the first
        // column also tells the test which editor to open.
        for (const auto& [name, panel] : editors) {
            QTest::addRow("%s, not edited", name) << panel << QString() << -1 << false;
            QTest::addRow("%s, edited, kept", name) << panel << u"+1"_s << int(platform::Answer::No) << true;
            QTest::addRow("%s, edited, dropped", name) << panel << u"+1"_s << int(platform::Answer::Yes) << false;
            QTest::addRow("%s, edited, Enter", name) << panel << u"+1"_s << -2 << true;
        }
    }
    void escInAnEditorAsksBeforeAnEditGoes()
    {
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, stays);
        frm客观数据设置 w(fixture_.session());
        w.resize(1300, 850);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        clickCell(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s), 1, 2);
        click(w, u"Command2"_s);
        const bool formula = editor == u"Picture6"_s;
        auto* raw = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        // What the editor edits: the item's formula, or the raw-data row's
        // Select语句.
        const auto edited = [&] {
            return formula ? child<QPlainTextEdit>(w, u"Text1(3)"_s)->toPlainText() : raw->textMatrix(1, 3);
        };
        // Taken before the editor opens, as the value that has to be unchanged at the end whether
        // the edit was kept in the editor or dropped.
        const QString before = edited();
        if (formula)
            click(w, u"Command6"_s);
        else
            clickCell(raw, 1, 3);
        auto* panel = child<QFrame>(w, editor);
        auto* box = child<QPlainTextEdit>(w, formula ? u"Text4"_s : u"Text2"_s);
        QVERIFY(panel->isVisible());
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->viewport()->rect().bottomRight() - QPoint(4, 4));
        QCOMPARE(QApplication::focusWidget(), box);
        // The click gives the box the focus, and Ctrl+End clears a selection and moves to the end,
        // so the typed text is added and replaces nothing: [Y-000001]/1000 becomes
        // [Y-000001]/1000+1.
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box, typed);
        QCOMPARE(box->toPlainText(), before + typed);
        // The reply has to be in place before Esc is sent, because the question comes up while
        // that key press is still being handled.
        if (answer >= 0)
            fixture_.messages().answers.append(platform::Answer(answer));
        else if (answer == -2)
            fixture_.messages().answerByEnter();
        QTest::keyClick(box, Qt::Key_Escape);
        const QString question = formula ? u"公式已修改，是否放弃修改？"_s : u"语句已修改，是否放弃修改？"_s;
        // Comparing the whole list also catches a question that appears when nothing was edited,
        // or one that is asked twice.
        QCOMPARE(fixture_.messages().texts(), answer != -1 ? QStringList{question} : QStringList());
        QCOMPARE(panel->isVisible(), stays);
        if (stays) {
            QCOMPARE(box->toPlainText(), before + typed);
            // After the question the focus must be back in the editor, so that the user can go on
            // typing.
            QCOMPARE(QApplication::focusWidget(), box);
        }
        // Holds for both answers: a kept edit is still only in the editor, and a dropped one never
        // reached the item or the grid.
        QCOMPARE(edited(), before);
        QVERIFY(child<QFrame>(w, u"Picture2"_s)->isVisible());   // the item panel stays
    }

    void openTheDemoItemAndDeleteADefinition()
    {
        frm客观数据设置 w(fixture_.session());
        w.resize(1300, 850);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* items = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        clickCell(items, 1, 2);
        click(w, u"Command2"_s);
        auto* number = child<QLineEdit>(w, u"Text1(0)"_s);
        QCOMPARE(number->text(), u"K-000001"_s);
        QVERIFY(number->isReadOnly());
        QCOMPARE(child<QComboBox>(w, u"Combo1"_s)->currentText(), u"部门"_s);
        auto* raw = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(raw->rows(), 2);
        QCOMPARE(raw->textMatrix(1, 1), u"Y-000001"_s);

        // Inside a token a click selects the whole token.
        click(w, u"Command6"_s);
        auto* formula = child<QPlainTextEdit>(w, u"Text4"_s);
        QCOMPARE(formula->toPlainText(), u"[Y-000001]/1000"_s);
        // A copy of the cursor serves to find where position 4 is drawn, inside [Y-000001], which
        // covers positions 0 to 10. Moving the copy leaves the editor's own cursor alone, so the
        // selection below can only come from the click.
        QTextCursor at = formula->textCursor();
        at.setPosition(4);
        QTest::mouseClick(formula->viewport(), Qt::LeftButton, {}, formula->cursorRect(at).center());
        QCOMPARE(formula->textCursor().selectedText(), u"[Y-000001]"_s);
        // The text was only selected, so closing asks nothing; a question here would show up as an
        // extra entry in the message list compared below.
        click(w, u"Command17"_s);

        // Answers the deletion question, and has to be queued before Command11 is clicked.
        fixture_.messages().answers.append(platform::Answer::Yes);
        clickCell(raw, 1, 1);
        click(w, u"Command11"_s);
        QCOMPARE(fixture_.messages().texts(),
                 QStringList({u"确认要删除 Y-000001 报销金额合计 原始数据设置？"_s, u"不要忘记修改运算公式"_s}));
        // Only the heading row is left.
        QCOMPARE(raw->rows(), 1);
        QCOMPARE(one(u"SELECT COUNT(*) FROM KG原始数据设置 NOT INDEXED WHERE Y编号 COLLATE BINARY = 'Y-000001'"_s), u"0"_s);
        // Deleting a definition doesn't touch the formula, which still names Y-000001. That is
        // what the second message reminds the user of.
        QCOMPARE(one(u"SELECT 运算公式 FROM KG客观数据设置 NOT INDEXED WHERE K编号 COLLATE BINARY = 'K-000001'"_s), u"[Y-000001]/1000"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSettingsWindow)
#include "test_SettingsWindow.moc"
