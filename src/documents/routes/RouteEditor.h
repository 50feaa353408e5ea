#pragma once

#include "documents/routes/DraftRouteSteps.h"
#include "documents/routes/RouteService.h"
#include "documents/routes/SavedRouteService.h"
#include "platform/core/ErrorDisplay.h"

#include <QHash>
#include <QWidget>

#include <functional>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;
class QTreeWidgetItem;

namespace platform {
class AppError;
class FlexGrid;
}

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

namespace documents {

class SavedRouteEditor;

// The route editor of the drafting box: the route grid of step cards with
// its panels for adding, editing and finding steps and for the recipient,
// and the editor of the user's own saved paths (Picture14).
// Every action is a clickable label Label1(n); the drafting box embeds the
// editor and drives it through the entry points below.
class RouteEditor : public QWidget {
public:
    explicit RouteEditor(shell::Session& session, QWidget* parent = nullptr);

    DraftRouteSteps& route() { return route_; }
    const DraftRouteSteps& route() const { return route_; }

    // Entry points of the drafting box.
    // Reopening a stored document: its route, drawn (or an empty grid).
    void 获取流转路径(qint64 文件ID);
    // A document name was picked: its rules and default route, headed by the
    // head of `department` (code, name) when the name asks for one.
    void 读取路径设定(const QString& 文件编号, const std::optional<std::pair<QString, QString>>& department);
    // The drafter moved the document to another department.
    void 更换部门(const QString& code, const QString& name);
    // A new draft: no route, no recipient.
    void 新建草稿();
    // Forwarding: the grid shows no steps, the route and its form stay.
    void 清空流转路径显示();
    // Whether the route grid shows steps (what the save stores).
    bool gridHasSteps() const;
    // The department trees read again.
    void 刷新部门树();
    // What "用印设置" on the bottom bar opens: the drafting box's seal panel.
    void setSealAction(std::function<void()> action) { sealAction_ = std::move(action); }
    void setRouteForm(RouteForm form);
    // The document's approval flag (Check5): the cards and the bulk captions
    // read 审批环节/非审批环节 for an approval document, else 需回复/不需回复.
    void setApprovalDocument(bool approval);
    // A name with a fixed flow type: the flow options cannot be changed.
    void setFlowOptionsEnabled(bool enabled);
    bool flowOptionsEnabled() const;
    // The recipient panel shows the post with this code, when there is one.
    void 获取收件岗位(const QString& 岗位代号);
    QString recipientPost() const;   // the post code of the recipient panel
    // The recipient as the panel shows it, for the body's placeholders.
    struct RecipientNames {
        QString 部门;
        QString 岗位;
        QString 姓名;
        QString 英文名;
    };
    RecipientNames recipientNames() const;
    // The saved paths again: List1 (own and common, to apply) and the
    // own-path editor's List2; none chosen in either.
    void 刷新自定义流转路径();
    // A saved path was chosen in List1 to apply.
    void List1_Click(int row);

    // The route grid and its actions, as the action labels run them.
    void 刷新Grid2();
    void 查找流转环节();
    void 指定Grid2(int index);
    void MSFlexGrid2_Click(int row, int col);
    void Label1_Click(int index);
    void Picture17_Click(int index);
    void 删除流转环节();
    void 修改流转环节();
    void 向流转路径中添加自定义环节();
    void 向流转路径中添加环节();

    int clickedStep() const { return clicked_; }
    QLabel* Label1(int index) const;
    // The own-path editor of Picture14; its adding and renaming are the
    // drafting box's 添加自定义流转路径 and 自定义流转路径更名.
    SavedRouteEditor& pathEditor() { return *paths_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* action(int index, const QString& caption, QWidget* parent);
    void showInFront(QWidget* panel);
    void recipientsMakeWayFor(const QWidget* panel);
    void fitPanel(QWidget* panel);
    void placeRecipients();
    void keysInto(QWidget* part);
    void layoutCards();
    void openStepPanel();
    void placeStepButtons(int row, int col, bool both);
    void presetOrder();
    void setBulkCaptions();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    RouteService service_;
    SavedRouteService saved_;
    QList<SavedRoute> listRoutes_;         // List1's entries
    std::optional<qint64> chosenRoute_;    // the path last picked in List1, shown in Text4
    DraftRouteSteps route_;
    int clicked_ = -1;                     // the card whose step buttons were shown last
    int marked_ = -1;                      // the card shown in red
    PostPick panelPost_;                   // the post of the step panel
    std::optional<PostPick> addPost_;      // the post picked for "指定流转环节"
    QHash<int, QLabel*> labels_;
    std::function<void()> sealAction_;

    QWidget* Picture3 = nullptr;           // route panel
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QRadioButton* Option3_0 = nullptr;
    QRadioButton* Option3_1 = nullptr;
    QLabel* Label9_1 = nullptr;            // "（流转路径不能修改）"
    QToolButton* Picture17_0 = nullptr;    // edit the clicked step
    QToolButton* Picture17_1 = nullptr;    // delete the clicked step
    QWidget* Picture2 = nullptr;           // step panel
    QLineEdit* Text1[6] = {};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check9 = nullptr;
    common::DepartmentTree* TreeView5 = nullptr;
    QWidget* Picture13 = nullptr;          // add panel
    QWidget* Picture18_0 = nullptr;        // saved paths
    QWidget* Picture18_1 = nullptr;        // "指定流转环节"
    QListWidget* List1 = nullptr;
    QLineEdit* Text4 = nullptr;            // the path chosen in List1
    QLabel* Label1_36 = nullptr;           // its mode
    QCheckBox* Check7 = nullptr;
    QLineEdit* Text12[3] = {};
    QCheckBox* Check6 = nullptr;
    common::DepartmentTree* TreeView4 = nullptr;
    QWidget* Picture19 = nullptr;          // search panel
    QLineEdit* Text7[3] = {};
    QWidget* Picture21 = nullptr;          // recipient panel
    common::DepartmentTree* TreeView6 = nullptr;
    QWidget* Picture14 = nullptr;          // own-path editor panel
    SavedRouteEditor* paths_ = nullptr;
};

} // namespace documents
