/*
 * Checks a null-aware comparison of two QVariants and the SQL text, with its bound values, that is
 * built from name and value pairs. Qt Test runs the comparison once per data row, fetching the
 * columns by the names they were added under. The SQL check needs no table.
 */
#include "platform/AsRead.h"

#include <QDateTime>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

// The comparisons a guarded save makes between what a window read and what
// it would write, and the condition it appends to its statement.
class TestAsRead : public QObject {
    Q_OBJECT

private slots:
    void sameAsRead_data()
    {
        QTest::addColumn<QVariant>("read");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("same");
        // In Qt 6 a QVariant holding a null QString is not itself null, while this one, built from
        // the type alone, is.
        const QVariant nullText(QMetaType::fromType<QString>());
        QTest::newRow("Null, null text") << QVariant() << QVariant(QString()) << true;
        QTest::newRow("Null, typed Null") << QVariant() << nullText << true;
        QTest::newRow("Null, empty text") << QVariant() << QVariant(u""_s) << false;
        QTest::newRow("empty text, Null") << QVariant(u""_s) << nullText << false;
        QTest::newRow("texts, case") << QVariant(u"Abc"_s) << QVariant(u"abc"_s) << false;
        QTest::newRow("texts, trailing blank") << QVariant(u"abc"_s) << QVariant(u"abc "_s) << false;
        QTest::newRow("numbers") << QVariant(80.0) << QVariant(80) << true;
        // nextafter gives the adjacent double, so a comparison with a tolerance would fail this
        // row.
        QTest::newRow("numbers, last digit") << QVariant(1.0 / 3.0) << QVariant(std::nextafter(1.0 / 3.0, 1.0)) << false;
        QTest::newRow("number, Null") << QVariant(0.0) << QVariant() << false;
        QTest::newRow("flag read as number") << QVariant(1LL) << QVariant(true) << true;
        QTest::newRow("number read as text") << QVariant(u"12.5"_s) << QVariant(12.5) << true;
        // An invalid QTime with a valid date becomes midnight, which the text spells out.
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
        const platform::AsRead none;
        QVERIFY(none.sql().isEmpty());
        QVERIFY(none.values().isEmpty());
        const platform::AsRead a = platform::AsRead()(u"分值"_s, 80.5)(u"等级"_s, QVariant())(u"说明"_s, QString())(
            u"对象"_s, u""_s);
        // In SQL "= NULL" is never true, hence IS NULL, which binds nothing: four conditions, two
        // values.
        QCOMPARE(a.sql(), u" AND 分值 = ? AND 等级 IS NULL AND 说明 IS NULL AND 对象 = ?"_s);
        // The outer parentheses keep the macro from splitting at the list's comma.
        QCOMPARE(a.values(), (QVariantList{80.5, u""_s}));
    }
};

QTEST_GUILESS_MAIN(TestAsRead)
#include "test_AsRead.moc"
