/*
 * Drives the window where one evaluation item's scorer groups get their weights and set-up, with a
 * grid of groups on the left and a stack of panels on the right. Construction only builds
 * controls; the first show reads the item through service_, so the open tags must be set before
 * it. Choosing a grid row records it in shownRow_ and offers a button that refreshes and raises
 * that group's panel. Weights return to the grid from the inline editor, the independent panel and
 * the peer and self saves, and a group-weight save sends the grid's cells. Copying another item's
 * set-up ends by reloading the grid.
 */
#include "evaluation/scorers/frm考评数据输入部门设置.h"

#include "evaluation/scorers/IndependentPanel.h"
#include "evaluation/scorers/RegionPanel.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "common/DepartmentTree.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;
using platform::FlexGrid;
using platform::named;
using platform::placeTwips;

namespace evaluation::scorers {

namespace {

// Rows of the group weights grid.
constexpr int row上评 = 1, row独评 = 2, row互评 = 3, row自评 = 4, row下评 = 5;
// Its columns: the group, its weight and its set-up state.
enum class GroupCol { Group, Weight, State, Count };
constexpr int col(GroupCol c) { return int(c); }

QFrame* plainPanel(QWidget* parent, const QString& name)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::Box);
    return f;
}

// The three marks of the department grids: free, chosen, taken by another region.
QPixmap markPicture(Mark m)
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(m == Mark::Free ? QColor(Qt::white) : m == Mark::Chosen ? QColor(0, 160, 0) : QColor(160, 160, 160));
    // With a one-pixel pen, an 11 by 11 rectangle covers pixels 1 to 12, so the mark keeps a
    // one-pixel transparent margin within the 14 by 14 picture.
    painter.drawRect(1, 1, 11, 11);
    return p;
}

} // namespace

// c_ is handed to the panels while they are built, so its session, service, marks, error display
// and picker callback are filled before buildFrame(). The item, type and item name in c_ come
// later, from setOpenTags(). buildFrame() must also precede buildPeerSelf(), which adds its pages
// to the panels_ stack created there.
frm考评数据输入部门设置::frm考评数据输入部门设置(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, {platform::ErrorForm::Description},
              platform::ErrorLook{platform::ErrorForm::Description, platform::programTitle()}),
      service_(session)
{
    setObjectName(u"frm考评数据输入部门设置"_s);
    setWindowTitle(u"考评数据输入部门设置"_s);
    setWindowFlag(Qt::Window);   // a window of its own over its opener
    c_.session = &s_;
    c_.service = &service_;
    for (Mark m : {Mark::Free, Mark::Chosen, Mark::Taken})
        c_.marks[int(m)] = markPicture(m);
    c_.report = &errors_;
    c_.openDepartmentPicker = [this](const QString& group) { openDepartmentPicker(group); };
    buildFrame();
    buildPeerSelf();
    buildCopy();
    panels_->setCurrentWidget(Picture8);
    // Sizes are in twips, 1440 to the inch: at 96 dots per inch the window is 840 by 484 pixels.
    resize(platform::twipsToPixels(this, 12600), platform::twipsToPixels(this, 7260));
    // Its controls keep their design places: a window smaller than its
    // design scrolls to them.
    platform::scrollWhenSmaller(this);
}

// The delegated constructor finishes the whole window first, so the tags are stored with the
// panels in place; nothing of the item is read until the window is shown.
frm考评数据输入部门设置::frm考评数据输入部门设置(shell::Session& session, const ScorerSetupOpenTags& tags,
                                                   QWidget* parent)
    : frm考评数据输入部门设置(session, parent)
{
    setOpenTags(tags);
}

// Clearing activated_ makes the next show event load the item these tags name. A window that is
// already visible keeps its contents until it is shown again.
void frm考评数据输入部门设置::setOpenTags(const ScorerSetupOpenTags& tags)
{
    p_ = tags;
    c_.item = tags.项目ID;
    c_.typeText = tags.类型;
    c_.itemName = tags.项目名称;
    activated_ = false;
}

// ------------------------------------------------------------------ layout

