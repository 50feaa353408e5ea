/*
 * Runs the editor of a document's planned route: a grid of step cards, floating panels to search,
 * add and change steps, and a panel for the recipient. The steps live in route_; a handler changes
 * route_ first and then calls 刷新Grid2, which lays the cards out anew. A click on a card sets
 * marked_ and, where buttons are placed, clicked_, on which editing and deleting work. Clickable
 * captions end in Label1_Click, which picks the handler by number. The recipient is kept apart
 * from the route, in the boxes Text1(3) to Text1(5) and their properties.
 */
#include "documents/routes/RouteEditor.h"

#include "documents/routes/RouteCardDelegate.h"
#include "documents/routes/SavedRouteEditor.h"
#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/FocusInSight.h"
#include "platform/core/Messages.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// Two units meet here: the width and the row gap are in twips, the card height in pixels.
// layoutCards converts the pixels before adding the gap; at 15 twips per pixel a row is 93 * 15 +
// 60 = 1455 twips high.
constexpr int cardWidthTwips = 2295;
constexpr int cardHeightPixels = 93;
constexpr int rowGapTwips = 60;

// The frame starts hidden and is put in no layout by its users here, so placing and sizing it is
// done by hand. It fills its own background because it floats over other controls.
QFrame* panel(QWidget* parent, const QString& name)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    p->hide();
    return p;
}

QLineEdit* box(QWidget* parent, const QString& name, bool readOnly)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(readOnly);
    return b;
}

QLabel* caption(const QString& text, QWidget* parent, const QString& name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// The braces fill PostPick by position. All six fields are strings, so a changed order on either
// side would still compile and put the values in the wrong fields.
PostPick fromTree(const common::PickedPost& p)
{
    return {p.departmentCode, p.departmentName, p.postCode, p.postName, p.holderName, p.holderEnglishName};
}

} // namespace

