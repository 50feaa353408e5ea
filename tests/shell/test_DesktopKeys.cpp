// Clicks and keys as the desktop gives them, in the windows as the demo users
// open them from the menu: a click on what takes no keys leaves them where
// they were; Esc in a date box's dropped calendar gives the date back;
// Shift+F10 shows the context menu the menu key shows; a tree or list
// dropped beside a box moves by the arrows and takes only Enter, Space or a
// click.

#include "WindowCatalog.h"
#include "platform/focus/ChildWindow.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;
using namespace testing::drive;

class TestDesktopKeys : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // The user the windows open for, with the registry's windows at hand.
    void signIn(const QString& code, const QString& name, const QString& post, const QString& department = {})
    {
        testing::drive::signIn(fixture_.session(), code, name, post, department);
    }

    // The caption of `w` that reads `text`.
    static QLabel* caption(QWidget* w, const QString& text)
    {
        for (QLabel* label : w->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(text))
                return label;
        qFatal("no caption %s", qPrintable(text));
    }

    // Where Tab goes from `from`, and back: the focus on `from` again.
    static QWidget* nextByTab(QWidget* from)
    {
        keyAtFocus(Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        return QApplication::focusWidget() == from ? next : nullptr;
    }

private slots:
    void init() { fixture_.reset(); }

    // 留言板: a click into the notes grid's new row (its box opens there),
    // then on the greyed 删除, the caption of today's agenda or an empty spot
    // of the notes' frame: the keys stay in the box ("x", Space and "y" go
    // into it), Tab goes on from it, and a click on a grid still takes them.
    void aClickOnWhatTakesNoKeysLeavesThemWhereTheyWere_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("the greyed 删除") << u"Command2"_s;
        QTest::newRow("the caption 今天安排") << u"Label1(7)"_s;
        QTest::newRow("an empty spot of the notes' frame") << u"Picture2"_s;
    }
    void aClickOnWhatTakesNoKeysLeavesThemWhereTheyWere()
    {
        QFETCH(QString, clicked);
        signIn(u"0006"_s, u"杨磊"_s, u"GW009"_s, u"0105"_s);
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(u"留言板"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        auto* grid = child<QTableWidget>(*w, u"MSFlexGrid1"_s);
        const QModelIndex newRow = grid->model()->index(grid->rowCount() - 1, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(newRow).center());
        auto* box = child<QLineEdit>(*w, u"Text2"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QWidget* afterBox = nextByTab(box);
        QVERIFY(afterBox);

        auto* target = child<QWidget>(*w, clicked);
        QVERIFY(target->isVisible());
        if (clicked == u"Command2"_s)
            QVERIFY(!target->isEnabled());
        // Beside every control of the frame: its last column of pixels but
        // one, halfway down.
        const QPoint at = clicked == u"Picture2"_s ? QPoint(target->width() - 2, target->height() / 2)
                                                  : target->rect().center();
        QVERIFY(!target->childAt(at) || target->childAt(at)->focusPolicy() == Qt::NoFocus);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        typeAtFocus(u"x y"_s);
        QCOMPARE(box->text(), u"x y"_s);
        keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), afterBox);

        // A grid clicked takes the keys as ever.
        auto* agenda = child<QTableWidget>(*w, u"MSFlexGrid2"_s);
        QTest::mouseClick(agenda->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(agenda));
    }

    // 预算调整审批 in the smaller main window, whose page scrolls: "a" typed
    // into the opinion, a click on its caption, "b": both in the opinion.
    void aClickOnACaptionLeavesTheKeysInTheOpinion()
    {
        signIn(u"0004"_s, u"刘洋"_s, u"GW008"_s, u"0102"_s);
        InTheArea in(fixture_.session(), QSize(800, 560));
        QVERIFY(in.open(u"预算调整审批"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        auto* list = child<QListWidget>(*w, u"List1"_s);
        QVERIFY(list->count() > 0);
        clickRow(list, 0);
        auto* opinion = child<QPlainTextEdit>(*w, u"Text1"_s);
        QTest::mouseClick(opinion->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(opinion));
        typeAtFocus(u"a"_s);
        QTest::mouseClick(caption(w, u"您的审批意见"_s), Qt::LeftButton);
        typeAtFocus(u"b"_s);
        QCOMPARE(opinion->toPlainText(), u"ab"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(opinion));
    }

    // 减免签报: the 减免日期's calendar dropped by F4, moved a day to the
    // right and taken by Enter; dropped again by Alt+Down, moved two weeks
    // on and left by Esc: the box keeps the day taken, and 保存 stores it.
    void escInTheCalendarKeepsTheDateTheBoxHad()
    {
        signIn(u"0009"_s, u"周杰"_s, u"GW012"_s, u"0105"_s);
        fixture_.session().user.CurrentDeptCategoryCode = u"03"_s;
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(u"减免签报"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        click(*w, u"Command8"_s);
        auto* estates = child<QComboBox>(*w, u"Combo1"_s);
        QTest::mouseClick(estates, Qt::LeftButton);
        QTRY_VERIFY(QApplication::activePopupWidget());
        keyAtFocus(Qt::Key_Return);
        auto* households = child<QTreeWidget>(*w, u"TreeView1"_s);
        QTreeWidgetItem* household = nullptr;
        for (QTreeWidgetItemIterator it(households); *it && !household; ++it)
            if ((*it)->childCount() == 0)
                household = *it;
        QVERIFY(household);
        clickNode(households, household);
        auto* reason = child<QPlainTextEdit>(*w, u"Text1"_s);
        QTest::mouseClick(reason->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        typeAtFocus(u"away"_s);
        auto* items = child<QComboBox>(*w, u"Combo3"_s);
        QTest::mouseClick(items, Qt::LeftButton);
        QTRY_VERIFY(QApplication::activePopupWidget());
        keyAtFocus(Qt::Key_Return);

        auto* date = child<QDateEdit>(*w, u"DTPicker3"_s);
        QVERIFY(date->isVisible());
        const QDate shown = date->date();
        clickIntoPart(date, 2);
        keyAtFocus(Qt::Key_F4);
        QVERIFY(QApplication::activePopupWidget());
        keyAtFocus(Qt::Key_Right);
        keyAtFocus(Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(date->date(), shown.addDays(1));
        keyAtFocus(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(QApplication::activePopupWidget());
        keyAtFocus(Qt::Key_Down);
        keyAtFocus(Qt::Key_Down);
        QCOMPARE(date->date(), shown.addDays(15));   // the box follows the calendar
        keyAtFocus(Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(date->date(), shown.addDays(1));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(date));

        auto* amount = child<QLineEdit>(*w, u"Text11"_s);
        QTest::mouseClick(amount, Qt::LeftButton);
        typeAtFocus(u"10"_s);
        click(*w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        const QString number = child<QLineEdit>(*w, u"Text3"_s)->text();
        QVERIFY(!number.isEmpty());
        QCOMPARE(fixture_.db().scalar(u"SELECT 减免日期 FROM 签报减免信息 WHERE 文号 = ?"_s, {number}).toDate(),
                 shown.addDays(1));
    }

    // Shift+F10 shows the context menu of the control that has the keys, as
    // the menu key does, in a window as it opens from the menu: the
    // opinion, a one-line box and a date box of 预算调整审批 and 减免签报.
    // Esc closes the menu and the keys are back where they were.
    void shiftF10ShowsTheContextMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("control");
        QTest::newRow("预算调整审批: the opinion") << u"预算调整审批"_s << u"Text1"_s;
        QTest::newRow("减免签报: a one-line box") << u"减免签报"_s << u"Text11"_s;
        QTest::newRow("减免签报: a date box") << u"减免签报"_s << u"DTPicker1"_s;
    }
    void shiftF10ShowsTheContextMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, control);
        if (item == u"预算调整审批"_s)
            signIn(u"0004"_s, u"刘洋"_s, u"GW008"_s, u"0102"_s);
        else
            signIn(u"0009"_s, u"周杰"_s, u"GW012"_s, u"0105"_s);
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(item, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        if (item == u"预算调整审批"_s)
            clickRow(child<QListWidget>(*w, u"List1"_s), 0);
        else
            click(*w, u"Command8"_s);
        auto* target = child<QWidget>(*w, control);
        QVERIFY2(target->isVisible() && target->isEnabled(), qPrintable(control));
        tabInto(target);
        QWidget* keys = QApplication::focusWidget();
        QVERIFY(keys == target || target->isAncestorOf(keys));
        // A menu may hold the key's call until it closes (a date box's
        // does): it is looked at, and closed, as soon as it shows.
        QString shown;
        QTimer look;
        look.setInterval(0);
        connect(&look, &QTimer::timeout, this, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                look.stop();
                shown = QString::fromLatin1(menu->metaObject()->className());
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        look.start();
        keyAtFocus(Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(!shown.isEmpty());
        look.stop();
        QVERIFY(!QApplication::activePopupWidget());
        makeActive(w->window());   // as the desktop gives the main window back its keys
        QCOMPARE(QApplication::focusWidget(), keys);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDesktopKeys)
#include "test_DesktopKeys.moc"
