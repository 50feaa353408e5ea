#pragma once

// What the every-window tests measure of a window's grids and lists: no
// text of a heading or of a column fitted to its texts cut short, no grid or
// list scrolling sideways unless its design does (scrollsSideways), no
// window wider than the area it is maximised in (widerThanTheArea), an
// action column in view, a cut text whole in its tip, and every date box's
// date whole.

#include "platform/grid/FlexGrid.h"
#include "support/Controls.h"

#include <QDateTimeEdit>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using testing::drive::isNamedControl;

// The text the view would cut: a line, blanks and all, wider than the cell as
// the view paints it (its grid line already left out) less the view's text
// margins. A heading (a fixed cell) is drawn with the blanks padding it
// clipped where they do not fit, so its characters are what must fit.
inline bool cutShort(const platform::FlexGrid* grid, int row, int col)
{
    const QString text = grid->textMatrix(row, col);
    if (text.isEmpty() || !grid->gridModel()->cellPicture(row, col).isNull())
        return false;
    const QRect cell = grid->visualRect(grid->gridModel()->index(row, col));
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const qreal room = cell.width() - 2 * margin;
    QFont font = grid->font();
    font.setBold(grid->gridModel()->cellFontBold(row, col));
    const QFontMetricsF metrics(font);
    const bool heading = grid->gridModel()->isFixed(row, col);
    // A grid that wraps its texts shows a text whole where its lines fit
    // the cell's height.
    if (grid->wordWrap() && !heading) {
        const QRectF lines = metrics.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, text);
        return lines.width() > room + 0.01 || lines.height() > cell.height() + 0.01;
    }
    for (QString line : text.split(u'\n')) {
        while (heading && line.endsWith(u' '))
            line.chop(1);
        if (metrics.horizontalAdvance(line) > room + 0.01)
            return true;
    }
    return false;
}

// Grids that scroll sideways at their window's design size or in the main
// window of the default size, each with why: their design runs the columns
// past the grid's width.
struct ScrollsSideways {
    QString window, grid, why;
};
const QList<ScrollsSideways> scrollsSideways{
    {u"frmToExcel"_s, u"Grid1"_s,
     u"the column chooser mirrors the captions of whatever grid a report hands over, however many"_s},
    {u"frm合同流转路径修改"_s, u"MSFlexGrid1"_s,
     u"its columns widen to the route's department and post texts and never narrow, so a long route runs past "
     u"the grid (the demo's by a few pixels in a font whose digits are wider than the design's)"_s},
    {u"Frm公司文件上传"_s, u"MSFlexGrid1"_s,
     u"its design's eleven columns come to 10,501 twips, wider than its 10,400-twip grid"_s},
    {u"Frm考评体系设置"_s, u"MS1"_s,
     u"its design's padded captions (项目名称 with 54 blanks, 对应客观数据 with 25, 备注 with 47) and a description "
     u"of at least 4,500 twips run past its 17,205-twip grid even at its design size, and the item list prints and "
     u"shows each caption at the width its blanks give it"_s},
    {u"frm考核统计"_s, u"MSFlexGrid2"_s,
     u"a year's advance receipts of a payer by month: 业户, twelve months, the later years and the total, each "
     u"widened to its figures; the design keeps 业户 fixed for the sideways scroll"_s},
    {u"frmKRP签报信息汇总"_s, u"MSFlexGrid1"_s,
     u"the summary fits each of its nine columns to its widest text, the reasons and addresses included, so that "
     u"every sign-off reads whole; wider than the window, it scrolls sideways"_s},
    {u"frm员工排班及出勤情况"_s, u"MSFlexGrid1"_s,
     u"a month's schedule has a column for each day beside the staff's columns, which the design keeps fixed for "
     u"the sideways scroll"_s},
    {u"frm工资单审批"_s, u"MSFlexGrid1"_s,
     u"a payroll sheet has a column for each item of each of its wage structures, each as wide as its figures; the "
     u"design keeps 序, 部门, 岗位, 员工编号 and 姓名 fixed for the sideways scroll"_s},
    {u"frm预算计划审批"_s, u"MSFlexGrid1"_s,
     u"a plan's nineteen columns (a year and its twelve months) widen to their figures; at the window's design size "
     u"they run past the grid, whose design keeps 序, 科目代码 and 科目名称 fixed for the sideways scroll"_s},
    {u"frm预算计划查询"_s, u"MSFlexGrid1"_s,
     u"a plan's nineteen columns (a year and its twelve months) widen to their figures and never narrow; the design "
     u"keeps 序, 科目代码 and 科目名称 fixed for the sideways scroll"_s},
};

