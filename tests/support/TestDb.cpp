/*
 * Gives each test case a known starting state: a database with set content, new settings and
 * paths, and a session over recording services. The constructor picks the engine from the
 * environment, has buildTemplate() prepare the schema and then runs reset(), which is called again
 * for a further case. On SQLite the filled template is copied into the case's folder; on SQL
 * Server openCase() empties and refills the same tables. The other methods act on the current
 * case, so what they write or log in is gone after the next reset().
 */
#include "support/TestDb.h"

#include "platform/Application.h"

#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace testing {

namespace {

QString templateFile(const QTemporaryDir& dir)
{
    return dir.filePath(u"template.db"_s);
}

// SQLite is asked for its own catalogue, less internal tables such as sqlite_sequence. For the
// server the names are cut from the schema script with their brackets kept, so "CREATE TABLE [T1]
// (" yields "[T1]", ready to be put into a statement.
QStringList schemaTables(platform::Db& db)
{
    QStringList tables;
    if (db.engine() == platform::Engine::Sqlite) {
        for (const auto& r : db.query(u"SELECT name FROM sqlite_master WHERE type = 'table'"
                                      " AND name NOT LIKE 'sqlite%'"_s))
            tables.append(r.text(u"name"_s));
    } else {
        QFile f(u":/sql/schema.sql"_s);
        f.open(QIODevice::ReadOnly);
        static const QRegularExpression create(u"CREATE\\s+TABLE\\s+(\\[?[^\\s(\\]]+\\]?)"_s,
                                               QRegularExpression::CaseInsensitiveOption);
        auto it = create.globalMatch(QString::fromUtf8(f.readAll()));
        while (it.hasNext())
            tables.append(it.next().captured(1));
    }
    return tables;
}

} // namespace

TestDb::TestDb(Content content, const QDate& demoDay) : TestDb(content, demoDay, {}) {}

TestDb::TestDb(Content content, const QDate& demoDay, std::function<void(platform::Db&)> more)
    : content_(content), demoDay_(demoDay), more_(std::move(more))
{
    // Any value other than "odbc", or none, keeps SQLite. Asking for the server without a
    // connection string aborts the program rather than quietly testing the wrong engine.
    if (qEnvironmentVariable("QUENLOR_TEST_ENGINE") == u"odbc"_s) {
        if (qEnvironmentVariableIsEmpty("QUENLOR_TEST_ODBC"))
            qFatal("QUENLOR_TEST_ENGINE=odbc needs QUENLOR_TEST_ODBC");
        engine_ = platform::Engine::SqlServer;
    }
    if (!QSqlDatabase::isDriverAvailable(u"QSQLITE"_s))
        qFatal("The SQLite driver of Qt is missing");
    // The template has to be complete before reset(), which copies it.
    buildTemplate();
    reset();
    // Under the client's own application object, what a handler lets out is
    // shown through this database's message double, as the client shows it.
    if (platform::Application* app = platform::Application::instance())
        app->setErrorChannel(&messages_);
}

// The application can outlive this object, and messages_ goes with it, so the channel must be
// taken back. It is cleared only while it still points here; a channel set by someone else since
// then stays.
TestDb::~TestDb()
{
    if (platform::Application* app = platform::Application::instance(); app && app->errorChannel() == &messages_)
        app->setErrorChannel(nullptr);
}

QString TestDb::engineName() const
{
    return onServer() ? u"SQL Server (ODBC)"_s : u"SQLite"_s;
}

void TestDb::buildTemplate()
{
    platform::Db db;
    if (engine_ == platform::Engine::Sqlite) {
        platform::ConnectionSettings s;
        s.sqlitePath = templateFile(templateDir_);
        db.open(s);
    } else {
        platform::ConnectionSettings s;
        s.engine = platform::Engine::SqlServer;
        s.odbcConnectionString = qEnvironmentVariable("QUENLOR_TEST_ODBC");
        db.open(s);
        // Tables left on the server by an earlier run are dropped, so that createSchema() does not
        // meet them.
        for (const QString& t : schemaTables(db))
            db.exec(u"IF OBJECT_ID(N'%1', N'U') IS NOT NULL DROP TABLE %1"_s.arg(t));
    }
    platform::Transaction tx(db);
    platform::createSchema(db);
    // Records go into the template on SQLite only. On the server openCase() deletes every row and
    // loads them again for each case, so filling the tables here would be wasted.
    if (engine_ == platform::Engine::Sqlite && content_ == Content::Demo)
        platform::loadDemoData(db, demoDay_);
    if (engine_ == platform::Engine::Sqlite && more_)
        more_(db);
    tx.commit();
}

