#pragma once

#include "evaluation/run/RunTypes.h"
#include "evaluation/run/Scoring.h"

#include <functional>
#include <optional>

namespace platform {
class Db;
}
namespace shell {
class Session;
}

namespace evaluation::run {

// A sheet of a run as the control screen lists it.
struct SheetEntry {
    qint64 考评表ID = 0;
    QString 考评对象;
    bool finished = false;
};

// A sheet item with its data or scoring state.
struct SheetItemRow {
    qint64 ID = 0;
    QString 项目编号;
    QString 项目名称;
    QString 数据类型;
    QString 标准描述;
    QVariant 考评数据;  // Null while none was collected
    QVariant 分值;
    QVariant 权重;
    bool 直接打分 = false;
    bool 等级分值 = false;
    QString 状态;       // "打分完成", "打分未完成", "获取到数据" or "未获取到数据"
    bool attention = false;  // scoring incomplete or data missing
};

struct UnscoredScorer {
    QString 部门;    // code and name
    QString 岗位;    // code and name
    QString 打分人;  // staff number and name
};

struct Opinion {
    QString 部门;
    QString 评分人;
    QString 考评意见;
};

struct ScoreDetail {
    QString 部门;
    QString 打分人;
    QString 说明;
    QString 改进措施;
    QString 分值;  // the grade when given, else the score
};

// A standard of an evaluation item.
struct ItemStandard {
    QString 等级;
    QVariant 分值;
    QVariant 大于等于;
    QVariant 小于;
};

// The organiser's control screen: runs, sheets and items of the organiser's
// systems, the scorers still to score, opinions and score details, objective
// data fetched again, score correction and publishing. Throws DbError and
// RuleError.
class ControlService {
public:
    explicit ControlService(shell::Session& session);

    QList<SystemEntry> systems();
    // The runs of a system, by period and name.
    QList<RunKey> runs(qint64 标识ID);
    // The text of a run's entry: "start~end [name]".
    static QString runText(const RunKey& run);
    // The grade bands of a system, by 排序 and ID.
    QList<GradeBand> gradeBands(qint64 标识ID);
    QList<SheetEntry> sheets(const RunKey& run);
    QList<SheetItemRow> items(qint64 考评表ID);
    // The current total of the shown items: the leading number of the
    // score times the leading number of the weight, over 100, summed.
    static double currentTotal(const QList<SheetItemRow>& items);
    // The total stored when the sheet was published; none while it is open.
    std::optional<double> storedTotal(qint64 考评表ID);

    QList<UnscoredScorer> unscoredScorers(const RunKey& run);
    QList<Opinion> opinions(qint64 考评表ID);
    QList<ScoreDetail> scoreDetails(qint64 考评表ID, const QString& itemCode);

    // Fetches the run's objective data again into the given open sheets.
    int refetchObjective(const RunKey& run, const QList<qint64>& sheetIds);

    // The standards of a sheet item's evaluation item (found through the
    // sheet's system and the item code).
    QList<ItemStandard> standards(qint64 sheetItemId);
    // The score of the standard whose range holds the value (大于等于
    // included, 小于 not); 0 for a Null score; none when no range holds it.
    std::optional<double> scoreForValue(qint64 sheetItemId, double value);
    // Stores a corrected score of an objective item of an open sheet of the
    // organiser's system, over the score as the list read it (`read`): one
    // another station corrected since refuses
    // (platform::changedByAnotherStation()) and nothing is written.
    void correct(qint64 sheetItemId, double score, const QVariant& read);

    // Publishes the sheets in turn, each in one transaction; stops with the
    // error at the first sheet that fails. A sheet already finished (another
    // station published it meanwhile) is passed over untouched. `published`
    // is told each sheet done, `finishedBefore` each sheet passed over.
    void publish(qint64 标识ID, const QList<qint64>& sheetIds, const QList<GradeBand>& bands,
                 const std::function<void(qint64)>& published = {},
                 const std::function<void(qint64)>& finishedBefore = {});
    // The full marks of a system's items.
    QList<FullMark> fullMarks(qint64 标识ID);

private:
    // False, with nothing written, when the sheet is finished already.
    bool publishOne(qint64 标识ID, qint64 sheetId, const QList<FullMark>& marks, const QList<GradeBand>& bands);
    std::optional<qint64> itemIdOf(qint64 sheetItemId);

    shell::Session& s_;
    platform::Db& db_;
};

} // namespace evaluation::run
