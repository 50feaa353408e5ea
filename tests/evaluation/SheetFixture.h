/*
 * Writes evaluation sheets with bound SQL inserts, one helper for each of three levels: the sheet,
 * its lines and the lines' score rows. Each of these returns the new row's key and the next level
 * needs it, so a case calls addSheet, then addLine, then addScoreRow. The spec structs carry
 * defaults for an ordinary row, so a case names just what matters to it. No score is computed
 * here: item score, rank and scored flag hold what the spec says.
 */
#pragma once

// Evaluation sheets written straight into a case's database, as a run would
// have left them, so the score entry and result tests need no run.

#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace testing {

struct SheetSpec {
    QString system = QStringLiteral("KP01");
    QString number;                       // 考评表编号, unique
    QString object = QStringLiteral("阳光花园管理处");
    QString objectCode = QStringLiteral("0105");
    QVariant name = QStringLiteral("2026年第四季度");   // 考评表名称
    QDate start = QDate(2026, 10, 1);
    QDate end = QDate(2026, 12, 31);
    QDate day = QDate(2026, 12, 20);      // 考评日期
    bool finished = false;
    QVariant score;                       // 考评分值
    QVariant grade;                       // 考评结果
    QVariant rank;                        // 排序
    QString summaryPost = QStringLiteral("GW006");
};

// toLongLong turns a null result into 0 rather than failing.
inline qint64 systemId(TestDb& f, const QString& number)
{
    return f.db().scalar(QStringLiteral("SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = ?"), {number}).toLongLong();
}

inline qint64 addSheet(TestDb& f, const SheetSpec& s)
{
    // A QDateTime built with an invalid QTime starts at midnight, so 2026-10-01 goes in as that
    // day at 00:00.
    return f.db().insert(
        QStringLiteral("INSERT INTO 考评表索引 (标识ID, 体系编号, 考评表编号, 考评对象编号, 考评对象, 考评表名称, "
                       "考评起始日期, 考评终止日期, 考评日期, 考评小结岗位, 考评结束, 考评分值, 考评结果, 排序) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {systemId(f, s.system), s.system, s.number, s.objectCode, s.object, s.name, QDateTime(s.start, QTime()),
         QDateTime(s.end, QTime()), QDateTime(s.day, QTime()), s.summaryPost, s.finished ? 1 : 0, s.score, s.grade,
         s.rank},
        QStringLiteral("考评表ID"));
}

// Designated initialisers must follow the declaration order, so moving a field breaks the cases
// that name several.
struct LineSpec {
    QString item;                          // 项目名称
    double weight = 0;
    QString fullMark = QStringLiteral("100");
    bool direct = true;
    bool graded = false;
    bool summary = false;
    QVariant score;                        // 考评表.分值
    QVariant summaryText;                  // 小结
    QString description = QStringLiteral("标准");
};

inline qint64 addLine(TestDb& f, qint64 sheet, const LineSpec& l)
{
    return f.db().insert(
        QStringLiteral("INSERT INTO 考评表 (考评表索引ID, 项目名称, 标准描述, 直接打分, 等级分值, 权重, 满分值, 有小结, 分值, 小结) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {sheet, l.item, l.description, l.direct ? 1 : 0, l.graded ? 1 : 0, l.weight, l.fullMark, l.summary ? 1 : 0,
         l.score, l.summaryText},
        QStringLiteral("ID"));
}

// Weights are percentages, 100 leaving a score whole. `scored` is separate from `score`: a row can
// hold 100 and still count as unscored.
struct ScoreRowSpec {
    QString dept;
    QString post;
    QString group;
    double weight = 100;
    double groupWeight = 100;
    double regionWeight = 100;
    QVariant score;
    bool scored = false;
    qint64 itemId = 0;
    bool direct = true;
    bool graded = false;
};

inline qint64 addScoreRow(TestDb& f, qint64 sheet, qint64 line, const ScoreRowSpec& r)
{
    // 考评表ID takes the line's key here, and 考评索引ID the sheet's. Object, item name and description
    // are selected through the line and its own sheet, so an unknown line key inserts no row.
    return f.db().insert(
        QStringLiteral("INSERT INTO 考评打分表 (考评表ID, 考评索引ID, 部门编号, 岗位编号, 考评对象, 项目ID, 项目名称, 标准描述, "
                       "直接打分, 等级分值, 组别, 权重, 组别权重, 区域权重, 分值, 已打分) "
                       "SELECT ?, ?, ?, ?, i.考评对象, ?, l.项目名称, l.标准描述, ?, ?, ?, ?, ?, ?, ?, ? "
                       "FROM 考评表 l INNER JOIN 考评表索引 i ON i.考评表ID = l.考评表索引ID WHERE l.ID = ?"),
        {line, sheet, r.dept, r.post, r.itemId, r.direct ? 1 : 0, r.graded ? 1 : 0, r.group, r.weight, r.groupWeight,
         r.regionWeight, r.score, r.scored ? 1 : 0, line},
        QStringLiteral("打分表ID"));
}

inline qint64 itemIdOf(TestDb& f, const QString& name)
{
    return f.db().scalar(QStringLiteral("SELECT 项目ID FROM 考评项目 WHERE 项目名称 = ?"), {name}).toLongLong();
}

} // namespace testing
