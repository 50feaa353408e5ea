/*
 * Shows a user's claims as six status tabs with their counts, beside a paged grid of the chosen
 * status, and shares its area with one editor widget. Data comes in through refreshAll, which
 * caches the claims per status; showClaim then lays out the grid from that cache, and fillPage
 * writes one page of it. A refresh alone does not redraw the grid, so a call to showList or
 * showClaim has to follow it. Each filled row carries its claim's ID as row key, which is how
 * rowClaim and summaryOfRow get from a row back to the cached claim. The grid's height sets the
 * rows per page, so a resize can lay the list out again.
 */
#include "claims/entry/ClaimListPanel.h"

#include "platform/core/AppError.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/FocusInSight.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

// One column of a list layout: its caption, alignment and the blanks after
// the caption that, with it, give the column's width in the grid's font.
struct ClaimListColumn {
    QString caption;
    // One of the platform::gridAlign values; it applies to the body cells, as captions are centred
    // whatever it says.
    int align;
    // 0 leaves the column as wide as its caption plus claimListMargin.
    int blanks;
};

// Builds the columns in grid order: eight common ones, then those of the status, then the claim
// key. A New list has 12 columns (three action cells), the others 11 (one detail, one action).
// fillPage writes by the column enums, so a column added or moved here needs the same change
// there. The key must stay last: showClaim hides the last column and fillPage leaves it out when
// it colours the action cells.
QList<ClaimListColumn> claimListLayout(ClaimStatus status)
{
    using namespace platform::gridAlign;
    const int dateBlanks = status == ClaimStatus::InApproval ? 8 : status == ClaimStatus::InPayment ? 7 : 12;
    const bool approving = status == ClaimStatus::InApproval;
    QList<ClaimListColumn> cols{
        {u"序"_s, centreCentre, 2},
        {u"编号"_s, leftCentre, approving ? 29 : 42},
        {u"报销日期"_s, leftCentre, dateBlanks},
        {u"摘  要"_s, leftCentre, 1},
        {u"报销类型"_s, leftCentre, 4},
        {u"费用类别"_s, leftCentre, approving ? 37 : 39},
        {u"付款方式"_s, leftCentre, approving ? 11 : 18},
        {u"金额"_s, rightCentre, 19},
    };
    // The common columns end at index 7, so what is added here starts at index 8.
    switch (status) {
    case ClaimStatus::New:
        cols << ClaimListColumn{u"操作"_s, centreCentre, 2} << ClaimListColumn{u"操作"_s, centreCentre, 2}
             << ClaimListColumn{u"操作"_s, centreCentre, 1};
        break;
    case ClaimStatus::InApproval:
        cols << ClaimListColumn{u"当前审批人"_s, leftCentre, 44};
        break;
    case ClaimStatus::InPayment:
    case ClaimStatus::NotApproved:
        cols << ClaimListColumn{u"审批结束日期"_s, leftCentre, 0};
        break;
    case ClaimStatus::CashierRefused:
        cols << ClaimListColumn{u"出纳退票日期"_s, leftCentre, 0};
        break;
    case ClaimStatus::Paid:
        cols << ClaimListColumn{u"支付日期"_s, leftCentre, 4};
        break;
    }
    if (status != ClaimStatus::New)
        cols << ClaimListColumn{u"操作"_s, centreCentre, 1};
    cols << ClaimListColumn{QString(), leftCentre, 0};   // the claim key, hidden
    return cols;
}

constexpr int claimListMargin = 120;         // twips around a caption
// Holds even when the grid is too narrow for it: fitColumns then lets the columns run past the
// grid's width.
constexpr int claimSummaryMinWidth = 1000;   // twips of the summary column at the least
constexpr int claimSummarySpare = 290;       // twips left free beside the columns

} // namespace

