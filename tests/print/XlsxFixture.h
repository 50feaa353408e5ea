#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <zip.h>

// Workbook files for the cases, written part by part the way the
// spreadsheet program lays them out: shared strings (one rich, one with a
// phonetic run, one with an escaped tab), styles with a custom number format,
// theme, indexed and RGB colours, fills, borders and alignment, a shared
// formula, an array formula, cells without addresses, an inline string, a
// merged area, hyperlinks, frozen panes, a tab colour, a hidden sheet,
// defined names and a calculation chain.
namespace testing {

using Parts = QList<QPair<QString, QByteArray>>;

inline bool writeZip(const QString& path, const Parts& parts)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!s || zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;   // the buffers are read here
}

inline const char* mainNs()
{
    return "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
}

inline QByteArray rel(const char* id, const char* type, const QByteArray& target, bool external = false)
{
    return QByteArray("<Relationship Id=\"") + id
         + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + type
         + "\" Target=\"" + target + (external ? "\" TargetMode=\"External\"/>" : "\"/>");
}

inline QByteArray rels(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         + body + "</Relationships>";
}

inline QByteArray worksheet(const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet ") + mainNs() + ">"
         + body + "</worksheet>";
}

struct FixtureOptions {
    bool date1904 = false;
    bool macros = false;          // a VBA project in the workbook
    bool tableOnReport = false;   // a table on sheet Report
    bool lockedStructure = false; // the workbook's structure protected
    bool chartSheet = false;      // a chart sheet 图表 after the others
};

