/*
 * Ranks the sheets of one run of an evaluation system and shows them as a list, with a chart,
 * names and figures for the leading places and, from twenty sheets on, for the last ten as well.
 * Choosing a system loads its runs and sets the scale of the charts; choosing a run ranks its
 * sheets, fills the grid and then takes names and bars from the grid's cells. ranked_ keeps the
 * ranking for saving, while the export works from the grid. The two chart panels take turns in the
 * same place, and either chart pointer may be null.
 */
#include "evaluation/results/frm考评结果排序.h"

#include "platform/core/AppError.h"
#include "platform/controls/BarChartView.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/controls/ElidedText.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "print/frmToExcel.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace evaluation::results {

namespace {

// The ranking list; the hidden last column shows the sheet's ID, which each
// row also carries as its key.
enum class RankCol { Number, Object, Score, Grade, Id, Count };
// Count is not a column but the number of columns, so it has to stay last; the constructor loops
// up to it.
constexpr int col(RankCol c) { return int(c); }

// Two decimals for the figures in the labels. The list shows scores in the default format instead.
QString figure(double value) { return platform::rt::format(value, u"0.00"_s); }

// Written as start~end [name], since a run here is known by its period and not by a single day.
QString runText(const RunByPeriod& run)
{
    return platform::rt::format(run.start) + u'~' + platform::rt::format(run.end) + u" ["_s + run.name.toString()
           + u']';
}

// The head is brought to exactly seven characters before the name, so that the names start at the
// same character. 第3名 gets four blanks, 第10名 three and 后第10名 two.
QString placeLabel(const QString& head, int place, const QString& name)
{
    return (head + QString::number(place) + u"名      "_s).left(7) + name;
}

} // namespace

