#pragma once

#include <QList>
#include <QString>

namespace platform {
class Db;
}

namespace shell {

// One menu item a granted permission group names, with the state it gives.
struct MenuGrant {
    QString formName;
    bool popedom = false;
};

// The menu items a post may use, through the permission groups granted to it.
class MenuPermissionService {
public:
    explicit MenuPermissionService(platform::Db& db) : db_(db) {}

    // The granted groups' items for the post, the disabling ones first, so
    // that an item any group enables ends enabled. Throws DbError, or
    // AppError 94 for an item whose state is empty.
    QList<MenuGrant> grants(const QString& postCode) const;

private:
    platform::Db& db_;
};

} // namespace shell
