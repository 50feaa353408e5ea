#include "platform/db/SqlGuard.h"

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

// Lock hints: a query that names one holds the rows or the whole table
// against other stations' writers until it ends. Wherever they stand (WITH
// (...), the old form without WITH, OPTION (TABLE HINT ...)), they are refused.
const QSet<QString>& lockHints()
{
    static const QSet<QString> words{u"HOLDLOCK"_s,     u"TABLOCK"_s, u"TABLOCKX"_s,     u"XLOCK"_s,
                                     u"UPDLOCK"_s,      u"PAGLOCK"_s, u"ROWLOCK"_s,      u"SERIALIZABLE"_s,
                                     u"REPEATABLEREAD"_s, u"READCOMMITTEDLOCK"_s};
    return words;
}

// The hints a table may carry in a stored query: reading without locks.
bool isReadingHint(const QString& word)
{
    return word == u"NOLOCK"_s || word == u"READUNCOMMITTED"_s;
}

// The character (a whole code point, two UTF-16 units for one beyond the
// first plane) at `i`.
char32_t codePointAt(const QString& text, qsizetype i, qsizetype& units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    units = 1;
    return c.unicode();
}

// A name begins with a letter, "_", "@" or "#", and goes on with those and
// decimal digits. A currency sign is no part of one: on the server "$1" is
// an amount, and the word after it stands alone.
bool beginsWord(char32_t c)
{
    return QChar::isLetter(c) || c == U'_' || c == U'@' || c == U'#';
}

bool continuesWord(char32_t c)
{
    return beginsWord(c) || QChar::isDigit(c);
}

bool isDigitAt(const QString& text, qsizetype i)
{
    return i < text.size() && text.at(i).isDigit();
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The end of the number that begins at `i` (a digit, or a point before a
// digit). On the server a number ends where its digits end and a word glued
// to it ("1DELETE", "0xINSERT", "1e+1EXEC") begins a statement of its own:
// digits with a point and an exponent, or 0x and hexadecimal digits. An "e"
// with no digit after it is read as the exponent's when
// `bareExponentIsNumber`, and as the start of a word otherwise.
qsizetype numberEnd(const QString& text, qsizetype i, bool bareExponentIsNumber)
{
    const qsizetype n = text.size();
    if (text.at(i) == u'0' && i + 1 < n && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        qsizetype j = i + 2;
        while (j < n && isHexDigit(text.at(j)))
            ++j;
        return j;
    }
    qsizetype j = i;
    while (isDigitAt(text, j))
        ++j;
    if (j < n && text.at(j) == u'.') {
        ++j;
        while (isDigitAt(text, j))
            ++j;
    }
    if (j < n && (text.at(j) == u'e' || text.at(j) == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (text.at(k) == u'+' || text.at(k) == u'-'))
            ++k;
        if (isDigitAt(text, k)) {
            while (isDigitAt(text, k))
                ++k;
            return k;
        }
        if (bareExponentIsNumber)
            return k;
    }
    return j;
}

// The text as words (upper case), numbers, single characters of
// punctuation, and quoted literals and names (as one token "'"). Empty when
// the text holds a comment, a statement separator, a NUL or an unclosed
// quote. `bareExponentIsNumber`: see numberEnd.
std::optional<std::vector<QString>> tokens(const QString& text, bool bareExponentIsNumber)
{
    std::vector<QString> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        qsizetype units = 1;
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
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            const qsizetype j = numberEnd(text, i, bareExponentIsNumber);
            out.push_back(text.mid(i, j - i).toUpper());
            i = j;
        } else if (beginsWord(codePointAt(text, i, units))) {
            qsizetype j = i + units;
            while (j < n && continuesWord(codePointAt(text, j, units)))
                j += units;
            out.push_back(text.mid(i, j - i).toUpper());
            i = j;
        } else if (c.isSpace()) {
            ++i;
        } else {
            out.push_back(text.mid(i, units));
            i += units;
        }
    }
    return out;
}

// Whether the words `t` hold one query and nothing else (see isSingleSelect).
bool holdsOneQuery(const std::vector<QString>& t)
{
    if (t.empty() || (t.front() != u"SELECT"_s && t.front() != u"WITH"_s))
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
            // The common table expressions before the query; after it only
            // TOP ... WITH TIES, GROUP BY ... WITH ROLLUP/CUBE, or a table
            // hint that reads without locks: WITH (NOLOCK, READUNCOMMITTED).
            if (k > 0 && following == u"("_s) {
                size_t j = k + 2;
                for (; j < t.size() && t[j] != u")"_s; ++j)
                    if (!isReadingHint(t[j]) && t[j] != u","_s)
                        return false;
                if (j >= t.size() || j == k + 2)
                    return false;
                k = j;   // past the hint's closing bracket
                afterSetOperator = false;
                continue;
            }
            if (k > 0 && following != u"TIES"_s && following != u"ROLLUP"_s && following != u"CUBE"_s)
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
        } else if (statementWords().contains(w) || lockHints().contains(w)) {
            return false;
        }
        afterSetOperator = joining;
    }
    return queryBegun.size() == 1;
}

} // namespace

bool isSingleSelect(const QString& sql)
{
    // Whether an "e" right after a number's digits, with no digit of its
    // own, belongs to the number or begins a word is the server's affair:
    // the text passes only when it holds one query either way.
    for (const bool bareExponentIsNumber : {false, true}) {
        const auto words = tokens(sql, bareExponentIsNumber);
        if (!words || !holdsOneQuery(*words))
            return false;
    }
    return true;
}

} // namespace platform
