#include "evaluation/setup/Frm考评体系设置.h"

#include "evaluation/setup/Frm考评体系名称设置.h"
#include "evaluation/setup/ItemListPrint.h"
#include "evaluation/setup/SetupOpeners.h"
#include "platform/AppError.h"
#include "platform/Conversions.h"
#include "platform/ErrorDisplay.h"
#include "platform/FlexGrid.h"
#include "platform/ItemChoice.h"
#include "platform/Messages.h"
#include "platform/UiHelpers.h"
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

const QString hubAddCaption = u"新增考评项目"_s;
const QString hubCancelCaption = u"取消新增"_s;
const QString hubYes = u"是"_s;

// The item-name box's design width (twips): the editor is 13425 wide, the
// label "数据类型" stands at 13425 - 8085 and the box starts at 3120.
constexpr int nameBoxDesignWidth = 13425 - 8085 - 3120 - 75;

// The widths (twips) the layout goes by. The editor holds its rows as
// designed down to the width its three buttons run to; the window is that
// wide beside the list at its design width.
constexpr int editorDesignLeast = 8200 + 2100 + 90;
constexpr int windowDesignLeast = 4260 + 45 + editorDesignLeast;
// Narrower than that, the list gives up to this much of its width (its
// buttons under it keep their places), the item bar's buttons close up to
// the bar's left and close the gap before "退出", and the editor stacks its
// rows (see layoutControls); the window is never narrower than the bar's
// buttons closed up beside the list at its narrowest.
constexpr int listGives = 315;
constexpr int itemBarEnd = 8580 + 1455, itemBarMarginGives = 1830 - 60, itemBarGapGives = 8580 - 6240 - 1455 - 15;
constexpr int itemBarLeast = itemBarEnd - itemBarMarginGives - itemBarGapGives + 60;
constexpr int windowLeast = 4260 - listGives + 45 + itemBarLeast;
// The least height the stacked window leaves the grid.
constexpr int gridLeast = 1500;

// The grid's columns.
enum HubCol {
    hubColNo = 0, hubColNumber = 1, hubColName = 2, hubColDataType = 3, hubColDataCode = 4, hubColDescription = 5, hubColWeight = 6,
    hubColRemark = 7, hubColDirect = 8, hubColGrade = 9, hubColFullMark = 10, hubColSummary = 11, hubColKey = 13
};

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

