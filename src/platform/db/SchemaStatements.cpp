#include "platform/db/SchemaStatements.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

namespace statementtokens {

enum class Kind { Word, Name, Text, Number, Sign };

struct Token {
    qsizetype from = 0;
    qsizetype length = 0;
    Kind kind = Kind::Sign;
    qsizetype end() const { return from + length; }
};

bool blank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

// A character of a word: the engine counts every character beyond ASCII as one.
bool wordChar(char16_t c)
{
    return c >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
        || c == u'_' || c == u'$';
}

bool digit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Where a quoted token that opens at `i` with `quote` ends: at its closing
// quote (a doubled one stands for itself), or at the end of an unclosed one.
qsizetype quotedEnd(const QString& s, qsizetype i, QChar quote)
{
    for (++i; i < s.size(); ++i) {
        if (s.at(i) != quote)
            continue;
        if (i + 1 < s.size() && s.at(i + 1) == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return s.size();
}

QList<Token> tokens(const QString& s)
{
    QList<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = s.at(i).unicode();
        if (blank(c)) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-') {
            while (i < n && s.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s.at(i + 1) == u'*') {
            const qsizetype end = s.indexOf(u"*/"_s, i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        const qsizetype start = i;
        Kind kind = Kind::Sign;
        if (c == u'\'' || c == u'"' || c == u'`') {
            i = quotedEnd(s, i, s.at(i));
            kind = c == u'\'' ? Kind::Text : Kind::Name;
        } else if (c == u'[') {
            const qsizetype end = s.indexOf(u']', i + 1);
            i = end < 0 ? n : end + 1;
            kind = Kind::Name;
        } else if ((c == u'x' || c == u'X') && i + 1 < n && s.at(i + 1) == u'\'') {
            i = quotedEnd(s, i + 1, u'\'');   // a blob's literal
            kind = Kind::Text;
        } else if (digit(c) || (c == u'.' && i + 1 < n && digit(s.at(i + 1).unicode()))) {
            while (i < n) {
                const char16_t d = s.at(i).unicode();
                const bool exponentSign = (d == u'+' || d == u'-') && (s.at(i - 1) == u'e' || s.at(i - 1) == u'E')
                    && !s.mid(start, i - start).startsWith(u"0x"_s, Qt::CaseInsensitive);
                if (!(wordChar(d) || d == u'.' || exponentSign))
                    break;
                ++i;
            }
            kind = Kind::Number;
        } else if (wordChar(c) && c != u'$') {
            while (i < n && wordChar(s.at(i).unicode()))
                ++i;
            kind = Kind::Word;
        } else if (c == u'?' || c == u':' || c == u'@' || c == u'$' || c == u'#') {
            for (++i; i < n && wordChar(s.at(i).unicode());)   // a parameter
                ++i;
        } else {
            ++i;
        }
        out.append({start, i - start, kind});
    }
    return out;
}

// A parsed statement: its text and its tokens.
struct Statement {
    QString text;
    QList<Token> t;

    explicit Statement(const QString& s) : text(s), t(tokens(s)) {}

    QString written(qsizetype first, qsizetype last) const
    {
        return text.mid(t.at(first).from, t.at(last).end() - t.at(first).from);
    }
    bool word(qsizetype i, QStringView w) const
    {
        return i >= 0 && i < t.size() && t.at(i).kind == Kind::Word
            && QStringView(text).mid(t.at(i).from, t.at(i).length).compare(w, Qt::CaseInsensitive) == 0;
    }
    bool sign(qsizetype i, char16_t c) const
    {
        return i >= 0 && i < t.size() && t.at(i).kind == Kind::Sign && t.at(i).length == 1 && text.at(t.at(i).from) == c;
    }
    // The name a token stands for: a word as it stands, a quoted name or a
    // text without its quotes; empty for any other token.
    QString name(qsizetype i) const
    {
        if (i < 0 || i >= t.size())
            return {};
        const Token& k = t.at(i);
        const QString w = text.mid(k.from, k.length);
        if (k.kind == Kind::Word)
            return w;
        if (k.kind != Kind::Name && k.kind != Kind::Text)
            return {};
        const QChar open = w.front();
        const QChar close = open == u'[' ? u']' : open;
        QString inner = w.size() >= 2 && w.back() == close ? w.mid(1, w.size() - 2) : w.mid(1);
        if (open != u'[')
            inner.replace(QString(2, open), QString(open));
        return inner;
    }
    bool names(qsizetype i, const QString& n) const
    {
        return (t.value(i).kind == Kind::Word || t.value(i).kind == Kind::Name || t.value(i).kind == Kind::Text)
            && name(i).compare(n, Qt::CaseInsensitive) == 0;
    }
    qsizetype firstSign(char16_t c, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < t.size(); ++i)
            if (sign(i, c))
                return i;
        return -1;
    }
};

// A part of a bracketed list, by its first and last token (first > last: an
// empty part).
struct Span {
    qsizetype first = 0;
    qsizetype last = -1;
};

// The parts of the list the bracket at `open` opens, split at its commas;
// `close` is given where the list ends (-1 where it never does).
QList<Span> listParts(const Statement& s, qsizetype open, qsizetype* close = nullptr)
{
    QList<Span> out;
    int depth = 0;
    qsizetype start = open + 1;
    for (qsizetype i = open; i < s.t.size(); ++i) {
        if (s.sign(i, u'(')) {
            ++depth;
        } else if (s.sign(i, u')')) {
            if (--depth == 0) {
                out.append({start, i - 1});
                if (close)
                    *close = i;
                return out;
            }
        } else if (depth == 1 && s.sign(i, u',')) {
            out.append({start, i - 1});
            start = i + 1;
        }
    }
    if (close)
        *close = -1;
    return out;
}

// The items of a CREATE TABLE statement: its column definitions and table
// constraints.
QList<Span> tableItems(const Statement& s)
{
    const qsizetype open = s.firstSign(u'(');
    return open < 0 ? QList<Span>() : listParts(s, open);
}

bool isConstraint(const Statement& s, const Span& item)
{
    for (const char16_t* w : {u"CONSTRAINT", u"PRIMARY", u"UNIQUE", u"CHECK", u"FOREIGN"})
        if (s.word(item.first, QStringView(w)))
            return true;
    return false;
}

// An edit of a statement's text: `length` characters at `at` become `text`.
struct Edit {
    qsizetype at = 0;
    qsizetype length = 0;
    QString text;
};

QString edited(QString text, QList<Edit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& e : std::as_const(edits))
        text.replace(e.at, e.length, e.text);
    return text;
}

// The edit that makes a key's or an index's part compare by `order`: the
// order it names replaced, or one named after its column or expression,
// before its direction.
Edit partOrdered(const Statement& s, const Span& part, const QString& order)
{
    qsizetype end = part.last;
    if (s.word(end, u"ASC") || s.word(end, u"DESC"))
        --end;
    if (end - 1 >= part.first && s.word(end - 1, u"COLLATE"))
        return {s.t.at(end).from, s.t.at(end).length, order};
    return {s.t.at(end).end(), 0, u" COLLATE "_s + order};
}

// The column a key's part names, where it is a column alone (with its
// collation or direction).
QString partColumn(const Statement& s, const Span& part)
{
    qsizetype end = part.last;
    if (s.word(end, u"ASC") || s.word(end, u"DESC"))
        --end;
    if (end - 1 > part.first && s.word(end - 1, u"COLLATE"))
        end -= 2;
    return end == part.first ? s.name(part.first) : QString();
}

// Where the list of a CREATE INDEX statement's parts opens: the first
// bracket after its ON; -1 for none.
qsizetype indexPartsOpen(const Statement& s)
{
    for (qsizetype i = 0; i < s.t.size(); ++i)
        if (s.word(i, u"ON"))
            return s.firstSign(u'(', i);
    return -1;
}

bool sameColumns(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).compare(b.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace statementtokens

using namespace statementtokens;

QList<ColumnText> columnTexts(const QString& createTable)
{
    const Statement s(createTable);
    QList<ColumnText> out;
    for (const Span& item : tableItems(s))
        if (item.first <= item.last && !isConstraint(s, item))
            out.append({s.name(item.first), s.written(item.first, item.last)});
    return out;
}

QString withColumnsAdded(const QString& createTable, const QStringList& definitions)
{
    if (definitions.isEmpty())
        return createTable;
    const Statement s(createTable);
    qsizetype at = -1;
    for (const Span& item : tableItems(s))
        if (item.first <= item.last && !isConstraint(s, item))
            at = s.t.at(item.last).end();
    if (at < 0)
        return createTable;
    return QString(createTable).insert(at, u",\n    "_s + definitions.join(u",\n    "_s));
}

bool namesOrder(const QString& statement, const QString& order)
{
    const Statement s(statement);
    for (qsizetype i = 0; i + 1 < s.t.size(); ++i)
        if (s.word(i, u"COLLATE") && s.names(i + 1, order))
            return true;
    return false;
}

QString namingOrder(const QString& statement, const QString& from, const QString& to)
{
    const Statement s(statement);
    QList<Edit> edits;
    for (qsizetype i = 0; i + 1 < s.t.size(); ++i)
        if (s.word(i, u"COLLATE") && s.names(i + 1, from))
            edits.append({s.t.at(i + 1).from, s.t.at(i + 1).length, to});
    return edited(statement, edits);
}

QString withKeyOrders(const QString& createTable, const KeyOrders& key)
{
    const Statement s(createTable);
    const QList<Span> items = tableItems(s);
    QList<Edit> edits;
    QStringList moved;
    bool found = false;
    for (const Span& item : items) {
        if (item.first > item.last)
            continue;
        if (isConstraint(s, item)) {
            qsizetype k = item.first;
            if (s.word(k, u"CONSTRAINT"))
                k += 2;
            const bool primary = s.word(k, u"PRIMARY") && s.word(k + 1, u"KEY");
            if (primary != key.primary || (!primary && !s.word(k, u"UNIQUE")))
                continue;
            const qsizetype open = k + (primary ? 2 : 1);
            if (!s.sign(open, u'('))
                continue;
            const QList<Span> parts = listParts(s, open);
            QStringList columns;
            for (const Span& part : parts)
                columns.append(partColumn(s, part));
            if (!sameColumns(columns, key.columns))
                continue;
            for (qsizetype p = 0; p < parts.size() && p < key.orders.size(); ++p)
                if (!key.orders.at(p).isEmpty())
                    edits.append(partOrdered(s, parts.at(p), key.orders.at(p)));
            found = true;
            continue;
        }
        if (key.columns.size() != 1 || key.orders.value(0).isEmpty() || !s.names(item.first, key.columns.front()))
            continue;
        // The column's own key, at the definition's own level.
        int depth = 0;
        for (qsizetype j = item.first + 1; j <= item.last; ++j) {
            if (s.sign(j, u'('))
                ++depth;
            else if (s.sign(j, u')'))
                --depth;
            if (depth != 0)
                continue;
            const bool primary = s.word(j, u"PRIMARY") && s.word(j + 1, u"KEY");
            if (primary != key.primary || (!primary && !s.word(j, u"UNIQUE")))
                continue;
            qsizetype start = j;
            if (j - 2 > item.first && s.word(j - 2, u"CONSTRAINT"))
                start = j - 2;
            qsizetype end = primary ? j + 1 : j;
            QString direction;
            if (primary && (s.word(end + 1, u"ASC") || s.word(end + 1, u"DESC"))) {
                ++end;
                direction = u' ' + s.written(end, end);
            }
            QString conflict;
            if (s.word(end + 1, u"ON") && s.word(end + 2, u"CONFLICT") && end + 3 <= item.last) {
                conflict = u' ' + s.written(end + 1, end + 3);
                end += 3;
            }
            if (s.word(end + 1, u"AUTOINCREMENT"))
                return {};   // the table's row number: no order of a text
            const QString name = start < j ? s.written(start, j - 1) + u' ' : QString();
            edits.append({s.t.at(start).from, s.t.at(end).end() - s.t.at(start).from, QString()});
            moved.append(u"%1%2 (%3 COLLATE %4%5)%6"_s.arg(name, primary ? u"PRIMARY KEY"_s : u"UNIQUE"_s,
                                                            s.written(item.first, item.first), key.orders.front(),
                                                            direction, conflict));
            found = true;
            break;
        }
    }
    if (!found)
        return {};
    if (!moved.isEmpty())
        edits.append({s.t.at(items.constLast().last).end(), 0, u",\n    "_s + moved.join(u",\n    "_s)});
    return edited(createTable, edits);
}

QString withIndexOrders(const QString& createIndex, const QStringList& orders)
{
    const Statement s(createIndex);
    const qsizetype open = indexPartsOpen(s);
    if (open < 0)
        return {};
    const QList<Span> parts = listParts(s, open);
    if (parts.size() < orders.size())
        return {};
    QList<Edit> edits;
    for (qsizetype p = 0; p < orders.size(); ++p)
        if (!orders.at(p).isEmpty())
            edits.append(partOrdered(s, parts.at(p), orders.at(p)));
    return edited(createIndex, edits);
}

QString indexCondition(const QString& createIndex)
{
    const Statement s(createIndex);
    const qsizetype open = indexPartsOpen(s);
    if (open < 0)
        return {};
    qsizetype close = -1;
    listParts(s, open, &close);
    if (close < 0 || !s.word(close + 1, u"WHERE") || close + 2 >= s.t.size())
        return {};
    return s.written(close + 2, s.t.size() - 1);
}

} // namespace platform
