#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Db;
}

namespace shell {
struct CurrentUser;
}

namespace documents {

// The owner (工号) of the common routing paths, offered to every user.
inline const QString commonRouteOwner = QStringLiteral("00000000");

namespace texts {
inline const QString nameTaken = QStringLiteral("已经存在，请输入其他的名称");   // follows the name
inline const QString routeMissing = QStringLiteral("这个流转路径已经不存在");
inline const QString stepMissing = QStringLiteral("这个流转环节已经不存在");
inline const QString notOwnRoute = QStringLiteral("只能修改自己的流转路径");
inline const QString noCommonRight = QStringLiteral("您没有设置公共流转路径的权限");
inline const QString parallel = QStringLiteral("平行流转");
inline const QString stepByStep = QStringLiteral("逐级流转");
}

// A saved routing path (XZ自定义流转路径设置).
struct SavedRoute {
    qint64 id = 0;
    QString owner;       // 工号: the owner's staff number, commonRouteOwner for a common path
    QString name;        // 路径名称
    int singleLevel = 1; // 单级: 0 step by step; any other value parallel

    bool isCommon() const { return owner == commonRouteOwner; }
    bool isParallel() const { return singleLevel != 0; }
    // "平行流转" or "逐级流转".
    QString modeText() const { return isParallel() ? texts::parallel : texts::stepByStep; }
    bool operator==(const SavedRoute&) const = default;
};

// One step of a saved path (XZ自定义流转路径详细): a post of a department,
// with the post's holder when the step was written ("" for none).
struct SavedRouteStep {
    qint64 id = 0;       // ID; 0 for a step not stored yet
    int position = 0;    // 序号 as stored, 1 for the first
    QString departmentCode;
    QString departmentName;
    QString postCode;
    QString postName;
    QString approverName;         // 审批人
    QString approverEnglishName;  // 审批人Eng
    bool operator==(const SavedRouteStep&) const = default;
};

// Whose paths a write makes: the current user's own or the common ones.
enum class RouteOwner { Own, Common };

// The saved routing paths: the current user's own and the common ones.
// Reads return paths in the order the database keeps them and steps by
// 序号. Every write runs in one Transaction that also checks the right to
// it: a user changes only their own paths, and the common ones only when
// the menu item 公共流转路径设置 is granted to the current post (the
// superuser and the staff number 00000000 always). Throws RuleError or
// DbError.
class SavedRouteService {
public:
    SavedRouteService(platform::Db& db, const shell::CurrentUser& user);

    // The current user's own paths; none for the owner of the common ones.
    QList<SavedRoute> ownRoutes() const;
    QList<SavedRoute> commonRoutes() const;
    QList<SavedRoute> ownAndCommonRoutes() const;
    std::optional<SavedRoute> route(qint64 id) const;
    // The steps of a path by 序号 (and by ID among equal 序号).
    QList<SavedRouteStep> steps(qint64 routeId) const;
    bool mayMaintainCommonRoutes() const;

    // A new, empty path. A name that another path of the same owner has
    // exactly (case and blanks count) is refused with the name + nameTaken.
    qint64 addRoute(RouteOwner owner, const QString& name, bool stepByStep);
    // A new path with its steps, numbered 1, 2, 3 … in list order; all or nothing.
    qint64 saveRoute(RouteOwner owner, const QString& name, bool stepByStep,
                     const QList<SavedRouteStep>& steps);
    // New name and mode for the path as the list showed it (`listed`); the
    // same uniqueness rule, the path itself excepted. A path another station
    // renamed since refuses (platform::changedByAnotherStation()).
    void renameRoute(const SavedRoute& listed, const QString& name, bool stepByStep);
    // Removes the path as the list showed it; its step rows stay behind,
    // never shown again. One another station changed since refuses.
    void deleteRoute(const SavedRoute& listed);

    // Appends a step to the path (序号 = the number of steps + 1); returns its ID.
    qint64 appendStep(qint64 routeId, const SavedRouteStep& step);
    // New department, post and holder for a stored step as the list showed
    // it; ID and 序号 stay. A step another station changed since refuses
    // (platform::changedByAnotherStation()).
    void replaceStep(const SavedRouteStep& listed, const SavedRouteStep& step);
    // Removes a step as the list showed it and numbers the rest 1, 2, 3 … by
    // their order; one another station changed since refuses.
    void deleteStep(const SavedRouteStep& listed);
    // Exchanges a step with the one above (by = -1) or below (by = 1),
    // writing both positions; false at either end, where nothing changes.
    bool moveStep(qint64 stepId, int by);

private:
    QList<SavedRoute> routesOf(const QString& where, const QVariantList& values) const;
    QString ownerCode(RouteOwner owner) const;
    void checkMayChange(const QString& owner) const;
    void checkNameFree(const QString& owner, const QString& name, qint64 except) const;
    QString ownerOfRoute(qint64 id) const;
    qint64 routeOfStep(qint64 stepId) const;
    qint64 insertStep(qint64 routeId, int position, const SavedRouteStep& step);
    void renumber(const QList<qint64>& stepIds, int from);
    // The path or step under the row lock, still as the list showed it: a
    // path or step gone refuses with routeMissing or stepMissing, one another
    // station changed since with platform::changedByAnotherStation().
    void requireRouteAsListed(const SavedRoute& listed) const;
    void requireStepAsListed(const SavedRouteStep& listed) const;

    platform::Db& db_;
    const shell::CurrentUser& user_;
};

} // namespace documents
