/*
 * Drafts a sheet of new fee standards for households ticked in an estate, stores it and shows a
 * stored one again. Command5_Click checks the choices and opens the picker; Command6_Click turns
 * the ticked rooms into grid lines; saveSheet reads those lines back, so the grid is the working
 * copy. When Text5 and Text6 are shown over the item and nature lists, the sheet counts as stored
 * and their texts are saved instead of the lists' choice. ticking_ keeps the tree's change signal
 * from acting while code sets ticks.
 */
#include "signoff/frmKRP收费标准调整签报.h"

#include "signoff/FeeDataService.h"
#include "signoff/SignoffMessages.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

namespace signoff {

namespace {

// Doubles as a marker: saveSheet compares the hint with this text to tell a sheet without a number
// from a numbered one, so the hint must hold exactly this text until the first save clears it.
const QString feeStdPlaceholder = u"<保存时自动获取>"_s;
const QString feeStdHeading = u"收费标准调整 "_s;

FrameNames feeStandardFrameNames()
{
    FrameNames n;
    n.window = u"frmKRP收费标准调整签报"_s;
    n.caption = u"收费标准调整签报"_s;
    n.newButton = u"Command8"_s;
    n.saveButton = u"Command1"_s;
    n.submitButton = u"Command14"_s;
    n.removeAttachmentButton = u"Command4"_s;
    n.closeButton = u"Command2"_s;
    n.numberBox = u"Text1"_s;
    n.titleLabel = u"Label9"_s;
    n.reasonBox = u"Text2"_s;
    n.reasonCaption = u"事由"_s;
    n.drafterBox = u"Text3"_s;
    n.datePicker = u"DTPicker2"_s;
    n.pickerHeading = u"业户选择"_s;
    n.numberLabel = u"Label1_0"_s;
    n.voidStamp = u"Label1_11"_s;
    n.applyButton = u"Command10"_s;
    n.progressButton = u"Command11"_s;
    n.progressPanel = u"Picture4"_s;
    n.progressCloseButton = u"Command12"_s;
    n.progressColumns = ProgressColumns::OpinionOnly;
    return n;
}

// Grid columns: 序, 地址, 姓名, 原标准, 原实收, 调整日期, 新标准, 新实收, ZH_ID, S_ID.
struct FeeStdColumn {
    const char16_t* heading;
    int alignment;
};
// The blanks after a heading are part of the layout: the constructor measures the heading with
// them to get the column width, then shows it trimmed. Taking them out narrows the column.
const FeeStdColumn feeStdColumns[] = {
    {u"序 ", platform::gridAlign::centreCentre},
    {u"地址               ", platform::gridAlign::leftCentre},
    {u"姓名           ", platform::gridAlign::leftCentre},
    {u"原标准  ", platform::gridAlign::rightCentre},
    {u"原实收  ", platform::gridAlign::rightCentre},
    {u"调整日期  ", platform::gridAlign::leftCentre},
    {u"新标准  ", platform::gridAlign::rightCentre},
    {u"新实收  ", platform::gridAlign::rightCentre},
    {u"", platform::gridAlign::leftCentre},
    {u"", platform::gridAlign::leftCentre},
};
// The columns of the lines (MSFlexGrid1), as feeStdColumns gives them; the
// two at the right, hidden, show the household and the room, which the row
// carries as its key.
enum class FeeStdCol {
    No, Address, Name, OldStandard, OldCharged, AdjustDate, NewStandard, NewCharged, Household, Room
};
// Gives the grid index of a column. It holds only while the enum, feeStdColumns and the cells in
// appendLine keep the same order, so a new column has to go into all three at the same place.
constexpr int column(FeeStdCol c) { return int(c); }

} // namespace

frmKRP收费标准调整签报::frmKRP收费标准调整签报(shell::Session& session, QWidget* parent)
    : SignoffWindow(session, Kind::FeeStandard, feeStandardFrameNames(), parent)
{
    QWidget* area = kindArea();
    Combo2 = platform::namedControl<QComboBox>(area, u"Combo2"_s);
    Text5 = platform::namedControl<QLineEdit>(area, u"Text5"_s);
    Text5->setReadOnly(true);
    DTPicker1 = platform::namedControl<QDateEdit>(area, u"DTPicker1"_s);
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    Combo3 = platform::namedControl<QComboBox>(area, u"Combo3"_s);
    Combo3->addItems({u"元"_s, u"角"_s, u"分"_s});
    Combo5 = platform::namedControl<QComboBox>(area, u"Combo5"_s);
    Text6 = platform::namedControl<QLineEdit>(area, u"Text6"_s);
    Text6->setReadOnly(true);
    Text4 = platform::namedControl<QLineEdit>(area, u"Text4"_s);
    Text4->setText(u"0"_s);
    shell::attachDecimalKeyFilter(s_, Text4);
    // The captions of Option1 and Option2 are also data: saveSheet stores the chosen one as the
    // sheet's method, and 显示签报单 compares the stored text with Option1's caption. With a changed
    // caption, sheets stored under the old one would no longer match and would show as Option2.
    Option1 = new QRadioButton(u"按单价*建筑面积"_s, area);
    Option1->setObjectName(u"Option1"_s);
    Option2 = new QRadioButton(u"按固定金额"_s, area);
    Option2->setObjectName(u"Option2"_s);
    Option1->setChecked(true);
    // The two ways are a group of their own too: the scope options stand
    // inside their frame, where Qt would count them as the ways' fellows and
    // let Space take the chosen way away.
    auto* ways = new QButtonGroup(this);
    ways->addButton(Option1);
    ways->addButton(Option2);
    auto* scope = new QWidget(area);   // the scope options are a group of their own
    auto* scopeLayout = new QHBoxLayout(scope);
    scopeLayout->setContentsMargins(0, 0, 0, 0);
    // These captions are stored too, as the sheet's type detail, and looked up by exact text when
    // a stored sheet is shown. They also appear in brackets after the number in the list of
    // sheets.
    const QString scopes[] = {u"统一调整标准及实收"_s, u"只调整标准金额"_s, u"只调整实收金额"_s};
    for (int i = 0; i < 3; ++i) {
        Option3[i] = new QRadioButton(scopes[i], scope);
        Option3[i]->setObjectName(u"Option3_%1"_s.arg(i));
        scopeLayout->addWidget(Option3[i]);
    }
    Option3[0]->setChecked(true);
    Command5 = platform::namedControl<QPushButton>(area, u"Command5"_s);
    Command5->setText(u"选择调整业户"_s);
    Command5->setEnabled(false);
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(area, u"MSFlexGrid1"_s);
    MSFlexGrid1->setCols(int(std::size(feeStdColumns)));
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) {
        const QString heading = QString::fromUtf16(feeStdColumns[c].heading);
        MSFlexGrid1->setTextMatrix(0, c, heading.trimmed());
        MSFlexGrid1->setColAlignment(c, feeStdColumns[c].alignment);
        // Columns from Household on, indexes 8 and 9, get width 0 and so stay hidden; the others
        // get the width of their untrimmed heading plus 90.
        MSFlexGrid1->setColWidth(c, c >= column(FeeStdCol::Household) ? 0 : MSFlexGrid1->textWidth(heading) + 90);
    }

