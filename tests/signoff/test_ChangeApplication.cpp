#include "platform/core/AppError.h"
#include "platform/db/Transaction.h"
#include "common/ChineseAmount.h"
#include "signoff/ChangeApplication.h"
#include "signoff/FeeDataService.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/SignoffService.h"
#include "signoff/frmKRP签报审批.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QTest>

#include <string_view>

using namespace Qt::StringLiterals;
using namespace signoff;
using platform::Money;

// Applying approved sign-offs to the household and fee records, read back
// past the client. The clock stands at 2013-11-10 10:00. Unit 10 (长宁路12弄
// 3支弄5号101) has 张三 (100) as its household, after 老王 (99) moved out;
// unit 11 has 李四 (101). Both pay the management fee (01): standard 150,
// actual 120.
class TestChangeApplication : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    platform::Db& db() { return fixture_.db(); }
    ChangeApplication app() { return ChangeApplication(db(), fixture_.session().user, fixture_.clock()); }
    QStringList read(const QString& sql, const QStringList& values = {}) { return signoffReadBack(db(), sql, values); }
    QStringList everything()
    {
        QStringList all;
        for (const char* table : {"WYZJ", "WYDJ", "WYZJ_TZ", "业主表", "业主信息变更", "WYXZ_GG", "室表", "签报情况表"})
            all += read(u"SELECT * FROM "_s + QString::fromUtf8(table) + u" ORDER BY 1"_s);
        return all;
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db().exec(sql, values); }

    // A sign-off with one household line per unit and, per line, the given
    // old and new standard of the management fee.
    void signoff(const QString& prefix, const QString& serial, const QList<int>& units, const QVariantList& oldStd,
                 const QVariantList& newStd)
    {
        exec(u"INSERT INTO 签报情况表 (文号字, 流水号, 管理处, 作废) VALUES (?, ?, '01 一区', 0)"_s, {prefix, serial});
        for (int unit : units) {
            const qint64 line = db().insert(u"INSERT INTO 签报业主表 (签报文号, s_ID) VALUES (?, ?)"_s,
                                            {prefix + serial, unit}, u"ID"_s);
            if (!oldStd.isEmpty())
                exec(u"INSERT INTO 签报原收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额,"
                     " 起收日期, 备注) VALUES (?, '01', '物业管理费', ?, ?, ?, ?)"_s,
                     QVariantList{line} + oldStd);
            if (!newStd.isEmpty())
                exec(u"INSERT INTO 签报新收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额,"
                     " 调整日期, 说明) VALUES (?, '01', '物业管理费', ?, ?, ?, ?)"_s,
                     QVariantList{line} + newStd);
        }
    }
    void bill(int household, const QString& item, const QString& month, const QString& amount, bool paid,
              const QString& number, const QString& note = {})
    {
        exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_SKRQ, ZJ_HM, 备注) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
             {household, item, month, amount, paid ? QVariant(QDate(2013, 11, 1)) : QVariant(), number,
              note.isEmpty() ? QVariant() : QVariant(note)});
    }
    // 张三's long-term waiver of the management fee drafted in the waiver
    // window, approved, and applied there; the months it left as they stand.
    QStringList waiverWindowsLongTerm(const QString& serial, const QVariant& oldAmount, const QVariant& newAmount,
                                      const QDate& from)
    {
        const qint64 id = db().insert(
            u"INSERT INTO 签报情况表 (文号字, 流水号, 管理处, 作废, 结束, 签报类型, 类型详细, 用户代号, 同意修改,"
            " 审批日期) VALUES (?, ?, '01 一区', 0, 0, '减免签报', '长时减免', '0107', 1, '2013-11-09')"_s,
            {u"JM2013-"_s + serial, serial}, u"ID"_s);
        exec(u"INSERT INTO 签报减免信息 (文号, ZH_ID, 项目代号, 项目名称, OLD应收金额, 应收金额, 减免日期)"
             " VALUES (?, 100, '01', '物业管理费', ?, ?, ?)"_s,
             {u"JM2013-"_s + serial, oldAmount, newAmount, from});
        return SignoffService(db(), fixture_.session().user, fixture_.clock()).applyWaiver(id);
    }
    QStringList newBills()
    {
        return read(u"SELECT ZH_ID, ZJ_HM, ZJ_CNY, ZJ_JE + 0, ZJ_LX, ZJ_DX, ZJ_BDRQ, FWXZ_DH, FWXZ_ID, updatedate, 备注,"
                    " ZJ_SKRQ FROM WYZJ WHERE ZJ_BDRQ IS NOT NULL ORDER BY ZJ_ID"_s);
    }
    static QString caps(const char* amount) { return common::AmountToChineseCapitals(QString::fromUtf8(amount)); }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.loginAs(u"0107"_s, u"王五"_s, u"01"_s, u"物业部"_s, u"01"_s);
        fixture_.clock().fix(QDateTime(QDate(2013, 11, 10), QTime(10, 0)));
        exec(u"INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ, FWXZ_ID) VALUES ('01', '住宅', 1), ('02', '公房', 2)"_s);
        exec(u"INSERT INTO 楼表 (L_ID, 路, 弄, 支弄, 号) VALUES (1, '长宁路', '12', '3', '5')"_s);
        exec(u"INSERT INTO 室表 (S_ID, L_ID, 室, 房屋性质) VALUES (10, 1, '101', '01'), (11, 1, '102', '02')"_s);
        exec(u"INSERT INTO 业主表 (ZH_ID, S_ID, 姓名, 说明) VALUES (99, 10, '老王', '迁出'), (100, 10, '张三', '新进户'),"
             " (101, 11, '李四', '新进户')"_s);
        exec(u"INSERT INTO WYDJ (ZH_ID, DH, BZ, JE, Histroy) VALUES (100, '01', 150, 120, 0), (101, '01', 150, 120, 0)"_s);
    }

    void shares_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("remainder");
        QTest::newRow("30 over 3") << u"30"_s << 3 << u"10.0000"_s << u"0.0000"_s;
        QTest::newRow("100 over 3") << u"100"_s << 3 << u"33.3300"_s << u"0.0100"_s;
        QTest::newRow("-14.99 over 3") << u"-14.99"_s << 3 << u"-5.0000"_s << u"0.0100"_s;
        QTest::newRow("20 over 3") << u"20"_s << 3 << u"6.6600"_s << u"0.0200"_s;
        QTest::newRow("100 over 7") << u"100"_s << 7 << u"14.2800"_s << u"0.0400"_s;
        QTest::newRow("-10 over 3") << u"-10"_s << 3 << u"-3.3400"_s << u"0.0200"_s;
        QTest::newRow("0 over 2") << u"0"_s << 2 << u"0.0000"_s << u"0.0000"_s;
        // 0.00005 each is held as 0.0000 (half to even), 0.00015 as 0.0002.
        QTest::newRow("half to even down") << u"0.0001"_s << 2 << u"0.0000"_s << u"0.0000"_s;
        QTest::newRow("held then cut") << u"0.0299"_s << 1 << u"0.0200"_s << u"0.0100"_s;
    }
    void shares()
    {
        QFETCH(QString, amount);
        QFETCH(int, n);
        const EvenShares s = shareEvenly(Money::fromText(amount), n);
        QTEST(s.share.toDecimalText(), "share");
        QTEST(s.remainder.toDecimalText(), "remainder");
    }

    void billNumbers_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("next");
        QTest::newRow("empty table") << QStringList{} << u"00000001"_s;
        QTest::newRow("9") << QStringList{u"00000009"_s, u"00000007"_s} << u"00000010"_s;
        QTest::newRow("as numbers, not as texts") << QStringList{u"9"_s, u"00000010"_s} << u"00000011"_s;
        QTest::newRow("nine digits") << QStringList{u"99999999"_s, u"100000000"_s} << u"100000001"_s;
        QTest::newRow("eight nines") << QStringList{u"99999999"_s} << u"100000000"_s;
        // The waiver's bills are numbered with ten digits from their key.
        QTest::newRow("ten digits, small value") << QStringList{u"00000009"_s, u"0000000005"_s} << u"00000010"_s;
        QTest::newRow("leading zeros ignored")
            << QStringList{u"000000000012"_s, u"00000011"_s, u"0000000009"_s} << u"00000013"_s;
        QTest::newRow("ten digits, largest value") << QStringList{u"00000009"_s, u"0000000015"_s} << u"00000016"_s;
        // A text with a blank or a letter in it is no number.
        QTest::newRow("trailing blank") << QStringList{u"00000100 "_s, u"00000999"_s} << u"00001000"_s;
        QTest::newRow("letter") << QStringList{u"0000100A"_s, u"00000999"_s} << u"00001000"_s;
        QTest::newRow("blank inside") << QStringList{u"0000 100"_s, u"00000099"_s} << u"00000100"_s;
        QTest::newRow("no number at all") << QStringList{u"ABC"_s, u"00000100 "_s, u""_s} << u"00000001"_s;
        // A number that does not fit a whole number never decides the next.
        QTest::newRow("20 digits beyond a whole number")
            << QStringList{u"00000041"_s, u"18446744073709551616"_s} << u"00000042"_s;
        QTest::newRow("19 digits beyond a whole number")
            << QStringList{u"00000041"_s, u"9300000000000000000"_s} << u"00000042"_s;
        QTest::newRow("the largest whole number but one")
            << QStringList{u"09223372036854775806"_s, u"99999999999999999999"_s} << u"9223372036854775807"_s;
    }
    void billNumbers()
    {
        QFETCH(QStringList, existing);
        for (const QString& n : existing)
            bill(100, u"01"_s, u"201301"_s, u"1"_s, true, n);
        QTEST(nextBillNumber(db()), "next");
    }

    // After the largest whole number no next number fits: the overflow
    // error, not a number from the start again.
    void noBillNumberFitsAfterTheLargest()
    {
        bill(100, u"01"_s, u"201301"_s, u"1"_s, true, u"9223372036854775807"_s);
        QVERIFY_THROWS_EXCEPTION(platform::AppError, nextBillNumber(db()));
    }

    // 长时减免 of 120 down to 60.5 from the 4th or the 10th of November. The
    // 4th has passed although its text "2013/11/4" sorts after "2013/11/10".
    void longTermWaiver_data()
    {
        QTest::addColumn<QDate>("adjusted");
        QTest::addColumn<QStringList>("bills");
        QTest::addColumn<QStringList>("december");
        const QString note = u"签报文号JM2013-001对物业管理费:实收金额120元长时减免为60.5元"_s;
        const QString today = u"2013-11-10 00:00:00.000"_s;
        // Each month comes to 60.5: November's paid 120 by -59.5; December's
        // 120 and earlier -20 by -39.5 once the date has passed, else its 120
        // takes 60.5 and the -20 is answered by 20.
        QTest::newRow("passed")
            << QDate(2013, 11, 4)
            << QStringList{u"100|00000010|201311|-59.5|01|"_s + caps("59.5") + u"|"_s + today + u"|01|1|"_s + today
                               + u"|"_s + note + u"|<null>"_s,
                           u"100|00000011|201312|-39.5|01|"_s + caps("39.5") + u"|"_s + today + u"|01|1|"_s + today
                               + u"|"_s + note + u"|<null>"_s}
            << QStringList{u"120"_s, u"-20"_s};
        QTest::newRow("today")
            << QDate(2013, 11, 10)
            << QStringList{u"100|00000010|201311|-59.5|01|"_s + caps("59.5") + u"|"_s + today + u"|01|1|"_s + today
                               + u"|"_s + note + u"|<null>"_s,
                           u"100|00000011|201312|20|01|"_s + caps("20") + u"|"_s + today + u"|01|1|"_s + today
                               + u"|"_s + note + u"|<null>"_s}
            << QStringList{u"60.5"_s, u"-20"_s};
    }
    void longTermWaiver()
    {
        QFETCH(QDate, adjusted);
        signoff(u"JM2013-"_s, u"001"_s, {10, 11}, {150, 120, QVariant(), QVariant()}, {130, u"60.5"_s, adjusted, u"困难户"_s});
        bill(100, u"01"_s, u"201310"_s, u"120"_s, true, u"00000006"_s);
        bill(100, u"01"_s, u"201311"_s, u"120"_s, true, u"00000007"_s);
        bill(100, u"01"_s, u"201312"_s, u"120"_s, false, u"00000009"_s);
        bill(100, u"01"_s, u"201312"_s, u"-20"_s, false, u"00000008"_s,
             u"签报文号JM2013-000对物业管理费:实收金额140元长时减免为120元"_s);
        bill(100, u"02"_s, u"201312"_s, u"50"_s, true, u"00000005"_s);

        app().长时减免处理(u"JM2013-001"_s);

        QTEST(newBills(), "bills");
        QTEST(read(u"SELECT ZJ_JE + 0 FROM WYZJ WHERE ZJ_CNY = '201312' AND ZJ_LX = '01' AND ZJ_BDRQ IS NULL"
                   " ORDER BY ZJ_ID"_s),
              "december");
        QCOMPARE(read(u"SELECT ZJ_JE + 0 FROM WYZJ WHERE ZJ_CNY < '201311' OR ZJ_LX = '02' ORDER BY ZJ_ID"_s),
                 (QStringList{u"120"_s, u"50"_s}));
        const QString adj = adjusted.toString(u"yyyy-MM-dd"_s) + u" 00:00:00.000"_s;
        // Only the first line (李四 stays as he was).
        QCOMPARE(read(u"SELECT ZH_ID, DH, JE + 0, BZ + 0, CZY_ID, updatedate, Histroy, WenHao, StDate FROM WYDJ"
                      " ORDER BY ID"_s),
                 (QStringList{u"100|01|120|150|<null>|<null>|1|<null>|<null>"_s,
                              u"101|01|120|150|<null>|<null>|0|<null>|<null>"_s,
                              u"100|01|60.5|150|0107|2013-11-10 00:00:00.000|0|JM2013-001|"_s + adj}));
        QCOMPARE(read(u"SELECT S_ID, wenhao, TZ_tzrq, TZ_je + 0, TZ_sszj + 0, TZ_LX, tz_sm, tz_bzjetzs + 0,"
                      " tz_ssjetzs + 0, czy_ID FROM WYZJ_TZ"_s),
                 QStringList{u"10|JM2013-001|"_s + adj + u"|150|60.5|01|困难户|0|59.5|0107"_s});
        QCOMPARE(read(u"SELECT 自动修改 FROM 签报情况表"_s), QStringList{u"1"_s});
    }

    // 长时减免 of 张三's 120 down to 100, with one more bill in December: a
    // difference an earlier change wrote for December's charge, which the
    // change takes back, or any other bill, which the month keeps, while
    // December's charge is paid or not and the adjustment date has passed or
    // not. Every month from the adjustment month on comes to 100 plus the
    // bills no change wrote for its charge; November's paid 120 stays when
    // the adjustment starts in December. A change's bill is told by what the
    // change wrote on it, whatever a user or the fee side writes into its
    // remark or number since: the waiver window's mark and columns (its
    // one-off credit made by its apply while December's charge was open), the
    // change application's note at the beginning or the end of the remark,
    // whatever its sign, an earlier build's mark. A one-off waiver's bill, a
    // refund, a second bill of the item stay as they stand; a charge whose
    // remark cites a note amid words of its own is the charge. The other bill
    // keeps its amount.
    void monthTotals_data()
    {
        QTest::addColumn<QDate>("adjusted");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<bool>("oneOff");    // December's other bill is the waiver window's credit of -amount
        QTest::addColumn<QString>("mark");   // ZJ_BZ of December's other bill otherwise
        QTest::addColumn<QString>("note");   // its 备注
        QTest::addColumn<QString>("amount");       // empty: no other bill, the note is December's charge's
        QTest::addColumn<QStringList>("totals");   // November to January
        QTest::addColumn<QString>("number");       // ZJ_HM the fee side gave the waiver window's credit since
        struct Extra {
            const char* name;
            bool oneOff;
            const char* mark;
            const char* note;
            const char* amount;
            const char* december;
            const char* number = "";
        };
        const Extra extras[] = {
            {"one-off credit", false, "", "签报文号YC2013-003对物业管理费:120元一次性减免50元", "-50", "50.00"},
            {"waiver window's credit", true, "", "一次性减免", "-50", "50.00"},
            {"earlier difference", false, "", "签报文号TZ2013-001对物业管理费:实收金额130元调整为120元", "-10",
             "100.00"},
            {"waiver window's difference", false, "减免", "减免差额补单", "-10", "100.00"},
            {"earlier raise", false, "", "签报文号TZ2013-001对物业管理费:实收金额115元调整为120元", "5", "100.00"},
            {"charge with a user's note", false, "", "签报文号2013-05对门面房说明:按面积收取", "", "100.00"},
            {"charge with a note like a change's", false, "", "签报文号A对B:说明", "", "100.00"},
            {"refund", false, "", "退款", "-30", "70.00"},
            // A user's edit of a remark leaves the mark, the columns and the
            // note itself.
            {"waiver window's difference, its note edited", false, "减免", "减免差额补单（已核对）", "-10", "100.00"},
            {"waiver window's raise, its note rewritten", false, "减免", "补收差额", "30", "100.00"},
            {"waiver window's credit, its note rewritten", true, "", "经理批准减免50元", "-50", "50.00"},
            {"earlier difference with a word added", false, "",
             "签报文号TZ2013-001对物业管理费:实收金额130元调整为120元 已审", "-10", "100.00"},
            // Words in front of a change's note leave it the change's, whatever
            // its sign: a refund whose remark is such a note is told as the
            // change's difference. A one-off waiver's note tells its bill
            // above zero too (a waiver that raised the amount).
            {"earlier difference with words in front", false, "",
             "已审 签报文号TZ2013-001对物业管理费:实收金额130元调整为120元", "-10", "100.00"},
            {"refund citing an earlier difference", false, "",
             "已审 签报文号TZ2013-001对物业管理费:实收金额130元调整为120元", "-30", "100.00"},
            {"charge citing a change's difference", false, "", "见签报文号J001对物业管理费:实收金额100元调整为120元的说明",
             "", "100.00"},
            {"earlier difference above zero", false, "", "签报文号TZ2013-001对物业管理费:实收金额130元调整为120元", "5",
             "100.00"},
            {"one-off credit above zero", false, "", "签报文号YC2013-003对物业管理费:120元一次性减免50元", "50",
             "150.00"},
            {"one-off credit with words in front", false, "", "已审 签报文号YC2013-003对物业管理费:120元一次性减免50元",
             "-50", "50.00"},
            {"charge citing a one-off credit", false, "", "参照签报文号YC001对物业管理费:120元一次性减免50元办理", "",
             "100.00"},
            // The fee side numbers the waiver window's credit since, a user
            // rewrites its remark as well: it stays the credit it was made as.
            {"waiver window's credit numbered since", true, "", "一次性减免", "-50", "50.00", "00000009"},
            {"waiver window's credit numbered since, its note rewritten", true, "", "已收 收据123", "-50", "50.00",
             "0000000123"},
            {"earlier difference with a full-width colon", false, "",
             "签报文号TZ2013-001对物业管理费：实收金额130元调整为120元", "-10", "100.00"},
            {"earlier difference with decimals", false, "",
             "签报文号TZ2013-001对物业管理费:实收金额130.00元调整为120.00元", "-10", "100.00"},
            {"refund with a difference's words", false, "", "减免差额补单", "-30", "70.00"},
            {"second bill of the item", false, "", "滞纳金", "15", "115.00"},
            // Bills earlier builds marked keep their role.
            {"credit an earlier build marked", false, "一次性减免", "已核对", "-50", "50.00"},
            {"difference an earlier build marked", false, "差额补单", "已核对", "-10", "100.00"},
        };
        const struct {
            const char* name;
            QDate date;
            const char* november;
        } dates[] = {{"passed", QDate(2013, 11, 4), "100.00"},
                     {"today", QDate(2013, 11, 10), "100.00"},
                     {"December", QDate(2013, 12, 1), "120.00"}};
        for (const auto& d : dates)
            for (bool paid : {false, true})
                for (const Extra& e : extras)
                    QTest::addRow("%s, %s, %s", d.name, paid ? "paid" : "unpaid", e.name)
                        << d.date << paid << e.oneOff << QString::fromUtf8(e.mark) << QString::fromUtf8(e.note)
                        << QString::fromUtf8(e.amount)
                        << QStringList{u"201311|"_s + QString::fromUtf8(d.november),
                                       u"201312|"_s + QString::fromUtf8(e.december), u"201401|100.00"_s}
                        << QString::fromUtf8(e.number);
    }
    void monthTotals()
    {
        QFETCH(QDate, adjusted);
        QFETCH(bool, paid);
        QFETCH(bool, oneOff);
        QFETCH(QString, mark);
        QFETCH(QString, note);
        QFETCH(QString, amount);
        QFETCH(QString, number);
        signoff(u"JM2013-"_s, u"001"_s, {10}, {150, 120, QVariant(), QVariant()}, {130, 100, adjusted, u"困难户"_s});
        bill(100, u"01"_s, u"201311"_s, u"120"_s, true, u"00000001"_s);
        bill(100, u"01"_s, u"201312"_s, u"120"_s, false, u"00000002"_s);
        bill(100, u"01"_s, u"201401"_s, u"120"_s, false, u"00000003"_s);
        if (oneOff) {
            // The waiver window's one-off apply over December, then a user's words.
            FeeDataService(db(), fixture_.clock())
                .creditUnpaidBills(100, u"01"_s, u"201312"_s, u"201312"_s, -Money::fromText(amount));
            exec(u"UPDATE WYZJ SET 备注 = ?, ZJ_HM = ? WHERE ZJ_CNY = '201312' AND ZJ_JE < 0"_s,
                 {note, number.isEmpty() ? QVariant() : QVariant(number)});
        } else if (amount.isEmpty()) {
            exec(u"UPDATE WYZJ SET ZJ_BZ = ?, 备注 = ? WHERE ZJ_HM = '00000002'"_s,
                 {mark.isEmpty() ? QVariant() : QVariant(mark), note});
        } else {
            exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_HM, ZJ_BZ, 备注) VALUES (100, '01', '201312', ?,"
                 " '00000004', ?, ?)"_s,
                 {amount, mark.isEmpty() ? QVariant() : QVariant(mark), note});
        }
        if (paid)
            exec(u"UPDATE WYZJ SET ZJ_SKRQ = ? WHERE ZJ_HM = '00000002'"_s, {QDate(2013, 11, 1)});

        app().长时减免处理(u"JM2013-001"_s);

        QTEST(read(u"SELECT ZJ_CNY, printf('%.2f', SUM(ZJ_JE)) FROM WYZJ WHERE ZH_ID = 100 AND ZJ_LX = '01'"
                   " GROUP BY ZJ_CNY ORDER BY ZJ_CNY"_s),
              "totals");
        // December's other bill is as it was.
        if (!amount.isEmpty())
            QCOMPARE(read(u"SELECT COUNT(*) FROM WYZJ WHERE ZJ_CNY = '201312' AND 备注 = ? AND ZJ_JE = ?"_s,
                          {note, amount}),
                     QStringList{u"1"_s});
    }

    // On 5 December a change answers December's 120: 收费标准调整 TZ2013-001
    // from 1 December brings it to 100 (a difference of -20) or to 130 (+10),
    // or 一次性减免 YC2013-003 takes 20 off it (a credit of -20), its charge
    // paid then or after. A user then edits the remark of the change's bill.
    // January is billed after, and on 10 December 长时减免 JM2013-001 brings
    // the months' charges from December to 90: December totals 90, plus the
    // credit where there is one, January 90, while the remark holds the
    // change's note, whatever a user wrote on one side of it. The change's bill carries what the fee
    // side's bills of a change carry, no mark. A bill whose remark was
    // rewritten whole leaves nothing that tells it as a change's, and stays
    // as it stands beside the charge's 90, as every bill no change wrote for
    // the charge does: a granted credit is never taken back, and a difference
    // rewritten so is kept too.
    void changeBillsKeepTheirRole_data()
    {
        QTest::addColumn<QString>("earlier");   // the earlier change's sign-off number
        QTest::addColumn<QString>("amount");    // its new amount
        QTest::addColumn<bool>("paid");         // December's charge
        QTest::addColumn<QString>("edit");      // the user's remark, from the one written (备注)
        QTest::addColumn<QString>("december");  // December's total
        const struct {
            const char* name;
            const char* earlier;
            const char* amount;
            const char* december;
            const char* untold;   // December's total once nothing tells the bill
        } changes[] = {{"difference", "TZ2013-001", "100", "90.00", "70.00"},
                       {"raise", "TZ2013-001", "130", "90.00", "100.00"},
                       {"credit", "YC2013-003", "100", "70.00", "70.00"}};
        const struct {
            const char* name;
            const char* edit;
            bool tells;
        } edits[] = {{"as written", "备注", true},
                     {"words in front", "'已审 ' || 备注", true},
                     {"full-width colon", "REPLACE(备注, ':', '：')", true},
                     {"words after", "备注 || ' 已审'", true},
                     {"rewritten as checked", "'已核对'", false},
                     {"rewritten as the manager's approval", "'经理批准减免20元'", false},
                     {"rewritten as a waiver", "'减免'", false}};
        for (const auto& c : changes)
            for (bool paid : {false, true})
                for (const auto& e : edits)
                    QTest::addRow("%s, %s, %s", c.name, paid ? "paid" : "unpaid", e.name)
                        << QString::fromUtf8(c.earlier) << QString::fromUtf8(c.amount) << paid
                        << QString::fromUtf8(e.edit) << QString::fromUtf8(e.tells ? c.december : c.untold);
    }
    void changeBillsKeepTheirRole()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, amount);
        QFETCH(bool, paid);
        QFETCH(QString, edit);
        QFETCH(QString, december);
        fixture_.clock().fix(QDateTime(QDate(2013, 12, 5), QTime(10, 0)));
        bill(100, u"01"_s, u"201311"_s, u"120"_s, true, u"00000001"_s);
        bill(100, u"01"_s, u"201312"_s, u"120"_s, false, u"00000002"_s);
        const auto pay = [&] { exec(u"UPDATE WYZJ SET ZJ_SKRQ = ? WHERE ZJ_HM = '00000002'"_s, {QDate(2013, 12, 3)}); };
        if (earlier.startsWith(u"TZ"_s)) {
            if (paid)
                pay();
            signoff(u"TZ2013-"_s, u"001"_s, {10}, {150, 120, QVariant(), QVariant()},
                    {amount, amount, QDate(2013, 12, 1), u"调价"_s});
            app().收费标准调整处理(earlier);
        } else {
            // The one-off waiver answers the open months only.
            signoff(u"YC2013-"_s, u"003"_s, {10}, {150, 120, QDate(2013, 12, 1), u"2013-12-01"_s},
                    {150, amount, QVariant(), QVariant()});
            app().一次性减免处理(earlier);
            if (paid)
                pay();
        }
        const QStringList written = read(u"SELECT ZJ_CNY, ZJ_BZ FROM WYZJ WHERE ZJ_BDRQ IS NOT NULL"_s);
        exec(u"UPDATE WYZJ SET 备注 = "_s + edit + u" WHERE ZJ_BDRQ IS NOT NULL"_s);
        bill(100, u"01"_s, u"201401"_s, u"120"_s, false, u"00000004"_s);
        fixture_.clock().fix(QDateTime(QDate(2013, 12, 10), QTime(10, 0)));
        signoff(u"JM2013-"_s, u"001"_s, {10}, {150, 120, QVariant(), QVariant()}, {150, 90, QDate(2013, 12, 1), u"困难户"_s});

        app().长时减免处理(u"JM2013-001"_s);

        QCOMPARE(read(u"SELECT ZJ_CNY, printf('%.2f', SUM(ZJ_JE)) FROM WYZJ WHERE ZH_ID = 100 AND ZJ_LX = '01'"
                      " GROUP BY ZJ_CNY ORDER BY ZJ_CNY"_s),
                 (QStringList{u"201311|120.00"_s, u"201312|"_s + december, u"201401|90.00"_s}));
        QCOMPARE(written, QStringList{u"201312|<null>"_s});
    }

    // 张三's November is billed at another amount than his standard and paid;
    // two changes follow from November, each through the service its window
    // calls: the change application's 长时减免 or 收费标准调整, or the waiver
    // window's long-term waiver. A user may put words before the first
    // change's remarks. From the last change's month on each month nets to
    // the last standard, by hand: the second change takes back what the first
    // wrote, whatever November was billed at.
    void everyMonthNetsToTheLastStandard_data()
    {
        QTest::addColumn<QString>("november");    // paid
        QTest::addColumn<QStringList>("changes"); // "kind|old actual|new amount|from", in turn
        QTest::addColumn<QString>("prefix");      // put before the first change's remarks
        QTest::addColumn<QStringList>("totals");  // November and December
        const QStringList eighty{u"201311|80.00"_s, u"201312|80.00"_s};
        const QStringList ninety{u"201311|90.00"_s, u"201312|90.00"_s};
        QTest::newRow("paid at 90, 长时减免 120→100, 长时减免 100→80")
            << u"90"_s << QStringList{u"长时减免|120|100|2013-11-04"_s, u"长时减免|100|80|2013-11-04"_s} << QString()
            << eighty;
        QTest::newRow("the same, words before the first change's remarks")
            << u"90"_s << QStringList{u"长时减免|120|100|2013-11-04"_s, u"长时减免|100|80|2013-11-04"_s}
            << u"已审 "_s << eighty;
        QTest::newRow("paid at 130, 收费标准调整 100→120, 长时减免 120→90")
            << u"130"_s << QStringList{u"收费标准调整|100|120|2013-11-01"_s, u"长时减免|120|90|2013-11-01"_s}
            << QString() << ninety;
        QTest::newRow("paid at 90, 长时减免 120→100, the waiver window's to 80")
            << u"90"_s << QStringList{u"长时减免|120|100|2013-11-04"_s, u"减免签报|100|80|2013-11-04"_s} << QString()
            << eighty;
        QTest::newRow("paid at 130, 收费标准调整 100→120, the waiver window's to 90")
            << u"130"_s << QStringList{u"收费标准调整|100|120|2013-11-01"_s, u"减免签报|120|90|2013-11-01"_s}
            << QString() << ninety;
        QTest::newRow("paid at 90, the waiver window's to 100, 长时减免 100→80")
            << u"90"_s << QStringList{u"减免签报|120|100|2013-11-04"_s, u"长时减免|100|80|2013-11-04"_s} << QString()
            << eighty;
        QTest::newRow("paid at 130, 收费标准调整 100→120 with words before, 收费标准调整 120→90")
            << u"130"_s << QStringList{u"收费标准调整|100|120|2013-11-01"_s, u"收费标准调整|120|90|2013-11-01"_s}
            << u"已审 "_s << ninety;
    }
    void everyMonthNetsToTheLastStandard()
    {
        QFETCH(QString, november);
        QFETCH(QStringList, changes);
        QFETCH(QString, prefix);
        bill(100, u"01"_s, u"201311"_s, november, true, u"00000001"_s);
        bill(100, u"01"_s, u"201312"_s, u"120"_s, false, u"00000002"_s);
        for (qsizetype i = 0; i < changes.size(); ++i) {
            const QStringList c = changes[i].split(u'|');
            const QString serial = u"00%1"_s.arg(i + 1);
            const QDate from = QDate::fromString(c[3], Qt::ISODate);
            if (c[0] == u"减免签报"_s) {
                waiverWindowsLongTerm(serial, c[1], c[2], from);
            } else {
                const bool waiver = c[0] == u"长时减免"_s;
                const QString prefixWord = waiver ? u"JM2013-"_s : u"TZ2013-"_s;
                signoff(prefixWord, serial, {10}, {150, c[1], QVariant(), QVariant()},
                        {waiver ? QVariant(150) : QVariant(c[2]), c[2], from, u"调整"_s});
                if (waiver)
                    app().长时减免处理(prefixWord + serial);
                else
                    app().收费标准调整处理(prefixWord + serial);
            }
            if (i == 0 && !prefix.isEmpty())
                exec(u"UPDATE WYZJ SET 备注 = ? || 备注 WHERE ZJ_BDRQ IS NOT NULL OR ZJ_BZ IS NOT NULL"_s, {prefix});
        }
        QTEST(read(u"SELECT ZJ_CNY, printf('%.2f', SUM(ZJ_JE)) FROM WYZJ WHERE ZH_ID = 100 AND ZJ_LX = '01'"
                   " GROUP BY ZJ_CNY ORDER BY ZJ_CNY"_s),
              "totals");
    }

    // A change brings a month's charge (the bill the fee side made for the
    // month's standard, with the differences earlier changes wrote for it)
    // to the new standard and leaves every other bill of the month as it
    // stands, through each service a change's window calls: the change
    // application's 长时减免 and 收费标准调整, and the waiver window's
    // long-term waiver. 张三 pays 120 a month; the month's bills are billed
    // in the order given, unpaid, and a one-off waiver of the change
    // application may have written its bill over the month before, its
    // remark rewritten by a user since. The month's total after the change,
    // by hand: the new standard plus every bill no change wrote for the
    // charge; a month without a charge keeps its bills as they were. A
    // second bill of the item (补收 15, or 补收八月 40 with its own bill
    // date), billed before the charge or after it, is never taken for the
    // charge, whichever of the two is paid: the charge is the bill billed at
    // the 120 the change replaces. A month where no bill holds it (the charge
    // billed at 110) is left as it stands and named.
    void aChangeMovesOnlyTheMonthsCharge_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QStringList>("billed");   // amount|remark|p: paid, d: its own bill date; in billing order
        QTest::addColumn<QString>("oneOff");       // the one-off waiver's new amount over the month; empty: none
        QTest::addColumn<QString>("rewritten");    // the user's remark on its bill; empty: as written
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("standard");     // the new standard
        QTest::addColumn<QString>("total");        // the month's total after the change
        QTest::addColumn<QStringList>("bills");    // the month's amounts after it, in billing order; none: not looked at
        QTest::addColumn<QStringList>("left");     // the months the change names as left as they stand
        const struct {
            const char* name;
            const char* month;
            QStringList billed;
            const char* oneOff;
            const char* rewritten;
            QDate from;
            const char* standard;
            const char* total;
            QStringList bills;
        } cases[] = {
            {"a refund", "201312", {u"120|"_s, u"-30|退款"_s}, "", "", QDate(2013, 11, 4), "100", "70.00", {}},
            // Before the adjustment date the charge takes the new standard
            // in place, and nothing else is written.
            {"a discount billed before its charge", "201312", {u"-30|优惠"_s, u"120|"_s}, "", "", QDate(2013, 12, 1),
             "100", "70.00", {u"-30"_s, u"100"_s}},
            {"only an earlier change's difference", "201312",
             {u"-20|签报文号TZ2013-001对物业管理费:实收金额120元调整为100元"_s}, "", "", QDate(2013, 11, 4), "90",
             "-20.00", {u"-20"_s}},
            {"the change application's one-off raise", "201312", {u"120|"_s}, "130", "", QDate(2013, 11, 4), "100",
             "110.00", {}},
            {"a one-off credit whose remark a user rewrote", "201312", {u"120|"_s}, "100", "已核对",
             QDate(2013, 11, 4), "90", "70.00", {}},
            {"a second bill of the item", "201310", {u"120|"_s, u"40|补收十月"_s}, "", "", QDate(2013, 10, 1), "100",
             "140.00", {}},
        };
        for (const char* change : {"长时减免", "收费标准调整", "减免签报"})
            for (const auto& c : cases)
                QTest::addRow("%s, %s", change, c.name)
                    << QString::fromUtf8(change) << QString::fromUtf8(c.month) << c.billed
                    << QString::fromUtf8(c.oneOff) << QString::fromUtf8(c.rewritten) << c.from
                    << QString::fromUtf8(c.standard) << QString::fromUtf8(c.total) << c.bills << QStringList();

        const struct {
            const char* name;
            const char* bill;
            const char* total;
        } seconds[] = {{"补收 15", "15|补收", "115.00"}, {"补收八月 40 with its bill date", "40|补收八月|d", "140.00"}};
        // Before the change's date an unpaid charge takes the new standard
        // in place; after it, or paid, it is answered by -20.
        const struct {
            const char* name;
            const char* month;
            QDate from;
        } dates[] = {{"before the change's date", "201312", QDate(2013, 12, 1)},
                     {"after the change's date", "201310", QDate(2013, 10, 1)}};
        for (const char* change : {"长时减免", "收费标准调整", "减免签报"})
            for (const auto& second : seconds)
                for (bool secondFirst : {true, false})
                    for (const char* paid : {"nothing", "the charge", "the second bill"})
                        for (const auto& d : dates) {
                            const bool chargePaid = paid == std::string_view("the charge");
                            const QString secondBill = QString::fromUtf8(second.bill)
                                                     + (paid == std::string_view("the second bill") ? u"p"_s : u""_s);
                            const QString chargeBill = chargePaid ? u"120||p"_s : u"120|"_s;
                            const bool inPlace = !chargePaid && d.from == QDate(2013, 12, 1);
                            const QString secondAmount = secondBill.section(u'|', 0, 0);
                            const QString chargeAfter = inPlace ? u"100"_s : u"120"_s;
                            QStringList after = secondFirst ? QStringList{secondAmount, chargeAfter}
                                                            : QStringList{chargeAfter, secondAmount};
                            if (!inPlace)
                                after << u"-20"_s;
                            QTest::addRow("%s, %s %s the charge, %s paid, %s", change, second.name,
                                          secondFirst ? "before" : "after", paid, d.name)
                                << QString::fromUtf8(change) << QString::fromUtf8(d.month)
                                << (secondFirst ? QStringList{secondBill, chargeBill}
                                                : QStringList{chargeBill, secondBill})
                                << QString() << QString() << d.from << u"100"_s << QString::fromUtf8(second.total)
                                << after << QStringList();
                        }
        // No bill holds the 120 replaced: nothing tells the charge.
        for (const char* change : {"长时减免", "收费标准调整", "减免签报"})
            for (bool secondFirst : {true, false})
                for (const auto& d : dates) {
                    const QStringList billed =
                        secondFirst ? QStringList{u"15|补收"_s, u"110|"_s} : QStringList{u"110|"_s, u"15|补收"_s};
                    QStringList amounts;
                    for (const QString& b : billed)
                        amounts << b.section(u'|', 0, 0);
                    QTest::addRow("%s, a charge of 110 with 补收 15 %s it, %s", change, secondFirst ? "before" : "after",
                                  d.name)
                        << QString::fromUtf8(change) << QString::fromUtf8(d.month) << billed << QString() << QString()
                        << d.from << u"100"_s << u"125.00"_s << amounts << QStringList{QString::fromUtf8(d.month)};
                }
    }
    void aChangeMovesOnlyTheMonthsCharge()
    {
        QFETCH(QString, change);
        QFETCH(QString, month);
        QFETCH(QStringList, billed);
        QFETCH(QString, oneOff);
        QFETCH(QString, rewritten);
        QFETCH(QDate, from);
        QFETCH(QString, standard);
        QString charge;
        for (qsizetype i = 0; i < billed.size(); ++i) {
            const QStringList b = billed[i].split(u'|');
            const QString number = u"0000001%1"_s.arg(i);
            bill(100, u"01"_s, month, b[0], b.value(2).contains(u'p'), number, b[1]);
            if (b.value(2).contains(u'd'))
                exec(u"UPDATE WYZJ SET ZJ_BDRQ = ? WHERE ZJ_HM = ?"_s, {QDate(2013, 9, 5), number});
            if (b[1].isEmpty())
                charge = number;
        }
        if (!oneOff.isEmpty()) {
            const QDate first = QDate::fromString(month + u"01"_s, u"yyyyMMdd"_s);
            signoff(u"YC2013-"_s, u"003"_s, {10}, {150, 120, first, first.toString(u"yyyy-MM-dd"_s)},
                    {150, oneOff, QVariant(), QVariant()});
            app().一次性减免处理(u"YC2013-003"_s);
            if (!rewritten.isEmpty())
                exec(u"UPDATE WYZJ SET 备注 = ? WHERE ZJ_BDRQ IS NOT NULL"_s, {rewritten});
        }
        const QString others = u"SELECT ZJ_ID, ZJ_JE + 0, 备注, ZJ_SKRQ, ZJ_BZ, ZJ_HM, ZJ_DX FROM WYZJ"
                               " WHERE ZJ_HM IS NOT ? AND ZJ_ID <= ? ORDER BY ZJ_ID"_s;
        const QString last = read(u"SELECT MAX(ZJ_ID) FROM WYZJ"_s).value(0);
        const QStringList before = read(others, {charge, last});

        QStringList left;
        if (change == u"减免签报"_s) {
            left = waiverWindowsLongTerm(u"002"_s, 120, standard, from);
        } else {
            const bool waiver = change == u"长时减免"_s;
            signoff(waiver ? u"JM2013-"_s : u"TZ2013-"_s, u"002"_s, {10}, {150, 120, QVariant(), QVariant()},
                    {waiver ? QVariant(150) : QVariant(standard), standard, from, u"调整"_s});
            if (waiver)
                left = app().长时减免处理(u"JM2013-002"_s);
            else
                left = app().收费标准调整处理(u"TZ2013-002"_s);
        }
        QTEST(left, "left");

        QTEST(read(u"SELECT printf('%.2f', SUM(ZJ_JE)) FROM WYZJ WHERE ZH_ID = 100 AND ZJ_LX = '01' AND ZJ_CNY = ?"_s,
                   {month})
                  .value(0),
              "total");
        QCOMPARE(read(others, {charge, last}), before);
        QFETCH(QStringList, bills);
        if (!bills.isEmpty())
            QCOMPARE(read(u"SELECT ZJ_JE + 0 FROM WYZJ WHERE ZJ_CNY = ? ORDER BY ZJ_ID"_s, {month}), bills);
    }

    // The new amount less what a month's charge came to (an earlier change
    // took off twice the charge) goes beyond what an amount holds: the
    // overflow error, with nothing written.
    void differenceBeyondTheRange()
    {
        signoff(u"JM2013-"_s, u"001"_s, {10}, {150, 120, QVariant(), QVariant()},
                {130, u"922337203685477"_s, QDate(2013, 11, 4), u"困难户"_s});
        bill(100, u"01"_s, u"201312"_s, u"120"_s, true, u"00000007"_s);
        bill(100, u"01"_s, u"201312"_s, u"-240"_s, true, u"00000009"_s,
             u"签报文号TZ2013-001对物业管理费:实收金额360元调整为120元"_s);
        const QStringList before = everything();
        try {
            app().长时减免处理(u"JM2013-001"_s);
            QFAIL("applied an amount beyond the range");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), platform::overflowError);
        }
        QCOMPARE(everything(), before);
    }

    // 收费标准调整 applies every line, with the new amount as the standard.
    void standardChange()
    {
        signoff(u"TZ2013-"_s, u"002"_s, {10, 11}, {150, 120, QVariant(), QVariant()},
                {130, 100, QDate(2013, 12, 1), u"调价"_s});
        // A new standard of another fee item read first is not this item's.
        exec(u"CREATE TEMP TABLE kept AS SELECT * FROM 签报新收费标准情况表"_s);
        exec(u"DELETE FROM 签报新收费标准情况表"_s);
        exec(u"INSERT INTO 签报新收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额, 调整日期, 说明)"
             " SELECT 签报业主表ID, '02', '保洁费', 1, 1, '2013-01-01', '别的' FROM kept"_s);
        exec(u"INSERT INTO 签报新收费标准情况表 SELECT * FROM kept"_s);
        bill(101, u"01"_s, u"201312"_s, u"120"_s, true, u"00000009"_s);
        bill(101, u"01"_s, u"201312"_s, u"120"_s, false, u"00000004"_s);

        app().收费标准调整处理(u"TZ2013-002"_s);

        QCOMPARE(read(u"SELECT ZH_ID, JE + 0, BZ + 0, Histroy FROM WYDJ ORDER BY ID"_s),
                 (QStringList{u"100|120|150|1"_s, u"101|120|150|1"_s, u"100|100|100|0"_s, u"101|100|100|0"_s}));
        QCOMPARE(read(u"SELECT S_ID, TZ_je + 0, TZ_sszj + 0, tz_bzjetzs + 0, tz_ssjetzs + 0 FROM WYZJ_TZ ORDER BY 1"_s),
                 (QStringList{u"10|100|100|50|20"_s, u"11|100|100|50|20"_s}));
        // December's charge, billed first and paid, comes to 100 by a
        // difference of -20; its second bill stays as it stands.
        QCOMPARE(read(u"SELECT ZH_ID, ZJ_HM, ZJ_JE + 0, FWXZ_DH, FWXZ_ID, 备注 FROM WYZJ ORDER BY ZJ_ID"_s),
                 (QStringList{u"101|00000009|120|<null>|<null>|<null>"_s, u"101|00000004|120|<null>|<null>|<null>"_s,
                              u"101|00000010|-20|02|2|签报文号TZ2013-002对物业管理费:实收金额120元调整为100元"_s}));
        QCOMPARE(read(u"SELECT 自动修改 FROM 签报情况表"_s), QStringList{u"1"_s});
    }

    // 一次性减免 of 100 (120 down to 20) over September to November.
    void oneOffWaiver()
    {
        signoff(u"YC2013-"_s, u"003"_s, {10}, {150, 120, QDate(2013, 11, 20), u"2013-9-15"_s},
                {150, 20, QVariant(), QVariant()});
        bill(100, u"01"_s, u"201308"_s, u"120"_s, false, u"99999999"_s);
        bill(100, u"01"_s, u"201309"_s, u"120"_s, false, u"00000002"_s);
        bill(100, u"01"_s, u"201310"_s, u"120"_s, true, u"00000003"_s);
        bill(100, u"01"_s, u"201310"_s, u"120"_s, false, u"00000004"_s);
        bill(100, u"01"_s, u"201311"_s, u"120"_s, false, u"00000005"_s);
        bill(100, u"01"_s, u"201311"_s, u"10"_s, false, u"00000006"_s);
        bill(100, u"01"_s, u"201312"_s, u"120"_s, false, u"00000007"_s);
        bill(100, u"02"_s, u"201310"_s, u"50"_s, false, u"00000008"_s);
        bill(101, u"01"_s, u"201310"_s, u"120"_s, false, u"00000001"_s);

        app().一次性减免处理(u"YC2013-003"_s);

        const QString note = u"签报文号YC2013-003对物业管理费:120元一次性减免100元"_s;
        const QString today = u"2013-11-10 00:00:00.000"_s;
        const auto row = [&](const char* number, const char* month, const char* amount, const char* capital) {
            return u"100|"_s + QString::fromUtf8(number) + u"|"_s + QString::fromUtf8(month) + u"|-"_s
                   + QString::fromUtf8(amount) + u"|01|"_s + caps(capital) + u"|"_s + today + u"|01|1|"_s + today
                   + u"|"_s + note + u"|<null>"_s;
        };
        QCOMPARE(newBills(), (QStringList{row("100000000", "201309", "33.33", "33.33"),
                                          row("100000001", "201310", "33.33", "33.33"),
                                          row("100000002", "201311", "33.34", "33.34")}));
        QCOMPARE(read(u"SELECT COUNT(*) FROM WYZJ"_s), QStringList{u"12"_s});
        QCOMPARE(read(u"SELECT 自动修改 FROM 签报情况表"_s), QStringList{u"1"_s});
    }

    // A change is written once, into one sign-off, and not into a void one;
    // a failure at the stamp leaves nothing of the change.
    void refusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("applied already") << u"UPDATE 签报情况表 SET 自动修改 = 1"_s;
        QTest::newRow("void") << u"UPDATE 签报情况表 SET 作废 = 1"_s;
        QTest::newRow("number of two sign-offs")
            << u"INSERT INTO 签报情况表 (文号字, 流水号, 作废) VALUES ('YC2013-0', '03', 0)"_s;
        QTest::newRow("no such sign-off") << u"DELETE FROM 签报情况表"_s;
    }
    void refusals()
    {
        QFETCH(QString, setup);
        signoff(u"YC2013-"_s, u"003"_s, {10}, {150, 120, QDate(2013, 11, 20), u"2013-10-01"_s},
                {150, 20, QDate(2013, 12, 1), u"调价"_s});
        bill(100, u"01"_s, u"201311"_s, u"120"_s, false, u"00000005"_s);
        bill(100, u"01"_s, u"201312"_s, u"120"_s, true, u"00000006"_s);
        exec(setup);
        const QStringList before = everything();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().一次性减免处理(u"YC2013-003"_s));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().长时减免处理(u"YC2013-003"_s));
        QCOMPARE(everything(), before);
    }

    void secondApplication()
    {
        signoff(u"YC2013-"_s, u"003"_s, {10}, {150, 120, QDate(2013, 11, 20), u"2013-10-01"_s},
                {150, 20, QVariant(), QVariant()});
        bill(100, u"01"_s, u"201311"_s, u"120"_s, false, u"00000005"_s);
        app().一次性减免处理(u"YC2013-003"_s);
        const QStringList once = everything();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().一次性减免处理(u"YC2013-003"_s));
        QCOMPARE(everything(), once);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("no open month") << u"UPDATE WYZJ SET ZJ_SKRQ = '2013-11-01'"_s;
        QTest::newRow("no current household") << u"UPDATE 业主表 SET 说明 = '迁出'"_s;
        QTest::newRow("house nature unknown") << u"UPDATE 室表 SET 房屋性质 = NULL"_s;
        QTest::newRow("no new standard") << u"DELETE FROM 签报新收费标准情况表"_s;
    }
    void failures()
    {
        QFETCH(QString, setup);
        signoff(u"YC2013-"_s, u"003"_s, {10}, {150, 120, QDate(2013, 11, 20), u"2013-10-01"_s},
                {150, 20, QVariant(), QVariant()});
        bill(100, u"01"_s, u"201311"_s, u"120"_s, false, u"00000005"_s);
        exec(setup);
        const QStringList before = everything();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().一次性减免处理(u"YC2013-003"_s));
        QCOMPARE(everything(), before);
    }

    void rename_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("newest history row copied") << true;
        QTest::newRow("no history on the unit") << false;
    }
    void rename()
    {
        QFETCH(bool, history);
        signoff(u"GM2013-"_s, u"004"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 新业户 = '张小三'"_s);
        exec(u"INSERT INTO 业主信息变更 (ZH_ID, S_ID, 姓名, 说明, 户籍所在地, updatedate, czy_ID, BG_zt) VALUES"
             " (100, 11, '张三', '新进户', '北京', '2012-01-01', '0001', 'x')"_s);
        if (history)
            exec(u"INSERT INTO 业主信息变更 (ZH_ID, S_ID, 姓名, 说明, 户籍所在地, updatedate, czy_ID, BG_zt) VALUES"
                 " (100, 10, '张三', '新进户', '上海', '2011-01-01', '0001', 'y'),"
                 " (100, 11, '张三', '迁出', '广州', '2012-06-01', '0002', 'z')"_s);
        const QStringList before = read(u"SELECT * FROM 业主信息变更 ORDER BY ID"_s);

        app().更名处理(u"GM2013-004"_s);

        QCOMPARE(read(u"SELECT * FROM 业主信息变更 ORDER BY ID"_s).mid(0, before.size()), before);
        const QStringList added = read(u"SELECT ZH_ID, S_ID, 变更日期, 说明, 签报文号, 姓名, 户籍所在地, updatedate, czy_ID,"
                                       " BG_zt FROM 业主信息变更 ORDER BY ID"_s).mid(before.size());
        const QString now = u"2013-11-10 10:00:00.000"_s;
        QCOMPARE(added, QStringList{history ? u"100|10|"_s + now + u"|更名|GM2013-004|张小三|上海|2011-01-01|0001|y"_s
                                            : u"100|10|"_s + now + u"|更名|GM2013-004|张小三|<null>|"_s + now
                                                  + u"|0107|<null>"_s});
        QCOMPARE(read(u"SELECT ZH_ID, 姓名 FROM 业主表 ORDER BY ZH_ID"_s),
                 (QStringList{u"99|老王"_s, u"100|张小三"_s, u"101|李四"_s}));
        QCOMPARE(read(u"SELECT 自动修改 FROM 签报情况表"_s), QStringList{u"1"_s});
    }

    void moveOutQuestion_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("address");
        QTest::newRow("lane and side lane") << QString() << u"长宁路12弄3支弄5号101"_s;
        QTest::newRow("no lane") << u"UPDATE 楼表 SET 弄 = '0', 支弄 = NULL"_s << u"长宁路5号101"_s;
        QTest::newRow("no road") << u"UPDATE 楼表 SET 路 = NULL"_s << QString();
    }
    void moveOutQuestion()
    {
        QFETCH(QString, setup);
        QFETCH(QString, address);
        signoff(u"QC2013-"_s, u"005"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 迁出日期 = '2013-11-30'"_s);
        if (!setup.isEmpty())
            exec(setup);
        QCOMPARE(app().迁出提问(u"QC2013-005"_s),
                 u"是否要迁出"_s + address + u" 张三?\n迁出之前最好做好结账处理\n\n是否进行结帐处理?"_s);
    }

    void moveOut()
    {
        signoff(u"QC2013-"_s, u"005"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 迁出日期 = '2013-11-30'"_s);
        exec(u"UPDATE 业主表 SET 工作单位 = 'A厂', 进户日期 = '2010-01-01', 备注 = NULL WHERE ZH_ID = 100"_s);
        exec(u"INSERT INTO WYDJ (ZH_ID, DH, BZ, JE, Histroy) VALUES (100, '03', 30, 25, 0), (100, '02', 20, 18, 0),"
             " (100, '04', 9, 9, 1)"_s);

        app().迁出处理(u"QC2013-005"_s);

        const QString out = u"2013-11-30 00:00:00.000"_s;
        QCOMPARE(read(u"SELECT ZH_ID, S_ID, 姓名, 联系方式, 工作单位, 进户日期, 开始收费日期, 备注, 变更日期, 签报文号, 说明"
                      " FROM 业主信息变更"_s),
                 QStringList{u"100|10|张三|<null>|A厂|2010-01-01 00:00:00.000|<null>|<null>|"_s + out
                             + u"|QC2013-005|迁出"_s});
        QCOMPARE(read(u"SELECT 说明, 签报文号, 变更日期 FROM 业主表 WHERE ZH_ID = 100"_s),
                 QStringList{u"迁出|QC2013-005|"_s + out});
        QCOMPARE(read(u"SELECT S_ID, wenhao, TZ_tzrq, TZ_je + 0, TZ_sszj + 0, TZ_LX, tz_sm, tz_bzjetzs + 0,"
                      " tz_ssjetzs + 0, czy_ID FROM WYZJ_TZ ORDER BY TZ_ID"_s),
                 (QStringList{u"10|QC2013-005|"_s + out + u"|150|0|01|取消|0|120|0107"_s,
                              u"10|QC2013-005|"_s + out + u"|20|0|02|取消|0|18|0107"_s,
                              u"10|QC2013-005|"_s + out + u"|30|0|03|取消|0|25|0107"_s}));
        QCOMPARE(read(u"SELECT ZH_ID, DH, Histroy FROM WYDJ ORDER BY ID"_s),
                 (QStringList{u"100|01|1"_s, u"101|01|0"_s, u"100|03|1"_s, u"100|02|1"_s, u"100|04|1"_s}));
        QCOMPARE(read(u"SELECT 自动修改 FROM 签报情况表"_s), QStringList{u"1"_s});
    }

    void moveOutFailsWithoutBuilding()
    {
        signoff(u"QC2013-"_s, u"005"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 迁出日期 = '2013-11-30'"_s);
        exec(u"DELETE FROM 楼表"_s);
        const QStringList before = everything();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().迁出提问(u"QC2013-005"_s));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().迁出处理(u"QC2013-005"_s));
        QCOMPARE(everything(), before);
    }

    // The approval window's move-out first asks whether the accounts should
    // be settled: Yes leaves everything as it was, No moves out. A failure
    // shows its numbered error box and writes nothing.
    void windowAsksBeforeTheMoveOut_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("applied");
        QTest::newRow("Yes: settle first") << int(platform::Answer::Yes) << false;
        QTest::newRow("No: move out") << int(platform::Answer::No) << true;
    }
    void windowAsksBeforeTheMoveOut()
    {
        QFETCH(int, answer);
        QFETCH(bool, applied);
        signoff(u"QC2013-"_s, u"005"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 迁出日期 = '2013-11-30'"_s);
        const QStringList before = everything();
        const QString question = app().迁出提问(u"QC2013-005"_s);
        frmKRP签报审批 w(fixture_.session());
        fixture_.messages().clear();
        fixture_.messages().answers.append(platform::Answer(answer));
        QCOMPARE(w.迁出处理(u"QC2013-005"_s), applied);
        QCOMPARE(fixture_.messages().shown.size(), 1);
        const platform::Message& asked = fixture_.messages().shown.first();
        QCOMPARE(asked.text, question);
        QCOMPARE(asked.buttons, platform::Buttons::YesNo);
        QCOMPARE(asked.icon, platform::Icon::Exclamation);
        if (applied)
            QCOMPARE(read(u"SELECT 说明 FROM 业主表 WHERE ZH_ID = 100"_s), QStringList{u"迁出"_s});
        else
            QCOMPARE(everything(), before);
    }

    // 张三's December holds a 补收 of 15 billed before its charge; the
    // charge is billed at 120, the amount the change replaces, or at 110,
    // where nothing tells it. The approval window applies 长时减免 (his line)
    // or 收费标准调整 (his and 李四's) to 100 from 4 November: November's
    // paid 120 and 李四's December come to 100 all the same, and where
    // 张三's December is left as it stands the window names it after the
    // change, with his name where the change has several households.
    void windowNamesTheMonthsAChangeLeft_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("charge");     // 张三's December charge, billed after the 补收
        QTest::addColumn<QStringList>("totals"); // household|month|total
        QTest::addColumn<QStringList>("messages");
        const QString words = u"下列收费年月有不止一笔费用可能是当月的收费，无法确定应调整哪一笔，这些年月的费用未作修改，"
                              "请核对后另行处理：\n"_s;
        QTest::newRow("长时减免, the charge told") << u"JM2013-"_s << u"120"_s
                                                << QStringList{u"100|201311|100.00"_s, u"100|201312|115.00"_s,
                                                               u"101|201312|120.00"_s}
                                                << QStringList();
        QTest::newRow("长时减免, the charge not told") << u"JM2013-"_s << u"110"_s
                                                    << QStringList{u"100|201311|100.00"_s, u"100|201312|125.00"_s,
                                                                   u"101|201312|120.00"_s}
                                                    << QStringList{words + u"201312"_s};
        QTest::newRow("收费标准调整, the charge told")
            << u"TZ2013-"_s << u"120"_s
            << QStringList{u"100|201311|100.00"_s, u"100|201312|115.00"_s, u"101|201312|100.00"_s} << QStringList();
        QTest::newRow("收费标准调整, the charge not told")
            << u"TZ2013-"_s << u"110"_s
            << QStringList{u"100|201311|100.00"_s, u"100|201312|125.00"_s, u"101|201312|100.00"_s}
            << QStringList{words + u"张三 201312"_s};
    }
    void windowNamesTheMonthsAChangeLeft()
    {
        QFETCH(QString, change);
        QFETCH(QString, charge);
        bill(100, u"01"_s, u"201311"_s, u"120"_s, true, u"00000001"_s);
        bill(100, u"01"_s, u"201312"_s, u"15"_s, false, u"00000002"_s, u"补收"_s);
        bill(100, u"01"_s, u"201312"_s, charge, false, u"00000003"_s);
        bill(101, u"01"_s, u"201312"_s, u"120"_s, false, u"00000004"_s);
        const bool waiver = change == u"JM2013-"_s;
        signoff(change, u"004"_s, {10, 11}, {150, 120, QVariant(), QVariant()},
                {waiver ? QVariant(150) : QVariant(100), 100, QDate(2013, 11, 4), u"调整"_s});
        frmKRP签报审批 w(fixture_.session());
        fixture_.messages().clear();
        QVERIFY(waiver ? w.长时减免处理(change + u"004"_s) : w.收费标准调整处理(change + u"004"_s));
        QTEST(fixture_.messages().texts(), "messages");
        QTEST(read(u"SELECT ZH_ID, ZJ_CNY, printf('%.2f', SUM(ZJ_JE)) FROM WYZJ WHERE ZJ_LX = '01'"
                   " GROUP BY ZH_ID, ZJ_CNY ORDER BY ZH_ID, ZJ_CNY"_s),
              "totals");
        QCOMPARE(read(u"SELECT ZJ_JE + 0, 备注 FROM WYZJ WHERE ZJ_HM = '00000002'"_s), QStringList{u"15|补收"_s});
        QCOMPARE(read(u"SELECT 自动修改 FROM 签报情况表"_s), QStringList{u"1"_s});
    }

    void windowShowsAFailedChange()
    {
        signoff(u"QC2013-"_s, u"005"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 迁出日期 = '2013-11-30'"_s);
        exec(u"DELETE FROM 楼表"_s);
        const QStringList before = everything();
        frmKRP签报审批 w(fixture_.session());
        using Change = bool (frmKRP签报审批::*)(const QString&);
        for (Change change : {&frmKRP签报审批::迁出处理, &frmKRP签报审批::产权变更处理, &frmKRP签报审批::房屋性质变更处理,
                              &frmKRP签报审批::长时减免处理, &frmKRP签报审批::一次性减免处理, &frmKRP签报审批::收费标准调整处理,
                              &frmKRP签报审批::新进户处理, &frmKRP签报审批::更名处理}) {
            fixture_.messages().clear();
            QVERIFY(!(w.*change)(u"QC2013-005"_s));
            QCOMPARE(fixture_.messages().shown.size(), 1);   // the error box, nothing asked
            QVERIFY(fixture_.messages().shown.first().buttons == platform::Buttons::Ok);
            QCOMPARE(everything(), before);
        }
    }

    // 01 住宅 becomes 02 公房 on 2013-03-15; 张三 is charged from 2012-12-20.
    void natureChange_data()
    {
        QTest::addColumn<QString>("latest");   // the item's latest bill, none when empty
        QTest::addColumn<QStringList>("months");
        QTest::newRow("no bill yet") << QString() << QStringList{u"201212"_s, u"201301"_s, u"201302"_s};
        QTest::newRow("November billed") << u"201211"_s << QStringList{u"201212"_s, u"201301"_s, u"201302"_s};
        QTest::newRow("January billed") << u"201301"_s << QStringList{u"201302"_s};
        QTest::newRow("change month billed") << u"201303"_s << QStringList{};
    }
    void natureChange()
    {
        QFETCH(QString, latest);
        QFETCH(QStringList, months);
        signoff(u"XZ2013-"_s, u"006"_s, {10}, {}, {100, 90, QDate(2013, 3, 1), u"公房"_s});
        exec(u"UPDATE 签报业主表 SET 原房屋性质 = '01 住宅', 新房屋性质 = '02 公房', 变更日期 = '2013-03-15'"_s);
        exec(u"UPDATE 业主表 SET 开始收费日期 = '2012-12-20' WHERE ZH_ID = 100"_s);
        if (!latest.isEmpty())
            bill(100, u"01"_s, latest, u"120"_s, true, u"00000041"_s);

        app().房屋性质变更处理(u"XZ2013-006"_s);

        QCOMPARE(newBills().size(), months.size());
        QCOMPARE(read(u"SELECT ZJ_CNY, ZJ_JE + 0, FWXZ_DH, FWXZ_ID, 备注 FROM WYZJ WHERE ZJ_BDRQ IS NOT NULL"
                      " ORDER BY ZJ_ID"_s),
                 [&] {
                     QStringList l;
                     for (const QString& m : months)
                         l << m + u"|120|01|1|签报文号XZ2013-006"_s;
                     return l;
                 }());
        const QString change = u"2013-03-15 00:00:00.000"_s;
        QCOMPARE(read(u"SELECT s_ID, wenhao, GG_GGRQ, fwxz_ID, czy_ID, GG_SM, fwxz_dh, updatedate FROM WYXZ_GG"
                      " ORDER BY ID"_s),
                 (QStringList{u"10|XZ2013-006|<null>|1|0107|补充原房屋性质记录|01|2013-11-10 00:00:00.000"_s,
                              u"10|XZ2013-006|"_s + change + u"|2|0107|公有住房出售|02|2013-11-10 00:00:00.000"_s}));
        QCOMPARE(read(u"SELECT 房屋性质 FROM 室表 WHERE S_ID = 10"_s), QStringList{u"02"_s});
        QCOMPARE(read(u"SELECT ZH_ID, DH, JE + 0, BZ + 0, Histroy, WenHao, StDate, updatedate FROM WYDJ WHERE ZH_ID = 100"
                      " ORDER BY ID"_s),
                 (QStringList{u"100|01|120|150|1|<null>|<null>|<null>"_s,
                              u"100|01|0|0|1|XZ2013-006|"_s + change + u"|2013-11-10 10:00:00.000"_s,
                              u"100|01|90|100|0|XZ2013-006|2013-03-01 00:00:00.000|2013-11-10 10:00:00.000"_s}));
        QCOMPARE(read(u"SELECT TZ_tzrq, TZ_je + 0, TZ_sszj + 0, TZ_LX, tz_sm, tz_bzjetzs + 0, tz_ssjetzs + 0"
                      " FROM WYZJ_TZ ORDER BY TZ_ID"_s),
                 (QStringList{change + u"|0|0|01|取消|150|120"_s, change + u"|100|90|01|新增|100|90"_s}));
        QCOMPARE(read(u"SELECT 自动修改 FROM 签报情况表"_s), QStringList{u"1"_s});
    }

    void natureChangeRefusesEstateWithoutBlank()
    {
        signoff(u"XZ2013-"_s, u"006"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 原房屋性质 = '01 住宅', 新房屋性质 = '02 公房', 变更日期 = '2013-03-15'"_s);
        exec(u"UPDATE 业主表 SET 开始收费日期 = '2012-12-20' WHERE ZH_ID = 100"_s);
        exec(u"UPDATE 签报情况表 SET 管理处 = '01'"_s);
        const QStringList before = everything();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().房屋性质变更处理(u"XZ2013-006"_s));
        QCOMPARE(everything(), before);
    }

    // 赵六 moves into the empty unit 12 with two fee standards.
    void newHousehold()
    {
        exec(u"INSERT INTO 室表 (S_ID, L_ID, 室) VALUES (12, 1, '103')"_s);
        signoff(u"XJ2013-"_s, u"007"_s, {12}, {150, 120, QDate(2013, 10, 5), QVariant()}, {});
        exec(u"UPDATE 签报业主表 SET 原业户 = '赵六', 工作单位 = 'B厂', 进户日期 = '2013-10-01',"
             " 新房屋性质 = '02 公房', 原房屋性质 = '01 住宅'"_s);
        exec(u"INSERT INTO 签报原收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额, 起收日期)"
             " SELECT ID, '02', '保洁费', 20, 18, '2013-10-20' FROM 签报业主表"_s);

        app().新进户处理(u"XJ2013-007"_s);

        const QString start = u"2013-10-20 00:00:00.000"_s;
        const QString today = u"2013-11-10 00:00:00.000"_s;
        const QString now = u"2013-11-10 10:00:00.000"_s;
        QCOMPARE(read(u"SELECT ZH_ID, S_ID, 姓名, 说明, 联系方式, 工作单位, 身份证, 购房日期, 进户日期, 开始收费日期, 备注,"
                      " 签报文号, updatedate, Czy_ID FROM 业主表 WHERE S_ID = 12"_s),
                 QStringList{u"102|12|赵六|新进户||B厂||<null>|2013-10-01 00:00:00.000|"_s
                             + start + u"|自动修改|XJ2013-007|"_s + today + u"|0107"_s});
        QCOMPARE(read(u"SELECT ZH_ID, S_ID, 变更日期, 说明, 姓名, 开始收费日期, 备注, updatedate, czy_ID, 购房日期"
                      " FROM 业主信息变更"_s),
                 QStringList{u"102|12|"_s + start + u"|新进户|赵六|"_s + start + u"|自动修改|"_s + now
                             + u"|0107|<null>"_s});
        QCOMPARE(read(u"SELECT ZH_ID, DH, JE + 0, BZ + 0, Histroy, StDate FROM WYDJ WHERE ZH_ID = 102 ORDER BY ID"_s),
                 (QStringList{u"102|01|120|150|0|"_s + start, u"102|02|18|20|0|"_s + start}));
        QCOMPARE(read(u"SELECT S_ID, TZ_tzrq, TZ_je + 0, TZ_sszj + 0, TZ_LX, tz_sm, tz_bzjetzs + 0, tz_ssjetzs + 0"
                      " FROM WYZJ_TZ ORDER BY TZ_ID"_s),
                 (QStringList{u"12|"_s + start + u"|150|120|01|新增|150|120"_s,
                              u"12|"_s + start + u"|20|18|02|新增|20|18"_s}));
        QCOMPARE(read(u"SELECT GG_GGRQ, fwxz_ID, GG_SM, fwxz_dh FROM WYXZ_GG ORDER BY ID"_s),
                 (QStringList{u"2013-10-01 00:00:00.000|1|补充原房屋性质记录|01"_s,
                              u"2013-10-01 00:00:00.000|2|新进户房屋性质变更|02"_s}));
        QCOMPARE(read(u"SELECT 房屋性质 FROM 室表 WHERE S_ID = 12"_s), QStringList{u"02"_s});
        QCOMPARE(read(u"SELECT 自动修改 FROM 签报情况表"_s), QStringList{u"1"_s});
    }

    void newHouseholdRefusesOccupiedUnit()
    {
        signoff(u"XJ2013-"_s, u"007"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 原业户 = '赵六'"_s);
        const QStringList before = everything();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().新进户处理(u"XJ2013-007"_s));
        QCOMPARE(everything(), before);
    }

    // 张三 hands unit 10 to 钱七; the line names him 张三丰.
    void ownershipChange_data()
    {
        QTest::addColumn<bool>("standards");
        QTest::newRow("with a new standard") << true;
        QTest::newRow("without standards") << false;
    }
    void ownershipChange()
    {
        QFETCH(bool, standards);
        signoff(u"CQ2013-"_s, u"008"_s, {10}, {},
                standards ? QVariantList{100, 90, QDate(2013, 12, 1), u"过户"_s} : QVariantList{});
        exec(u"UPDATE 签报业主表 SET 原业户 = '张三丰', 新业户 = '钱七', 迁出日期 = '2013-11-30'"_s);
        exec(u"UPDATE 业主表 SET 联系方式 = NULL, 备注 = '老住户' WHERE ZH_ID = 100"_s);

        app().产权变更处理(u"CQ2013-008"_s);

        const QString out = u"2013-11-30 00:00:00.000"_s;
        const QString start = standards ? u"2013-12-01 00:00:00.000"_s : u"<null>"_s;
        QCOMPARE(read(u"SELECT ZH_ID, 姓名, 说明, 签报文号, 变更日期, 开始收费日期 FROM 业主表 WHERE S_ID = 10"
                      " ORDER BY ZH_ID"_s),
                 (QStringList{u"99|老王|迁出|<null>|<null>|<null>"_s, u"100|张三|迁出|CQ2013-008|"_s + out + u"|<null>"_s,
                              u"102|钱七|新进户|CQ2013-008|<null>|"_s + start}));
        QCOMPARE(read(u"SELECT ZH_ID, 姓名, 联系方式, 备注, 变更日期, 说明, updatedate FROM 业主信息变更 ORDER BY ID"_s),
                 (QStringList{u"100|张三丰|<null>|老住户|"_s + out + u"|迁出|<null>"_s,
                              u"102|钱七||自动修改|"_s + start + u"|新进户|2013-11-10 10:00:00.000"_s}));
        QStringList register_{u"100|01|120|150|1|<null>"_s, u"101|01|120|150|0|<null>"_s, u"100|01|0|0|1|"_s + out};
        QStringList log{u"10|"_s + out + u"|0|0|01|取消|150|120"_s};
        if (standards) {
            register_ << u"102|01|90|100|0|"_s + start;
            log << u"10|"_s + start + u"|100|90|01|新增|100|90"_s;
        }
        QCOMPARE(read(u"SELECT ZH_ID, DH, JE + 0, BZ + 0, Histroy, StDate FROM WYDJ ORDER BY ID"_s), register_);
        QCOMPARE(read(u"SELECT S_ID, TZ_tzrq, TZ_je + 0, TZ_sszj + 0, TZ_LX, tz_sm, tz_bzjetzs + 0, tz_ssjetzs + 0"
                      " FROM WYZJ_TZ ORDER BY TZ_ID"_s),
                 log);
        QCOMPARE(read(u"SELECT 自动修改 FROM 签报情况表"_s), QStringList{u"1"_s});
    }

    // An ownership change and a new household on one unit, from two
    // stations: the second waits for the first and then finds the unit's
    // new household, so the unit never has two.
    void ownershipChangeAndNewHouseholdTakeTurns()
    {
        signoff(u"CQ2013-"_s, u"008"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 原业户 = '张三', 新业户 = '钱七', 迁出日期 = '2013-11-30'"_s);
        signoff(u"XJ2013-"_s, u"009"_s, {10}, {}, {});
        exec(u"UPDATE 签报业主表 SET 原业户 = '赵六' WHERE 签报文号 = 'XJ2013-009'"_s);
        const auto station = fixture_.otherStation();
        ChangeApplication there(station->db(), fixture_.session().user, fixture_.clock());
        {
            platform::Transaction tx(db());
            app().产权变更处理(u"CQ2013-008"_s);
            if (!fixture_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.新进户处理(u"XJ2013-009"_s));
            tx.commit();
        }
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, there.新进户处理(u"XJ2013-009"_s));
        QCOMPARE(fixture_.directly(u"SELECT 姓名 FROM 业主表 WHERE S_ID = 10 AND 说明 = '新进户' COLLATE BINARY"_s),
                 QStringList{u"钱七"_s});
    }

    // After a ten-digit number of a smaller value, the bills of one change
    // still follow the largest number and each other.
    void billsAfterTenDigitNumber()
    {
        signoff(u"YC2013-"_s, u"003"_s, {10}, {150, 120, QDate(2013, 11, 20), u"2013-10-01"_s},
                {150, 20, QVariant(), QVariant()});
        bill(100, u"01"_s, u"201310"_s, u"120"_s, false, u"00000007"_s);
        bill(100, u"01"_s, u"201311"_s, u"120"_s, false, u"0000000005"_s);
        app().一次性减免处理(u"YC2013-003"_s);
        QCOMPARE(fixture_.directly(u"SELECT ZJ_HM FROM WYZJ WHERE ZJ_BDRQ IS NOT NULL ORDER BY ZJ_ID"_s),
                 (QStringList{u"00000008"_s, u"00000009"_s}));
    }

    // A new household line without a new house nature gives the unit the
    // empty code, not none, and the history row the empty code and id 0.
    void newHouseholdWithoutNewNature_data()
    {
        QTest::addColumn<QVariant>("nature");
        QTest::newRow("null") << QVariant();
        QTest::newRow("empty") << QVariant(u""_s);
    }
    void newHouseholdWithoutNewNature()
    {
        QFETCH(QVariant, nature);
        exec(u"INSERT INTO 室表 (S_ID, L_ID, 室, 房屋性质) VALUES (12, 1, '103', '01')"_s);
        signoff(u"XJ2013-"_s, u"007"_s, {12}, {150, 120, QDate(2013, 10, 5), QVariant()}, {});
        exec(u"UPDATE 签报业主表 SET 原业户 = '赵六', 进户日期 = '2013-10-01', 新房屋性质 = ?"_s, {nature});
        app().新进户处理(u"XJ2013-007"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 室表 NOT INDEXED WHERE S_ID = 12"
                                   " AND 房屋性质 = '' COLLATE BINARY"_s),
                 QStringList{u"1"_s});
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM WYXZ_GG NOT INDEXED WHERE fwxz_ID = 0"
                                   " AND fwxz_dh = '' COLLATE BINARY AND GG_SM = '新进户房屋性质变更' COLLATE BINARY"_s),
                 QStringList{u"1"_s});
    }

    // The months a house-nature change billed at the old amount are charges
    // like the fee side's: a later re-pricing takes them. A month that holds
    // only another sign-off's difference has no charge to bring to the new
    // amount, and keeps its bills as they were.
    void repricingTakesBackFilledBills()
    {
        signoff(u"TZ2013-"_s, u"002"_s, {11}, {150, 120, QVariant(), QVariant()},
                {130, 100, QDate(2013, 12, 1), u"调价"_s});
        bill(101, u"01"_s, u"201312"_s, u"120"_s, false, u"00000004"_s, u"签报文号XZ2013-006"_s);
        bill(101, u"01"_s, u"201401"_s, u"5"_s, false, u"00000005"_s,
             u"签报文号TZ2013-001对物业管理费:实收金额115元调整为120元"_s);
        app().收费标准调整处理(u"TZ2013-002"_s);
        QCOMPARE(fixture_.directly(u"SELECT ZJ_HM || '|' || (ZJ_JE + 0) FROM WYZJ ORDER BY ZJ_ID"_s),
                 (QStringList{u"00000004|100"_s, u"00000005|5"_s}));
    }

    // The fields these changes read may not be missing.
    void nullFieldsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("setup");
        QTest::newRow("长时减免 without 说明") << u"waiver"_s << u"UPDATE 签报新收费标准情况表 SET 说明 = NULL"_s;
        QTest::newRow("收费标准调整 without 说明") << u"standard"_s << u"UPDATE 签报新收费标准情况表 SET 说明 = NULL"_s;
        QTest::newRow("收费标准调整 without item name")
            << u"standard"_s << u"UPDATE 签报原收费标准情况表 SET 费用项目名称 = NULL"_s;
        QTest::newRow("产权变更 without item name")
            << u"ownership"_s << u"UPDATE 签报新收费标准情况表 SET 费用项目名称 = NULL"_s;
    }
    void nullFieldsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, setup);
        signoff(u"TZ2013-"_s, u"002"_s, {10}, {150, 120, QVariant(), QVariant()},
                {130, 100, QDate(2013, 12, 1), u"调价"_s});
        exec(u"UPDATE 签报业主表 SET 原业户 = '张三', 新业户 = '钱七', 迁出日期 = '2013-11-30'"_s);
        bill(100, u"01"_s, u"201312"_s, u"120"_s, true, u"00000004"_s);
        exec(setup);
        const QStringList before = everything();
        if (kind == u"waiver"_s)
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().长时减免处理(u"TZ2013-002"_s));
        else if (kind == u"standard"_s)
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().收费标准调整处理(u"TZ2013-002"_s));
        else
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().产权变更处理(u"TZ2013-002"_s));
        QCOMPARE(everything(), before);
    }

    void standardChangeWithoutLineFails()
    {
        signoff(u"TZ2013-"_s, u"002"_s, {}, {}, {});
        const QStringList before = everything();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, app().收费标准调整处理(u"TZ2013-002"_s));
        QCOMPARE(everything(), before);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestChangeApplication)
#include "test_ChangeApplication.moc"
