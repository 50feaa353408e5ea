#include "evaluation/entry/frm考评数据输入.h"

#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/controls/ElidedText.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace evaluation::entry {

namespace {

// The sheet list MS1; the hidden ID column shows the sheet's key, which each
// row also carries.
enum class ScoreSheetCol { Number, Name, Object, Period, ObjectCode, NameAgain, Id, Count };
constexpr int col(ScoreSheetCol c) { return int(c); }
// The columns the score grid MS3 and the grade grid MS2 share: column Entry
// holds the score or the grade entered; from FirstHidden on they are hidden.
enum class EntryCol { Number, Item, Standard, Summary, Entry, Remark, FirstHidden };
constexpr int col(EntryCol c) { return int(c); }
// The score grid's hidden columns (6 and 7 stay empty); each row also carries
// its line's ID.
enum class ScoreCol { FullMark = 8, Id = 9, ItemCode = 10, Count = 11 };
constexpr int col(ScoreCol c) { return int(c); }
// The grade grid's hidden columns (7 to 10 and 14 stay empty); each row also
// carries its line's ID.
enum class GradeCol { GradeScore = 6, Legend = 11, ItemCode = 12, Id = 13, Count = 15 };
constexpr int col(GradeCol c) { return int(c); }

// The design widths of the number, item and score or grade columns, and
// what the grid keeps beside its columns for its frame and a scroll bar.
constexpr int numberTwips = 450;
constexpr int itemTwips = 1800;
constexpr int entryTwips = 900;
constexpr int frameTwips = 390;

void setUpItemGrid(platform::FlexGrid* grid, int cols, const QString& fifth)
{
    grid->setCols(cols);
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    const QStringList heads{u"序"_s, u"项目"_s, u"标准"_s, u"考评小结"_s, fifth, u"说明"_s};
    for (int c = 0; c < cols; ++c) {
        grid->setTextMatrix(0, c, c < heads.size() ? heads[c] : QString());
        grid->setFixedAlignment(c, platform::gridAlign::centreCentre);
        if (c >= col(EntryCol::FirstHidden))
            grid->setColWidth(c, 0);
        else if (c >= col(EntryCol::Item))
            grid->setColAlignment(c, platform::gridAlign::leftCentre);
    }
    // The texts stand at their rows' tops: beside a long summary, the
    // item's number and name, its score and its remark are read where the
    // row starts, in sight.
    for (const EntryCol c : {EntryCol::Item, EntryCol::Standard, EntryCol::Summary, EntryCol::Remark})
        grid->setColAlignment(col(c), platform::gridAlign::leftTop);
    grid->setColAlignment(col(EntryCol::Entry), platform::gridAlign::centreTop);
    grid->setFixedAlignment(col(EntryCol::Number), platform::gridAlign::centreTop);
    grid->setColWidth(col(EntryCol::Number), numberTwips);
    grid->setColWidth(col(EntryCol::Item), itemTwips);
    grid->setColWidth(col(EntryCol::Standard), 2800);
    grid->setColWidth(col(EntryCol::Summary), 3600);
    grid->setColWidth(col(EntryCol::Entry), entryTwips);
    grid->setColWidth(col(EntryCol::Remark), 2400);
    grid->setSelectionMode(0);
}

// The width (twips) the widest of a column's texts needs, its caption's
// included; 0 where its data rows hold none.
int widestText(const platform::FlexGrid* grid, EntryCol c)
{
    int widest = 0;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (!grid->textMatrix(r, col(c)).isEmpty())
            widest = std::max(widest, grid->fittingWidth(r, col(c)));
    return widest == 0 ? 0 : std::max(widest, grid->fittingWidth(0, col(c)));
}

// The least width of a column of the items' texts: a line of four
// ideographs, as wide as the summary's caption, the longest beside it, so
// that a standard wrapped in it still reads as words; only as wide as its
// longest text where that is shorter, and only its caption where it holds
// no text at all.
int leastForTexts(const platform::FlexGrid* grid, EntryCol c)
{
    const int caption = grid->fittingWidth(0, col(c));
    const int widest = widestText(grid, c);
    if (widest == 0)
        return caption;
    return std::max(caption, std::min(widest, grid->fittingWidth(0, col(EntryCol::Summary))));
}

// The grade list laid over a cell. Keys on it while it is closed (the
// arrows, the page keys, Home, End, a typed first letter) and the wheel move
// its choice and no more: the window takes the grade shown at Enter or when
// the user goes on, not at each step. A click on an entry of the opened
// list picks it at once.
class GradeList : public QComboBox {
public:
    using QComboBox::QComboBox;
    // True while a key or the wheel moves the choice.
    bool stepping() const { return stepping_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QScopedValueRollback<bool> during(stepping_, true);
        QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const QScopedValueRollback<bool> during(stepping_, true);
        QComboBox::wheelEvent(event);
    }

private:
    bool stepping_ = false;
};

} // namespace