// messages_, clock_, shell_, printer_ and fileDialogs_ are cleared in place, so references to them
// stay good across a reset. The session with its db(), the paths and the body view factory are new
// objects: a reference taken before the call dangles after it.
void TestDb::reset()
{
    // The session goes first because it was given the settings, paths and factory that are
    // replaced below.
    session_.reset();
    // Replacing the old QTemporaryDir deletes the previous case's folder with its files.
    caseDir_ = std::make_unique<QTemporaryDir>();
    messages_.clear();
    clock_ = platform::Clock();
    const QString settingsFile = caseDir_->filePath(u"settings.ini"_s);
    settings_ = std::make_unique<platform::SettingsStore>(settingsFile);
    machineSettings_ = std::make_unique<platform::MachineSettings>(caseDir_->filePath(u"machine.ini"_s));
    const QString programFolder = caseDir_->filePath(u"program"_s);
    paths_ = std::make_unique<platform::AppPaths>(programFolder, programFolder);
    shell_.clear();
    printer_.reset();
    fileDialogs_.clear();
    // The factory keeps a reference to the paths, so it is made after them.
    bodyViews_ = std::make_unique<StringBodyViewFactory>(*paths_);
    session_ = std::make_unique<shell::Session>(
        platform::Services{messages_, *settings_, *paths_, clock_, shell_, printer_, fileDialogs_,
                           *machineSettings_, *bodyViews_});
    if (engine_ == platform::Engine::Sqlite) {
        // QFile::copy() does not overwrite; the new case folder holds no earlier database in its
        // way.
        QFile::copy(templateFile(templateDir_), paths_->embeddedDatabase());
    } else {
        setSetting(u"DBConfig"_s, u"Svr"_s, u"test-server"_s);
    }
    openCase();
}

// The caller owns the session and must drop it before the next reset(), which destroys the
// settings, paths and factory it was given.
std::unique_ptr<shell::Session> TestDb::otherStation(platform::Printer* printer, platform::BodyViewFactory* bodyViews)
{
    auto other = std::make_unique<shell::Session>(
        platform::Services{messages_, *settings_, *paths_, clock_, shell_, printer ? *printer : printer_, fileDialogs_,
                           *machineSettings_, bodyViews ? *bodyViews : *bodyViews_});
    // Starting from the first station's settings keeps both on the same database, whichever engine
    // is in use.
    platform::ConnectionSettings s = db().settings();
    s.timeoutSeconds = 1;
    // The tests hold the first station's transaction open in the same thread
    // while the second acts: a wait for its lock never ends in the lock, only
    // in the time-out, and a short one keeps the tests quick.
    s.lockWaitMilliseconds = 200;
    other->db().open(s);
    return other;
}

void TestDb::openCase()
{
    platform::ConnectionSettings s;
    if (engine_ == platform::Engine::Sqlite) {
        s.sqlitePath = paths_->embeddedDatabase();
    } else {
        s.engine = platform::Engine::SqlServer;
        s.odbcConnectionString = qEnvironmentVariable("QUENLOR_TEST_ODBC");
    }
    platform::Db& db = session_->db();
    db.open(s);
    if (engine_ == platform::Engine::Sqlite) {
        // The case's copy is thrown away after it: a statement outside a
        // transaction need not wait for the disk twice, nor write and delete
        // a journal file, to be as durable as nobody needs it. What the
        // statements write and what another connection sees are the same.
        db.exec(u"PRAGMA synchronous = OFF"_s);
        db.query(u"PRAGMA journal_mode = MEMORY"_s);
    } else {
        platform::Transaction tx(db);
        for (const QString& t : schemaTables(db))
            db.exec(u"DELETE FROM "_s + t);
        if (content_ == Content::Demo)
            platform::loadDemoData(db, demoDay_);
        // On the server this runs at every reset, on SQLite once for the template, so the function
        // passed in must give the same records each time it is called.
        if (more_)
            more_(db);
        tx.commit();
    }
}

namespace {
void writeIni(const QString& path, const QString& section, const QString& key, const QString& value)
{
    // Settings objects of one process on one file share what they read, so
    // the session's store sees the value at once.
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(section + u"/"_s + key, value);
    // Writes the value to the file now instead of leaving it to a later turn of the event loop.
    ini.sync();
}
} // namespace

void TestDb::setSetting(const QString& section, const QString& key, const QString& value)
{
    writeIni(settingsPath(), section, key, value);
}

void TestDb::setMachineSetting(const QString& section, const QString& key, const QString& value)
{
    // The file name must stay the one reset() gives to MachineSettings, or the session would not
    // see the value.
    writeIni(caseDir_->filePath(u"machine.ini"_s), section, key, value);
}

