#pragma once

#include "evaluation/scorers/ScorerGroupPanel.h"

#include <QFrame>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace evaluation::scorers {

// The independent scorers of an item: departments and posts that score
// every evaluated object, the group's weight being the sum of theirs.
class IndependentPanel : public QFrame {
public:
    IndependentPanel(ScorerSetupContext& context, QWidget* parent);

    void 独评组信息刷新();
    // A department picked in the tree for this panel.
    void setDepartment(const QString& text);

    // The weight cells of the group weights grid, and where the new group
    // sum goes; the save writes the cells with the sum in the independent row.
    std::function<QStringList()> weightCells;
    std::function<void(const QString& sum)> onGroupSum;

private:
    void addClicked();
    void rowClicked(int row);
    void save();
    void remove();

    ScorerSetupContext& c_;
    int shownRow_ = -1;   // the scorer row the boxes show, -1 when none
    platform::FlexGrid* MSFlexGrid3 = nullptr;
    QLineEdit* Text8 = nullptr;
    QPushButton* Command7 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
};

} // namespace evaluation::scorers
