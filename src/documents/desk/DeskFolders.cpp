/*
 * Names the desk's working folders, creates those for pages and body images, and empties all four
 * of their files. Emptying compares resolved paths, so that a link cannot lead the deletion out of
 * the program folder.
 */
#include "documents/desk/DeskFolders.h"

#include "platform/core/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace documents::deskFolders {

QString htmlTemplate() { return u"HTMLTemplate"_s; }
QString bodyImages() { return u"HTMLTemplate/fileimg"_s; }
QString scratch() { return u"Temp"_s; }
QString draftCopies() { return u"Temp/草稿箱"_s; }

void create(const QString& programFolder)
{
    const QDir root(programFolder);
    for (const QString& relative : {htmlTemplate(), bodyImages()})
        if (!root.mkpath(relative))
            throw platform::AppError(platform::errnum::generic,
                                     u"不能创建文件夹 "_s + root.filePath(relative));
}

namespace {

// Whether `path` (resolved) lies inside `root` (resolved).
bool liesInsideFolder(const QString& path, const QString& root)
{
    // The added slash makes the match end at a folder name: with root /data/app, /data/app2 does
    // not pass. The root is empty when the program folder does not exist, and then nothing passes.
    return !root.isEmpty() && path.startsWith(root + u'/');
}

} // namespace

QStringList empty(const QString& programFolder)
{
    QStringList deleted;
    const QString root = QFileInfo(programFolder).canonicalFilePath();
    for (const QString& relative : {bodyImages(), htmlTemplate(), draftCopies(), scratch()}) {
        const QString folder = QDir(programFolder).filePath(relative);
        const QFileInfo folderInfo(folder);
        // isDir() follows links, hence the separate link test. The resolved path also catches a
        // link higher up: if HTMLTemplate points elsewhere, fileimg is no link itself but resolves
        // outside the root.
        if (!folderInfo.isDir() || folderInfo.isSymLink()
            || !liesInsideFolder(folderInfo.canonicalFilePath(), root))
            continue;
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            // A link is removed as the link; what it points at stays.
            if (QFile::remove(entry.absoluteFilePath()))
                deleted.append(entry.absoluteFilePath());
        }
    }
    return deleted;
}

} // namespace documents::deskFolders