frm考评数据输入::frm考评数据输入(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"frm考评数据输入"_s);
    setWindowTitle(u"考评数据输入"_s);
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    Picture3 = platform::namedControl<QFrame>(this, u"Picture3"_s);
    auto* left = new QVBoxLayout(Picture3);
    Frame1 = platform::named(new QGroupBox(u"考评对象列表"_s, Picture3), u"Frame1"_s);
    auto* frame1 = new QVBoxLayout(Frame1);
    MS1 = platform::namedControl<platform::FlexGrid>(Frame1, u"MS1"_s);
    frame1->addWidget(MS1);
    left->addWidget(Frame1);
    Picture3->setMinimumWidth(420);
    body->addWidget(Picture3, 2);

    Picture2 = platform::namedControl<QFrame>(this, u"Picture2"_s);
    auto* bar = new QVBoxLayout(Picture2);
    Label6 = platform::named(new platform::ActionLabel(u"隐藏选择条件"_s, [this] { togglePanel(); }, Picture2),
                             u"Label6"_s);
    Label6->setWordWrap(true);
    Label6->setFixedWidth(24);
    bar->addWidget(Label6);
    bar->addStretch(1);
    body->addWidget(Picture2);

    Frame3 = platform::named(new QGroupBox(u"请您输入考评分值"_s, this), u"Frame3"_s);
    auto* right = new QVBoxLayout(Frame3);
    // The sheet's caption holds a long run name within the frame.
    Label2 = platform::namedControl<platform::ElidedLabel>(Frame3, u"Label2"_s);
    right->addWidget(Label2);
    TabStrip1 = platform::namedControl<QTabBar>(Frame3, u"TabStrip1"_s);
    TabStrip1->addTab(u"分值输入"_s);
    TabStrip1->addTab(u"等级选择"_s);
    right->addWidget(TabStrip1);

    Picture5 = platform::namedControl<QFrame>(Frame3, u"Picture5"_s);
    auto* p5 = new QVBoxLayout(Picture5);
    p5->setContentsMargins(0, 0, 0, 0);
    MS3 = platform::namedControl<platform::FlexGrid>(Picture5, u"MS3"_s);
    p5->addWidget(MS3);
    Text1 = platform::namedControl<QLineEdit>(MS3->viewport(), u"Text1"_s);
    Text4 = platform::namedControl<QLineEdit>(MS3->viewport(), u"Text4"_s);
    right->addWidget(Picture5, 1);

    Picture4 = platform::namedControl<QFrame>(Frame3, u"Picture4"_s);
    auto* p4 = new QVBoxLayout(Picture4);
    p4->setContentsMargins(0, 0, 0, 0);
    MS2 = platform::namedControl<platform::FlexGrid>(Picture4, u"MS2"_s);
    p4->addWidget(MS2);
    auto* gradeList = platform::named(new GradeList(MS2->viewport()), u"com1"_s);
    com1 = gradeList;
    Text3 = platform::namedControl<QLineEdit>(MS2->viewport(), u"Text3"_s);
    right->addWidget(Picture4, 1);

    Picture1 = platform::namedControl<QFrame>(Frame3, u"Picture1"_s);
    auto* p1 = new QVBoxLayout(Picture1);
    Label1 = platform::named(new QLabel(u"请输入考评意见：  （允许不输入）"_s, Picture1), u"Label1"_s);
    p1->addWidget(Label1);
    Text2 = platform::namedControl<QPlainTextEdit>(Picture1, u"Text2"_s);
    Text2->setFixedHeight(90);
    p1->addWidget(Text2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command3 = platform::named(new QPushButton(u"确定"_s, Picture1), u"Command3"_s);
    Command2 = platform::named(new QPushButton(u"退出"_s, Picture1), u"Command2"_s);
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    p1->addLayout(buttons);
    right->addWidget(Picture1);
    body->addWidget(Frame3, 5);

    using platform::StatusPanel;
    StatusBar1 = platform::statusPanels(this, u"StatusBar1"_s,
                                        {{u"部门"_s, StatusPanel::Text, {}, 0, false},
                                         {u' ' + s_.user.CurrentDeptName, StatusPanel::Text, {}, 0, true},
                                         {u"岗位"_s, StatusPanel::Text, {}, 0, false},
                                         {u' ' + s_.user.CurrentPostName, StatusPanel::Text, {}, 0, true},
                                         {{}, StatusPanel::Date, {}, 0, false},
                                         {{}, StatusPanel::Time, {}, 0, false}},
                                        s_.clock());
    outer->addWidget(StatusBar1);

    MS1->setCols(col(ScoreSheetCol::Count));
    MS1->setRows(1);
    MS1->setFixedRows(1);
    MS1->setFixedCols(1);
    const QStringList heads{u"序"_s, u"考评名称"_s, u"考评对象"_s, u"考评日期范围"_s, u"考评对象编号"_s};
    for (int c = 0; c < MS1->cols(); ++c) {
        MS1->setTextMatrix(0, c, c < heads.size() ? heads[c] : QString());
        MS1->setFixedAlignment(c, platform::gridAlign::centreCentre);
        if (c >= col(ScoreSheetCol::NameAgain))
            MS1->setColWidth(c, 0);
        else if (c >= col(ScoreSheetCol::Name))
            MS1->setColAlignment(c, platform::gridAlign::leftCentre);
    }
    MS1->setSelectionMode(1);
    // The number and the object's code as wide as their captions and texts;
    // the run's and the object's names and the period share what they leave, the period by its whole width where the
    // grid has room, so every column stays in view; a text cut shows whole
    // in its tip.
    for (const ScoreSheetCol c : {ScoreSheetCol::Number, ScoreSheetCol::ObjectCode})
        MS1->setColWidth(col(c), MS1->fittingWidth(0, col(c)));
    MS1->setColWidth(col(ScoreSheetCol::Period), MS1->textWidth(u"2026-01-01 至 2026-12-31"_s) + 120);
    MS1->setGivingWay(col(ScoreSheetCol::Name), 900);
    MS1->setGivingWay(col(ScoreSheetCol::Object), 900);
    MS1->setGivingWay(col(ScoreSheetCol::Period), 900);
    setUpItemGrid(MS3, col(ScoreCol::Count), u"分值"_s);
    setUpItemGrid(MS2, col(GradeCol::Count), u"等级"_s);
    for (platform::FlexGrid* grid : {MS3, MS2}) {
        grid->setRowsFollow({col(EntryCol::Item), col(EntryCol::Standard), col(EntryCol::Summary),
                             col(EntryCol::Entry), col(EntryCol::Remark)});
        connect(grid, &platform::FlexGrid::resized, this, [this, grid] { fitItemColumns(grid); });
    }
    for (QWidget* editor : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text4),
                            static_cast<QWidget*>(com1), static_cast<QWidget*>(Text3)})
        editor->hide();
    showTab(0);

    // The sheet chosen in the list, by mouse or keys, is the one shown.
    connect(MS1, &platform::FlexGrid::rowChosen, this, [this](int row) {
        if (MS1->rows() > 1 && row >= 1)
            loadSheet(row);
    });
    // An editor opens on the cell clicked (or given Enter) and stays on its
    // row; choosing another row closes it.
    connect(MS3, &platform::FlexGrid::rowChosen, this, [this](int row) {
        if (row != scoreRow_)
            scoreGridClicked(-1, -1);
    });
    connect(MS2, &platform::FlexGrid::rowChosen, this, [this](int row) {
        if (row != gradeRow_)
            gradeGridClicked(-1, -1);
    });
    connect(MS3, &platform::FlexGrid::cellActivated, this,
            [this](int row, int column) { scoreGridClicked(row, column); });
    // A key typed on a score or an explanation goes into its editor; on the
    // grade grid, into the explanation's (the grade is chosen from its list).
    MS3->setTypingOpens([](int, int column) { return column == col(EntryCol::Entry) || column == col(EntryCol::Remark); });
    MS2->setTypingOpens([](int, int column) { return column == col(EntryCol::Remark); });
    connect(MS2, &platform::FlexGrid::cellActivated, this,
            [this](int row, int column) { gradeGridClicked(row, column); });
    // A scrolled grid carries its open editors along with their cells, the
    // text typed into them kept for the next action to take.
    for (platform::FlexGrid* g : {MS3, MS2}) {
        connect(g->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { keepEditorsOverTheirCells(); });
        connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { keepEditorsOverTheirCells(); });
    }
    connect(com1, &QComboBox::activated, this, [this, gradeList](int i) {
        if (!gradeList->stepping())
            gradePicked(i);
    });
    // Enter takes the grade shown, closes the list and leaves the keys on
    // its grid; a grade shown and not yet taken is taken before the grid is
    // left or saved.
    platform::onEnterKey(com1, [this] {
        MS2->setFocus();
        takeGrade(com1->currentIndex());
        com1->hide();
    });
    MS2->addCellEditor(com1, [this] {
        takeGrade(com1->currentIndex());
        return true;
    });
    // Enter in an editor ends there and never reaches the grid under it.
    platform::onEnterKey(Text1, [this] { scoreEntered(); });
    // A score left in its editor is taken, or refused, before the grid is
    // left or saved; one left as it was opened changes nothing.
    MS3->addCellEditor(Text1, [this] { return scoreAsItsCell() || takeScore(); });
    connect(Text4, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (scoreRow_ >= 1 && scoreRow_ < MS3->rows())
            MS3->setTextMatrix(scoreRow_, col(EntryCol::Remark), t);
    });
    connect(Text3, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (gradeRow_ >= 1 && gradeRow_ < MS2->rows())
            MS2->setTextMatrix(gradeRow_, col(EntryCol::Remark), t);
    });
    // Enter closes an explanation's editor and leaves the keys on its grid.
    platform::onEnterKey(Text4, [this] {
        MS3->setFocus();
        Text4->hide();
    });
    platform::onEnterKey(Text3, [this] {
        MS2->setFocus();
        Text3->hide();
    });
    connect(TabStrip1, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0)
            showTab(i);
    });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    // Its normal size, to which its frame's restore button brings it back
    // until its next activation maximises it again: wide enough for the
    // score grids' columns beside the list of sheets, as the summary entry
    // window beside it.
    resize(platform::twipsToPixels(this, 15360), platform::twipsToPixels(this, 9000));
}

