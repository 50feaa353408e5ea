/*
 * Shows a reviewer the work logs of one day and sends back the answer to the log chosen. A day
 * picked in the calendar, or a click on one of the two state buttons, refills the grid of authors
 * through 日志列表刷新. Choosing a grid row loads that log into the sheet and keeps its ID in shownLog_,
 * and the answer, comment and history buttons work from that ID rather than from the grid's
 * current row. Database work goes through service_ and history_, and it runs inside errors_, which
 * reports what the handlers throw. The window keeps no copy of the log beyond its ID and the
 * controls' contents.
 */
#include "worklog/Frm经理日志.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"
#include "worklog/RouteHistoryGrid.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace worklog {

namespace {

// The columns of the logs' authors (RenYuanGrid); the last, hidden, shows the
// log's ID, which the row carries as its key.
enum class ManagerLogCol { No, Place, Author, LogId };
// A scoped enum does not convert to int by itself, and the grid's calls take plain column numbers.
constexpr int column(ManagerLogCol c) { return int(c); }
// One caption for each of the four Check boxes; a caption is also the exact text its box adds to
// or takes out of Text6.
const QStringList reviewWeather{u"晴"_s, u"阴"_s, u"雨"_s, u"台风"_s};
// RenYuanGrid_Click compares these captions with the period stored in the log, so a changed
// caption would no longer match logs already saved.
const QStringList reviewPeriods{u"上午"_s, u"下午"_s, u"夜间"_s};
} // namespace

