#pragma once

#include "claims/allocation/AllocationService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class AppError;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

class AllocationPayeeBook;
class AllocationSheetPanel;
class AllocationTrailPanel;

// 费用分摊: the department's allocation sheets, their entry, save, void,
// submission as a claim and approval trail.
class frm费用分摊 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    frm费用分摊(shell::Session& session, QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void 刷新分摊单列表();
    void 显示分摊单审批情况(const QString& claimId);
    void Check1_Click();
    void TreeView2_NodeClick();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void Image1_Click();
    void Label11_Click(int index);
    void Combo3_Click(int index);
    void 获取银行卡信息();

    AllocationSheetPanel* sheetPanel() const { return Picture2; }
    AllocationPayeeBook* payeeBook() const { return Picture6; }

protected:
    void activated() override { Form_Activate(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void setActions(bool save, bool submit, bool voiding);
    void showSheetPanel();
    void hideSheetPanel();
    void fitListBesideSheet(bool standing);
    static constexpr int listRowsBesideSheet = 2;   // the list's rows left in view above the sheet
    SheetDraft currentDraft() const;   // throws what a typed 金额 is refused with
    bool unsavedEdits() const;         // the sheet shown differs from the one last loaded or saved
    // Whether what the sheet shows may go: a stored sheet the user changed
    // asks first (askBeforeSheetGoes), as a new one does at its ×.
    bool mayDropEdits();
    bool askBeforeSheetGoes();         // true at 确定; 取消, the default, keeps the sheet
    QTreeWidgetItem* selectedEntry() const;
    QTreeWidgetItem* entryOf(const QString& number) const;   // the list entry of a sheet
    bool 保存分摊单();   // false when a check or the database refused it
    void setEntry(QTreeWidgetItem* item, const QString& text, int image);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    AllocationService service_;
    ClaimantCard card_;               // ClaimantCardBank, ClaimantCardKind, ClaimantCardNumber
    QStringList claimantNumbers_;     // one staff number per Combo3 entry
    qint64 shownClaimId_ = 0;         // Label3.Tag
    SheetDraft savedDraft_;           // the shown sheet as last loaded or saved
    std::optional<StoredSheet> shownSheet_;   // the stored sheet as read or last saved, for the save's check

    QCheckBox* Check1 = nullptr;
    QTreeWidget* TreeView2 = nullptr;
    AllocationTrailPanel* Frame6 = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label11_0 = nullptr;      // preparer
    QLabel* Label11_1 = nullptr;      // claimant
    QComboBox* Combo3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command10 = nullptr;
    QWidget* StatusBar1 = nullptr;
    AllocationSheetPanel* Picture2 = nullptr;
    AllocationPayeeBook* Picture6 = nullptr;
};

} // namespace claims
