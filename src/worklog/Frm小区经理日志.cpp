#include "worklog/Frm小区经理日志.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/db/Schema.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"
#include "worklog/RouteHistoryGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace worklog {

namespace {
const QStringList weatherCaptions{u"晴"_s, u"阴"_s, u"雨"_s, u"台风"_s};
const QStringList periodCaptions{u"上午"_s, u"下午"_s, u"夜间"_s};
} // namespace

Frm小区经理日志::Frm小区经理日志(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this),
      service_(session)
{
    setObjectName(u"Frm小区经理日志"_s);
    setWindowTitle(u"工作日志"_s);
    resize(900, 620);

    auto* listFrame = platform::named(new QGroupBox(u"日志列表"_s, this), u"Frame1"_s);
    auto* lv = new QVBoxLayout(listFrame);
    List1 = platform::named(new QListWidget, u"List1"_s);
    Combo3 = platform::named(new QComboBox, u"Combo3"_s);
    Combo3->addItems(periods);
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(u"筛选"_s));
    filter->addWidget(Combo3, 1);
    lv->addWidget(List1, 1);
    lv->addLayout(filter);

    auto* sheetBox = platform::named(new QGroupBox(u"工作日志"_s, this), u"Frame2"_s);
    auto* form = new QFormLayout(sheetBox);
    Label1 = platform::named(new QLabel, u"Label1"_s);
    form->addRow(u"日期："_s, Label1);
    auto* weather = new QHBoxLayout;
    Text6 = platform::named(new QLineEdit, u"Text6"_s);
    weather->addWidget(Text6, 1);
    for (int i = 0; i < 4; ++i) {
        Check[i] = platform::named(new QCheckBox(weatherCaptions[i]), u"Check%1"_s.arg(i + 1));
        weather->addWidget(Check[i]);
        QCheckBox* box = Check[i];
        connect(box, &QCheckBox::clicked, this, [this, box] { weatherTicked(box); });
    }
    Text7 = platform::named(new QLineEdit, u"Text7"_s);
    weather->addWidget(new QLabel(u"温度"_s));
    weather->addWidget(Text7);
    weather->addWidget(new QLabel(u"℃"_s));
    // The weather and the temperature read whole in a narrow window: the
    // window then keeps its width and the work area scrolls to it.
    const QFontMetrics metrics(Text6->font());
    Text6->setMinimumWidth(metrics.horizontalAdvance(u"多云转小雨"_s) + 12);
    Text7->setMinimumWidth(metrics.horizontalAdvance(u"-10.5"_s) + 12);
    form->addRow(u"天气："_s, weather);
    Text3 = platform::named(new QTextEdit, u"Text3"_s);
    form->addRow(u"自查情况（存在问题、整改要求及时间）："_s, Text3);
    auto* when = new QHBoxLayout;
    auto* options = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        Option[i] = platform::named(new QRadioButton(periodCaptions[i]), u"Option%1"_s.arg(i + 1));
        options->addButton(Option[i]);
        when->addWidget(Option[i]);
        connect(Option[i], &QRadioButton::clicked, this, [this, i] {
            SelfCheckPeriod = Option[i]->isChecked() ? periodCaptions[i] : QString();
        });
    }
    DTPicker1 = platform::named(new QTimeEdit, u"DTPicker1"_s);
    DTPicker1->setDisplayFormat(u"HH:mm:ss"_s);
    DTPicker1->setReadOnly(true);
    when->addWidget(DTPicker1);
    form->addRow(u"自查时间："_s, when);
    Text4 = platform::named(new QTextEdit, u"Text4"_s);
    form->addRow(u"整改情况："_s, Text4);
    DTPicker2 = platform::named(new QDateEdit, u"DTPicker2"_s);
    DTPicker2->setDisplayFormat(u"yyyy年MM月dd日"_s);
    DTPicker2->setCalendarPopup(true);
    form->addRow(u"复查时间："_s, DTPicker2);
    Text1 = platform::named(new QLineEdit, u"Text1"_s);
    Text1->setReadOnly(true);
    platform::limitToColumns(u"office工作日志"_s, {{Text6, u"天气"_s}, {Text7, u"温度"_s}});
    form->addRow(u"检查人签名："_s, Text1);
    Combo2 = platform::named(new QComboBox, u"Combo2"_s);
    form->addRow(u"复查人签名："_s, Combo2);

    Command3 = platform::named(new QPushButton(u"存盘"_s), u"Command3"_s);
    Command1 = platform::named(new QPushButton(u"提交"_s), u"Command1"_s);
    Command5 = platform::named(new QPushButton(u"退出"_s), u"Command5"_s);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(Command3);
    bar->addWidget(Command1);
    bar->addWidget(Command5);

    Picture7 = platform::named(new QFrame(this), u"Picture7"_s);
    Picture7->setFrameShape(QFrame::Box);
    auto* pv = new QVBoxLayout(Picture7);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(Picture7), u"MSFlexGrid1"_s);
    Command27 = platform::named(new QPushButton(u"关闭"_s), u"Command27"_s);
    pv->addWidget(MSFlexGrid1, 1);
    pv->addWidget(Command27, 0, Qt::AlignLeft);
    Picture7->hide();

    auto* right = new QVBoxLayout;
    right->addWidget(sheetBox, 1);
    right->addWidget(Picture7);
    right->addLayout(bar);
    auto* h = new QHBoxLayout(this);
    h->addWidget(listFrame);
    h->addLayout(right, 1);

    connect(Combo3, &QComboBox::activated, this, [this](int) { Combo3_Click(); });
    platform::onRowChosen(List1, this, [this](int row) {
        // A Ctrl+click on the sheet's own date only unchooses it: the sheet
        // keeps what is typed on it, and stays the day the buttons act on.
        if (row < 0)
            return;
        const bool control = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
        if (control && List1->item(row)->text() == platform::rt::format(sheetDay_, platform::rt::forms::dashDate))
            return;
        List1_Click(row);
    });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { close(); });
    connect(Command27, &QPushButton::clicked, this, [this] { Picture7->hide(); });

    errors_.run([&] {
        for (const StaffMember& m : service_.departmentStaff())
            Combo2->addItem(m.code + u' ' + m.name);
    });
    Combo2->setCurrentIndex(-1);
    DTPicker1->setTime(s_.clock().now().time());
    DTPicker2->setDate(s_.clock().today());
    Text1->setText(s_.user.CurrentUserName);
    Combo3->setCurrentIndex(0);
    relist();
    // Before any date is chosen the sheet holds today's log (empty when there
    // is none yet), so that 存盘 never writes a blank sheet over its text.
    showToday();
}

