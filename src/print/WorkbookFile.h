#pragma once

#include "print/Workbook.h"

#include <QString>

// Reading and writing .xlsx files (Office Open XML workbooks). Failures are
// thrown as platform::RuleError with a text for the user that names the file.
namespace print {

// Reads the workbook at `path`. The sheet named `replaced` (letter case
// ignored; none when empty) is about to be replaced: only its name and place
// are read. Throws when the file is no workbook the client can read, or when
// another sheet, or the workbook, holds something that writeWorkbook could
// not write back (pictures, charts, comments, tables, pivot tables, macros,
// links to other workbooks, chart sheets...), or dates of the 1904 system.
Workbook readWorkbook(const QString& path, const QString& replaced = {});

// Writes `book` to `path`, with the sheet at `activeSheet` shown on opening.
// The file is replaced in one step: when anything fails, it is left as it was.
void writeWorkbook(const Workbook& book, const QString& path, int activeSheet = 0);

} // namespace print
