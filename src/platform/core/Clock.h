#pragma once

#include <QDateTime>

#include <optional>

namespace platform {

// The client's notion of today. Where the old client set the PC's date to the
// server's, this clock keeps the server's date instead; the system clock is
// never changed. Tests fix it.
class Clock {
public:
    QDate today() const { return now().date(); }
    QDateTime now() const;

    // From now on today() is the server's date (the time of day stays the PC's).
    void setServerDate(const QDate& serverDate);
    // Freezes the clock at a moment (tests).
    void fix(const QDateTime& moment) { fixed_ = moment; }

private:
    qint64 dayOffset_ = 0;
    std::optional<QDateTime> fixed_;
};

} // namespace platform
