/*
 * Exercises print::writeSheet, which puts one sheet into an .xlsx package, against workbooks
 * written by several programs and against ones built in the test. Most cases take a throwaway
 * copy, call writeSheet with the same small sheet, then reopen the file with XlsxProbe and compare
 * it with expected cells or with a probe taken before the write. The refusal cases expect a
 * RuleError instead and compare the raw bytes. The test functions share one temporary folder, so
 * each case needs a file name of its own.
 */
#include "platform/core/AppError.h"
#include "print/WorkbookPackage.h"
#include "print/XlsxFixture.h"
#include "print/XlsxProbe.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using print::Horizontal;
using print::Vertical;

namespace {

// A small sheet: a title over three columns, a text, a number and a
// formatted empty cell, widths (the middle column hidden).
print::SheetContent content(const QString& name)
{
    // Rows and columns count from 0 here, while the probe's row and column keys and the cell names
    // count from 1: cell {1, 1} is read back as B2, and column 1 as columns[2].
    print::SheetContent c;
    c.name = name;
    // addStyle returns the number by which rows and cells refer to a style, so both styles have to
    // be added before the lists below are filled. The title has no number format and no border;
    // money has both, which lets the checks on A1 and B2 tell the two apart.
    const int title = c.addStyle({QString(), 18, Horizontal::Centre, Vertical::Centre, false});
    const int money = c.addStyle({u"0.00_ "_s, 10.5, Horizontal::General, Vertical::Bottom, true});
    c.rows = {{0, 24.0, title}};
    // The invalid QVariant in C2 stands for a cell with a format and no value. It still has to be
    // written as a cell, or the borders of an empty table field would be lost.
    c.cells = {{0, 0, u"标题"_s, title}, {1, 0, u"甲"_s, money}, {1, 1, 12.5, money}, {1, 2, QVariant(), money}};
    // Widths are in characters, and a width of 0 is expected to come back as a hidden column, not
    // as a very narrow one.
    c.columns = {{0, 12}, {1, 0}, {2, 15}};
    c.merges = {{0, 0, 0, 2}};
    return c;
}

// A file that can't be opened gives an empty array, the same as an empty file, so a comparison
// means something only when the file is known to exist.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Entries of a worksheet part outside what an export replaces.
QStringList outsideCells(const QStringList& entries)
{
    // Flattened entries spell an element as its namespace in braces, its name and an index in
    // brackets. Matching from the closing brace to the opening bracket keeps "cols" from also
    // hitting a longer element name.
    QStringList kept;
    for (const QString& e : entries)
        if (!e.contains(u"}sheetData["_s) && !e.contains(u"}mergeCells["_s) && !e.contains(u"}dimension["_s)
            && !e.contains(u"}cols["_s))
            kept.append(e);
    return kept;
}

} // namespace

// One object of this class runs the whole set of cases, so the folder and the counter live across
// test functions and data rows. The folder and the files in it go when the object is destroyed.
class TestWorkbookPackage : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Raised before each use, so that two rows working on the same fixture never get the same file
    // name.
    int cases_ = 0;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // A fresh copy of a workbook of the corpus: a committed file written by
    // another program, or "handmade", laid out part by part as the
    // spreadsheet program writes it.
    QString copyOf(const QString& fixture)
    {
        // The new number matters because QFile::copy doesn't overwrite an existing file. An empty
        // result tells the caller that the file could not be made, and has to be checked before
        // the path is used.
        const QString file = path(u"%1-%2.xlsx"_s.arg(fixture).arg(++cases_));
        if (fixture == u"handmade")
            return testing::writeFixture(file) ? file : QString();
        // QFINDTESTDATA gives an empty path when the fixture isn't found; the copy then fails and
        // the caller sees the empty result.
        const QString source = QFINDTESTDATA(u"fixtures/"_s + fixture + u".xlsx"_s);
        return QFile::copy(source, file) ? file : QString();
    }

