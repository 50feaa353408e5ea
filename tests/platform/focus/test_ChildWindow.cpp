#include "platform/focus/ChildWindow.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTimer>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace testing::drive;

// A window that counts its Activate (outside an anonymous namespace: the
// test's lambdas capture it, and a batch's unit includes this file).
class Counting : public platform::ChildWindow {
public:
    int activations = 0;

protected:
    void activated() override { ++activations; }
};

// A window holding typing, while told to, that asks before it goes: it
// notes each question in `asked` with whether its frame was the area's
// active one at that moment, and answers the next of `answers` (true: 是).
class Typing : public platform::ChildWindow {
public:
    Typing(const QString& name, QStringList& asked, QList<bool>& answers)
        : asked_(asked), answers_(answers)
    {
        setObjectName(name);
    }
    bool typed = false;

protected:
    bool holdsTypedWork() const override { return typed; }
    bool askToDropTypedWork() override
    {
        auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        const bool inFront = !frame || frame->mdiArea()->activeSubWindow() == frame;
        asked_ << objectName() + (inFront ? u""_s : u" (behind)"_s);
        return !answers_.isEmpty() && answers_.takeFirst();
    }

private:
    QStringList& asked_;
    QList<bool>& answers_;
};

class TestChildWindow : public QObject {
    Q_OBJECT

    // An MDI area that scrolls to what runs past it, in a main window of
    // 800×560 shown and active.
    static QMdiArea* scrollingAreaOf(QMainWindow& main)
    {
        auto* area = new QMdiArea(&main);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        main.setCentralWidget(area);
        main.resize(800, 560);
        main.show();
        makeActive(&main);
        return area;
    }

private slots:
    // An MDI child's Activate runs when the user switches to it, not when the
    // application comes back from another program or a box closes.
    void mdiChildActivatesOnASwitchOnly()
    {
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(800, 600);
        main.show();
        makeActive(&main);
        auto* a = new Counting;
        auto* b = new Counting;
        QMdiSubWindow* frameA = platform::showInFront(area, a);
        QCOMPARE(a->activations, 1);
        platform::showInFront(area, b);
        QCOMPARE(b->activations, 1);
        area->setActiveSubWindow(frameA);
        QCOMPARE(a->activations, 2);

        leaveAndComeBack(&main);
        QCOMPARE(area->activeSubWindow(), frameA);
        boxOver(a);
        QCOMPARE(a->activations, 2);
        QCOMPARE(b->activations, 1);

        area->activateNextSubWindow();
        QCOMPARE(b->activations, 2);
        // Closing the active window makes the other one active: a switch.
        area->activeSubWindow()->close();
        QCOMPARE(a->activations, 3);
    }

    // A top-level window: the same rule.
    void topLevelWindowActivatesOnASwitchOnly()
    {
        Counting w;
        w.show();
        makeActive(&w);
        QCOMPARE(w.activations, 1);
        boxOver(&w);
        leaveAndComeBack(&w);
        QCOMPARE(w.activations, 1);

        Counting other;
        other.show();
        makeActive(&other);
        QCOMPARE(other.activations, 1);
        makeActive(&w);
        QCOMPARE(w.activations, 2);

    }

