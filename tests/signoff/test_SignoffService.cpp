/*
 * Exercises SignoffService for the waiver and rename kinds on a demo database: numbering, lists by
 * state and period, look-ups, the checks before a save, saving, submitting, voiding and the
 * progress of an approval. init resets the data, fixes the clock and logs one drafter in; the
 * tests then vary the rows by SQL, the login through logInAs or the draft, and act through the
 * service. For a re-save the draft takes over the number, the reading and the stored attachment
 * IDs from the last save or load. Where a refusal must store nothing, snapshots of the tables are
 * compared around the attempt.
 */
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Transaction.h"
#include "signoff/SignoffDrafter.h"
#include "signoff/SignoffService.h"
#include "signoff/SignoffReadBack.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <latch>
#include <thread>

using namespace Qt::StringLiterals;
using namespace signoff;
using platform::Money;


Q_DECLARE_METATYPE(signoff::SignoffDraft)

class TestSignoffService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // demo estates, households, bills, routes and 周杰's sign-offs
    platform::Db& db() { return fixture_.db(); }
    shell::CurrentUser& user() { return fixture_.session().user; }
    SignoffService service() { return SignoffService(db(), user(), fixture_.clock()); }

    // Clears the user before filling it in, so that fields not named here do not keep values of an
    // earlier login. A service asked for after this call works as the new user.
    void logInAs(const QString& code, const QString& name, const QString& dept, const QString& category)
    {
        user() = {};
        user().CurrentUserCode = code;
        user().CurrentUserName = name;
        user().CurrentDeptCode = dept;
        user().CurrentDeptCategoryCode = category;
    }

    // Makes the parent folder too, which lets two sources share a file name, as a.doc and a2/a.doc
    // do in the re-save test.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = files_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }

    // A valid one-off waiver: 320.00 due less 100 paid leaves 220.00 to waive, and 320.00 is what
    // household 1001 owes for the four months from 202609 to 202612. The nature is left empty,
    // which this type of waiver allows.
    static SignoffDraft oneOffDraft()
    {
        SignoffDraft d;
        d.kind = Kind::Waiver;
        d.title = u"9栋101室  [刘一]"_s;
        d.reason = u"房屋空置"_s;
        d.drafter = u"周杰"_s;
        d.estateEntry = u"01 阳光花园"_s;
        d.waiver.householdName = u"刘一"_s;
        d.waiver.householdId = 1001;
        d.waiver.itemEntry = u"01 物业管理费"_s;
        d.waiver.waiverDate = QDate(2026, 12, 12);
        d.waiver.fromMonth = QDate(2026, 9, 1);
        d.waiver.toMonth = QDate(2026, 12, 1);
        d.waiver.due = Money::fromText(u"320.00"_s);
        d.waiver.paid = Money::fromText(u"100"_s);
        return d;
    }

    // A valid long-term waiver on top of the one-off fields: the new amount of 50 lies below both
    // the standard of 100.00 and the charged 80.00. The nature is set because a long-term waiver
    // is refused without one.
    static SignoffDraft longTermDraft()
    {
        SignoffDraft d = oneOffDraft();
        d.nature = u"困难户减免"_s;
        d.waiver.longTerm = true;
        d.waiver.standard = Money::fromText(u"100.00"_s);
        d.waiver.charged = Money::fromText(u"80.00"_s);
        d.waiver.newAmount = Money::fromText(u"50"_s);
        return d;
    }

    QStringList signoffRows() { return signoffReadBack(db(), u"SELECT * FROM 签报情况表 ORDER BY ID"_s); }
    // A snapshot of the header, both details, the attachments and the approval steps, ordered by
    // ID so that two calls compare row by row.
    QStringList allSignoffTables()
    {
        return signoffRows() + signoffReadBack(db(), u"SELECT * FROM 签报减免信息 ORDER BY ID"_s)
             + signoffReadBack(db(), u"SELECT * FROM 签报更名信息 ORDER BY ID"_s)
             + signoffReadBack(db(), u"SELECT ID, 签报文号, 文件名, 内容 FROM 签报附件情况表 ORDER BY ID"_s)
             + signoffReadBack(db(), u"SELECT * FROM 签报流转情况表 ORDER BY ID"_s);
    }

    // Lives as long as the test object and is not emptied by init, so files pile up from test to
    // test. No test may write missing.doc, as one of them counts on its absence.
    QTemporaryDir files_;

