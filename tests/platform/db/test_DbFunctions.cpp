// The server's functions as the client teaches the embedded file them, at
// the ends of their numbers, and the client's own functions and collation
// answering as the engine's and the server's do.

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/DbFixture.h"
#include "platform/db/SqliteFunctions.h"

#include <QTest>

#include <sqlite3.h>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using platform::DbError;

namespace {

// What one SELECT of an expression answers on a bare connection: its value's
// type and bytes, or its failure and the engine's message.
struct EngineAnswer {
    bool failed = false;
    QString error;
    int type = SQLITE_NULL;
    QByteArray bytes;
};

EngineAnswer answerOf(sqlite3* h, const QString& expression)
{
    EngineAnswer a;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = "SELECT " + expression.toUtf8();
    if (sqlite3_prepare_v2(h, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK || sqlite3_step(stmt) != SQLITE_ROW) {
        a.failed = true;
        a.error = QString::fromUtf8(sqlite3_errmsg(h));
    } else {
        a.type = sqlite3_column_type(stmt, 0);
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        a.bytes = p ? QByteArray(p, sqlite3_column_bytes(stmt, 0)) : QByteArray();
    }
    sqlite3_finalize(stmt);
    return a;
}

// Two connections to memory: the engine's own, and one that knows the
// client's functions, as the client registers them.
struct Connections {
    sqlite3* plain = nullptr;
    sqlite3* withFunctions = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime(QDate(2026, 1, 5), QTime(8, 0)); };

    bool open()
    {
        if (sqlite3_open(":memory:", &plain) != SQLITE_OK || sqlite3_open(":memory:", &withFunctions) != SQLITE_OK)
            return false;
        platform::registerSqlServerFunctions(withFunctions, &now);
        return true;
    }
    ~Connections()
    {
        sqlite3_close(plain);
        sqlite3_close(withFunctions);
    }
};

} // namespace

class TestDbFunctions : public DbFixture {
    Q_OBJECT

private slots:
    void initTestCase() { DbFixture::initTestCase(); }
    void init() { DbFixture::init(); }
    void cleanup() { DbFixture::cleanup(); }

