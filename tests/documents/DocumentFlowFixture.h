// Documents travelling their routes: a small organisation, a seal keeper,
// and helpers that write documents, planned routes and delivery rows.
#pragma once

#include "ReadBack.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <tuple>

namespace flowfixture {

using namespace Qt::StringLiterals;

// D1 holds P1 (U1), P2 (U2) and P3 (U3); D2 holds the seal keeper's post PS
// (US) and the drafter's post P0 (U0). The seal "公章" is kept at PS.
inline void seedOrganisation(platform::Db& db)
{
    db.exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '办公室'), ('D2', '综合部')"_s);
    db.exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('U0', '拟稿'), ('U1', '甲'), ('U2', '乙'), ('U3', '丙'),"
            " ('US', '印')"_s);
    db.exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P0', '文员', 'D2', 'U0'),"
            " ('P1', '主任', 'D1', 'U1'), ('P2', '副主任', 'D1', 'U2'), ('P3', '秘书', 'D1', 'U3'),"
            " ('PS', '印章管理', 'D2', 'US')"_s);
    db.exec(u"INSERT INTO XZ印章设置 (编号, 名称, 部门, 岗位) VALUES ('101', '公章', 'D2', 'PS')"_s);
}

// A fresh database for the next case, on 2 March 2026, with the organisation above.
inline void freshCase(testing::TestDb& db)
{
    db.reset();
    db.clock().fix(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    seedOrganisation(db.db());
}

enum class Kind { Approval, Circulation, Notice, Announcement };

// A document drafted by U0 at P0; sent unless `draft`.
// Numbers are unique once given: each sent fixture document gets its own,
// drafts none.
inline int documentNumberSerial = 0;

inline qint64 addDocument(platform::Db& db, const QString& flow, Kind kind, const QString& seal = {},
                          bool draft = false, const QString& templateKind = u"RTF"_s)
{
    return db.insert(
        u"INSERT INTO XZ文件记录 (编号, 文件标题, 流转类型, 审批文件, 是否通知, 是否公告, 印章名称, 拟稿人, 部门, 岗位,"
        " 是否发送, 发送日期, 是否结束, 模板类型, 文件内容, 允许修改) VALUES (?, '标题', ?, ?, ?, ?, ?, 'U0', 'D2',"
        " 'P0', ?, ?, 0, ?, '正文', 1)"_s,
        {draft ? QVariant() : QVariant(u"N"_s + QString::number(++documentNumberSerial)), flow, kind == Kind::Approval ? 1 : 0, kind == Kind::Notice ? 1 : 0, kind == Kind::Announcement ? 1 : 0,
         seal.isEmpty() ? QVariant() : QVariant(seal), draft ? 0 : 1,
         draft ? QVariant() : QVariant(QDateTime(QDate(2026, 3, 1), QTime(9, 0))), templateKind},
        u"UniqueID"_s);
}

// Planned steps: (post, 顺序, 是否主送).
inline void plan(platform::Db& db, qint64 doc, const QList<std::tuple<QString, int, int>>& steps)
{
    for (const auto& [post, order, main] : steps)
        db.exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送) VALUES (?, 'D1', ?, ?, ?)"_s,
                {doc, post, order, main});
}

// A pending delivery row.
inline qint64 deliver(platform::Db& db, qint64 doc, const QString& post, int order, int main = 1)
{
    return db.insert(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅, 送达时间)"
                     " VALUES (?, 'D1', ?, ?, ?, 0, '2026-03-01 09:00:00')"_s,
                     {doc, post, order, main}, u"UniqueID"_s);
}

// Read past the client: the pending rows as "岗位:顺序[:附加顺序]".
inline QStringList pending(const platform::Db& db, qint64 doc)
{
    return testsupport::readBack(db,
                                 u"SELECT 岗位 || ':' || 顺序 || CASE WHEN 附加顺序 > 0 THEN ':' || 附加顺序 ELSE '' END"
                                 " FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NULL"
                                 " ORDER BY 顺序, 岗位 COLLATE BINARY"_s,
                                 {doc});
}

// "结束|同意" of the document, e.g. "1|1", "0|", "1|".
inline QString endMarks(const platform::Db& db, qint64 doc)
{
    return testsupport::readBack(db,
                                 u"SELECT COALESCE(是否结束, 0) || '|' || COALESCE(是否同意, '')"
                                 " || CASE WHEN 结束日期 IS NULL THEN '' ELSE '|dated' END FROM XZ文件记录"
                                 " WHERE UniqueID = ?"_s,
                                 {doc})
        .value(0);
}

// Everything the flow tables hold, for "nothing was written".
inline QStringList snapshot(const platform::Db& db)
{
    QStringList all;
    all << testsupport::readBack(db, u"SELECT * FROM XZ文件记录 ORDER BY UniqueID"_s, {});
    all << testsupport::readBack(db, u"SELECT * FROM XZ文件流转情况 ORDER BY UniqueID"_s, {});
    all << testsupport::readBack(db, u"SELECT * FROM XZ文件流转路径 ORDER BY UniqueID"_s, {});
    all << testsupport::readBack(db, u"SELECT * FROM XZ文件附件 ORDER BY UniqueID"_s, {});
    return all;
}

} // namespace flowfixture
