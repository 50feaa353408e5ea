#include "print/GridPrint.h"
#include "support/GuardedMain.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/grid/FlexGrid.h"
#include "platform/printing/QtPrinter.h"
#include "platform/printing/RecordingPrinter.h"
#include "support/RecordingMessages.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::FlexGrid;
using platform::PrintCall;

namespace {

constexpr int colWidth = 1500;   // twips; multiples of 15 survive the grid's pixels at 96 dpi

// A grid of `bodyRows` body rows under one caption row, the captions "列k"
// and the body cells "r<row>c<col>", in 宋体 9 pt.
void fill(FlexGrid& grid, int bodyRows, int cols, int rowHeight)
{
    grid.setFont(QFont(u"宋体"_s, 9));
    grid.setCols(cols);
    grid.setFixedCols(0);
    grid.setRows(bodyRows + 1);
    grid.setRowHeight(0, rowHeight);
    for (int k = 0; k < cols; ++k) {
        grid.setColWidth(k, colWidth);
        grid.setTextMatrix(0, k, u"列%1"_s.arg(k));
        for (int i = 1; i <= bodyRows; ++i)
            grid.setTextMatrix(i, k, u"r%1c%2"_s.arg(i).arg(k));
    }
}

// The footer texts "第p页 共M页", one per page, in order.
QStringList pageTexts(const platform::RecordingPrinter& printer)
{
    return printer.texts().filter(QRegularExpression(u"^第\\d+页 共\\d+页$"_s));
}

// Per page, how far the footer's closing rule (the page's last horizontal
// rule) lies below the top rule of the page's last row.
QList<double> closingRuleGaps(const platform::RecordingPrinter& printer)
{
    QList<double> gaps;
    for (int p = 1; p <= printer.callsOf(PrintCall::Kind::NewPage).size() + 1; ++p) {
        QList<double> ys;
        for (const PrintCall& c : printer.callsOf(PrintCall::Kind::Line))
            if (c.page == p && c.y == c.y2)
                ys << c.y;
        if (ys.size() < 2) {
            gaps << -1;
            continue;
        }
        const double closing = ys.takeLast();
        gaps << closing - *std::max_element(ys.cbegin(), ys.cend());
    }
    return gaps;
}

bool isVertical(const PrintCall& c)
{
    return c.kind == PrintCall::Kind::Line && c.x == c.x2 && c.y != c.y2;
}

} // namespace

class TestGridPrint : public QObject {
    Q_OBJECT

    platform::RecordingPrinter printer_;
    testing::RecordingMessages messages_;
    platform::Clock clock_;

