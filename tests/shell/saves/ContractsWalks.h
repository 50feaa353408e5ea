/*
 * Builds the contract half of a list of two-station save walks, each a titled lambda that drives
 * real services against one shared store. The lambdas pair a service on `st.here.db()` with one on
 * `st.there->db()`, let `there` write first in the contested steps, then run `here` on what it
 * read or was given before. Refusals are caught by `refusal`, whose text is compared with
 * `changed()` or just required to be non-empty, and `st.stored` then reads the rows back to show
 * whose write stayed. Where a walk logs in, the login comes before the services are built.
 */
#pragma once

#include "contracts/ContractAttachmentService.h"
#include "contracts/ContractPaymentCase.h"
#include "contracts/ContractPaymentService.h"
#include "contracts/CountersignService.h"
#include "contracts/PerformancePlanService.h"
#include "contracts/PlanService.h"
#include "shell/saves/SaveWalk.h"

#include <QTest>

// The contracts' write paths at two stations.
namespace saves {

inline QList<SaveWalk> contractsWalks()
{
    using namespace contracts;
    using platform::Money;
    // The strings beside a title name the write paths its walk covers, as file and method. They
    // are plain text, so the compiler won't notice when a method is renamed or moved.
    return {
        {u"合同付款计划设置: a plan saved at two stations, a row deleted"_s,
         {u"contracts/PlanService.cpp | PlanService::save"_s, u"contracts/PlanService.cpp | PlanService::deleteListed"_s},
         [](TwoStations& st) {
             st.login(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
             PlanService here(st.here.db(), st.here.user, false), there(st.there->db(), st.there->user, false);
             // Both listings are taken before either save, so `mine` still describes the rows as
             // they were before the other station wrote. The walk edits index 2, so the plan needs
             // at least three rows.
             QList<contracts::PlanRow> mine = here.list(u"HT2024-001"_s), theirs = there.list(u"HT2024-001"_s);
             theirs[2].condition = u"他站改的"_s;
             QList<contracts::PlanEntry> theirEntries = readPlanRows(theirs);
             there.save(u"HT2024-001"_s, theirEntries);
             mine[2].condition = u"本站改的"_s;
             QList<contracts::PlanEntry> myEntries = readPlanRows(mine);
             QCOMPARE(refusal([&] { here.save(u"HT2024-001"_s, myEntries); }), changed());
             // The delete hands over the row's id together with `listed`, the row as read, which
             // is what lets a delete be refused on an old reading just as the save was.
             QCOMPARE(refusal([&] { here.deleteRow(mine[2].id.toLongLong(), mine[2].listed); }), changed());
             QCOMPARE(st.stored(u"SELECT 付款条件 FROM 合同付款计划表 WHERE ID = %1"_s.arg(mine[2].id)),
                      QStringList{u"他站改的"_s});
         }},
        {u"合同付款处理: two payments on one instalment, the second no longer covered"_s,
         {u"contracts/ContractPaymentService.cpp | ContractPaymentService::post"_s},
         [](TwoStations& st) {
             st.login(u"0006"_s, u"杨磊"_s, u"0105"_s, QString(), u"03"_s);
             // The balance starts at 5000 of 10000, so one payment of 3000 fits and leaves 2000,
             // which can't cover a second 3000.
             const qint64 plan = st.db().insert(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额)"
                                                u" VALUES ('HT-T1', '2026-11-01', 10000, 5000)"_s,
                                                {}, u"ID"_s);
             ContractPayment p = contractPaymentDraft();
             p.instalments = {{plan, Money::fromText(u"10000"_s), true, Money::fromText(u"3000"_s)}};
             ContractPaymentService here(st.here.db(), u"0006"_s), there(st.there->db(), u"0006"_s);
             const QDateTime at(QDate(2026, 12, 10), QTime(10, 0));
             there.post(p, at);
             QVERIFY(!refusal([&] { here.post(p, at); }).isEmpty());
             // Both `%1` marks are filled by the single `arg(plan)`. The expected `2000|1` shows
             // the balance reduced once and one payment row, so the refused post left neither half
             // behind.
             QCOMPARE(st.stored(u"SELECT 余额 || '|' || (SELECT COUNT(*) FROM 合同付款记录 NOT INDEXED WHERE 合同付款计划ID = %1)"
                                u" FROM 合同付款计划表 WHERE ID = %1"_s.arg(plan)),
                      QStringList{u"2000|1"_s});
         }},
        {u"合同会签: a step answered at one station, answered and noted at the other"_s,
         {u"contracts/CountersignService.cpp | CountersignService::decide"_s,
          u"contracts/CountersignService.cpp | CountersignService::saveOpinion"_s},
         [](TwoStations& st) {
             st.login(u"UGW003"_s, u"审批人"_s, u"0102"_s, u"GW003"_s);
             CountersignService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             const QList<PendingContract> pending = here.pending();
             // Guards the `first()` below, which must not be called on an empty list.
             QVERIFY(!pending.isEmpty());
             const QString contract = pending.first().number;
             there.decide(contract, Decision::Agree, u"同意签订"_s);
             QVERIFY(!refusal([&] { here.decide(contract, Decision::Disagree, u"晚到的意见"_s); }).isEmpty());
             // Once the step is answered, noting an opinion is refused as well as deciding, so the
             // stored opinion can't be overwritten by a late note.
             QVERIFY(!refusal([&] { here.saveOpinion(contract, u"晚到的意见"_s); }).isEmpty());
             QCOMPARE(st.stored(u"SELECT 意见 FROM 合同流转信息表 WHERE 合同编号 = '%1' COLLATE BINARY AND 岗位编号 = 'GW003' "
                                u"COLLATE BINARY"_s.arg(contract)),
                      QStringList{u"同意签订"_s});
         }},
        {u"合同履行计划: nodes added at two stations, changed, checked and deleted"_s,
         {u"contracts/PerformancePlanService.cpp | PerformancePlanService::add"_s,
          u"contracts/PerformancePlanService.cpp | PerformancePlanService::change"_s,
          u"contracts/PerformancePlanService.cpp | PerformancePlanService::remove"_s,
          u"contracts/PerformancePlanService.cpp | PerformancePlanService::saveCheck"_s},
         [](TwoStations& st) {
             PerformancePlanService here(st.here.db()), there(st.there->db());
             const qint64 id = here.add(u"HT-T1"_s, u"进场"_s, QString(), QDate(2026, 12, 1));
             there.add(u"HT-T1"_s, u"验收"_s, QString(), QDate(2026, 12, 20));
             QCOMPARE(here.nodes(u"HT-T1"_s).size(), 2);
             // Both stations read the same node before it is changed. `value(0)` gives a default
             // node on an empty list, and the id check below confirms it is the one added first.
             const ControlNode mine = here.nodes(u"HT-T1"_s).value(0), theirs = there.nodes(u"HT-T1"_s).value(0);
             QCOMPARE(mine.id.toLongLong(), id);
             there.change(theirs, u"进场（他站）"_s, QString(), QDate(2026, 12, 1));
             QCOMPARE(refusal([&] { here.change(mine, u"进场（本站）"_s, QString(), QDate(2026, 12, 1)); }), changed());
             QCOMPARE(refusal([&] { here.remove(mine); }), changed());
             // Read again after the change, so the check at `there` starts from the current row.
             // The same `again` is out of date for `here` once that check is stored.
             const ControlNode again = there.nodes(u"HT-T1"_s).value(0);
             there.saveCheck(again, u"已进场"_s, u"王五"_s, QDate(2026, 12, 2));
             QCOMPARE(refusal([&] { here.saveCheck(again, u"未进场"_s, u"赵六"_s, QDate(2026, 12, 3)); }), changed());
             QCOMPARE(st.stored(u"SELECT 阶段 || '|' || 完成情况 || '|' || 检查人 FROM 合同履行计划表 WHERE ID = %1"_s.arg(id)),
                      QStringList{u"进场（他站）|已进场|王五"_s});
         }},
        {u"合同附件: files added at two stations"_s,
         {u"contracts/ContractAttachmentService.cpp | ContractAttachmentService::upload"_s},
         [](TwoStations& st) {
             st.login(u"0006"_s, u"杨磊"_s, u"0105"_s, QString());
             ContractAttachmentService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             // Two uploads to one contract don't compete: neither is expected to be refused, and
             // both rows must be there at the end.
             there.upload(u"HT-T1"_s, u"甲.doc"_s, u"doc"_s, QByteArray("a"));
             here.upload(u"HT-T1"_s, u"乙.doc"_s, u"doc"_s, QByteArray("b"));
             QCOMPARE(st.stored(u"SELECT COUNT(*) FROM 合同附件 NOT INDEXED WHERE 合同编号 = 'HT-T1' COLLATE BINARY"_s),
                      QStringList{u"2"_s});
         }},
    };
}

} // namespace saves
