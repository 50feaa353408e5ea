#pragma once

#include <QStringView>

namespace platform {

// The destinations of a rich-text body that hold nothing a reader shows: the
// style sheet, document information, headers and footers, footnotes, field
// instructions, pictures, objects, bookmarks and the like. A group that one
// of these words opens is skipped whole, as is every {\*\...} group. The
// editor's reader (platform/bodies/RtfReader.h) and the page converter
// (rtfhtml/RtfToHtml.h) skip the same ones.
bool isSkippedRtfDestination(QStringView word);

} // namespace platform
