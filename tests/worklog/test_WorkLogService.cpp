/*
 * Runs the work log services against a test database and compares their answers with rows read
 * back through fixture_.directly. A test signs a user in with at(), fixes the day with on(), makes
 * a service on the fixture's session and then saves, submits or reviews. Saving and submitting
 * pass a SheetAsRead, the log and sheet as they were read, so a change made elsewhere in the
 * meantime can be noticed. Refusals come back as text through refusal(), where an empty string
 * means the call went through. Tests of two stations use a second session from otherStation()
 * holding the same or another user.
 */
#include "worklog/WorkLogService.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace worklog;

// Work logs: listing periods, saving the loaded log, submission along the
// department category's route, and the reviewers' answers.
class TestWorkLogService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // Clears the whole user before setting the four fields, so nothing of an earlier sign-in in
    // the same test stays behind. A test may call it again after a service has been made on the
    // session.
    void at(const QString& code, const QString& name, const QString& dept, const QString& post)
    {
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = code;
        u.CurrentUserName = name;
        u.CurrentDeptCode = dept;
        u.CurrentPostCode = post;
    }
    // The time of day is fixed too, and 16:30:05 is what the checks on 自查时间点 and 审批日期 expect to
    // find stored.
    void on(const QDate& day) { fixture_.clock().fix(QDateTime(day, QTime(16, 30, 5))); }
    // Writes the row past the service, so no save rule applies to it. Department and post are
    // fixed at 0105 and GW006 whoever the author is, and no submission date is given.
    qint64 seedLog(const QString& author, const QDate& day, const QString& text)
    {
        return db().insert(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES (?, ?, ?, '0105', 'GW006')"_s,
                           {day.startOfDay(), author, text}, u"ID"_s);
    }
    // Takes the first row the query yields, so it names the demo's log only while no other log has
    // been submitted; call it before a test submits one of its own.
    qint64 demoSubmittedLog()
    {
        return db().scalar(u"SELECT ID FROM office工作日志 WHERE 提交日期 IS NOT NULL"_s).toLongLong();
    }
    // Gives one text per step in Uniqueid order, such as "1/GW002/-" for an unanswered step and
    // "1/GW002/1" for an agreed one. Without ifnull, a NULL answer would turn the whole
    // concatenated text into NULL.
    QStringList steps(qint64 log)
    {
        return fixture_.directly(u"SELECT 环节序号 || '/' || 岗位代号 || '/' || ifnull(同意, '-') FROM 工作日志流转情况 "
                                 u"NOT INDEXED WHERE 日志ID = "_s + QString::number(log) + u" ORDER BY Uniqueid"_s);
    }
    // Yields "open" while 通过 is NULL. If there is no such log the result is an empty string, so a
    // missing row cannot pass for an open one.
    QString outcome(qint64 log)
    {
        return fixture_.directly(u"SELECT ifnull(通过, 'open') FROM office工作日志 WHERE ID = "_s + QString::number(log))
            .value(0);
    }
    // Turns a refusal into a value that QCOMPARE can check. An exception that is not a
    // platform::AppError is not caught here and fails the calling test.
    static QString refusal(const std::function<void()>& act)
    {
        try {
            act();
        } catch (const platform::AppError& e) {
            return e.description();
        }
        return QString();
    }

