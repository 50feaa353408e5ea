#pragma once

#include "attendance/ScheduleService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QTextEdit;

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

namespace attendance {

// A department's month of shifts and punch days, one row per post
// assignment; a day cell opens the day's planned and actual times, items
// and punches, a person's columns open the month's punch records.
class frm员工排班及出勤情况 : public platform::ChildWindow {
public:
    explicit frm员工排班及出勤情况(shell::Session& session, QWidget* parent = nullptr);

    static QColor colourOf(CellState state);
    // The punch marker's colour for a cell of that state: each of the four
    // markers (day shift, night shift, rest, anything else) stands out on
    // its own cell colour.
    static QColor markerColourOf(CellState state);
    const QList<ScheduleRow>& rows() const { return 排班记录; }

protected:
    // The window opens maximised in the main window's area; a size the user
    // gives it afterwards stays.
    void activated() override;

private:
    bool opened_ = false;
    void Text1_Change();
    void 员工列表();
    void MSFlexGrid1_Click(int row, int col);
    void openDay(int row, int col);
    void 考勤记录信息(int row);
    void MSFlexGrid2_Click(int row, int col);
    void hidePanels();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ScheduleService service_;
    QList<AttendanceItem> 考勤项目清单;
    QList<ScheduleRow> 排班记录;
    int days_ = 0;
    QString shownDept_;   // the department whose staff the grid lists
    QString refusedYear_;  // the year text last said to be no year

    common::DepartmentTree* TreeView1 = nullptr;
    QRadioButton* Option1[2] = {};
    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* Text1[2] = {};
    QFrame* Picture5 = nullptr;     // day detail
    QLabel* dayCaption_ = nullptr;  // Label1(10)
    QLabel* Label2[4] = {};
    QTableWidget* MSFlexGrid4 = nullptr;
    QTableWidget* MSFlexGrid5 = nullptr;
    QTextEdit* Text2 = nullptr;
    QFrame* Picture2 = nullptr;     // month punch records
    QLabel* personCaption_ = nullptr;  // Label1(8)
    QLabel* rangeCaption_ = nullptr;   // Label1(9)
    QTableWidget* MSFlexGrid2 = nullptr;
    QFrame* Picture4 = nullptr;     // further punches
    QTableWidget* MSFlexGrid3 = nullptr;
    QLabel* status_ = nullptr;      // StatusBar1(2): the window's status text
};

} // namespace attendance
