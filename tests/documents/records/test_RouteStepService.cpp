/*
 * Exercises adding steps to a travelling document, deleting them again, and listing its steps and
 * opinions for a given reader. Most cases start from the same step-by-step document made by
 * travelling(), change it through RouteStepService or by SQL, and then read it back. Two tables
 * matter: the planned route, read by planned(), and the delivered rows, read by pending(). A new
 * main step is written to the plan, an auxiliary one only to the delivered rows. Expected routes
 * are strings of post:step, so P3:5 is post P3 at step 5.
 */
#include "documents/DocumentFlowFixture.h"
#include "documents/records/RouteStepService.h"
#include "platform/db/Db.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace flowfixture;
using documents::AddStepRequest;
using documents::RouteStepService;

class TestRouteStepService : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};

    platform::Db& db() { return db_.db(); }
    // The defaults are the user and post waiting at step 2 of the document from travelling(), so
    // service() without arguments acts as the current reader.
    RouteStepService service(const QString& user = u"U1"_s, const QString& post = u"P1"_s)
    {
        return RouteStepService(db(), db_.clock(), user, post, {post});
    }
    // Reads the planned route alone, in step order. Auxiliary steps do not appear here, and a gap
    // in the numbering shows up as it is stored.
    QStringList planned(qint64 doc)
    {
        return testsupport::readBack(db(), u"SELECT 岗位 || ':' || 顺序 FROM XZ文件流转路径 WHERE 文件ID = ? ORDER BY 顺序"_s,
                                     {doc});
    }
    // Step-by-step: P2 answered step 1, P1 waits at step 2, steps 3 (P2) and 4 (P3) planned.
    qint64 travelling()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        plan(db(), doc, {{u"P2"_s, 1, 1}, {u"P1"_s, 2, 1}, {u"P2"_s, 3, 1}, {u"P3"_s, 4, 1}});
        const qint64 first = deliver(db(), doc, u"P2"_s, 1);
        // The reply text and the reader are set along with the date because opinions() expects 可以
        // to be listed for step 1. Steps 3 and 4 exist only in the plan and have no delivered row.
        db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = '2026-03-01 10:00:00', 回复内容 = '可以', 查阅人 = 'U2' WHERE UniqueID = ?"_s,
                  {first});
        deliver(db(), doc, u"P1"_s, 2);
        return doc;
    }

