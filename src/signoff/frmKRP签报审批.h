#pragma once

#include "platform/ChildWindow.h"
#include "signoff/SignoffService.h"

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

namespace shell {
class DepartmentTree;
class Session;
}

namespace signoff {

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
    void showWaiver(const ApprovalSheet& s);
    void showRename(const ApprovalSheet& s);
    void showFeeAdjustment(const ApprovalSheet& s);
    void 显示清单();
    void openAttachment();
    void answer(bool agree);
    void takeOutOfList(qint64 stepId);
    void openAddedSteps();
    void toggleDepartments();
    void departmentClicked(QTreeWidgetItem* node);
    void addOrCancel();
    void addedGridClicked();
    void saveAddedSteps();
    void openOpinions();
    void opinionClicked();
    void showOver(QWidget* panel);

    shell::Session& s_;
    SignoffService service_;
    ShownStep shown_;

    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QStackedWidget* over_ = nullptr;      // the sheet and the panels laid over it
    QWidget* Frame1 = nullptr;
    QLabel* title_ = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLineEdit* drafter_ = nullptr;
    QLineEdit* drafted_ = nullptr;
    QLineEdit* submitted_ = nullptr;
    QLabel* nature_ = nullptr;
    QListWidget* ListView1 = nullptr;
    QStackedWidget* typeFrames_ = nullptr;
    QWidget* Frame2 = nullptr;   // 一次性减免
    QWidget* Frame3 = nullptr;   // 长期减免
    QWidget* Frame4 = nullptr;   // 收费标准调整签报
    QWidget* Frame6 = nullptr;   // 业主更名签报
    QList<QLineEdit*> oneOff_;
    QList<QLineEdit*> longTerm_;
    QList<QLineEdit*> fee_;
    QList<QLineEdit*> rename_;
    QPlainTextEdit* Text8 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;

    QWidget* Picture3 = nullptr;
    QLineEdit* Text9 = nullptr;
    QPushButton* Command8 = nullptr;
    shell::DepartmentTree* TreeView2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command7 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;

    QWidget* Frame5 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QLabel* opinionCaption_ = nullptr;
    QPlainTextEdit* Text7 = nullptr;

    QWidget* Picture4 = nullptr;
    platform::FlexGrid* MSFlexGrid3 = nullptr;
};

} // namespace signoff
