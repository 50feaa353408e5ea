/*
 * Runs ControlService against a test database and checks the outcome by separate SQL reads. init()
 * rebuilds the data, fixes the clock, signs in the organiser, plants one objective value and
 * starts a first-quarter run, so a test begins with two open sheets: ID 1 for department 0105, ID
 * 2 for the other one. A test then saves scores or changes tables by plain SQL, calls the service
 * and compares what it returns or stores. Where something has to happen in the middle of a service
 * call, an SQLite trigger, a second connection or an outer transaction brings it about.
 */
#include "evaluation/DemoRun.h"
#include "evaluation/entry/ScoreEntryService.h"
#include "evaluation/run/ControlService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::run;

// The control screen's service on a started run of the demo's KP01: runs,
// sheets and item states, the scorers still to score, opinions and details,
// objective data fetched again, correction and publishing.
class TestControlService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    // A RunKey is the system's ID, the two dates of the period and the run's name. init() sets
    // this and system_ again before each test function and each data row, so no test can build on
    // another's run.
    RunKey run_;
    qint64 system_ = 0;

    // Reads past the service, one text per result row. The expected texts show how SQLite prints
    // the stored type: a real number joined with || comes out as 80.0, not 80.
    QStringList read(const QString& sql) { return fixture_.directly(sql); }
    // The ID of an item's row on one sheet, which scoreForValue(), standards() and correct() take.
    // The same item code has a different row on another sheet.
    qint64 sheetItem(qint64 sheet, const QString& code)
    {
        return db().scalar(u"SELECT ID FROM 考评表 WHERE 考评表索引ID = ? AND 项目编号 = ?"_s, {sheet, code}).toLongLong();
    }
    // Stands in for a scorer's save: 已打分 must be set with the value, or publishing would fill the
    // row by itself. The group is not part of the condition, so on A03 of sheet 1, where GW006
    // scores both as superior and as self, one call would change two rows. The item's own 分值 is
    // left alone.
    void score(qint64 sheet, const QString& code, const QString& post, double value)
    {
        db().exec(u"UPDATE 考评打分表 SET 分值 = ?, 已打分 = 1 WHERE 考评索引ID = ? AND 项目编号 = ? AND 岗位编号 = ?"_s,
                  {value, sheet, code, post});
    }

