/*
 * Lets the user set search conditions on a panel laid over a results grid, with a picker over both
 * that fills two of the conditions. A search runs from the widgets through panelInput and
 * criteriaFromPanel to the service, and its rows go to the FolderListModel that draws the grid.
 * Picking a scope empties that model and changes its layout, so rows and columns stay matched. The
 * two pickers share one panel, told apart by a tag on its heading label. Without the optional
 * callbacks postsOf and onAction, the search passes no posts and grid actions go nowhere.
 */
#include "documents/desk/DeskSearchView.h"
#include "documents/viewer/ActionBarLook.h"

#include "documents/desk/DeskListPanel.h"
#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>

#include <iterator>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// What a node of the file-type tree stands for.
constexpr int searchNodeCodeRole = Qt::UserRole;
constexpr int searchNodeNameRole = Qt::UserRole + 1;
// True on a branch and false on a leaf; it ends up in typeIsGroup_, which tells the search whether
// the chosen type stands for a group.
constexpr int searchNodeGroupRole = Qt::UserRole + 2;

// Entry i belongs to radio button Option1[i], so the order here, the order of the scope captions
// and the number of buttons must change together.
constexpr SearchScope searchScopes[] = {SearchScope::Desk, SearchScope::SentBox, SearchScope::Cabinet,
                                        SearchScope::Drafts};

} // namespace

// The last calls depend on their order: Option1_Click(0) uses the buttons and boxes that
// buildConditions creates and the model made before them. It has to be called here because marking
// a radio button from code does not emit clicked.
DeskSearchView::DeskSearchView(shell::Session& session, QWidget* parent)
    : QFrame(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Description, platform::programFileTitle())),
      service_(session.db(), session.clock())
{
    setObjectName(u"Picture15"_s);
    setAutoFillBackground(true);
    results_ = new DeskListPanel({u"Frame15"_s, 71, u"文件查询"_s, u"MSFlexGrid15"_s, u"Shape15"_s, 36, 109}, this);
    model_ = std::make_unique<FolderListModel>(FolderList::SearchResults, *results_);
    model_->onAction = [this](const FolderActionRequest& request) {
        if (onAction)
            onAction(request);
    };
    platform::FlexGrid* grid = results_->grid();
    connect(grid, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { model_->click(row, col); });
    results_->onOpen(this, [this](int row) { model_->doubleClick(row); });

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(caption(108, u"查询条件"_s, this, [this] { showConditions(); }));
    bar->addWidget(caption(105, u"退出"_s, this, [this] { hide(); }));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(results_, 1);
    buildConditions();
    buildPicker();
    Option1_Click(0);
}

// The model goes with the members, before the QWidget base deletes the child widgets, so its
// destructor still finds the results panel it has to detach from.
DeskSearchView::~DeskSearchView() = default;

QLabel* DeskSearchView::caption(int index, const QString& text, QWidget* parent, std::function<void()> onClick)
{
    auto* label = new platform::ActionLabel(text, std::move(onClick), parent);
    label->setObjectName(u"Label1(%1)"_s.arg(index));
    applyBarLook(*label, index);
    label->setContentsMargins(6, 2, 6, 2);
    return label;
}