// Whether a box's text, trimmed, is one of its entries.
bool isEntry(const QComboBox* box, const QString& text)
{
    return box->findText(trimBlanks(text), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

int hubTwipsOf(const QWidget* w, int pixels)
{
    return qRound(pixels * 1440.0 / w->logicalDpiX());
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
    Label3 = hubLabel(Frame3, u"Label3"_s, u"启用日期"_s);
    QFont typeFont(u"微软雅黑"_s);
    typeFont.setPointSizeF(10.5);
    Label3->setFont(typeFont);
    Label3->setStyleSheet(u"color: red;"_s);
    placeTwips(Label3, 10710, 217, 1800, 300);

    MS1 = platform::namedControl<platform::FlexGrid>(this, u"MS1"_s);
    MS1->setFont(QFont(u"微软雅黑"_s, 9));
    MS1->setFormatString(hubGridFormat());
    MS1->setSelectionMode(1);
    MS1->setRows(1);
    placeTwips(MS1, 4260, 690, 17205, 3825);

    // The item editor.
    Frame1 = platform::namedControl<QFrame>(this, u"Frame1"_s);
    Frame1->setFrameShape(QFrame::StyledPanel);
    placeTwips(Frame1, 4290, 4560, 13425, 3195);
    for (int i : {0, 1, 3, 4, 5})
        Text1[i] = platform::named(new QLineEdit(Frame1), u"Text1(%1)"_s.arg(i));
    Text1_2 = platform::named(new QPlainTextEdit(Frame1), u"Text1(2)"_s);
    Text1_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Combo1 = platform::namedControl<QComboBox>(Frame1, u"Combo1"_s);
    Combo1->setEditable(true);
    platform::chooseOnly(Combo1);
    Combo1->addItems({u"客观数据"_s, u"主观数据"_s});
    Combo2 = platform::namedControl<QComboBox>(Frame1, u"Combo2"_s);
    Combo2->setEditable(true);
    platform::chooseOnly(Combo2);
    Combo3 = platform::namedControl<QComboBox>(Frame1, u"Combo3"_s);
    Check1 = platform::namedControl<QCheckBox>(Frame1, u"Check1"_s);
    Check1->setText(u"有小结"_s);
    Picture1 = platform::namedControl<QFrame>(Frame1, u"Picture1"_s);
    Picture1->setFrameShape(QFrame::StyledPanel);
    Option1 = platform::named(new QRadioButton(u"分值分"_s, Picture1), u"Option1"_s);
    Option2 = platform::named(new QRadioButton(u"等级分"_s, Picture1), u"Option2"_s);
    Option3 = platform::named(new QRadioButton(u"直接打分"_s, Picture1), u"Option3"_s);
    const QStringList explanations{
        u"考评时采集或输入的分值，如100%、85%等将按考评标准折算成考评分值"_s,
        u"考评时采用如“优、良、中、及格、不及格等等级按标准折算成考评分值"_s,
        u"考评时采集或输入的分值，如10分、5分等直接作为考评分值"_s,
    };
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
    chooseMode(ScoringMode::Band);
    shell::attachDigitKeyFilter(s_, Text1[3], true);

    platform::onRowChosen(List1, this, [this](int row) {
        if (row >= 0)
            listClick(row);
    });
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
    connect(Combo1, &QComboBox::activated, this, [this] { dataTypePicked(); });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseMode(ScoringMode::Band); });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseMode(ScoringMode::Grade); });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) { if (on) chooseMode(ScoringMode::Direct); });
    connect(Cmd_Add, &QPushButton::clicked, this, [this] { Cmd_Add_Click(); });
    connect(CMD_SAVE, &QPushButton::clicked, this, [this] { CMD_SAVE_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    layoutControls();
}

// The system shown in the header and the grid: every button acts on it.
qint64 Frm考评体系设置::pickedSystem() const
{
    return shownSystem_;
}

// The item the editor shows; 0 while a new item is typed or none is shown.
qint64 Frm考评体系设置::currentItem() const
{
    return shownItem_;
}

qint64 Frm考评体系设置::keyAt(int row) const
{
    return row >= 1 && row < MS1->rows() ? MS1->rowKey(row).toLongLong() : 0;
}

// The grid row of an item, -1 when it is not in the grid.
int Frm考评体系设置::rowOf(qint64 key) const
{
    for (int r = 1; key != 0 && r < MS1->rows(); ++r) {
        if (keyAt(r) == key)
            return r;
    }
    return -1;
}

// The list entry of a system, -1 when it is not listed.
int Frm考评体系设置::entryOf(qint64 id) const
{
    for (int i = 0; id != 0 && i < List1->count(); ++i) {
        if (List1->item(i)->data(Qt::UserRole).toLongLong() == id)
            return i;
    }
    return -1;
}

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
    shownSystem_ = 0;
    errors_.run([&] {
        for (const SystemEntry& e : service_.systems()) {
            auto* item = new QListWidgetItem(e.text(), List1);
            item->setData(Qt::UserRole, e.id);
        }
    });
    List1->setCurrentRow(-1);
}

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
    emptyEditor();
}

void Frm考评体系设置::emptyEditor()
{
    for (int i : {0, 1, 3, 4, 5})
        Text1[i]->clear();
    Text1_2->clear();
    Text3->clear();
    platform::showStored(Combo1, QString());
    platform::showStored(Combo2, QString());
    shownItem_ = 0;
}

