#include "claims/entry/ClaimLinesPanel.h"

#include "claims/accounts/BudgetBalanceService.h"
#include "platform/controls/UiHelpers.h"
#include "claims/attachments/ClaimAttachmentHandOver.h"
#include "claims/attachments/ClaimAttachmentService.h"
#include "claims/accounts/frm报销财务科目浏览.h"
#include "platform/core/AppError.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "common/ChineseAmount.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Money;

namespace claims {

namespace {

// The columns of MSFlexGrid5; the last, hidden, holds the line's key, which
// the row also carries.
enum class ClaimLineCol { No, Summary, Subject, SubjectName, Amount, Tax, Documents, Balance, Key };
constexpr int column(ClaimLineCol c) { return int(c); }
constexpr int claimLinesMaxRows = 8;     // the header and seven lines
// The design widths (twips) of the columns but the summary, which takes the
// rest of the grid's width.
const QList<std::pair<ClaimLineCol, int>> claimLineWidths{
    {ClaimLineCol::No, 450},      {ClaimLineCol::Subject, 1200}, {ClaimLineCol::SubjectName, 1800},
    {ClaimLineCol::Amount, 1200}, {ClaimLineCol::Tax, 1000},     {ClaimLineCol::Documents, 600},
    {ClaimLineCol::Balance, 600}};

// The amount editor takes digits and one point, and a figure pasted in a
// form a user writes it: "2,000.00" comes in as 2000.00, full-width digits
// as digits. Anything else is dropped, as a refused key is; a pasted text
// that is no such figure ("-5", "约60") is dropped with a word why.
class AmountEditorValidator : public QValidator {
public:
    AmountEditorValidator(QLineEdit* editor, std::function<void()> pasteRefused)
        : QValidator(editor), editor_(editor), pasteRefused_(std::move(pasteRefused))
    {
        // The text before an edit: the box holds the new one while it is judged.
        connect(editor, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    }
    State validate(QString& input, int& pos) const override
    {
        static const QRegularExpression plain(u"^\\d*\\.?\\d*$"_s);
        QString t = platform::rt::asciiDigits(input);
        if (t.contains(u',') && platform::rt::isNumeric(t))
            t = platform::rt::trimBlanks(t).remove(u',');
        if (!plain.match(t).hasMatch()) {
            // More than one character put in at once: a paste (or an input
            // method's word), not a key.
            if (platform::insertedText(shown_, input).length > 1 && pasteRefused_)
                QMetaObject::invokeMethod(editor_, pasteRefused_, Qt::QueuedConnection);
            return Invalid;
        }
        if (t != input) {
            pos = qBound(0, int(pos - (input.size() - t.size())), int(t.size()));
            input = t;
        }
        return Acceptable;
    }

private:
    QLineEdit* editor_;
    std::function<void()> pasteRefused_;
    QString shown_;
};

QPixmap claimDocumentsIcon(const QWidget* w)
{
    return platform::standardIcon(w, QStyle::SP_FileIcon).pixmap(16, 16);
}

QPixmap claimBalanceIcon(const QWidget* w)
{
    return platform::standardIcon(w, QStyle::SP_FileDialogInfoView).pixmap(16, 16);
}

} // namespace

ClaimLinesPanel::ClaimLinesPanel(shell::Session& session, ClaimService& service,
                                 std::function<ClaimLinesContext()> context, QWidget* parent)
    : QWidget(parent), session_(session),
      errors_(session.messages(), this, {platform::ErrorForm::Numbered, u"提示"_s}), service_(service),
      context_(std::move(context))
{
    setObjectName(u"ClaimLinesPanel"_s);
    auto* v = new QVBoxLayout(this);
    // The delete button stands left of the grid, level with the line it
    // deletes, and comes before the lines in the Tab order: Tab (or Right)
    // from it goes on to the lines, never to a button outside them.
    Picture4_ = platform::named(new QPushButton(u"×"_s, this), u"Picture4"_s);
    MSFlexGrid5_ = new platform::FlexGrid(this);
    MSFlexGrid5_->setObjectName(u"MSFlexGrid5"_s);
    MSFlexGrid5_->setCols(column(ClaimLineCol::Key) + 1);
    const QStringList heads{u"序"_s, u"摘要"_s, u"科目代码"_s, u"科目名称"_s, u"金额"_s, u"税额"_s, u"附件"_s,
                            u"余额"_s, QString()};
    using namespace platform::gridAlign;
    const QList<int> aligns{centreCentre, leftCentre, leftCentre, leftCentre, rightCentre, rightCentre,
                            centreCentre, centreCentre, leftCentre};
    for (int c = 0; c < heads.size(); ++c) {
        MSFlexGrid5_->setTextMatrix(0, c, heads[c]);
        MSFlexGrid5_->setColAlignment(c, aligns[c]);
        MSFlexGrid5_->setFixedAlignment(c, centreCentre);
    }
    MSFlexGrid5_->setColWidth(column(ClaimLineCol::Key), 0);
    // The number, subject, amount and icon columns as wide as what they
    // hold; the summary takes the rest of the grid's width.
    for (const auto& [c, twips] : claimLineWidths)
        MSFlexGrid5_->setColWidth(column(c), twips);
    // The amount and the tax widen to their figures (updateTotals): every
    // amount the database in use keeps reads whole, its margins included; a
    // figure wider still (none a user can store) shows cut, whole in its tip.
    for (const ClaimLineCol c : {ClaimLineCol::Amount, ClaimLineCol::Tax})
        MSFlexGrid5_->setWidthCap(column(c), MSFlexGrid5_->fittingWidthOf(platform::largestStoredAmount().toText()));
    MSFlexGrid5_->horizontalHeader()->setSectionResizeMode(column(ClaimLineCol::Summary), QHeaderView::Stretch);
    connect(MSFlexGrid5_, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { click(row, col); });
    // A key typed on a line's summary, amount or tax goes into its editor.
    MSFlexGrid5_->setTypingOpens([](int, int col) {
        return col == column(ClaimLineCol::Summary) || col == column(ClaimLineCol::Amount)
            || col == column(ClaimLineCol::Tax);
    });
    // Another line chosen leaves the tools of the line they were placed on.
    connect(MSFlexGrid5_, &platform::FlexGrid::rowChosen, this, [this](int row) {
        if (row != toolRow_)
            hideTools();
    });
    v->addWidget(MSFlexGrid5_, 1);
    Text1_ = platform::namedControl<QLineEdit>(MSFlexGrid5_->viewport(), u"Text1"_s);
    connect(Text1_, &QLineEdit::textChanged, this, &ClaimLinesPanel::editSummary);
    platform::limitToColumn(Text1_, u"报销单明细"_s, u"摘要"_s);
    platform::onEnterKey(Text1_, [this] { summaryEnter(); });
    // The summary editor is the grid's as the amount's is: an arrow out of it
    // moves from its cell, and its cell already holds what it shows.
    MSFlexGrid5_->addCellEditor(Text1_, [] { return true; });
    Text2_ = platform::namedControl<QLineEdit>(MSFlexGrid5_->viewport(), u"Text2"_s);
    Text2_->setValidator(new AmountEditorValidator(Text2_, [this] {
        session_.messages().show(this, {shell::digitsAndPointText, platform::Icon::None, platform::Buttons::Ok, {}});
    }));
    connect(Text2_, &QLineEdit::textChanged, this, &ClaimLinesPanel::editAmount);
    platform::onEnterKey(Text2_, [this] { amountEnter(); });
    // The cells follow their editors as they are typed into: Esc puts back
    // what the cell showed when its editor opened.
    Text1_->installEventFilter(this);
    Text2_->installEventFilter(this);
    // A figure the amount editor refuses (which its cell never took) stops
    // the save, the submission and a move to another cell, with the
    // editor's own message; one the cell holds is the save's to judge.
    MSFlexGrid5_->addCellEditor(Text2_, [this] {
        const bool amountCell = toolCol_ == column(ClaimLineCol::Amount) || toolCol_ == column(ClaimLineCol::Tax);
        return (toolRow_ >= 1 && toolRow_ < MSFlexGrid5_->rows() && amountCell
                && MSFlexGrid5_->textMatrix(toolRow_, toolCol_) == Text2_->text())
            || !amountRefused();
    });
    Command10_3_ = platform::named(new QPushButton(u"科目"_s, MSFlexGrid5_->viewport()), u"Command10(3)"_s);
    connect(Command10_3_, &QPushButton::clicked, this, &ClaimLinesPanel::pickSubject);

    auto* lineBar = new QHBoxLayout;
    Picture4_->setToolTip(u"删除"_s);
    Picture4_->setFixedSize(22, MSFlexGrid5_->verticalHeader()->defaultSectionSize() + 2);
    hideTools();
    v->setContentsMargins(Picture4_->width() + 2, 0, 0, 0);
    connect(Picture4_, &QPushButton::clicked, this, &ClaimLinesPanel::deleteLine);
    total_ = platform::named(new QLabel(u"￥0.00"_s, this), u"Label1(54)"_s);
    taxTotal_ = platform::named(new QLabel(u"￥0.00"_s, this), u"Label1(13)"_s);
    capitals_ = platform::named(new QLabel(u"总计：人民币（零圆）"_s, this), u"Label1(53)"_s);
    lineBar->addStretch();
    lineBar->addWidget(capitals_);
    lineBar->addWidget(total_);
    lineBar->addWidget(taxTotal_);
    v->addLayout(lineBar);

    // The budget balance of a line's subject: a small frame outside the
    // layout, laid over the 余额 cell that asked for it.
    Frame2_ = platform::named(new QFrame(this), u"Frame2"_s);
    Frame2_->setFrameShape(QFrame::Box);
    Frame2_->setAutoFillBackground(true);
    auto* frame = new QVBoxLayout(Frame2_);
    frame->setContentsMargins(4, 2, 4, 4);
    frame->setSpacing(2);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"对应科目预算金额"_s, Frame2_), 1);
    auto* closeBalance = platform::named(new QPushButton(u"×"_s, Frame2_), u"Label1(42)"_s);
    closeBalance->setFlat(true);
    closeBalance->setFixedSize(20, 20);
    connect(closeBalance, &QPushButton::clicked, Frame2_, &QWidget::hide);
    head->addWidget(closeBalance);
    frame->addLayout(head);
    auto* amount = new QHBoxLayout;
    amount->addWidget(platform::named(new QLabel(u"当前余额"_s, Frame2_), u"Label1(43)"_s));
    txtMoney_ = platform::namedControl<QLineEdit>(Frame2_, u"txtMoney"_s);
    txtMoney_->setReadOnly(true);
    txtMoney_->setMinimumWidth(txtMoney_->fontMetrics().horizontalAdvance(u" 000000000000.00 元 "_s));
    amount->addWidget(txtMoney_, 1);
    frame->addLayout(amount);
    Frame2_->adjustSize();
    Frame2_->hide();
}

