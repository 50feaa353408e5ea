// The every-key walk (support/KeyWalk.h) over every registered window in the
// main window at its default size, over the desk. The smaller main window is
// walked in test_EveryKeySmaller (over the desk) and test_EveryKeyAtDesignSize
// (each window at its design size, the area scrolling to one larger than it),
// each program in its own time.

#include "WindowCatalog.h"
#include "support/GuardedMain.h"
#include "support/KeyWalk.h"
#include "support/TestDb.h"

#include <QTest>

class TestEveryKey : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::Demo, testing::TestDb::standardDemoDay(),
                             testing::walk::addWalkRecords};

    shell::Session& session() { return fixture_.session(); }

private slots:
    void initTestCase() { catalog::registerWindows(session()); }

    // Each row on a fresh database, the windows registered on its session.
    void init()
    {
        fixture_.reset();
        catalog::registerWindows(session());
    }

    void overTheDesk_data() { testing::walk::keyWalkRows(session(), QSize(1024, 700), true); }
    void overTheDesk() { testing::walk::walkRow(fixture_); }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryKey)
#include "test_EveryKey.moc"
