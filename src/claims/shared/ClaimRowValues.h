#pragma once

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Money.h"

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

// A claim's stored total as a list reads it. A total past the range (lines
// stored before their sum was checked) is kept as the database gives it in
// `stored`, so one such claim keeps no list from loading.
inline void readListedTotal(const QVariant& value, platform::Money& amount, QString& stored)
{
    try {
        amount = platform::Money::fromValue(value);
    } catch (const platform::AppError&) {
        // Past the range: the stored value is listed as it stands.
        stored = value.toString();
    }
}

// The total as a list shows it: "0.00", or the stored value past the range.
inline QString listedTotalText(platform::Money amount, const QString& stored)
{
    return stored.isEmpty() ? amount.toText() : stored;
}

} // namespace claims
