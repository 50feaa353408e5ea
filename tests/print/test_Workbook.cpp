/*
 * Tests the workbook held in memory and the reading and writing of it. Tables check column
 * letters, cell addresses and shifted formulas; then fixture files go through readWorkbook,
 * through a write and a second read, and through the refusals. readWorkbook takes an optional
 * sheet name: that sheet is about to be replaced, so its contents may be dropped, while something
 * on another sheet that can't be kept makes the read fail. The fixture's default options put a
 * chart on Report, so a successful first read needs that option switched off or Report named.
 */
#include "platform/AppError.h"
#include "print/Workbook.h"
#include "print/WorkbookFile.h"
#include "print/XlsxFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using testing::cellAt;
using testing::valueAt;

class TestWorkbook : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // A cell the sheet has no entry for falls back to style 0. The reference points into
    // book.styles, so the book has to outlive it and its style list must not change meanwhile.
    static const print::CellStyle& styleAt(const print::Workbook& book, const print::Worksheet& sheet,
                                           const QString& address)
    {
        const print::Cell* c = cellAt(sheet, address);
        return book.styles[c ? c->style : 0];
    }

private slots:
    void columnLetters_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letters");
        QTest::newRow("first") << 0 << u"A"_s;
        QTest::newRow("Z") << 25 << u"Z"_s;
        QTest::newRow("AA") << 26 << u"AA"_s;
        QTest::newRow("ZZ") << 701 << u"ZZ"_s;
        QTest::newRow("AAA") << 702 << u"AAA"_s;
        QTest::newRow("last") << 16383 << u"XFD"_s;
        QTest::newRow("past the last") << 16384 << QString();
        QTest::newRow("negative") << -1 << QString();
    }
    void columnLetters()
    {
        QFETCH(int, column);
        QFETCH(QString, letters);
        QCOMPARE(print::columnLetters(column), letters);
        // Also goes the other way: the letters with row 7 must give zero-based row 6 and the same
        // column. Columns out of range have empty letters and are left out.
        if (!letters.isEmpty())
            QCOMPARE(print::cellPosition(letters + u"7"_s), (print::CellPosition{6, column}));
    }

    void cellPosition_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("plain") << u"B7"_s << true << 6 << 1;
        // Dollar signs are skipped; AB is 26 + 1 = 27 and row 12 is 11, both counted from 0.
        QTest::newRow("absolute") << u"$AB$12"_s << true << 11 << 27;
        QTest::newRow("lower case") << u"xfd1048576"_s << true << 1048575 << 16383;
        QTest::newRow("column past XFD") << u"XFE1"_s << false << 0 << 0;
        QTest::newRow("row past the sheet") << u"A1048577"_s << false << 0 << 0;
        QTest::newRow("row 0") << u"A0"_s << false << 0 << 0;
        QTest::newRow("no row") << u"A"_s << false << 0 << 0;
        QTest::newRow("four letters") << u"ABCD1"_s << false << 0 << 0;
    }
    void cellPosition()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QFETCH(int, row);
        QFETCH(int, column);
        const auto at = print::cellPosition(address);
        QCOMPARE(at.has_value(), valid);
        // The row and column of an invalid address are fillers and are not compared.
        if (valid)
            QCOMPARE(*at, (print::CellPosition{row, column}));
    }

    void shiftFormula_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("shifted");
        QTest::newRow("relative") << u"B2*2"_s << 1 << 0 << u"B3*2"_s;
        // Two rows down and one column right: $A$1 is fixed, B$1 moves only to C$1 and $C2 only to
        // $C4.
        QTest::newRow("absolute parts stay") << u"$A$1+B$1+$C2"_s << 2 << 1 << u"$A$1+C$1+$C4"_s;
        QTest::newRow("range") << u"SUM(A1:B2)"_s << 1 << 1 << u"SUM(B2:C3)"_s;
        QTest::newRow("other sheet") << u"Sheet2!A1+'My Sheet'!B1"_s << 1 << 0 << u"Sheet2!A2+'My Sheet'!B2"_s;
        QTest::newRow("quoted text") << u"\"A1\"&A1"_s << 1 << 0 << u"\"A1\"&A2"_s;
        // LOG10 would be a cell address by its letters and digits; the parenthesis after it makes
        // it a function.
        QTest::newRow("function that looks like a cell") << u"LOG10(A1)"_s << 1 << 0 << u"LOG10(A2)"_s;
        QTest::newRow("number with exponent") << u"1.5E+3*A1"_s << 1 << 0 << u"1.5E+3*A2"_s;
        // References to whole columns have no row part, so the 5 rows change nothing; likewise the
        // 3 columns in the next case.
        QTest::newRow("whole columns") << u"SUM(A:B)"_s << 5 << 1 << u"SUM(B:C)"_s;
        QTest::newRow("whole rows") << u"SUM($1:2)"_s << 1 << 3 << u"SUM($1:3)"_s;
        // Row 1 moved up by one has no cell to name, so the reference turns into the error text.
        QTest::newRow("off the sheet") << u"A1"_s << -1 << 0 << u"#REF!"_s;
        QTest::newRow("no move") << u"A1+1"_s << 0 << 0 << u"A1+1"_s;
    }
    void shiftFormula()
    {
        QFETCH(QString, formula);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QString, shifted);
        QCOMPARE(print::shiftFormula(formula, rows, columns), shifted);
    }

    void readsWhatTheSpreadsheetProgramWrites()
    {
        testing::FixtureOptions o;
        // No sheet is named for replacement below, so a chart would make the read fail.
        o.chartOnReport = false;
        QVERIFY(testing::writeFixture(path(u"fixture.xlsx"_s), o));
        const print::Workbook book = print::readWorkbook(path(u"fixture.xlsx"_s));
        QCOMPARE(book.sheets.size(), 3);
        QCOMPARE(book.sheets[0].name, u"数据"_s);
        QCOMPARE(book.sheets[1].name, u"Report"_s);
        QVERIFY(book.sheets[2].hidden);
        const print::Worksheet& s = book.sheets[0];

        QCOMPARE(valueAt(s, u"A1"_s), QVariant(u"项目"_s));
        QCOMPARE(valueAt(s, u"B1"_s), QVariant(u"金额"_s));       // rich text: the runs' texts
        QCOMPARE(valueAt(s, u"A2"_s), QVariant(u"日期"_s));       // without the phonetic run
        QCOMPARE(valueAt(s, u"C3"_s), QVariant(u"甲\t乙"_s));
        QCOMPARE(valueAt(s, u"E2"_s), QVariant(u" 前后空格 "_s));
        QCOMPARE(valueAt(s, u"B2"_s), QVariant(1234.5));
        QCOMPARE(valueAt(s, u"D2"_s), QVariant(true));
        QCOMPARE(valueAt(s, u"A3"_s), QVariant(u"内联"_s));
        QCOMPARE(valueAt(s, u"D5"_s), QVariant(u"#DIV/0!"_s));
        // An empty cell with a style has to stay in the list, or the style would be lost on
        // writing.
        QVERIFY(cellAt(s, u"C1"_s) && !cellAt(s, u"C1"_s)->value.isValid());   // styled, empty

        QCOMPARE(cellAt(s, u"B3"_s)->formula, u"B2*2"_s);
        QCOMPARE(cellAt(s, u"B4"_s)->formula, u"B3*2"_s);   // shared, in a cell without an address
        // The stored result is read beside the formula: B2 is 1234.5, B3 twice that, 2469, and B4
        // 4938.
        QCOMPARE(valueAt(s, u"B4"_s), QVariant(4938.0));
        QCOMPARE(cellAt(s, u"B5"_s)->formula, u"B4*2"_s);
        QCOMPARE(cellAt(s, u"A4"_s)->formula, u"A2&\"x\""_s);
        QCOMPARE(valueAt(s, u"A4"_s), QVariant(u"日期x"_s));
        QCOMPARE(cellAt(s, u"A6"_s)->arrayRange, u"A6"_s);

        const print::CellStyle& money = styleAt(book, s, u"B2"_s);
        QCOMPARE(money.numberFormat, u"#,##0.00\"元\""_s);
        QCOMPARE(money.font.name, u"黑体"_s);
        QCOMPARE(money.font.size, 14.0);
        QVERIFY(money.font.bold);
        QCOMPARE(money.font.color, print::Color(0xFF0000));
        QCOMPARE(money.pattern, 1);
        QCOMPARE(money.patternColor, print::Color(0xFFFF00));
        // Four different line styles, so that a mix-up of the sides shows.
        QCOMPARE(money.left.style, 1);
        QCOMPARE(money.right.style, 2);
        QCOMPARE(money.top.style, 3);
        QCOMPARE(money.bottom.style, 6);
        QCOMPARE(money.bottom.color, print::Color(0x0000FF));
        QCOMPARE(money.horizontal, 2);
        QCOMPARE(money.vertical, 2);
        QVERIFY(money.wrap);
        const print::CellStyle& date = styleAt(book, s, u"C2"_s);
        // A built-in format is kept as its number; a custom one, as for B2, as its text.
        QCOMPARE(date.builtInFormat, 14);
        QCOMPARE(date.font.color, print::Color(0x0000FF));   // indexed 12
        QVERIFY(date.font.italic);
        QCOMPARE(date.font.underline, 1);
        QCOMPARE(styleAt(book, s, u"A2"_s).font.name, u"宋体"_s);          // the workbook's default font
        QCOMPARE(styleAt(book, s, u"A2"_s).font.color, print::Color(0));   // theme dark 1
        QCOMPARE(styleAt(book, s, u"E2"_s).font.color, print::Color(0x95B3D7));   // accent 1, lighter
        QCOMPARE(book.styles[3].rotation, -45);

        QCOMPARE(s.columns.size(), 3);
        // One entry covers a run of columns, counted from 0: here B and C.
        QCOMPARE(s.columns[1].first, 1);
        QCOMPARE(s.columns[1].last, 2);
        QCOMPARE(s.columns[1].style, 3);
        QVERIFY(s.columns[2].hidden);
        QCOMPARE(s.merges, (QList<print::CellRange>{{0, 1, 0, 2}}));
        QCOMPARE(s.frozenRows, 1);
        QCOMPARE(s.tabColor, print::Color(0x00B050));
        QCOMPARE(s.defaultRowHeight, std::optional<double>(13.5));
        QCOMPARE(s.hyperlinks.size(), 2);
        QCOMPARE(s.hyperlinks[0].target, u"https://example.com/home"_s);
        // A link to a place in the workbook itself is marked by the internal: prefix.
        QCOMPARE(s.hyperlinks[1].target, u"internal:'Report'!A1"_s);
        QCOMPARE(book.names.size(), 1);
        QCOMPARE(book.names[0].name, u"税率"_s);
    }

    // Whatever the reader understood comes back the same after writing.
    void survivesWritingAndReading()
    {
        QVERIFY(testing::writeFixture(path(u"round.xlsx"_s)));
        // Naming report drops that sheet's chart. The write then replaces the file just read, so
        // the second read needs no name: there is nothing left to refuse.
        const print::Workbook first = print::readWorkbook(path(u"round.xlsx"_s), u"report"_s);
        print::writeWorkbook(first, path(u"round.xlsx"_s), 0);
        const print::Workbook again = print::readWorkbook(path(u"round.xlsx"_s));

        QCOMPARE(again.sheets.size(), 3);
        QVERIFY(again.sheets[2].hidden);
        const print::Worksheet& a = first.sheets[0];
        const print::Worksheet& b = again.sheets[0];
        // Cells are matched by address and not by their position in the list, so the order of
        // b.cells doesn't matter.
        for (const print::Cell& c : a.cells) {
            const QString address = print::columnLetters(c.column) + QString::number(c.row + 1);
            const print::Cell* d = cellAt(b, address);
            QVERIFY2(d, qPrintable(address));
            QCOMPARE(d->value, c.value);
            QCOMPARE(d->formula, c.formula);
            QCOMPARE(d->arrayRange, c.arrayRange);
            // Styles are compared by content, since the written file may number them differently.
            QVERIFY2(again.styles[d->style] == first.styles[c.style], qPrintable(address));
        }
        QCOMPARE(b.merges, a.merges);
        QCOMPARE(b.columns.size(), a.columns.size());
        for (qsizetype i = 0; i < a.columns.size(); ++i) {
            QCOMPARE(b.columns[i].first, a.columns[i].first);
            QCOMPARE(b.columns[i].hidden, a.columns[i].hidden);
            // Widths may differ slightly after the round trip, hence the tolerance; both must be
            // set, because they are dereferenced.
            QVERIFY(qAbs(*b.columns[i].width - *a.columns[i].width) < 0.01);
            // A negative style means the column has none, and it must not be used as an index.
            QCOMPARE(b.columns[i].style < 0, a.columns[i].style < 0);
            if (a.columns[i].style >= 0)
                QVERIFY(again.styles[b.columns[i].style] == first.styles[a.columns[i].style]);
        }
        // Row formats are a list that need not hold each row, so they are searched by number. A
        // row that isn't found gives a default format, and the checks below then compare with
        // defaults.
        auto rowOf = [](const print::Worksheet& s, int row) {
            for (const print::RowFormat& r : s.rows)
                if (r.row == row)
                    return r;
            return print::RowFormat{};
        };
        QCOMPARE(rowOf(b, 0).height, std::optional<double>(30));
        QVERIFY(rowOf(b, 3).hidden);
        QCOMPARE(b.defaultRowHeight, a.defaultRowHeight);
        QCOMPARE(b.frozenRows, 1);
        QCOMPARE(b.tabColor, a.tabColor);
        QCOMPARE(b.hyperlinks.size(), 2);
        QCOMPARE(b.hyperlinks[0].target, a.hyperlinks[0].target);
        QCOMPARE(b.hyperlinks[0].tooltip, u"主页"_s);
        QCOMPARE(b.hyperlinks[1].target, a.hyperlinks[1].target);
        QCOMPARE(again.names.size(), 1);
        QCOMPARE(again.names[0].formula, first.names[0].formula);
        QCOMPARE(valueAt(again.sheets[2], u"A1"_s), QVariant(u"隐藏"_s));
    }

    void refusesWhatItCannotKeep_data()
    {
        // replaced is the sheet name passed to readWorkbook, empty for none.
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QString>("says");
        QTest::newRow("not a zip") << QByteArray("text") << QString() << u"不是本程序能读取的Excel工作簿"_s;
        QTest::newRow("zip of something else") << QByteArray("zip") << QString() << u"不是本程序能读取的Excel工作簿"_s;
        QTest::newRow("broken sheet") << QByteArray("broken") << u"Report"_s << u"不是本程序能读取的Excel工作簿"_s;
        QTest::newRow("chart on a kept sheet") << QByteArray("chart") << u"Report"_s << u"工作表“数据”含有图片、图表"_s;
        // Macros and the date system belong to the whole workbook, so naming a sheet to replace
        // doesn't help.
        QTest::newRow("macros") << QByteArray("macros") << u"Report"_s << u"含有宏"_s;
        QTest::newRow("1904 dates") << QByteArray("1904") << u"Report"_s << u"1904日期系统"_s;
    }
    void refusesWhatItCannotKeep()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, replaced);
        QFETCH(QString, says);
        const QString file = path(u"refused-"_s + QString::fromLatin1(kind) + u".xlsx"_s);
        if (kind == "text") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Text under an .xlsx name: the content decides, not the suffix.
            f.write("ID;P\r\nC;Y1;X1;K\"old spreadsheet\"\r\nE\r\n");
        } else if (kind == "zip") {
            QVERIFY(testing::writeZip(file, {{u"word/document.xml"_s, "<w:document/>"}}));
        } else if (kind == "broken") {
            testing::Parts parts = testing::fixtureParts();
            // Cuts the end off one sheet's XML. The archive itself can still be opened, so the
            // failure has to be noticed while parsing the sheet.
            for (auto& [name, bytes] : parts)
                if (name == u"xl/worksheets/sheet3.xml"_s)
                    bytes.chop(20);
            QVERIFY(testing::writeZip(file, parts));
        } else {
            // The chart on Report stays at its default in these cases and does no harm, as Report
            // is the sheet to be replaced.
            testing::FixtureOptions o;
            o.chartOnData = kind == "chart";
            o.macros = kind == "macros";
            o.date1904 = kind == "1904";
            QVERIFY(testing::writeFixture(file, o));
        }
        try {
            print::readWorkbook(file, replaced);
            QFAIL("read");
        } catch (const platform::RuleError& e) {
            QVERIFY2(e.description().contains(says), qPrintable(e.description()));
            QVERIFY(e.description().contains(QFileInfo(file).fileName()));
        }
    }

    // A chart on the sheet about to be replaced goes with that sheet.
    void replacedSheetMayHoldAnything()
    {
        QVERIFY(testing::writeFixture(path(u"chart.xlsx"_s)));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, print::readWorkbook(path(u"chart.xlsx"_s)));
        // REPORT matches Report whatever the case. The sheet keeps its own spelling and its place
        // at index 1 and comes back without cells, so new content can go in the same position.
        const print::Workbook book = print::readWorkbook(path(u"chart.xlsx"_s), u"REPORT"_s);
        QCOMPARE(book.sheets[1].name, u"Report"_s);
        QVERIFY(book.sheets[1].cells.isEmpty());
        QCOMPARE(book.sheetIndex(u"report"_s), 1);
    }

    void failedWriteLeavesTheFile()
    {
        QVERIFY(testing::writeFixture(path(u"kept.xlsx"_s)));
        // Opened twice, once before and once after the write, and closed in between so that the
        // file isn't held open while it is to be replaced.
        QFile f(path(u"kept.xlsx"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        print::Workbook book = print::readWorkbook(path(u"kept.xlsx"_s), u"Report"_s);
        book.sheets[1].name = u"数据"_s;   // two sheets of one name: the library refuses
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, print::writeWorkbook(book, path(u"kept.xlsx"_s)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // No temporary file may be left beside the workbook.
        QCOMPARE(QDir(dir_.path()).entryList({u"kept*"_s}, QDir::Files), QStringList{u"kept.xlsx"_s});
    }
};

QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_Workbook.moc"
