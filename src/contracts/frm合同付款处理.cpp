#include "contracts/frm合同付款处理.h"

#include "claims/accounts/AccountPickerService.h"
#include "contracts/ContractGrid.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/Conversions.h"
#include "platform/ErrorDisplay.h"
#include "platform/FlexGrid.h"
#include "platform/Messages.h"
#include "platform/UiHelpers.h"
#include "print/GridPrint.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QHBoxLayout>
#include <QKeyEvent>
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

namespace {

// Plan grid columns; the last, hidden, shows the instalment's ID, which the
// row carries as its key (none for a row the payment adds).
enum class PaymentPlanCol { No, Chosen, Date, Planned, Paid, Balance, Now, Account, Id };
constexpr int column(PaymentPlanCol c) { return int(c); }
// Detail grid columns.
enum class PaymentDetailCol { No, Account, Name, Summary, Amount, Budget, Used, Cumulative, Remaining };
constexpr int column(PaymentDetailCol c) { return int(c); }
// Payment record grid columns.
enum class PaymentRecordCol { No, Date, Amount, Voucher, Confirmation };
constexpr int column(PaymentRecordCol c) { return int(c); }

const QColor differs(255, 0, 0);     // colour 255
const QColor agrees(0, 128, 0);      // colour 32768

QPixmap tickPicture()
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.2));
    painter.drawPolyline(QPolygonF({QPointF(2, 7.5), QPointF(5.5, 11), QPointF(12, 3)}));
    return p;
}

QString money(const Money& m)
{
    return m.toText();
}

// The refusal of an amount typed into one of the window's cell editors, read
// as the posting reads it: a third decimal, or an amount below zero (the key
// filter lets a minus sign through, a paste anything); empty when the amount
// passes. One past the range is left to the reading that refuses it.
QString typedAmountRefusal(const QString& text, const QString& negative)
{
    if (platform::hasMoreThanCents(text))
        return paymentTexts::twoDecimals;
    try {
        return platform::typedAmount(text) < Money() ? negative : QString();
    } catch (const platform::AppError&) {
        return {};   // past the range: the posting's reading refuses it
    }
}

void setLabelColour(QLabel* label, const QColor& colour)
{
    label->setStyleSheet(u"font-weight: bold; color: %1;"_s.arg(colour.name()));
}

} // namespace

