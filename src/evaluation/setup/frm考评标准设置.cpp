/*
 * Maintains one item's scoring standards in one of two grids, MS1 for grades and MS2 for score
 * bands, chosen by the window's tag. open() hands over the item and system and resets the window;
 * the next activated() loads the list and fills the copy panel's pickers. Showing a row fills the
 * boxes and records its ID in shownGrade_ or shownBand_, and change and delete find their row
 * again by that ID. Writes go to service_ first and to the grid after, so one that throws leaves
 * the rows as they were.
 */
#include "evaluation/setup/frm考评标准设置.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace evaluation::setup {

namespace {

// The captions are also the state: the add and confirm handlers compare the button's text with
// standardsAddCaption to tell whether an add is in progress, so setting other text on those
// buttons would switch the mode.
const QString standardsAddCaption = u"新增"_s;
const QString standardsCancelCaption = u"取消新增"_s;
const QString standardsGradeMode = u"等级分"_s;
const QString standardsBandMode = u"分值分"_s;

QPushButton* standardsButton(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width = 1065)
{
    auto* b = platform::namedControl<QPushButton>(parent, name);
    b->setText(caption);
    platform::placeTwips(b, left, top, width, 315);
    return b;
}

// Makes Text1(index) with its label on the left. The label is sized to its text first, because its
// position is worked back from the box: it ends 4 pixels before the box's left edge.
QLineEdit* standardsBox(QWidget* parent, int index, const QString& label, int left, int top, int width)
{
    auto* l = new QLabel(label, parent);
    l->adjustSize();
    l->move(platform::twipsToPixels(parent, left) - l->width() - 4, platform::twipsToPixels(parent, top + 40));
    auto* b = platform::named(new QLineEdit(parent), u"Text1(%1)"_s.arg(index));
    platform::placeTwips(b, left, top, width, 285);
    return b;
}

// The grade grid MS1 and the band grid MS2: a row number, the data columns,
// a spare column and the 标准ID, both hidden; each row also carries its
// 标准ID as its key.
enum class GradeStdCol { Number, Grade, Score, Remark, Spare, Id };
enum class BandStdCol { Number, Below, AtLeast, Score, Remark, Spare, Id };
constexpr int col(GradeStdCol c) { return int(c); }
constexpr int col(BandStdCol c) { return int(c); }
// Both grids number their rows in their first column.
constexpr int standardsNumberCol = col(GradeStdCol::Number);
// Column of the hidden 标准ID in each grid.
int standardsIdColumn(const platform::FlexGrid* grid) { return grid->cols() - 1; }

} // namespace

