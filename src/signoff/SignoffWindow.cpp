/*
 * Drives the sign-off window: a status tree on the left, the sheet or its approval progress on the
 * right, and the buttons that save, submit, void or apply a sign-off through service_. Tree nodes
 * are addressed by text keys, a state letter followed by the stored id, and shownKey_ holds the
 * key of the sheet on display, so the actions find their node through it. Form_Load must run
 * before use, since it fills the estates, the groups and the period. A click loads a sheet, and
 * the stored state decides which buttons are enabled. A successful action moves the node under
 * another group instead of rereading the whole list. What differs by kind is reached through kind_
 * and through calls such as fillDraft, showKindFields and clearKindFields.
 */
#include "signoff/SignoffWindow.h"

#include "signoff/SignoffMessages.h"
#include "signoff/SignoffPanels.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/desktop/ShellService.h"
#include "platform/desktop/StoredFile.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QLocale>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace signoff {

namespace {

// Item data holding a node's key. The status tree and the household tree both use it, with
// different key forms.
constexpr int signoffKeyRole = Qt::UserRole;
// Item data holding a household's position in households_. It is valid only for the list the tree
// was built from, so estateChosen refills both together.
constexpr int householdIndexRole = Qt::UserRole + 1;

// One top-level node of the status tree. A default-constructed colour is invalid and leaves the
// node's background alone.
struct SignoffGroup {
    const char16_t* key;
    const char16_t* text;
    QColor colour;
};

// The order here is the order on screen. The first three groups are filled as soon as the tree is
// built; the last three are read when clicked, for the chosen period. The keys must match those of
// signoffGroupOf and treeClicked, because nodes find their parent by them.
const SignoffGroup signoffGroups[] = {
    {u"CG", u"未提交的签报", QColor()},
    {u"SP", u"正在审批的签报", QColor()},
    {u"WCL", u"未处理的签报", QColor()},
    {u"TG", u"审批未同意的签报", QColor(255, 216, 176)},
    {u"JS", u"处理结束的签报", QColor(185, 255, 185)},
    {u"ZF", u"作废的签报", QColor(221, 221, 221)},
};

// The group of a state letter.
QString signoffGroupOf(QChar state)
{
    switch (state.unicode()) {
    case states::notSubmitted: return u"CG"_s;
    case states::inApproval: return u"SP"_s;
    case states::approved: return u"WCL"_s;
    case states::refused: return u"TG"_s;
    case states::finished: return u"JS"_s;
    // A letter matching none of the cases above is listed with the voided sign-offs, so a node
    // always gets an existing group.
    default: return u"ZF"_s;
    }
}

QPushButton* signoffButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Builds the panels first and then copies their widget pointers into the window's own members, so
// both names mean the same widget. No data is read here; Form_Load does that.
SignoffWindow::SignoffWindow(shell::Session& session, Kind kind, const FrameNames& names, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      kind_(kind), names_(names),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(names.window);
    setWindowTitle(names.caption);
    resize(980, 640);

    // Left column: the status tree and its list range, with the household
    // picker laid over it.
    left_ = new SignoffListColumn(kind_, names.pickerHeading, this);
    TreeView2 = left_->TreeView2;
    Frame5 = left_->Frame5;
    Combo4 = left_->Combo4;
    customMonthLabel_ = left_->customMonthLabel;
    Text14 = left_->Text14;
    Command13 = left_->Command13;
    Picture2 = left_->Picture2;
    Combo1 = left_->Combo1;
    TreeView1 = left_->TreeView1;

    // The sheet.
    right_ = new QStackedWidget(this);
    sheet_ = new SignoffSheetPanel(names, right_);
    Frame2 = sheet_;
    title_ = sheet_->title;
    number_ = sheet_->number;
    hint_ = sheet_->hint;
    voidStamp_ = sheet_->voidStamp;
    reason_ = sheet_->reason;
    kindArea_ = sheet_->kindArea;
    attachments_ = sheet_->attachments;
    Command3 = attachments_->Command3;
    removeAttachment_ = attachments_->removeButton;
    ListView1 = attachments_->ListView1;
    drafter_ = sheet_->drafter;
    date_ = sheet_->date;
    Command10 = sheet_->Command10;
    // The sheet and the progress panel are two pages of one stack. showOverSheet switches between
    // them, and a null panel means the sheet.
    right_->addWidget(Frame2);

    progress_ = new SignoffProgressPanel(names.progressPanel, names.progressCloseButton,
                                         names.progressColumns, right_);
    Picture3 = progress_;
    MSFlexGrid2 = progress_->MSFlexGrid2;
    Command11 = progress_->Command11;
    right_->addWidget(Picture3);

    new_ = signoffButton(u"新签报"_s, names.newButton, this);
    save_ = signoffButton(u"确定"_s, names.saveButton, this);
    Command9 = signoffButton(u"作废"_s, u"Command9"_s, this);
    submit_ = signoffButton(u"提交发送"_s, names.submitButton, this);
    Command12 = signoffButton(u"数据处理"_s, names.applyButton, this);
    close_ = signoffButton(u"关闭"_s, names.closeButton, this);
    // Until a stored sign-off is shown, saving is the one action offered.
    setActions(false, false, true, false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {new_, save_, Command9, submit_, Command12})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(right_, 1);
    rightColumn->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addWidget(left_);
    main->addLayout(rightColumn, 1);

    connect(new_, &QPushButton::clicked, this, [this] { newSignoff(); });
    connect(save_, &QPushButton::clicked, this, [this] { saveSheet(); });
    if (kind_ != Kind::FeeStandard) {
        // The fee-standard window only drafts: these stay without action there.
        connect(submit_, &QPushButton::clicked, this, [this] { submitSheet(); });
        connect(Command9, &QPushButton::clicked, this, [this] { voidSheet(); });
        connect(Command12, &QPushButton::clicked, this, [this] { applySheet(); });
        connect(removeAttachment_, &QPushButton::clicked, this, [this] { removeAttachment(); });
    }
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    platform::onNodeChosen(TreeView2, this, [this](QTreeWidgetItem* n) { treeClicked(n); });
    connect(Combo1, &QComboBox::activated, this, [this] { estateChosen(); });
    // A household is taken by a click, or by Enter or Space once the arrows
    // reached it; the fee-standard window's households are ticked instead.
    if (kind_ != Kind::FeeStandard)
        platform::onNodePicked(TreeView1, this, [this](QTreeWidgetItem* n) { householdClicked(n); });
    connect(Command3, &QPushButton::clicked, this, [this] { addAttachment(); });
    platform::onRowOpened(ListView1, this, [this](int row) { openAttachment(row); });
    connect(Command10, &QPushButton::clicked, this, [this] { showProgress(); });
    connect(Command11, &QPushButton::clicked, this, [this] { showOverSheet(nullptr); });
    // Relisting by button and choosing a period are wired for waivers alone. A new period does not
    // reread groups already opened: that takes the relisting, which empties readGroups_.
    if (kind_ == Kind::Waiver) {
        connect(Command13, &QPushButton::clicked, this, [this] {
            signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] { 签报列表(); });
        });
        connect(Combo4, &QComboBox::activated, this, [this] { periodChosen(); });
    }
}