inline bool scrollsSidewaysByDesign(const QWidget* window, const QWidget* view)
{
    return std::any_of(scrollsSideways.begin(), scrollsSideways.end(), [&](const ScrollsSideways& d) {
        return d.window == window->objectName() && d.grid == view->objectName();
    });
}

// Each grid's columns fit its width: the grid does not scroll sideways
// unless it is listed above.
inline void checkGridsFit(QWidget* window, QStringList& problems)
{
    for (platform::FlexGrid* grid : window->findChildren<platform::FlexGrid*>()) {
        if (!grid->isVisible())
            continue;
        const bool listed = scrollsSidewaysByDesign(window, grid);
        const int columns = grid->horizontalHeader()->length();
        if (!listed && columns > grid->viewport()->width()) {
            QStringList widths;
            for (int c = 0; c < grid->cols(); ++c)
                if (!grid->isColumnHidden(c))
                    widths << u"\"%1\" %2"_s.arg(grid->textMatrix(0, c).trimmed()).arg(grid->columnWidth(c));
            problems << u"%1 scrolls sideways: its columns take %2 px of its %3 (%4)"_s.arg(grid->objectName())
                            .arg(columns).arg(grid->viewport()->width()).arg(widths.join(u", "_s));
        }
    }
}

// Windows whose least width, maximised in the area of the smaller main
// window, is still wider than the area, so that the area scrolls sideways to
// them, each with why.
struct WiderThanTheArea {
    QString window, why;
};
// None at present: every window gives way to the area of the smaller main
// window. An entry names the window and the design's reason it cannot.
const QList<WiderThanTheArea> widerThanTheArea{};

// A window the area shows maximised takes the area as it is: the area does
// not scroll sideways to it, unless it is listed above.
inline void checkFitsAcross(QWidget* window, QStringList& problems)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame || !frame->isMaximized() || !frame->mdiArea())
        return;
    const bool listed = std::any_of(widerThanTheArea.begin(), widerThanTheArea.end(),
                                    [&](const WiderThanTheArea& d) { return d.window == window->objectName(); });
    QMdiArea* area = frame->mdiArea();
    if (!listed && (frame->width() > area->viewport()->width() || area->horizontalScrollBar()->maximum() > 0))
        problems << u"maximised, it needs %1 px across, the area %2: the area scrolls sideways"_s
                        .arg(frame->width()).arg(area->viewport()->width());
}

inline void checkGrids(QWidget* window, QStringList& problems)
{
    for (platform::FlexGrid* grid : window->findChildren<platform::FlexGrid*>()) {
        if (!grid->isVisible())
            continue;
        for (int c = 0; c < grid->cols(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 0)
                continue;
            const int last = grid->isFitted(c) ? grid->rows() : std::min(grid->rows(), grid->fixedRows());
            for (int r = 0; r < last; ++r) {
                if (grid->isRowHidden(r) || grid->rowHeight(r) <= 0 || grid->rowSpan(r, c) > 1
                    || grid->columnSpan(r, c) > 1)
                    continue;
                if (cutShort(grid, r, c))
                    problems << u"%1 cuts \"%2\" (row %3, column %4%5)"_s.arg(grid->objectName(),
                                                                           grid->textMatrix(r, c))
                                    .arg(r).arg(c).arg(grid->isFitted(c) ? u", fitted"_s : QString());
            }
        }
    }
}