// Builds the controls, then connects them, and fills the list last, when the grid and the state
// buttons that the refresh reads exist. The members are initialised in the order the header
// declares them, so s_ is bound before the others.
Frm经理日志::Frm经理日志(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, {platform::ErrorForm::Description},
              platform::ErrorLook{platform::ErrorForm::Description, platform::programTitle(), platform::Icon::Information}),
      service_(session), history_(session)
{
    setObjectName(u"Frm经理日志"_s);
    setWindowTitle(u"工作日志阅处"_s);
    resize(960, 640);

    MonthView1 = platform::named(new QCalendarWidget, u"MonthView1"_s);
    RenYuanGrid = platform::named(new platform::FlexGrid, u"RenYuanGrid"_s);
    auto* states = new QButtonGroup(this);
    Option4[0] = platform::named(new QRadioButton(u"已审阅"_s), u"Option4(0)"_s);
    Option4[1] = platform::named(new QRadioButton(u"未审阅"_s), u"Option4(1)"_s);
    auto* strip = new QHBoxLayout;
    for (auto* o : Option4) {
        states->addButton(o);
        strip->addWidget(o);
    }
    // The window opens on the unanswered logs. setChecked emits no clicked signal, so this starts
    // no refresh of its own.
    Option4[1]->setChecked(true);
    auto* left = new QVBoxLayout;
    left->addWidget(MonthView1);
    left->addWidget(RenYuanGrid, 1);
    left->addLayout(strip);

    auto* sheetBox = platform::named(new QGroupBox, u"Frame2"_s);
    auto* form = new QFormLayout(sheetBox);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // The sheet's title over its fields.
    auto* title = platform::named(new QLabel(u"工 作 日 志"_s), u"Label14"_s);
    QFont heading = title->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    title->setFont(heading);
    title->setAlignment(Qt::AlignCenter);
    form->addRow(title);
    Text2 = platform::named(new QLineEdit, u"Text2"_s);
    Text8 = platform::named(new QLineEdit, u"Text8"_s);
    auto* people = new QHBoxLayout;
    people->addWidget(Text2);
    people->addWidget(new QLabel(u"复查人签名："_s));
    people->addWidget(Text8);
    form->addRow(u"检查人签名："_s, people);
    auto* weather = new QHBoxLayout;
    Text6 = platform::named(new QLineEdit, u"Text6"_s);
    weather->addWidget(Text6, 1);
    for (int i = 0; i < 4; ++i) {
        Check[i] = platform::named(new QCheckBox(reviewWeather[i]), u"Check%1"_s.arg(i + 1));
        weather->addWidget(Check[i]);
        // The lambda takes a copy of this pointer, so each box keeps acting on itself after the
        // loop has ended. With "多云" in Text6, ticking 晴 gives "多云晴"; clearing it removes every "晴"
        // in the text, typed ones too.
        QCheckBox* box = Check[i];
        connect(box, &QCheckBox::clicked, this, [this, box] {
            Text6->setText(box->isChecked() ? Text6->text() + box->text() : Text6->text().replace(box->text(), QString()));
        });
    }
    Text7 = platform::named(new QLineEdit, u"Text7"_s);
    weather->addWidget(new QLabel(u"温度："_s));
    weather->addWidget(Text7);
    weather->addWidget(new QLabel(u"℃"_s));
    // The weather and the temperature read whole in a narrow window.
    const QFontMetrics metrics(Text6->font());
    Text6->setMinimumWidth(metrics.horizontalAdvance(u"多云转小雨"_s) + 12);
    Text7->setMinimumWidth(metrics.horizontalAdvance(u"-10.5"_s) + 12);
    form->addRow(u"天气："_s, weather);
    Text3 = platform::named(new QTextEdit, u"Text3"_s);
    form->addRow(u"自查情况（存在问题、整改要求及时间）："_s, Text3);
    // The self-check box stands beside its long caption while it has room
    // there to be as wide as the weather's row needs; in a narrower window
    // it goes under the caption, and the other fields keep the column of the
    // short captions rather than moving right of the long one.
    Text3->setMinimumWidth(weather->minimumSize().width());
    auto* when = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Option[i] = platform::named(new QRadioButton(reviewPeriods[i]), u"Option%1"_s.arg(i + 1));
        when->addWidget(Option[i]);
    }
    DTPicker1 = platform::named(new QTimeEdit, u"DTPicker1"_s);
    DTPicker1->setDisplayFormat(u"HH:mm:ss"_s);
    when->addWidget(DTPicker1);
    form->addRow(u"自查时间："_s, when);
    Text4 = platform::named(new QTextEdit, u"Text4"_s);
    form->addRow(u"整改情况："_s, Text4);
    DTPicker2 = platform::named(new QDateEdit, u"DTPicker2"_s);
    DTPicker2->setDisplayFormat(u"yyyy年MM月dd日"_s);
    form->addRow(u"复查时间："_s, DTPicker2);
    Text1 = platform::named(new QTextEdit, u"Text1"_s);
    // The table and column named here are the ones the service writes this text to when the
    // reviewer answers or saves a comment.
    platform::limitToColumn(Text1, u"工作日志流转情况"_s, u"审批内容"_s);
    form->addRow(u"阅处意见："_s, Text1);

    // The routing history lies over the lower part of the sheet, outside its
    // layout (placeRoutePanel), so that showing it takes no room from the
    // sheet or the button bar.
    Picture7 = platform::named(new QFrame(sheetBox), u"Picture7"_s);
    Picture7->setFrameShape(QFrame::Box);
    Picture7->setAutoFillBackground(true);
    auto* pv = new QVBoxLayout(Picture7);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(Picture7), u"MSFlexGrid1"_s);
    Command27 = platform::named(new QPushButton(u"关闭"_s), u"Command27"_s);
    pv->addWidget(MSFlexGrid1, 1);
    pv->addWidget(Command27, 0, Qt::AlignLeft);
    // A child widget appears together with its parent unless it was hidden explicitly; the panel
    // has to wait for Command7_Click.
    Picture7->hide();

    Command1 = platform::named(new QPushButton(u"同意"_s), u"Command1"_s);
    Command4 = platform::named(new QPushButton(u"不同意"_s), u"Command4"_s);
    Command6 = platform::named(new QPushButton(u"保存审批意见"_s), u"Command6"_s);
    Command7 = platform::named(new QPushButton(u"流转信息"_s), u"Command7"_s);
    Command5 = platform::named(new QPushButton(u"退出"_s), u"Command5"_s);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    for (auto* b : {Command1, Command4, Command6, Command7, Command5})
        bar->addWidget(b);

    auto* right = new QVBoxLayout;
    right->addWidget(sheetBox, 1);
    right->addLayout(bar);
    auto* h = new QHBoxLayout(this);
    h->addLayout(left);
    h->addLayout(right, 1);

    platform::onDateChosen(MonthView1, this, [this](QDate d) { 日志列表刷新(d); });
    // clicked rather than toggled: a change of state toggles both buttons and would run the query
    // twice. A click on the button already checked lists the day again.
    for (auto* o : Option4)
        connect(o, &QRadioButton::clicked, this, [this] { 日志列表刷新(MonthView1->selectedDate()); });
    connect(RenYuanGrid, &platform::FlexGrid::rowChosen, this, [this](int row) { RenYuanGrid_Click(row); });
    connect(Command1, &QPushButton::clicked, this, [this] { answer(true); });
    connect(Command4, &QPushButton::clicked, this, [this] { answer(false); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command27, &QPushButton::clicked, this, [this] { Picture7->hide(); });
    connect(Command5, &QPushButton::clicked, this, [this] { close(); });

    // Placed again whenever the sheet's layout moves the boxes it lies over.
    Text4->installEventFilter(this);
    Text1->installEventFilter(this);

    // The opening day comes from the session's clock, not from the calendar's own default, so that
    // the marked day and the list below it agree.
    MonthView1->setSelectedDate(s_.clock().today());
    日志列表刷新(s_.clock().today());
}