// The balance frame's top-right corner on the top-right corner of the cell.
void ClaimLinesPanel::placeBalanceFrame(int row)
{
    const QRect cell = MSFlexGrid5_->visualRect(MSFlexGrid5_->model()->index(row, column(ClaimLineCol::Balance)));
    const QPoint topRight = MSFlexGrid5_->viewport()->mapTo(this, cell.topRight());
    Frame2_->adjustSize();
    Frame2_->move(topRight.x() + 1 - Frame2_->width(), topRight.y());
}

void ClaimLinesPanel::hideTools()
{
    keepKeysInGrid();
    toolRow_ = -1;
    toolCol_ = -1;
    Text1_->hide();
    Text2_->hide();
    Command10_3_->hide();
    Picture4_->hide();
}

// The delete button beside a line that holds a summary, a subject or an
// amount, while the claim can be edited.
void ClaimLinesPanel::placeDeleteButton(int row)
{
    if (!context_().editable || row < 1 || row >= MSFlexGrid5_->rows())
        return;
    if (MSFlexGrid5_->textMatrix(row, column(ClaimLineCol::Amount)).isEmpty()
        && MSFlexGrid5_->textMatrix(row, column(ClaimLineCol::Subject)).isEmpty()
        && MSFlexGrid5_->textMatrix(row, column(ClaimLineCol::Summary)).isEmpty())
        return;
    const QRect cell = MSFlexGrid5_->visualRect(MSFlexGrid5_->model()->index(row, column(ClaimLineCol::No)));
    const int top = MSFlexGrid5_->viewport()->mapTo(this, cell.topLeft()).y();
    Picture4_->move(0, top + (cell.height() - Picture4_->height()) / 2);
    Picture4_->show();
    Picture4_->raise();
}

