#include "documents/desk/DeskAutoRefresh.h"

namespace documents {

QtIntervalTimer::QtIntervalTimer()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (onTimeout)
            onTimeout();
    });
}

void QtIntervalTimer::start(std::chrono::milliseconds interval)
{
    timer_.start(interval);
}

DeskAutoRefresh::DeskAutoRefresh(std::unique_ptr<IntervalTimer> timer, std::function<void()> refresh,
                                 std::function<bool()> documentOpen)
    : timer_(std::move(timer)), refresh_(std::move(refresh)), documentOpen_(std::move(documentOpen))
{
    timer_->onTimeout = [this] { tick(); };
}

void DeskAutoRefresh::setTicked(bool ticked)
{
    ticked_ = ticked;
    follow();
}

void DeskAutoRefresh::setInFront(bool inFront)
{
    inFront_ = inFront;
    follow();
}

// Runs while ticked and in front. Coming back to the front starts a fresh
// minute; staying in front keeps the minute that runs.
void DeskAutoRefresh::follow()
{
    const bool run = ticked_ && inFront_;
    if (run && !timer_->isActive())
        timer_->start(interval);
    else if (!run && timer_->isActive())
        timer_->stop();
}

void DeskAutoRefresh::tick()
{
    if (documentOpen_ && documentOpen_())
        return;
    if (refresh_)
        refresh_();
}

} // namespace documents
