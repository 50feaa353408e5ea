/*
 * Shows the stored result of one evaluation sheet, reached through three dependent combo boxes: a
 * system gives its runs, a run gives its sheets, and a button loads the chosen sheet. The boxes
 * carry ids as item data, except the run box, which carries an index into runs_, so box and list
 * must be refilled together. Loading writes the item lines, the score fields and the opinions in
 * one pass, with each grid held from redrawing while it fills. Data comes through service_ and
 * failures are reported by errors_. Printing takes a grid as it stands, under a heading made from
 * the boxes' current texts.
 */
#include "evaluation/results/frm考评结果.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/controls/ElidedText.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "print/GridPrint.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace evaluation::results {

namespace {

// The opinions grid: row number, the department and its opinion.
enum class OpinionCol { Number, Department, Opinion };
// The columns of the sheet's items (MS1).
enum class ResultItemCol { Number, Item, Standard, Data, Weight, Score };
// The enumerators number the columns from 0 in the order of the headings passed to setUpGrid, so a
// column moved in one place has to be moved in the other too.
constexpr int col(ResultItemCol c) { return int(c); }
constexpr int col(OpinionCol c) { return int(c); }

// A heading padded with blanks to its initial width in characters.
QString padded(const QString& heading, int chars) { return heading.leftJustified(chars, u' '); }

// The three lists run parallel: chars and align need an entry for every heading, since the loop
// runs over heads alone. A heading is filled with blanks up to its count before it is measured, so
// 序 with a count of 5 is measured with four blanks after it, plus 90 for room. The second row
// stays blank until the first load sets the row count.
void setUpGrid(platform::FlexGrid* grid, const QStringList& heads, const QList<int>& chars, const QList<int>& align)
{
    grid->setCols(int(heads.size()));
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    for (int c = 0; c < heads.size(); ++c) {
        grid->setTextMatrix(0, c, heads[c]);
        // The design's measure on screen as on paper: the grid is as wide
        // as the window gives it, and its headings are short.
        grid->setColWidth(c, grid->designWidth(padded(heads[c], chars[c])) + 90);
        // The fixed row is centred on its own, so that align governs the data rows alone.
        grid->setFixedAlignment(c, platform::gridAlign::centreCentre);
        grid->setColAlignment(c, align[c]);
    }
}

// Day first, then the name in square brackets, so that two runs of the same day can be told apart
// by their names.
QString runText(const RunByDate& run)
{
    return platform::rt::format(run.day) + u" ["_s + run.name.toString() + u']';
}

} // namespace

