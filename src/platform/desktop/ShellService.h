#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// What the client asks of the desktop: opening a file or page with the
// program associated with it, starting a program, bringing another program's
// window to the front. Tests record the requests instead.
class ShellService {
public:
    virtual ~ShellService() = default;
    // A local file path or a URL; false when nothing could open it.
    virtual bool open(const QString& fileOrUrl) = 0;
    virtual bool start(const QString& program, const QStringList& arguments = {}) = 0;
    // Activates the top-level window with this title; false where the
    // platform offers no way to do it or no such window exists.
    virtual bool activateWindow(const QString& title) = 0;
};

class QtShellService : public ShellService {
public:
    bool open(const QString& fileOrUrl) override;
    bool start(const QString& program, const QStringList& arguments = {}) override;
    bool activateWindow(const QString& title) override;
};

} // namespace platform
