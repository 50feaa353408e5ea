/*
 * Holds a document's route while it is drafted, as a list in memory whose order is the route's
 * order. The 顺序 text is derived from the position, so each method that adds, removes or moves
 * steps ends in renumber(). The form decides whether steps are numbered from 1 or all carry "0",
 * and with it the card texts and arrows. The functions in `cards` turn a list index into a grid
 * place and back.
 */
#include "documents/routes/DraftRouteSteps.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace documents {

namespace cards {

int columnsFor(int gridColumns)
{
    // At least one column, so the divisions by this value in the functions below cannot divide by
    // zero.
    return std::max(gridColumns, 1);
}

int rowsFor(int steps, int gridColumns)
{
    const int c = columnsFor(gridColumns);
    const int n = steps - 1;   // the index of the last card
    if (n <= 0)
        return 1;
    if (c < 2)
        return steps;          // one card to a row
    // The layout's own rule: never fewer rows than the cards fill, at times
    // one empty row more.
    const int q = n / (c - 1);
    // In effect n / (c - 1) rounded up. With 5 columns, 9 steps give n = 8 and 2 rows; 10 steps
    // give n = 9, q = 2, 9 % 8 = 1 and so 3 rows, although ten cards fill only two.
    if (q == 0)
        return 1;
    return n % ((c - 1) * q) != 0 ? q + 1 : q;
}

int rowOf(int index, int gridColumns)
{
    return index / columnsFor(gridColumns);
}

int columnOf(int index, int gridColumns)
{
    return index % columnsFor(gridColumns);
}

int indexAt(int row, int column, int gridColumns, int steps)
{
    const int c = columnsFor(gridColumns);
    // A column past the edge must be refused here, or it would be taken for a card of the next
    // row.
    if (row < 0 || column < 0 || column >= c)
        return -1;
    // With 5 columns, row 1 and column 2 give index 7: a card when there are 8 steps, -1 when
    // there are 7.
    const int k = row * c + column;
    return k < steps ? k : -1;
}

} // namespace cards

void DraftRouteSteps::setForm(RouteForm form)
{
    form_ = form;
    renumber();
}

void DraftRouteSteps::renumber()
{
    // Overwrites whatever order text a step brought along, so callers only have to get the list
    // order right.
    for (int i = 0; i < steps_.size(); ++i)
        steps_[i].顺序 = stepByStep() ? QString::number(i + 1) : u"0"_s;
}

void DraftRouteSteps::load(const QList<DraftRouteStep>& stored)
{
    // The stored steps must arrive in route order, as their own order texts are replaced and not
    // sorted by.
    steps_ = stored;
    renumber();
}

namespace {

// Puts the department head's post on the head-of-department step, or the
// placeholder while no head post is known.
void putHead(DraftRouteStep& step, const std::optional<PostPick>& head)
{
    if (head) {
        step.岗位 = head->岗位;
        step.岗位名称 = head->岗位名称;
        step.姓名 = head->姓名;
        step.英文名 = head->英文名;
    } else {
        step.岗位 = placeholderPost;
        step.岗位名称 = placeholderPostName;
        step.姓名.clear();
        step.英文名.clear();
    }
}

} // namespace

DraftRouteStep DraftRouteSteps::makeStep(const PostPick& post, bool needsReply) const
{
    DraftRouteStep step;
    step.部门 = post.部门;
    step.职能部门名称 = post.职能部门名称;
    step.岗位 = post.岗位;
    step.岗位名称 = post.岗位名称;
    step.姓名 = post.姓名;
    step.英文名 = post.英文名;
    step.是否主送 = needsReply ? 1 : 0;
    return step;
}

void DraftRouteSteps::setDocumentName(const std::optional<DocumentNameRules>& rules,
                                      const std::optional<std::pair<QString, QString>>& department,
                                      const std::optional<PostPick>& head,
                                      const QList<DraftRouteStep>& defaults)
{
    // Naming the document starts the route afresh: earlier steps are dropped even when there are
    // no rules. In that case the form stays as it was and the route is editable.
    steps_.clear();
    editable_ = true;
    ApprovalDocument = false;
    if (rules) {
        ApprovalDocument = rules->审批文件;
        // Only the exact text 单级 gives the parallel form; any other value means step by step.
        form_ = rules->流程类型 == u"单级"_s ? RouteForm::Parallel : RouteForm::StepByStep;
        editable_ = rules->修改路径;
        if (rules->部门主管审批) {
            DraftRouteStep first;
            first.是否主送 = 1;
            if (department) {
                first.部门 = department->first;
                first.职能部门名称 = department->second;
            }
            // A head post is used only together with its department. If either is missing the step
            // keeps the placeholder, and its 部门主管审批 mark lets changeDepartment() fill it in later.
            if (department && head) {
                putHead(first, head);
            } else {
                // Saving and sending refuse the route until the head post is settled.
                putHead(first, std::nullopt);
                first.部门主管审批 = 1;
            }
            steps_.append(first);
        }
    }
    for (const DraftRouteStep& step : defaults) {
        // Defaults follow the head's step. Their marks are cleared so that none is taken for an
        // open head step or for the displayed recipient.
        DraftRouteStep copy = step;
        copy.部门主管审批 = 0;
        copy.显示收件人 = 0;
        copy.英文名.clear();
        steps_.append(copy);
    }
    renumber();
}

bool DraftRouteSteps::changeDepartment(const QString& code, const QString& name,
                                       const std::optional<PostPick>& head)
{
    // Only a first step marked 部门主管审批 follows the department; the same code again changes nothing.
    // The mark stays set, so a further change of department replaces the post once more.
    if (steps_.isEmpty() || steps_[0].部门主管审批 == 0 || steps_[0].部门 == code)
        return false;
    DraftRouteStep& first = steps_[0];
    first.部门 = code;
    first.职能部门名称 = name;
    putHead(first, head);
    return true;
}