void ClaimLinesPanel::setEditable(bool on)
{
    Picture4_->setEnabled(on);
    if (!on)
        hideTools();
}

void ClaimLinesPanel::startEmpty()
{
    typed_ = false;
    refillSources_.clear();
    listed_.clear();
    hideTools();
    Frame2_->hide();
    MSFlexGrid5_->setRows(1);
    figuresAtDesignWidths();
    addEntryRow();
    updateTotals();
}

void ClaimLinesPanel::figuresAtDesignWidths()
{
    for (const auto& [c, twips] : claimLineWidths)
        if (c == ClaimLineCol::Amount || c == ClaimLineCol::Tax)
            MSFlexGrid5_->setColWidth(column(c), twips);
}

void ClaimLinesPanel::reload(qint64 claimId)
{
    typed_ = false;
    refillSources_.clear();
    listed_.clear();
    MSFlexGrid5_->setRedraw(false);
    MSFlexGrid5_->setRows(1);
    figuresAtDesignWidths();
    Frame2_->hide();
    hideTools();
    const QPixmap documents = claimDocumentsIcon(this);
    const QPixmap balance = claimBalanceIcon(this);
    errors_.run([&] {
        int r = 1;
        for (const ClaimLine& l : service_.lines(claimId)) {
            MSFlexGrid5_->setRows(r + 1);
            const QStringList cells{QString::number(r), l.summary, l.subject, l.subjectName};
            for (int c = 0; c < cells.size(); ++c)
                MSFlexGrid5_->setTextMatrix(r, c, cells[c]);
            // The stored figures, held as stored; a Null tax shows 0.00 and
            // is 0.
            MSFlexGrid5_->setFigure(r, column(ClaimLineCol::Amount), l.amount);
            MSFlexGrid5_->setFigure(r, column(ClaimLineCol::Tax), l.tax.value_or(Money()));
            MSFlexGrid5_->setTextMatrix(r, column(ClaimLineCol::Key), QString::number(l.id));
            MSFlexGrid5_->setRowKey(r, l.id);
            MSFlexGrid5_->setCellPicture(r, column(ClaimLineCol::Documents), documents);
            MSFlexGrid5_->setCellPicture(r, column(ClaimLineCol::Balance), balance);
            listed_.insert(l.id, l);
            ++r;
        }
    });
    if (context_().editable && MSFlexGrid5_->rows() < claimLinesMaxRows)
        addEntryRow();
    MSFlexGrid5_->setRedraw(true);
    updateTotals();
}

