#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace platform {

// The per-user settings store the company's programs share (application
// "Tresvale2011"). The client only reads it. On Windows it is the current
// user's registry hive, where the other programs write these values; elsewhere
// an INI file in the user's configuration folder. Tests give a path of their own.
class SettingsStore {
public:
    // iniPath empty: the platform's own place (or $QUENLOR_SETTINGS when set).
    explicit SettingsStore(const QString& iniPath = {});
    virtual ~SettingsStore();

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    QString location() const;

protected:
    explicit SettingsStore(std::unique_ptr<QSettings> settings);

private:
    std::unique_ptr<QSettings> settings_;
};

// This machine's settings, which only an administrator can change: on
// Windows the machine's part of the registry, key Software\Tresvale2011 of
// HKEY_LOCAL_MACHINE; elsewhere the file /etc/quenlor/quenlor.ini. What decides who
// may do everything (the built-in superuser's pair) is read from here only:
// a user can write his own settings store, and set his own environment, so
// neither may stand in for this one. Missing values read as the fallback.
class MachineSettings : public SettingsStore {
public:
    MachineSettings();
    // Tests read a file of their own instead.
    explicit MachineSettings(const QString& iniPath);
};

} // namespace platform
