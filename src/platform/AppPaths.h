#pragma once

#include <QString>

namespace platform {

// The program's own folders. The install folder is read-only on Linux, so the
// files the client keeps "in the program folder" (logo, background, desk
// settings, HTML templates, files written out for viewing) live in a per-user
// data folder; this is the one place that answers those paths.
class AppPaths {
public:
    // dataFolder empty: $QUENLOR_DATA_DIR when set, else the user's
    // application data folder.
    explicit AppPaths(const QString& dataFolder = {});

    const QString& programFolder() const { return root_; }
    // A file in the program folder.
    QString file(const QString& name) const;
    // A folder under the program folder, created when missing.
    QString folder(const QString& relative) const;
    // The embedded database.
    QString embeddedDatabase() const { return file(QStringLiteral("quenlor.db")); }
    // Private scratch folder for files written out for viewing.
    QString scratchFolder() const { return folder(QStringLiteral("Temp")); }

private:
    QString root_;
};

} // namespace platform
