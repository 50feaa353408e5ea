/*
 * Checks how an answer to a circulating document moves it on: to the next planned step, to a seal
 * step, or to its end. Each test adds a document, plans its steps, delivers rows to posts, then
 * lets users answer and compares the outcome with the pending rows and the end marks in the
 * database. Further tests cover answers that come too late, missing seals, requests to look again,
 * edits of the body, saved opinions and answers given at the same moment. Steps are written as
 * post and number, so "P2:3" is post P2 waiting at step 3.
 */
#include "documents/DocumentFlowFixture.h"
#include "documents/records/ApprovalActionService.h"
#include "documents/desk/DeskDraftService.h"
#include "documents/records/RecallService.h"
#include "documents/records/RouteStepService.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"

#include <QTest>

#include <latch>
#include <thread>

using namespace Qt::StringLiterals;
using namespace flowfixture;
using documents::ActionOutcome;
using documents::ActionResult;
using documents::AnswerRequest;
using documents::ApprovalActionService;

class TestApprovalActionService : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};

    platform::Db& db() { return db_.db(); }
    // Builds a new service on every call, for a user holding exactly one post. Anything set on a
    // service, such as the seal handler, lasts only if the test keeps the object.
    ApprovalActionService as(const QString& user, const QString& post)
    {
        return ApprovalActionService(db(), db_.clock(), user, {post});
    }
    // Leaves stepId unset, so the service has to find the row from the document and the user's
    // post. Tests about one particular row set stepId themselves.
    static AnswerRequest request(qint64 doc, const QString& text = {})
    {
        AnswerRequest r;
        r.documentId = doc;
        r.text = text;
        return r;
    }
    // NULL comes back as "<null>", which keeps a value never written apart from an empty text that
    // was stored. The column name is joined into the statement because an identifier cannot be
    // bound as a parameter, so it has to be a literal from the tests.
    QString column(qint64 rowId, const QString& column)
    {
        return testsupport::readBack(db(), u"SELECT COALESCE("_s + column + u", '<null>') FROM XZ文件流转情况 WHERE UniqueID = ?"_s,
                                     {rowId})
            .value(0);
    }

