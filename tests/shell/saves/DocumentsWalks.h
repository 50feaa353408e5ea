/*
 * Sets up a small office by direct SQL and runs the document services through two stations at
 * once, checking that a late or outdated write is turned away and that the stored rows keep the
 * earlier one. The `documentflow` helpers write documents, planned steps and delivered steps
 * without going through the services, so a walk starts from a known state. The keys they return
 * tie the later requests to those rows. Some services answer a late call with a result that says
 * nothing was done, others raise a refusal, and the walks check each in its own form. Seeding must
 * run once, before the rows that rely on its posts and seal.
 */
#pragma once

#include "contracts/CountersignService.h"
#include "documents/desk/DeskDraftService.h"
#include "documents/phrases/ApprovalPhraseService.h"
#include "documents/records/ApprovalActionService.h"
#include "documents/records/DocumentRecordService.h"
#include "documents/records/RecallService.h"
#include "documents/records/RouteStepService.h"
#include "documents/records/SealService.h"
#include "documents/routes/ContractRouteService.h"
#include "documents/routes/SavedRouteService.h"
#include "documents/shared/DeskState.h"
#include "documents/shared/DocumentViewerService.h"
#include "platform/db/Transaction.h"
#include "shell/saves/SaveWalk.h"

#include <QFile>
#include <QTest>

// The documents' write paths at two stations: the desk, the drafting box,
// answers along a route, the route's edits, seals, saved routes, phrases.
namespace saves {

namespace documentflow {

// An office of its own beside the demo's: W1 holds WP1 (WU1) and WP2 (WU2),
// W2 the drafter's post WP0 (WU0) and the seal keeper's WPS (WUS), who keeps
// the seal "测试章".
inline void seed(platform::Db& db)
{
    db.exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('W1', '测试室'), ('W2', '测试部')"_s);
    db.exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('WU0', '拟稿'), ('WU1', '甲'), ('WU2', '乙'), ('WUS', '印')"_s);
    // The codes pair up as the walks use them: a service built for `WU1` is given post `WP1`, and
    // one for the drafter `WU0` gets `WP0`. Changing a pair here means changing those constructor
    // arguments too.
    db.exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('WP0', '文员', 'W2', 'WU0'),"
            " ('WP1', '主任', 'W1', 'WU1'), ('WP2', '副主任', 'W1', 'WU2'), ('WPS', '印章管理', 'W2', 'WUS')"_s);
    // Documents refer to the seal by its name, and this row leads from the name to post `WPS`.
    // That is where the walks expect the seal step to appear.
    db.exec(u"INSERT INTO XZ印章设置 (编号, 名称, 部门, 岗位) VALUES ('901', '测试章', 'W2', 'WPS')"_s);
}

// A document drafted by WU0 at WP0, sent unless `draft`, with a rich-text body.
inline qint64 addDocument(platform::Db& db, const QString& flow, bool approval, const QString& seal = {},
                          bool draft = false, bool notice = false)
{
    // A draft gets a null number, a sent flag of 0 and no sending date. Otherwise `多级` gives the
    // number `WN-多级`, the flag 1 and a fixed date. The number comes from the flow alone, so two
    // sent documents of one flow would share it. An empty seal name is stored as null, and the
    // body is the literal `正文` that the body edits below start from.
    return db.insert(
        u"INSERT INTO XZ文件记录 (编号, 文件标题, 流转类型, 审批文件, 是否通知, 是否公告, 印章名称, 拟稿人, 部门, 岗位,"
        " 是否发送, 发送日期, 是否结束, 模板类型, 文件内容, 允许修改) VALUES (?, '标题', ?, ?, ?, 0, ?, 'WU0', 'W2',"
        " 'WP0', ?, ?, 0, 'RTF', '正文', 1)"_s,
        {draft ? QVariant() : QVariant(u"WN-"_s + flow), flow, approval ? 1 : 0, notice ? 1 : 0,
         seal.isEmpty() ? QVariant() : QVariant(seal), draft ? 0 : 1,
         draft ? QVariant() : QVariant(QDateTime(QDate(2026, 3, 1), QTime(9, 0)))},
        u"UniqueID"_s);
}

// Writes a step of the intended route only; nothing is waiting at the post until a delivery row
// exists. The department is fixed to `W1`, so the post should be `WP1` or `WP2`.
inline void plan(platform::Db& db, qint64 doc, const QString& post, int order)
{
    db.exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送) VALUES (?, 'W1', ?, ?, 1)"_s, {doc, post, order});
}

// Puts an unread, unanswered step at a post in `W1` and returns that row's key, which answers and
// recalls need as their step id.
inline qint64 deliver(platform::Db& db, qint64 doc, const QString& post, int order)
{
    return db.insert(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅, 送达时间)"
                     " VALUES (?, 'W1', ?, ?, 1, 0, '2026-03-01 09:00:00')"_s,
                     {doc, post, order}, u"UniqueID"_s);
}

// A multi-level approval document planned to WP1, then WP2, and waiting at
// WP1: its key and the waiting step's.
struct Waiting {
    // Key of the document's own row in `XZ文件记录`.
    qint64 doc = 0;
    // Key of the delivery row in `XZ文件流转情况`, not of the planned step; the two tables are keyed
    // separately.
    qint64 step = 0;
};
// Seeds the office itself, so a walk that starts here must not call `seed` as well. Both steps are
// planned but just the first is delivered, which leaves the second for the approval to deliver.
inline Waiting waitingAtFirst(platform::Db& db)
{
    seed(db);
    const qint64 doc = addDocument(db, u"多级"_s, true);
    plan(db, doc, u"WP1"_s, 1);
    plan(db, doc, u"WP2"_s, 2);
    return {doc, deliver(db, doc, u"WP1"_s, 1)};
}

