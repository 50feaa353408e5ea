// The embedded file's blob values moved in pieces.

#include "platform/db/DbShared.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The size of one piece of a blob read or written in pieces.
constexpr int blobPiece = 1 << 20;

// An open handle on one blob value, closed however the caller leaves.
class OpenBlob {
public:
    OpenBlob(sqlite3* db, const QString& table, const QString& column, qint64 rowid, bool writing,
             const std::source_location& where)
        : db_(db), what_(u"blob "_s + table + u"."_s + column), where_(where)
    {
        // The two UTF-8 temporaries live until this full expression ends, so their pointers stay
        // good for the whole call.
        const int rc = sqlite3_blob_open(db, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid,
                                         writing ? 1 : 0, &blob_);
        if (rc != SQLITE_OK) {
            // The destructor does not run for an object whose constructor throws, so the handle is
            // closed here; closing a null one does nothing.
            sqlite3_blob_close(blob_);
            blob_ = nullptr;
            fail(rc);
        }
    }
    ~OpenBlob() { sqlite3_blob_close(blob_); }
    OpenBlob(const OpenBlob&) = delete;
    OpenBlob& operator=(const OpenBlob&) = delete;

    // Fixed by the stored value: SQLite's blob calls can change bytes but not the length. It is an
    // int there, so the offsets below it narrow to int without loss.
    qint64 size() const { return sqlite3_blob_bytes(blob_); }
    void write(const char* from, int n, qint64 at)
    {
        if (const int rc = sqlite3_blob_write(blob_, from, n, int(at)); rc != SQLITE_OK)
            fail(rc);
    }
    void read(char* to, int n, qint64 at)
    {
        if (const int rc = sqlite3_blob_read(blob_, to, n, int(at)); rc != SQLITE_OK)
            fail(rc);
    }
    // The message is the connection's latest, so this has to follow the failed call directly.
    [[noreturn]] void fail(int rc) const
    {
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)), rc, what_, {}, QString::fromLatin1(where_.function_name()),
                      QString::fromUtf16(embeddedEngineState));
    }

private:
    sqlite3* db_;
    sqlite3_blob* blob_ = nullptr;
    QString what_;
    std::source_location where_;
};

} // namespace

// Overwrites the value in place and takes its length from the row, so the row must already hold a
// blob of the final size.
void Db::writeBlob(const QString& table, const QString& column, qint64 rowid,
                   const std::function<qint64(char* to, qint64 max)>& fill, std::source_location where)
{
    OpenBlob blob(sqliteHandle(table, where), table, column, rowid, true, where);
    const qint64 size = blob.size();
    // A value of 2,500,000 bytes goes as two pieces of 1,048,576 and a last one of 402,848.
    QByteArray piece(int(std::min<qint64>(size, blobPiece)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const int n = int(std::min<qint64>(size - at, piece.size()));
        qint64 got = 0;
        // `fill` may hand over less than it is asked for; the piece is written only once it is
        // full.
        while (got < n) {
            const qint64 put = fill(piece.data() + got, n - got);
            if (put <= 0)
                throw DbError(u"数据不足，无法写满字段"_s, errnum::generic, table + u"."_s + column, {},
                              QString::fromLatin1(where.function_name()));
            got += put;
        }
        blob.write(piece.constData(), n, at);
        at += n;
    }
}

// `take` gets the pieces in order, each valid only during its call because the buffer is reused.
// An empty value gives no call and returns 0.
qint64 Db::readBlob(const QString& table, const QString& column, qint64 rowid,
                    const std::function<void(const char* from, qint64 length)>& take, std::source_location where)
{
    OpenBlob blob(sqliteHandle(table, where), table, column, rowid, false, where);
    const qint64 size = blob.size();
    QByteArray piece(int(std::min<qint64>(size, blobPiece)), Qt::Uninitialized);
    for (qint64 at = 0; at < size;) {
        const int n = int(std::min<qint64>(size - at, piece.size()));
        blob.read(piece.data(), n, at);
        take(piece.constData(), n);
        at += n;
    }
    return size;
}

} // namespace platform
