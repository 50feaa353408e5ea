#pragma once

#include <QList>
#include <QString>

namespace shell {

// One control of the main window's menu. Headings have no parent; separators
// have the caption "-". `opens` names the window the item shows (looked up
// in the session's window registry); empty for items that do nothing.
struct MenuItemDef {
    QString name;
    QString caption;
    QString parent;
    QString opens;
    bool hourglass = false;
    bool hidden = false;
    bool bringToFront = true;

    bool isSeparator() const { return caption == QStringLiteral("-"); }
    bool isHeading() const { return parent.isEmpty(); }
};

// The whole menu, in the window's control order.
const QList<MenuItemDef>& mainMenu();

// Items the permissions' first pass never disables (separators are too).
bool alwaysAvailable(const MenuItemDef& item);

} // namespace shell
