#pragma once

#include "evaluation/run/RunService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace evaluation::run {

// Organising an evaluation: the organiser picks one of the systems that
// the user's department and post are responsible for, ticks the evaluated
// objects, names the period and the run, and starts it.
class frm考评 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评(shell::Session& session, QWidget* parent = nullptr);

    void ListResponsibleSystems();
    void List1_Click(int row);
    void FillObjectList();
    void MS1_Click(int row);
    void Check1_Click();
    int 考评对象数量() const;
    void Command1_Click();
    void Command2_Click();

    int SystemTypeCode = noType;

private:
    void appendObject(const Candidate& c);
    void setStartEnabled(bool enabled);
    void fitNameColumn();
    void setBusy(bool busy);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    RunService service_;
    std::optional<SystemInfo> system_;   // the system the window shows
    QString shownSystemText_;             // its entry's text in List1
    int nameWidth_ = 0;                   // the design's width of the object name column (twips)

    QListWidget* List1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text1[7] = {};        // there is no index 4; 3 is several lines
    QPlainTextEdit* Text1_3 = nullptr;
    QPushButton* Command1 = nullptr;
    QCheckBox* Check1 = nullptr;
    platform::FlexGrid* MS1 = nullptr;
    QDateEdit* DTP1[2] = {};
    QLineEdit* Text2 = nullptr;
    QLabel* lab_w = nullptr;
    QProgressBar* PB1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* statusMessage_ = nullptr;
};

} // namespace evaluation::run
