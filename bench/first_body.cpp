// The first document body a process shows.
//
// Without arguments: an application starts, creates a window with a body view
// through the running client's factory (which loads the browser engine then),
// shows a page in it and prints "shown" on its standard output once the window
// is on the screen and the page has loaded. bench/startup_time.sh times it
// from the process's start.
//
// With "document cold" or "document idle": a desk window is shown, and the
// user opens a document 2 s later, then closes it and opens another one.
// "idle" lets the client's idle start run on the desk meanwhile (the steps
// the login starts once the main window is up), "cold" does not. One line
// goes to the standard output:
//   first <ms> later <ms> before <kB> after <kB> longest <ms>
// the first and the later opening, each from the user's request to the body
// on the screen with its page loaded, the proportional memory (PSS) of the
// process with its helper processes just before the first opening and just
// after it, and the longest piece of the idle start on the GUI thread (the
// longest a key or click that came during it could wait; 0 without it). bench/startup_time.sh prints their medians.

#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/bodies/BodyView.h"
#include "platform/core/IdleSteps.h"
#include "platform/bodies/QtBodyViewFactory.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

bool waitExposed(QWidget& window)
{
    const QDeadlineTimer deadline(60'000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A document window as the viewer opens one: a window, its body view, the
// page loaded into it, the window on the screen. Throws AppError.
std::unique_ptr<QWidget> openDocument(platform::BodyViewFactory& factory, const QString& page)
{
    auto window = std::make_unique<QWidget>();
    window->resize(900, 700);
    auto* layout = new QVBoxLayout(window.get());
    platform::BodyView* view = factory.create(window.get());
    layout->addWidget(view->widget());
    window->show();
    view->navigate(page);
    if (!waitExposed(*window))
        throw platform::AppError(0, QStringLiteral("the document window never showed"));
    return window;
}

// The proportional set size of a process and of every process below it, in kB.
qint64 pssOfTree(qint64 pid)
{
    qint64 total = 0;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').first().toLongLong();
        }
    }
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number || child == pid)
            continue;
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid)
            total += pssOfTree(child);
    }
    return total;
}

int documentRun(platform::BodyViewFactory& factory, const QString& page, bool idleStart)
{
    QWidget desk;
    desk.resize(1024, 700);
    desk.show();
    if (!waitExposed(desk))
        return 1;
    qint64 longest = 0;   // the longest piece of the idle start, in ms
    if (idleStart) {
        platform::IdleSteps::whenIdle(&desk, [&factory, &longest] {
            QElapsedTimer piece;
            piece.start();
            const bool more = factory.warmUpStep();
            longest = std::max(longest, piece.elapsed());
            return more;
        });
    }
    idleFor(2000);
    const qint64 before = pssOfTree(QCoreApplication::applicationPid());
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QWidget> first = openDocument(factory, page);
    const qint64 firstMs = clock.elapsed();
    const qint64 after = pssOfTree(QCoreApplication::applicationPid());
    first.reset();
    idleFor(500);
    clock.restart();
    std::unique_ptr<QWidget> later = openDocument(factory, page);
    const qint64 laterMs = clock.elapsed();
    std::printf("first %lld later %lld before %lld after %lld longest %lld\n", firstMs, laterMs, before, after,
                longest);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const platform::AppPaths paths(dir.filePath(QStringLiteral("program")), dir.filePath(QStringLiteral("program")));
    const QString page = QDir(platform::bodyPageFolders(paths).first()).filePath(QStringLiteral("NR.Html"));
    QFile file(page);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write("<html><head></head><body><p>\xd5\xfd\xce\xc4</p><table border=1><tr><td>1</td><td>2</td></tr>"
               "</table></body></html>");
    file.close();
    platform::QtBodyViewFactory factory(paths);

    const QStringList args = QCoreApplication::arguments();
    try {
        if (args.size() == 3 && args[1] == QStringLiteral("document"))
            return documentRun(factory, page, args[2] == QStringLiteral("idle"));
        std::unique_ptr<QWidget> window = openDocument(factory, page);
    } catch (const platform::AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}