frm合同付款处理::frm合同付款处理(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db(), session.user.CurrentUserCode), tick_(tickPicture())
{
    setObjectName(u"frm合同付款处理"_s);
    setWindowTitle(u"合同付款处理"_s);
    resize(760, 640);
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
    for (int i = 0; i < 5; ++i) {
        Text3[i] = box(Frame1, u"Text3(%1)"_s.arg(i));
        f1->addWidget(new QLabel(contractCaptions[i], Frame1), i / 3, (i % 3) * 2);
        f1->addWidget(Text3[i], i / 3, (i % 3) * 2 + 1);
    }

    Frame2 = platform::named(new QGroupBox(u"付款计划表"_s, this), u"Frame2"_s);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(Frame2), u"MSFlexGrid1"_s);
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
    Picture1->hide();

    // The detail panel.
    Picture9 = platform::named(new QFrame(this), u"Picture9"_s);
    Picture9->setFrameShape(QFrame::Panel);
    Picture9->setAutoFillBackground(true);
    MSFlexGrid4 = platform::named(new platform::FlexGrid(Picture9), u"MSFlexGrid4"_s);
    Text15 = box(MSFlexGrid4->viewport(), u"Text15"_s);
    Text15->hide();
    Text15->installEventFilter(this);
    Command23 = button(MSFlexGrid4->viewport(), u"Command23"_s, u"…"_s);
    Command21 = button(MSFlexGrid4->viewport(), u"Command21"_s, u"…"_s);
    for (QPushButton* b : {Command23, Command21}) {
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
    Combo3->setCurrentIndex(-1);
    setGridLayout(*MSFlexGrid1, u"序|选择|计划付款日期|计划付款金额|已付金额     |余额        |本次付款金额|科目代号|"_s);
    MSFlexGrid1->setColWidth(column(PaymentPlanCol::Id), 0);
    setGridLayout(*MSFlexGrid2, u"序 |付款日期   |付款金额|报销单编号         |支付确认单编号    "_s);
    setGridLayout(*MSFlexGrid4,
                  u"<序|<科目代号  |<科目名称       |<摘要              |>金额    |>预算金额  |>使用预算  |>累计使用  |>剩余金额  |"_s);
    MSFlexGrid4->setFixedCols(0);
    MSFlexGrid4->setColWidth(MSFlexGrid4->cols() - 1, 0);
    DTPicker1->setDate(s_.clock().today());
    loaded_ = false;

    shell::attachNumberKeyFilter(s_, Text1);
    shell::attachNumberKeyFilter(s_, Text2);
    connect(Text1, &QLineEdit::returnPressed, this, [this] { platform::focusNext(Text1); });
    Text2->installEventFilter(this);
    connect(MSFlexGrid1, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { plan1Clicked(row, col); });
    // A key typed on a ticked instalment's amount paid now goes into its editor.
    MSFlexGrid1->setTypingOpens([this](int row, int col) { return col == column(PaymentPlanCol::Now) && ticked(row); });
    // A scrolled plan carries the open editor along with its cell, the text
    // typed into it kept for the next action to take.
    for (QScrollBar* bar : {MSFlexGrid1->verticalScrollBar(), MSFlexGrid1->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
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
        commitInstalmentAmount();
        return Text2->isHidden();
    });
    MSFlexGrid4->addCellEditor(Text15, [this] {
        if (detailRow_ < 1 || detailRow_ >= MSFlexGrid4->rows() || detailCol_ < 0
            || Text15->text() == MSFlexGrid4->textMatrix(detailRow_, detailCol_))
            return true;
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
    connect(Command26, &QPushButton::clicked, this, [this] { Picture9->hide(); });
}

void frm合同付款处理::setHandOver(const 合同付款参数& p)
{
    handOver_ = p;
    Text3[0]->setText(p.合同编号);
    Text3[1]->setText(p.合同名称);
    Text3[2]->setText(p.合同总金额);
    Text3[4]->setText(p.合同应付余额);
    Text10->setText(p.科目代号);
    Text8->setText(p.经办部门名称);
    text8Tag_ = p.经办部门编号;
    Text5->setText(p.对方单位);
}

void frm合同付款处理::placePanels()
{
    // The payments panel covers the frames from the top left of the contract
    // frame; the detail panel stands on the same bottom edge.
    const QRect frames = Frame1->geometry().united(Frame3->geometry());
    Picture1->setGeometry(frames);
    const int detailHeight = std::max(frames.height() * 2 / 3, 200);
    Picture9->setGeometry(frames.left(), Picture1->geometry().bottom() + 1 - detailHeight, frames.width(), detailHeight);
}

void frm合同付款处理::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    placePanels();
}

void frm合同付款处理::activated()
{
    if (loaded_)
        return;
    firstActivation();
}

void frm合同付款处理::appendPlanRow(const QStringList& cells, bool on)
{
    const int row = appendGridRow(*MSFlexGrid1, cells);
    setTicked(row, on);
    fitGridRow(*MSFlexGrid1, row, column(PaymentPlanCol::Date), column(PaymentPlanCol::Account));
}

void frm合同付款处理::firstActivation()
{
    loaded_ = true;
    posted_ = false;
    for (QGroupBox* f : {Frame1, Frame2, Frame3})
        f->hide();
    try {
        const QString contractNo = Text3[0]->text();
        const auto plan = service_.plan(contractNo);
        Text1->setText(u"0"_s);
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->hide();
        const QDateTime today(s_.clock().today(), QTime(0, 0));
        Money paidTotal, dueTotal;
        for (const PlanInstalment& i : plan) {
            const bool due = i.dateValue.isValid() && i.dateValue <= today && i.balance && !i.balance->isZero();
            // The balance as its cell shows it: whole cents.
            const Money balance = i.balance ? i.balance->roundedToCents() : Money();
            appendPlanRow({QString::number(MSFlexGrid1->rows()), QString(), i.date, QString(), QString(), QString(),
                           QString(), Text10->text(), QString::number(i.id)},
                          due);
            const int row = MSFlexGrid1->rows() - 1;
            MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Planned), i.amount.roundedToCents());
            MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Paid), i.paid.roundedToCents());
            MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Balance), balance);
            if (due)
                MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Now), balance);
            fitGridRow(*MSFlexGrid1, row, column(PaymentPlanCol::Date), column(PaymentPlanCol::Account));
            MSFlexGrid1->setRowKey(row, i.id);
            if (due) {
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
        payable_ = contractTotal_ - paidTotal;
        Text3[3]->setText(money(contractPaid_));
        Text3[4]->setText(money(payable_));
        MSFlexGrid1->show();

        if (!Text10->text().isEmpty()) {
            if (const auto a = service_.account(Text10->text())) {
                Combo1->setCurrentIndex(0);
                if (const int k = Combo2->findText(a->accountClass); k >= 0 && !a->accountClass.isEmpty())
                    Combo2->setCurrentIndex(k);
                if (const int c = Combo3->findText(a->category); c >= 0)
                    Combo3->setCurrentIndex(c);
                Text9->setText(a->name);
            }
            if (const auto line = service_.budgetLine(text8Tag_, s_.clock().today().year(), Text10->text())) {
                if (line->formula)
                    s_.messages().show(this, {u"科目是有公式项，不可使用，请更改。"_s, platform::Icon::None,
                                              platform::Buttons::Ok, u"提示!"_s});
                if (line->extracted)
                    s_.messages().show(this, {u"科目是提取项目，不可使用，请更改。"_s, platform::Icon::None,
                                              platform::Buttons::Ok, u"提示!"_s});
            }
        }
        if (const auto bank = service_.payeeBank(Text5->text())) {
            Text6->setText(bank->bank);
            Text7->setText(bank->account);
        }
        Combo4->clear();
        for (const Handler& h : service_.handlers(text8Tag_)) {
            Combo4->addItem(h.code + u" "_s + h.name);
            if (h.code == s_.user.CurrentUserCode)
                Combo4->setCurrentIndex(Combo4->count() - 1);
        }
        if (Combo4->currentIndex() >= 0 && Combo4->itemText(Combo4->currentIndex()).section(u' ', 0, 0)
                                                != s_.user.CurrentUserCode)
            Combo4->setCurrentIndex(-1);   // a filled list selects its first item by itself
        dtPicker1Tag_ = service_.deptCategory(text8Tag_).value_or(QString());
    } catch (const platform::AppError& e) {
        // The panels hidden while they filled are shown again before the box.
        for (QGroupBox* f : {Frame1, Frame2, Frame3})
            f->show();
        MSFlexGrid1->show();
        errors_.show(e);
        return;
    }
    for (QGroupBox* f : {Frame1, Frame2, Frame3})
        f->show();
}