// No system is picked any more (the last one was voided): nothing is shown.
void Frm考评体系设置::emptyAll()
{
    for (QLineEdit* t : Text2)
        t->clear();
    Label3->clear();
    MS1->setRows(1);
    emptyEditor();
    Text4->clear();
    Combo3->clear();
}

void Frm考评体系设置::获取客观数据设置列表(const QString& systemType)
{
    const QStringList entries = service_.objectiveData(systemType);
    const QString typed = Combo2->currentText();
    Combo2->clear();
    Combo2->addItems(entries);
    platform::showStored(Combo2, typed);
}

void Frm考评体系设置::考评项目列表()
{
    const qint64 system = pickedSystem();
    MS1->setRows(1);
    if (system == 0)
        return;
    MS1->setRedraw(false);
    QList<Item> items;
    try {
        items = service_.items(system);
        for (const Item& item : items) {
            MS1->setRows(MS1->rows() + 1);
            const int row = MS1->rows() - 1;
            MS1->setRow(row);
            showItemRow(row, item);
            MS1->setTextMatrix(row, hubColNo, QString::number(row));
            MS1->setTextMatrix(row, hubColKey, QString::number(item.id));
            MS1->setRowKey(row, item.id);
            setRowHeight(row);
        }
    } catch (const platform::AppError& e) {
        // The grid draws again before the box, and no totals follow a failed read.
        MS1->setRedraw(true);
        errors_.show(e);
        return;
    }
    MS1->setRedraw(true);
    const ItemTotals totals = service_.totals(items);
    if (MS1->rows() > 1) {
        Text3->setText(totals.weightsText());
        MS1->setRow(1);
        showItem(1);
    } else {
        enterAddingMode();
    }
    Text4->setText(totals.fullMarksText());
}

// Writes an item into a grid row: columns 1 to 11 (never the number or the key).
void Frm考评体系设置::showItemRow(int row, const Item& item)
{
    MS1->setTextMatrix(row, hubColNumber, item.number);
    MS1->setTextMatrix(row, hubColName, item.name);
    MS1->setTextMatrix(row, hubColDataType, item.dataType);
    MS1->setTextMatrix(row, hubColDataCode, item.dataCode);
    MS1->setTextMatrix(row, hubColDescription, item.description);
    MS1->setTextMatrix(row, hubColWeight, item.weight);
    MS1->setTextMatrix(row, hubColRemark, item.remark);
    MS1->setTextMatrix(row, hubColDirect, item.direct ? hubYes : QString());
    MS1->setTextMatrix(row, hubColGrade, item.grade ? hubYes : QString());
    MS1->setTextMatrix(row, hubColFullMark, item.fullMark.value_or(QString()));
    MS1->setTextMatrix(row, hubColSummary, item.summary ? u"1"_s : u"0"_s);
}

void Frm考评体系设置::setRowHeight(int row)
{
    const double charHeight = QFontMetrics(MS1->font()).boundingRect(u"得"_s).height() * MS1->twipsPerPixelY();
    const std::optional<int> height =
        descriptionRowHeight(MS1->textMatrix(row, hubColDescription), MS1->colWidth(hubColDescription), charHeight,
                             [this](const QString& text) { return double(MS1->textWidth(text)); });
    if (height)
        MS1->setRowHeight(row, *height);
}

void Frm考评体系设置::MS1_Click()
{
    showItem(MS1->row());
}

