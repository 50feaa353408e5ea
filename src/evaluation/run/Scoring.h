#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The arithmetic of evaluation scores, shared by publishing a run and by
// score entry: the weighted score of one sheet item from its score rows, the
// sheet total from its items, the grade of a total, and the automatic score
// that an unanswered score row receives when a sheet is published. Plain
// values in, plain values out; the callers read and write the tables.
namespace evaluation::run {

// Scorer groups as stored in the score rows' `组别`.
namespace groups {
QString superior();     // "上评"
QString subordinate();  // "下评"
QString independent();  // "独评"
QString peer();         // "互评"
QString self();         // "自评"
} // namespace groups

// One score row as the item score needs it; weights in per cent.
struct ScoreRow {
    QString group;            // `组别`
    double score = 0;         // `分值`
    double weight = 0;        // `权重`: the row's weight within its group
    double groupWeight = 0;   // `组别权重`
    double regionWeight = 0;  // `区域权重`: share of the row's object choice
};

// The weighted score of one sheet item, in double arithmetic, each product
// taken step by step left to right:
//   superior, subordinate: score × weight / 100 × groupWeight / 100 × regionWeight / 100
//   independent:           score × weight / 100
//   self:                  score × weight / 100 × groupWeight / 100
//   peer:                  the mean of the peer scores × (groupWeight of the last peer row) / 100
// Rows of any other group add nothing; no rows give 0.
double itemScore(const QList<ScoreRow>& rows);

// An item score as publishing writes it: "#.00" (85.5 -> "85.50",
// 0.5 -> ".50", 0 -> ".00"), halves away from zero.
QString publishedItemScoreText(double score);
// An item score as score entry writes it: "0.00" (0 -> "0.00").
QString enteredItemScoreText(double score);

// One sheet item as the total needs it; a Null value counts 0.
struct SheetItemValue {
    std::optional<double> score;   // `考评表`.`分值`
    std::optional<double> weight;  // `考评表`.`权重`, per cent
};

// The sheet total: the sum of score × weight / 100 over all items,
// rounded to two decimals the way "#.00" rounds (half away from zero).
double sheetTotal(const QList<SheetItemValue>& items);

// One grade band of a system (`考评结果评判标准`).
struct GradeBand {
    double lower = 0;  // `大于等于`, included
    double upper = 0;  // `小于`, not included
    QString grade;     // `等级`
};

// The grade of a total: the first band in list order with
// lower <= total < upper; none when no band holds it.
std::optional<QString> gradeFor(const QList<GradeBand>& bands, double total);

// The full mark of an item, a whole number (halves to the even neighbour:
// 7.5 and 8.5 both give 8). A graded item's full mark is the score of its
// standard named by the item's `满分值` (none -> 0); any other item's is the
// number its `满分值` text begins with (none -> 0).
qint64 fullMark(bool graded, const QString& fullMarkText, std::optional<double> topGradeScore);

// One entry of the full-mark list that publishing builds per system.
struct FullMark {
    qint64 itemId = 0;
    qint64 mark = 0;
    QString topGrade;  // a graded item's top grade name; empty otherwise
};

// What an unanswered score row receives when its sheet is published.
struct AutoScore {
    qint64 score = 0;
    bool setsGrade = false;  // self rows keep their `等级`
    QVariant grade;          // the top grade, or Null; only when setsGrade
    QString note;            // `打分说明`
};

// The automatic score of an unanswered row of item `itemId` in group
// `group`: a self row gets 0 and the self note; any other row gets its item's
// full mark and top grade (or Null) and the general note; a row whose item is
// not in the list gets nothing and stays unanswered.
std::optional<AutoScore> autoScore(const QString& group, qint64 itemId, const QList<FullMark>& marks);

} // namespace evaluation::run
