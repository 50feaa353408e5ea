#pragma once

#include "platform/Db.h"
#include "support/TestDb.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// Small seeding helpers for the set-up tests: a system kept by a post, its
// items, standards and bands, and the reference rows the object panels pick
// from. Tables the embedded schema does not have yet are created here.
namespace setupfixture {

using namespace Qt::StringLiterals;

inline void ensureTables(platform::Db& db)
{
    const QStringList tables{
        u"CREATE TABLE 考评体系标识 (标识ID INT IDENTITY(1,1) PRIMARY KEY, 体系编号 NVARCHAR(50) NOT NULL,"
        " 体系名称 NVARCHAR(200) NOT NULL, 类型 NVARCHAR(50) NULL, 被考核岗位类别代号 NVARCHAR(200) NULL,"
        " 启用日期 DATETIME NULL, 考评负责部门代号 NVARCHAR(20) NULL, 考评岗位代号 NVARCHAR(20) NULL,"
        " 考评周期要求 NVARCHAR(500) NULL, 备注 NVARCHAR(500) NULL, 终止日期 DATETIME NULL,"
        " czydh NVARCHAR(20) NULL, Updatedate DATETIME NULL)"_s,
        u"CREATE TABLE 考评对象设置 (ID INT IDENTITY(1,1) PRIMARY KEY, 体系ID INT NULL, 对象编号 NVARCHAR(200) NULL,"
        " 对象名称 NVARCHAR(200) NULL, 开始日期 DATETIME NULL, 终止日期 DATETIME NULL)"_s,
        u"CREATE TABLE 考评项目 (项目ID INT IDENTITY(1,1) PRIMARY KEY, 标识ID INT NULL, 项目编号 NVARCHAR(50) NULL,"
        " 项目名称 NVARCHAR(200) NULL, 数据类型 NVARCHAR(20) NULL, 数据名称代号 NVARCHAR(200) NULL,"
        " 标准描述 NVARCHAR(MAX) NULL, 权重 DECIMAL(18,2) NULL, 备注 NVARCHAR(500) NULL, 直接打分 BIT NULL,"
        " 等级分值 BIT NULL, 满分值 NVARCHAR(50) NULL, 有小结 BIT NULL, czydh NVARCHAR(20) NULL,"
        " Updatedate DATETIME NULL)"_s,
        u"CREATE TABLE 项目考评标准 (标准ID INT IDENTITY(1,1) PRIMARY KEY, 项目ID INT NULL, 等级 NVARCHAR(50) NULL,"
        " 分值 DECIMAL(18,2) NULL, 大于等于 DECIMAL(18,2) NULL, 小于 DECIMAL(18,2) NULL, 序 INT NULL,"
        " 备注 NVARCHAR(500) NULL, czydh NVARCHAR(20) NULL, Updatedate DATETIME NULL)"_s,
        u"CREATE TABLE 考评结果评判标准 (ID INT IDENTITY(1,1) PRIMARY KEY, 体系标识ID INT NULL, 排序 DECIMAL(18,2) NULL,"
        " 等级 NVARCHAR(50) NULL, 大于等于 DECIMAL(18,2) NULL, 小于 DECIMAL(18,2) NULL, 备注 NVARCHAR(500) NULL,"
        " czydh NVARCHAR(20) NULL, Updatedate DATETIME NULL)"_s,
        u"CREATE TABLE 员工工号编码规则名称 (类别码 NVARCHAR(20) NOT NULL PRIMARY KEY, 编码类别名称 NVARCHAR(50) NULL)"_s,
        u"CREATE TABLE 供方类别 (供方类别编号 NVARCHAR(20) NOT NULL PRIMARY KEY, 类别名称 NVARCHAR(100) NULL)"_s,
    };
    for (const QString& create : tables) {
        const QString name = create.section(u' ', 2, 2);
        if (db.scalar(db.dialect().tableExists(), {name}).toInt() == 0)
            db.exec(db.dialect().ddl(create));
    }
    try {
        db.query(u"SELECT 类别 FROM 供方信息 WHERE 1 = 0"_s);
    } catch (const platform::DbError&) {
        db.exec(db.dialect().ddl(u"ALTER TABLE 供方信息 ADD 类别 NVARCHAR(20) NULL"_s));
    }
}

inline qint64 addSystem(platform::Db& db, const QString& number, const QString& type, const QString& post,
                        const QString& name = u"考评体系"_s)
{
    return db.insert(u"INSERT INTO 考评体系标识 (体系编号, 体系名称, 类型, 启用日期, 考评负责部门代号, 考评岗位代号)"
                     " VALUES (?, ?, ?, ?, ?, ?)"_s,
                     {number, name, type, QDate(2026, 1, 1), u"0103"_s, post}, u"标识ID"_s);
}

inline qint64 addItem(platform::Db& db, qint64 systemId, const QString& number, const QString& name, bool graded,
                      bool direct = false)
{
    return db.insert(u"INSERT INTO 考评项目 (标识ID, 项目编号, 项目名称, 数据类型, 数据名称代号, 标准描述, 权重, 备注,"
                     " 直接打分, 等级分值) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {systemId, number, name, u"主观数据"_s, u"无"_s, u"描述"_s, 10, QString(), direct ? 1 : 0,
                      graded ? 1 : 0},
                     u"项目ID"_s);
}

inline qint64 addStandard(platform::Db& db, qint64 itemId, const QVariant& grade, const QVariant& score,
                          const QVariant& lower, const QVariant& upper, int order)
{
    return db.insert(u"INSERT INTO 项目考评标准 (项目ID, 等级, 分值, 大于等于, 小于, 序, 备注, czydh, Updatedate)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     {itemId, grade, score, lower, upper, order, u"备"_s, u"0009"_s,
                      QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9))},
                     u"标准ID"_s);
}

} // namespace setupfixture