// Shows the item of grid row r in the editor; the editor then edits that
// item, and a save writes it.
void Frm考评体系设置::showItem(int r)
{
    const qint64 key = keyAt(r);
    if (key == 0)
        return;
    errors_.run([&] {
        shownItem_ = key;
        Text1[5]->clear();
        Combo3->clear();
        Text1[0]->setText(trimBlanks(MS1->textMatrix(r, hubColNumber)));
        Text1[1]->setText(trimBlanks(MS1->textMatrix(r, hubColName)));
        Text1_2->setPlainText(trimBlanks(MS1->textMatrix(r, hubColDescription)).replace(u"\r\n"_s, u"\n"_s));
        Text1[3]->setText(trimBlanks(MS1->textMatrix(r, hubColWeight)));
        Text1[4]->setText(trimBlanks(MS1->textMatrix(r, hubColRemark)));
        platform::showStored(Combo1, trimBlanks(MS1->textMatrix(r, hubColDataType)));
        platform::showStored(Combo2, trimBlanks(MS1->textMatrix(r, hubColDataCode)));
        Check1->setChecked(platform::rt::val(MS1->textMatrix(r, hubColSummary)) == 1);
        const QString fullMark = MS1->textMatrix(r, hubColFullMark);
        if (MS1->textMatrix(r, hubColDirect) == hubYes) {
            Option3->setChecked(true);
            Text1[5]->setText(fullMark);
        } else {
            const bool grades = MS1->textMatrix(r, hubColGrade) == hubYes;
            (grades ? Option2 : Option1)->setChecked(true);
            Combo3->addItems(service_.fullMarkEntries(key, grades));
            Combo3->setCurrentIndex(int(Combo3->findText(fullMark, Qt::MatchExactly | Qt::MatchCaseSensitive)));
        }
        // A click puts the current cell at the row's number; the arrows
        // keep the column the user was in.
        if (!platform::chosenByKeys(MS1))
            MS1->setCol(hubColNo);
        Cmd_Add->setText(hubAddCaption);
    });
}

void Frm考评体系设置::dataTypePicked()
{
    Combo2->setEnabled(true);
    if (Combo1->currentText() == u"客观数据"_s)
        return;
    if (Combo2->count() > 0)
        Combo2->setCurrentIndex(0);
    Combo2->setEnabled(false);
}

void Frm考评体系设置::chooseMode(ScoringMode mode)
{
    QRadioButton* option = mode == ScoringMode::Direct ? Option3 : mode == ScoringMode::Grade ? Option2 : Option1;
    if (!option->isChecked())
        option->setChecked(true);
    Text1[5]->setVisible(mode == ScoringMode::Direct);
    Combo3->setVisible(mode != ScoringMode::Direct);
}

ScoringMode Frm考评体系设置::mode() const
{
    if (Option3->isChecked())
        return ScoringMode::Direct;
    return Option2->isChecked() ? ScoringMode::Grade : ScoringMode::Band;
}

// A new item is typed in: the editor is emptied, and so is the full-mark
// list, so that no other item's full mark is taken over.
void Frm考评体系设置::enterAddingMode()
{
    Cmd_Add->setText(hubCancelCaption);
    shownItem_ = 0;
    for (int i : {0, 1, 3, 4, 5})
        Text1[i]->clear();
    Text1_2->clear();
    platform::showStored(Combo1, QString());
    platform::showStored(Combo2, QString());
    Combo2->setEnabled(true);
    Combo3->clear();
    if (Text1[0]->isVisible())
        Text1[0]->setFocus();
}

void Frm考评体系设置::Cmd_Add_Click()
{
    if (pickedSystem() == 0) {
        s_.messages().info(this, u"请选择一个体系后再新增！"_s, platform::programFileTitle());
        return;
    }
    if (Cmd_Add->text() == hubAddCaption) {
        enterAddingMode();
        Text1[0]->setFocus();
        return;
    }
    if (MS1->rows() > 1) {
        Cmd_Add->setText(hubAddCaption);
        MS1_Click();
    }
}

ItemEditor Frm考评体系设置::editorContents() const
{
    ItemEditor e;
    e.number = Text1[0]->text();
    e.name = Text1[1]->text();
    e.description = Text1_2->toPlainText().replace(u'\n', u"\r\n"_s);
    e.weight = Text1[3]->text();
    e.remark = Text1[4]->text();
    e.directFullMark = Text1[5]->text();
    e.dataType = Combo1->currentText();
    e.dataCode = Combo2->currentText();
    e.mode = mode();
    e.fullMarkEntries = Combo3->count();
    if (Combo3->currentIndex() >= 0)
        e.chosenFullMark = Combo3->currentText();
    e.summary = Check1->isChecked();
    return e;
}