// The pixels of a view's columns from `left` to `right` (its viewport's
// coordinates) stand within the viewport and, where its window stands in the
// main window's area, maximised or restored, within the area as it shows
// them: the user reads them without scrolling the view or the area sideways.
inline bool spanOnScreen(const QAbstractScrollArea* view, int left, int right)
{
    if (left < 0 || right > view->viewport()->width())
        return false;
    for (const QWidget* w = view; w; w = w->parentWidget())
        if (auto* area = qobject_cast<const QMdiArea*>(w)) {
            const QPoint from = view->viewport()->mapTo(area->viewport(), QPoint(left, 0));
            const QPoint to = view->viewport()->mapTo(area->viewport(), QPoint(right, 0));
            return from.x() >= 0 && to.x() <= area->viewport()->width();
        }
    return true;
}

// A column the user reads without scrolling the grid, or the area that
// shows its window, sideways.
inline bool columnInView(const platform::FlexGrid* grid, int col)
{
    const int at = grid->columnViewportPosition(col);
    return spanOnScreen(grid, at, at + grid->columnWidth(col));
}

// The grids whose design fits every column to its texts (a summary's
// AutoFitGridColumns), each with why: every text of theirs shows whole, and
// where the columns need more than the grid has the grid scrolls sideways.
struct FittedToTheirTexts {
    QString window, grid, why;
};
const QList<FittedToTheirTexts> fittedToTheirTexts{
    {u"frmKRP签报信息汇总"_s, u"MSFlexGrid1"_s,
     u"the summary's design fits each of its nine columns to its widest text, the reasons and addresses "
     u"included, so the user reads every sign-off whole and scrolls to the later columns"_s},
};

// Besides an action column (headed 操作), the columns that stand whole in
// view without a sideways scroll whatever the size, by their headings, each
// with why: above all those the user types into (the cells that open an
// editor for typed keys, or a list laid over the cell).
struct KeptInView {
    QString window, grid;
    QStringList headings;
    QString why;
};
const QList<KeptInView> keptInView{
    {u"frm考评数据输入"_s, u"MS3"_s, {u"分值"_s, u"说明"_s}, u"the user types the score and its remark"_s},
    {u"frm考评数据输入"_s, u"MS2"_s, {u"等级"_s, u"说明"_s}, u"the user picks the grade and types its remark"_s},
    {u"frm报销单处理"_s, u"MSFlexGrid5"_s, {u"摘要"_s, u"金额"_s, u"税额"_s}, u"the user types a claim line"_s},
    {u"frm报销单处理"_s, u"MSFlexGrid3"_s, {u"对方单位"_s, u"开户银行"_s, u"银行帐号"_s},
     u"the user types the payee's account"_s},
    {u"frm费用分摊"_s, u"MSFlexGrid2"_s, {u"分摊数量"_s, u"分摊金额"_s}, u"the user types each department's share"_s},
    {u"frm费用分摊"_s, u"MSFlexGrid3"_s, {u"对方单位"_s, u"开户银行"_s, u"银行帐号"_s},
     u"the user types the payee's account"_s},
    {u"frm合同付款处理"_s, u"MSFlexGrid1"_s, {u"本次付款金额"_s}, u"the user types the amount paid now"_s},
    {u"frm合同付款处理"_s, u"MSFlexGrid4"_s, {u"摘要"_s, u"金额"_s}, u"the user types a detail line"_s},
    {u"frm预算计划审批"_s, u"MSFlexGrid2"_s, {u"审批结果"_s},
     u"each other approver's answer, what the approver reads the list for beside the opinion"_s},
    {u"Frm报销审批处理"_s, u"MSFlexGrid2"_s, {u"报销金额"_s}, u"the amount the approver answers for"_s},
    {u"Frm报销审批处理"_s, u"MSFlexGrid5"_s, {u"报销金额"_s}, u"the amount of each claim found"_s},
    {u"Frm报销审批查询"_s, u"Text1"_s, {u"金额"_s}, u"each line's amount"_s},
    {u"Frm报销审批查询"_s, u"MSFlexGrid1"_s, {u"审批意见"_s, u"同意"_s}, u"each approver's opinion and answer"_s},
    {u"Frm报销审批查询"_s, u"ListView1"_s, {u"金额"_s, u"报销单类别"_s},
     u"the claim's amount and kind, what the user chooses a claim by"_s},
    {u"frm费用分摊"_s, u"MSFlexGrid1"_s, {u"审批意见"_s, u"同意"_s}, u"each approver's opinion and answer"_s},
    {u"frm考评结果"_s, u"MS1"_s, {u"权重"_s, u"考评分值"_s}, u"the item's weight and its score"_s},
    {u"frm考评结果"_s, u"MSFlexGrid1"_s, {u"考评意见"_s}, u"each department's opinion of the sheet"_s},
    {u"frm考评意见"_s, u"MSFlexGrid1"_s, {u"意见"_s}, u"each department's opinion, what the window lists"_s},
    {u"frm客观数据设置"_s, u"MSFlexGrid1"_s, {u"客观数据编号"_s, u"默认数据"_s, u"数据精度"_s, u"共用数据"_s},
     u"the item's number and what it is set to, what the user chooses an item to change by"_s},
    {u"frmXZQuenlor"_s, u"MSFlexGrid2"_s, {u"审阅意见"_s}, u"each reviewer's opinion of the document on the desk"_s},
    {u"frmXZQuenlor"_s, u"MSFlexGrid12"_s, {u"审阅意见"_s}, u"each reviewer's opinion of the document found"_s},
    {u"frm考评结果排序"_s, u"MSFlexGrid1"_s, {u"考评分值"_s, u"考评等级"_s},
     u"the score and grade each one is ranked by"_s},
};

