/*
 * Exercises taking back an answered step, withdrawing a whole document, and finding the recalled
 * row on the desk again. The flow tests build a document with the fixture, alter its rows by SQL,
 * then ask RecallService and compare what is left pending. Pending rows read post:step, with a
 * third number for an auxiliary row, so P3:2:1 is post P3 at step 2, auxiliary number 1. The tests
 * share one database object, and init() runs freshCase on it before each data row, so a test must
 * create the state it needs. The desk lookups work on a DeskState filled in memory.
 */
#include "documents/DocumentFlowFixture.h"
#include "documents/records/RecallService.h"
#include "platform/db/Db.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace flowfixture;
using documents::RecallEntry;
using documents::RecallService;
using documents::WithdrawSource;

class TestRecallService : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};

    platform::Db& db() { return db_.db(); }
    // Builds a new service on the shared database at each call, so one test can compare what two
    // users may do to the same document. It holds a single post; a user with several posts needs a
    // RecallService constructed directly.
    RecallService service(const QString& user, const QString& post)
    {
        return RecallService(db(), db_.clock(), user, {post});
    }
    // Answers a delivered row by SQL, given the UniqueID that deliver returns. The reply time is
    // fixed, so two rows answered here carry the same time, which recallActsOnTheOpenedRow depends
    // on. Only the flow row changes; the document record is not marked as ended.
    void answer(qint64 row)
    {
        db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = '2026-03-01 10:00:00', 回复内容 = '好', 是否同意 = 1 WHERE UniqueID = ?"_s,
                  {row});
    }