void frm考评数据输入部门设置::buildFrame()
{
    Picture2 = plainPanel(this, u"Picture2"_s);
    placeTwips(Picture2, 60, 60, 3075, 7065);
    panelLabel(Picture2, u"组别权重"_s, 120, 90, 1500);
    MSFlexGrid1 = named(new FlexGrid(Picture2), u"MSFlexGrid1"_s);
    placeTwips(MSFlexGrid1, 120, 390, 2835, 2200);
    MSFlexGrid1->setCols(col(GroupCol::Count));
    // The heading row 0 and the five groups in rows 1 to 5.
    MSFlexGrid1->setRows(6);
    MSFlexGrid1->setFormatString(u"<组别            |>权重      |^评分设置   "_s);
    // The design's widths, which the grid holds without scrolling sideways:
    // each heading's characters show whole, the blanks padding it clipped.
    MSFlexGrid1->setColWidth(col(GroupCol::Group), 840);
    MSFlexGrid1->setColWidth(col(GroupCol::Weight), 840);
    MSFlexGrid1->setColWidth(col(GroupCol::State), 1000);
    // The order must match the row constants, since row r shows names[r - 1]. It is also the order
    // in which saveGroupWeights() expects the weight cells, so moving a group here means moving it
    // in all three places.
    const QString names[] = {groups::上评, groups::独评, groups::互评, groups::自评, groups::下评};
    for (int row = 1; row <= 5; ++row)
        MSFlexGrid1->setTextMatrix(row, col(GroupCol::Group), names[row - 1]);
    // The weight editor lies in the grid's view, so that it goes with its
    // cell as the grid scrolls and never stands beside it: the grid's cell
    // editor, which the window's actions leave as they leave every cell
    // editor (it writes its cell as it is typed).
    Text2 = named(new QLineEdit(MSFlexGrid1->viewport()), u"Text2"_s);
    Text2->hide();
    shell::attachDigitKeyFilter(s_, Text2, true, true);
    Text2->installEventFilter(this);   // after the digit filter, so Enter reaches it first
    MSFlexGrid1->addCellEditor(Text2, [] { return true; });
    // A single button serves all rows: MSFlexGrid1_Click() moves it over the State cell of the
    // chosen row. Its parent is Picture2, not the grid's view, so its position is worked out in
    // Picture2's coordinates.
    Command4 = named(new QPushButton(u"去设置"_s, Picture2), u"Command4"_s);
    placeTwips(Command4, 0, 0, 720, 270);
    Command4->hide();
    panelLabel(Picture2, u"权重合计"_s, 120, 2760, 900);
    // The 100 only fills the box until the first load; from then on the text is the sum of the
    // weight cells.
    Text1 = named(new QLineEdit(u"100"_s, Picture2), u"Text1"_s);
    Text1->setReadOnly(true);
    placeTwips(Text1, 1020, 2700, 1200, 315);
    panelLabel(Picture2, u"%"_s, 2260, 2760, 200);
    Command1 = named(new QPushButton(u"权重保存"_s, Picture2), u"Command1"_s);
    placeTwips(Command1, 120, 3300, 2835, 420);
    Command2 = named(new QPushButton(u"复制考评数据输入部门"_s, Picture2), u"Command2"_s);
    placeTwips(Command2, 120, 3840, 2835, 420);
    Command18 = named(new QPushButton(u"考评对象区域设置"_s, Picture2), u"Command18"_s);
    placeTwips(Command18, 120, 4380, 2835, 420);
    Command22 = named(new QPushButton(u"区域设置应用到全部项目"_s, Picture2), u"Command22"_s);
    placeTwips(Command22, 120, 4920, 2835, 420);
    cmd_exit = named(new QPushButton(u"退出"_s, Picture2), u"cmd_exit"_s);
    placeTwips(cmd_exit, 120, 6480, 2835, 420);

    panels_ = named(new QStackedWidget(this), u"panels"_s);
    placeTwips(panels_, 3210, 60, 9285, 7065);
    // The empty page, in front whenever no group's panel is open.
    Picture8 = plainPanel(panels_, u"Picture8"_s);
    panels_->addWidget(Picture8);
    Picture3 = new ScorerGroupPanel(groups::上评, c_, panels_);
    panels_->addWidget(Picture3);
    Picture5 = new ScorerGroupPanel(groups::下评, c_, panels_);
    panels_->addWidget(Picture5);
    Picture4 = new IndependentPanel(c_, panels_);
    panels_->addWidget(Picture4);
    // A callback rather than a copy, so the panel gets the cells as they stand when it asks,
    // including a weight just typed in the grid.
    Picture4->weightCells = [this] { return weightCells(); };
    // The independent group's weight has no editor in the grid; this callback is how a sum from
    // its panel reaches the cell. The total is recomputed at once because setting a cell does not
    // do it.
    Picture4->onGroupSum = [this](const QString& sum) {
        MSFlexGrid1->setTextMatrix(row独评, col(GroupCol::Weight), sum);
        Text1->setText(ScorerService::plainTotal(组别权重合计()));
    };
    Picture9 = new RegionPanel(c_, panels_);
    panels_->addWidget(Picture9);
    // Both object-choice panels get the same region entries, so the two cannot offer different
    // regions after a change.
    Picture9->onRegionsChanged = [this](const QList<QPair<QString, qint64>>& entries) {
        Picture3->setRegions(entries);
        Picture5->setRegions(entries);
    };

    // One tree serves several groups and lies over the panels as a child of the window. treeTag_
    // records which group opened it, and departmentPicked() delivers the text accordingly.
    TreeView1 = new common::DepartmentTree(s_, this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setOrder(common::DepartmentOrder::Code);
    TreeView1->setShowsPosts(false);
    TreeView1->setHeaderHidden(true);
    placeTwips(TreeView1, 3240, 90, 4545, 7005);
    TreeView1->hide();
    // The visibility test keeps a node that becomes current while the tree is hidden, for instance
    // during a refill, from being taken as the user's pick.
    platform::onNodeChosen(TreeView1, this, [this](QTreeWidgetItem* node) {
        if (TreeView1->isVisible() && common::DepartmentTree::isDepartment(node))
            departmentPicked(node->text(0));
    });
    List3 = named(new QListWidget(this), u"List3"_s);
    placeTwips(List3, 6000, 1110, 3885, 4365);
    List3->hide();
    // Only a visible list counts as a pick, and item(row) is null for a row outside the list, such
    // as -1 when nothing is current. The text always goes to Picture3, since
    // openDepartmentPicker() shows this list for the superior group alone.
    platform::onRowChosen(List3, this, [this](int row) {
        if (List3->isVisible() && List3->item(row)) {
            Picture3->setDepartment(List3->item(row)->text());
            List3->hide();
        }
    });

    // Choosing a group row shows its set-up button; a click on its weight
    // cell (or Enter there) opens the weight editor on that row.
    connect(MSFlexGrid1, &FlexGrid::rowChosen, this, [this](int row) { MSFlexGrid1_Click(row, -1); });
    connect(MSFlexGrid1, &FlexGrid::cellActivated, this, [this](int row, int col) { MSFlexGrid1_Click(row, col); });
    // This also fires when code sets the text, so weightRow_ must already name the row whose text
    // is being loaded. The range test drops changes made while no row is edited (-1) or the row no
    // longer exists.
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (weightRow_ >= 1 && weightRow_ < MSFlexGrid1->rows())
            MSFlexGrid1->setTextMatrix(weightRow_, col(GroupCol::Weight), text);
        Text1->setText(ScorerService::plainTotal(组别权重合计()));
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // The systems are read anew at each opening, and the copy panel is raised because it overlaps
    // the panel stack.
    connect(Command2, &QPushButton::clicked, this, [this] {
        platform::WaitCursor wait;
        FillSourceSystems();
        Picture1->show();
        Picture1->raise();
    });
    connect(Command18, &QPushButton::clicked, this, [this] {
        errors_.run([&] {
            Picture9->获取区域组设置();
        });
        bringToFront(Picture9);
    });
    connect(Command22, &QPushButton::clicked, this, [this] { regionsToAll(); });
    connect(cmd_exit, &QPushButton::clicked, this, [this] { close(); });
}

void frm考评数据输入部门设置::buildPeerSelf()
{
    Picture6 = plainPanel(panels_, u"Picture6"_s);
    panels_->addWidget(Picture6);
    panelHeading(Picture6, u"互评组评分设置"_s);
    Check1 = named(new QCheckBox(u"有互评"_s, Picture6), u"Check1"_s);
    placeTwips(Check1, 600, 600, 2000, 300);
    Check2 = named(new QCheckBox(u"本部门范围内互评"_s, Picture6), u"Check2"_s);
    placeTwips(Check2, 600, 1020, 3000, 300);
    panelLabel(Picture6, u"互评组权重"_s, 600, 1500, 1200);
    Text13 = named(new QLineEdit(u"100"_s, Picture6), u"Text13"_s);
    placeTwips(Text13, 1800, 1440, 1000, 315);
    panelLabel(Picture6, u"%"_s, 2830, 1500, 200);
    shell::attachNumberKeyFilter(s_, Text13);
    Command16 = named(new QPushButton(u"确定"_s, Picture6), u"Command16"_s);
    placeTwips(Command16, 600, 2040, 1100, 375);
    panelLabel(Picture6, u"如果是针对部门考评，互评的打分人由系统默认确定评分人是各部门的主管"_s, 600, 2700, 8000, 300);
    panelLabel(Picture6,
          u"如果是针对岗位考评，每个互评的打分人应该确定互评的范围，只在本部门范围内互评还是所有对象之间互评"_s, 600,
          3060, 8000, 600);
    // Fires only when the tick changes; the refresh therefore sets the box's enabled state itself
    // as well.
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { Text13->setEnabled(on); });
    connect(Command16, &QPushButton::clicked, this, [this] { peerSave(); });

    Picture7 = plainPanel(panels_, u"Picture7"_s);
    panels_->addWidget(Picture7);
    panelHeading(Picture7, u"自评组评分设置"_s);
    Check3 = named(new QCheckBox(u"有自评"_s, Picture7), u"Check3"_s);
    placeTwips(Check3, 600, 600, 2000, 300);
    panelLabel(Picture7, u"自评组权重"_s, 600, 1080, 1200);
    Text14 = named(new QLineEdit(u"100"_s, Picture7), u"Text14"_s);
    placeTwips(Text14, 1800, 1020, 1000, 315);
    panelLabel(Picture7, u"%"_s, 2830, 1080, 200);
    Command17 = named(new QPushButton(u"确定"_s, Picture7), u"Command17"_s);
    placeTwips(Command17, 600, 1620, 1100, 375);
    panelLabel(Picture7, u"如果是针对部门考评，自评的打分人由系统默认确定评分人是各部门的主管"_s, 600, 2280, 8000, 300);
    connect(Command17, &QPushButton::clicked, this, [this] { selfSave(); });
}

