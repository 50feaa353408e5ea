/*
 * Checks ScoreEntryService against a small sheet written by the fixture helpers: what it lists and
 * loads, how it weighs an item score, and which saves it refuses. init builds one sheet with a
 * directly scored line and a graded one, and logs in 张伟, so a case starts from unscored rows.
 * Cases save through the service and then read the tables with direct SQL, so the service's own
 * loading cannot hide a wrong write. The two-station cases load the same sheet in two sessions and
 * save one after the other; the values read at load time travel with the save and decide whether
 * it is refused.
 */
#include "evaluation/entry/ScoreEntryService.h"
#include "evaluation/SheetFixture.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using evaluation::entry::ScoreCheck;
using evaluation::entry::ScoreEntryService;
using evaluation::entry::GradeEntry;
using evaluation::entry::ScoreEntry;
using evaluation::entry::ScoreSave;

// The scorers' sheets and the save of scores, grades, explanations and
// opinions, read back through SQLite's own library.
class TestScoreEntryService : public QObject {
    Q_OBJECT
    testing::TestDb f_;
    // Keys of init's sheet and its two lines, renewed before each case and data row. Score rows
    // point at a line through their 考评表ID, so service_ and safety_ also select score rows.
    qint64 sheet_ = 0;
    qint64 service_ = 0;    // 服务质量: scored directly
    qint64 safety_ = 0;     // 安全管理: graded

    // Rows are joined with commas, so a query that should give one row also fails the comparison
    // when it gives two: "0" against "0,0".
    QString one(const QString& sql) { return f_.directly(sql).join(u','); }
    void as(const QString& code, const QString& name, const QString& dept, const QString& post)
    {
        // The post is set apart from the login. An empty one stands for a user without a current
        // post, as rowsOfOtherPostsAreRefused needs.
        f_.loginAs(code, name, dept, QString(), QString());
        f_.session().user.CurrentPostCode = post;
    }

    // The sheet's entries as the window lists them, untouched.
    ScoreSave asListed(const evaluation::entry::LoadedSheet& l)
    {
        // Each entry keeps the `read` value of its load, which a later save holds against the
        // stored row. A graded line without a grade gets no entry, while a directly scored line
        // gets one even if its score is empty, so scores[0] is 服务质量 on init's sheet.
        ScoreSave save{.sheetId = sheet_, .opinion = l.opinion, .opinionRead = l.opinionRead};
        for (const auto& item : l.items) {
            if (item.graded && !item.等级.isEmpty())
                save.grades << GradeEntry{item.lineId, item.等级, item.分值, item.打分说明, item.read};
            else if (!item.graded)
                save.scores << ScoreEntry{item.lineId, item.score, item.打分说明, item.read, false};
        }
        return save;
    }
    // Needs a save that already has a score entry. `edited` has to be set along with the score,
    // for asListed marks its entries as untouched and such a score is not written.
    static void type(ScoreSave& save, double score)
    {
        save.scores[0].score = score;
        save.scores[0].edited = true;
    }
    // Appends rather than replaces, which suits safety_: it has no grade when the sheet is loaded,
    // so asListed made no entry for it. The empty last member says that no earlier grade was read.
    static void pick(ScoreSave& save, const QString& grade, const QString& score, qint64 line)
    {
        save.grades << GradeEntry{line, grade, score, u"说明"_s, {}};
    }
    // What the score rows, the item scores and the opinions hold.
    QStringList stored()
    {
        // A snapshot of three tables in a fixed order, so two calls can be compared as a whole.
        // IFNULL is needed because || with a NULL operand gives NULL and would blank the entire
        // row.
        return f_.directly(u"SELECT 考评表ID || '|' || 岗位编号 || '|' || IFNULL(等级, '-') || '|' || IFNULL(分值, '-') || '|'"
                           " || IFNULL(打分说明, '-') || '|' || IFNULL(Updatedate, '-') FROM 考评打分表 ORDER BY 打分表ID"_s)
               + f_.directly(u"SELECT ID || '|' || IFNULL(分值, '-') FROM 考评表 ORDER BY ID"_s)
               + f_.directly(u"SELECT 岗位编号 || '|' || IFNULL(考评意见, '-') FROM 考评意见 ORDER BY rowid"_s);
    }

private slots:
    void init()
    {
        f_.reset();
        // The time that saveOutcomes expects as the rows' Updatedate, 2026-12-21 09:30:15.000.
        f_.clock().fix(QDateTime(QDate(2026, 12, 21), QTime(9, 30, 15)));
        sheet_ = testing::addSheet(f_, {.number = u"KP01-T-1"_s});
        service_ = testing::addLine(f_, sheet_, {.item = u"服务质量"_s, .weight = 40, .summary = true,
                                                 .summaryText = u"本季度满意度提升"_s});
        // A graded line has a grade, 优, as its full mark instead of a number.
        safety_ = testing::addLine(f_, sheet_, {.item = u"安全管理"_s, .weight = 30, .fullMark = u"优"_s,
                                                .direct = false, .graded = true});
        // Comes after the lines, since addScoreRow copies from them. 服务质量 has two scorers, GW001
        // in 上评 at a group weight of 60 and GW003 in 独评; 安全管理 has GW001 alone.
        testing::addScoreRow(f_, sheet_, service_, {.dept = u"01"_s, .post = u"GW001"_s, .group = u"上评"_s,
                                                    .weight = 100, .groupWeight = 60, .regionWeight = 100,
                                                    .itemId = testing::itemIdOf(f_, u"服务质量"_s)});
        testing::addScoreRow(f_, sheet_, service_, {.dept = u"0102"_s, .post = u"GW003"_s, .group = u"独评"_s,
                                                    .weight = 100, .itemId = testing::itemIdOf(f_, u"服务质量"_s)});
        testing::addScoreRow(f_, sheet_, safety_, {.dept = u"01"_s, .post = u"GW001"_s, .group = u"上评"_s,
                                                   .itemId = testing::itemIdOf(f_, u"安全管理"_s), .direct = false,
                                                   .graded = true});
        as(u"0001"_s, u"张伟"_s, u"01"_s, u"GW001"_s);
    }

