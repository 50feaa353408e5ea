/*
 * Exercises SetupService and the free functions behind its editors against a test database. The
 * tests mostly save through the service and then read the raw rows with SQL, so a mistake shared
 * by the service's writing and reading would still show. A function ending in _data supplies the
 * rows for the test of the same name. The session is shared state: services are built on it, and
 * changing its user in mid-test changes what an existing service may write. init() puts database,
 * clock and user back to a known start before each test and data row.
 */
#include "evaluation/setup/SetupService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::setup;

// Lets the test tables carry this type as a column: addColumn and QFETCH pass values through
// QVariant, which has to know the type.
Q_DECLARE_METATYPE(evaluation::setup::ScoringMode)
Q_DECLARE_METATYPE(evaluation::setup::ItemProblem)

// Evaluation systems and their items: the scoring modes and save checks,
// the totals and row heights, headers, employee categories, quotes and the
// post that may write.
class TestSetupService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // A reference into the session, not a copy, so writing to it changes the user that services
    // already built on that session see.
    shell::CurrentUser& user() { return fixture_.session().user; }

    void at(const QString& code, const QString& dept, const QString& post)
    {
        // Clears the whole user first, so nothing set for the previous user survives into the next
        // one.
        user() = {};
        user().CurrentUserCode = code;
        user().CurrentDeptCode = dept;
        user().CurrentPostCode = post;
    }
    // Joins the returned values with '|', so two rows of one column read as "01,03|NULL". Queries
    // wrap nullable columns in COALESCE, because in SQL a single NULL operand turns a whole ||
    // chain into NULL.
    QString one(const QString& sql) { return fixture_.directly(sql).join(u'|'); }

    // Leaves period, remark and employee categories at their defaults. headerNewThenSaved relies
    // on this when it expects NULL for remark and categories.
    static SystemHeader header(const QString& number, const QString& name, const QString& type = u"针对岗位考核"_s)
    {
        SystemHeader h;
        h.number = number;
        h.name = name;
        h.type = type;
        h.startDate = QDate(2026, 10, 1);
        return h;
    }
    // Given a name and numeric texts for weight and full mark, this editor passes the save checks.
    // A test can therefore spoil one field and know that the reported problem comes from it.
    static ItemEditor directItem(const QString& name, const QString& weight, const QString& fullMark)
    {
        ItemEditor e;
        e.number = u"X1"_s;
        e.name = name;
        e.description = u"说明"_s;
        e.weight = weight;
        e.dataType = u"主观数据"_s;
        e.dataCode = u"00 无"_s;
        e.mode = ScoringMode::Direct;
        e.directFullMark = fullMark;
        return e;
    }

