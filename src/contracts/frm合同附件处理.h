#pragma once

#include "contracts/ContractAttachmentService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace contracts {

// The file attachments of one contract: listed, uploaded, opened and
// deleted. An opener names the contract in the caption of Label1: the
// contract number, one blank and, optionally, its name.
class frm合同附件处理 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm合同附件处理(shell::Session& session, QWidget* parent = nullptr);

    void 合同附件列表();

protected:
    void activated() override;

private:
    void chooseFile();
    void upload();
    void gridClicked(int row);
    void openCurrent();
    void deleteCurrent();
    void appendRow(const ContractFile& f);
    int currentAttachmentRow() const;   // the row of the attachment last chosen; 0 when none
    QString shownId_;                   // the ID of the attachment last chosen in the list

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ContractAttachmentService service_;

    QLabel* Label1 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
};

} // namespace contracts
