#pragma once

#include "attendance/AttendanceService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QDate>

class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidgetItem;

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

namespace attendance {

class PunchChart;

// The day's attendance view: a department's staff for a chosen day,
// coloured when expected at work, with a person's punches on a 24-hour
// strip and the person's out-of-office notes of the day.
class frm员工考勤情况 : public platform::ChildWindow {
public:
    explicit frm员工考勤情况(shell::Session& session, QWidget* parent = nullptr);

    int viewLevel() const { return level_; }
    void setDate(const QDate& day);   // as a change of the date picker

protected:
    // The window opens maximised in the main window's area; a size the user
    // gives it afterwards stays.
    void activated() override;

private:
    bool opened_ = false;
    void TreeView1_NodeClick(QTreeWidgetItem* item);
    void DTPicker1_Change();
    void MSFlexGrid1_Click(int row, int col);
    bool mayOpen(const QTreeWidgetItem* item) const;
    bool loadStaff();   // 员工列表 with its view-level check; false when refused
    void 刷新排班状况();
    void 外出留言刷新(const QString& staffCode);
    void showPunch(int index);
    void clearPerson();
    QString currentDept() const;
    QString cellCode(int row, int col) const;
    int columnCount() const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    AttendanceService service_;
    int level_ = 0;
    QString loadedMonth_;
    QString loadedDept_;
    QString shownCode_;   // the person the lines, chart and notes show

    common::DepartmentTree* TreeView1 = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    PunchChart* chart_ = nullptr;
    QLabel* personLine_ = nullptr;   // Label1(3)
    QLabel* detailLine_ = nullptr;   // Label1(4)
    QLabel* notesTitle_ = nullptr;   // Label1(5)
    QPushButton* Command2 = nullptr;
    QFrame* Picture4 = nullptr;
    QTableWidget* MSFlexGrid2 = nullptr;
};

} // namespace attendance
