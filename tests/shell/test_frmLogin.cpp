#include "platform/core/GbkCodec.h"
#include "platform/core/IdleSteps.h"
#include "platform/core/Messages.h"
#include "platform/db/Schema.h"
#include "shell/MDIForm1.h"
#include "shell/frmLogin.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/PreviousReleaseFile.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"
#include "platform/focus/ChildWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using shell::frmLogin;

namespace {

const QString chairman = u"0001,张伟,01,总公司,GW001,总经理,01,公司总部,01,部门负责人"_s;

struct Expected {
    QStringList messages;     // texts of the boxes shown, in order
    QString userCode;         // CurrentUserCode afterwards
    QString postCode;         // CurrentPostCode afterwards
    bool mainWindow = false;  // the main window was shown
    bool dialogShown = false; // the login dialog is (still) on the screen
    bool ended = false;       // the program was ended
};

} // namespace
Q_DECLARE_METATYPE(Expected)

class TestFrmLogin : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    std::unique_ptr<frmLogin> login_;

    frmLogin& open(const QString& commandLine)
    {
        login_ = std::make_unique<frmLogin>(fixture_.session(), commandLine);
        login_->onEndProgram = [] {};
        if (login_->Form_Load())
            login_->show();
        return *login_;
    }
    template <class T> T* find(const QString& name) { return login_->findChild<T*>(name); }
    void type(const QString& name, const QString& password)
    {
        find<QLineEdit>(u"TxtUser"_s)->setText(name);
        find<QLineEdit>(u"txtPassword"_s)->setText(password);
    }

    // Presses OK for 0001 while another station holds the file's write
    // lock, so that what the login does to the file waits: `look` runs while
    // the login waits, each time the events are handled, until it says it
    // has seen enough; then the station lets the file go.
    void logInWhileAStationHoldsTheFile(sqlite3* station, const std::function<bool()>& look)
    {
        int ticks = 0;
        std::function<void()> next = [&] {
            if (!look() && ++ticks < 10000) {
                QTimer::singleShot(0, login_.get(), next);
                return;
            }
            sqlite3_exec(station, "ROLLBACK", nullptr, nullptr, nullptr);
        };
        QTimer::singleShot(0, login_.get(), next);
        type(u"0001"_s, u"123"_s);
        QTest::mouseClick(find<QPushButton>(u"cmdOK"_s), Qt::LeftButton);
    }

