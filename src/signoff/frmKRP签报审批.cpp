/*
 * Lets the user work through sign-off steps: a tree lists the open or answered ones, choosing a
 * step shows its sheet, and the user agrees, refuses, adds steps or reads other opinions. shown_
 * holds the step on display, and answers, attachments and panels work from it and not from the
 * tree's selection; an empty number in it means no sheet is shown. over_ stacks the sheet and
 * three panels, of which one is in front. The methods at the end apply the changes a sign-off asks
 * for through ChangeApplication and return whether that was done.
 */
#include "signoff/frmKRP签报审批.h"

#include "signoff/SignoffApprovalPanels.h"
#include "signoff/SignoffMessages.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/FocusInSight.h"
#include "platform/core/Messages.h"
#include "platform/desktop/StoredFile.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "common/DepartmentTree.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

namespace signoff {

namespace {

// The leading letter tells the two kinds of node apart: nodeClicked opens a sheet only for S, and
// the digits after it are the step ID.
constexpr int approvalKeyRole = Qt::UserRole;        // tree nodes: "G" + estate, "S" + step ID
constexpr int approvalTagRole = Qt::UserRole + 1;    // step nodes: "流程序,1|0,顺序"
constexpr int approvalNameRole = Qt::UserRole + 2;   // estate nodes: the estate's name

QPushButton* approvalButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Builds the work lists on the left and the stacked panels on the right. The window opens on the
// unanswered list, which is why Option1 is checked here and 审批列表 is called at the end; the two
// must agree.
frmKRP签报审批::frmKRP签报审批(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Numbered),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frmKRP签报审批"_s);
    setWindowTitle(u"签报审批"_s);
    resize(960, 560);

    // Left: the work lists.
    Option1 = new QRadioButton(u"未审批"_s, this);
    Option1->setObjectName(u"Option1"_s);
    Option1->setChecked(true);
    Option2 = new QRadioButton(u"已审批"_s, this);
    Option2->setObjectName(u"Option2"_s);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    platform::showTreeTextsWhole(TreeView1);
    // A title wider than the list is read by scrolling sideways, not cut.
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* left = new QVBoxLayout;
    auto* options = new QHBoxLayout;
    options->addWidget(Option1);
    options->addWidget(Option2);
    left->addLayout(options);
    left->addWidget(new QLabel(u"签报列表"_s, this));
    left->addWidget(TreeView1, 1);

    // Right: the sheet, with the panels laid over it.
    over_ = new QStackedWidget(this);
    sheet_ = new ApprovalSheetPanel(over_);
    // Frame1, like Picture3, Frame5 and Picture4 below, is a second pointer to the panel just
    // made, for use with showOver; ListView1 and MSFlexGrid1 likewise point into their panels and
    // are not separate widgets.
    Frame1 = sheet_;
    ListView1 = sheet_->ListView1;
    over_->addWidget(Frame1);

    // The added-steps panel.
    added_ = new AddedStepsPanel(s_, service_, over_);
    Picture3 = added_;
    MSFlexGrid1 = added_->MSFlexGrid1;
    over_->addWidget(Picture3);

    // The opinions panel.
    opinions_ = new ApprovalOpinionsPanel(over_);
    Frame5 = opinions_;
    over_->addWidget(Frame5);

    // The fee-adjustment detail panel.
    lines_ = new FeeAdjustmentLinesPanel(over_);
    Picture4 = lines_;
    over_->addWidget(Picture4);

