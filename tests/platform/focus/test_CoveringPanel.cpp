#include "platform/focus/CoveringPanel.h"

#include "support/Drive.h"
#include "support/GuardedMain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>
#include <QMessageBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A window with a list, a box beside it and a panel (a box and a button)
// that lies over the list, placed by hand as the windows place theirs.
struct ListWindow {
    QWidget window;
    QListWidget* list = new QListWidget(&window);
    QLineEdit* beside = new QLineEdit(&window);
    QFrame* panel = new QFrame(&window);
    QLineEdit* inPanel = new QLineEdit(panel);
    QPushButton* close = new QPushButton(u"关闭"_s, panel);

    ListWindow()
    {
        window.resize(400, 300);
        list->setGeometry(25, 25, 190, 110);   // wholly under the panel
        list->addItems({u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s});
        list->setCurrentRow(1);
        beside->setGeometry(260, 10, 130, 24);
        panel->setGeometry(20, 20, 200, 120);
        panel->setAutoFillBackground(true);
        inPanel->setGeometry(10, 10, 180, 24);
        close->setGeometry(10, 50, 80, 24);
        QObject::connect(close, &QPushButton::clicked, panel, &QWidget::hide);
        panel->hide();
    }
    bool show()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

QWidget* focused()
{
    return QApplication::focusWidget();
}

// The controls Tab stops at, once round from the control with the focus,
// each once the client has settled after the key.
QList<QWidget*> tabRound()
{
    QList<QWidget*> stops;
    QWidget* first = focused();
    for (int i = 0; i < 20 && focused(); ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        stops << focused();
        if (focused() == first)
            break;
    }
    return stops;
}

} // namespace

// A panel shown over a list: the focus goes into it, the list takes no keys
// and no Tab stop but keeps its look, and closing the panel gives the list
// back its keys and the focus.
class TestCoveringPanel : public QObject {
    Q_OBJECT

private slots:
    void thePanelTakesTheKeysFromTheList()
    {
        ListWindow w;
        platform::coversWhatLiesBeneath(w.panel);
        QVERIFY(w.show());
        w.list->setFocus();
        const Qt::FocusPolicy listPolicy = w.list->focusPolicy();
        w.panel->show();
        QCOMPARE(focused(), static_cast<QWidget*>(w.inPanel));
        QVERIFY(platform::isCovered(w.list));
        QVERIFY(!platform::isCovered(w.beside));
        QVERIFY(w.list->isEnabled());   // its look stays
        QTest::keyClick(focused(), Qt::Key_Down);
        QTest::keyClicks(focused(), u"abc"_s);
        QCOMPARE(w.list->currentRow(), 1);
        QCOMPARE(w.inPanel->text(), u"abc"_s);
        const QList<QWidget*> stops = tabRound();
        QVERIFY(!stops.contains(w.list));
        QVERIFY(stops.contains(w.beside));
        QVERIFY(stops.contains(w.close));
        // Code that gives the covered list the focus sends it into the panel.
        w.list->setFocus();
        QVERIFY(w.panel->isAncestorOf(focused()));

        QTest::mouseClick(w.close, Qt::LeftButton);
        QVERIFY(!w.panel->isVisible());
        QCOMPARE(focused(), static_cast<QWidget*>(w.list));
        QCOMPARE(w.list->focusPolicy(), listPolicy);
        QVERIFY(!platform::isCovered(w.list));
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(w.list->currentRow(), 2);
    }

    // The focus goes to the control the window names, else to the panel's
    // first control; a panel shown from a control beside the list gives the
    // focus back there.
    void theFocusGoesWhereTheWindowSays()
    {
        ListWindow w;
        platform::coversWhatLiesBeneath(w.panel, w.close);
        QVERIFY(w.show());
        w.beside->setFocus();
        w.panel->show();
        QCOMPARE(focused(), static_cast<QWidget*>(w.close));
        w.panel->hide();
        QCOMPARE(focused(), static_cast<QWidget*>(w.beside));
    }

