// The every-key walk (support/KeyWalk.h) over every registered window in the
// main window at its default size, over the desk, and in a smaller main
// window at each window's design size, where the area scrolls to a window
// larger than it. The smaller main window over the desk is walked in
// test_EveryKeySmaller, each in its own time.

#include "WindowCatalog.h"
#include "support/GuardedMain.h"
#include "support/KeyWalk.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEveryKey : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    shell::Session& session() { return fixture_.session(); }

    void walk()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QFETCH(bool, overTheDesk);
        const QStringList problems = testing::walk::walkEveryKey(fixture_, item, window, size, overTheDesk);
        if (QTest::currentTestFailed())
            return;
        for (const QString& p : problems)
            qInfo("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(u"as %1: %2 problems (listed above), the first: %3"_s
                                                 .arg(session().user.CurrentUserCode).arg(problems.size())
                                                 .arg(problems.value(0))));
    }

private slots:
    void initTestCase() { catalog::registerWindows(session()); }

    // Each row on a fresh database, the windows registered on its session.
    void init()
    {
        fixture_.reset();
        catalog::registerWindows(session());
    }

    void overTheDesk_data() { testing::walk::keyWalkRows(session(), QSize(1024, 700), true); }
    void overTheDesk() { walk(); }

    void atItsDesignSizeInASmallerMainWindow_data() { testing::walk::keyWalkRows(session(), QSize(800, 560), false); }
    void atItsDesignSizeInASmallerMainWindow() { walk(); }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryKey)
#include "test_EveryKey.moc"
