#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Db;
}

namespace documents {

// The hand-over of the contract route window: the contract whose route is
// edited and how many of the route's first steps have already been routed
// (on a multi-level route, the number of the contract's countersign rows).
struct ContractRouteOpenTags {
    QString 合同编号;
    int 已流转环节数 = 0;

    // From the agreed texts: the window's tag holds the contract number, the
    // department box's tag the routed count as decimal text ("0" when none).
    // A count that is not a whole number (the empty text included) throws
    // AppError 13.
    static ContractRouteOpenTags fromTags(const QString& windowTag, const QString& routedCountTag);
    bool operator==(const ContractRouteOpenTags&) const = default;
};

// One step of a contract's countersign route, as the route window lists it.
struct ContractRouteStep {
    qint64 ID = 0;
    QString 合同编号;
    int 环节序号 = 0;
    QString 部门编号;
    QString 职能部门名称;
    QString 岗位编号;
    QString 岗位名称;
    bool 是否有决策权 = false;
    bool 单级流转 = false;
};

// A step to add, as picked: the department and the post each as code, a
// blank and name (only the code before the first blank counts).
struct NewContractRouteStep {
    QString 部门;
    QString 岗位;
    bool 是否有决策权 = false;
};

enum class RouteMove { Up, Down };

// The code at the front of a picked text "code name": the trimmed text up
// to its first blank. A text without a blank has no code: AppError 5.
QString codeOf(const QString& pickedText);

// A contract's countersign route (合同实际流转路径设置) and the pending
// countersign rows (合同流转信息表) that a single-level route delivers at
// once. Steps the countersigning has already reached keep their place.
class ContractRouteService {
public:
    explicit ContractRouteService(platform::Db& db) : db_(db) {}

    // The steps whose department and post exist, by 环节序号 then ID.
    QList<ContractRouteStep> route(const QString& contract) const;
    // Whether the route is single-level; nothing when it has no rows yet.
    std::optional<bool> singleLevel(const QString& contract) const;

    // How many of the route's first steps are routed as stored: on a
    // multi-level route the contract's countersign rows, at least `handed`
    // (the count the window was handed); on a single-level route `handed`.
    int routedSteps(const QString& contract, int handed) const;

    // Adds a step at the end, in the route's mode (multi-level for a
    // contract without steps), and on a single-level route also its pending
    // countersign row, in one transaction. Refuses a blank department or
    // post, a post that is not a current post of that department, and a
    // post the route has already. Returns the new row's ID.
    qint64 addStep(const QString& contract, const NewContractRouteStep& step);

    // Removes a step. On a single-level route the step goes with the post's
    // countersign rows still waiting for an answer (answered ones stay); on a
    // multi-level route a routed step is refused and the later steps move up
    // by one. What is routed is judged under the contract's row lock, the
    // one the countersigning takes before it routes a step: routedSteps(),
    // with routedCount the count the window was handed, so a step another
    // station routed since the window read the route is refused too.
    void removeStep(const QString& contract, qint64 id, int routedCount);

    // Moves a not yet routed step of a multi-level route one place up or
    // down, swapping step numbers with its neighbour, what is routed judged
    // as removeStep judges it. Returns the listed position (from 1) to
    // select afterwards; a single-level route does not move.
    int moveStep(const QString& contract, qint64 id, RouteMove direction, int routedCount);

private:
    platform::Db& db_;
};

namespace texts {
inline const QString chooseDepartment = QStringLiteral("请选择部门！");
inline const QString chooseRoutePost = QStringLiteral("请选择岗位！");
inline const QString postAlreadyOnRoute = QStringLiteral("此岗位信息已存在！");
inline const QString postNotInDepartment = QStringLiteral("所选岗位不是该部门的在用岗位！");
inline const QString routedCannotDelete = QStringLiteral("已经流转不能删除！");
inline const QString routedCannotMove = QStringLiteral("已经流转不能改变环节序号！");
inline const QString routeStepGone = QStringLiteral("此流转环节已不存在，请重新打开。");
}

} // namespace documents