// Lays the criteria out on a grid where criterion i takes two rows: its check box at 1 + 2 * i and
// its input at 2 + 2 * i. Criterion 3, the dates, thus has its box on row 7 and its pickers on row
// 8. The last input is on row 12, which is why the scope heading starts on row 13.
void DeskSearchView::buildConditions()
{
    Picture16 = new QFrame(this);
    Picture16->setObjectName(u"Picture16"_s);
    Picture16->setFrameStyle(QFrame::Box | QFrame::Plain);
    Picture16->setAutoFillBackground(true);
    // The title above and 查询/取消 below stay in sight; the criteria between
    // scroll where the desk is too low for them all.
    auto* whole = new QVBoxLayout(Picture16);
    auto* title = new QLabel(u"查询条件设置"_s, Picture16);
    title->setObjectName(u"Label1(107)"_s);
    whole->addWidget(title);
    conditionsPage_ = new QScrollArea(Picture16);
    conditionsPage_->setFrameShape(QFrame::NoFrame);
    conditionsPage_->setWidgetResizable(true);
    conditionsPage_->setFocusPolicy(Qt::NoFocus);   // the keys go to the criteria in it
    conditionsPage_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    conditionsPage_->setWidget(page);
    whole->addWidget(conditionsPage_, 1);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString checks[] = {u"按文件标题（可模糊查询）"_s, u"按发件部门查询"_s, u"按发件人查询（可模糊查询）"_s,
                              u"按发件日期范围查询"_s, u"按文件类型"_s, u"按文件编号（可模糊查询）"_s};
    for (int i = 0; i < 6; ++i) {
        Check7[i] = new QCheckBox(checks[i], page);
        Check7[i]->setObjectName(u"Check7(%1)"_s.arg(i));
        grid->addWidget(Check7[i], 1 + 2 * i, 0, 1, 4);
    }
    // Maps the text box number to its criterion, as the dates have no text box: Text25[3] belongs
    // to criterion 4, the file type, and lands on row 10 beside Command1.
    const int textRows[] = {0, 1, 2, 4, 5};   // the criteria that take a text
    for (int t = 0; t < 5; ++t) {
        Text25[t] = new QLineEdit(page);
        Text25[t]->setObjectName(u"Text25(%1)"_s.arg(t));
        grid->addWidget(Text25[t], 2 + 2 * textRows[t], 0, 1, 3);
    }
    Command39 = new QPushButton(u"…"_s, page);
    Command39->setObjectName(u"Command39"_s);
    grid->addWidget(Command39, 2 + 2 * 1, 3);
    connect(Command39, &QPushButton::clicked, this, [this] { Command39_Click(); });
    Command1 = new QPushButton(u"…"_s, page);
    Command1->setObjectName(u"Command1"_s);
    grid->addWidget(Command1, 2 + 2 * 4, 3);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // textEdited fires on typing but not on setText, so a type entered by hand stops counting as a
    // group while the picker's own setText leaves the mark alone.
    connect(Text25[3], &QLineEdit::textEdited, this, [this] { typeIsGroup_ = false; });
    auto* dates = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        DTPicker1[i] = new QDateEdit(s_.clock().today(), page);
        DTPicker1[i]->setObjectName(u"DTPicker1(%1)"_s.arg(i));
        DTPicker1[i]->setCalendarPopup(true);
        DTPicker1[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
        dates->addWidget(DTPicker1[i]);
        if (i == 0) {
            auto* to = new QLabel(u"至"_s, page);
            to->setObjectName(u"Label1(72)"_s);
            dates->addWidget(to);
        }
    }
    grid->addLayout(dates, 2 + 2 * 3, 0, 1, 4);
    // Tab goes down the criteria as they are laid out: each check box, then
    // its own box (and its picker button).
    QWidget* const criteria[] = {Check7[0], Text25[0], Check7[1], Text25[1], Command39,
                                 Check7[2], Text25[2], Check7[3], DTPicker1[0], DTPicker1[1],
                                 Check7[4], Text25[3], Command1, Check7[5], Text25[4]};
    for (std::size_t i = 1; i < std::size(criteria); ++i)
        QWidget::setTabOrder(criteria[i - 1], criteria[i]);

    auto* scopeLabel = new QLabel(u"查询范围"_s, page);
    scopeLabel->setObjectName(u"Label1(104)"_s);
    grid->addWidget(scopeLabel, 13, 0, 1, 4);
    auto* scopes = new QHBoxLayout;
    const QString scopeCaptions[] = {u"办公桌"_s, u"发件箱"_s, u"文件柜"_s, u"草稿箱"_s};
    // Radio buttons sharing a parent exclude one another. These sit on the page and the flow
    // buttons in Picture20, so picking a scope leaves the flow choice alone.
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(scopeCaptions[i], page);
        Option1[i]->setObjectName(u"Option1(%1)"_s.arg(i));
        scopes->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option1[0]->setChecked(true);
    grid->addLayout(scopes, 14, 0, 1, 4);
    Picture20 = new QFrame(page);
    Picture20->setObjectName(u"Picture20"_s);
    auto* flows = new QHBoxLayout(Picture20);
    flows->setContentsMargins(0, 0, 0, 0);
    const QString flowCaptions[] = {u"流转结束"_s, u"流转未结束"_s, u"全部"_s};
    for (int i = 0; i < 3; ++i) {
        Option2[i] = new QRadioButton(flowCaptions[i], Picture20);
        Option2[i]->setObjectName(u"Option2(%1)"_s.arg(i));
        flows->addWidget(Option2[i]);
    }
    Option2[2]->setChecked(true);
    grid->addWidget(Picture20, 15, 0, 1, 4);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(caption(106, u"查询"_s, Picture16, [this] { 查询条件生成(); }));
    actions->addWidget(caption(111, u"取消"_s, Picture16, [this] { Picture16->hide(); }));
    whole->addLayout(actions);
    Picture16->adjustSize();
    Picture16->hide();
    // Over the results the keys and Tab go through the criteria only.
    platform::coversWhatLiesBeneath(Picture16);
}

