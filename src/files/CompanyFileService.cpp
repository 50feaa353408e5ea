/*
 * Lists, searches, reads, stores and deletes the company's files in one database table, within the
 * file level granted to the user's post. Lists and searches build SQL that ends in one
 * row-to-entry conversion, and the reads for viewing and download share one checking routine.
 * Writes check the typed input first, then open a transaction, check the stored row and commit
 * last, so a refusal thrown on the way leaves before the commit. File bytes travel as one bound
 * value on the server but in pieces on the embedded database, where the row must exist at its full
 * size before it is filled.
 */
#include "files/CompanyFileService.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/AsRead.h"
#include "platform/db/Dialect.h"
#include "platform/desktop/StoredFile.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace files {

QString texts::levelRefused(const QString& levelText)
{
    return u"您的权限不能查看级别为 "_s + levelText + u" 的文件!"_s;
}

namespace {

// The columns of a list row, with the uploader's name.
const QString listColumns =
    u"SELECT f.ID, f.编号, f.文件类别, f.文件名称, f.摘要, f.关键字, f.文件级别, f.上传日期, f.文件下载, "
    u"e.姓名 AS 上传人姓名 FROM 公司文件信息 f LEFT JOIN 员工档案 e ON e.工号 = f.上传人工号 "_s;

// Goes with a value from containsPattern. ESCAPE names the backslash as the escape character, so a
// % or _ written after one is matched as itself and not as a wildcard.
const QString likeContains = uR"( LIKE ? ESCAPE '\')"_s;

} // namespace

// Keeps references to the session and its database, so the session must outlive the service.
CompanyFileService::CompanyFileService(shell::Session& session) : session_(session), db_(session.db()) {}

// Asks the database at each call instead of remembering the level, so a changed grant counts from
// the next operation on.
int CompanyFileService::fileLevel()
{
    const QString post = session_.user.CurrentPostCode;
    if (post.isEmpty())
        return 1;
    // Of several granted groups the highest level counts, as any enabling
    // grant counts for the menu.
    const QVariant level = db_.scalar(
        u"SELECT MAX([Group].FileLevel) FROM [Group] INNER JOIN 岗位权限设置 ON [Group].GroupID = 岗位权限设置.组代号 "
        u"WHERE 岗位权限设置.岗位代号 = ? AND 岗位权限设置.授权 = 1"_s,
        {post});
    // MAX over no rows still answers one row, holding NULL; a post without granted groups
    // therefore arrives here and gets level 1.
    if (level.isNull() || !level.isValid())
        return 1;
    return int(platform::rt::toWhole(level.toDouble()));
}

// Lenient, for search conditions only: "2级" gives 2 and "abc" gives 0. Levels to be stored go
// through typedLevel, which refuses such texts.
int CompanyFileService::levelOf(const QString& text)
{
    return int(platform::rt::toWhole(platform::rt::val(platform::rt::asciiDigits(text))));
}

std::optional<int> CompanyFileService::typedLevel(const QString& text)
{
    const QString digits = platform::rt::asciiDigits(text).trimmed();
    // Compares with '0' to '9' directly, so a sign, a decimal point or an inner blank refuses the
    // text: "12" passes, "+3" and "3.0" do not.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int level = digits.toInt(&ok);
    // Digits alone may still exceed an int: "99999999999" passes the test above and fails here, so
    // it counts as no level instead of a wrapped number.
    if (!ok)
        return std::nullopt;
    return level;
}

// Keeps the letter case of the path: "a.PDF" gives "PDF". A path ending in "." gives an empty
// text.
QString CompanyFileService::suffixOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? path : path.mid(dot + 1);
}

namespace {

// Shared by the lists and requireAsListed, so both sides of that comparison are converted from the
// row in the same way. A column added to FileEntry must be read here and selected in both
// statements.
FileEntry fileEntryOf(const platform::Row& r)
{
    FileEntry e;
    e.id = r.integer(u"ID"_s);
    e.number = r.text(u"编号"_s);
    e.category = r.text(u"文件类别"_s);
    e.name = r.text(u"文件名称"_s);
    e.summary = r.text(u"摘要"_s);
    e.keywords = r.text(u"关键字"_s);
    e.level = int(r.integer(u"文件级别"_s));
    e.uploaderName = r.text(u"上传人姓名"_s);
    e.uploaded = r.dateTime(u"上传日期"_s);
    e.downloadable = r.flag(u"文件下载"_s);
    return e;
}

} // namespace

QList<FileEntry> CompanyFileService::entries(const QString& sql, const QVariantList& values)
{
    QList<FileEntry> out;
    for (const auto& r : db_.query(sql, values))
        out.append(fileEntryOf(r));
    return out;
}