void frm考评数据输入部门设置::buildCopy()
{
    Picture1 = plainPanel(this, u"Picture1"_s);
    placeTwips(Picture1, 3510, 2850, 5895, 1065);
    // The panel floats over other controls, and without a filled background they would show
    // through it.
    Picture1->setAutoFillBackground(true);
    panelLabel(Picture1, u"源考评体系"_s, 120, 150, 1000);
    Combo3 = named(new QComboBox(Picture1), u"Combo3"_s);
    placeTwips(Combo3, 1140, 90, 3200, 315);
    panelLabel(Picture1, u"源考评项目"_s, 120, 600, 1000);
    Combo4 = named(new QComboBox(Picture1), u"Combo4"_s);
    placeTwips(Combo4, 1140, 540, 3200, 315);
    Command3[0] = named(new QPushButton(u"复制确定"_s, Picture1), u"Command3(0)"_s);
    placeTwips(Command3[0], 4500, 90, 1200, 375);
    Command3[1] = named(new QPushButton(u"退出"_s, Picture1), u"Command3(1)"_s);
    placeTwips(Command3[1], 4500, 540, 1200, 375);
    Picture1->hide();
    // The activated signal comes from a user's choice only, not from setCurrentIndex(); code that
    // sets the system has to call Combo3_Click() itself.
    connect(Combo3, &QComboBox::activated, this, [this] {
        platform::WaitCursor wait;
        Combo3_Click();
    });
    connect(Command3[0], &QPushButton::clicked, this, [this] { copyClicked(); });
    connect(Command3[1], &QPushButton::clicked, this, [this] { Picture1->hide(); });
}

