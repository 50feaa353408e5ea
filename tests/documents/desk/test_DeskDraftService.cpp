/*
 * Tests DeskDraftService against a test database that starts with the schema alone: sending a
 * draft along its planned route, refusing what is no longer a sendable draft of this user, filling
 * an HTML body, deleting, and the tag and heading handed to the drafting box. A database case adds
 * a document, usually plans its route, calls the service and reads the tables back. Refusals are
 * checked by comparing snapshots taken before and after the call. One database serves the whole
 * run, so init has to reset it before each case and data row.
 */
#include "documents/DocumentFlowFixture.h"
#include "documents/desk/DeskDraftService.h"
#include "platform/db/Db.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace flowfixture;
using documents::DeskDraftService;
using documents::DeskSendResult;

class TestDeskDraftService : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};

    platform::Db& db() { return db_.db(); }
    DeskDraftService service(const QString& user = u"U0"_s, const QString& post = u"P0"_s)
    {
        return DeskDraftService(db(), db_.clock(), user, {post});
    }
    // Joins the sent flag, 文件修改内容 and 文件内容 with '|'. COALESCE is needed because joining a NULL in
    // SQL gives NULL, which would lose the other two parts as well.
    QString sentMarks(qint64 doc)
    {
        return testsupport::readBack(db(), u"SELECT 是否发送 || '|' || COALESCE(文件修改内容, '') || '|' || 文件内容"
                                           " FROM XZ文件记录 WHERE UniqueID = ?"_s,
                                     {doc})
            .value(0);
    }

