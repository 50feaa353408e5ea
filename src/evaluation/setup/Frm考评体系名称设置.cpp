/*
 * Shows one evaluation system's header for entry or change, with a panel below for the objects of
 * its type. takeOpenTags() stores what to show; showing or activating the window runs refresh(),
 * which loads a saved system through the service and then its panel. tags_.标识ID decides the rest:
 * while it is empty the type options are open, the panels are closed and a save inserts; once it
 * is set the type is fixed, the panels are open and a save updates. A successful save is told to
 * the opener through its callback.
 */
#include "evaluation/setup/Frm考评体系名称设置.h"

#include "evaluation/setup/DepartmentPostPanels.h"
#include "evaluation/setup/SupplierContractPanels.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::placeTwips;
using platform::rt::trimBlanks;

namespace evaluation::setup {

namespace {

QLabel* headerCaption(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    placeTwips(l, left, top, width, 255);
    return l;
}

} // namespace

Frm考评体系名称设置::Frm考评体系名称设置(shell::Session& session, QWidget* parent)
    : ChildWindow(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"Frm考评体系名称设置"_s);
    setWindowTitle(u"考评体系名称设置"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(u"微软雅黑"_s, 9));
    setFixedSize(platform::twipsToPixels(this, 7980), platform::twipsToPixels(this, 8250));

    headerCaption(this, u"体系编号"_s, 120, 180, 800);
    Text1_0 = platform::named(new QLineEdit(this), u"Text1(0)"_s);
    placeTwips(Text1_0, 960, 120, 2300, 345);
    headerCaption(this, u"体系名称"_s, 3420, 180, 800);
    Text1_1 = platform::named(new QLineEdit(this), u"Text1(1)"_s);
    placeTwips(Text1_1, 4260, 120, 3600, 345);
    platform::limitToColumns(u"考评体系标识"_s, {{Text1_0, u"体系编号"_s}, {Text1_1, u"体系名称"_s}});

    for (int i = 0; i < 4; ++i) {
        // The caption is the stored 类型 text, which typedHeader() reads back from the checked
        // option. Index i is type number i + 1: i = 2 gives 3, 针对供方测评.
        Option1[i] = platform::named(new QRadioButton(systemTypeText(SystemType(i + 1)), this), u"Option1(%1)"_s.arg(i));
        placeTwips(Option1[i], 120 + i * 1950, 600, 1900, 300);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseType(i);
        });
    }

    // The panel area: one frame per type, all on one rectangle; the object
    // panels are laid on these frames.
    panels_ = platform::named(new QStackedWidget(this), u"PanelArea"_s);
    placeTwips(panels_, 120, 960, 7740, 4500);
    for (int i = 0; i < 4; ++i) {
        Frame1[i] = platform::named(new QFrame, u"Frame1(%1)"_s.arg(i));
        Frame1[i]->setFrameShape(QFrame::StyledPanel);
        panels_->addWidget(Frame1[i]);
    }
    // The order is that of the options and frames, since one index serves all three.
    objectPanels_[0] = new DepartmentPanel(session);
    objectPanels_[1] = new PostPanel(session);
    objectPanels_[2] = new SupplierPanel(session);
    objectPanels_[3] = new ContractPanel(session);
    for (int i = 0; i < 4; ++i) {
        auto* layout = new QVBoxLayout(Frame1[i]);
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the panel also parents it to the frame, so it is destroyed with the window.
        layout->addWidget(objectPanels_[i]);
    }

    headerCaption(this, u"考评周期"_s, 120, 5580, 800);
    Text1_2 = platform::named(new QPlainTextEdit(this), u"Text1(2)"_s);
    Text1_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(Text1_2, 960, 5520, 6900, 600);
    headerCaption(this, u"备注"_s, 120, 6240, 800);
    Text1_3 = platform::named(new QPlainTextEdit(this), u"Text1(3)"_s);
    platform::limitToColumn(Text1_3, u"考评体系标识"_s, u"备注"_s);
    Text1_3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(Text1_3, 960, 6180, 6900, 600);
    headerCaption(this, u"启用日期"_s, 120, 6960, 800);
    DTPicker1 = platform::named(new QDateEdit(this), u"DTPicker1"_s);
    DTPicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    DTPicker1->setCalendarPopup(true);
    placeTwips(DTPicker1, 960, 6900, 1800, 345);
    Command1 = platform::named(new QPushButton(u"确定"_s, this), u"Command1"_s);
    placeTwips(Command1, 4800, 6900, 1300, 375);
    Command2 = platform::named(new QPushButton(u"退出"_s, this), u"Command2"_s);
    placeTwips(Command2, 6360, 6900, 1300, 375);
    StatusBar1 = platform::statusPanels(this, u"StatusBar1"_s,
                                        {{u"部门"_s}, {u"岗位"_s},
                                         {QString(), platform::StatusPanel::Text, {}, 0, true},
                                         {{}, platform::StatusPanel::Date}, {{}, platform::StatusPanel::Time}},
                                        s_.clock());
    platform::dockAtBottom(StatusBar1);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });

    // Loading.
    Option1[0]->setChecked(true);
    DTPicker1->setDate(s_.clock().today());
    shell::CenterFormInMdi(this);
}

// Only stores the tags. The fields are filled when refresh() runs on showing, so tags given to a
// visible window would not show until its next activation.
void Frm考评体系名称设置::takeOpenTags(const SystemHeaderOpenTags& tags, SavedCallback saved)
{
    tags_ = tags;
    saved_ = std::move(saved);
}

