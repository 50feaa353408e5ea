#include "claims/allocation/AllocationPayeeBook.h"

#include "platform/controls/UiHelpers.h"
#include "claims/entry/ClaimService.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "shell/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::named;

namespace claims {

namespace {
// The columns of MSFlexGrid3; the last, hidden, shows the account's ID, which
// the row carries as its key.
enum class PayeeBookCol { No, Unit, Bank, Account, Key };
constexpr int column(PayeeBookCol c) { return int(c); }
}

AllocationPayeeBook::AllocationPayeeBook(shell::Session& session, Pick pick, QWidget* parent)
    : QFrame(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      pick_(std::move(pick))
{
    setObjectName(u"Picture6"_s);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    auto* v = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"收款单位信息"_s, this));
    head->addStretch(1);
    head->addWidget(new QLabel(u"***双击序号列选定***"_s, this));
    v->addLayout(head);
    MSFlexGrid3 = named(new platform::FlexGrid(this), u"MSFlexGrid3"_s);
    MSFlexGrid3->setCols(column(PayeeBookCol::Key) + 1);
    MSFlexGrid3->setFixedCols(0);
    MSFlexGrid3->setRows(1);
    const QStringList titles{u"序"_s, u"对方单位"_s, u"开户银行"_s, u"银行帐号"_s, QString()};
    for (int c = 0; c < titles.size(); ++c)
        MSFlexGrid3->setTextMatrix(0, c, titles[c]);
    connect(MSFlexGrid3, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { MSFlexGrid3_Click(row, col); });
    // A key typed on a payee's unit, bank or account goes into the editor.
    MSFlexGrid3->setTypingOpens([](int, int col) { return !payeeAccountColumn(col).isEmpty(); });
    connect(MSFlexGrid3, &platform::FlexGrid::doubleClicked, this, [this](int row, int) { MSFlexGrid3_DblClick(row); });
    // Another row chosen leaves the editor's cell, which took its text first.
    connect(MSFlexGrid3, &platform::FlexGrid::rowChosen, this, [this](int row) {
        if (row != editRow_)
            Text12->hide();
    });
    Text12 = named(new QLineEdit(MSFlexGrid3->viewport()), u"Text12"_s);
    Text12->hide();
    // What the editor shows is what the book keeps, Enter or not.
    MSFlexGrid3->addCellEditor(Text12, [this] {
        if (editRow_ >= 1 && editRow_ < MSFlexGrid3->rows())
            MSFlexGrid3->setTextMatrix(editRow_, editCol_, Text12->text());
        return true;
    });
    platform::onEnterKey(Text12, [this] { Text12_Enter(); });
    v->addWidget(MSFlexGrid3, 1);
    auto* buttons = new QHBoxLayout;
    Command12 = named(new QPushButton(u"新增"_s, this), u"Command12"_s);
    auto* save = named(new QPushButton(u"确定"_s, this), u"Command13"_s);
    auto* drop = named(new QPushButton(u"删除"_s, this), u"Command14"_s);
    auto* close = named(new QPushButton(u"关闭"_s, this), u"Command15"_s);
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(drop, &QPushButton::clicked, this, [this] { Command14_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { hide(); });
    for (QPushButton* b : {Command12, save, drop, close})
        buttons->addWidget(b);
    v->addLayout(buttons);
    hide();
}

bool AllocationPayeeBook::newMode() const
{
    return Command12->text() == u"取消"_s;
}

void AllocationPayeeBook::fill()
{
    ClaimService service(s_.db(), s_.user, s_.clock());
    MSFlexGrid3->setRows(1);
    listed_.clear();
    for (const PayeeAccount& p : service.payees()) {
        if (p.listed)
            listed_.insert(p.id, *p.listed);
        const int r = MSFlexGrid3->rows();
        MSFlexGrid3->setRows(r + 1);
        const QStringList cells{QString::number(r), p.unit, p.bank, p.account, QString::number(p.id)};
        for (int c = 0; c < cells.size(); ++c) {
            MSFlexGrid3->setTextMatrix(r, c, cells[c]);
            if (c < column(PayeeBookCol::Key))
                MSFlexGrid3->widenColumnTo(r, c);
        }
        MSFlexGrid3->setRowKey(r, p.id);
    }
    MSFlexGrid3->setColWidth(column(PayeeBookCol::Key), 0);
    for (int c = 0; c < MSFlexGrid3->cols(); ++c)
        MSFlexGrid3->setColAlignment(c, platform::gridAlign::centreCentre);
}

void AllocationPayeeBook::openEditor(int row, int col)
{
    MSFlexGrid3->setRow(row);
    MSFlexGrid3->setCol(col);
    editRow_ = row;
    editCol_ = col;
    MSFlexGrid3->scrollTo(MSFlexGrid3->gridModel()->index(row, col));
    Text12->setGeometry(MSFlexGrid3->visualRect(MSFlexGrid3->gridModel()->index(row, col)));
    if (const QString column = payeeAccountColumn(col); !column.isEmpty())
        platform::limitToColumn(Text12, u"银行帐号"_s, column);
    Text12->setText(MSFlexGrid3->textMatrix(row, col));
    Text12->show();
    Text12->selectAll();
    Text12->setFocus();
}

void AllocationPayeeBook::MSFlexGrid3_Click(int row, int col)
{
    if (row < 1)
        return;
    if (!MSFlexGrid3->rowKey(row).isValid())
        Command12->setText(u"取消"_s);
    openEditor(row, col);
}

void AllocationPayeeBook::Text12_Enter()
{
    // The cell the editor was opened on, wherever the grid's current cell went since.
    const int row = editRow_;
    const int col = editCol_;
    if (Text12->isHidden() || row < 1 || row >= MSFlexGrid3->rows())
        return;
    MSFlexGrid3->setTextMatrix(row, col, Text12->text());
    if (col < column(PayeeBookCol::Account))
        openEditor(row, col + 1);
    else if (col == column(PayeeBookCol::Account))
        Command13_Click();
    else
        Text12->hide();
}

void AllocationPayeeBook::Command12_Click()
{
    if (newMode()) {
        Command12->setText(u"新增"_s);
        Text12->hide();
        return;
    }
    Command12->setText(u"取消"_s);
    openLastRow();
}

// The next account to enter: a new empty row where the last is saved (or
// there is none), else the unsaved last row at its first empty cell.
void AllocationPayeeBook::openLastRow()
{
    const int last = MSFlexGrid3->rows() - 1;
    if (last < 1 || MSFlexGrid3->rowKey(last).isValid()) {
        MSFlexGrid3->setRows(last + 2);
        MSFlexGrid3->setTextMatrix(last + 1, column(PayeeBookCol::No), QString::number(last + 1));
        openEditor(last + 1, column(PayeeBookCol::Unit));
        return;
    }
    int col = column(PayeeBookCol::Unit);
    while (col < column(PayeeBookCol::Key) && !MSFlexGrid3->textMatrix(last, col).isEmpty())
        ++col;
    openEditor(last, col);
}

void AllocationPayeeBook::Command13_Click()
{
    const int row = MSFlexGrid3->row();
    if (row < 1)
        return;
    if (MSFlexGrid3->textMatrix(row, column(PayeeBookCol::Unit)).isEmpty()) {
        s_.messages().plain(this, u"对方单位不能为空"_s);
        openEditor(row, column(PayeeBookCol::Unit));
        return;
    }
    if (!errors_.run([&] {
        ClaimService service(s_.db(), s_.user, s_.clock());
        // In new mode the row is stored as a further account; a stored one
        // only while it is as listed.
        const qint64 id = newMode() ? 0 : MSFlexGrid3->rowKey(row).toLongLong();
        const auto listed = listed_.constFind(id);
        QList<PayeeAccount> rows{PayeeAccount{id, MSFlexGrid3->textMatrix(row, column(PayeeBookCol::Unit)),
                                              MSFlexGrid3->textMatrix(row, column(PayeeBookCol::Bank)),
                                              MSFlexGrid3->textMatrix(row, column(PayeeBookCol::Account)),
                                              listed != listed_.constEnd() ? std::optional(*listed) : std::nullopt}};
        service.savePayees(rows, nullptr, ClaimService::PayeeCheck::UnitOnly);
        if (rows.first().listed)
            listed_.insert(rows.first().id, *rows.first().listed);
        MSFlexGrid3->setRowKey(row, rows.first().id);
        MSFlexGrid3->setTextMatrix(row, column(PayeeBookCol::Key), QString::number(rows.first().id));
        MSFlexGrid3->setTextMatrix(row, column(PayeeBookCol::No), QString::number(row));
    }))
        return;
    if (newMode()) {
        openLastRow();
    } else if (row == MSFlexGrid3->rows() - 1) {
        Text12->hide();
    } else {
        openEditor(row + 1, column(PayeeBookCol::Unit));
    }
}

void AllocationPayeeBook::Command14_Click()
{
    const int row = MSFlexGrid3->row();
    if (row < 1)
        return;
    const bool stored = MSFlexGrid3->rowKey(row).isValid();
    const qint64 id = MSFlexGrid3->rowKey(row).toLongLong();
    const auto listed = listed_.constFind(id);
    if (!errors_.run([&] {
        if (stored)
            ClaimService(s_.db(), s_.user, s_.clock())
                .deletePayee(id, listed != listed_.constEnd() ? std::optional(*listed) : std::nullopt);
    }))
        return;
    listed_.remove(id);
    Text12->hide();
    if (MSFlexGrid3->rows() > 2) {
        MSFlexGrid3->removeItem(row);
        for (int r = 1; r < MSFlexGrid3->rows(); ++r)
            MSFlexGrid3->setTextMatrix(r, column(PayeeBookCol::No), QString::number(r));
    } else {
        MSFlexGrid3->setRows(1);
    }
}

void AllocationPayeeBook::MSFlexGrid3_DblClick(int row)
{
    if (MSFlexGrid3->rows() < 2 || row < 1)
        return;
    if (pick_)
        pick_(MSFlexGrid3->textMatrix(row, column(PayeeBookCol::Unit)),
              MSFlexGrid3->textMatrix(row, column(PayeeBookCol::Bank)),
              MSFlexGrid3->textMatrix(row, column(PayeeBookCol::Account)));
    Text12->hide();
    hide();
}

} // namespace claims