    // Under the sheet: the opinion and the buttons.
    Text8 = new QPlainTextEdit(this);
    Text8->setObjectName(u"Text8"_s);
    Text8->setMaximumHeight(50);
    Command3 = approvalButton(u"查看其他审批人意见"_s, u"Command3"_s, this);
    Command4 = approvalButton(u"添加审批环节"_s, u"Command4"_s, this);
    Command1 = approvalButton(u"同意"_s, u"Command1"_s, this);
    Command2 = approvalButton(u"不同意"_s, u"Command2"_s, this);
    Command5 = approvalButton(u"退出"_s, u"Command5"_s, this);
    auto* right = new QVBoxLayout;
    right->addWidget(over_, 1);
    right->addWidget(new QLabel(u"您的审批意见："_s, this));
    right->addWidget(Text8);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command3, Command4, Command1, Command2, Command5})
        buttons->addWidget(b);
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(right, 3);

    // clicked, unlike toggled, comes from the user and not from setChecked. Clicking the option
    // already chosen reads its list again.
    connect(Option1, &QRadioButton::clicked, this, [this] { 审批列表(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { 已审批列表(); });
    platform::onNodeChosen(TreeView1, this, [this](QTreeWidgetItem* n) { nodeClicked(n); });
    connect(sheet_->showLines, &QPushButton::clicked, this, [this] { 显示清单(); });
    connect(lines_->Command13, &QPushButton::clicked, this, [this] { showOver(Frame1); });
    platform::onRowOpened(ListView1, this, [this](int row) { openAttachment(row); });
    connect(Command1, &QPushButton::clicked, this, [this] { 同意(); });
    connect(Command2, &QPushButton::clicked, this, [this] { 不同意(); });
    connect(Command3, &QPushButton::clicked, this, [this] { openOpinions(); });
    connect(Command4, &QPushButton::clicked, this, [this] { openAddedSteps(); });
    connect(Command5, &QPushButton::clicked, this, [this] { close(); });
    connect(added_->Command11, &QPushButton::clicked, this, [this] { saveAddedSteps(); });
    connect(added_->Command7, &QPushButton::clicked, this, [this] { showOver(Frame1); });
    connect(opinions_->Command6, &QPushButton::clicked, this, [this] { showOver(Frame1); });

    shell::CenterFormInMdi(this);
    // Has to wait until the panels, the opinion box and the buttons exist, since it clears or sets
    // all of them.
    清空签报单();
    审批列表();
}

// Brings one panel to the front. Going back to the sheet leaves the focus to Qt; any other panel
// also gets the focus and is scrolled to its start.
void frmKRP签报审批::showOver(QWidget* panel)
{
    over_->setCurrentWidget(panel);
    if (panel == Frame1)
        return;
    // A panel brought over the sheet takes the keys at its first list or
    // box, which shows from its top: a grid from its headings and first row.
    if (!platform::focusWhereWorkStarts(panel, true))
        return;
    // The window's focus may be in a widget outside the panel; only one inside it is scrolled into
    // view.
    if (QWidget* first = panel->window()->focusWidget(); first && panel->isAncestorOf(first))
        platform::FocusInSight::bringIntoView(first);
}

// Agree and refuse share one flag, as a step that may be answered may be answered either way.
void frmKRP签报审批::setAnswerButtons(bool agree, bool opinions, bool add)
{
    Command1->setEnabled(agree);
    Command2->setEnabled(agree);
    Command3->setEnabled(opinions);
    Command4->setEnabled(add);
}

// ---- work lists

void frmKRP签报审批::审批列表()
{
    fillList(false);
}

void frmKRP签报审批::已审批列表()
{
    fillList(true);
}

// Rebuilds the tree for one of the two lists. The sheet on display and shown_ are left alone, so a
// user can switch lists and still answer the step in view.
void frmKRP签报审批::fillList(bool answered)
{
    platform::WaitCursor wait;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        // Read before the tree is cleared: if the query fails, the old list stays.
        const QList<WorkStep> steps = service_.workSteps(answered);
        TreeView1->clear();
        QTreeWidgetItem* estate = nullptr;
        const QIcon estateIcon = platform::standardIcon(this, QStyle::SP_DirHomeIcon);
        const QIcon stepIcon = platform::standardIcon(this, QStyle::SP_FileIcon);
        for (const WorkStep& step : steps) {
            // A new estate node starts whenever the code differs from that of the step before, so
            // the steps must arrive grouped by estate. Codes A, A, B give two nodes with 2 and 1
            // steps; A, B, A would give three, with A twice.
            if (!estate || estate->data(0, approvalKeyRole).toString() != u'G' + step.estateCode) {
                estate = new QTreeWidgetItem(TreeView1, {step.estateName});
                estate->setData(0, approvalKeyRole, QString(u'G' + step.estateCode));
                estate->setData(0, approvalNameRole, step.estateName);
                estate->setIcon(0, estateIcon);
            }
            auto* node = new QTreeWidgetItem(estate, {step.text()});
            node->setData(0, approvalKeyRole, step.key());
            node->setData(0, approvalTagRole, step.tag());
            node->setIcon(0, stepIcon);
        }
        for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* e = TreeView1->topLevelItem(i);
            // The counts are written once all steps are in place. The name comes from its own role
            // and not from the node's text, which would already carry a count when takeOutOfList
            // writes a new one.
            e->setText(0, e->data(0, approvalNameRole).toString() + u" ("_s + QString::number(e->childCount()) + u") "_s);
        }
        TreeView1->expandAll();
    });
}