QString frm考评数据输入::获取我的岗位信息()
{
    return service_.myPosts().join(u',');
}

void frm考评数据输入::activated()
{
    maximiseWindow();
    errors_.run([&] {
        MyPostList = service_.myPosts();
        考评对象列表刷新();
    });
    // Unlike a plain refresh, the grids keep the shown sheet's unsaved entries.
}

void frm考评数据输入::考评对象列表刷新()
{
    if (MyPostList.isEmpty()) {
        MS1->setRows(1);
        return;
    }
    const QList<ScoreSheet> sheets = service_.sheets(MyPostList);
    MS1->setRedraw(false);
    MS1->setRows(1);
    int n = 0;
    for (const ScoreSheet& s : sheets) {
        const int r = MS1->rows();
        MS1->setRows(r + 1);
        QString object = s.考评对象;
        object.remove(u"\r\n"_s);
        const QStringList cells{QString::number(++n), s.考评表名称, object,
                                platform::rt::format(s.考评起始日期) + u" 至 "_s + platform::rt::format(s.考评终止日期),
                                s.考评对象编号, s.考评表名称, QString::number(s.sheetId)};
        for (int c = 0; c < cells.size(); ++c)
            MS1->setTextMatrix(r, c, cells[c]);
        MS1->setRowKey(r, s.sheetId);
        for (int c = 0; c <= col(ScoreSheetCol::ObjectCode); ++c)
            MS1->widenColumnTo(r, c);
    }
    MS1->setRedraw(true);
}

