// The contract payment window itself: its controls and their layout, the
// hand-over, where its panels stand, the first activation that reads the
// contract's plan, and the helpers the window's files share.
#include "contracts/frm合同付款处理.h"

#include "contracts/ContractGrid.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::shownAmount;

namespace contracts {

// Red is also the colour in which both totals of the detail panel start when the window is built.
const QColor frm合同付款处理::differs(255, 0, 0);
const QColor frm合同付款处理::agrees(0, 128, 0);

// Draws the tick in code, so no picture file has to be found at run time. The constructor keeps
// the result in tick_ before its body runs, and Image1(0) takes it from there.
QPixmap frm合同付款处理::tickPicture()
{
    QPixmap p(14, 14);
    // A new pixmap's pixels are undefined until filled; the transparent fill lets the cell's own
    // background show around the tick.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.2));
    // Y grows downwards, so the stroke falls from (2, 7.5) to the low corner at (5.5, 11) and then
    // rises to (12, 3), inside the 14 by 14 square.
    painter.drawPolyline(QPolygonF({QPointF(2, 7.5), QPointF(5.5, 11), QPointF(12, 3)}));
    return p;
}

QString frm合同付款处理::money(const Money& m)
{
    return m.toText();
}

// Returns the message that refuses a typed amount, or an empty string when there is nothing to
// refuse, so callers test the result for emptiness. The checks run in a fixed order: "abc" is no
// figure, "12.345" has too many decimals, and "-5" brings back the caller's own text in
// `negative`. An empty text skips the first check only.
QString frm合同付款处理::typedAmountRefusal(const QString& text, const QString& negative)
{
    if (!text.isEmpty() && !platform::isFigure(text))
        return paymentTexts::notAFigure;
    if (platform::hasMoreThanCents(text))
        return paymentTexts::twoDecimals;
    try {
        // Only amounts below zero are refused here; zero itself passes, so a caller that needs a
        // positive amount must test for that separately.
        return platform::typedAmount(text) < Money() ? negative : QString();
    } catch (const platform::AppError&) {
        return {};   // past the range: the posting's reading refuses it
    }
}

// Setting a style sheet replaces the label's previous one whole, which is why the bold weight is
// given again with each colour.
void frm合同付款处理::setLabelColour(QLabel* label, const QColor& colour)
{
    label->setStyleSheet(u"font-weight: bold; color: %1;"_s.arg(colour.name()));
}

// Builds the controls, lays them out, shapes the grids and connects the signals. Only the category
// list is read from the database here: the contract is not known until setHandOver, so its plan
// waits for the first activation. The order matters within the body, since layouts, filters and
// connections use controls that must already exist.
frm合同付款处理::frm合同付款处理(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db(), session.user.CurrentUserCode), tick_(tickPicture())
{
    setObjectName(u"frm合同付款处理"_s);
    setWindowTitle(u"合同付款处理"_s);
    resize(760, 640);
    // Both helpers give the new control its parent, which owns and deletes it, and the object name
    // by which it can be found.
    auto box = [](QWidget* parent, const QString& name) { return platform::named(new QLineEdit(parent), name); };
    auto button = [](QWidget* parent, const QString& name, const QString& caption) {
        return platform::named(new QPushButton(caption, parent), name);
    };

    // Pictures: the tick shown in the plan grid, and none to clear it.
    auto* image0 = platform::named(new QLabel(this), u"Image1(0)"_s);
    image0->setPixmap(tick_);
    image0->hide();
    platform::named(new QLabel(this), u"Image1(1)"_s)->hide();

    Frame1 = platform::named(new QGroupBox(u"合同信息"_s, this), u"Frame1"_s);
    const QStringList contractCaptions{u"合同编号"_s, u"合同名称"_s, u"合同总金额"_s, u"合同已付金额"_s, u"合同应付余额"_s};
    auto* f1 = new QGridLayout(Frame1);
    // Three pairs of caption and box go on each grid row. Box 4, for example, lands on row 4 / 3 =
    // 1, with its caption in column (4 % 3) * 2 = 2 and the box itself in column 3.
    for (int i = 0; i < 5; ++i) {
        Text3[i] = box(Frame1, u"Text3(%1)"_s.arg(i));
        f1->addWidget(new QLabel(contractCaptions[i], Frame1), i / 3, (i % 3) * 2);
        f1->addWidget(Text3[i], i / 3, (i % 3) * 2 + 1);
    }

    Frame2 = platform::named(new QGroupBox(u"付款计划表"_s, this), u"Frame2"_s);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(Frame2), u"MSFlexGrid1"_s);
    // The editor is a child of the grid's viewport, not of the grid, so the cell rectangles from
    // visualRect can be used as its geometry without conversion.
    Text2 = box(MSFlexGrid1->viewport(), u"Text2"_s);
    Text2->hide();
    (new QVBoxLayout(Frame2))->addWidget(MSFlexGrid1);

