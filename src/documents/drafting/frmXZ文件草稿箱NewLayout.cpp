// The drafting box's panels and bars: the top bar with its label buttons,
// the type tree, the header fields, the two body panels with their
// toolbars, the route editor with the bottom bar, and the pop-up pickers.
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "documents/drafting/DraftAttachmentNotices.h"

#include "documents/routes/RouteEditor.h"
#include "platform/controls/ActionLabel.h"
#include "platform/bodies/BodyView.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/FlowLayout.h"
#include "platform/core/Messages.h"
#include "platform/bodies/RichTextEdit.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

// The definition stands with the palette in the toolbar's source file; this declaration has to
// keep the same signature, or the program will not link.
QColor draftSwatchColour(int index);

namespace {

void draftPaint(QWidget* panel, const QColor& colour)
{
    // A child widget does not fill its own background by default, so the palette colour would not
    // show without this.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
}

} // namespace

// Builds the window from the top down, and the order matters: buildHeader sets Picture10 and
// buildHtmlPanel sets Picture9 before the lines that use them, and placeRouteEditor needs route_.
void frmXZ文件草稿箱New::buildWindow()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    grid->addWidget(buildTopBar(), 0, 0, 1, 2);

    auto* left = platform::named(new QWidget(this), u"Picture4(1)"_s);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(platform::named(new QLabel(u"选择文件类型"_s, left), u"Label1(0)"_s));
    TreeView2 = platform::named(new QTreeWidget(left), u"TreeView2"_s);
    TreeView2->setHeaderHidden(true);
    platform::onNodeChosen(TreeView2, this, [this](QTreeWidgetItem* item) { TreeView2_NodeClick(item); });
    leftLayout->addWidget(TreeView2, 1);
    left->setFixedWidth(220);
    grid->addWidget(left, 1, 0);

    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    // In a short window the header and the body give way alike, the header
    // down to its two-row attachment grid; in a tall one the body takes all
    // the room the header's fields and grid leave.
    column->addWidget(buildHeader());
    // The header may shrink below its preferred height but not grow past it, which leaves spare
    // height to the body.
    Picture10->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    bodies_ = platform::named(new QStackedWidget(right), u"bodies"_s);
    bodies_->addWidget(buildRichTextPanel());
    bodies_->addWidget(buildHtmlPanel());
    // Only the body shown sets the least size of the place the bodies share.
    connect(bodies_, &QStackedWidget::currentChanged, this, [this] {
        // The hidden body gets an ignored size policy, so its least size does not hold the window
        // open; the one shown gets its own back.
        for (int i = 0; i < bodies_->count(); ++i) {
            const auto policy = i == bodies_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
            bodies_->widget(i)->setSizePolicy(policy, policy);
        }
    });
    // The first panel became current when it was added, before the signal was connected, so the
    // HTML panel's policy has to be set by hand this once.
    Picture9->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    bodies_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(bodies_);
    // This must follow setSizePolicy above, which replaces the whole policy and would drop the
    // retained place.
    keepBodyPlace(true);
    route_ = platform::named(new RouteEditor(s_, right), u"RouteEditor"_s);
    // The seal picker is fitted to its contents before it is centred, since the sum uses its size:
    // a picker 260 wide in a window 1000 wide starts at 370. Raising it puts it over the other
    // panels.
    route_->setSealAction([this] {
        Picture1->adjustSize();
        Picture1->move((width() - Picture1->width()) / 2, (height() - Picture1->height()) / 2);
        Picture1->show();
        Picture1->raise();
    });
    column->addWidget(route_);
    grid->addWidget(right, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    StatusBar1 = platform::named(new QLabel(s_.user.CurrentDeptName + u"  "_s + s_.user.CurrentPostName, this),
                            u"StatusBar1"_s);
    grid->addWidget(StatusBar1, 2, 0, 1, 2);
    // The pop-ups are children of the window but in no layout, so each is placed by hand and
    // raised when it opens.
    buildPopups();
    placeRouteEditor();
}

