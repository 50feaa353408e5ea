// Dates another program or an older client stored in the embedded file, in
// every form the client reads, read alike wherever the client reads a date:
// as a row's value, in the day and month texts its statements group and
// filter by, in a guard that holds while the row holds the moment read, and
// in a range or an order of the date column, which compares them as the
// dates they are.

#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/DbFixture.h"
#include "platform/db/Dialect.h"

#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The parts left out default to midnight, so at(2026, 12, 12) is the moment a date without a time
// has to read as. The result is in local time with no zone of its own.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

} // namespace

// Most tests here store one text through storeText and then read it back along several paths,
// which all have to agree. Many statements carry no WHERE, so the tests rely on 测试表 being empty
// when each one starts.
class TestDbDates : public DbFixture {
    Q_OBJECT

    // 测试表's one row of `stored` as a text, as another program leaves it.
    qint64 storeText(const QString& stored)
    {
        // The same text goes into 名称 and 日期: 名称 keeps the original spelling, so a later query can
        // tell which row it found whatever 日期 was read as. It is bound as a string, not as a
        // QDateTime, so that the odd spelling itself reaches the column. The id returned lets the
        // guards name the row.
        return db().insert(u"INSERT INTO 测试表 (名称, 日期) VALUES (?, ?)"_s, {stored, stored}, u"编号"_s);
    }
    // Answers which stored spellings a condition lets through. The condition is pasted into the
    // statement, while the values are bound to its question marks in order. Sorting by 编号 lets the
    // expected lists be written in the order the rows were stored.
    QStringList namesWhere(const QString& condition, const QVariantList& values)
    {
        QStringList names;
        for (const platform::Row& r : db().query(u"SELECT 名称 FROM 测试表 WHERE "_s + condition + u" ORDER BY 编号"_s, values))
            names.append(r.text(u"名称"_s));
        return names;
    }

private slots:
    void initTestCase() { DbFixture::initTestCase(); }
    void init()
    {
        DbFixture::init();
        // A skip raised here in init keeps the test about to run from starting, so the tests below
        // need no check of their own.
        if (fixture_.onServer())
            QSKIP("the server reads a date text itself as it stores it");
    }
    void cleanup() { DbFixture::cleanup(); }

