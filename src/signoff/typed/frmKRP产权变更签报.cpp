/*
 * Drafts a household-change sign-off, with natureChange() choosing between two layouts of the same
 * window class. Data runs from the estate list to the room tree, from a clicked room to its
 * current standards, and from there, with the hand-edited new standards, into one draft that is
 * checked, saved and then given its attachments. The new standards are edited through a combo box
 * and a text box laid over the active cell. Both share editRow_ and editCol_, which must point at
 * the new cell before an editor's content changes. Loading and saving steps show their failures
 * through errors_.
 */
#include "signoff/typed/frmKRP产权变更签报.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace signoff::typed {

namespace {

// The columns of the room's standards now (current_).
enum class CurrentStdCol { No, Item, Standard, Charged, StartDate };
// The enumerators' order is the column index, No being 0 and StartDate 4, so it has to follow the
// order of the headings in the format string set on current_.
constexpr int column(CurrentStdCol c) { return int(c); }
// The columns of the standards after the change (new_), edited in place.
enum class NewStdCol { No, Item, Standard, Charged };
constexpr int column(NewStdCol c) { return int(c); }

// The object name matters at run time: showRefusal looks up the control that takes the focus by
// this name.
QLineEdit* lineEdit(QWidget* parent, const QString& name, bool readOnly = false)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    return box;
}

QDateEdit* datePicker(QWidget* parent, const QString& name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    return picker;
}

QLabel* redLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(u"color: red"_s);
    return label;
}

// Tree nodes carry their kind in the first letter of their key: room 57 is stored as "S57", a
// building with the same id as "L57". TreeView1_NodeClick tells them apart by this prefix.
const QString roomKeyPrefix = u"S"_s;

} // namespace

