/*
 * Runs the allocation window: a list of sheets, the approval trail of the chosen one, and a sheet
 * panel that is laid over the list to enter or edit a sheet. User actions arrive at the handlers,
 * which read the panel through currentDraft(), pass the work to service_, and then update the list
 * entry, the labels and the buttons. Three things carry the state: shownSheet_ is the stored sheet
 * on the panel, savedDraft_ is the reading that later edits are compared with, and the caption of
 * Command1 tells whether a new sheet is open. Steps that would replace the sheet ask
 * mayDropEdits() first. Whether the sheet may be edited follows from the save button being
 * enabled.
 */
#include "claims/allocation/frm费用分摊.h"

#include "claims/accounts/AccountPickerService.h"
#include "claims/allocation/AllocationPayeeBook.h"
#include "claims/allocation/AllocationSharePanel.h"
#include "claims/allocation/AllocationSheetPanel.h"
#include "claims/allocation/AllocationTrailPanel.h"
#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Connection.h"
#include "shell/Session.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::named;

namespace claims {

namespace {

constexpr int sheetKeyRole = Qt::UserRole;       // "K" + 分摊单编号
constexpr int sheetTagRole = Qt::UserRole + 1;   // 报销单ID as text, "" before submission
constexpr int sheetImageRole = Qt::UserRole + 2;

// The list's state images 1 to 5: 未提交, 审批中, 审批通过, 审批未通过, 已作废.
QIcon allocationStateIcon(int image)
{
    static const QColor colours[] = {Qt::gray, QColor(0x1e, 0x6f, 0xd9), QColor(0x2e, 0x9d, 0x4b),
                                     QColor(0xd9, 0x82, 0x1e), QColor(0xb0, 0x20, 0x20)};
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image number counts from 1 and is held within 1 to 5 before it indexes the colours: 0
    // gives the first colour and 9 the fifth.
    painter.setBrush(colours[qBound(1, image, 5) - 1]);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 12, 12);
    return QIcon(p);
}

// A sheet as the save would write it: whether a figure was typed or shown
// aside, so a figure typed again as it stood is no change.
SheetDraft withoutEditMarks(SheetDraft d)
{
    // The draft came in by value, so clearing the marks leaves the caller's draft as it was.
    d.amountEdited = false;
    for (ShareDraft& s : d.shares)
        s.shareEdited = s.amountEdited = false;
    return d;
}

const QString unsavedSheetWarning =
    u"【提醒】 分摊费用信息还没有保存！\r\n如果现在关闭窗体已经输入的数据将不会保存\r\n\r\n"
    "如果要保存，请选择[取消]按钮\r\n\r\n"_s;

} // namespace

