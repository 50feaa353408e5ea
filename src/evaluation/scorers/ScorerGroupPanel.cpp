/*
 * Builds and runs the setup panel of one scorer group, whose name picks the control names and some
 * of the behaviour. Scorers are read from the service into a grid, and a key on each row keeps the
 * ID and region that later edits and deletions use. Choosing a row copies it into the boxes and
 * notes it in shownRow_; confirming then updates that row, or appends a new one while the add
 * button is in its adding state. The service is called before the grid changes, so a failed call
 * leaves the shown rows alone. Suggested weights and totals are worked out from the grid's rows,
 * not from a fresh read.
 */
#include "evaluation/scorers/ScorerGroupPanel.h"

#include "evaluation/setup/SetupAccess.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;
using platform::FlexGrid;
using platform::named;
using platform::placeTwips;

namespace evaluation::scorers {

namespace {

// namesOf fills this by position, so a field added or moved here has to be added or moved in both
// of its lists.
struct PanelNames {
    QString frame, heading, dept, deptButton, posts, choice, choiceButton, choiceList, regions, deptGrid, weight,
        parts, scorers, add, ok, del;
};

PanelNames namesOf(const QString& group)
{
    // 上评 gets the first set of names; any other group falls through to the second.
    if (group == groups::上评)
        return {u"Picture3"_s, u"上评组评分部门及岗位设置"_s, u"Text4"_s, u"Command6"_s, u"Combo1"_s, u"Text5"_s,
                u"Command5"_s, u"List1"_s, u"Combo8"_s, u"MSFlexGrid2"_s, u"Text6"_s, u"Text3"_s, u"MS1"_s,
                u"Cmd_Add"_s, u"Cmd_Ok"_s, u"Cmd_Del"_s};
    return {u"Picture5"_s, u"下评组评分部门及岗位设置"_s, u"Text10"_s, u"Command11"_s, u"Combo5"_s, u"Text11"_s,
            u"Command12"_s, u"List2"_s, u"Combo7"_s, u"MSFlexGrid4"_s, u"Text9"_s, u"Text12"_s, u"MSFlexGrid5"_s,
            u"Command13"_s, u"Command14"_s, u"Command15"_s};
}

// The scorer grid's columns; the region's departments, the region and the
// scorer's ID are hidden. Each row also carries them as its key.
enum class ScorerCol { Number, Department, Post, Choice, Weight, Objects, Region, Id, Count };
// The order of ScorerCol matters: Count sizes the grid, and the constructor sets widths for Number
// to Weight and hides Objects to Id as two unbroken ranges.
constexpr int col(ScorerCol c) { return int(c); }

// The key a scorer row carries: the scorer's ID and, for a region's scorer,
// the region group's ID (as text, empty for none) and its departments.
struct ScorerRowKey {
    qint64 id = 0;
    QString region;
    QString objects;
};
// A row without a key yields a default one, with ID 0 and empty texts, because QVariant::value
// falls back to a default-constructed value.
ScorerRowKey scorerKey(const FlexGrid* grid, int row) { return grid->rowKey(row).value<ScorerRowKey>(); }

} // namespace

QLabel* panelLabel(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    placeTwips(l, left, top, width, height);
    return l;
}

QLabel* panelHeading(QWidget* parent, const QString& text)
{
    QLabel* l = panelLabel(parent, text, 120, 60, 6000, 300);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

QPushButton* panelAddButton(QWidget* parent, const QString& name)
{
    return named(new QPushButton(u"新增"_s, parent), name);
}

bool isAdding(const QPushButton* add)
{
    // The caption is the adding state itself, with no flag beside it, so this text and the one in
    // setAdding must stay identical.
    return add->text() == u"取消新增"_s;
}

void setAdding(QPushButton* add, bool adding)
{
    add->setText(adding ? u"取消新增"_s : u"新增"_s);
}

Mark ScorerSetupContext::markOf(const FlexGrid* grid, int row) const
{
    // A mark is recognised by the identity of the picture in the cell, not by its pixels, so marks
    // must be set through setMark with the shared pictures. The index in marks is the value of
    // Mark, and a cell holding none of the three counts as Free.
    const qint64 key = grid->gridModel()->cellPicture(row, col(DeptCol::Mark)).cacheKey();
    for (int i = 0; i < 3; ++i) {
        if (marks[i].cacheKey() == key)
            return Mark(i);
    }
    return Mark::Free;
}

void ScorerSetupContext::setMark(FlexGrid* grid, int row, Mark m) const
{
    grid->setCellPicture(row, col(DeptCol::Mark), mark(m));
    grid->setCellPictureAlignment(row, col(DeptCol::Mark), platform::gridAlign::centreCentre);
}

ScorerGroupPanel::ScorerGroupPanel(const QString& group, ScorerSetupContext& context, QWidget* parent)
    : QFrame(parent), group_(group), c_(context)
{
    const PanelNames n = namesOf(group);
    setObjectName(n.frame);
    setFrameShape(QFrame::Box);
    panelHeading(this, n.heading);

    panelLabel(this, u"打分部门"_s, 120, 480, 900);
    dept_ = named(new QLineEdit(this), n.dept);
    dept_->setReadOnly(true);
    placeTwips(dept_, 1020, 420, 2700, 315);
    deptButton_ = named(new QPushButton(u"..."_s, this), n.deptButton);
    placeTwips(deptButton_, 3750, 420, 375, 315);
    panelLabel(this, u"打分岗位"_s, 4320, 480, 900);
    posts_ = named(new QComboBox(this), n.posts);
    placeTwips(posts_, 5220, 420, 3900, 315);

    panelLabel(this, u"对象选择"_s, 120, 900, 900);
    choice_ = named(new QLineEdit(this), n.choice);
    choice_->setReadOnly(true);
    placeTwips(choice_, 1020, 840, 1500, 315);
    choiceButton_ = named(new QPushButton(u"..."_s, this), n.choiceButton);
    placeTwips(choiceButton_, 2550, 840, 375, 315);
    panelLabel(this, u"区域选择"_s, 3120, 900, 900);
    regions_ = named(new QComboBox(this), n.regions);
    placeTwips(regions_, 4020, 840, 2700, 315);
    panelLabel(this, u"权重"_s, 6900, 900, 500);
    weight_ = named(new QLineEdit(u"100"_s, this), n.weight);
    placeTwips(weight_, 7440, 840, 900, 315);
    panelLabel(this, u"%"_s, 8370, 900, 200);

    const QString partCaptions[4] = {u"全部"_s, u"本部门"_s, u"区域"_s, u"权重合计"_s};
    for (int i = 0; i < 4; ++i) {
        panelLabel(this, partCaptions[i], 120 + i * 2250, 1320, 800);
        // The box names carry an index: for 上评 they run from "Text3(0)" to "Text3(3)".
        parts_[i] = named(new QLineEdit(this), n.parts + u'(' + QString::number(i) + u')');
        placeTwips(parts_[i], 920 + i * 2250, 1260, 1000, 315);
        // The fourth box is left out because it shows the sum that partsChanged writes.
        if (i < 3)
            connect(parts_[i], &QLineEdit::textChanged, this, [this] { partsChanged(); });
    }
    parts_[3]->setReadOnly(true);

    deptGrid_ = named(new FlexGrid(this), n.deptGrid);
    placeTwips(deptGrid_, 120, 1740, 3000, 4500);
    deptGrid_->setCols(col(DeptCol::Count));
    deptGrid_->setRows(1);
    deptGrid_->setFormatString(u"^选 |^对象所属部门                  |"_s);
    deptGrid_->setColWidth(col(DeptCol::Mark), 360);
    deptGrid_->setColWidth(col(DeptCol::Department), 2500);
    deptGrid_->setColWidth(col(DeptCol::MarkedBy), 0);
    scorers_ = named(new FlexGrid(this), n.scorers);
    placeTwips(scorers_, 3240, 1740, 5900, 4500);
    scorers_->setCols(col(ScorerCol::Count));
    scorers_->setRows(1);
    scorers_->setFormatString(u"^序 |^部门名称            |^岗位名称                |^对象选择   |>权重    |||"_s);
    const int widths[] = {360, 1700, 1900, 1000, 700};
    // widths has exactly one entry for each column from Number to Weight; a column put in between
    // needs its own width, or the loop reads past the array.
    for (int c = col(ScorerCol::Number); c <= col(ScorerCol::Weight); ++c)
        scorers_->setColWidth(c, widths[c]);
    for (int c = col(ScorerCol::Objects); c <= col(ScorerCol::Id); ++c)
        scorers_->setColWidth(c, 0);
    scorers_->setSelectionMode(1);
    for (FlexGrid* g : {deptGrid_, scorers_})
        for (int c = 0; c < g->cols(); ++c)
            g->setColAlignment(c, platform::gridAlign::centreCentre);

    add_ = panelAddButton(this, n.add);
    placeTwips(add_, 3240, 6420, 1100, 375);
    ok_ = named(new QPushButton(u"确定"_s, this), n.ok);
    placeTwips(ok_, 4500, 6420, 1100, 375);
    del_ = named(new QPushButton(u"删除"_s, this), n.del);
    placeTwips(del_, 5760, 6420, 1100, 375);
    ok_->setEnabled(false);
    del_->setEnabled(false);

    choiceList_ = named(new QListWidget(this), n.choiceList);
    choiceList_->addItems({choices::全部对象, choices::本部门对象, choices::区域对象});
    placeTwips(choiceList_, 1020, 1170, 1900, 900);
    choiceList_->hide();

    // Whatever changes the department text refills the posts at once, so code that sets both must
    // set the department first and pick the post afterwards.
    connect(dept_, &QLineEdit::textChanged, this, [this] { fillPosts(); });
    connect(deptButton_, &QPushButton::clicked, this, [this] { c_.openDepartmentPicker(group_); });
    connect(choiceButton_, &QPushButton::clicked, this, [this] {
        // The list opens over the part boxes and the department grid, so it is raised when
        // toggled.
        choiceList_->setVisible(!choiceList_->isVisible());
        choiceList_->clearSelection();
        choiceList_->raise();
    });
    platform::onRowChosen(choiceList_, this, [this](int row) {
        // A choice reported while the list is hidden, or for a row without an item, changes
        // nothing.
        if (choiceList_->isVisible() && choiceList_->item(row))
            choicePicked(choiceList_->item(row)->text());
    });
    connect(regions_, &QComboBox::activated, this, [this] { regionPicked(); });
    connect(add_, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(ok_, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(del_, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(scorers_, &FlexGrid::rowChosen, this, [this](int row) { scorerClicked(row); });
    if (!superior()) {
        connect(deptGrid_, &FlexGrid::cellActivated, this, [this](int row, int) { departmentGridClicked(row); });
        platform::onEnterKey(parts_[0], [this] { autoWeights(); });
    }
}

bool ScorerGroupPanel::adding() const { return isAdding(add_); }

void ScorerGroupPanel::setDepartments(const QStringList& departments)
{
    // Cutting back to the header first lets a second call replace the departments instead of
    // adding to them.
    deptGrid_->setRows(1);
    for (const QString& d : departments) {
        deptGrid_->setRows(deptGrid_->rows() + 1);
        deptGrid_->setTextMatrix(deptGrid_->rows() - 1, col(DeptCol::Department), d);
    }
}

void ScorerGroupPanel::setDepartmentCaption(const QString& caption)
{
    deptGrid_->setTextMatrix(0, col(DeptCol::Department), caption);
}

void ScorerGroupPanel::setRegions(const QList<QPair<QString, qint64>>& entries)
{
    // A region picked before keeps its pick while it is still listed (a new
    // region saved in the region panel leaves the pick alone).
    const QVariant picked = regions_->currentIndex() >= 0 ? regions_->currentData() : QVariant();
    regions_->clear();
    for (const auto& e : entries)
        regions_->addItem(e.first, e.second);
    // The pick is found again by region ID, since a deletion can shift the positions. findData
    // gives -1 for a region that is gone, which leaves nothing picked.
    regions_->setCurrentIndex(picked.isValid() ? regions_->findData(picked) : -1);
}

void ScorerGroupPanel::setDepartment(const QString& text) { dept_->setText(text); }

void ScorerGroupPanel::enter()
{
    if (superior())
        return;
    ok_->setEnabled(false);
    del_->setEnabled(false);
    deptButton_->hide();
    choiceButton_->hide();
    setAdding(add_, false);
}

void ScorerGroupPanel::fillPosts()
{
    posts_->clear();
    // An empty department leaves the post list empty, so clearing dept_ clears the posts too.
    if (dept_->text().isEmpty())
        return;
    c_.report->run([&] {
        for (const PostEntry& p : c_.service->posts(setup::entryCode(dept_->text())))
            posts_->addItem(p.text());
    });
    // Qt selects the first item added to an empty combo box. Dropping that selection makes the
    // user choose, and okClicked refuses to save without a chosen post.
    posts_->setCurrentIndex(-1);
}

void ScorerGroupPanel::信息刷新()
{
    dept_->clear();
    choice_->clear();
    posts_->setCurrentIndex(-1);
    weight_->setText(u"100"_s);
    if (!superior())
        parts_[0]->setText(u"0"_s);
    try {
        // value(i) gives an empty text where the stored list is shorter than three, so a missing
        // part blanks its box. Each changed box also updates the total through partsChanged.
        if (const std::optional<QStringList> parts = c_.service->composition(c_.item, group_))
            for (int i = 0; i < 3; ++i)
                parts_[i]->setText(parts->value(i));
        deptGrid_->hide();
        for (int row = 1; row < deptGrid_->rows(); ++row) {
            c_.setMark(deptGrid_, row, Mark::Free);
            deptGrid_->setTextMatrix(row, col(DeptCol::MarkedBy), QString());
        }
        deptGrid_->show();
        fillScorers();
    } catch (const platform::AppError& e) {
        // The grids hidden while they filled are shown again before the box.
        deptGrid_->show();
        scorers_->show();
        c_.report->show(e);
    }
}

void ScorerGroupPanel::fillScorers()
{
    scorers_->setRows(1);
    // Row numbers of the old list no longer hold. They are dropped before the service is asked, so
    // a failed read leaves an empty list with no row shown.
    shownRow_ = -1;
    scorers_->hide();
    const QList<ScorerRow> rows = c_.service->scorers(c_.item, group_);
    for (const ScorerRow& r : rows) {
        const int row = scorers_->rows();
        scorers_->setRows(row + 1);
        scorers_->setTextMatrix(row, col(ScorerCol::Number), QString::number(row));
        scorers_->setTextMatrix(row, col(ScorerCol::Department), r.部门代号 + u' ' + r.部门名称);
        scorers_->setTextMatrix(row, col(ScorerCol::Post), r.岗位代号 + u' ' + r.岗位名称);
        // A scorer without a stored weight shows a blank cell rather than 0.
        scorers_->setTextMatrix(row, col(ScorerCol::Weight),
                                r.权重.isValid() ? ScorerService::plain(r.权重.toDouble()) : QString());
        if (!r.对象选择.isEmpty())
            scorers_->setTextMatrix(row, col(ScorerCol::Choice), choices::shown(r.对象选择));
        // No region becomes an empty text, which scorerClicked takes as the sign to look for the
        // region by its departments instead.
        const QString region = r.对象组ID ? QString::number(*r.对象组ID) : QString();
        scorers_->setTextMatrix(row, col(ScorerCol::Objects), r.对象);
        scorers_->setTextMatrix(row, col(ScorerCol::Region), region);
        scorers_->setTextMatrix(row, col(ScorerCol::Id), QString::number(r.id));
        // Later steps take the ID and the region from this key, not from the hidden cells, so a
        // change to either has to be written to both.
        scorers_->setRowKey(row, QVariant::fromValue(ScorerRowKey{r.id, region, r.对象}));
    }
    scorers_->show();
}

// Copies the scorer rows without the header, so grid row n is entry n - 1; okClicked counts on
// that when it replaces the edited weight. The region comes from the row key.
QList<ListedScorer> ScorerGroupPanel::listed(const FlexGrid* grid)
{
    QList<ListedScorer> rows;
    for (int row = 1; row < grid->rows(); ++row)
        rows.append({grid->textMatrix(row, col(ScorerCol::Department)), grid->textMatrix(row, col(ScorerCol::Choice)),
                     grid->textMatrix(row, col(ScorerCol::Weight)),
                     scorerKey(grid, row).region});
    return rows;
}

double ScorerGroupPanel::部门区域权重(const FlexGrid* grid, const QString& department, const QString& choice,
                                      const QString& regionId)
{
    return ScorerService::部门区域权重(listed(grid), department, choice, regionId);
}

double ScorerGroupPanel::全部对象权重(const FlexGrid* grid) { return ScorerService::全部对象权重(listed(grid)); }

QString ScorerGroupPanel::区域对象() const
{
    QStringList chosen;
    for (int row = 1; row < deptGrid_->rows(); ++row) {
        // Chosen departments are joined in grid order with '|', for example "A|B", the same form
        // the region lists use.
        if (c_.markOf(deptGrid_, row) == Mark::Chosen)
            chosen.append(deptGrid_->textMatrix(row, col(DeptCol::Department)));
    }
    return chosen.join(u'|');
}

void ScorerGroupPanel::MarkRegionMembers()
{
    const int index = regions_->currentIndex();
    // The picker's index is used on RegionDeptLists, so both must keep the same order. With no
    // pick, or an index beyond the lists, the member list is empty and every row below is set
    // Free.
    const QStringList members =
        index >= 0 && index < c_.RegionDeptLists.size() ? c_.RegionDeptLists[index].split(u'|') : QStringList();
    deptGrid_->hide();
    for (int row = 1; row < deptGrid_->rows(); ++row)
        c_.setMark(deptGrid_, row,
                   members.contains(deptGrid_->textMatrix(row, col(DeptCol::Department))) ? Mark::Chosen : Mark::Free);
    deptGrid_->show();
}

void ScorerGroupPanel::regionPicked()
{
    MarkRegionMembers();
    // A new scorer is offered what is left of 100: if the listed weights for this department,
    // choice and region come to 70, the box gets 30. An existing scorer keeps its own weight.
    if (adding() && regions_->currentIndex() >= 0)
        weight_->setText(ScorerService::plainTotal(
            100 - 部门区域权重(scorers_, dept_->text(), choice_->text(), regions_->currentData().toString())));
}

void ScorerGroupPanel::addClicked()
{
    if (!adding()) {
        // shownRow_ keeps its old value here, so the code that confirms has to test adding()
        // before it uses that row.
        setAdding(add_, true);
        ok_->setEnabled(true);
        del_->setEnabled(false);
        posts_->clear();
        // Clearing the department runs fillPosts through textChanged, which must not find an old
        // department to refill the posts from.
        dept_->clear();
        choice_->clear();
        weight_->setText(u"100"_s);
        posts_->setCurrentIndex(-1);
        deptButton_->show();
        choiceButton_->show();
        regions_->setEnabled(true);
    } else {
        setAdding(add_, false);
        ok_->setEnabled(false);
        del_->setEnabled(false);
    }
}

void ScorerGroupPanel::choicePicked(const QString& picked)
{
    platform::MessageService& messages = c_.session->messages();
    choice_->setText(picked);
    choiceList_->hide();
    // A weight is suggested only for a new scorer, and not for the choice of all objects, whose
    // weights are added up into the first part box when saved.
    if (!adding() || picked == choices::全部对象)
        return;
    if (picked == choices::本部门对象) {
        // A part weight of 0 brings a reminder and moves the focus, but the suggestion below is
        // still made.
        if (ScorerService::value(parts_[1]->text()) == 0) {
            messages.plain(window(), u"请设置本部门对象的权重"_s);
            parts_[1]->setFocus();
        }
        // This choice has no region, so "0" is passed in its place; okClicked passes the same
        // value when it checks the total.
        weight_->setText(ScorerService::plainTotal(100 - 部门区域权重(scorers_, dept_->text(), picked, u"0"_s)));
        return;
    }
    if (ScorerService::value(parts_[2]->text()) == 0) {
        messages.plain(window(), u"请设置区域对象的权重"_s);
        parts_[2]->setFocus();
    }
    // Without a region there is no sum to subtract; regionPicked fills in the weight once one is
    // chosen.
    if (regions_->currentIndex() < 0) {
        messages.plain(window(), u"请选择区域对象"_s);
        return;
    }
    weight_->setText(ScorerService::plainTotal(
        100 - 部门区域权重(scorers_, dept_->text(), picked, regions_->currentData().toString())));
}

void ScorerGroupPanel::scorerClicked(int row)
{
    platform::WaitCursor wait;
    // Choosing a row ends adding before the row is checked, so even a click that hits no scorer
    // leaves the adding state.
    setAdding(add_, false);
    if (scorers_->rows() < 2 || row < 1 || row >= scorers_->rows())
        return;
    // okClicked and deleteClicked act on this row, so it is set together with enabling their
    // buttons.
    shownRow_ = row;
    ok_->setEnabled(true);
    del_->setEnabled(true);
    deptButton_->hide();
    choiceButton_->hide();
    dept_->setText(scorers_->textMatrix(row, col(ScorerCol::Department)));
    // Showing the same department again emits no textChanged, so the posts are not refilled and
    // the previous row's post would stay selected without this reset.
    posts_->setCurrentIndex(-1);
    const QString post = scorers_->textMatrix(row, col(ScorerCol::Post));
    if (!post.isEmpty()) {
        for (int i = 0; i < posts_->count(); ++i) {
            const QString entry = posts_->itemText(i);
            // A cell with a '[' must equal the whole entry, while one without is compared with the
            // part before the entry's '['. So "01 X" finds "01 X[Y]", but "01 X[Z]" does not.
            if (post.contains(u'[') ? entry == post : entry.section(u'[', 0, 0) == post) {
                posts_->setCurrentIndex(i);
                break;
            }
        }
    }
    choice_->setText(scorers_->textMatrix(row, col(ScorerCol::Choice)));
    weight_->setText(scorers_->textMatrix(row, col(ScorerCol::Weight)));
    if (choice_->text() == choices::区域对象) {
        regions_->setCurrentIndex(-1);
        const ScorerRowKey key = scorerKey(scorers_, row);
        const QString& regionId = key.region;
        const QString& objects = key.objects;
        if (!regionId.isEmpty()) {
            // The key keeps the ID as text, while setRegions stored it as qint64, so it is
            // converted back before the search.
            const int index = regions_->findData(qint64(ScorerService::value(regionId)));
            regions_->setCurrentIndex(index);
        } else if (!objects.isEmpty()) {
            // Without an ID the region is recognised by its department list, which must match
            // character for character; no match gives -1 and leaves no region picked.
            regions_->setCurrentIndex(int(c_.RegionDeptLists.indexOf(objects)));
        }
        // Setting the index in code does not fire activated, so regionPicked does not run and the
        // marks have to be updated here.
        MarkRegionMembers();
        regions_->setEnabled(true);
        // The region of an existing scorer is locked once found; the picker stays open only when
        // the user still has to choose one.
        if (regions_->currentIndex() < 0)
            c_.session->messages().plain(window(), u"没有选择区域对象"_s);
        else
            regions_->setEnabled(false);
    }
}

void ScorerGroupPanel::departmentGridClicked(int row)
{
    if (dept_->text().isEmpty() || deptGrid_->rows() < 2 || row < 1 || row >= deptGrid_->rows())
        return;
    const QString code = setup::entryCode(dept_->text());
    const int last = col(DeptCol::MarkedBy);
    if (c_.markOf(deptGrid_, row) == Mark::Chosen) {
        // The hidden cell keeps the code of the department that chose the row, and only that
        // department can release it: a row marked under 03 stays Chosen when clicked under 05.
        if (deptGrid_->textMatrix(row, last) == code) {
            c_.setMark(deptGrid_, row, Mark::Free);
            deptGrid_->setTextMatrix(row, last, QString());
        }
    } else {
        c_.setMark(deptGrid_, row, Mark::Chosen);
        deptGrid_->setTextMatrix(row, last, code);
    }
}

bool ScorerGroupPanel::askTotal(const QString& question, double total)
{
    // Exactly 100 passes without a question. Above that the user decides, so a total over 100 can
    // still be saved.
    if (total <= 100)
        return true;
    return c_.session->messages().show(window(), {question, platform::Icon::None, platform::Buttons::YesNo, {}})
        == platform::Answer::Yes;
}

void ScorerGroupPanel::okClicked()
{
    platform::MessageService& messages = c_.session->messages();
    if (dept_->text().isEmpty()) {
        messages.plain(window(), u"必须指定部门"_s);
        return;
    }
    if (posts_->currentIndex() < 0) {
        messages.plain(window(), u"必须指定岗位"_s);
        return;
    }
    const QString choice = choice_->text();
    if (choice.isEmpty()) {
        messages.plain(window(), u"必须确定对象范围"_s);
        return;
    }
    // A shown row beyond the end of the grid counts as no row.
    const int current = shownRow_ < scorers_->rows() ? shownRow_ : -1;
    // The sums below are taken from the grid and still contain the edited row's old weight, so it
    // is handed to totalAfterSave along with the new one. A new scorer has none to hand over.
    const std::optional<QString> editedWeight =
        adding() || current < 1 ? std::nullopt
                                : std::optional<QString>(scorers_->textMatrix(current, col(ScorerCol::Weight)));
    const QString regionId = regions_->currentIndex() >= 0 ? regions_->currentData().toString() : QString();
    if (choice == choices::本部门对象) {
        const double t = 部门区域权重(scorers_, dept_->text(), choice, u"0"_s);
        if (!askTotal(dept_->text() + u' ' + choice + u"的权重合计>100%，请核对\n是否继续保存"_s,
                      ScorerService::totalAfterSave(t, editedWeight, weight_->text())))
            return;
    } else if (choice != choices::全部对象) {
        if (regionId.isEmpty()) {
            messages.plain(window(), u"请选择区域"_s);
            return;
        }
        const double t = 部门区域权重(scorers_, dept_->text(), choice, regionId);
        if (!askTotal(regions_->currentText() + u"区域的权重合计>100%，请核对\n是否继续保存"_s,
                      ScorerService::totalAfterSave(t, editedWeight, weight_->text())))
            return;
    }
    // Outside adding, a save needs a shown row; this also keeps rows[current - 1] below from going
    // under the first entry.
    if (!adding() && current < 1)
        return;

    ScorerInput in;
    in.组别 = group_;
    in.部门代号 = setup::entryCode(dept_->text());
    in.岗位代号 = setup::entryCode(posts_->currentText());
    in.对象选择 = choices::stored(choice);
    in.权重 = weight_->text();
    const int regionIndex = regions_->currentIndex();
    const QString regionList =
        regionIndex >= 0 && regionIndex < c_.RegionDeptLists.size() ? c_.RegionDeptLists[regionIndex] : QString();
    // A region's scorer sends two lists: the departments marked in the grid and the region's own
    // list as cached.
    if (choice == choices::区域对象) {
        in.对象组ID = qint64(ScorerService::value(regionId));
        in.对象 = 区域对象();
        in.区域对象 = regionList;
    }
    // The A part is the sum of the A weights once this row is saved.
    QString partA = parts_[0]->text();
    // The change is tried on a copy of the rows, so the grid stays untouched should the save fail.
    // With listed weights of 20 and 30, raising the 30 to 40 gives a part of 60.
    if (choice == choices::全部对象) {
        QList<ListedScorer> rows = listed(scorers_);
        if (adding())
            rows.append({dept_->text(), choice, weight_->text(), {}});
        else
            rows[current - 1].权重 = weight_->text();
        partA = ScorerService::plainTotal(ScorerService::全部对象权重(rows));
    }
    // No ID tells the service to add; otherwise the ID in the row's key names the scorer to
    // update.
    const std::optional<qint64> editId =
        adding() ? std::nullopt : std::optional<qint64>(scorerKey(scorers_, current).id);
    qint64 id = 0;
    // A failed save stops here with the boxes, the grid and the adding state unchanged, so the
    // user can try again.
    if (!c_.report->run([&] {
        id = c_.service->saveScorer(c_.item, in, editId, {partA, parts_[1]->text(), parts_[2]->text()});
    }))
        return;

    int row = current;
    if (adding()) {
        // The header is row 0, so the old row count is both the new row's index and its number.
        row = scorers_->rows();
        scorers_->setRows(row + 1);
        scorers_->setTextMatrix(row, col(ScorerCol::Number), QString::number(row));
        scorers_->setTextMatrix(row, col(ScorerCol::Department), dept_->text());
        scorers_->setTextMatrix(row, col(ScorerCol::Choice), choice);
        scorers_->setTextMatrix(row, col(ScorerCol::Id), QString::number(id));
        // The key starts with the new ID alone; the region step below completes it for a region's
        // scorer.
        scorers_->setRowKey(row, QVariant::fromValue(ScorerRowKey{id, {}, {}}));
        scorers_->setRow(row);
        shownRow_ = row;
    }
    scorers_->setTextMatrix(row, col(ScorerCol::Post), posts_->currentText());
    scorers_->setTextMatrix(row, col(ScorerCol::Weight), weight_->text());
    if (choice == choices::区域对象) {
        ScorerRowKey key = scorerKey(scorers_, row);
        key.region = regionId;
        key.objects = regionList;
        scorers_->setRowKey(row, QVariant::fromValue(key));
        scorers_->setTextMatrix(row, col(ScorerCol::Objects), regionList);
        scorers_->setTextMatrix(row, col(ScorerCol::Region), regionId);
        // Every C row of the region now carries the region's list.
        for (int r = 1; r < scorers_->rows(); ++r) {
            // Rows are matched by the region ID in their keys, so rows of other regions keep their
            // lists.
            ScorerRowKey other = scorerKey(scorers_, r);
            if (scorers_->textMatrix(r, col(ScorerCol::Choice)) == choices::区域对象 && other.region == regionId) {
                other.objects = regionList;
                scorers_->setRowKey(r, QVariant::fromValue(other));
                scorers_->setTextMatrix(r, col(ScorerCol::Objects), regionList);
            }
        }
    }
    // Written only after the save succeeded; the changed text also updates the total through
    // partsChanged.
    if (choice == choices::全部对象)
        parts_[0]->setText(partA);
    // adding() steers the steps above, so the state may end only after them.
    setAdding(add_, false);
    if (superior()) {
        del_->setEnabled(true);
        deptButton_->hide();
    }
}

void ScorerGroupPanel::renumber()
{
    // The number shown is the row's index: once row 2 of 4 is gone, the old rows 3 and 4 become 2
    // and 3.
    for (int row = 1; row < scorers_->rows(); ++row)
        scorers_->setTextMatrix(row, col(ScorerCol::Number), QString::number(row));
}

void ScorerGroupPanel::deleteClicked()
{
    const int row = shownRow_;
    // shownRow_ is -1 when no scorer is shown, and a row that has left the grid is refused too.
    if (row < 1 || row >= scorers_->rows())
        return;
    const QString question = u"确认要删除 "_s + posts_->currentText() + u' ' + choice_->text() + u" 的考评人?"_s;
    if (c_.session->messages().show(window(), {question, platform::Icon::None, platform::Buttons::YesNo, {}})
        == platform::Answer::No)
        return;
    // The row leaves the grid only after the service has deleted the scorer, so a failure keeps
    // both in step.
    if (!c_.report->run([&] {
        c_.service->deleteScorer(c_.item, scorerKey(scorers_, row).id);
    }))
        return;
    // Fewer than three rows means the header and the deleted scorer, so the grid is cut back to
    // its header; otherwise just that row is taken out.
    if (scorers_->rows() < 3)
        scorers_->setRows(1);
    else
        scorers_->removeItem(row);
    shownRow_ = -1;
    renumber();
    // The row is already gone, so the first part becomes the sum of the remaining weights. This
    // has to come before choice_ is cleared below.
    if (choice_->text() == choices::全部对象)
        parts_[0]->setText(ScorerService::plainTotal(全部对象权重(scorers_)));
    del_->setEnabled(false);
    ok_->setEnabled(false);
    deptButton_->hide();
    choiceButton_->hide();
    dept_->clear();
    choice_->clear();
    posts_->setCurrentIndex(-1);
}

void ScorerGroupPanel::partsChanged()
{
    // Adds the three part boxes, so 50, 20 and 30 show 100 in the fourth.
    double total = 0;
    for (int i = 0; i < 3; ++i)
        total += ScorerService::value(parts_[i]->text());
    parts_[3]->setText(ScorerService::plainTotal(total));
}

void ScorerGroupPanel::autoWeights()
{
    if (c_.session->messages().show(window(), {u"是否要自动计算每个上评人员的权重"_s, platform::Icon::None,
                                               platform::Buttons::YesNo, {}})
        == platform::Answer::No)
        return;
    // Grid rows and scorer IDs are gathered side by side: the IDs go to the service, and the rows
    // are used afterwards to show the new weight.
    QList<int> rows;
    QList<qint64> ids;
    for (int row = 1; row < scorers_->rows(); ++row) {
        if (scorers_->textMatrix(row, col(ScorerCol::Choice)) == choices::全部对象) {
            rows.append(row);
            ids.append(scorerKey(scorers_, row).id);
        }
    }
    // Without a scorer of all objects there is nothing to share out, and equalWeights is not asked
    // to split among 0.
    if (rows.isEmpty())
        return;
    // The weight in the first part box is shared among the scorers found above; scorers with
    // another choice keep their weights.
    const EqualWeights w = ScorerService::equalWeights(ScorerService::value(parts_[0]->text()), int(rows.size()));
    if (!c_.report->run([&] {
        c_.service->applyEqualWeights(c_.item, ids, w.each);
    }))
        return;
    // The box takes the total that equalWeights returned, so that it agrees with the weights just
    // applied.
    parts_[0]->setText(ScorerService::plain(w.total));
    for (int row : rows)
        scorers_->setTextMatrix(row, col(ScorerCol::Weight), ScorerService::plain(w.each));
}

} // namespace evaluation::scorers
