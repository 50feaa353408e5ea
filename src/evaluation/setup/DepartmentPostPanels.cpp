/*
 * Lists the departments and the posts of one evaluation system, each in a grid whose row 0 is the
 * heading, and lets the user add, replace and delete rows. Picks from a drop-down tree or list
 * change the grid only; the 确定 button then writes the grid's rows through service_ and reads the
 * list back. Deleting a stored row and ticking a staff category reach the service at once. Both
 * panels ask adding() for the add button's state, which decides whether a pick also opens the next
 * blank row. For posts, the department box drives a query that fills the post list, and a pick
 * there fills the grid.
 */
#include "evaluation/setup/DepartmentPostPanels.h"

#include "evaluation/setup/SetupAccess.h"
#include "platform/core/AppError.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace evaluation::setup {

namespace {

// The department grid's columns; the hidden last one shows the row's key.
enum class DeptObjCol { Number, Code, Name, Id };
// A scoped enum does not convert to int by itself, so this gives the column index: Number 0, Code
// 1, Name 2, Id 3. The order of the enumerators must match the headings in the panel's format
// string.
constexpr int col(DeptObjCol c) { return int(c); }
// The post grid's columns; the department's code and name and the row's key
// are hidden.
enum class PostObjCol { Number, Department, Code, Name, DepartmentEntry, Id };
// Same conversion for the post grid, Number 0 to Id 5. Since the overload follows the enum's type,
// DeptObjCol::Code gives 1 and PostObjCol::Code gives 2.
constexpr int col(PostObjCol c) { return int(c); }

// Makes the small arrow button that floats over a grid cell. It joins no layout, so its size is
// set here: 255 by 285 twips, which is 17 by 19 pixels at 96 dpi. It starts hidden until a row is
// there to stand on.
QPushButton* dropDownButton(QWidget* parent, const QString& name)
{
    auto* b = platform::namedButton(parent, name, u"▼"_s);
    b->resize(platform::twipsToPixels(parent, 255), platform::twipsToPixels(parent, 285));
    b->hide();
    return b;
}

// Makes the hidden department picker, ordered by code and without posts. It is not filled here;
// the panels call refresh() once, when they first load.
common::DepartmentTree* departmentTree(shell::Session& session, QWidget* parent)
{
    auto* tree = new common::DepartmentTree(session, parent);
    tree->setObjectName(u"TreeView1"_s);
    tree->setOrder(common::DepartmentOrder::Code);
    tree->setShowsPosts(false);
    tree->setHeaderHidden(true);
    tree->hide();
    return tree;
}

} // namespace

// ---- departments ----

DepartmentPanel::DepartmentPanel(shell::Session& session, QWidget* parent)
    : ObjectPanelBase(session, u"departmentPanel"_s, u"考评部门"_s, parent)
{
    auto* layout = new QVBoxLayout(this);
    grid_ = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    // The trailing bar leaves a fourth column without a heading. That is DeptObjCol::Id, which the
    // next line narrows to nothing.
    grid_->setFormatString(u"序  |<部门编号              |<部门名称                                            |"_s);
    grid_->setColWidth(col(DeptObjCol::Id), 0);
    grid_->setRows(1);
    layout->addWidget(grid_, 1);
    auto* bar = new QHBoxLayout;
    Command3 = platform::namedButton(this, u"Command3"_s, addCaption());
    Command4 = platform::namedButton(this, u"Command4"_s, u"确定"_s);
    Command5 = platform::namedButton(this, u"Command5"_s, u"删除"_s);
    bar->addStretch(1);
    bar->addWidget(Command3);
    bar->addWidget(Command4);
    bar->addWidget(Command5);
    layout->addLayout(bar);
    Command6 = dropDownButton(this, u"Command6"_s);
    TreeView1 = departmentTree(session, this);
    // Dropped down over the grid, the tree takes the keys: arrows move
    // through it, Enter or a click picks.
    platform::coversWhatLiesBeneath(TreeView1);

    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(grid_, &platform::FlexGrid::rowChosen, this, [this] { MSFlexGrid1_Click(); });
    platform::onPicked(TreeView1, this,
                       [this](const QModelIndex& at) { TreeView1_NodeClick(TreeView1->itemFromIndex(at)); });
}

