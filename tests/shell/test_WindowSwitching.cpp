#include "platform/focus/ChildWindow.h"
#include "platform/focus/SeenMeasure.h"
#include "platform/grid/FlexGrid.h"
#include "shell/GridMeasures.h"
#include "shell/MDIForm1.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/RuleLog.h"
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

    // The desk's 审批件 list, a row of it chosen by a click (the second or
    // the third), the user gone to 文件起草 and back by Ctrl+Tab, twice: the
    // row is still chosen, and Down takes the one after it (the last row
    // listed stays). The desk made
    // active again lists only its drafts and its sent box anew; its lists
    // stand as the user left them.
    void theDesksChosenRowStays_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("caption");   // the list's entry in the desk's menu
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        // 0001 has three documents waiting, 0002 five, 0006 two.
        for (const auto& [user, row] : {std::pair{u"0001"_s, 2}, std::pair{u"0002"_s, 2}, std::pair{u"0002"_s, 3},
                                        std::pair{u"0006"_s, 2}})
            QTest::newRow(qPrintable(u"审批件 of %1, row %2"_s.arg(user).arg(row)))
                << user << u"Label1(24)"_s << u"MSFlexGrid5"_s << row;
        // The sent box, which the desk lists anew each time it comes back.
        QTest::newRow("全部文件 of 0006, row 2") << u"0006"_s << u"Label1(29)"_s << u"MSFlexGrid10"_s << 2;
    }
    void theDesksChosenRowStays()
    {
        QFETCH(QString, user);
        QFETCH(QString, caption);
        QFETCH(QString, list);
        QFETCH(int, row);
        bool found = false;
        for (const shell::PostChoice& post : demoPosts(fixture_.session()))
            if (!found && post.fields.CurrentUserCode.trimmed() == user && post.mainPost) {
                const shell::CurrentUser at = post.fields.trimmed();
                signIn(fixture_.session(), at.CurrentUserCode, at.CurrentUserName, at.CurrentPostCode,
                       at.CurrentDeptCode);
                fixture_.session().user = at;
                found = true;
            }
        QVERIFY2(found, qPrintable(u"no main post of "_s + user));
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.show(InTheArea::Desk::Opened));
        settle();
        QMdiArea* area = in.area();
        QWidget* desk = fixture_.session().windows().find(u"frmXZQuenlor"_s);
        QVERIFY(desk);
        QTest::mouseClick(child<QWidget>(*desk, caption), Qt::LeftButton);
        settle();
        auto* grid = child<platform::FlexGrid>(*desk, list);
        QVERIFY(grid->isVisible());
        int waiting = 0;   // the rows listed, each with its number (编号)
        while (waiting + 1 < grid->rows() && !grid->textMatrix(waiting + 1, 2).isEmpty())
            ++waiting;
        QVERIFY2(waiting >= row,
                 qPrintable(u"%1 rows waiting"_s.arg(waiting)));
        clickCell(grid, row, 1);
        settle();
        QCOMPARE(grid->row(), row);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        const QString chosen = grid->textMatrix(row, 2);
        QTest::mouseClick(child<QWidget>(*desk, u"Label1(42)"_s), Qt::LeftButton);   // 文件起草
        settle();
        QWidget* drafting = area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
        QVERIFY(drafting && drafting->objectName() == u"frmXZ文件草稿箱New"_s);
        for (int trip = 1; trip <= 2; ++trip) {
            withCtrl(Qt::Key_Tab);
            QCOMPARE(area->activeSubWindow()->widget(), desk);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
            QCOMPARE(grid->row(), row);
            QCOMPARE(grid->textMatrix(grid->row(), 2), chosen);
            QVERIFY2(grid->selectionModel()->isRowSelected(row, {}),
                     qPrintable(u"round trip %1: row %2 is no longer chosen"_s.arg(trip).arg(row)));
            if (trip == 1) {
                withCtrl(Qt::Key_Tab);
                QCOMPARE(area->activeSubWindow()->widget(), drafting);
            }
        }
        press(Qt::Key_Down);
        QCOMPARE(grid->row(), std::min(row + 1, waiting));   // the last row listed stays
    }

    // Ctrl+Tab into 留言板 and out of it, from the desk and from 费用分摊, at
    // both sizes: the rules' log says what each stroke changed, and only
    // that. The window coming in gets its keys back where the user left
    // them, Qt having moved them meanwhile (keysAsLeft's line, at them);
    // in the window he leaves, nothing he sees changes, and no line names
    // it.
    void aSwitchLogsWhatItChanged_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)})
            for (const QString& other : {u"办公"_s, u"费用分摊"_s})
                QTest::newRow(qPrintable(u"留言板 and %1 %2×%3"_s.arg(other).arg(size.width()).arg(size.height())))
                    << other << size;
    }
    void aSwitchLogsWhatItChanged()
    {
        QFETCH(QString, other);
        QFETCH(QSize, size);
        signIn(fixture_.session(), u"0001"_s, u"张伟"_s, u"GW001"_s, u"01"_s);
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.show(other == u"办公"_s ? InTheArea::Desk::Opened : InTheArea::Desk::Closed));
        settle();
        if (other != u"办公"_s)
            menuByKeys(in.main(), other);
        menuByKeys(in.main(), u"留言板"_s);
        settle();
        QMdiArea* area = in.area();
        QWidget* board = area->activeSubWindow() ? area->activeSubWindow()->widget() : nullptr;
        QVERIFY(board && board->objectName() == u"frm留言板"_s);
        for (int trip = 1; trip <= 4; ++trip) {
            QWidget* from = area->activeSubWindow()->widget();
            QWidget* keys = QApplication::focusWidget();
            QStringList lines;
            {
                testing::RuleLog log;
                withCtrl(Qt::Key_Tab);
                lines = log.lines;
            }
            QVERIFY(area->activeSubWindow()->widget() != from);
            const QString keysBack = u"keysAsLeft changed FocusChange at "_s + QApplication::focusWidget()->objectName();
            lines.removeAll(keysBack);
            QVERIFY2(lines.isEmpty(), qPrintable(u"Ctrl+Tab %1 from %2 (keys on %3) to %4 (keys on %5) wrote: %6"_s
                                                     .arg(trip)
                                                     .arg(from->objectName(), nameOf(keys),
                                                          area->activeSubWindow()->widget()->objectName(),
                                                          nameOf(QApplication::focusWidget()), lines.join(u"; "_s))));
        }
    }

    // Windows that stand beside each other, not maximised (公司文件上传 over
    // 公司文件查询, at the main window's default size; at the smaller one
    // each fills the area and hides the other; 员工考勤情况查看, which stood
    // here before, opens maximised): the user leaves the keys in a
    // box of 公司文件上传, clicks the caption of the other window where it
    // shows, and comes back by Ctrl+Tab; twice. The keys are back in the box
    // and the other window has its own where he left them.
    void aClickOnTheOtherWindowsCaption()
    {
        signIn(fixture_.session(), u"0001"_s, u"张伟"_s, u"GW001"_s, u"01"_s);
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QMdiArea* area = in.area();
        QVERIFY(in.open(u"公司文件查询"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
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

    // 报销单填报 as 吴刚 (0010), maximised over the desk: a new claim's line
    // with an editor open on its 摘要 (a text typed in it) or on its 税额
    // (12,345,678.90 typed into 金额 beside it, Enter to the tax). Four round
    // trips to the desk by Ctrl+Tab, then the frame restored and maximised
    // again: the columns keep the widths the user left them at, the editor
    // lies on its cell, no amount lies under it or reads cut, and a click on
    // the cell and the keys typed then go into that cell.
    void anOpenCellEditorStaysOnItsCell_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("col");
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)})
            for (const auto& [col, name] : {std::pair{1, u"摘要"_s}, std::pair{5, u"税额"_s}})
                QTest::newRow(qPrintable(u"%1 %2×%3"_s.arg(name).arg(size.width()).arg(size.height())))
                    << size << col;
    }
    void anOpenCellEditorStaysOnItsCell()
    {
        QFETCH(QSize, size);
        QFETCH(int, col);
        signIn(fixture_.session(), u"0010"_s, u"吴刚"_s, u"GW011"_s, u"0104"_s);
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"报销单填报"_s, InTheArea::Desk::Opened));
        QMdiArea* area = in.area();
        QWidget* claim = in.window();
        QVERIFY(area->subWindowList().size() > 1);
        click(*claim, u"cmdNew"_s);
        settle();
        auto* lines = child<platform::FlexGrid>(*claim, u"MSFlexGrid5"_s);
        QTRY_VERIFY(lines->isVisible());
        const bool summary = col == 1;
        auto* editor = child<QLineEdit>(*claim, summary ? u"Text1"_s : u"Text2"_s);
        clickCell(lines, 1, summary ? 1 : 4);
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        if (summary) {
            typeText(u"办公用品"_s);
        } else {
            typeText(u"12345678.90"_s);
            press(Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        const auto widths = [lines] {
            QStringList w;
            for (int c = 0; c < lines->cols(); ++c)
                w << u"%1:%2"_s.arg(lines->textMatrix(0, c)).arg(lines->isColumnHidden(c) ? 0 : lines->columnWidth(c));
            return w.join(u' ');
        };
        const QString left = widths();
        // What the user sees wrong with the editor and the cells as the frame
        // stands now; the columns' widths too where it stands as he left it.
        QStringList problems;
        const auto look = [&](const QString& when, bool asLeft = true) {
            if (asLeft && widths() != left)
                problems << u"%1: the columns at %2, left at %3"_s.arg(when, widths(), left);
            const QRect cell = lines->cellRect(1, col, lines->viewport());
            const QRect at(lines->viewport()->mapFrom(claim, editor->mapTo(claim, QPoint(0, 0))), editor->size());
            if (!editor->isVisible() || at != cell)
                problems << u"%1: the editor at %2,%3 %4×%5 on its cell at %6,%7 %8×%9"_s.arg(when).arg(at.x())
                                .arg(at.y()).arg(at.width()).arg(at.height()).arg(cell.x()).arg(cell.y())
                                .arg(cell.width()).arg(cell.height());
            for (const int amount : {4, 5})
                if (amount != col && (at.intersects(lines->cellRect(1, amount, lines->viewport()))
                                      || cutShort(lines, 1, amount) || !columnInView(lines, amount)))
                    problems << u"%1: %2 \"%3\" covered or cut"_s.arg(when, lines->textMatrix(0, amount),
                                                                      lines->textMatrix(1, amount));
        };
        look(u"as left"_s);
        QCOMPARE(lines->textMatrix(1, 4), summary ? QString() : u"12345678.90"_s);
        QMdiSubWindow* frame = in.frame();
        for (int trip = 1; trip <= 4; ++trip) {
            withCtrl(Qt::Key_Tab);
            QVERIFY(area->activeSubWindow() != frame);
            withCtrl(Qt::Key_Tab);
            QCOMPARE(area->activeSubWindow(), frame);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
            look(u"back from trip %1"_s.arg(trip));
        }
        frame->showNormal();
        settle();
        QVERIFY(!frame->isMaximized());
        look(u"restored"_s, false);
        frame->showMaximized();
        settle();
        look(u"maximised again"_s);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
        // A click on the cell lands in its editor, and the keys typed then
        // in the cell.
        const QRect cell = lines->cellRect(1, col, lines->viewport());
        QCOMPARE(nameOf(lines->viewport()->childAt(cell.center())), nameOf(editor));
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->mapFrom(lines->viewport(), cell.center()));
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        press(QKeyCombination(Qt::ControlModifier, Qt::Key_A));
        typeText(u"56"_s);
        QCOMPARE(lines->textMatrix(1, col), u"56"_s);
        QCOMPARE(lines->textMatrix(1, 4), summary ? QString() : u"12345678.90"_s);
        look(u"typed into"_s);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestWindowSwitching)
#include "test_WindowSwitching.moc"
