#pragma once

#include "evaluation/setup/Frm考评体系名称设置.h"
#include "evaluation/setup/SetupService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>
#include <QPair>
#include <QHash>
#include <QPointer>
#include <QRect>

class QCheckBox;
class QListWidgetItem;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace evaluation::setup {

// The evaluation systems of the user's post: the system list, the picked
// system's header, its items in the grid and the item editor, and the
// buttons that open the header, standards, scorer and band windows.
class Frm考评体系设置 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm考评体系设置(shell::Session& session, QWidget* parent = nullptr);

    void FillListBox();
    void 显示体系信息();
    void 获取客观数据设置列表(const QString& systemType);
    void 考评项目列表();
    void MS1_Click();
    void Cmd_Add_Click();
    void CMD_SAVE_Click();
    void 保存项目();
    void Command7_Click();

protected:
    void activated() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void listClick(int entry);
    void pickFirstSystem();
    void showItem(int row);
    void openHeader();
    // The one header window, made when it is first needed.
    Frm考评体系名称设置* headerWindow();
    Frm考评体系名称设置::SavedCallback savedCallback();
    void newSystem();
    void voidSystem();
    void openBands();
    void openStandards();
    void openScorers();
    void printItems();
    void dataTypePicked();
    void chooseMode(ScoringMode mode);
    ScoringMode mode() const;
    void emptyEditor();
    void emptyAll();
    void enterAddingMode();
    ItemEditor editorContents() const;
    void showItemRow(int row, const Item& item);
    void setRowHeight(int row);
    void layoutControls();
    qint64 pickedSystem() const;
    qint64 currentItem() const;
    qint64 keyAt(int row) const;
    int rowOf(qint64 key) const;
    int entryOf(qint64 id) const;
    // The header window's save: a new system's entry appended (answers its
    // position), or the entry at a position renamed.
    int systemSaved(qint64 id, const QString& text, int position);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    SetupService service_;
    // The items as the list shows them, by ID: a change or a delete writes
    // an item only while it is stored as shown.
    QHash<qint64, Item> listedItems_;

    QLabel* Label1_0 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command2 = nullptr;

    QFrame* Frame3 = nullptr;
    QLineEdit* Text2[3] = {};
    QLabel* Label3 = nullptr;
    QLabel* Label1_12 = nullptr;

    platform::FlexGrid* MS1 = nullptr;

    QFrame* Frame1 = nullptr;
    QLineEdit* Text1[6] = {};            // Text1(2) is the multi-line box below
    QPlainTextEdit* Text1_2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QFrame* Picture1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* Label2_2 = nullptr;
    QLabel* Label2_3 = nullptr;
    QLabel* Label2_10 = nullptr;
    QPushButton* Command3 = nullptr;     // 设置考评标准
    QPushButton* Command4 = nullptr;     // 设置考评数据输入部门
    QPushButton* Command8 = nullptr;     // 设置考评结果评判标准
    // The controls of the editor's weight and total rows, each with its
    // design place (twips).
    QList<QPair<QWidget*, QRect>> lowerRows_;

    QFrame* Frame2 = nullptr;
    QPushButton* Cmd_Add = nullptr;
    QPushButton* CMD_SAVE = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command6 = nullptr;

    QWidget* StatusBar1 = nullptr;
    // What the window's files share: the caption of the add button while
    // no item is being added, the grid's columns and the widths (twips) the
    // layout goes by. The editor holds its rows as designed down to the width
    // its three buttons run to; the window is that wide beside the list at
    // its design width. Narrower than that, the list gives up to listGives
    // of its width (its buttons under it keep their places), the item bar's
    // buttons close up to the bar's left and close the gap before "退出", and
    // the editor stacks its rows (see layoutControls); the window is never
    // narrower than the bar's buttons closed up beside the list at its
    // narrowest. gridLeast is the least height the stacked window leaves the grid.
    static inline const QString hubAddCaption = QStringLiteral("新增考评项目");
    enum HubCol {
        hubColNo = 0, hubColNumber = 1, hubColName = 2, hubColDataType = 3, hubColDataCode = 4, hubColDescription = 5,
        hubColWeight = 6, hubColRemark = 7, hubColDirect = 8, hubColGrade = 9, hubColFullMark = 10, hubColSummary = 11,
        hubColKey = 13
    };
    static constexpr int editorDesignLeast = 8200 + 2100 + 90;
    static constexpr int windowDesignLeast = 4260 + 45 + editorDesignLeast;
    static constexpr int listGives = 315;
    static constexpr int itemBarEnd = 8580 + 1455, itemBarMarginGives = 1830 - 60,
                         itemBarGapGives = 8580 - 6240 - 1455 - 15;
    static constexpr int itemBarLeast = itemBarEnd - itemBarMarginGives - itemBarGapGives + 60;
    static constexpr int windowLeast = 4260 - listGives + 45 + itemBarLeast;
    static constexpr int gridLeast = 1500;

    QPointer<Frm考评体系名称设置> header_;
    qint64 shownSystem_ = 0;   // the system the header and the grid show
    qint64 shownItem_ = 0;     // the item the editor shows, 0 for none
};

} // namespace evaluation::setup