QWidget* frmXZ文件草稿箱New::buildTopBar()
{
    auto* bar = platform::named(new QWidget(this), u"Picture4(0)"_s);
    draftPaint(bar, QColor(7, 128, 173));
    // The heading and the document's number and format run on, taking a
    // second row in a narrow window; the buttons keep to the right.
    auto* row = new QHBoxLayout(bar);
    auto* captions = new platform::FlowLayout;
    row->addLayout(captions, 1);
    Label1_1 = platform::named(new QLabel(u"新文件起草"_s, bar), u"Label1(1)"_s);
    Label13_0 = platform::named(new QLabel(u"文件编号："_s, bar), u"Label13(0)"_s);
    Label13_1 = platform::named(new QLabel(u"文号：保存时自动获得"_s, bar), u"Label13(1)"_s);
    Label24 = platform::named(new QLabel(u"模板格式："_s, bar), u"Label24"_s);
    for (QLabel* l : {Label1_1, Label13_0, Label13_1, Label24}) {
        l->setStyleSheet(u"color: white;"_s);
        captions->addWidget(l);
    }
    const QString buttons[5] = {u"新草稿"_s, u"保存草稿"_s, u"发送"_s, u"打印"_s, u"退出"_s};
    for (int i = 0; i < 5; ++i) {
        Label4[i] = platform::named(new platform::ActionLabel(buttons[i], [this, i] {
            switch (i) {
            case 0: 新建草稿(); break;
            case 1:
                // The button is off while the save runs, so a click handled in that time starts no
                // second save.
                Label4[1]->setEnabled(false);
                保存草稿();
                Label4[1]->setEnabled(true);
                break;
            case 2:
                // The window closes only when 发送草稿 returns true; otherwise the draft stays open.
                if (发送草稿())
                    close();
                break;
            case 3: 打印(); break;
            default: close(); break;
            }
        }, bar), u"Label4(%1)"_s.arg(i));
        Label4[i]->setAlignment(Qt::AlignCenter);
        Label4[i]->setMinimumWidth(72);
        Label4[i]->setStyleSheet(u"background-color: rgb(53,193,247);"_s);
        row->addWidget(Label4[i]);
    }
    return bar;
}

