#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"
#include "signoff/ChangeApplication.h"
#include "signoff/SignoffService.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class FlexGrid;
}

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

class TestChangeApplication;

namespace signoff {

class AddedStepsPanel;
class ApprovalOpinionsPanel;
class ApprovalSheetPanel;
class FeeAdjustmentLinesPanel;

// The approver's desk for sign-offs: the steps waiting at the user's post
// (or answered there) by estate, the sheet of the clicked step, agreeing or
// disagreeing, steps added in front of a main step and everyone's opinions.
class frmKRP签报审批 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frmKRP签报审批(shell::Session& session, QWidget* parent = nullptr);

    void 审批列表();
    void 已审批列表();
    void 显示签报单(const QString& key);
    void 同意();
    void 不同意();

private:
    // The step on the sheet, its facts kept together when it was shown.
    struct ShownStep {
        qint64 id = 0;
        QString number;   // "" while no sheet is shown
        int position = 0;
        int order = 0;
        bool added = false;
    };

    void fillList(bool answered);
    void nodeClicked(QTreeWidgetItem* node);
    void 清空签报单();
    void setAnswerButtons(bool agree, bool opinions, bool add);
    void 显示清单();
    void openAttachment(int row);
    void answer(bool agree);
    void takeOutOfList(qint64 stepId);
    void openAddedSteps();
    void saveAddedSteps();
    void openOpinions();
    void showOver(QWidget* panel);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    SignoffService service_;
    ShownStep shown_;

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QStackedWidget* over_ = nullptr;      // the sheet and the panels laid over it
    ApprovalSheetPanel* sheet_ = nullptr;
    QWidget* Frame1 = nullptr;            // the sheet
    QListWidget* ListView1 = nullptr;
    QPlainTextEdit* Text8 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;

    AddedStepsPanel* added_ = nullptr;
    QWidget* Picture3 = nullptr;          // the added steps
    platform::FlexGrid* MSFlexGrid1 = nullptr;

    ApprovalOpinionsPanel* opinions_ = nullptr;
    QWidget* Frame5 = nullptr;            // everyone's opinions

    FeeAdjustmentLinesPanel* lines_ = nullptr;
    QWidget* Picture4 = nullptr;          // the fee adjustment's households

    // Writing an approved sign-off's change into the household and fee
    // records, one transaction each; false after the error box (or, for
    // the move-out, when the user would settle the accounts first). A fee
    // change that left months as they stand names them after it is done.
    bool applyChange(const QString& number, void (ChangeApplication::*change)(const QString&));
    bool applyChange(const std::function<void(ChangeApplication&)>& change);
    bool applyAdjustment(const QString& number, QStringList (ChangeApplication::*change)(const QString&));
    bool 产权变更处理(const QString& number);
    bool 房屋性质变更处理(const QString& number);
    bool 迁出处理(const QString& number);
    bool 长时减免处理(const QString& number);
    bool 一次性减免处理(const QString& number);
    bool 收费标准调整处理(const QString& number);
    bool 新进户处理(const QString& number);
    bool 更名处理(const QString& number);

    friend class ::TestChangeApplication;   // the change functions are reached by no action
};

} // namespace signoff
