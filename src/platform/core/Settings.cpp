/*
 * Reads text values by section and key from a QSettings store picked at construction: an INI file,
 * or a registry key on Windows. The per-user store can be redirected by a path or an environment
 * variable, while the default machine store consults neither. Both share one lookup, and nothing
 * here writes.
 */
#include "platform/core/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

const QString application = u"Tresvale2011"_s;

std::unique_ptr<QSettings> iniFile(const QString& path)
{
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

std::unique_ptr<QSettings> userStore(const QString& iniPath)
{
    // An explicit path wins over the environment variable; an unset or empty variable falls
    // through to the platform's own place.
    const QString path = iniPath.isEmpty() ? qEnvironmentVariable("QUENLOR_SETTINGS") : iniPath;
    if (!path.isEmpty())
        return iniFile(path);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
        u"HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\"_s + application, QSettings::NativeFormat);
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return iniFile(QDir(folder).filePath(application + u".ini"_s));
#endif
}

std::unique_ptr<QSettings> machineStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(u"HKEY_LOCAL_MACHINE\\Software\\"_s + application, QSettings::NativeFormat);
#else
    return iniFile(u"/etc/quenlor/quenlor.ini"_s);
#endif
}

} // namespace

SettingsStore::SettingsStore(const QString& iniPath) : settings_(userStore(iniPath)) {}

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings) : settings_(std::move(settings)) {}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::value(const QString& section, const QString& key, const QString& fallback) const
{
    // The fallback stands in only for an absent key; a key stored with an empty text reads as
    // empty.
    return settings_->value(section + u"/"_s + key, fallback).toString();
}

QString SettingsStore::location() const
{
    return settings_->fileName();
}

MachineSettings::MachineSettings() : SettingsStore(machineStore()) {}

MachineSettings::MachineSettings(const QString& iniPath) : SettingsStore(iniFile(iniPath)) {}

} // namespace platform