void ClaimLinesPanel::keepAsRefill()
{
    typed_ = false;
    refillSources_.clear();
    listed_.clear();
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r) {
        refillSources_ << MSFlexGrid5_->rowKey(r).toLongLong();
        MSFlexGrid5_->setRowKey(r, {});
        MSFlexGrid5_->setTextMatrix(r, column(ClaimLineCol::Key), QString());
    }
    // The copy is written as a new claim is: with the empty row for entry
    // below its lines, which the save expects (a claim of one line is no
    // blank claim).
    if (MSFlexGrid5_->rows() < claimLinesMaxRows
        && !MSFlexGrid5_->textMatrix(MSFlexGrid5_->rows() - 1, column(ClaimLineCol::Summary)).isEmpty())
        addEntryRow();
}

void ClaimLinesPanel::clearSubjects()
{
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r) {
        MSFlexGrid5_->setTextMatrix(r, column(ClaimLineCol::Subject), QString());
        MSFlexGrid5_->setTextMatrix(r, column(ClaimLineCol::SubjectName), QString());
    }
}

bool ClaimLinesPanel::typedAndUnsaved() const
{
    if (!typed_)
        return false;
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r)
        for (const ClaimLineCol c : {ClaimLineCol::Summary, ClaimLineCol::Subject, ClaimLineCol::Amount,
                                     ClaimLineCol::Tax})
            if (!MSFlexGrid5_->textMatrix(r, column(c)).trimmed().isEmpty())
                return true;
    return false;
}

