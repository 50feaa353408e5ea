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
    ~SettingsStore();

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    QString location() const;

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace platform
