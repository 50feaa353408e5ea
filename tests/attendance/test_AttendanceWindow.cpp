#include "attendance/frm员工考勤情况.h"
#include "platform/db/Db.h"
#include "common/DepartmentTree.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using testing::drive::showAt;
using namespace attendance;

// The day's attendance view driven as a user does: a department click, a
// person click, a punch marker click and a date change, within the view level.
class AttendanceWindowTest : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    const QDate day_{2026, 12, 16};

    template <typename T> T* control(QWidget* w, const QString& name) { return w->findChild<T*>(name); }

    void clickNode(frm员工考勤情况& w, const QString& code)
    {
        auto* tree = control<common::DepartmentTree>(&w, u"TreeView1"_s);
        QTreeWidgetItem* item = tree->itemByKey(u'$' + code);
        QVERIFY(item);
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    QPoint cellOf(QTableWidget* grid, const QString& code)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->item(r, c) && grid->item(r, c)->text().startsWith(code))
                    return {c, r};
        return {-1, -1};
    }

    std::unique_ptr<frm员工考勤情况> shown_;
    // 杨磊's office on the test day, as he opens it.
    frm员工考勤情况* officeDay()
    {
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"阳光花园管理处"_s, {});
        fixture_.session().user.CurrentPostCode = u"GW006"_s;
        shown_ = std::make_unique<frm员工考勤情况>(fixture_.session());
        if (!showAt(*shown_, 1000, 700))
            return nullptr;
        shown_->setDate(day_);
        clickNode(*shown_, u"0105"_s);
        return shown_.get();
    }

