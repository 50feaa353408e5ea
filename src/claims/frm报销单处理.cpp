#include "claims/frm报销单处理.h"

#include "claims/BudgetBalanceService.h"
#include "claims/ClaimAttachmentHandOver.h"
#include "claims/frm报销财务科目浏览.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/ErrorDisplay.h"
#include "platform/FlexGrid.h"
#include "platform/Messages.h"
#include "shell/Connection.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Money;

namespace claims {

namespace {

const QString claimModeNew = QStringLiteral("新增");
const QString claimModeRefill = QStringLiteral("重新填报");
const QString claimModeStored = QStringLiteral("新报销单");
constexpr int claimLinesKeyCol = 8;   // the hidden line key of MSFlexGrid5
constexpr int claimListRows = 15;     // rows of MSFlexGrid1, header included

QPushButton* claimCommand(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frm报销单处理::frm报销单处理(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), session_(session), service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frm报销单处理"_s);
    setWindowTitle(u"报销单处理"_s);
    auto* layout = new QHBoxLayout(this);
    buildList();
    buildEditor();
    layout->addWidget(Picture11_);
    layout->addWidget(Picture8_, 1);
    layout->addWidget(Picture1_, 1);
    Picture1_->hide();
    try {
        categories_ = service_.categories();
        for (const ExpenseCategory& c : categories_)
            if (!c.ended)
                category_->addItem(c.name);
        category_->setCurrentIndex(-1);
        for (const Claimant& c : service_.claimants())
            claimant_->addItem(c.staffNo + u" "_s + c.name, c.staffNo);
    } catch (const platform::AppError& e) {
        fail(e);
    }
    刷新全部();
}

void frm报销单处理::changeEvent(QEvent* event)
{
    ChildWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    session_.clock().setServerDate(shell::GetServerDate(session_));
    if (!activated_) {
        activated_ = true;
        报销单列表(ClaimStatus::New);
    }
}

void frm报销单处理::fail(const platform::AppError& e)
{
    platform::showError(session_.messages(), this, e, platform::ErrorForm::Numbered, u"提示"_s);
}

// ---------------------------------------------------------------- lists

void frm报销单处理::buildList()
{
    Picture11_ = new QFrame(this);
    Picture11_->setObjectName(u"Picture11(1)"_s);
    auto* tabs = new QVBoxLayout(Picture11_);
    int i = 0;
    for (ClaimStatus s : allStatuses) {
        auto* tab = claimCommand(statusName(s), u"Label1(%1)"_s.arg(19 + 2 * i), Picture11_);
        auto* count = new QLabel(u"0 张"_s, Picture11_);
        count->setObjectName(u"Label1(%1)"_s.arg(20 + 2 * i));
        connect(tab, &QPushButton::clicked, this, [this, s] { 报销单列表(s); });
        tabs->addWidget(tab);
        tabs->addWidget(count);
        tabs_ << tab;
        counts_ << count;
        ++i;
    }
    auto* refresh = claimCommand(u"刷新"_s, u"cmdRefresh"_s, Picture11_);
    connect(refresh, &QPushButton::clicked, this, [this] { 刷新全部(); 报销单列表(shown_); });
    auto* create = claimCommand(u"新报销单"_s, u"cmdNew"_s, Picture11_);
    connect(create, &QPushButton::clicked, this, [this] { 新报销单(); });
    tabs->addWidget(refresh);
    tabs->addWidget(create);
    tabs->addStretch();

    Picture8_ = new QFrame(this);
    Picture8_->setObjectName(u"Picture8"_s);
    auto* v = new QVBoxLayout(Picture8_);
    title_ = new QLabel(Picture8_);
    title_->setObjectName(u"Label1(0)"_s);
    MSFlexGrid1_ = new platform::FlexGrid(Picture8_);
    MSFlexGrid1_->setObjectName(u"MSFlexGrid1"_s);
    connect(MSFlexGrid1_, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) {
        MSFlexGrid1_->setRow(at.row());
        MSFlexGrid1_->setCol(at.column());
        MSFlexGrid1_Click();
    });
    connect(MSFlexGrid1_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        MSFlexGrid1_->setRow(at.row());
        MSFlexGrid1_DblClick();
    });
    auto* paging = new QHBoxLayout;
    const QStringList arrows{u"|<"_s, u"<"_s, u">"_s, u">|"_s};
    for (int k = 0; k < 4; ++k) {
        auto* b = claimCommand(arrows[k], u"Image2(%1)"_s.arg(k), Picture8_);
        connect(b, &QPushButton::clicked, this, [this, k] { 翻页(k); });
        paging->addWidget(b);
    }
    pageLabel_ = new QLabel(u"第 0 页 共 0 页"_s, Picture8_);
    pageLabel_->setObjectName(u"Label1(14)"_s);
    paging->addWidget(pageLabel_);
    paging->addStretch();
    v->addWidget(title_);
    v->addWidget(MSFlexGrid1_, 1);
    v->addLayout(paging);
}

void frm报销单处理::刷新全部()
{
    int i = 0;
    for (ClaimStatus s : allStatuses) {
        try {
            lists_[int(s)] = service_.list(s);
            counts_[i]->setText(QString::number(lists_[int(s)].size()) + u" 张"_s);
        } catch (const platform::AppError& e) {
            session_.messages().plain(this, QString::number(e.number()) + u"|"_s + e.description());
            return;
        }
        ++i;
    }
}