    // The estate list lies on this sheet, not on a picker panel.
    Combo1->setParent(area);
    auto* grid = new QGridLayout(area);
    // The fields line up with the sheet's own captions, as the waiver's do:
    // no blank margin of their own at the sides.
    const QMargins margins = grid->contentsMargins();
    grid->setContentsMargins(0, margins.top(), 0, margins.bottom());
    grid->addWidget(new QLabel(u"管理项目（小区）"_s, area), 0, 0);
    grid->addWidget(Combo1, 0, 1, 1, 3);
    grid->addWidget(new QLabel(u"费用项目"_s, area), 1, 0);
    grid->addWidget(Combo2, 1, 1);
    grid->addWidget(Text5, 1, 1);   // lies over the list
    grid->addWidget(new QLabel(u"调整日期"_s, area), 1, 2);
    grid->addWidget(DTPicker1, 1, 3);
    grid->addWidget(new QLabel(u"金额精度"_s, area), 1, 4);
    grid->addWidget(Combo3, 1, 5);
    grid->addWidget(new QLabel(u"房屋性质"_s, area), 2, 0);
    grid->addWidget(Combo5, 2, 1);
    grid->addWidget(Text6, 2, 1);
    grid->addWidget(new QLabel(u"调整后金额"_s, area), 2, 2);
    grid->addWidget(Text4, 2, 3);
    grid->addWidget(Option2, 2, 4);
    grid->addWidget(Option1, 2, 5);
    grid->addWidget(scope, 3, 0, 1, 5);
    grid->addWidget(Command5, 3, 5);
    grid->addWidget(MSFlexGrid1, 4, 0, 1, 6);
    grid->setRowStretch(4, 1);

