/*
 * Builds the exceptions and sorts caught ones by their codes. The derived constructors pass number
 * and text down to AppError, which keeps the text twice: as UTF-8 for what(), as a QString for
 * description().
 */
#include "platform/core/AppError.h"

namespace platform {

AppError::AppError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

DbError::DbError(const QString& driverText, int nativeCode, const QString& sql,
                 const QVariantList& values, const QString& function, const QString& state)
    : AppError(nativeCode, driverText), sql_(sql), values_(values), function_(function), state_(state)
{
}

StoredQueryRefusal::StoredQueryRefusal(const QString& text, const QString& refusedFunction, const QString& sql,
                                       const QVariantList& values, const QString& function)
    : DbError(text, errnum::storedQueryRefused, sql, values, function), refusedFunction_(refusedFunction)
{
}

void throwInvalidValue()
{
    throw AppError(invalidValueError, QStringLiteral("无效的属性值"));
}

void throwInvalidIndex()
{
    throw AppError(invalidIndexError, QStringLiteral("下标越界"));
}

void throwOverflow()
{
    throw AppError(overflowError, QStringLiteral("溢出"));
}

bool queryTimeoutExpired(const AppError& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    return db && (db->state() == u"HYT00" || db->state() == u"57014");
}

bool heldByAnotherStation(const AppError& e)
{
    // An error that is no DbError gives null and so false, whatever its number: errnum::generic is
    // 5 too.
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db)
        return false;
    // The state is tested first because 5 and 6 mean a lock only as the embedded engine's codes;
    // its other failures end here as false.
    if (db->state() == QStringView(embeddedEngineState))
        return db->number() == 5 || db->number() == 6;   // SQLITE_BUSY, SQLITE_LOCKED
    if (queryTimeoutExpired(e) || db->state() == u"HYT01")   // the driver's own time-outs
        return true;
    if (db->state() == u"55P03" || db->state() == u"40P01")   // lock not available, deadlock
        return true;
    // Reached when no state above matched: a deadlock victim reported as state 40001 with number
    // 1205 is recognised here.
    switch (db->number()) {   // the server's own numbers
    case 1205:   // chosen as a deadlock victim
    case 1222:   // lock request time-out
        return true;
    default:
        return false;
    }
}

RuleError::RuleError(const QString& text, int number) : AppError(number, text) {}

} // namespace platform
