#pragma once

#include "claims/entry/ClaimService.h"
#include "platform/core/ErrorDisplay.h"

#include <QFrame>
#include <QHash>

class QLineEdit;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

// The department's payee accounts (Picture6, grid MSFlexGrid3): a cell edit
// marks its row "*"; 保存 stores the marked rows, 删除 the current row, 选择
// (or a double-click) hands the row's unit, bank and account to the editor.
class PayeeAccountPanel : public QFrame {
    Q_OBJECT
public:
    PayeeAccountPanel(shell::Session& session, ClaimService& service, QWidget* parent);

    // Reads the stored accounts again; the rows not saved yet stay as typed.
    void reload();
    void editCell(int row, int col, const QString& text);
    void addRow();          // Command12 新增
    void saveRows();        // Command13 保存
    void deleteRow();       // Command14 删除
    void chooseRow();       // MSFlexGrid3_DblClick, Command1 选择
    void leave();           // Command15 退出: unsaved rows stay marked
    platform::FlexGrid* grid() const { return MSFlexGrid3_; }

signals:
    void chosen(const QString& unit, const QString& bank, const QString& account);

private:
    void placeEditor(int row, int col);
    void widenForEditor(const QString& text);     // Text12 changed
    void choose(int row);                         // hands the row to the editor

    shell::Session& session_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ClaimService& service_;
    platform::FlexGrid* MSFlexGrid3_ = nullptr;
    QLineEdit* Text12_ = nullptr;
    QPushButton* Command12_ = nullptr;   // 新增 / 取消
    // The stored accounts as last listed (a row changed here and not saved
    // keeps what was listed when the change was typed), by ID.
    QHash<qint64, PayeeTexts> listed_;
    int editRow_ = -1;                   // the cell the editor Text12 is open on
    int editCol_ = -1;
};

} // namespace claims
