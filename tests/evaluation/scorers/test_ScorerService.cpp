/*
 * Runs ScorerService on the demo database of a test fixture and checks what it stores. Before each
 * test, and each data row, init() rebuilds the data, logs the user in and fixes the clock, so
 * changes do not carry over. A slot finds an item's key by name, calls the service and reads the
 * tables past the client with one() or snapshot(). Refusals and failures are proved by taking a
 * snapshot before the call and comparing it afterwards. The weight arithmetic is static in the
 * service and is checked without the database.
 */
#include "evaluation/scorers/ScorerService.h"
#include "evaluation/setup/SetupAccess.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Transaction.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace evaluation::scorers;

namespace {

// "部门/对象选择/权重/区域" per listed row.
QList<ListedScorer> listedRows(const QStringList& lines)
{
    QList<ListedScorer> rows;
    for (const QString& line : lines) {
        // value() gives an empty string for a part that is not there, and a closing slash gives an
        // empty region: "…/本部门对象/60/" splits into four parts, the last one empty.
        const QStringList f = line.split(u'/');
        rows.append({f.value(0), f.value(1), f.value(2), f.value(3)});
    }
    return rows;
}

} // namespace

// The scorers of an evaluation item on the demo's systems, as 王芳 (GW004,
// responsible for both systems) keeps them.
class TestScorerService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // The client's own connection, which the service under test also works through;
    // fixture_.directly() reads outside it.
    platform::Db& db() { return fixture_.db(); }

    qint64 item(const QString& name)
    {
        return db().scalar(u"SELECT 项目ID FROM 考评项目 WHERE 项目名称 = ?"_s, {name}).toLongLong();
    }
    // Rows are joined with commas, so a query that finds two rows gives "a,b" and fails a
    // comparison with one value. The SELECT DISTINCT checks rely on this to prove that all rows
    // hold the same stamp.
    QString one(const QString& sql) { return fixture_.directly(sql).join(u','); }
    // Everything the scorer set-up writes, read past the client.
    QString snapshot()
    {
        // In SQL a NULL joined with || makes the whole text NULL, so columns that may be empty are
        // written as '-'; otherwise one empty column would hide changes in the rest of its row.
        // Rows are ordered by key to keep two snapshots comparable. The operator and time stamps
        // are not part of the text. A column newly written by the service has to be added here, or
        // a partial write to it would go unnoticed.
        return fixture_
                   .directly(u"SELECT 项目ID || ':' || IFNULL(上评,'-') || ',' || IFNULL(独评,'-') || ',' || IFNULL(互评,'-')"
                             " || ',' || IFNULL(自评,'-') || ',' || IFNULL(下评,'-') || ',' || IFNULL(有互评,'-') || ','"
                             " || IFNULL(本部门互评,'-') || ',' || IFNULL(有自评,'-') || ',' || IFNULL(上评权重组成,'-')"
                             " || ',' || IFNULL(下评权重组成,'-') FROM 考评项目 NOT INDEXED ORDER BY 项目ID"_s)
                   .join(u';')
            + u'#'
            + fixture_
                  .directly(u"SELECT ID || ':' || 项目ID || ',' || 组别 || ',' || IFNULL(对象选择,'-') || ','"
                            " || 考评打分部门代号 || ',' || 考评打分岗位代号 || ',' || IFNULL(权重,'-') || ','"
                            " || IFNULL(对象组ID,'-') || ',' || IFNULL(对象,'-') FROM 项目考评打分部门或岗位 NOT INDEXED ORDER BY ID"_s)
                  .join(u';')
            + u'#'
            + fixture_
                  .directly(u"SELECT 对象ID || ':' || 项目ID || ',' || 流水号 || ',' || 对象"
                            " FROM 考评项目区域对象 NOT INDEXED ORDER BY 对象ID"_s)
                  .join(u';');
    }
    // The region fields stay unset, which suits choices A and B; for choice C the caller must fill
    // in the region's key and its departments as read.
    static ScorerInput scorer(const QString& group, const QString& choice, const QString& weight,
                              const QString& dept = u"0105"_s, const QString& post = u"GW006"_s)
    {
        ScorerInput in;
        in.组别 = group;
        in.部门代号 = dept;
        in.岗位代号 = post;
        in.对象选择 = choice;
        in.权重 = weight;
        return in;
    }
    // The five group weights in the order the service takes them: 上评, 独评, 互评, 自评, 下评. The defaults
    // 60 and 40 are what the demo item 服务质量 already holds, so a test that needs a change passes
    // another second value.
    static QStringList cells(const QString& independent = u"40"_s) { return {u"60"_s, independent, u"0"_s, u"0"_s, u"0"_s}; }

