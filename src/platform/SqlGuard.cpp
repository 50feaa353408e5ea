#include "platform/SqlGuard.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Words that begin or belong to a statement other than a plain SELECT. On
// SQL Server statements need no separator, so any of them after the SELECT
// would start a second one (or, INTO, make the SELECT write a table).
const QSet<QString>& forbiddenWords()
{
    static const QSet<QString> words{
        u"INSERT"_s, u"UPDATE"_s, u"DELETE"_s, u"MERGE"_s, u"INTO"_s, u"UPSERT"_s,
        u"CREATE"_s, u"ALTER"_s, u"DROP"_s, u"TRUNCATE"_s, u"RENAME"_s,
        u"EXEC"_s, u"EXECUTE"_s, u"CALL"_s, u"DECLARE"_s, u"SET"_s, u"USE"_s, u"GO"_s,
        u"BEGIN"_s, u"COMMIT"_s, u"ROLLBACK"_s, u"SAVE"_s, u"TRAN"_s, u"TRANSACTION"_s,
        u"GRANT"_s, u"REVOKE"_s, u"DENY"_s, u"BACKUP"_s, u"RESTORE"_s, u"DBCC"_s, u"KILL"_s,
        u"SHUTDOWN"_s, u"RECONFIGURE"_s, u"WAITFOR"_s, u"BULK"_s, u"CHECKPOINT"_s,
        u"OPENROWSET"_s, u"OPENDATASOURCE"_s, u"OPENQUERY"_s, u"OPENXML"_s,
        u"ATTACH"_s, u"DETACH"_s, u"PRAGMA"_s, u"VACUUM"_s, u"REINDEX"_s, u"ANALYZE"_s};
    return words;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$' || c.isSurrogate();
}

} // namespace

bool isSingleSelect(const QString& sql)
{
    const QString text = sql.trimmed();
    static const QRegularExpression start(u"^SELECT(?![\\p{L}\\p{N}_@#$])"_s, QRegularExpression::CaseInsensitiveOption);
    if (!start.match(text).hasMatch())
        return false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            // A quoted literal or name; a doubled closing quote stands for itself.
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    return false;   // never closed: the rest would be hidden from this check
                if (text.at(j) == close) {
                    if (j + 1 < n && text.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*') || c == u';' || c == QChar()) {
            return false;   // a comment, a statement separator, or a NUL the driver may cut at
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            if (forbiddenWords().contains(text.mid(i, j - i).toUpper()))
                return false;
            i = j;
        } else {
            ++i;
        }
    }
    return true;
}

} // namespace platform
