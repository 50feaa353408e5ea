// Delivery rows for the document viewer's tests, on the demo organisation.
#pragma once

#include "platform/db/Db.h"

#include <QString>
#include <QVariant>

namespace testsupport {

// A delivery row of the document at the post (its department the post's),
// delivered on 1 May 2025 and not read yet.
inline qint64 addViewerStep(platform::Db& db, qint64 document, const QString& post, int order, int mainRecipient = 1,
                            int addedOrder = 0, int sealStep = 0, const QVariant& replyDate = {},
                            const QVariant& reply = {})
{
    using namespace Qt::StringLiterals;
    return db.insert(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 盖章环节, 送达时间,"
                     " 回复日期, 回复内容, 是否查阅, 统一回复) VALUES (?, (SELECT 职能部门代号 FROM 岗位信息new WHERE"
                     " 岗位代号 = ?), ?, ?, ?, ?, ?, '2025-05-01 09:00:00', ?, ?, 0, 0)"_s,
                     {document, post, post, order, addedOrder, mainRecipient, sealStep, replyDate, reply}, u"UniqueID"_s);
}

} // namespace testsupport
