/*
 * Lets the user pick a saved path, add or rename one, and change its steps in a grid. Picking a
 * path in List2 sets routeId_ and loads steps_, from which the grid is drawn; each change to a
 * step is written through the service at once and the steps are read again, so the grid shows what
 * is stored. A routeId_ of 0 means that no path is chosen, and step edits then do nothing.
 * Deleting a whole path is left to the action set by the host. Failures in the click handlers are
 * reported through errors_.
 */
#include "documents/routes/SavedRouteEditor.h"

#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "common/DepartmentTree.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// Stands alone while no path is chosen; List2_Click appends the mode of the chosen path.
const QString modeLine = u"本流转环节设定为 "_s;

// The delete column's text in red.
class RedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call comes first because it fills the palette from the index and would undo a
    // colour set before it. Row 0 holds the headings and keeps its normal colour.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() > 0)
            option->palette.setColor(QPalette::Text, Qt::red);
    }
};

} // namespace

SavedRouteEditor::SavedRouteEditor(shell::Session& session, RouteOwner owner, QWidget* parent)
    : QWidget(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      owner_(owner), service_(session.db(), session.user)
{
    setObjectName(u"SavedRouteEditor"_s);
    // Default for the hook that saveName runs after a write. Whatever stands here must refill
    // routes_ and List2, since saveName then looks for the written id in routes_.
    reload_ = [this] { reloadList(); };

    Text5 = new QLineEdit(this);
    Text5->setObjectName(u"Text5"_s);
    Text5->setReadOnly(true);
    Text5->setMinimumWidth(260);
    Picture8_6 = new QToolButton(this);
    Picture8_6->setObjectName(u"Picture8(6)"_s);
    Picture8_6->setArrowType(Qt::DownArrow);
    Label1_17 = new QLabel(modeLine, this);
    Label1_17->setObjectName(u"Label1(17)"_s);

    bar_ = new QHBoxLayout;
    bar_->addWidget(Text5);
    bar_->addWidget(Picture8_6);
    bar_->addSpacing(12);
    bar_->addWidget(Label1_17);
    bar_->addStretch();
    for (const auto& [index, caption] : {std::pair{13, u"+ 添加"_s}, {16, u"┫ 修改"_s}, {14, u"× 删除"_s}})
        bar_->addWidget(action(index, caption, this, [this, index] { Label1_Click(index); }));

    MSFlexGrid3 = new platform::FlexGrid(this);
    MSFlexGrid3->setObjectName(u"MSFlexGrid3"_s);
    MSFlexGrid3->setCols(8);
    MSFlexGrid3->setFixedCols(1);
    const QStringList headings{u"序"_s, u"部门"_s, u"岗位"_s, u"姓名"_s, u"操作"_s, u"操作"_s, u"操作"_s, QString()};
    // Widths in characters: each heading is padded with spaces to its count and the result
    // measured in the grid's font. 部门 is padded to 39 characters, and the empty last heading
    // becomes five spaces.
    const int widths[] = {3, 39, 32, 14, 5, 5, 5, 5};
    MSFlexGrid3->setRows(1);
    for (int c = 0; c < MSFlexGrid3->cols(); ++c) {
        MSFlexGrid3->setTextMatrix(0, c, headings[c]);
        MSFlexGrid3->setColWidth(c, MSFlexGrid3->textWidth(headings[c].leftJustified(widths[c])));
        MSFlexGrid3->setColAlignment(c, c >= colDepartment && c <= colHolder ? platform::gridAlign::leftCentre
                                                                      : platform::gridAlign::centreCentre);
        MSFlexGrid3->setFixedAlignment(c, platform::gridAlign::centreCentre);
    }
    // The view does not take ownership of a delegate, so the grid is also given as its parent to
    // have it deleted along with the grid.
    MSFlexGrid3->setItemDelegateForColumn(colDelete, new RedTextDelegate(MSFlexGrid3));
    Picture8_7 = new QToolButton(this);
    Picture8_7->setObjectName(u"Picture8(7)"_s);
    Picture8_7->setText(u"岗位"_s);
    Picture8_7->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Picture8_7->setArrowType(Qt::DownArrow);
    // Stays hidden until loadSteps has a path to show, as a post can only be picked into a chosen
    // path.
    Picture8_7->hide();
    auto* middle = new QHBoxLayout;
    middle->addWidget(MSFlexGrid3, 1);
    middle->addWidget(Picture8_7, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar_);
    layout->addLayout(middle, 1);

    // Drop-downs and the name panel stand over the rest.
    List2 = new QListWidget(this);
    List2->setObjectName(u"List2"_s);
    List2->hide();
    TreeView1 = new common::DepartmentTree(s_, this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->hide();
    Picture15 = new QFrame(this);
    Picture15->setObjectName(u"Picture15"_s);
    Picture15->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Picture15->setAutoFillBackground(true);
    auto* nameRow = new QHBoxLayout(Picture15);
    auto* nameCaption = new QLabel(u"名称"_s, Picture15);
    nameCaption->setObjectName(u"Label1(18)"_s);
    Text6 = new QLineEdit(Picture15);
    Text6->setObjectName(u"Text6"_s);
    platform::limitToColumn(Text6, u"XZ自定义流转路径设置"_s, u"路径名称"_s);
    Check2 = new QCheckBox(u"逐级流转"_s, Picture15);
    Check2->setObjectName(u"Check2"_s);
    nameRow->addWidget(nameCaption);
    nameRow->addWidget(Text6, 1);
    nameRow->addWidget(Check2);
    for (const auto& [index, caption] : {std::pair{19, u"确定"_s}, {20, u"取消"_s}})
        nameRow->addWidget(action(index, caption, Picture15, [this, index] { Label1_Click(index); }));
    Picture15->hide();

    connect(Picture8_6, &QToolButton::clicked, this, [this] { Picture8_Click(6); });
    connect(Picture8_7, &QToolButton::clicked, this, [this] { Picture8_Click(7); });
    platform::onPicked(List2, this, [this](const QModelIndex& i) { List2_Click(i.row()); });
    // Remembers the row that the next pick in TreeView1 will replace or, on the blank row, append
    // after.
    connect(MSFlexGrid3, &platform::FlexGrid::rowChosen, this, [this](int row) { stepRow_ = row; });
    connect(MSFlexGrid3, &platform::FlexGrid::cellActivated, this,
            [this](int row, int col) { MSFlexGrid3_Click(row, col); });
    platform::onNodeOpened(TreeView1, this, [this](QTreeWidgetItem* item) { TreeView1_DblClick(item); });

    // Delete and rename need a chosen path; List2_Click enables them and clearPath disables them
    // again.
    Label1(14)->setEnabled(false);
    Label1(16)->setEnabled(false);
}

// Makes a clickable label and enters it in labels_ under its index. The caller places it in a
// layout.
QLabel* SavedRouteEditor::action(int index, const QString& caption, QWidget* parent, std::function<void()> onClick)
{
    auto* label = new platform::ActionLabel(caption, std::move(onClick), parent);
    label->setObjectName(u"Label1(%1)"_s.arg(index));
    labels_.insert(index, label);
    return label;
}

// Puts a further label at the right end of the bar, after those made in the constructor. Its click
// runs onClick directly and does not pass through Label1_Click, so errors_ does not cover it here.
QLabel* SavedRouteEditor::addAction(int index, const QString& caption, std::function<void()> onClick)
{
    QLabel* label = action(index, caption, this, std::move(onClick));
    bar_->addWidget(label);
    return label;
}

// The column is narrowed to nothing rather than removed, so the column numbers stay valid and the
// ids are still written to it. Also centres all columns, replacing the left alignment set in the
// constructor.
void SavedRouteEditor::hideIdColumn()
{
    MSFlexGrid3->setColWidth(colId, 0);
    for (int c = 0; c < MSFlexGrid3->cols(); ++c)
        MSFlexGrid3->setColAlignment(c, platform::gridAlign::centreCentre);
}

// The heading row alone, or with the designed empty row of the opening state.
void SavedRouteEditor::cutGrid(bool designedRow)
{
    // Clearing steps_ together with routeId_ keeps a click on a leftover row, or a pick in the
    // tree, from writing to the path shown before.
    steps_.clear();
    routeId_ = 0;
    MSFlexGrid3->setRows(designedRow ? 2 : 1);
    if (designedRow)
        for (int c = 0; c < MSFlexGrid3->cols(); ++c)
            MSFlexGrid3->setTextMatrix(1, c, QString());
}

// Returns to the state without a chosen path. routes_ and the entries of List2 stay, so a path can
// be picked again without a reload.
void SavedRouteEditor::clearPath(bool designedRow)
{
    Text5->clear();
    cutGrid(designedRow);
    TreeView1->hide();
    Picture8_7->hide();
    Label1_17->setText(modeLine);
    Label1(14)->setEnabled(false);
    Label1(16)->setEnabled(false);
}

// Gives a copy, looked up by id and not by row, so it still finds the path after a reload has
// changed the order. None when routeId_ is 0 or its path is no longer in routes_.
std::optional<SavedRoute> SavedRouteEditor::chosenRoute() const
{
    for (const SavedRoute& r : routes_)
        if (routeId_ != 0 && r.id == routeId_)
            return r;
    return std::nullopt;
}

// Row n of List2 must stay entry n of routes_, because List2_Click uses the row as index. The read
// comes before the clearing, so if it throws, the old list and routes_ still match. The chosen
// path and its grid are left alone.
void SavedRouteEditor::reloadList()
{
    routes_ = owner_ == RouteOwner::Common ? service_.commonRoutes() : service_.ownRoutes();
    List2->clear();
    for (const SavedRoute& r : routes_) {
        auto* item = new QListWidgetItem(r.name, List2);
        item->setData(Qt::UserRole, r.id);
    }
    List2->setCurrentRow(-1);
}

void SavedRouteEditor::refreshTree()
{
    TreeView1->refresh();
}

// Empties the grid and resets the labels before checking the row, so a row out of range, such as
// -1 from saveName, ends with no path chosen.
void SavedRouteEditor::List2_Click(int row)
{
    cutGrid(false);
    Label1_17->setText(modeLine);
    Label1(14)->setEnabled(false);
    Label1(16)->setEnabled(false);
    if (row < 0 || row >= routes_.size())
        return;
    const SavedRoute route = routes_[row];
    Label1_17->setText(modeLine + route.modeText());
    Text5->setText(route.name);
    List2->hide();
    Label1(14)->setEnabled(true);
    Label1(16)->setEnabled(true);
    TreeView1->hide();
    // Must be set before loadSteps, which reads the steps by this id, and after cutGrid, which
    // sets it to 0.
    routeId_ = route.id;
    errors_.run([&] { loadSteps(); });
}

// Draws the path afresh from the database, with row r showing steps_[r - 1] and one blank row at
// the end for appending: two steps give rows 1 and 2 and the blank row 3. The read comes before
// the grid is hidden, so a failing read leaves the grid visible.
void SavedRouteEditor::loadSteps()
{
    steps_ = service_.steps(routeId_);
    MSFlexGrid3->hide();
    MSFlexGrid3->setRows(1);
    // Cells are joined in column order; the first stays empty here and gets its number in the loop
    // below, which also numbers the blank row.
    for (const SavedRouteStep& s : steps_)
        MSFlexGrid3->addItem(QStringList{QString(), s.departmentCode + u' ' + s.departmentName,
                                         s.postCode + u' ' + s.postName, s.approverName, u"删除"_s, u"↑"_s,
                                         u"↓"_s, QString::number(s.id)}
                                 .join(u'\t'));
    MSFlexGrid3->addItem(QStringList{QString(), QString(), QString(), QString(), u"删除"_s, u"↑"_s, u"↓"_s,
                                     QString()}
                             .join(u'\t'));
    for (int r = 1; r < MSFlexGrid3->rows(); ++r)
        MSFlexGrid3->setTextMatrix(r, colIndex, QString::number(r));
    // Each reload moves the selection here, so a caller that wants another row selected must set
    // it after loadSteps, as the step move does.
    stepRow_ = blankRow();
    MSFlexGrid3->setRow(stepRow_);
    MSFlexGrid3->setCol(colDepartment);
    Picture8_7->show();
    MSFlexGrid3->show();
}

// Serves both adding and renaming; renaming_ keeps which of the two, for 确定 to choose the write.
void SavedRouteEditor::showNamePanel(bool renaming)
{
    renaming_ = renaming;
    if (renaming)
        Text6->setText(Text5->text());
    else
        Text6->clear();
    // Over the name box when adding; renaming leaves it where it stands.
    if (!renaming || Picture15->width() < 100)
        Picture15->setGeometry(Text5->x(), Text5->y(), std::max(Picture15->sizeHint().width(), 420),
                               Picture15->sizeHint().height());
    Picture15->show();
    Picture15->raise();
    Text6->setFocus();
}

// The result tells Label1_Click whether to close the name panel; after a failure it stays open
// with the text typed.
bool SavedRouteEditor::添加流转路径()
{
    const QString name = Text6->text();
    return saveName([&] { return service_.addRoute(owner_, name, Check2->isChecked()); });
}

// Without a chosen path it returns false and shows no message. The write hands back the unchanged
// id, so that saveName picks the same path again.
bool SavedRouteEditor::流转路径更名()
{
    const auto route = chosenRoute();
    if (!route)
        return false;
    return saveName([&] {
        service_.renameRoute(*route, Text6->text(), Check2->isChecked());
        return route->id;
    });
}

bool SavedRouteEditor::saveName(const std::function<qint64()>& write)
{
    // A refusal: its own words in the program's box; any other failure the window's error box.
    return errors_
        .withLook<platform::RuleError>(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle()))
        .run([&] {
            // If the write throws, the lines below are skipped, and the lists and the chosen path
            // stay as they were.
            const qint64 id = write();
            // The lists again, with the path just written chosen.
            reload_();
            // Finds the row by id, as the reload may have put the path anywhere: with ids 4, 9 and
            // 12, id 9 gives row 1. If the id is not in the list, row stays -1 and List2_Click
            // leaves no path chosen.
            int row = -1;
            for (int i = 0; i < routes_.size(); ++i)
                if (routes_[i].id == id)
                    row = i;
            List2->setCurrentRow(row);
            List2_Click(row);
        });
}

void SavedRouteEditor::Label1_Click(int index)
{
    // saveName has its own run inside this one, so a RuleError from a write gets the look chosen
    // there.
    errors_.run([&] {
        switch (index) {
        case 13:
            showNamePanel(false);
            break;
        case 14:
            if (deleteAction_)
                deleteAction_();
            break;
        case 16:
            showNamePanel(true);
            break;
        case 19:
            if (renaming_ ? 流转路径更名() : 添加流转路径())
                Picture15->hide();
            break;
        case 20:
            Picture15->hide();
            break;
        default:
            break;
        }
    });
}

void SavedRouteEditor::Picture8_Click(int index)
{
    // The cast gives the branches of the conditional a common type; an index other than 6 or 7
    // yields nullptr and nothing opens.
    QWidget* target = index == 6 ? static_cast<QWidget*>(List2) : index == 7 ? TreeView1 : nullptr;
    if (!target)
        return;
    // Both drop-downs stand outside the layouts, so they are placed anew at each click to follow
    // the current size. The tree is at least 200 high: a grid of 150 gives 200, one of 400 gives
    // 380.
    if (index == 6)
        List2->setGeometry(Text5->x(), Text5->geometry().bottom() + 1, Text5->width() + Picture8_6->width(), 220);
    else
        TreeView1->setGeometry(MSFlexGrid3->geometry().right() - 360, Picture8_7->geometry().bottom() + 1, 360,
                               std::max(200, MSFlexGrid3->height() - 20));
    // A second click closes the drop-down again. isHidden looks at the widget's own state, whether
    // or not its parents are on screen.
    target->setVisible(target->isHidden());
    target->raise();
    if (index == 6 && List2->isVisible())
        List2->setFocus();   // the keys move in the open list
}

// Acts only on rows that hold a step. With two steps, row 3 is the blank row and gives step 2,
// which is outside steps_, so nothing happens; the heading gives -1.
void SavedRouteEditor::MSFlexGrid3_Click(int row, int col)
{
    TreeView1->hide();
    if (MSFlexGrid3->rows() <= 1 || routeId_ == 0)
        return;
    const int step = row - 1;   // the step of the row; none on the blank row
    if (step < 0 || step >= steps_.size())
        return;
    const SavedRouteStep s = steps_[step];
    errors_.run([&] {
        switch (col) {
        case colDelete:
            // Any answer but Yes leaves the lambda before the delete, with the grid unchanged.
            if (s_.messages().show(this, {u"确认要删除"_s + s.departmentName + u' ' + s.postName,
                                          platform::Icon::None, platform::Buttons::YesNo, {}})
                != platform::Answer::Yes)
                return;
            service_.deleteStep(s);
            loadSteps();
            break;
        case colUp:
        case colDown: {
            const int by = col == colUp ? -1 : 1;
            // Reloads only when moveStep reports a move. The selection then follows the step: row
            // 3 moved up is selected as row 2, so repeated work stays on the same step.
            if (service_.moveStep(s.id, by)) {
                loadSteps();
                stepRow_ = row + by;
                MSFlexGrid3->setRow(stepRow_);
                MSFlexGrid3->setCol(colDepartment);
            }
            break;
        }
        default:
            break;
        }
    });
}

// Writes the picked post into the chosen path, replacing the step of the selected row or appending
// when that row has none.
void SavedRouteEditor::TreeView1_DblClick(QTreeWidgetItem* item)
{
    errors_.run([&] {
        const auto pick = common::DepartmentTree::pickedPost(item);
        if (!pick || routeId_ == 0)
            return;   // a department, or no path to write into
        const SavedRouteStep step{0, 0, pick->departmentCode, pick->departmentName, pick->postCode,
                                  pick->postName, pick->holderName, pick->holderEnglishName};
        // With two steps, stepRow_ 2 gives index 1 and replaces the second step, while the blank
        // row 3 gives index 2 and appends. The heading row gives -1 and appends too.
        const int row = stepRow_ - 1;
        if (row >= 0 && row < steps_.size())
            service_.replaceStep(steps_[row], step);
        else
            service_.appendStep(routeId_, step);
        loadSteps();
        // Reached only after the write and the reload succeed; on a failure the tree stays open
        // for another pick.
        TreeView1->hide();
    });
}

} // namespace documents