bool frm合同付款处理::ticked(int row) const
{
    return MSFlexGrid1->gridModel()->cellPicture(row, column(PaymentPlanCol::Chosen)).cacheKey() == tick_.cacheKey();
}

void frm合同付款处理::setTicked(int row, bool on)
{
    MSFlexGrid1->setCellPicture(row, column(PaymentPlanCol::Chosen), on ? tick_ : QPixmap());
}

void frm合同付款处理::sumIntoText1()
{
    // The amounts paid now, as the editor took them and the save reads them.
    Money sum;
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        sum += paidNow(r).value_or(Money());
    Text1->setText(money(sum));
}

// The amount paid now on a plan row: the figure its cell holds, nothing
// for an empty cell.
std::optional<Money> frm合同付款处理::paidNow(int row) const
{
    return MSFlexGrid1->figure(row, column(PaymentPlanCol::Now));
}

void frm合同付款处理::plan1Clicked(int row, int col)
{
    if (row < 1 || row >= MSFlexGrid1->rows())
        return;
    if (col == column(PaymentPlanCol::Chosen)) {
        if (ticked(row)) {
            setTicked(row, false);
            MSFlexGrid1->setTextMatrix(row, column(PaymentPlanCol::Now), QString());
        } else {
            setTicked(row, true);
            MSFlexGrid1->setFigure(row, column(PaymentPlanCol::Now),
                                   MSFlexGrid1->figure(row, column(PaymentPlanCol::Balance)).value_or(Money()));
        }
        sumIntoText1();
        Text2->hide();
        return;
    }
    MSFlexGrid1->setCol(column(PaymentPlanCol::Chosen));
    if (!ticked(row))
        return;
    editRow_ = row;
    // The row is marked from 选择 on while its amount is edited.
    const QAbstractItemModel* cells = MSFlexGrid1->model();
    MSFlexGrid1->selectionModel()->select(
        QItemSelection(cells->index(row, column(PaymentPlanCol::Chosen)), cells->index(row, MSFlexGrid1->cols() - 1)),
        QItemSelectionModel::ClearAndSelect);
    Text2->setText(MSFlexGrid1->textMatrix(row, column(PaymentPlanCol::Now)));
    Text2->setGeometry(MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(row, column(PaymentPlanCol::Now))));
    Text2->show();
    Text2->raise();
    Text2->setFocus();
    Text2->selectAll();
}

