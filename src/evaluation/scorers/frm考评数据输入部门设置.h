#pragma once

#include "evaluation/scorers/ScorerGroupPanel.h"
#include "evaluation/scorers/ScorerService.h"
#include "evaluation/setup/EvaluationOpenTags.h"
#include "evaluation/setup/SetupOpeners.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace platform {
class FlexGrid;
}
namespace common {
class DepartmentTree;
}

namespace evaluation::scorers {

class IndependentPanel;
class RegionPanel;

// The scorers of one evaluation item: the group weights on the left, and in
// front of them one panel at a time: superior, independent, subordinate,
// peer and self scorers, the item's regions; the copy of another item's
// set-up. Modal, opened by the evaluation-system window.
class frm考评数据输入部门设置 : public platform::ChildWindow,
                               public setup::TakesOpenTags<ScorerSetupOpenTags> {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评数据输入部门设置(shell::Session& session, QWidget* parent = nullptr);
    frm考评数据输入部门设置(shell::Session& session, const ScorerSetupOpenTags& tags, QWidget* parent = nullptr);

    // The item to set up; before the window is shown.
    void setOpenTags(const ScorerSetupOpenTags& tags);
    void takeOpenTags(const ScorerSetupOpenTags& tags) override { setOpenTags(tags); }

    void 获取组别权重();
    double 组别权重合计() const;
    void 获取对象部门();
    void BuildDeptTree();
    void 互评组信息刷新();
    void 自评组信息刷新();
    void FillSourceSystems();
    // What 复制标准 came to: the copy made; not made (no item picked, the
    // question declined, a refusal shown); or its statements failed, their
    // error shown.
    enum class CopyOutcome { Copied, NotCopied, Failed };
    CopyOutcome 复制标准();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    void buildFrame();
    void buildPeerSelf();
    void buildCopy();
    void bringToFront(QWidget* panel);
    void MSFlexGrid1_Click(int row, int col);
    void Command1_Click();
    void Command4_Click();
    void openDepartmentPicker(const QString& group);
    void departmentPicked(const QString& text);
    QStringList weightCells() const;
    void peerSave();
    void selfSave();
    void regionsToAll();
    void Combo3_Click();
    void copyClicked();

    shell::Session& s_;
    // The system's refusals in a bare box, other failures under the program file's name.
    platform::ErrorReport errors_;
    ScorerService service_;
    ScorerSetupOpenTags p_;
    ScorerSetupContext c_;
    bool activated_ = false;
    QString treeTag_;

    // Group weights.
    QFrame* Picture2 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text2 = nullptr;
    int shownRow_ = -1;    // the group row whose set-up button shows
    int weightRow_ = -1;   // the group row the weight editor Text2 stands on
    QPushButton* Command4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command18 = nullptr;
    QPushButton* Command22 = nullptr;
    QPushButton* cmd_exit = nullptr;

    // The panels, one in front at a time.
    QStackedWidget* panels_ = nullptr;
    QFrame* Picture8 = nullptr;
    ScorerGroupPanel* Picture3 = nullptr;
    ScorerGroupPanel* Picture5 = nullptr;
    IndependentPanel* Picture4 = nullptr;
    RegionPanel* Picture9 = nullptr;

    // Peer and self.
    QFrame* Picture6 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLineEdit* Text13 = nullptr;
    QPushButton* Command16 = nullptr;
    QFrame* Picture7 = nullptr;
    QCheckBox* Check3 = nullptr;
    QLineEdit* Text14 = nullptr;
    QPushButton* Command17 = nullptr;

    // Pickers and the copy panel, above the panels.
    common::DepartmentTree* TreeView1 = nullptr;
    QListWidget* List3 = nullptr;
    QFrame* Picture1 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QPushButton* Command3[2] = {};
};

} // namespace evaluation::scorers