    Frame3 = platform::named(new QGroupBox(u"本次付款信息"_s, this), u"Frame3"_s);
    Text1 = box(Frame3, u"Text1"_s);
    Command4 = button(Frame3, u"Command4"_s, u"分摊"_s);
    Combo1 = platform::named(new QComboBox(Frame3), u"Combo1"_s);
    Combo1->addItems({u"银行-网上银行"_s, u"现金"_s});
    Combo2 = platform::named(new QComboBox(Frame3), u"Combo2"_s);
    Combo2->addItems({u"预算"_s, u"非预算"_s, u"其他"_s});
    Combo3 = platform::named(new QComboBox(Frame3), u"Combo3"_s);
    Combo4 = platform::named(new QComboBox(Frame3), u"Combo4"_s);
    // A combo box selects its first item by itself when an empty list is filled. Index -1 takes
    // that back, so the user does not start with a payment method or class nobody chose.
    for (QComboBox* c : {Combo1, Combo2, Combo3, Combo4})
        c->setCurrentIndex(-1);
    Label1_5 = platform::named(new QLabel(u"类别"_s, Frame3), u"Label1(5)"_s);
    Text9 = box(Frame3, u"Text9"_s);
    Text10 = box(Frame3, u"Text10"_s);
    Command5 = button(Frame3, u"Command5"_s, u"…"_s);
    Command5->setMaximumWidth(Command5->fontMetrics().horizontalAdvance(u"……"_s) + 16);
    Picture2 = platform::named(new QWidget(Frame3), u"Picture2"_s);
    Picture2->setAutoFillBackground(true);
    Text11 = platform::named(new QPlainTextEdit(Picture2), u"Text11"_s);
    Text11->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text11->setFixedHeight(Text11->fontMetrics().lineSpacing() * 3 + 8);
    Command8 = button(Picture2, u"Command8"_s, u"详细"_s);
    {
        auto* p2 = new QHBoxLayout(Picture2);
        p2->setContentsMargins(0, 0, 0, 0);
        p2->addWidget(new QLabel(u"支付理由"_s, Picture2));
        p2->addWidget(Text11, 1);
        p2->addWidget(Command8);
    }
    Picture2->hide();
    Text8 = box(Frame3, u"Text8"_s);
    Text4 = box(Frame3, u"Text4"_s);
    Text5 = box(Frame3, u"Text5"_s);
    Text6 = box(Frame3, u"Text6"_s);
    Text7 = box(Frame3, u"Text7"_s);
    platform::limitToColumns(u"报销单表"_s, {{Text4, u"票据编号"_s}, {Text5, u"对方单位名称"_s}, {Text6, u"对方银行"_s},
                                          {Text7, u"对方帐号"_s}});
    DTPicker1 = platform::named(new QDateEdit(Frame3), u"DTPicker1"_s);
    DTPicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    DTPicker1->setCalendarPopup(true);
    Check1 = platform::named(new QCheckBox(u"采用一事一报格式"_s, Frame3), u"Check1"_s);
    {
        auto* f3 = new QGridLayout(Frame3);
        auto* row1 = new QHBoxLayout;
        row1->addWidget(new QLabel(u"付款金额"_s, Frame3));
        row1->addWidget(Text1, 1);
        row1->addWidget(Command4);
        row1->addWidget(new QLabel(u"付款方式"_s, Frame3));
        row1->addWidget(Combo1, 1);
        row1->addWidget(new QLabel(u"性质"_s, Frame3));
        row1->addWidget(Combo2);
        row1->addWidget(Label1_5);
        row1->addWidget(Combo3, 1);
        f3->addLayout(row1, 0, 0, 1, 4);
        // The account row is a widget of its own rather than a bare layout, so that it takes one
        // grid cell as a whole, the same cell that Picture2 is given below. Zero margins keep it
        // in line with the other rows.
        auto* row2 = new QWidget(Frame3);
        auto* r2 = new QHBoxLayout(row2);
        r2->setContentsMargins(0, 0, 0, 0);
        r2->addWidget(new QLabel(u"科目名称"_s, row2));
        r2->addWidget(Text9, 2);
        r2->addWidget(new QLabel(u"科目代号"_s, row2));
        r2->addWidget(Text10, 1);
        r2->addWidget(Command5);
        f3->addWidget(row2, 1, 0, 1, 4);
        f3->addWidget(Picture2, 1, 0, 1, 4);   // covers the account row in the one-claim-one-report format
        f3->addWidget(new QLabel(u"经办部门"_s, Frame3), 2, 0);
        f3->addWidget(Text8, 2, 1);
        f3->addWidget(new QLabel(u"经办人"_s, Frame3), 2, 2);
        f3->addWidget(Combo4, 2, 3);
        f3->addWidget(new QLabel(u"发票编号"_s, Frame3), 3, 0);
        f3->addWidget(Text4, 3, 1);
        f3->addWidget(new QLabel(u"对方单位"_s, Frame3), 3, 2);
        f3->addWidget(Text5, 3, 3);
        f3->addWidget(new QLabel(u"对方开户银行"_s, Frame3), 4, 0);
        f3->addWidget(Text6, 4, 1);
        f3->addWidget(new QLabel(u"对方银行帐号"_s, Frame3), 4, 2);
        f3->addWidget(Text7, 4, 3);
        f3->addWidget(new QLabel(u"付款日期"_s, Frame3), 5, 0);
        f3->addWidget(DTPicker1, 5, 1);
        f3->addWidget(Check1, 5, 3);
        f3->setColumnStretch(1, 1);
        f3->setColumnStretch(3, 1);
    }

