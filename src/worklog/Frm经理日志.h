#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"
#include "worklog/WorkLogService.h"

class QCalendarWidget;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTimeEdit;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace worklog {

// The reviewer's window: the logs of a day waiting at (or answered by) the
// user's department and post, and the answers to them.
class Frm经理日志 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm经理日志(shell::Session& session, QWidget* parent = nullptr);

    void 日志列表刷新(const QDate& day);

protected:
    void activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RenYuanGrid_Click(int row);
    void answer(bool agreed);
    void Command6_Click();
    void Command7_Click();
    void placeRoutePanel();
    void setAnswerButtons(bool enabled);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    WorkLogReviewService service_;
    WorkLogService history_;
    // The log the sheet shows (0: none); every answer, the comment and the
    // routing history act on it.
    qint64 shownLog_ = 0;

    QCalendarWidget* MonthView1;
    platform::FlexGrid* RenYuanGrid;
    QRadioButton* Option4[2];
    QLineEdit* Text2;
    QLineEdit* Text8;
    QLineEdit* Text6;
    QLineEdit* Text7;
    QTextEdit* Text3;
    QRadioButton* Option[3];
    QTimeEdit* DTPicker1;
    QTextEdit* Text4;
    QDateEdit* DTPicker2;
    QTextEdit* Text1;
    QCheckBox* Check[4];
    QPushButton* Command1;
    QPushButton* Command4;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command5;
    QFrame* Picture7;
    platform::FlexGrid* MSFlexGrid1;
    QPushButton* Command27;
};

} // namespace worklog
