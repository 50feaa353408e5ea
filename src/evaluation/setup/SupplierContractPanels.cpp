/*
 * Lets the user list the suppliers or contracts a system evaluates, with one class for both kinds
 * and kind_ choosing control names, service calls and cell contents. Loading fills the grid; a
 * click on a cell lays a combo box over it, and a pick goes into the grid as text only. Confirming
 * gathers the rows from those texts, saves them and reads them back, while a deletion goes to the
 * service at once. The add button also tells whether adding is under way, and many handlers branch
 * on that.
 */
#include "evaluation/setup/SupplierContractPanels.h"

#include "evaluation/setup/SetupAccess.h"
#include "platform/core/AppError.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace evaluation::setup {

namespace {
// The supplier and contract grids' columns: the kind (supplier category or
// contract type), the object, and hidden, the row's key.
enum class PickerCol { Number, First, Second, Id };
// The enumerators are grid column indexes, so their order must match the columns of the format
// string in the constructor.
constexpr int col(PickerCol c) { return int(c); }
} // namespace

PickerPanel::PickerPanel(shell::Session& session, Kind kind, QWidget* parent)
    : ObjectPanelBase(session, kind == Kind::Supplier ? u"supplierPanel"_s : u"contractPanel"_s, QString(), parent),
      kind_(kind)
{
    const bool supplier = kind == Kind::Supplier;
    auto* layout = new QVBoxLayout(this);
    auto* title = platform::named(new QLabel(supplier ? u"供方"_s : u"合同"_s, this),
                                  supplier ? u"Label1(7)"_s : u"Label1(9)"_s);
    title->setFont(QFont(u"微软雅黑"_s, 15, QFont::Bold));
    layout->addWidget(title);
    grid_ = platform::namedControl<platform::FlexGrid>(this, supplier ? u"MSFlexGrid3"_s : u"MSFlexGrid4"_s);
    grid_->setFont(QFont(u"微软雅黑"_s, 9));
    // Each bar starts a new column and "<" aligns it left. The last, untitled one is the key
    // column, hidden by the zero width below.
    grid_->setFormatString(
        u"序  |<供方类别              |<供方名称                                            |"_s);
    grid_->setColWidth(col(PickerCol::Id), 0);
    // Only the heading row remains. Data rows therefore start at 1, and rows() of 1 means an empty
    // list throughout this class.
    grid_->setRows(1);
    layout->addWidget(grid_, 1);
    auto* bar = new QHBoxLayout;
    add_ = platform::namedButton(this, supplier ? u"Command14"_s : u"Command15"_s, addCaption());
    confirm_ = platform::namedButton(this, supplier ? u"Command13"_s : u"Command16"_s, u"确定"_s);
    delete_ = platform::namedButton(this, supplier ? u"Command12"_s : u"Command17"_s, u"删除"_s);
    bar->addStretch(1);
    bar->addWidget(add_);
    bar->addWidget(confirm_);
    bar->addWidget(delete_);
    bar->addStretch(1);
    layout->addLayout(bar);
    confirm_->setEnabled(false);
    delete_->setEnabled(false);
    // The two boxes are in no layout, because placeOver puts them over a cell when one is opened.
    first_ = platform::namedControl<QComboBox>(this, supplier ? u"Combo6"_s : u"Combo8"_s);
    second_ = platform::namedControl<QComboBox>(this, supplier ? u"Combo4"_s : u"Combo10"_s);
    first_->hide();
    second_->hide();

    // activated comes only from a choice by the user, not from setCurrentIndex. Code that selects
    // an entry itself must therefore call firstPicked to fill the second box.
    connect(first_, &QComboBox::activated, this, [this] { firstPicked(); });
    connect(second_, &QComboBox::activated, this, [this] { secondPicked(); });
    // A picker belongs to the cell it was opened over: choosing another row
    // puts it away; a click on a cell, or Enter, opens the cell's own.
    connect(grid_, &platform::FlexGrid::rowChosen, this, [this] { hidePickers(); });
    connect(grid_, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { gridClicked(row, col); });
    connect(add_, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(confirm_, &QPushButton::clicked, this, [this] { confirmClicked(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteClicked(); });
}

void PickerPanel::loadFirstPicker()
{
    errors_.run([&] {
        first_->clear();
        // The entry's text is what the cell shows; its code travels as item data, from which
        // firstPicked asks for the second list.
        const QList<ListEntry> entries =
            kind_ == Kind::Supplier ? service_.supplierCategories() : service_.contractTypes();
        for (const ListEntry& e : entries)
            first_->addItem(e.text, e.code);
        // Qt selects the first entry added to an empty box, so the choice is taken back to leave
        // none made.
        first_->setCurrentIndex(-1);
    });
}

// Leaves the grid hidden. The caller must show it again, through finishLoad or, after an error, in
// its catch block.
void PickerPanel::fillRows(const QList<EvaluatedObject>& objects)
{
    grid_->hide();
    grid_->setRows(1);
    for (const EvaluatedObject& o : objects) {
        appendEmptyRow();
        const int r = lastRow();
        grid_->setTextMatrix(r, col(PickerCol::Number), QString::number(r));
        if (kind_ == Kind::Supplier) {
            // gridClicked finds the picker entry again by exactly this text, so the cell and the
            // entries of first_ must be written alike.
            grid_->setTextMatrix(r, col(PickerCol::First), o.groupCode + u' ' + o.groupName);
            grid_->setTextMatrix(r, col(PickerCol::Second), o.code + u' ' + o.name);
        } else {
            // A contract row holds the bare code in the first cell, which confirmClicked writes
            // back unchanged.
            grid_->setTextMatrix(r, col(PickerCol::First), o.code);
            grid_->setTextMatrix(r, col(PickerCol::Second), o.name);
        }
        setRowObject(r, o);
        widenRow(r);
    }
}

// An empty list goes straight into adding, with confirming possible at once. Otherwise both
// buttons wait until a cell is opened.
void PickerPanel::finishLoad()
{
    if (grid_->rows() <= 1) {
        beginAdding(add_, first_, col(PickerCol::First), false);
        confirm_->setEnabled(true);
        delete_->setEnabled(false);
    } else {
        confirm_->setEnabled(false);
        delete_->setEnabled(false);
    }
    grid_->show();
}

void PickerPanel::考评列表()
{
    loadFirstPicker();
    hidePickers();
    try {
        fillRows(kind_ == Kind::Supplier ? service_.supplierObjects(systemId_) : service_.objects(systemId_));
        // A loaded grid has no pending row.
        add_->setText(addCaption());
        // Has to follow the caption reset above, since for an empty list it begins adding again
        // through the same button.
        finishLoad();
    } catch (const platform::AppError& e) {
        // The grid hidden while it filled is shown again before the box.
        grid_->show();
        errors_.show(e);
    }
}

void PickerPanel::hidePickers()
{
    first_->hide();
    second_->hide();
}

// An unknown text gives index -1, which clears the choice and returns false.
bool PickerPanel::selectText(QComboBox* box, const QString& text)
{
    const int i = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(i);
    return i >= 0;
}

void PickerPanel::firstPicked()
{
    // The second list depends on the first choice, so the old entries go even when nothing is
    // chosen now.
    second_->clear();
    if (first_->currentIndex() < 0)
        return;
    // The text goes to the grid's current row, since no row is passed in. The second cell keeps
    // its text until another pick replaces it.
    const int row = grid_->row();
    if (row >= 1)
        grid_->setTextMatrix(row, col(PickerCol::First), first_->currentText());
    errors_.run([&] {
        const QString code = first_->currentData().toString();
        if (kind_ == Kind::Supplier) {
            // No code is stored with a supplier entry, because confirmClicked takes it out of the
            // cell text.
            for (const ListEntry& e : service_.suppliers(code))
                second_->addItem(e.text);
        } else {
            second_->addItems(service_.counterparts(code));
        }
        second_->setCurrentIndex(-1);
    });
}

void PickerPanel::secondPicked()
{
    const int row = grid_->row();
    if (row >= 1)
        grid_->setTextMatrix(row, col(PickerCol::Second), second_->currentText());
    // While adding, each finished row starts the next one with the same first text. After picking
    // a supplier of category A in row 3, row 4 opens with A filled in and its first picker
    // showing.
    if (adding(add_)) {
        appendEmptyRow();
        grid_->setCol(col(PickerCol::First));
        grid_->setTextMatrix(lastRow(), col(PickerCol::First), first_->currentText());
        gridClicked(grid_->row(), col(PickerCol::First));
    }
}

void PickerPanel::gridClicked(int row, int column)
{
    hidePickers();
    // Switched off before the tests, so a click on the heading row leaves deleting disabled.
    delete_->setEnabled(false);
    if (row < 1)
        return;
    // Opening a cell of any row but the last ends adding.
    if (row != lastRow() && adding(add_))
        leaveAdding(add_);
    if (column == col(PickerCol::First)) {
        const QString cell = grid_->textMatrix(row, col(PickerCol::First));
        if (!cell.isEmpty()) {
            first_->setCurrentIndex(-1);
            if (selectText(first_, cell))
                firstPicked();
        }
        placeOver(first_, row, col(PickerCol::First), false);
        first_->show();
    } else if (column == col(PickerCol::Second)) {
        const QString firstCell = grid_->textMatrix(row, col(PickerCol::First));
        // The second list cannot be filled without a first choice, so the click is turned into one
        // on the first cell. That call takes the other branch and enables the buttons, so it does
        // not recurse further.
        if (firstCell.isEmpty()) {
            s_.messages().plain(this, u"请先选择供应商类别"_s);
            grid_->setCol(col(PickerCol::First));
            gridClicked(row, col(PickerCol::First));
            return;
        }
        // One second box serves all rows and holds the list of the last first choice. Going from a
        // row of category A to one of category B reloads it; within the same category the query is
        // spared.
        if (first_->currentText() != firstCell && selectText(first_, firstCell))
            firstPicked();
        // Without this, an empty cell would open showing the pick made for another row.
        second_->setCurrentIndex(-1);
        const QString cell = grid_->textMatrix(row, col(PickerCol::Second));
        if (!cell.isEmpty())
            selectText(second_, cell);
        placeOver(second_, row, col(PickerCol::Second), false);
        second_->show();
    }
    confirm_->setEnabled(true);
    delete_->setEnabled(true);
}

void PickerPanel::addClicked()
{
    hidePickers();
    delete_->setEnabled(false);
    // The kinds differ in the button that follows the adding state: confirm_ for suppliers,
    // delete_ for contracts. For suppliers delete_ stays off both ways; for contracts confirm_ is
    // left as it was.
    QPushButton* switched = kind_ == Kind::Supplier ? confirm_ : delete_;
    if (adding(add_)) {
        // Two rows are the heading and a single row being added. Adding is not left then, just as
        // finishLoad begins it for an empty list.
        if (grid_->rows() <= 2)
            return;
        leaveAdding(add_);
        switched->setEnabled(false);
    } else {
        beginAdding(add_, first_, col(PickerCol::First), false);
        switched->setEnabled(true);
    }
}

void PickerPanel::confirmClicked()
{
    // Adding ends before the loop, so only the rows that remain afterwards are gathered.
    if (adding(add_))
        leaveAdding(add_);
    hidePickers();
    QList<ObjectWrite> rows;
    for (int r = 1; r < grid_->rows(); ++r) {
        const QString first = grid_->textMatrix(r, col(PickerCol::First));
        const QString second = grid_->textMatrix(r, col(PickerCol::Second));
        // A supplier's code and name both come out of the second cell, and its category cell is
        // not written. For a contract the first cell is the code, and the second goes through
        // textOrNull.
        if (kind_ == Kind::Supplier)
            rows.append(rowWrite(r, entryCode(second), entryName(second)));
        else
            rows.append(rowWrite(r, first, textOrNull(second)));
    }
    try {
        if (!rows.isEmpty()) {
            // All rows are sent, not only changed ones. If this throws, the grid has not been
            // refilled and still holds the user's entries.
            service_.saveObjects(systemId_, rows);
            // Reading back ties new rows to their saved objects, which deleteClicked needs to tell
            // them from unsaved ones.
            fillRows(kind_ == Kind::Supplier ? service_.supplierObjects(systemId_) : service_.objects(systemId_));
        }
        finishLoad();
    } catch (const platform::AppError& e) {
        // The grid hidden while it filled is shown again before the box.
        grid_->show();
        errors_.show(e);
    }
}

void PickerPanel::deleteClicked()
{
    const int row = grid_->row();
    if (row < 1)
        return;
    const QString what = kind_ == Kind::Supplier ? u"供方?"_s : u"合同?"_s;
    if (!ask(u"确认要删除考评对象"_s + grid_->textMatrix(row, col(PickerCol::Second)) + what))
        return;
    if (!errors_.run([&] {
        // A row with id 0 was never saved, so it only leaves the grid. When the service call
        // fails, the row stays.
        if (rowId(row) != 0)
            service_.deleteObject(systemId_, rowListed(row));
    }))
        return;
    // The last data row is going: the grid returns to its heading and adding starts, the same
    // state finishLoad gives an empty list.
    if (grid_->rows() <= 2) {
        hidePickers();
        grid_->setRows(1);
        beginAdding(add_, first_, col(PickerCol::First), false);
        delete_->setEnabled(false);
    } else {
        grid_->removeItem(row);
        // The rows below have moved up, so numbering resumes at the removed position: with row 2
        // gone, the old row 3 becomes 2.
        renumber(row);
    }
}

} // namespace evaluation::setup