void Frm考评体系设置::CMD_SAVE_Click()
{
    const qint64 system = pickedSystem();
    if (system == 0)
        return;
    const ItemEditor e = editorContents();
    // Typed text that is none of a box's entries counts as no choice.
    ItemEditor checked = e;
    if (!isEntry(Combo1, e.dataType))
        checked.dataType.clear();
    else if (trimBlanks(e.dataType) == u"客观数据"_s && !isEntry(Combo2, e.dataCode))
        checked.dataCode.clear();
    const ItemProblem problem = itemProblem(checked);
    switch (problem) {
    case ItemProblem::None: break;
    case ItemProblem::DirectFullMarkNotNumber:
    case ItemProblem::FullMarkNotChosen:
        s_.messages().plain(this, itemProblemText(problem));
        return;
    default: {
        s_.messages().info(this, itemProblemText(problem), platform::programFileTitle());
        QWidget* focus = problem == ItemProblem::NoNumber        ? static_cast<QWidget*>(Text1[0])
                         : problem == ItemProblem::NoName        ? Text1[1]
                         : problem == ItemProblem::NoDescription ? static_cast<QWidget*>(Text1_2)
                         : problem == ItemProblem::NoDataType    ? static_cast<QWidget*>(Combo1)
                         : problem == ItemProblem::NoDataCode    ? static_cast<QWidget*>(Combo2)
                                                                 : Text1[3];
        focus->setFocus();
        return;
    }
    }
    if (Cmd_Add->text() == hubAddCaption) {
        保存项目();
        return;
    }
    errors_.run([&] {
        const Item stored = service_.addItem(system, e);
        MS1->setRows(MS1->rows() + 1);
        const int row = MS1->rows() - 1;
        MS1->setRow(row);
        Item shown = stored;
        shown.number = trimBlanks(e.number);
        shown.name = trimBlanks(e.name);
        shown.dataType = trimBlanks(e.dataType);
        shown.dataCode = trimBlanks(e.dataCode);
        shown.description = trimBlanks(e.description);
        shown.weight = trimBlanks(e.weight);
        shown.remark = trimBlanks(e.remark);
        showItemRow(row, shown);
        MS1->setTextMatrix(row, hubColNo, QString::number(row));
        MS1->setTextMatrix(row, hubColKey, QString::number(stored.id));
        MS1->setRowKey(row, stored.id);
        setRowHeight(row);
        显示体系信息();
        Text1[0]->setFocus();
    });
}

void Frm考评体系设置::保存项目()
{
    const qint64 key = currentItem();
    const int row = rowOf(key);
    if (row < 0)
        return;
    errors_.run([&] {
        const ItemEditor e = editorContents();
        const Item stored = service_.updateItem(key, e);
        Item shown = stored;
        shown.number = trimBlanks(e.number);
        shown.name = trimBlanks(e.name);
        shown.dataType = trimBlanks(e.dataType);
        shown.dataCode = trimBlanks(e.dataCode);
        shown.weight = trimBlanks(e.weight);
        shown.remark = trimBlanks(e.remark);
        showItemRow(row, shown);
        setRowHeight(row);
    });
}

void Frm考评体系设置::Command7_Click()
{
    const qint64 key = currentItem();
    const int row = rowOf(key);
    if (row < 0)
        return;
    const platform::Answer answer = s_.messages().show(
        this, {u"你确定要删除项目名称为  "_s + MS1->textMatrix(row, hubColName) + u"  这条数据吗？"_s,
               platform::Icon::Exclamation, platform::Buttons::YesNo, platform::programFileTitle()});
    if (answer != platform::Answer::Yes)
        return;
    errors_.run([&] {
        service_.deleteItem(key);
        显示体系信息();
        if (MS1->rows() > 2) {
            MS1->removeItem(row);
        } else {
            MS1->setRows(1);
            MS1->setCol(hubColNo);
        }
        for (int i = 1; i < MS1->rows(); ++i)
            MS1->setTextMatrix(i, hubColNo, QString::number(i));
    });
}