// Brings the window to its starting state. It relies on the kind's own fields being in kindArea_
// by now, since both the tab order and the minimum size are worked out from them.
void SignoffWindow::Form_Load()
{
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered, platform::programFileTitle()).run([&] {
        // The sheet never shrinks below what its fields need, the kind's
        // own fields (laid out after the frame) included.
        kindArea_->updateGeometry();
        tabThroughKindFields();
        setMinimumSize(minimumSizeHint());
        resize(minimumSizeHint().expandedTo(size()));
        shell::CenterFormInMdi(this);
        Combo1->clear();
        for (const Estate& e : service_.estates(s_.user.CurrentDeptCode))
            Combo1->addItem(e.entry(), e.code);
        // Filling an empty combo box selects its first entry; this undoes that, so no estate
        // counts as chosen before the user picks one.
        Combo1->setCurrentIndex(-1);
        TreeView1->clear();
        drafter_->setText(s_.user.CurrentUserName);
        Text14->setText(platform::rt::format(s_.clock().today(), platform::rt::forms::monthKey));
        clearSheet();
        签报列表();
        // Setting the index in code does not emit activated, so periodChosen has to be called by
        // hand afterwards.
        Combo4->setCurrentIndex(0);
        periodChosen();
    });
}

// The kind's own fields lie under 事由 and over the attachments, but are
// made after the whole frame: Tab goes through them right after 事由, as
// the eye reads the sheet, each with the parts of its own.
void SignoffWindow::tabThroughKindFields()
{
    QList<QWidget*> fields;
    // The focus chain is a ring, so the walk ends when it comes back to the window. All fields are
    // collected before any order is set, because setTabOrder rearranges the very chain being
    // walked.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!kindArea_->isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus)
            continue;
        // A composite such as a spin box has an inner line edit in the chain too. Once the outer
        // widget is listed, the inner one is skipped and moves along with it.
        const bool part = std::any_of(fields.cbegin(), fields.cend(), [w](const QWidget* f) { return f->isAncestorOf(w); });
        if (!part)
            fields << w;
    }
    // Each field is hung behind the one before: with fields A and B the order becomes reason_, A,
    // B.
    QWidget* before = reason_;
    for (QWidget* field : std::as_const(fields)) {
        setTabOrder(before, field);
        before = field;
    }
}

