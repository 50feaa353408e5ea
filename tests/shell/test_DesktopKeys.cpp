// Clicks and keys as the desktop gives them, in the windows as the demo users
// open them from the menu: a click on what takes no keys leaves them where
// they were; Esc in a date box's dropped calendar gives the date back.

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
};

QUENLOR_GUARDED_TEST_MAIN(TestDesktopKeys)
#include "test_DesktopKeys.moc"