inline bool keptInViewHeading(const QWidget* window, const QWidget* view, const QString& heading)
{
    return std::any_of(keptInView.begin(), keptInView.end(), [&](const KeptInView& k) {
        return k.window == window->objectName() && k.grid == view->objectName() && k.headings.contains(heading);
    });
}

// A column whose heading names an amount, an opinion or a decision: what
// the user reads a row for, kept whole in view in every grid but one whose
// design scrolls sideways (scrollsSideways).
inline bool readForItsRow(const QString& heading)
{
    static const QStringList words{u"金额"_s, u"意见"_s, u"同意"_s, u"审批结果"_s, u"是否通过"_s};
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return heading.contains(w); });
}

// A text that reads as an amount: digits with two decimals, with thousands
// commas, a sign or a currency sign where it has them ("14,814,813.60",
// "-5.00", ".50", "￥320.00").
inline bool readsAsAmount(const QString& text)
{
    static const QRegularExpression amount(u"^[-+]?[￥¥]?(\\d{1,3}(,\\d{3})+|\\d*)\\.\\d{2}$"_s);
    return amount.match(text.trimmed()).hasMatch();
}

// The caption of a totals row, written in the column of the figures it
// sums ("合计", "合 计", "合计：").
inline bool totalsCaption(const QString& text)
{
    static const QRegularExpression caption(u"^合\\s*计[：:]?$"_s);
    return caption.match(text.trimmed()).hasMatch();
}

// A column of amounts, known by its values whatever its heading (增减额,
// 预算额, 余额, 本次付款): every text of its shown data rows reads as an
// amount or its cell holds one, and at least one does; the last shown row
// may be the totals' row, its caption in the column (a list of bills that
// ends in 合计).
inline bool holdsAmounts(const platform::FlexGrid* grid, int col)
{
    int last = -1;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        if (!grid->isRowHidden(r) && !grid->textMatrix(r, col).trimmed().isEmpty())
            last = r;
    bool any = false;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
        const QString text = grid->textMatrix(r, col).trimmed();
        if (grid->isRowHidden(r) || text.isEmpty() || (r == last && any && totalsCaption(text)))
            continue;
        if (!grid->figure(r, col) && !readsAsAmount(text))
            return false;
        any = true;
    }
    return any;
}

inline bool holdsAmounts(const QAbstractItemView* list, int col)
{
    bool any = false;
    const QAbstractItemModel* model = list->model();
    int last = -1;
    for (int r = 0; r < model->rowCount(); ++r)
        if (!model->index(r, col).data().toString().trimmed().isEmpty())
            last = r;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString text = model->index(r, col).data().toString().trimmed();
        if (text.isEmpty() || (r == last && any && totalsCaption(text)))
            continue;
        if (!readsAsAmount(text))
            return false;
        any = true;
    }
    return any;
}

inline bool keptInViewColumn(const QWidget* window, const platform::FlexGrid* grid, int col)
{
    const QString heading = grid->textMatrix(0, col).trimmed();
    return keptInViewHeading(window, grid, heading)
           || ((readForItsRow(heading) || holdsAmounts(grid, col)) && !scrollsSidewaysByDesign(window, grid));
}

