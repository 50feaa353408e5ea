/*
 * Tests the payment request sheet at three depths: the layout helpers on hand-made steps and
 * strings, the service that turns a claim's rows into captions, figures, rules and trail entries,
 * and the window that shows and prints the result. Tests that need a filled sheet write a claim
 * through oneReportClaim and pass its ID on. The tests share one fixture with the database,
 * session, message list and recording printer, so init has to put it back before each run.
 * Positions are in millimetres, type sizes in points.
 */
#include "claims/ClaimWindows.h"
#include "claims/vouchers/PaymentRequestSheet.h"
#include "claims/vouchers/frm一事一报凭证打印.h"
#include "platform/core/AppError.h"
#include "claims/VoucherClaimRows.h"
#include "platform/focus/ChildWindow.h"
#include "platform/focus/SeenMeasure.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLocale>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
using platform::PrintCall;

using Steps = QList<PaymentRequestStep>;
using Places = QList<QPointF>;

namespace {
// An inch is 72 points or 25.4 mm, so em(11.25) is 3.96875 mm.
double em(double points) { return points * 25.4 / 72; }
// The level is a QVariant so that an invalid one can stand for a Null level. The invalid QTime
// gives midnight, and the trail prints the date alone.
PaymentRequestStep step(const QVariant& level, const QString& name = u"甲"_s)
{
    return {level, name, QDateTime(QDate(2026, 12, 2), QTime())};
}
}

class TestPaymentRequestSheet : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // Books an ordinary claim, then makes it a 一事一报 one by filling the contract columns in place.
    // The amounts are fixed; a test that needs another value updates the row again before it asks
    // for the sheet, as figures does.
    qint64 oneReportClaim(const QString& invoices, const QString& reason)
    {
        VoucherClaimRows rows(db());
        const qint64 claim = rows.claim(u"网上银行"_s);
        // The placeholders are bound in order: 票据编号, 申请付款理由, then the claim's ID. 预算 is Null here,
        // which lets figures check how a missing amount prints.
        db().exec(u"UPDATE 报销单表 SET 一事一报 = 1, 合同编号 = 'HT-9', 合同名称 = '电梯维保', 甲方 = '本公司', 乙方 = '恒通',"
                  " 出票单位 = '恒通建材', 合同总金额 = 12000, 合同已付金额 = 3000, 本次请款金额 = 2000, 合同累计付款 = 5000,"
                  " 合同剩余金额 = 7000, 预算 = NULL, 预算余额 = 800.5, 票据编号 = ?, 申请付款理由 = ?, 报批日期 = '2026-12-03'"
                  " WHERE 报销单ID = ?"_s,
                  {invoices, reason, claim});
        return claim;
    }

