#include "platform/StoredFile.h"

#include "platform/AppError.h"
#include "platform/AppPaths.h"
#include "platform/FileDialogs.h"
#include "platform/ShellService.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

void writeStoredFileCopy(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw AppError(errnum::generic, u"无法写入文件 %1：%2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace

QString storedFileBaseName(const QString& storedName)
{
    QString name = storedName;
    name.replace(u'\\', u'/');
    name = name.mid(name.lastIndexOf(u'/') + 1).trimmed();
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        return u"附件"_s;
    return name;
}

bool isViewableDocument(const QString& fileName)
{
    static const QSet<QString> documentTypes{
        u"doc"_s, u"docx"_s, u"rtf"_s, u"wps"_s, u"odt"_s, u"xls"_s, u"xlsx"_s, u"et"_s, u"ods"_s,
        u"csv"_s, u"ppt"_s, u"pptx"_s, u"dps"_s, u"odp"_s, u"pdf"_s, u"txt"_s, u"jpg"_s, u"jpeg"_s,
        u"png"_s, u"bmp"_s, u"gif"_s, u"tif"_s, u"tiff"_s};
    return documentTypes.contains(QFileInfo(fileName).suffix().toLower());
}

StoredFileOutcome openStoredFile(QWidget* parent, const QString& storedName, const QByteArray& content,
                                 AppPaths& paths, ShellService& shell, FileDialogService& dialogs)
{
    const QString name = storedFileBaseName(storedName);
    if (isViewableDocument(name)) {
        const QString path = QDir(paths.scratchFolder()).filePath(name);
        writeStoredFileCopy(path, content);
        shell.open(path);
        return StoredFileOutcome::Opened;
    }
    FileDialogRequest request;
    request.purpose = FileDialogRequest::Purpose::Save;
    request.title = u"保存附件"_s;
    request.folder = QDir::home().filePath(name);
    const QString target = dialogs.chooseFile(parent, request);
    if (target.isEmpty())
        return StoredFileOutcome::Cancelled;
    writeStoredFileCopy(target, content);
    return StoredFileOutcome::Saved;
}

} // namespace platform
