#include "platform/db/Dialect.h"

#include "platform/core/AppError.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
// The statement without a closing ";" (and the blanks around it), so that
// more can follow it in one batch.
QString withoutFinalSemicolon(const QString& sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(u';'))
        s = s.chopped(1).trimmed();
    return s;
}
} // namespace

QString Dialect::top(int n) const
{
    return engine_ == Engine::SqlServer ? u"TOP %1 "_s.arg(n) : QString();
}

QString Dialect::limit(int n) const
{
    return engine_ == Engine::Sqlite ? u" LIMIT %1"_s.arg(n) : QString();
}

QString Dialect::concat(const QStringList& expressions) const
{
    return expressions.join(engine_ == Engine::SqlServer ? u" + "_s : u" || "_s);
}

QString Dialect::asServerText(const QString& expression) const
{
    if (engine_ == Engine::SqlServer)
        return expression;
    return u"("_s + expression + u") COLLATE "_s + QLatin1StringView(serverCollation);
}

QString Dialect::left(const QString& expression, const QString& n) const
{
    return engine_ == Engine::SqlServer ? u"LEFT(%1, %2)"_s.arg(expression, n)
                                        : u"\"left\"(%1, %2)"_s.arg(expression, n);
}

QString Dialect::right(const QString& expression, const QString& n) const
{
    return engine_ == Engine::SqlServer ? u"RIGHT(%1, %2)"_s.arg(expression, n)
                                        : u"\"right\"(%1, %2)"_s.arg(expression, n);
}

QString Dialect::dateText(const QString& expression, int style, int length) const
{
    if (engine_ == Engine::SqlServer)
        return u"CONVERT(CHAR(%1), %2, %3)"_s.arg(length).arg(expression).arg(style);
    // The client's reading of the date gives the style's text itself (the
    // engine's date functions read fewer forms, and slower).
    switch (style) {
    case 23:
    case 102:
    case 108:
    case 111:
    case 112:
    case 120: break;
    default:
        throw AppError(errnum::generic, u"不支持的日期格式 %1"_s.arg(style));
    }
    return u"substr(client_date(%1, %2), 1, %3)"_s.arg(expression).arg(style).arg(length);
}

QString Dialect::dateValue(const QString& expression) const
{
    if (engine_ == Engine::SqlServer)
        return expression;
    return u"client_date(%1)"_s.arg(expression);
}

QString Dialect::lockForUpdate() const
{
    return engine_ == Engine::SqlServer ? u" WITH (UPDLOCK, HOLDLOCK)"_s : QString();
}

QString Dialect::numberKey(const QString& column) const
{
    if (engine_ == Engine::SqlServer)
        // The appended point makes a trailing blank count as a character
        // that is not a digit.
        return u"(CASE WHEN %1 LIKE N'[0-9]%' AND %1 + N'.' NOT LIKE N'%[^0-9]%.' AND LEN(%1) <= 20"
               " THEN RIGHT(REPLICATE(N'0', 20) + %1, 20) END)"_s.arg(column);
    return u"(CASE WHEN %1 GLOB '[0-9]*' AND %1 NOT GLOB '*[^0-9]*' AND length(%1) <= 20"
           " THEN substr('00000000000000000000' || %1, -20) END)"_s.arg(column);
}

QString Dialect::numberKeyIndex(const QString& index, const QString& table, const QString& column) const
{
    if (engine_ == Engine::SqlServer) {
        // The server indexes an expression through a computed column; a query
        // that writes the same expression uses the index without naming it.
        // Each statement runs on its own, after the column exists.
        const auto quoted = [](QString sql) { return u"N'"_s + sql.replace(u"'"_s, u"''"_s) + u"'"_s; };
        const QString computed = column + u"_数值"_s;
        return u"IF COL_LENGTH(N'%1', N'%2') IS NULL EXEC(%3); "
               "IF INDEXPROPERTY(OBJECT_ID(N'%1'), N'%4', 'IndexID') IS NULL EXEC(%5)"_s
            .arg(table, computed,
                 quoted(u"ALTER TABLE %1 ADD %2 AS %3"_s.arg(table, computed, numberKey(column))), index,
                 quoted(u"CREATE INDEX %1 ON %2 (%3)"_s.arg(index, table, computed)));
    }
    return u"CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)"_s.arg(index, table, numberKey(column));
}

QString Dialect::connectionSetup(int waitMilliseconds) const
{
    if (engine_ == Engine::SqlServer)
        return u"SET LOCK_TIMEOUT %1"_s.arg(waitMilliseconds);
    return {};
}

QString Dialect::numberKeyValue(qint64 number)
{
    return u"%1"_s.arg(number, 20, 10, QChar(u'0'));
}

