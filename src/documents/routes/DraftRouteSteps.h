#pragma once

#include "documents/routes/SavedRouteService.h"

#include <QList>
#include <QString>

#include <optional>

namespace documents {

// One step of a document's planned route: a department and a post, with the
// marks the route editor sets on it.
struct DraftRouteStep {
    QString 顺序;            // "1", "2", ... on a step-by-step route, "0" on a parallel one
    QString 部门;            // department code
    QString 职能部门名称;
    QString 岗位;            // post code, or "Z" while the head-of-department post is open
    QString 岗位名称;
    QString 姓名;            // the post holder's name; empty for a vacant post
    int 是否主送 = 0;        // 1: approval step (approval document) / reply required
    int 部门主管审批 = 0;    // 1: the drafter's head-of-department step, always the first
    QString 英文名;
    int 显示收件人 = 0;      // 1: shown as recipient; at most one step has it

    bool operator==(const DraftRouteStep&) const = default;
};

// The post placeholder of a head-of-department step still to be settled, and
// what the route shows as its post name.
inline const QString placeholderPost = QStringLiteral("Z");
inline const QString placeholderPostName = QStringLiteral("请确定主管岗位");

// A post picked in the department and post tree, or held by a saved path's
// step, or found as a department's head post: everything a step shows.
struct PostPick {
    QString 部门;
    QString 职能部门名称;
    QString 岗位;
    QString 岗位名称;
    QString 姓名;
    QString 英文名;
    bool operator==(const PostPick&) const = default;
};

// The route rules of a document name (XZ文件名称); Null columns read as
// false / empty.
struct DocumentNameRules {
    bool 修改路径 = false;
    QString 流程类型;       // "单级": parallel; anything else: step by step
    bool 部门主管审批 = false;
    bool 审批文件 = false;
};

// The two forms of a route: every step after the one before it, or all at once.
enum class RouteForm { StepByStep, Parallel };   // 逐级流转, 平行流转

// How the cards of a route are laid out on a grid of a given column count.
// The grid is given at least one column; with fewer than two a card fills
// a row of its own.
namespace cards {
int columnsFor(int gridColumns);
// Rows the grid is given for `steps` cards: one at least, and never fewer
// than the cards need.
int rowsFor(int steps, int gridColumns);
int rowOf(int index, int gridColumns);
int columnOf(int index, int gridColumns);
// The index of the card at (row, column), or -1 for a cell after the last card.
int indexAt(int row, int column, int gridColumns, int steps);
}

// The card pictures: a green or blue band (blue marks the recipient), with or
// without the arrow towards the next step.
enum class CardPicture { GreenArrow = 0, Green = 1, BlueArrow = 2, Blue = 3 };

// What an add on a step-by-step route will do with the order number typed.
enum class AddPlan {
    Append,    // the route is empty or the number lies after its last step
    Insert,    // a whole number from 1 to the number of steps: ask first
    Refuse,    // no position matches the number
};

// The planned route of the document being drafted, as the drafting box keeps
// it: the ordered steps with the route form and the approval-document flag.
// The order numbers always follow the positions shown: every change
// renumbers the steps ("1", "2", ... step by step, "0" in parallel).
class DraftRouteSteps {
public:
    const QList<DraftRouteStep>& steps() const { return steps_; }
    int count() const { return int(steps_.size()); }
    const DraftRouteStep& at(int index) const { return steps_.at(index); }
    // The route holds steps.
    bool RouteLoaded() const { return !steps_.isEmpty(); }

    bool ApprovalDocument = false;
    RouteForm form() const { return form_; }
    // Switching the form renumbers the steps for the new form.
    void setForm(RouteForm form);
    bool stepByStep() const { return form_ == RouteForm::StepByStep; }

    // Empties the route (a new draft, a fresh document name).
    void clear() { steps_.clear(); }

    // A stored route read back on reopening a document, in its stored order.
    void load(const QList<DraftRouteStep>& stored);

    // The route of a freshly picked document name: the head-of-department
    // step first when the rules ask for one, then the default steps. Without
    // rules the form stays and no head step is made. `department` is the
    // document's department (code, name), none when the drafter has none;
    // `head` its current head post, none when it has none.
    void setDocumentName(const std::optional<DocumentNameRules>& rules,
                         const std::optional<std::pair<QString, QString>>& department,
                         const std::optional<PostPick>& head, const QList<DraftRouteStep>& defaults);
    // Whether the route may be changed, as the last document name said.
    bool editable() const { return editable_; }

    // The drafter moved the document to another department: a head step
    // still open takes that department's head post (or the placeholder).
    // Answers whether step 1 changed.
    bool changeDepartment(const QString& code, const QString& name, const std::optional<PostPick>& head);

    // Adding posts picked in the tree. Step by step: one post at the
    // position `order` (counted from 1), as plan() says. In parallel: every
    // post appended. Answers the position of the (first) new step.
    AddPlan plan(double order) const;
    int add(const PostPick& post, bool needsReply, double order);
    void addParallel(const QList<PostPick>& posts, bool needsReply);
    // The order number an add panel offers: the last step's, "0" in parallel.
    QString presetOrder() const;

    // Adding a saved path's steps, behind the route or in place of it, each
    // an approval / reply step. Answers false, and changes nothing, for a
    // path without steps.
    bool addSaved(const QList<SavedRouteStep>& pathSteps, bool overwrite);

    void remove(int index);
    // Whether `order` is a step number the step panel may move a step to.
    bool orderInRange(double order) const;
    QString rangeMessage() const;
    // Stores the step panel into step `index`: its post, its marks, and on a
    // step-by-step route its new position `order` (from 1).
    void store(int index, const PostPick& post, bool needsReply, bool recipient, double order);
    // Every step an approval / reply step or none.
    void setAllNeedReply(bool needsReply);

    // The first step whose department, post and holder contain the texts
    // given (empty texts match anything); -1 when none does.
    int find(const QString& department, const QString& post, const QString& holder) const;

    // The card of step `index`: its lines and its picture.
    QString cardText(int index) const;
    CardPicture cardPicture(int index) const;

private:
    DraftRouteStep makeStep(const PostPick& post, bool needsReply) const;
    void renumber();

    QList<DraftRouteStep> steps_;
    RouteForm form_ = RouteForm::StepByStep;
    bool editable_ = true;
};

} // namespace documents
