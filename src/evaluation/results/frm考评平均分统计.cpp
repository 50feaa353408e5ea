/*
 * Lets the user pick an evaluation system and one of its dates, then shows that run's statistics
 * in two grids: the scores per object and item with their means, and the objects below the
 * average. Control runs left to right through the controls: the constructor fills Combo1, a choice
 * there fills Combo2, and Command1 asks ResultsService for a Statistics and passes it to
 * showStatistics. The combo entries carry the system id and the date as item data, so no text is
 * parsed back. The export buttons work on whatever the grids hold at that moment.
 */
#include "evaluation/results/frm考评平均分统计.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "print/frmToExcel.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace evaluation::results {

namespace {
// The statistics grid MS1: the row number, the object, then one column per
// item, the object's total and its sheet's score.
enum class StatCol { Number, Object, FirstItem };
// Only the leading columns are named; the rest are computed from the item count n. With n = 3 the
// items take columns 2 to 4, the total 5 and the score 6.
constexpr int col(StatCol c) { return int(c); }
// The below-average grid MSFlexGrid1.
enum class BelowCol { Number, Object, Score, Rank };
// The enumerators follow the captions in MSFlexGrid1's format string and the order of the cells
// list in showStatistics; all three must change together.
constexpr int col(BelowCol c) { return int(c); }
} // namespace

frm考评平均分统计::frm考评平均分统计(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"frm考评平均分统计"_s);
    setWindowTitle(u"考评平均分统计"_s);
    auto* outer = new QVBoxLayout(this);
    auto* frame1 = platform::namedControl<QFrame>(this, u"Frame1"_s);
    auto* bar = new QHBoxLayout(frame1);
    bar->addWidget(platform::named(new QLabel(u"考评体系"_s, frame1), u"Label1(0)"_s));
    Combo1 = platform::namedControl<QComboBox>(frame1, u"Combo1"_s);
    Combo1->setMinimumWidth(220);
    bar->addWidget(Combo1);
    bar->addWidget(platform::named(new QLabel(u"考评日期"_s, frame1), u"Label1(1)"_s));
    Combo2 = platform::namedControl<QComboBox>(frame1, u"Combo2"_s);
    Combo2->setMinimumWidth(140);
    // Stays disabled until Combo1_Click has found at least one date for the chosen system.
    Combo2->setEnabled(false);
    bar->addWidget(Combo2);
    Command1 = platform::named(new QPushButton(u"开始统计"_s, frame1), u"Command1"_s);
    Command2 = platform::named(new QPushButton(u"平均分导出"_s, frame1), u"Command2"_s);
    Command3 = platform::named(new QPushButton(u"低于平均分导出"_s, frame1), u"Command3"_s);
    bar->addWidget(Command1);
    bar->addWidget(Command2);
    bar->addWidget(Command3);
    bar->addStretch(1);
    outer->addWidget(frame1);

    auto* frame2 = platform::named(new QGroupBox(u"平均分"_s, this), u"Frame2"_s);
    auto* f2 = new QVBoxLayout(frame2);
    MS1 = platform::namedControl<platform::FlexGrid>(frame2, u"MS1"_s);
    f2->addWidget(MS1);
    outer->addWidget(frame2, 3);
    auto* frame3 = platform::named(new QGroupBox(u"考评分低于总平均分的对象"_s, this), u"Frame3"_s);
    auto* f3 = new QVBoxLayout(frame3);
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(frame3, u"MSFlexGrid1"_s);
    f3->addWidget(MSFlexGrid1);
    outer->addWidget(frame3, 2);
    using platform::StatusPanel;
    outer->addWidget(platform::statusPanels(this, u"StatusBar1"_s,
                                            {{u"部门"_s, StatusPanel::Text, {}, 0, false},
                                             {u"岗位"_s, StatusPanel::Text, {}, 0, false},
                                             {{}, StatusPanel::Spring},
                                             {{}, StatusPanel::Date, {}, 0, false},
                                             {{}, StatusPanel::Time, {}, 0, false}},
                                            s_.clock()));

    // Before the first run the grid is headings only: both rows are fixed. showStatistics relies
    // on these two fixed rows and appends its data from row 2 on.
    MS1->setCols(2);
    MS1->setRows(2);
    MS1->setFixedRows(2);
    MS1->setFixedCols(1);
    MSFlexGrid1->setFormatString(u"<序|<考评对象                  |<考评分      |<考评排序"_s);
    MSFlexGrid1->setRows(1);

    // Qt emits activated for a choice made by the user, not for setCurrentIndex in code, so the
    // resets to -1 below start no query. Choosing the same entry again does reload the dates.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { exportGrid(MS1, u"考评平均分表"_s); });
    connect(Command3, &QPushButton::clicked, this, [this] { exportGrid(MSFlexGrid1, u"考评分低于总平均分对象表"_s); });

    errors_.run([&] {
        for (const SystemEntry& e : service_.allSystems())
            Combo1->addItem(e.text(), e.id);
        // Qt selects the first entry added to an empty combo box. Without this reset the window
        // would open with a system chosen but no dates loaded for it.
        Combo1->setCurrentIndex(-1);
    });
}

