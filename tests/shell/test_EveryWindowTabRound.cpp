// The walk of the rounds (support/KeyWalk.h, Walk::TabRounds) over every
// registered window at both sizes of the main window, over the desk:
// in every state a step reaches (each panel and page its presses show), a
// round of Tab and one of Shift+Tab, also with each scrolling page at both
// ends, reach every control seen whole that takes keys, come back to where
// they started and never stop where nothing shows the focus.

#include "WindowCatalog.h"
#include "support/GuardedMain.h"
#include "support/KeyWalk.h"
#include "support/TestDb.h"

#include <QTest>

class TestEveryWindowTabRound : public QObject {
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

    void atTheDefaultSize_data() { testing::walk::keyWalkRows(session(), QSize(1024, 700), true); }
    void atTheDefaultSize() { testing::walk::walkRow(fixture_, testing::walk::Walk::TabRounds); }

    void inASmallerMainWindow_data() { testing::walk::keyWalkRows(session(), QSize(800, 560), true); }
    void inASmallerMainWindow() { testing::walk::walkRow(fixture_, testing::walk::Walk::TabRounds); }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryWindowTabRound)
#include "test_EveryWindowTabRound.moc"