private slots:
    // Runs before each test function and each data row. The fixed clock gives the year in the
    // expected numbers and the dates that saves and submits store; the department category 03
    // decides which route a submit finds.
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        logInAs(u"0009"_s, u"周杰"_s, u"0105"_s, u"03"_s);
    }

    // The next serial is the highest stored one plus 1, whatever the kind or the year. The demo
    // data ends at 10, so an untouched table gives 11; the setup statement of each row bends one
    // part of that.
    void numbers_data()
    {
        QTest::addColumn<QString>("setup");   // statement run first
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("serial");
        QTest::newRow("empty table") << u"DELETE FROM 签报情况表"_s << int(Kind::Waiver) << u"JM2026-00000001"_s
                                     << qint64(1);
        // Serial 7 becomes 17 under a waiver number of 2025, and the rename of 2026 still goes on
        // with 18.
        QTest::newRow("serial shared by kinds and years")
            << u"UPDATE 签报情况表 SET 流水号 = 17, 文号字 = 'JM2025-00000017' WHERE 流水号 = 7"_s
            << int(Kind::Rename) << u"GM2026-00000018"_s << qint64(18);
        // The highest serial stays 10, but the number ending in 11 is already held by the sheet
        // with serial 1, so the search moves on to 12.
        QTest::newRow("taken candidate is skipped")
            << u"UPDATE 签报情况表 SET 文号字 = 'JM2026-00000011' WHERE 流水号 = 1"_s << int(Kind::Waiver)
            << u"JM2026-00000012"_s << qint64(12);
        // Eight digits are a minimum width: 99999999 + 1 is written in full with nine.
        QTest::newRow("nine digits") << u"UPDATE 签报情况表 SET 流水号 = 99999999 WHERE 流水号 = 7"_s
                                     << int(Kind::Waiver) << u"JM2026-100000000"_s << qint64(100000000);
        // Without its setting the prefix is empty and the number starts with the year; this is not
        // an error.
        QTest::newRow("no prefix") << u"DELETE FROM 系统设置表 WHERE 名称 = '更名签报字'"_s << int(Kind::Rename)
                                   << u"2026-00000011"_s << qint64(11);
    }
    void numbers()
    {
        QFETCH(QString, setup);
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(qint64, serial);
        db().exec(setup);
        const SignoffNumber n = service().NewSignoffNumber(Kind(kind));
        QCOMPARE(n.number, number);
        QCOMPARE(n.serial, serial);
    }

    void twoClientsSavingAtOnceGetTwoNumbers()
    {
        // Settings and user are copied before the threads start, so each client can open a
        // connection of its own without going back to the fixture's.
        const platform::ConnectionSettings settings = db().settings();
        const shell::CurrentUser who = user();
        // Holds both clients until each has its connection open, so the two saves start together.
        // Without it the first could finish before the second begins, and the test would prove
        // nothing.
        std::latch start(2);
        QString numbers[2];
        QStringList failures;
        std::mutex failed;
        // Failures are collected, since a test macro in here would leave the lambda and not the
        // test. Each client writes its own slot of numbers, which needs no lock; the list of
        // failures is shared and does.
        auto client = [&](int which) {
            try {
                platform::Db own;
                own.open(settings);
                SignoffService s(own, who, fixture_.clock());
                start.arrive_and_wait();
                numbers[which] = s.save(which == 0 ? oneOffDraft() : signoffRenameDraft()).number;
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
        // Either client may come first, so the serials are compared as a set. The last eight
        // characters leave the prefix out, as one saves a waiver and the other a rename.
        QCOMPARE(QSet<QString>({numbers[0].right(8), numbers[1].right(8)}),
                 QSet<QString>({u"00000011"_s, u"00000012"_s}));
        // Ten serials from the demo data and two new ones; a serial given twice would make it 11.
        QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(DISTINCT 流水号) FROM 签报情况表 WHERE 签报类型代号 IS NULL"_s),
                 QStringList{u"12"_s});
    }

    // The state follows from the flags in a fixed rank: voided beats the rest, a refusal beats the
    // finished flag, and finished beats approved. With none of these, a sheet without a submit
    // date is C, and one with a submit date but no verdict is S.
    void statesListTheirGroups_data()
    {
        QTest::addColumn<int>("voided");
        QTest::addColumn<int>("finished");
        QTest::addColumn<QString>("submitted");
        QTest::addColumn<QString>("decided");
        QTest::addColumn<QVariant>("agreed");
        QTest::addColumn<QString>("group");   // state letter, or "" for none
        const QVariant null;
        QTest::newRow("C") << 0 << 0 << QString() << QString() << null << u"C"_s;
        QTest::newRow("S") << 0 << 0 << u"2026-12-01"_s << QString() << null << u"S"_s;
        QTest::newRow("W") << 0 << 0 << u"2026-12-01"_s << u"2026-12-02"_s << QVariant(1) << u"W"_s;
        QTest::newRow("T") << 0 << 0 << u"2026-12-01"_s << u"2026-12-02"_s << QVariant(0) << u"T"_s;
        QTest::newRow("T though finished") << 0 << 1 << u"2026-12-01"_s << u"2026-12-02"_s << QVariant(0) << u"T"_s;
        QTest::newRow("J") << 0 << 1 << u"2026-12-01"_s << u"2026-12-02"_s << QVariant(1) << u"J"_s;
        QTest::newRow("Z after approval") << 1 << 0 << u"2026-12-01"_s << u"2026-12-02"_s << QVariant(1) << u"Z"_s;
        QTest::newRow("Z unsubmitted") << 1 << 0 << QString() << QString() << null << u"Z"_s;
        // A verdict date with a NULL agreement is neither W nor T, so the sheet appears in none of
        // the lists.
        QTest::newRow("verdict date with Null agreement") << 0 << 0 << u"2026-12-01"_s << u"2026-12-02"_s << null
                                                          << QString();
    }
    void statesListTheirGroups()
    {
        QFETCH(int, voided);
        QFETCH(int, finished);
        QFETCH(QString, submitted);
        QFETCH(QString, decided);
        QFETCH(QVariant, agreed);
        QFETCH(QString, group);
        db().exec(u"DELETE FROM 签报情况表"_s);
        const auto dateOrNull = [](const QString& d) { return d.isEmpty() ? QVariant() : QVariant(QDate::fromString(d, Qt::ISODate)); };
        const qint64 id = db().insert(
            u"INSERT INTO 签报情况表 (文号字, 流水号, 签报标题, 签报类型, 用户代号, 拟稿日期, 作废, 结束, 提交日期, 审批日期, 同意修改)"
            " VALUES ('JM2026-00000001', 1, NULL, '减免签报', '0009', ?, ?, ?, ?, ?, ?)"_s,
            {QDate(2026, 11, 30), voided, finished, dateOrNull(submitted), dateOrNull(decided), agreed}, u"ID"_s);
        SignoffService s = service();
        // Open and closed lists go into one list, so the comparison fails if the sheet turns up in
        // two groups as well as if it is missing. The row's dates lie in 2026, within 今年 of the
        // day passed below.
        QStringList listed;
        for (const SignoffNode& n : s.openSignoffs(Kind::Waiver))
            listed << n.key();
        for (const char16_t state : {states::refused, states::finished, states::voided})
            for (const SignoffNode& n : s.closedSignoffs(Kind::Waiver, QChar(state), periodFor(u"今年"_s, QDate(2026, 12, 12), {})))
                listed << n.key();
        QCOMPARE(listed, group.isEmpty() ? QStringList() : QStringList{group + QString::number(id)});
        if (!group.isEmpty())
            QCOMPARE(s.load(Kind::Waiver, id)->state, group.at(0));
    }

    void demoSignoffsOfEachStateAndTheirText()
    {
        SignoffService s = service();
        QStringList open;
        for (const SignoffNode& n : s.openSignoffs(Kind::Waiver))
            open << n.state + n.text();
        QCOMPARE(open, (QStringList{u"CJM2026-00000001(9栋101室  [刘一])"_s, u"SJM2026-00000002(9栋102室  [张三])"_s,
                                    u"WJM2026-00000003(10栋101室  [李四])"_s, u"WJM2026-00000010(9栋102室  [张三])"_s}));
        QCOMPARE(s.openSignoffs(Kind::Rename).size(), 1);
        const Period all = periodFor(u"全部"_s, QDate(2026, 12, 12), {});
        QCOMPARE(s.closedSignoffs(Kind::Rename, QChar(states::voided), all).size(), 1);
        QCOMPARE(s.closedSignoffs(Kind::Waiver, QChar(states::finished), all).size(), 1);
        // The finished waiver belongs to 2026-06, the custom month in which a later test finds it,
        // so the current month, 2026-12, leaves it out.
        QCOMPARE(s.closedSignoffs(Kind::Waiver, QChar(states::finished), periodFor(u"当月"_s, QDate(2026, 12, 12), {})).size(), 0);
        // Another user sees none of them.
        logInAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"03"_s);
        // User 0006 has the same department and category as 0009, so it is the user code that
        // hides the sheets.
        QVERIFY(service().openSignoffs(Kind::Waiver).isEmpty());
    }

    // A period is a pair of yyyyMM texts with both ends included. The day is passed in, so the
    // rows do not depend on the fixture's clock.
    void periods_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QDate d(2026, 5, 20);
        QTest::newRow("今年") << u"今年"_s << d << QString() << u"202601"_s << u"202612"_s;
        QTest::newRow("当月") << u"当月"_s << d << QString() << u"202605"_s << u"202605"_s;
        // The quarter is taken from the year alone: asked in May, it still gives July to
        // September.
        QTest::newRow("当年三季") << u"当年三季"_s << d << QString() << u"202607"_s << u"202609"_s;
        // Going back 365 days from 2024-12-31 lands on 2024-01-01 and would still say 2024, so the
        // year itself has to be reduced by one.
        QTest::newRow("去年 on 31 Dec of a leap year") << u"去年"_s << QDate(2024, 12, 31) << QString() << u"202301"_s
                                                    << u"202312"_s;
        // Likewise, 730 days before 2025-12-31 is 2024-01-01, while two calendar years back is
        // 2023.
        QTest::newRow("前年 on 31 Dec after a leap year") << u"前年"_s << QDate(2025, 12, 31) << QString()
                                                       << u"202301"_s << u"202312"_s;
        QTest::newRow("全部") << u"全部"_s << d << QString() << u"000001"_s << u"220012"_s;
        QTest::newRow("自定义年月") << u"自定义年月"_s << d << u"202402"_s << u"202402"_s << u"202402"_s;
    }
    void periods()
    {
        QFETCH(QString, name);
        QFETCH(QDate, today);
        QFETCH(QString, custom);
        QFETCH(QString, from);
        QFETCH(QString, to);
        const Period p = periodFor(name, today, custom);
        QCOMPARE(p.from, from);
        QCOMPARE(p.to, to);
    }

    // A month that is not exactly six digits gives an empty list and no error. The quoted row
    // would widen the condition to further sheets if its text became part of the SQL.
    void aCustomMonthThatIsNotSixDigitsListsNothing_data()
    {
        QTest::addColumn<QString>("month");
        QTest::newRow("empty") << QString();
        QTest::newRow("five digits") << u"20266"_s;
        QTest::newRow("quoted") << u"2026' OR '1'='1"_s;
        QTest::newRow("six with letters") << u"2026ab"_s;
    }
    void aCustomMonthThatIsNotSixDigitsListsNothing()
    {
        QFETCH(QString, month);
        QVERIFY(service().closedSignoffs(Kind::Waiver, QChar(states::finished), {month, month}).isEmpty());
        // The same call with a proper month finds the finished waiver, which shows that the empty
        // result comes from the month and not from the data.
        QCOMPARE(service().closedSignoffs(Kind::Waiver, QChar(states::finished), {u"202606"_s, u"202606"_s}).size(), 1);
    }

    // Households come in the order of the numbers in their addresses: 9栋 before 10栋, although its
    // building ID is 2 and the other's 1, and room 102 before 1001.
    void householdsOfAnEstate()
    {
        SignoffService s = service();
        QStringList waiver;
        for (const Household& h : s.households(u"01"_s, Kind::Waiver))
            waiver << u"%1 %2 %3"_s.arg(h.buildingId).arg(h.title()).arg(h.householdId);
        QCOMPARE(waiver, (QStringList{u"2 9栋101室  [刘一] 1001"_s, u"2 9栋102室  [张三] 1003"_s,
                                      u"2 9栋1001室  [陈二] 1002"_s, u"1 10栋101室  [李四] 1004"_s,
                                      u"1 10栋201室  [王五] 1005"_s}));
        // A second current household in one room: the waiver lists both, the rename the room once.
        db().exec(u"INSERT INTO 业主表 (ZH_ID, S_ID, 姓名, 说明) VALUES (1010, 101, NULL, '新进户')"_s);
        QCOMPARE(s.households(u"01"_s, Kind::Waiver).size(), 6);
        QCOMPARE(s.households(u"01"_s, Kind::Rename).size(), 5);
        QVERIFY(s.households(u"09"_s, Kind::Waiver).isEmpty());
        // The new household follows 刘一 in the same room, and its NULL name is shown as empty
        // brackets.
        QCOMPARE(s.households(u"01"_s, Kind::Waiver).at(1).nodeText(), u"101室  []"_s);
    }

    // Household 1001 has the items 01 and 03. For 02 the look-up returns an empty optional and not
    // a zero, so a caller must test it before use.
    void feeLookups()
    {
        SignoffService s = service();
        QStringList items;
        for (const FeeItem& f : s.feeItems(1001))
            items << f.entry();
        QCOMPARE(items, (QStringList{u"01 物业管理费"_s, u"03 停车费"_s}));
        QCOMPARE(s.currentStandard(1001, u"01"_s)->charged.toText(), u"80.00"_s);
        QCOMPARE(s.currentStandard(1001, u"01"_s)->standard.toText(), u"100.00"_s);
        QVERIFY(!s.currentStandard(1001, u"02"_s));
        // Four unpaid months at the charged 80.00 make 320.00; the charged figure counts, not the
        // standard of 100.00.
        QCOMPARE(s.unpaidSum(1001, u"01"_s, u"202609"_s, u"202612"_s).toText(), u"320.00"_s);
        // A range whose start lies after its end matches no bill and sums to 0.00, without an
        // error.
        QCOMPARE(s.unpaidSum(1001, u"01"_s, u"202612"_s, u"202609"_s).toText(), u"0.00"_s);
        QCOMPARE(s.unpaidSum(1002, u"01"_s, u"202610"_s, u"202611"_s).toText(), u"268.80"_s);
        QCOMPARE(s.unpaidBills(1001, u"01"_s).size(), 4);
    }

    // With a standard of 100 and a charge of 80, 20 are waived already. A new amount of 90 waives
    // 10, less than before, hence 减少; 50 waives 50, more than before, hence 增加. The type speaks of
    // the waived part and not of the amount to pay.
    void newAmountIsJudgedOnItsFinalValue_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<WaiverRefusal>("refused");
        QTest::newRow("150 against 100") << u"150"_s << QString() << u"减免后金额不能大于标准金额"_s
                                         << WaiverRefusal::AboveStandard;
        QTest::newRow("equal to charged") << u"80"_s << QString() << u"减免后金额不能等于实收金额"_s
                                          << WaiverRefusal::EqualToCharged;
        QTest::newRow("90 above charged") << u"90"_s << u"减免(减少)"_s << QString() << WaiverRefusal::None;
        QTest::newRow("50 below charged") << u"50"_s << u"减免(增加)"_s << QString() << WaiverRefusal::None;
        // The standard itself is the upper limit and still allowed: nothing is waived any more, so
        // the type is 减少.
        QTest::newRow("equal to standard") << u"100"_s << u"减免(减少)"_s << QString() << WaiverRefusal::None;
    }
    void newAmountIsJudgedOnItsFinalValue()
    {
        QFETCH(QString, amount);
        QFETCH(QString, type);
        QFETCH(QString, refusal);
        QFETCH(WaiverRefusal, refused);
        const WaiverTypeCheck c = waiverTypeFor(Money::fromText(u"100.00"_s), Money::fromText(u"80.00"_s),
                                                Money::fromText(amount));
        QCOMPARE(c.type, type);
        QCOMPARE(c.refusal, refusal);
        QCOMPARE(c.refused, refused);
    }

    // Each row starts from a valid draft assigned anew, since a field cleared for one row would
    // otherwise spoil the next. message is the expected refusal, empty for a draft that may be
    // saved, and focus is the field given with it.
    void saveChecks_data()
    {
        QTest::addColumn<SignoffDraft>("draft");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        SignoffDraft d;
        d = longTermDraft(); d.reason.clear();
        QTest::newRow("long: no reason") << d << u"事由不能为空"_s << int(Field::Reason);
        d = longTermDraft(); d.waiver.householdName.clear();
        QTest::newRow("long: no household") << d << u"请选择业户信息"_s << int(Field::None);
        d = longTermDraft(); d.waiver.itemEntry.clear();
        QTest::newRow("long: no item") << d << u"请选择需要减免的收费项目"_s << int(Field::Item);
        d = longTermDraft(); d.waiver.newAmount.reset();
        QTest::newRow("long: no new amount") << d << u"请输入减免后的金额"_s << int(Field::NewAmount);
        d = longTermDraft(); d.waiver.newAmount = Money::fromText(u"150"_s);
        QTest::newRow("long: above standard") << d << u"减免后金额不能大于标准金额"_s << int(Field::NewAmount);
        // 80 is the charge in force, so nothing would change. The save words this refusal
        // differently from waiverTypeFor and names no field.
        d = longTermDraft(); d.waiver.newAmount = Money::fromText(u"80"_s);
        QTest::newRow("long: the charge kept") << d << u"该业户不进行减免,不必签报"_s << int(Field::None);
        d = longTermDraft(); d.nature.clear();
        QTest::newRow("long: no nature") << d << u"请选择签报性质!"_s << int(Field::None);
        // Three blanks pass as a reason for a waiver, while the rename further down counts blanks
        // as empty; the two kinds must not share one trimmed test.
        d = longTermDraft(); d.reason = u"   "_s;
        QTest::newRow("long: blanks are a reason") << d << QString() << int(Field::None);
        d = oneOffDraft();
        QTest::newRow("one-off: no nature is fine") << d << QString() << int(Field::None);
        d = oneOffDraft(); d.waiver.fromMonth = QDate(2027, 1, 1);
        QTest::newRow("one-off: months reversed") << d << u"一次性减免的起始年月必须小于等于截止年月"_s << int(Field::FromMonth);
        d = oneOffDraft(); d.waiver.fromMonth = d.waiver.toMonth;
        QTest::newRow("one-off: one month") << d << QString() << int(Field::None);
        // Due less paid would be 5 here, so a test of the difference alone would let it through; a
        // due amount of 0.00 is refused in itself.
        d = oneOffDraft(); d.waiver.due = Money::fromText(u"0.00"_s); d.waiver.paid = Money::fromText(u"-5"_s);
        QTest::newRow("one-off: due 0.00") << d << u"不能进行减免"_s << int(Field::None);
        d = oneOffDraft(); d.waiver.due = Money::fromText(u"0"_s); d.waiver.paid = Money::fromText(u"0"_s);
        QTest::newRow("one-off: 0 not above 0") << d << u"不能进行减免"_s << int(Field::None);
        d = oneOffDraft(); d.waiver.paid = Money::fromText(u"400"_s);
        QTest::newRow("one-off: paid above due") << d << u"不能进行减免"_s << int(Field::None);
        // An unset paid amount gets a message and a field of its own and is not taken as 0, which
        // would waive the full 100.
        d = oneOffDraft(); d.waiver.due = Money::fromText(u"100"_s); d.waiver.paid.reset();
        QTest::newRow("one-off: no paid amount") << d << u"请输入实收金额"_s << int(Field::Paid);
        d = signoffRenameDraft(); d.reason = u"  "_s;
        QTest::newRow("rename: blank reason") << d << u"事由不能为空"_s << int(Field::Reason);
        d = signoffRenameDraft(); d.estateEntry.clear();
        QTest::newRow("rename: no estate") << d << u"请选择管理处！"_s << int(Field::None);
        d = signoffRenameDraft(); d.rename.oldName.clear();
        QTest::newRow("rename: no household") << d << u"请选择业户！"_s << int(Field::None);
        d = signoffRenameDraft(); d.rename.newName = u" "_s;
        QTest::newRow("rename: no new name") << d << u"请输入新业户姓名！"_s << int(Field::NewName);
        QTest::newRow("rename: fine") << signoffRenameDraft() << QString() << int(Field::None);
    }
    // check reports a refusal as a value, and save must raise it as a RuleError on its own, so a
    // caller that skips check stores nothing either. Drafts that pass are really saved.
    void saveChecks()
    {
        QFETCH(SignoffDraft, draft);
        QFETCH(QString, message);
        QFETCH(int, focus);
        const QStringList before = allSignoffTables();
        SignoffService s = service();
        const auto refusal = s.check(draft);
        QCOMPARE(refusal ? refusal->message : QString(), message);
        QCOMPARE(refusal ? int(refusal->focus) : int(Field::None), focus);
        if (!message.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.save(draft));
            QCOMPARE(allSignoffTables(), before);
        } else {
            QCOMPARE(s.save(draft).number.right(8), u"00000011"_s);
        }
    }

    void savesAWaiverAndItsDetail()
    {
        SignoffDraft d = oneOffDraft();
        d.attachments = {{0, writeFile(u"报告.doc"_s, "report"), {}}};
        const SavedSignoff saved = service().save(d);
        QCOMPARE(saved.number, u"JM2026-00000011"_s);
        QVERIFY(saved.created);
        QCOMPARE(saved.waivedText, u"220.00"_s);
        // 部门编号 takes 03, the department category of the login, and not its department code 0105.
        // The empty 签报性质 is stored as empty text here, not as NULL.
        QCOMPARE(signoffReadBack(db(), u"SELECT 流水号, 签报类型, 类型详细, 部门编号, 管理处, 用户代号, 拟稿人, 拟稿日期,"
                                       " 作废, 结束, 提交日期, 签报性质 FROM 签报情况表 WHERE 文号字 = ?"_s,
                                 {saved.number}),
                 QStringList{u"11|减免签报|一次性减免|03|01|0009|周杰|2026-12-12 00:00:00.000|0|0|<null>|"_s});
        // The item entry is stored as code and name apart. OLD应收金额 holds the 320 due, 应收金额 the 100
        // paid and 减免金额 the difference of 220.
        QCOMPARE(signoffReadBack(db(), u"SELECT ZH_ID, 项目代号, 项目名称, OLD应收金额, 应收金额, 减免金额,"
                                       " 减免开始日期, 减免结束日期 FROM 签报减免信息 WHERE 文号 = ?"_s,
                                 {saved.number}),
                 QStringList{u"1001|01|物业管理费|320|100|220|2026-09-01 00:00:00.000|2026-12-01 00:00:00.000"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT 文件名, 内容 FROM 签报附件情况表 WHERE 签报文号 = ?"_s, {saved.number}),
                 QStringList{u"报告.doc|report"_s});
    }

    void reSaveKeepsAttachmentsEstateAndRoom()
    {
        SignoffDraft d = signoffRenameDraft();
        d.attachments = {{0, writeFile(u"a.doc"_s, "AAA"), {}}, {0, writeFile(u"b.pdf"_s, "BBB"), {}}};
        SignoffService s = service();
        const SavedSignoff first = s.save(d);
        QCOMPARE(first.attachments.size(), 2);
        // Shown again, then saved with one stored entry removed, one new file,
        // another estate chosen in the list and an old room in the detail.
        const SignoffSheet shown = *s.load(Kind::Rename, first.id);
        QCOMPARE(shown.attachments.size(), 2);
        SignoffDraft again = d;
        again.number = shown.number;
        // The reading from the load goes back with the draft; without it the save of a stored
        // sheet is refused.
        again.read = shown.read;
        // The estate and the room are fixed by the first save: the header keeps 01 and the detail
        // keeps room 102, whatever this draft says, while the new name is taken over.
        again.estateEntry = u"02 翠湖苑"_s;
        again.rename.roomId = 301;
        again.rename.newName = u"陈新"_s;
        again.attachments = {shown.attachments.at(1), {0, writeFile(u"a2/a.doc"_s, "NEW"), {}}};
        // Both IDs are listed, the removed one included, so that the save can tell a removal from
        // an attachment this client never saw.
        again.listedAttachments = {shown.attachments.at(0).storedId, shown.attachments.at(1).storedId};
        const SavedSignoff second = s.save(again);
        QVERIFY(!second.created);
        QCOMPARE(second.number, first.number);
        QCOMPARE(signoffReadBack(db(), u"SELECT ID, 文件名, 内容 FROM 签报附件情况表 WHERE 签报文号 = ? ORDER BY ID"_s,
                                 {first.number}),
                 (QStringList{u"%1|b.pdf|BBB"_s.arg(first.attachments.at(1).storedId),
                              u"%1|a.doc|NEW"_s.arg(second.attachments.at(1).storedId)}));
        QCOMPARE(signoffReadBack(db(), u"SELECT 管理处, 流水号 FROM 签报情况表 WHERE 文号字 = ?"_s, {first.number}),
                 QStringList{u"01|11"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT S_ID, 原业户姓名, 现业户姓名 FROM 签报更名信息 WHERE 文号 = ?"_s,
                                 {first.number}),
                 QStringList{u"102|陈二|陈新"_s});
        // Two stored files of one name open their own rows.
        QCOMPARE(s.attachment(first.number, second.attachments.at(1).storedId).content, QByteArray("NEW"));
    }

    // A saved sheet open at two stations. The first saves with a new
    // attachment, or without one of the listed ones, while the second waits
    // for its transaction. The second's save, which never listed the new one
    // or removes the one already gone, is refused and stores nothing.
    void attachmentsChangedAtAnotherStation_data()
    {
        // In the last row both stations drop the same entry, a.doc. In the second row the entry
        // dropped is still stored, and the refusal comes from the added 甲.doc.
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("secondRemoves");
        QTest::newRow("added, second keeps its list") << u"add"_s << false;
        QTest::newRow("added, second removes one") << u"add"_s << true;
        QTest::newRow("removed, second removes it too") << u"remove"_s << true;
    }
    void attachmentsChangedAtAnotherStation()
    {
        QFETCH(QString, first);
        QFETCH(bool, secondRemoves);
        SignoffDraft d = signoffRenameDraft();
        d.attachments = {{0, writeFile(u"a.doc"_s, "AAA"), {}}, {0, writeFile(u"b.pdf"_s, "BBB"), {}}};
        const SavedSignoff saved = service().save(d);
        const SignoffSheet shown = *service().load(Kind::Rename, saved.id);
        d.number = shown.number;
        d.read = shown.read;
        d.attachments = shown.attachments;
        d.listedAttachments = {shown.attachments.at(0).storedId, shown.attachments.at(1).storedId};
        // mine changes nothing but the attachments, so the header and detail fields give no sign
        // of the first save; the refusal has to come from the listed IDs no longer matching the
        // stored ones.
        SignoffDraft mine = d;
        if (first == u"add"_s)
            mine.attachments << AttachmentEntry{0, writeFile(u"甲.doc"_s, "A"), {}};
        else
            mine.attachments.removeFirst();
        SignoffDraft theirs = d;
        theirs.rename.newName = u"乙改名"_s;
        if (secondRemoves)
            theirs.attachments.removeFirst();
        const auto station = fixture_.otherStation();
        SignoffService there(station->db(), user(), fixture_.clock());
        {
            // The first save stays uncommitted until commit, so the second station's attempt
            // inside this block ends in a DbError and not in a RuleError. It is skipped on a
            // server, where a save waiting for this thread's commit would never come back.
            platform::Transaction held(db());
            service().save(mine);
            if (!fixture_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.save(theirs));
            held.commit();
        }
        const auto storedNow = [&] {
            return signoffReadBack(db(), u"SELECT ID, 文件名 FROM 签报附件情况表 WHERE 签报文号 = ? ORDER BY ID"_s,
                                   {saved.number})
                   + signoffReadBack(db(), u"SELECT 现业户姓名 FROM 签报更名信息 WHERE 文号 = ?"_s, {saved.number});
        };
        const QStringList before = storedNow();
        try {
            there.save(theirs);
            QFAIL("saved over the first station's attachments");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        QCOMPARE(storedNow(), before);
    }

    // A saved sheet open at two stations, read alike. The first saves its
    // change of the header or the detail while the second waits for its
    // transaction; the second's save then, untouched or with an edit of its
    // own, is refused with the one message and stores nothing, and the
    // first's figures stay.
    void savedOverAnotherStationsSaveRefused_data()
    {
        QTest::addColumn<SignoffDraft>("draft");
        QTest::addColumn<QString>("first");    // what the first station changes
        QTest::addColumn<bool>("secondEdits");
        QTest::newRow("rename: title, reason and new name") << signoffRenameDraft() << u"title reason name"_s << false;
        QTest::newRow("rename: new name, second edits") << signoffRenameDraft() << u"name"_s << true;
        QTest::newRow("rename: change date") << signoffRenameDraft() << u"date"_s << false;
        QTest::newRow("rename: reason") << signoffRenameDraft() << u"reason"_s << false;
        QTest::newRow("one-off: amount paid") << oneOffDraft() << u"paid"_s << false;
        QTest::newRow("one-off: months") << oneOffDraft() << u"months"_s << false;
        QTest::newRow("long-term: new amount") << longTermDraft() << u"new amount"_s << true;
        QTest::newRow("long-term: nature") << longTermDraft() << u"nature"_s << false;
    }
    void savedOverAnotherStationsSaveRefused()
    {
        QFETCH(SignoffDraft, draft);
        QFETCH(QString, first);
        QFETCH(bool, secondEdits);
        const SavedSignoff saved = service().save(draft);
        const SignoffSheet shown = *service().load(draft.kind, saved.id);
        SignoffDraft listed = draft;
        listed.number = shown.number;
        listed.read = shown.read;
        SignoffDraft mine = listed;
        // The title, reason and name tests look for a word inside first, so one row can combine
        // them; the others compare the whole text. The text of a new row must therefore not
        // contain one of those three words by chance.
        if (first.contains(u"title"_s))
            mine.title = u"A改的标题"_s;
        if (first.contains(u"reason"_s))
            mine.reason = u"A改的事由"_s;
        if (first.contains(u"name"_s))
            mine.rename.newName = u"A新名"_s;
        if (first == u"date"_s)
            mine.rename.changeDate = QDate(2026, 12, 20);
        if (first == u"paid"_s)
            mine.waiver.paid = Money::fromText(u"150"_s);
        if (first == u"months"_s)
            mine.waiver.toMonth = QDate(2026, 11, 1);
        if (first == u"new amount"_s)
            mine.waiver.newAmount = Money::fromText(u"60"_s);
        if (first == u"nature"_s)
            mine.nature = u"其他"_s;
        SignoffDraft theirs = listed;
        // Fields of both kinds are set together, which spares a look at the kind. The rows without
        // edits matter as much: even an untouched sheet would write the older figures back over
        // the first station's.
        if (secondEdits) {
            theirs.title = u"B改的标题"_s;
            theirs.rename.newName = u"B新名"_s;
            theirs.waiver.newAmount = Money::fromText(u"70"_s);
        }
        const auto station = fixture_.otherStation();
        SignoffService there(station->db(), user(), fixture_.clock());
        {
            platform::Transaction held(db());
            service().save(mine);
            if (!fixture_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.save(theirs));
            held.commit();
        }
        // Taken after the commit, so it holds the first station's change, and the comparison below
        // guards that change too.
        const QStringList before = allSignoffTables();
        try {
            there.save(theirs);
            QFAIL("saved over the first station's save");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        QCOMPARE(allSignoffTables(), before);
        if (draft.kind == Kind::Rename)
            QCOMPARE(signoffReadBack(db(), u"SELECT 签报标题, 签报事由, 现业户姓名 FROM 签报情况表 q INNER JOIN 签报更名信息 d"
                                           " ON d.文号 = q.文号字 WHERE q.文号字 = ?"_s,
                                     {saved.number}),
                     QStringList(mine.title + u'|' + mine.reason + u'|' + mine.rename.newName));
    }

    // A saved sheet whose dates another program stored in a form the client
    // reads, open at two stations and read alike. The first saves its
    // change while the second waits for its transaction: accepted, each
    // date compared as the day it holds; the second's save then is refused
    // with the one message, and the first's change stays.
    void datesStoredInOtherFormsCompareAsDates_data()
    {
        QTest::addColumn<SignoffDraft>("draft");
        QTest::addColumn<QString>("stored");   // every date of the header and the detail
        // Slashes, slashes without leading zeros, no separators and a leading blank: four forms
        // for three drafts give twelve rows. The quotes make the blank visible in the row name.
        for (const char* form : {"2026/12/12", "2026/1/5", "20261212", " 2026-12-12"}) {
            QTest::addRow("rename, '%s'", form) << signoffRenameDraft() << QString::fromLatin1(form);
            QTest::addRow("one-off, '%s'", form) << oneOffDraft() << QString::fromLatin1(form);
            QTest::addRow("long-term, '%s'", form) << longTermDraft() << QString::fromLatin1(form);
        }
    }
    void datesStoredInOtherFormsCompareAsDates()
    {
        QFETCH(SignoffDraft, draft);
        QFETCH(QString, stored);
        const SavedSignoff saved = service().save(draft);
        // Written past the service, which would store its own form of the date.
        db().exec(u"UPDATE 签报情况表 SET 拟稿日期 = ? WHERE 文号字 = ?"_s, {stored, saved.number});
        const QStringList dates = draft.kind == Kind::Rename
            ? QStringList{u"签报更名信息.更改日期"_s}
            : QStringList{u"签报减免信息.减免日期"_s, u"签报减免信息.减免开始日期"_s, u"签报减免信息.减免结束日期"_s};
        for (const QString& date : dates) {
            const QString table = date.section(u'.', 0, 0);
            const QString column = date.section(u'.', 1);
            // IS NOT NULL leaves dates that the save stored as NULL alone. Table and column are
            // put in as text because names cannot be bound as values.
            db().exec(u"UPDATE %1 SET %2 = ? WHERE 文号 = ? AND %2 IS NOT NULL"_s.arg(table, column),
                      {stored, saved.number});
        }
        const SignoffSheet shown = *service().load(draft.kind, saved.id);
        SignoffDraft listed = draft;
        listed.number = shown.number;
        listed.read = shown.read;
        SignoffDraft mine = listed;
        // Just the reason differs, so a refusal of this save would mean that an unchanged day in
        // another form had been taken for a change.
        mine.reason = u"A改的事由"_s;
        SignoffDraft theirs = listed;
        theirs.reason = u"B改的事由"_s;
        const auto station = fixture_.otherStation();
        SignoffService there(station->db(), user(), fixture_.clock());
        {
            platform::Transaction held(db());
            service().save(mine);
            if (!fixture_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.save(theirs));
            held.commit();
        }
        const QStringList before = allSignoffTables();
        try {
            there.save(theirs);
            QFAIL("saved over the first station's save");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(allSignoffTables(), before);
        QCOMPARE(signoffReadBack(db(), u"SELECT 签报事由 FROM 签报情况表 WHERE 文号字 = ?"_s, {saved.number}),
                 QStringList{u"A改的事由"_s});
    }

    // What a save leaves is what the sheet holds as read: saves from one
    // reading follow each other, each taking the last one's as read, on the
    // header and on either kind's detail; a save that read nothing of a
    // stored sheet writes nothing over it.
    void savedAgainFromOneReading_data()
    {
        QTest::addColumn<SignoffDraft>("draft");
        QTest::newRow("rename") << signoffRenameDraft();
        QTest::newRow("one-off waiver") << oneOffDraft();
        QTest::newRow("long-term waiver") << longTermDraft();
    }
    void savedAgainFromOneReading()
    {
        QFETCH(SignoffDraft, draft);
        SignoffService s = service();
        const SavedSignoff saved = s.save(draft);
        const SignoffSheet shown = *s.load(draft.kind, saved.id);
        // The reading returned by a save equals the one a load gives, so a sheet can be saved
        // again without loading it in between.
        QVERIFY(shown.read == saved.read);
        SignoffDraft d = draft;
        d.number = saved.number;
        d.read = shown.read;
        d.reason = u"第二次"_s;
        d.rename.newName = u"陈二二"_s;
        // 120.5 stays below the 320.00 due and the 55.5 below stays under the charged 80.00, so
        // the checks refuse neither waiver.
        d.waiver.paid = Money::fromText(u"120.5"_s);
        d.waiver.newAmount = Money::fromText(u"55.5"_s);
        const SavedSignoff second = s.save(d);
        // The second save has changed the sheet, so its own reading replaces the one from the
        // load; with shown.read the next save would look like one over another station's.
        d.read = second.read;
        d.reason = u"第三次"_s;
        d.waiver.waiverDate = QDate(2026, 12, 13);
        d.rename.changeDate = QDate(2026, 12, 14);
        s.save(d);
        QCOMPARE(signoffReadBack(db(), u"SELECT 签报事由 FROM 签报情况表 WHERE 文号字 = ?"_s, {saved.number}),
                 QStringList{u"第三次"_s});
        // With a number but no reading, the save has nothing to compare the stored sheet with, and
        // it is refused like one over a changed row.
        d.read.reset();
        d.reason = u"第四次"_s;
        try {
            s.save(d);
            QFAIL("saved without a reading");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(signoffReadBack(db(), u"SELECT 签报事由 FROM 签报情况表 WHERE 文号字 = ?"_s, {saved.number}),
                 QStringList{u"第三次"_s});
    }

    void aFailureHalfWayLeavesNothing()
    {
        // An attachment row of another sheet, X. The draft refers to it by ID, which the save must
        // refuse, or a sheet could take over files that are not its own.
        const qint64 foreign = db().insert(u"INSERT INTO 签报附件情况表 (签报文号, 文件名, 内容) VALUES ('X', 'x.doc', 'x')"_s,
                                           {}, u"ID"_s);
        const QStringList before = allSignoffTables();
        SignoffDraft d = oneOffDraft();
        // ok.doc comes first and is valid, so the failure falls on the second entry; neither the
        // new sheet nor its first attachment may remain.
        d.attachments = {{0, writeFile(u"ok.doc"_s, "ok"), {}}, {foreign, {}, u"x.doc"_s}};
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().save(d));
        QCOMPARE(allSignoffTables(), before);
        d.attachments = {{0, files_.filePath(u"missing.doc"_s), {}}};
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().save(d));
        QCOMPARE(allSignoffTables(), before);
    }

    void submitWritesTheFirstStepOfTodaysRoute()
    {
        // An ended route with an earlier first step is not taken; the valid
        // route's first step keeps its own order.
        db().exec(u"INSERT INTO 签报流程 (流程代号, 签报类型名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES"
                  " ('OLD', '减免签报', '减免签报', '03', '2018-01-01', '2019-12-31')"_s);
        // Order 0 comes before the steps of the valid route, so picking the smallest order without
        // looking at the end date, 2019-12-31, would take this step.
        db().exec(u"INSERT INTO 签报流程设置 (流程代号, 顺序, 部门编号, 岗位编号) VALUES ('OLD', 0, '0101', 'GW002')"_s);
        // The orders become 10 and 20, so the expected 10 shows that the step's own order is
        // copied and not counted from 1.
        db().exec(u"UPDATE 签报流程设置 SET 顺序 = 10 WHERE 流程代号 = 'QB01' AND 岗位编号 = 'GW003'"_s);
        db().exec(u"UPDATE 签报流程设置 SET 顺序 = 20 WHERE 流程代号 = 'QB01' AND 岗位编号 = 'GW001'"_s);
        service().submit(Kind::Waiver, u"JM2026-00000001"_s);
        QCOMPARE(signoffReadBack(db(), u"SELECT 部门编号, 岗位编号, 顺序, 流程序, 日期 FROM 签报流转情况表 WHERE 签报文号 = ?"_s,
                                 {u"JM2026-00000001"_s}),
                 QStringList{u"0102|GW003|10|10|<null>"_s});
        // The submit date is the clock's day without its time of 10:00.
        QCOMPARE(signoffReadBack(db(), u"SELECT 提交日期 FROM 签报情况表 WHERE 文号字 = ?"_s, {u"JM2026-00000001"_s}),
                 QStringList{u"2026-12-12 00:00:00.000"_s});
        QCOMPARE(service().openSignoffs(Kind::Waiver).first().state, QChar(states::inApproval));
    }

    void submitAndVoidRefused_data()
    {
        // One message covers a wrong state and another user's sheet, so the refusal does not tell
        // which of the two it was.
        QTest::addColumn<bool>("voiding");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::newRow("submit: in approval") << false << u"JM2026-00000002"_s << u"0009"_s << u"03"_s << texts::notOpenForSubmitting;
        QTest::newRow("submit: approved") << false << u"JM2026-00000003"_s << u"0009"_s << u"03"_s << texts::notOpenForSubmitting;
        QTest::newRow("submit: voided") << false << u"GM2026-00000007"_s << u"0009"_s << u"03"_s << texts::notOpenForSubmitting;
        QTest::newRow("submit: another's") << false << u"JM2026-00000001"_s << u"0006"_s << u"03"_s << texts::notOpenForSubmitting;
        // The sheet is open and the user is its drafter, but category 02 finds no route for
        // waivers, which has a message of its own.
        QTest::newRow("submit: no route") << false << u"JM2026-00000001"_s << u"0009"_s << u"02"_s << texts::noRoute(Kind::Waiver);
        QTest::newRow("void: in approval") << true << u"JM2026-00000002"_s << u"0009"_s << u"03"_s << texts::notOpenForVoiding;
        QTest::newRow("void: refused") << true << u"JM2026-00000005"_s << u"0009"_s << u"03"_s << texts::notOpenForVoiding;
        QTest::newRow("void: finished") << true << u"JM2026-00000006"_s << u"0009"_s << u"03"_s << texts::notOpenForVoiding;
        QTest::newRow("void: another's") << true << u"JM2026-00000001"_s << u"0006"_s << u"03"_s << texts::notOpenForVoiding;
    }
    void submitAndVoidRefused()
    {
        QFETCH(bool, voiding);
        QFETCH(QString, number);
        QFETCH(QString, user);
        QFETCH(QString, category);
        QFETCH(QString, message);
        const Kind kind = number.startsWith(u"GM"_s) ? Kind::Rename : Kind::Waiver;
        // voidSignoff takes the ID while submit takes the number, so the ID is looked up for
        // either case.
        const qint64 id = db().scalar(u"SELECT ID FROM 签报情况表 WHERE 文号字 = ?"_s, {number}).toLongLong();
        logInAs(user, QString(), u"0105"_s, category);
        const QStringList before = allSignoffTables();
        try {
            if (voiding)
                service().voidSignoff(kind, id);
            else
                service().submit(kind, number);
            QFAIL("not refused");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(allSignoffTables(), before);
    }

    void voidsFromNotSubmittedOrApproved_data()
    {
        // Voiding is open to sheets not yet submitted and to approved ones; those in approval,
        // refused or finished are turned away in the test above.
        QTest::addColumn<QString>("number");
        QTest::newRow("C") << u"JM2026-00000001"_s;
        QTest::newRow("W") << u"JM2026-00000003"_s;
        QTest::newRow("W rename") << u"GM2026-00000004"_s;
    }
    void voidsFromNotSubmittedOrApproved()
    {
        QFETCH(QString, number);
        const Kind kind = number.startsWith(u"GM"_s) ? Kind::Rename : Kind::Waiver;
        const qint64 id = db().scalar(u"SELECT ID FROM 签报情况表 WHERE 文号字 = ?"_s, {number}).toLongLong();
        service().voidSignoff(kind, id);
        QCOMPARE(signoffReadBack(db(), u"SELECT 作废 FROM 签报情况表 WHERE 文号字 = ?"_s, {number}), QStringList{u"1"_s});
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().voidSignoff(kind, id));
    }

    // The first attempt is on a sheet in approval, the second on an open one under another user;
    // neither may write.
    void reSaveRefusedOnceSubmitted()
    {
        SignoffService s = service();
        SignoffDraft d = oneOffDraft();
        d.number = u"JM2026-00000002"_s;   // in approval
        const QStringList before = allSignoffTables();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.save(d));
        d.number = u"JM2026-00000001"_s;
        logInAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"03"_s);   // not the drafter
        // service() is called again in place of s, so that the save runs under the login just
        // made.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().save(d));
        QCOMPARE(allSignoffTables(), before);
    }

    void progressOfASignoff()
    {
        const auto steps = service().progress(u"JM2026-00000003"_s);
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps[0].who(), u"财务部 经理 (李娜)"_s);
        QCOMPARE(steps[0].opinion, u"情况属实"_s);
        QVERIFY(steps[0].answeredAt.isValid());
        QVERIFY(steps[0].agreed);
        const auto pending = service().progress(u"JM2026-00000002"_s);
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending[0].who(), u"财务部 经理 (李娜)"_s);   // the post's holder while open
        QVERIFY(!pending[0].answeredAt.isValid());
        // A sheet not saved yet has no number; it gets an empty list and no error.
        QVERIFY(service().progress(QString()).isEmpty());
    }

    void showsAStoredWaiver()
    {
        const qint64 id = db().scalar(u"SELECT ID FROM 签报情况表 WHERE 文号字 = 'JM2026-00000003'"_s).toLongLong();
        const SignoffSheet s = *service().load(Kind::Waiver, id);
        QVERIFY(s.hasDetail);
        QVERIFY(s.waiver.longTerm);
        QCOMPARE(s.state, QChar(states::approved));
        QCOMPARE(s.waiver.householdName, u"李四"_s);
        QCOMPARE(s.waiver.householdId, qint64(1004));
        QCOMPARE(s.waiver.itemEntry, u"01 物业管理费"_s);
        // value_or lets a missing amount fail the comparison as a zero and keeps an empty optional
        // from being dereferenced.
        QCOMPARE(s.waiver.standard.value_or(Money()).toText(), u"106.50"_s);
        QCOMPARE(s.waiver.newAmount.value_or(Money()).toText(), u"50.00"_s);
        QCOMPARE(s.waiverType, u"减免(增加)"_s);
        QVERIFY(!service().load(Kind::Rename, id));   // another kind's window does not show it
        // An ID that matches no sheet gives an empty result and no error.
        QVERIFY(!service().load(Kind::Waiver, 0));
    }
};

QTEST_GUILESS_MAIN(TestSignoffService)
#include "test_SignoffService.moc"
