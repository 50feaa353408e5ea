#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace platform {

class Db;

// Creates our tables on an empty database (SQL Server test servers, or the
// embedded file). The company's real database already has them. On the
// embedded file it also creates the tables and indexes an older file lacks.
void createSchema(Db& db);
// Fills a new database with the demo organisation. Its fee bills are dated
// from today: this year's months, and a household's of the years around it.
void loadDemoData(Db& db, const QDate& today);

// One step that brings an embedded file from version - 1 to version. It runs
// in one transaction of its own with the file's version written at its end.
struct UpgradeStep {
    int version = 0;
    QString name;
    std::function<void(Db&)> run;
};
// The steps in order, numbered 1, 2, ... (SchemaUpgrades.cpp).
const QList<UpgradeStep>& upgradeSteps();
// The version a file this client creates or upgrades ends at.
int currentSchemaVersion();
// What upgrade steps use to bring a table to its definition in the schema
// script: when the file's table differs from it, the table is made again from
// the script's statement, with the rows and the values of the columns both
// share, and with the script's indexes. A table the file lacks is created.
void rebuildTableFromScript(Db& db, const QString& table);
// The same for every table of the script that the file holds in another form.
void rebuildChangedTablesFromScript(Db& db);

// What opening an older embedded file has to do before the file is ready
// (an upgrade step, the tables and indexes it lacks: the bills' number index
// takes seconds over a million bills) is handed to a runner, which keeps the
// user told while it waits: `what` names the work, `work` does it, each part
// in one transaction as before, on a connection of its own, so that it may
// run on another thread. The runner returns when `work` is done and lets
// what it threw pass. Without a runner the work runs at once.
using UpgradeRunner = std::function<void(const QString& what, const std::function<void()>& work)>;

// How many characters the schema lets a text column hold: n of NVARCHAR(n),
// NCHAR(n), VARCHAR(n) or CHAR(n); 0 for a text without a limit
// (NVARCHAR(MAX)) and for a column that holds no text. The server refuses a
// longer value; the embedded file would take it. Throws AppError for a table
// or a column the schema does not have.
int textColumnLength(const QString& table, const QString& column);

// Opens the embedded database file, creating it with the schema and the demo
// organisation when it does not exist yet. An existing file made by an
// earlier version runs the upgrade steps from its version on, each in one
// transaction (a failed step leaves the file as that step found it and the
// error names the step and the file), then gets the tables and indexes it
// lacks. A file made by a newer client is refused and left untouched. A new
// file's demo bills are dated from today. An existing file's upgrade goes
// through `runner` when one is given (the connection is closed meanwhile and
// opened again after it).
// Throws AppError (DbError for the driver's failures).
void openEmbeddedDatabase(Db& db, const QString& path, const QDate& today, int timeoutSeconds = 30,
                          const UpgradeRunner& runner = {});
// The version the open embedded file holds; 0 for a file made before
// versions were kept.
int embeddedSchemaVersion(Db& db);

} // namespace platform
