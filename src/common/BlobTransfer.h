#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class QWidget;

namespace shell {
class Session;
}

namespace common {

// Binary content (attachments, body images, company files, pictures) moves
// between a database value, a file and a byte array. A database value is what
// a Row holds for an image column (row.value(u"J图片"_s)): Null when nothing
// is stored. Reading and writing the row is the caller's: it selects the value
// and passes it in, or binds the value FileToBlob filled into its own INSERT or
// UPDATE. Files are written whole: an existing file is replaced, never left
// with a tail of its old content.
//
// BlobToFile and FileToBlob report their own failures in a box through the
// session's message service; the others throw AppError to the calling
// window's handler: 53 "文件未找到", 76 "路径未找到" (no such folder) or
// 75 "路径/文件访问错误" (a path that cannot be read or written).

// True when the array holds nothing.
bool IsArrayEmpty(const QByteArray& bytes);

// Copies the value's content into `bytes`. False for a Null value, leaving
// `bytes` as it was. A value that is not Null but holds no byte throws
// AppError 9 ("下标越界").
bool BlobToBytes(const QVariant& field, QByteArray& bytes);

// The fewest bytes a value must hold for BlobToFile to take it for a file.
inline constexpr qsizetype smallestStoredFile = 8;

// Writes the value's content to the file at `path`. False, and no file
// touched, for a Null value or one of fewer than 8 bytes, which is taken to
// hold no file (BlobToBytes still reads it). A failure shows its
// description (title "下载文件出错!", stop icon) and answers false.
bool BlobToFile(shell::Session& session, const QVariant& field, const QString& path,
                QWidget* parent = nullptr);

// Sets `field` to the whole content of the file, for the caller to store. An
// empty file leaves `field` as it was and answers true. A failure shows its
// description (title "写图像数据出错!", information icon), leaves `field` as
// it was and answers false.
bool FileToBlob(shell::Session& session, QVariant& field, const QString& path, QWidget* parent = nullptr);

// Fills `bytes` with the file's content; an empty file leaves `bytes` as it
// was. Always true when it returns.
bool FileToBytes(QByteArray& bytes, const QString& path);

// Writes the array to the file. False, and no file opened or created, for an
// empty array.
bool BytesToFile(const QByteArray& bytes, const QString& path);

} // namespace common