int frm报销单处理::pageSize() const
{
    return claimListRows - 1;   // claims a page; at least one
}

void frm报销单处理::报销单列表(ClaimStatus status)
{
    shown_ = status;
    const bool isNew = status == ClaimStatus::New;
    QString column8 = u"当前审批人"_s;
    if (status == ClaimStatus::InPayment || status == ClaimStatus::NotApproved)
        column8 = u"审批结束日期"_s;
    else if (status == ClaimStatus::CashierRefused)
        column8 = u"出纳退票日期"_s;
    else if (status == ClaimStatus::Paid)
        column8 = u"支付日期"_s;
    const QStringList heads = isNew ? QStringList{u"序"_s, u"编号"_s, u"报销日期"_s, u"摘  要"_s, u"报销类型"_s,
                                                  u"费用类别"_s, u"付款方式"_s, u"金额"_s, u"操作"_s, u"操作"_s,
                                                  u"操作"_s, QString()}
                                    : QStringList{u"序"_s, u"编号"_s, u"报销日期"_s, u"摘  要"_s, u"报销类型"_s,
                                                  u"费用类别"_s, u"付款方式"_s, u"金额"_s, column8, u"操作"_s,
                                                  QString()};
    MSFlexGrid1_->setRows(1);
    MSFlexGrid1_->setCols(int(heads.size()));
    for (int c = 0; c < heads.size(); ++c)
        MSFlexGrid1_->setTextMatrix(0, c, heads[c]);
    MSFlexGrid1_->setColWidth(int(heads.size()) - 1, 0);
    const int n = int(lists_.value(int(status)).size());
    pages_ = n == 0 ? 0 : (n + pageSize() - 1) / pageSize();
    page_ = n == 0 ? 0 : 1;
    if (n > 0)
        fillPage(1);
    pageLabel_->setText(u"第 %1 张 共 %2 张"_s.arg(page_).arg(pages_));
    title_->setText(statusName(status));
}

void frm报销单处理::fillPage(int page)
{
    const QList<ClaimSummary>& list = lists_[int(shown_)];
    const bool isNew = shown_ == ClaimStatus::New;
    MSFlexGrid1_->setRows(1);
    MSFlexGrid1_->setRows(claimListRows);
    const int first = pageSize() * (page - 1);
    const QString me = session_.user.CurrentUserCode;
    for (int r = 1; r < claimListRows && first + r - 1 < list.size(); ++r) {
        const int k = first + r - 1;
        const ClaimSummary& c = list.at(k);
        const QStringList cells{QString::number(k + 1), c.number, c.date.toString(u"yyyy/MM/dd"_s), c.summary, c.type,
                                c.category, c.payment, c.amount.toText()};
        for (int col = 0; col < cells.size(); ++col)
            MSFlexGrid1_->setTextMatrix(r, col, cells[col]);
        if (isNew) {
            const bool own = c.writer == me;
            MSFlexGrid1_->setTextMatrix(r, 8, own ? u"填报"_s : u"查看"_s);
            MSFlexGrid1_->setTextMatrix(r, 9, own ? u"提交"_s : QString());
            MSFlexGrid1_->setTextMatrix(r, 10, own ? u"作废"_s : QString());
            MSFlexGrid1_->setTextMatrix(r, 11, QString::number(c.id));
        } else {
            QString col8 = c.approver;
            if (shown_ == ClaimStatus::InPayment || shown_ == ClaimStatus::NotApproved)
                col8 = c.decidedAt.toString(u"yyyy/MM/dd HH:mm:ss"_s);
            else if (shown_ == ClaimStatus::CashierRefused)
                col8 = c.cashierReturnedAt.toString(u"yyyy/MM/dd"_s);
            else if (shown_ == ClaimStatus::Paid)
                col8 = c.paidAt.toString(u"yyyy/MM/dd"_s);
            MSFlexGrid1_->setTextMatrix(r, 8, col8);
            MSFlexGrid1_->setTextMatrix(r, 9, u"查看"_s);
            MSFlexGrid1_->setTextMatrix(r, 10, QString::number(c.id));
        }
        for (int col = 8; col < MSFlexGrid1_->cols() - 1; ++col)
            MSFlexGrid1_->setCellForeColor(r, col, QColor(0, 0, 255));
        if (r % 2 == 0)
            for (int col = 1; col <= (isNew ? 7 : 8); ++col)
                MSFlexGrid1_->setCellBackColor(r, col, QColor(215, 255, 235));
    }
}

void frm报销单处理::翻页(int index)
{
    if (page_ == 0)
        return;
    if (index == 0)
        page_ = 1;
    else if (index == 1 && page_ > 1)
        --page_;
    else if (index == 2 && pages_ > page_)
        ++page_;
    else if (index == 3)
        page_ = pages_;
    fillPage(page_);
    pageLabel_->setText(u"第 %1 页 共 %2 页"_s.arg(page_).arg(pages_));
}

qint64 frm报销单处理::rowClaim(int row) const
{
    if (row < 1 || row >= MSFlexGrid1_->rows())
        return 0;
    return MSFlexGrid1_->textMatrix(row, MSFlexGrid1_->cols() - 1).toLongLong();
}