private slots:
    void init()
    {
        freshCase(db_);
    }

    void send_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("seal");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("parallel: every step at 0")
            << u"单级"_s << int(Kind::Approval) << QString() << int(DeskSendResult::Outcome::Sent)
            << QStringList{u"P1:0"_s, u"P2:0"_s, u"P3:0"_s};
        // Expected rows read post:step. P1 is planned at step 2, P2 and P3 at 3, so only the
        // lowest step is pending after sending.
        QTest::newRow("step-by-step: first planned step")
            << u"多级"_s << int(Kind::Circulation) << QString() << int(DeskSendResult::Outcome::Sent)
            << QStringList{u"P1:2"_s};
        // The keeper PS comes in at step -1, ahead of the whole plan, and P1 at step 2 is not
        // pending yet.
        QTest::newRow("sealed notice: the keeper first")
            << u"多级"_s << int(Kind::Notice) << u"公章"_s << int(DeskSendResult::Outcome::Sent)
            << QStringList{u"PS:-1"_s};
        QTest::newRow("seal not in use") << u"多级"_s << int(Kind::Announcement) << u"旧章"_s
                                         << int(DeskSendResult::Outcome::SealMissing) << QStringList();
        QTest::newRow("sealed approval: seal at the end")
            << u"多级"_s << int(Kind::Approval) << u"公章"_s << int(DeskSendResult::Outcome::Sent)
            << QStringList{u"P1:2"_s};
    }
    void send()
    {
        QFETCH(QString, flow);
        QFETCH(int, kind);
        QFETCH(QString, seal);
        QFETCH(int, outcome);
        QFETCH(QStringList, rows);
        const qint64 doc = addDocument(db(), flow, Kind(kind), seal, true);
        // The factor turns the planned steps 3, 2, 3 into 0, 0, 0 for 单级. P2 is planned before P1,
        // so picking the first row inserted instead of the lowest step would fail the step-by-step
        // row.
        const int o = flow == u"单级"_s ? 0 : 1;
        plan(db(), doc, {{u"P2"_s, 3 * o, 1}, {u"P1"_s, 2 * o, 1}, {u"P3"_s, 3 * o, 0}});
        const QStringList before = snapshot(db());
        const DeskSendResult r = service().send(doc, {});
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(pending(db(), doc), rows);
        // A successful send leaves the body in both text columns; a refused one must leave the
        // snapshot unchanged.
        if (r.ok())
            QCOMPARE(sentMarks(doc), u"1|正文|正文"_s);
        else
            QCOMPARE(snapshot(db()), before);
    }

    void htmlBodyIsFilledAndFrozen()
    {
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Approval, {}, true, u"HTML"_s);
        plan(db(), doc, {{u"P1"_s, 0, 1}});
        db().exec(u"UPDATE XZ文件记录 SET 文件内容 = '<p>《标题》《拟稿人》</p><input value=\"x\">' WHERE UniqueID = ?"_s,
                  {doc});
        const documents::DraftService drafts(db(), db_.paths());
        const documents::BodyPlaceholderValues v =
            DeskDraftService::placeholderValues(drafts, doc, db_.clock().now());
        QCOMPARE(v.拟稿人, u"拟稿"_s);
        QCOMPARE(v.拟稿部门, u"综合部"_s);
        QVERIFY(service().send(doc, v).ok());
        const QString marks = sentMarks(doc);
        // Filling 《标题》《拟稿人》 puts the two values side by side. Unfilled, the marks 》《 would stand
        // between them and this text would not be found.
        QVERIFY(marks.contains(u"标题拟稿"_s));
        // Part 1 is 文件修改内容, which keeps the input field; everything from part 2 on is 文件内容, where
        // the field must be gone.
        QVERIFY(marks.section(u'|', 1, 1).contains(u"input"_s, Qt::CaseInsensitive));
        QVERIFY(!marks.section(u'|', 2).contains(u"input"_s, Qt::CaseInsensitive));
    }

    void notADraft_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("sent meanwhile") << u"sent"_s;
        QTest::newRow("someone else's") << u"other"_s;
        QTest::newRow("no route") << u"route"_s;
    }
    void notADraft()
    {
        QFETCH(QString, why);
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Approval, {}, true);
        if (why != u"route"_s)
            plan(db(), doc, {{u"P1"_s, 0, 1}});
        if (why == u"sent"_s)
            db().exec(u"UPDATE XZ文件记录 SET 是否发送 = 1, 发送日期 = '2026-03-02 09:00:00' WHERE UniqueID = ?"_s, {doc});
        // Taken after the row's own UPDATE, so the test's change is not counted against the
        // service.
        const QStringList before = snapshot(db());
        DeskDraftService s = why == u"other"_s ? service(u"U1"_s, u"P1"_s) : service();
        const DeskSendResult r = s.send(doc, {});
        QVERIFY(!r.ok());
        QCOMPARE(r.message, why == u"route"_s ? documents::texts::draftWithoutRoute : documents::texts::draftGone);
        // deleteDraft stands on the left of ||, so it runs for every row. A draft without a route
        // may still be deleted, which is why its result is not judged and the snapshot below is
        // skipped for it.
        QVERIFY(!s.deleteDraft(doc) || why == u"route"_s);
        if (why != u"route"_s)
            QCOMPARE(snapshot(db()), before);
    }

    void handOver()
    {
        const documents::DraftBoxHandOver h = documents::draftBoxHandOver(documents::OpenMode::Forward, 57);
        QCOMPARE(h.tag, u"转发文件|57"_s);
        QCOMPARE(h.heading, u"文件转(下)发"_s);
        QCOMPARE(documents::draftBoxHandOver(documents::OpenMode::Linked, 3).heading, u"关联文件起草"_s);
        QCOMPARE(documents::draftBoxHandOver(documents::OpenMode::Redraft, 3).tag, u"重新拟稿|3"_s);
    }

    void deleteDraft()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval, {}, true);
        // The control: it gets one step and one attachment just as doc does, so its counts must
        // stay at 1. A delete not limited to the one document would bring them to 0.
        const qint64 other = addDocument(db(), u"多级"_s, Kind::Approval, {}, true);
        plan(db(), doc, {{u"P1"_s, 1, 1}});
        plan(db(), other, {{u"P1"_s, 1, 1}});
        db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题) VALUES (?, 'a'), (?, 'b')"_s, {doc, other});
        QVERIFY(service().deleteDraft(doc));
        // Each entry pairs a table with its own key column, as the document id is stored under a
        // different name in each; the loop appends the "= ?".
        for (const char* table : {"XZ文件记录 WHERE UniqueID", "XZ文件附件 WHERE 行政文件ID", "XZ文件流转路径 WHERE 文件ID"}) {
            const QString where = QString::fromUtf8(table);
            QCOMPARE(testsupport::readBack(db(), u"SELECT COUNT(*) FROM "_s + where + u" = ?"_s, {doc}).value(0), u"0"_s);
            QCOMPARE(testsupport::readBack(db(), u"SELECT COUNT(*) FROM "_s + where + u" = ?"_s, {other}).value(0), u"1"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestDeskDraftService)
#include "test_DeskDraftService.moc"