private slots:
    // QTest calls this before every test function and again before every data row, so ids, counts
    // and users never carry over from one row to the next.
    void init()
    {
        fixture_.reset();
        // voidSystem stamps the end date from this clock; writesBelongToTheSystemsPost compares
        // against exactly this moment.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)));
        at(u"0002"_s, u"0103"_s, u"GW004"_s);   // 王芳 at 人力资源部, 经理
    }

    // Most rows fill in both a typed and a chosen full mark, with different values, so the stored
    // one reveals which was used. Band with "7" typed and "90" chosen must store 90; Direct with "
    // 100" typed and "90" chosen must store " 100".
    void scoringModes_data()
    {
        QTest::addColumn<ScoringMode>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("direct");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("typedFullMark");
        QTest::addColumn<QString>("chosenFullMark");   // "-" for none chosen
        QTest::addColumn<QString>("stored");           // "NULL" for Null
        QTest::newRow("分值分 with a chosen score") << ScoringMode::Band << u"分值分"_s << 0 << 0 << u"7"_s << u"90"_s << u"90"_s;
        QTest::newRow("分值分 without a choice") << ScoringMode::Band << u"分值分"_s << 0 << 0 << u"7"_s << u"-"_s << u"NULL"_s;
        QTest::newRow("等级分 stores the grade") << ScoringMode::Grade << u"等级分"_s << 0 << 1 << QString() << u"优"_s << u"优"_s;
        QTest::newRow("直接打分 stores the typed mark untrimmed") << ScoringMode::Direct << u"直接打分"_s << 1 << 0 << u" 100"_s << u"90"_s << u" 100"_s;
    }

    // Follows one mode through the whole chain: caption, flag pair, values to save, database row,
    // and the Item read back.
    void scoringModes()
    {
        QFETCH(ScoringMode, mode);
        QFETCH(QString, caption);
        QFETCH(int, direct);
        QFETCH(int, grade);
        QFETCH(QString, typedFullMark);
        QFETCH(QString, chosenFullMark);
        QFETCH(QString, stored);
        QCOMPARE(scoringModeCaption(mode), caption);
        QCOMPARE(scoringFlags(mode).direct, direct);
        QCOMPARE(scoringFlags(mode).grade, grade);
        // The mode itself is not a column; it is rebuilt from the two flags. Band is 0/0, Grade
        // 0/1 and Direct 1/0, so the mapping has to work in both directions.
        QCOMPARE(scoringModeOf(direct != 0, grade != 0), mode);

        ItemEditor e = directItem(u"项"_s, u"10"_s, typedFullMark);
        e.mode = mode;
        // Two entries stand for a filled list, where a choice is required. The "-" row sets the
        // count back to 0, since an unchosen mark in a filled list would make addItem throw.
        e.fullMarkEntries = 2;
        if (chosenFullMark != u"-"_s)
            e.chosenFullMark = chosenFullMark;
        else
            e.fullMarkEntries = 0;
        const ItemValues v = itemValues(e, true);
        QCOMPARE(v.direct, direct);
        QCOMPARE(v.grade, grade);
        // An unset full mark becomes the text NULL here, matching the COALESCE in the query below,
        // so one expected column serves both comparisons.
        QCOMPARE(v.fullMark.value_or(u"NULL"_s), stored);

        // Stored and read back the same way.
        SetupService s(fixture_.session());
        const qint64 system = s.createSystem(header(u"T1"_s, u"模式"_s));
        const Item item = s.addItem(system, e);
        QCOMPARE(one(u"SELECT 直接打分 || ',' || 等级分值 || ',' || COALESCE(满分值, 'NULL') FROM 考评项目 WHERE 项目ID = %1"_s.arg(item.id)),
                 u"%1,%2,%3"_s.arg(direct).arg(grade).arg(stored));
        QCOMPARE(item.mode(), mode);
    }

    // The field column names what saveChecks spoils. "unchosen", "emptyList" and "nameAndType" are
    // not editor members but combined situations, and an empty field leaves the editor complete.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<ItemProblem>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("complete") << QString() << QString() << ItemProblem::None << QString();
        QTest::newRow("blank number") << u"number"_s << u"  "_s << ItemProblem::NoNumber << u"请输入完整！"_s;
        QTest::newRow("blank name") << u"name"_s << QString() << ItemProblem::NoName << u"请输入完整！"_s;
        // U+3000 is the ideographic space of East Asian input. A text made of it counts as blank,
        // just like one of ordinary spaces.
        QTest::newRow("full-width blank name") << u"name"_s << u"\u3000 \u3000"_s << ItemProblem::NoName << u"请输入完整！"_s;
        QTest::newRow("full-width blank description") << u"description"_s << u"\u3000"_s << ItemProblem::NoDescription
                                                      << u"请输入完整！"_s;
        QTest::newRow("blank description") << u"description"_s << u" "_s << ItemProblem::NoDescription << u"请输入完整！"_s;
        QTest::newRow("blank weight") << u"weight"_s << QString() << ItemProblem::NoWeight << u"请输入完整！"_s;
        QTest::newRow("blank data type") << u"dataType"_s << u" "_s << ItemProblem::NoDataType << u"请选择数据类型！"_s;
        // Shares its message with a blank data type, but the problem value stays distinct.
        QTest::newRow("blank objective data") << u"dataCode"_s << QString() << ItemProblem::NoDataCode << u"请选择数据类型！"_s;
        QTest::newRow("direct mark no number") << u"directFullMark"_s << u"满"_s << ItemProblem::DirectFullMarkNotNumber << u"请输入满分值"_s;
        QTest::newRow("direct mark empty") << u"directFullMark"_s << QString() << ItemProblem::DirectFullMarkNotNumber << u"请输入满分值"_s;
        // The leading blank does not stop the text from counting as a number. It is also kept on
        // saving, as the Direct row of scoringModes_data shows.
        QTest::newRow("direct mark with a leading blank") << u"directFullMark"_s << u" 5"_s << ItemProblem::None << QString();
        QTest::newRow("list with entries, none chosen") << u"unchosen"_s << QString() << ItemProblem::FullMarkNotChosen << u"请选择满分值"_s;
        // With nothing in the list there is nothing to choose, so the missing choice is accepted;
        // such an item is stored with a NULL full mark.
        QTest::newRow("empty list passes") << u"emptyList"_s << QString() << ItemProblem::None << QString();
        // An empty weight is reported as missing, while text that is no number gets its own
        // problem and message.
        QTest::newRow("pasted weight") << u"weight"_s << u"四十"_s << ItemProblem::WeightNotNumber << u"权重分值必须是数字！"_s;
        // Name and data type are both blank here, and the name is the one reported. The order of
        // the checks is therefore part of the expected behaviour.
        QTest::newRow("first failing check wins") << u"nameAndType"_s << QString() << ItemProblem::NoName << u"请输入完整！"_s;
    }

    void saveChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(ItemProblem, problem);
        QFETCH(QString, message);
        ItemEditor e = directItem(u"项"_s, u"40"_s, u"100"_s);
        if (field == u"number"_s) e.number = value;
        if (field == u"name"_s) e.name = value;
        if (field == u"description"_s) e.description = value;
        if (field == u"weight"_s) e.weight = value;
        if (field == u"dataType"_s) e.dataType = value;
        if (field == u"dataCode"_s) e.dataCode = value;
        if (field == u"directFullMark"_s) e.directFullMark = value;
        // Needs the mode switched as well: the list is only looked at outside direct scoring.
        // chosenFullMark stays unset, which is the problem being provoked.
        if (field == u"unchosen"_s) { e.mode = ScoringMode::Grade; e.fullMarkEntries = 3; }
        if (field == u"emptyList"_s) { e.mode = ScoringMode::Band; e.fullMarkEntries = 0; }
        if (field == u"nameAndType"_s) { e.name.clear(); e.dataType.clear(); }
        QCOMPARE(itemProblem(e), problem);
        QCOMPARE(itemProblemText(problem), message);

        // The service refuses what the window would refuse, and writes nothing.
        SetupService s(fixture_.session());
        const qint64 system = s.createSystem(header(u"T1"_s, u"检查"_s));
        if (problem == ItemProblem::None) {
            s.addItem(system, e);
            QCOMPARE(one(u"SELECT COUNT(*) FROM 考评项目 WHERE 标识ID = %1"_s.arg(system)), u"1"_s);
        } else {
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.addItem(system, e));
            QCOMPARE(one(u"SELECT COUNT(*) FROM 考评项目 WHERE 标识ID = %1"_s.arg(system)), u"0"_s);
        }
    }

    // The second argument of itemValues separates adding (true) from updating (false). Adding
    // keeps the blanks around a description, updating trims them; itemsUpdateAndDelete sees the
    // same difference in addItem and updateItem.
    void itemValuesByDataType()
    {
        ItemEditor e = directItem(u"项"_s, u" 12.5 "_s, u"10"_s);
        e.description = u" 两端有空格 "_s;
        e.dataCode = u"K-000001 费用"_s;
        QCOMPARE(itemValues(e, true).dataCode, u"无"_s);     // subjective: whatever the picker shows
        QCOMPARE(itemValues(e, true).description, u" 两端有空格 "_s);
        QCOMPARE(itemValues(e, false).description, u"两端有空格"_s);
        QCOMPARE(itemValues(e, true).weight, 12.5);
        // The leading blank is deliberate: the data type must still be recognised as objective,
        // and the picked code is then stored whole.
        e.dataType = u" 客观数据"_s;
        QCOMPARE(itemValues(e, true).dataCode, u"K-000001 费用"_s);
        // Objective data with nothing picked keeps the full text "00 无", unlike subjective data,
        // which is reduced to "无".
        e.dataCode = u"00 无"_s;
        QCOMPARE(itemValues(e, true).dataCode, u"00 无"_s);
    }

    // Covers how each mode feeds the full-mark total: direct uses the typed mark, band contributes
    // nothing, and grade looks up the score of its chosen grade. The weights of all three are
    // summed regardless of mode, 20 + 30.1 + 50.
    void totals()
    {
        SetupService s(fixture_.session());
        const qint64 system = s.createSystem(header(u"T1"_s, u"合计"_s));
        s.addItem(system, directItem(u"直接"_s, u"20"_s, u"5"_s));           // 20 × 5 / 100 = 1
        ItemEditor band = directItem(u"分值"_s, u"30.1"_s, QString());
        band.mode = ScoringMode::Band;
        s.addItem(system, band);                                              // adds nothing
        ItemEditor graded = directItem(u"等级"_s, u"50"_s, QString());
        graded.mode = ScoringMode::Grade;
        // The editor's own count is what the save check goes by. The standards are inserted only
        // afterwards, because their rows need the id of the saved item.
        graded.fullMarkEntries = 1;
        graded.chosenFullMark = u"优"_s;
        const Item g = s.addItem(system, graded);
        fixture_.db().exec(u"INSERT INTO 项目考评标准 (项目ID, 等级, 分值, 序, 备注) VALUES (?, '优', 90, 1, ''), (?, '良', 80, 2, '')"_s,
                           {g.id, g.id});
        QCOMPARE(s.gradeScore(g.id, u"优"_s), 90.0);
        QCOMPARE(s.gradeScore(g.id, u"差"_s), 0.0);
        // True lists the grade names and false the scores of the same standards, which gives the
        // choices for grade and band scoring.
        QCOMPARE(s.fullMarkEntries(g.id, true), (QStringList{u"优"_s, u"良"_s}));
        QCOMPARE(s.fullMarkEntries(g.id, false), (QStringList{u"90"_s, u"80"_s}));

        ItemTotals t = s.totals(s.items(system));
        QCOMPARE(t.weightsText(), u"100.1"_s);                    // single precision, shortest text
        QCOMPARE(t.fullMarksText(), u"46"_s);                     // 1 + 0 + 50 × 90 / 100
        // A grade that is not among the standards counts 0.
        fixture_.db().exec(u"UPDATE 考评项目 SET 满分值 = '差' WHERE 项目ID = ?"_s, {g.id});
        // The items are read again because totals() works on the list it is given; the earlier
        // list would still hold the old grade.
        t = s.totals(s.items(system));
        QCOMPARE(t.fullMarksText(), u"1"_s);
        // Totals without any items print "0", not an empty text.
        QCOMPARE(ItemTotals{}.fullMarksText(), u"0"_s);
    }

    void rowHeights_data()
    {
        // Every character 100 twips wide, "得" 240 high, the column 1000 wide.
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("height");   // -1: the row keeps its height
        QTest::newRow("one line that fits") << u"123456789"_s << -1;                  // 900 + 90 <= 1000
        QTest::newRow("one line just over") << u"1234567890"_s << 480;               // 1090 -> 2 lines
        QTest::newRow("one line of three widths") << u"12345678901234567890123"_s << 720;   // 2390 -> 3
        QTest::newRow("three short lines") << u"a\r\nb\r\nc"_s << 720;
        QTest::newRow("a final line break counts") << u"a\r\n"_s << 480;
        QTest::newRow("long and short lines") << u"12345678901\r\nb"_s << 720;        // 2 + 1
        // A line of whole column widths: the remainder is taken without the 90.
        QTest::newRow("lines of whole widths") << u"1234567890\r\n12345678901234567890"_s << 720;   // 1 + 2
    }

    void rowHeights()
    {
        QFETCH(QString, description);
        QFETCH(int, height);
        // The measuring function is passed in, so the row arithmetic can be tested with fixed
        // widths and without a font.
        const auto width = [](const QString& t) { return 100.0 * double(t.size()); };
        // No value means the row keeps its height; the table writes that as -1, which no computed
        // height can equal.
        const std::optional<int> h = descriptionRowHeight(description, 1000, 240, width);
        QCOMPARE(h.value_or(-1), height);
    }

    // Number and name are trimmed on saving while the period keeps its blanks. Department, post
    // and czydh are not in the header given to createSystem: they come from the current user.
    void headerNewThenSaved()
    {
        SetupService s(fixture_.session());
        SystemHeader h = header(u"  KP09 "_s, u" 年度考核 "_s);
        h.period = u" 每年 "_s;
        const qint64 id = s.createSystem(h);
        QCOMPARE(one(u"SELECT 体系编号 || ',' || 体系名称 || ',' || 类型 || ',' || 考评负责部门代号 || ',' || 考评岗位代号 || ','"
                     " || 考评周期要求 || ',' || COALESCE(备注, 'NULL') || ',' || COALESCE(被考核岗位类别代号, 'NULL') || ',' || czydh"
                     " || ',' || COALESCE(终止日期, 'NULL') FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(id)),
                 u"KP09,年度考核,针对岗位考核,0103,GW004, 每年 ,NULL,NULL,0002,NULL"_s);
        // Compares the date part alone, leaving open whether a time follows it.
        QCOMPARE(one(u"SELECT substr(启用日期, 1, 10) FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(id)), u"2026-10-01"_s);

        // A second save changes the same row; department and post stay.
        at(u"0009"_s, u"0199"_s, u"GW004"_s);
        // The new user has another department but the same post, which is enough to be allowed to
        // save. czydh then moves to 0009 while the department stays 0103.
        h = s.system(id);
        h.name = u"年度考核（修订）"_s;
        h.remark = u"备"_s;
        s.updateSystem(h, s.system(id));
        // The binary collation makes the number match exactly, and a count of 1 shows that the
        // update did not insert a second row.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评体系标识 WHERE 体系编号 COLLATE BINARY = 'KP09'"_s), u"1"_s);
        QCOMPARE(one(u"SELECT 体系名称 || ',' || 备注 || ',' || 考评负责部门代号 || ',' || czydh FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(id)),
                 u"年度考核（修订）,备,0103,0009"_s);

        // Blank number or name is refused before anything is written.
        h.number = u"   "_s;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.updateSystem(h, s.system(id)));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.createSystem(header(u"K"_s, u" "_s)));
        QCOMPARE(headerProblem(header(u" "_s, u"名"_s)), HeaderProblem::NoNumber);
        QCOMPARE(headerProblem(header(u"K"_s, u" "_s)), HeaderProblem::NoName);
        QCOMPARE(headerProblem(header(u"\u3000"_s, u"名"_s)), HeaderProblem::NoNumber);
        QCOMPARE(headerProblem(header(u"K"_s, u"\u3000\u3000"_s)), HeaderProblem::NoName);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.createSystem(header(u"K"_s, u"\u3000"_s)));
        QCOMPARE(headerProblemText(HeaderProblem::NoNumber), u"请输入体系编号！"_s);
        QCOMPARE(headerProblemText(HeaderProblem::NoName), u"请输入体系名称！"_s);
        // The refused update carried a blank number, so finding KP09 here proves that it left the
        // row alone.
        QCOMPARE(s.system(id).number, u"KP09"_s);
    }

    // Both systems carry the number KP77 on purpose. An update that selected by number instead of
    // id would change both rows, and the second would no longer read NULL.
    void categoriesTouchOnlyTheShownSystem()
    {
        SetupService s(fixture_.session());
        const qint64 a = s.createSystem(header(u"KP77"_s, u"甲"_s));
        const qint64 b = s.createSystem(header(u"KP77"_s, u"乙"_s));
        s.setEmployeeCategories(a, {u"01"_s, u"03"_s});
        QCOMPARE(one(u"SELECT COALESCE(被考核岗位类别代号, 'NULL') FROM 考评体系标识 WHERE 标识ID IN (%1, %2) ORDER BY 标识ID"_s.arg(a).arg(b)),
                 u"01,03|NULL"_s);
        QCOMPARE(s.system(a).categories.value_or(u"NULL"_s), u"01,03"_s);
        // An empty list is stored as NULL, not as an empty text.
        s.setEmployeeCategories(a, {});
        QCOMPARE(one(u"SELECT COALESCE(被考核岗位类别代号, 'NULL') FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(a)), u"NULL"_s);
    }

    // Values containing quotes must come back character for character, both when written and when
    // used to look something up, as gradeScore does with the grade name. The remark would end a
    // statement early if it were pasted into the SQL text.
    void quotesStoredVerbatim()
    {
        SetupService s(fixture_.session());
        SystemHeader h = header(u"K'1"_s, u"O'Neil 体系"_s);
        h.period = u"季'度"_s;
        h.remark = u"'; DROP TABLE 考评项目; --"_s;
        const qint64 id = s.createSystem(h);
        s.setEmployeeCategories(id, {u"0'1"_s});
        QCOMPARE(one(u"SELECT 体系编号 || '|' || 体系名称 || '|' || 考评周期要求 || '|' || 备注 || '|' || 被考核岗位类别代号"
                     " FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(id)),
                 u"K'1|O'Neil 体系|季'度|'; DROP TABLE 考评项目; --|0'1"_s);

        ItemEditor e = directItem(u"名'称"_s, u"10"_s, u"5"_s);
        e.number = u"N'1"_s;
        e.description = u"描'述"_s;
        e.remark = u"备'注"_s;
        // Has to be objective data: for subjective data the code is replaced by "无" and the quotes
        // in it would never reach the database.
        e.dataType = u"客观数据"_s;
        e.dataCode = u"K'2 数'据"_s;
        Item item = s.addItem(id, e);
        QCOMPARE(one(u"SELECT 项目编号 || '|' || 项目名称 || '|' || 标准描述 || '|' || 备注 || '|' || 数据名称代号 FROM 考评项目 WHERE 项目ID = %1"_s.arg(item.id)),
                 u"N'1|名'称|描'述|备'注|K'2 数'据"_s);
        // The update also switches the item from direct to grade scoring, so its full mark now
        // comes from the chosen grade instead of the typed "5".
        e.mode = ScoringMode::Grade;
        e.fullMarkEntries = 1;
        e.chosenFullMark = u"优'秀"_s;
        item = s.updateItem(item, e);
        QCOMPARE(item.fullMark.value_or(QString()), u"优'秀"_s);
        fixture_.db().exec(u"INSERT INTO 项目考评标准 (项目ID, 等级, 分值, 序, 备注) VALUES (?, ?, 88, 1, '')"_s, {item.id, u"优'秀"_s});
        QCOMPARE(s.gradeScore(item.id, u"优'秀"_s), 88.0);
        QCOMPARE(s.items(id).size(), 1);
    }

    // Goes through every writing call on an existing system from a foreign post, then from a user
    // without a post, and finally voids the system from its own post.
    void writesBelongToTheSystemsPost()
    {
        SetupService s(fixture_.session());
        const qint64 id = s.createSystem(header(u"KP5"_s, u"人事"_s));
        const Item item = s.addItem(id, directItem(u"项"_s, u"10"_s, u"5"_s));

        at(u"0001"_s, u"0101"_s, u"GW001"_s);   // another post
        QVERIFY(s.systems().isEmpty() || !std::ranges::any_of(s.systems(), [&](const SystemEntry& e) { return e.id == id; }));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.voidSystem(id));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.updateSystem(s.system(id), s.system(id)));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.setEmployeeCategories(id, {u"01"_s}));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.addItem(id, directItem(u"新"_s, u"1"_s, u"1"_s)));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.updateItem(item, directItem(u"改"_s, u"1"_s, u"1"_s)));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.deleteItem(item));
        // After six refused writes the system is neither voided nor renamed, and the next query
        // finds its single item still under the old name, neither changed, deleted nor joined by
        // another.
        QCOMPARE(one(u"SELECT COALESCE(终止日期, 'NULL') || ',' || 体系名称 FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(id)), u"NULL,人事"_s);
        QCOMPARE(one(u"SELECT 项目名称 FROM 考评项目 WHERE 标识ID = %1"_s.arg(id)), u"项"_s);

        // The superuser has no post: no systems, no writes.
        at(u"超级用户"_s, QString(), QString());
        // Gives the system a blank post so that it equals the superuser's blank post. A plain
        // comparison of the two would match; the service must still list nothing and refuse the
        // write.
        fixture_.db().exec(u"UPDATE 考评体系标识 SET 考评岗位代号 = '' WHERE 标识ID = ?"_s, {id});
        QVERIFY(s.systems().isEmpty());
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.voidSystem(id));

        // The system's own post voids it, and its items stay.
        fixture_.db().exec(u"UPDATE 考评体系标识 SET 考评岗位代号 = 'GW004' WHERE 标识ID = ?"_s, {id});
        at(u"0002"_s, u"0103"_s, u"GW004"_s);
        s.voidSystem(id);
        const QString voided = one(u"SELECT 终止日期 || ',' || czydh FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(id));
        // Matches the start and end only, so the stored time may carry more digits after the
        // seconds. The user code behind the comma is that of whoever voided the system.
        QVERIFY2(voided.startsWith(u"2026-12-13 09:30:15"_s) && voided.endsWith(u",0002"_s), qPrintable(voided));
        // The post matches again, so it is the end date that keeps the system out of the list.
        QVERIFY(!std::ranges::any_of(s.systems(), [&](const SystemEntry& e) { return e.id == id; }));
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评项目 WHERE 标识ID = %1"_s.arg(id)), u"1"_s);
    }

    void itemsUpdateAndDelete()
    {
        SetupService s(fixture_.session());
        const qint64 id = s.createSystem(header(u"KP6"_s, u"项目"_s, u"针对部门考核"_s));
        const Item first = s.addItem(id, directItem(u"一"_s, u"10"_s, u"5"_s));
        ItemEditor e = directItem(u"二"_s, u"20"_s, u"8"_s);
        e.description = u" 多行\r\n描述 "_s;
        e.summary = true;
        const Item second = s.addItem(id, e);
        QCOMPARE(second.description, u" 多行\r\n描述 "_s);
        QVERIFY(second.summary);
        QCOMPARE(second.weight, u"20"_s);
        // Passes the same editor that was used for adding, so the trimmed description comes from
        // the update itself. Only the outer blanks go; the line break inside stays.
        const Item changed = s.updateItem(second, e);
        QCOMPARE(changed.description, u"多行\r\n描述"_s);
        QCOMPARE(one(u"SELECT 标识ID || ',' || 有小结 || ',' || czydh FROM 考评项目 WHERE 项目ID = %1"_s.arg(second.id)),
                 u"%1,1,0002"_s.arg(id));
        const QList<Item> listed = s.items(id);
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.first().id, first.id);
        s.deleteItem(listed.first());
        QCOMPARE(s.items(id).size(), 1);
        // The list was read before the deletion and still holds the item. Deleting or updating
        // through such a stale copy must raise an error instead of quietly affecting no row.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.deleteItem(listed.first()));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.updateItem(listed.first(), e));
    }

    void objectiveDataByType()
    {
        // Empties the table first, so the exact lists and the count below depend on nothing but
        // the three rows inserted next.
        fixture_.db().exec(u"DELETE FROM KG客观数据设置"_s);
        fixture_.db().exec(u"INSERT INTO KG客观数据设置 (K编号, K名称, 对象类别, 流水号) VALUES"
                           " ('K-000002', '岗位数据', '岗位', 2), ('K-000001', '部门数据', '部门', 1), ('K-000003', NULL, '部门', 3)"_s);
        SetupService s(fixture_.session());
        // The type decides which object category is offered, and "00 无" always leads the list. A
        // NULL name leaves the code with its separating blank, "K-000003 ".
        QCOMPARE(s.objectiveData(u"针对部门考核"_s), (QStringList{u"00 无"_s, u"K-000001 部门数据"_s, u"K-000003 "_s}));
        QCOMPARE(s.objectiveData(u"针对岗位考核"_s), (QStringList{u"00 无"_s, u"K-000002 岗位数据"_s}));
        QCOMPARE(s.objectiveData(u"针对供方测评"_s), QStringList{u"00 无"_s});
        // An unknown type is not filtered: the three rows plus "00 无" make 4. The supplier type
        // above is known but has no matching category, so it gets "00 无" alone.
        QCOMPARE(s.objectiveData(u"别的"_s).size(), 4);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSetupService)
#include "test_SetupService.moc"