QString TestDb::settingsPath() const
{
    return caseDir_->filePath(u"settings.ini"_s);
}

// On SQLite this is a second, read-only connection, so it shows only what the session has
// committed; on the server it shares the session's connection and sees open changes too. Failures
// come back as text in the list: "<cannot open>", or SQLite's message when the statement does not
// compile. A NULL becomes an empty string.
QStringList TestDb::directly(const QString& sql)
{
    QStringList result;
    if (onServer()) {   // no second reader of the server here
        for (const platform::Row& r : db().query(sql))
            result.append(r.value(0).toString());
        return result;
    }
    sqlite3* handle = nullptr;
    const QByteArray path = paths().embeddedDatabase().toUtf8();
    if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand out a handle even when opening fails, and it still has to be closed.
        sqlite3_close(handle);
        return {u"<cannot open>"_s};
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        result.append(QString::fromUtf8(sqlite3_errmsg(handle)));
    else
        while (sqlite3_step(stmt) == SQLITE_ROW)
            result.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    // The statement goes before the connection, since sqlite3_close() refuses while one is open.
    // After a failed prepare it is null, which finalize accepts.
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return result;
}

// Rows are removed from the dependent tables inwards, because several deletes find their rows
// through a table that is itself emptied later. At the end SQLite's counter for the plan table is
// lowered to the highest ID left: with 7 left the next plan gets 8, with none left it gets 1.
void TestDb::withoutApprovalDemoClaims()
{
    // The underscore in LIKE stands for exactly one character, so 2026-0104-000230 and
    // 2026-0104-000233 match, but 2026-0104-00023 does not.
    const QString claims = u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 LIKE '2026-0104-00023_'"_s;
    db().exec(u"DELETE FROM 报销单审批 WHERE 报销单ID IN ("_s + claims + u")"_s);
    db().exec(u"DELETE FROM 报销单审批路径 WHERE 报销单ID IN ("_s + claims + u")"_s);
    db().exec(u"DELETE FROM 报销单明细 WHERE 报销单ID IN ("_s + claims + u")"_s);
    db().exec(u"DELETE FROM 分摊单明细表 WHERE 分摊单编号 = 'FT-2026-000231'"_s);
    db().exec(u"DELETE FROM 分摊单表 WHERE 分摊单编号 = 'FT-2026-000231'"_s);
    // The plans are found through the payment records, so they go before the records deleted next.
    db().exec(u"DELETE FROM 合同付款计划表 WHERE ID IN (SELECT 合同付款计划ID FROM 合同付款记录"
              " WHERE 凭证编号 = '2026-0104-000233')"_s);
    db().exec(u"DELETE FROM 合同付款记录 WHERE 凭证编号 = '2026-0104-000233'"_s);
    // The claims go last: the subquery above reads their IDs from this table, and would find none
    // if it were emptied earlier.
    db().exec(u"DELETE FROM 报销单表 WHERE 报销单编号 LIKE '2026-0104-00023_'"_s);
    // The contracts' demo payment plans go too, so the plan numbering stays.
    db().exec(u"DELETE FROM 合同付款记录 WHERE 凭证编号 = 'HT2024-001-01'"_s);
    db().exec(u"DELETE FROM 合同付款计划表 WHERE 合同编号 = 'HT2024-001'"_s);
    db().exec(u"DELETE FROM 合同付款记录 WHERE 凭证编号 = 'HT2026-021-01'"_s);
    db().exec(u"DELETE FROM 合同付款计划表 WHERE 合同编号 = 'HT2026-021'"_s);
    // Cases that number their own plan rows from 1 find the numbering as before.
    if (!onServer())
        db().exec(u"UPDATE sqlite_sequence SET seq = (SELECT COALESCE(MAX(ID), 0) FROM 合同付款计划表)"
                  " WHERE name = '合同付款计划表'"_s);
}

// Fills the session's user directly, without looking the codes up in the database, so they need
// not exist there. reset() makes a new session, so a case has to log in after it.
void TestDb::loginAs(const QString& code, const QString& name, const QString& deptCode, const QString& deptName,
                     const QString& deptCategory)
{
    shell::CurrentUser& u = session().user;
    // Emptied first, so that fields not set here keep nothing from an earlier user.
    u = {};
    u.CurrentUserCode = code;
    u.CurrentUserName = name;
    u.CurrentDeptCode = deptCode;
    u.CurrentDeptName = deptName;
    u.CurrentDeptCategoryCode = deptCategory;
}

} // namespace testing