QString frm考评数据输入::等级列表(qint64 itemId, bool gradeMode)
{
    return service_.legend(itemId, gradeMode);
}

void frm考评数据输入::hideEditors()
{
    scoreRow_ = -1;
    gradeRow_ = -1;
    Text1->hide();
    Text4->hide();
    com1->hide();
    Text3->hide();
}

void frm考评数据输入::showTab(int index)
{
    hideEditors();
    TabStrip1->setCurrentIndex(index);
    Picture5->setVisible(index == 0);
    Picture4->setVisible(index == 1);
}

void frm考评数据输入::loadSheet(int row)
{
    hideEditors();
    const qint64 sheet = MS1->rowKey(row).toLongLong();
    errors_.run([&] {
        const LoadedSheet loaded = service_.load(sheet, MyPostList);
        MS2->setRows(1);
        MS3->setRows(1);
        gradeReads_.clear();
        scoreReads_.clear();
        opinionRead_ = loaded.opinionRead;
        Text2->clear();   // never leave another sheet's opinion in the box
        currentSheet_ = sheet;
        Label2->setWholeText(MS1->textMatrix(row, col(ScoreSheetCol::Name)) + u"  ["_s
                        + MS1->textMatrix(row, col(ScoreSheetCol::Object)) + u"] 考评日期范围："_s
                        + MS1->textMatrix(row, col(ScoreSheetCol::Period)));
        for (const ScoreItem& item : loaded.items) {
            platform::FlexGrid* g = item.graded ? MS2 : MS3;
            const int r = g->rows();
            g->setRows(r + 1);
            g->setTextMatrix(r, col(EntryCol::Number), QString::number(r));
            g->setTextMatrix(r, col(EntryCol::Item), item.项目名称);
            g->setTextMatrix(r, col(EntryCol::Standard), item.标准描述);
            g->setTextMatrix(r, col(EntryCol::Summary), item.小结);
            g->setTextMatrix(r, col(EntryCol::Remark), item.打分说明);
            g->setCellFontBold(r, col(EntryCol::Entry), true);
            g->setRowKey(r, item.lineId);
            (item.graded ? gradeReads_ : scoreReads_) << item.read;
            if (item.graded) {
                g->setTextMatrix(r, col(EntryCol::Entry), item.等级);
                g->setTextMatrix(r, col(GradeCol::GradeScore), item.分值);
                g->setTextMatrix(r, col(GradeCol::Legend), item.legend);
                g->setTextMatrix(r, col(GradeCol::ItemCode), item.项目编号);
                g->setTextMatrix(r, col(GradeCol::Id), QString::number(item.lineId));
            } else {
                // The score as stored, held as the cell's value: saved again
                // exactly while the user leaves it.
                g->setCell(r, col(EntryCol::Entry), item.分值, item.score ? QVariant(*item.score) : QVariant());
                g->setTextMatrix(r, col(ScoreCol::FullMark), item.满分值);
                g->setTextMatrix(r, col(ScoreCol::Id), QString::number(item.lineId));
                g->setTextMatrix(r, col(ScoreCol::ItemCode), item.项目编号);
            }
        }
        // What a narrow grid keeps of each column depends on its texts.
        fitItemColumns(MS3);
        fitItemColumns(MS2);
        Text2->setPlainText(QString(loaded.opinion).replace(u"\r\n"_s, u"\n"_s));
        showTab(MS3->rows() > 1 || MS2->rows() <= 1 ? 0 : 1);
    });
}