QWidget* frmXZ文件草稿箱New::buildHeader()
{
    Picture10 = platform::named(new QWidget(this), u"Picture10"_s);
    draftPaint(Picture10, QColor(233, 242, 254));
    // Four columns of fields, the title across three of them; a narrower
    // window takes fewer columns and more rows. The attachment grid under
    // them gives way to the body in a short window, down to two rows.
    auto* panel = new QVBoxLayout(Picture10);
    auto* g = new platform::FlowLayout;
    panel->addLayout(g);
    g->setColumns(4);
    const QString captions[7] = {u"文件标题"_s, u"拟 稿 人"_s, u"拟稿日期"_s, u"所属部门"_s,
                                 u"所属岗位"_s, u"到期日期"_s, u"紧急程度"_s};
    // Gives each field the number of its ▼ button, or -1 for none. It has to stay the inverse of
    // fieldOf in Picture8_Click: field 5, the due date, has button 3, and fieldOf[3] is 5.
    const int picker[7] = {-1, -1, 0, 1, 2, 3, 4};
    QHBoxLayout* cells[7] = {};
    for (int i = 0; i < 7; ++i) {
        auto* cell = cells[i] = new QHBoxLayout;
        cell->addWidget(platform::named(new QLabel(captions[i], Picture10), u"Label2(%1)"_s.arg(i)));
        Text2[i] = platform::named(new QLineEdit(Picture10), u"Text2(%1)"_s.arg(i));
        cell->addWidget(Text2[i], 1);
        if (picker[i] >= 0) {
            const int p = picker[i];
            Picture8[p] = platform::named(new QToolButton(Picture10), u"Picture8(%1)"_s.arg(p));
            Picture8[p]->setText(u"▼"_s);
            Picture8[p]->setCursor(Qt::PointingHandCursor);
            connect(Picture8[p], &QToolButton::clicked, this, [this, p] { Picture8_Click(p); });
            cell->addWidget(Picture8[p]);
        }
    }
    // Department, post and urgency are filled from their lists only. The first two also carry a
    // "code" property set together with the text, and typing would part the two. The date fields
    // can still be typed in.
    for (int i : {3, 4, 6})
        Text2[i]->setReadOnly(true);
    platform::limitToColumn(Text2[0], u"XZ文件记录"_s, u"文件标题"_s);
    // Each field keeps room for a full date, with 8 pixels to spare, however narrow the window
    // gets.
    for (QLineEdit* field : Text2)
        field->setMinimumWidth(fontMetrics().horizontalAdvance(u"2026/12/31 "_s) + 8);
    Label1_39 = platform::named(new QLabel(u"请选择文件类型"_s, Picture10), u"Label1(39)"_s);
    Label1_39->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Check5 = platform::named(new QCheckBox(u"审批文件"_s, Picture10), u"Check5"_s);
    Check5->setEnabled(false);
    // The toggled signal also fires when code sets the box, so the flag and the route editor
    // follow either way. route_ is made after the header, so the box must not change state before
    // buildWindow has made it.
    connect(Check5, &QCheckBox::toggled, this, [this](bool on) {
        ApprovalDocumentFlag = on ? 1 : 0;
        route_->setApprovalDocument(on);
    });
    Check8 = platform::named(new QCheckBox(u"允许审批（回复）人修改正文"_s, Picture10), u"Check8"_s);
    Text11 = platform::named(new QLineEdit(Picture10), u"Text11"_s);
    Text11->setReadOnly(true);
    Text11->setPlaceholderText(u"印章名称"_s);
    auto* prompt = new QHBoxLayout;
    prompt->addWidget(Label1_39, 1);
    prompt->addWidget(Text11);
    // The title takes three of the four columns and the prompt with the seal's name the fourth, so
    // together they fill the first row at full width.
    g->addLayout(cells[0], 3);
    g->addLayout(prompt);
    for (int i = 1; i < 7; ++i)
        g->addLayout(cells[i]);
    // The two check boxes share a row, a column each where the columns are
    // wide enough, so a narrow window needs no row for 允许审批 alone.
    auto* checks = new QHBoxLayout;
    checks->addWidget(Check5, 1);
    checks->addWidget(Check8, 1);
    g->addLayout(checks, platform::FlowLayout::asNeeded);

    auto* attach = new QHBoxLayout;
    attach->addWidget(platform::named(new QLabel(u"附件"_s, Picture10), u"Label2(12)"_s));
    Label2_13 = platform::named(new QLabel(u"0件"_s, Picture10), u"Label2(13)"_s);
    attach->addWidget(Label2_13);
    auto* add = platform::named(new platform::ActionLabel(u"+  添加附件"_s, [this] { 批添加附件(); }, Picture10),
                                u"Label2(7)"_s);
    auto* removeAll = platform::named(new platform::ActionLabel(u"× 删除全部附件"_s, [this] { 删除附件记录(); }, Picture10),
                                      u"Label2(15)"_s);
    // There is nothing to delete in a new window, so the label starts disabled.
    removeAll->setEnabled(false);
    attach->addWidget(add);
    attach->addWidget(removeAll);
    attach->addStretch();
    g->addLayout(attach, platform::FlowLayout::wholeRow);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(Picture10), u"MSFlexGrid1"_s);
    // The count comes from the Key column's number, so Key has to stay the last column; one added
    // after it would fall outside the grid.
    MSFlexGrid1->setCols(column(DraftAttachmentCol::Key) + 1);
    Picture22 = new DraftSavingNotice(this);
    MSFlexGrid1->setRows(0);
    MSFlexGrid1->setMaximumHeight(90);
    // Room for two rows and the frame on both sides: with rows of 30 pixels and a frame of 1, that
    // is 62.
    MSFlexGrid1->setMinimumHeight(2 * MSFlexGrid1->verticalHeader()->defaultSectionSize()
                                  + 2 * MSFlexGrid1->frameWidth());
    MSFlexGrid1->setColWidth(column(DraftAttachmentCol::Marker), 200);
    MSFlexGrid1->setColWidth(column(DraftAttachmentCol::Name), 6000);
    // The loop runs by number from Open to Delete, so a column put between them in the enum gets
    // the same narrow width and centring.
    for (int c = column(DraftAttachmentCol::Open); c <= column(DraftAttachmentCol::Delete); ++c) {
        MSFlexGrid1->setColWidth(c, 600);
        MSFlexGrid1->setColAlignment(c, platform::gridAlign::centreCentre);
    }
    // The Template and Key columns stay in the grid with no width, out of the user's sight.
    MSFlexGrid1->setColWidth(column(DraftAttachmentCol::Template), 0);
    MSFlexGrid1->setColWidth(column(DraftAttachmentCol::Key), 0);
    // Choosing a row only marks it. Activating a cell passes the column as well, because what
    // happens depends on which cell it was, while a double click needs the row alone.
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { markAttachment(row); });
    connect(MSFlexGrid1, &platform::FlexGrid::cellActivated, this,
            [this](int row, int col) { MSFlexGrid1_Click(row, col); });
    connect(MSFlexGrid1, &platform::FlexGrid::doubleClicked, this, [this](int row, int) { MSFlexGrid1_DblClick(row); });
    panel->addWidget(MSFlexGrid1);
    return Picture10;
}