// Fills the tree on the first call only and opens its first top-level node; later reloads of the
// grid keep the tree as the user left it.
void DepartmentPanel::buildTree()
{
    if (treeBuilt_)
        return;
    treeBuilt_ = true;
    TreeView1->refresh();
    if (TreeView1->topLevelItemCount() > 0)
        TreeView1->topLevelItem(0)->setExpanded(true);
}

// Rebuilds the grid from the stored objects and resets the buttons to match. It catches its own
// AppError, so a caller such as Command4_Click does not see a failed read.
void DepartmentPanel::部门考评列表()
{
    try {
        buildTree();
        grid_->hide();
        // One row is the heading alone, so the old rows go before the new ones are appended.
        grid_->setRows(1);
        const QList<EvaluatedObject> objects = service_.objects(systemId_);
        for (const EvaluatedObject& o : objects) {
            appendEmptyRow();
            const int r = lastRow();
            grid_->setTextMatrix(r, col(DeptObjCol::Number), QString::number(r));
            grid_->setTextMatrix(r, col(DeptObjCol::Code), o.code);
            grid_->setTextMatrix(r, col(DeptObjCol::Name), o.name);
            // Ties the stored object to the row; Command5_Click later uses rowId to tell whether
            // there is something stored to delete.
            setRowObject(r, o);
            widenRow(r);
        }
        grid_->show();
        // An empty list goes straight into adding, so that there is a row to pick a department
        // into. Otherwise the panel rests, with 确定 and 删除 off until a row is clicked.
        if (objects.isEmpty()) {
            beginAdding(Command3, Command6, col(DeptObjCol::Name), true);
            Command5->setEnabled(false);
        } else {
            Command6->hide();
            Command3->setText(addCaption());
            Command4->setEnabled(false);
            Command5->setEnabled(false);
        }
    } catch (const platform::AppError& e) {
        // The grid hidden while it filled is shown again before the box.
        grid_->show();
        errors_.show(e);
    }
}

// Switches adding on and off. Deleting is turned off either way, until a row is clicked outside
// adding.
void DepartmentPanel::Command3_Click()
{
    Command5->setEnabled(false);
    if (!adding(Command3)) {
        beginAdding(Command3, Command6, col(DeptObjCol::Name), true);
        // Leaving needs more than two rows. With the heading and a single row, rows() is 2 and the
        // press changes nothing, so the panel stays in adding.
        Command4->setEnabled(true);
    } else if (grid_->rows() > 2) {
        leaveAdding(Command3);
        Command6->hide();
        Command4->setEnabled(false);
    }
}

// Opens or closes the tree over the grid's left part, up to the arrow button but at least 120
// pixels wide. With the grid at x 10 and the button at x 410 the tree is 400 wide; with the button
// at x 100 it is 120.
void DepartmentPanel::Command6_Click()
{
    const QRect area = grid_->geometry();
    TreeView1->setGeometry(area.left(), area.top(), qMax(120, Command6->x() - area.left()), area.height());
    TreeView1->setVisible(!TreeView1->isVisible());
    TreeView1->raise();
}