void frm考评平均分统计::Combo1_Click()
{
    if (Combo1->currentIndex() < 0)
        return;
    errors_.run([&] {
        // The old dates go before the new ones are read, so a failed read can't leave another
        // system's dates on offer.
        Combo2->clear();
        for (const QDate& d : service_.dates(Combo1->currentData().toLongLong()))
            Combo2->addItem(platform::rt::format(d), d);
        // As with Combo1, undoes Qt's automatic selection, so Command1_Click can tell that no date
        // was picked.
        Combo2->setCurrentIndex(-1);
        Combo2->setEnabled(Combo2->count() > 0);
    });
}

// Checks the system first, then the date, since the dates depend on the system. Each refusal puts
// the focus on the box that needs a choice and leaves the grids as they were.
void frm考评平均分统计::Command1_Click()
{
    if (Combo1->currentIndex() < 0) {
        s_.messages().info(this, u"请选择考评体系！"_s, platform::programFileTitle());
        Combo1->setFocus();
        return;
    }
    if (Combo2->currentIndex() < 0) {
        s_.messages().info(this, u"请选择考评时间！"_s, platform::programFileTitle());
        Combo2->setFocus();
        return;
    }
    errors_.run([&] {
        platform::WaitCursor wait;
        showStatistics(service_.statistics(Combo1->currentData().toLongLong(), Combo2->currentData().toDate()));
    });
}

