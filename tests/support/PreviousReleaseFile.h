#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace testing {

// An embedded file as the client of structure version `version` (3 or 4)
// left it: made from that version's own statements
// (tests/platform/db/fixtures/schema_v3.sql, schema_v4.sql) and the demo
// organisation, its indexes in that version's date order, holding what users
// and other tools put into such files:
//  - a row in every table with a date column, its dates written as numbers
//    (20261212) and in the other forms stored dates take;
//  - keys that differ only in how a date is written, as that version's order
//    tells them apart (keyRows): in 上级部门new under departments 0901 and
//    0902, in office工作日志 two of 0001;
//  - a view (v, on 员工档案), an index of its own on 员工档案.离职日期, a
//    unique one on 上级部门new (职能部门编号, 起始日期, 上级部门编号) and a
//    trigger that logs every change of a leaving date into 离职登记;
//  - a column added to 员工档案 (工位, with values), an index on it, a view
//    (工位表) and a trigger (logging a rename into 改名登记) that name it;
//  - a table of its own (值班记录) whose date column names the date order
//    as that version named it (SQLDATE), with an index on it and dates whose
//    order differs between the versions ("2026/1/5" before "2026-03-01" in
//    version 4's, after it in version 3's);
//  - in version 4, tables of its own keyed by a date, by a column's UNIQUE
//    (值班安排), a column's PRIMARY KEY (假日), the table's UNIQUE (交接班)
//    and the table's UNIQUE naming that version's order on a column that
//    names none (排班), each holding '２０２６-12-12' beside '2026-12-12',
//    which that version's order held apart, and a view (七月四日值班) that compares
//    值班记录's dates in that version's order (COLLATE SQLDATE), with a
//    trigger deleting through it.
void makePreviousReleaseFile(const QString& path, const QDate& today, int version);

// The releases of structure version 5 that took files there before this
// client.
enum class VersionFiveRelease {
    // The first: each of its steps made the script's tables again from the
    // script (a file of version 3 took two such steps), with their rows and
    // the file's own indexes and triggers on them as the file held them (a
    // key whose rows today's order makes one kept in the order the client
    // knows by SQLDATE), and left the file's own tables, their indexes (in
    // the version's order, under SQLDATE) and its views as they stood. The
    // user's column on 员工档案, with what names it, is removed first where
    // the file has it: that release's upgrade failed on it.
    First,
    // The one after it, the release before this client: from version 4 it
    // gave the file's own tables, indexes and triggers today's order's name
    // (a key today's order would make one kept by its bytes) and made the
    // script's tables again keeping the user's column, but left the file's
    // views naming SQLDATE as they stood.
    Second,
};

// Takes a file of structure version `version` (3 or 4; the second release
// from 4 only) to version 5 as `release` did.
void takeToVersionFiveAsLastRelease(const QString& path, int version,
                                    VersionFiveRelease release = VersionFiveRelease::First);

// The rows of 上级部门new under 0901 and 0902 the file holds, a line each
// (职能部门编号|上级部门编号|起始日期), sorted by their bytes.
QStringList keyRows(int version);

// A connection to `path` as a station of structure version `version` has
// it: the client's functions and its text order, the date order of then
// under the name SQLDATE (the client keeps version 3's under that name;
// version 4's is the one that client compared by), and no order of any later
// name. Closed by sqlite3_close.
sqlite3* previousReleaseStation(const QString& path, int version);

// Every row of every table of the file, a line each, sorted, read past the
// client: each value as quote() gives it, a date column's as the text the
// value is (a date stored as the number 20261212 reads '20261212').
QStringList everyRow(const QString& path);

} // namespace testing