private slots:
    // The setting "文件撤回": withdrawal only while nothing is answered when it is 1.
    void withdrawalSetting_data()
    {
        // Blanks around the value are ignored, so " 1 " restricts like "1". A missing row, 0 and
        // text that is no number leave withdrawal unrestricted.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("restricted");
        QTest::newRow("no row") << QVariant() << false;
        QTest::newRow("1") << QVariant(u"1"_s) << true;
        QTest::newRow("1 with blanks") << QVariant(u" 1 "_s) << true;
        QTest::newRow("0") << QVariant(u"0"_s) << false;
        QTest::newRow("not a number") << QVariant(u"是"_s) << false;
    }
    void withdrawalSetting()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, restricted);
        // A null value stands for the missing setting, so nothing is inserted and the service has
        // to cope without the row.
        if (!value.isNull())
            db_.db().exec(u"INSERT INTO 系统设置表 (名称, 值) VALUES ('文件撤回', ?)"_s, {value});
        QCOMPARE(service(u"U0"_s, u"P0"_s).withdrawalRestricted(), restricted);
    }

    // Qt Test calls this before each data row of each test function, not just once per function,
    // so rows inserted for one data row need not be allowed for in the next.
    void init()
    {
        freshCase(db_);
    }

    // P1 answered step 1; step 2 (P2) is delivered. Then the state changes
    // underneath before the click.
    void recallAfterChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("pendingAfter");
        // With nothing changed, taking back P1's answer also removes P2's unanswered row at step
        // 2, so P1:1 alone is pending. In the refused cases the pending rows stay as the change
        // left them.
        QTest::newRow("nothing changed") << QString() << true << QStringList{u"P1:1"_s};
        QTest::newRow("next step answered") << u"answer2"_s << false << QStringList{u"P3:3"_s};
        QTest::newRow("withdrawn") << u"withdraw"_s << false << QStringList{u"P2:2"_s};
        QTest::newRow("seal answered") << u"seal"_s << false << QStringList{u"P2:2"_s};
    }
    void recallAfterChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, done);
        QFETCH(QStringList, pendingAfter);
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        plan(db(), doc, {{u"P1"_s, 1, 1}, {u"P2"_s, 2, 1}, {u"P3"_s, 3, 1}});
        answer(deliver(db(), doc, u"P1"_s, 1));
        const qint64 second = deliver(db(), doc, u"P2"_s, 2);
        // The entry names the row by document, step 1 and auxiliary number 0, which means the main
        // row. It is built and found recallable before the change, as a list already on screen
        // would be; recall() must therefore check the current state again and not rely on the
        // earlier offer.
        const RecallEntry entry{doc, 1, 0, false};
        RecallService s = service(u"U1"_s, u"P1"_s);
        QVERIFY(s.recallOffered(entry));
        if (change == u"answer2"_s) {
            answer(second);
            deliver(db(), doc, u"P3"_s, 3);
        } else if (change == u"withdraw"_s) {
            // Marks only the document record, so P2's row is still there and stays pending. A
            // withdrawal through the service would have removed it.
            db().exec(u"UPDATE XZ文件记录 SET 撤销 = 1, 撤销日期 = '2026-03-02 09:00:00' WHERE UniqueID = ?"_s, {doc});
        } else if (change == u"seal"_s) {
            // The seal row is inserted already answered, so it never shows up as pending. Step 2
            // is still open, which proves that an answered seal alone is enough to block the
            // recall.
            db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 盖章环节, 回复日期) VALUES (?, 'D2', 'PS', -1, 1, 1, '2026-03-02 09:00:00')"_s,
                      {doc});
        }
        // Taken after the change and before the recall, so a difference can come only from
        // recall() itself. A refused recall must write nothing.
        const QStringList before = snapshot(db());
        const documents::FlowChange result = s.recall(entry);
        QCOMPARE(result.done, done);
        QCOMPARE(pending(db(), doc), pendingAfter);
        if (!done) {
            QCOMPARE(result.message, documents::texts::recallTooLate);
            QCOMPARE(snapshot(db()), before);
        }
    }

    void recallOfTheLastStepReopens()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        answer(deliver(db(), doc, u"P2"_s, 1));
        answer(deliver(db(), doc, u"P1"_s, 2));
        // answer() leaves the document record alone, so the end of the flow is set here by hand.
        // Without it the test could not show that the recall takes the end back.
        db().exec(u"UPDATE XZ文件记录 SET 是否结束 = 1, 结束日期 = '2026-03-02 09:00:00', 是否同意 = 1 WHERE UniqueID = ?"_s,
                  {doc});
        // The earlier step cannot be recalled: its next step is answered.
        QVERIFY(!service(u"U2"_s, u"P2"_s).recallOffered({doc, 1, 0, false}));
        // Runs after the check for P2, because this recall reopens step 2 and so removes the
        // answer that blocks step 1. Afterwards the first end mark must read 0, although the
        // update above had ended the document.
        QVERIFY(service(u"U1"_s, u"P1"_s).recall({doc, 2, 0, false}).done);
        QCOMPARE(pending(db(), doc), QStringList{u"P1:2"_s});
        QCOMPARE(endMarks(db(), doc).left(2), u"0|"_s);
    }

    void recallOffered_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("offered");
        // A notice is refused even though P1 has answered and P2 is still pending. An ended
        // parallel document is refused too, whereas recallOfTheLastStepReopens shows that an ended
        // step-by-step one can be reopened from its last step.
        QTest::newRow("notice") << int(Kind::Notice) << u"多级"_s << false << false;
        QTest::newRow("parallel travelling") << int(Kind::Approval) << u"单级"_s << false << true;
        QTest::newRow("parallel ended") << int(Kind::Approval) << u"单级"_s << true << false;
        QTest::newRow("step-by-step, next pending") << int(Kind::Circulation) << u"多级"_s << false << true;
    }
    void recallOffered()
    {
        QFETCH(int, kind);
        QFETCH(QString, flow);
        QFETCH(bool, ended);
        QFETCH(bool, offered);
        const qint64 doc = addDocument(db(), flow, Kind(kind));
        // On a parallel route (单级) all rows share step 0; step by step they get 1 and 2. The entry
        // passed to recallOffered below must use the same numbering, or it would point at a step
        // that does not exist.
        answer(deliver(db(), doc, u"P1"_s, flow == u"单级"_s ? 0 : 1));
        deliver(db(), doc, u"P2"_s, flow == u"单级"_s ? 0 : 2);
        if (ended)
            db().exec(u"UPDATE XZ文件记录 SET 是否结束 = 1 WHERE UniqueID = ?"_s, {doc});
        QCOMPARE(service(u"U1"_s, u"P1"_s).recallOffered({doc, flow == u"单级"_s ? 0 : 1, 0, false}), offered);
    }

    void auxiliaryRecall()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        deliver(db(), doc, u"P1"_s, 2);
        // The reply date is set on insertion, so the auxiliary row starts out answered while the
        // main row P1 at step 2 waits. Recalling {doc, 2, 1} must reopen this row and leave P1
        // pending, unlike a main recall, which removes the next step.
        const qint64 aux = db().insert(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 回复日期)"
                                       " VALUES (?, 'D1', 'P3', 2, 1, 1, '2026-03-01 10:00:00')"_s,
                                       {doc}, u"UniqueID"_s);
        Q_UNUSED(aux);
        QVERIFY(service(u"U3"_s, u"P3"_s).recall({doc, 2, 1, false}).done);
        QCOMPARE(pending(db(), doc), (QStringList{u"P1:2"_s, u"P3:2:1"_s}));
    }

    // A user answering one step at two of his posts takes back the answer
    // of the row he opened: both rows when one answer answered both, only
    // that row's when he answered the posts apart; re-approval finds that
    // row's desk entry.
    void recallActsOnTheOpenedRow_data()
    {
        QTest::addColumn<QString>("secondAnswered");
        QTest::addColumn<QStringList>("pendingAfter");
        // The first time equals the one answer() writes, so both rows count as one answer and
        // reopen together. With 11:00 they differ, and P1 keeps its answer because P2's row was
        // the one opened.
        QTest::newRow("one answer") << u"2026-03-01 10:00:00"_s << QStringList{u"P1:0"_s, u"P2:0"_s, u"P3:0"_s};
        QTest::newRow("answered apart") << u"2026-03-01 11:00:00"_s << QStringList{u"P2:0"_s, u"P3:0"_s};
    }
    void recallActsOnTheOpenedRow()
    {
        QFETCH(QString, secondAnswered);
        QFETCH(QStringList, pendingAfter);
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Approval);
        const qint64 first = deliver(db(), doc, u"P1"_s, 0);
        const qint64 second = deliver(db(), doc, u"P2"_s, 0);
        answer(first);
        answer(second);
        db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = ? WHERE UniqueID = ?"_s, {secondAnswered, second});
        deliver(db(), doc, u"P3"_s, 0);
        RecallService both(db(), db_.clock(), u"U1"_s, {u"P1"_s, u"P2"_s});
        // The fifth field is the id of the opened row. Document, step and auxiliary number alone
        // would fit both of the user's rows.
        QVERIFY(both.recall({doc, 0, 0, false, second}).done);
        QCOMPARE(pending(db(), doc), pendingAfter);

        documents::DeskState desk;
        for (qint64 step : {first, second}) {
            documents::DocumentRow r;
            r.DocumentId = doc;
            r.StepId = step;
            desk.ApprovalRows << r;
        }
        // Both desk rows belong to the same document, so only the step id tells them apart: with
        // it the second row is found at index 1, without it the first match at index 0.
        QCOMPARE(documents::deskPlace(desk, u"审批"_s, doc, 10, second)->index, std::optional<int>(1));
        QCOMPARE(documents::deskPlace(desk, u"审批"_s, doc, 10)->index, std::optional<int>(0));
    }

    void reapprovalFindsTheDeskEntry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("index");   // -1: not on the desk
        QTest::addColumn<int>("page");
        QTest::newRow("first page") << u"审批"_s << qint64(12) << 2 << 1;
        // Pages hold 10 rows and count from 1, while indexes count from 0. The desk is filled with
        // documents 10 to 20, so document 20 has index 10 and opens page 2.
        QTest::newRow("first row of page 2") << u"审批"_s << qint64(20) << 10 << 2;
        // A document that is not on the desk still gets a page, here 2, which is the last one for
        // eleven rows; only its index is missing.
        QTest::newRow("not held") << u"审批"_s << qint64(99) << -1 << 2;
        QTest::newRow("circulated, by its word") << u"查阅"_s << qint64(5) << 0 << 1;
    }
    void reapprovalFindsTheDeskEntry()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, id);
        QFETCH(int, index);
        QFETCH(int, page);
        documents::DeskState desk;
        for (int i = 0; i < 11; ++i) {
            documents::DocumentRow r;
            r.DocumentId = 10 + i;
            desk.ApprovalRows << r;
        }
        documents::DocumentRow circulated;
        circulated.DocumentId = 5;
        desk.CirculationRows << circulated;
        const auto place = documents::deskPlace(desk, kind, id, 10);
        QVERIFY(place);
        QCOMPARE(place->index.value_or(-1), index);
        QCOMPARE(place->page, page);
        // The kind must be the desk's own word. Document 5 is among the circulated rows, but 传阅
        // yields no place at all, which differs from a place without an index.
        QVERIFY(!documents::deskPlace(desk, u"传阅"_s, 5, 10));
        QCOMPARE(documents::recallKind(false, false, false), u"查阅"_s);
        QCOMPARE(documents::recallKind(false, true, true), u"公告"_s);
    }

    void withdrawal_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("inFlight");
        QTest::addColumn<bool>("search");
        QTest::addColumn<bool>("done");
        QTest::newRow("no setting, answered") << QString() << true << true << true << true;
        QTest::newRow("restricted, nothing answered") << u"1"_s << false << true << true << true;
        // The restriction counts for documents in flight but not for search results, so the same
        // document is offered in one list and not in the other. The done column is for withdraw()
        // called without a source, which follows the restriction.
        QTest::newRow("restricted, answered") << u"1"_s << true << false << true << false;
        QTest::newRow("other value, answered") << u"2"_s << true << true << true << true;
    }
    void withdrawal()
    {
        QFETCH(QString, setting);
        QFETCH(bool, answered);
        QFETCH(bool, inFlight);
        QFETCH(bool, search);
        QFETCH(bool, done);
        if (!setting.isEmpty())
            db().exec(u"INSERT INTO 系统设置表 (名称, 值) VALUES ('文件撤回', ?)"_s, {setting});
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Approval);
        const qint64 first = deliver(db(), doc, u"P1"_s, 0);
        deliver(db(), doc, u"P2"_s, 0);
        if (answered)
            answer(first);
        RecallService s = service(u"U0"_s, u"P0"_s);
        QCOMPARE(s.withdrawalOffered(doc, WithdrawSource::InFlight), inFlight);
        QCOMPARE(s.withdrawalOffered(doc, WithdrawSource::Search), search);
        // Someone else cannot withdraw it.
        QVERIFY(!service(u"U1"_s, u"P1"_s).withdraw(doc).done);
        // Comes after the other user's attempt, so that attempt is refused because of who asks and
        // not because the document is already withdrawn.
        QCOMPARE(s.withdraw(doc).done, done);
        if (done) {
            QCOMPARE(pending(db(), doc), QStringList());
            QCOMPARE(endMarks(db(), doc).left(2), u"1|"_s);
            // Withdrawal deletes the unanswered rows and keeps the answered ones: of the two
            // delivered rows, P1's remains if it was answered, otherwise none does.
            QCOMPARE(testsupport::readBack(db(), u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ?"_s, {doc}).value(0),
                     answered ? u"1"_s : u"0"_s);
            QVERIFY(!s.withdraw(doc).done);   // twice: already withdrawn
            QVERIFY(!s.withdrawalOffered(doc, WithdrawSource::AllSent));
        } else {
            QCOMPARE(pending(db(), doc), QStringList{u"P2:0"_s});
            // From the search results the setting and the answers are not
            // looked at; another user still cannot withdraw it.
            QVERIFY(!service(u"U1"_s, u"P1"_s).withdraw(doc, WithdrawSource::Search).done);
            QVERIFY(s.withdraw(doc, WithdrawSource::Search).done);
            QCOMPARE(pending(db(), doc), QStringList());
        }
    }
};

// Defines main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestRecallService)
#include "test_RecallService.moc"
