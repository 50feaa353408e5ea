/*
 * Drives the typed sign-off windows as a user would, with mouse clicks, keys and inserted text,
 * and checks what their controls show, which messages come up and what reaches the database.
 * Controls are looked up by object name, and the drafting tests choose a household through
 * chooseRoom before they work the grid's cell editors and the buttons. The fixture is shared: init
 * prepares it before a test function or data row runs, and its message, shell and file dialog
 * recorders collect what the windows do outside themselves. Order matters within a test: dialog
 * answers are queued before the click that may ask for them, and recorded messages are cleared
 * before a step whose messages are compared as a whole list.
 */
#include "platform/core/AppPaths.h"
#include "platform/grid/FlexGrid.h"
#include "print/frmToExcel.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/TypedSignoffCase.h"
#include "signoff/typed/frmKRP产权变更签报.h"
#include "signoff/typed/frmKRP签报信息汇总.h"
#include "signoff/typed/frmKRP签报查阅.h"
#include "support/Drive.h"
#include "support/FigureEntry.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using testing::drive::clickCell;

namespace {

// Searches the whole subtree of the widget for a child with both this type and this object name,
// so a control of another type under the same name counts as missing. qFatal ends the program in
// that case, which is why callers use the result without a null check.
template <typename T> T* typedChild(QWidget& w, const QString& name)
{
    T* child = w.findChild<T*>(name);
    if (!child)
        qFatal("no control %s", qPrintable(name));
    return child;
}

// Takes a non-null item whose parents are expanded, because an item hidden in a collapsed branch
// has no rectangle to click. Scrolling comes first: visualItemRect is in viewport coordinates, and
// a node scrolled out of view would lie outside the viewport that receives the click.
void clickItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Returns the first node whose first column equals the text exactly, at whatever depth it sits, or
// nullptr when there is none. With duplicate texts the later ones are not reachable through this
// helper.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Picks a combo box entry with the keyboard, as a user without the mouse does.
void pickWithKeys(QComboBox* box, int index)
{
    // Home puts the box on its first entry whatever was chosen before, even nothing, so the number
    // of Down presses equals the index. Index 4, for example, is Home and four times Down, which
    // lands on the fifth entry. The index has to lie within the list, since Down on the last entry
    // stays there.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

} // namespace

// Qt Test runs the functions under private slots as tests, and feeds one that has a twin ending in
// _data once per row. The two helpers stand above that section so that they are not run as tests
// themselves.
class TestTypedSignoffWindows : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Estate 01 chosen and 李四's room 10栋101室 clicked.
    void chooseRoom(QWidget& w, const QString& roomText)
    {
        // The estate is picked before the tree is searched for the room. The drafting window opens
        // with no estate chosen, so this key pick is what makes the choice.
        pickWithKeys(typedChild<QComboBox>(w, u"Combo1"_s), 0);
        auto* tree = typedChild<QTreeWidget>(w, u"TreeView1"_s);
        tree->expandAll();
        QTreeWidgetItem* room = findNode(tree, roomText);
        // Stops here when the estate has no such room, before a null item reaches clickItem.
        QVERIFY(room);
        clickItem(tree, room);
    }

