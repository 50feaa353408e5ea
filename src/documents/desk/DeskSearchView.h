#pragma once

#include "documents/desk/FolderListModel.h"
#include "documents/folders/FolderListService.h"
#include "platform/core/ErrorDisplay.h"

#include <QFrame>
#include <QHash>

#include <functional>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTreeWidget;

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

namespace documents {

class DeskListPanel;

// The desk's file search (Picture15): the results in a paged grid, the
// conditions panel (Picture16) with its scope and flow state, and the
// picker panel (Picture17) for the file type and the sender's department.
class DeskSearchView : public QFrame {
public:
    DeskSearchView(shell::Session& session, QWidget* parent = nullptr);
    ~DeskSearchView() override;

    // The conditions as the panel holds them, checked; then the search of
    // the scope chosen. A missing text shows its message and searches nothing.
    void 查询条件生成();
    // Runs a scope's search and shows its first page. Throws AppError.
    void 查询文件列表(SearchScope scope, const SearchCriteria& criteria);
    // A scope picked: its grid layout and which criteria it takes.
    void Option1_Click(int index);
    void Command1_Click();    // the file-type picker
    void Command39_Click();   // the department picker
    void Command42_Click();   // takes the picked node
    void Command43_Click();   // closes the picker
    void 文件类型树刷新();
    void showConditions();

    SearchPanelInput panelInput() const;
    SearchScope chosenScope() const;
    FolderListModel& model() const { return *model_; }
    DeskListPanel* resultsPanel() const { return results_; }

    FolderActionHandler onAction;
    std::function<QStringList()> postsOf;

private:
    void buildConditions();
    void buildPicker();
    QLabel* caption(int index, const QString& text, QWidget* parent, std::function<void()> onClick);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    FolderListService service_;
    DeskListPanel* results_ = nullptr;
    std::unique_ptr<FolderListModel> model_;

    QFrame* Picture16 = nullptr;
    QScrollArea* conditionsPage_ = nullptr;   // the criteria of Picture16, scrolled where it is low
    QCheckBox* Check7[6] = {};
    QLineEdit* Text25[5] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command39 = nullptr;
    QDateEdit* DTPicker1[2] = {};
    QRadioButton* Option1[4] = {};
    QFrame* Picture20 = nullptr;
    QRadioButton* Option2[3] = {};
    bool typeIsGroup_ = false;

    QFrame* Picture17 = nullptr;
    QLabel* Label1_110 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    common::DepartmentTree* TreeView3 = nullptr;
    bool departmentsBuilt_ = false;
};

} // namespace documents
