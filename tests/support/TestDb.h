#pragma once

#include "platform/core/AppPaths.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/printing/RecordingPrinter.h"
#include "platform/core/Settings.h"
#include "shell/Session.h"
#include "support/RecordingMessages.h"
#include "support/RecordingShell.h"
#include "support/ScriptedFileDialogs.h"
#include "support/StringBodyView.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace testing {

// A database for one test program: our schema (and, when asked, the demo
// organisation) built once into a template file; reset() gives each case a
// fresh copy in a fresh program folder, with a settings file of its own.
//
// With QUENLOR_TEST_ENGINE=odbc and QUENLOR_TEST_ODBC holding an ODBC
// connection string, the same cases run on that SQL Server instead: the
// schema is created there once and reset() empties and refills the tables.
class TestDb {
public:
    enum class Content { SchemaOnly, Demo };
    // The day the demo's fee bills are dated from: a day of 2026, the year
    // the cases that read them fix their clocks in.
    static QDate standardDemoDay() { return QDate(2026, 3, 12); }
    explicit TestDb(Content content = Content::Demo, const QDate& demoDay = standardDemoDay());
    // With records of a program's own (`more`) added after the demo's, into
    // the file built once per program that each case copies.
    TestDb(Content content, const QDate& demoDay, std::function<void(platform::Db&)> more);
    ~TestDb();

    // A fresh database and program folder for the next case.
    void reset();

    platform::Db& db() { return session_->db(); }
    shell::Session& session() { return *session_; }
    RecordingMessages& messages() { return messages_; }
    RecordingShell& shell() { return shell_; }
    platform::RecordingPrinter& printer() { return printer_; }
    ScriptedFileDialogs& fileDialogs() { return fileDialogs_; }
    // The body views the windows created, each answering from a string.
    StringBodyViewFactory& bodyViews() { return *bodyViews_; }
    platform::Clock& clock() { return clock_; }
    platform::AppPaths& paths() { return *paths_; }
    // The settings file the session reads; write values with setSetting().
    void setSetting(const QString& section, const QString& key, const QString& value);
    QString settingsPath() const;
    // The machine-wide settings (only an administrator's to write) the session reads.
    void setMachineSetting(const QString& section, const QString& key, const QString& value);
    bool onServer() const { return engine_ == platform::Engine::SqlServer; }
    // The first column of a query's rows as text, read from the file through
    // SQLite's own library rather than through the client's Db (which alone
    // knows the server's collation: compare no text column without COLLATE
    // BINARY, count an indexed table NOT INDEXED). On the server, the Db.
    QStringList directly(const QString& sql);
    // The session's user: a staff member of a department.
    void loginAs(const QString& code, const QString& name, const QString& deptCode, const QString& deptName,
                 const QString& deptCategory);
    // Takes the demo's claims on their approval routes (2026-0104-00023x),
    // with their steps, allocation sheet and contract payment, out of the
    // case's database, for cases written against the claims before them.
    void withoutApprovalDemoClaims();
    // A second station on the case's database: a session of its own, with
    // its own connection, that gives up on a lock after a second instead of
    // waiting; it shares this one's services and clock, and prints on
    // `printer` and shows bodies on `bodyViews` when they are given.
    std::unique_ptr<shell::Session> otherStation(platform::Printer* printer = nullptr,
                                                 platform::BodyViewFactory* bodyViews = nullptr);
    // The engine the cases run on, for a line in the test log.
    QString engineName() const;

private:
    void buildTemplate();
    void openCase();

    Content content_;
    QDate demoDay_;
    std::function<void(platform::Db&)> more_;
    platform::Engine engine_ = platform::Engine::Sqlite;
    QTemporaryDir templateDir_;
    std::unique_ptr<QTemporaryDir> caseDir_;
    RecordingMessages messages_;
    RecordingShell shell_;
    platform::RecordingPrinter printer_;
    ScriptedFileDialogs fileDialogs_;
    platform::Clock clock_;
    std::unique_ptr<platform::SettingsStore> settings_;
    std::unique_ptr<platform::MachineSettings> machineSettings_;
    std::unique_ptr<platform::AppPaths> paths_;
    std::unique_ptr<StringBodyViewFactory> bodyViews_;
    std::unique_ptr<shell::Session> session_;
};

} // namespace testing