QList<ClaimLineDraft> ClaimLinesPanel::drafts() const
{
    // Each amount and tax cell holds its figure: one listed from the stored
    // line goes back as stored; one the user typed must be kept exactly by
    // the database in use (else the overflow error). A blank cell is none.
    auto figure = [this](int r, ClaimLineCol c) -> std::optional<Money> {
        const int col = column(c);
        if (const std::optional<Money> held = MSFlexGrid5_->figure(r, col))
            return MSFlexGrid5_->cellEdited(r, col) ? platform::storableAmount(*held) : *held;
        if (MSFlexGrid5_->textMatrix(r, col).trimmed().isEmpty())
            return std::nullopt;
        platform::throwOverflow();   // typed past the range of an amount: no figure was taken
    };
    QList<ClaimLineDraft> lines;
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r) {
        ClaimLineDraft l{MSFlexGrid5_->rowKey(r).toLongLong(),
                         r - 1 < refillSources_.size() ? refillSources_.at(r - 1) : 0,
                         MSFlexGrid5_->textMatrix(r, column(ClaimLineCol::Summary)),
                         MSFlexGrid5_->textMatrix(r, column(ClaimLineCol::Subject)),
                         figure(r, ClaimLineCol::Amount),
                         figure(r, ClaimLineCol::Tax),
                         false,
                         false,
                         std::nullopt};
        l.amountEdited = MSFlexGrid5_->cellEdited(r, column(ClaimLineCol::Amount));
        l.taxEdited = MSFlexGrid5_->cellEdited(r, column(ClaimLineCol::Tax));
        if (const auto listed = listed_.constFind(l.id); l.id != 0 && listed != listed_.constEnd())
            l.listed = *listed;
        lines << l;
    }
    return lines;
}

void ClaimLinesPanel::addEntryRow()
{
    const int r = MSFlexGrid5_->rows();
    MSFlexGrid5_->setRows(r + 1);
    MSFlexGrid5_->setTextMatrix(r, column(ClaimLineCol::No), QString::number(r));
}

// A text typed into the last row adds an empty row below it, up to seven lines.
void ClaimLinesPanel::growAfterEdit(int row, const QString& text)
{
    if (row == MSFlexGrid5_->rows() - 1 && !text.isEmpty() && row < claimLinesMaxRows - 1)
        addEntryRow();
}

void ClaimLinesPanel::updateTotals()
{
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r)
        for (const ClaimLineCol c : {ClaimLineCol::Amount, ClaimLineCol::Tax})
            MSFlexGrid5_->widenColumnTo(r, column(c));
    Money sum;
    Money tax;
    try {
        for (int r = 1; r < MSFlexGrid5_->rows(); ++r) {
            // The figures the cells hold, listed or typed.
            sum += MSFlexGrid5_->figure(r, column(ClaimLineCol::Amount)).value_or(Money());
            tax += MSFlexGrid5_->figure(r, column(ClaimLineCol::Tax)).value_or(Money());
        }
    } catch (const platform::AppError& e) {
        // An amount beyond the range: the totals stay as they were. The
        // error shows once when the totals leave the range, not again for
        // each key typed while they stay beyond it.
        if (!totalsOverflowShown_)
            errors_.show(e);
        totalsOverflowShown_ = true;
        return;
    }
    totalsOverflowShown_ = false;
    total_->setText(u"￥"_s + sum.toText());
    taxTotal_->setText(u"￥"_s + tax.toText());
    capitals_->setText(u"总计：人民币（"_s + common::AmountTextToChineseCapitals(sum.toText()) + u"）"_s);
}

void ClaimLinesPanel::placeOver(QWidget* tool, int row, int col)
{
    const QRect cell = MSFlexGrid5_->visualRect(MSFlexGrid5_->model()->index(row, col));
    tool->setGeometry(cell);
    tool->show();
    tool->raise();
    // The balance only informs: a cell the user goes on to edit under it
    // comes first, and the balance goes, as its × puts it away.
    if (Frame2_->isVisible()
        && Frame2_->geometry().intersects(QRect(tool->mapTo(this, QPoint(0, 0)), tool->size())))
        Frame2_->hide();
}