    void print(FlexGrid& grid, const QString& subtitle = {}, bool signLine = true, int hiddenRightCols = 0)
    {
        print::PrintGrid(printer_, messages_, clock_, grid, platform::ScaleMode::Twips, u"考评表"_s, subtitle,
                         signLine, hiddenRightCols);
    }

private slots:
    void init()
    {
        printer_.reset();
        messages_.clear();
        clock_.fix(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    }

    // The recording printer's A4 page is 11426 × 16358 twips printable; a 9 pt
    // line is 180 twips, a 16 pt one 320. The title block is reckoned at
    // 800 twips (1160 with a subtitle), the footer at 540 (360 without the
    // sign line), plus four 180-twip lines in reserve; each row is budgeted
    // its height + 45, and a page holds one row fewer than the budget allows.
    void pagination_data()
    {
        QTest::addColumn<double>("pageHeight");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("signLine");
        QTest::addColumn<int>("bodyRows");
        QTest::addColumn<QString>("rowsPerPage");
        const double a4 = platform::RecordingPrinter::a4PrintableHeight;
        // 14298 / 345 = 41 budgets: 40 rows a page
        QTest::newRow("one page") << a4 << 1 << 300 << false << true << 10 << u"10"_s;
        QTest::newRow("page exactly full") << a4 << 1 << 300 << false << true << 40 << u"40"_s;
        QTest::newRow("one row over") << a4 << 1 << 300 << false << true << 41 << u"40 1"_s;
        QTest::newRow("two full pages, no third") << a4 << 1 << 300 << false << true << 80 << u"40 40"_s;
        // 14118 / 345 = 40 budgets: 39 rows
        QTest::newRow("subtitle, no sign line") << a4 << 1 << 300 << true << false << 100 << u"39 39 22"_s;
        // 14298 / 645 = 22 budgets: 21 rows
        QTest::newRow("taller rows") << a4 << 1 << 600 << false << true << 50 << u"21 21 8"_s;
        // 9366 / 345 = 27 budgets: 26 rows
        QTest::newRow("landscape") << a4 << 2 << 300 << false << true << 30 << u"26 4"_s;
        // room 14309.5 rounds to the even 14310 = 53 × 270: 52 rows (truncating would give 51)
        QTest::newRow("room rounds half to even") << 16369.5 << 1 << 225 << false << true << 53 << u"52 1"_s;
        // 740 / 345 = 2 budgets: 1 row
        QTest::newRow("one row a page") << 2800.0 << 1 << 300 << false << true << 3 << u"1 1 1"_s;
    }
    void pagination()
    {
        QFETCH(double, pageHeight);
        QFETCH(int, orientation);
        QFETCH(int, rowHeight);
        QFETCH(bool, subtitle);
        QFETCH(bool, signLine);
        QFETCH(int, bodyRows);
        QFETCH(QString, rowsPerPage);
        printer_.setPrintableSize(platform::RecordingPrinter::a4PrintableWidth, pageHeight);
        printer_.setOrientation(orientation);
        FlexGrid grid;
        fill(grid, bodyRows, 2, rowHeight);

        print(grid, subtitle ? u"副标题"_s : QString(), signLine);

        const int pages = int(rowsPerPage.split(u' ').size());
        QStringList counted, expectedFooters;
        for (int p = 1; p <= pages; ++p) {
            counted << QString::number(printer_.textsOnPage(p).filter(QRegularExpression(u"^r\\d+c0$"_s)).size());
            expectedFooters << u"第%1页 共%2页"_s.arg(p).arg(pages);
        }
        QCOMPARE(counted.join(u' '), rowsPerPage);
        QCOMPARE(pageTexts(printer_), expectedFooters);
        QCOMPARE(printer_.callsOf(PrintCall::Kind::NewPage).size(), pages - 1);
        QCOMPARE(closingRuleGaps(printer_), QList<double>(pages, rowHeight));
        QCOMPARE(printer_.documents(), 1);
        QCOMPARE(printer_.calls.last().kind, PrintCall::Kind::EndDoc);
        QCOMPARE(printer_.textsOnPage(1).count(u"考评表"_s), 1);
        QCOMPARE(printer_.textsOnPage(pages).count(u"列1"_s), 1);   // the caption row on every page
        QVERIFY(messages_.shown.isEmpty());
        QCOMPARE(grid.row(), bodyRows);   // the last cell printed is current
        QCOMPARE(grid.col(), 1);
    }

    // Column 0 merges, on paper that holds three rows a page (1500 / 345 = 4
    // budgets). Each cell of column 0 is shown as its text ("_" for empty) and
    // the number of rows its rules span; pages are separated by "|".
    void merges_data()
    {
        QTest::addColumn<QString>("texts");
        QTest::addColumn<QString>("printed");
        QTest::newRow("run then other text") << u"A A B"_s << u"A2 B1"_s;
        QTest::newRow("run ends at the last row") << u"B A A"_s << u"B1 A2"_s;
        QTest::newRow("no equal neighbours") << u"A B A"_s << u"A1 B1 A1"_s;
        QTest::newRow("run across a page end") << u"A A A A A"_s << u"A3 | A2"_s;
        QTest::newRow("run starting on a page's last row") << u"A A B B"_s << u"A2 B1 | B1"_s;
        QTest::newRow("empty texts never merge") << u"_ _ A A"_s << u"_1 _1 A1 | A1"_s;
    }
    void merges()
    {
        QFETCH(QString, texts);
        QFETCH(QString, printed);
        const int h = 300;
        printer_.setPrintableSize(platform::RecordingPrinter::a4PrintableWidth, 3560);
        const QStringList cells = texts.split(u' ');
        FlexGrid grid;
        fill(grid, int(cells.size()), 2, h);
        grid.setMergeCol(0, true);
        for (int i = 0; i < cells.size(); ++i)
            grid.setTextMatrix(i + 1, 0, cells[i] == u"_"_s ? QString() : cells[i]);

        print(grid);

        // Column 0's left rules: the first on each page is the caption's.
        const double x0 = (printer_.scaleWidth() - 2 * colWidth) / 2;
        QStringList pages;
        for (int p = 1; p <= printer_.callsOf(PrintCall::Kind::NewPage).size() + 1; ++p) {
            QStringList shown;
            bool caption = true;
            for (const PrintCall& rule : printer_.calls) {
                if (rule.page != p || !isVertical(rule) || rule.x != x0)
                    continue;
                if (std::exchange(caption, false))
                    continue;
                const double top = std::min(rule.y, rule.y2), bottom = std::max(rule.y, rule.y2);
                QString text = u"?"_s;
                for (const PrintCall& t : printer_.callsOf(PrintCall::Kind::Text))
                    if (t.page == p && t.x == x0 + 45 && t.y > top && t.y < bottom)
                        text = t.text.isEmpty() ? u"_"_s : t.text;
                shown << text + QString::number((bottom - top) / h);
            }
            pages << shown.join(u' ');
        }
        QCOMPARE(pages.join(u" | "_s), printed);
    }

    void alignment_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("flushRight");
        for (int code : {0, 1, 2, 4, 6, 8, 9})
            QTest::newRow(qPrintable(u"alignment %1"_s.arg(code))) << code << false;
        QTest::newRow("alignment 7") << 7 << true;
    }
    void alignment()
    {
        QFETCH(int, code);
        QFETCH(bool, flushRight);
        FlexGrid grid;
        fill(grid, 1, 2, 300);
        grid.setColAlignment(1, code);
        grid.setTextMatrix(1, 1, u"12345"_s);   // 450 twips wide

        print(grid);

        const double x1 = (printer_.scaleWidth() - 2 * colWidth) / 2 + colWidth;
        double bodyX = -1, captionX = -1;
        for (const PrintCall& t : printer_.callsOf(PrintCall::Kind::Text)) {
            if (t.text == u"12345"_s)
                bodyX = t.x;
            if (t.text == u"列1"_s)
                captionX = t.x;
        }
        QCOMPARE(bodyX, flushRight ? x1 + colWidth - 450 - 45 : x1 + 45);
        QCOMPARE(captionX, x1 + (colWidth - 270) / 2.0);   // captions are always centred
    }