QRect frm考评数据输入::editorRect(const QWidget* editor, platform::FlexGrid* grid, int row, int col,
                               bool sameHeight) const
{
    const QRect cell = grid->visualRect(grid->gridModel()->index(row, col));
    int top = cell.top();
    // A box lies exactly over its cell, but over a cell taller than the
    // grid's view (an item beside a long self-summary) it keeps its own
    // height at the cell's top, where the item and its score stand, so
    // that what is typed stays in sight.
    const int own = editor->sizeHint().height();
    int height = own;
    if (sameHeight)
        height = cell.height() <= grid->viewport()->height() ? cell.height() : std::min(own, cell.height());
    if (!sameHeight && top + height > grid->viewport()->height())
        top = cell.bottom() + 1 - height;
    return {cell.left(), top, cell.width(), height};
}

// The standard, summary and remark columns share the width the grid has
// (2 : 3 : 2 of what the other columns leave), and their texts wrap. Where
// the grid is narrow, the item column first gives up its design width down
// to its least (its names wrap and show whole in their tips), then the score
// column down to its texts (a score wider than its design width shows cut,
// whole in its tip; the grade column keeps its width for the list over it),
// and the three share what is left, none
// below its least: a column of texts keeps a line to read, one with nothing
// in it only its caption. Only below that does the grid scroll sideways.
void frm考评数据输入::fitItemColumns(platform::FlexGrid* grid)
{
    struct Share {
        EntryCol column;
        int weight;
        int least;
        int width = -1;   // settled at its least
    };
    std::array<Share, 3> shares{{{EntryCol::Standard, 2, leastForTexts(grid, EntryCol::Standard)},
                                 {EntryCol::Summary, 3, leastForTexts(grid, EntryCol::Summary)},
                                 {EntryCol::Remark, 2, leastForTexts(grid, EntryCol::Remark)}}};
    int leasts = 0;
    for (const Share& s : shares)
        leasts += s.least;
    const int room = grid->widthTwips() - numberTwips - frameTwips;
    const int itemLeast = leastForTexts(grid, EntryCol::Item);
    const int item = std::max(itemLeast, std::min(room - entryTwips - leasts, itemTwips));
    // The grade list lies over its cell and shows the grade chosen: the
    // grade column keeps its design width.
    const int entryLeast = grid == MS2 ? entryTwips
                                       : std::min(entryTwips, std::max(widestText(grid, EntryCol::Entry),
                                                                       grid->fittingWidth(0, col(EntryCol::Entry))));
    const int entry = std::max(entryLeast, std::min(room - item - leasts, entryTwips));
    const int free = room - item - entry;
    int left = free, weights = 0;
    for (bool settled = false; !settled;) {
        settled = true;
        left = free;
        weights = 0;
        for (const Share& s : shares) {
            if (s.width >= 0)
                left -= s.width;
            else
                weights += s.weight;
        }
        for (Share& s : shares)
            if (s.width < 0 && std::lrint(std::max(left, 0) * double(s.weight) / weights) < s.least) {
                s.width = s.least;
                settled = false;
            }
    }
    grid->setColWidth(col(EntryCol::Item), item);
    grid->setColWidth(col(EntryCol::Entry), entry);
    for (const Share& s : shares)
        grid->setColWidth(col(s.column), s.width >= 0 ? s.width : int(std::lrint(left * double(s.weight) / weights)));
}

