#pragma once

#include "documents/routes/DraftRouteSteps.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Db;
}

namespace documents {

// A post looked up by its code, as the recipient panel shows it.
struct RecipientPost {
    QString 职能部门名称;
    QString 岗位代号;
    QString 岗位名称;
    QString 姓名;
    QString 英文名;
    bool operator==(const RecipientPost&) const = default;
};

// What the route editor reads: the route rules and default route of a
// document name, a department's head post, a document's stored route and a
// recipient post; and the one write of a document's planned route.
// Every function throws DbError on a failing statement.
class RouteService {
public:
    explicit RouteService(platform::Db& db) : db_(db) {}

    // The rules of the document name 文件编号; none when it has no row.
    std::optional<DocumentNameRules> rules(const QString& 文件编号) const;
    // Its default route in 环节序号 order, without the steps whose department
    // or post is missing from the organisation. 顺序 is left to the route.
    QList<DraftRouteStep> defaultRoute(const QString& 文件编号) const;
    // The current head-of-department post of a department; none when it has
    // none (with several, the one with the lowest code).
    std::optional<PostPick> 部门主管(const QString& 部门编号) const;

    // The stored route of document 文件ID in its stored order, without the
    // steps whose department or post is missing from the organisation.
    QList<DraftRouteStep> 获取流转路径(qint64 文件ID) const;

    // The post with code 岗位代号, ended or not; none when there is none.
    std::optional<RecipientPost> 获取收件岗位(const QString& 岗位代号) const;

private:
    platform::Db& db_;
};

} // namespace documents
