// What the application's rules cost an event, under the client's own
// application object: each event sent as the window system hands it over,
// through the one filter that asks the rules in their order.
// way:0 the rules as the client runs them (their log off), way:1 bare (the
// rules' filter taken off the application), way:2 the rules with their log
// on (its lines dropped unwritten).
//   BM_MouseMoveOverTable  a move over a table's cells (no rule takes it)
//   BM_ArrowInBox          Left and Right in a one-line box (no rule takes them)
//   BM_LetterOnTable       a letter on a table, which TypingMovesNoRow takes
//                          (bare, the table's own type-ahead moves the row)

#include "platform/Application.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Way { Rules = 0, Bare = 1, Logged = 2 };

// The rules' filter off the application while it lives.
class WithoutRules {
public:
    explicit WithoutRules(bool off)
    {
        if (!off)
            return;
        list_ = qApp->findChild<QObject*>(u"quenlor.applicationRules"_s, Qt::FindDirectChildrenOnly);
        if (list_)
            qApp->removeEventFilter(list_);
    }
    ~WithoutRules()
    {
        if (list_)
            qApp->installEventFilter(list_);
    }
    WithoutRules(const WithoutRules&) = delete;
    WithoutRules& operator=(const WithoutRules&) = delete;

private:
    QObject* list_ = nullptr;
};

// The log on while it lives, its lines dropped.
class LogOn {
public:
    explicit LogOn(bool on) : on_(on)
    {
        if (!on_)
            return;
        QLoggingCategory::setFilterRules(u"quenlor.rules.debug=true"_s);
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    }
    ~LogOn()
    {
        if (!on_)
            return;
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    LogOn(const LogOn&) = delete;
    LogOn& operator=(const LogOn&) = delete;

private:
    bool on_;
    QtMessageHandler previous_ = nullptr;
};

struct Window {
    QWidget window;
    QTableWidget* table = new QTableWidget(50, 6, &window);
    QLineEdit* box = new QLineEdit(u"一行文字"_s, &window);

    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(table);
        layout->addWidget(box);
        for (int r = 0; r < 50; ++r)
            table->setItem(r, 0, new QTableWidgetItem(QString(QChar(u'a' + r % 26))));
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        window.resize(640, 480);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
};

Window& window()
{
    static Window w;
    return w;
}

void sendSpontaneous(QWidget* to, QEvent* event)
{
    QSpontaneKeyEvent::setSpontaneous(event);
    QCoreApplication::instance()->notify(to, event);
}

void BM_MouseMoveOverTable(benchmark::State& state)
{
    Window& w = window();
    const WithoutRules bare(Way(state.range(0)) == Way::Bare);
    QWidget* cells = w.table->viewport();
    int x = 0;
    for (auto _ : state) {
        const QPointF at(10 + x, 20);
        QMouseEvent move(QEvent::MouseMove, at, cells->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        sendSpontaneous(cells, &move);
        x = (x + 7) % 300;
    }
}

void BM_ArrowInBox(benchmark::State& state)
{
    Window& w = window();
    const WithoutRules bare(Way(state.range(0)) == Way::Bare);
    w.box->setFocus();
    bool right = false;
    for (auto _ : state) {
        const int key = right ? Qt::Key_Right : Qt::Key_Left;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        sendSpontaneous(w.box, &press);
        sendSpontaneous(w.box, &release);
        right = !right;
    }
}

void BM_LetterOnTable(benchmark::State& state)
{
    Window& w = window();
    const Way way = Way(state.range(0));
    const WithoutRules bare(way == Way::Bare);
    const LogOn log(way == Way::Logged);
    w.table->setFocus();
    for (auto _ : state) {
        w.table->setCurrentCell(0, 0);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, u"b"_s);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, u"b"_s);
        sendSpontaneous(w.table, &press);
        sendSpontaneous(w.table, &release);
    }
}

} // namespace

BENCHMARK(BM_MouseMoveOverTable)->ArgName("way")->Arg(int(Way::Rules))->Arg(int(Way::Bare));
BENCHMARK(BM_ArrowInBox)->ArgName("way")->Arg(int(Way::Rules))->Arg(int(Way::Bare));
BENCHMARK(BM_LetterOnTable)->ArgName("way")->Arg(int(Way::Rules))->Arg(int(Way::Logged))->Arg(int(Way::Bare));

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