frm考评标准设置::frm考评标准设置(shell::Session& session, QWidget* parent)
    : ChildWindow(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"frm考评标准设置"_s);
    setWindowTitle(u"考评标准设置"_s);
    // Closing keeps the object, so the same window can be opened again; open() therefore has to
    // clear what the last opening left.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(platform::twipsToPixels(this, 6075), platform::twipsToPixels(this, 5265));

    auto* itemLabel = new QLabel(u"考评项目"_s, this);
    platform::placeTwips(itemLabel, 60, 100, 740, 240);
    Text2 = platform::named(new QLineEdit(this), u"Text2"_s);
    platform::placeTwips(Text2, 810, 60, 2445, 285);
    Text2->setEnabled(false);
    Command2 = standardsButton(this, u"Command2"_s, u"复制考评标准"_s, 4440, 60, 1515);

    Frame1 = platform::named(new QGroupBox(u"按等级分考评"_s, this), u"Frame1"_s);
    platform::placeTwips(Frame1, 60, 420, 5955, 4785);
    MS1 = platform::namedControl<platform::FlexGrid>(Frame1, u"MS1"_s);
    platform::placeTwips(MS1, 60, 240, 5835, 3315);
    // The bars make six columns to match GradeStdCol; the last two, without titles, are the spare
    // and ID columns.
    MS1->setFormatString(u"序|等级           |分值     |备注              ||"_s);
    Text1[0] = standardsBox(Frame1, 0, u"等级"_s, 600, 3630, 1515);
    Text1[1] = standardsBox(Frame1, 1, u"分值"_s, 2640, 3630, 1515);
    Text1[6] = standardsBox(Frame1, 6, u"备注"_s, 600, 3960, 5265);
    Cmd_Add = standardsButton(Frame1, u"Cmd_Add"_s, standardsAddCaption, 1350, 4380);
    CMD_SAVE = standardsButton(Frame1, u"CMD_SAVE"_s, u"确定"_s, 2444, 4380);
    Cmd_Del = standardsButton(Frame1, u"Cmd_Del"_s, u"删除"_s, 3531, 4380);
    CMD_canel2 = standardsButton(Frame1, u"CMD_canel2"_s, u"退出"_s, 4770, 4380);

    Frame2 = platform::named(new QGroupBox(u"按分值范围考评"_s, this), u"Frame2"_s);
    platform::placeTwips(Frame2, 60, 420, 5955, 4785);
    MS2 = platform::namedControl<platform::FlexGrid>(Frame2, u"MS2"_s);
    platform::placeTwips(MS2, 60, 240, 5835, 3345);
    MS2->setFormatString(u"序 |小于     |大于等于  |考评分值|备注                   ||"_s);
    // The index does not follow the position here: box 3 holds the upper limit and stands left of
    // box 2, which holds the lower one.
    Text1[3] = standardsBox(Frame2, 3, u"小于"_s, 600, 3660, 1245);
    Text1[2] = standardsBox(Frame2, 2, u"大于等于"_s, 2670, 3660, 1245);
    Text1[4] = standardsBox(Frame2, 4, u"考评分值"_s, 4770, 3660, 1095);
    Text1[5] = standardsBox(Frame2, 5, u"备注"_s, 600, 4020, 5265);
    platform::limitToColumns(u"项目考评标准"_s, {{Text1[0], u"等级"_s}, {Text1[6], u"备注"_s}, {Text1[5], u"备注"_s}});
    Cmd_Add2 = standardsButton(Frame2, u"Cmd_Add2"_s, standardsAddCaption, 1200, 4380);
    Cmd_Ok = standardsButton(Frame2, u"Cmd_Ok"_s, u"确定"_s, 2280, 4380);
    Cmd_Del2 = standardsButton(Frame2, u"Cmd_Del2"_s, u"删除"_s, 3360, 4380);
    Command1 = standardsButton(Frame2, u"Command1"_s, u"退出"_s, 4770, 4380);
    for (platform::FlexGrid* grid : {MS1, MS2}) {
        grid->setFont(QFont(u"宋体"_s, 9));
        grid->setRows(1);
        grid->setSelectionMode(1);
    }
    for (int i : {1, 2, 3, 4})
        shell::attachDigitKeyFilter(session, Text1[i], false);

    Picture1 = platform::namedControl<QFrame>(this, u"Picture1"_s);
    // The panel reaches from 390 to 1215 twips and the frames begin at 420, so it covers the top
    // of the frame shown and stays hidden until needed.
    platform::placeTwips(Picture1, 60, 390, 5895, 825);
    Picture1->setAutoFillBackground(true);
    QPalette light = Picture1->palette();
    light.setColor(QPalette::Window, QColor(227, 247, 255));
    Picture1->setPalette(light);
    auto* itemsLabel = new QLabel(u"考评项目"_s, Picture1);
    platform::placeTwips(itemsLabel, 150, 180, 740, 240);
    Combo1 = platform::namedControl<QComboBox>(Picture1, u"Combo1"_s);
    platform::placeTwips(Combo1, 900, 120, 2805, 300);
    auto* systemsLabel = new QLabel(u"考评体系"_s, Picture1);
    platform::placeTwips(systemsLabel, 150, 510, 740, 240);
    Combo2 = platform::namedControl<QComboBox>(Picture1, u"Combo2"_s);
    platform::placeTwips(Combo2, 900, 450, 2805, 300);
    Command3[0] = standardsButton(Picture1, u"Command3(0)"_s, u"复制确定"_s, 4770, 60, 1005);
    Command3[1] = standardsButton(Picture1, u"Command3(1)"_s, u"退出"_s, 4770, 420, 1005);
    Picture1->hide();

    connect(MS1, &platform::FlexGrid::rowChosen, this, [this](int row) { showRow(MS1, row); });
    connect(MS2, &platform::FlexGrid::rowChosen, this, [this](int row) { showRow(MS2, row); });
    connect(Cmd_Add, &QPushButton::clicked, this, [this] { Cmd_Add_Click(); });
    connect(Cmd_Add2, &QPushButton::clicked, this, [this] { Cmd_Add2_Click(); });
    connect(CMD_SAVE, &QPushButton::clicked, this, [this] { CMD_SAVE_Click(); });
    connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
    connect(Cmd_Del, &QPushButton::clicked, this, [this] { Cmd_Del_Click(); });
    connect(Cmd_Del2, &QPushButton::clicked, this, [this] { Cmd_Del2_Click(); });
    connect(CMD_canel2, &QPushButton::clicked, this, [this] { close(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, which is why
    // ShouSystem calls loadItems itself.
    connect(Combo2, &QComboBox::activated, this, [this] { loadItems(); });
    // The panel closes after a finished copy; a missing choice, a No or an error leaves it open
    // for another try.
    connect(Command3[0], &QPushButton::clicked, this, [this] {
        if (复制标准())
            Picture1->hide();
    });
    connect(Command3[1], &QPushButton::clicked, this, [this] { Picture1->hide(); });
}

// Call this before the window is shown. Clearing loaded_ makes the next activated() load the new
// item, and Combo2 is emptied because ShouSystem appends to it without clearing.
void frm考评标准设置::open(const QString& mode, const QString& itemName, qint64 itemId, qint64 systemId)
{
    setTag(mode);
    Text2->setText(itemName);
    itemId_ = itemId;
    systemId_ = systemId;
    loaded_ = false;
    // Every opening starts from the designed state.
    for (QLineEdit* box : Text1) {
        if (box)
            box->clear();
    }
    Cmd_Add->setText(standardsAddCaption);
    Cmd_Add2->setText(standardsAddCaption);
    Combo1->clear();
    Combo2->clear();
    Picture1->hide();
}

void frm考评标准设置::takeOpenTags(const StandardsOpenTags& handOver)
{
    open(handOver.modeText(), handOver.项目名称, handOver.项目ID, handOver.标识ID);
}

// Any tag other than 等级分 counts as band mode here, so 考评标准列表 tests the tag itself before it lists
// anything.
bool frm考评标准设置::graded() const
{
    return tag() == standardsGradeMode;
}

platform::FlexGrid* frm考评标准设置::modeGrid() const
{
    return graded() ? MS1 : MS2;
}

void frm考评标准设置::activated()
{
    // Shown modally: the set-up runs once per opening, not again each time a
    // message box hands the focus back.
    if (loaded_)
        return;
    // Set before the work starts, so a message box raised while loading cannot start a second load
    // when it returns the focus.
    loaded_ = true;
    errors_.run([&] {
        shell::CenterFormInMdi(this);
        // Counting from the end hides the spare and ID cells in both grids: columns 4 and 5 in
        // MS1, 5 and 6 in MS2.
        for (platform::FlexGrid* grid : {MS1, MS2}) {
            grid->setRows(1);
            grid->setColWidth(grid->cols() - 1, 0);
            grid->setColWidth(grid->cols() - 2, 0);
        }
        if (tag() == standardsBandMode) {
            Frame1->hide();
            Frame2->show();
        } else if (tag() == standardsGradeMode) {
            Frame1->show();
            Frame2->hide();
        }
        for (int i : {0, 6, 1})
            Text1[i]->clear();
        考评标准列表();
        ShouSystem();
    });
}

// Reads the item's standards into the grid of the current mode and keeps each as loaded in
// listed_. appendRow leaves the new row current, so the closing showRow puts the last standard in
// the boxes; with an empty list showRow does nothing.
void frm考评标准设置::考评标准列表()
{
    MS1->setRows(1);
    MS2->setRows(1);
    shownGrade_ = shownBand_ = 0;
    if (tag() != standardsBandMode && tag() != standardsGradeMode)
        return;
    errors_.run([&] {
        platform::FlexGrid* grid = modeGrid();
        listed_.clear();
        for (const Standard& s : service_.standards(itemId_)) {
            listed_.insert(s.id, s);
            appendRow(grid, s);
        }
        showRow(grid, grid->row());
    });
}

qint64& frm考评标准设置::shownOf(const platform::FlexGrid* grid)
{
    return grid == MS1 ? shownGrade_ : shownBand_;
}

// The grid row of a standard, -1 when the grid does not hold it.
int frm考评标准设置::rowOf(const platform::FlexGrid* grid, qint64 id)
{
    // An ID of 0 means nothing is shown, so the loop is not entered and the result is -1.
    for (int r = 1; id != 0 && r < grid->rows(); ++r) {
        if (isStandard(grid, r) && idOf(grid, r) == id)
            return r;
    }
    return -1;
}

// A row counts as a standard when it lies below the titles and carries the key that appendRow
// sets.
bool frm考评标准设置::isStandard(const platform::FlexGrid* grid, int row)
{
    if (row < 1 || row >= grid->rows())
        return false;
    return grid->rowKey(row).isValid();
}

qint64 frm考评标准设置::idOf(const platform::FlexGrid* grid, int row)
{
    return grid->rowKey(row).toLongLong();
}

// Leaves number, ID and key alone, so it serves new and changed rows alike. Cell c goes to column
// c + 1, past the row number: for a band, 分值 is cell 2 and lands in column 3, BandStdCol::Score.
void frm考评标准设置::writeCells(platform::FlexGrid* grid, int row, const Standard& s)
{
    const QStringList cells = grid == MS1 ? QStringList{s.等级, s.分值, s.备注}
                                          : QStringList{s.小于, s.大于等于, s.分值, s.备注};
    for (int c = 0; c < cells.size(); ++c) {
        grid->setTextMatrix(row, c + 1, cells[c]);
        grid->widenColumnTo(row, c + 1);
    }
}

// Adds a row at the end and makes it current, which callers rely on when they show grid->row()
// next. With the titles alone the count goes from 1 to 2 and the new row is number 1. Later
// lookups read the row key, not the hidden ID cell.
void frm考评标准设置::appendRow(platform::FlexGrid* grid, const Standard& s)
{
    grid->setRows(grid->rows() + 1);
    const int row = grid->rows() - 1;
    grid->setRow(row);
    grid->setTextMatrix(row, standardsNumberCol, QString::number(row));
    grid->setTextMatrix(row, standardsIdColumn(grid), QString::number(s.id));
    grid->setRowKey(row, s.id);
    writeCells(grid, row, s);
}

// Shows a row in the panel's boxes: the row "确定" changes and "删除"
// deletes from now on.
void frm考评标准设置::showRow(platform::FlexGrid* grid, int row)
{
    if (!isStandard(grid, row))
        return;
    shownOf(grid) = idOf(grid, row);
    if (grid == MS1) {
        Text1[0]->setText(grid->textMatrix(row, col(GradeStdCol::Grade)));
        Text1[1]->setText(grid->textMatrix(row, col(GradeStdCol::Score)));
        Text1[6]->setText(grid->textMatrix(row, col(GradeStdCol::Remark)));
        // Showing a row ends an add in progress, since the caption is the mode; the next 确定 then
        // changes this row.
        Cmd_Add->setText(standardsAddCaption);
    } else {
        Text1[3]->setText(grid->textMatrix(row, col(BandStdCol::Below)).trimmed());
        Text1[2]->setText(grid->textMatrix(row, col(BandStdCol::AtLeast)).trimmed());
        Text1[4]->setText(grid->textMatrix(row, col(BandStdCol::Score)).trimmed());
        Text1[5]->setText(grid->textMatrix(row, col(BandStdCol::Remark)).trimmed());
        Cmd_Add2->setText(standardsAddCaption);
    }
    grid->selectRow(row);
}

void frm考评标准设置::MS1_Click()
{
    showRow(MS1, MS1->row());
}

void frm考评标准设置::MS2_Click()
{
    showRow(MS2, MS2->row());
}

void frm考评标准设置::Cmd_Add_Click()
{
    for (int i : {0, 1, 6})
        Text1[i]->clear();
    // The same button starts and cancels an add, and the boxes are emptied either way. Add mode
    // lasts until a second click here or until showRow resets the caption.
    if (Cmd_Add->text() == standardsAddCaption) {
        Cmd_Add->setText(standardsCancelCaption);
        Text1[0]->setFocus();
    } else {
        Cmd_Add->setText(standardsAddCaption);
    }
}

void frm考评标准设置::Cmd_Add2_Click()
{
    for (int i : {2, 3, 4, 5})
        Text1[i]->clear();
    if (Cmd_Add2->text() == standardsAddCaption) {
        Cmd_Add2->setText(standardsCancelCaption);
        Text1[3]->setFocus();
    } else {
        Cmd_Add2->setText(standardsAddCaption);
    }
}

Standard frm考评标准设置::gradeBoxes() const
{
    Standard s;
    s.等级 = Text1[0]->text().trimmed();
    s.分值 = Text1[1]->text().trimmed();
    s.备注 = Text1[6]->text().trimmed();
    return s;
}

Standard frm考评标准设置::bandBoxes() const
{
    Standard s;
    s.大于等于 = Text1[2]->text().trimmed();
    s.小于 = Text1[3]->text().trimmed();
    s.分值 = Text1[4]->text().trimmed();
    s.备注 = Text1[5]->text().trimmed();
    return s;
}

// True tells the caller to stop: the problem has been shown and the focus moved to the box it
// concerns, if it names one. The score box exists in both panels, so the mode decides between box
// 1 and box 4.
bool frm考评标准设置::refused(const EntryProblem& p)
{
    if (!p)
        return false;
    s_.messages().info(this, p.text, platform::programFileTitle());
    QLineEdit* focus = nullptr;
    switch (p.field) {
    case StandardField::Grade: focus = Text1[0]; break;
    case StandardField::Score: focus = graded() ? Text1[1] : Text1[4]; break;
    case StandardField::Lower: focus = Text1[2]; break;
    case StandardField::Upper: focus = Text1[3]; break;
    case StandardField::None: break;
    }
    if (focus)
        focus->setFocus();
    return true;
}

// One button does two jobs. While the add caption reads 新增 it changes the shown row, if the grid
// still holds it; otherwise it checks the boxes and adds a standard.
void frm考评标准设置::CMD_SAVE_Click()
{
    if (Cmd_Add->text() == standardsAddCaption) {
        if (rowOf(MS1, shownGrade_) >= 0)
            修改等级标准();
        return;
    }
    Standard s = gradeBoxes();
    if (refused(StandardsService::gradeProblem(s)))
        return;
    errors_.run([&] {
        // rows() counts the title row, so it equals the number the new row will get: with three
        // standards listed it is 4. If the service throws, the typed values and add mode stay;
        // after a success MS1_Click shows the new row and ends add mode.
        s.id = service_.addGrade(itemId_, s, MS1->rows());
        listed_.insert(s.id, s);
        appendRow(MS1, s);
        MS1_Click();
    });
}

void frm考评标准设置::修改等级标准()
{
    Standard s = gradeBoxes();
    if (refused(StandardsService::gradeProblem(s)))
        return;
    errors_.run([&] {
        const int row = rowOf(MS1, shownGrade_);
        if (row < 0)
            return;
        s.id = shownGrade_;
        // The listed_ entry goes along as the earlier state. It is replaced once the update
        // succeeds, so a second change starts from what was just stored.
        service_.updateGrade(itemId_, s, row, listed_.value(s.id));
        listed_.insert(s.id, s);
        writeCells(MS1, row, s);
    });
}

bool frm考评标准设置::检查分值范围输入()
{
    return !refused(StandardsService::bandProblem(bandBoxes()));
}

// The band counterpart of CMD_SAVE_Click: the caption of Cmd_Add2 chooses between changing the row
// in shownBand_ and adding a new one.
void frm考评标准设置::Cmd_Ok_Click()
{
    if (Cmd_Add2->text() == standardsAddCaption) {
        if (rowOf(MS2, shownBand_) >= 0)
            修改分值范围标准();
        return;
    }
    if (!检查分值范围输入())
        return;
    errors_.run([&] {
        Standard s = bandBoxes();
        s.id = service_.addBand(itemId_, s, MS2->rows());
        listed_.insert(s.id, s);
        appendRow(MS2, s);
        MS2_Click();
    });
}

void frm考评标准设置::修改分值范围标准()
{
    if (!检查分值范围输入())
        return;
    errors_.run([&] {
        const int row = rowOf(MS2, shownBand_);
        if (row < 0)
            return;
        Standard s = bandBoxes();
        s.id = shownBand_;
        service_.updateBand(itemId_, s, row, listed_.value(s.id));
        listed_.insert(s.id, s);
        writeCells(MS2, row, s);
    });
}

// Shared by both panels. It deletes the standard shown in the boxes, found by its ID, and asks
// first, quoting the number the user sees in the list.
void frm考评标准设置::deleteRow(platform::FlexGrid* grid)
{
    const int row = rowOf(grid, shownOf(grid));
    if (row < 0)
        return;
    const platform::Answer a = s_.messages().show(
        this, {u"你确定要删除序号为"_s + grid->textMatrix(row, standardsNumberCol) + u"的标准吗？"_s,
               platform::Icon::Exclamation, platform::Buttons::YesNo, platform::programFileTitle()});
    if (a != platform::Answer::Yes)
        return;
    errors_.run([&] {
        // The stored standard goes first; if that throws, the row and its listed_ entry stay. Both
        // lines read the ID from the row, so they must come before the row is removed.
        service_.deleteStandard(itemId_, listed_.value(idOf(grid, row)));
        listed_.remove(idOf(grid, row));
        if (grid->rows() <= 2)
            grid->setRows(1);
        else
            grid->removeItem(row);
        // Closes the gap in the numbers: after row 2 of four goes, 1, 3, 4 become 1, 2, 3.
        for (int r = 1; r < grid->rows(); ++r)
            grid->setTextMatrix(r, standardsNumberCol, QString::number(r));
        QPushButton* add = grid == MS1 ? Cmd_Add : Cmd_Add2;
        if (grid->rows() == 1) {
            shownOf(grid) = 0;
            for (int i : grid == MS1 ? QList<int>{0, 1, 6} : QList<int>{2, 3, 4, 5})
                Text1[i]->clear();
            // With nothing left to show, the panel goes straight into add mode, and the next 确定
            // adds the first standard.
            add->setText(standardsCancelCaption);
            Text1[grid == MS1 ? 0 : 3]->setFocus();
        } else {
            grid->setRow(grid->rows() - 1);
            showRow(grid, grid->rows() - 1);
        }
    });
}

void frm考评标准设置::Cmd_Del_Click()
{
    deleteRow(MS1);
}

void frm考评标准设置::Cmd_Del2_Click()
{
    deleteRow(MS2);
}

void frm考评标准设置::ShouSystem()
{
    for (const CopyChoice& c : service_.systems()) {
        Combo2->addItem(c.text, c.id);
        // Preselects the system handed over by open() and loads its items. If no ID matches, Qt
        // still selects the first entry added to the empty combo box, and its items load when
        // Command2_Click opens the panel.
        if (c.id == systemId_) {
            Combo2->setCurrentIndex(Combo2->count() - 1);
            loadItems();
        }
    }
}

void frm考评标准设置::loadItems()
{
    errors_.run([&] {
        platform::WaitCursor wait;
        Combo1->clear();
        if (Combo2->currentIndex() < 0)
            return;
        for (const CopyChoice& c : service_.items(Combo2->currentData().toLongLong(), graded()))
            Combo1->addItem(c.text, c.id);
        // Qt selects the first item added to an empty combo box; undoing that makes the user
        // choose, which 复制标准 checks.
        Combo1->setCurrentIndex(-1);
    });
}

void frm考评标准设置::Command2_Click()
{
    loadItems();
    Picture1->show();
    Picture1->raise();
}

// Returns true when the copy went through. Each early exit comes before the service is called, so
// nothing has changed by then.
bool frm考评标准设置::复制标准()
{
    if (Combo1->currentIndex() < 0) {
        s_.messages().plain(this, u"请选定复制项目"_s);
        Combo1->setFocus();
        return false;
    }
    if (s_.messages().show(this, {u"确认要复制你所选定的考评标准吗？"_s, platform::Icon::None, platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return false;
    const qint64 source = Combo1->currentData().toLongLong();
    platform::FlexGrid* grid = modeGrid();
    // The question is put when the list already holds a standard; with an empty list keep stays
    // true.
    bool keep = true;
    if (grid->rows() > 1 && isStandard(grid, 1)) {
        keep = s_.messages().show(this, {u"你已经设置了考评标准，是否要报留这些考评标准？\r\n选择[是]保留考评标准"_s,
                                         platform::Icon::None, platform::Buttons::YesNo, {}})
               == platform::Answer::Yes;
    }
    return errors_.run([&] {
        // The grid waits for the service, so a copy that throws leaves the list unchanged even if
        // the user chose not to keep it.
        const QList<Standard> copies = service_.copy(itemId_, source, keep);
        if (!keep) {
            grid->setRows(1);
            shownOf(grid) = 0;
        }
        // Copies go below what is kept and the numbers run on: after two kept standards, three
        // copies take rows 3 to 5.
        for (const Standard& s : copies)
            appendRow(grid, s);
        showRow(grid, grid->row());
    });
}

} // namespace evaluation::setup
