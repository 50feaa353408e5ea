/*
 * Table-driven checks of the scoring functions, called directly with plain values, so no database
 * or session is set up. Qt Test runs a slot ending in _data first and then calls the slot of the
 * same name without the suffix once per row; columns are fetched by the name and type declared
 * there. The tables follow a score from the rows of one item to its value and two texts, from
 * items to a sheet total, and from a total to a grade. The last two cover full marks and the
 * scores filled in for scorers who gave none. The slots share no state.
 */
#include "evaluation/run/Scoring.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::run;

Q_DECLARE_METATYPE(QList<evaluation::run::ScoreRow>)
Q_DECLARE_METATYPE(QList<evaluation::run::SheetItemValue>)

namespace {
// The two defaults are 0, so a superior or subordinate row must pass its region weight, or its
// share becomes 0. The independent, self and peer rows may leave it out because their score does
// not use it.
ScoreRow row(const char* group, double score, double weight, double groupWeight = 0, double regionWeight = 0)
{
    return ScoreRow{QString::fromUtf8(group), score, weight, groupWeight, regionWeight};
}
} // namespace

class TestScoring : public QObject {
    Q_OBJECT

private slots:
    void itemScores_data()
    {
        QTest::addColumn<QList<ScoreRow>>("rows");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("entered");
        // The two texts differ below one: the published text drops the zero before the point, the
        // entered text keeps it.
        QTest::newRow("no rows") << QList<ScoreRow>{} << 0.0 << u".00"_s << u"0.00"_s;
        // 80 × 50% × 60% × 100% = 24: for superior rows the weight, the group weight and the
        // region weight are all multiplied in as percentages.
        QTest::newRow("superior") << QList<ScoreRow>{row("上评", 80, 50, 60, 100)} << 24.0 << u"24.00"_s
                                  << u"24.00"_s;
        QTest::newRow("subordinate with region share")
            << QList<ScoreRow>{row("下评", 90, 100, 50, 40)} << 18.0 << u"18.00"_s << u"18.00"_s;
        QTest::newRow("superior with region share 0") << QList<ScoreRow>{row("上评", 95, 100, 100, 0)} << 0.0
                                                      << u".00"_s << u"0.00"_s;
        // 90 × 40% = 36; the 70 and 30 are there to show that they change nothing.
        QTest::newRow("independent ignores group weights")
            << QList<ScoreRow>{row("独评", 90, 40, 70, 30)} << 36.0 << u"36.00"_s << u"36.00"_s;
        QTest::newRow("self uses its weight and its group weight")
            << QList<ScoreRow>{row("自评", 90, 50, 20, 0)} << 9.0 << u"9.00"_s << u"9.00"_s;
        QTest::newRow("self weight squared") << QList<ScoreRow>{row("自评", 80, 10, 10, 0)} << 0.8 << u".80"_s
                                             << u"0.80"_s;
        // The mean (80 + 90) / 2 = 85 times 30% gives 25.5. The row weights 5 and 99 would pull a
        // weighted mean towards 90, so they prove that peers count alike.
        QTest::newRow("peers only: mean times factor")
            << QList<ScoreRow>{row("互评", 80, 5, 30, 7), row("互评", 90, 99, 30, 0)} << 25.5 << u"25.50"_s
            << u"25.50"_s;
        // The mean is 90 and the factor 50% gives 45; taking the first row's 10% would give 9.
        QTest::newRow("peer factor of the last peer row")
            << QList<ScoreRow>{row("互评", 80, 0, 10), row("互评", 100, 0, 50)} << 45.0 << u"45.00"_s
            << u"45.00"_s;
        QTest::newRow("unknown group ignored") << QList<ScoreRow>{row("他评", 100, 100, 100, 100)} << 0.0
                                               << u".00"_s << u"0.00"_s;
        QTest::newRow("all groups together")
            << QList<ScoreRow>{row("上评", 80, 50, 60, 100), row("独评", 90, 40), row("自评", 90, 50, 20),
                               row("互评", 80, 0, 30), row("互评", 90, 0, 30)}
            << 24.0 + 36.0 + 9.0 + 25.5 << u"94.50"_s << u"94.50"_s;
        // 1.125 is exact in binary, so this is a true tie. The score itself stays unrounded; the
        // rounding is in the texts.
        QTest::newRow("half away from zero in the text")
            << QList<ScoreRow>{row("独评", 1.125, 100)} << 1.125 << u"1.13"_s << u"1.13"_s;
        QTest::newRow("below one") << QList<ScoreRow>{row("独评", 1, 50)} << 0.5 << u".50"_s << u"0.50"_s;
    }
    void itemScores()
    {
        QFETCH(QList<ScoreRow>, rows);
        QFETCH(double, expected);
        QFETCH(QString, published);
        QFETCH(QString, entered);
        const double score = itemScore(rows);
        // The score is a product of fractions and may be off in the last binary digits, hence the
        // tolerance; a failure prints 17 digits so that the difference shows.
        QVERIFY2(qAbs(score - expected) < 1e-9, qPrintable(QString::number(score, 'g', 17)));
        QCOMPARE(publishedItemScoreText(score), published);
        QCOMPARE(enteredItemScoreText(score), entered);
    }