bool SignoffWindow::isNewSheet() const
{
    // The number is filled by loading or saving and emptied by clearSheet, so an empty box means
    // the sheet has not been stored.
    return number_->text().isEmpty();
}

void SignoffWindow::setActions(bool submit, bool voiding, bool save, bool apply)
{
    submit_->setEnabled(submit);
    Command9->setEnabled(voiding);
    save_->setEnabled(save);
    Command12->setEnabled(apply);
}

// Drafts can be submitted, voided and saved; approved sign-offs can be voided or applied; the
// other known states allow nothing. An unknown letter leaves the buttons as they were.
void SignoffWindow::setActionsForState(QChar state)
{
    switch (state.unicode()) {
    case states::notSubmitted: setActions(true, true, true, false); break;
    case states::approved: setActions(false, true, false, true); break;
    case states::inApproval:
    case states::refused:
    case states::finished: setActions(false, false, false, false); break;
    case states::voided:
        setActions(false, false, false, false);
        showVoidStamp(true);
        break;
    default: break;
    }
}

QString SignoffWindow::nodeKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, signoffKeyRole).toString() : QString();
}

void SignoffWindow::showVoidStamp(bool shown)
{
    voidStamp_->setVisible(shown);
}

void SignoffWindow::showOverSheet(QWidget* panel)
{
    right_->setCurrentWidget(panel ? panel : Frame2);
}

// Empties the fields and also forgets which sign-off was shown: household_, shownKey_ and read_ go
// as well. Callers that still need any of these must set them after this call. The chosen estate,
// the drafter and the buttons stay untouched.
void SignoffWindow::clearSheet()
{
    number_->clear();
    reason_->clear();
    title_->clear();
    attachments_->setEntries({});
    date_->setDate(s_.clock().today());
    showVoidStamp(false);
    household_ = {};
    shownKey_.clear();
    read_.reset();
    clearKindFields();
}

void SignoffWindow::newSignoff()
{
    setActions(false, false, true, false);
    hint_->setText(u"<保存时自动获取>"_s);
    clearSheet();
    showOverSheet(nullptr);
    // Brings the household picker forward; householdClicked puts the first page back once a
    // household is taken. The fee-standard window stays on its page, as its households are ticked.
    if (kind_ != Kind::FeeStandard)
        left_->setCurrentWidget(Picture2);
    listTag_.clear();
    newSheetStarted();
}

// ---- status tree

QTreeWidgetItem* SignoffWindow::node(const QString& key) const
{
    for (QTreeWidgetItemIterator it(TreeView2); *it; ++it)
        if ((*it)->data(0, signoffKeyRole).toString() == key)
            return *it;
    return nullptr;
}

QTreeWidgetItem* SignoffWindow::addNode(const QString& group, const QString& key, const QString& text)
{
    // The group must already be in the tree: with a null parent the new item would belong to no
    // tree and never be seen.
    auto* item = new QTreeWidgetItem(node(group), {text});
    item->setData(0, signoffKeyRole, key);
    return item;
}

