#pragma once

#include "platform/focus/ChildWindow.h"

class QLabel;
class QPushButton;

namespace shell {

class Session;

// Where the platform's system-information program is configured, or empty.
// On Windows the registry says; elsewhere the settings store
// (section "SystemInfo", key "Program").
QString systemInfoProgram(Session& session);

// The about box: the program, its version and the organisation it is set up for.
class frmAbout : public platform::ChildWindow {
public:
    explicit frmAbout(Session& session, QWidget* parent = nullptr);

    void StartSysInfo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& s_;
    QLabel* Label7 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* cmdOK = nullptr;
};

} // namespace shell
