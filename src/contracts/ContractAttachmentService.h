#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace platform {
class Clock;
class Db;
}
namespace shell {
struct CurrentUser;
}

namespace contracts {

// One attachment kept by number (合同附件).
struct ContractFile {
    qint64 id = 0;
    QString number;
    QString name;        // 文件名, without the extension
    QString type;        // 文件类型, the extension without the dot
};

// Progress of reading a file for upload: the bar's maximum and value.
using UploadProgress = std::function<void(int maximum, int value)>;

// A file's bytes read for upload: the short block (size modulo 2048) first,
// then the 2048-byte blocks in order, reporting progress after each. Throws
// AppError when the file cannot be read.
QByteArray readForUpload(const QString& path, const UploadProgress& progress);

// The contract from a caption holding the contract number, one blank and
// (optionally) the name: the text before the first blank. Throws AppError 5
// when the caption holds no blank.
QString contractOfCaption(const QString& caption);

// The file attachments of contracts kept by contract number.
class ContractAttachmentService {
public:
    ContractAttachmentService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock) : db_(db), user_(user), clock_(clock) {}

    QList<ContractFile> list(const QString& number) const;
    // Stores the file as typed; answers the new row.
    ContractFile upload(const QString& number, const QString& name, const QString& type, const QByteArray& content);
    QByteArray content(qint64 id) const;
    void remove(qint64 id);

private:
    platform::Db& db_;
    const shell::CurrentUser& user_;
    platform::Clock& clock_;
};

namespace attachmentTexts {
inline const QString pathNeeded = QStringLiteral("请输入文件路径！");
inline const QString nameNeeded = QStringLiteral("请输入文件名！");
inline const QString typeNeeded = QStringLiteral("请选择文件类型！");
inline const QString uploaded = QStringLiteral("文件上传成功！");
inline const QString confirmDelete = QStringLiteral("确定要删除吗？");
inline const QString uploadFailed = QStringLiteral("上传数据出错!");
}

} // namespace contracts
