// The main window's menu by the keys alone, at both sizes, as the demo users
// log in to it on the demo database: Alt and F10 to the bar, the arrows along
// every heading and every item and back, Enter on each item (its window
// opens), Esc out; in each window an item opened, the context menu of a box
// and of a grid the user sees (Shift+F10 or the menu key, the arrows, Esc), and
// a list dropped down and a calendar by Alt+Down and the arrows (Esc gives
// back the date the box had, Enter takes the day moved to). Every key meets
// the focus check and the check that keys land where typed.

#include "WindowCatalog.h"
#include "platform/focus/ChildWindow.h"
#include "shell/MDIForm1.h"
#include "shell/MainMenu.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/KeysLand.h"
#include "support/TestDb.h"
#include "support/UserKeys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using testing::drive::keysAt;
using testing::drive::nameOf;
using testing::drive::press;

namespace {

QString captionOf(const QAction* a)
{
    return a ? a->text() : u"nothing"_s;
}

// The visible headings of the bar, in their order.
QList<QAction*> headingsOf(QMenuBar* bar)
{
    QList<QAction*> out;
    for (QAction* a : bar->actions())
        if (a->isVisible())
            out << a;
    return out;
}

// The items of a menu the arrows stop at: shown, enabled, not a separator.
QList<QAction*> itemsOf(QMenu* menu)
{
    QList<QAction*> out;
    for (QAction* a : menu->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator())
            out << a;
    return out;
}

// A control the user sees: shown, enabled, and something of it on the screen.
bool seen(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && !w->visibleRegion().isEmpty();
}

template <typename T> T* firstSeen(QWidget* within, const std::function<bool(T*)>& also = {})
{
    for (T* w : within->findChildren<T*>())
        if (seen(w) && (!also || also(w)))
            return w;
    return nullptr;
}

// A click into the middle of what the user sees of a control.
void clickInto(QWidget* w)
{
    // On the control the desktop gives the click to: the one at that point
    // (a date box's text, not the box around it).
    const QPoint at = w->visibleRegion().boundingRect().center();
    QWidget* on = w->childAt(at) ? w->childAt(at) : w;
    QTest::mouseClick(on, Qt::LeftButton, {}, on->mapFrom(w, at));
    testing::drive::settle();
}

} // namespace

