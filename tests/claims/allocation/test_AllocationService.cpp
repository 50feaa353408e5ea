/*
 * Runs the allocation sheet service and the account picker against a demo database and checks both
 * the returned values and the rows left behind. Before each test the fixture is reset, the clock
 * fixed and one user logged in, so expected numbers and dates can be literals. The tests build a
 * draft, pass it through the service and then read the tables with SQL that bypasses the service.
 * Tables of rows drive the calculations, checks and refusals. The tests on locks and stale
 * readings open a second station on the same database and hold a transaction there while this one
 * saves.
 */
#include "claims/allocation/AllocationService.h"
#include "claims/accounts/AccountPickerService.h"
#include "support/TestDb.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/Conversions.h"
#include "platform/db/Transaction.h"
#include "common/ClaimSettlement.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace claims;
using platform::Money;
using platform::RuleError;

// Lets the enum travel in a QVariant, which is how submitRefusals_data hands its expected kind to
// submitRefusals.
Q_DECLARE_METATYPE(SheetSubmission::Kind)

// 刘洋 (0004, GW008, 财务部) keeps the demo sheets 2026-0102-000001 (未提交,
// 1000 by percentage over 工程部 600 and 阳光花园管理处 400, bank payment),
// -000002 (审核中), -000003 (审核通过) and -000004 (void).
class TestAllocationService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    // A new service is built at each call from the session's user as it then stands, so a test
    // that changes CurrentDeptCode sees the effect in its next service() call.
    AllocationService service() { return AllocationService(db(), fixture_.session().user, fixture_.clock()); }
    // Gives the first value of the result, or an empty string when the query finds no row; an
    // empty result therefore does not prove that a row exists.
    QString one(const QString& sql) { return fixture_.directly(sql).value(0); }
    QStringList all(const QString& sql) { return fixture_.directly(sql); }
    // Row counts of seven tables in one string, to compare before and after a refused or failed
    // call. It shows rows added or removed but not a row changed in place, so the refusal tests
    // add sheetRow to it.
    QString counts()
    {
        return one(u"SELECT (SELECT COUNT(*) FROM 报销单表) || '/' || (SELECT COUNT(*) FROM 报销单明细) || '/'"
                   " || (SELECT COUNT(*) FROM 报销附件) || '/' || (SELECT COUNT(*) FROM 报销单审批路径) || '/'"
                   " || (SELECT COUNT(*) FROM 报销单审批) || '/' || (SELECT COUNT(*) FROM 分摊单表) || '/'"
                   " || (SELECT COUNT(*) FROM 分摊单明细表)"_s);
    }
    // State, submission date, claim ID and void date of one sheet. Each column needs its COALESCE
    // because joining a Null with || makes the whole string Null. An unknown or empty number gives
    // an empty string.
    QString sheetRow(const QString& number)
    {
        return one(u"SELECT COALESCE(状态, '-') || '|' || COALESCE(提交日期, '-') || '|' || COALESCE(报销单ID, '-')"
                   " || '|' || COALESCE(作废日期, '-') FROM 分摊单表 WHERE 分摊单编号 = '"_s + number + u"' COLLATE BINARY"_s);
    }

    static SheetCheck check(const SheetDraft& d) { return AllocationService::check(d); }
    // 数量 and 单价 as the allocation window reads them from its boxes; a
    // stored sheet with what the window read of it.
    SavedSheet save(const SheetDraft& d, const StoredSheet* read = nullptr)
    {
        // read stays null for a new sheet. A re-save passes the sheet as loaded, or as an earlier
        // save returned it, and the service refuses the save when the stored sheet no longer
        // agrees with that.
        return service().save(d, typedFigures(d), read);
    }
    // The sheet's columns a save writes and its share rows, read directly.
    QStringList sheetAsStored(const QString& number)
    {
        // Both queries use the same key, and the share rows follow the sheet's row in one list, so
        // a single comparison covers both. The share IDs are included because a save writes its
        // shares as new rows: shares rewritten with equal figures would still show.
        const QString key = u"'"_s + number + u"' COLLATE BINARY"_s;
        return all(u"SELECT 分摊方式 || '|' || COALESCE(分摊类型, '-') || '|' || 分摊费用类别 || '|' || 付款方式 || '|'"
                   " || COALESCE(发卡银行, '-') || '|' || COALESCE(银行卡号, '-') || '|' || COALESCE(对方单位名称, '-')"
                   " || '|' || 制单人 || '|' || 报销人 || '|' || 对应科目 || '|' || COALESCE(附件类型, '-') || '|'"
                   " || 项目 || '|' || COALESCE(数量, '-') || '|' || COALESCE(单价, '-') || '|'"
                   " || COALESCE(票据编号, '-') || '|' || COALESCE(票据数量, '-') || '|' || 金额 || '|' || 状态"
                   " || '|' || 分摊说明 || '|' || 分摊日期 FROM 分摊单表 WHERE 分摊单编号 = "_s
                   + key)
               + all(u"SELECT ID || '|' || 部门编号 || '|' || COALESCE(分摊比例, '-') || '|' || 分摊金额"
                     " FROM 分摊单明细表 WHERE 分摊单编号 = "_s
                     + key + u" ORDER BY ID"_s);
    }
    // This station gives up on a lock another station holds soon.
    void waitBriefly()
    {
        // Both limits are in milliseconds and hold for this connection only. The tests run both
        // stations in one thread, so the lock's holder cannot let go while this station waits; a
        // long limit would only make the test stand still before the same error.
        if (fixture_.onServer())
            db().exec(u"SET LOCK_TIMEOUT 1000"_s);
        else
            db().exec(u"PRAGMA busy_timeout = 200"_s);
    }
    // A sheet that passes every check for a payment mode.
    static SheetDraft valid(const QString& payment)
    {
        // Card and payee fields are both filled, so one draft serves cash, bank and internal
        // payment, and a test can spoil a single field knowing that nothing else is wrong.
        SheetDraft d;
        d.date = QDate(2026, 12, 10);
        d.mode = allocation::byPercentage;
        d.budgetType = u"预算"_s;
        d.category = u"办公费"_s;
        d.payment = payment;
        d.cardBank = u"中国银行"_s;
        d.cardNo = u"6216"_s;
        d.payeeUnit = u"恒通建材"_s;
        d.payeeBank = u"农行"_s;
        d.payeeAccount = u"6228"_s;
        d.preparer = d.claimant = u"刘洋"_s;
        d.account = u"660201"_s;
        d.attachmentType = u"发票"_s;
        // The index goes with the type's text: 0 with 发票 here, 2 with 合同 and -1 with no type in
        // checks(). A test that changes one has to change the other.
        d.attachmentIndex = 0;
        d.item = u"会议室空调"_s;
        d.billNumbers = u"FP1"_s;
        d.billCount = u"2"_s;
        d.amount = Money::fromText(u"1000"_s);
        // Marks the amount as typed on screen. A loaded sheet has this flag and those of its
        // shares off, as loadEndedDepartment checks.
        d.amountEdited = true;
        d.note = u"按面积"_s;
        // The amounts add up to the sheet's 1000 (333.30 + 333.30 + 333.40) and the percentages to
        // 100. Changing the amount or dropping a row breaks the total unless the other side is
        // changed with it.
        d.shares = {typedShare(u"0104 工程部"_s, u"33.33"_s, u"333.30"_s),
                    typedShare(u"0105 阳光花园管理处"_s, u"33.33"_s, u"333.30"_s),
                    typedShare(u"0102 财务部"_s, u"33.34"_s, u"333.40"_s)};
        return d;
    }
    // A department's share and amount as the share grid's editor took them.
    static ShareDraft typedShare(const QString& department, const QString& share, const QString& amount)
    {
        // A percentage is held as Money like an amount, with more than two decimals: 33.333 of
        // 1000 gives 333.33, not 333.30.
        return ShareDraft{.department = department, .share = Money::fromText(share),
                          .amount = Money::fromText(amount), .claimNumber = {}, .shareEdited = true,
                          .amountEdited = true};
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so triggers,
    // deleted departments and altered dates from one row do not reach the next.
    void init()
    {
        fixture_.reset();
        // Expected values further down repeat this moment, such as the void date 2026-12-10
        // 09:30:15.000 and the claim's date. Moving the clock means changing them too.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
        fixture_.loginAs(u"0004"_s, u"刘洋"_s, u"0102"_s, u"财务部"_s, u"02"_s);
        // The post is set by hand because loginAs is not given one; the reset and the login have
        // to come first.
        fixture_.session().user.CurrentPostCode = u"GW008"_s;
    }

    // ------------------------------------------------------------ split

    void split_data()
    {
        // With percent on, the result is amount × share / 100 and the price is left empty; with it
        // off, share is a quantity multiplied by the price, and the amount of 10 plays no part.
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QString>("result");
        QTest::newRow("33.33%") << true << u"1000"_s << QString() << u"33.33"_s << u"333.30"_s;
        QTest::newRow("33.34%") << true << u"1000"_s << QString() << u"33.34"_s << u"333.40"_s;
        QTest::newRow("33.333%") << true << u"1000"_s << QString() << u"33.333"_s << u"333.33"_s;
        // 50% of 1.25 is 0.625, exactly between two cents. Expecting 0.63 fixes rounding away from
        // zero; rounding to the even cent would give 0.62.
        QTest::newRow("half away") << true << u"1.25"_s << QString() << u"50"_s << u"0.63"_s;
        QTest::newRow("quantity 1") << false << u"10"_s << u"2.5"_s << u"1"_s << u"2.50"_s;
        QTest::newRow("quantity 3") << false << u"10"_s << u"2.5"_s << u"3"_s << u"7.50"_s;
        // An empty unit price counts as zero, so the share becomes 0.00 and no error is raised.
        // The next row expects the same of a share that is no number.
        QTest::newRow("no unit price") << false << u"10"_s << QString() << u"3"_s << u"0.00"_s;
        QTest::newRow("not a number") << true << u"1000"_s << QString() << u"abc"_s << u"0.00"_s;
    }
    void split()
    {
        QFETCH(bool, percent);
        QFETCH(QString, amount);
        QFETCH(QString, price);
        QFETCH(QString, share);
        QFETCH(QString, result);
        QCOMPARE(shareAmount(percent, Money::fromText(amount), Money::fromText(price), Money::fromText(share)).toText(),
                 result);
    }

    // A share or product past the range of an amount is the overflow error,
    // never a wrapped figure.
    void splitOverflow_data()
    {
        // Each row multiplies past the range by a different way: 900000000000 × 100000 in the
        // first, 922337203685477 × 1.01 (about 931560575722331) in the second, where only the last
        // step up is too much, then a percentage and a negative product.
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("share");
        QTest::newRow("quantity × price") << false << QString() << u"900000000000"_s << u"100000"_s;
        QTest::newRow("cents past the range") << false << QString() << u"922337203685477"_s << u"1.01"_s;
        QTest::newRow("percentage") << true << u"900000000000000"_s << QString() << u"900000"_s;
        QTest::newRow("negative") << false << QString() << u"-900000000000"_s << u"100000"_s;
    }
    void splitOverflow()
    {
        QFETCH(bool, percent);
        QFETCH(QString, amount);
        QFETCH(QString, price);
        QFETCH(QString, share);
        // QFAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        // The error's number is compared because another AppError would not prove that the
        // overflow was noticed.
        try {
            shareAmount(percent, Money::fromText(amount), Money::fromText(price), Money::fromText(share));
            QFAIL("no overflow");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), platform::overflowError);
        }
        // The same amount or price with a share of 1 has to give a figure other than zero. This
        // shows that the large share causes the error and that the large operand is accepted by
        // itself.
        QCOMPARE(shareAmount(percent, Money::fromText(amount), Money::fromText(price), Money::fromText(u"1"_s)).isZero(),
                 false);
    }

    void splitTotals()
    {
        SheetDraft d = valid(allocation::internal);
        QCOMPARE(check(d).text, QString());
        QCOMPARE(productAmount(Money::fromText(u"4"_s), Money::fromText(u"2.5"_s)).toText(), u"10.00"_s);
        // Each of the three shares becomes 333.33, together 999.99 against a sheet of 1000, so one
        // cent is enough for a refusal. The percentages in the draft stay as they were, since the
        // check compares amounts.
        for (ShareDraft& s : d.shares)
            s.amount = shareAmount(true, *d.amount, {}, Money::fromText(u"33.333"_s));
        const SheetCheck c = check(d);
        QCOMPARE(c.text, allocation::totalDiffers);   // 999.99
        QVERIFY(c.plainBox);
        // Two shares of 333.33 now match 666.66. The draft passes although the percentages left
        // add up to 66.66, so nothing in check() asks for 100.
        d.shares.removeLast();                        // a deleted row cannot leave a stale total
        d.amount = Money::fromText(u"666.66"_s);
        QCOMPARE(check(d).text, QString());
    }

    // ------------------------------------------------------------ checks

    void checks_data()
    {
        // The number in a row's name follows the order of the checks. An empty message means the
        // draft is accepted; such rows stand beside a refusal to show for which payment or
        // attachment type the same gap is allowed.
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString cash = allocation::cash, bank = allocation::bank, internal = allocation::internal;
        QTest::newRow("1 mode") << internal << u"mode"_s << u"  "_s << u"请选择分摊方式！"_s;
        QTest::newRow("2 account") << cash << u"account"_s << u" "_s << u"请选择对应科目！"_s;
        QTest::newRow("3 item") << bank << u"item"_s << u""_s << u"请输入项目名称！"_s;
        QTest::newRow("4 type") << cash << u"type"_s << u""_s << u"请输入附件类型！"_s;
        QTest::newRow("4 internal") << internal << u"type"_s << u""_s << QString();
        QTest::newRow("5 numbers") << bank << u"numbers"_s << u" "_s << u"请输入票据编号！"_s;
        // A contract may go without bill numbers, but not without a count: in the row "7 contract
        // count" a blank count passes the test for a missing one and is then refused as not being
        // a whole number.
        QTest::newRow("5 contract") << bank << u"contract numbers"_s << u""_s << QString();
        QTest::newRow("6 count") << cash << u"count"_s << u""_s << u"请输入票据数量！"_s;
        QTest::newRow("7 contract count") << cash << u"contract count"_s << u""_s << u"请输入整数！"_s;
        QTest::newRow("7 text") << bank << u"count"_s << u"两张"_s << u"请输入整数！"_s;
        // The count is judged by its text, so 2.0 is refused although its value is whole. Internal
        // payment does not look at the count, as the next row shows.
        QTest::newRow("8 2.0") << cash << u"count"_s << u"2.0"_s << u"请输入整数！"_s;
        QTest::newRow("8 internal") << internal << u"count"_s << u"2.0"_s << QString();
        QTest::newRow("9 amount") << internal << u"amount"_s << u" "_s << u"请输入金额！"_s;
        QTest::newRow("10 amount") << cash << u"amount"_s << u"1千"_s << u"请输入数字！"_s;
        QTest::newRow("11 note") << bank << u"note"_s << u" "_s << u"请输入分摊说明！"_s;
        // The shares of valid() still add up to 1000, one cent less than this amount. The next row
        // types 1000.00 and passes, because the totals are compared as figures and not as text.
        QTest::newRow("12 total") << internal << u"amount"_s << u"1000.01"_s << allocation::totalDiffers;
        QTest::newRow("12 100.00") << internal << u"amount"_s << u"1000.00"_s << QString();
        QTest::newRow("13 unit") << bank << u"unit"_s << u" "_s << u"请输入对方单位！"_s;
        QTest::newRow("13 cash") << cash << u"unit"_s << u""_s << QString();
        QTest::newRow("14 bank") << bank << u"bank"_s << u""_s << u"请输入开户银行！"_s;
        QTest::newRow("15 account") << bank << u"payee account"_s << u""_s << u"请输入银行帐号！"_s;
        // A missing card on a cash payment is a question to the user and not a refusal, so this
        // text comes from cardQuestion and not from check(). Bank payment does not ask it.
        QTest::newRow("16 card bank") << cash << u"card bank"_s << u""_s << u"未设置报销人的银行卡\r\n确认不用银行卡报销？"_s;
        QTest::newRow("16 bank payment") << bank << u"card bank"_s << u""_s << QString();
        QTest::newRow("17 card number") << cash << u"card number"_s << u""_s
                                        << u"未设置报销人的银行卡帐号\r\n确认不用银行卡报销？"_s;
    }
    void checks()
    {
        QFETCH(QString, payment);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        SheetDraft d = valid(payment);
        // A row names one field, so just one of these conditions applies and the rest of the draft
        // stays valid. The contract rows also have to switch type and index.
        if (field == u"mode"_s) d.mode = value;
        if (field == u"account"_s) d.account = value;
        if (field == u"item"_s) d.item = value;
        if (field == u"type"_s) { d.attachmentType = value; d.attachmentIndex = -1; }
        if (field == u"numbers"_s) d.billNumbers = value;
        if (field == u"contract numbers"_s) { d.attachmentType = u"合同"_s; d.attachmentIndex = 2; d.billNumbers = value; }
        if (field == u"count"_s) d.billCount = value;
        if (field == u"contract count"_s) { d.attachmentType = u"合同"_s; d.attachmentIndex = 2; d.billCount = value; }
        if (field == u"amount"_s) {
            // As the window reads a typed 金额: blank is none, a text that is
            // no number its leading number.
            const QString typed = platform::rt::trimBlanks(value);
            // Blank text becomes no amount at all and is reported as missing, while 1千 gives the
            // leading number 1. The flag on the next line is then the only sign that the text was
            // no number, and leads to the other message.
            d.amount = typed.isEmpty() ? std::nullopt : std::optional(Money::fromText(typed));
            d.amountIsNumber = platform::rt::isNumeric(typed);
        }
        if (field == u"note"_s) d.note = value;
        if (field == u"unit"_s) d.payeeUnit = value;
        if (field == u"bank"_s) d.payeeBank = value;
        if (field == u"payee account"_s) d.payeeAccount = value;
        if (field == u"card bank"_s) d.cardBank = value;
        if (field == u"card number"_s) d.cardNo = value;
        // The card question counts only when check() finds nothing, so a refusal takes precedence
        // over it. This lets one message column cover both.
        const QString found = check(d).text.isEmpty() ? AllocationService::cardQuestion(d) : check(d).text;
        QCOMPARE(found, message);
    }

    void dateRule_data()
    {
        // The rule is tested against a fixed today of 2026-01-15 passed as an argument, not
        // against the fixture's clock. Dates in the current year pass; of the year before, only
        // December does.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("this year") << QDate(2026, 3, 1) << QString();
        QTest::newRow("last December") << QDate(2025, 12, 31) << QString();
        QTest::newRow("last November") << QDate(2025, 11, 30) << u"跨年度报销只能选择12月份"_s;
        // Being in December does not help here: a year further back than the last one is refused
        // as closed, with that year in the message.
        QTest::newRow("two years back") << QDate(2024, 12, 1) << u"2024年度预算已经关闭"_s;
        QTest::newRow("next year") << QDate(2027, 1, 1) << u"2027预算还没有开始执行"_s;
    }
    void dateRule()
    {
        QFETCH(QDate, day);
        QFETCH(QString, refusal);
        QCOMPARE(sheetDateRefusal(day, QDate(2026, 1, 15)), refusal);
    }

    // ------------------------------------------------------------ save

    void saveAndResave()
    {
        // A new sheet is saved, then changed and saved again under its number, to show what a
        // re-save keeps (number and serial) and what it replaces (date, amount and share rows).
        SheetDraft d = valid(allocation::bank);
        const SavedSheet first = save(d);
        // The demo sheets end at 000004, so the next serial is 5. The number is made of year,
        // department and the serial padded to six digits.
        QCOMPARE(first.number, u"2026-0102-000005"_s);
        QCOMPARE(first.shareIds.size(), 3);
        QCOMPARE(one(u"SELECT 流水号 || '|' || 分摊日期 || '|' || 状态 || '|' || 金额 || '|' || 对方单位名称 FROM 分摊单表"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 u"5|2026-12-10 00:00:00.000|未提交|1000|恒通建材"_s);
        d.number = first.number;
        d.date = QDate(2026, 12, 8);   // a date picked on screen is kept
        // 666.60 is what remains after the third share goes: 333.30 twice. With the old 1000 the
        // total would differ.
        d.amount = Money::fromText(u"666.60"_s);
        d.shares.removeLast();
        // The basis handed over is what the first save returned, not a fresh load, so the
        // service's own account of what it stored has to agree with the database.
        const SavedSheet again = save(d, &first.stored);
        QCOMPARE(again.number, first.number);
        // The shares were deleted and inserted anew, so their IDs lie above all the earlier ones.
        // IDs kept from before a re-save no longer point at rows.
        QVERIFY(again.shareIds.first() > first.shareIds.last());
        QCOMPARE(all(u"SELECT 部门编号 || ':' || 分摊比例 || ':' || 分摊金额 FROM 分摊单明细表"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"0104:33.33:333.3"_s, u"0105:33.33:333.3"_s}));
        QCOMPARE(one(u"SELECT 流水号 || '|' || 分摊日期 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 u"5|2026-12-08 00:00:00.000"_s);
    }

    void saveTakesFreeNumber()
    {
        // Without its serial, sheet 000004 is missed when the next serial is counted, but its
        // number is still stored. The save has to notice the collision and move on to 000005. The
        // row inserted next has a number that merely begins like 000004.
        db().exec(u"UPDATE 分摊单表 SET 流水号 = NULL WHERE 分摊单编号 = '2026-0102-000004'"_s);
        db().exec(u"INSERT INTO 分摊单表 (分摊单编号, 流水号, 分摊部门) VALUES ('2026-0102-000004x', 3, '0101')"_s);
        QCOMPARE(save(valid(allocation::internal)).number, u"2026-0102-000005"_s);
    }

    void saveFailingHalfWay()
    {
        // The trigger stops the share of 0105, the second in the draft, when the sheet and the
        // share of 0104 may already have been written. Equal counts afterwards show that all of it
        // was rolled back together.
        db().exec(u"CREATE TRIGGER stop_share BEFORE INSERT ON 分摊单明细表 WHEN NEW.部门编号 = '0105'"
                  " BEGIN SELECT RAISE(ABORT, 'stopped'); END"_s);
        const QString before = counts();
        QVERIFY_THROWS_EXCEPTION(platform::AppError, save(valid(allocation::internal)));
        QCOMPARE(counts(), before);
        SheetDraft d = valid(allocation::internal);   // a re-save keeps the old shares
        // A re-save removes the old shares before it inserts the new ones, so a failure in between
        // would lose them if the two were not one transaction. The old 600 and 400 have to be
        // there again.
        d.number = u"2026-0102-000001"_s;
        const auto read = service().load(d.number);
        QVERIFY(read);
        try {
            save(d, &*read);
            QFAIL("saved");
        } catch (const RuleError& e) {
            // A refusal by rule would mean that the save stopped before it wrote anything, and the
            // rollback would not have been tested. It therefore fails the test, while the database
            // error below is the expected end.
            QFAIL(qPrintable(e.description()));
        } catch (const platform::AppError&) {
            // the share the trigger stops
        }
        QCOMPARE(all(u"SELECT 分摊金额 FROM 分摊单明细表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"600"_s, u"400"_s}));
    }

    // A new sheet is saved again only when its number was taken meanwhile
    // (the key refuses it); another station's lock or any other refusal is
    // told after the one attempt, not after three waits for it.
    void newSheetAttempts_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("number");   // saved; empty: refused
        // The second attempt still gets 000005: the row that took the number was inserted inside
        // the first attempt's transaction and vanished with it.
        QTest::newRow("number taken meanwhile") << u"taken"_s << 2 << u"2026-0102-000005"_s;
        QTest::newRow("another station's lock") << u"lock"_s << 1 << QString();
        QTest::newRow("a refused value") << u"refused"_s << 1 << QString();
    }
    void newSheetAttempts()
    {
        QFETCH(QString, failure);
        QFETCH(int, attempts);
        QFETCH(QString, number);
        const QString before = counts();
        if (failure == u"refused"_s)
            db().exec(u"CREATE TRIGGER stop_sheet BEFORE INSERT ON 分摊单表 BEGIN SELECT RAISE(ABORT, 'stopped'); END"_s);
        // An attempt begins with the write lock on the embedded file, with
        // the serial read under its lock on the server.
        int begun = 0;
        bool taking = failure == u"taken"_s;
        // The observer is called before a statement runs, which lets the test store a row just
        // ahead of the service's own INSERT. It holds references to the local variables begun and
        // taking.
        db().setStatementObserver([&](const QString& sql, const QVariantList& values) {
            if (fixture_.onServer() ? sql.startsWith(u"SELECT MAX(流水号)"_s) : sql == u"BEGIN IMMEDIATE"_s)
                ++begun;
            if (taking && sql.startsWith(u"INSERT INTO 分摊单表"_s)) {
                // The number is stored between the read and the insert, as
                // another station's would be (undone with the attempt).
                taking = false;
                // This statement also passes through the observer and begins with the same text,
                // so taking has to be off before it runs or the observer would call itself without
                // end. The first two values of the service's INSERT are the sheet's number and
                // serial.
                db().exec(u"INSERT INTO 分摊单表 (分摊单编号, 流水号, 分摊部门) VALUES (?, ?, '0102')"_s,
                          {values.value(0), values.value(1)});
            }
        });
        const auto station = fixture_.otherStation();
        waitBriefly();
        platform::Transaction held(station->db());
        // The other station's uncommitted update keeps its lock until held goes out of scope at
        // the end of the test. In the other cases the transaction is closed at once so that it
        // blocks nothing.
        if (failure == u"lock"_s)
            station->db().exec(u"UPDATE 分摊单表 SET 分摊说明 = '他站' WHERE 分摊单编号 = '2026-0102-000001'"_s);
        else
            held.commit();
        try {
            const SavedSheet saved = save(valid(allocation::internal));
            // The observer is removed on both paths before any comparison, because a failed
            // QCOMPARE returns at once and would leave the observer pointing at variables that no
            // longer exist.
            db().setStatementObserver({});
            QCOMPARE(saved.number, number);
        } catch (const platform::AppError& e) {
            db().setStatementObserver({});
            QVERIFY2(number.isEmpty(), qPrintable(e.description()));
            // The caller has to be able to tell a lock from a refused value, so the error is
            // tested for both: held by another station in the lock row, and not so for the
            // trigger.
            QCOMPARE(platform::heldByAnotherStation(e), failure == u"lock"_s);
            QCOMPARE(counts(), before);
        }
        QCOMPARE(begun, attempts);
    }

    void resaveRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("dept");
        QTest::newRow("submitted") << u"2026-0102-000002"_s << u"0102"_s;
        QTest::newRow("void") << u"2026-0102-000004"_s << u"0102"_s;
        QTest::newRow("other department") << u"2026-0102-000001"_s << u"0104"_s;
    }
    void resaveRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, dept);
        // The sheet is loaded before the department changes, so the refusal in the third row comes
        // from save() checking the session's department and not from a failed load.
        const auto read = service().load(number);   // as the window read it
        QVERIFY(read);
        fixture_.session().user.CurrentDeptCode = dept;
        SheetDraft d = valid(allocation::internal);
        d.number = number;
        const QString before = counts() + sheetRow(number);
        try {
            save(d, &*read);
            QFAIL("saved");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), allocation::notEditable);
        }
        QCOMPARE(counts() + sheetRow(number), before);
        // The same rows may not be voided either: a sheet in approval, one already void and one
        // belonging to another department.
        QVERIFY(!service().voidSheet(number));
    }

    // Two stations with sheet 000001 open: the other station saves its
    // change, or adds or removes a share row, while this one's save waits
    // for it, writing nothing; this one's save then, with an edit of its
    // own, is refused and stores nothing, and the other station's change
    // stays.
    void savedOverAnotherStationsChangeRefused_data()
    {
        // A text beginning with "save: " selects an edit made through the service at the other
        // station; anything else is SQL run there as it stands. Together they show which columns
        // and share rows are compared with the reading.
        QTest::addColumn<QString>("change");   // a save at the other station, or a statement it runs
        QTest::newRow("shares 70/30") << u"save: shares"_s;
        QTest::newRow("explanation") << u"save: note"_s;
        QTest::newRow("claimant") << u"save: claimant"_s;
        QTest::newRow("amount and shares") << u"save: amount"_s;
        // The added share is 0, so the sheet's total does not change. It must still count as a
        // change, which means that comparing totals would not be enough.
        QTest::newRow("share added")
            << u"INSERT INTO 分摊单明细表 (分摊单编号, 部门编号, 分摊比例, 分摊金额) VALUES ('2026-0102-000001', '0102', 0, 0)"_s;
        QTest::newRow("share removed")
            << u"DELETE FROM 分摊单明细表 WHERE 分摊单编号 = '2026-0102-000001' AND 部门编号 = '0105'"_s;
        QTest::newRow("share's percentage")
            << u"UPDATE 分摊单明细表 SET 分摊比例 = 40.5 WHERE 分摊单编号 = '2026-0102-000001' AND 部门编号 = '0105'"_s;
        QTest::newRow("quantity") << u"UPDATE 分摊单表 SET 数量 = 2 WHERE 分摊单编号 = '2026-0102-000001'"_s;
        QTest::newRow("bill count") << u"UPDATE 分摊单表 SET 票据数量 = 9 WHERE 分摊单编号 = '2026-0102-000001'"_s;
        QTest::newRow("sheet date") << u"UPDATE 分摊单表 SET 分摊日期 = '2026-12-01' WHERE 分摊单编号 = '2026-0102-000001'"_s;
    }
    void savedOverAnotherStationsChangeRefused()
    {
        QFETCH(QString, change);
        const QString number = u"2026-0102-000001"_s;
        const auto mine = service().load(number);
        QVERIFY(mine);
        // This station's own edit touches the item, which none of the other station's changes do.
        // The save is refused even so: changes to different fields are not merged.
        SheetDraft d = mine->sheet;
        d.item += u"（本站）"_s;

        const auto station = fixture_.otherStation();
        // Both stations work as the same user, so the department rule cannot be the reason for a
        // refusal.
        station->user = fixture_.session().user;
        AllocationService there(station->db(), station->user, fixture_.clock());
        const auto theirs = there.load(number);
        QVERIFY(theirs);
        waitBriefly();
        {
            // An open transaction around the other station's save keeps its change uncommitted and
            // locked after there.save() has returned, until commit() below.
            platform::Transaction held(station->db());
            if (change.startsWith(u"save: "_s)) {
                SheetDraft a = theirs->sheet;
                if (change.endsWith(u"shares"_s)) {
                    a.shares[0].share = Money::fromText(u"70"_s);
                    a.shares[0].amount = Money::fromText(u"700"_s);
                    a.shares[1].share = Money::fromText(u"30"_s);
                    a.shares[1].amount = Money::fromText(u"300"_s);
                    a.shares[0].shareEdited = a.shares[0].amountEdited = true;
                    a.shares[1].shareEdited = a.shares[1].amountEdited = true;
                } else if (change.endsWith(u"note"_s)) {
                    a.note = u"按人数（他站）"_s;
                } else if (change.endsWith(u"claimant"_s)) {
                    a.claimant = u"吴刚"_s;
                } else {
                    // The new shares keep the 60 and 40 percent split: 720 + 480 = 1200. The total
                    // has to fit, or the other station's save would be refused itself.
                    a.amount = Money::fromText(u"1200"_s);
                    a.amountEdited = true;
                    a.shares[0].amount = Money::fromText(u"720"_s);
                    a.shares[1].amount = Money::fromText(u"480"_s);
                }
                there.save(a, typedFigures(a), &*theirs);
            } else {
                // The statement has to hit exactly one row; with none changed, the later refusal
                // could not be expected.
                QCOMPARE(station->db().exec(change), 1);
            }
            try {
                // The first try meets the lock and has to end as a lock error, not as a changed
                // sheet, since the other station's change is not committed yet.
                save(d, &*mine);
                QFAIL("saved while the other station's save was open");
            } catch (const platform::AppError& e) {
                QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
            }
            held.commit();
        }
        // Read only after the commit, so it holds the other station's values. The second try no
        // longer waits, finds the sheet changed and has to leave exactly this.
        const QStringList after = sheetAsStored(number);
        try {
            save(d, &*mine);
            QFAIL("saved over the other station's change");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(sheetAsStored(number), after);
    }

    // What a save leaves is what the window holds as read: a second save
    // from it goes through, and it is what loading the sheet gives.
    void savedTwiceFromOneReading()
    {
        const QString number = u"2026-0102-000001"_s;
        const auto read = service().load(number);
        QVERIFY(read);
        SheetDraft d = read->sheet;
        d.note = u"按面积（一）"_s;
        d.quantity = u"4"_s;
        d.billCount = u"3"_s;
        const SavedSheet first = save(d, &*read);
        QCOMPARE(first.stored.sheet.shares.size(), 2);
        // The returned sheet carries the new IDs of the rewritten shares, in the same order as
        // shareIds.
        QCOMPARE(first.stored.sheet.shares[1].id, first.shareIds[1]);
        QVERIFY(first.stored.sheet == service().load(number)->sheet);
        d.note = u"按面积（二）"_s;
        // The draft still holds the shares as first loaded, whose rows the first save replaced.
        // They are exchanged for the returned ones before the second save.
        d.shares = first.stored.sheet.shares;
        save(d, &first.stored);
        QCOMPARE(one(u"SELECT 分摊说明 || '|' || 数量 || '|' || 票据数量 FROM 分摊单表"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 u"按面积（二）|4|3"_s);
    }

    void voidOnce()
    {
        QVERIFY(service().voidSheet(u"2026-0102-000001"_s));
        // Voiding writes only the void date; the state stays 未提交. Code that asks whether a sheet
        // is void must look at the date, since the state does not tell.
        QCOMPARE(sheetRow(u"2026-0102-000001"_s), u"未提交|-|-|2026-12-10 09:30:15.000"_s);
        QVERIFY(!service().voidSheet(u"2026-0102-000001"_s));
        QCOMPARE(service().submit(u"2026-0102-000001"_s).kind, SheetSubmission::NotSubmittable);
    }

    void listAndMarks()
    {
        // Without the flag the list leaves out approved and void sheets. The image number follows
        // the sheet's condition: 1 not submitted, 2 in approval, 3 approved, 5 void.
        QStringList seen;
        for (const SheetSummary& s : service().list(false))
            seen << s.number + u":"_s + QString::number(s.image);
        QCOMPARE(seen, (QStringList{u"2026-0102-000002:2"_s, u"2026-0102-000001:1"_s}));
        seen.clear();
        for (const SheetSummary& s : service().list(true))
            seen << s.number + u":"_s + QString::number(s.image);
        QCOMPARE(seen, (QStringList{u"2026-0102-000003:3"_s, u"2026-0102-000004:5"_s, u"2026-0102-000002:2"_s,
                                    u"2026-0102-000001:1"_s}));
        const SheetSummary first = service().list(false).last();
        // Spaces and tabs are part of the expected text. The date is written without leading zeros
        // and the amount with two decimals.
        QCOMPARE(sheetListText(first), u"**办公家具**       \t分摊日期：2026/12/9\t      分摊金额：1000.00\t         【未提交】"_s);
    }

    void loadEndedDepartment()
    {
        // The sheet is given gaps that loading has to bear: a share without percentage, a
        // department no longer on file, no preparer, and a quantity and price whose product, 1200,
        // differs from the stored 1000.
        db().exec(u"UPDATE 分摊单明细表 SET 分摊比例 = NULL WHERE 部门编号 = '0105' AND 分摊单编号 = '2026-0102-000001'"_s);
        db().exec(u"DELETE FROM 职能部门new WHERE 职能部门编号 = '0105'"_s);
        db().exec(u"UPDATE 分摊单表 SET 制单人 = NULL, 数量 = 3, 单价 = 400 WHERE 分摊单编号 = '2026-0102-000001'"_s);
        const auto s = service().load(u"2026-0102-000001"_s);
        QVERIFY(s);
        QCOMPARE(s->sheet.shares.size(), 2);
        // With no name on file, the text is the code and the blank that separates it from the
        // name. Saving still has to recover 0105 from it, as the last comparison shows.
        QCOMPARE(s->sheet.shares[1].department, u"0105 "_s);
        QVERIFY(!s->sheet.shares[1].share);
        QVERIFY(s->sheet.amount == Money::fromText(u"1000"_s));   // the stored amount, not 3 × 400
        QVERIFY(!s->sheet.amountEdited && !s->sheet.shares[0].shareEdited && !s->sheet.shares[0].amountEdited);
        QCOMPARE(s->sheet.preparer, QString());
        QCOMPARE(s->accountName, u"办公费"_s);
        SheetDraft d = s->sheet;
        d.preparer = u"刘洋"_s;
        save(d, &*s);   // the ended department's share survives
        QCOMPARE(all(u"SELECT 部门编号 FROM 分摊单明细表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"0104"_s, u"0105"_s}));
    }

    // A sheet's stored figures handed back as loaded are written back as
    // stored, to the ten-thousandth, finer than the editor takes them and
    // past what may be typed on the embedded file; a Null share stays Null.
    void storedFiguresWrittenBackAsStored()
    {
        db().exec(u"UPDATE 分摊单表 SET 金额 = 600000000000.1234 WHERE 分摊单编号 = '2026-0102-000001'"_s);
        // The first share takes the sheet's whole amount and the second gets 0, so the total
        // agrees to the last ten-thousandth and the save is not refused for a difference.
        db().exec(u"UPDATE 分摊单明细表 SET 分摊金额 = 600000000000.1234, 分摊比例 = 33.3333"
                  " WHERE 分摊单编号 = '2026-0102-000001' AND 部门编号 = '0104'"_s);
        db().exec(u"UPDATE 分摊单明细表 SET 分摊金额 = 0, 分摊比例 = NULL"
                  " WHERE 分摊单编号 = '2026-0102-000001' AND 部门编号 = '0105'"_s);
        const auto s = service().load(u"2026-0102-000001"_s);
        QVERIFY(s);
        // The loaded sheet goes back untouched, with its edited flags off. This is what separates
        // stored figures from typed ones, which are held to narrower limits.
        save(s->sheet, &*s);
        QCOMPARE(one(u"SELECT printf('%.4f', 金额) FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 u"600000000000.1234"_s);
        QCOMPARE(all(u"SELECT 部门编号 || ':' || CASE WHEN 分摊比例 IS NULL THEN 'Null' ELSE printf('%.4f', 分摊比例) END"
                     " || ':' || printf('%.4f', 分摊金额) FROM 分摊单明细表"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"0104:33.3333:600000000000.1234"_s, u"0105:Null:0.0000"_s}));
    }

    // ------------------------------------------------------------ submit

    void submitRefusals_data()
    {
        // setup is SQL that brings the sheet into the state to be refused. It may hold several
        // statements separated by a semicolon and a blank, so that pair must not occur inside a
        // value.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<SheetSubmission::Kind>("kind");
        QTest::newRow("no sheet") << QString() << QString() << SheetSubmission::NoSheet;
        QTest::newRow("no shares") << u"2026-0102-000001"_s
                                   << u"DELETE FROM 分摊单明细表 WHERE 分摊单编号 = '2026-0102-000001'"_s
                                   << SheetSubmission::NoShares;
        // 600 + 400.01 is 1000.01 against a sheet of 1000, so submitting checks the stored shares
        // again and does not rely on the check made when saving.
        QTest::newRow("sum") << u"2026-0102-000001"_s
                             << u"UPDATE 分摊单明细表 SET 分摊金额 = 400.01 WHERE 部门编号 = '0105'"_s
                             << SheetSubmission::SumDiffers;
        QTest::newRow("no rule") << u"2026-0102-000001"_s
                                 << u"UPDATE 分摊单表 SET 分摊费用类别 = '装修费' WHERE 分摊单编号 = '2026-0102-000001'"_s
                                 << SheetSubmission::NoRule;
        // The post ends on the very day the clock shows and already counts as gone, so the end
        // date of a post is its first day out of force.
        QTest::newRow("no head post") << u"2026-0102-000001"_s
                                      << u"UPDATE 岗位信息new SET 终止日期 = '2026-12-10' WHERE 岗位代号 = 'GW003'"_s
                                      << SheetSubmission::NoHeadPost;
        QTest::newRow("rule without steps")
            << u"2026-0102-000001"_s
            << u"UPDATE 报销审批路径设置 SET 本部门主管审批 = 0; DELETE FROM 报销审批路径"_s
            << SheetSubmission::RuleWithoutSteps;
        QTest::newRow("in approval") << u"2026-0102-000002"_s << QString() << SheetSubmission::NotSubmittable;
        QTest::newRow("void") << u"2026-0102-000004"_s << QString() << SheetSubmission::NotSubmittable;
        QTest::newRow("state not new")
            << u"2026-0102-000001"_s << u"UPDATE 分摊单表 SET 状态 = '审核未通过' WHERE 分摊单编号 = '2026-0102-000001'"_s
            << SheetSubmission::NotSubmittable;
    }
    void submitRefusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, setup);
        QFETCH(SheetSubmission::Kind, kind);
        for (const QString& statement : setup.split(u"; "_s, Qt::SkipEmptyParts))
            db().exec(statement);
        const QString before = counts() + sheetRow(number);
        QCOMPARE(service().submit(number).kind, kind);
        // A refusal may leave no trace: no claim, no approval rows, and an unchanged state and
        // submission date on the sheet.
        QCOMPARE(counts() + sheetRow(number), before);
    }

    void submitOnceThenFinalise()
    {
        const SheetSubmission s = service().submit(u"2026-0102-000001"_s);
        QCOMPARE(s.kind, SheetSubmission::Submitted);
        // Claims are numbered apart from allocation sheets: the next claim is 000004, while the
        // next sheet would be 000005.
        QCOMPARE(s.claimNumber, u"2026-0102-000004"_s);
        QCOMPARE(service().submit(u"2026-0102-000001"_s).kind, SheetSubmission::NotSubmittable);
        const QString id = QString::number(s.claimId);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 报销单类型 = '分摊' COLLATE BINARY AND 报销单编号 = '2026-0102-000004' COLLATE BINARY"_s),
                 u"1"_s);
        QCOMPARE(sheetRow(u"2026-0102-000001"_s), u"审核中|2026-12-10 09:30:15.000|"_s + id + u"|-"_s);
        // The claim is dated with the day of submission at midnight, while the sheet's submission
        // date above keeps the time. The sheet's own date, 2026-12-09, is not used because it lies
        // in the same year.
        QCOMPARE(one(u"SELECT 报销日期 || '|' || 报批日期 || '|' || 付款方式 || '|' || 对方单位名称 || '|' || 备注 || '|'"
                     " || 审批环节序号 || '|' || 审批通过 || '|' || 报销费用类别 || '|' || 报销类型 FROM 报销单表 WHERE 报销单ID = "_s
                     + id),
                 u"2026-12-10 00:00:00.000|2026-12-10 00:00:00.000|银行-网上银行|恒通建材|费用分摊|0|0|办公费|预算"_s);
        QCOMPARE(one(u"SELECT d.摘要 || '|' || d.科目代号 || '|' || d.金额 || '|' || a.项目 || '|' || a.附件数量 || '|'"
                     " || a.票据编号 FROM 报销单明细 d JOIN 报销附件 a ON a.报销单明细ID = d.ID WHERE d.报销单ID = "_s
                     + id),
                 u"费用分摊(详细见附件)|660201|1000|办公家具|1|FP20261209"_s);
        // The path holds both steps from the start, here with the same post, but only step 0 gets
        // an approval row, with 同意 still 0. Later steps are not opened by submitting.
        QCOMPARE(all(u"SELECT 序号 || ':' || 岗位代号 FROM 报销单审批路径 WHERE 报销单ID = "_s + id + u" ORDER BY 序号"_s),
                 (QStringList{u"0:GW003"_s, u"1:GW003"_s}));
        QCOMPARE(all(u"SELECT 审批环节序号 || ':' || 岗位代号 || ':' || 同意 FROM 报销单审批 WHERE 报销单ID = "_s + id),
                 QStringList{u"0:GW003:0"_s});

        common::ClaimSettlement settlement(db(), u"0003"_s, fixture_.clock());
        // Approval turns the shares into claims of their own, one for each department, with the
        // share as amount: 600 for 0104 and 400 for 0105. Their numbers come back in the order of
        // the share IDs and are written into the share rows.
        const QStringList numbers = settlement.finaliseAllocation(s.claimId, true);
        QCOMPARE(numbers.size(), 2);
        QCOMPARE(one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s), u"审核通过"_s);
        QCOMPARE(all(u"SELECT 报销单编号 FROM 分摊单明细表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s), numbers);
        QCOMPARE(all(u"SELECT 部门代号 || ':' || d.金额 FROM 报销单表 h JOIN 报销单明细 d ON d.报销单ID = h.报销单ID"
                     " WHERE h.报销单类型 = '分摊自动生成' COLLATE BINARY AND h.报销单编号 COLLATE BINARY IN ('"_s
                     + numbers.join(u"','"_s) + u"') ORDER BY h.报销单编号 COLLATE BINARY"_s),
                 (QStringList{u"0104:600"_s, u"0105:400"_s}));
    }

    void submitCrossYear()
    {
        // The sheet is dated December 2026 but submitted in January 2027. The claim then takes the
        // sheet's date so that it stays in the old year, and the real day is kept only in the
        // remark.
        fixture_.clock().fix(QDateTime(QDate(2027, 1, 5), QTime(8, 0)));
        db().exec(u"UPDATE 分摊单表 SET 分摊日期 = '2026-12-20' WHERE 分摊单编号 = '2026-0102-000001'"_s);
        const SheetSubmission s = service().submit(u"2026-0102-000001"_s);
        QCOMPARE(s.kind, SheetSubmission::Submitted);
        QCOMPARE(one(u"SELECT substr(报销日期, 1, 19) || '|' || substr(报批日期, 1, 19) || '|' || 备注 FROM 报销单表 WHERE 报销单ID = "_s
                     + QString::number(s.claimId)),
                 u"2026-12-20 00:00:00|2026-12-20 00:00:00|实际提交日期为：2027/01/05"_s);
        // The sheet's submission date also takes the December day here, so across a year's end it
        // does not tell when the sheet was really submitted.
        QCOMPARE(one(u"SELECT substr(提交日期, 1, 19) FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s), u"2026-12-20 00:00:00"_s);
    }

    // ------------------------------------------------------------ trail

    void holder_data()
    {
        // On 2026-12-05 both holders are in the post, since the last day counts as held, and the
        // one who began first is chosen. A null date asks for the present holder, and a day before
        // anyone held it gives an empty name.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("name");
        QTest::newRow("before the second") << QDate(2026, 12, 4) << u"李娜"_s;
        QTest::newRow("both, earliest begun") << QDate(2026, 12, 5) << u"李娜"_s;
        QTest::newRow("after the first ended") << QDate(2026, 12, 6) << u"刘洋"_s;
        QTest::newRow("before any") << QDate(2010, 1, 1) << QString();
        QTest::newRow("current") << QDate() << u"刘洋"_s;
    }
    void holder()
    {
        QFETCH(QDate, day);
        QFETCH(QString, name);
        db().exec(u"UPDATE 岗位员工new SET 离岗日期 = '2026-12-05' WHERE 岗位代号 = 'GW003'"_s);
        db().exec(u"INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 入岗日期, 离岗日期) VALUES ('0004', 'GW003', 0, '2026-12-05', NULL)"_s);
        QCOMPARE(service().postHolder(u"GW003"_s, day), name);
    }

    void trailOrder()
    {
        const qint64 claim = db().scalar(u"SELECT 报销单ID FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000003'"_s).toLongLong();
        // Turning the step numbers round (0 becomes 5, 1 becomes 4) separates the order of the
        // steps from the order in which the rows were stored. Reversing 同意 as well makes the
        // decided steps show ×.
        db().exec(u"UPDATE 报销单审批 SET 审批环节序号 = 5 - 审批环节序号, 同意 = 1 - 同意 WHERE 报销单ID = ?"_s, {claim});
        // This step has 同意 at 0 but no opinion yet. It must show an empty mark and not ×, and its
        // approver has to come from the post, as the row names nobody.
        db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意) VALUES (?, '0104', 'GW005', 7, 0)"_s,
                  {claim});
        QStringList seen;
        for (const TrailStep& t : service().trail(claim))
            seen << t.department + u"|"_s + t.approver + u"|"_s + t.opinion + u"|"_s + t.mark;
        QCOMPARE(seen, (QStringList{u"财务部|李娜|同意|×"_s, u"财务部|李娜|同意分摊|×"_s, u"工程部|陈静||"_s}));
        QVERIFY(service().trail(0).isEmpty());
    }

    void claimantsAndCard()
    {
        QStringList seen;
        for (const AllocationClaimant& c : service().claimants())
            seen << c.text + u"="_s + c.staffNo;
        QVERIFY(seen.contains(u"李娜[财务部-经理]=0003"_s));
        QVERIFY(seen.contains(u"陈静[工程部-经理]=0005"_s));
        QVERIFY(seen.contains(u"杨磊[阳光花园管理处-主任]=0006"_s));
        // The card's kind is empty in the demo data and comes back as an empty string. A person
        // without a card gives an empty bank and no error.
        const ClaimantCard c = service().card(u"0005"_s);
        QCOMPARE(c.bank + u"|"_s + c.kind + u"|"_s + c.number, u"中国银行||6216610100009876543"_s);
        QCOMPARE(service().card(u"0004"_s).bank, QString());
    }

    // ------------------------------------------------------------ picker

    void picker_data()
    {
        // Mode decides where the accounts come from. For 预算 the allocation mode also offers
        // 660204, which the general modes leave out, and only the general rows pass a class to
        // narrow the list. Codes are compared in tree order, a parent before its children.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("accountClass");
        QTest::addColumn<QStringList>("codes");
        const QString alloc = allocationPickerMode;
        QTest::newRow("allocation 预算") << alloc << u"预算"_s << QString()
                                       << QStringList{u"6602"_s, u"660201"_s, u"660202"_s, u"660203"_s, u"660204"_s};
        QTest::newRow("allocation 非预算") << alloc << u"非预算"_s << QString()
                                         << QStringList{u"6602"_s, u"660201"_s, u"660202"_s, u"660203"_s, u"660209"_s};
        QTest::newRow("allocation 其他") << alloc << u"其他"_s << QString() << QStringList{u"6051"_s, u"222101"_s};
        QTest::newRow("general 预算: the scheme") << u"审批"_s << u"预算"_s << QString()
                                               << QStringList{u"6602"_s, u"660201"_s, u"660202"_s, u"660203"_s};
        QTest::newRow("general 预算, class") << QString() << u"预算"_s << u"办公费"_s
                                           << QStringList{u"6602"_s, u"660201"_s, u"660203"_s};
        QTest::newRow("general 非预算") << u"yusuan"_s << u"非预算"_s << u"会议费"_s
                                      << QStringList{u"6602"_s, u"660209"_s};
        QTest::newRow("general 其他") << QString() << u"其他"_s << QString() << QStringList{u"6051"_s, u"222101"_s};
        // Without a kind the tree is empty, so nothing is offered until one is chosen.
        QTest::newRow("no kind") << alloc << QString() << QString() << QStringList{};
    }
    void picker()
    {
        QFETCH(QString, mode);
        QFETCH(QString, kind);
        QFETCH(QString, accountClass);
        QFETCH(QStringList, codes);
        AccountPickerHandOver h;
        h.deptCode = u"0102"_s;
        h.mode = mode;
        h.kind = kind;
        h.accountClass = accountClass;
        QStringList seen;
        for (const AccountNode& n : AccountPickerService(db()).tree(h, fixture_.clock().now()))
            seen << n.code;
        QCOMPARE(seen, codes);
    }

    void pickerSchemeBounds()
    {
        AccountPickerHandOver h;
        h.deptCode = u"0102"_s;
        h.kind = u"预算"_s;
        const QDateTime now = fixture_.clock().now();
        // A scheme that ends at this very moment no longer counts, and one that begins at it
        // already does, so two schemes that meet at one instant are never both in force.
        db().exec(u"UPDATE 预算体系索引 SET 终止日期 = ?"_s, {now});
        QVERIFY(AccountPickerService(db()).tree(h, now).isEmpty());
        db().exec(u"UPDATE 预算体系索引 SET 起始日期 = ?, 终止日期 = NULL"_s, {now});
        QCOMPARE(AccountPickerService(db()).tree(h, now).size(), 4);
        // 6602 is now placed under 660201, which itself lies under 6602. Building the tree has to
        // come to an end and still show all four accounts, although none of the two is a root any
        // more.
        db().exec(u"UPDATE 财务科目 SET 上级科目代号 = '660201' WHERE 科目代号 = '6602'"_s);   // a loop ends
        QCOMPARE(AccountPickerService(db()).tree(h, now).size(), 4);
    }
};

// Starts the tests without a GUI application, so they run where there is no display. The moc
// output has to be included below because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestAllocationService)
#include "test_AllocationService.moc"
