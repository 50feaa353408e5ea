#include "platform/focus/FocusInSight.h"
#include "platform/focus/SeenMeasure.h"

#include "platform/focus/ChildWindow.h"
#include "platform/controls/UiHelpers.h"

#include "support/Drive.h"
#include "support/FocusSeenCheck.h"
#include "support/GuardedMain.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QInputMethodEvent>
#include <QTimer>
#include <QMenuBar>
#include <QMenu>
#include <QDialog>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace testing::drive;

// The focus stays on a control the user sees, in every window, by the
// application object alone: a page or the main window's area scrolls to the
// control Tab reaches, and a focus whose control is hidden or disabled goes
// on to the next control of its window.
class TestFocusInSight : public QObject {
    Q_OBJECT

    // `window` in a 400×300 view that scrolls to it, shown active in `top`:
    // the main window's area (a frame of its own) or a scrolling page.
    static QAbstractScrollArea* scrollingIn(QWidget& top, QWidget* window, bool inTheArea)
    {
        QAbstractScrollArea* scrolling = nullptr;
        if (inTheArea) {
            auto* area = new QMdiArea(&top);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);   // as the main window's
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            QMdiSubWindow* frame = area->addSubWindow(window);
            frame->setMinimumSize(frame->minimumSizeHint());
            frame->move(0, 0);
            scrolling = area;
        } else {
            auto* page = new QScrollArea(&top);
            page->setWidget(window);
            scrolling = page;
        }
        scrolling->setGeometry(0, 0, 400, 300);
        top.resize(400, 300);
        top.show();
        makeActive(&top);
        return scrolling;
    }

    // A window of three boxes one above another, far apart, the last one
    // below the first screenful.
    static QWidget* tallWindow(QWidget* parent = nullptr)
    {
        auto* window = new QWidget(parent);
        window->setObjectName(u"tall"_s);
        window->setMinimumSize(300, 900);
        for (int i = 0; i < 3; ++i) {
            auto* box = new QLineEdit(window);
            box->setObjectName(u"box%1"_s.arg(i));
            box->setGeometry(10, 10 + 400 * i, 200, 24);
        }
        return window;
    }
    // Whether the whole of `control` lies in the shown part of `view`.
    static bool inSight(QWidget* control, QWidget* view)
    {
        return view->rect().contains(QRect(control->mapTo(view, QPoint(0, 0)), control->size()));
    }

    // Whether the text cursor of `box` stands within `part` of it.
    static bool cursorIn(const QLineEdit* box, const QRect& part)
    {
        return part.contains(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
    }
    static int cursorAt(const QLineEdit* box) { return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); }

    // `window`, shown, with a box 200 wide at (10, 10) of `holder` (the
    // window, or a part within it) and a panel over the window from x 110:
    // the user clicks on the box's left (or, `byTab`, on a box below the
    // panel and Tab from there) and types the alphabet into it, which
    // shows in the 100 of it he sees.
    static QLineEdit* typedBesideAPanel(QWidget& window, QWidget* holder, bool byTab = false)
    {
        window.resize(320, 120);
        QLineEdit* before = nullptr;
        if (byTab) {
            before = platform::named(new QLineEdit(holder), u"Text2"_s);
            before->setGeometry(10, 70, 90, 24);
        }
        auto* box = platform::named(new QLineEdit(holder), u"Text3"_s);
        box->setGeometry(10, 10, 200, 24);
        auto* panel = new QFrame(&window);
        panel->setGeometry(110, 0, 200, 60);
        panel->setAutoFillBackground(true);
        window.show();
        makeActive(&window);
        if (before) {
            QTest::mouseClick(before, Qt::LeftButton);
            keyAtFocus(Qt::Key_Tab);
        } else {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 12));
        }
        if (QApplication::focusWidget() != box)
            return nullptr;
        typeAtFocus(u"abcdefghijklmnopqrstuvwxyz"_s);
        // A box places its text as it paints it.
        return QTest::qWaitFor([box] { return cursorIn(box, QRect(0, 0, 100, 24)); }) ? box : nullptr;
    }

