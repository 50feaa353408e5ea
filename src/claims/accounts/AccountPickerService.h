#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Db;
}

namespace shell {
class Session;
}

class QWidget;

namespace claims {

// What an opener hands to the account picker 财务科目浏览.
struct AccountPickerHandOver {
    QString deptCode;       // whose budget scheme narrows a budget list
    QString mode;           // "分摊单": allocation mode; any other text: general mode
    QString opener;         // the opener's kind ("分摊单", "审批", "合同付款"); "" asks for the pre-selection
    QString kind;           // "预算", "非预算" or "其他"
    QString accountClass;   // a 类别 of 科目类别对应科目; "" = no class filter
    QString code, name;     // shown at opening
};

inline const QString allocationPickerMode = QStringLiteral("分摊单");

struct ChosenAccount {
    QString code;
    QString name;
};

// One node of the picker's tree, parents before their children.
struct AccountNode {
    QString code;
    QString name;
    QString parent;         // "" at the top level
};

// The accounts the picker lists for a hand-over, each under the full chain
// of its ancestors from the whole chart; an account listed twice gives one
// node. `now` decides which budget schemes are in force.
class AccountPickerService {
public:
    explicit AccountPickerService(platform::Db& db) : db_(db) {}

    QList<AccountNode> tree(const AccountPickerHandOver& handOver, const QDateTime& now);

private:
    platform::Db& db_;
};

// Opens the picker modally and answers the account taken with "选择";
// nothing when it was closed without one.
std::optional<ChosenAccount> pickAccount(shell::Session& session, QWidget* parent, const AccountPickerHandOver& handOver);

} // namespace claims