    // A file "合同.txt" holding "contract" in the scratch folder; its path.
    QString contractFile()
    {
        const QString path = QDir(fixture_.paths().scratchFolder()).filePath(u"合同.txt"_s);
        // Opening a file for writing does not create its folder, so the folder has to exist first.
        // mkpath also succeeds when it is already there.
        QDir().mkpath(fixture_.paths().scratchFolder());
        QFile file(path);
        // write returns the number of bytes taken, and "contract" has 8, so a short write ends the
        // run as a failed open does. The file closes when the function returns, so the bytes are
        // on disk before the caller hands the path on.
        if (!file.open(QIODevice::WriteOnly) || file.write("contract") != 8)
            qFatal("cannot write the contract file");
        return path;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row. The recorders
    // are cleared after the case is set up, so a test starts with empty lists whatever the setup
    // left in them.
    void init()
    {
        typedSignoffCase(fixture_);
        fixture_.messages().clear();
        fixture_.shell().clear();
        fixture_.fileDialogs().clear();
    }

    // Follows one draft from the choice of household to the stored rows. The number expected at
    // the end, 20260040002, is the one after 20260040001, which the lookup tests find in the same
    // prepared case.
    void aPropertyRightsChangeIsDraftedAndSaved()
    {
        auto* w = new signoff::typed::frmKRP产权变更签报(fixture_.session());
        // Becomes null if the window is deleted while the test runs, so the delete at the end
        // either frees a window that was merely hidden or deletes null, which does nothing.
        QPointer<QWidget> alive(w);
        w->show();
        QCOMPARE(w->objectName(), u"frmKRP产权变更签报"_s);
        QCOMPARE(w->windowTitle(), u"产权变更签报"_s);
        QCOMPARE(typedChild<QLineEdit>(*w, u"Text6"_s)->text(), u"杨磊"_s);
        auto* estates = typedChild<QComboBox>(*w, u"Combo1"_s);
        QCOMPARE(estates->count(), 1);
        QCOMPARE(estates->currentIndex(), -1);
        chooseRoom(*w, u"101室 李四"_s);
        QCOMPARE(typedChild<QLabel>(*w, u"Label4"_s)->text(), u"阳光路88弄10号101室 李四"_s);
        QCOMPARE(typedChild<QLineEdit>(*w, u"Text3"_s)->text(), u"李四"_s);
        auto* current = typedChild<platform::FlexGrid>(*w, u"MSFlexGrid3"_s);
        QCOMPARE(current->rows(), 3);
        QCOMPARE(current->textMatrix(2, 1), u"03 停车费"_s);
        QCOMPARE(current->textMatrix(1, 2), u"106.5"_s);

        typedChild<QPlainTextEdit>(*w, u"Text1"_s)->insertPlainText(u"产权转让"_s);   // typed through the input method
        // Chinese text goes in with insert, while the key clicks are kept for digits, points and
        // Latin letters that map to keys.
        typedChild<QLineEdit>(*w, u"Text4"_s)->insert(u"周八"_s);
        QTest::keyClicks(typedChild<QLineEdit>(*w, u"Text8"_s), u"13900001111"_s);

        // The new standards: a fee item from the list, then both amounts.
        auto* grid = typedChild<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        auto* items = typedChild<QComboBox>(*w, u"Combo5"_s);
        auto* amount = typedChild<QLineEdit>(*w, u"Text2"_s);
        // A click in column 1 opens the item list over the cell and numbers the row in column 0,
        // although no item is chosen yet.
        clickCell(grid, 1, 1);
        QVERIFY(items->isVisible());
        QCOMPARE(items->currentIndex(), -1);
        QCOMPARE(grid->textMatrix(1, 0), u"1"_s);
        // Down from index -1 lands on entry 0, and the cell takes that entry at once, without
        // waiting for Enter.
        QTest::keyClick(items, Qt::Key_Down);
        QCOMPARE(grid->textMatrix(1, 1), u"01 物业管理费"_s);
        // Enter closes the item list and moves the current cell to column 2, where the amount
        // editor opens.
        QTest::keyClick(items, Qt::Key_Return);
        QVERIFY(!items->isVisible());
        QVERIFY(amount->isVisible());
        QCOMPARE(grid->col(), 2);
        // The cell is rewritten in two decimals after a keystroke while the editor keeps the raw
        // text. Typing 1 gives 1.00 in the cell, and adding 2.5 continues the raw 1 to 12.5, shown
        // as 12.50. Were the formatted text put back into the editor, the next digits would follow
        // 1.00 instead.
        QTest::keyClick(amount, Qt::Key_1);
        QCOMPARE(grid->textMatrix(1, 2), u"1.00"_s);
        QTest::keyClicks(amount, u"2.5"_s);
        QCOMPARE(grid->textMatrix(1, 2), u"12.50"_s);
        // Two refusals with different messages: a minus is no digit or point, and a second point
        // is refused because 12.5 already holds one. Neither changes the amount, which is still
        // 12.5 when it is read back after the save.
        QTest::keyClick(amount, Qt::Key_Minus);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"只能输入数字和小数点"_s});
        QTest::keyClick(amount, Qt::Key_Period);
        QCOMPARE(fixture_.messages().texts().last(), u"小数点已经存在"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(grid->col(), 3);
        // The same editor now stands over column 3 and starts empty there, so these keys make 12
        // and not a continuation of 12.5. After the next Enter the cell shows 12.00.
        QTest::keyClicks(amount, u"12"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        // Past the last column of the last row: a new row, the item list over it.
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->row(), 2);
        QCOMPARE(grid->col(), 1);
        QCOMPARE(grid->textMatrix(2, 0), u"2"_s);
        QVERIFY(items->isVisible());
        QCOMPARE(items->currentIndex(), -1);
        QCOMPARE(grid->textMatrix(1, 3), u"12.00"_s);

        // One file to file with the sign-off once it is stored.
        const QString path = contractFile();
        // Queued before the box is ticked and the save is clicked, so the answer is ready at
        // whichever of the two the window asks for a file.
        fixture_.fileDialogs().answers = {path};
        typedChild<QCheckBox>(*w, u"Check1"_s)->click();
        // Drops the two messages about refused characters, so the comparison after the save sees
        // that step's message alone.
        fixture_.messages().clear();
        QTest::mouseClick(typedChild<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"已成功拟定签报"_s});
        QVERIFY(!w->isVisible());
        const platform::Db& db = fixture_.db();
        // The work unit was never filled in and reads back as <null>, not as an empty text. The
        // old house nature was not typed either: it comes with the chosen household.
        QCOMPARE(signoffReadBack(db, u"SELECT 原业户, 新业户, 联系电话, 工作单位, 原房屋性质 FROM 签报业主表"
                                     " WHERE 签报文号 = '20260040002'"_s),
                 QStringList{u"李四|周八|13900001111|<null>|01 住宅"_s});
        // One line is expected although the grid has two numbered rows: the second was opened by
        // the last Enter and got no item, so it is not stored. The stored code is the 01 in front
        // of the item's name, and the amount is a number, so the 12.50 shown in the cell reads
        // back as 12.5.
        QCOMPARE(signoffReadBack(db, u"SELECT 费用项目代号, 标准金额, 实收金额 FROM 签报新收费标准情况表 n"
                                     " INNER JOIN 签报业主表 h ON h.ID = n.签报业主表ID WHERE h.签报文号 = '20260040002'"_s),
                 QStringList{u"01|12.5|12"_s});
        QCOMPARE(signoffReadBack(db, u"SELECT 文件名, 内容 FROM 签报附件情况表 WHERE 签报文号 = '20260040002'"_s),
                 QStringList{u"合同.txt|contract"_s});
        delete alive.data();
    }

    // Files chosen with "添加附件" before "确定" are the ones filed: the
    // ticked box asks for no more. When they cannot be stored after the
    // sign-off was, the user is told it was saved without them.
    void attachmentsChosenBeforeTheSave_data()
    {
        // The two rows differ only in whether the chosen file still exists at the moment of
        // saving.
        QTest::addColumn<bool>("fileGone");
        QTest::newRow("stored") << false;
        QTest::newRow("file gone before the save") << true;
    }
    void attachmentsChosenBeforeTheSave()
    {
        QFETCH(bool, fileGone);
        auto* w = new signoff::typed::frmKRP产权变更签报(fixture_.session());
        QPointer<QWidget> alive(w);
        w->show();
        chooseRoom(*w, u"101室 李四"_s);
        typedChild<QPlainTextEdit>(*w, u"Text1"_s)->insertPlainText(u"产权转让"_s);
        typedChild<QLineEdit>(*w, u"Text4"_s)->insert(u"周八"_s);
        auto* grid = typedChild<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        auto* items = typedChild<QComboBox>(*w, u"Combo5"_s);
        auto* amount = typedChild<QLineEdit>(*w, u"Text2"_s);
        clickCell(grid, 1, 1);
        // Down picks the first fee item and Enter hands over to the amount editor. 12.5 then goes
        // into column 2 and 12 into column 3, with Enter moving on after each.
        QTest::keyClick(items, Qt::Key_Down);
        QTest::keyClick(items, Qt::Key_Return);
        QTest::keyClicks(amount, u"12.5"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QTest::keyClicks(amount, u"12"_s);
        QTest::keyClick(amount, Qt::Key_Return);

        const QString path = contractFile();
        fixture_.fileDialogs().clear();
        // Two answers are queued although one dialog is expected. If the save asked again it would
        // get an answer and go on, and the count of dialogs asked would become 2 instead of 1.
        fixture_.fileDialogs().answers = {path, path};
        QTest::mouseClick(typedChild<QPushButton>(*w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.fileDialogs().asked.size(), 1);
        typedChild<QCheckBox>(*w, u"Check1"_s)->click();
        // Removed after it was chosen but before the save, so the window holds a path that no
        // longer leads to a file.
        if (fileGone)
            QVERIFY(QFile::remove(path));
        fixture_.messages().clear();
        QTest::mouseClick(typedChild<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);
        // Still the one dialog from the add button: neither the ticked box nor the save has asked
        // for another file.
        QCOMPARE(fixture_.fileDialogs().asked.size(), 1);
        QVERIFY(!w->isVisible());
        // COLLATE BINARY names SQLite's built-in byte comparison, so the query does not rest on a
        // collation the column may declare, and NOT INDEXED in the next query keeps it away from
        // the table's indexes. The attachment's name is the file name without its extension, so
        // 合同.txt is expected as 合同|合同.txt.
        const QStringList filed = fixture_.directly(
            u"SELECT 附件名称 || '|' || 文件名 FROM 签报附件情况表 WHERE 签报文号 = '20260040002' COLLATE BINARY"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 签报情况表 NOT INDEXED"
                                   " WHERE 文号字 || 流水号 = '20260040002' COLLATE BINARY"_s),
                 QStringList{u"1"_s});
        // The sign-off row was counted as 1 in both cases, so a failed attachment does not undo
        // the save. The failure brings two messages, and the last of them says the sign-off was
        // stored without its attachment. No attachment row is left behind.
        if (fileGone) {
            QCOMPARE(fixture_.messages().texts().size(), 2);
            QCOMPARE(fixture_.messages().texts().last(), u"已成功拟定签报，但附件未能保存"_s);
            QCOMPARE(filed, QStringList{});
        } else {
            QCOMPARE(fixture_.messages().texts(), QStringList{u"已成功拟定签报"_s});
            QCOMPARE(filed, QStringList{u"合同|合同.txt"_s});
        }
        delete alive.data();
    }

    // With no household chosen, a click in the grid brings a message and opens neither editor.
    void theGridWaitsForAHousehold()
    {
        signoff::typed::frmKRP房屋性质变更签报 w(fixture_.session());
        w.show();
        QCOMPARE(w.objectName(), u"frmKRP房屋性质变更签报"_s);
        auto* grid = typedChild<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        clickCell(grid, 1, 1);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择需要调整的业主"_s});
        QVERIFY(!typedChild<QComboBox>(w, u"Combo5"_s)->isVisible());
        QVERIFY(!typedChild<QLineEdit>(w, u"Text2"_s)->isVisible());
        // The row number stays empty too. With a household chosen, the same click would have
        // written 1 here, so this shows that the refusal comes before the row is touched.
        QCOMPARE(grid->textMatrix(1, 0), QString());
    }

    // An open editor keeps writing the cell it was opened on when the grid's
    // current cell moves by drag or key; neither opens an editor itself.
    void theEditorWritesItsOwnCell_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("drag") << u"drag"_s;
        QTest::newRow("arrow key") << u"arrow key"_s;
    }
    void theEditorWritesItsOwnCell()
    {
        QFETCH(QString, gesture);
        signoff::typed::frmKRP产权变更签报 w(fixture_.session());
        w.show();
        // Clicks and the rectangles compared below are taken from positions on the window, so it
        // has to be shown and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        chooseRoom(w, u"101室 李四"_s);
        auto* grid = typedChild<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* amount = typedChild<QLineEdit>(w, u"Text2"_s);
        testing::drive::clickCell(grid, 1, 2);
        QVERIFY(amount->isVisible());
        // Both gestures move the current cell from column 2 to column 3 of row 1 while the editor
        // opened on column 2 stays open.
        if (gesture == u"drag"_s)
            testing::drive::dragCells(grid, 1, 2, 1, 3);
        else
            testing::drive::key(grid, Qt::Key_Right);
        QCOMPARE(grid->col(), 3);
        QVERIFY(amount->isVisible());
        // cellRect is asked for in the coordinates of the editor's parent, the same ones geometry
        // uses. The editor's centre must still lie in column 2 although the current cell is now in
        // column 3.
        QVERIFY(grid->cellRect(1, 2, amount->parentWidget()).contains(amount->geometry().center()));
        QTest::keyClick(amount, Qt::Key_5);
        // The 5 lands as 5.00 in the cell the editor was opened on, and column 3 stays empty. An
        // editor that wrote to the grid's current cell would do the reverse.
        QCOMPARE(grid->textMatrix(1, 2), u"5.00"_s);
        QCOMPARE(grid->textMatrix(1, 3), QString());
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    // The amount editor of the new standards judges every way text goes in
    // by the text it makes: a figure over its selection goes in, 1.2.3 by
    // no way.
    void theAmountEditorJudgesEveryWay()
    {
        signoff::typed::frmKRP产权变更签报 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Qt gives keyboard focus to a control in the active window, so the window has to be
        // active before text can go in by keys.
        testing::drive::makeActive(&w);
        chooseRoom(w, u"101室 李四"_s);
        auto* grid = typedChild<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* amount = typedChild<QLineEdit>(w, u"Text2"_s);
        testing::drive::clickCell(grid, 1, 2);
        QVERIFY(amount->isVisible());
        // The helper returns the ways it found misjudged, so an empty list passes and the joined
        // list becomes the failure text. The lambda lets it clear the recorded messages as it
        // works.
        const QStringList wrong = testing::drive::figureBoxMisjudges(
            amount, {u"12.5"_s, u"30.5"_s, u"12.5"_s, u"1.2.3"_s}, [this] { fixture_.messages().clear(); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    }

    // Unlike the property rights window, which formats the cell as the amount is typed, this one
    // shows the raw text until Enter: 12. stays 12. in the cell and becomes 12.00 once Enter is
    // pressed.
    void aHouseNatureChangeShowsTheNatureAndKeepsTypedAmounts()
    {
        signoff::typed::frmKRP房屋性质变更签报 w(fixture_.session());
        w.show();
        QCOMPARE(typedChild<QLineEdit>(w, u"Text7"_s)->text(), u"杨磊"_s);
        chooseRoom(w, u"201室 王五"_s);
        QCOMPARE(typedChild<QLineEdit>(w, u"Text4"_s)->text(), u"02 商铺"_s);
        QCOMPARE(typedChild<QLineEdit>(w, u"Text6"_s)->text(), u"王五"_s);
        auto* grid = typedChild<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        clickCell(grid, 1, 2);
        auto* amount = typedChild<QLineEdit>(w, u"Text2"_s);
        QVERIFY(amount->isVisible());
        QTest::keyClicks(amount, u"12."_s);
        QCOMPARE(grid->textMatrix(1, 2), u"12."_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(grid->textMatrix(1, 2), u"12.00"_s);

        // Saving without a new house nature is refused with its own message.
        typedChild<QPlainTextEdit>(w, u"Text10"_s)->insertPlainText(u"公房出售"_s);
        // The amount went in before the fee item, so the test returns to column 1 to pick the item
        // for the same row.
        clickCell(grid, 1, 1);
        auto* items = typedChild<QComboBox>(w, u"Combo5"_s);
        QTest::keyClick(items, Qt::Key_Down);
        QTest::keyClick(items->lineEdit(), Qt::Key_Return);   // Enter in the box's edit field
        QVERIFY(amount->isVisible());
        QCOMPARE(grid->col(), 2);
        // Entering the item leads back to column 2, and the editor opens with the amount already
        // in that cell instead of starting empty.
        QCOMPARE(amount->text(), u"12.00"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QTest::keyClicks(amount, u"12"_s);
        // No Enter has followed the second amount, so the cell still holds the plain 12. The save
        // below is clicked in this state and must cope with an amount that was not confirmed.
        QCOMPARE(grid->textMatrix(1, 3), u"12"_s);
        fixture_.messages().clear();
        QTest::mouseClick(typedChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择新房屋性质"_s});
        // The refused save left the window and its entries in place, so choosing the first nature
        // and clicking again is enough. The refusal is still in the recorder, which is why only
        // the last message is compared.
        pickWithKeys(typedChild<QComboBox>(w, u"Combo2"_s), 0);
        QTest::mouseClick(typedChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().last(), u"已成功拟定签报"_s);
        // A sign-off number is its letter part followed by a four-digit serial. Here 2026005 and
        // 0001 give 20260050001, so this type counts apart from the 2026004 numbers.
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 原房屋性质, 新房屋性质 FROM 签报业主表"
                                                " WHERE 签报文号 = '20260050001'"_s),
                 QStringList{u"02 商铺|01 住宅"_s});
    }

    // The fee-item box over a cell writes the item picked from its list or
    // by the keys; another item's text typed into the editable box is no
    // pick: Tab leaves the cell as the pick wrote it.
    void aTypedFeeItemIsNoPick()
    {
        signoff::typed::frmKRP房屋性质变更签报 w(fixture_.session());
        w.show();
        // The focus check below can succeed only in an active window.
        testing::drive::makeActive(&w);
        chooseRoom(w, u"201室 王五"_s);
        auto* grid = typedChild<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        clickCell(grid, 1, 1);
        auto* items = typedChild<QComboBox>(w, u"Combo5"_s);
        QVERIFY(items->isVisible());
        // Two different items are needed: entry 0 is picked by key, and the text of entry 1 is
        // typed over it.
        QVERIFY(items->count() >= 2);
        // Focus may arrive with a later event, so the check is repeated until it holds or times
        // out. The cast gives both sides of the comparison the same pointer type.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(items));
        QTest::keyClick(items, Qt::Key_Down);
        const QString picked = items->itemText(0);
        QCOMPARE(grid->textMatrix(1, 1), picked);
        // With everything selected, the typed text replaces the picked item's text. Otherwise the
        // two would run together and match no entry.
        items->lineEdit()->selectAll();
        testing::drive::type(items, items->itemText(1));
        // Tab takes the focus away, the moment at which an editable box might accept its text as a
        // choice. The cell must still hold entry 0, and no message may appear.
        QTest::keyClick(items, Qt::Key_Tab);
        QCOMPARE(grid->textMatrix(1, 1), picked);
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    // A switch from another child window runs Activate: the house-nature
    // change puts today back into both its dates, the summary its range;
    // coming back from another program is no switch and keeps them.
    void activationResetsTheDatesOnASwitchOnly()
    {
        // A real main window with an MDI area is needed here, because the test tells apart two
        // kinds of activation: of a child window inside the area, and of the whole program.
        QMainWindow main;
        auto* mdi = new QMdiArea;
        main.setCentralWidget(mdi);
        main.resize(1000, 800);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto* drafting = new signoff::typed::frmKRP房屋性质变更签报(fixture_.session());
        auto* summary = new signoff::typed::frmKRP签报信息汇总(fixture_.session());
        QMdiSubWindow* first = platform::showInArea(mdi, drafting);
        QMdiSubWindow* second = platform::showInArea(mdi, summary);
        // The summary becomes the active child before the dates are set, so the activation itself
        // cannot overwrite them.
        mdi->setActiveSubWindow(second);
        // Differs from the dates the windows reset to, 1 and 13 December 2026, so a reset cannot
        // pass unnoticed.
        const QDate chosen(2026, 10, 9);
        auto* changeDate = typedChild<QDateEdit>(*drafting, u"DTPicker2"_s);
        auto* draftDate = typedChild<QDateEdit>(*drafting, u"DTPicker1"_s);
        auto* rangeStart = typedChild<QDateEdit>(*summary, u"DTPicker1"_s);
        auto* rangeEnd = typedChild<QDateEdit>(*summary, u"DTPicker2"_s);
        changeDate->setDate(chosen);
        draftDate->setDate(chosen);
        rangeStart->setDate(chosen);
        rangeEnd->setDate(chosen);

        // The main window loses and regains activation while the active child stays the same, so
        // no switch between children takes place and the chosen range must survive.
        testing::drive::leaveAndComeBack(&main);
        QCOMPARE(mdi->activeSubWindow(), second);
        QCOMPARE(rangeStart->date(), chosen);
        QCOMPARE(rangeEnd->date(), chosen);

        // Now the active child changes. The drafting window sets both its dates to the case's
        // current day, 13 December 2026, and puts the cursor in its text field.
        mdi->setActiveSubWindow(first);
        QCOMPARE(changeDate->date(), QDate(2026, 12, 13));
        QCOMPARE(draftDate->date(), QDate(2026, 12, 13));
        QVERIFY(typedChild<QPlainTextEdit>(*drafting, u"Text10"_s)->hasFocus());
        QCOMPARE(rangeStart->date(), chosen);   // not switched to again yet
        mdi->setActiveSubWindow(second);
        // The summary's range runs from the first day of the current month to today, so 13
        // December gives 1 to 13 December.
        QCOMPARE(rangeStart->date(), QDate(2026, 12, 1));
        QCOMPARE(rangeEnd->date(), QDate(2026, 12, 13));
    }

    void theLookupShowsASignoffAndOpensItsAttachment()
    {
        signoff::typed::frmKRP签报查阅 w(fixture_.session());
        w.show();
        auto* tree = typedChild<QTreeWidget>(w, u"TreeView1"_s);
        // The tree opens with the head office as its single root and the user's one estate below
        // it. The sign-offs hang under the estate, so the tree is expanded before one is clicked.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), u"总部"_s);
        QCOMPARE(root->childCount(), 1);
        QCOMPARE(root->child(0)->text(0), u"阳光花园"_s);
        QVERIFY(!typedChild<QPushButton>(w, u"Command1"_s)->isEnabled());
        tree->expandAll();
        clickItem(tree, findNode(tree, u"20260040001 产权变更"_s));
        QCOMPARE(typedChild<QLabel>(w, u"Label1"_s)->text(), u"关于产权变更的签报"_s);
        QCOMPARE(typedChild<QLabel>(w, u"Label8"_s)->text(), u"流转中"_s);
        QCOMPARE(typedChild<QPlainTextEdit>(w, u"Text4"_s)->toPlainText(), u"王芳→张伟\n当前位置：张伟"_s);
        auto* steps = typedChild<QListWidget>(w, u"List3"_s);
        QCOMPARE(steps->count(), 1);
        // Only the start of the line is compared, because the date that follows has its own test
        // below.
        QVERIFY(steps->item(0)->text().startsWith(u"0002 王芳 会签日期:"_s));
        QVERIFY(typedChild<QPushButton>(w, u"Command3"_s)->isEnabled());

        auto* files = typedChild<QListWidget>(w, u"List1"_s);
        QCOMPARE(files->count(), 1);
        const QRect at = files->visualItemRect(files->item(0));
        // A user's double click begins with a plain click, so both are sent, at a position in
        // viewport coordinates. Together they must open the attachment exactly once.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at.center());
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at.center());
        QCOMPARE(fixture_.shell().opened.size(), 1);
        QVERIFY(fixture_.shell().opened[0].endsWith(u"房产证.txt"_s));
        // The path handed to the shell must not lie in the program's own folder.
        QVERIFY(!fixture_.shell().opened[0].startsWith(QCoreApplication::applicationDirPath()));

        // The root empties the detail side again.
        clickItem(tree, root);
        QCOMPARE(typedChild<QLabel>(w, u"Label1"_s)->text(), QString());
        QVERIFY(!typedChild<QPushButton>(w, u"Command3"_s)->isEnabled());
    }

    // The lookup writes the draft date and a step's answer the same whatever
    // the machine's locale: the date as the regional short date, a time of day
    // after it.
    void theLookupWritesDatesWhateverTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("C") << QLocale::c();
    }
    void theLookupWritesDatesWhateverTheLocale()
    {
        QFETCH(QLocale, locale);
        // A default-constructed QLocale takes the current default, so this keeps the one to put
        // back. The guard restores it on leaving the function, also when a check fails and returns
        // early. Without it, later tests would run in this row's locale.
        const QLocale before;
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        // Midnight stands for a date without a time and is shown as 2026/11/5, with no leading
        // zero in the day. The step's answer below has a time, so 9:30 on 1 December is shown as
        // 2026/12/1 9:30:00, with the seconds written out.
        fixture_.db().exec(u"UPDATE 签报情况表 SET 拟稿日期 = ? WHERE 文号字 = '2026004' AND 流水号 = '0001'"_s,
                           {QDateTime(QDate(2026, 11, 5), QTime(0, 0))});
        // The condition on 日期 limits the update to steps already answered, so a waiting step stays
        // waiting and the list still shows one line.
        fixture_.db().exec(u"UPDATE 签报流转情况表 SET 日期 = ? WHERE 签报文号 = '20260040001' AND 日期 IS NOT NULL"_s,
                           {QDateTime(QDate(2026, 12, 1), QTime(9, 30))});
        // Created after the locale and the stored dates are changed, so that it reads and writes
        // both in their new state.
        signoff::typed::frmKRP签报查阅 w(fixture_.session());
        w.show();
        auto* tree = typedChild<QTreeWidget>(w, u"TreeView1"_s);
        tree->expandAll();
        clickItem(tree, findNode(tree, u"20260040001 产权变更"_s));
        QCOMPARE(typedChild<QLineEdit>(w, u"Text3"_s)->text(), u"2026/11/5"_s);
        auto* steps = typedChild<QListWidget>(w, u"List3"_s);
        QCOMPARE(steps->count(), 1);
        QCOMPARE(steps->item(0)->text(), u"0002 王芳 会签日期:2026/12/1 9:30:00"_s);
    }

    // The lookup shows the sign-off the user reaches by mouse or key, and
    // Enter opens its attachment as a double click does.
    void theLookupShowsTheChosenSignoff_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("click") << u"click"_s;
        QTest::newRow("press and release elsewhere") << u"press and release elsewhere"_s;
        QTest::newRow("arrow key") << u"arrow key"_s;
    }
    void theLookupShowsTheChosenSignoff()
    {
        QFETCH(QString, gesture);
        signoff::typed::frmKRP签报查阅 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* tree = typedChild<QTreeWidget>(w, u"TreeView1"_s);
        tree->expandAll();
        QTreeWidgetItem* signoff = findNode(tree, u"20260040001 产权变更"_s);
        QVERIFY(signoff);
        // The arrow key case relies on this neighbour: it clicks the estate above and reaches the
        // sign-off with one Down.
        QCOMPARE(tree->itemAbove(signoff)->text(0), u"阳光花园"_s);
        if (gesture == u"click"_s) {
            testing::drive::clickNode(tree, signoff);
        } else if (gesture == u"press and release elsewhere"_s) {
            QWidget* port = tree->viewport();
            // A point near the bottom left corner of the viewport, meant to be away from the
            // pressed node. The sign-off must be shown although the button comes up there.
            const QPoint away(5, port->height() - 3);
            QTest::mousePress(port, Qt::LeftButton, {}, tree->visualItemRect(signoff).center());
            // Built by hand to say that the left button is held during the move. A move event has
            // no button of its own, hence NoButton in one place and LeftButton in the other.
            QMouseEvent move(QEvent::MouseMove, QPointF(away), port->mapToGlobal(QPointF(away)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &move);
            QTest::mouseRelease(port, Qt::LeftButton, {}, away);
        } else {
            testing::drive::clickNode(tree, tree->itemAbove(signoff));
            // The estate node shows no sign-off, so the title found below can only have come from
            // the Down key.
            QCOMPARE(typedChild<QLabel>(w, u"Label1"_s)->text(), QString());
            testing::drive::key(tree, Qt::Key_Down);
        }
        QCOMPARE(typedChild<QLabel>(w, u"Label1"_s)->text(), u"关于产权变更的签报"_s);
        QVERIFY(typedChild<QPushButton>(w, u"Command1"_s)->isEnabled());

        auto* files = typedChild<QListWidget>(w, u"List1"_s);
        QCOMPARE(files->count(), 1);
        testing::drive::clickRow(files, 0);
        QCOMPARE(fixture_.shell().opened.size(), 0);   // a click only chooses
        testing::drive::key(files, Qt::Key_Return);
        QCOMPARE(fixture_.shell().opened.size(), 1);
        QVERIFY(fixture_.shell().opened[0].endsWith(u"房产证.txt"_s));
    }

    void theLookupFindsByNumberAndHousehold()
    {
        // The user is changed before the window is created, so the tree is built for someone
        // without estates and its root has no children.
        typedSignoffLogIn(fixture_, u"0009"_s);   // not the author, no estates
        signoff::typed::frmKRP签报查阅 w(fixture_.session());
        w.show();
        auto* tree = typedChild<QTreeWidget>(w, u"TreeView1"_s);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
        // Any user finds any sign-off by its number, and sees it.
        QTest::keyClicks(typedChild<QLineEdit>(w, u"Text5"_s), u"20260040001"_s);
        QTest::mouseClick(typedChild<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // The search replaces the tree with the sign-off it found and shows its details without a
        // click on the node.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), u"20260040001 产权变更"_s);
        QCOMPARE(typedChild<QLabel>(w, u"Label1"_s)->text(), u"关于产权变更的签报"_s);
        QCOMPARE(typedChild<QLineEdit>(w, u"Text2"_s)->text(), u"杨磊"_s);
        typedChild<QLineEdit>(w, u"Text5"_s)->setText(u"20260049999"_s);
        QTest::mouseClick(typedChild<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"没有查询到该签报"_s});
        // An unknown number empties both sides, the tree and the details. The administrator's
        // search further down empties the tree alone.
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(typedChild<QLabel>(w, u"Label1"_s)->text(), QString());

        // The window stays open while the user changes. The searches below go by whoever is logged
        // in when the button is clicked, not by the user the window was opened for.
        typedSignoffLogIn(fixture_, u"0006"_s);
        typedChild<QRadioButton>(w, u"Option3"_s)->click();
        auto* text = typedChild<QLineEdit>(w, u"Text5"_s);
        text->clear();
        // 周八 is not the name the address label shows, which is 李四, so the search also reaches a
        // household through the other name stored with the sign-off.
        text->insert(u"周八"_s);
        QTest::mouseClick(typedChild<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), u"20260040001 产权变更"_s);
        QCOMPARE(typedChild<QLabel>(w, u"Label4"_s)->text(), u"阳光路88弄10号101室 李四"_s);

        // An administrator's search lists only what he drafted himself: no
        // node here, and the detail side keeps what it showed.
        typedSignoffLogIn(fixture_, u"0002"_s);
        // The option and the text 周八 are left from the search before, so the user is the one thing
        // that differs, and the node is gone.
        QTest::mouseClick(typedChild<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(typedChild<QLabel>(w, u"Label4"_s)->text(), u"阳光路88弄10号101室 李四"_s);

        // An address whose sign-offs are all another drafter's: no message,
        // no node, and the detail side keeps the sign-off it showed.
        typedSignoffLogIn(fixture_, u"0001"_s);
        typedChild<QRadioButton>(w, u"Option2"_s)->click();
        text->clear();
        text->insert(u"阳光路88弄"_s);
        QTest::mouseClick(typedChild<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        // The recorder has not been cleared since the unknown number, so this single entry shows
        // that none of the searches after it brought a message.
        QCOMPARE(fixture_.messages().texts(), QStringList{u"没有查询到该签报"_s});
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(typedChild<QLabel>(w, u"Label4"_s)->text(), u"阳光路88弄10号101室 李四"_s);

        // "刷新" brings the estate tree back and empties the detail side.
        QTest::mouseClick(typedChild<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), u"总部"_s);
        QCOMPARE(typedChild<QLabel>(w, u"Label4"_s)->text(), QString());
        QVERIFY(!typedChild<QPushButton>(w, u"Command1"_s)->isEnabled());
    }

    // A number typed with trailing blanks, or in other letter case, finds
    // the sign-off as the company's server compares texts; a blank inside
    // finds nothing.
    void theLookupComparesNumbersAsTheServer_data()
    {
        // Blanks after the number are ignored by the comparison, while a blank in front of or
        // inside it makes it another number.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("as stored") << u"20260040001"_s << true;
        QTest::newRow("trailing blank") << u"20260040001 "_s << true;
        QTest::newRow("trailing blanks") << u"20260040001   "_s << true;
        QTest::newRow("blank inside") << u"2026004 0001"_s << false;
        QTest::newRow("leading blank") << u" 20260040001"_s << false;
    }
    void theLookupComparesNumbersAsTheServer()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        // A user without estates is logged in, so the tree offers no sign-off beforehand and a
        // node in it comes from the number search.
        typedSignoffLogIn(fixture_, u"0009"_s);
        signoff::typed::frmKRP签报查阅 w(fixture_.session());
        w.show();
        auto* tree = typedChild<QTreeWidget>(w, u"TreeView1"_s);
        auto* number = typedChild<QLineEdit>(w, u"Text5"_s);
        number->setFocus();
        QTest::keyClicks(number, typed);
        // Makes sure that the blanks really arrived in the box. Otherwise a row with trailing
        // blanks could pass merely because they were lost while typing.
        QCOMPARE(number->text(), typed);
        QTest::mouseClick(typedChild<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        if (!found) {
            QCOMPARE(fixture_.messages().texts(), QStringList{u"没有查询到该签报"_s});
            QCOMPARE(tree->topLevelItemCount(), 0);
            return;
        }
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), u"20260040001 产权变更"_s);
        QCOMPARE(typedChild<QLabel>(w, u"Label1"_s)->text(), u"关于产权变更的签报"_s);
        QCOMPARE(typedChild<QLineEdit>(w, u"Text2"_s)->text(), u"杨磊"_s);
    }

    // "全部" estates takes the type condition alone: an estate the user is not
    // assigned to is listed too. A Null flag satisfies no rule of the state:
    // an ended sign-off whose 发送 is Null has ended.
    void theSummaryListsEveryEstateAndReadsNullFlags_data()
    {
        // The flags are QVariants because a default-constructed one stands for Null, which neither
        // 0 nor 1 could express.
        QTest::addColumn<QString>("estate");
        QTest::addColumn<QVariant>("sent");
        QTest::addColumn<QVariant>("ended");
        QTest::addColumn<QString>("state");
        QTest::newRow("another estate") << u"02 翠湖苑"_s << QVariant(1) << QVariant(0) << u"流转中"_s;
        QTest::newRow("ended, 发送 Null") << u"01 阳光花园"_s << QVariant() << QVariant(1) << u"结束"_s;
    }
    void theSummaryListsEveryEstateAndReadsNullFlags()
    {
        QFETCH(QString, estate);
        QFETCH(QVariant, sent);
        QFETCH(QVariant, ended);
        QFETCH(QString, state);
        TypedSignoffRow r{u"2026004"_s, u"0177"_s, u"004"_s, u"产权变更"_s};
        r.estate = estate;
        // The window opens with the range 1 to 13 December 2026. This date lies inside it, so the
        // test leaves the range alone.
        r.date = u"2026-12-05"_s;
        r.sent = sent;
        r.ended = ended;
        insertTypedSignoff(fixture_.db(), r);
        insertHouseholdLine(fixture_.db(), u"20260040177"_s, 201, u"李四"_s, u"周八"_s);
        auto* w = new signoff::typed::frmKRP签报信息汇总(fixture_.session());
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Closes the window on any way out, including a failed check that returns early, and the
        // attribute set above then deletes it. The pointer must not be used after that.
        const auto closing = qScopeGuard([w] { w->close(); });
        w->show();
        pickWithKeys(typedChild<QComboBox>(*w, u"Combo1"_s), 0);
        QCOMPARE(typedChild<QComboBox>(*w, u"Combo1"_s)->currentText(), u"全部"_s);
        pickWithKeys(typedChild<QComboBox>(*w, u"Combo2"_s), 4);
        QCOMPARE(typedChild<QComboBox>(*w, u"Combo2"_s)->currentText(), u"004 产权变更"_s);
        QTest::mouseClick(typedChild<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        auto* grid = typedChild<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(0, 8), u"状态"_s);
        // Row 0 holds the headings, so 0 can serve as "not found" and the search starts at row 1.
        int row = 0;
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 1) == u"20260040177"_s)
                row = r;
        QVERIFY2(row > 0, "the sign-off is listed");
        // Sent 1 and ended 0 read as 流转中. With the sent flag Null and ended 1 the sign-off has
        // still ended, so the Null must not hide it or change its state.
        QCOMPARE(grid->textMatrix(row, 8), state);
    }

    // The company's table may hold a sign-off whose 作废 is Null: it is
    // neither void nor not void, so 统计 lists it with 只显示作废签报 neither
    // ticked nor unticked; the one beside it whose 作废 is 0 is listed.
    void aSignoffWhoseVoidFlagIsNullIsListedInNeither()
    {
        // The two sign-offs are alike except for their serials. The first keeps its void flag at 0
        // and shows that the filters work, and the second gets the Null.
        for (const QString& serial : {u"0178"_s, u"0179"_s}) {
            TypedSignoffRow r{u"2026004"_s, serial, u"004"_s, u"产权变更"_s};
            r.date = u"2026-12-05"_s;   // in the range the window opens on
            insertTypedSignoff(fixture_.db(), r);
        }
        // As the server's table allows it: 作废 without NOT NULL, then Null.
        sqlite3* raw = nullptr;
        // A separate connection of the test's own, used for the schema change below. The guard
        // closes it on leaving the function.
        QCOMPARE(sqlite3_open(fixture_.paths().embeddedDatabase().toUtf8().constData(), &raw), SQLITE_OK);
        const auto closeRaw = qScopeGuard([raw] { sqlite3_close(raw); });
        // SQLite refuses writes to its schema table unless this is on. Changing the stored table
        // definition there lifts NOT NULL without rebuilding the table, and the existing rows stay
        // valid because the constraint does not affect how they are stored.
        sqlite3_exec(raw, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        QCOMPARE(sqlite3_exec(raw,
                              "UPDATE sqlite_schema SET sql = replace(sql, '作废 BIT NOT NULL', '作废 BIT NULL')"
                              " WHERE type = 'table' AND name = '签报情况表'",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // This counts the schema row that the WHERE matched, even if replace found nothing to
        // change in it. That the constraint is really gone shows further down, where the update to
        // Null has to succeed.
        QCOMPARE(sqlite3_changes(raw), 1);
        sqlite3_stmt* version = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA schema_version", -1, &version, nullptr);
        sqlite3_step(version);
        const int cookie = sqlite3_column_int(version, 0);
        sqlite3_finalize(version);
        // A direct write to the schema table does not raise the schema version. Other connections
        // compare that number with the one their cached schema was read at, so raising it by one
        // makes them load the new definition. Without this they could go on working with the old
        // one.
        sqlite3_exec(raw, QByteArray("PRAGMA schema_version = " + QByteArray::number(cookie + 1)).constData(), nullptr,
                     nullptr, nullptr);
        sqlite3_exec(raw, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
        // Possible only now, after the constraint has been lifted. sqlite3_errmsg supplies the
        // reason if it is still refused.
        QVERIFY2(sqlite3_exec(raw, "UPDATE 签报情况表 SET 作废 = NULL WHERE 流水号 COLLATE BINARY = '0179'",
                              nullptr, nullptr, nullptr)
                     == SQLITE_OK,
                 sqlite3_errmsg(raw));
        // Confirms the stored state before the window is tried, with COALESCE turning Null into a
        // visible word. If both flags were 0, the comparison at the end would not be about Null at
        // all.
        QCOMPARE(fixture_.directly(u"SELECT 文号字 || 流水号 || ':' || COALESCE(作废, 'Null') FROM 签报情况表"
                                   u" WHERE 流水号 COLLATE BINARY IN ('0178', '0179') ORDER BY 流水号 COLLATE BINARY"_s),
                 (QStringList{u"20260040178:0"_s, u"20260040179:Null"_s}));
        auto* w = new signoff::typed::frmKRP签报信息汇总(fixture_.session());
        w->setAttribute(Qt::WA_DeleteOnClose);
        const auto closing = qScopeGuard([w] { w->close(); });
        w->show();
        pickWithKeys(typedChild<QComboBox>(*w, u"Combo1"_s), 0);
        pickWithKeys(typedChild<QComboBox>(*w, u"Combo2"_s), 4);
        QCOMPARE(typedChild<QComboBox>(*w, u"Combo2"_s)->currentText(), u"004 产权变更"_s);
        auto* grid = typedChild<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        auto* voidOnly = typedChild<QCheckBox>(*w, u"Check1"_s);
        QStringList listed;
        for (const bool tick : {false, true}) {
            // The box is clicked only when its state differs from the one wanted, since a click
            // toggles it. The point 4 pixels from the left edge at half height hits the box
            // itself, where the centre of a wide control may lie beyond its label.
            if (voidOnly->isChecked() != tick)
                QTest::mouseClick(voidOnly, Qt::LeftButton, {}, QPoint(4, voidOnly->height() / 2));
            QCOMPARE(voidOnly->isChecked(), tick);
            QTest::mouseClick(typedChild<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);
            QStringList numbers;
            // The prefix keeps 20260040178 and 20260040179 and leaves out 20260040001, which the
            // prepared case holds already.
            for (int r = 1; r < grid->rows(); ++r)
                if (grid->textMatrix(r, 1).startsWith(u"202600401"_s))
                    numbers << grid->textMatrix(r, 1);
            listed << (tick ? u"void: "_s : u"not void: "_s) + numbers.join(u", "_s);
        }
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // Unticked, only the sign-off with flag 0 is listed. Ticked, neither is, and joining the
        // empty list leaves just the label "void: ".
        QCOMPARE(listed, (QStringList{u"not void: 20260040178"_s, u"void: "_s}));
    }

    void theSummaryListsAndExports()
    {
        insertTypedSignoff(fixture_.db(), {u"2026004"_s, u"0101"_s, u"004"_s, u"产权变更"_s});
        insertHouseholdLine(fixture_.db(), u"20260040101"_s, 202, u"王五"_s, u"钱七"_s);
        insertTypedSignoff(fixture_.db(), {u"2026000"_s, u"0102"_s, QString(), u"减免签报"_s});
        // Makes the type code Null in the table whatever the empty QString above was stored as.
        // This is the sign-off that only the choice of all types can list.
        fixture_.db().exec(u"UPDATE 签报情况表 SET 签报类型代号 = NULL WHERE 文号字 = '2026000'"_s);
        auto* w = new signoff::typed::frmKRP签报信息汇总(fixture_.session());
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QCOMPARE(typedChild<QDateEdit>(*w, u"DTPicker1"_s)->date(), QDate(2026, 12, 1));
        // Clicked before an estate is chosen, which must bring the request for one instead of a
        // list.
        QTest::mouseClick(typedChild<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择小区"_s});
        // Entry 0 stands for all estates, so index 1 is the first single one.
        pickWithKeys(typedChild<QComboBox>(*w, u"Combo1"_s), 1);
        pickWithKeys(typedChild<QComboBox>(*w, u"Combo2"_s), 4);
        QCOMPARE(typedChild<QComboBox>(*w, u"Combo2"_s)->currentText(), u"004 产权变更"_s);
        auto* from = typedChild<QDateEdit>(*w, u"DTPicker1"_s);
        from->setFocus();
        // Down changes the selected section only, so with the month selected 1 December becomes 1
        // November and the day stays. This widens the range at its start by a month.
        from->setSelectedSection(QDateTimeEdit::MonthSection);
        QTest::keyClick(from, Qt::Key_Down);
        QCOMPARE(from->date(), QDate(2026, 11, 1));
        QTest::mouseClick(typedChild<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);
        auto* grid = typedChild<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(0, 4), u"地址"_s);
        // This sign-off, and the demo's when it was drafted in the range.
        int row = 0;
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 1) == u"20260040101"_s)
                row = r;
        QVERIFY(row > 0);
        // Column 0 numbers the listed rows from 1, so it equals the grid row in which the sign-off
        // was found.
        QCOMPARE(grid->textMatrix(row, 0), QString::number(row));
        QCOMPARE(grid->textMatrix(row, 4), u"阳光路88弄10号201室"_s);
        QCOMPARE(grid->textMatrix(row, 6), u"钱七"_s);
        QCOMPARE(grid->textMatrix(row, 8), u"未发送"_s);

        // Every type: a sign-off without a type code is listed too.
        pickWithKeys(typedChild<QComboBox>(*w, u"Combo2"_s), 0);
        QCOMPARE(typedChild<QComboBox>(*w, u"Combo2"_s)->currentText(), u"全部"_s);
        QTest::mouseClick(typedChild<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);
        QStringList numbers;
        for (int r = 1; r < grid->rows(); ++r)
            numbers << grid->textMatrix(r, 1);
        QVERIFY2(numbers.contains(u"20260000102"_s), qPrintable(numbers.join(u',')));
        QVERIFY2(numbers.contains(u"20260040101"_s), qPrintable(numbers.join(u',')));

        QTest::mouseClick(typedChild<QPushButton>(*w, u"Command2"_s), Qt::LeftButton);
        print::frmToExcel& export_ = print::frmToExcel::instance(fixture_.session(), w);
        // The export window refers to the summary's own grid, not to a copy, so the same pointer
        // is expected. It is closed before the summary's last button is clicked.
        QCOMPARE(export_.Grid.data(), grid);
        export_.close();
        QTest::mouseClick(typedChild<QPushButton>(*w, u"Command3"_s), Qt::LeftButton);
    }
};

// Supplies the main function for this test class. The include after it brings in the meta-object
// code, which has to be compiled here because a class with Q_OBJECT is defined in a source file
// and not in a header.
QUENLOR_GUARDED_TEST_MAIN(TestTypedSignoffWindows)
#include "test_TypedSignoffWindows.moc"
