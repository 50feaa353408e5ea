#pragma once

#include "platform/db/Db.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

// What the database file holds, read with SQLite's own library past the
// client. Columns of a row are joined by "|"; a blob reads as its bytes.
inline QStringList signoffReadBack(const platform::Db& db, const QString& sql, const QStringList& values = {})
{
    using namespace Qt::StringLiterals;
    sqlite3* file = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(db.settings().sqlitePath.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK)
        qFatal("readBack cannot open");
    // The file's text and date columns name the client's collations; the
    // values compared here are written exactly, so plain bytes will do.
    const auto bytewise = [](void*, int l, const void* a, int r, const void* b) {
        const int c = memcmp(a, b, size_t(std::min(l, r)));
        return c != 0 ? c : l - r;
    };
    sqlite3_create_collation(file, platform::serverCollation, SQLITE_UTF8, nullptr, bytewise);
    sqlite3_create_collation(file, platform::dateCollation, SQLITE_UTF8, nullptr, bytewise);
    if (sqlite3_prepare_v2(file, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("readBack: %s", sqlite3_errmsg(file));
    QList<QByteArray> bound;
    for (int i = 0; i < values.size(); ++i) {
        bound.append(values[i].toUtf8());
        sqlite3_bind_text(st, i + 1, bound.last().constData(), int(bound.last().size()), SQLITE_STATIC);
    }
    QStringList rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(st, c));
            cells << (sqlite3_column_type(st, c) == SQLITE_NULL ? u"<null>"_s
                                                                 : QString::fromUtf8(text, sqlite3_column_bytes(st, c)));
        }
        rows << cells.join(u'|');
    }
    sqlite3_finalize(st);
    sqlite3_close(file);
    return rows;
}

