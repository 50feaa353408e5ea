/*
 * Lists the stored payee accounts in a grid, lets the user edit them in place, and emits the
 * chosen row's unit, bank and account. One line edit floats over the grid, and editRow_ and
 * editCol_ say which cell it is on. Its text reaches the grid through editCell, which puts "*" in
 * the number column, and that mark is what saveRows and reload go by to find unsaved rows. listed_
 * holds, by account ID, the texts that go along with a save or a delete as what the user last saw.
 * Grid row 0 is the heading, so accounts start at row 1.
 */
#include "claims/entry/PayeeAccountPanel.h"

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

namespace claims {

namespace {
// The columns of MSFlexGrid3; the last, hidden, shows the account's ID, which
// the row carries as its key.
enum class PayeeCol { No, Unit, Bank, Account, Key };
// A scoped enum does not convert to int by itself, and the grid takes ints. The order of the
// enumerators is the order of the columns: No is 0, Unit to Account are 1 to 3, Key is 4.
constexpr int column(PayeeCol c) { return int(c); }
}

PayeeAccountPanel::PayeeAccountPanel(shell::Session& session, ClaimService& service, QWidget* parent)
    : QFrame(parent), session_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)),
      service_(service)
{
    setObjectName(u"Picture6"_s);
    auto* v = new QVBoxLayout(this);
    MSFlexGrid3_ = new platform::FlexGrid(this);
    MSFlexGrid3_->setObjectName(u"MSFlexGrid3"_s);
    MSFlexGrid3_->setCols(column(PayeeCol::Key) + 1);
    const QStringList heads{u"序"_s, u"对方单位"_s, u"开户银行"_s, u"银行帐号"_s, QString()};
    for (int c = 0; c < heads.size(); ++c) {
        MSFlexGrid3_->setTextMatrix(0, c, heads[c]);
        MSFlexGrid3_->setFixedAlignment(c, platform::gridAlign::centreCentre);
    }
    MSFlexGrid3_->setColWidth(column(PayeeCol::Key), 0);
    connect(MSFlexGrid3_, &platform::FlexGrid::doubleClicked, this, [this](int row, int) { choose(row); });
    // The cell editor lies over the cell; typing past the column's width widens it.
    Text12_ = platform::namedControl<QLineEdit>(MSFlexGrid3_->viewport(), u"Text12"_s);
    // Hidden means that no cell is being edited. The checks use isHidden() because it tells of
    // this widget's own state, even while the whole panel is not on screen.
    Text12_->hide();
    connect(Text12_, &QLineEdit::textChanged, this, &PayeeAccountPanel::widenForEditor);
    connect(MSFlexGrid3_, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { placeEditor(row, col); });
    MSFlexGrid3_->setTypingOpens(
        [](int, int col) { return col >= column(PayeeCol::Unit) && col <= column(PayeeCol::Account); });
    // Another row chosen leaves the editor's cell, which took its text first.
    connect(MSFlexGrid3_, &platform::FlexGrid::rowChosen, this, [this](int row) {
        if (row != editRow_)
            Text12_->hide();
    });
    // What the editor shows is what the book saves, Enter or not.
    MSFlexGrid3_->addCellEditor(Text12_, [this] {
        // Unchanged text is not stored, because editCell marks the row "*" whatever the text, and
        // a row merely visited would then count as unsaved.
        if (editRow_ >= 1 && editRow_ < MSFlexGrid3_->rows()
            && Text12_->text() != MSFlexGrid3_->textMatrix(editRow_, editCol_))
            editCell(editRow_, editCol_, Text12_->text());
        return true;
    });
    // Enter stores the editor's cell and moves right; in the account column it saves.
    platform::onEnterKey(Text12_, [this] {
        const int row = editRow_;
        const int col = editCol_;
        // While the editor is hidden, editRow_ and editCol_ still name the last cell it was on, so
        // Enter must not act on them.
        if (Text12_->isHidden() || row < 1 || row >= MSFlexGrid3_->rows())
            return;
        editCell(row, col, Text12_->text());
        // From Unit (1) Enter opens Bank (2), and from Bank it opens Account (3). In Account there
        // is nothing to the right, and the save takes in all marked rows, not just this one.
        if (col < column(PayeeCol::Account)) {
            placeEditor(row, col + 1);
            return;
        }
        Text12_->hide();
        saveRows();
    });
    auto* bar = new QHBoxLayout;
    const QStringList captions{u"新增"_s, u"保存"_s, u"删除"_s, u"退出"_s, u"选择"_s};
    const QStringList names{u"Command12"_s, u"Command13"_s, u"Command14"_s, u"Command15"_s, u"Command1"_s};
    // The three lists go together by index: captions[k], names[k] and actions[k] make one button,
    // so an entry added to one must be added to all, and the loop's bound raised.
    const QList<void (PayeeAccountPanel::*)()> actions{&PayeeAccountPanel::addRow, &PayeeAccountPanel::saveRows,
                                                       &PayeeAccountPanel::deleteRow, &PayeeAccountPanel::leave,
                                                       &PayeeAccountPanel::chooseRow};
    for (int k = 0; k < 5; ++k) {
        auto* b = platform::named(new QPushButton(captions[k], this), names[k]);
        connect(b, &QPushButton::clicked, this, actions[k]);
        bar->addWidget(b);
        // The first button is kept because its caption switches between 新增 and 取消, and addRow
        // reads the caption to decide what to do.
        if (k == 0)
            Command12_ = b;
    }
    auto* hint = new QLabel(u"***双击序号列选定***"_s, this);
    hint->setObjectName(u"Label1(17)"_s);
    v->addWidget(MSFlexGrid3_);
    v->addWidget(hint);
    v->addLayout(bar);
    reload();
}