// Both trees sit in the same column, and the click that opens the picker shows one and hides the
// other. The panel is a child of the view and not of Picture16, so hiding the conditions does not
// hide it.
void DeskSearchView::buildPicker()
{
    Picture17 = new QFrame(this);
    Picture17->setObjectName(u"Picture17"_s);
    Picture17->setFrameStyle(QFrame::Box | QFrame::Plain);
    Picture17->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(Picture17);
    Label1_110 = new QLabel(u"文件类型"_s, Picture17);
    Label1_110->setObjectName(u"Label1(110)"_s);
    column->addWidget(Label1_110);
    TreeView1 = new QTreeWidget(Picture17);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    column->addWidget(TreeView1, 1);
    TreeView3 = new common::DepartmentTree(s_, Picture17);
    TreeView3->setObjectName(u"TreeView3"_s);
    TreeView3->setOrder(common::DepartmentOrder::CodeLengthThenCode);
    TreeView3->setShowsPosts(false);
    TreeView3->setHeaderHidden(true);
    column->addWidget(TreeView3, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"确定"_s, Picture17);
    ok->setObjectName(u"Command42"_s);
    connect(ok, &QPushButton::clicked, this, [this] { Command42_Click(); });
    auto* cancel = new QPushButton(u"取消"_s, Picture17);
    cancel->setObjectName(u"Command43"_s);
    connect(cancel, &QPushButton::clicked, this, [this] { Command43_Click(); });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    Picture17->resize(260, 360);
    Picture17->hide();
    platform::coversWhatLiesBeneath(Picture17);
}

void DeskSearchView::showConditions()
{
    // As large as the criteria want, within the view below its bar: lower,
    // the criteria scroll (and the focus brings each into sight).
    const QSize criteria = conditionsPage_->widget()->sizeHint();
    // Undoes the height an earlier call in a lower view may have left, so that the size hint below
    // is measured with the criteria at full height.
    conditionsPage_->setFixedHeight(criteria.height());
    conditionsPage_->setMinimumWidth(criteria.width());
    QSize size = Picture16->sizeHint();
    // The panel starts 28 below the top and keeps 8 free at the bottom. In a view 400 high, 364
    // remain; a panel wanting 450 is 86 over, so a criteria height of 380 shrinks to 294. On a
    // very low view the minimum wins and the panel may reach past the bottom.
    if (const int over = size.height() - (height() - 28 - 8); over > 0) {
        const int least = 3 * fontMetrics().height();   // a few criteria in sight at the least
        conditionsPage_->setFixedHeight(std::max(least, criteria.height() - over));
        // The vertical bar now takes width from the page and the horizontal one is off, so the
        // area grows by the bar's width to keep the criteria uncut.
        conditionsPage_->setMinimumWidth(criteria.width() + conditionsPage_->verticalScrollBar()->sizeHint().width());
        size = Picture16->sizeHint();
    }
    Picture16->resize(size);
    Picture16->move(std::max(0, width() - Picture16->width() - 8), 28);
    Picture16->show();
    Picture16->raise();
}

