#include "platform/SqlGuard.h"

#include <QSet>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Words that begin a statement, or make a query write or reach outside the
// database. On SQL Server statements need no separator, so any of these
// after the query would start a second statement (INTO makes the SELECT
// write a table; the OPEN... functions read another server's data).
// SELECT, WITH, FETCH and END also begin statements; they are judged where
// they stand (see isSingleSelect).
const QSet<QString>& statementWords()
{
    static const QSet<QString> words{
        // Data and schema
        u"INSERT"_s, u"UPDATE"_s, u"DELETE"_s, u"MERGE"_s, u"INTO"_s, u"UPSERT"_s, u"TRUNCATE"_s,
        u"CREATE"_s, u"ALTER"_s, u"DROP"_s, u"RENAME"_s, u"ADD"_s, u"DISABLE"_s, u"ENABLE"_s,
        u"READTEXT"_s, u"WRITETEXT"_s, u"UPDATETEXT"_s, u"BULK"_s,
        // Procedures, variables and control of flow
        u"EXEC"_s, u"EXECUTE"_s, u"CALL"_s, u"DECLARE"_s, u"SET"_s, u"IF"_s, u"WHILE"_s, u"BREAK"_s,
        u"CONTINUE"_s, u"GOTO"_s, u"RETURN"_s, u"TRY"_s, u"CATCH"_s, u"THROW"_s, u"RAISERROR"_s,
        u"PRINT"_s, u"WAITFOR"_s, u"LINENO"_s,
        // Cursors and queues
        u"OPEN"_s, u"CLOSE"_s, u"DEALLOCATE"_s, u"SEND"_s, u"RECEIVE"_s, u"GET"_s, u"MOVE"_s,
        // Sessions, transactions and rights
        u"USE"_s, u"GO"_s, u"SETUSER"_s, u"REVERT"_s, u"BEGIN"_s, u"COMMIT"_s, u"ROLLBACK"_s, u"SAVE"_s,
        u"TRAN"_s, u"TRANSACTION"_s, u"GRANT"_s, u"REVOKE"_s, u"DENY"_s,
        // The server itself
        u"BACKUP"_s, u"RESTORE"_s, u"DUMP"_s, u"LOAD"_s, u"DBCC"_s, u"KILL"_s, u"SHUTDOWN"_s,
        u"RECONFIGURE"_s, u"CHECKPOINT"_s,
        u"OPENROWSET"_s, u"OPENDATASOURCE"_s, u"OPENQUERY"_s, u"OPENXML"_s,
        // The embedded file
        u"ATTACH"_s, u"DETACH"_s, u"PRAGMA"_s, u"VACUUM"_s, u"REINDEX"_s, u"ANALYZE"_s, u"EXPLAIN"_s};
    return words;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$' || c.isSurrogate();
}

// The text as words (upper case), single characters of punctuation, and
// quoted literals and names (as one token "'"). Empty when the text holds a
// comment, a statement separator, a NUL or an unclosed quote.
std::optional<std::vector<QString>> tokens(const QString& text)
{
    std::vector<QString> out;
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
                    return std::nullopt;   // never closed: the rest would be hidden from this check
                if (text.at(j) == close) {
                    if (j + 1 < n && text.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.push_back(u"'"_s);
            i = j + 1;
        } else if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*') || c == u';' || c == QChar()) {
            return std::nullopt;   // a comment, a statement separator, or a NUL the driver may cut at
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            out.push_back(text.mid(i, j - i).toUpper());
            i = j;
        } else if (c.isSpace()) {
            ++i;
        } else {
            out.push_back(QString(c));
            ++i;
        }
    }
    return out;
}

} // namespace

bool isSingleSelect(const QString& sql)
{
    const auto words = tokens(sql);
    if (!words || words->empty())
        return false;
    const std::vector<QString>& t = *words;
    if (t.front() != u"SELECT"_s && t.front() != u"WITH"_s)
        return false;
    // For each open bracket (and the text outside all of them): whether a
    // query has begun there. A second SELECT at the same level begins a
    // second statement unless a set operator joins the two.
    std::vector<bool> queryBegun{false};
    bool afterSetOperator = false;
    int openCases = 0;
    for (size_t k = 0; k < t.size(); ++k) {
        const QString& w = t[k];
        const QString previous = k > 0 ? t[k - 1] : QString();
        const QString following = k + 1 < t.size() ? t[k + 1] : QString();
        bool joining = false;
        if (w == u"("_s) {
            queryBegun.push_back(false);
            joining = afterSetOperator;   // UNION (SELECT ...)
        } else if (w == u")"_s) {
            queryBegun.pop_back();
            if (queryBegun.empty())
                return false;
        } else if (w == u"SELECT"_s) {
            if (queryBegun.back() && !afterSetOperator)
                return false;
            queryBegun.back() = true;
        } else if (w == u"WITH"_s) {
            // The common table expressions before the query; after it only a
            // table hint, TOP ... WITH TIES or GROUP BY ... WITH ROLLUP/CUBE.
            if (k > 0 && following != u"("_s && following != u"TIES"_s && following != u"ROLLUP"_s
                && following != u"CUBE"_s)
                return false;
        } else if (w == u"UNION"_s || w == u"EXCEPT"_s || w == u"INTERSECT"_s) {
            joining = true;
        } else if (w == u"ALL"_s || w == u"DISTINCT"_s) {
            joining = afterSetOperator;
        } else if (w == u"CASE"_s) {
            ++openCases;
        } else if (w == u"END"_s) {
            if (openCases == 0)
                return false;   // no CASE to close: END CONVERSATION, or a block's end
            --openCases;
        } else if (w == u"FETCH"_s) {
            if (previous != u"ROWS"_s && previous != u"ROW"_s)
                return false;   // only OFFSET n ROWS FETCH NEXT m ROWS ONLY; otherwise a cursor's
        } else if (statementWords().contains(w)) {
            return false;
        }
        afterSetOperator = joining;
    }
    return queryBegun.size() == 1;
}

} // namespace platform
