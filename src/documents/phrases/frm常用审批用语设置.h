#pragma once

#include "documents/phrases/ApprovalPhraseService.h"
#include "platform/core/ErrorDisplay.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace documents {

// The current user's stock approval phrases: the list above, the editing
// box below. "新增" switches to entering a new phrase ("取消" back to
// editing the selected one), "确定" saves the box, "删除" deletes the
// selected phrase. The claim approval window shows it modally and reads the
// phrases again (ApprovalPhraseService::phrases) once it has closed.
class frm常用审批用语设置 : public QDialog {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm常用审批用语设置(shell::Session& session, QWidget* parent = nullptr);

    // Loads the phrases into the list (each time the dialog is shown).
    void Form_Activate();
    // Shows the current row's phrase in the box, ready to be edited.
    void MSFlexGrid1_Click();
    void Command1_Click();   // "新增" / "取消"
    void Command2_Click();   // "确定"
    void Command3_Click();   // "删除"
    void Command4_Click();   // "退出"

protected:
    void showEvent(QShowEvent* event) override;
    // Esc, one key away from what is typed, asks before a phrase typed and
    // not saved goes; 退出 and the close box leave at once.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int row_ = 0;   // the current phrase row: the one shown, saved into and deleted; 0 while none
    enum class Mode { Edit, New };
    void setMode(Mode mode);
    void fillRow(int row, const ApprovalPhrase& phrase);
    // The phrase a row shows: its key and the text the list shows of it.
    ApprovalPhrase listedPhrase(int row) const;
    void fitRowHeight(int row);
    int phraseRows() const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ApprovalPhraseService service_;
    Mode mode_ = Mode::Edit;

    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
};

} // namespace documents