    // The household picker panel, laid over the left half of the sheet.
    picker_ = platform::namedControl<QWidget>(Frame2, u"Picture3"_s);
    picker_->setAutoFillBackground(true);
    TreeView1->setParent(picker_);
    Check1 = new QCheckBox(u"全部"_s, picker_);
    Check1->setObjectName(u"Check1"_s);
    Command6 = platform::namedControl<QPushButton>(picker_, u"Command6"_s);
    Command6->setText(u"确定"_s);
    Command7 = platform::namedControl<QPushButton>(picker_, u"Command7"_s);
    Command7->setText(u"取消"_s);
    auto* pickerLayout = new QGridLayout(picker_);
    auto* pickerHeading = new QLabel(u"业户选择"_s, picker_);
    pickerHeading->setObjectName(u"Label1_7"_s);
    pickerLayout->addWidget(pickerHeading, 0, 0, 1, 3);
    pickerLayout->addWidget(TreeView1, 1, 0, 1, 3);
    pickerLayout->addWidget(Check1, 2, 0);
    pickerLayout->addWidget(Command6, 2, 1);
    pickerLayout->addWidget(Command7, 2, 2);
    picker_->hide();

    // The lines in the grid were computed for the item and nature chosen before, so another choice
    // empties it. activated comes only from the user's own choice; setting the index in code, as
    // 显示签报单 does, leaves the lines alone.
    connect(Combo2, &QComboBox::activated, this, [this] { clearGrid(); });
    connect(Combo5, &QComboBox::activated, this, [this] { clearGrid(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, picker_, &QWidget::hide);
    // setCheckState raises itemChanged for the node it changes. Without the ticking_ test, each
    // child ticked by CheckSunItem would start this handler again for its own branch.
    connect(TreeView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n) {
        if (!ticking_)
            CheckSunItem(n, n->checkState(0));
    });

    Form_Load();
    // Both lists are filled in one guarded run: an error while reading the fee items also skips
    // the house natures, and a single message is shown.
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered, platform::programFileTitle()).run([&] {
        收费项目列表();
        房屋性质列表();
    });
}

void frmKRP收费标准调整签报::收费项目列表()
{
    Combo2->clear();
    for (const FeeItem& i : service_.dailyFeeItems())
        Combo2->addItem(i.entry());
    // A combo box selects its first entry when it is filled from empty. Index -1 takes that back,
    // so that Command5_Click can refuse until the user has really chosen an item.
    Combo2->setCurrentIndex(-1);
}

void frmKRP收费标准调整签报::房屋性质列表()
{
    Combo5->clear();
    for (const FeeItem& i : service_.houseNatures())
        Combo5->addItem(i.entry());
    // As with the fee items, nothing is preselected, and Command5_Click asks for a nature while
    // the index is below 0.
    Combo5->setCurrentIndex(-1);
}

