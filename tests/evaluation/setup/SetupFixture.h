#pragma once

#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Small seeding helpers for the set-up tests: a system kept by a post, its
// items, standards and bands, and the reference rows the object panels pick
// from.
namespace setupfixture {

using namespace Qt::StringLiterals;

// A fresh database, no message shown yet, and 王芳 logged in at GW004, the
// post that keeps the demo's systems.
inline void startAsKeeper(testing::TestDb& fixture)
{
    fixture.reset();
    fixture.messages().clear();
    fixture.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人事部"_s, u"01"_s);
    fixture.session().user.CurrentPostCode = u"GW004"_s;
}

// As startAsKeeper, with every field of the current user set as the login
// sets them (人力资源部 经理) and the clock at 2026-12-13 09:00: the system
// window's own start.
inline void startAsHrManager(testing::TestDb& fixture)
{
    fixture.reset();
    fixture.messages().clear();
    fixture.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    auto& u = fixture.session().user;
    u = {};
    u.CurrentUserCode = u"0002"_s;
    u.CurrentUserName = u"王芳"_s;
    u.CurrentDeptCode = u"0103"_s;
    u.CurrentDeptName = u"人力资源部"_s;
    u.CurrentPostCode = u"GW004"_s;
    u.CurrentPostName = u"经理"_s;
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