// Opens the editor on one cell of columns 1 to 3, loaded with the cell's text. Any other cell only
// closes it, the heading and the number column included.
void PayeeAccountPanel::placeEditor(int row, int col)
{
    if (row < 1 || row >= MSFlexGrid3_->rows() || col < column(PayeeCol::Unit) || col > column(PayeeCol::Account)) {
        Text12_->hide();
        return;
    }
    MSFlexGrid3_->setRow(row);
    MSFlexGrid3_->setCol(col);
    // Set before setText below, whose textChanged signal runs widenForEditor, which works on this
    // cell.
    editRow_ = row;
    editCol_ = col;
    // A row without a key has never been stored, so while the editor is on it the button offers to
    // drop it.
    Command12_->setText(!MSFlexGrid3_->rowKey(row).isValid() ? u"取消"_s : u"新增"_s);
    const QModelIndex cell = MSFlexGrid3_->model()->index(row, col);
    // Scrolling comes first: visualRect gives the cell's place in the viewport as scrolled at that
    // moment.
    MSFlexGrid3_->scrollTo(cell);
    Text12_->setGeometry(MSFlexGrid3_->visualRect(cell));
    platform::limitToColumn(Text12_, u"银行帐号"_s, payeeAccountColumn(col));
    Text12_->setText(MSFlexGrid3_->textMatrix(row, col));
    Text12_->show();
    Text12_->raise();
    Text12_->selectAll();
    Text12_->setFocus();
}

// The column only ever grows here. With a text measuring 1000, needed is 1090: a column of 1200
// stays as it is, one of 1050 is widened to 1090.
void PayeeAccountPanel::widenForEditor(const QString& text)
{
    const int col = editCol_;
    // editCol_ is -1 until a cell has been opened for the first time.
    if (col < 0)
        return;
    const int needed = MSFlexGrid3_->textWidth(text) + 90;
    if (needed <= MSFlexGrid3_->colWidth(col))
        return;
    MSFlexGrid3_->setColWidth(col, needed);
    // The cell's rectangle has changed with the column, so the editor is laid over it again.
    Text12_->setGeometry(MSFlexGrid3_->visualRect(MSFlexGrid3_->model()->index(editRow_, col)));
}

