/*
 * Tests how a claim is written into a voucher model: header fields, line cells, totals and the
 * approval trail. The tests of the contents clear the demo layout, store a small layout and a
 * claim of their own, and call filled, which loads the layout and lets the content service fill
 * it. The rows must therefore be stored before that call. A layout too small for the claim leaves
 * a message in the model's problems, while a claim that doesn't exist throws. Texts are measured
 * by the recording printer, which makes positions and line breaks predictable.
 */
#include "claims/vouchers/VoucherContentService.h"
#include "claims/vouchers/VoucherLayoutService.h"
#include "platform/core/AppError.h"
#include "claims/VoucherClaimRows.h"
#include "claims/VoucherLayoutRows.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

namespace {
// The recording printer's 宋体: a CJK character is one em, other characters half.
double em(double points) { return points * 25.4 / 72; }
}

class TestVoucherContentService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // Loads the layout afresh on each call and fills that copy in place, so one claim can be
    // filled twice in different modes without the first result showing through.
    VoucherModel filled(qint64 claim, const QString& mode = u"报销单"_s)
    {
        VoucherModel m = VoucherLayoutService(db()).load().model;
        PrinterTextMeasure measure(fixture_.printer());
        VoucherContentService(db(), measure).fill(m, claim, mode);
        return m;
    }
    // A missing field gives a marker text, so a comparison fails with a readable message instead
    // of reading through a null pointer.
    static QString fieldText(const VoucherModel& m, const QString& key)
    {
        const VoucherField* f = m.field(key);
        return f ? f->label.text : u"<none>"_s;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.printer().reset();
    }

    // The third row has no payment method at all. Only 现金 selects the cash form, so a Null falls
    // on the counterparty side with empty values.
    void header_data()
    {
        QTest::addColumn<QVariant>("payment");
        QTest::addColumn<bool>("withValues");
        QTest::newRow("cash") << QVariant(u"现金"_s) << true;
        QTest::newRow("transfer") << QVariant(u"网上银行"_s) << true;
        QTest::newRow("nulls") << QVariant() << false;
    }
    void header()
    {
        QFETCH(QVariant, payment);
        QFETCH(bool, withValues);
        VoucherLayoutRows layout(db());
        // Every stored field is loaded whatever layout it names, so the demo layout's fields would
        // mix with the ones below.
        layout.clear();
        const qint64 id = layout.layout(220, 140);
        const QStringList keys{u"凭证类型"_s, u"凭证日期"_s, u"凭证编号"_s, u"附件张数"_s, u"核算单位"_s,
                               u"收/付款方式"_s, u"制单人"_s, u"报销人"_s, u"单位(个人)"_s, u"不认识"_s};
        // Field i stands at 10 + 6 × i mm: 附件张数, at index 3, at 28 and 单位(个人), at index 8, at 58.
        // The payee and icon checks below use these tops.
        for (int i = 0; i < keys.size(); ++i)
            layout.field(id, keys[i], 15, 10 + 6 * i, 22);
        layout.field(id, u"报销人"_s, 100, 10, 30);   // a key twice: both show the value
        VoucherClaimRows claims(db());
        const QVariant none;
        // The claim without values passes its Nulls explicitly, since arguments left out get
        // filled-in defaults such as the 刘洋 and 吴刚 expected in the other rows.
        const qint64 claim = withValues ? claims.claim(payment, u"6222"_s, u"恒通建材"_s, u"8899"_s, u"农行"_s, u"PZ-7"_s)
                                        : claims.claim(payment, none, none, none, none, none, none, none);
        if (withValues) {
            const qint64 first = claims.line(claim, u"材料"_s, 10, 0);
            claims.documents(first, 2);
            claims.documents(claims.line(claim, u"运费"_s, 5, 0), 3);
        }
        const VoucherModel m = filled(claim, u"支付确认清单"_s);
        const bool cash = payment.toString() == u"现金"_s;
        // The caption in front of the colon is printed in any case; with a Null only the part
        // after it is empty.
        const auto value = [&](const QString& text) { return withValues ? text : QString(); };
        QCOMPARE(fieldText(m, u"凭证类型"_s), u"凭证类型:付款凭证"_s);
        // The stored key selects the value but isn't always the printed caption: 凭证日期 prints 报销日期,
        // and 收/付款方式 prints 付款方式.
        QCOMPARE(fieldText(m, u"凭证日期"_s), u"报销日期:2026-12-01"_s);
        QCOMPARE(fieldText(m, u"凭证编号"_s), u"凭证编号:"_s + value(u"PZ-7"_s));
        QCOMPARE(fieldText(m, u"附件张数"_s), u"附件张数:"_s + value(u"5"_s));   // the documents of all lines
        QCOMPARE(fieldText(m, u"核算单位"_s), u"核算单位:工程部"_s);
        QCOMPARE(fieldText(m, u"收/付款方式"_s), u"付款方式:"_s + payment.toString());
        QCOMPARE(fieldText(m, u"制单人"_s), u"制单人:"_s + value(u"刘洋"_s));
        // Index 10 is the second 报销人 field, added after the ten keys; a lookup by key returns just
        // one of the two.
        QCOMPARE(m.fields[10].label.text, u"报销人:"_s + value(u"吴刚"_s));
        // This field holds the caption alone. The payee's details go into separate elements beside
        // it.
        QCOMPARE(fieldText(m, u"单位(个人)"_s), cash ? u"受 款 人:"_s : u"对方单位:"_s);
        // A key the service doesn't know keeps its own name as its text.
        QCOMPARE(fieldText(m, u"不认识"_s), u"不认识"_s);
        // The payee beside the field (left 15 + width 22 + 0.5, field top 58).
        const double h = em(9);
        // With h = 3.175 mm, two cash lines are centred around the field's top at 56.4125 and
        // 59.5875 mm.
        if (cash) {
            QVERIFY(m.payeeName.visible && m.payeeCard.visible && !m.counterparty.visible);
            QCOMPARE(m.payeeName.text, u"吴刚"_s);
            QCOMPARE(m.payeeCard.text, u"6222"_s);
            QCOMPARE(m.payeeName.left, 37.5);
            QCOMPARE(m.payeeName.top, 58 - h / 2);
            QCOMPARE(m.payeeCard.top, 58 + h / 2);
        } else {
            // Three lines put the middle one, the account, on the field's top, with the others one
            // em away at 54.825 and 61.175 mm.
            QVERIFY(!m.payeeName.visible && m.counterparty.visible && m.counterpartyBank.visible);
            QCOMPARE(m.counterparty.text, value(u"恒通建材"_s));
            QCOMPARE(m.counterpartyAccount.text, value(u"8899"_s));
            QCOMPARE(m.counterpartyBank.text, value(u"农行"_s));
            QCOMPARE(m.counterparty.top, 58 - h);
            QCOMPARE(m.counterpartyAccount.top, 58.0);
            QCOMPARE(m.counterpartyBank.top, 58 + h);
        }
        // The icon beside the count opens the first documented line.
        QCOMPARE(m.iconVisible, withValues);
        if (withValues) {
            QCOMPARE(m.iconLeft, 15 + 22 + 1.0);
            QCOMPARE(m.iconTop, 28 - 1.0);
            // Both lines have documents, so the first documented line is the one with the smallest
            // ID.
            QCOMPARE(m.attachmentLineId, db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 报销单ID = ?"_s, {claim}).toLongLong());
            QVERIFY(!filled(claim).iconVisible);   // not on the claim voucher
        }
    }

    void linesAndTotals()
    {
        VoucherLayoutRows layout(db());
        layout.clear();
        const qint64 id = layout.layout(225, 140);
        layout.grid(id, 4);
        for (const QString& key : {u"摘要"_s, u"科目代码"_s, u"科目名称"_s, u"借方金额"_s, u"税额"_s, u"合计"_s})
            layout.field(id, key, 20, 52, 20, 10.5);
        layout.field(id, u"合计(大写)"_s, 15, 100, 120, 10.5);
        VoucherClaimRows claims(db());
        const qint64 claim = claims.claim(u"现金"_s);
        claims.line(claim, u"办公用品"_s, 480, 20.5);
        claims.line(claim, u"一二三四五六七八九十甲乙丙"_s, 1234.5, QVariant());   // 13 characters: two lines
        // A line whose account code is missing from the account table gets no cells and no share
        // in the totals, and no problem is reported. That is why four claim lines give three cells
        // below.
        claims.line(claim, u"不在科目表"_s, 99, 1, u"000000"_s);
        // Null amounts still make a row: it prints 0.00 and adds nothing to the sums.
        claims.line(claim, u"   "_s, QVariant(), QVariant());
        const VoucherModel m = filled(claim);
        QCOMPARE(m.cells.size(), 3);
        QVERIFY(m.problems.isEmpty());
        const VoucherLineCells& a = m.cells[0];
        QCOMPARE(a.summary->text, u"办公用品"_s);
        QCOMPARE(a.summary->left, 11.0);
        QCOMPARE(a.summary->top, 60.0);   // below horizontal line 2 at 58
        QCOMPARE(a.summary->width, 48.75);
        QCOMPARE(a.summary->font.size, 10.5);
        QVERIFY(a.summary->visible);
        QCOMPARE(a.accountCode->text, u"990001"_s);
        QCOMPARE(a.accountCode->left, 61.0);
        QCOMPARE(a.accountName->text, u"测试科目"_s);
        QCOMPARE(a.amount->text, u"480.00"_s);
        QCOMPARE(a.amount->left, 126.0);
        QCOMPARE(a.amount->top, 60.25);
        QCOMPARE(a.amount->width, 29.0);
        QCOMPARE(a.tax->text, u"20.50"_s);
        QCOMPARE(a.tax->left, 171.0);
        QCOMPARE(a.total->text, u"500.50"_s);
        QCOMPARE(a.total->left, 191.0);
        const SheetText& split = *m.cells[1].summary;   // 13 × 3.704 mm + 宽 is wider than 50 mm
        QCOMPARE(split.font.size, 9.0);
        QCOMPARE(split.top, 66.5);
        // The height covers both lines of the split text at the smaller type, 2 × 3.175 = 6.35 mm.
        QCOMPARE(split.height, 2 * em(9));
        // A Null tax counts as zero, so the line's total equals its amount.
        QCOMPARE(m.cells[1].tax->text, u"0.00"_s);
        // Voucher amounts have two decimals and neither a thousands separator nor a currency
        // symbol, unlike those of the payment request sheet.
        QCOMPARE(m.cells[1].total->text, u"1234.50"_s);
        QVERIFY(!m.cells[2].summary->visible);   // blanks only
        QCOMPARE(m.cells[2].amount->text, u"0.00"_s);
        QCOMPARE(m.cells[2].total->text, u"0.00"_s);
        // 480 + 1234.5 = 1714.5, without the 99 of the skipped line; with the tax of 20.5 the
        // grand total is 1735.
        QCOMPARE(m.amountTotal.text, u"1714.50"_s);
        QCOMPARE(m.taxTotal.text, u"20.50"_s);
        QCOMPARE(m.grandTotal.text, u"1735.00"_s);
        QVERIFY(m.grandTotal.visible);
        // The grand total takes its height from the 合计(大写) field at 100 mm and its left edge from
        // the 合计 column at 191 mm.
        QCOMPARE(m.grandTotal.top, 100.0);
        QCOMPARE(m.grandTotal.left, 191.0);
        QCOMPARE(m.grandTotal.width, 24.0);
        QCOMPARE(fieldText(m, u"合计(大写)"_s), u"合计(大写):壹仟柒佰叁拾伍圆整"_s);
    }

    // Amounts are exact: the column totals, the grand total and the capitals agree.
    void exactTotals()
    {
        VoucherLayoutRows layout(db());
        layout.clear();
        const qint64 id = layout.layout(225, 140);
        layout.grid(id, 4);
        layout.lineKeys(id);
        layout.field(id, u"合计(大写)"_s, 15, 100, 120);
        VoucherClaimRows claims(db());
        const qint64 claim = claims.claim(u"现金"_s);
        // In binary floating point 0.1 + 0.2 comes to slightly more than 0.3. The two lines swap
        // the values, so both columns go through that sum, and the capitals would show a stray
        // remainder.
        claims.line(claim, u"甲"_s, 0.1, 0.2);
        claims.line(claim, u"乙"_s, 0.2, 0.1);
        const VoucherModel m = filled(claim);
        QCOMPARE(m.amountTotal.text, u"0.30"_s);
        QCOMPARE(m.taxTotal.text, u"0.30"_s);
        QCOMPARE(m.grandTotal.text, u"0.60"_s);
        // Below one yuan the capitals begin with the jiao, with no zero yuan in front.
        QCOMPARE(fieldText(m, u"合计(大写)"_s), u"合计(大写):陆角"_s);
    }

    void trail_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("lines");
        const QString entry = u"工程部 吴刚"_s;
        const auto join = [&](int n) { return QStringList(n, entry).join(u" / "_s); };
        QTest::newRow("none") << 0 << QStringList{u"审批:"_s};
        QTest::newRow("one") << 1 << QStringList{u"审批:"_s + entry};
        // An entry with its separator is 7 em (22.2 mm at 9 pt): the sixth reaches 108 mm.
        QTest::newRow("seven") << 7 << QStringList{u"审批:"_s + join(6), entry};
        // Five entries with four separators are 33.5 em, 106.4 mm, still short of the limit, so a
        // sixth fits on the line. It closes the line without leaving an empty one after it, and a
        // seventh drops the separator before it.
        QTest::newRow("six") << 6 << QStringList{u"审批:"_s + join(6)};
    }
    void trail()
    {
        QFETCH(int, steps);
        QFETCH(QStringList, lines);
        VoucherLayoutRows layout(db());
        layout.clear();
        const qint64 id = layout.layout(225, 160);
        layout.field(id, u"审批"_s, 15, 125, 120);
        VoucherClaimRows claims(db());
        const qint64 claim = claims.claim(u"现金"_s);
        for (int i = 1; i <= steps; ++i)
            claims.step(claim, i);
        claims.step(claim, steps + 1, QVariant());   // pending: not shown
        const VoucherModel m = filled(claim);
        // The trail's own lines take the place of the field's label, which would otherwise be
        // drawn underneath them.
        QVERIFY(!m.fields[0].label.visible);
        for (int j = 0; j < voucherTrailLines; ++j) {
            QCOMPARE(m.trail[j].visible, j < lines.size());
            if (j < lines.size()) {
                QCOMPARE(m.trail[j].text, lines[j]);
                QCOMPARE(m.trail[j].left, 15.0);
                // Lines are 2.8 em or 8.89 mm apart: 125, 133.89 and 142.78 mm.
                QCOMPARE(m.trail[j].top, 125 + j * 2.8 * em(9));
            }
        }
        QVERIFY(m.problems.isEmpty());
    }

    // The trail shows the holder of the post on the day of the step.
    void trailNamesTheHolderOfTheDay()
    {
        VoucherLayoutRows layout(db());
        layout.clear();
        layout.field(layout.layout(225, 160), u"审批"_s, 15, 125, 120);
        VoucherClaimRows claims(db());
        const qint64 claim = claims.claim(u"现金"_s);
        // The two steps are given different days and nothing else but their order, yet they name
        // different people, so the name depends on the date of the step.
        claims.step(claim, 1, u"2022-05-01"_s);
        claims.step(claim, 2, u"2026-12-02"_s);
        QCOMPARE(filled(claim).trail[0].text, u"审批:工程部 吴刚 / 工程部 周杰"_s);
    }

    // Each row makes the layout too small in one way and expects exactly one problem. The cells
    // column tells how much is still filled in.
    void tooSmall_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("verticals");
        QTest::addColumn<bool>("withTax");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("problem");
        // The lines that fit are still shown: two of the three.
        QTest::newRow("more lines than rows") << 2 << 8 << true << 3 << 0 << 2 << u"报销单有 3 行明细，凭证格式只能容纳 2 行"_s;
        // Without eight vertical lines the columns can't be placed, so no line gets cells.
        QTest::newRow("seven vertical lines") << 4 << 7 << true << 1 << 0 << 0 << u"凭证格式的竖线不足 8 条，明细无法排列"_s;
        // A missing column costs only its own cell; the line is still laid out.
        QTest::newRow("no tax column") << 4 << 8 << false << 1 << 0 << 1 << u"凭证格式缺少【税额】栏"_s;
        // At six entries a line, 19 steps need 6 + 6 + 6 + 1, four lines where the voucher has
        // three.
        QTest::newRow("four trail lines") << 4 << 8 << true << 0 << 19 << 0 << u"审批记录有 4 行，凭证只能显示 3 行"_s;
    }
    void tooSmall()
    {
        QFETCH(int, rows);
        QFETCH(int, verticals);
        QFETCH(bool, withTax);
        QFETCH(int, lines);
        QFETCH(int, steps);
        QFETCH(int, cells);
        QFETCH(QString, problem);
        VoucherLayoutRows layout(db());
        layout.clear();
        const qint64 id = layout.layout(225, 160);
        layout.grid(id, rows, verticals);
        for (const QString& key : {u"摘要"_s, u"借方金额"_s, u"税额"_s, u"合计"_s})
            if (withTax || key != u"税额"_s)
                layout.field(id, key, 20, 52, 20);
        layout.field(id, u"审批"_s, 15, 125, 120);
        VoucherClaimRows claims(db());
        const qint64 claim = claims.claim(u"现金"_s);
        for (int i = 0; i < lines; ++i)
            claims.line(claim, u"行%1"_s.arg(i + 1), 10, 0);
        for (int i = 1; i <= steps; ++i)
            claims.step(claim, i);
        const VoucherModel m = filled(claim);
        QCOMPARE(m.problems, QStringList{problem});
        QCOMPARE(m.cells.size(), cells);
        // The overflow is reported, but the three lines that fit stay visible.
        if (steps)
            QVERIFY(m.trail[2].visible);
    }

    void noSuchClaim()
    {
        // The demo layout is still in place here, so the exception comes from the claim's ID and
        // not from an empty layout.
        VoucherModel m = VoucherLayoutService(db()).load().model;
        PrinterTextMeasure measure(fixture_.printer());
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, VoucherContentService(db(), measure).fill(m, 0, u"报销单"_s));
    }
};

// The printer fixture does the measuring and no widget is created, so an application object
// without a GUI is enough.
QTEST_GUILESS_MAIN(TestVoucherContentService)
#include "test_VoucherContentService.moc"
