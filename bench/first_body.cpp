// The first document body a process shows: an application starts, creates a
// window with a body view through the running client's factory (which loads
// the browser engine then), shows a page in it and prints "shown" on its
// standard output once the window is on the screen and the page has loaded.
// bench/startup_time.sh times it from the process's start.

#include "platform/AppError.h"
#include "platform/AppPaths.h"
#include "platform/BodyView.h"
#include "platform/QtBodyViewFactory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <QDeadlineTimer>
#include <QWindow>

#include <cstdio>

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

    QWidget window;
    window.resize(900, 700);
    auto* layout = new QVBoxLayout(&window);
    platform::QtBodyViewFactory factory(paths);
    try {
        platform::BodyView* view = factory.create(&window);
        layout->addWidget(view->widget());
        window.show();
        view->navigate(page);
    } catch (const platform::AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const QDeadlineTimer deadline(60'000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (deadline.hasExpired())
            return 1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}