void frmKRP收费标准调整签报::clearGrid()
{
    // One row is left because row 0 holds the headings.
    MSFlexGrid1->setRows(1);
}

// Puts the sheet back to the unsaved state. The placeholder in the hint makes saveSheet send an
// empty number, and hiding Text5 and Text6 makes it read the two lists again; if either box stayed
// shown, a new sheet would be saved with the item or nature of the one before.
void frmKRP收费标准调整签报::clearKindFields()
{
    hint_->setText(feeStdPlaceholder);
    title_->setText(feeStdHeading);
    DTPicker1->setDate(s_.clock().today());
    clearGrid();
    Text5->hide();
    Text6->hide();
}

void frmKRP收费标准调整签报::setOptionsEnabled(bool enabled)
{
    Option1->setEnabled(enabled);
    Option2->setEnabled(enabled);
    for (QRadioButton* o : Option3)
        o->setEnabled(enabled);
}

// Saving a sheet or showing a stored one locks the method and scope options; starting a new sheet
// is where they open again.
void frmKRP收费标准调整签报::newSheetStarted()
{
    setOptionsEnabled(true);
}

// Setting a check state is also what makes Qt draw a check box on a tree item, so this pass gives
// freshly listed nodes their boxes as well as clearing them. The picker button, disabled by the
// constructor, can be used from here on.
void frmKRP收费标准调整签报::householdsListed()
{
    ticking_ = true;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    ticking_ = false;
    Command5->setEnabled(true);
}

void frmKRP收费标准调整签报::focusField(Field field)
{
    if (field == Field::Reason)
        reason_->setFocus();
}

// Works down the branch recursively. Only the outermost call, which finds ticking_ false, sets it
// back to false; inner calls, and callers that already hold the flag, find it true and leave it
// so. Clearing it in an inner call would let the next sibling's tick start the change handler.
void frmKRP收费标准调整签报::CheckSunItem(QTreeWidgetItem* node, Qt::CheckState state)
{
    if (!node)
        return;
    const bool outer = !ticking_;
    ticking_ = true;
    for (int i = 0; i < node->childCount(); ++i) {
        node->child(i)->setCheckState(0, state);
        CheckSunItem(node->child(i), state);
    }
    if (outer)
        ticking_ = false;
}

platform::Money frmKRP收费标准调整签报::adjustedAmount() const
{
    // A fixed amount is money, in cents; a unit price may have finer
    // decimals. Either is refused when the database in use would not keep
    // it exactly (error 6). The box takes digits and one point: a pasted
    // text that is no such figure (a word, a minus sign) is refused with its
    // key filter's message, never read as 0 or below it.
    const QString text = Text4->text();
    // A blank box reads as a zero amount and not as an error; Command5_Click turns zero into its
    // own request for a figure.
    if (platform::rt::trimBlanks(text).isEmpty())
        return {};
    const platform::Money amount = Option2->isChecked() ? platform::typedCents(text, shell::digitsAndPointText)
                                                        : platform::typedAmount(text, shell::digitsAndPointText);
    if (amount < platform::Money())
        throw platform::RuleError(shell::digitsAndPointText);
    return amount;
}

