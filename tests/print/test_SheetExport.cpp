/*
 * Exports small grids to workbooks in a temporary directory, reads them back with a probe and
 * compares cells, styles, merges, widths and sheet order. Address, path and sheet name rules are
 * tested on their own first; the later tests go through exportSheet. Their expected addresses
 * follow one layout: title, subtitle and date in rows 1 to 3, the captions from row 4, the data
 * right below. The clock is fixed before each test because the date line is taken from it, and the
 * tests share the directory, so they use different file names.
 */
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "print/SheetExport.h"
#include "print/XlsxFixture.h"
#include "print/XlsxProbe.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Column pairs hold a width in twips and a code that picks the cell format: 1 and 4 give text
// cells here, 7 gives numbers. fixedRows is how many of the leading rows are captions.
print::ExportGrid grid(const QList<print::ExportColumn>& columns, const QList<QStringList>& rows, int fixedRows = 1)
{
    return {columns, rows, fixedRows};
}

// A file that can't be opened gives empty bytes, the same as an empty file, which is why
// refusals() also checks whether the target exists.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The format of the cell at an address.
testing::ProbedStyle styleAt(const testing::XlsxProbe& book, const testing::ProbedSheet& sheet, const QString& address)
{
    // An address the sheet lacks yields a default cell, so the style looked up is that cell's and
    // no error shows; use has() where presence matters.
    return book.style(sheet.cells.value(address).style);
}

} // namespace

class TestSheetExport : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    platform::Clock clock_;
    // Counts data rows across the tests that number their files, so that no two of them write the
    // same one.
    int cases_ = 0;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // The subtitle is left empty; a test that needs one builds its request itself.
    print::SheetExportRequest request(const QString& file, const QString& sheet = u"排序表"_s) const
    {
        return {path(file), u"考评排序表"_s, QString(), sheet};
    }