    void totals_data()
    {
        QTest::addColumn<QList<SheetItemValue>>("items");
        QTest::addColumn<double>("expected");
        QTest::newRow("no items") << QList<SheetItemValue>{} << 0.0;
        QTest::newRow("weighted sum") << QList<SheetItemValue>{{90, 50}, {81, 50}} << 85.5;
        // The weight of an item without a score is not spread over the others: 0 + 80 × 50% = 40,
        // not 80.
        QTest::newRow("null score counts 0") << QList<SheetItemValue>{{std::nullopt, 50}, {80, 50}} << 40.0;
        QTest::newRow("null weight counts 0") << QList<SheetItemValue>{{100, std::nullopt}, {80, 50}} << 40.0;
        QTest::newRow("rounded to two decimals") << QList<SheetItemValue>{{33.333, 100}} << 33.33;
        QTest::newRow("half away from zero") << QList<SheetItemValue>{{0.125, 100}} << 0.13;
        QTest::newRow("objective and subjective alike") << QList<SheetItemValue>{{70, 30}, {100, 70}} << 91.0;
    }
    void totals()
    {
        QFETCH(QList<SheetItemValue>, items);
        QFETCH(double, expected);
        QCOMPARE(sheetTotal(items), expected);
    }

    void grades_data()
    {
        // A band runs from its lower bound up to, but not including, its upper one, so the top
        // band ends at 101 to take in a total of 100. The fourth band overlaps two others on
        // purpose.
        const QList<GradeBand> bands{{90, 101, u"优秀"_s}, {80, 90, u"良好"_s}, {60, 80, u"合格"_s},
                                     {75, 85, u"重叠"_s}};
        QTest::addColumn<QList<GradeBand>>("bands");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("grade");  // "-" = none
        QTest::newRow("inside") << bands << 95.0 << u"优秀"_s;
        QTest::newRow("equal to lower bound is in") << bands << 80.0 << u"良好"_s;
        QTest::newRow("equal to upper bound is out") << bands << 90.0 << u"优秀"_s;
        // 78 lies in 60–80 and in 75–85; list order decides, not the bounds.
        QTest::newRow("two bands hold it: the earlier wins") << bands << 78.0 << u"合格"_s;
        QTest::newRow("below all") << bands << 59.99 << u"-"_s;
        QTest::newRow("above all") << bands << 101.0 << u"-"_s;
        QTest::newRow("no bands") << QList<GradeBand>{} << 50.0 << u"-"_s;
    }
    void grades()
    {
        QFETCH(QList<GradeBand>, bands);
        QFETCH(double, total);
        QFETCH(QString, grade);
        const std::optional<QString> got = gradeFor(bands, total);
        // The dash stands for an empty result and is no band's name, so a missing grade cannot
        // pass for a found one.
        QCOMPARE(got.value_or(u"-"_s), grade);
    }