    // Lists one over another, each a panel: the one raised takes the keys
    // from the one it covers; one shown beneath another takes the focus once
    // it comes to the front. Panels closed in any order give every control
    // its keys back once nothing covers it.
    void stackedPanels()
    {
        QWidget window;
        window.resize(300, 200);
        auto* lower = new QListWidget(&window);
        auto* upper = new QListWidget(&window);
        auto* over = new QFrame(&window);
        auto* overBox = new QLineEdit(over);
        for (QWidget* p : {static_cast<QWidget*>(lower), static_cast<QWidget*>(upper), static_cast<QWidget*>(over)})
            p->setGeometry(0, 0, 300, 200);
        overBox->setGeometry(10, 10, 100, 24);
        over->hide();
        const Qt::FocusPolicy listPolicy = lower->focusPolicy();
        for (QListWidget* l : {lower, upper}) {
            l->addItems({u"甲"_s, u"乙"_s});
            platform::coversWhatLiesBeneath(l);
        }
        platform::coversWhatLiesBeneath(over);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        upper->setFocus();
        QVERIFY(platform::isCovered(lower));
        lower->raise();
        QCOMPARE(focused(), static_cast<QWidget*>(lower));
        QVERIFY(platform::isCovered(upper));
        QCOMPARE(upper->focusPolicy(), Qt::NoFocus);

        // Shown under the front list, the panel takes the focus when raised.
        over->stackUnder(lower);
        over->show();
        QCOMPARE(focused(), static_cast<QWidget*>(lower));
        over->raise();
        QCOMPARE(focused(), static_cast<QWidget*>(overBox));
        QVERIFY(platform::isCovered(lower));
        // The list under both comes back only when neither covers it.
        upper->raise();
        over->raise();
        upper->hide();
        QVERIFY(platform::isCovered(lower));
        QCOMPARE(lower->focusPolicy(), Qt::NoFocus);
        over->hide();
        QVERIFY(!platform::isCovered(lower));
        QCOMPARE(lower->focusPolicy(), listPolicy);
        QCOMPARE(focused(), static_cast<QWidget*>(lower));
    }