    // The full mark itself is allowed, so 100 of 100 is Ok and 100.5 is above. Spaces around a
    // number are ignored, but spaces alone are not a number. An empty full mark acts as 0: 0
    // passes and 1 is above. There is no lower bound, so -5 passes.
    void checkScore_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fullMark");
        QTest::addColumn<int>("expected");
        const int ok = int(ScoreCheck::Ok), above = int(ScoreCheck::AboveFullMark), nan = int(ScoreCheck::NotNumeric);
        QTest::newRow("full mark") << u"100"_s << u"100"_s << ok;
        QTest::newRow("above") << u"100.5"_s << u"100"_s << above;
        QTest::newRow("letters") << u"abc"_s << u"100"_s << nan;
        QTest::newRow("blank") << u"  "_s << u"100"_s << nan;
        QTest::newRow("padded") << u" 85 "_s << u"100"_s << ok;
        QTest::newRow("no full mark, zero") << u"0"_s << QString() << ok;
        QTest::newRow("no full mark, one") << u"1"_s << QString() << above;
        QTest::newRow("negative") << u"-5"_s << u"100"_s << ok;
    }
    void checkScore()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fullMark);
        QFETCH(int, expected);
        QCOMPARE(int(ScoreEntryService::checkScore(typed, fullMark)), expected);
    }

    void listsAndLoads()
    {
        ScoreEntryService s(f_.session());
        const QStringList posts = s.myPosts();
        QCOMPARE(posts, QStringList{u"GW001"_s});
        // Only sheets with a score row for one of the given posts are listed. No posts at all, or
        // a post without rows such as GW009, gives an empty list rather than an error.
        const auto sheets = s.sheets(posts);
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets[0].sheetId, sheet_);
        QCOMPARE(sheets[0].考评对象, u"阳光花园管理处"_s);
        QCOMPARE(sheets[0].考评起始日期, QDate(2026, 10, 1));
        QVERIFY(s.sheets({}).isEmpty());
        QVERIFY(s.sheets({u"GW009"_s}).isEmpty());

        const auto loaded = s.load(sheet_);
        QCOMPARE(loaded.items.size(), 2);
        // The order of the loaded items is not assumed: each is told apart by its key, and
        // whatever is not service_ must be safety_.
        for (const auto& item : loaded.items) {
            if (item.lineId == service_) {
                QVERIFY(!item.graded);
                QCOMPARE(item.小结, u"本季度满意度提升"_s);
                QCOMPARE(item.满分值, u"100"_s);
            } else {
                QCOMPARE(item.lineId, safety_);
                QVERIFY(item.graded);
                // The legend is one text with a CRLF between its entries, each a grade and its
                // score parted by %, so 良%85 means that 良 is worth 85.
                const QStringList legend = item.legend.split(u"\r\n"_s);
                QCOMPARE(legend.size(), 4);
                QVERIFY(legend.contains(u"良%85"_s));
            }
        }
        // Bands: 小于 - 大于等于 % 分值.
        const QStringList bands = s.legend(testing::itemIdOf(f_, u"费用控制"_s), false).split(u"\r\n"_s);
        // Read by that pattern, "20 - 0%100" gives 100 points to a value below 20 and not below 0.
        QVERIFY(bands.contains(u"20 - 0%100"_s));
        QVERIFY(s.legend(999999, true).isEmpty());

        // A sheet published meanwhile leaves the list.
        f_.db().exec(u"UPDATE 考评表索引 SET 考评结束 = 1 WHERE 考评表ID = ?"_s, {sheet_});
        QVERIFY(s.sheets(posts).isEmpty());
    }

    // The weighted item score over the scored rows, as 考评表.分值 holds it.
    void itemScore_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("groupWeight");
        QTest::addColumn<double>("regionWeight");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("otherPeer");   // a peer score saved before by another post
        QTest::addColumn<QString>("expected");
        // 80 × 50% × 60% × 100% = 24.00: own weight, group weight and region weight all count for
        // 上评.
        QTest::newRow("superior") << u"上评"_s << 50.0 << 60.0 << 100.0 << u"80"_s << QVariant() << u"24.00"_s;
        // 90 × 40% = 36.00. Group and region weight are 0 here and would wipe out the result if 独评
        // used them.
        QTest::newRow("independent") << u"独评"_s << 40.0 << 0.0 << 0.0 << u"90"_s << QVariant() << u"36.00"_s;
        // 90 × 50% × 20% = 9.00.
        QTest::newRow("self") << u"自评"_s << 50.0 << 20.0 << 100.0 << u"90"_s << QVariant() << u"9.00"_s;
        // Peers are averaged first and then take the group weight: (90 + 80) / 2 = 85, and 85 ×
        // 30% = 25.50. Their own weights, 77 and 5, and the region weight of 10 play no part.
        QTest::newRow("peer") << u"互评"_s << 77.0 << 30.0 << 10.0 << u"90"_s << QVariant(80.0) << u"25.50"_s;
        // A group other than the four above adds nothing to the item score, whatever its weights.
        QTest::newRow("other group") << u"其他"_s << 50.0 << 50.0 << 50.0 << u"90"_s << QVariant() << u"0.00"_s;
    }
    void itemScore()
    {
        QFETCH(QString, group);
        QFETCH(double, weight);
        QFETCH(double, groupWeight);
        QFETCH(double, regionWeight);
        QFETCH(QString, typed);
        QFETCH(QVariant, otherPeer);
        QFETCH(QString, expected);
        // A sheet of its own, under another number, keeps init's score rows out of the sum.
        const qint64 sheet = testing::addSheet(f_, {.number = u"KP01-T-2"_s});
        const qint64 line = testing::addLine(f_, sheet, {.item = u"服务质量"_s, .weight = weight});
        testing::addScoreRow(f_, sheet, line, {.dept = u"01"_s, .post = u"GW001"_s, .group = group, .weight = weight,
                                               .groupWeight = groupWeight, .regionWeight = regionWeight});
        // An unscored row of another scorer plays no part.
        testing::addScoreRow(f_, sheet, line, {.dept = u"0102"_s, .post = u"GW003"_s, .group = u"独评"_s,
                                               .weight = 100, .score = 100});
        // An invalid QVariant means that the data row has no second peer. The row added here is
        // already marked as scored, so it counts although this save does not touch it.
        if (otherPeer.isValid())
            testing::addScoreRow(f_, sheet, line, {.dept = u"0105"_s, .post = u"GW006"_s, .group = u"互评"_s,
                                                   .weight = 5, .groupWeight = groupWeight, .score = otherPeer,
                                                   .scored = true});
        ScoreEntryService s(f_.session());
        // The post is passed explicitly, so the save fills GW001's row alone and the other
        // scorers' rows stay as inserted.
        s.save({.sheetId = sheet, .scores = {{line, ScoreEntryService::typedScore(typed), QString()}}}, {u"GW001"_s});
        QCOMPARE(one(u"SELECT printf('%.2f', 分值) FROM 考评表 WHERE ID = %1"_s.arg(line)), expected);
    }

    // The save's outcomes: what is refused, and what lands.
    void saveOutcomes_data()
    {
        // The first three columns fill the graded line and the next two the directly scored one.
        // An empty grade or typed score means that nothing was entered for that line.
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("gradeScore");
        QTest::addColumn<QString>("gradeNote");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("typedNote");
        QTest::addColumn<QString>("refusal");   // empty: saved
        QTest::newRow("grade and score") << u"良"_s << u"85"_s << u"稳定"_s << u"88"_s << u"很好"_s << QString();
        // Zero is recognised by value, so "0.0" counts, and a note made of spaces counts as no
        // note.
        QTest::newRow("typed zero without note") << QString() << QString() << QString() << u"0.0"_s << u"  "_s
                                                 << u"输入0分必须输入说明"_s;
        // The rule holds for a grade worth 0 as well, and it stops the whole save: the valid 80 on
        // the other line must not land either.
        QTest::newRow("graded zero without note") << u"差"_s << u"0"_s << QString() << u"80"_s << u"x"_s
                                                  << u"输入0分必须输入说明"_s;
        QTest::newRow("zero with note") << QString() << QString() << QString() << u"0"_s << u"未达标"_s << QString();
        // Neither line is filled in, yet the save goes through and stores the opinion.
        QTest::newRow("nothing entered") << QString() << QString() << QString() << QString() << QString() << QString();
    }
    void saveOutcomes()
    {
        QFETCH(QString, grade);
        QFETCH(QString, gradeScore);
        QFETCH(QString, gradeNote);
        QFETCH(QString, typed);
        QFETCH(QString, typedNote);
        QFETCH(QString, refusal);
        ScoreEntryService s(f_.session());
        // An empty text becomes nullopt, not 0; as a 0 it would fall under the rule that zero
        // needs an explanation.
        const std::optional<double> score =
            typed.isEmpty() ? std::nullopt : std::optional(ScoreEntryService::typedScore(typed));
        const ScoreSave save{sheet_, {{safety_, grade, gradeScore, gradeNote}}, {{service_, score, typedNote}},
                             u"整体良好"_s};
        if (!refusal.isEmpty()) {
            // Caught by hand rather than with QVERIFY_THROWS_EXCEPTION, so that the message can be
            // compared too.
            try {
                s.save(save, s.myPosts());
                QFAIL("saved");
            } catch (const platform::RuleError& e) {
                QCOMPARE(e.description(), refusal);
            }
            // The opinion sent along is checked with the scores: a refused save leaves no part of
            // itself behind.
            QCOMPARE(one(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"0"_s);
            QCOMPARE(one(u"SELECT COUNT(*) FROM 考评意见 NOT INDEXED"_s), u"0"_s);
            return;
        }
        s.save(save, s.myPosts());
        // arg() replaces %1 and leaves %g alone, so SQLite still receives its printf format. %g
        // prints 88.0 as 88, which matches the text as typed. COALESCE shows an empty column as
        // '-'.
        const QString row = u"SELECT COALESCE(等级,'-') || '|' || COALESCE(printf('%g', 分值),'-') || '|' || 已打分 || '|' || "
                            "COALESCE(打分说明,'-') || '|' || COALESCE(czydh,'-') || '|' || COALESCE(Updatedate,'-') "
                            "FROM 考评打分表 WHERE 考评表ID = %1 AND 岗位编号 = 'GW001' COLLATE BINARY"_s;
        if (!grade.isEmpty())
            QCOMPARE(one(row.arg(safety_)),
                     u"%1|%2|1|%3|0001|2026-12-21 09:30:15.000"_s.arg(grade, gradeScore, gradeNote));
        // A directly scored row keeps an empty 等级, hence the leading '-'. 0001 is the code of the
        // user whom init logs in.
        if (!typed.isEmpty())
            QCOMPARE(one(row.arg(service_)), u"-|%1|1|%2|0001|2026-12-21 09:30:15.000"_s.arg(typed, typedNote));
        // The other scorer's row stays unscored.
        QCOMPARE(one(u"SELECT 已打分 FROM 考评打分表 WHERE 岗位编号 = 'GW003' COLLATE BINARY"_s), u"0"_s);
        // Runs for each saved data row, the one with nothing entered included. Department, post
        // and scorer's name come from the login, not from the save.
        QCOMPARE(one(u"SELECT 考评表索引ID || '|' || 部门编号 || '|' || 岗位编号 || '|' || 评分人 || '|' || 考评意见 "
                     "FROM 考评意见 NOT INDEXED"_s),
                 u"%1|01|GW001|张伟|整体良好"_s.arg(sheet_));
    }

    void opinionIsKeptAndCleared()
    {
        ScoreEntryService s(f_.session());
        // Both kinds of quotes must come back unchanged, which they would not if the opinion were
        // spliced into the SQL text.
        s.save({.sheetId = sheet_, .opinion = u"它's \"引号\""_s}, s.myPosts());
        QCOMPARE(one(u"SELECT 考评意见 FROM 考评意见 NOT INDEXED"_s), u"它's \"引号\""_s);
        // The first save changed the stored opinion, so the sheet is loaded again for a current
        // opinionRead; an outdated one would count as another station's change.
        s.save({.sheetId = sheet_, .opinion = QString(), .opinionRead = s.load(sheet_).opinionRead}, s.myPosts());
        // COUNT(*) counts rows and COUNT(考评意见) just the filled ones, so 1|0 means that clearing
        // keeps the row and empties its opinion.
        QCOMPARE(one(u"SELECT COUNT(*) || '|' || COUNT(考评意见) FROM 考评意见 NOT INDEXED"_s), u"1|0"_s);
        // Without a chosen sheet nothing is stored.
        s.save({.sheetId = 0, .opinion = u"上一张的意见"_s}, s.myPosts());
        QCOMPARE(one(u"SELECT COUNT(*) || '|' || COUNT(考评意见) FROM 考评意见 NOT INDEXED"_s), u"1|0"_s);
        QCOMPARE(s.load(sheet_).opinion, QString());
    }

    void sheetPublishedMeanwhileTakesNoScores()
    {
        ScoreEntryService s(f_.session());
        // Posts and list are fetched while the sheet is still open. The sheet is finished after
        // that, so the save itself has to look at 考评结束 again.
        const QStringList posts = s.myPosts();
        QCOMPARE(s.sheets(posts).size(), 1);
        f_.db().exec(u"UPDATE 考评表索引 SET 考评结束 = 1 WHERE 考评表ID = ?"_s, {sheet_});
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 s.save({sheet_, {}, {{service_, 90.0, QString()}}, u"意见"_s}, posts));
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"0"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评意见 NOT INDEXED"_s), u"0"_s);
        // '-' stands for NULL: the item score was not computed either.
        QCOMPARE(one(u"SELECT COALESCE(分值, '-') FROM 考评表 WHERE ID = %1"_s.arg(service_)), u"-"_s);
    }

    void rowsOfOtherPostsAreRefused()
    {
        // 李娜 scores 服务质量 only; the graded line is not hers.
        as(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
        ScoreEntryService s(f_.session());
        // The sheet is hers to score, but safety_ has no row for GW003. The save must refuse such
        // a line instead of skipping it in silence.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 s.save({sheet_, {{safety_, u"优"_s, u"100"_s, QString()}}, {}, {}}, s.myPosts()));
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"0"_s);
        // A user without posts stores nothing.
        as(u"0099"_s, u"无名"_s, u"01"_s, QString());
        // Even a save with just an opinion is refused here, since there is no post to store it
        // under.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.save({.sheetId = sheet_, .opinion = u"x"_s}, s.myPosts()));
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评意见 NOT INDEXED"_s), u"0"_s);
    }

    // One scorer at two stations with the sheet open: the first saves a
    // change while the second waits for its transaction; the second's save
    // of a row the first changed is then refused, and nothing of it is
    // stored, its other entries included.
    void aSaveOverAnotherStationsChangeIsRefused_data()
    {
        QTest::addColumn<QString>("first");    // what the first station changes
        QTest::addColumn<QString>("second");   // what the second changes of the same row
        QTest::addColumn<bool>("listedOpinion");
        QTest::newRow("typed score") << u"score"_s << u"score"_s << true;
        QTest::newRow("explanation of a score") << u"score"_s << u"note"_s << true;
        QTest::newRow("grade") << u"grade"_s << u"grade"_s << true;
        QTest::newRow("opinion") << u"opinion"_s << u"opinion"_s << true;
        QTest::newRow("first opinion") << u"opinion"_s << u"opinion"_s << false;
    }
    void aSaveOverAnotherStationsChangeIsRefused()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, listedOpinion);
        // Gives the row a score and an explanation before either station loads it, so both start
        // from the same filled values, 70 and 原说明.
        f_.db().exec(u"UPDATE 考评打分表 SET 分值 = 70, 已打分 = 1, 打分说明 = '原说明' WHERE 考评表ID = ? AND 岗位编号 = 'GW001'"_s,
                     {service_});
        if (listedOpinion)
            f_.db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 评分人, 考评意见) VALUES (?, '01', 'GW001', '张伟', '原意见')"_s,
                         {sheet_});
        ScoreEntryService here(f_.session());
        const auto station = f_.otherStation();
        // The second session acts for the same user, so both stations save to the same post's
        // rows.
        station->user = f_.session().user;
        ScoreEntryService there(*station);
        const QStringList posts = here.myPosts();
        ScoreSave mine = asListed(here.load(sheet_, posts));
        ScoreSave theirs = asListed(there.load(sheet_, posts));
        // The stations enter different values, 85 against 90 or 良 against 优, so an overwrite would
        // show in the snapshot. The note case leaves `edited` false: a new explanation alone must
        // be enough to clash with the first station's change.
        const auto change = [&](ScoreSave& save, const QString& what, const QString& who) {
            if (what == u"score"_s)
                type(save, who == u"甲"_s ? 85 : 90);
            else if (what == u"note"_s)
                save.scores[0].note = who + u"的说明"_s;
            else if (what == u"grade"_s)
                pick(save, who == u"甲"_s ? u"良"_s : u"优"_s, who == u"甲"_s ? u"85"_s : u"100"_s, safety_);
            else
                save.opinion = who + u"的意见"_s;
        };
        change(mine, first, u"甲"_s);
        change(theirs, second, u"乙"_s);
        // The second station's other entry, which the refusal drops as well.
        if (second == u"grade"_s || second == u"opinion"_s)
            type(theirs, 60);
        else
            pick(theirs, u"差"_s, u"60"_s, safety_);
        {
            // The outer transaction keeps the first station's save uncommitted. Without a server
            // the second station is expected to fail on the database itself, with a DbError, until
            // held.commit(); on a server that attempt is left out.
            platform::Transaction held(f_.db());
            here.save(mine, posts);
            if (!f_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.save(theirs, posts));
            held.commit();
        }
        // Taken after the commit, so it holds the first station's change and nothing of the
        // second's.
        const QStringList before = stored();
        try {
            // The same entries go in again, still with the values read before the first station's
            // change. With the transaction over, the refusal must now be the rule about changed
            // rows.
            there.save(theirs, posts);
            QFAIL("saved over the first station's change");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(stored(), before);
    }

    // A save that leaves a score as listed does not write it: the score the
    // other station saved meanwhile stays, with its item score.
    void anUntouchedScoreKeepsAnotherStationsScore()
    {
        f_.db().exec(u"UPDATE 考评打分表 SET 分值 = 500.5, 已打分 = 1 WHERE 考评表ID = ? AND 岗位编号 = 'GW001'"_s, {service_});
        ScoreEntryService here(f_.session());
        const auto station = f_.otherStation();
        station->user = f_.session().user;
        ScoreEntryService there(*station);
        const QStringList posts = here.myPosts();
        ScoreSave mine = asListed(here.load(sheet_, posts));
        // Stays as listed: its score entry still carries 500.5 with `edited` false. Writing it
        // would put 500.5 back over the 77.25 saved just before.
        const ScoreSave theirs = asListed(there.load(sheet_, posts));
        QCOMPARE(theirs.scores.size(), 1);
        type(mine, 77.25);
        here.save(mine, posts);
        there.save(theirs, posts);
        QCOMPARE(one(u"SELECT 分值 || '|' || czydh FROM 考评打分表 WHERE 考评表ID = %1 AND 岗位编号 = 'GW001' COLLATE BINARY"_s
                         .arg(service_)),
                 u"77.25|0001"_s);
        // 77.25 × 100% × 60% × 100% = 46.35; the 独评 row is unscored and adds nothing.
        QCOMPARE(one(u"SELECT printf('%.2f', 分值) FROM 考评表 WHERE ID = %1"_s.arg(service_)), u"46.35"_s);
    }

    void twoPostsGetTheSameScore()
    {
        const qint64 sheet = testing::addSheet(f_, {.number = u"KP01-T-3"_s});
        const qint64 line = testing::addLine(f_, sheet, {.item = u"服务质量"_s, .weight = 40});
        testing::addScoreRow(f_, sheet, line, {.dept = u"0101"_s, .post = u"GW002"_s, .group = u"独评"_s,
                                               .weight = 50});
        testing::addScoreRow(f_, sheet, line, {.dept = u"0103"_s, .post = u"GW004"_s, .group = u"独评"_s,
                                               .weight = 50});
        // She logs in under GW004, yet GW002's row is expected to be filled too, so myPosts has to
        // return more than the current post.
        as(u"0002"_s, u"王芳"_s, u"0103"_s, u"GW004"_s);
        ScoreEntryService s(f_.session());
        s.save({.sheetId = sheet, .scores = {{line, 80.0, QString()}}}, s.myPosts());
        QCOMPARE(one(u"SELECT GROUP_CONCAT(printf('%g', 分值)) FROM 考评打分表 WHERE 考评表ID = %1 AND 已打分 = 1"_s.arg(line)),
                 u"80,80"_s);
        // 80 × 50% + 80 × 50% = 80.00. The weights are those of the score rows; the line's own 40
        // does not enter.
        QCOMPARE(one(u"SELECT printf('%.2f', 分值) FROM 考评表 WHERE ID = %1"_s.arg(line)), u"80.00"_s);
        // Saving again, as listed, keeps the same.
        s.save({.sheetId = sheet, .scores = {{line, 80.0, QString(), s.load(sheet).items.at(0).read}}}, s.myPosts());
        // The item score is worked out anew from the rows, not added to what is there, so it stays
        // at 80.00 instead of growing to 160.00.
        QCOMPARE(one(u"SELECT printf('%.2f', 分值) FROM 考评表 WHERE ID = %1"_s.arg(line)), u"80.00"_s);
    }
};

// Runs on a QCoreApplication, as no case here opens a window. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestScoreEntryService)
#include "test_ScoreEntryService.moc"
