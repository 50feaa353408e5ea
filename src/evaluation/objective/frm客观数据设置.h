#pragma once

#include "evaluation/objective/SettingsService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;

namespace platform {
class AppError;
class FlexGrid;
}
namespace common {
class DepartmentTree;
}

namespace evaluation::objective {

// Setting up objective data: the current items, an item's panel with its
// formula and collecting department, and the item's raw-data definitions
// edited in their grid.
class frm客观数据设置 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm客观数据设置(shell::Session& session, QWidget* parent = nullptr);

    void 客观数据列表();
    void 新增客观数据();
    void 修改客观数据();
    void 原始数据列表();
    qint64 新增原始数据(int row);   // the new ID, 0 when it was refused
    void 保存原始数据(int row);
    void 字段列表(const QString& statement);
    bool 数据合法(int column);

protected:
    void activated() override;

private:
    ObjectiveItem panelItem() const;
    void showItemRow(int row, const ObjectiveItem& item);
    RawDefinition rowDefinition(int row) const;
    void itemGridClicked(int row);
    int itemRow(qint64 id) const;
    void showItemPanel();
    void startItem();
    void openItem();
    void saveItem();
    void hideRawEditors();
    void rawCellClicked(int row, int column);
    void writeEditedCell(const QString& text);
    void placeOverCell(QWidget* w, int row, int col, bool rightEdge);
    void dropDown();
    void newRawRow();
    void saveRawRows();
    void deleteRawRow();
    void openFormulaEditor();
    void selectTokenAtCaret();

    shell::Session& s_;
    platform::ErrorReport errors_;   // the description alone, in the bare box
    SettingsService service_;
    // The items and raw-data definitions as the window read them, by number
    // and by ID: a change or a delete writes one only while it is stored so.
    QHash<QString, ObjectiveItem> listedItems_;
    QHash<qint64, RawDefinition> listedDefinitions_;
    void relistItem(const QString& number);
    void relistDefinition(qint64 id);
    QString mode_;   // "ADD" or "Edit" while the item panel is open
    qint64 shownItem_ = 0;   // the ID of the item last chosen in the item grid
    int rawRow_ = 0;         // the definition row chosen in the raw-data grid
    int editRow_ = 0;        // the cell the cell editors were opened over
    int editCol_ = 0;

    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;

    QFrame* Picture2 = nullptr;
    QLineEdit* Text1[6] = {};
    QPlainTextEdit* Text1_3 = nullptr;   // the formula box, Text1(3)
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command14 = nullptr;
    common::DepartmentTree* TreeView1 = nullptr;

    QFrame* Picture4 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QFrame* Picture5 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QLabel* Label1_12 = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* Command13 = nullptr;
    QListWidget* List1 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command15 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr;

    QFrame* Picture6 = nullptr;
    QPlainTextEdit* Text4 = nullptr;
    QListWidget* List3 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* Command17 = nullptr;
};

} // namespace evaluation::objective
