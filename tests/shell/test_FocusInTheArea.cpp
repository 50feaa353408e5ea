#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "platform/controls/ActionLabel.h"
#include "platform/focus/ChildWindow.h"
#include "platform/focus/SeenMeasure.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;
using namespace testing::drive;

// Windows taller than the area of a small main window open showing their
// top, and walked by Tab alone: every control the focus lands on is brought
// into the area's view.
class TestFocusInTheArea : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Where the focus stands out of the area's view: a control that fits
    // must show whole, a larger one from its top left corner.
    static QString outOfSight(QMdiArea* area, QWidget* focus)
    {
        QWidget* view = area->viewport();
        const QRect place(focus->mapTo(view, QPoint(0, 0)), focus->size());
        const bool fits = place.width() <= view->width() && place.height() <= view->height();
        if (fits ? view->rect().contains(place) : view->rect().contains(place.topLeft()))
            return {};
        return u"%1 at (%2,%3 %4×%5) in the area's view of %6×%7"_s.arg(focus->objectName()).arg(place.x())
            .arg(place.y()).arg(place.width()).arg(place.height()).arg(view->width()).arg(view->height());
    }

    // The user the windows open for, with the registry's windows at hand.
    void signIn(const QString& code, const QString& name, const QString& post, const QString& department = {})
    {
        testing::drive::signIn(fixture_.session(), code, name, post, department);
    }