// A workbook of three sheets: 数据 (the full variety), Report (old content in
// rows 1 and 9, a hidden row 5, column A and columns C to F set, a drawing)
// and 备注 (hidden).
inline Parts fixtureParts(const FixtureOptions& o = {})
{
    Parts parts;
    parts.append({QStringLiteral("[Content_Types].xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Default Extension=\"bin\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings\"/>"
                  "<Override PartName=\"/xl/workbook.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                  "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                  "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                  "<Override PartName=\"/xl/worksheets/sheet3.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                  "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                  "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                  "<Override PartName=\"/xl/theme/theme1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
                  "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
                  "<Override PartName=\"/xl/drawings/drawing1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>"
                  "</Types>"});
    parts.append({QStringLiteral("_rels/.rels"),
                  rels(rel("rId1", "officeDocument", "xl/workbook.xml"))});
    parts.append({QStringLiteral("xl/workbook.xml"),
                  QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><workbook ") + mainNs() + ">"
                      + (o.date1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr defaultThemeVersion=\"124226\"/>")
                      + (o.lockedStructure ? "<workbookProtection lockStructure=\"1\"/>" : "")
                      + "<bookViews><workbookView xWindow=\"480\" yWindow=\"30\" windowWidth=\"18195\" windowHeight=\"8505\"/></bookViews>"
                        "<sheets><sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/>"
                        "<sheet name=\"Report\" sheetId=\"2\" r:id=\"rId2\"/>"
                        "<sheet name=\"备注\" sheetId=\"3\" state=\"hidden\" r:id=\"rId3\"/>"
                      + (o.chartSheet ? "<sheet name=\"图表\" sheetId=\"4\" r:id=\"rId9\"/>" : "") + "</sheets>"
                        "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">数据!$A$1:$D$6</definedName>"
                        "<definedName name=\"税率\">数据!$B$2</definedName></definedNames>"
                        "<calcPr calcId=\"145621\"/></workbook>"});
    QByteArray workbookRels = rel("rId1", "worksheet", "worksheets/sheet1.xml")
                            + rel("rId2", "worksheet", "worksheets/sheet2.xml")
                            + rel("rId3", "worksheet", "/xl/worksheets/sheet3.xml")
                            + rel("rId4", "styles", "styles.xml") + rel("rId5", "sharedStrings", "sharedStrings.xml")
                            + rel("rId6", "theme", "theme/theme1.xml") + rel("rId8", "calcChain", "calcChain.xml");
    if (o.chartSheet)
        workbookRels += rel("rId9", "chartsheet", "chartsheets/sheet1.xml");
    if (o.macros)
        workbookRels += "<Relationship Id=\"rId7\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" Target=\"vbaProject.bin\"/>";
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"), rels(workbookRels)});
    parts.append({QStringLiteral("xl/theme/theme1.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                  "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office\">"
                  "<a:themeElements><a:clrScheme name=\"Office\">"
                  "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
                  "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
                  "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
                  "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1><a:accent2><a:srgbClr val=\"C0504D\"/></a:accent2>"
                  "</a:clrScheme></a:themeElements></a:theme>"});
    parts.append({QStringLiteral("xl/styles.xml"),
                  QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><styleSheet ") + mainNs() + ">"
                      + "<numFmts count=\"1\"><numFmt numFmtId=\"176\" formatCode=\"#,##0.00&quot;元&quot;\"/></numFmts>"
                        "<fonts count=\"4\">"
                        "<font><sz val=\"11\"/><color theme=\"1\"/><name val=\"宋体\"/><family val=\"2\"/><scheme val=\"minor\"/></font>"
                        "<font><b/><sz val=\"14\"/><color rgb=\"FFFF0000\"/><name val=\"黑体\"/></font>"
                        "<font><i/><u/><sz val=\"10\"/><color indexed=\"12\"/><name val=\"Arial\"/></font>"
                        "<font><strike/><sz val=\"9\"/><color theme=\"4\" tint=\"0.39997558519241921\"/><name val=\"宋体\"/></font>"
                        "</fonts><fills count=\"3\">"
                        "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
                        "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/></patternFill></fill>"
                        "</fills><borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
                        "<border><left style=\"thin\"><color indexed=\"64\"/></left><right style=\"medium\"/><top style=\"dashed\"/>"
                        "<bottom style=\"double\"><color rgb=\"FF0000FF\"/></bottom><diagonal/></border></borders>"
                        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                        "<cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                        "<xf numFmtId=\"176\" fontId=\"1\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyNumberFormat=\"1\">"
                        "<alignment horizontal=\"center\" vertical=\"center\" wrapText=\"1\"/></xf>"
                        "<xf numFmtId=\"14\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                        "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"><alignment horizontal=\"right\" textRotation=\"135\"/></xf>"
                        "<xf numFmtId=\"0\" fontId=\"3\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                        "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"常规\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
                        "<dxfs count=\"1\"><dxf><font><b/><color rgb=\"FF9C0006\"/></font></dxf></dxfs>"
                        "</styleSheet>"});
    parts.append({QStringLiteral("xl/sharedStrings.xml"),
                  QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><sst ") + mainNs()
                      + " count=\"5\" uniqueCount=\"5\"><si><t>项目</t></si>"
                        "<si><r><rPr><b/><sz val=\"11\"/></rPr><t>金</t></r><r><t>额</t></r></si>"
                        "<si><t>日期</t><rPh sb=\"0\" eb=\"2\"><t>リキ</t></rPh><phoneticPr fontId=\"1\"/></si>"
                        "<si><t>甲_x0009_乙</t></si><si><t xml:space=\"preserve\"> 前后空格 </t></si></sst>"});
    parts.append({QStringLiteral("xl/worksheets/sheet1.xml"),
                  worksheet(QByteArray("<sheetPr><tabColor rgb=\"FF00B050\"/></sheetPr><dimension ref=\"A1:E6\"/>"
                            "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
                            "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/></sheetView></sheetViews>"
                            "<sheetFormatPr defaultRowHeight=\"13.5\"/>"
                            "<cols><col min=\"1\" max=\"1\" width=\"20.625\" customWidth=\"1\"/>"
                            "<col min=\"2\" max=\"3\" width=\"12.75\" style=\"3\" customWidth=\"1\"/>"
                            "<col min=\"5\" max=\"5\" width=\"9\" hidden=\"1\" customWidth=\"1\"/></cols><sheetData>"
                            "<row r=\"1\" spans=\"1:4\" ht=\"30\" customHeight=\"1\"><c r=\"A1\" s=\"1\" t=\"s\"><v>0</v></c>"
                            "<c r=\"B1\" s=\"1\" t=\"s\"><v>1</v></c><c r=\"C1\" s=\"1\"/></row>"
                            "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\" s=\"1\"><v>1234.5</v></c>"
                            "<c r=\"C2\" s=\"2\"><v>45292</v></c><c r=\"D2\" t=\"b\"><v>1</v></c><c r=\"E2\" s=\"4\" t=\"s\"><v>4</v></c></row>"
                            "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>内联</t></is></c>"
                            "<c r=\"B3\"><f t=\"shared\" ref=\"B3:B5\" si=\"0\">B2*2</f><v>2469</v></c><c r=\"C3\" t=\"s\"><v>3</v></c></row>"
                            "<row r=\"4\" hidden=\"1\"><c t=\"str\"><f>A2&amp;\"x\"</f><v>日期x</v></c>"
                            "<c><f t=\"shared\" si=\"0\"/><v>4938</v></c></row>"
                            "<row r=\"5\"><c r=\"B5\"><f t=\"shared\" si=\"0\"/><v>9876</v></c><c r=\"D5\" t=\"e\"><v>#DIV/0!</v></c></row>"
                            "<row r=\"6\"><c r=\"A6\"><f t=\"array\" ref=\"A6\">SUM(B2:B3*2)</f><v>7407</v></c>"
                            "<c r=\"B6\"><f>SUM(Report!A1,'备注'!A1)</f><v>0</v></c></row>"
                            "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"B1:C1\"/></mergeCells>"
                            "<hyperlinks><hyperlink ref=\"A3\" r:id=\"rId1\" tooltip=\"主页\"/>"
                            "<hyperlink ref=\"C3\" location=\"'Report'!A1\" display=\"报表\"/></hyperlinks>"
                            "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
                            "<pageSetup paperSize=\"9\" orientation=\"portrait\" r:id=\"rId2\"/>"))});
    parts.append({QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
                  rels(rel("rId1", "hyperlink", "https://example.com/home", true)
                       + rel("rId2", "printerSettings", "../printerSettings/printerSettings1.bin"))});
    parts.append({QStringLiteral("xl/printerSettings/printerSettings1.bin"), QByteArray(64, '\0')});
    parts.append({QStringLiteral("xl/worksheets/sheet2.xml"),
                  worksheet(QByteArray("<dimension ref=\"A1:Z9\"/><sheetFormatPr defaultRowHeight=\"13.5\"/>"
                            "<cols><col min=\"1\" max=\"1\" width=\"40\" customWidth=\"1\"/>"
                            "<col min=\"3\" max=\"6\" width=\"5\" style=\"2\" customWidth=\"1\"/></cols><sheetData>"
                            "<row r=\"1\" spans=\"1:2\"><c r=\"A1\"><v>42</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>旧内容</t></is></c></row>"
                            "<row r=\"5\" hidden=\"1\"><c r=\"A5\"><v>1</v></c></row>"
                            "<row r=\"9\" ht=\"40\" customHeight=\"1\"><c r=\"Z9\" t=\"inlineStr\"><is><t>旧的远处</t></is></c></row></sheetData>"
                            "<mergeCells count=\"1\"><mergeCell ref=\"A9:B9\"/></mergeCells>"
                            "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
                            "<drawing r:id=\"rId1\"/>")
                          + (o.tableOnReport ? "<tableParts count=\"1\"><tablePart r:id=\"rId2\"/></tableParts>" : ""))});
    parts.append({QStringLiteral("xl/worksheets/_rels/sheet2.xml.rels"),
                  rels(rel("rId1", "drawing", "../drawings/drawing1.xml")
                       + (o.tableOnReport ? rel("rId2", "table", "../tables/table1.xml") : QByteArray()))});
    parts.append({QStringLiteral("xl/drawings/drawing1.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                  "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\"/>"});
    if (o.tableOnReport)
        parts.append({QStringLiteral("xl/tables/table1.xml"),
                      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><table ") + mainNs()
                          + " id=\"1\" name=\"表1\" displayName=\"表1\" ref=\"A1:B2\"><tableColumns count=\"2\">"
                            "<tableColumn id=\"1\" name=\"42\"/><tableColumn id=\"2\" name=\"旧内容\"/></tableColumns></table>"});
    if (o.chartSheet)
        parts.append({QStringLiteral("xl/chartsheets/sheet1.xml"),
                      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><chartsheet ") + mainNs()
                          + "><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews></chartsheet>"});
    parts.append({QStringLiteral("xl/calcChain.xml"),
                  QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><calcChain ") + mainNs()
                      + "><c r=\"B3\" i=\"1\"/><c r=\"A4\"/><c r=\"B4\"/><c r=\"B5\"/><c r=\"A6\"/><c r=\"B6\"/></calcChain>"});
    parts.append({QStringLiteral("xl/worksheets/sheet3.xml"),
                  worksheet("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>隐藏</t></is></c></row></sheetData>")});
    return parts;
}

inline bool writeFixture(const QString& path, const FixtureOptions& o = {})
{
    return writeZip(path, fixtureParts(o));
}

} // namespace testing
