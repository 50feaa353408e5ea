// Reading back what the client wrote, past the client's own reader.
#pragma once

#include "platform/db/Db.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <sqlite3.h>

namespace testsupport {

// What the database holds, read past the client: with SQLite's own library
// from the file, or over a connection of its own on the server. Each row's
// columns are joined by "|".
inline QStringList readBack(const platform::Db& db, const QString& sql, const QList<qint64>& values)
{
    using namespace Qt::StringLiterals;
    QStringList rows;
    if (db.engine() == platform::Engine::SqlServer) {
        const QString name = u"readBack"_s;
        {
            QSqlDatabase odbc = QSqlDatabase::addDatabase(u"QODBC"_s, name);
            odbc.setDatabaseName(db.settings().odbcConnectionString);
            if (!odbc.open())
                qFatal("readBack cannot connect");
            QSqlQuery q(odbc);
            q.prepare(sql);
            for (qint64 v : values)
                q.addBindValue(v);
            if (!q.exec())
                qFatal("readBack cannot read");
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    cells << q.value(i).toString();
                rows << cells.join(u'|');
            }
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }
    sqlite3* file = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(db.settings().sqlitePath.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK
        || sqlite3_prepare_v2(file, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("readBack: %s", sqlite3_errmsg(file));
    for (int i = 0; i < values.size(); ++i)
        sqlite3_bind_int64(st, i + 1, values[i]);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        rows << cells.join(u'|');
    }
    sqlite3_finalize(st);
    sqlite3_close(file);
    return rows;
}

} // namespace testsupport