void SignoffWindow::签报列表()
{
    TreeView2->clear();
    // The closed groups are empty again after clear(), so they must count as unread; otherwise a
    // click would not fill them.
    readGroups_.clear();
    for (const SignoffGroup& g : signoffGroups) {
        auto* item = new QTreeWidgetItem(TreeView2, {QString::fromUtf16(g.text)});
        item->setData(0, signoffKeyRole, QString::fromUtf16(g.key));
        if (g.colour.isValid())
            item->setBackground(0, g.colour);
    }
    for (const SignoffNode& n : service_.openSignoffs(kind_))
        addNode(signoffGroupOf(n.state), n.key(), n.text());
}

void SignoffWindow::periodChosen()
{
    left_->periodChosen();
}

// Fills one of the three closed groups on its first click after a relisting. The period comes from
// Combo4, today's date and the month in Text14 as they stand at that moment.
void SignoffWindow::readClosedGroup(QTreeWidgetItem* group)
{
    const QString key = group->data(0, signoffKeyRole).toString();
    const QChar state = key == u"TG"_s ? QChar(states::refused)
                      : key == u"JS"_s ? QChar(states::finished) : QChar(states::voided);
    readGroups_.insert(key);
    const Period period = periodFor(Combo4->currentText(), s_.clock().today(), Text14->text());
    // A sign-off moved here earlier by voiding or applying is already in the group, and the check
    // keeps it from being listed twice.
    for (const SignoffNode& n : service_.closedSignoffs(kind_, state, period))
        if (!node(n.key()))
            addNode(key, n.key(), n.text());
    // An empty group gets a placeholder, so that it visibly holds nothing. Its key has id 0, and
    // moveToClosedGroup recognises it by its text and removes it when a real node arrives.
    if (group->childCount() == 0)
        addNode(key, QString(state) + u'0', u"无"_s);
}

void SignoffWindow::treeClicked(QTreeWidgetItem* n)
{
    if (!n)
        return;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        TreeView2->setCurrentItem(n);
        // Buttons are switched off before anything loads, so a group node or a failed load leaves
        // no action meant for the previous sheet. The rename window keeps its save button if it
        // was enabled.
        setActions(false, false, kind_ == Kind::Rename && save_->isEnabled(), false);
        showVoidStamp(false);
        clearSheet();
        const QString key = n->data(0, signoffKeyRole).toString();
        if (key == u"CG"_s || key == u"SP"_s || key == u"WCL"_s)
            return;
        if (key == u"TG"_s || key == u"JS"_s || key == u"ZF"_s) {
            if (!readGroups_.contains(key))
                readClosedGroup(n);
            return;
        }
        显示签报单(key);
        // clearSheet emptied the number, and a failed load returns before filling it. A number
        // here therefore means the sheet was really shown, and only then does its key count as
        // shown.
        if (!number_->text().isEmpty())
            shownKey_ = key;
    });
}

void SignoffWindow::显示签报单(const QString& key)
{
    // A key is one state letter plus the id: for id 57 the letter is taken off and "57" is parsed.
    // A tail that is no number is treated like a sign-off that was not found.
    const QChar state = key.isEmpty() ? QChar() : key.at(0);
    clearSheet();
    showOverSheet(nullptr);
    bool ok = false;
    const qint64 id = key.mid(1).toLongLong(&ok);
    const auto sheet = ok ? service_.load(kind_, id) : std::nullopt;
    if (!sheet) {
        setActions(false, false, false, false);
        return;
    }
    // Must come before the fields are filled: choosing the estate runs estateChosen, which clears
    // the sheet again and would wipe the title, number and household.
    chooseStoredEstate(sheet->estate);
    title_->setText(sheet->title);
    reason_->setPlainText(sheet->reason);
    date_->setDate(sheet->drafted);
    number_->setText(sheet->number);
    read_ = sheet->read;
    if (numberClearsHint())
        hint_->clear();   // the number is known: nothing is left to fetch on saving
    // Follows the clearing above, because for a voided sign-off it also shows the stamp, which
    // clearSheet hides.
    setActionsForState(state);
    household_.householdId = sheet->waiver.householdId;
    household_.roomId = sheet->rename.roomId;
    showKindFields(*sheet);
    // Stands after setActionsForState so that it overrules the buttons that the state alone would
    // allow.
    if (!sheet->hasDetail && missingDetailDisablesActions())
        setActions(false, false, false, false);
    listAttachments(sheet->attachments);
    listTag_ = u"BC"_s;
}

// ---- estate and household