ClaimListPanel::ClaimListPanel(shell::Session& session, ClaimService& service, QWidget* parent)
    : QWidget(parent), session_(session), service_(service)
{
    setObjectName(u"ClaimListPanel"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    Picture11_ = new QFrame(this);
    Picture11_->setObjectName(u"Picture11(1)"_s);
    // The tab buttons and count labels are made in the order of allStatuses but put into the
    // layout in another order further down, so a position on screen is no index into tabs_ or
    // counts_.
    auto* tabs = new QVBoxLayout(Picture11_);
    tabs->setContentsMargins(18, 9, 9, 9);   // room for the marker on the left
    Image1_5_ = platform::named(new QLabel(u"▶"_s, Picture11_), u"Image1(5)"_s);
    int i = 0;
    for (ClaimStatus s : allStatuses) {
        auto* tab = platform::named(new QPushButton(statusName(s), Picture11_), u"Label1(%1)"_s.arg(19 + 2 * i));
        auto* count = new QLabel(u"0 张"_s, Picture11_);
        count->setObjectName(u"Label1(%1)"_s.arg(20 + 2 * i));
        count->setProperty("Tag", u"0"_s);
        // The tab click is what changes marked_. showList and showClaim leave the marker where it
        // is, so a list opened through them does not move it.
        connect(tab, &QPushButton::clicked, this, [this, s] {
            marked_ = s;
            placeMarker();
            showList(s);
        });
        // The layout gives the tabs their places only later; the filter sees each move or resize
        // and sets the marker again.
        tab->installEventFilter(this);
        tabs_ << tab;
        counts_ << count;
        ++i;
    }
    // Top to bottom the paid claims follow those in payment; the refused
    // ones come last. Tab goes down them in the same order.
    QPushButton* above = nullptr;
    for (ClaimStatus s : {ClaimStatus::New, ClaimStatus::InApproval, ClaimStatus::InPayment, ClaimStatus::Paid,
                          ClaimStatus::NotApproved, ClaimStatus::CashierRefused}) {
        // Indexing by int(s) relies on allStatuses listing the statuses in the order of their enum
        // values, from 0 on. Reordering either one alone would put the wrong tab here.
        tabs->addWidget(tabs_.at(int(s)));
        tabs->addWidget(counts_.at(int(s)));
        if (above)
            setTabOrder(above, tabs_.at(int(s)));
        above = tabs_.at(int(s));
    }
    tabs->addStretch();

    Picture8_ = new QFrame(this);
    Picture8_->setObjectName(u"Picture8"_s);
    auto* v = new QVBoxLayout(Picture8_);
    title_ = new QLabel(Picture8_);
    title_->setObjectName(u"Label1(0)"_s);
    MSFlexGrid1_ = new platform::FlexGrid(Picture8_);
    MSFlexGrid1_->setObjectName(u"MSFlexGrid1"_s);
    MSFlexGrid1_->installEventFilter(this);
    auto* paging = new QHBoxLayout;
    const QStringList arrows{u"|<"_s, u"<"_s, u">"_s, u">|"_s};
    for (int k = 0; k < 4; ++k) {
        auto* b = platform::named(new QPushButton(arrows[k], Picture8_), u"Image2(%1)"_s.arg(k));
        b->setCursor(Qt::PointingHandCursor);
        // The index k tells turnPage which way to go: 0 first, 1 back, 2 forward, 3 last.
        connect(b, &QPushButton::clicked, this, [this, k] { turnPage(k); });
        paging->addWidget(b);
    }
    pageLabel_ = new QLabel(u"第 0 页 共 0 页"_s, Picture8_);
    pageLabel_->setObjectName(u"Label1(14)"_s);
    paging->addWidget(pageLabel_);
    paging->addStretch();
    v->addWidget(title_);
    v->addWidget(MSFlexGrid1_, 1);
    v->addLayout(paging);

    area_ = new QStackedWidget(this);
    area_->addWidget(Picture8_);
    layout->addWidget(Picture11_);
    layout->addWidget(area_, 1);
}

// The stack becomes the editor's parent and so owns it. Until an editor is set, setEditorShown
// keeps the list as the current page.
void ClaimListPanel::setEditor(QWidget* editor)
{
    editor_ = editor;
    area_->addWidget(editor);
}

void ClaimListPanel::setEditorShown(bool shown)
{
    // The keys go with the side shown: from the list into the claim, where
    // its work starts (its first box or list, never 保存 ahead of it), from
    // the claim back to the list, never left on a control going grey or
    // hidden (nor to another window in the area).
    QWidget* const leaving = shown ? Picture8_ : editor_;
    // Read before anything is disabled, since Qt moves the focus on by itself when the widget
    // holding it is disabled or hidden, and the test below would then look at the wrong widget. It
    // is null while no widget of the application has the focus.
    QWidget* const focus = QApplication::focusWidget();
    const bool keysMove = focus && leaving && leaving->isVisible()
        && (leaving->isAncestorOf(focus) || Picture11_->isAncestorOf(focus));
    if (keysMove)
        focus->clearFocus();
    // The tabs are greyed along with the list, so no other status can be chosen while the editor
    // is shown.
    Picture11_->setEnabled(!shown);
    Picture8_->setEnabled(!shown);
    area_->setCurrentWidget(shown && editor_ ? editor_ : Picture8_);
    if (!keysMove)
        return;
    if (!shown || !editor_)
        MSFlexGrid1_->setFocus(Qt::OtherFocusReason);
    else if (!platform::focusWhereWorkStarts(editor_, true))
        platform::FocusInSight::focusFirstIn(editor_);
}

bool ClaimListPanel::editorShown() const
{
    return editor_ && area_->currentWidget() == editor_;
}

// The marker stands at the left end of the chosen tab's row.
void ClaimListPanel::placeMarker()
{
    const QPushButton* tab = tabs_.at(int(std::find(std::begin(allStatuses), std::end(allStatuses), marked_) - std::begin(allStatuses)));
    Image1_5_->adjustSize();
    Image1_5_->move(2, tab->y() + (tab->height() - Image1_5_->height()) / 2);
    Image1_5_->raise();
}

// Reads the lists of all statuses anew and updates the counts; returns false when the read failed.
// The read goes into a local first, so a failure leaves the cached lists and counts as they were.
// A success replaces the cached lists, so pointers got earlier from find or summaryOfRow must not
// be used after it.
bool ClaimListPanel::refreshAll()
{
    ClaimLists read;
    const platform::ErrorReport report(session_.messages(), this, {platform::ErrorForm::Piped, platform::programTitle()});
    if (!report.run([&] { read = service_.lists(); }))
        return false;
    int i = 0;
    for (ClaimStatus s : allStatuses) {
        lists_[int(s)] = std::move(read[int(s)]);
        const qsizetype n = lists_[int(s)].size();
        counts_[i]->setText(QString::number(n) + u" 张"_s);
        counts_[i]->setProperty("Tag", QString::number(n));
        ++i;
    }
    return true;
}

// A status that was never read gives the shared empty list, so the returned reference is valid
// before the first refreshAll too.
const QList<ClaimSummary>& ClaimListPanel::list(ClaimStatus status) const
{
    static const QList<ClaimSummary> none;
    const auto it = lists_.constFind(int(status));
    return it == lists_.constEnd() ? none : *it;
}

// Returns a pointer into the cached list, or null when that status holds no such claim. It is good
// only until the next refreshAll.
const ClaimSummary* ClaimListPanel::find(ClaimStatus status, qint64 claimId) const
{
    for (const ClaimSummary& c : list(status))
        if (c.id == claimId)
            return &c;
    return nullptr;
}

void ClaimListPanel::setPageLabel(const QString& unit)
{
    // The unit goes in twice: page 2 of 5 with 页 reads 第 2 页 共 5 页.
    pageLabel_->setText(u"第 %1 %3 共 %2 %3"_s.arg(page_).arg(pages_).arg(unit));
}

void ClaimListPanel::showList(ClaimStatus status)
{
    showClaim(status, 0);
}

// Lays out the list of a status and, for a claimId other than 0, opens the page holding that claim
// and selects its row. An ID not in the list gives the first page with nothing selected. The page
// and row are worked out before fillPage, and the selection comes last because the row must exist
// by then.
void ClaimListPanel::showClaim(ClaimStatus status, qint64 claimId)
{
    shown_ = status;
    laidOut_ = true;
    const QList<ClaimListColumn> cols = claimListLayout(status);
    // Cut down to one cell first, as the column count and the meaning of the columns from index 8
    // on differ between statuses.
    MSFlexGrid1_->setRows(1);
    MSFlexGrid1_->setCols(1);
    MSFlexGrid1_->setCols(int(cols.size()));
    widths_.clear();
    for (int c = 0; c < cols.size(); ++c) {
        MSFlexGrid1_->setTextMatrix(0, c, cols[c].caption);
        MSFlexGrid1_->setColAlignment(c, cols[c].align);
        MSFlexGrid1_->setFixedAlignment(c, platform::gridAlign::centreCentre);
        widths_ << MSFlexGrid1_->captionWidth(cols[c].caption + QString(cols[c].blanks, u' ')) + claimListMargin;
    }
    // Width 0 hides the claim key, and fitColumns passes over columns of width 0, so it never
    // gives this one any room.
    widths_.last() = 0;
    const QList<ClaimSummary>& claims = list(status);
    const int n = int(claims.size());
    // Rounds up: with 10 claims to a page, 21 claims give (21 + 9) / 10 = 3 pages. An empty list
    // has 0 pages and stands on page 0, which turnPage takes as nothing to turn.
    pages_ = n == 0 ? 0 : (n + pageSize() - 1) / pageSize();
    page_ = n == 0 ? 0 : 1;
    int row = 0;
    if (claimId != 0)
        for (int k = 0; k < n; ++k)
            if (claims.at(k).id == claimId) {
                // With 10 claims to a page, the claim at k = 23 is on page 3 in row 4; the 1 added
                // to the row skips the header.
                page_ = k / pageSize() + 1;
                row = k % pageSize() + 1;
            }
    if (n > 0)
        fillPage(page_);
    setPageLabel(u"张"_s);
    title_->setText(statusName(status));
    // Comes after fillPage, since the widths depend on the texts now in the cells.
    fitColumns();
    if (row > 0)
        selectRow(row, column(ClaimListCol::Amount));
}

// Each column as wide as its caption with its blanks; the summary column
// takes what is left of the grid's width. Where the padded columns leave the
// summary less than its least width, they give up the room their blanks
// pad beyond their texts, each in proportion to that room, so the action
// cells stay in view.
void ClaimListPanel::fitColumns()
{
    // Empty until the first list is laid out; a resize can come before that.
    if (widths_.isEmpty())
        return;
    const int gridWidth = qRound(MSFlexGrid1_->viewport()->width() * MSFlexGrid1_->twipsPerPixelX());
    const int summary = column(ClaimListCol::Summary);
    // Works on a copy: widths_ keeps the full padded widths, so columns that shrank in a narrow
    // grid get their room back when it widens.
    QList<int> widths = widths_;
    QList<int> slack(widths.size(), 0);
    int others = 0;
    int spare = 0;
    for (int c = 0; c < widths.size(); ++c) {
        if (c == summary || widths[c] == 0)
            continue;
        others += widths[c];
        int need = 0;
        // Row 0 counts as well, so a column never shrinks below its caption.
        for (int r = 0; r < MSFlexGrid1_->rows(); ++r)
            need = std::max(need, MSFlexGrid1_->fittingWidth(r, c));
        slack[c] = std::max(0, widths[c] - need);
        spare += slack[c];
    }
    // How far the columns overshoot, in twips. With a grid of 10000 and others at 9500, over is
    // 9500 + 1000 + 290 - 10000 = 790. A spare of 1580 then makes the share 0.5, and a column with
    // 300 of slack gives up 150.
    const int over = others + claimSummaryMinWidth + claimSummarySpare - gridWidth;
    if (over > 0 && spare > 0) {
        // Capped at 1, so no column gives more than its slack. Rounding each part up makes the
        // parts add up to at least the overshoot.
        const double share = std::min(1.0, double(over) / spare);
        for (int c = 0; c < widths.size(); ++c) {
            const int give = int(std::ceil(slack[c] * share));
            widths[c] -= give;
            others -= give;
        }
    }
    for (int c = 0; c < widths.size(); ++c)
        MSFlexGrid1_->setColWidth(
            c, c == summary ? std::max(claimSummaryMinWidth, gridWidth - others - claimSummarySpare) : widths[c]);
}

// Writes one page of the shown list into the grid; pages count from 1. The columns must already be
// laid out for shown_, as showClaim does. Rows beyond the last claim get no text and no key.
void ClaimListPanel::fillPage(int page)
{
    const QList<ClaimSummary>& claims = list(shown_);
    const bool isNew = shown_ == ClaimStatus::New;
    MSFlexGrid1_->setRedraw(false);
    // Down to the header and up again, so that a short last page does not keep rows of the page
    // before. rowsShown_ includes the header.
    MSFlexGrid1_->setRows(1);
    MSFlexGrid1_->setRows(rowsShown_);
    const int first = pageSize() * (page - 1);
    const QString me = session_.user.CurrentUserCode;
    for (int r = 1; r < rowsShown_ && first + r - 1 < claims.size(); ++r) {
        const int k = first + r - 1;
        const ClaimSummary& c = claims.at(k);
        // The serial number runs on over the pages: with 10 claims to a page, the first row of
        // page 3 shows 21. The order of these cells is that of the eight common columns.
        const QStringList cells{QString::number(k + 1),
                                c.number,
                                platform::rt::format(c.date, platform::rt::forms::generalDate),
                                c.summary,
                                c.type,
                                c.category,
                                c.payment,
                                claimListAmount(c)};
        for (int col = 0; col < cells.size(); ++col)
            MSFlexGrid1_->setTextMatrix(r, col, cells[col]);
        if (isNew) {
            // Only the writer of a claim gets the fill, submit and void cells; for anyone else the
            // first one offers viewing and the other two stay blank.
            const bool own = c.writer == me;
            MSFlexGrid1_->setTextMatrix(r, column(NewClaimCol::Fill), own ? u"填报"_s : u"查看"_s);
            MSFlexGrid1_->setTextMatrix(r, column(NewClaimCol::Submit), own ? u"提交"_s : QString());
            MSFlexGrid1_->setTextMatrix(r, column(NewClaimCol::Void), own ? u"作废"_s : QString());
            MSFlexGrid1_->setTextMatrix(r, column(NewClaimCol::Key), QString::number(c.id));
        } else {
            // The detail column follows the status: the approver while in approval, otherwise the
            // date that the caption from claimListLayout names.
            QString col8 = c.approver;
            if (shown_ == ClaimStatus::InPayment || shown_ == ClaimStatus::NotApproved)
                col8 = claimListDate(c.decidedAt);
            else if (shown_ == ClaimStatus::CashierRefused)
                col8 = claimListDate(c.cashierReturnedAt);
            else if (shown_ == ClaimStatus::Paid)
                col8 = claimListDate(c.paidAt);
            MSFlexGrid1_->setTextMatrix(r, column(ListedClaimCol::Detail), col8);
            MSFlexGrid1_->setTextMatrix(r, column(ListedClaimCol::View), u"查看"_s);
            MSFlexGrid1_->setTextMatrix(r, column(ListedClaimCol::Key), QString::number(c.id));
        }
        MSFlexGrid1_->setRowKey(r, c.id);
        // Blue marks the cells that act on a click: all three in a New list, but only the view
        // cell elsewhere, where the detail column stands before it. The bound leaves out the
        // hidden key.
        for (int col = column(NewClaimCol::Fill); col < MSFlexGrid1_->cols() - 1; ++col)
            if (isNew || col == column(ListedClaimCol::View))
                MSFlexGrid1_->setCellForeColor(r, col, QColor(0, 0, 255));
        // Every second row is tinted; the serial number and the action cells keep their plain
        // background.
        if (r % 2 == 0)
            for (int col = column(ClaimListCol::Number);
                 col <= (isNew ? column(ClaimListCol::Amount) : column(ListedClaimCol::Detail)); ++col)
                MSFlexGrid1_->setCellBackColor(r, col, QColor(215, 255, 235));
    }
    MSFlexGrid1_->setRedraw(true);
}

// At either end the back and forward arrows leave the page as it is and it is just filled again.
void ClaimListPanel::turnPage(int index)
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
    setPageLabel(u"页"_s);
}

