#include "shell/EveryWindowFixture.h"

// Every window the menu opens, read in the main window of a smaller screen.
class TestEveryWindowSmaller : public EveryWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    // The same windows in the main window of a smaller screen, over the desk
    // and alone: a window larger than the area opens whole and the area
    // scrolls to the rest, a window that scrolls its own page scrolls it, and
    // every control is in reach.
    void readableInASmallerMainWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("overTheDesk");
        const QList<std::pair<QString, QString>> windows = registeredWindows();
        for (const bool desk : {true, false})
            for (const auto& [item, window] : std::as_const(windows))
                QTest::newRow(qPrintable((item.isEmpty() ? window : item) + (desk ? u" over the desk"_s : u" alone"_s)))
                    << item << window << desk;
    }

    void readableInASmallerMainWindow()
    {
        QFETCH(bool, overTheDesk);
        openAndCheck(overTheDesk, smallerMain);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryWindowSmaller)
#include "test_EveryWindowSmaller.moc"
