#pragma once

#include "files/CompanyFileService.h"

#include <QList>

namespace platform {
class FlexGrid;
}

namespace files {

// The file list grid both list windows show: its columns and how a row is
// filled. The hidden last column holds the file's ID.
namespace fileList {

// The list's columns; the last, hidden, shows the file's ID, which the row
// carries as its key.
enum class FileCol { No, Number, Category, Name, Summary, Keywords, Level, Uploader, Uploaded, Downloadable, Id };
constexpr int column(FileCol c) { return int(c); }

// Header, widths and one empty row, as before the first fill.
void layOut(platform::FlexGrid* grid);
// Header only, then one row per file; shaded alternating rows and widened
// columns when asked (the query window's way).
void fill(platform::FlexGrid* grid, const QList<FileEntry>& rows, bool queryLook);

} // namespace fileList
} // namespace files

namespace platform {
class ErrorReport;
}
namespace shell {
class Session;
}
class QWidget;

namespace files {
// How the file windows report a failure: a rule's text as it stands, any other
// error numbered ("错误号：" ... "错误描述：" ...), under the library's title.
platform::ErrorReport fileErrors(shell::Session& session, QWidget* parent);
// Opens the file of a list row: the viewer for a PDF or a file that may not
// be downloaded, otherwise a private copy through the desktop's viewer (or
// saved where the user picks).
void openListedFile(shell::Session& session, QWidget* parent, qint64 id, bool downloadable, bool modalViewer);
} // namespace files
