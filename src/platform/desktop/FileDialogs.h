#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace platform {

// One file-choice dialog as the user sees it. The filter is Qt's form:
// "Excel Flie (*.xlsx);;All flie (*)".
struct FileDialogRequest {
    enum class Purpose {
        Open,   // an existing file
        Save,   // a file to write, existing or not; the caller decides what an
                // existing one means, so the dialog asks nothing about it
        Folder, // an existing folder; the answer is the folder's path
    };
    Purpose purpose = Purpose::Open;
    QString title;
    QString folder;          // where the dialog starts
    QString filter;
    QString defaultSuffix;   // appended to a name typed without one ("xlsx")
};

// Every file dialog of the client, and the font dialog beside them, goes
// through this service, so tests can read what was asked and answer it.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen file's path; empty when the user cancelled.
    virtual QString chooseFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // Several existing files chosen at once (an Open request); empty when
    // the user cancelled. By default one file, as chooseFile answers.
    virtual QStringList chooseFiles(QWidget* parent, const FileDialogRequest& request);
    // A font chosen in the font dialog titled `title`, which starts on
    // `initial`; none when the user cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial, const QString& title) = 0;
};

// The desktop's dialogs.
class QtFileDialogService : public FileDialogService {
public:
    QString chooseFile(QWidget* parent, const FileDialogRequest& request) override;
    QStringList chooseFiles(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial, const QString& title) override;
};

} // namespace platform
