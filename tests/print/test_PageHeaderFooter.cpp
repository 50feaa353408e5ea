/*
 * Draws the page header and footer of a printed grid on a recording printer and compares the
 * recorded calls with positions worked out by hand in twips. The height estimates are tested
 * apart, since they measure without drawing. A _data function supplies the rows for the test of
 * the same name, and textCall looks up a recorded text so that its place and font can be checked.
 * The tests share one printer, which init resets, so expected texts and rule counts cover one data
 * row's calls only.
 */
#include "print/PageHeaderFooter.h"
#include "support/GuardedMain.h"

#include "platform/grid/FlexGrid.h"
#include "platform/printing/RecordingPrinter.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::PrintCall;

// On the recording printer (11426 × 16358 twips printable) a line of 9 pt is
// 180 twips high, of 16 pt 320; a CJK character is one line high and wide,
// any other character half that.
class TestPageHeaderFooter : public QObject {
    Q_OBJECT

    platform::RecordingPrinter printer_;

    // Returns the first recorded text call that matches exactly. Without a match it logs the text
    // and returns a default call, so the caller goes on to compare default values, and the log
    // line tells which text was absent.
    PrintCall textCall(const QString& text) const
    {
        for (const PrintCall& c : printer_.callsOf(PrintCall::Kind::Text))
            if (c.text == text)
                return c;
        qWarning() << "not printed:" << text;
        return {};
    }

private slots:
    void init() { printer_.reset(); }

    void heightEstimates_data()
    {
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("titleHeight");
        QTest::newRow("no subtitle") << false << 9.0 << 800.0;   // 320 × 1.5 + 320
        QTest::newRow("9 pt subtitle") << true << 9.0 << 1160.0;  // + 2 × 180
        // A 12 pt line is 12 × 20 = 240 twips high, so the subtitle adds 2 × 240 to the 800.
        QTest::newRow("12 pt subtitle") << true << 12.0 << 1280.0;
    }
    void heightEstimates()
    {
        QFETCH(bool, subtitle);
        QFETCH(double, fontSize);
        QFETCH(double, titleHeight);
        QCOMPARE(print::GetTitleBlockHeight(printer_, subtitle, u"宋体"_s, fontSize), titleHeight);
        // Bold must be off again after measuring, or the text printed next would come out bold.
        QVERIFY(!printer_.fontBold());
        // At 20 twips to the point, 9 pt gives 3 × 180 = 540 with the flag set and 2 × 180 = 360
        // without.
        QCOMPARE(print::GetFooterBlockHeight(printer_, true, u"宋体"_s, fontSize), 3 * fontSize * 20);
        QCOMPARE(print::GetFooterBlockHeight(printer_, false, u"宋体"_s, fontSize), 2 * fontSize * 20);
        QVERIFY(printer_.calls.isEmpty());
    }

