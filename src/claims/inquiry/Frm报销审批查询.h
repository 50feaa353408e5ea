#pragma once

#include "claims/inquiry/ClaimInquiryService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class AppError;
class ElidedLabel;
class FlexGrid;
}

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

namespace claims {

class ClaimHeading;
class SheetSplitter;

// The read-only claim inquiry: a department's claims by state and period,
// a claim with its lines and its approval history. Users of a department
// with the special review right choose any department from the tree; the
// others see their own department.
class Frm报销审批查询 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm报销审批查询(shell::Session& session, QWidget* parent = nullptr);
    ~Frm报销审批查询() override;

    void ShouList1();
    void 清空报销单();
    void showSelectedClaim();        // the list's click
    void 审批情况显示(qint64 claimId);
    void chooseDepartment(QTreeWidgetItem* node);   // a double-click in the tree
    void openAttachments(int row);   // the 附件 cell of a sheet line
    void openAccountPicker();        // the 科目 cell of a sheet line

    bool seesAllDepartments() const { return wide_; }

protected:
    void activated() override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void sheetClicked(int row, int col);   // the activated cell of a sheet line
    int sheetNeeds() const;   // the sheet's least width (pixels) with every column of its grids whole

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ClaimInquiryService service_;
    bool loaded_ = false;
    bool closing_ = false;                // the window's children are being deleted
    bool wide_ = false;
    QString deptCode_;                    // the Tag of Text5
    QList<qint64> lineIds_;               // the line of each sheet row
    qint64 shownClaim_ = 0;               // the claim the sheet shows, its lines those of lineIds_

    QLineEdit* Text5 = nullptr;
    QPushButton* Command2 = nullptr;
    common::DepartmentTree* TreeView1 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QDateEdit* DTPicker2 = nullptr;
    QPushButton* Command3 = nullptr;

    SheetSplitter* split_ = nullptr;
    ClaimHeading* heading_ = nullptr;            // Label1(14)
    platform::ElidedLabel* state_ = nullptr;     // Label1(15)
    // Label1(12), (13), (1), (5), (7), (9), (11): the numbers, dates and
    // short words read whole; the department's and the category's names are
    // cut to the room the window has, whole in their tips.
    QList<QLabel*> header_;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    platform::FlexGrid* lines_ = nullptr; // every line: 摘要, 科目代码, 科目名称, 金额, 附件, 科目
    QLabel* total_ = nullptr;             // Text4(7)
    platform::FlexGrid* MSFlexGrid1 = nullptr;
};

} // namespace claims