// ------------------------------------------------------------------ frame

void frm考评数据输入部门设置::bringToFront(QWidget* panel) { panels_->setCurrentWidget(panel); }

void frm考评数据输入部门设置::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    if (!activated_) {
        // Set before loading, so a show event arriving during Form_Activate() cannot start a
        // second load. Later shows, such as after hiding, do not read again.
        activated_ = true;
        Form_Activate();
    }
}

// Loads everything the first view needs. The weights come before the row is chosen, because
// MSFlexGrid1_Click() copies the cell's text into the editor; the departments reach Picture9
// before its regions are read. Where not all groups are offered, the grid is cut to its heading
// and two rows, and the region buttons are hidden.
void frm考评数据输入部门设置::Form_Activate()
{
    errors_.as({platform::ErrorForm::Description}).run([&] {
        获取组别权重();
        获取对象部门();
        BuildDeptTree();
        MSFlexGrid1->setRow(row上评);
        MSFlexGrid1->setCol(col(GroupCol::Weight));
        MSFlexGrid1_Click(row上评, col(GroupCol::Weight));
        Picture9->获取区域组设置();
        if (!p_.offersAllGroups()) {
            MSFlexGrid1->setRows(3);
            MSFlexGrid1->setTextMatrix(row上评, col(GroupCol::Group), groups::上评);
            MSFlexGrid1->setTextMatrix(row独评, col(GroupCol::Group), groups::独评);
            Command18->hide();
            Command22->hide();
            Picture3->setDepartmentCaption(u"对应管理部门"_s);
        }
    });
}