const ClaimSummary* frm报销单处理::summaryOfRow(int row) const
{
    const qint64 id = rowClaim(row);
    const auto list = lists_.constFind(int(shown_));
    if (id == 0 || list == lists_.constEnd())
        return nullptr;
    for (const ClaimSummary& c : *list)
        if (c.id == id)
            return &c;
    return nullptr;
}

void frm报销单处理::MSFlexGrid1_Click()
{
    const int row = MSFlexGrid1_->row();
    const qint64 id = rowClaim(row);
    if (id == 0)
        return;
    const int col = MSFlexGrid1_->col();
    if (shown_ != ClaimStatus::New) {
        if (col == 9)
            MSFlexGrid1_DblClick();
        return;
    }
    if (col == 8)
        MSFlexGrid1_DblClick();
    else if (col == 9 && !MSFlexGrid1_->textMatrix(row, 9).isEmpty() && 提交检查(id))
        报销单列表(ClaimStatus::New);
    else if (col == 10 && !MSFlexGrid1_->textMatrix(row, 10).isEmpty())
        报销单作废(id);
}

void frm报销单处理::MSFlexGrid1_DblClick()
{
    if (const ClaimSummary* c = summaryOfRow(MSFlexGrid1_->row()))
        报销单显示(*c, shown_);
}

// ---------------------------------------------------------------- editor

