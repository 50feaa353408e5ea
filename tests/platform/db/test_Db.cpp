// The client's Db on either engine: statements, their bound values and the
// rows they read, transactions, identities, counts and refusals. The
// server's and the client's SQL functions are in test_DbFunctions, stored
// queries in test_DbStoredQuery.

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "platform/db/DbFixture.h"
#include "platform/db/DuplicateKey.h"
#include "platform/core/Money.h"
#include "platform/db/Transaction.h"

#include <QScopeGuard>
#include <QTest>
#include <QUuid>

#include <limits>

using namespace Qt::StringLiterals;
using platform::Db;
using platform::DbError;
using platform::Transaction;

// Many tests count all rows of 测试表 or read a single value from it without a WHERE, so each must
// start with that table empty. Where the engines differ, a test branches on fixture_.onServer() or
// skips. directly() serves as the second opinion on what Db wrote.
class TestDb_ : public DbFixture {
    Q_OBJECT

private:
    // A log table filled by triggers on 测试表, ten rows ahead of it, so that
    // an identity or a count taken from the trigger's work shows.
    void addLoggingTriggers()
    {
        // With ten old rows in place, the first insert into 测试表 logs rows 11 and 12 and the second
        // logs 13 and 14, well away from the first identities of 测试表.
        db().executeScript(u"CREATE TABLE 测试日志 (编号 INT IDENTITY(1,1) PRIMARY KEY, 说明 NVARCHAR(20))"_s);
        for (int i = 0; i < 10; ++i)
            db().exec(u"INSERT INTO 测试日志 (说明) VALUES (?)"_s, {u"旧"_s});
        // The server takes one trigger for both UPDATE and DELETE; SQLite wants one trigger for
        // each event, so its deletes leave a different word in the log.
        if (fixture_.onServer()) {
            db().exec(u"CREATE TRIGGER 测试表_新增 ON 测试表 AFTER INSERT AS"
                      " INSERT INTO 测试日志 (说明) VALUES (N'新增'); INSERT INTO 测试日志 (说明) VALUES (N'再记');"_s);
            db().exec(u"CREATE TRIGGER 测试表_修改 ON 测试表 AFTER UPDATE, DELETE AS UPDATE 测试日志 SET 说明 = N'改过';"_s);
        } else {
            db().exec(u"CREATE TRIGGER 测试表_新增 AFTER INSERT ON 测试表 BEGIN"
                      " INSERT INTO 测试日志 (说明) VALUES ('新增'); INSERT INTO 测试日志 (说明) VALUES ('再记'); END"_s);
            db().exec(u"CREATE TRIGGER 测试表_修改 AFTER UPDATE ON 测试表 BEGIN UPDATE 测试日志 SET 说明 = '改过'; END"_s);
            db().exec(u"CREATE TRIGGER 测试表_删除 AFTER DELETE ON 测试表 BEGIN UPDATE 测试日志 SET 说明 = '删过'; END"_s);
        }
    }

private slots:
    // Qt Test finds these slots by name: initTestCase runs once, init and cleanup run around every
    // row of a data table, not just around every test function.
    void initTestCase() { DbFixture::initTestCase(); }
    void init() { DbFixture::init(); }
    void cleanup() { DbFixture::cleanup(); }