private slots:
    void init()
    {
        freshCase(db_);
    }

    void positions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("route");   // empty: refused
        const QString refused;
        // The reader is at step 2 of 4, so a new step may go from 3, just after his own, to 5, one
        // past the end. At 3 the old steps 3 and 4 move to 4 and 5; at 5 nothing moves.
        QTest::newRow("after own step") << u"3"_s << u"P2:1,P1:2,P3:3,P2:4,P3:5"_s;
        QTest::newRow("last place") << u"5"_s << u"P2:1,P1:2,P2:3,P3:4,P3:5"_s;
        QTest::newRow("own step") << u"2"_s << refused;
        QTest::newRow("zero") << u"0"_s << refused;
        QTest::newRow("negative") << u"-1"_s << refused;
        QTest::newRow("past the end") << u"6"_s << refused;
        QTest::newRow("digits then letter") << u"2a"_s << refused;
        // The whole text must be a number. 3 alone would be in range, so this row would pass if
        // the digits were read and the letter dropped.
        QTest::newRow("3a") << u"3a"_s << refused;
        QTest::newRow("blank") << u" "_s << refused;
        QTest::newRow("empty") << QString() << refused;
    }
    void positions()
    {
        QFETCH(QString, typed);
        QFETCH(QString, route);
        const qint64 doc = travelling();
        AddStepRequest r;
        r.documentId = doc;
        r.steps = {{u"D1"_s, u"P3"_s}};
        r.mainRecipient = true;
        r.position = typed;
        const QStringList before = snapshot(db());
        const documents::FlowChange change = service().addSteps(r);
        // An empty route marks a refusal. The message must state the allowed range worked out for
        // this document, and the snapshot proves that nothing was written before the position was
        // rejected.
        if (route.isEmpty()) {
            QVERIFY(!change.done);
            QCOMPARE(change.message, u"添加环节序号只能在(3 到 5 之间数字)"_s);
            QCOMPARE(snapshot(db()), before);
            return;
        }
        QVERIFY(change.done);
        QCOMPARE(planned(doc).join(u','), route);
    }

    void stepListAndNumbering()
    {
        const qint64 doc = travelling();
        const documents::StepList list = service().stepList(doc);
        QStringList numbers;
        for (const documents::StepLine& l : list.lines)
            numbers << l.number + u'/' + l.replyDate.left(4) + u'/' + (l.planned ? u"p"_s : u"d"_s);
        // Each entry is number, start of the reply date, and p for planned or d for delivered.
        // Four characters are enough for the year and also for 还未流转, which undelivered steps show
        // in place of a date. Step 2 is delivered but unanswered, so its middle part is empty.
        QCOMPARE(numbers, (QStringList{u"1/2026/d"_s, u"2//d"_s, u"3/还未流转/p"_s, u"4/还未流转/p"_s}));
        QVERIFY(list.offersEditing);
        QCOMPARE(list.ownStep, std::optional<qint64>(2));
        QCOMPARE(list.lastStep, 4);
        // The proposed place is one past the last step, 4 + 1, so a step added without changing it
        // goes to the end of the route.
        QCOMPARE(list.position, u"5"_s);
        QVERIFY(!list.positionLocked);
        QVERIFY(list.lines[1].own);
        QCOMPARE(list.lines[2].post, u"P2 副主任(乙)"_s);

        // Only the part before the hyphen counts, so 3-2 is taken as step 3 and the proposal is 4.
        // Text that is no number counts as nothing, which gives 1. A parallel route is bound to 0
        // whatever numbers it has; a step-by-step one without steps has no bound.
        QCOMPARE(documents::proposePosition(u"多级"_s, {u"1"_s, u"3-2"_s}).text, u"4"_s);
        QCOMPARE(documents::proposePosition(u"多级"_s, {}).bound, std::nullopt);
        QCOMPARE(documents::proposePosition(u"单级"_s, {u"5"_s}).bound, std::optional<QString>(u"0"_s));
        QCOMPARE(documents::proposePosition(u"多级"_s, {u"x"_s}).text, u"1"_s);
    }

    void auxiliaryReviewers()
    {
        const qint64 doc = travelling();
        // An auxiliary row that another user, U9, added at step 2. It already holds auxiliary
        // number 1, so the one added below must get 2.
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, CzyDH) VALUES (?, 'D1', 'P2', 2, 1, 1, 'U9')"_s,
                  {doc});
        AddStepRequest r;
        r.documentId = doc;
        r.steps = {{u"D1"_s, u"P3"_s}};
        r.auxiliary = true;
        r.commonReply = true;
        QVERIFY(service().addSteps(r).done);
        QCOMPARE(pending(db(), doc), (QStringList{u"P1:2"_s, u"P2:2:1"_s, u"P3:2:2"_s}));
        const documents::StepList list = service().stepList(doc);
        // The other adder's non-public row is not listed; the user's own is, as an internal review.
        QStringList kinds;
        for (const documents::StepLine& l : list.lines)
            kinds << l.number + u' ' + l.kind;
        // With commonReply set, the added row is listed as an internal review (内审环节) and not as an
        // ordinary auxiliary step. Its number joins step and auxiliary number, 2-2.
        QVERIFY(kinds.contains(u"2-2 内审环节"_s));
        QVERIFY(!kinds.contains(u"2-1 辅助审阅环节"_s));
    }

    // A copy recipient (是否主送 0) only reads: a step it adds is auxiliary,
    // even when the request asks for a main one; the route stays as planned.
    void copyRecipientAddsAuxiliarySteps()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Circulation);
        plan(db(), doc, {{u"P1"_s, 1, 0}, {u"P2"_s, 2, 1}});
        // The last argument makes P1 a copy recipient, matching the 0 in the plan above. This row
        // decides how the request is handled, not the flags set in it.
        deliver(db(), doc, u"P1"_s, 1, 0);
        AddStepRequest r;
        r.documentId = doc;
        r.steps = {{u"D1"_s, u"P3"_s}};
        r.auxiliary = false;
        r.mainRecipient = true;
        QVERIFY(service().addSteps(r).done);
        // P3 becomes auxiliary number 1 at P1's own step 1 and is delivered at once. P2 keeps step
        // 2 in the plan, so nothing was shifted.
        QCOMPARE(pending(db(), doc), (QStringList{u"P1:1"_s, u"P3:1:1"_s}));
        QCOMPARE(planned(doc), (QStringList{u"P1:1"_s, u"P2:2"_s}));
    }

    void parallelSteps()
    {
        const qint64 doc = addDocument(db(), u"单级"_s, Kind::Circulation);
        deliver(db(), doc, u"P1"_s, 0);
        AddStepRequest r;
        r.documentId = doc;
        r.steps = {{u"D1"_s, u"P2"_s}};
        // The 7 would be out of range on a step-by-step route; here it is ignored and the step
        // gets 0.
        r.position = u"7"_s;   // no position on a parallel route
        QVERIFY(service().addSteps(r).done);
        r.steps = {{u"D1"_s, u"P3"_s}};
        r.auxiliary = true;
        QVERIFY(service().addSteps(r).done);
        // The main step P2 is both delivered at once and written to the plan. The auxiliary P3 is
        // only delivered, with number 1 beside step 0.
        QCOMPARE(pending(db(), doc), (QStringList{u"P1:0"_s, u"P2:0"_s, u"P3:0:1"_s}));
        QCOMPARE(planned(doc), QStringList{u"P2:0"_s});
    }

    void savedPath_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("route");
        // The three path steps take 3, 4 and 5. The old steps 3 and 4 move by four, to 7 and 8, so
        // number 6 stays free; a single added step moves them by one. After the last step there is
        // nothing to move, and the path takes 5 to 7.
        QTest::newRow("in the middle") << u"3"_s << u"P2:1,P1:2,P3:3,P2:4,P3:5,P2:7,P3:8"_s;
        QTest::newRow("after the last") << u"5"_s << u"P2:1,P1:2,P2:3,P3:4,P3:5,P2:6,P3:7"_s;
    }
    void savedPath()
    {
        QFETCH(QString, at);
        QFETCH(QString, route);
        const qint64 doc = travelling();
        const qint64 path = db().insert(u"INSERT INTO XZ自定义流转路径设置 (工号, 路径名称) VALUES ('U1', '我的')"_s, {},
                                        u"ID"_s);
        // A path under another staff number, which U1 must not get: savedPaths() has to return
        // exactly one.
        db().insert(u"INSERT INTO XZ自定义流转路径设置 (工号, 路径名称) VALUES ('00000000', '公共')"_s, {}, u"ID"_s);
        db().exec(u"INSERT INTO XZ自定义流转路径详细 (LJID, 序号, 部门编号, 岗位编号) VALUES (?, 1, 'D1', 'P3'),"
                  " (?, 2, 'D1', 'P2'), (?, 3, 'D1', 'P3')"_s,
                  {path, path, path});
        RouteStepService s = service();
        QCOMPARE(s.savedPaths().size(), 1);
        AddStepRequest r;
        r.documentId = doc;
        // The steps come from the saved path in the order of 序号, and P3 stays in twice, since a
        // post may occur more than once in a route.
        r.steps = s.pathSteps(path);
        r.fromPath = true;
        r.position = at;
        QVERIFY(s.addSteps(r).done);
        QCOMPARE(planned(doc).join(u','), route);
        // Knowing the id of a path is not enough: for U2 the path of U1 yields no steps.
        QCOMPARE(RouteStepService(db(), db_.clock(), u"U2"_s, u"P2"_s, {u"P2"_s}).pathSteps(path).size(), 0);
    }

    void deleteStep()
    {
        const qint64 doc = travelling();
        AddStepRequest r;
        r.documentId = doc;
        r.steps = {{u"D1"_s, u"P3"_s}};
        r.auxiliary = true;
        QVERIFY(service().addSteps(r).done);
        r.auxiliary = false;
        r.position = u"3"_s;
        QVERIFY(service().addSteps(r).done);
        // Read after both additions, so it holds the auxiliary step as 2-1 and the new main step
        // as 3, with the planned steps moved to 4 and 5. The lines are reused for all deletions
        // below, which works because deleting does not renumber.
        documents::StepList list = service().stepList(doc);
        auto line = [&](const QString& number) {
            for (const documents::StepLine& l : list.lines)
                if (l.number == number)
                    return l;
            // An unknown number gives an empty line and not a crash, so a wrong number shows up as
            // a failed check on the deletion.
            return documents::StepLine{};
        };
        // Someone else's step, a delivered main step whose key must never reach the planned route.
        QCOMPARE(service().deleteStep(doc, line(u"4"_s)).message, documents::texts::notYourStep(QString()));
        documents::StepLine delivered = line(u"2"_s);
        // Making U1 the creator gets the line past the check for someone else's step, so the
        // refusal must come from the step being a delivered main one.
        delivered.creator = u"U1"_s;
        const QStringList before = snapshot(db());
        QVERIFY(!service().deleteStep(doc, delivered).done);
        QCOMPARE(snapshot(db()), before);
        QVERIFY(service().deleteStep(doc, line(u"2-1"_s)).done);
        QVERIFY(service().deleteStep(doc, line(u"3"_s)).done);
        QCOMPARE(pending(db(), doc), QStringList{u"P1:2"_s});
        // Deleting step 3 leaves a gap: P2 and P3 stay at 4 and 5 and do not move back.
        QCOMPARE(planned(doc).join(u','), u"P2:1,P1:2,P2:4,P3:5"_s);
    }

    void pathChangeFlag()
    {
        db().exec(u"INSERT INTO XZ文件名称 (文件编号, 文件名称, 修改路径) VALUES ('A', 'a', 1), ('B', 'b', 0), ('C', 'c', NULL)"_s);
        RouteStepService s = service();
        // A stored 1 and a NULL both allow the change, and only 0 forbids it. An unknown code such
        // as Z counts as forbidden, so NULL and a missing row must not be treated alike.
        QVERIFY(s.pathChangeFlag(u"A"_s));
        QVERIFY(!s.pathChangeFlag(u"B"_s));
        QVERIFY(s.pathChangeFlag(u"C"_s));
        QVERIFY(!s.pathChangeFlag(u"Z"_s));
    }

    void opinions()
    {
        const qint64 doc = travelling();
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, CzyDH, 回复日期, 回复内容)"
                  " VALUES (?, 'D1', 'P3', 1, 1, 1, 'U2', '2026-03-01 09:30:00', '私下意见')"_s,
                  {doc});
        // A refused seal with both a remark and a reply. The expected text joins them as remark,
        // line break, reply and then 拒绝盖章.
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 盖章环节, 回复日期, 回复内容, 拒绝盖章, 备注)"
                  " VALUES (?, 'D2', 'PS', 5, 1, 1, '2026-03-01 11:00:00', '印章不对', 1, '说明')"_s,
                  {doc});
        auto texts = [&](const QString& user, const QString& post) {
            QStringList t;
            for (const documents::OpinionLine& l :
                 RouteStepService(db(), db_.clock(), user, post, {post}).opinions(doc, documents::OpinionView::Processing))
                t << l.number + u' ' + l.opinion;
            return t;
        };
        // U1 does not see the non-public opinion. The seal is stored at step 5 but listed as 3,
        // following on from the delivered steps, and the planned steps 3 and 4 are left out.
        QCOMPARE(texts(u"U1"_s, u"P1"_s),
                 (QStringList{u"1 可以"_s, u"2 尚未回复"_s, u"3 说明\r\n印章不对拒绝盖章"_s}));
        QCOMPARE(texts(u"U2"_s, u"P2"_s).size(), 4);   // he added the non-public reviewer
        // The reviewer who wrote the non-public opinion sees it himself, at the top of his list.
        QCOMPARE(texts(u"U3"_s, u"P3"_s).value(0), u"1 私下意见"_s);
    }

    // An internal review's opinion (统一回复, not public) is shown to the
    // other auxiliary reviewers of its step in every opinion list.
    void internalReviewOpinionInEveryList_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("processing") << int(documents::OpinionView::Processing);
        QTest::newRow("folder") << int(documents::OpinionView::Folder);
        QTest::newRow("related") << int(documents::OpinionView::Related);
    }
    void internalReviewOpinionInEveryList()
    {
        QFETCH(int, view);
        const qint64 doc = travelling();
        // Both rows are internal reviews at step 1: P3 has answered, P0 has not. P0 must see P3's
        // opinion although his own is still open, because what counts is having an auxiliary row
        // at that step.
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 统一回复, CzyDH, 回复日期, 回复内容)"
                  " VALUES (?, 'D1', 'P3', 1, 1, 1, 1, 'U2', '2026-03-01 09:30:00', '内审意见'),"
                  " (?, 'D2', 'P0', 1, 2, 1, 1, 'U2', NULL, NULL)"_s,
                  {doc, doc});
        QStringList texts;
        for (const documents::OpinionLine& l : RouteStepService(db(), db_.clock(), u"U0"_s, u"P0"_s, {u"P0"_s})
                                                   .opinions(doc, documents::OpinionView(view)))
            texts << l.opinion;
        QVERIFY2(texts.contains(u"内审意见"_s), qPrintable(texts.join(u" / "_s)));
        // A user without an auxiliary row at that step does not see it.
        texts.clear();
        for (const documents::OpinionLine& l :
             RouteStepService(db(), db_.clock(), u"U1"_s, u"P1"_s, {u"P1"_s}).opinions(doc, documents::OpinionView(view)))
            texts << l.opinion;
        // P1 has only a main row at step 2, so the opinion must stay hidden from him in each of
        // the three views.
        QVERIFY(!texts.contains(u"内审意见"_s));
    }
};

// This macro defines its own main(), as the one in the recall tests does, so the two sources have
// to be built as separate executables.
QTEST_GUILESS_MAIN(TestRouteStepService)
#include "test_RouteStepService.moc"