// Call it inside a transaction, so that the row stays locked between this comparison and the write
// that follows. The bytes are not compared, but update gives a replaced file a new upload time,
// which is.
void CompanyFileService::requireAsListed(const FileEntry& listed)
{
    const auto r = db_.first(u"SELECT f.ID, f.编号, f.文件类别, f.文件名称, f.摘要, f.关键字, f.文件级别, f.上传日期, f.文件下载, "
                             u"e.姓名 AS 上传人姓名 FROM 公司文件信息 f"_s + db_.dialect().lockForUpdate()
                                 + u" LEFT JOIN 员工档案 e ON e.工号 = f.上传人工号 WHERE f.ID = ?"_s,
                             {listed.id});
    if (!r)
        throw platform::RuleError(texts::fileGone);
    // The uploader's name is another table's, which the file's edit does not touch.
    FileEntry stored = fileEntryOf(*r);
    // Copies the listed name over the stored one, so that renaming an employee does not look like
    // a change to the file.
    stored.uploaderName = listed.uploaderName;
    if (stored != listed)
        platform::throwChangedByAnotherStation();
}

QList<FileEntry> CompanyFileService::listAll()
{
    const int level = fileLevel();
    return entries(listColumns + u"WHERE f.文件级别 <= ? ORDER BY f.上传日期 DESC"_s, {level});
}

// Builds the WHERE text and the bound values side by side. Each condition must append its values
// in the order of its question marks, as they are matched by position alone.
QList<FileEntry> CompanyFileService::search(const FileSearch& s)
{
    const int userLevel = fileLevel();
    // Rows stored without content are left out here, whereas listAll shows them.
    QString where = u"WHERE f.文件 IS NOT NULL"_s;
    QVariantList values;
    if (!s.number.isEmpty()) {
        where += u" AND f.编号"_s + likeContains;
        values << platform::containsPattern(s.number);
    }
    // Matches by containing, not by equality: the category "合同" also finds "合同附件".
    if (!s.category.isEmpty() && s.category != texts::allCategories) {
        where += u" AND f.文件类别"_s + likeContains;
        values << platform::containsPattern(s.category);
    }
    // With the name "合同" and no summary, both columns are searched for "合同". With both texts
    // given, each is looked for in its own column, and a hit in either is enough.
    if (!s.name.isEmpty() || !s.summary.isEmpty()) {
        // A single text is looked for in both columns.
        const QString name = s.name.isEmpty() ? s.summary : s.name;
        const QString summary = s.summary.isEmpty() ? s.name : s.summary;
        where += u" AND (f.文件名称"_s + likeContains + u" OR f.摘要"_s + likeContains + u")"_s;
        values << platform::containsPattern(name) << platform::containsPattern(summary);
    }
    // For a user of level 3, typing "2" finds level 2 alone, typing "4" is refused before the
    // search runs, and an empty field finds levels up to 3.
    if (!s.level.isEmpty()) {
        const int wanted = levelOf(s.level);
        if (wanted > userLevel)
            throw platform::RuleError(texts::levelRefused(s.level));
        where += u" AND f.文件级别 = ?"_s;
        values << wanted;
    } else {
        where += u" AND f.文件级别 <= ?"_s;
        values << userLevel;
    }
    if (!s.keywords.isEmpty()) {
        where += u" AND f.关键字"_s + likeContains;
        values << platform::containsPattern(s.keywords);
    }
    return entries(listColumns + where + u" ORDER BY f.上传日期 DESC"_s, values);
}

// GROUP BY gives each stored category once; without an ORDER BY their order is not fixed.
QStringList CompanyFileService::categories()
{
    QStringList out;
    for (const auto& r : db_.query(u"SELECT 文件类别 FROM 公司文件信息 GROUP BY 文件类别"_s))
        out << r.text(u"文件类别"_s);
    return out;
}

bool CompanyFileService::piecewise() const
{
    return db_.engine() == platform::Engine::Sqlite;
}

