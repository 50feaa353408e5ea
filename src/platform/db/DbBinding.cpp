// The values of a statement as each engine is given them.

#include "platform/db/DbShared.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Whether Qt's SQLite driver binds the value as Null: a null value, and a
// null text, bytes, date, time or uuid, and an invalid date-time or time.
bool boundAsNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid: return static_cast<const QUuid*>(v.constData())->isNull();
    default: return false;
    }
}

} // namespace

namespace dbshared {

QVariant toBound(const QVariant& v, Engine engine)
{
    if (v.isNull())
        return v;
    switch (v.metaType().id()) {
    case QMetaType::QDate: {
        const QDateTime dt = v.toDate().startOfDay();
        return engine == Engine::Sqlite ? QVariant(canonicalDateTimeText(dt)) : QVariant(dt);
    }
    case QMetaType::QDateTime:
        return engine == Engine::Sqlite ? QVariant(canonicalDateTimeText(v.toDateTime())) : v;
    case QMetaType::Bool:
        return engine == Engine::Sqlite ? QVariant(v.toBool() ? 1 : 0) : v;
    case QMetaType::QString: {
        // The SQLite driver hands text over as UTF-16 in this machine's byte
        // order, and SQLite takes a leading U+FEFF or U+FFFE for a byte-order
        // mark: it drops the one and reads the rest of the other byte-swapped.
        // A mark of our own in front states the order and is the one dropped.
        const QString text = v.toString();
        if (engine == Engine::Sqlite && !text.isEmpty()
            && (text.front() == QChar(0xFEFF) || text.front() == QChar(0xFFFE)))
            return QVariant(QChar(0xFEFF) + text);
        return v;
    }
    default:
        return v;
    }
}

// Binds one value (after toBound) as Qt's SQLite driver binds it: bytes as
// a blob, Int and Bool as int, Double as a real, UInt and LongLong as a
// 64-bit integer, and anything else as text in UTF-16 (toBound's leading
// mark counts on that): a date-time in ISO form with milliseconds, a time as
// hh:mm:ss.zzz, the rest as its toString(). Texts and bytes are read from
// `v`, which must outlive the statement.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v)
{
    if (boundAsNull(v))
        return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(stmt, index, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, index, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::QString: {
        const auto* text = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(stmt, index, text->unicode(), int(text->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    default:
        break;
    }
    const QString text = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                         : v.typeId() == QMetaType::QTime   ? v.toTime().toString(u"hh:mm:ss.zzz")
                                                            : v.toString();
    return sqlite3_bind_text16(stmt, index, text.unicode(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
}

} // namespace dbshared

} // namespace platform