// The stored accounts as they are now, other stations' changes included.
// Rows changed here and not saved yet keep what the user typed, and their
// mark: a stored account's row in its place, a new row after the stored.
void PayeeAccountPanel::reload()
{
    // Text still in the editor goes into its row first, so that the row carries the mark and is
    // collected below. The editor then closes because the rows under it are rebuilt.
    if (!Text12_->isHidden()) {
        if (editRow_ >= 1 && editRow_ < MSFlexGrid3_->rows()
            && Text12_->text() != MSFlexGrid3_->textMatrix(editRow_, editCol_))
            editCell(editRow_, editCol_, Text12_->text());
        Text12_->hide();
    }
    struct Unsaved {
        QVariant key;
        QStringList cells;   // 对方单位, 开户银行, 银行帐号
    };
    QList<Unsaved> unsaved;
    for (int r = 1; r < MSFlexGrid3_->rows(); ++r)
        if (MSFlexGrid3_->textMatrix(r, column(PayeeCol::No)) == u"*"_s)
            unsaved << Unsaved{MSFlexGrid3_->rowKey(r),
                               {MSFlexGrid3_->textMatrix(r, column(PayeeCol::Unit)),
                                MSFlexGrid3_->textMatrix(r, column(PayeeCol::Bank)),
                                MSFlexGrid3_->textMatrix(r, column(PayeeCol::Account))}};
    // Only the heading stays. The unsaved rows are already copied, so they come back below even if
    // reading the accounts fails.
    MSFlexGrid3_->setRows(1);
    errors_.run([&] {
        // An unsaved change keeps the account as it was listed when the
        // change was typed: what its saving must still find.
        QHash<qint64, PayeeTexts> listed;
        for (const Unsaved& u : unsaved)
            if (const qint64 id = u.key.toLongLong(); u.key.isValid() && listed_.contains(id))
                listed.insert(id, listed_.value(id));
        int r = 1;
        for (const PayeeAccount& p : service_.payees()) {
            MSFlexGrid3_->setRows(r + 1);
            const QStringList cells{QString::number(r), p.unit, p.bank, p.account, QString::number(p.id)};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid3_->setTextMatrix(r, c, cells[c]);
            MSFlexGrid3_->setRowKey(r, p.id);
            // An entry carried over wins over the fresh one. If account 7 was listed as A, was
            // changed here and now holds B from another station, A stays in listed, and saving the
            // row passes A along.
            if (!listed.contains(p.id) && p.listed)
                listed.insert(p.id, *p.listed);
            ++r;
        }
        // Replaced only after the whole read succeeded; on a failure the former texts stay for the
        // unsaved rows.
        listed_ = listed;
    });
    for (const Unsaved& u : unsaved) {
        int row = 1;
        // Ends at rows() when nothing matches: for a new row, which has no key, and for an account
        // no longer in the list. Such a row is appended, the latter with its key, so that it keeps
        // its ID.
        while (row < MSFlexGrid3_->rows() && !(u.key.isValid() && MSFlexGrid3_->rowKey(row) == u.key))
            ++row;
        if (row == MSFlexGrid3_->rows()) {
            MSFlexGrid3_->setRows(row + 1);
            if (u.key.isValid()) {
                MSFlexGrid3_->setRowKey(row, u.key);
                MSFlexGrid3_->setTextMatrix(row, column(PayeeCol::Key), u.key.toString());
            }
        }
        // Going through editCell puts the "*" back. Grid columns 1 to 3 map to cells 0 to 2.
        for (int c = column(PayeeCol::Unit); c <= column(PayeeCol::Account); ++c)
            editCell(row, c, u.cells.at(c - column(PayeeCol::Unit)));
    }
}

// The one way in for typed text. It ignores cells outside columns 1 to 3, and the mark takes the
// place of the row number until a save or a reload writes the number again.
void PayeeAccountPanel::editCell(int row, int col, const QString& text)
{
    if (row < 1 || row >= MSFlexGrid3_->rows() || col < column(PayeeCol::Unit) || col > column(PayeeCol::Account))
        return;
    MSFlexGrid3_->setTextMatrix(row, col, text);
    MSFlexGrid3_->setTextMatrix(row, column(PayeeCol::No), u"*"_s);
}

// "新增" appends the one unsaved row and opens its first cell; "取消" drops
// it again, unless it is the only row.
void PayeeAccountPanel::addRow()
{
    const int last = MSFlexGrid3_->rows() - 1;
    if (Command12_->text() == u"取消"_s) {
        if (last > 1 && !MSFlexGrid3_->rowKey(last).isValid()) {
            MSFlexGrid3_->removeItem(last);
            Command12_->setText(u"新增"_s);
        }
        Text12_->hide();
        return;
    }
    // A last row without a key is reused, so there is at most one empty new row. With three stored
    // accounts rows() is 4 and last is 3, so the grid grows to 5 rows and row 4 is opened.
    if (last < 1 || MSFlexGrid3_->rowKey(last).isValid())
        MSFlexGrid3_->setRows(last + 2);
    placeEditor(MSFlexGrid3_->rows() - 1, 1);
}