// The types with their document names, and the "自定义" branch unless the
// setting switches it off; errors are shown and the tree stays as built.
void DeskSearchView::文件类型树刷新()
{
    TreeView1->clear();
    errors_.run([&] {
        // The tree was emptied before this read, so when the read throws it stays empty and the
        // next Command1_Click tries again.
        const SearchTypeTree tree = service_.searchTypeTree();
        for (const SearchTypeNode& type : tree.types) {
            auto* root = new QTreeWidgetItem(TreeView1, {type.name});
            root->setData(0, searchNodeCodeRole, type.code);
            root->setData(0, searchNodeNameRole, type.name);
            root->setData(0, searchNodeGroupRole, true);
            for (const SearchTypeName& name : type.names) {
                auto* child = new QTreeWidgetItem(root, {name.name + u"("_s + name.flow + u")"_s});
                child->setData(0, searchNodeCodeRole, name.code);
                child->setData(0, searchNodeNameRole, name.name);
                child->setData(0, searchNodeGroupRole, false);
            }
        }
        if (tree.custom) {
            auto* root = new QTreeWidgetItem(TreeView1, {u"自定义"_s});
            root->setData(0, searchNodeCodeRole, u"自定义"_s);
            root->setData(0, searchNodeGroupRole, true);
            auto* child = new QTreeWidgetItem(root, {u"自定义文件"_s});
            child->setData(0, searchNodeCodeRole, u"自定义文件"_s);
            child->setData(0, searchNodeGroupRole, false);
            root->setExpanded(true);
            TreeView1->setCurrentItem(child);
        }
    });
}

void DeskSearchView::Command1_Click()
{
    if (TreeView1->topLevelItemCount() == 0)
        文件类型树刷新();
    Label1_110->setText(u"文件类型"_s);
    // Command42_Click reads this tag to know which tree to take the choice from, so it must match
    // the tree shown below.
    Label1_110->setProperty("Tag", u"W"_s);
    TreeView3->hide();
    TreeView1->show();
    // The picker's right edge touches the conditions' left one: with Picture16 at x 500 and a
    // picker 260 wide it starts at 240. With Picture16 at x 200 it starts at 0 and overlaps.
    Picture17->move(std::max(0, Picture16->x() - Picture17->width()), Picture16->y());
    Picture17->show();
    Picture17->raise();
}

void DeskSearchView::Command39_Click()
{
    if (!departmentsBuilt_) {
        errors_.run([&] {
            TreeView3->refresh();
            // Set after the refresh, so a refresh that throws leaves it false and the next click
            // builds the tree again.
            departmentsBuilt_ = true;
        });
    }
    Label1_110->setText(u"发件部门"_s);
    Label1_110->setProperty("Tag", u"B"_s);
    TreeView1->hide();
    TreeView3->show();
    Picture17->move(std::max(0, Picture16->x() - Picture17->width()), Picture16->y());
    Picture17->show();
    Picture17->raise();
}

// Writes the chosen node into the criterion the picker was opened for and closes the picker. With
// no current node the picker stays open and the criterion keeps its text. The matching check box
// is not ticked here, so the text takes effect once the user ticks it.
void DeskSearchView::Command42_Click()
{
    if (Label1_110->property("Tag").toString() == u"B"_s) {
        const QTreeWidgetItem* item = TreeView3->currentItem();
        if (!item)
            return;
        Text25[1]->setText(item->text(0));
        Picture17->hide();
        return;
    }
    const QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item)
        return;
    const QString code = item->data(0, searchNodeCodeRole).toString();
    const QString name = item->data(0, searchNodeNameRole).toString();
    Text25[3]->setText(code + u" "_s + name);
    typeIsGroup_ = item->data(0, searchNodeGroupRole).toBool();
    Picture17->hide();
}

