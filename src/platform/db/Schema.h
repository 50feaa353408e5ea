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
// in one transaction of its own with the file's version written at its end,
// told the version the file stood at as its upgrade began (`from`): what a
// file of that version holds decides what the step keeps of it.
//
// A file's version is what a client must know to use it: a client refuses a
// file of a later version than it knows. A step whose work a client of the
// version before reads and writes as it should (it puts in order what an
// earlier release left out of order, in the form that release knows) has
// `needed`, and moves no version: the file stays one the release before
// writes. Such a step is asked at every start of a file below its number
// whether the file needs it (told the version the file stands at), and runs,
// in its own transaction, only where it does; a file a client stamped with
// its number stands at the version before it. Where only a long look at the
// file's rows tells whether it needs the step, the step makes that look
// itself as it runs, on the upgrade's way (told to the user as `looking`),
// and works only where it finds it must.
enum class StepNeed {
    No,       // the file needs nothing of the step
    Yes,      // the step has work in the file
    ToLook,   // the step looks at the file's rows to tell
};
struct UpgradeStep {
    int version = 0;
    QString name;
    std::function<void(Db& db, int from)> run;
    std::function<StepNeed(Db& db, int from)> needed = {};
    // What the user is told while the step looks (StepNeed::ToLook).
    QString looking = {};
};
// The steps in order, numbered 1, 2, ... (SchemaUpgrades.cpp).
const QList<UpgradeStep>& upgradeSteps();
// The version a file this client creates or upgrades ends at: that of the
// last step that moves the version.
int currentSchemaVersion();
// The newest version this client knows: its last step's number. A file of a
// later one was made by a newer client.
int newestSchemaVersion();
// What upgrade steps use to bring a table to its definition in the schema
// script: when the file's table differs from it, the table is made again from
// the script's statement with every row, the script's indexes and the file's
// own indexes and triggers on it, views and triggers that name it still
// naming it. A table the file lacks is created. `from` is the version the
// file stood at as its upgrade began:
//  - the file keeps every column it holds that the script lacks (a user's
//    or a tool's), with its values, after the script's columns; a file older
//    than version 2 was made by the client's earlier scripts, and the columns
//    they had that the script dropped stay behind;
//  - a unique key (an index's, the table's primary key or UNIQUE, a column's
//    own, which then becomes a constraint of the table) whose rows today's
//    date order (dateCollation) would make one keeps its date columns in an
//    order that holds them apart and that a station still open on the file
//    compares exactly as the file's index holds it: up to version 3 the
//    order of then, under its name of then
//    (previousDateCollation), which the client keeps; from version 4 on, or
//    where the rows do not stand apart in that order, their bytes (BINARY);
//  - a file of version 4 held today's date order under the name the order
//    of version 3 has (a client of version 4 compares it so): the columns,
//    indexes, triggers and views of its own that name that order take
//    today's name.
void rebuildTableFromScript(Db& db, const QString& table, int from);
// The same for every table of the script that the file holds in another
// form; on a file of version 4 first for the file's own tables, indexes,
// triggers and views that name the date order by the name it had there.
void rebuildChangedTablesFromScript(Db& db, int from);
// Whether a file of version 5 is one a release took from version 4 leaving
// its own objects, or some of them, naming the date order by its name of
// version 3, though they held version 4's order (today's): objects of its
// own name today's order (a table, an index, a trigger or a view: the
// release before this client renamed all but its views) while others still
// name the old one; or only views and triggers name the old one (a file
// that came up from version 3 with such a view is not told apart, and its
// views take today's order too); or its own indexes that compare by the old
// name do not hold their rows in that order (the release before that renamed
// nothing). The engine says what compares by which order (a column, a key's
// part); a view's or a trigger's statement, what it names. The last needs a
// look at every row of those indexes' tables (ToLook): a file found in order
// is marked so beside it (ownObjectsInTodaysOrder), and is not looked at
// again while those tables and their indexes stand as they were looked at.
StepNeed ownObjectsNeedTodaysOrder(Db& db);
// Where it is such a file, its own tables, indexes, triggers and views that
// name the old order are made again naming today's order, as a file of
// version 4 has them; any other is left as it is. A file whose indexes were
// looked at and found in order is marked so.
void ownObjectsInTodaysOrder(Db& db);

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
