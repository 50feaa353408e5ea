#pragma once

#include "signoff/SignoffWindow.h"

#include <array>

class QCheckBox;
class QRadioButton;

namespace signoff {

// The fee-standard adjustment sign-off: new standards of one daily fee item
// for ticked households of an estate, drafted, numbered and saved. Its
// submit, apply, void, refresh and delete-attachment buttons have no action.
class frmKRP收费标准调整签报 : public SignoffWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frmKRP收费标准调整签报(shell::Session& session, QWidget* parent = nullptr);

    void 收费项目列表();
    void 房屋性质列表();
    // Gives every node below `node` the tick state; the node itself keeps its own.
    void CheckSunItem(QTreeWidgetItem* node, Qt::CheckState state);

    void Command5_Click();   // 选择调整业户
    void Check1_Click();     // 全部
    void Command6_Click();   // the picker's 确定: computes the household grid

    void 显示签报单(const QString& key) override;
    void saveSheet() override;

protected:
    void clearKindFields() override;
    void householdChosen(const Household&) override {}
    void fillDraft(SignoffDraft&) const override {}
    void showKindFields(const SignoffSheet&) override {}
    void afterSave(const SavedSignoff&) override {}
    void focusField(Field field) override;
    void Form_Activate() override {}
    bool missingDetailDisablesActions() const override { return false; }
    void newSheetStarted() override;
    void householdsListed() override;

private:
    void clearGrid();
    void setOptionsEnabled(bool enabled);
    void appendLine(const FeeStandardLine& line);
    QString modeCaption() const;
    // 调整后金额 as typed, read for the mode chosen.
    platform::Money adjustedAmount() const;

    QComboBox* Combo2 = nullptr;        // 费用项目
    QDateEdit* DTPicker1 = nullptr;     // 调整日期
    QComboBox* Combo3 = nullptr;        // 金额精度
    QComboBox* Combo5 = nullptr;        // 房屋性质
    QLineEdit* Text4 = nullptr;         // 调整后金额
    QLineEdit* Text5 = nullptr;         // the saved fee item, over Combo2
    QLineEdit* Text6 = nullptr;         // the saved house nature, over Combo5
    QRadioButton* Option1 = nullptr;    // 按单价*建筑面积
    QRadioButton* Option2 = nullptr;    // 按固定金额
    std::array<QRadioButton*, 3> Option3{};
    QPushButton* Command5 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QWidget* picker_ = nullptr;         // Picture3, the household picker panel
    QCheckBox* Check1 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    bool ticking_ = false;
    // The stored lines of the sheet shown, as shown or last saved.
    QList<ListedFeeLine> listedLines_;
    QVariantList listedHeader_;   // the saved header as read or last saved
};

} // namespace signoff