void DeskSearchView::Command43_Click()
{
    Picture17->hide();
}

SearchScope DeskSearchView::chosenScope() const
{
    for (int i = 0; i < 4; ++i)
        if (Option1[i]->isChecked())
            return searchScopes[i];
    return SearchScope::Desk;
}

// A scope picked: the grid takes its layout (the previous results go) and
// the criteria the scope does not take are disabled and unticked.
void DeskSearchView::Option1_Click(int index)
{
    const SearchScope scope = searchScopes[std::clamp(index, 0, 3)];
    // Needed for calls from code; after a user's click the button is already marked. setChecked
    // emits no clicked, so this does not lead back here.
    Option1[std::clamp(index, 0, 3)]->setChecked(true);
    const ScopeCriteria takes = criteriaOf(scope);
    for (int i = 0; i < 5; ++i)
        Check7[i]->setChecked(false);
    Check7[1]->setEnabled(takes.department);
    Text25[1]->setEnabled(takes.department);
    Command39->setEnabled(takes.department);
    Check7[2]->setEnabled(takes.senderName);
    Check7[3]->setEnabled(takes.sentBetween);
    Picture20->setVisible(takes.flow);
    model_->setScope(scope);
}

// Takes a snapshot of the widgets and leaves the checking to criteriaFromPanel. Texts and dates
// are copied even when their box is unticked, so the flags beside them decide what counts.
SearchPanelInput DeskSearchView::panelInput() const
{
    SearchPanelInput in;
    in.byTitle = Check7[0]->isChecked();
    in.title = Text25[0]->text();
    // A disabled criterion counts as off even if it is ticked, since the chosen scope does not
    // take it.
    in.byDepartment = Check7[1]->isChecked() && Check7[1]->isEnabled();
    in.department = Text25[1]->text();
    in.bySender = Check7[2]->isChecked() && Check7[2]->isEnabled();
    in.sender = Text25[2]->text();
    in.byDates = Check7[3]->isChecked() && Check7[3]->isEnabled();
    in.from = DTPicker1[0]->date();
    in.to = DTPicker1[1]->date();
    in.byType = Check7[4]->isChecked();
    in.type = Text25[3]->text();
    in.typeIsGroup = typeIsGroup_;
    in.byNumber = Check7[5]->isChecked();
    in.number = Text25[4]->text();
    // isHidden asks about Picture20 itself. isVisible would also be false while the conditions
    // panel around it is closed, and the flow choice would then be dropped.
    if (!Picture20->isHidden())
        in.flow = Option2[0]->isChecked() ? FlowStateFilter::Ended
                  : Option2[1]->isChecked() ? FlowStateFilter::NotEnded
                                            : FlowStateFilter::All;
    return in;
}

// Refused criteria stop this before the search, and a failing search is reported with a look of
// its own. In both cases the panels stay open with the input intact; they close once the rows are
// in.
void DeskSearchView::查询条件生成()
{
    SearchCriteria criteria;
    try {
        criteria = criteriaFromPanel(panelInput());
    } catch (const platform::RuleError& e) {
        // Refused criteria: their own words, and nothing is searched.
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle())).show(e);
        return;
    }
    const platform::ErrorReport report = errors_.as(platform::ErrorLook(platform::ErrorForm::Description));
    if (!report.run([&] { 查询文件列表(chosenScope(), criteria); }))
        return;
    Picture16->hide();
    Picture17->hide();
}

void DeskSearchView::查询文件列表(SearchScope scope, const SearchCriteria& criteria)
{
    const platform::WaitCursor hourglass;
    // The search comes first and the model is touched afterwards, so a search that throws leaves
    // the earlier results and layout in place.
    QList<DocumentRow> rows = service_.search(scope, criteria, postsOf ? postsOf() : QStringList(),
                                              s_.user.CurrentUserCode);
    if (model_->scope() != scope)
        model_->setScope(scope);
    model_->setRows(std::move(rows));
}

} // namespace documents