void frm合同付款处理::commitInstalmentAmount()
{
    if (editRow_ < 1 || editRow_ >= MSFlexGrid1->rows())
        return;
    // An amount left as the cell shows it keeps the figure the cell holds.
    if (Text2->text() == MSFlexGrid1->textMatrix(editRow_, column(PaymentPlanCol::Now))) {
        Text2->hide();
        Command3->hide();
        return;
    }
    // The amount paid now is never negative and has whole cents.
    if (const QString refusal = typedAmountRefusal(Text2->text(), paymentTexts::notNegative); !refusal.isEmpty()) {
        s_.messages().plain(this, refusal);
        Text2->setFocus();
        Text2->selectAll();
        return;
    }
    // The cell shows the amount as typed and holds it as the posting reads
    // it; one past the range is refused here with the overflow error, and
    // the editor keeps it.
    const QString typed = Text2->text();
    std::optional<Money> amount;
    if (!typed.isEmpty()) {
        amount = errors_.value([&] { return platform::typedAmount(typed); });
        if (!amount) {
            Text2->setFocus();
            Text2->selectAll();
            return;
        }
    }
    Text2->hide();
    Command3->hide();
    if (amount)
        MSFlexGrid1->setCell(editRow_, column(PaymentPlanCol::Now), typed, QVariant::fromValue(*amount), true);
    else
        MSFlexGrid1->setTextMatrix(editRow_, column(PaymentPlanCol::Now), typed);
    sumIntoText1();
}

void frm合同付款处理::spread()
{
    // The amount must be a number of whole cents within the range of an
    // amount before anything is spread: one that cannot be read, or one past
    // the range, is refused here as the window's boxes refuse it.
    const std::optional<Money> typed =
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle())).value([&] {
            return platform::typedCents(Text1->text(), u"付款金额必须是数字，请核对"_s);
        });
    if (!typed)
        return;
    Money remaining = *typed;
    if (payable_ < remaining) {
        s_.messages().plain(this, paymentTexts::overPayable);
        return;
    }
    if (remaining > Money()) {
        // Rows added by an earlier spreading go first.
        for (int r = 1; r < MSFlexGrid1->rows();) {
            if (MSFlexGrid1->rowKey(r).isValid()) {
                ++r;
                continue;
            }
            if (MSFlexGrid1->rows() == 2)
                MSFlexGrid1->setRows(1);
            else
                MSFlexGrid1->removeItem(r);
        }
        int start = 1;
        for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
            if (ticked(r)) {
                start = r;
                break;
            }
        }
        // The amount goes onto the instalments from the start row down; a
        // ticked row it does not reach is unticked, so the instalments
        // together take exactly the amount and the plan never loses more
        // than the payment pays.
        QList<bool> reached(MSFlexGrid1->rows(), false);
        for (int r = start; r < MSFlexGrid1->rows() && remaining > Money(); ++r) {
            const Money balance = MSFlexGrid1->figure(r, column(PaymentPlanCol::Balance)).value_or(Money());
            if (balance.isZero())
                continue;
            reached[r] = true;
            if (balance < remaining) {
                MSFlexGrid1->setFigure(r, column(PaymentPlanCol::Now), balance);
                remaining -= balance;
            } else {
                MSFlexGrid1->setFigure(r, column(PaymentPlanCol::Now), remaining);
                remaining = Money();
            }
            setTicked(r, true);
        }
        for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
            if (!reached[r] && ticked(r)) {
                setTicked(r, false);
                MSFlexGrid1->setTextMatrix(r, column(PaymentPlanCol::Now), QString());
            }
        }
        if (remaining > Money()) {
            appendPlanRow({QString::number(MSFlexGrid1->rows()), QString(), platform::rt::format(QVariant(DTPicker1->date())),
                           QString(), QString(), QString(), QString(), Text10->text(), QString()},
                          true);
            const int row = MSFlexGrid1->rows() - 1;
            for (const auto& [c, figure] : {std::pair{column(PaymentPlanCol::Planned), remaining}, std::pair{column(PaymentPlanCol::Paid), Money()},
                                            std::pair{column(PaymentPlanCol::Balance), remaining}, std::pair{column(PaymentPlanCol::Now), remaining}})
                MSFlexGrid1->setFigure(row, c, figure);
            fitGridRow(*MSFlexGrid1, row, column(PaymentPlanCol::Date), column(PaymentPlanCol::Account));
        }
    }
    // A posted plan is not posted again from the figures it was read with.
    Command1->setEnabled(!posted_);
}

void frm合同付款处理::chooseAccount()
{
    if (Combo3->currentIndex() < 0) {
        s_.messages().plain(this, u"请选择预算项目"_s);
        Picture9->hide();
        return;
    }
    claims::AccountPickerHandOver h;
    h.deptCode = s_.user.CurrentDeptCode;
    h.opener = u"合同付款"_s;
    h.kind = Combo2->currentText();
    h.accountClass = Combo3->currentText();
    h.code = Text10->text();
    h.name = Text9->text();
    if (const auto chosen = claims::pickAccount(s_, this, h)) {
        Text10->setText(chosen->code);
        Text9->setText(chosen->name);
    }
}

