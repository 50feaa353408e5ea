#pragma once

#include "documents/records/RouteStepService.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QTextEdit;

namespace platform {
class ActionLabel;
class FlexGrid;
}

namespace shell {
class Session;
}

class QScrollArea;

namespace documents {

class AddStepPanel;
class PathStepPanel;

// The routing panel Picture6(4) of the processing view, "本文件的流转环节：":
// the routing step list MSFlexGrid1, "添加环节" Label1(82) with its chooser
// Picture22 (118 "添加指定环节", 119 "添加自定义环节", 125 "×"), "删除环节"
// Label1(83), "取消/返回" Label1(81), and the add-step and custom-path panels.
// The labels that change the route (83, 84, 127) are handed to `act`, the
// desk's document actions; the panel supplies their inputs.
class DeskRoutePanel : public QWidget {
public:
    DeskRoutePanel(shell::Session& session, QStringList posts, std::function<void(int index)> act,
                   QWidget* parent = nullptr);
    ~DeskRoutePanel() override;

    // 流转环节列表: the document's steps, and which edits are offered.
    void 流转环节列表(qint64 documentId, const QString& flowType);
    // 序号赋值: the position proposed for a new step.
    QString 序号赋值();
    void MSFlexGrid1_Click(int row);   // a row chosen: the step "删除环节" deletes
    void Label1_Click(int index);
    // "取消/返回": the viewer puts back the page the panel covered.
    std::function<void()> onReturn;

    // What the route-changing actions read.
    AddStepRequest addStepInput() const;
    AddStepRequest pathInput() const;
    std::optional<StepLine> chosenStep() const;

    platform::FlexGrid* grid() const { return MSFlexGrid1; }
    platform::ActionLabel* label(int index) const;
    AddStepPanel* addStepPanel() const { return Picture6_5; }
    // The opened row is a copy recipient's: both panels add auxiliary steps only.
    void setCopyRecipient(bool copy);
    // The user's saved paths the custom-path panel offers.
    void setSavedPaths(const QList<SavedPath>& paths);
    PathStepPanel* pathPanel() const { return Picture6_7; }
    QWidget* chooser() const { return Picture22; }

private:
    shell::Session& s_;
    RouteStepService service_;
    std::function<void(int)> act_;
    QString flowType_;
    StepList list_;
    int chosenRow_ = 0;   // the grid row chosen last; 0 while none
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QWidget* Picture22 = nullptr;
    AddStepPanel* Picture6_5 = nullptr;
    PathStepPanel* Picture6_7 = nullptr;
    QScrollArea* scroll_ = nullptr;
    void bringIntoView(QWidget* panel);
    QList<platform::ActionLabel*> labels_;
};

} // namespace documents
