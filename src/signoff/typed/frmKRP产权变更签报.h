#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"
#include "signoff/typed/TypedSignoffService.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace signoff::typed {

// The household-change drafting window of a type-coded sign-off: a room's
// household and its fee standards before and after a property-rights change
// (type "004") or a change of the room's house nature (type "005",
// frmKRP房屋性质变更签报). The user picks an estate, a building and a room,
// types the new particulars and standards, and saves the sign-off.
class frmKRP产权变更签报 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frmKRP产权变更签报(shell::Session& session, QWidget* parent = nullptr)
        : frmKRP产权变更签报(session, propertyRightsCode, parent)
    {
    }
    frmKRP产权变更签报(shell::Session& session, const QString& typeCode, QWidget* parent);

    void Combo1_Click();
    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void Command1_Click();   // "确定": save
    void Command2_Click();   // "取消"
    void Command3_Click();   // "添加附件"

    // The new-standards grid's editor.
    void grid_Click(int row, int col);   // a cell of the new standards activated
    void Combo5_Click();
    void Combo5_Enter();
    void Text2_Change();
    void Text2_Enter();

protected:
    void activated() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool centred_ = false;
    void Form_Load();
    bool natureChange() const { return typeCode_ == houseNatureCode; }
    HouseholdChangeDraft draft() const;
    void placeOver(QWidget* editor, int row, int col, bool fullHeight);
    void openFeeItems(int row, int col);
    void openAmount(int row, int col, const QString& text);
    void fillAmountCell(const QString& text);
    void showRefusal(const Refusal& refusal);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    const QString typeCode_;
    TypedSignoffService service_;
    QStringList pendingFiles_;   // chosen with "添加附件", stored after the save
    QString oldNature_;          // the room's house nature as stored (005)
    bool filling_ = false;
    // The cell of the new standards that the open editor writes: where it
    // was opened, whatever the grid's current cell has become since.
    int editRow_ = 1;
    int editCol_ = 1;

    QComboBox* Combo1 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* number_ = nullptr;        // Text5 / Text1
    QLabel* room_ = nullptr;             // Label4 / Label2
    QPlainTextEdit* reason_ = nullptr;   // Text1 / Text10
    QLineEdit* Text3 = nullptr;          // the current household; the room's key beside it
    QString roomKey_;                    // Text3's Tag
    QLineEdit* newName_ = nullptr;       // Text4 / Text6
    QLineEdit* drafter_ = nullptr;       // Text6 / Text7
    platform::FlexGrid* current_ = nullptr;   // MSFlexGrid3 / MSFlexGrid1
    platform::FlexGrid* new_ = nullptr;       // MSFlexGrid1 / MSFlexGrid2
    QComboBox* Combo5 = nullptr;
    QLineEdit* Text2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QListWidget* attachmentList_ = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QDateEdit* DTPicker1 = nullptr;      // 拟稿日期
    // Property-rights change.
    QDateEdit* moveOut_ = nullptr;       // DTPicker3
    QLineEdit* workUnit_ = nullptr;      // Text9
    QLineEdit* phone_ = nullptr;         // Text8
    QLineEdit* idCard_ = nullptr;        // Text7
    QDateEdit* purchase_ = nullptr;      // DTPicker5
    QDateEdit* moveIn_ = nullptr;        // DTPicker2
    QDateEdit* chargeStart_ = nullptr;   // DTPicker4
    // House-nature change.
    QLineEdit* oldNatureBox_ = nullptr;  // Text4
    QComboBox* Combo2 = nullptr;
    QDateEdit* changeDate_ = nullptr;    // DTPicker2
};

// The house-nature change (sale of public housing): the same window for type "005".
class frmKRP房屋性质变更签报 : public frmKRP产权变更签报 {   // no Q_OBJECT: moc rejects the name
public:
    explicit frmKRP房屋性质变更签报(shell::Session& session, QWidget* parent = nullptr)
        : frmKRP产权变更签报(session, houseNatureCode, parent)
    {
    }
};

} // namespace signoff::typed
