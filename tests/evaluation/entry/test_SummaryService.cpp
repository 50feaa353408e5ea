/*
 * Exercises SummaryService on a test database: listing a post's sheets, saving summary texts and
 * submitting a sheet. Qt Test runs init before each test and each data row, so every case starts
 * from the same three sheets and a login at post GW006. The tests call the service and then read
 * the tables with plain SQL, so a wrong result in the service's own lists cannot hide a wrong
 * write. Refusals are told apart by their text or number, and each is followed by a check of what
 * is left in the tables.
 */
#include "evaluation/entry/SummaryService.h"
#include "evaluation/SheetFixture.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using evaluation::entry::SummaryService;

// The evaluated post's self-summaries: lists, the save and the guarded
// submission, read back through SQLite's own library.
class TestSummaryService : public QObject {
    Q_OBJECT
    testing::TestDb f_;
    // The sheet most tests work on, with a_ and b_ its two lines flagged for a summary. Its third
    // line is not flagged and has no field here.
    qint64 sheet_ = 0;
    qint64 a_ = 0;
    qint64 b_ = 0;

    // Joins the result into one string, so a query for two lines compares as "x,y". Queries on
    // texts that may be NULL turn it into '-' first, which keeps NULL distinct from an empty text.
    QString one(const QString& sql) { return f_.directly(sql).join(u','); }
    // Logs in the same person each time and changes only the post. A service built before the call
    // is expected to follow the new post, as several tests go on using theirs.
    void at(const QString& post)
    {
        f_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"阳光花园管理处"_s, QString());
        f_.session().user.CurrentPostCode = post;
    }

