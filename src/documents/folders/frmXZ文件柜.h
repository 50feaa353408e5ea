#pragma once

#include "documents/folders/FileCabinetService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QStringList>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class AppError;
}

namespace shell {
class Session;
}

namespace documents {

// The file cabinet: finished documents by type, name and period of their
// send date, and a search over all documents; a double-click opens one in
// the sent-document view. Reads only. No Q_OBJECT: moc skips the class name.
class frmXZ文件柜 : public platform::ChildWindow {
public:
    explicit frmXZ文件柜(shell::Session& session, QWidget* parent = nullptr);

    void Form_Load();
    void 文件柜树刷新();
    void 文件柜列表刷新(const QString& key, const QDate& date, CabinetPeriod period);
    void Command1_Click();   // 显示
    void Command4_Click();   // 检索: to the search panel
    void Command2_Click();   // 搜索
    void Command3_Click();   // 关闭: back to the tree
    void Combo2_Click();     // a department chosen: its drafters
    void Combo1_Enter();     // a typed staff number chosen
    void Combo2_Enter();     // a typed department code chosen
    void ListView1_ColumnClick(int column);
    void ListView1_DblClick(const QTreeWidgetItem* item);
    int count() const { return count_; }

protected:
    // Every activation brings the window up maximised.
    void activated() override { maximiseWindow(); }

private:
    void listNode(const QTreeWidgetItem* node);   // the tree listing for one node
    static bool showsEntry(const QComboBox* box);
    void buildWindow();
    // A search listing shows the name code in column 3 and leaves the
    // count of the last tree listing in Label3.
    void showRows(const QList<CabinetRow>& rows, bool search = false);
    void setColumns(std::initializer_list<std::pair<QString, int>> columns);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    FileCabinetService service_;
    QStringList departmentCodes_;   // Combo2's entries
    QStringList drafterCodes_;      // Combo1's entries
    int count_ = 0;
    Qt::SortOrder order_ = Qt::AscendingOrder;
    int sortColumn_ = -1;           // none until a heading is clicked

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QCheckBox* chkYear = nullptr;
    QCheckBox* chkMonth = nullptr;
    QCheckBox* chkDay = nullptr;
    QCheckBox* chkWeek = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QCheckBox* chkBH = nullptr;
    QLineEdit* Text1 = nullptr;
    QCheckBox* chkBT = nullptr;
    QLineEdit* Text2 = nullptr;
    QCheckBox* chkNGDepartment = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* chkNGPerson = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* chkNGDate = nullptr;
    QDateEdit* DTPicker2 = nullptr;
    QCheckBox* chkFSDate = nullptr;
    QDateEdit* DTPicker3 = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* Label3 = nullptr;
};

namespace texts {
inline const QString cabinetChooseNode = QStringLiteral("请选择文件类型");
inline const QString cabinetChooseDrafter = QStringLiteral("请选择拟稿人");
inline const QString cabinetChooseDept = QStringLiteral("请选择部门");
inline const QString cabinetNoStaff = QStringLiteral("员工编号不存在");
inline const QString cabinetNoDept = QStringLiteral("部门编号不存在");
}

} // namespace documents