    Command1 = button(this, u"Command1"_s, u"确定"_s);
    Command3 = button(this, u"Command3"_s, u"支付情况察看"_s);
    Command2 = button(this, u"Command2"_s, u"关闭"_s);
    Label2 = platform::named(new QLabel(this), u"Label2"_s);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2, 1);
    bottom->addWidget(Command1);
    bottom->addWidget(Command3);
    bottom->addWidget(Command2);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(Frame1);
    whole->addWidget(Frame2, 1);
    whole->addWidget(Frame3);
    whole->addLayout(bottom);

    // The payments panel.
    Picture1 = platform::named(new QFrame(this), u"Picture1"_s);
    Picture1->setFrameShape(QFrame::Panel);
    // The panel lies over the frames when shown; without a filled background they would show
    // through it.
    Picture1->setAutoFillBackground(true);
    MSFlexGrid2 = platform::named(new platform::FlexGrid(Picture1), u"MSFlexGrid2"_s);
    Label1_15 = platform::named(new QLabel(u"合计支付："_s, Picture1), u"Label1(15)"_s);
    Command7 = button(Picture1, u"Command7"_s, u"打印清单"_s);
    Command6 = button(Picture1, u"Command6"_s, u"关闭"_s);
    {
        auto* p1 = new QVBoxLayout(Picture1);
        p1->addWidget(MSFlexGrid2, 1);
        auto* foot = new QHBoxLayout;
        foot->addWidget(Label1_15, 1);
        foot->addWidget(Command7);
        foot->addWidget(Command6);
        p1->addLayout(foot);
    }
    // The panel is in no layout of the window, so it takes no space while hidden and gets its
    // position and size from placePanels alone. Picture9 is handled the same way.
    Picture1->hide();

    // The detail panel.
    Picture9 = platform::named(new QFrame(this), u"Picture9"_s);
    Picture9->setFrameShape(QFrame::Panel);
    Picture9->setAutoFillBackground(true);
    MSFlexGrid4 = platform::named(new platform::FlexGrid(Picture9), u"MSFlexGrid4"_s);
    Text15 = box(MSFlexGrid4->viewport(), u"Text15"_s);
    Text15->hide();
    // The window's eventFilter sees this editor's events before the editor does; Text2 is given
    // the same filter further down.
    Text15->installEventFilter(this);
    Command23 = button(MSFlexGrid4->viewport(), u"Command23"_s, u"…"_s);
    Command21 = button(MSFlexGrid4->viewport(), u"Command21"_s, u"…"_s);
    for (QPushButton* b : {Command23, Command21}) {
        // A twip is 1/1440 inch, so 255 twips make a square of about 17 pixels at 96 dots per
        // inch.
        b->resize(platform::twipsToPixels(this, 255), platform::twipsToPixels(this, 255));
        b->hide();
    }
    Command24 = button(Picture9, u"Command24"_s, u"添加"_s);
    Command25 = button(Picture9, u"Command25"_s, u"删除"_s);
    Command26 = button(Picture9, u"Command26"_s, u"关闭"_s);
    Label1_22 = platform::named(new QLabel(u"0.00"_s, Picture9), u"Label1(22)"_s);
    Label1_24 = platform::named(new QLabel(u"0.00"_s, Picture9), u"Label1(24)"_s);
    setLabelColour(Label1_22, differs);
    setLabelColour(Label1_24, differs);
    {
        auto* p9 = new QVBoxLayout(Picture9);
        p9->addWidget(MSFlexGrid4, 1);
        auto* foot = new QHBoxLayout;
        foot->addWidget(platform::named(new QLabel(u"付款金额："_s, Picture9), u"Label1(21)"_s));
        foot->addWidget(Label1_22);
        foot->addWidget(platform::named(new QLabel(u"详细合计："_s, Picture9), u"Label1(23)"_s));
        foot->addWidget(Label1_24);
        foot->addStretch(1);
        foot->addWidget(Command24);
        foot->addWidget(Command25);
        foot->addWidget(Command26);
        p9->addLayout(foot);
    }
    Picture9->hide();

    // Form load: the categories, the grids' shapes, the panels, today.
    shell::CenterFormInMdi(this);
    errors_.run([&] {
        Combo3->addItems(service_.categories());
    });
    // Filling the empty list has selected its first category, so the selection is cleared again.
    Combo3->setCurrentIndex(-1);
    // The bar at the end of the text opens a ninth column without a heading. It holds the
    // instalment's ID and gets width 0 on the next line. The headings must stay in the order of
    // PaymentPlanCol and of the texts firstActivation passes to appendPlanRow.
    setGridLayout(*MSFlexGrid1, u"序|选择|计划付款日期|计划付款金额|已付金额     |余额        |本次付款金额|科目代号|"_s);
    MSFlexGrid1->setColWidth(column(PaymentPlanCol::Id), 0);
    setGridLayout(*MSFlexGrid2, u"序 |付款日期   |付款金额|报销单编号         |支付确认单编号    "_s);
    // "<" aligns a column left and ">" right. The closing bar again makes an unnamed last column,
    // hidden below by its width of 0.
    setGridLayout(*MSFlexGrid4,
                  u"<序|<科目代号  |<科目名称       |<摘要              |>金额    |>预算金额  |>使用预算  |>累计使用  |>剩余金额  |"_s);
    MSFlexGrid4->setFixedCols(0);
    MSFlexGrid4->setColWidth(MSFlexGrid4->cols() - 1, 0);
    DTPicker1->setDate(s_.clock().today());
    // Leaves the reading of the plan to the first call of activated().
    loaded_ = false;

    shell::attachNumberKeyFilter(s_, Text1);
    shell::attachNumberKeyFilter(s_, Text2);
    // The detail editor's amounts take digits, the point and the minus sign;
    // a summary takes any text.
    shell::attachNumberKeyFilter(s_, Text15, [this] { return detailCol_ == column(PaymentDetailCol::Amount); });
    connect(Text1, &QLineEdit::returnPressed, this, [this] { platform::focusNext(Text1); });
    Text2->installEventFilter(this);
    connect(MSFlexGrid1, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { plan1Clicked(row, col); });
    // A key typed on a ticked instalment's amount paid now goes into its editor.
    MSFlexGrid1->setTypingOpens([this](int row, int col) { return col == column(PaymentPlanCol::Now) && ticked(row); });
    // A scrolled plan carries the open editor along with its cell, the text
    // typed into it kept for the next action to take.
    for (QScrollBar* bar : {MSFlexGrid1->verticalScrollBar(), MSFlexGrid1->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Row 0 is the heading, and the grid may have been refilled with fewer rows since the
            // editor opened, so editRow_ is checked before its cell is looked up.
            if (Text2->isVisible() && editRow_ >= 1 && editRow_ < MSFlexGrid1->rows())
                Text2->setGeometry(
                    MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(editRow_, column(PaymentPlanCol::Now))));
        });
    // A cell editor left with a changed text takes it, or refuses it with
    // its message, before the grid is left or posted.
    MSFlexGrid1->addCellEditor(Text2, [this] {
        if (editRow_ < 1 || editRow_ >= MSFlexGrid1->rows()
            || Text2->text() == MSFlexGrid1->textMatrix(editRow_, column(PaymentPlanCol::Now)))
            return true;   // left as the cell shows it: its figure stays
        // The commit reports nothing back, so its outcome is read from the editor: hidden means
        // the amount was taken, still open means it was refused. False then tells the grid that
        // the editor is not finished.
        commitInstalmentAmount();
        return Text2->isHidden();
    });
    MSFlexGrid4->addCellEditor(Text15, [this] {
        if (detailRow_ < 1 || detailRow_ >= MSFlexGrid4->rows() || detailCol_ < 0
            || Text15->text() == MSFlexGrid4->textMatrix(detailRow_, detailCol_))
            return true;
        // A summary is free text and goes into its cell as typed. Other columns go through
        // commitDetailCell, which can refuse the text by leaving the editor open.
        if (detailCol_ == column(PaymentDetailCol::Summary)) {
            MSFlexGrid4->setTextMatrix(detailRow_, column(PaymentDetailCol::Summary), Text15->text());
            return true;
        }
        commitDetailCell();
        return Text15->isHidden();
    });
    connect(Command4, &QPushButton::clicked, this, [this] { spread(); });
    connect(Command5, &QPushButton::clicked, this, [this] { chooseAccount(); });
    connect(Command3, &QPushButton::clicked, this, [this] { showPayments(); });
    connect(Command7, &QPushButton::clicked, this, [this] { printPayments(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Picture1->hide(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });
    // clicked is sent for the user's own action and not when code calls setChecked, so setting the
    // box from code does not run formatSwitched.
    connect(Check1, &QCheckBox::clicked, this, [this] { formatSwitched(); });
    connect(Command1, &QPushButton::clicked, this, [this] { post(); });
    connect(Command8, &QPushButton::clicked, this, [this] { showDetails(); });
    connect(Command24, &QPushButton::clicked, this, [this] { addDetail(); });
    // Choosing a line (a press, a drag, an arrow key) makes it the line the
    // buttons act on and takes the editor and the cell buttons away; the
    // activated cell opens its own editor or button.
    connect(MSFlexGrid4, &platform::FlexGrid::rowChosen, this, [this](int row) { detailChosen(row); });
    connect(MSFlexGrid4, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { detailClicked(row, col); });
    MSFlexGrid4->setTypingOpens([](int, int col) {
        return col == column(PaymentDetailCol::Summary) || col == column(PaymentDetailCol::Amount);
    });
    connect(Command23, &QPushButton::clicked, this, [this] { chooseDetailAccount(); });
    connect(Command21, &QPushButton::clicked, this, [this] { fillDetailBudget(); });
    connect(Command25, &QPushButton::clicked, this, [this] { deleteDetail(); });
    // Hiding the panel leaves the detail lines in its grid.
    connect(Command26, &QPushButton::clicked, this, [this] { Picture9->hide(); });
}

// Must be called before the window is first activated: firstActivation takes the contract number,
// account code, payee and department from what is set here. Text3[3], the amount paid, is left out
// because it is added up from the plan.
void frm合同付款处理::setHandOver(const 合同付款参数& p)
{
    handOver_ = p;
    Text3[0]->setText(p.合同编号);
    Text3[1]->setText(p.合同名称);
    Text3[2]->setText(p.合同总金额);
    // Shown only until the plan is read; firstActivation then replaces it with the contract total
    // less the payments it adds up.
    Text3[4]->setText(p.合同应付余额);
    Text10->setText(p.科目代号);
    Text8->setText(p.经办部门名称);
    // The box shows the department's name, while the tag keeps its number, which the budget,
    // handler and category lookups need.
    text8Tag_ = p.经办部门编号;
    Text5->setText(p.对方单位);
}

void frm合同付款处理::placePanels()
{
    // The payments panel covers the frames from the top left of the contract
    // frame; the detail panel stands on the same bottom edge.
    const QRect frames = Frame1->geometry().united(Frame3->geometry());
    Picture1->setGeometry(frames);
    // Two thirds of the frames' height, but at least 200 pixels: 540 gives 360, while 240 would
    // give 160 and is raised to 200.
    const int detailHeight = std::max(frames.height() * 2 / 3, 200);
    // QRect::bottom() is top + height - 1, hence the + 1. With the frames at top 10 and height
    // 540, bottom is 549 and the panel starts at 549 + 1 - 360 = 190, so it also ends at 549.
    Picture9->setGeometry(frames.left(), Picture1->geometry().bottom() + 1 - detailHeight, frames.width(), detailHeight);
}

// The panels are outside the layout, so nothing else moves them when the window changes size.
void frm合同付款处理::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    placePanels();
}

