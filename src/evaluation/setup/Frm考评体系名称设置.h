#pragma once

#include "evaluation/setup/EvaluationOpenTags.h"
#include "evaluation/setup/SetupService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>

#include <functional>

class QDateEdit;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace evaluation::setup {
class ObjectPanelBase;
}

namespace platform {
class AppError;
}

namespace evaluation::setup {

// One evaluation system's header: a new system typed in and inserted, or a
// saved one shown and changed, with its type, start date, period and remark;
// below the type options the panel area holds the four object panels, one
// per type, of which the chosen type's is shown.
class Frm考评体系名称设置 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    // Told after every save: the system as its list entry shows it and the
    // position of its entry in the opener's list (-1 after an insert);
    // answers the entry's position, which later saves name again.
    using SavedCallback = std::function<int(const SystemEntry& entry, int position)>;

    explicit Frm考评体系名称设置(shell::Session& session, QWidget* parent = nullptr);

    // The hand-over; call it before showing the window.
    void takeOpenTags(const SystemHeaderOpenTags& tags, SavedCallback saved);
    const SystemHeaderOpenTags& openTags() const { return tags_; }

    // Shows the stored system; answers whether its 类型 is one of the four
    // types, whose object panel may then be filled.
    bool 显示考评体系();
    void 新增考评体系();
    void 修改考评体系();
    void Command1_Click();

    // The frame of the object panel of a type (0 departments, 1 posts,
    // 2 suppliers, 3 contracts), on which that panel is laid.
    QFrame* panelFrame(int index) const { return Frame1[index]; }
    // Lays a panel on the frame of its type, filling it.
    void setPanel(int index, QWidget* panel);
    // Runs each time the window shows its state afresh (each activation, and
    // right after a new system is saved) with the system shown (0 while it
    // is new), after the header fields: the panels reload their lists here.
    void onRefresh(std::function<void(qint64 systemId)> handler);
    // The system shown: its 标识ID, 0 while it is a new one.
    qint64 systemId() const { return tags_.标识ID.value_or(0); }

protected:
    void activated() override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void chooseType(int index);
    // Shows the objects of the saved system in the panel of its type.
    void loadObjectPanel();
    SystemHeader typedHeader() const;
    void saved();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    SetupService service_;
    SystemHeaderOpenTags tags_;
    // The header as the window read it: a change is written over it only
    // while it is stored so.
    SystemHeader read_;
    SavedCallback saved_;
    QList<std::function<void(qint64)>> refreshHandlers_;

    QLineEdit* Text1_0 = nullptr;        // 体系编号
    QLineEdit* Text1_1 = nullptr;        // 体系名称
    QRadioButton* Option1[4] = {};
    QStackedWidget* panels_ = nullptr;
    QFrame* Frame1[4] = {};
    ObjectPanelBase* objectPanels_[4] = {};   // laid on Frame1(0) to Frame1(3)
    QPlainTextEdit* Text1_2 = nullptr;   // 考评周期
    QPlainTextEdit* Text1_3 = nullptr;   // 备注
    QDateEdit* DTPicker1 = nullptr;
    QPushButton* Command1 = nullptr;     // 确定
    QPushButton* Command2 = nullptr;     // 退出
    QWidget* StatusBar1 = nullptr;
};

} // namespace evaluation::setup