// Widgets are made in the order they depend on each other: the buttons before the sheet panel,
// whose edit query reads Command2, and the payee book last as a child of the sheet panel, so it
// hides and moves with it. Form_Load() fills all of them and has to come at the end.
frm费用分摊::frm费用分摊(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frm费用分摊"_s);
    setWindowTitle(u"费用分摊"_s);
    auto* v = new QVBoxLayout(this);
    auto* strip = new QHBoxLayout;
    strip->addWidget(named(new QLabel(u"费用分摊单"_s, this), u"Label1(0)"_s));
    Check1 = named(new QCheckBox(u"显示所有单据"_s, this), u"Check1"_s);
    // clicked is used because Check1_Click() may set the box back with setChecked(), which does
    // not send this signal and so does not run the handler again.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    strip->addWidget(Check1);
    strip->addStretch(1);
    strip->addWidget(named(new QLabel(u"**双击列表查看详细**"_s, this), u"Label11(4)"_s));
    v->addLayout(strip);

    TreeView2 = named(new QTreeWidget(this), u"TreeView2"_s);
    TreeView2->setHeaderHidden(true);
    TreeView2->setRootIsDecorated(false);
    // An entry wider than the list (a long 项目) keeps its state in reach:
    // the list scrolls sideways to it, and the keys read the whole entry.
    TreeView2->header()->setStretchLastSection(false);
    TreeView2->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TreeView2->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    platform::showTreeTextsWhole(TreeView2);
    platform::onNodeChosen(TreeView2, this, [this](QTreeWidgetItem*) { TreeView2_NodeClick(); });
    platform::onNodeOpened(TreeView2, this, [this](QTreeWidgetItem*) { Command3_Click(); });
    v->addWidget(TreeView2, 2);

    Frame6 = new AllocationTrailPanel(this);
    v->addWidget(Frame6, 1);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(u"Picture1"_s);
    auto* bar = new QHBoxLayout(Picture1);
    bar->addWidget(named(new QLabel(u"制单人"_s, Picture1), u"Label11(2)"_s));
    Label11_0 = named(new QLabel(Picture1), u"Label11(0)"_s);
    bar->addWidget(Label11_0);
    bar->addWidget(named(new QLabel(u"报销人"_s, Picture1), u"Label11(3)"_s));
    Label11_1 = named(new platform::ActionLabel({}, [this] { Label11_Click(1); }, Picture1), u"Label11(1)"_s);
    Label11_1->setStyleSheet(u"color: blue"_s);
    bar->addWidget(Label11_1);
    Combo3 = named(new QComboBox(Picture1), u"Combo3"_s);
    Combo3->hide();
    connect(Combo3, &QComboBox::activated, this, [this](int i) { Combo3_Click(i); });
    bar->addWidget(Combo3);
    bar->addStretch(1);
    // Adds the button to the bar as it makes it, so the order of the calls below is the order on
    // screen.
    auto button = [this, bar](const QString& caption, const QString& name, std::function<void()> action) {
        auto* b = named(new QPushButton(caption, Picture1), name);
        connect(b, &QPushButton::clicked, this, std::move(action));
        bar->addWidget(b);
        return b;
    };
    Command3 = button(u"查看详细/编辑"_s, u"Command3"_s, [this] { Command3_Click(); });
    Command1 = button(u"新增"_s, u"Command1"_s, [this] { Command1_Click(); });
    Command2 = button(u"保存"_s, u"Command2"_s, [this] { Command2_Click(); });
    Command10 = button(u"作废"_s, u"Command10"_s, [this] { Command10_Click(); });
    Command8 = button(u"提交"_s, u"Command8"_s, [this] { Command8_Click(); });
    button(u"退出"_s, u"Command7"_s, [this] { close(); });
    Command3->setEnabled(false);
    v->addWidget(Picture1);

    // Form_Load() finds the panels for department and post by their names, StatusBar1(2) and
    // StatusBar1(4), which are the two blank ones counted from 1. A panel put in before them
    // shifts those numbers.
    StatusBar1 = platform::statusPanels(this, u"StatusBar1"_s,
                                        {{u"部门"_s}, {}, {u"岗位"_s}, {}, {.fill = true},
                                         {.kind = platform::StatusPanel::Date}, {.kind = platform::StatusPanel::Time}},
                                        s_.clock());
    v->addWidget(StatusBar1);

    Picture2 = new AllocationSheetPanel(s_, this);
    // The enabled state of the save button is the one record of whether the sheet may be edited,
    // so setActions() also decides what the share grid allows.
    Picture2->setEditableQuery([this] { return Command2->isEnabled(); });
    Picture2->setCloseAction([this] { Image1_Click(); });
    Picture2->setAccountAction([this] { Command9_Click(); });
    Picture2->setPayeeBookAction([this] { Command11_Click(); });
    Picture2->hide();
    Picture6 = new AllocationPayeeBook(
        s_, [this](const QString& unit, const QString& bank, const QString& account) { Picture2->setPayee(unit, bank, account); },
        Picture2);
    Form_Load();
}