// Common path of the four public reads. forDownload adds the download permission to the checks,
// and withBytes decides whether the content is loaded; the level and empty-file checks apply in
// each case.
StoredCompanyFile CompanyFileService::read(qint64 id, bool forDownload, bool withBytes)
{
    // The row answers the file's length; on the embedded database the bytes
    // are read apart, in pieces, and on the server only when asked for.
    const bool pieces = piecewise();
    const QString file = pieces ? u"length(文件) AS 文件长度"_s
                                : withBytes ? u"文件"_s
                                            : u"DATALENGTH(文件) AS 文件长度"_s;
    const auto r = db_.first(u"SELECT ID, 编号, 文件类别, 文件名称, 附件后缀, 文件下载, 文件级别, "_s + file
                                 + u" FROM 公司文件信息 WHERE ID = ?"_s,
                             {id});
    if (!r)
        throw platform::RuleError(texts::fileGone);
    // Tested before the download flag, so a file above the user's level is refused for its level
    // whether or not it may be downloaded.
    const int level = int(r->integer(u"文件级别"_s));
    if (level > fileLevel())
        throw platform::RuleError(texts::levelRefused(QString::number(level)));
    StoredCompanyFile f;
    f.id = id;
    f.number = r->text(u"编号"_s);
    f.category = r->text(u"文件类别"_s);
    f.name = r->text(u"文件名称"_s);
    f.suffix = r->text(u"附件后缀"_s);
    f.downloadable = r->flag(u"文件下载"_s);
    if (forDownload && !f.downloadable)
        throw platform::RuleError(texts::notDownloadable);
    // The length column is selected only in these cases. When the server sends the content itself,
    // the size is taken from the bytes received.
    if (pieces || !withBytes) {
        f.size = r->integer(u"文件长度"_s);
    } else {
        f.bytes = r->bytes(u"文件"_s);
        f.size = f.bytes.size();
    }
    if (f.size <= 0)
        throw platform::RuleError(texts::emptyFile);
    // Runs after all the checks, so a refused or empty file costs no transfer. Reserving the known
    // size spares the buffer from growing with each piece.
    if (pieces && withBytes) {
        f.bytes.reserve(f.size);
        platform::Db::LargeValueScope passing(db_);
        db_.readBlob(u"公司文件信息"_s, u"文件"_s, id,
                     [&](const char* from, qint64 length) { f.bytes.append(from, length); });
    }
    return f;
}

StoredCompanyFile CompanyFileService::readForViewing(qint64 id) { return read(id, false, true); }
StoredCompanyFile CompanyFileService::readForDownload(qint64 id) { return read(id, true, true); }
StoredCompanyFile CompanyFileService::checkDownload(qint64 id) { return read(id, true, false); }
StoredCompanyFile CompanyFileService::checkViewing(qint64 id) { return read(id, false, false); }

// Takes only the ID from the earlier answer; level, permission and length are read afresh, as they
// may have changed while the user chose a path.
void CompanyFileService::download(const StoredCompanyFile& stored, const QString& path)
{
    // The checks again, and the length as it is now, before the file is
    // touched; on the server the bytes come with them.
    const StoredCompanyFile f = read(stored.id, true, !piecewise());
    // Written beside the target and put in its place only once every byte
    // is there: a failure half-way leaves a file already there as it was.
    QSaveFile out(path);
    // Captures by reference, so the error text is the one the file holds at the moment of failure,
    // not when the lambda is made.
    const auto writeFailed = [&] {
        return platform::RuleError(u"无法写入文件 "_s + path + u": "_s + out.errorString(),
                                   platform::errnum::pathFileAccess);
    };
    if (!out.open(QIODevice::WriteOnly))
        throw writeFailed();
    if (piecewise()) {
        platform::Db::LargeValueScope passing(db_);
        db_.readBlob(u"公司文件信息"_s, u"文件"_s, f.id, [&](const char* from, qint64 length) {
            if (out.write(from, length) != length)
                throw writeFailed();
        });
    } else if (out.write(f.bytes) != f.bytes.size()) {
        throw writeFailed();
    }
    // The target is replaced only by this commit. Leaving earlier by an exception destroys the
    // QSaveFile uncommitted, which discards what was written.
    if (!out.commit())
        throw writeFailed();
}

// For "D:/docs/报告" and the kind "pdf", only the name "报告" goes through safeFileName with the kind,
// and the result is put back into "D:/docs". A path containing a dot is returned as chosen.
QString CompanyFileService::downloadPath(const QString& chosen, const QString& suffix)
{
    if (chosen.contains(u'.') || suffix.trimmed().isEmpty())
        return chosen;
    const QFileInfo info(chosen);
    return info.dir().filePath(platform::safeFileName(info.fileName(), suffix));
}

