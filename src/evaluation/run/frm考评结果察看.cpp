/*
 * Shows the sheets of an evaluation run and lets the user correct objective scores, see who scored
 * what, refetch objective data and publish results. A chosen system loads its runs and grade bands
 * and opens the last run; the run fills the sheet list, a sheet fills the item grid, and a grid
 * row prepares the correction and the explanation button. Entry i of List1 stands for sheets_[i]
 * and grid row r for items_[r - 1], so each pair must be refilled together. Data goes through
 * service_, and failures are reported through errors_.
 */
#include "evaluation/run/frm考评结果察看.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/controls/ElidedText.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "evaluation/run/StatusPanels.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace evaluation::run {

namespace {

const QColor attentionColour(255, 230, 160);

// The item grid; the last four columns are hidden and carry the item's code,
// its flags and its ID, which each row also carries as its key.
enum class SheetItemCol {
    // The order is the column order. The captions in the constructor and the cell list in
    // List1_Click are filled by position, so a new column must be added in all three places.
    // Columns from ItemCode on are hidden, and Count must stay last because it gives the number of
    // columns.
    Number, Name, DataType, Standard, Data, Weight, Score, State, Explain, ItemCode, Direct, Graded, Id, Count
};
constexpr int col(SheetItemCol c) { return int(c); }
constexpr int itemColumns = col(SheetItemCol::Count);
// The unscored-scorers grid and the opinions grid.
enum class UnscoredCol { Number, Department, Post, Scorer };
constexpr int col(UnscoredCol c) { return int(c); }
// The positions match the captions given to panel() for Picture2; a change here needs the same
// change there.
enum class SheetOpinionCol { Number, Department, Scorer, Opinion };
constexpr int col(SheetOpinionCol c) { return int(c); }
// The score details grid.
enum class DetailCol { Department, Scorer, Explanation, Improvement, Score };
constexpr int col(DetailCol c) { return int(c); }

// A panel over the item grid: a title, a grid and one button.
QFrame* panel(QWidget* parent, const QString& name, const QString& title, platform::FlexGrid*& grid,
              const QString& gridName, const QStringList& heads, QPushButton*& button, const QString& buttonName,
              const QString& buttonText)
{
    // The grid and the button are handed back through the reference parameters, so the window's
    // own pointers are set before the constructor connects them. The grid starts with its caption
    // row alone; the handlers append data from row 1 on.
    auto* frame = platform::namedControl<QFrame>(parent, name);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(new QLabel(title, frame));
    grid = platform::namedControl<platform::FlexGrid>(frame, gridName);
    grid->setCols(int(heads.size()));
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int c = 0; c < heads.size(); ++c) {
        grid->setTextMatrix(0, c, heads[c]);
        grid->setFixedAlignment(c, platform::gridAlign::centreCentre);
        grid->setColAlignment(c, heads[c] == u"序"_s ? platform::gridAlign::centreCentre
                                                     : platform::gridAlign::leftCentre);
    }
    layout->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    button = platform::named(new QPushButton(buttonText, frame), buttonName);
    row->addWidget(button);
    layout->addLayout(row);
    frame->hide();
    // Over the item grid, the panel's own list takes the keys.
    platform::coversWhatLiesBeneath(frame, grid);
    return frame;
}

// A cell text of a stored value: Null as nothing, a number in its shortest form.
QString cellText(const QVariant& value)
{
    return platform::rt::format(value);
}

// A corrected score as typed, full-width digits and signs as digits; none
// for a text that is no finite number.
std::optional<double> typedNumber(const QString& text)
{
    bool ok = false;
    const double v = platform::rt::trimBlanks(platform::rt::asciiDigits(text)).toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

} // namespace