// Builds the controls and connects them without reading any data; the systems are read in
// activated(). The controls are Qt children of the window or of its frames and are deleted with
// them, so the class's pointers do not own them.
frm考评结果::frm考评结果(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"frm考评结果"_s);
    setWindowTitle(u"考评结果"_s);
    setFont(QFont(u"微软雅黑"_s, 9));
    auto* outer = new QVBoxLayout(this);
    auto* grids = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(u"考评清单"_s, this));
    MS1 = platform::namedControl<platform::FlexGrid>(this, u"MS1"_s);
    left->addWidget(MS1, 1);
    auto* below = new QHBoxLayout;
    auto* frame1 = platform::named(new QGroupBox(this), u"Frame1"_s);
    auto* f1 = new QGridLayout(frame1);
    Combo1 = platform::namedControl<QComboBox>(frame1, u"Combo1"_s);
    // Runs and objects are listed with their stored names, which may be long.
    Combo3 = platform::namedControl<platform::ElidedComboBox>(frame1, u"Combo3"_s);
    Combo2 = platform::namedControl<platform::ElidedComboBox>(frame1, u"Combo2"_s);
    f1->addWidget(new QLabel(u"选择考评体系"_s, frame1), 0, 0);
    f1->addWidget(Combo1, 0, 1);
    f1->addWidget(new QLabel(u"选择考评日期"_s, frame1), 1, 0);
    f1->addWidget(Combo3, 1, 1);
    f1->addWidget(new QLabel(u"选择考评对象"_s, frame1), 2, 0);
    f1->addWidget(Combo2, 2, 1);
    Command1 = platform::named(new QPushButton(u"察看"_s, frame1), u"Command1"_s);
    Command2 = platform::named(new QPushButton(u"打印"_s, frame1), u"Command2"_s);
    f1->addWidget(Command1, 1, 2);
    f1->addWidget(Command2, 2, 2);
    f1->setColumnStretch(1, 1);
    below->addWidget(frame1, 3);
    auto* frame2 = platform::named(new QGroupBox(this), u"Frame2"_s);
    auto* f2 = new QGridLayout(frame2);
    // The captions follow the index of Text1: 0 is the score, 1 the grade and 2 the rank.
    // Command1_Click writes the fields by the same numbers.
    const QStringList captions{u"考评得分"_s, u"考评结果"_s, u"考评排序"_s};
    for (int i = 0; i < 3; ++i) {
        Text1[i] = platform::namedControl<QLineEdit>(frame2, u"Text1(%1)"_s.arg(i));
        Text1[i]->setReadOnly(true);
        f2->addWidget(new QLabel(captions[i], frame2), i, 0);
        f2->addWidget(Text1[i], i, 1);
    }
    below->addWidget(frame2, 1);
    left->addLayout(below);
    grids->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(u"考评意见"_s, this));
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    right->addWidget(MSFlexGrid1, 1);
    Command3 = platform::named(new QPushButton(u"考评意见打印"_s, this), u"Command3"_s);
    right->addWidget(Command3, 0, Qt::AlignRight);
    grids->addLayout(right, 2);
    outer->addLayout(grids, 1);

    using platform::StatusPanel;
    // The department and post are put into the panels as text here, so the bar keeps the names the
    // session held when the window was built.
    StatusBar1 = platform::statusPanels(this, u"StatusBar1"_s,
                                        {{u"部门"_s, StatusPanel::Text, {}, 0, false},
                                         {u' ' + s_.user.CurrentDeptName, StatusPanel::Text, {}, 0, false},
                                         {u"岗位"_s, StatusPanel::Text, {}, 0, false},
                                         {u' ' + s_.user.CurrentPostName, StatusPanel::Text, {}, 0, false},
                                         {{}, StatusPanel::Text, {}, 0, true},
                                         {{}, StatusPanel::Date, {}, 0, false},
                                         {{}, StatusPanel::Time, {}, 0, false}},
                                        s_.clock());
    outer->addWidget(StatusBar1);

    using namespace platform::gridAlign;
    setUpGrid(MS1, {u"序"_s, u"项目"_s, u"考评标准"_s, u"数据"_s, u"权重"_s, u"考评分值"_s}, {5, 38, 55, 10, 8, 8},
              {centreCentre, leftCentre, leftCentre, rightCentre, rightCentre, rightCentre});
    // The standard gives way, so that the figures stand in view beside it; a
    // long standard shows whole in its tip.
    MS1->setGivingWay(col(ResultItemCol::Standard), 1500);
    setUpGrid(MSFlexGrid1, {u"序"_s, u"部门"_s, u"考评意见"_s}, {4, 28, 24}, {centreCentre, leftCentre, leftCentre});
    // The opinion column takes the width the grid has, and opinions wrap in
    // it, each row as high as its opinion's lines.
    MSFlexGrid1->setRowsFollow({col(OpinionCol::Opinion)});
    connect(MSFlexGrid1, &platform::FlexGrid::resized, this, [this] {
        // The opinion column gets what the other two leave, less 390 twips, but at least 450. A
        // grid 9000 twips wide with columns of 600 and 3000 leaves 5010; at a width of 4000 only
        // 10 would be left, and 450 is used.
        const int width = MSFlexGrid1->widthTwips() - MSFlexGrid1->colWidth(col(OpinionCol::Number))
                          - MSFlexGrid1->colWidth(col(OpinionCol::Department)) - 390;
        MSFlexGrid1->setColWidth(col(OpinionCol::Opinion), std::max(450, width));
    });

    // The activated signal comes from a choice by the user and not from changes made in code, so
    // clearing a box or setting its index to -1 in the fill methods does not set off these
    // handlers.
    connect(Combo1, &QComboBox::activated, this, [this] {
        errors_.run([&] {
            考评日期列表读取();
        });
    });
    connect(Combo3, &QComboBox::activated, this, [this] {
        // The sheets are looked up by system and run together. Without a chosen system its id
        // would read as 0, so nothing is looked up.
        if (Combo1->currentIndex() < 0)
            return;
        errors_.run([&] {
            考评对象列表读取();
        });
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { print(MS1, u"考评表"_s); });
    connect(Command3, &QPushButton::clicked, this, [this] { print(MSFlexGrid1, u"考评表意见"_s); });
}

// Reads the systems afresh each time, which also drops the choice in Combo1; the other handlers
// therefore check that a system is chosen.
void frm考评结果::activated()
{
    maximiseWindow();
    errors_.run([&] {
        考评体系列表读取();
    });
}

void frm考评结果::考评体系列表读取()
{
    Combo1->clear();
    // Validity is judged by the day of the session's clock, not by a date read from the machine
    // here.
    for (const SystemEntry& e : service_.systemsValidOn(s_.clock().today()))
        Combo1->addItem(e.text(), e.id);
    // A combo box selects the first entry added to it when it was empty; this undoes that, so that
    // the user has to choose.
    Combo1->setCurrentIndex(-1);
}

// Box and list are emptied before the read. If the read throws, both stay empty and no entry
// points at a run that is gone.
void frm考评结果::考评日期列表读取()
{
    Combo3->clear();
    runs_.clear();
    if (Combo1->currentIndex() < 0)
        return;
    runs_ = service_.runsByDate(Combo1->currentData().toLongLong());
    // The item data is the position in runs_: the third entry carries 2 and stands for runs_[2].
    for (int i = 0; i < runs_.size(); ++i)
        Combo3->addItem(runText(runs_[i]), i);
    Combo3->setCurrentIndex(-1);
}

