#include "platform/AppError.h"

namespace platform {

AppError::AppError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description)
{
}

DbError::DbError(const QString& driverText, int nativeCode, const QString& sql,
                 const QVariantList& values, const QString& function)
    : AppError(nativeCode, driverText), sql_(sql), values_(values), function_(function)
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

bool heldByAnotherStation(const AppError& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db)
        return false;
    switch (db->number()) {
    case 5:   // SQLITE_BUSY
    case 6:   // SQLITE_LOCKED
        // Our own failures numbered 5 (errnum::generic) say other words.
        return db->description().contains(QStringLiteral("is locked"));
    case 1205:   // chosen as a deadlock victim
    case 1222:   // lock request time-out
        return true;
    case 0:   // the driver's own time-out (HYT00, HYT01), which has no server number
        return db->description().contains(QStringLiteral("HYT00")) || db->description().contains(QStringLiteral("HYT01"))
            || db->description().contains(QStringLiteral("timeout expired"), Qt::CaseInsensitive);
    default:
        return false;
    }
}

RuleError::RuleError(const QString& text, int number) : AppError(number, text) {}

} // namespace platform
