#include "evaluation/run/frm考评.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "evaluation/run/StatusPanels.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace evaluation::run {

namespace {
const QString tick = u"√"_s;
// The candidate objects: the tick, the object, the system's type code and,
// hidden, the post that writes the object's self-summary. Each row carries
// the candidate it lists as its key.
enum class CandidateCol { Number, Choice, Code, Name, SystemType, SummaryPost, Count };
constexpr int col(CandidateCol c) { return int(c); }
} // namespace

frm考评::frm考评(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"frm考评"_s);
    setWindowTitle(u"考评组织处理"_s);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(u"您所负责的考评："_s, this));
    List1 = platform::namedControl<QListWidget>(this, u"List1"_s);
    List1->setMinimumWidth(220);
    left->addWidget(List1, 1);
    top->addLayout(left);

    auto* right = new QVBoxLayout;
    top->addLayout(right, 1);
    Frame1 = platform::named(new QGroupBox(u"考评体系"_s, this), u"Frame1"_s);
    auto* f1 = new QGridLayout(Frame1);
    // The number and the type share a line, so the window keeps its status
    // bar in view in the main window of a small screen.
    const QStringList labels{u"体系编号"_s, u"体系名称"_s, u"考评类型"_s, u"考评周期"_s, QString(), u"最近一次考评日期"_s};
    const struct {
        int index, line, column, span;
    } boxes[] = {{0, 0, 0, 1}, {2, 0, 2, 1}, {1, 1, 0, 3}, {5, 2, 0, 3}};
    for (const auto& b : boxes) {
        Text1[b.index] = platform::namedControl<QLineEdit>(Frame1, u"Text1(%1)"_s.arg(b.index));
        Text1[b.index]->setReadOnly(true);
        f1->addWidget(new QLabel(labels[b.index], Frame1), b.line, b.column);
        f1->addWidget(Text1[b.index], b.line, b.column + 1, 1, b.span);
    }
    Text1_3 = platform::namedControl<QPlainTextEdit>(Frame1, u"Text1(3)"_s);
    Text1_3->setReadOnly(true);
    // Three lines of the period rule in view, more by its scroll bar.
    Text1_3->setMaximumHeight(Text1_3->fontMetrics().lineSpacing() * 3
                              + 2 * int(Text1_3->document()->documentMargin()) + 2 * Text1_3->frameWidth());
    f1->addWidget(new QLabel(labels[3], Frame1), 3, 0);
    f1->addWidget(Text1_3, 3, 1, 1, 3);
    f1->setVerticalSpacing(4);
    f1->setColumnStretch(1, 1);
    f1->setColumnStretch(3, 1);
    Command1 = platform::named(new QPushButton(u"察看考评情况"_s, Frame1), u"Command1"_s);
    f1->addWidget(Command1, 0, 4);
    right->addWidget(Frame1);

    Frame2 = platform::named(new QGroupBox(u"考评对象列表"_s, this), u"Frame2"_s);
    auto* f2 = new QVBoxLayout(Frame2);
    auto* f2head = new QHBoxLayout;
    Check1 = platform::named(new QCheckBox(u"选择全部"_s, Frame2), u"Check1"_s);
    Check1->setChecked(true);
    f2head->addWidget(Check1);
    f2head->addStretch(1);
    f2head->addWidget(new QLabel(u"您所选择的考评体系共有对象"_s, Frame2));
    Text1[6] = platform::namedControl<QLineEdit>(Frame2, u"Text1(6)"_s);
    Text1[6]->setReadOnly(true);
    Text1[6]->setMaximumWidth(80);
    f2head->addWidget(Text1[6]);
    f2->addLayout(f2head);
    MS1 = platform::namedControl<platform::FlexGrid>(Frame2, u"MS1"_s);
    f2->addWidget(MS1, 1);
    right->addWidget(Frame2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(u"请您输入考评的日期范围"_s, this));
    for (int i = 0; i < 2; ++i) {
        bottom->addWidget(new QLabel(i == 0 ? u"从"_s : u"至"_s, this));
        DTP1[i] = platform::named(new QDateEdit(this), u"DTP1(%1)"_s.arg(i));
        DTP1[i]->setCalendarPopup(true);
        DTP1[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
        DTP1[i]->setDate(s_.clock().today());
        bottom->addWidget(DTP1[i]);
    }
    bottom->addWidget(new QLabel(u"请您输入本次考评的名称"_s, this));
    Text2 = platform::namedControl<QLineEdit>(this, u"Text2"_s);
    bottom->addWidget(Text2, 1);
    outer->addLayout(bottom);
    auto* progress = new QHBoxLayout;
    lab_w = platform::named(new QLabel(u"正在处理XXXXXX，请稍等 已完成XX%"_s, this), u"lab_w"_s);
    lab_w->setStyleSheet(u"color: red"_s);
    progress->addWidget(lab_w, 1);
    PB1 = platform::namedControl<QProgressBar>(this, u"PB1"_s);
    PB1->setRange(0, 100);
    PB1->setValue(0);
    progress->addWidget(PB1, 1);
    Command2 = platform::named(new QPushButton(u"开始考评"_s, this), u"Command2"_s);
    Command2->setToolTip(u"开始考评"_s);
    Command2->setEnabled(false);
    progress->addWidget(Command2);
    outer->addLayout(progress);

    QWidget* bar = platform::statusPanels(this, u"StatusBar1"_s,
                                          {textPanel(u"部门"_s), textPanel(u" "_s + s_.user.CurrentDeptName),
                                           textPanel(u"岗位"_s), textPanel(u" "_s + s_.user.CurrentPostName),
                                           textPanel({}, true), kindPanel(platform::StatusPanel::Date),
                                           kindPanel(platform::StatusPanel::Time)},
                                          s_.clock());
    statusMessage_ = bar->findChild<QLabel*>(u"StatusBar1(5)"_s);
    outer->addWidget(bar);

    MS1->setCols(col(CandidateCol::Count));
    MS1->setFixedCols(2);
    MS1->setFormatString(u"序   |^选择|<对象编号                     |<对象名称                                                            ||"_s);
    MS1->setRows(2);
    MS1->setColWidth(col(CandidateCol::Choice), 600);
    MS1->setColWidth(col(CandidateCol::SummaryPost), 0);
    // The type code is one digit under no caption.
    MS1->setColWidth(col(CandidateCol::SystemType), MS1->colWidth(col(CandidateCol::Number)));
    // An object's name longer than its column shows cut, whole in its tip;
    // the column, at most as wide as the design's, gives way so the list
    // does not scroll sideways.
    nameWidth_ = MS1->colWidth(col(CandidateCol::Name));
    fitNameColumn();
    connect(MS1, &platform::FlexGrid::resized, this, [this] { fitNameColumn(); });

    // A system is chosen by the user's press or key on the list; the
    // current entry that focus alone gives the list chooses nothing.
    platform::onRowChosen(List1, this, [this](int row) { List1_Click(row); });
    // Enter (or a double click) on the entry drawn current, the first one
    // the list gets when the window opens included, chooses it as a click
    // would.
    platform::onRowOpened(List1, this, [this](int row) {
        List1->setCurrentRow(row);   // marked as a click marks it
        List1_Click(row);
    });
    // A click on any cell of an object's row, its 选择 cell included, or
    // Enter on it ticks or unticks exactly that row.
    connect(MS1, &platform::FlexGrid::cellActivated, this, [this](int row, int) { MS1_Click(row); });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    ListResponsibleSystems();
}

