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

RuleError::RuleError(const QString& text, int number) : AppError(number, text) {}

} // namespace platform
