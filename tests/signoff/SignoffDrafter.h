#pragma once

#include "shell/Session.h"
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
