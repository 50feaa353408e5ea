/*
 * Passes each request straight to Qt or the Windows API and reports the outcome as a bool.
 */
#include "platform/desktop/ShellService.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

bool QtShellService::open(const QString& fileOrUrl)
{
    // Testing for an existing file first keeps "C:\a.doc" from being parsed as a URL whose scheme
    // is "c".
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl) : QUrl(fileOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool QtShellService::start(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool QtShellService::activateWindow(const QString& title)
{
#ifdef Q_OS_WIN
    HWND w = FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(title.utf16()));
    return w && SetForegroundWindow(w);
#else
    Q_UNUSED(title);
    return false;
#endif
}

} // namespace platform
