#pragma once

#include "contracts/ContractRecordService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace contracts {

// The read-only record of one contract: its sheet, its receipt or payment
// plan with what is done and open, and its control nodes. The opener puts
// the contract number into Text1 (Tag "浏览"); nothing is written anywhere.
class frm合同信息浏览 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm合同信息浏览(shell::Session& session, QWidget* parent = nullptr);

    void 合同类型及供方列表();
    void 合同记录显示();

protected:
    void activated() override;

private:
    void recomputeEnd();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ContractRecordService service_;
    std::optional<ContractRecord> record_;

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* Text[13] = {};       // Text1 .. Text12; Text11 is the clauses box
    QPlainTextEdit* Text11 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QDateEdit* DTPicker[5] = {};    // DTPicker1 .. DTPicker4
    QCheckBox* Check1 = nullptr;
    QLabel* Label20 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QPushButton* Command4 = nullptr;
};

} // namespace contracts