void CompanyFileService::checkInput(const FileInput& in, bool adding)
{
    if (in.number.isEmpty())
        throw platform::RuleError(texts::numberRequired);
    if (in.name.isEmpty())
        throw platform::RuleError(texts::nameRequired);
    if (in.level.isEmpty())
        throw platform::RuleError(texts::levelRequired);
    // A level is stored as typed or not at all: a text read as 0 would show
    // the file to every user.
    if (!typedLevel(in.level)) {
        // A whole number below 0 is no level either, but says so.
        const QString t = platform::rt::asciiDigits(in.level).trimmed();
        // "-5" fails typedLevel because of its sign, but the "5" after it passes, so the message
        // speaks of a negative level. "-1.5" fails both times and is reported as not whole.
        if (t.startsWith(u'-') && typedLevel(t.mid(1)))
            throw platform::RuleError(texts::levelNegative);
        throw platform::RuleError(texts::levelNotWhole);
    }
    if (in.category.isEmpty())
        throw platform::RuleError(texts::categoryRequired);
    if (adding && in.path.isEmpty())
        throw platform::RuleError(texts::pathRequired);
}

void CompanyFileService::openSource(QFile& file, const FileInput& in)
{
    file.setFileName(in.path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::RuleError(u"无法读取文件 "_s + in.path + u": "_s + file.errorString());
}

QByteArray CompanyFileService::load(QFile& file)
{
    return file.readAll();
}

// Needs the row already written in the same transaction with a blob of the file's size, since
// piecewise writing cannot lengthen it. The source must still be open and at its start.
void CompanyFileService::fill(qint64 id, QFile& file, const FileInput& in)
{
    // The row holds zeroblob(size) already; the file goes in piece by piece.
    db_.writeBlob(u"公司文件信息"_s, u"文件"_s, id, [&](char* to, qint64 max) {
        const qint64 got = file.read(to, max);
        // Reaching the end while bytes are still wanted counts as a failure too, so a source that
        // shrank after its size was taken does not leave a tail of zeros behind.
        if (got <= 0)
            throw platform::RuleError(u"无法读取文件 "_s + in.path + u": "_s + file.errorString());
        return got;
    });
}

// Upload times come from the database's clock and not the station's, so the newest-first lists do
// not depend on how each station's clock is set. No row and an unreadable time both refuse the
// save.
QDateTime CompanyFileService::serverNow()
{
    const auto row = db_.first(u"SELECT getdate() AS curDate"_s);
    const QDateTime now = row ? row->dateTime(u"curDate"_s) : QDateTime();
    if (!now.isValid())
        throw platform::RuleError(texts::noServerTime);
    return now;
}

qint64 CompanyFileService::add(const FileInput& in)
{
    // A file may be filed for a level above the uploader's own: it is
    // stored, and then no longer listed for him.
    checkInput(in, true);
    const QString suffix = suffixOf(in.path);
    if (!in.downloadable && suffix.compare(u"pdf"_s, Qt::CaseInsensitive) != 0)
        throw platform::RuleError(texts::notPdf);
    QFile file;
    // Opened, and on the server read whole, before the transaction starts: an unreadable file is
    // refused early, and reading the disk does not prolong the transaction.
    openSource(file, in);
    const bool pieces = piecewise();
    const QByteArray bytes = pieces ? QByteArray() : load(file);
    // On the embedded database the row is written sized and empty, and the
    // file goes in after it, in pieces, in the same transaction.
    const QString fileValue = pieces ? u"zeroblob(?)"_s : u"?"_s;
    const QVariant fileBound = pieces ? QVariant(file.size()) : QVariant(bytes);
    platform::Db::LargeValueScope passing(db_);
    platform::Transaction tx(db_);
    if (db_.first(u"SELECT ID FROM 公司文件信息 WHERE 编号 = ?"_s, {in.number}))
        throw platform::RuleError(texts::numberTakenOnAdd);
    const QDateTime now = serverNow();
    // Empty optional texts are stored as NULL, using a null value that still carries the string
    // type.
    const auto orNull = [](const QString& t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); };
    // The level can be dereferenced because checkInput has already refused any text for which
    // typedLevel gives none.
    const qint64 id = db_.insert(
        u"INSERT INTO 公司文件信息 (编号, 文件名称, 文件类别, 上传日期, 上传人工号, 摘要, 附件后缀, 文件, 关键字, 文件级别, 文件下载) "
        u"VALUES (?, ?, ?, ?, ?, ?, ?, "_s + fileValue + u", ?, ?, ?)"_s,
        {in.number, in.name, in.category, now, session_.user.CurrentUserCode, orNull(in.summary), suffix, fileBound,
         orNull(in.keywords), *typedLevel(in.level), in.downloadable ? 1 : 0},
        u"ID"_s);
    if (pieces)
        fill(id, file, in);
    tx.commit();
    return id;
}

