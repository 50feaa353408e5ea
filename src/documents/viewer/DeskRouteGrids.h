#pragma once

#include "documents/records/RouteStepService.h"

#include <QColor>
#include <QString>

#include <functional>

namespace platform {
class FlexGrid;
}

namespace documents {

// The background of the lines at the user's own posts (&HC0E0FF).
inline const QColor ownLineColour(0xFF, 0xE0, 0xC0);
// An opinion line never gets lower than this (twips).
inline constexpr int opinionMinimumRowHeight = 600;

// The height (twips) an opinion line needs: one text line per line of the
// text, plus the lines a line wraps to in a column `columnWidth` wide
// (measured with `textWidth`, in twips); none when the minimum suffices.
std::optional<int> opinionRowHeight(const QString& opinion, int columnWidth, int lineHeight,
                                    const std::function<int(const QString&)>& textWidth);

// The columns of an opinion list; the viewers hide the two at the right.
enum class OpinionLineCol { No, Reviewer, Opinion, Remark, ReplyDate };
constexpr int column(OpinionLineCol c) { return int(c); }
// The columns of the routing step list; the two at the right, hidden, show
// the step's creator and key.
enum class StepLineCol { No, Department, Post, ReplyDate, Kind, Creator, Key };
constexpr int column(StepLineCol c) { return int(c); }

// Writes an opinion list into its grid (MSFlexGrid2, 12 or 18): the heading
// row, then one line per opinion; the user's own lines coloured in
// columns 1 and 2 when `colourOwn` (the processing view's list).
void fillOpinionGrid(platform::FlexGrid& grid, const QList<OpinionLine>& lines, bool colourOwn);
// Makes each opinion line as high as its opinion wraps to in the opinion
// column's present width.
void fitOpinionRows(platform::FlexGrid& grid);
// Writes the routing step list into MSFlexGrid1: seven columns, the user's
// own lines coloured in columns 1 to 3.
void fillStepGrid(platform::FlexGrid& grid, const StepList& list);

} // namespace documents
