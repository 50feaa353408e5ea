#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "signoff/FeeDataService.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/SignoffService.h"
#include "signoff/SignoffDrafter.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace signoff;
using platform::Money;

// Applying approved waivers and renames, read back past the client. The
// clock stands at 2026-12-12; 张三 (1003) and 李四 (1004) owe September to
// December of the management fee (01), 100 and 106.5 a month.
class TestSignoffApply : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    SignoffService service() { return SignoffService(db(), fixture_.session().user, fixture_.clock()); }
    qint64 idOf(const QString& number)
    {
        return db().scalar(u"SELECT ID FROM 签报情况表 WHERE 文号字 = ?"_s, {number}).toLongLong();
    }
    void apply(const QString& number)
    {
        if (number.startsWith(u"GM"_s))
            service().applyRename(idOf(number));
        else
            service().applyWaiver(idOf(number));
    }
    QStringList bills(qint64 household)
    {
        return signoffReadBack(db(), u"SELECT ZJ_CNY, ZJ_JE, ZJ_SKRQ IS NOT NULL, ZJ_BDRQ, ZJ_BZ, 备注, ZJ_DX,"
                                     " CASE WHEN ZJ_HM = printf('%010d', ZJ_ID) THEN 'id' ELSE ZJ_HM END"
                                     " FROM WYZJ WHERE ZH_ID = ? AND ZJ_LX = '01' AND ZJ_CNY >= '202609'"
                                     " ORDER BY ZJ_CNY, ZJ_ID"_s,
                               {QString::number(household)});
    }
    QStringList feeAndOwnerTables()
    {
        return signoffReadBack(db(), u"SELECT * FROM WYZJ ORDER BY ZJ_ID"_s)
             + signoffReadBack(db(), u"SELECT * FROM WYDJ ORDER BY ID"_s)
             + signoffReadBack(db(), u"SELECT * FROM 业主表 ORDER BY ZH_ID"_s)
             + signoffReadBack(db(), u"SELECT * FROM 业主信息变更 ORDER BY ID"_s)
             + signoffReadBack(db(), u"SELECT * FROM 签报情况表 ORDER BY ID"_s);
    }
    QStringList finishOf(const QString& number)
    {
        return signoffReadBack(db(), u"SELECT 结束, 数据修改日期, 处理人 FROM 签报情况表 WHERE 文号字 = ?"_s, {number});
    }

