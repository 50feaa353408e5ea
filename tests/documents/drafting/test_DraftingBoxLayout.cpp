// The drafting box in the main window of a smaller screen: opened from the
// desk, maximised, it takes the area without the area scrolling either way,
// and its bars, header fields, toolbar, body and bottom bar stand in the
// area's view; the HTML body's side bar is in reach; at the default size the
// toolbar keeps to one row. The route editor's panels (the recipients over
// the body, the add panel with its two ways of adding) stand whole in view
// at each size, and a way of adding, pressed, takes the focus into it.
#include "documents/DocumentWindows.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "documents/DraftingBoxFixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using documents::frmXZ文件草稿箱New;

namespace {

const QStringList topBar{u"Label1(1)"_s, u"Label13(0)"_s, u"Label13(1)"_s, u"Label24"_s, u"Label4(0)"_s,
                         u"Label4(1)"_s, u"Label4(2)"_s, u"Label4(3)"_s, u"Label4(4)"_s};
const QStringList header{u"Text2(0)"_s, u"Text2(1)"_s, u"Text2(2)"_s, u"Text2(3)"_s, u"Text2(4)"_s,
                         u"Text2(5)"_s, u"Text2(6)"_s, u"Picture8(0)"_s, u"Picture8(1)"_s, u"Picture8(2)"_s,
                         u"Picture8(3)"_s, u"Picture8(4)"_s, u"Check5"_s, u"Check8"_s, u"Text11"_s,
                         u"Label1(39)"_s, u"Label2(7)"_s, u"Label2(15)"_s, u"MSFlexGrid1"_s};
const QStringList toolbar{u"Command9"_s, u"Text8"_s, u"Text9"_s, u"Check3(0)"_s, u"Check3(1)"_s,
                          u"Check3(2)"_s, u"Check3(3)"_s, u"Check3(4)"_s, u"Option1(0)"_s, u"Option1(1)"_s,
                          u"Option1(2)"_s, u"Label20"_s, u"Command13"_s};
const QStringList bodyAndBottom{u"Text3"_s, u"Label1(37)"_s, u"Label1(38)"_s, u"Label1(48)"_s, u"StatusBar1"_s};
const QStringList bottomBar{u"Label1(37)"_s, u"Label1(38)"_s, u"Label1(48)"_s, u"StatusBar1"_s};
const QStringList recipients{u"Label21"_s, u"Text1(3)"_s, u"Text1(4)"_s, u"Text1(5)"_s, u"Picture8(9)"_s,
                             u"Label1(52)"_s, u"Label1(53)"_s, u"Label1(54)"_s};
const QStringList sideBar{u"Label13(3)"_s, u"Option4(0)"_s, u"Option4(1)"_s, u"Label13(2)"_s, u"Combo4"_s,
                          u"Command2"_s};

} // namespace

class TestDraftingBoxLayout : public QObject {
    Q_OBJECT
    testing::TestDb db_;
    std::unique_ptr<testing::drive::InTheArea> in_;

    // The box as the user opens it for a new document: 文件起草 clicked on
    // the desk, which the main window of the size given opened.
    frmXZ文件草稿箱New* openIn(QSize mainSize)
    {
        in_ = std::make_unique<testing::drive::InTheArea>(db_.session(), mainSize);
        if (!in_->show(testing::drive::InTheArea::Desk::Opened))
            return nullptr;
        auto* draft = db_.session().windows().find(u"frmXZQuenlor"_s)->findChild<QWidget*>(u"Label1(42)"_s);
        if (!draft)
            return nullptr;
        QTest::mouseClick(draft, Qt::LeftButton);
        auto* box = static_cast<frmXZ文件草稿箱New*>(db_.session().windows().find(u"frmXZ文件草稿箱New"_s));
        auto* sub = box ? qobject_cast<QMdiSubWindow*>(box->parentWidget()) : nullptr;
        if (!sub || !QTest::qWaitFor([sub] { return sub->isMaximized() && sub->isVisible(); }))
            return nullptr;
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return box;
    }