RouteEditor::RouteEditor(shell::Session& session, QWidget* parent)
    : QWidget(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db()), saved_(session.db(), session.user)
{
    setObjectName(u"RouteEditor"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The route panel: route form, actions and the grid of step cards.
    Picture3 = new QWidget(this);
    Picture3->setObjectName(u"Picture3"_s);
    auto* routeLayout = new QVBoxLayout(Picture3);
    auto* bar = new QHBoxLayout;
    bar->addWidget(caption(u"文件流转路径"_s, Picture3, u"Label9(0)"_s));
    Label9_1 = caption(u"（流转路径不能修改）"_s, Picture3, u"Label9(1)"_s);
    Label9_1->hide();
    bar->addWidget(Label9_1);
    Option3_0 = new QRadioButton(u"逐级流转"_s, Picture3);
    Option3_0->setObjectName(u"Option3(0)"_s);
    // Checked before the toggled handlers are connected below: the handler uses TreeView4, which
    // is built only further down.
    Option3_0->setChecked(true);
    Option3_1 = new QRadioButton(u"平行流转"_s, Picture3);
    Option3_1->setObjectName(u"Option3(1)"_s);
    bar->addWidget(Option3_0);
    bar->addWidget(Option3_1);
    bar->addStretch();
    for (const auto& [index, text] : {std::pair{10, u"查找"_s}, {21, u"添加流转环节"_s}, {46, u"全部为审批环节"_s},
                                      {47, u"全部为非审批环节"_s}, {22, u"返回"_s}})
        bar->addWidget(action(index, text, Picture3));
    routeLayout->addLayout(bar);
    MSFlexGrid2 = new platform::FlexGrid(Picture3);
    MSFlexGrid2->setObjectName(u"MSFlexGrid2"_s);
    MSFlexGrid2->setFixedRows(0);
    MSFlexGrid2->setFixedCols(0);
    MSFlexGrid2->setRows(0);
    MSFlexGrid2->setCols(1);
    MSFlexGrid2->setShowGrid(false);
    MSFlexGrid2->setFont(QFont(u"微软雅黑"_s, 9));
    // Both callbacks work out the card from the current column count and route_ at paint time. The
    // delegate so holds nothing that could go stale, but a change of marked_ needs an update of
    // the viewport to show.
    MSFlexGrid2->setItemDelegate(new RouteCardDelegate(
        [this](int row, int col) {
            const int k = cards::indexAt(row, col, MSFlexGrid2->cols(), route_.count());
            return k < 0 ? -1 : int(route_.cardPicture(k));
        },
        [this](int row, int col) {
            // indexAt answers -1 for a cell after the last card, and marked_ is -1 while no card
            // is marked. Without the first test the two would compare equal and such a cell would
            // count as marked.
            return marked_ >= 0 && cards::indexAt(row, col, MSFlexGrid2->cols(), route_.count()) == marked_;
        },
        MSFlexGrid2));
    MSFlexGrid2->installEventFilter(this);
    routeLayout->addWidget(MSFlexGrid2, 1);
    connect(MSFlexGrid2, &platform::FlexGrid::cellActivated, this,
            [this](int row, int col) { MSFlexGrid2_Click(row, col); });
    for (QRadioButton* option : {Option3_0, Option3_1}) {
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // Switching the form makes one button go off and the other on, and both report it.
            // Acting on the one going on renumbers the route once, not twice.
            if (!on)
                return;
            const RouteForm form = Option3_0->isChecked() ? RouteForm::StepByStep : RouteForm::Parallel;
            route_.setForm(form);
            // In parallel several posts are added at once by their check boxes; step by step a
            // single chosen post is added. The handlers of this tree and 向流转路径中添加环节 rely on the
            // check boxes matching the form.
            TreeView4->setCheckable(form == RouteForm::Parallel);
            if (route_.RouteLoaded())
                刷新Grid2();
        });
    }

    // The edit and delete buttons are children of Picture3 and lie in no layout. placeStepButtons
    // moves them onto the clicked card, and whatever shifts the cards has to hide them.
    Picture17_0 = new QToolButton(Picture3);
    Picture17_0->setObjectName(u"Picture17(0)"_s);
    Picture17_0->setIcon(platform::standardIcon(this, QStyle::SP_FileDialogDetailedView));
    Picture17_0->setToolTip(u"修改"_s);
    Picture17_1 = new QToolButton(Picture3);
    Picture17_1->setObjectName(u"Picture17(1)"_s);
    Picture17_1->setIcon(platform::standardIcon(this, QStyle::SP_DialogDiscardButton));
    Picture17_1->setToolTip(u"删除"_s);
    Picture17_0->hide();
    Picture17_1->hide();
    connect(Picture17_0, &QToolButton::clicked, this, [this] { Picture17_Click(0); });
    connect(Picture17_1, &QToolButton::clicked, this, [this] { Picture17_Click(1); });

    // The step panel "流转环节信息".
    Picture2 = panel(Picture3, u"Picture2"_s);
    {
        auto* g = new QGridLayout(Picture2);
        g->addWidget(caption(u"流转环节信息"_s, Picture2, u"Label1(2)"_s), 0, 0, 1, 3);
        for (int i = 0; i < 3; ++i) {
            g->addWidget(caption(QStringList{u"部门"_s, u"岗位"_s, u"环节"_s}[i], Picture2, u"Label1(%1)"_s.arg(3 + i)),
                         i + 1, 0);
            // Boxes 0 and 1 just display the department and the post and are read-only; the pick
            // itself is kept in panelPost_. The order number in box 2 is the one the user types.
            Text1[i] = box(Picture2, u"Text1(%1)"_s.arg(i), i < 2);
            g->addWidget(Text1[i], i + 1, 1);
        }
        auto* drop = new QToolButton(Picture2);
        drop->setObjectName(u"Picture8(8)"_s);
        drop->setArrowType(Qt::DownArrow);
        g->addWidget(drop, 1, 2);
        TreeView5 = new common::DepartmentTree(s_, Picture2);
        TreeView5->setObjectName(u"TreeView5"_s);
        TreeView5->hide();
        g->addWidget(TreeView5, 4, 0, 1, 3);
        Check1 = new QCheckBox(u"需回复或需审批"_s, Picture2);
        Check1->setObjectName(u"Check1"_s);
        Check9 = new QCheckBox(u"显示为收件人"_s, Picture2);
        Check9->setObjectName(u"Check9"_s);
        // Hidden and in no layout, yet in use: openStepPanel loads the step's recipient mark into
        // it and 修改流转环节 stores it back. Without it, changing a step's post or order would lose the
        // mark.
        Check9->hide();
        g->addWidget(Check1, 5, 0, 1, 3);
        auto* acts = new QHBoxLayout;
        for (const auto& [index, text] : {std::pair{23, u"删除"_s}, {24, u"确定"_s}, {25, u"返回"_s}})
            acts->addWidget(action(index, text, Picture2));
        g->addLayout(acts, 6, 0, 1, 3);
        connect(drop, &QToolButton::clicked, this, [this] {
            TreeView5->setVisible(!TreeView5->isVisible());
            Picture2->adjustSize();
            if (TreeView5->isVisible())
                TreeView5->setFocus();
        });
        platform::onNodeChosen(TreeView5, this, [this](QTreeWidgetItem* item) {
            const auto pick = common::DepartmentTree::pickedPost(item);
            if (!pick)
                return;
            // Held here until 确定 stores it; picking a post in the tree does not touch the route
            // yet.
            panelPost_ = fromTree(*pick);
            Text1[0]->setText(panelPost_.部门 + u' ' + panelPost_.职能部门名称);
            Text1[1]->setText(panelPost_.岗位 + u' ' + panelPost_.岗位名称 + u" ["_s + panelPost_.姓名 + u']');
            TreeView5->hide();
            Picture2->adjustSize();
        });
    }

    // The add panel with its two ways of adding: a saved path, or posts of the tree.
    Picture13 = panel(Picture3, u"Picture13"_s);
    {
        auto* v = new QVBoxLayout(Picture13);
        auto* acts = new QHBoxLayout;
        acts->addWidget(caption(u"添加流转环节"_s, Picture13, u"Label1(7)"_s));
        for (const auto& [index, text] : {std::pair{28, u"添加自定义的环节"_s}, {29, u"添加指定流转环节"_s},
                                          {26, u"关闭"_s}})
            acts->addWidget(action(index, text, Picture13));
        v->addLayout(acts);

        // The add panel has two parts in the same place, both hidden at first. The captions 28 and
        // 29 show one and hide the other.
        Picture18_0 = new QWidget(Picture13);
        Picture18_0->setObjectName(u"Picture18(0)"_s);
        auto* saved = new QVBoxLayout(Picture18_0);
        auto* head = new QHBoxLayout;
        head->addWidget(caption(u"自定义流转环节"_s, Picture18_0, u"Label1(8)"_s));
        head->addStretch();
        head->addWidget(action(9, u"编辑"_s, Picture18_0));
        saved->addLayout(head);
        auto* chosen = new QHBoxLayout;
        Text4 = box(Picture18_0, u"Text4"_s, true);
        chosen->addWidget(Text4, 1);
        auto* drop = new QToolButton(Picture18_0);
        drop->setObjectName(u"Picture8(5)"_s);
        drop->setArrowType(Qt::DownArrow);
        chosen->addWidget(drop);
        saved->addLayout(chosen);
        List1 = new QListWidget(Picture18_0);
        List1->setObjectName(u"List1"_s);
        List1->hide();
        saved->addWidget(List1);
        Label1_36 = caption(u"流转方式：逐级流转"_s, Picture18_0, u"Label1(36)"_s);
        saved->addWidget(Label1_36);
        connect(drop, &QToolButton::clicked, this, [this] {
            List1->setVisible(List1->isHidden());
            if (List1->isVisible())
                List1->setFocus();
            // Showing or hiding the list changes the size the panel asks for, so the panel is
            // fitted again.
            fitPanel(Picture13);
        });
        platform::onPicked(List1, this, [this](const QModelIndex& i) { List1_Click(i.row()); });
        Check7 = new QCheckBox(u"采用覆盖方式添加"_s, Picture18_0);
        Check7->setObjectName(u"Check7"_s);
        saved->addWidget(Check7);
        saved->addWidget(caption(u"【提醒】如采用覆盖方式添加，将会覆盖已经设置的"_s, Picture18_0, u"Label1(35)"_s));
        saved->addWidget(caption(u"流转环节，否则将添加在已经设置的流转环节之后。"_s, Picture18_0, u"Label1(40)"_s));
        saved->addWidget(action(27, u"确定"_s, Picture18_0));
        Picture18_0->hide();
        v->addWidget(Picture18_0);

        Picture18_1 = new QWidget(Picture13);
        Picture18_1->setObjectName(u"Picture18(1)"_s);
        auto* g = new QGridLayout(Picture18_1);
        g->addWidget(caption(u"指定流转环节"_s, Picture18_1, u"Label1(34)"_s), 0, 0, 1, 2);
        for (int i = 0; i < 3; ++i) {
            g->addWidget(caption(QStringList{u"部门"_s, u"岗位"_s, u"环节"_s}[i], Picture18_1,
                                 u"Label1(%1)"_s.arg(33 - i)),
                         i + 1, 0);
            Text12[i] = box(Picture18_1, u"Text12(%1)"_s.arg(i), i < 2);
            g->addWidget(Text12[i], i + 1, 1);
        }
        TreeView4 = new common::DepartmentTree(s_, Picture18_1);
        TreeView4->setObjectName(u"TreeView4"_s);
        g->addWidget(TreeView4, 4, 0, 1, 2);
        Check6 = new QCheckBox(u"需回复或需审批"_s, Picture18_1);
        Check6->setObjectName(u"Check6"_s);
        g->addWidget(Check6, 5, 0, 1, 2);
        g->addWidget(action(30, u"确定"_s, Picture18_1), 6, 0, 1, 2);
        Picture18_1->hide();
        v->addWidget(Picture18_1);
        platform::onNodeChosen(TreeView4, this, [this](QTreeWidgetItem* item) {
            const auto pick = common::DepartmentTree::pickedPost(item);
            // With check boxes on, the posts are taken from the checks when 确定 is clicked, so a
            // chosen node must not fill the boxes of the single post.
            if (!pick || TreeView4->isCheckable())
                return;
            addPost_ = fromTree(*pick);
            Text12[0]->setText(addPost_->部门 + u' ' + addPost_->职能部门名称);
            Text12[1]->setText(addPost_->岗位 + u' ' + addPost_->岗位名称 + u' ');
        });
    }

    // The search panel.
    Picture19 = panel(Picture3, u"Picture19"_s);
    {
        auto* g = new QGridLayout(Picture19);
        for (int i = 0; i < 3; ++i) {
            g->addWidget(caption(QStringList{u"部门"_s, u"岗位"_s, u"审批人"_s}[i], Picture19,
                                 u"Label1(%1)"_s.arg(41 + i)),
                         i, 0);
            Text7[i] = box(Picture19, u"Text7(%1)"_s.arg(i), false);
            g->addWidget(Text7[i], i, 1);
        }
        auto* acts = new QHBoxLayout;
        acts->addWidget(action(44, u"确定"_s, Picture19));
        acts->addWidget(action(45, u"返回"_s, Picture19));
        g->addLayout(acts, 3, 0, 1, 2);
    }
    outer->addWidget(Picture3, 1);

    // The tab strip and the recipient panel.
    auto* Picture11 = new QWidget(this);
    Picture11->setObjectName(u"Picture11"_s);
    auto* tabs = new QHBoxLayout(Picture11);
    tabs->addWidget(action(37, u"文件流转路径"_s, Picture11));
    tabs->addWidget(action(38, u"用印设置"_s, Picture11));
    tabs->addWidget(action(48, u"收件人设置"_s, Picture11));
    tabs->addStretch();
    // The recipient panel rises from the tab strip over the body above it:
    // it lies in the editor's holder, since the editor itself is no taller
    // than its bar while the route is hidden and would cut the panel off.
    Picture21 = panel(parent ? parent : this, u"Picture21"_s);
    {
        auto* g = new QGridLayout(Picture21);
        g->addWidget(caption(u"收件人设置"_s, Picture21, u"Label21"_s), 0, 0, 1, 3);
        for (int i = 0; i < 3; ++i) {
            g->addWidget(caption(QStringList{u"部门"_s, u"岗位"_s, u"姓名"_s}[i], Picture21,
                                 u"Label1(%1)"_s.arg(49 + i)),
                         i + 1, 0);
            // The recipient's boxes share the array with the step panel: 0 to 2 belong to the
            // step, 3 to 5 to the recipient. The post code and the English name have no box and
            // ride along as the properties "code" and "english".
            Text1[3 + i] = box(Picture21, u"Text1(%1)"_s.arg(3 + i), true);
            g->addWidget(Text1[3 + i], i + 1, 1);
        }
        auto* drop = new QToolButton(Picture21);
        drop->setObjectName(u"Picture8(9)"_s);
        drop->setArrowType(Qt::DownArrow);
        g->addWidget(drop, 2, 2);
        TreeView6 = new common::DepartmentTree(s_, Picture21);
        TreeView6->setObjectName(u"TreeView6"_s);
        TreeView6->hide();
        g->addWidget(TreeView6, 4, 0, 1, 3);
        auto* acts = new QHBoxLayout;
        for (const auto& [index, text] : {std::pair{52, u"确定"_s}, {53, u"返回"_s}, {54, u"清除"_s}})
            acts->addWidget(action(index, text, Picture21));
        g->addLayout(acts, 5, 0, 1, 3);
        connect(drop, &QToolButton::clicked, this, [this] {
            TreeView6->setVisible(!TreeView6->isVisible());
            placeRecipients();
            if (TreeView6->isVisible())
                TreeView6->setFocus();
        });
        platform::onNodeChosen(TreeView6, this, [this](QTreeWidgetItem* item) {
            const auto pick = common::DepartmentTree::pickedPost(item);
            if (!pick)
                return;
            // The pick takes effect here, not on 确定: recipientPost and recipientNames read these
            // boxes directly, and 确定 merely closes the panel.
            Text1[3]->setText(pick->departmentName);
            Text1[4]->setText(pick->postName);
            Text1[4]->setProperty("code", pick->postCode);
            Text1[5]->setText(pick->holderName);
            Text1[5]->setProperty("english", pick->holderEnglishName);
            TreeView6->hide();
            placeRecipients();
        });
    }
    outer->addWidget(Picture11);
    // The recipient panel stays on the tab strip wherever the layouts move
    // the strip, the editor or its holder.
    for (QWidget* moving : {static_cast<QWidget*>(Picture11), static_cast<QWidget*>(this), Picture21->parentWidget()})
        if (moving != Picture21)
            moving->installEventFilter(this);

    // The editor of the user's own saved paths, over the whole route editor.
    Picture14 = panel(this, u"Picture14"_s);
    {
        auto* v = new QVBoxLayout(Picture14);
        v->addWidget(caption(u"自定义流转环节设置"_s, Picture14, u"Label1(11)"_s));
        paths_ = new SavedRouteEditor(s_, RouteOwner::Own, Picture14);
        paths_->hideIdColumn();
        paths_->addAction(15, u"返回"_s, [this] { Label1_Click(15); });
        paths_->setReload([this] { 刷新自定义流转路径(); });
        paths_->clearPath(false);
        v->addWidget(paths_, 1);
    }
    platform::coversWhatLiesBeneath(Picture14);
    // The path editor works for the route: put away with it, however the
    // route is put away.
    Picture3->installEventFilter(this);

    // These come last because they need the three trees, List1 and paths_ to exist.
    刷新部门树();
    errors_.run([&] { 刷新自定义流转路径(); });
}

