#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace platform {

AppPaths::AppPaths(const QString& dataFolder)
{
    root_ = dataFolder.isEmpty() ? qEnvironmentVariable("QUENLOR_DATA_DIR") : dataFolder;
    if (root_.isEmpty())
        root_ = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(root_);
    // Files written out of the database may be private; keep the folder to its owner.
    QFile::setPermissions(root_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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

} // namespace platform
