/*
 * Checks what a newly reset database holds and how its evaluation tables behave, comparing rows
 * flattened to one text per row. Most reads go through read(), a path apart from the client db()
 * that does the inserts, so those expected texts do not depend on how the client converts values.
 * The demo-data tests change nothing; later ones insert rows and rely on init() having reset the
 * tables. The type test needs no table and checks the mapping between type texts and numbers in
 * both directions.
 */
#include "evaluation/setup/EvaluationOpenTags.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation;

// The evaluation tables of a new embedded database: the demo systems with
// their items, standards, bands, scorers and regions read back by a reader
// of their own, the defaults a new item, sheet and score row take, the
// unique sheet number, and the hand-over types' system type numbers.
class TestEvaluationTables : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // The queries join their columns with || because the result is compared as a list of texts.
    // NOT INDEXED keeps SQLite off the table's indexes, and COLLATE BINARY makes a comparison byte
    // for byte whatever collation the column declares. Nullable columns pass through COALESCE or
    // CASE, since one NULL would turn the joined text into NULL.
    QStringList read(const QString& sql) { return fixture_.directly(sql); }

private slots:
    void init() { fixture_.reset(); }

    void demoSystemsBelongToTheHumanResourcesPost()
    {
        QCOMPARE(read(u"SELECT 体系编号 || ' ' || 体系名称 || ' ' || 类型 || ' ' || 考评负责部门代号 || ' ' || 考评岗位代号"
                      " || ' ' || COALESCE(被考核岗位类别代号, '-') || ' ' || COALESCE(终止日期, '-')"
                      " FROM 考评体系标识 NOT INDEXED ORDER BY 标识ID"_s),
                 (QStringList{u"KP01 管理处季度考核 针对部门考核 0103 GW004 - -"_s,
                              u"KP02 客服岗位月度考核 针对岗位考核 0103 GW004 01 -"_s}));
        // Through the client, as the hub lists them: by the post, bound.
        const platform::Rows rows = db().query(u"SELECT 体系编号 FROM 考评体系标识 WHERE 终止日期 IS NULL"
                                               " AND 考评岗位代号 = ? ORDER BY 标识ID"_s,
                                               {u"GW004"_s});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).text(u"体系编号"_s), u"KP01"_s);
        QCOMPARE(read(u"SELECT s.体系编号 || ' ' || o.对象编号 || ' ' || o.对象名称 FROM 考评对象设置 o NOT INDEXED"
                      " JOIN 考评体系标识 s NOT INDEXED ON s.标识ID = o.体系ID ORDER BY o.ID"_s),
                 (QStringList{u"KP01 0105 阳光花园管理处"_s, u"KP01 0106 翠湖苑管理处"_s,
                              u"KP02 GW012 客服主管"_s, u"KP02 GW011 工程师"_s}));
    }

    // The format %.10g prints a weight of 40 as 40 whether it is stored as integer or real. In the
    // first expected row, 10 is direct scoring on and grading off, and 60,0,40,0,0 gives 上评 60 and
    // 独评 40. The last field has bars of its own, so 100|0|0 is one value.
    void demoItemsOfTheOfficeSystem()
    {
        // name, data type, source, weight, direct, grade, full mark, summary,
        // the five group weights, peer and self switches, superior split.
        QCOMPARE(read(u"SELECT i.项目名称 || '|' || i.数据类型 || '|' || i.数据名称代号 || '|' || printf('%.10g', i.权重)"
                      " || '|' || i.直接打分 || i.等级分值 || '|' || i.满分值 || '|' || i.有小结"
                      " || '|' || printf('%.10g', i.上评) || ',' || printf('%.10g', i.下评) || ',' || printf('%.10g', i.独评) || ',' || printf('%.10g', i.互评) || ',' || printf('%.10g', i.自评)"
                      " || '|' || i.有互评 || i.有自评 || '|' || COALESCE(i.上评权重组成, '-')"
                      " FROM 考评项目 i NOT INDEXED JOIN 考评体系标识 s NOT INDEXED ON s.标识ID = i.标识ID"
                      " WHERE s.体系编号 = 'KP01' COLLATE BINARY ORDER BY i.项目ID"_s),
                 (QStringList{u"服务质量|主观数据|无|40|10|100|1|60,0,40,0,0|00|100|0|0"_s,
                              u"费用控制|客观数据|K-000001 部门报销金额|30|00|100|0|0,0,0,0,0|00|-"_s,
                              u"安全管理|主观数据|无|30|01|优|0|70,0,0,20,10|11|0|100|0"_s}));
        // The objective item's source exists among the objective data items.
        QCOMPARE(read(u"SELECT K名称 FROM KG客观数据设置 NOT INDEXED WHERE K编号 = 'K-000001' COLLATE BINARY"_s),
                 QStringList{u"部门报销金额"_s});
        // 费用控制 has no grade, hence the two spaces, and its bands meet: 20 ends the first and
        // starts the second, which fits a lower bound meaning "at least" and an upper one meaning
        // "below". 安全管理 goes by grade with both bounds NULL, so 优 prints as "-=100".
        QCOMPARE(read(u"SELECT i.项目名称 || ' ' || COALESCE(t.等级, '') || ' ' || CASE WHEN t.大于等于 IS NULL THEN '' ELSE printf('%.10g', t.大于等于) END || '-'"
                      " || CASE WHEN t.小于 IS NULL THEN '' ELSE printf('%.10g', t.小于) END || '=' || printf('%.10g', t.分值) FROM 项目考评标准 t NOT INDEXED"
                      " JOIN 考评项目 i NOT INDEXED ON i.项目ID = t.项目ID ORDER BY i.项目ID, t.序"_s),
                 (QStringList{u"费用控制  0-20=100"_s, u"费用控制  20-50=80"_s, u"费用控制  50-1000000=60"_s,
                              u"安全管理 优 -=100"_s, u"安全管理 良 -=85"_s, u"安全管理 中 -=70"_s,
                              u"安全管理 差 -=50"_s}));
        // The top band ends at 101 because the upper bound is exclusive: with 100 there, a score
        // of 100 would fall outside 优秀.
        QCOMPARE(read(u"SELECT b.等级 || ' ' || printf('%.10g', b.大于等于) || '-' || printf('%.10g', b.小于) FROM 考评结果评判标准 b NOT INDEXED"
                      " JOIN 考评体系标识 s NOT INDEXED ON s.标识ID = b.体系标识ID"
                      " WHERE s.体系编号 = 'KP01' COLLATE BINARY ORDER BY b.排序, b.ID"_s),
                 (QStringList{u"优秀 90-101"_s, u"良好 80-90"_s, u"合格 60-80"_s, u"不合格 0-60"_s}));
    }

    void demoScorersAndRegion()
    {
        // The query covers both demo systems, so 工作态度 appears although it is not an item of KP01.
        // The count further down uses an inner join that drops a scorer whose post and department
        // do not match; 4 therefore means that none of these four was lost.
        QCOMPARE(read(u"SELECT i.项目名称 || ' ' || r.组别 || ' ' || COALESCE(r.对象选择, '-') || ' '"
                      " || r.考评打分部门代号 || ' ' || r.考评打分岗位代号 || ' ' || printf('%.10g', r.权重)"
                      " FROM 项目考评打分部门或岗位 r NOT INDEXED JOIN 考评项目 i NOT INDEXED ON i.项目ID = r.项目ID"
                      " ORDER BY r.ID"_s),
                 (QStringList{u"服务质量 上评 A 全部对象 01 GW001 100"_s, u"服务质量 独评 - 0102 GW003 40"_s,
                              u"安全管理 上评 B 本部门对象 0105 GW006 100"_s,
                              u"工作态度 上评 B 本部门对象 0105 GW006 100"_s}));
        QCOMPARE(read(u"SELECT i.项目名称 || ' ' || a.流水号 || ' ' || a.对象 FROM 考评项目区域对象 a NOT INDEXED"
                      " JOIN 考评项目 i NOT INDEXED ON i.项目ID = a.项目ID"_s),
                 QStringList{u"服务质量 1 0105 阳光花园管理处|0106 翠湖苑管理处"_s});
        // The scorers hold their posts: every scorer post and department exists.
        QCOMPARE(read(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 r NOT INDEXED"
                      " JOIN 岗位信息new p NOT INDEXED ON p.岗位代号 = r.考评打分岗位代号 COLLATE BINARY"
                      " AND p.职能部门代号 = r.考评打分部门代号 COLLATE BINARY"_s),
                 QStringList{u"4"_s});
    }

    void demoGrantsTheEvaluationMenuToTheOrdinaryGroup()
    {
        // Rows come back in rowid order, not in the order of the IN list: 设置考评体系 stands second in
        // the query and last in the result. Seeding the grants in another sequence would break the
        // comparison.
        QCOMPARE(read(u"SELECT FormName FROM GroupPrivilege NOT INDEXED WHERE GroupID = 'G02' COLLATE BINARY"
                      " AND Popedom = 1 AND FormName COLLATE BINARY IN ('考评处理', '设置考评体系', '组织考评',"
                      " '考评数据输入', '被考评者小结输入', '考评结果显示', '考评结果排序', '考评意见', '考评平均分统计')"
                      " ORDER BY rowid"_s),
                 (QStringList{u"考评处理"_s, u"组织考评"_s, u"被考评者小结输入"_s, u"考评数据输入"_s,
                              u"考评结果显示"_s, u"考评结果排序"_s, u"考评意见"_s, u"考评平均分统计"_s,
                              u"设置考评体系"_s}));
        QCOMPARE(read(u"SELECT 授权 FROM 岗位权限设置 NOT INDEXED WHERE 组代号 = 'G02' COLLATE BINARY"
                      " AND 岗位代号 = 'GW004' COLLATE BINARY"_s),
                 QStringList{u"1"_s});
    }

    void newRowsTakeTheirDefaults()
    {
        const qint64 item = db().insert(u"INSERT INTO 考评项目 (标识ID, 项目编号, 项目名称) VALUES (?, ?, ?)"_s,
                                        {1, u"X01"_s, u"新项目"_s}, u"项目ID"_s);
        // An item inserted with three columns gets 0 for the five group weights but NULL for the
        // full mark, so code reading 满分值 has to cope with a missing value.
        QCOMPARE(read(u"SELECT printf('%.10g,%.10g,%.10g,%.10g,%.10g', 上评, 下评, 独评, 互评, 自评) || ' '"
                      " || COALESCE(满分值, 'null') FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s
                      + QString::number(item)),
                 QStringList{u"0,0,0,0,0 null"_s});
        const qint64 sheet = db().insert(u"INSERT INTO 考评表索引 (标识ID, 考评表编号) VALUES (?, ?)"_s,
                                         {1, u"KP01-00000001"_s}, u"考评表ID"_s);
        // The sheet is inserted first because its new ID goes into 考评索引ID here, not into 考评表ID.
        const qint64 row = db().insert(u"INSERT INTO 考评打分表 (考评表ID, 考评索引ID) VALUES (?, ?)"_s,
                                       {1, sheet}, u"打分表ID"_s);
        QCOMPARE(read(u"SELECT 考评结束 || ' ' || COALESCE(排序, 'null') FROM 考评表索引 NOT INDEXED"
                      " WHERE 考评表ID = "_s + QString::number(sheet)),
                 QStringList{u"0 null"_s});
        QCOMPARE(read(u"SELECT 已打分 || ' ' || COALESCE(分值, 'null') FROM 考评打分表 NOT INDEXED WHERE 打分表ID = "_s
                      + QString::number(row)),
                 QStringList{u"0 null"_s});
        // A grade name is a full mark too: the column keeps text.
        db().exec(u"UPDATE 考评项目 SET 满分值 = ? WHERE 项目ID = ?"_s, {u"优"_s, item});
        QCOMPARE(read(u"SELECT 满分值 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(item)),
                 QStringList{u"优"_s});
    }

    void sheetNumbersAreUnique()
    {
        db().insert(u"INSERT INTO 考评表索引 (标识ID, 考评表编号) VALUES (?, ?)"_s, {1, u"KP01-00000007"_s},
                    u"考评表ID"_s);
        // The second insert names another system, 2, with the same number, so the number has to be
        // unique across the table and not just within a system. The count of 1 shows that the
        // refused row left nothing and that the demo data starts without sheets.
        QVERIFY_THROWS_EXCEPTION(platform::AppError,
                                 db().insert(u"INSERT INTO 考评表索引 (标识ID, 考评表编号) VALUES (?, ?)"_s,
                                             {2, u"KP01-00000007"_s}, u"考评表ID"_s));
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评表索引 NOT INDEXED"_s), QStringList{u"1"_s});
    }

    // Numbers 1 to 4 belong to the known texts; the unknown and the empty text give 0. The last
    // column is false just for 3 and 4, so an unknown type is still offered the full set of
    // groups.
    void systemTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("allGroups");
        QTest::newRow("departments") << u"针对部门考核"_s << 1 << true;
        QTest::newRow("posts") << u"针对岗位考核"_s << 2 << true;
        QTest::newRow("suppliers") << u"针对供方测评"_s << 3 << false;
        QTest::newRow("contracts") << u"合同执行情况考评"_s << 4 << false;
        QTest::newRow("unknown text") << u"部门"_s << 0 << true;
        QTest::newRow("empty") << QString() << 0 << true;
    }

    void systemTypes()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(bool, allGroups);
        const ScorerSetupOpenTags tags = ScorerSetupOpenTags::of(7, text, 12, u"服务质量"_s);
        QCOMPARE(tags.标识ID, 7);
        QCOMPARE(tags.项目ID, 12);
        QCOMPARE(tags.类型, text);
        QCOMPARE(tags.typeNumber(), number);
        QCOMPARE(tags.offersAllGroups(), allGroups);
        // Maps the number back to text. For 部门 the tags keep the text as given, but number 0 has
        // no text of its own, so the way back yields an empty string and not 部门.
        if (number != 0)
            QCOMPARE(systemTypeText(tags.类型号), text);
        else
            QVERIFY(systemTypeText(tags.类型号).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEvaluationTables)
#include "test_EvaluationTables.moc"
