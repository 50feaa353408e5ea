#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"
#include "signoff/typed/TypedSignoffService.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {
class Session;
}

namespace signoff::typed {

// The lookup of the type-coded sign-offs: the user's sign-offs estate by
// estate, or those found by number, room address or household name, with
// the chosen one's reason, attachments, answered steps, route and state.
class frmKRP签报查阅 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frmKRP签报查阅(shell::Session& session, QWidget* parent = nullptr);

    void Form_Load();
    void Command2_Click();   // "刷新"
    void Command4_Click();   // "查询"
    void 清空签报内容();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void List1_DblClick(int row);   // an attachment opened: double click or Enter

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool centred_ = false;
    QTreeWidgetItem* addSignoffNode(QTreeWidgetItem* parent, const SignoffEntry& entry);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    TypedSignoffService service_;
    QString shown_;   // the number of the sign-off on the detail side

    QLineEdit* Text5 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command2 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List3 = nullptr;
    QPlainTextEdit* Text4 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
};

} // namespace signoff::typed