private slots:
    void cleanup() { shown_.reset(); }
    void init()
    {
        fixture_.reset();
        platform::Db& db = fixture_.db();
        // The demo's punches are dated from the day the file was made: the
        // test's day holds only its own, and the day after it none, whatever
        // today is.
        db.exec(u"DELETE FROM 考勤机数据 WHERE 时间 >= '2026-12-16' AND 时间 < '2026-12-18'"_s);
        db.exec(u"INSERT INTO 考勤机数据 (CodeNo, 时间, 考勤机编号) VALUES ('0006', '2026-12-16 08:01:00', 'K01'),"
                " ('0006', '2026-12-16 17:35:00', 'K02'), ('0009', '2026-11-16 08:00:00', 'K01')"_s);
        // The demo's own notes are dated from the day the file was made: the
        // test's day holds only its own, whatever today is.
        db.exec(u"DELETE FROM 留言板"_s);
        db.exec(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言) VALUES ('0006', '2026-12-16', '10:00', NULL, '外出开会', 0, 1)"_s);
    }

    void viewLevelsAtOpening_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("selected");
        QTest::newRow("0006 level 0") << u"0006"_s << u"0105"_s << u"GW006"_s << 0 << u"$0105"_s;
        QTest::newRow("0002 at GW004 level 1") << u"0002"_s << u"0103"_s << u"GW004"_s << 1 << u"$0103"_s;
        QTest::newRow("0002 at GW002 level 2") << u"0002"_s << u"0101"_s << u"GW002"_s << 2 << QString();
        QTest::newRow("superuser") << u"超级用户"_s << QString() << QString() << 0 << QString();
    }
    void viewLevelsAtOpening()
    {
        QFETCH(QString, user);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(int, level);
        QFETCH(QString, selected);
        fixture_.loginAs(user, user, dept, {}, {});
        fixture_.session().user.CurrentPostCode = post;
        frm员工考勤情况 w(fixture_.session());
        QCOMPARE(w.windowTitle(), u"员工考勤情况"_s);
        QCOMPARE(w.viewLevel(), level);
        auto* tree = control<common::DepartmentTree>(&w, u"TreeView1"_s);
        const QTreeWidgetItem* current = tree->currentItem();
        QCOMPARE(current ? current->data(0, common::DepartmentTree::KeyRole).toString() : QString(), selected);
    }

    // The department the tree shows current as the window opens (the
    // user's own, selected and not loaded; or the first one, current as Tab
    // comes into the tree) is loaded by Space or Enter, as a click on it
    // loads it.
    void spaceOrEnterLoadsTheCurrentDepartment_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<int>("press");
        QTest::addColumn<QString>("staff");   // one of the department's staff
        QTest::newRow("own department, Space") << u"0006"_s << u"0105"_s << u"GW006"_s << int(Qt::Key_Space)
                                               << u"0009"_s;
        QTest::newRow("own department, Enter") << u"0006"_s << u"0105"_s << u"GW006"_s << int(Qt::Key_Return)
                                               << u"0009"_s;
        QTest::newRow("first department, Space") << u"0002"_s << u"0101"_s << u"GW002"_s << int(Qt::Key_Space)
                                                 << u"0001"_s;
        QTest::newRow("first department, Enter") << u"0002"_s << u"0101"_s << u"GW002"_s << int(Qt::Key_Return)
                                                 << u"0001"_s;
    }
    void spaceOrEnterLoadsTheCurrentDepartment()
    {
        QFETCH(QString, user);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(int, press);
        QFETCH(QString, staff);
        fixture_.loginAs(user, user, dept, {}, {});
        fixture_.session().user.CurrentPostCode = post;
        shown_ = std::make_unique<frm员工考勤情况>(fixture_.session());
        QVERIFY(showAt(*shown_, 1000, 700));
        auto* tree = control<common::DepartmentTree>(shown_.get(), u"TreeView1"_s);
        for (int tabs = 0; tabs < 12 && QApplication::focusWidget() != tree; ++tabs)
            testing::drive::key(QApplication::focusWidget() ? QApplication::focusWidget() : shown_.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tree);
        QVERIFY(tree->currentItem());
        auto* grid = control<QTableWidget>(shown_.get(), u"MSFlexGrid1"_s);
        QCOMPARE(cellOf(grid, staff), QPoint(-1, -1));   // nothing loaded yet
        testing::drive::key(tree, Qt::Key(press));
        QVERIFY2(cellOf(grid, staff).x() >= 0, qPrintable(tree->currentItem()->text(0) + u" not loaded"_s));
    }

    void personPunchesAndRefusal()
    {
        QVERIFY(officeDay());
        frm员工考勤情况& w = *shown_;
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        const QPoint yang = cellOf(grid, u"0006"_s);
        const QPoint zhou = cellOf(grid, u"0009"_s);
        QVERIFY(yang.x() >= 0 && zhou.x() >= 0);
        // Both are day-shift staff and the 16th is a working day.
        QCOMPARE(grid->item(yang.y(), yang.x())->background().color(), QColor(181, 255, 181));

        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(yang.y(), yang.x())).center());
        QCOMPARE(control<QLabel>(&w, u"Label1(3)"_s)->text(), u"工号 0006 姓名 杨磊 当天考勤记录 2 条"_s);
        auto* marker = control<QPushButton>(&w, u"Image1(1)"_s);
        QVERIFY(marker);
        QCOMPARE(marker->text(), u"17:35"_s);
        QTest::mouseClick(marker, Qt::LeftButton);
        QCOMPARE(control<QLabel>(&w, u"Label1(4)"_s)->text(), u"考勤地点  考勤机编号 K02# 考勤时间 17:35"_s);
        auto* notes = control<QPushButton>(&w, u"Command2"_s);
        QVERIFY(notes->isEnabled());
        QTest::mouseClick(notes, Qt::LeftButton);
        auto* notesGrid = control<QTableWidget>(&w, u"MSFlexGrid2"_s);
        QCOMPARE(notesGrid->rowCount(), 2);
        QCOMPARE(notesGrid->item(0, 0)->text(), u"10:00\r\n\r\n公出"_s);

        // A date change into another month reloads and keeps the person.
        control<QDateEdit>(&w, u"DTPicker1"_s)->setDate(QDate(2026, 11, 16));
        QCOMPARE(control<QLabel>(&w, u"Label1(3)"_s)->text(), u"工号 0006 姓名 杨磊 当天无考勤记录"_s);

        // Another department is refused, also after a later date change.
        clickNode(w, u"0101"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"不属于您的部门，无法显示相关人员信息"_s);
        QCOMPARE(grid->rowCount(), 1);
        QVERIFY(!grid->item(0, 0));
        control<QDateEdit>(&w, u"DTPicker1"_s)->setDate(QDate(2026, 10, 16));
        QCOMPARE(cellOf(grid, u"0002"_s), QPoint(-1, -1));
    }

    // The notes' caption writes the day in the regional short form the
    // program keeps ("2026/12/16"), whatever the computer's own locale says.
    void notesCaptionDateWhateverTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China);
    }
    void notesCaptionDateWhateverTheLocale()
    {
        QFETCH(QLocale, locale);
        const QLocale before;
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        QVERIFY(officeDay());
        frm员工考勤情况& w = *shown_;
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        const QPoint yang = cellOf(grid, u"0006"_s);
        QVERIFY(yang.x() >= 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(yang.y(), yang.x())).center());
        QCOMPARE(control<QLabel>(&w, u"Label1(5)"_s)->text(), u"杨磊 2026/12/16 的外出留言"_s);
        control<QDateEdit>(&w, u"DTPicker1"_s)->setDate(QDate(2026, 3, 5));
        const QPoint again = cellOf(grid, u"0006"_s);
        QVERIFY(again.x() >= 0);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(again.y(), again.x())).center());
        QCOMPARE(control<QLabel>(&w, u"Label1(5)"_s)->text(), u"杨磊 2026/3/5 的外出留言"_s);
    }

    // However the user reaches a person's cell (a click or an arrow key),
    // the lines and notes show that person, and a date change afterwards
    // keeps showing the same person.
    void theChosenPersonIsShownAndFollowsTheDate_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("click") << u"click"_s;
        QTest::newRow("arrow key") << u"key"_s;
    }
    void theChosenPersonIsShownAndFollowsTheDate()
    {
        QFETCH(QString, gesture);
        QVERIFY(officeDay());
        frm员工考勤情况& w = *shown_;
        auto* grid = control<QTableWidget>(&w, u"MSFlexGrid1"_s);
        const QPoint yang = cellOf(grid, u"0006"_s);
        const QPoint zhou = cellOf(grid, u"0009"_s);
        QVERIFY(yang.x() >= 0 && zhou.x() >= 0);
        const auto at = [grid](QPoint p) { return grid->visualItemRect(grid->item(p.y(), p.x())).center(); };
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(zhou));
        QVERIFY(control<QLabel>(&w, u"Label1(3)"_s)->text().startsWith(u"工号 0009 "_s));
        if (gesture == u"click"_s) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at(yang));
        } else {
            // From the cell beside 杨磊's, whatever it holds.
            const QPoint beside(yang.x() > 0 ? yang.x() - 1 : yang.x() + 1, yang.y());
            const QModelIndex cell = grid->model()->index(beside.y(), beside.x());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            testing::drive::key(grid, yang.x() > 0 ? Qt::Key_Right : Qt::Key_Left);
        }
        QCOMPARE(control<QLabel>(&w, u"Label1(3)"_s)->text(), u"工号 0006 姓名 杨磊 当天考勤记录 2 条"_s);
        QCOMPARE(control<QTableWidget>(&w, u"MSFlexGrid2"_s)->item(0, 1)->text(), u"外出开会"_s);
        control<QDateEdit>(&w, u"DTPicker1"_s)->setDate(day_.addDays(1));
        QCOMPARE(control<QLabel>(&w, u"Label1(3)"_s)->text(), u"工号 0006 姓名 杨磊 当天无考勤记录"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(AttendanceWindowTest)
#include "test_AttendanceWindow.moc"
