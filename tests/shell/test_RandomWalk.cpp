// Every window the registry names, opened by a demo user at both sizes of the
// main window over the demo database, walked at random as a user who tries
// anything (support/RandomWalk.h): questions answered at random, file and
// print dialogs cancelled, 退出系统 left alone. A row fails on a crash, a
// hang, the focus check or the keys' check, or where a quarter of its steps
// walked nothing (no window active, the keys on no control), and says how to
// replay it: the steps that led there, the row alone, and the run up to it
// (QUENLOR_WALK_UNTIL names the last row walked; QUENLOR_WALK_ROW_STEPS gives
// the steps each row of a timed run walked, so the rows before it walk as
// they did). The run's seed is QUENLOR_WALK_SEED; each row walks
// QUENLOR_WALK_STEPS steps (300 by default, for CI: the same choices on every
// machine). With QUENLOR_WALK_SECONDS the run walks that long instead, spread
// over the rows, from a seed drawn afresh and printed where none is given;
// with QUENLOR_WALK_TRACE each step is logged. A step that takes longer than
// QUENLOR_WALK_HANG seconds (a minute by default) is a hang.

#include "WindowCatalog.h"
#include "platform/focus/ChildWindow.h"
#include "shell/MDIForm1.h"
#include "shell/MainMenu.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/KeyWalk.h"
#include "support/KeysLand.h"
#include "support/RandomWalk.h"
#include "support/TestDb.h"
#include "support/UserKeys.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>

#include <cstdio>
#include <memory>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;
using testing::walk::RandomWalk;

namespace {

// The answers a box of these buttons offers.
QList<platform::Answer> answersOf(platform::Buttons buttons)
{
    using platform::Answer;
    switch (buttons) {
    case platform::Buttons::Ok: return {Answer::Ok};
    case platform::Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case platform::Buttons::YesNo: return {Answer::Yes, Answer::No};
    case platform::Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case platform::Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case platform::Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    }
    return {Answer::Ok};
}

// A run in CI: the same choices each time, well within a minute of one
// processor.
constexpr quint64 defaultSeed = 20261216;
constexpr qint64 defaultSteps = 300;   // a row's

// A line of the walk's own report, on the error stream: the test log keeps
// only so many lines, and the offscreen platform's warnings fill it.
void say(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace

class TestRandomWalk : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::Demo, testing::TestDb::standardDemoDay(),
                             testing::walk::addWalkRecords};
    std::unique_ptr<testing::KeysLandCheck> keysLand_;
    std::unique_ptr<testing::walk::Watchdog> watchdog_;
    quint64 seed_ = 0;
    qint64 perRow_ = 0;     // milliseconds
    qint64 steps_ = 0;      // a row's steps, where given
    QString until_;         // the last row to walk, where given
    bool pastUntil_ = false;
    QList<qint64> rowSteps_;   // the steps each row walks, where given row by row
    QStringList walked_;    // the steps each row walked so far, in order

    shell::Session& session() { return fixture_.session(); }

    // The row's window opened as its item (or, for a window others open, as
    // the registry makes it) in the area, active and maximised.
    platform::ChildWindow* open(testing::drive::InTheArea& in, const QString& item, const QString& window)
    {
        if (!item.isEmpty())
            in.main().openWindow(item);
        else if (platform::ChildWindow* w = session().windows().instance(window, in.area()))
            platform::showInArea(in.area(), w);
        platform::ChildWindow* w = session().windows().find(window);
        if (auto* frame = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr) {
            in.area()->setActiveSubWindow(frame);
            frame->showMaximized();
        }
        testing::drive::settle();
        return w;
    }

    // The main window at `size` for the first demo post that may use the
    // item (any, for a window others open); null where none may.
    std::unique_ptr<testing::drive::InTheArea> signedIn(const QString& item, QSize size)
    {
        for (const shell::PostChoice& post : testing::drive::demoPosts(session())) {
            session().user = post.fields.trimmed();
            auto candidate = std::make_unique<testing::drive::InTheArea>(session(), size);
            const QAction* a = item.isEmpty() ? nullptr : candidate->main().menuControl(item);
            if (item.isEmpty() || (a && a->isEnabled()))
                return candidate;
        }
        return nullptr;
    }

