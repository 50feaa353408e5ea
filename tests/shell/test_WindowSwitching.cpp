#include "platform/focus/ChildWindow.h"
#include "platform/focus/SeenMeasure.h"
#include "shell/MDIForm1.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "support/UserKeys.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace testing::drive;

// The user leaves the keys somewhere in a window, goes to another child
// window of the main window and comes back, again and again, by each way
// there is: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+F6, the menu by the keys, a click.
// Each time back, the keys are where he left them and the pages and the area
// stand as he left them, in both windows; what he types then lands there.
class TestWindowSwitching : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    enum class Way { CtrlTab, CtrlShiftTab, CtrlF6, Menu };

    static QString wayName(Way way)
    {
        switch (way) {
        case Way::CtrlTab: return u"Ctrl+Tab"_s;
        case Way::CtrlShiftTab: return u"Ctrl+Shift+Tab"_s;
        case Way::CtrlF6: return u"Ctrl+F6"_s;
        case Way::Menu: return u"the menu"_s;
        }
        return {};
    }

    // A key pressed or released as the keyboard delivers it: to whatever
    // holds the keys at that moment, the shortcuts asked first.
    static void stroke(bool press, Qt::Key key, Qt::KeyboardModifiers held)
    {
        QWidget* at = keysAt();
        QVERIFY(at);
        QTest::simulateEvent(at, press, key, held, QString(), false);
    }

    // Ctrl held over `key` (and Shift, where asked): Ctrl down, Shift down,
    // the key down and up, Shift up, Ctrl up, each stroke where the keys are
    // as it comes. The area switches windows as Ctrl goes up.
    static void withCtrl(Qt::Key key, bool shift = false)
    {
        const Qt::KeyboardModifiers held = shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        stroke(true, Qt::Key_Control, Qt::ControlModifier);
        if (shift)
            stroke(true, Qt::Key_Shift, held);
        stroke(true, key, held);
        stroke(false, key, held);
        if (shift)
            stroke(false, Qt::Key_Shift, Qt::ControlModifier);
        stroke(false, Qt::Key_Control, Qt::NoModifier);
        settle();
    }

    // Where the user sees a window scrolled: each bar of its pages and of
    // the area, by name.
    static QStringList whereScrolled(QMdiArea* area, QWidget* window)
    {
        QStringList at;
        const auto bars = [&at](const QString& name, QAbstractScrollArea* s) {
            at << u"%1 %2,%3"_s.arg(name).arg(s->horizontalScrollBar()->value()).arg(s->verticalScrollBar()->value());
        };
        for (QScrollArea* page : window->findChildren<QScrollArea*>())
            bars(page->objectName(), page);
        bars(u"the area"_s, area);
        return at;
    }

    // Tab (or Shift+Tab) pressed from where the keys are round the whole
    // window and back to where they were, as a user does to see what the
    // window holds.
    static void tabRound(bool back)
    {
        QWidget* start = QApplication::focusWidget();
        QVERIFY(start);
        for (int i = 0; i < 300; ++i) {
            press(back ? QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab) : QKeyCombination(Qt::Key_Tab));
            if (QApplication::focusWidget() == start)
                return;
        }
        QFAIL(qPrintable(u"Tab never came back to %1"_s.arg(nameOf(start))));
    }

    // Tab pressed until the keys are on `target`.
    static void tabTo(QWidget* target)
    {
        for (int i = 0; i < 300 && QApplication::focusWidget() != target; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
    }

    // A point of the area's view on the caption of `frame` that no other
    // frame covers, away from its buttons.
    static bool captionShown(QMdiSubWindow* frame, QPoint* at)
    {
        QStyleOptionTitleBar look;
        look.initFrom(frame);
        look.subControls = QStyle::SC_All;
        look.titleBarFlags = frame->windowFlags();
        look.titleBarState = frame->windowState();
        look.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &look, frame));
        const QRect label = frame->style()->subControlRect(QStyle::CC_TitleBar, &look, QStyle::SC_TitleBarLabel, frame);
        QWidget* view = frame->mdiArea()->viewport();
        for (int x = label.left() + 4; x < label.right() - 4; x += 4) {
            const QPoint p = frame->mapTo(view, QPoint(x, label.center().y()));
            if (view->rect().contains(p) && view->childAt(p) == frame) {
                *at = p;
                return true;
            }
        }
        return false;
    }

