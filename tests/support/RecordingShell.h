#pragma once

#include "platform/desktop/ShellService.h"

#include <QStringList>

namespace testing {

// Records what the code under test asked the desktop to open, start or
// activate, and answers with `succeed`.
class RecordingShell : public platform::ShellService {
public:
    bool open(const QString& fileOrUrl) override { opened.append(fileOrUrl); return succeed; }
    bool start(const QString& program, const QStringList& arguments = {}) override
    {
        started.append((QStringList{program} + arguments).join(QLatin1Char(' ')));
        return succeed;
    }
    bool activateWindow(const QString& title) override { activated.append(title); return succeed; }
    void clear() { opened.clear(); started.clear(); activated.clear(); succeed = true; }

    QStringList opened;
    QStringList started;
    QStringList activated;
    bool succeed = true;
};

} // namespace testing