private slots:
    void init()
    {
        signoffDrafterCase(fixture_);
    }

    void spread_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("100 over 3") << u"100.00"_s << 3 << QStringList{u"33.34"_s, u"33.33"_s, u"33.33"_s};
        QTest::newRow("100 over 4") << u"100.00"_s << 4
                                    << QStringList{u"25.00"_s, u"25.00"_s, u"25.00"_s, u"25.00"_s};
        QTest::newRow("0.05 over 3") << u"0.05"_s << 3 << QStringList{u"0.01"_s, u"0.02"_s, u"0.02"_s};
        QTest::newRow("one bill") << u"100.00"_s << 1 << QStringList{u"100.00"_s};
        QTest::newRow("negative") << u"-0.05"_s << 3 << QStringList{u"-0.01"_s, u"-0.02"_s, u"-0.02"_s};
        QTest::newRow("no bill") << u"100.00"_s << 0 << QStringList{};
    }
    void spread()
    {
        QFETCH(QString, amount);
        QFETCH(int, n);
        QFETCH(QStringList, parts);
        QStringList got;
        for (const Money& m : FeeDataService::spread(Money::fromText(amount), n))
            got << m.toText();
        QCOMPARE(got, parts);
    }

    // JM2026-00000010: 100 waived over 张三's September to November.
    void oneOff_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("credits");   // month|amount|capitals of the new bills
        QTest::newRow("three bills") << QString()
            << QStringList{u"202609|-33.34|叁拾叁圆叁角肆分"_s, u"202610|-33.33|叁拾叁圆叁角叁分"_s,
                           u"202611|-33.33|叁拾叁圆叁角叁分"_s};
        QTest::newRow("0.05 over three") << u"UPDATE 签报减免信息 SET 减免金额 = 0.05 WHERE 文号 = 'JM2026-00000010'"_s
            << QStringList{u"202609|-0.01|壹分"_s, u"202610|-0.02|贰分"_s, u"202611|-0.02|贰分"_s};
        QTest::newRow("one bill left") << u"UPDATE WYZJ SET ZJ_SKRQ = '2026-12-01' WHERE ZH_ID = 1003"
                                          " AND ZJ_CNY IN ('202609', '202611')"_s
            << QStringList{u"202610|-100|壹佰圆整"_s};
    }
    void oneOff()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, credits);
        if (!setup.isEmpty())
            db().exec(setup);
        const QStringList before = bills(1003);
        apply(u"JM2026-00000010"_s);
        QStringList added;
        for (const QString& row : bills(1003))
            if (!before.contains(row)) {
                const QStringList c = row.split(u'|');
                // Unpaid, dated today (a past month), marked as the waiver's
                // bills are, noted, no number.
                QCOMPARE(c.mid(2, 4), (QStringList{u"0"_s, u"2026-12-12 00:00:00.000"_s, u"减免"_s, u"一次性减免"_s}));
                QCOMPARE(c[7], u"<null>"_s);
                added << c[0] + u'|' + c[1] + u'|' + c[6];
            }
        QCOMPARE(added, credits);
        QCOMPARE(bills(1003).size(), before.size() + credits.size());
        QCOMPARE(finishOf(u"JM2026-00000010"_s), QStringList{u"1|2026-12-12 00:00:00.000|周杰"_s});
    }

    void oneOffWithoutUnpaidBillIsRefused()
    {
        db().exec(u"UPDATE WYZJ SET ZJ_SKRQ = '2026-12-01' WHERE ZH_ID = 1003"_s);
        const QStringList before = feeAndOwnerTables();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, apply(u"JM2026-00000010"_s));
        QCOMPARE(feeAndOwnerTables(), before);
    }

    // JM2026-00000003: 李四's management fee becomes 50 from October on.
    void longTerm_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("billRows");
        QTest::addColumn<QStringList>("standards");   // BZ|JE|Histroy|StDate of 1004's 01
        const QString diff = u"-56.5|0|2026-12-12 00:00:00.000|减免|减免差额补单|伍拾陆圆伍角|id"_s;
        const QString amended = u"|50|0|<null>|<null>| 2026-12-12 减免修改金额。原有金额106.5|<null>|<null>"_s;
        const QString kept = u"106.5|0|<null>|<null>|<null>|<null>|<null>"_s;
        const QStringList retiredAndNew{u"106.5|106.5|1|2024-01-01"_s,
                                        u"106.5|50|0|2026-12-12 00:00:00.000"_s};
        QTest::newRow("unpaid past and current") << QString()
            << QStringList{u"202609|"_s + kept, u"202610|"_s + kept, u"202610|"_s + diff, u"202611|"_s + kept,
                           u"202611|"_s + diff, u"202612"_s + amended}
            << retiredAndNew;
        QTest::newRow("paid past, paid current, later month")
            << u"UPDATE WYZJ SET ZJ_SKRQ = '2026-12-05' WHERE ZH_ID = 1004 AND ZJ_CNY IN ('202610', '202612');"
               " INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, FWXZ_DH, 备注) VALUES (1004, '01', '202701', 106.5, '01', '预收')"_s
            << QStringList{u"202609|"_s + kept,
                           u"202610|106.5|1|<null>|<null>|<null>|<null>|<null>"_s,
                           u"202610|-56.5|0|2026-12-12 00:00:00.000|减免|减免差额补单|<null>|<null>"_s,
                           u"202611|"_s + kept, u"202611|"_s + diff,
                           u"202612|106.5|1|<null>|<null>|<null>|<null>|<null>"_s,
                           u"202612|-56.5|0|<null>|减免|减免差额补单|<null>|<null>"_s,
                           u"202701|50|0|<null>|<null>|预收 2026-12-12 减免修改金额。原有金额106.5|<null>|<null>"_s}
            << retiredAndNew;
        QTest::newRow("no current standard")
            << u"DELETE FROM WYDJ WHERE ZH_ID = 1004 AND DH = '01'; DELETE FROM WYZJ WHERE ZH_ID = 1004"_s
            << QStringList{} << QStringList{u"0|50|0|2026-12-12 00:00:00.000"_s};
        QTest::newRow("two current standards")
            << u"INSERT INTO WYDJ (ZH_ID, DH, BZ, JE, Histroy, StDate) VALUES (1004, '01', 120, 120, 0, '2025-01-01');"
               " DELETE FROM WYZJ WHERE ZH_ID = 1004"_s
            << QStringList{}
            << QStringList{retiredAndNew[0], u"120|120|1|2025-01-01"_s, retiredAndNew[1]};
    }
    void longTerm()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, billRows);
        QFETCH(QStringList, standards);
        for (const QString& statement : setup.split(u';', Qt::SkipEmptyParts))
            db().exec(statement.trimmed());
        apply(u"JM2026-00000003"_s);
        QCOMPARE(bills(1004), billRows);
        QCOMPARE(signoffReadBack(db(), u"SELECT BZ, JE, Histroy, StDate FROM WYDJ WHERE ZH_ID = 1004 AND DH = '01'"
                                       " ORDER BY ID"_s),
                 standards);
        QCOMPARE(finishOf(u"JM2026-00000003"_s), QStringList{u"1|2026-12-12 00:00:00.000|周杰"_s});
    }

    // JM2026-00000003 again, with one more bill in a month of the waiver
    // (past, current or later, its charge paid or not): a difference an
    // earlier change wrote for the month's charge, which the waiver takes
    // back, or any other bill, which the month keeps. Every month from
    // October on comes to 50 plus the bills no change wrote for its charge,
    // as by hand. A change's bill is told from what the change wrote on it,
    // whatever a user or the fee side writes into its remark or number
    // since: the waiver window's, made by its apply, by its note at the end
    // of its remark, or its mark and columns (a one-off's capitals without a
    // number of its own); the change application's by its note at the
    // beginning or the end of the remark, whatever its sign; an earlier
    // build's by its mark. A one-off waiver's bill, a refund, a second bill
    // of the item stay as they stand; the month's charge with a user's note
    // that begins like a change's or cites one is the charge. The bill added
    // keeps its amount.
    void longTermMonthTotals_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("oneOff");    // the bill added is the one-off waiver's credit of -amount
        QTest::addColumn<QString>("mark");   // ZJ_BZ of the bill added otherwise
        QTest::addColumn<QString>("note");   // its 备注, as the client wrote it or as a user rewrote it
        QTest::addColumn<QString>("amount");  // empty: no other bill, the note is the month's charge's
        QTest::addColumn<QString>("total");   // the month's total after the apply
        QTest::addColumn<QString>("number");  // ZJ_HM the fee side gave the bill added since
        struct Extra {
            const char* name;
            bool oneOff;
            const char* mark;
            const char* note;
            const char* amount;
            const char* total;
            const char* number = "";
        };
        const Extra extras[] = {
            // 50 for the charge, less the credit of 20.
            {"credit", true, "", "一次性减免", "-20", "30.00"},
            {"change's credit", false, "", "签报文号YC2026-00000001对物业管理费:106.5元一次性减免20元", "-20", "30.00"},
            {"difference", false, "减免", "减免差额补单", "-6.5", "50.00"},
            {"change's difference", false, "", "签报文号TZ2026-00000001对物业管理费:实收金额113元调整为106.5元", "-6.5",
             "50.00"},
            {"raise", false, "减免", "减免差额补单", "3.5", "50.00"},
            {"charge with a user's note", false, "", "签报文号2013-05对门面房说明:按面积收取", "", "50.00"},
            {"charge with a note like a change's", false, "", "签报文号A对B:说明", "", "50.00"},
            {"refund", false, "", "退款", "-30", "20.00"},
            // A user's edit of a remark leaves the mark and the columns.
            {"difference with its note edited", false, "减免", "减免差额补单（已核对）", "-6.5", "50.00"},
            {"raise with its note rewritten", false, "减免", "补收差额", "3.5", "50.00"},
            {"credit with its note edited", true, "", "一次性减免（已核对）", "-20", "30.00"},
            {"credit rewritten as the manager's approval", true, "", "经理批准减免20元", "-20", "30.00"},
            {"credit rewritten as checked", true, "", "已核对", "-20", "30.00"},
            {"credit rewritten as a waiver", true, "", "减免", "-20", "30.00"},
            {"change's difference with a word added", false, "",
             "签报文号TZ2026-00000001对物业管理费:实收金额113元调整为106.5元 已审", "-6.5", "50.00"},
            // Words in front of a change's note leave it the change's, whatever
            // its sign: a refund whose remark is such a note is told as the
            // change's difference. A remark that cites a note amid words of
            // its own is a user's. A one-off waiver's note tells its bill
            // above zero too (a waiver that raised the amount).
            {"change's difference with words in front", false, "",
             "已审 签报文号TZ2026-00000001对物业管理费:实收金额113元调整为106.5元", "-6.5", "50.00"},
            {"change's difference with a full-width colon", false, "",
             "签报文号TZ2026-00000001对物业管理费：实收金额113元调整为106.5元", "-6.5", "50.00"},
            {"change's raise with words in front", false, "",
             "已审 签报文号TZ2026-00000001对物业管理费:实收金额100元调整为106.5元", "6.5", "50.00"},
            {"refund citing a change's difference", false, "",
             "已审 签报文号TZ2026-00000001对物业管理费:实收金额113元调整为106.5元", "-30", "50.00"},
            {"change's credit with words in front", false, "",
             "已审 签报文号YC2026-00000001对物业管理费:106.5元一次性减免20元", "-20", "30.00"},
            {"charge citing a change's difference", false, "",
             "见签报文号J001对物业管理费:实收金额100元调整为120元的说明", "", "50.00"},
            {"charge citing a change's credit", false, "", "参照签报文号YC001对物业管理费:106.5元一次性减免20元办理",
             "", "50.00"},
            {"change's credit above zero", false, "", "签报文号YC2026-00000001对物业管理费:106.5元一次性减免20元", "20",
             "70.00"},
            {"change's difference above zero", false, "",
             "签报文号TZ2026-00000001对物业管理费:实收金额113元调整为106.5元", "6.5", "50.00"},
            {"change's raise below zero", false, "", "签报文号TZ2026-00000001对物业管理费:实收金额100元调整为106.5元",
             "-6.5", "50.00"},
            // The fee side numbers the credit, or a user as well rewrites its
            // remark: it stays the credit it was made as.
            {"credit numbered since", true, "", "一次性减免", "-20", "30.00", "00001234"},
            {"credit numbered since, its note rewritten", true, "", "已收 收据123", "-20", "30.00", "0000000123"},
            {"credit in a month settled by receipt", true, "", "一次性减免", "-20", "30.00", "88000123"},
            {"credit settled by receipt, its note rewritten", true, "", "收据88000123", "-20", "30.00", "88000123"},
            // Bills earlier builds marked with their role keep it.
            {"difference an earlier build marked", false, "差额补单", "已核对", "-6.5", "50.00"},
            {"credit an earlier build marked", false, "一次性减免", "已核对", "-20", "30.00"},
            {"change's difference with decimals", false, "",
             "签报文号TZ2026-00000001对物业管理费:实收金额113.00元调整为106.50元", "-6.5", "50.00"},
            {"change's credit with a word added", false, "",
             "签报文号YC2026-00000001对物业管理费:106.5元一次性减免20元 已审", "-20", "30.00"},
            {"refund with a difference's words", false, "", "减免差额补单", "-30", "20.00"},
            {"second bill of the item", false, "", "滞纳金", "15", "65.00"},
        };
        for (const char* month : {"202610", "202612", "202701"})
            for (bool paid : {false, true})
                for (const Extra& e : extras)
                    QTest::addRow("%s, %s, %s", month, paid ? "paid" : "unpaid", e.name)
                        << QString::fromUtf8(month) << paid << e.oneOff << QString::fromUtf8(e.mark)
                        << QString::fromUtf8(e.note) << QString::fromUtf8(e.amount) << QString::fromUtf8(e.total)
                        << QString::fromUtf8(e.number);
    }
    void longTermMonthTotals()
    {
        QFETCH(QString, month);
        QFETCH(bool, paid);
        QFETCH(bool, oneOff);
        QFETCH(QString, mark);
        QFETCH(QString, note);
        QFETCH(QString, amount);
        QFETCH(QString, total);
        QFETCH(QString, number);
        db().exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, FWXZ_DH) VALUES (1004, '01', '202701', 106.5, '01')"_s);
        const QVariant charge =
            db().scalar(u"SELECT ZJ_ID FROM WYZJ WHERE ZH_ID = 1004 AND ZJ_LX = '01' AND ZJ_CNY = ?"_s, {month});
        if (oneOff) {
            // The one-off waiver's apply over the month, then a user's words.
            FeeDataService(db(), fixture_.clock()).creditUnpaidBills(1004, u"01"_s, month, month, -Money::fromText(amount));
            db().exec(u"UPDATE WYZJ SET 备注 = ?, ZJ_HM = ? WHERE ZH_ID = 1004 AND ZJ_LX = '01' AND ZJ_CNY = ?"
                      " AND ZJ_ID <> ?"_s,
                      {note, number.isEmpty() ? QVariant() : QVariant(number), month, charge});
        } else if (amount.isEmpty()) {
            db().exec(u"UPDATE WYZJ SET ZJ_BZ = ?, 备注 = ? WHERE ZJ_ID = ?"_s,
                      {mark.isEmpty() ? QVariant() : QVariant(mark), note, charge});
        } else {
            db().exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, FWXZ_DH, ZJ_BZ, 备注) VALUES (1004, '01', ?, ?,"
                      " '01', ?, ?)"_s,
                      {month, amount, mark.isEmpty() ? QVariant() : QVariant(mark), note});
        }
        if (paid)
            db().exec(u"UPDATE WYZJ SET ZJ_SKRQ = '2026-12-05' WHERE ZJ_ID = ?"_s, {charge});
        apply(u"JM2026-00000003"_s);
        QStringList totals;
        for (const char* m : {"202609", "202610", "202611", "202612", "202701"})
            totals << QString::fromUtf8(m) + u'|'
                          + (QString::fromUtf8(m) == month ? total : m == QByteArray("202609") ? u"106.50"_s : u"50.00"_s);
        QCOMPARE(signoffReadBack(db(), u"SELECT ZJ_CNY, printf('%.2f', SUM(ZJ_JE)) FROM WYZJ WHERE ZH_ID = 1004"
                                       " AND ZJ_LX = '01' AND ZJ_CNY >= '202609' GROUP BY ZJ_CNY ORDER BY ZJ_CNY"_s),
                 totals);
        // The bill added is as it was.
        if (!amount.isEmpty())
            QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(*) FROM WYZJ WHERE ZH_ID = 1004 AND 备注 = ? AND ZJ_JE = ?"_s,
                                     {note, amount}),
                     QStringList{u"1"_s});
    }

    // A change re-prices 李四's December charge in place only while the
    // bill holds what the change read of it: paid, re-priced or remarked by
    // another station since, it is refused with the bill as that station left
    // it.
    void repricingTakesOnlyTheChargeAsRead_data()
    {
        QTest::addColumn<QString>("since");   // what another station wrote meanwhile; empty: nothing
        QTest::newRow("as read") << QString();
        QTest::newRow("paid") << u"ZJ_SKRQ = '2026-12-05'"_s;
        QTest::newRow("re-priced") << u"ZJ_JE = 99"_s;
        QTest::newRow("remarked") << u"备注 = '已核对'"_s;
    }
    void repricingTakesOnlyTheChargeAsRead()
    {
        QFETCH(QString, since);
        const BillSnapshot charge =
            FeeDataService(db(), fixture_.clock()).bills(1004, u"01"_s, u"202612"_s, u"202612"_s, false).value(0);
        if (!since.isEmpty())
            db().exec(u"UPDATE WYZJ SET "_s + since + u" WHERE ZJ_ID = ?"_s, {charge.id});
        const QString bill = u"SELECT ZJ_JE + 0, 备注, ZJ_SKRQ FROM WYZJ WHERE ZJ_ID = ?"_s;
        const QStringList before = signoffReadBack(db(), bill, {QString::number(charge.id)});
        try {
            repriceCharge(db(), charge, Money::fromText(u"50"_s), u"改价"_s);
            QVERIFY(since.isEmpty());
            QCOMPARE(signoffReadBack(db(), bill, {QString::number(charge.id)}), QStringList{u"50|改价|<null>"_s});
        } catch (const platform::RuleError& e) {
            QVERIFY(!since.isEmpty());
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
            QCOMPARE(signoffReadBack(db(), bill, {QString::number(charge.id)}), before);
        }
    }

    // GM2026-00000004: room 102's 陈二 becomes 陈贰, drafted 2026-10-12.
    void rename_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("owners");    // 业主表 rows of room 102
        QTest::addColumn<QStringList>("history");
        const QString record = u"102|2026-10-12|更名|GM2026-00000004|陈贰|2026-12-12"_s;
        QTest::newRow("one household") << QString() << QStringList{u"1002|陈贰|新进户"_s}
                                       << QStringList{u"1002|"_s + record};
        QTest::newRow("two households")
            << u"INSERT INTO 业主表 (ZH_ID, S_ID, 姓名, 说明) VALUES (1010, 102, '陈二', '新进户'),"
               " (990, 102, '旧户', '迁出')"_s
            << QStringList{u"990|旧户|迁出"_s, u"1002|陈贰|新进户"_s, u"1010|陈贰|新进户"_s}
            << QStringList{u"1002|"_s + record};
        QTest::newRow("blanks and apostrophe kept")
            << u"UPDATE 签报更名信息 SET 现业户姓名 = ' O''陈 ' WHERE 文号 = 'GM2026-00000004'"_s
            << QStringList{u"1002| O'陈 |新进户"_s}
            << QStringList{u"1002|102|2026-10-12|更名|GM2026-00000004| O'陈 |2026-12-12"_s};
    }
    void rename()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, owners);
        QFETCH(QStringList, history);
        if (!setup.isEmpty())
            db().exec(setup);
        apply(u"GM2026-00000004"_s);
        QCOMPARE(signoffReadBack(db(), u"SELECT ZH_ID, 姓名, 说明 FROM 业主表 WHERE S_ID = 102 ORDER BY ZH_ID"_s), owners);
        QCOMPARE(signoffReadBack(db(), u"SELECT ZH_ID, S_ID, 变更日期, 说明, 签报文号, 姓名, updatedate"
                                       " FROM 业主信息变更 ORDER BY ID"_s),
                 history);
        QCOMPARE(finishOf(u"GM2026-00000004"_s), QStringList{u"1|2026-12-12 00:00:00.000|周杰"_s});
    }

    // Whatever refuses or breaks an apply leaves every table as it was.
    void refusedOrFailedApplyWritesNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("user");   // 工号 of the user applying
        QTest::addColumn<bool>("rule");      // a refusal, else a database failure
        QTest::newRow("rename without current household")
            << u"UPDATE 业主表 SET 说明 = '迁出' WHERE S_ID = 102"_s << u"GM2026-00000004"_s << u"0009"_s << true;
        QTest::newRow("another drafter's") << QString() << u"JM2026-00000003"_s << u"0007"_s << true;
        QTest::newRow("not approved") << QString() << u"JM2026-00000001"_s << u"0009"_s << true;
        QTest::newRow("refused by approval") << QString() << u"JM2026-00000005"_s << u"0009"_s << true;
        QTest::newRow("already applied") << QString() << u"JM2026-00000006"_s << u"0009"_s << true;
        QTest::newRow("voided") << u"UPDATE 签报情况表 SET 作废 = 1 WHERE 文号字 = 'GM2026-00000004'"_s
                                << u"GM2026-00000004"_s << u"0009"_s << true;
        QTest::newRow("one-off fails at the second credit")
            << u"CREATE TRIGGER fail_bill BEFORE INSERT ON WYZJ WHEN NEW.ZJ_CNY = '202610'"
               " BEGIN SELECT RAISE(ABORT, 'injected'); END"_s
            << u"JM2026-00000010"_s << u"0009"_s << false;
        QTest::newRow("long-term fails at the amendment")
            << u"CREATE TRIGGER fail_bill BEFORE UPDATE ON WYZJ WHEN NEW.ZJ_CNY = '202612'"
               " BEGIN SELECT RAISE(ABORT, 'injected'); END"_s
            << u"JM2026-00000003"_s << u"0009"_s << false;
        QTest::newRow("rename fails at the name")
            << u"CREATE TRIGGER fail_name BEFORE UPDATE ON 业主表 BEGIN SELECT RAISE(ABORT, 'injected'); END"_s
            << u"GM2026-00000004"_s << u"0009"_s << false;
    }
    void refusedOrFailedApplyWritesNothing()
    {
        QFETCH(QString, setup);
        QFETCH(QString, number);
        QFETCH(QString, user);
        QFETCH(bool, rule);
        if (!setup.isEmpty())
            db().exec(setup);
        fixture_.session().user.CurrentUserCode = user;
        const QStringList before = feeAndOwnerTables();
        if (rule)
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, apply(number));
        else
            QVERIFY_THROWS_EXCEPTION(platform::DbError, apply(number));
        QCOMPARE(feeAndOwnerTables(), before);
    }

    void secondApplyWritesNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("one-off") << u"JM2026-00000010"_s;
        QTest::newRow("long-term") << u"JM2026-00000003"_s;
        QTest::newRow("rename") << u"GM2026-00000004"_s;
    }
    void secondApplyWritesNothing()
    {
        QFETCH(QString, number);
        apply(number);
        const QStringList after = feeAndOwnerTables();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, apply(number));
        QCOMPARE(feeAndOwnerTables(), after);
    }
};

QTEST_GUILESS_MAIN(TestSignoffApply)
#include "test_SignoffApply.moc"