// The old sheet goes first, whatever was chosen. Choosing an estate, or no node, therefore ends
// with an empty sheet and an empty shown_, and no answer can go to the step shown before.
void frmKRP签报审批::nodeClicked(QTreeWidgetItem* node)
{
    清空签报单();
    shown_ = {};
    if (over_->currentWidget() == Picture4)
        showOver(Frame1);
    const QString key = node ? node->data(0, approvalKeyRole).toString() : QString();
    if (!key.startsWith(u'S'))
        return;
    platform::WaitCursor wait;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] { 显示签报单(key); });
}

// Empties what is visible but not shown_. A caller that drops the sheet has to reset shown_ as
// well, or the answer methods would still find a step to work on.
void frmKRP签报审批::清空签报单()
{
    setAnswerButtons(false, false, false);
    sheet_->clear();
    Text8->clear();
    // The panels over the sheet (added steps, the households of a fee
    // adjustment, the other approvers' opinions) belong to the sign-off shown
    // last: the empty sheet comes back to the front.
    showOver(Frame1);
}

// ---- the sheet

void frmKRP签报审批::显示签报单(const QString& key)
{
    清空签报单();
    shown_ = {};
    sheet_->nature->hide();
    // The step's facts come from its own row, read now, and stay with the
    // sheet: a later switch of lists does not change what is answered.
    const auto step = service_.stepRow(key.mid(1).toLongLong());
    if (!step)
        return;
    const auto sheet = service_.approvalSheet(step->number);
    if (!sheet)
        return;
    // Set only once both step and sheet have been read, so a number in it always comes with the
    // matching step ID and position.
    shown_ = {step->id, sheet->number, step->position, step->order, step->added};
    sheet_->showSheet(*sheet);
    // The order of the tests matters. An answered step only lets the opinions be read, even if it
    // was an added one. An added step can be answered but cannot have steps added to it.
    if (step->answered) {
        setAnswerButtons(false, true, false);
    } else if (step->added) {
        setAnswerButtons(true, true, false);
    } else if (service_.pendingAddedSteps(step->number, step->position) > 0) {
        s_.messages().plain(this, texts::addedStepsWaiting);
        setAnswerButtons(false, true, true);
    } else {
        setAnswerButtons(true, true, true);
    }
}

void frmKRP签报审批::显示清单()
{
    platform::WaitCursor wait;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        // The lines are read before the panel comes forward; if that fails, the message is shown
        // and the sheet stays in front. The same order is kept for the added steps and the
        // opinions.
        lines_->showLines(service_.feeAdjustmentLines(shown_.number));
        showOver(Picture4);
    });
}

void frmKRP签报审批::openAttachment(int row)
{
    // A row without an item, or a list with no sheet behind it, is ignored.
    if (!ListView1->item(row) || shown_.number.isEmpty())
        return;
    platform::WaitCursor wait;
    errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle())).run([&] {
        // The stored file is found by the sheet's number together with the attachment's place in
        // the list, which the sheet panel works out from the row.
        const StoredAttachment stored = service_.attachment(shown_.number, sheet_->attachmentAt(row));
        platform::openStoredFile(this, stored.fileName, stored.content, s_.paths(), s_.shell(), s_.fileDialogs(),
                                 s_.messages());
    });
}