class TestMenuByKeys : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    std::unique_ptr<testing::KeysLandCheck> keysLand_;
    bool byF10_ = false;   // the next way to the bar: F10, else Alt
    // What the windows showed by the keys: context menus, lists, calendars.
    int contextMenus_ = 0;
    int lists_ = 0;
    int calendars_ = 0;

    shell::Session& session() { return fixture_.session(); }

    // To the menu bar by Alt or F10: its first heading holds the keys, no
    // menu open.
    void toTheBar(QMenuBar* bar, bool f10)
    {
        if (f10)
            press(Qt::Key_F10);
        else
            testing::drive::pressAlone(Qt::Key_Alt);
        const QList<QAction*> headings = headingsOf(bar);
        QVERIFY2(bar->activeAction() == headings.value(0),
                 qPrintable(u"%1 to the bar: the heading active is %2, the keys at %3"_s
                                .arg(f10 ? u"F10"_s : u"Alt"_s, captionOf(bar->activeAction()), nameOf(keysAt()))));
        QVERIFY2(!QApplication::activePopupWidget(), "a menu opened on the way to the bar");
    }

    // The heading `heading` of the bar, from the first by Right.
    void rightTo(QMenuBar* bar, QAction* heading)
    {
        for (int i = 0; i < headingsOf(bar).size() && bar->activeAction() != heading; ++i)
            press(Qt::Key_Right);
        QVERIFY2(bar->activeAction() == heading, qPrintable(u"Right does not reach %1"_s.arg(heading->text())));
    }

    // Down on the heading the bar holds: its menu opens, an item active.
    QMenu* openByDown(QAction* heading)
    {
        press(Qt::Key_Down);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != heading->menu()) {
            QTest::qFail(qPrintable(u"Down on %1 shows %2, not its menu"_s.arg(heading->text(), nameOf(menu))),
                         __FILE__, __LINE__);
            return nullptr;
        }
        return menu;
    }

    // Alt (or F10), Right along every heading and round to the first, Left
    // back to the last, Esc: the bar is left and the focus is where it was.
    void alongTheHeadings(QMenuBar* bar, bool f10)
    {
        QWidget* before = QApplication::focusWidget();
        toTheBar(bar, f10);
        if (QTest::currentTestFailed())
            return;
        const QList<QAction*> headings = headingsOf(bar);
        QList<QAction*> met{bar->activeAction()};
        for (int i = 0; i < headings.size(); ++i) {
            press(Qt::Key_Right);
            met << bar->activeAction();
        }
        for (QAction* h : headings)
            if (h->isEnabled())
                QVERIFY2(met.contains(h), qPrintable(u"Right never reaches %1"_s.arg(h->text())));
        QCOMPARE(captionOf(met.last()), captionOf(met.first()));
        press(Qt::Key_Left);
        QVERIFY(bar->activeAction() && bar->activeAction() != met.first());
        press(Qt::Key_Escape);
        QVERIFY2(!bar->activeAction(), "Esc does not leave the bar");
        QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(before));
    }

    // Each heading's menu opened by Down, Down along every item and round,
    // Up, Esc back to the bar and Esc off it.
    void alongTheItems(QMenuBar* bar)
    {
        for (QAction* heading : headingsOf(bar)) {
            if (!heading->isEnabled())
                continue;
            toTheBar(bar, false);
            rightTo(bar, heading);
            QMenu* menu = openByDown(heading);
            if (!menu)
                return;
            const QList<QAction*> items = itemsOf(menu);
            QList<QAction*> met{menu->activeAction()};
            for (int i = 0; i < items.size(); ++i) {
                press(Qt::Key_Down);
                QVERIFY2(QApplication::activePopupWidget() == menu,
                         qPrintable(u"Down in %1 closed its menu"_s.arg(heading->text())));
                met << menu->activeAction();
            }
            for (QAction* item : items)
                QVERIFY2(met.contains(item), qPrintable(u"Down in %1 never reaches %2"_s.arg(heading->text(),
                                                                                             item->text())));
            QAction* last = menu->activeAction();
            press(Qt::Key_Up);
            QVERIFY2(items.size() < 2 || menu->activeAction() != last,
                     qPrintable(u"Up in %1 stays on %2"_s.arg(heading->text(), captionOf(last))));
            press(Qt::Key_Escape);
            QVERIFY2(!QApplication::activePopupWidget(), qPrintable(u"Esc leaves %1 open"_s.arg(heading->text())));
            QCOMPARE(captionOf(bar->activeAction()), heading->text());
            press(Qt::Key_Escape);
            QVERIFY2(!bar->activeAction(), "the second Esc does not leave the bar");
        }
    }

    // The item chosen by the keys alone, from wherever the focus is: to the
    // bar (by Alt and F10 in turn), Right to its heading, Down to it, Enter.
    void enterByKeys(shell::MDIForm1& main, const shell::MenuItemDef& item)
    {
        QMenuBar* bar = main.menuBar();
        QAction* action = main.menuControl(item.name);
        QAction* heading = main.menuControl(item.parent);
        toTheBar(bar, byF10_);
        byF10_ = !byF10_;
        if (QTest::currentTestFailed())
            return;
        rightTo(bar, heading);
        QMenu* menu = openByDown(heading);
        if (!menu)
            return;
        for (int i = 0; i <= menu->actions().size() && menu->activeAction() != action; ++i)
            press(Qt::Key_Down);
        QCOMPARE(captionOf(menu->activeAction()), action->text());
        press(Qt::Key_Return);
        QVERIFY2(!QApplication::activePopupWidget(), "Enter on an item leaves its menu open");
        QVERIFY(!bar->activeAction());
    }

    // In a window an item opened: the context menu of the first box and of
    // the first list, tree or grid the user sees, by Shift+F10 and by the
    // menu key, its arrows and Esc; the first list that drops down and the
    // first date box with a calendar, by Alt+Down, the arrows and Esc.
    void popupsByKeys(QWidget* w)
    {
        const auto contextMenu = [this](QWidget* control, QKeyCombination key) {
            clickInto(control);
            QWidget* focus = QApplication::focusWidget();
            // A context menu may hold the key's call until it closes (a spin
            // box's does): its keys are pressed as soon as it shows.
            QString shown;
            bool closed = true;
            QTimer inTheMenu;
            inTheMenu.setInterval(0);
            connect(&inTheMenu, &QTimer::timeout, this, [&] {
                QWidget* popup = QApplication::activePopupWidget();
                if (!popup)
                    return;
                inTheMenu.stop();
                shown = nameOf(popup);
                ++contextMenus_;
                press(Qt::Key_Down);
                press(Qt::Key_Down);
                press(Qt::Key_Up);
                press(Qt::Key_Escape);
                closed = !QApplication::activePopupWidget();
            });
            inTheMenu.start();
            testing::drive::contextMenuKey(key);
            testing::drive::settle();
            inTheMenu.stop();
            QVERIFY2(closed, qPrintable(u"Esc leaves %1 open over %2"_s.arg(shown, nameOf(control))));
            QVERIFY2(QApplication::focusWidget() == focus,
                     qPrintable(u"the context menu of %1 left the focus on %2"_s.arg(
                         nameOf(control), nameOf(QApplication::focusWidget()))));
        };
        if (auto* box = firstSeen<QLineEdit>(w, [](QLineEdit* e) { return !e->isReadOnly(); })) {
            contextMenu(box, Qt::ShiftModifier | Qt::Key_F10);
            contextMenu(box, QKeyCombination(Qt::Key_Menu));
        }
        if (auto* view = firstSeen<QAbstractItemView>(w)) {
            contextMenu(view, Qt::ShiftModifier | Qt::Key_F10);
            contextMenu(view, QKeyCombination(Qt::Key_Menu));
        }
        const auto dropDown = [](QWidget* control) {
            clickInto(control);
            if (QApplication::activePopupWidget())   // a click on a list drops it down
                press(Qt::Key_Escape);
            QWidget* focus = QApplication::focusWidget();
            press(Qt::AltModifier | Qt::Key_Down);
            const QString popup = nameOf(QApplication::activePopupWidget());
            QVERIFY2(QApplication::activePopupWidget(), qPrintable(u"Alt+Down shows nothing at %1 (the focus at %2)"_s.arg(
                                nameOf(control), nameOf(QApplication::focusWidget()))));
            press(Qt::Key_Down);
            press(Qt::Key_Up);
            press(Qt::Key_Right);
            press(Qt::Key_Escape);
            QVERIFY2(!QApplication::activePopupWidget(),
                     qPrintable(u"Esc leaves %1 open at %2"_s.arg(popup, nameOf(control))));
            QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(focus));
        };
        if (auto* list = firstSeen<QComboBox>(w, [](QComboBox* c) { return c->count() > 1; })) {
            dropDown(list);
            ++lists_;
        }
        if (auto* date = firstSeen<QDateTimeEdit>(w, [](QDateTimeEdit* d) {
                return d->calendarPopup() && !d->isReadOnly();
            })) {
            // Esc gives back the date the box had; Enter takes the day the
            // arrows moved to.
            const QDate had = date->date();
            dropDown(date);
            QVERIFY2(date->date() == had, qPrintable(u"Esc in the calendar of %1 leaves %2, not %3"_s.arg(
                                              nameOf(date), date->date().toString(Qt::ISODate),
                                              had.toString(Qt::ISODate))));
            press(Qt::AltModifier | Qt::Key_Down);
            auto* calendar = QApplication::activePopupWidget()
                                 ? QApplication::activePopupWidget()->findChild<QCalendarWidget*>()
                                 : nullptr;
            QVERIFY2(calendar, qPrintable(u"Alt+Down drops no calendar at %1"_s.arg(nameOf(date))));
            press(Qt::Key_Left);   // the day before: a log takes no day to come
            const QDate moved = calendar->selectedDate();
            press(Qt::Key_Return);
            QVERIFY2(!QApplication::activePopupWidget(), "Enter leaves the calendar open");
            QVERIFY2(date->date() == moved && moved != had,
                     qPrintable(u"Enter in the calendar of %1 leaves %2, the day moved to %3"_s.arg(
                         nameOf(date), date->date().toString(Qt::ISODate), moved.toString(Qt::ISODate))));
            ++calendars_;
        }
    }

