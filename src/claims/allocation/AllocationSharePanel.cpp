#include "claims/allocation/AllocationSharePanel.h"

#include "claims/attachments/ClaimAttachmentService.h"
#include "platform/controls/UiHelpers.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::named;

namespace claims {

namespace {
// The columns of MSFlexGrid2; the last, hidden, shows the share's ID, which
// the row carries as its key.
enum class ShareCol { No, Department, Share, Amount, ClaimNumber, Key };
constexpr int column(ShareCol c) { return int(c); }
} // namespace

AllocationSharePanel::AllocationSharePanel(shell::Session& session, QWidget* parent)
    : QGroupBox(u"分摊信息"_s, parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description)
{
    setObjectName(u"Frame5"_s);
    auto box = [this](const QString& name) { return named(new QLineEdit(this), name); };
    auto* shares = new QHBoxLayout(this);
    auto* gridSide = new QVBoxLayout;
    MSFlexGrid2 = named(new platform::FlexGrid(this), u"MSFlexGrid2"_s);
    MSFlexGrid2->setCols(column(ShareCol::Key) + 1);
    MSFlexGrid2->setFixedCols(0);
    MSFlexGrid2->setRows(1);
    const QStringList titles{u"序"_s, u"部门"_s, u"分摊数量"_s, u"分摊金额"_s, u"报销单编号"_s, QString()};
    for (int c = 0; c < titles.size(); ++c) {
        MSFlexGrid2->setTextMatrix(0, c, titles[c]);
        MSFlexGrid2->setColAlignment(c, platform::gridAlign::centreCentre);
    }
    MSFlexGrid2->setColWidth(column(ShareCol::Key), 0);
    MSFlexGrid2->setColWidth(column(ShareCol::No), 450);   // a row's number
    connect(MSFlexGrid2, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { MSFlexGrid2_Click(row, col); });
    // A key typed on a share or an amount goes into the editor.
    MSFlexGrid2->setTypingOpens(
        [](int, int col) { return col == column(ShareCol::Share) || col == column(ShareCol::Amount); });
    // Another row chosen leaves the editor's cell, which took its text first.
    connect(MSFlexGrid2, &platform::FlexGrid::rowChosen, this, [this](int row) {
        if (row != editRow_)
            Text1->hide();
    });
    Text1 = named(new QLineEdit(MSFlexGrid2->viewport()), u"Text1"_s);
    Text1->hide();
    // An editor left as it was opened changes nothing (a listed figure stays
    // as stored); one typed into takes its text before the grid is read or
    // left.
    MSFlexGrid2->addCellEditor(Text1, [this] { return editorAsItsCell() || takeEditor(); });
    platform::onEnterKey(Text1, [this] { Text1_Enter(); });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (Text1->isVisible())
            widenColumn(editCol_, t);
    });
    // A scrolled grid carries the open editor along with its cell, the text
    // typed into it kept for the next action to take.
    connect(MSFlexGrid2->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { keepEditorOverItsCell(); });
    connect(MSFlexGrid2->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { keepEditorOverItsCell(); });
    gridSide->addWidget(MSFlexGrid2, 1);
    auto* totals = new QHBoxLayout;
    Text4 = box(u"Text4"_s);
    Text4->setReadOnly(true);
    Text3 = box(u"Text3"_s);
    Text3->setReadOnly(true);
    Command6 = named(new QPushButton(u"删除行"_s, this), u"Command6"_s);
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    totals->addWidget(new QLabel(u"分摊数合计"_s, this));
    totals->addWidget(Text4);
    totals->addWidget(new QLabel(u"分摊金额合计"_s, this));
    totals->addWidget(Text3);
    totals->addWidget(Command6);
    gridSide->addLayout(totals);
    auto* treeSide = new QVBoxLayout;
    TreeView1 = named(new common::DepartmentTree(session, this), u"TreeView1"_s);
    TreeView1->setShowsPosts(false);
    TreeView1->setHeaderHidden(true);
    platform::onNodeOpened(TreeView1, this, [this](QTreeWidgetItem* node) { TreeView1_DblClick(node); });
    treeSide->addWidget(TreeView1, 1);
    treeSide->addWidget(named(new QLabel(u"* 选择部门双击，将自动增加进左边列表"_s, this), u"Label10"_s));
    // The shares take the larger part: in the default main window their
    // columns stand whole beside the department tree.
    shares->addLayout(gridSide, 7);
    shares->addLayout(treeSide, 4);
}

void AllocationSharePanel::fillDepartments()
{
    TreeView1->refresh();
    TreeView1->expandAll();
}

void AllocationSharePanel::clear()
{
    MSFlexGrid2->setTextMatrix(0, column(ShareCol::Share), u"分摊数量"_s);
    MSFlexGrid2->setRows(1);
    Text1->hide();
    Text3->clear();
    Text4->clear();
    setEnabled(true);
}

