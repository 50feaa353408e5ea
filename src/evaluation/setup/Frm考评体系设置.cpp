/*
 * Runs the hub for evaluation systems: a list of systems, the picked system's header and item
 * grid, and an item editor. Activation refills the list and picks the first entry; listClick()
 * stores its ID in shownSystem_, then loads header, objective data and items in that order. The
 * system buttons act on shownSystem_, not on the list's current row. Other windows get their input
 * in open-tags structs, and the header window reports saves through a callback that appends or
 * renames an entry. Adding and removing entries blocks the list's signals, so that neither sets
 * off another listClick().
 */
#include "evaluation/setup/Frm考评体系设置.h"

#include "evaluation/setup/Frm考评体系名称设置.h"
#include "evaluation/setup/ItemListPrint.h"
#include "evaluation/setup/SetupOpeners.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::placeTwips;
using platform::rt::trimBlanks;

namespace evaluation::setup {

namespace {

// The bars part 14 columns, numbered from 0, the last without a caption. The constructor sets the
// width of columns 8 to 13, from 直接打分 on, to 0, so they can hold values without showing them. A
// column added or moved here has to be matched there and in the hubCol constants used with
// textMatrix().
QString hubGridFormat()
{
    const auto blanks = [](int n) { return QString(n, u' '); };
    return u"序"_s + blanks(2) + u"|<项目编号"_s + blanks(8) + u"|<项目名称"_s + blanks(54) + u"|<数据类型"_s + blanks(5)
        + u"|<对应客观数据"_s + blanks(25) + u"|<标准描述"_s + blanks(37) + u"|>权重|<备注"_s + blanks(47)
        + u"|<直接打分|<等级分值|满分值|有小结|项目ID|"_s;
}

QLabel* hubLabel(QWidget* parent, const QString& name, const QString& caption, bool bold = false)
{
    auto* l = platform::namedControl<QLabel>(parent, name);
    l->setText(caption);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

Frm考评体系设置::Frm考评体系设置(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"Frm考评体系设置"_s);
    setWindowTitle(u"考评体系设置"_s);
    setFont(QFont(u"微软雅黑"_s, 9));
    resize(twipsToPixels(this, 20205), twipsToPixels(this, 8730));
    setMinimumWidth(twipsToPixels(this, windowLeast));

    Label1_0 = hubLabel(this, u"Label1(0)"_s, u"考评体系"_s);
    QFont big(u"微软雅黑"_s, 15);
    Label1_0->setFont(big);
    Label1_0->setStyleSheet(u"color: rgb(255, 128, 0);"_s);
    placeTwips(Label1_0, 120, 30, 1200, 405);
    List1 = platform::namedControl<QListWidget>(this, u"List1"_s);
    placeTwips(List1, 30, 450, 4185, 7455);
    Command1 = platform::namedButton(this, u"Command1"_s, u"新增体系"_s);
    placeTwips(Command1, 150, 8010, 1125, 345);
    Command5 = platform::namedButton(this, u"Command5"_s, u"体系查看"_s);
    placeTwips(Command5, 1320, 8010, 1125, 345);
    Command2 = platform::namedButton(this, u"Command2"_s, u"体系作废"_s);
    placeTwips(Command2, 2820, 8010, 1125, 345);

    Frame3 = platform::namedControl<QFrame>(this, u"Frame3"_s);
    Frame3->setFrameShape(QFrame::StyledPanel);
    placeTwips(Frame3, 4260, 0, 12345, 645);
    placeTwips(hubLabel(Frame3, u"Label1(1)"_s, u"体系编号"_s, true), 90, 240, 720, 255);
    placeTwips(hubLabel(Frame3, u"Label1(2)"_s, u"体系名称"_s, true), 3840, 240, 720, 255);
    Label1_12 = hubLabel(Frame3, u"Label1(12)"_s, u"启用日期"_s, true);
    placeTwips(Label1_12, 8580, 240, 720, 255);
    for (int i = 0; i < 3; ++i)
        Text2[i] = platform::named(new QLineEdit(Frame3), u"Text2(%1)"_s.arg(i));
    placeTwips(Text2[0], 840, 180, 2895, 375);
    placeTwips(Text2[1], 4620, 180, 3855, 375);
    placeTwips(Text2[2], 9360, 180, 1185, 375);
    // The caption is replaced by the picked system's 类型 text. listClick() and openScorers() read
    // the type back from this label, so it must hold that text and nothing more.
    Label3 = hubLabel(Frame3, u"Label3"_s, u"启用日期"_s);
    QFont typeFont(u"微软雅黑"_s);
    typeFont.setPointSizeF(10.5);
    Label3->setFont(typeFont);
    Label3->setStyleSheet(u"color: red;"_s);
    placeTwips(Label3, 10710, 217, 1800, 300);

    MS1 = platform::namedControl<platform::FlexGrid>(this, u"MS1"_s);
    MS1->setFont(QFont(u"微软雅黑"_s, 9));
    MS1->setFormatString(hubGridFormat());
    // Each caption shows at the width its blanks give it, as it prints; the
    // list scrolls sideways past them.
    MS1->setKeepsWidths(true);
    MS1->setSelectionMode(1);
    MS1->setRows(1);
    placeTwips(MS1, 4260, 690, 17205, 3825);

    // The item editor.
    Frame1 = platform::namedControl<QFrame>(this, u"Frame1"_s);
    Frame1->setFrameShape(QFrame::StyledPanel);
    placeTwips(Frame1, 4290, 4560, 13425, 3195);
    // Index 2 is left out because the multi-line box Text1_2 takes that number; Text1[2] is not
    // set here.
    for (int i : {0, 1, 3, 4, 5})
        Text1[i] = platform::named(new QLineEdit(Frame1), u"Text1(%1)"_s.arg(i));
    Text1_2 = platform::named(new QPlainTextEdit(Frame1), u"Text1(2)"_s);
    Text1_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Combo1 = platform::namedControl<QComboBox>(Frame1, u"Combo1"_s);
    Combo1->setEditable(true);
    platform::chooseOnly(Combo1);
    // openScorers() compares with the text 主观数据 itself, so an entry reworded here has to be
    // reworded there too.
    Combo1->addItems({u"客观数据"_s, u"主观数据"_s});
    Combo2 = platform::namedControl<QComboBox>(Frame1, u"Combo2"_s);
    Combo2->setEditable(true);
    platform::chooseOnly(Combo2);
    Combo3 = platform::namedControl<QComboBox>(Frame1, u"Combo3"_s);
    Check1 = platform::namedControl<QCheckBox>(Frame1, u"Check1"_s);
    Check1->setText(u"有小结"_s);
    Picture1 = platform::namedControl<QFrame>(Frame1, u"Picture1"_s);
    Picture1->setFrameShape(QFrame::StyledPanel);
    // The three options are the only radio buttons in Picture1, and as siblings they exclude one
    // another.
    Option1 = platform::named(new QRadioButton(u"分值分"_s, Picture1), u"Option1"_s);
    Option2 = platform::named(new QRadioButton(u"等级分"_s, Picture1), u"Option2"_s);
    Option3 = platform::named(new QRadioButton(u"直接打分"_s, Picture1), u"Option3"_s);
    const QStringList explanations{
        u"考评时采集或输入的分值，如100%、85%等将按考评标准折算成考评分值"_s,
        u"考评时采用如“优、良、中、及格、不及格等等级按标准折算成考评分值"_s,
        u"考评时采集或输入的分值，如10分、5分等直接作为考评分值"_s,
    };
    // In the order of the explanations, which are paired with the options by index.
    QRadioButton* options[3] = {Option1, Option2, Option3};
    for (int i = 0; i < 3; ++i) {
        placeTwips(options[i], 60, 60 + i * 480, 1100, 300);
        QLabel* note = hubLabel(Picture1, u"Label4(%1)"_s.arg(i), explanations[i]);
        note->setWordWrap(true);
        placeTwips(note, 1200, 30 + i * 480, 4450, 450);
    }
    Text3 = platform::namedControl<QLineEdit>(Frame1, u"Text3"_s);
    Text4 = platform::namedControl<QLineEdit>(Frame1, u"Text4"_s);
    platform::limitToColumns(u"考评项目"_s, {{Text1[0], u"项目编号"_s}, {Text1[1], u"项目名称"_s}, {Text1[4], u"备注"_s}});
    Command3 = platform::namedButton(Frame1, u"Command3"_s, u"设置考评标准"_s);
    Command4 = platform::namedButton(Frame1, u"Command4"_s, u"设置考评数据输入部门"_s);
    Command8 = platform::namedButton(Frame1, u"Command8"_s, u"设置考评结果评判标准"_s);
    placeTwips(hubLabel(Frame1, u"Label2(0)"_s, u"项目编号"_s), 60, 270, 800, 255);
    placeTwips(Text1[0], 900, 210, 1300, 345);
    placeTwips(hubLabel(Frame1, u"Label2(1)"_s, u"考评项目"_s), 2300, 270, 800, 255);
    Label2_2 = hubLabel(Frame1, u"Label2(2)"_s, u"数据类型"_s);
    Label2_10 = hubLabel(Frame1, u"Label2(10)"_s, u"满分值"_s);
    Label2_3 = hubLabel(Frame1, u"Label2(3)"_s, u"标准描述"_s);
    // The rows under the description, at their design places (the layout
    // moves them down together where the editor stacks).
    lowerRows_ = {
        {hubLabel(Frame1, u"Label2(4)"_s, u"权重分值"_s), QRect(60, 2330, 800, 255)},
        {Text1[3], QRect(900, 2270, 1100, 345)},
        {hubLabel(Frame1, u"Label2(5)"_s, u"备注"_s), QRect(2060, 2330, 440, 255)},
        {hubLabel(Frame1, u"Label2(6)"_s, u"权重合计"_s), QRect(60, 2790, 800, 255)},
        {Text3, QRect(900, 2730, 1000, 345)},
        {hubLabel(Frame1, u"Label2(7)"_s, u"满分数据合计"_s), QRect(2000, 2790, 1100, 255)},
        {Text4, QRect(3120, 2730, 1000, 345)},
    };

    // The item buttons.
    Frame2 = platform::namedControl<QFrame>(this, u"Frame2"_s);
    placeTwips(Frame2, 4290, 7800, 11595, 615);
    Cmd_Add = platform::namedButton(Frame2, u"Cmd_Add"_s, hubAddCaption);
    placeTwips(Cmd_Add, 1830, 180, 1455, 315);
    CMD_SAVE = platform::namedButton(Frame2, u"CMD_SAVE"_s, u"保存考评项目"_s);
    placeTwips(CMD_SAVE, 3300, 180, 1455, 315);
    Command7 = platform::namedButton(Frame2, u"Command7"_s, u"删除考评项目"_s);
    placeTwips(Command7, 4770, 180, 1455, 315);
    Command9 = platform::namedButton(Frame2, u"Command9"_s, u"打印考评体系"_s);
    placeTwips(Command9, 6240, 180, 1455, 315);
    Command6 = platform::namedButton(Frame2, u"Command6"_s, u"退出"_s);
    placeTwips(Command6, 8580, 180, 1455, 315);

    StatusBar1 = platform::statusPanels(
        this, u"StatusBar1"_s,
        {{u"部门"_s}, {s_.user.CurrentDeptName + u' '}, {u"岗位"_s}, {s_.user.CurrentPostName + u' '},
         {QString(), platform::StatusPanel::Text, {}, 0, true}, {{}, platform::StatusPanel::Date},
         {{}, platform::StatusPanel::Time}},
        s_.clock());

    // Loading.
    for (int c = 8; c <= 13; ++c)
        MS1->setColWidth(c, 0);
    for (int c = 0; c < MS1->cols(); ++c)
        MS1->setFixedAlignment(c, platform::gridAlign::centreCentre);
    // Called directly because the options' toggled signals are connected only further down.
    chooseMode(ScoringMode::Band);
    shell::attachDigitKeyFilter(s_, Text1[3], true);

    // A cleared selection comes as a negative row and leaves the shown system as it is.
    platform::onRowChosen(List1, this, [this](int row) {
        if (row >= 0)
            listClick(row);
    });
    // The opened row itself is not used: openHeader() acts on the system already shown.
    platform::onRowOpened(List1, this, [this](int) { openHeader(); });
    connect(Command5, &QPushButton::clicked, this, [this] { openHeader(); });
    connect(Command1, &QPushButton::clicked, this, [this] { newSystem(); });
    connect(Command2, &QPushButton::clicked, this, [this] { voidSystem(); });
    connect(Command8, &QPushButton::clicked, this, [this] { openBands(); });
    connect(Command3, &QPushButton::clicked, this, [this] { openStandards(); });
    connect(Command4, &QPushButton::clicked, this, [this] { openScorers(); });
    connect(Command9, &QPushButton::clicked, this, [this] { printItems(); });
    connect(Command6, &QPushButton::clicked, this, [this] { close(); });
    connect(MS1, &platform::FlexGrid::rowChosen, this, [this](int row) { showItem(row); });
    // activated comes only from the user's choice, so setting the box from code does not run
    // dataTypePicked().
    connect(Combo1, &QComboBox::activated, this, [this] { dataTypePicked(); });
    // A change of option sends toggled twice, once from the option going off; only the one going
    // on sets the mode.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseMode(ScoringMode::Band); });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseMode(ScoringMode::Grade); });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseMode(ScoringMode::Direct); });
    connect(Cmd_Add, &QPushButton::clicked, this, [this] { Cmd_Add_Click(); });
    connect(CMD_SAVE, &QPushButton::clicked, this, [this] { CMD_SAVE_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    // Comes last, when the controls it arranges exist.
    layoutControls();
}

// The system shown in the header and the grid: every button acts on it.
qint64 Frm考评体系设置::pickedSystem() const
{
    // 0 means that no system is shown, as after a refill of the list and before an entry is
    // picked.
    return shownSystem_;
}

// The list entry of a system, -1 when it is not listed.
int Frm考评体系设置::entryOf(qint64 id) const
{
    // The test of id in the loop condition gives -1 at once for 0, the mark for no system.
    for (int i = 0; id != 0 && i < List1->count(); ++i) {
        if (List1->item(i)->data(Qt::UserRole).toLongLong() == id)
            return i;
    }
    return -1;
}

// The row is set with the list's signals blocked and listClick() is then called directly, so the
// system loads once, whether or not row 0 was current before.
void Frm考评体系设置::pickFirstSystem()
{
    if (List1->count() == 0)
        return;
    {
        const QSignalBlocker quiet(List1);
        List1->setCurrentRow(0);
    }
    listClick(0);
}

// Each activation reads the list again and goes back to the first system, so an earlier pick is
// not kept.
void Frm考评体系设置::activated()
{
    maximiseWindow();
    FillListBox();
    pickFirstSystem();
}

void Frm考评体系设置::FillListBox()
{
    const QSignalBlocker quiet(List1);
    List1->clear();
    // Cleared before the read, so that after a failed one the buttons do not act on a system that
    // is no longer listed.
    shownSystem_ = 0;
    errors_.run([&] {
        for (const SystemEntry& e : service_.systems()) {
            // Given List1 as its parent, the item appends itself to the list, which then owns it.
            auto* item = new QListWidgetItem(e.text(), List1);
            item->setData(Qt::UserRole, e.id);
        }
    });
    List1->setCurrentRow(-1);
}

// shownSystem_ is set first because the loading steps find the system through pickedSystem().
// 显示体系信息() must come before the objective-data list, which takes the type from Label3. The steps
// share one error handler, so a failure in one skips those after it.
void Frm考评体系设置::listClick(int entry)
{
    const QListWidgetItem* item = List1->item(entry);
    if (!item)
        return;
    shownSystem_ = item->data(Qt::UserRole).toLongLong();
    errors_.run([&] {
        显示体系信息();
        获取客观数据设置列表(Label3->text());
        考评项目列表();
    });
}

void Frm考评体系设置::显示体系信息()
{
    // Errors are not caught here; they reach the handler in listClick().
    const qint64 id = pickedSystem();
    if (id == 0) {
        emptyAll();
        return;
    }
    const SystemHeader h = service_.system(id);
    Text2[0]->setText(h.number);
    Text2[1]->setText(h.name);
    Text2[2]->setText(platform::rt::format(h.startDate, platform::rt::forms::dashDate));
    Label3->setText(h.type);
    layoutControls();   // the type's text may need room in the top bar
    // The editor may still hold an item of the system shown before.
    emptyEditor();
}
// The header window's save, told through its callback: a new system's
// entry is appended, a changed one's entry renamed.
int Frm考评体系设置::systemSaved(qint64 id, const QString& text, int position)
{
    // A negative position stands for a system not yet listed. With 5 entries the new one lands at
    // position 5, which is answered so that the next save of the same window renames it.
    if (position < 0) {
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, id);
        {
            // Quiet, so that adding the entry cannot change the system shown.
            const QSignalBlocker quiet(List1);
            List1->addItem(item);
        }
        return List1->count() - 1;
    }
    // item() gives null for a position past the end; the list then stays unchanged and the
    // position is answered as it came.
    if (QListWidgetItem* item = List1->item(position))
        item->setText(text);
    return position;
}

// Makes the window on first need and gives out the same one while header_ points to it, so
// newSystem() and openHeader() share a single header window.
Frm考评体系名称设置* Frm考评体系设置::headerWindow()
{
    if (!header_)
        header_ = new Frm考评体系名称设置(s_, this);
    return header_;
}

// The header window tells of its saves through this, for as long as this
// window is open.
Frm考评体系名称设置::SavedCallback Frm考评体系设置::savedCallback()
{
    // The pointer turns null when this window is destroyed. A save told after that gets its own
    // position back and touches no list.
    QPointer<Frm考评体系设置> self(this);
    return [self](const SystemEntry& entry, int at) {
        if (!self)
            return at;
        return self->systemSaved(entry.id, entry.text(), at);
    };
}

void Frm考评体系设置::openHeader()
{
    const qint64 id = pickedSystem();
    if (id == 0)
        return;
    errors_.run([&] {
        Frm考评体系名称设置* header = headerWindow();
        // The window may be open from newSystem(). It loads its fields when shown, so it has to be
        // hidden, given its new tags and shown again; hiding does not delete it, as closing does.
        header->hide();
        // The entry's position goes along so that a save can name the entry to rename.
        header->takeOpenTags({id, entryOf(id)}, savedCallback());
        platform::showAndWait(header);
    });
}

// A new system: a header window already open is only brought to the front.
void Frm考评体系设置::newSystem()
{
    const bool open = header_ && header_->isVisible();
    Frm考评体系名称设置* header = headerWindow();
    // A window already open keeps its tags, and with them the system being typed or shown.
    // Otherwise the empty tags, with no 标识ID, make it a new one.
    if (!open) {
        header->takeOpenTags({}, savedCallback());
        header->show();
    }
    header->raise();
    header->activateWindow();
}

void Frm考评体系设置::voidSystem()
{
    const qint64 id = pickedSystem();
    if (id == 0)
        return;
    const int row = entryOf(id);
    if (row < 0)
        return;
    const platform::Answer answer = s_.messages().show(
        this, {u"你确定要作废   "_s + List1->item(row)->text() + u"   这条体系吗？"_s, platform::Icon::Exclamation,
               platform::Buttons::YesNo, platform::programFileTitle()});
    if (answer != platform::Answer::Yes)
        return;
    errors_.run([&] {
        // The service comes first: if it throws, the entry stays listed and the system stays
        // shown.
        service_.voidSystem(id);
        {
            // Taking out the current entry makes the list choose a neighbour, which would load
            // that system in the middle of the removal.
            const QSignalBlocker quiet(List1);
            // takeItem() hands the item over to the caller, so it has to be deleted here.
            delete List1->takeItem(row);
            List1->setCurrentRow(-1);
        }
        shownSystem_ = 0;
        // The first remaining system takes the place of the voided one; with none left, header,
        // grid and editor must not go on showing it.
        if (List1->count() > 0)
            pickFirstSystem();
        else
            emptyAll();
    });
}

void Frm考评体系设置::openBands()
{
    const qint64 id = pickedSystem();
    if (id == 0) {
        s_.messages().info(this, u"请选择考评体系！"_s, platform::programFileTitle());
        return;
    }
    try {
        openGradeBands(s_, this, GradeBandsOpenTags{id});
    } catch (const platform::AppError&) {
        // This hubButton shows no error of its own.
    }
}

void Frm考评体系设置::openStandards()
{
    // 0 means that no saved item is chosen, and standards can be set for a saved item only.
    const qint64 key = currentItem();
    if (key == 0) {
        s_.messages().info(this, u"请选择考评项目！"_s, platform::programFileTitle());
        return;
    }
    if (Option3->isChecked()) {
        s_.messages().info(this, u"请直接打分不必设置标准！"_s, platform::programFileTitle());
        Text1[3]->setFocus();
        return;
    }
    StandardsOpenTags tags;
    // Option3 has already returned above, so an unchecked Option1 means grades.
    tags.模式 = Option1->isChecked() ? StandardsOpenTags::Mode::分值分 : StandardsOpenTags::Mode::等级分;
    tags.项目ID = key;
    // Taken from the grid row and not from the editor's name box, which may hold a change not yet
    // saved.
    tags.项目名称 = MS1->textMatrix(rowOf(key), hubColName);
    tags.标识ID = pickedSystem();
    try {
        // The qualified name is needed: inside the class a plain openStandards would mean this
        // method and hide the free function.
        evaluation::setup::openStandards(s_, this, tags);
    } catch (const platform::AppError&) {
        // This hubButton shows no error of its own; the list is read again below.
    }
    // The full-mark list read again, or why it could not be.
    errors_.run([&] {
        // Looked up again by key, because an activation of this window in the meantime refills the
        // grid. An item no longer listed gives a negative row and an empty full mark.
        const int row = rowOf(key);
        const QString fullMark = row < 0 ? QString() : MS1->textMatrix(row, hubColFullMark);
        Combo3->clear();
        Combo3->addItems(service_.fullMarkEntries(key, Option2->isChecked()));
        // Restores the item's full mark in the refilled list. findText() gives -1 when the mark is
        // no longer offered, and the box then has no entry chosen.
        Combo3->setCurrentIndex(int(Combo3->findText(fullMark, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    });
}

void Frm考评体系设置::openScorers()
{
    const qint64 key = currentItem();
    if (key == 0) {
        s_.messages().info(this, u"请选择考评项目！"_s, platform::programFileTitle());
        return;
    }
    if (platform::rt::isBlank(Combo1->currentText())) {
        s_.messages().info(this, u"请选择数据类型！"_s, platform::programFileTitle());
        Combo1->setFocus();
        return;
    }
    // Scorers belong to subjective items, so every other data type ends here with a message.
    if (Combo1->currentText() != u"主观数据"_s) {
        s_.messages().info(this, u"客观数据不需要部门打分！"_s, platform::programFileTitle());
        return;
    }
    try {
        // of() derives the type number from the label's text: 针对岗位考核 gives 2, for which all scorer
        // groups are offered, and 针对供方测评 gives 3, for which they are not.
        openScorerSetup(s_, this, ScorerSetupOpenTags::of(pickedSystem(), Label3->text(), key, Text1[1]->text()));
    } catch (const platform::AppError&) {
        // This hubButton shows no error of its own.
    }
}

// The item list printed through a stored format of the user's department,
// or as the built-in ruled table when the department keeps none.
void Frm考评体系设置::printItems()
{
    // With no system shown, entryOf(0) gives -1 and nothing is printed.
    const int entry = entryOf(pickedSystem());
    if (entry < 0)
        return;
    errors_.run([&] {
        // Number and entry text come from what the window shows, and the rows from the grid as it
        // stands; the items are not read again here first.
        printItemList(s_, this, *MS1, trimBlanks(Text2[0]->text()), List1->item(entry)->text());
    });
}

} // namespace evaluation::setup
