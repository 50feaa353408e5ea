#pragma once

#include "claims/vouchers/PaymentRequestSheet.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>

class QPushButton;

namespace shell {
class Session;
}

namespace claims {

class SheetView;

// 一事一报凭证打印: the payment request sheet of one claim on an A4 page,
// dragged about with the mouse and printed. Reads only.
class frm一事一报凭证打印 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm一事一报凭证打印(shell::Session& session, QWidget* parent = nullptr);

    // The hand-over: the claim, before the window is shown.
    void setClaimId(qint64 claimId) { claimId_ = claimId; }
    qint64 claimId() const { return claimId_; }

    void Form_Activate();            // the first activation fills the sheet
    void Command1_Click();           // 打印
    void Command2_Click();           // 关闭
    void Command3_Click(int index);  // payment reason type smaller (0) or larger (1)
    void Command4_Click(int index);  // invoice numbers type smaller (0) or larger (1)

    const PaymentRequestSheet& sheet() const { return sheet_; }
    bool sheetFilled() const { return SheetFilled_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSheet();
    void centreSheet();
    // Moves the sheet, no further than needed, until the frame shows the
    // arrow button, with a little room around it.
    void bringIntoFrame(QWidget* button);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    qint64 claimId_ = 0;
    PaymentRequestSheet sheet_;
    bool SheetFilled_ = false;
    bool Dragging_ = false;
    QPointF DragStart_;

    QWidget* Picture1 = nullptr;    // the frame
    SheetView* Picture3 = nullptr;  // the sheet
    QList<QPushButton*> Command3, Command4;
};

// Opens the payment request sheet of a claim.
void openPaymentRequestSheet(shell::Session& session, QWidget* parent, qint64 claimId);

} // namespace claims