void AllocationSharePanel::setShareTitle(const QString& mode)
{
    if (mode == allocation::byQuantity)
        MSFlexGrid2->setTextMatrix(0, column(ShareCol::Share), u"分摊数量"_s);
    else if (mode == allocation::byPercentage)
        MSFlexGrid2->setTextMatrix(0, column(ShareCol::Share), u"分摊比例(%)"_s);
}

void AllocationSharePanel::clearShares()
{
    for (int r = 1; r < MSFlexGrid2->rows(); ++r) {
        MSFlexGrid2->setTextMatrix(r, column(ShareCol::Share), {});
        MSFlexGrid2->setTextMatrix(r, column(ShareCol::Amount), {});
    }
    重算合计();
}

void AllocationSharePanel::showShares(const QList<ShareDraft>& shares)
{
    MSFlexGrid2->setRows(1);
    for (const ShareDraft& s : shares) {
        const int r = MSFlexGrid2->rows();
        MSFlexGrid2->setRows(r + 1);
        MSFlexGrid2->setRow(r);
        // The stored figures, held as stored: a share as a plain number
        // ("60", "33.3333"), a blank for Null; the amount "0.00".
        MSFlexGrid2->setTextMatrix(r, column(ShareCol::No), QString::number(r));
        MSFlexGrid2->setTextMatrix(r, column(ShareCol::Department), s.department);
        if (s.share)
            MSFlexGrid2->setCell(r, column(ShareCol::Share), plainNumberText(*s.share), QVariant::fromValue(*s.share));
        else
            MSFlexGrid2->setTextMatrix(r, column(ShareCol::Share), u" "_s);
        MSFlexGrid2->setFigure(r, column(ShareCol::Amount), s.amount);
        MSFlexGrid2->setTextMatrix(r, column(ShareCol::ClaimNumber), s.claimNumber.isEmpty() ? u" "_s : s.claimNumber);
        for (int c = column(ShareCol::No); c <= column(ShareCol::ClaimNumber); ++c) {
            widenColumn(c, MSFlexGrid2->textMatrix(r, c));
            MSFlexGrid2->widenColumnTo(r, c);   // whole with the view's own margins too
        }
        MSFlexGrid2->setTextMatrix(r, column(ShareCol::Key), QString::number(s.id));
        MSFlexGrid2->setRowKey(r, s.id);
    }
    重算合计();
}

QList<ShareDraft> AllocationSharePanel::shares() const
{
    QList<ShareDraft> out;
    // The figures the cells hold, listed or taken from the editor; a blank
    // share is none, a blank amount 0.
    for (int r = 1; r < MSFlexGrid2->rows(); ++r)
        out << ShareDraft{MSFlexGrid2->rowKey(r).toLongLong(),
                          MSFlexGrid2->textMatrix(r, column(ShareCol::Department)),
                          MSFlexGrid2->figure(r, column(ShareCol::Share)),
                          MSFlexGrid2->figure(r, column(ShareCol::Amount)).value_or(Money()),
                          MSFlexGrid2->textMatrix(r, column(ShareCol::ClaimNumber)).trimmed(),
                          MSFlexGrid2->cellEdited(r, column(ShareCol::Share)),
                          MSFlexGrid2->cellEdited(r, column(ShareCol::Amount))};
    return out;
}

void AllocationSharePanel::setShareIds(const QList<qint64>& ids)
{
    for (int i = 0; i < ids.size() && i + 1 < MSFlexGrid2->rows(); ++i) {
        MSFlexGrid2->setTextMatrix(i + 1, column(ShareCol::Key), QString::number(ids[i]));
        MSFlexGrid2->setRowKey(i + 1, ids[i]);
    }
}

void AllocationSharePanel::Command6_Click()
{
    Text1->hide();
    if (MSFlexGrid2->rows() <= 2) {
        MSFlexGrid2->setRows(1);
    } else if (MSFlexGrid2->row() >= 1) {
        MSFlexGrid2->removeItem(MSFlexGrid2->row());
        for (int r = 1; r < MSFlexGrid2->rows(); ++r)
            MSFlexGrid2->setTextMatrix(r, column(ShareCol::No), QString::number(r));
        MSFlexGrid2->setRow(MSFlexGrid2->rows() - 1);
    }
    重算合计();   // the totals follow the rows left
}

void AllocationSharePanel::MSFlexGrid2_Click(int row, int col)
{
    if (MSFlexGrid2->rows() < 2 || !editable())
        return;
    if (col != column(ShareCol::Share) && col != column(ShareCol::Amount)) {
        Text1->hide();
        return;
    }
    openEditor(row, col);
}

void AllocationSharePanel::openEditor(int row, int col)
{
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setCol(col);
    editRow_ = row;
    editCol_ = col;
    const QRect cell = MSFlexGrid2->visualRect(MSFlexGrid2->gridModel()->index(row, col));
    Text1->setGeometry(cell);
    Text1->setText(MSFlexGrid2->textMatrix(row, col).trimmed());
    Text1->show();
    Text1->selectAll();
    Text1->setFocus();
}

