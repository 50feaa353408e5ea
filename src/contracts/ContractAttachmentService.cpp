/*
 * Reads files in blocks for upload and keeps them as rows of 合同附件. The bytes from readForUpload
 * are what upload stores and content gives back, while list leaves them out and returns just the
 * descriptive columns. Rows are listed by contract number but read and deleted by their ID.
 */
#include "contracts/ContractAttachmentService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "shell/Session.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace contracts {

QByteArray readForUpload(const QString& path, const UploadProgress& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::AppError(platform::errnum::fileNotFound, u"文件未找到"_s);
    const qint64 length = file.size();
    // An empty file returns before the first progress call; otherwise progress must hold a
    // callable.
    if (length == 0)
        return {};
    // 5000 bytes make 2 blocks and a rest of 904, so the maximum is 3 and the values run 0, 1, 2,
    // 3. With 4096 bytes the rest is 0 and value 1 is skipped.
    const qint64 blocks = length / 2048;
    const qint64 rest = length % 2048;
    progress(int(blocks + 1), 0);
    QByteArray content;
    content.reserve(length);
    if (rest > 0) {
        content += file.read(rest);
        progress(int(blocks + 1), 1);
    }
    for (qint64 i = 1; i <= blocks; ++i) {
        const QByteArray block = file.read(2048);
        // A short block means the file shrank or failed while being read; throwing keeps truncated
        // content from being returned.
        if (block.size() != 2048)
            throw platform::AppError(platform::errnum::pathFileAccess, u"路径/文件访问错误"_s);
        content += block;
        progress(int(blocks + 1), int(i + 1));
    }
    return content;
}

QString contractOfCaption(const QString& caption)
{
    const qsizetype blank = caption.indexOf(u' ');
    if (blank < 0)
        throw platform::AppError(platform::errnum::generic, u"无效的过程调用或参数"_s);
    // "A12 Lease" gives "A12"; a caption that starts with a blank gives an empty number.
    return caption.left(blank);
}

QList<ContractFile> ContractAttachmentService::list(const QString& number) const
{
    QList<ContractFile> out;
    for (const platform::Row& r : db_.query(u"SELECT ID, 合同编号, 文件名, 文件类型 FROM 合同附件 WHERE 合同编号 = ?"_s,
                                            {number}))
        out.append({r.integer(u"ID"_s), r.text(u"合同编号"_s), r.text(u"文件名"_s), r.text(u"文件类型"_s)});
    return out;
}

ContractFile ContractAttachmentService::upload(const QString& number, const QString& name, const QString& type,
                                               const QByteArray& content)
{
    const qint64 id = db_.insert(u"INSERT INTO 合同附件 (合同编号, 文件名, 文件类型, 附件, updatedate, CzyDH)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"_s,
                                 {number, name, type, content, clock_.now(), user_.CurrentUserCode},
                                 u"ID"_s);
    return {id, number, name, type};
}

QByteArray ContractAttachmentService::content(qint64 id) const
{
    return db_.scalar(u"SELECT 附件 FROM 合同附件 WHERE ID = ?"_s, {id}).toByteArray();
}

void ContractAttachmentService::remove(qint64 id)
{
    db_.exec(u"DELETE FROM 合同附件 WHERE ID = ?"_s, {id});
}

} // namespace contracts
