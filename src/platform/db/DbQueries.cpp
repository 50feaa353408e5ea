// query, forEach, first, scalar, exec and insert: the calls every service makes.

#include "platform/db/DbShared.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace platform {

dbshared::StatementCache* Db::statementCache()
{
    return storedQueryScopes_ == 0 ? &d_->statements : nullptr;
}

Rows Db::query(const QString& sql, const QVariantList& values, std::source_location where)
{
    Rows rows;
    forEach(sql, values, [&rows](const RowView& view) { rows.append(view.row()); }, where);
    return rows;
}

void Db::forEach(const QString& sql, const QVariantList& values, const std::function<void(const RowView&)>& each,
                 std::source_location where)
{
    if (observer_)
        observer_(sql, values);
    RowView::Reading reading;
    const RowView view(reading);
    auto columns = std::make_shared<QHash<QString, int>>();
    if (engine() == Engine::Sqlite) {
        // The rows straight from the statement: a copy of each value by a
        // driver, and then ours, would cost more than the statement itself
        // on a list of thousands of rows.
        startStoredQueryClock();
        const bool preparationBounded = preparingStoredQuery_;
        int preparation = -1;   // the engine's answer to the preparation; -1 before it has one
        // The longest value the statement's time lets the engine go through,
        // where that is below the scope's.
        dbshared::ValueBound valueBound;
        const auto valuesBack = qScopeGuard([&] {
            if (valueBound.bytes >= 0)
                sqlite3_limit(d_->embedded, SQLITE_LIMIT_LENGTH, valueBound.before);
        });
        // A row made past the deadline without the engine looking (the
        // collation's answer by length, a long block refused) is no answer.
        const WatchedStatement watched(storedQueryScopes_ > 0 ? &d_->deadline : nullptr);
        const auto overrun = [&] {
            if (d_->deadline.overrun)
                dbshared::failTimedOut(storedQueryLimit_, sql, values, where);
        };
        try {
            dbshared::EmbeddedStatement statement(
                d_->embedded, d_->guard, sql, values, where,
                [&](int prepared) {
                    preparation = prepared;
                    if (prepared == SQLITE_OK && storedQueryScopes_ > 0)
                        valueBound = dbshared::boundStoredQueryValues(d_->embedded, sql, storedQueryLimit_);
                    storedQueryPrepared();
                },
                statementCache());
            sqlite3_stmt* stmt = reading.stmt = statement.handle();
            const int n = reading.size = sqlite3_column_count(stmt);
            // Named as Qt's driver names them (without double quotes); the
            // first of two equal names wins.
            for (int i = n - 1; i >= 0; --i)
                columns->insert(QString(reinterpret_cast<const QChar*>(sqlite3_column_name16(stmt, i)))
                                    .remove(u'"')
                                    .toCaseFolded(),
                                i);
            reading.columns = std::move(columns);
            reading.kinds.reserve(size_t(n));
            for (int i = 0; i < n; ++i)
                reading.kinds.push_back(dbshared::sqliteColumnKind(stmt, i));
            dbshared::Spending spending(storedQueryBudget_, storedQueryScopes_ > 0);
            for (bool onRow = statement.onRow(); onRow; onRow = statement.next()) {
                overrun();
                if (spending.counting())
                    spending.addRow(stmt, n, sql, values, where);
                // What the caller does with the row is not the statement's
                // work: its reading of the row, and whatever it runs on this
                // connection or another meanwhile, keep no watch of this
                // statement's (each statement of a scope sets its own).
                const WatchedStatement unwatched(nullptr);
                each(view);
            }
            overrun();
        } catch (const DbError& e) {
            storedQueryPrepared();
            const int code = e.number() >= 0 ? e.number() & 0xff : -1;   // the engine's own codes only
            if (storedQueryScopes_ == 0)
                throw;
            overrun();
            if (code == SQLITE_INTERRUPT && d_->deadline.deadline.hasExpired())
                dbshared::failTimedOut(storedQueryLimit_, sql, values, where);
            // A text longer than the scope lets the engine prepare, or a
            // preparation that took more memory than it may.
            if (preparation != -1 && preparation != SQLITE_OK) {
                if (code == SQLITE_TOOBIG && sql.toUtf8().size() > dbshared::storedQueryTextBytes)
                    dbshared::failTooLong(sql, values, where);
                if (code == SQLITE_NOMEM && preparationBounded)
                    dbshared::failTooComplex(sql, values, where);
            }
            // A value longer than the statement's time lets the engine go
            // through.
            if (code == SQLITE_TOOBIG && valueBound.bytes >= 0)
                dbshared::failValueTooLong(valueBound.bytes, storedQueryLimit_, sql, values, where);
            // A value longer than the scope lets the engine make, or more
            // memory than it lets the engine take.
            if ((code == SQLITE_TOOBIG || code == SQLITE_NOMEM) && storedQueryBudget_.bytes > 0)
                dbshared::failOverBudget(storedQueryBudget_, sql, values, where);
            if (d_->refusal.refused)
                dbshared::failRefused(d_->refusal.function, sql, values, where);
            throw;
        }
        return;
    }
    QSqlQuery q = dbshared::run(d_->database(), engine(), sql, values, where, serverQueryTimeout());
    const QSqlRecord record = q.record();
    const int n = reading.size = record.count();
    for (int i = n - 1; i >= 0; --i)   // the first of two equal names wins
        columns->insert(record.fieldName(i).toCaseFolded(), i);
    reading.columns = std::move(columns);
    reading.kinds.assign(size_t(n), ColumnKind::Plain);
    // The columns the driver reads as text under the high precision: decimal
    // and floating-point numbers.
    std::vector<bool> numbers(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        numbers[size_t(i)] = record.field(i).metaType().id() == QMetaType::Double;
    QVariantList current;
    reading.values = &current;
    dbshared::Spending spending(storedQueryBudget_, storedQueryScopes_ > 0);
    while (q.next()) {
        current.clear();
        for (int i = 0; i < n; ++i)
            current.append(numbers[size_t(i)] ? serverDecimal(q.value(i)) : q.value(i));
        if (spending.counting())
            spending.addRow(current, sql, values, where);
        each(view);
    }
    if (q.lastError().isValid())
        dbshared::failOnServer(q.lastError().text(), q, serverQueryTimeout(), sql, values, where);
}

std::optional<Row> Db::first(const QString& sql, const QVariantList& values, std::source_location where)
{
    Rows rows = query(sql, values, where);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QVariant Db::scalar(const QString& sql, const QVariantList& values, std::source_location where)
{
    const auto row = first(sql, values, where);
    return row && row->size() > 0 ? row->value(0) : QVariant();
}

int Db::exec(const QString& sql, const QVariantList& values, std::source_location where)
{
    if (const QString counting = dialect_.countingChanges(sql); !counting.isEmpty())
        return scalar(counting, values, where).toInt();
    if (observer_)
        observer_(sql, values);
    if (engine() == Engine::Sqlite) {
        const dbshared::EmbeddedStatement statement(d_->embedded, d_->guard, sql, values, where, {},
                                                    statementCache());
        // As the driver answered: what the connection's last finished write
        // changed, which a read or a table made leaves as it was.
        return sqlite3_changes(d_->embedded);
    }
    return dbshared::run(d_->database(), engine(), sql, values, where).numRowsAffected();
}

qint64 Db::insert(const QString& sql, const QVariantList& values, const QString& idColumn,
                  std::source_location where)
{
    const QString text = dialect_.insertReturningId(sql, idColumn);
    const auto row = first(text, values, where);
    if (!row)
        throw DbError(u"插入语句没有返回新的标识"_s, errnum::generic, text, values,
                      QString::fromLatin1(where.function_name()));
    return row->value(0).toLongLong();
}

} // namespace platform