void frm考评::ListResponsibleSystems()
{
    errors_.run([&] {
        const QSignalBlocker quiet(List1);
        List1->clear();
        for (const SystemEntry& e : service_.responsibleSystems()) {
            auto* item = new QListWidgetItem(e.text(), List1);
            item->setData(Qt::UserRole, e.标识ID);
        }
        List1->setCurrentRow(-1);
    });
}

void frm考评::List1_Click(int row)
{
    QListWidgetItem* item = List1->item(row);
    if (!item || item->text().isEmpty())
        return;
    errors_.run([&] {
        PB1->setValue(0);
        lab_w->clear();
        // The chosen system by its key, not by its number, which other
        // systems may share.
        system_ = service_.system(item->data(Qt::UserRole).toLongLong());
        shownSystemText_ = item->text();
        if (system_) {
            Text1[0]->setText(system_->体系编号);
            Text1[1]->setText(system_->体系名称);
            Text1[2]->setText(system_->类型);
            Text1_3->setPlainText(system_->考评周期要求);
            if (system_->typeCode != noType)
                SystemTypeCode = system_->typeCode;
            FillObjectList();
        }
        if (!Check1->isChecked())
            Check1->setChecked(true);   // runs Check1_Click
        else
            Check1_Click();              // every row ticked again
    });
}

