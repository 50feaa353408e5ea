#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/QtBodyViewFactory.h"
#include "platform/Messages.h"
#include "platform/ProcessMemory.h"
#include "platform/QtPrinter.h"
#include "platform/Settings.h"
#include "platform/ShellService.h"
#include "platform/UiHelpers.h"
#include "shell/Banner.h"
#include "shell/Session.h"
#include "WindowCatalog.h"
#include "shell/frmLogin.h"

int main(int argc, char* argv[])
{
    platform::keepFreedMemoryForReuse();
    // Made before the application object, so that it outlives every event.
    platform::QtMessageService messages;
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quenlor"));
    QApplication::setOrganizationName(QStringLiteral("quenlor"));
    QApplication::setWindowIcon(shell::clientIcon());

    app.setErrorChannel(&messages);
    platform::SettingsStore settings;
    platform::AppPaths paths;
    platform::Clock clock;
    platform::QtShellService shell;
    platform::QtPrinter printer;
    platform::QtFileDialogService fileDialogs;
    platform::MachineSettings machineSettings;
    platform::QtBodyViewFactory bodyViews(paths);
    shell::Session session({messages, settings, paths, clock, shell, printer, fileDialogs, machineSettings, bodyViews});
    catalog::registerWindows(session);

    shell::frmLogin login(session, platform::commandLineText(QApplication::arguments()));
    if (login.Form_Load())
        login.show();
    if (login.programEnded())
        return 0;
    return QApplication::exec();
}
