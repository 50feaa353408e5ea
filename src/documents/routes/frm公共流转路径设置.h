#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QLabel;

namespace shell {
class Session;
}

namespace documents {

class SavedRouteEditor;

// The common routing paths (owner 00000000): the saved-path editor standing
// by itself, with "× 删除" deleting the chosen path and "关闭" closing the
// window. Opened from the main menu; it exists once.
class frm公共流转路径设置 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm公共流转路径设置(shell::Session& session, QWidget* parent = nullptr);

    void Form_Load();
    void 刷新流转路径();
    bool 删除流转路径();

    SavedRouteEditor& editor() { return *editor_; }
    QLabel* Label1(int index) const;

private:
    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    SavedRouteEditor* editor_ = nullptr;
};

} // namespace documents
