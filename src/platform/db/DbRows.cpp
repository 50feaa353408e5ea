// A result row and a row being read: its columns by name or position, its values typed.

#include "platform/db/DbShared.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace platform {

// Hands out the values of a result row in two shapes. Db::forEach moves one RowView over the rows,
// reading the SQLite statement's current row directly when there is one and the driver's list of
// values otherwise. RowView::row() copies that row into a Row, applying the column kinds found
// from the declared types, and Db::query collects these. Both shapes refuse a position outside the
// row with an AppError. A RowView shows a row only until the statement steps on, while a Row owns
// its values and shares the name map with its siblings.
Row::Row(std::shared_ptr<const QHash<QString, int>> columns, QVariantList values)
    : columns_(std::move(columns)), values_(std::move(values))
{
}

bool Row::has(const QString& column) const
{
    return columns_ && columns_->contains(column.toCaseFolded());
}

// The quiet lookup: -1 for an unknown name or a row without columns, where value() throws. Names
// match in any letter case, because Db::forEach stores them case-folded.
int Row::indexOf(const QString& column) const
{
    if (!columns_)
        return -1;
    const auto it = columns_->constFind(column.toCaseFolded());
    return it == columns_->cend() ? -1 : *it;
}

QVariant Row::value(int index) const
{
    if (index < 0 || index >= values_.size())
        throw AppError(errnum::generic, u"列序号超出范围: %1"_s.arg(index));
    return values_.at(index);
}

QVariant Row::value(const QString& column) const
{
    // The empty iterator only gives both branches one type; the check of columns_ comes first
    // below, so it is never compared or read.
    const auto it = columns_ ? columns_->constFind(column.toCaseFolded()) : QHash<QString, int>::const_iterator{};
    if (!columns_ || it == columns_->cend())
        throw AppError(errnum::generic, u"结果中没有列: "_s + column);
    return values_.at(*it);
}

bool Row::isNull(const QString& column) const { return value(column).isNull(); }
QString Row::text(const QString& column) const
{
    const int index = indexOf(column);
    return index < 0 ? value(column).toString() : textAt(index);   // value() throws for the missing column
}
// Null gives an empty text, a date loses its milliseconds, and a bit reads "True" or "False".
QString Row::textAt(int index) const
{
    const QVariant v = value(index);
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? u"True"_s : u"False"_s;
    return v.toString();
}
qint64 Row::integer(const QString& column) const { return value(column).toLongLong(); }
double Row::number(const QString& column) const { return value(column).toDouble(); }
// A text is false when it is empty or "0" with or without blanks around it, or "false" in any
// letter case; other values go by QVariant's own conversion. Null reads as false.
bool Row::flag(const QString& column) const
{
    const QVariant v = value(column);
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed() != u"0"_s && !v.toString().trimmed().isEmpty()
            && v.toString().compare(u"false"_s, Qt::CaseInsensitive) != 0;
    return v.toBool();
}
// A value that is no date gives an invalid QDateTime, and date() then an invalid QDate; only a
// missing column throws.
QDateTime Row::dateTime(const QString& column) const { return toDateTime(value(column)); }
QDate Row::date(const QString& column) const { return dateTime(column).date(); }
QByteArray Row::bytes(const QString& column) const { return value(column).toByteArray(); }

namespace dbshared {

ColumnKind sqliteColumnKind(sqlite3_stmt* stmt, int column)
{
    // SQLite knows a declared type only for a result column taken straight from a table column. An
    // expression such as MAX(d) has none, so its value stays as stored, even over dates.
    const char* decl = stmt ? sqlite3_column_decltype(stmt, column) : nullptr;
    if (!decl)
        return ColumnKind::Plain;
    const QByteArray t = QByteArray(decl).toUpper();
    // The prefix lets DATETIME2(3) count as a date too, whereas DATE must match whole.
    if (t.startsWith("DATETIME") || t == "DATE" || t.startsWith("SMALLDATETIME"))
        return ColumnKind::DateTime;
    if (t == "BIT")
        return ColumnKind::Bit;
    return ColumnKind::Plain;
}

} // namespace dbshared