QWidget* frmXZ文件草稿箱New::buildRichTextPanel()
{
    Picture6 = platform::named(new QWidget(this), u"Picture6"_s);
    auto* v = new QVBoxLayout(Picture6);
    // The tools in one row, or two in a narrow window.
    auto* bar = new platform::FlowLayout;
    auto* Command9 = platform::named(new QToolButton(Picture6), u"Command9"_s);
    Command9->setText(u"字体"_s);
    connect(Command9, &QToolButton::clicked, this, [this] { Command9_Click(); });
    bar->addWidget(Command9);
    Text8 = platform::named(new QLineEdit(Picture6), u"Text8"_s);
    Text9 = platform::named(new QLineEdit(Picture6), u"Text9"_s);
    Text8->setMaximumWidth(120);
    Text9->setMaximumWidth(48);
    bar->addWidget(Text8);
    bar->addWidget(Text9);
    // The order is the one Check3_Click switches on: 0 bold, 1 italic, 2 underline, 3 superscript,
    // 4 subscript.
    const QString toggles[5] = {u"B"_s, u"I"_s, u"U"_s, u"上标"_s, u"下标"_s};
    for (int i = 0; i < 5; ++i) {
        Check3[i] = platform::named(new QCheckBox(toggles[i], Picture6), u"Check3(%1)"_s.arg(i));
        // The clicked signal comes from the user only, so Text3_SelChange can tick the boxes
        // without formatting the selection again.
        connect(Check3[i], &QCheckBox::clicked, this, [this, i] { Check3_Click(i); });
        bar->addWidget(Check3[i]);
    }
    auto* align = new QButtonGroup(Picture6);
    // Left, right, centre: the position here is the number handed to setSelAlignment, so the order
    // cannot be changed for looks alone.
    const QString aligns[3] = {u"左"_s, u"右"_s, u"中"_s};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = platform::named(new QRadioButton(aligns[i], Picture6), u"Option1(%1)"_s.arg(i));
        align->addButton(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        bar->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);
    Label20 = platform::named(new platform::ActionLabel(u"  "_s, [this] {
        // A second click on the colour label closes the palette again.
        Picture5->setVisible(!Picture5->isVisible());
        Picture5->adjustSize();
        const QPoint at = Label20->mapTo(this, QPoint(0, Label20->height()));
        // The palette opens under the label, moved left where it would pass the window's right
        // edge: with the label at 950, a window 1000 wide and a palette of 120, it starts at 880.
        // It never starts left of 0. The size is adjusted first because its width is used here.
        Picture5->move(std::max(0, std::min(at.x(), width() - Picture5->width())), at.y());
        Picture5->raise();
    }, Picture6), u"Label20"_s);
    Label20->setMinimumWidth(30);
    Label20->setStyleSheet(u"background-color: #000000;"_s);
    bar->addWidget(Label20);
    auto* Command13 = platform::named(new QPushButton(u"格式调整"_s, Picture6), u"Command13"_s);
    // Command13_Click fills the panel and shows it; only then is it fitted to its contents and put
    // under the button, kept inside the window's width in the same way as the palette.
    connect(Command13, &QPushButton::clicked, this, [this, Command13] {
        Command13_Click();
        Picture7->adjustSize();
        const QPoint at = Command13->mapTo(this, QPoint(0, Command13->height()));
        Picture7->move(std::max(0, std::min(at.x(), width() - Picture7->width())), at.y());
    });
    bar->addWidget(Command13);
    v->addLayout(bar);
    Text3 = platform::named(new platform::RichTextEdit(Picture6), u"Text3"_s);
    connect(Text3, &platform::RichTextEdit::SelChange, this, [this] { Text3_SelChange(); });
    v->addWidget(Text3, 1);

    // The page-format panel over the toolbar.
    Picture7 = platform::named(new QWidget(this), u"Picture7"_s);
    draftPaint(Picture7, QColor(233, 242, 254));
    auto* pg = new QGridLayout(Picture7);
    for (int f = 0; f < 2; ++f) {
        pg->addWidget(new QLabel(f == 0 ? u"边距 左"_s : u"右"_s, Picture7), f, 0);
        Text10[f] = platform::named(new QLineEdit(u"0字符"_s, Picture7), u"Text10(%1)"_s.arg(f));
        pg->addWidget(Text10[f], f, 1);
        for (int i = 0; i < 2; ++i) {
            // The steppers are named Command11(0) and (1) for the left margin, Command12(0) and
            // (1) for the right one. Both pairs call Command11_Click, which tells them apart by
            // the field's number.
            auto* step = platform::named(new QToolButton(Picture7), u"Command%1(%2)"_s.arg(11 + f).arg(i));
            step->setText(i == 0 ? u"▲"_s : u"▼"_s);
            connect(step, &QToolButton::clicked, this, [this, f, i] { Command11_Click(f, i); });
            pg->addWidget(step, f, 2 + i);
        }
    }
    Check4 = platform::named(new QCheckBox(u"首行缩进（2字符）"_s, Picture7), u"Check4"_s);
    // The third state is needed by Command13_Click, which uses it for an indent of exactly one
    // character.
    Check4->setTristate(true);
    pg->addWidget(Check4, 4, 0, 1, 4);
    auto* pageGroup = new QButtonGroup(Picture7);
    const QString pages[3] = {u"不控制"_s, u"A4纵向"_s, u"A4横向"_s};
    for (int i = 0; i < 3; ++i) {
        Option2[i] = platform::named(new QRadioButton(pages[i], Picture7), u"Option2(%1)"_s.arg(i));
        pageGroup->addButton(Option2[i]);
        // The page width changes at once on a click and does not wait for 确定, so 取消 does not take
        // it back.
        connect(Option2[i], &QRadioButton::clicked, this, [this] { Option2_Click(); });
        pg->addWidget(Option2[i], 2, i);
    }
    Option2[0]->setChecked(true);
    auto* ok = platform::named(new QPushButton(u"确定"_s, Picture7), u"Command14"_s);
    auto* cancel = platform::named(new QPushButton(u"取消"_s, Picture7), u"Command15"_s);
    connect(ok, &QPushButton::clicked, this, [this] { Command14_Click(); });
    // Cancelling just hides the panel. What was typed is overwritten when Command13_Click fills
    // the boxes from the selection at the next opening.
    connect(cancel, &QPushButton::clicked, Picture7, &QWidget::hide);
    pg->addWidget(ok, 3, 1);
    pg->addWidget(cancel, 3, 2);
    Picture7->hide();

    Picture5 = platform::named(new QWidget(this), u"Picture5"_s);
    auto* pal = new QGridLayout(Picture5);
    pal->setSpacing(1);
    for (int i = 0; i <= 30; ++i) {
        auto* swatch = platform::named(new platform::ActionLabel(i == 30 ? u"默认"_s : QString(), [this, i] {
            Label19_Click(i);
        }, Picture5), u"Label19(%1)"_s.arg(i));
        swatch->setMinimumSize(18, 16);
        swatch->setStyleSheet(u"background-color: %1; color: white;"_s.arg(draftSwatchColour(i).name()));
        // The thirty colours run down columns of six: swatch 13 stands in row 1, column 2. The
        // last one, 默认, has the row beneath them to itself, across all five columns.
        if (i == 30)
            pal->addWidget(swatch, 6, 0, 1, 5);
        else
            pal->addWidget(swatch, i % 6, i / 6);
    }
    Picture5->hide();
    return Picture6;
}