void frm费用分摊::Form_Load()
{
    // The steps share one run: the first that throws ends the rest, and the window then stands
    // with what was filled up to that point.
    errors_.run([&] {
        StatusBar1->findChild<QLabel*>(u"StatusBar1(2)"_s)->setText(u" "_s + s_.user.CurrentDeptName);
        StatusBar1->findChild<QLabel*>(u"StatusBar1(4)"_s)->setText(u" "_s + s_.user.CurrentPostName);
        Picture2->Label5->setText(platform::rt::format(s_.clock().today(), platform::rt::forms::dashDate));
        Picture2->fillDepartments();
        Frame6->MSFlexGrid1->setRows(1);
        Picture6->fill();
        Picture2->Combo2->setCurrentIndex(0);
        // Combo3 and claimantNumbers_ are filled side by side and must keep the same order,
        // because Combo3_Click() uses the chosen index for both.
        for (const AllocationClaimant& c : service_.claimants()) {
            Combo3->addItem(c.text);
            claimantNumbers_ << c.staffNo;
        }
        // The first item added becomes the current one, so the choice is taken back; the claimant
        // starts as the current user, set below.
        Combo3->setCurrentIndex(-1);
        Label11_0->setText(s_.user.CurrentUserName);
        Label11_1->setText(s_.user.CurrentUserName);
        // The tag holds the staff code behind the name on the label. The card lookup that follows
        // reads it, so it has to be set first.
        Label11_1->setProperty("tag", s_.user.CurrentUserCode);
        获取银行卡信息();
        Picture2->setCategories(service_.categories());
    });
}

void frm费用分摊::Form_Activate()
{
    maximiseWindow();
    try {
        // The clock is set before the list is read. A zero date from the server counts as no
        // answer and leaves the clock alone, as an error does.
        const QDate serverDate = shell::GetServerDate(s_);
        if (serverDate != shell::zeroDate().date())
            s_.clock().setServerDate(serverDate);
    } catch (const platform::AppError&) {
        // the PC's date stays as it is
    }
    刷新分摊单列表();
}

void frm费用分摊::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    // The sheet panel stands over the list, its left edge on the claimant box,
    // as large as its fields need within the window, below the title strip
    // and the list's first rows (its fields scroll where that leaves them
    // too little room).
    const QSize wanted = Picture2->sizeHint();
    // The panel takes the larger of the fixed width and what its fields ask for, but no more than
    // the window. If 900 is wanted in a window 700 wide, it gets 700 and scrolls.
    const int w = qMin(width(), qMax(platform::twipsToPixels(this, 11985), wanted.width()));
    const int rowHeight = qMax(QFontMetrics(TreeView2->font()).height(), TreeView2->iconSize().height()) + 6;
    const int highest = TreeView2->y() + 2 * TreeView2->frameWidth() + listRowsBesideSheet * rowHeight + 2;
    // The height is limited by the space between the list's first rows and the button bar. With
    // the bar at 600 and those rows ending at 150, 448 is left; a panel wanting 500 gets 448, and
    // its top lands at 600 - 448 - 2 = 150.
    const int h = qMin(Picture1->y() - 2 - highest, qMax(platform::twipsToPixels(this, 8625), wanted.height()));
    // The left edge follows the claimant label but gives way so that the right edge stays inside:
    // in a window 1000 wide, a panel of 800 with the label at 300 starts at 200. The lower bounds
    // of 0 catch windows too small for the sums.
    Picture2->setGeometry(qMax(0, qMin(Label11_1->mapTo(this, QPoint(0, 0)).x(), width() - w)),
                          qMax(0, Picture1->y() - h - 2), qMax(0, w), qMax(0, h));
    // isHidden() tells whether the panel itself was hidden. isVisible() would also be false while
    // the window around it is not shown, and the list would then get its full height under a
    // standing sheet.
    fitListBesideSheet(!Picture2->isHidden());
}

void frm费用分摊::showSheetPanel()
{
    fitListBesideSheet(true);   // before the panel stands, which then finds the list beside it
    Picture2->raise();
    Picture2->show();
}