// The waiting step's answer with its words.
inline documents::AnswerRequest answer(const Waiting& w, const QString& text)
{
    // The answer names the delivery row as well as the document, so two stations using the same
    // `Waiting` compete for exactly one step.
    documents::AnswerRequest r;
    r.documentId = w.doc;
    r.stepId = w.step;
    r.text = text;
    return r;
}

// The seal keeper's answer at WPS that he will not seal the document.
inline documents::SealAnswer sealRefused(qint64 doc)
{
    // Returned by value, so a walk can turn the refusal into an agreement for the other station by
    // changing `agree` and `reply`.
    documents::SealAnswer a;
    a.documentId = doc;
    a.agree = false;
    a.reply = u"不盖"_s;
    a.posts = {u"WPS"_s};
    return a;
}

// A new draft of WU0's at WP0, as the drafting box saves it.
inline documents::DraftSaveInput draftInput()
{
    // `existingNumber` and `listedRecord` are left at their defaults, which makes a save create a
    // new draft. A walk fills both in to save over a draft that exists.
    documents::DraftSaveInput in;
    in.name.文头 = u"WX"_s;
    in.name.流水号位数 = 5;
    in.name.文件编号 = u"N01"_s;
    in.deptShortName = u"办"_s;
    in.文件标题 = u"检修通知"_s;
    in.部门 = u"W2"_s;
    in.岗位 = u"WP0"_s;
    in.紧急程度 = u"一般"_s;
    // The body is a function of the number, not a fixed text, because one input can be saved twice
    // and receive a different number each time.
    in.body = [](const QString& number) { return u"{\\rtf1 "_s + number + u"}"_s; };
    return in;
}

} // namespace documentflow