void frm报销单处理::buildEditor()
{
    Picture1_ = new QFrame(this);
    Picture1_->setObjectName(u"Picture1"_s);
    auto* v = new QVBoxLayout(Picture1_);
    auto* bar = new QHBoxLayout;
    cmdSave_ = claimCommand(u"保存"_s, u"cmdSave"_s, Picture1_);
    cmdSubmit_ = claimCommand(u"提交审批"_s, u"Label1(33)"_s, Picture1_);
    cmdVoid_ = claimCommand(u"作废"_s, u"Label1(34)"_s, Picture1_);
    cmdRefill_ = claimCommand(u"重新填报"_s, u"cmdRefill"_s, Picture1_);
    auto* print = claimCommand(u"凭证打印"_s, u"cmdPrint"_s, Picture1_);
    auto* back = claimCommand(u"返回"_s, u"cmdBack"_s, Picture1_);
    connect(cmdSave_, &QPushButton::clicked, this, [this] { 保存(); });
    connect(cmdSubmit_, &QPushButton::clicked, this, [this] { 提交审批(); });
    connect(cmdVoid_, &QPushButton::clicked, this, [this] { 报销单作废(claimId_); });
    connect(cmdRefill_, &QPushButton::clicked, this, [this] { 重新填报(); });
    connect(print, &QPushButton::clicked, this, [this] { 凭证打印(); });
    connect(back, &QPushButton::clicked, this, [this] { 返回列表(); });
    for (QPushButton* b : {cmdSave_, cmdSubmit_, cmdVoid_, cmdRefill_, print, back})
        bar->addWidget(b);
    notOwn_ = new QLabel(Picture1_);
    notOwn_->setObjectName(u"lblNotOwn"_s);
    bar->addWidget(notOwn_);
    bar->addStretch();
    v->addLayout(bar);

    auto box = [this](const QString& name) {
        auto* e = new QLineEdit(Picture1_);
        e->setObjectName(name);
        return e;
    };
    number_ = box(u"Text5(0)"_s);
    number_->setReadOnly(true);
    category_ = new QComboBox(Picture1_);
    category_->setObjectName(u"Text5(1)"_s);
    date_ = new QDateEdit(Picture1_);
    date_->setObjectName(u"Text5(2)"_s);
    date_->setDisplayFormat(u"yyyy/MM/dd"_s);
    claimant_ = new QComboBox(Picture1_);
    claimant_->setObjectName(u"Text5(4)"_s);
    claimant_->setEditable(true);
    connect(claimant_, &QComboBox::activated, this, [this](int i) {
        cardNo_->clear();
        cardBank_->clear();
        try {
            if (const auto card = service_.reimbursementCard(claimant_->itemData(i).toString())) {
                cardBank_->setText(card->bank);
                cardNo_->setText(card->cardNo);
                cardBank_->setProperty("stored", card->bank);
                cardNo_->setProperty("stored", card->cardNo);
            } else {
                session_.messages().plain(this, u"注意："_s + claimant_->itemText(i) + u"的银行卡未设置"_s);
            }
        } catch (const platform::AppError& e) {
            fail(e);
        }
        claimant_->setEditText(claimant_->itemText(i).section(u' ', 1));
    });
    budget_ = new QRadioButton(u"预算"_s, Picture1_);
    budget_->setObjectName(u"Option2(0)"_s);
    nonBudget_ = new QRadioButton(u"非预算"_s, Picture1_);
    nonBudget_->setObjectName(u"Option2(1)"_s);
    cash_ = new QRadioButton(u"现金"_s, Picture1_);
    cash_->setObjectName(u"Option3(0)"_s);
    bank_ = new QRadioButton(u"银行-网上银行"_s, Picture1_);
    bank_->setObjectName(u"Option3(1)"_s);
    auto* kindBox = new QFrame(Picture1_);
    auto* kind = new QHBoxLayout(kindBox);
    kind->addWidget(budget_);
    kind->addWidget(nonBudget_);
    auto* payBox = new QFrame(Picture1_);
    auto* pay = new QHBoxLayout(payBox);
    pay->addWidget(cash_);
    pay->addWidget(bank_);
    cardNo_ = box(u"Text6(0)"_s);
    cardBank_ = box(u"Text6(1)"_s);
    payeeUnit_ = box(u"Text8"_s);
    payeeBank_ = box(u"Text9"_s);
    payeeAccount_ = box(u"Text10"_s);
    auto* fields = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{number_, category_, date_, claimant_, kindBox, payBox})
        fields->addWidget(w);
    v->addLayout(fields);
    auto* money = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cardBank_, cardNo_, payeeUnit_, payeeBank_, payeeAccount_})
        money->addWidget(w);
    v->addLayout(money);

    MSFlexGrid5_ = new platform::FlexGrid(Picture1_);
    MSFlexGrid5_->setObjectName(u"MSFlexGrid5"_s);
    MSFlexGrid5_->setCols(claimLinesKeyCol + 1);
    const QStringList heads{u"序"_s, u"摘要"_s, u"科目代码"_s, u"科目名称"_s, u"金额"_s, u"税额"_s, u"附件"_s,
                            u"余额"_s, QString()};
    for (int c = 0; c < heads.size(); ++c)
        MSFlexGrid5_->setTextMatrix(0, c, heads[c]);
    MSFlexGrid5_->setColWidth(claimLinesKeyCol, 0);
    connect(MSFlexGrid5_, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) {
        MSFlexGrid5_->setRow(at.row());
        MSFlexGrid5_->setCol(at.column());
        MSFlexGrid5_Click();
    });
    v->addWidget(MSFlexGrid5_, 1);
    cellEditor_ = box(u"Text1"_s);
    cellEditor_->hide();
    connect(cellEditor_, &QLineEdit::returnPressed, this, [this] {
        MSFlexGrid5_->setText(cellEditor_->text().trimmed());
        cellEditor_->hide();
        if (MSFlexGrid5_->row() == MSFlexGrid5_->rows() - 1)
            addEntryRow();
        updateTotals();
    });
    auto* lineBar = new QHBoxLayout;
    cmdDeleteLine_ = claimCommand(u"删除"_s, u"Picture4"_s, Picture1_);
    cmdSubject_ = claimCommand(u"科目"_s, u"Command10(3)"_s, Picture1_);
    connect(cmdDeleteLine_, &QPushButton::clicked, this, [this] { 删除明细(); });
    connect(cmdSubject_, &QPushButton::clicked, this, [this] { 报销科目浏览(); });
    total_ = new QLabel(Picture1_);
    total_->setObjectName(u"lblTotal"_s);
    lineBar->addWidget(cmdDeleteLine_);
    lineBar->addWidget(cmdSubject_);
    lineBar->addWidget(cellEditor_);
    lineBar->addStretch();
    lineBar->addWidget(total_);
    v->addLayout(lineBar);
    Frame2_ = new QFrame(Picture1_);
    Frame2_->setObjectName(u"Frame2"_s);
    auto* frame = new QHBoxLayout(Frame2_);
    frame->addWidget(new QLabel(u"当前余额"_s, Frame2_));
    txtMoney_ = new QLineEdit(Frame2_);
    txtMoney_->setObjectName(u"txtMoney"_s);
    txtMoney_->setReadOnly(true);
    frame->addWidget(txtMoney_);
    Frame2_->hide();
    v->addWidget(Frame2_);
    Picture6_ = new QFrame(Picture1_);
    Picture6_->setObjectName(u"Picture6"_s);
    auto* payees = new QVBoxLayout(Picture6_);
    MSFlexGrid3_ = new platform::FlexGrid(Picture6_);
    MSFlexGrid3_->setObjectName(u"MSFlexGrid3"_s);
    MSFlexGrid3_->setCols(5);
    const QStringList payeeHeads{u"序"_s, u"对方单位"_s, u"开户银行"_s, u"银行帐号"_s, QString()};
    for (int c = 0; c < payeeHeads.size(); ++c)
        MSFlexGrid3_->setTextMatrix(0, c, payeeHeads[c]);
    MSFlexGrid3_->setColWidth(4, 0);
    connect(MSFlexGrid3_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        MSFlexGrid3_->setRow(at.row());
        MSFlexGrid3_DblClick();
    });
    auto* payeeEditor = new QLineEdit(Picture6_);
    payeeEditor->setObjectName(u"Text12"_s);
    payeeEditor->hide();
    connect(MSFlexGrid3_, &QAbstractItemView::clicked, this, [this, payeeEditor](const QModelIndex& at) {
        MSFlexGrid3_->setRow(at.row());
        MSFlexGrid3_->setCol(at.column());
        payeeEditor->setText(MSFlexGrid3_->textMatrix(at.row(), at.column()));
        payeeEditor->setVisible(at.column() >= 1 && at.column() <= 3);
        payeeEditor->selectAll();
        payeeEditor->setFocus();
    });
    connect(payeeEditor, &QLineEdit::returnPressed, this, [this, payeeEditor] {
        对方帐号编辑(MSFlexGrid3_->row(), MSFlexGrid3_->col(), payeeEditor->text());
        payeeEditor->hide();
    });
    auto* payeeBar = new QHBoxLayout;
    payeeBar->addWidget(payeeEditor);
    const QStringList payeeCaptions{u"新增"_s, u"保存"_s, u"删除"_s, u"选择"_s};
    const QStringList payeeNames{u"Command12"_s, u"Command13"_s, u"Command14"_s, u"Command1"_s};
    for (int k = 0; k < 4; ++k) {
        auto* b = claimCommand(payeeCaptions[k], payeeNames[k], Picture6_);
        connect(b, &QPushButton::clicked, this, [this, k] {
            if (k == 0)
                Command12_Click();
            else if (k == 1)
                Command13_Click();
            else if (k == 2)
                Command14_Click();
            else
                MSFlexGrid3_DblClick();
        });
        payeeBar->addWidget(b);
    }
    payees->addWidget(MSFlexGrid3_);
    payees->addLayout(payeeBar);
    v->addWidget(Picture6_);
    刷新对方帐号();
    auto* setCard = claimCommand(u"设置"_s, u"cmdCardSet"_s, Picture1_);
    connect(setCard, &QPushButton::clicked, this, [this] { 银行卡设置(); });
    lineBar->insertWidget(0, setCard);
}

