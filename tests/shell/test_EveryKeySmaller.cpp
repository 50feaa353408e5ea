// The every-key walk (support/KeyWalk.h) over every registered window in a
// smaller main window, over the desk.

#include "WindowCatalog.h"
#include "support/GuardedMain.h"
#include "support/KeyWalk.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each row walks one window by the keys: the data function lists the rows once, then init renews
// the database before walk passes the row's columns to walkEveryKey and fails on the problems it
// returns.
class TestEveryKeySmaller : public QObject {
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
        // A check that fails inside walkEveryKey returns only from the function it stands in, so
        // the row has to be ended here.
        if (QTest::currentTestFailed())
            return;
        for (const QString& p : problems)
            qInfo("%s", qPrintable(p));
        // value(0) gives an empty string for an empty list, where first() would assert.
        QVERIFY2(problems.isEmpty(), qPrintable(u"as %1: %2 problems (listed above), the first: %3"_s
                                                 .arg(session().user.CurrentUserCode).arg(problems.size())
                                                 .arg(problems.value(0))));
    }

private slots:
    // Qt Test calls overTheDesk_data before the first init, so the rows need the windows
    // registered here already.
    void initTestCase() { catalog::registerWindows(session()); }

    // Each row on a fresh database, the windows registered on its session.
    void init()
    {
        fixture_.reset();
        catalog::registerWindows(session());
    }

    void overTheDesk_data() { testing::walk::keyWalkRows(session(), QSize(800, 560), true); }
    void overTheDesk() { walk(); }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryKeySmaller)
#include "test_EveryKeySmaller.moc"