// A text of the statement's current row, as the UTF-8 the file holds rather
// than through SQLite's UTF-16, which turns U+FFFE and U+FFFF into U+FFFD.
static QString sqliteText(sqlite3_stmt* stmt, int column)
{
    // The text is asked for before its size: this call may convert the value to UTF-8, and the
    // byte count must be that of the converted form.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int size = sqlite3_column_bytes(stmt, column);
    // A leading U+FEFF is part of the text, not a byte-order mark to drop.
    if (size >= 3 && text[0] == '\xEF' && text[1] == '\xBB' && text[2] == '\xBF') {
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return QString(utf8(QByteArrayView(text, size)));
    }
    return QString::fromUtf8(text, size);
}

// A value of the statement's current row as Qt's SQLite driver gives it
// (whole numbers as qlonglong, reals as double, Null as a Null text, blobs as
// bytes), except texts, which are read by sqliteText.
static QVariant sqliteValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        // Built from the type alone, the variant is null; in Qt 6 one holding an empty QString
        // would not be, and the isNull() checks rely on it.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        // Copies the bytes, since SQLite's buffer lasts only until the statement steps or is
        // reset.
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant(sqliteText(stmt, column));
    }
}

// A stored value as the rows of query() carry it: a date column's value as a
// date, a bit as true or false.
static QVariant typedValue(QVariant v, ColumnKind kind)
{
    if (!v.isNull() && kind == ColumnKind::DateTime) {
        const QDateTime dt = toDateTime(v);
        // A text in a date column that reads as no date is kept as it is, so nothing stored is
        // lost.
        if (dt.isValid())
            v = dt;
    } else if (!v.isNull() && kind == ColumnKind::Bit) {
        v = v.toLongLong() != 0;
    }
    return v;
}

int RowView::size() const { return reading_.size; }

// Runs ahead of each read by position, because SQLite leaves the result for a column out of range
// undefined.
static void checkColumn(const RowView& view, int column)
{
    if (column < 0 || column >= view.size())
        throw AppError(errnum::generic, u"列序号超出范围: %1"_s.arg(column));
}

bool RowView::isNull(int column) const
{
    checkColumn(*this, column);
    return reading_.stmt ? sqlite3_column_type(reading_.stmt, column) == SQLITE_NULL
                         : reading_.values->at(column).isNull();
}

QVariant RowView::value(int column) const
{
    checkColumn(*this, column);
    return reading_.stmt ? sqliteValue(reading_.stmt, column) : reading_.values->at(column);
}

// The value without the column kind applied: a BIT column holding 1 reads "1" here, but "True"
// through row() and Row::textAt.
QString RowView::text(int column) const
{
    checkColumn(*this, column);
    if (!reading_.stmt)
        return reading_.values->at(column).toString();
    switch (sqlite3_column_type(reading_.stmt, column)) {
    case SQLITE_TEXT:
        return sqliteText(reading_.stmt, column);
    case SQLITE_NULL:
        return {};
    default:
        return sqliteValue(reading_.stmt, column).toString();
    }
}

// Equal texts across rows share one QString through the caller's hash, keyed by their UTF-8 bytes.
QString RowView::text(int column, QHash<QByteArray, QString>& shared) const
{
    checkColumn(*this, column);
    if (!reading_.stmt || sqlite3_column_type(reading_.stmt, column) != SQLITE_TEXT) {
        const QString value = text(column);
        return *shared.insert(value.toUtf8(), value);
    }
    const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(reading_.stmt, column));
    const int size = sqlite3_column_bytes(reading_.stmt, column);
    // The key borrows SQLite's bytes for the lookup alone, so a text already known is neither
    // copied nor decoded.
    const auto known = shared.constFind(QByteArray::fromRawData(bytes, size));
    if (known != shared.constEnd())
        return *known;
    // The key kept in the hash needs its own copy, as it outlives the current row.
    return *shared.insert(QByteArray(bytes, size), sqliteText(reading_.stmt, column));
}

// Null reads as 0 from either source; isNull() tells the two apart.
qint64 RowView::integer(int column) const
{
    checkColumn(*this, column);
    return reading_.stmt ? qint64(sqlite3_column_int64(reading_.stmt, column))
                         : reading_.values->at(column).toLongLong();
}

Row RowView::row() const
{
    QVariantList values;
    values.reserve(reading_.size);
    // On the server every kind is Plain, so the driver's values pass through unchanged.
    for (int i = 0; i < reading_.size; ++i)
        values.append(typedValue(value(i), reading_.kinds[size_t(i)]));
    return Row(reading_.columns, std::move(values));
}

} // namespace platform
