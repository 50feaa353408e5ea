/*
 * Builds a window that totals one department's fee receipts, either as advance payments (tab 0) or
 * as receipts by charge period (tab 1). Form_Load fills the departments and fees once the
 * constructor has made the controls. Command1_Click checks the inputs and runs the statistics of
 * the tab in front; the ticked fees go to FeeStatsService, whose table is copied cell by cell into
 * that tab's grid. The service does the sums and number texts, so the code here only maps table
 * indexes to grid rows and columns. Command2_Click passes the grid in front to the Excel window.
 */
#include "feestats/frm考核统计.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "print/frmToExcel.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::FlexGrid;
using platform::namedControl;

namespace feestats {

namespace {
const QString advanceSheet = u"预收考核统计"_s;
const QString receiptSheet = u"实收考核统计"_s;

// "实收": the fee, its total, then its four parts from earlier years on.
enum class ReceiptCol { Fee, Total, FirstPart };
constexpr int col(ReceiptCol c) { return int(c); }
// "预收": the receipt month, the twelve charge months, later years, the
// row's total and a hidden last column.
enum class AdvanceCol { Month, FirstMonth, LaterYears = 13, Total = 14, Hidden = 15, Count = 16 };
// FirstMonth is 1, so charge month m stands in grid column m, and column c of an AdvanceTable in
// grid column c + 1: its laterColumn 12 lands on LaterYears, 13.
constexpr int col(AdvanceCol c) { return int(c); }

// The grids' design headings, padded with the blanks that give each column
// its width.
const QString receiptFormat = u"^收费类别             |>合计                  |>以前年度             |>年初至当前月          |>当前次月至年末         |>以后年度            "_s;
// Gives 15 headings, one for the receipt month and 14 alike for the months, later years and total.
// 设置预收表头 puts the real names in row 1 and leaves the 14 equal texts in row 0, where they can
// merge.
QString advanceFormat()
{
    QStringList parts{u"^业户           "_s};
    for (int c = 1; c <= 14; ++c)
        parts.append(u"^预收月份     "_s);
    return parts.join(u'|');
}
}

frm考核统计::frm考核统计(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), session_(session),
      errors_(session.messages(), this),
      service_(session.db())
{
    setObjectName(u"frm考核统计"_s);
    setWindowTitle(u"考核统计"_s);

    auto* Label1 = namedControl<QLabel>(this, u"Label1"_s);
    Label1->setText(u"考核统计部门"_s);
    Combo1_ = namedControl<QComboBox>(this, u"Combo1"_s);
    Combo1_->setEditable(true);
    platform::chooseOnly(Combo1_);   // a typed text never becomes a department
    Combo1_->setMinimumWidth(280);

    SSTab1_ = namedControl<QTabWidget>(this, u"SSTab1"_s);
    MSFlexGrid2_ = namedControl<FlexGrid>(SSTab1_, u"MSFlexGrid2"_s);
    MSFlexGrid1_ = namedControl<FlexGrid>(SSTab1_, u"MSFlexGrid1"_s);
    // The order of the two addTab calls fixes the tab indexes that Form_Load, Command1_Click and
    // Command2_Click test: 0 is 预收 with MSFlexGrid2_, 1 is 实收 with MSFlexGrid1_. Swapping them
    // would run and export the wrong statistics.
    SSTab1_->addTab(MSFlexGrid2_, u"预收"_s);
    SSTab1_->addTab(MSFlexGrid1_, u"实收"_s);

    auto* feeFrame = new QGroupBox(u"收费项目"_s, this);
    feeFrame->setObjectName(u"Frame1(1)"_s);
    Combo2_ = namedControl<QListWidget>(feeFrame, u"Combo2"_s);
    Check3_ = namedControl<QCheckBox>(feeFrame, u"Check3"_s);
    Check3_->setText(u"全选"_s);
    auto* feeLayout = new QVBoxLayout(feeFrame);
    feeLayout->addWidget(Check3_, 0, Qt::AlignRight);
    feeLayout->addWidget(Combo2_);

    auto* Picture1 = namedControl<QWidget>(this, u"Picture1"_s);
    auto* monthFrame = new QGroupBox(u"统计年月范围"_s, Picture1);
    monthFrame->setObjectName(u"Frame1(0)"_s);
    Text1_ = namedControl<QLineEdit>(monthFrame, u"Text1"_s);
    (new QVBoxLayout(monthFrame))->addWidget(Text1_);
    Command1_ = namedControl<QPushButton>(Picture1, u"Command1"_s);
    Command1_->setText(u"统计"_s);
    Command2_ = namedControl<QPushButton>(Picture1, u"Command2"_s);
    Command2_->setText(u"输出Excel"_s);
    auto* pictureLayout = new QVBoxLayout(Picture1);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(monthFrame);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);
    pictureLayout->addLayout(buttons);