void RouteEditor::刷新部门树()
{
    errors_.run([&] {
        for (common::DepartmentTree* tree : {TreeView4, TreeView5, TreeView6})
            tree->refresh();
        paths_->refreshTree();
    });
}

// Looks first among the captions made by action() and then asks the path editor, so a caller need
// not know which of the two owns a number. Labels made by caption() are not registered here, even
// if their object name has the form Label1(n).
QLabel* RouteEditor::Label1(int index) const
{
    QLabel* own = labels_.value(index);
    return own ? own : paths_->Label1(index);
}

void RouteEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Picture14 lies in no layout, so it has to be told the new size to go on covering the whole
    // editor.
    Picture14->setGeometry(rect());
}

// The number serves three ends: it is the case run in Label1_Click, part of the object name and
// the key in labels_. Numbers must therefore be unique; a second label with the same number would
// replace the first in labels_.
QLabel* RouteEditor::action(int index, const QString& text, QWidget* parent)
{
    auto* label = new platform::ActionLabel(text, [this, index] { Label1_Click(index); }, parent);
    label->setObjectName(u"Label1(%1)"_s.arg(index));
    labels_.insert(index, label);
    return label;
}

// The caller moves the panel to its place beforehand: the room left for it and its overlap with
// the recipient panel both depend on its position. The size has to be settled before
// recipientsMakeWayFor compares the rectangles.
void RouteEditor::showInFront(QWidget* p)
{
    fitPanel(p);
    recipientsMakeWayFor(p);
    // Brought up again while shown: it takes the keys wherever the user left
    // them, as it does when it opens. Raised over them it takes them anyway,
    // but raising the panel already in front changes nothing, and the keys
    // stayed on the box clicked beside it (of a way of adding, or of the
    // recipient panel).
    const bool again = p->isVisible();
    p->show();
    p->raise();
    // When no widget has the focus, isAncestorOf gets a null pointer and answers false, so the
    // panel takes the keys then as well.
    if (again && !p->isAncestorOf(QApplication::focusWidget()))
        platform::FocusInSight::focusFirstIn(p);
}

