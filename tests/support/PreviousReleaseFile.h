#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace testing {

// An embedded file as the client of structure version 3 left it: made from
// that version's own statements (tests/platform/fixtures/schema_v3.sql) and
// the demo organisation, its date columns of numeric affinity under the date
// order of then, holding what users and other tools put into such files:
//  - a row in every table with a date column, its dates written as numbers
//    (20261212) and in the other forms stored dates take;
//  - keys that differ only in how a date is written: 上级部门new holds two
//    rows of department 0901 (20261212 beside '2026-12-12') and two of 0902
//    ('2026/12/12' beside '2026-12-12'), office工作日志 two of 0001;
//  - a view (v, on 员工档案), an index of its own on 员工档案.离职日期, a
//    unique one on 上级部门new (职能部门编号, 起始日期, 上级部门编号) and a
//    trigger that logs every change of a leaving date into 离职登记.
void makePreviousReleaseFile(const QString& path, const QDate& today);

// A connection to `path` as a station of structure version 3 has it: the
// client's functions and its text order, the date order of then under its
// name of then (which the client keeps), and no order of any later name.
// Closed by sqlite3_close.
sqlite3* previousReleaseStation(const QString& path);

// Every row of every table of the file, a line each, sorted, read past the
// client: each value as quote() gives it, a date column's as the text the
// value is (a date stored as the number 20261212 reads '20261212').
QStringList everyRow(const QString& path);

} // namespace testing
