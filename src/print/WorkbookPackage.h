#pragma once

#include "print/SheetContent.h"

#include <QString>

namespace print {

// Writes `sheet` into the .xlsx workbook at `path`.
//
// Without a file there, a new workbook holding that sheet alone is made.
// An existing workbook is edited in place: the sheet of exactly that name
// gets the new cells (its old cells and merged areas go; its drawings,
// comments, page set-up and other settings stay), or a new sheet is added
// after the last one. Every part of the package the export has no need to
// change is copied byte for byte; only the sheet's own part, the workbook's
// sheet list and relationships, the content types and the style sheet (new
// formats appended) change, and the calculation chain is dropped for the
// spreadsheet program to rebuild.
//
// Refused, with the file left as it was (RuleError with a text for the
// user): a file that is no .xlsx package, a workbook with macros or dates of
// the 1904 system, a sheet whose name differs from the wanted one only in
// letter case, a chart sheet of that name, a protected sheet, a sheet
// holding tables or pivot tables, and a new sheet in a workbook whose
// structure is protected. The file is replaced in one step, so a failure
// leaves it whole.
void writeSheet(const QString& path, const SheetContent& sheet);

} // namespace print