void ClaimLinesPanel::click(int row, int col)
{
    hideTools();
    if (row < 1 || row >= MSFlexGrid5_->rows())
        return;
    toolRow_ = row;
    toolCol_ = col;
    const qint64 line = MSFlexGrid5_->rowKey(row).toLongLong();
    const ClaimLinesContext at = context_();
    const bool editing = at.editable;
    if (col == column(ClaimLineCol::Documents)) {
        if (line == 0) {
            session_.messages().plain(this, u"请先保存报销单"_s);
            return;
        }
        ClaimAttachmentHandOver h;
        h.mode = at.documentsEditable ? AttachmentMode::Editable : AttachmentMode::ReadOnly;
        h.lineId = line;
        h.claimId = at.claimId;
        // The attachments change nothing the grid shows: the lines stay as
        // they are, unsaved edits included.
        openClaimAttachments(session_, this, h, true);
        return;
    }
    if (col == column(ClaimLineCol::Balance)) {
        showBalance(row);
        placeDeleteButton(row);
        return;
    }
    if (!editing)
        return;
    placing_ = true;
    if (col == column(ClaimLineCol::Summary)) {
        summaryBefore_ = MSFlexGrid5_->textMatrix(row, column(ClaimLineCol::Summary));
        Text1_->setText(summaryBefore_);
        placeOver(Text1_, row, column(ClaimLineCol::Summary));
        Text1_->selectAll();
        Text1_->setFocus();
    } else if (col == column(ClaimLineCol::Subject) || col == column(ClaimLineCol::SubjectName)) {
        MSFlexGrid5_->setCol(column(ClaimLineCol::SubjectName));
        toolCol_ = column(ClaimLineCol::SubjectName);
        const QRect cell =
            MSFlexGrid5_->visualRect(MSFlexGrid5_->model()->index(row, column(ClaimLineCol::SubjectName)));
        QPushButton* subject = Command10_3_;
        subject->setGeometry(cell.right() - cell.height() * 2, cell.top(), cell.height() * 2, cell.height());
        subject->show();
        subject->raise();
    } else if (col == column(ClaimLineCol::Amount) || col == column(ClaimLineCol::Tax)) {
        if (col == column(ClaimLineCol::Tax)) {
            // Opening a tax cell rewrites it as a plain number ("12.5", "0"),
            // its figure unchanged; a blank one becomes 0.
            const std::optional<Money> held = MSFlexGrid5_->figure(row, col);
            if (held || MSFlexGrid5_->textMatrix(row, col).trimmed().isEmpty()) {
                const Money tax = held.value_or(Money());
                MSFlexGrid5_->setCell(row, col, plainNumberText(tax), QVariant::fromValue(tax),
                                      MSFlexGrid5_->cellEdited(row, col));
                growAfterEdit(row, MSFlexGrid5_->textMatrix(row, col));
                updateTotals();
            }
        }
        before_ = {MSFlexGrid5_->textMatrix(row, col), MSFlexGrid5_->cellValue(row, col),
                   MSFlexGrid5_->cellEdited(row, col)};
        Text2_->setText(before_.text);
        placeOver(Text2_, row, col);
        Text2_->selectAll();
        Text2_->setFocus();
    }
    placing_ = false;
    placeDeleteButton(row);
}

void ClaimLinesPanel::editSummary(const QString& text)
{
    const int row = toolRow_;
    if (placing_ || Text1_->isHidden() || row < 1 || row >= MSFlexGrid5_->rows())
        return;
    MSFlexGrid5_->setTextMatrix(row, column(ClaimLineCol::Summary), text);
    typed_ = true;
    growAfterEdit(row, text);
}

