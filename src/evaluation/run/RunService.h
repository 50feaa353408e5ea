#pragma once

#include "evaluation/run/RunTypes.h"

#include <functional>
#include <optional>

namespace platform {
class Db;
}
namespace shell {
class Session;
}

namespace evaluation::run {

// One collected objective value of the run's period.
struct ObjectiveValue {
    QString K编号;
    QString 对象编号;  // "@..." applies to every object
    QString 对象名称;
    QString 客观数据;
};

// What a start wrote.
struct StartOutcome {
    int sheets = 0;     // sheets of the run after the start
    int newSheets = 0;  // of them written by this start
};

// Organising an evaluation run: the organiser's systems, a system's candidate
// objects, and the start that writes the run's sheets, sheet items,
// objective values and score rows. Throws DbError and RuleError.
class RunService {
public:
    explicit RunService(shell::Session& session);

    // The systems in force whose responsible department and post are the
    // user's, by 标识ID.
    QList<SystemEntry> responsibleSystems();
    // A system by its key.
    std::optional<SystemInfo> system(qint64 标识ID);
    // The names of the employee categories a post system is restricted to:
    // the stored codes split at "," and looked up one by one.
    QStringList employeeCategoryNames(const QVariant& storedCodes);
    // The candidate objects of a system, each with its self-summary post.
    QList<Candidate> candidates(const SystemInfo& system);
    // The number of items of a system.
    int itemCount(qint64 标识ID);

    // Starts (or completes) a run, all or nothing. `progress` is told the
    // steps 1 to 6 as they are reached. Refuses a request without objects,
    // a system without items or one the user is not responsible for, a
    // collected value that is no number, and an item that lacks its code,
    // name, type, data item, weight or a group weight. A run named with
    // blanks alone (half- or full-width) starts as a run without a name.
    StartOutcome start(const StartRequest& request, const std::function<void(int)>& progress = {});

    // The newest objective values of the run's period for the system's
    // objective items, in the order they are matched.
    QList<ObjectiveValue> objectiveValues(qint64 标识ID, const QDate& start, const QDate& end);
    // Writes the values into the objective items of those of the given
    // sheets that are not finished; returns the number of items written.
    int writeObjectiveValues(const QList<ObjectiveValue>& values, const QList<qint64>& sheetIds);

    // The sheets of a run, by 考评表ID.
    QList<RunSheet> sheetsOf(const RunKey& run);

    // The filter of a run's sheets on 考评表索引 (with its values appended).
    static QString runFilter(const RunKey& run, QVariantList& values);

private:
    shell::Session& s_;
    platform::Db& db_;
};

} // namespace evaluation::run