    void fullMarks_data()
    {
        QTest::addColumn<bool>("graded");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("standard");  // invalid = no standard of that grade
        QTest::addColumn<qint64>("expected");
        QTest::newRow("number") << false << u"10"_s << QVariant() << qint64(10);
        // Together with the next row this pins ties to the even number: 7.5 and 8.5 both give 8,
        // whereas rounding away from zero would make the second 9.
        QTest::newRow("7.5 to even") << false << u"7.5"_s << QVariant() << qint64(8);
        QTest::newRow("8.5 to even") << false << u"8.5"_s << QVariant() << qint64(8);
        QTest::newRow("leading number of text") << false << u" 12分"_s << QVariant() << qint64(12);
        QTest::newRow("no number") << false << u"优"_s << QVariant() << qint64(0);
        QTest::newRow("empty") << false << QString() << QVariant() << qint64(0);
        // For a graded item the mark comes from the standard score, not from the text: 9.5 is a
        // tie and goes to the even 10.
        QTest::newRow("graded: standard score") << true << u"优"_s << QVariant(9.5) << qint64(10);
        QTest::newRow("graded: 8.5 to even") << true << u"优"_s << QVariant(8.5) << qint64(8);
        QTest::newRow("graded without standard") << true << u"优"_s << QVariant() << qint64(0);
    }
    void fullMarks()
    {
        QFETCH(bool, graded);
        QFETCH(QString, text);
        QFETCH(QVariant, standard);
        QFETCH(qint64, expected);
        const std::optional<double> s = standard.isValid() ? std::optional<double>(standard.toDouble())
                                                            : std::nullopt;
        QCOMPARE(fullMark(graded, text, s), expected);
    }

    void automaticScores_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<qint64>("itemId");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<qint64>("score");
        QTest::addColumn<bool>("setsGrade");
        QTest::addColumn<QVariant>("grade");
        QTest::addColumn<QString>("note");
        const QString full = u"打分人在考评结束前未打分，自动作为满分"_s;
        const QString self = u"自评打分人在考评结束前未打分，自动作为0分"_s;
        // A valid variant holding a null string: the grade is to be set, and set to null. An
        // invalid QVariant() marks rows where the grade is not looked at.
        const QVariant null(QMetaType::fromType<QString>());
        QTest::newRow("superior, plain item") << u"上评"_s << qint64(1) << true << qint64(10) << true << null << full;
        QTest::newRow("peer, graded item") << u"互评"_s << qint64(2) << true << qint64(8) << true
                                           << QVariant(u"优"_s) << full;
        QTest::newRow("independent, unknown item") << u"独评"_s << qint64(9) << false << qint64(0) << false
                                                   << QVariant() << QString();
        // Item 2 has a full mark of 8 and a grade, yet a self scorer gets 0 and the grade is left
        // alone.
        QTest::newRow("self gets 0, grade kept") << u"自评"_s << qint64(2) << true << qint64(0) << false
                                                 << QVariant() << self;
    }
    void automaticScores()
    {
        QFETCH(QString, group);
        QFETCH(qint64, itemId);
        QFETCH(bool, filled);
        QFETCH(qint64, score);
        QFETCH(bool, setsGrade);
        QFETCH(QVariant, grade);
        QFETCH(QString, note);
        const QList<FullMark> marks{{1, 10, {}}, {2, 8, u"优"_s}};
        const std::optional<AutoScore> got = autoScore(group, itemId, marks);
        QCOMPARE(got.has_value(), filled);
        // With nothing filled in there is no result to look into, so the other columns of such a
        // row are placeholders.
        if (!got)
            return;
        QCOMPARE(got->score, score);
        QCOMPARE(got->setsGrade, setsGrade);
        if (setsGrade) {
            // A null and an empty grade both read as an empty string, so nullness is compared on
            // its own first.
            QCOMPARE(got->grade.isNull(), grade.isNull());
            QCOMPARE(got->grade.toString(), grade.toString());
        }
        QCOMPARE(got->note, note);
    }
};

QTEST_GUILESS_MAIN(TestScoring)
#include "test_Scoring.moc"