void frm考评数据输入部门设置::获取组别权重()
{
    // This read is also what the service later compares the row with when it saves, so reloading
    // renews both the cells and that reading. An item without a row leaves the cells untouched.
    const GroupWeights g = service_.groupWeights(p_.项目ID);
    if (g.exists) {
        // Rows beyond the grid are skipped: once it is cut to three rows, a reload still offers
        // all five groups, and rows 3 to 5 have no cells to fill.
        const auto put = [this](int row, double weight, const QString& state) {
            if (row >= MSFlexGrid1->rows())
                return;
            MSFlexGrid1->setTextMatrix(row, col(GroupCol::Weight), ScorerService::plain(weight));
            MSFlexGrid1->setTextMatrix(row, col(GroupCol::State), state);
        };
        // Superior, independent and subordinate groups count as set up when they have at least one
        // scorer row, whatever their weight; peer and self groups have stored flags instead.
        const auto scorers = [this](const QString& group) {
            return service_.scorerCount(p_.项目ID, group) > 0 ? u"有设置"_s : u"未设置"_s;
        };
        put(row上评, g.上评, scorers(groups::上评));
        put(row独评, g.独评, scorers(groups::独评));
        put(row互评, g.互评, g.有互评 ? u"有互评"_s : u"未设置"_s);
        put(row自评, g.自评, g.有自评 ? u"有自评"_s : u"未设置"_s);
        put(row下评, g.下评, scorers(groups::下评));
    }
    Text1->setText(ScorerService::plainTotal(组别权重合计()));
}

// Each cell counts with its leading number and an empty one as 0, so the total can follow
// half-typed text: cells 40, 12.5 and an empty one give 52.5.
double frm考评数据输入部门设置::组别权重合计() const
{
    double total = 0;
    for (int row = 1; row < MSFlexGrid1->rows(); ++row)
        total += ScorerService::value(MSFlexGrid1->textMatrix(row, col(GroupCol::Weight)));
    return total;
}

// The cells go by position, top row first, without group names: five texts for a full grid, two
// for a cut one. They are raw text, and the check that each is a number belongs to the save.
QStringList frm考评数据输入部门设置::weightCells() const
{
    QStringList cells;
    for (int row = 1; row < MSFlexGrid1->rows(); ++row)
        cells.append(MSFlexGrid1->textMatrix(row, col(GroupCol::Weight)));
    return cells;
}

