#include "platform/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
const QString application = u"Tresvale2011"_s;
}

SettingsStore::SettingsStore(const QString& iniPath)
{
    QString path = iniPath.isEmpty() ? qEnvironmentVariable("QUENLOR_SETTINGS") : iniPath;
    if (!path.isEmpty()) {
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
        return;
    }
#ifdef Q_OS_WIN
    settings_ = std::make_unique<QSettings>(
        u"HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\"_s + application, QSettings::NativeFormat);
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    settings_ = std::make_unique<QSettings>(QDir(folder).filePath(application + u".ini"_s), QSettings::IniFormat);
#endif
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::value(const QString& section, const QString& key, const QString& fallback) const
{
    return settings_->value(section + u"/"_s + key, fallback).toString();
}

QString SettingsStore::location() const
{
    return settings_->fileName();
}

} // namespace platform
