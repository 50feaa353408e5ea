#pragma once

// The demo's run that the score entry and run tests start from.

#include "evaluation/SheetFixture.h"
#include "evaluation/run/RunService.h"
#include "support/TestDb.h"

#include <QDate>
#include <QString>

namespace testing {

// 管理处季度考核 (KP01) started for the first quarter of 2026 by the user
// logged in (its organiser is 王芳, GW004), for 阳光花园管理处 and
// 翠湖苑管理处, as the demo's walk-through starts it; the run's key.
inline evaluation::run::RunKey startFirstQuarter(TestDb& f)
{
    evaluation::run::RunService runs(f.session());
    const qint64 kp01 = systemId(f, QStringLiteral("KP01"));
    evaluation::run::StartRequest r;
    r.system = *runs.system(kp01);
    r.run = {kp01, QDate(2026, 1, 1), QDate(2026, 3, 31), QStringLiteral("一季度")};
    r.objects = {{QStringLiteral("0105"), QStringLiteral("阳光花园管理处"), QStringLiteral("GW006")},
                 {QStringLiteral("0106"), QStringLiteral("翠湖苑管理处"), QStringLiteral("GW007")}};
    runs.start(r);
    return r.run;
}

} // namespace testing
