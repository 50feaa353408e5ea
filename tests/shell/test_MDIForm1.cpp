/*
 * Drives the client's main window against a test database and checks its menu, its child windows,
 * exit, log-off and the contact page. Before each test the fixture is reset and a simple desk
 * window is registered; the test then writes its permission rows and window factories, and open()
 * puts a user into the session and builds the window. That order matters, because the window works
 * out its menu while it is being built. Outcomes are read from what the fixture records: messages
 * shown, programs activated, pages opened, files written. Tests that end in a login dialog queue
 * their keystrokes beforehand, since the log-off call does not return until the dialog is done.
 */
#include "platform/core/AppError.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/Clock.h"
#include "platform/core/GbkCodec.h"
#include "platform/core/Messages.h"
#include "shell/Banner.h"
#include "shell/MDIForm1.h"
#include "shell/MainMenu.h"
#include "shell/frmLogin.h"
#include "WindowCatalog.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/LoggedErrors.h"
#include "support/TestDb.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using shell::MDIForm1;

namespace {
// A launch line as the launcher would pass it. Its first and fifth fields are the user code and
// post code that the tests also give to open(). What log-off depends on is that the line is not
// empty: with it the client goes back to the launcher, without it the login dialog comes up.
const QString chairmanLine = u"0001,张伟,01,总公司,GW001,总经理,01,公司总部,01,部门负责人"_s;

// A child window that, while told to, refuses to close (as one holding
// unsaved work does when its user answers 取消).
class RefusingWindow : public platform::ChildWindow {
public:
    // Both arguments are kept as references to the test's own variables, so a test can change the
    // answer while the window is open and read the count after the window is gone.
    RefusingWindow(QWidget* parent, const bool& refuse, int& asked)
        : ChildWindow(parent), refuse_(refuse), asked_(asked)
    {
        setObjectName(u"frm留言板"_s);
    }

protected:
    // A close event arrives accepted, so doing nothing lets the window close and only ignore()
    // holds it open. The count goes up before the answer, so refused attempts are counted too.
    void closeEvent(QCloseEvent* e) override
    {
        ++asked_;
        if (refuse_)
            e->ignore();
    }

private:
    const bool& refuse_;
    int& asked_;
};
} // namespace

class TestMDIForm1 : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // Declared after fixture_ and so destroyed before it: the window holds on to the fixture's
    // session and must not outlive it.
    std::unique_ptr<MDIForm1> main_;
    // Set by the window's onEndProgram callback, which is how a test sees that the program would
    // have ended.
    bool ended_ = false;
    // Counts the calls of the desk's factory, which tells a desk made anew from one that was
    // merely brought forward.
    int desksMade_ = 0;

    shell::Session& session() { return fixture_.session(); }
    // Signs a user in without the login dialog and builds the window for that user. Everything the
    // menu depends on, such as grants, launch line and server date, has to be in place before this
    // call. Only the two codes are filled in; a test that needs the user's name sets it
    // afterwards.
    MDIForm1& open(const QString& postCode, const QString& userCode = u"0001"_s)
    {
        // Empties the whole record first, so that no field of an earlier user is left beside the
        // two codes set next.
        session().user = {};
        session().user.CurrentUserCode = userCode;
        session().user.CurrentPostCode = postCode;
        main_ = std::make_unique<MDIForm1>(session());
        main_->onEndProgram = [this] { ended_ = true; };
        return *main_;
    }
    bool enabled(const QString& name) { return main_->menuControl(name)->isEnabled(); }
    // Gives a post a right by way of a group: one row ties the group to the post, the other ties
    // the group to a menu item. With authorised 0 the item's row is still written, but the post's
    // membership of the group does not count. Calling it twice for one group writes the
    // group-to-post row twice, as the "one item" case does.
    void grant(const QString& post, const QString& group, const QString& item, const QVariant& popedom,
               int authorised = 1)
    {
        platform::Db& db = session().db();
        // The values follow the column order, group before post, which is the reverse of this
        // method's parameters.
        db.exec(u"INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES (?, ?, ?)"_s, {group, post, authorised});
        db.exec(u"INSERT INTO GroupPrivilege (GroupID, FormName, Popedom) VALUES (?, ?, ?)"_s, {group, item, popedom});
    }

