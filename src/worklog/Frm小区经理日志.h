#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"
#include "worklog/WorkLogService.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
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

// The author's daily work log: writing, saving, listing and submitting it.
class Frm小区经理日志 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm小区经理日志(shell::Session& session, QWidget* parent = nullptr);

    void ShowRoutingHistory(qint64 logId);

protected:
    void activated() override;

private:
    void Combo3_Click();
    void relist();
    void List1_Click(int row);
    void Command3_Click();
    void Command1_Click();
    void choosePeriod(const QString& caption);
    void showLog(const WorkLog& log);
    void showToday();
    void weatherTicked(QCheckBox* box);
    WorkLogSheet sheet() const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    WorkLogService service_;
    // The log on the sheet, empty while the sheet holds today's unsaved log.
    std::optional<qint64> CurrentLogId;
    // What the window read of the log on the sheet and what the sheet showed
    // of it: 存盘 writes what the user changed since, 提交 takes it only
    // while the sheet still shows it.
    SheetAsRead asRead_;
    QString SelfCheckPeriod;
    // The day whose log the sheet holds: the date last chosen in the list
    // (today's when it has no log, or before any choice). A period picked or
    // a save leaves it as it is.
    QDate sheetDay_;

    QComboBox* Combo3;
    QListWidget* List1;
    QCheckBox* Check[4];
    QLineEdit* Text6;
    QLineEdit* Text7;
    QTextEdit* Text3;
    QRadioButton* Option[3];
    QTimeEdit* DTPicker1;
    QTextEdit* Text4;
    QDateEdit* DTPicker2;
    QLineEdit* Text1;
    QComboBox* Combo2;
    QLabel* Label1;
    QPushButton* Command3;
    QPushButton* Command1;
    QPushButton* Command5;
    QFrame* Picture7;
    platform::FlexGrid* MSFlexGrid1;
    QPushButton* Command27;
};

} // namespace worklog