// A panel of the route opened by a click stands in front of all, the
// recipient panel too, which rises from the tab strip over the route: where
// the two would meet, the recipient panel is put away first, as its 返回
// does (its boxes keep what they hold).
void RouteEditor::recipientsMakeWayFor(const QWidget* p)
{
    // The two panels have different parents, so p's corner is mapped into the holder's
    // coordinates, in which Picture21's geometry is given. mapTo requires the holder to be an
    // ancestor of p, which is why that is tested first.
    const QWidget* holder = Picture21->parentWidget();
    if (Picture21->isVisible() && holder->isAncestorOf(p)
        && QRect(p->mapTo(holder, QPoint(0, 0)), p->size()).intersects(Picture21->geometry()))
        Picture21->hide();
}

// A panel takes the size its contents ask for, no more than the room its
// holder has below and right of it: a taller one squeezes its list or tree,
// so that every control of it stays whole where the user can reach it.
void RouteEditor::fitPanel(QWidget* p)
{
    p->adjustSize();
    const QWidget* holder = p->parentWidget();
    // With a holder 600 wide, a panel at x = 450 that asks for 200 gets min(200, 600 - 450) = 150.
    // The inner max turns the negative room of a panel lying beyond the edge into 0.
    p->resize(std::min(p->width(), std::max(0, holder->width() - p->x())),
              std::min(p->height(), std::max(0, holder->height() - p->y())));
}

// A way of adding pressed by the keys in the add panel takes them into the
// part it shows; a click leaves the focus where it was.
void RouteEditor::keysInto(QWidget* part)
{
    if (Picture13->isAncestorOf(QApplication::focusWidget()))
        platform::FocusInSight::focusFirstIn(part);
}