private slots:
    // Runs before every test and every data row, so desksMade_ and ended_ start afresh for each
    // row.
    void init()
    {
        fixture_.reset();
        ended_ = false;
        desksMade_ = 0;
        // Stand-in for the office desk, so the menu has a window to open.
        session().windows().add(u"frmXZQuenlor"_s, [this](QWidget* parent) {
            // Counted inside the factory, so the number rises only when a desk is really asked for
            // and not when an open one is found again.
            ++desksMade_;
            auto* w = new platform::ChildWindow(parent);
            w->setObjectName(u"frmXZQuenlor"_s);
            return w;
        });
    }
    // Takes the window down while its session is still as the test left it, before the next init()
    // resets the fixture. It also runs after a failed test.
    void cleanup() { main_.reset(); }

    void permissions_data()
    {
        QTest::addColumn<QStringList>("grants");     // group:item:popedom[:authorised]
        QTest::addColumn<QStringList>("enabledItems");
        QTest::addColumn<QStringList>("disabledItems");
        // The items that work without any grant. They are expected to be enabled for a post that
        // has no rows at all.
        const QStringList free{u"退出系统"_s, u"退出"_s, u"注销"_s, u"关于"_s, u"关于软件"_s, u"联系我们"_s};
        QTest::newRow("no grant") << QStringList{} << free
                                  << QStringList{u"QuenlorC"_s, u"办公"_s, u"审批和会签"_s, u"支出报销"_s,
                                                 u"报销单填报"_s, u"客观数据管理"_s};
        QTest::newRow("one item") << QStringList{u"T1:支出报销:1"_s, u"T1:报销单填报:1"_s}
                                  << QStringList{u"支出报销"_s, u"报销单填报"_s}
                                  << QStringList{u"报销审批查询"_s, u"费用分摊"_s};
        // An item's right does not spread to its heading: the heading needs a row of its own and
        // stays disabled here.
        QTest::newRow("item without its heading") << QStringList{u"T1:报销单填报:1"_s}
                                                  << QStringList{u"报销单填报"_s} << QStringList{u"支出报销"_s};
        // When groups disagree, the group that allows wins: T1 says 0 and T2 says 1 for the same
        // item, and it is enabled.
        QTest::newRow("0 and 1 from two groups")
            << QStringList{u"T1:办公:0"_s, u"T2:办公:1"_s, u"T1:QuenlorC:1"_s} << QStringList{u"办公"_s}
            << QStringList{};
        QTest::newRow("only 0") << QStringList{u"T1:办公:0"_s} << QStringList{} << QStringList{u"办公"_s};
        // A row with 0 also switches off an item that is otherwise free, while the other free
        // items keep working.
        QTest::newRow("log off taken away") << QStringList{u"T1:注销:0"_s} << QStringList{u"退出"_s}
                                            << QStringList{u"注销"_s};
        // The fourth part, 0, marks the group as not authorised for the post, so the 1 given to
        // the item has no effect.
        QTest::newRow("withdrawn grant") << QStringList{u"T1:办公:1:0"_s} << QStringList{} << QStringList{u"办公"_s};
        // Item names are matched exactly: neither the lower-case name nor the one with a trailing
        // blank enables anything.
        QTest::newRow("name in other case or with a blank")
            << QStringList{u"T1:quenlorc:1"_s, u"T1:办公 :1"_s} << QStringList{}
            << QStringList{u"QuenlorC"_s, u"办公"_s};
    }
    void permissions()
    {
        QFETCH(QStringList, grants);
        QFETCH(QStringList, enabledItems);
        QFETCH(QStringList, disabledItems);
        for (const QString& g : grants) {
            // "T1:办公:1:0" gives T1, 办公, 1 and 0; with three parts the authorised flag falls back
            // to 1. Splitting does not trim, so the trailing blank in the last data row reaches
            // the database.
            const QStringList f = g.split(u':');
            grant(u"TP01"_s, f[0], f[1], f[2].toInt(), f.size() > 3 ? f[3].toInt() : 1);
        }
        open(u"TP01"_s);
        for (const QString& item : enabledItems)
            QVERIFY2(enabled(item), qPrintable(item));
        for (const QString& item : disabledItems)
            QVERIFY2(!enabled(item), qPrintable(item));
        // Plain 0 and 1 are handled silently; only a missing state brings up a message, as
        // itemWithoutStateStopsWithItsMessage() checks.
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void hiddenItemsNeverShow()
    {
        open(u"GW001"_s, u"超级用户"_s);
        for (const shell::MenuItemDef& item : shell::mainMenu()) {
            // An action's own visible flag is read, so this holds although the main window itself
            // is never shown here.
            QCOMPARE(main_->menuControl(item.name)->isVisible(), !item.hidden);
            if (!item.hidden)   // the superuser keeps the designed menu
                QVERIFY2(enabled(item.name), qPrintable(item.name));
        }
        // Spelled out by name because the loop above only compares the window with the menu table.
        // If the table lost one of these hidden flags, the loop would still pass and this check
        // would fail.
        for (const QString& hidden : {u"收费标准调整签报"_s, u"HG4050"_s, u"签报查询"_s, u"考评结果综合排序"_s,
                                      u"考评结果比较"_s, u"其它模块"_s})
            QVERIFY(!main_->menuControl(hidden)->isVisible());
    }

    void itemWithoutStateStopsWithItsMessage()
    {
        // An empty QVariant is stored as NULL, which is neither 0 nor 1. Reading it is reported as
        // error 94, once, while the window is being built, and the item ends up disabled.
        grant(u"TP01"_s, u"T1"_s, u"办公"_s, QVariant());
        open(u"TP01"_s);
        const auto& shown = fixture_.messages().shown;
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, u"错误号：94\r\n错误描述：无效使用 Null"_s);
        QCOMPARE(shown[0].title, u"提示"_s);
        QVERIFY(!enabled(u"办公"_s));
    }

    void loadTakesTheServersDate()
    {
        const QDate serverDay(2026, 4, 1);
        // The database's idea of now is fixed before the window is built, because building it is
        // what sets the session's clock. A fixed day keeps the expected value independent of the
        // machine's date.
        session().db().setEmbeddedNow([=] { return QDateTime(serverDay, QTime(10, 0)); });
        open(u"GW001"_s);
        QCOMPARE(session().clock().today(), serverDay);
    }

    void firstActivationOpensTheDeskOnce()
    {
        open(u"GW001"_s);
        // The activation handler is called directly, so the window need not be shown. The second
        // call must leave the desk count at one.
        main_->Form_Activate();
        main_->Form_Activate();
        QCOMPARE(desksMade_, 1);
        QCOMPARE(main_->mdiArea()->subWindowList().size(), 1);
    }

    // A desk that fails to open at the first activation is reported in the
    // bare box led by "Activate ", and its statement is logged like every
    // database error a window reports.
    void deskFailureAtFirstActivationIsReportedAndLogged()
    {
        // Registered under the name init() already used, so this failing factory takes the place
        // of the working desk.
        session().windows().add(u"frmXZQuenlor"_s, [this](QWidget*) -> platform::ChildWindow* {
            // Counted before the throw, so the count of 1 below proves that the opening was tried
            // exactly once.
            ++desksMade_;
            throw platform::DbError(u"no such table: XZ文件流转情况"_s, 1, u"SELECT 文件ID FROM XZ文件流转情况"_s, {},
                                    u"refresh"_s, QString::fromUtf16(platform::embeddedEngineState));
        });
        open(u"GW001"_s);
        QStringList logged;
        {
            // Errors are collected only while this object lives, so it is scoped tightly around
            // the activation and its lines are copied out before it goes.
            const testing::LoggedErrors log;
            main_->Form_Activate();
            logged = log.lines();
        }
        QCOMPARE(desksMade_, 1);
        const auto& shown = fixture_.messages().shown;
        QCOMPARE(shown.size(), 1);
        // The text is the word Activate, the error's code 1 and the error's message, joined by
        // blanks. The failed statement is not in the box; it goes to the log checked below.
        QCOMPARE(shown[0].text, u"Activate 1 no such table: XZ文件流转情况"_s);
        QCOMPARE(shown[0].title, platform::programTitle());
        QCOMPARE(shown[0].icon, platform::Icon::None);
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged[0].contains(u"SELECT 文件ID FROM XZ文件流转情况"_s));
    }

    void noDeskWithoutItsItem()
    {
        // The post does have a right, only not the desk's, so what keeps the desk closed is the
        // missing item and not an empty set of rights.
        grant(u"TP01"_s, u"T1"_s, u"支出报销"_s, 1);
        open(u"TP01"_s);
        QVERIFY(!enabled(u"办公"_s));
        main_->Form_Activate();
        QCOMPARE(desksMade_, 0);
    }

    void openingAnOpenWindowBringsItForward()
    {
        open(u"GW001"_s);
        platform::ChildWindow* first = main_->openWindow(u"办公"_s);
        QVERIFY(first);
        main_->openWindow(u"关于软件"_s);
        // The same pointer together with a count of 1 shows that the open desk was found again,
        // not closed and made anew.
        QCOMPARE(main_->openWindow(u"办公"_s), first);
        QCOMPARE(desksMade_, 1);
        QCOMPARE(main_->mdiArea()->activeSubWindow()->widget(), first);
        QVERIFY(!main_->openWindow(u"合同会签"_s));   // not part of the client yet: nothing opens
    }

    // The main window, a window in its area (its frame's title bar), one
    // opened as a window of its own and the login window show the client's
    // own icon, drawn in the banner's blue with white buildings.
    void everyWindowShowsTheClientsIcon()
    {
        const QImage own = shell::clientIcon().pixmap(32).toImage();
        QVERIFY(!own.isNull());
        // The two sample points belong to the 32-pixel rendering taken above; rendered at another
        // size they would fall on other parts of the drawing.
        const QColor sky = own.pixelColor(16, 4), building = own.pixelColor(13, 20);
        // Blue has to lead red by more than 80 and green by more than 40: a colour of 40, 90, 200
        // passes with leads of 160 and 110, a greyish blue of 100, 150, 180 fails on red.
        QVERIFY2(sky.blue() > sky.red() + 80 && sky.blue() > sky.green() + 40, qPrintable(sky.name()));
        QVERIFY2(building.lightness() > 230, qPrintable(building.name()));

        session().windows().add(u"frm考评结果察看"_s, [](QWidget* parent) {
            auto* w = new platform::ChildWindow(parent);
            w->setObjectName(u"frm考评结果察看"_s);
            // Makes it a top-level window in spite of its parent, so it shows its own title bar
            // and icon instead of sitting inside the parent.
            w->setWindowFlags(Qt::Window);
            return w;
        });
        catalog::registerWindows(session());
        open(u"GW001"_s);
        main_->show();
        QVERIFY(main_->openWindow(u"关于软件"_s));
        QMdiSubWindow* frame = main_->mdiArea()->activeSubWindow();
        QVERIFY(frame);
        platform::ChildWindow* ofItsOwn = session().windows().instance(u"frm考评结果察看"_s, main_.get());
        ofItsOwn->show();
        shell::frmLogin login(session(), QString());
        const QList<std::pair<const char*, QIcon>> shown{{"main window", main_->windowIcon()},
                                                          {"frame in the area", frame->windowIcon()},
                                                          {"window of its own", ofItsOwn->windowIcon()},
                                                          {"login", login.windowIcon()}};
        // Compares the rendered pixels, not the icon objects, so equal pictures from separate icon
        // objects pass. The label tells which window failed.
        for (const auto& [where, icon] : shown)
            QVERIFY2(icon.pixmap(32).toImage() == own, where);
    }

    void closingAChildWindowClosesItsFrame_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("how");   // "itself", "frame" or the name of the button that closes it
        QTest::newRow("window closes itself") << u"办公"_s << u"itself"_s;
        QTest::newRow("frame closed") << u"办公"_s << u"frame"_s;
        QTest::newRow("about box 确定") << u"关于软件"_s << u"cmdOK"_s;
    }
    void closingAChildWindowClosesItsFrame()
    {
        QFETCH(QString, item);
        QFETCH(QString, how);
        catalog::registerWindows(session());
        open(u"GW001"_s);
        QMdiArea* area = main_->mdiArea();
        // The second round shows that closing leaves nothing behind: the item must open again and
        // again give exactly one frame.
        for (int round = 0; round < 2; ++round) {
            QPointer<platform::ChildWindow> w = main_->openWindow(item);
            QVERIFY(w);
            QCOMPARE(area->subWindowList().size(), 1);
            if (how == u"itself"_s)
                w->close();
            else if (how == u"frame"_s)
                area->subWindowList().first()->close();
            else
                w->findChild<QPushButton*>(how)->click();
            for (int i = 0; i < 3; ++i) {   // the window's deletion, then its frame's
                QCoreApplication::sendPostedEvents();
                // Deferred deletions are delivered by name because no event loop is running here
                // to do it. One pass may not be enough, as deleting the window can post the
                // deletion of its frame.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            QVERIFY(w.isNull());
            QCOMPARE(area->subWindowList().size(), 0);
            // Also looks for frames among the area's children, which would find one that has
            // dropped off the area's list but was never deleted.
            QCOMPARE(area->findChildren<QMdiSubWindow*>().size(), 0);
        }
    }

    // The empty launch line and chairmanLine select the two ways log-off can go, to the login
    // dialog or to the launcher; a refusing window must stop both.
    void aChildWindowThatRefusesToCloseStopsExitAndLogOff_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("launchLine");
        QTest::newRow("退出") << u"退出"_s << QString();
        QTest::newRow("注销 back to the launcher") << u"注销"_s << chairmanLine;
        QTest::newRow("注销 change of user") << u"注销"_s << QString();
        QTest::newRow("closing the main window") << u"close"_s << QString();
    }
    void aChildWindowThatRefusesToCloseStopsExitAndLogOff()
    {
        QFETCH(QString, action);
        QFETCH(QString, launchLine);
        bool refuse = true;
        int asked = 0;
        session().windows().add(u"frm留言板"_s, [&](QWidget* parent) {
            return new RefusingWindow(parent, refuse, asked);
        });
        session().LaunchCommandLine = launchLine;
        open(u"GW001"_s);
        // Two windows are open, one that would agree to close and one that refuses, so a single
        // refusal has to be enough to stop the action.
        QPointer<platform::ChildWindow> desk = main_->openWindow(u"办公"_s);
        QPointer<platform::ChildWindow> board = main_->openWindow(u"留言板"_s);
        main_->show();
        // A login dialog must not come up; should it, the test ends it.
        bool loginShown = false;
        QTimer guard;
        // A modal dialog runs its own event loop and would keep act() from returning. The timer
        // still fires inside that loop, so the dialog is closed and noted instead of hanging the
        // test.
        connect(&guard, &QTimer::timeout, this, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                loginShown = true;
                modal->close();
            }
        });
        guard.start(10);
        auto act = [&] {
            if (action == u"退出"_s)
                main_->退出_Click();
            else if (action == u"注销"_s)
                main_->注销_Click();
            else
                main_->close();
        };
        act();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Exactly one question: a user who answered 取消 must not be asked again for the same
        // action.
        QCOMPARE(asked, 1);
        QVERIFY(board);
        QVERIFY(!ended_);
        QVERIFY(!loginShown);
        QVERIFY(main_->isVisible());
        QCOMPARE(session().user.CurrentUserCode, u"0001"_s);
        // The refusal has to come before any outward step of log-off: no command file is written,
        // the launcher is not brought up and the user stays signed in.
        QVERIFY(!QFile::exists(fixture_.paths().programFile(u"Command.Dll"_s)));
        QVERIFY(fixture_.shell().activated.isEmpty());

        // Once the window lets itself be closed, the same action goes through.
        refuse = false;
        if (action == u"注销"_s && launchLine.isEmpty())
            return;   // the change of user itself is covered above
        act();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(board.isNull());
        QVERIFY(desk.isNull());
        // Exit and closing the main window end the program; log-off to the launcher closes the
        // child windows but leaves the program running.
        QCOMPARE(ended_, action != u"注销"_s);
    }

    // Ctrl+F4 closes the active child window, maximised or not, wherever
    // the focus is, through its own closing code as its frame's close button
    // does: one that refuses stays open and active; the window behind it
    // (the desk) is left alone.
    void ctrlF4ClosesTheActiveChildWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("focusInside");
        // Four cases for each place of the focus make eight rows, and the 工作日志 row below makes
        // nine.
        for (const bool inside : {true, false}) {
            const char* focus = inside ? "focus inside" : "focus outside";
            QTest::addRow("maximised, %s", focus) << u"留言板"_s << true << false << inside;
            QTest::addRow("normal, %s", focus) << u"留言板"_s << false << false << inside;
            QTest::addRow("maximised, refused, %s", focus) << u"留言板"_s << true << true << inside;
            QTest::addRow("normal, refused, %s", focus) << u"留言板"_s << false << true << inside;
        }
        QTest::newRow("工作日志 maximised") << u"工作日志"_s << true << false << true;
    }
    void ctrlF4ClosesTheActiveChildWindow()
    {
        QFETCH(QString, item);
        QFETCH(bool, maximised);
        QFETCH(bool, refuse);
        QFETCH(bool, focusInside);
        int asked = 0;
        if (item == u"工作日志"_s)
            catalog::registerWindows(session());
        // Comes after the catalog's own registration, so that 留言板 opens the refusing window in
        // every row.
        session().windows().add(u"frm留言板"_s, [&](QWidget* parent) {
            return new RefusingWindow(parent, refuse, asked);
        });
        open(u"GW001"_s);
        main_->show();
        testing::drive::makeActive(main_.get());
        // The desk has to be there before the item is opened; coming later, it could take the
        // place of the active window the key is meant for.
        QTRY_VERIFY(session().windows().find(u"frmXZQuenlor"_s));   // the desk of the first activation
        QPointer<platform::ChildWindow> desk = session().windows().find(u"frmXZQuenlor"_s);
        desk->setFocus();
        QPointer<platform::ChildWindow> w = main_->openWindow(item);
        QMdiArea* area = main_->mdiArea();
        QPointer<QMdiSubWindow> frame = area->activeSubWindow();
        QVERIFY(frame && frame->widget() == w);
        if (maximised)
            frame->showMaximized();
        if (focusInside) {
            w->setFocus();
            // A window may hand the focus on to one of its controls, so either counts as inside.
            QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()) || w->hasFocus());
        } else {
            main_->setFocus();   // on the main window itself
        }
        // Sent to whatever holds the focus, as a real key press would be, so the shortcut has to
        // work from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(desk);
        // Only RefusingWindow counts its close events, so there is nothing to compare for 工作日志.
        if (item == u"留言板"_s)
            QCOMPARE(asked, 1);
        if (refuse) {
            QVERIFY(w && w->isVisible());
            QCOMPARE(area->activeSubWindow(), frame.data());
        } else {
            QTRY_VERIFY(w.isNull());
            QCOMPARE(area->subWindowList().size(), 1);
            QCOMPARE(area->subWindowList().constFirst()->widget(), desk.data());
        }
    }

    // Ctrl+F6 makes the next child window the active one, round to the
    // first after the last, and Ctrl+Shift+F6 the one before, wherever the
    // focus is in the active one; none is closed.
    void ctrlF6GoesToTheNextChildWindow()
    {
        catalog::registerWindows(session());
        open(u"GW001"_s);
        main_->show();
        testing::drive::makeActive(main_.get());
        QTRY_VERIFY(session().windows().find(u"frmXZQuenlor"_s));   // the desk of the first activation
        // Kept in the order of opening, desk 0, 留言板 1, 工作日志 2; activeAt() answers with these
        // positions, or -1 when none of them is active.
        QList<QPointer<platform::ChildWindow>> windows{session().windows().find(u"frmXZQuenlor"_s)};
        for (const QString& item : {u"留言板"_s, u"工作日志"_s})
            windows << main_->openWindow(item);
        QMdiArea* area = main_->mdiArea();
        const auto activeAt = [&] {
            QCoreApplication::processEvents();
            for (int i = 0; i < windows.size(); ++i)
                if (area->activeSubWindow() && area->activeSubWindow()->widget() == windows[i].data())
                    return i;
            return -1;
        };
        QCOMPARE(activeAt(), 2);
        const auto stroke = [](Qt::KeyboardModifiers held) {
            QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
            QTest::keyClick(at, Qt::Key_F6, held);
        };
        // Starts from the last opened window, position 2: one step on wraps to 0, then 1, then 2.
        // The backward run below starts from 2 again and gives 1, 0, and round to 2.
        for (const int expected : {0, 1, 2}) {
            stroke(Qt::ControlModifier);
            QCOMPARE(activeAt(), expected);
        }
        for (const int expected : {1, 0, 2}) {
            stroke(Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(activeAt(), expected);
        }
        QCOMPARE(area->subWindowList().size(), 3);
    }

    void logOffToTheLauncher()
    {
        session().LaunchCommandLine = chairmanLine;
        open(u"GW001"_s);
        main_->openWindow(u"办公"_s);
        main_->注销_Click();
        QFile file(fixture_.paths().programFile(u"Command.Dll"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Despite its name the file holds text: the one word 注销 and a line end, compared byte for
        // byte in GBK.
        QCOMPARE(file.readAll(), platform::toGbk(u"注销\r\n"_s));
        QCOMPARE(fixture_.shell().activated, QStringList{u"Tresvale系统2011版"_s});
        QVERIFY(main_->mdiArea()->subWindowList().isEmpty());
        QVERIFY(session().user.isEmpty());
        // With nobody signed in, the granted items are switched off again, while 退出 stays usable
        // so the program can still be left.
        QVERIFY(!enabled(u"办公"_s));
        QVERIFY(!enabled(u"QuenlorC"_s));
        QVERIFY(enabled(u"退出"_s));
        QVERIFY(!ended_);
    }

    void logOffChangesTheUser()
    {
        open(u"GW001"_s, u"0001"_s);
        main_->Form_Activate();
        QVERIFY(enabled(u"审批和会签"_s));
        QVERIFY(enabled(u"考评处理"_s));
        QVERIFY(enabled(u"报销单审批"_s));
        // Queued before the log-off because 注销_Click() returns only after the dialog has closed;
        // the dialog's own event loop runs this step and fills in the new user.
        QTimer::singleShot(0, this, [] {
            QWidget* login = QApplication::activeModalWidget();
            QVERIFY(login);
            login->findChild<QLineEdit*>(u"TxtUser"_s)->setText(u"0004"_s);
            login->findChild<QLineEdit*>(u"txtPassword"_s)->setText(u"123"_s);
            login->findChild<QPushButton*>(u"cmdOK"_s)->click();
        });
        main_->注销_Click();
        QCOMPARE(session().user.CurrentUserCode, u"0004"_s);
        QCOMPARE(session().user.CurrentPostCode, u"GW008"_s);
        QVERIFY(!enabled(u"考评处理"_s));   // the menu follows the new post
        QVERIFY(!enabled(u"报销单审批"_s));
        QVERIFY(enabled(u"预算调整审批"_s));
        QVERIFY(enabled(u"费用分摊"_s));
        QCOMPARE(desksMade_, 1);               // the desk is not opened again
        QVERIFY(!ended_);
    }

    // Log-off closes every window of the old user, those opened in the main
    // window and those opened as windows of their own, and the status bar
    // names nobody while the next user signs in with Enter.
    void logOffClosesEveryWindowBeforeTheNextLogin()
    {
        session().windows().add(u"frm考评结果察看"_s, [](QWidget*) {
            // Made without a parent, so it is neither in the main window's area nor owned by the
            // main window; closing the area's windows alone would miss it.
            auto* w = new platform::ChildWindow(nullptr);
            w->setObjectName(u"frm考评结果察看"_s);
            return w;
        });
        open(u"GW001"_s, u"0001"_s);
        session().user.CurrentUserName = u"张伟"_s;
        QPointer<platform::ChildWindow> desk = main_->openWindow(u"办公"_s);
        QPointer<platform::ChildWindow> own = session().windows().instance(u"frm考评结果察看"_s, nullptr);
        own->show();
        main_->show();
        QVERIFY(desk && desk->isVisible() && own->isVisible());

        QStringList openDuringLogin;
        // A marker that differs from the expected empty text, so the check below fails if the step
        // inside the dialog never got as far as reading the label.
        QString namedDuringLogin = u"(not looked at)"_s;
        QTimer::singleShot(0, this, [&] {
            QWidget* login = QApplication::activeModalWidget();
            QVERIFY(login);
            // Looks through all widgets of the application, as the window without a parent cannot
            // be reached from the main window. Hidden ones are passed over, since a closed window
            // may still await its deletion.
            for (QWidget* w : QApplication::allWidgets())
                if (dynamic_cast<platform::ChildWindow*>(w) && w->isVisible())
                    openDuringLogin << w->objectName();
            namedDuringLogin = main_->findChild<QLabel*>(u"当前用户"_s)->text();
            login->activateWindow();
            auto* user = login->findChild<QLineEdit*>(u"TxtUser"_s);
            user->setFocus();
            testing::drive::type(user, u"0004"_s);
            testing::drive::key(user, Qt::Key_Return);
            auto* password = login->findChild<QLineEdit*>(u"txtPassword"_s);
            testing::drive::type(password, u"123"_s);
            testing::drive::key(password, Qt::Key_Return);   // to cmdOK, which the next Enter presses
            testing::drive::key(login->findChild<QPushButton*>(u"cmdOK"_s), Qt::Key_Return);
        });
        main_->注销_Click();
        QCOMPARE(openDuringLogin, QStringList{});
        QCOMPARE(namedDuringLogin, QString());
        QCOMPARE(session().user.CurrentUserCode, u"0004"_s);
        QVERIFY(main_->findChild<QLabel*>(u"当前用户"_s)->text().contains(u"0004"_s));
        // Closing only schedules the deletion, so it is carried out here before the pointers are
        // expected to be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(desk.isNull());
        QVERIFY(own.isNull());
        QVERIFY(!ended_);
    }

    void exitClosesTheChildWindows()
    {
        open(u"GW001"_s);
        QPointer<platform::ChildWindow> desk = main_->openWindow(u"办公"_s);
        main_->退出_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(desk.isNull());
        QVERIFY(ended_);
    }

    // No address set, the address shown, and an address no program on the
    // desktop opened: each said as it is.
    void contactPage()
    {
        open(u"GW001"_s);
        fixture_.messages().clear();
        main_->联系我们_Click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"没有设置联系我们的网页。"_s});
        // Set after the window was built, which shows that the address is read at the click and
        // not kept from the start.
        fixture_.setSetting(u"CompanyName"_s, u"ContactUrl"_s, u"https://wy.example.cn/contact"_s);
        fixture_.messages().clear();
        main_->联系我们_Click();
        QCOMPARE(fixture_.shell().opened, QStringList{u"https://wy.example.cn/contact"_s});
        QVERIFY(fixture_.messages().shown.isEmpty());
        // Makes the desktop report that nothing opened the address. The message list was just
        // found empty, so the one text expected below comes from this click.
        fixture_.shell().succeed = false;
        main_->联系我们_Click();
        QCOMPARE(fixture_.messages().texts(),
                 QStringList{u"没有能够打开联系我们的网页：\nhttps://wy.example.cn/contact"_s});
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
QUENLOR_GUARDED_TEST_MAIN(TestMDIForm1)
#include "test_MDIForm1.moc"