    // Each row pairs a spelling with the one moment it must read as. Parts that are missing count
    // as zero, digits past the milliseconds are dropped, and a zone is accepted but shifts
    // nothing.
    void storedFormsReadAsTheirMoment_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("canonical") << u"2026-12-12 08:30:15.250"_s << at(2026, 12, 12, 8, 30, 15, 250);
        QTest::newRow("no fraction") << u"2026-12-12 08:30:15"_s << at(2026, 12, 12, 8, 30, 15);
        QTest::newRow("no seconds") << u"2026-12-12 08:30"_s << at(2026, 12, 12, 8, 30);
        QTest::newRow("date alone") << u"2026-12-12"_s << at(2026, 12, 12);
        QTest::newRow("T without seconds") << u"2026-12-12T08:30"_s << at(2026, 12, 12, 8, 30);
        QTest::newRow("T with seconds") << u"2026-12-12T08:30:15"_s << at(2026, 12, 12, 8, 30, 15);
        QTest::newRow("T with milliseconds") << u"2026-12-12T08:30:15.250"_s << at(2026, 12, 12, 8, 30, 15, 250);
        QTest::newRow("fraction of 1 digit") << u"2026-12-12 08:30:15.5"_s << at(2026, 12, 12, 8, 30, 15, 500);
        QTest::newRow("fraction of 2 digits") << u"2026-12-12 08:30:15.25"_s << at(2026, 12, 12, 8, 30, 15, 250);
        QTest::newRow("fraction of 6 digits") << u"2026-12-12 08:30:15.123456"_s << at(2026, 12, 12, 8, 30, 15, 123);
        QTest::newRow("fraction of 7 digits") << u"2026-12-12T08:30:15.1234567"_s << at(2026, 12, 12, 8, 30, 15, 123);
        // The fraction is cut, not rounded: rounding would carry this one to 08:30:16.000.
        QTest::newRow("fraction of 9 digits") << u"2026-12-12 08:30:15.999999999"_s << at(2026, 12, 12, 8, 30, 15, 999);
        QTest::newRow("zone Z") << u"2026-12-12T08:30:15Z"_s << at(2026, 12, 12, 8, 30, 15);
        // The clock time stays as written. Turned into UTC, 00:30:15+08:00 would fall at 16:30:15
        // on the 11th, so a conversion would show up as a wrong day and not only a wrong hour.
        QTest::newRow("zone +08:00") << u"2026-12-12T00:30:15+08:00"_s << at(2026, 12, 12, 0, 30, 15);
        // The same check from the other side of midnight: in UTC this would be 04:30 on the 13th.
        QTest::newRow("zone -0500 after a blank") << u"2026-12-12 23:30 -0500"_s << at(2026, 12, 12, 23, 30);
        QTest::newRow("zone after a fraction") << u"2026-12-12T08:30:15.5+08:00"_s << at(2026, 12, 12, 8, 30, 15, 500);
        QTest::newRow("leading blank") << u" 2026-12-12"_s << at(2026, 12, 12);
        QTest::newRow("blanks around") << u"  2026-12-12 08:30:00  "_s << at(2026, 12, 12, 8, 30);
        QTest::newRow("slashes, short") << u"2026/1/5"_s << at(2026, 1, 5);
        QTest::newRow("slashes, full") << u"2026/12/12"_s << at(2026, 12, 12);
        QTest::newRow("slashes with a time") << u"2026/12/12 08:30:15"_s << at(2026, 12, 12, 8, 30, 15);
        QTest::newRow("general date") << u"2026/12/4 9:05:00"_s << at(2026, 12, 4, 9, 5);
        QTest::newRow("dashes, short") << u"2026-1-5"_s << at(2026, 1, 5);
        QTest::newRow("dots") << u"2026.12.12"_s << at(2026, 12, 12);
        QTest::newRow("digits alone") << u"20261212"_s << at(2026, 12, 12);
        QTest::newRow("digits with a time") << u"20261212 22:00"_s << at(2026, 12, 12, 22, 0);
        QTest::newRow("leap day") << u"2024-02-29"_s << at(2024, 2, 29);
        // A time without a date falls on 1 January 1900, so it still reads as a valid moment.
        QTest::newRow("time alone") << u"08:30:00"_s << at(1900, 1, 1, 8, 30);
        // Blanks and digits of every kind an older client read.
        QTest::newRow("ideographic blank after") << u"2026-12-12\u3000"_s << at(2026, 12, 12);
        QTest::newRow("ideographic blanks around a time") << u"\u30002026-12-12 08:30\u3000\u3000"_s
                                                          << at(2026, 12, 12, 8, 30);
        QTest::newRow("non-breaking space before") << u"\u00a02026-12-12"_s << at(2026, 12, 12);
        QTest::newRow("non-breaking spaces around") << u"\u00a02026-12-12\u00a0"_s << at(2026, 12, 12);
        // Here the non-breaking space separates date and time, so it has to count as a blank
        // inside the text as well as around it.
        QTest::newRow("non-breaking space before the time") << u"2026-12-12\u00a008:30"_s << at(2026, 12, 12, 8, 30);
        QTest::newRow("full-width digits") << u"\uff12\uff10\uff12\uff16-12-12"_s << at(2026, 12, 12);
        QTest::newRow("full-width digits throughout")
            << u"\uff12\uff10\uff12\uff16-\uff11\uff12-\uff11\uff12 \uff10\uff18:\uff13\uff10"_s
            << at(2026, 12, 12, 8, 30);
        // Length and separators match the canonical form, but four digits are not ASCII. Judging
        // by shape alone would take this for a text that needs no conversion.
        QTest::newRow("full-width digits, canonical shape") << u"\uff12\uff10\uff12\uff16-12-12 08:30:15.250"_s
                                                            << at(2026, 12, 12, 8, 30, 15, 250);
        // As the engine reads them.
        QTest::newRow("T and a blank") << u"2026-12-12T 08:30"_s << at(2026, 12, 12, 8, 30);
        QTest::newRow("a blank and T") << u"2026-12-12 T08:30:15"_s << at(2026, 12, 12, 8, 30, 15);
        QTest::newRow("T at the end") << u"2026-12-12T"_s << at(2026, 12, 12);
        QTest::newRow("hour 24") << u"2026-12-12 24:00"_s << at(2026, 12, 13);
        // This has the canonical shape too, yet its day must move on, so it cannot be passed
        // through unchanged.
        QTest::newRow("hour 24, canonical") << u"2026-12-12 24:00:00.000"_s << at(2026, 12, 13);
        QTest::newRow("hour 24 past midnight") << u"2026-12-12T24:30:15"_s << at(2026, 12, 13, 0, 30, 15);
        // The extra day carries through month and year.
        QTest::newRow("hour 24 of the year's last day") << u"2026-12-31 24:00"_s << at(2027, 1, 1);
    }
    void storedFormsReadAsTheirMoment()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, moment);
        const qint64 id = storeText(stored);
        // Proves that the column kept the text as it was given. Had it turned "20261212" into a
        // number, for instance, the checks below would be testing another form than the row names.
        QCOMPARE(directly(u"SELECT typeof(日期) || ' ' || 日期 FROM 测试表"_s), QStringList(u"text "_s + stored));
        const platform::Dialect& d = db().dialect();

        // The row's value, and the date the client's own statements read.
        const platform::Row row = *db().first(u"SELECT 编号, 日期 FROM 测试表"_s);
        QCOMPARE(row.dateTime(u"日期"_s), moment);
        // Whatever the spelling, the SQL expression must give the full form with milliseconds:
        // "2026/1/5" becomes "2026-01-05 00:00:00.000".
        QCOMPARE(db().scalar(u"SELECT "_s + d.dateValue(u"日期"_s) + u" FROM 测试表"_s).toString(),
                 moment.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s));

        // The day, month and time texts.
        const auto texts = db().first(u"SELECT "_s + d.dateText(u"日期"_s, 112, 8) + u" AS 日, "_s
                                      + d.dateText(u"日期"_s, 112, 6) + u" AS 月, "_s + d.dateText(u"日期"_s, 23, 10)
                                      + u" AS 横线日, "_s + d.dateText(u"日期"_s, 111, 10) + u" AS 斜线日, "_s
                                      + d.dateText(u"日期"_s, 108, 5) + u" AS 时分, "_s + d.dateText(u"日期"_s, 120, 19)
                                      + u" AS 日时 FROM 测试表"_s);
        // The last argument of dateText is the length of the text wanted, so 112 gives the day
        // with 8 and the month with 6. For "2026/12/4 9:05:00" the six texts are 20261204, 202612,
        // 2026-12-04, 2026/12/04, 09:05 and 2026-12-04 09:05:00.
        QCOMPARE(texts->text(u"日"_s), moment.toString(u"yyyyMMdd"_s));
        QCOMPARE(texts->text(u"月"_s), moment.toString(u"yyyyMM"_s));
        QCOMPARE(texts->text(u"横线日"_s), moment.toString(u"yyyy-MM-dd"_s));
        QCOMPARE(texts->text(u"斜线日"_s), moment.toString(u"yyyy/MM/dd"_s));
        QCOMPARE(texts->text(u"时分"_s), moment.toString(u"HH:mm"_s));
        QCOMPARE(texts->text(u"日时"_s), moment.toString(u"yyyy-MM-dd HH:mm:ss"_s));
        QCOMPARE(namesWhere(d.dateText(u"日期"_s, 112, 6) + u" = ?"_s, {moment.toString(u"yyyyMM"_s)}),
                 QStringList(stored));

        // A guard holds while the row holds the moment read, and the day
        // read, and no longer once the row holds another.
        const auto guarded = [this, id](const platform::AsRead& read) {
            // The guard's SQL follows the id's condition directly, so it must bring its own
            // connective, and its values must be bound after the id. Only 标志 is written, so 日期
            // keeps its text for the next guard. The result is compared as the number of rows
            // updated: 1 when the guard holds, 0 when it does not.
            return db().exec(u"UPDATE 测试表 SET 标志 = 1 WHERE 编号 = ?"_s + read.sql(), QVariantList{id} + read.values());
        };
        // The guard compares the moment as the client reads it, not the spelling: a row with the
        // fraction .1234567 still matches the .123 that was read from it.
        QCOMPARE(guarded(platform::AsRead(d).moment(u"日期"_s, row.dateTime(u"日期"_s))), 1);
        QCOMPARE(guarded(platform::AsRead(d)(u"日期"_s, row.value(u"日期"_s))), 1);
        QCOMPARE(guarded(platform::AsRead(d).day(u"日期"_s, moment.date(), d)), 1);
        QCOMPARE(guarded(platform::AsRead(d).moment(u"日期"_s, moment.addMSecs(1))), 0);
        QCOMPARE(guarded(platform::AsRead(d).day(u"日期"_s, moment.date().addDays(1), d)), 0);

        // The column compared with bound dates, in the column's collation.
        QCOMPARE(namesWhere(u"日期 = ?"_s, {moment}), QStringList(stored));
        // A day is a half-open range from its midnight to the next. For "2026-12-12 24:00" the
        // moment is already on the 13th, so that is the day the row must be found in.
        QCOMPARE(namesWhere(u"日期 >= ? AND 日期 < ?"_s, {moment.date(), moment.date().addDays(1)}),
                 QStringList(stored));
        QCOMPARE(namesWhere(u"日期 BETWEEN ? AND ?"_s, {moment.addMSecs(-1), moment.addMSecs(1)}), QStringList(stored));
        // Together with the equality above, neither smaller nor greater shows that the order
        // agrees. Compared as plain bytes, " 2026-12-12" would sort before the bound date because
        // of its leading blank.
        QCOMPARE(namesWhere(u"日期 < ?"_s, {moment}), QStringList());
        QCOMPARE(namesWhere(u"日期 > ?"_s, {moment}), QStringList());
        QCOMPARE(namesWhere(u"日期 >= ? AND 日期 < ?"_s, {moment.date().addDays(1), moment.date().addDays(2)}),
                 QStringList());
    }

    // Texts that hold no date are read as none: Null for the client's
    // statements, an invalid date for the row.
    void textsWithoutADateReadAsNone_data()
    {
        QTest::addColumn<QString>("stored");
        // Several of these are one step from a form that is read: a point with no digits after it,
        // a zone of a single digit, a zone without a time, mixed separators, nine digits, a small
        // t. Hour 24 does not rescue a day that does not exist (2026 has no 29 February), nor may
        // it lead past the year 9999.
        for (const char* text : {"", "  ", "abc", "2026-02-30", "2026-13-01", "2026-12-12 25:00", "2026-12-12 08:60",
                                 "0000-01-01", "2026-12-12 08:30:15.", "2026-12-12 08:30+8", "2026-12-12x",
                                 "2026/12-12", "202612121", "2026-12-12Z", "12:30:61", "2026-02-29 24:00",
                                 "9999-12-31 24:00", "2026-12-12Tx", "2026-12-12 t08:30"})
            QTest::addRow("'%s'", text) << QString::fromLatin1(text);
        QTest::newRow("ideographic blank alone") << u"\u3000"_s;
        // Unlike the full-width digits, U+3007 is not a decimal digit in Unicode, so it does not
        // stand for 0 here.
        QTest::newRow("ideographic digit zero") << u"\u3007\u3007\u3007\u3007-12-12"_s;
        // The date before it is complete, but what follows is not a blank, so the whole text is
        // refused.
        QTest::newRow("a lone surrogate") << u"2026-12-12"_s + QChar(0xd800);
    }
    void textsWithoutADateReadAsNone()
    {
        QFETCH(QString, stored);
        storeText(stored);
        const platform::Dialect& d = db().dialect();
        QVERIFY(!db().first(u"SELECT 日期 FROM 测试表"_s)->dateTime(u"日期"_s).isValid());
        const auto row = db().first(u"SELECT "_s + d.dateValue(u"日期"_s) + u" AS 值, "_s + d.dateText(u"日期"_s, 112, 6)
                                    + u" AS 月 FROM 测试表"_s);
        // With Null for both, such a row matches no day or month that a statement filters by.
        QVERIFY(row->isNull(u"值"_s));
        QVERIFY(row->isNull(u"月"_s));
    }

    // A guard on a date in which the client reads none compares the text
    // as stored: a save over the row as read is written, once, and one over
    // a row that holds another text since is refused.
    void guardOnATextWithoutADate_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("words") << u"十二月十二日"_s;
        QTest::newRow("no valid day") << u"2026-02-30"_s;
        // Blanks are dropped around a date, not between its parts.
        QTest::newRow("blanks inside") << u"2026 - 12 - 12"_s;
    }
    void guardOnATextWithoutADate()
    {
        QFETCH(QString, stored);
        const qint64 id = storeText(stored);
        const platform::Dialect& d = db().dialect();
        const platform::Row row = *db().first(u"SELECT 日期 FROM 测试表"_s);
        QVERIFY(!row.dateTime(u"日期"_s).isValid());
        const auto guarded = [this, id](const platform::AsRead& read) {
            return db().exec(u"UPDATE 测试表 SET 标志 = 1 WHERE 编号 = ?"_s + read.sql(), QVariantList{id} + read.values());
        };
        // With no valid day to compare, the text passed last is what ties the guard to the row.
        QCOMPARE(guarded(platform::AsRead(d).day(u"日期"_s, QDate(), d, row.value(u"日期"_s).toString())), 1);
        QCOMPARE(guarded(platform::AsRead(d)(u"日期"_s, row.value(u"日期"_s))), 1);
        // Without that text the guard stands for a row that had no date text to show, and a row
        // holding words does not match it.
        QCOMPARE(guarded(platform::AsRead(d).day(u"日期"_s, QDate(), d)), 0);
        // The new text reads as no date either, so both states give the same invalid date and only
        // the stored text can tell them apart.
        db().exec(u"UPDATE 测试表 SET 日期 = '二〇二六年'"_s);
        QCOMPARE(guarded(platform::AsRead(d).day(u"日期"_s, QDate(), d, stored)), 0);
    }

    // A December range and the order of the column take each stored form
    // as the date it is.
    void rangesAndOrderCompareTheDates()
    {
        const QStringList stored = {u"2026/1/5"_s,           u"20261212"_s,          u" 2026-12-12"_s,
                                    u"2026-12-31T23:59"_s,   u"2027-01-01"_s,        u"2026-11-30 23:59:59.9999"_s,
                                    u"2026-12-01T00:00Z"_s,  u"2026/12/12 08:00:00"_s, u"2026-12-12 07:59:59.5"_s,
                                    u"2026-12-02 10:00:00.000"_s};
        for (const QString& s : stored)
            storeText(s);
        // Three of the ten fall outside: "2026/1/5", "2027-01-01", and "2026-11-30 23:59:59.9999",
        // which is cut to .999 and so stays in November, where rounding would move it into
        // December.
        QCOMPARE(namesWhere(u"日期 >= ? AND 日期 < ?"_s, {QDate(2026, 12, 1), QDate(2027, 1, 1)}),
                 (QStringList{u"20261212"_s, u" 2026-12-12"_s, u"2026-12-31T23:59"_s, u"2026-12-01T00:00Z"_s,
                              u"2026/12/12 08:00:00"_s, u"2026-12-12 07:59:59.5"_s, u"2026-12-02 10:00:00.000"_s}));
        // The bound date counts as its midnight and both ends are included, so "20261212" sits on
        // the lower end and "2026/12/12 08:00:00" on the upper.
        QCOMPARE(namesWhere(u"日期 BETWEEN ? AND ?"_s, {QDate(2026, 12, 12), at(2026, 12, 12, 8)}),
                 (QStringList{u"20261212"_s, u" 2026-12-12"_s, u"2026/12/12 08:00:00"_s, u"2026-12-12 07:59:59.5"_s}));
        QStringList ordered;
        for (const platform::Row& r : db().query(u"SELECT 名称 FROM 测试表 ORDER BY 日期, 编号"_s))
            ordered.append(r.text(u"名称"_s));
        // "20261212" and " 2026-12-12" are the same moment, so 编号 decides between them and the one
        // stored first comes first.
        QCOMPARE(ordered, (QStringList{u"2026/1/5"_s, u"2026-11-30 23:59:59.9999"_s, u"2026-12-01T00:00Z"_s,
                                       u"2026-12-02 10:00:00.000"_s, u"20261212"_s, u" 2026-12-12"_s,
                                       u"2026-12-12 07:59:59.5"_s, u"2026/12/12 08:00:00"_s, u"2026-12-31T23:59"_s,
                                       u"2027-01-01"_s}));
        // One day of them, as the client groups by the day text.
        const platform::Dialect& d = db().dialect();
        const QString day = d.dateText(u"日期"_s, 112, 8);
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 测试表 WHERE "_s + day + u" = '20261212'"_s).toInt(), 4);
        // Four of the ten rows share 12 December and the other six each have a day of their own,
        // which makes seven groups.
        QCOMPARE(db().query(u"SELECT "_s + day + u" AS 日 FROM 测试表 GROUP BY "_s + day).size(), 7);
    }
};

// Runs the tests without a GUI application. The moc file has to be included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDbDates)
#include "test_DbDates.moc"
