#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"
#include "worklog/ViewingRelationService.h"

class QPushButton;
class QTreeWidgetItem;

namespace platform {
class FlexGrid;
}

namespace common {
class DepartmentTree;
}
namespace shell {
class Session;
}

namespace worklog {

// Sets whose work logs each viewer may read: a viewer picked in the left
// tree, the viewed posts ticked in the right one.
class Frm工作日志查看关系设置 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm工作日志查看关系设置(shell::Session& session, QWidget* parent = nullptr);

    void DispBCYR(const QString& viewerPost, const QString& viewerCode);

private:
    void TreeView2_NodeClick(QTreeWidgetItem* item);
    void Command2_Click();
    void tickSaved();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ViewingRelationService service_;
    QString viewerPost_;
    QString viewerCode_;
    QList<ViewedEntry> saved_;   // the viewer's rows as last read
    common::DepartmentTree* TreeView2;
    common::DepartmentTree* TreeView1;
    platform::FlexGrid* MSFlexGrid1;
    QPushButton* Command2;
    QPushButton* Command1;
};

} // namespace worklog