    // Body rows are drawn as high as the caption row and their texts centred
    // in them; rows past the first fixed one and hidden rows print as body rows.
    void everyBodyRowAsHighAsTheCaptions()
    {
        FlexGrid grid;
        fill(grid, 3, 1, 300);
        grid.setFixedRows(2);
        grid.setRowHeight(1, 600);
        grid.setRowHeight(2, 0);

        print(grid);

        QList<double> tops;
        for (const PrintCall& c : printer_.callsOf(PrintCall::Kind::Text))
            if (c.text.startsWith(u'r'))
                tops << c.y - (300 - 180) / 2.0;
        QCOMPARE(tops.size(), 3);
        QCOMPARE(tops[1] - tops[0], 300.0);
        QCOMPARE(tops[2] - tops[1], 300.0);
    }

    void hiddenRightColumnsLeftOut()
    {
        FlexGrid grid;
        fill(grid, 2, 5, 300);

        print(grid, {}, true, 2);

        const QStringList texts = printer_.texts();
        QVERIFY(texts.contains(u"列2"_s));
        QVERIFY(!texts.contains(u"列3"_s));
        QVERIFY(!texts.contains(u"r1c3"_s));
        const double left = (printer_.scaleWidth() - 3 * colWidth) / 2;
        double rightmost = 0;
        for (const PrintCall& c : printer_.callsOf(PrintCall::Kind::Line))
            rightmost = std::max({rightmost, c.x, c.x2});
        QCOMPARE(rightmost, left + 3 * colWidth);
    }

    void footerCarriesTheClocksDate()
    {
        FlexGrid grid;
        fill(grid, 1, 1, 300);
        print(grid, {}, false);
        QVERIFY(printer_.texts().contains(u"打印日期 2024-03-05"_s));
        QVERIFY(!printer_.texts().join(QString()).contains(u"审核"_s));
    }

    void tooWideTable_data()
    {
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("printed");
        QTest::newRow("exactly as wide") << 3000.0 << int(platform::Answer::Yes) << false << true;
        QTest::newRow("wider, change settings") << 2999.0 << int(platform::Answer::Yes) << true << false;
        QTest::newRow("wider, print anyway") << 2999.0 << int(platform::Answer::No) << true << true;
    }
    void tooWideTable()
    {
        QFETCH(double, pageWidth);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, printed);
        printer_.setPrintableSize(pageWidth, platform::RecordingPrinter::a4PrintableHeight);
        messages_.answers << platform::Answer(answer);
        FlexGrid grid;
        fill(grid, 1, 2, 300);

        print(grid);

