#pragma once

#include "evaluation/results/ResultsService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QComboBox;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace evaluation::results {

// The weighted item scores of every object of one evaluation date, their
// means, and the objects below the overall average; both grids export.
class frm考评平均分统计 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评平均分统计(shell::Session& session, QWidget* parent = nullptr);

    void Combo1_Click();
    void Command1_Click();

private:
    void showStatistics(const Statistics& st);
    void exportGrid(platform::FlexGrid* grid, const QString& name);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ResultsService service_;

    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    platform::FlexGrid* MS1 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
};

} // namespace evaluation::results