// Builds the controls, shapes the item grid, connects the signals and then loads the systems.
// MSFlexGrid1 must exist before Command9, which is a child of its viewport, and the other columns
// need their widths before fitStandard() gives the remainder to the standard column.
frm考评结果察看::frm考评结果察看(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"frm考评结果察看"_s);
    setWindowTitle(u"考评结果察看"_s);

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"选择考评体系"_s, this));
    Combo1 = platform::namedControl<QComboBox>(this, u"Combo1"_s);
    // The two lists share the width the buttons leave, so the head stands
    // whole in the main window of a small screen.
    Combo1->setMinimumWidth(160);
    head->addWidget(Combo1, 2);
    head->addWidget(new QLabel(u"选择考评日期"_s, this));
    // A run is listed with its stored name, which may be long.
    Combo2 = platform::namedControl<platform::ElidedComboBox>(this, u"Combo2"_s);
    Combo2->setMinimumWidth(180);
    head->addWidget(Combo2, 3);
    Command5 = platform::named(new QPushButton(u"未打分部门查询"_s, this), u"Command5"_s);
    Command7 = platform::named(new QPushButton(u"考评意见浏览"_s, this), u"Command7"_s);
    // Both queries stay off until Combo1_Click has loaded a system.
    Command5->setEnabled(false);
    Command7->setEnabled(false);
    head->addWidget(Command5);
    head->addWidget(Command7);
    outer->addLayout(head);

    auto* middle = new QHBoxLayout;
    outer->addLayout(middle, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(u"选择考评对象"_s, this));
    List1 = platform::namedControl<QListWidget>(this, u"List1"_s);
    // A selected entry is one marked for publishing, and several can be marked at once. Which
    // sheet the grid shows is therefore kept apart from the selection, in shownSheet_.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    List1->setMaximumWidth(240);
    left->addWidget(List1, 1);
    auto* marks = new QHBoxLayout;
    Command2 = platform::named(new QPushButton(u"选择全部"_s, this), u"Command2"_s);
    Command3 = platform::named(new QPushButton(u"取消选择"_s, this), u"Command3"_s);
    marks->addWidget(Command2);
    marks->addWidget(Command3);
    left->addLayout(marks);
    middle->addLayout(left);

    auto* right = new QVBoxLayout;
    middle->addLayout(right, 1);
    auto* area = new QGridLayout;
    right->addLayout(area, 1);
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    area->addWidget(MSFlexGrid1, 0, 0);
    Picture1 = panel(this, u"Picture1"_s, u"未打分部门查询"_s, MSFlexGrid2, u"MSFlexGrid2"_s,
                     {u"序"_s, u"部门"_s, u"岗位"_s, u"打分人"_s}, Command6, u"Command6"_s, u"确定"_s);
    Picture2 = panel(this, u"Picture2"_s, u"考评意见浏览"_s, MSFlexGrid3, u"MSFlexGrid3"_s,
                     {u"序"_s, u"部门"_s, u"评分"_s, u"考评意见"_s}, Command8, u"Command8"_s, u"确定"_s);
    Picture3 = panel(this, u"Picture3"_s, u"打分说明"_s, MSFlexGrid4, u"MSFlexGrid4"_s,
                     {u"部门"_s, u"打分人"_s, u"说明"_s, u"改进措施"_s, u"分值"_s}, Command10, u"Command10"_s,
                     u"退出"_s);
    // The three panels share the layout cell of the item grid, so a shown panel covers the grid
    // instead of pushing it aside. The handlers call raise() to bring the panel they open to the
    // top.
    area->addWidget(Picture1, 0, 0);
    area->addWidget(Picture2, 0, 0);
    area->addWidget(Picture3, 0, 0);
    // As a child of the viewport, the button can take the rectangle that visualRect() gives for a
    // cell without converting coordinates.
    Command9 = platform::named(new QPushButton(u"查看"_s, MSFlexGrid1->viewport()), u"Command9"_s);
    Command9->hide();

    Frame1 = platform::namedControl<QFrame>(this, u"Frame1"_s);
    auto* frameRows = new QVBoxLayout(Frame1);
    auto* f1 = new QHBoxLayout;
    frameRows->addLayout(f1);
    f1->addWidget(new QLabel(u"当前考评得分"_s, Frame1));
    Text2 = platform::namedControl<QLineEdit>(Frame1, u"Text2"_s);
    Text2->setReadOnly(true);
    Text2->setFixedWidth(120);
    f1->addWidget(Text2);
    Command12 = platform::named(new QPushButton(u"重新获取客观数据"_s, Frame1), u"Command12"_s);
    Command4 = platform::named(new QPushButton(u"考评结果 确认公布"_s, Frame1), u"Command4"_s);
    f1->addWidget(Command12);
    f1->addWidget(Command4);
    Frame2 = platform::named(new QGroupBox(u"客观数据修改"_s, Frame1), u"Frame2"_s);
    auto* f2 = new QHBoxLayout(Frame2);
    f2->addWidget(new QLabel(u"项目名称"_s, Frame2));
    Text1[0] = platform::namedControl<QLineEdit>(Frame2, u"Text1(0)"_s);
    Text1[0]->setReadOnly(true);
    Text1[0]->setMinimumWidth(140);
    f2->addWidget(Text1[0]);
    f2->addWidget(new QLabel(u"考评数据"_s, Frame2));
    auto* valueCell = new QGridLayout;
    Text1[1] = platform::namedControl<QLineEdit>(Frame2, u"Text1(1)"_s);
    Combo3 = platform::namedControl<QComboBox>(Frame2, u"Combo3"_s);
    Combo3->hide();
    // The text box and the grade list occupy the same place; prepareCorrection() shows the one
    // that fits the item and hides the other.
    valueCell->addWidget(Text1[1], 0, 0);
    valueCell->addWidget(Combo3, 0, 0);
    Text1[1]->setMinimumWidth(120);
    Combo3->setMinimumWidth(120);
    f2->addLayout(valueCell);
    Command1 = platform::named(new QPushButton(u"确定"_s, Frame2), u"Command1"_s);
    Command1->setEnabled(false);   // until a row is prepared
    f2->addWidget(Command1);
    f2->addStretch(1);
    f1->addStretch(1);
    Command11 = platform::named(new QPushButton(u"退出"_s, Frame1), u"Command11"_s);
    f1->addWidget(Command11);
    frameRows->addWidget(Frame2);
    right->addWidget(Frame1);

    outer->addWidget(platform::statusPanels(this, u"StatusBar1"_s,
                                            {textPanel(u"部门"_s), textPanel(s_.user.CurrentDeptName),
                                             textPanel(u"岗位"_s), textPanel(s_.user.CurrentPostName, true),
                                             kindPanel(platform::StatusPanel::Date),
                                             kindPanel(platform::StatusPanel::Time)},
                                            s_.clock()));

    MSFlexGrid1->setCols(itemColumns);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    const QStringList heads{u"序"_s,     u"项目名称"_s, u"数据类型"_s, u"考核标准"_s, u"考评数据"_s,
                            u"权重"_s,   u"考评分值"_s, u"状态"_s,     u"查看说明"_s, QString(),
                            QString(),   QString(),     QString()};
    for (int c = 0; c < itemColumns; ++c) {
        MSFlexGrid1->setTextMatrix(0, c, heads[c]);
        MSFlexGrid1->setColAlignment(c, platform::gridAlign::centreCentre);
        MSFlexGrid1->setFixedAlignment(c, platform::gridAlign::centreCentre);
    }
    // Relies on ItemCode being the first of the hidden columns; a visible column added after it
    // would get no width.
    for (int c = col(SheetItemCol::ItemCode); c < itemColumns; ++c)
        MSFlexGrid1->setColWidth(c, 0);
    // The other columns start as wide as their captions and widen to their
    // texts; the standard takes what they leave.
    for (SheetItemCol c : {SheetItemCol::Number, SheetItemCol::Name, SheetItemCol::DataType, SheetItemCol::Data,
                           SheetItemCol::Weight, SheetItemCol::Score, SheetItemCol::State, SheetItemCol::Explain})
        MSFlexGrid1->setColWidth(col(c), MSFlexGrid1->fittingWidth(0, col(c)));
    fitStandard();

    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            Combo1_Click();
    });
    // The signal also comes when code changes the index. Combo1_Click depends on that to open the
    // last run, while -1, meaning no run, is filtered out here.
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            Combo2_Click();
    });
    // A press on an entry marks or unmarks it as the list does and shows
    // its sheet; a key moving to an entry shows it and marks nothing.
    platform::onRowChosen(List1, this, [this](int row) { List1_Click(row); });
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { MSFlexGrid1_Click(row); });
    // The order matters: fitStandard() changes a column width and so moves the cells to its right,
    // and the button must be placed over the cell's final position.
    connect(MSFlexGrid1, &platform::FlexGrid::resized, this, [this] {
        fitStandard();
        placeExplainButton();
    });
    // "查看" moves with its cell as the grid scrolls, and is gone while the
    // cell is out of view.
    connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeExplainButton(); });
    connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeExplainButton(); });
    connect(MSFlexGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeExplainButton(); });
    connect(MSFlexGrid1->verticalHeader(), &QHeaderView::sectionResized, this, [this] { placeExplainButton(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Picture1->hide(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Picture2->hide(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Picture3->hide(); });
    MSFlexGrid4->setRowsFollow({col(DetailCol::Explanation), col(DetailCol::Improvement)});
    connect(MSFlexGrid4, &platform::FlexGrid::resized, this, [this] { fitDetails(); });
    connect(Command11, &QPushButton::clicked, this, [this] { close(); });

    loadSystems();
}

void frm考评结果察看::activated()
{
    maximiseWindow();
    loadSystems();
}

// Fills Combo1 once, from the constructor or from a later activated(). Once loaded, coming back to
// the window leaves the chosen system as it is.
void frm考评结果察看::loadSystems()
{
    if (systemsLoaded_)
        return;
    errors_.run([&] {
        platform::WaitCursor hourglass;
        // The first entry added to an empty combo box becomes current by itself. Without the
        // blocker that would run Combo1_Click for a system nobody chose. Going back to -1
        // afterwards makes a choice of the first entry a real change, which sends the signal.
        const QSignalBlocker quiet(Combo1);
        Combo1->clear();
        for (const SystemEntry& e : service_.systems())
            Combo1->addItem(e.text(), e.标识ID);
        Combo1->setCurrentIndex(-1);
        // Set last, so a load that throws leaves the flag false and the next activated() tries
        // again.
        systemsLoaded_ = true;
    });
}

std::optional<qint64> frm考评结果察看::chosenSystem() const
{
    if (Combo1->currentIndex() < 0)
        return std::nullopt;
    return Combo1->currentData().toLongLong();
}

std::optional<RunKey> frm考评结果察看::chosenRun() const
{
    if (Combo2->currentIndex() < 0)
        return std::nullopt;
    // The type must be the one Combo1_Click stored with QVariant::fromValue; asking for another
    // type with no conversion would yield a default-made value instead of an error.
    return Combo2->currentData().value<RunKey>();
}

// Gives the index of the shown sheet, or -1 when there is none or the index lies outside sheets_.
// Callers must test for a negative result before they index the list.
int frm考评结果察看::currentSheet() const
{
    return shownSheet_ >= 0 && shownSheet_ < sheets_.size() ? shownSheet_ : -1;
}

// Empties the grid and items_ in one step so that row r and items_[r - 1] cannot drift apart. Both
// remembered rows go back to -1, so a later click on the correction or explanation button finds no
// row to work on. shownSheet_ is left alone, which Command4_Click needs after publishing.
void frm考评结果察看::clearItems()
{
    MSFlexGrid1->setRows(1);
    items_.clear();
    explainRow_ = -1;
    Command9->hide();
    correctionRow_ = -1;
}

void frm考评结果察看::Combo1_Click()
{
    const std::optional<qint64> system = chosenSystem();
    if (!system)
        return;
    errors_.run([&] {
        // Both reads come before the lists are touched, so a read that throws leaves the entries
        // of Combo2 and List1 as they were.
        const QList<RunKey> runs = service_.runs(*system);
        bands_ = service_.gradeBands(*system);
        {
            // Adding the first run would make it current and load its sheets at once. The blocker
            // prevents that, and it ends with this block so that the choice of the last run below
            // does send its signal.
            const QSignalBlocker quiet(Combo2);
            Combo2->clear();
            for (const RunKey& run : runs)
                Combo2->addItem(ControlService::runText(run), QVariant::fromValue(run));
            Combo2->setCurrentIndex(-1);
        }
        {
            const QSignalBlocker quiet(List1);
            List1->clear();
            sheets_.clear();
            shownSheet_ = -1;
        }
        clearItems();
        Command5->setEnabled(true);
        Command7->setEnabled(true);
        // With three runs this selects index 2, and the change from -1 runs Combo2_Click, which
        // loads the sheets. With no runs the sheet list stays empty.
        if (Combo2->count() > 0)
            Combo2->setCurrentIndex(Combo2->count() - 1);
    });
}

void frm考评结果察看::Combo2_Click()
{
    const std::optional<RunKey> run = chosenRun();
    if (!run)
        return;
    try {
        // Read into a local list first: if the service throws, List1 and sheets_ still hold
        // matching entries.
        const QList<SheetEntry> sheets = service_.sheets(*run);
        const QSignalBlocker quiet(List1);
        List1->hide();
        List1->clear();
        // Must be set before the loop, because markFinished() writes to sheets_[i] and then looks
        // up the list entry with the same index.
        sheets_ = sheets;
        shownSheet_ = -1;
        for (int i = 0; i < sheets_.size(); ++i) {
            // Passing List1 as the parent appends the entry, which keeps entry i in step with
            // sheets_[i]. Sorting the list would break that link.
            auto* item = new QListWidgetItem(sheets_[i].考评对象, List1);
            item->setData(Qt::UserRole, sheets_[i].考评表ID);
            if (sheets_[i].finished)
                markFinished(i);
        }
        List1->setCurrentRow(-1);
        List1->clearSelection();
        List1->show();
        clearItems();
    } catch (const platform::AppError& e) {
        // The list hidden while it filled is shown again before the box.
        List1->show();
        errors_.show(e);
    }
}

// Returns the state text and, for an item that needs attention, also colours its cells, so the
// grid row must exist before the call. Of the 13 columns it paints 1 to 11, leaving out the number
// and the hidden ID.
QString frm考评结果察看::状态(const SheetItemRow& item, int row)
{
    if (item.attention)
        for (int c = 1; c <= MSFlexGrid1->cols() - 2; ++c)
            MSFlexGrid1->setCellBackColor(row, c, attentionColour);
    return item.状态;
}

// Shows the sheet at this list index in the item grid. The panels are closed first, since they may
// hold details of the sheet shown before. Command12_Click also calls this to reload the current
// sheet and may pass -1, in which case closing the panels is all that happens.
void frm考评结果察看::List1_Click(int row)
{
    Picture1->hide();
    Picture2->hide();
    Picture3->hide();
    if (row < 0 || row >= sheets_.size() || selecting_)
        return;
    shownSheet_ = row;
    const int index = row;
    // Applied again on each visit, so that a click on a finished sheet shows it but leaves no mark
    // on it.
    if (sheets_[index].finished)
        markFinished(index);
    try {
        platform::WaitCursor hourglass;
        clearItems();
        items_ = service_.items(sheets_[index].考评表ID);
        MSFlexGrid1->setRedraw(false);
        for (const SheetItemRow& item : items_) {
            // The row count before growing is the index of the new row. Row 0 holds the captions,
            // so the first item gets row 1, which is also the number shown in its first cell.
            const int r = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(r + 1);
            // The cells stand in the order of SheetItemCol. State is left blank here and written
            // below, because working it out also colours the finished row; the explanation cell
            // stays empty, as Command9 is laid over it.
            const QStringList cells{QString::number(r),    item.项目名称,       item.数据类型,
                                    item.标准描述,         cellText(item.考评数据), cellText(item.权重),
                                    cellText(item.分值),   QString(),           QString(),
                                    item.项目编号,         item.直接打分 ? u"1"_s : u"0"_s,
                                    item.等级分值 ? u"1"_s : u"0"_s, QString::number(item.ID)};
            for (int c = 0; c < itemColumns; ++c)
                MSFlexGrid1->setTextMatrix(r, c, cells[c]);
            MSFlexGrid1->setRowKey(r, item.ID);
            MSFlexGrid1->setTextMatrix(r, col(SheetItemCol::State), 状态(item, r));
            for (SheetItemCol c : {SheetItemCol::Number, SheetItemCol::Name, SheetItemCol::DataType, SheetItemCol::Data,
                                   SheetItemCol::Weight, SheetItemCol::Score, SheetItemCol::State})
                MSFlexGrid1->widenColumnTo(r, col(c));
            const int lines = int(item.标准描述.split(u"\r\n"_s).size());
            // Room for the lines of the standard, in twips plus a margin of 60. Three lines with a
            // font height of 16 pixels at 15 twips per pixel need 3 × 16 × 15 + 60 = 780. Rows are
            // made taller but not lower than the grid's own height.
            const int needed = lines * MSFlexGrid1->fontMetrics().height() * MSFlexGrid1->twipsPerPixelY() + 60;
            if (needed > MSFlexGrid1->rowHeight(r))
                MSFlexGrid1->setRowHeight(r, needed);
        }
        // The standard column takes what the widened columns leave.
        fitStandard();
        MSFlexGrid1->setRedraw(true);
        计算考评分();
        // No row of the new sheet has been clicked yet, so there is nothing to correct until
        // prepareCorrection() enables the button again.
        Command1->setEnabled(false);
        Picture1->hide();
        Picture2->hide();
        explainRow_ = -1;
        Command9->hide();
    } catch (const platform::AppError& e) {
        // The grid held from redrawing while it filled draws again before the box.
        MSFlexGrid1->setRedraw(true);
        errors_.show(e);
    }
}

// Works from items_, not from the grid's texts, so a corrected score must be stored in items_
// before this is called.
void frm考评结果察看::计算考评分()
{
    Text2->setText(platform::rt::format(ControlService::currentTotal(items_), u"0.0000"_s));
}

void frm考评结果察看::MSFlexGrid1_Click(int r)
{
    if (MSFlexGrid1->rows() <= 1)
        return;
    // Row 0 is the caption row, and row r needs items_[r - 1] to exist; prepareCorrection()
    // indexes the list without a check of its own.
    if (r < 1 || r - 1 >= items_.size())
        return;
    prepareCorrection(r);
    // After a row click the query for unscored scorers is open just for an item whose scoring is
    // unfinished. Choosing a system enables it again whatever the row.
    Command5->setEnabled(MSFlexGrid1->textMatrix(r, col(SheetItemCol::State)) == u"打分未完成"_s);
    explainRow_ = r;
    placeExplainButton();
}

// The standard column takes the grid's width less the other columns' and a
// scroll bar's room, never less than its caption needs.
void frm考评结果察看::fitStandard()
{
    // Sums the visible columns apart from the standard; the hidden ones have no width and can be
    // left out. With a grid of 15000 twips and 9000 for the others, the standard gets 15000 - 360
    // - 9000 = 5640.
    int others = 0;
    for (SheetItemCol c : {SheetItemCol::Number, SheetItemCol::Name, SheetItemCol::DataType, SheetItemCol::Data,
                           SheetItemCol::Weight, SheetItemCol::Score, SheetItemCol::State, SheetItemCol::Explain})
        others += MSFlexGrid1->colWidth(col(c));
    const int standard = col(SheetItemCol::Standard);
    MSFlexGrid1->setColWidth(standard, std::max(MSFlexGrid1->widthTwips() - 360 - others,
                                                MSFlexGrid1->fittingWidth(0, standard)));
}

// "查看" stands exactly over the 查看说明 cell of the row clicked last while
// that cell shows in the grid's scrolled part; scrolled away (under the
// caption row or out of the grid), it hides and takes no Tab.
void frm考评结果察看::placeExplainButton()
{
    // Covers both -1, when no row has been clicked, and a row number left over from a longer grid.
    if (explainRow_ < 1 || explainRow_ >= MSFlexGrid1->rows()) {
        Command9->hide();
        return;
    }
    const QRect cell =
        MSFlexGrid1->visualRect(MSFlexGrid1->gridModel()->index(explainRow_, col(SheetItemCol::Explain)));
    QRect scrolled = MSFlexGrid1->viewport()->rect();
    // The caption row lies inside the viewport, so the scrolled part begins below row 0. A cell
    // whose top has slipped under the captions hides the button, which would otherwise cover them;
    // a cell cut off at the bottom still keeps it.
    scrolled.setTop(MSFlexGrid1->verticalHeader()->sectionSize(0));
    if (cell.isEmpty() || !scrolled.intersects(cell) || cell.top() < scrolled.top()) {
        Command9->hide();
        return;
    }
    Command9->setGeometry(cell);
    Command9->show();
    Command9->raise();
}

void frm考评结果察看::prepareCorrection(int row)
{
    // Set before the early returns because Command9_Click reads it too: explanations can be opened
    // for finished sheets and for items that cannot be corrected here.
    correctionRow_ = row;
    const int index = currentSheet();
    if (index < 0 || sheets_[index].finished)
        return;
    const SheetItemRow& item = items_[row - 1];
    if (item.数据类型 != u"客观数据"_s) {
        Text1[0]->clear();
        Text1[1]->clear();
        Command1->setEnabled(false);
        return;
    }
    errors_.run([&] {
        // Three ways to correct: a directly scored item takes the typed number as its score, an
        // ungraded one has the typed value turned into a score by the service, and a graded one
        // takes the score of the chosen grade. Direct scoring wins when an item has both flags.
        if (item.直接打分 || !item.等级分值) {
            mode_ = item.直接打分 ? Mode::Direct : Mode::Band;
            Combo3->hide();
            Text1[1]->show();
            Text1[1]->raise();
            Text1[1]->setText(MSFlexGrid1->textMatrix(row, col(SheetItemCol::Score)));
        } else {
            mode_ = Mode::Grade;
            Text1[1]->hide();
            Combo3->show();
            Combo3->raise();
            Combo3->clear();
            // gradeScores_ runs parallel to the entries of Combo3, so both are cleared and filled
            // together; Command1_Click uses the chosen index to find the score.
            gradeScores_.clear();
            for (const ItemStandard& s : service_.standards(item.ID)) {
                Combo3->addItem(s.等级);
                gradeScores_.append(s.分值.toDouble());
            }
            // No grade is preselected, so confirming without a choice asks for one instead of
            // storing the first grade's score.
            Combo3->setCurrentIndex(-1);
        }
        Text1[0]->setText(item.项目名称);
        // Comes last, so that standards that fail to load do not enable the button through this
        // call.
        Command1->setEnabled(true);
    });
}

// Stores a corrected score for the row prepared last. It asks for confirmation first and then
// checks the input, so a text that is no number or a grade not chosen ends with a message and
// changes nothing.
void frm考评结果察看::Command1_Click()
{
    if (correctionRow_ < 1 || correctionRow_ - 1 >= items_.size() || mode_ == Mode::None)
        return;
    platform::MessageService& box = s_.messages();
    if (box.show(this, {u"确认要修改考评分值？"_s, platform::Icon::None, platform::Buttons::YesNo, {}}) !=
        platform::Answer::Yes)
        return;
    SheetItemRow& item = items_[correctionRow_ - 1];
    errors_.run([&] {
        double score = 0;
        if (mode_ == Mode::Grade) {
            const int chosen = Combo3->currentIndex();
            if (chosen < 0 || chosen >= gradeScores_.size()) {
                box.plain(this, u"请确定等级"_s);
                return;
            }
            score = gradeScores_[chosen];
        } else {
            const std::optional<double> typed = typedNumber(Text1[1]->text());
            if (!typed) {
                box.plain(this, u"请输入数字"_s);
                return;
            }
            if (mode_ == Mode::Direct) {
                score = *typed;
            } else {
                // No result means the typed value fits none of the item's standards; the
                // correction stops before anything is written.
                const std::optional<double> band = service_.scoreForValue(item.ID, *typed);
                if (!band) {
                    box.plain(this, u"输入的分值分超出标准范围，请核对"_s);
                    return;
                }
                score = *band;
            }
        }
        // The stored value is changed first, so a failure here leaves items_ and the grid with the
        // old score. The old score goes along as the last argument, which is why item.分值 may be
        // overwritten only after the call.
        service_.correct(item.ID, score, item.分值);
        item.分值 = score;
        MSFlexGrid1->setTextMatrix(correctionRow_, col(SheetItemCol::Score), cellText(score));
        计算考评分();
        // One click on a row allows one correction; the row must be chosen again for another.
        Command1->setEnabled(false);
    });
}

// Marks the sheet as finished in sheets_ and takes its entry out of the selection. Calling it
// again for the same sheet does no harm, and it is called on loading, on showing and while
// publishing. The blocker keeps these changes from sending the list's signals.
void frm考评结果察看::markFinished(int index)
{
    // A finished sheet can be shown but never marked for publishing, by any
    // click, key or drag on the list.
    sheets_[index].finished = true;
    QListWidgetItem* item = List1->item(index);
    if (!item)
        return;
    const QSignalBlocker quiet(List1);
    item->setSelected(false);
    item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
}

void frm考评结果察看::Command2_Click()
{
    // While selecting_ is set, List1_Click returns before it loads a sheet, so changing many marks
    // does not load sheet after sheet.
    selecting_ = true;
    for (int i = 0; i < List1->count() && i < sheets_.size(); ++i)
        if (!sheets_[i].finished)
            List1->item(i)->setSelected(true);
    selecting_ = false;
}

void frm考评结果察看::Command3_Click()
{
    // Takes off the marks under the same guard as Command2_Click; the sheet shown in the grid
    // stays.
    selecting_ = true;
    List1->clearSelection();
    selecting_ = false;
}

void frm考评结果察看::Command4_Click()
{
    platform::MessageService& box = s_.messages();
    if (box.show(this, {u"请检查你所选需要公布考评结果的对象是否已经完成所有考评数据的采集\r\n\r\n确认公布？"_s,
                        platform::Icon::None, platform::Buttons::YesNo, {}}) != platform::Answer::Yes)
        return;
    // Collects the marked sheets by ID. Finished ones are filtered out here as well, although
    // markFinished() has already made them unselectable.
    QList<qint64> chosen;
    for (int i = 0; i < List1->count() && i < sheets_.size(); ++i)
        if (List1->item(i)->isSelected() && !sheets_[i].finished)
            chosen.append(sheets_[i].考评表ID);
    if (chosen.isEmpty()) {
        box.plain(this, u"请选择准备公布考评结果的考评对象"_s);
        return;
    }
    const std::optional<qint64> system = chosenSystem();
    if (!system)
        return;
    QStringList publishedElsewhere;   // the objects whose sheets another station published meanwhile
    // Finds the list entry from the sheet ID the service reports. Both callbacks of publish() use
    // it, so a sheet published by another station is closed for marking in the same way as one
    // published here.
    auto finished = [this](qint64 sheetId) {
        for (int i = 0; i < sheets_.size(); ++i)
            if (sheets_[i].考评表ID == sheetId)
                markFinished(i);
    };
    try {
        platform::WaitCursor hourglass;
        service_.publish(*system, chosen, bands_, finished, [&](qint64 sheetId) {
            finished(sheetId);
            for (const SheetEntry& sheet : std::as_const(sheets_))
                if (sheet.考评表ID == sheetId)
                    publishedElsewhere.append(sheet.考评对象);
        });
        // The grid is emptied on success and on failure alike, so old item values cannot be
        // corrected after the sheets may have changed.
        clearItems();
    } catch (const platform::AppError& e) {
        // Another station's hold is refused in the window's own words, in the bare box; anything else is
        // the window's report as it is.
        clearItems();
        if (platform::heldByAnotherStation(e))
            errors_.as({platform::ErrorForm::Description, platform::programTitle()})
                .show(platform::RuleError(u"其他工作站正在处理所选考评对象的考评数据，本次公布未能完成，请稍后再公布。"_s));
        else
            errors_.show(e);
    }
    // The grid is emptied; the total of the sheet it showed is what was
    // stored for it, when it is published now.
    if (shownSheet_ >= 0 && shownSheet_ < sheets_.size() && sheets_[shownSheet_].finished) {
        // Works because clearItems() keeps shownSheet_. When there is no stored total, the box
        // keeps its earlier text.
        errors_.run([&] {
            if (const std::optional<double> total = service_.storedTotal(sheets_[shownSheet_].考评表ID))
                Text2->setText(platform::rt::format(*total, u"0.0000"_s));
        });
    }
    // Stands after the catch, so these objects are named even when publishing stopped with an
    // error later on.
    if (!publishedElsewhere.isEmpty())
        box.plain(this, u"以下考评对象的考评结果已由其他工作站公布，本次未再公布：\r\n"_s +
                            publishedElsewhere.join(u"\r\n"_s));
}

// Lists the scorers who have not yet scored, for the whole chosen run and not just for the shown
// sheet. The panel opens even when the list is empty.
void frm考评结果察看::Command5_Click()
{
    const std::optional<RunKey> run = chosenRun();
    if (List1->count() == 0 || !run)
        return;
    errors_.run([&] {
        platform::WaitCursor hourglass;
        const QList<UnscoredScorer> rows = service_.unscoredScorers(*run);
        // Drops the rows of the last query and keeps the captions, so the rows added below are
        // numbered from 1.
        MSFlexGrid2->setRows(1);
        for (const UnscoredScorer& u : rows) {
            const int r = MSFlexGrid2->rows();
            MSFlexGrid2->setRows(r + 1);
            MSFlexGrid2->setTextMatrix(r, col(UnscoredCol::Number), QString::number(r));
            MSFlexGrid2->setTextMatrix(r, col(UnscoredCol::Department), u.部门);
            MSFlexGrid2->setTextMatrix(r, col(UnscoredCol::Post), u.岗位);
            MSFlexGrid2->setTextMatrix(r, col(UnscoredCol::Scorer), u.打分人);
            for (int c = col(UnscoredCol::Department); c <= col(UnscoredCol::Scorer); ++c)
                MSFlexGrid2->widenColumnTo(r, c);
        }
        Picture1->show();
        Picture1->raise();
        Picture2->hide();
    });
}

// Shows the opinions on the shown sheet, so a sheet must have been opened; a mark in the list is
// not enough. With no opinions a message appears and the panel is not opened.
void frm考评结果察看::Command7_Click()
{
    const int index = currentSheet();
    if (index < 0)
        return;
    errors_.run([&] {
        const QList<Opinion> rows = service_.opinions(sheets_[index].考评表ID);
        MSFlexGrid3->setRows(1);
        for (const Opinion& o : rows) {
            const int r = MSFlexGrid3->rows();
            MSFlexGrid3->setRows(r + 1);
            MSFlexGrid3->setTextMatrix(r, col(SheetOpinionCol::Number), QString::number(r));
            MSFlexGrid3->setTextMatrix(r, col(SheetOpinionCol::Department), o.部门);
            MSFlexGrid3->setTextMatrix(r, col(SheetOpinionCol::Scorer), o.评分人);
            MSFlexGrid3->setTextMatrix(r, col(SheetOpinionCol::Opinion), o.考评意见);
            for (int c = col(SheetOpinionCol::Department); c <= col(SheetOpinionCol::Opinion); ++c)
                MSFlexGrid3->widenColumnTo(r, c);
        }
        if (rows.isEmpty()) {
            s_.messages().plain(this, u"无考评意见"_s);
        } else {
            Picture2->show();
            Picture2->raise();
        }
        Picture1->hide();
    });
}

void frm考评结果察看::Command9_Click()
{
    const int index = currentSheet();
    const int r = correctionRow_;   // the row the button stands on
    if (index < 0 || r < 1 || r >= MSFlexGrid1->rows())
        return;
    // The row's key leads to the item by its ID, so the details fit the clicked row without
    // counting on its position in items_.
    const qint64 itemId = MSFlexGrid1->rowKey(r).toLongLong();
    const auto item =
        std::find_if(items_.cbegin(), items_.cend(), [itemId](const SheetItemRow& i) { return i.ID == itemId; });
    if (item == items_.cend())
        return;
    try {
        platform::WaitCursor hourglass;
        const QList<ScoreDetail> rows = service_.scoreDetails(sheets_[index].考评表ID, item->项目编号);
        MSFlexGrid4->setRows(1);
        MSFlexGrid4->setRedraw(false);
        for (const ScoreDetail& d : rows) {
            const int row = MSFlexGrid4->rows();
            MSFlexGrid4->setRows(row + 1);
            // In the order of DetailCol, which is also the caption order given to panel() for
            // Picture3.
            const QStringList cells{d.部门, d.打分人, d.说明, d.改进措施, d.分值};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid4->setTextMatrix(row, c, cells[c]);
            for (DetailCol c : {DetailCol::Department, DetailCol::Scorer, DetailCol::Score})
                MSFlexGrid4->widenColumnTo(row, col(c));
        }
        MSFlexGrid4->setRedraw(true);
        // The panel is laid out over the item grid before its text columns
        // take their share: a hidden panel has no width of its own yet.
        Picture3->show();
        Picture3->raise();
        // Showing the panel does not settle its size at once; activate() applies the layout now,
        // so fitDetails() reads the real width of the grid.
        if (layout())
            layout()->activate();
        fitDetails();
    } catch (const platform::AppError& e) {
        // The grid held from redrawing while it filled draws again before the box.
        MSFlexGrid4->setRedraw(true);
        errors_.show(e);
    }
}

// The two text columns of the detail grid share the width the other three
// leave, each at least as wide as its caption; their texts wrap and a row is
// as tall as its taller text needs (setRowsFollow).
void frm考评结果察看::fitDetails()
{
    // With a viewport of 9000 twips and the other columns at 1500, 1500 and 800, the rest is 9000
    // - 320 - 3800 = 4880, so each text column gets 2440. In a very narrow panel the rest can turn
    // negative; the floor of 600 then holds.
    const int rest = int(MSFlexGrid4->viewport()->width() * MSFlexGrid4->twipsPerPixelX()) - 320 -
                     MSFlexGrid4->colWidth(col(DetailCol::Department)) - MSFlexGrid4->colWidth(col(DetailCol::Scorer))
                     - MSFlexGrid4->colWidth(col(DetailCol::Score));
    for (const int c : {col(DetailCol::Explanation), col(DetailCol::Improvement)})
        MSFlexGrid4->setColWidth(c, std::max({600, rest / 2, MSFlexGrid4->fittingWidth(0, c)}));
}

void frm考评结果察看::Command12_Click()
{
    const std::optional<RunKey> run = chosenRun();
    if (!run) {
        s_.messages().plain(this, u"请先选择考评日期"_s);
        return;
    }
    // Finished sheets are left out, so published results are not fetched anew. The marks in the
    // list play no part: the unfinished sheets of the run are passed on, marked or not.
    QList<qint64> open;
    for (const SheetEntry& sheet : sheets_)
        if (!sheet.finished)
            open.append(sheet.考评表ID);
    errors_.run([&] {
        {
            // The inner block ends the wait cursor before the sheet is reloaded and the message
            // waits for an answer.
            platform::WaitCursor hourglass;
            service_.refetchObjective(*run, open);
        }
        // Reloads the shown sheet so that the grid and the total reflect the new data; without a
        // shown sheet the index is -1 and just the panels close. A failed refetch skips both this
        // and the message.
        List1_Click(shownSheet_);
        s_.messages().plain(this, u"重新获取客观数据完成"_s);
    });
}

} // namespace evaluation::run