void frm合同付款处理::showPayments()
{
    if (!errors_.run([&] {
        const auto records = service_.payments(Text3[0]->text());
        MSFlexGrid2->setRows(1);
        Money paid, confirmed;
        for (const PaymentRecord& p : records) {
            const int row = appendGridRow(*MSFlexGrid2, {QString::number(MSFlexGrid2->rows()), p.date, money(p.amount),
                                                         p.voucher, p.confirmation});
            fitGridRow(*MSFlexGrid2, row, column(PaymentRecordCol::No), column(PaymentRecordCol::Confirmation));
            paid += p.amount;
            if (!p.confirmation.isEmpty())
                confirmed += p.amount;
        }
        for (const PaymentRecordCol c :
             {PaymentRecordCol::Date, PaymentRecordCol::Voucher, PaymentRecordCol::Confirmation})
            MSFlexGrid2->setColAlignment(column(c), platform::gridAlign::leftBottom);
        Label1_15->setText(u"合计支付： "_s + money(paid) + u"  确认支付： "_s + money(confirmed));
    }))
        return;
    placePanels();
    Picture1->show();
    Picture1->raise();
}

void frm合同付款处理::printPayments()
{
    errors_.run([&] {
        print::PrintGrid(s_, *MSFlexGrid2, platform::ScaleMode::Twips, u"合同付款清单"_s,
                         u"合同编号"_s + Text3[0]->text() + u" 截至日期"_s
                             + platform::rt::format(s_.clock().today(), platform::rt::forms::shortDate),
                         true, 0);
    });
}

void frm合同付款处理::formatSwitched()
{
    if (Check1->isChecked()) {
        Label1_5->setText(u"项目"_s);
        Picture2->show();
        Picture2->raise();
    } else {
        Picture2->hide();
        Label1_5->setText(u"类别"_s);
    }
}

void frm合同付款处理::status(const QString& text)
{
    // Painted at once: no events run while the posting is under way.
    Label2->setText(text);
    Label2->repaint();
}

// The checks before posting; `amount` takes the payment amount (Text1),
// read once here by the leading-number rule.
bool frm合同付款处理::checksPass(Money& amount)
{
    platform::MessageService& m = s_.messages();
    if (!Text10->text().isEmpty()) {
        if (const auto line = service_.budgetLine(text8Tag_, s_.clock().today().year(), Text10->text())) {
            if (line->formula) {
                m.show(this, {u"科目是有公式项，不可使用，请更改。"_s, platform::Icon::None, platform::Buttons::Ok, u"提示!"_s});
                return false;
            }
            if (line->extracted) {
                m.show(this, {u"科目是提取项目，不可使用，请更改。"_s, platform::Icon::None, platform::Buttons::Ok, u"提示!"_s});
                return false;
            }
        }
    }
    amount = platform::typedAmount(Text1->text());
    if (amount.isZero())
        return false;
    if (amount.roundedToCents() != amount) {
        m.plain(this, paymentTexts::twoDecimals);
        return false;
    }
    status(u"正在审核信息完整性 … …"_s);
    if (Combo4->currentIndex() < 0) {
        m.plain(this, u"请确定经办人"_s);
        return false;
    }
    if (Combo1->currentIndex() == 1) {
        if (const QString problem = service_.cashCardProblem(Combo4->currentText()); !problem.isEmpty()) {
            m.info(this, problem);
            return false;
        }
    } else {
        const std::pair<QLineEdit*, QString> required[] = {{Text5, u"对方单位不能为空!"_s},
                                                           {Text6, u"开户银行不能为空!"_s},
                                                           {Text7, u"银行帐号不能为空!"_s}};
        for (const auto& [field, text] : required) {
            if (field->text().isEmpty()) {
                m.info(this, text);
                return false;
            }
        }
    }
    if (Text4->text().isEmpty()
        && m.show(this, {u"你未输入发票编号，请核对\n\n确认不输入发票编号"_s, platform::Icon::None, platform::Buttons::YesNo,
                         QString()})
               != platform::Answer::Yes) {
        Text4->setFocus();
        return false;
    }
    if (Combo3->currentIndex() < 0) {
        m.info(this, u"请选择报销费用类别"_s);
        Combo3->setFocus();
        return false;
    }
    if (Check1->isChecked() && detailTotal_ != detailPayment_) {
        m.info(this, u"详细信息内的合计金额与付款金额不一致"_s);
        placePanels();
        Picture9->show();
        Picture9->raise();
        return false;
    }
    return true;
}