QWidget* frmXZ文件草稿箱New::buildHtmlPanel()
{
    Picture9 = platform::named(new QWidget(this), u"Picture9"_s);
    auto* h = new QHBoxLayout(Picture9);
    auto* left = new QVBoxLayout;
    // The holder is managed by the layout, but the page inside it is not: layoutHtmlPage sizes and
    // moves it, and the event filter calls that whenever the holder changes size. The view itself
    // is made later, by bodyView().
    bodyHolder_ = platform::named(new QWidget(Picture9), u"bodyHolder"_s);
    bodyHolder_->installEventFilter(this);
    left->addWidget(bodyHolder_, 1);
    HScroll2 = platform::named(new QScrollBar(Qt::Horizontal, Picture9), u"HScroll2"_s);
    // Moving the bar lays the page out again, which shifts it left by the bar's new value.
    connect(HScroll2, &QScrollBar::valueChanged, this, [this] { layoutHtmlPage(); });
    HScroll2->hide();
    left->addWidget(HScroll2);
    h->addLayout(left, 1);
    auto* side = platform::named(new QWidget(Picture9), u"Picture20"_s);
    auto* sv = new QVBoxLayout(side);
    sv->addWidget(platform::named(new QLabel(u"模板显示按"_s, side), u"Label13(3)"_s));
    auto* sheets = new QButtonGroup(side);
    for (int i = 0; i < 2; ++i) {
        Option4[i] = platform::named(new QRadioButton(i == 0 ? u"A4纵向"_s : u"A4横向"_s, side), u"Option4(%1)"_s.arg(i));
        sheets->addButton(Option4[i]);
        connect(Option4[i], &QRadioButton::clicked, this, [this] { Option4_Click(); });
        sv->addWidget(Option4[i]);
    }
    // Setting the button from code sends no clicked signal, so Option4_Click does not run here;
    // bodyView() calls it once there is a view.
    Option4[0]->setChecked(true);
    sv->addWidget(platform::named(new QLabel(u"可插入行的表"_s, side), u"Label13(2)"_s));
    Combo4 = platform::named(new QComboBox(side), u"Combo4"_s);
    sv->addWidget(Combo4);
    Command2 = platform::named(new QPushButton(u"插入一行"_s, side), u"Command2"_s);
    Command2->setEnabled(false);
    // The activated signal comes from a user's choice only, so refilling the list does not switch
    // the button on. Once on, the button stays on, which is why Command2_Click checks the index
    // itself.
    connect(Combo4, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            Command2->setEnabled(true);
    });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    sv->addWidget(Command2);
    sv->addStretch();
    // The side bar scrolls down in a panel too short for it, and widens by
    // the scroll bar while it shows one.
    constexpr int sideWidth = 110;
    side->setFixedWidth(sideWidth);
    auto* sideScroll = platform::named(new QScrollArea(Picture9), u"sideBar"_s);
    sideScroll->setFrameShape(QFrame::NoFrame);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar's contents follow the height of the scroll area, while the fixed width set above
    // keeps them 110 pixels wide.
    sideScroll->setWidgetResizable(true);
    sideScroll->setWidget(side);
    sideScroll->setFixedWidth(sideWidth);
    // Three lines of text is the least height, so the side bar does not keep the HTML panel from
    // shrinking in a short window.
    sideScroll->setMinimumHeight(side->fontMetrics().height() * 3);
    QScrollBar* down = sideScroll->verticalScrollBar();
    connect(down, &QScrollBar::rangeChanged, sideScroll, [sideScroll, down](int, int most) {
        // A maximum above 0 means the contents are taller than the area. The width of the scroll
        // bar is then added, so the contents keep their 110 pixels and nothing is covered.
        sideScroll->setFixedWidth(sideWidth + (most > 0 ? down->sizeHint().width() : 0));
    });
    h->addWidget(sideScroll);
    return Picture9;
}