// Puts the picked department into the current row. A pick that arrives while the tree is hidden is
// ignored.
void DepartmentPanel::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    if (!node || !TreeView1->isVisible())
        return;
    const QString text = node->text(0);
    const QString code = entryCode(text);
    // The search covers the current row too, so picking the department it already holds is also
    // refused. After the message the tree stays open for another pick.
    for (int r = 1; r < grid_->rows(); ++r) {
        if (grid_->textMatrix(r, col(DeptObjCol::Code)) == code) {
            s_.messages().plain(this, text + u"已经在列表中"_s);
            return;
        }
    }
    const int row = grid_->row();
    if (row >= 1) {
        grid_->setTextMatrix(row, col(DeptObjCol::Number), QString::number(row));
        grid_->setTextMatrix(row, col(DeptObjCol::Code), code);
        grid_->setTextMatrix(row, col(DeptObjCol::Name), entryName(text));
    }
    // While adding, each pick opens the next blank row and moves the arrow button there, so
    // several departments can be entered in turn. Outside adding the pick just replaces the row's
    // content.
    if (adding(Command3)) {
        appendEmptyRow();
        placeOver(Command6, lastRow(), col(DeptObjCol::Name), true);
    }
    TreeView1->hide();
}

// Makes the clicked row the one to edit. Clicking the last row while adding keeps that mode, as
// that is the row being filled; clicking a higher row ends it.
void DepartmentPanel::MSFlexGrid1_Click()
{
    const int row = grid_->row();
    if (row < 1)
        return;
    if (row == lastRow()) {
        if (!adding(Command3))
            Command5->setEnabled(true);
    } else {
        if (adding(Command3))
            leaveAdding(Command3);
        Command5->setEnabled(true);
    }
    placeOver(Command6, row, col(DeptObjCol::Name), true);
    Command6->show();
    Command4->setEnabled(true);
}

// Writes the whole grid, not just the changed rows, and then lists it afresh.
void DepartmentPanel::Command4_Click()
{
    // Adding ends before the rows are gathered, because the loop below takes each row under the
    // heading without looking at its content.
    if (adding(Command3))
        leaveAdding(Command3);
    Command6->hide();
    TreeView1->hide();
    QList<ObjectWrite> rows;
    for (int r = 1; r < grid_->rows(); ++r)
        rows.append(rowWrite(r, grid_->textMatrix(r, col(DeptObjCol::Code)), grid_->textMatrix(r, col(DeptObjCol::Name))));
    if (rows.isEmpty())
        return;
    errors_.run([&] {
        // If the save throws, the reload is skipped and the user's rows stay in the grid for
        // another try.
        service_.saveObjects(systemId_, rows);
        部门考评列表();
    });
}

// Deletes the current row after a question. The stored object goes first; if that fails the method
// returns before touching the grid, so the row stays visible.
void DepartmentPanel::Command5_Click()
{
    const int row = grid_->row();
    if (row < 1 || !ask(u"确认要删除考评对象"_s + grid_->textMatrix(row, col(DeptObjCol::Name)) + u"部门?"_s))
        return;
    if (!errors_.run([&] {
        // A row with key 0 has no stored object to delete and is just taken out of the grid.
        if (rowId(row) != 0)
            service_.deleteObject(systemId_, rowListed(row));
    }))
        return;
    // With rows() at 2 the deleted row was the last one left, so the grid shrinks to its heading
    // and adding starts again.
    if (grid_->rows() <= 2) {
        grid_->setRows(1);
        beginAdding(Command3, Command6, col(DeptObjCol::Name), true);
        Command5->setEnabled(false);
    } else {
        grid_->removeItem(row);
        // The rows below have moved up by one: after row 3 is removed, the old row 4 stands at 3,
        // so numbering resumes at the same index.
        renumber(row);
    }
}

// ---- posts ----

