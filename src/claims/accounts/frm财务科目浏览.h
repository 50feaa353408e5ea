#pragma once

#include "claims/accounts/AccountPickerService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <functional>

class QLineEdit;
class QTreeWidget;

namespace shell {
class Session;
}

namespace claims {

// 财务科目浏览: the chart of accounts narrowed to the opener's kind and
// class; "选择" hands the account to the opener and closes.
class frm财务科目浏览 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    frm财务科目浏览(shell::Session& session, QWidget* parent = nullptr);

    // The hand-over and the opener's one call for the account taken.
    void setHandOver(const AccountPickerHandOver& handOver, std::function<void(const ChosenAccount&)> choose);
    const AccountPickerHandOver& handOver() const { return handOver_; }
    void FillAccountTree();
    void TreeView1_NodeClick();
    void Command1_Click();

private:
    shell::Session& session_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    AccountPickerHandOver handOver_;
    std::function<void(const ChosenAccount&)> choose_;
    QTreeWidget* TreeView1_ = nullptr;
    QLineEdit* code_ = nullptr;   // Text1(0)
    QLineEdit* name_ = nullptr;   // Text1(1)
    bool nodeShown_ = false;      // a node's click has filled or emptied the boxes
};

} // namespace claims