// ---- answers

void frmKRP签报审批::同意()
{
    answer(true);
}

void frmKRP签报审批::不同意()
{
    answer(false);
}

// Stores the user's answer to the step shown. Agreeing needs no text, since a blank box is filled
// with 同意 first; refusing with a blank box is turned back with a message.
void frmKRP签报审批::answer(bool agree)
{
    if (shown_.number.isEmpty())
        return;
    if (agree && platform::storedText(Text8).isEmpty())
        Text8->setPlainText(u"同意"_s);
    if (!agree && platform::storedText(Text8).isEmpty()) {
        s_.messages().info(this, texts::opinionNeeded, platform::programFileTitle());
        return;
    }
    const platform::ErrorReport report = signoffReport(s_.messages(), this, platform::ErrorForm::Numbered);
    // On failure the method stops here, with the sheet, the opinion typed and the list entry all
    // still there, so the user can try again.
    if (!report.run([&] { service_.answerStep(shown_.number, shown_.id, agree, platform::storedText(Text8)); }))
        return;
    // Needs shown_.id, so it comes before shown_ is reset.
    takeOutOfList(shown_.id);
    清空签报单();
    shown_ = {};
}

// Removes the answered step without reading the list again, so the tree keeps its place and
// expanded nodes. If the user has switched lists and the step is not in the tree, nothing happens.
void frmKRP签报审批::takeOutOfList(qint64 stepId)
{
    const QString key = u'S' + QString::number(stepId);
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* estate = TreeView1->topLevelItem(i);
        for (int j = 0; j < estate->childCount(); ++j) {
            if (estate->child(j)->data(0, approvalKeyRole).toString() != key)
                continue;
            // takeChild only detaches the node and hands it to the caller, so it has to be deleted
            // here.
            delete estate->takeChild(j);
            // An estate without steps is not kept as an empty node. Otherwise its count is
            // rewritten: with three steps before, it now shows 2.
            if (estate->childCount() == 0)
                delete estate;
            else
                estate->setText(0, estate->data(0, approvalNameRole).toString() + u" ("_s
                                       + QString::number(estate->childCount()) + u") "_s);
            // Leaving at once is necessary, as estate may just have been deleted and the loops
            // would go on using it.
            return;
        }
    }
}

// ---- added steps

void frmKRP签报审批::openAddedSteps()
{
    if (shown_.number.isEmpty() || shown_.added)
        return;
    platform::WaitCursor wait;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        added_->showSteps(service_.addedSteps(shown_.number, shown_.position));
        showOver(Picture3);
    });
}

void frmKRP签报审批::saveAddedSteps()
{
    if (shown_.number.isEmpty() || shown_.added)
        return;
    QList<NewStep> steps;
    QList<int> rows;
    // A row key with ID 0 marks a step not stored yet. steps and rows grow together, so entry i of
    // one belongs to entry i of the other: with rows 1 and 2 stored and row 3 new, rows holds just
    // 3, and the first ID returned goes to row 3.
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        if (const AddedStepKey key = MSFlexGrid1->rowKey(r).value<AddedStepKey>(); key.id == 0) {
            steps.append(key.step);
            rows.append(r);
        }
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        const SavedAddedSteps saved = service_.addSteps(shown_.number, shown_.id, steps);
        for (int i = 0; i < rows.size(); ++i) {
            MSFlexGrid1->setTextMatrix(rows[i], column(AddedStepCol::Id), QString::number(saved.ids[i]));
            // With its ID in the key the row counts as stored, so pressing save again does not
            // send it a second time.
            MSFlexGrid1->setRowKey(rows[i], QVariant::fromValue(AddedStepKey{steps[i], saved.ids[i]}));
        }
        shown_.order = saved.order;
        // The shown step's node, wherever the lists put it now, carries the new order.
        const QString key = u'S' + QString::number(shown_.id);
        // The whole tree is searched by key because the list may have been rebuilt since the sheet
        // was opened. For position 2 and a new order of 5 the tag becomes 2,0,5.
        for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
            if ((*it)->data(0, approvalKeyRole).toString() == key)
                (*it)->setData(0, approvalTagRole, QString::number(shown_.position) + u",0,"_s
                                                       + QString::number(saved.order));
        // Any row below the heading blocks the answer to the shown step; with the heading alone,
        // answering is open.
        const bool waiting = MSFlexGrid1->rows() > 1;
        Command1->setEnabled(!waiting);
        Command2->setEnabled(!waiting);
    });
}

