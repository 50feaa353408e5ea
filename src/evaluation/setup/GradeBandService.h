#pragma once

#include <QList>
#include <QString>

namespace shell {
class Session;
}

namespace evaluation::setup {

// One result grade band of a system (考评结果评判标准); numbers as shown.
struct GradeBand {
    qint64 id = 0;
    QString 小于;
    QString 大于等于;
    QString 等级;
    QString 排序;
    QString 备注;
    bool operator==(const GradeBand&) const = default;
};

// Which box a refused band sends the user back to.
enum class BandField { None, Upper, Lower, Grade, Order };

struct BandProblem {
    QString text;
    BandField field = BandField::None;
    explicit operator bool() const { return !text.isEmpty(); }
};

// The result grade bands of a system. Writes check, in their transaction,
// that the user's post keeps the system. Throws DbError and RuleError.
class GradeBandService {
public:
    explicit GradeBandService(shell::Session& session) : s_(session) {}

    // The system's bands by 排序, then ID.
    QList<GradeBand> bands(qint64 systemId);
    // The four required boxes, in the order they are checked.
    static BandProblem inputProblem(const GradeBand& entry);
    // Entries are trimmed; a refused entry throws RuleError.
    qint64 add(qint64 systemId, const GradeBand& entry);
    // The band as the list showed it (`listed`) takes what the user changed
    // of it; a band another station changed or deleted since refuses the
    // change (platform::changedByAnotherStation()) and nothing is written.
    void update(qint64 systemId, const GradeBand& entry, const GradeBand& listed);
    // The band as the list showed it goes; one another station changed or
    // deleted since refuses (platform::changedByAnotherStation()).
    void remove(qint64 systemId, const GradeBand& listed);

private:
    shell::Session& s_;
};

} // namespace evaluation::setup