    // The grids fill the left; the fee items over the year-month panel keep
    // their width on the right.
    auto* right = new QVBoxLayout;
    right->addWidget(feeFrame, 1);
    right->addWidget(Picture1);
    // A twip is 1/1440 inch, so at 96 dpi 3045 twips come to 203 pixels.
    const int rightWidth = platform::twipsToPixels(this, 3045);
    feeFrame->setFixedWidth(rightWidth);
    Picture1->setFixedWidth(rightWidth);
    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Combo1_);
    top->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(SSTab1_, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    const auto& user = session_.user;
    using Panel = platform::StatusPanel;
    // The department and post names are put into the panels' texts here, so a later change of the
    // session's user does not reach the status bar through this code.
    auto text = [](const QString& t, bool fill = false) { return Panel{t, Panel::Text, {}, 0, fill}; };
    layout->addWidget(platform::statusPanels(this, u"StatusBar1"_s,
                                             {text(u"部门"_s), text(u" "_s + user.CurrentDeptName),
                                              text(u"岗位"_s), text(u" "_s + user.CurrentPostName),
                                              text(QString(), true), Panel{{}, Panel::Date, {}, 0, false},
                                              Panel{{}, Panel::Time, {}, 0, false}},
                                             session_.clock()));

    // "实收": a heading row, then the fee rows and the total row of a run.
    // Each column is as wide as its design heading with its blanks.
    MSFlexGrid1_->setRows(2);
    MSFlexGrid1_->setFormatString(receiptFormat);
    MSFlexGrid1_->setFixedRows(1);
    MSFlexGrid1_->setFixedCols(1);

    // "预收": receipt months down, charge months across, each column as wide
    // as its design heading; the last column is hidden.
    MSFlexGrid2_->setRows(16);
    MSFlexGrid2_->setFormatString(advanceFormat());
    // The design string names 15 columns; this makes the sixteenth, the hidden one.
    MSFlexGrid2_->setCols(col(AdvanceCol::Count));
    MSFlexGrid2_->setFixedRows(2);
    MSFlexGrid2_->setFixedCols(1);
    MSFlexGrid2_->setColWidth(col(AdvanceCol::Hidden), 0);
    // Merging joins neighbouring cells of equal text: the repeated heading across row 0, and the
    // 业户 that 设置预收表头 writes in both heading rows of the first column.
    MSFlexGrid2_->setMergeCells(1);
    MSFlexGrid2_->setMergeRow(0, true);
    MSFlexGrid2_->setMergeCol(col(AdvanceCol::Month), true);
    // Both tables keep the widths of their design headings: the blanks
    // that pad a heading place it (centred, or set right over its figures)
    // and the months run on past the grid, which scrolls sideways with the
    // fee or payer column fixed.
    MSFlexGrid1_->setKeepsWidths(true);
    MSFlexGrid2_->setKeepsWidths(true);

    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Check3_, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    // editingFinished comes on Enter as well as on leaving the field, so the headings follow the
    // typed year in both cases.
    connect(Text1_, &QLineEdit::editingFinished, this, [this] { Text1_LostFocus(); });

    resize(platform::twipsToPixels(this, 11235), platform::twipsToPixels(this, 5355));
    // Has to come last: it writes into the controls and needs the advance grid's 16 rows and
    // columns in place.
    Form_Load();
}