// Unlike activated(), the constructor reads the systems, so the list is filled once for the life
// of the window. The controls belong to their Qt parents; the pointers kept in the class serve
// later access.
frm考评结果排序::frm考评结果排序(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"frm考评结果排序"_s);
    setWindowTitle(u"考评结果排序"_s);
    auto* outer = new QVBoxLayout(this);

    auto* frame1 = platform::namedControl<QFrame>(this, u"Frame1"_s);
    auto* bar = new QHBoxLayout(frame1);
    // The two pickers stand 220 and 300 px wide where the bar has the room;
    // in a narrower window they give way alike (down to 150 and 200), so
    // that the bar stands whole in the main window of a small screen.
    bar->addWidget(new QLabel(u"考评体系"_s, frame1));
    Combo1 = platform::namedControl<QComboBox>(frame1, u"Combo1"_s);
    Combo1->setMinimumWidth(150);
    Combo1->setMaximumWidth(220);
    bar->addWidget(Combo1, 220);
    bar->addWidget(new QLabel(u"考评日期"_s, frame1));
    // A run is listed with its stored name, which may be long.
    Combo2 = platform::namedControl<platform::ElidedComboBox>(frame1, u"Combo2"_s);
    Combo2->setMinimumWidth(200);
    Combo2->setMaximumWidth(300);
    // Stays disabled until Combo1_Click has found runs for a chosen system.
    Combo2->setEnabled(false);
    bar->addWidget(Combo2, 300);
    Command1 = platform::named(new QPushButton(u"排序结果保存"_s, frame1), u"Command1"_s);
    Command2 = platform::named(new QPushButton(u"导出到Excel中"_s, frame1), u"Command2"_s);
    bar->addWidget(Command1);
    bar->addWidget(Command2);
    bar->addStretch(0);
    outer->addWidget(frame1);

    auto* body = new QHBoxLayout;
    Picture1 = platform::namedControl<QFrame>(this, u"Picture1"_s);
    Picture1->setFrameShape(QFrame::Box);
    auto* stats = new QVBoxLayout(Picture1);
    stats->addWidget(new QLabel(u"前十名考评对象"_s, Picture1));
    auto* title = new QLabel(u"考评结果排序"_s, Picture1);
    title->setStyleSheet(u"font-size: 15pt; font-weight: bold;"_s);
    stats->addWidget(title);
    auto* figures = new QGridLayout;
    figures->setVerticalSpacing(2);
    // The two label arrays are not numbered alike. Label3 holds the full score at 0, then average,
    // highest and lowest of the leading group; Label6 holds average, highest and lowest of the
    // whole run at 0 to 2 and the number of sheets at 3. The empty captions are filled by
    // Combo2_Click.
    const QStringList designLabel3{u"考评满分："_s, QString(), QString(), QString()};
    const QStringList designLabel6{u"平均分："_s, u"最高分："_s, u"最低分："_s, u"参加考评对象数："_s};
    for (int i = 0; i < 4; ++i) {
        Label3[i] = platform::named(new QLabel(designLabel3[i], Picture1), u"Label3(%1)"_s.arg(i));
        Label6[i] = platform::named(new QLabel(designLabel6[i], Picture1), u"Label6(%1)"_s.arg(i));
        figures->addWidget(Label3[i], i, 0);
        figures->addWidget(Label6[i], i, 1);
    }
    stats->addLayout(figures);

    QStringList topPlaces, bottomPlaces;
    const QStringList numbers{u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s, u"七"_s, u"八"_s, u"九"_s, u"十"_s};
    // The charts get ten fixed places each, whatever the size of the run; a smaller run simply
    // supplies fewer values.
    for (int i = 0; i < 10; ++i) {
        topPlaces << u"第"_s + numbers[i] + u"名"_s;
        bottomPlaces << u"后"_s + QString::number(i + 1);
    }
    Picture5 = platform::namedControl<QFrame>(Picture1, u"Picture5"_s);
    // The chart panels lie within the statistics panel and keep no margins
    // of their own, nor room between the lines of their name lists: the
    // panel stands whole in the main window's area at its default size.
    auto* p5 = new QVBoxLayout(Picture5);
    p5->setContentsMargins(0, 0, 0, 0);
    p5->addWidget(makeChart(Picture5, u"TopChart"_s, topPlaces, topChart_, QColor(0, 0, 255)), 1);
    auto* topNames = new QGridLayout;
    topNames->setVerticalSpacing(0);
    for (int i = 0; i < 10; ++i) {
        Label2[i] = platform::named(new platform::ElidedLabel(Picture5), u"Label2(%1)"_s.arg(i));
        // Two names to a line, read across: places 1 and 2 share the first line, and place 6, with
        // index 5, stands in the third line on the right.
        topNames->addWidget(Label2[i], i / 2, i % 2);
    }
    p5->addLayout(topNames);
    Command3 = platform::named(new QPushButton(u"后10名"_s, Picture5), u"Command3"_s);
    // There is nothing to switch to before a run is ranked. Combo2_Click enables the button when
    // it has names for the last places.
    Command3->setEnabled(false);
    p5->addWidget(Command3, 0, Qt::AlignRight);
    stats->addWidget(Picture5, 1);

    Picture4 = platform::namedControl<QFrame>(Picture1, u"Picture4"_s);
    auto* p4 = new QVBoxLayout(Picture4);
    p4->setContentsMargins(0, 0, 0, 0);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(makeChart(Picture4, u"BottomChart"_s, bottomPlaces, bottomChart_, QColor(0, 0, 0)), 1);
    auto* bottomFigures = new QVBoxLayout;
    // Index 0 takes the average, 1 the highest and 2 the lowest score of the last group.
    for (int i = 0; i < 3; ++i) {
        Label11[i] = platform::namedControl<QLabel>(Picture4, u"Label11(%1)"_s.arg(i));
        bottomFigures->addWidget(Label11[i]);
    }
    bottomFigures->addStretch(1);
    bottomRow->addLayout(bottomFigures);
    p4->addLayout(bottomRow, 1);
    auto* bottomNames = new QGridLayout;
    bottomNames->setVerticalSpacing(0);
    for (int i = 0; i < 10; ++i) {
        Label9[i] = platform::named(new platform::ElidedLabel(Picture4), u"Label9(%1)"_s.arg(i));
        bottomNames->addWidget(Label9[i], i / 2, i % 2);
    }
    p4->addLayout(bottomNames);
    Command4 = platform::named(new QPushButton(u"前10名"_s, Picture4), u"Command4"_s);
    p4->addWidget(Command4, 0, Qt::AlignRight);
    stats->addWidget(Picture4, 1);
    // Both panels lie in the same layout, so one must be hidden for the other to have the room.
    // The leading places show first, and showTop swaps them.
    Picture4->hide();
    body->addWidget(Picture1, 1);

    auto* listSide = new QVBoxLayout;
    listSide->addWidget(new QLabel(u"排序列表"_s, this));
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    // Bars part the columns, and the sign before a heading aligns its column: ^ centre, < left, >
    // right. The bar at the end makes a fifth column without a heading, which is RankCol::Id.
    MSFlexGrid1->setFormatString(u"^序   |<考评对象                         |>考评分值|^考评等级   |"_s);
    // Only the heading is left. Command1_Click takes fewer than two rows to mean that there is
    // nothing to save.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setColWidth(col(RankCol::Id), 0);
    // The object's name, padded wide, gives way so that the score and grade
    // stand in view beside it; a name it cuts shows whole in its tip.
    MSFlexGrid1->setGivingWay(col(RankCol::Object), 1200);
    for (int c = 0; c < col(RankCol::Count); ++c)
        MSFlexGrid1->setFixedAlignment(c, platform::gridAlign::centreCentre);
    MSFlexGrid1->setSelectionMode(1);
    listSide->addWidget(MSFlexGrid1, 1);
    body->addLayout(listSide, 1);
    outer->addLayout(body, 1);
    outer->addWidget(platform::namedControl<QLabel>(this, u"StatusBar1"_s));

    // The signal is also sent when the user picks the entry already shown, so choosing the same
    // run again ranks it anew.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { showTop(false); });
    connect(Command4, &QPushButton::clicked, this, [this] { showTop(true); });

    // A failed read is reported and leaves Combo1 empty, but the window still opens.
    errors_.run([&] {
        for (const SystemEntry& e : service_.allSystems())
            Combo1->addItem(e.text(), e.id);
        Combo1->setCurrentIndex(-1);
    });
    // Has to come after the loops that make the name labels, since it reaches all twenty of them
    // through their pointers.
    ClearLabel();
}

