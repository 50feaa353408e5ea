#pragma once

#include "evaluation/results/ResultsService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QComboBox;
class QListWidget;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace evaluation::results {

// The scorers' opinions on published sheets of the department's systems over
// a period, listed and written to a word-processing document.
class frm考评意见 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评意见(shell::Session& session, QWidget* parent = nullptr);

    void Command3_Click();   // 查询
    void Command1_Click();   // 导出到Word

protected:
    void activated() override;

private:
    std::optional<QDate> chosenDate(QComboBox* box);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ResultsService service_;
    QList<SystemEntry> systems_;

    QListWidget* List1 = nullptr;
    QComboBox* Combo1[2] = {};
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace evaluation::results
