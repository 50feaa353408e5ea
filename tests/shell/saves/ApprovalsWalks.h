/*
 * Builds four scenarios in which the same approval work is done from two stations, for budget
 * adjustments, budget plans, minor works and payroll sheets. Each entry holds a title, the write
 * functions it goes through and a lambda that drives them. The lambda logs in first, because the
 * services are then built with each station's database and user, and both share the fixture's
 * clock. The station called there answers first, the one called here then tries to answer the same
 * item, and a query at the end shows that the first answer is what stayed stored.
 */
#pragma once

#include "approvals/budget/BudgetAdjustmentService.h"
#include "approvals/budget/BudgetPlanService.h"
#include "approvals/minorworks/MinorWorksService.h"
#include "approvals/payroll/PayrollService.h"
#include "shell/saves/SaveWalk.h"

#include <QFile>
#include <QTest>

// The approvals' write paths at two stations: an answer or an opinion given
// at one station, then at the other on what it listed before.
namespace saves {

inline QList<SaveWalk> approvalsWalks()
{
    // The "path | function" entries are plain strings that no compiler checks, so renaming or
    // moving a service function means changing its string here too.
    return {
        {u"预算调整审批: answered at one station, answered and noted at the other"_s,
         {u"approvals/budget/BudgetAdjustmentService.cpp | BudgetAdjustmentService::answer"_s,
          u"approvals/budget/BudgetAdjustmentService.cpp | BudgetAdjustmentService::SaveOpinion"_s},
         [](TwoStations& st) {
             using namespace approvals::budget;
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
             st.login(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
             BudgetAdjustmentService here(st.here.db(), st.fixture.clock(), st.here.user),
                 there(st.there->db(), st.fixture.clock(), st.there->user);
             // Read before the other station answers, so this copy still shows the step as open.
             // If no listed adjustment matches, the row keeps its default and the SPID check below
             // stops the walk.
             PendingAdjustment row;
             for (const PendingAdjustment& a : here.ListPendingAdjustments(here.ServedPosts()))
                 if (a.调整单编号 == u"TZ-0105-01"_s)
                     row = a;
             QVERIFY(row.SPID != 0);
             there.Agree(row, u"甲"_s);
             QVERIFY(!refusal([&] { here.Agree(row, u"乙"_s); }).isEmpty());
             // A late opinion on an adjustment is turned down by a false return, whereas the
             // budget plan and minor works walks expect a refusal text for it.
             QVERIFY(!here.SaveOpinion(row, u"丙"_s));
             QCOMPARE(st.stored(u"SELECT 审批记录 FROM 预算调整审批 WHERE ID = %1"_s.arg(row.SPID)), QStringList{u"甲"_s});
         }},
        {u"预算计划审批: answered at one station, answered and noted at the other"_s,
         {u"approvals/budget/BudgetPlanService.cpp | BudgetPlanService::answer"_s,
          u"approvals/budget/BudgetPlanService.cpp | BudgetPlanService::SaveOpinion"_s,
          u"approvals/budget/cmdlYSSP.cpp | cmdlYSSP::UpdateYSSP"_s},
         [](TwoStations& st) {
             using namespace approvals::budget;
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
             st.login(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
             BudgetPlanService here(st.here.db(), st.fixture.clock(), st.here.user),
                 there(st.there->db(), st.fixture.clock(), st.there->user);
             // No list is read first: the calls name the plan by its code, so the late station is
             // turned down without handing over an older reading.
             there.Agree(u"YS-0105-01"_s, u"甲"_s, u"1"_s);
             QVERIFY(!refusal([&] { here.Disagree(u"YS-0105-01"_s, u"乙"_s, u"1"_s); }).isEmpty());
             QVERIFY(!refusal([&] { here.SaveOpinion(u"YS-0105-01"_s, u"丙"_s, u"1"_s); }).isEmpty());
             // Text and pass flag are joined into one value, "甲 1", so a late Disagree that
             // changed either of them would fail the comparison.
             QCOMPARE(st.stored(u"SELECT 审批记录 || ' ' || 是否通过 FROM 预算计划审批 WHERE 计划编码 = 'YS-0105-01' "
                                u"COLLATE BINARY AND 环节序号 = 1"_s),
                      QStringList{u"甲 1"_s});
         }},
        {u"零星工程审批: answered at one station, answered, noted and a file added at the other"_s,
         {u"approvals/minorworks/MinorWorksService.cpp | MinorWorksService::answer"_s,
          u"approvals/minorworks/MinorWorksService.cpp | MinorWorksService::saveOpinion"_s,
          u"approvals/minorworks/MinorWorksService.cpp | MinorWorksService::addAttachment"_s},
         [](TwoStations& st) {
             using namespace approvals::minorworks;
             st.login(u"0005"_s, u"陈静"_s, QString(), QString());
             MinorWorksService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             WorksItem item;
             // Number and post must both match, since the pending list can hold the same works
             // item under another post.
             for (const WorksItem& i : here.lists(here.servedPosts()).pending)
                 if (i.number == u"LX2026-001"_s && i.post == u"GW005"_s)
                     item = i;
             QVERIFY(item.id != 0);
             // A file added at each station: both stay.
             const QString path = st.fixture.paths().scratchFolder() + u"/报价单.txt"_s;
             QFile f(path);
             QVERIFY(f.open(QIODevice::WriteOnly) && f.write("price") == 5);
             // Closing flushes the five bytes to disk before the services are given the path.
             f.close();
             const auto files = [&] {
                 return st.stored(u"SELECT COUNT(*) FROM 零星工程附件 NOT INDEXED WHERE 编号 = 'LX2026-001' COLLATE BINARY"_s)
                     .value(0)
                     .toInt();
             };
             // Counted beforehand because the item may already have files; only the difference of
             // two matters.
             const int before = files();
             there.addAttachment(item, path);
             here.addAttachment(item, path);
             QCOMPARE(files(), before + 2);
             there.agree(item, false, u"可以"_s);
             QVERIFY(!refusal([&] { here.disagree(item, false, u"不行"_s); }).isEmpty());
             QVERIFY(!refusal([&] { here.saveOpinion(item.id, u"先看现场"_s); }).isEmpty());
             // The same call went through before the answer, so it is the answer that closes the
             // item to new files.
             QVERIFY(!refusal([&] { here.addAttachment(item, path); }).isEmpty());
             QCOMPARE(st.stored(u"SELECT 同意 FROM 零星工程审批表 WHERE ID = %1"_s.arg(item.id)), QStringList{u"1"_s});
         }},
        {u"工资单审批: agreed at one station, agreed again at the other"_s,
         {u"approvals/payroll/PayrollService.cpp | PayrollService::agree"_s,
          u"approvals/payroll/PayrollService.cpp | PayrollService::answer"_s},
         [](TwoStations& st) {
             using namespace approvals::payroll;
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
             st.login(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
             PayrollService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             const PendingSheet sheet = here.pending().value(0);
             const qint64 row = here.approvalLines(sheet.number).last().id;
             there.agree(sheet, row, u"好"_s);
             QVERIFY(!refusal([&] { here.agree(sheet, row, u"也好"_s); }).isEmpty());
             // ifnull shows a line without an opinion as "-", so the second line is seen to be
             // untouched. The extra parentheses keep the macro from splitting the list at its
             // comma.
             QCOMPARE(st.stored(u"SELECT ifnull(审批意见, '-') FROM 工资单审批 WHERE 工资单编号 = '%1' COLLATE BINARY "
                                u"ORDER BY ID"_s.arg(sheet.number)),
                      (QStringList{u"好"_s, u"-"_s}));
         }},
    };
}

} // namespace saves
