#pragma once

#include "documents/records/RouteStepService.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace shell {
class Session;
}

namespace platform {
class ActionLabel;
}

namespace documents {

class DeskPostPicker;

// The four ticks both panels carry under names of their own: "审批或需回复环节",
// "添加为辅审环节", "辅审流程公开" and "辅审流程作为统一回复流程".
struct StepKindChecks {
    StepKindChecks(const QStringList& names, QWidget* parent);
    QCheckBox* main = nullptr;
    QCheckBox* auxiliary = nullptr;
    QCheckBox* isPublic = nullptr;
    QCheckBox* commonReply = nullptr;
    void fill(AddStepRequest& r) const;
    // A copy recipient adds auxiliary steps only: "添加为辅审环节" ticked and fixed.
    void fixAuxiliary(bool fixed);
};

// The add-step panel Picture6(5): the picked step, its position Text10(0),
// "审批或需回复环节" Check1, "添加为辅审环节" Check2, "辅审流程公开" Check6,
// "辅审流程作为统一回复流程" Check13, "确定" Label1(84) and "取消" Label1(85).
class AddStepPanel : public QWidget {
public:
    AddStepPanel(shell::Session& session, std::function<void()> confirm, QWidget* parent = nullptr);

    DeskPostPicker* picker() const { return picker_; }
    void setPosition(const QString& text, bool locked);
    void fixAuxiliary(bool fixed) { checks_.fixAuxiliary(fixed); }
    // What the panel asks for; no steps before a post was picked.
    AddStepRequest request() const;

private:
    DeskPostPicker* picker_ = nullptr;
    QLineEdit* Text10_0 = nullptr;
    StepKindChecks checks_;
};

// The custom-path panel Picture6(7): the picked path Text10(2) with its
// drop-down List1 (the user's own paths) opened by Command3, the start
// position Text10(3), Check5, Check8, Check9, Check12, "确定" Label1(127)
// and "取消" Label1(126).
class PathStepPanel : public QWidget {
public:
    PathStepPanel(RouteStepService& service, std::function<void()> confirm, QWidget* parent = nullptr);

    // Lists the user's saved paths in List1.
    void fill(const QList<SavedPath>& paths);
    void setPosition(const QString& text);
    void fixAuxiliary(bool fixed) { checks_.fixAuxiliary(fixed); }
    void choose(int row);   // List1_Click
    // The chosen path's steps, read when asked.
    AddStepRequest request() const;
    QListWidget* list() const { return List1; }

private:
    RouteStepService& service_;
    QLineEdit* Text10_2 = nullptr;
    QPushButton* Command3 = nullptr;
    QListWidget* List1 = nullptr;
    QLineEdit* Text10_3 = nullptr;
    StepKindChecks checks_;
    std::optional<qint64> pathId_;
};

} // namespace documents