void frm考评数据输入::keepEditorsOverTheirCells()
{
    if (scoreRow_ >= 1 && scoreRow_ < MS3->rows()) {
        if (Text1->isVisible())
            Text1->setGeometry(editorRect(Text1, MS3, scoreRow_, col(EntryCol::Entry), true));
        if (Text4->isVisible())
            Text4->setGeometry(editorRect(Text4, MS3, scoreRow_, col(EntryCol::Remark), true));
    }
    if (gradeRow_ >= 1 && gradeRow_ < MS2->rows()) {
        if (com1->isVisible())
            com1->setGeometry(editorRect(com1, MS2, gradeRow_, col(EntryCol::Entry), false));
        if (Text3->isVisible())
            Text3->setGeometry(editorRect(Text3, MS2, gradeRow_, col(EntryCol::Remark), false));
    }
}

void frm考评数据输入::placeOver(QWidget* editor, platform::FlexGrid* grid, int row, int col, bool sameHeight)
{
    // The row's top in view: a row taller than the view shows where it starts.
    grid->scrollTo(grid->gridModel()->index(row, col));
    editor->setGeometry(editorRect(editor, grid, row, col, sameHeight));
    editor->raise();
    editor->show();
    editor->setFocus();
}

void frm考评数据输入::scoreGridClicked(int r, int column)
{
    Text1->hide();
    Text4->hide();
    scoreRow_ = -1;
    if (MS3->rows() <= 1 || r < 1 || r >= MS3->rows())
        return;
    scoreRow_ = r;
    if (column == col(EntryCol::Entry)) {
        Text1->setText(MS3->textMatrix(r, column));
        placeOver(Text1, MS3, r, column, true);
        Text1->selectAll();
    } else if (column == col(EntryCol::Remark)) {
        Text4->setText(MS3->textMatrix(r, column));
        placeOver(Text4, MS3, r, column, true);
    }
}