void ClaimLinesPanel::editAmount(const QString& text)
{
    const int row = toolRow_;
    const int col = toolCol_;
    if (placing_ || row < 1 || row >= MSFlexGrid5_->rows()
        || (col != column(ClaimLineCol::Amount) && col != column(ClaimLineCol::Tax)))
        return;
    typed_ = true;
    // A figure finer than cents is refused at Enter: meanwhile the cell, and
    // so the totals and the save, keep the amount it held before.
    if (platform::hasMoreThanCents(text)) {
        MSFlexGrid5_->setCell(row, col, before_.text, before_.value, before_.edited);
    } else if (text.trimmed().isEmpty()) {
        MSFlexGrid5_->setTextMatrix(row, col, text);
    } else {
        // The cell takes the figure as it is typed; the limit of what the
        // database keeps is the save's to apply.
        try {
            MSFlexGrid5_->setCell(row, col, text, QVariant::fromValue(platform::typedAmountUnchecked(text)), true);
        } catch (const platform::AppError& e) {
            // Past the range of an amount: the cell shows the text and holds
            // no figure, the totals stay as they were and the save refuses
            // it. The error shows once, not again for each key typed beyond.
            MSFlexGrid5_->setTextMatrix(row, col, text);
            growAfterEdit(row, text);
            if (!totalsOverflowShown_)
                errors_.show(e);
            totalsOverflowShown_ = true;
            return;
        }
    }
    growAfterEdit(row, text);
    updateTotals();
}

bool ClaimLinesPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && putBackCell(watched))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The cell under an open editor, and the editor, back as the editor found
// them: its text, and for an amount its figure and whether it was typed, so
// that a stored figure stays as stored. The totals follow.
bool ClaimLinesPanel::putBackCell(QObject* editor)
{
    const int row = toolRow_;
    if (row < 1 || row >= MSFlexGrid5_->rows())
        return false;
    if (editor == Text1_ && Text1_->isVisible()) {
        placing_ = true;
        MSFlexGrid5_->setTextMatrix(row, column(ClaimLineCol::Summary), summaryBefore_);
        Text1_->setText(summaryBefore_);
        placing_ = false;
        growAfterEdit(row, summaryBefore_);
        Text1_->selectAll();
        return true;
    }
    if (editor == Text2_ && Text2_->isVisible()
        && (toolCol_ == column(ClaimLineCol::Amount) || toolCol_ == column(ClaimLineCol::Tax))) {
        placing_ = true;
        MSFlexGrid5_->setCell(row, toolCol_, before_.text, before_.value, before_.edited);
        Text2_->setText(before_.text);
        placing_ = false;
        growAfterEdit(row, before_.text);
        updateTotals();
        Text2_->selectAll();
        return true;
    }
    return false;
}

// A tool that holds the keys hands them to the grid before it goes, so that
// they never fall to a button outside the lines (新报销单 would empty them).
void ClaimLinesPanel::keepKeysInGrid()
{
    for (QWidget* tool : {static_cast<QWidget*>(Text1_), static_cast<QWidget*>(Text2_),
                          static_cast<QWidget*>(Command10_3_)})
        if (tool && tool->hasFocus()) {
            MSFlexGrid5_->setFocus();
            return;
        }
}

// Enter in 摘要 moves on to the line's subject: its button takes the keys.
void ClaimLinesPanel::summaryEnter()
{
    MSFlexGrid5_->setCol(column(ClaimLineCol::SubjectName));
    click(toolRow_, column(ClaimLineCol::SubjectName));
    if (Command10_3_->isVisible())
        Command10_3_->setFocus();
}

// An amount has cents and nothing finer: a third decimal is refused here,
// the editor staying on the cell.
bool ClaimLinesPanel::amountRefused()
{
    const QString text = Text2_->text();
    // A figure left as the editor found it is the cell's stored one.
    if (text.trimmed().isEmpty() || text == before_.text)
        return false;
    if (errors_.as({platform::ErrorForm::Description, platform::programTitle()}).run([&] { platform::typedCents(text); }))
        return false;
    Text2_->setFocus();
    Text2_->selectAll();
    return true;
}

void ClaimLinesPanel::amountEnter()
{
    if (amountRefused())
        return;
    if (toolCol_ == column(ClaimLineCol::Amount)) {
        MSFlexGrid5_->setCol(column(ClaimLineCol::Tax));
        click(toolRow_, column(ClaimLineCol::Tax));
        return;
    }
    keepKeysInGrid();
    Text2_->hide();
}