private slots:
    void theFocusScrollsTheControlIntoView_data()
    {
        QTest::addColumn<bool>("inTheArea");
        QTest::addColumn<bool>("byTab");   // else a handler gives the focus
        QTest::newRow("a page that scrolls, Tab") << false << true;
        QTest::newRow("a page that scrolls, a handler") << false << false;
        QTest::newRow("the main window's area, Tab") << true << true;
        QTest::newRow("the main window's area, a handler") << true << false;
    }
    void theFocusScrollsTheControlIntoView()
    {
        QFETCH(bool, inTheArea);
        QFETCH(bool, byTab);
        QWidget top;
        QWidget* view = nullptr;
        QWidget* window = nullptr;
        if (inTheArea) {
            auto* area = new QMdiArea(&top);
            area->setGeometry(0, 0, 400, 300);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);   // as the main window's
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            window = tallWindow();
            QMdiSubWindow* frame = area->addSubWindow(window);
            frame->setMinimumSize(frame->minimumSizeHint());
            frame->move(0, 0);
            view = area->viewport();
        } else {
            auto* page = new QScrollArea(&top);
            page->setGeometry(0, 0, 400, 300);
            window = tallWindow();
            page->setWidget(window);
            view = page->viewport();
        }
        top.resize(400, 300);
        top.show();
        makeActive(&top);
        auto* first = child<QLineEdit>(*window, u"box0"_s);
        first->setFocus();
        QVERIFY(inSight(first, view));
        // Down to the last box, then back up to the middle one.
        const bool forth[] = {true, true, false};
        int step = 0;
        for (const QString name : {u"box1"_s, u"box2"_s, u"box1"_s}) {
            auto* box = child<QLineEdit>(*window, name);
            if (!byTab)
                box->setFocus(Qt::OtherFocusReason);
            else if (forth[step])
                keyAtFocus(Qt::Key_Tab);
            else
                keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
            ++step;
            QCOMPARE(QApplication::focusWidget(), box);
            const QPoint at = box->mapTo(view, QPoint(0, 0));
            QVERIFY2(inSight(box, view), qPrintable(u"%1 is out of view at %2,%3"_s.arg(name).arg(at.x()).arg(at.y())));
        }
    }

    // An arrow or page key a box leaves unused does not scroll the area or
    // the page under it: the box that keeps the keys stays in view.
    void keysABoxLeavesDoNotScrollItAway_data()
    {
        QTest::addColumn<bool>("inTheArea");
        QTest::addColumn<int>("key");
        QTest::newRow("the main window's area, Down") << true << int(Qt::Key_Down);
        QTest::newRow("the main window's area, PageDown") << true << int(Qt::Key_PageDown);
        QTest::newRow("a page that scrolls, Down") << false << int(Qt::Key_Down);
        QTest::newRow("a page that scrolls, PageDown") << false << int(Qt::Key_PageDown);
    }
    void keysABoxLeavesDoNotScrollItAway()
    {
        QFETCH(bool, inTheArea);
        QFETCH(int, key);
        QWidget top;
        QWidget* window = tallWindow();
        QAbstractScrollArea* scrolling = scrollingIn(top, window, inTheArea);
        auto* first = child<QLineEdit>(*window, u"box0"_s);
        first->setFocus();
        QVERIFY(scrolling->verticalScrollBar()->maximum() > 0);
        for (int i = 0; i < 3; ++i)
            keyAtFocus(Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY2(inSight(first, scrolling->viewport()),
                 qPrintable(u"scrolled to %1"_s.arg(scrolling->verticalScrollBar()->value())));
    }

    // A click on what is seen of a box gives it the focus where it stands:
    // the page or the area does not scroll (a second press of a double
    // click lands where the first did), though the box shows only in part.
    void aClickScrollsNothing_data()
    {
        QTest::addColumn<bool>("inTheArea");
        QTest::newRow("the main window's area") << true;
        QTest::newRow("a page that scrolls") << false;
    }
    void aClickScrollsNothing()
    {
        QFETCH(bool, inTheArea);
        QWidget top;
        QWidget* window = tallWindow();
        QAbstractScrollArea* scrolling = scrollingIn(top, window, inTheArea);
        child<QLineEdit>(*window, u"box0"_s)->setFocus();
        auto* box = child<QLineEdit>(*window, u"box1"_s);
        QWidget* view = scrolling->viewport();
        QScrollBar* down = scrolling->verticalScrollBar();
        // The box's top ten pixels show at the bottom of the view.
        const int seenFrom = view->height() - 10;
        down->setSliderPosition(down->value() + box->mapTo(view, QPoint(0, 0)).y() - seenFrom);   // the user drags the bar
        QCOMPARE(box->mapTo(view, QPoint(0, 0)).y(), seenFrom);
        const int before = down->value();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 4));
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(down->value(), before);
        // Tab away and back: the keys bring it whole into view.
        keyAtFocus(Qt::Key_Tab);
        keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), box);
        QVERIFY(inSight(box, view));
    }

    // A click on an item of a combo's dropped list whose handler gives the
    // focus to a box out of sight below: the click was on the list, not on
    // the box whose place on the screen the list covers, so the box comes
    // into view.
    void aClickOnADroppedListIsNoClickOnWhatItCovers_data()
    {
        QTest::addColumn<bool>("inTheArea");
        QTest::newRow("the main window's area") << true;
        QTest::newRow("a page that scrolls") << false;
    }
    void aClickOnADroppedListIsNoClickOnWhatItCovers()
    {
        QFETCH(bool, inTheArea);
        QWidget top;
        auto* window = new QWidget;
        window->setObjectName(u"tall"_s);
        window->setMinimumSize(300, 900);
        auto* combo = platform::named(new QComboBox(window), u"Combo4"_s);
        combo->addItems({u"本月"_s, u"上月"_s, u"自定义年月"_s, u"全部"_s});
        combo->setGeometry(10, 240, 200, 24);
        auto* month = platform::named(new QLineEdit(window), u"Text14"_s);
        month->setGeometry(10, 315, 200, 24);
        QObject::connect(combo, &QComboBox::activated, month, [month] { month->setFocus(); });
        QAbstractScrollArea* scrolling = scrollingIn(top, window, inTheArea);
        QWidget* view = scrolling->viewport();
        QTest::mouseClick(combo, Qt::LeftButton);
        QTRY_VERIFY(combo->view()->isVisible());
        QVERIFY(!inSight(month, view));
        // The item of the list that lies over the box's place on the screen.
        QAbstractItemView* list = combo->view();
        const QPoint boxMiddle = month->mapToGlobal(month->rect().center());
        QModelIndex over;
        for (int row = 0; row < combo->count() && !over.isValid(); ++row)
            if (QRect(list->viewport()->mapToGlobal(list->visualRect(list->model()->index(row, 0)).topLeft()),
                      list->visualRect(list->model()->index(row, 0)).size())
                    .intersects(QRect(month->mapToGlobal(QPoint(0, 0)), month->size())))
                over = list->model()->index(row, 0);
        QVERIFY2(over.isValid(), "the dropped list lies over the box's place");
        const QRect item = list->visualRect(over);
        const QPoint at(item.center().x(),
                        std::clamp(list->viewport()->mapFromGlobal(boxMiddle).y(), item.top(), item.bottom()));
        // The list takes no release that comes as quickly as the press that
        // dropped it; the user's click comes later.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseMove(list->viewport(), at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(month));
        QTRY_VERIFY(inSight(month, view));
    }

    // A click's handler hides what was clicked and gives the focus to
    // another control that now stands under the pointer, mostly below the
    // view: it was not clicked, so it comes into view.
    void aControlPutUnderTheClickIsNoClickedOne()
    {
        QWidget top;
        auto* window = new QWidget;
        window->setObjectName(u"tall"_s);
        window->setMinimumSize(300, 900);
        auto* back = platform::named(new QPushButton(u"返回"_s, window), u"Label1(22)"_s);
        back->setGeometry(10, 270, 120, 24);
        auto* tab = platform::named(new QPushButton(u"文件流转路径"_s, window), u"Label1(37)"_s);
        tab->setGeometry(10, 285, 120, 40);
        tab->hide();
        QObject::connect(back, &QPushButton::clicked, tab, [back, tab] {
            back->hide();
            tab->show();
            tab->setFocus();
        });
        QAbstractScrollArea* scrolling = scrollingIn(top, window, false);
        QWidget* view = scrolling->viewport();
        QVERIFY(inSight(back, view));
        QTest::mouseClick(back, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tab));
        QTRY_VERIFY(inSight(tab, view));
    }

    // Tab and Shift+Tab pass a control the user sees nothing of: one with
    // no height, or one in a part squeezed to nothing.
    void tabPassesAControlWithNothingToSee_data()
    {
        QTest::addColumn<bool>("inAPart");
        QTest::newRow("no height") << false;
        QTest::newRow("in a part squeezed to nothing") << true;
    }
    void tabPassesAControlWithNothingToSee()
    {
        QFETCH(bool, inAPart);
        QWidget top;
        top.resize(400, 300);
        auto* first = platform::named(new QLineEdit(&top), u"Text1"_s);
        first->setGeometry(10, 10, 200, 24);
        auto* part = new QWidget(&top);
        part->setGeometry(10, 50, 200, inAPart ? 0 : 40);
        auto* unseen = platform::named(new QPushButton(u"返回"_s, part), u"Label1(15)"_s);
        unseen->setGeometry(0, 0, 60, inAPart ? 24 : 0);
        auto* last = platform::named(new QLineEdit(&top), u"Text2"_s);
        last->setGeometry(10, 100, 200, 24);
        top.show();
        makeActive(&top);
        tabInto(first);
        keyAtFocus(Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(last));
        keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
        // The keys land in the box Tab came back to.
        QTest::keyClicks(QApplication::focusWidget(), u"ab"_s);
        QCOMPARE(first->text(), u"ab"_s);
    }

    // The focused button hides or greys itself (or its panel does): the
    // focus goes on to the next control of its window, never to nothing nor
    // to the other window in the area.
    void aLostFocusGoesToTheNextControlOfItsWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("hidden") << u"hide"_s;
        QTest::newRow("disabled") << u"disable"_s;
        QTest::newRow("its panel disabled") << u"disable panel"_s;
        QTest::newRow("its panel hidden") << u"hide panel"_s;
    }
    void aLostFocusGoesToTheNextControlOfItsWindow()
    {
        QFETCH(QString, how);
        QMdiArea area;
        area.resize(700, 400);
        auto* other = new QWidget;
        auto* otherBox = new QLineEdit(other);
        otherBox->setObjectName(u"elsewhere"_s);
        area.addSubWindow(other)->setGeometry(350, 0, 300, 200);
        auto* window = new QWidget;
        auto* panel = new QWidget(window);
        panel->setGeometry(0, 0, 300, 60);
        auto* act = new QPushButton(u"新增"_s, panel);
        act->setGeometry(10, 10, 80, 30);
        auto* next = new QLineEdit(window);
        next->setObjectName(u"next"_s);
        next->setGeometry(10, 80, 200, 24);
        area.addSubWindow(window)->setGeometry(0, 0, 300, 200);
        connect(act, &QPushButton::clicked, window, [&] {
            if (how == u"hide"_s)
                act->hide();
            else if (how == u"disable"_s)
                act->setEnabled(false);
            else if (how == u"disable panel"_s)
                panel->setEnabled(false);
            else
                panel->hide();
        });
        area.show();
        makeActive(&area);
        act->setFocus();
        QCOMPARE(QApplication::focusWidget(), act);
        key(act, Qt::Key_Space);
        QTRY_COMPARE(QApplication::focusWidget(), next);
        QCOMPARE(area.activeSubWindow()->widget(), window);
    }

    // A key goes to the control that holds the focus where the user sees the
    // part it acts on, scrolled its page away from it (the page scrolls back
    // and the key acts there) or clicked what he sees of it. A focus the code
    // gave where the user sees nothing of that part (a hidden panel, a text
    // cursor under what is drawn over it) goes, once the client has settled,
    // to the nearest control the user sees, a box before a button, and the
    // keys with it. A modifier pressed alone acts nowhere and moves nothing.
    void aKeyActsWhereTheUserCanSeeTheFocus_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("itsOwn");
        QTest::addColumn<bool>("inTheArea");   // the window in a frame of the main window's area
        QTest::newRow("a button in a hidden panel") << u"hidden panel"_s << false << false;
        QTest::newRow("a box wholly under a frame drawn over it") << u"under a frame"_s << false << false;
        QTest::newRow("a box wholly under a frame drawn over it, in the area") << u"under a frame"_s << false << true;
        QTest::newRow("a box scrolled out of its page") << u"scrolled away"_s << true << false;
        QTest::newRow("a box scrolled half out of its page") << u"half scrolled"_s << true << false;
        QTest::newRow("a box seen whole") << u"seen"_s << true << false;
        QTest::newRow("a box seen whole, in the area") << u"seen"_s << true << true;
        QTest::newRow("a box mostly under a frame") << u"mostly under"_s << false << false;
        QTest::newRow("a box mostly under a frame, clicked") << u"clicked"_s << true << false;
        QTest::newRow("a caption squeezed to nothing") << u"squeezed"_s << false << false;
        QTest::newRow("a button a part of the page cuts off") << u"cut off"_s << false << false;
    }
    void aKeyActsWhereTheUserCanSeeTheFocus()
    {
        QFETCH(QString, where);
        QFETCH(bool, itsOwn);
        QFETCH(bool, inTheArea);
        QWidget top;   // the main window, where the area holds the window
        auto* window = new QWidget;
        const std::unique_ptr<QWidget> alone(inTheArea ? nullptr : window);
        window->resize(400, 300);
        auto* first = platform::named(new QLineEdit(window), u"Text1"_s);
        first->setGeometry(10, 10, 150, 24);
        auto* panel = new QFrame(window);
        panel->setGeometry(10, 40, 200, 40);
        int pressed = 0;
        auto* agree = platform::named(new QPushButton(u"同意"_s, panel), u"Command3"_s);
        agree->setGeometry(0, 0, 80, 30);
        connect(agree, &QPushButton::clicked, window, [&pressed] { ++pressed; });
        auto* box = platform::named(new QLineEdit(window), u"Text2"_s);
        box->setGeometry(10, 100, 150, 30);
        auto* over = new QFrame(window);   // drawn over the box's top part, or all of it
        over->setAutoFillBackground(true);
        const bool mostly = where == u"clicked"_s || where == u"mostly under"_s;
        over->setGeometry(0, 90, 200, mostly ? 32 : 50);
        over->setVisible(where == u"under a frame"_s || mostly);
        auto* page = new QScrollArea(window);
        page->setGeometry(220, 10, 170, 120);
        auto* inside = new QWidget;
        inside->resize(150, 600);
        auto* paged = platform::named(new QLineEdit(inside), u"Text3"_s);
        paged->setGeometry(5, 5, 100, 24);
        // A part of the page that shows its top alone (a sheet a window
        // moves by hand), its button below what it shows.
        auto* sheet = new QWidget(inside);
        sheet->setGeometry(5, 40, 140, 50);
        auto* cut = platform::named(new QPushButton(u"打印"_s, sheet), u"Command4"_s);
        cut->setGeometry(0, 80, 60, 24);
        page->setWidget(inside);
        if (inTheArea) {
            window->setMinimumSize(window->size());   // its frame as large
            scrollingIn(top, window, true);
        } else {
            window->show();
            makeActive(window);
        }

        testing::FocusSeenCheck::Pause deliberately;   // the state is built on purpose
        QWidget* target = box;
        if (where == u"hidden panel"_s) {
            agree->setFocus(Qt::OtherFocusReason);
            panel->hide();
            agree->setFocus(Qt::OtherFocusReason);
            target = agree;
        } else if (where == u"squeezed"_s) {
            agree->setGeometry(0, 0, 80, 0);   // a bar that leaves it no height
            agree->setFocus(Qt::OtherFocusReason);
            target = agree;
        } else if (where == u"scrolled away"_s || where == u"half scrolled"_s) {
            paged->setFocus(Qt::OtherFocusReason);
            page->verticalScrollBar()->setSliderPosition(where == u"half scrolled"_s ? 17 : 400);   // the user drags the bar
            target = paged;
        } else if (where == u"cut off"_s) {
            cut->setFocus(Qt::OtherFocusReason);
            target = cut;
        } else if (where == u"clicked"_s) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 27));
        } else {
            box->setFocus(Qt::OtherFocusReason);
        }
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(platform::keysSeen(target) || platform::workInReach(target), itsOwn);
        const auto* targetBox = qobject_cast<QLineEdit*>(target);
        const QString before = targetBox ? targetBox->text() : QString();
        for (int turn = 0; turn < 3; ++turn)   // the client settles
            QCoreApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        QCOMPARE(now == target, itsOwn);
        // Shift, Ctrl and Alt alone, pressed and let go: nothing moves.
        for (Qt::Key modifier : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt}) {
            QTest::keyPress(now, modifier);
            QTest::keyRelease(now, modifier);
            QCOMPARE(QApplication::focusWidget(), now);
        }
        if (target != cut)   // the page's own move toward the button is no key's
            QCOMPARE(page->verticalScrollBar()->value(),
                     where == u"scrolled away"_s ? 400 : where == u"half scrolled"_s ? 17 : 0);
        QTest::keyClick(now, Qt::Key_Space);
        QTest::keyClicks(QApplication::focusWidget(), u"ab"_s);
        QCOMPARE(QApplication::focusWidget(), now);
        QVERIFY2(qobject_cast<QLineEdit*>(now), qPrintable(now->objectName()));
        QCOMPARE(static_cast<QLineEdit*>(now)->text(), u" ab"_s);
        if (itsOwn) {
            if (target == paged)   // brought back into view
                QVERIFY(inSight(paged, page->viewport()));
            return;
        }
        QCOMPARE(pressed, 0);
        if (targetBox)
            QCOMPARE(targetBox->text(), before);
        QVERIFY(platform::seesWork(now));
    }

    // Text an input method commits goes where typed keys go: into a box the
    // user scrolled away from, which comes back into view.
    void inputMethodTextGoesIntoTheBoxScrolledAway()
    {
        QWidget window;
        window.resize(300, 200);
        auto* page = new QScrollArea(&window);
        page->setGeometry(0, 0, 300, 200);
        auto* inside = new QWidget;
        inside->resize(280, 800);
        auto* box = platform::named(new QLineEdit(inside), u"Text2(0)"_s);
        box->setGeometry(5, 5, 120, 24);
        auto* next = platform::named(new QLineEdit(inside), u"Text2(2)"_s);
        next->setGeometry(5, 300, 120, 24);
        page->setWidget(inside);
        page->setFocusPolicy(Qt::NoFocus);
        window.show();
        makeActive(&window);
        tabInto(box);
        QTest::mouseClick(page->verticalScrollBar(), Qt::LeftButton, {},
                          QPoint(page->verticalScrollBar()->width() / 2, page->verticalScrollBar()->height() - 5));
        QVERIFY(page->verticalScrollBar()->value() > 0);
        QInputMethodEvent commit;
        commit.setCommitString(u"张三"_s);
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
        QTest::keyClicks(QApplication::focusWidget(), u"1234"_s);
        QCOMPARE(box->text(), u"张三1234"_s);
        QVERIFY(next->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QVERIFY(inSight(box, page->viewport()));
    }

    // A menu, a dialog or a list dropped from a combo with the keys: moving
    // in it by the keys goes through every rule, as Qt moves it, and ends
    // nothing.
    void menusAndWindowsOfTheirOwnMoveByTheKeys()
    {
        QMainWindow top;
        auto* area = new QMdiArea(&top);
        top.setCentralWidget(area);
        QMenu* menu = top.menuBar()->addMenu(u"考评"_s);
        menu->addAction(u"组织考评"_s);
        menu->addAction(u"考评数据输入"_s);
        menu->addAction(u"考评意见"_s);
        auto* window = new QWidget;
        window->resize(260, 160);
        auto* box = platform::named(new QLineEdit(window), u"Text1"_s);
        box->setGeometry(10, 10, 150, 24);
        auto* combo = platform::named(new QComboBox(window), u"Combo1"_s);
        combo->addItems({u"甲"_s, u"乙"_s, u"丙"_s});
        combo->setGeometry(10, 50, 150, 24);
        QMdiSubWindow* frame = area->addSubWindow(window);
        frame->resize(300, 220);
        frame->show();
        top.resize(500, 400);
        top.show();
        makeActive(&top);
        box->setFocus(Qt::OtherFocusReason);

        // The main menu, opened by a click on its heading.
        QTest::mouseClick(top.menuBar(), Qt::LeftButton, {}, top.menuBar()->actionGeometry(menu->menuAction()).center());
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), menu->actions().at(0));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Up);
        QCOMPARE(menu->activeAction(), menu->actions().at(0));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : top.menuBar(),
                        Qt::Key_Escape);

        // A box's own menu, by the menu key.
        box->setFocus(Qt::OtherFocusReason);
        QTimer::singleShot(0, [] {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Up);
            QTest::keyClick(popup, Qt::Key_Escape);
        });
        QTest::keyClick(box, Qt::Key_Menu);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QTest::keyClicks(box, u"x"_s);
        QCOMPARE(box->text(), u"x"_s);

        // A combo's list, dropped by Alt+Down: the arrows move in it, Enter
        // picks.
        tabInto(combo);
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(combo->view()->isVisible());
        QWidget* list = combo->view();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentIndex(), 2);

        // A dialog with the main window for its parent, typed into.
        QDialog dialog(&top);
        auto* inDialog = platform::named(new QLineEdit(&dialog), u"TxtUser"_s);
        inDialog->setGeometry(10, 10, 120, 24);
        dialog.resize(200, 100);
        dialog.show();
        makeActive(&dialog);
        inDialog->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(inDialog, u"0001"_s);
        QCOMPARE(inDialog->text(), u"0001"_s);
        dialog.close();
    }

    // The code gives the focus to a control it has hidden (or whose panel
    // it has hidden): once its handler is done, the focus is on the nearest
    // control the user sees.
    void aFocusGivenToAHiddenControlMovesOn()
    {
        QWidget window;
        window.resize(300, 200);
        auto* panel = new QFrame(&window);
        panel->setGeometry(0, 0, 300, 60);
        auto* agree = platform::named(new QPushButton(u"同意"_s, panel), u"Command3"_s);
        agree->setGeometry(10, 10, 80, 30);
        auto* box = platform::named(new QLineEdit(&window), u"Text5"_s);
        box->setGeometry(10, 100, 200, 24);
        window.show();
        makeActive(&window);
        panel->hide();
        agree->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box);
    }

    // A box the user clicked beside a panel over its right half shows what he
    // types in the half he sees; made narrower than where the panel begins
    // (its window's layout changed), it is seen whole and what he types
    // shows within it again.
    void aBoxResizedOutFromUnderAPanelShowsItsTextWithin()
    {
        QWidget window;
        QLineEdit* box = typedBesideAPanel(window, &window);
        QVERIFY(box);
        box->resize(90, 24);
        typeAtFocus(u"ABC"_s);
        QCOMPARE(QApplication::focusWidget(), box);
        QTRY_VERIFY2(cursorIn(box, box->rect()),
                     qPrintable(u"the cursor at %1 of a box %2 wide"_s.arg(cursorAt(box)).arg(box->width())));
        QCOMPARE(box->textMargins(), QMargins());
    }

    // A box beside a panel over its right half, given the keys by a click
    // on what the user sees of it or by Tab: every letter typed into it
    // goes into it, past the width he sees, and shows there; none takes the
    // keys away to another box.
    void theAlphabetTypedBesideAPanelStaysInTheBox_data()
    {
        QTest::addColumn<bool>("byTab");
        QTest::newRow("clicked") << false;
        QTest::newRow("reached by Tab") << true;
    }
    void theAlphabetTypedBesideAPanelStaysInTheBox()
    {
        QFETCH(bool, byTab);
        QWidget window;
        QLineEdit* box = typedBesideAPanel(window, &window, byTab);
        QVERIFY2(box, qPrintable(u"the keys on %1"_s.arg(QApplication::focusWidget()
                                                              ? QApplication::focusWidget()->objectName()
                                                              : u"nothing"_s)));
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->text(), u"abcdefghijklmnopqrstuvwxyz"_s);
    }

    // A box its window places by hand (a cell's editor following the
    // current cell, in its grid's view) moved while it has the keys to a
    // place where a panel covers more of it: what is typed next shows in the
    // part the user sees there. In a plain part and in a view alike.
    void aBoxPlacedElsewhereUnderAPanelKeepsItsTextInSight_data()
    {
        QTest::addColumn<bool>("inAView");
        QTest::newRow("in a part") << false;
        QTest::newRow("in a view") << true;
    }
    void aBoxPlacedElsewhereUnderAPanelKeepsItsTextInSight()
    {
        QFETCH(bool, inAView);
        QWidget window;
        auto* view = new QScrollArea(&window);
        view->setFrameShape(QFrame::NoFrame);
        view->setGeometry(0, 0, 320, 120);
        QLineEdit* box = typedBesideAPanel(window, inAView ? view->viewport() : &window);
        QVERIFY(box);
        box->move(60, 10);   // 50 of it before the panel
        typeAtFocus(u"ABC"_s);
        QCOMPARE(QApplication::focusWidget(), box);
        QTRY_VERIFY2(cursorIn(box, QRect(0, 0, 50, 24)),
                     qPrintable(u"the cursor at %1 of the box, the panel from 50"_s.arg(cursorAt(box))));
    }

    // A box of many lines under a panel of its window and, within its own
    // part, beside a caption that reaches over its corner: clicked on its
    // seen top, every line typed shows (it comes in front at both levels).
    // A box of its part that shows while the part is in front takes the
    // keys by a click and stays in sight with them; once the keys leave the
    // part the panel is over it again, and the part is back under what stood
    // over it before.
    void linesTypedShowWhereTwoLevelsLieOverTheBox()
    {
        QWidget window;
        window.resize(320, 300);
        auto* part = new QWidget(&window);
        part->setGeometry(0, 0, 320, 250);
        auto* body = platform::named(new QTextEdit(part), u"Text3"_s);
        body->setGeometry(10, 10, 300, 180);
        auto* caption = new QLabel(u"正文"_s, part);
        caption->setGeometry(260, 170, 60, 24);
        auto* tool = platform::named(new QLineEdit(part), u"Text9"_s);
        tool->setGeometry(10, 200, 120, 24);
        part->setAutoFillBackground(true);
        // A box of the window's over the part's empty corner, that the
        // window's Ctrl+H shows.
        auto* header = platform::named(new QLineEdit(&window), u"Text2(6)"_s);
        header->setGeometry(200, 0, 110, 10);
        header->hide();
        auto* showHeader = new QAction(&window);
        showHeader->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
        QObject::connect(showHeader, &QAction::triggered, header, &QWidget::show);
        window.addAction(showHeader);
        auto* after = platform::named(new QLineEdit(&window), u"Text1"_s);
        after->setGeometry(10, 262, 200, 24);
        auto* panel = new QFrame(&window);
        panel->setGeometry(0, 60, 320, 190);
        panel->setAutoFillBackground(true);
        window.show();
        makeActive(&window);
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body));
        for (const QString& line : {u"第一行"_s, u"第二行"_s, u"第三行"_s, u"第四行"_s, u"第五行"_s}) {
            keyAtFocus(Qt::Key_Return);
            typeAtFocus(line);
            const QRect cursor = body->cursorRect();
            QVERIFY2(body->viewport()->visibleRegion().intersects(cursor),
                     qPrintable(u"\"%1\" typed at (%2,%3) of the body, out of what the user sees of it"_s.arg(line)
                                    .arg(cursor.x())
                                    .arg(cursor.y())));
        }
        keyAtFocus(Qt::Key_H, Qt::ControlModifier);
        QVERIFY(header->isVisible());
        QVERIFY(!tool->visibleRegion().isEmpty());
        QTest::mouseClick(tool, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tool));
        QVERIFY(platform::seesWork(tool));
        typeAtFocus(u"12"_s);
        QCOMPARE(tool->text(), u"12"_s);
        QTest::mouseClick(after, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(after));
        // Once the click is handled.
        QTRY_VERIFY(!body->viewport()->visibleRegion().contains(QPoint(150, 150)));
        QVERIFY(tool->visibleRegion().isEmpty());
        QVERIFY2(platform::seenWhole(header), "the window's box is left under the part");
    }

    // A year typed by its figures into a calendar's days: every figure goes
    // to the days, which keep the keys, and none changes the day (a calendar
    // takes no typed date); Enter takes the day clicked.
    void figuresTypedIntoACalendarKeepItsDayAndKeys()
    {
        QWidget window;
        auto* calendar = platform::named(new QCalendarWidget(&window), u"MonthView1"_s);
        calendar->setGeometry(0, 0, 260, 170);
        auto* after = platform::named(new QLineEdit(&window), u"Text1"_s);
        after->setGeometry(0, 180, 200, 24);
        window.resize(270, 210);
        calendar->setSelectedDate(QDate(2026, 12, 16));
        window.show();
        makeActive(&window);
        auto* days = calendar->findChild<QWidget*>(u"qt_calendar_calendarview"_s);
        QVERIFY(days);
        QTest::mouseClick(days, Qt::LeftButton, {}, days->rect().center());
        QCOMPARE(QApplication::focusWidget(), days);
        const QDate clicked = calendar->selectedDate();
        for (const QChar figure : u"2025"_s) {
            typeAtFocus(QString(figure));
            QCOMPARE(QApplication::focusWidget(), days);
            QCOMPARE(calendar->selectedDate(), clicked);
        }
        keyAtFocus(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), days);
        QCOMPARE(calendar->selectedDate(), clicked);
    }

    // The user maximises the window's frame, then restores it: the frame
    // hides its window meanwhile, and the control the user was in keeps the
    // keys, in view, both times.
    void theKeysStayWhereTheyWereAcrossMaximiseAndRestore()
    {
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(600, 400);
        main.show();
        makeActive(&main);
        auto* window = new platform::ChildWindow;
        window->resize(320, 300);
        auto* first = platform::named(new QLineEdit(window), u"Text1"_s);
        first->setGeometry(10, 10, 200, 24);
        auto* attached = platform::named(new QListWidget(window), u"lstAccessory"_s);
        attached->setGeometry(10, 50, 200, 100);
        auto* next = platform::named(new QListWidget(window), u"lstSuggest"_s);
        next->setGeometry(10, 160, 200, 100);
        QMdiSubWindow* frame = platform::showInArea(area, window);
        area->setActiveSubWindow(frame);
        QCoreApplication::processEvents();
        attached->setFocus(Qt::TabFocusReason);
        for (const bool maximised : {true, false}) {
            if (maximised)
                frame->showMaximized();
            else
                frame->showNormal();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(attached));
            QVERIFY(platform::seesWork(attached));
        }
    }

    // A click that shows a part gives the keys to a control of it, and puts
    // away another part above it, which the layout takes out only once the
    // handler is done: the control is judged where the layout then puts it.
    // It stands in view, and the next key acts there without scrolling.
    // The focus a queued call gives is judged as that call is done, not on
    // a later turn of the loop: a button squeezed to nothing, given the
    // focus by a call the loop hands out alone, has handed it on to the box
    // the user sees by the time the call is done.
    void aFocusGivenByAQueuedCallIsJudgedAsTheCallIsDone()
    {
        QWidget window;
        window.resize(300, 200);
        auto* seen = platform::named(new QLineEdit(&window), u"Text1"_s);
        seen->setGeometry(10, 10, 150, 24);
        auto* hidden = platform::named(new QPushButton(u"同意"_s, &window), u"Command1"_s);
        hidden->setGeometry(10, 100, 80, 0);   // a bar that leaves it no height
        window.show();
        makeActive(&window);
        seen->setFocus(Qt::OtherFocusReason);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(seen));
        testing::FocusSeenCheck::Pause deliberately;   // the call puts the focus under the frame on purpose
        QObject caller;
        QMetaObject::invokeMethod(&caller, [hidden] { hidden->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents(&caller, QEvent::MetaCall);   // that call alone
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(seen));
    }

    // A key's judgement settles the layouts it needs on the spot and
    // delivers nothing else that waits in the queue: a layout request
    // another widget had waiting is still waiting once the key is handled,
    // and the loop delivers it after.
    void aJudgementDeliversNothingElseWaiting()
    {
        QWidget window;
        window.resize(300, 200);
        auto* first = platform::named(new QLineEdit(&window), u"Text1"_s);
        first->setGeometry(10, 10, 150, 24);
        auto* second = platform::named(new QLineEdit(&window), u"Text2"_s);
        second->setGeometry(10, 50, 150, 24);
        auto* probe = new QWidget(&window);
        probe->setGeometry(200, 10, 50, 50);
        window.show();
        makeActive(&window);
        first->setFocus(Qt::OtherFocusReason);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        int requests = 0;
        struct Counter : QObject {
            int* count;
            explicit Counter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::LayoutRequest)
                    ++*count;
                return false;
            }
        } counter(&requests);
        probe->installEventFilter(&counter);
        QCoreApplication::postEvent(probe, new QEvent(QEvent::LayoutRequest));
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(second));
        QCOMPARE(requests, 0);
        QCoreApplication::processEvents();
        QCOMPARE(requests, 1);
        probe->removeEventFilter(&counter);
    }

    void theFocusIsJudgedWhereTheLayoutPutsIt_data()
    {
        QTest::addColumn<bool>("inTheArea");
        QTest::newRow("in the area") << true;
        QTest::newRow("in a page") << false;
    }
    void theFocusIsJudgedWhereTheLayoutPutsIt()
    {
        QFETCH(bool, inTheArea);
        QWidget top;
        auto* window = new QWidget;
        window->setObjectName(u"drafting"_s);
        auto* column = new QVBoxLayout(window);
        auto* header = platform::named(new QTextEdit(window), u"Text2"_s);   // put away by the click
        header->setFixedHeight(300);
        column->addWidget(header);
        auto* route = new QWidget(window);   // the part the click shows
        auto* routeBar = new QHBoxLayout(route);
        auto* find = platform::named(new QPushButton(u"查找"_s, route), u"Label1(10)"_s);
        routeBar->addWidget(find);
        routeBar->addStretch();
        route->hide();
        column->addWidget(route);
        auto* body = platform::named(new QTextEdit(window), u"Text3"_s);
        body->setMinimumHeight(360);
        column->addWidget(body);
        auto* show = platform::named(new QPushButton(u"文件流转路径"_s, window), u"Label1(37)"_s);
        column->addWidget(show);
        auto* notes = platform::named(new QTextEdit(window), u"Text4"_s);
        notes->setMinimumHeight(300);
        column->addWidget(notes);
        window->setMinimumSize(360, 1100);
        connect(show, &QPushButton::clicked, window, [header, route, find] {
            route->show();
            find->setFocus(Qt::OtherFocusReason);
            header->hide();
        });
        QAbstractScrollArea* scrolling = scrollingIn(top, window, inTheArea);
        QScrollBar* down = scrolling->verticalScrollBar();
        // The user scrolls down to the button.
        down->setSliderPosition(show->mapTo(scrolling->viewport(), QPoint(0, 0)).y() - 100 + down->value());
        QCoreApplication::processEvents();
        QVERIFY(inSight(show, scrolling->viewport()));
        QTest::mouseClick(show, Qt::LeftButton);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(find));
        QVERIFY2(inSight(find, scrolling->viewport()),
                 qPrintable(u"查找 at y %1 of the view"_s.arg(find->mapTo(scrolling->viewport(), QPoint(0, 0)).y())));
        const int before = down->value();
        int pressed = 0;
        connect(find, &QPushButton::clicked, window, [&pressed] { ++pressed; });
        QTest::keyClick(find, Qt::Key_Space);
        QCOMPARE(pressed, 1);
        QCOMPARE(down->value(), before);
    }

    // A tall list whose top shows below the window's captions takes the
    // focus where it stands: the page does not scroll the captions away. One
    // that shows too little of itself is brought in by its top.
    void aTallControlScrollsNoFurtherThanNeeded_data()
    {
        QTest::addColumn<int>("listTop");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("its top below the captions") << 60 << false;
        QTest::newRow("its top near the view's bottom") << 260 << true;
    }
    void aTallControlScrollsNoFurtherThanNeeded()
    {
        QFETCH(int, listTop);
        QFETCH(bool, scrolls);
        QWidget top;
        auto* window = new QWidget;
        window->setMinimumSize(300, 1000);
        auto* caption = new QLabel(u"未审批"_s, window);
        caption->setGeometry(10, 10, 100, 20);
        auto* list = platform::named(new QListWidget(window), u"List1"_s);
        list->setGeometry(10, listTop, 250, 600);
        QAbstractScrollArea* scrolling = scrollingIn(top, window, false);
        list->setFocus(Qt::OtherFocusReason);
        const int value = scrolling->verticalScrollBar()->value();
        if (!scrolls) {
            QCOMPARE(value, 0);
            QVERIFY(inSight(caption, scrolling->viewport()));
        } else {
            QVERIFY(value > 0);
            QCOMPARE(list->mapTo(scrolling->viewport(), QPoint(0, 0)).y(), 0);
        }
        QVERIFY(platform::seesWork(list));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFocusInSight)
#include "test_FocusInSight.moc"
