/*
 * Checks how approval steps of minor-works projects are listed, answered, saved and given
 * attachments, and who may do so. A test picks the acting user, takes a pending item from that
 * user's list and passes it to a service call, then reads the tables with separate SQL. Between
 * listing and writing, several tests change the clock, the post's holder or the row itself,
 * because the write has to judge the situation afresh. One test opens a second connection to see
 * two stations compete for the last rows, and the attachment tests also use the fixture's scratch
 * folder, file dialogs and shell.
 */
#include "approvals/minorworks/MinorWorksService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/desktop/StoredFile.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace approvals::minorworks;

// The minor-works approval on the demo projects: LX2026-001 (维修, one step
// after another: GW005, then GW001 deciding) and LX2026-002 (绿化, GW005
// deciding and GW006 at once); GW005 has handed its approvals to GW006.
class TestMinorWorksService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    // A reference into the fixture's session, so assigning to it changes the user for services
    // made afterwards.
    shell::CurrentUser& user() { return fixture_.session().user; }
    // Made new at each call with the session's user at that time; call as() first when someone
    // else is to act.
    MinorWorksService service() { return MinorWorksService(db(), user(), fixture_.clock()); }

    // The whole user is cleared before the code and name are set, so nothing stays from the
    // previous one. A code that is not in the table gets an empty name.
    void as(const QString& code)
    {
        static const QHash<QString, QString> names{
            {u"0001"_s, u"张伟"_s}, {u"0005"_s, u"陈静"_s}, {u"0006"_s, u"杨磊"_s}, {u"0003"_s, u"李娜"_s}};
        user() = {};
        user().CurrentUserCode = code;
        user().CurrentUserName = names.value(code);
    }

    // The pending item of a project at a post, as the user's list shows it.
    WorksItem pendingAt(const QString& number, const QString& post)
    {
        // The list depends on the current user, so as() must come first. Number and post are
        // compared exactly, and a caller has to pass the post as it is stored. With no match the
        // item returned has id 0, which callers test for.
        MinorWorksService s = service();
        for (const WorksItem& i : s.lists(s.servedPosts()).pending)
            if (i.number == number && i.post == post)
                return i;
        return {};
    }

    // Gives the waiting posts in order, for example GW005,GW006, or an empty string once nothing
    // waits. The number is put straight into the SQL, so it must be a plain literal without
    // quotes.
    QString pendingPosts(const QString& number)
    {
        return fixture_
            .directly(u"SELECT 岗位 FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = '"_s + number
                      + u"' AND 审批日期 IS NULL ORDER BY 岗位 COLLATE BINARY"_s)
            .join(u',');
    }

    // Gives open while the project has no decision date, then 1 for approved or 0 for rejected. An
    // unknown number gives an empty string because no row is found.
    QString result(const QString& number)
    {
        return fixture_
            .directly(u"SELECT CASE WHEN 审批日期 IS NULL THEN 'open' ELSE CAST(审批通过 AS TEXT) END"
                      " FROM 零星工程立项记录 WHERE 立项编号 COLLATE BINARY = '"_s
                      + number + u"'"_s)
            .join(u',');
    }

    // Takes one step the way a user would: become the user, find the row in the pending list,
    // answer it. The session stays with that user afterwards.
    Outcome act(const QString& code, const QString& number, const QString& post, bool agree, const QString& box)
    {
        as(code);
        MinorWorksService s = service();
        const WorksItem item = pendingAt(number, post);
        // QVERIFY returns without a value and cannot be used in a function that returns one, so a
        // row that is not listed is reported by throwing.
        if (item.id == 0)
            throw platform::RuleError(u"not listed"_s);
        // The mode follows from the project's category and is passed on to the service, which then
        // either looks for a next step or waits for the remaining answers.
        const bool parallel = isParallel(s.categories(), item.category);
        return (agree ? s.agree(item, parallel, box) : s.disagree(item, parallel, box)).outcome;
    }

    // The approval rows and files as they stand, to tell that nothing was written.
    QStringList everything()
    {
        // COALESCE is needed because joining a NULL with || makes the whole row NULL, and
        // differences in that row would vanish. The fixed order lets two snapshots be compared as
        // lists.
        return fixture_.directly(
                   u"SELECT ID || '|' || 编号 || '|' || 岗位 || '|' || COALESCE(审批日期, '-') || '|' || COALESCE(审批意见, '-')"
                   " FROM 零星工程审批表 NOT INDEXED ORDER BY ID"_s)
            + fixture_.directly(u"SELECT COUNT(*) FROM 零星工程附件 NOT INDEXED"_s)
            + fixture_.directly(u"SELECT COALESCE(审批日期, '-') FROM 零星工程立项记录 NOT INDEXED ORDER BY 立项编号 COLLATE BINARY"_s);
    }

    // One of the user's writes on a row: "agree", "disagree", "save" or "attach".
    void write(const QString& action, const WorksItem& item)
    {
        // The false passed below means one step after another, so this helper suits items of
        // LX2026-001. Exceptions from the service go through to the caller, which expects them for
        // refused writes.
        MinorWorksService s = service();
        if (action == u"agree"_s)
            s.agree(item, false, u"可以"_s);
        else if (action == u"disagree"_s)
            s.disagree(item, false, u"不行"_s);
        else if (action == u"save"_s)
            s.saveOpinion(item.id, u"先看现场"_s);
        else {
            // Reached for any action other than the three above. The file is closed before it is
            // attached so that the buffered bytes are on disk when the service reads the path.
            const QString path = fixture_.paths().scratchFolder() + u"/报价单.txt"_s;
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write("price") != 5)
                QFAIL("no scratch file");
            f.close();
            QVERIFY(s.addAttachment(item, path).id > 0);
        }
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // Tests that do not choose a user act as 0005, the holder of GW005.
        as(u"0005"_s);
    }

    void servedPostsAndLists()
    {
        as(u"0006"_s);
        // The user's own post comes first and the one served by delegation after it; the
        // comparison fixes this order.
        QCOMPARE(service().servedPosts(), (QStringList{u"GW006"_s, u"GW005"_s}));
        const WorksLists l = service().lists(service().servedPosts());
        QCOMPARE(l.pending.size(), 3);   // both steps of the parallel project, one of the other
        QCOMPARE(l.answered.size(), 1);  // answered at GW005 by its holder
        // The delegation has ended: only the own post's row.
        fixture_.clock().fix(QDateTime(QDate(2031, 1, 1), QTime(9, 0)));
        // Of the three rows, the two at GW005 drop out once the delegation is over, and the GW006
        // row of the parallel project stays.
        QCOMPARE(service().lists(service().servedPosts()).pending.size(), 1);
        // No post at all: only the rows the user answered.
        as(u"超级用户"_s);
        QVERIFY(service().servedPosts().isEmpty());
        QCOMPARE(service().lists({}).pending.size(), 0);
        // 张伟 sees the step waiting at GW001.
        as(u"0001"_s);
        const WorksLists top = service().lists(service().servedPosts());
        QCOMPARE(top.pending.size(), 1);
        QCOMPARE(top.pending[0].number, u"LX2026-003"_s);
        QVERIFY(top.pending[0].deciding);
    }

    void decisions_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("steps");   // "user post agree|disagree" in order
        // Deletes the project's route before the first answer, so no next step can be found.
        QTest::addColumn<bool>("dropRoute");
        QTest::addColumn<int>("lastOutcome");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("state");
        const QString seq = u"LX2026-001"_s, par = u"LX2026-002"_s;
        // GW001 has no pending row until GW005 has answered; the agreement creates it, and the
        // project stays open.
        QTest::newRow("sequential middle step delivers the next")
            << seq << QStringList{u"0005 GW005 agree"_s} << false << int(Outcome::NextStep) << u"GW001"_s << u"open"_s;
        QTest::newRow("sequential last step approves")
            << seq << QStringList{u"0005 GW005 agree"_s, u"0001 GW001 agree"_s} << false << int(Outcome::Approved)
            << QString() << u"1"_s;
        // The same single answer as in the first case, but with the route gone there is nothing to
        // deliver, so GW005's agreement closes the project.
        QTest::newRow("sequential without route approves at once")
            << seq << QStringList{u"0005 GW005 agree"_s} << true << int(Outcome::Approved) << QString() << u"1"_s;
        QTest::newRow("deciding step disagrees: rejected")
            << seq << QStringList{u"0005 GW005 agree"_s, u"0001 GW001 disagree"_s} << false << int(Outcome::Rejected)
            << QString() << u"0"_s;
        // In this project GW005 does not decide, so its disagreement is recorded and GW001 is
        // still asked.
        QTest::newRow("step not deciding disagrees: the route goes on")
            << seq << QStringList{u"0005 GW005 disagree"_s} << false << int(Outcome::NextStep) << u"GW001"_s
            << u"open"_s;
        // Row order does not matter in a parallel project. GW006 may answer first, and the project
        // stays open while GW005's row waits.
        QTest::newRow("parallel first answer only answers")
            << par << QStringList{u"0006 GW006 agree"_s} << false << int(Outcome::Answered) << u"GW005"_s << u"open"_s;
        QTest::newRow("parallel last answer approves")
            << par << QStringList{u"0006 GW006 agree"_s, u"0005 GW005 agree"_s} << false << int(Outcome::Approved)
            << QString() << u"1"_s;
        // GW006 never answered here, yet no pending row may remain: the deciding disagreement ends
        // the project and removes the open row.
        QTest::newRow("parallel deciding disagreement deletes pending rows")
            << par << QStringList{u"0005 GW005 disagree"_s} << false << int(Outcome::Rejected) << QString() << u"0"_s;
        // The disagreement of GW006 does not count against the project. Once the last row is
        // answered, the agreement of the deciding GW005 approves it.
        QTest::newRow("parallel non-deciding disagreement, then agreement approves")
            << par << QStringList{u"0006 GW006 disagree"_s, u"0005 GW005 agree"_s} << false
            << int(Outcome::Approved) << QString() << u"1"_s;
    }
    void decisions()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, steps);
        QFETCH(bool, dropRoute);
        QFETCH(int, lastOutcome);
        QFETCH(QString, pending);
        QFETCH(QString, state);
        if (dropRoute)
            db().exec(u"DELETE FROM 零星工程审批路径 WHERE 编号 = ?"_s, {number});
        // Only a starting value; each data row has at least one step, so it is overwritten.
        Outcome last = Outcome::Answered;
        for (const QString& step : steps) {
            // For example, 0006 GW006 agree splits into user, post and verb. Any verb other than
            // agree is taken as a disagreement.
            const QStringList w = step.split(u' ');
            last = act(w[0], number, w[1], w[2] == u"agree"_s, u"意见"_s);
        }
        // The query that follows these checks wants as many answered rows as there were steps,
        // each with exactly the typed opinion. That works because every step here is answered by
        // the post's own holder; a delegate's opinion would have a note added.
        QCOMPARE(int(last), lastOutcome);
        QCOMPARE(pendingPosts(number), pending);
        QCOMPARE(result(number), state);
        // Answered rows stay, with the answering user's name and staff number.
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = '"_s + number
                                   + u"' AND 审批日期 IS NOT NULL AND 审批意见 COLLATE BINARY = '意见'"_s),
                 QStringList{QString::number(steps.size())});
    }

    void agreeingOnOnesOwnPostWithAnEmptyBoxStoresAgreed()
    {
        // The number alone would also match the GW001 row that this answer creates, so the query
        // picks the first step by 序.
        act(u"0005"_s, u"LX2026-001"_s, u"GW005"_s, true, QString());
        QCOMPARE(fixture_.directly(u"SELECT 审批人 || '|' || 审批人工号 || '|' || 审批意见 || '|' || 同意"
                                   " FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = 'LX2026-001' AND 序 = 1"_s),
                 QStringList{u"陈静|0005|同意|1"_s});
    }

    void aDelegateAnswersInTheHoldersNameWithTheNote()
    {
        // The empty box becomes 同意 first, then the note follows on a new line. The row carries the
        // holder's name and number, so the note is the only place that names the person who acted.
        act(u"0006"_s, u"LX2026-001"_s, u"GW005"_s, true, QString());
        QCOMPARE(fixture_.directly(u"SELECT 审批人 || '|' || 审批人工号 || '|' || 审批意见"
                                   " FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = 'LX2026-001' AND 序 = 1"_s),
                 QStringList{u"陈静|0005|同意\r\n由杨磊经授权代为审批"_s});
    }

    void aNamesakeIsADelegate()
    {
        as(u"0006"_s);
        // With equal names only the staff number can tell the two apart: 0006 differs from the
        // holder's 0005, so the answer counts as given on behalf of someone else.
        user().CurrentUserName = u"陈静"_s;   // the same name as GW005's holder
        const Approver a = service().approverAt(u"GW005"_s);
        QVERIFY(a.onBehalf);
        QCOMPARE(a.holderCode, u"0005"_s);
        QCOMPARE(a.caption, u"你现在的审批身份：工程部 经理 陈静"_s);
        as(u"0005"_s);
        QVERIFY(!service().approverAt(u"GW005"_s).onBehalf);
    }

    void aStaleOrForeignRowIsRefused()
    {
        as(u"0005"_s);
        // The item is a copy made while the row was pending. The second answer uses the same copy,
        // so it can only be refused by looking at the row in the database again.
        const WorksItem item = pendingAt(u"LX2026-001"_s, u"GW005"_s);
        service().agree(item, false, u"同意"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().agree(item, false, u"同意"_s));
        // 张伟 neither holds GW006 nor acts for it.
        const WorksItem other = pendingAt(u"LX2026-002"_s, u"GW005"_s);
        // The item was listed for 0005 and is now used by 0001. Holding a listed item gives no
        // right to answer it; the posts of the acting user decide.
        as(u"0001"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().agree(other, true, u"同意"_s));
        QCOMPARE(pendingPosts(u"LX2026-002"_s), u"GW005,GW006"_s);
    }

    void disagreeingNeedsAnOpinion()
    {
        // Blanks alone count as no opinion. The rule is tested twice, in the separate check and in
        // disagree() itself, so a caller that skips the first is still refused.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().disagreeOpinion(u"  "_s, {}));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 service().disagree(pendingAt(u"LX2026-001"_s, u"GW005"_s), false, u" "_s));
        QCOMPARE(pendingPosts(u"LX2026-001"_s), u"GW005"_s);
    }

    void savingAnEmptyOpinionStoresNull()
    {
        const WorksItem item = pendingAt(u"LX2026-001"_s, u"GW005"_s);
        // Real text is stored first, so the NULL found at the end must come from the second save
        // and not from the untouched row.
        service().saveOpinion(item.id, u"先看现场"_s);
        QCOMPARE(fixture_.directly(u"SELECT 审批意见 FROM 零星工程审批表 WHERE ID = "_s + QString::number(item.id)),
                 QStringList{u"先看现场"_s});
        service().saveOpinion(item.id, QString());
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 零星工程审批表 WHERE 审批意见 IS NULL AND ID = "_s
                                   + QString::number(item.id)),
                 QStringList{u"1"_s});
    }

    // The last two rows of a parallel project answered on two stations at
    // once: the second waits for the first to commit, then decides alone.
    void twoConnectionsAnsweringTheLastParallelRowsDecideOnce()
    {
        platform::Db second;
        // Copying the first connection's settings points the second at the same database; only the
        // waiting times are shortened, so that the expected time-outs come quickly.
        platform::ConnectionSettings settings = db().settings();
        settings.timeoutSeconds = 1;
        settings.lockWaitMilliseconds = 200;   // a wait for the held lock ends only in the time-out
        second.open(settings);
        // A user object of its own, so the calls to as() below do not change who acts on the
        // second connection.
        shell::CurrentUser other;
        other.CurrentUserCode = u"0006"_s;
        other.CurrentUserName = u"杨磊"_s;
        MinorWorksService mine = service();   // 陈静 at GW005
        MinorWorksService theirs(second, other, fixture_.clock());
        const WorksItem a = pendingAt(u"LX2026-002"_s, u"GW005"_s);
        // pendingAt() reads as the session's user, so the user is switched to list the GW006 row
        // and switched back before the answer on the first connection.
        as(u"0006"_s);
        const WorksItem b = pendingAt(u"LX2026-002"_s, u"GW006"_s);
        as(u"0005"_s);
        {
            // The surrounding transaction keeps the first answer uncommitted and its lock held
            // while the second station tries. Without it the answer would be committed at once and
            // there would be nothing to wait for.
            platform::Transaction tx(db());
            QCOMPARE(int(mine.agree(a, true, u"甲"_s).outcome), int(Outcome::Answered));
            // Not committed yet: the other station neither answers nor decides.
            QVERIFY_THROWS_EXCEPTION(platform::DbError, theirs.agree(b, true, u"乙"_s));
            // The row is already answered, but the second station cannot see that yet. It fails on
            // the lock with a DbError, and only after the commit does the same call give a
            // RuleError.
            QVERIFY_THROWS_EXCEPTION(platform::DbError, theirs.agree(a, true, u"乙"_s));
            tx.commit();
        }
        QCOMPARE(result(u"LX2026-002"_s), u"open"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, theirs.agree(a, true, u"乙"_s));
        // GW006 is not the deciding post, but its answer is the last one outstanding, so this call
        // closes the project and reports the approval.
        QCOMPARE(int(theirs.agree(b, true, u"乙"_s).outcome), int(Outcome::Approved));
        QCOMPARE(result(u"LX2026-002"_s), u"1"_s);
        QCOMPARE(pendingPosts(u"LX2026-002"_s), QString());
        // 甲 in first place shows that the refused attempts on the GW005 row did not overwrite its
        // opinion.
        QCOMPARE(fixture_.directly(u"SELECT 审批意见 FROM 零星工程审批表 WHERE 编号 COLLATE BINARY = 'LX2026-002'"
                                   " ORDER BY 岗位 COLLATE BINARY"_s),
                 (QStringList{u"甲"_s, u"乙"_s}));
    }

    // Every write on a row (an answer, the opinion alone, a file) takes the
    // posts the user holds or acts for at that moment, compared by the
    // database as the lists compare them.
    void writesFollowThePostsOfNow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("written");
        // Four actions in three situations give twelve rows. Only the changed spelling still
        // allows the write.
        for (const QString& action : {u"agree"_s, u"disagree"_s, u"save"_s, u"attach"_s}) {
            QTest::addRow("%s: post stored in other case, with blanks", qPrintable(action))
                << action << u"post spelt otherwise"_s << true;
            QTest::addRow("%s: delegation ended", qPrintable(action)) << action << u"delegation ended"_s << false;
            QTest::addRow("%s: answered meanwhile", qPrintable(action)) << action << u"answered"_s << false;
        }
    }
    void writesFollowThePostsOfNow()
    {
        QFETCH(QString, action);
        QFETCH(QString, situation);
        QFETCH(bool, written);
        QString post = u"GW005"_s;
        if (situation == u"post spelt otherwise"_s) {
            // Lower case with two trailing blanks, kept in a variable because pendingAt() compares
            // exactly and must be given the stored spelling. That the row is listed at all shows
            // the database matched it to GW005.
            post = u"gw005  "_s;
            db().exec(u"UPDATE 零星工程审批表 SET 岗位 = ? WHERE 编号 = 'LX2026-001' AND 审批日期 IS NULL"_s, {post});
        }
        as(u"0006"_s);   // acts for GW005 while the delegation lasts
        // Listed before the delegation ends or the row is answered, so in those cases the write
        // starts from an item that was valid a moment ago.
        const WorksItem item = pendingAt(u"LX2026-001"_s, post);
        QVERIFY(item.id != 0);   // listed
        if (situation == u"delegation ended"_s)
            fixture_.clock().fix(QDateTime(QDate(2031, 1, 1), QTime(9, 0)));
        else if (situation == u"answered"_s)
            db().exec(u"UPDATE 零星工程审批表 SET 审批日期 = '2026-12-11 09:00:00', 审批人 = '陈静', 同意 = 1"
                      " WHERE ID = ?"_s,
                      {item.id});
        // Taken after the situation has been set up, so its own UPDATE is not mistaken for an
        // effect of the write.
        const QStringList before = everything();
        if (!written) {
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, write(action, item));
            QCOMPARE(everything(), before);
            return;
        }
        write(action, item);
        QVERIFY(everything() != before);
        // Each action leaves its own trace. A file is stored under its bare name, a saved opinion
        // keeps the row undated and without a delegate's note, and an answer carries the holder's
        // name and number with 1 or 0.
        const QString id = QString::number(item.id);
        if (action == u"attach"_s)
            QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 零星工程附件 NOT INDEXED WHERE 附件名称 COLLATE BINARY = '报价单.txt'"_s),
                     QStringList{u"1"_s});
        else if (action == u"save"_s)
            QCOMPARE(fixture_.directly(u"SELECT COALESCE(审批日期, '-') || '|' || 审批意见 FROM 零星工程审批表 WHERE ID = "_s + id),
                     QStringList{u"-|先看现场"_s});
        else
            QCOMPARE(fixture_.directly(u"SELECT 审批人 || '|' || 审批人工号 || '|' || 同意 FROM 零星工程审批表 WHERE ID = "_s + id),
                     QStringList{action == u"agree"_s ? u"陈静|0005|1"_s : u"陈静|0005|0"_s});
    }

    // The approver is settled at the write: who holds the post then gives the
    // name, the staff number and whether the note is added.
    void theApproverIsTheOneOfTheWrite()
    {
        as(u"0006"_s);
        // Listed while 0006 is still a delegate; the check after it confirms this before the post
        // changes hands.
        const WorksItem item = pendingAt(u"LX2026-001"_s, u"GW005"_s);
        QVERIFY(service().approverAt(item.post).onBehalf);
        // From here on 0006 holds GW005. An approver remembered from the listing would store the
        // former holder's name and add the note.
        db().exec(u"UPDATE 岗位信息New SET 工号 = '0006' WHERE 岗位代号 = 'GW005'"_s);
        // The returned answer reports what was used at the write, so it can be compared with the
        // row stored under the item's id.
        const Answer done = service().agree(item, false, QString());
        QVERIFY(!done.onBehalf);
        QCOMPARE(done.opinion, u"同意"_s);
        QCOMPARE(fixture_.directly(u"SELECT 审批人 || '|' || 审批人工号 || '|' || 审批意见 FROM 零星工程审批表 WHERE ID = "_s
                                   + QString::number(item.id)),
                 QStringList{u"杨磊|0006|同意"_s});
    }

    void historyListsWaitingAndAnsweredSteps()
    {
        // This answer also creates the GW001 row, so the history has one answered and one waiting
        // step.
        act(u"0005"_s, u"LX2026-001"_s, u"GW005"_s, true, u"可以"_s);
        const QList<HistoryRow> h = service().history(u"LX2026-001"_s);
        QCOMPARE(h.size(), 2);
        QCOMPARE(h[0].approver, u"工程部 经理 陈静"_s);
        QVERIFY(h[0].answered && h[0].agreed);
        QCOMPARE(h[0].opinion, u"可以"_s);
        // A waiting step already names the person expected to answer, made up of department, post
        // and name like the answered one.
        QCOMPARE(h[1].approver, u"总公司 总经理 张伟"_s);
        QVERIFY(!h[1].answered);
    }

    void attachmentsAreStoredAtThePendingStep()
    {
        const WorksItem item = pendingAt(u"LX2026-001"_s, u"GW005"_s);
        // Two files belong to the project from the start; the last check expects three, the
        // picture and not the empty file being added.
        QCOMPARE(service().attachments(u"LX2026-001"_s).size(), 2);
        const QString path = fixture_.paths().scratchFolder() + u"/现场照片.jpg"_s;
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first two bytes are not valid UTF-8, so content that passed through a text
        // conversion on its way would come back changed.
        f.write("\xFF\xD8 picture");
        f.close();
        const Attachment a = service().addAttachment(item, path);
        QVERIFY(a.id > 0);
        QCOMPARE(a.name, u"现场照片.jpg"_s);
        QCOMPARE(fixture_.directly(u"SELECT 性质 || '|' || 序 || '|' || 附件名称 FROM 零星工程附件 WHERE ID = "_s
                                   + QString::number(a.id)),
                 QStringList{u"审批|1|现场照片.jpg"_s});
        QCOMPARE(service().attachmentContent(a.id).bytes, QByteArray("\xFF\xD8 picture"));
        // An empty file stores nothing.
        QFile empty(fixture_.paths().scratchFolder() + u"/空.txt"_s);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // An empty file is not an error here: the call returns id 0 and does not throw, so callers
        // have to look at the id.
        QCOMPARE(service().addAttachment(item, empty.fileName()).id, 0);
        QCOMPARE(service().attachments(u"LX2026-001"_s).size(), 3);
    }

    void theOpenerNeverRunsAProgramNorLeavesItsFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("a script from the demo") << u"报价计算.bat"_s << u"报价计算.bat"_s;
        // The backslash must be treated as a folder separator even where the system allows it in a
        // file name; only x.exe may remain.
        QTest::newRow("a path climbing out") << u"..\\x.exe"_s << u"x.exe"_s;
    }
    void theOpenerNeverRunsAProgramNorLeavesItsFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        // Gives the demo attachment the name under test; in the first data row this changes
        // nothing.
        db().exec(u"UPDATE 零星工程附件 SET 附件名称 = ? WHERE 附件名称 = '报价计算.bat'"_s, {name});
        const qint64 id = db().scalar(u"SELECT ID FROM 零星工程附件 WHERE 附件名称 = ?"_s, {name}).toLongLong();
        const AttachmentContent file = service().attachmentContent(id);
        QTemporaryDir target;
        // Prepared answer for the dialog: the folder the user would pick. The temporary folder is
        // removed when target goes out of scope.
        fixture_.fileDialogs().answers = {target.path()};
        QString path;
        platform::openStoredFile(nullptr, file.name, file.bytes, fixture_.paths(), fixture_.shell(),
                                 fixture_.fileDialogs(), fixture_.messages(), &path);
        // Both ways of handing something to the shell must stay unused; for such a file the only
        // result is a copy in the chosen folder.
        QVERIFY(fixture_.shell().opened.isEmpty());
        QVERIFY(fixture_.shell().started.isEmpty());
        QCOMPARE(QFileInfo(path).fileName(), written);
        // The folder is compared as well as the name, because a file written one level up could
        // still be called x.exe.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(target.path()).absoluteFilePath());
    }

    void anEmptyAttachmentIsRefused()
    {
        // The row and its name stay and only the content is missing. An id that does not exist is
        // refused with the same kind of exception.
        db().exec(u"UPDATE 零星工程附件 SET 附件内容 = NULL WHERE 附件名称 = '报价计算.bat'"_s);
        const qint64 id = db().scalar(u"SELECT ID FROM 零星工程附件 WHERE 附件名称 = '报价计算.bat'"_s).toLongLong();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().attachmentContent(id));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().attachmentContent(99999));
    }
};

// No window is created: the opener gets a null parent and the fixture's dialogs, so a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestMinorWorksService)
#include "test_MinorWorksService.moc"