    // The titles are centred on the page; the caption row starts one grid
    // line below the empty line after the title, or below the subtitle.
    void header_data()
    {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("hiddenRightCols");
        QTest::addColumn<double>("captionTop");
        QTest::addColumn<QStringList>("captions");
        // organisation title 0..320, half line, title 480..800, empty line to 1120
        QTest::newRow("no subtitle") << QString() << 0 << 1300.0 << QStringList{u"甲"_s, u"乙"_s, u"丙"_s};
        // The subtitle runs from 1120 to 1300 and one more line of 180 brings the captions to
        // 1480.
        QTest::newRow("subtitle") << u"副标题"_s << 0 << 1480.0 << QStringList{u"甲"_s, u"乙"_s, u"丙"_s};
        QTest::newRow("one column hidden") << QString() << 1 << 1300.0 << QStringList{u"甲"_s, u"乙"_s};
        // No caption and no rule is expected here, yet the returned bottom still includes the
        // row's 300.
        QTest::newRow("every column hidden") << QString() << 3 << 1300.0 << QStringList();
    }
    void header()
    {
        QFETCH(QString, subtitle);
        QFETCH(int, hiddenRightCols);
        QFETCH(double, captionTop);
        QFETCH(QStringList, captions);
        platform::FlexGrid grid;
        grid.setCols(3);
        grid.setRows(2);
        grid.setRowHeight(0, 300);
        const QStringList all{u"甲"_s, u"乙"_s, u"丙"_s};
        for (int k = 0; k < 3; ++k) {
            grid.setColWidth(k, 1500);
            grid.setTextMatrix(0, k, all[k]);
        }
        const double left = 1000;

        const double bottom = print::PrintPageHeader(printer_, u"考评表"_s, subtitle, u"宋体"_s, 9, grid,
                                                     hiddenRightCols, left);

        QCOMPARE(bottom, captionTop + 300);
        const PrintCall organisation = textCall(print::gridOrganisationTitle());
        QCOMPARE(organisation.y, 0.0);
        QVERIFY(organisation.bold);
        QCOMPARE(organisation.fontSize, 16.0);
        // Counting 320 per character is right only while the organisation title has nothing but
        // CJK characters.
        QCOMPARE(organisation.x, (11426 - print::gridOrganisationTitle().size() * 320) / 2.0);
        const PrintCall title = textCall(u"考评表"_s);
        QCOMPARE(title.y, 480.0);
        QVERIFY(!title.bold);
        QCOMPARE(title.x, (11426 - 960) / 2.0);
        if (!subtitle.isEmpty()) {
            const PrintCall sub = textCall(subtitle);
            QCOMPARE(sub.y, 1120.0);
            QCOMPARE(sub.fontSize, 9.0);
            QCOMPARE(sub.x, (11426 - 540) / 2.0);
        }
        QStringList expected{print::gridOrganisationTitle(), u"考评表"_s, QString()};   // and an empty line
        if (!subtitle.isEmpty())
            expected << subtitle;
        QCOMPARE(printer_.texts(), expected + captions);
        for (int k = 0; k < captions.size(); ++k) {
            const PrintCall c = textCall(captions[k]);
            // A one-character caption is 180 wide, so it sits 660 into its 1500 column: the second
            // one starts at 1000 + 1500 + 660 = 3160.
            QCOMPARE(c.x, left + 1500 * k + (1500 - 180) / 2.0);
            QCOMPARE(c.y, captionTop + (300 - 180) / 2.0);
        }
        // Per column: a top rule, a left rule 45 below the row, and a right rule closing the last.
        QList<PrintCall> rules = printer_.callsOf(PrintCall::Kind::Line);
        // Two visible columns give 2 × 2 + 1 = 5 rules.
        QCOMPARE(rules.size(), captions.isEmpty() ? 0 : 2 * captions.size() + 1);
        for (const PrintCall& r : rules) {
            QVERIFY(r.y == captionTop);
            // Only the closing rule, at left plus the width of the visible columns, ends with the
            // row; the other vertical ones go 45 further down.
            if (r.x == r.x2)
                QCOMPARE(r.y2, r.x == left + 1500 * captions.size() ? captionTop + 300 : captionTop + 345);
        }
        QCOMPARE(printer_.fontName(), u"宋体"_s);
        QVERIFY(!printer_.fontBold());
    }

    void footer_data()
    {
        QTest::addColumn<bool>("signLine");
        QTest::addColumn<int>("pageNo");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QString>("pageText");
        QTest::newRow("with sign line") << true << 3 << 12 << u"第3页 共12页"_s;
        QTest::newRow("without sign line") << false << 1 << 1 << u"第1页 共1页"_s;
    }
    void footer()
    {
        QFETCH(bool, signLine);
        QFETCH(int, pageNo);
        QFETCH(int, pageCount);
        QFETCH(QString, pageText);
        // The footer call takes no font size, so the printer's current one decides the 180 line
        // height used below.
        printer_.setFontSize(9);
        const double left = 2000, width = 6000, bottom = 9000;

        print::PrintPageFooter(printer_, QDate(2024, 3, 5), width, left, signLine, pageNo, pageCount, bottom);

        const QList<PrintCall> rules = printer_.callsOf(PrintCall::Kind::Line);
        QCOMPARE(rules.size(), 1);
        QCOMPARE(QList<double>({rules[0].x, rules[0].y, rules[0].x2, rules[0].y2}),
                 QList<double>({left, bottom, left + width, bottom}));
        // "打印日期 2024-03-05": 4 CJK, 11 others = 1710 twips, flush with the table's right edge
        const PrintCall date = textCall(u"打印日期 2024-03-05"_s);
        QCOMPARE(date.x, left + width - 1710);
        QCOMPARE(date.y, bottom + 180);
        const QString sign = u"审核                制单              "_s;
        QCOMPARE(printer_.texts().contains(sign), signLine);
        if (signLine) {   // 4 CJK + 30 blanks = 3420 twips, at 40 % of the free width
            QCOMPARE(textCall(sign).x, (11426 - 3420) / 2.5);
            QCOMPARE(textCall(sign).y, bottom + 180);
        }
        const PrintCall page = textCall(pageText);
        // The page number is centred on the page and not on the table, and stands on the last
        // printable line whatever bottom is.
        QCOMPARE(page.x, (11426 - printer_.textWidth(pageText)) / 2);
        QCOMPARE(page.y, 16358.0 - 180);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestPageHeaderFooter)
#include "test_PageHeaderFooter.moc"