// Qt sends Move and Resize after the geometry has changed, so placeRoutePanel reads the new
// positions. The event is passed on, and the boxes still handle it themselves. Moving the panel
// cannot call this again, since the panel is in no layout with the two boxes.
bool Frm经理日志::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Text4 || watched == Text1) && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeRoutePanel();
    return ChildWindow::eventFilter(watched, event);
}

// The panel takes the width of the corrective actions' box and reaches from
// its top down to the comment box's bottom edge, never lower than its list
// and its button need, nor above the sheet's top.
void Frm经理日志::placeRoutePanel()
{
    // Both boxes and the panel are children of the sheet's group box, so their geometries share
    // one coordinate system.
    const QRect from = Text4->geometry();
    const int bottom = Text1->geometry().bottom();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. With a top of 300, a
    // bottom of 499 and a minimum of 150 the height is 200 and the panel starts at 300; with a
    // minimum of 260 it starts at 240. The outer min keeps the start from going below 0.
    const int height = std::min(bottom + 1, std::max(bottom + 1 - from.top(), Picture7->minimumSizeHint().height()));
    Picture7->setGeometry(from.left(), bottom + 1 - height, from.width(), height);
}

void Frm经理日志::activated()
{
    maximiseWindow();
}

// Rebuilds the list from nothing. The sheet and shownLog_ are left alone, so the log being read
// stays open while the reviewer looks through other days.
void Frm经理日志::日志列表刷新(const QDate& day)
{
    errors_.as({platform::ErrorForm::Description}).run([&] {
        // Queried before the grid is cleared: if the query throws, the old list remains.
        const auto entries = service_.list(day, Option4[0]->isChecked());
        // Keeps row changes made during the refill from reaching RenYuanGrid_Click, which would
        // replace the sheet's contents.
        const QSignalBlocker quiet(RenYuanGrid);
        RenYuanGrid->clear();
        RenYuanGrid->setCols(column(ManagerLogCol::LogId) + 1);
        RenYuanGrid->setRows(1);
        RenYuanGrid->setFixedRows(1);
        RenYuanGrid->setFixedCols(1);
        // "序  |<部门岗位              |<起草人 |": the blanks give the widths.
        const QStringList headers{u"序"_s, u"部门岗位"_s, u"起草人"_s};
        // Matched by position to the headers: 14 blanks widen "部门岗位", for instance. The ID column
        // has no entry in either list, as it ends with width 0.
        const QList<int> blanks{2, 14, 1};
        for (int c = 0; c < headers.size(); ++c) {
            RenYuanGrid->setTextMatrix(0, c, headers[c]);
            RenYuanGrid->setColWidth(c, RenYuanGrid->captionWidth(headers[c] + QString(blanks[c], u' ')) + 120);
            if (c > 0)
                RenYuanGrid->setColAlignment(c, 1);
        }
        for (const ReviewEntry& e : entries) {
            // Row 0 is the header, so the count before growing is both the new row's index and its
            // running number: the first log gets 1.
            const int r = RenYuanGrid->rows();
            RenYuanGrid->setRows(r + 1);
            RenYuanGrid->setTextMatrix(r, column(ManagerLogCol::No), QString::number(r));
            RenYuanGrid->setTextMatrix(r, column(ManagerLogCol::Place), e.place);
            RenYuanGrid->setTextMatrix(r, column(ManagerLogCol::Author), e.authorName);
            RenYuanGrid->setTextMatrix(r, column(ManagerLogCol::LogId), QString::number(e.logId));
            // RenYuanGrid_Click reads the ID from this key and not from the hidden cell.
            RenYuanGrid->setRowKey(r, e.logId);
        }
        RenYuanGrid->setColWidth(column(ManagerLogCol::LogId), 0);
    });
}