void frm考评数据输入::gradeGridClicked(int r, int column)
{
    com1->hide();
    Text3->hide();
    gradeRow_ = -1;
    if (MS2->rows() <= 1 || r < 1 || r >= MS2->rows())
        return;
    gradeRow_ = r;
    if (column == col(EntryCol::Entry)) {
        com1->clear();
        const QStringList lines = MS2->textMatrix(r, col(GradeCol::Legend)).split(u"\r\n"_s, Qt::SkipEmptyParts);
        for (int i = 0; i < lines.size(); ++i) {
            const int mark = lines[i].indexOf(u'%');
            com1->addItem(mark < 0 ? lines[i] : lines[i].left(mark));
            const double score = mark < 0 ? 0 : platform::rt::val(lines[i].mid(mark + 1));
            if (i < GradeScores.size())
                GradeScores[i] = score;
            else
                GradeScores << score;
        }
        const int chosen = com1->findText(MS2->textMatrix(r, column));
        com1->setCurrentIndex(chosen);
        if (chosen >= 0)
            gradePicked(chosen);
        placeOver(com1, MS2, r, column, false);
    } else if (column == col(EntryCol::Remark)) {
        Text3->setText(MS2->textMatrix(r, column));
        placeOver(Text3, MS2, r, column, false);
    }
}

void frm考评数据输入::gradePicked(int index)
{
    if (takeGrade(index))
        com1->hide();
}

// The grade list's entry `index` and its score into the open row; false,
// nothing written, without an entry or a row.
bool frm考评数据输入::takeGrade(int index)
{
    const int r = gradeRow_;
    if (index < 0 || r < 1 || r >= MS2->rows())
        return false;
    MS2->setTextMatrix(r, col(EntryCol::Entry), com1->itemText(index));
    MS2->setTextMatrix(r, col(GradeCol::GradeScore),
                       index < GradeScores.size() ? platform::rt::format(GradeScores[index]) : QString());
    MS2->setCellFontBold(r, col(EntryCol::Entry), true);
    return true;
}

