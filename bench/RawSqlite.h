#pragma once

// Straight SQLite for the benchmarks: filling the embedded file fast, and
// running a statement of ours on it without the client's Db in between.

#include "platform/db/Db.h"
#include "platform/db/SqliteFunctions.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline std::string utf8(const QString& s) { return s.toStdString(); }

inline void check(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// One prepared insert, run once per row.
class Insert {
public:
    Insert(sqlite3* db, const char* sql) : db_(db) { check(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr), db, sql); }
    ~Insert() { sqlite3_finalize(stmt_); }
    Insert& text(int i, const std::string& v)
    {
        sqlite3_bind_text(stmt_, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& number(int i, qint64 v)
    {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Insert& null(int i)
    {
        sqlite3_bind_null(stmt_, i);
        return *this;
    }
    void run()
    {
        check(sqlite3_step(stmt_), db_, "insert");
        sqlite3_reset(stmt_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A connection of our own on the embedded file, knowing the server's
// functions and collations that the schema's columns and indexes use.
struct RawConnection {
    sqlite3* db = nullptr;
    std::function<QDateTime()> now;
    RawConnection(const QString& path, std::function<QDateTime()> clock) : now(std::move(clock))
    {
        check(sqlite3_open_v2(utf8(path).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
        platform::registerSqlServerFunctions(db, &now);
    }
    ~RawConnection() { sqlite3_close(db); }
    void exec(const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }
    // The statements that made the indexes of the document tables, which
    // are dropped while the rows go in and made again afterwards (a sorted
    // build instead of a million inserts at random places).
    std::vector<std::pair<std::string, std::string>> documentIndexes()
    {
        std::vector<std::pair<std::string, std::string>> indexes;
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db,
                                 "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"
                                 " AND tbl_name IN ('XZ文件记录', 'XZ文件流转情况', 'XZ文件附件')",
                                 -1, &stmt, nullptr),
              db, "indexes");
        while (sqlite3_step(stmt) == SQLITE_ROW)
            indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                                 reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        sqlite3_finalize(stmt);
        return indexes;
    }
    // Scratch data: no journal to keep, and a cache that holds the whole
    // batch. Empties the document tables and the delegations and drops the
    // document tables' indexes inside one transaction; answers the indexes
    // for endDocumentFill to make again.
    std::vector<std::pair<std::string, std::string>> beginDocumentFill()
    {
        exec("PRAGMA journal_mode = OFF");
        exec("PRAGMA synchronous = OFF");
        exec("PRAGMA cache_size = -1000000");
        exec("BEGIN IMMEDIATE");
        for (const char* table : {"XZ文件附件", "XZ文件流转情况", "XZ文件记录", "权限委托设置"})
            exec(("DELETE FROM " + std::string(table)).c_str());
        auto indexes = documentIndexes();
        for (const auto& index : indexes)
            exec(("DROP INDEX \"" + index.first + "\"").c_str());
        return indexes;
    }
    void endDocumentFill(const std::vector<std::pair<std::string, std::string>>& indexes)
    {
        for (const auto& index : indexes)
            exec(index.second.c_str());
        exec("COMMIT");
    }
    // Prepares a statement, binds its values (texts, numbers, date-times in
    // the embedded canonical form), reads every column of every row and
    // finalises it; answers the bytes read.
    std::size_t readAll(const std::string& sql, const QVariantList& values)
    {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr), db, "prepare");
        std::vector<std::string> texts;
        texts.reserve(std::size_t(values.size()));
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate) {
                texts.push_back(utf8(platform::canonicalDateTimeText(platform::toDateTime(v))));
            } else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong) {
                sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                texts.emplace_back();
                continue;
            } else {
                texts.push_back(utf8(v.toString()));
            }
            sqlite3_bind_text(stmt, i + 1, texts.back().c_str(), int(texts.back().size()), SQLITE_STATIC);
        }
        std::size_t bytes = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
                bytes += std::size_t(sqlite3_column_bytes(stmt, c)) + (sqlite3_column_text(stmt, c) ? 1 : 0);
        sqlite3_finalize(stmt);
        check(rc, db, "step");
        return bytes;
    }
    // Runs one statement as the client's Db sends it to the embedded file:
    // values bound by their kind (Null, whole number, real, date-time in the
    // canonical form, flag as 1 or 0, else text), every column of every row
    // read.
    void runAsClient(const QString& sql, const QVariantList& values)
    {
        const std::string text = utf8(sql);
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db, text.c_str(), int(text.size()), &stmt, nullptr), db, "prepare");
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            const int at = i + 1;
            switch (v.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                if (v.isNull())
                    sqlite3_bind_null(stmt, at);
                else
                    sqlite3_bind_int64(stmt, at, v.toLongLong());
                break;
            case QMetaType::Bool: sqlite3_bind_int(stmt, at, v.toBool() ? 1 : 0); break;
            case QMetaType::Double: sqlite3_bind_double(stmt, at, v.toDouble()); break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const std::string t = utf8(platform::canonicalDateTimeText(platform::toDateTime(v)));
                sqlite3_bind_text(stmt, at, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString t = v.toString();
                if (v.isNull() || t.isNull()) {
                    sqlite3_bind_null(stmt, at);
                    break;
                }
                const std::string u = utf8(t);
                sqlite3_bind_text(stmt, at, u.c_str(), int(u.size()), SQLITE_TRANSIENT);
            }
            }
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
                sqlite3_column_bytes(stmt, c);
        sqlite3_finalize(stmt);
        check(rc, db, "step");
    }
};

} // namespace bench