// No text has to be fetched from the editor first, as each keystroke has already gone into its
// cell.
void frm考评数据输入部门设置::Command1_Click()
{
    errors_.run([&] {
        service_.saveGroupWeights(p_.项目ID, p_.类型, weightCells());
    });
}

// Every call starts from a clean state: button and editor hidden, no edited row, empty page in
// front. A call with column -1 chooses the row without opening the editor, and a row outside the
// groups ends with just the clean state.
void frm考评数据输入部门设置::MSFlexGrid1_Click(int row, int column)
{
    Command4->hide();
    Text2->hide();
    weightRow_ = -1;
    bringToFront(Picture8);
    if (row < 1 || row >= MSFlexGrid1->rows())
        return;
    // Kept apart from weightRow_: the button works for every group row, whereas only some rows
    // have an editor.
    shownRow_ = row;
    // Only the superior and subordinate weights are typed in the grid. The independent weight
    // comes from its panel's sum, and the peer and self weights from their own saves.
    if (column == col(GroupCol::Weight) && (row == row上评 || row == row下评)) {
        // Must precede setText(), whose change signal writes into this row. Going from row 1 to
        // row 5 with the old value still set would put row 5's text into row 1.
        weightRow_ = row;
        // The rectangle is asked for in the view's coordinates because the editor is a child of
        // the view.
        Text2->setGeometry(MSFlexGrid1->cellRect(row, col(GroupCol::Weight), MSFlexGrid1->viewport()));
        Text2->setText(MSFlexGrid1->textMatrix(row, col(GroupCol::Weight)));
        Text2->show();
        Text2->raise();
        Text2->selectAll();
        Text2->setFocus();
    }
    // Here the cell is measured in Picture2's coordinates, the button's parent. Halving the
    // difference in size centres the button: in a cell 66 pixels wide, a 48-pixel button starts 9
    // pixels in.
    const QRect state = MSFlexGrid1->cellRect(row, col(GroupCol::State), Picture2);
    Command4->move(state.left() + (state.width() - Command4->width()) / 2,
                   state.top() + (state.height() - Command4->height()) / 2);
    Command4->show();
    Command4->raise();
}

