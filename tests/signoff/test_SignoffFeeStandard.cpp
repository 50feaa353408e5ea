/*
 * Runs the fee-standard look-ups and saves of SignoffService against a test database and compares
 * the resulting rows with written-out text. Each test starts from the case that signoffDrafterCase
 * sets up; the saving tests take their draft from feeStandardDraft and save it through a fresh
 * service, so two saves share nothing but the database and what the draft carries. A draft that
 * saves a stored sheet again must bring the number and the listed attachments, lines and header of
 * the last save or load.
 */
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Transaction.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/SignoffService.h"
#include "signoff/SignoffDrafter.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace signoff;
using platform::Money;

// The fee-standard adjustment's look-ups and save, read back past the client.
class TestSignoffFeeStandard : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }
    SignoffService service() { return SignoffService(db(), fixture_.session().user, fixture_.clock()); }
    QTemporaryDir files_;
    // Writes an attachment source below files_ and returns its path. The name must be plain, since
    // no subfolder is made here; a name used before is emptied on opening.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = files_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so the saves
    // below can count on 11 as the next serial.
    void init()
    {
        signoffDrafterCase(fixture_);
    }

    // 85.25 x 1.5 is 127.875: rounded to 元 it is 128, to 角 127.9 and to 分 127.88. The text keeps
    // the decimals of its precision, so a missing floor area gives 0, 0.0 or 0.00.
    void newStandard_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QString>("text");
        QTest::newRow("85.25 x 1.5 by 元") << u"85.25"_s << u"1.5"_s << u"元"_s << u"128"_s;
        QTest::newRow("85.25 x 1.5 by 角") << u"85.25"_s << u"1.5"_s << u"角"_s << u"127.9"_s;
        QTest::newRow("85.25 x 1.5 by 分") << u"85.25"_s << u"1.5"_s << u"分"_s << u"127.88"_s;
        // 12.5 lies halfway: rounding half to even would give 12, so 13 shows that halves go away
        // from zero.
        QTest::newRow("12.5 x 1 by 元, half away") << u"12.5"_s << u"1"_s << u"元"_s << u"13"_s;
        QTest::newRow("no floor area by 元") << QString() << u"1.5"_s << u"元"_s << u"0"_s;
        QTest::newRow("no floor area by 角") << QString() << u"1.5"_s << u"角"_s << u"0.0"_s;
        QTest::newRow("no floor area by 分") << QString() << u"1.5"_s << u"分"_s << u"0.00"_s;
        // A precision that is none of the three is treated as 分: 0.05 x 0.1 is 0.005, which rounds
        // to 0.01.
        QTest::newRow("other precision as 分") << u"0.05"_s << u"0.1"_s << u"?"_s << u"0.01"_s;
    }
    void newStandard()
    {
        QFETCH(QString, area);
        QFETCH(QString, price);
        QFETCH(QString, precision);
        QFETCH(QString, text);
        QCOMPARE(newStandardText(Money::fromText(area), Money::fromText(price), precision), text);
    }

    void productBeyondRangeIsAnInvalidValue()
    {
        // The product is 999999989900000001, close to 10 to the 18th; the caller must get an
        // AppError and not a wrapped or shortened figure.
        QVERIFY_THROWS_EXCEPTION(platform::AppError,
                                 newStandardText(Money::fromText(u"9999999999"_s), Money::fromText(u"99999999"_s), u"元"_s));
    }

    void listsAndHouseholds()
    {
        SignoffService s = service();
        QStringList items;
        for (const FeeItem& i : s.dailyFeeItems())
            items << i.entry();
        QCOMPARE(items, (QStringList{u"01 物业管理费"_s, u"02 公摊水电费"_s, u"03 停车费"_s}));
        QStringList natures;
        for (const FeeItem& i : s.houseNatures())
            natures << i.entry();
        QCOMPARE(natures, (QStringList{u"01 住宅"_s, u"02 商铺"_s}));
        // 202 is a shop, left out; 101 shows its latest adjustment, 103 its
        // management fee's although its utilities were adjusted later.
        QStringList rows;
        // The rooms go in as 201, 202, 101, 103, 102 and come back by the numbers in the address:
        // building 9 before 10, and room 102 before 1001. Sorting the address as text would put
        // 10栋 first and 1001室 ahead of 101室.
        for (const AdjustmentHousehold& h : s.adjustmentHouseholds({201, 202, 101, 103, 102}, u"01"_s, u"01"_s))
            rows << u"%1|%2|%3|%4|%5|%6|%7|%8"_s.arg(h.address, h.name, h.householdId.toString(),
                                                     h.roomId.toString(), h.hasStandard ? u"1"_s : u"0"_s,
                                                     h.standard.toText(), h.charged.toText(), h.floorArea.toText());
        QCOMPARE(rows, (QStringList{u"9栋101室|刘一|1001|101|1|100.00|80.00|89.50"_s,
                                    u"9栋102室|张三|1003|103|1|100.00|100.00|89.50"_s,
                                    u"9栋1001室|陈二|1002|102|1|134.40|134.40|120.00"_s,
                                    u"10栋101室|李四|1004|201|1|106.50|106.50|95.00"_s}));
        // A household without a standard for the item is still listed, with hasStandard false. The
        // house nature does filter: the shop alone gives an empty list.
        const auto none = s.adjustmentHouseholds({101}, u"03"_s, u"01"_s);
        QCOMPARE(none.size(), 1);
        QVERIFY(!none[0].hasStandard);
        QVERIFY(s.adjustmentHouseholds({202}, u"01"_s, u"01"_s).isEmpty());
    }

    void savesANewSignoffWithItsLines()
    {
        FeeStandardDraft d = feeStandardDraft();
        d.attachments = {{0, writeFile(u"报价.xls"_s, "xls"), {}}};
        const SavedSignoff saved = service().saveFeeStandard(d);
        // The serial is shared with the other kinds (the demo's highest is 10).
        QCOMPARE(saved.number, u"TZ2026-00000011"_s);
        // The readback writes NULL as <null>, so a missing value can be told from empty text. A
        // NULL 提交日期 with 作废 at 0 makes this a sheet not yet submitted.
        QCOMPARE(signoffReadBack(db(), u"SELECT 流水号, 签报类型, 类型详细, 签报标题, 管理处, 签报事由, 拟稿人, 拟稿日期,"
                                       " 用户代号, 调整日期, 房屋性质, 调整金额, 计算方式, 收费项目, 精度, 部门编号, 签报性质,"
                                       " 提交日期, 作废 FROM 签报情况表 WHERE ID = ?"_s,
                                 {QString::number(saved.id)}),
                 QStringList{u"11|收费标准调整签报|只调整标准金额|只调整标准金额|01|物业服务成本上涨|周杰|"
                             "2026-12-12 00:00:00.000|0009|2027-01-01 00:00:00.000|01 住宅|12.5|按固定金额|"
                             "01 物业管理费|分|<null>|<null>|<null>|0"_s});
        // The second line has no household, and its gaps are stored in different ways by column:
        // NULL for ZH_ID, 原标准, 实收金额 and 业户, 0 for 原实收 and empty text for 调整日期. Turning one of
        // these forms into another breaks this comparison.
        QCOMPARE(signoffReadBack(db(), u"SELECT S_ID, ZH_ID, 费用项目代号, 费用项目名称, 说明, 原标准, 原实收, 标准金额,"
                                       " 实收金额, 调整日期, 备注, 地址, 业户 FROM 签报收费标准情况表 WHERE 签报文号 = ?"
                                       " ORDER BY ID"_s,
                                 {saved.number}),
                 (QStringList{u"101|1001|01|物业管理费|<null>|100.00|80.00|12.5|12.5|2027-01-01|<null>|9栋101室|刘一"_s,
                              u"103|<null>|01|物业管理费|<null>|<null>|0|12.5|<null>||<null>|9栋102室|<null>"_s}));
        QCOMPARE(signoffReadBack(db(), u"SELECT 文件名, 内容 FROM 签报附件情况表 WHERE 签报文号 = ?"_s, {saved.number}),
                 QStringList{u"报价.xls|xls"_s});
    }

    void reSaveStoresTheHeaderAndRewritesTheLines()
    {
        FeeStandardDraft d = feeStandardDraft();
        const QString path = writeFile(u"说明.doc"_s, "doc");
        d.attachments = {{0, path, {}}};
        const SavedSignoff first = service().saveFeeStandard(d);
        QVERIFY(QFile::remove(path));   // the stored copy is what counts now
        // The number is what turns the save into a re-save: the same ID comes back and created is
        // false.
        d.number = first.number;
        d.reason = u"成本上涨，另附测算"_s;
        d.adjustDate = QDate(2027, 2, 1);
        d.amount = Money();   // an empty box
        d.precision = u"角"_s;
        d.typeDetail = u"统一调整标准及实收"_s;   // the options are locked once saved
        d.lines.removeLast();
        // The entries returned by the first save carry their storedId, so the content is kept from
        // the stored row and the deleted path is not read.
        d.attachments = first.attachments;
        d.listedAttachments = {first.attachments.at(0).storedId};
        d.listedLines = first.feeLines;
        d.listedHeader = first.feeHeader;
        const SavedSignoff second = service().saveFeeStandard(d);
        QVERIFY(!second.created);
        QCOMPARE(second.id, first.id);
        // The empty amount is stored as 0 and not NULL. 类型详细 keeps the first save's value although
        // the draft brings another.
        QCOMPARE(signoffReadBack(db(), u"SELECT 签报事由, 调整日期, 调整金额, 精度, 类型详细 FROM 签报情况表 WHERE ID = ?"_s,
                                 {QString::number(first.id)}),
                 QStringList{u"成本上涨，另附测算|2027-02-01 00:00:00.000|0|角|只调整标准金额"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT COUNT(*) FROM 签报收费标准情况表 WHERE 签报文号 = ?"_s, {first.number}),
                 QStringList{u"1"_s});
        QCOMPARE(signoffReadBack(db(), u"SELECT 文件名, 内容 FROM 签报附件情况表 WHERE 签报文号 = ?"_s, {first.number}),
                 QStringList{u"说明.doc|doc"_s});
        const auto shown = service().loadFeeStandard(first.id);
        QVERIFY(shown);
        QCOMPARE(shown->state, QChar(states::notSubmitted));
        QCOMPARE(shown->amountText, u"0"_s);
        QCOMPARE(shown->lines, QList<FeeStandardLine>{d.lines});
    }

    // A saved sheet open at two stations. The first saves while the second
    // waits for its transaction; the second's save, which would rewrite
    // lines the first replaced or remove an attachment it never listed, is
    // then refused and stores nothing. The second's header and lines stay as
    // the first left them.
    void aResaveOverAnotherStationsIsRefused_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("lines rewritten") << u"lines"_s;
        QTest::newRow("attachment added") << u"attachment"_s;
        QTest::newRow("attachment removed") << u"removed"_s;
    }
    void aResaveOverAnotherStationsIsRefused()
    {
        QFETCH(QString, first);
        FeeStandardDraft d = feeStandardDraft();
        d.attachments = {{0, writeFile(u"说明.doc"_s, "doc"), {}}};
        const SavedSignoff saved = service().saveFeeStandard(d);
        const auto shown = service().loadFeeStandard(saved.id);
        QVERIFY(shown);
        QCOMPARE(shown->listedLines, saved.feeLines);
        d.number = saved.number;
        d.attachments = shown->attachments;
        d.listedAttachments = {shown->attachments.at(0).storedId};
        d.listedLines = shown->listedLines;
        d.listedHeader = shown->listedHeader;
        // Both drafts start from one reading. mine changes just the part named by the row, while
        // theirs changes the reason and the first line's standard, so a save that got through
        // would show in header and lines.
        FeeStandardDraft mine = d;
        if (first == u"lines"_s)
            mine.lines.removeLast();
        else if (first == u"attachment"_s)
            mine.attachments << AttachmentEntry{0, writeFile(u"甲.doc"_s, "a"), {}};
        else
            mine.attachments.clear();
        FeeStandardDraft theirs = d;
        theirs.reason = u"乙改的事由"_s;
        theirs.lines.first().newStandard = u"13"_s;
        const auto station = fixture_.otherStation();
        SignoffService there(station->db(), fixture_.session().user, fixture_.clock());
        {
            // The outer transaction keeps the first save uncommitted while the second station
            // tries, which off the server must end in a DbError. On the server the attempt is left
            // out: this one thread has to reach the commit below, so a save waiting for it would
            // never return.
            platform::Transaction held(db());
            service().saveFeeStandard(mine);
            if (!fixture_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.saveFeeStandard(theirs));
            held.commit();
        }
        // The line IDs are read too, so lines deleted and written again with equal figures would
        // still count as a change.
        const auto storedNow = [&] {
            return signoffReadBack(db(), u"SELECT 签报事由 FROM 签报情况表 WHERE ID = ?"_s, {QString::number(saved.id)})
                   + signoffReadBack(db(), u"SELECT ID, 标准金额 FROM 签报收费标准情况表 WHERE 签报文号 = ? ORDER BY ID"_s,
                                     {saved.number})
                   + signoffReadBack(db(), u"SELECT ID, 文件名 FROM 签报附件情况表 WHERE 签报文号 = ? ORDER BY ID"_s,
                                     {saved.number});
        };
        const QStringList before = storedNow();
        try {
            there.saveFeeStandard(theirs);
            QFAIL("saved over the first station's save");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        QCOMPARE(storedNow(), before);
    }

    void refusedSaves_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty reason") << u"reason"_s << u"事由不能为空"_s;
        QTest::newRow("no households") << u"lines"_s << u"未有调整的业户"_s;
        QTest::newRow("submitted") << u"submitted"_s << texts::notOpenForSaving;
        // The limit covers the whole entry with code and blank: 3 + 1 + 17 characters make 21, one
        // too many. The house nature reaches 21 as 2 + 1 + 18.
        QTest::newRow("fee item beyond 20 characters")
            << u"item"_s << u"收费项目“001 一二三四五六七八九十一二三四五六七”超过20个字符，不能保存"_s;
        QTest::newRow("house nature beyond 20 characters")
            << u"nature"_s << u"房屋性质“01 一二三四五六七八九十一二三四五六七八”超过20个字符，不能保存"_s;
    }
    void refusedSaves()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        FeeStandardDraft d = feeStandardDraft();
        if (change == u"reason"_s)
            d.reason.clear();
        if (change == u"lines"_s)
            d.lines.clear();
        if (change == u"item"_s)
            d.itemEntry = u"001 一二三四五六七八九十一二三四五六七"_s;   // 21 characters
        if (change == u"nature"_s)
            d.natureEntry = u"01 一二三四五六七八九十一二三四五六七八"_s;   // 21 characters
        if (change == u"submitted"_s) {
            const SavedSignoff first = service().saveFeeStandard(d);
            d.number = first.number;
            d.listedHeader = first.feeHeader;
            db().exec(u"UPDATE 签报情况表 SET 提交日期 = '2026-12-12' WHERE 文号字 = ?"_s, {d.number});
        }
        // Taken after the preparation above, or the submitted row's own first save would count as
        // a change.
        const QStringList before = signoffReadBack(db(), u"SELECT * FROM 签报情况表"_s)
                                 + signoffReadBack(db(), u"SELECT * FROM 签报收费标准情况表"_s);
        try {
            service().saveFeeStandard(d);
            QFAIL("saved");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(signoffReadBack(db(), u"SELECT * FROM 签报情况表"_s)
                     + signoffReadBack(db(), u"SELECT * FROM 签报收费标准情况表"_s),
                 before);
    }
};

// The guiless main needs no display. The moc file is included below because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSignoffFeeStandard)
#include "test_SignoffFeeStandard.moc"