    // Texts on the embedded file compare as on the server: without regard to
    // case or trailing blanks. Plain ASCII and equal bytes are compared
    // byte by byte, anything else as whole texts: both agree.
    void textsCompareLikeTheServer_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("expected");
        QTest::newRow("case") << u"abc"_s << u"ABC"_s << 0;
        QTest::newRow("trailing blanks") << u"abc   "_s << u"abc"_s << 0;
        QTest::newRow("later letter") << u"abd"_s << u"abc"_s << 1;
        QTest::newRow("shorter first") << u"ab"_s << u"abc"_s << -1;
        QTest::newRow("letter folded before comparing") << u"A"_s << u"_"_s << 1;
        QTest::newRow("after a common Chinese start") << u"摘要1"_s << u"摘要2"_s << -1;
        QTest::newRow("case after Chinese") << u"物业A"_s << u"物业a"_s << 0;
        QTest::newRow("case beyond ASCII") << u"Äpfel"_s << u"äpfel"_s << 0;
        QTest::newRow("ASCII before accented") << u"z"_s << u"é"_s << -1;
        QTest::newRow("accented after plain") << u"É"_s << u"e"_s << 1;
        QTest::newRow("kelvin sign folds to k") << u"\u212A"_s << u"k"_s << 0;
        QTest::newRow("Chinese") << u"管理处"_s << u"物业"_s << platform::compareLikeServer(u"管理处"_s, u"物业"_s);
    }
    void textsCompareLikeTheServer()
    {
        if (fixture_.onServer())
            QSKIP("the server compares by its own collation");
        QFETCH(QString, stored);
        QFETCH(QString, other);
        QFETCH(int, expected);
        QCOMPARE(platform::compareLikeServer(stored, other), expected);
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {stored});
        const QString sql = u"SELECT CASE WHEN 名称 < ? THEN -1 WHEN 名称 = ? THEN 0 ELSE 1 END FROM 测试表"_s;
        QCOMPARE(db().scalar(sql, {other, other}).toInt(), expected);
    }

    void serverFunctions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("coalesce null") << u"coalesce(?, ?)"_s << QVariantList{QVariant(), u"b"_s} << u"b"_s;
        QTest::newRow("coalesce value") << u"coalesce(?, ?)"_s << QVariantList{u"a"_s, u"b"_s} << u"a"_s;
        QTest::newRow("len ignores trailing blanks") << u"len(?)"_s << QVariantList{u"物业 "_s} << u"2"_s;
        const platform::Dialect& d = db().dialect();
        QTest::newRow("left") << d.left(u"?"_s, u"2"_s) << QVariantList{u"管理处一"_s} << u"管理"_s;
        QTest::newRow("right") << d.right(u"?"_s, u"?"_s) << QVariantList{u"2026-000012"_s, 2} << u"12"_s;
        QTest::newRow("charindex found") << u"charindex(?, ?)"_s << QVariantList{u"-"_s, u"2026-01"_s} << u"5"_s;
        QTest::newRow("charindex none") << u"charindex(?, ?)"_s << QVariantList{u"#"_s, u"2026-01"_s} << u"0"_s;
        QTest::newRow("charindex from") << u"charindex(?, ?, 6)"_s << QVariantList{u"-"_s, u"a-b-c-d"_s} << u"6"_s;
        QTest::newRow("charindex without case") << u"charindex(?, ?)"_s << QVariantList{u"物业ä"_s, u"管理物业Ä"_s}
                                                << u"3"_s;
        QTest::newRow("charindex after a near match") << u"charindex(?, ?)"_s
                                                      << QVariantList{u"aab"_s, u"aaaab"_s} << u"3"_s;
        QTest::newRow("charindex past the end") << u"charindex(?, ?, 4)"_s << QVariantList{u"cd"_s, u"abcd"_s}
                                                << u"0"_s;
        QTest::newRow("substring") << u"substring(?, 3, 2)"_s << QVariantList{u"ABCDEF"_s} << u"CD"_s;
        QTest::newRow("year") << u"year(?)"_s << QVariantList{QDate(2026, 7, 9)} << u"2026"_s;
        QTest::newRow("month") << u"month(?)"_s << QVariantList{QDate(2026, 7, 9)} << u"7"_s;
        QTest::newRow("day") << u"day(?)"_s << QVariantList{QDate(2026, 7, 9)} << u"9"_s;
        QTest::newRow("replicate") << u"replicate(?, 3)"_s << QVariantList{u"0"_s} << u"000"_s;
        QTest::newRow("ceiling") << u"ceiling(?)"_s << QVariantList{2.1} << u"3"_s;
        QTest::newRow("floor") << u"floor(?)"_s << QVariantList{-2.1} << u"-3"_s;
    }
    void serverFunctions()
    {
        QFETCH(QString, expression);
        QFETCH(QVariantList, values);
        QFETCH(QString, expected);
        const QVariant v = db().scalar(u"SELECT "_s + expression + u" AS r"_s, values);
        QCOMPARE(QString::number(v.toDouble()) == expected ? expected : v.toString(), expected);
    }

    // What users' stored statements and print formats write to cut a text at
    // a separator: each cuts between whole characters, where the user
    // expects, on a text with characters beyond the basic plane too, and on
    // one another program wrote in GBK, whose bytes are no UTF-8 ("丙丁-甲乙",
    // the engine's characters: B1 | FB B6 A1 | - | BC | D7 | D2 | D2), where
    // charindex counts the characters as len, substring, left and right do.
    void textIdiomsCutBetweenWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");         // the text x, as SQL
        QTest::addColumn<QString>("expression");   // over x
        QTest::addColumn<QString>("expected");
        const platform::Dialect& d = db().dialect();
        const QString wide = u"'a😀b😀c'"_s;
        QTest::newRow("up to the separator") << wide << d.left(u"x"_s, u"charindex('b', x) - 1"_s) << u"a😀"_s;
        QTest::newRow("after the separator, by right") << wide << d.right(u"x"_s, u"len(x) - charindex('b', x)"_s)
                                                       << u"😀c"_s;
        QTest::newRow("after the separator, by substring") << wide << u"substring(x, charindex('b', x) + 1, len(x))"_s
                                                           << u"😀c"_s;
        QTest::newRow("the last two") << wide << u"substring(x, len(x) - 1, 2)"_s << u"😀c"_s;
        QTest::newRow("the length") << wide << u"len(x)"_s << u"5"_s;
        const QString gbk = u"CAST(X'B1FBB6A12DBCD7D2D2' AS TEXT)"_s;
        QTest::newRow("GBK: the separator's place") << gbk << u"charindex('-', x)"_s << u"3"_s;
        QTest::newRow("GBK: the separator's place from the second") << gbk << u"charindex('-', x, 2)"_s << u"3"_s;
        QTest::newRow("GBK: a character's place") << gbk << u"charindex(CAST(X'BCD7' AS TEXT), x)"_s << u"4"_s;
        QTest::newRow("GBK: the length") << gbk << u"len(x)"_s << u"7"_s;
        QTest::newRow("GBK: up to the separator")
            << gbk << u"hex("_s + d.left(u"x"_s, u"charindex('-', x) - 1"_s) + u")"_s << u"B1FBB6A1"_s;
        QTest::newRow("GBK: after the separator, by substring")
            << gbk << u"hex(substring(x, charindex('-', x) + 1, len(x)))"_s << u"BCD7D2D2"_s;
        QTest::newRow("GBK: after the separator, by right")
            << gbk << u"hex("_s + d.right(u"x"_s, u"len(x) - charindex('-', x)"_s) + u")"_s << u"BCD7D2D2"_s;
        QTest::newRow("GBK: the separator itself") << gbk << u"substring(x, charindex('-', x), 1)"_s << u"-"_s;
        QTest::newRow("GBK: a byte is not another") << gbk << u"charindex(CAST(X'BCD8' AS TEXT), x)"_s << u"0"_s;
    }
    void textIdiomsCutBetweenWholeCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        if (fixture_.onServer())
            QSKIP("the server counts a character beyond the basic plane by the text's collation, GBK by its code page");
        QCOMPARE(db().scalar(u"WITH t (x) AS (SELECT "_s + text + u") SELECT "_s + expression + u" AS r FROM t"_s)
                     .toString(),
                 expected);
    }

    // The server's functions at the ends of their numbers: a start, length or count of 0, negative, at either
    // limit of a whole number of 64 bits, Null, or past the end of the text. Each expected answer is SQL Server's,
    // as its documentation gives it: CHARINDEX searches from the first character for a start of 0 or less and
    // finds nothing from a start past the text; SUBSTRING counts the characters before the first against the
    // length, answers '' from a start past the text and refuses a negative length, as LEFT and RIGHT do; REPLICATE
    // and SPACE answer Null for a negative count; CEILING and FLOOR keep a whole number; Null in, Null out. Rows
    // marked for the embedded file alone are those where the server's answer depends on the text's type (it cuts
    // REPLICATE and SPACE of a text that is not of the max type at 8,000 bytes, and takes a bigint count in LEFT
    // and RIGHT for a text of the max type alone) or on its collation (LEFT and RIGHT count a character outside
    // the basic plane as one under a collation that knows such characters, as half of two under another): the
    // embedded file answers as for a max text under such a collation, or refuses a result longer than a value may
    // be.
    void serverFunctionsAtTheirLimits_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariant>("expected");   // a text, a number, or Null
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("embeddedOnly");
        const qint64 most = std::numeric_limits<qint64>::max();
        const qint64 least = std::numeric_limits<qint64>::min();
        const QVariant null;
        const auto row = [](const char* name, const QString& expression, const QVariantList& values,
                            const QVariant& expected, bool embeddedOnly = false) {
            QTest::newRow(name) << expression << values << expected << false << embeddedOnly;
        };
        const auto refused = [](const char* name, const QString& expression, const QVariantList& values,
                                bool embeddedOnly = false) {
            QTest::newRow(name) << expression << values << QVariant() << true << embeddedOnly;
        };
        const QString charindex = u"charindex(?, ?, ?)"_s;
        row("charindex from the largest start", charindex, {u"bc"_s, u"abcb"_s, most}, 0);
        row("charindex of Chinese from the largest start", charindex, {u"中文"_s, u"中文"_s, most}, 0);
        row("charindex from one before the largest start", charindex, {u"bc"_s, u"abcb"_s, most - 1}, 0);
        row("charindex from 0", charindex, {u"bc"_s, u"abcb"_s, 0}, 2);
        row("charindex from a negative start", charindex, {u"bc"_s, u"abcb"_s, -1}, 2);
        row("charindex from the smallest start", charindex, {u"bc"_s, u"abcb"_s, least}, 2);
        row("charindex from the last character", charindex, {u"b"_s, u"abcb"_s, 4}, 4);
        row("charindex from past the end", charindex, {u"b"_s, u"abcb"_s, 5}, 0);
        row("charindex longer than the rest", charindex, {u"bc"_s, u"abcb"_s, 4}, 0);
        row("charindex longer than the text", charindex, {u"abcbc"_s, u"abcb"_s, 1}, 0);
        row("charindex of nothing", charindex, {u""_s, u"abc"_s, 1}, 0);
        row("charindex in nothing", charindex, {u"a"_s, u""_s, 1}, 0);
        row("charindex of Null", charindex, {null, u"abc"_s, 1}, null);
        row("charindex in Null", charindex, {u"a"_s, null, 1}, null);
        row("charindex from Null", charindex, {u"a"_s, u"abc"_s, null}, null);
        const QString substring = u"substring(?, ?, ?)"_s;
        row("substring from 0", substring, {u"abc"_s, 0, 2}, u"a"_s);
        row("substring from before the first", substring, {u"abc"_s, -1, 3}, u"a"_s);
        row("substring past both ends", substring, {u"abc"_s, -5, 10}, u"abc"_s);
        row("substring of the largest length", substring, {u"abc"_s, 2, most}, u"bc"_s);
        row("substring from the largest start", substring, {u"abc"_s, most, 1}, u""_s);
        row("substring from the largest start, the largest length", substring, {u"abc"_s, most, most}, u""_s);
        row("substring from the smallest start, the largest length", substring, {u"abc"_s, least, most}, u""_s);
        row("substring from the smallest start", substring, {u"abc"_s, least, 5}, u""_s);
        row("substring of no length", substring, {u"abc"_s, 1, 0}, u""_s);
        row("substring from past the end", substring, {u"abc"_s, 4, 1}, u""_s);
        row("substring of Chinese", substring, {u"管理处"_s, 2, most}, u"理处"_s);
        refused("substring of a negative length", substring, {u"abc"_s, 1, -1});
        refused("substring of the smallest length", substring, {u"abc"_s, 1, least});
        row("substring from Null", substring, {u"abc"_s, null, 1}, null);
        row("substring of a Null length", substring, {u"abc"_s, 1, null}, null);
        row("substring of Null", substring, {null, 1, 1}, null);
        refused("substring of two arguments", u"substring(?, 2)"_s, {u"abc"_s});
        const platform::Dialect& d = db().dialect();
        const QString left = d.left(u"?"_s, u"?"_s);
        const QString right = d.right(u"?"_s, u"?"_s);
        row("left of 0", left, {u"abc"_s, 0}, u""_s);
        row("left of 2", left, {u"管理处"_s, 2}, u"管理"_s);
        row("left of more than the text", left, {u"abc"_s, 5}, u"abc"_s);
        row("left of 2^32 + 1", left, {u"abc"_s, qint64(1) << 32 | 1}, u"abc"_s, true);
        row("left of the largest", left, {u"abc"_s, most}, u"abc"_s, true);
        refused("left of a negative", left, {u"abc"_s, -1});
        refused("left of the smallest", left, {u"abc"_s, least});
        row("left of Null", left, {null, 1}, null);
        row("len of emoji", u"len(?)"_s, {u"a😀b😀c"_s}, 5, true);
        row("charindex after an emoji", charindex, {u"b"_s, u"a😀b😀c"_s, 1}, 3, true);
        row("charindex from past an emoji", charindex, {u"c"_s, u"a😀b😀c"_s, 4}, 5, true);
        row("charindex of an emoji", charindex, {u"😀c"_s, u"a😀b😀c"_s, 3}, 4, true);
        row("substring across an emoji", substring, {u"a😀b😀c"_s, 2, 2}, u"😀b"_s, true);
        row("substring of Chinese beyond the basic plane", substring, {u"𠀀𠀁管"_s, 2, 1}, u"𠀁"_s, true);
        row("left of an emoji", left, {u"😀ab"_s, 1}, u"😀"_s, true);
        row("left to past an emoji", left, {u"a😀b"_s, 2}, u"a😀"_s, true);
        row("left of Chinese beyond the basic plane", left, {u"𠀀𠀁管"_s, 2}, u"𠀀𠀁"_s, true);
        row("right of 0", right, {u"abc"_s, 0}, u""_s);
        row("right of 2", right, {u"管理处"_s, 2}, u"理处"_s);
        row("right with a trailing blank", right, {u"ab "_s, 1}, u" "_s);
        row("right of more than the text", right, {u"abc"_s, 5}, u"abc"_s);
        row("right of 2^32 + 2", right, {u"abc"_s, qint64(1) << 32 | 2}, u"abc"_s, true);
        row("right of the largest", right, {u"abc"_s, most}, u"abc"_s, true);
        refused("right of a negative", right, {u"abc"_s, -1});
        refused("right of the smallest", right, {u"abc"_s, least});
        row("right of a Null count", right, {u"abc"_s, null}, null);
        row("right of an emoji", right, {u"ab😀"_s, 1}, u"😀"_s, true);
        row("right from an emoji", right, {u"a😀b"_s, 2}, u"😀b"_s, true);
        row("right after an emoji", right, {u"😀ab"_s, 2}, u"ab"_s, true);
        const QString replicate = u"replicate(?, ?)"_s;
        row("replicate 0 times", replicate, {u"ab"_s, 0}, u""_s);
        row("replicate a negative count", replicate, {u"ab"_s, -1}, null);
        row("replicate the smallest count", replicate, {u"ab"_s, least}, null);
        row("replicate a Null count", replicate, {u"ab"_s, null}, null);
        row("replicate Null", replicate, {null, 2}, null);
        row("replicate nothing the largest count", replicate, {u""_s, most}, u""_s);
        refused("replicate the largest count", replicate, {u"ab"_s, most}, true);
        refused("replicate just past a value's length", replicate, {u"ab"_s, most / 2 + 1}, true);
        const QString space = u"space(?)"_s;
        row("space of 0", space, {0}, u""_s);
        row("space of a negative", space, {-1}, null);
        row("space of the smallest", space, {least}, null);
        row("space of Null", space, {null}, null);
        refused("space of the largest", space, {most}, true);
        row("ceiling of the largest", u"ceiling(?)"_s, {most}, most);
        row("floor of the smallest", u"floor(?)"_s, {least}, least);
    }
    void serverFunctionsAtTheirLimits()
    {
        QFETCH(QString, expression);
        QFETCH(QVariantList, values);
        QFETCH(QVariant, expected);
        QFETCH(bool, fails);
        QFETCH(bool, embeddedOnly);
        if (embeddedOnly && fixture_.onServer())
            QSKIP("the server's answer depends on the text's type");
        std::optional<platform::Row> found;
        try {
            found = db().first(u"SELECT "_s + expression + u" AS r"_s, values);
        } catch (const DbError& e) {
            QVERIFY2(fails, qPrintable(e.description()));
            return;
        }
        QVERIFY2(!fails, qPrintable(found->value(u"r"_s).toString()));
        QCOMPARE(found->isNull(u"r"_s), expected.isNull());
        if (!expected.isNull())
            QCOMPARE(found->value(u"r"_s).toString(), expected.toString());
    }

    // The client's own like, replace, trims, upper and lower answer as the
    // engine's own functions of those names, value and type, or fail with
    // the same words: case folded for ASCII letters only, a character of
    // several bytes as one, the escape, Null, numbers, blobs and bytes that
    // are not UTF-8, and the engine's limits. The engine's answer comes from a
    // connection of its own that knows none of the client's functions.
    void clientFunctionsAnswerAsTheEngines_data()
    {
        QTest::addColumn<QString>("expression");
        const char* const expressions[] = {
            // like
            "'abc' LIKE 'ABC'", "'abc' LIKE 'a_c'", "'abc' LIKE 'a%'", "'abc' LIKE '%C'", "'abc' LIKE '%b%'",
            "'abc' LIKE '%d%'", "'abc' LIKE ''", "'' LIKE ''", "'' LIKE '%'", "'' LIKE '_'", "'a' LIKE '%%_%'",
            "'ab' LIKE '%_%_%_'", "'aXbXc' LIKE '%x%x%'", "'aaab' LIKE '%a_b'", "'abcabd' LIKE '%b_'",
            "'abcabc' LIKE '%bc'", "'xAbc' LIKE '%a%'", "'abc' LIKE '%_c%'", "'ab' LIKE 'a%%%'",
            "'Éa' LIKE 'éA'", "'É' LIKE 'é'", "'管理处' LIKE '管_处'", "'管理处' LIKE '%理%'", "'管理处' LIKE '__'",
            "'管理处' LIKE '%处'", "'ß' LIKE 'SS'", "'😀x' LIKE '_X'", "'x😀' LIKE '%😀'",
            "'a%c' LIKE 'a!%c' ESCAPE '!'", "'abc' LIKE 'a!%c' ESCAPE '!'", "'a_c' LIKE 'a!_c' ESCAPE '!'",
            "'abc' LIKE 'a!_c' ESCAPE '!'", "'a!c' LIKE 'a!!c' ESCAPE '!'", "'ab' LIKE 'a!' ESCAPE '!'",
            "'a%' LIKE '%!%' ESCAPE '!'", "'ab' LIKE '%!%' ESCAPE '!'", "'abc' LIKE '%!' ESCAPE '!'",
            "'a%c' LIKE 'a%%c' ESCAPE '%'", "'abc' LIKE 'a%c' ESCAPE '%'", "'a_c' LIKE 'a__c' ESCAPE '_'",
            "'abc' LIKE 'a_c' ESCAPE '_'", "'A%' LIKE 'a!%' ESCAPE '!'", "'管%' LIKE '管理%' ESCAPE '理'",
            "'管x' LIKE '管理%' ESCAPE '理'", "'a' LIKE 'a' ESCAPE 'ab'", "'a' LIKE 'a' ESCAPE ''",
            "'a' LIKE 'a' ESCAPE NULL", "NULL LIKE 'a'", "'a' LIKE NULL", "123 LIKE '1%'", "1.5 LIKE '1._'",
            "'abc' NOT LIKE 'A%'", "x'616263' LIKE 'abc'", "'abc' LIKE x'616263'", "like('ABC', 'abc')",
            "like('a!%', 'a%', '!')", "CAST(x'c3' AS TEXT) LIKE '_'", "CAST(x'80' AS TEXT) LIKE '_'",
            "CAST(x'e4b8' AS TEXT) LIKE '%'", "CAST(x'61c3a9' AS TEXT) LIKE 'a_'", "CAST(x'61eda080' AS TEXT) LIKE 'a_'",
            "CAST(x'61fe80' AS TEXT) LIKE 'a_'", "CAST(x'c3a9' AS TEXT) LIKE '%' || CAST(x'c3' AS TEXT) || '%'",
            "'a' LIKE printf('%.*c', 50000, '%')", "'a' LIKE printf('%.*c', 50001, '%')",
            // replace
            "replace('abcabc', 'b', 'XY')", "replace('abcabc', 'bc', '')", "replace('aaaa', 'aa', 'b')",
            "replace('aaa', 'aa', 'b')", "replace('abc', '', 'x')", "replace(123, '2', 'x')",
            "replace(123, '9', 'x')", "replace(123, '', 'x')", "replace(NULL, 'a', 'b')", "replace('a', NULL, 'b')",
            "replace('a', 'a', NULL)", "replace('管理处', '理', 'li')", "replace('abc', 'ABC', 'x')",
            "replace('abc', 'abcd', 'x')", "replace('abc', 'c', 'cc')", "replace(1.5, '.', ',')",
            "replace(x'616263', 'b', 'B')", "replace(CAST(x'61006200' AS TEXT), 'b', 'c')",
            "replace('ab', CAST(x'0062' AS TEXT), 'c')", "replace(printf('%.*c', 1000, 'a'), 'a', 'bb')",
            // trim of a set
            "trim('xxaxx', 'x')", "ltrim('xxaxx', 'x')", "rtrim('xxaxx', 'x')", "trim('abcba', 'ab')",
            "trim('管理处管', '管')", "ltrim('管理处', '理管')", "trim('abc', '')", "trim(NULL, 'a')",
            "trim('a', NULL)", "trim(12321, '1')", "trim(5, '')", "rtrim(1.50, '0')", "ltrim('aaa', 'a')",
            "trim('😀a😀', '😀')", "rtrim('éé', 'é')", "trim(CAST(x'c3a9c3' AS TEXT), CAST(x'c3' AS TEXT))",
            "ltrim(CAST(x'c3a9' AS TEXT), CAST(x'c3' AS TEXT) || 'x')", "trim(x'6162', 'a')",
            // trims of blanks
            "trim('  a  ')", "ltrim('  a  ')", "rtrim('  a  ')", "trim('   ')", "trim(NULL)", "rtrim(1.50)",
            "ltrim(x'2061')", "trim(' 管 ')", "trim(CAST(x'2000612000' AS TEXT))",
            // upper and lower
            "upper('aÉz管ß')", "lower('AÉZ管')", "upper('')", "upper(NULL)", "lower(12)", "upper(1.5e300)",
            "upper(x'61e4b8')", "lower(CAST(x'41004200' AS TEXT))", "upper(CAST(x'c3' AS TEXT))",
            "upper(printf('%.*c', 1000000, 'a')) = printf('%.*c', 1000000, 'A')",
            // the NOCASE and RTRIM collations
            "'abc' = 'ABC' COLLATE NOCASE", "'abc' < 'ABD' COLLATE NOCASE", "'A' COLLATE NOCASE < '_'",
            "'ab' COLLATE NOCASE < 'AbC'", "'É' = 'é' COLLATE NOCASE", "'管理' COLLATE NOCASE < '管理处'",
            "'😀A' COLLATE NOCASE = '😀a'", "CAST(x'610062' AS TEXT) = CAST(x'610063' AS TEXT) COLLATE NOCASE",
            "CAST(x'6100' AS TEXT) COLLATE NOCASE < CAST(x'6141' AS TEXT)", "'' = '' COLLATE NOCASE",
            "'a ' = 'a' COLLATE RTRIM", "'a ' COLLATE RTRIM < 'a'", "'a' = 'A' COLLATE RTRIM", "' ' = '' COLLATE RTRIM",
            "'a' || char(9) = 'a' COLLATE RTRIM", "CAST(x'610020' AS TEXT) COLLATE RTRIM > 'a'",
            "'管 ' COLLATE RTRIM < '管理'", "'b  ' COLLATE RTRIM > 'a    '", "1 = '1' COLLATE NOCASE",
            "x'61' = 'a' COLLATE RTRIM",
            "(SELECT group_concat(column1, '|') FROM (SELECT column1 FROM (VALUES ('b'), ('A'), ('a '), ('_'),"
            " ('B'), ('a'), ('É'), ('é'), ('a  ')) ORDER BY column1 COLLATE NOCASE))",
            "(SELECT group_concat(column1, '|') FROM (SELECT column1 FROM (VALUES ('b'), ('A'), ('a '), ('_'),"
            " ('B'), ('a'), ('É'), ('é'), ('a  ')) ORDER BY column1 COLLATE RTRIM))",
            "(SELECT count(*) FROM (SELECT DISTINCT column1 COLLATE NOCASE FROM (VALUES ('a'), ('A'), ('a '),"
            " ('Ab'), ('aB'))))",
            "(SELECT count(*) FROM (SELECT DISTINCT column1 COLLATE RTRIM FROM (VALUES ('a'), ('A'), ('a '),"
            " ('a  '), (' a'))))",
        };
        for (const char* e : expressions)
            QTest::newRow(e) << QString::fromUtf8(e);
    }
    void clientFunctionsAnswerAsTheEngines()
    {
        QFETCH(QString, expression);
        Connections c;
        QVERIFY(c.open());
        const EngineAnswer expected = answerOf(c.plain, expression);
        const EngineAnswer found = answerOf(c.withFunctions, expression);
        QCOMPARE(found.failed, expected.failed);
        QCOMPARE(found.error, expected.error);
        QCOMPARE(found.type, expected.type);
        QCOMPARE(found.bytes.toHex(), expected.bytes.toHex());
    }

    // LEFT and RIGHT cut a text between its characters as the engine reads
    // them and hand its bytes back as they stand: a character of several
    // bytes, one beyond the basic plane, bytes that are not UTF-8 (a lead
    // byte takes the continuation bytes after it along, a stray one is a
    // character of its own), a NUL inside the text. The engine's own substr,
    // which cuts the same way, gives the answer, on a connection of its own
    // that knows none of the client's functions; a literal gives it where
    // substr stops at a NUL.
    void leftAndRightKeepTheTextsBytes_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("engine");
        const auto row = [](const char* client, const char* engine) {
            QTest::newRow(client) << QString::fromUtf8(client) << QString::fromUtf8(engine);
        };
        row("\"left\"('😀ab', 1)", "substr('😀ab', 1, 1)");
        row("\"right\"('ab😀', 1)", "substr('ab😀', -1)");
        row("\"left\"('管理处', 2)", "substr('管理处', 1, 2)");
        row("\"right\"('é😀管', 2)", "substr('é😀管', -2)");
        row("\"left\"(CAST(x'61c3' AS TEXT), 2)", "substr(CAST(x'61c3' AS TEXT), 1, 2)");
        row("\"left\"(CAST(x'61c3' AS TEXT), 1)", "substr(CAST(x'61c3' AS TEXT), 1, 1)");
        row("\"right\"(CAST(x'61c3' AS TEXT), 1)", "substr(CAST(x'61c3' AS TEXT), -1)");
        row("\"left\"(CAST(x'80ff61' AS TEXT), 2)", "substr(CAST(x'80ff61' AS TEXT), 1, 2)");
        row("\"right\"(CAST(x'6180' AS TEXT), 1)", "substr(CAST(x'6180' AS TEXT), -1)");
        row("\"left\"(CAST(x'e4b861' AS TEXT), 1)", "substr(CAST(x'e4b861' AS TEXT), 1, 1)");
        row("\"left\"(CAST(x'c3a9a962' AS TEXT), 1)", "substr(CAST(x'c3a9a962' AS TEXT), 1, 1)");
        row("\"right\"(CAST(x'61c3a9a9' AS TEXT), 1)", "substr(CAST(x'61c3a9a9' AS TEXT), -1)");
        row("\"left\"(CAST(x'eda08061' AS TEXT), 1)", "substr(CAST(x'eda08061' AS TEXT), 1, 1)");
        row("\"right\"(CAST(x'61efbfbe' AS TEXT), 1)", "substr(CAST(x'61efbfbe' AS TEXT), -1)");
        row("\"left\"(CAST(x'f09f9880' AS TEXT), 1)", "substr(CAST(x'f09f9880' AS TEXT), 1, 1)");
        row("\"right\"(CAST(x'61f09f98' AS TEXT), 1)", "substr(CAST(x'61f09f98' AS TEXT), -1)");
        row("\"left\"(CAST(x'61006263' AS TEXT), 3)", "CAST(x'610062' AS TEXT)");
        row("\"right\"(CAST(x'61006263' AS TEXT), 3)", "CAST(x'006263' AS TEXT)");
        row("\"left\"(12345, 2)", "substr(12345, 1, 2)");
        row("\"right\"(1.5, 2)", "substr(1.5, -2)");
        row("\"left\"('', 3)", "''");
        row("\"right\"('abc', 0)", "''");
    }
    void leftAndRightKeepTheTextsBytes()
    {
        QFETCH(QString, client);
        QFETCH(QString, engine);
        Connections c;
        QVERIFY(c.open());
        const EngineAnswer expected = answerOf(c.plain, engine);
        const EngineAnswer found = answerOf(c.withFunctions, client);
        QVERIFY(!expected.failed);
        QVERIFY(!found.failed);
        QCOMPARE(found.type, SQLITE_TEXT);
        QCOMPARE(expected.type, SQLITE_TEXT);
        QCOMPARE(found.bytes.toHex(), expected.bytes.toHex());
    }
};

QTEST_GUILESS_MAIN(TestDbFunctions)
#include "test_DbFunctions.moc"
