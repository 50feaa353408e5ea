// The every-key walk (support/KeyWalk.h) over every registered window in a
// smaller main window, opened with no window before it (after a new login) at
// its design size, where the area scrolls to a window larger than it.

#include "WindowCatalog.h"
#include "support/GuardedMain.h"
#include "support/KeyWalk.h"
#include "support/TestDb.h"

#include <QTest>

class TestEveryKeyAtDesignSize : public QObject {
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

    void atItsDesignSize_data() { testing::walk::keyWalkRows(session(), QSize(800, 560), false); }
    void atItsDesignSize() { testing::walk::walkRow(fixture_); }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryKeyAtDesignSize)
#include "test_EveryKeyAtDesignSize.moc"