bool frm考评数据输入部门设置::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the weight editor saves at once; the digit filter keeps the rest.
    if (watched == Text2 && event->type() == QEvent::KeyPress) {
        // Return is the main key and Enter the one on the number pad; both save.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The editor closes even if the save is refused, and the typed text stays in the cell.
            // Returning true afterwards stops the key here, so neither the line edit nor the digit
            // filter handles it.
            Text2->hide();
            Command1_Click();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

// Each panel is refreshed before it is raised, within one guarded run: if the read throws, the
// page in front stays and no panel appears with old data. For supplier and contract systems the
// peer and self groups are refused with a message before anything is read.
void frm考评数据输入部门设置::Command4_Click()
{
    const int row = shownRow_;
    const bool limited = isSupplierOrContract(p_.类型);
    errors_.run([&] {
        switch (row) {
        case row上评:
            Picture3->信息刷新();
            bringToFront(Picture3);
            break;
        case row独评:
            Picture4->独评组信息刷新();
            bringToFront(Picture4);
            break;
        case row互评:
            if (limited) {
                s_.messages().plain(this, u"针对供方测评或合同执行情况考评不能设置互评"_s);
                return;
            }
            互评组信息刷新();
            bringToFront(Picture6);
            break;
        case row自评:
            if (limited) {
                s_.messages().plain(this, u"针对供方测评或合同执行情况考评不能设置自评"_s);
                return;
            }
            自评组信息刷新();
            bringToFront(Picture7);
            break;
        case row下评:
            Picture5->信息刷新();
            Picture5->enter();
            bringToFront(Picture5);
            break;
        default:
            break;
        }
    });
}

// One read feeds the three panels and List3, so every place that offers or receives a department
// uses the same text, code then blank then name.
void frm考评数据输入部门设置::获取对象部门()
{
    QStringList departments;
    for (const Department& d : service_.evaluatedDepartments(p_.标识ID, p_.类型))
        departments.append(d.text());
    Picture3->setDepartments(departments);
    Picture5->setDepartments(departments);
    Picture9->setDepartments(departments);
    List3->clear();
    List3->addItems(departments);
}

void frm考评数据输入部门设置::BuildDeptTree()
{
    TreeView1->refresh();
    // An empty tree has no first item, and topLevelItem(0) would be null.
    if (TreeView1->topLevelItemCount() > 0)
        TreeView1->topLevelItem(0)->setExpanded(true);
}

// Each call toggles the picker, so calling again for the same group closes it without a choice.
// treeTag_ is set only when the tree is used; List3 needs none, having a single receiver.
void frm考评数据输入部门设置::openDepartmentPicker(const QString& group)
{
    QWidget* picker = TreeView1;
    if (group == groups::上评 && isSupplierOrContract(p_.类型)) {
        picker = List3;
        List3->clearSelection();
    } else {
        treeTag_ = group;
    }
    picker->setVisible(!picker->isVisible());
    picker->raise();
}

void frm考评数据输入部门设置::departmentPicked(const QString& text)
{
    // A tag that matches none of the three groups returns early, leaving the tree open and every
    // panel unchanged.
    if (treeTag_ == groups::上评)
        Picture3->setDepartment(text);
    else if (treeTag_ == groups::独评)
        Picture4->setDepartment(text);
    else if (treeTag_ == groups::下评)
        Picture5->setDepartment(text);
    else
        return;
    TreeView1->hide();
}

// ------------------------------------------------------------------ peer and self

void frm考评数据输入部门设置::互评组信息刷新()
{
    // Both controls are disabled before the read, so they stay disabled if it throws.
    Check2->setEnabled(false);
    Text13->setEnabled(false);
    const PeerSetting p = service_.peer(p_.项目ID);
    Check1->setChecked(p.有互评);
    // Needed besides the toggled signal: if the box was ticked and stays ticked, no signal comes,
    // and the weight box would keep the disabled state set above.
    Text13->setEnabled(p.有互评);
    Text13->setText(p.有互评 ? ScorerService::plain(p.互评) : u"0"_s);
    // The own-department choice applies only to this system type. For others the box stays
    // disabled with its tick untouched, and peerSave() passes the type text along with it.
    if (p_.类型 == u"针对岗位考核"_s) {
        Check2->setChecked(p.本部门互评);
        Check2->setEnabled(true);
    }
}

void frm考评数据输入部门设置::自评组信息刷新()
{
    const SelfSetting s = service_.self(p_.项目ID);
    Check3->setChecked(s.有自评);
    // A group switched off shows 0 whatever weight its row holds.
    Text14->setText(s.有自评 ? ScorerService::plain(s.自评) : u"0"_s);
}

void frm考评数据输入部门设置::peerSave()
{
    // Filled inside the guarded run; when the save fails, the early return leaves the grid with
    // its former weight and state.
    double stored = 0;
    if (!errors_.run([&] {
        stored = service_.savePeer(p_.项目ID, Check1->isChecked(), Text13->text(), Check2->isChecked(), p_.类型);
    }))
        return;
    // The grid shows the number stored (0 when switched off), as the item
    // holds it and as the group-weights save reads it back.
    MSFlexGrid1->setTextMatrix(row互评, col(GroupCol::Weight), ScorerService::plain(stored));
    // A group switched off reads 无互评 after this save, but 未设置 once the weights are loaded again.
    MSFlexGrid1->setTextMatrix(row互评, col(GroupCol::State), Check1->isChecked() ? u"有互评"_s : u"无互评"_s);
    Text1->setText(ScorerService::plainTotal(组别权重合计()));
}

void frm考评数据输入部门设置::selfSave()
{
    double stored = 0;
    if (!errors_.run([&] {
        stored = service_.saveSelf(p_.项目ID, Check3->isChecked(), Text14->text());
    }))
        return;
    // The stored number replaces the typed text: since the self weight is the leading number, a
    // box holding "30x" gives 30 in the grid.
    MSFlexGrid1->setTextMatrix(row自评, col(GroupCol::Weight), ScorerService::plain(stored));
    MSFlexGrid1->setTextMatrix(row自评, col(GroupCol::State), Check3->isChecked() ? u"有自评"_s : u"无自评"_s);
    Text1->setText(ScorerService::plainTotal(组别权重合计()));
}

void frm考评数据输入部门设置::regionsToAll()
{
    if (!errors_.run([&] {
        service_.applyRegionsToAll(p_.项目ID);
    }))
        return;
    // Reached only when the regions were applied; a refusal has already been shown by errors_.
    s_.messages().plain(this, u"应用完成"_s);
}

// ------------------------------------------------------------------ copy

void frm考评数据输入部门设置::FillSourceSystems()
{
    // Both lists are emptied before reading, so a failed read leaves no items of an earlier system
    // to copy from.
    Combo3->clear();
    Combo4->clear();
    if (!errors_.as({platform::ErrorForm::Description}).run([&] {
        for (const SystemEntry& e : service_.systems())
            Combo3->addItem(e.体系编号 + u' ' + e.体系名称, e.标识ID);
    }))
        return;
    // The window's own system is preselected. If it is not in the list, findData() gives -1,
    // nothing is selected, and Combo3_Click() leaves the item list empty.
    Combo3->setCurrentIndex(Combo3->findData(p_.标识ID));
    Combo3_Click();
}

void frm考评数据输入部门设置::Combo3_Click()
{
    Combo4->clear();
    if (Combo3->currentIndex() < 0)
        return;
    errors_.run([&] {
        for (const ItemEntry& e : service_.items(Combo3->currentData().toLongLong()))
            Combo4->addItem(e.项目编号 + u' ' + e.项目名称, e.项目ID);
    });
    // A combo box selects its first entry by itself when filled. Resetting to -1 forces a
    // deliberate choice, which 复制标准() checks before it overwrites anything.
    Combo4->setCurrentIndex(-1);
}

// Tells three endings apart for copyClicked(): NotCopied covers no item chosen, the user's No and
// a refusal, each already dealt with; Failed calls for one more message; Copied leads to the
// reload.
frm考评数据输入部门设置::CopyOutcome frm考评数据输入部门设置::复制标准()
{
    if (Combo4->currentIndex() < 0) {
        s_.messages().plain(this, u"请选定复制项目"_s);
        Combo4->setFocus();
        return CopyOutcome::NotCopied;
    }
    if (s_.messages().show(this, {u"确认当前的项目的评分人设置要复制成你所选定的考评项目评分人设置吗？"_s,
                                  platform::Icon::None, platform::Buttons::YesNo, {}})
        == platform::Answer::No)
        return CopyOutcome::NotCopied;
    try {
        // The chosen item is the source and the window's own item the target, whose set-up is
        // replaced; swapping the arguments would overwrite the other item.
        service_.copyFrom(Combo4->currentData().toLongLong(), p_.项目ID);
    } catch (const platform::RuleError& e) {
        // A refusal shows in the window's refusal look; any other failure is the statements'.
        errors_.show(e);
        return CopyOutcome::NotCopied;
    } catch (const platform::AppError& e) {
        errors_.as({platform::ErrorForm::Description, platform::programTitle()}).show(e);
        return CopyOutcome::Failed;
    }
    return CopyOutcome::Copied;
}

void frm考评数据输入部门设置::copyClicked()
{
    switch (复制标准()) {
    case CopyOutcome::NotCopied:
        return;
    case CopyOutcome::Failed:
        // After the statements' error, the window says the copy failed; the panel stays open.
        s_.messages().plain(this, u"复制失败"_s);
        return;
    case CopyOutcome::Copied:
        break;
    }
    s_.messages().plain(this, u"复制完成"_s);
    // The grid still shows the weights from before the copy, and a later save takes its weights
    // from these cells, so they are read again.
    errors_.run([&] {
        获取组别权重();
    });
    MSFlexGrid1->setRow(row上评);
    MSFlexGrid1->setCol(col(GroupCol::Weight));
    // Restores the opening view. Any scorer panel that was open goes behind the empty page, and
    // its rows are read afresh when Command4 opens it again.
    MSFlexGrid1_Click(row上评, col(GroupCol::Weight));
    bringToFront(Picture8);
    Picture1->hide();
}

} // namespace evaluation::scorers