// The first missing choice, in the order estate, item, nature, amount, is the one reported. The
// picker opens only when none is missing.
void frmKRP收费标准调整签报::Command5_Click()
{
    QString refusal;
    if (Combo1->currentIndex() < 0)
        refusal = u"请选择管理项目（小区）"_s;
    else if (Combo2->currentIndex() < 0)
        refusal = u"请确定调整的项目"_s;
    else if (Combo5->currentIndex() < 0)
        refusal = u"请确定房屋性质"_s;
    if (refusal.isEmpty()) {
        // The amount is read only after the three lists have passed. A text that cannot be read as
        // an amount is reported by the guarded run itself, which then returns false, so no second
        // message follows.
        if (!signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
            if (adjustedAmount().isZero())
                refusal = u"请输入调整后的收费标准或单价"_s;
        }))
            return;
    }
    if (!refusal.isEmpty()) {
        s_.messages().plain(this, refusal);
        return;
    }
    // Each opening starts with no household ticked, whatever was ticked and then cancelled the
    // time before. The flag keeps the change handler out of the pass.
    ticking_ = true;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        (*it)->setCheckState(0, Qt::Unchecked);
    ticking_ = false;
    Check1->setChecked(false);
    // The size is taken anew at each opening, so the panel fits Frame2 as it is now: in a frame
    // 900 wide it covers the left 450. raise() puts it above the sheet's other widgets.
    picker_->setGeometry(0, 0, Frame2->width() / 2, Frame2->height());
    picker_->show();
    picker_->raise();
}

// Sets only the nodes whose key begins with S, the same ones Command6_Click collects. With
// ticking_ held nothing is passed down, so the nodes above them keep the ticks they had.
void frmKRP收费标准调整签报::Check1_Click()
{
    ticking_ = true;
    const Qt::CheckState state = Check1->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (nodeKey(*it).startsWith(u'S'))
            (*it)->setCheckState(0, state);
    ticking_ = false;
}

QString frmKRP收费标准调整签报::modeCaption() const
{
    return Option1->isChecked() ? Option1->text() : Option2->text();
}

void frmKRP收费标准调整签报::appendLine(const FeeStandardLine& l)
{
    // The row count before growing is both the index of the new row and its printed number: with
    // only the heading there, rows() is 1, and the first line goes to row 1 and is numbered 1.
    const int row = MSFlexGrid1->rows();
    MSFlexGrid1->setRows(row + 1);
    const QString cells[] = {QString::number(row), l.address, l.name, l.oldStandard, l.oldCharged,
                             l.adjustDate, l.newStandard, l.newCharged, l.householdId, l.roomId};
    for (int c = 0; c < MSFlexGrid1->cols(); ++c)
        MSFlexGrid1->setTextMatrix(row, c, cells[c]);
    // saveSheet takes the household and room from this key, in this order, and not from the hidden
    // cells.
    MSFlexGrid1->setRowKey(row, QStringList{l.householdId, l.roomId});
    // The address column widens to its longest text and never narrows; the
    // standards, old and new, to their figures, each read whole.
    for (const FeeStdCol c : {FeeStdCol::Address, FeeStdCol::OldStandard, FeeStdCol::OldCharged,
                              FeeStdCol::NewStandard, FeeStdCol::NewCharged})
        MSFlexGrid1->widenColumnTo(row, column(c));
}