PostPanel::PostPanel(shell::Session& session, QWidget* parent)
    : ObjectPanelBase(session, u"postPanel"_s, u"岗位名称"_s, parent)
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"部门名称"_s, this), 0, 0);
    Text2 = platform::named(new QLineEdit(this), u"Text2"_s);
    Text2->setMinimumWidth(140);
    layout->addWidget(Text2, 0, 1);
    Command7 = platform::namedButton(this, u"Command7"_s, u"…"_s);
    Command7->setMaximumWidth(30);
    layout->addWidget(Command7, 0, 2);
    layout->addWidget(new QLabel(u"岗位类别"_s, this), 0, 3);
    Combo1 = platform::namedControl<QComboBox>(this, u"Combo1"_s);
    layout->addWidget(Combo1, 0, 4);
    grid_ = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid2"_s);
    // The two bars at the end leave the last two columns without headings: the department entry
    // and the row's key, both given width 0 below.
    grid_->setFormatString(u"序  |<部门               |<岗位编号  |<岗位名称                       ||"_s);
    grid_->setColWidth(col(PostObjCol::DepartmentEntry), 0);
    grid_->setColWidth(col(PostObjCol::Id), 0);
    grid_->setRows(1);
    layout->addWidget(grid_, 1, 0, 1, 5);
    auto* staff = new QVBoxLayout;
    staff->addWidget(new QLabel(u"员工类别"_s, this));
    List2 = platform::namedControl<QListWidget>(this, u"List2"_s);
    List2->setMaximumWidth(180);
    staff->addWidget(List2, 1);
    Check1 = platform::namedControl<QCheckBox>(this, u"Check1"_s);
    Check1->setText(u"全选"_s);
    staff->addWidget(Check1);
    layout->addLayout(staff, 0, 5, 2, 1);
    auto* bar = new QHBoxLayout;
    Command18 = platform::namedButton(this, u"Command18"_s, u"添加全部"_s);
    Command8 = platform::namedButton(this, u"Command8"_s, addCaption());
    Command9 = platform::namedButton(this, u"Command9"_s, u"确定"_s);
    Command10 = platform::namedButton(this, u"Command10"_s, u"删除"_s);
    bar->addStretch(1);
    for (QPushButton* b : {Command18, Command8, Command9, Command10})
        bar->addWidget(b);
    layout->addLayout(bar, 2, 0, 1, 6);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    for (QPushButton* b : {Command18, Command9, Command10})
        b->setEnabled(false);

    List1 = platform::namedControl<QListWidget>(this, u"List1"_s);
    // The height matters beyond this point: Command11_Click sets the list's position and width but
    // keeps its height.
    List1->resize(260, 160);
    List1->hide();
    Command11 = dropDownButton(this, u"Command11"_s);
    TreeView1 = departmentTree(session, this);
    // The post list and the tree drop down over the grid and take the keys.
    platform::coversWhatLiesBeneath(List1);
    platform::coversWhatLiesBeneath(TreeView1);

    // textChanged also fires when the code sets the text, and setDepartmentBox relies on that to
    // start the query.
    connect(Text2, &QLineEdit::textChanged, this, [this] { 岗位查询(); });
    // activated fires for the user's choice only, so filling the box in loadLists starts no query.
    connect(Combo1, &QComboBox::activated, this, [this] { 岗位查询(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command18, &QPushButton::clicked, this, [this] { Command18_Click(); });
    connect(grid_, &platform::FlexGrid::rowChosen, this, [this] { MSFlexGrid2_Click(); });
    platform::onPicked(List1, this, [this](const QModelIndex& entry) { List1_Click(entry.data().toString()); });
    // itemChanged fires for ticks set by the code as well; filling_ keeps those from being saved
    // one by one.
    connect(List2, &QListWidget::itemChanged, this, [this] { categoryTicked(); });
    connect(Check1, &QCheckBox::clicked, this, [this](bool on) { tickAll(on); });
    platform::onPicked(TreeView1, this,
                       [this](const QModelIndex& at) { TreeView1_NodeClick(TreeView1->itemFromIndex(at)); });
}

// loadLists shows its own AppError, so the grid is still listed when the pickers could not be
// read.
void PostPanel::reload()
{
    loadLists();
    岗位考评列表();
}

// Fills the department tree once, and the staff categories and post categories on each reload,
// ticking the categories stored for the system.
void PostPanel::loadLists()
{
    try {
        if (!treeBuilt_) {
            treeBuilt_ = true;
            TreeView1->refresh();
            if (TreeView1->topLevelItemCount() > 0)
                TreeView1->topLevelItem(0)->setExpanded(true);
        }
        // Set before the list is touched, because giving an item its flags and tick raises
        // itemChanged, and categoryTicked would then save a half-filled list.
        filling_ = true;
        List2->clear();
        const StaffCategories categories = service_.storedStaffCategories(systemId_);
        // Keeps what the service reported about the read beside the ticks; each later save
        // replaces it with that save's own result.
        categoriesRead_ = categories.read;
        const QStringList& stored = categories.codes;
        for (const ListEntry& e : service_.staffCategories()) {
            auto* item = new QListWidgetItem(e.text, List2);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(stored.contains(e.code) ? Qt::Checked : Qt::Unchecked);
        }
        Combo1->clear();
        for (const ListEntry& e : service_.postCategories())
            Combo1->addItem(e.text, e.code);
        Combo1->setCurrentIndex(0);
        filling_ = false;
    } catch (const platform::AppError& e) {
        // Ticks set from now on are the user's again, before the box shows.
        filling_ = false;
        errors_.show(e);
    }
}

// Rebuilds the post grid and, together with it, the map from an object's key to its department
// entry, which MSFlexGrid2_Click uses to fill the department box.
void PostPanel::岗位考评列表()
{
    try {
        grid_->hide();
        grid_->setRows(1);
        departmentEntries_.clear();
        const QList<EvaluatedObject> objects = service_.postObjects(systemId_);
        for (const EvaluatedObject& o : objects) {
            appendEmptyRow();
            const int r = lastRow();
            grid_->setTextMatrix(r, col(PostObjCol::Number), QString::number(r));
            grid_->setTextMatrix(r, col(PostObjCol::Department), o.groupName);
            grid_->setTextMatrix(r, col(PostObjCol::Code), o.code);
            grid_->setTextMatrix(r, col(PostObjCol::Name), o.name);
            // Code and name are joined by a space, so code 01 and name 财务 give "01 财务".
            grid_->setTextMatrix(r, col(PostObjCol::DepartmentEntry), o.groupCode + u' ' + o.groupName);
            setRowObject(r, o);
            departmentEntries_.insert(o.id, o.groupCode + u' ' + o.groupName);
            widenRow(r);
        }
        Command18->setEnabled(false);
        grid_->show();
        if (objects.isEmpty()) {
            beginAdding(Command8, Command11, col(PostObjCol::Name), true);
            Command9->setEnabled(true);
            Command10->setEnabled(false);
        } else {
            Command11->hide();
            Command8->setText(addCaption());
            Command9->setEnabled(false);
            Command10->setEnabled(false);
        }
    } catch (const platform::AppError& e) {
        // The grid hidden while it filled is shown again before the box.
        grid_->show();
        errors_.show(e);
    }
}

// Reads the posts for the department text and the chosen category into List1. The list is hidden
// first, since its entries belong to the previous query, and stays hidden until the arrow button
// opens it. An empty department text runs no query.
void PostPanel::岗位查询()
{
    List1->hide();
    if (Text2->text().isEmpty())
        return;
    errors_.run([&] {
        const QList<ListEntry> posts = service_.posts(Text2->text(), Combo1->currentData().toString());
        List1->clear();
        for (const ListEntry& p : posts)
            List1->addItem(p.text);
        // Adding all is offered only while adding and when the query found a post.
        Command18->setEnabled(adding(Command8) && List1->count() > 0);
    });
}

// Opens or closes the tree below the department box. With the panel 500 high and the button's
// bottom at 30, it starts at 32 and is 466 high, ending 2 pixels above the panel's edge; 160 is
// the least width and height.
void PostPanel::Command7_Click()
{
    TreeView1->setGeometry(0, Command7->geometry().bottom() + 2, qMax(160, Command7->x()),
                           qMax(160, height() - Command7->geometry().bottom() - 4));
    TreeView1->setVisible(!TreeView1->isVisible());
    TreeView1->raise();
}

void PostPanel::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    if (!node || !TreeView1->isVisible())
        return;
    setDepartmentBox(node->text(0));
    TreeView1->hide();
}

