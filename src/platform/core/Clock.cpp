/*
 * Answers the present time, shifted to the server's date or fixed.
 */
#include "platform/core/Clock.h"

namespace platform {

QDateTime Clock::now() const
{
    if (fixed_)
        return *fixed_;
    return QDateTime::currentDateTime().addDays(dayOffset_);
}

void Clock::setServerDate(const QDate& serverDate)
{
    if (!serverDate.isValid())
        return;
    if (fixed_) {
        fixed_ = QDateTime(serverDate, fixed_->time());
        return;
    }
    // Whole days only: local 1 May, server 3 May gives 2.
    dayOffset_ = QDate::currentDate().daysTo(serverDate);
}

} // namespace platform
