#pragma once

#include "claims/allocation/AllocationService.h"
#include "platform/core/ErrorDisplay.h"

#include <QGroupBox>

#include <functional>

class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace platform {
class FlexGrid;
}

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

namespace claims {

// What a typed share is worked out from.
struct ShareBasis {
    bool byPercentage = false;
    platform::Money amount;   // 金额
    QString unitPrice;    // 单价
};

// The frame "分摊信息" (Frame5) of the sheet panel: the receiving-department
// tree, the share grid with its cell editor, and the totals.
class AllocationSharePanel : public QGroupBox {
public:
    AllocationSharePanel(shell::Session& session, QWidget* parent = nullptr);

    // Whether the shown sheet may still be edited (the window's save button).
    void setEditableQuery(std::function<bool()> editable) { editable_ = std::move(editable); }
    void setBasis(std::function<ShareBasis()> basis) { basis_ = std::move(basis); }

    // Fills the receiving-department tree; throws AppError.
    void fillDepartments();
    // Only the title row, the quantity title, the editor hidden.
    void clear();
    // The title of the share column for a split mode; other texts leave it.
    void setShareTitle(const QString& mode);
    // Another split mode: every share and amount emptied.
    void clearShares();
    void showShares(const QList<ShareDraft>& shares);
    QList<ShareDraft> shares() const;
    void setShareIds(const QList<qint64>& ids);

    void MSFlexGrid2_Click(int row, int col);   // the activated cell
    void Text1_Enter();
    bool takeEditor();
    bool editorAsItsCell() const;   // the editor shows what its cell shows
    void TreeView1_DblClick(QTreeWidgetItem* node);   // the opened node
    void Command6_Click();
    void 重算合计();

    common::DepartmentTree* TreeView1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command6 = nullptr;

private:
    bool editable() const { return editable_ && editable_(); }
    void openEditor(int row, int col);
    void widenColumn(int col, const QString& text);
    void keepEditorOverItsCell();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    std::function<bool()> editable_;
    std::function<ShareBasis()> basis_;
    int editRow_ = -1;   // the cell the editor Text1 is open on
    int editCol_ = -1;
};

} // namespace claims
