#pragma once

#include "evaluation/setup/ObjectPanelBase.h"

class QComboBox;

namespace evaluation::setup {

// The suppliers (by supplier category) or the contract types with their
// counterparts that a system evaluates. Both panels work alike: two pickers
// laid over the grid's cells choose the first column, then the second.
class PickerPanel : public ObjectPanelBase {
public:
    enum class Kind { Supplier, Contract };
    PickerPanel(shell::Session& session, Kind kind, QWidget* parent = nullptr);

    void reload() override { 考评列表(); }
    // 供方考评列表 / 合同考评列表.
    void 考评列表();
    // The first-column picker's choices, filled again at every load.
    void loadFirstPicker();

    void firstPicked();    // Combo6_Click / Combo8_Click
    void secondPicked();   // Combo4_Click / Combo10_Click
    void gridClicked(int row, int col);    // MSFlexGrid3_Click / MSFlexGrid4_Click
    void addClicked();     // Command14_Click / Command15_Click
    void confirmClicked(); // Command13_Click / Command16_Click
    void deleteClicked();  // Command12_Click / Command17_Click

private:
    void fillRows(const QList<EvaluatedObject>& objects);
    void finishLoad();
    void hidePickers();
    static bool selectText(QComboBox* box, const QString& text);

    Kind kind_;
    QComboBox* first_ = nullptr;
    QComboBox* second_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* delete_ = nullptr;
};

// The supplier panel (laid on the header's Frame1(2)): MSFlexGrid3, Combo6, Combo4, Command12..14.
class SupplierPanel : public PickerPanel {
public:
    explicit SupplierPanel(shell::Session& session, QWidget* parent = nullptr)
        : PickerPanel(session, Kind::Supplier, parent) {}
    void 供方考评列表() { 考评列表(); }
};

// The contract panel (laid on the header's Frame1(3)): MSFlexGrid4, Combo8, Combo10, Command15..17.
class ContractPanel : public PickerPanel {
public:
    explicit ContractPanel(shell::Session& session, QWidget* parent = nullptr)
        : PickerPanel(session, Kind::Contract, parent) {}
    void 合同考评列表() { 考评列表(); }
};

} // namespace evaluation::setup