// Hiding goes through here and not through Picture2->hide() alone, or the list would stay cut to
// the height it had above the sheet.
void frm费用分摊::hideSheetPanel()
{
    Picture2->hide();
    fitListBesideSheet(false);
}

void frm费用分摊::fitListBesideSheet(bool standing)
{
    // While the sheet stands, the list ends above it: the rows it shows are
    // the ones the user sees, Tab and the arrows reach it there, and its
    // current entry scrolls into that view. It has its room back after.
    const int room = standing ? qMax(0, Picture2->y() - 2 - TreeView2->y()) : QWIDGETSIZE_MAX;
    // resizeEvent() calls this as well, so an unchanged height returns before another layout pass
    // is forced.
    if (TreeView2->maximumHeight() == room)
        return;
    TreeView2->setMaximumHeight(room);
    // The layout is applied at once and not on the next event, so the list already has its new
    // height when showSheetPanel() raises the sheet.
    layout()->activate();
}

// ---------------------------------------------------------------- list

void frm费用分摊::刷新分摊单列表()
{
    // The list is emptied before the service is asked. If reading fails, the error is reported and
    // the entries added up to then remain.
    TreeView2->clear();
    errors_.run([&] {
        for (const SheetSummary& s : service_.list(Check1->isChecked())) {
            auto* item = new QTreeWidgetItem(TreeView2);
            item->setData(0, sheetKeyRole, u"K"_s + s.number);
            item->setData(0, sheetTagRole, s.claimId == 0 ? QString() : QString::number(s.claimId));
            setEntry(item, sheetListText(s), s.image);
        }
    });
    // No entry is left current or selected after a refill, so selectedEntry() gives null until the
    // user chooses one.
    TreeView2->setCurrentItem(nullptr);
    TreeView2->clearSelection();
}

void frm费用分摊::setEntry(QTreeWidgetItem* item, const QString& text, int image)
{
    item->setText(0, text);
    item->setIcon(0, allocationStateIcon(image));
    item->setData(0, sheetImageRole, image);
}