private slots:
    // Qt Test runs this before each test function and each data row. windowPrints counts printer
    // calls and expects no messages, so leftovers of an earlier row would make it fail.
    void init()
    {
        fixture_.reset();
        fixture_.printer().reset();
        fixture_.messages().clear();
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        fixture_.session().OrganisationName = u"星河物业"_s;
        // The windows are found and created by name in the session, so they have to be registered
        // before a test opens one.
        claims::registerWindows(fixture_.session());
    }

    // Level rows 7.408 mm apart from 207.4 mm; entries 35 mm apart from 49.2 mm.
    void trail_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<Places>("entries");
        const QVariant none;
        const double r1 = 207.4 + 7.408, r2 = 207.4 + 2 * 7.408;
        QTest::newRow("no steps") << Steps{} << QStringList{} << Places{};
        // Rows follow runs of equal levels, not distinct levels: the second 1 comes after a 2, so
        // it opens a third row at 222.216 mm instead of joining the first.
        QTest::newRow("A, B, A") << Steps{step(1), step(2), step(1)} << QStringList{u"1"_s, u"2"_s, u"1"_s}
                                 << Places{{49.2, 207.4}, {49.2, r1}, {49.2, r2}};
        // Equal levels in a run share one label, and their entries move right by 35 mm: 49.2,
        // 84.2, 119.2.
        QTest::newRow("one level") << Steps{step(1), step(1), step(1)} << QStringList{u"1"_s}
                                   << Places{{49.2, 207.4}, {84.2, 207.4}, {119.2, 207.4}};
        // A step with no level stays in the row of the step before it, so the four steps make two
        // rows of two entries.
        QTest::newRow("no level joins the row") << Steps{step(1), step(none), step(2), step(none)}
                                                << QStringList{u"1"_s, u"2"_s}
                                                << Places{{49.2, 207.4}, {84.2, 207.4}, {49.2, r1}, {84.2, r1}};
        // With no row to join, leading steps without a level open one under an empty label, and
        // the 3 then starts its own row.
        QTest::newRow("no level first") << Steps{step(none), step(none), step(3)} << QStringList{QString(), u"3"_s}
                                        << Places{{49.2, 207.4}, {84.2, 207.4}, {49.2, r1}};
    }
    void trail()
    {
        QFETCH(Steps, steps);
        QFETCH(QStringList, levels);
        QFETCH(Places, entries);
        PaymentRequestSheet s;
        // Stands in for the 37 rules of the fixed form, the number figures finds on a sheet with
        // one trail row. The trail adds its separators behind them.
        s.rules.resize(37);
        layOutPaymentRequestTrail(s, steps);
        QStringList shownLevels;
        for (const SheetText& t : s.levels)
            shownLevels << t.text;
        QCOMPARE(shownLevels, levels);
        // The sizes are compared first, as a mismatch ends the test here and keeps the loop below
        // within both lists.
        QCOMPARE(s.entries.size(), entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QVERIFY(qAbs(s.entries[i].left - entries[i].x()) < 1e-9);
            QVERIFY(qAbs(s.entries[i].top - entries[i].y()) < 1e-9);
            QCOMPARE(s.entries[i].text, u"甲 2026/12/02"_s);
        }
        // A separator between each two rows, midway, from border to border.
        QCOMPARE(s.rules.size(), 37 + qMax<qsizetype>(0, levels.size() - 1));
        // Separator r follows the fixed rules at index 36 + r. For a first row at 207.4 mm it lies
        // at 212.956 mm, three quarters of the way to the next row at 214.808 mm.
        for (qsizetype r = 1; r < levels.size(); ++r) {
            const SheetLine& l = s.rules[36 + r];
            QCOMPARE(l.x1, 15.1);
            QCOMPARE(l.x2, 191.1);
            QVERIFY(qAbs(l.y1 - (s.levels[r - 1].top + 5.556)) < 1e-9);
        }
    }

    void printLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << u"abc"_s << 5.0 << QStringList{u"abc"_s};
        // The character that reaches the limit still belongs to its line: c brings the width to 3,
        // so abc is closed and d begins the next line.
        QTest::newRow("reaching the limit stays") << u"abcdefg"_s << 3.0 << QStringList{u"abc"_s, u"def"_s, u"g"_s};
        QTest::newRow("line break") << u"ab\r\ncd"_s << 10.0 << QStringList{u"ab"_s, u"cd"_s};
        // A break with nothing after it adds no empty line.
        QTest::newRow("break at the end") << u"ab\r\n"_s << 10.0 << QStringList{u"ab"_s};
        // The first line is full at c, before the line feed is read. The feed then takes one unit
        // of the second line, so d and e fill that one to 3 and f is left over.
        QTest::newRow("leading line feed counts, then is dropped") << u"abc\ndef"_s << 3.0 << QStringList{u"abc"_s, u"de"_s, u"f"_s};
    }
    void printLines()
    {
        QFETCH(QString, text);
        QFETCH(double, limit);
        QFETCH(QStringList, lines);
        // One unit a character.
        QCOMPARE(paymentRequestPrintLines(text, limit, [](const QString& s) { return double(s.size()); }), lines);
    }

    void figures()
    {
        const qint64 claim = oneReportClaim(u"FP-1"_s, u"维保款"_s);
        // One finished step and one pending step, whose level, date and approver are Null. The
        // second entry therefore can't take its name from the row and gets it from the post.
        db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 层次, 审批日期, 审批人) VALUES"
                  " (?, '0104', 'GW011', 1, 1, '2026-12-04', '张三'), (?, '0104', 'GW011', 2, NULL, NULL, NULL)"_s,
                  {claim, claim});
        db().exec(u"UPDATE 报销单表 SET 合同剩余金额 = -1234.5 WHERE 报销单ID = ?"_s, {claim});
        PrinterTextMeasure measure(fixture_.printer());
        const PaymentRequestSheet s = PaymentRequestService(db()).sheet(claim, u"星河物业"_s, measure);
        QCOMPARE(s.captions.size(), 30);
        QCOMPARE(s.figures.size(), 23);
        // The step without a level joins the row of level 1, so the trail has one row and adds no
        // separator to the fixed rules.
        QCOMPARE(s.rules.size(), 37);
        QCOMPARE(s.captions[0].text, u"星河物业"_s);
        QCOMPARE(s.captions[20].text, u"合同剩余金额"_s);
        // The claim number is read back from the table because oneReportClaim returns only the ID.
        QCOMPARE(s.figures[21].text, db().scalar(u"SELECT '№' || 报销单编号 FROM 报销单表 WHERE 报销单ID = ?"_s, {claim}).toString());
        QCOMPARE(s.figures[0].text, u"HT-9"_s);
        QCOMPARE(s.figures[7].text, u"工程部"_s);
        // Amounts in the currency form, a negative one with its sign after the symbol.
        QCOMPARE(s.figures[8].text, u"¥12,000.00"_s);
        QCOMPARE(s.figures[9].text, u"0.00"_s);   // Null budget
        QCOMPARE(s.figures[15].text, u"¥-1,234.50"_s);
        QCOMPARE(s.figures[16].text, u"0.00"_s);
        QCOMPARE(s.figures[17].top, 137.054);
        QCOMPARE(s.entries.size(), 2);
        QCOMPARE(s.entries[0].text, u"张三 2026/12/04"_s);
        QCOMPARE(s.entries[1].text, u"吴刚 "_s);   // pending: the post's current holder
    }

    void unknownClaim()
    {
        PrinterTextMeasure measure(fixture_.printer());
        // No claim has the ID 0, and the service answers with a RuleError instead of an empty
        // sheet.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, PaymentRequestService(db()).sheet(0, {}, measure));
    }

    void windowPrints_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("printed") << true;
        QTest::newRow("dialog cancelled") << false;
    }
    void windowPrints()
    {
        QFETCH(bool, accept);
        // 45 characters at 11.25 pt are about 178 mm: two lines from 135.0 mm.
        const QString invoices = QString(45, u'票');
        const qint64 claim = oneReportClaim(invoices, u"短理由"_s);
        openPaymentRequestSheet(fixture_.session(), nullptr, claim);
        // The lookup is by name, so the cast holds only while this name is registered for this
        // class.
        const QPointer<frm一事一报凭证打印> w =
            static_cast<frm一事一报凭证打印*>(fixture_.session().windows().find(u"frm一事一报凭证打印"_s));
        // Filling may finish after the opening call returns, so this runs the event loop until the
        // sheet is ready.
        QTRY_VERIFY(w->sheetFilled());
        QVERIFY(fixture_.messages().shown.isEmpty());
        // The dialog's answer must be set before the click, since the click asks for the printer
        // setup before it returns.
        fixture_.printer().setupAccepts = accept;
        w->findChild<QPushButton*>(u"Command1"_s)->click();
        platform::RecordingPrinter& printer = fixture_.printer();
        QCOMPARE(printer.setupCalls, 1);
        if (!accept) {
            QVERIFY(printer.calls.isEmpty());
            delete w;
            return;
        }
        QCOMPARE(printer.documents(), 1);
        const QList<PrintCall> texts = printer.callsOf(PrintCall::Kind::Text);
        // The title centred on the page, in its own bold font.
        QCOMPARE(texts[1].text, u"付款申请书"_s);
        // Five characters at 15 pt are 26.458 mm wide, which puts the title's left edge at 91.771
        // mm on the 210 mm page.
        QVERIFY(qAbs(texts[1].x - (210 - 5 * em(15)) / 2) < 1e-6);
        QVERIFY(texts[1].bold);
        // The invoice numbers wrapped at 140 mm from 135.0 mm, 1.2 lines apart.
        const double l = em(11.25);
        qsizetype first = -1;
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (texts[i].text.startsWith(u'票') && first < 0)
                first = i;
        QVERIFY(first >= 0);
        QCOMPARE(texts[first].y, 135.0);
        // The line pitch is 3.96875 × 1.2 = 4.7625 mm, so the second line starts at 139.7625 mm.
        QVERIFY(qAbs(texts[first + 1].y - (135.0 + l + l / 5)) < 1e-6);
        // Joined again, the 36 and 9 characters give the whole text, so the wrap neither drops nor
        // repeats one.
        QCOMPARE(texts[first].text + texts[first + 1].text, invoices);
        QCOMPARE(texts[first].text.size(), 36);   // 35 characters are 138.9 mm, the 36th reaches 140
        QCOMPARE(printer.callsOf(PrintCall::Kind::Line).first().drawWidth, 6);
        QCOMPARE(w->sheet().figures[PaymentRequestSheet::invoiceFigure].top, 135.0);
        delete w;
    }

    // In a main window's area that shows the top of the sheet only, the
    // keys start on 打印, in view, and Tab brings each arrow button on the
    // sheet into the frame, where Space acts on it.
    void theKeysReachTheArrowButtons()
    {
        QMdiArea area;
        area.resize(900, 520);
        area.show();
        // Key presses go to the focus widget, and only an active window holds the focus.
        testing::drive::makeActive(&area);
        const QPointer<frm一事一报凭证打印> w =
            static_cast<frm一事一报凭证打印*>(fixture_.session().windows().instance(u"frm一事一报凭证打印"_s, &area));
        // The claim is set before the window is shown, so the sheet has something to fill itself
        // from.
        w->setClaimId(oneReportClaim(u"FP-1"_s, u"维保款"_s));
        platform::showInArea(&area, w);
        QTRY_VERIFY(w->sheetFilled());
        QTRY_COMPARE(QApplication::focusWidget(), w->findChild<QWidget*>(u"Command1"_s));
        QVERIFY(platform::seesWork(QApplication::focusWidget()));
        testing::drive::keyAtFocus(Qt::Key_Tab);   // 关闭
        const double type = w->sheet().figures[PaymentRequestSheet::invoiceFigure].font.size;
        // The list is the tab order itself: one Tab per pass must land on the next name, already
        // scrolled into view.
        for (const QString& name : {u"Command4(0)"_s, u"Command4(1)"_s, u"Command3(0)"_s, u"Command3(1)"_s}) {
            testing::drive::keyAtFocus(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QCOMPARE(focus->objectName(), name);
            QVERIFY2(platform::seesWork(focus), qPrintable(name));
            if (name == u"Command4(0)"_s) {
                testing::drive::keyAtFocus(Qt::Key_Space);   // smaller type for the invoice numbers
                QCOMPARE(w->sheet().figures[PaymentRequestSheet::invoiceFigure].font.size, type - 1);
            }
        }
        // The sheet moves inside its frame, so a negative y means that its top has gone above the
        // frame's edge.
        QVERIFY(w->findChild<QWidget*>(u"Picture3"_s)->y() < 0);   // the sheet came up
        delete w;
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestPaymentRequestSheet)
#include "test_PaymentRequestSheet.moc"
