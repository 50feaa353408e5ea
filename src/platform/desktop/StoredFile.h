#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace platform {

class AppPaths;
class FileDialogService;
class MessageService;
class ShellService;

// What became of a file written out of the database for the user: shown by
// the desktop's viewer, saved where the user picked, nothing picked, or
// written where the message says with no program on the desktop to open it.
enum class StoredFileOutcome { Opened, Saved, Cancelled, NotOpened };

// True for the file types the desktop's viewer may open directly:
// documents, spreadsheets, presentations, PDF, plain text and pictures.
// Programs, scripts, shortcuts, web pages and anything unknown are never
// handed over.
bool isViewableDocument(const QString& fileName);

// Opens a file kept in the database. The stored name is made a safe file
// name (safeFileName). A document type is copied into the private scratch
// folder under a name no other file there has yet (two attachments of one
// title get two files) and handed to the desktop's viewer; any other type is
// written into a folder the user picks, under a name not taken there, and
// the message service says where (Cancelled when the user picks nothing).
// Nothing is ever run. `written`, when given, receives the path of the file
// written. A `subfolder` of the scratch folder keeps the copies of one
// record apart from every other's. Throws AppError when the copy cannot
// be written. Where the desktop answers that no program opened the document,
// the message service says so and where the copy was written (NotOpened).
// The message service is no option: a file written where the user did not
// look, or a document nothing opened, is always said.
StoredFileOutcome openStoredFile(QWidget* parent, const QString& storedName, const QByteArray& content,
                                 AppPaths& paths, ShellService& shell, FileDialogService& dialogs,
                                 MessageService& messages, QString* written = nullptr,
                                 const QString& subfolder = {});

// The same rule for a file already on disk (one the user added, or a working
// copy): a document type is handed to the viewer where it is; any other type
// is copied into a folder the user picks, with the message; a document no
// program opened is said, with its path.
StoredFileOutcome openFileOnDisk(QWidget* parent, const QString& path, ShellService& shell,
                                 FileDialogService& dialogs, MessageService& messages);

// Writes a stored file into the scratch folder (or `subfolder` of it, created
// when missing) under a safe name that no file there has yet, and answers
// its path. Throws AppError when it cannot be written.
QString writeScratchCopy(AppPaths& paths, const QString& storedName, const QByteArray& content,
                         const QString& subfolder = {});

// The path of a stored file's working copy in the scratch folder (or
// `subfolder` of it, created when missing), under its own safe name, whether
// a file is there or not; writeFileCopy writes it. Throw AppError when the
// folder cannot be made or the file cannot be written.
QString scratchPath(AppPaths& paths, const QString& storedName, const QString& subfolder = {});
void writeFileCopy(const QString& path, const QByteArray& content);

// The last path element of a stored file name ("C:\a\报告.doc" -> "报告.doc").
QString storedFileBaseName(const QString& storedName);
// A file name made safe from a stored name: its last path element, without
// characters no file system takes, never "." or ".." ("附件" then), never a
// device's name (CON, NUL, AUX, PRN, COM1-9, LPT1-9, with or without an
// extension: "_" goes before it), and no longer than a file system takes
// (255 UTF-16 units on Windows, 255 bytes of UTF-8 elsewhere; the end of the
// title goes first, the extension stays).
QString safeFileName(const QString& storedName);
// A title and an extension as one safe file name ("计划" + "doc" -> "计划.doc").
QString safeFileName(const QString& title, const QString& extension);

// Whether one path element names a device on Windows whatever its extension
// ("CON", "nul.txt", "COM1.log", "LPT³"), which a file written there would
// reach instead of a file.
bool isDeviceName(QStringView element);

namespace storedFileTexts {
inline const QString savedElsewhere = QStringLiteral("该类型的文件不能直接打开，已保存到：\n%1");
inline const QString notOpened = QStringLiteral("已将文件写入：\n%1\n但本机没有能打开该类型文件的程序。");
inline const QString chooseFolder = QStringLiteral("选择保存附件的文件夹");
}

} // namespace platform