// Gives back two things: the widget to put in the layout and, through chart, the object that later
// takes the values. When creation fails, chart is null and a blank label of the same name and
// least height takes the widget's place. The layout code thus needs no second path, but code that
// uses the chart must test the pointer.
QWidget* frm考评结果排序::makeChart(QWidget* parent, const QString& name, const QStringList& places,
                                   platform::BarChartView*& chart, const QColor& colour)
{
    try {
        chart = platform::createBarChartView(parent);
    } catch (const platform::AppError& e) {
        // Without its library the window shows no charts but keeps its
        // figures, list and export; the reason is told once.
        chart = nullptr;
        if (!chartFailureShown_) {
            chartFailureShown_ = true;
            errors_.show(e);
        }
        auto* none = platform::named(new QLabel(parent), name);
        none->setMinimumHeight(220);
        return none;
    }
    chart->setBarColour(colour);
    chart->setValueLabelsVisible(true);
    chart->setCategories(places);
    // A first scale of 100, which Combo1_Click replaces with the full score of the chosen system.
    chart->setFullMark(100);
    QWidget* view = platform::named(chart->widget(), name);
    view->setMinimumHeight(220);
    return view;
}

// Nothing is read again here, so the chosen system, run and ranking survive when the window is
// left and entered again.
void frm考评结果排序::activated()
{
    maximiseWindow();
}

// Not wrapped in errors_.run, so whatever the service throws reaches the caller.
double frm考评结果排序::获取满分值(qint64 itemId)
{
    return service_.itemTopMark(itemId);
}

// Reaches the names and bars alone; the figure labels, the grid and ranked_ are left as they
// stand.
void frm考评结果排序::ClearLabel()
{
    showNames({}, {});
    for (platform::BarChartView* chart : {topChart_, bottomChart_})
        if (chart)
            chart->clearValues();
}

// Shows the given names in the name lists, place 1 first, and hides and
// empties the other places. A label is touched only where its text or its
// visibility changes: showing a label lays the whole window out at once.
void frm考评结果排序::showNames(const QStringList& top, const QStringList& bottom)
{
    auto place = [](platform::ElidedLabel* label, const QStringList& names, int i) {
        const bool shown = i < names.size();
        const QString text = shown ? names[i] : QString();
        if (label->wholeText() != text)
            label->setWholeText(text);
        // The second test is for labels that have not been shown or hidden yet. Such a label
        // already reports itself hidden, yet Qt would show it together with its parent, so it
        // needs one explicit call to stay hidden.
        if (label->isHidden() == shown || !label->testAttribute(Qt::WA_WState_ExplicitShowHide))
            label->setVisible(shown);
    };
    // Both lists are walked over all ten places, so a shorter list also clears what a longer one
    // left behind. Names past the tenth are not shown.
    for (int i = 0; i < 10; ++i) {
        place(Label2[i], top, i);
        place(Label9[i], bottom, i);
    }
}

// A missing chart reads as an empty list, so that callers need no test of their own.
QList<double> frm考评结果排序::topBars() const
{
    return topChart_ ? topChart_->values() : QList<double>();
}

