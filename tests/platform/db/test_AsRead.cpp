/*
 * Checks the guard that keeps a save from writing over a row changed since it was read. The values
 * read become a condition that is appended to the UPDATE, so the statement finds the row only
 * while it still holds them. Equality of values and the text of the condition are tested alone
 * first; guardedWrite then runs the whole path on a table: insert the present value, build the
 * condition from the value read, update, and either commit or catch the refusal. The table is made
 * before each test row and dropped after it.
 */
#include "platform/db/AsRead.h"

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/core/Money.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QDateTime>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::Money;

namespace {

// The typed forms, by name, with the value read given as a QVariant: Null
// for none (an amount, a number), an invalid day or moment; for a day or
// moment read as none in a stored text ("day, unread"), that text.
void addForm(platform::AsRead& asRead, const QString& form, const QString& column, const QVariant& read,
             const platform::Dialect& dialect)
{
    // The form named "value" has no branch of its own: whatever matches none of the names takes
    // the last branch, the call operator with the bare QVariant.
    if (form == u"text")
        asRead.text(column, read.toString());
    else if (form == u"amount")
        asRead.amount(column, read.isNull() ? std::nullopt : std::optional<Money>(Money::fromText(read.toString())));
    else if (form == u"amountOrZero")
        asRead.amountOrZero(column, Money::fromText(read.toString()));
    else if (form == u"integer")
        asRead.integer(column, read.isNull() ? std::nullopt : std::optional<qint64>(read.toLongLong()));
    else if (form == u"day")
        asRead.day(column, read.toDate(), dialect);
    else if (form == u"moment")
        asRead.moment(column, read.toDateTime());
    else if (form == u"day, unread")
        asRead.day(column, QDate(), dialect, read.toString());
    else if (form == u"moment, unread")
        asRead.moment(column, QDateTime(), read.toString());
    else
        asRead(column, read);
}

// The value a window writes into the column for the form: an amount as the
// decimal it is bound as; a number as it stands, as the engine's own
// arithmetic leaves it.
QVariant stored(const QString& form, const QVariant& value)
{
    // Only an amount given as text is turned into its bound decimal. A double such as 100.10 -
    // 0.20 passes unchanged, so that its binary remainder really reaches the column and the guard
    // has to cope with it.
    if ((form == u"amount" || form == u"amountOrZero") && value.typeId() == QMetaType::QString)
        return Money::fromText(value.toString()).toValue();
    return value;
}

} // namespace

// The comparisons a guarded save makes between what a window read and what
// it would write, and the condition it appends to its statement.
class TestAsRead : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};