// Widens the column where the text needs more than the width it has of its
// own, the width it prints at: a column that gave up room to keep the others
// in view takes it back by itself as its texts grow, and a width it shows
// for the while is never made its own.
void AllocationSharePanel::widenColumn(int col, const QString& text)
{
    const int wanted = MSFlexGrid2->textWidth(text) + 90;
    if (wanted > MSFlexGrid2->printedWidth(col)) {
        MSFlexGrid2->setColWidth(col, wanted);
        keepEditorOverItsCell();
    }
}

void AllocationSharePanel::keepEditorOverItsCell()
{
    if (Text1->isVisible() && editRow_ >= 1 && editRow_ < MSFlexGrid2->rows())
        Text1->setGeometry(MSFlexGrid2->visualRect(MSFlexGrid2->gridModel()->index(editRow_, editCol_)));
}

void AllocationSharePanel::Text1_Enter()
{
    const int row = editRow_;
    const int col = editCol_;
    if (Text1->isHidden() || row < 1 || row >= MSFlexGrid2->rows() || !(editorAsItsCell() || takeEditor()))
        return;
    if (col == column(ShareCol::Share))
        openEditor(row, column(ShareCol::Amount));
    else if (col == column(ShareCol::Amount) && row < MSFlexGrid2->rows() - 1)
        openEditor(row + 1, column(ShareCol::Share));
    else
        Text1->hide();
}

bool AllocationSharePanel::editorAsItsCell() const
{
    return editRow_ >= 1 && editRow_ < MSFlexGrid2->rows()
        && Text1->text().trimmed() == MSFlexGrid2->textMatrix(editRow_, editCol_).trimmed();
}

// The editor's text into the cell it was opened on (wherever the grid's
// current cell went since), a share with the amount worked out from it. A
// text that is no figure is refused with the box's message, the editor
// staying open and nothing changing.
bool AllocationSharePanel::takeEditor()
{
    const int row = editRow_;
    const int col = editCol_;
    if (Text1->isHidden() || row < 1 || row >= MSFlexGrid2->rows())
        return true;
    // Full-width digits, as a Chinese input method types them, go into the
    // grid as the digits they are.
    if (const QString typed = platform::rt::asciiDigits(Text1->text()); typed != Text1->text())
        Text1->setText(typed);
    const bool blank = Text1->text().trimmed().isEmpty();
    Money typed;    // the figure the cell takes
    Money amount;   // a share's amount worked out from it
    try {
        if (col == column(ShareCol::Share)) {
            // The share's amount is worked out before anything goes into
            // the grid: one past the range leaves the row as it was.
            const ShareBasis b = basis_ ? basis_() : ShareBasis{};
            typed = blank ? Money() : platform::typedAmount(Text1->text(), allocation::notNumber);
            amount = shareAmount(b.byPercentage, b.amount, typedSheetFactor(b.unitPrice), typed);
        } else if (col == column(ShareCol::Amount) && !blank) {
            // A share's amount typed by hand has cents and nothing finer.
            typed = platform::typedCents(Text1->text(), allocation::notNumber);
        }
    } catch (const platform::AppError& e) {
        // Refused: the box keeps its text and the focus for a correction.
        errors_.show(e);
        Text1->setFocus();
        Text1->selectAll();
        return false;
    }
    // The cell shows the text as typed and holds its figure; a blank cell
    // holds none.
    if (blank)
        MSFlexGrid2->setTextMatrix(row, col, Text1->text());
    else
        MSFlexGrid2->setCell(row, col, Text1->text(), QVariant::fromValue(typed), true);
    if (col == column(ShareCol::Share))
        MSFlexGrid2->setFigure(row, column(ShareCol::Amount), amount, true);
    重算合计();
    return true;
}

void AllocationSharePanel::重算合计()
{
    Money shares, amounts;
    if (!errors_.run([&] {
        for (int r = 1; r < MSFlexGrid2->rows(); ++r) {
            // The figures the cells hold, stored or taken from the editor.
            shares += MSFlexGrid2->figure(r, column(ShareCol::Share)).value_or(Money());
            amounts += MSFlexGrid2->figure(r, column(ShareCol::Amount)).value_or(Money());
        }
    }))
        return;
    Text4->setText(shares.toText());
    Text3->setText(amounts.toText());
}

void AllocationSharePanel::TreeView1_DblClick(QTreeWidgetItem* node)
{
    if (!common::DepartmentTree::isDepartment(node) || !editable())
        return;
    const QString text = node->text(0);
    for (int r = 1; r < MSFlexGrid2->rows(); ++r) {
        if (MSFlexGrid2->textMatrix(r, column(ShareCol::Department)) == text) {
            s_.messages().info(this, u"您选择的部门在列表中已存在！"_s);
            return;
        }
    }
    const int r = MSFlexGrid2->rows();
    MSFlexGrid2->setRows(r + 1);
    MSFlexGrid2->setRow(r);
    MSFlexGrid2->setTextMatrix(r, column(ShareCol::No), QString::number(r));
    MSFlexGrid2->setTextMatrix(r, column(ShareCol::Department), text);
    widenColumn(column(ShareCol::Department), text);
    MSFlexGrid2->widenColumnTo(r, column(ShareCol::Department));
}

} // namespace claims