QList<double> frm考评结果排序::bottomBars() const
{
    return bottomChart_ ? bottomChart_->values() : QList<double>();
}

// The two panels always get opposite states: false brings up the last ten in place of the first
// ten.
void frm考评结果排序::showTop(bool top)
{
    Picture5->setVisible(top);
    Picture4->setVisible(!top);
}

// Loads what depends on the system: its runs, and its full score as the top of both charts. No
// sheet is ranked until a run is chosen.
void frm考评结果排序::Combo1_Click()
{
    if (Combo1->currentIndex() < 0)
        return;
    const qint64 id = Combo1->currentData().toLongLong();
    errors_.run([&] {
        Combo2->clear();
        // The box is cleared before this read. If it throws, runs_ keeps its earlier entries, but
        // no item is left that points into them.
        runs_ = service_.runsByPeriod(id);
        // Each item carries its index in runs_, which Combo2_Click uses to find the run again.
        for (int i = 0; i < runs_.size(); ++i)
            Combo2->addItem(runText(runs_[i]), i);
        // Takes back the selection of the first entry that adding to an empty box makes, so that
        // no run seems chosen before the user picks one.
        Combo2->setCurrentIndex(-1);
        Combo2->setEnabled(Combo2->count() > 0);
        const double full = service_.fullScore(id);
        // A full score of 0 cannot serve as a scale, so 100 stands in for it. With a full score of
        // 120 the label shows 120.00 and the charts reach up to 120.
        if (full != 0) {
            Label3[0]->setText(u"考评满分分值："_s + figure(full));
            fullScore_ = full;
            ClearLabel();
        } else {
            fullScore_ = 100;
        }
        // Bars above the full score are clipped at the top of the chart.
        for (platform::BarChartView* chart : {topChart_, bottomChart_})
            if (chart)
                chart->setFullMark(fullScore_);
    });
}