void frm合同付款处理::activated()
{
    // A window is activated each time it comes back to the front; a second load would overwrite
    // what the user has ticked and typed.
    if (loaded_)
        return;
    firstActivation();
}
// Fills the window from the plan: one grid row per instalment, with those due offered for payment
// at their full balance, then the contract's totals, the account, the payee's bank and the
// handlers. Any AppError on the way ends the filling, and what was set up to then stays.
void frm合同付款处理::firstActivation()
{
    // Set before any reading, because a message box shown below can activate the window again when
    // it closes, and that must not start a second load. It also means that a failed load is not
    // tried again on the next activation.
    loaded_ = true;
    posted_ = false;
    for (QGroupBox* f : {Frame1, Frame2, Frame3})
        f->hide();
    try {
        const QString contractNo = Text3[0]->text();
        const auto plan = service_.plan(contractNo);
        Text1->setText(u"0"_s);
        // Keeps only the heading row, so that the instalments below are numbered from 1.
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->hide();
        // Due dates are compared as moments with the start of today, so an instalment dated today
        // without a time of day is already due.
        const QDateTime today(s_.clock().today(), QTime(0, 0));
        Money paidTotal, dueTotal;
        for (const PlanInstalment& i : plan) {
            // An instalment without a date or without a balance is not due. The zero test uses the
            // balance as read, before it is rounded for the cell.
            const bool due = i.dateValue.isValid() && i.dateValue <= today && i.balance && !i.balance->isZero();
            // The balance as its cell shows it: whole cents.
            const Money balance = i.balance ? i.balance->roundedToCents() : Money();
            // One text per column. With only the heading there, rows() is 1, which is the first
            // instalment's number. The four amount cells stay empty here because setFigure fills
            // them below with figures rather than bare text.
            appendPlanRow({QString::number(MSFlexGrid1->rows()), QString(), i.date, QString(), QString(), QString(),
                           QString(), Text10->text(), QString::number(i.id)},
                          due);
            const int row = MSFlexGrid1->rows() - 1;
            MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Planned), i.amount.roundedToCents());
            MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Paid), i.paid.roundedToCents());
            MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Balance), balance);
            // The whole balance is proposed as the amount paid now; for an instalment not yet due
            // the cell stays empty.
            if (due)
                MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Now), balance);
            fitGridRow(*MSFlexGrid1, row, column(PaymentPlanCol::Date), column(PaymentPlanCol::Account));
            MSFlexGrid1->setRowKey(row, i.id);
            if (due) {
                // Adds the rounded balances, the same figures as in the cells, so the payment
                // amount equals the sum of the column. Dues of 1000.00 and 250.50 leave 1250.50 in
                // Text1; with nothing due it keeps the "0" set above.
                dueTotal += balance;
                Text1->setText(money(dueTotal));
            }
            paidTotal += i.paid;
        }
        // The contract's figures as the opener handed them over, read once.
        if (shownAmount(handOver_.合同应付余额).isZero())
            Command1->setEnabled(false);
        contractTotal_ = shownAmount(handOver_.合同总金额);
        contractPaid_ = paidTotal;
        // Worked out from the payments on the plan and not from the balance handed over: a total
        // of 100000 with 30000 paid leaves 70000.00. The handed-over balance only decides, just
        // above, whether Command1 is disabled.
        payable_ = contractTotal_ - paidTotal;
        Text3[3]->setText(money(contractPaid_));
        Text3[4]->setText(money(payable_));
        MSFlexGrid1->show();

        if (!Text10->text().isEmpty()) {
            // With an account code that is not found, the payment method, class, category and
            // account name stay as they were.
            if (const auto a = service_.account(Text10->text())) {
                Combo1->setCurrentIndex(0);
                // A class the list does not have leaves Combo2 without a selection instead of
                // picking a wrong one; the category below follows the same rule.
                if (const int k = Combo2->findText(a->accountClass); k >= 0 && !a->accountClass.isEmpty())
                    Combo2->setCurrentIndex(k);
                if (const int c = Combo3->findText(a->category); c >= 0)
                    Combo3->setCurrentIndex(c);
                Text9->setText(a->name);
            }
            // The budget line is looked up by department, current year and account code. An
            // unusable account only brings a message: the code stays in its box and the loading
            // goes on, and a line with both marks brings both messages.
            if (const auto line = service_.budgetLine(text8Tag_, s_.clock().today().year(), Text10->text())) {
                if (line->formula)
                    s_.messages().show(this, {u"科目是有公式项，不可使用，请更改。"_s, platform::Icon::None,
                                              platform::Buttons::Ok, u"提示!"_s});
                if (line->extracted)
                    s_.messages().show(this, {u"科目是提取项目，不可使用，请更改。"_s, platform::Icon::None,
                                              platform::Buttons::Ok, u"提示!"_s});
            }
        }
        // Found by the payee's name; without a match the bank and account boxes are left for the
        // user to fill.
        if (const auto bank = service_.payeeBank(Text5->text())) {
            Text6->setText(bank->bank);
            Text7->setText(bank->account);
        }
        Combo4->clear();
        for (const Handler& h : service_.handlers(text8Tag_)) {
            // The code comes first, up to the first blank, because it is read back from the text
            // that way: "012 " followed by a name gives "012". A code containing a blank would
            // break this.
            Combo4->addItem(h.code + u" "_s + h.name);
            if (h.code == s_.user.CurrentUserCode)
                Combo4->setCurrentIndex(Combo4->count() - 1);
        }
        // True when the selected handler is not the current user, which happens when the user is
        // not in the department's list.
        if (Combo4->currentIndex() >= 0 && Combo4->itemText(Combo4->currentIndex()).section(u' ', 0, 0)
                                                != s_.user.CurrentUserCode)
            Combo4->setCurrentIndex(-1);   // a filled list selects its first item by itself
        // A department without a category leaves an empty tag.
        dtPicker1Tag_ = service_.deptCategory(text8Tag_).value_or(QString());
    } catch (const platform::AppError& e) {
        // The panels hidden while they filled are shown again before the box.
        for (QGroupBox* f : {Frame1, Frame2, Frame3})
            f->show();
        // The grid was hidden separately from its frame, and the error may have come before it was
        // shown again, so it needs its own call here.
        MSFlexGrid1->show();
        errors_.show(e);
        return;
    }
    for (QGroupBox* f : {Frame1, Frame2, Frame3})
        f->show();
}

} // namespace contracts