void frmXZ文件草稿箱New::buildPopups()
{
    const auto list = [this](const QString& name) {
        auto* l = platform::named(new QListWidget(this), name);
        // The size is fixed here because dropUnder reads it to decide whether the list fits under
        // its field or has to stand over it.
        l->resize(220, 90);
        l->hide();
        return l;
    };
    Combo1 = list(u"Combo1"_s);
    Combo2 = list(u"Combo2"_s);
    Combo3 = list(u"Combo3"_s);
    // Drop-down lists: arrows move the highlight, a click or Enter picks.
    platform::onPicked(Combo1, this, [this](const QModelIndex& i) { Combo1_Click(i.row()); });
    platform::onPicked(Combo2, this, [this](const QModelIndex& i) { Combo2_Click(i.row()); });
    platform::onPicked(Combo3, this, [this](const QModelIndex& i) { Combo3_Click(i.row()); });
    MonthView1 = platform::named(new QCalendarWidget(this), u"MonthView1"_s);
    MonthView1->resize(260, 190);
    MonthView1->hide();
    // One calendar serves both date fields. MonthView1_DateClick learns which to fill from the
    // "field" property that Picture8_Click sets before opening it.
    platform::onDatePicked(MonthView1, this, [this](QDate d) { MonthView1_DateClick(d); });

    Picture1 = platform::named(new QWidget(this), u"Picture1"_s);
    draftPaint(Picture1, QColor(233, 242, 254));
    auto* v = new QVBoxLayout(Picture1);
    v->addWidget(new QLabel(u"印章名称"_s, Picture1));
    TreeView3 = platform::named(new QTreeWidget(Picture1), u"TreeView3"_s);
    TreeView3->setHeaderHidden(true);
    // A seal is handled as soon as its node is chosen. The two buttons below do nothing but hide
    // the picker, so neither confirms nor undoes the choice.
    platform::onNodeChosen(TreeView3, this, [this](QTreeWidgetItem* n) { TreeView3_NodeClick(n); });
    v->addWidget(TreeView3);
    auto* buttons = new QHBoxLayout;
    auto* Command19 = platform::named(new QPushButton(u"确定"_s, Picture1), u"Command19"_s);
    auto* Command1 = platform::named(new QPushButton(u"取消"_s, Picture1), u"Command1"_s);
    connect(Command19, &QPushButton::clicked, Picture1, &QWidget::hide);
    connect(Command1, &QPushButton::clicked, Picture1, &QWidget::hide);
    buttons->addWidget(Command19);
    buttons->addWidget(Command1);
    v->addLayout(buttons);
    Picture1->resize(260, 240);
    Picture1->hide();
}

