#pragma once

#include "signoff/SignoffWindow.h"

#include <optional>

class QRadioButton;

namespace signoff {

// The fee-waiver sign-off: a one-off waiver of part of a household's unpaid
// bills of one fee item over a range of months, or a long-term waiver that
// charges a new monthly amount from a waiver date on.
class frmKRP减免签报 : public SignoffWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frmKRP减免签报(shell::Session& session, QWidget* parent = nullptr);

    void Option1_Click();    // 一次性减免
    void Option2_Click();    // 长时减免
    void Combo2_Click();     // the long-term fee item's current standard
    void Combo3_Click();     // the one-off range's unpaid sum
    void Text11_Change();    // the waived amount
    void Text6_Change();     // the new amount's check and the waiver type
    void Command5_Click();   // 欠费查询

protected:
    void clearKindFields() override;
    void householdChosen(const Household& household) override;
    void fillDraft(SignoffDraft& draft) const override;
    void showKindFields(const SignoffSheet& sheet) override;
    void afterSave(const SavedSignoff& saved) override;
    void focusField(Field field) override;
    void Form_Activate() override;
    void newSheetStarted() override;
    bool missingDetailDisablesActions() const override { return true; }
    // A long-term waiver's save takes the hint beside the number away; a
    // one-off waiver's leaves it.
    bool saveClearsHint() const override;

private:
    void updateWaived();
    QList<QDateEdit*> pickers() const;

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QComboBox* Combo5 = nullptr;
    QFrame* Frame3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QDateEdit* DTPicker2 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text16 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text8 = nullptr;
    QFrame* Frame4 = nullptr;
    QLineEdit* Text13 = nullptr;
    QDateEdit* DTPicker3 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit* Text15 = nullptr;
    QDateEdit* DTPicker5 = nullptr;
    QDateEdit* DTPicker4 = nullptr;
    QLineEdit* Text12 = nullptr;
    QLineEdit* Text11 = nullptr;
    QLineEdit* Text10 = nullptr;
    QPushButton* Command5 = nullptr;
    QFrame* Frame1 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text9 = nullptr;
    QPushButton* Command6 = nullptr;
    bool filling_ = false;   // showing a stored sheet: no recalculation
    // The amounts Text2 (标准金额), Text5 (实收金额) and Text12 (应收金额)
    // show, as they show them.
    std::optional<platform::Money> standard_;
    std::optional<platform::Money> charged_;
    std::optional<platform::Money> due_;
};

} // namespace signoff