private slots:
    void init() { fixture_.reset(); }

    void tabBringsEachControlIntoView_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("post");
        QTest::newRow("签报审批") << u"签报审批"_s << u"0003"_s << u"李娜"_s << u"GW003"_s;
        QTest::newRow("减免签报") << u"减免签报"_s << u"0003"_s << u"李娜"_s << u"GW003"_s;
        QTest::newRow("工程立项审批") << u"工程立项审批"_s << u"0005"_s << u"陈静"_s << u"GW001"_s;
        QTest::newRow("合同会签") << u"合同会签"_s << u"0001"_s << u"张伟"_s << u"GW001"_s;
        QTest::newRow("设置考评体系") << u"设置考评体系"_s << u"0002"_s << u"王芳"_s << u"GW004"_s;
    }
    void tabBringsEachControlIntoView()
    {
        QFETCH(QString, item);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, post);
        signIn(code, name, post);
        InTheArea in(fixture_.session(), QSize(800, 560));
        QVERIFY(in.open(item, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        QCoreApplication::processEvents();
        in.frame()->showMaximized();   // what the frame's maximise button does
        QCoreApplication::processEvents();
        platform::ChildWindow* w = in.window();
        QVERIFY2(w->height() > in.area()->viewport()->height(), "the window fits the area: nothing to scroll");
        // The window opens showing its top: its title and captions, with
        // the control where work starts seen as far as it fits below them.
        QCOMPARE(in.area()->verticalScrollBar()->value(), 0);
        QCOMPARE(in.area()->horizontalScrollBar()->value(), 0);
        QWidget* start = QApplication::focusWidget();
        if (start && w->isAncestorOf(start))
            QVERIFY2(platform::seesWork(start), qPrintable(start->objectName()));
        if (!start || !w->isAncestorOf(start)) {
            tabInto(w->nextInFocusChain());
            start = QApplication::focusWidget();
        }
        QVERIFY(start && w->isAncestorOf(start));
        // Tab from it round the window and back: each control whole in view.
        keyAtFocus(Qt::Key_Tab);
        keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QStringList problems;
        QSet<QWidget*> reached;
        for (int tabs = 0; tabs < 120; ++tabs) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus && w->isAncestorOf(focus), "Tab left the window");
            if (reached.contains(focus))
                break;
            reached.insert(focus);
            if (const QString out = outOfSight(in.area(), focus); !out.isEmpty())
                problems << out;
            keyAtFocus(Qt::Key_Tab);
        }
        QVERIFY2(reached.size() > 3, "Tab reached too few controls");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // A window opens with the focus where work starts: on its first box,
    // list or grid (the window's own first control where it names one),
    // never on an action that closes, leaves or starts a new record, where
    // one Space would undo the user's coming.
    void aWindowOpensWhereWorkStarts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("staff");   // staff number, name, post, department
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("first");   // the control named, or empty: a box, list or grid
        const QSize usual(1024, 700), small(800, 560);
        QTest::newRow("工程立项审批") << u"工程立项审批"_s << u"0005,陈静,GW005,0104"_s << usual << QString();
        QTest::newRow("被考评者小结输入") << u"被考评者小结输入"_s << u"0006,杨磊,GW006,0105"_s << usual << QString();
        QTest::newRow("报销单审批") << u"报销单审批"_s << u"0003,李娜,GW003,0102"_s << usual << QString();
        QTest::newRow("文件起草") << QString() << u"0001,张伟,GW001,01"_s << usual << QString();
        // The item grid, placed by hand beside the list, is no panel over it.
        QTest::newRow("设置考评体系 at 800×560") << u"设置考评体系"_s << u"0002,王芳,GW004,0103"_s << small
                                              << u"List1"_s;
        QTest::newRow("设置考评体系") << u"设置考评体系"_s << u"0002,王芳,GW004,0103"_s << usual << u"List1"_s;
    }
    void aWindowOpensWhereWorkStarts()
    {
        QFETCH(QString, item);
        QFETCH(QString, staff);
        QFETCH(QSize, size);
        QFETCH(QString, first);
        const QStringList who = staff.split(u',');
        signIn(who[0], who[1], who[2], who[3]);
        InTheArea in(fixture_.session(), size);
        platform::ChildWindow* w = nullptr;
        if (item.isEmpty()) {
            // The drafting box, as the desk's 新建 opens it.
            QVERIFY(in.show(InTheArea::Desk::Closed));
            w = documents::frmXZ文件草稿箱New::open(fixture_.session(), in.area(), QString(), u"文件起草"_s);
        } else {
            QVERIFY(in.open(item, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
            w = in.window();
        }
        QVERIFY(w);
        QTRY_VERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && w->isAncestorOf(focus));
        const QString at = u"%1 (%2)"_s.arg(focus->objectName(), QString::fromLatin1(focus->metaObject()->className()));
        QVERIFY2(!platform::leavesOrDestroys(focus), qPrintable(u"the window opens on "_s + at));
        if (!first.isEmpty()) {
            QVERIFY2(focus->objectName() == first, qPrintable(u"the window opens on "_s + at));
        } else {
            const auto* line = qobject_cast<QLineEdit*>(focus);
            const bool works = (line && !line->isReadOnly()) || qobject_cast<QAbstractItemView*>(focus)
                || qobject_cast<QComboBox*>(focus) || qobject_cast<QAbstractSpinBox*>(focus)
                || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
            QVERIFY2(works, qPrintable(u"the window opens on "_s + at));
        }
        QVERIFY(focus->isVisible() && focus->isEnabled());
    }

    // The area scrolls for a focus moved by the keys or the code, never for
    // a click: 签报审批 in a small main window keeps its place when a sheet
    // of the list is clicked, and a double click on a row seen with the
    // area scrolled to its end opens that row.
    void aClickScrollsNothing_data()
    {
        QTest::addColumn<bool>("twice");
        QTest::addColumn<bool>("atTheEnd");   // the area scrolled to its end first
        QTest::newRow("a click at the top") << false << false;
        QTest::newRow("a double click at the end") << true << true;
    }
    void aClickScrollsNothing()
    {
        QFETCH(bool, twice);
        QFETCH(bool, atTheEnd);
        signIn(u"0003"_s, u"李娜"_s, u"GW003"_s);
        InTheArea in(fixture_.session(), QSize(800, 560));
        QVERIFY(in.open(u"签报审批"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        in.frame()->showMaximized();
        QCoreApplication::processEvents();
        platform::ChildWindow* w = in.window();
        auto* tree = w->findChild<QTreeWidget*>(u"TreeView1"_s);
        QVERIFY(tree);
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
            if ((*it)->text(0).startsWith(u"JM2026-00000002 "_s))
                node = *it;
        QVERIFY(node);
        // The keys are elsewhere in the window, as after a Tab.
        QWidget* elsewhere = nullptr;
        for (QWidget* c = tree->nextInFocusChain(); c && c != tree && !elsewhere; c = c->nextInFocusChain())
            if (w->isAncestorOf(c) && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
                elsewhere = c;
        QVERIFY(elsewhere);
        elsewhere->setFocus(Qt::TabFocusReason);
        for (int turn = 0; turn < 3; ++turn)   // seen by the user before he scrolls
            QCoreApplication::processEvents();
        QVERIFY(!tree->hasFocus());
        QScrollBar* down = in.area()->verticalScrollBar();
        QVERIFY2(down->maximum() > 0, "the window fits the area: nothing to scroll");
        down->setSliderPosition(atTheEnd ? down->maximum() : 0);   // as the user drags the area's scroll bar
        QCoreApplication::processEvents();
        const int before = down->value();
        const QRect row = tree->visualItemRect(node);
        const QPoint middle = row.center();
        const QPoint inArea = tree->viewport()->mapTo(in.area()->viewport(), middle);
        QVERIFY2(in.area()->viewport()->rect().contains(inArea), "the sheet's row is not in sight");
        if (twice)
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, middle);
        else
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, middle);
        QCoreApplication::processEvents();
        QCOMPARE(down->value(), before);
        QCOMPARE(tree->currentItem(), node);
        auto* number = w->findChild<QLabel*>(u"Label1"_s);
        QVERIFY(number);
        QVERIFY2(number->text().startsWith(u"JM2026-00000002"_s), qPrintable(number->text()));
    }

    // A box the user reached by Tab and then scrolled away from, by steps of
    // the area's scroll bar, keeps the keys: what he types, and the text an
    // input method commits, go into it as the area scrolls back to it; Shift
    // or Ctrl pressed alone moves nothing, and no other box changes.
    // The claim editor's payment button opens the cash card or the payee
    // panel over the editor, in a window the area scrolls at 800×560: the
    // keys stay on a control the user sees, and a second click closes it.
    void thePaymentPanelLeavesTheKeysInSight_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("现金") << u"Option3(0)"_s;
        QTest::newRow("银行") << u"Option3(1)"_s;
    }
    void thePaymentPanelLeavesTheKeysInSight()
    {
        QFETCH(QString, way);
        signIn(u"0004"_s, u"刘洋"_s, u"GW004"_s);
        InTheArea in(fixture_.session(), QSize(800, 560));
        QVERIFY(in.open(u"报销单填报"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        in.frame()->showMaximized();
        QCoreApplication::processEvents();
        platform::ChildWindow* w = in.window();
        click(*w, u"cmdNew"_s);
        auto* option = w->findChild<QRadioButton*>(way);
        QVERIFY(option);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        auto* button = w->findChild<QPushButton*>(u"Command10(2)"_s);
        QVERIFY(button && button->isVisible() && button->isEnabled());
        for (int i = 0; i < 2; ++i) {
            QTest::mouseClick(button, Qt::LeftButton);
            QCoreApplication::processEvents();
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY2(platform::seesWork(focus), qPrintable(focus->objectName()));
            // The window stays within the area's width, its boxes with room
            // to type in.
            QVERIFY2(w->width() <= in.area()->viewport()->width(),
                     qPrintable(u"%1 px in an area of %2"_s.arg(w->width()).arg(in.area()->viewport()->width())));
            for (const QString& name : {u"Text8"_s, u"Text9"_s, u"Text10"_s, u"Text6(0)"_s, u"Text6(1)"_s})
                if (auto* box = w->findChild<QLineEdit*>(name); box && box->isVisible())
                    QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(u"6222020200112233445"_s) / 2,
                             qPrintable(u"%1 is %2 px wide"_s.arg(name).arg(box->width())));
        }
    }

    void aKeyGoesIntoTheBoxScrolledAway_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QSize>("size");
        QTest::newRow("设置考评体系 800×560") << u"设置考评体系"_s << u"0002"_s << u"王芳"_s << u"GW004"_s
                                          << u"Text2(0)"_s << QSize(800, 560);
        QTest::newRow("合同会签 640×480") << u"合同会签"_s << u"0001"_s << u"张伟"_s << u"GW001"_s << u"Text1(0)"_s
                                      << QSize(640, 480);
    }
    void aKeyGoesIntoTheBoxScrolledAway()
    {
        QFETCH(QString, item);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, post);
        QFETCH(QString, box);
        QFETCH(QSize, size);
        signIn(code, name, post);
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(item, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        in.frame()->showMaximized();
        QCoreApplication::processEvents();
        platform::ChildWindow* w = in.window();
        auto* target = w->findChild<QLineEdit*>(box);
        QVERIFY(target && target->isEnabled() && !target->isReadOnly());
        tabInto(target);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
        QMap<QLineEdit*, QString> others;
        for (QLineEdit* b : w->findChildren<QLineEdit*>())
            if (b != target)
                others.insert(b, b->text());
        const QString before = target->text();
        // Steps of the area's scroll bar, by its arrow, until the box no
        // longer shows whole.
        QScrollBar* down = in.area()->verticalScrollBar();
        QVERIFY2(down->maximum() > 0, "the window fits the area: nothing to scroll");
        const QPoint arrow(down->width() / 2, down->height() - down->width() / 2);
        for (int i = 0; i < 60 && platform::seenWhole(target); ++i)
            QTest::mouseClick(down, Qt::LeftButton, {}, arrow);
        QVERIFY2(!platform::seenWhole(target), "the steps never took the box out of view");
        const int scrolled = down->value();
        for (Qt::Key alone : {Qt::Key_Shift, Qt::Key_Control}) {
            QTest::keyClick(QApplication::focusWidget(), alone);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
            QCOMPARE(down->value(), scrolled);
        }
        keyAtFocus(Qt::Key_End);
        typeAtFocus(u"1234"_s);
        QCOMPARE(target->text(), before + u"1234"_s);
        QVERIFY(platform::seenWhole(target));
        for (int i = 0; i < 60 && platform::seenWhole(target); ++i)
            QTest::mouseClick(down, Qt::LeftButton, {}, arrow);
        QInputMethodEvent commit;
        commit.setCommitString(u"张三"_s);
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
        QCOMPARE(target->text(), before + u"1234张三"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            QVERIFY2(it.key()->text() == it.value(), qPrintable(it.key()->objectName()));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFocusInTheArea)
#include "test_FocusInTheArea.moc"
