/*
 * Starts the client: it builds the platform services, passes them to one session, registers the
 * windows on that session, then loads the login and enters the event loop. The services, the
 * session and the login are locals of main, destroyed in reverse order, so the login goes first,
 * then the session, then the services.
 */
#include "platform/core/AppPaths.h"
#include "platform/Application.h"
#include "platform/core/Clock.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/bodies/QtBodyViewFactory.h"
#include "platform/core/Messages.h"
#include "platform/core/ProcessMemory.h"
#include "platform/printing/QtPrinter.h"
#include "platform/core/Settings.h"
#include "platform/desktop/ShellService.h"
#include "platform/controls/UiHelpers.h"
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
    // No event loop runs yet during Form_Load, so there is none for an early end to stop; the
    // login's flag is checked here and exec() is not entered.
    if (login.programEnded())
        return 0;
    return QApplication::exec();
}