void frmKRP收费标准调整签报::Command6_Click()
{
    // "No" takes the other mode, whichever was chosen.
    if (s_.messages().show(this, {u"请确认采用"_s + modeCaption() + u"方式调整?"_s, platform::Icon::None,
                                  platform::Buttons::YesNo, {}})
        == platform::Answer::No)
        (Option1->isChecked() ? Option2 : Option1)->setChecked(true);
    QList<qint64> rooms;
    // The key is an S, one more character and then the room ID, so two characters are dropped
    // before the number is read: from a key ending in 123 after those two, room 123 is collected.
    // Ticked nodes of other kinds only group the households and are passed over.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked && nodeKey(*it).startsWith(u'S'))
            rooms.append(nodeKey(*it).mid(2).toLongLong());
    if (rooms.isEmpty()) {
        s_.messages().plain(this, u"请选择业户"_s);
        return;
    }
    try {
        platform::WaitCursor hourglass;
        // The households are fetched before the picker is hidden and the old lines are cleared. If
        // the query fails, the picker is still open with its ticks and the earlier lines are
        // untouched.
        const auto households = service_.adjustmentHouseholds(rooms, signoffEntryCode(Combo2->currentText()),
                                                              signoffEntryCode(Combo5->currentText()));
        picker_->hide();
        clearGrid();
        MSFlexGrid1->setRedraw(false);
        const QString date = platform::rt::format(DTPicker1->date(), platform::rt::forms::shortDate);
        // Read again here because answering No may just have switched the mode, and a fixed amount
        // is read by a stricter rule than a unit price. A figure that passed in Command5_Click can
        // therefore be refused now, after the grid has been emptied.
        const platform::Money price = adjustedAmount();
        for (const AdjustmentHousehold& h : households) {
            // By unit price the amount depends on each household's floor area and on the precision
            // chosen in Combo3; a fixed amount is the same for all of them, and Combo3 plays no
            // part in it.
            const QString amount = Option1->isChecked() ? newStandardText(h.floorArea, price, Combo3->currentText())
                                                        : price.toPlainText();
            // A household without a standard shows 0 for both old figures. The new amount fills
            // the new standard and the new charge alike; the scope option does not enter here and
            // is only stored with the sheet.
            appendLine({h.address, h.name, h.hasStandard ? h.standard.toText() : u"0"_s,
                        h.hasStandard ? h.charged.toText() : u"0"_s, date, amount, amount,
                        h.householdId.isNull() ? QString() : h.householdId.toString(),
                        h.roomId.isNull() ? QString() : h.roomId.toString()});
        }
        MSFlexGrid1->setRedraw(true);
    } catch (const platform::AppError& e) {
        // The grid draws again before the error shows.
        MSFlexGrid1->setRedraw(true);
        showSignoffError(s_.messages(), this, e, platform::ErrorForm::Numbered);
    }
}

// Gathers the sheet from the controls, lets the service check it, then saves. The controls change
// only after the save has succeeded, so a refused or failed save leaves the sheet as typed, still
// new if it was new.
void frmKRP收费标准调整签报::saveSheet()
{
    FeeStandardDraft d;
    d.number = hint_->text() == feeStdPlaceholder ? QString() : number_->text();
    for (QRadioButton* o : Option3)
        if (o->isChecked())
            d.typeDetail = o->text();
    d.estateEntry = Combo1->currentText();
    d.reason = platform::storedText(reason_);
    d.drafter = drafter_->text();
    d.adjustDate = DTPicker1->date();
    // isVisibleTo asks whether the box itself has been shown, whatever the state of the window
    // around it. A shown Text6 holds the stored nature, which takes precedence over the choice in
    // Combo5.
    d.natureEntry = Text6->isVisibleTo(this) ? Text6->text() : Combo5->currentText();
    d.method = Option1->isChecked() ? Option1->text() : Option2->text();
    // A saved sheet's lines keep the fee item it was saved with.
    d.itemEntry = Text5->isVisibleTo(this) ? Text5->text() : Combo2->currentText();
    d.precision = Combo3->currentText();
    // Row 0 is the heading. key.value gives an empty string for a missing entry, so a row without
    // a key yields empty IDs and no out-of-range access.
    for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
        const auto cell = [&](FeeStdCol c) { return MSFlexGrid1->textMatrix(r, column(c)); };
        const QStringList key = MSFlexGrid1->rowKey(r).toStringList();
        d.lines.append({cell(FeeStdCol::Address), cell(FeeStdCol::Name), cell(FeeStdCol::OldStandard),
                        cell(FeeStdCol::OldCharged), cell(FeeStdCol::AdjustDate), cell(FeeStdCol::NewStandard),
                        cell(FeeStdCol::NewCharged), key.value(0), key.value(1)});
    }
    d.attachments = listedAttachments();
    // The attachments, lines and header last read or saved go along with the present ones, so the
    // service receives both the stored state this window knows and the new one.
    d.listedAttachments = storedAttachmentsListed();
    d.listedLines = listedLines_;
    d.listedHeader = listedHeader_;
    if (const auto refusal = service_.checkFeeStandard(d)) {
        s_.messages().plain(this, refusal->message);
        focusField(refusal->focus);
        return;
    }
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered, platform::programTitle()).run([&] {
        // 调整金额 is the amount typed, read once here; one the database
        // would not keep exactly stops the save with the overflow error (6).
        d.amount = adjustedAmount();
        platform::WaitCursor hourglass;
        const SavedSignoff saved = service_.saveFeeStandard(d);
        // What was just stored becomes the known state for the next save. Clearing the hint has
        // the same purpose: it no longer equals the placeholder, so the next save sends the number
        // and not an empty one.
        listedLines_ = saved.feeLines;
        listedHeader_ = saved.feeHeader;
        hint_->clear();
        listSaved(saved, saved.number + u'(' + d.typeDetail + u')');
        // Only a sheet created by this save takes its item and nature from the lists. On a later
        // save the two boxes already hold the stored texts, and the lists may have been moved
        // since.
        if (saved.created) {
            Text5->setText(Combo2->currentText());
            Text6->setText(Combo5->currentText());
        }
        Text5->show();
        Text6->show();
        setOptionsEnabled(false);
        setActions(true, true, true, false);
    });
}