// ---- opinions

void frmKRP签报审批::openOpinions()
{
    if (shown_.number.isEmpty())
        return;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        opinions_->showSteps(service_.progress(shown_.number));
        showOver(Frame5);
    });
}

} // namespace signoff

namespace signoff {

// Turns a member function that takes only the number into the general form below, so that error
// display and wait cursor stay in one place.
bool frmKRP签报审批::applyChange(const QString& number, void (ChangeApplication::*change)(const QString&))
{
    return applyChange([&](ChangeApplication& app) { (app.*change)(number); });
}

// Runs one change on a ChangeApplication made for this call alone. An error is shown by errors_
// and gives false; true means the change ran to its end.
bool frmKRP签报审批::applyChange(const std::function<void(ChangeApplication&)>& change)
{
    platform::WaitCursor wait;
    return errors_.run([&] {
        ChangeApplication app(s_.db(), s_.user, s_.clock());
        change(app);
    });
}

// For changes that return a list of texts to show the user. The list is filled inside the guarded
// run and shown only after success, so a failed change brings up its error and nothing else.
bool frmKRP签报审批::applyAdjustment(const QString& number, QStringList (ChangeApplication::*change)(const QString&))
{
    QStringList left;
    if (!applyChange([&](ChangeApplication& app) { left = (app.*change)(number); }))
        return false;
    showMonthsLeftAsTheyStand(s_.messages(), this, left);
    return true;
}

bool frmKRP签报审批::产权变更处理(const QString& number)
{
    return applyChange(number, &ChangeApplication::产权变更处理);
}

bool frmKRP签报审批::房屋性质变更处理(const QString& number)
{
    return applyChange(number, &ChangeApplication::房屋性质变更处理);
}

// Applies a move-out after asking the user. False covers three cases a caller cannot tell apart:
// the question could not be built, the user answered Yes, or the change itself failed.
bool frmKRP签报审批::迁出处理(const QString& number)
{
    // Asked before anything is written: Yes leaves the move-out for after
    // the accounts are settled.
    QString question;
    if (!errors_.run([&] { question = ChangeApplication(s_.db(), s_.user, s_.clock()).迁出提问(number); }))
        return false;
    if (s_.messages().show(this, {question, platform::Icon::Exclamation, platform::Buttons::YesNo, {}})
        == platform::Answer::Yes)
        return false;
    return applyChange(number, &ChangeApplication::迁出处理);
}

// Goes through applyAdjustment, as 收费标准调整处理 does, because its change returns a list to show;
// 一次性减免处理 returns none and uses applyChange.
bool frmKRP签报审批::长时减免处理(const QString& number)
{
    return applyAdjustment(number, &ChangeApplication::长时减免处理);
}

bool frmKRP签报审批::一次性减免处理(const QString& number)
{
    return applyChange(number, &ChangeApplication::一次性减免处理);
}

bool frmKRP签报审批::收费标准调整处理(const QString& number)
{
    return applyAdjustment(number, &ChangeApplication::收费标准调整处理);
}

bool frmKRP签报审批::新进户处理(const QString& number)
{
    return applyChange(number, &ChangeApplication::新进户处理);
}

bool frmKRP签报审批::更名处理(const QString& number)
{
    return applyChange(number, &ChangeApplication::更名处理);
}

} // namespace signoff
