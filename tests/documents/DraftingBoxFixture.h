// What the drafting box's tests share: a tree node by its text, and the
// drafter they log in as (杨磊 of 阳光花园管理处 in the demo organisation).
#pragma once

#include "support/TestDb.h"

#include <QTreeWidget>

namespace testsupport {

inline QTreeWidgetItem* node(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

inline void loginAsDemoDrafter(testing::TestDb& db)
{
    auto& u = db.session().user;
    u.CurrentUserCode = QStringLiteral("0006");
    u.CurrentUserName = QStringLiteral("杨磊");
    u.CurrentDeptCode = QStringLiteral("0105");
    u.CurrentDeptName = QStringLiteral("阳光花园管理处");
    u.CurrentPostCode = QStringLiteral("GW006");
}

} // namespace testsupport