void SignoffWindow::chooseStoredEstate(const QString& code)
{
    for (int i = 0; i < Combo1->count(); ++i)
        if (signoffEntryCode(Combo1->itemText(i)) == code) {
            Combo1->setCurrentIndex(i);
            estateChosen();
            return;
        }
}

// Starts a blank sheet for the chosen estate and builds its household tree: buildings on top,
// rooms below. The estate code is the entry's text up to the first space, so "A01 East" gives
// "A01".
void SignoffWindow::estateChosen()
{
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        platform::WaitCursor hourglass;
        clearSheet();
        const QString code = Combo1->currentText().section(u' ', 0, 0);
        households_ = service_.households(code, kind_);
        TreeView1->clear();
        for (qsizetype i = 0; i < households_.size(); ++i) {
            const Household& h = households_[i];
            // Buildings are found by their number, wherever their rooms come.
            QTreeWidgetItem* building = nullptr;
            for (int b = 0; b < TreeView1->topLevelItemCount(); ++b)
                if (TreeView1->topLevelItem(b)->data(0, signoffKeyRole).toString() == u"L%1"_s.arg(h.buildingId))
                    building = TreeView1->topLevelItem(b);
            if (!building) {
                // The building node takes its text from the first household met in it; later ones
                // with the same building id, say 7, find it by the key "L7".
                building = new QTreeWidgetItem(TreeView1, {h.address});
                building->setData(0, signoffKeyRole, u"L%1"_s.arg(h.buildingId));
            }
            auto* item = new QTreeWidgetItem(building, {h.nodeText()});
            item->setData(0, signoffKeyRole, kind_ == Kind::Waiver ? u"Z %1"_s.arg(h.householdId)
                                                                   : u"S %1"_s.arg(h.roomId));
            item->setData(0, householdIndexRole, int(i));
        }
        householdsListed();
    });
}

void SignoffWindow::householdClicked(QTreeWidgetItem* n)
{
    if (!n || !n->parent() || kind_ == Kind::FeeStandard)
        return;   // a building, or a tick tree
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        // value() yields an empty household for an index outside the list instead of failing. The
        // title is then put together from the building's text and the room's text.
        household_ = households_.value(n->data(0, householdIndexRole).toInt());
        title_->setText(n->parent()->text(0) + n->text(0));
        householdChosen(household_);
        left_->setCurrentIndex(0);
    });
}

// ---- saving, submitting, voiding

QList<AttachmentEntry> SignoffWindow::listedAttachments() const
{
    return attachments_->entries();
}

void SignoffWindow::listAttachments(const QList<AttachmentEntry>& entries)
{
    attachments_->setEntries(entries);
}

const QList<qint64>& SignoffWindow::storedAttachmentsListed() const
{
    return attachments_->listedIds();
}

// Collects the sheet into a draft, lets the service check it, and writes it only if there is no
// refusal. A refusal leaves the sheet as typed and moves the focus to the field concerned.
void SignoffWindow::saveSheet()
{
    SignoffDraft d;
    d.kind = kind_;
    // The submit button is enabled for a shown or just saved draft. In any other case the number
    // stays empty, so the draft does not refer to an existing sign-off.
    d.number = submit_->isEnabled() ? number_->text() : QString();
    d.title = title_->text();
    d.reason = platform::storedText(reason_);
    d.drafter = drafter_->text();
    d.estateEntry = Combo1->currentText();
    d.attachments = listedAttachments();
    d.listedAttachments = storedAttachmentsListed();
    d.read = read_;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        // Reading the kind's amount boxes refuses an amount beyond the range
        // (error 6) before anything is checked or written.
        fillDraft(d);
        if (const auto refusal = service_.check(d)) {
            s_.messages().plain(this, refusal->message);
            focusField(refusal->focus);
            return;
        }
        platform::WaitCursor hourglass;
        const SavedSignoff saved = service_.save(d);
        listSaved(saved, saved.number + u'(' + d.title + u')');
        if (saveClearsHint())
            hint_->clear();   // the saved number stands in its box
        afterSave(saved);
        // Comes last, since a just saved sign-off is a draft whatever the buttons were before.
        // Enabling submit also makes the next save carry the number.
        setActions(true, true, true, false);
    });
}

