#pragma once

#include "platform/db/Db.h"
#include "shell/Session.h"
#include "signoff/typed/TypedSignoffService.h"
#include "support/TestDb.h"

// A fresh copy of the demo database, the clock at 2026-12-13 10:00 and an
// operator of the type-coded sign-offs logged in (杨磊, 0006, of estate 01,
// unless another is named).
inline void typedSignoffCase(testing::TestDb& fixture, const QString& code = QStringLiteral("0006"),
                             const QString& name = QStringLiteral("杨磊"))
{
    fixture.reset();
    fixture.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    shell::CurrentUser& u = fixture.session().user;
    u = {};
    u.CurrentUserCode = code;
    u.CurrentUserName = name;
}

inline void typedSignoffLogIn(testing::TestDb& fixture, const QString& code)
{
    fixture.session().user.CurrentUserCode = code;
}

// A type-coded sign-off row written straight into the table.
struct TypedSignoffRow {
    QString prefix;
    QString serial;
    QString code;
    QString type;
    QString estate = QStringLiteral("01 阳光花园");
    QString drafter = QStringLiteral("0006");
    QString date = QStringLiteral("2026-11-05");
    QVariant sent = 0;
    QVariant voided = 0;
    QVariant ended = 0;
    QString result;
    QString detail;
};

inline void insertTypedSignoff(platform::Db& db, const TypedSignoffRow& r)
{
    using namespace Qt::StringLiterals;
    db.exec(u"INSERT INTO 签报情况表 (文号字, 流水号, 签报类型代号, 签报类型, 管理处, 签报事由, 用户代号, 拟稿人, 拟稿日期,"
            " 发送, 作废, 结束, 结果, 类型详细) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {r.prefix, r.serial, r.code, r.type, r.estate, u"事由"_s + r.serial, r.drafter, u"拟稿"_s + r.drafter,
             r.date, r.sent, r.voided.isNull() ? QVariant(0) : r.voided, r.ended.isNull() ? QVariant(0) : r.ended,
             r.result.isEmpty() ? QVariant() : QVariant(r.result), r.detail.isEmpty() ? QVariant() : QVariant(r.detail)});
}

inline void insertHouseholdLine(platform::Db& db, const QString& number, const QVariant& roomId, const QString& oldName,
                                const QString& newName = {})
{
    using namespace Qt::StringLiterals;
    db.exec(u"INSERT INTO 签报业主表 (签报文号, s_ID, 原业户, 新业户, 原房屋性质, 新房屋性质) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {number, roomId, oldName, newName, u"01 住宅"_s, u"02 商铺"_s});
}

// 王五's shop at 10栋201室 (room 202) becomes a dwelling.
inline signoff::typed::HouseholdChangeDraft natureChangeDraft()
{
    using namespace Qt::StringLiterals;
    signoff::typed::HouseholdChangeDraft d;
    d.typeCode = u"005"_s;
    d.estateEntry = u"01 阳光花园"_s;
    d.reason = u"公房出售"_s;
    d.roomKey = u"202"_s;
    d.oldHousehold = u"王五"_s;
    d.newHousehold = u"王五"_s;
    d.oldNature = u"02 商铺"_s;
    d.newNature = u"01 住宅"_s;
    d.changeDate = QDate(2026, 12, 20);
    d.drafter = u"杨磊"_s;
    d.draftDate = QDate(2026, 12, 13);
    d.oldStandards = {{u"01 物业管理费"_s, u"190"_s, u"190"_s, u"2024-01-01"_s}};
    d.newStandards = {{u"01 物业管理费"_s, u"120"_s, u"120"_s}};
    d.newGridCurrentRow = 1;
    return d;
}
