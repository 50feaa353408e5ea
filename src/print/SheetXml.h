#pragma once

#include "print/SheetContent.h"

#include <QByteArray>
#include <QList>

// The two XML parts of a workbook that an export writes into: the exported
// worksheet and the style sheet.
namespace print {

class XmlPart;

// The formats of `styles` added to a style sheet (styles.xml) after the
// ones it holds, so that every index in use keeps its meaning; a format the
// sheet already holds in the same form (from an earlier export) is used
// again. Answers the cell format index of each style.
QList<int> appendStyles(XmlPart& styleSheet, const QList<SheetStyle>& styles);

// A style sheet holding only what every workbook must have.
QByteArray emptyStyleSheet();

// Puts `content` into a worksheet part in place of its cells: every cell
// and merged area goes, the content's take their place, its columns get
// their widths, and its formatted rows their height and format. Whatever
// else the part holds stays: views, panes, the other columns' settings,
// rows' heights, conditional formats, validations, filters, hyperlinks,
// page set-up, drawings, comments. `formats` maps content styles to cell
// format indices (appendStyles).
void replaceCells(XmlPart& sheet, const SheetContent& content, const QList<int>& formats);

// Whether a worksheet part is protected against changes of its cells.
bool isProtected(const XmlPart& sheet);

} // namespace print