private slots:
    // QTest calls this before every data row, not once per test function, so each row starts with
    // an empty table and no value left from another.
    void init()
    {
        fixture_.reset();
        fixture_.db().executeScript(u"CREATE TABLE 测试表 (编号 INT IDENTITY(1,1) PRIMARY KEY, 写入 NVARCHAR(20),"
                                    " 名称 NVARCHAR(20), 金额 DECIMAL(18,2), 数量 INT, 日期 DATETIME)"_s);
    }
    void cleanup() { fixture_.db().exec(u"DROP TABLE 测试表"_s); }
    void sameAsRead_data()
    {
        QTest::addColumn<QVariant>("read");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("same");
        // A Null that carries the type of a text, unlike the invalid QVariant(). Both have to
        // count as the same Null.
        const QVariant nullText(QMetaType::fromType<QString>());
        QTest::newRow("Null, null text") << QVariant() << QVariant(QString()) << true;
        QTest::newRow("Null, typed Null") << QVariant() << nullText << true;
        // Null and an empty text are kept apart in both directions, although the null QString() of
        // the first row counts as Null.
        QTest::newRow("Null, empty text") << QVariant() << QVariant(u""_s) << false;
        QTest::newRow("empty text, Null") << QVariant(u""_s) << nullText << false;
        QTest::newRow("texts, case") << QVariant(u"Abc"_s) << QVariant(u"abc"_s) << false;
        QTest::newRow("texts, trailing blank") << QVariant(u"abc"_s) << QVariant(u"abc "_s) << false;
        // Numbers are compared by value whatever their type, so the double 80.0 equals the integer
        // 80.
        QTest::newRow("numbers") << QVariant(80.0) << QVariant(80) << true;
        // The second value is the very next double after 1/3. The comparison allows no tolerance,
        // so even that smallest step is a change.
        QTest::newRow("numbers, last digit") << QVariant(1.0 / 3.0) << QVariant(std::nextafter(1.0 / 3.0, 1.0)) << false;
        QTest::newRow("number, Null") << QVariant(0.0) << QVariant() << false;
        QTest::newRow("flag read as number") << QVariant(1LL) << QVariant(true) << true;
        // A column read as text and written as a number is compared by what it says: "12.5" and
        // 12.5 are the same.
        QTest::newRow("number read as text") << QVariant(u"12.5"_s) << QVariant(12.5) << true;
        QTest::newRow("date, date and time text")
            << QVariant(QDateTime(QDate(2026, 12, 1), QTime())) << QVariant(u"2026-12-01 00:00:00.000"_s) << true;
        QTest::newRow("dates apart") << QVariant(QDate(2026, 12, 1)) << QVariant(QDate(2026, 12, 2)) << false;
    }
    void sameAsRead()
    {
        QFETCH(QVariant, read);
        QFETCH(QVariant, written);
        QFETCH(bool, same);
        QCOMPARE(platform::sameAsRead(read, written), same);
    }

    void condition()
    {
        // With nothing added there is neither condition nor value, so appending it leaves a
        // statement as it was.
        const platform::AsRead none;
        QVERIFY(none.sql().isEmpty());
        QVERIFY(none.values().isEmpty());
        // A Null needs IS NULL, since in SQL a comparison with = NULL is not true for any row. It
        // binds no value, so four columns give two placeholders and two values, in the order they
        // were added.
        const platform::AsRead a = platform::AsRead()(u"分值"_s, 80.5)(u"等级"_s, QVariant())(u"说明"_s, QString())(
            u"对象"_s, u""_s);
        QCOMPARE(a.sql(), u" AND 分值 = ? AND 等级 IS NULL AND 说明 IS NULL AND 对象 = ?"_s);
        QCOMPARE(a.values(), (QVariantList{80.5, u""_s}));
    }

    // Each form in a guarded UPDATE on the database: a row that holds what
    // was read is written; one that another station changed since (its
    // value now `now`) is refused with the shared message, in the one
    // Transaction, and keeps what it holds.
    void guardedWrite_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("read");
        QTest::addColumn<QVariant>("now");
        QTest::addColumn<bool>("written");
        const QVariant null;
        const QDateTime nine(QDate(2026, 3, 12), QTime(9, 5));
        // Keeps the order of the columns in one place. The value now in the row comes after the
        // value read; swapping them would turn "Null filled" into "empty now Null".
        const auto row = [](const char* name, const QString& form, const QString& column, const QVariant& read,
                            const QVariant& now, bool written) {
            QTest::newRow(name) << form << column << read << now << written;
        };
        row("value, as read", u"value"_s, u"名称"_s, u"甲"_s, u"甲"_s, true);
        row("value, changed", u"value"_s, u"名称"_s, u"甲"_s, u"乙"_s, false);
        row("value, Null as read", u"value"_s, u"名称"_s, null, null, true);
        // The general form tells Null from an empty text, so either one turning into the other
        // counts as a change.
        row("value, Null filled", u"value"_s, u"名称"_s, null, u""_s, false);
        row("value, empty now Null", u"value"_s, u"名称"_s, u""_s, null, false);
        row("text, as read", u"text"_s, u"名称"_s, u"甲"_s, u"甲"_s, true);
        row("text, changed", u"text"_s, u"名称"_s, u"甲"_s, u"乙"_s, false);
        row("text, emptied", u"text"_s, u"名称"_s, u"甲"_s, u""_s, false);
        row("text, empty as read", u"text"_s, u"名称"_s, u""_s, u""_s, true);
        // A window that read plain text cannot tell Null from empty. The text form therefore
        // accepts both when it read an empty text, where the value form above refuses.
        row("text, empty read of Null", u"text"_s, u"名称"_s, u""_s, null, true);
        row("text, empty filled", u"text"_s, u"名称"_s, u""_s, u"甲"_s, false);
        row("amount, as read", u"amount"_s, u"金额"_s, u"12.30"_s, u"12.30"_s, true);
        row("amount, a cent more", u"amount"_s, u"金额"_s, u"12.30"_s, u"12.31"_s, false);
        row("amount, Null as read", u"amount"_s, u"金额"_s, null, null, true);
        row("amount, Null now 0", u"amount"_s, u"金额"_s, null, u"0"_s, false);
        // An amount read as 0 does not match Null here; amountOrZero, further down, takes both for
        // the same zero.
        row("amount, 0 now Null", u"amount"_s, u"金额"_s, u"0"_s, null, false);
        // What 余额 = 余额 - 0.20 leaves of 100.10, and 0.10 + 0.20, as the
        // embedded file holds them; the window listed 99.9 and 0.3.
        row("amount, a remainder worked out", u"amount"_s, u"金额"_s, u"99.9"_s, 100.10 - 0.20, true);
        row("amount, a sum worked out", u"amount"_s, u"金额"_s, u"0.3"_s, 0.10 + 0.20, true);
        // The leeway for binary remainders is small: 99.8 against a stored 99.9 is still a change.
        row("amount, a remainder, changed", u"amount"_s, u"金额"_s, u"99.8"_s, 100.10 - 0.20, false);
        row("amountOrZero, a remainder worked out", u"amountOrZero"_s, u"金额"_s, u"99.9"_s, 100.10 - 0.20, true);
        // In doubles 0.30 - 0.10 - 0.20 does not end at zero but at about -2.8e-17. A window shows
        // that as 0, and the guard must still find the row.
        row("amountOrZero, 0 read of a remainder", u"amountOrZero"_s, u"金额"_s, u"0"_s, 0.30 - 0.10 - 0.20, true);
        row("amountOrZero, as read", u"amountOrZero"_s, u"金额"_s, u"5.00"_s, u"5.00"_s, true);
        row("amountOrZero, changed", u"amountOrZero"_s, u"金额"_s, u"5.00"_s, u"5.01"_s, false);
        row("amountOrZero, 0 as read", u"amountOrZero"_s, u"金额"_s, u"0"_s, u"0"_s, true);
        row("amountOrZero, 0 read of Null", u"amountOrZero"_s, u"金额"_s, u"0"_s, null, true);
        row("amountOrZero, 0 now filled", u"amountOrZero"_s, u"金额"_s, u"0"_s, u"5.00"_s, false);
        row("amountOrZero, filled now Null", u"amountOrZero"_s, u"金额"_s, u"5.00"_s, null, false);
        row("integer, as read", u"integer"_s, u"数量"_s, 3, 3, true);
        row("integer, changed", u"integer"_s, u"数量"_s, 3, 4, false);
        row("integer, Null as read", u"integer"_s, u"数量"_s, null, null, true);
        row("integer, Null now 0", u"integer"_s, u"数量"_s, null, 0, false);
        row("day, as read", u"day"_s, u"日期"_s, QDate(2026, 3, 12), QDateTime(QDate(2026, 3, 12), QTime()), true);
        // Only the day was read, so a time of 09:05 on that day still matches. Midnight of the
        // next day, in the following row, no longer does.
        row("day, later that day", u"day"_s, u"日期"_s, QDate(2026, 3, 12), nine, true);
        row("day, next day", u"day"_s, u"日期"_s, QDate(2026, 3, 12), QDateTime(QDate(2026, 3, 13), QTime()),
            false);
        row("day, Null as read", u"day"_s, u"日期"_s, QDate(), null, true);
        row("day, Null filled", u"day"_s, u"日期"_s, QDate(), nine, false);
        row("day, now Null", u"day"_s, u"日期"_s, QDate(2026, 3, 12), null, false);
        row("moment, as read", u"moment"_s, u"日期"_s, nine, nine, true);
        // The moment form compares the time as well, and one second is enough to refuse.
        row("moment, a second later", u"moment"_s, u"日期"_s, nine, nine.addSecs(1), false);
        row("moment, Null as read", u"moment"_s, u"日期"_s, QDateTime(), null, true);
        row("moment, Null filled", u"moment"_s, u"日期"_s, QDateTime(), nine, false);
        row("moment, now Null", u"moment"_s, u"日期"_s, nine, null, false);
        // A date another program stored in a form the client reads holds
        // the day or moment it reads as, through the dialect.
        const QDate twelfth(2026, 3, 12);
        const QDateTime midnight = twelfth.startOfDay();
        // Each text is a way of writing 12 March 2026, one of them with a leading blank. For each,
        // the day, moment and value forms must match, and another day or hour must not.
        for (const char* form : {"2026/03/12", "2026/3/12", "20260312", " 2026-03-12", "2026-03-12T00:00:00"}) {
            const QString text = QString::fromLatin1(form);
            QTest::addRow("day, stored as '%s'", form) << u"day"_s << u"日期"_s << QVariant(twelfth) << QVariant(text)
                                                      << true;
            QTest::addRow("moment, stored as '%s'", form) << u"moment"_s << u"日期"_s << QVariant(midnight)
                                                         << QVariant(text) << true;
            QTest::addRow("value, a day stored as '%s'", form) << u"value"_s << u"日期"_s << QVariant(twelfth)
                                                              << QVariant(text) << true;
            QTest::addRow("value, another day stored as '%s'", form)
                << u"value"_s << u"日期"_s << QVariant(twelfth.addDays(1)) << QVariant(text) << false;
            // Such a text stands for midnight, so a moment read as 01:00 that day must be refused.
            QTest::addRow("moment, another hour stored as '%s'", form)
                << u"moment"_s << u"日期"_s << QVariant(midnight.addSecs(3600)) << QVariant(text) << false;
        }
        row("day, stored as '2026/3/13'", u"day"_s, u"日期"_s, twelfth, u"2026/3/13"_s, false);
        // A date column holding a text the client reads no date in, such as
        // another program stored: the text read holds while it is there.
        for (const QString& form : {u"day, unread"_s, u"moment, unread"_s}) {
            // The QByteArray is a named variable because constData points into it; it has to live
            // until the addRow calls below have formatted the name.
            const QByteArray f = form.toUtf8();
            QTest::addRow("%s, as read", f.constData()) << form << u"日期"_s << QVariant(u"N/A"_s)
                                                       << QVariant(u"N/A"_s) << true;
            QTest::addRow("%s, in words", f.constData()) << form << u"日期"_s << QVariant(u"2026年3月12日"_s)
                                                        << QVariant(u"2026年3月12日"_s) << true;
            QTest::addRow("%s, another text", f.constData()) << form << u"日期"_s << QVariant(u"N/A"_s)
                                                            << QVariant(u"待定"_s) << false;
            // Once a real date replaces the unreadable text, the row has changed, just as when
            // another text or Null takes its place.
            QTest::addRow("%s, now a date", f.constData()) << form << u"日期"_s << QVariant(u"N/A"_s)
                                                          << QVariant(nine) << false;
            QTest::addRow("%s, now Null", f.constData()) << form << u"日期"_s << QVariant(u"N/A"_s) << null
                                                        << false;
        }
    }
    void guardedWrite()
    {
        QFETCH(QString, form);
        QFETCH(QString, column);
        QFETCH(QVariant, read);
        QFETCH(QVariant, now);
        QFETCH(bool, written);
        if (fixture_.onServer() && form.endsWith(u", unread"_s))
            QSKIP("the server keeps a date, not the text it was given");
        platform::Db& db = fixture_.db();
        // The row is inserted with the value it holds now, as if the other station had already
        // saved. The column's name is put into the text because a placeholder can bind only a
        // value.
        const qint64 id = db.insert(u"INSERT INTO 测试表 (写入, %1) VALUES (?, ?)"_s.arg(column),
                                    {u"原"_s, stored(form, now)}, u"编号"_s);
        // The dialect is handed over here because the same date condition may have to be written
        // differently for each engine.
        platform::AsRead asRead(db.dialect());
        addForm(asRead, form, column, read, db.dialect());
        try {
            platform::Transaction tx(db);
            // The condition stands at the end of the statement, so its values must follow the new
            // text and the id in the list. When the UPDATE finds no row as read, requireAsRead
            // throws and the commit below is not reached.
            platform::requireAsRead(db.exec(u"UPDATE 测试表 SET 写入 = ? WHERE 编号 = ?"_s + asRead.sql(),
                                            QVariantList{u"改"_s, id} + asRead.values()));
            tx.commit();
            // Getting past the commit in a row that expects a refusal means the guard let a
            // changed value through.
            QVERIFY2(written, "a changed row was written over");
        } catch (const platform::RuleError& e) {
            QVERIFY2(!written, "a row as read was refused");
            // Both the message and the number are fixed, so callers can recognise this refusal
            // without comparing texts.
            QCOMPARE(e.description(), platform::changedByAnotherStation());
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        // Reads the row back through the fixture, not through the Db under test. The marker is 改
        // only after an accepted save; a refused one must leave 原 in place.
        QCOMPARE(fixture_.directly(u"SELECT 写入 FROM 测试表 WHERE 编号 = %1"_s.arg(id)),
                 QStringList{written ? u"改"_s : u"原"_s});
    }
};

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestAsRead)
#include "test_AsRead.moc"