// The header window's save, told through its callback: a new system's
// entry is appended, a changed one's entry renamed.
int Frm考评体系设置::systemSaved(qint64 id, const QString& text, int position)
{
    if (position < 0) {
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, id);
        {
            const QSignalBlocker quiet(List1);
            List1->addItem(item);
        }
        return List1->count() - 1;
    }
    if (QListWidgetItem* item = List1->item(position))
        item->setText(text);
    return position;
}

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
        header->hide();
        header->takeOpenTags({id, entryOf(id)}, savedCallback());
        platform::showAndWait(header);
    });
}

// A new system: a header window already open is only brought to the front.
void Frm考评体系设置::newSystem()
{
    const bool open = header_ && header_->isVisible();
    Frm考评体系名称设置* header = headerWindow();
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
        service_.voidSystem(id);
        {
            const QSignalBlocker quiet(List1);
            delete List1->takeItem(row);
            List1->setCurrentRow(-1);
        }
        shownSystem_ = 0;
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
    tags.模式 = Option1->isChecked() ? StandardsOpenTags::Mode::分值分 : StandardsOpenTags::Mode::等级分;
    tags.项目ID = key;
    tags.项目名称 = MS1->textMatrix(rowOf(key), hubColName);
    tags.标识ID = pickedSystem();
    try {
        evaluation::setup::openStandards(s_, this, tags);
    } catch (const platform::AppError&) {
        // This hubButton shows no error of its own; the list is read again below.
    }
    // The full-mark list read again, or why it could not be.
    errors_.run([&] {
        const int row = rowOf(key);
        const QString fullMark = row < 0 ? QString() : MS1->textMatrix(row, hubColFullMark);
        Combo3->clear();
        Combo3->addItems(service_.fullMarkEntries(key, Option2->isChecked()));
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
    if (Combo1->currentText() != u"主观数据"_s) {
        s_.messages().info(this, u"客观数据不需要部门打分！"_s, platform::programFileTitle());
        return;
    }
    try {
        openScorerSetup(s_, this, ScorerSetupOpenTags::of(pickedSystem(), Label3->text(), key, Text1[1]->text()));
    } catch (const platform::AppError&) {
        // This hubButton shows no error of its own.
    }
}

// The item list printed through a stored format of the user's department,
// or as the built-in ruled table when the department keeps none.
void Frm考评体系设置::printItems()
{
    const int entry = entryOf(pickedSystem());
    if (entry < 0)
        return;
    errors_.run([&] {
        printItemList(s_, this, *MS1, trimBlanks(Text2[0]->text()), List1->item(entry)->text());
    });
}

void Frm考评体系设置::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    layoutControls();
}

// Places the grid, the editor and the buttons by the window's size; each
// step that cannot be done is passed over. At the window's design width and
// wider, everything stands as designed. Narrower, the list gives up some of
// its width first; then the header puts its date and type on a second line
// where its row no longer holds them, the item bar's buttons close up, and
// the editor, too narrow for its buttons' row, stacks: its fields from
// "数据类型" on take a second line, the scoring options go under the
// description, and the three buttons a row of their own. The grid gives up
// the height the stacking takes, down to its least, and the window is then
// as tall as it needs (the main window's area scrolls down to it).
void Frm考评体系设置::layoutControls()
{
    if (!MS1 || !StatusBar1)
        return;
    const int width = hubTwipsOf(this, this->width());
    const int height = hubTwipsOf(this, this->height());
    const int statusHeight = hubTwipsOf(this, StatusBar1->height());
    const int listShort = std::clamp(windowDesignLeast - width, 0, listGives);
    const int gridLeft = 4260 - listShort, barHeight = 615;
    const int gridWidth = width - gridLeft - 45;
    const int w = std::max(gridWidth, 0);

    // The header: its boxes keep their design places; where the bar is too
    // narrow for the type label's text, the name box gives up what is
    // lacking (down to 1500) and the date and type move left with it; where
    // even that is not enough, the date and the type go under the number.
    const int typeEnd = 10710 + hubTwipsOf(this, Label3->fontMetrics().horizontalAdvance(Label3->text())) + 90;
    const bool headerWraps = typeEnd - w > 3855 - 1500;
    const int headerExtra = headerWraps ? 420 : 0;
    const int gridTop = 690 + headerExtra;
    placeTwips(Frame3, gridLeft, 0, w, 645 + headerExtra);
    if (headerWraps) {
        placeTwips(Text2[1], 4620, 180, std::clamp(w - 4620 - 90, 0, 3855), 375);
        placeTwips(Label1_12, 90, 240 + headerExtra, 720, 255);
        placeTwips(Text2[2], 840, 180 + headerExtra, 1185, 375);
        placeTwips(Label3, 2190, 217 + headerExtra, std::clamp(w - 2190, 0, 1800), 300);
    } else {
        const int shortBy = std::clamp(typeEnd - w, 0, 3855 - 1500);
        placeTwips(Text2[1], 4620, 180, 3855 - shortBy, 375);
        placeTwips(Label1_12, 8580 - shortBy, 240, 720, 255);
        placeTwips(Text2[2], 9360 - shortBy, 180, 1185, 375);
        // The type label keeps its design width where the bar has room for
        // it, and ends at the bar's edge where it has not.
        placeTwips(Label3, 10710 - shortBy, 217, std::clamp(w - (10710 - shortBy), 0, 1800), 300);
    }

    // The editor, stacked where it is narrower than its buttons' row: the
    // second line of fields takes 450, the options 1500 + 45 under a
    // description box of 1020, and the buttons 460 more.
    const bool stacked = w < editorDesignLeast;
    const int secondLine = stacked ? 450 : 0;
    const int descriptionTop = 660 + secondLine;
    const int descriptionHeight = stacked ? 1020 : 1500;
    const int pictureLeft = w - 5745 - 60;
    const int pictureTop = stacked ? descriptionTop + descriptionHeight + 45 : 660;
    const int lowerShift = pictureTop + 1500 - 2160;
    const int buttonsTop = 2720 + lowerShift + (stacked ? 460 : 0);
    const int editorHeight = stacked ? buttonsTop + 360 + 115 : 3195;

    const int gridHeight = height - gridTop - statusHeight - editorHeight - barHeight - 40;
    if (gridWidth > 0 && gridHeight > 0)
        placeTwips(MS1, gridLeft, gridTop, gridWidth, gridHeight);
    // The description column takes the spare width: on screen what the
    // columns shown leave, on paper what their design widths leave.
    int spare = w - 300;
    int printedSpare = w - 300;
    for (int c : {0, 1, 2, 3, 4, 6, 7}) {
        spare -= MS1->colWidth(c);
        printedSpare -= MS1->printedWidth(c);
    }
    MS1->setColWidth(hubColDescription, spare > 4500 ? spare : 4500);
    MS1->setPrintedWidth(hubColDescription, printedSpare > 4500 ? printedSpare : 4500);

    const int editorTop = gridTop + std::max(gridHeight, 0) + 20;
    placeTwips(Frame1, gridLeft, editorTop, w, editorHeight);
    placeTwips(Picture1, pictureLeft, pictureTop, 5745, 1500);
    placeTwips(Label2_3, 60, descriptionTop + 60, 800, 255);
    placeTwips(Text1_2, 900, descriptionTop, std::max((stacked ? w - 60 : pictureLeft - 45) - 900, 0),
               descriptionHeight);
    for (const auto& [control, design] : lowerRows_)
        placeTwips(control, design.x(), design.y() + lowerShift, design.width(), design.height());
    placeTwips(Text1[4], 2520, 2270 + lowerShift, std::max(pictureLeft + 5745 - 2520, 0), 345);
    if (stacked) {
        placeTwips(Command3, 900, buttonsTop, 1500, 360);
        placeTwips(Command4, 2500, buttonsTop, 2100, 360);
        placeTwips(Command8, 4700, buttonsTop, 2100, 360);
    } else {
        placeTwips(Command3, 4400, buttonsTop, 1500, 360);
        placeTwips(Command4, 6000, buttonsTop, 2100, 360);
        placeTwips(Command8, 8200, buttonsTop, 2100, 360);
    }
    // The fields from "数据类型" on stand at the editor's right: on the
    // first line as designed, on a second line where the editor stacks.
    // Where the editor is too narrow for the name box's design width, or
    // the second line for the fields, the objective-data box gives up room
    // (down to 1000) before anything overlaps: the data-type label and
    // boxes move right by what it gives.
    const int ruleWidth = w - 8085 - 3120 - 75;
    const int squeeze = std::clamp(stacked ? 60 - (w - 8085) : nameBoxDesignWidth - ruleWidth, 0, 2940 - 1000);
    placeTwips(Label2_2, w - 8085 + squeeze, 270 + secondLine, 760, 255);
    placeTwips(Combo1, w - 7305 + squeeze, 210 + secondLine, 1110, 345);
    placeTwips(Combo2, w - 6135 + squeeze, 210 + secondLine, 2940 - squeeze, 345);
    placeTwips(Label2_10, w - 3135, 270 + secondLine, 560, 255);
    placeTwips(Text1[5], w - 2525, 210 + secondLine, 1440, 345);
    placeTwips(Combo3, w - 2525, 210 + secondLine, 1440, 345);
    placeTwips(Check1, w - 1005, 240 + secondLine, 960, 285);
    // The name box takes what the rule and the squeeze leave it (at least
    // 1050 in an editor as wide as its buttons' row); where the editor
    // stacks, it runs to the editor's right.
    placeTwips(Text1[1], 3120, 210, stacked ? w - 3120 - 60 : ruleWidth + squeeze, 345);

    // The item bar: its buttons as designed where they fit; narrower, they
    // move left, as far as the bar's left, and "退出" closes up to them.
    placeTwips(Frame2, gridLeft, editorTop + editorHeight, w, barHeight);
    const int lacking = std::max(itemBarEnd + 60 - w, 0);
    const int marginGiven = std::min(lacking, itemBarMarginGives);
    const int gapGiven = std::min(lacking - marginGiven, itemBarGapGives);
    placeTwips(Cmd_Add, 1830 - marginGiven, 180, 1455, 315);
    placeTwips(CMD_SAVE, 3300 - marginGiven, 180, 1455, 315);
    placeTwips(Command7, 4770 - marginGiven, 180, 1455, 315);
    placeTwips(Command9, 6240 - marginGiven, 180, 1455, 315);
    placeTwips(Command6, 8580 - marginGiven - gapGiven, 180, 1455, 315);

    const int listHeight = height - 450 - statusHeight - 450;
    if (listHeight > 0)
        placeTwips(List1, 30, 450, 4185 - listShort, listHeight);
    const int listButtonsTop = 450 + std::max(listHeight, 0) + 80;
    placeTwips(Command1, 150, listButtonsTop, 1125, 345);
    placeTwips(Command5, 1320, listButtonsTop, 1125, 345);
    placeTwips(Command2, 2820, listButtonsTop, 1125, 345);
    StatusBar1->setGeometry(0, this->height() - StatusBar1->height(), this->width(), StatusBar1->height());

    // Stacked, or with its header on two lines, the window is as tall as
    // the grid's least and the rest need; as designed, it asks no height.
    const int least = stacked || headerWraps
        ? twipsToPixels(this, gridTop + gridLeast + editorHeight + barHeight + 40) + StatusBar1->height()
        : 0;
    if (minimumHeight() != least)
        setMinimumHeight(least);
}

} // namespace evaluation::setup
