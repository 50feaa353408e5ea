#pragma once

#include "claims/vouchers/VoucherModel.h"
#include "claims/vouchers/VoucherPrintRequest.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>

class QLabel;
class QPushButton;
class QScrollBar;

namespace shell {
class Session;
}

namespace claims {

class SheetView;

// 财务凭证打印: the payment voucher of a claim at true scale, laid out from
// the stored layout and filled with the claim, printed as it is shown.
// Reads only.
class frm财务凭证打印 : public platform::ChildWindow, public VoucherPrintTarget {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm财务凭证打印(shell::Session& session, QWidget* parent = nullptr);

    // The hand-over, before the window is shown.
    void setRequest(const VoucherPrintRequest& request) { request_ = request; }
    void setVoucherRequest(const VoucherPrintRequest& request) override { setRequest(request); }
    const VoucherPrintRequest& request() const { return request_; }

    void Form_Activate();     // the first activation reads the layout and fills the claim
    void Command1_Click();    // 打印
    void Command2_Click();    // 打印机设置
    void Command3_Click();    // 退出
    void Command4_Click(int index);   // page buttons |< < > >|
    void Image1_Click();      // the claim's documents, read-only

    const VoucherModel& voucher() const { return model_; }
    bool layoutLoaded() const { return 格式已加载_; }

protected:
    void activated() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool 读取凭证格式();
    void 填充凭证内容();
    void showVoucher();
    // The sheet in the viewport: centred where it fits, else scrolling, in
    // whole millimetres, until its far edges come into the view the scroll
    // bars and the page bar leave.
    void placeSheet();
    // Right below a sheet that fits down, else at the foot of the view; as
    // wide as what is seen of the sheet, its buttons in the middle.
    void placePageBar();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    VoucherPrintRequest request_;
    VoucherModel model_;
    QList<qint64> 报销单ID数组;
    int currentPage_ = 0;
    int pageCount_ = 0;
    bool 格式已加载_ = false;
    bool activating_ = false;

    QWidget* Picture1 = nullptr;   // the viewport
    SheetView* Picture2 = nullptr; // the sheet
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QWidget* Picture4 = nullptr;   // the page bar
    QWidget* Picture5 = nullptr;
    QList<QPushButton*> Command4;
    QLabel* Label1 = nullptr;
    QWidget* Picture3 = nullptr;   // the bottom bar
    QLabel* lblProblems = nullptr;
};

} // namespace claims
