// The Python interpreter the tests read the client's files with (Python's own
// HTML, zip and XML readers): Debian's, which scripts/setup.sh installs, where
// it is; else the first python3 on the PATH. A PATH may put a version
// manager's python3 first, a script that starts some forty processes before
// the interpreter, each call.
#pragma once

#include <QFileInfo>
#include <QString>

namespace testing {

inline QString python3()
{
    static const QString debians = QStringLiteral("/usr/bin/python3");
    return QFileInfo(debians).isExecutable() ? debians : QStringLiteral("python3");
}

} // namespace testing