void PostPanel::setDepartmentBox(const QString& text)
{
    // setText raises textChanged only if the text differs. Clearing first makes the query run
    // again even when the same department is chosen twice.
    Text2->clear();
    Text2->setText(text);
}

void PostPanel::Command11_Click()
{
    const QRect button = Command11->geometry();
    int top = button.top() + button.height();
    // The list opens upwards when it would run past the panel's bottom. In a panel 400 high, a
    // button at 300 that is 19 high and a list of 160 would reach 479, so the list's top becomes
    // 140.
    if (top + List1->height() > height())
        top = button.top() - List1->height();
    const QRect cell = grid_->visualRect(grid_->model()->index(grid_->row(), grid_->col()));
    // The cell's rectangle is in viewport coordinates and the list is a child of the panel, so the
    // right edge is mapped before it gives the width.
    const int right = grid_->viewport()->mapTo(this, cell.topRight()).x();
    List1->setGeometry(grid_->x(), top, qMax(120, right - grid_->x()), List1->height());
    List1->setVisible(!List1->isVisible());
    List1->raise();
}

// Puts the picked post into the current row, with the department taken from the box. A code found
// in any row is refused and the list stays open.
void PostPanel::List1_Click(const QString& entry)
{
    const QString code = entryCode(entry);
    for (int r = 1; r < grid_->rows(); ++r) {
        if (grid_->textMatrix(r, col(PostObjCol::Code)) == code) {
            s_.messages().plain(this, entry + u"已经存在"_s);
            return;
        }
    }
    const int row = grid_->row();
    if (row >= 1) {
        grid_->setTextMatrix(row, col(PostObjCol::Department), Text2->text());
        grid_->setTextMatrix(row, col(PostObjCol::Code), code);
        grid_->setTextMatrix(row, col(PostObjCol::Name), entryName(entry));
    }
    if (adding(Command8)) {
        appendEmptyRow();
        placeOver(Command11, lastRow(), col(PostObjCol::Name), true);
    }
    List1->hide();
}