// Takes over what the save returned: the number, the read state that goes along with the next
// save, and the attachments as stored. A node is added just for a newly created sign-off; a
// repeated save keeps the existing one.
void SignoffWindow::listSaved(const SavedSignoff& saved, const QString& nodeText)
{
    number_->setText(saved.number);
    read_ = saved.read;
    const QString key = QString(QChar(states::notSubmitted)) + QString::number(saved.id);
    if (saved.created)
        addNode(u"CG"_s, key, nodeText);
    listAttachments(saved.attachments);
    listTag_ = u"BC"_s;
    // Must be the same key as the node's, because submitSheet and voidSheet look the node up by
    // it.
    shownKey_ = key;
    if (QTreeWidgetItem* n = node(key))
        TreeView2->setCurrentItem(n);
}

void SignoffWindow::submitSheet()
{
    QTreeWidgetItem* selected = node(shownKey_);
    // A refusal: its own words in the program's box; any other failure: the window's error box.
    const platform::ErrorReport report =
        errors_.withLook<platform::RuleError>({platform::ErrorForm::Description, platform::programTitle()});
    if (!report.run([&] { service_.submit(kind_, number_->text()); }))
        return;
    if (!selected)
        return;
    // Only the state letter changes; mid(1) carries the id over, so id 57 stays 57 under the new
    // letter.
    const QString key = QString(QChar(states::inApproval)) + selected->data(0, signoffKeyRole).toString().mid(1);
    QTreeWidgetItem* moved = addNode(u"SP"_s, key, selected->text(0));
    delete selected;
    TreeView2->setCurrentItem(moved);
    // Loads the sheet again under its new key, which sets the buttons for a sign-off in approval
    // and updates shownKey_.
    treeClicked(moved);
}

// Replaces a node by one under another group with a new state letter and the same id. The old node
// is deleted, so the caller's pointer must not be used afterwards. Despite the name, showAsStored
// also moves nodes into open groups with it.
void SignoffWindow::moveToClosedGroup(QTreeWidgetItem* selected, const QString& group, QChar state)
{
    QTreeWidgetItem* target = node(group);
    if (target->childCount() > 0 && target->child(0)->text(0) == u"无"_s)
        delete target->takeChild(0);
    // The new node copies its id and text from the old one, so it has to be made before that is
    // deleted.
    QTreeWidgetItem* moved =
        addNode(group, QString(state) + selected->data(0, signoffKeyRole).toString().mid(1), selected->text(0));
    delete selected;
    TreeView2->setCurrentItem(moved);
    shownKey_ = nodeKey(moved);
}

