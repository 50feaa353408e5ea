#pragma once

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace documents {

// A repeating timer, so that tests can drive time by hand.
class IntervalTimer {
public:
    virtual ~IntervalTimer() = default;
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    std::function<void()> onTimeout;
};

// The real one, on the event loop.
class QtIntervalTimer : public IntervalTimer {
public:
    QtIntervalTimer();
    void start(std::chrono::milliseconds interval) override;
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

// The desk's timed refresh: once a minute while the user has ticked
// "自动刷新办公桌" and the desk is the window in front; a tick while a
// document is open in the desk refreshes nothing. Going to the background
// pauses it, coming back to the front resumes it, the tick staying as it is.
class DeskAutoRefresh {
public:
    static constexpr std::chrono::milliseconds interval{60000};

    DeskAutoRefresh(std::unique_ptr<IntervalTimer> timer, std::function<void()> refresh,
                    std::function<bool()> documentOpen);

    void setTicked(bool ticked);
    void setInFront(bool inFront);
    bool ticked() const { return ticked_; }
    bool inFront() const { return inFront_; }
    bool running() const { return timer_->isActive(); }

private:
    void follow();
    void tick();

    std::unique_ptr<IntervalTimer> timer_;
    std::function<void()> refresh_;
    std::function<bool()> documentOpen_;
    bool ticked_ = false;
    bool inFront_ = false;
};

} // namespace documents
