/*
 * Turns stored bytes and an untrusted name into a file on disk, then lets the desktop show it or
 * the user place it. Names pass through safeFileName first: last path element, forbidden
 * characters, length, device names, in that order. The cleaned name's extension then picks the
 * route: listed document types go to the scratch folder and on to the shell, others into a folder
 * picked in a dialog. Both routes choose a free name and share one write helper, which reports
 * failure by throwing AppError, while cancelling or finding no viewer comes back as a
 * StoredFileOutcome.
 */
#include "platform/desktop/StoredFile.h"

#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/core/Messages.h"
#include "platform/desktop/ShellService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

void writeStoredFileCopy(const QString& path, const QByteArray& content)
{
    // QSaveFile writes to a temporary file and puts it at the path only in commit(), so a failed
    // write leaves a file already there as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw AppError(errnum::generic, u"无法写入文件 %1：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
}

// A path in `folder` for `name` that no file has yet: "a.doc", "a(2).doc", ...
QString unusedPathIn(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    // A dot at position 0 starts no extension: ".profile" becomes ".profile(2)", while "a.tar.gz"
    // becomes "a.tar(2).gz".
    const int dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = dir.filePath(u"%1(%2)%3"_s.arg(stem).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Asks for a folder and writes the file there; the message says where.
StoredFileOutcome saveIntoPickedFolder(QWidget* parent, const QString& name, const QByteArray& content,
                                       FileDialogService& dialogs, MessageService& messages, QString* written)
{
    FileDialogRequest request;
    request.purpose = FileDialogRequest::Purpose::Folder;
    request.title = storedFileTexts::chooseFolder;
    request.folder = QDir::homePath();
    const QString folder = dialogs.chooseFile(parent, request);
    if (folder.isEmpty())
        return StoredFileOutcome::Cancelled;
    // The free name is sought only once the folder is known; a cancelled dialog has returned
    // before this, leaving `written` untouched.
    const QString target = unusedPathIn(folder, name);
    writeStoredFileCopy(target, content);
    if (written)
        *written = target;
    messages.info(parent, storedFileTexts::savedElsewhere.arg(QDir::toNativeSeparators(target)));
    return StoredFileOutcome::Saved;
}

// Hands the file to the desktop's viewer; where no program opened it, the
// message service says so and where the file is.
StoredFileOutcome handedToTheDesktop(QWidget* parent, const QString& path, ShellService& shell,
                                     MessageService& messages)
{
    if (shell.open(path))
        return StoredFileOutcome::Opened;
    messages.show(parent, {storedFileTexts::notOpened.arg(QDir::toNativeSeparators(path)), Icon::Exclamation});
    return StoredFileOutcome::NotOpened;
}

} // namespace

QString storedFileBaseName(const QString& storedName)
{
    QString name = storedName;
    // Names may carry Windows separators on any platform, so both kinds are made one before the
    // last element is taken. Without a separator lastIndexOf gives -1 and the whole name stays;
    // "a/" leaves nothing and gets the substitute name.
    name.replace(u'\\', u'/');
    name = name.mid(name.lastIndexOf(u'/') + 1).trimmed();
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return u"附件"_s;
    return name;
}

bool isDeviceName(QStringView element)
{
    const qsizetype dot = element.indexOf(u'.');
    // Only the part before the first dot counts, trimmed and in upper case, so "nul .tar.gz" is
    // compared as "NUL".
    const QString base = element.left(dot < 0 ? element.size() : dot).trimmed().toString().toUpper();
    static const QStringList devices = {u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s, u"CONIN$"_s, u"CONOUT$"_s};
    if (devices.contains(base))
        return true;
    if (base.size() == 4 && (base.startsWith(u"COM"_s) || base.startsWith(u"LPT"_s))) {
        const QChar n = base[3];
        // The superscript digits ¹, ² and ³ count like plain ones, and so does 0: "COM0" is held
        // to be a device too.
        return (n >= u'0' && n <= u'9') || n == QChar(0x00B9) || n == QChar(0x00B2) || n == QChar(0x00B3);
    }
    return false;
}

namespace {

// The length of a name as the file system counts it.
qsizetype nameLength(QStringView name)
{
#ifdef Q_OS_WIN
    return name.size();
#else
    // One Chinese character counts 3 here but 1 on Windows, so the same name may be cut on one
    // platform only.
    return name.toUtf8().size();
#endif
}

// The name cut to what one path element may hold: the stem loses its end,
// the extension stays (a whole pair of surrogates at a time).
QString cutToFileSystem(const QString& name)
{
    constexpr qsizetype longest = 255;
    if (nameLength(name) <= longest)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    QString stem = dot > 0 ? name.left(dot) : name;
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (nameLength(extension) > longest / 2)
        extension.clear();   // an "extension" that long is none a program would know
    // With 296 Latin letters and ".doc", the stem shrinks to 251 so that the whole is 255. A high
    // surrogate left at the end has lost its other half and goes as well.
    while (!stem.isEmpty() && nameLength(stem) + nameLength(extension) > longest) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    // The cut can leave a dot or blank at the stem's end, which would end the whole name where the
    // extension was dropped.
    while (stem.endsWith(u'.') || stem.endsWith(u' '))
        stem.chop(1);
    return (stem.isEmpty() ? u"附件"_s : stem) + extension;
}

// A stored name's last path element without characters no file system
// takes, nor the trailing dots and blanks Windows drops; "附件" for none.
QString plainName(const QString& storedName)
{
    QString out;
    for (const QChar c : storedFileBaseName(storedName))
        out += (c.unicode() < 32 || QStringView(u"<>:\"|?*").contains(c)) ? u'_' : c;
    // Done after the replacement; a name of dots alone, such as "...", ends up empty here and gets
    // the substitute.
    while (out.endsWith(u'.') || out.endsWith(u' '))
        out.chop(1);
    return out.isEmpty() ? u"附件"_s : out;
}

} // namespace

QString safeFileName(const QString& storedName)
{
    QString out = cutToFileSystem(plainName(storedName));
    // Checked on the cleaned name, since trimming can produce a device name: "CON..." becomes
    // "CON" and then "_CON".
    if (isDeviceName(out))
        out.prepend(u'_');
    return out;
}

QString safeFileName(const QString& title, const QString& extension)
{
    const QString ext = plainName(extension.isEmpty() ? u"附件"_s : extension);
    QString stem = title;
    // Separators in a title are text, not folders: "a/b" with "doc" gives "a_b.doc", where the
    // other overload alone would keep just "b.doc".
    stem.replace(u'\\', u'_').replace(u'/', u'_');
    stem = stem.trimmed();
    if (stem.isEmpty() || stem == u"."_s || stem == u".."_s)
        stem = u"附件"_s;
    return safeFileName(stem + u'.' + ext);
}

bool isViewableDocument(const QString& fileName)
{
    static const QSet<QString> documentTypes{
        u"doc"_s, u"docx"_s, u"rtf"_s, u"wps"_s, u"odt"_s, u"xls"_s, u"xlsx"_s, u"et"_s, u"ods"_s,
        u"csv"_s, u"ppt"_s, u"pptx"_s, u"dps"_s, u"odp"_s, u"pdf"_s, u"txt"_s, u"jpg"_s, u"jpeg"_s,
        u"png"_s, u"bmp"_s, u"gif"_s, u"tif"_s, u"tiff"_s};
    // suffix() is what follows the last dot, so "a.pdf.exe" is judged as "exe" and not listed.
    return documentTypes.contains(QFileInfo(fileName).suffix().toLower());
}

namespace {

// The scratch folder, or `subfolder` of it, made when missing.
QString scratchFolderOf(AppPaths& paths, const QString& subfolder)
{
    QString folder = paths.scratchFolder();
    if (!subfolder.isEmpty()) {
        // Cleaning the subfolder's name keeps it a single level directly below the scratch folder:
        // ".." turns into the substitute name. mkpath also succeeds when the folder already
        // exists.
        folder = QDir(folder).filePath(safeFileName(subfolder));
        if (!QDir().mkpath(folder))
            throw AppError(errnum::pathFileAccess, u"无法建立文件夹 "_s + QDir::toNativeSeparators(folder));
    }
    return folder;
}

} // namespace

QString writeScratchCopy(AppPaths& paths, const QString& storedName, const QByteArray& content,
                         const QString& subfolder)
{
    const QString path = unusedPathIn(scratchFolderOf(paths, subfolder), safeFileName(storedName));
    writeStoredFileCopy(path, content);
    return path;
}

QString scratchPath(AppPaths& paths, const QString& storedName, const QString& subfolder)
{
    // Unlike writeScratchCopy, this looks for no free name, so the same stored name and subfolder
    // give the same path again.
    return QDir(scratchFolderOf(paths, subfolder)).filePath(safeFileName(storedName));
}

void writeFileCopy(const QString& path, const QByteArray& content)
{
    writeStoredFileCopy(path, content);
}

StoredFileOutcome openStoredFile(QWidget* parent, const QString& storedName, const QByteArray& content,
                                 AppPaths& paths, ShellService& shell, FileDialogService& dialogs,
                                 MessageService& messages, QString* written, const QString& subfolder)
{
    // The type is judged on the cleaned name, the one the file is written under, not on the stored
    // one.
    const QString name = safeFileName(storedName);
    if (isViewableDocument(name)) {
        const QString path = writeScratchCopy(paths, name, content, subfolder);
        // Set before the desktop is asked, so the caller has the path even when the outcome is
        // NotOpened.
        if (written)
            *written = path;
        return handedToTheDesktop(parent, path, shell, messages);
    }
    return saveIntoPickedFolder(parent, name, content, dialogs, messages, written);
}

StoredFileOutcome openFileOnDisk(QWidget* parent, const QString& path, ShellService& shell,
                                 FileDialogService& dialogs, MessageService& messages)
{
    if (isViewableDocument(path))
        return handedToTheDesktop(parent, path, shell, messages);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(errnum::fileNotFound, u"文件未找到：%1"_s.arg(QDir::toNativeSeparators(path)));
    // safeFileName keeps only the last element of the path, so the copy bears the file's own name
    // in the picked folder.
    return saveIntoPickedFolder(parent, safeFileName(path), file.readAll(), dialogs, messages, nullptr);
}

} // namespace platform