private slots:
    void init() { clock_.fix(QDateTime(QDate(2024, 3, 5), QTime(9, 30))); }

    // Columns count from 0 and rows from 1. The letters have no zero digit: Z is 25, AA is 26, ZZ
    // is 26 + 26 × 26 - 1 = 701, and AAA follows at 702.
    void RangeNom_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("address");
        QTest::newRow("A4") << 0 << 4 << u"A4"_s;
        QTest::newRow("Z4") << 25 << 4 << u"Z4"_s;
        QTest::newRow("AA4") << 26 << 4 << u"AA4"_s;
        QTest::newRow("AZ7") << 51 << 7 << u"AZ7"_s;
        QTest::newRow("BA7") << 52 << 7 << u"BA7"_s;
        QTest::newRow("EZ9") << 155 << 9 << u"EZ9"_s;
        QTest::newRow("FA9, past the old two-letter end") << 156 << 9 << u"FA9"_s;
        QTest::newRow("ZZ12") << 701 << 12 << u"ZZ12"_s;
        QTest::newRow("AAA1") << 702 << 1 << u"AAA1"_s;
        QTest::newRow("XFD1048576") << 16383 << 1048576 << u"XFD1048576"_s;
        // A column outside 0 to 16383 gives an empty address and no exception.
        QTest::newRow("past XFD") << 16384 << 9 << QString();
        QTest::newRow("negative column") << -1 << 9 << QString();
    }
    void RangeNom()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, address);
        QCOMPARE(print::RangeNom(column, row), address);
    }

    void workbookPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::newRow("xlsx") << u"/tmp/a.xlsx"_s << u"/tmp/a.xlsx"_s;
        // The suffix is matched without regard to case and kept as typed.
        QTest::newRow("upper case") << u"/tmp/a.XLSX"_s << u"/tmp/a.XLSX"_s;
        QTest::newRow("no suffix") << u"/tmp/报表"_s << u"/tmp/报表.xlsx"_s;
        QTest::newRow("old format") << u"/tmp/a.xls"_s << QString();
        QTest::newRow("macro workbook") << u"/tmp/a.xlsm"_s << QString();
    }
    void workbookPath()
    {
        QFETCH(QString, typed);
        QFETCH(QString, path);
        if (path.isEmpty())
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, print::SheetExport::workbookPath(typed));
        else
            QCOMPARE(print::SheetExport::workbookPath(typed), path);
    }

    void sheetNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("chinese") << u"考评平均分表"_s << true;
        QTest::newRow("31 characters") << QString(31, u'表') << true;
        QTest::newRow("32 characters") << QString(32, u'表') << false;
        QTest::newRow("slash") << u"2024/03"_s << false;
        QTest::newRow("bracket") << u"[1]"_s << false;
        QTest::newRow("apostrophe first") << u"'a"_s << false;
        // Excel keeps the name History for itself, in any letter case.
        QTest::newRow("reserved") << u"history"_s << false;
        QTest::newRow("colon in a caller's proposal") << u"调整类型：A 调整月份：3"_s << true;   // full-width colon
        QTest::newRow("ascii colon") << u"a:b"_s << false;
    }
    void sheetNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        // checkSheetName returns nothing to compare: for a valid name the test passes if no
        // exception comes out.
        if (valid)
            print::SheetExport::checkSheetName(name);
        else
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, print::SheetExport::checkSheetName(name));
    }

    // A grid of 10 rows and 1 caption row, read back from the file.
    void cellLayout()
    {
        // rows[0] is the caption row in sheet row 4, so rows[i] ends up in sheet row 4 + i: the
        // last one, rows[9], in row 13.
        QList<QStringList> rows{{u"编号"_s, u"姓名"_s, u"得分"_s}};
        for (int i = 1; i < 10; ++i)
            rows.append({u"%1"_s.arg(i, 3, 10, QChar(u'0')), u"员工%1"_s.arg(i), u"%1.5"_s.arg(80 + i)});
        // Three special cells: grouped digits that must still become a number, a word in the
        // number column that must stay text, and a null string that must leave an empty cell.
        rows[9][2] = u"1,234.5"_s;
        rows[8][2] = u"缺考"_s;
        rows[7][1] = QString();
        const print::SheetExport exporter(clock_);
        const QString written = exporter.exportSheet(
            grid({{1200, 1}, {0, 4}, {1500, 7}}, rows),
            {path(u"layout"_s), u"考评排序表"_s, u"副标题"_s, u"排序表"_s});
        QCOMPARE(written, path(u"layout.xlsx"_s));

        const testing::XlsxProbe book(written);
        QCOMPARE(book.sheetNames(), QStringList{u"排序表"_s});
        const testing::ProbedSheet s = book.sheet(u"排序表"_s);
        QCOMPARE(s.value(u"A1"_s), QVariant(u"考评排序表"_s));
        QCOMPARE(s.value(u"A2"_s), QVariant(u"副标题"_s));
        QCOMPARE(s.value(u"A3"_s), QVariant(u"打印日期：2024年03月05日"_s));
        QCOMPARE(styleAt(book, s, u"A1"_s).fontSize, 18.0);
        QCOMPARE(styleAt(book, s, u"A2"_s).fontSize, 12.0);
        QCOMPARE(styleAt(book, s, u"A3"_s).fontSize, 10.0);
        QCOMPARE(styleAt(book, s, u"A1"_s).horizontal, u"center"_s);
        QCOMPARE(styleAt(book, s, u"A3"_s).horizontal, u"right"_s);
        QCOMPARE(styleAt(book, s, u"A3"_s).vertical, u"center"_s);
        QCOMPARE(styleAt(book, s, u"A1"_s).fontName, u"宋体"_s);
        QCOMPARE(s.merges, (QStringList{u"A1:C1"_s, u"A2:C2"_s, u"A3:C3"_s}));
        for (int row = 1; row <= 4; ++row)
            QCOMPARE(book.style(s.rows[row].style).vertical, u"center"_s);   // whole rows
        QCOMPARE(s.rows[1].height, 24.0);

        // Captions in row 4, data in rows 5 to 13 and nothing below.
        QCOMPARE(s.value(u"A4"_s), QVariant(u"编号"_s));
        QCOMPARE(s.value(u"C4"_s), QVariant(u"得分"_s));
        QCOMPARE(s.value(u"A5"_s), QVariant(u"001"_s));             // text column: leading zeros stay
        QCOMPARE(s.value(u"C5"_s), QVariant(81.5));                 // number column: a number
        QCOMPARE(s.value(u"C13"_s), QVariant(1234.5));
        QCOMPARE(s.value(u"C12"_s), QVariant(u"缺考"_s));
        // The null string of rows[7] still gets a cell, as has() shows, but no value.
        QVERIFY(s.has(u"B11"_s) && !s.value(u"B11"_s).isValid());
        QVERIFY(!s.has(u"A14"_s));
        QCOMPARE(s.dimension, u"A1:C13"_s);
        for (const QString& a : {u"A4"_s, u"B7"_s, u"C13"_s, u"A13"_s}) {
            const testing::ProbedStyle st = styleAt(book, s, a);
            QCOMPARE(st.fontSize, 10.5);
            QCOMPARE(st.leftBorder, u"thin"_s);
            QCOMPARE(st.bottomBorder, u"thin"_s);
        }
        QCOMPARE(styleAt(book, s, u"A4"_s).numberFormat, u"@"_s);
        QCOMPARE(styleAt(book, s, u"B9"_s).numberFormat, u"@"_s);
        QCOMPARE(styleAt(book, s, u"C4"_s).numberFormat, u"0.00_ "_s);    // caption rows too
        QCOMPARE(styleAt(book, s, u"C9"_s).numberFormat, u"0.00_ "_s);
        QCOMPARE(styleAt(book, s, u"B4"_s).horizontal, u"center"_s);
        // Centring stops at the captions: the same column's data has no horizontal alignment set.
        QCOMPARE(styleAt(book, s, u"B5"_s).horizontal, QString());

        // Widths: twips / 100 characters, as the file stores them; a hidden grid column is hidden.
        QCOMPARE(s.columns.size(), 3);
        // 1200 twips give 12 characters, and the file holds 0.7109375 more than that; the same
        // goes for 1500 and 15. The probe numbers columns from 1.
        QCOMPARE(s.columns[1].width, 12.7109375);
        QVERIFY(s.columns[2].hidden);
        QCOMPARE(s.columns[3].width, 15.7109375);
    }

    void captionMerge_data()
    {
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("merges");
        QTest::addColumn<QStringList>("emptied");
        // A spans three columns because its neighbours repeat it, while C stands in both rows of
        // one column and merges downwards. Only the first cell of a merge keeps its text.
        QTest::newRow("A A A C over x y z C")
            << QStringList{u"A"_s, u"A"_s, u"A"_s, u"C"_s} << QStringList{u"x"_s, u"y"_s, u"z"_s, u"C"_s}
            << QStringList{u"A4:C4"_s, u"D4:D5"_s} << QStringList{u"B4"_s, u"C4"_s, u"D5"_s};
        // An empty second caption neither ends the group nor merges with the A above it.
        QTest::newRow("group whose last second caption is empty")
            << QStringList{u"A"_s, u"A"_s, u"B"_s} << QStringList{u"x"_s, QString(), u"y"_s}
            << QStringList{u"A4:B4"_s} << QStringList{u"B4"_s};
        QTest::newRow("nothing repeats") << QStringList{u"A"_s, u"B"_s} << QStringList{u"x"_s, u"y"_s}
                                         << QStringList{} << QStringList{};
    }
    void captionMerge()
    {
        QFETCH(QStringList, top);
        QFETCH(QStringList, second);
        QFETCH(QStringList, merges);
        QFETCH(QStringList, emptied);
        const QList<print::ExportColumn> columns(top.size(), print::ExportColumn{900, 1});
        QStringList data;
        for (qsizetype i = 0; i < top.size(); ++i)
            data.append(u"值"_s);
        // Two fixed rows, so the captions fill sheet rows 4 and 5 and the data goes to row 6.
        const QString file = print::SheetExport(clock_).exportSheet(grid(columns, {top, second, data}, 2),
                                                                    request(u"merge.xlsx"_s));
        const testing::ProbedSheet s = testing::XlsxProbe(file).sheet(u"排序表"_s);
        QCOMPARE(s.merges.mid(3), merges);   // after the three title rows
        for (const QString& a : emptied)
            QVERIFY2(s.has(a) && !s.value(a).isValid(), qPrintable(a));
        QCOMPARE(s.value(u"A4"_s), QVariant(top[0]));
    }

    // With one caption row the second row is data, so equal texts beside or below each other stay
    // apart and just the three title merges remain.
    void oneCaptionRowMergesNothing()
    {
        const QString file = print::SheetExport(clock_).exportSheet(
            grid({{900, 1}, {900, 1}}, {{u"A"_s, u"A"_s}, {u"A"_s, u"A"_s}}, 1), request(u"single.xlsx"_s));
        const testing::ProbedSheet s = testing::XlsxProbe(file).sheet(u"排序表"_s);
        QCOMPARE(s.merges.size(), 3);
        QCOMPARE(s.value(u"B4"_s), QVariant(u"A"_s));
    }

    // The named sheet gets the grid in its place, or a new sheet goes last;
    // the other sheets stay as they were.
    void writesOnlyTheNamedSheet_data()
    {
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<QStringList>("sheets");
        QTest::newRow("same name") << u"Report"_s << QStringList{u"数据"_s, u"Report"_s, u"备注"_s};
        QTest::newRow("new sheet") << u"排序表"_s << QStringList{u"数据"_s, u"Report"_s, u"备注"_s, u"排序表"_s};
    }
    void writesOnlyTheNamedSheet()
    {
        QFETCH(QString, sheetName);
        QFETCH(QStringList, sheets);
        const QString file = path(u"existing-%1.xlsx"_s.arg(++cases_));
        QVERIFY(testing::writeFixture(file));
        // Taken before the export, because that writes to the same path and the kept sheets are
        // compared with this state.
        const testing::XlsxProbe before(file);

        print::SheetExport(clock_).exportSheet(grid({{1000, 1}, {1000, 7}}, {{u"项"_s, u"金额"_s}, {u"甲"_s, u"12"_s}}),
                                               {file, u"标题"_s, QString(), sheetName});
        const testing::XlsxProbe after(file);
        QCOMPARE(after.sheetNames(), sheets);
        QCOMPARE(after.sheet(u"备注"_s).state, u"hidden"_s);
        const testing::ProbedSheet exported = after.sheet(sheetName);
        QCOMPARE(exported.value(u"A1"_s), QVariant(u"标题"_s));
        QCOMPARE(exported.value(u"B5"_s), QVariant(12.0));
        QVERIFY(!exported.has(u"Z9"_s));   // the old sheet's cells are gone
        for (const QString& kept : {u"数据"_s, u"备注"_s}) {
            // The part name comes from the old file and is looked up in both, so a kept sheet must
            // keep its part name as well as its bytes.
            const QString part = before.sheet(kept).part;
            QVERIFY2(after.parts().bytes.value(part) == before.parts().bytes.value(part), qPrintable(kept));
        }
        // Just the workbook itself may match the pattern; a leftover temporary file named after it
        // would make two.
        QCOMPARE(QDir(dir_.path()).entryList({QFileInfo(file).fileName() + u"*"_s}, QDir::Files).size(), 1);
    }

    // Nothing is written, and an existing file keeps every byte.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("file");           // "" none, "fixture", "garbage"
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<QString>("says");
        QTest::newRow("no column marked") << QByteArray("fixture") << 0 << u"排序表"_s << u"没有要输出的列"_s;
        QTest::newRow("no column, new file") << QByteArray() << 0 << u"排序表"_s << u"没有要输出的列"_s;
        // One more than the 16384 columns of a sheet; the message has to give the limit.
        QTest::newRow("more columns than a sheet has") << QByteArray() << 16385 << u"排序表"_s << u"16384"_s;
        QTest::newRow("sheet name the program refuses") << QByteArray("fixture") << 2 << u"a/b"_s << u"不能有"_s;
        QTest::newRow("unreadable workbook") << QByteArray("garbage") << 2 << u"排序表"_s
                                             << u"不是本程序能读取的Excel工作簿"_s;
        // Excel treats Report and report as one name, so report can't be added beside it, and the
        // export refuses instead of replacing Report.
        QTest::newRow("sheet differing in letter case") << QByteArray("fixture") << 2 << u"report"_s
                                                        << u"已有工作表“Report”"_s;
    }
    void refusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, columns);
        QFETCH(QString, sheetName);
        QFETCH(QString, says);
        const QString name = u"refused-%1.xlsx"_s.arg(++cases_);
        const QString target = path(name);
        QFile::remove(target);
        if (file == "fixture") {
            QVERIFY(testing::writeFixture(target));
        } else if (file == "garbage") {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(300, 'x'));
        }
        const QByteArray before = bytesOf(target);
        QList<print::ExportColumn> cols(columns, print::ExportColumn{900, 1});
        QList<QStringList> rows{QStringList(columns, u"列"_s)};
        // A try block instead of the exception macro, because the message is checked too; QFAIL is
        // reached only if nothing was thrown.
        try {
            print::SheetExport(clock_).exportSheet(grid(cols, rows), {target, u"标题"_s, QString(), sheetName});
            QFAIL("exported");
        } catch (const platform::RuleError& e) {
            QVERIFY2(e.description().contains(says), qPrintable(e.description()));
        }
        QCOMPARE(QFileInfo::exists(target), !file.isEmpty());
        QCOMPARE(bytesOf(target), before);
        QCOMPARE(QDir(dir_.path()).entryList({name + u"*"_s}, QDir::Files).size(), file.isEmpty() ? 0 : 1);
    }

    void gridWithoutRows()
    {
        const QString file = print::SheetExport(clock_).exportSheet(grid({{900, 1}, {900, 7}}, {}),
                                                                    request(u"empty.xlsx"_s));
        const testing::ProbedSheet s = testing::XlsxProbe(file).sheet(u"排序表"_s);
        QCOMPARE(s.value(u"A1"_s), QVariant(u"考评排序表"_s));
        // No grid cells are written, and the merged title rows hold a cell in column A only, so
        // the used range ends at A3. The column widths are set all the same.
        QCOMPARE(s.dimension, u"A1:A3"_s);
        QCOMPARE(s.columns.size(), 2);
    }

    // A merge over one column would be a single cell, so the title rows get none.
    void oneColumnHasNoTitleMerge()
    {
        const QString file = print::SheetExport(clock_).exportSheet(grid({{900, 1}}, {{u"A"_s}}), request(u"one.xlsx"_s));
        QVERIFY(testing::XlsxProbe(file).sheet(u"排序表"_s).merges.isEmpty());
    }

    // The largest grid that is accepted, one column below the refused 16385: its last caption must
    // arrive in XFD.
    void allColumnsOfASheet()
    {
        const QList<print::ExportColumn> columns(print::maxSheetColumns, print::ExportColumn{300, 1});
        const QString file = print::SheetExport(clock_).exportSheet(
            grid(columns, {QStringList(print::maxSheetColumns, u"c"_s)}), request(u"wide.xlsx"_s));
        QCOMPARE(testing::XlsxProbe(file).sheet(u"排序表"_s).value(u"XFD4"_s), QVariant(u"c"_s));
    }
};

QTEST_GUILESS_MAIN(TestSheetExport)
#include "test_SheetExport.moc"
