#include "worklog/WorkLogService.h"
#include "platform/core/AppError.h"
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

    void at(const QString& code, const QString& name, const QString& dept, const QString& post)
    {
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = code;
        u.CurrentUserName = name;
        u.CurrentDeptCode = dept;
        u.CurrentPostCode = post;
    }
    void on(const QDate& day) { fixture_.clock().fix(QDateTime(day, QTime(16, 30, 5))); }
    qint64 seedLog(const QString& author, const QDate& day, const QString& text)
    {
        return db().insert(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES (?, ?, ?, '0105', 'GW006')"_s,
                           {day.startOfDay(), author, text}, u"ID"_s);
    }
    qint64 demoSubmittedLog()
    {
        return db().scalar(u"SELECT ID FROM office工作日志 WHERE 提交日期 IS NOT NULL"_s).toLongLong();
    }
    QStringList steps(qint64 log)
    {
        return fixture_.directly(u"SELECT 环节序号 || '/' || 岗位代号 || '/' || ifnull(同意, '-') FROM 工作日志流转情况 "
                                 u"NOT INDEXED WHERE 日志ID = "_s + QString::number(log) + u" ORDER BY Uniqueid"_s);
    }
    QString outcome(qint64 log)
    {
        return fixture_.directly(u"SELECT ifnull(通过, 'open') FROM office工作日志 WHERE ID = "_s + QString::number(log))
            .value(0);
    }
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
        QTest::newRow("本周 is eight days") << u"本周"_s << QDate(2026, 12, 10) << QDate(2026, 12, 3) << QDate(2026, 12, 10);
        QTest::newRow("本月") << u"本月"_s << QDate(2026, 2, 10) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        QTest::newRow("本季 in March") << u"本季"_s << QDate(2026, 3, 31) << QDate(2026, 1, 1) << QDate(2026, 3, 31);
        QTest::newRow("本季 in June") << u"本季"_s << QDate(2026, 6, 1) << QDate(2026, 4, 1) << QDate(2026, 6, 30);
        QTest::newRow("本季 in December") << u"本季"_s << QDate(2026, 12, 13) << QDate(2026, 10, 1) << QDate(2026, 12, 31);
        QTest::newRow("半年 in May") << u"半年"_s << QDate(2026, 5, 31) << QDate(2026, 1, 1) << QDate(2026, 5, 31);
        QTest::newRow("半年 in June") << u"半年"_s << QDate(2026, 6, 1) << QDate(2026, 6, 1) << QDate(2026, 12, 31);
        QTest::newRow("本年") << u"本年"_s << QDate(2026, 6, 1) << QDate(2026, 1, 1) << QDate(2026, 12, 31);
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
        seedLog(u"0006"_s, QDate(2026, 12, 2), u"a"_s);
        seedLog(u"0006"_s, QDate(2026, 12, 3), u"b"_s);
        seedLog(u"0007"_s, QDate(2026, 12, 5), u"c"_s);
        WorkLogService s(fixture_.session());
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
        QCOMPARE(s.save(sheet, loaded->day), yesterday);
        QCOMPARE(s.listDays(u"全部"_s).size(), 2);  // the demo's submitted log and yesterday's
        sheet = {};
        sheet.weather = u"晴"_s;
        const qint64 today = s.save(sheet, std::nullopt);
        QCOMPARE(s.save(sheet, std::nullopt), today);
        QCOMPARE(s.save(sheet, QDate(2026, 12, 5)), today);   // a day without a log
        QCOMPARE(fixture_.directly(u"SELECT 自查情况 FROM office工作日志 WHERE ID = "_s + QString::number(yesterday)),
                 QStringList{u"昨日补记"_s});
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
        QCOMPARE(refusal([&] { WorkLogService(fixture_.session())
                                       .save(sheet, db().scalar(u"SELECT 日期 FROM office工作日志 WHERE 提交日期 IS NOT NULL"_s).toDate()); }),
                 texts::alreadySubmitted);
        QVERIFY(fixture_.directly(u"SELECT 自查情况 FROM office工作日志 WHERE ID = "_s + QString::number(demoSubmittedLog()))
                    .value(0)
                    .startsWith(u"3栋"_s));
    }

    void submissionDeliversFirstStepsOnce_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("two levels: step 1") << u"0006"_s << u"0105"_s << u"GW006"_s << QStringList{u"1/GW002/-"_s};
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
        const qint64 id = s.save(WorkLogSheet{}, std::nullopt);
        s.submit(id);
        QCOMPARE(steps(id), rows);
        QCOMPARE(s.load(QDate(2026, 12, 11))->submitted, true);
        QCOMPARE(refusal([&] { s.submit(id); }), texts::alreadySubmitted);
        QCOMPARE(steps(id), rows);
    }

    void submissionRefusals()
    {
        on(QDate(2026, 12, 11));
        at(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
        WorkLogService s(fixture_.session());
        const qint64 id = s.save(WorkLogSheet{}, std::nullopt);
        db().exec(u"DELETE FROM 工作日志审批路径详细 WHERE 审批环节序号 = 1"_s);
        QCOMPARE(refusal([&] { s.submit(id); }), texts::noRoute);
        db().exec(u"DELETE FROM 工作日志审批路径"_s);
        QCOMPARE(refusal([&] { s.submit(id); }), texts::noRoute);
        at(u"0006"_s, u"杨磊"_s, u"9999"_s, u"GW006"_s);
        QCOMPARE(refusal([&] { s.submit(id); }), texts::noCategory);
        QCOMPARE(fixture_.directly(u"SELECT ifnull(提交日期, 'open') FROM office工作日志 WHERE ID = "_s + QString::number(id)),
                 QStringList{u"open"_s});
    }

    void review_data()
    {
        // Answers: "dept/post/+" agrees, "dept/post/-" disagrees, at that department and post.
        QTest::addColumn<bool>("singleLevel");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("lastRefusal");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("rows");
        const QStringList three{u"0/GW002/"_s, u"0/GW005/"_s, u"0/GW001/"_s};
        QTest::newRow("one level, three agree")
            << true << QStringList{u"0101/GW002/+"_s, u"0104/GW005/+"_s, u"01/GW001/+"_s} << QString() << u"1"_s
            << QStringList{u"0/GW002/1"_s, u"0/GW005/1"_s, u"0/GW001/1"_s};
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
        QTest::newRow("two levels, disagree ends at once")
            << false << QStringList{u"0101/GW002/-"_s} << QString() << u"0"_s << QStringList{u"1/GW002/0"_s};
        QTest::newRow("repeated press")
            << false << QStringList{u"0101/GW002/+"_s, u"0101/GW002/+"_s} << texts::notPendingHere << u"open"_s
            << QStringList{u"1/GW002/1"_s, u"2/GW001/-"_s};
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
        if (singleLevel) {
            db().exec(u"INSERT INTO 工作日志审批路径详细 (路径ID, 审批环节序号, 部门代号, 岗位代号) "
                      u"SELECT ID, 3, '0104', 'GW005' FROM 工作日志审批路径 WHERE 路径代号 = 'RZ02'"_s);
            db().exec(u"UPDATE 工作日志审批路径详细 SET 审批环节序号 = 4 WHERE 岗位代号 = 'GW001' AND 路径ID = "
                      u"(SELECT ID FROM 工作日志审批路径 WHERE 路径代号 = 'RZ02')"_s);
            at(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
            WorkLogService author(fixture_.session());
            id = author.save(WorkLogSheet{}, std::nullopt);
            author.submit(id);
        }
        QString refused;
        for (const QString& a : answers) {
            const QStringList p = a.split(u'/');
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
        const qint64 id = WorkLogService(fixture_.session()).save(WorkLogSheet{}, std::nullopt);
        at(u"0006"_s, u"杨磊"_s, u"0102"_s, u"GW006"_s);   // moved to a department of the single-level route
        WorkLogService(fixture_.session()).submit(id);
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
        const qint64 id = author.save(WorkLogSheet{}, std::nullopt);
        author.submit(id);
        QCOMPARE(steps(id), (QStringList{u"0/GW002/-"_s, u"0/GW001/-"_s}));
        const auto station = fixture_.otherStation();
        at(u"0002"_s, u"王芳"_s, u"0101"_s, u"GW002"_s);
        station->user = fixture_.session().user;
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
            QCOMPARE(outcome(id), u"open"_s);
            tx.commit();
        } else {
            here.agree(id, QString());
        }
        there.disagree(id, QString());
        QCOMPARE(steps(id), (QStringList{u"0/GW002/1"_s, u"0/GW001/0"_s}));
        QCOMPARE(outcome(id), u"0"_s);
    }

    void reviewListAndComments()
    {
        on(QDate(2026, 12, 11));
        at(u"0002"_s, u"王芳"_s, u"0101"_s, u"GW002"_s);
        WorkLogReviewService r(fixture_.session());
        const auto pending = r.list(QDate(2026, 12, 10), false);
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().authorName, u"杨磊"_s);
        QVERIFY(r.list(QDate(2026, 12, 11), false).isEmpty());
        QVERIFY(r.pendingHere(pending.first().logId));
        QCOMPARE(refusal([&] { r.saveComment(pending.first().logId, u"   "_s); }), texts::commentRequired);
        r.saveComment(pending.first().logId, u" 请跟进 "_s);
        r.agree(pending.first().logId, u"  "_s);
        QCOMPARE(fixture_.directly(u"SELECT '[' || 审批内容 || ']' || 审批人 || '|' || 审批日期 FROM 工作日志流转情况 WHERE 环节序号 = 1"_s),
                 QStringList{u"[]王芳|2026-12-11 16:30:05"_s});
        QCOMPARE(r.list(QDate(2026, 12, 10), true).size(), 1);
        QVERIFY(!r.pendingHere(pending.first().logId));
    }
};

QTEST_GUILESS_MAIN(TestWorkLogService)
#include "test_WorkLogService.moc"