    // An amount written reads back as it was written, to the cent: on the
    // embedded file up to 2^39, on the server to the end of the range.
    void amountsReadBackExactly_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("serverOnly");
        // 2^39 is 549755813888. Just below it neighbouring doubles lie 2^-14 apart, about 0.00006;
        // from there on 2^-13, about 0.00012, which is wider than one unit of the fourth decimal
        // place.
        QTest::newRow("a cent below the embedded edge") << u"549755813887.99"_s << false;
        QTest::newRow("the embedded edge") << u"549755813888.00"_s << false;
        QTest::newRow("the embedded edge, negative") << u"-549755813888.00"_s << false;
        QTest::newRow("cents past 10^13") << u"12345678901234.56"_s << true;
        QTest::newRow("fourteen nines") << u"99999999999999.99"_s << true;
        QTest::newRow("the top of the range") << u"922337203685477.58"_s << true;
    }
    void amountsReadBackExactly()
    {
        QFETCH(QString, amount);
        QFETCH(bool, serverOnly);
        // On the embedded file these rows end here and count as passed, not as skipped.
        if (serverOnly && !fixture_.onServer())
            return;
        const platform::Money written = platform::Money::fromText(amount);
        db().exec(u"INSERT INTO 测试表 (名称, 金额) VALUES (?, ?)"_s, {u"a"_s, written.toValue()});
        const platform::Money read = platform::Money::fromValue(db().scalar(u"SELECT 金额 FROM 测试表"_s));
        // Compared as decimal text, because QCOMPARE on doubles allows a small relative difference
        // that could hide a lost cent.
        QCOMPARE(read.toDecimalText(), written.toDecimalText());
    }

    // The server's driver gives a decimal column's value as its exact text:
    // a row keeps the double it always carried where that double reads back
    // as the same amount, and the text where it would not.
    void serverDecimalsKeepTheirDigits_data()
    {
        QTest::addColumn<QVariant>("driver");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("amount");   // Money::fromValue of the row's value
        // The expected amounts have four decimal places, so 12.56 is written 12.5600.
        QTest::newRow("ordinary") << QVariant(u"12.56"_s) << int(QMetaType::Double) << u"12.5600"_s;
        QTest::newRow("four places") << QVariant(u"-0.0001"_s) << int(QMetaType::Double) << u"-0.0001"_s;
        // A whole number of this size is below 2^53, so a double holds it exactly and no text is
        // needed.
        QTest::newRow("whole") << QVariant(u"100000000000000"_s) << int(QMetaType::Double) << u"100000000000000.0000"_s;
        // Doubles of this size lie 1/512 apart. The one nearest to .56 is 287/512 = .560546875,
        // which reads back as .5605 and not .5600, so the text has to be kept.
        QTest::newRow("cents past 10^13") << QVariant(u"12345678901234.56"_s) << int(QMetaType::QString)
                                          << u"12345678901234.5600"_s;
        // Here the step is 1/64, and the nearest double ends in .984375, more than half a cent
        // from .99.
        QTest::newRow("fourteen nines") << QVariant(u"99999999999999.99"_s) << int(QMetaType::QString)
                                        << u"99999999999999.9900"_s;
        // This is 2^63 - 1 counted in ten-thousandths, the largest amount a signed 64-bit count of
        // them can hold.
        QTest::newRow("the top of the range") << QVariant(u"922337203685477.5807"_s) << int(QMetaType::QString)
                                              << u"922337203685477.5807"_s;
        // The exponent form goes to a double whatever its size. The empty amount tells the test
        // not to ask Money about it, since the value is far beyond its range.
        QTest::newRow("a floating-point text") << QVariant(u"1.5E+20"_s) << int(QMetaType::Double) << QString();
        QTest::newRow("many places") << QVariant(u"0.333333333333333"_s) << int(QMetaType::Double) << u"0.3333"_s;
        // A null stays a null text, and Money reads it as zero.
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << int(QMetaType::QString) << u"0.0000"_s;
        QTest::newRow("already a number") << QVariant(2.5) << int(QMetaType::Double) << u"2.5000"_s;
        QTest::newRow("blanks and a sign") << QVariant(u" +3.25 "_s) << int(QMetaType::Double) << u"3.2500"_s;
        QTest::newRow("no whole part") << QVariant(u"-.25"_s) << int(QMetaType::Double) << u"-0.2500"_s;
        QTest::newRow("a point and no places") << QVariant(u"12."_s) << int(QMetaType::Double) << u"12.0000"_s;
        // Digits past the fourth place do not force the text to be kept; the amount is rounded
        // there, 1.23456 to 1.2346.
        QTest::newRow("five places") << QVariant(u"1.23456"_s) << int(QMetaType::Double) << u"1.2346"_s;
        // The negative side reaches one ten-thousandth further than the positive, as signed 64-bit
        // numbers do; the same digits without the minus sign are out of range in the next row.
        QTest::newRow("the bottom of the range") << QVariant(u"-922337203685477.5808"_s) << int(QMetaType::QString)
                                                 << u"-922337203685477.5808"_s;
        QTest::newRow("past the top of the range") << QVariant(u"922337203685477.5808"_s) << int(QMetaType::QString)
                                                   << QString();
        QTest::newRow("twenty digits") << QVariant(u"99999999999999999999.5"_s) << int(QMetaType::QString) << QString();
        // Text that is no number is passed on as text instead of becoming a zero.
        QTest::newRow("no number") << QVariant(u"12a"_s) << int(QMetaType::QString) << QString();
    }
    void serverDecimalsKeepTheirDigits()
    {
        QFETCH(QVariant, driver);
        QFETCH(int, type);
        QFETCH(QString, amount);
        const QVariant v = platform::serverDecimal(driver);
        QCOMPARE(v.typeId(), type);
        QCOMPARE(v.isNull(), driver.isNull());
        if (!amount.isEmpty())
            QCOMPARE(platform::Money::fromValue(v).toDecimalText(), amount);
        if (!v.isNull())
            QCOMPARE(v.toDouble(), driver.toDouble());   // still a number to every other reader
    }

    void transactionThatFailsHalfWayLeavesNothing()
    {
        try {
            // Declared inside the try block, so unwinding destroys it before the handler runs and
            // the checks after the handler see the connection with the transaction already ended.
            Transaction tx(db());
            db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"甲"_s});
            db().exec(u"INSERT INTO 没有这张表 (名称) VALUES (?)"_s, {u"乙"_s});
            tx.commit();
            QFAIL("the second statement should have failed");
        } catch (const DbError& e) {
            QVERIFY(e.sql().contains(u"没有这张表"_s));
            // The error carries the values of the statement that failed, not those of the insert
            // before it.
            QCOMPARE(e.values(), QVariantList{u"乙"_s});
            QVERIFY(!e.function().isEmpty());
            // The kind of failure in the engine's own code: the driver's
            // state for a table the server does not know.
            QCOMPARE(e.state(), fixture_.onServer() ? u"42S02"_s : QString::fromUtf16(platform::embeddedEngineState));
        }
        // The first insert had succeeded by itself, so a zero here shows that it was undone with
        // the rest.
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 测试表"_s).toInt(), 0);
        QVERIFY(!db().inTransaction());
    }

    // A value the primary key, a unique constraint or a unique index already
    // holds is told from other refusals by the engine's number, on either
    // engine.
    void duplicateKeyToldByTheEnginesNumber_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("duplicate");
        // The row already present is (1, '甲', 'A'). Each of the three duplicates repeats exactly
        // one of its values, so each is refused by a different constraint: the key 1, the name 甲,
        // then the code A.
        QTest::newRow("primary key") << u"INSERT INTO 唯一值 (编号, 名称, 代号) VALUES (1, '乙', 'B')"_s << true;
        QTest::newRow("unique index") << u"INSERT INTO 唯一值 (编号, 名称, 代号) VALUES (2, '甲', 'B')"_s << true;
        QTest::newRow("unique constraint") << u"INSERT INTO 唯一值 (编号, 名称, 代号) VALUES (2, '乙', 'A')"_s << true;
        // Also a constraint violation, but of NOT NULL: a test for constraint errors in general
        // would wrongly call this one a duplicate.
        QTest::newRow("null where none may be") << u"INSERT INTO 唯一值 (编号, 代号) VALUES (2, 'B')"_s << false;
        QTest::newRow("no such column") << u"INSERT INTO 唯一值 (编号, 无此列) VALUES (2, '乙')"_s << false;
    }
    void duplicateKeyToldByTheEnginesNumber()
    {
        QFETCH(QString, sql);
        QFETCH(bool, duplicate);
        db().exec(u"CREATE TABLE 唯一值 (编号 INT NOT NULL PRIMARY KEY, 名称 NVARCHAR(20) NOT NULL,"
                  " 代号 NVARCHAR(20) NULL UNIQUE)"_s);
        // Every data row creates the table anew, so it must go even when QFAIL or QCOMPARE leaves
        // the function early.
        const auto drop = qScopeGuard([this] { db().exec(u"DROP TABLE 唯一值"_s); });
        db().exec(u"CREATE UNIQUE INDEX IX_唯一值_名称 ON 唯一值 (名称)"_s);
        db().exec(u"INSERT INTO 唯一值 (编号, 名称, 代号) VALUES (1, '甲', 'A')"_s);
        try {
            db().exec(sql);
            QFAIL("the statement should have failed");
        } catch (const DbError& e) {
            QCOMPARE(platform::isDuplicateKey(e), duplicate);
        }
    }

    void innerTransactionLeftOpenRollsBackTheOuter()
    {
        Transaction outer(db());
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"甲"_s});
        {
            // The inner object shares the outer one's transaction. Ending it without a commit
            // condemns the whole group, and the outer commit has to report that by throwing
            // instead of saving half the work.
            Transaction inner(db());
            db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"乙"_s});
        }   // no commit: the whole group must go
        QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
        // outer is still alive at this point, so the rows must be gone by the time its commit has
        // failed, not only after its destructor.
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 测试表"_s).toInt(), 0);
    }

    void nestedCommitLandsOnce()
    {
        {
            Transaction outer(db());
            {
                Transaction inner(db());
                db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"甲"_s});
                inner.commit();
            }
            // The inner commit must not end the transaction; only the outermost one writes the
            // work to the database.
            QVERIFY(db().inTransaction());
            outer.commit();
        }
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 测试表"_s).toInt(), 1);
    }

    void valuesAreBoundNeverSpliced()
    {
        const QString hostile = u"x'); DROP TABLE 测试表; --"_s;
        // The first 20 characters still hold the closing quote and the whole DROP statement up to
        // its semicolon; only the trailing comment mark is cut off.
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {hostile.left(20)});
        QCOMPARE(db().scalar(u"SELECT 名称 FROM 测试表"_s).toString(), hostile.left(20));
        // Spliced into the text, this value would make the condition 名称 = '' OR '1'='1' and match
        // the stored row; bound, it is just a name that no row has.
        QCOMPARE(db().query(u"SELECT 编号 FROM 测试表 WHERE 名称 = ?"_s, {u"' OR '1'='1"_s}).size(), 0);
    }

    void insertAnswersTheNewIdentity()
    {
        // The third argument names the identity column whose new value insert() returns.
        const qint64 first = db().insert(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"甲"_s}, u"编号"_s);
        const qint64 second = db().insert(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"乙"_s}, u"编号"_s);
        // Holds only while nothing else inserts into the table between the two calls.
        QCOMPARE(second, first + 1);
        QCOMPARE(db().scalar(u"SELECT 名称 FROM 测试表 WHERE 编号 = ?"_s, {second}).toString(), u"乙"_s);
    }

    void identitiesAndCountsAreTheStatementsOwnWhenTriggersWrite()
    {
        addLoggingTriggers();
        const qint64 first = db().insert(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"甲"_s}, u"编号"_s);
        const qint64 second = db().insert(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"乙"_s}, u"编号"_s);
        // Ten old rows plus two from each of the two inserts make 14.
        QCOMPARE(directly(u"SELECT COUNT(*) FROM 测试日志"_s), QStringList{u"14"_s});   // the triggers ran
        // The identities are checked through the rows they lead to, read outside Db, so a number
        // taken from the log table would not pass by looking plausible.
        QCOMPARE(directly(u"SELECT 名称 FROM 测试表 WHERE 编号 = %1"_s.arg(first)), QStringList{u"甲"_s});
        QCOMPARE(directly(u"SELECT 名称 FROM 测试表 WHERE 编号 = %1"_s.arg(second)), QStringList{u"乙"_s});

        // Each of these fires a trigger that changes all fourteen log rows.
        QCOMPARE(db().exec(u"UPDATE 测试表 SET 名称 = ? WHERE 编号 = ?"_s, {u"丙"_s, second}), 1);
        // No row matches, so the answer is 0. The server runs its trigger once for a statement
        // even then, while SQLite runs one for each changed row.
        QCOMPARE(db().exec(u"UPDATE 测试表 SET 名称 = ? WHERE 编号 = ?"_s, {u"丁"_s, second + 100}), 0);
        QCOMPARE(db().exec(u"UPDATE 测试表 SET 名称 = ?"_s, {u"戊"_s}), 2);
        QCOMPARE(db().exec(u"DELETE FROM 测试表 WHERE 编号 = ?"_s, {first}), 1);
        const QStringList log = directly(u"SELECT 说明 FROM 测试日志 ORDER BY 编号"_s);
        QCOMPARE(log.size(), 14);
        // After the DELETE the log reads 改过 on the server, where one trigger covers both events,
        // and 删过 on the embedded file; the words written by the insert triggers must all be gone.
        for (const QString& entry : log)
            QVERIFY2(entry == u"改过"_s || entry == u"删过"_s, qPrintable(entry));
        QCOMPARE(directly(u"SELECT 名称 FROM 测试表"_s), QStringList{u"戊"_s});
    }

    void datesFlagsAndAmountsReadBackTyped()
    {
        const QDateTime at(QDate(2026, 3, 1), QTime(23, 59, 58, 120));
        db().exec(u"INSERT INTO 测试表 (名称, 日期, 标志, 金额) VALUES (?, ?, ?, ?)"_s,
                  {u"甲"_s, at, true, 12.5});
        // The amount is left out so that it must read back as null, not as zero. The plain date
        // stands for midnight, which puts this row inside the range from 2 March up to but
        // excluding 3 March below, while 甲, two seconds before midnight, stays outside.
        db().exec(u"INSERT INTO 测试表 (名称, 日期, 标志) VALUES (?, ?, ?)"_s, {u"乙"_s, QDate(2026, 3, 2), false});
        const platform::Rows rows = db().query(u"SELECT 名称, 日期, 标志, 金额 FROM 测试表 ORDER BY 日期"_s);
        QCOMPARE(rows.size(), 2);
        // The accessors could convert a text on the way, so the type of the stored value is
        // checked by itself.
        QCOMPARE(rows[0].value(u"日期"_s).metaType().id(), int(QMetaType::QDateTime));
        QCOMPARE(rows[0].dateTime(u"日期"_s), at);
        QCOMPARE(rows[0].flag(u"标志"_s), true);
        QCOMPARE(rows[0].number(u"金额"_s), 12.5);
        QCOMPARE(rows[1].date(u"日期"_s), QDate(2026, 3, 2));
        QCOMPARE(rows[1].flag(u"标志"_s), false);
        QVERIFY(rows[1].isNull(u"金额"_s));
        // A bound date compares with stored dates as the same moment.
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 日期 >= ? AND 日期 < ?"_s,
                            {QDate(2026, 3, 2), QDate(2026, 3, 3)}).size(), 1);
    }

    void dateWrittenWithoutTimeComparesAsMidnight()
    {
        if (fixture_.onServer())
            QSKIP("the server stores dates itself");
        // Scripts (demo data, hand-made rows) may write a date without its time.
        db().exec(u"INSERT INTO 测试表 (名称, 日期) VALUES ('甲', '2026-03-02')"_s);
        // A bound QDate is sent as '2026-03-02 00:00:00.000'. Compared as plain text, the shorter
        // stored date would be unequal to it and sort before it, giving 0 and 1 here instead of 1
        // and 0.
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 日期 = ?"_s, {QDate(2026, 3, 2)}).size(), 1);
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 日期 < ?"_s, {QDate(2026, 3, 2)}).size(), 0);
    }

    void textComparesAsTheServerDoes()
    {
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"Abc"_s});
        // Case and trailing blanks are ignored in a comparison, but a leading blank counts, as the
        // next line shows.
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 名称 = ?"_s, {u"aBC  "_s}).size(), 1);
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 名称 = ?"_s, {u" abc"_s}).size(), 0);
    }

    void oddTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        // Empty but not null: it has to come back as text and be found again by an equality test,
        // which a null would not be.
        QTest::newRow("empty") << QString(u""_s);
        // Code that decodes UTF-16 may take a leading U+FEFF or U+FFFE for a byte-order mark and
        // drop it or swap the bytes after it, so both are tried in front, doubled, alone and in
        // the middle.
        QTest::newRow("leading byte-order mark") << (QChar(0xFEFF) + u"物业"_s);
        QTest::newRow("leading swapped mark") << (QChar(0xFFFE) + u"物业"_s);
        QTest::newRow("two leading marks") << (QString(2, QChar(0xFEFF)) + u"甲"_s);
        QTest::newRow("mark alone") << QString(QChar(0xFEFF));
        QTest::newRow("swapped mark alone") << QString(QChar(0xFFFE));
        QTest::newRow("mark inside") << (u"甲"_s + QChar(0xFEFF) + u"乙"_s + QChar(0xFFFE));
        // Each of these characters takes two UTF-16 units, so a conversion that works unit by unit
        // would break them.
        QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U00020BB7\U0001F600");
        QTest::newRow("quotes and brackets") << u"O'Neil [甲] \"乙\" % _"_s;
        QTest::newRow("line breaks and tab") << u"一\r\n二\t三"_s;
        QTest::newRow("trailing blanks") << u"物业  "_s;
    }
    void oddTextsRoundTrip()
    {
        QFETCH(QString, text);
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {text});
        // The stored bytes are compared as well, because a mistake in writing that is undone by
        // the same mistake in reading would pass the round trip.
        if (!fixture_.onServer())   // stored as typed: the file holds the text's own UTF-8
            QCOMPARE(directly(u"SELECT hex(名称) FROM 测试表"_s),
                     QStringList{QString::fromLatin1(text.toUtf8().toHex().toUpper())});
        QCOMPARE(db().scalar(u"SELECT 名称 FROM 测试表"_s).toString(), text);
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 名称 = ?"_s, {text}).size(), 1);
    }

    // Every row of a list reads as its first does: texts with marks as
    // stored, dates as dates, flags as flags, numbers and Null.
    void laterRowsReadAsTheFirst()
    {
        // The first text is ordinary and the awkward ones follow, so handling chosen from the
        // first row alone would fail on a later one.
        const QStringList texts{u"甲"_s, QChar(0xFFFE) + u"物业"_s, QChar(0xFEFF) + u"乙"_s, u"丙"_s + QChar(0xFFFF),
                                QString::fromUcs4(U"\U00020BB7")};
        const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
        // Every column differs from row to row, so a value carried over from the row before would
        // show; row 2, for example, gets 14.5 and the bytes "ccc".
        for (qsizetype i = 0; i < texts.size(); ++i)
            db().exec(u"INSERT INTO 测试表 (名称, 日期, 标志, 金额, 内容) VALUES (?, ?, ?, ?, ?)"_s,
                      {texts[i], at.addDays(i), i % 2 == 0, 12.5 + double(i), QByteArray(3, char('a' + i))});
        // Only the name is given, and as NULL, so all five selected columns of the last row must
        // be null, although the rows before it held values in each.
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (NULL)"_s);
        const platform::Rows rows = db().query(u"SELECT 名称, 日期, 标志, 金额, 内容 FROM 测试表 ORDER BY 编号"_s);
        QCOMPARE(rows.size(), texts.size() + 1);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(rows[i].text(u"名称"_s), texts[i]);
            QCOMPARE(rows[i].dateTime(u"日期"_s), at.addDays(i));
            QCOMPARE(rows[i].flag(u"标志"_s), i % 2 == 0);
            QCOMPARE(rows[i].number(u"金额"_s), 12.5 + double(i));
            QCOMPARE(rows[i].bytes(u"内容"_s), QByteArray(3, char('a' + i)));
            // The exact types of dates and flags are asserted for the embedded file only.
            if (!fixture_.onServer()) {
                QCOMPARE(rows[i].value(u"日期"_s).metaType().id(), QMetaType::QDateTime);
                QCOMPARE(rows[i].value(u"标志"_s).metaType().id(), QMetaType::Bool);
            }
        }
        for (const QString& column : {u"名称"_s, u"日期"_s, u"标志"_s, u"金额"_s, u"内容"_s})
            QVERIFY(rows.last().isNull(column));
        // Rows handed over one by one read as the kept ones, in order, and
        // their columns one at a time as stored.
        qsizetype handed = 0;
        // Filled by view.text(0, shared), which keeps one copy of each text: the first call for a
        // row stores it and the second must answer from the stored one.
        QHash<QByteArray, QString> shared;
        db().forEach(u"SELECT 名称, 日期, 标志, 金额, 内容 FROM 测试表 ORDER BY 编号"_s, {}, [&](const platform::RowView& view) {
            // A failed check returns from the callback only, and handed is then not advanced, so
            // the total compared after the read fails too.
            QVERIFY(handed < rows.size());
            const platform::Row& kept = rows[handed];
            const platform::Row row = view.row();
            QCOMPARE(view.size(), 5);
            for (int c = 0; c < 5; ++c) {
                QCOMPARE(row.value(c), kept.value(c));
                // QVariants of different numeric types can compare equal, so the types are
                // compared separately.
                QCOMPARE(row.value(c).metaType(), kept.value(c).metaType());
                QCOMPARE(view.isNull(c), kept.value(c).isNull());
            }
            QCOMPARE(row.text(u"名称"_s), kept.text(u"名称"_s));
            QCOMPARE(view.text(0), kept.text(u"名称"_s));
            QCOMPARE(view.text(0, shared), kept.text(u"名称"_s));
            QCOMPARE(view.text(0, shared), kept.text(u"名称"_s));   // the kept copy
            QCOMPARE(platform::toDateTime(view.value(1)), kept.dateTime(u"日期"_s));
            QCOMPARE(view.integer(2) != 0, kept.flag(u"标志"_s));
            QCOMPARE(view.value(3).toDouble(), kept.number(u"金额"_s));
            QCOMPARE(view.value(4).toByteArray(), kept.bytes(u"内容"_s));
            // The five columns are numbered 0 to 4; the first index past them must throw, not give
            // an empty value.
            QVERIFY_THROWS_EXCEPTION(platform::AppError, view.value(5));
            ++handed;
        });
        QCOMPARE(handed, rows.size());
        // Five different texts and the empty one for the null name give six entries, even though
        // the texts were asked for twice.
        QCOMPARE(shared.size(), QSet<QString>(texts.begin(), texts.end()).size() + 1);   // and the Null's ""
    }

    // A row that fails after others were read fails the whole query.
    void aLaterRowThatFailsFailsTheQuery()
    {
        for (const QString& name : {u"甲"_s, u"乙"_s, u"丙"_s})
            db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {name});
        // The lowest 64-bit number has no positive counterpart, so ABS overflows on it. The CASE
        // feeds it only to the row named 乙, the second in order, so the first row is computed
        // without trouble.
        const QString sql = u"SELECT ABS(CASE WHEN 名称 = ? THEN ? ELSE 编号 END) FROM 测试表 ORDER BY 编号"_s;
        try {
            db().query(sql, {u"乙"_s, std::numeric_limits<qint64>::min()});
            QFAIL("the second row should have failed");
        } catch (const DbError& e) {
            // A failure while fetching must carry the statement just as one at its start does.
            QCOMPARE(e.sql(), sql);
            QVERIFY(e.description().contains(u"overflow"_s, Qt::CaseInsensitive));
        }
        // Read row by row, the rows before the failing one are handed over
        // and then the read fails.
        int handed = 0;
        try {
            db().forEach(sql, {u"乙"_s, std::numeric_limits<qint64>::min()}, [&](const platform::RowView&) { ++handed; });
            QFAIL("the second row should have failed");
        } catch (const DbError& e) {
            QCOMPARE(e.sql(), sql);
            QVERIFY(e.description().contains(u"overflow"_s, Qt::CaseInsensitive));
        }
        // On the embedded file 甲 is handed over, 乙 fails and 丙 is not reached; the count on the
        // server is left open.
        if (!fixture_.onServer())
            QCOMPARE(handed, 1);
    }

    void blobsRoundTripWhole()
    {
        // Since 7 is odd, i * 7 runs through all 256 byte values before repeating. Zero bytes
        // therefore recur throughout, and anything that stops at the first zero would return a
        // shortened blob.
        QByteArray bytes(100000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        db().exec(u"INSERT INTO 测试表 (名称, 内容) VALUES (?, ?)"_s, {u"甲"_s, bytes});
        QCOMPARE(db().scalar(u"SELECT 内容 FROM 测试表"_s).toByteArray(), bytes);
    }

    void dateTextStyles()
    {
        db().exec(u"INSERT INTO 测试表 (名称, 日期) VALUES (?, ?)"_s,
                  {u"甲"_s, QDateTime(QDate(2026, 1, 5), QTime(8, 9, 10))});
        const platform::Dialect& d = db().dialect();
        // The last argument is the length kept: style 112 gives 20260105 with 8 characters and
        // just the year and month, 202601, with 6.
        const auto row = db().first(u"SELECT "_s + d.dateText(u"日期"_s, 112, 8) + u" AS d8, "_s
                                    + d.dateText(u"日期"_s, 112, 6) + u" AS d6, "_s
                                    + d.dateText(u"日期"_s, 120, 19) + u" AS d19 FROM 测试表"_s);
        QCOMPARE(row->text(u"d8"_s).trimmed(), u"20260105"_s);
        QCOMPARE(row->text(u"d6"_s).trimmed(), u"202601"_s);
        QCOMPARE(row->text(u"d19"_s).trimmed(), u"2026-01-05 08:09:10"_s);
    }

    void topAndConcat()
    {
        for (const QString& n : {u"甲"_s, u"乙"_s, u"丙"_s})
            db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {n});
        const platform::Dialect& d = db().dialect();
        // The statement carries both top() before the columns and limit() at its end, and of three
        // rows exactly two must come back on either engine. concat() takes SQL expressions, so the
        // dash arrives with its own quotes.
        const platform::Rows rows = db().query(u"SELECT "_s + d.top(2) + d.concat({u"名称"_s, u"'-'"_s}) +
                                               u" AS t FROM 测试表 ORDER BY 编号"_s + d.limit(2));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].text(u"t"_s), u"乙-"_s);
    }

    // Each kind of value lands in the embedded file as the one kind SQLite
    // keeps it as: read back by a reader of its own from a column of no type.
    void valuesBindAsTheirKind_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");   // typeof() and quote()
        QTest::newRow("nothing") << QVariant() << u"null NULL"_s;
        QTest::newRow("null number") << QVariant(QMetaType::fromType<int>()) << u"null NULL"_s;
        // A null QString binds as NULL, while the empty but non-null one in the next row stays a
        // text.
        QTest::newRow("null text") << QVariant(QString()) << u"null NULL"_s;
        QTest::newRow("empty text") << QVariant(QString(u""_s)) << u"text ''"_s;
        QTest::newRow("text") << QVariant(u"物业'甲"_s) << u"text '物业''甲'"_s;
        QTest::newRow("leading mark") << QVariant(QChar(0xFEFF) + u"甲"_s) << (u"text '"_s + QChar(0xFEFF) + u"甲'"_s);
        QTest::newRow("leading swapped mark") << QVariant(QChar(0xFFFE) + u"甲"_s)
                                              << (u"text '"_s + QChar(0xFFFE) + u"甲'"_s);
        QTest::newRow("int") << QVariant(-42) << u"integer -42"_s;
        QTest::newRow("true") << QVariant(true) << u"integer 1"_s;
        QTest::newRow("false") << QVariant(false) << u"integer 0"_s;
        QTest::newRow("long") << QVariant(qint64(1) << 40) << u"integer 1099511627776"_s;
        // Too large for a signed 32-bit number, but a 64-bit integer holds it unchanged.
        QTest::newRow("unsigned") << QVariant(4000000000u) << u"integer 4000000000"_s;
        // SQLite's integers are signed 64-bit, so this value does not fit and is stored as its
        // digits in text.
        QTest::newRow("unsigned long") << QVariant(std::numeric_limits<quint64>::max())
                                       << u"text '18446744073709551615'"_s;
        QTest::newRow("double") << QVariant(12.5) << u"real 12.5"_s;
        // Unlike double and int, the narrower float and short arrive as text; in a comparison with
        // a column of no type that makes them differ from the numbers.
        QTest::newRow("float") << QVariant(2.5f) << u"text '2.5'"_s;
        QTest::newRow("short") << QVariant::fromValue(short(7)) << u"text '7'"_s;
        // The explicit length keeps the zero byte; from the literal alone the array would end
        // after its first byte.
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x00\xFF", 3)) << u"blob X'0100FF'"_s;
        QTest::newRow("no bytes") << QVariant(QByteArray("")) << u"blob X''"_s;
        QTest::newRow("null bytes") << QVariant(QByteArray()) << u"null NULL"_s;
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 3, 12), QTime(8, 30, 5, 123)))
                                       << u"text '2026-03-12 08:30:05.123'"_s;
        // A date is written with a midnight time, in the same form as a full date and time, so the
        // two kinds sort together as text.
        QTest::newRow("date") << QVariant(QDate(2026, 3, 12)) << u"text '2026-03-12 00:00:00.000'"_s;
        QTest::newRow("invalid date and time") << QVariant(QDateTime()) << u"null NULL"_s;
        QTest::newRow("null date") << QVariant(QDate()) << u"null NULL"_s;
        QTest::newRow("time") << QVariant(QTime(8, 30, 5, 7)) << u"text '08:30:05.007'"_s;
        QTest::newRow("invalid time") << QVariant(QTime()) << u"null NULL"_s;
        QTest::newRow("null uuid") << QVariant(QUuid()) << u"null NULL"_s;
        QTest::newRow("uuid") << QVariant(QUuid(u"{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"_s))
                              << u"text '{67c8770b-44f1-410a-ab9a-f9b5446f13ee}'"_s;
    }
    // The final count compares with IS because = is never true for NULL, and the null rows have to
    // find themselves as well.
    void valuesBindAsTheirKind()
    {
        if (fixture_.onServer())
            QSKIP("the server's driver binds the values");
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        // A column declared without a type has no affinity, so SQLite stores what it is given; an
        // INT column would turn the text '7' into the number 7 and hide how it was bound.
        db().exec(u"CREATE TABLE 绑定值 (值)"_s);
        QCOMPARE(db().exec(u"INSERT INTO 绑定值 (值) VALUES (?)"_s, {value}), 1);
        QCOMPARE(directly(u"SELECT typeof(值) || ' ' || quote(值) FROM 绑定值"_s), QStringList{stored});
        // and a value read back compares equal with the same value bound
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 绑定值 WHERE 值 IS ?"_s, {value}).toInt(), 1);
        db().exec(u"DROP TABLE 绑定值"_s);
    }

    // A statement the file refuses fails with SQLite's own words and code.
    void refusedStatementsFailWithTheFilesWords_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        const QString insert = u"INSERT INTO 测试表 (编号, 名称) VALUES (?, ?)"_s;
        QTest::newRow("syntax") << u"SELEC 1"_s << QVariantList{} << u"near \"SELEC\": syntax error"_s << 1;
        QTest::newRow("no table") << u"SELECT * FROM 无此表 WHERE 编号 = ?"_s << QVariantList{1}
                                  << u"no such table: 无此表"_s << 1;
        // 1555 is SQLite's extended code for a primary key, 19 + 6 * 256, where 19 is the general
        // constraint error.
        QTest::newRow("key taken") << insert << QVariantList{1, u"乙"_s}
                                   << u"UNIQUE constraint failed: 测试表.编号"_s << 1555;
        // Too few and too many values are both refused with code 0, since the count is found wrong
        // without an error code from SQLite.
        QTest::newRow("too few values") << insert << QVariantList{2} << u"Parameter count mismatch"_s << 0;
        QTest::newRow("too many values") << insert << QVariantList{2, u"乙"_s, 3} << u"Parameter count mismatch"_s
                                         << 0;
        QTest::newRow("values for none") << u"SELECT 1"_s << QVariantList{2} << u"Parameter count mismatch"_s << 0;
        // Only one statement may be sent at a time; the second is refused, not silently ignored.
        // 21 is SQLite's misuse code.
        QTest::newRow("two statements") << u"SELECT 1; SELECT 2"_s << QVariantList{} << u"not an error"_s << 21;
        QTest::newRow("comment alone") << u"-- 无语句"_s << QVariantList{} << u"No query"_s << 0;
    }
    void refusedStatementsFailWithTheFilesWords()
    {
        if (fixture_.onServer())
            QSKIP("the server words its own errors");
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(QString, text);
        QFETCH(int, code);
        // Gives the "key taken" row something to collide with, and the count at the end a known
        // start.
        db().exec(u"INSERT INTO 测试表 (编号, 名称) VALUES (1, '甲')"_s);
        // Each statement goes through exec first and then query, which must fail with the same
        // text, code and values.
        for (const bool reading : {false, true}) {
            try {
                if (reading)
                    db().query(sql, values);
                else
                    db().exec(sql, values);
                QFAIL("the statement should have failed");
            } catch (const DbError& e) {
                QCOMPARE(e.description(), text);
                QCOMPARE(e.number(), code);
                QCOMPARE(e.sql(), sql);
                QCOMPARE(e.values(), values);
            }
        }
        // Still the one row from the start: none of the refused inserts left anything behind on
        // either pass.
        QCOMPARE(directly(u"SELECT COUNT(*) FROM 测试表 NOT INDEXED"_s), QStringList{u"1"_s});
    }

    // A read left half-way (the reader throws) or a statement that fails
    // leaves nothing open on the connection: another station can still
    // write, and the table can still be dropped.
    void aReadLeftHalfWayLeavesNothingOpen()
    {
        if (fixture_.onServer())
            QSKIP("the server's driver keeps its own statements");
        db().exec(u"CREATE TABLE 半途 (编号 INTEGER PRIMARY KEY, 名称 TEXT)"_s);
        for (const QString& name : {u"甲"_s, u"乙"_s, u"丙"_s})
            db().exec(u"INSERT INTO 半途 (名称) VALUES (?)"_s, {name});
        // A type of its own, unrelated to DbError, shows that forEach lets the reader's exception
        // through unchanged.
        struct Enough {};
        int handed = 0;
        try {
            db().forEach(u"SELECT 名称 FROM 半途 ORDER BY 编号"_s, {}, [&](const platform::RowView&) {
                // Stopping at the second of three rows leaves the statement in the middle of its
                // result, the state in which it would still hold its read lock.
                if (++handed == 2)
                    throw Enough{};
            });
            QFAIL("the reader should have stopped the read");
        } catch (const Enough&) {
        }
        QCOMPARE(handed, 2);
        // Two more ways to fail follow: a key already taken, which fails while running, and a
        // placeholder without a value.
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec(u"INSERT INTO 半途 (编号, 名称) VALUES (1, ?)"_s, {u"丁"_s}));
        QVERIFY_THROWS_EXCEPTION(DbError, db().scalar(u"SELECT 名称 FROM 半途 WHERE 编号 = ?"_s, {}));

        // A second connection to the same data; a statement left open on the first could keep it
        // from writing.
        const auto other = fixture_.otherStation();
        QCOMPARE(other->db().exec(u"INSERT INTO 半途 (名称) VALUES (?)"_s, {u"戊"_s}), 1);
        QCOMPARE(directly(u"SELECT COUNT(*) FROM 半途"_s), QStringList{u"4"_s});
        // SQLite refuses to drop a table while a statement on the same connection is still
        // reading, so this succeeds only if the earlier ones were all finished.
        db().exec(u"DROP TABLE 半途"_s);
        QCOMPARE(directly(u"SELECT COUNT(*) FROM sqlite_master WHERE name = '半途'"_s), QStringList{u"0"_s});
    }

    // exec answers the rows the statement wrote; a statement that writes
    // none by itself (a read, a table made) answers what the last write on
    // the connection wrote, as the driver always has.
    void execAnswersTheRowsWritten()
    {
        if (fixture_.onServer())
            QSKIP("the server counts its own rows");
        for (const QString& name : {u"甲"_s, u"乙"_s, u"丙"_s})
            QCOMPARE(db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {name}), 1);
        // Of the rows numbered 1 to 3, those above 1 are copied, which makes five rows with two
        // named 乙; the next update therefore reports 2.
        QCOMPARE(db().exec(u"INSERT INTO 测试表 (名称) SELECT 名称 FROM 测试表 WHERE 编号 > ?"_s, {1}), 2);
        QCOMPARE(db().exec(u"UPDATE 测试表 SET 标志 = ? WHERE 名称 = ?"_s, {true, u"乙"_s}), 2);
        // Neither this read nor the CREATE TABLE after it writes a row, so both repeat the 2 of
        // the update.
        QCOMPARE(db().exec(u"SELECT 名称 FROM 测试表"_s), 2);
        QCOMPARE(db().exec(u"CREATE TABLE 另表 (编号 INTEGER)"_s), 2);
        // A delete that finds nothing still counts as a write and answers 0, not the earlier 2.
        QCOMPARE(db().exec(u"DELETE FROM 测试表 WHERE 编号 > ?"_s, {100}), 0);
        QCOMPARE(db().exec(u"DELETE FROM 测试表"_s), 5);
        db().exec(u"DROP TABLE 另表"_s);
    }

    void closedConnectionFailsAsAnError()
    {
        // Never opened, so the failure comes before any engine is asked.
        Db closed;
        try {
            closed.query(u"SELECT 1"_s);
            QFAIL("a closed connection should refuse the statement");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::connection);
            QVERIFY(e.state().isEmpty());   // the client's own failure: no engine's state
            // A missing connection must not be mistaken for a lock held by another station.
            QVERIFY(!platform::heldByAnotherStation(e));
        }
    }
};

// Starts a QCoreApplication without a GUI. The moc file has to be included after it because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestDb_)
#include "test_Db.moc"
