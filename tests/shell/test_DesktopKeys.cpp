// Keys as the desktop gives them, in the windows as the demo users open them
// from the menu: Esc in a date box's dropped calendar gives the date back.

#include "WindowCatalog.h"
#include "platform/ChildWindow.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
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
        shell::CurrentUser& user = fixture_.session().user;
        user = {};
        user.CurrentUserCode = code;
        user.CurrentUserName = name;
        user.CurrentPostCode = post;
        user.CurrentDeptCode = department;
        catalog::registerWindows(fixture_.session());
    }

private slots:
    void init() { fixture_.reset(); }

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
};

QUENLOR_GUARDED_TEST_MAIN(TestDesktopKeys)
#include "test_DesktopKeys.moc"