    // The named controls that do not stand whole in the area's view, are
    // cut by a panel they lie in, or lie under another control, each with
    // its place there.
    QStringList outsideTheView(frmXZ文件草稿箱New* box, const QStringList& names)
    {
        QMdiArea* area = in_->area();
        QWidget* view = area->viewport();
        QStringList outside;
        for (const QString& name : names) {
            auto* c = box->findChild<QWidget*>(name);
            if (!c) {
                outside << name + u" missing"_s;
                continue;
            }
            const QRect r(c->mapTo(view, QPoint(0, 0)), c->size());
            // What the panels it lies in leave of it, and the area's view.
            QRect seen = r & view->rect();
            for (QWidget* p = c->parentWidget(); p && p != view; p = p->parentWidget())
                seen &= QRect(p->mapTo(view, QPoint(0, 0)), p->size());
            // And no other control of the box lies over it.
            QWidget* top = box->childAt(c->mapTo(box, c->rect().center()));
            if (!c->isVisible() || r.isEmpty() || seen != r)
                outside << u"%1 at (%2,%3 %4×%5)"_s.arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            else if (top != c && !c->isAncestorOf(top))
                outside << u"%1 under %2"_s.arg(name, top ? top->objectName() : u"nothing"_s);
        }
        return outside;
    }