// A list's heading row: a tree's header, or a table's across the top.
inline QHeaderView* listHeader(QAbstractItemView* view)
{
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    return nullptr;
}

// The text a list's cell would cut: a line wider than the cell less the
// view's text margins (and its picture), or, in a view that wraps its texts,
// more lines than the cell's height holds.
inline bool listCellCut(const QAbstractItemView* view, const QModelIndex& index)
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    const QRect cell = view->visualRect(index);
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    qreal room = cell.width() - 2 * margin;
    if (!index.data(Qt::DecorationRole).isNull())
        room -= view->iconSize().width() + margin;
    const QFontMetricsF metrics(view->font());
    const auto* table = qobject_cast<const QTableView*>(view);
    if (table && table->wordWrap()) {
        const QRectF lines = metrics.boundingRect(QRectF(0, 0, room, 1e6), Qt::TextWordWrap, text);
        return lines.width() > room + 0.01 || lines.height() > cell.height() + 0.01;
    }
    for (const QString& line : text.split(u'\n'))
        if (metrics.horizontalAdvance(line.trimmed()) > room + 0.01)
            return true;
    return false;
}

// The tip a list shows over the cell, or nothing.
inline QString listCellTip(QAbstractItemView* view, const QModelIndex& index)
{
    const QRect cell = view->visualRect(index).intersected(view->viewport()->rect());
    if (cell.isEmpty())
        return {};
    QHelpEvent help(QEvent::ToolTip, cell.center(), view->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(view->viewport(), &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
}

// The lists that are no grid (a tree or table with headings), held to the
// grids' measure with the list scrolled to its start: its headings show
// whole; a column kept in view (by its heading, or one of amounts by its
// values) stands whole in view and cuts none of its texts; a list in report
// view shows a text it cuts whole in the cell's tip.
inline void checkListColumns(QWidget* window, QStringList& problems)
{
    for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) {
        if (!list->isVisible() || qobject_cast<platform::FlexGrid*>(list) || !isNamedControl(list))
            continue;
        QHeaderView* header = listHeader(list);
        if (!header || header->isHidden())
            continue;
        QScrollBar* across = list->horizontalScrollBar();
        const int scrolled = across->value();
        across->setValue(across->minimum());
        const QAbstractItemModel* model = list->model();
        const bool report = qobject_cast<QTreeView*>(list) != nullptr;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c) || header->sectionSize(c) <= 0)
                continue;
            const QString heading = model->headerData(c, Qt::Horizontal).toString().trimmed();
            if (!heading.isEmpty() && header->count() > 1 && header->sectionSize(c) < header->sectionSizeHint(c))
                problems << u"%1: its heading \"%2\" is cut (%3 px of %4)"_s.arg(list->objectName(), heading)
                                .arg(header->sectionSize(c)).arg(header->sectionSizeHint(c));
            const bool kept = keptInViewHeading(window, list, heading)
                              || ((readForItsRow(heading) || holdsAmounts(list, c))
                                  && !scrollsSidewaysByDesign(window, list));
            const int at = header->sectionViewportPosition(c);
            if (kept && !spanOnScreen(list, at, at + header->sectionSize(c)))
                problems << u"%1: \"%2\", a column kept in view, is out of view (at %3 px, %4 wide, of %5)"_s
                                .arg(list->objectName(), heading)
                                .arg(at)
                                .arg(header->sectionSize(c))
                                .arg(list->viewport()->width());
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r, c);
                if (!listCellCut(list, index))
                    continue;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (kept) {
                    problems << u"%1 cuts \"%2\" (row %3) in \"%4\", a column kept in view (%5 px wide)"_s
                                    .arg(list->objectName(), text).arg(r).arg(heading).arg(header->sectionSize(c));
                    break;
                }
                if (report && listCellTip(list, index) != text) {
                    problems << u"%1 cuts \"%2\" (row %3, column \"%4\") without its tip"_s
                                    .arg(list->objectName(), text).arg(r).arg(heading);
                    break;
                }
            }
        }
        across->setValue(scrolled);
    }
}