// Returns 0 for the header, a row out of range or a key that is no number, so 0 stands for no
// claim throughout.
qint64 ClaimListPanel::rowClaim(int row) const
{
    if (row < 1 || row >= MSFlexGrid1_->rows())
        return 0;
    return MSFlexGrid1_->rowKey(row).toLongLong();
}

// Looks only in the list of shown_, the one the grid's rows were filled from.
const ClaimSummary* ClaimListPanel::summaryOfRow(int row) const
{
    const qint64 id = rowClaim(row);
    return id == 0 ? nullptr : find(shown_, id);
}

void ClaimListPanel::selectRow(int row, int lastCol)
{
    if (row < 1 || row >= MSFlexGrid1_->rows())
        return;
    // The current cell stays in the column the user was in (the fixed 序
    // column is no cell to be in): Enter there acts as before.
    const int at = MSFlexGrid1_->col();
    MSFlexGrid1_->setRow(row);
    MSFlexGrid1_->setCol(at > column(ClaimListCol::No) ? at : column(ClaimListCol::Number));
    const QAbstractItemModel* m = MSFlexGrid1_->model();
    // Selects after the current cell has been set, and clears first, so the marked band runs from
    // the serial number to lastCol whatever moving the cell had selected.
    MSFlexGrid1_->selectionModel()->select(
        QItemSelection(m->index(row, column(ClaimListCol::No)), m->index(row, lastCol)),
        QItemSelectionModel::ClearAndSelect);
}

// The page size follows the grid's height: the rows that fit, the header
// included, and room for one claim at the least. A change lays the shown
// list out again.
bool ClaimListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The cast gives null for anything but a button, and tabs_ holds no null, so other watched
    // widgets fall through.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && tabs_.contains(qobject_cast<QPushButton*>(watched)))
        placeMarker();
    if (watched == MSFlexGrid1_ && event->type() == QEvent::Resize) {
        const int rowPixels = std::max(1, MSFlexGrid1_->verticalHeader()->defaultSectionSize());
        // A grid 300 pixels high with rows of 24 takes 12 rows: the header and 11 claims.
        const int rows = std::max(2, MSFlexGrid1_->height() / rowPixels);
        if (rows != rowsShown_) {
            rowsShown_ = rows;
            // Before the first list is laid out only the row count is kept. Later a changed count
            // goes back to the first page with no claim selected, since showList passes no claim
            // ID.
            if (laidOut_)
                showList(shown_);
        } else {
            fitColumns();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace claims
