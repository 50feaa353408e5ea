/*
 * Builds two entry panels that collect what is needed to add steps to a document's route, one for
 * a single picked post and one for a saved path. Neither changes the route itself: the confirm
 * label calls the callback given at construction, and request() hands out the steps, position and
 * ticks. Both share a block of four ticks, which fills the same AddStepRequest fields from check
 * boxes with different object names.
 */
#include "documents/desk/DeskStepPanels.h"
#include "documents/viewer/ActionBarLook.h"

#include "documents/desk/DeskPostPicker.h"
#include "platform/controls/ActionLabel.h"
#include "platform/focus/ItemChoice.h"
#include "common/DepartmentTree.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

QCheckBox* stepPanelCheck(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

void addStepKindChecks(QGridLayout* grid, int row, const StepKindChecks& c)
{
    grid->addWidget(c.main, row, 0);
    grid->addWidget(c.auxiliary, row, 1);
    grid->addWidget(c.isPublic, row, 2);
    grid->addWidget(c.commonReply, row, 3);
}

platform::ActionLabel* stepPanelLabel(int index, const QString& caption, std::function<void()> onClick,
                                      QWidget* parent)
{
    auto* label = new platform::ActionLabel(caption, std::move(onClick), parent);
    label->setObjectName(u"Label1(%1)"_s.arg(index));
    applyBarLook(*label, index);
    return label;
}

const QString stepPanelHelp =
    u"辅审环节是一种为您提供参考意见的审阅环节，该种环节将插入在您的环节前面，这种环节只能提供审\n"
    "批的建议。非辅审环节将只能添加在您的后面。默认是最后位置，您也可以指定插入位置。"_s;

// The help under a step panel's choices, wrapped where the panel is narrow.
QLabel* stepPanelHelpLabel(QWidget* parent)
{
    auto* label = new QLabel(stepPanelHelp, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// names gives the object names in the order main, auxiliary, isPublic, commonReply; a list too
// short leaves the rest with an empty name, as value() does not fail.
StepKindChecks::StepKindChecks(const QStringList& names, QWidget* parent)
    : main(stepPanelCheck(names.value(0), u"审批或需回复环节"_s, parent)),
      auxiliary(stepPanelCheck(names.value(1), u"添加为辅审环节"_s, parent)),
      isPublic(stepPanelCheck(names.value(2), u"辅审流程公开"_s, parent)),
      commonReply(stepPanelCheck(names.value(3), u"辅审流程作为统一回复流程"_s, parent))
{
}

void StepKindChecks::fill(AddStepRequest& r) const
{
    r.auxiliary = auxiliary->isChecked();
    r.mainRecipient = main->isChecked();
    r.isPublic = isPublic->isChecked();
    r.commonReply = commonReply->isChecked();
}

// Releasing also unticks: fixAuxiliary(false) clears a tick the user set, besides making the box
// editable again.
void StepKindChecks::fixAuxiliary(bool fixed)
{
    auxiliary->setChecked(fixed);
    auxiliary->setEnabled(!fixed);
}

AddStepPanel::AddStepPanel(shell::Session& session, std::function<void()> confirm, QWidget* parent)
    : QWidget(parent), picker_(new DeskPostPicker(session, this)), Text10_0(new QLineEdit(this)),
      checks_({u"Check1"_s, u"Check2"_s, u"Check6"_s, u"Check13"_s}, this)
{
    setObjectName(u"Picture6(5)"_s);
    Text10_0->setObjectName(u"Text10(0)"_s);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"流转环节"_s, this), 0, 0);
    grid->addWidget(picker_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(u"添加环节序号"_s, this), 1, 0);
    grid->addWidget(Text10_0, 1, 1);
    addStepKindChecks(grid, 2, checks_);
    grid->addWidget(stepPanelHelpLabel(this), 3, 0, 1, 4);
    grid->addWidget(stepPanelLabel(84, u"确定"_s, std::move(confirm), this), 4, 2);
    // Nothing entered is reset here, so replacing the picked post, position or ticks is up to the
    // code that shows the panel again.
    grid->addWidget(stepPanelLabel(85, u"取消"_s, [this] {
        hide();
        picker_->tree()->hide();
    }, this), 4, 3);
}

void AddStepPanel::setPosition(const QString& text, bool locked)
{
    Text10_0->setText(text);
    Text10_0->setReadOnly(locked);
}

// Holds one step at most. The position goes out as the text typed, without being checked for a
// number here.
AddStepRequest AddStepPanel::request() const
{
    AddStepRequest r;
    if (const auto p = picker_->picked())
        r.steps = {*p};
    r.nothingPicked = r.steps.isEmpty();
    checks_.fill(r);
    r.position = Text10_0->text();
    return r;
}

PathStepPanel::PathStepPanel(RouteStepService& service, std::function<void()> confirm, QWidget* parent)
    : QWidget(parent), service_(service), Text10_2(new QLineEdit(this)), Command3(new QPushButton(u"…"_s, this)),
      List1(new QListWidget(this)), Text10_3(new QLineEdit(this)),
      checks_({u"Check5"_s, u"Check8"_s, u"Check9"_s, u"Check12"_s}, this)
{
    setObjectName(u"Picture6(7)"_s);
    Text10_2->setObjectName(u"Text10(2)"_s);
    Text10_2->setReadOnly(true);
    Command3->setObjectName(u"Command3"_s);
    List1->setObjectName(u"List1"_s);
    List1->hide();
    Text10_3->setObjectName(u"Text10(3)"_s);
    auto* grid = new QGridLayout(this);
    grid->addWidget(List1, 0, 1, 1, 2);
    grid->addWidget(new QLabel(u"自定义流转环节"_s, this), 1, 0);
    grid->addWidget(Text10_2, 1, 1);
    grid->addWidget(Command3, 1, 2);
    grid->addWidget(new QLabel(u"插入环节起始序号"_s, this), 2, 0);
    grid->addWidget(Text10_3, 2, 1);
    addStepKindChecks(grid, 3, checks_);
    grid->addWidget(stepPanelHelpLabel(this), 4, 0, 1, 4);
    // The callback runs before the list closes; the panel itself stays open unless the callback
    // hides it.
    grid->addWidget(stepPanelLabel(127, u"确定"_s, [this, confirm = std::move(confirm)] {
        confirm();
        List1->hide();
    }, this), 5, 2);
    grid->addWidget(stepPanelLabel(126, u"取消"_s, [this] {
        hide();
        List1->hide();
    }, this), 5, 3);
    // Works as a drop-down: the same button opens and closes the list, and focus moves into it on
    // opening so that the keys reach the entries.
    connect(Command3, &QPushButton::clicked, this, [this] {
        List1->setVisible(!List1->isVisible());
        List1->raise();
        if (List1->isVisible())
            List1->setFocus();
    });
    platform::onPicked(List1, this, [this](const QModelIndex& i) { choose(i.row()); });
}

// Replaces the list entries; the chosen path in Text10_2 and pathId_ is set in choose.
void PathStepPanel::fill(const QList<SavedPath>& paths)
{
    List1->clear();
    for (const SavedPath& p : paths) {
        auto* item = new QListWidgetItem(p.name, List1);
        // The id travels with the item, so choose need not look a path up by its name.
        item->setData(Qt::UserRole, p.id);
    }
}

void PathStepPanel::setPosition(const QString& text)
{
    Text10_3->setText(text);
}

// A row outside the list gives no item, and the earlier choice stays.
void PathStepPanel::choose(int row)
{
    const QListWidgetItem* item = List1->item(row);
    if (!item)
        return;
    Text10_2->setText(item->text());
    pathId_ = item->data(Qt::UserRole).toLongLong();
    List1->hide();
}

// Asks the service for the steps on each call and keeps nothing from an earlier one; whatever the
// service throws reaches the caller.
AddStepRequest PathStepPanel::request() const
{
    AddStepRequest r;
    if (pathId_)
        r.steps = service_.pathSteps(*pathId_);
    // Judged by the choice and not by the steps: a chosen path without steps gives an empty list
    // with nothingPicked false, a pair the add-step panel never reports.
    r.nothingPicked = !pathId_;
    r.fromPath = true;
    checks_.fill(r);
    r.position = Text10_3->text();
    return r;
}

} // namespace documents
