#pragma once

#include "claims/entry/ClaimService.h"
#include "platform/core/ErrorDisplay.h"

#include <QFrame>
#include <QHash>

#include <functional>

class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

// The department's payee accounts in the allocation window (Picture6,
// "收款单位信息"): edited in the grid, stored, deleted, and picked into the
// sheet's payee fields by a double click.
class AllocationPayeeBook : public QFrame {
public:
    using Pick = std::function<void(const QString& unit, const QString& bank, const QString& account)>;
    AllocationPayeeBook(shell::Session& session, Pick pick, QWidget* parent = nullptr);

    // Reads the accounts; throws AppError.
    void fill();
    void Command12_Click();
    void Command13_Click();
    void Command14_Click();
    void MSFlexGrid3_Click(int row, int col);   // the activated cell
    void MSFlexGrid3_DblClick(int row);         // the double-clicked row
    void Text12_Enter();

    platform::FlexGrid* MSFlexGrid3 = nullptr;
    QLineEdit* Text12 = nullptr;
    QPushButton* Command12 = nullptr;

private:
    void openEditor(int row, int col);
    void openLastRow();
    bool newMode() const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    Pick pick_;
    int editRow_ = -1;   // the cell the editor Text12 is open on
    int editCol_ = -1;
    QHash<qint64, PayeeTexts> listed_;   // the stored accounts as last listed or saved, by ID
};

} // namespace claims
