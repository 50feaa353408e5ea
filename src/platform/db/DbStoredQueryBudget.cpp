// The rows and memory one statement of a StoredQueryScope may hand back.

#include "platform/db/DbShared.h"

using namespace Qt::StringLiterals;

namespace platform::dbshared {

// Charges each result row against a row limit and a byte limit: both addRow() overloads estimate a
// row's size, and add() keeps the running totals and stops the statement once one is passed. A
// limit of zero or less is off, and counting_ is true only when limiting is asked for and at least
// one limit is on.
Spending::Spending(const Db::StoredQueryBudget& budget, bool limited)
    : budget_(budget), counting_(limited && (budget.rows > 0 || budget.bytes > 0))
{
}

void Spending::addRow(sqlite3_stmt* stmt, int columns, const QString& sql, const QVariantList& values,
                      const std::source_location& where)
{
    qint64 bytes = rowBytes + columns * qint64(sizeof(QVariant));
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
        // The length is in UTF-8 bytes, never fewer than the UTF-16 units a QString needs, so
        // doubling cannot undercount: "查询" is 6 bytes, charged 12, though its QString data takes
        // 4.
        case SQLITE_TEXT: bytes += textBytes + 2 * qint64(sqlite3_column_bytes(stmt, i)); break;
        case SQLITE_BLOB: bytes += textBytes + qint64(sqlite3_column_bytes(stmt, i)); break;
        default: break;
        }
    }
    add(bytes, sql, values, where);
}

void Spending::addRow(const QVariantList& row, const QString& sql, const QVariantList& values,
                      const std::source_location& where)
{
    qint64 bytes = rowBytes + row.size() * qint64(sizeof(QVariant));
    for (const QVariant& v : row) {
        // The exact type check is what makes the cast of constData() valid.
        if (v.typeId() == QMetaType::QString)
            bytes += textBytes + 2 * qint64(static_cast<const QString*>(v.constData())->size());
        else if (v.typeId() == QMetaType::QByteArray)
            bytes += textBytes + static_cast<const QByteArray*>(v.constData())->size();
    }
    add(bytes, sql, values, where);
}

void Spending::add(qint64 bytes, const QString& sql, const QVariantList& values, const std::source_location& where)
{
    ++rows_;
    bytes_ += bytes;
    // With a limit of 1000, row 1000 passes and row 1001 throws.
    if (budget_.rows > 0 && rows_ > budget_.rows)
        throw DbError(u"查询结果超过 %1 行，已停止。请检查查询语句或缩小查询范围。"_s.arg(budget_.rows),
                      errnum::queryTimeout, sql, values, QString::fromLatin1(where.function_name()));
    if (budget_.bytes > 0 && bytes_ > budget_.bytes)
        failOverBudget(budget_, sql, values, where);
}

} // namespace platform::dbshared
