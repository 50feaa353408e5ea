#include "platform/core/IdleSteps.h"
#include "support/GuardedMain.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

// Background work that waits for the user to pause: no step runs while a key
// or a mouse button is held down, each runs once, and the work ends with its
// last step or with its owner.
class TestIdleSteps : public QObject {
    Q_OBJECT

    static constexpr int quiet = 100;
    std::unique_ptr<QWidget> window_;
    int steps_ = 0;

    // Work of three steps, counted in steps_.
    QPointer<platform::IdleSteps> start(QObject* owner)
    {
        return platform::IdleSteps::whenIdle(owner, [this] { return ++steps_ < 3; }, quiet);
    }

private slots:
    void init()
    {
        steps_ = 0;
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 100);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void eachStepRunsOnceAndTheWorkEnds()
    {
        QPointer<platform::IdleSteps> work = start(window_.get());
        QTRY_COMPARE(steps_, 3);
        QTRY_VERIFY(work.isNull());
        QTest::qWait(quiet * 5);
        QCOMPARE(steps_, 3);
    }

    void nothingRunsWhileAKeyOrButtonIsHeld_data()
    {
        QTest::addColumn<bool>("key");
        QTest::newRow("key") << true;
        QTest::newRow("mouse button") << false;
    }
    void nothingRunsWhileAKeyOrButtonIsHeld()
    {
        QFETCH(bool, key);
        start(window_.get());
        if (key)
            QTest::keyPress(window_.get(), Qt::Key_A);
        else
            QTest::mousePress(window_.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::qWait(quiet * 10);
        QCOMPARE(steps_, 0);
        if (key)
            QTest::keyRelease(window_.get(), Qt::Key_A);
        else
            QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(steps_, 3);
    }

    void theWorkEndsWithItsOwner()
    {
        auto owner = std::make_unique<QObject>();
        QPointer<platform::IdleSteps> work = start(owner.get());
        owner.reset();
        QVERIFY(work.isNull());
        QTest::qWait(quiet * 5);
        QCOMPARE(steps_, 0);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestIdleSteps)
#include "test_IdleSteps.moc"