AddPlan DraftRouteSteps::plan(double order) const
{
    // With 3 steps, 4 or 3.5 appends, 2 inserts, and 0 or 2.5 is refused. An empty route takes any
    // order as an append.
    if (steps_.isEmpty() || order > count())
        return AddPlan::Append;
    if (order >= 1 && order == std::floor(order))
        return AddPlan::Insert;
    return AddPlan::Refuse;
}

int DraftRouteSteps::add(const PostPick& post, bool needsReply, double order)
{
    int at = count();
    switch (plan(order)) {
    case AddPlan::Append:
        break;
    case AddPlan::Insert:
        // The new step takes the place asked for, and the step that stood there and those after it
        // move down by one.
        at = int(order) - 1;
        break;
    case AddPlan::Refuse:
        return -1;
    }
    steps_.insert(at, makeStep(post, needsReply));
    renumber();
    return at;
}

void DraftRouteSteps::addParallel(const QList<PostPick>& posts, bool needsReply)
{
    for (const PostPick& post : posts)
        steps_.append(makeStep(post, needsReply));
    renumber();
}

QString DraftRouteSteps::presetOrder() const
{
    if (!stepByStep())
        return u"0"_s;
    // With 3 steps this offers "3", which plan() reads as an insert before the last step, not as
    // an append.
    return QString::number(std::max(count(), 1));
}

bool DraftRouteSteps::addSaved(const QList<SavedRouteStep>& pathSteps, bool overwrite)
{
    // Tested before the overwrite, so an empty saved path leaves the present route untouched.
    if (pathSteps.isEmpty())
        return false;
    if (overwrite)
        steps_.clear();
    // Line breaks are taken out of codes and names of department and post; the approver's names
    // pass unchanged.
    const auto oneLine = [](QString text) { return text.remove(u"\r\n"_s); };
    for (const SavedRouteStep& s : pathSteps)
        steps_.append(makeStep({oneLine(s.departmentCode), oneLine(s.departmentName), oneLine(s.postCode),
                                oneLine(s.postName), s.approverName, s.approverEnglishName},
                               true));
    renumber();
    return true;
}

void DraftRouteSteps::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    steps_.removeAt(index);
    renumber();
}

bool DraftRouteSteps::orderInRange(double order) const
{
    // Whole numbers from 1 to the count; an empty route has no valid order.
    return order >= 1 && order <= count() && order == std::floor(order);
}

QString DraftRouteSteps::rangeMessage() const
{
    return u"流转环节号只能在1 到 "_s + QString::number(count()) + u"范围内，请核对流转环节号"_s;
}

void DraftRouteSteps::store(int index, const PostPick& post, bool needsReply, bool recipient, double order)
{
    if (index < 0 || index >= count())
        return;
    DraftRouteStep& step = steps_[index];
    step.部门 = post.部门;
    step.职能部门名称 = post.职能部门名称;
    step.岗位 = post.岗位;
    step.岗位名称 = post.岗位名称;
    step.姓名 = post.姓名;
    step.英文名 = post.英文名;
    step.是否主送 = needsReply ? 1 : 0;
    if (recipient) {
        // At most one step is the displayed recipient, so all marks are cleared before this one is
        // set.
        for (DraftRouteStep& other : steps_)
            other.显示收件人 = 0;
    }
    step.显示收件人 = recipient ? 1 : 0;
    // Moving comes last because `step` refers to a list element. Order 3 for index 0 moves it to
    // index 2; an order out of range keeps the place, yet the other fields are stored.
    if (stepByStep() && orderInRange(order) && int(order) - 1 != index)
        steps_.move(index, int(order) - 1);
    renumber();
}

void DraftRouteSteps::setAllNeedReply(bool needsReply)
{
    for (DraftRouteStep& step : steps_)
        step.是否主送 = needsReply ? 1 : 0;
}

int DraftRouteSteps::find(const QString& department, const QString& post, const QString& holder) const
{
    for (int i = 0; i < steps_.size(); ++i) {
        const DraftRouteStep& s = steps_.at(i);
        // An empty criterion matches any step, so three empty ones find the first step. The others
        // must all be contained in the same step.
        if ((department.isEmpty() || s.职能部门名称.contains(department, Qt::CaseSensitive))
            && (post.isEmpty() || s.岗位名称.contains(post, Qt::CaseSensitive))
            && (holder.isEmpty() || s.姓名.contains(holder, Qt::CaseSensitive)))
            return i;
    }
    return -1;
}

QString DraftRouteSteps::cardText(int index) const
{
    // The index must be valid: unlike remove() and store(), this does not check it.
    const DraftRouteStep& s = steps_.at(index);
    const QString word = s.是否主送 == 1 ? (ApprovalDocument ? u"审批环节"_s : u"需回复"_s)
                                         : (ApprovalDocument ? u"非审批环节"_s : u"不需回复"_s);
    QStringList lines;
    if (stepByStep())
        lines << u"    [ "_s + QString::number(index + 1) + u" ]"_s;
    for (const QString& line : {s.职能部门名称, s.岗位名称, s.姓名, word})
        lines << u"    "_s + line;
    return lines.join(u'\n');
}

CardPicture DraftRouteSteps::cardPicture(int index) const
{
    const bool blue = steps_.at(index).显示收件人 != 0;
    // An arrow points on to a next step, so the last card and all cards of a parallel route have
    // none.
    const bool arrow = stepByStep() && index < count() - 1;
    if (blue)
        return arrow ? CardPicture::BlueArrow : CardPicture::Blue;
    return arrow ? CardPicture::GreenArrow : CardPicture::Green;
}

} // namespace documents