void Frm小区经理日志::activated()
{
    maximiseWindow();
    // Coming back to the window lists the last week again; the sheet keeps
    // what the author typed on it, whichever day it is, and that day stays
    // chosen when it is listed.
    const auto* chosen = List1->currentItem();
    const bool sheetChosen = chosen && chosen->isSelected()
        && chosen->text() == platform::rt::format(sheetDay_, platform::rt::forms::dashDate);
    Combo3->setCurrentIndex(0);
    relist();
    if (!sheetChosen)
        return;
    const auto listed
        = List1->findItems(platform::rt::format(sheetDay_, platform::rt::forms::dashDate), Qt::MatchExactly);
    if (!listed.isEmpty()) {
        const QSignalBlocker quiet(List1);
        List1->setCurrentItem(listed.first());
    }
}

// A period picked lists its logs; the sheet, what is typed on it, its log
// and the buttons stay on the day it shows, which 存盘 and 提交 act on.
void Frm小区经理日志::Combo3_Click()
{
    relist();
}

void Frm小区经理日志::relist()
{
    errors_.run([&] {
        const QList<QDate> days = service_.listDays(Combo3->currentText());
        const QSignalBlocker quiet(List1);
        List1->clear();
        for (const QDate& d : days)
            List1->addItem(platform::rt::format(d, platform::rt::forms::dashDate));
        List1->setCurrentRow(-1);
    });
}

void Frm小区经理日志::showToday()
{
    const QDate today = s_.clock().today();
    errors_.as({platform::ErrorForm::Description}).run([&] {
        const auto log = service_.load(today);
        sheetDay_ = today;
        if (log) {
            showLog(*log);
            return;
        }
        CurrentLogId.reset();
        Command1->setText(u"提交"_s);
        Label1->setText(platform::rt::format(today, platform::rt::forms::generalDate));
        Text6->clear();
        Text7->clear();
        Text3->clear();
        Text4->clear();
        choosePeriod({});
        DTPicker1->setTime(s_.clock().now().time());
        DTPicker2->setDate(today);
        Combo2->setCurrentIndex(-1);
        Command3->setEnabled(true);
        asRead_ = {std::nullopt, sheet()};
    });
}

void Frm小区经理日志::List1_Click(int row)
{
    errors_.as({platform::ErrorForm::Description}).run([&] {
        const auto log = service_.load(platform::rt::toDate(List1->item(row)->text()).date());
        if (!log) {
            // A date without a log: a save writes today's log, which the
            // sheet shows (empty when there is none yet).
            sheetDay_ = {};
            showToday();
            return;
        }
        showLog(*log);
    });
}

