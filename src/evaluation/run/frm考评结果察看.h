#pragma once

#include "evaluation/run/ControlService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace evaluation::run {

// The organiser's control screen: follows the scoring of a run, shows the
// scorers still to score, opinions and score details, fetches objective data
// again, corrects objective scores and publishes chosen sheets.
class frm考评结果察看 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评结果察看(shell::Session& session, QWidget* parent = nullptr);

    void Combo1_Click();
    void Combo2_Click();
    void List1_Click(int row);
    void MSFlexGrid1_Click(int row);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command7_Click();
    void Command9_Click();
    void Command12_Click();
    QString 状态(const SheetItemRow& item, int row);
    void 计算考评分();

protected:
    void activated() override;

private:
    enum class Mode { None, Direct, Grade, Band };
    void loadSystems();
    void prepareCorrection(int row);
    void clearItems();
    void fitDetails();
    void fitStandard();
    void placeExplainButton();
    void markFinished(int index);
    std::optional<qint64> chosenSystem() const;
    std::optional<RunKey> chosenRun() const;
    int currentSheet() const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ControlService service_;
    bool systemsLoaded_ = false;
    bool selecting_ = false;
    QList<GradeBand> bands_;
    QList<SheetEntry> sheets_;
    QList<SheetItemRow> items_;
    Mode mode_ = Mode::None;
    QList<double> gradeScores_;
    int correctionRow_ = -1;   // the item row last clicked
    int explainRow_ = -1;      // the item row "查看" stands on, -1 while it is hidden
    int shownSheet_ = -1;      // the List1 entry whose sheet the grid shows

    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command11 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text1[2] = {};
    QComboBox* Combo3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command9 = nullptr;
    QFrame* Picture1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QPushButton* Command6 = nullptr;
    QFrame* Picture2 = nullptr;
    platform::FlexGrid* MSFlexGrid3 = nullptr;
    QPushButton* Command8 = nullptr;
    QFrame* Picture3 = nullptr;
    platform::FlexGrid* MSFlexGrid4 = nullptr;
    QPushButton* Command10 = nullptr;
};

} // namespace evaluation::run