private slots:
    void init()
    {
        freshCase(db_);
    }

    // Route kind x document kind x seal x auxiliary reviewer x a last step
    // shared by two posts (P2 and P4, in either answer order): the rows and
    // end marks after each answer.
    void scenario_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("seal");
        QTest::addColumn<bool>("auxiliary");
        QTest::addColumn<QStringList>("lastStep");   // the posts of the last step, in answer order
        // The order matters: scenario casts the index into this array to Kind, so the names must
        // follow the order of that enumeration or the rows would be labelled wrongly.
        const char* kinds[] = {"approval", "circulation", "notice", "announcement"};
        const QList<QStringList> lastSteps{{u"P2"_s}, {u"P2"_s, u"P4"_s}, {u"P4"_s, u"P2"_s}};
        // The loops give 2 × 4 × 2 × 2 × 3 = 96 rows. A full label reads "step-by-step approval
        // sealed with reviewer, P2 then P4".
        for (const QString flow : {u"多级"_s, u"单级"_s})
            for (int kind = 0; kind < 4; ++kind)
                for (bool seal : {false, true})
                    for (bool aux : {false, true})
                        for (const QStringList& last : lastSteps)
                            QTest::addRow("%s %s%s%s%s", flow == u"多级"_s ? "step-by-step" : "parallel",
                                          kinds[kind], seal ? " sealed" : "", aux ? " with reviewer" : "",
                                          last.size() == 1 ? "" : qPrintable(u", "_s + last.join(u" then "_s)))
                                << flow << kind << seal << aux << last;
    }
    void scenario()
    {
        QFETCH(QString, flow);
        QFETCH(int, kind);
        QFETCH(bool, seal);
        QFETCH(bool, auxiliary);
        QFETCH(QStringList, lastStep);
        const Kind k = Kind(kind);
        const bool stepByStep = flow == u"多级"_s;
        // On a step-by-step route P1 is at step 1 and the last posts at step 2. On a parallel
        // route everybody shares number 0.
        const int first = stepByStep ? 1 : 0;
        const int second = stepByStep ? 2 : 0;
        const qint64 doc = addDocument(db(), flow, k, seal ? u"公章"_s : QString());
        plan(db(), doc, {{u"P1"_s, first, 1}});
        // Planned in the fixed order P2, P4 even when P4 answers first, so that the answer order
        // is the only thing that differs between those two rows.
        for (const QString& post : QStringList{u"P2"_s, u"P4"_s})
            if (lastStep.contains(post))
                plan(db(), doc, {{post, second, 1}});
        // Only P1 gets a row by hand on a step-by-step route; step 2 must be delivered by the
        // service once P1 has answered. On a parallel route the other rows have to exist from the
        // start, as added below.
        const qint64 p1Row = deliver(db(), doc, u"P1"_s, first);
        if (!stepByStep)
            for (const QString& post : lastStep)
                deliver(db(), doc, post, 0);
        // Approvals are answered with approve, and the other three kinds with finishReview, which
        // records no agreement.
        auto answer = [&](const QString& user, const QString& post, const QString& text) {
            ApprovalActionService s = as(user, post);
            return k == Kind::Approval ? s.approve(request(doc, text)) : s.finishReview(request(doc, text));
        };

        // P1 adds P3 as an auxiliary reviewer on his own step, so P3 appears with the same step
        // number and an extra 1, as in "P3:1:1" on a step-by-step route.
        if (auxiliary) {
            documents::RouteStepService steps(db(), db_.clock(), u"U1"_s, u"P1"_s, {u"P1"_s});
            documents::AddStepRequest add;
            add.documentId = doc;
            add.steps = {{u"D1"_s, u"P3"_s}};
            add.auxiliary = true;
            QVERIFY(steps.addSteps(add).done);
            QVERIFY(pending(db(), doc).contains(u"P3:%1:1"_s.arg(first)));
            // P1 cannot finish while P3 is pending. His text is kept in his row all the same, and
            // he has to answer again once the advice is in. The advice itself neither delivers a
            // step nor ends the document.
            const ActionResult held = answer(u"U1"_s, u"P1"_s, u"先看看"_s);
            QCOMPARE(held.outcome, ActionOutcome::WaitingForReviewers);
            QCOMPARE(column(p1Row, u"回复内容"_s), u"先看看"_s);
            const ActionResult advice = as(u"U3"_s, u"P3"_s).finishReview(request(doc, u"建议"_s));
            QVERIFY(advice.ok());
            QCOMPARE(advice.delivered, 0);
            QVERIFY(!advice.ended);
        }

        QVERIFY(answer(u"U1"_s, u"P1"_s, u"好"_s).ok());
        QStringList waiting;
        // Expected in the order P2, P4 to match the list returned by pending. With both posts that
        // is "P2:2", "P4:2" step by step, or "P2:0", "P4:0" in parallel.
        for (const QString& post : QStringList{u"P2"_s, u"P4"_s})
            if (lastStep.contains(post))
                waiting << post + u':' + QString::number(second);
        QCOMPARE(pending(db(), doc), waiting);
        // The marks start with whether the document has ended, then the decision: 1 agreed, 0
        // refused, blank for none. "dated" follows once there is an end date, so "0|" is a
        // document still under way.
        QCOMPARE(endMarks(db(), doc), u"0|"_s);

        // The step decides only when its last post has answered.
        for (qsizetype i = 0; i + 1 < lastStep.size(); ++i) {
            // User and post share their digit, so P4 is answered by U4. With a single last post
            // this loop does not run, and with two it runs once, for the first to answer.
            const ActionResult early = answer(u"U"_s + lastStep.at(i).mid(1), lastStep.at(i), u"好"_s);
            QVERIFY(early.ok());
            QVERIFY(!early.ended && !early.sealStepAdded);
            QCOMPARE(early.delivered, 0);
            waiting.removeOne(lastStep.at(i) + u':' + QString::number(second));
            QCOMPARE(pending(db(), doc), waiting);
            QCOMPARE(endMarks(db(), doc), u"0|"_s);
        }

        const ActionResult last = answer(u"U"_s + lastStep.last().mid(1), lastStep.last(), u"好"_s);
        QVERIFY(last.ok());
        // A seal adds a step only to approvals and circulations. Notices and announcements end at
        // once even with a seal named on them.
        const bool sealStep = seal && (k == Kind::Approval || k == Kind::Circulation);
        if (sealStep) {
            QCOMPARE(pending(db(), doc), QStringList{u"PS:-1"_s});
            QCOMPARE(endMarks(db(), doc), u"0|"_s);
        } else {
            QCOMPARE(pending(db(), doc), QStringList());
            // Both endings carry a date, but just the approval carries a decision.
            QCOMPARE(endMarks(db(), doc), k == Kind::Approval ? u"1|1|dated"_s : u"1||dated"_s);
        }
        QCOMPARE(last.sealStepAdded, sealStep);
        QCOMPARE(last.ended, !sealStep);
    }

    void answerTexts_data()
    {
        QTest::addColumn<bool>("approve");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("stored");
        QTest::newRow("approve empty") << true << QString() << int(ActionOutcome::Done) << u"同意"_s;
        QTest::newRow("approve blanks") << true << u"  "_s << int(ActionOutcome::Done) << u"同意"_s;
        QTest::newRow("approve apostrophe") << true << u"it's 好"_s << int(ActionOutcome::Done) << u"it's 好"_s;
        // The two actions treat blanks differently. approve turns an empty or blank text into 同意,
        // while refuse rejects an empty text and stores two spaces exactly as typed.
        QTest::newRow("refuse empty") << false << QString() << int(ActionOutcome::EmptyReply) << u"<null>"_s;
        QTest::newRow("refuse blanks") << false << u"  "_s << int(ActionOutcome::Done) << u"  "_s;
    }
    void answerTexts()
    {
        QFETCH(bool, approve);
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(QString, stored);
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Approval);
        const qint64 row = deliver(db(), doc, u"P1"_s, 0);
        // The second row keeps the document open after an approval, and gives a refusal a pending
        // row to remove.
        deliver(db(), doc, u"P2"_s, 0);
        ApprovalActionService s = as(u"U1"_s, u"P1"_s);
        const ActionResult r = approve ? s.approve(request(doc, typed)) : s.refuse(request(doc, typed));
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(column(row, u"回复内容"_s), stored);
        if (!approve && r.ok()) {
            // A refusal ends the document and removes the other posts' pending rows.
            QCOMPARE(pending(db(), doc), QStringList());
            QCOMPARE(endMarks(db(), doc), u"1|0|dated"_s);
        }
    }

    void nextStepIsTheNextPlannedNumber()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        // The numbers have a gap and a shared step on purpose. From step 2 the next is 3, with two
        // posts and so two deliveries; from 3 it is 5, with one, since no step 4 is planned. After
        // 5 nothing is left and the document ends.
        plan(db(), doc, {{u"P1"_s, 1, 1}, {u"P1"_s, 2, 1}, {u"P2"_s, 3, 1}, {u"P3"_s, 3, 1}, {u"P1"_s, 5, 1}});
        // The circulation begins at step 2. P1 also stands at steps 1 and 5, so the service must
        // go by the number of the delivered row and not by the post alone.
        deliver(db(), doc, u"P1"_s, 2);
        QCOMPARE(as(u"U1"_s, u"P1"_s).approve(request(doc)).delivered, 2);
        QCOMPARE(pending(db(), doc), (QStringList{u"P2:3"_s, u"P3:3"_s}));
        // P3 still has to answer step 3: P2's agreement moves nothing.
        const ActionResult p2 = as(u"U2"_s, u"P2"_s).approve(request(doc));
        QVERIFY(p2.ok());
        QCOMPARE(p2.delivered, 0);
        QCOMPARE(pending(db(), doc), QStringList{u"P3:3"_s});
        QCOMPARE(as(u"U3"_s, u"P3"_s).approve(request(doc)).delivered, 1);
        QCOMPARE(pending(db(), doc), QStringList{u"P1:5"_s});
        QVERIFY(as(u"U1"_s, u"P1"_s).approve(request(doc)).ended);
        QCOMPARE(pending(db(), doc), QStringList());
        QCOMPARE(endMarks(db(), doc), u"1|1|dated"_s);
    }

    // A refusal at a step shared by two posts ends the document refused,
    // whether the other post has agreed already or not yet.
    void refusalAtASharedStep_data()
    {
        QTest::addColumn<bool>("otherAgreedFirst");
        QTest::newRow("after the other agreed") << true;
        QTest::newRow("before the other answered") << false;
    }
    void refusalAtASharedStep()
    {
        QFETCH(bool, otherAgreedFirst);
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        // P1 at step 2 is planned but must not receive anything: the refusal ends the route before
        // that step, even when P2 has agreed.
        plan(db(), doc, {{u"P2"_s, 1, 1}, {u"P3"_s, 1, 1}, {u"P1"_s, 2, 1}});
        deliver(db(), doc, u"P2"_s, 1);
        deliver(db(), doc, u"P3"_s, 1);
        if (otherAgreedFirst)
            QVERIFY(as(u"U2"_s, u"P2"_s).approve(request(doc)).ok());
        const ActionResult refused = as(u"U3"_s, u"P3"_s).refuse(request(doc, u"不行"_s));
        QVERIFY(refused.ok());
        QVERIFY(refused.ended);
        QCOMPARE(pending(db(), doc), QStringList());
        QCOMPARE(endMarks(db(), doc), u"1|0|dated"_s);
        QCOMPARE(testsupport::readBack(db(), u"SELECT 回复内容, 是否同意 FROM XZ文件流转情况 WHERE 文件ID = ? AND 岗位 COLLATE BINARY = 'P3'"_s,
                                       {doc}),
                 QStringList{u"不行|0"_s});
        // The refusal has closed the document, so P2, who had not answered yet, is told that it
        // has ended.
        if (!otherAgreedFirst)
            QCOMPARE(as(u"U2"_s, u"P2"_s).approve(request(doc)).outcome, ActionOutcome::Ended);
    }

    void withdrawnOrEndedMeanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("outcome");
        // Each change is the SET part of an UPDATE. A withdrawal also sets 是否结束, so the service
        // has to recognise it before the plain end, or the user would be told the wrong reason.
        QTest::newRow("withdrawn") << u"撤销 = 1, 撤销日期 = '2026-03-02 09:00:00', 是否结束 = 1"_s
                                   << int(ActionOutcome::Withdrawn);
        QTest::newRow("ended normally") << u"是否结束 = 1, 结束日期 = '2026-03-02 09:00:00'"_s
                                        << int(ActionOutcome::Ended);
    }
    void withdrawnOrEndedMeanwhile()
    {
        QFETCH(QString, change);
        QFETCH(int, outcome);
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Approval);
        deliver(db(), doc, u"P1"_s, 0);
        db().exec(u"UPDATE XZ文件记录 SET "_s + change + u" WHERE UniqueID = ?"_s, {doc});
        const ActionResult r = as(u"U1"_s, u"P1"_s).approve(request(doc, u"好"_s));
        QCOMPARE(int(r.outcome), outcome);
        QVERIFY(r.refreshes());
        // Although the answer was turned down, the document no longer counts as waiting for P1.
        QCOMPARE(pending(db(), doc), QStringList());
    }

    void rowAnsweredMeanwhile()
    {
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Approval);
        const qint64 row = deliver(db(), doc, u"P1"_s, 0);
        // P2 still has an open row, so the document itself goes on and the outcome can come only
        // from the state of P1's row.
        deliver(db(), doc, u"P2"_s, 0);
        db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = '2026-03-02 09:00:00', 回复内容 = '别人' WHERE UniqueID = ?"_s, {row});
        AnswerRequest r = request(doc, u"我"_s);
        // Ties the answer to the row the user had open. That row was answered in the meantime, and
        // the other person's text must stay.
        r.stepId = row;
        const ActionResult result = as(u"U1"_s, u"P1"_s).approve(r);
        QCOMPARE(result.outcome, ActionOutcome::AlreadyAnswered);
        QCOMPARE(result.message, documents::texts::answeredMeanwhile);
        QCOMPARE(column(row, u"回复内容"_s), u"别人"_s);
    }

    void missingSeal_data()
    {
        // With -1 endWithoutSeal is left unset, which means the user has not been asked yet. That
        // makes three states: the service reports the missing seal, gives up the answer, or ends
        // the document without a seal.
        QTest::addColumn<int>("decision");   // -1 none, 0 wait, 1 end without it
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("marks");
        QTest::newRow("asks") << -1 << int(ActionOutcome::SealMissing) << u"0|"_s;
        QTest::newRow("waits") << 0 << int(ActionOutcome::SealDeclined) << u"0|"_s;
        QTest::newRow("ends without it") << 1 << int(ActionOutcome::Done) << u"1|1|dated"_s;
    }
    void missingSeal()
    {
        QFETCH(int, decision);
        QFETCH(int, outcome);
        QFETCH(QString, marks);
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval, u"旧章"_s);
        plan(db(), doc, {{u"P1"_s, 1, 1}});
        deliver(db(), doc, u"P1"_s, 1);
        AnswerRequest r = request(doc, u"好"_s);
        // P1 is the first step, so there is no earlier row to mark. This is why the snapshots can
        // be equal even with the request set; reviewBackStaysAfterARefusal covers the case with an
        // earlier step.
        r.requestReviewBack = true;
        if (decision >= 0)
            r.endWithoutSeal = decision == 1;
        // Taken before the answer to show that asking and waiting change nothing in the data, so
        // the user can answer again later.
        const QStringList before = snapshot(db());
        const ActionResult result = as(u"U1"_s, u"P1"_s).approve(r);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(endMarks(db(), doc), marks);
        if (decision < 1)
            QCOMPARE(snapshot(db()), before);
    }

    void sealStepGoesToTheKeepersAnswer()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval, u"公章"_s);
        // Puts the document straight at its seal step, number -1 with 盖章环节 set, without going
        // through the earlier answers.
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 盖章环节) VALUES (?, 'D2', 'PS', -1, 1, 1)"_s,
                  {doc});
        // The object is kept because the handler set below belongs to it. Before that, an answer
        // to the seal step is turned away with SealStepElsewhere.
        ApprovalActionService keeper = as(u"US"_s, u"PS"_s);
        QCOMPARE(keeper.approve(request(doc)).outcome, ActionOutcome::SealStepElsewhere);
        QList<documents::SealAnswer> answers;
        // The handler must run inside the service's transaction, so that what it writes stands or
        // falls with the answer. A failed QVERIFY leaves only this lambda, and the count of
        // answers afterwards then fails as well.
        keeper.setSealAnswer([&](const documents::SealAnswer& a) {
            QVERIFY(db().inTransaction());
            answers << a;
        });
        QVERIFY(keeper.refuse(request(doc, u"不盖"_s)).ok());
        QCOMPARE(answers.size(), 1);
        QVERIFY(!answers[0].agree);
        QCOMPARE(answers[0].posts, QStringList{u"PS"_s});
        QCOMPARE(answers[0].reply, u"不盖"_s);
    }

    // A refused answer still asks the earlier steps to look again: for
    // pending reviewers, and for a missing seal (asking, or waiting for it).
    void reviewBackStaysAfterARefusal_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("decision");   // the missing seal: -1 none, 0 wait
        QTest::newRow("pending reviewers") << int(ActionOutcome::WaitingForReviewers) << -1;
        QTest::newRow("missing seal, asks") << int(ActionOutcome::SealMissing) << -1;
        QTest::newRow("missing seal, waits") << int(ActionOutcome::SealDeclined) << 0;
    }

    // A missing seal stops a copy recipient's answer as well; his row never
    // asks the earlier steps to look again.
    void sealStopKeepsTheRowRule_data()
    {
        QTest::addColumn<int>("decision");   // the missing seal: -1 none, 0 wait
        QTest::newRow("asks") << -1;
        QTest::newRow("waits") << 0;
    }
    void sealStopKeepsTheRowRule()
    {
        QFETCH(int, decision);
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval, u"旧章"_s);
        plan(db(), doc, {{u"P2"_s, 1, 1}, {u"P1"_s, 2, 1}});
        const qint64 earlier = deliver(db(), doc, u"P2"_s, 1);
        // The earlier step is marked as answered, which makes it a row that could be asked to look
        // again. Otherwise finding no mark at the end would prove little.
        db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = '2026-03-01 10:00:00' WHERE UniqueID = ?"_s, {earlier});
        // The last argument makes P1 a copy recipient, and that is the only reason his request
        // must have no effect.
        deliver(db(), doc, u"P1"_s, 2, 0);
        AnswerRequest r = request(doc, u"好"_s);
        r.requestReviewBack = true;
        if (decision >= 0)
            r.endWithoutSeal = false;
        const ActionResult result = as(u"U1"_s, u"P1"_s).approve(r);
        QCOMPARE(int(result.outcome), int(decision < 0 ? ActionOutcome::SealMissing : ActionOutcome::SealDeclined));
        // Counts marks over all rows, not just the earlier one, so a mark set on any other row
        // would be noticed too.
        QCOMPARE(db_.directly(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED WHERE 要求回看日期 IS NOT NULL"_s),
                 QStringList{u"0"_s});
    }
    void reviewBackStaysAfterARefusal()
    {
        QFETCH(int, outcome);
        QFETCH(int, decision);
        // The expected outcome also selects the obstacle: either no seal and a pending reviewer P3
        // on P1's step, or a seal that nobody can apply and no reviewer.
        const bool reviewers = outcome == int(ActionOutcome::WaitingForReviewers);
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval, reviewers ? QString() : u"旧章"_s);
        plan(db(), doc, {{u"P2"_s, 1, 1}, {u"P1"_s, 2, 1}});
        const qint64 earlier = deliver(db(), doc, u"P2"_s, 1);
        db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = '2026-03-01 10:00:00' WHERE UniqueID = ?"_s, {earlier});
        const qint64 mine = deliver(db(), doc, u"P1"_s, 2);
        if (reviewers)
            db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, CzyDH) VALUES (?, 'D1', 'P3', 2, 1, 1, 'U1')"_s,
                      {doc});
        AnswerRequest r = request(doc, u"好"_s);
        r.requestReviewBack = true;
        if (decision >= 0)
            r.endWithoutSeal = decision == 1;
        QCOMPARE(int(as(u"U1"_s, u"P1"_s).approve(r).outcome), outcome);
        // The mark on the earlier row is written although the answer does not go through. The two
        // must not share one fate: undoing everything together would lose the request.
        QVERIFY(column(earlier, u"要求回看日期"_s) != u"<null>"_s);
        QCOMPARE(column(mine, u"回复日期"_s), u"<null>"_s);   // the answer itself is not kept
        QCOMPARE(endMarks(db(), doc), u"0|"_s);
    }

    // "要求回看审阅情况" belongs to a main recipient's main step: an
    // auxiliary reviewer's answer asks nobody to look again.
    void reviewBackOnlyFromAMainStep()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        const qint64 earlier = deliver(db(), doc, u"P2"_s, 1);
        db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = '2026-03-01 10:00:00' WHERE UniqueID = ?"_s, {earlier});
        deliver(db(), doc, u"P1"_s, 2);
        // P3 stands on P1's step as an auxiliary reviewer. The request is set on his answer just
        // as a main recipient would set it, so his role alone decides.
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, CzyDH) VALUES (?, 'D1', 'P3', 2, 1, 1, 'U1')"_s,
                  {doc});
        AnswerRequest r = request(doc, u"建议"_s);
        r.requestReviewBack = true;
        QVERIFY(as(u"U3"_s, u"P3"_s).finishReview(r).ok());
        QCOMPARE(column(earlier, u"要求回看日期"_s), u"<null>"_s);
    }

    void bodySave_data()
    {
        QTest::addColumn<QString>("templateKind");
        QTest::addColumn<bool>("html");
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<bool>("saved");
        // The body is written only if the edit has the same format as the document's template and
        // the document is not stamped. In the other cases the stored body stays as it was.
        QTest::newRow("rich text") << u"RTF"_s << false << false << true;
        QTest::newRow("html") << u"HTML"_s << true << false << true;
        QTest::newRow("rich text into html row") << u"HTML"_s << false << false << false;
        QTest::newRow("html into rich-text row") << u"RTF"_s << true << false << false;
        QTest::newRow("stamped") << u"RTF"_s << false << true << false;
    }
    void bodySave()
    {
        QFETCH(QString, templateKind);
        QFETCH(bool, html);
        QFETCH(bool, stamped);
        QFETCH(bool, saved);
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Approval, {}, false, templateKind);
        if (stamped)
            db().exec(u"UPDATE XZ文件记录 SET 盖章日期 = '2026-03-02 09:00:00' WHERE UniqueID = ?"_s, {doc});
        deliver(db(), doc, u"P1"_s, 0);
        AnswerRequest r = request(doc, u"好"_s);
        // As the viewer read it: the working copy of an HTML body (Null
        // here), the body itself of a rich-text one.
        r.body = documents::BodyEdit{u"新正文"_s, html, html ? QString() : u"正文"_s};
        QCOMPARE(as(u"U1"_s, u"P1"_s).approve(r).bodySaved, saved);
        QCOMPARE(testsupport::readBack(db(), u"SELECT 文件内容 FROM XZ文件记录 WHERE UniqueID = ?"_s, {doc}).value(0),
                 saved ? u"新正文"_s : u"正文"_s);
    }

    // Two receivers of one body marked 允许修改 (P1 and P2 of a single-level
    // route) read it alike. P1 saves an edit while P2's station waits for
    // its transaction; P2's save or answer then, with an edit of its own, is
    // refused with the one message and writes nothing, P1's body staying; P2
    // answering with the body as read writes no body and goes through. P1
    // saving again from what it stored is accepted.
    void twoReceiversEditOneBody_data()
    {
        QTest::addColumn<bool>("answers");       // P2 approves, else saves its opinion
        QTest::addColumn<bool>("edited");        // P2 changed the body it read
        QTest::addColumn<QString>("templateKind");
        for (const char* kind : {"RTF", "HTML"})
            for (bool answers : {false, true})
                for (bool edited : {true, false})
                    QTest::addRow("%s, %s, %s", kind, answers ? "answer" : "saved opinion",
                                  edited ? "edited" : "as read")
                        << answers << edited << QString::fromUtf8(kind);
    }
    void twoReceiversEditOneBody()
    {
        QFETCH(bool, answers);
        QFETCH(bool, edited);
        QFETCH(QString, templateKind);
        const bool html = templateKind == u"HTML"_s;
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Approval, {}, false, templateKind);
        // Fills the working copy as well, so both receivers start from the same text whether the
        // document is HTML or rich text.
        db().exec(u"UPDATE XZ文件记录 SET 文件修改内容 = 文件内容 WHERE UniqueID = ?"_s, {doc});
        const qint64 mine = deliver(db(), doc, u"P1"_s, 1);
        const qint64 theirs = deliver(db(), doc, u"P2"_s, 1);
        const QString read = u"正文"_s;
        // A second connection to the same database stands for P2's computer. Both sides run in
        // this one thread, so the order of the steps is fixed.
        const auto station = db_.otherStation();
        ApprovalActionService there(station->db(), db_.clock(), u"U2"_s, {u"P2"_s});
        // Without an edit the new text equals the text read. The service can then tell that there
        // is nothing to write and need not compare it with P1's newer body.
        const documents::BodyEdit theirBody{edited ? u"乙改的正文"_s : read, html, read, read};
        // Wraps the two actions so that the checks below serve both. approve has no bool to
        // return, so its branch returns true and a refusal shows itself as an exception.
        auto act = [&] {
            if (!answers)
                return there.saveOpinion(doc, theirs, u"乙的意见"_s, theirBody);
            AnswerRequest r = request(doc, u"乙同意"_s);
            r.stepId = theirs;
            r.body = theirBody;
            there.approve(r);
            return true;
        };
        {
            platform::Transaction held(db());
            QVERIFY(as(u"U1"_s, u"P1"_s).saveOpinion(doc, mine, u"甲的意见"_s,
                                                     documents::BodyEdit{u"甲改的正文"_s, html, read}));
            // While P1's transaction is open, the embedded database turns P2's write away with
            // DbError. On a server this step is left out.
            if (!db_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, act());
            held.commit();
        }
        const auto bodies = [&] {
            return testsupport::readBack(db(), u"SELECT 文件内容, 文件修改内容 FROM XZ文件记录 WHERE UniqueID = ?"_s, {doc});
        };
        // Taken after P1's commit, so it holds his body and opinion. It includes every flow row in
        // full, which shows that P2's refused call left no opinion or reply date behind either.
        const QStringList before = bodies() + testsupport::readBack(db(), u"SELECT * FROM XZ文件流转情况 ORDER BY UniqueID"_s, {});
        if (edited) {
            try {
                act();
                QFAIL("wrote over the first receiver's body");
            } catch (const platform::RuleError& e) {
                // Both the text and the number are compared, since the number lets a caller
                // recognise this refusal without reading the message.
                QCOMPARE(e.description(), platform::changedByAnotherStation());
                QCOMPARE(e.number(), platform::rowChangedSinceReadError);
            }
            QCOMPARE(bodies() + testsupport::readBack(db(), u"SELECT * FROM XZ文件流转情况 ORDER BY UniqueID"_s, {}), before);
        } else {
            QVERIFY(act());
            QCOMPARE(column(theirs, u"回复内容"_s), answers ? u"乙同意"_s : u"乙的意见"_s);
        }
        QCOMPARE(bodies(), QStringList{u"甲改的正文|甲改的正文"_s});
        // P1's own save-edit-save, from what it stored.
        QVERIFY(as(u"U1"_s, u"P1"_s).saveOpinion(doc, mine, u"甲的意见"_s,
                                                 documents::BodyEdit{u"甲再改的正文"_s, html, u"甲改的正文"_s}));
        QCOMPARE(bodies(), QStringList{u"甲再改的正文|甲再改的正文"_s});
    }

    void saveOpinion()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        const qint64 row = deliver(db(), doc, u"P1"_s, 1);
        QVERIFY(as(u"U1"_s, u"P1"_s).saveOpinion(doc, row, u"拟同意"_s));
        QCOMPARE(column(row, u"回复内容"_s), u"拟同意"_s);
        // A saved opinion is a draft: the text is stored, but without a reply date the row still
        // waits for an answer.
        QCOMPARE(column(row, u"回复日期"_s), u"<null>"_s);
        QVERIFY(as(u"U1"_s, u"P1"_s).saveOpinion(doc, row, QString()));
        // Clearing the opinion stores an empty text. Had it become NULL, column would return
        // "<null>" here.
        QCOMPARE(column(row, u"回复内容"_s), QString());
        // The row belongs to P1, so saving under P2 reports false; here it is not an exception.
        QVERIFY(!as(u"U2"_s, u"P2"_s).saveOpinion(doc, row, u"别人的"_s));
    }

    // Two users answer the last two rows of a parallel document at once:
    // exactly one of them ends it.
    void lastTwoAnswersAtOnce()
    {
        if (db_.onServer())
            QSKIP("two connections of the embedded database");
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Circulation);
        deliver(db(), doc, u"P1"_s, 0);
        deliver(db(), doc, u"P2"_s, 0);
        const auto results = answerAtOnce(doc, {{u"U1"_s, u"P1"_s}, {u"U2"_s, u"P2"_s}});
        QVERIFY(results[0].ok() && results[1].ok());
        // If neither answer saw the other, the sum would be 0 and the document would stay open for
        // good; if both took themselves for the last, it would be 2.
        QCOMPARE(int(results[0].ended) + int(results[1].ended), 1);
        // answerAtOnce uses approve even for this circulation, so the decision is recorded as 1,
        // unlike the blank left by finishReview in scenario.
        QCOMPARE(endMarks(db(), doc), u"1|1|dated"_s);
    }

    // Two approvers of one step at once: the next step is delivered once.
    void oneStepTwoApproversAtOnce()
    {
        if (db_.onServer())
            QSKIP("two connections of the embedded database");
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        plan(db(), doc, {{u"P1"_s, 1, 1}, {u"P2"_s, 1, 1}, {u"P3"_s, 2, 1}});
        deliver(db(), doc, u"P1"_s, 1);
        deliver(db(), doc, u"P2"_s, 1);
        const auto results = answerAtOnce(doc, {{u"U1"_s, u"P1"_s}, {u"U2"_s, u"P2"_s}});
        QVERIFY(results[0].ok() && results[1].ok());
        // Exactly one of the two answers finds the step complete and delivers P3. A sum of 2 would
        // mean that P3 got the document twice, and 0 that it was stuck after step 1.
        QCOMPARE(results[0].delivered + results[1].delivered, 1);
        QCOMPARE(pending(db(), doc), QStringList{u"P3:2"_s});
    }

