#include "evaluation/setup/Frm考评体系设置.h"
#include "evaluation/setup/ItemListPrint.h"
#include "platform/grid/FlexGrid.h"
#include "platform/printing/RecordingPrinter.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/RecordingMessages.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>

#include <QTest>

using namespace Qt::StringLiterals;
using evaluation::setup::printItemGrid;
using evaluation::setup::printItemList;
using platform::PrintCall;

// The built-in item-list printout on a printer with fixed metrics (宋体 em:
// points × 20 twips; a CJK character one em wide, others half): page
// arithmetic, the paper-width questions, tall rows and narrow columns.
class TestItemListPrint : public QObject {
    Q_OBJECT
    platform::RecordingPrinter printer_;
    testing::RecordingMessages messages_;
    testing::TestDb fixture_;

    // A grid like the item grid: 14 columns, the first 8 printed.
    static void shape(platform::FlexGrid& grid, const QList<int>& widths, int rows, int rowHeight)
    {
        grid.setFont(QFont(u"宋体"_s, 9));
        grid.setCols(14);
        grid.setRows(rows);
        for (int c = 0; c < 14; ++c)
            grid.setColWidth(c, c < widths.size() ? widths[c] : 600);
        for (int r = 0; r < rows; ++r) {
            grid.setRowHeight(r, rowHeight);
            for (int c = 0; c < 8; ++c)
                grid.setTextMatrix(r, c, r == 0 ? u"列%1"_s.arg(c) : u"%1-%2"_s.arg(r).arg(c));
        }
        grid.setColAlignment(6, 7);
    }
    QList<PrintCall> lines() const { return printer_.callsOf(PrintCall::Kind::Line); }
    static double sum(const QList<int>& widths) { return std::accumulate(widths.begin(), widths.begin() + 8, 0.0); }

private slots:
    void init()
    {
        printer_.reset();
        messages_.clear();
    }