private slots:
    // The order counts. The collected value and the scorers' weights have to be in place before
    // the run starts, because starting copies both onto the sheets and score rows.
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        shell::CurrentUser& u = fixture_.session().user;
        // Department 0103 and post GW004 are the ones in charge of KP01. The refusal tests switch
        // the post to GW001 to lose that role.
        u = {};
        u.CurrentUserCode = u"0002"_s;
        u.CurrentDeptCode = u"0103"_s;
        u.CurrentPostCode = u"GW004"_s;
        system_ = db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s).toLongLong();
        // Only 0105 has a value, so A02 holds 80 on sheet 1 and has no data on sheet 2. The dates
        // are those of the quarter being evaluated.
        db().exec(u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 考评开始日期, 考评结束日期)"
                  " VALUES ('R1', 'K-000001', '2026-01-01 00:00:00', '2026-03-31 00:00:00')"_s);
        db().exec(u"INSERT INTO KG客观数据明细 (客观数据记录编号, 对象编号, 对象名称, 客观数据) VALUES ('R1', '0105', 'x', '80')"_s);
        // Independent scorers weigh what their group weighs.
        db().exec(u"UPDATE 项目考评打分部门或岗位 SET 权重 = 40 WHERE 组别 = '独评'"_s);
        run_ = testing::startFirstQuarter(fixture_);
    }

    void runsSheetsAndStates()
    {
        ControlService s(fixture_.session());
        QCOMPARE(s.runs(system_), QList<RunKey>{run_});
        const QList<SheetEntry> sheets = s.sheets(run_);
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets[0].考评对象, u"阳光花园管理处"_s);
        QVERIFY(!sheets[0].finished);
        QStringList bands;
        for (const GradeBand& b : s.gradeBands(system_))
            bands << b.grade;
        QCOMPARE(bands, (QStringList{u"优秀"_s, u"良好"_s, u"合格"_s, u"不合格"_s}));

        // With both scorers done, A01 counts as 打分完成, yet its 分值 stays empty until publishing. The
        // running total therefore comes from A02 alone: 80 × 30 / 100 = 24.
        score(1, u"A01"_s, u"GW001"_s, 80);
        score(1, u"A01"_s, u"GW003"_s, 90);
        const QList<SheetItemRow> items = s.items(1);
        QStringList states;
        for (const SheetItemRow& i : items)
            states << i.项目编号 + u' ' + i.状态;
        QCOMPARE(states, (QStringList{u"A01 打分完成"_s, u"A02 获取到数据"_s, u"A03 打分未完成"_s}));
        QCOMPARE(s.items(2)[1].状态, u"未获取到数据"_s);
        QVERIFY(s.items(2)[1].attention);
        // 分值 × 权重 / 100 over the shown items; only A02 has a score so far.
        QCOMPARE(ControlService::currentTotal(items), 24.0);

        // A scorer appears once, however many rows are open. GW001 and GW003 have scored A01 on
        // sheet 1 but still owe it on sheet 2, so they stay on the list.
        QStringList waiting;
        for (const UnscoredScorer& w : s.unscoredScorers(run_))
            waiting << w.部门 + u'/' + w.岗位 + u'/' + w.打分人;
        QCOMPARE(waiting, (QStringList{u"01 总公司/GW001 总经理/0001 张伟"_s, u"0102 财务部/GW003 经理/0003 李娜"_s,
                                       u"0105 阳光花园管理处/GW006 主任/0006 杨磊"_s,
                                       u"0106 翠湖苑管理处/GW007 主任/0007 赵敏"_s}));
    }

    void opinionsAndDetails()
    {
        // The second opinion comes from department ZZ, which the department table does not have.
        // opinions() leaves such a row out, hence one result from two rows.
        db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 评分人, 考评意见) VALUES"
                  " (1, '0102', 'GW003', '李娜', '成本控制较好'), (1, 'ZZ', 'GW009', '无名', '不在部门表')"_s);
        // The group is needed in the condition, because GW006 also has a self row on A03. Score
        // and grade are both set so that the check can tell which of them is shown.
        db().exec(u"UPDATE 考评打分表 SET 分值 = 85, 等级 = '良', 打分说明 = '较好', 已打分 = 1"
                  " WHERE 考评索引ID = 1 AND 岗位编号 = 'GW006' AND 组别 = '上评'"_s);
        ControlService s(fixture_.session());
        const QList<Opinion> opinions = s.opinions(1);
        QCOMPARE(opinions.size(), 1);
        QCOMPARE(opinions[0].部门, u"0102 财务部"_s);
        QCOMPARE(opinions[0].考评意见, u"成本控制较好"_s);
        QVERIFY(s.opinions(2).isEmpty());
        // The three rows are superior, peer and self. The two still unscored are listed as well.
        const QList<ScoreDetail> details = s.scoreDetails(1, u"A03"_s);
        QCOMPARE(details.size(), 3);
        QCOMPARE(details[0].部门, u"0105 阳光花园管理处"_s);
        QCOMPARE(details[0].打分人, u"GW006 主任【杨磊】"_s);
        QCOMPARE(details[0].分值, u"良"_s);   // the grade, not the score beside it
        QCOMPARE(details[0].说明, u"较好"_s);
    }

    void publishing()
    {
        // One of the sheet's five score rows is filled here. Publishing has to complete the other
        // four.
        score(1, u"A01"_s, u"GW001"_s, 80);
        ControlService s(fixture_.session());
        QList<qint64> done;
        s.publish(system_, {1}, s.gradeBands(system_), [&](qint64 id) { done << id; });
        QCOMPARE(done, QList<qint64>{1});
        // 服务质量: 80 × 60% + full mark 100 × 40% = 88; 安全管理, graded with
        // top grade 优 (100): superior 100 × 70% + peers 100 × 20% + self 0 = 90;
        // 费用控制 objective 80. Total 88 × 40% + 80 × 30% + 90 × 30% = 86.2.
        QCOMPARE(read(u"SELECT 项目编号 || ' ' || 分值 FROM 考评表 WHERE 考评表索引ID = 1 ORDER BY ID"_s),
                 (QStringList{u"A01 88.0"_s, u"A02 80.0"_s, u"A03 90.0"_s}));
        // 考评表ID is the key of 考评表索引. The item table refers to it as 考评表索引ID and the score table as
        // 考评索引ID.
        QCOMPARE(read(u"SELECT 考评分值 || ' ' || 考评结果 || ' ' || 考评结束 FROM 考评表索引 WHERE 考评表ID = 1"_s),
                 QStringList{u"86.2 良好 1"_s});
        // On the graded item A03 the automatic full mark writes the top grade beside its 100,
        // while A01 keeps a null grade. A missed self score is the exception: 0, no grade and a
        // remark of its own.
        QCOMPARE(read(u"SELECT 岗位编号 || ' ' || 组别 || ' ' || 分值 || ' ' || IFNULL(等级, 'null') || ' ' || 已打分"
                      " || ' ' || IFNULL(打分说明, '') FROM 考评打分表 WHERE 考评索引ID = 1 ORDER BY 打分表ID"_s),
                 (QStringList{u"GW003 独评 100.0 null 1 打分人在考评结束前未打分，自动作为满分"_s,
                              u"GW001 上评 80.0 null 1 "_s,
                              u"GW006 上评 100.0 优 1 打分人在考评结束前未打分，自动作为满分"_s,
                              u"GW007 互评 100.0 优 1 打分人在考评结束前未打分，自动作为满分"_s,
                              u"GW006 自评 0.0 null 1 自评打分人在考评结束前未打分，自动作为0分"_s}));
        // The other sheet is untouched.
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 考评索引ID = 2 AND 已打分 = 1"_s),
                 QStringList{u"0"_s});
    }

    void totalOutsideEveryBandHasNoGrade()
    {
        ControlService s(fixture_.session());
        // Sheet 2 has no data for A02, which weighs 30. The other two items weigh 70 together, so
        // the total stays below the only band offered, and the sheet is finished without a grade.
        s.publish(system_, {2}, {{95, 100, u"优秀"_s}});
        QCOMPARE(read(u"SELECT IFNULL(考评结果, 'null') || ' ' || 考评结束 FROM 考评表索引 WHERE 考评表ID = 2"_s),
                 QStringList{u"null 1"_s});
    }

    void publishingStopsAtTheFailingSheet()
    {
        if (fixture_.onServer())
            QSKIP("the failure is injected with an SQLite trigger");
        // RAISE(ABORT) undoes only the statement that fired the trigger. That the sheet's earlier
        // writes vanish too depends on publish() rolling back the sheet's transaction, while sheet
        // 1, already committed, stays published.
        db().exec(u"CREATE TRIGGER 测试失败 BEFORE UPDATE OF 考评结束 ON 考评表索引 WHEN NEW.考评表ID = 2"
                  " BEGIN SELECT RAISE(ABORT, '注入的失败'); END"_s);
        ControlService s(fixture_.session());
        QList<qint64> done;
        try {
            s.publish(system_, {1, 2}, s.gradeBands(system_), [&](qint64 id) { done << id; });
            QFAIL("publishing went through");
        } catch (const platform::DbError& e) {
            QVERIFY(e.description().contains(u"注入的失败"_s));
        }
        QCOMPARE(done, QList<qint64>{1});
        QCOMPARE(read(u"SELECT 考评表ID || ' ' || IFNULL(考评结束, 0) FROM 考评表索引 ORDER BY 考评表ID"_s),
                 (QStringList{u"1 1"_s, u"2 0"_s}));
        // The failing sheet keeps nothing of its publishing.
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 考评索引ID = 2 AND 已打分 = 1"_s),
                 QStringList{u"0"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评表 NOT INDEXED WHERE 考评表索引ID = 2 AND 分值 IS NOT NULL"_s),
                 QStringList{u"0"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 考评索引ID = 1 AND 已打分 = 0"_s),
                 QStringList{u"0"_s});
    }

    // A finished sheet keeps its published result whatever the sheets handed
    // over, with other bands and other scores since.
    void publishingPassesOverFinishedSheets()
    {
        db().exec(u"UPDATE 考评表索引 SET 考评结束 = 1, 考评分值 = 70.5, 考评结果 = '合格' WHERE 考评表ID = 1"_s);
        db().exec(u"UPDATE 考评表 SET 分值 = 55 WHERE 考评表索引ID = 1 AND 项目编号 = 'A01'"_s);
        ControlService s(fixture_.session());
        QList<qint64> done;
        // The band is wide enough to catch whatever total comes out, so a sheet that is published
        // must end up with 新等级.
        s.publish(system_, {1, 2}, {{0, 1000, u"新等级"_s}}, [&](qint64 id) { done << id; });
        QCOMPARE(done, QList<qint64>{2});
        QCOMPARE(read(u"SELECT 考评表ID || ' ' || 考评分值 || ' ' || 考评结果 || ' ' || 考评结束 FROM 考评表索引"
                      " WHERE 考评表ID = 1"_s),
                 QStringList{u"1 70.5 合格 1"_s});
        QCOMPARE(read(u"SELECT 考评结果 || ' ' || 考评结束 FROM 考评表索引 WHERE 考评表ID = 2"_s),
                 QStringList{u"新等级 1"_s});
        // These are the values from before the call: 55 set above, 80 collected at the start, and
        // A03 without a score. Publishing the sheet again would have filled A03.
        QCOMPARE(read(u"SELECT IFNULL(分值, 'null') FROM 考评表 WHERE 考评表索引ID = 1 ORDER BY ID"_s),
                 (QStringList{u"55.0"_s, u"80.0"_s, u"null"_s}));
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 考评索引ID = 1 AND 已打分 = 1"_s),
                 QStringList{u"0"_s});
    }

    // A score its scorer saves after publishing has read the unscored rows
    // stays as saved: the automatic full mark only fills rows still unscored.
    void scoreSavedWhilePublishingStands()
    {
        if (fixture_.onServer())
            QSKIP("the save in between is injected with an SQLite trigger");
        const QStringList ids = read(u"SELECT 打分表ID FROM 考评打分表 WHERE 考评索引ID = 1 ORDER BY 打分表ID"_s);
        // In ID order the rows are GW003, GW001, GW006, GW007, GW006, so the first two are the
        // scorers of A01. Their IDs go into the trigger as text because SQLite accepts no bound
        // parameters there.
        QCOMPARE(ids.size(), 5);
        // Once publishing fills the first row, the superior GW001 saves its score.
        db().exec(u"CREATE TRIGGER 测试其间打分 AFTER UPDATE OF 已打分 ON 考评打分表 WHEN NEW.打分表ID = %1"
                  " BEGIN UPDATE 考评打分表 SET 分值 = 77, 已打分 = 1, 打分说明 = '按时打分' WHERE 打分表ID = %2; END"_s
                      .arg(ids[0], ids[1]));
        ControlService s(fixture_.session());
        s.publish(system_, {1}, s.gradeBands(system_));
        QCOMPARE(read(u"SELECT 岗位编号 || ' ' || 组别 || ' ' || 分值 || ' ' || IFNULL(打分说明, '') FROM 考评打分表"
                      " WHERE 考评索引ID = 1 ORDER BY 打分表ID LIMIT 2"_s),
                 (QStringList{u"GW003 独评 100.0 打分人在考评结束前未打分，自动作为满分"_s, u"GW001 上评 77.0 按时打分"_s}));
        // 服务质量: 77 × 60% + 100 × 40%.
        QCOMPARE(read(u"SELECT 分值 FROM 考评表 WHERE 考评表索引ID = 1 AND 项目编号 COLLATE BINARY = 'A01'"_s),
                 QStringList{u"86.2"_s});
    }

    // The scorer's save on a connection of its own, its transaction still
    // open: publishing meanwhile waits, fails and writes nothing; once the
    // save is committed, publishing keeps the saved score.
    void scoreSavedOnAnotherConnectionStands()
    {
        if (fixture_.onServer())
            QSKIP("the second connection is a second SQLite connection to the case's file");
        const QString id = read(u"SELECT 打分表ID FROM 考评打分表 WHERE 考评索引ID = 1 AND 岗位编号 COLLATE BINARY = 'GW001'"_s)
                               .value(0);
        db().exec(u"PRAGMA busy_timeout = 200"_s);   // give up soon instead of after the usual wait
        ControlService s(fixture_.session());
        {
            QSqlDatabase scorer = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"scorer"_s);
            scorer.setDatabaseName(fixture_.paths().embeddedDatabase());
            QVERIFY(scorer.open());
            QSqlQuery q(scorer);
            // IMMEDIATE takes SQLite's write lock at once, while others can still read. publish()
            // then runs into the lock, and the check of 考评结束 below still gets its answer.
            QVERIFY(q.exec(u"BEGIN IMMEDIATE"_s));
            QVERIFY(q.exec(u"UPDATE 考评打分表 SET 分值 = 77, 已打分 = 1, 打分说明 = '按时打分' WHERE 打分表ID = "_s + id));
            QVERIFY_THROWS_EXCEPTION(platform::DbError, s.publish(system_, {1}, s.gradeBands(system_)));
            QCOMPARE(read(u"SELECT IFNULL(考评结束, 0) FROM 考评表索引 WHERE 考评表ID = 1"_s), QStringList{u"0"_s});
            QVERIFY(q.exec(u"COMMIT"_s));
            scorer.close();
        }
        // Qt wants no QSqlDatabase or QSqlQuery of a connection left when it is removed. The block
        // above ends their lives first.
        QSqlDatabase::removeDatabase(u"scorer"_s);
        s.publish(system_, {1}, s.gradeBands(system_));
        QCOMPARE(read(u"SELECT 分值 || ' ' || 打分说明 FROM 考评打分表 WHERE 打分表ID = "_s + id),
                 QStringList{u"77.0 按时打分"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 考评索引ID = 1 AND 已打分 = 0"_s),
                 QStringList{u"0"_s});
        QCOMPARE(read(u"SELECT 分值 FROM 考评表 WHERE 考评表索引ID = 1 AND 项目编号 COLLATE BINARY = 'A01'"_s),
                 QStringList{u"86.2"_s});
    }

    // Publishing on this station, its transaction still open: a score saved
    // on another station meanwhile waits for the sheet and writes nothing;
    // once the sheet is published the save is refused, and the sheet's total
    // still matches its items.
    void scoreSaveWaitsForPublishing()
    {
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        station->user.CurrentUserCode = u"0001"_s;
        station->user.CurrentDeptCode = u"01"_s;
        station->user.CurrentPostCode = u"GW001"_s;
        evaluation::entry::ScoreEntryService scorer(*station);
        const evaluation::entry::ScoreSave late{.sheetId = 1, .scores = {{sheetItem(1, u"A01"_s), 10.0, u"迟到"_s}}};
        ControlService s(fixture_.session());
        {
            // The outer transaction keeps the sheet's publishing uncommitted after publish() has
            // returned, which gives the other station something to wait for.
            platform::Transaction held(db());
            s.publish(system_, {1}, s.gradeBands(system_));
            QVERIFY_THROWS_EXCEPTION(platform::DbError, scorer.save(late, {u"GW001"_s}));
            held.commit();
        }
        // The type of exception tells the two failures apart. DbError above means the lock was not
        // obtained in time; RuleError here means the save reached the sheet and found it finished.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, scorer.save(late, {u"GW001"_s}));
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 打分说明 COLLATE BINARY = '迟到'"_s), QStringList{u"0"_s});
        // Both sides are rounded to two decimals, so the comparison does not hang on the last
        // digits of floating-point sums.
        QCOMPARE(read(u"SELECT printf('%.2f', 考评分值) FROM 考评表索引 NOT INDEXED WHERE 考评表ID = 1"_s),
                 read(u"SELECT printf('%.2f', SUM(IFNULL(分值, 0) * IFNULL(权重, 0) / 100.0)) FROM 考评表 NOT INDEXED"
                      " WHERE 考评表索引ID = 1"_s));
    }

    void publishingSomeoneElsesSheetIsRefused()
    {
        fixture_.session().user.CurrentPostCode = u"GW001"_s;
        ControlService s(fixture_.session());
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.publish(system_, {1}, {}));
        QCOMPARE(read(u"SELECT IFNULL(考评结束, 0) FROM 考评表索引 WHERE 考评表ID = 1"_s), QStringList{u"0"_s});
    }

    void valueBands_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QVariant>("score");
        // An invalid QVariant stands for no score. Ranges include their lower bound and exclude
        // the upper one: 20 already gives 80 and no longer 100, and 50 gives 60 and no longer 80.
        QTest::newRow("inside the first") << 5.0 << QVariant(100.0);
        QTest::newRow("lower bound is in") << 20.0 << QVariant(80.0);
        QTest::newRow("upper bound is out") << 50.0 << QVariant(60.0);
        QTest::newRow("below every range") << -1.0 << QVariant();
        QTest::newRow("above every range") << 1000000.0 << QVariant();
    }
    void valueBands()
    {
        QFETCH(double, value);
        QFETCH(QVariant, score);
        ControlService s(fixture_.session());
        const std::optional<double> got = s.scoreForValue(sheetItem(1, u"A02"_s), value);
        QCOMPARE(got.has_value(), score.isValid());
        if (got)
            QCOMPARE(*got, score.toDouble());
    }

    void correction()
    {
        ControlService s(fixture_.session());
        // The standards of a graded item, through the sheet's system and item code.
        QStringList grades;
        for (const ItemStandard& st : s.standards(sheetItem(1, u"A03"_s)))
            grades << st.等级 + u' ' + st.分值.toString();
        QCOMPARE(grades, (QStringList{u"优 100"_s, u"良 85"_s, u"中 70"_s, u"差 50"_s}));

        // The score as the sheet's list reads it.
        const auto score = [&](qint64 id) { return db().scalar(u"SELECT 分值 FROM 考评表 WHERE ID = ?"_s, {id}); };
        // Only 分值 changes to 60. The collected 80 stays in 考评数据, so the correction remains visible
        // beside its source.
        s.correct(sheetItem(1, u"A02"_s), 60, score(sheetItem(1, u"A02"_s)));
        QCOMPARE(read(u"SELECT 分值 || ' ' || 考评数据 FROM 考评表 WHERE ID = "_s +
                      QString::number(sheetItem(1, u"A02"_s))),
                 QStringList{u"60.0 80.0"_s});
        // Subjective items, finished sheets and other organisers are refused.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.correct(sheetItem(1, u"A01"_s), 60, score(sheetItem(1, u"A01"_s))));
        db().exec(u"UPDATE 考评表索引 SET 考评结束 = 1 WHERE 考评表ID = 2"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.correct(sheetItem(2, u"A02"_s), 60, score(sheetItem(2, u"A02"_s))));
        // The post changes after the service was built, so the refusal requires correct() to look
        // at the session's user when it is called.
        fixture_.session().user.CurrentPostCode = u"GW001"_s;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.correct(sheetItem(1, u"A02"_s), 70, score(sheetItem(1, u"A02"_s))));
    }

    void refetchSparesFinishedSheets()
    {
        db().exec(u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 考评开始日期, 考评结束日期)"
                  " VALUES ('R2', 'K-000001', '2026-01-01 00:00:00', '2026-03-31 00:00:00')"_s);
        // A row for the object @ holds for objects in general, so 12 would reach both sheets.
        // Sheet 1 is finished and keeps 80, which leaves one sheet in the returned count.
        db().exec(u"INSERT INTO KG客观数据明细 (客观数据记录编号, 对象编号, 对象名称, 客观数据) VALUES ('R2', '@', 'x', '12')"_s);
        db().exec(u"UPDATE 考评表索引 SET 考评结束 = 1 WHERE 考评表ID = 1"_s);
        ControlService s(fixture_.session());
        QCOMPARE(s.refetchObjective(run_, {1, 2}), 1);
        fixture_.session().user.CurrentPostCode = u"GW001"_s;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.refetchObjective(run_, {2}));
        QCOMPARE(read(u"SELECT 考评表索引ID || ' ' || IFNULL(分值, 'null') FROM 考评表 WHERE 数据类型 COLLATE BINARY = '客观数据'"
                      " ORDER BY ID"_s),
                 (QStringList{u"1 80.0"_s, u"2 12.0"_s}));
    }

    // A sheet published after the re-fetch read its items keeps its values.
    void refetchSparesSheetsFinishedMeanwhile()
    {
        if (fixture_.onServer())
            QSKIP("the publishing in between is injected with an SQLite trigger");
        db().exec(u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 考评开始日期, 考评结束日期)"
                  " VALUES ('R2', 'K-000001', '2026-01-01 00:00:00', '2026-03-31 00:00:00')"_s);
        db().exec(u"INSERT INTO KG客观数据明细 (客观数据记录编号, 对象编号, 对象名称, 客观数据) VALUES ('R2', '@', 'x', '12')"_s);
        // Writing sheet 1's data finishes sheet 2 before its turn comes. A check made only when
        // the items were read would miss this, so the write itself must depend on the sheet still
        // being open.
        db().exec(u"CREATE TRIGGER 测试其间公布 AFTER UPDATE OF 考评数据 ON 考评表 WHEN NEW.考评表索引ID = 1"
                  " BEGIN UPDATE 考评表索引 SET 考评结束 = 1 WHERE 考评表ID = 2; END"_s);
        ControlService s(fixture_.session());
        QCOMPARE(s.refetchObjective(run_, {1, 2}), 1);
        QCOMPARE(read(u"SELECT IFNULL(考评数据, 'null') || ' ' || IFNULL(分值, 'null') FROM 考评表"
                      " WHERE 考评表索引ID = 2 AND 数据类型 COLLATE BINARY = '客观数据'"_s),
                 QStringList{u"null null"_s});
    }
};

// The class is declared in a .cpp file, so moc's output has to be included after it. Without that
// the class has no meta-object and its slots cannot be run.
QTEST_GUILESS_MAIN(TestControlService)
#include "test_ControlService.moc"