void CompanyFileService::update(const FileEntry& listed, const FileInput& in)
{
    const qint64 id = listed.id;
    // The row edited must be one the user may see; the level it is given
    // may be above his own, as when it is added.
    checkInput(in, false);
    const int userLevel = fileLevel();
    QFile file;
    if (!in.path.isEmpty())
        openSource(file, in);
    const bool pieces = piecewise();
    const QByteArray bytes = in.path.isEmpty() || pieces ? QByteArray() : load(file);
    const QString fileValue = pieces ? u"zeroblob(?)"_s : u"?"_s;
    const QVariant fileBound = pieces ? QVariant(file.size()) : QVariant(bytes);
    // Optional so that the scope is opened only when a new file is loaded, yet lasts to the end of
    // the function, over both the UPDATE and the piecewise fill.
    std::optional<platform::Db::LargeValueScope> passing;
    if (!in.path.isEmpty())
        passing.emplace(db_);
    platform::Transaction tx(db_);
    const auto row = db_.first(u"SELECT 文件级别, 附件后缀 FROM 公司文件信息 WHERE ID = ?"_s, {id});
    if (!row)
        throw platform::RuleError(texts::fileGone);
    const int stored = int(row->integer(u"文件级别"_s));
    if (stored > userLevel)
        throw platform::RuleError(texts::levelRefused(QString::number(stored)));
    // An edit that keeps the file is judged by the stored kind: forbidding the download of a
    // stored "docx" is refused although no path was given.
    const QString suffix = in.path.isEmpty() ? row->text(u"附件后缀"_s) : suffixOf(in.path);
    if (!in.downloadable && suffix.compare(u"pdf"_s, Qt::CaseInsensitive) != 0)
        throw platform::RuleError(texts::notPdf);
    // Leaves out the edited row itself, so saving with an unchanged number is not taken for a
    // duplicate.
    if (db_.first(u"SELECT ID FROM 公司文件信息 WHERE 编号 = ? AND ID <> ?"_s, {in.number, id}))
        throw platform::RuleError(texts::numberTakenOnEdit);
    // Comes after the level and number checks, so their more specific messages win over the one
    // about another station's change.
    requireAsListed(listed);
    const auto orNull = [](const QString& t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); };
    int written = 0;
    // Without a new file, the upload time, uploader, kind and content stay as they are. The other
    // branch replaces all four, making the editing user the uploader.
    if (in.path.isEmpty()) {
        written = db_.exec(
            u"UPDATE 公司文件信息 SET 编号 = ?, 文件名称 = ?, 文件类别 = ?, 摘要 = ?, 关键字 = ?, 文件级别 = ?, 文件下载 = ? "
            u"WHERE ID = ? AND 文件级别 <= ?"_s,
            {in.number, in.name, in.category, orNull(in.summary), orNull(in.keywords), *typedLevel(in.level),
             in.downloadable, id, userLevel});
    } else {
        const QDateTime now = serverNow();
        written = db_.exec(
            u"UPDATE 公司文件信息 SET 编号 = ?, 文件名称 = ?, 文件类别 = ?, 摘要 = ?, 上传日期 = ?, 上传人工号 = ?, "
            u"附件后缀 = ?, 文件 = "_s + fileValue + u", 关键字 = ?, 文件级别 = ?, 文件下载 = ? WHERE ID = ? AND 文件级别 <= ?"_s,
            {in.number, in.name, in.category, orNull(in.summary), now, session_.user.CurrentUserCode, suffix, fileBound,
             orNull(in.keywords), *typedLevel(in.level), in.downloadable, id, userLevel});
    }
    // The level condition is repeated in the UPDATE, so a row that vanished or rose above the
    // user's level changes nothing and ends here. This must precede the fill, which needs the
    // resized row.
    if (written != 1)
        throw platform::RuleError(texts::fileGone);
    if (pieces && !in.path.isEmpty())
        fill(id, file, in);
    tx.commit();
}

// Follows the order of update: the level first, then the comparison under the lock, then a DELETE
// that repeats the level condition and must hit exactly one row before the commit.
void CompanyFileService::remove(const FileEntry& listed)
{
    const qint64 id = listed.id;
    const int userLevel = fileLevel();
    platform::Transaction tx(db_);
    const auto row = db_.first(u"SELECT 文件级别 FROM 公司文件信息 WHERE ID = ?"_s, {id});
    if (!row)
        throw platform::RuleError(texts::fileGone);
    const int stored = int(row->integer(u"文件级别"_s));
    if (stored > userLevel)
        throw platform::RuleError(texts::levelRefused(QString::number(stored)));
    requireAsListed(listed);
    if (db_.exec(u"DELETE FROM 公司文件信息 WHERE ID = ? AND 文件级别 <= ?"_s, {id, userLevel}) != 1)
        throw platform::RuleError(texts::fileGone);
    tx.commit();
}

} // namespace files
