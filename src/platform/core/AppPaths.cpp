#include "platform/core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace platform {

AppPaths::AppPaths(const QString& dataFolder, const QString& installFolder)
{
    root_ = dataFolder.isEmpty() ? qEnvironmentVariable("QUENLOR_DATA_DIR") : dataFolder;
    if (root_.isEmpty())
        root_ = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(root_);
    // Files written out of the database may be private; keep the folder to its owner.
    QFile::setPermissions(root_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    install_ = installFolder.isEmpty() ? QCoreApplication::applicationDirPath() : installFolder;
}

QString AppPaths::file(const QString& name) const
{
    return QDir(root_).filePath(name);
}

QString AppPaths::folder(const QString& relative) const
{
    const QString path = QDir(root_).filePath(relative);
    QDir().mkpath(path);
    return path;
}

QString AppPaths::programFile(const QString& name) const
{
#ifdef Q_OS_WIN
    return QDir(install_).filePath(name);
#else
    return file(name);   // an installed program's folder belongs to root
#endif
}

} // namespace platform
