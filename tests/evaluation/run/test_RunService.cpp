/*
 * Runs RunService against the demo database: which systems and candidates it offers, and what
 * start() writes. init() resets the data, fixes the date at 2026-04-02 and signs in the organiser
 * but starts nothing, so a test prepares collections or settings, builds a StartRequest with
 * request() and starts the run itself. The results are read back by SQL from 考评表索引 (sheets), 考评表
 * (their items) and 考评打分表 (one row per scorer, item and group). Starting the same run again must
 * complete it without doubling rows, and a refused start must leave these tables empty.
 */
#include "evaluation/run/RunService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::run;

// Starting an evaluation run on the demo's systems: the organiser's systems
// and candidates, the sheets with their serials, the sheet items, the
// objective values and the score rows, and a start made again.
class TestRunService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // KP01 and KP02 are both in the charge of post GW004. The user is cleared first so that
    // nothing of a post switched by an earlier test stays behind.
    void asOrganiser()
    {
        shell::CurrentUser& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0002"_s;
        u.CurrentUserName = u"王芳"_s;
        u.CurrentDeptCode = u"0103"_s;
        u.CurrentDeptName = u"人力资源部"_s;
        u.CurrentPostCode = u"GW004"_s;
        u.CurrentPostName = u"经理"_s;
    }
    qint64 systemId(const QString& number)
    {
        return db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = ?"_s, {number}).toLongLong();
    }
    // The system is read when the request is built, so later changes to the tables do not show in
    // it. System, period and name together identify the run. The result of system() is
    // dereferenced unchecked, so the number must exist.
    StartRequest request(const QString& number, const QList<Candidate>& objects, const QString& name = u"一季度"_s)
    {
        RunService s(fixture_.session());
        StartRequest r;
        r.system = *s.system(systemId(number));
        r.run = {r.system.标识ID, QDate(2026, 1, 1), QDate(2026, 3, 31), name};
        r.objects = objects;
        return r;
    }
    // Number, name and summary post of each object. Sheets are created in list order, so 0105 gets
    // sheet 1 and 0106 sheet 2 in a fresh database.
    static QList<Candidate> twoDepartments()
    {
        return {{u"0105"_s, u"阳光花园管理处"_s, u"GW006"_s}, {u"0106"_s, u"翠湖苑管理处"_s, u"GW007"_s}};
    }
    // The rows of an independent reading, one text per row.
    QStringList read(const QString& sql) { return fixture_.directly(sql); }
    // NOT INDEXED keeps SQLite from answering out of an index, so the count is taken from the
    // table itself. The table name is pasted in, as a name cannot be bound.
    int count(const QString& table) { return read(u"SELECT COUNT(*) FROM "_s + table + u" NOT INDEXED"_s).value(0).toInt(); }
    // An objective-data collection of the first quarter for K-000001.
    void collect(const QString& recordNo, const QList<QPair<QString, QString>>& values)
    {
        // The period has to be that of request(), the first quarter, for a start to find the
        // collection.
        db().exec(u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 考评开始日期, 考评结束日期) VALUES (?, ?, ?, ?)"_s,
                  {recordNo, u"K-000001"_s, QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                   QDateTime(QDate(2026, 3, 31), QTime(0, 0))});
        // Values stay text, as collected, and the object's number doubles as its name. Rows go in
        // in the order given, which matters when a shared value and an object's own value both
        // fit.
        for (const auto& [object, value] : values)
            db().exec(u"INSERT INTO KG客观数据明细 (客观数据记录编号, 对象编号, 对象名称, 客观数据) VALUES (?, ?, ?, ?)"_s,
                      {recordNo, object, object, value});
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        asOrganiser();
    }

    void systemsAndCandidates()
    {
        RunService s(fixture_.session());
        QStringList texts;
        for (const SystemEntry& e : s.responsibleSystems())
            texts << e.text();
        QCOMPARE(texts, (QStringList{u"KP01 管理处季度考核"_s, u"KP02 客服岗位月度考核"_s}));

        const SystemInfo kp01 = *s.system(systemId(u"KP01"_s));
        QCOMPARE(kp01.typeCode, int(departments));
        QStringList objects;
        // For a department system the summary post is the post set for the department's head,
        // GW006 for 0105.
        for (const Candidate& c : s.candidates(kp01))
            objects << c.对象编号 + u'/' + c.对象名称 + u'/' + c.小结岗位;
        QCOMPARE(objects, (QStringList{u"0105/阳光花园管理处/GW006"_s, u"0106/翠湖苑管理处/GW007"_s}));

        // A post system: the object as department, post and holder; the
        // summary post the plain post code; holders of the listed categories.
        const SystemInfo kp02 = *s.system(systemId(u"KP02"_s));
        QCOMPARE(s.employeeCategoryNames(kp02.被考核岗位类别代号), QStringList{u"正式员工"_s});
        const QList<Candidate> posts = s.candidates(kp02);
        for (const Candidate& c : posts) {
            QCOMPARE(c.对象编号.split(u' ').size(), 3);
            QCOMPARE(c.小结岗位, c.对象编号.section(u' ', 1, 1));
        }
        // A category list is split and bound, never pasted into the statement.
        QCOMPARE(s.employeeCategoryNames(u"'01') OR (1=1"_s), QStringList());
        // A code without a category, such as zz, adds no name and does not spoil the rest of the
        // list.
        QCOMPARE(s.employeeCategoryNames(u"'01','zz'"_s), QStringList{u"正式员工"_s});

        // The service already exists when the post changes, so responsibleSystems() has to consult
        // the session's user at the time of the call.
        fixture_.session().user.CurrentPostCode = u"GW002"_s;
        QVERIFY(s.responsibleSystems().isEmpty());
    }

    void supplierAndContractCandidates()
    {
        RunService s(fixture_.session());
        // Adds a system in the charge of the signed-in organiser and returns its new ID. The type
        // text decides which kind of candidates the system gets.
        auto systemOf = [&](const QString& number, const QString& type) {
            return db().insert(u"INSERT INTO 考评体系标识 (体系编号, 体系名称, 类型, 考评负责部门代号, 考评岗位代号)"
                               " VALUES (?, ?, ?, '0103', 'GW004')"_s,
                               {number, number, type}, u"标识ID"_s);
        };
        const qint64 suppliersSystem = systemOf(u"GF01"_s, u"针对供方测评"_s);
        db().exec(u"INSERT INTO 供方信息 (供应商编号, 供应商名称, 类别) VALUES ('S1', '甲建材', 'C1'), ('S2', '乙保洁', 'C2'),"
                  " ('S3', '丙建材', 'C1')"_s);
        // A setting can name a class or a single supplier. C1 brings in S1 and S3, matched by the
        // code before the space, and leaves out S2 of class C2. S9 is no known supplier and is
        // taken as it stands, with the name from the setting.
        db().exec(u"INSERT INTO 考评对象设置 (体系ID, 对象编号, 对象名称) VALUES (?, 'C1 建材类', NULL), (?, 'S9', '丁绿化')"_s,
                  {suppliersSystem, suppliersSystem});
        QStringList got;
        for (const Candidate& c : s.candidates(*s.system(suppliersSystem)))
            got << c.对象编号 + u' ' + c.对象名称 + u'/' + c.小结岗位;
        QCOMPARE(got, (QStringList{u"S1 甲建材/"_s, u"S3 丙建材/"_s, u"S9 丁绿化/"_s}));

        // Contracts of the type that are not suspended and end today or later.
        const qint64 contractsSystem = systemOf(u"HT01"_s, u"合同执行情况考评"_s);
        const QDateTime today(QDate(2026, 4, 2), QTime(0, 0));
        // A null that still carries the type QDateTime, so the column is bound as an empty date.
        const QVariant none(QMetaType::fromType<QDateTime>());
        // The last two values are the dates of suspension and of ending. K1 ends today and still
        // counts; K2 is suspended, K3 ended yesterday, K4 has no end date and K5 is of another
        // type, so only K1 is left.
        const QList<QVariantList> contracts{{u"K1"_s, u"甲方"_s, u"T1"_s, none, today},
                                            {u"K2"_s, u"乙方"_s, u"T1"_s, today.addDays(-3), today.addDays(30)},
                                            {u"K3"_s, u"丙方"_s, u"T1"_s, none, today.addDays(-1)},
                                            {u"K4"_s, u"丁方"_s, u"T1"_s, none, none},
                                            {u"K5"_s, u"戊方"_s, u"T2"_s, none, today.addDays(30)}};
        for (const QVariantList& c : contracts)
            db().exec(u"INSERT INTO 合同信息 (合同编号, 对方单位, 合同类型, 合同中止日期, 合同终止日期) VALUES (?, ?, ?, ?, ?)"_s,
                      c);
        db().exec(u"INSERT INTO 考评对象设置 (体系ID, 对象编号, 对象名称) VALUES (?, 'T1 工程合同', NULL)"_s,
                  {contractsSystem});
        got.clear();
        for (const Candidate& c : s.candidates(*s.system(contractsSystem)))
            got << c.对象编号 + u' ' + c.对象名称;
        QCOMPARE(got, QStringList{u"K1 甲方"_s});
    }

    void startWritesSheetsItemsAndScoreRows()
    {
        RunService s(fixture_.session());
        QList<int> steps;
        const StartOutcome o = s.start(request(u"KP01"_s, twoDepartments()), [&](int n) { steps << n; });
        // Progress has to arrive in order, without a gap or a repeat.
        QCOMPARE(steps, (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(o.sheets, 2);
        QCOMPARE(o.newSheets, 2);
        // The serial is padded to eight digits behind the system's number. 考评日期 is the day of the
        // fixed clock, not a date of the period.
        QCOMPARE(read(u"SELECT 考评表编号 || '|' || 流水号 || '|' || 考评对象编号 || '|' || 考评小结岗位 || '|' ||"
                      " 考评类型 || '|' || 考评表名称 || '|' || 考评负责部门代号 || '|' || 考评负责岗位代号 || '|' ||"
                      " CzyDH || '|' || IFNULL(考评结束, 0) || '|' || substr(考评起始日期, 1, 10) || '|' ||"
                      " substr(考评终止日期, 1, 10) || '|' || substr(考评日期, 1, 10)"
                      " FROM 考评表索引 ORDER BY 考评表ID"_s),
                 (QStringList{u"KP01-00000001|1|0105|GW006|针对部门考核|一季度|0103|GW004|0002|0|2026-01-01|2026-03-31|2026-04-02"_s,
                              u"KP01-00000002|2|0106|GW007|针对部门考核|一季度|0103|GW004|0002|0|2026-01-01|2026-03-31|2026-04-02"_s}));
        // Every sheet carries a copy of the three items.
        QCOMPARE(read(u"SELECT 考评表索引ID || ':' || 项目编号 || ':' || 数据类型 || ':' || 权重 || ':' || 上评 || ':'"
                      " || 互评 || ':' || 自评 || ':' || 有互评 || ':' || 有自评 || ':' || 满分值 || ':' || czydh"
                      " FROM 考评表 WHERE 考评表索引ID = 1 ORDER BY ID"_s),
                 (QStringList{u"1:A01:主观数据:40.0:60.0:0.0:0.0:0:0:100:0002"_s,
                              u"1:A02:客观数据:30.0:0.0:0.0:0.0:0:0:100:0002"_s,
                              u"1:A03:主观数据:30.0:70.0:20.0:10.0:1:1:优:0002"_s}));
        // Two sheets with three items each.
        QCOMPARE(count(u"考评表"_s), 6);
        // Score rows (settings by object choice, so the independent row
        // first): independent and superior A on 服务质量; on 安全管理 the
        // own-department superior, the other department's head as peer and
        // the own head as self.
        QCOMPARE(read(u"SELECT 考评索引ID || ' ' || 项目编号 || ' ' || 组别 || ' ' || 部门编号 || ' ' || 岗位编号 || ' '"
                      " || IFNULL(对象选择, '-') || ' ' || 权重 || ' ' || 组别权重 || ' ' || 区域权重 || ' ' || 已打分"
                      " || ' ' || 考评表名称 FROM 考评打分表 ORDER BY 打分表ID"_s),
                 (QStringList{u"1 A01 独评 0102 GW003 - 40.0 40.0 0.0 0 一季度"_s,
                              u"1 A01 上评 01 GW001 A 全部对象 100.0 60.0 100.0 0 一季度"_s,
                              u"1 A03 上评 0105 GW006 B 本部门对象 100.0 70.0 100.0 0 一季度"_s,
                              u"1 A03 互评 0106 GW007 - 20.0 20.0 0.0 0 一季度"_s,
                              u"1 A03 自评 0105 GW006 - 10.0 10.0 0.0 0 一季度"_s,
                              u"2 A01 独评 0102 GW003 - 40.0 40.0 0.0 0 一季度"_s,
                              u"2 A01 上评 01 GW001 A 全部对象 100.0 60.0 100.0 0 一季度"_s,
                              u"2 A03 互评 0105 GW006 - 20.0 20.0 0.0 0 一季度"_s,
                              u"2 A03 自评 0106 GW007 - 10.0 10.0 0.0 0 一季度"_s}));
    }

    // The second start covers three changes at once: an object that is new, an item that is new
    // and two sheets that exist already. The outcome counts the three sheets of the run but only
    // one as new.
    void startingAgainAddsOnlyWhatIsMissing()
    {
        RunService s(fixture_.session());
        s.start(request(u"KP01"_s, twoDepartments()));
        // An item added to the system since, with an independent scorer.
        db().exec(u"INSERT INTO 考评项目 (标识ID, 项目编号, 项目名称, 数据类型, 数据名称代号, 权重, 直接打分, 等级分值,"
                  " 满分值, 上评, 下评, 独评, 互评, 自评) VALUES (?, 'A04', '培训', '主观数据', '无', 0, 1, 0, '10', 0, 0, 100, 0, 0)"_s,
                  {systemId(u"KP01"_s)});
        // The SELECT fetches the ID the new item was given. GW004 becomes its only scorer, so A04
        // should bring exactly one score row per sheet, three in all.
        db().exec(u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 考评打分部门代号, 考评打分岗位代号, 权重)"
                  " SELECT 项目ID, '独评', '0103', 'GW004', 100 FROM 考评项目 WHERE 项目编号 = 'A04'"_s);
        const QList<Candidate> three = twoDepartments() << Candidate{u"0101"_s, u"总经理办公室"_s, u"GW002"_s};
        const StartOutcome o = s.start(request(u"KP01"_s, three));
        QCOMPARE(o.newSheets, 1);
        QCOMPARE(o.sheets, 3);
        // The third object's serial comes after the two used up again.
        QCOMPARE(read(u"SELECT 考评表编号 FROM 考评表索引 ORDER BY 考评表ID"_s),
                 (QStringList{u"KP01-00000001"_s, u"KP01-00000002"_s, u"KP01-00000005"_s}));
        // Four items on three sheets: the two older sheets receive A04 as well.
        QCOMPARE(count(u"考评表"_s), 12);
        // The difference is zero only if no sheet holds the same item twice.
        QCOMPARE(read(u"SELECT COUNT(*) - COUNT(DISTINCT 考评表索引ID || '|' || 项目编号) FROM 考评表 NOT INDEXED"_s),
                 QStringList{u"0"_s});
        QCOMPARE(read(u"SELECT COUNT(*) - COUNT(DISTINCT 考评表ID || '|' || 岗位编号 || '|' || 组别 || '|' || IFNULL(对象选择, ''))"
                      " FROM 考评打分表 NOT INDEXED"_s),
                 QStringList{u"0"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评打分表 WHERE 项目编号 COLLATE BINARY = 'A04'"_s), QStringList{u"3"_s});
        // Another run name is another run.
        QCOMPARE(s.start(request(u"KP01"_s, twoDepartments(), u"二季度"_s)).newSheets, 2);
        // Three sheets of 一季度 and two of 二季度.
        QCOMPARE(count(u"考评表索引"_s), 5);
    }

    // Another station starts the run while this one is about to: this start
    // waits and writes nothing while the other's is open; started again
    // after it, it adds only the sheet of the object the other did not
    // tick, and every object's items and score rows are those one start
    // of all three writes.
    void aRunStartedMeanwhileOnAnotherStationIsCompleted()
    {
        if (fixture_.onServer())
            db().exec(u"SET LOCK_TIMEOUT 1000"_s);
        else
            db().exec(u"PRAGMA busy_timeout = 200"_s);   // give up soon instead of after the usual wait
        const QList<Candidate> three = twoDepartments() << Candidate{u"0101"_s, u"总经理办公室"_s, u"GW002"_s};
        RunService here(fixture_.session());
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        RunService there(*station);
        {
            // The other station's start runs inside this transaction, so its two sheets are
            // written but not committed while this station tries. The attempt must end in a
            // DbError, not in a second set of sheets.
            platform::Transaction held(station->db());
            QCOMPARE(there.start(request(u"KP01"_s, twoDepartments())).newSheets, 2);
            QVERIFY_THROWS_EXCEPTION(platform::DbError, here.start(request(u"KP01"_s, three)));
            held.commit();
        }
        QCOMPARE(count(u"考评表索引"_s), 2);
        const StartOutcome o = here.start(request(u"KP01"_s, three));
        // The two committed sheets are found and kept; only 0101 is missing.
        QCOMPARE(o.newSheets, 1);
        QCOMPARE(o.sheets, 3);
        // The same three objects started at once by one station, as another run.
        QCOMPARE(here.start(request(u"KP01"_s, three, u"二季度"_s)).newSheets, 3);
        // Leaves out sheet IDs and serials, which differ between the runs, and sorts by the text
        // itself. What remains is who scores which object on which item and with which weights, so
        // a completed run can be compared with one started whole.
        auto rows = [this](const QString& run) {
            return read(u"SELECT 考评对象编号 || ' ' || 项目编号 || ' ' || 组别 || ' ' || 部门编号 || ' ' || 岗位编号 || ' '"
                        " || IFNULL(对象选择, '-') || ' ' || 权重 || ' ' || 组别权重 || ' ' || 区域权重 FROM 考评打分表"
                        " NOT INDEXED WHERE 考评表名称 COLLATE BINARY = '%1' ORDER BY 1"_s.arg(run));
        };
        auto items = [this](const QString& run) {
            return read(u"SELECT i.考评对象编号 || ' ' || t.项目编号 || ' ' || t.权重 FROM 考评表 t NOT INDEXED"
                        " JOIN 考评表索引 i ON i.考评表ID = t.考评表索引ID WHERE i.考评表名称 COLLATE BINARY = '%1'"
                        " ORDER BY 1"_s.arg(run));
        };
        QCOMPARE(items(u"一季度"_s).size(), 9);
        QCOMPARE(items(u"一季度"_s), items(u"二季度"_s));
        // Two empty lists would also be equal, so the rows must first be shown to exist.
        QVERIFY(!rows(u"一季度"_s).isEmpty());
        QCOMPARE(rows(u"一季度"_s), rows(u"二季度"_s));
    }

    void serialsFollowTheLargestOfTheSystem()
    {
        const qint64 kp01 = systemId(u"KP01"_s);
        // The largest serial is neither the first nor the last one written, so a start that went
        // by the newest row would continue at 6 instead of 8. Qt takes an invalid time with a
        // valid date as midnight.
        for (int serial : {3, 7, 5})
            db().exec(u"INSERT INTO 考评表索引 (标识ID, 体系编号, 考评表编号, 流水号, 考评对象编号, 考评表名称,"
                      " 考评起始日期, 考评终止日期) VALUES (?, 'KP01', ?, ?, 'X', '旧', ?, ?)"_s,
                      {kp01, u"KP01-old-%1"_s.arg(serial), serial, QDateTime(QDate(2025, 1, 1), QTime()),
                       QDateTime(QDate(2025, 3, 31), QTime())});
        RunService s(fixture_.session());
        s.start(request(u"KP01"_s, twoDepartments(), QString()));
        QCOMPARE(read(u"SELECT 考评表编号 || ' ' || IFNULL(考评表名称, 'null') FROM 考评表索引 WHERE 流水号 > 7"
                      " ORDER BY 流水号"_s),
                 (QStringList{u"KP01-00000008 "_s, u"KP01-00000009 "_s}));
        // Started again with no name, the sheets without name are the run.
        QCOMPARE(s.start(request(u"KP01"_s, twoDepartments(), QString())).newSheets, 0);
        // The repeated start made no sheet, so 9 is still the largest serial stored.
        QCOMPARE(read(u"SELECT MAX(流水号) FROM 考评表索引"_s), QStringList{u"9"_s});
    }

    void objectiveValuesFillTheSheets()
    {
        collect(u"R1"_s, {{u"0105"_s, u"10"_s}, {u"0106"_s, u"20"_s}});
        // In R2 the row that comes first and fits the object wins: 0105 finds its own 35.5 before
        // the shared 42, while 0106 meets 42 before its own 99. R1 is not used at all once R2
        // exists.
        collect(u"R2"_s, {{u"0105"_s, u"35.5"_s}, {u"@全部"_s, u"42"_s}, {u"0106"_s, u"99"_s}});
        RunService s(fixture_.session());
        s.start(request(u"KP01"_s, twoDepartments()));
        // The newest collection counts, and its shared value comes first for 0106.
        QCOMPARE(read(u"SELECT 考评表索引ID || ' ' || 考评数据 || ' ' || 分值 FROM 考评表 WHERE 项目编号 COLLATE BINARY = 'A02' ORDER BY ID"_s),
                 (QStringList{u"1 35.5 35.5"_s, u"2 42.0 42.0"_s}));

        // A finished sheet keeps its values when the run is started again.
        db().exec(u"UPDATE 考评表索引 SET 考评结束 = 1 WHERE 考评表ID = 1"_s);
        // On the open sheet 2 the newer shared value replaces 42, so starting again also refreshes
        // objective data already there.
        collect(u"R3"_s, {{u"@全部"_s, u"77"_s}});
        s.start(request(u"KP01"_s, twoDepartments()));
        QCOMPARE(read(u"SELECT 考评表索引ID || ' ' || 分值 FROM 考评表 WHERE 项目编号 COLLATE BINARY = 'A02' ORDER BY ID"_s),
                 (QStringList{u"1 35.5"_s, u"2 77.0"_s}));
    }

    // Each row pairs statements that spoil the settings with the exact message expected. The
    // statements are split at semicolons, so none may contain one in a value.
    void refusalsLeaveNoSheet_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        // The bad value belongs to the second object. Work already done for the first one must
        // disappear with the refusal.
        QTest::newRow("collected value not a number")
            << u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 考评开始日期, 考评结束日期)"
               " VALUES ('R9', 'K-000001', '2026-01-01 00:00:00', '2026-03-31 00:00:00');"
               "INSERT INTO KG客观数据明细 (客观数据记录编号, 对象编号, 对象名称, 客观数据) VALUES ('R9', '0106', 'x', '12a')"_s
            << u"“费用控制”的客观数据“K-000001”对考评对象“0106 翠湖苑管理处”采集到的值“12a”不是数字，请核对客观数据采集"_s;
        // An empty text is a collected value that is not a number. An object without any collected
        // row is different: its start goes through and the item stays without data.
        QTest::newRow("collected value empty")
            << u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 考评开始日期, 考评结束日期)"
               " VALUES ('R9', 'K-000001', '2026-01-01 00:00:00', '2026-03-31 00:00:00');"
               "INSERT INTO KG客观数据明细 (客观数据记录编号, 对象编号, 对象名称, 客观数据) VALUES ('R9', '0105', 'x', '')"_s
            << u"“费用控制”的客观数据“K-000001”对考评对象“0105 阳光花园管理处”采集到的值“”不是数字，请核对客观数据采集"_s;
        // NULL means the weight was not set. Zero is a proper weight for a group that does not
        // take part, as A04 in startingAgainAddsOnlyWhatIsMissing() shows.
        QTest::newRow("item without group weight")
            << u"UPDATE 考评项目 SET 独评 = NULL WHERE 项目编号 = 'A03'"_s
            << u"考评项目“A03 安全管理”的“独评”未设置，无法组织考评"_s;
        QTest::newRow("objective item without data name")
            << u"UPDATE 考评项目 SET 数据名称代号 = '' WHERE 项目编号 = 'A02'"_s
            << u"客观数据项目“费用控制”没有设置数据名称代号"_s;
        // The weights belong to the object choices by position. A lone 100 covers choice A, while
        // A03 has a scorer under choice B.
        QTest::newRow("short object-choice weights")
            << u"UPDATE 考评项目 SET 上评权重组成 = '100' WHERE 项目编号 = 'A03'"_s
            << u"考评项目“A03”的对象选择权重“100”缺少“B 本部门对象”的权重"_s;
        QTest::newRow("system without items")
            << u"DELETE FROM 考评项目 WHERE 项目编号 IN ('A01', 'A02', 'A03')"_s
            << u"KP01 管理处季度考核 未设置考评项目，无法组织考评"_s;
        QTest::newRow("someone else's system")
            << u"UPDATE 考评体系标识 SET 考评岗位代号 = 'GW001' WHERE 体系编号 = 'KP01'"_s
            << u"您不是该考评体系的考评负责人，不能组织考评"_s;
    }
    void refusalsLeaveNoSheet()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        // Built before the setup is applied, so the request still describes sound settings.
        // start() has to find the fault in the tables itself.
        const StartRequest r = request(u"KP01"_s, twoDepartments());
        for (const QString& statement : setup.split(u';'))
            db().exec(statement);
        RunService s(fixture_.session());
        // Caught by hand, not with the macro, because the message is compared too.
        try {
            s.start(r);
            QFAIL("the start went through");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(count(u"考评表索引"_s), 0);
        QCOMPARE(count(u"考评表"_s), 0);
        QCOMPARE(count(u"考评打分表"_s), 0);
    }

    void noObjectsIsRefused()
    {
        RunService s(fixture_.session());
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.start(request(u"KP01"_s, {})));
    }

    // A scorer set twice on an item scores it once on every sheet, the
    // rows written in the order the rules make them, over several sheets.
    void aScorerSetTwiceScoresOnce()
    {
        // Copies the setting of GW003, the independent scorer A01 already has. Without a check for
        // the same post and group, each sheet would show that scorer twice.
        db().exec(u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 考评打分部门代号, 考评打分岗位代号, 权重)"
                  " SELECT 项目ID, '独评', '0102', 'GW003', 40 FROM 考评项目 WHERE 项目编号 = 'A01'"_s);
        const QList<Candidate> three = twoDepartments() << Candidate{u"0101"_s, u"总经理办公室"_s, u"GW002"_s};
        RunService s(fixture_.session());
        s.start(request(u"KP01"_s, three));
        QCOMPARE(read(u"SELECT 考评索引ID || ' ' || 组别 || ' ' || 岗位编号 FROM 考评打分表"
                      " WHERE 项目编号 COLLATE BINARY = 'A01' ORDER BY 打分表ID"_s),
                 (QStringList{u"1 独评 GW003"_s, u"1 上评 GW001"_s, u"2 独评 GW003"_s, u"2 上评 GW001"_s,
                              u"3 独评 GW003"_s, u"3 上评 GW001"_s}));
        QCOMPARE(read(u"SELECT COUNT(*) - COUNT(DISTINCT 考评表ID || '|' || 岗位编号 || '|' || 组别 || '|' || IFNULL(对象选择, ''))"
                      " FROM 考评打分表 NOT INDEXED"_s),
                 QStringList{u"0"_s});
    }

    void ownDepartmentSuperiorWeightsShareHundred()
    {
        // GW012 joins GW006 as superior from 0105, with weights 50 and 30. The two are scaled to a
        // sum of 100: 30 / 80 gives 37.5 and 50 / 80 gives 62.5. Both belong to 0105, so only that
        // sheet has such rows.
        db().exec(u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 对象选择, 考评打分部门代号, 考评打分岗位代号, 权重)"
                  " SELECT 项目ID, '上评', 'B 本部门对象', '0105', 'GW012', 50 FROM 考评项目 WHERE 项目编号 = 'A03'"_s);
        db().exec(u"UPDATE 项目考评打分部门或岗位 SET 权重 = 30 WHERE 考评打分岗位代号 = 'GW006'"
                  " AND 项目ID IN (SELECT 项目ID FROM 考评项目 WHERE 项目编号 = 'A03')"_s);
        RunService s(fixture_.session());
        s.start(request(u"KP01"_s, twoDepartments()));
        // The second start must neither add the two rows again nor change their shares.
        s.start(request(u"KP01"_s, twoDepartments()));
        QCOMPARE(read(u"SELECT 岗位编号 || ' ' || 权重 FROM 考评打分表 WHERE 组别 COLLATE BINARY = '上评' AND 对象选择 COLLATE BINARY = 'B 本部门对象'"
                      " ORDER BY 岗位编号 COLLATE BINARY"_s),
                 (QStringList{u"GW006 37.5"_s, u"GW012 62.5"_s}));
    }
};

// A QCoreApplication is enough here, as the services are called without any window.
QTEST_GUILESS_MAIN(TestRunService)
#include "test_RunService.moc"