void SignoffWindow::voidSheet()
{
    QTreeWidgetItem* selected = node(shownKey_);
    if (!selected)
        return;
    // Nothing is written before the user answers yes. The tree and buttons change after the
    // service call has succeeded, so a failure leaves the window as it was.
    if (s_.messages().show(this, {selected->text(0) + u'?', platform::Icon::None, platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return;
    const QString rest = selected->data(0, signoffKeyRole).toString().mid(1);
    const platform::ErrorReport report = signoffReport(s_.messages(), this, platform::ErrorForm::Numbered);
    if (!report.run([&] { service_.voidSignoff(kind_, rest.toLongLong()); }))
        return;
    moveToClosedGroup(selected, u"ZF"_s, QChar(states::voided));
    showVoidStamp(true);
    setActions(false, false, false, false);
}

// Carries out an approved sign-off: a waiver or a rename. The letter at the start of shownKey_ is
// the test for approval, and a rename also needs the room that was loaded with the sheet.
void SignoffWindow::applySheet()
{
    QTreeWidgetItem* selected = node(shownKey_);
    const QString key = selected ? shownKey_ : QString();
    if (!key.startsWith(QChar(states::approved)) || (kind_ == Kind::Rename && household_.roomId == 0))
        return;   // no approved sign-off shown
    const QString rest = key.mid(1);
    // A refusal: its own words in the program's box; any other failure: the sign-off error box.
    const platform::ErrorReport report =
        signoffReport(s_.messages(), this, platform::ErrorForm::Numbered)
            .withLook<platform::RuleError>({platform::ErrorForm::Description, platform::programTitle()});
    QStringList left;   // the months a long-term waiver left as they stand
    if (!report.run([&] {
            platform::WaitCursor hourglass;
            if (kind_ == Kind::Waiver)
                left = service_.applyWaiver(rest.toLongLong());
            else
                service_.applyRename(rest.toLongLong());
        })) {
        showAsStored(selected);
        return;
    }
    if (kind_ == Kind::Rename)
        s_.messages().plain(this, u"自动修改处理成功！"_s, platform::programTitle());
    moveToClosedGroup(selected, u"JS"_s, QChar(states::finished));
    setActions(false, false, false, false);
    showVoidStamp(false);
    // Moving the node has just set shownKey_; clearing drops it again, so no further action can
    // hit the finished sign-off. The months are kept in a local list and can still be reported
    // afterwards.
    clearSheet();
    showMonthsLeftAsTheyStand(s_.messages(), this, left);
}

// After a refusal (another station applied, voided or changed the sign-off
// meanwhile) the list and the sheet show the sign-off as it is stored: its
// node under the group of its stored state, its fields and buttons as that
// state gives them; a sign-off no longer stored leaves the list.
void SignoffWindow::showAsStored(QTreeWidgetItem* selected)
{
    if (!selected)
        return;
    const qint64 id = nodeKey(selected).mid(1).toLongLong();
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        const auto sheet = service_.load(kind_, id);
        // The buttons go off and the stamp is hidden first; if the sign-off still exists, showing
        // it below sets both again from the stored state.
        setActions(false, false, false, false);
        showVoidStamp(false);
        if (!sheet || sheet->state.isNull()) {
            delete selected;
            clearSheet();
            return;
        }
        const QString key = QString(sheet->state) + QString::number(id);
        // The keys differ exactly when the state letter does, as the id is the same. The new key
        // is worked out beforehand because the move deletes selected.
        if (key != nodeKey(selected))
            moveToClosedGroup(selected, signoffGroupOf(sheet->state), sheet->state);
        显示签报单(key);
        // Showing the sheet clears shownKey_, so it is set afterwards; without it the buttons
        // would find no node.
        shownKey_ = key;
    });
}

// ---- attachments

void SignoffWindow::addAttachment()
{
    platform::FileDialogRequest request;
    request.filter = u"所有文件 (*)"_s;
    QString path;
    try {
        path = s_.fileDialogs().chooseFile(this, request);
    } catch (const platform::AppError&) {
        return;   // a failing dialog adds nothing
    }
    if (path.isEmpty())
        return;
    if (attachments_->listsPath(path)) {
        s_.messages().plain(this, path + u"已经添加。"_s);
        return;
    }
    // Id 0 marks a file that is not stored yet. Only its path is listed here, and the entry
    // reaches the service with the next save.
    attachments_->addEntry({0, path, {}});
}

// Changes the list alone. The service learns of it at the next save, which hands over the
// remaining entries together with the listed stored ids.
void SignoffWindow::removeAttachment()
{
    qint64 storedId = 0;
    QString path;
    QString text;
    if (!attachments_->current(storedId, path, text))
        return;
    if (s_.messages().show(this, {u"确认要删除 "_s + text + u" 附件?"_s, platform::Icon::None,
                                  platform::Buttons::YesNo, {}})
        == platform::Answer::Yes)
        attachments_->removeCurrent();
}

void SignoffWindow::openAttachment(int row)
{
    qint64 storedId = 0;
    QString path;
    QString text;
    if (!attachments_->entryAt(row, storedId, path, text))
        return;
    errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle())).run([&] {
        if (storedId == 0) {
            // A file of the user's own disk, not saved yet: only documents
            // are handed to the viewer.
            platform::openFileOnDisk(this, path, s_.shell(), s_.fileDialogs(), s_.messages());
            return;
        }
        // A stored attachment is fetched when it is opened, by the sheet's number and its own id;
        // the list holds no content to show.
        const StoredAttachment stored = service_.attachment(number_->text(), storedId);
        platform::openStoredFile(this, stored.fileName, stored.content, s_.paths(), s_.shell(), s_.fileDialogs(),
                                 s_.messages());
    });
}

// ---- approval progress

void SignoffWindow::showProgress()
{
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        // The steps are filled in before the page is brought forward, so if reading them fails the
        // sheet stays in front.
        progress_->showSteps(service_.progress(number_->text()));
        showOverSheet(Picture3);
    });
}

} // namespace signoff
