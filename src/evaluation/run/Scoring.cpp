/*
 * Turns score rows and settings into item scores, sheet totals, grades, full marks and automatic
 * scores, with no state of its own. itemScore condenses the rows of one item, sheetTotal adds up
 * weighted item scores, and gradeFor sorts a total into a band. Rows are told apart by comparing
 * their stored group text with the names in groups, so those strings must match the stored data
 * exactly.
 */
#include "evaluation/run/Scoring.h"

#include "platform/core/Conversions.h"

using namespace Qt::StringLiterals;

namespace evaluation::run {

namespace groups {
QString superior() { return u"上评"_s; }
QString subordinate() { return u"下评"_s; }
QString independent() { return u"独评"_s; }
QString peer() { return u"互评"_s; }
QString self() { return u"自评"_s; }
} // namespace groups

double itemScore(const QList<ScoreRow>& rows)
{
    double total = 0;
    double peerSum = 0;
    int peerCount = 0;
    double peerFactor = 0;
    for (const ScoreRow& row : rows) {
        double a = 0;
        if (row.group == groups::superior() || row.group == groups::subordinate()) {
            // Dividing after each product fixes how the double rounds; regrouping the factors
            // could shift the last digits. Score 90 with weight 50, group weight 60 and region
            // weight 100 goes 45, 27, 27.
            a = row.score * row.weight;
            a = a / 100;
            a = a * row.groupWeight;
            a = a / 100;
            a = a * row.regionWeight;
            a = a / 100;
            total += a;
        } else if (row.group == groups::independent()) {
            a = row.score * row.weight;
            a = a / 100;
            total += a;
        } else if (row.group == groups::self()) {
            a = row.score * row.weight;
            a = a / 100;
            a = a * row.groupWeight;
            a = a / 100;
            total += a;
        } else if (row.group == groups::peer()) {
            peerFactor = row.groupWeight / 100;
            peerSum += row.score;
            ++peerCount;
        }
    }
    // The test avoids dividing by zero. Peer scores 80 and 90 with group weight 20 add 85 × 0.2 =
    // 17.
    if (peerCount != 0)
        total = total + (peerSum / peerCount) * peerFactor;
    return total;
}

QString publishedItemScoreText(double score)
{
    return platform::rt::format(score, u"#.00"_s);
}

QString enteredItemScoreText(double score)
{
    return platform::rt::format(score, u"0.00"_s);
}

double sheetTotal(const QList<SheetItemValue>& items)
{
    double total = 0;
    for (const SheetItemValue& item : items) {
        double part = item.score.value_or(0) * item.weight.value_or(0);
        part = part / 100;
        total += part;
    }
    // Rounds by way of the published text, so the total equals what that text shows: 85.456
    // becomes "85.46", then 85.46.
    return platform::rt::val(publishedItemScoreText(total));
}

std::optional<QString> gradeFor(const QList<GradeBand>& bands, double total)
{
    for (const GradeBand& band : bands) {
        if (band.upper <= total)
            continue;
        if (total >= band.lower)
            return band.grade;
    }
    return std::nullopt;
}

qint64 fullMark(bool graded, const QString& fullMarkText, std::optional<double> topGradeScore)
{
    const double value = graded ? topGradeScore.value_or(0) : platform::rt::val(fullMarkText);
    return platform::rt::toWhole(value);
}

std::optional<AutoScore> autoScore(const QString& group, qint64 itemId, const QList<FullMark>& marks)
{
    // Tested before the list is searched, so a self row gets its 0 even when its item has no full
    // mark there.
    if (group == groups::self())
        return AutoScore{0, false, {}, u"自评打分人在考评结束前未打分，自动作为0分"_s};
    for (const FullMark& mark : marks) {
        if (mark.itemId != itemId)
            continue;
        const QVariant grade = mark.topGrade.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                       : QVariant(mark.topGrade);
        return AutoScore{mark.mark, true, grade, u"打分人在考评结束前未打分，自动作为满分"_s};
    }
    return std::nullopt;
}

} // namespace evaluation::run
