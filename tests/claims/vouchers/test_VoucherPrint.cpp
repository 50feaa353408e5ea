#include "claims/vouchers/VoucherContentService.h"
#include "claims/vouchers/VoucherLayoutService.h"
#include "claims/vouchers/VoucherPrint.h"
#include "platform/core/AppError.h"
#include "platform/core/Money.h"
#include "claims/VoucherClaimRows.h"
#include "claims/VoucherLayoutRows.h"
#include "support/TestDb.h"

#include <QMap>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace claims;
using platform::Money;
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
        // 21 characters, the emoji the 16th: 15 ideographs fill the first
        // line's 48.75 mm, and the emoji, one more, goes to the second whole.
        const QString wide = u"一二三四五六七八九十一二三四五😀六七八九十"_s;
        const VoucherModel m = sample(wide);
        platform::RecordingPrinter& printer = fixture_.printer();
        printer.reset();
        printVoucher(m, printer);
        const QStringList texts = printer.texts();
        QVERIFY(texts.contains(wide.left(15)));
        QVERIFY(texts.contains(wide.mid(15)));
        for (const QString& t : texts)
            QVERIFY2(t.isValidUtf16(), qPrintable(t));
    }

    // On the demo's voucher (its fields at 10.5 pt) every text of the grid
    // and of the totals under it prints inside its cell: at its own size
    // where it fits, else a summary or an account name at 9 pt in lines
    // within its column and its row, the last ending in "…" where the row
    // holds no more, and an amount at its size in lines within its column.
    // Read from what the printer was given: its ruled lines and its texts.
    void everyGridTextPrintsInsideItsCell_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("accountName");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<bool>("summaryWhole");   // every character printed, else cut with "…"
        const QString ideographs = u"物业服务中心办公用品采购及维修材料费用报销"_s;   // 21
        QTest::newRow("what fits") << u"办公用品"_s << u"测试科目"_s << 480.0 << 20.0 << true;
        QTest::newRow("eight-digit amounts")
            << u"办公用品"_s << u"测试科目"_s << 12345678.95 << 12345678.95 << true;
        QTest::newRow("a summary of ideographs and figures")
            << u"十二月份办公用品采购单号20261201000123456789"_s << u"测试科目"_s << 480.0 << 20.0 << true;
        QTest::newRow("a summary of two lines") << ideographs + u"一二三"_s << u"测试科目"_s << 480.0 << 20.0 << true;
        QTest::newRow("a summary longer than its row holds")
            << ideographs + ideographs + ideographs << u"测试科目"_s << 480.0 << 20.0 << false;
        QTest::newRow("a long account name and eight digits")
            << ideographs << u"管理费用－办公费－物业服务中心日常办公用品"_s << 99999999.99 << 9999999.99 << true;
    }
    void everyGridTextPrintsInsideItsCell()
    {
        QFETCH(QString, summary);
        QFETCH(QString, accountName);
        QFETCH(double, amount);
        QFETCH(double, tax);
        QFETCH(bool, summaryWhole);
        db().exec(u"INSERT INTO 财务科目 (科目代号, 科目名称) VALUES ('990002', ?)"_s, {accountName});
        VoucherClaimRows claims(db());
        const qint64 claim = claims.claim(u"现金"_s);
        claims.line(claim, summary, amount, tax, u"990002"_s);
        claims.step(claim, 1);
        VoucherModel m = VoucherLayoutService(db()).load().model;
        PrinterTextMeasure measure(fixture_.printer());
        VoucherContentService(db(), measure).fill(m, claim, u"报销单"_s);
        platform::RecordingPrinter& printer = fixture_.printer();
        printer.reset();
        printVoucher(m, printer);

        // The grid as printed: its vertical and horizontal rules.
        QList<double> xs;
        QList<double> ys;
        for (const PrintCall& l : printer.callsOf(PrintCall::Kind::Line)) {
            if (l.x == l.x2 && !xs.contains(l.x))
                xs << l.x;
            if (l.y == l.y2 && !ys.contains(l.y))
                ys << l.y;
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        QVERIFY(xs.size() == 8 && ys.size() >= 3);
        const auto column = [&xs](double x) {   // k: x inside the column between rules k and k + 1
            return int(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1;
        };
        const double totalsTop = m.field(u"合计(大写)"_s)->label.top;
        QStringList outside;
        QMap<int, QString> printedIn;   // the texts of the claim line's row, by column
        for (const PrintCall& c : printer.callsOf(PrintCall::Kind::Text)) {
            const bool inGrid = c.y > ys.first() && c.y < ys.last();
            const bool total = c.y == totalsTop && !c.text.startsWith(u"合计(大写)"_s);
            if (!inGrid && !total)
                continue;
            platform::RecordingPrinter measuring;
            measuring.setScaleMode(platform::ScaleMode::Millimeters);
            measuring.setFontSize(c.fontSize);
            const double right = c.x + measuring.textWidth(c.text);
            const double bottom = c.y + measuring.textHeight(c.text);
            const int k = column(c.x);
            const int r = int(std::upper_bound(ys.begin(), ys.end(), c.y) - ys.begin()) - 1;
            const bool across = k < 0 || k + 1 >= xs.size() || right > xs[k + 1];
            const bool below = inGrid && bottom > ys[r + 1];
            if (across || below)
                outside << u"\"%1\" (%2 pt) at %3..%4 × %5..%6"_s.arg(c.text).arg(c.fontSize).arg(c.x).arg(right)
                               .arg(c.y).arg(bottom);
            // The claim line's cells and the totals at the fields' 10.5 pt; a
            // 摘要, 科目代码 or 科目名称 too wide for it at 9 pt.
            const bool wrapped = c.fontSize == 9 && k < 3;
            if ((r >= 1 || total) && c.fontSize != 10.5 && !wrapped)
                outside << u"\"%1\" printed at %2 pt"_s.arg(c.text).arg(c.fontSize);
            if (inGrid && r == 1)
                printedIn[k] += c.text;
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
        // What the cells print is their whole text (a summary the row cannot
        // hold up to its "…").
        if (summaryWhole) {
            QCOMPARE(printedIn.value(0), summary);
        } else {
            QVERIFY(printedIn.value(0).endsWith(u"…"_s));
            QVERIFY(summary.startsWith(printedIn.value(0).chopped(1)));
        }
        QCOMPARE(printedIn.value(1), u"990002"_s);
        QCOMPARE(printedIn.value(2), accountName);
        QCOMPARE(printedIn.value(3), Money::fromValue(amount).toText());
        QCOMPARE(printedIn.value(5), Money::fromValue(tax).toText());
        // An amount wider than its column goes on with its decimal point.
        for (const PrintCall& c : printer.callsOf(PrintCall::Kind::Text))
            if (column(c.x) == 5 && c.fontSize == 10.5 && c.text != u"税额"_s && c.text != Money::fromValue(tax).toText())
                QVERIFY2(!c.text.contains(u'.') || c.text.startsWith(u'.'), qPrintable(c.text));
        QCOMPARE(printedIn.value(6), (Money::fromValue(amount) + Money::fromValue(tax)).toText());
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