// Ranks the chosen run and refreshes everything shown from it. The grid is filled first, because
// the names, bars and most figures are read back from its cells.
void frm考评结果排序::Combo2_Click()
{
    const int index = Combo2->currentData().toInt();
    // With no run chosen the item data reads as 0, which is a valid index, so currentIndex has to
    // be tested as well as the range.
    if (Combo1->currentIndex() < 0 || Combo2->currentIndex() < 0 || index < 0 || index >= runs_.size())
        return;
    platform::WaitCursor wait;
    // Ranked into a local list first. If the service fails, ranked_ and the grid both keep the
    // earlier run, and saving still stores the list that is on view.
    QList<RankedSheet> ranked;
    if (!errors_.run([&] {
        ranked = service_.rank(Combo1->currentData().toLongLong(), runs_[index]);
    }))
        return;
    ranked_ = ranked;
    // Goes back to the leading places, because the new run may be too small to have a panel of
    // last places.
    showTop(true);
    MSFlexGrid1->setRedraw(false);
    // Cutting back to the heading first drops the rows of the earlier run before the new ones are
    // made.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setRows(1 + int(ranked.size()));
    // Single precision, as in the sums of the two groups below. Another type could change the last
    // decimal shown.
    float runSum = 0;
    // Grid row and place are the same number, one above the index in ranked. The order given by
    // the service is taken as it is, and equal scores still get different numbers.
    for (int row = 1; row <= ranked.size(); ++row) {
        const RankedSheet& r = ranked[row - 1];
        MSFlexGrid1->setTextMatrix(row, col(RankCol::Number), QString::number(row));
        MSFlexGrid1->setTextMatrix(row, col(RankCol::Object), r.object);
        MSFlexGrid1->setTextMatrix(row, col(RankCol::Score), platform::rt::format(r.score));
        MSFlexGrid1->setTextMatrix(row, col(RankCol::Grade), r.grade);
        MSFlexGrid1->setTextMatrix(row, col(RankCol::Id), QString::number(r.id));
        MSFlexGrid1->setRowKey(row, r.id);
        runSum += float(r.score.toDouble());
    }
    MSFlexGrid1->setRedraw(true);
    const int count = int(ranked.size());
    // The names and bars are gathered first and shown in one go, so that
    // each label and each chart changes once (or not at all, when it already
    // shows the same).
    QStringList topNames, bottomNames;
    QList<double> topValues, bottomValues;
    // Reads the score back from the list's text, so that bars and labels agree with what the list
    // shows.
    auto score = [this](int row) { return platform::rt::val(MSFlexGrid1->textMatrix(row, col(RankCol::Score))); };
    // Captures the lists by reference and shows what they hold at the call, so it has to be called
    // after they are filled. An empty bottom list also disables the button that leads to the last
    // places.
    auto show = [&] {
        showNames(topNames, bottomNames);
        if (topChart_)
            topChart_->setValues(topValues);
        if (bottomChart_)
            bottomChart_->setValues(bottomValues);
        Command3->setEnabled(!bottomNames.isEmpty());
    };
    // For a run without sheets the lists are still empty, so this clears names and bars. Returning
    // here also keeps the count from being 0 in the averages further down.
    if (count == 0) {
        show();
        return;
    }
    // A single sheet is its own highest, lowest and average, and its name stands without a place
    // in front.
    if (count == 1) {
        topNames << MSFlexGrid1->textMatrix(1, col(RankCol::Object));
        topValues << score(1);
        show();
        Label3[2]->setText(u"最高分："_s + figure(score(1)));
        Label3[3]->setText(u"最低分："_s + figure(score(1)));
        Label3[1]->setText(u"平均分："_s + figure(score(1)));
        return;
    }
    // The size of the leading group must lie between 1 and count, because rows 1 to n are read and
    // n divides the sum. It must not pass ten either, as there are ten labels and ten chart
    // places.
    const int n = topGroupSize(count);
    float topSum = 0;
    for (int i = 1; i <= n; ++i) {
        topNames << placeLabel(u"第"_s, i, MSFlexGrid1->textMatrix(i, col(RankCol::Object)));
        topValues << score(i);
        topSum += float(score(i));
    }
    // From twenty sheets on, the first ten and the last ten have no sheet in common: with exactly
    // twenty, the last ten are rows 11 to 20.
    const bool both = count >= 20;
    if (both) {
        float bottomSum = 0;
        for (int j = 1; j <= 10; ++j) {
            // Counts up from the end, so that the last sheet comes first: with 25 sheets, j = 1 is
            // row 25 and j = 10 is row 16.
            const int row = count - j + 1;
            bottomNames << placeLabel(u"后第"_s, j, MSFlexGrid1->textMatrix(row, col(RankCol::Object)));
            bottomValues << score(row);
            bottomSum += float(score(row));
        }
        Label11[0]->setText(u"后%1名平均分："_s.arg(n) + figure(bottomSum / n));
        Label11[1]->setText(u"后%1名最高分："_s.arg(n) + figure(score(count - n + 1)));
        Label11[2]->setText(u"后%1名最低分："_s.arg(n) + figure(score(count)));
    }
    show();
    // The labels name the group when the last places are shown as well; in a smaller run they go
    // without the prefix.
    const QString prefix = both ? u"前%1名"_s.arg(n) : QString();
    // The highest and lowest scores are taken by position and not searched for, which relies on
    // the list running from the highest score down: row 1 is the best of the group and row n the
    // lowest.
    Label3[2]->setText(prefix + u"最高分："_s + figure(score(1)));
    Label3[3]->setText(prefix + u"最低分："_s + figure(score(n)));
    Label3[1]->setText(prefix + u"平均分："_s + figure(topSum / n));
    // These figures cover the whole run and not just the leading group. Scores of 90, 80 and 70
    // give a highest of 90.00, a lowest of 70.00 from row 3 and an average of 240 / 3 = 80.00.
    Label6[1]->setText(u"最高分："_s + figure(score(1)));
    Label6[2]->setText(u"最低分："_s + figure(score(count)));
    Label6[0]->setText(u"平均分："_s + figure(runSum / count));
    Label6[3]->setText(u"参加考评对象数："_s + QString::number(count));
}

// Saves ranked_ as the last successful ranking left it and does not read the grid. Choosing
// another system alone changes neither, so what is saved is still the list on view.
void frm考评结果排序::Command1_Click()
{
    if (MSFlexGrid1->rows() < 2)
        return;
    errors_.run([&] {
        platform::WaitCursor wait;
        service_.saveRanks(ranked_);
    });
}

// The export window is configured before it is shown, so that it opens with this list. The title
// joins the texts of the system and the run as they stand in the boxes at the click.
void frm考评结果排序::Command2_Click()
{
    print::frmToExcel& w = print::frmToExcel::instance(s_, this);
    w.Config(*MSFlexGrid1, u"排序表"_s, Combo1->currentText() + u' ' + Combo2->currentText() + u"考评排序表"_s);
    w.show();
}

} // namespace evaluation::results