void frm考评::appendObject(const Candidate& c)
{
    const int r = MS1->rows();
    MS1->setRows(r + 1);
    MS1->setTextMatrix(r, col(CandidateCol::Number), QString::number(r));
    MS1->setTextMatrix(r, col(CandidateCol::Choice), tick);
    MS1->setTextMatrix(r, col(CandidateCol::Code), c.对象编号);
    MS1->setTextMatrix(r, col(CandidateCol::Name), c.对象名称);
    MS1->setTextMatrix(r, col(CandidateCol::SystemType), QString::number(SystemTypeCode));
    MS1->setTextMatrix(r, col(CandidateCol::SummaryPost), c.小结岗位);
    MS1->setRowKey(r, QVariant::fromValue(c));
    MS1->widenColumnTo(r, col(CandidateCol::Code));
    MS1->widenColumnTo(r, col(CandidateCol::Name));
}

void frm考评::fitNameColumn()
{
    const int name = col(CandidateCol::Name);
    int others = 0;
    for (int c = 0; c < MS1->cols(); ++c)
        if (c != name)
            others += MS1->colWidth(c);
    const int room = int(MS1->viewport()->width() * MS1->twipsPerPixelX()) - others;
    const int width = std::max(MS1->fittingWidth(0, name), std::min(nameWidth_, room));
    MS1->setWidthCap(name, width);
    MS1->setColWidth(name, width);
}

void frm考评::FillObjectList()
{
    if (!system_)
        return;
    // The objects of the system shown before never stay ticked for this one.
    MS1->setRows(1);
    MS1->setRows(2);
    Text1[6]->clear();
    setStartEnabled(false);
    try {
        QList<Candidate> objects = service_.candidates(*system_);
        MS1->setRows(1);
        MS1->hide();
        for (const Candidate& c : objects)
            appendObject(c);
        if (MS1->rows() == 1)
            MS1->setRows(2);
        fitNameColumn();
        const bool any = !MS1->textMatrix(1, col(CandidateCol::Number)).isEmpty();
        Text1[6]->setText(any ? QString::number(MS1->rows() - 1) : QString());
        setStartEnabled(any);
        MS1->show();
    } catch (const platform::AppError& e) {
        // The grid hidden while it filled is shown again before the box.
        MS1->show();
        errors_.show(e);
    }
}

void frm考评::setStartEnabled(bool enabled)
{
    Command2->setEnabled(enabled);
}

void frm考评::MS1_Click(int r)
{
    if (r < 1 || r >= MS1->rows() || MS1->textMatrix(r, col(CandidateCol::Number)).isEmpty())
        return;   // the blank row of an empty list is no object
    int count = Text1[6]->text().toInt();
    if (MS1->textMatrix(r, col(CandidateCol::Choice)) == tick) {
        MS1->setTextMatrix(r, col(CandidateCol::Choice), QString());
        --count;
    } else {
        MS1->setTextMatrix(r, col(CandidateCol::Choice), tick);
        ++count;
    }
    Text1[6]->setText(QString::number(count));
    setStartEnabled(count > 0);
}

