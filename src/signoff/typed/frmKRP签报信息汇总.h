#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"
#include "signoff/typed/TypedSignoffService.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace signoff::typed {

// The summary of the type-coded sign-offs: those of an estate, a type and a
// range of drafting dates in one grid, which can go to the Excel export.
class frmKRP签报信息汇总 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frmKRP签报信息汇总(shell::Session& session, QWidget* parent = nullptr);

    void Command1_Click();   // "统计"
    void Command2_Click();   // "输出到Excel"
    void Command3_Click();   // "退出"

protected:
    void showEvent(QShowEvent* event) override;
    // Each switch to the window resets the date range.
    void activated() override;

private:
    void resetRange();
    bool centred_ = false;
    void Form_Load();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    TypedSignoffService service_;

    QComboBox* Combo1 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QDateEdit* DTPicker2 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check1 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
};

} // namespace signoff::typed
