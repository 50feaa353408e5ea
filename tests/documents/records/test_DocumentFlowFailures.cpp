// A failure injected half-way through each action leaves nothing written.
#include "documents/DocumentFlowFixture.h"
#include "documents/records/ApprovalActionService.h"
#include "documents/desk/DeskDraftService.h"
#include "documents/records/RecallService.h"
#include "documents/records/RouteStepService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace flowfixture;

// Each data row pairs an action with an SQLite trigger that raises an error during it. The test
// builds the document that action needs, installs the trigger, runs the action and compares the
// database with a snapshot taken just before, so a write that outlives the failure shows up as a
// difference.
class TestDocumentFlowFailures : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};

    platform::Db& db() { return db_.db(); }

private slots:
    // Qt Test calls this before each data row, which matters because every row adds its own
    // document and trigger.
    void init()
    {
        freshCase(db_);
    }

    void failureHalfWay_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("trigger");   // fires after the action's first writes
        // Fires only when 是否结束 goes from 0 or NULL to 1. Without COALESCE a NULL old value would
        // make the condition NULL, and the trigger would stay silent.
        const QString endMarks = u"AFTER UPDATE ON XZ文件记录 WHEN NEW.是否结束 = 1 AND COALESCE(OLD.是否结束, 0) = 0"_s;
        const QString newDelivery = u"BEFORE INSERT ON XZ文件流转情况"_s;
        QTest::newRow("approve, end marks") << u"approve"_s << endMarks;
        QTest::newRow("approve, next step") << u"approve-next"_s << newDelivery;
        QTest::newRow("approve, seal step") << u"approve-seal"_s << newDelivery;
        QTest::newRow("approve, body save") << u"approve-body"_s
                                            << u"AFTER UPDATE OF 文件内容 ON XZ文件记录"_s;
        QTest::newRow("refuse, other rows") << u"refuse"_s << u"BEFORE DELETE ON XZ文件流转情况"_s;
        QTest::newRow("finish review, next step") << u"review"_s << newDelivery;
        QTest::newRow("recall, later rows") << u"recall"_s << u"BEFORE DELETE ON XZ文件流转情况"_s;
        QTest::newRow("withdraw, pending rows") << u"withdraw"_s << u"BEFORE DELETE ON XZ文件流转情况"_s;
        QTest::newRow("add step, planned row") << u"add"_s << u"BEFORE INSERT ON XZ文件流转路径"_s;
        QTest::newRow("saved path, planned rows") << u"path"_s << u"BEFORE INSERT ON XZ文件流转路径"_s;
        QTest::newRow("send, sent marks") << u"send"_s
                                          << u"AFTER UPDATE ON XZ文件记录 WHEN NEW.是否发送 = 1"_s;
        QTest::newRow("delete draft, route") << u"delete"_s << u"BEFORE DELETE ON XZ文件流转路径"_s;
    }
    void failureHalfWay()
    {
        if (db_.onServer())
            QSKIP("the failure is injected with an SQLite trigger");
        QFETCH(QString, action);
        QFETCH(QString, trigger);
        // Sending and deleting act on a draft, so those two rows get no deliveries. The others
        // start with P1 answered at order 1 and P2 still open at order 2.
        const bool draft = action == u"send"_s || action == u"delete"_s;
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval,
                                       action == u"approve-seal"_s ? u"公章"_s : QString(), draft);
        plan(db(), doc, {{u"P1"_s, 1, 1}, {u"P2"_s, 2, 1}, {u"P3"_s, 3, 1}});
        if (!draft) {
            db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 回复日期) VALUES (?, 'D1', 'P1', 1, 1, '2026-03-01 09:00:00')"_s,
                      {doc});
            deliver(db(), doc, u"P2"_s, 2);
            // The trigger fires per deleted row, so a refusal by P2 needs another delivery at
            // order 2 for its DELETE to hit.
            if (action == u"refuse"_s)
                deliver(db(), doc, u"P3"_s, 2);
            // With step 3 gone, P2 holds the last planned step. Its approval then reaches the end
            // marks, or the extra delivery for the seal, instead of passing the document on to P3.
            if (action == u"approve"_s || action == u"approve-seal"_s)
                db().exec(u"DELETE FROM XZ文件流转路径 WHERE 顺序 = 3"_s);
        }
        // Created after the setup, whose own inserts would otherwise set it off. RAISE(ABORT)
        // undoes the failing statement alone and keeps the transaction open, so earlier writes
        // disappear only if the action rolls back.
        db().exec(u"CREATE TRIGGER 注入故障 "_s + trigger + u" BEGIN SELECT RAISE(ABORT, '注入的故障'); END"_s);
        const QStringList before = snapshot(db());

        auto run = [&] {
            documents::ApprovalActionService answers(db(), db_.clock(), u"U2"_s, {u"P2"_s});
            documents::AnswerRequest r;
            r.documentId = doc;
            r.text = u"意见"_s;
            r.requestReviewBack = true;
            if (action == u"approve-body"_s)
                r.body = documents::BodyEdit{u"改过的正文"_s, false, u"正文"_s};
            if (action.startsWith(u"approve"_s))
                answers.approve(r);
            else if (action == u"refuse"_s)
                answers.refuse(r);
            else if (action == u"review"_s)
                answers.finishReview(r);
            else if (action == u"recall"_s)
                documents::RecallService(db(), db_.clock(), u"U1"_s, {u"P1"_s}).recall({doc, 1, 0, false});
            else if (action == u"withdraw"_s)
                documents::RecallService(db(), db_.clock(), u"U0"_s, {u"P0"_s}).withdraw(doc);
            else if (action == u"send"_s)
                documents::DeskDraftService(db(), db_.clock(), u"U0"_s, {u"P0"_s}).send(doc, {});
            else if (action == u"delete"_s)
                documents::DeskDraftService(db(), db_.clock(), u"U0"_s, {u"P0"_s}).deleteDraft(doc);
            else {
                documents::AddStepRequest add;
                add.documentId = doc;
                add.steps = {{u"D1"_s, u"P3"_s}, {u"D1"_s, u"P1"_s}};
                // The "add" and "path" rows send the same two steps and differ in this flag alone.
                add.fromPath = action == u"path"_s;
                add.position = u"3"_s;
                documents::RouteStepService(db(), db_.clock(), u"U2"_s, u"P2"_s, {u"P2"_s}).addSteps(add);
            }
        };
        // An action that never reaches its trigger throws nothing and fails here, so a row whose
        // trigger no longer matches the writes can't pass unnoticed.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, run());
        QVERIFY(!db().inTransaction());
        QCOMPARE(snapshot(db()), before);
    }
};

QTEST_GUILESS_MAIN(TestDocumentFlowFailures)
#include "test_DocumentFlowFailures.moc"