    // The program's way out over three windows of the area (a, b, c, c in
    // front) and one of its own (d): each that holds typing is asked, in
    // front, before any closes, in the order they close; a 否 closes none
    // and asks no further; with every one let go, all close, none asked
    // twice.
    void theWayOutAsksEveryWindowFirst_data()
    {
        QTest::addColumn<QString>("typing");   // the windows holding typing
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing typed") << QString() << QList<bool>{} << QStringList{} << true;
        QTest::newRow("a behind, 否") << u"a"_s << QList<bool>{false} << QStringList{u"a"_s} << false;
        QTest::newRow("a behind, 是") << u"a"_s << QList<bool>{true} << QStringList{u"a"_s} << true;
        QTest::newRow("a and b, 是 then 否") << u"ab"_s << QList<bool>{true, false} << QStringList{u"a"_s, u"b"_s}
                                              << false;
        QTest::newRow("a, 否 before b") << u"ab"_s << QList<bool>{false} << QStringList{u"a"_s} << false;
        QTest::newRow("the window of its own, 否") << u"bd"_s << QList<bool>{true, false}
                                                 << QStringList{u"b"_s, u"d"_s} << false;
        QTest::newRow("all, 是") << u"abcd"_s << QList<bool>{true, true, true, true}
                                << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << true;
    }
    void theWayOutAsksEveryWindowFirst()
    {
        QFETCH(QString, typing);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, closed);
        QMainWindow main;
        QMdiArea* area = scrollingAreaOf(main);
        QStringList questions;
        QList<QPointer<Typing>> windows;
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
            auto* w = new Typing(name, questions, answers);
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->typed = typing.contains(name);
            if (name == u"d"_s)
                w->show();
            else
                platform::showInFront(area, w);
            windows << w;
        }
        area->setActiveSubWindow(area->subWindowList().constLast());

        QCOMPARE(platform::closeEveryWindow(area), closed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(questions, asked);
        for (const auto& w : windows)
            QCOMPARE(w.isNull(), closed);
        if (closed)
            return;
        QCOMPARE(area->subWindowList().size(), 3);
        // Each window's own close asks again, as the way out under way is over.
        questions.clear();
        answers = {false};
        const auto refusing = std::find_if(windows.cbegin(), windows.cend(), [&](const QPointer<Typing>& w) {
            return w->objectName() == asked.constLast();
        });
        (*refusing)->close();
        QCOMPARE(questions, QStringList{asked.constLast()});
        QVERIFY(!refusing->isNull() && (*refusing)->isVisible());
        for (const auto& w : windows)
            delete w.data();
    }

    // A window opens in the area at its design size, within the area,
    // whatever window is active: one placing its controls itself (no size
    // hint), one laid out by a layout and given a size, one too large for
    // the area; with no window, a window in its normal state or a maximised
    // one active. Maximised with the others, it comes back to that size.
    void opensAtItsDesignSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("active");
        for (const QString& kind : {u"placed"_s, u"laidOut"_s, u"tooLarge"_s})
            for (const QString& active : {u"none"_s, u"normal"_s, u"maximised"_s})
                QTest::newRow(qPrintable(kind + u'/' + active)) << kind << active;
    }
    void opensAtItsDesignSize()
    {
        QFETCH(QString, kind);
        QFETCH(QString, active);
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1024, 700);
        main.show();
        makeActive(&main);
        if (active != u"none"_s) {
            auto* other = new platform::ChildWindow;
            other->resize(200, 150);
            QMdiSubWindow* frame = platform::showInArea(area, other);
            area->setActiveSubWindow(frame);
            if (active == u"maximised"_s)
                frame->showMaximized();
        }
        auto* w = new platform::ChildWindow;
        QSize design(600, 400);
        if (kind == u"placed"_s) {
            auto* button = new QPushButton(u"确定"_s, w);
            button->setGeometry(500, 360, 90, 30);
            w->setGeometry(0, 0, 600, 400);
        } else if (kind == u"laidOut"_s) {
            auto* layout = new QVBoxLayout(w);
            layout->addWidget(new QPushButton(u"确定"_s));
            w->resize(design);
        } else {
            w->setGeometry(0, 0, 3000, 2000);
            design = area->viewport()->size();
        }
        QMdiSubWindow* frame = platform::showInFront(area, w);
        QVERIFY(frame);
        if (frame->isMaximized())
            frame->showNormal();
        QTRY_COMPARE(area->activeSubWindow(), frame);
        if (kind == u"tooLarge"_s) {
            QCOMPARE(frame->geometry(), area->viewport()->rect());
        } else {
            QTRY_COMPARE(w->size(), design);
            QVERIFY(area->viewport()->rect().contains(frame->geometry()));
        }
    }

    // A window opened in the area has the focus where work starts: its first
    // box or list, never an action that leaves or starts a new record; with
    // actions only, the first that does neither. A box or list the window's
    // own code gave the focus keeps it, and so does an action in a window
    // without boxes; a window the user comes back to keeps the focus where
    // the user left it.
    void aWindowOpensWhereWorkStarts_data()
    {
        QTest::addColumn<QStringList>("controls");   // in Tab order: "box", "list" or a button's caption
        QTest::addColumn<QString>("ownFocus");       // the control the window's code focuses, if any
        QTest::addColumn<QString>("first");
        QTest::newRow("退出 before the list") << QStringList{u"退出"_s, u"新增"_s, u"list"_s} << QString() << u"list"_s;
        QTest::newRow("查询 before the box") << QStringList{u"查询"_s, u"box"_s} << QString() << u"box"_s;
        QTest::newRow("actions only") << QStringList{u"新草稿"_s, u"删除"_s, u"打印"_s, u"退出"_s} << QString()
                                      << u"打印"_s;
        QTest::newRow("the window's own box") << QStringList{u"box"_s, u"list"_s} << u"list"_s << u"list"_s;
        QTest::newRow("the window's own action") << QStringList{u"退出"_s, u"查询"_s, u"打印"_s} << u"打印"_s
                                                 << u"打印"_s;
    }
    void aWindowOpensWhereWorkStarts()
    {
        QFETCH(QStringList, controls);
        QFETCH(QString, ownFocus);
        QFETCH(QString, first);
        QMainWindow main;
        QMdiArea* area = scrollingAreaOf(main);
        auto* w = new platform::ChildWindow;
        auto* column = new QVBoxLayout(w);
        for (const QString& c : std::as_const(controls)) {
            QWidget* control = nullptr;
            if (c == u"box"_s)
                control = new QLineEdit;
            else if (c == u"list"_s)
                control = new QListWidget;
            else
                control = new QPushButton(c);
            control->setObjectName(c);
            column->addWidget(control);
        }
        QMdiSubWindow* frame = platform::showInFront(area, w);
        QVERIFY(frame);
        if (!ownFocus.isEmpty())   // as the window's Activate does once it shows
            w->findChild<QWidget*>(ownFocus)->setFocus();
        QTRY_COMPARE(area->activeSubWindow(), frame);
        QTRY_VERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget()->objectName(), first);

        // The user goes to 退出 (or the last control), then to another window
        // and back: the focus is where it was left.
        QWidget* left = w->findChild<QWidget*>(controls.last());
        left->setFocus(Qt::TabFocusReason);
        auto* other = new platform::ChildWindow;
        new QLineEdit(other);
        QMdiSubWindow* otherFrame = platform::showInFront(area, other);
        QTRY_COMPARE(area->activeSubWindow(), otherFrame);
        area->setActiveSubWindow(frame);
        QTRY_COMPARE(area->activeSubWindow(), frame);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), left);
    }

    // A window whose layout needs more than the area keeps it: opened, maximised,
    // its frame dragged smaller or the area shrunk, the frame never squeezes
    // the window, and the area's scroll bars reach its far edge.
    void aFrameNeverSqueezesItsWindow()
    {
        QMainWindow main;
        QMdiArea* area = scrollingAreaOf(main);
        auto* w = new platform::ChildWindow;
        auto* layout = new QVBoxLayout(w);
        auto* close = new QPushButton(u"关闭"_s);
        close->setObjectName(u"关闭"_s);
        layout->addWidget(new QPushButton(u"新签报"_s));
        layout->addSpacing(700);
        layout->addWidget(close);
        const QSize needs = w->minimumSizeHint();
        QVERIFY(needs.height() > area->viewport()->height());
        QMdiSubWindow* frame = platform::showInFront(area, w);
        QVERIFY(frame);
        const auto whole = [&](const char* when) {
            QCoreApplication::processEvents();
            const QSize least = w->minimumSizeHint();
            if (w->height() < least.height() || w->width() < least.width())
                return u"%1: %2×%3"_s.arg(QString::fromUtf8(when)).arg(w->width()).arg(w->height());
            // Scrolled to the bottom, 关闭 stands in the area's view.
            QScrollBar* down = area->verticalScrollBar();
            down->setValue(down->maximum());
            const QRect at(close->mapTo(area->viewport(), QPoint(0, 0)), close->size());
            down->setValue(down->minimum());
            return area->viewport()->rect().contains(at) ? QString() : u"%1: 关闭 out of reach"_s.arg(QString::fromUtf8(when));
        };
        QCOMPARE(whole("opened"), QString());
        frame->resize(200, 150);
        QCOMPARE(whole("dragged smaller"), QString());
        frame->showMaximized();
        QCOMPARE(whole("maximised"), QString());
        main.resize(640, 400);
        QCOMPARE(whole("main window shrunk"), QString());
        frame->showMinimized();
        QCoreApplication::processEvents();
        QVERIFY(frame->height() < needs.height());   // a minimised frame is its title bar
        frame->showNormal();
        QCOMPARE(whole("restored"), QString());
    }

    // A window designed wider than the area that needs only more height
    // than the area has opens as wide as the area less the scroll bar that
    // its height brings: the area scrolls down to it, never sideways.
    void aTallWindowLeavesRoomForTheScrollBar()
    {
        QMainWindow main;
        QMdiArea* area = scrollingAreaOf(main);
        auto* w = new platform::ChildWindow;
        auto* layout = new QVBoxLayout(w);
        layout->addWidget(new QPushButton(u"新签报"_s));
        layout->addSpacing(700);
        layout->addWidget(new QPushButton(u"关闭"_s));
        w->resize(1000, 800);
        QVERIFY(w->minimumSizeHint().width() < 400);
        QMdiSubWindow* frame = platform::showInFront(area, w);
        QVERIFY(frame);
        QCoreApplication::processEvents();
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(frame->width(), area->viewport()->width());
    }

    // A window designed wider than the area that grows taller than the area
    // once it is shown (a list filled, a long name in its status bar),
    // maximised and then restored by its frame's button: it stands within
    // the area across, beside the scroll bar its height brings, never at
    // the width the area had before that bar took its room.
    void aWindowRestoredStandsWithinTheArea()
    {
        QMainWindow main;
        QMdiArea* area = scrollingAreaOf(main);
        auto* w = new platform::ChildWindow;
        auto* layout = new QVBoxLayout(w);
        layout->addWidget(new QPushButton(u"新签报"_s));
        auto* grows = new QWidget;
        layout->addWidget(grows);
        layout->addWidget(new QPushButton(u"关闭"_s));
        w->resize(1000, 200);
        QMdiSubWindow* frame = platform::showInFront(area, w);
        QVERIFY(frame);
        QCoreApplication::processEvents();
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        grows->setMinimumHeight(700);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY2(area->verticalScrollBar()->maximum() > 0,
                 qPrintable(u"%1×%2 min %3 in %4×%5"_s.arg(frame->width()).arg(frame->height()).arg(frame->minimumHeight())
                                .arg(area->viewport()->width()).arg(area->viewport()->height())));
        frame->showMaximized();
        QCoreApplication::processEvents();
        frame->showNormal();
        QCoreApplication::processEvents();
        QVERIFY2(frame->width() <= area->viewport()->width() && area->horizontalScrollBar()->maximum() == 0,
                 qPrintable(u"the frame %1 px across, the area %2"_s.arg(frame->width()).arg(area->viewport()->width())));
    }

    void oneInstanceByName()
    {
        platform::WindowRegistry registry;
        int made = 0;
        registry.add(u"frm甲"_s, [&](QWidget* parent) {
            ++made;
            auto* w = new platform::ChildWindow(parent);
            w->setObjectName(u"frm甲"_s);
            return w;
        });
        QVERIFY(!registry.instance(u"frm未建"_s, nullptr));
        platform::ChildWindow* first = registry.instance(u"frm甲"_s, nullptr);
        first->setTag(u"草稿|12"_s);
        QCOMPARE(registry.instance(u"frm甲"_s, nullptr), first);
        QCOMPARE(made, 1);
        QCOMPARE(registry.find(u"frm甲"_s)->tag(), u"草稿|12"_s);

        first->show();
        registry.closeAll();   // deleted on close: the next open makes a new one
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!registry.find(u"frm甲"_s));
        QVERIFY(registry.instance(u"frm甲"_s, nullptr));
        QCOMPARE(made, 2);
        registry.closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A window shown modally is a window of its own with its title bar and
    // close box, however its opener made it; its opener still owns it.
    void aModalWindowIsATopLevelWindow()
    {
        QWidget opener;
        opener.setGeometry(100, 100, 480, 440);
        opener.show();
        makeActive(&opener);
        QPointer<Counting> modal = new Counting;
        modal->setParent(&opener);   // a child, as an opener may make it
        modal->setMinimumSize(860, 560);   // it cannot be smaller than the opener's window
        modal->resize(860, 560);
        QVERIFY(!modal->isWindow());
        bool window = false, title = false, closeBox = false, front = false;
        int activations = 0;
        QWidget* owner = nullptr;
        QRect inside;
        QTimer::singleShot(0, this, [&] {
            window = modal->isWindow();
            title = modal->windowFlags().testFlag(Qt::WindowTitleHint);
            closeBox = modal->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            owner = modal->parentWidget();
            front = QApplication::activeModalWidget() == modal;
            inside = modal->geometry();
            (void)QTest::qWaitFor([&] { return modal->activations > 0; });
            activations = modal->activations;
            modal->close();
        });
        platform::showAndWait(modal);
        QVERIFY(window);
        QVERIFY(title);
        QVERIFY(closeBox);
        QVERIFY(front);
        QCOMPARE(owner, &opener);
        QCOMPARE(inside.size(), QSize(860, 560));   // at its least size, not clipped to the opener
        QVERIFY((inside.center() - opener.geometry().center()).manhattanLength() < 40);   // over the opener
        QCOMPARE(activations, 1);   // the user is switched to it
        QVERIFY(modal);   // owned by the opener, not deleted on closing
        QVERIFY(!modal->isVisible());
        QVERIFY(modal->isWindow());
    }

    // A modal window that may be smaller than its size opens over the middle
    // of its opener's main window and within it, however deep the opener
    // stands in it; one that fits keeps its size.
    void aModalWindowOpensWithinTheMainWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("larger than the main window") << QSize(900, 620) << QSize(600, 400);
        QTest::newRow("wider") << QSize(900, 300) << QSize(600, 300);
        QTest::newRow("fits") << QSize(500, 300) << QSize(500, 300);
    }
    void aModalWindowOpensWithinTheMainWindow()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, expected);
        QWidget main;
        main.setGeometry(60, 50, 600, 400);
        auto* opener = new QWidget(&main);   // a child window of the main window
        opener->setGeometry(300, 200, 280, 180);
        main.show();
        makeActive(&main);
        auto* modal = new QWidget(opener);
        modal->setMinimumSize(200, 150);
        modal->resize(size);
        QRect placed, frame;
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            shown = modal->isVisible() && modal->isWindow();
            placed = modal->geometry();
            frame = modal->frameGeometry();
            modal->close();
        });
        platform::showAndWait(modal);
        QVERIFY(shown);
        QCOMPARE(placed.size(), expected);
        QVERIFY2(main.frameGeometry().contains(frame), qPrintable(u"(%1,%2 %3×%4) past the main window"_s
                                                                   .arg(frame.x()).arg(frame.y())
                                                                   .arg(frame.width()).arg(frame.height())));
        QVERIFY((placed.center() - main.geometry().center()).manhattanLength() < 4);   // over its middle
    }

    // Esc in a modal window closes it as its close or cancel button does,
    // the one of the part that holds the focus first, or as its close box
    // when it has none.
    void escClosesAModalWindow_data()
    {
        QTest::addColumn<QString>("buttons");   // the window's, then its part's; "|" between
        QTest::addColumn<QString>("pressed");   // empty: the window is closed as by its close box
        QTest::newRow("关闭") << u"确定,关闭|"_s << u"关闭"_s;
        QTest::newRow("the part's 取消 first") << u"确定,关闭|生成,取消"_s << u"取消"_s;
        QTest::newRow("none") << u"确定|"_s << QString();
    }
    void escClosesAModalWindow()
    {
        QFETCH(QString, buttons);
        QFETCH(QString, pressed);
        QWidget opener;
        opener.setGeometry(100, 100, 480, 440);
        opener.show();
        makeActive(&opener);
        auto* modal = new QWidget(&opener);
        auto* layout = new QVBoxLayout(modal);
        auto* part = new QWidget(modal);
        auto* inPart = new QVBoxLayout(part);
        QString clicked;
        const QStringList sides = buttons.split(u'|');
        for (int side = 0; side < 2; ++side)
            for (const QString& caption : sides[side].split(u',', Qt::SkipEmptyParts)) {
                auto* b = new QPushButton(caption, side == 0 ? modal : part);
                (side == 0 ? layout : inPart)->addWidget(b);
                connect(b, &QPushButton::clicked, modal, [&clicked, caption] { clicked = caption; });
            }
        auto* box = new QLineEdit(part);
        inPart->addWidget(box);
        layout->addWidget(part);
        bool open = true;
        QTimer::singleShot(0, this, [&] {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Escape);
            open = modal->isVisible();
            modal->close();
        });
        platform::showAndWait(modal);
        QCOMPARE(clicked, pressed);
        QCOMPARE(open, !pressed.isEmpty());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestChildWindow)
#include "test_ChildWindow.moc"