// Controls that belong to one layout are created only in its branch, so code that uses them has to
// ask natureChange() or test the pointer first. Signals are connected once all controls exist, and
// Form_Load comes last because it writes into them.
frmKRP产权变更签报::frmKRP产权变更签报(shell::Session& session, const QString& typeCode, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, platform::programTitle())),
      typeCode_(typeCode), service_(session.db(), session.user, session.clock())
{
    const bool nature = natureChange();
    setObjectName(nature ? u"frmKRP房屋性质变更签报"_s : u"frmKRP产权变更签报"_s);
    setWindowTitle(nature ? u"房屋性质变更（公房出售）签报"_s : u"产权变更签报"_s);

    auto* Frame1 = new QGroupBox(u"室选择"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    auto* estateLabel = new QLabel(u"小区"_s, Frame1);
    estateLabel->setStyleSheet(u"color: blue"_s);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(u"Combo1"_s);
    TreeView1 = new QTreeWidget(Frame1);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    auto* left = new QGridLayout(Frame1);
    left->addWidget(estateLabel, 0, 0);
    left->addWidget(Combo1, 0, 1);
    left->addWidget(TreeView1, 1, 0, 1, 2);

    auto* Frame2 = new QFrame(this);
    Frame2->setObjectName(u"Frame2"_s);
    auto* g = new QGridLayout(Frame2);
    int row = 0;
    // The same object name can mean different controls in the two layouts: Text1 is the number box
    // for a nature change but the reason box for a property change. A focus name in a refusal
    // therefore has to fit the draft's type code.
    number_ = lineEdit(Frame2, nature ? u"Text1"_s : u"Text5"_s, true);
    g->addWidget(new QLabel(u"签报文号"_s, Frame2), row, 0);
    g->addWidget(number_, row++, 1, 1, 3);
    room_ = new QLabel(Frame2);
    room_->setObjectName(nature ? u"Label2"_s : u"Label4"_s);
    g->addWidget(room_, row++, 0, 1, 4);
    reason_ = new QPlainTextEdit(Frame2);
    reason_->setObjectName(nature ? u"Text10"_s : u"Text1"_s);
    reason_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reason_->setMaximumHeight(70);
    g->addWidget(new QLabel(u"事由"_s, Frame2), row, 0);
    g->addWidget(reason_, row++, 1, 1, 3);
    Text3 = lineEdit(Frame2, u"Text3"_s, true);
    // A nature change keeps the household, so this box is read-only there and TreeView1_NodeClick
    // copies the current name into it. For a property change the user types the new household
    // here.
    newName_ = lineEdit(Frame2, nature ? u"Text6"_s : u"Text4"_s, nature);
    current_ = new platform::FlexGrid(Frame2);
    new_ = new platform::FlexGrid(Frame2);
    current_->setObjectName(nature ? u"MSFlexGrid1"_s : u"MSFlexGrid3"_s);
    new_->setObjectName(nature ? u"MSFlexGrid2"_s : u"MSFlexGrid1"_s);
    // Two rows with one fixed give the heading and a single blank data row. In new_ that blank row
    // is where the first fee item is entered.
    for (platform::FlexGrid* grid : {current_, new_}) {
        grid->setRows(2);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
    }
    current_->setFormatString(u"<序号|<收费项目|>标准金额|>实收金额|>起收日期"_s);
    new_->setFormatString(nature ? u"<序号|<收费项目  |>标准金额  |>实收金额  "_s
                                 : u"<序号|<收费项目       |>标准金额       |>实收金额       "_s);
    DTPicker1 = datePicker(Frame2, u"DTPicker1"_s);
    if (nature) {
        g->addWidget(new QLabel(u"住户名称"_s, Frame2), row, 0);
        g->addWidget(Text3, row, 1);
        g->addWidget(new QLabel(u"住户名称"_s, Frame2), row, 2);
        g->addWidget(newName_, row++, 3);
        oldNatureBox_ = lineEdit(Frame2, u"Text4"_s, true);
        Combo2 = new QComboBox(Frame2);
        Combo2->setObjectName(u"Combo2"_s);
        g->addWidget(new QLabel(u"原房屋性质"_s, Frame2), row, 0);
        g->addWidget(oldNatureBox_, row, 1);
        g->addWidget(new QLabel(u"新房屋性质"_s, Frame2), row, 2);
        g->addWidget(Combo2, row++, 3);
        // Side by side at least as wide as the design draws them, so their
        // columns fit.
        // (as wide as their columns, where this grid's cell margins make
        // them a few pixels wider than the design's).
        for (const auto& [grid, twips] : {std::pair{current_, 3825}, std::pair{new_, 3585}})
            grid->setMinimumWidth(std::max(platform::twipsToPixels(this, twips),
                                           grid->horizontalHeader()->length() + 2 * grid->frameWidth()));
        auto* grids = new QHBoxLayout;
        // The stretch factors repeat the minimum widths in twips, so extra width is shared 3825 to
        // 3585, about 52 to 48 percent, and the grids keep their proportion when the window grows.
        grids->addWidget(current_, 3825);
        grids->addWidget(new_, 3585);
        g->addLayout(grids, row++, 0, 1, 4);
        changeDate_ = datePicker(Frame2, u"DTPicker2"_s);
        auto* label = new QLabel(u"附件清单"_s, Frame2);
        label->setObjectName(u"Label5"_s);
        g->addWidget(label, row, 0);
        g->addWidget(redLabel(u"调整日期"_s, Frame2), row, 2);
        g->addWidget(changeDate_, row++, 3);
    } else {
        moveOut_ = datePicker(Frame2, u"DTPicker3"_s);
        g->addWidget(new QLabel(u"原业户名称"_s, Frame2), row, 0);
        g->addWidget(Text3, row, 1);
        g->addWidget(redLabel(u"迁出日期"_s, Frame2), row, 2);
        g->addWidget(moveOut_, row++, 3);
        g->addWidget(current_, row++, 0, 1, 4);
        workUnit_ = lineEdit(Frame2, u"Text9"_s);
        g->addWidget(new QLabel(u"新业户姓名"_s, Frame2), row, 0);
        g->addWidget(newName_, row, 1);
        g->addWidget(new QLabel(u"工作单位"_s, Frame2), row, 2);
        g->addWidget(workUnit_, row++, 3);
        phone_ = lineEdit(Frame2, u"Text8"_s);
        idCard_ = lineEdit(Frame2, u"Text7"_s);
        g->addWidget(new QLabel(u"联系电话"_s, Frame2), row, 0);
        g->addWidget(phone_, row, 1);
        g->addWidget(new QLabel(u"身 份 证"_s, Frame2), row, 2);
        g->addWidget(idCard_, row++, 3);
        platform::limitToColumns(u"签报业主表"_s, {{newName_, u"新业户"_s}, {workUnit_, u"工作单位"_s},
                                                {phone_, u"联系电话"_s}, {idCard_, u"身份证"_s}});
        purchase_ = datePicker(Frame2, u"DTPicker5"_s);
        moveIn_ = datePicker(Frame2, u"DTPicker2"_s);
        chargeStart_ = datePicker(Frame2, u"DTPicker4"_s);
        auto* dates = new QHBoxLayout;
        dates->addWidget(new QLabel(u"购房日期"_s, Frame2));
        dates->addWidget(purchase_);
        dates->addWidget(new QLabel(u"进户日期"_s, Frame2));
        dates->addWidget(moveIn_);
        dates->addWidget(redLabel(u"起收日期"_s, Frame2));
        dates->addWidget(chargeStart_);
        g->addLayout(dates, row++, 0, 1, 4);
        g->addWidget(new_, row++, 0, 1, 4);
        auto* label = new QLabel(u"附件清单"_s, Frame2);
        label->setObjectName(u"Label2"_s);
        g->addWidget(label, row++, 0);
    }
    Check1 = new QCheckBox(u"签报附件"_s, Frame2);
    Check1->setObjectName(u"Check1"_s);
    Command3 = new QPushButton(u"添加附件"_s, Frame2);
    Command3->setObjectName(u"Command3"_s);
    attachmentList_ = new QListWidget(Frame2);
    attachmentList_->setObjectName(u"lstAttachments"_s);
    attachmentList_->setMaximumHeight(50);
    g->addWidget(Check1, row, 0);
    g->addWidget(attachmentList_, row, 1, 1, 2);
    g->addWidget(Command3, row++, 3);
    drafter_ = lineEdit(Frame2, nature ? u"Text7"_s : u"Text6"_s, true);
    g->addWidget(new QLabel(u"拟稿人"_s, Frame2), row, 0);
    g->addWidget(drafter_, row, 1);
    g->addWidget(new QLabel(u"拟稿日期"_s, Frame2), row, 2);
    g->addWidget(DTPicker1, row++, 3);
    Command1 = new QPushButton(u"确定"_s, Frame2);
    Command1->setObjectName(u"Command1"_s);
    Command2 = new QPushButton(u"取消"_s, Frame2);
    Command2->setObjectName(u"Command2"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    g->addLayout(buttons, row++, 0, 1, 4);

    // The new-standards grid's two editors lie over its cells.
    Combo5 = new QComboBox(Frame2);
    Combo5->setObjectName(u"Combo5"_s);
    // Only an editable box has an inner line edit, which is why lineEdit() is tested for null
    // before each use.
    Combo5->setEditable(nature);
    platform::chooseOnly(Combo5);
    Combo5->hide();
    Text2 = new QLineEdit(Frame2);
    Text2->setObjectName(u"Text2"_s);
    Text2->setStyleSheet(u"background-color: rgb(255, 255, 192)"_s);
    Text2->hide();
    shell::attachDecimalKeyFilter(s_, Text2);
    Combo5->installEventFilter(this);
    if (Combo5->lineEdit())   // the editable box takes its keys in its edit field
        Combo5->lineEdit()->installEventFilter(this);
    Text2->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame1, 2);
    layout->addWidget(Frame2, 5);
    resize(nature ? 700 : 680, nature ? 460 : 560);

    // activated fires on a user's choice only, so filling the list in Form_Load and resetting it
    // to -1 there does not load any buildings.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    platform::onNodeChosen(TreeView1, this, [this](QTreeWidgetItem* n) { TreeView1_NodeClick(n); });
    // Only a click on a cell (or Enter on it) opens an editor there; moving
    // the current cell by key or drag opens none.
    connect(new_, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { grid_Click(row, col); });
    // Unlike activated, currentIndexChanged also fires when code fills the list or sets the index.
    // Combo5_Click relies on filling_ to ignore those changes.
    connect(Combo5, &QComboBox::currentIndexChanged, this, [this] { Combo5_Click(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Form_Load();
}

// The dates are set outside errors_.run, so they hold today even when a query fails. Inside it,
// the first failing query skips the steps after it.
void frmKRP产权变更签报::Form_Load()
{
    const QDate today = s_.clock().today();
    // The loop names the pickers of both layouts; those the current layout did not create are null
    // and are passed over.
    for (QDateEdit* picker : {DTPicker1, moveOut_, purchase_, moveIn_, chargeStart_, changeDate_})
        if (picker)
            picker->setDate(today);
    errors_.run([&] {
        TreeView1->clear();
        for (const Estate& e : service_.userEstates())
            Combo1->addItem(e.entry());
        // Qt selects the first entry when items are added to an empty box. Going back to -1 leaves
        // no estate chosen until the user picks one, and draft() then hands over an empty entry.
        Combo1->setCurrentIndex(-1);
        number_->clear();
        // The drafter is the user's name as the operator list holds it.
        drafter_->setText(service_.userName());
        if (Combo2) {
            Combo2->addItems(service_.houseNatures());
            Combo2->setCurrentIndex(-1);
        }
    });
}

void frmKRP产权变更签报::activated()
{
    // The house-nature change starts both its dates again at today on each
    // switch to the window.
    if (natureChange()) {
        const QDate today = s_.clock().today();
        DTPicker1->setDate(today);
        changeDate_->setDate(today);
    }
    // The focus goes to the reason on each activation, in both layouts.
    reason_->setFocus();
}

// Only the tree is rebuilt here. roomKey_, the name and the current standards keep the last
// clicked room until another room is clicked. The tree is cleared before the query, so a failed
// load leaves it empty rather than showing another estate's rooms.
void frmKRP产权变更签报::Combo1_Click()
{
    errors_.run([&] {
        TreeView1->clear();
        for (const BuildingNode& b : service_.buildings(estateCodeOf(Combo1->currentText()))) {
            auto* building = new QTreeWidgetItem(TreeView1, {b.address});
            building->setData(0, Qt::UserRole, u"L"_s + QString::number(b.buildingId));
            for (const RoomNode& r : b.rooms) {
                auto* room = new QTreeWidgetItem(building, {r.text});
                room->setData(0, Qt::UserRole, roomKeyPrefix + QString::number(r.roomId));
            }
        }
    });
}

// Takes over a clicked room: its label, household name, key and current standards. A click on a
// building, or a null node, yields no "S" key and changes nothing.
void frmKRP产权变更签报::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    const QString key = node ? node->data(0, Qt::UserRole).toString() : QString();
    if (!key.startsWith(roomKeyPrefix) || !node->parent())
        return;
    errors_.run([&] {
        const QString text = node->text(0);
        room_->setText(node->parent()->text(0) + text);
        // The household's name is what follows the first blank: in "101室 甲" the blank is at index
        // 4, so mid(5) gives "甲". Without a blank indexOf returns -1 and the whole text is taken.
        Text3->setText(text.mid(text.indexOf(u' ') + 1));
        // Drops the one-letter prefix, so "S57" becomes "57", the plain id that both the query and
        // the draft use.
        roomKey_ = key.mid(1);
        const RoomStandards standards = service_.roomStandards(roomKey_.toLongLong(), typeCode_);
        if (natureChange()) {
            // The stored value is kept apart from the text shown. When the room has no nature the
            // box displays a notice, while oldNature_ stays empty and the notice never reaches the
            // draft.
            oldNature_ = standards.nature;
            oldNatureBox_->setText(standards.nature.isEmpty() ? texts::noNature : standards.nature);
            newName_->setText(Text3->text());
        }
        // One row is the heading alone, so the previous room's standards are gone before new ones
        // are appended. A room without standards leaves only the heading, and draft() then
        // collects no old standards.
        current_->setRows(1);
        for (qsizetype i = 0; i < standards.rows.size(); ++i) {
            const int r = current_->rows();
            current_->setRows(r + 1);
            current_->setTextMatrix(r, column(CurrentStdCol::No), QString::number(r));
            // The four texts of a row come in the order item, standard, charged, start date, which
            // is the order of CurrentStdCol from Item on: indexes 0 to 3 land in columns 1 to 4.
            for (int c = 0; c < 4; ++c)
                current_->setTextMatrix(r, column(CurrentStdCol::Item) + c, standards.rows[i][c]);
        }
        shell::AutoFitGridColumns(*current_);
    });
}

// ---------------------------------------------------------------------------
// The new-standards grid's editor

void frmKRP产权变更签报::placeOver(QWidget* editor, int row, int col, bool fullHeight)
{
    // visualRect answers in viewport coordinates, but the editor is a child of Frame2, so the
    // corner has to be mapped. mapTo needs an ancestor of the viewport, so the grid must stay
    // inside the editor's parent.
    const QRect cell = new_->visualRect(new_->gridModel()->index(row, col));
    const QPoint at = new_->viewport()->mapTo(editor->parentWidget(), cell.topLeft());
    // The amount box fills the cell's height; the combo box takes its own preferred height
    // instead, whatever the row's height is.
    editor->setGeometry(at.x(), at.y(), cell.width(), fullHeight ? cell.height() : editor->sizeHint().height());
    editor->raise();
}

// Loads the fee items afresh and opens the list over the cell. The box is already visible while it
// is filled, so filling_ has to be true first: addItems on the emptied box selects the first item,
// and Combo5_Click would write it into the cell.
void frmKRP产权变更签报::openFeeItems(int row, int col)
{
    editRow_ = row;
    editCol_ = col;
    Combo5->show();
    filling_ = true;
    Combo5->clear();
    placeOver(Combo5, row, col, false);
    try {
        Combo5->addItems(service_.feeItems());
    } catch (const platform::AppError&) {
        // The list is no longer being filled, whatever stopped it.
        filling_ = false;
        throw;
    }
    const QString cell = new_->textMatrix(row, col);
    // An empty cell opens with nothing selected, and so does a text that is not in the list,
    // because findText then returns -1.
    Combo5->setCurrentIndex(cell.isEmpty() ? -1 : Combo5->findText(cell, Qt::MatchExactly));
    filling_ = false;
    Combo5->setFocus();
}

// The order matters: setText triggers Text2_Change, which writes to editRow_ and editCol_ when the
// box is visible. With the position set later, the new text would land in the cell edited before.
void frmKRP产权变更签报::openAmount(int row, int col, const QString& text)
{
    editRow_ = row;
    editCol_ = col;
    Text2->show();
    placeOver(Text2, row, col, true);
    Text2->setText(text);
    Text2->selectAll();
    Text2->setFocus();
}

// Closes whichever editor is open, then opens the one that suits the clicked column; the number
// column opens none. Nothing can be edited until a room with a household name has been chosen.
void frmKRP产权变更签报::grid_Click(int row, int col)
{
    Combo5->hide();
    Text2->hide();
    errors_.run([&] {
        if (Text3->text().isEmpty()) {
            s_.messages().plain(this, texts::chooseHousehold);
            return;
        }
        new_->setRow(row);
        new_->setCol(col);
        // Row numbers are written when a row is first used, so an untouched row has none.
        new_->setTextMatrix(row, column(NewStdCol::No), QString::number(row));
        if (col == column(NewStdCol::Item))
            openFeeItems(row, col);
        else if (col == column(NewStdCol::Standard) || col == column(NewStdCol::Charged))
            openAmount(row, col, amountText(new_->textMatrix(row, col)));
    });
}

// A choice from the list goes into the cell at once, without waiting for Enter. Changes made while
// the list is being filled, while the box is hidden or when nothing is selected are ignored.
void frmKRP产权变更签报::Combo5_Click()
{
    if (filling_ || !Combo5->isVisible() || Combo5->currentIndex() < 0)
        return;
    new_->setTextMatrix(editRow_, editCol_, Combo5->currentText());
}

// Enter in the fee item box closes it and moves on to the standard amount of the same row, whether
// or not an item was written.
void frmKRP产权变更签报::Combo5_Enter()
{
    Combo5->hide();
    // Text typed into the box that is no list item is never written.
    if (Combo5->currentIndex() >= 0 && Combo5->itemText(Combo5->currentIndex()) == Combo5->currentText())
        new_->setTextMatrix(editRow_, editCol_, Combo5->currentText());
    new_->setRow(editRow_);
    new_->setCol(column(NewStdCol::Standard));
    // The cell's text is passed on unformatted, because amountText can raise the overflow error
    // and there is no errors_.run around this call. Text2_Enter formats the amount later.
    openAmount(editRow_, column(NewStdCol::Standard), new_->textMatrix(editRow_, column(NewStdCol::Standard)));
}

// Copies the amount into its cell with each change. For a property change the cell shows the
// formatted value, so typing 12.5 puts 12.50 there while the box keeps 12.5; for a nature change
// the cell holds the raw text until Enter.
void frmKRP产权变更签报::Text2_Change()
{
    if (!Text2->isVisible())
        return;
    try {
        fillAmountCell(natureChange() ? Text2->text() : amountText(Text2->text()));
    } catch (const platform::AppError& e) {
        // An amount beyond the range stays in the cell as typed, where the
        // save refuses it again.
        fillAmountCell(Text2->text());
        errors_.show(e);
    }
}

void frmKRP产权变更签报::fillAmountCell(const QString& text)
{
    new_->setTextMatrix(editRow_, editCol_, text);
}

// Enter leads from the standard amount to the charged amount, and from there to the fee item of
// the next row. An amount beyond the range throws in the first step, so the editor stays open on
// the same cell.
void frmKRP产权变更签报::Text2_Enter()
{
    errors_.run([&] {
        fillAmountCell(amountText(Text2->text()));
        const int row = editRow_;
        if (editCol_ == column(NewStdCol::Standard)) {
            Combo5->hide();
            new_->setRow(row);
            new_->setCol(column(NewStdCol::Charged));
            openAmount(row, column(NewStdCol::Charged), amountText(new_->textMatrix(row, column(NewStdCol::Charged))));
            return;
        }
        Text2->hide();
        // Leaving the last row adds another: with a heading and one data row, rows() is 2 and row
        // 1 is the last, so the grid grows to 3 and entry goes on in row 2.
        if (row == new_->rows() - 1)
            new_->setRows(new_->rows() + 1);
        new_->setRow(row + 1);
        new_->setCol(column(NewStdCol::Item));
        new_->setTextMatrix(row + 1, column(NewStdCol::No), QString::number(row + 1));
        openFeeItems(row + 1, column(NewStdCol::Item));
    });
}

// Handles Enter from the main keys and the number pad for the overlaid editors. An editable combo
// box receives its keys in the inner line edit, so both objects are compared. Returning true ends
// the key's handling here; other events go on to the base class.
bool frmKRP产权变更签报::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Combo5 || (Combo5->lineEdit() && watched == Combo5->lineEdit())) {
                Combo5_Enter();
                return true;
            }
            if (watched == Text2) {
                Text2_Enter();
                return true;
            }
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Save, cancel, attachments

HouseholdChangeDraft frmKRP产权变更签报::draft() const
{
    // Fields that belong to the other layout keep their defaults, so their texts are empty and
    // their dates invalid.
    HouseholdChangeDraft d;
    d.typeCode = typeCode_;
    // Index -1 means that nothing is chosen and gives an empty entry.
    d.estateEntry = Combo1->currentIndex() >= 0 ? Combo1->itemText(Combo1->currentIndex()) : QString();
    d.reason = platform::storedText(reason_);
    d.roomKey = roomKey_;
    d.oldHousehold = Text3->text();
    d.newHousehold = newName_->text();
    d.drafter = drafter_->text();
    d.draftDate = DTPicker1->date();
    if (natureChange()) {
        d.oldNature = oldNature_;
        d.newNature = Combo2->currentIndex() >= 0 ? Combo2->itemText(Combo2->currentIndex()) : QString();
        d.changeDate = changeDate_->date();
    } else {
        d.phone = phone_->text();
        d.workUnit = workUnit_->text();
        d.idCard = idCard_->text();
        d.purchaseDate = purchase_->date();
        d.moveInDate = moveIn_->date();
        d.chargeStartDate = chargeStart_->date();
        d.moveOutDate = moveOut_->date();
    }
    for (int r = 1; r < current_->rows(); ++r)
        d.oldStandards.append({.item = current_->textMatrix(r, column(CurrentStdCol::Item)),
                               .standard = current_->textMatrix(r, column(CurrentStdCol::Standard)),
                               .charged = current_->textMatrix(r, column(CurrentStdCol::Charged)),
                               .startDate = current_->textMatrix(r, column(CurrentStdCol::StartDate))});
    // Row 0 is the heading. Nothing is filtered here, so the blank row that Text2_Enter opens
    // after the last charged amount goes along too, together with the grid's current row.
    for (int r = 1; r < new_->rows(); ++r)
        d.newStandards.append({.item = new_->textMatrix(r, column(NewStdCol::Item)),
                               .standard = new_->textMatrix(r, column(NewStdCol::Standard)),
                               .charged = new_->textMatrix(r, column(NewStdCol::Charged))});
    d.newGridCurrentRow = new_->row();
    return d;
}

// The focus name is searched among all descendants of the window. A name that no control in this
// layout bears leaves the focus where it is.
void frmKRP产权变更签报::showRefusal(const Refusal& refusal)
{
    if (refusal.informative)
        s_.messages().info(this, refusal.text, u"提示"_s);
    else
        s_.messages().plain(this, refusal.text);
    if (!refusal.focus.isEmpty())
        if (auto* w = findChild<QWidget*>(refusal.focus))
            w->setFocus();
}

void frmKRP产权变更签报::Command1_Click()
{
    // The draft is taken once, so the save stores exactly the values that were checked, whatever
    // the controls show by then.
    const HouseholdChangeDraft d = draft();
    if (const auto refusal = service_.check(d)) {
        showRefusal(*refusal);
        return;
    }
    // Files are chosen before the save: nothing waits for the user while
    // the save's transaction is open.
    if (Check1->isChecked() && pendingFiles_.isEmpty())
        Command3_Click();
    QString number;
    // A refusal: its own words in the program's box; any other failure: the window's error box.
    const platform::ErrorReport report =
        errors_.withLook<platform::RuleError>({platform::ErrorForm::Description, platform::programTitle()});
    // A failed save leaves the window open with its input, so the user can correct it and try
    // again. The number box may then still show a number that was taken during the attempt.
    if (!report.run([&] { number = service_.save(d, [this](const QString& n) { number_->setText(n); }); }))
        return;
    QString done = texts::saved;
    if (!pendingFiles_.isEmpty()) {
        try {
            service_.addAttachments(number, pendingFiles_);
        } catch (const platform::AppError& e) {
            // The sign-off stays saved; the closing message says its files were not.
            errors_.as(platform::ErrorLook(platform::ErrorForm::Numbered)).show(e);
            done = texts::savedWithoutAttachments;
        }
    }
    s_.messages().plain(this, done);
    // The window closes even when the attachments failed, because the sign-off is already stored
    // and another click on the button would draft a second one.
    close();
}

void frmKRP产权变更签报::Command2_Click()
{
    // Attachments are stored only with a saved sign-off, which closes this
    // window; the files chosen so far are simply dropped.
    pendingFiles_.clear();
    close();
}

// Only collects paths; the files are stored by Command1_Click once the sign-off has its number. An
// empty choice changes nothing.
void frmKRP产权变更签报::Command3_Click()
{
    platform::FileDialogRequest request;
    request.filter = u"所有文件 (*)"_s;
    QStringList paths;
    const platform::ErrorReport report = errors_.as(platform::ErrorLook(platform::ErrorForm::Numbered));
    if (!report.run([&] { paths = s_.fileDialogs().chooseFiles(this, request); }))
        return;
    for (const QString& path : paths) {
        // A path already collected is skipped. The comparison is on the full path, so files of the
        // same name from two folders are both kept and look alike in the list.
        if (pendingFiles_.contains(path))
            continue;
        pendingFiles_.append(path);
        // Shows the part after the last separator of either kind: in "C:/docs/plan.pdf" it is at
        // index 7, so the list shows "plan.pdf". With no separator, -1 + 1 gives 0 and the whole
        // text is shown.
        attachmentList_->addItem(path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1));
    }
}

void frmKRP产权变更签报::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    // A window can be shown more than once, for instance after being hidden. Centring it only the
    // first time keeps the place the user has moved it to.
    if (!centred_) {
        centred_ = true;
        shell::CenterFormInMdi(this);
    }
}

} // namespace signoff::typed