QString Dialect::tableExists() const
{
    if (engine_ == Engine::SqlServer)
        return u"SELECT CASE WHEN OBJECT_ID(N'[dbo].' + QUOTENAME(?), N'U') IS NULL THEN 0 ELSE 1 END"_s;
    return u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"_s;
}

QString Dialect::insertReturningId(const QString& insertSql, const QString& idColumn) const
{
    if (engine_ == Engine::Sqlite)
        return insertSql + u" RETURNING "_s + idColumn;
    // OUTPUT goes between the column list and VALUES / SELECT.
    static const QRegularExpression tail(u"\\)\\s*(VALUES|SELECT)\\b"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = tail.match(insertSql);
    if (!m.hasMatch())
        throw AppError(errnum::generic, u"INSERT 语句缺少列清单: "_s + insertSql);
    QString sql = insertSql;
    sql.insert(m.capturedStart(1), u"OUTPUT INSERTED."_s + idColumn + u" INTO @ids "_s);
    return u"SET NOCOUNT ON; DECLARE @ids TABLE (id BIGINT); "_s + withoutFinalSemicolon(sql)
        + u"; SELECT id FROM @ids;"_s;
}

QString Dialect::countingChanges(const QString& sql) const
{
    if (engine_ != Engine::SqlServer)
        return {};
    static const QRegularExpression change(u"^\\s*(INSERT|UPDATE|DELETE|MERGE)\\b"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    if (!change.match(sql).hasMatch())
        return {};
    return u"SET NOCOUNT ON; "_s + withoutFinalSemicolon(sql) + u"; SELECT @@ROWCOUNT AS n;"_s;
}

QString Dialect::ddl(const QString& statement) const
{
    if (engine_ == Engine::SqlServer)
        return statement;
    using RE = QRegularExpression;
    const auto ci = RE::CaseInsensitiveOption;
    QString s = statement;
    // The embedded file is brought up to date by running the script again:
    // what exists already stays as it is.
    static const RE create(u"^CREATE\\s+(UNIQUE\\s+)?(TABLE|INDEX)\\s+"_s, ci);
    s.replace(create, u"CREATE \\1\\2 IF NOT EXISTS "_s);
    static const RE identityKey(
        u"\\b(?:BIG)?INT\\s+IDENTITY\\s*\\(\\s*\\d+\\s*,\\s*\\d+\\s*\\)(?:\\s+NOT\\s+NULL)?\\s+PRIMARY\\s+KEY\\b"_s, ci);
    s.replace(identityKey, u"INTEGER PRIMARY KEY AUTOINCREMENT"_s);
    static const RE identity(u"\\bIDENTITY\\b"_s, ci);
    if (identity.match(s).hasMatch())
        throw AppError(errnum::generic, u"标识列必须是主键: "_s + statement);
    static const RE binary(u"\\b(?:VARBINARY\\s*\\(\\s*MAX\\s*\\)|(?<=[^\\s,(]\\s)IMAGE\\b)"_s, ci);
    s.replace(binary, u"BLOB"_s);
    static const RE longText(u"\\b(?:N?VARCHAR\\s*\\(\\s*MAX\\s*\\)|NTEXT|TEXT)(?=[\\s,)])"_s, ci);
    s.replace(longText, u"TEXT COLLATE "_s + QLatin1StringView(serverCollation));
    // A date column keeps what it is given as text ("TEXT" gives the column
    // that affinity, the name still says it holds dates), so that a date
    // another program stored as "20261212" stays a text the date collation
    // compares as the date it is, not a number below every text.
    static const RE dateType(u"\\b(?:SMALLDATETIME|DATETIME|DATE)\\b"_s, ci);
    s.replace(dateType, u"DATETIME TEXT COLLATE "_s + QLatin1StringView(dateCollation));
    // A binary literal of the server's form (0xFFD8...) is X'FFD8...' here.
    static const RE binaryLiteral(u"(?<=[\\s,(])0x([0-9A-Fa-f]+)(?=[\\s,)])"_s);
    s.replace(binaryLiteral, u"X'\\1'"_s);
    static const RE shortText(u"\\b(N?(?:VAR)?CHAR\\s*\\(\\s*\\d+\\s*\\))"_s, ci);
    s.replace(shortText, u"\\1 COLLATE "_s + QLatin1StringView(serverCollation));
    return s;
}

QString likeLiteral(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_' || c == u'[')
            out += u'\\';
        out += c;
    }
    return out;
}

QString containsPattern(const QString& text)
{
    return u'%' + likeLiteral(text) + u'%';
}

QString boundMarks(qsizetype n)
{
    QString out;
    for (qsizetype i = 0; i < n; ++i)
        out += i == 0 ? u"?"_s : u", ?"_s;
    return out;
}

} // namespace platform