bool frm报销单处理::editable() const
{
    const bool own = writer_.isEmpty() || writer_ == session_.user.CurrentUserCode;
    return own && (mode_ == claimModeNew || mode_ == claimModeRefill || mode_ == claimModeStored);
}

void frm报销单处理::applyEditable()
{
    const bool on = editable();
    for (QWidget* w : std::initializer_list<QWidget*>{category_, date_, claimant_, budget_, nonBudget_, cash_, bank_,
                                                      cardNo_, cardBank_, payeeUnit_, payeeBank_, payeeAccount_,
                                                      cmdDeleteLine_, cmdSubject_, cmdSave_})
        w->setEnabled(on);
    const bool stored = on && mode_ == claimModeStored;
    cmdSubmit_->setEnabled(stored);
    cmdVoid_->setEnabled(stored);
    const bool own = writer_ == session_.user.CurrentUserCode;
    cmdRefill_->setVisible(own && (mode_ == statusName(ClaimStatus::NotApproved)
                                   || mode_ == statusName(ClaimStatus::CashierRefused)));
    notOwn_->setText(own || writer_.isEmpty() ? QString() : u"非本人报销单  "_s + writer_);
}

void frm报销单处理::新报销单()
{
    mode_ = claimModeNew;
    claimId_ = 0;
    writer_.clear();
    refillSources_.clear();
    number_->setText(u"【保存时自动生成】"_s);
    category_->setCurrentIndex(-1);
    date_->setDate(session_.clock().today());
    claimant_->setEditText(session_.user.CurrentUserName);
    budget_->setChecked(true);
    cash_->setChecked(true);
    for (QLineEdit* e : {cardNo_, cardBank_, payeeUnit_, payeeBank_, payeeAccount_})
        e->clear();
    try {
        if (const auto card = service_.reimbursementCard(session_.user.CurrentUserCode)) {
            cardBank_->setText(card->bank);
            cardNo_->setText(card->cardNo);
            cardBank_->setProperty("stored", card->bank);
            cardNo_->setProperty("stored", card->cardNo);
        }
    } catch (const platform::AppError& e) {
        fail(e);
    }
    MSFlexGrid5_->setRows(1);
    addEntryRow();
    updateTotals();
    applyEditable();
    Picture1_->show();
    Picture8_->setEnabled(false);
    Picture11_->setEnabled(false);
}

void frm报销单处理::报销单显示(const ClaimSummary& c, ClaimStatus from)
{
    mode_ = statusName(from);
    claimId_ = c.id;
    writer_ = c.writer;
    refillSources_.clear();
    number_->setText(c.number);
    category_->setCurrentText(c.category);
    date_->setDate(c.date);
    claimant_->setEditText(c.claimant);
    (c.type == u"预算"_s ? budget_ : nonBudget_)->setChecked(true);
    (c.payment == u"现金"_s ? cash_ : bank_)->setChecked(true);
    cardNo_->setText(c.cardNo);
    cardBank_->setText(c.cardBank);
    payeeUnit_->setText(c.payeeUnit);
    payeeBank_->setText(c.payeeBank);
    payeeAccount_->setText(c.payeeAccount);
    刷新报销单详细(c.id);
    applyEditable();
    Picture1_->show();
    Picture8_->setEnabled(false);
    Picture11_->setEnabled(false);
}

void frm报销单处理::刷新报销单详细(qint64 claimId)
{
    MSFlexGrid5_->setRows(1);
    Frame2_->hide();
    try {
        int r = 1;
        for (const ClaimLine& l : service_.lines(claimId)) {
            MSFlexGrid5_->setRows(r + 1);
            const QStringList cells{QString::number(r), l.summary, l.subject, l.subjectName, l.amount.toText(),
                                    l.tax, l.hasDocuments ? u"附件"_s : QString(), u"余额"_s,
                                    QString::number(l.id)};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid5_->setTextMatrix(r, c, cells[c]);
            ++r;
        }
    } catch (const platform::AppError& e) {
        fail(e);
    }
    if (editable() || mode_ == claimModeStored)
        addEntryRow();
    updateTotals();
}

void frm报销单处理::addEntryRow()
{
    const int r = MSFlexGrid5_->rows();
    MSFlexGrid5_->setRows(r + 1);
    MSFlexGrid5_->setTextMatrix(r, 0, QString::number(r));
}