void Frm考评体系名称设置::setPanel(int index, QWidget* panel)
{
    auto* layout = Frame1[index]->layout() ? Frame1[index]->layout() : new QVBoxLayout(Frame1[index]);
    layout->setContentsMargins(0, 0, 0, 0);
    panel->setParent(Frame1[index]);
    layout->addWidget(panel);
}

void Frm考评体系名称设置::onRefresh(std::function<void(qint64 systemId)> handler)
{
    refreshHandlers_.append(std::move(handler));
}

// Each time the window comes to the front: a saved system is shown afresh
// from the database; a new one keeps what has been typed so far.
void Frm考评体系名称设置::activated()
{
    refresh();
}

// Showing the window is its first activation.
void Frm考评体系名称设置::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    refresh();
}

// The header loads first because it sets the type option by which loadObjectPanel() picks its
// panel; the handlers run last, with 0 for a new system.
void Frm考评体系名称设置::refresh()
{
    const bool saved = tags_.标识ID.has_value();
    if (saved) {
        // A system of no known type leaves every object panel empty.
        if (显示考评体系())
            loadObjectPanel();
    }
    // The type can be changed only before the first save, while the object panels wait for the
    // 标识ID which that save brings.
    for (QRadioButton* option : Option1)
        option->setEnabled(!saved);
    panels_->setEnabled(saved);
    for (const auto& handler : refreshHandlers_)
        handler(systemId());
}

// The options exclude one another as siblings, so one panel gets the system and the other three
// are left as they are.
void Frm考评体系名称设置::loadObjectPanel()
{
    for (int i = 0; i < 4; ++i) {
        if (Option1[i]->isChecked())
            objectPanels_[i]->setSystem(systemId());
    }
}

void Frm考评体系名称设置::chooseType(int index)
{
    panels_->setCurrentIndex(index);
}

// A load that fails gives false as well, so refresh() then leaves the object panels alone.
bool Frm考评体系名称设置::显示考评体系()
{
    return errors_
        .value([&] {
            const SystemHeader h = service_.system(systemId());
            // Kept as the state to compare with when 修改考评体系() writes the changes.
            read_ = h;
            // QDateEdit ignores an invalid date and would keep the one shown before, so today's
            // date is shown for a missing one.
            DTPicker1->setDate(h.startDate.isValid() ? h.startDate : s_.clock().today());
            Text1_0->setText(h.number);
            Text1_1->setText(h.name);
            Text1_2->setPlainText(QString(h.period).replace(u"\r\n"_s, u"\n"_s));
            Text1_3->setPlainText(QString(h.remark).replace(u"\r\n"_s, u"\n"_s));
            // Types 1 to 4 belong to options 0 to 3: 合同执行情况考评 is 4 and checks Option1[3]. Unknown
            // is 0 and leaves the option as it is.
            const int type = int(systemTypeOf(h.type));
            if (type > 0)
                Option1[type - 1]->setChecked(true);
            return type > 0;
        })
        .value_or(false);
}

SystemHeader Frm考评体系名称设置::typedHeader() const
{
    SystemHeader h;
    h.id = systemId();
    h.number = Text1_0->text();
    h.name = Text1_1->text();
    for (int i = 0; i < 4; ++i) {
        if (Option1[i]->isChecked())
            h.type = Option1[i]->text();
    }
    h.startDate = DTPicker1->date();
    h.period = platform::storedText(Text1_2);
    h.remark = platform::storedText(Text1_3);
    return h;
}

void Frm考评体系名称设置::Command1_Click()
{
    const SystemHeader h = typedHeader();
    const HeaderProblem problem = headerProblem(h);
    // Nothing is written while the header has a problem. The focus goes to the number box for a
    // missing number and to the name box otherwise.
    if (problem != HeaderProblem::None) {
        s_.messages().info(this, headerProblemText(problem), platform::programFileTitle());
        (problem == HeaderProblem::NoNumber ? Text1_0 : Text1_1)->setFocus();
        return;
    }
    if (tags_.标识ID) {
        修改考评体系();
        return;
    }
    新增考评体系();
    // The insert sets 标识ID only when the service returns one, so after a failed insert the window
    // stays a new one and the next click inserts again. On success it becomes the saved system's
    // window without being reopened.
    if (tags_.标识ID) {
        for (QRadioButton* option : Option1)
            option->setEnabled(false);
        panels_->setEnabled(true);
        for (const auto& handler : refreshHandlers_)
            handler(systemId());
        loadObjectPanel();
    }
}

void Frm考评体系名称设置::新增考评体系()
{
    errors_.run([&] {
        tags_.标识ID = service_.createSystem(typedHeader());
        tags_.列表位置 = -1;
        saved();
        raise();
    });
}

void Frm考评体系名称设置::修改考评体系()
{
    errors_.run([&] {
        // If this throws, the rest is skipped: read_ keeps the earlier state and the opener is not
        // told.
        service_.updateSystem(typedHeader(), read_);
        // Read back so that a second save in the same window compares with what this one stored.
        read_ = service_.system(systemId());
        saved();
        raise();
    });
}

// Tells the opener of the save, which shows the system's entry.
void Frm考评体系名称设置::saved()
{
    if (!saved_)
        return;
    const SystemHeader h = typedHeader();
    SystemEntry entry;
    entry.id = systemId();
    entry.number = trimBlanks(h.number);
    entry.name = trimBlanks(h.name);
    entry.type = h.type;
    entry.typeCode = systemTypeOf(h.type);
    // The answered position goes with the next save: an insert sends -1 and gets, say, 7, so a
    // later change sends 7 and renames that entry.
    tags_.列表位置 = saved_(entry, tags_.列表位置);
}

} // namespace evaluation::setup
