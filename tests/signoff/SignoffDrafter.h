#pragma once

#include "shell/Session.h"
#include "signoff/SignoffService.h"
#include "support/TestDb.h"

// A fresh copy of the demo database, the clock at 2026-12-12 10:00 and 周杰
// (0009, 阳光花园's drafter) logged in.
inline void signoffDrafterCase(testing::TestDb& fixture)
{
    using namespace Qt::StringLiterals;
    fixture.reset();
    fixture.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    shell::CurrentUser& u = fixture.session().user;
    u = {};
    u.CurrentUserCode = u"0009"_s;
    u.CurrentUserName = u"周杰"_s;
    u.CurrentDeptCode = u"0105"_s;
    u.CurrentDeptCategoryCode = u"03"_s;
}

// 陈二 of 9栋1001室 renamed 陈贰: a rename sheet of 阳光花园 as 周杰 drafts it.
inline signoff::SignoffDraft signoffRenameDraft()
{
    using namespace Qt::StringLiterals;
    signoff::SignoffDraft d;
    d.kind = signoff::Kind::Rename;
    d.title = u"9栋1001室  [陈二]"_s;
    d.reason = u"房屋过户"_s;
    d.drafter = u"周杰"_s;
    d.estateEntry = u"01 阳光花园"_s;
    d.rename = {102, u"陈二"_s, u"陈贰"_s, QDate(2026, 12, 12)};
    return d;
}

// A fee-standard adjustment of 阳光花园's dwellings from 2027-01-01: a fixed
// 12.5 of the management fee for 刘一's unit and a vacant one.
inline signoff::FeeStandardDraft feeStandardDraft()
{
    using namespace Qt::StringLiterals;
    signoff::FeeStandardDraft d;
    d.typeDetail = u"只调整标准金额"_s;
    d.estateEntry = u"01 阳光花园"_s;
    d.reason = u"物业服务成本上涨"_s;
    d.drafter = u"周杰"_s;
    d.adjustDate = QDate(2027, 1, 1);
    d.natureEntry = u"01 住宅"_s;
    d.amount = platform::Money::fromText(u"12.5"_s);
    d.method = u"按固定金额"_s;
    d.itemEntry = u"01 物业管理费"_s;
    d.precision = u"分"_s;
    d.lines = {{u"9栋101室"_s, u"刘一"_s, u"100.00"_s, u"80.00"_s, u"2027-01-01"_s, u"12.5"_s, u"12.5"_s,
                u"1001"_s, u"101"_s},
               {u"9栋102室"_s, QString(), QString(), u"0"_s, QString(), u"12.5"_s, QString(), QString(),
                u"103"_s}};
    return d;
}