void frm报销单处理::updateTotals()
{
    Money sum;
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r)
        sum += Money::fromText(MSFlexGrid5_->textMatrix(r, 4));
    total_->setText(u"合计：%1"_s.arg(sum.toText()));
}

void frm报销单处理::MSFlexGrid5_Click()
{
    const int row = MSFlexGrid5_->row();
    const int col = MSFlexGrid5_->col();
    if (row < 1)
        return;
    const qint64 line = MSFlexGrid5_->textMatrix(row, claimLinesKeyCol).toLongLong();
    if (col == 6) {
        if (line == 0) {
            session_.messages().plain(this, u"请先保存报销单"_s);
            return;
        }
        ClaimAttachmentHandOver h;
        h.mode = editable() && mode_ == claimModeStored ? AttachmentMode::Editable : AttachmentMode::ReadOnly;
        h.lineId = line;
        h.claimId = claimId_;
        openClaimAttachments(session_, this, h, true);
        刷新报销单详细(claimId_);
        return;
    }
    if (col == 7) {
        科目预算余额显示(row);
        return;
    }
    if (!editable() || (col != 1 && col != 4 && col != 5))
        return;
    cellEditor_->setText(MSFlexGrid5_->textMatrix(row, col));
    cellEditor_->show();
    cellEditor_->selectAll();
    cellEditor_->setFocus();
}

void frm报销单处理::报销科目浏览()
{
    if (!editable() || MSFlexGrid5_->row() < 1)
        return;
    if (category_->currentIndex() < 0) {
        session_.messages().plain(this, claimTexts::categoryRequired);
        return;
    }
    auto* picker = dynamic_cast<frm报销财务科目浏览*>(session_.windows().instance(u"frm报销财务科目浏览"_s, this));
    if (!picker)
        return;
    SubjectPickerHandOver h;
    h.deptCode = session_.user.CurrentDeptCode;
    h.year = QString::number(date_->date().year());
    h.budget = budget_->isChecked();
    h.category = category_->currentText();
    h.currentCode = MSFlexGrid5_->textMatrix(MSFlexGrid5_->row(), 2);
    h.choose = [this](const QString& code, const QString& name) { 设置科目(code, name); };
    picker->setHandOver(h);
    picker->setWindowFlag(Qt::Dialog);
    picker->setWindowModality(Qt::ApplicationModal);
    picker->show();
}

void frm报销单处理::科目预算余额显示(int row)
{
    const QString subject = MSFlexGrid5_->textMatrix(row, 2);
    if (subject.isEmpty()) {
        session_.messages().info(this, u"没有可以查看的科目代码,请重新输入!"_s);
        return;
    }
    try {
        BudgetBalanceService budget(session_.db());
        const QDate d = date_->date();
        const QString dept = session_.user.CurrentDeptCode;
        const QString plan = budget.planFor(dept, d.year(), subject);
        txtMoney_->setText(u" "_s + budget.balanceText(plan, subject, d.year(), d.month(), dept) + u" 元"_s);
        Frame2_->show();
        Frame2_->raise();
    } catch (const platform::AppError& e) {
        fail(e);
    }
}