// Rebuilds both grids from st, keeping nothing but their heading rows. Every row must bring at
// least one cell per entry in st.items, as cells are read by item index without a check.
void frm考评平均分统计::showStatistics(const Statistics& st)
{
    const int n = int(st.items.size());
    MS1->setRedraw(false);
    // Cutting back to the two heading rows drops the previous run's objects before the columns
    // change. The four extra columns are number, object, total and score.
    MS1->setRows(2);
    MS1->setCols(n + 4);
    MS1->setMergeCells(5);   // the two heading rows merge; the objects' cells stay their own
    MS1->setMergeRow(0, true);
    const QStringList fixedHeads{u"序 "_s, u"考评对象"_s + QString(38, u' ')};
    for (int c = 0; c < col(StatCol::FirstItem); ++c) {
        MS1->setTextMatrix(0, c, fixedHeads[c]);
        MS1->setTextMatrix(1, c, fixedHeads[c]);
        MS1->setCaptionColWidth(c, fixedHeads[c], 180);
        MS1->setMergeCol(c, true);
    }
    // The same text goes above every item column so that row 0 merges into one heading across
    // them. It also sets the column width, whatever the length of the item name beneath.
    const QString itemHead = u"项目名称"_s + QString(4, u' ');
    for (int i = 0; i < n; ++i) {
        MS1->setTextMatrix(0, col(StatCol::FirstItem) + i, itemHead);
        MS1->setTextMatrix(1, col(StatCol::FirstItem) + i, st.items[i]);
        MS1->setCaptionColWidth(col(StatCol::FirstItem) + i, itemHead, 180);
        // Cleared explicitly because the column may have had another role in an earlier run: after
        // 3 items column 5 was the merging total, while with 5 items it holds an item.
        MS1->setMergeCol(col(StatCol::FirstItem) + i, false);
    }
    for (const QString& last : {u"项目平均分"_s, u"考评得分"_s}) {
        const int c = col(StatCol::FirstItem) + n + (last == u"项目平均分"_s ? 0 : 1);
        MS1->setTextMatrix(0, c, last);
        MS1->setTextMatrix(1, c, last);
        MS1->setMergeCol(c, true);
    }
    for (int c = 0; c < MS1->cols(); ++c)
        MS1->setFixedAlignment(c, platform::gridAlign::centreCentre);
    // Header row 1 grows to show long item names on several lines.
    const int lineHeight = int(MS1->fontMetrics().height() * MS1->twipsPerPixelY());
    for (int c = 0; c < MS1->cols(); ++c) {
        const int w = MS1->textWidth(MS1->textMatrix(1, c)) + 90;
        // Keeps the division below from meeting a column width of zero.
        const int width = std::max(1, MS1->colWidth(c));
        if (w > width) {
            // The added 1 makes room for a partly filled last line. A text of 3000 in a column of
            // 1200 with a line height of 240 gives (2.5 + 1) × 240 + 90 = 930.
            const int h = int((double(w) / width + 1) * lineHeight + 90);
            // The row is only ever raised here, so a short caption further right can't undo the
            // height a longer one needed.
            if (h > MS1->rowHeight(1))
                MS1->setRowHeight(1, h);
        }
    }
    int number = 0;
    for (const StatRow& row : st.rows) {
        // The new row's index is the old row count: the first object lands in row 2, below both
        // headings, and is numbered 1.
        const int r = MS1->rows();
        MS1->setRows(r + 1);
        MS1->setTextMatrix(r, col(StatCol::Number), QString::number(++number));
        MS1->setTextMatrix(r, col(StatCol::Object), row.object);
        for (int i = 0; i < n; ++i)
            MS1->setTextMatrix(r, col(StatCol::FirstItem) + i, row.cells[i]);
        MS1->setTextMatrix(r, col(StatCol::FirstItem) + n, row.total);
        MS1->setTextMatrix(r, col(StatCol::FirstItem) + n + 1, row.scoreText);
        MS1->widenColumnTo(r, col(StatCol::Object));
    }
    // The row numbers, "总计"'s included, fit their column, on screen and on
    // paper; where they fit, the printout keeps the heading's design width.
    const int numberWidth = MS1->textWidth(QString::number(number + 1)) + 180;
    if (const int designed = MS1->printedWidth(col(StatCol::Number)); numberWidth > designed) {
        // Against the width its heading gives it on screen, not the one it
        // shows while it gives up room to the others.
        const QString& heading = fixedHeads[col(StatCol::Number)];
        MS1->setColWidth(col(StatCol::Number), std::max(MS1->captionWidth(heading) + 180, numberWidth));
        MS1->setPrintedWidth(col(StatCol::Number), numberWidth);
    }
    MS1->setColAlignment(col(StatCol::Object), platform::gridAlign::leftBottom);
    // Without objects there are no means, so the totals row is left out as well. Otherwise it
    // takes the number after the last object's.
    if (!st.rows.isEmpty()) {
        const int r = MS1->rows();
        MS1->setRows(r + 1);
        MS1->setTextMatrix(r, col(StatCol::Number), QString::number(number + 1));
        MS1->setTextMatrix(r, col(StatCol::Object), u"总计"_s);
        // The means are laid out like the columns from FirstItem on: with 3 items, five means fill
        // columns 2 to 6, the last two being the total and the score.
        for (int c = 0; c < st.means.size(); ++c)
            MS1->setTextMatrix(r, col(StatCol::FirstItem) + c, st.means[c]);
    }
    MS1->setRedraw(true);

    MSFlexGrid1->setRedraw(false);
    MSFlexGrid1->setRows(1);
    for (const BelowAverage& b : st.below) {
        // With a single heading row the row index doubles as the running number, so the first
        // object is in row 1 and shows 1.
        const int r = MSFlexGrid1->rows();
        MSFlexGrid1->setRows(r + 1);
        const QStringList cells{QString::number(r), b.object, b.scoreText, b.rank};
        for (int c = col(BelowCol::Number); c <= col(BelowCol::Rank); ++c) {
            MSFlexGrid1->setTextMatrix(r, c, cells[c]);
            if (c >= col(BelowCol::Object))
                MSFlexGrid1->widenColumnTo(r, c);
        }
    }
    MSFlexGrid1->setRedraw(true);
}

// Hands the grid itself to the export window, so the export follows what is on screen rather than
// a new query. Config comes before show so that the window appears already set up for this grid.
void frm考评平均分统计::exportGrid(platform::FlexGrid* grid, const QString& name)
{
    print::frmToExcel& w = print::frmToExcel::instance(s_, this);
    w.Config(*grid, name, name);
    w.show();
}

} // namespace evaluation::results