private slots:
    void init() { fixture_.reset(); }

    // Where the keys are left: 文件标题 of 文件起草, the desk beside it; in
    // 费用分摊, 报销单填报 beside it, its 退出 at the end of the bottom bar,
    // its list with the second sheet chosen, a box of a new sheet with the
    // sheet's page scrolled to its end, 开户银行 clicked at the end of it
    // that shows beside the payee book. The user has been round the window
    // first, by Shift+Tab in the main window of the default size, by Tab in
    // the smaller one.
    void theKeysStayWhereTheUserLeftThem_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)})
            for (const QString& place : {u"文件标题"_s, u"退出"_s, u"the list"_s, u"a box on the scrolled sheet"_s,
                                         u"beside the payee book"_s})
                QTest::newRow(qPrintable(u"%1 %2×%3"_s.arg(place).arg(size.width()).arg(size.height())))
                    << place << size;
    }
    void theKeysStayWhereTheUserLeftThem()
    {
        QFETCH(QString, place);
        QFETCH(QSize, size);
        const bool drafting = place == u"文件标题"_s;
        if (drafting)
            signIn(fixture_.session(), u"0001"_s, u"张伟"_s, u"GW001"_s, u"01"_s);
        else
            signIn(fixture_.session(), u"0004"_s, u"刘洋"_s, u"GW008"_s, u"0102"_s);
        InTheArea in(fixture_.session(), size);
        QMdiArea* area = in.area();
        const auto active = [area] { return area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr; };

        // The window the keys are left in (here) and the other one (there),
        // each with its menu item where it has one.
        QWidget* here = nullptr;
        QWidget* there = nullptr;
        QString hereItem;
        QString thereItem;
        if (drafting) {
            QVERIFY(in.show(InTheArea::Desk::Opened));
            settle();
            there = fixture_.session().windows().find(u"frmXZQuenlor"_s);
            QVERIFY(there);
            thereItem = u"办公"_s;
            QTest::mouseClick(child<QWidget>(*there, u"Label1(42)"_s), Qt::LeftButton);   // 文件起草
            settle();
            here = active();
            QVERIFY(here && here->objectName() == u"frmXZ文件草稿箱New"_s);
        } else {
            QVERIFY(in.open(u"报销单填报"_s, InTheArea::Desk::Closed));
            there = in.window();
            thereItem = u"报销单填报"_s;
            menuByKeys(in.main(), u"费用分摊"_s);
            settle();
            here = active();
            QVERIFY(here && here->objectName() == u"frm费用分摊"_s);
            hereItem = u"费用分摊"_s;
        }
        tabRound(size == QSize(1024, 700));

        // The keys left at the place; a box gets some text first.
        QWidget* keys = nullptr;
        if (drafting) {
            keys = child<QLineEdit>(*here, u"Text2(0)"_s);
            QTest::mouseClick(keys, Qt::LeftButton);
        } else if (place == u"退出"_s) {
            keys = child<QPushButton>(*here, u"Command7"_s);
            tabTo(keys);
        } else if (place == u"the list"_s) {
            auto* list = child<QTreeWidget>(*here, u"TreeView2"_s);
            QVERIFY(list->topLevelItemCount() > 1);
            clickNode(list, list->topLevelItem(1));
            keys = list;
        } else {
            QTest::mouseClick(child<QPushButton>(*here, u"Command1"_s), Qt::LeftButton);   // 新增
            settle();
            QWidget* sheet = child<QWidget>(*here, u"Picture2"_s);
            QVERIFY(sheet->isVisible());
            if (place == u"beside the payee book"_s) {
                QTest::mouseClick(child<QRadioButton>(*sheet, u"Option3(1)"_s), Qt::LeftButton);   // 银行-网上银行
                QTest::mouseClick(child<QPushButton>(*sheet, u"Command11"_s), Qt::LeftButton);   // …
                settle();
                QWidget* book = child<QWidget>(*here, u"Picture6"_s);
                QVERIFY(book->isVisible());
                auto* bank = child<QLineEdit>(*sheet, u"Text9"_s);   // 开户银行
                const auto placeIn = [sheet](const QWidget* w) {
                    return QRect(w->mapTo(sheet, QPoint(0, 0)), w->size());
                };
                const QRect shows = placeIn(bank).intersected(QRect(placeIn(book).right() + 1, 0, 100000, 100000));
                QVERIFY(!shows.isEmpty());
                QTest::mouseClick(bank, Qt::LeftButton, {},
                                  bank->mapFrom(sheet, QPoint(shows.right() - 6, shows.center().y())));
                keys = bank;
            } else {
                // The page's bar dragged to its end, and a box it shows clicked.
                auto* page = child<QScrollArea>(*sheet, u"sheetScroll"_s);
                QScrollBar* down = page->verticalScrollBar();
                QVERIFY2(down->maximum() > 0, "the sheet's page does not scroll");
                down->triggerAction(QAbstractSlider::SliderToMaximum);
                settle();
                auto* bills = child<QLineEdit>(*sheet, u"Text11"_s);   // 票据编号
                QVERIFY2(platform::seesWork(bills), "票据编号 is out of sight on the scrolled page");
                QTest::mouseClick(bills, Qt::LeftButton);
                QCOMPARE(down->value(), down->maximum());
                keys = bills;
            }
        }
        settle();
        QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(keys));
        auto* box = qobject_cast<QLineEdit*>(keys);
        if (box)
            typeText(u"abcd"_s);
        QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(keys));
        const QStringList hereScrolled = whereScrolled(area, here);

        // There and back by each way; Ctrl+Tab twice.
        QPointer<QWidget> thereKeys;
        QStringList thereScrolled;
        int step = 0;
        for (const Way way : {Way::CtrlTab, Way::CtrlTab, Way::CtrlShiftTab, Way::CtrlF6, Way::Menu}) {
            ++step;
            const QString how = u"%1 (switch %2)"_s.arg(wayName(way)).arg(step);
            const auto go = [&](const QString& item) {
                switch (way) {
                case Way::CtrlTab: withCtrl(Qt::Key_Tab); break;
                case Way::CtrlShiftTab: withCtrl(Qt::Key_Backtab, true); break;
                case Way::CtrlF6: withCtrl(Qt::Key_F6); break;
                case Way::Menu:
                    // A window no item opens is come back to by Ctrl+Tab.
                    if (item.isEmpty())
                        withCtrl(Qt::Key_Tab);
                    else
                        menuByKeys(in.main(), item);
                    break;
                }
                settle();
            };
            go(thereItem);
            QVERIFY2(active() == there, qPrintable(how + u": not in the other window"_s));
            if (!thereKeys) {
                thereKeys = QApplication::focusWidget();
                thereScrolled = whereScrolled(area, there);
                QVERIFY2(thereKeys && there->isAncestorOf(thereKeys),
                         qPrintable(how + u": no keys in the other window"_s));
            } else {
                QVERIFY2(QApplication::focusWidget() == thereKeys.data(),
                         qPrintable(how + u": the other window's keys on "_s + nameOf(QApplication::focusWidget())
                                    + u", left on "_s + nameOf(thereKeys)));
                QCOMPARE(whereScrolled(area, there), thereScrolled);
            }
            go(hereItem);
            QVERIFY2(active() == here, qPrintable(how + u": not back"_s));
            QVERIFY2(QApplication::focusWidget() == keys,
                     qPrintable(how + u": back with the keys on "_s + nameOf(QApplication::focusWidget())
                                + u", left on "_s + nameOf(keys)));
            QCOMPARE(whereScrolled(area, here), hereScrolled);
        }
        if (box) {
            typeText(u"XYZ"_s);
            QCOMPARE(box->text(), u"abcdXYZ"_s);
        }
    }

    // Windows that stand beside each other, not maximised (公司文件上传 over
    // 员工考勤情况查看, at the main window's default size; at the smaller one
    // each fills the area and hides the other): the user leaves the keys in a
    // box of 公司文件上传, clicks the caption of the other window where it
    // shows, and comes back by Ctrl+Tab; twice. The keys are back in the box
    // and the other window has its own where he left them.
    void aClickOnTheOtherWindowsCaption()
    {
        signIn(fixture_.session(), u"0001"_s, u"张伟"_s, u"GW001"_s, u"01"_s);
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QMdiArea* area = in.area();
        QVERIFY(in.open(u"员工考勤情况查看"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        QMdiSubWindow* thereFrame = in.frame();
        menuByKeys(in.main(), u"公司文件上传"_s);
        settle();
        QMdiSubWindow* hereFrame = area->activeSubWindow();
        QVERIFY(hereFrame && hereFrame != thereFrame && !hereFrame->isMaximized());
        QWidget* here = hereFrame->widget();
        QWidget* there = thereFrame->widget();
        tabRound(false);
        for (int i = 0; i < 40; ++i) {
            auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (line && !line->isReadOnly())
                break;
            press(Qt::Key_Tab);
        }
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY2(box && here->isAncestorOf(box), "Tab reaches no box of 公司文件上传");
        typeText(u"ab"_s);
        const QStringList hereScrolled = whereScrolled(area, here);
        QPointer<QWidget> thereKeys;
        for (int round = 1; round <= 2; ++round) {
            QPoint caption;
            QVERIFY2(captionShown(thereFrame, &caption), "the other window's caption does not show");
            QTest::mouseClick(thereFrame, Qt::LeftButton, {}, thereFrame->mapFrom(area->viewport(), caption));
            settle();
            QCOMPARE(area->activeSubWindow(), thereFrame);
            if (!thereKeys) {
                thereKeys = QApplication::focusWidget();
                QVERIFY(thereKeys && there->isAncestorOf(thereKeys));
            } else {
                QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(thereKeys));
            }
            withCtrl(Qt::Key_Tab);
            QCOMPARE(area->activeSubWindow(), hereFrame);
            QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(box));
            QCOMPARE(whereScrolled(area, here), hereScrolled);
        }
        typeText(u"XY"_s);
        QCOMPARE(box->text(), u"abXY"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestWindowSwitching)
#include "test_WindowSwitching.moc"
