/*
 * Looks up one entry point in a companion library, which outside Windows is sought in the
 * directory this code was loaded from. One function reports failure as null; the other builds on
 * it and throws instead, so its result needs no null check.
 */
#include "platform/core/SideLibrary.h"

#include "platform/core/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

namespace platform {

namespace {

QString sideLibraryPath(const QString& baseName)
{
#if defined(Q_OS_MACOS)
    const QString name = QStringLiteral("lib") + baseName + QStringLiteral(".dylib");
#elif defined(Q_OS_WIN)
    const QString name = baseName + QStringLiteral(".dll");
#else
    const QString name = QStringLiteral("lib") + baseName + QStringLiteral(".so");
#endif
#ifndef Q_OS_WIN
    // dladdr names the file that holds this very function, so the working directory plays no part:
    // code in /opt/app/libclient.so leads to /opt/app/libNAME.so.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&sideLibraryPath), &info) != 0 && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir().filePath(name);
#endif
    // A bare name leaves the search to the system's loader.
    return name;
}

} // namespace

void* resolveSideLibrary(const QString& baseName, const char* symbol, QString* error)
{
    QLibrary library(sideLibraryPath(baseName));
    QFunctionPointer entry = library.resolve(symbol);
    // Written only on failure; after a success the caller's text is unchanged.
    if (!entry && error)
        *error = library.errorString();
    return reinterpret_cast<void*>(entry);   // QLibrary does not unload on destruction
}

void* requireSideLibrary(const QString& baseName, const char* symbol, const QString& failure)
{
    QString reason;
    void* entry = resolveSideLibrary(baseName, symbol, &reason);
    if (!entry) {
        qWarning("The library %s cannot be loaded: %s", qPrintable(baseName), qPrintable(reason));
        throw AppError(errnum::pathFileAccess, failure);
    }
    return entry;
}

} // namespace platform