    // The steps a walk of the row takes from a fresh demo database, slowed
    // by `slow` microseconds a turn of the loop; empty where it failed.
    QStringList walkOnce(const QString& item, const QString& window, QSize size, qint64 steps, int slow,
                         std::optional<quint64> runSeed = std::nullopt)
    {
        fixture_.reset();
        catalog::registerWindows(session());
        const QString name = u"%1 %2×%3"_s.arg(item.isEmpty() ? window : item).arg(size.width()).arg(size.height());
        const quint64 seed = RandomWalk::seedFor(runSeed.value_or(seed_), name);
        std::mt19937_64 answers(seed + 1);
        fixture_.messages().answering = [&answers](const platform::Message& m) {
            const QList<platform::Answer> offered = answersOf(m.buttons);
            return offered.at(qsizetype(answers() % quint64(offered.size())));
        };
        std::unique_ptr<testing::drive::InTheArea> in = signedIn(item, size);
        if (!in || !in->show())
            return {};
        testing::drive::settle();
        QStringList taken;
        if (platform::ChildWindow* w = open(*in, item, window)) {
            RandomWalk walk(seed, name, in->main().menuBar(), [&] { return open(*in, item, window); });
            walk.slowBy(slow);
            if (walk.walk(w, 0, steps, *watchdog_))
                taken = walk.steps();
            else
                for (const QString& step : walk.steps())
                    say(step);
        }
        const testing::FocusSeenCheck::Pause closing;
        in.reset();
        session().windows().closeAll();
        testing::drive::settle();
        return taken;
    }

private slots:
    void initTestCase()
    {
        catalog::registerWindows(session());
        bool seedGiven = false;
        seed_ = qEnvironmentVariable("QUENLOR_WALK_SEED").toULongLong(&seedGiven);
        if (!seedGiven)
            seed_ = qEnvironmentVariableIsSet("QUENLOR_WALK_SECONDS") ? RandomWalk::drawnSeed()
                                                                       : defaultSeed;
        say(u"the walk's seed is %1: QUENLOR_WALK_SEED=%1 walks it again"_s.arg(seed_));
        // Steps, the same on every machine, unless a time is given.
        bool timed = false;
        const double seconds = qEnvironmentVariable("QUENLOR_WALK_SECONDS").toDouble(&timed);
        const qsizetype rows = 2 * session().windows().names().size();
        perRow_ = timed ? qint64(seconds * 1000 / double(std::max<qsizetype>(rows, 1))) : 0;
        bool stepsGiven = false;
        steps_ = qEnvironmentVariable("QUENLOR_WALK_STEPS").toLongLong(&stepsGiven);
        if (!stepsGiven && !timed)
            steps_ = defaultSteps;
        until_ = qEnvironmentVariable("QUENLOR_WALK_UNTIL");
        for (const QString& n : qEnvironmentVariable("QUENLOR_WALK_ROW_STEPS").split(u',', Qt::SkipEmptyParts))
            rowSteps_ << n.toLongLong();
        keysLand_ = std::make_unique<testing::KeysLandCheck>([this] { return fixture_.messages().shown.size(); });
        const int hang = qEnvironmentVariableIntValue("QUENLOR_WALK_HANG");
        watchdog_ = std::make_unique<testing::walk::Watchdog>(hang > 0 ? hang : 60);
    }

    void init()
    {
        fixture_.reset();
        catalog::registerWindows(session());
        fixture_.printer().setupAccepts = false;   // print dialogs cancelled
        // File dialogs: none scripted, each is cancelled.
    }

    void cleanup() { session().windows().closeAll(); }