// The columns that take the room the others leave (a list's title), each
// with why: such a column cuts a text (shown whole in its tip) only where the
// other columns have no room beyond what their own texts need to give it.
struct TakesTheRoom {
    QString window, grid, heading, why;
};
const QList<TakesTheRoom> takesTheRoom{
    {u"frmXZQuenlor"_s, u"MSFlexGrid3"_s, u"通知标题"_s, u"the title is what the user reads to choose a notice"_s},
    {u"frmXZQuenlor"_s, u"MSFlexGrid4"_s, u"公告标题"_s, u"the title is what the user reads to choose an announcement"_s},
    {u"frmXZQuenlor"_s, u"MSFlexGrid5"_s, u"文件标题"_s, u"the title is what the user reads to choose a document"_s},
    {u"frmXZQuenlor"_s, u"MSFlexGrid6"_s, u"文件标题"_s, u"the title is what the user reads to choose a document"_s},
};

// The room (pixels) a shown column holds beyond the widest of its texts,
// its heading's characters included; none for a column of pictures.
inline int roomBeyondTexts(const platform::FlexGrid* grid, int col)
{
    int needed = 0;
    for (int r = 0; r < grid->rows(); ++r) {
        if (grid->isRowHidden(r) || grid->textMatrix(r, col).isEmpty())
            continue;
        if (!grid->gridModel()->cellPicture(r, col).isNull())
            return 0;
        needed = std::max(needed, int(std::ceil(grid->fittingWidth(r, col) / grid->twipsPerPixelX())));
    }
    return needed == 0 ? 0 : std::max(0, grid->columnWidth(col) - needed);
}

// A listed column (takesTheRoom) cuts a text only where the others cannot
// give it the room it lacks.
inline void checkTakesTheRoom(QWidget* window, QStringList& problems)
{
    for (platform::FlexGrid* grid : window->findChildren<platform::FlexGrid*>()) {
        if (!grid->isVisible())
            continue;
        for (int c = 0; c < grid->cols(); ++c) {
            const bool listed = std::any_of(takesTheRoom.begin(), takesTheRoom.end(), [&](const TakesTheRoom& t) {
                return t.window == window->objectName() && t.grid == grid->objectName()
                       && t.heading == grid->textMatrix(0, c).trimmed();
            });
            if (!listed || grid->isColumnHidden(c) || grid->columnWidth(c) <= 0)
                continue;
            int lacks = 0;
            QString cut;
            for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
                if (grid->isRowHidden(r) || !cutShort(grid, r, c))
                    continue;
                const int missing = int(std::ceil(grid->fittingWidth(r, c) / grid->twipsPerPixelX()))
                                   - grid->columnWidth(c);
                if (missing > lacks) {
                    lacks = missing;
                    cut = grid->textMatrix(r, c);
                }
            }
            if (cut.isEmpty())
                continue;
            int spare = 0;
            QStringList spares;
            for (int o = 0; o < grid->cols(); ++o) {
                if (o == c || grid->isColumnHidden(o) || grid->columnWidth(o) <= 0)
                    continue;
                if (const int room = roomBeyondTexts(grid, o); room > 0) {
                    spare += room;
                    spares << u"\"%1\" %2"_s.arg(grid->textMatrix(0, o).trimmed()).arg(room);
                }
            }
            // A pixel a column for the rounding of twips.
            if (spare >= lacks + grid->cols())
                problems << u"%1 cuts \"%2\" in \"%3\" (%4 px wide, %5 short) while the other columns hold %6 px "
                            u"beyond their texts (%7)"_s
                                .arg(grid->objectName(), cut, grid->textMatrix(0, c).trimmed())
                                .arg(grid->columnWidth(c)).arg(lacks).arg(spare).arg(spares.join(u", "_s));
        }
    }
}