QTreeWidgetItem* frm费用分摊::selectedEntry() const
{
    const QList<QTreeWidgetItem*> selected = TreeView2->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Gives null when the sheet has no entry in the list. Saving then adds one, while voiding and
// submitting skip the update of the entry.
QTreeWidgetItem* frm费用分摊::entryOf(const QString& number) const
{
    const QString key = u"K"_s + number;
    for (int i = 0; i < TreeView2->topLevelItemCount(); ++i)
        if (TreeView2->topLevelItem(i)->data(0, sheetKeyRole).toString() == key)
            return TreeView2->topLevelItem(i);
    return nullptr;
}

// The save argument does more than enable a button: it also lets the sheet be edited and makes
// mayDropEdits() look for unsaved changes.
void frm费用分摊::setActions(bool save, bool submit, bool voiding)
{
    Command2->setEnabled(save);
    Command8->setEnabled(submit);
    Command10->setEnabled(voiding);
}

void frm费用分摊::Check1_Click()
{
    // The box has already changed when the click arrives, so a refusal has to switch it back to
    // match the list still shown.
    if (!mayDropEdits()) {
        Check1->setChecked(!Check1->isChecked());
        return;
    }
    hideSheetPanel();
    刷新分摊单列表();
    Command1->setText(u"新增"_s);
    Command3->setEnabled(true);
    setActions(false, false, false);
}

void frm费用分摊::TreeView2_NodeClick()
{
    if (!mayDropEdits())
        return;
    hideSheetPanel();
    Command1->setText(u"新增"_s);
    // The tag is the claim ID, or empty for a sheet not yet submitted, in which case the trail
    // shows its title row alone.
    if (QTreeWidgetItem* item = selectedEntry())
        显示分摊单审批情况(item->data(0, sheetTagRole).toString());
    Command3->setEnabled(true);
    setActions(false, false, false);
}

void frm费用分摊::Command1_Click()
{
    // 取消新增 is the user's own word that the new sheet goes.
    if (Command1->text() == u"新增"_s && !mayDropEdits())
        return;
    // Both directions start from an empty panel with no stored sheet behind it. That is what makes
    // the next save create a sheet and not change the one shown before.
    Picture2->clear();
    shownSheet_.reset();
    if (Command1->text() == u"新增"_s) {
        // The caption is changed before the draft is read below, because currentDraft() and
        // mayDropEdits() recognise a new sheet by it.
        Command1->setText(u"取消新增"_s);
        setActions(true, false, false);
        Command3->setEnabled(false);
        Picture2->startNew(s_.clock().today());
        showSheetPanel();
        // The comparison starts from the panel as prepared, so the preset date, mode and claimant
        // do not count as edits.
        savedDraft_ = currentDraft();   // what counts as nothing typed yet
        return;
    }
    Command1->setText(u"新增"_s);
    hideSheetPanel();
    setActions(false, false, false);
    Command3->setEnabled(false);
}

void frm费用分摊::Image1_Click()
{
    // Closing a new sheet asks even when nothing was typed. A stored sheet asks just when it has
    // unsaved edits.
    if (Command1->text() == u"取消新增"_s ? !askBeforeSheetGoes() : !mayDropEdits())
        return;
    Command1->setText(u"新增"_s);
    setActions(false, false, false);
    Command3->setEnabled(false);
    hideSheetPanel();
}

void frm费用分摊::Label11_Click(int index)
{
    if (index != 1)
        return;
    Combo3->show();
    Combo3->showPopup();
}

void frm费用分摊::Combo3_Click(int index)
{
    // The index must fit the staff numbers as well, since it is used for both lists below.
    if (index < 0 || index >= claimantNumbers_.size())
        return;
    const QString text = Combo3->itemText(index);
    // Takes the part before the bracket, so Name[123] gives Name. Without a bracket indexOf()
    // gives -1, and left(-1) returns the whole text.
    Label11_1->setText(text.left(text.indexOf(u'[')));
    Label11_1->setProperty("tag", claimantNumbers_[index]);
    Combo3->hide();
    // Reads the card for the tag set above. Claimant and card are both part of currentDraft(), so
    // another claimant counts as an unsaved edit.
    errors_.run([&] { 获取银行卡信息(); });
}

void frm费用分摊::获取银行卡信息()
{
    card_ = service_.card(Label11_1->property("tag").toString());
}

// ---------------------------------------------------------------- open, save, void, submit

void frm费用分摊::Command3_Click()
{
    if (!mayDropEdits())
        return;
    // A new sheet on the panel goes: the one opened is saved as itself.
    Command1->setText(u"新增"_s);
    Picture2->clear();
    // The panel and the held sheet are dropped before the new one loads. If loading fails, no
    // earlier sheet is left for a save to write to.
    shownSheet_.reset();
    QTreeWidgetItem* item = selectedEntry();
    if (!item)
        return;
    errors_.run([&] {
        // mid(1) takes off the leading K of the key, which leaves the sheet number.
        const auto stored = service_.load(item->data(0, sheetKeyRole).toString().mid(1));
        if (!stored)
            throw platform::RuleError(allocation::notEditable);
        shownSheet_ = stored;
        Picture2->MonthView1->hide();
        Picture2->Command4->hide();
        Picture2->showSheet(*stored);
        shownClaimId_ = stored->claimId;
        Label11_0->setText(stored->sheet.preparer);
        Label11_1->setText(stored->sheet.claimant);
        // An opened sheet keeps the card it was stored with; the claimant's card is not looked up
        // again.
        card_ = {stored->sheet.cardBank, stored->sheet.cardKind, stored->sheet.cardNo};
        // A sheet neither voided nor submitted can be edited and saved. Submitting and voiding ask
        // for more, that its state is still the new one, so a sheet in another state has to be
        // saved first, after which all three buttons are on.
        const bool open = !stored->voidedAt.isValid() && !stored->submittedAt.isValid();
        const bool fresh = open && stored->state == allocation::stateNew;
        setActions(open, fresh, fresh);
        Picture2->Frame5->Command6->setEnabled(open);
        Picture2->Command4->setVisible(open);
        Picture2->Frame5->setEnabled(true);
        showSheetPanel();
        // The comparison copy is read back from the panel and not taken from the stored record, so
        // differences that come just from showing a value in a box do not count as edits.
        savedDraft_ = currentDraft();
    });
}

bool frm费用分摊::unsavedEdits() const
{
    try {
        return withoutEditMarks(currentDraft()) != withoutEditMarks(savedDraft_);
    } catch (const platform::AppError&) {
        return true;   // a typed 金额 the box refuses is an edit the save has not taken
    }
}

bool frm费用分摊::mayDropEdits()
{
    // A new sheet never saved counts as changed once anything was typed into it.
    const bool held = shownSheet_ || Command1->text() == u"取消新增"_s;
    // The tests run from left to right and stop at the first that settles it, so the question
    // appears only for a visible, held, editable sheet with changes. True means the caller may go
    // on, whether nothing was at stake or the user agreed.
    return !Picture2->isVisible() || !held || !Command2->isEnabled() || !unsavedEdits() || askBeforeSheetGoes();
}

bool frm费用分摊::askBeforeSheetGoes()
{
    // Only OK lets the sheet go; any other answer keeps it.
    return s_.messages().show(this, {unsavedSheetWarning, Icon::None, Buttons::OkCancel, {}, Answer::Cancel})
        == Answer::Ok;
}

// Adds to the panel's fields what the window holds: preparer, claimant and card. It is used for
// saving and for both sides of the comparison in unsavedEdits(), so a field added here also
// becomes something that can count as changed.
SheetDraft frm费用分摊::currentDraft() const
{
    SheetDraft d = Picture2->draft();
    if (Command1->text() != u"新增"_s)
        d.number.clear();   // a new sheet
    d.preparer = Label11_0->text();
    d.claimant = Label11_1->text();
    d.cardBank = card_.bank;
    d.cardKind = card_.kind;
    d.cardNo = card_.number;
    return d;
}

void frm费用分摊::Command2_Click()
{
    保存分摊单();
}

bool frm费用分摊::保存分摊单()
{
    // Saving runs in stages: read the figures and the draft, check them, ask about the card, then
    // write. False comes back from any stage that stops, with the sheet left open, and
    // Command8_Click() relies on that to avoid submitting after a failed save.
    SheetDraft d;
    SheetFigures figures;
    SheetCheck failed;
    try {
        figures = Picture2->figures();
        d = currentDraft();   // a typed 金额 the box refuses: its error
        // A 金额 worked out from 数量 × 单价 that left the range was never
        // shown: such figures are not saved.
        if (figures.quantity && figures.unitPrice)
            productAmount(*figures.quantity, *figures.unitPrice);
        failed = AllocationService::check(d);
    } catch (const SheetFieldError& e) {
        failed = {e.description(), e.field()};   // 数量 or 单价 that is no number: as the checks refuse
    } catch (const platform::AppError& e) {
        errors_.show(e);   // an amount beyond the range
        return false;
    }
    if (!failed.text.isEmpty()) {
        // The check itself chooses the kind of message box. Afterwards the focus goes to the field
        // at fault, or stays where it is when the check names none.
        if (failed.plainBox)
            s_.messages().plain(this, failed.text);
        else
            s_.messages().info(this, failed.text, platform::programFileTitle());
        Picture2->focusField(failed.focus);
        return false;
    }
    // An empty question means there is nothing to ask; otherwise anything but Yes ends the save
    // before the database is touched.
    if (const QString question = AllocationService::cardQuestion(d); !question.isEmpty()
        && s_.messages().show(this, {question, Icon::None, Buttons::YesNo, {}}) != Answer::Yes)
        return false;
    return errors_.run([&] {
        // A null pointer marks a new sheet. The stored sheet that comes back is held from here on,
        // so a second save goes to the same sheet and does not create another.
        const SavedSheet saved = service_.save(d, figures, shownSheet_ ? &*shownSheet_ : nullptr);
        shownSheet_ = saved.stored;
        Picture2->Label3->setText(saved.number);
        Picture2->Label13->setText(allocation::stateNew);
        Picture2->setShareIds(saved.shareIds);
        SheetSummary s;
        s.number = saved.number;
        s.item = saved.stored.sheet.item;
        s.date = QDateTime(saved.stored.sheet.date, QTime(0, 0));
        // A blank 金额 is listed as zero.
        s.amount = d.amount.value_or(platform::Money());
        QTreeWidgetItem* entry = entryOf(saved.number);
        // A sheet saved for the first time has no entry yet, so one is added and selected with an
        // empty claim ID. A later save finds it and rewrites its text in place.
        if (!entry) {
            entry = new QTreeWidgetItem(TreeView2);
            entry->setData(0, sheetKeyRole, u"K"_s + saved.number);
            entry->setData(0, sheetTagRole, QString());
            TreeView2->clearSelection();
            TreeView2->setCurrentItem(entry);
            entry->setSelected(true);
        }
        setEntry(entry, sheetListText(s), 1);
        // The caption goes back before the draft is read again two lines down. Otherwise
        // currentDraft() would clear the number, and the sheet would look edited straight after
        // its save.
        Command1->setText(u"新增"_s);
        setActions(true, true, true);
        savedDraft_ = currentDraft();
    });
}

void frm费用分摊::Command10_Click()
{
    const QString number = Picture2->Label3->text();
    // Without a number the sheet was never saved, so there is nothing to void.
    if (number.isEmpty())
        return;
    if (s_.messages().show(this, {u"是否要作废编号为："_s + number + u"的分摊费用单？"_s, Icon::None,
                                  Buttons::YesNo, {}})
        != Answer::Yes)
        return;
    errors_.run([&] {
        // A refusal by the service is thrown, which skips the rest of the block: state, entry and
        // buttons stay as they were.
        if (!service_.voidSheet(number))
            throw platform::RuleError(allocation::notEditable);
        Picture2->Label13->setText(u"作废"_s);
        // The entry is rewritten from the panel's fields without reading the list again, which
        // keeps the selection.
        if (QTreeWidgetItem* item = entryOf(number))
            setEntry(item,
                     u"**"_s + Picture2->Text17->text() + u"**       \t 分摊金额："_s
                         + Picture2->amountShown().toText()
                         + u"\t         【已作废】 作废日期："_s
                         + platform::rt::format(s_.clock().now(), platform::rt::forms::generalDate),
                     5);
        // From here the sheet can be looked at but not changed: saving is off, and so are the
        // share button and both date controls.
        setActions(false, false, false);
        Picture2->Frame5->Command6->setEnabled(false);
        Picture2->Command4->hide();
        Picture2->MonthView1->hide();
    });
}

void frm费用分摊::Command8_Click()
{
    const QString number = Picture2->Label3->text();
    if (Command2->isEnabled() && !number.isEmpty() && unsavedEdits()) {
        // Yes saves first and gives up if that fails. No goes on with the sheet as last saved,
        // since submit() is given just the number. Any other answer ends the submission.
        switch (s_.messages().show(this, {allocation::unsavedBeforeSubmit, Icon::Question, Buttons::YesNoCancel, {}})) {
        case Answer::Yes:
            if (!保存分摊单())
                return;
            break;
        case Answer::No:
            break;
        default:
            return;
        }
    }
    errors_.run([&] {
        const SheetSubmission r = service_.submit(number);
        const QString file = platform::programFileTitle();
        // Submitted is the one result that goes on past the switch. The others show their message
        // and return from the block, leaving the sheet open with its buttons unchanged.
        switch (r.kind) {
        case SheetSubmission::Submitted: break;
        case SheetSubmission::NoSheet: s_.messages().info(this, allocation::noSheet, file); return;
        case SheetSubmission::NoShares: s_.messages().info(this, allocation::noShares, file); return;
        case SheetSubmission::SumDiffers: s_.messages().info(this, allocation::sumDiffers, file); return;
        case SheetSubmission::NoRule: s_.messages().info(this, allocation::noRule); return;
        case SheetSubmission::RuleWithoutSteps: s_.messages().plain(this, allocation::ruleWithoutSteps); return;
        case SheetSubmission::NoHeadPost:
            s_.messages().plain(this, allocation::noHeadPost(s_.user.CurrentDeptName));
            return;
        case SheetSubmission::NotSubmittable: s_.messages().info(this, allocation::notSubmittable, file); return;
        }
        Picture2->Label13->setText(u"提交审核"_s);
        shownClaimId_ = r.claimId;
        hideSheetPanel();
        Picture2->Frame5->setEnabled(false);
        // With saving off, mayDropEdits() no longer asks about this sheet.
        setActions(false, false, false);
        // The trail is read under its own errors_.run(), so an error there is reported without
        // stopping the update of the list entry below.
        显示分摊单审批情况(QString::number(r.claimId));
        if (QTreeWidgetItem* item = entryOf(number)) {
            // The claim ID becomes the entry's tag, so choosing the entry later shows its trail.
            item->setData(0, sheetTagRole, QString::number(r.claimId));
            setEntry(item,
                     u"**"_s + Picture2->Text17->text() + u"**       分摊日期："_s + Picture2->Label5->text()
                         + u"\t      分摊金额："_s + Picture2->amountShown().toText()
                         + u"\t         【审批中】 提交日期："_s
                         + platform::rt::format(r.submittedAt, platform::rt::forms::generalDate),
                     2);
        }
        s_.messages().info(this, allocation::submitted);
    });
}

void frm费用分摊::Command9_Click()
{
    // The category is handed to the picker as the account class, so one has to be chosen before
    // the picker opens.
    if (Picture2->Combo4->currentIndex() < 0) {
        s_.messages().plain(this, u"请选择费用类别"_s);
        return;
    }
    AccountPickerHandOver h;
    h.deptCode = s_.user.CurrentDeptCode;
    h.opener = allocationPickerMode;
    h.mode = allocationPickerMode;
    for (QRadioButton* option : Picture2->Option2)
        if (option->isChecked() && h.kind.isEmpty())
            h.kind = option->text();
    h.accountClass = Picture2->Combo4->currentText();
    // Closing the picker without a choice leaves the account already on the sheet.
    if (const auto chosen = pickAccount(s_, this, h))
        Picture2->setAccount(chosen->code, chosen->name);
}

void frm费用分摊::Command11_Click()
{
    // Below 对方单位 where the sheet has the room, else raised as far as it
    // needs: the book stands whole within the sheet, its buttons too.
    QWidget* box = Picture2->payeeBox();
    const int w = qMin(platform::twipsToPixels(this, 7000), Picture2->width());
    const int h = qMin(platform::twipsToPixels(this, 3200), Picture2->height());
    const int x = box->mapTo(Picture2, QPoint(0, 0)).x();
    // All positions are mapped into the sheet panel, which is the book's parent. The wanted top
    // lies 310 twips below the top of the 对方单位 box.
    const int y = Picture2->Text8->mapTo(Picture2, QPoint(0, 0)).y() + platform::twipsToPixels(this, 310);
    // The book is moved left or up until it fits. In a sheet 500 high, a book of 213 wanted at 400
    // is placed at 500 - 213 = 287.
    Picture6->setGeometry(qMax(0, qMin(x, Picture2->width() - w)), qMax(0, qMin(y, Picture2->height() - h)), w, h);
    Picture6->show();
    Picture6->raise();
}

// ---------------------------------------------------------------- trail

void frm费用分摊::显示分摊单审批情况(const QString& claimId)
{
    errors_.run([&] { Frame6->show(service_, claimId); });
}

} // namespace claims