// The route editor's panel covers the header and the body while it is shown;
// its bottom bar stays under the body.
void frmXZ文件草稿箱New::placeRouteEditor()
{
    // The panel is looked up by its object name inside the route editor. Were it renamed there,
    // the lookup would give null and the next line would fail.
    routePanel_ = route_->findChild<QWidget*>(u"Picture3"_s);
    // Hidden before the filter is installed, so eventFilter does not see this change; the line
    // after the filter sets the editor's size policy for the hidden state by hand.
    routePanel_->hide();
    routePanel_->installEventFilter(this);
    keepRouteToItsBar(true);
}

// While the route editor's panel is hidden, the editor is its bottom bar
// and takes no more than the bar's height; the body takes the rest.
void frmXZ文件草稿箱New::keepRouteToItsBar(bool keep)
{
    // Maximum holds the editor to its preferred height; Preferred lets it grow into the room the
    // header and body give up when the panel opens.
    route_->setSizePolicy(QSizePolicy::Preferred, keep ? QSizePolicy::Maximum : QSizePolicy::Preferred);
}

// The HTML page is as wide as its sheet: centred when the room allows,
// otherwise at the left edge with the scroll bar moving it sideways.
void frmXZ文件草稿箱New::layoutHtmlPage()
{
    // The holder can be resized before any HTML body has been opened, and then there is no page to
    // place.
    if (!WebBrowser1)
        return;
    QWidget* page = WebBrowser1->widget();
    const int room = bodyHolder_->width();
    const int w = platform::twipsToPixels(page, platform::sheetWidthTwips(WebBrowser1->sheet()));
    page->resize(w, bodyHolder_->height());
    // With 1000 pixels of room and a sheet of 794, the page starts at 103.
    if (room >= w) {
        HScroll2->hide();
        page->move((room - w) / 2, 0);
        return;
    }
    // The range is the part of the sheet that does not fit: with 600 pixels of room and a sheet of
    // 794 it is 0 to 194, and at 194 the right edge is in view. If the new range pulls the value
    // down, the bar's signal calls this method again; that call finds the range already set, so it
    // goes no deeper.
    HScroll2->setRange(0, w - room);
    HScroll2->show();
    page->move(-HScroll2->value(), 0);
}

