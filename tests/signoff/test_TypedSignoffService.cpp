#include "platform/core/AppError.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/TypedSignoffCase.h"
#include "signoff/typed/TypedSignoffService.h"
#include "support/TestDb.h"

#include <QTest>

#include <latch>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;
using signoff::typed::HouseholdChangeDraft;
using signoff::typed::SummaryFilter;
using signoff::typed::TypedSignoffService;

namespace {

// 李四 of 10栋101室 hands the room to 周八; two new standards and the spare
// empty row the editor leaves at the end.
HouseholdChangeDraft rightsDraft()
{
    HouseholdChangeDraft d;
    d.typeCode = u"004"_s;
    d.estateEntry = u"01 阳光花园"_s;
    d.reason = u"产权转让"_s;
    d.roomKey = u"201"_s;
    d.oldHousehold = u"李四"_s;
    d.newHousehold = u"周八"_s;
    d.idCard = u"31010119800101123X"_s;
    d.workUnit = u"阳光贸易"_s;
    d.purchaseDate = QDate(2026, 11, 1);
    d.moveInDate = QDate(2026, 11, 2);
    d.chargeStartDate = QDate(2026, 12, 1);
    d.moveOutDate = QDate(2026, 11, 3);
    d.drafter = u"杨磊"_s;
    d.draftDate = QDate(2026, 12, 13);
    d.oldStandards = {{u"01 物业管理费"_s, u"106.5"_s, u"106.5"_s, u"2024-01-01"_s},
                      {u"03 停车费"_s, u"150"_s, u"150"_s, u"2024-01-01"_s}};
    d.newStandards = {{u"01 物业管理费"_s, u"12"_s, u"12.5"_s}, {u"03 停车费"_s, u"150.00"_s, u"140.00"_s},
                      {QString(), QString(), QString()}};
    d.newGridCurrentRow = 3;
    return d;
}

const QString allTables = u"SELECT (SELECT COUNT(*) FROM 签报情况表) || '/' || (SELECT COUNT(*) FROM 签报业主表)"
                          " || '/' || (SELECT COUNT(*) FROM 签报原收费标准情况表) || '/'"
                          " || (SELECT COUNT(*) FROM 签报新收费标准情况表) || '/' || (SELECT COUNT(*) FROM 签报流转情况表)"_s;

} // namespace

class TestTypedSignoffService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    platform::Db& db() { return fixture_.db(); }
    TypedSignoffService service()
    {
        return TypedSignoffService(db(), fixture_.session().user, fixture_.clock());
    }

