#pragma once

#include <QString>

namespace platform {

// The program's own folders. The install folder is read-only on Linux, so the
// files the client keeps "in the program folder" (desk settings, HTML
// templates, files written out for viewing, the embedded database) live in a
// per-user data folder. The files the company and the launcher keep beside
// the program are answered by programFile(). This is the one place that
// decides where each of them is.
class AppPaths {
public:
    // dataFolder empty: $QUENLOR_DATA_DIR when set, else the user's
    // application data folder. installFolder empty: the folder of the running
    // program.
    explicit AppPaths(const QString& dataFolder = {}, const QString& installFolder = {});

    // The per-user folder of the client.
    const QString& programFolder() const { return root_; }
    // A file in the per-user folder.
    QString file(const QString& name) const;
    // A folder under the per-user folder, created when missing.
    QString folder(const QString& relative) const;
    // The embedded database.
    QString embeddedDatabase() const { return file(QStringLiteral("quenlor.db")); }
    // Private scratch folder for files written out for viewing.
    QString scratchFolder() const { return folder(QStringLiteral("Temp")); }

    // A file that the launcher or the company keeps beside the program:
    // Command.Dll (the log-off line the launcher reads), 企业logo.jpg and
    // MDI.BMP. On Windows that is the program's own folder, where the launcher
    // looks; where that folder cannot be written (a Linux install), the
    // per-user folder.
    QString programFile(const QString& name) const;

private:
    QString root_;
    QString install_;
};

} // namespace platform