void frm报销单处理::银行卡设置()
{
    const BankCard card{cardBank_->text(), cardNo_->text()};
    // Only the user's own card is offered for storing, and only when it was changed.
    const bool own = claimant_->currentText() == session_.user.CurrentUserName;
    if (!own || (card.bank == cardBank_->property("stored").toString()
                 && card.cardNo == cardNo_->property("stored").toString()))
        return;
    if (session_.messages().show(this, {u"是否要保存您刚才输入的银行卡信息？"_s, platform::Icon::None,
                                        platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return;
    try {
        service_.storeOwnCard(card);
    } catch (const platform::RuleError& e) {
        session_.messages().plain(this, e.description());
    } catch (const platform::AppError& e) {
        fail(e);
    }
}

void frm报销单处理::刷新对方帐号()
{
    MSFlexGrid3_->setRows(1);
    try {
        int r = 1;
        for (const PayeeAccount& p : service_.payees()) {
            MSFlexGrid3_->setRows(r + 1);
            const QStringList cells{QString::number(r), p.unit, p.bank, p.account, QString::number(p.id)};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid3_->setTextMatrix(r, c, cells[c]);
            ++r;
        }
    } catch (const platform::AppError& e) {
        fail(e);
    }
}

void frm报销单处理::对方帐号编辑(int row, int col, const QString& text)
{
    if (row < 1 || row >= MSFlexGrid3_->rows() || col < 1 || col > 3)
        return;
    MSFlexGrid3_->setTextMatrix(row, col, text);
    MSFlexGrid3_->setTextMatrix(row, 0, u"*"_s);
}

void frm报销单处理::Command12_Click()
{
    const int last = MSFlexGrid3_->rows() - 1;
    if (last >= 1 && MSFlexGrid3_->textMatrix(last, 4).isEmpty())
        return;   // one unsaved row at the most
    MSFlexGrid3_->setRows(last + 2);
    MSFlexGrid3_->setRow(last + 1);
    MSFlexGrid3_->setCol(1);
}

void frm报销单处理::Command13_Click()
{
    QList<PayeeAccount> changed;
    QList<int> rows;
    for (int r = 1; r < MSFlexGrid3_->rows(); ++r) {
        if (MSFlexGrid3_->textMatrix(r, 0) != u"*"_s)
            continue;
        changed << PayeeAccount{MSFlexGrid3_->textMatrix(r, 4).toLongLong(), MSFlexGrid3_->textMatrix(r, 1),
                                MSFlexGrid3_->textMatrix(r, 2), MSFlexGrid3_->textMatrix(r, 3)};
        rows << r;
    }
    if (changed.isEmpty())
        return;
    int failed = -1;
    try {
        service_.savePayees(changed, &failed);
    } catch (const platform::RuleError& e) {
        if (failed >= 0)
            MSFlexGrid3_->setRow(rows.at(failed));
        session_.messages().plain(this, e.description());
        return;
    } catch (const platform::AppError& e) {
        fail(e);
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        MSFlexGrid3_->setTextMatrix(rows.at(i), 4, QString::number(changed.at(i).id));
        MSFlexGrid3_->setTextMatrix(rows.at(i), 0, QString::number(rows.at(i)));
    }
}

void frm报销单处理::Command14_Click()
{
    const int row = MSFlexGrid3_->row();
    if (row < 1 || row >= MSFlexGrid3_->rows())
        return;
    if (session_.messages().show(this, {u"确认删除"_s + MSFlexGrid3_->textMatrix(row, 1) + u"的银行账户信息?"_s,
                                        platform::Icon::None, platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return;
    const qint64 id = MSFlexGrid3_->textMatrix(row, 4).toLongLong();
    try {
        if (id != 0)
            service_.deletePayee(id);
    } catch (const platform::AppError& e) {
        fail(e);
        return;
    }
    MSFlexGrid3_->removeItem(row);
    // Rows after it take their new numbers; unsaved marks stay.
    for (int r = row; r < MSFlexGrid3_->rows(); ++r)
        if (MSFlexGrid3_->textMatrix(r, 0) != u"*"_s)
            MSFlexGrid3_->setTextMatrix(r, 0, QString::number(r));
}

void frm报销单处理::MSFlexGrid3_DblClick()
{
    const int row = MSFlexGrid3_->row();
    if (row < 1 || row >= MSFlexGrid3_->rows())
        return;
    payeeUnit_->setText(MSFlexGrid3_->textMatrix(row, 1));
    payeeBank_->setText(MSFlexGrid3_->textMatrix(row, 2));
    payeeAccount_->setText(MSFlexGrid3_->textMatrix(row, 3));
}

void frm报销单处理::设置科目(const QString& code, const QString& name)
{
    const int row = MSFlexGrid5_->row();
    if (!editable() || row < 1)
        return;
    MSFlexGrid5_->setTextMatrix(row, 2, code);
    MSFlexGrid5_->setTextMatrix(row, 3, name);
    if (row == MSFlexGrid5_->rows() - 1)
        addEntryRow();
}

void frm报销单处理::删除明细()
{
    const int row = MSFlexGrid5_->row();
    if (!editable() || row < 1 || MSFlexGrid5_->rows() <= 2)
        return;
    if (session_.messages().show(this, {u"确认要删除"_s + MSFlexGrid5_->textMatrix(row, 1) + u"这个报销内容"_s,
                                        platform::Icon::None, platform::Buttons::YesNo, {}})
        == platform::Answer::No)
        return;
    const qint64 line = MSFlexGrid5_->textMatrix(row, claimLinesKeyCol).toLongLong();
    try {
        if (line != 0 && !service_.deleteLine(line))
            return;
    } catch (const platform::AppError& e) {
        fail(e);
        return;
    }
    MSFlexGrid5_->removeItem(row);
    if (row - 1 < refillSources_.size())
        refillSources_.removeAt(row - 1);
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r)
        MSFlexGrid5_->setTextMatrix(r, 0, QString::number(r));
    updateTotals();
}

ClaimDraft frm报销单处理::draft() const
{
    ClaimDraft d;
    d.kind = mode_ == claimModeNew ? DraftKind::New : mode_ == claimModeRefill ? DraftKind::Refill : DraftKind::Stored;
    d.id = claimId_;
    d.category = category_->currentText();
    d.categoryChosen = category_->currentIndex() >= 0;
    for (const ExpenseCategory& c : categories_)
        if (c.name == d.category)
            d.taxSubject = c.taxSubject;
    d.date = date_->date();
    d.claimant = claimant_->currentText();
    d.budget = budget_->isChecked();
    d.cash = cash_->isChecked();
    d.cardNo = cardNo_->text();
    d.cardBank = cardBank_->text();
    d.payeeUnit = payeeUnit_->text();
    d.payeeBank = payeeBank_->text();
    d.payeeAccount = payeeAccount_->text();
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r)
        d.lines << ClaimLineDraft{MSFlexGrid5_->textMatrix(r, claimLinesKeyCol).toLongLong(),
                                  r - 1 < refillSources_.size() ? refillSources_.at(r - 1) : 0,
                                  MSFlexGrid5_->textMatrix(r, 1), MSFlexGrid5_->textMatrix(r, 2),
                                  MSFlexGrid5_->textMatrix(r, 4), MSFlexGrid5_->textMatrix(r, 5)};
    return d;
}

void frm报销单处理::凭证保存()
{
    saved_ = false;
    if (!editable()) {
        session_.messages().plain(this, claimTexts::notEditable);
        return;
    }
    const ClaimDraft d = draft();
    if (ClaimService::cardMissing(d)
        && session_.messages().show(this, {claimTexts::cardMissing, platform::Icon::Information,
                                           platform::Buttons::YesNo, {}})
               == platform::Answer::No)
        return;
    try {
        const SavedClaim s = service_.save(d);
        claimId_ = s.id;
        writer_ = session_.user.CurrentUserCode;
        number_->setText(s.number);
        mode_ = claimModeStored;
        refillSources_.clear();
        刷新报销单详细(s.id);
        刷新全部();
        报销单列表(ClaimStatus::New);
        applyEditable();
        saved_ = true;
    } catch (const platform::RuleError& e) {
        session_.messages().show(this, {e.description(), platform::Icon::Information, platform::Buttons::Ok, {}});
    } catch (const platform::AppError& e) {
        fail(e);
    }
}

void frm报销单处理::保存()
{
    凭证保存();
    if (saved_)
        session_.messages().plain(this, u"保存成功"_s);
}

void frm报销单处理::提交审批()
{
    凭证保存();
    if (saved_ && 提交检查(claimId_))
        报销单列表(ClaimStatus::New);
}

bool frm报销单处理::提交检查(qint64 claimId)
{
    if (claimId == 0) {
        session_.messages().plain(this, claimTexts::noClaim);
        return false;
    }
    try {
        const SubmitOutcome out = service_.submit(claimId);
        auto& m = session_.messages();
        switch (out.kind) {
        case SubmitOutcome::Submitted:
            刷新全部();
            返回列表();
            m.plain(this, u"提交成功"_s);
            return true;
        case SubmitOutcome::YearEnded: {
            const QString y = QString::number(out.claimYear);
            m.plain(this, y + u"年度预算已经结束，你不能提交"_s + y + u"的报销单！"_s);
            return false;
        }
        case SubmitOutcome::CrossYearNotDecember:
            m.plain(this, u"跨年度报销的报销日期必须在12月份内，请重新填写报销日期。"_s);
            return false;
        case SubmitOutcome::OverBudget:
            m.info(this, out.subject + u"科目所填金额超过预算余额,当前余额为"_s + out.balance);
            return false;
        case SubmitOutcome::AttachmentMismatch:
            m.info(this, u"第 %1 报销明细金额和附件金额不符, 不能提交审批!"_s.arg(out.line));
            return false;
        case SubmitOutcome::Refused:
            if (out.refusal == RouteRefusal::NoRule)
                m.info(this, u"未设置审批路径,不能提交审批!"_s);
            else if (out.refusal == RouteRefusal::NoHeadPost)
                m.plain(this, u"未设置"_s + session_.user.CurrentDeptName + u"的主管岗位，请核对\n\n目前你不能提交审批"_s);
            else if (out.refusal == RouteRefusal::RuleWithoutSteps)
                m.plain(this, u"审批路径未找到，无法提交"_s);
            else
                m.plain(this, claimTexts::notEditable);
            m.plain(this, u"提交失败"_s);
            return false;
        }
    } catch (const platform::AppError& e) {
        fail(e);
    }
    return false;
}

bool frm报销单处理::报销单作废(qint64 claimId)
{
    if (claimId == 0) {
        session_.messages().plain(this, claimTexts::noClaim);
        return false;
    }
    QString number;
    for (const ClaimSummary& c : lists_.value(int(ClaimStatus::New)))
        if (c.id == claimId)
            number = c.number;
    if (session_.messages().show(this, {u"确信要作废编号为"_s + number + u"的报销单吗?"_s, platform::Icon::None,
                                        platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return false;
    try {
        if (!service_.voidClaim(claimId)) {
            session_.messages().plain(this, claimTexts::notEditable);
            return false;
        }
    } catch (const platform::AppError& e) {
        fail(e);
        return false;
    }
    session_.messages().info(this, u"报销单作废处理完成!"_s);
    刷新全部();
    if (claimId == claimId_)
        返回列表();
    报销单列表(ClaimStatus::New);
    return true;
}

void frm报销单处理::重新填报()
{
    if (writer_ != session_.user.CurrentUserCode)
        return;
    mode_ = claimModeRefill;
    refillSources_.clear();
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r) {
        refillSources_ << MSFlexGrid5_->textMatrix(r, claimLinesKeyCol).toLongLong();
        MSFlexGrid5_->setTextMatrix(r, claimLinesKeyCol, QString());
    }
    claimId_ = 0;
    date_->setDate(session_.clock().today());
    applyEditable();
    session_.messages().plain(this, u"重新填报准备就绪"_s);
}

void frm报销单处理::凭证打印()
{
    if (claimId_ == 0) {
        session_.messages().plain(this, claimTexts::noClaim);
        return;
    }
    if (auto* voucher = session_.windows().instance(u"frm财务凭证打印"_s, this)) {
        voucher->setTag(u"报销单|"_s + QString::number(claimId_));
        voucher->setWindowModality(Qt::ApplicationModal);
        voucher->show();
    }
}

void frm报销单处理::返回列表()
{
    Picture1_->hide();
    cellEditor_->hide();
    Picture8_->setEnabled(true);
    Picture11_->setEnabled(true);
}

} // namespace claims