// The posting's input, each amount box and cell read once here by the
// leading-number rule; one past the range raises the overflow error before
// anything is written.
ContractPayment frm合同付款处理::paymentFromScreen(Money amount) const
{
    ContractPayment p;
    p.contractNo = Text3[0]->text();
    p.contractName = Text3[1]->text();
    p.amount = amount;
    p.methodIndex = Combo1->currentIndex();
    p.methodText = Combo1->currentText();
    p.kindText = Combo2->currentText();
    p.categoryText = Combo3->currentText();
    p.handlerText = Combo4->currentText();
    p.invoiceNo = Text4->text();
    p.payee = Text5->text();
    p.payeeBank = Text6->text();
    p.payeeAccount = Text7->text();
    p.deptCode = text8Tag_;
    p.deptCategory = dtPicker1Tag_;
    p.paymentDate = DTPicker1->date();
    p.account = Text10->text();
    p.oneClaimOneReport = Check1->isChecked();
    if (p.oneClaimOneReport) {
        p.contractTotal = contractTotal_;
        p.contractPaid = contractPaid_;
    }
    p.reason = Text11->toPlainText().replace(u"\n"_s, u"\r\n"_s);
    p.organisationName = s_.OrganisationName;
    p.totals = totals_;
    for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
        // An amount paid now counts only on a ticked row.
        p.instalments.append({MSFlexGrid1->rowKey(r).toLongLong(),
                              MSFlexGrid1->figure(r, column(PaymentPlanCol::Planned)).value_or(Money()),
                              ticked(r), ticked(r) ? paidNow(r) : std::nullopt});
    }
    if (p.oneClaimOneReport) {
        for (int r = 1; r < MSFlexGrid4->rows(); ++r) {
            auto cell = [&](PaymentDetailCol c) { return MSFlexGrid4->textMatrix(r, column(c)); };
            if (cell(PaymentDetailCol::Account).isEmpty())
                continue;   // a line without an account is not stored
            auto figure = [&](PaymentDetailCol c) { return MSFlexGrid4->figure(r, column(c)).value_or(Money()); };
            p.details.append({cell(PaymentDetailCol::Account),
                              cell(PaymentDetailCol::Summary),
                              detailAmount(r),
                              {figure(PaymentDetailCol::Budget), figure(PaymentDetailCol::Used),
                               figure(PaymentDetailCol::Cumulative), figure(PaymentDetailCol::Remaining)}});
        }
    }
    return p;
}

void frm合同付款处理::post()
{
    Money amount;
    if (!errors_.value([&] { return checksPass(amount); }).value_or(false))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Command1->setEnabled(false);
    status(u"正在处理报销凭证 … …"_s);
    try {
        const PostingResult r =
            service_.post(paymentFromScreen(amount), s_.clock().now(), [this](const QString& text) { status(text); });
        // Instalments stored now keep their new keys.
        qsizetype next = 0;
        for (int row = 1; row < MSFlexGrid1->rows() && next < r.newPlanIds.size(); ++row) {
            if (!MSFlexGrid1->rowKey(row).isValid()) {
                const qint64 id = r.newPlanIds.at(next++);
                MSFlexGrid1->setTextMatrix(row, column(PaymentPlanCol::Id), QString::number(id));
                MSFlexGrid1->setRowKey(row, id);
            }
        }
        posted_ = true;
        status(u"处理完成，请及时提交报销审批"_s);
        QApplication::restoreOverrideCursor();
    } catch (const platform::AppError& e) {
        // The cursor and the posting button come back before the box.
        QApplication::restoreOverrideCursor();
        Command1->setEnabled(true);
        errors_.show(e);
    }
}

// ---------------------------------------------------------------- detail lines

void frm合同付款处理::showDetails()
{
    placePanels();
    detailPayment_ = platform::typedAmount(Text1->text());
    Label1_22->setText(money(detailPayment_));
    Picture9->show();
    Picture9->raise();
}

void frm合同付款处理::addDetail()
{
    const int row = appendGridRow(*MSFlexGrid4, {QString::number(MSFlexGrid4->rows())});
    MSFlexGrid4->setRow(row);
    MSFlexGrid4->setCol(column(PaymentDetailCol::Name));
    detailClicked(row, column(PaymentDetailCol::Name));
}

void frm合同付款处理::detailChosen(int row)
{
    Command23->hide();
    Command21->hide();
    Text15->hide();
    detailRow_ = row >= 1 && row < MSFlexGrid4->rows() ? row : 0;
}