void frm考评::Check1_Click()
{
    const bool all = Check1->isChecked();
    const bool any = MS1->rows() > 1 && !MS1->textMatrix(1, col(CandidateCol::Number)).isEmpty();
    for (int r = 1; r < MS1->rows(); ++r)
        if (!MS1->textMatrix(r, col(CandidateCol::Number)).isEmpty())
            MS1->setTextMatrix(r, col(CandidateCol::Choice), all ? tick : QString());
    if (all && any) {
        Text1[6]->setText(QString::number(MS1->rows() - 1));
        setStartEnabled(true);
    } else {
        Text1[6]->setText(any ? u"0"_s : QString());
        setStartEnabled(false);
    }
}

int frm考评::考评对象数量() const
{
    int n = 0;
    for (int r = 1; r < MS1->rows(); ++r)
        if (MS1->textMatrix(r, col(CandidateCol::Choice)) == tick)
            ++n;
    return n;
}

void frm考评::Command1_Click()
{
    platform::ChildWindow* w = s_.windows().instance(u"frm考评结果察看"_s, nullptr);
    if (w)
        platform::showInFront(this, w);
}

void frm考评::setBusy(bool busy)
{
    for (QWidget* w : std::initializer_list<QWidget*>{List1, Frame1, Frame2, DTP1[0], DTP1[1], Text2, Command2})
        w->setEnabled(!busy);
}

void frm考评::Command2_Click()
{
    if (!system_)
        return;
    platform::MessageService& box = s_.messages();
    // A name of blanks alone is no name.
    if (platform::rt::isBlank(Text2->text()))
        box.plain(this, u"请输入本次考评的名称"_s);
    if (box.show(this, {u"你确定要开始考评吗？"_s, platform::Icon::Exclamation, platform::Buttons::YesNo,
                        platform::programFileTitle()}) !=
        platform::Answer::Yes)
        return;
    lab_w->setText(u"系统正在处理数据,请稍等........"_s);
    const int count = 考评对象数量();
    if (count == 0) {
        box.plain(this, u"您没有选择考评对象，请选择对象"_s);
        return;
    }
    StartRequest request;
    request.system = *system_;
    request.run = {system_->标识ID, DTP1[0]->date(), DTP1[1]->date(), Text2->text()};
    for (int r = 1; r < MS1->rows(); ++r)
        if (MS1->textMatrix(r, col(CandidateCol::Choice)) == tick)
            request.objects.append(MS1->rowKey(r).value<Candidate>());
    try {
        if (service_.itemCount(system_->标识ID) == 0) {
            box.plain(this, shownSystemText_ + u" 未设置考评项目，无法组织考评"_s);
            return;
        }
        std::optional<platform::WaitCursor> hourglass(std::in_place);
        setBusy(true);
        PB1->setRange(0, count + 6);
        PB1->setValue(0);
        // The start runs as one transaction: the bar and the texts are
        // repainted, but no other event of the window runs meanwhile.
        service_.start(request, [this](int step) {
            PB1->setValue(step);
            PB1->repaint();
            if (statusMessage_ && step == 3) {   // the sheets come next
                statusMessage_->setText(u"正在建立考评表"_s);
                statusMessage_->repaint();
            }
        });
        setBusy(false);
        hourglass.reset();
        box.plain(this, u"考评组织处理完成"_s);
        PB1->setValue(PB1->maximum());
        lab_w->setText(u"操作已完成！"_s);
    } catch (const platform::AppError& e) {
        // The window's controls take input again before the box shows.
        setBusy(false);
        errors_.show(e);
    }
}

} // namespace evaluation::run