private:
    // Lets each user approve from a thread of its own, with its own connection, clock and service,
    // and returns the results in the order of who. An exception leaving one of these threads would
    // end the whole test program.
    std::vector<ActionResult> answerAtOnce(qint64 doc, const QList<std::pair<QString, QString>>& who)
    {
        // Sized in advance, so each thread writes to its own element and neither a lock nor a
        // reallocation comes into play.
        std::vector<ActionResult> results(who.size());
        // The count must equal the number of threads. If it were higher, all of them would wait at
        // the latch forever.
        std::latch start(who.size());
        std::vector<std::thread> threads;
        const platform::ConnectionSettings settings = db().settings();
        for (int i = 0; i < who.size(); ++i)
            threads.emplace_back([&, i] {
                platform::Db own;
                own.open(settings);
                platform::Clock clock;
                ApprovalActionService s(own, clock, who[i].first, {who[i].second});
                // Connections are opened before this point, so the threads are released together
                // and the approvals overlap as closely as possible.
                start.arrive_and_wait();
                results[size_t(i)] = s.approve(request(doc, u"好"_s));
                own.close();
            });
        // The threads refer to results, the latch and the settings by reference, so all of them
        // must finish before this function returns.
        for (std::thread& t : threads)
            t.join();
        return results;
    }
};

// Runs the tests with a core application only, which works as long as the services under test need
// no window or other GUI class.
QTEST_GUILESS_MAIN(TestApprovalActionService)
#include "test_ApprovalActionService.moc"