    // The user's click on a document name in the type tree, its type
    // opened first.
    static void chooseName(frmXZ文件草稿箱New* box, const QString& name)
    {
        auto* tree = box->findChild<QTreeWidget*>(u"TreeView2"_s);
        QTreeWidgetItem* item = testsupport::node(tree, name);
        QVERIFY2(item, qPrintable(name + u" not in the tree"_s));
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    // The named controls, each scrolled to in the panels the window scrolls
    // itself, that do not then stand whole in the area's view.
    QStringList outOfReach(frmXZ文件草稿箱New* box, const QStringList& names)
    {
        for (const QString& name : names) {
            auto* c = box->findChild<QWidget*>(name);
            for (QWidget* p = c ? c->parentWidget() : nullptr; p && p != box; p = p->parentWidget())
                if (auto* scrolled = qobject_cast<QScrollArea*>(p); scrolled && scrolled->widget()->isAncestorOf(c))
                    scrolled->ensureWidgetVisible(c, 0, 0);
            QCoreApplication::processEvents();
            const QStringList outside = outsideTheView(box, {name});
            if (!outside.isEmpty())
                return outside;
        }
        return {};
    }

    // The box takes the area as it is: the area scrolls neither way to it.
    void takesTheArea(frmXZ文件草稿箱New* box)
    {
        QMdiArea* area = in_->area();
        const auto* sub = qobject_cast<QMdiSubWindow*>(box->parentWidget());
        QVERIFY2(sub->width() <= area->viewport()->width() && sub->height() <= area->viewport()->height(),
                 qPrintable(u"the box needs %1×%2 px of the area's %3×%4"_s.arg(sub->width()).arg(sub->height())
                                .arg(area->viewport()->width()).arg(area->viewport()->height())));
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    }

    // The body reaches down to the bottom bar: no room lies between them.
    static void bodyTakesTheRest(frmXZ文件草稿箱New* box)
    {
        auto* body = box->findChild<QWidget*>(u"bodies"_s);
        auto* bar = box->findChild<QWidget*>(u"Picture11"_s);
        const int gap = bar->mapTo(box, QPoint(0, 0)).y() - body->mapTo(box, QPoint(0, body->height())).y();
        QVERIFY2(gap >= 0 && gap <= 8, qPrintable(u"%1 px between the body and the bottom bar"_s.arg(gap)));
    }

private slots:
    void init()
    {
        db_.reset();
        testsupport::loginAsDemoDrafter(db_);
        documents::registerWindows(db_.session());
    }
    void cleanup()
    {
        db_.session().windows().closeAll();
        in_.reset();
    }

    // At 800×560 the area scrolls neither way to the box: its top bar,
    // header fields, toolbar, body, bottom bar and status bar stand in the
    // area's view as it opens.
    void everyControlInViewAtTheSmallerSize()
    {
        frmXZ文件草稿箱New* box = openIn(QSize(800, 560));
        QVERIFY(box);
        takesTheArea(box);
        if (QTest::currentTestFailed())
            return;
        const QStringList outside = outsideTheView(box, topBar + header + toolbar + bodyAndBottom);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
    }

    // A name whose template is an HTML page shows the HTML body: the area
    // still scrolls neither way, the bottom bar stays in view, and each
    // control of the body's side bar is in reach (scrolled to in its own
    // panel where the panel is too short for all of them); at the default
    // size the side bar stands whole without scrolling.
    void htmlSideBarInReach_data()
    {
        testing::drive::mainWindowSizes();
    }
    void htmlSideBarInReach()
    {
        QFETCH(QSize, size);
        frmXZ文件草稿箱New* box = openIn(size);
        QVERIFY(box);
        chooseName(box, u"工作联系单(单级)"_s);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(box->isHtmlBody());
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        takesTheArea(box);
        if (QTest::currentTestFailed())
            return;
        QStringList outside = outsideTheView(box, QStringList{u"Picture9"_s} + bottomBar);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
        outside = size.height() >= 700 ? outsideTheView(box, sideBar) : outOfReach(box, sideBar);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
        bodyTakesTheRest(box);
    }

    // The calendar or list a field's ▼ drops lies whole in the area's view,
    // in front of the box's other controls, the field's right-hand ones too.
    void droppedPickersLieWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("picker");   // the ▼ pressed: Picture8(n)
        QTest::addColumn<QString>("dropped");
        const std::pair<int, QString> pickers[] = {{0, u"MonthView1"_s}, {1, u"Combo3"_s}, {2, u"Combo2"_s},
                                                   {3, u"MonthView1"_s}, {4, u"Combo1"_s}};
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)})
            for (const auto& [picker, dropped] : pickers)
                QTest::newRow(qPrintable(u"%1×%2 ▼%3"_s.arg(size.width()).arg(size.height()).arg(picker)))
                    << size << picker << dropped;
    }
    void droppedPickersLieWhole()
    {
        QFETCH(QSize, size);
        QFETCH(int, picker);
        QFETCH(QString, dropped);
        frmXZ文件草稿箱New* box = openIn(size);
        QVERIFY(box);
        QTest::mouseClick(box->findChild<QWidget*>(u"Picture8(%1)"_s.arg(picker)), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(box->findChild<QWidget*>(dropped)->isVisible());
        const QStringList outside = outsideTheView(box, {dropped});
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
    }

    // 收件人设置 pressed by the keys shows the recipient panel over the body,
    // every box and action of it whole in the area's view; so it stays with
    // its department tree dropped by ▼, which takes the focus.
    void recipientPanelWhole_data()
    {
        testing::drive::mainWindowSizes();
    }
    void recipientPanelWhole()
    {
        QFETCH(QSize, size);
        frmXZ文件草稿箱New* box = openIn(size);
        QVERIFY(box);
        auto* tab = box->findChild<QWidget*>(u"Label1(48)"_s);
        tab->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tab, Qt::Key_Space);
        QCoreApplication::processEvents();
        QStringList outside = outsideTheView(box, recipients);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
        QTest::mouseClick(box->findChild<QWidget*>(u"Picture8(9)"_s), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), box->findChild<QWidget*>(u"TreeView6"_s));
        outside = outsideTheView(box, recipients + QStringList{u"TreeView6"_s});
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
    }

    // In the route, 添加流转环节 and then each way of adding, pressed by the
    // keys: the focus goes into the part it shows, and every control of the
    // add panel stands whole in the area's view.
    void addPanelWhole_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("controls");
        const QStringList saved{u"Label1(9)"_s, u"Text4"_s, u"Picture8(5)"_s, u"Check7"_s, u"Label1(27)"_s};
        const QStringList posts{u"Text12(0)"_s, u"Text12(1)"_s, u"Text12(2)"_s, u"TreeView4"_s, u"Check6"_s,
                                u"Label1(30)"_s};
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)}) {
            const QString at = u"%1×%2 "_s.arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(at + u"saved path"_s)) << size << u"Label1(28)"_s << u"Picture18(0)"_s << saved;
            QTest::newRow(qPrintable(at + u"posts"_s)) << size << u"Label1(29)"_s << u"Picture18(1)"_s << posts;
        }
    }
    void addPanelWhole()
    {
        QFETCH(QSize, size);
        QFETCH(QString, way);
        QFETCH(QString, part);
        QFETCH(QStringList, controls);
        frmXZ文件草稿箱New* box = openIn(size);
        QVERIFY(box);
        for (const QString& name : {u"Label1(37)"_s, u"Label1(21)"_s, way}) {
            auto* press = box->findChild<QWidget*>(name);
            QVERIFY2(press && press->isVisible(), qPrintable(name));
            press->setFocus(Qt::TabFocusReason);
            QTest::keyClick(press, Qt::Key_Space);
            QCoreApplication::processEvents();
        }
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && box->findChild<QWidget*>(part)->isAncestorOf(focus),
                 qPrintable(u"the focus is on "_s + (focus ? focus->objectName() : u"nothing"_s)));
        const QStringList outside = outsideTheView(box, QStringList{u"Label1(28)"_s, u"Label1(29)"_s, u"Label1(26)"_s}
                                                            + controls);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
    }

    // The add panel opened at 1024×700 with each way of adding, by clicks,
    // and the main window then made 800×560: the panel takes the room the
    // route now has, and every control of it, 确定 with the rest, stands
    // whole in the area's view.
    void theAddPanelFollowsTheWindowSmaller_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("saved path") << u"Label1(28)"_s
                                    << QStringList{u"Label1(9)"_s, u"Text4"_s, u"Picture8(5)"_s, u"Check7"_s,
                                                   u"Label1(27)"_s};
        QTest::newRow("posts") << u"Label1(29)"_s
                               << QStringList{u"Text12(0)"_s, u"Text12(1)"_s, u"Text12(2)"_s, u"TreeView4"_s,
                                              u"Check6"_s, u"Label1(30)"_s};
    }
    void theAddPanelFollowsTheWindowSmaller()
    {
        QFETCH(QString, way);
        QFETCH(QStringList, controls);
        frmXZ文件草稿箱New* box = openIn(QSize(1024, 700));
        QVERIFY(box);
        for (const QString& name : {u"Label1(37)"_s, u"Label1(21)"_s, way}) {
            auto* press = box->findChild<QWidget*>(name);
            QVERIFY2(press && press->isVisible(), qPrintable(name));
            QTest::mouseClick(press, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        const QStringList all = QStringList{u"Label1(28)"_s, u"Label1(29)"_s, u"Label1(26)"_s} + controls;
        QStringList outside = outsideTheView(box, all);
        QVERIFY2(outside.isEmpty(), qPrintable(u"at 1024×700: "_s + outside.join(u"; "_s)));
        in_->main().resize(QSize(800, 560));
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        outside = outsideTheView(box, all);
        QVERIFY2(outside.isEmpty(), qPrintable(u"at 800×560: "_s + outside.join(u"; "_s)));
    }

    // At the default size the toolbar is one row, from 字体 to 格式调整,
    // and the header's fields stand as designed (the dates beside the
    // department and post).
    void oneToolbarRowAtTheDefaultSize()
    {
        frmXZ文件草稿箱New* box = openIn(QSize(1024, 700));
        QVERIFY(box);
        const auto top = [box](const QString& name) {
            auto* c = box->findChild<QWidget*>(name);
            return c->mapTo(box, c->rect().center()).y();
        };
        for (const QString& name : toolbar)
            QVERIFY2(qAbs(top(name) - top(u"Command9"_s)) <= 2,
                     qPrintable(name + u" stands on another row than 字体"_s));
        for (const QString& name : {u"Text2(3)"_s, u"Text2(4)"_s})
            QCOMPARE(top(name), top(u"Text2(2)"_s));
        QCOMPARE(top(u"Text2(6)"_s), top(u"Text2(5)"_s));
        const QStringList outside = outsideTheView(box, topBar + header + toolbar + bodyAndBottom);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
        bodyTakesTheRest(box);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDraftingBoxLayout)
#include "test_DraftingBoxLayout.moc"