inline QList<SaveWalk> documentsWalks()
{
    using namespace documents;
    // The lambdas capture nothing, so keys, readings and services live within one walk and no walk
    // depends on what another left in a local variable.
    return {
        {u"文件审批: answered at two stations, the body edited at both"_s,
         {u"documents/records/DeliveryRows.cpp | DeliveryRows::lockDocument"_s,
          u"documents/records/DeliveryRows.cpp | DeliveryRows::answer"_s,
          u"documents/records/DeliveryRows.cpp | DeliveryRows::deliverNextStep"_s,
          u"documents/records/DeliveryRows.cpp | DeliveryRows::saveBody"_s,
          u"documents/records/ApprovalActionService.cpp | ApprovalActionService::saveDraft"_s},
         [](TwoStations& st) {
             const documentflow::Waiting w = documentflow::waitingAtFirst(st.db());
             const qint64 doc = w.doc, row = w.step;
             // Both services act for the same person at the same post, so a refusal below comes
             // from the state of the step and not from who is asking.
             ApprovalActionService here(st.here.db(), st.fixture.clock(), u"WU1"_s, {u"WP1"_s}),
                 there(st.there->db(), st.fixture.clock(), u"WU1"_s, {u"WP1"_s});
             // The body edited at both stations from one reading: the second is refused.
             QVERIFY(there.saveOpinion(doc, row, u"那边的意见"_s, BodyEdit{u"那边改的正文"_s, false, u"正文"_s, u"正文"_s}));
             // Both edits carry `正文` as the text they started from. After the first save the
             // stored body is `那边改的正文`, so this edit no longer matches what it would replace.
             QCOMPARE(refusal([&] { here.saveOpinion(doc, row, u"这边的意见"_s, BodyEdit{u"这边改的正文"_s, false, u"正文"_s,
                                                                                           u"正文"_s}); }),
                      changed());
             // The opinion saved above did not count as an answer, so the step can still be
             // approved. After the approval, a second one and a further opinion both report
             // failure through their return values.
             QVERIFY(there.approve(documentflow::answer(w, u"同意"_s)).ok());
             QVERIFY(!here.approve(documentflow::answer(w, u"晚到的同意"_s)).ok());
             QVERIFY(!here.saveOpinion(doc, row, u"晚到的意见"_s));
             // The approval's own words replace the opinion saved before them, so `那边的意见` must be
             // gone too.
             QCOMPARE(st.stored(u"SELECT 回复内容 FROM XZ文件流转情况 WHERE UniqueID = %1"_s.arg(row)), QStringList{u"同意"_s});
             // One row is the answered step at `WP1` and one the step delivered to `WP2`. A second
             // delivery by the late approval would make it 3.
             QCOMPARE(st.stored(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED WHERE 文件ID = %1"_s.arg(doc)),
                      QStringList{u"2"_s});   // the next step delivered once
             QCOMPARE(st.stored(u"SELECT 文件内容 FROM XZ文件记录 WHERE UniqueID = %1"_s.arg(doc)), QStringList{u"那边改的正文"_s});
         }},
        {u"文件收回与撤回: an answer taken back twice, a document withdrawn twice"_s,
         {u"documents/records/RecallService.cpp | RecallService::recall"_s,
          u"documents/records/RecallService.cpp | RecallService::withdraw"_s},
         [](TwoStations& st) {
             const documentflow::Waiting w = documentflow::waitingAtFirst(st.db());
             const qint64 doc = w.doc, row = w.step;
             // The answer has to be given first, since a recall takes back an answer already made
             // at the post.
             ApprovalActionService answering(st.here.db(), st.fixture.clock(), u"WU1"_s, {u"WP1"_s});
             QVERIFY(answering.approve(documentflow::answer(w, u"同意"_s)).ok());
             RecallService here(st.here.db(), st.fixture.clock(), u"WU1"_s, {u"WP1"_s}),
                 there(st.there->db(), st.fixture.clock(), u"WU1"_s, {u"WP1"_s});
             // The entry points at the answered step by document, route order and delivery row.
             // The order 1 matches the one `waitingAtFirst` planned and delivered.
             RecallEntry e;
             e.documentId = doc;
             e.order = 1;
             e.stepId = row;
             QVERIFY(there.recall(e).done);
             // A repeated recall is reported as not done rather than raised as a refusal, so the
             // result has to be looked at.
             QVERIFY(!here.recall(e).done);
             // The withdrawal is the drafter's act, so it needs services built for `WU0` at `WP0`;
             // the ones above stand for the post that answered.
             RecallService drafterHere(st.here.db(), st.fixture.clock(), u"WU0"_s, {u"WP0"_s}),
                 drafterThere(st.there->db(), st.fixture.clock(), u"WU0"_s, {u"WP0"_s});
             QVERIFY(drafterThere.withdraw(doc).done);
             QVERIFY(!drafterHere.withdraw(doc).done);
             QCOMPARE(st.stored(u"SELECT 撤销 FROM XZ文件记录 WHERE UniqueID = %1"_s.arg(doc)), QStringList{u"1"_s});
         }},
        {u"文件收回: an answer taken back after the seal's keeper answered at the other station"_s,
         {u"documents/records/DeliveryRows.cpp | DeliveryRows::deletePendingSealSteps"_s},
         [](TwoStations& st) {
             // A sealed document's last answer adds the seal step; its keeper
             // answers at the other station before the answer is taken back
             // here: the recall is refused, and both answers stay.
             documentflow::seed(st.db());
             const qint64 doc = documentflow::addDocument(st.db(), u"多级"_s, true, u"测试章"_s);
             documentflow::plan(st.db(), doc, u"WP1"_s, 1);
             // Built by hand because `waitingAtFirst` plans a second step and gives no seal. With
             // `WP1` the only planned step, its approval is the last one and brings in the seal
             // step.
             const documentflow::Waiting w{doc, documentflow::deliver(st.db(), doc, u"WP1"_s, 1)};
             ApprovalActionService answering(st.here.db(), st.fixture.clock(), u"WU1"_s, {u"WP1"_s});
             QVERIFY(answering.approve(documentflow::answer(w, u"同意"_s)).sealStepAdded);
             // `SealService` takes the station's logged-in user, so the login must come before it
             // is built. The approval and recall services get their person and posts as arguments
             // instead.
             st.login(u"WUS"_s, u"印"_s, u"W2"_s, u"WPS"_s);
             SealService keeper(st.there->db(), st.there->user, st.fixture.clock());
             keeper.answer(documentflow::sealRefused(doc));
             RecallService here(st.here.db(), st.fixture.clock(), u"WU1"_s, {u"WP1"_s});
             RecallEntry e;
             e.documentId = doc;
             e.order = 1;
             e.stepId = w.step;
             // The recall would have to remove the seal step that this approval added, but that
             // step now holds the keeper's answer, so nothing is undone.
             QVERIFY(!here.recall(e).done);
             // `ifnull` turns a missing reply into a dash, so an unanswered seal step would read
             // `WPS:-`. The parentheses around the expected list are needed because the
             // preprocessor would otherwise split the macro's arguments at the comma inside the
             // braces.
             QCOMPARE(st.stored(u"SELECT 岗位 || ':' || ifnull(回复内容, '-') FROM XZ文件流转情况 NOT INDEXED"
                                u" WHERE 文件ID = %1 ORDER BY UniqueID"_s.arg(doc)),
                      (QStringList{u"WP1:同意"_s, u"WPS:不盖"_s}));
         }},
        {u"文件撤回: a document withdrawn after the other station answered at its step"_s,
         {u"documents/records/DeliveryRows.cpp | DeliveryRows::deletePending"_s},
         [](TwoStations& st) {
             // The drafter's list showed the document waiting at WP1; WP1
             // answered at the other station before the withdrawal: the
             // answer stays with its opinion, the step it delivered goes.
             const documentflow::Waiting w = documentflow::waitingAtFirst(st.db());
             ApprovalActionService there(st.there->db(), st.fixture.clock(), u"WU1"_s, {u"WP1"_s});
             // This stores the answer at `WP1` and delivers the next step to `WP2`, so the
             // withdrawal meets one answered row and one pending row.
             QVERIFY(there.approve(documentflow::answer(w, u"同意"_s)).ok());
             RecallService drafter(st.here.db(), st.fixture.clock(), u"WU0"_s, {u"WP0"_s});
             // The withdrawal still succeeds after an answer has been given; what matters is which
             // rows it clears.
             QVERIFY(drafter.withdraw(w.doc, WithdrawSource::Search).done);
             // A pending row left behind would show up as `WP2:-`, so the single entry proves both
             // that the answer was kept and that the waiting step was removed.
             QCOMPARE(st.stored(u"SELECT 岗位 || ':' || ifnull(回复内容, '-') FROM XZ文件流转情况 NOT INDEXED"
                                u" WHERE 文件ID = %1 ORDER BY UniqueID"_s.arg(w.doc)),
                      QStringList{u"WP1:同意"_s});
         }},
        {u"流转环节: steps added at two stations, one deleted twice"_s,
         {u"documents/records/RouteStepService.cpp | RouteStepService::addSteps"_s,
          u"documents/records/RouteStepService.cpp | RouteStepService::deleteStep"_s},
         [](TwoStations& st) {
             documentflow::seed(st.db());
             const qint64 doc = documentflow::addDocument(st.db(), u"单级"_s, true);
             documentflow::deliver(st.db(), doc, u"WP1"_s, 0);
             RouteStepService here(st.here.db(), st.fixture.clock(), u"WU1"_s, u"WP1"_s, {u"WP1"_s}),
                 there(st.there->db(), st.fixture.clock(), u"WU1"_s, u"WP1"_s, {u"WP1"_s});
             AddStepRequest r;
             r.documentId = doc;
             // The same request is used at both stations, and both calls must succeed: adding a
             // step for the same post twice is not a conflict here and gives two rows.
             r.steps = {{u"W1"_s, u"WP2"_s}};
             r.auxiliary = true;
             QVERIFY(there.addSteps(r).done);
             QVERIFY(here.addSteps(r).done);
             const QList<StepLine> lines = here.stepList(doc).lines;
             StepLine added;
             // Finds an added step by its post's title or by its creator. There is no `break`, so
             // with two matches the later line is kept; either one would serve, as the walk just
             // needs a step that can be deleted twice.
             for (const StepLine& l : lines)
                 if (l.post.contains(u"副主任"_s) || l.creator == u"WU1"_s)
                     added = l;
             // Shows that the loop matched something, so the deletions below are not tried on an
             // empty line.
             QVERIFY(added.key != 0);
             QVERIFY(there.deleteStep(doc, added).done);
             QVERIFY(!here.deleteStep(doc, added).done);
             // One delivered row plus two added makes 3, less the one deletion that took effect
             // leaves 2. Had the repeated delete removed the other added step, the count would be
             // 1.
             QCOMPARE(st.stored(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED WHERE 文件ID = %1"_s.arg(doc)),
                      QStringList{u"2"_s});
         }},
        {u"盖章: the seal step answered at two stations"_s,
         {u"documents/records/SealService.cpp | SealService::answer"_s},
         [](TwoStations& st) {
             documentflow::seed(st.db());
             const qint64 doc = documentflow::addDocument(st.db(), u"单级"_s, false, u"测试章"_s, false, true);
             // Written out in SQL because `deliver` puts its rows in `W1` and doesn't set `盖章环节`,
             // while the seal step belongs to `WPS` in `W2` and is found by that mark.
             st.db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅, 盖章环节, 送达时间)"
                          " VALUES (?, 'W2', 'WPS', -1, 1, 0, 1, '2026-03-01 09:00:00')"_s,
                          {doc});
             st.login(u"WUS"_s, u"印"_s, u"W2"_s, u"WPS"_s);
             SealService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             SealAnswer a = documentflow::sealRefused(doc);
             there.answer(a);
             // The second answer is made the opposite of the first, so the stored reply tells
             // which station's answer stayed.
             a.agree = true;
             a.reply = u"盖"_s;
             QVERIFY(!refusal([&] { here.answer(a); }).isEmpty());
             QCOMPARE(st.stored(u"SELECT 回复内容 FROM XZ文件流转情况 WHERE 文件ID = %1 AND 盖章环节 = 1"_s.arg(doc)),
                      QStringList{u"不盖"_s});
         }},
        {u"草稿箱: a draft and a sealed notice sent at two stations, another deleted at two"_s,
         {u"documents/desk/DeskDraftService.cpp | DeskDraftService::send"_s,
          u"documents/records/DeliveryRows.cpp | DeliveryRows::deliverPlanned"_s,
          u"documents/records/DeliveryRows.cpp | DeliveryRows::addSealStep"_s,
          u"documents/desk/DeskDraftService.cpp | DeskDraftService::deleteDraft"_s},
         [](TwoStations& st) {
             documentflow::seed(st.db());
             // Created with the draft flag, so it has no number or sending date yet, and nothing
             // is delivered until `send` follows the planned step.
             const qint64 doc = documentflow::addDocument(st.db(), u"单级"_s, true, QString(), true);
             documentflow::plan(st.db(), doc, u"WP1"_s, 0);
             DeskDraftService here(st.here.db(), st.fixture.clock(), u"WU0"_s, {u"WP0"_s}),
                 there(st.there->db(), st.fixture.clock(), u"WU0"_s, {u"WP0"_s});
             there.send(doc, {});
             // A late send comes back with an outcome other than `Sent` instead of a refusal. The
             // row count below shows that the planned step was still delivered once.
             QVERIFY(here.send(doc, {}).outcome != DeskSendResult::Outcome::Sent);
             QCOMPARE(st.stored(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED WHERE 文件ID = %1"_s.arg(doc)),
                      QStringList{u"1"_s});
             // A notice under the seal goes first to the seal's keeper: one
             // seal step, whichever station sends it last.
             const qint64 notice = documentflow::addDocument(st.db(), u"单级"_s, false, u"测试章"_s, true, true);
             documentflow::plan(st.db(), notice, u"WP1"_s, 0);
             // With a seal on a notice, sending delivers to the seal's keeper and not yet to the
             // planned `WP1`, so the stored rows below hold `WPS` alone.
             QVERIFY(there.send(notice, {}).sealStep);
             QVERIFY(here.send(notice, {}).outcome != DeskSendResult::Outcome::Sent);
             QCOMPARE(st.stored(u"SELECT 岗位 || ':' || 盖章环节 FROM XZ文件流转情况 NOT INDEXED WHERE 文件ID = %1"_s.arg(notice)),
                      QStringList{u"WPS:1"_s});
             const qint64 other = documentflow::addDocument(st.db(), u"多级"_s, true, QString(), true);
             // Deleting reports through its return value: true for the station that removed the
             // draft, false for the one that found it gone.
             QVERIFY(there.deleteDraft(other));
             QVERIFY(!here.deleteDraft(other));
         }},
        {u"拟稿: a new draft at two stations, one draft saved at both, sent at both"_s,
         {u"documents/records/DocumentRecordService.cpp | DocumentRecordService::addNumberedRow"_s,
          u"documents/records/DocumentRecordService.cpp | DocumentRecordService::saveInTransaction"_s,
          u"documents/records/DocumentRecordService.cpp | DocumentRecordService::send"_s},
         [](TwoStations& st) {
             DocumentRecordService here(st.here.db(), st.fixture.paths(), st.fixture.clock(), u"WU0"_s),
                 there(st.there->db(), st.fixture.paths(), st.fixture.clock(), u"WU0"_s);
             const DraftSaveInput in = documentflow::draftInput();
             const DraftSaveResult first = there.save(in);
             const DraftSaveResult second = here.save(in);
             // The number is given out when a draft is saved, so equal input from two stations
             // must still end as two drafts with two numbers.
             QVERIFY(first.编号 != second.编号);
             DraftSaveInput theirs = in, mine = in;
             // Giving both copies the first draft's number and its record as read turns the next
             // two saves into competing edits of that one draft.
             theirs.existingNumber = mine.existingNumber = first.编号;
             theirs.listedRecord = mine.listedRecord = first.record;
             theirs.文件标题 = u"那边改的"_s;
             mine.文件标题 = u"这边改的"_s;
             there.save(theirs);
             // The save just before changed the record, so the reading in `mine` no longer matches
             // the stored row.
             QCOMPARE(refusal([&] { here.save(mine); }), changed());
             DraftRouteStep step;
             step.顺序 = u"1"_s;
             step.部门 = u"W1"_s;
             step.岗位 = u"WP1"_s;
             step.是否主送 = 1;
             // The record is read again because the station's own save changed it. With the old
             // reading, the send would be up against its own earlier write.
             theirs.listedRecord = there.listedRecord(first.UniqueID);
             theirs.steps = {step};
             there.send({theirs, {}});
             // `mine` gets the reading taken after the title was saved but before the draft was
             // sent. What stops this send is therefore the other station's send, not the older
             // title edit.
             mine.listedRecord = theirs.listedRecord;
             mine.steps = {step};
             QVERIFY(!refusal([&] { here.send({mine, {}}); }).isEmpty());
             // The late send also carried the title `这边改的`, so this shows that its save part was
             // not kept either.
             QCOMPARE(st.stored(u"SELECT 文件标题 FROM XZ文件记录 WHERE UniqueID = %1"_s.arg(first.UniqueID)),
                      QStringList{u"那边改的"_s});
             QCOMPARE(st.stored(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED WHERE 文件ID = %1"_s.arg(first.UniqueID)),
                      QStringList{u"1"_s});   // delivered once
         }},
        {u"拟稿: rows the box never listed or lost meanwhile refuse its save, a sent draft keeps its attachments"_s,
         {u"documents/records/DocumentRecordService.cpp | DocumentRecordService::requireListedAttachments"_s,
          u"documents/records/DocumentRecordService.cpp | DocumentRecordService::storeAttachments"_s,
          u"documents/records/DocumentRecordService.cpp | DocumentRecordService::writeRoute"_s,
          u"documents/records/DocumentRecordService.cpp | DocumentRecordService::deleteAttachments"_s},
         [](TwoStations& st) {
             documentflow::seed(st.db());
             DocumentRecordService here(st.here.db(), st.fixture.paths(), st.fixture.clock(), u"WU0"_s),
                 there(st.there->db(), st.fixture.paths(), st.fixture.clock(), u"WU0"_s);
             const DraftSaveInput in = documentflow::draftInput();
             const DraftSaveResult saved = there.save(in);
             const qint64 doc = saved.UniqueID;
             // One input is carried through three refused saves. Its `listedRecord` is read anew
             // before each, so that what differs is the attachments or the route and not the
             // draft's own row.
             DraftSaveInput mine = in;
             mine.existingNumber = saved.编号;
             mine.文件标题 = u"这边改的"_s;
             // An attachment stored at the other station after the box read
             // the draft: the box's save, its own row as stored, is refused.
             const qint64 attachment = st.there->db().insert(
                 u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '方案', 'docx', ?)"_s,
                 {doc, QByteArray("THERE")}, u"UniqueID"_s);
             // Read after the attachment was inserted, so the record itself is current. The box
             // still lists no attachments while the store holds one, and that difference has to
             // refuse the save.
             mine.listedRecord = here.listedRecord(doc);
             QCOMPARE(refusal([&] { here.save(mine); }), changed());
             // Kept as a string because it is run three times as the rows come and go, expecting
             // 1, then 0, then 1.
             const QString attachments = u"SELECT COUNT(*) FROM XZ文件附件 NOT INDEXED WHERE 行政文件ID = %1"_s.arg(doc);
             QCOMPARE(st.stored(attachments), QStringList{u"1"_s});
             // The attachment opened here and its working copy saved over
             // it, after the other station deleted it: the box's save is
             // refused, and nothing of the copy is stored.
             const QString copy = st.fixture.paths().scratchFolder() + u"/方案.docx"_s;
             QFile file(copy);
             // Opening comes first in the condition, so nothing is written to a file that failed
             // to open, and the count of 4 confirms that all of `HERE` was taken.
             QVERIFY(file.open(QIODevice::WriteOnly) && file.write("HERE") == 4);
             // Closing flushes the bytes, so the copy is complete on disk before a save is tried
             // with it.
             file.close();
             mine.listedRecord = here.listedRecord(doc);
             // The entry holds both a file path and a stored attachment's key. The check below
             // confirms that this pair counts as a working copy, so the save takes the path this
             // step is about.
             mine.attachments = {{copy, QString(), attachment, 0}};
             QCOMPARE(attachmentRowKind(mine.attachments[0]), AttachmentRowKind::WorkingCopy);
             there.deleteAttachments(doc, {attachment});
             QCOMPARE(refusal([&] { here.save(mine); }), changed());
             // A count of 0 shows that the copy did not come back as a new row in place of the
             // deleted one.
             QCOMPARE(st.stored(attachments), QStringList{u"0"_s});
             // Without this the working copy of the deleted attachment would still be in the
             // input, and the next refusal could come from it instead of from the route.
             mine.attachments.clear();
             // A step of the route stored there instead: refused again.
             documentflow::plan(st.there->db(), doc, u"WP1"_s, 1);
             DraftRouteStep step;
             step.顺序 = u"1"_s;
             step.部门 = u"W1"_s;
             // The box's step names `WP2` while the stored one names `WP1`, so the route read back
             // below shows which of them survived.
             step.岗位 = u"WP2"_s;
             step.是否主送 = 1;
             mine.steps = {step};
             mine.listedRecord = here.listedRecord(doc);
             QCOMPARE(refusal([&] { here.save(mine); }), changed());
             // The title from the first save and the other station's step are both still there, so
             // none of the three refused saves left a part of itself behind.
             QCOMPARE(st.stored(u"SELECT 文件标题 || '|' || (SELECT group_concat(岗位) FROM XZ文件流转路径 WHERE 文件ID = %1)"
                                u" FROM XZ文件记录 WHERE UniqueID = %1"_s.arg(doc)),
                      QStringList{u"检修通知|WP1"_s});
             // The draft sent at the other station: its attachment no longer goes.
             const qint64 kept = st.there->db().insert(
                 u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '方案', 'docx', ?)"_s,
                 {doc, QByteArray("KEPT")}, u"UniqueID"_s);
             // Sets just the sent flag and the date by SQL, without delivering anything, since the
             // attachment deletion below depends on the draft having been sent and not on its
             // steps.
             st.there->db().exec(u"UPDATE XZ文件记录 SET 是否发送 = 1, 发送日期 = '2026-03-02 09:00:00' WHERE UniqueID = ?"_s,
                                 {doc});
             // The reason differs from the refusals above: the attachment is unchanged, but its
             // document is no longer a draft, so the text is the one for that rule and not
             // `changed()`.
             QCOMPARE(refusal([&] { here.deleteAttachments(doc, {kept}); }), texts::attachmentsNotDraft);
             QCOMPARE(st.stored(attachments), QStringList{u"1"_s});
         }},
        {u"公文阅处: a read mark, a first look, a revision stored at two stations"_s,
         {u"documents/shared/DocumentViewerService.cpp | DocumentViewerService::openDeskRow"_s,
          u"documents/shared/DocumentViewerService.cpp | DocumentViewerService::stampLookedAt"_s,
          u"documents/shared/DocumentViewerService.cpp | DocumentViewerService::revisionCopy"_s,
          u"documents/shared/DocumentViewerService.cpp | DocumentViewerService::storeRevision"_s},
         [](TwoStations& st) {
             documentflow::seed(st.db());
             const qint64 doc = documentflow::addDocument(st.db(), u"单级"_s, true);
             const qint64 row = documentflow::deliver(st.db(), doc, u"WP1"_s, 0);
             st.login(u"WU1"_s, u"甲"_s, u"W1"_s, u"WP1"_s);
             DocumentViewerService here(st.here.db(), st.here.user), there(st.there->db(), st.there->user);
             // Carries the two keys and leaves the other fields at their defaults, as a desk row
             // that shows no answer yet. The same object is used before and after the answer, so
             // just the stored row differs.
             DocumentRow listed;
             listed.StepId = row;
             listed.DocumentId = doc;
             // Answered meanwhile at the other station: the read mark sees it changed.
             QCOMPARE(int(there.openDeskRow(listed, true, {u"WP1"_s})), int(OpenCheck::Current));
             // Sets the reply date directly in place of a full answer. That alone must turn the
             // result for the unchanged `listed` from `Current` to `Changed`.
             st.db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = '2026-03-02 10:00:00' WHERE UniqueID = ?"_s, {row});
             QCOMPARE(int(here.openDeskRow(listed, true, {u"WP1"_s})), int(OpenCheck::Changed));
             there.stampLookedAt(doc);
             const QString first = st.stored(u"SELECT 查阅日期 FROM XZ文件记录 WHERE UniqueID = %1"_s.arg(doc)).value(0);
             // The second look must leave the first date standing, so the value read before this
             // call is compared with the one read after it.
             here.stampLookedAt(doc);
             QCOMPARE(st.stored(u"SELECT 查阅日期 FROM XZ文件记录 WHERE UniqueID = %1"_s.arg(doc)).value(0), first);
             const qint64 source = st.db().insert(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容)"
                                                  u" VALUES (?, '方案', 'docx', ?)"_s,
                                                  {doc, QByteArray("SOURCE")}, u"UniqueID"_s);
             // The copy is made by whichever station asks first. The other must be given the same
             // key, or two stations would be revising separate copies.
             const qint64 copy = there.revisionCopy(source);
             QCOMPARE(here.revisionCopy(source), copy);   // one copy of a source, whoever asks
             there.storeRevision(copy, QByteArray("THERE"), QByteArray("SOURCE"));
             // Each revision is stored with the bytes it was opened from. The first matched, as
             // the copy still held `SOURCE`; it now holds `THERE`, so the same starting bytes are
             // refused.
             QCOMPARE(refusal([&] { here.storeRevision(copy, QByteArray("HERE"), QByteArray("SOURCE")); }), changed());
             QCOMPARE(st.stored(u"SELECT CAST(附件内容 AS TEXT) FROM XZ文件附件 WHERE UniqueID = %1"_s.arg(copy)),
                      QStringList{u"THERE"_s});
         }},
        {u"合同流转路径设置: steps added at two stations, moved"_s,
         {u"documents/routes/ContractRouteService.cpp | ContractRouteService::addStep"_s,
          u"documents/routes/ContractRouteService.cpp | ContractRouteService::moveStep"_s},
         [](TwoStations& st) {
             ContractRouteService here(st.here.db()), there(st.there->db());
             // Department and post are passed as a code followed by a name, while the route read
             // back below holds the code alone, such as `GW003`.
             there.addStep(u"HT-W1"_s, {u"0102 财务部"_s, u"GW003 经理"_s, false});
             here.addStep(u"HT-W1"_s, {u"0101 总经理办公室"_s, u"GW002 主任"_s, false});
             // A post already on the route is refused, even though it was the other station that
             // added it.
             QVERIFY(!refusal([&] { here.addStep(u"HT-W1"_s, {u"0102 财务部"_s, u"GW003 经理"_s, false}); }).isEmpty());
             const QList<ContractRouteStep> shown = here.route(u"HT-W1"_s);
             QCOMPARE(shown.size(), 2);
             // The route starts as `GW003`, `GW002`, and this move swaps them. The second move
             // names the same step by its key, finds it already last and leaves it there. A move
             // by the position shown would have swapped them back.
             there.moveStep(u"HT-W1"_s, shown[0].ID, RouteMove::Down, 0);
             here.moveStep(u"HT-W1"_s, shown[0].ID, RouteMove::Down, 0);
             QCOMPARE(st.stored(u"SELECT 岗位编号 || ':' || 环节序号 FROM 合同实际流转路径设置 WHERE 合同编号 = 'HT-W1' "
                                u"COLLATE BINARY ORDER BY 环节序号"_s),
                      (QStringList{u"GW002:1"_s, u"GW003:2"_s}));
         }},
        {u"合同流转路径修改: a step routed at one station, removed and moved at the other"_s,
         {u"documents/routes/ContractRouteService.cpp | ContractRouteService::removeStep"_s,
          u"documents/routes/ContractRouteService.cpp | ContractRouteService::moveStep"_s},
         [](TwoStations& st) {
             // The demo's HT2024-001 waits at its first step (0102 财务部's
             // GW003, then GW002, then GW001): the route window at the other
             // station was handed one step routed and read the route so.
             const QString contract = u"HT2024-001"_s;
             ContractRouteService there(st.there->db());
             // Must be read before the contract is decided on, since the rest of the walk works
             // from this outdated view. Index 0 is `GW003`, 1 is `GW002` and 2 is `GW001`.
             const QList<ContractRouteStep> read = there.route(contract);
             QCOMPARE(read.size(), 3);
             // The number of steps routed as the window knew it. It stays 1 to the end of the
             // walk, though the decision below routes a second step.
             const int routed = 1;
             st.login(u"UGW003"_s, u"审批人"_s, u"0102"_s, u"GW003"_s);
             contracts::CountersignService countersign(st.here.db(), st.here.user, st.fixture.clock());
             {
                 // The first step answered here and the second routed, the
                 // transaction still open: the other station's removal and
                 // move wait for it and give up.
                 platform::Transaction held(st.here.db());
                 QCOMPARE(int(countersign.decide(contract, contracts::Decision::Agree, u"同意"_s)),
                          int(contracts::DecisionOutcome::NextStep));
                 // Both edits are attempted while the outer transaction is still open, so the
                 // decision made inside it is not yet committed for the other station to see.
                 for (const auto& act : std::initializer_list<std::function<void()>>{
                          [&] { there.removeStep(contract, read[1].ID, routed); },
                          [&] { there.moveStep(contract, read[1].ID, RouteMove::Down, routed); }}) {
                     try {
                         act();
                         QFAIL("the route changed while the contract was being routed");
                     } catch (const platform::AppError& e) {
                         // Tells a write that gave up waiting from one refused by a route rule.
                         // Those rules are checked after the commit, so a rule's message here
                         // would be the wrong result.
                         QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
                     }
                 }
                 // The checks below expect the second step to count as routed at the other
                 // station, which it can do only once this is committed.
                 held.commit();
             }
             // Routed now, the second step is neither removed nor moved on
             // what the window read, and nothing moves onto it.
             QCOMPARE(refusal([&] { there.removeStep(contract, read[1].ID, routed); }), texts::routedCannotDelete);
             QCOMPARE(refusal([&] { there.moveStep(contract, read[1].ID, RouteMove::Down, routed); }),
                      texts::routedCannotMove);
             // Not a refusal: the call returns the step's place, still 3, because moving up would
             // put it at place 2, which is already routed.
             QCOMPARE(there.moveStep(contract, read[2].ID, RouteMove::Up, routed), 3);
             const QString route = u"SELECT 岗位编号 || ':' || 环节序号 FROM 合同实际流转路径设置 NOT INDEXED"
                                   u" WHERE 合同编号 = 'HT2024-001' COLLATE BINARY ORDER BY 环节序号"_s;
             QCOMPARE(st.stored(route), (QStringList{u"GW003:1"_s, u"GW002:2"_s, u"GW001:3"_s}));
             // The last part is 0 for a step that has a date and 1 for one that has none, so
             // `GW003` is answered and `GW002` is waiting.
             QCOMPARE(st.stored(u"SELECT 岗位编号 || ':' || 环节序号 || ':' || (日期 IS NULL) FROM 合同流转信息表"
                                u" NOT INDEXED WHERE 合同编号 = 'HT2024-001' COLLATE BINARY ORDER BY 环节序号"_s),
                      (QStringList{u"GW003:1:0"_s, u"GW002:2:1"_s}));
             // The step not yet routed still goes.
             there.removeStep(contract, read[2].ID, routed);
             QCOMPARE(st.stored(route), (QStringList{u"GW003:1"_s, u"GW002:2"_s}));
         }},
        {u"自定义流转路径: routes and steps written at two stations"_s,
         {u"documents/routes/SavedRouteService.cpp | SavedRouteService::saveRoute"_s,
          u"documents/routes/SavedRouteService.cpp | SavedRouteService::renameRoute"_s,
          u"documents/routes/SavedRouteService.cpp | SavedRouteService::deleteRoute"_s,
          u"documents/routes/SavedRouteService.cpp | SavedRouteService::insertStep"_s,
          u"documents/routes/SavedRouteService.cpp | SavedRouteService::replaceStep"_s,
          u"documents/routes/SavedRouteService.cpp | SavedRouteService::deleteStep"_s},
         [](TwoStations& st) {
             st.login(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
             SavedRouteService here(st.here.db(), st.here.user), there(st.there->db(), st.there->user);
             const SavedRouteStep a{0, 0, u"0102"_s, u"财务部"_s, u"GW003"_s, u"经理"_s, QString(), QString()};
             const qint64 id = there.saveRoute(RouteOwner::Own, u"甲路径"_s, false, {a});
             here.saveRoute(RouteOwner::Own, u"乙路径"_s, false, {a});
             // The route was saved with one step, and each station appends another, so 3 are
             // expected. Appending doesn't depend on an earlier reading, so neither call is
             // refused.
             here.appendStep(id, a);
             there.appendStep(id, a);
             QCOMPARE(here.steps(id).size(), 3);
             // This reading of the route and the steps below is taken before the other station
             // renames and replaces, and is what the four refused calls rely on.
             const SavedRoute route = *here.route(id);
             const QList<SavedRouteStep> steps = here.steps(id);
             // The other station reads the route afresh in the same call, so its rename goes
             // through while `route` becomes outdated.
             there.renameRoute(*there.route(id), u"甲路径（改）"_s, false);
             QCOMPARE(refusal([&] { here.renameRoute(route, u"甲路径（本站）"_s, false); }), changed());
             there.replaceStep(steps[0], {0, 0, u"0101"_s, u"总经理办公室"_s, u"GW002"_s, u"主任"_s, QString(), QString()});
             const SavedRouteStep b{0, 0, u"0104"_s, u"工程部"_s, u"GW005"_s, u"经理"_s, QString(), QString()};
             QCOMPARE(refusal([&] { here.replaceStep(steps[0], b); }), changed());
             QCOMPARE(refusal([&] { here.deleteStep(steps[0]); }), changed());
             // A route is refused deletion after a rename elsewhere, so a station can't remove a
             // route under a name it has not seen.
             QCOMPARE(refusal([&] { here.deleteRoute(route); }), changed());
             QCOMPARE(st.stored(u"SELECT 路径名称 FROM XZ自定义流转路径设置 WHERE ID = %1"_s.arg(id)),
                      QStringList{u"甲路径（改）"_s});
             // Looking the step up by its old key and finding `GW002` shows that a replacement
             // keeps the row and changes its content.
             QCOMPARE(st.stored(u"SELECT 岗位编号 FROM XZ自定义流转路径详细 WHERE ID = %1"_s.arg(steps[0].id)),
                      QStringList{u"GW002"_s});
         }},
        {u"常用审批用语: phrases added, changed and deleted at two stations"_s,
         {u"documents/phrases/ApprovalPhraseService.cpp | ApprovalPhraseService::add"_s,
          u"documents/phrases/ApprovalPhraseService.cpp | ApprovalPhraseService::update"_s,
          u"documents/phrases/ApprovalPhraseService.cpp | ApprovalPhraseService::remove"_s},
         [](TwoStations& st) {
             st.login(u"0004"_s, u"刘洋"_s, u"0102"_s, u"GW008"_s);
             ApprovalPhraseService here(st.here.db(), st.here.user), there(st.there->db(), st.there->user);
             const qint64 id = here.add(u"同意"_s);
             there.add(u"已阅"_s);
             // Pairs the key with the text as first added, which is what both stations would have
             // on screen. The text is the part that goes out of date.
             const ApprovalPhrase listed{id, u"同意"_s};
             there.update(listed, u"同意，请办理"_s);
             // The stored text is now `同意，请办理` while `listed` still says `同意`, so the change is
             // refused, and so is the removal after it.
             QCOMPARE(refusal([&] { here.update(listed, u"同意，速办"_s); }), changed());
             QCOMPARE(refusal([&] { here.remove(listed); }), changed());
             QCOMPARE(st.stored(u"SELECT 关联信息 FROM 个性化设置 WHERE ID = %1"_s.arg(id)), QStringList{u"同意，请办理"_s});
         }},
    };
}

} // namespace saves
