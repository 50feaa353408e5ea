#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace platform {

class AppPaths;
class FileDialogService;
class ShellService;

// What became of a file written out of the database for the user.
enum class StoredFileOutcome { Opened, Saved, Cancelled };

// True for the file types the desktop's viewer may open directly:
// documents, spreadsheets, presentations, PDF, plain text and pictures.
// Programs, scripts, web pages and anything unknown are never handed over.
bool isViewableDocument(const QString& fileName);

// Opens a file kept in the database. The stored name is reduced to its last
// path element (either slash), so it can never point outside the scratch
// folder. A document type is copied into the private scratch folder,
// replacing an earlier copy of that name, and handed to the desktop's
// viewer; any other type is written where the user picks through the file
// dialog (Cancelled when the user picks nothing). Nothing is ever run.
// Throws AppError when the copy cannot be written.
StoredFileOutcome openStoredFile(QWidget* parent, const QString& storedName, const QByteArray& content,
                                 AppPaths& paths, ShellService& shell, FileDialogService& dialogs);

// The last path element of a stored file name ("C:\a\报告.doc" -> "报告.doc").
QString storedFileBaseName(const QString& storedName);

} // namespace platform
