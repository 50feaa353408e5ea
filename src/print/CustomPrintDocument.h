#pragma once

#include "print/CustomPrintFormat.h"

namespace platform {
class Clock;
class Db;
class Printer;
}

namespace print {

// RowsPerPage: the list rows a page holds, minus one. The room between the
// header band and the bottom band and the row height are each rounded half
// to even to whole millimetres and divided, the remainder dropped. A row
// height that rounds to 0 (or below) gives 0, one row a page; so does a band
// with room for less than one row (the result may then be negative).
int rowsPerPage(double pageHeight, double headerHeight, double bottomHeight, double rowHeight);
// The pages a list of `rows` rows takes at RowsPerPage + 1 (at least one)
// rows a page; at least 1.
int pageCount(qsizetype rows, int rowsPerPage);

// 打印: prints one document with a custom print format straight to the
// printer, in millimetres. The header query is read once, when a 字段 or
// 底部字段 item needs it; the list query in full, when a 列表字段 item needs
// it. Every page gets the format's items (drawItem) and the list band's
// vertical lines; list rows follow one slot of 列表 millimetres after another
// below the header band, with their horizontal lines, 列表文字, 序号 and
// 列表字段 items, the running number going on across pages. Every query runs
// before anything is drawn, so a refused or failing query (RuleError,
// DbError) leaves the printer as it was.
class CustomPrintDocument {
public:
    CustomPrintDocument(platform::Db& db, platform::Printer& printer, platform::Clock& clock);

    // Answers false, having drawn nothing, when the format has no items or
    // the header query is needed and returns no row. A page is ended only
    // when another page of the document follows; the caller ends the
    // document's last page and the print job.
    bool 打印(const CustomPrintFormat& format, const QList<CustomPrintItem>& items,
              const DocumentConditions& conditions);

private:
    CustomPrintFormats formats_;
    platform::Printer& printer_;
    platform::Clock& clock_;
};

} // namespace print
