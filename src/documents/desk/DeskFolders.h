#pragma once

#include <QString>
#include <QStringList>

namespace documents {

// The desk's working folders under the client's per-user program folder:
// pages and body images written for viewing (HTMLTemplate, its fileimg),
// files written out for viewing (Temp) and the drafting box's working
// copies (Temp/草稿箱).
namespace deskFolders {

QString htmlTemplate();   // "HTMLTemplate"
QString bodyImages();     // "HTMLTemplate/fileimg"
QString scratch();        // "Temp"
QString draftCopies();    // "Temp/草稿箱"

// Creates HTMLTemplate and its fileimg where they are missing. Throws
// AppError when a folder cannot be made.
void create(const QString& programFolder);

// Deletes the files (never a folder) in fileimg, HTMLTemplate, Temp/草稿箱
// and Temp, in that order. Only files that really lie inside the program
// folder go: a working folder that is a link to somewhere else is passed
// over, and a link inside one is removed as a link. A folder that is missing
// is passed over; a file that cannot be deleted stays. Answers the files
// deleted.
QStringList empty(const QString& programFolder);

} // namespace deskFolders

} // namespace documents