private slots:
    void init()
    {
        fixture_.reset();
        // The database is reached through the settings at each login.
        fixture_.session().db().close();
    }
    void cleanup()
    {
        if (login_ && login_->mainWindow())
            delete login_->mainWindow();
        login_.reset();
    }

    void login_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("settings");   // section/key=value; "machine:" before it for the machine's
        QTest::addColumn<Expected>("expected");

        const QString wrong = u"用户名或密码不正确,请重新输入!"_s;
        QTest::newRow("one post") << QString() << u"0001"_s << u"123"_s << QStringList()
                                  << Expected{{}, u"0001"_s, u"GW001"_s, true, false, false};
        QTest::newRow("password trimmed") << QString() << u"0001"_s << u" 123 "_s << QStringList()
                                          << Expected{{}, u"0001"_s, u"GW001"_s, true, false, false};
        // Only blanks are trimmed: any other space is part of what was typed.
        const QList<std::pair<const char*, QString>> notBlanks{
            {"tab before", u"\t123"_s},           {"line break after", u"123\n"_s},
            {"return and line feed", u"123\r\n"_s}, {"full-width space", u"\u3000123"_s},
            {"no-break space", u"123\u00a0"_s},   {"blank and tab", u" 123\t "_s}};
        for (const auto& [row, typed] : notBlanks)
            QTest::newRow(row) << QString() << u"0001"_s << typed << QStringList()
                               << Expected{{wrong}, {}, {}, false, true, false};
        QTest::newRow("wrong password") << QString() << u"0001"_s << u"321"_s << QStringList()
                                        << Expected{{wrong}, {}, {}, false, true, false};
        QTest::newRow("blank password passes the empty check")
            << QString() << u"0001"_s << u"   "_s << QStringList() << Expected{{wrong}, {}, {}, false, true, false};
        QTest::newRow("quote in name") << QString() << u"' or '1'='1"_s << u"' or '1'='1"_s << QStringList()
                                       << Expected{{wrong}, {}, {}, false, true, false};
        QTest::newRow("unknown name") << QString() << u"9999"_s << u"123"_s << QStringList()
                                      << Expected{{wrong}, {}, {}, false, true, false};
        QTest::newRow("left employee") << QString() << u"0008"_s << u"123"_s << QStringList()
                                       << Expected{{u"对不起，您没有岗位，请选择系统管理员"_s}, {}, {}, false, true, false};
        QTest::newRow("empty name") << QString() << QString() << u"123"_s << QStringList()
                                    << Expected{{u"用户名不能为空!"_s}, {}, {}, false, true, false};
        QTest::newRow("empty password") << QString() << u"0001"_s << QString() << QStringList()
                                        << Expected{{u"密码不能为空!"_s}, {}, {}, false, true, false};
        QTest::newRow("superuser") << QString() << u"qorEv"_s << u"plumbo"_s << QStringList()
                                   << Expected{{}, u"超级用户"_s, {}, true, false, false};
        QTest::newRow("superuser name in other case") << QString() << u"qorev"_s << u"plumbo"_s << QStringList()
                                                      << Expected{{wrong}, {}, {}, false, true, false};
        QTest::newRow("superuser from the machine's settings")
            << QString() << u"admin"_s << u"s3cret"_s
            << QStringList{u"machine:Login/SuperUser=admin"_s, u"machine:Login/SuperPassword=s3cret"_s}
            << Expected{{}, u"超级用户"_s, {}, true, false, false};
        QTest::newRow("built-in pair replaced by the machine's")
            << QString() << u"qorEv"_s << u"plumbo"_s
            << QStringList{u"machine:Login/SuperUser=admin"_s, u"machine:Login/SuperPassword=s3cret"_s}
            << Expected{{wrong}, {}, {}, false, true, false};
        QTest::newRow("superuser turned off on the machine")
            << QString() << u"qorEv"_s << u"plumbo"_s << QStringList{u"machine:Login/SuperUser="_s}
            << Expected{{wrong}, {}, {}, false, true, false};
        // Every user can write his own settings store: a pair put there counts for nothing.
        QTest::newRow("pair from the user's own settings ignored")
            << QString() << u"admin"_s << u"s3cret"_s
            << QStringList{u"Login/SuperUser=admin"_s, u"Login/SuperPassword=s3cret"_s}
            << Expected{{wrong}, {}, {}, false, true, false};
        QTest::newRow("user's own settings cannot replace the machine's pair")
            << QString() << u"qorEv"_s << u"plumbo"_s
            << QStringList{u"Login/SuperUser=admin"_s, u"Login/SuperPassword=s3cret"_s}
            << Expected{{}, u"超级用户"_s, {}, true, false, false};
        QTest::newRow("connection failure ends the program")
            << QString() << u"0001"_s << u"123"_s
            << QStringList{u"DBConfig/Svr=srv-01"_s, u"DBConfig/Driver=NoSuchDriver"_s}
            << Expected{{u"错误信息："_s, u"数据库连接失败!"_s}, {}, {}, false, false, true};
        QTest::newRow("launcher") << chairman << QString() << QString() << QStringList()
                                  << Expected{{}, u"0001"_s, u"GW001"_s, true, false, false};
        QTest::newRow("launcher eleventh field ignored")
            << chairman + u",extra"_s << QString() << QString() << QStringList()
            << Expected{{}, u"0001"_s, u"GW001"_s, true, false, false};
        const QString refused = u"启动参数中的工号“"_s;
        QTest::newRow("launcher post not held")
            << u"0003,李娜,01,总公司,GW001,总经理,01,公司总部,01,部门负责人"_s << QString() << QString()
            << QStringList() << Expected{{refused + u"0003”不是在职员工，或现在不在部门“01”的岗位“GW001”任职"_s},
                                         {}, {}, false, true, false};
        QTest::newRow("launcher employee left")
            << u"0008,黄强,0101,总经理办公室,GW010,文员,02,职能部门,02,管理岗"_s << QString() << QString()
            << QStringList() << Expected{{refused + u"0008”"_s}, {}, {}, false, true, false};
        // Every field the database holds must be the database's: one field
        // changed in the chairman's line starts nothing.
        const QStringList chairmanFields = chairman.split(u',');
        const QList<std::pair<int, QString>> changed{
            {1, u"王芳"_s},    {3, u"总裁办"_s},   {5, u"董事长"_s}, {6, u"09"_s},
            {7, u"集团总部"_s}, {8, u"09"_s},      {9, u"总监"_s}};
        for (const auto& [index, value] : changed) {
            QStringList fields = chairmanFields;
            fields[index] = value;
            QTest::newRow(qPrintable(u"launcher with field %1 changed"_s.arg(index + 1)))
                << fields.join(u',') << QString() << QString() << QStringList()
                << Expected{{u"启动参数中的"_s}, {}, {}, false, true, false};
        }
        QTest::newRow("launcher in a department of the post not its own")
            << u"0001,张伟,0101,总公司,GW001,总经理,01,公司总部,01,部门负责人"_s << QString() << QString()
            << QStringList() << Expected{{refused + u"0001”"_s}, {}, {}, false, true, false};
        QTest::newRow("launcher short line")
            << u"0001,张伟,01"_s << QString() << QString() << QStringList()
            << Expected{{u"启动参数应有以逗号分隔的十项，现在只有 3 项"_s}, {}, {}, false, true, false};
        QTest::newRow("launcher connection failure")
            << chairman << QString() << QString()
            << QStringList{u"DBConfig/Svr=srv-01"_s, u"DBConfig/Driver=NoSuchDriver"_s}
            << Expected{{u"错误信息："_s, u"数据库连接失败!"_s}, u"0001"_s, u"GW001"_s, false, true, false};
    }
    void login()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QStringList, settings);
        QFETCH(Expected, expected);
        for (QString s : settings) {
            const bool machine = s.startsWith(u"machine:"_s);
            if (machine)
                s.remove(0, 8);
            const auto slash = s.indexOf(u'/'), eq = s.indexOf(u'=');
            const QString section = s.left(slash), key = s.mid(slash + 1, eq - slash - 1), value = s.mid(eq + 1);
            if (machine)
                fixture_.setMachineSetting(section, key, value);
            else
                fixture_.setSetting(section, key, value);
        }
        frmLogin& w = open(commandLine);
        if (commandLine.isEmpty() || w.isVisible()) {
            if (commandLine.isEmpty() || !name.isEmpty()) {
                type(name, password);
                w.cmdOK_Click();
            }
        }
        const auto& shown = fixture_.messages().shown;
        QCOMPARE(shown.size(), expected.messages.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(shown[i].text.startsWith(expected.messages[i]), qPrintable(shown[i].text));
        const shell::CurrentUser& user = fixture_.session().user;
        QCOMPARE(user.CurrentUserCode, expected.userCode);
        QCOMPARE(user.CurrentPostCode, expected.postCode);
        QCOMPARE(w.mainWindow() != nullptr, expected.mainWindow);
        QCOMPARE(w.isVisible(), expected.dialogShown);
        QCOMPARE(w.programEnded(), expected.ended);
    }

    void messagesUseTheirFormAndTitle()
    {
        fixture_.setSetting(u"DBConfig"_s, u"Svr"_s, u"srv-01"_s);
        fixture_.setSetting(u"DBConfig"_s, u"Driver"_s, u"NoSuchDriver"_s);
        fixture_.setSetting(u"DBConfig"_s, u"PWD"_s, u"Pa55word"_s);
        open(QString());
        type(u"0001"_s, u"123"_s);
        login_->cmdOK_Click();
        const auto& shown = fixture_.messages().shown;
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].title, u"信息文本"_s);
        QVERIFY(!shown[0].text.contains(u"Pa55word"_s));
        QCOMPARE(shown[1].title, u"连接提示"_s);
        QCOMPARE(shown[1].icon, platform::Icon::Information);
    }

    // The document engine starts once the main window is up and the user
    // leaves it alone, each of its pieces once; never while the login window
    // waits. A process that shows its bodies as strings (this one) never
    // loads the browser engine.
    void theDocumentEngineStartsAfterTheLogin()
    {
        // Nothing waits to start the engine while the login window is up.
        const auto idleRunners = [] {
            qsizetype n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += w->findChildren<platform::IdleSteps*>().size();
            return n;
        };
        open(QString());
        QCOMPARE(idleRunners(), 0);
        QCOMPARE(fixture_.bodyViews().warmUpSteps, 0);
        type(u"0001"_s, u"123"_s);
        QTest::mouseClick(find<QPushButton>(u"cmdOK"_s), Qt::LeftButton);
        QVERIFY(login_->mainWindow());
        QCOMPARE(idleRunners(), 1);
        // The runner ends after its last step: no step comes after that.
        QTRY_COMPARE(idleRunners(), 0);
        QCOMPARE(fixture_.bodyViews().warmUpSteps, 2);
        QFile maps(u"/proc/self/maps"_s);
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("libQt6WebEngineCore"));
    }

    // Blanks around a launcher's field are no disagreement; the record then
    // holds the database's values, as after a post chosen in the dialog.
    void launcherFieldsComeFromTheDatabase()
    {
        open(u"0001,张伟 , 01,总公司,GW001,总经理,01,公司总部,01,部门负责人"_s);
        QVERIFY(login_->mainWindow());
        QCOMPARE(fixture_.session().user.fields(),
                 u"0001,张伟,01,总公司,GW001,总经理,01,公司总部,01,部门负责人"_s.split(u','));
        QCOMPARE(fixture_.session().LaunchCommandLine.left(4), u"0001"_s);
    }

    // A refused line names the field alone: neither what the line said nor
    // what the database holds in it.
    void launcherRefusalNamesTheField_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name") << 1 << u"王芳"_s << u"姓名"_s << u"张伟"_s;
        QTest::newRow("department category") << 6 << u"09"_s << u"部门类别代号"_s << u"01"_s;
        QTest::newRow("post category name") << 9 << u"总监"_s << u"岗位类别名称"_s << u"部门负责人"_s;
    }
    void launcherRefusalNamesTheField()
    {
        QFETCH(int, index);
        QFETCH(QString, given);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QStringList line = chairman.split(u',');
        line[index] = given;
        open(line.join(u','));
        QVERIFY(!login_->mainWindow());
        QVERIFY(login_->isVisible());
        QCOMPARE(fixture_.messages().texts(),
                 QStringList{u"启动参数中的"_s + field + u"与数据库中的不符，不能直接进入系统。请输入工号和密码登录。"_s});
        QVERIFY(!fixture_.messages().texts().constFirst().contains(stored));
        QVERIFY(fixture_.session().user.isEmpty());
    }

    // The record keeps the staff number as the database spells it, whatever
    // letter case or trailing blanks the comparison passed over in what the
    // user typed or the launcher's line gave.
    void staffNumberAsTheDatabaseSpellsIt_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("typed");
        QTest::newRow("typed in small letters") << QString() << u"hr07"_s;
        QTest::newRow("typed with trailing blanks") << QString() << u"HR07  "_s;
        QTest::newRow("typed in mixed case with a blank") << QString() << u"Hr07 "_s;
        QTest::newRow("launcher line in small letters")
            << u"hr07,赵敏,0101,总经理办公室,GW010,文员,02,职能部门,02,管理岗"_s << QString();
    }
    void staffNumberAsTheDatabaseSpellsIt()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, typed);
        if (fixture_.onServer())
            QSKIP("the staff member is written into the embedded file");
        {   // a station of its own writes the staff member; the login connects anew
            platform::Db station;
            platform::openEmbeddedDatabase(station, fixture_.paths().embeddedDatabase(), fixture_.clock().today());
            station.exec(u"INSERT INTO 员工档案 (工号, 姓名, 帐号密码) VALUES ('HR07', '赵敏', '123')"_s);
            station.exec(u"INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期)"
                         " VALUES ('HR07', 'GW010', 1, '2020-01-01')"_s);
        }
        open(commandLine);
        if (commandLine.isEmpty()) {
            QTest::keyClicks(find<QLineEdit>(u"TxtUser"_s), typed);
            QTest::keyClicks(find<QLineEdit>(u"txtPassword"_s), u"123"_s);
            QTest::mouseClick(find<QPushButton>(u"cmdOK"_s), Qt::LeftButton);
        }
        QVERIFY2(fixture_.messages().shown.isEmpty(), qPrintable(fixture_.messages().texts().join(u'\n')));
        QVERIFY(login_->mainWindow());
        QCOMPARE(fixture_.session().user.CurrentUserCode, u"HR07"_s);
        QCOMPARE(fixture_.session().user.CurrentUserName, u"赵敏"_s);
        QCOMPARE(fixture_.session().user.CurrentPostCode, u"GW010"_s);
    }

    void logOffAfterADialogLoginStillHandsBackToTheLauncher()
    {
        // Started by the launcher with a user it cannot vouch for: the user
        // logs in through the dialog, and log-off still goes back to the launcher.
        const QString line = u"0003,李娜,01,总公司,GW001,总经理,01,公司总部,01,部门负责人"_s;
        open(line);
        QVERIFY(login_->isVisible());
        QCOMPARE(fixture_.messages().shown.size(), 1);
        type(u"0003"_s, u"123"_s);
        login_->cmdOK_Click();
        auto* main = static_cast<shell::MDIForm1*>(login_->mainWindow());
        QVERIFY(main);
        QCOMPARE(fixture_.session().user.CurrentPostCode, u"GW003"_s);
        main->onEndProgram = [] {};
        main->注销_Click();
        QFile file(fixture_.paths().programFile(u"Command.Dll"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), platform::toGbk(u"注销\r\n"_s));
        QCOMPARE(fixture_.shell().activated, QStringList{u"Tresvale系统2011版"_s});
        QVERIFY(fixture_.session().user.isEmpty());
        QCOMPARE(fixture_.messages().shown.size(), 1);
    }

    void twoPostsWaitForAChoice()
    {
        open(QString());
        type(u"0002 "_s, u"123"_s);
        login_->cmdOK_Click();
        auto* list = find<QListWidget>(u"List1"_s);
        QVERIFY(list->isVisible());
        QVERIFY(find<QLabel>(u"Label2"_s)->isVisible());
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), u"总经理办公室 主任(主要)"_s);
        QCOMPARE(list->item(1)->text(), u"人力资源部 经理(兼职)"_s);
        QVERIFY(fixture_.session().user.isEmpty());

        // Enter with nothing highlighted does nothing; a double click takes
        // the post clicked.
        list->setCurrentRow(-1);
        testing::drive::key(list, Qt::Key_Return);
        QVERIFY(!login_->mainWindow());

        testing::drive::clickRow(list, 1, true);
        const shell::CurrentUser& user = fixture_.session().user;
        QCOMPARE(user.CurrentUserCode, u"0002"_s);   // as typed, trimmed at the choice
        QCOMPARE(user.CurrentUserName, u"王芳"_s);
        QCOMPARE(user.CurrentDeptCode, u"0103"_s);
        QCOMPARE(user.CurrentPostCode, u"GW004"_s);
        QCOMPARE(user.CurrentPostName, u"经理"_s);
        QCOMPARE(user.CurrentDeptCategoryName, u"职能部门"_s);
        QCOMPARE(user.CurrentPostCategoryCode, u"01"_s);
        QVERIFY(login_->mainWindow());
    }

    void retypingTheNameHidesThePostList()
    {
        open(QString());
        login_->activateWindow();
        type(u"0002"_s, u"123"_s);
        // Clicked, as a user does: the button takes the focus.
        QTest::mouseClick(find<QPushButton>(u"cmdOK"_s), Qt::LeftButton);
        QVERIFY(find<QListWidget>(u"List1"_s)->isVisible());
        find<QLineEdit>(u"TxtUser"_s)->setFocus();
        QCoreApplication::processEvents();
        QTRY_VERIFY(!find<QListWidget>(u"List1"_s)->isVisible());
        QVERIFY(!find<QLabel>(u"Label2"_s)->isVisible());
    }

    void enterMovesToTheNextControl()
    {
        open(QString());
        login_->activateWindow();
        auto* user = find<QLineEdit>(u"TxtUser"_s);
        user->setFocus();
        QTest::keyClick(user, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), find<QLineEdit>(u"txtPassword"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), find<QPushButton>(u"cmdOK"_s));
        QVERIFY(fixture_.messages().shown.isEmpty());   // Enter did not log in
    }

    void versionTextAndCancel()
    {
        open(QString());
        QVERIFY(find<QLabel>(u"Label1"_s)->text().contains(QRegularExpression(u"^V\\d+\\.\\d+版$"_s)));
        QCOMPARE(login_->windowTitle(), u"Tresvale系统"_s);
        login_->cmdCancel_Click();
        QVERIFY(login_->programEnded());
    }

    void changeOfUserClosesInsteadOfShowingTheMainWindow()
    {
        login_ = std::make_unique<frmLogin>(fixture_.session(), QString());
        login_->onEndProgram = [] {};
        login_->setTag(u"切换"_s);
        if (login_->Form_Load())
            login_->show();
        type(u"0001"_s, u"123"_s);
        login_->cmdOK_Click();
        QCOMPARE(fixture_.session().user.CurrentPostCode, u"GW001"_s);
        QVERIFY(!login_->mainWindow());
        QVERIFY(!login_->isVisible());
    }

    // A file made before the bills' number index: the login builds it while
    // the window says so under the hourglass and goes on painting. Another
    // station holds the file's write lock meanwhile, so the upgrade waits
    // and the window is looked at while it waits; then the lock is let go.
    void olderFileIsUpgradedWhileTheWindowSaysSo()
    {
        if (fixture_.onServer())
            QSKIP("the embedded file's upgrade");
        {   // a file of today's version, made before the index
            platform::Db today;
            platform::openEmbeddedDatabase(today, fixture_.paths().embeddedDatabase(), fixture_.clock().today());
        }
        const QByteArray path = fixture_.paths().embeddedDatabase().toUtf8();
        sqlite3* station = nullptr;
        QCOMPARE(sqlite3_open_v2(path.constData(), &station, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const auto closeStation = qScopeGuard([station] { sqlite3_close(station); });
        QCOMPARE(sqlite3_exec(station, "DROP INDEX \"IX_WYZJ_ZJ_HM_数值\"", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(station, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

        open(QString());
        QVERIFY(QTest::qWaitForWindowExposed(login_.get()));
        auto* notice = find<QLabel>(u"lblUpgrade"_s);
        QVERIFY(notice);
        QVERIFY(!notice->isVisible());
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                count += e->type() == QEvent::Paint;
                return false;
            }
        } paints;
        notice->installEventFilter(&paints);
        QString seen;
        bool hourglass = false;
        // Looks until the line has been painted.
        logInWhileAStationHoldsTheFile(station, [&] {
            seen = notice->isVisible() ? notice->text() : QString();
            hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            return paints.count > 0;
        });

        QCOMPARE(seen, u"正在升级数据库文件（建立收费单号索引），请稍候……"_s);
        QVERIFY(hourglass);
        QVERIFY(paints.count > 0);
        QVERIFY(!notice->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(fixture_.session().user.CurrentPostCode, u"GW001"_s);
        QVERIFY(login_->mainWindow());
        QVERIFY(fixture_.messages().shown.isEmpty());
        QCOMPARE(fixture_.directly(u"SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'IX_WYZJ_ZJ_HM_数值'"_s),
                 QStringList{u"IX_WYZJ_ZJ_HM_数值"_s});
    }

    // A file of the last release's version whose own table keeps the date
    // order of version 3 under its name of then, rightly: the first login
    // reads the table while the window says so (another station holds the
    // file's write lock meanwhile, so the reading waits and the window is
    // looked at while it waits), and leaves the file as it was; the next
    // login, after a log-off, says nothing and reads nothing.
    void aFileInItsOwnOrderIsReadOnceWhileTheWindowSaysSo()
    {
        if (fixture_.onServer())
            QSKIP("the embedded file's upgrade");
        {
            platform::Db file;
            platform::openEmbeddedDatabase(file, fixture_.paths().embeddedDatabase(), fixture_.clock().today());
            file.exec(u"CREATE TABLE 值班记录 (工号 NVARCHAR(20), 值班日期 DATETIME COLLATE SQLDATE NOT NULL)"_s);
            file.exec(u"CREATE INDEX IX_值班记录_值班日期 ON 值班记录 (值班日期)"_s);
            file.exec(u"INSERT INTO 值班记录 VALUES ('0001', '2026/1/5'), ('0002', '2026-03-01')"_s);
        }
        const QString own = u"SELECT 工号 || '|' || 值班日期 FROM 值班记录 ORDER BY 工号"_s;
        const QStringList rows = fixture_.directly(own);
        const QByteArray path = fixture_.paths().embeddedDatabase().toUtf8();
        sqlite3* station = nullptr;
        QCOMPARE(sqlite3_open_v2(path.constData(), &station, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const auto closeStation = qScopeGuard([station] { sqlite3_close(station); });
        QCOMPARE(sqlite3_exec(station, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

        open(QString());
        QVERIFY(QTest::qWaitForWindowExposed(login_.get()));
        QString seen;
        logInWhileAStationHoldsTheFile(station, [&] {
            auto* notice = find<QLabel>(u"lblUpgrade"_s);
            seen = notice->isVisible() ? notice->text() : QString();
            return !seen.isEmpty();
        });
        QCOMPARE(seen, u"正在升级数据库文件（检查自建的表和索引的日期顺序），请稍候……"_s);
        QVERIFY(login_->mainWindow());
        QCOMPARE(fixture_.directly(own), rows);
        QCOMPARE(fixture_.directly(u"SELECT sql LIKE '%COLLATE SQLDATE%' FROM sqlite_master WHERE name = '值班记录'"_s),
                 QStringList{u"1"_s});

        delete login_->mainWindow();
        fixture_.session().db().close();
        open(QString());
        const QString untold = find<QLabel>(u"lblUpgrade"_s)->text();
        type(u"0001"_s, u"123"_s);
        QTest::mouseClick(find<QPushButton>(u"cmdOK"_s), Qt::LeftButton);
        QVERIFY(login_->mainWindow());
        QCOMPARE(find<QLabel>(u"lblUpgrade"_s)->text(), untold);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    // A file the client of structure version 3 or 4 made and its users
    // filled with other tools as well (support/PreviousReleaseFile.h): the
    // login upgrades it and the main window opens. Every row is there, a date
    // written as a number now its digits, the column the user added with its
    // values; the views, the user's own indexes and triggers are there and
    // work (a rename through the trigger that names the added column); the
    // rows of a key whose dates differ only in their writing are all kept;
    // the user's own table of dates finds its rows through its index; and
    // every index of the file holds, read through the client's connection.
    // Version 4 named today's date order by the name version 3's has: no
    // statement of the file names it so any more.
    void previousReleaseFileOpensWithAllItHeld_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("structure version 3") << 3;
        QTest::newRow("structure version 4") << 4;
    }
    void previousReleaseFileOpensWithAllItHeld()
    {
        if (fixture_.onServer())
            QSKIP("the embedded file's upgrade");
        QFETCH(int, version);
        const QString path = fixture_.paths().embeddedDatabase();
        testing::makePreviousReleaseFile(path, fixture_.clock().today(), version);
        const QStringList rows = testing::everyRow(path);
        const QString userIndex = u"CREATE INDEX IX_员工档案_离职日期_自建 ON 员工档案 (离职日期)"_s;

        open(QString());
        type(u"0001"_s, u"123"_s);
        QTest::mouseClick(find<QPushButton>(u"cmdOK"_s), Qt::LeftButton);
        QVERIFY2(fixture_.messages().shown.isEmpty(), qPrintable(fixture_.messages().shown.value(0).text));
        QVERIFY(login_->mainWindow());
        QCOMPARE(fixture_.directly(u"PRAGMA user_version"_s), QStringList{QString::number(platform::currentSchemaVersion())});

        QCOMPARE(testing::everyRow(path), rows);
        QCOMPARE(fixture_.directly(u"SELECT 职能部门编号 || '|' || 上级部门编号 || '|' || 起始日期 FROM 上级部门new"
                                   " WHERE 职能部门编号 COLLATE BINARY IN ('0901', '0902') ORDER BY 1 COLLATE BINARY"_s),
                 testing::keyRows(version));
        platform::Db& db = fixture_.session().db();
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM v"_s).toInt(), db.scalar(u"SELECT COUNT(*) FROM 员工档案"_s).toInt());
        QCOMPARE(fixture_.directly(u"SELECT sql FROM sqlite_master WHERE name = 'IX_员工档案_离职日期_自建'"_s),
                 QStringList{userIndex});
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM sqlite_master WHERE name IN ('UX_上级部门new_自建',"
                                   " 'IX_员工档案_工位', 'TR_员工档案_改名', '工位表', 'IX_值班记录_值班日期')"_s),
                 QStringList{u"5"_s});
        QCOMPARE(db.exec(u"UPDATE 员工档案 SET 离职日期 = ? WHERE 工号 = '0008'"_s, {QDate(2026, 12, 31)}), 1);
        QCOMPARE(fixture_.directly(u"SELECT 工号 || '|' || substr(离职日期, 1, 10) FROM 离职登记"_s),
                 QStringList{u"0008|2026-12-31"_s});
        QCOMPARE(db.exec(u"UPDATE 员工档案 SET 姓名 = ? WHERE 工号 = '0002'"_s, {u"王芳芳"_s}), 1);
        QCOMPARE(fixture_.directly(u"SELECT 工号 || '|' || 姓名 || '|' || 工位 FROM 改名登记"_s),
                 QStringList{u"0002|王芳芳|A-0002"_s});
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM 工位表"_s).toInt(), 3);
        QCOMPARE(db.scalar(u"SELECT 工号 FROM 值班记录 WHERE 值班日期 = ?"_s, {u"2026-03-01"_s}).toString(), u"0002"_s);
        if (version == 3)   // the key refuses a row its order of then makes one with a row it holds
            QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                     db.exec(u"INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期)"
                                             " VALUES ('0902', '03', '2026-12-12 00:00:00')"_s));
        else
            QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%SQLDATE%'"_s),
                     QStringList{u"0"_s});
        QCOMPARE(db.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    }

    // 刘洋 0004 holds GW008, to which 财务部经理 (GW003) delegates the budget
    // adjustments: after the login the menu leads to their approval window.
    void budgetAdjustmentDelegateReachesItsApproval()
    {
        catalog::registerWindows(fixture_.session());
        open(QString());
        type(u"0004"_s, u"123"_s);
        QTest::mouseClick(find<QPushButton>(u"cmdOK"_s), Qt::LeftButton);
        QCOMPARE(fixture_.session().user.CurrentPostCode, u"GW008"_s);
        auto* main = dynamic_cast<shell::MDIForm1*>(login_->mainWindow());
        QVERIFY(main);
        QVERIFY(main->menuControl(u"审批和会签"_s)->isEnabled());
        QAction* item = main->menuControl(u"预算调整审批"_s);
        QVERIFY(item->isEnabled());
        QVERIFY(item->isVisible());
        QVERIFY(!main->menuControl(u"报销单审批"_s)->isEnabled());   // only the item granted
        item->trigger();
        auto* w = main->findChild<platform::ChildWindow*>(u"frm预算调整单审批"_s);
        QVERIFY(w);
        QVERIFY(fixture_.messages().shown.isEmpty());
        fixture_.session().windows().closeAll();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFrmLogin)
#include "test_frmLogin.moc"