// Covers the three buttons that write; the history and exit buttons stay usable for a log that can
// no longer be answered.
void Frm经理日志::setAnswerButtons(bool enabled)
{
    Command1->setEnabled(enabled);
    Command4->setEnabled(enabled);
    Command6->setEnabled(enabled);
}

// Loads the chosen log into the sheet, or empties the fields when the row gives none.
void Frm经理日志::RenYuanGrid_Click(int row)
{
    errors_.as({platform::ErrorForm::Description}).run([&] {
        // The header row and an index outside the grid give 0, which stands for no log.
        const qint64 id = row >= 1 && row < RenYuanGrid->rows() ? RenYuanGrid->rowKey(row).toLongLong() : 0;
        const auto log = id ? service_.load(id) : std::nullopt;
        // Set only after the load has returned. If the load throws, the sheet and its ID still
        // belong to the same earlier log.
        shownLog_ = log ? id : 0;
        // Qt refuses to uncheck the checked button of an auto-exclusive set, so the exclusion is
        // lifted for the moment of clearing and then restored.
        for (auto* o : Option)
            o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);
        if (!log) {
            for (auto* t : {Text2, Text8, Text6, Text7})
                t->clear();
            Text3->clear();
            Text4->clear();
            DTPicker1->setTime(s_.clock().now().time());
            DTPicker2->setDate(s_.clock().today());
            setAnswerButtons(true);
            return;
        }
        Text2->setText(log->authorName);
        // The log stores the rechecker's staff number; the sheet shows the name, which takes a
        // second query.
        Text8->setText(service_.recheckerName(log->sheet.rechecker));
        Text6->setText(log->sheet.weather);
        Text7->setText(log->sheet.temperature);
        Text3->setPlainText(log->sheet.selfCheck);
        // A stored period that equals none of the three captions leaves all three buttons
        // unchecked.
        for (int i = 0; i < 3; ++i)
            Option[i]->setChecked(reviewPeriods[i] == log->sheet.period);
        DTPicker1->setTime(QTime::fromString(log->timeOfSave, u"HH:mm:ss"_s));
        Text4->setPlainText(log->sheet.actions);
        if (log->sheet.recheckDate.isValid())
            DTPicker2->setDate(log->sheet.recheckDate);
        Text1->setPlainText(log->comment);
        // A log from the answered list can be read here, but its buttons go grey because no step
        // is open at this post.
        setAnswerButtons(service_.pendingHere(id));
    });
}

// Serves both verdict buttons; without a shown log it does nothing.
void Frm经理日志::answer(bool agreed)
{
    const qint64 id = shownLog_;
    if (!id)
        return;
    errors_.run([&] {
        if (agreed)
            service_.agree(id, platform::storedText(Text1));
        else
            service_.disagree(id, platform::storedText(Text1));
        // Reached only if the service did not throw, so after a failed answer the buttons stay
        // enabled and the reviewer can try again.
        setAnswerButtons(false);
    });
}

// Stores the comment without giving a verdict. The step stays open, so the buttons are not
// disabled here.
void Frm经理日志::Command6_Click()
{
    const qint64 id = shownLog_;
    if (!id)
        return;
    // A missing comment is a reminder; any other failure shows in the window's look.
    errors_.withLook<CommentRequired>({platform::ErrorForm::Description, u"提醒"_s}).run([&] {
        // Throws on a blank comment or when no step is open here, and the confirmation below is
        // then not shown.
        service_.saveComment(id, platform::storedText(Text1));
        s_.messages().plain(this, texts::commentSaved);
    });
}

void Frm经理日志::Command7_Click()
{
    placeRoutePanel();
    Picture7->show();
    // The sheet's fields are siblings of the panel, and without this one of them could be drawn
    // over it.
    Picture7->raise();
    const qint64 id = shownLog_;
    if (!id)
        return;
    errors_.as({platform::ErrorForm::Description}).run([&] {
        // The two numbers are the blanks that set the design widths of the department and opinion
        // columns, in place of the defaults 39 and 38.
        fillRouteHistory(MSFlexGrid1, history_.history(id), 41, 40);
    });
}

} // namespace worklog
