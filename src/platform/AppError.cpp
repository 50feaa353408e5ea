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

RuleError::RuleError(const QString& text, int number) : AppError(number, text) {}

} // namespace platform