private slots:
    void initTestCase()
    {
        keysLand_ = std::make_unique<testing::KeysLandCheck>([this] { return fixture_.messages().shown.size(); });
    }

    void init()
    {
        fixture_.reset();
        catalog::registerWindows(session());
        fixture_.printer().setupAccepts = false;
    }

    void cleanup() { session().windows().closeAll(); }

    void everyItem_data() { testing::drive::mainWindowSizes(); }
    void everyItem()
    {
        QFETCH(QSize, size);
        contextMenus_ = lists_ = calendars_ = 0;
        // Every item of the menu but those of 退出系统, entered once, as the
        // first demo user whose post may use it.
        QList<shell::MenuItemDef> toEnter;
        for (const shell::MenuItemDef& d : shell::mainMenu())
            if (!d.isHeading() && !d.isSeparator() && !d.hidden && d.parent != u"退出系统"_s)
                toEnter << d;
        bool barWalked = false;
        for (const shell::PostChoice& post : testing::drive::demoPosts(session())) {
            if (toEnter.isEmpty())
                break;
            session().user = post.fields.trimmed();
            testing::drive::InTheArea in(session(), size);
            shell::MDIForm1& main = in.main();
            QList<shell::MenuItemDef> now;
            for (const shell::MenuItemDef& d : std::as_const(toEnter))
                if (main.menuControl(d.name)->isEnabled() && main.menuControl(d.parent)->isEnabled())
                    now << d;
            if (now.isEmpty())
                continue;
            QVERIFY(in.show());
            testing::drive::settle();
            if (!barWalked) {
                alongTheHeadings(main.menuBar(), false);
                alongTheHeadings(main.menuBar(), true);
                alongTheItems(main.menuBar());
                if (QTest::currentTestFailed())
                    return;
                barWalked = true;
            }
            for (const shell::MenuItemDef& d : std::as_const(now)) {
                const qsizetype messages = fixture_.messages().shown.size();
                enterByKeys(main, d);
                if (QTest::currentTestFailed())
                    return;
                toEnter.removeIf([&](const shell::MenuItemDef& x) { return x.name == d.name; });
                if (d.opens.isEmpty() || !session().windows().has(d.opens)) {
                    // An item that opens no window: nothing opens, or it says why.
                    QVERIFY2(fixture_.messages().shown.size() > messages
                                 || in.area()->activeSubWindow() == nullptr
                                 || in.area()->activeSubWindow()->isVisible(),
                             qPrintable(d.name));
                    continue;
                }
                platform::ChildWindow* w = nullptr;
                QVERIFY2(QTest::qWaitFor([&] {
                             w = session().windows().find(d.opens);
                             return w && w->isVisible();
                         }),
                         qPrintable(u"Enter on %1 opens no window"_s.arg(d.name)));
                QVERIFY2(w->isAncestorOf(QApplication::focusWidget()) || w->window() != &main,
                         qPrintable(u"Enter on %1: the focus is on %2"_s.arg(d.name,
                                                                              nameOf(QApplication::focusWidget()))));
                popupsByKeys(w);
                if (QTest::currentTestFailed())
                    return;
                if (d.opens != u"frmXZQuenlor"_s && w->window() == &main) {
                    press(Qt::ControlModifier | Qt::Key_F4);
                    QVERIFY2(QTest::qWaitFor([&] { return !session().windows().find(d.opens); }),
                             qPrintable(u"Ctrl+F4 leaves %1 open"_s.arg(d.opens)));
                }
            }
        }
        for (const shell::MenuItemDef& d : std::as_const(toEnter))
            qInfo("no demo post may use %s", qPrintable(d.name));
        QVERIFY(barWalked);
        qInfo("%d context menus, %d lists and %d calendars shown by the keys", contextMenus_, lists_, calendars_);
        QVERIFY(contextMenus_ > 0 && lists_ > 0 && calendars_ > 0);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestMenuByKeys)
#include "test_MenuByKeys.moc"