private slots:
    void columnLetters_data()
    {
        // Letters work like digits without a zero: 26 columns have one letter (0 to 25) and 26 *
        // 26 = 676 have two (26 to 701), so 702 is the first with three. XFD is 24 * 676 + 6 * 26
        // + 4 = 16384, hence index 16383. A column outside that range gives an empty string.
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
    }

    // The corpus holds what an office keeps in its workbooks, as each
    // program writes it; the export is tried against all of it below.
    void corpusHoldsWhatAnOfficeKeeps_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("marks");   // texts found in the package's parts or their names
        // Marks that each of the three files must contain; the rows add what is particular to one
        // program's output. "handmade" has no row because it is generated by the test and isn't a
        // committed file.
        const QStringList every{u"<dataValidation"_s, u"<conditionalFormatting"_s, u"<autoFilter"_s,
                                u"<sheetProtection"_s, u"<pageSetup"_s, u"<oddHeader>"_s, u"_xlnm.Print_Titles"_s,
                                u"<hyperlink "_s, u"xl/media/image1.png"_s, u"xl/charts/chart1.xml"_s,
                                u"comments"_s, u"税率"_s, u"月度账目"_s, u"B2+B3"_s};
        QTest::newRow("openpyxl") << u"openpyxl"_s
                                  << every + QStringList{u"<v></v>"_s, u"veryHidden"_s, u"zoomScale=\"85\""_s,
                                                         u"state=\"split\""_s, u"<gradientFill"_s, u"defaultColWidth"_s};
        QTest::newRow("xlsxwriter") << u"xlsxwriter"_s
                                    << every + QStringList{u"<rPr>"_s, u"zoomScale=\"85\""_s, u"<pane "_s,
                                                           u"state=\"hidden\""_s, u"财务部"_s};
        QTest::newRow("libreoffice") << u"libreoffice"_s
                                     << every + QStringList{u"<rPr>"_s, u"state=\"hidden\""_s, u"财务部"_s};
    }
    void corpusHoldsWhatAnOfficeKeeps()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, marks);
        // Reads the committed fixture in place, without a copy, since nothing is written here.
        const testing::ZipParts parts = testing::readZip(QFINDTESTDATA(u"fixtures/"_s + fixture + u".xlsx"_s));
        QVERIFY(parts.ok);
        // Part names and part contents are run together in one string, so a mark may be either,
        // such as the path of an image or a piece of XML. Decoding the image's bytes as text
        // yields nonsense, but the search isn't harmed by it.
        QString all = parts.names.join(u' ');
        for (const QByteArray& b : parts.bytes)
            all += QString::fromUtf8(b);
        for (const QString& m : marks)
            QVERIFY2(all.contains(m), qPrintable(m));
    }

    // Every part the export need not change is the same byte for byte, and
    // the parts it changes hold all they held but the sheet's cells.
    void keepsEverythingElse_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("sheet");
        for (const QString& f : {u"openpyxl"_s, u"xlsxwriter"_s, u"libreoffice"_s, u"handmade"_s}) {
            QTest::addRow("%s, existing sheet", qPrintable(f)) << f << u"Report"_s;
            QTest::addRow("%s, new sheet", qPrintable(f)) << f << u"排序表"_s;
        }
    }
    void keepsEverythingElse()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, sheet);
        const QString file = copyOf(fixture);
        QVERIFY(!file.isEmpty());
        // Has to be taken before the write, because writeSheet changes the file at this same path.
        // The comparisons below draw on it as the earlier state.
        const testing::XlsxProbe before(file);
        QVERIFY(before.ok());
        // Asked of the workbook itself and not read from the row's name; it decides below whether
        // additions are expected at all.
        const bool existing = before.sheet(sheet).found;

        print::writeSheet(file, content(sheet));

        const testing::XlsxProbe after(file);
        QVERIFY(after.ok());
        const testing::ZipParts& a = after.parts();
        const testing::ZipParts& b = before.parts();
        // Looked up in the workbook after the write, since a new sheet has no part before it.
        const QString sheetPart = after.sheet(sheet).part;
        const QString workbook = after.workbookPart();
        const QString workbookRels = u"xl/_rels/workbook.xml.rels"_s;
        const QString types = u"[Content_Types].xml"_s;
        const QStringList changed{sheetPart, after.stylesPart(), workbook, workbookRels, types};
        QCOMPARE(workbook, u"xl/workbook.xml"_s);

        // The calculation chain lists the cells that hold formulas, so after cells are replaced it
        // could name ones that no longer do; it has to be gone. A part outside the changed list
        // must match byte for byte, which also rules out rewriting the same XML in another form.
        for (const QString& name : b.names) {
            if (name == u"xl/calcChain.xml")
                QVERIFY(!a.bytes.contains(name));
            else if (!changed.contains(name))
                QVERIFY2(a.bytes.value(name) == b.bytes.value(name), qPrintable(name));
        }
        // lacking(x, y) gives what x has and y has not, so swapping the arguments turns "added"
        // into "lost". For a sheet that was there before, no part may be added.
        QStringList added = testing::lacking(a.names, b.names);
        QCOMPARE(added, existing ? QStringList{} : QStringList{sheetPart});

        // The sheet list: the new sheet appended, nothing else.
        const QStringList workbookAdded = testing::lacking(testing::flattenXml(a.bytes[workbook]),
                                                           testing::flattenXml(b.bytes[workbook]));
        const QStringList workbookLost = testing::lacking(testing::flattenXml(b.bytes[workbook]),
                                                          testing::flattenXml(a.bytes[workbook]));
        QVERIFY2(workbookLost.isEmpty(), qPrintable(workbookLost.join(u'\n')));
        // Entry indexes count from 0, so the number of old sheets is the index of the appended
        // one: with three sheets before, the new entries must lie under sheet[3].
        const QString newEntry = u"}sheet[%1]"_s.arg(before.sheetNames().size());
        for (const QString& e : workbookAdded)
            QVERIFY2(!existing && e.contains(newEntry), qPrintable(e));
        QCOMPARE(after.sheetNames().last(), existing ? before.sheetNames().last() : sheet);

        // Relationships and content types: the new sheet's added, the calculation chain's gone.
        for (const QString& part : {workbookRels, types}) {
            const QStringList gone = testing::lacking(testing::childrenOf(b.bytes[part]), testing::childrenOf(a.bytes[part]));
            for (const QString& e : gone)
                QVERIFY2(e.contains(u"calcChain"_s), qPrintable(e));
            // One child more in each of the two parts for a new sheet, none for an existing one.
            // mid(3) cuts "xl/" off the part name because a relationship's target may be relative
            // to that folder, while the content types give the full path; the shortened name is
            // found in both.
            const QStringList extra = testing::lacking(testing::childrenOf(a.bytes[part]), testing::childrenOf(b.bytes[part]));
            QCOMPARE(extra.size(), existing ? 0 : 1);
            for (const QString& e : extra)
                QVERIFY2(e.contains(sheetPart.mid(3)) && e.contains(u"worksheet"_s), qPrintable(e));
        }

        // Styles: appended only; what was there keeps its place.
        const QString styles = after.stylesPart();
        // A lost entry means that a value changed or moved. Growing lists change their count
        // attributes, so those alone may differ; a format inserted in the middle would shift later
        // ones and show up here, and with it cells elsewhere would change their look.
        for (const QString& e : testing::lacking(testing::flattenXml(b.bytes[styles]), testing::flattenXml(a.bytes[styles])))
            QVERIFY2(e.contains(u"@{}count="_s), qPrintable(e));

        // The sheet: all but its cells, merged areas and columns as it was.
        if (existing) {
            // Compared in both directions, so that a setting dropped and a setting invented are
            // both caught.
            const QStringList was = outsideCells(testing::flattenXml(b.bytes[sheetPart]));
            const QStringList is = outsideCells(testing::flattenXml(a.bytes[sheetPart]));
            QVERIFY2(testing::lacking(was, is).isEmpty(), qPrintable(testing::lacking(was, is).join(u'\n')));
            QVERIFY2(testing::lacking(is, was).isEmpty(), qPrintable(testing::lacking(is, was).join(u'\n')));
        }

        // And it holds the new cells.
        const testing::ProbedSheet s = after.sheet(sheet);
        QCOMPARE(s.value(u"A1"_s), QVariant(u"标题"_s));
        QCOMPARE(s.value(u"A2"_s), QVariant(u"甲"_s));
        QCOMPARE(s.value(u"B2"_s), QVariant(12.5));
        // The cell is there but has no value, which is how the empty formatted cell must come
        // back.
        QVERIFY(s.has(u"C2"_s) && !s.value(u"C2"_s).isValid());
        // Four, as in the content: the merged title adds no cells for B1 and C1.
        QCOMPARE(s.cells.size(), 4);
        QCOMPARE(s.merges, QStringList{u"A1:C1"_s});
        QCOMPARE(s.dimension, u"A1:C2"_s);
        QCOMPARE(after.style(s.cells[u"A1"_s].style).fontSize, 18.0);
        QCOMPARE(after.style(s.cells[u"A1"_s].style).horizontal, u"center"_s);
        QCOMPARE(after.style(s.cells[u"B2"_s].style).numberFormat, u"0.00_ "_s);
        QCOMPARE(after.style(s.cells[u"B2"_s].style).leftBorder, u"thin"_s);
        QCOMPARE(after.style(s.cells[u"B2"_s].style).fontName, u"宋体"_s);
        QVERIFY(s.columns[2].hidden);
        // With digits 7 pixels wide and 5 pixels of padding, (12 * 7 + 5) / 7 = 12.714..., cut
        // down to a whole 256th: 3254 / 256 = 12.7109375. That fraction is exact in binary, so the
        // comparison can be exact too.
        QCOMPARE(s.columns[1].width, 12.7109375);   // 12 characters as the file stores them
        QCOMPARE(s.rows[1].height, 24.0);
        // The row and its cell A1 were given the same style, so both must end up with the same
        // format number in the file.
        QCOMPARE(s.rows[1].style, s.cells[u"A1"_s].style);
    }

    // The exported sheet keeps its rows' heights and hidden rows and the
    // settings of the columns it does not fill; its old cells and merged
    // areas go.
    void keepsTheSheetsOwnSettings()
    {
        const QString file = copyOf(u"handmade"_s);
        print::writeSheet(file, content(u"Report"_s));
        const testing::ProbedSheet s = testing::XlsxProbe(file).sheet(u"Report"_s);
        // Z9 and A5 lie outside the new content, so they show that old cells are removed and not
        // merely overwritten. Row 5 must stay hidden although its cell has gone.
        QVERIFY(!s.has(u"Z9"_s));
        QVERIFY(!s.has(u"A5"_s));
        QVERIFY(s.rows[5].hidden);
        QVERIFY(s.rows[9].customHeight);
        QCOMPARE(s.rows[9].height, 40.0);
        QCOMPARE(s.merges, QStringList{u"A1:C1"_s});
        // The old file describes C to F with one entry. Writing C has to split it: C takes the new
        // width of 15 but keeps the old style, D to F keep both width and style, and G must not
        // gain an entry.
        QCOMPARE(s.columns[3].width, 15.7109375);   // cut out of C:F
        QCOMPARE(s.columns[3].style, 2);
        for (int c : {4, 5, 6}) {
            QCOMPARE(s.columns[c].width, 5.0);
            QCOMPARE(s.columns[c].style, 2);
        }
        QVERIFY(!s.columns.contains(7));
    }

    // The export shows the sheet it writes, as the spreadsheet program does.
    void showsTheSheetItWrites()
    {
        const QString file = copyOf(u"openpyxl"_s);
        print::writeSheet(file, content(u"隐藏"_s));
        const testing::XlsxProbe after(file);
        // The sheet written to ends with an empty state, whereas the sheet left alone still reads
        // "visible", so the change of state is confined to the exported sheet.
        QCOMPARE(after.sheet(u"隐藏"_s).state, QString());
        QCOMPARE(after.sheet(u"保护"_s).state, u"visible"_s);
        QCOMPARE(after.sheet(u"隐藏"_s).value(u"A1"_s), QVariant(u"标题"_s));
    }

    // A workbook whose parts name the spreadsheet namespace with a prefix
    // and that has no style sheet: what is added follows the prefix, and a
    // style sheet is made.
    void prefixedPartsWithoutStyles()
    {
        const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        const QString file = path(u"prefixed.xlsx"_s);
        // The relationship prefix is declared on the sheet element itself and the sheet's target
        // is an absolute path, both valid forms that a reader expecting the usual layout would
        // miss. R1 occurs twice without a clash because identifiers count only within their own
        // relationships part.
        QVERIFY(testing::writeZip(file, {
            {u"[Content_Types].xml"_s,
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
             "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
             "</Types>"},
            {u"_rels/.rels"_s, testing::rels(testing::rel("R1", "officeDocument", "xl/workbook.xml"))},
            {u"xl/workbook.xml"_s,
             "<x:workbook xmlns:x=\"" + main + "\"><x:sheets>"
             "<x:sheet xmlns:rel=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
             "name=\"Report\" sheetId=\"7\" rel:id=\"R1\"/></x:sheets></x:workbook>"},
            {u"xl/_rels/workbook.xml.rels"_s, testing::rels(testing::rel("R1", "worksheet", "/xl/worksheets/sheet1.xml"))},
            {u"xl/worksheets/sheet1.xml"_s,
             "<x:worksheet xmlns:x=\"" + main + "\"><x:sheetData><x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c>"
             "</x:row></x:sheetData></x:worksheet>"}}));
        print::writeSheet(file, content(u"Report"_s));
        // This second write meets the style sheet that the first one created, so making it and
        // extending it are both covered.
        print::writeSheet(file, content(u"新表"_s));

        const testing::XlsxProbe p(file);
        QCOMPARE(p.sheetNames(), (QStringList{u"Report"_s, u"新表"_s}));
        for (const QString& name : {u"Report"_s, u"新表"_s}) {
            QCOMPARE(p.sheet(name).value(u"A1"_s), QVariant(u"标题"_s));
            QCOMPARE(p.style(p.sheet(name).cells[u"B2"_s].style).numberFormat, u"0.00_ "_s);
        }
        // Flattened entries carry the namespace and not the prefix, so this shows that the content
        // belongs to the right namespace; the prefix itself is looked for in the raw bytes below.
        for (const QString& part : {u"xl/workbook.xml"_s, u"xl/worksheets/sheet1.xml"_s, p.stylesPart()})
            for (const QString& e : testing::flattenXml(p.parts().bytes.value(part)))
                QVERIFY2(e.startsWith(u'{' + QString::fromLatin1(main) + u'}'), qPrintable(part + u": "_s + e));
        // The new sheet's number is 8, one above the 7 already taken.
        QVERIFY(p.parts().bytes.value(u"xl/workbook.xml"_s).contains("<x:sheet name=\"新表\" sheetId=\"8\""));
    }

    // There is no file at the path beforehand. The workbook made must hold the exported sheet
    // alone, with no default sheet beside it.
    void newWorkbook()
    {
        const QString file = path(u"新.xlsx"_s);
        print::writeSheet(file, content(u"排序表"_s));
        const testing::XlsxProbe p(file);
        QVERIFY(p.ok());
        QCOMPARE(p.sheetNames(), QStringList{u"排序表"_s});
        QCOMPARE(p.sheet(u"排序表"_s).value(u"B2"_s), QVariant(12.5));
    }

    // Texts come back as they went in, numbers as numbers.
    void values_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("blanks around") << QVariant(u"  前后有空格 "_s);
        QTest::newRow("only a blank") << QVariant(u" "_s);
        QTest::newRow("tab and line feed") << QVariant(u"甲\t乙\n丙"_s);
        // An XML parser turns a raw carriage return and line feed into a single line feed, so the
        // return survives only if it is written in escaped form.
        QTest::newRow("carriage return") << QVariant(u"甲\r\n乙"_s);
        // XML 1.0 doesn't allow this character at all, not even as a character reference, so it
        // needs the format's own _xHHHH_ escape.
        QTest::newRow("control character") << QVariant(u"a\u0001b"_s);
        // Text that already has the form of such an escape has to be escaped in turn, or it would
        // be read back as "A".
        QTest::newRow("looks like an escape") << QVariant(u"_x0041_"_s);
        QTest::newRow("markup") << QVariant(u"<b>&amp;</b> \"'"_s);
        QTest::newRow("astral") << QVariant(u"𠀋"_s);
        // Larger than a 64-bit integer can hold, so a detour through an integer would spoil it.
        // The 14 digits of the last row do the same for a conversion with the default six digits.
        QTest::newRow("large number") << QVariant(1e20);
        QTest::newRow("negative fraction") << QVariant(-0.1);
        QTest::newRow("many digits") << QVariant(12345678.901234);
    }
    void values()
    {
        QFETCH(QVariant, value);
        print::SheetContent c = content(u"值"_s);
        // The second cell in the list is A2. It keeps its style, so strings and numbers alike are
        // written into a cell with a number format.
        c.cells[1].value = value;
        const QString file = path(u"values-%1.xlsx"_s.arg(++cases_));
        print::writeSheet(file, c);
        QCOMPARE(testing::XlsxProbe(file).sheet(u"值"_s).value(u"A2"_s), value);
    }

    // Exporting again into the same workbook adds no formats.
    void formatsAreUsedAgain()
    {
        const QString file = copyOf(u"xlsxwriter"_s);
        print::writeSheet(file, content(u"Report"_s));
        // Counted after the first write, since that one may have to add formats the workbook
        // lacks. The two writes that follow, one making a sheet and one replacing it, use the same
        // styles and must find them there.
        const qsizetype once = testing::XlsxProbe(file).styleCount();
        print::writeSheet(file, content(u"排序表"_s));
        print::writeSheet(file, content(u"Report"_s));
        QCOMPARE(testing::XlsxProbe(file).styleCount(), once);
    }

    // Refused, and the file keeps every byte.
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("says");
        const QString unreadable = u"不是本程序能读取的Excel工作簿"_s;
        QTest::newRow("not a zip") << u"text"_s << u"Report"_s << unreadable;
        QTest::newRow("zip of something else") << u"zip"_s << u"Report"_s << unreadable;
        QTest::newRow("broken sheet") << u"broken"_s << u"Report"_s << unreadable;
        QTest::newRow("macros") << u"macros"_s << u"Report"_s << u"含有宏"_s;
        QTest::newRow("1904 dates") << u"1904"_s << u"Report"_s << u"1904日期系统"_s;
        // Sheet names are compared without regard to case, so "REPORT" can neither be added beside
        // "Report" nor be taken for it. The message must quote both spellings.
        QTest::newRow("name differing in case") << u"handmade"_s << u"REPORT"_s
                                                << u"已有工作表“Report”，与“REPORT”只差字母大小写"_s;
        QTest::newRow("chart sheet") << u"chartsheet"_s << u"图表"_s << u"不是普通工作表"_s;
        QTest::newRow("protected sheet") << u"openpyxl"_s << u"保护"_s << u"受保护"_s;
        QTest::newRow("table on the sheet") << u"table"_s << u"Report"_s << u"表格或数据透视表"_s;
        QTest::newRow("structure protected") << u"locked"_s << u"排序表"_s << u"结构受保护"_s;
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sheet);
        QFETCH(QString, says);
        QString file = path(u"refused-%1.xlsx"_s.arg(++cases_));
        testing::FixtureOptions o;
        // At most one option is set. A kind that matches none of them, such as "handmade", reaches
        // the last branch below with the plain fixture.
        o.macros = kind == u"macros";
        o.date1904 = kind == u"1904";
        o.chartSheet = kind == u"chartsheet";
        o.tableOnReport = kind == u"table";
        o.lockedStructure = kind == u"locked";
        if (kind == u"text") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ID;P\r\nC;Y1;X1;K\"old spreadsheet\"\r\nE\r\n");
        } else if (kind == u"zip") {
            QVERIFY(testing::writeZip(file, {{u"word/document.xml"_s, "<w:document/>"}}));
        } else if (kind == u"broken") {
            // Cuts the end off one worksheet's XML and zips the parts again, so the package opens
            // normally and the damage shows only when that part is parsed.
            testing::Parts parts = testing::fixtureParts();
            for (auto& [name, bytes] : parts)
                if (name == u"xl/worksheets/sheet2.xml"_s)
                    bytes.chop(20);
            QVERIFY(testing::writeZip(file, parts));
        } else if (kind == u"openpyxl") {
            file = copyOf(kind);
        } else {
            QVERIFY(testing::writeFixture(file, o));
        }
        const QByteArray before = bytesOf(file);
        // If nothing is thrown, QFAIL ends the test. An exception of another type isn't caught
        // here, so it can't pass for a proper refusal.
        try {
            print::writeSheet(file, content(sheet));
            QFAIL("written");
        } catch (const platform::RuleError& e) {
            QVERIFY2(e.description().contains(says), qPrintable(e.description()));
            QVERIFY2(e.description().endsWith(u"文件未作任何改动。"_s), qPrintable(e.description()));
        }
        QCOMPARE(bytesOf(file), before);
        // The trailing wildcard also finds names that continue the workbook's own, for example
        // refused-3.xlsx.tmp, so a count of 1 means that no such file was left behind.
        // refused-30.xlsx isn't matched, because the extension has to follow the number.
        QCOMPARE(QDir(dir_.path()).entryList({QFileInfo(file).fileName() + u"*"_s}, QDir::Files).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestWorkbookPackage)
#include "test_WorkbookPackage.moc"