void frm考核统计::Form_Load()
{
    Text1_->setText(platform::rt::format(session_.clock().today(), platform::rt::forms::monthKey));
    SSTab1_->setCurrentIndex(0);
    // Both lists load in one guarded run, so a failed department query leaves the fee list
    // unloaded too. The headings below are set either way.
    errors_.run([&] {
        Combo1_->clear();
        for (const Department& d : service_.departments())
            Combo1_->addItem(d.code + u' ' + d.name, d.code);
        // Qt selects the first item added to an empty combo box; clearing the choice makes the
        // user pick a department before Command1_Click goes on.
        Combo1_->setCurrentIndex(-1);
        Combo2_->clear();
        for (const FeeItem& f : service_.feeItems()) {
            auto* item = new QListWidgetItem(f.code + u' ' + f.name, Combo2_);
            // The code and name are kept apart from the joined display text, so tickedItems need
            // not split a text whose parts may hold blanks themselves.
            item->setData(Qt::UserRole, f.code);
            item->setData(Qt::UserRole + 1, f.name);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
    设置预收表头(Text1_->text().left(4));
}

// Labels both axes of the advance grid for a year. For "2026" and month 3, "202603" goes to column
// 3 of row 1 and to row 5 of column 0, as receipt months start in row 3, below the earlier years.
// The year is not checked: an empty one gives "01" to "12".
void frm考核统计::设置预收表头(const QString& year)
{
    MSFlexGrid2_->setTextMatrix(0, col(AdvanceCol::Month), u"业户"_s);
    MSFlexGrid2_->setTextMatrix(1, col(AdvanceCol::Month), u"业户"_s);
    for (int m = 1; m <= 12; ++m) {
        const QString month = year + QString::number(m).rightJustified(2, u'0');
        MSFlexGrid2_->setTextMatrix(1, col(AdvanceCol::FirstMonth) + m - 1, month);
        MSFlexGrid2_->setTextMatrix(m + 2, col(AdvanceCol::Month), month);
    }
    MSFlexGrid2_->setTextMatrix(1, col(AdvanceCol::LaterYears), texts::laterYears);
    MSFlexGrid2_->setTextMatrix(1, col(AdvanceCol::Total), texts::total);
    MSFlexGrid2_->setTextMatrix(2, col(AdvanceCol::Month), texts::earlierYears);
    MSFlexGrid2_->setTextMatrix(15, col(AdvanceCol::Month), texts::total);
}

void frm考核统计::Text1_LostFocus()
{
    设置预收表头(Text1_->text().trimmed().left(4));
}

// Empties the cells from the given corner to the grid's last row and column; the rows and columns
// before it keep their headings.
void frm考核统计::清空表格(FlexGrid& grid, int firstRow, int firstCol)
{
    const int rows = grid.rows();
    for (int i = firstRow; i < rows; ++i)
        for (int j = firstCol; j < grid.cols(); ++j)
            grid.setTextMatrix(i, j, QString());
}

// Sets each fee to the box's new state. It works one way: unticking a single fee later leaves 全选
// as it was.
void frm考核统计::Check3_Click()
{
    const Qt::CheckState state = Check3_->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < Combo2_->count(); ++i)
        Combo2_->item(i)->setCheckState(state);
}

// Keeps the order of the list, which becomes the row order of the receipt table.
QList<FeeItem> frm考核统计::tickedItems() const
{
    QList<FeeItem> out;
    for (int i = 0; i < Combo2_->count(); ++i)
        if (const QListWidgetItem* item = Combo2_->item(i); item->checkState() == Qt::Checked)
            out.append({item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toString()});
    return out;
}

void frm考核统计::say(const QString& text)
{
    session_.messages().info(this, text, platform::programFileTitle());
}

void frm考核统计::Command1_Click()
{
    // The index can still point to an earlier choice while the edit field holds other text, so the
    // two must agree before the item's code is used.
    platform::WaitCursor wait;
    // The department is the chosen item's code, never the edit field's text.
    if (Combo1_->currentIndex() < 0 || Combo1_->currentText() != Combo1_->itemText(Combo1_->currentIndex())) {
        say(texts::chooseDepartment);
        return;
    }
    const QString department = Combo1_->currentData().toString();
    const QString yearMonth = Text1_->text();
    // The service cuts the year and month out of this text by position and uses the month as a row
    // bound, so nothing but six digits with a month of 01 to 12 may pass.
    if (!isValidYearMonth(yearMonth)) {
        say(texts::badYearMonth);
        Text1_->setFocus();
        return;
    }
    // Catches what the queries throw, since an exception must not leave a Qt slot.
    errors_.as(platform::ErrorLook(platform::ErrorForm::Description)).run([&] {
        if (SSTab1_->currentIndex() == 0)
            预收统计(department, yearMonth);
        else if (SSTab1_->currentIndex() == 1)
            实收统计(department, yearMonth);
    });
}

void frm考核统计::预收统计(const QString& department, const QString& yearMonth)
{
    // Clearing comes before the fee check and the query, so a run that stops at either leaves
    // headings without old figures. Row 2, column 1 is the first figure cell.
    清空表格(*MSFlexGrid2_, 2, 1);
    QStringList codes;
    for (const FeeItem& f : tickedItems())
        codes.append(f.code);
    if (codes.isEmpty()) {
        say(texts::chooseFeeItem);
        return;
    }
    // The headings always show the year being counted.
    设置预收表头(yearMonth.left(4));
    const AdvanceTable t = service_.advances(department, yearMonth, codes);
    // Table row r goes to grid row r + 2. Money paid in March for May is cell (3, 4) and shows in
    // row 5, column 5. Rows after the statistics month were not computed and stay blank.
    for (int r = 0; r < AdvanceTable::rowCount; ++r) {
        for (int c = 0; c < AdvanceTable::columns; ++c)
            MSFlexGrid2_->setTextMatrix(r + 2, col(AdvanceCol::FirstMonth) + c, t.cellText(r, c));
        // For the earlier-years row this total can be less than its visible cells add up to: with
        // statistics month 03 it takes charge months 01 to 03 and the later years, not 04 to 12.
        MSFlexGrid2_->setTextMatrix(r + 2, col(AdvanceCol::Total), t.rowTotalText(r));
    }
    // Runs to columns inclusive, because columnTotals holds one more entry, the grand total, for
    // grid column 14. These totals add the twelve receipt months and leave out the earlier-years
    // row.
    for (int c = 0; c <= AdvanceTable::columns; ++c)
        MSFlexGrid2_->setTextMatrix(15, col(AdvanceCol::FirstMonth) + c, t.columnTotalText(c));
    // A column keeps its design width unless a figure or total needs more:
    // every one reads whole.
    for (int r = MSFlexGrid2_->fixedRows(); r < MSFlexGrid2_->rows(); ++r)
        for (int c = col(AdvanceCol::FirstMonth); c <= col(AdvanceCol::Total); ++c)
            MSFlexGrid2_->widenColumnTo(r, c);
}

void frm考核统计::实收统计(const QString& department, const QString& yearMonth)
{
    // Drops the last run's rows at once, so only the heading remains if no fee is ticked or the
    // query fails.
    MSFlexGrid1_->setRows(1);
    const QList<FeeItem> items = tickedItems();
    if (items.isEmpty()) {
        say(texts::chooseFeeItem);
        return;
    }
    const ReceiptTable t = service_.receipts(department, yearMonth, items);
    // One heading row, the fee rows and one total row: three fees make 5 rows, with the total in
    // row 4.
    MSFlexGrid1_->setRows(int(t.rows.size()) + 2);
    // Only ever widens the fee column, so a long name from an earlier run leaves it wide.
    auto widen = [this](const QString& text) {
        const int width = MSFlexGrid1_->textWidth(text) + 90;
        if (width > MSFlexGrid1_->colWidth(col(ReceiptCol::Fee)))
            MSFlexGrid1_->setColWidth(col(ReceiptCol::Fee), width);
    };
    int r = 1;
    for (const ReceiptRow& row : t.rows) {
        MSFlexGrid1_->setTextMatrix(r, col(ReceiptCol::Fee), row.name);
        widen(row.name);
        MSFlexGrid1_->setTextMatrix(r, col(ReceiptCol::Total), row.totalText());
        for (int i = 0; i < 4; ++i)
            MSFlexGrid1_->setTextMatrix(r, col(ReceiptCol::FirstPart) + i, row.partText(i));
        ++r;
    }
    MSFlexGrid1_->setTextMatrix(r, col(ReceiptCol::Fee), texts::total);
    widen(texts::total);
    // totals starts with the overall total and then the four parts, the same order as grid columns
    // 1 to 5.
    for (int c = 0; c < 5; ++c)
        MSFlexGrid1_->setTextMatrix(r, col(ReceiptCol::Total) + c, t.totalText(c));
}

// Hands over the grid as it stands, without running the statistics again; the tab's sheet name
// goes along twice.
void frm考核统计::Command2_Click()
{
    FlexGrid* grid = nullptr;
    QString name;
    if (SSTab1_->currentIndex() == 0) {
        grid = MSFlexGrid2_;
        name = advanceSheet;
    } else if (SSTab1_->currentIndex() == 1) {
        grid = MSFlexGrid1_;
        name = receiptSheet;
    } else {
        return;
    }
    // The export window comes from a shared accessor, so it is given this grid and its name before
    // it is shown.
    print::frmToExcel& w = print::frmToExcel::instance(session_, this);
    w.Config(*grid, name, name);
    w.show();
}

} // namespace feestats
