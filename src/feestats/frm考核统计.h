#pragma once

#include "feestats/FeeStatsService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace platform {
class FlexGrid;
}
namespace shell {
class Session;
}

namespace feestats {

// The fee-collection statistics of one department: advance receipts (tab
// "预收") and the year's receipts by fee item (tab "实收"), for the ticked
// fee items up to a year-month. It only reads.
class frm考核统计 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考核统计(shell::Session& session, QWidget* parent = nullptr);

    void Command1_Click();   // "统计"
    void Command2_Click();   // "输出Excel"
    void Check3_Click();     // "全选"
    void Text1_LostFocus();

private:
    void Form_Load();
    void 设置预收表头(const QString& year);
    static void 清空表格(platform::FlexGrid& grid, int firstRow, int firstCol);
    QList<FeeItem> tickedItems() const;
    void 预收统计(const QString& department, const QString& yearMonth);
    void 实收统计(const QString& department, const QString& yearMonth);
    void say(const QString& text);

    shell::Session& session_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    FeeStatsService service_;
    QComboBox* Combo1_;
    QTabWidget* SSTab1_;
    platform::FlexGrid* MSFlexGrid1_;
    platform::FlexGrid* MSFlexGrid2_;
    QListWidget* Combo2_;
    QCheckBox* Check3_;
    QLineEdit* Text1_;
    QPushButton* Command1_;
    QPushButton* Command2_;
};

} // namespace feestats