    // A panel no window handed over is found by its showing or raising over
    // controls: a frame shown over the list, one the window made before the
    // list (beneath it until raised), a list dropped over a box and a
    // button. It takes the focus, the controls under it take no Tab and no
    // keys, and hiding it gives the focus back.
    void aPanelShownOverControlsIsFoundByItself_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("frame shown over the list") << u"frame"_s;
        QTest::newRow("frame shown beneath, then raised") << u"raised"_s;
        QTest::newRow("list dropped over a box") << u"dropped"_s;
    }
    void aPanelShownOverControlsIsFoundByItself()
    {
        QFETCH(QString, shape);
        platform::findRaisedPanels();
        QWidget window;
        window.resize(400, 300);
        QFrame* early = shape == u"raised"_s ? new QFrame(&window) : nullptr;
        auto* list = new QListWidget(&window);
        list->setGeometry(0, 0, 250, 300);
        list->addItems({u"甲"_s, u"乙"_s, u"丙"_s});
        list->setCurrentRow(1);
        auto* box = new QLineEdit(&window);
        box->setGeometry(260, 10, 130, 24);
        auto* button = new QPushButton(u"新增"_s, &window);
        button->setGeometry(260, 40, 130, 24);
        QWidget* panel = nullptr;
        QWidget* first = nullptr;
        if (shape == u"dropped"_s) {
            auto* drop = new QListWidget(&window);
            drop->addItems({u"一"_s, u"二"_s});
            drop->setGeometry(255, 5, 140, 100);
            panel = first = drop;
        } else {
            auto* frame = early ? early : new QFrame(&window);
            frame->setAutoFillBackground(true);
            frame->setGeometry(0, 0, 250, 300);   // over the whole list
            first = new QLineEdit(frame);
            first->setGeometry(10, 10, 180, 24);
            panel = frame;
        }
        panel->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* under = shape == u"dropped"_s ? static_cast<QWidget*>(box) : list;
        under->setFocus();

        panel->show();
        panel->raise();
        QCOMPARE(focused(), first);
        QVERIFY(platform::isCovered(under));
        const QList<QWidget*> stops = tabRound();
        QVERIFY(!stops.contains(under));
        if (shape == u"dropped"_s)
            QVERIFY(!stops.contains(button));
        QTest::keyClicks(focused(), u"9"_s);
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(box->text(), QString());

        panel->hide();
        QCOMPARE(focused(), under);
        QVERIFY(!platform::isCovered(under));
        QVERIFY(under->focusPolicy() != Qt::NoFocus);
    }

    // What is no panel covers nothing: a frame a layout places (beside the
    // list, or in a cell of a grid of its own), a box or a button a window
    // shows over a list, a grid placed by hand, and a popup that only shows
    // a figure (a read-only box and its ×) beside a cell.
    void whatIsNoPanelCoversNothing_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("frame in a layout") << u"laid out"_s;
        QTest::newRow("frame in a cell of its own") << u"own cell"_s;
        QTest::newRow("box over the list") << u"box"_s;
        QTest::newRow("button over the list") << u"button"_s;
        QTest::newRow("grid over the list") << u"grid"_s;
        QTest::newRow("information popup") << u"popup"_s;
    }
    void whatIsNoPanelCoversNothing()
    {
        QFETCH(QString, shape);
        platform::findRaisedPanels();
        QWidget window;
        window.resize(400, 300);
        auto* list = new QListWidget(&window);
        list->setGeometry(0, 0, 250, 300);
        QWidget* shown = nullptr;
        if (shape == u"laid out"_s) {
            auto* frame = new QFrame(&window);
            (new QVBoxLayout(frame))->addWidget(new QLineEdit);
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(list);
            layout->addWidget(frame);
            shown = frame;
        } else if (shape == u"own cell"_s) {
            auto* frame = new QFrame(&window);
            (new QVBoxLayout(frame))->addWidget(new QLineEdit);
            auto* layout = new QGridLayout(&window);
            layout->addWidget(list, 0, 0);
            layout->addWidget(frame, 0, 1);
            shown = frame;
        } else if (shape == u"grid"_s) {
            auto* grid = new QTableWidget(3, 3, &window);
            grid->setGeometry(20, 20, 200, 200);
            shown = grid;
        } else if (shape == u"popup"_s) {
            auto* popup = new QFrame(&window);
            popup->setAutoFillBackground(true);
            auto* figure = new QLineEdit(u"1200.00 元"_s, popup);
            figure->setReadOnly(true);
            figure->setGeometry(4, 24, 110, 24);
            auto* close = new QPushButton(u"×"_s, popup);
            close->setGeometry(96, 2, 20, 20);
            connect(close, &QPushButton::clicked, popup, &QWidget::hide);
            popup->setGeometry(120, 40, 120, 52);
            shown = popup;
        } else {
            shown = shape == u"box"_s ? static_cast<QWidget*>(new QLineEdit(&window))
                                      : new QPushButton(u"…"_s, &window);
            shown->setGeometry(20, 20, 100, 24);
        }
        shown->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list->setFocus();
        shown->show();
        shown->raise();
        QVERIFY(!platform::isCovered(list));
        QVERIFY(list->focusPolicy() != Qt::NoFocus);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        QCOMPARE(focused(), static_cast<QWidget*>(list));
        if (shape == u"grid"_s)
            return;   // Tab moves between the grid's cells without the client's application object
        QTest::keyClick(list, Qt::Key_Tab);
        QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), static_cast<QWidget*>(list));
    }

    // A panel a layout stacks over another widget in the same cell is found
    // as one raised there: it takes the keys from what it covers, and gives
    // them back when hidden.
    void aPanelStackedInTheSameCellIsFound()
    {
        platform::findRaisedPanels();
        QWidget window;
        window.resize(400, 300);
        auto* list = new QListWidget(&window);
        list->addItems({u"甲"_s, u"乙"_s});
        auto* panel = new QFrame(&window);
        panel->setAutoFillBackground(true);
        auto* box = new QLineEdit(panel);
        box->setGeometry(10, 10, 150, 24);
        auto* layout = new QGridLayout(&window);
        layout->addWidget(list, 0, 0);
        layout->addWidget(panel, 0, 0);
        panel->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        panel->show();
        panel->raise();
        QCOMPARE(focused(), static_cast<QWidget*>(box));
        QVERIFY(platform::isCovered(list));
        QVERIFY(!tabRound().contains(list));
        panel->hide();
        QCOMPARE(focused(), static_cast<QWidget*>(list));
        QVERIFY(!platform::isCovered(list));
    }

    // A panel raised over a list that another panel in front hides for now
    // is a panel all the same: the list takes Tab again once the panel in
    // front goes, and that panel's own box, under the one in front, too.
    // The panel in front put away (by its 关闭, or by Esc), the list it took
    // the keys from stays covered, and the keys go into the panel over it.
    void aPanelOverAControlAnotherPanelHidesIsFound_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("关闭") << false;
        QTest::newRow("Esc") << true;
    }
    void aPanelOverAControlAnotherPanelHidesIsFound()
    {
        QFETCH(bool, byEsc);
        platform::findRaisedPanels();
        QWidget window;
        window.resize(400, 300);
        // The list and the panel raised over it lie in a part of their own,
        // below the panel in front, as a window's route lies under its seal
        // panel.
        auto* part = new QWidget(&window);
        part->setGeometry(0, 0, 400, 300);
        auto* list = new QListWidget(part);
        list->setGeometry(30, 160, 180, 100);
        list->addItems({u"甲"_s, u"乙"_s, u"丙"_s});
        list->setCurrentRow(1);
        auto* beside = new QLineEdit(part);
        beside->setGeometry(260, 10, 130, 24);
        auto* raised = new QFrame(part);
        raised->setAutoFillBackground(true);
        raised->setGeometry(20, 150, 200, 120);   // over the list and nothing else
        auto* raisedBox = new QLineEdit(raised);
        raisedBox->setGeometry(10, 10, 150, 24);
        raised->hide();
        auto* front = new QFrame(&window);
        front->setAutoFillBackground(true);
        front->setGeometry(0, 0, 250, 300);   // over the list and the panel raised over it
        auto* frontBox = new QLineEdit(front);
        frontBox->setGeometry(10, 10, 150, 24);
        auto* close = new QPushButton(u"关闭"_s, front);
        close->setGeometry(10, 50, 80, 24);
        QObject::connect(close, &QPushButton::clicked, front, &QWidget::hide);
        front->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();

        front->show();
        front->raise();
        QCOMPARE(focused(), static_cast<QWidget*>(frontBox));
        QVERIFY(platform::isCovered(list));
        raised->show();
        raised->raise();
        QVERIFY(front->isAncestorOf(focused()));

        if (byEsc)
            QTest::keyClick(focused(), Qt::Key_Escape);
        else
            QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!front->isVisible());
        QVERIFY(raised->isVisible());
        QVERIFY(platform::isCovered(list));
        QCOMPARE(focused(), static_cast<QWidget*>(raisedBox));
        QVERIFY(!tabRound().contains(list));
        QTest::keyClick(focused(), Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
    }

    // A control the panel lies partly over keeps its Tab stop where the user
    // sees the part its keys act on (a list's current row), and has none
    // where that part lies under the panel; a click on what shows of it gives
    // it the keys, and a control the panel hides wholly takes neither.
    void aControlPartlyUnderThePanelKeepsTabAndKeys()
    {
        ListWindow w;
        auto* partly = new QListWidget(&w.window);
        partly->setGeometry(0, 100, 250, 200);   // its top rows under the panel
        partly->addItems({u"一"_s, u"二"_s, u"三"_s});
        partly->setCurrentRow(1);   // under the panel
        partly->stackUnder(w.panel);
        auto* hidden = new QLineEdit(&w.window);   // wholly under the panel
        hidden->setGeometry(40, 60, 100, 24);
        hidden->stackUnder(w.panel);
        platform::coversWhatLiesBeneath(w.panel);
        QVERIFY(w.show());
        w.beside->setFocus();
        w.panel->show();
        QCOMPARE(focused(), static_cast<QWidget*>(w.inPanel));
        QVERIFY(platform::isCovered(hidden));
        QVERIFY(platform::isCovered(w.list));
        QVERIFY(!platform::isCovered(partly));
        QList<QWidget*> stops = tabRound();
        QVERIFY(!stops.contains(partly));
        QVERIFY(!stops.contains(hidden));
        QVERIFY(!stops.contains(w.list));
        // A click on a row that shows: the list takes the keys, and Tab comes
        // back to it while its current row shows.
        const QRect third = partly->visualItemRect(partly->item(2));
        QVERIFY(!w.panel->geometry().intersects(QRect(partly->viewport()->mapTo(&w.window, third.topLeft()), third.size())
                                                    .adjusted(0, 8, 0, 0)));
        QTest::mouseClick(partly->viewport(), Qt::LeftButton, {}, third.center() + QPoint(0, 4));
        QCOMPARE(focused(), static_cast<QWidget*>(partly));
        QCOMPARE(partly->currentRow(), 2);
        stops = tabRound();
        QVERIFY(stops.contains(partly));
        QVERIFY(!stops.contains(hidden));
        // Shift+Tab goes round the same stops.
        QTest::mouseClick(w.inPanel, Qt::LeftButton);
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY(focused() != hidden && focused() != w.list);
        }
        // A click on what shows of it, and its keys are its own.
        QTest::mouseClick(partly->viewport(), Qt::LeftButton, {}, third.center() + QPoint(0, 4));
        QCOMPARE(focused(), static_cast<QWidget*>(partly));
        QTest::keyClick(partly, Qt::Key_Home);
        QCOMPARE(partly->currentRow(), 0);
        QTest::keyClicks(focused(), u"x"_s);
        QVERIFY(hidden->text().isEmpty());
        QVERIFY(w.panel->isVisible());
    }

    // A box the panel hides but for its border rows, clicked there, keeps
    // the keys the click gave it across its own menu, a message box and the
    // window's menu bar: what is typed after Esc goes on into it, not into
    // the panel.
    void aClickedControlKeepsItsKeysAcrossAMenu_data()
    {
        QTest::addColumn<QString>("borrower");
        QTest::newRow("its own menu") << u"menu"_s;
        QTest::newRow("a message box") << u"box"_s;
        QTest::newRow("the menu bar, by Alt") << u"bar"_s;
    }
    void aClickedControlKeepsItsKeysAcrossAMenu()
    {
        QFETCH(QString, borrower);
        ListWindow w;
        auto* box = new QLineEdit(&w.window);
        box->setGeometry(40, 118, 100, 24);   // the panel ends above its last two rows
        box->stackUnder(w.panel);
        auto* bar = new QMenuBar(&w.window);
        bar->addMenu(u"文件(&F)"_s)->addAction(u"退出"_s);
        bar->setGeometry(0, 270, 400, 30);
        platform::coversWhatLiesBeneath(w.panel);
        QVERIFY(w.show());
        w.panel->show();
        QVERIFY(platform::isCovered(box));
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 23));
        QCOMPARE(focused(), static_cast<QWidget*>(box));
        QTest::keyClicks(box, u"A"_s);
        if (borrower == u"bar"_s) {
            // Alt alone takes the keys to the menu bar; Esc gives them back.
            QTest::qWait(50);   // the click is over
            QTest::keyClick(box, Qt::Key_Alt, Qt::AltModifier);
            QTRY_COMPARE(focused(), static_cast<QWidget*>(bar));
            QTest::keyClick(bar, Qt::Key_Escape);
            QTRY_COMPARE(focused(), static_cast<QWidget*>(box));
            // The client settles where the keys went, after each key.
            for (const QChar c : u"BC"_s) {
                QTest::qWait(50);
                QTest::keyClicks(focused(), QString(c));
            }
            QCOMPARE(box->text(), u"ABC"_s);
            QVERIFY(w.inPanel->text().isEmpty());
            return;
        }
        const bool byMenu = borrower == u"menu"_s;
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            QWidget* other = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                                : QApplication::activeModalWidget();
            opened = other != nullptr;
            if (other)
                QTest::keyClick(other, Qt::Key_Escape);
        });
        if (byMenu) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, 23), box->mapToGlobal(QPoint(10, 23)));
            QApplication::sendEvent(box, &menu);   // as a right click there brings it
        } else {
            QMessageBox question(QMessageBox::Question, u"提示"_s, u"继续吗？"_s, QMessageBox::Ok | QMessageBox::Cancel,
                                 &w.window);
            question.exec();
        }
        QTRY_VERIFY(opened);
        testing::drive::makeActive(&w.window);   // the desktop gives the window back its keys
        QTRY_COMPARE(focused(), static_cast<QWidget*>(box));
        QTest::keyClicks(focused(), u"BC"_s);
        QCOMPARE(box->text(), u"ABC"_s);
        QVERIFY(w.inPanel->text().isEmpty());
    }

    // A control the user sees any of is a Tab stop: one a panel's edge
    // touches, one it reaches into; one it lies wholly over is not.
    void aControlSeenAtAllTakesTheKeys_data()
    {
        QTest::addColumn<int>("overlap");   // rows of the box under the panel's top edge
        QTest::addColumn<bool>("covered");
        QTest::newRow("touching by a row") << 1 << false;
        QTest::newRow("touching by two rows") << 2 << false;
        QTest::newRow("reaching into it") << 8 << false;
        QTest::newRow("all but a border row") << 23 << true;
        QTest::newRow("wholly under it") << 40 << true;
    }
    void aControlSeenAtAllTakesTheKeys()
    {
        QFETCH(int, overlap);
        QFETCH(bool, covered);
        ListWindow w;
        auto* above = new QLineEdit(&w.window);
        above->setGeometry(40, 20 - 24 + overlap, 100, 24);   // its bottom rows at the panel's top
        above->stackUnder(w.panel);
        platform::coversWhatLiesBeneath(w.panel);
        QVERIFY(w.show());
        w.panel->show();
        QCOMPARE(platform::isCovered(above), covered);
        QCOMPARE(tabRound().contains(above), !covered);
    }

    // A panel's first focus is a control that shows it: not the page that
    // scrolls its controls, nor its ×, while it has a box.
    void aPanelsFirstFocusShowsIt()
    {
        platform::findRaisedPanels();
        QWidget window;
        window.resize(400, 300);
        auto* list = new QListWidget(&window);
        list->setGeometry(0, 0, 400, 300);
        auto* panel = new QFrame(&window);
        panel->setAutoFillBackground(true);
        panel->setGeometry(0, 0, 300, 200);
        auto* scroll = new QScrollArea(panel);
        (new QVBoxLayout(panel))->addWidget(scroll);
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        auto* close = new QToolButton(page);
        close->setText(u"×"_s);
        connect(close, &QToolButton::clicked, panel, &QWidget::hide);
        auto* box = new QLineEdit(page);
        rows->addWidget(close);
        rows->addWidget(box);
        scroll->setWidget(page);
        scroll->setWidgetResizable(true);
        panel->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        panel->show();
        panel->raise();
        QCOMPARE(focused(), static_cast<QWidget*>(box));
    }

    // Esc that no control of the panel takes closes it as its close or
    // cancel does, the nearest to the focus first; a dropped list without
    // one is hidden; a panel without one stays. Typed beside the panel, in
    // a control of the window the user clicked, Esc closes the panel that
    // stands (one with a close of its own, or a dropped calendar) and
    // leaves the keys where they are.
    void escClosesAPanelAsItsCloseDoes_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QString>("closedBy");   // the button pressed, "hidden", or empty: stays
        QTest::newRow("关闭") << u"关闭"_s << false << u"关闭"_s;
        QTest::newRow("取消") << u"取消"_s << false << u"取消"_s;
        QTest::newRow("×") << u"×"_s << false << u"×"_s;
        QTest::newRow("dropped list") << u"list"_s << false << u"hidden"_s;
        QTest::newRow("dropped calendar") << u"calendar"_s << false << u"hidden"_s;
        QTest::newRow("no close") << u"确定"_s << false << QString();
        QTest::newRow("关闭, Esc beside") << u"关闭"_s << true << u"关闭"_s;
        QTest::newRow("dropped calendar, Esc beside") << u"calendar"_s << true << u"hidden"_s;
        QTest::newRow("dropped list, Esc beside") << u"list"_s << true << QString();
        QTest::newRow("no close, Esc beside") << u"确定"_s << true << QString();
    }
    void escClosesAPanelAsItsCloseDoes()
    {
        QFETCH(QString, shape);
        QFETCH(bool, beside);
        QFETCH(QString, closedBy);
        platform::findRaisedPanels();
        QWidget window;
        window.resize(400, 300);
        auto* list = new QListWidget(&window);
        list->setGeometry(0, 0, 250, 300);
        auto* box = new QLineEdit(&window);
        box->setGeometry(260, 10, 130, 24);
        QWidget* panel = nullptr;
        QString pressed;
        if (shape == u"list"_s) {
            auto* drop = new QListWidget(&window);
            drop->addItems({u"一"_s, u"二"_s});
            panel = drop;
        } else if (shape == u"calendar"_s) {
            panel = new QCalendarWidget(&window);
        } else {
            panel = new QFrame(&window);
            new QLineEdit(panel);
            auto* button = new QPushButton(shape, panel);
            button->move(0, 40);
            connect(button, &QPushButton::clicked, panel, [&pressed, panel, shape] {
                pressed = shape;
                panel->hide();
            });
        }
        panel->setGeometry(20, 20, 200, 120);
        panel->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        panel->show();
        QVERIFY(panel->isAncestorOf(focused()) || focused() == panel);
        if (beside) {
            QTest::mouseClick(box, Qt::LeftButton);
            QCOMPARE(focused(), static_cast<QWidget*>(box));
        }
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(panel->isVisible(), closedBy.isEmpty());
        if (closedBy != u"hidden"_s)
            QCOMPARE(pressed, closedBy);
        if (beside)
            QCOMPARE(focused(), static_cast<QWidget*>(box));
        else if (!closedBy.isEmpty())
            QCOMPARE(focused(), static_cast<QWidget*>(list));
    }

    // A panel shown within a panel (an answer box under a document, its
    // own 取消): Esc with the focus in the outer panel, outside the inner,
    // closes the inner one first, keeping what was typed there; then the
    // outer, once its window lets it go. An inner panel that Esc cannot
    // close (no close of its own) is passed by.
    void escClosesTheInnermostPanelFirst_data()
    {
        QTest::addColumn<bool>("innerCloses");
        QTest::newRow("inner with 取消") << true;
        QTest::newRow("inner without a close") << false;
    }
    void escClosesTheInnermostPanelFirst()
    {
        QFETCH(bool, innerCloses);
        QWidget window;
        window.resize(400, 300);
        auto* list = new QListWidget(&window);
        list->setGeometry(0, 0, 400, 300);
        auto* outer = new QFrame(&window);
        outer->setGeometry(10, 10, 380, 280);
        outer->setAutoFillBackground(true);
        auto* bar = new QLineEdit(outer);
        bar->setGeometry(10, 240, 100, 24);
        auto* back = new QPushButton(u"返回"_s, outer);
        back->setGeometry(290, 240, 80, 24);
        connect(back, &QPushButton::clicked, outer, &QWidget::hide);
        auto* inner = new QFrame(outer);
        inner->setGeometry(10, 10, 360, 200);
        auto* typed = new QTextEdit(inner);
        typed->setGeometry(5, 5, 350, 100);
        if (innerCloses) {
            auto* cancel = new QPushButton(u"取消"_s, inner);
            cancel->setGeometry(5, 120, 80, 24);
            connect(cancel, &QPushButton::clicked, inner, &QWidget::hide);
        }
        inner->hide();
        outer->hide();
        platform::coversWhatLiesBeneath(outer, bar);
        platform::coversWhatLiesBeneath(inner, typed);
        bool lets = false;
        int asked = 0;
        platform::asksBeforeEscape(outer, [&] {
            ++asked;
            return lets;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        outer->show();
        inner->show();
        QTest::keyClicks(typed, u"abc"_s);
        bar->setFocus();
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(inner->isVisible(), !innerCloses);
        QCOMPARE(asked, innerCloses ? 0 : 1);
        QVERIFY(outer->isVisible());
        QCOMPARE(typed->toPlainText(), u"abc"_s);
        if (innerCloses) {
            QTest::keyClick(focused(), Qt::Key_Escape);   // the window keeps its work
            QCOMPARE(asked, 1);
            QVERIFY(outer->isVisible());
        }
        lets = true;
        QTest::keyClick(focused(), Qt::Key_Escape);
        QCOMPARE(asked, 2);
        QVERIFY(!outer->isVisible());
        QCOMPARE(focused(), static_cast<QWidget*>(list));
    }

    // In the main window's area a panel covers its own window's controls
    // only, whatever other window lies under it.
    void aWindowOfTheAreaKeepsItsOwnKeys()
    {
        QMdiArea area;
        area.resize(600, 400);
        auto* first = new QWidget;
        auto* firstList = new QListWidget(first);
        firstList->setGeometry(0, 0, 300, 300);
        auto* second = new QWidget;
        auto* secondList = new QListWidget(second);
        secondList->setGeometry(0, 0, 300, 300);
        auto* panel = new QFrame(second);
        panel->setGeometry(0, 0, 300, 300);
        new QLineEdit(panel);
        panel->hide();
        platform::coversWhatLiesBeneath(panel);
        QMdiSubWindow* one = area.addSubWindow(first);
        QMdiSubWindow* two = area.addSubWindow(second);
        one->setGeometry(0, 0, 320, 340);
        two->setGeometry(0, 0, 320, 340);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        panel->show();
        QVERIFY(platform::isCovered(secondList));
        QVERIFY(!platform::isCovered(firstList));
        QVERIFY(firstList->focusPolicy() != Qt::NoFocus);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestCoveringPanel)
#include "test_CoveringPanel.moc"
