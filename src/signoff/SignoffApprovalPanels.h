#pragma once

#include "signoff/SignoffService.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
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

namespace signoff {

// The sign-off sheet of the approver's desk (Frame1): title, reason, the
// frame of the sign-off's type, attachments, drafter and dates.
class ApprovalSheetPanel : public QWidget {
public:
    explicit ApprovalSheetPanel(QWidget* parent);

    void clear();
    void showSheet(const ApprovalSheet& sheet);
    // The stored key of the attachment of a row; 0 for a row the list lacks.
    qint64 attachmentAt(int row) const;

    QLabel* title = nullptr;                // Label1
    QPlainTextEdit* Text1 = nullptr;
    QLineEdit* drafter = nullptr;           // Text2
    QLineEdit* drafted = nullptr;           // Text3
    QLineEdit* submitted = nullptr;         // Text4
    QLabel* nature = nullptr;               // Label15
    QListWidget* ListView1 = nullptr;
    QStackedWidget* typeFrames = nullptr;
    QWidget* Frame2 = nullptr;   // 一次性减免
    QWidget* Frame3 = nullptr;   // 长期减免
    QWidget* Frame4 = nullptr;   // 收费标准调整签报
    QWidget* Frame6 = nullptr;   // 业主更名签报
    QPushButton* showLines = nullptr;       // Command12

private:
    void showWaiver(const ApprovalSheet& s);
    void showRename(const ApprovalSheet& s);
    void showFeeAdjustment(const ApprovalSheet& s);

    QList<QLineEdit*> oneOff_;
    QList<QLineEdit*> longTerm_;
    QList<QLineEdit*> fee_;
    QList<QLineEdit*> rename_;
};

// The columns of the added steps (MSFlexGrid1); the three at the right,
// hidden, show the step's department and post codes and its ID (none while
// it is not saved), which the row carries as its key.
enum class AddedStepCol { No, Department, Post, Person, Answered, DepartmentCode, PostCode, Id };
constexpr int column(AddedStepCol c) { return int(c); }

// The key an added-steps row carries: the step's department and post, and
// its ID once it is saved (0 before).
struct AddedStepKey {
    NewStep step;
    qint64 id = 0;
};

// The added-steps panel (Picture3): the department and post of a new step,
// the steps added in front of the shown one, and the save and close buttons.
class AddedStepsPanel : public QWidget {
public:
    AddedStepsPanel(shell::Session& session, SignoffService& service, QWidget* parent);

    void showSteps(const QList<AddedStep>& steps);
    void toggleDepartments();
    void departmentClicked(QTreeWidgetItem* node);
    void addOrCancel();
    void gridClicked(int row);   // a row of the added steps activated

    QLineEdit* Text9 = nullptr;
    QPushButton* Command8 = nullptr;
    common::DepartmentTree* TreeView2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command7 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;

private:
    shell::Session& s_;
    SignoffService& service_;
};

// Everyone's opinions on a sign-off (Frame5): a row per step, and the
// clicked row's opinion in full.
class ApprovalOpinionsPanel : public QWidget {
public:
    explicit ApprovalOpinionsPanel(QWidget* parent);

    void showSteps(const QList<ProgressStep>& steps);
    void rowClicked(int row);   // a row of the opinions chosen

    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QLabel* caption = nullptr;
    QPlainTextEdit* Text7 = nullptr;
    QPushButton* Command6 = nullptr;
};

// The households of a fee-standard adjustment (Picture4).
class FeeAdjustmentLinesPanel : public QWidget {
public:
    explicit FeeAdjustmentLinesPanel(QWidget* parent);

    void showLines(const QList<FeeAdjustmentLine>& lines);

    platform::FlexGrid* MSFlexGrid3 = nullptr;
    QPushButton* Command13 = nullptr;
};

} // namespace signoff