// The grid's columns as the grid shows them with its sideways scroll at
// its start: an action column (headed 操作) and a column kept in view (one
// the user types into, keptInView) stand whole in view; a column that
// gives way and cuts a text shows it whole in the cell's tip; a grid whose
// design fits its columns to their texts cuts none of them.
inline void checkGridColumns(QWidget* window, QStringList& problems)
{
    for (platform::FlexGrid* grid : window->findChildren<platform::FlexGrid*>()) {
        if (!grid->isVisible() || grid->rows() < 1)
            continue;
        const bool fittedToTexts =
            std::any_of(fittedToTheirTexts.begin(), fittedToTheirTexts.end(), [&](const FittedToTheirTexts& d) {
                return d.window == window->objectName() && d.grid == grid->objectName();
            });
        QScrollBar* across = grid->horizontalScrollBar();
        const int scrolled = across->value();
        across->setValue(across->minimum());
        for (int c = 0; c < grid->cols(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 0)
                continue;
            for (int r = 0; r < grid->fixedRows() && r < grid->rows(); ++r)
                if (grid->givesWay(c) && grid->columnSpan(r, c) <= 1 && cutShort(grid, r, c))
                    problems << u"%1: \"%2\", a column that gives way, is narrower than its heading (%3 px)"_s
                                    .arg(grid->objectName(), grid->textMatrix(r, c).trimmed())
                                    .arg(grid->columnWidth(c));
            if (grid->textMatrix(0, c).trimmed() == u"操作"_s && !columnInView(grid, c)) {
                QStringList widths;
                for (int o = 0; o < grid->cols(); ++o)
                    if (!grid->isColumnHidden(o))
                        widths << u"\"%1\" %2"_s.arg(grid->textMatrix(0, o).trimmed()).arg(grid->columnWidth(o));
                problems << u"%1: its action column \"操作\" is out of view (at %2 px, %3 wide, of %4: %5)"_s
                                .arg(grid->objectName())
                                .arg(grid->columnViewportPosition(c))
                                .arg(grid->columnWidth(c))
                                .arg(grid->viewport()->width())
                                .arg(widths.join(u", "_s));
            }
            if (keptInViewColumn(window, grid, c) && !columnInView(grid, c))
                problems << u"%1: \"%2\", a column kept in view, is out of view (at %3 px, %4 wide, of %5)"_s
                                .arg(grid->objectName(), grid->textMatrix(0, c).trimmed())
                                .arg(grid->columnViewportPosition(c))
                                .arg(grid->columnWidth(c))
                                .arg(grid->viewport()->width());
            for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
                if (grid->isRowHidden(r) || grid->rowHeight(r) <= 0 || grid->rowSpan(r, c) > 1
                    || grid->columnSpan(r, c) > 1 || !cutShort(grid, r, c))
                    continue;
                if (fittedToTexts)
                    problems << u"%1 cuts \"%2\" (row %3, column %4), a column its design fits to its texts"_s
                                    .arg(grid->objectName(), grid->textMatrix(r, c)).arg(r).arg(c);
                else if (keptInViewColumn(window, grid, c) && !grid->givesWay(c))
                    problems << u"%1 cuts \"%2\" (row %3) in \"%4\", a column kept in view"_s
                                    .arg(grid->objectName(), grid->textMatrix(r, c)).arg(r)
                                    .arg(grid->textMatrix(0, c).trimmed());
                else if (grid->givesWay(c) && grid->cellTip(r, c) != grid->textMatrix(r, c))
                    problems << u"%1 cuts \"%2\" (row %3, column %4) in a column that gives way, without its tip"_s
                                    .arg(grid->objectName(), grid->textMatrix(r, c)).arg(r).arg(c);
            }
        }
        across->setValue(scrolled);
    }
}

// The lists in report view that are no grid (a tree or table with column
// headings) fit their columns in their width, unless listed in
// scrollsSideways; a heading shows whole.
inline void checkListsFit(QWidget* window, QStringList& problems)
{
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || qobject_cast<platform::FlexGrid*>(view) || !isNamedControl(view))
            continue;
        QHeaderView* header = nullptr;
        if (auto* tree = qobject_cast<QTreeView*>(view))
            header = tree->header();
        else if (auto* table = qobject_cast<QTableView*>(view))
            header = table->horizontalHeader();
        if (!header || header->isHidden() || header->count() < 2)
            continue;
        const bool listed = scrollsSidewaysByDesign(window, view);
        if (!listed && header->length() > view->viewport()->width()) {
            QStringList widths;
            for (int c = 0; c < header->count(); ++c)
                if (!header->isSectionHidden(c))
                    widths << u"\"%1\" %2"_s.arg(view->model()->headerData(c, Qt::Horizontal).toString())
                                  .arg(header->sectionSize(c));
            problems << u"%1 scrolls sideways: its columns take %2 px of its %3 (%4)"_s.arg(view->objectName())
                            .arg(header->length()).arg(view->viewport()->width()).arg(widths.join(u", "_s));
        }
    }
}