// Adds each post of the list that the grid lacks, then leaves one blank row with the arrow button
// on it.
void PostPanel::Command18_Click()
{
    // Nothing to add while no department is chosen.
    if (Text2->text().isEmpty())
        return;
    for (int i = 0; i < List1->count(); ++i) {
        const QString entry = List1->item(i)->text();
        const QString code = entryCode(entry);
        bool listed = false;
        // The grid is searched anew for each entry, so a code repeated within the list is added
        // once.
        for (int r = 1; r < grid_->rows() && !listed; ++r)
            listed = grid_->textMatrix(r, col(PostObjCol::Code)) == code;
        if (listed)
            continue;
        // The department cell tells a filled row from a blank one, as the text written there is
        // not empty. With row 1 blank and two new posts, the first fills row 1, the second gets a
        // new row 2, and row 3 is appended blank after the loop.
        if (!grid_->textMatrix(lastRow(), col(PostObjCol::Department)).isEmpty())
            appendEmptyRow();
        grid_->setRow(lastRow());
        grid_->setTextMatrix(lastRow(), col(PostObjCol::Department), Text2->text());
        grid_->setTextMatrix(lastRow(), col(PostObjCol::Code), code);
        grid_->setTextMatrix(lastRow(), col(PostObjCol::Name), entryName(entry));
    }
    if (!grid_->textMatrix(lastRow(), col(PostObjCol::Department)).isEmpty())
        appendEmptyRow();
    placeOver(Command11, lastRow(), col(PostObjCol::Name), true);
    List1->hide();
}

