#include "claims/vouchers/VoucherContentService.h"
#include "claims/vouchers/VoucherLayoutService.h"
#include "claims/vouchers/VoucherPrint.h"
#include "platform/core/AppError.h"
#include "claims/VoucherClaimRows.h"
#include "claims/VoucherLayoutRows.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
using platform::PrintCall;

namespace {
double em(double points) { return points * 25.4 / 72; }

struct Printed {
    QString text;
    double x, y;
    QString font;
    double size;
    bool bold;
};
}

class TestVoucherPrint : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // A voucher of two rows: a title, a note, the payee, the line keys at
    // 9 pt, the totals and the trail; a cash claim of two lines, one of them
    // with a summary too wide for its column (`wide`), and one answered step.
    VoucherModel sample(const QString& wide = u"一二三四五六七八九十一二三四五六七八九十一"_s)
    {
        VoucherLayoutRows layout(db());
        layout.clear();
        const qint64 id = layout.layout(225, 140);
        layout.grid(id, 2);
        layout.text(id, u"付 款 凭 证"_s, 95, 8, u"黑体"_s, 18, 1);
        layout.text(id, u"金额单位：元"_s, 185, 44, u"宋体"_s, 9, QVariant());
        layout.field(id, u"报销人"_s, 150, 125, 30, 10.5);
        layout.field(id, u"单位(个人)"_s, 15, 39, 22, 10.5);
        layout.lineKeys(id);
        layout.field(id, u"合计(大写)"_s, 15, 117, 130, 10.5, u"楷体"_s);
        layout.field(id, u"审批"_s, 15, 125, 120);
        VoucherClaimRows claims(db());
        const qint64 claim = claims.claim(u"现金"_s);
        claims.line(claim, u"办公用品"_s, 480, 20);
        claims.line(claim, wide, 100, QVariant());
        claims.step(claim, 1);
        VoucherModel m = VoucherLayoutService(db()).load().model;
        PrinterTextMeasure measure(fixture_.printer());
        VoucherContentService(db(), measure).fill(m, claim, u"报销单"_s);
        return m;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.printer().reset();
    }

    void sampleVoucher()
    {
        const VoucherModel m = sample();
        platform::RecordingPrinter& printer = fixture_.printer();
        printer.reset();
        printVoucher(m, printer);

        const QString s = u"宋体"_s;
        const QString wide = u"一二三四五六七八九十一二三四五六七八九十一"_s;
        // 21 characters at 9 pt in a 50 mm column: 50 / 3.175 − 1 = 14.7, so 15 on the first line.
        const QList<Printed> expected{
            {u"付 款 凭 证"_s, 95, 8, u"黑体"_s, 18, true},
            {u"金额单位：元"_s, 185, 44, s, 9, false},
            {u"报销人:吴刚"_s, 150, 125, s, 10.5, false},
            {u"受 款 人:"_s, 15, 39, s, 10.5, false},
            {u"摘要"_s, 30, 52, s, 9, false},
            {u"科目代码"_s, 65, 52, s, 9, false},
            {u"科目名称"_s, 97, 52, s, 9, false},
            {u"借方金额"_s, 132, 52, s, 9, false},
            {u"税额"_s, 176, 52, s, 9, false},
            {u"合计"_s, 198, 52, s, 9, false},
            {u"合计(大写):陆佰圆整"_s, 15, 117, u"楷体"_s, 10.5, false},
            {u"审批:工程部 吴刚"_s, 15, 125, s, 9, false},
            {u"办公用品"_s, 11, 60, s, 9, false},
            {wide.left(15), 11, 67, s, 9, false},
            {wide.mid(15), 11, 67 + em(9), s, 9, false},
            {u"990001"_s, 61, 60, s, 9, false},
            {u"990001"_s, 61, 68, s, 9, false},
            {u"测试科目"_s, 86, 60, s, 9, false},
            {u"测试科目"_s, 86, 68, s, 9, false},
            {u"480.00"_s, 126, 60.25, s, 9, false},
            {u"100.00"_s, 126, 68.25, s, 9, false},
            {u"20.00"_s, 171, 60.25, s, 9, false},
            {u"0.00"_s, 171, 68.25, s, 9, false},
            {u"500.00"_s, 191, 60.25, s, 9, false},
            {u"100.00"_s, 191, 68.25, s, 9, false},
            {u"吴刚"_s, 37.5, 39 - em(10.5) / 2, s, 10.5, false},
            {u"580.00"_s, 126, 117, u"楷体"_s, 10.5, false},
            {u"20.00"_s, 171, 117, u"楷体"_s, 10.5, false},
            {u"600.00"_s, 191, 117, u"楷体"_s, 10.5, false},
        };
        const QList<PrintCall> texts = printer.callsOf(PrintCall::Kind::Text);
        QCOMPARE(printer.texts().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const Printed& e = expected[i];
            const PrintCall& c = texts[i];
            QCOMPARE(c.text, e.text);
            QVERIFY2(qAbs(c.x - e.x) < 1e-6 && qAbs(c.y - e.y) < 1e-6, qPrintable(c.text));
            QCOMPARE(c.fontName, e.font);
            QCOMPARE(c.fontSize, e.size);
            QCOMPARE(c.bold, e.bold);
        }
        // Nothing hidden reaches the paper: no design captions, no trail key.
        for (const QString& hidden : {u"对方单位1"_s, u"小写金额"_s, u"受款人2"_s, u"审批1"_s, u"审批"_s})
            QVERIFY(!printer.texts().contains(hidden));
        // The ruled lines, in millimetres, with their widths; one page.
        const QList<PrintCall> lines = printer.callsOf(PrintCall::Kind::Line);
        QCOMPARE(lines.size(), 4 + 8);
        QCOMPARE(lines[0].x, 10.0);
        QCOMPARE(lines[0].y2, 50.0);
        QCOMPARE(lines[11].x, 215.0);
        QCOMPARE(lines[11].y2, 74.0);
        QCOMPARE(printer.documents(), 1);
        QCOMPARE(printer.callsOf(PrintCall::Kind::EndDoc).first().page, 1);
    }

    // A summary too wide for its column breaks into its two lines between
    // whole characters: an emoji where the first line would end goes to the
    // second whole.
    void aWideSummaryBreaksBetweenWholeCharacters()
    {
        // 21 characters, the emoji the 15th: 15 of the 22 units fit the first line.
        const QString wide = u"一二三四五六七八九十一二三四😀五六七八九十"_s;
        const VoucherModel m = sample(wide);
        platform::RecordingPrinter& printer = fixture_.printer();
        printer.reset();
        printVoucher(m, printer);
        const QStringList texts = printer.texts();
        QVERIFY(texts.contains(wide.left(14)));
        QVERIFY(texts.contains(wide.mid(14)));
        for (const QString& t : texts)
            QVERIFY2(t.isValidUtf16(), qPrintable(t));
    }

    // A layout wider than the paper turns it for the voucher, and the
    // user's orientation is back afterwards; one too wide either way is
    // refused before anything is printed.
    void paperTurnsForAWideLayout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("orientationWhilePrinting");
        QTest::addColumn<bool>("refused");
        QTest::newRow("fits portrait") << 180.0 << 1 << false;
        QTest::newRow("the demo's 225 mm") << 225.0 << 2 << false;
        QTest::newRow("fits neither way") << 400.0 << 0 << true;
    }
    void paperTurnsForAWideLayout()
    {
        QFETCH(double, width);
        QFETCH(int, orientationWhilePrinting);
        QFETCH(bool, refused);
        struct Probe : platform::RecordingPrinter {
            int atEnd = 0;
            void endDoc() override
            {
                atEnd = orientation();
                RecordingPrinter::endDoc();
            }
        } printer;
        VoucherModel m = sample();
        m.width = width;
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, printVoucher(m, printer));
            QVERIFY(printer.calls.isEmpty());
        } else {
            printVoucher(m, printer);
            QCOMPARE(printer.atEnd, orientationWhilePrinting);
        }
        QCOMPARE(printer.orientation(), 1);
    }

    void incompleteVoucherIsNotPrinted()
    {
        VoucherModel m = sample();
        m.problems << u"报销单有 3 行明细，凭证格式只能容纳 2 行"_s;
        fixture_.printer().reset();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, printVoucher(m, fixture_.printer()));
        QVERIFY(fixture_.printer().calls.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVoucherPrint)
#include "test_VoucherPrint.moc"