// The key is one state character followed by the sheet's ID: a state and 57 loads sheet 57. An
// empty key, or one whose rest is no number, loads nothing and ends with a cleared sheet and all
// actions off.
void frmKRP收费标准调整签报::显示签报单(const QString& key)
{
    const QChar state = key.isEmpty() ? QChar() : key.at(0);
    clearSheet();
    showOverSheet(nullptr);
    showVoidStamp(false);
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    bool ok = false;
    const qint64 id = key.mid(1).toLongLong(&ok);
    const auto sheet = ok ? service_.loadFeeStandard(id) : std::nullopt;
    listedLines_ = sheet ? sheet->listedLines : QList<ListedFeeLine>();
    listedHeader_ = sheet ? sheet->listedHeader : QVariantList();
    if (!sheet) {
        setActions(false, false, false, false);
        return;
    }
    // This has to come before the fields below are filled, as it would wipe them otherwise.
    chooseStoredEstate(sheet->estate);   // clears the sheet again and lists the estate's households
    number_->setText(sheet->number);
    hint_->clear();
    reason_->setPlainText(sheet->reason);
    date_->setDate(sheet->drafted);
    setActionsForState(state);
    // Looked up by caption; a stored text that matches none of the three leaves the option chosen
    // before.
    for (QRadioButton* o : Option3)
        if (o->text() == sheet->typeDetail) {
            o->setChecked(true);
            break;
        }
    (sheet->method == Option1->text() ? Option1 : Option2)->setChecked(true);
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    for (QRadioButton* o : Option3)
        o->setEnabled(false);
    // The box takes the stored text even when the list no longer offers that item. In that case
    // the list keeps its old choice, and saveSheet still stores the right item because it reads
    // the shown box.
    Text5->setText(sheet->itemEntry);
    if (const int i = Combo2->findText(sheet->itemEntry, Qt::MatchExactly); i >= 0)
        Combo2->setCurrentIndex(i);
    Text6->setText(sheet->natureEntry);
    if (const int i = Combo5->findText(sheet->natureEntry, Qt::MatchExactly); i >= 0)
        Combo5->setCurrentIndex(i);
    Text5->show();
    Text6->show();
    DTPicker1->setDate(sheet->adjustDate);
    if (const int i = Combo3->findText(sheet->precision, Qt::MatchExactly); i >= 0)
        Combo3->setCurrentIndex(i);
    Text4->setText(sheet->amountText);
    clearGrid();
    for (const FeeStandardLine& l : sheet->lines)
        appendLine(l);
    listAttachments(sheet->attachments);
    listTag_ = u"BC"_s;
}

} // namespace signoff
