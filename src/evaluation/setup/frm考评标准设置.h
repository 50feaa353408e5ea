#pragma once

#include "evaluation/setup/EvaluationOpenTags.h"
#include "evaluation/setup/SetupOpeners.h"
#include "evaluation/setup/StandardsService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QHash>

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace evaluation::setup {

// The scoring standards of one item: its grade standards ("等级分") or its
// score-band standards ("分值分"), kept row by row, and the panel that copies
// another item's standards. Opened modally; the window's tag is the mode.
class frm考评标准设置 : public platform::ChildWindow, public TakesOpenTags<StandardsOpenTags> {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评标准设置(shell::Session& session, QWidget* parent = nullptr);

    // The hand-over, before the window is shown: the mode ("分值分" or
    // "等级分"), the item's name and 项目ID, and the system's 标识ID (which
    // the copy panel chooses first).
    void open(const QString& mode, const QString& itemName, qint64 itemId, qint64 systemId);
    void takeOpenTags(const StandardsOpenTags& handOver) override;

    void 考评标准列表();
    void MS1_Click();
    void MS2_Click();
    void Cmd_Add_Click();
    void Cmd_Add2_Click();
    void CMD_SAVE_Click();
    void Cmd_Ok_Click();
    void 修改等级标准();
    void 修改分值范围标准();
    bool 检查分值范围输入();
    void Cmd_Del_Click();
    void Cmd_Del2_Click();

    // The copy panel.
    void ShouSystem();
    void Command2_Click();
    bool 复制标准();

protected:
    void activated() override;

private:
    bool graded() const;
    platform::FlexGrid* modeGrid() const;
    static bool isStandard(const platform::FlexGrid* grid, int row);
    static qint64 idOf(const platform::FlexGrid* grid, int row);
    void appendRow(platform::FlexGrid* grid, const Standard& s);
    void writeCells(platform::FlexGrid* grid, int row, const Standard& s);
    void showRow(platform::FlexGrid* grid, int row);
    qint64& shownOf(const platform::FlexGrid* grid);
    static int rowOf(const platform::FlexGrid* grid, qint64 id);
    void deleteRow(platform::FlexGrid* grid);
    Standard gradeBoxes() const;
    Standard bandBoxes() const;
    bool refused(const EntryProblem& p);
    void loadItems();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    StandardsService service_;
    // The standards as the lists show them, by ID: a change or a delete
    // writes a standard only while it is stored as shown.
    QHash<qint64, Standard> listed_;
    qint64 itemId_ = 0;       // the tag of Text2
    qint64 systemId_ = 0;     // the tag of Picture1
    bool loaded_ = false;
    qint64 shownGrade_ = 0;   // the 标准ID each panel's boxes show, 0 for none
    qint64 shownBand_ = 0;

    QLineEdit* Text2 = nullptr;
    QPushButton* Command2 = nullptr;

    QGroupBox* Frame1 = nullptr;
    platform::FlexGrid* MS1 = nullptr;
    QLineEdit* Text1[7] = {};
    QPushButton* Cmd_Add = nullptr;
    QPushButton* CMD_SAVE = nullptr;
    QPushButton* Cmd_Del = nullptr;
    QPushButton* CMD_canel2 = nullptr;

    QGroupBox* Frame2 = nullptr;
    platform::FlexGrid* MS2 = nullptr;
    QPushButton* Cmd_Add2 = nullptr;
    QPushButton* Cmd_Ok = nullptr;
    QPushButton* Cmd_Del2 = nullptr;
    QPushButton* Command1 = nullptr;

    QFrame* Picture1 = nullptr;
    QComboBox* Combo1 = nullptr;   // items
    QComboBox* Combo2 = nullptr;   // systems
    QPushButton* Command3[2] = {};
};

} // namespace evaluation::setup