private slots:
    void init()
    {
        // The reset comes first because the login and the post belong to the session of the fresh
        // fixture. The post decides whether writes are allowed: with GW003 instead they are
        // refused, as otherPostsAreRefused() shows. The fixed time is what the stamp checks expect
        // as "2026-12-13 09:30:00.000".
        fixture_.reset();
        fixture_.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人力资源部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW004"_s;
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    }

    void demoItem()
    {
        ScorerService s(fixture_.session());
        const GroupWeights g = s.groupWeights(item(u"服务质量"_s));
        QVERIFY(g.exists);
        QCOMPARE(g.上评, 60.0);
        QCOMPARE(g.独评, 40.0);
        QCOMPARE(s.scorerCount(item(u"服务质量"_s), groups::上评), 1);
        const QList<ScorerRow> superior = s.scorers(item(u"服务质量"_s), groups::上评);
        QCOMPARE(superior.size(), 1);
        QCOMPARE(superior[0].部门名称, u"总公司"_s);
        QCOMPARE(superior[0].岗位代号, u"GW001"_s);
        QCOMPARE(superior[0].对象选择, choices::A);
        // The composition is the three totals for choices A, B and C. A group whose composition
        // was not stored yields an empty optional, not three zeros, as the next line shows.
        QCOMPARE(*s.composition(item(u"服务质量"_s), groups::上评), (QStringList{u"100"_s, u"0"_s, u"0"_s}));
        QVERIFY(!s.composition(item(u"服务质量"_s), groups::下评));
        const PeerSetting peer = s.peer(item(u"安全管理"_s));
        QVERIFY(peer.有互评);
        QCOMPARE(peer.互评, 20.0);
        QCOMPARE(s.self(item(u"安全管理"_s)).自评, 10.0);
        const QList<Region> regions = s.regions(item(u"服务质量"_s));
        QCOMPARE(regions.size(), 1);
        // A region is one text with its departments joined by '|', each as code and name.
        QCOMPARE(regions[0].对象, u"0105 阳光花园管理处|0106 翠湖苑管理处"_s);
        const QList<Department> depts = s.evaluatedDepartments(g.标识ID, u"针对部门考核"_s);
        QCOMPARE(depts.size(), 2);
        // The same evaluation gives no departments when it is asked for as a contract system; the
        // result depends on the system kind passed in.
        QVERIFY(s.evaluatedDepartments(g.标识ID, u"合同执行情况考评"_s).isEmpty());
        const QList<PostEntry> posts = s.posts(u"0102"_s);
        QCOMPARE(posts.size(), 3);
        QCOMPARE(posts[0].text(), u"GW003 经理[李娜]"_s);
        // A post nobody holds keeps its place in the list and shows empty brackets.
        QCOMPARE(posts[2].text(), u"GW009 出纳[]"_s);
    }

    // The B and C totals that make a save ask first, the A sum and the equal weights.
    void weightChecks_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("current");   // the edited row's weight; empty when adding
        QTest::addColumn<QString>("weight");
        QTest::addColumn<bool>("asks");
        const QString d1 = u"0105 阳光花园管理处"_s;
        const QString d2 = u"0106 翠湖苑管理处"_s;
        const QString b = choices::本部门对象;
        const QString c = choices::区域对象;
        const QStringList b6030 = {d1 + u"/本部门对象/60/"_s, d1 + u"/本部门对象/30/"_s};
        // 60 + 30 + 20 = 110 goes over 100 and asks; the next row reaches exactly 100 and does
        // not.
        QTest::newRow("B 60+30 add 20") << b6030 << d1 << b << QString() << QString() << u"20"_s << true;
        QTest::newRow("B 60+30 add 10") << b6030 << d1 << b << QString() << QString() << u"10"_s << false;
        // B totals are kept per department: the 90 already listed belongs to the other one, so the
        // new 90 stands alone.
        QTest::newRow("B other department") << b6030 << d2 << b << QString() << QString() << u"90"_s << false;
        const QStringList b4060 = {d1 + u"/本部门对象/40/"_s, d1 + u"/本部门对象/60/"_s};
        // The listed rows still contain the edited one: 40 + 60 = 100, less the old 40, plus the
        // new 50 gives 110. Without taking off the old weight, the unchanged save in the next row
        // would come to 140 and ask for no reason.
        QTest::newRow("B edit 40 to 50") << b4060 << d1 << b << QString() << u"40"_s << u"50"_s << true;
        QTest::newRow("B edit 40 to 40") << b4060 << d1 << b << QString() << u"40"_s << u"40"_s << false;
        const QStringList c70 = {d1 + u"/区域对象/70/7"_s, d1 + u"/全部对象/90/"_s};
        // C totals go by region, whatever the department: the 70 listed under the first department
        // plus 40 for the second gives 110. The A row of 90 is not counted, or the case with
        // exactly 100 below would ask too.
        QTest::newRow("C same region") << c70 << d2 << c << u"7"_s << QString() << u"40"_s << true;
        QTest::newRow("C other region") << c70 << d2 << c << u"8"_s << QString() << u"40"_s << false;
        QTest::newRow("C exactly 100") << c70 << d2 << c << u"7"_s << QString() << u"30"_s << false;
    }
    void weightChecks()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, department);
        QFETCH(QString, choice);
        QFETCH(QString, region);
        QFETCH(QString, current);
        QFETCH(QString, weight);
        QFETCH(bool, asks);
        const double others = ScorerService::部门区域权重(listedRows(rows), department, choice, region);
        // An empty optional means a new row, so no old weight is taken off.
        const std::optional<QString> edited = current.isEmpty() ? std::nullopt : std::optional<QString>(current);
        QCOMPARE(ScorerService::totalAfterSave(others, edited, weight) > 100, asks);
    }

    void aRowsHaveNoLimit()
    {
        const QList<ListedScorer> rows = listedRows({u"01 总公司/全部对象/80/"_s, u"0101 总经理办公室/全部对象/80/"_s,
                                                     u"0105 阳光花园管理处/本部门对象/50/"_s});
        // 80 + 80 = 160; the B row of 50 stays out of the sum.
        QCOMPARE(ScorerService::全部对象权重(rows), 160.0);
        ScorerService s(fixture_.session());
        const qint64 safety = item(u"安全管理"_s);
        // The caller works out the composition and the service stores it as handed over, so after
        // the second save the item holds 160 for A.
        s.saveScorer(safety, scorer(groups::上评, choices::A, u"80"_s, u"01"_s, u"GW001"_s), {}, {u"80"_s, u"100"_s, u"0"_s});
        s.saveScorer(safety, scorer(groups::上评, choices::A, u"80"_s, u"0101"_s, u"GW002"_s), {}, {u"160"_s, u"100"_s, u"0"_s});
        // Weights come back as "80.0" because the column holds them as real numbers, while the
        // composition is text and keeps "160".
        QCOMPARE(fixture_.directly(u"SELECT 权重 FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 项目ID = "_s
                                   + QString::number(safety) + u" AND 对象选择 = 'A 全部对象' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"80.0"_s, u"80.0"_s}));
        QCOMPARE(one(u"SELECT 上评权重组成 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(safety)),
                 u"160|100|0"_s);
        // The stamps of an insert.
        QCOMPARE(one(u"SELECT DISTINCT CzyDH || ' ' || updatedate FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 项目ID = "_s
                     + QString::number(safety) + u" AND 考评打分部门代号 = '01' COLLATE BINARY"_s),
                 u"0002 2026-12-13 09:30:00.000"_s);
    }

    void equalWeights_data()
    {
        QTest::addColumn<double>("part");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("each");
        QTest::addColumn<QString>("total");
        // The share is rounded to three decimals, but the total is the part that was divided: 3 ×
        // 33.333 would be 99.999, and 100 is reported.
        QTest::newRow("100 over 3") << 100.0 << 3 << u"33.333"_s << u"100"_s;
        QTest::newRow("100 over 6") << 100.0 << 6 << u"16.667"_s << u"100"_s;
        QTest::newRow("50 over 4") << 50.0 << 4 << u"12.5"_s << u"50"_s;
        // No rows means nothing to divide by; both results are 0.
        QTest::newRow("no A rows") << 100.0 << 0 << u"0"_s << u"0"_s;
    }
    void equalWeights()
    {
        QFETCH(double, part);
        QFETCH(int, count);
        QFETCH(QString, each);
        QFETCH(QString, total);
        const EqualWeights w = ScorerService::equalWeights(part, count);
        QCOMPARE(ScorerService::plain(w.each), each);
        QCOMPARE(ScorerService::plain(w.total), total);
    }

    // A stored weight is written without an exponent and reads back through
    // the check of a typed weight as the very value; a total drops what the
    // binary forms of its weights add on.
    void plainNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("total");
        QTest::newRow("whole") << 30.0 << u"30"_s << u"30"_s;
        QTest::newRow("half") << 12.5 << u"12.5"_s << u"12.5"_s;
        QTest::newRow("zero") << 0.0 << u"0"_s << u"0"_s;
        // The sign is dropped in the text. Reading "0" back still equals -0.0, because the two
        // compare equal as doubles.
        QTest::newRow("minus zero") << -0.0 << u"0"_s << u"0"_s;
        QTest::newRow("tiny") << 0.00001 << u"0.00001"_s << u"0.00001"_s;
        QTest::newRow("huge") << 1e16 << u"10000000000000000"_s << u"10000000000000000"_s;
        QTest::newRow("negative tiny") << -0.000025 << u"-0.000025"_s << u"-0.000025"_s;
        // 100 / 3 needs all 17 digits to read back as the same double, while a total is cut to 15
        // significant digits. The same cut turns 30.299999999999997 below into 30.3.
        QTest::newRow("seventeen digits") << 100.0 / 3 << u"33.333333333333336"_s << u"33.3333333333333"_s;
        QTest::newRow("sum with binary noise") << 10.1 + 20.2 << u"30.299999999999997"_s << u"30.3"_s;
        QTest::newRow("rest with binary noise") << 100 - 70.1 << u"29.900000000000006"_s << u"29.9"_s;
    }
    void plainNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, plain);
        QFETCH(QString, total);
        QCOMPARE(ScorerService::plain(value), plain);
        // Comparing optionals uses plain equality, not the tolerance QCOMPARE applies to bare
        // doubles, so the text must give back the very same value.
        QCOMPARE(ScorerService::number(plain), std::optional<double>(value));
        QCOMPARE(ScorerService::plainTotal(value), total);
        // A total's text can itself be entered as a weight, so it too must pass the check of a
        // typed number.
        QVERIFY(ScorerService::number(total));
    }

    void equalWeightsAreStored()
    {
        ScorerService s(fixture_.session());
        const qint64 safety = item(u"安全管理"_s);
        // The composition carries the running A total, 10, 20 and 30 over the three saves; B and C
        // are left empty here.
        const qint64 a = s.saveScorer(safety, scorer(groups::下评, choices::A, u"10"_s), {}, {u"10"_s, u""_s, u""_s});
        const qint64 b = s.saveScorer(safety, scorer(groups::下评, choices::A, u"10"_s, u"0106"_s, u"GW007"_s), {},
                                      {u"20"_s, u""_s, u""_s});
        const qint64 c = s.saveScorer(safety, scorer(groups::下评, choices::A, u"10"_s, u"0102"_s, u"GW003"_s), {},
                                      {u"30"_s, u""_s, u""_s});
        s.applyEqualWeights(safety, {a, b, c}, ScorerService::equalWeights(100, 3).each);
        QCOMPARE(fixture_.directly(u"SELECT 权重 FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 组别 = '下评' COLLATE BINARY"_s),
                 (QStringList{u"33.333"_s, u"33.333"_s, u"33.333"_s}));
        // Spreading equal weights changes the rows and leaves the composition as the last save
        // wrote it: still 30, with the empty parts kept empty.
        QCOMPARE(one(u"SELECT 下评权重组成 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(safety)), u"30||"_s);
    }

    // A weight text that is no number is refused with a message before anything is written.
    void weightTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");   // empty: saved
        // Which message appears depends on the start of the text. "5abc", "1.2.3" and "5'" open
        // with a number other than zero and are quoted back as invalid; an empty text, letters, a
        // lone point and 0.0 count as no weight set.
        QTest::newRow("letters after a number") << u"5abc"_s << u"权重“5abc”不是有效的数字，请重新输入"_s;
        QTest::newRow("point alone") << u"."_s << u"必须设置权重"_s;
        QTest::newRow("empty") << QString() << u"必须设置权重"_s;
        QTest::newRow("letters") << u"abc"_s << u"必须设置权重"_s;
        QTest::newRow("zero written 0.0") << u"0.0"_s << u"必须设置权重"_s;
        QTest::newRow("two points") << u"1.2.3"_s << u"权重“1.2.3”不是有效的数字，请重新输入"_s;
        QTest::newRow("quote") << u"5'"_s << u"权重“5'”不是有效的数字，请重新输入"_s;
        QTest::newRow("decimal") << u"12.5"_s << QString();
    }
    void weightTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        const QString before = snapshot();
        const auto save = [&] { s.saveScorer(service, scorer(groups::上评, choices::B, text), {}, {u"100"_s, u"0"_s, u"0"_s}); };
        const auto independent = [&] { s.saveIndependent(service, scorer(groups::独评, {}, text), {}, u"针对部门考核"_s, cells()); };
        // Superior and independent scorers are saved through different methods and must refuse
        // alike. The snapshot taken before the loop serves both, since a refused first save leaves
        // nothing behind.
        for (const auto& action : {std::function<void()>(save), std::function<void()>(independent)}) {
            if (message.isEmpty()) {
                action();
                continue;
            }
            try {
                action();
                QFAIL("saved");
            } catch (const platform::RuleError& e) {
                QCOMPARE(e.description(), message);
            }
            QCOMPARE(snapshot(), before);
        }
        // A good text is saved by both actions, hence two rows of 12.5.
        if (message.isEmpty())
            QCOMPARE(one(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 权重 = 12.5"_s), u"2"_s);
    }

    void groupWeights()
    {
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        // Columns never filled in are NULL; they must read as 0 and as switched off.
        db().exec(u"UPDATE 考评项目 SET 上评 = NULL, 独评 = NULL, 有互评 = NULL WHERE 项目ID = ?"_s, {service});
        const GroupWeights g = s.groupWeights(service);
        QCOMPARE(g.上评, 0.0);
        QCOMPARE(g.独评, 0.0);
        QVERIFY(!g.有互评);
        // An unknown key is reported through the exists flag and not by an exception, so callers
        // have to look at the flag before using the weights.
        QVERIFY(!s.groupWeights(999999).exists);

        s.saveGroupWeights(service, u"针对部门考核"_s, {u"12.5"_s, u"40"_s, u"0"_s, u"7.25"_s, u"33.333"_s});
        QCOMPARE(one(u"SELECT 上评 || '|' || 独评 || '|' || 互评 || '|' || 自评 || '|' || 下评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s
                     + QString::number(service)),
                 u"12.5|40.0|0.0|7.25|33.333"_s);

        // Supplier and contract systems write the first two only.
        s.saveGroupWeights(service, u"针对供方测评"_s, {u"50"_s, u"50"_s});
        // The 7.25 from the five-cell save is still there, which shows that the cells a supplier
        // system does not have are left alone and not set to 0.
        QCOMPARE(one(u"SELECT 上评 || '|' || 独评 || '|' || 自评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s
                     + QString::number(service)),
                 u"50.0|50.0|7.25"_s);

        // A cell that is no number is refused before the write.
        const QString before = snapshot();
        // The bad text stands behind a good first cell, so a write that went cell by cell would
        // have stored the 10 by then.
        for (const QString& bad : {u"."_s, QString(), u"5abc"_s}) {
            QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                     s.saveGroupWeights(service, u"针对部门考核"_s, {u"10"_s, bad, u"0"_s, u"0"_s, u"0"_s}));
            QCOMPARE(snapshot(), before);
        }
    }

    void independentScorerWithTheGroupWeight()
    {
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        // The demo's own independent scorer, kept for the edit further down.
        const qint64 demo = s.scorers(service, groups::独评).at(0).id;
        // The row and the group weights are saved by one call; the second cell, 120.5, lands in
        // 独评. It is stored although it exceeds 100.
        const qint64 id = s.saveIndependent(service, scorer(groups::独评, {}, u"20.5"_s, u"0104"_s, u"GW005"_s), {},
                                            u"针对部门考核"_s, cells(u"120.5"_s));
        QCOMPARE(one(u"SELECT 独评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(service)), u"120.5"_s);
        QCOMPARE(one(u"SELECT IFNULL(对象选择, 'NULL') || ' ' || 组别 FROM 项目考评打分部门或岗位 NOT INDEXED WHERE ID = "_s
                     + QString::number(id)),
                 u"NULL 独评"_s);
        // Passing a key makes this an edit of that row. Department 0104 is handed in on purpose
        // and must be ignored: the row stays with 0102.
        s.saveIndependent(service, scorer(groups::独评, {}, u"30"_s, u"0104"_s, u"GW008"_s), demo, u"针对部门考核"_s,
                          cells(u"50.5"_s));
        // An edit changes the post and the weight, never the department.
        QCOMPARE(one(u"SELECT 考评打分部门代号 || ' ' || 考评打分岗位代号 || ' ' || 权重 FROM 项目考评打分部门或岗位 NOT INDEXED WHERE ID = "_s
                     + QString::number(demo)),
                 u"0102 GW008 30.0"_s);
        // The sum of what is left after a delete is exact.
        QCOMPARE(ScorerService::plain(ScorerService::sum({u"20.5"_s, u"30"_s})), u"50.5"_s);
        s.deleteScorer(service, id);
        QCOMPARE(s.scorers(service, groups::独评).size(), 1);
        // Deleting the same row again is refused, not passed over in silence, so a station with an
        // old list finds out that the row is gone.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.deleteScorer(service, id));
    }

    void regionScorerRowsFollowTheirRegion()
    {
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        const Region r = s.regions(service).at(0);
        // A region row carries the region's key, the text for the row and, in 区域对象, the region's
        // departments as the caller read them. The last one must match what is stored, or the save
        // is refused as changed since it was read.
        ScorerInput in = scorer(groups::上评, choices::C, u"60"_s);
        in.对象组ID = r.对象ID;
        in.对象 = u"0105 阳光花园管理处"_s;
        in.区域对象 = r.对象;
        const qint64 first = s.saveScorer(service, in, {}, {u"100"_s, u"0"_s, u"40"_s});
        // Changing the region also rewrites the text of the scorer rows tied to it: the first row
        // was saved while the region had both departments and must now show the new one.
        s.updateRegion(service, r, u"0106 翠湖苑管理处"_s);
        in.岗位代号 = u"GW012"_s;
        // The text as read is brought up to date after the change. 对象 still says 0105, yet the row
        // is stored with 0106: the stored text comes from the region and not from the caller.
        in.区域对象 = u"0106 翠湖苑管理处"_s;
        s.saveScorer(service, in, {}, {u"100"_s, u"0"_s, u"40"_s});
        QCOMPARE(fixture_.directly(u"SELECT 对象 FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 对象组ID IS NOT NULL ORDER BY ID"_s),
                 (QStringList{u"0106 翠湖苑管理处"_s, u"0106 翠湖苑管理处"_s}));
        // A and B rows keep no region.
        ScorerInput b = scorer(groups::上评, choices::B, u"50"_s);
        // Leftover region fields on a B row are dropped on saving; both columns must end up NULL.
        b.对象组ID = r.对象ID;
        b.对象 = u"x"_s;
        const qint64 bid = s.saveScorer(service, b, {}, {u"100"_s, u"0"_s, u"40"_s});
        QCOMPARE(one(u"SELECT IFNULL(对象组ID, 'NULL') || IFNULL(对象, 'NULL') FROM 项目考评打分部门或岗位 NOT INDEXED WHERE ID = "_s
                     + QString::number(bid)),
                 u"NULLNULL"_s);
        // A C row needs its region.
        in.对象组ID.reset();
        // The check holds for an edit as well: the key of an existing region row does not make up
        // for the missing region.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.saveScorer(service, in, first, {u"100"_s, u"0"_s, u"40"_s}));
    }

    // Editing a superior or subordinate row changes its post and weight (and,
    // for a region row, its region), keeps its department and choice, writes
    // the group's composition and adds no row.
    void editingAScorerRow_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("choice");
        QTest::newRow("superior, all objects") << groups::上评 << choices::A;
        QTest::newRow("subordinate, own department") << groups::下评 << choices::B;
        QTest::newRow("superior, region") << groups::上评 << choices::C;
    }
    void editingAScorerRow()
    {
        QFETCH(QString, group);
        QFETCH(QString, choice);
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        const Region r = s.regions(service).at(0);
        ScorerInput in = scorer(group, choice, u"30"_s, u"0105"_s, u"GW006"_s);
        if (choice == choices::C) {
            in.对象组ID = r.对象ID;
            in.对象 = in.区域对象 = r.对象;
        }
        // The row to be edited, with a composition that differs in all three parts from the later
        // one, so that old values cannot pass for new.
        const qint64 id = s.saveScorer(service, in, {}, {u"50"_s, u"30"_s, u"20"_s});
        const QString rows = one(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 NOT INDEXED"_s);
        ScorerInput edit = in;
        edit.部门代号 = u"0106"_s;   // not changed by an edit
        edit.岗位代号 = u"GW007"_s;
        edit.权重 = u"45.5"_s;
        // An edit hands back the key it was given; a different key would mean that a row had been
        // added.
        QCOMPARE(s.saveScorer(service, edit, id, {u"60"_s, u"25"_s, u"15"_s}), id);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 NOT INDEXED"_s), rows);
        QCOMPARE(one(u"SELECT 组别 || ',' || 对象选择 || ',' || 考评打分部门代号 || ',' || 考评打分岗位代号 || ','"
                     " || 权重 || ',' || IFNULL(对象组ID, '-') || ',' || IFNULL(对象, '-')"
                     " FROM 项目考评打分部门或岗位 NOT INDEXED WHERE ID = "_s + QString::number(id)),
                 (QStringList{group, choice, u"0105"_s, u"GW007"_s, u"45.5"_s,
                              choice == choices::C ? QString::number(r.对象ID) : u"-"_s,
                              choice == choices::C ? r.对象 : u"-"_s}
                      .join(u',')));
        // Superior and subordinate rows keep their compositions in separate columns of the item.
        const QString column = group == groups::下评 ? u"下评权重组成"_s : u"上评权重组成"_s;
        QCOMPARE(one(u"SELECT "_s + column + u" FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(service)),
                 u"60|25|15"_s);
    }

    // The item's scorer set-up open at two stations, each having read it.
    // The first changes a setting or a row while the second waits for its
    // transaction; the second's write of what the first changed is then
    // refused and nothing of it is stored. A save that leaves as read what
    // the first changed writes nothing over it.
    void aSettingChangedAtAnotherStation_data()
    {
        // Both columns hold action words that act() turns into a call of the service; the last one
        // says whether the second station must be turned away.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        QTest::newRow("group weights") << u"weights"_s << u"weights"_s << true;
        // Saving an independent scorer also writes the group weights, so it has to be refused for
        // their sake even though its own row is new.
        QTest::newRow("independent scorer's group weights") << u"weights"_s << u"independent"_s << true;
        QTest::newRow("peer group") << u"peer"_s << u"peer"_s << true;
        // The peer weight is one of the five group weights: the first station sets it to 20 while
        // the second would write the 0 it had read back over it.
        QTest::newRow("peer weight under the group weights") << u"peer"_s << u"weights"_s << true;
        // The cells 60, 40, 0, 0, 0 are what the second station read, so there is nothing of its
        // own to write. The save goes through, and the 20 from the first station must survive.
        QTest::newRow("peer weight, group weights left") << u"peer"_s << u"weights left"_s << false;
        QTest::newRow("self group") << u"self"_s << u"self"_s << true;
        QTest::newRow("scorer row") << u"row"_s << u"row"_s << true;
        QTest::newRow("scorer row deleted") << u"delete row"_s << u"row"_s << true;
        QTest::newRow("equal weights") << u"row"_s << u"equal"_s << true;
        QTest::newRow("composition") << u"composition"_s << u"composition"_s << true;
        // The second station saves a scorer for a region whose departments it read before the
        // first station changed them.
        QTest::newRow("region's departments") << u"region"_s << u"region row"_s << true;
        QTest::newRow("region's departments at both") << u"region"_s << u"region"_s << true;
        QTest::newRow("region deleted over its departments") << u"region"_s << u"delete region"_s << true;
    }
    void aSettingChangedAtAnotherStation()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        const qint64 service = item(u"服务质量"_s);
        ScorerService here(fixture_.session());
        const auto station = fixture_.otherStation();
        // The same user at both stations, so that a refusal cannot come from the check of the
        // post.
        station->user = fixture_.session().user;
        ScorerService there(*station);
        const Region region = here.regions(service).at(0);
        // A row of the group for the row cases.
        const qint64 row = here.saveScorer(service, scorer(groups::上评, choices::A, u"30"_s), {}, {u"30"_s, u"0"_s, u"0"_s});
        // Both services must read all the settings before either writes: the second then works
        // from the state before the first one's change, which is the situation under test.
        for (ScorerService* s : {&here, &there}) {
            s->groupWeights(service);
            s->peer(service);
            s->self(service);
            s->composition(service, groups::上评);
            s->scorers(service, groups::上评);
            s->regions(service);
        }
        const auto act = [&](ScorerService& s, const QString& what, bool isFirst) {
            // The stations write different values, 50 and 70, so an overwrite by the second would
            // show in the snapshot.
            const QString w = isFirst ? u"50"_s : u"70"_s;
            if (what == u"weights"_s)
                s.saveGroupWeights(service, u"针对部门考核"_s, {w, u"40"_s, u"0"_s, u"0"_s, u"0"_s});
            else if (what == u"weights left"_s)
                s.saveGroupWeights(service, u"针对部门考核"_s, {u"60"_s, u"40"_s, u"0"_s, u"0"_s, u"0"_s});
            else if (what == u"independent"_s)
                s.saveIndependent(service, scorer(groups::独评, {}, u"10"_s, u"0104"_s, u"GW005"_s), {},
                                  u"针对部门考核"_s, {w, u"40"_s, u"0"_s, u"0"_s, u"0"_s});
            else if (what == u"peer"_s)
                s.savePeer(service, true, isFirst ? u"20"_s : u"15"_s, false, u"针对部门考核"_s);
            else if (what == u"self"_s)
                s.saveSelf(service, true, isFirst ? u"20"_s : u"15"_s);
            else if (what == u"row"_s)
                s.saveScorer(service, scorer(groups::上评, choices::A, w), row, {w, u"0"_s, u"0"_s});
            else if (what == u"delete row"_s)
                s.deleteScorer(service, row);
            else if (what == u"equal"_s)
                s.applyEqualWeights(service, {row}, 70);
            else if (what == u"composition"_s)
                s.saveScorer(service, scorer(groups::上评, choices::B, u"10"_s, u"0106"_s, u"GW007"_s), {},
                             {u"30"_s, w, u"0"_s});
            else if (what == u"delete region"_s)
                s.deleteRegion(service, region);
            else if (what == u"region"_s)
                s.updateRegion(service, region, isFirst ? u"0106 翠湖苑管理处"_s : u"0104 工程部"_s);
            else {
                // Reached by "region row". The region is passed as it was read at the start, which
                // is out of date once the other station has changed it.
                ScorerInput in = scorer(groups::上评, choices::C, u"10"_s, u"0106"_s, u"GW007"_s);
                in.对象组ID = region.对象ID;
                in.对象 = in.区域对象 = region.对象;
                s.saveScorer(service, in, {}, {u"30"_s, u"0"_s, u"0"_s});
            }
        };
        {
            // Keeps the first station's change uncommitted. Without a server the second station's
            // write fails with a database error meanwhile; this step is left out on a server. The
            // commit has to come before the real attempt below.
            platform::Transaction held(fixture_.db());
            act(here, first, true);
            if (!fixture_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, act(there, second, false));
            held.commit();
        }
        // Taken after the first change is committed, so the final comparison proves that this
        // change stands untouched, whether the second save was refused or had nothing to write.
        const QString before = snapshot();
        if (refused) {
            try {
                act(there, second, false);
                QFAIL("written over the first station's change");
            } catch (const platform::RuleError& e) {
                // A row deleted meanwhile keeps the refusal of a row gone.
                if (first == u"delete row"_s)
                    QCOMPARE(e.description(), u"该评分人已不存在，请重新打开评分设置"_s);
                else
                    QCOMPARE(e.number(), platform::rowChangedSinceReadError);
            }
        } else {
            act(there, second, false);
        }
        QCOMPARE(snapshot(), before);
    }

    void peerAndSelf()
    {
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        const auto row = [&] {
            return one(u"SELECT 有互评 || ' ' || 互评 || ' ' || 本部门互评 || ' ' || IFNULL(有自评, 'N') || ' ' || 自评"
                       " FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s
                       + QString::number(service));
        };
        // The own-department flag is passed as true both here and for the post system below; a
        // department system stores 0 for it, a post system 1.
        s.savePeer(service, true, u"20"_s, true, u"针对部门考核"_s);
        // A percent sign after the number is accepted: "20.5%" is stored as 20.5.
        s.saveSelf(service, true, u"20.5%"_s);
        QCOMPARE(row(), u"1 20.0 0 1 20.5"_s);
        s.savePeer(service, true, u"15"_s, true, u"针对岗位考核"_s);
        QCOMPARE(row(), u"1 15.0 1 1 20.5"_s);
        // Switching a group off stores weight 0 whatever text comes with it. That text is not
        // checked either, so "abc" for the self group passes in the next line.
        s.savePeer(service, false, u"100"_s, true, u"针对岗位考核"_s);
        s.saveSelf(service, false, u"abc"_s);
        QCOMPARE(row(), u"0 0.0 1 0 0.0"_s);
        const QString before = snapshot();
        // A group that is switched on needs a weight: 0 and an empty text are refused.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.savePeer(service, true, u"0"_s, false, u"针对部门考核"_s));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.saveSelf(service, true, QString()));
        QCOMPARE(snapshot(), before);
    }

    // New regions take the item's largest number plus one.
    void regionNumbering_data()
    {
        QTest::addColumn<int>("made");
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<int>("next");
        // The largest number left is 3, so the next is 4 and the gap at 2 is not filled.
        QTest::newRow("1 2 3, 2 deleted") << 3 << QList<int>{2} << 4;
        // With 2 gone the largest is 1, so 2 is given out a second time. A number is therefore no
        // lasting name for a region; the key 对象ID is.
        QTest::newRow("1 2, 2 deleted") << 2 << QList<int>{2} << 2;
        QTest::newRow("1 to 4, 1 and 2 deleted") << 4 << QList<int>{1, 2} << 5;
        QTest::newRow("none") << 0 << QList<int>{} << 1;
    }
    void regionNumbering()
    {
        QFETCH(int, made);
        QFETCH(QList<int>, deleted);
        QFETCH(int, next);
        ScorerService s(fixture_.session());
        // This item has no regions in the demo data, so numbering starts at 1 and the "none" row
        // can expect 1.
        const qint64 safety = item(u"安全管理"_s);
        QList<Region> regions;
        for (int i = 0; i < made; ++i)
            regions.append(s.addRegion(safety, u"0105 阳光花园管理处"_s));
        // Numbers count from 1 and the list from 0. The list is not shortened by a delete, so the
        // positions stay right for the next number.
        for (int serial : deleted)
            s.deleteRegion(safety, regions[serial - 1]);
        QCOMPARE(s.addRegion(safety, u"0106 翠湖苑管理处"_s).流水号, next);
        QCOMPARE(ScorerService::regionName(u"安全管理"_s, next), u"安全管理 第"_s + QString::number(next) + u'区');
    }

    void regionsToAllItems()
    {
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        const qint64 safety = item(u"安全管理"_s);
        // This item gets a region of its own first, to show that applying replaces what is there
        // and does not add to it.
        s.addRegion(safety, u"0106 翠湖苑管理处"_s);
        s.addRegion(service, u"0106 翠湖苑管理处"_s);
        QCOMPARE(s.applyRegionsToAll(service), 2);
        const QString ofService = u"SELECT 流水号 || ' ' || 对象 FROM 考评项目区域对象 NOT INDEXED WHERE 项目ID = %1 ORDER BY 流水号"_s;
        const QStringList expected = fixture_.directly(ofService.arg(service));
        QCOMPARE(expected.size(), 2);
        QCOMPARE(fixture_.directly(ofService.arg(safety)), expected);
        QCOMPARE(fixture_.directly(ofService.arg(item(u"费用控制"_s))), expected);
        // The other system keeps its own; the copies have keys of their own.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评项目区域对象 NOT INDEXED WHERE 项目ID = "_s + QString::number(item(u"工作态度"_s))),
                 u"0"_s);
        // Three items of the system with two regions each make six different keys; copies sharing
        // a key would give fewer.
        QCOMPARE(one(u"SELECT COUNT(DISTINCT 对象ID) FROM 考评项目区域对象 NOT INDEXED"_s), u"6"_s);

        // An item without regions leaves the others' regions alone.
        const QString before = snapshot();
        // Applying an empty set would wipe the regions of all the other items, so it is refused
        // with a message.
        const qint64 attitude = item(u"工作态度"_s);
        try {
            s.applyRegionsToAll(attitude);
            QFAIL("applied");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), u"当前项目没有设置区域，不能应用到全部项目"_s);
        }
        QCOMPARE(snapshot(), before);
    }

    void copyScorers()
    {
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        const qint64 safety = item(u"安全管理"_s);
        const Region r = s.regions(service).at(0);
        // Only the region's key and departments are set here, not 对象; the row copied below still
        // shows the region's full text, taken from the region.
        ScorerInput in = scorer(groups::下评, choices::C, u"60"_s);
        in.对象组ID = r.对象ID;
        in.区域对象 = r.对象;
        s.saveScorer(service, in, {}, {u"0"_s, u"0"_s, u"100"_s});
        // Marks the source rows with another operator, so the stamp check below can tell that
        // copies carry the copying user and the current time.
        db().exec(u"UPDATE 项目考评打分部门或岗位 SET CzyDH = 'X' WHERE 项目ID = ?"_s, {service});
        s.addRegion(safety, u"0106 翠湖苑管理处"_s);
        fixture_.session().user.CurrentUserCode = u"0002"_s;

        s.copyFrom(service, safety);
        // The target had a peer weight of 20 and a self weight of 10; both are replaced by the
        // source's zeros, along with the switches and the two compositions.
        QCOMPARE(one(u"SELECT 上评 || ' ' || 独评 || ' ' || 互评 || ' ' || 自评 || ' ' || 有互评 || ' ' || 有自评 || ' ' || 上评权重组成"
                     " || ' ' || 下评权重组成 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s
                     + QString::number(safety)),
                 u"60.0 40.0 0.0 0.0 0 0 100|0|0 0|0|100"_s);
        const QString rowsOf = u"SELECT 组别 || ' ' || IFNULL(对象选择, '-') || ' ' || 考评打分岗位代号 || ' ' || 权重 || ' '"
                               " || IFNULL(对象组ID, 'NULL') || ' ' || IFNULL(对象, '-') FROM 项目考评打分部门或岗位 NOT INDEXED"
                               " WHERE 项目ID = %1 ORDER BY ID"_s;
        // The copied region row keeps its departments as text but loses the region key: regions
        // are not copied, and the old key would tie the row to a region of another item.
        QCOMPARE(fixture_.directly(rowsOf.arg(safety)),
                 (QStringList{u"上评 A 全部对象 GW001 100.0 NULL -"_s, u"独评 - GW003 40.0 NULL -"_s,
                              u"下评 C 区域对象 GW006 60.0 NULL 0105 阳光花园管理处|0106 翠湖苑管理处"_s}));
        QCOMPARE(one(u"SELECT DISTINCT CzyDH || ' ' || updatedate FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 项目ID = "_s
                     + QString::number(safety)),
                 u"0002 2026-12-13 09:30:00.000"_s);
        // Each item keeps its own regions.
        QCOMPARE(one(u"SELECT 对象 FROM 考评项目区域对象 NOT INDEXED WHERE 项目ID = "_s + QString::number(safety)),
                 u"0106 翠湖苑管理处"_s);
        QCOMPARE(s.regions(service).size(), 1);

        // A source without scorers leaves the target without any.
        s.copyFrom(item(u"费用控制"_s), safety);
        // Copying replaces rather than adds, so an empty source clears the target's scorers.
        QCOMPARE(s.scorerCount(safety, groups::上评) + s.scorerCount(safety, groups::独评), 0);

        // Copying an item onto itself is refused.
        const QString before = snapshot();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.copyFrom(service, service));
        QCOMPARE(snapshot(), before);
    }

    // Every write checks the user's post against the item's system.
    void otherPostsAreRefused_data()
    {
        QTest::addColumn<int>("action");
        // The position in this list is the action number, so names and actions must be kept in the
        // same order and number; a new write method needs an entry in both, and the loop bound
        // raised.
        const char* names[] = {"group weights", "scorer", "independent", "delete", "equal weights", "peer", "self",
                               "add region", "update region", "delete region", "regions to all", "copy"};
        for (int i = 0; i < 12; ++i)
            QTest::newRow(names[i]) << i;
    }
    void otherPostsAreRefused()
    {
        QFETCH(int, action);
        // Changed before the service is built. The reads that follow still work for this post: the
        // check concerns writing.
        fixture_.session().user.CurrentPostCode = u"GW003"_s;
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        const qint64 row = s.scorers(service, groups::上评).at(0).id;
        const Region region = s.regions(service).at(0);
        const QList<std::function<void()>> actions = {
            [&] { s.saveGroupWeights(service, u"针对部门考核"_s, cells()); },
            [&] { s.saveScorer(service, scorer(groups::上评, choices::A, u"10"_s), {}, {u"1"_s, u"0"_s, u"0"_s}); },
            [&] { s.saveIndependent(service, scorer(groups::独评, {}, u"10"_s), {}, u"针对部门考核"_s, cells()); },
            [&] { s.deleteScorer(service, row); },
            [&] { s.applyEqualWeights(service, {row}, 5); },
            [&] { s.savePeer(service, true, u"10"_s, false, u"针对部门考核"_s); },
            [&] { s.saveSelf(service, true, u"10"_s); },
            [&] { s.addRegion(service, u"0105 阳光花园管理处"_s); },
            [&] { s.updateRegion(service, region, u"0105 阳光花园管理处"_s); },
            [&] { s.deleteRegion(service, region); },
            [&] { s.applyRegionsToAll(service); },
            [&] { s.copyFrom(item(u"安全管理"_s), service); },
        };
        const QString before = snapshot();
        try {
            actions[action]();
            QFAIL("written");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), evaluation::setup::notOwnSystemText());
        }
        QCOMPARE(snapshot(), before);
    }

    // A statement failing half way leaves the item's scorers as they were.
    void failuresLeaveEverything_data()
    {
        // The action picks the call and the trigger text says which statement is made to fail.
        // Each pair lets the operation get part of the way or stops it at a chosen table.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("trigger");
        const QString onItem = u"BEFORE UPDATE ON 考评项目"_s;
        const QString onScorerInsert = u"BEFORE INSERT ON 项目考评打分部门或岗位"_s;
        const QString onScorerUpdate = u"BEFORE UPDATE ON 项目考评打分部门或岗位"_s;   // made again for the second row
        // Restricted to the item with the largest key in its system, so that the inserts for other
        // items are not stopped by the trigger.
        const QString onRegionInsert = u"BEFORE INSERT ON 考评项目区域对象 WHEN NEW.项目ID = (SELECT MAX(项目ID) FROM 考评项目 WHERE 标识ID = 1)"_s;
        QTest::newRow("scorer and composition") << 0 << onItem;
        // Fires when the text of a scorer row is updated, so the insert of the row itself passes
        // and the statement after it fails.
        QTest::newRow("region scorer and its region statement") << 1 << u"BEFORE UPDATE OF 对象 ON 项目考评打分部门或岗位"_s;
        // The independent weight is passed as 50 where the item holds 40, so there is a change to
        // the item for the trigger to stop after the scorer row.
        QTest::newRow("independent and group weights") << 2 << onItem;
        QTest::newRow("equal weights") << 3 << onScorerUpdate;
        QTest::newRow("regions to all") << 4 << onRegionInsert;
        QTest::newRow("copy") << 5 << onScorerInsert;
        QTest::newRow("copy of the item row") << 5 << u"BEFORE DELETE ON 项目考评打分部门或岗位"_s;
    }
    void failuresLeaveEverything()
    {
        QFETCH(int, action);
        QFETCH(QString, trigger);
        ScorerService s(fixture_.session());
        const qint64 service = item(u"服务质量"_s);
        const qint64 safety = item(u"安全管理"_s);
        // Two rows are needed so that the equal weights can fail on the second after the first has
        // been changed.
        const qint64 a = s.saveScorer(safety, scorer(groups::下评, choices::A, u"10"_s), {}, {u"10"_s, u""_s, u""_s});
        const qint64 b = s.saveScorer(safety, scorer(groups::下评, choices::A, u"10"_s, u"0106"_s, u"GW007"_s), {},
                                      {u"20"_s, u""_s, u""_s});
        const Region r = s.regions(service).at(0);
        // Created after the rows above, which it might otherwise block. ABORT takes back just the
        // statement that raised it; earlier statements are undone only if the service runs them
        // all in one transaction, and that is what the snapshot comparison tests.
        db().exec(u"CREATE TRIGGER 拒绝 "_s + trigger + u" BEGIN SELECT RAISE(ABORT, 'injected'); END"_s);
        const QString before = snapshot();
        const QList<std::function<void()>> actions = {
            [&] { s.saveScorer(service, scorer(groups::上评, choices::A, u"10"_s), {}, {u"110"_s, u"0"_s, u"0"_s}); },
            [&] {
                ScorerInput in = scorer(groups::上评, choices::C, u"10"_s);
                in.对象组ID = r.对象ID;
                in.区域对象 = r.对象;
                in.对象 = r.对象;
                s.saveScorer(service, in, {}, {u"100"_s, u"0"_s, u"10"_s});
            },
            [&] { s.saveIndependent(service, scorer(groups::独评, {}, u"10"_s), {}, u"针对部门考核"_s, cells(u"50"_s)); },
            [&] {
                // The general trigger would stop the very first update. This one waits for the
                // second row, so the first already has weight 7 when the failure comes.
                db().exec(u"DROP TRIGGER 拒绝"_s);
                db().exec(u"CREATE TRIGGER 拒绝 BEFORE UPDATE ON 项目考评打分部门或岗位 WHEN OLD.ID = "_s + QString::number(b)
                          + u" BEGIN SELECT RAISE(ABORT, 'injected'); END"_s);
                s.applyEqualWeights(safety, {a, b}, 7);
            },
            [&] { s.applyRegionsToAll(service); },
            [&] { s.copyFrom(service, safety); },
        };
        // The failure must also reach the caller as a database error; a service that swallowed it
        // would leave the user believing the data was saved.
        QVERIFY_THROWS_EXCEPTION(platform::DbError, actions[action]());
        QCOMPARE(snapshot(), before);
    }
};

QTEST_GUILESS_MAIN(TestScorerService)
#include "test_ScorerService.moc"