// A body hidden for a type node keeps its place, so the bottom bar stays
// at the bottom and keeps its height; the route editor takes the place
// while it is shown.
void frmXZ文件草稿箱New::keepBodyPlace(bool keep)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
    QSizePolicy policy = bodies_->sizePolicy();
    policy.setRetainSizeWhenHidden(keep);
    bodies_->setSizePolicy(policy);
}

// Watches two widgets: the page's holder, to lay the page out again at each new size, and the
// route editor's panel, to trade places with the header and the body as it opens and closes.
bool frmXZ文件草稿箱New::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bodyHolder_ && event->type() == QEvent::Resize)
        layoutHtmlPage();
    if (watched == routePanel_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const bool routeShown = event->type() == QEvent::Show;
        // The body's retained place is given up before the body is hidden below, or its empty room
        // would stay and the route editor could not take it.
        keepBodyPlace(!routeShown);
        keepRouteToItsBar(!routeShown);
        Picture10->setVisible(!routeShown);
        // When the panel closes, the body comes back only if the new-draft button is enabled;
        // otherwise it stays hidden and just its place is kept.
        bodies_->setVisible(!routeShown && Label4[0]->isEnabled());
    }
    // The events are only observed, not consumed: the base class still decides whether they go on
    // to the widget.
    return ChildWindow::eventFilter(watched, event);
}

} // namespace documents
