#pragma once

// Dates as the embedded file keeps them (platform/Db.h includes this; the
// client's SQL functions on the engine need these alone).

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform {

// Canonical text of a date and time in the embedded database.
QString canonicalDateTimeText(const QDateTime& value);
// Reads a date and time from either engine's form; invalid when it is none.
QDateTime toDateTime(const QVariant& value);

} // namespace platform