private slots:
    void init()
    {
        f_.reset();
        // Submission stamps the sheet with this time; submission() expects it back as 2026-12-22
        // 16:05:07.000.
        f_.clock().fix(QDateTime(QDate(2026, 12, 22), QTime(16, 5, 7)));
        sheet_ = testing::addSheet(f_, {.number = u"KP01-S-1"_s});
        // a_ is added before b_, and the checks that sort by ID expect its text first.
        a_ = testing::addLine(f_, sheet_, {.item = u"服务质量"_s, .weight = 40, .summary = true});
        b_ = testing::addLine(f_, sheet_, {.item = u"费用控制"_s, .weight = 30, .summary = true});
        testing::addLine(f_, sheet_, {.item = u"安全管理"_s, .weight = 30});
        // A sheet of another post, and one without summary items.
        testing::addLine(f_, testing::addSheet(f_, {.number = u"KP01-S-2"_s, .summaryPost = u"GW007"_s}),
                         {.item = u"服务质量"_s, .summary = true});
        testing::addLine(f_, testing::addSheet(f_, {.number = u"KP01-S-3"_s}), {.item = u"安全管理"_s});
        at(u"GW006"_s);
    }

    // Of the three sheets only one has both the login's post and a flagged line, hence one
    // pending; two of its three lines are flagged, hence two items.
    void listsTheLoginPostsSheets()
    {
        SummaryService s(f_.session());
        const auto pending = s.pending();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].sheetId, sheet_);
        QCOMPARE(pending[0].体系名称, u"管理处季度考核"_s);
        QVERIFY(s.submitted().isEmpty());
        QCOMPARE(s.items(sheet_).size(), 2);
        at(u"GW007"_s);
        QCOMPARE(s.pending().size(), 1);
        QVERIFY(s.pending()[0].sheetId != sheet_);
    }

    void saveKeepsTextsAsTypedAndBlanksAsNull()
    {
        SummaryService s(f_.session());
        // The outer spaces, the line break and the quotes must all survive, while b_'s three
        // spaces count as no summary and are stored as NULL.
        s.save(sheet_, {{a_, u"  第一行\r\n第二行 '引号' "_s}, {b_, u"   "_s}});
        QCOMPARE(one(u"SELECT 小结 FROM 考评表 WHERE ID = %1"_s.arg(a_)), u"  第一行\r\n第二行 '引号' "_s);
        QCOMPARE(one(u"SELECT COALESCE(小结, '-') FROM 考评表 WHERE ID = %1"_s.arg(b_)), u"-"_s);
        // Another post's sheet is refused, and nothing is written.
        at(u"GW007"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.save(sheet_, {{a_, u"别人的"_s}}));
        QCOMPARE(one(u"SELECT 小结 FROM 考评表 WHERE ID = %1"_s.arg(a_)), u"  第一行\r\n第二行 '引号' "_s);
    }

    // A sheet submitted, or handed to another post, while the save is under
    // way takes none of the lines: each line's write carries the condition.
    void saveRefusedWhenTheSheetChangesMeanwhile_data()
    {
        // The change is a piece of SQL, put after SET in the trigger below.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("submitted") << u"考评小结提交日期 = '2026-12-22 16:00:00'"_s
                                   << u"该考评表的小结已经提交，不能再修改。"_s;
        QTest::newRow("another post") << u"考评小结岗位 = 'GW007'"_s << u"该考评表的小结不由您的岗位填写。"_s;
    }
    void saveRefusedWhenTheSheetChangesMeanwhile()
    {
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        if (f_.onServer())
            QSKIP("the change in between is injected with an SQLite trigger");
        // The trigger fires on the write of a_, the first line handed to save, so the sheet's row
        // changes after the save has begun and before it is complete.
        f_.db().exec(u"CREATE TRIGGER 测试其间提交 AFTER UPDATE OF 小结 ON 考评表 WHEN NEW.ID = %1"
                     " BEGIN UPDATE 考评表索引 SET %2 WHERE 考评表ID = %3; END"_s.arg(a_).arg(change).arg(sheet_));
        SummaryService s(f_.session());
        // Caught by hand because the refusal's text is compared too, not just its type.
        try {
            s.save(sheet_, {{a_, u"第一项"_s}, {b_, u"第二项"_s}});
            QFAIL("saved");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), refusal);
        }
        // The write of a_ had set off the trigger, so '-' for a_ shows that the refused save was
        // rolled back whole.
        QCOMPARE(one(u"SELECT COALESCE(小结, '-') FROM 考评表 WHERE ID IN (%1, %2) ORDER BY ID"_s.arg(a_).arg(b_)),
                 u"-,-"_s);
    }

    // The evaluated person at two stations: the first saves a summary while
    // the second waits for its transaction. The second's save of that line
    // is then refused and none of its lines is stored; a line it left as
    // listed is not written, so the first's summary stays.
    void aSummaryChangedAtAnotherStation_data()
    {
        QTest::addColumn<QString>("listed");     // a's summary before both stations listed it
        QTest::addColumn<QString>("second");     // what the second station types into a
        QTest::addColumn<bool>("refused");
        QTest::newRow("typed over") << QString() << u"乙写的"_s << true;
        QTest::newRow("cleared over") << u"原来的"_s << QString() << true;
        // The text equals what was listed, so a_ is skipped and only the second item is written.
        QTest::newRow("left as listed") << u"原来的"_s << u"原来的"_s << false;
    }
    void aSummaryChangedAtAnotherStation()
    {
        QFETCH(QString, listed);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        // Stored before either station lists its items, so both start from the same text.
        if (!listed.isEmpty())
            f_.db().exec(u"UPDATE 考评表 SET 小结 = ? WHERE ID = ?"_s, {listed, a_});
        SummaryService here(f_.session());
        const auto station = f_.otherStation();
        // With the same user at the same post, the second station can only be refused over the
        // changed line.
        station->user = f_.session().user;
        SummaryService there(*station);
        // Builds save's input from a listing and carries each item's read value along, which the
        // shorter {id, text} lists in the other tests leave out.
        const auto textsOf = [](const QList<evaluation::entry::SummaryItem>& items) {
            QList<evaluation::entry::SummaryText> texts;
            for (const auto& i : items)
                texts << evaluation::entry::SummaryText{i.lineId, i.小结, i.read};
            return texts;
        };
        QList<evaluation::entry::SummaryText> mine = textsOf(here.items(sheet_));
        QList<evaluation::entry::SummaryText> theirs = textsOf(there.items(sheet_));
        QCOMPARE(mine.size(), 2);
        mine[0].text = u"甲写的"_s;
        theirs[0].text = second;
        theirs[1].text = u"乙的第二项"_s;
        {
            // Keeps the first station's save uncommitted. On SQLite the second station's save then
            // fails with a DbError, a database failure and not yet a refusal by rule.
            platform::Transaction held(f_.db());
            here.save(sheet_, mine);
            if (!f_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.save(sheet_, theirs));
            held.commit();
        }
        if (refused) {
            // Sends the same list again after the commit, so its read values are older than the
            // row now stored.
            try {
                there.save(sheet_, theirs);
                QFAIL("saved over the first station's summary");
            } catch (const platform::RuleError& e) {
                // The number singles out this refusal, since a wrong post or a submitted sheet
                // raises a RuleError as well.
                QCOMPARE(e.number(), platform::rowChangedSinceReadError);
            }
        } else {
            there.save(sheet_, theirs);
        }
        // When refused, b_ stays NULL although nobody else had changed it: one stale line stops
        // the whole save.
        QCOMPARE(one(u"SELECT COALESCE(小结, '-') FROM 考评表 WHERE ID IN (%1, %2) ORDER BY ID"_s.arg(a_).arg(b_)),
                 refused ? u"甲写的,-"_s : u"甲写的,乙的第二项"_s);
    }

    // Submission guards: a missing summary, twice, from another post.
    void submission_data()
    {
        QTest::addColumn<QString>("second");     // summary of b
        QTest::addColumn<QString>("post");
        // How often submit is called; a refusal is expected on the last call only.
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("complete") << u"已写"_s << u"GW006"_s << 1 << QString();
        QTest::newRow("missing") << QString() << u"GW006"_s << 1 << u"还有项目的小结没有输入，请输入"_s;
        QTest::newRow("twice") << u"已写"_s << u"GW006"_s << 2 << u"该考评表的小结已经提交，不能再修改。"_s;
        QTest::newRow("another post") << u"已写"_s << u"GW007"_s << 1 << u"该考评表的小结不由您的岗位填写。"_s;
    }
    void submission()
    {
        QFETCH(QString, second);
        QFETCH(QString, post);
        QFETCH(int, times);
        QFETCH(QString, refusal);
        SummaryService s(f_.session());
        // Saved while still at GW006, so in the "another post" row it is the submission that meets
        // the wrong post.
        s.save(sheet_, {{a_, u"已写"_s}, {b_, second}});
        at(post);
        for (int i = 1; i <= times; ++i) {
            if (i == times && !refusal.isEmpty()) {
                // Moves to the next day before the call that must fail, so a stamp written by it
                // would differ from the first one.
                f_.clock().fix(QDateTime(QDate(2026, 12, 23), QTime(8, 0)));
                try {
                    s.submit(sheet_);
                    QFAIL("submitted");
                } catch (const platform::RuleError& e) {
                    QCOMPARE(e.description(), refusal);
                }
            } else {
                s.submit(sheet_);
            }
        }
        const QString stamp = one(u"SELECT COALESCE(考评小结提交日期, '-') FROM 考评表索引 WHERE 考评表ID = %1"_s.arg(sheet_));
        // "complete" and "twice" keep the first day's stamp; "missing" and "another post" leave
        // none.
        QCOMPARE(stamp, times == 2 || refusal.isEmpty() ? u"2026-12-22 16:05:07.000"_s : u"-"_s);
        if (times == 2) {
            // A submitted sheet takes no more summaries.
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.save(sheet_, {{a_, u"改"_s}}));
            QCOMPARE(s.submitted().size(), 1);
            QVERIFY(s.pending().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestSummaryService)
#include "test_SummaryService.moc"
