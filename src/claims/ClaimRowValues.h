#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace claims {

// The stamp of a row the claim windows write: the clock's now, to the second.
inline QDateTime claimStampNow(const platform::Clock& clock)
{
    const QDateTime t = clock.now();
    return t.addMSecs(-t.time().msec());
}

// A text column's value: Null for an empty text.
inline QVariant claimTextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace claims