void PostPanel::Command8_Click()
{
    Command10->setEnabled(false);
    if (!adding(Command8)) {
        beginAdding(Command8, Command11, col(PostObjCol::Name), true);
        Command9->setEnabled(true);
        Command18->setEnabled(true);
    } else if (grid_->rows() > 2) {
        leaveAdding(Command8);
        Command11->hide();
        Command9->setEnabled(false);
        Command18->setEnabled(false);
    }
}

// Makes the clicked row the one to edit and loads its department into the box, which refills the
// post list. The last row while adding is the exception: the box keeps the department chosen for
// the new post.
void PostPanel::MSFlexGrid2_Click()
{
    const int row = grid_->row();
    if (row < 1)
        return;
    if (row == lastRow()) {
        if (!adding(Command8)) {
            Command10->setEnabled(true);
            setDepartmentBox(departmentEntries_.value(rowId(row)));
        }
    } else {
        if (adding(Command8)) {
            // Adding ends before the box is set, because the query that follows asks adding() when
            // it enables the add-all button.
            leaveAdding(Command8);
            Command18->setEnabled(false);
        }
        Command10->setEnabled(true);
        // A key that is not in the map gives an empty text, which clears the box and hides the
        // post list.
        setDepartmentBox(departmentEntries_.value(rowId(row)));
    }
    placeOver(Command11, row, col(PostObjCol::Name), true);
    Command11->show();
    Command9->setEnabled(true);
}

QStringList PostPanel::tickedCategories() const
{
    QStringList codes;
    for (int i = 0; i < List2->count(); ++i) {
        if (List2->item(i)->checkState() == Qt::Checked)
            codes << entryCode(List2->item(i)->text());
    }
    return codes;
}

void PostPanel::categoryTicked()
{
    // Ticks set by loadLists and tickAll stop here; the user's own tick is saved at once.
    if (filling_)
        return;
    errors_.run([&] {
        categoriesRead_ = service_.saveStaffCategories(systemId_, categoriesToSave()).read;
    });
}

// Sets all the ticks under filling_ and then saves once, instead of once per changed item.
void PostPanel::tickAll(bool on)
{
    filling_ = true;
    for (int i = 0; i < List2->count(); ++i)
        List2->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    categoryTicked();
}

// Ends adding, then saves the posts and the staff categories in one call. An empty grid is still
// sent, as the categories go with it.
void PostPanel::Command9_Click()
{
    if (adding(Command8)) {
        leaveAdding(Command8);
        Command18->setEnabled(false);
    }
    Command11->hide();
    List1->hide();
    QList<ObjectWrite> rows;
    for (int r = 1; r < grid_->rows(); ++r)
        rows.append(rowWrite(r, grid_->textMatrix(r, col(PostObjCol::Code)), grid_->textMatrix(r, col(PostObjCol::Name))));
    errors_.run([&] {
        categoriesRead_ = service_.saveObjects(systemId_, rows, categoriesToSave()).read;
        岗位考评列表();
    });
}

void PostPanel::Command10_Click()
{
    const int row = grid_->row();
    if (row < 1 || !ask(u"确认要删除考评对象 "_s + grid_->textMatrix(row, col(PostObjCol::Name)) + u" 岗位?"_s))
        return;
    // Stays off until a row is clicked again, also when the delete fails.
    Command10->setEnabled(false);
    if (!errors_.run([&] {
        if (rowId(row) != 0)
            service_.deleteObject(systemId_, rowListed(row));
    }))
        return;
    Command18->setEnabled(false);
    // As with departments, losing the only row starts adding again; the add-all button then
    // depends on whether the last query left posts in the list.
    if (grid_->rows() <= 2) {
        grid_->setRows(1);
        beginAdding(Command8, Command11, col(PostObjCol::Name), true);
        Command10->setEnabled(false);
        Command18->setEnabled(List1->count() > 0);
    } else {
        grid_->removeItem(row);
        renumber(row);
    }
}

} // namespace evaluation::setup