// Every date box the user sees shows its date whole: a date editor, or a
// one-line box the window fills with a date.
inline void checkDateBoxes(QWidget* window, QStringList& problems)
{
    static const QRegularExpression date(u"^\\d{4}[-/年]\\d{1,2}[-/月]\\d{1,2}日?$"_s);
    for (QWidget* box : window->findChildren<QWidget*>()) {
        if (!box->isVisible() || !isNamedControl(box))
            continue;
        QString text;
        int room = 0;
        if (auto* edit = qobject_cast<QDateTimeEdit*>(box)) {
            QStyleOptionSpinBox option;
            option.initFrom(edit);
            option.frame = edit->hasFrame();
            option.subControls = QStyle::SC_SpinBoxEditField;
            room = edit->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, edit).width();
            text = edit->text();
        } else if (auto* line = qobject_cast<QLineEdit*>(box); line && date.match(line->text().trimmed()).hasMatch()) {
            QStyleOptionFrame option;
            option.initFrom(line);
            option.lineWidth = line->hasFrame() ? 1 : 0;
            room = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line).width();
            text = line->text();
        } else {
            continue;
        }
        // A line edit keeps a couple of pixels either side of its text.
        room -= 4;
        const int needed = box->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            problems << u"%1 shows \"%2\" in %3 px, which needs %4"_s.arg(box->objectName(), text).arg(room).arg(needed);
    }
}

// Every amount the window's grids and lists show, a totals row's too,
// stands whole in its cell, whatever its column's heading and whether its
// view scrolls sideways (the user scrolls to it, and reads it whole there);
// an opinion (a grid's column headed 意见) reads whole in a row that follows
// its lines. The count of amounts read.
inline int checkAmountsWhole(QWidget* window, QStringList& problems)
{
    int amounts = 0;
    for (platform::FlexGrid* grid : window->findChildren<platform::FlexGrid*>()) {
        if (!grid->isVisible() || grid->rows() == 0)
            continue;
        for (int c = 0; c < grid->cols(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 0)
                continue;
            const QString heading = grid->textMatrix(0, c).trimmed();
            const bool opinion = heading.contains(u"意见"_s) && !grid->rowsFollow().contains(c);
            for (int r = grid->fixedRows(); r < grid->rows(); ++r) {
                const QString text = grid->textMatrix(r, c);
                const bool amount = grid->figure(r, c) || readsAsAmount(text);
                if ((!amount && !opinion) || grid->isRowHidden(r) || grid->rowHeight(r) <= 0
                    || grid->rowSpan(r, c) > 1 || grid->columnSpan(r, c) > 1)
                    continue;
                amounts += amount ? 1 : 0;
                if (cutShort(grid, r, c))
                    problems << u"%1 cuts %2 \"%3\" (row %4, column \"%5\", %6 px wide)"_s
                                    .arg(grid->objectName(), amount ? u"the amount"_s : u"the opinion"_s, text)
                                    .arg(r).arg(heading).arg(grid->columnWidth(c));
            }
        }
    }
    for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) {
        if (!list->isVisible() || qobject_cast<platform::FlexGrid*>(list) || !isNamedControl(list))
            continue;
        QHeaderView* header = listHeader(list);
        const QAbstractItemModel* model = list->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header && (header->isSectionHidden(c) || header->sectionSize(c) <= 0))
                continue;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r, c);
                if (!readsAsAmount(index.data(Qt::DisplayRole).toString()))
                    continue;
                ++amounts;
                if (listCellCut(list, index))
                    problems << u"%1 cuts the amount \"%2\" (row %3, column %4)"_s
                                    .arg(list->objectName(), index.data(Qt::DisplayRole).toString())
                                    .arg(r).arg(c);
            }
        }
    }
    return amounts;
}