private slots:
    void init() { typedSignoffCase(fixture_); }

    void aPropertyRightsChangeWritesItsRows()
    {
        QCOMPARE(service().save(rightsDraft()), u"20260040002"_s);
        const QString n = u"20260040002"_s;
        QCOMPARE(signoffReadBack(db(), u"SELECT 文号字 || '|' || 流水号 || '|' || 签报类型代号 || '|' || 签报类型 || '|' || 管理处"
                                   " || '|' || 签报事由 || '|' || 用户代号 || '|' || 拟稿人 || '|' || substr(拟稿日期, 1, 10)"
                                   " FROM 签报情况表 WHERE 文号字 = '2026004' AND 流水号 = '0002'"_s),
                 QStringList{u"2026004|0002|004|产权变更|01 阳光花园|产权转让|0006|杨磊|2026-12-13"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT s_ID || '|' || 原业户 || '|' || 新业户 || '|' || COALESCE(联系电话, '<null>')"
                                   " || '|' || 工作单位 || '|' || 身份证 || '|' || substr(购房日期, 1, 10) || '|'"
                                   " || substr(进户日期, 1, 10) || '|' || substr(起收日期, 1, 10) || '|'"
                                   " || substr(迁出日期, 1, 10) || '|' || 原房屋性质 || '|' || COALESCE(新房屋性质, '<null>')"
                                   " FROM 签报业主表 WHERE 签报文号 = '20260040002'"_s),
                 QStringList{u"201|李四|周八|<null>|阳光贸易|31010119800101123X|2026-11-01|2026-11-02|2026-12-01|"
                             "2026-11-03|01 住宅|<null>"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT 费用项目代号 || '|' || 费用项目名称 || '|' || 标准金额 || '|' || 实收金额 || '|'"
                                   " || substr(o.起收日期, 1, 10) FROM 签报原收费标准情况表 o INNER JOIN 签报业主表 h"
                                   " ON h.ID = o.签报业主表ID WHERE h.签报文号 = '20260040002' ORDER BY 费用项目代号"_s),
                 (QStringList{u"01|物业管理费|106.5|106.5|2024-01-01"_s, u"03|停车费|150|150|2024-01-01"_s}));
        QCOMPARE(signoffReadBack(db(), u"SELECT 费用项目代号 || '|' || 费用项目名称 || '|' || 标准金额 || '|' || 实收金额 || '|'"
                                   " || substr(调整日期, 1, 10) FROM 签报新收费标准情况表 o INNER JOIN 签报业主表 h"
                                   " ON h.ID = o.签报业主表ID WHERE h.签报文号 = '20260040002' ORDER BY 费用项目代号"_s),
                 (QStringList{u"01|物业管理费|12|12.5|2026-12-01"_s, u"03|停车费|150|140|2026-12-01"_s}));
        QCOMPARE(signoffReadBack(db(), u"SELECT 顺序 || '|' || 用户代号 || '|' || 用户名 || '|' || COALESCE(日期, '<null>')"
                                   " || '|' || COALESCE(部门编号, '<null>') FROM 签报流转情况表"
                                   " WHERE 签报文号 = '20260040002' ORDER BY 顺序"_s),
                 (QStringList{u"1|0002|王芳|<null>|<null>"_s, u"2|0001|张伟|<null>|<null>"_s}));
        QVERIFY(!n.isEmpty());
    }

    void aHouseNatureChangeWritesItsRows()
    {
        QCOMPARE(service().save(natureChangeDraft()), u"20260050001"_s);
        QCOMPARE(signoffReadBack(db(), u"SELECT 签报类型代号 || '|' || 签报类型 FROM 签报情况表 WHERE 文号字 = '2026005'"_s),
                 QStringList{u"005|房屋性质变更"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT s_ID || '|' || 原业户 || '|' || 新业户 || '|' || 原房屋性质 || '|' || 新房屋性质"
                                   " || '|' || substr(变更日期, 1, 10) || '|' || COALESCE(身份证, '<null>')"
                                   " FROM 签报业主表 WHERE 签报文号 = '20260050001'"_s),
                 QStringList{u"202|王五|王五|02 商铺|01 住宅|2026-12-20|<null>"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT 标准金额 || '|' || substr(调整日期, 1, 10) FROM 签报新收费标准情况表 o"
                                   " INNER JOIN 签报业主表 h ON h.ID = o.签报业主表ID WHERE h.签报文号 = '20260050001'"_s),
                 QStringList{u"120|2026-12-20"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(*) FROM 签报流转情况表 WHERE 签报文号 = '20260050001'"_s),
                 QStringList{u"2"_s});
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("004 no reason") << u"004"_s << u"reason"_s << u"事由不能为空"_s << QString();
        QTest::newRow("005 no reason") << u"005"_s << u"reason"_s << u"事由不能为空"_s << u"Text10"_s;
        QTest::newRow("004 no household") << u"004"_s << u"old"_s << u"原住户名称不能为空"_s << QString();
        QTest::newRow("005 no household") << u"005"_s << u"old"_s << u"住户名称不能为空"_s << QString();
        QTest::newRow("004 no new household") << u"004"_s << u"new"_s << u"新住户名称不能为空 "_s << u"Text4"_s;
        QTest::newRow("005 no new household") << u"005"_s << u"new"_s << u"住户名称不能为空 "_s << QString();
        QTest::newRow("16-digit id card") << u"004"_s << u"id16"_s << u"身份证不符合要求"_s << QString();
        QTest::newRow("item missing before the last row") << u"004"_s << u"item1"_s << u"收费项目不能为空"_s << QString();
        QTest::newRow("standard missing") << u"004"_s << u"standard1"_s << u"标准金额不能为空"_s << QString();
        QTest::newRow("charged missing in the last row") << u"005"_s << u"charged1"_s << u"实收金额不能为空"_s << QString();
        QTest::newRow("empty last row that is current") << u"004"_s << u"current1"_s << u"收费项目不能为空"_s << QString();
        QTest::newRow("grid as it opens") << u"005"_s << u"emptyGrid"_s << u"收费项目不能为空"_s << QString();
        QTest::newRow("no estate") << u"005"_s << u"estate"_s << u"请选择小区"_s << u"Combo1"_s;
        QTest::newRow("no new house nature") << u"005"_s << u"nature"_s << u"请选择新房屋性质"_s << u"Combo2"_s;
    }

    void refusals()
    {
        QFETCH(QString, type);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        HouseholdChangeDraft d = type == u"004"_s ? rightsDraft() : natureChangeDraft();
        if (change == u"reason"_s) d.reason.clear();
        if (change == u"old"_s) d.oldHousehold.clear();
        if (change == u"new"_s) d.newHousehold.clear();
        if (change == u"id16"_s) d.idCard = u"3101011980010112"_s;
        if (change == u"item1"_s) d.newStandards[0].item.clear();
        if (change == u"standard1"_s) d.newStandards[0].standard.clear();
        if (change == u"charged1"_s) d.newStandards[0].charged.clear();
        if (change == u"current1"_s) d.newGridCurrentRow = 1;
        if (change == u"emptyGrid"_s) d.newStandards = {{QString(), QString(), QString()}};
        if (change == u"estate"_s) d.estateEntry.clear();
        if (change == u"nature"_s) d.newNature.clear();
        const QStringList before = signoffReadBack(db(), allTables);
        const auto refusal = service().check(d);
        QVERIFY(refusal);
        QCOMPARE(refusal->text, message);
        QCOMPARE(refusal->focus, focus);
        QCOMPARE(refusal->informative, change == u"id16"_s);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().save(d));
        QCOMPARE(signoffReadBack(db(), allTables), before);
    }

    void acceptedEntries_data()
    {
        QTest::addColumn<QString>("idCard");
        QTest::addColumn<int>("newRows");
        QTest::newRow("no id card") << QString() << 2;
        QTest::newRow("15 digits") << u"310101800101123"_s << 2;
        QTest::newRow("18, last x") << u"31010119800101123x"_s << 2;
        QTest::newRow("blanks only in the reason") << u"310101198001011234"_s << 2;
    }

    void acceptedEntries()
    {
        QFETCH(QString, idCard);
        QFETCH(int, newRows);
        HouseholdChangeDraft d = rightsDraft();
        d.idCard = idCard;
        if (QByteArray(QTest::currentDataTag()).startsWith("blanks"))
            d.reason = u"   "_s;
        QVERIFY(!service().check(d));
        service().save(d);
        QCOMPARE(signoffReadBack(db(), u"SELECT COALESCE(身份证, '<null>') FROM 签报业主表 WHERE 签报文号 = '20260040002'"_s),
                 QStringList{idCard.isEmpty() ? u"<null>"_s : idCard});
        QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(*) FROM 签报新收费标准情况表 o INNER JOIN 签报业主表 h"
                                   " ON h.ID = o.签报业主表ID WHERE h.签报文号 = '20260040002'"_s),
                 QStringList{QString::number(newRows)});
    }

    void failuresLeaveNothing_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");
        QTest::newRow("no numbering rule") << u"rule"_s << u"请先设置签报文号规则"_s;
        QTest::newRow("route of other types only") << u"route"_s << u"请进行签报流程的设置"_s;
        QTest::newRow("household line not found") << u"room"_s << u"无该业主的信息，请确认该业主是否存在"_s;
        QTest::newRow("fee item without a blank") << u"item"_s << u"收费项目格式不正确：01"_s;
        QTest::newRow("amount that is no number") << u"amount"_s << u"金额不是数字：abc"_s;
        QTest::newRow("failing insert of a standard") << u"table"_s << QString();
    }

    void failuresLeaveNothing()
    {
        QFETCH(QString, cause);
        QFETCH(QString, message);
        HouseholdChangeDraft d = rightsDraft();
        if (cause == u"rule"_s) db().exec(u"DELETE FROM 签报文号规则"_s);
        if (cause == u"route"_s) db().exec(u"DELETE FROM 签报流转列表 WHERE 签报类型代号 = ?"_s, {u"004"_s});
        if (cause == u"room"_s) d.roomKey.clear();
        if (cause == u"item"_s) d.oldStandards[1].item = u"01"_s;
        if (cause == u"amount"_s) d.newStandards[1].charged = u"abc"_s;
        if (cause == u"table"_s) db().exec(u"DROP TABLE 签报新收费标准情况表"_s);
        const QString before = signoffReadBack(db(), u"SELECT (SELECT COUNT(*) FROM 签报情况表) || '/'"
                                                 " || (SELECT COUNT(*) FROM 签报业主表) || '/'"
                                                 " || (SELECT COUNT(*) FROM 签报原收费标准情况表) || '/'"
                                                 " || (SELECT COUNT(*) FROM 签报流转情况表)"_s)
                                   .join(u""_s);
        QString taken;
        try {
            service().save(d, [&](const QString& n) { taken = n; });
            QFAIL("saved");
        } catch (const platform::AppError& e) {
            if (!message.isEmpty())
                QCOMPARE(e.description(), message);
        }
        QCOMPARE(taken.isEmpty(), cause == u"rule"_s);
        QCOMPARE(signoffReadBack(db(), u"SELECT (SELECT COUNT(*) FROM 签报情况表) || '/'"
                                   " || (SELECT COUNT(*) FROM 签报业主表) || '/'"
                                   " || (SELECT COUNT(*) FROM 签报原收费标准情况表) || '/'"
                                   " || (SELECT COUNT(*) FROM 签报流转情况表)"_s)
                     .join(u""_s),
                 before);
    }

    void numbersFollowTheRule()
    {
        // Serials count per prefix (year and type); the rule's first row
        // gives the width.
        db().exec(u"INSERT INTO 签报文号规则 (流水号位数) VALUES (6)"_s);
        QCOMPARE(service().save(natureChangeDraft()), u"20260050001"_s);
        HouseholdChangeDraft next = rightsDraft();
        next.draftDate = QDate(2027, 1, 2);
        QCOMPARE(service().save(next), u"20270040001"_s);
        QCOMPARE(service().save(rightsDraft()), u"20260040002"_s);
        // Found again through its two parts.
        QCOMPARE(service().findByNumber(u"20260040002"_s).visible.size(), 1);
    }

    void aWidthOfNoDigitsKeepsTheWholeNumberInThePrefix()
    {
        db().exec(u"UPDATE 签报文号规则 SET 流水号位数 = 0"_s);
        QCOMPARE(service().save(natureChangeDraft()), u"2026005"_s);
        QCOMPARE(signoffReadBack(db(), u"SELECT 文号字 || '|' || 流水号 || '|' FROM 签报情况表 WHERE 签报类型代号 = '005'"_s),
                 QStringList{u"2026005||"_s});
        QCOMPARE(service().findByNumber(u"2026005"_s).visible.size(), 1);
    }

    void aTakenNumberIsRetriedWithTheNextOne()
    {
        // Another client files 0002 between this save's read and its insert.
        TypedSignoffService s = service();
        int calls = 0;
        s.beforeSignoffInsert = [&](const QString& number) {
            if (calls++ == 0)
                insertTypedSignoff(db(), {number.left(7), number.mid(7), u"004"_s, u"产权变更"_s});
        };
        QCOMPARE(s.save(rightsDraft()), u"20260040003"_s);
        QCOMPARE(calls, 2);
        QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(*) FROM 签报业主表 WHERE 签报文号 = '20260040003'"_s),
                 QStringList{u"1"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(*) FROM 签报流转情况表 WHERE 签报文号 = '20260040002'"_s),
                 QStringList{u"0"_s});
    }

    void retriesEndAfterFive()
    {
        TypedSignoffService s = service();
        int calls = 0;
        s.beforeSignoffInsert = [&](const QString& number) {
            ++calls;
            insertTypedSignoff(db(), {number.left(7), number.mid(7), u"004"_s, u"产权变更"_s});
        };
        QVERIFY_THROWS_EXCEPTION(platform::DbError, s.save(rightsDraft()));
        QCOMPARE(calls, 6);
        QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(*) FROM 签报情况表 WHERE 签报类型代号 = '004'"_s), QStringList{u"1"_s});
    }

    // A room chosen before another estate was picked is refused, with
    // nothing written.
    void aRoomOfAnotherEstateIsRefused()
    {
        HouseholdChangeDraft d = rightsDraft();
        d.estateEntry = u"011 新苑"_s;
        const QStringList before = signoffReadBack(db(), allTables);
        try {
            service().save(d);
            QFAIL("saved a room under another estate");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), u"所选房间不在该小区内，请重新选择房间"_s);
        }
        QCOMPARE(signoffReadBack(db(), allTables), before);
    }

    void twoConnectionsTakeTwoNumbers()
    {
        platform::Db other;
        other.open(db().settings());
        TypedSignoffService first = service();
        TypedSignoffService second(other, fixture_.session().user, fixture_.clock());
        QCOMPARE(first.save(rightsDraft()), u"20260040002"_s);
        QCOMPARE(second.save(rightsDraft()), u"20260040003"_s);
        QCOMPARE(first.save(rightsDraft()), u"20260040004"_s);
        QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(DISTINCT 流水号) FROM 签报情况表 WHERE 文号字 = '2026004'"_s),
                 QStringList{u"4"_s});
    }

    void twoClientsSavingAtOnceTakeTwoNumbers()
    {
        const platform::ConnectionSettings settings = db().settings();
        const shell::CurrentUser who = fixture_.session().user;
        std::latch start(2);
        QString numbers[2];
        QStringList failures;
        std::mutex failed;
        auto client = [&](int which) {
            try {
                platform::Db own;
                own.open(settings);
                TypedSignoffService s(own, who, fixture_.clock());
                start.arrive_and_wait();
                numbers[which] = s.save(rightsDraft());
            } catch (const platform::AppError& e) {
                std::lock_guard lock(failed);
                failures << e.description();
            }
        };
        std::thread a(client, 0);
        std::thread b(client, 1);
        a.join();
        b.join();
        QCOMPARE(failures, QStringList());
        QCOMPARE(QSet<QString>({numbers[0], numbers[1]}), QSet<QString>({u"20260040002"_s, u"20260040003"_s}));
        QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(*) FROM 签报业主表 WHERE 签报文号 IN ('20260040002', '20260040003')"_s),
                 QStringList{u"2"_s});
    }

    void roomsAndStandards()
    {
        TypedSignoffService s = service();
        const auto buildings = s.buildings(u"01"_s);
        QCOMPARE(buildings.size(), 2);
        QCOMPARE(buildings[0].address, u"阳光路88弄9号"_s);
        QStringList rooms;
        for (const auto& r : buildings[0].rooms)
            rooms << r.text;
        QCOMPARE(rooms, (QStringList{u"101室 刘一"_s, u"102室 张三"_s, u"1001室 陈二"_s}));
        // A second current household of a room lists the room once.
        db().exec(u"INSERT INTO 业主表 (ZH_ID, S_ID, 姓名, 说明, sc) VALUES (1999, 101, '钱二', '新进户', 0)"_s);
        QCOMPARE(s.buildings(u"01"_s)[0].rooms.size(), 3);
        const auto rights = s.roomStandards(201, u"004"_s);
        QCOMPARE(rights.nature, u"01 住宅"_s);
        QCOMPARE(rights.rows, (QList<QStringList>{{u"01 物业管理费"_s, u"106.5"_s, u"106.5"_s, u"2026-12-13"_s},
                                                  {u"03 停车费"_s, u"150"_s, u"150"_s, u"2026-12-13"_s}}));
        QCOMPARE(s.roomStandards(201, u"005"_s).rows[0][1], u"106.50"_s);
        db().exec(u"UPDATE 室表 SET 房屋性质 = NULL WHERE S_ID = 201"_s);
        QCOMPARE(s.roomStandards(201, u"005"_s).nature, QString());
    }

    void lookupVisibility_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<int>("byNumber");
        QTest::addColumn<int>("byAddress");
        QTest::addColumn<int>("byHousehold");
        // 20260040001: 杨磊's in estate 01; 20260040009: 张伟's in 01;
        // 20260040008: 杨磊's in an estate whose code only begins with 01,
        // which a tree filtering by the first two characters lists. The
        // address and household searches list the user's own sign-offs
        // alone, whatever the tree shows: none of an administrator who
        // drafted none, 张伟's own one though he has no estate.
        QTest::newRow("administrator") << u"0002"_s
                                       << QStringList{u"20260040001"_s, u"20260040008"_s, u"20260040009"_s} << 1 << 0
                                       << 0;
        QTest::newRow("author") << u"0006"_s << QStringList{u"20260040001"_s, u"20260040008"_s} << 1 << 2 << 1;
        // Any user finds any sign-off by its number.
        QTest::newRow("another operator") << u"0001"_s << QStringList() << 1 << 1 << 0;
    }

    void lookupVisibility()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, tree);
        QFETCH(int, byNumber);
        QFETCH(int, byAddress);
        QFETCH(int, byHousehold);
        insertTypedSignoff(db(), {u"2026004"_s, u"0009"_s, u"004"_s, u"产权变更"_s, u"01 阳光花园"_s, u"0001"_s});
        insertTypedSignoff(db(), {u"2026004"_s, u"0008"_s, u"004"_s, u"产权变更"_s, u"011 新苑"_s, u"0006"_s});
        insertHouseholdLine(db(), u"20260040009"_s, 101, u"刘一"_s);
        insertHouseholdLine(db(), u"20260040008"_s, 102, u"陈二"_s);
        // Two lines of one sign-off match the name: listed once.
        insertHouseholdLine(db(), u"20260040001"_s, 201, u"李四"_s);
        typedSignoffLogIn(fixture_, user);
        TypedSignoffService s = service();
        QStringList listed, drafted;
        for (const auto& e : s.visibleSignoffs())
            (e.number.startsWith(u"2026004"_s) ? listed : drafted) << e.number;
        QCOMPARE(listed, tree);
        // Sign-offs without a type code are listed too: every one of the
        // administrator's, none of the others' (drafted by 周杰 and 赵敏).
        QCOMPARE(drafted.contains(u"JM2026-000000011"_s), user == u"0002"_s);
        if (user != u"0002"_s)
            QCOMPARE(drafted, QStringList());
        QCOMPARE(s.findByNumber(u"20260040001"_s).visible.size(), byNumber);
        QCOMPARE(s.findByAddress(u"阳光路88弄"_s).visible.size(), byAddress);
        QCOMPARE(s.findByHousehold(u"李四"_s).visible.size(), byHousehold);
        QCOMPARE(s.findByHousehold(u"' OR 1=1 --"_s).visible.size(), 0);
        // Matches the user may not see still count as found.
        QVERIFY(s.findByAddress(u"阳光路88弄"_s).matched);
        QVERIFY(s.findByHousehold(u"李四"_s).matched);
        QVERIFY(!s.findByHousehold(u"' OR 1=1 --"_s).matched);
        QCOMPARE(s.detail(u"20260040001"_s).title, u"关于产权变更的签报"_s);
        QCOMPARE(s.findByNumber(u"JM2026-000000011"_s).visible.size(), 1);
        QCOMPARE(s.detail(u"JM2026-000000011"_s).title, u"关于减免签报的签报"_s);
        QVERIFY(!s.findByNumber(u"20260049999"_s).matched);
    }

    void stateWords_data()
    {
        QTest::addColumn<int>("voided");
        QTest::addColumn<int>("ended");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("answered");   // 顺序 of answered steps
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("state");
        const QString names = u"王芳→张伟→李娜"_s;
        QTest::newRow("void") << 1 << 1 << 1 << QString() << QString() << u"作废"_s;
        QTest::newRow("ended") << 0 << 1 << 1 << u"123"_s << u"结束"_s << u"同意"_s;
        QTest::newRow("sent, first pending") << 0 << 0 << 1 << QString() << names + u"\r\n当前位置：王芳"_s
                                             << u"流转中"_s;
        QTest::newRow("sent, second pending") << 0 << 0 << 1 << u"1"_s << names + u"\r\n当前位置：张伟"_s
                                              << u"流转中"_s;
        QTest::newRow("sent, none pending") << 0 << 0 << 1 << u"123"_s << names + u"\r\n当前位置：王芳"_s
                                            << u"流转中"_s;
        QTest::newRow("not sent") << 0 << 0 << 0 << QString() << names + u"\r\n当前位置：拟稿0006"_s << u"未发送"_s;
    }

    void stateWords()
    {
        QFETCH(int, voided);
        QFETCH(int, ended);
        QFETCH(int, sent);
        QFETCH(QString, answered);
        QFETCH(QString, route);
        QFETCH(QString, state);
        TypedSignoffRow r{u"2026004"_s, u"0005"_s, u"004"_s, u"产权变更"_s};
        r.sent = sent;
        r.voided = voided;
        r.ended = ended;
        r.result = u"同意"_s;
        insertTypedSignoff(db(), r);
        const QStringList users{u"0002|王芳"_s, u"0001|张伟"_s, u"0003|李娜"_s};
        for (int i = 0; i < 3; ++i) {
            const QStringList u = users[i].split(u'|');
            const bool done = answered.contains(QString::number(i + 1));
            db().exec(u"INSERT INTO 签报流转情况表 (签报文号, 用户代号, 用户名, 顺序, 日期) VALUES (?, ?, ?, ?, ?)"_s,
                      {u"20260040005"_s, u[0], u[1], i + 1,
                       done ? QVariant(QDateTime(QDate(2026, 12, 1), QTime(9, 30))) : QVariant()});
        }
        const auto d = service().detail(u"20260040005"_s);
        QCOMPARE(d.route, route);
        QCOMPARE(d.state, state);
        QCOMPARE(d.answeredSteps.size(), answered.size());
        if (!answered.isEmpty())
            QCOMPARE(d.answeredSteps[0].text, u"0002 王芳 会签日期:2026/12/1 9:30:00"_s);
    }

    void detailOfTheDemoSignoff()
    {
        const auto d = service().detail(u"20260040001"_s);
        QCOMPARE(d.address, u"阳光路88弄10号101室 李四"_s);
        QCOMPARE(d.drafter, u"杨磊"_s);
        QCOMPARE(d.attachments.size(), 1);
        QCOMPARE(d.attachments[0].text, u"房产证复印件 房产证.txt"_s);
        QCOMPARE(service().attachment(u"20260040001"_s, d.attachments[0].id).fileName, u"房产证.txt"_s);
        // Two household lines: the building's address alone.
        insertHouseholdLine(db(), u"20260040001"_s, 101, u"刘一"_s);
        QCOMPARE(service().detail(u"20260040001"_s).address, u"阳光路88弄10号"_s);
    }

    void summaryListings_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("estate");   // empty: every estate
        QTest::addColumn<bool>("voidOnly");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("rows");
        const QString s = u"|拟稿0006|2026/11/5|"_s;
        QTest::newRow("产权变更") << u"产权变更"_s << u"01 阳光花园"_s << false
                              << u"^序号|<签报文号|<拟稿人|<拟稿日期|<地址|<原业户|<新业户|<结果|<状态|<事由"_s
                              << QStringList{u"20260040101"_s + s + u"阳光路88弄10号101室|李四|周八||流转中|事由0101"_s};
        QTest::newRow("减免") << u"减免"_s << u"01 阳光花园"_s << false
                            << u"^序号|<签报文号|<拟稿人|<拟稿日期|<地址|<业户姓名|<结果|<状态|<事由"_s
                            << QStringList{u"20260010101"_s + s + u"阳光路88弄9号1001室|陈二||未发送|事由0101"_s};
        QTest::newRow("业户更名") << u"业户更名"_s << u"01 阳光花园"_s << false
                              << u"^序号|<签报文号|<拟稿人|<拟稿日期|<地址|<原业户|<新业户|<结果|<状态|<事由"_s
                              << QStringList{u"20260030101"_s + s + u"阳光路88弄9号102室|张三|张叁||未发送|事由0101"_s};
        QTest::newRow("新进户") << u"新进户"_s << QString() << false
                             << u"^序号|<签报文号|<拟稿人|<拟稿日期|<地址|<新进户|<结果|<状态|<事由"_s
                             << QStringList{u"20260080101"_s + s + u"阳光路88弄9号101室|刘一||未发送|事由0101"_s};
        QTest::newRow("房屋性质变更") << u"房屋性质变更"_s << QString() << false
                                  << u"^序号|<签报文号|<拟稿人|<拟稿日期|<地址|<原业户|<新业户|<原房屋性质|<新房屋性质|<结果|<状态|<事由"_s
                                  << QStringList{u"20260050101"_s + s + u"阳光路88弄9号101室|刘一||01 住宅|02 商铺||未发送|事由0101"_s};
        QTest::newRow("收费标准调整") << u"收费标准调整"_s << u"01 阳光花园"_s << false
                                  << u"^序号|<签报文号|<拟稿人|<拟稿日期|<地址|<业户姓名|<结果|<状态|<事由"_s
                                  << QStringList{u"20260020101"_s + s + u"阳光路88弄9号;阳光路88弄10号;|||结束|事由0101"_s,
                                                 u"20260020102"_s + s + u"阳光路88弄9号101室|刘一|同意|结束|事由0102"_s};
        QTest::newRow("其他, whole entry") << u"其他"_s << u"01 阳光花园"_s << false
                                         << u"^序号|<签报文号|<拟稿人|<拟稿日期|<详细|<结果|<状态|<事由|<地址"_s
                                         << QStringList{u"20260070101"_s + s + u"门禁||未发送|事由0101|"_s};
        QTest::newRow("报空 without a household line") << u"报空"_s << QString() << false
                                                    << u"^序号|<签报文号|<拟稿人|<拟稿日期|<地址|<迁出业户姓名|<结果|<状态|<事由"_s
                                                    << QStringList{u"20260060101"_s + s + u"|||未发送|事由0101"_s};
        QTest::newRow("void only") << u"报空"_s << QString() << true
                                   << u"^序号|<签报文号|<拟稿人|<拟稿日期|<地址|<迁出业户姓名|<结果|<状态|<事由"_s
                                   << QStringList{u"20260060102"_s + s + u"|||作废|事由0102"_s};
        QTest::newRow("全部, one estate") << u"全部"_s << u"01 阳光花园"_s << false
                                      << u"^序号|<签报文号|<拟稿人|<拟稿日期|<签报类型|<事由|<地址"_s
                                      << QStringList{u"20260000103"_s + s + u"减免签报|事由0103|"_s,
                                                     u"20260010101"_s + s + u"减免|事由0101|阳光路88弄9号1001室"_s,
                                                     u"20260020101"_s + s + u"收费标准调整|事由0101|阳光路88弄9号101室"_s,
                                                     u"20260020102"_s + s + u"收费标准调整|事由0102|阳光路88弄9号101室"_s,
                                                     u"20260030101"_s + s + u"业户更名|事由0101|阳光路88弄9号102室"_s,
                                                     u"20260040101"_s + s + u"产权变更|事由0101|阳光路88弄10号101室"_s,
                                                     u"20260050101"_s + s + u"房屋性质变更|事由0101|阳光路88弄9号101室"_s,
                                                     u"20260060101"_s + s + u"报空|事由0101|"_s,
                                                     u"20260070101"_s + s + u"其他|事由0101|"_s,
                                                     u"20260080101"_s + s + u"新进户|事由0101|阳光路88弄9号101室"_s};
        QTest::newRow("unknown type") << u"别的"_s << QString() << false
                                      << u"^序号|<签报文号|<拟稿人|<拟稿日期|<地址|<原业户|<新业户|<结果|<状态"_s
                                      << QStringList();
    }

    void summaryListings()
    {
        QFETCH(QString, type);
        QFETCH(QString, estate);
        QFETCH(bool, voidOnly);
        QFETCH(QString, header);
        QFETCH(QStringList, rows);
        auto add = [&](const QString& code, const QString& name, const QString& serial, TypedSignoffRow r = {}) {
            r.prefix = u"2026"_s + code;
            r.serial = serial;
            r.code = code;
            r.type = name;
            insertTypedSignoff(db(), r);
            return r.prefix + serial;
        };
        TypedSignoffRow sent;
        sent.sent = 1;
        insertHouseholdLine(db(), add(u"004"_s, u"产权变更"_s, u"0101"_s, sent), 201, u"李四"_s, u"周八"_s);
        insertHouseholdLine(db(), add(u"005"_s, u"房屋性质变更"_s, u"0101"_s), 101, u"刘一"_s);
        TypedSignoffRow ended;
        ended.sent = 1;
        ended.ended = 1;
        const QString several = add(u"002"_s, u"收费标准调整"_s, u"0101"_s, ended);
        for (int room : {101, 102, 201})
            insertHouseholdLine(db(), several, room, u"业户"_s + QString::number(room));
        ended.result = u"同意"_s;
        insertHouseholdLine(db(), add(u"002"_s, u"收费标准调整"_s, u"0102"_s, ended), 101, u"刘一"_s);
        TypedSignoffRow other;
        other.detail = u"门禁"_s;
        add(u"007"_s, u"其他"_s, u"0101"_s, other);
        other.estate = u"01"_s;   // no blank: not the whole entry
        add(u"007"_s, u"其他"_s, u"0102"_s, other);
        add(u"006"_s, u"报空"_s, u"0101"_s);
        insertHouseholdLine(db(), add(u"001"_s, u"减免"_s, u"0101"_s), 102, u"陈二"_s);
        insertHouseholdLine(db(), add(u"003"_s, u"业户更名"_s, u"0101"_s), 103, u"张三"_s, u"张叁"_s);
        insertHouseholdLine(db(), add(u"008"_s, u"新进户"_s, u"0101"_s), 101, u"刘一"_s);
        TypedSignoffRow voided;
        voided.voided = 1;
        add(u"006"_s, u"报空"_s, u"0102"_s, voided);
        TypedSignoffRow elsewhere;
        elsewhere.estate = u"02 翠湖苑"_s;
        add(u"004"_s, u"产权变更"_s, u"0102"_s, elsewhere);
        // A sign-off without a type code: the all-types listing holds it too,
        // before the coded ones.
        add(u"000"_s, u"减免签报"_s, u"0103"_s);
        db().exec(u"UPDATE 签报情况表 SET 签报类型代号 = NULL WHERE 文号字 = '2026000'"_s);

        SummaryFilter f;
        f.typeName = type;
        f.allEstates = estate.isEmpty();
        f.estateEntry = estate;
        f.voidOnly = voidOnly;
        f.from = QDate(2026, 11, 1);
        f.to = QDate(2026, 11, 5);
        const auto grid = service().summary(f);
        QCOMPARE(grid.format, header);
        QStringList got;
        for (const QStringList& r : grid.rows)
            got << r.join(u'|');
        QCOMPARE(got, rows);
    }
};

QTEST_GUILESS_MAIN(TestTypedSignoffService)
#include "test_TypedSignoffService.moc"