// A score taken at Enter closes its editor and leaves the keys on the grid,
// not on the next box of the window.
bool frm考评数据输入::scoreAsItsCell() const
{
    return scoreRow_ >= 1 && scoreRow_ < MS3->rows() && Text1->text() == MS3->textMatrix(scoreRow_, col(EntryCol::Entry));
}

void frm考评数据输入::scoreEntered()
{
    if (scoreAsItsCell() || takeScore()) {
        MS3->setFocus();
        Text1->hide();
    }
}

// The score editor's text into its cell, full-width digits as digits; a
// text that is no score, or one above the full mark, is refused with its
// message and the cell keeps what it held.
bool frm考评数据输入::takeScore()
{
    const int r = scoreRow_;
    if (r < 1 || r >= MS3->rows())
        return true;
    switch (ScoreEntryService::checkScore(Text1->text(), MS3->textMatrix(r, col(ScoreCol::FullMark)))) {
    case ScoreCheck::NotNumeric:
        s_.messages().info(this, texts::notNumeric(), platform::programFileTitle());
        Text1->selectAll();
        Text1->setFocus();
        return false;
    case ScoreCheck::AboveFullMark:
        s_.messages().plain(this, texts::aboveFullMark());
        return false;
    case ScoreCheck::Ok:
        MS3->setCell(r, col(EntryCol::Entry), platform::rt::asciiDigits(Text1->text()).trimmed(),
                     ScoreEntryService::typedScore(Text1->text()), true);
        return true;
    }
    return true;
}

void frm考评数据输入::Command3_Click()
{
    ScoreSave save;
    save.sheetId = currentSheet_;
    QList<int> gradeRows, scoreRows;   // the grid row of each entry
    for (int r = 1; r < MS2->rows(); ++r)
        if (!MS2->textMatrix(r, col(EntryCol::Entry)).isEmpty()) {
            save.grades << GradeEntry{MS2->rowKey(r).toLongLong(), MS2->textMatrix(r, col(EntryCol::Entry)),
                                      MS2->textMatrix(r, col(GradeCol::GradeScore)),
                                      MS2->textMatrix(r, col(EntryCol::Remark)), gradeReads_.value(r - 1)};
            gradeRows << r;
        }
    for (int r = 1; r < MS3->rows(); ++r)
        if (const QVariant score = MS3->cellValue(r, col(EntryCol::Entry)); score.isValid()) {
            save.scores << ScoreEntry{MS3->rowKey(r).toLongLong(), score.toDouble(),
                                      MS3->textMatrix(r, col(EntryCol::Remark)), scoreReads_.value(r - 1),
                                      MS3->cellEdited(r, col(EntryCol::Entry))};
            scoreRows << r;
        }
    save.opinion = platform::storedText(Text2);   // stored with CR LF line ends
    save.opinionRead = opinionRead_;
    // A refusal shows its description alone, any other failure in the window's look.
    errors_.withLook<platform::RuleError>({platform::ErrorForm::Description, platform::programTitle()}).run([&] {
        platform::WaitCursor wait;
        const SavedScores saved = service_.save(save, MyPostList);
        // What the rows hold now is what the next save compares.
        for (qsizetype i = 0; i < gradeRows.size(); ++i)
            gradeReads_[gradeRows[i] - 1] = saved.grades[i];
        for (qsizetype i = 0; i < scoreRows.size(); ++i) {
            const int r = scoreRows[i];
            scoreReads_[r - 1] = saved.scores[i];
            MS3->setCell(r, col(EntryCol::Entry), MS3->textMatrix(r, col(EntryCol::Entry)),
                         MS3->cellValue(r, col(EntryCol::Entry)));
        }
        opinionRead_ = saved.opinion;
    });
}

void frm考评数据输入::togglePanel()
{
    Picture3->setVisible(!Picture3->isVisible());
    Label6->setText(Picture3->isVisible() ? u"显示选择条件"_s : u"隐藏选择条件"_s);
}

} // namespace evaluation::entry
