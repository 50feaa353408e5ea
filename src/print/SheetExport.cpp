#include "print/SheetExport.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "print/WorkbookPackage.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace print {

namespace {

// The export's formats in the terms of the old automation calls: horizontal
// alignment 3 (centred) for the title, subtitle and caption rows, 4 (right)
// for the print date, vertical alignment 5 (centred) for all four, border
// line style 1 (a thin continuous line) around every cell of the grid block.
constexpr double maxColumnWidth = 255;
const QString numberColumnFormat = u"0.00_ "_s;
const QString textColumnFormat = u"@"_s;

SheetStyle headingStyle(double size, Horizontal horizontal)
{
    SheetStyle s;
    s.fontSize = size;
    s.horizontal = horizontal;
    s.vertical = Vertical::Centre;
    return s;
}

bool isNumberColumn(const ExportColumn& c)
{
    return c.alignment >= 6;
}

// The value the spreadsheet program makes of a text typed into a cell: in a
// number column a plain number (thousands separators allowed) is a number,
// anything else stays text; an empty text leaves the cell empty.
QVariant cellValue(const QString& text, bool numberColumn)
{
    if (text.isEmpty())
        return {};
    if (numberColumn && platform::rt::isNumeric(text)) {
        const QString plain = text.trimmed();
        if (!plain.startsWith(u'&') && !plain.contains(u'D', Qt::CaseInsensitive))
            return platform::rt::val(QString(plain).remove(u','));
    }
    return text;
}

void addMerge(SheetContent& sheet, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    if (firstRow != lastRow || firstColumn != lastColumn)
        sheet.merges.append({firstRow, firstColumn, lastRow, lastColumn});
}

} // namespace

QString RangeNom(int column, int row)
{
    const QString letters = columnLetters(column);
    return letters.isEmpty() ? QString() : letters + QString::number(row);
}

QString SheetExport::workbookPath(const QString& typed)
{
    const QString path = typed.trimmed();
    const QFileInfo info(path);
    if (info.suffix().isEmpty())
        return path + u".xlsx"_s;
    if (info.suffix().compare(u"xlsx"_s, Qt::CaseInsensitive) != 0)
        throw platform::RuleError(u"只能输出到.xlsx格式的Excel工作簿，请把文件名改为以.xlsx结尾。"_s);
    return path;
}

void SheetExport::checkSheetName(const QString& name)
{
    if (name.isEmpty())
        throw platform::RuleError(u"请输入工作表名称。"_s);
    if (name.size() > maxSheetNameLength)
        throw platform::RuleError(u"工作表名称“%1”超过了%2个字符。"_s.arg(name).arg(maxSheetNameLength));
    for (const QChar c : u":\\/?*[]")
        if (name.contains(c))
            throw platform::RuleError(u"工作表名称“%1”中不能有以下字符：: \\ / ? * [ ]"_s.arg(name));
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        throw platform::RuleError(u"工作表名称“%1”不能以单引号开头或结尾。"_s.arg(name));
    if (name.compare(u"History"_s, Qt::CaseInsensitive) == 0)
        throw platform::RuleError(u"“History”是Excel保留的工作表名称，请换一个名称。"_s);
}