void frm考评结果::考评对象列表读取()
{
    Combo2->clear();
    const int run = Combo3->currentData().toInt();
    // The test of currentIndex is needed beside the range test: with nothing chosen the data is an
    // invalid variant, which reads as 0 and would pass for the first run.
    if (Combo3->currentIndex() < 0 || run < 0 || run >= runs_.size())
        return;
    for (const SheetChoice& c : service_.publishedSheets(Combo1->currentData().toLongLong(), runs_[run]))
        Combo2->addItem(c.object, c.id);
    Combo2->setCurrentIndex(-1);
}

// Has its own try block instead of errors_.run, because redrawing must be switched on again before
// the message is shown.
void frm考评结果::Command1_Click()
{
    if (Combo2->currentIndex() < 0)
        return;
    const qint64 sheet = Combo2->currentData().toLongLong();
    try {
        // The items are read before the grid is touched, so a read that fails here leaves the
        // earlier lines standing.
        const QList<ResultItem> items = service_.items(sheet);
        MS1->setRedraw(false);
        MS1->setRows(1);
        // Row heights are in twips while the font is measured in pixels: 17 pixels at 15 twips
        // each give 255.
        const int lineHeight = int(MS1->fontMetrics().height() * MS1->twipsPerPixelY());
        for (const ResultItem& item : items) {
            // The row count before the append is the index of the new row. With just the heading
            // present it is 1, so it serves as the running number too.
            const int r = MS1->rows();
            MS1->setRows(r + 1);
            // The order must be that of ResultItemCol, as the loop below uses the position in this
            // list as the column. The weighted score is worked out here from mark and weight.
            const QStringList cells{QString::number(r), item.项目名称, item.标准描述,
                                    platform::rt::format(item.分值), platform::rt::format(item.权重),
                                    weightedScoreText(item.分值, item.权重)};
            int lines = 1;
            for (int c = 0; c < cells.size(); ++c) {
                MS1->setTextMatrix(r, c, cells[c]);
                MS1->widenColumnTo(r, c);
                // The cell with the most lines decides the row's height. A text without CR LF
                // splits into one part and so counts as one line.
                lines = std::max(lines, int(cells[c].split(u"\r\n"_s).size()));
                // Even rows are shaded from the second column on, leaving the number column as it
                // is.
                if (r % 2 == 0 && c >= 1)
                    MS1->setCellBackColor(r, c, QColor(224, 224, 224));
            }
            // A row is only ever made higher here, and just for texts of two lines or more. Three
            // lines of 255 twips need 3 * 255 + 60 = 825.
            if (lines >= 2 && MS1->rowHeight(r) < lines * lineHeight + 60)
                MS1->setRowHeight(r, lines * lineHeight + 60);
        }
        MS1->setRedraw(true);

        if (const auto result = service_.result(sheet)) {
            Text1[0]->setText(platform::rt::format(result->考评分值));
            Text1[1]->setText(result->考评结果.toString());
            // A result without a rank gets an empty field instead of a formatted null.
            Text1[2]->setText(result->排序.isNull() ? QString() : platform::rt::format(result->排序));
        }

        MSFlexGrid1->setRedraw(false);
        MSFlexGrid1->setRows(1);
        for (const SheetOpinion& o : service_.opinions(sheet)) {
            // Rows are appended as in the item grid, so the opinions are numbered from 1 in the
            // order the service gives them.
            const int r = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(r + 1);
            MSFlexGrid1->setTextMatrix(r, col(OpinionCol::Number), QString::number(r));
            MSFlexGrid1->setTextMatrix(r, col(OpinionCol::Department), o.部门编号 + u' ' + o.部门名称);
            // An opinion's lines end in CR LF or, in older rows, LF alone.
            MSFlexGrid1->setTextMatrix(r, col(OpinionCol::Opinion),
                                       o.意见.split(QRegularExpression(u"\r?\n"_s)).join(u'\n'));
            MSFlexGrid1->widenColumnTo(r, col(OpinionCol::Department));
        }
        MSFlexGrid1->setRedraw(true);
    } catch (const platform::AppError& e) {
        // The grids held from redrawing while they filled draw again before the box.
        MS1->setRedraw(true);
        MSFlexGrid1->setRedraw(true);
        errors_.show(e);
    }
}

// Serves both grids. The heading is put together at the click, from the texts then standing in
// Combo2 and Combo3. The namespace print is found in spite of this method's name, because a name
// before :: is not looked up among functions.
void frm考评结果::print(platform::FlexGrid* grid, const QString& title)
{
    errors_.run([&] {
        print::PrintGrid(s_, *grid, platform::ScaleMode::Twips, title,
                         u"考评对象："_s + Combo2->currentText() + u" 考评日期："_s + Combo3->currentText(), true, 0);
    });
}

} // namespace evaluation::results