void PayeeAccountPanel::leave()
{
    Text12_->hide();
    hide();
}

// Sends all marked rows to the service in one call. rows runs parallel to changed and remembers
// which grid row each account came from.
void PayeeAccountPanel::saveRows()
{
    QList<PayeeAccount> changed;
    QList<int> rows;
    for (int r = 1; r < MSFlexGrid3_->rows(); ++r) {
        if (MSFlexGrid3_->textMatrix(r, column(PayeeCol::No)) != u"*"_s)
            continue;
        // A new row has no key, which converts to 0.
        const qint64 id = MSFlexGrid3_->rowKey(r).toLongLong();
        const auto listed = listed_.constFind(id);
        changed << PayeeAccount{id,
                                MSFlexGrid3_->textMatrix(r, column(PayeeCol::Unit)),
                                MSFlexGrid3_->textMatrix(r, column(PayeeCol::Bank)),
                                MSFlexGrid3_->textMatrix(r, column(PayeeCol::Account)),
                                listed != listed_.constEnd() ? std::optional(*listed) : std::nullopt};
        rows << r;
    }
    if (changed.isEmpty())
        return;
    // An index into changed, not a grid row. With rows 2 and 5 marked, a failed of 1 leads to grid
    // row 5; -1 means that no row was named.
    int failed = -1;
    try {
        service_.savePayees(changed, &failed);
    } catch (const platform::RuleError& e) {
        // A refusal: the refused row is marked and its words shown.
        if (failed >= 0)
            MSFlexGrid3_->setRow(rows.at(failed));
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle())).show(e);
        return;
    } catch (const platform::AppError& e) {
        // Any other failure: the window's error box.
        errors_.show(e);
        return;
    }
    // Reached only when the save went through, so after a failure the rows keep their marks. The
    // IDs and listed texts are read back from changed, and the row number replaces the "*".
    for (int i = 0; i < rows.size(); ++i) {
        if (changed.at(i).listed)
            listed_.insert(changed.at(i).id, *changed.at(i).listed);
        MSFlexGrid3_->setRowKey(rows.at(i), changed.at(i).id);
        MSFlexGrid3_->setTextMatrix(rows.at(i), column(PayeeCol::Key), QString::number(changed.at(i).id));
        MSFlexGrid3_->setTextMatrix(rows.at(i), column(PayeeCol::No), QString::number(rows.at(i)));
    }
}

void PayeeAccountPanel::deleteRow()
{
    const int row = MSFlexGrid3_->row();
    if (row < 1 || row >= MSFlexGrid3_->rows())
        return;
    const QString unit = MSFlexGrid3_->textMatrix(row, column(PayeeCol::Unit));
    if (session_.messages().show(
            this, {u"确认删除"_s + unit + u"的银行账户信息?"_s, platform::Icon::None, platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return;
    const qint64 id = MSFlexGrid3_->rowKey(row).toLongLong();
    const auto listed = listed_.constFind(id);
    // A row with ID 0 was never stored, so it is taken out of the grid without asking the service.
    // If the service fails, both the row and its listed texts stay.
    if (!errors_.run([&] {
        if (id != 0)
            service_.deletePayee(id, listed != listed_.constEnd() ? std::optional(*listed) : std::nullopt);
    }))
        return;
    listed_.remove(id);
    MSFlexGrid3_->removeItem(row);
    // Rows after it take their new numbers; unsaved marks stay.
    for (int r = row; r < MSFlexGrid3_->rows(); ++r)
        if (MSFlexGrid3_->textMatrix(r, column(PayeeCol::No)) != u"*"_s)
            MSFlexGrid3_->setTextMatrix(r, column(PayeeCol::No), QString::number(r));
}

void PayeeAccountPanel::chooseRow()
{
    choose(MSFlexGrid3_->row());
}

// Emits what the grid shows, so a row changed but not saved is handed over as changed. A
// double-click on the heading is ignored.
void PayeeAccountPanel::choose(int row)
{
    if (row < 1 || row >= MSFlexGrid3_->rows())
        return;
    Text12_->hide();
    emit chosen(MSFlexGrid3_->textMatrix(row, column(PayeeCol::Unit)),
                MSFlexGrid3_->textMatrix(row, column(PayeeCol::Bank)),
                MSFlexGrid3_->textMatrix(row, column(PayeeCol::Account)));
}

} // namespace claims
