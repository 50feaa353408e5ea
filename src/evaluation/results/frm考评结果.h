#pragma once

#include "evaluation/results/ResultsService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace evaluation::results {

// The published result of one sheet: its item lines with weighted scores,
// score, grade and rank, and the opinions written on it; both lists print.
class frm考评结果 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评结果(shell::Session& session, QWidget* parent = nullptr);

    void 考评体系列表读取();
    void 考评日期列表读取();
    void 考评对象列表读取();
    void Command1_Click();

protected:
    void activated() override;

private:
    void print(platform::FlexGrid* grid, const QString& title);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ResultsService service_;
    QList<RunByDate> runs_;   // the entries of Combo3, by index

    QComboBox* Combo1 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo2 = nullptr;
    platform::FlexGrid* MS1 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text1[3] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QWidget* StatusBar1 = nullptr;
};

} // namespace evaluation::results
