#include "documents/desk/DeskAutoRefresh.h"

#include <QTest>

using documents::DeskAutoRefresh;
using namespace std::chrono_literals;

// A timer whose time passes only when the test says so.
class FakeTimer : public documents::IntervalTimer {
public:
    void start(std::chrono::milliseconds interval) override
    {
        interval_ = interval;
        elapsed_ = 0ms;
        active_ = true;
    }
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

    void advance(std::chrono::milliseconds by)
    {
        for (; by > 0ms; by -= 1s) {
            if (!active_)
                continue;
            elapsed_ += 1s;
            if (elapsed_ >= interval_) {
                elapsed_ = 0ms;
                onTimeout();
            }
        }
    }

private:
    std::chrono::milliseconds interval_{0};
    std::chrono::milliseconds elapsed_{0};
    bool active_ = false;
};

class TestDeskAutoRefresh : public QObject {
    Q_OBJECT
    FakeTimer* timer_ = nullptr;
    int refreshes_ = 0;
    bool documentOpen_ = false;
    std::unique_ptr<DeskAutoRefresh> refresh_;

private slots:
    void init()
    {
        auto timer = std::make_unique<FakeTimer>();
        timer_ = timer.get();
        refreshes_ = 0;
        documentOpen_ = false;
        refresh_ = std::make_unique<DeskAutoRefresh>(std::move(timer), [this] { ++refreshes_; },
                                                     [this] { return documentOpen_; });
        refresh_->setInFront(true);
    }

    void offUntilTicked()
    {
        timer_->advance(5min);
        QCOMPARE(refreshes_, 0);
        refresh_->setTicked(true);
        timer_->advance(59s);
        QCOMPARE(refreshes_, 0);
        timer_->advance(1s);
        QCOMPARE(refreshes_, 1);
        timer_->advance(2min);
        QCOMPARE(refreshes_, 3);
        refresh_->setTicked(false);
        timer_->advance(5min);
        QCOMPARE(refreshes_, 3);
    }

    // In the background the tick stays and nothing is refreshed; back in
    // front the minutes count again.
    void pausesInTheBackgroundAndResumes()
    {
        refresh_->setTicked(true);
        timer_->advance(30s);
        refresh_->setInFront(false);
        QVERIFY(!refresh_->running());
        QVERIFY(refresh_->ticked());
        timer_->advance(10min);
        QCOMPARE(refreshes_, 0);
        refresh_->setInFront(true);
        QVERIFY(refresh_->running());
        timer_->advance(60s);
        QCOMPARE(refreshes_, 1);
    }

    void ticksWhileADocumentIsOpenRefreshNothing()
    {
        refresh_->setTicked(true);
        documentOpen_ = true;
        timer_->advance(3min);
        QCOMPARE(refreshes_, 0);
        documentOpen_ = false;
        timer_->advance(1min);
        QCOMPARE(refreshes_, 1);
    }

    void tickedInTheBackgroundWaitsForTheFront()
    {
        refresh_->setInFront(false);
        refresh_->setTicked(true);
        QVERIFY(!refresh_->running());
        refresh_->setInFront(true);
        QVERIFY(refresh_->running());
    }

    void theRealTimerRunsOnceAMinute()
    {
        documents::QtIntervalTimer timer;
        timer.start(DeskAutoRefresh::interval);
        QVERIFY(timer.isActive());
        timer.stop();
        QVERIFY(!timer.isActive());
        QCOMPARE(DeskAutoRefresh::interval, 60000ms);
    }
};

QTEST_GUILESS_MAIN(TestDeskAutoRefresh)
#include "test_DeskAutoRefresh.moc"
