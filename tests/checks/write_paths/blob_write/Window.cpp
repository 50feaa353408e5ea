/*
 * Fills a blob column from the file through a read callback, without any SQL text.
 */
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

void FileWindow::fill(platform::Db& db, qint64 id, QFile& file)
{
    db.writeBlob(u"公司文件信息"_s, u"文件"_s, id, [&](char* to, qint64 max) { return file.read(to, max); });
}