void frm合同付款处理::detailClicked(int row, int col)
{
    detailChosen(row);
    if (detailRow_ == 0)
        return;
    detailCol_ = col;
    auto rectOf = [this, row](int c) { return MSFlexGrid4->visualRect(MSFlexGrid4->model()->index(row, c)); };
    Text15->setGeometry(rectOf(col));
    if (col <= column(PaymentDetailCol::Name)) {
        MSFlexGrid4->setCol(column(PaymentDetailCol::Name));
        const QRect cell = rectOf(column(PaymentDetailCol::Name));
        Command23->move(cell.right() + 1 - Command23->width(), cell.top());
        Command23->show();
        Command23->raise();
    } else if (col == column(PaymentDetailCol::Summary) || col == column(PaymentDetailCol::Amount)) {
        Text15->setText(MSFlexGrid4->textMatrix(row, col));
        Text15->show();
        Text15->raise();
        Text15->setFocus();
        Text15->selectAll();
    } else {
        MSFlexGrid4->setCol(column(PaymentDetailCol::Budget));
        const QRect cell = rectOf(column(PaymentDetailCol::Budget));
        Command21->move(cell.right() + 1 - Command21->width(), cell.top());
        Command21->show();
        Command21->raise();
    }
}

bool frm合同付款处理::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a cell editor commits it and goes no further: the grid under
    // the editor would take it for an activation of its current cell.
    if ((watched == Text2 || watched == Text15) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text2)
                commitInstalmentAmount();
            else
                commitDetailCell();
            return true;
        }
    }
    // Amounts take digits, the point and the minus sign; a summary takes any text.
    if (watched == Text15 && event->type() == QEvent::KeyPress && detailCol_ == column(PaymentDetailCol::Amount)) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed.at(0).unicode() >= 32)
            return shell::FilterNumberKey(s_, typed.at(0).unicode(), *Text15) == 0;
    }
    return ChildWindow::eventFilter(watched, event);
}

void frm合同付款处理::commitDetailCell()
{
    // The editor writes the cell it was opened on.
    const int row = detailRow_;
    if (row < 1 || row >= MSFlexGrid4->rows())
        return;
    // A cell left as it shows keeps the figure it holds.
    const bool unchanged = detailCol_ >= 0 && Text15->text() == MSFlexGrid4->textMatrix(row, detailCol_);
    // A line's amount is never negative either: the claim pays it out.
    if (const QString refusal = detailCol_ == column(PaymentDetailCol::Amount) && !unchanged
                                    ? typedAmountRefusal(Text15->text(), paymentTexts::detailNotNegative)
                                    : QString();
        !refusal.isEmpty()) {
        s_.messages().plain(this, refusal);
        Text15->setFocus();
        Text15->selectAll();
        return;
    }
    const QString typed = Text15->text();
    std::optional<Money> amount;
    if (detailCol_ == column(PaymentDetailCol::Amount) && !typed.isEmpty() && !unchanged) {
        // One past the range is refused here with the overflow error.
        amount = errors_.value([&] { return platform::typedAmount(typed); });
        if (!amount) {
            Text15->setFocus();
            Text15->selectAll();
            return;
        }
    }
    if (amount)
        MSFlexGrid4->setCell(row, detailCol_, typed, QVariant::fromValue(*amount), true);
    else if (!unchanged)
        MSFlexGrid4->setTextMatrix(row, detailCol_, typed);
    if (detailCol_ == column(PaymentDetailCol::Summary)) {
        MSFlexGrid4->setCol(column(PaymentDetailCol::Amount));
        detailClicked(row, column(PaymentDetailCol::Amount));
        return;
    }
    Text15->hide();
    rebuildReasonAndTotal();
    const bool equal = detailTotal_ == detailPayment_;
    setLabelColour(Label1_22, equal ? agrees : differs);
    setLabelColour(Label1_24, equal ? agrees : differs);
}

void frm合同付款处理::rebuildReasonAndTotal()
{
    QStringList reason;
    Money total;
    for (int r = 1; r < MSFlexGrid4->rows(); ++r) {
        reason << MSFlexGrid4->textMatrix(r, column(PaymentDetailCol::Name)) + u" 支付"_s
                      + MSFlexGrid4->textMatrix(r, column(PaymentDetailCol::Amount));
        total += detailAmount(r);
    }
    Text11->setPlainText(reason.join(u"\n"_s));
    showDetailTotal(total);
}

void frm合同付款处理::showDetailTotal(Money total)
{
    detailTotal_ = total;
    Label1_24->setText(money(total));
}

