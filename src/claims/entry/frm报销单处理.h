#pragma once

#include "claims/entry/ClaimService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

namespace platform {
class AppError;
}

namespace shell {
class Session;
}

namespace claims {

class ClaimEditorPanel;
class ClaimListPanel;

// 报销单处理: the department's claims in six status lists, and the editor in
// which a claim is written, saved, submitted, voided or re-filled. The window
// holds the two panels and runs the commands that involve both.
class frm报销单处理 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm报销单处理(shell::Session& session, QWidget* parent = nullptr);

    // The lists.
    void 刷新全部();
    void 报销单列表(ClaimStatus status);
    void 翻页(int index);             // Image2: 0 first, 1 previous, 2 next, 3 last
    void MSFlexGrid1_Click(int row, int col);   // the activated cell: 查看, 提交, 作废
    void MSFlexGrid1_DblClick(int row);         // opens the row's claim

    // The editor.
    void 新报销单();
    void 凭证保存();
    void 保存();
    void 提交审批();
    bool 提交检查(qint64 claimId);
    bool 报销单作废(qint64 claimId);
    void 重新填报();
    void 凭证打印();
    void 返回列表();
    void 删除明细();                   // Picture4: the current line
    void MSFlexGrid5_Click(int row, int col);   // the activated cell of a line
    void 报销科目浏览();                // Command10(3): the subject picker for the current line
    void 科目预算余额显示(int row);     // the 余额 cell of a line
    void 银行卡设置();                  // "设置" of the card panel
    // The subject picker writes its choice back here, for the current line.
    void 设置科目(const QString& code, const QString& name);
    // The department's payee accounts (MSFlexGrid3): a cell edit marks its
    // row "*"; 保存 stores the marked rows; 删除 the current row; 选择 takes it.
    void 对方帐号编辑(int row, int col, const QString& text);
    void Command12_Click();             // 新增
    void Command13_Click();             // 保存
    void Command14_Click();             // 删除
    void MSFlexGrid3_DblClick();        // 选择

    // The editor mode: "新增", "重新填报", "新报销单" or the list a claim came from.
    const QString& mode() const;
    qint64 shownClaim() const;
    bool saveSucceeded() const { return saved_; }

protected:
    void activated() override;

private:
    QWidget* buildTopBar();
    void openEditor();

    shell::Session& session_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ClaimService service_;
    ClaimListPanel* lists_ = nullptr;
    ClaimEditorPanel* editor_ = nullptr;
    bool saved_ = false;
    bool activated_ = false;
};

} // namespace claims