// The recipient panel stands on the tab strip, its right edge at the end of
// its tab, as high as its holder allows.
void RouteEditor::placeRecipients()
{
    QWidget* holder = Picture21->parentWidget();
    const QLabel* tab = Label1(48);
    // The strip's upper edge in the holder's coordinates, which is also the height free above it.
    // With top at 300, a panel asking for 360 is cut to 300 and stands at y = 0; one asking for
    // 200 stands at y = 100.
    const int top = tab->parentWidget()->mapTo(holder, QPoint(0, 0)).y();
    Picture21->adjustSize();
    const int height = std::min(Picture21->height(), std::max(0, top));
    const int width = std::min(Picture21->width(), holder->width());
    Picture21->resize(width, height);
    const int right = tab->mapTo(holder, QPoint(tab->width(), 0)).x();
    // The width was capped by the holder's above, so the upper bound of the clamp is not below 0.
    // A tab ending at 250 with a panel 300 wide would give x = -50, which becomes 0.
    Picture21->move(std::clamp(right - width, 0, holder->width() - width), top - height);
}

// Follows changes of watched widgets without swallowing an event: each one is passed on to the
// base class at the end.
bool RouteEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The route itself put away, not the window or the editor around it.
    if (watched == Picture3 && event->type() == QEvent::Hide && Picture3->isHidden())
        Picture14->hide();
    // The route made smaller or larger with its window: each panel shown in
    // it takes the room it now has, its buttons in reach.
    if (watched == Picture3 && event->type() == QEvent::Resize)
        for (QWidget* p : {Picture2, Picture13, Picture19})
            if (p->isVisibleTo(Picture3))
                fitPanel(p);
    // Picture21 itself is not watched, so moving and resizing it in placeRecipients does not lead
    // back here. While it is hidden nothing is done; Label1_Click places it again before showing
    // it.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && Picture21->isVisible()
        && (watched == this || watched == Picture21->parentWidget() || watched == Label1(48)->parentWidget()))
        placeRecipients();
    if (watched == MSFlexGrid2 && event->type() == QEvent::Resize && route_.RouteLoaded()) {
        const int before = MSFlexGrid2->cols();
        layoutCards();
        // With another column count the cards change cells, and buttons left where they were would
        // stand over a different card than the one in clicked_.
        if (MSFlexGrid2->cols() != before) {
            Picture17_0->hide();
            Picture17_1->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Gives the grid as many card columns as fit and the rows the cards need,
// and writes each card's text.
void RouteEditor::layoutCards()
{
    // The division drops the remainder: a viewport of 600 pixels at 15 twips each is 9000 twips
    // wide and fits 9000 / 2295 = 3 cards. Below 153 pixels it gives 0, and columnsFor still
    // answers at least one column.
    const int widthTwips = int(MSFlexGrid2->viewport()->width() * MSFlexGrid2->twipsPerPixelX());
    const int columns = cards::columnsFor(widthTwips / cardWidthTwips);
    // The old rows go first, so that no text written for another column count or a longer route
    // stays behind in a cell after the last card.
    MSFlexGrid2->setRows(0);
    MSFlexGrid2->setCols(columns);
    MSFlexGrid2->setRows(cards::rowsFor(route_.count(), columns));
    for (int c = 0; c < columns; ++c)
        MSFlexGrid2->setColWidth(c, cardWidthTwips);
    const int rowHeight = int(cardHeightPixels * MSFlexGrid2->twipsPerPixelY()) + rowGapTwips;
    for (int r = 0; r < MSFlexGrid2->rows(); ++r)
        MSFlexGrid2->setRowHeight(r, rowHeight);
    for (int i = 0; i < route_.count(); ++i)
        MSFlexGrid2->setTextMatrix(cards::rowOf(i, columns), cards::columnOf(i, columns), route_.cardText(i));
}

// Shows route_ after a change and closes what belonged to the old layout. For an empty route it
// leaves the grid's rows alone, so a caller that may have emptied the route sets them to 0 itself,
// as 删除流转环节 does.
void RouteEditor::刷新Grid2()
{
    Picture2->hide();
    Picture17_0->hide();
    Picture17_1->hide();
    if (!route_.RouteLoaded())
        return;
    // The steps may have moved or changed, so a kept index could turn a different card red.
    marked_ = -1;
    layoutCards();
    MSFlexGrid2->viewport()->update();
}

// Reads a stored route and shows it. The read is not wrapped in errors_.run, so an exception from
// it reaches the caller, with route_ still as it was.
void RouteEditor::获取流转路径(qint64 文件ID)
{
    route_.load(service_.获取流转路径(文件ID));
    if (route_.RouteLoaded())
        刷新Grid2();
    else
        MSFlexGrid2->setRows(0);
}

void RouteEditor::新建草稿()
{
    route_.clear();
    清空流转路径显示();
    // 54 is the 清除 action of the recipient panel. Running it clears the recipient's stored code
    // and English name along with the boxes.
    Label1_Click(54);
}

// Empties just the display; the steps stay in route_, which is why 新建草稿 clears route_ itself.
void RouteEditor::清空流转路径显示()
{
    MSFlexGrid2->setRows(0);
    Picture2->hide();
    Picture17_0->hide();
    Picture17_1->hide();
}

bool RouteEditor::gridHasSteps() const
{
    // Both tests are needed, since 清空流转路径显示 can leave the grid without rows while route_ still
    // holds steps.
    return MSFlexGrid2->rows() > 0 && route_.RouteLoaded();
}

RouteEditor::RecipientNames RouteEditor::recipientNames() const
{
    return {Text1[3]->text(), Text1[4]->text(), Text1[5]->text(), Text1[5]->property("english").toString()};
}

void RouteEditor::setFlowOptionsEnabled(bool enabled)
{
    Option3_0->setEnabled(enabled);
    Option3_1->setEnabled(enabled);
}

bool RouteEditor::flowOptionsEnabled() const
{
    // The two buttons are switched on and off together throughout, so asking one is enough.
    return Option3_0->isEnabled();
}

// Checks the button instead of setting the form itself: the toggled handler then sets route_, the
// check boxes of TreeView4 and the grid together. If the button is checked already, no signal
// comes and nothing changes.
void RouteEditor::setRouteForm(RouteForm form)
{
    (form == RouteForm::StepByStep ? Option3_0 : Option3_1)->setChecked(true);
}

// Starts the route of a newly picked document name. The old route, its display and the locks are
// taken back before anything is read, so a failing read leaves an empty, unlocked route and not
// the steps of the previous name.
void RouteEditor::读取路径设定(const QString& 文件编号,
                               const std::optional<std::pair<QString, QString>>& department)
{
    Picture2->hide();
    Picture17_0->hide();
    Picture17_1->hide();
    MSFlexGrid2->setRows(0);
    route_.clear();
    // The marks of the name picked before go, whatever this one reads.
    Label9_1->setVisible(false);
    Label1(21)->setVisible(true);
    Option3_0->setEnabled(true);
    Option3_1->setEnabled(true);
    errors_.run([&] {
        const auto rules = service_.rules(文件编号);
        std::optional<PostPick> head;
        // The head post is looked up just when the rules ask for that step and the department is
        // known. If none is found the user is told, and loading goes on with an empty head.
        if (rules && rules->部门主管审批 && department) {
            head = service_.部门主管(department->first);
            if (!head)
                s_.messages().plain(this, u"未能确定"_s + department->first + u' ' + department->second
                                              + u" 的部门主管"_s);
        }
        route_.setDocumentName(rules, department, head, service_.defaultRoute(文件编号));
        // The form buttons follow the form route_ has taken from the rules. Without rules the form
        // the user has chosen stays.
        if (rules)
            setRouteForm(route_.form());
        Label9_1->setVisible(!route_.editable());
        Label1(21)->setVisible(route_.editable());
        if (!route_.editable()) {
            Option3_0->setEnabled(false);
            Option3_1->setEnabled(false);
        }
        setBulkCaptions();
        if (route_.RouteLoaded())
            刷新Grid2();
        else
            MSFlexGrid2->setRows(0);
    });
}

void RouteEditor::更换部门(const QString& code, const QString& name)
{
    // The order of the tests matters: at(0) may be asked only once the route is known to hold a
    // step. A route that doesn't begin with a head-of-department step, or whose head step already
    // has this department, is left alone.
    if (!route_.RouteLoaded() || route_.at(0).部门主管审批 == 0 || route_.at(0).部门 == code)
        return;
    errors_.run([&] {
        const auto head = service_.部门主管(code);
        if (!head)
            s_.messages().plain(this, u"未能确定"_s + code + u' ' + name + u" 的部门主管"_s);
        route_.changeDepartment(code, name, head);
        刷新Grid2();
    });
}

// Fills the recipient boxes from a post code. If the post isn't found the boxes keep what they
// hold. As with 获取流转路径, an exception goes on to the caller.
void RouteEditor::获取收件岗位(const QString& 岗位代号)
{
    const auto post = service_.获取收件岗位(岗位代号);
    if (!post)
        return;
    Text1[3]->setText(post->职能部门名称);
    Text1[4]->setText(post->岗位名称);
    Text1[4]->setProperty("code", post->岗位代号);
    Text1[5]->setText(post->姓名);
    Text1[5]->setProperty("english", post->英文名);
}

QString RouteEditor::recipientPost() const
{
    // The code comes from the property, not from the post name shown. If it was not set or has
    // been cleared, the answer is an empty string.
    return Text1[4]->property("code").toString();
}

// Refills List1 in the order of listRoutes_, because List1_Click uses the row of the one as an
// index into the other. The choice is dropped, as the new list need not contain it; the user has
// to choose again before adding.
void RouteEditor::刷新自定义流转路径()
{
    listRoutes_ = saved_.ownAndCommonRoutes();
    chosenRoute_.reset();
    List1->clear();
    for (const SavedRoute& r : listRoutes_) {
        auto* item = new QListWidgetItem(r.name, List1);
        item->setData(Qt::UserRole, r.id);
    }
    paths_->reloadList();
}

void RouteEditor::List1_Click(int row)
{
    // An invalid model index arrives as row -1, hence the lower bound.
    if (row < 0 || row >= listRoutes_.size())
        return;
    chosenRoute_ = listRoutes_[row].id;
    Text4->setText(listRoutes_[row].name);
    List1->hide();
    Label1_36->setText(u"流转方式："_s + listRoutes_[row].modeText());
    fitPanel(Picture13);
}

void RouteEditor::查找流转环节()
{
    // find treats an empty text as matching anything, so three empty boxes would simply hit the
    // first step. The user is asked for a text instead.
    if (Text7[0]->text().isEmpty() && Text7[1]->text().isEmpty() && Text7[2]->text().isEmpty()) {
        s_.messages().plain(this, u"请输入查询条件"_s);
        return;
    }
    const int k = route_.find(Text7[0]->text(), Text7[1]->text(), Text7[2]->text());
    if (k < 0) {
        s_.messages().plain(this, u"匹配环节未找到"_s);
        return;
    }
    // A hit is handled like a click on the card, which also closes the search panel. After a miss
    // the panel stays open for another try.
    指定Grid2(k);
}

void RouteEditor::指定Grid2(int index)
{
    const int columns = MSFlexGrid2->cols();
    const int row = cards::rowOf(index, columns);
    const int col = cards::columnOf(index, columns);
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setCol(col);
    MSFlexGrid2_Click(row, col);
}

// Puts the buttons on a card and records its step in clicked_ for them. For a cell at x = 100, 153
// wide, and buttons 24 wide, the edit button goes to 100 + 153 - 24 - 20 = 209 and the delete
// button to 209 - 24 - 2 = 183. Without `both` the delete button is not touched, so the caller
// hides it beforehand.
void RouteEditor::placeStepButtons(int row, int col, bool both)
{
    const QRect cell = MSFlexGrid2->visualRect(MSFlexGrid2->gridModel()->index(row, col));
    // The cell's place is known in the viewport's coordinates, but the buttons are children of
    // Picture3, so the corner is mapped over.
    const QPoint at = MSFlexGrid2->viewport()->mapTo(Picture3, cell.topLeft());
    Picture17_0->adjustSize();
    Picture17_0->move(at.x() + cell.width() - Picture17_0->width() - 20, at.y());
    Picture17_0->show();
    Picture17_0->raise();
    clicked_ = cards::indexAt(row, col, MSFlexGrid2->cols(), route_.count());
    if (!both)
        return;
    Picture17_1->adjustSize();
    Picture17_1->move(Picture17_0->x() - Picture17_1->width() - 2, at.y());
    Picture17_1->show();
    Picture17_1->raise();
}

void RouteEditor::MSFlexGrid2_Click(int r, int c)
{
    errors_.run([&] {
        Picture2->hide();
        Picture17_0->hide();
        Picture17_1->hide();
        Picture19->hide();
        if (MSFlexGrid2->rows() == 0)
            return;
        // A click on a cell after the last card gives -1: the earlier mark goes and no buttons
        // appear.
        marked_ = cards::indexAt(r, c, MSFlexGrid2->cols(), route_.count());
        MSFlexGrid2->viewport()->update();
        if (marked_ < 0)
            return;
        // Shown again each time, because a click on an open head step hides it below.
        Label1(23)->show();
        const bool fixed = !route_.editable();
        if (!fixed)
            placeStepButtons(r, c, true);
        // A head step still holding the placeholder gets the edit button even on a route that may
        // not be changed, so that its post can be settled. The delete button joins it only on an
        // editable route, and the step panel's own 删除 is hidden.
        if (marked_ == 0 && route_.at(0).岗位 == placeholderPost) {
            placeStepButtons(r, c, !fixed);
            Label1(23)->hide();
        }
    });
}

void RouteEditor::Picture17_Click(int index)
{
    if (index == 0)
        openStepPanel();
    else
        删除流转环节();
}

void RouteEditor::openStepPanel()
{
    // clicked_ is -1 after a deletion, and the route may have become shorter since it was set, so
    // it is checked before use.
    const int k = clicked_;
    if (k < 0 || k >= route_.count())
        return;
    const DraftRouteStep& s = route_.at(k);
    // Loaded with the step's present post, so that 确定 without a new pick stores the same post
    // again.
    panelPost_ = {s.部门, s.职能部门名称, s.岗位, s.岗位名称, s.姓名, s.英文名};
    Text1[0]->setText(s.部门 + u' ' + s.职能部门名称);
    Text1[1]->setText(s.岗位 + u' ' + s.岗位名称 + u" ["_s + s.姓名 + u']');
    Check1->setChecked(s.是否主送 == 1);
    Check9->setChecked(s.显示收件人 == 1);
    // The number shown comes from the position: the card at index 2 shows "3". In parallel the
    // order has no meaning and "0" stands in the box.
    Text1[2]->setText(route_.stepByStep() ? QString::number(k + 1) : u"0"_s);
    TreeView5->hide();
    Picture2->adjustSize();
    // Under the edit button when there is room, above the card otherwise;
    // left-aligned with the card unless that runs off the panel.
    const int columns = MSFlexGrid2->cols();
    const QRect cell = MSFlexGrid2->visualRect(
        MSFlexGrid2->gridModel()->index(cards::rowOf(k, columns), cards::columnOf(k, columns)));
    const QPoint at = MSFlexGrid2->viewport()->mapTo(Picture3, cell.topLeft());
    // In a route panel 600 wide, a card at x = 400 and a step panel 250 wide would end at 650. The
    // step panel then ends with the edit button instead: with that at 509 and 24 wide, x = 509 +
    // 24 - 250 = 283.
    const int x = at.x() + Picture2->width() <= Picture3->width()
                      ? at.x()
                      : Picture17_0->x() + Picture17_0->width() - Picture2->width();
    const int below = at.y() + Picture17_0->height();
    // With a card at y = 300, a button 24 high, a step panel 220 high and a route panel 500 high,
    // 324 + 220 = 544 does not fit below, so the step panel goes to 300 - 220 = 80.
    const int y = below + Picture2->height() <= Picture3->height() ? below : at.y() - Picture2->height();
    // Keeps the upper left corner within the route panel; showInFront then cuts whatever still
    // runs over the other edges.
    Picture2->move(std::max(x, 0), std::max(y, 0));
    showInFront(Picture2);
}

void RouteEditor::删除流转环节()
{
    const int k = clicked_;
    if (k < 0 || k >= route_.count())
        return;
    // A reference into route_, valid only until the step is removed; the question is therefore put
    // together and answered before that.
    const DraftRouteStep& s = route_.at(k);
    if (s_.messages().show(this, {u"确定要删除"_s + s.职能部门名称 + u' ' + s.岗位名称 + u" 这个流转环节？"_s,
                                  platform::Icon::None, platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return;
    route_.remove(k);
    // The steps behind the removed one have moved up, so the old index would now name another
    // step.
    clicked_ = -1;
    if (route_.RouteLoaded()) {
        刷新Grid2();
        return;
    }
    MSFlexGrid2->setRows(0);
    Picture2->hide();
    Picture17_0->hide();
    Picture17_1->hide();
}

void RouteEditor::修改流转环节()
{
    const double n = platform::rt::val(Text1[2]->text());
    // The order number is checked on a step-by-step route only. When it is refused, nothing is
    // stored and the panel stays open with the user's entries.
    if (route_.stepByStep() && !route_.orderInRange(n)) {
        s_.messages().plain(this, route_.rangeMessage());
        return;
    }
    route_.store(clicked_, panelPost_, Check1->isChecked(), Check9->isChecked(), n);
    刷新Grid2();
    Picture2->hide();
}

void RouteEditor::向流转路径中添加自定义环节()
{
    if (!chosenRoute_) {
        s_.messages().plain(this, u"请确定你自定义的流转环节"_s);
        return;
    }
    const auto steps = saved_.steps(*chosenRoute_);
    // A false answer means the path has no steps and route_ is unchanged, even with overwriting
    // ticked. The add panel then stays open for another choice.
    if (!route_.addSaved(steps, Check7->isChecked())) {
        s_.messages().plain(this, u"你没有设置具体的流转环节"_s);
        return;
    }
    刷新Grid2();
    Picture13->hide();
}

void RouteEditor::向流转路径中添加环节()
{
    // In parallel the checked posts are appended together, with no order number and no question.
    // The add panel stays open afterwards.
    if (!route_.stepByStep()) {
        QList<PostPick> posts;
        for (const common::PickedPost& p : TreeView4->checkedPosts())
            posts << fromTree(p);
        route_.addParallel(posts, Check6->isChecked());
        刷新Grid2();
        return;
    }
    if (!addPost_ || Text12[0]->text().isEmpty()) {
        s_.messages().plain(this, u"请确定流转环节的信息"_s);
        return;
    }
    const double n = platform::rt::val(Text12[2]->text());
    // On a route of three steps, 2 is an insert and is confirmed first, as a step already stands
    // there; 4 lies after the last step and is appended at once; 1.5 matches no position and is
    // refused.
    switch (route_.plan(n)) {
    case AddPlan::Refuse:
        s_.messages().plain(this, route_.rangeMessage());
        return;
    case AddPlan::Insert:
        if (s_.messages().show(this, {u"确定指定的流转环节其流转顺序是 "_s + Text12[2]->text(), platform::Icon::None,
                                      platform::Buttons::YesNo, {}})
            != platform::Answer::Yes)
            return;
        break;
    case AddPlan::Append:
        break;
    }
    route_.add(*addPost_, Check6->isChecked(), n);
    刷新Grid2();
    Text12[0]->clear();
    Text12[1]->clear();
    // Cleared together with the boxes: the post has been used, and the next add needs a fresh
    // pick.
    addPost_.reset();
    // Offers the place after the last step, so that posts added one after another line up: with
    // three steps now in the route the box shows 4.
    Text12[2]->setText(QString::number(route_.count() + 1));
}

void RouteEditor::presetOrder()
{
    Text12[2]->setText(route_.presetOrder());
}

void RouteEditor::setApprovalDocument(bool approval)
{
    // The flag changes no step. The same mark on a step stands for approval on an approval
    // document and for a required reply otherwise, so the captions and the card texts are written
    // again.
    route_.ApprovalDocument = approval;
    setBulkCaptions();
    刷新Grid2();
}

void RouteEditor::setBulkCaptions()
{
    Label1(46)->setText(route_.ApprovalDocument ? u"全部为审批环节"_s : u"全部需回复"_s);
    Label1(47)->setText(route_.ApprovalDocument ? u"全部为非审批环节"_s : u"全部可不回复"_s);
}

// The single entry point for the numbered captions, also called from code, as by 新建草稿. Numbers
// without a case do nothing.
void RouteEditor::Label1_Click(int index)
{
    errors_.run([&] {
        switch (index) {
        case 9:
            paths_->clearPath(false);
            // Not opened through showInFront, whose fitPanel would shrink it to its contents,
            // while it has to cover the whole editor. Its geometry is set before
            // recipientsMakeWayFor compares the two rectangles.
            Picture14->setGeometry(rect());
            recipientsMakeWayFor(Picture14);
            Picture14->show();
            Picture14->raise();
            break;
        case 10: showInFront(Picture19); break;
        case 13:
        case 14:
        case 16:
        case 19:
        // These numbers belong to the path editor and are passed on to it.
        case 20: paths_->Label1_Click(index); break;
        case 15: Picture14->hide(); break;
        case 21:
            Picture2->hide();
            presetOrder();
            // Moved to the corner before it is shown, since showInFront fits the panel into the
            // room right of and below its position.
            Picture13->move(0, 0);
            showInFront(Picture13);
            break;
        case 22:
            Picture3->hide();
            // Picture14 is a child of the editor and not of Picture3, so hiding the route does not
            // by itself hide it.
            Picture14->hide();
            break;
        case 23: 删除流转环节(); break;
        case 24: 修改流转环节(); break;
        case 25: Picture2->hide(); break;
        case 26: Picture13->hide(); break;
        case 27: 向流转路径中添加自定义环节(); break;
        case 28:
            // The other part is hidden first, so that fitPanel measures the part now wanted. The
            // keys are moved last, when that part is visible and can take the focus.
            Picture18_1->hide();
            Picture18_0->show();
            showInFront(Picture13);
            keysInto(Picture18_0);
            break;
        case 29:
            Picture18_0->hide();
            Picture18_1->show();
            presetOrder();
            showInFront(Picture13);
            keysInto(Picture18_1);
            break;
        case 30: 向流转路径中添加环节(); break;
        case 37:
            // The route comes up clear of every panel over it, the search
            // panel of an earlier showing included.
            Picture13->hide();
            Picture14->hide();
            Picture19->hide();
            setBulkCaptions();
            Picture3->show();
            break;
        case 38:
            if (sealAction_)
                sealAction_();
            break;
        case 44: 查找流转环节(); break;
        case 45: Picture19->hide(); break;
        case 46:
        case 47:
            if (route_.RouteLoaded()) {
                // One case serves both captions: 46 marks the steps, 47 takes the marks away.
                route_.setAllNeedReply(index == 46);
                刷新Grid2();
            }
            break;
        case 48:
            // While hidden the panel does not follow the tab strip, so its place is worked out
            // anew before it appears.
            placeRecipients();
            Picture21->show();
            Picture21->raise();
            break;
        case 52:
        case 53: Picture21->hide(); break;
        case 54:
            Text1[3]->clear();
            // The properties have to go with the texts; otherwise recipientPost would still answer
            // the code of the recipient just cleared.
            Text1[4]->setProperty("code", QString());
            Text1[4]->clear();
            Text1[5]->setProperty("english", QString());
            Text1[5]->clear();
            break;
        default: break;
        }
    });
}

} // namespace documents