        QCOMPARE(messages_.shown.size(), asked ? 1 : 0);
        if (asked) {
            const platform::Message& m = messages_.shown.first();
            QCOMPARE(m.text, u"纸张宽度不够，请设置更宽的纸张或把纸张改成横向打印\r\n是否要修改打印设置？"_s);
            QCOMPARE(m.buttons, platform::Buttons::YesNo);
            QCOMPARE(m.title, platform::programTitle());
        }
        QCOMPARE(printer_.documents(), printed ? 1 : 0);
        if (printed) {   // the table starts at the left margin, or left of it
            const PrintCall first = printer_.callsOf(PrintCall::Kind::Line).first();
            QCOMPARE(first.x, (pageWidth - 3000) / 2);
        } else {
            QVERIFY(printer_.calls.isEmpty());
        }
    }

    // With no body rows: one page with the head and the footer, the closing
    // rule right under the caption row.
    void gridWithoutBodyRows()
    {
        FlexGrid grid;
        fill(grid, 0, 2, 300);

        print(grid);

        QCOMPARE(pageTexts(printer_), QStringList{u"第1页 共1页"_s});
        QCOMPARE(closingRuleGaps(printer_), QList<double>{300});
        QVERIFY(printer_.texts().contains(u"列1"_s));
        QVERIFY(printer_.texts().filter(QRegularExpression(u"^r\\d"_s)).isEmpty());
        QCOMPARE(printer_.callsOf(PrintCall::Kind::NewPage).size(), 0);
        QCOMPARE(printer_.documents(), 1);
        QVERIFY(messages_.shown.isEmpty());
    }

    // Paper too short for one row, or no column to print: a message, no document.
    void refused_data()
    {
        QTest::addColumn<double>("pageHeight");
        QTest::addColumn<int>("hiddenRightCols");
        QTest::addColumn<QString>("text");
        const QString tooShort = u"纸张高度不够，一页连一行表格也打印不下，请设置更高的纸张或把纸张改成纵向打印"_s;
        QTest::newRow("room for one budget") << 2500.0 << 0 << tooShort;   // 440 / 345 = 1
        QTest::newRow("room below nothing") << 1000.0 << 0 << tooShort;    // negative room
        QTest::newRow("every column hidden") << 16358.0 << 2 << u"表格没有可打印的列"_s;
        QTest::newRow("more hidden than there are") << 16358.0 << 3 << u"表格没有可打印的列"_s;
    }
    void refused()
    {
        QFETCH(double, pageHeight);
        QFETCH(int, hiddenRightCols);
        QFETCH(QString, text);
        printer_.setPrintableSize(platform::RecordingPrinter::a4PrintableWidth, pageHeight);
        FlexGrid grid;
        fill(grid, 5, 2, 300);

        print(grid, {}, true, hiddenRightCols);

        QCOMPARE(messages_.texts(), QStringList{text});
        QCOMPARE(messages_.shown.first().buttons, platform::Buttons::Ok);
        QVERIFY(printer_.calls.isEmpty());
    }

    void gridWithoutCaptionRowFailsBeforePrinting()
    {
        FlexGrid grid;
        fill(grid, 0, 2, 300);
        grid.setRows(0);
        QVERIFY_THROWS_EXCEPTION(platform::AppError, print(grid));
        QVERIFY(printer_.calls.isEmpty());
    }

    // The whole road on Qt's printer: a PDF whose text pdftotext reads back.
    void printsToPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"grid.pdf"_s);
        platform::QtPrinter printer;
        printer.setOutputPdf(pdf);
        FlexGrid grid;
        fill(grid, 150, 4, 300);

        print::PrintGrid(printer, messages_, clock_, grid, platform::ScaleMode::Twips, u"合同付款清单"_s,
                         u"合同编号 HT-001"_s, true, 0);

        QVERIFY(messages_.shown.isEmpty());
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
            QFAIL("pdftotext (Debian package poppler-utils) is missing or failed");
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QStringList pages = text.split(u'\f');
        if (pages.last().trimmed().isEmpty())
            pages.removeLast();
        QVERIFY2(pages.size() >= 2, qPrintable(text.left(2000)));
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY2(pages[p].contains(u"合同付款清单"_s), qPrintable(pages[p]));
            QVERIFY2(pages[p].contains(u"第%1页 共%2页"_s.arg(p + 1).arg(pages.size())), qPrintable(pages[p]));
            QVERIFY(pages[p].contains(u"打印日期 2024-03-05"_s));
        }
        QVERIFY(text.contains(u"r150c3"_s));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestGridPrint)
#include "test_GridPrint.moc"