void ClaimLinesPanel::pickSubject()
{
    const int row = toolRow_;   // the line the subject button lies on
    const ClaimLinesContext at = context_();
    if (!at.editable || row < 1)
        return;
    if (at.category.isEmpty()) {
        session_.messages().plain(this, claimTexts::categoryRequired);
        return;
    }
    auto* picker = dynamic_cast<frm报销财务科目浏览*>(session_.windows().instance(u"frm报销财务科目浏览"_s, this));
    if (!picker)
        return;
    SubjectPickerHandOver h;
    h.deptCode = session_.user.CurrentDeptCode;
    h.year = QString::number(at.date.year());
    h.budget = at.budget;
    h.category = at.category;
    h.currentCode = MSFlexGrid5_->textMatrix(row, column(ClaimLineCol::Subject));
    h.choose = [this, row](const QString& code, const QString& name) { setSubjectOf(row, code, name); };
    // Whatever the picker did, the line shows its balance icon when it closes.
    h.closed = [this, row] {
        if (row < MSFlexGrid5_->rows())
            MSFlexGrid5_->setCellPicture(row, column(ClaimLineCol::Balance), claimBalanceIcon(this));
        MSFlexGrid5_->setCol(column(ClaimLineCol::SubjectName));
    };
    picker->setHandOver(h);
    platform::showAndWait(picker);
}

void ClaimLinesPanel::setSubject(const QString& code, const QString& name)
{
    setSubjectOf(toolRow_, code, name);
}

void ClaimLinesPanel::setSubjectOf(int row, const QString& code, const QString& name)
{
    if (!context_().editable || row < 1 || row >= MSFlexGrid5_->rows())
        return;
    MSFlexGrid5_->setTextMatrix(row, column(ClaimLineCol::Subject), code);
    MSFlexGrid5_->setTextMatrix(row, column(ClaimLineCol::SubjectName), name);
    typed_ = true;
    growAfterEdit(row, code);
}

void ClaimLinesPanel::showBalance(int row)
{
    const QString subject = MSFlexGrid5_->textMatrix(row, column(ClaimLineCol::Subject));
    if (subject.isEmpty()) {
        session_.messages().info(this, u"没有可以查看的科目代码,请重新输入!"_s);
        return;
    }
    errors_.run([&] {
        BudgetBalanceService budget(session_.db());
        const QDate d = context_().date;
        const QString dept = session_.user.CurrentDeptCode;
        const QString plan = budget.planFor(dept, d.year(), subject);
        txtMoney_->clear();
        txtMoney_->setText(u" "_s + budget.balanceText(plan, subject, d.year(), d.month(), dept) + u" 元"_s);
        placeBalanceFrame(row);
        Frame2_->show();
        Frame2_->raise();
    });
}

void ClaimLinesPanel::deleteLine()
{
    const int row = toolRow_;   // the line the delete button lies beside
    if (!context_().editable || row < 1 || row >= MSFlexGrid5_->rows() || MSFlexGrid5_->rows() <= 2)
        return;
    const QString summary = MSFlexGrid5_->textMatrix(row, column(ClaimLineCol::Summary));
    if (session_.messages().show(
            this, {u"确认要删除"_s + summary + u"这个报销内容"_s, platform::Icon::None, platform::Buttons::YesNo, {}})
        == platform::Answer::No)
        return;
    const qint64 line = MSFlexGrid5_->rowKey(row).toLongLong();
    ClaimLine unlisted;
    unlisted.id = line;
    // A refusal: its own words in an information box, as the save's; then
    // the lines as stored.
    const platform::ErrorReport report = errors_.withLook<platform::RuleError>(
        {platform::ErrorForm::Description, platform::programTitle(), platform::Icon::Information});
    if (!report.run([&] {
            // The line as listed: one changed since at another station stays.
            if (line != 0)
                service_.deleteLine(listed_.value(line, unlisted));
        })) {
        reload(context_().claimId);
        return;
    }
    listed_.remove(line);
    MSFlexGrid5_->removeItem(row);
    hideTools();
    if (row - 1 < refillSources_.size())
        refillSources_.removeAt(row - 1);
    for (int r = 1; r < MSFlexGrid5_->rows(); ++r)
        MSFlexGrid5_->setTextMatrix(r, column(ClaimLineCol::No), QString::number(r));
    updateTotals();
}

} // namespace claims