    void paperWidth_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("orientation");   // before printing
        QTest::addColumn<QList<platform::Answer>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("orientationAfter");
        QTest::addColumn<double>("tableWidth");   // 0: nothing printed
        const QList<int> narrow{450, 900, 1500, 900, 900, 600, 600, 600};       // 6450
        const QList<int> wide{450, 1500, 3000, 1500, 3000, 6000, 900, 1650};     // 18000
        QTest::newRow("narrow grid") << narrow << 1 << QList<platform::Answer>{} << 0 << 1 << 6450.0;
        QTest::newRow("wide, landscape") << wide << 1 << QList<platform::Answer>{platform::Answer::Yes} << 1 << 2
                                         << 16358.0;
        QTest::newRow("wide, shrunk in portrait")
            << wide << 1 << QList<platform::Answer>{platform::Answer::No, platform::Answer::Yes} << 2 << 1 << 11426.0;
        QTest::newRow("wide, No and No") << wide << 1
                                         << QList<platform::Answer>{platform::Answer::No, platform::Answer::No} << 2
                                         << 1 << 0.0;
        QTest::newRow("already landscape") << wide << 2 << QList<platform::Answer>{} << 0 << 2 << 16358.0;
    }

    void paperWidth()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, orientation);
        QFETCH(QList<platform::Answer>, answers);
        QFETCH(int, questions);
        QFETCH(int, orientationAfter);
        QFETCH(double, tableWidth);
        platform::FlexGrid grid;
        shape(grid, widths, 3, 300);
        printer_.setOrientation(orientation);
        messages_.answers = {answers.cbegin(), answers.cend()};
        printItemGrid(printer_, messages_, nullptr, grid, u"物业公司"_s, u"KP01 管理处"_s);
        QCOMPARE(messages_.shown.size(), questions);
        if (questions > 0)
            QCOMPARE(messages_.shown.first().text, u"纸张宽度不够，是否要换成横向打印？"_s);
        if (questions > 1)
            QCOMPARE(messages_.shown.last().text, u"系统自动采用按比例缩小，以适应纸张宽度"_s);
        QCOMPARE(printer_.orientation(), orientationAfter);
        if (tableWidth == 0) {
            QVERIFY(printer_.calls.isEmpty());
            return;
        }
        QCOMPARE(printer_.documents(), 1);
        const PrintCall top = lines().first();
        QCOMPARE(top.y, 1140.0);   // under the two title lines
        QCOMPARE(top.x, 0.0);
        QVERIFY2(std::abs(top.x2 - tableWidth) < 1, qPrintable(QString::number(top.x2)));
        // The title lines, centred.
        const QList<PrintCall> texts = printer_.callsOf(PrintCall::Kind::Text);
        QCOMPARE(texts[0].text, u"物业公司"_s);
        QCOMPARE(texts[0].y, 140.0);
        QCOMPARE(texts[1].text, u"KP01 管理处"_s);
        QCOMPARE(texts[1].y, 660.0);
        QCOMPARE(texts[1].x, (printer_.scaleWidth() - 1320) / 2);
        // Shrinking scales the font with the columns.
        const double s = tableWidth / sum(widths);
        QVERIFY(std::abs(texts[2].fontSize - 9 * s) < 0.01);
    }

    void pagesAndATallRow()
    {
        platform::FlexGrid grid;
        const QList<int> widths{450, 900, 1500, 900, 900, 600, 600, 600};
        shape(grid, widths, 12, 3000);
        grid.setRowHeight(5, 30000);   // taller than a page
        printItemGrid(printer_, messages_, nullptr, grid, u"物业公司"_s, u"KP01"_s);
        QCOMPARE(printer_.documents(), 1);
        // 5 rows on page 1, the tall row cut on page 2, then the rest.
        QCOMPARE(printer_.page(), 0);
        const QList<PrintCall> pageEnds = printer_.callsOf(PrintCall::Kind::NewPage);
        QCOMPARE(pageEnds.size(), 3);
        QVERIFY(printer_.textsOnPage(1).contains(u"4-1"_s));
        QVERIFY(!printer_.textsOnPage(2).contains(u"列1"_s));   // the caption row only once
        QVERIFY(printer_.textsOnPage(2).contains(u"5-1"_s));
        QCOMPARE(printer_.textsOnPage(2).first(), u"物业公司"_s);
        for (const PrintCall& c : lines()) {
            if (c.page == 2)
                QVERIFY(c.y2 <= 16358 && c.y <= 16358);
        }
        // Each later page's first line is the top of its first row, under the titles.
        for (int page = 2; page <= 4; ++page) {
            for (const PrintCall& c : lines()) {
                if (c.page == page) {
                    QCOMPARE(c.y, 1140.0);
                    break;
                }
            }
        }
        QVERIFY(printer_.textsOnPage(4).contains(u"11-1"_s));
    }

    void wrappingInColumns()
    {
        platform::FlexGrid grid;
        const QList<int> widths{450, 90, 1500, 900, 900, 600, 600, 600};
        shape(grid, widths, 3, 1500);
        grid.setTextMatrix(1, 1, u"ABC"_s);                              // narrower than one character
        grid.setTextMatrix(1, 2, u"一二三四五六七八九十"_s);               // 1800 wide in a 1500 column
        grid.setTextMatrix(2, 2, u"甲乙\r\n丙"_s);
        printItemGrid(printer_, messages_, nullptr, grid, u"物业公司"_s, u"KP01"_s);
        const QStringList texts = printer_.texts();
        for (const QString& letter : {u"A"_s, u"B"_s, u"C"_s})
            QVERIFY2(texts.contains(letter), qPrintable(texts.join(u'|')));
        // 180 per character, a line ends when one more "德" would pass 1500.
        QVERIFY(texts.contains(u"一二三四五六七八"_s));
        QVERIFY(texts.contains(u"九十"_s));
        QVERIFY(texts.contains(u"甲乙"_s));
        QVERIFY(texts.contains(u"丙"_s));
        // The 权重 column is right-aligned: its right edge 45 twips inside the column.
        for (const PrintCall& c : printer_.callsOf(PrintCall::Kind::Text)) {
            if (c.text == u"1-6"_s)
                QCOMPARE(c.x + printer_.textWidth(u"1-6"_s), 450.0 + 90 + 1500 + 900 + 900 + 600 + 600 - 45);
        }
    }

    // The item grid of the evaluation system window, at the window's design
    // size, prints at the size its design gives: each column as wide as its
    // caption with its blanks in the grid's font (a blank there is narrower
    // than half an ideograph), the description column what the grid's width
    // leaves the others, at least 4500; the grid's 9 pt shrinks only as far
    // as that table is wider than a landscape page (in the main window's
    // fonts it is not: it prints at 9 pt). The screen keeps each caption
    // whole, however wide that makes a column.
    void theWindowsItemGridPrintsAtItsDesignedSize()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人力资源部"_s, u"01"_s);
        fixture_.session().user.CurrentPostCode = u"GW004"_s;
        fixture_.session().user.CurrentPostName = u"经理"_s;
        fixture_.session().OrganisationName = u"物业公司"_s;
        evaluation::setup::Frm考评体系设置 w(fixture_.session());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* grid = w.findChild<platform::FlexGrid*>(u"MS1"_s);
        QTRY_VERIFY(grid->rows() > 1);
        QCOMPARE(grid->textMatrix(1, 2), u"服务质量"_s);
        fixture_.messages().answers = {platform::Answer::Yes};   // turn to landscape
        QTest::mouseClick(w.findChild<QPushButton*>(u"Command9"_s), Qt::LeftButton);

        const platform::RecordingPrinter& printer = fixture_.printer();
        QCOMPARE(printer.documents(), 1);
        QCOMPARE(printer.orientation(), 2);
        // The design widths, measured apart from the grid: the captions and
        // their blanks as the design pads them, in the grid's font.
        const QList<std::pair<QString, int>> captions{{u"序"_s, 2},      {u"项目编号"_s, 8},
                                                      {u"项目名称"_s, 54}, {u"数据类型"_s, 5},
                                                      {u"对应客观数据"_s, 25}, {u"标准描述"_s, 37},
                                                      {u"权重"_s, 0},     {u"备注"_s, 47}};
        const QFontMetrics metrics(QFont(u"微软雅黑"_s, 9));
        const double twips = 1440.0 / grid->logicalDpiX();
        double others = 0;
        for (int c = 0; c < 8; ++c)
            if (c != 5)
                others += metrics.horizontalAdvance(captions[c].first + QString(captions[c].second, u' ')) * twips + 90;
        const double designed = others + std::max(double(grid->widthTwips()) - others - 300, 4500.0);
        const PrintCall top = printer.callsOf(PrintCall::Kind::Line).first();
        // Shrunk only where the design is wider than the landscape page.
        const double s = std::min(1.0, printer.scaleWidth() / designed);
        QVERIFY2(std::abs(top.x2 - designed * s) < designed / 100,
                 qPrintable(u"%1 printed, %2 designed"_s.arg(top.x2).arg(designed)));
        int cells = 0;
        for (const PrintCall& c : printer.callsOf(PrintCall::Kind::Text)) {
            // The heading prints as the design pads it (this printer's
            // blank, half an ideograph, takes its last blanks to a line of
            // their own).
            if (c.text == u"服务质量"_s || (c.text.startsWith(u"项目名称 "_s) && c.text.trimmed() == u"项目名称"_s)) {
                ++cells;
                QVERIFY2(std::abs(c.fontSize - 9 * s) < 0.05, qPrintable(QString::number(c.fontSize)));
            }
        }
        QCOMPARE(cells, 2);
        // On screen each caption shows whole, its blanks half an ideograph.
        for (int c = 0; c < 8; ++c)
            QVERIFY(grid->colWidth(c) >= grid->printedWidth(c));
        QVERIFY(grid->colWidth(2) >= grid->captionWidth(u"项目名称"_s + QString(54, u' ')));
    }

    // 打印考评体系 from the window in the main window's area, at both of its
    // sizes, with an item whose description of 24 lines makes its row taller
    // than the grid's view: the view shows the row cut within its room, the
    // paper the row at the height the window gave it, every printed line
    // inside its row (none over the titles or the rows above and below).
    void aRowTallerThanTheViewPrintsWhole_data()
    {
        testing::drive::mainWindowSizes();
    }
    void aRowTallerThanTheViewPrintsWhole()
    {
        QFETCH(QSize, size);
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.printer().reset();
        fixture_.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人力资源部"_s, u"01"_s);
        fixture_.session().user.CurrentPostCode = u"GW004"_s;
        fixture_.session().user.CurrentPostName = u"经理"_s;
        fixture_.session().OrganisationName = u"物业公司"_s;
        QStringList description;
        for (int i = 1; i <= 24; ++i)
            description << u"第%1条 费用按月控制在预算之内"_s.arg(i);
        fixture_.db().exec(u"UPDATE 考评项目 SET 标准描述 = ? WHERE 项目名称 = '费用控制'"_s,
                           {description.join(u"\r\n"_s)});
        catalog::registerWindows(fixture_.session());
        testing::drive::InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"设置考评体系"_s, testing::drive::InTheArea::Desk::Closed));
        auto* grid = in.window()->findChild<platform::FlexGrid*>(u"MS1"_s);
        QTRY_VERIFY(grid->rows() > 2);
        QCOMPARE(grid->textMatrix(2, 2), u"费用控制"_s);
        // The view shows the row within its room, shorter than its lines.
        const int room = grid->viewport()->height() - grid->verticalHeader()->sectionSize(0);
        QVERIFY2(24 * grid->fontMetrics().height() > room, qPrintable(QString::number(room)));
        QVERIFY(grid->verticalHeader()->sectionSize(2) <= room);

        fixture_.messages().answers = {platform::Answer::Yes};   // turn to landscape, where it asks
        QTest::mouseClick(in.window()->findChild<QPushButton*>(u"Command9"_s), Qt::LeftButton);
        const platform::RecordingPrinter& printer = fixture_.printer();
        QCOMPARE(printer.documents(), 1);

        // Each row begins with its top rule across the table, then its
        // column rules down to its bottom, then its texts.
        QStringList outside;
        QStringList printed;
        bool inRow = false;
        double top = 0;
        double bottom = -1;
        for (const PrintCall& c : printer.calls) {
            if (c.kind == PrintCall::Kind::NewPage) {
                inRow = false;
            } else if (c.kind == PrintCall::Kind::Line && c.y == c.y2 && c.x == 0) {
                inRow = true;
                top = c.y;
                bottom = -1;
            } else if (c.kind == PrintCall::Kind::Line && c.x == c.x2 && inRow && bottom < 0) {
                bottom = c.y2;
            } else if (c.kind == PrintCall::Kind::Text && inRow) {
                printed << c.text;
                const double height = c.fontSize * 20;   // the printer's em, in twips
                if (c.y < top - 0.5 || c.y + height > bottom + 0.5)
                    outside << u"%1 at %2..%3 in the row %4..%5"_s.arg(c.text).arg(c.y).arg(c.y + height).arg(top).arg(bottom);
            }
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
        for (const QString& line : description)
            QVERIFY2(printed.contains(line), qPrintable(line));
    }

    // The stored-format check and the print-format window match the same
    // window name: a format either lists there or the built-in table prints.
    void storedFormatOrBuiltInTable_data()
    {
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("format of the window") << u"Frm考评体系设置"_s << false;
        QTest::newRow("format naming the caption only") << u"考评体系设置"_s << true;
    }

    void storedFormatOrBuiltInTable()
    {
        QFETCH(QString, windowName);
        QFETCH(bool, builtIn);
        fixture_.reset();
        fixture_.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人事部"_s, u"01"_s);
        fixture_.session().OrganisationName = u"物业公司"_s;
        fixture_.db().exec(u"INSERT INTO 自定义打印格式 (格式名称, 使用部门, 窗体名称, Sql, LSql, PaperHeight, PaperWidth,"
                           " 头部, 列表, 底部) VALUES ('考评项目表', '0103 人事部', ?, 'SELECT 体系名称 FROM 考评体系标识',"
                           " '', 297, 210, 50, 0, 10)"_s,
                           {windowName});
        platform::FlexGrid grid;
        shape(grid, {450, 900, 1500, 900, 900, 600, 600, 600}, 2, 300);
        QStringList listed;
        bool shown = false;
        // Closes the print-format window once it is up (it is modal: the
        // call below returns when it closes).
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != u"frm打印控制"_s || !w->isVisible())
                    continue;
                shown = true;
                auto* formats = w->findChild<QComboBox*>(u"Combo1"_s);
                for (int i = 0; formats && i < formats->count(); ++i)
                    listed << formats->itemText(i);
                closer.stop();
                w->close();
                return;
            }
        });
        closer.start();
        printItemList(fixture_.session(), nullptr, grid, u"KP01"_s, u"KP01 管理处季度考核"_s);
        const QStringList printed = fixture_.printer().texts();
        if (builtIn) {
            QVERIFY(!shown);
            QCOMPARE(printed.first(), u"物业公司"_s);
        } else {
            QVERIFY(shown);
            QCOMPARE(listed.size(), 1);
            QVERIFY(printed.isEmpty());
        }
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestItemListPrint)
#include "test_ItemListPrint.moc"