// Everything the buttons act on follows the log on the sheet: 存盘 writes its
// day, 提交 and 流转信息 take its ID, and the pickers show its own values.
void Frm小区经理日志::showLog(const WorkLog& log)
{
    sheetDay_ = log.day;
    CurrentLogId = log.id;
    Command1->setText(log.submitted ? u"流转信息"_s : u"提交"_s);
    Label1->setText(platform::rt::format(log.day, platform::rt::forms::generalDate));
    Text6->setText(log.sheet.weather);
    Text7->setText(log.sheet.temperature);
    Text3->setPlainText(log.sheet.selfCheck);
    Text4->setPlainText(log.sheet.actions);
    choosePeriod(log.sheet.period);
    const QTime savedAt = QTime::fromString(log.timeOfSave, u"HH:mm:ss"_s);
    DTPicker1->setTime(savedAt.isValid() ? savedAt : s_.clock().now().time());
    DTPicker2->setDate(log.sheet.recheckDate.isValid() ? log.sheet.recheckDate : s_.clock().today());
    Combo2->setCurrentIndex(-1);
    for (int i = 0; i < Combo2->count(); ++i)
        if (Combo2->itemText(i).section(u' ', 0, 0) == log.sheet.rechecker) {
            Combo2->setCurrentIndex(i);
            break;
        }
    Command3->setEnabled(!log.submitted);
    asRead_ = {log, sheet()};
}

void Frm小区经理日志::choosePeriod(const QString& caption)
{
    SelfCheckPeriod.clear();
    // An exclusive group keeps one option on: it lets go while all go off.
    QButtonGroup* group = Option[0]->group();
    if (group)
        group->setExclusive(false);
    for (auto* o : Option)
        o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);
    if (group)
        group->setExclusive(true);
    for (int i = 0; i < 3; ++i)
        if (periodCaptions[i] == caption) {
            Option[i]->setChecked(true);
            SelfCheckPeriod = periodCaptions[i];
        }
}

void Frm小区经理日志::weatherTicked(QCheckBox* box)
{
    if (box->isChecked()) {
        // The box holds what its column holds: a weather it has no room for
        // is not ticked, and the user is told why.
        const int limit = platform::textColumnLength(u"office工作日志"_s, u"天气"_s);
        if (limit > 0 && Text6->text().size() + box->text().size() > limit) {
            box->setChecked(false);
            s_.messages().info(this, texts::weatherFull(limit), u"提示"_s);
            return;
        }
        Text6->setText(Text6->text() + box->text());
    } else
        Text6->setText(Text6->text().replace(box->text(), QString()));
}

WorkLogSheet Frm小区经理日志::sheet() const
{
    WorkLogSheet s;
    s.weather = Text6->text();
    s.temperature = Text7->text();
    s.selfCheck = platform::storedText(Text3);
    s.period = SelfCheckPeriod;
    s.actions = platform::storedText(Text4);
    s.recheckDate = DTPicker2->date();
    s.rechecker = Combo2->currentIndex() < 0 ? QString() : Combo2->currentText().section(u' ', 0, 0);
    return s;
}

void Frm小区经理日志::Command3_Click()
{
    // The log on the sheet is the log written, whether or not its date is
    // still chosen in the list; what another station saved of it meanwhile
    // is kept, or refuses the save with a word and the sheet keeps its text.
    // A refusal says its words alone, with the box's information icon; a
    // failure of the database its number and description.
    const platform::ErrorReport report =
        errors_.withLook<platform::RuleError>({platform::ErrorForm::Description, QString(), platform::Icon::Information});
    if (!report.run([&] { service_.save(sheet(), asRead_); }))
        return;
    s_.messages().info(this, texts::saved, u"提示"_s);
    // The list is read again and loses its choice; the sheet keeps the day
    // just saved, with what is typed on it.
    relist();
}

void Frm小区经理日志::Command1_Click()
{
    if (!CurrentLogId) {
        s_.messages().info(this, texts::chooseLog);
        return;
    }
    // A refusal shows its description with the information icon; any other failure in the window's look.
    const platform::ErrorReport report = errors_.withLook<platform::RuleError>(
        {platform::ErrorForm::Description, platform::programTitle(), platform::Icon::Information});
    report.run([&] {
        service_.departmentCategory();
        if (Command1->text() != u"提交"_s) {
            ShowRoutingHistory(*CurrentLogId);
            Picture7->show();
            Picture7->raise();
            return;
        }
        // The log goes as the sheet shows it, or not at all.
        service_.submit(sheet(), asRead_);
        Command1->setText(u"流转信息"_s);
        Command3->setEnabled(false);
    });
}

void Frm小区经理日志::ShowRoutingHistory(qint64 logId)
{
    fillRouteHistory(MSFlexGrid1, service_.history(logId));
}

} // namespace worklog