private slots:
    // Qt Test calls this before every test function and again before each data row, so rows never
    // see one another's writes.
    void init()
    {
        fixture_.reset();
        // The demo's log of the day it was built on depends on the build date.
        db().exec(u"DELETE FROM office工作日志 WHERE 提交日期 IS NULL"_s);
    }

    void periodBounds_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // The start is today less seven days: 10 December gives 3 December, and with both ends
        // counted that makes eight days. The period ends today and does not follow calendar weeks.
        QTest::newRow("本周 is eight days") << u"本周"_s << QDate(2026, 12, 10) << QDate(2026, 12, 3) << QDate(2026, 12, 10);
        QTest::newRow("本月") << u"本月"_s << QDate(2026, 2, 10) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        QTest::newRow("本季 in March") << u"本季"_s << QDate(2026, 3, 31) << QDate(2026, 1, 1) << QDate(2026, 3, 31);
        // The quarter is found from the month: June lies in April to June, so the very first day
        // of June still reaches back to 1 April.
        QTest::newRow("本季 in June") << u"本季"_s << QDate(2026, 6, 1) << QDate(2026, 4, 1) << QDate(2026, 6, 30);
        QTest::newRow("本季 in December") << u"本季"_s << QDate(2026, 12, 13) << QDate(2026, 10, 1) << QDate(2026, 12, 31);
        // The year divides between May and June. 31 May gives January to May, and 1 June, in the
        // next row, gives June to December, so the two parts have five and seven months.
        QTest::newRow("半年 in May") << u"半年"_s << QDate(2026, 5, 31) << QDate(2026, 1, 1) << QDate(2026, 5, 31);
        QTest::newRow("半年 in June") << u"半年"_s << QDate(2026, 6, 1) << QDate(2026, 6, 1) << QDate(2026, 12, 31);
        QTest::newRow("本年") << u"本年"_s << QDate(2026, 6, 1) << QDate(2026, 1, 1) << QDate(2026, 12, 31);
        // Null dates at both ends stand for a period without bounds; two null QDate values compare
        // equal.
        QTest::newRow("全部") << u"全部"_s << QDate(2026, 6, 1) << QDate() << QDate();
    }
    void periodBounds()
    {
        QFETCH(QString, period);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const Period p = WorkLogService::periodBounds(period, today);
        QCOMPARE(p.from, from);
        QCOMPARE(p.to, to);
    }

    void listsOnlyOwnLogsOfThePeriod()
    {
        at(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
        on(QDate(2026, 12, 10));
        // On 10 December, 本周 begins on the 3rd, so the log of the 2nd falls just outside and the
        // one of the 3rd just inside. The log of the 5th lies within the period but belongs to
        // 0007.
        seedLog(u"0006"_s, QDate(2026, 12, 2), u"a"_s);
        seedLog(u"0006"_s, QDate(2026, 12, 3), u"b"_s);
        seedLog(u"0007"_s, QDate(2026, 12, 5), u"c"_s);
        WorkLogService s(fixture_.session());
        // 10 December was not seeded above; it is the day of the demo's submitted log, which
        // init() leaves in place and which belongs to 0006.
        QCOMPARE(s.listDays(u"本周"_s), (QList<QDate>{QDate(2026, 12, 3), QDate(2026, 12, 10)}));
        QCOMPARE(s.listDays(u"全部"_s), (QList<QDate>{QDate(2026, 12, 2), QDate(2026, 12, 3), QDate(2026, 12, 10)}));
    }

    void savingWritesTheLoadedLogNotToday()
    {
        at(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
        on(QDate(2026, 12, 11));
        const qint64 yesterday = seedLog(u"0006"_s, QDate(2026, 12, 9), u"昨日"_s);
        WorkLogService s(fixture_.session());
        const auto loaded = s.load(QDate(2026, 12, 9));
        QVERIFY(loaded);
        WorkLogSheet sheet = loaded->sheet;
        sheet.selfCheck = u"昨日补记"_s;
        // Holds the sheet as it was before the edit. Comparing it with the edited sheet shows
        // which fields the author changed, which is why it must be taken from the loaded log and
        // not from the changed copy.
        SheetAsRead read{loaded, loaded->sheet};
        QCOMPARE(s.save(sheet, read), yesterday);
        QCOMPARE(s.listDays(u"全部"_s).size(), 2);  // the demo's submitted log and yesterday's
        sheet = {};
        sheet.weather = u"晴"_s;
        SheetAsRead todays;   // today's log, which there is none of yet
        const qint64 today = s.save(sheet, todays);
        // Saving again with the same SheetAsRead must return the same ID: the log begun a moment
        // ago is written again, not followed by a second one for the day.
        QCOMPARE(s.save(sheet, todays), today);
        SheetAsRead again;    // a sheet filled before today's log was written
        // A blank sheet against a blank record of what was read has changed no field. The save
        // therefore finds today's row and leaves 晴 in it, as the row check below confirms.
        QCOMPARE(s.save(WorkLogSheet{}, again), today);
        QCOMPARE(fixture_.directly(u"SELECT 自查情况 FROM office工作日志 WHERE ID = "_s + QString::number(yesterday)),
                 QStringList{u"昨日补记"_s});
        // The self-check left empty is stored as NULL, not as an empty text. The time comes from
        // the fixed clock and the department from the signed-in user.
        QCOMPARE(fixture_.directly(u"SELECT ifnull(自查情况, 'NULL') || '|' || 天气 || '|' || 自查时间点 || '|' || 部门 "
                                   u"FROM office工作日志 WHERE ID = "_s + QString::number(today)),
                 QStringList{u"NULL|晴|16:30:05|0105"_s});
    }

    void submittedLogIsNeverSaved()
    {
        at(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
        on(QDate(2026, 12, 11));
        WorkLogSheet sheet;
        sheet.selfCheck = u"覆盖"_s;
        WorkLogService s(fixture_.session());
        // The day is read from the row itself, so the test does not depend on which date the demo
        // data carries.
        const auto submitted = s.load(db().scalar(u"SELECT 日期 FROM office工作日志 WHERE 提交日期 IS NOT NULL"_s).toDate());
        SheetAsRead read{submitted, submitted->sheet};
        QCOMPARE(refusal([&] { s.save(sheet, read); }), texts::alreadySubmitted);
        // The stored text still begins as the demo wrote it, so the refused save did not put 覆盖 in
        // its place.
        QVERIFY(fixture_.directly(u"SELECT 自查情况 FROM office工作日志 WHERE ID = "_s + QString::number(demoSubmittedLog()))
                    .value(0)
                    .startsWith(u"3栋"_s));
    }

    // 杨磊 has today's log (or today's empty sheet) open at two stations, and
    // each changes a field: where the fields differ both stations' text is
    // stored; where they are the same, the second save is refused with the
    // word and writes nothing. Never a second log of the day, never a save
    // told saved whose text is stored nowhere.
    void twoStationsSaveOneLog_data()
    {
        QTest::addColumn<bool>("newLog");
        QTest::addColumn<QString>("firstField");
        QTest::addColumn<QString>("secondField");
        // True where the second save must go through; false where it must be refused and leave the
        // row as the first station wrote it.
        QTest::addColumn<bool>("secondKept");
        QTest::newRow("a log, other fields") << false << u"整改情况"_s << u"自查情况"_s << true;
        QTest::newRow("a log, the same field") << false << u"自查情况"_s << u"自查情况"_s << false;
        QTest::newRow("the day's first log, other fields") << true << u"整改情况"_s << u"自查情况"_s << true;
        QTest::newRow("the day's first log, the same field") << true << u"自查情况"_s << u"自查情况"_s << false;
        QTest::newRow("a log, weather and rechecker") << false << u"天气"_s << u"复查人"_s << true;
        QTest::newRow("a log, the same rechecker") << false << u"复查人"_s << u"复查人"_s << false;
    }
    void twoStationsSaveOneLog()
    {
        QFETCH(bool, newLog);
        QFETCH(QString, firstField);
        QFETCH(QString, secondField);
        QFETCH(bool, secondKept);
        at(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
        on(QDate(2026, 12, 11));
        if (!newLog)
            db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES (?, '0006', '原有', '0105', 'GW006')"_s,
                      {QDate(2026, 12, 11).startOfDay()});
        // A second session with a copy of the same user, so the two services differ in station and
        // not in author.
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        WorkLogService here(fixture_.session()), there(*station);
        // Where the day has no log yet, the record has no log and a blank sheet, the same starting
        // point a new sheet has.
        const auto open = [](WorkLogService& s) {
            const auto log = s.load(QDate(2026, 12, 11));
            return SheetAsRead{log, log ? log->sheet : WorkLogSheet{}};
        };
        // Both stations must read before either saves. Were the second opened after the first
        // save, it would already show the new text and there would be no conflict to find.
        SheetAsRead first = open(here), second = open(there);
        // 自查情况 is appended to while the other fields are replaced, so a kept change reads 原有，已复查
        // where the log existed and ，已复查 where it did not.
        const auto changed = [](WorkLogSheet sheet, const QString& field, const QString& text) {
            if (field == u"整改情况"_s)
                sheet.actions = text;
            else if (field == u"自查情况"_s)
                sheet.selfCheck += text;
            else if (field == u"天气"_s)
                sheet.weather = text;
            else
                sheet.rechecker = text;
            return sheet;
        };
        // Two characters 437 times and one more make 875, a long text that must come back uncut.
        const QString long875 = QString(u"整改"_s).repeated(437) + u"毕"_s;
        const WorkLogSheet firstSheet = changed(first.shown, firstField,
                                                firstField == u"复查人"_s ? u"0009"_s
                                                : firstField == u"天气"_s ? u"晴转多云"_s
                                                                          : long875);
        const WorkLogSheet secondSheet = changed(second.shown, secondField, secondField == u"复查人"_s ? u"0008"_s : u"，已复查"_s);
        here.save(firstSheet, first);
        const QString refused = refusal([&] { there.save(secondSheet, second); });
        QCOMPARE(refused, secondKept ? QString() : platform::changedByAnotherStation());
        // The demo's submitted log is left out by the NULL submission date. Comparing with a list
        // of one entry also proves that no second log was begun for the day.
        const QString row = u"SELECT ifnull(天气, '') || '|' || ifnull(自查情况, '') || '|' || ifnull(整改情况, '') || '|' || "
                            u"ifnull(复查人, '') FROM office工作日志 NOT INDEXED WHERE 操作员工号 = '0006' COLLATE BINARY "
                            u"AND 提交日期 IS NULL"_s;
        // What the first station wrote, and the second's where it was kept.
        WorkLogSheet expected = firstSheet;
        // The expected row is built by applying the second change to the first station's sheet,
        // since a kept save adds its field beside the other's. When it is refused, the first sheet
        // alone is expected.
        if (secondKept)
            expected = changed(expected, secondField, secondField == u"复查人"_s ? u"0008"_s : u"，已复查"_s);
        QCOMPARE(fixture_.directly(row), QStringList{expected.weather + u'|' + expected.selfCheck + u'|' + expected.actions
                                                     + u'|' + expected.rechecker});
    }

    // Both stations write the day's first log at the same moment: the second
    // waits for the first (here: gives up while the first's transaction is
    // open, and is told), then writes into the log the first began.
    void theDaysFirstLogTakesTurns()
    {
        at(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
        on(QDate(2026, 12, 11));
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        WorkLogService here(fixture_.session()), there(*station);
        SheetAsRead first, second;
        WorkLogSheet a, b;
        a.actions = u"整改完毕"_s;
        b.selfCheck = u"三栋漏水"_s;
        // Without a server the overlap can be staged on one thread: the second save runs before
        // the commit that would let it through, so it can only end by giving up. On a server the
        // saves simply follow one another.
        if (!fixture_.onServer()) {
            // The outer transaction keeps the first save uncommitted until commit(), which is what
            // the second station runs into.
            platform::Transaction tx(db());
            here.save(a, first);
            QVERIFY_THROWS_EXCEPTION(platform::DbError, there.save(b, second));
            tx.commit();
        } else {
            here.save(a, first);
        }
        QVERIFY(!second.log);   // the refused save left the sheet as read
        // This record still has no log in it, yet the save must find the row the first station
        // began; otherwise the check below would read two rows.
        there.save(b, second);
        QCOMPARE(fixture_.directly(u"SELECT ifnull(自查情况, '') || '|' || ifnull(整改情况, '') FROM office工作日志 NOT INDEXED "
                                   u"WHERE 提交日期 IS NULL"_s),
                 QStringList{u"三栋漏水|整改完毕"_s});
    }

    // 提交 takes the log as the sheet shows it: refused while the sheet shows
    // what is not stored, or while the row holds what another station saved
    // since the sheet was filled; then nothing is submitted.
    void submitTakesWhatTheSheetShows_data()
    {
        QTest::addColumn<QString>("meanwhile");
        // An empty text means that the submission must succeed; the checks at the end derive the
        // expected steps and submission date from it.
        QTest::addColumn<QString>("refused");
        QTest::newRow("as stored") << QString() << QString();
        QTest::newRow("typed, not saved") << u"typed"_s << texts::saveFirst;
        QTest::newRow("saved at another station") << u"other"_s << platform::changedByAnotherStation();
        QTest::newRow("this station's save kept another's") << u"both"_s << platform::changedByAnotherStation();
    }
    void submitTakesWhatTheSheetShows()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, refused);
        at(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
        on(QDate(2026, 12, 11));
        const qint64 id = seedLog(u"0006"_s, QDate(2026, 12, 11), u"原有"_s);
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        WorkLogService here(fixture_.session()), there(*station);
        // Read before the other station's save below, so this sheet keeps 原有 whatever is written
        // there.
        const auto log = here.load(QDate(2026, 12, 11));
        SheetAsRead read{log, log->sheet};
        WorkLogSheet sheet = log->sheet;
        if (meanwhile == u"typed"_s)
            sheet.actions = u"未存盘"_s;
        if (meanwhile == u"other"_s || meanwhile == u"both"_s) {
            const auto theirs = there.load(QDate(2026, 12, 11));
            SheetAsRead theirRead{theirs, theirs->sheet};
            WorkLogSheet changed = theirs->sheet;
            changed.selfCheck = u"那边改的"_s;
            there.save(changed, theirRead);
        }
        // This save changes 整改情况 alone and so passes, but the sheet still has 原有 where the row now
        // holds 那边改的. A successful save must not make the sheet count as up to date for submit().
        if (meanwhile == u"both"_s) {
            sheet.actions = u"这边改的"_s;
            here.save(sheet, read);   // kept beside the other's: this sheet never showed it
        }
        QCOMPARE(refusal([&] { here.submit(sheet, read); }), refused);
        // Steps are missing exactly when a refusal is expected, so a submission refused after it
        // had begun to deliver steps would fail here.
        QCOMPARE(steps(id).isEmpty(), !refused.isEmpty());
        QCOMPARE(fixture_.directly(u"SELECT 提交日期 IS NOT NULL FROM office工作日志 WHERE ID = "_s + QString::number(id)),
                 QStringList{refused.isEmpty() ? u"1"_s : u"0"_s});
    }

    void submissionDeliversFirstStepsOnce_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QStringList>("rows");
        // On a two-level route submission delivers the first step alone, numbered 1; the next one
        // waits for an agreeing answer.
        QTest::newRow("two levels: step 1") << u"0006"_s << u"0105"_s << u"GW006"_s << QStringList{u"1/GW002/-"_s};
        // On a single-level route the steps are delivered together and carry 0 as their number,
        // whatever their place in the route.
        QTest::newRow("one level: every step")
            << u"0003"_s << u"0102"_s << u"GW003"_s << QStringList{u"0/GW002/-"_s, u"0/GW001/-"_s};
    }
    void submissionDeliversFirstStepsOnce()
    {
        QFETCH(QString, user);
        QFETCH(QString, dept);
        QFETCH(QString, post);
        QFETCH(QStringList, rows);
        at(user, u"某人"_s, dept, post);
        on(QDate(2026, 12, 11));
        // A later route of the same category is not the one taken.
        db().exec(u"INSERT INTO 工作日志审批路径 (路径代号, 单级流转, 部门类别代号) VALUES ('RZ99', 1, '03'), ('RZ98', 0, '02')"_s);
        WorkLogService s(fixture_.session());
        SheetAsRead read;
        // The blank sheet is saved and then submitted unchanged, so it matches what is stored and
        // submit() has no unsaved text to refuse.
        const qint64 id = s.save(WorkLogSheet{}, read);
        s.submit(WorkLogSheet{}, read);
        QCOMPARE(steps(id), rows);
        QCOMPARE(s.load(QDate(2026, 12, 11))->submitted, true);
        // The second submission is refused, and the steps are read again afterwards to prove that
        // it delivered none twice.
        QCOMPARE(refusal([&] { s.submit(WorkLogSheet{}, read); }), texts::alreadySubmitted);
        QCOMPARE(steps(id), rows);
    }

    void submissionRefusals()
    {
        on(QDate(2026, 12, 11));
        at(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
        WorkLogService s(fixture_.session());
        SheetAsRead read;
        const qint64 id = s.save(WorkLogSheet{}, read);
        // The route itself stays but has lost its first step, so there is nothing to deliver; this
        // is refused in the same words as a missing route.
        db().exec(u"DELETE FROM 工作日志审批路径详细 WHERE 审批环节序号 = 1"_s);
        QCOMPARE(refusal([&] { s.submit(WorkLogSheet{}, read); }), texts::noRoute);
        db().exec(u"DELETE FROM 工作日志审批路径"_s);
        QCOMPARE(refusal([&] { s.submit(WorkLogSheet{}, read); }), texts::noRoute);
        // The service made earlier is used again after the user's department changes, so it must
        // see the session as it is at the call. The routes are still deleted, which shows that the
        // category is checked before the route.
        at(u"0006"_s, u"杨磊"_s, u"9999"_s, u"GW006"_s);
        QCOMPARE(refusal([&] { s.submit(WorkLogSheet{}, read); }), texts::noCategory);
        // Three refused submissions must leave the submission date NULL, with the log still open
        // to its author.
        QCOMPARE(fixture_.directly(u"SELECT ifnull(提交日期, 'open') FROM office工作日志 WHERE ID = "_s + QString::number(id)),
                 QStringList{u"open"_s});
    }

    void review_data()
    {
        // Answers: "dept/post/+" agrees, "dept/post/-" disagrees, at that department and post.
        QTest::addColumn<bool>("singleLevel");
        QTest::addColumn<QStringList>("answers");
        // The refusal expected for the last answer in the list; an empty text means that it is
        // accepted.
        QTest::addColumn<QString>("lastRefusal");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("rows");
        const QStringList three{u"0/GW002/"_s, u"0/GW005/"_s, u"0/GW001/"_s};
        QTest::newRow("one level, three agree")
            << true << QStringList{u"0101/GW002/+"_s, u"0104/GW005/+"_s, u"01/GW001/+"_s} << QString() << u"1"_s
            << QStringList{u"0/GW002/1"_s, u"0/GW005/1"_s, u"0/GW001/1"_s};
        // One disagreement among three answers fails the log, although the last reviewer agrees;
        // the result is set once no step is left open.
        QTest::newRow("one level, one disagrees")
            << true << QStringList{u"0101/GW002/+"_s, u"0104/GW005/-"_s, u"01/GW001/+"_s} << QString() << u"0"_s
            << QStringList{u"0/GW002/1"_s, u"0/GW005/0"_s, u"0/GW001/1"_s};
        QTest::newRow("one level, a disagreement waits for the others")
            << true << QStringList{u"0104/GW005/-"_s} << QString() << u"open"_s
            << QStringList{u"0/GW002/-"_s, u"0/GW005/0"_s, u"0/GW001/-"_s};
        QTest::newRow("two levels, agree delivers the next step")
            << false << QStringList{u"0101/GW002/+"_s} << QString() << u"open"_s
            << QStringList{u"1/GW002/1"_s, u"2/GW001/-"_s};
        QTest::newRow("two levels, last step passes")
            << false << QStringList{u"0101/GW002/+"_s, u"01/GW001/+"_s} << QString() << u"1"_s
            << QStringList{u"1/GW002/1"_s, u"2/GW001/1"_s};
        // No second row is expected: a disagreement at step 1 sets the result to 0 and step 2 is
        // never delivered.
        QTest::newRow("two levels, disagree ends at once")
            << false << QStringList{u"0101/GW002/-"_s} << QString() << u"0"_s << QStringList{u"1/GW002/0"_s};
        // The first press answers step 1 and delivers step 2 to GW001. The second finds nothing
        // pending for GW002, so it is refused and must not deliver step 2 again.
        QTest::newRow("repeated press")
            << false << QStringList{u"0101/GW002/+"_s, u"0101/GW002/+"_s} << texts::notPendingHere << u"open"_s
            << QStringList{u"1/GW002/1"_s, u"2/GW001/-"_s};
        // The post matches but the department does not: the step waits for GW002 of 0101, so GW002
        // of 0103 is refused and the step stays unanswered.
        QTest::newRow("another department's holder of the post")
            << false << QStringList{u"0103/GW002/+"_s} << texts::notPendingHere << u"open"_s
            << QStringList{u"1/GW002/-"_s};
    }
    void review()
    {
        QFETCH(bool, singleLevel);
        QFETCH(QStringList, answers);
        QFETCH(QString, lastRefusal);
        QFETCH(QString, result);
        QFETCH(QStringList, rows);
        on(QDate(2026, 12, 11));
        qint64 id = demoSubmittedLog();
        // The two-level rows use the demo's submitted log. A single-level log has to be made here,
        // and the route must be extended before the submission that delivers its steps.
        if (singleLevel) {
            db().exec(u"INSERT INTO 工作日志审批路径详细 (路径ID, 审批环节序号, 部门代号, 岗位代号) "
                      u"SELECT ID, 3, '0104', 'GW005' FROM 工作日志审批路径 WHERE 路径代号 = 'RZ02'"_s);
            // Moves GW001 behind the step just added, so that delivery follows GW002, GW005,
            // GW001, the order in which the expected rows are listed.
            db().exec(u"UPDATE 工作日志审批路径详细 SET 审批环节序号 = 4 WHERE 岗位代号 = 'GW001' AND 路径ID = "
                      u"(SELECT ID FROM 工作日志审批路径 WHERE 路径代号 = 'RZ02')"_s);
            at(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
            WorkLogService author(fixture_.session());
            SheetAsRead read;
            id = author.save(WorkLogSheet{}, read);
            author.submit(WorkLogSheet{}, read);
        }
        QString refused;
        // The refusal is overwritten on every turn, so the last one is compared below. An earlier
        // answer wrongly refused would still show as a step left at "-".
        for (const QString& a : answers) {
            const QStringList p = a.split(u'/');
            // Every reviewer answers under the same code 0000, so what lets an answer through here
            // is the department and post.
            at(u"0000"_s, u"审阅人"_s, p[0], p[1]);
            WorkLogReviewService r(fixture_.session());
            refused = refusal([&] {
                if (p[2] == u"+"_s)
                    r.agree(id, QString());
                else
                    r.disagree(id, QString());
            });
        }
        QCOMPARE(refused, lastRefusal);
        QCOMPARE(outcome(id), result);
        QCOMPARE(steps(id), rows);
    }

    // The route is the log's department's, at submission and at the next
    // step alike, even when the author's current department has another.
    void routeComesFromTheLogsDepartment()
    {
        on(QDate(2026, 12, 11));
        at(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
        SheetAsRead read;
        // The log is begun while the author is in 0105, and that department is stored with it.
        const qint64 id = WorkLogService(fixture_.session()).save(WorkLogSheet{}, read);
        at(u"0006"_s, u"杨磊"_s, u"0102"_s, u"GW006"_s);   // moved to a department of the single-level route
        WorkLogService(fixture_.session()).submit(WorkLogSheet{}, read);
        // The number 1 tells the routes apart: the single-level route of 0102 would have delivered
        // rows numbered 0.
        QCOMPARE(steps(id), QStringList{u"1/GW002/-"_s});
        at(u"0002"_s, u"王芳"_s, u"0101"_s, u"GW002"_s);
        WorkLogReviewService(fixture_.session()).agree(id, QString());
        QCOMPARE(steps(id), (QStringList{u"1/GW002/1"_s, u"2/GW001/-"_s}));
        QCOMPARE(outcome(id), u"open"_s);
    }

    // Two reviewers of a single-level log answer at the same moment at two
    // stations: the second waits for the first, and whichever answers last
    // sees the other's answer and ends the log.
    void twoReviewersOfOneLevelAnswerInTurn()
    {
        on(QDate(2026, 12, 11));
        at(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
        WorkLogService author(fixture_.session());
        SheetAsRead read;
        const qint64 id = author.save(WorkLogSheet{}, read);
        author.submit(WorkLogSheet{}, read);
        QCOMPARE(steps(id), (QStringList{u"0/GW002/-"_s, u"0/GW001/-"_s}));
        const auto station = fixture_.otherStation();
        at(u"0002"_s, u"王芳"_s, u"0101"_s, u"GW002"_s);
        station->user = fixture_.session().user;
        // The station begins with a copy of 王芳 and is then turned into the second reviewer, whose
        // department and post match the GW001 step. The copy leaves the first session's user as it
        // was.
        station->user.CurrentUserCode = u"0001"_s;
        station->user.CurrentUserName = u"张伟"_s;
        station->user.CurrentDeptCode = u"01"_s;
        station->user.CurrentPostCode = u"GW001"_s;
        WorkLogReviewService here(fixture_.session()), there(*station);
        if (!fixture_.onServer()) {
            platform::Transaction tx(db());
            here.agree(id, QString());
            // Not committed yet: the other reviewer cannot answer meanwhile.
            QVERIFY_THROWS_EXCEPTION(platform::DbError, there.disagree(id, QString()));
            // One of the two steps is still unanswered, so the agreement alone must not end the
            // log.
            QCOMPARE(outcome(id), u"open"_s);
            tx.commit();
        } else {
            here.agree(id, QString());
        }
        there.disagree(id, QString());
        QCOMPARE(steps(id), (QStringList{u"0/GW002/1"_s, u"0/GW001/0"_s}));
        // The second answer finds no step left open and settles the log: one agreed and one
        // disagreed, so the result is 0.
        QCOMPARE(outcome(id), u"0"_s);
    }

    void reviewListAndComments()
    {
        on(QDate(2026, 12, 11));
        at(u"0002"_s, u"王芳"_s, u"0101"_s, u"GW002"_s);
        WorkLogReviewService r(fixture_.session());
        // The flag chooses between logs still waiting for this reviewer (false) and those already
        // answered (true); the same log moves from one list to the other after agree() below.
        const auto pending = r.list(QDate(2026, 12, 10), false);
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().authorName, u"杨磊"_s);
        // The list goes by the log's own day, the 10th, and not by the current day, which is the
        // 11th.
        QVERIFY(r.list(QDate(2026, 12, 11), false).isEmpty());
        QVERIFY(r.pendingHere(pending.first().logId));
        // A comment of blanks counts as empty and is refused here, whereas agree() below accepts
        // one.
        QCOMPARE(refusal([&] { r.saveComment(pending.first().logId, u"   "_s); }), texts::commentRequired);
        r.saveComment(pending.first().logId, u" 请跟进 "_s);
        r.agree(pending.first().logId, u"  "_s);
        // The comment given with the answer replaces the one saved before it, and its blanks are
        // trimmed away. The brackets make leftover blanks visible, and a NULL comment would make
        // the whole text NULL, so "[]" proves an empty text.
        QCOMPARE(fixture_.directly(u"SELECT '[' || 审批内容 || ']' || 审批人 || '|' || 审批日期 FROM 工作日志流转情况 WHERE 环节序号 = 1"_s),
                 QStringList{u"[]王芳|2026-12-11 16:30:05"_s});
        QCOMPARE(r.list(QDate(2026, 12, 10), true).size(), 1);
        QVERIFY(!r.pendingHere(pending.first().logId));
    }
};

QTEST_GUILESS_MAIN(TestWorkLogService)
#include "test_WorkLogService.moc"
