#include "platform/AppError.h"
#include "platform/Db.h"
#include "platform/DuplicateKey.h"
#include "platform/Money.h"
#include "platform/SqliteFunctions.h"
#include "platform/Transaction.h"
#include "support/ResidentPeak.h"
#include "support/TestDb.h"

#include <QScopeGuard>
#include <QTest>
#include <QUuid>

#include <sqlite3.h>

#include <limits>

using namespace Qt::StringLiterals;
using platform::Db;
using platform::DbError;
using platform::Transaction;

class TestDb_ : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    Db& db() { return fixture_.db(); }

private:
    // A log table filled by triggers on 测试表, ten rows ahead of it, so that
    // an identity or a count taken from the trigger's work shows.
    void addLoggingTriggers()
    {
        db().executeScript(u"CREATE TABLE 测试日志 (编号 INT IDENTITY(1,1) PRIMARY KEY, 说明 NVARCHAR(20))"_s);
        for (int i = 0; i < 10; ++i)
            db().exec(u"INSERT INTO 测试日志 (说明) VALUES (?)"_s, {u"旧"_s});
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
    void initTestCase() { qInfo().noquote() << "engine:" << fixture_.engineName(); }

    void init()
    {
        fixture_.reset();
        db().executeScript(u"CREATE TABLE 测试表 (编号 INT IDENTITY(1,1) PRIMARY KEY, 名称 NVARCHAR(20),"
                           " 日期 DATETIME, 标志 BIT, 金额 DECIMAL(18,2), 内容 VARBINARY(MAX))"_s);
    }
    void cleanup()
    {
        db().exec(u"DROP TABLE 测试表"_s);   // its triggers go with it
        db().exec(fixture_.onServer() ? u"IF OBJECT_ID(N'测试日志', N'U') IS NOT NULL DROP TABLE 测试日志"_s
                                      : u"DROP TABLE IF EXISTS 测试日志"_s);
    }

    // An amount written reads back as it was written, to the cent: on the
    // embedded file up to 2^39, on the server to the end of the range.
    void amountsReadBackExactly_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("serverOnly");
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
        if (serverOnly && !fixture_.onServer())
            return;
        const platform::Money written = platform::Money::fromText(amount);
        db().exec(u"INSERT INTO 测试表 (名称, 金额) VALUES (?, ?)"_s, {u"a"_s, written.toValue()});
        const platform::Money read = platform::Money::fromValue(db().scalar(u"SELECT 金额 FROM 测试表"_s));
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
        QTest::newRow("ordinary") << QVariant(u"12.56"_s) << int(QMetaType::Double) << u"12.5600"_s;
        QTest::newRow("four places") << QVariant(u"-0.0001"_s) << int(QMetaType::Double) << u"-0.0001"_s;
        QTest::newRow("whole") << QVariant(u"100000000000000"_s) << int(QMetaType::Double) << u"100000000000000.0000"_s;
        QTest::newRow("cents past 10^13") << QVariant(u"12345678901234.56"_s) << int(QMetaType::QString)
                                          << u"12345678901234.5600"_s;
        QTest::newRow("fourteen nines") << QVariant(u"99999999999999.99"_s) << int(QMetaType::QString)
                                        << u"99999999999999.9900"_s;
        QTest::newRow("the top of the range") << QVariant(u"922337203685477.5807"_s) << int(QMetaType::QString)
                                              << u"922337203685477.5807"_s;
        QTest::newRow("a floating-point text") << QVariant(u"1.5E+20"_s) << int(QMetaType::Double) << QString();
        QTest::newRow("many places") << QVariant(u"0.333333333333333"_s) << int(QMetaType::Double) << u"0.3333"_s;
        QTest::newRow("null") << QVariant(QMetaType::fromType<QString>()) << int(QMetaType::QString) << u"0.0000"_s;
        QTest::newRow("already a number") << QVariant(2.5) << int(QMetaType::Double) << u"2.5000"_s;
        QTest::newRow("blanks and a sign") << QVariant(u" +3.25 "_s) << int(QMetaType::Double) << u"3.2500"_s;
        QTest::newRow("no whole part") << QVariant(u"-.25"_s) << int(QMetaType::Double) << u"-0.2500"_s;
        QTest::newRow("a point and no places") << QVariant(u"12."_s) << int(QMetaType::Double) << u"12.0000"_s;
        QTest::newRow("five places") << QVariant(u"1.23456"_s) << int(QMetaType::Double) << u"1.2346"_s;
        QTest::newRow("the bottom of the range") << QVariant(u"-922337203685477.5808"_s) << int(QMetaType::QString)
                                                 << u"-922337203685477.5808"_s;
        QTest::newRow("past the top of the range") << QVariant(u"922337203685477.5808"_s) << int(QMetaType::QString)
                                                   << QString();
        QTest::newRow("twenty digits") << QVariant(u"99999999999999999999.5"_s) << int(QMetaType::QString) << QString();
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

    // The first column of the query's rows, read from the file through
    // SQLite's own library rather than through the client's Db (which alone
    // knows the server's collation: compare no text column here).
    QStringList directly(const QString& sql) { return fixture_.directly(sql); }

    void transactionThatFailsHalfWayLeavesNothing()
    {
        try {
            Transaction tx(db());
            db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"甲"_s});
            db().exec(u"INSERT INTO 没有这张表 (名称) VALUES (?)"_s, {u"乙"_s});
            tx.commit();
            QFAIL("the second statement should have failed");
        } catch (const DbError& e) {
            QVERIFY(e.sql().contains(u"没有这张表"_s));
            QCOMPARE(e.values(), QVariantList{u"乙"_s});
            QVERIFY(!e.function().isEmpty());
            // The kind of failure in the engine's own code: the driver's
            // state for a table the server does not know.
            QCOMPARE(e.state(), fixture_.onServer() ? u"42S02"_s : QString::fromUtf16(platform::embeddedEngineState));
        }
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
        QTest::newRow("primary key") << u"INSERT INTO 唯一值 (编号, 名称, 代号) VALUES (1, '乙', 'B')"_s << true;
        QTest::newRow("unique index") << u"INSERT INTO 唯一值 (编号, 名称, 代号) VALUES (2, '甲', 'B')"_s << true;
        QTest::newRow("unique constraint") << u"INSERT INTO 唯一值 (编号, 名称, 代号) VALUES (2, '乙', 'A')"_s << true;
        QTest::newRow("null where none may be") << u"INSERT INTO 唯一值 (编号, 代号) VALUES (2, 'B')"_s << false;
        QTest::newRow("no such column") << u"INSERT INTO 唯一值 (编号, 无此列) VALUES (2, '乙')"_s << false;
    }
    void duplicateKeyToldByTheEnginesNumber()
    {
        QFETCH(QString, sql);
        QFETCH(bool, duplicate);
        db().exec(u"CREATE TABLE 唯一值 (编号 INT NOT NULL PRIMARY KEY, 名称 NVARCHAR(20) NOT NULL,"
                  " 代号 NVARCHAR(20) NULL UNIQUE)"_s);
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
            Transaction inner(db());
            db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"乙"_s});
        }   // no commit: the whole group must go
        QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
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
            QVERIFY(db().inTransaction());
            outer.commit();
        }
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 测试表"_s).toInt(), 1);
    }

    void valuesAreBoundNeverSpliced()
    {
        const QString hostile = u"x'); DROP TABLE 测试表; --"_s;
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {hostile.left(20)});
        QCOMPARE(db().scalar(u"SELECT 名称 FROM 测试表"_s).toString(), hostile.left(20));
        QCOMPARE(db().query(u"SELECT 编号 FROM 测试表 WHERE 名称 = ?"_s, {u"' OR '1'='1"_s}).size(), 0);
    }

    void insertAnswersTheNewIdentity()
    {
        const qint64 first = db().insert(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"甲"_s}, u"编号"_s);
        const qint64 second = db().insert(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"乙"_s}, u"编号"_s);
        QCOMPARE(second, first + 1);
        QCOMPARE(db().scalar(u"SELECT 名称 FROM 测试表 WHERE 编号 = ?"_s, {second}).toString(), u"乙"_s);
    }

    void identitiesAndCountsAreTheStatementsOwnWhenTriggersWrite()
    {
        addLoggingTriggers();
        const qint64 first = db().insert(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"甲"_s}, u"编号"_s);
        const qint64 second = db().insert(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"乙"_s}, u"编号"_s);
        QCOMPARE(directly(u"SELECT COUNT(*) FROM 测试日志"_s), QStringList{u"14"_s});   // the triggers ran
        QCOMPARE(directly(u"SELECT 名称 FROM 测试表 WHERE 编号 = %1"_s.arg(first)), QStringList{u"甲"_s});
        QCOMPARE(directly(u"SELECT 名称 FROM 测试表 WHERE 编号 = %1"_s.arg(second)), QStringList{u"乙"_s});

        // Each of these fires a trigger that changes all fourteen log rows.
        QCOMPARE(db().exec(u"UPDATE 测试表 SET 名称 = ? WHERE 编号 = ?"_s, {u"丙"_s, second}), 1);
        QCOMPARE(db().exec(u"UPDATE 测试表 SET 名称 = ? WHERE 编号 = ?"_s, {u"丁"_s, second + 100}), 0);
        QCOMPARE(db().exec(u"UPDATE 测试表 SET 名称 = ?"_s, {u"戊"_s}), 2);
        QCOMPARE(db().exec(u"DELETE FROM 测试表 WHERE 编号 = ?"_s, {first}), 1);
        const QStringList log = directly(u"SELECT 说明 FROM 测试日志 ORDER BY 编号"_s);
        QCOMPARE(log.size(), 14);
        for (const QString& entry : log)
            QVERIFY2(entry == u"改过"_s || entry == u"删过"_s, qPrintable(entry));
        QCOMPARE(directly(u"SELECT 名称 FROM 测试表"_s), QStringList{u"戊"_s});
    }

    void datesFlagsAndAmountsReadBackTyped()
    {
        const QDateTime at(QDate(2026, 3, 1), QTime(23, 59, 58, 120));
        db().exec(u"INSERT INTO 测试表 (名称, 日期, 标志, 金额) VALUES (?, ?, ?, ?)"_s,
                  {u"甲"_s, at, true, 12.5});
        db().exec(u"INSERT INTO 测试表 (名称, 日期, 标志) VALUES (?, ?, ?)"_s, {u"乙"_s, QDate(2026, 3, 2), false});
        const platform::Rows rows = db().query(u"SELECT 名称, 日期, 标志, 金额 FROM 测试表 ORDER BY 日期"_s);
        QCOMPARE(rows.size(), 2);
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
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 日期 = ?"_s, {QDate(2026, 3, 2)}).size(), 1);
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 日期 < ?"_s, {QDate(2026, 3, 2)}).size(), 0);
    }

    void textComparesAsTheServerDoes()
    {
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {u"Abc"_s});
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 名称 = ?"_s, {u"aBC  "_s}).size(), 1);
        QCOMPARE(db().query(u"SELECT 名称 FROM 测试表 WHERE 名称 = ?"_s, {u" abc"_s}).size(), 0);
    }

    void oddTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString(u""_s);
        QTest::newRow("leading byte-order mark") << (QChar(0xFEFF) + u"物业"_s);
        QTest::newRow("leading swapped mark") << (QChar(0xFFFE) + u"物业"_s);
        QTest::newRow("two leading marks") << (QString(2, QChar(0xFEFF)) + u"甲"_s);
        QTest::newRow("mark alone") << QString(QChar(0xFEFF));
        QTest::newRow("swapped mark alone") << QString(QChar(0xFFFE));
        QTest::newRow("mark inside") << (u"甲"_s + QChar(0xFEFF) + u"乙"_s + QChar(0xFFFE));
        QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U00020BB7\U0001F600");
        QTest::newRow("quotes and brackets") << u"O'Neil [甲] \"乙\" % _"_s;
        QTest::newRow("line breaks and tab") << u"一\r\n二\t三"_s;
        QTest::newRow("trailing blanks") << u"物业  "_s;
    }
    void oddTextsRoundTrip()
    {
        QFETCH(QString, text);
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {text});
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
        const QStringList texts{u"甲"_s, QChar(0xFFFE) + u"物业"_s, QChar(0xFEFF) + u"乙"_s, u"丙"_s + QChar(0xFFFF),
                                QString::fromUcs4(U"\U00020BB7")};
        const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
        for (qsizetype i = 0; i < texts.size(); ++i)
            db().exec(u"INSERT INTO 测试表 (名称, 日期, 标志, 金额, 内容) VALUES (?, ?, ?, ?, ?)"_s,
                      {texts[i], at.addDays(i), i % 2 == 0, 12.5 + double(i), QByteArray(3, char('a' + i))});
        db().exec(u"INSERT INTO 测试表 (名称) VALUES (NULL)"_s);
        const platform::Rows rows = db().query(u"SELECT 名称, 日期, 标志, 金额, 内容 FROM 测试表 ORDER BY 编号"_s);
        QCOMPARE(rows.size(), texts.size() + 1);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QCOMPARE(rows[i].text(u"名称"_s), texts[i]);
            QCOMPARE(rows[i].dateTime(u"日期"_s), at.addDays(i));
            QCOMPARE(rows[i].flag(u"标志"_s), i % 2 == 0);
            QCOMPARE(rows[i].number(u"金额"_s), 12.5 + double(i));
            QCOMPARE(rows[i].bytes(u"内容"_s), QByteArray(3, char('a' + i)));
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
        QHash<QByteArray, QString> shared;
        db().forEach(u"SELECT 名称, 日期, 标志, 金额, 内容 FROM 测试表 ORDER BY 编号"_s, {}, [&](const platform::RowView& view) {
            QVERIFY(handed < rows.size());
            const platform::Row& kept = rows[handed];
            const platform::Row row = view.row();
            QCOMPARE(view.size(), 5);
            for (int c = 0; c < 5; ++c) {
                QCOMPARE(row.value(c), kept.value(c));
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
            QVERIFY_THROWS_EXCEPTION(platform::AppError, view.value(5));
            ++handed;
        });
        QCOMPARE(handed, rows.size());
        QCOMPARE(shared.size(), QSet<QString>(texts.begin(), texts.end()).size() + 1);   // and the Null's ""
    }

    // A row that fails after others were read fails the whole query.
    void aLaterRowThatFailsFailsTheQuery()
    {
        for (const QString& name : {u"甲"_s, u"乙"_s, u"丙"_s})
            db().exec(u"INSERT INTO 测试表 (名称) VALUES (?)"_s, {name});
        const QString sql = u"SELECT ABS(CASE WHEN 名称 = ? THEN ? ELSE 编号 END) FROM 测试表 ORDER BY 编号"_s;
        try {
            db().query(sql, {u"乙"_s, std::numeric_limits<qint64>::min()});
            QFAIL("the second row should have failed");
        } catch (const DbError& e) {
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
        if (!fixture_.onServer())
            QCOMPARE(handed, 1);
    }

    void blobsRoundTripWhole()
    {
        QByteArray bytes(100000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        db().exec(u"INSERT INTO 测试表 (名称, 内容) VALUES (?, ?)"_s, {u"甲"_s, bytes});
        QCOMPARE(db().scalar(u"SELECT 内容 FROM 测试表"_s).toByteArray(), bytes);
    }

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
        };
        for (const char* e : expressions)
            QTest::newRow(e) << QString::fromUtf8(e);
    }
    void clientFunctionsAnswerAsTheEngines()
    {
        QFETCH(QString, expression);
        struct Answer {
            bool failed = false;
            QString error;
            int type = SQLITE_NULL;
            QByteArray bytes;
        };
        const auto answer = [&expression](sqlite3* h) {
            Answer a;
            sqlite3_stmt* stmt = nullptr;
            const QByteArray sql = "SELECT " + expression.toUtf8();
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK
                || sqlite3_step(stmt) != SQLITE_ROW) {
                a.failed = true;
                a.error = QString::fromUtf8(sqlite3_errmsg(h));
            } else {
                a.type = sqlite3_column_type(stmt, 0);
                const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
                a.bytes = p ? QByteArray(p, sqlite3_column_bytes(stmt, 0)) : QByteArray();
            }
            sqlite3_finalize(stmt);
            return a;
        };
        sqlite3* engine = nullptr;
        sqlite3* client = nullptr;
        const auto close = qScopeGuard([&] {
            sqlite3_close(engine);
            sqlite3_close(client);
        });
        QCOMPARE(sqlite3_open(":memory:", &engine), SQLITE_OK);
        QCOMPARE(sqlite3_open(":memory:", &client), SQLITE_OK);
        const std::function<QDateTime()> now = [] { return QDateTime(QDate(2026, 1, 5), QTime(8, 0)); };
        platform::registerSqlServerFunctions(client, &now);
        const Answer expected = answer(engine);
        const Answer found = answer(client);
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
        struct Answer {
            bool failed = false;
            int type = SQLITE_NULL;
            QByteArray bytes;
        };
        const auto answer = [](sqlite3* h, const QString& expression) {
            Answer a;
            sqlite3_stmt* stmt = nullptr;
            const QByteArray sql = "SELECT " + expression.toUtf8();
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK
                || sqlite3_step(stmt) != SQLITE_ROW) {
                a.failed = true;
            } else {
                a.type = sqlite3_column_type(stmt, 0);
                const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
                a.bytes = p ? QByteArray(p, sqlite3_column_bytes(stmt, 0)) : QByteArray();
            }
            sqlite3_finalize(stmt);
            return a;
        };
        sqlite3* plain = nullptr;
        sqlite3* withFunctions = nullptr;
        const auto close = qScopeGuard([&] {
            sqlite3_close(plain);
            sqlite3_close(withFunctions);
        });
        QCOMPARE(sqlite3_open(":memory:", &plain), SQLITE_OK);
        QCOMPARE(sqlite3_open(":memory:", &withFunctions), SQLITE_OK);
        const std::function<QDateTime()> now = [] { return QDateTime(QDate(2026, 1, 5), QTime(8, 0)); };
        platform::registerSqlServerFunctions(withFunctions, &now);
        const Answer expected = answer(plain, engine);
        const Answer found = answer(withFunctions, client);
        QVERIFY(!expected.failed);
        QVERIFY(!found.failed);
        QCOMPARE(found.type, SQLITE_TEXT);
        QCOMPARE(expected.type, SQLITE_TEXT);
        QCOMPARE(found.bytes.toHex(), expected.bytes.toHex());
    }

    void dateTextStyles()
    {
        db().exec(u"INSERT INTO 测试表 (名称, 日期) VALUES (?, ?)"_s,
                  {u"甲"_s, QDateTime(QDate(2026, 1, 5), QTime(8, 9, 10))});
        const platform::Dialect& d = db().dialect();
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
        QTest::newRow("unsigned") << QVariant(4000000000u) << u"integer 4000000000"_s;
        QTest::newRow("unsigned long") << QVariant(std::numeric_limits<quint64>::max())
                                       << u"text '18446744073709551615'"_s;
        QTest::newRow("double") << QVariant(12.5) << u"real 12.5"_s;
        QTest::newRow("float") << QVariant(2.5f) << u"text '2.5'"_s;
        QTest::newRow("short") << QVariant::fromValue(short(7)) << u"text '7'"_s;
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x00\xFF", 3)) << u"blob X'0100FF'"_s;
        QTest::newRow("no bytes") << QVariant(QByteArray("")) << u"blob X''"_s;
        QTest::newRow("null bytes") << QVariant(QByteArray()) << u"null NULL"_s;
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 3, 12), QTime(8, 30, 5, 123)))
                                       << u"text '2026-03-12 08:30:05.123'"_s;
        QTest::newRow("date") << QVariant(QDate(2026, 3, 12)) << u"text '2026-03-12 00:00:00.000'"_s;
        QTest::newRow("invalid date and time") << QVariant(QDateTime()) << u"null NULL"_s;
        QTest::newRow("null date") << QVariant(QDate()) << u"null NULL"_s;
        QTest::newRow("time") << QVariant(QTime(8, 30, 5, 7)) << u"text '08:30:05.007'"_s;
        QTest::newRow("invalid time") << QVariant(QTime()) << u"null NULL"_s;
        QTest::newRow("null uuid") << QVariant(QUuid()) << u"null NULL"_s;
        QTest::newRow("uuid") << QVariant(QUuid(u"{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"_s))
                              << u"text '{67c8770b-44f1-410a-ab9a-f9b5446f13ee}'"_s;
    }
    void valuesBindAsTheirKind()
    {
        if (fixture_.onServer())
            QSKIP("the server's driver binds the values");
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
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
        QTest::newRow("key taken") << insert << QVariantList{1, u"乙"_s}
                                   << u"UNIQUE constraint failed: 测试表.编号"_s << 1555;
        QTest::newRow("too few values") << insert << QVariantList{2} << u"Parameter count mismatch"_s << 0;
        QTest::newRow("too many values") << insert << QVariantList{2, u"乙"_s, 3} << u"Parameter count mismatch"_s
                                         << 0;
        QTest::newRow("values for none") << u"SELECT 1"_s << QVariantList{2} << u"Parameter count mismatch"_s << 0;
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
        db().exec(u"INSERT INTO 测试表 (编号, 名称) VALUES (1, '甲')"_s);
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
        struct Enough {};
        int handed = 0;
        try {
            db().forEach(u"SELECT 名称 FROM 半途 ORDER BY 编号"_s, {}, [&](const platform::RowView&) {
                if (++handed == 2)
                    throw Enough{};
            });
            QFAIL("the reader should have stopped the read");
        } catch (const Enough&) {
        }
        QCOMPARE(handed, 2);
        QVERIFY_THROWS_EXCEPTION(DbError, db().exec(u"INSERT INTO 半途 (编号, 名称) VALUES (1, ?)"_s, {u"丁"_s}));
        QVERIFY_THROWS_EXCEPTION(DbError, db().scalar(u"SELECT 名称 FROM 半途 WHERE 编号 = ?"_s, {}));

        const auto other = fixture_.otherStation();
        QCOMPARE(other->db().exec(u"INSERT INTO 半途 (名称) VALUES (?)"_s, {u"戊"_s}), 1);
        QCOMPARE(directly(u"SELECT COUNT(*) FROM 半途"_s), QStringList{u"4"_s});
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
        QCOMPARE(db().exec(u"INSERT INTO 测试表 (名称) SELECT 名称 FROM 测试表 WHERE 编号 > ?"_s, {1}), 2);
        QCOMPARE(db().exec(u"UPDATE 测试表 SET 标志 = ? WHERE 名称 = ?"_s, {true, u"乙"_s}), 2);
        QCOMPARE(db().exec(u"SELECT 名称 FROM 测试表"_s), 2);
        QCOMPARE(db().exec(u"CREATE TABLE 另表 (编号 INTEGER)"_s), 2);
        QCOMPARE(db().exec(u"DELETE FROM 测试表 WHERE 编号 > ?"_s, {100}), 0);
        QCOMPARE(db().exec(u"DELETE FROM 测试表"_s), 5);
        db().exec(u"DROP TABLE 另表"_s);
    }

    // A stored query that would run for ever is stopped at the limit with
    // its message; the clock starts again with each statement, and once the
    // scope ends statements run unlimited again.
    void storedQueryStopsAtItsLimit()
    {
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        // The server counts whole seconds.
        db().setStoredQueryLimit(fixture_.onServer() ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(200));
        const QString counting = u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1)"
                                 " SELECT MAX(x) FROM c"_s
            + (fixture_.onServer() ? u" OPTION (MAXRECURSION 0)"_s : QString());
        {
            const Db::StoredQueryScope limited(db());
            QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 测试表"_s).toInt(), 0);
            try {
                db().query(counting.arg(std::numeric_limits<int>::max()));
                QFAIL("the endless query came back");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), platform::errnum::queryTimeout);
                QVERIFY2(e.description().contains(u"已停止"_s), qPrintable(e.description()));
            }
            QCOMPARE(db().scalar(u"SELECT 1"_s).toInt(), 1);
        }
        // A long statement outside the scope runs to its end.
        const int last = fixture_.onServer() ? 3000000 : 1000000;
        QCOMPARE(db().scalar(counting.arg(last)).toInt(), last);
    }

    // One row of a stored query may call a function thousands of times over
    // a long text, or compare long texts under the server's collation
    // thousands of times, in steps of the engine where its progress handler
    // never looks (seconds of work for each of these): the statement still
    // ends with the time-out's kind of error, the client's functions and
    // collation looking at the time themselves (or, where the engine copies
    // the text for each call of several arguments, by its memory).
    void storedQueryStopsInsideOneRow_data()
    {
        QTest::addColumn<QString>("call");   // over x and y, texts of 6,000,000 characters
        for (const char* call : {"len(x)", "datalength(x)", "substring(x, 2, 3)", "charindex('丙', x)",
                                 "upper(x) = ''", "lower(x) = ''", "trim(x) = ''", "ltrim(x) = ''", "rtrim(x) = ''",
                                 "\"left\"(x, 1)", "\"right\"(x, 1)", "x COLLATE SQLSERVER = y",
                                 "x COLLATE SQLSERVER < y",
                                 // The engine's own operators, which it works through without a look.
                                 "x || ''", "x || '' || '' || '' || ''", "x = y", "x < y",
                                 "x IN (y, y, y, y, y, y, y, y, y, y)",
                                 "cast(x AS blob) = cast(y AS blob)"})
            QTest::newRow(call) << QString::fromUtf8(call);
    }
    void storedQueryStopsInsideOneRow()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's steps");
        QFETCH(QString, call);
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        // Well below what a row of these calls takes on any machine, and above
        // what making the two texts takes.
        db().setStoredQueryLimit(std::chrono::milliseconds(100));
        // Few enough that the engine makes the row in fewer steps than its
        // progress handler waits for, which would otherwise stop the
        // statement as the row is handed back, however late.
        const QStringList calls(100, call);
        const QString sql = u"WITH t (x, y) AS (SELECT replicate('管', 6000000) || '甲', replicate('管', 6000000) || '乙')"
                            " SELECT "_s
            + calls.join(u", "_s) + u" FROM t"_s;
        const Db::StoredQueryScope limited(db());
        try {
            db().query(sql);
            QFAIL("the row came back");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QVERIFY2(e.description().contains(u"已停止"_s), qPrintable(e.description()));
        }
        QCOMPARE(db().scalar(u"SELECT len('abc') + charindex('b', 'abc')"_s).toInt(), 5);
    }

    // The collation answers by the lengths alone once the time has run out;
    // where that answer is the statement's last work (a filter on a long
    // stored key, an index seek), the statement fails with the time-out
    // rather than give back what the lengths decided: here "no such row",
    // where the key equals the value but for its trailing blanks.
    void storedQueryAnsweredLateFails_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("filter") << u"SELECT COUNT(*) FROM 长键 WHERE 键 COLLATE SQLSERVER = ?"_s;
        QTest::newRow("index seek") << u"SELECT 编号 FROM 长键 WHERE 键 = ?"_s;
    }
    void storedQueryAnsweredLateFails()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's collation");
        QFETCH(QString, sql);
        const QString key = QString(6000000, u'管');
        db().exec(u"CREATE TABLE 长键 (编号 INTEGER, 键 TEXT COLLATE SQLSERVER)"_s);
        db().exec(u"CREATE INDEX 长键_键 ON 长键 (键)"_s);
        const auto dropped = qScopeGuard([&] { db().exec(u"DROP TABLE 长键"_s); });
        db().exec(u"INSERT INTO 长键 (编号, 键) VALUES (1, ?)"_s, {key});
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 长键 WHERE 键 COLLATE SQLSERVER = ?"_s, {key + u"  "_s}).toInt(), 1);
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        // Less than reading the key takes.
        db().setStoredQueryLimit(std::chrono::milliseconds(1));
        const Db::StoredQueryScope limited(db());
        try {
            const platform::Rows rows = db().query(sql, {key + u"  "_s});
            QFAIL(qPrintable(u"the statement came back with %1 rows, the first %2"_s.arg(rows.size()).arg(
                rows.isEmpty() ? QString() : rows.constFirst().value(0).toString())));
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
        }
        QCOMPARE(db().scalar(u"SELECT 1"_s).toInt(), 1);
    }

    // A stored query that would hand back rows for ever, or rows too large
    // to hold, is stopped by its budget with the time-out's kind of error,
    // long before it fills the memory, and the connection goes on working.
    void storedQueryKeepsToItsBudget_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("embeddedOnly");
        const QString endless = u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "_s;
        const QString endlessOnServer = fixture_.onServer() ? u" OPTION (MAXRECURSION 0)"_s : QString();
        QTest::newRow("endless rows") << endless + u"SELECT x, x, 'abcdefghij' FROM c"_s + endlessOnServer << false;
        QTest::newRow("endless rows of a megabyte")
            << endless
                   + (fixture_.onServer() ? u"SELECT x, REPLICATE(CAST('a' AS VARCHAR(MAX)), 1000000) FROM c"_s
                                          : u"SELECT x, replicate('a', 1000000) FROM c"_s)
                   + endlessOnServer
            << false;
        // The server's function as the embedded file knows it: a stored query
        // may call no function of the embedded engine's own that makes a value.
        QTest::newRow("two values of 900 MB") << u"SELECT replicate('a', 900000000), replicate('a', 900000000)"_s << true;
        QStringList values;
        for (int i = 0; i < 10; ++i)
            values.append(u"replicate('a', 30000000)"_s);
        QTest::newRow("ten values of 60 MB in one row") << u"SELECT "_s + values.join(u", "_s) << true;
    }
    void storedQueryKeepsToItsBudget()
    {
        QFETCH(QString, sql);
        QFETCH(bool, embeddedOnly);
        if (embeddedOnly && fixture_.onServer())
            QSKIP("the embedded file's functions");
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        db().setStoredQueryLimit(std::chrono::seconds(20));   // ends the case even when the budget does not
        testing::resetResidentPeak();
        {
            const Db::StoredQueryScope limited(db());
            try {
                const platform::Rows rows = db().query(sql);
                QFAIL(qPrintable(u"the query came back with %1 rows"_s.arg(rows.size())));
            } catch (const DbError& e) {
                QCOMPARE(e.number(), platform::errnum::queryTimeout);
                QVERIFY2(e.description().contains(u"查询结果"_s) && e.description().contains(u"已停止"_s),
                         qPrintable(e.description()));
            }
            QVERIFY2(testing::residentPeakMB() < 500, qPrintable(u"%1 MB"_s.arg(testing::residentPeakMB())));
            QCOMPARE(db().scalar(u"SELECT 1"_s).toInt(), 1);
        }
        // Outside the scope a value longer than a stored query's is made again.
        if (!fixture_.onServer())
            QCOMPARE(db().scalar(u"SELECT length(randomblob(100000000))"_s).toLongLong(), 100000000);
    }

    // A stored query may only read on the embedded file: a statement that
    // writes, changes the connection or calls a function no stored query
    // needs is refused before it runs, with its own error number, and changes
    // nothing. Statements prepared outside the scope are not held to it, nor
    // are those after it.
    void storedQueryMayOnlyRead_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("insert") << u"INSERT INTO 测试表 (名称) VALUES ('乙')"_s;
        QTest::newRow("update") << u"UPDATE 测试表 SET 名称 = '乙'"_s;
        QTest::newRow("delete") << u"DELETE FROM 测试表"_s;
        QTest::newRow("table made") << u"CREATE TABLE 另表 (编号 INTEGER)"_s;
        QTest::newRow("pragma") << u"PRAGMA temp_store = FILE"_s;
        QTest::newRow("attach") << u"ATTACH DATABASE ':memory:' AS 另库"_s;
        QTest::newRow("transaction") << u"BEGIN IMMEDIATE"_s;
        QTest::newRow("tokenizer") << u"SELECT fts3_tokenizer('simple')"_s;
        QTest::newRow("printf") << u"SELECT printf('%d', 名称) FROM 测试表"_s;
        QTest::newRow("in a subquery") << u"SELECT 名称 FROM 测试表 WHERE 编号 IN (SELECT hex('01'))"_s;
        QTest::newRow("engine's length") << u"SELECT length(名称) FROM 测试表"_s;
    }
    void storedQueryMayOnlyRead()
    {
        QFETCH(QString, sql);
        if (fixture_.onServer())
            QSKIP("the embedded engine's own guard");
        db().exec(u"INSERT INTO 测试表 (名称) VALUES ('甲')"_s);
        const QString before = directly(u"SELECT group_concat(名称) FROM 测试表"_s).join(u'|');
        {
            const Db::StoredQueryScope limited(db());
            try {
                db().query(sql);
                QFAIL("the statement ran");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), platform::errnum::storedQueryRefused);
            }
            QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 测试表 WHERE 名称 LIKE ?"_s, {u"甲"_s}).toInt(), 1);
        }
        QCOMPARE(directly(u"SELECT group_concat(名称) FROM 测试表"_s).join(u'|'), before);
        QCOMPARE(db().scalar(u"SELECT printf('%03d', length(名称)) FROM 测试表"_s).toString(), u"001"_s);
        // A statement already running when a scope begins runs on in it.
        QStringList read;
        db().forEach(u"SELECT printf('%d', x) FROM (SELECT 1 AS x UNION ALL SELECT 2)"_s, {},
                     [&](const platform::RowView& row) {
                         const Db::StoredQueryScope limited(db());
                         read.append(row.text(0) + db().scalar(u"SELECT COUNT(*) FROM 测试表"_s).toString());
                     });
        QCOMPARE(read, (QStringList{u"11"_s, u"21"_s}));
    }

    // A stored query's rows pass up to the budget's count and no further.
    void storedQueryRowsUpToTheBudget_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("passes");
        QTest::newRow("at the budget") << 1000 << true;
        QTest::newRow("one past it") << 1001 << false;
    }
    void storedQueryRowsUpToTheBudget()
    {
        QFETCH(int, rows);
        QFETCH(bool, passes);
        const auto usual = db().storedQueryBudget();
        const auto restore = qScopeGuard([&] { db().setStoredQueryBudget(usual); });
        db().setStoredQueryBudget({1000, 0});
        const QString counting = u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) SELECT x FROM c"_s;
        const Db::StoredQueryScope limited(db());
        if (passes) {
            QCOMPARE(db().query(counting, {rows}).size(), rows);
            return;
        }
        try {
            db().query(counting, {rows});
            QFAIL("the rows past the budget came back");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            QVERIFY2(e.description().contains(u"1000 行"_s), qPrintable(e.description()));
        }
    }

    // The engine's limits of a stored query on the embedded file: a
    // statement's text and a LIKE pattern are held to the scope's, and are
    // the connection's own again after it.
    void storedQueryLimitsEndWithTheScope()
    {
        if (fixture_.onServer())
            QSKIP("the embedded engine's limits");
        const QString longStatement = u"SELECT 1 WHERE '%1' <> ''"_s.arg(QString(70 * 1024, u'x'));
        const QString longPattern = u"SELECT 'a' LIKE ?"_s;
        const QString pattern(13000, u'%');
        {
            const Db::StoredQueryScope limited(db());
            try {
                db().query(longStatement);
                QFAIL("the long statement ran");
            } catch (const DbError& e) {
                QCOMPARE(e.number(), platform::errnum::queryTimeout);
                QCOMPARE(e.description(), u"查询语句超过 64 KB，已停止。请检查查询语句。"_s);
            }
            QVERIFY_THROWS_EXCEPTION(DbError, db().query(longPattern, {pattern}));
            QCOMPARE(db().scalar(longPattern, {QString(12000, u'%')}).toInt(), 1);
        }
        QCOMPARE(db().scalar(longStatement).toInt(), 1);
        QCOMPARE(db().scalar(longPattern, {pattern}).toInt(), 1);
    }

    void closedConnectionFailsAsAnError()
    {
        Db closed;
        try {
            closed.query(u"SELECT 1"_s);
            QFAIL("a closed connection should refuse the statement");
        } catch (const DbError& e) {
            QCOMPARE(e.number(), platform::errnum::connection);
            QVERIFY(e.state().isEmpty());   // the client's own failure: no engine's state
            QVERIFY(!platform::heldByAnotherStation(e));
        }
    }
};

QTEST_GUILESS_MAIN(TestDb_)
#include "test_Db.moc"