// A detail line's amount: the figure its cell holds, 0 for an empty cell.
Money frm合同付款处理::detailAmount(int row) const
{
    return MSFlexGrid4->figure(row, column(PaymentDetailCol::Amount)).value_or(Money());
}

void frm合同付款处理::chooseDetailAccount()
{
    if (Combo3->currentIndex() < 0) {
        s_.messages().plain(this, u"请选择预算项目"_s);
        Picture9->hide();
        return;
    }
    const int row = detailRow_;
    if (row < 1 || row >= MSFlexGrid4->rows())
        return;
    claims::AccountPickerHandOver h;
    h.deptCode = s_.user.CurrentDeptCode;
    h.mode = u"一事一报"_s;
    h.opener = u"合同付款"_s;
    h.kind = u"预算"_s;
    h.accountClass = Combo3->currentText();
    h.code = MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Account));
    h.name = MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Name));
    if (const auto chosen = claims::pickAccount(s_, this, h); chosen && row < MSFlexGrid4->rows()) {
        MSFlexGrid4->setTextMatrix(row, column(PaymentDetailCol::Account), chosen->code);
        MSFlexGrid4->setTextMatrix(row, column(PaymentDetailCol::Name), chosen->name);
    }
}

bool frm合同付款处理::填写预算情况数据(int row)
{
    // The line's amount, read once; one past the range raises the overflow
    // error before any figure is written.
    const Money lineAmount = detailAmount(row);
    const QString account = MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Account));
    const QString dept = s_.user.CurrentDeptCode;
    const QDate today = s_.clock().today();
    QString plan;
    try {
        plan = service_.budgetPlanFor(dept, today.year(), account);
    } catch (const platform::AppError&) {
        return false;
    }
    // Each figure that cannot be read is reported and counts as 0.
    auto orZero = [this](const std::function<Money()>& read) {
        return errors_.as(platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)).value(read).value_or(Money());
    };
    const Money budget = orZero([&] { return service_.budgetToDate(plan, today.month(), account, dept, today.year()); });
    const Money used = orZero([&] { return service_.usedBudget(account, dept); });
    const BudgetFigures f = ContractPaymentService::combine(budget, used, lineAmount);
    MSFlexGrid4->setFigure(row, column(PaymentDetailCol::Budget), f.budget);
    MSFlexGrid4->setFigure(row, column(PaymentDetailCol::Used), f.used);
    MSFlexGrid4->setFigure(row, column(PaymentDetailCol::Cumulative), f.cumulative);
    MSFlexGrid4->setFigure(row, column(PaymentDetailCol::Remaining), f.remaining);
    fitGridRow(*MSFlexGrid4, row, column(PaymentDetailCol::Budget), column(PaymentDetailCol::Remaining));
    return true;
}

void frm合同付款处理::fillDetailBudget()
{
    const int row = detailRow_;
    if (row < 1 || row >= MSFlexGrid4->rows())
        return;
    if (!填写预算情况数据(row)) {
        s_.messages().plain(this, u"没有找到对应的预算"_s);
        return;
    }
    recomputeTotals();
    Command21->hide();
}

void frm合同付款处理::recomputeTotals()
{
    Money sums[4];
    for (int r = 1; r < MSFlexGrid4->rows(); ++r)
        for (int c = 0; c < 4; ++c)
            sums[c] += MSFlexGrid4->figure(r, column(PaymentDetailCol::Budget) + c).value_or(Money());
    totals_ = {sums[0].roundedToCents(), sums[1].roundedToCents(), sums[2].roundedToCents(), sums[3].roundedToCents()};
}

void frm合同付款处理::deleteDetail()
{
    const int row = detailRow_;
    if (row < 1 || row >= MSFlexGrid4->rows())
        return;
    const QString question = u"是否要删除"_s + MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Account)) + MSFlexGrid4->textMatrix(row, column(PaymentDetailCol::Name))
                             + u"的支付内容?"_s;
    if (s_.messages().show(this, {question, platform::Icon::None, platform::Buttons::YesNo, QString()})
        != platform::Answer::Yes)
        return;
    // The payment amount stays as typed; only the lines and their total change.
    detailRow_ = 0;
    Text11->clear();
    if (MSFlexGrid4->rows() <= 2) {
        MSFlexGrid4->setRows(1);
        showDetailTotal(Money());
    } else {
        MSFlexGrid4->removeItem(row);
        for (int r = 1; r < MSFlexGrid4->rows(); ++r)
            MSFlexGrid4->setTextMatrix(r, column(PaymentDetailCol::No), QString::number(r));
        rebuildReasonAndTotal();
    }
    recomputeTotals();
    Command23->hide();
    Command21->hide();
    Text15->hide();
}

} // namespace contracts
