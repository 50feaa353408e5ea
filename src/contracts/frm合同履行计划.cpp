/*
 * Maintains the control nodes of one contract in one of two modes, fixed by the parameters at
 * construction: editing the nodes, or recording how they were completed. The nodes are read once
 * on the first activation into a grid and into listed_, which keeps each node by its id. Choosing
 * a row loads it into the boxes and remembers its id, and the buttons then act on that id. Each
 * save or delete goes to the service first; only when that succeeds do listed_ and the grid
 * follow.
 */
#include "contracts/frm合同履行计划.h"

#include "contracts/ContractGrid.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contracts {

namespace {

// The columns of the control nodes being edited (MSFlexGrid1); the last,
// hidden, shows the node's ID, which the row carries as its key.
enum class NodeCol { No, Stage, Requirement, Deadline, Id };
constexpr int column(NodeCol c) { return int(c); }
// The columns of the nodes being checked (MSFlexGrid2); the last, hidden,
// shows the node's ID, which the row carries as its key.
enum class CheckCol { No, Stage, Requirement, Deadline, Completion, Checker, CheckDate, Id };
constexpr int column(CheckCol c) { return int(c); }

} // namespace

// Builds the controls of both modes and shows only the part that p_.编辑 asks for. The nodes are not
// read here but in activated().
frm合同履行计划::frm合同履行计划(shell::Session& session, const 履行计划参数& p, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      p_(p), service_(session.db())
{
    setObjectName(u"frm合同履行计划"_s);
    setWindowTitle(u"合同履行控制节点计划"_s);
    resize(860, 580);

    auto* Frame1 = platform::named(new QGroupBox(u"合同信息"_s, this), u"Frame1"_s);
    auto* head = new QHBoxLayout(Frame1);
    const QStringList heads{u"合同编号"_s, u"合同名称"_s};
    for (int i = 0; i < 2; ++i) {
        Text4[i] = platform::named(new QLineEdit(i == 0 ? p.合同编号 : p.合同名称, Frame1), u"Text4(%1)"_s.arg(i));
        Text4[i]->setReadOnly(true);
        head->addWidget(new QLabel(heads[i], Frame1));
        // The stretch factors are 1 and 2, so the contract name gets twice the share of the
        // number.
        head->addWidget(Text4[i], i + 1);
    }

    // Edit mode.
    editPart_ = new QWidget(this);
    Frame2 = platform::named(new QGroupBox(u"节点控制计划信息"_s, editPart_), u"Frame2"_s);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(Frame2), u"MSFlexGrid1"_s);
    setGridLayout(*MSFlexGrid1, u"序号|阶段      |要求                     |时间节点   |"_s);
    (new QVBoxLayout(Frame2))->addWidget(MSFlexGrid1);
    Frame3 = platform::named(new QGroupBox(u"节点控制计划编辑"_s, editPart_), u"Frame3"_s);
    Text1 = platform::named(new QLineEdit(Frame3), u"Text1"_s);
    Text2 = platform::named(new QPlainTextEdit(Frame3), u"Text2"_s);
    Text2->setMaximumHeight(70);
    Text3 = platform::named(new QLineEdit(Frame3), u"Text3"_s);
    auto* f3 = new QFormLayout(Frame3);
    f3->addRow(u"阶段"_s, Text1);
    f3->addRow(u"要求"_s, Text2);
    f3->addRow(u"时间节点"_s, Text3);
    Command3 = platform::named(new QPushButton(u"新增"_s, editPart_), u"Command3"_s);
    Command1 = platform::named(new QPushButton(u"确定"_s, editPart_), u"Command1"_s);
    Command4 = platform::named(new QPushButton(u"删除"_s, editPart_), u"Command4"_s);
    Command2 = platform::named(new QPushButton(u"关闭"_s, editPart_), u"Command2"_s);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    for (QPushButton* b : {Command3, Command1, Command4, Command2})
        editButtons->addWidget(b);
    auto* editBox = new QVBoxLayout(editPart_);
    editBox->setContentsMargins(0, 0, 0, 0);
    editBox->addWidget(Frame2, 1);
    editBox->addWidget(Frame3);
    editBox->addLayout(editButtons);

    // Completion-check mode.
    Picture1 = platform::named(new QWidget(this), u"Picture1"_s);
    auto* Frame4 = platform::named(new QGroupBox(u"节点完成情况检查"_s, Picture1), u"Frame4"_s);
    MSFlexGrid2 = platform::named(new platform::FlexGrid(Frame4), u"MSFlexGrid2"_s);
    setGridLayout(*MSFlexGrid2, u"序|阶段      |要求                     |时间节点   |完成情况             |检查人     |检查日期|"_s);
    (new QVBoxLayout(Frame4))->addWidget(MSFlexGrid2);
    auto* Frame5 = platform::named(new QGroupBox(u"完成情况"_s, Picture1), u"Frame5"_s);
    Text5 = platform::named(new QPlainTextEdit(Frame5), u"Text5"_s);
    Text5->setMaximumHeight(70);
    Text6 = platform::named(new QLineEdit(Frame5), u"Text6"_s);
    // Needs both boxes to exist already, which is why Text1 of the editing part is limited only
    // here, after Text6 has been created.
    platform::limitToColumns(u"合同履行计划表"_s, {{Text1, u"阶段"_s}, {Text6, u"检查人"_s}});
    DTPicker1 = platform::named(new QDateEdit(Frame5), u"DTPicker1"_s);
    DTPicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    DTPicker1->setCalendarPopup(true);
    Command5 = platform::named(new QPushButton(u"确定"_s, Frame5), u"Command5"_s);
    // Stays disabled until checkClicked() has loaded a node, as there is nothing to save a check
    // for before that.
    Command5->setEnabled(false);
    Command6 = platform::named(new QPushButton(u"退出"_s, Frame5), u"Command6"_s);
    auto* f5 = new QFormLayout(Frame5);
    f5->addRow(Text5);
    f5->addRow(platform::named(new QLabel(u"检查人"_s, Frame5), u"Label1(1)"_s), Text6);
    f5->addRow(platform::named(new QLabel(u"检查日期"_s, Frame5), u"Label1(2)"_s), DTPicker1);
    auto* checkButtons = new QHBoxLayout;
    checkButtons->addStretch(1);
    checkButtons->addWidget(Command5);
    checkButtons->addWidget(Command6);
    f5->addRow(checkButtons);
    auto* checkBox = new QVBoxLayout(Picture1);
    checkBox->setContentsMargins(0, 0, 0, 0);
    checkBox->addWidget(Frame4, 1);
    checkBox->addWidget(Frame5);

    // Laid on a page that scrolls when the window is smaller than its
    // layout needs (a small screen).
    auto* whole = new QVBoxLayout(platform::scrolledPage(this));
    whole->addWidget(Frame1);
    whole->addWidget(editPart_, 1);
    whole->addWidget(Picture1, 1);
    // Only the part of the window's mode takes room: the window is no taller
    // than that part needs, and its buttons stay on a small screen.
    editPart_->setVisible(p_.编辑);
    Picture1->setVisible(!p_.编辑);

    connect(Command1, &QPushButton::clicked, this, [this] { saveNode(); });
    connect(Command3, &QPushButton::clicked, this, [this] { addOrCancel(); });
    connect(Command4, &QPushButton::clicked, this, [this] { deleteNode(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    connect(Command6, &QPushButton::clicked, this, [this] { close(); });
    connect(Command5, &QPushButton::clicked, this, [this] { saveCheck(); });
    // Choosing a row (click, drag or arrow key) loads it into the boxes; the
    // buttons then act on the node loaded.
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { nodeClicked(row); });
    connect(MSFlexGrid2, &platform::FlexGrid::rowChosen, this, [this](int row) { checkClicked(row); });
}

void frm合同履行计划::activated()
{
    // Loaded once per showing, so that a message box closing keeps the boxes.
    if (loaded_)
        return;
    // Set before loading, so that a further activation while load() is running, for instance after
    // an error box, does not start a second load.
    loaded_ = true;
    load();
}

// The caption of Command3 is the only record of the adding state: 取消新增 means a new node is being
// entered. Whoever changes the caption in one place has to change it here and in every method that
// sets it.
bool frm合同履行计划::adding() const
{
    return Command3->text() == u"取消新增"_s;
}

// Finds a node by its row key, so the result stays right after rows have been removed and
// renumbered. Row 0 is the heading and therefore serves as "not found", also for an id that is
// empty or not numeric.
int frm合同履行计划::rowOfNode(platform::FlexGrid* grid, const QString& id) const
{
    if (id.isEmpty() || !platform::rt::isNumeric(id))
        return 0;
    for (int r = 1; r < grid->rows(); ++r)
        if (grid->rowKey(r).toString() == id)
            return r;
    return 0;
}

// Fills listed_ and the grid of the current mode. If the read fails, `nodes` is still empty and
// the window is set up as for a contract without nodes.
void frm合同履行计划::load()
{
    QList<ControlNode> nodes;
    errors_.run([&] {
        nodes = service_.nodes(p_.合同编号);
    });
    // These copies hold each node as last read or saved. They are what the service is given when a
    // node is changed, checked or removed.
    listed_.clear();
    for (const ControlNode& c : nodes)
        listed_.insert(c.id, c);
    editPart_->setVisible(p_.编辑);
    Picture1->setVisible(!p_.编辑);
    if (p_.编辑) {
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->setColWidth(column(NodeCol::Id), 0);
        int n = 0;
        for (const ControlNode& c : nodes) {
            const int row =
                appendGridRow(*MSFlexGrid1, {QString::number(++n), c.stage, c.requirement, c.deadline, c.id});
            // The key is what rowOfNode() searches for. The Id column is text only, and hidden by
            // its zero width.
            MSFlexGrid1->setRowKey(row, c.id);
            fitGridRow(*MSFlexGrid1, row, column(NodeCol::No), column(NodeCol::Deadline), true);
        }
        // With no row chosen yet, the last node (the current row) is the one
        // "确定" changes.
        shownNode_ = nodes.isEmpty() ? QString() : nodes.last().id;
        // With nothing to change, the window goes straight into adding: the first click on 确定
        // stores a new node, and deleting is off.
        if (nodes.isEmpty()) {
            Command3->setText(u"取消新增"_s);
            Command4->setEnabled(false);
            Text1->setFocus();
        }
        for (int col = column(NodeCol::Stage); col <= column(NodeCol::Deadline); ++col)
            MSFlexGrid1->setColAlignment(col, platform::gridAlign::leftCentre);
        return;
    }
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setColWidth(column(CheckCol::Id), 0);
    int n = 0;
    for (const ControlNode& c : nodes) {
        const int row = appendGridRow(*MSFlexGrid2, {QString::number(++n), c.stage, c.requirement, c.deadline,
                                                     c.completion, c.checker, c.checkDate, c.id});
        MSFlexGrid2->setRowKey(row, c.id);
        fitGridRow(*MSFlexGrid2, row, column(CheckCol::No), column(CheckCol::CheckDate), true);
    }
    for (int col = column(CheckCol::Stage); col <= column(CheckCol::CheckDate); ++col)
        MSFlexGrid2->setColAlignment(col, platform::gridAlign::leftCentre);
    // Today is the starting value. checkClicked() replaces it when the chosen node already has a
    // check date.
    DTPicker1->setDate(s_.clock().today());
}

// Stores the boxes as a new node while adding, otherwise as a change to the node in shownNode_.
// Stage and deadline are checked first, so neither branch reaches the service without them.
void frm合同履行计划::saveNode()
{
    // Trimmed before the test, so a stage made up of blanks counts as missing.
    const QString stage = platform::rt::trimBlanks(Text1->text());
    if (stage.isEmpty()) {
        s_.messages().info(this, performanceTexts::stageNeeded, platform::programFileTitle());
        Text1->setFocus();
        return;
    }
    // The deadline is typed as free text. It must convert to a date, and the grid then shows it in
    // the short date form whatever way it was typed.
    const QDateTime deadline = platform::rt::toDate(platform::rt::trimBlanks(Text3->text()));
    if (!deadline.isValid()) {
        s_.messages().plain(this, performanceTexts::deadlineNeeded);
        Text3->setFocus();
        Text3->selectAll();
        return;
    }
    const QString requirement = platform::rt::trimBlanks(platform::storedText(Text2));
    const QString deadlineText = platform::rt::format(deadline.date(), platform::rt::forms::shortDate);
    errors_.run([&] {
        // Adding goes on after a save: the boxes are emptied and the caption stays, so several
        // nodes can be entered one after another.
        if (adding()) {
            const qint64 id = service_.add(p_.合同编号, stage, requirement, deadline.date());
            // The row count before the append is the new running number. With the heading and
            // three nodes it is 4, which fits the fourth node.
            const int row = appendGridRow(*MSFlexGrid1, {QString::number(MSFlexGrid1->rows()), stage, requirement,
                                                         deadlineText, QString::number(id)});
            MSFlexGrid1->setRowKey(row, QString::number(id));
            // Without this entry a later change or delete of the new node would hand the service
            // an empty one.
            listed_.insert(QString::number(id), {QString::number(id), stage, requirement, deadlineText, {}, {}, {}});
            fitGridRow(*MSFlexGrid1, row, column(NodeCol::No), column(NodeCol::Deadline), true);
            Text1->clear();
            Text2->clear();
            Text3->clear();
            return;
        }
        // Row 0 means that no node is loaded, for instance right after a delete. The click then
        // changes nothing.
        const int row = rowOfNode(MSFlexGrid1, shownNode_);
        if (row == 0)
            return;
        const QString id = MSFlexGrid1->rowKey(row).toString();
        // The service gets the node as last known together with the new values. If it throws, the
        // lines below are skipped, and listed_ and the grid keep the old values.
        service_.change(listed_.value(id), stage, requirement, deadline.date());
        ControlNode& shown = listed_[id];
        shown.stage = stage;
        shown.requirement = requirement;
        shown.deadline = deadlineText;
        MSFlexGrid1->setTextMatrix(row, column(NodeCol::Stage), stage);
        MSFlexGrid1->setTextMatrix(row, column(NodeCol::Requirement), requirement);
        MSFlexGrid1->setTextMatrix(row, column(NodeCol::Deadline), deadlineText);
        fitGridRow(*MSFlexGrid1, row, column(NodeCol::Stage), column(NodeCol::Deadline), true);
    });
}

// One button both starts and cancels adding. The boxes are emptied either way; on cancelling they
// are filled again from the current row, if there is one.
void frm合同履行计划::addOrCancel()
{
    Text1->clear();
    Text2->clear();
    Text3->clear();
    if (!adding()) {
        Command3->setText(u"取消新增"_s);
        Command4->setEnabled(false);
        Text1->setFocus();
        return;
    }
    // The caption goes back first, so that nodeClicked() below finds adding already ended.
    Command3->setText(u"新增"_s);
    if (MSFlexGrid1->rows() > 1) {
        // A current row below 1 is the heading. The last node is taken instead, in line with what
        // load() preselects.
        if (MSFlexGrid1->row() < 1)
            MSFlexGrid1->setRow(MSFlexGrid1->rows() - 1);
        nodeClicked(MSFlexGrid1->row());
        Command4->setEnabled(true);
    }
}

// Deletes the node loaded in the boxes, found through shownNode_ and not through the grid's
// current row. After a refusal or a failed removal, grid and listed_ stay unchanged.
void frm合同履行计划::deleteNode()
{
    const int row = rowOfNode(MSFlexGrid1, shownNode_);
    if (row == 0)
        return;   // no node is loaded
    if (s_.messages().show(this, {u"是否确认删除"_s + Text1->text() + u"信息？"_s, platform::Icon::None,
                                  platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return;
    if (!errors_.run([&] {
        service_.remove(listed_.value(MSFlexGrid1->rowKey(row).toString()));
    }))
        return;
    // Has to come before the row is removed, because the id is read from the row's key.
    listed_.remove(MSFlexGrid1->rowKey(row).toString());
    // Two rows are the heading and the node just deleted. The grid is cut back to its heading, and
    // the window changes to adding as in load().
    if (MSFlexGrid1->rows() <= 2) {
        MSFlexGrid1->setRows(1);
        Command3->setText(u"取消新增"_s);
        Command4->setEnabled(false);
        return;
    }
    // The node is gone: nothing is loaded until a row is chosen again.
    shownNode_.clear();
    MSFlexGrid1->removeItem(row);
    // Closes the gap in the running numbers: after the second of three nodes is removed, 1 and 3
    // become 1 and 2. The row keys are not touched.
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        MSFlexGrid1->setTextMatrix(r, column(NodeCol::No), QString::number(r));
}

// Loads a row into the editing boxes and makes it the node that 确定 and 删除 act on. The heading and
// rows past the end are ignored.
void frm合同履行计划::nodeClicked(int row)
{
    if (row < 1 || row >= MSFlexGrid1->rows())
        return;
    shownNode_ = MSFlexGrid1->rowKey(row).toString();
    Text1->setText(MSFlexGrid1->textMatrix(row, column(NodeCol::Stage)));
    Text2->setPlainText(MSFlexGrid1->textMatrix(row, column(NodeCol::Requirement)));
    Text3->setText(MSFlexGrid1->textMatrix(row, column(NodeCol::Deadline)));
    // Choosing a row while adding ends the adding. The text typed for the new node has already
    // been replaced by that of the chosen one.
    if (adding()) {
        Command3->setText(u"新增"_s);
        Command4->setEnabled(true);
    }
}

// Loads a row into the completion boxes and makes it the node that saveCheck() writes to.
void frm合同履行计划::checkClicked(int row)
{
    if (row < 1 || row >= MSFlexGrid2->rows())
        return;
    shownCheck_ = MSFlexGrid2->rowKey(row).toString();
    Text5->setPlainText(MSFlexGrid2->textMatrix(row, column(CheckCol::Completion)));
    Text6->setText(MSFlexGrid2->textMatrix(row, column(CheckCol::Checker)));
    // A node without a valid check date leaves the picker at the date it is showing.
    if (const QDateTime d = platform::rt::toDate(MSFlexGrid2->textMatrix(row, column(CheckCol::CheckDate)));
        d.isValid())
        DTPicker1->setDate(d.date());
    Command5->setEnabled(true);
}

// Records the completion, the checker and the date for the node in shownCheck_. Completion text
// and checker are both required, and the first one missing ends the method with its message.
void frm合同履行计划::saveCheck()
{
    if (platform::storedText(Text5).isEmpty()) {
        s_.messages().plain(this, performanceTexts::completionNeeded);
        return;
    }
    if (Text6->text().isEmpty()) {
        s_.messages().plain(this, performanceTexts::checkerNeeded);
        return;
    }
    const int row = rowOfNode(MSFlexGrid2, shownCheck_);
    if (row == 0)
        return;
    // A failed save returns here, so the grid does not show a check that was not stored.
    if (!errors_.run([&] {
        service_.saveCheck(listed_.value(MSFlexGrid2->rowKey(row).toString()), platform::storedText(Text5), Text6->text(),
                           DTPicker1->date());
    }))
        return;
    // listed_ is brought up to date so that a second save of the same node hands the service its
    // current state.
    ControlNode& shown = listed_[MSFlexGrid2->rowKey(row).toString()];
    shown.completion = platform::storedText(Text5);
    shown.checker = Text6->text();
    shown.checkDate = platform::rt::format(DTPicker1->date(), platform::rt::forms::shortDate);
    // The grid needs the new values as well, because checkClicked() fills the boxes from the
    // grid's text and not from listed_.
    MSFlexGrid2->setTextMatrix(row, column(CheckCol::Completion), platform::storedText(Text5));
    MSFlexGrid2->setTextMatrix(row, column(CheckCol::Checker), Text6->text());
    MSFlexGrid2->setTextMatrix(row, column(CheckCol::CheckDate),
                               platform::rt::format(DTPicker1->date(), platform::rt::forms::shortDate));
    // Only the three columns just written can need a different fit, so the fitting starts at the
    // completion column.
    fitGridRow(*MSFlexGrid2, row, column(CheckCol::Completion), column(CheckCol::CheckDate), true);
}

} // namespace contracts
