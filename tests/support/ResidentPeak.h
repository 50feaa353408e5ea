#pragma once

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace testing {

// The most memory the process has held resident since the last
// resetResidentPeak(), in megabytes (Linux: clear_refs 5 sets the peak to the
// resident size of the moment, VmHWM reads it). The reset first hands the
// allocator's free memory back to the system, so that what an earlier test
// freed does not count.
inline void resetResidentPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        qFatal("cannot reset the resident peak");
}

inline double residentPeakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read the resident peak");
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    qFatal("no resident peak");
}

} // namespace testing