    void everyWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)}) {
            QSet<QString> met;
            const auto row = [&](const QString& item, const QString& window) {
                met.insert(window);
                QTest::newRow(qPrintable(u"%1 %2×%3"_s.arg(item.isEmpty() ? window : item).arg(size.width())
                                             .arg(size.height())))
                    << item << window << size;
            };
            for (const shell::MenuItemDef& d : shell::mainMenu())
                if (!d.opens.isEmpty() && !d.hidden && session().windows().has(d.opens) && !met.contains(d.opens))
                    row(d.name, d.opens);
            QStringList others = session().windows().names();
            others.sort();
            for (const QString& name : std::as_const(others))
                if (!met.contains(name))
                    row(QString(), name);
        }
    }
    void everyWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QSize, size);
        const QString name = QString::fromUtf8(QTest::currentDataTag());
        if (pastUntil_)
            QSKIP("past the last row to walk");
        pastUntil_ = name == until_;
        const qsizetype row = walked_.size();
        walked_ << u"0"_s;   // until it walks
        const quint64 seed = RandomWalk::seedFor(seed_, name);
        // Said first, so that a crash or a hang names what replays it.
        say(u"the walk of %1: QUENLOR_WALK_SEED=%2"_s.arg(name).arg(seed_));
        std::mt19937_64 answers(seed + 1);
        fixture_.messages().answering = [&answers](const platform::Message& m) {
            const QList<platform::Answer> offered = answersOf(m.buttons);
            return offered.at(qsizetype(answers() % quint64(offered.size())));
        };
        std::unique_ptr<testing::drive::InTheArea> in = signedIn(item, size);
        if (!in)
            QSKIP("no demo post may use the item");
        QVERIFY(in->show());
        testing::drive::settle();
        platform::ChildWindow* w = open(*in, item, window);
        if (!w)
            QSKIP("the window does not open by itself");
        RandomWalk walk(seed, name, in->main().menuBar(), [&] { return open(*in, item, window); });
        walk.slowBy(qEnvironmentVariableIntValue("QUENLOR_WALK_SLOW"));
        const qint64 steps = row < rowSteps_.size() ? rowSteps_.at(row) : steps_;
        const bool passed = walk.walk(w, steps > 0 ? 0 : perRow_, steps, *watchdog_);
        walked_[row] = QString::number(walk.stepsTaken());
        const qint64 nothing = walk.stepsWithNoWindow() + walk.stepsWithNoControl();
        {
            // The windows closed all at once, as no user closes them: the
            // focus passing through them on the way is no one's to see.
            const testing::FocusSeenCheck::Pause closing;
            in.reset();
            session().windows().closeAll();
            testing::drive::settle();
        }
        if (nothing > 0 || walk.activationsGivenBack() > 0)
            say(u"the walk of %1: %2 steps with no window active, %3 with the keys on no control; the "
                u"activation given back %4 times"_s.arg(name)
                    .arg(walk.stepsWithNoWindow())
                    .arg(walk.stepsWithNoControl())
                    .arg(walk.activationsGivenBack()));
        if (passed && !QTest::currentTestFailed() && nothing * 4 < walk.stepsTaken())
            return;
        // The test failed on the way, where the check met it: what led there.
        for (const QString& step : walk.steps())
            say(step);
        say(u"the walk failed at step %1: QUENLOR_WALK_SEED=%2 QUENLOR_WALK_STEPS=%1 "
            u"test_RandomWalk \"everyWindow:%3\" walks the row alone again; QUENLOR_WALK_SEED=%2 "
            u"QUENLOR_WALK_UNTIL=\"%3\" QUENLOR_WALK_ROW_STEPS=%4 test_RandomWalk everyWindow walks the run "
            u"up to it as it went"_s.arg(walk.stepsTaken())
                .arg(seed_)
                .arg(name, walked_.join(u',')));
        QVERIFY2(nothing * 4 < walk.stepsTaken(),
                 qPrintable(u"%1 of the %2 steps walked nothing"_s.arg(nothing).arg(walk.stepsTaken())));
    }

    // The same walk on a busy machine, each turn of the event loop late so
    // that timers and posted events come in other company, takes the same
    // steps with the focus where it was quiet: where a key lands never
    // depends on how fast the machine is. The rows are windows whose panels,
    // pages, menus and calendars the walk met under load, each walked from
    // the run's seed or from the one that met it, past the step where the
    // slowed walk had gone otherwise.
    void slowedAsQuiet_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<quint64>("runSeed");   // 0: the run's
        QTest::addColumn<qint64>("steps");
        QTest::newRow("费用分摊 800×560") << u"费用分摊"_s << u"frm费用分摊"_s << QSize(800, 560) << quint64(0)
                                          << qint64(120);
        QTest::newRow("frmXZ文件草稿箱New 1024×700") << QString() << u"frmXZ文件草稿箱New"_s << QSize(1024, 700)
                                                     << quint64(0) << qint64(120);
        QTest::newRow("客观数据设置 800×560") << u"客观数据设置"_s << u"frm客观数据设置"_s << QSize(800, 560)
                                              << quint64(0) << qint64(120);
        QTest::newRow("留言板 800×560") << u"留言板"_s << u"frm留言板"_s << QSize(800, 560) << quint64(0)
                                        << qint64(120);
        // A window's month calendar, and a date box's dropped one, with a
        // date typed into its days (which the calendar once took after a
        // pause of the keys) a few steps before.
        QTest::newRow("签报审批 1024×700, seed 3001")
            << u"签报审批"_s << u"frmKRP签报审批"_s << QSize(1024, 700) << quint64(3001) << qint64(150);
        QTest::newRow("被考评者小结输入 1024×700, seed 3001")
            << u"被考评者小结输入"_s << u"frm考评小结输入"_s << QSize(1024, 700) << quint64(3001) << qint64(215);
        QTest::newRow("frmKRP产权变更签报 800×560, seed 3001")
            << QString() << u"frmKRP产权变更签报"_s << QSize(800, 560) << quint64(3001) << qint64(190);
        // A click on the desk's 退出 in front of a window whose date box the
        // user had clicked: the area's bar hides, and the box is left wholly
        // out of sight with the keys (step 464).
        QTest::newRow("frmKRP产权变更签报 800×560, seed 4003")
            << QString() << u"frmKRP产权变更签报"_s << QSize(800, 560) << quint64(4003) << qint64(470);
        // A click on the previous-month arrow of 文件草稿箱's dropped calendar
        // while its dropped post list lies over part of it: the day the keys
        // act on moves under the list (step 821).
        QTest::newRow("费用分摊 1024×700, seed 4002")
            << u"费用分摊"_s << u"frm费用分摊"_s << QSize(1024, 700) << quint64(4002) << qint64(830);
    }
    void slowedAsQuiet()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QFETCH(quint64, runSeed);
        QFETCH(qint64, steps);
        if (!session().windows().has(window))
            QFAIL(qPrintable(u"no window %1"_s.arg(window)));
        const quint64 seed = runSeed != 0 ? runSeed : seed_;
        const QStringList quiet = walkOnce(item, window, size, steps, 0, seed);
        QVERIFY2(quiet.size() == steps, "the quiet walk failed");
        const QStringList slowed = walkOnce(item, window, size, steps, 3000, seed);
        QVERIFY2(slowed.size() == steps, "the slowed walk failed");
        const QString row = u"%1 %2×%3"_s.arg(item.isEmpty() ? window : item).arg(size.width()).arg(size.height());
        for (qsizetype i = 0; i < steps; ++i)
            QVERIFY2(quiet.at(i) == slowed.at(i),
                     qPrintable(u"quiet: %1\nslowed: %2\nQUENLOR_WALK_SEED=%3 QUENLOR_WALK_STEPS=%4 test_RandomWalk "
                                u"\"everyWindow:%5\" walks it quiet, with QUENLOR_WALK_SLOW=3000 slowed"_s
                                    .arg(quiet.at(i), slowed.at(i))
                                    .arg(seed)
                                    .arg(steps)
                                    .arg(row)));
    }

    // Two walks that once froze the client on a busy machine, a scroll area
    // showing and hiding its bar for ever under the focus rule's settling,
    // each on a click on 关于软件: walked slowed past the step they froze at,
    // they end (a step that does not come back ends the program as a hang),
    // the keys where the user sees them at every step.
    void walksThatFrozeEnd_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<quint64>("runSeed");
        QTest::addColumn<qint64>("steps");
        QTest::newRow("费用分摊 800×560, seed 99") << u"费用分摊"_s << u"frm费用分摊"_s << quint64(99) << qint64(1560);
        QTest::newRow("考评意见 800×560, seed 1012") << u"考评意见"_s << QString() << quint64(1012) << qint64(1450);
    }
    void walksThatFrozeEnd()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(quint64, runSeed);
        QFETCH(qint64, steps);
        QString opens = window;
        if (opens.isEmpty())
            for (const shell::MenuItemDef& d : shell::mainMenu())
                if (d.name == item)
                    opens = d.opens;
        QVERIFY2(session().windows().has(opens), qPrintable(item));
        const QStringList taken = walkOnce(item, opens, QSize(800, 560), steps, 1000, runSeed);
        QCOMPARE(taken.size(), steps);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestRandomWalk)
#include "test_RandomWalk.moc"
