#pragma once

#include "claims/attachments/PurchaseDetailService.h"
#include "platform/core/ErrorDisplay.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

// 物资采购报销/支付详细信息: the purchase-order lines a material-purchase
// claim paid and, for one line at a time, its payment plan with the balance
// still open. Read only.
class Frm物资采购报销详细信息 : public QDialog {   // no Q_OBJECT: moc rejects the name
public:
    // claimId 0: no claim handed over, an empty list.
    Frm物资采购报销详细信息(shell::Session& session, qint64 claimId, QWidget* parent = nullptr);

    void Form_Activate();          // fills the purchase list
    void MSFlexGrid1_Click(int row);   // highlights the chosen row
    void Command2_Click();         // 查看支付计划
    void Command3_Click();         // the plan panel's 关闭
    void Command1_Click();         // 关闭

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    qint64 claimId_;
    PurchaseDetailService service_;
    int highlighted_ = 0;

    QLabel* Label1 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QWidget* Picture1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QLabel* balance_ = nullptr;   // Label2(1)
    QPushButton* Command3 = nullptr;
};

} // namespace claims
