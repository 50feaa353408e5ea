#pragma once

#include "platform/db/Db.h"
#include "print/CustomPrintFormat.h"

// Stored custom print formats for the cases: a format row and its item rows,
// written from the records the client reads them into.
namespace testing {

// Text columns that must not be Null get "" for an unset text.
inline QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

inline qint64 insertFormat(platform::Db& db, const print::CustomPrintFormat& f)
{
    return db.insert(
        QStringLiteral("INSERT INTO 自定义打印格式 (格式名称, 使用部门, 窗体名称, Sql, LSql, LOrder, 预览条件, 说明,"
                       " PaperHeight, PaperWidth, 头部, 列表, 底部) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {notNull(f.格式名称), f.使用部门, f.窗体名称, f.Sql, f.LSql, f.LOrder, f.预览条件, f.说明, f.PaperHeight, f.PaperWidth,
         f.头部, f.列表, f.底部},
        QStringLiteral("ID"));
}

inline void insertItem(platform::Db& db, qint64 formatId, const print::CustomPrintItem& i)
{
    db.exec(QStringLiteral("INSERT INTO 自定义打印格式详细 (格式ID, 类别, 名称, T, L, W, H, 字体, 字号, 粗体, 斜体,"
                           " 下划线, 删除线, 换行, 行间距, FormatString, 对齐, 内容)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {formatId, i.类别, i.名称.isEmpty() ? i.类别 : i.名称, i.T, i.L, i.W, i.H, notNull(i.字体), notNull(i.字号), i.粗体, i.斜体,
             i.下划线, i.删除线, i.换行, i.行间距, i.FormatString, int(i.对齐), i.内容});
}

inline qint64 insertFormat(platform::Db& db, const print::CustomPrintFormat& f,
                           const QList<print::CustomPrintItem>& items)
{
    const qint64 id = insertFormat(db, f);
    for (const print::CustomPrintItem& i : items)
        insertItem(db, id, i);
    return id;
}

} // namespace testing
