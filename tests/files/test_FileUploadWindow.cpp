/*
 * Drives the company-file upload form through its named controls with simulated clicks and keys,
 * and judges each result by the messages told, the list shown and the table read back with SQL.
 * The test methods share one database fixture and one temporary folder, and init() resets the
 * fixture and sets the user before each of them and before each data row. Each test then builds
 * its own window, fills or picks a file, and presses Command2 to save or Command3 to delete.
 * Replies to the file dialog and to the delete question are queued in the fixture ahead of the
 * click that asks for them.
 */
#include "files/Frm公司文件上传.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using testing::drive::clickCell;

// The upload window driven as a user does: adding a file, the checks before
// the write, editing and deleting a listed file.
class TestFileUploadWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // Lives as long as the test object and is not emptied by init(). Tests that run once per data
    // row reuse the same file name, which works because opening with WriteOnly truncates the
    // earlier content.
    QTemporaryDir dir_;

    // Finds a control at any depth below w by object name and type, so a control of that name but
    // another class counts as missing. A miss ends the run through qFatal, which is why callers
    // use the result without a null check.
    template <typename T> static T* child(QWidget* w, const QString& name)
    {
        auto* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    static void click(QWidget* w, const QString& name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // what another one stored.
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.fileDialogs().clear();
        // The whole user record is replaced before the two codes are set, so nothing left in it by
        // an earlier test carries over.
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = u"0002"_s;
        fixture_.session().user.CurrentPostCode = u"GW002"_s;
    }

    void addThenEditThenDelete()
    {
        QFile f(dir_.filePath(u"notice.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("notice");
        f.close();
        files::Frm公司文件上传 w(fixture_.session());
        w.show();
        click(&w, u"Command1"_s);
        // Saving an entirely empty new file must give exactly one message, the one about the
        // number. The form stays in its adding state after the refusal: the test goes on to fill
        // it without pressing Command1 again.
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"文件编号不能为空!"_s});
        QTest::keyClicks(child<QLineEdit>(&w, u"Text1(0)"_s), u"WJ-NEW"_s);
        // QTest::keyClicks sends characters by their Latin-1 code, so the Chinese texts here are
        // put into the boxes directly while the plain ones are typed.
        child<QLineEdit>(&w, u"Text1(1)"_s)->setText(u"停电通知"_s);
        QTest::keyClicks(child<QLineEdit>(&w, u"Text4"_s), u"1"_s);
        child<QComboBox>(&w, u"Combo1"_s)->setEditText(u"通知"_s);
        QTest::mouseClick(child<QCheckBox>(&w, u"DownLoad"_s), Qt::LeftButton);
        // The path has to be queued before Command5(1) is pressed, as that click takes it as the
        // user's choice of file.
        fixture_.fileDialogs().answers << f.fileName();
        click(&w, u"Command5(1)"_s);
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"新增成功!"_s);
        // Expected is 停电通知|txt|1: the name as entered, the suffix of notice.txt without its dot,
        // and 1 for the ticked download box. NOT INDEXED and COLLATE BINARY make SQLite read the
        // table itself and compare the number exactly, whatever indexes or collation the column
        // has.
        QCOMPARE(fixture_.directly(u"SELECT 文件名称 || '|' || 附件后缀 || '|' || 文件下载 FROM 公司文件信息 NOT INDEXED WHERE 编号 = 'WJ-NEW' COLLATE BINARY"_s),
                 QStringList{u"停电通知|txt|1"_s});

        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 4);  // header, the new file and the two of level 2 or lower
        // The new file is expected in the first data row. Clicking it loads it into the boxes and
        // turns the next Command2 from an insert into an update, which the different success
        // message confirms.
        clickCell(grid, 1, 1);
        QCOMPARE(child<QLineEdit>(&w, u"Text1(0)"_s)->text(), u"WJ-NEW"_s);
        child<QLineEdit>(&w, u"Text1(1)"_s)->setText(u"停电通知（修订）"_s);
        fixture_.messages().clear();
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"修改成功!"_s});
        QCOMPARE(fixture_.directly(u"SELECT 文件名称 FROM 公司文件信息 NOT INDEXED WHERE 编号 = 'WJ-NEW' COLLATE BINARY"_s),
                 QStringList{u"停电通知（修订）"_s});

        fixture_.messages().clear();
        // Command3 asks before deleting, so Yes must be waiting. The question is recorded among
        // the messages too, hence the check of the last text and not of the whole list.
        fixture_.messages().answers << platform::Answer::Yes;
        click(&w, u"Command3"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"删除成功!"_s);
        QVERIFY(fixture_.directly(u"SELECT 编号 FROM 公司文件信息 NOT INDEXED WHERE 编号 = 'WJ-NEW' COLLATE BINARY"_s).isEmpty());
    }

    // A new category is typed into 文件类别: Enter or Tab keeps it the box's
    // text as typed, the start of a listed one too ("合同" beside
    // "合同范本"), and adds it to no list; the save stores it as typed (read
    // back apart from the client), and the lists offer it once it is saved.
    void aNewCategoryJoinsTheListsOnceSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Qt::Key>("leaving");
        QTest::newRow("a category of its own, Enter") << u"会议纪要"_s << Qt::Key_Return;
        QTest::newRow("the start of a listed one, Enter") << u"合同"_s << Qt::Key_Return;
        QTest::newRow("the start of a listed one, Tab") << u"合同"_s << Qt::Key_Tab;
    }
    void aNewCategoryJoinsTheListsOnceSaved()
    {
        QFETCH(QString, typed);
        QFETCH(Qt::Key, leaving);
        QFile f(dir_.filePath(u"minutes.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("minutes");
        f.close();
        files::Frm公司文件上传 w(fixture_.session());
        w.show();
        // The test depends on real focus moves and on the key that leaves the box, so it needs an
        // active window and not just a visible one.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* category = child<QComboBox>(&w, u"Combo1"_s);
        // Preconditions of the data row: the typed category is not listed yet, and for 合同 a longer
        // entry beginning with it is. Without 合同范本 in the list, nothing could complete the typed
        // text to something else and the row would prove nothing.
        QCOMPARE(category->findText(typed), -1);
        QVERIFY(typed != u"合同"_s || category->findText(u"合同范本"_s) >= 0);
        const int listed = category->count();
        click(&w, u"Command1"_s);
        testing::drive::type(child<QLineEdit>(&w, u"Text1(0)"_s), u"WJ-MIN"_s);
        testing::drive::type(child<QLineEdit>(&w, u"Text1(1)"_s), u"例会纪要"_s);
        testing::drive::type(child<QLineEdit>(&w, u"Text4"_s), u"1"_s);
        QTest::mouseClick(category->lineEdit(), Qt::LeftButton);
        // The combo box is the focus proxy of its line edit, so clicking the line edit leaves the
        // focus on the combo box itself.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(category));
        // Selecting first makes the typed text replace whatever the box already holds.
        category->lineEdit()->selectAll();
        testing::drive::type(category, typed);
        QTest::keyClick(category, leaving);
        // An editable QComboBox by default appends its text as an item on Enter, so an unchanged
        // count shows that leaving the box adds nothing before the save.
        QCOMPARE(category->count(), listed);
        QCOMPARE(category->currentText(), typed);
        QTest::mouseClick(child<QCheckBox>(&w, u"DownLoad"_s), Qt::LeftButton);
        fixture_.fileDialogs().answers << f.fileName();
        click(&w, u"Command5(1)"_s);
        fixture_.messages().clear();
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"新增成功!"_s});
        QCOMPARE(fixture_.directly(u"SELECT 文件类别 FROM 公司文件信息 NOT INDEXED WHERE 编号 = 'WJ-MIN' COLLATE BINARY"_s),
                 QStringList{typed});
        // Exactly one entry more, so the refill after the save neither drops nor doubles a
        // category. Combo2 must offer it as well.
        QCOMPARE(category->count(), listed + 1);
        QVERIFY(category->findText(typed) >= 0);
        QVERIFY(child<QComboBox>(&w, u"Combo2"_s)->findText(typed) >= 0);
    }

    // The level is stored as typed: full-width digits (as a Chinese input
    // method gives them) read as digits, any text that is no whole number
    // refused with nothing written, never stored as level 0 (which would
    // show the file to every user). A level above the user's own is stored,
    // and the list refilled after the save no longer shows the file. A new
    // file and an edit alike.
    void aLevelIsStoredAsTypedOrRefused_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // empty: refused
        // Each text is tried twice, once on a new file and once on an edit, because the two saves
        // end in different statements on the table: 11 texts give 22 rows.
        for (const bool adding : {true, false}) {
            const char* way = adding ? "new" : "edit";
            QTest::addRow("%s, 2", way) << adding << u"2"_s << u"2"_s;
            QTest::addRow("%s, full-width 2", way) << adding << u"２"_s << u"2"_s;
            QTest::addRow("%s, full-width 0", way) << adding << u"０"_s << u"0"_s;
            QTest::addRow("%s, full-width 12 over the user's", way) << adding << u"１２"_s << u"12"_s;
            QTest::addRow("%s, blanks around 1", way) << adding << u" 1 "_s << u"1"_s;
            QTest::addRow("%s, 二级", way) << adding << u"二级"_s << QString();
            QTest::addRow("%s, 2级", way) << adding << u"2级"_s << QString();
            QTest::addRow("%s, 1.5", way) << adding << u"1.5"_s << QString();
            QTest::addRow("%s, -1", way) << adding << u"-1"_s << QString();
            QTest::addRow("%s, full-width -1", way) << adding << u"－１"_s << QString();
            // The comma must not be taken as a digit separator, which would turn the text into
            // level 10.
            QTest::addRow("%s, 1,0", way) << adding << u"1,0"_s << QString();
        }
    }
    void aLevelIsStoredAsTypedOrRefused()
    {
        QFETCH(bool, adding);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFile f(dir_.filePath(u"level.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("level");
        f.close();
        files::Frm公司文件上传 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QString number = u"WJ-LEVEL"_s;
        if (adding) {
            click(&w, u"Command1"_s);
            testing::drive::type(child<QLineEdit>(&w, u"Text1(0)"_s), number);
            testing::drive::type(child<QLineEdit>(&w, u"Text1(1)"_s), u"级别测试"_s);
            child<QComboBox>(&w, u"Combo1"_s)->setEditText(u"通知"_s);
            QTest::mouseClick(child<QCheckBox>(&w, u"DownLoad"_s), Qt::LeftButton);
            fixture_.fileDialogs().answers << f.fileName();
            click(&w, u"Command5(1)"_s);
        } else {
            click(&w, u"comLook"_s);
            clickCell(child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s), 1, 1);
            // The edit works on whichever file the first data row holds, so its number replaces
            // WJ-LEVEL in the later queries.
            number = child<QLineEdit>(&w, u"Text1(0)"_s)->text();
        }
        // Read before the save, so that a refused edit can be shown to have left the old level in
        // place. A new file has no earlier level.
        const QString levelBefore = adding ? QString()
                                           : fixture_.directly(u"SELECT 文件级别 FROM 公司文件信息 NOT INDEXED WHERE 编号 = '%1' "
                                                               u"COLLATE BINARY"_s.arg(number)).value(0);
        auto* level = child<QLineEdit>(&w, u"Text4"_s);
        level->setFocus();
        level->selectAll();
        // An edited file brings its stored level into the box, which must be emptied or the typed
        // text would be added to it. The comparison below then proves that the box took the text
        // unchanged, so a refusal comes from the save and not from filtered input.
        QTest::keyClick(level, Qt::Key_Delete);
        testing::drive::type(level, typed);
        QCOMPARE(level->text(), typed);
        fixture_.messages().clear();
        click(&w, u"Command2"_s);
        const QStringList row = fixture_.directly(
            u"SELECT 文件级别 FROM 公司文件信息 NOT INDEXED WHERE 编号 = '%1' COLLATE BINARY"_s.arg(number));
        if (stored.isEmpty()) {
            // Negative numbers have a message of their own, with the full-width －１ treated like
            // -1. Texts that are no whole number, such as 1.5 or 2级, get the other one.
            const QString refusal = typed == u"-1"_s || typed == u"－１"_s ? u"文件级别不能小于0!"_s
                                                                             : u"文件级别只能是整数!"_s;
            QCOMPARE(fixture_.messages().texts(), QStringList{refusal});
            // After a refusal a new file has no row at all, and an edited one still has its former
            // level.
            QCOMPARE(row, adding ? QStringList() : QStringList{levelBefore});
            return;
        }
        QCOMPARE(fixture_.messages().texts(), QStringList{adding ? u"新增成功!"_s : u"修改成功!"_s});
        QCOMPARE(row, QStringList{stored});
        // The user's level is 2: the list shows the file up to that level only.
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        // The scan starts below the caption rows and looks for the number in column 1. Stored
        // levels 0, 1 and 2 must be found, 12 must not.
        bool listed = false;
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            listed = listed || grid->textMatrix(r, 1) == number;
        QCOMPARE(listed, stored.toInt() <= 2);
        if (adding || listed)
            return;
        // An edit that lifted the file out of the user's sight leaves nothing
        // shown to edit: the boxes are empty and 确定 has nothing to save.
        QVERIFY(child<QLineEdit>(&w, u"Text1(0)"_s)->text().isEmpty());
        QVERIFY(child<QLineEdit>(&w, u"Text4"_s)->text().isEmpty());
        fixture_.messages().clear();
        // Only the edit to level 12 gets this far. Pressing save again must neither change the
        // stored 12 nor report a success.
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.directly(u"SELECT 文件级别 FROM 公司文件信息 NOT INDEXED WHERE 编号 = '%1' COLLATE BINARY"_s.arg(number)),
                 QStringList{stored});
        QVERIFY(!fixture_.messages().texts().contains(u"修改成功!"_s));
    }

    // However the user reaches a row (a click on a data cell or on the row
    // number, a drag, an arrow key; a press on the caption row changes
    // nothing), the input fields show that row's file, and 确定 or 删除
    // acts on that file and no other.
    void theShownFileIsTheOneSavedOrDeleted_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("row");   // the list row whose file ends up shown
        QTest::addColumn<bool>("remove");
        QTest::newRow("data cell, 确定") << u"cell"_s << 2 << false;
        QTest::newRow("row number, 确定") << u"fixed"_s << 2 << false;
        QTest::newRow("drag, 确定") << u"drag"_s << 2 << false;
        QTest::newRow("arrow down, 确定") << u"down"_s << 2 << false;
        QTest::newRow("arrow up, 确定") << u"up"_s << 1 << false;
        QTest::newRow("caption press, 确定") << u"caption"_s << 2 << false;
        QTest::newRow("data cell, 删除") << u"cell"_s << 2 << true;
        QTest::newRow("arrow down, 删除") << u"down"_s << 2 << true;
        QTest::newRow("caption press, 删除") << u"caption"_s << 2 << true;
    }
    void theShownFileIsTheOneSavedOrDeleted()
    {
        QFETCH(QString, gesture);
        QFETCH(int, row);
        QFETCH(bool, remove);
        files::Frm公司文件上传 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        click(&w, u"comLook"_s);
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 3);   // the two files of level 2 or lower
        const QString shownNumber = grid->textMatrix(row, 1);
        // With one caption row and two files, 3 - row names the other file: row 2 gives 1 and row
        // 1 gives 2. The check of three rows above keeps this valid.
        const QString otherNumber = grid->textMatrix(3 - row, 1);
        const QStringList before = fixture_.directly(
            u"SELECT 编号 || '|' || 文件名称 FROM 公司文件信息 NOT INDEXED ORDER BY 编号 COLLATE BINARY"_s);

        if (gesture == u"cell"_s) {
            // Most gestures begin on the file that is not expected in the end, so the fields must
            // really follow the move. Only the caption case starts on the expected row, since its
            // press must change nothing.
            testing::drive::clickCell(grid, 1, 3);
            testing::drive::clickCell(grid, 2, 3);
        } else if (gesture == u"fixed"_s) {
            testing::drive::clickCell(grid, 1, 3);
            testing::drive::clickCell(grid, 2, 0);
        } else if (gesture == u"drag"_s) {
            testing::drive::dragCells(grid, 1, 3, 2, 3);
        } else if (gesture == u"down"_s) {
            testing::drive::clickCell(grid, 1, 3);
            testing::drive::key(grid, Qt::Key_Down);
        } else if (gesture == u"up"_s) {
            testing::drive::clickCell(grid, 2, 3);
            testing::drive::key(grid, Qt::Key_Up);
        } else if (gesture == u"caption"_s) {
            testing::drive::clickCell(grid, 2, 3);
            testing::drive::clickCell(grid, 0, 3);
        }
        auto* number = child<QLineEdit>(&w, u"Text1(0)"_s);
        QCOMPARE(number->text(), shownNumber);
        // Moving between rows must stay silent. It also leaves the message list empty for the
        // exact checks that follow.
        QVERIFY(fixture_.messages().texts().isEmpty());

        if (remove) {
            fixture_.messages().answers << platform::Answer::Yes;
            click(&w, u"Command3"_s);
            // value(0) yields an empty string when no question was asked, so the comparison fails
            // cleanly where at(0) would stop the run. The question must name the file shown in the
            // fields.
            QCOMPARE(fixture_.messages().texts().value(0), u"是否要删除  编号为"_s + shownNumber + u"的信息?"_s);
            QCOMPARE(fixture_.messages().texts().last(), u"删除成功!"_s);
            QVERIFY(fixture_.directly(u"SELECT 编号 FROM 公司文件信息 NOT INDEXED WHERE 编号 = '%1' COLLATE BINARY"_s
                                          .arg(shownNumber))
                        .isEmpty());
            QCOMPARE(fixture_.directly(u"SELECT count(*) FROM 公司文件信息 NOT INDEXED WHERE 编号 = '%1' COLLATE BINARY"_s
                                           .arg(otherNumber)),
                     QStringList{u"1"_s});
            // Two rows remain in the table although the list had only two files, one of them now
            // deleted: the other survivor is a file the list does not show to this user.
            QCOMPARE(fixture_.directly(u"SELECT count(*) FROM 公司文件信息 NOT INDEXED"_s), QStringList{u"2"_s});
            return;
        }
        auto* name = child<QLineEdit>(&w, u"Text1(1)"_s);
        name->setFocus();
        name->selectAll();
        testing::drive::type(name, u"改名后的文件"_s);
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"修改成功!"_s});
        // The expected table is the earlier snapshot with one line exchanged. Comparing all lines,
        // and not just the renamed one, reveals a save that reached another file as well. The
        // order holds because the numbers sorted by do not change.
        QStringList after = before;
        for (QString& line : after)
            if (line.section(u'|', 0, 0) == shownNumber)
                line = shownNumber + u"|改名后的文件"_s;
        QCOMPARE(fixture_.directly(
                     u"SELECT 编号 || '|' || 文件名称 FROM 公司文件信息 NOT INDEXED ORDER BY 编号 COLLATE BINARY"_s),
                 after);
    }
};

// The test class is declared with Q_OBJECT in a .cpp file, so its generated moc code has to be
// included at the end of this same file.
QUENLOR_GUARDED_TEST_MAIN(TestFileUploadWindow)
#include "test_FileUploadWindow.moc"
