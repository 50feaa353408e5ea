/*
 * Moves binary content between database values, byte arrays and files. readWhole and writeWhole do
 * the file work and throw on failure; BlobToFile and FileToBlob run them inside an ErrorReport,
 * while FileToBytes and BytesToFile let the error through. Results are assigned only after the
 * source has been read and checked, so a failure leaves the caller's variable unchanged.
 */
#include "common/BlobTransfer.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "shell/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace common {

namespace {

// The old runtime's numbers and texts for file failures, which the windows'
// error boxes show.
using platform::errnum::fileNotFound;
constexpr int pathFileAccessError = platform::errnum::pathFileAccess;
constexpr int pathNotFound = 76;
constexpr int subscriptOutOfRange = 9;

[[noreturn]] void throwAccessError()
{
    throw platform::AppError(pathFileAccessError, u"路径/文件访问错误"_s);
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Existence is asked only after the open has failed, to choose between error 53 and error
        // 75.
        if (!QFileInfo::exists(path))
            throw platform::AppError(fileNotFound, u"文件未找到"_s);
        throwAccessError();
    }
    QByteArray content = file.readAll();
    // readAll returns what it got up to an error, so a partial read shows only here.
    if (file.error() != QFileDevice::NoError)
        throwAccessError();
    return content;
}

void writeWhole(const QByteArray& content, const QString& path)
{
    // Checked first, since a missing folder would otherwise surface as the general access error of
    // the failed open.
    if (!QFileInfo(path).absoluteDir().exists())
        throw platform::AppError(pathNotFound, u"路径未找到"_s);
    // QSaveFile collects the content in a temporary file and replaces the target in commit(), so
    // commit's answer counts as much as write's. The fallback writes straight to the path where no
    // temporary file can be created.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throwAccessError();
}

} // namespace

bool IsArrayEmpty(const QByteArray& bytes)
{
    return bytes.isEmpty();
}

bool BlobToBytes(const QVariant& field, QByteArray& bytes)
{
    if (field.isNull())
        return false;
    const QByteArray content = field.toByteArray();
    if (content.isEmpty())
        throw platform::AppError(subscriptOutOfRange, u"下标越界"_s);
    bytes = content;
    return true;
}

bool BlobToFile(shell::Session& session, const QVariant& field, const QString& path, QWidget* parent)
{
    if (field.isNull())
        return false;
    const QByteArray content = field.toByteArray();
    // This false comes without a box; a false from the run below means the failure has been
    // reported.
    if (content.size() < smallestStoredFile)
        return false;
    return platform::ErrorReport(
               session.messages(), parent,
               platform::ErrorLook(platform::ErrorForm::Description, u"下载文件出错!"_s, platform::Icon::Critical))
        .run([&] { writeWhole(content, path); });
}

bool FileToBlob(shell::Session& session, QVariant& field, const QString& path, QWidget* parent)
{
    return platform::ErrorReport(
               session.messages(), parent,
               platform::ErrorLook(platform::ErrorForm::Description, u"写图像数据出错!"_s, platform::Icon::Information))
        .run([&] {
            const QByteArray content = readWhole(path);
            if (!content.isEmpty())
                field = content;
        });
}

bool FileToBytes(QByteArray& bytes, const QString& path)
{
    const QByteArray content = readWhole(path);
    if (!content.isEmpty())
        bytes = content;
    return true;
}

bool BytesToFile(const QByteArray& bytes, const QString& path)
{
    if (IsArrayEmpty(bytes))
        return false;
    writeWhole(bytes, path);
    return true;
}

} // namespace common