SheetContent SheetExport::layout(const ExportGrid& grid, const SheetExportRequest& request) const
{
    const int k = int(grid.columns.size());
    const int rows = int(grid.rows.size());
    SheetContent sheet;
    sheet.name = request.sheetName;

    // Title block: whole rows 1 to 3 formatted, their first cells merged over the k columns.
    const int titleStyle = sheet.addStyle(headingStyle(18, Horizontal::Centre));
    const int subtitleStyle = sheet.addStyle(headingStyle(12, Horizontal::Centre));
    const int dateStyle = sheet.addStyle(headingStyle(10, Horizontal::Right));
    const int captionRowStyle = sheet.addStyle(headingStyle(11, Horizontal::Centre));
    sheet.rows = {{0, 24.0, titleStyle}, {1, std::nullopt, subtitleStyle}, {2, std::nullopt, dateStyle},
                  {3, std::nullopt, captionRowStyle}};
    const QString printDate = u"打印日期："_s + platform::rt::format(clock_.today(), platform::rt::forms::chineseDate);
    sheet.cells.append({0, 0, request.title, titleStyle});
    sheet.cells.append({1, 0, request.subtitle.isEmpty() ? QVariant() : QVariant(request.subtitle), subtitleStyle});
    sheet.cells.append({2, 0, printDate, dateStyle});
    for (int r = 0; r < 3; ++r)
        addMerge(sheet, r, 0, r, k - 1);

    // The grid block from row 4: a format per column, caption row 4 centred as well.
    QList<int> captionStyles, dataStyles;
    for (int q = 0; q < k; ++q) {
        const ExportColumn& c = grid.columns[q];
        SheetStyle s;
        s.numberFormat = isNumberColumn(c) ? numberColumnFormat : textColumnFormat;
        s.fontSize = 10.5;
        s.thinBorder = true;
        dataStyles.append(sheet.addStyle(s));
        s.horizontal = Horizontal::Centre;
        s.vertical = Vertical::Centre;
        captionStyles.append(sheet.addStyle(s));
        sheet.columns.append({q, c.width <= 0 ? 0.0 : std::min(c.width / 100.0, maxColumnWidth)});
    }

    const qsizetype first = sheet.cells.size();
    sheet.cells.reserve(first + qsizetype(rows) * k);
    for (int i = 0; i < rows; ++i) {
        const QStringList& texts = grid.rows[i];
        for (int q = 0; q < k; ++q) {
            const QString text = q < texts.size() ? texts[q] : QString();
            sheet.cells.append(
                {i + 3, q, cellValue(text, isNumberColumn(grid.columns[q])), i == 0 ? captionStyles[q] : dataStyles[q]});
        }
    }

    // Two caption rows: a run of equal captions in row 4 becomes one merged
    // cell, and a caption equal in rows 4 and 5 one cell over both rows.
    if (grid.fixedRows == 2 && rows >= 2) {
        auto value = [&](int captionRow, int q) -> QVariant& { return sheet.cells[first + captionRow * k + q].value; };
        for (int i = 0; i < k; ++i) {
            int last = i;
            for (int j = i + 1; j < k && value(0, j) == value(0, i); ++j)
                last = j;
            const bool grouped = last > i;
            if (grouped) {
                for (int j = last; j > i; --j)
                    value(0, j) = QVariant();
                addMerge(sheet, 3, i, 3, last);
                i = last;
            }
            // A caption merged across columns keeps its second row: merging
            // down from the group's last column would overlap the group.
            if (!grouped && value(0, i) == value(1, i)) {
                value(1, i) = QVariant();
                addMerge(sheet, 3, i, 4, i);
            }
        }
    }
    return sheet;
}

QString SheetExport::exportSheet(const ExportGrid& grid, const SheetExportRequest& request) const
{
    const QString path = workbookPath(request.path);
    checkSheetName(request.sheetName);
    const qsizetype k = grid.columns.size();
    if (k == 0)
        throw platform::RuleError(u"没有要输出的列：请在列表中点击要输出的列，打上“√”。"_s);
    if (RangeNom(int(std::min<qsizetype>(k, maxSheetColumns + 1)) - 1, 1).isEmpty())
        throw platform::RuleError(
            u"要输出%1列，超过了工作表最多的%2列，请少选一些列。"_s.arg(k).arg(maxSheetColumns));
    if (grid.rows.size() + 3 > maxSheetRows)
        throw platform::RuleError(
            u"表格有%1行，加上标题超过了工作表最多的%2行。"_s.arg(grid.rows.size()).arg(maxSheetRows));
    for (qsizetype i = 0; i < grid.rows.size(); ++i)
        for (qsizetype q = 0; q < grid.rows[i].size(); ++q)
            if (grid.rows[i][q].size() > maxCellTextLength)
                throw platform::RuleError(u"第%1行第%2列的内容超过了一个单元格最多的%3个字符。"_s.arg(i + 1)
                                              .arg(q + 1)
                                              .arg(maxCellTextLength));

    writeSheet(path, layout(grid, request));
    return path;
}

} // namespace print
