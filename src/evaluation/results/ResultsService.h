#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace shell {
class Session;
}

namespace evaluation::results {

// An evaluation system as the result windows list it.
struct SystemEntry {
    qint64 id = 0;            // 标识ID
    QString 体系编号;
    QString 体系名称;
    QString text() const { return 体系编号 + u' ' + 体系名称; }
};

// A run offered by its date (the result display).
struct RunByDate {
    QDate day;                // 考评日期
    QVariant name;            // 考评表名称; Null or empty: the unnamed run
};

// A run offered by its period (the ranking).
struct RunByPeriod {
    QDate start;
    QDate end;
    QVariant name;
};

struct SheetChoice {
    qint64 id = 0;
    QString object;
};

struct ResultItem {
    QString 项目名称;
    QString 标准描述;
    QVariant 分值;
    QVariant 权重;
};

struct SheetResult {
    QVariant 考评分值;
    QVariant 考评结果;
    QVariant 排序;
};

struct SheetOpinion {
    QString 部门编号;
    QString 部门名称;
    QString 意见;
};

struct RankedSheet {
    qint64 id = 0;
    QString object;
    QVariant score;           // 考评分值 as stored
    QString grade;            // 考评结果, empty when Null
};

// One object row of the average-score statistics.
struct StatRow {
    QString object;
    QStringList cells;        // per item column: "#0.00", or empty without a line
    QString total;            // "#0.00"
    QString scoreText;        // the grade, else the score "#0.00", else "0"
    QVariant rank;            // 排序; Null when never ranked
};

struct BelowAverage {
    QString object;
    QString scoreText;
    QString rank;
};

struct Statistics {
    QStringList items;        // item names, trimmed
    QList<StatRow> rows;
    QStringList means;        // per item column, then the total, then the score; empty without rows
    QString average;          // the mean of the totals
    QList<BelowAverage> below;
};

// One item line as the statistics read it.
struct StatLine {
    QString object;
    QString item;
    std::optional<double> score;
    double weight = 0;
    QVariant sheetScore;
    QVariant sheetGrade;
    QVariant rank;
};

struct Period {
    QDate start;
    QDate end;
};

struct OpinionEntry {
    QString 体系名称;
    QString 部门名称;
    QString 意见;
};

// The reads of the result display, ranking, statistics and opinion export,
// and the one write: the ranks of a run.
class ResultsService {
public:
    explicit ResultsService(shell::Session& session);

    QList<SystemEntry> systemsValidOn(const QDate& day);
    QList<SystemEntry> allSystems();
    QList<SystemEntry> systemsOfDepartment(const QString& deptCode);

    QList<RunByDate> runsByDate(qint64 systemId);
    QList<SheetChoice> publishedSheets(qint64 systemId, const RunByDate& run);
    QList<ResultItem> items(qint64 sheetId);
    std::optional<SheetResult> result(qint64 sheetId);
    QList<SheetOpinion> opinions(qint64 sheetId);

    QList<RunByPeriod> runsByPeriod(qint64 systemId);
    double fullScore(qint64 systemId);
    // The highest mark among an item's grade standards; 0 when it has none.
    double itemTopMark(qint64 itemId);
    QList<RankedSheet> rank(qint64 systemId, const RunByPeriod& run);
    // Each sheet's place in the list as its rank, all in one transaction,
    // while each sheet is still published with the score listed; otherwise
    // nothing is stored (platform::changedByAnotherStation()).
    void saveRanks(const QList<RankedSheet>& sheets);

    QList<QDate> dates(qint64 systemId);
    Statistics statistics(qint64 systemId, const QDate& day);

    QList<Period> periods(const QString& deptCode);
    QList<OpinionEntry> opinionsOf(const QList<qint64>& systemIds, const QString& deptCode, const QDate& start,
                                   const QDate& end);

private:
    shell::Session& s_;
};

// The weighted score of a result line: 权重 × 分值 ÷ 100, "0.0000".
QString weightedScoreText(const QVariant& score, const QVariant& weight);
// How many objects the ranking charts at the top: none for one object, 1 for
// two or three, half (rounded down) up to 19, else 10.
int topGroupSize(int objects);
// The statistics over item lines that come grouped by object.
Statistics computeStatistics(const QStringList& items, const QList<StatLine>& lines);

} // namespace evaluation::results
