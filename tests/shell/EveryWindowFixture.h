#pragma once

// Every window the menu opens, opened by a demo user granted it in the main
// window at its own default size and at a smaller one, can be read as it
// stands: no control the user sees is squeezed to nothing or lies outside its
// window, every one of them can be brought into view (the area and a
// window's scrolled pages scroll to it), and no cell of a column sized to its
// texts (nor any caption) is cut short; the same holds after the clicks that
// fill a window's panels, and at the default size the controls a window
// places by its size stand in view without scrolling. Under the client's
// own application object, Tab walks through every one-line, date, time and
// spin box the window shows, into each and out of each. At a window's
// design size, and in the main window of the default size whether the
// window stands maximised there or not, no grid scrolls sideways unless its
// design does (a wide text column gives way instead), and a window
// the area shows maximised takes the area without the area scrolling
// sideways to it unless it is listed (widerThanTheArea). The window
// classes no registry names, and the registered windows an opener shows as
// windows of their own over itself (modally or not), are listed here with
// each opener that makes and shows them, with its hand-over (a window an
// opener shows and waits for, opened through the opener's own steps), and
// are read the same way at both sizes, as the user meets them; each that
// stands as a
// window of its own stands within the main window (which stands for the
// screen), at its design size where that fits. Every key a user presses
// is walked apart, in test_EveryKey.

#include "platform/ChildWindow.h"
#include "platform/CoveringPanel.h"
#include "platform/Db.h"
#include "platform/FlexGrid.h"
#include "shell/LoginService.h"
#include "shell/MDIForm1.h"
#include "shell/FormHelpers.h"
#include "shell/MainMenu.h"
#include "shell/frmLogin.h"
#include "WindowCatalog.h"
#include "claims/approval/ClaimApprovalService.h"
#include "claims/attachments/Frm物资采购报销详细信息.h"
#include "claims/vouchers/VoucherPrintRequest.h"
#include "claims/attachments/frm报销单附件.h"
#include "claims/accounts/frm报销财务科目浏览.h"
#include "claims/accounts/frm财务科目浏览.h"
#include "common/frm报销附件图片浏览.h"
#include "contracts/frm合同履行计划.h"
#include "contracts/frm合同收付款计划设置.h"
#include "documents/routes/frm合同流转路径修改.h"
#include "documents/phrases/frm常用审批用语设置.h"
#include "files/Frm公司文件浏览.h"
#include "evaluation/setup/Frm考评体系名称设置.h"
#include "evaluation/setup/SetupOpeners.h"
#include "evaluation/setup/ItemListPrint.h"
#include "print/CustomPrintFormat.h"
#include "print/frmToExcel.h"
#include "print/frm打印控制.h"
#include "evaluation/SheetFixture.h"
#include "platform/ActionLabel.h"
#include "platform/UiHelpers.h"
#include "support/Controls.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QStyleOption>
#include <QRegularExpression>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using testing::drive::boxName;
using testing::drive::bringIntoView;
using testing::drive::isNamedControl;
using testing::drive::isOneLineBox;
using testing::drive::scrollToShow;
using testing::drive::seenPart;

// A panel that a window scrolls with scroll bars of its own, moving what it
// holds: the voucher's sheet and its page bar.
struct OwnScrolling {
    QString window, panel, across, down;
};
const OwnScrolling ownScrolling[] = {{u"frm财务凭证打印"_s, u"Picture1"_s, u"HScroll1"_s, u"VScroll1"_s}};

// The scroll bars of the window's own that move the control, if any.
inline QList<QScrollBar*> ownBars(const QWidget* w, const QWidget* window)
{
    for (const OwnScrolling& o : ownScrolling) {
        if (window->objectName() != o.window)
            continue;
        auto* across = window->findChild<QScrollBar*>(o.across);
        auto* down = window->findChild<QScrollBar*>(o.down);
        if (w == across || w == down)
            return {};
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (p->objectName() == o.panel)
                return {across, down};
    }
    return {};
}

// A control the user can scroll to inside a scrolled page, or a panel the
// window scrolls itself, is not cut off by the window's edge.
inline bool onScrolledPage(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && p == area->viewport())
            return true;
    return !ownBars(w, window).isEmpty();
}

// A page larger than its frame that the user drags about inside it, and
// what lies on the page: reachable by dragging, not cut off.
inline bool onDraggedPage(const QWidget* w, const QWidget* window)
{
    static const QHash<QString, QString> pages{{u"frm一事一报凭证打印"_s, u"Picture3"_s}};
    const QString page = pages.value(window->objectName());
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!page.isEmpty() && p->objectName() == page)
            return true;
    return false;
}

// What a control shows: a label's text runs from its left edge as far as
// the text goes, an empty label shows nothing.
inline std::optional<QRect> shownPart(const QWidget* w, QRect r)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() && label->pixmap().isNull())
            return std::nullopt;
        if (label->alignment() & Qt::AlignLeft && !label->wordWrap())
            r.setWidth(std::min(r.width(), label->sizeHint().width()));
    }
    return r;
}

inline void checkControls(QWidget* window, QStringList& problems)
{
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isNamedControl(w) || w->isWindow() || onScrolledPage(w, window)
            || onDraggedPage(w, window))
            continue;
        const std::optional<QRect> shown = shownPart(w, QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
        if (!shown)
            continue;
        const QRect r = *shown;
        if (r.width() <= 0 || r.height() <= 0)
            problems << u"%1 is %2×%3"_s.arg(w->objectName()).arg(r.width()).arg(r.height());
        else if (!inside.contains(r))
            problems << u"%1 at (%2,%3 %4×%5) is outside the window's %6×%7"_s.arg(w->objectName())
                            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                            .arg(inside.width()).arg(inside.height());
    }
}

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

// Each grid's columns fit its width: the grid does not scroll sideways
// unless it is listed above.
inline void checkGridsFit(QWidget* window, QStringList& problems)
{
    for (platform::FlexGrid* grid : window->findChildren<platform::FlexGrid*>()) {
        if (!grid->isVisible())
            continue;
        const bool listed = std::any_of(scrollsSideways.begin(), scrollsSideways.end(), [&](const ScrollsSideways& d) {
            return d.window == window->objectName() && d.grid == grid->objectName();
        });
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

// A column the user reads without scrolling the grid sideways.
inline bool columnInView(const platform::FlexGrid* grid, int col)
{
    const int at = grid->columnViewportPosition(col);
    return at >= 0 && at + grid->columnWidth(col) <= grid->viewport()->width();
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

// The grid's columns as the grid shows them with its sideways scroll at
// its start: an action column (headed 操作) stands in view; a column that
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
            if (grid->textMatrix(0, c).trimmed() == u"操作"_s && !columnInView(grid, c))
                problems << u"%1: its action column \"操作\" is out of view (at %2 px, %3 wide, of %4)"_s
                                .arg(grid->objectName())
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
        const bool listed = std::any_of(scrollsSideways.begin(), scrollsSideways.end(), [&](const ScrollsSideways& d) {
            return d.window == window->objectName() && d.grid == view->objectName();
        });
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

// The sizes the main window is tried at: its own default, and a smaller
// screen's.
const QSize defaultMain(1024, 700);
const QSize smallerMain(800, 560);

inline QString sizeName(QSize s)
{
    return u"%1×%2"_s.arg(s.width()).arg(s.height());
}

// A control inside a grid, list or tree (a cell's editor) moves with its
// cell; the view's own scrolling reaches it.
inline bool inItemView(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p->parentWidget()))
            return true;
    return false;
}

// The least of the views a control is scrolled in: what it can show at once.
inline QSize scrolledRoom(const QWidget* c, const QWidget* window)
{
    QSize room(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    for (const QWidget* p = c->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && p == area->viewport())
            room = room.boundedTo(p->size());
    for (const OwnScrolling& o : ownScrolling)
        if (window->objectName() == o.window && !ownBars(c, window).isEmpty())
            room = room.boundedTo(window->findChild<QWidget*>(o.panel)->size());
    return room;
}

// Every control the user sees can be brought into view by scrolling the
// area, the window's scrolled pages and the panels it scrolls itself: whole,
// or as much of it as the views it is scrolled in show at once.
inline void checkReach(QWidget* window, QStringList& problems)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isNamedControl(w) || w->isWindow() || inItemView(w, window)
            || onDraggedPage(w, window))
            continue;
        const std::optional<QRect> shown = shownPart(w, w->rect());
        if (!shown || shown->isEmpty())
            continue;   // nothing shown, or squeezed to nothing (checkControls says so)
        const QSize room = scrolledRoom(w, window);
        QRect seen;
        const auto inView = [&] {
            bringIntoView(w);
            seen = seenPart(w, window, *shown);
            return seen.width() >= std::min(shown->width(), room.width())
                   && seen.height() >= std::min(shown->height(), room.height());
        };
        bool reached = inView();
        // A panel scrolled by the window's own bars: at one of their ends.
        const QList<QScrollBar*> bars = ownBars(w, window);
        for (int corner = 0; !reached && !bars.isEmpty() && corner < 4; ++corner) {
            bars[0]->setValue(corner & 1 ? bars[0]->maximum() : bars[0]->minimum());
            bars[1]->setValue(corner & 2 ? bars[1]->maximum() : bars[1]->minimum());
            reached = inView();
        }
        for (QScrollBar* bar : bars)
            bar->setValue(bar->minimum());
        if (!reached)
            problems << u"%1 (%2×%3) out of reach, %4×%5 of it in view"_s.arg(w->objectName())
                            .arg(shown->width()).arg(shown->height()).arg(seen.width()).arg(seen.height());
    }
}

// Tab pressed again and again from the window's first box, as a keyboard
// user goes round it: every box it shows and enables (and no panel of the
// window covers) gets the focus on the way, and gives it up to the next control at its Tab. A control that keeps
// Tab for itself (a grid moving between its cells) is left as the user
// leaves it, for the next control in the tab order.
inline void walkTab(QWidget* window, QStringList& problems)
{
    QList<QWidget*> boxes;
    for (QWidget* c : window->findChildren<QWidget*>())
        if (isOneLineBox(c) && c->isVisible() && c->isEnabled() && !platform::isCovered(c))
            boxes << c;
    if (boxes.isEmpty())
        return;
    QWidget* start = boxes.constFirst();
    start->setFocus(Qt::MouseFocusReason);
    if (!QTest::qWaitFor([start] { return start->hasFocus(); })) {
        problems << boxName(start) + u" takes no focus"_s;
        return;
    }
    QSet<QWidget*> reached;
    const auto boxAt = [&boxes](QWidget* focused) -> QWidget* {
        for (QWidget* box : std::as_const(boxes))
            if (box == focused || box->isAncestorOf(focused))
                return box;
        return nullptr;
    };
    const qsizetype steps = window->window()->findChildren<QWidget*>().size();
    for (qsizetype i = 0; i < steps; ++i) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            break;
        QWidget* box = boxAt(focused);
        if (box)
            reached.insert(box);
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QApplication::focusWidget() == focused) {
            if (box)
                problems << boxName(box) + u" keeps the focus at Tab"_s;
            platform::focusNext(focused);
            if (QApplication::focusWidget() == focused)
                break;
        }
        if (QApplication::focusWidget() == start)
            break;
    }
    for (QWidget* box : std::as_const(boxes))
        if (!reached.contains(box))
            problems << boxName(box) + u" never gets the focus by Tab"_s;
}

// How an opener shows a window: modally as a window of its own (exec(),
// showAndWait()), as a window of its own it does not wait for, or in the
// main window's area.
enum class Shown { Modal, OwnWindow, InArea };

// A window class that no registry names, or a registered one its opener
// shows as a window of its own: the demo user whose opener shows it, that
// opener (a registered window, or none: the main window), how the opener
// makes it and hands it what it needs, how it shows it and, where one opener
// hands it over in more than one way, which way this is.
struct Unregistered {
    QString window;   // its objectName
    QString staff;
    QString opener;
    std::function<QWidget*(shell::Session&, QWidget* opener)> make;
    Shown shown;
    QString handOver = {};
    // For a window its opener shows and waits for (showAndWait): the user's
    // steps in the opener that open it, which return once it has closed; the
    // test measures it while the opener waits. Without them, `make` makes it
    // and the test shows it as showAndWait does, without the wait.
    std::function<void(shell::Session&, QWidget* opener)> opensIt = {};

    // How the test's rows name it.
    QString name() const
    {
        return window + (opener.isEmpty() ? QString() : u" from "_s + opener)
               + (handOver.isEmpty() ? QString() : u" ("_s + handOver + u')');
    }
};

// The demo's material purchase claim the claim windows' tests open.
inline qint64 demoClaim(shell::Session& s)
{
    return s.db()
        .scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000003'"_s)
        .toLongLong();
}

// A window shown as one of its own stands within the main window's frame,
// whatever the main window's size (it stands for the screen), and, where
// its design fits in it, at no less than its design. (The test's screen,
// LargeScreen.json, holds the largest main window; on a smaller one, the
// part of the main window on the screen counts.)
inline void checkWithinMain(const QWidget* window, const QWidget* main, QSize design, QStringList& problems)
{
    if (!window->isWindow())
        return;
    QRect room = main->frameGeometry();
    if (const QScreen* screen = main->screen())
        room &= screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QSize decoration(frame.width() - inner.width(), frame.height() - inner.height());
    const auto place = [](const QRect& r) {
        return u"(%1,%2 %3×%4)"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!room.contains(frame))
        problems << u"its frame %1 runs past the main window's %2"_s.arg(place(frame), place(room));
    const bool fits = design.width() + decoration.width() <= room.width()
                      && design.height() + decoration.height() <= room.height();
    if (fits && (inner.width() < design.width() - 1 || inner.height() < design.height() - 1))
        problems << u"it opens at %1×%2, less than its design %3×%4, which fits"_s.arg(inner.width())
                        .arg(inner.height()).arg(design.width()).arg(design.height());
}

inline QList<Unregistered> unregisteredWindows()
{
    using namespace Qt::StringLiterals;
    // The exporter as a report window's 输出到Excel makes it: for the grid
    // of that name, the sheet and title given.
    const auto toExcel = [](shell::Session& s, QWidget* opener, const QString& grid, const QString& sheet,
                            const QString& title) -> QWidget* {
        auto* from = opener->findChild<platform::FlexGrid*>(grid);
        if (!from)
            return nullptr;
        print::frmToExcel& w = print::frmToExcel::instance(s, opener);
        w.Config(*from, sheet, title);
        return &w;
    };
    // An item of the demo's evaluation systems, and the system KP01.
    const auto itemOf = [](shell::Session& s, const QString& item) {
        return s.db().scalar(u"SELECT 项目ID FROM 考评项目 WHERE 项目名称 = ?"_s, {item}).toLongLong();
    };
    const auto systemKP01 = [](shell::Session& s) {
        return s.db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s).toLongLong();
    };
    // A window the evaluation system window opens for one item, with its
    // hand-over taken, as SetupOpeners makes it.
    const auto withTags = []<typename Tags>(shell::Session& s, const QString& name, QWidget* opener,
                                            const Tags& tags) -> QWidget* {
        platform::ChildWindow* w = s.windows().instance(name, opener);
        auto* taker = dynamic_cast<evaluation::setup::TakesOpenTags<Tags>*>(w);
        if (!taker)
            return nullptr;
        taker->takeOpenTags(tags);
        return w;
    };
    const auto standards = [=](shell::Session& s, QWidget* opener, const QString& item,
                               evaluation::StandardsOpenTags::Mode mode) -> QWidget* {
        evaluation::StandardsOpenTags tags;
        tags.模式 = mode;
        tags.项目ID = itemOf(s, item);
        tags.项目名称 = item;
        tags.标识ID = systemKP01(s);
        return withTags(s, evaluation::setup::windowNames::standards, opener, tags);
    };
    // The one attachment window with a hand-over, as openClaimAttachments
    // makes it: a modal opening starts from a fresh window.
    const auto attachments = [](shell::Session& s, QWidget* opener,
                                const claims::ClaimAttachmentHandOver& h) -> QWidget* {
        delete s.windows().find(u"frm报销单附件"_s);
        auto* w = dynamic_cast<claims::frm报销单附件*>(s.windows().instance(u"frm报销单附件"_s, opener));
        if (!w)
            return nullptr;
        w->setHandOver(h);
        return w;
    };
    const auto claimNumbered = [](shell::Session& s, const QString& number) {
        return s.db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = ?"_s, {number}).toLongLong();
    };
    const auto firstLine = [](shell::Session& s, qint64 claim) {
        return s.db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 报销单ID = ?"_s, {claim}).toLongLong();
    };
    // The account picker as pickAccount makes it: afresh, a dialog over
    // the middle of the area.
    const auto accountPicker = [](shell::Session& s, QWidget* opener,
                                  const claims::AccountPickerHandOver& h) -> QWidget* {
        delete s.windows().find(u"frm财务科目浏览"_s);
        auto* w = dynamic_cast<claims::frm财务科目浏览*>(s.windows().instance(u"frm财务科目浏览"_s, opener));
        if (!w)
            return nullptr;
        w->setHandOver(h, [](const claims::ChosenAccount&) {});
        w->setWindowFlag(Qt::Dialog);
        shell::CenterFormInMdi(w);
        return w;
    };
    return {
        // The exporter, from each window's 输出到Excel.
        {u"frmToExcel"_s, u"0001"_s, u"frm预算计划查询"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"预算计划"_s, opener->windowTitle());
         },
         Shown::OwnWindow},
        {u"frmToExcel"_s, u"0001"_s, u"frm预算计划审批"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"预算计划"_s, QString());
         },
         Shown::OwnWindow},
        {u"frmToExcel"_s, u"0001"_s, u"frm预算调整单查询"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"调整类型： 调整科目： 调整月份："_s,
                            u"制单人： 状态： 事由："_s);
         },
         Shown::OwnWindow},
        {u"frmToExcel"_s, u"0002"_s, u"frm考评平均分统计"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MS1"_s, u"考评平均分表"_s, u"考评平均分表"_s);
         },
         Shown::OwnWindow, u"MS1"_s},
        {u"frmToExcel"_s, u"0002"_s, u"frm考评平均分统计"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"考评分低于总平均分对象表"_s, u"考评分低于总平均分对象表"_s);
         },
         Shown::OwnWindow, u"MSFlexGrid1"_s},
        {u"frmToExcel"_s, u"0002"_s, u"frm考评结果排序"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"排序表"_s, u" 考评排序表"_s);
         },
         Shown::OwnWindow},
        {u"frmToExcel"_s, u"0001"_s, u"frm考核统计"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid2"_s, u"预收考核统计"_s, u"预收考核统计"_s);
         },
         Shown::OwnWindow, u"预收"_s},
        {u"frmToExcel"_s, u"0001"_s, u"frm考核统计"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"实收考核统计"_s, u"实收考核统计"_s);
         },
         Shown::OwnWindow, u"实收"_s},
        // The signoff summary brings the exporter to the front beside itself:
        // in the area.
        {u"frmToExcel"_s, u"0001"_s, u"frmKRP签报信息汇总"_s,
         [=](shell::Session& s, QWidget* opener) { return toExcel(s, opener, u"MSFlexGrid1"_s, QString(), QString()); },
         Shown::InArea},
        {u"frm合同流转路径修改"_s, u"0001"_s, {},
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new documents::frm合同流转路径修改(s, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->handOver({u"HT2024-001"_s, 1});
             return w;
         },
         Shown::Modal},
        {u"frm常用审批用语设置"_s, u"0003"_s, u"Frm报销审批处理"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new documents::frm常用审批用语设置(s, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         },
         Shown::Modal},
        {u"frm合同履行计划"_s, u"0001"_s, u"Frm合同会签"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new contracts::frm合同履行计划(s, {u"HT2024-001"_s, u"阳光花园电梯改造工程合同"_s, false}, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         },
         Shown::Modal},
        {u"frm合同收付款计划设置"_s, u"0001"_s, u"Frm合同会签"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new contracts::frm合同收付款计划设置(
                 s, {u"HT2024-001"_s, u"阳光花园电梯改造工程合同"_s, u"80000.00"_s, QDate(2026, 11, 1), QDate(2027, 4, 30), false},
                 opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         },
         Shown::Modal},
        {u"frm打印控制"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new print::frm打印控制(s, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->PrintControlOpenTags({evaluation::setup::itemListWindowName(),
                                      {print::DocumentConditions{{{u"编号"_s, u"KP01"_s}}, {}}}});
             return w;
         },
         Shown::Modal},
        {u"frm报销附件图片浏览"_s, u"0010"_s, {},
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new common::frm报销附件图片浏览(s, opener);
             w->setTag(s.db().scalar(u"SELECT MIN(ID) FROM 报销附件图片"_s).toString());
             return w;
         },
         Shown::InArea},
        // The purchase detail, from the attachments' 查看.
        {u"Frm物资采购报销详细信息"_s, u"0010"_s, u"frm报销单附件"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new claims::Frm物资采购报销详细信息(s, demoClaim(s), opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         },
         Shown::Modal},
        {u"Frm考评体系名称设置"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new evaluation::setup::Frm考评体系名称设置(s, opener);
             const qint64 system =
                 s.db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s).toLongLong();
             w->takeOpenTags({system, 0}, [](const evaluation::setup::SystemEntry&, int at) { return at; });
             return w;
         },
         Shown::Modal},
        // The registered windows an opener shows as windows of their own
        // over it, modally but for the claim inquiry's attachments: the
        // voucher print window, the pickers, the attachments, the viewers,
        // the evaluation item's standards and scorers.
        {u"frm财务凭证打印"_s, u"0010"_s, u"frm报销单处理"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             platform::ChildWindow* w = s.windows().instance(u"frm财务凭证打印"_s, opener);
             auto* target = dynamic_cast<claims::VoucherPrintTarget*>(w);
             if (!target)
                 return nullptr;
             target->setVoucherRequest({u"报销单"_s, QString(), demoClaim(s)});
             return w;
         },
         Shown::Modal},
        {u"frm财务科目浏览"_s, u"0004"_s, u"frm费用分摊"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::AccountPickerHandOver h;
             h.deptCode = s.user.CurrentDeptCode;
             h.opener = claims::allocationPickerMode;
             h.mode = claims::allocationPickerMode;
             h.kind = u"预算"_s;
             return accountPicker(s, opener, h);
         },
         Shown::Modal},
        {u"frm财务科目浏览"_s, u"0001"_s, u"frm合同付款处理"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::AccountPickerHandOver h;
             h.deptCode = s.user.CurrentDeptCode;
             h.opener = u"合同付款"_s;
             h.kind = u"预算"_s;
             h.accountClass = u"办公费"_s;
             return accountPicker(s, opener, h);
         },
         Shown::Modal},
        {u"frm财务科目浏览"_s, u"0003"_s, u"Frm报销审批查询"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::AccountPickerHandOver h;
             h.deptCode = u"0104"_s;
             h.opener = u"审批"_s;
             h.kind = u"预算"_s;
             h.accountClass = u"材料费"_s;
             return accountPicker(s, opener, h);
         },
         Shown::Modal},
        // A new claim's first line: its category chosen, the line's 科目
        // button clicked.
        {u"frm报销财务科目浏览"_s, u"0010"_s, u"frm报销单处理"_s, nullptr, Shown::Modal, QString(),
         [](shell::Session&, QWidget* opener) {
             using namespace testing::drive;
             click(*opener, u"cmdNew"_s);
             key(child<QComboBox>(*opener, u"Text5(1)"_s), Qt::Key_Down);
             clickCell(child<platform::FlexGrid>(*opener, u"MSFlexGrid5"_s), 1, 2);
             click(*opener, u"Command10(3)"_s);
         }},
        {u"frm报销单附件"_s, u"0003"_s, u"Frm报销审批处理"_s,
         [=](shell::Session& s, QWidget* opener) {
             const qint64 claim = demoClaim(s);
             return attachments(s, opener, claims::readOnlyAttachmentHandOver(s.db(), claim, firstLine(s, claim)));
         },
         Shown::Modal},
        // An allocation claim's: the receiving departments' shares beside
        // the records.
        {u"frm报销单附件"_s, u"0003"_s, u"Frm报销审批处理"_s,
         [=](shell::Session& s, QWidget* opener) {
             const qint64 claim = claimNumbered(s, u"2026-0102-000001"_s);
             return attachments(s, opener, claims::readOnlyAttachmentHandOver(s.db(), claim, firstLine(s, claim)));
         },
         Shown::Modal, u"分摊"_s},
        // From the claim lines of the writer's stored claim: editable.
        {u"frm报销单附件"_s, u"0010"_s, u"frm报销单处理"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::ClaimAttachmentHandOver h;
             h.mode = claims::AttachmentMode::Editable;
             h.claimId = claimNumbered(s, u"2026-0104-000001"_s);
             h.lineId = firstLine(s, h.claimId);
             return attachments(s, opener, h);
         },
         Shown::Modal},
        // From the voucher's attachment icon.
        {u"frm报销单附件"_s, u"0010"_s, u"frm财务凭证打印"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::ClaimAttachmentHandOver h;
             h.mode = claims::AttachmentMode::ReadOnly;
             h.claimId = demoClaim(s);
             h.lineId = firstLine(s, h.claimId);
             return attachments(s, opener, h);
         },
         Shown::Modal},
        // The claim inquiry shows it without waiting.
        {u"frm报销单附件"_s, u"0003"_s, u"Frm报销审批查询"_s,
         [=](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = dynamic_cast<claims::frm报销单附件*>(s.windows().instance(u"frm报销单附件"_s, opener));
             if (!w)
                 return nullptr;
             const qint64 claim = demoClaim(s);
             w->setHandOver(claims::readOnlyAttachmentHandOver(s.db(), claim, firstLine(s, claim)));
             return w;
         },
         Shown::OwnWindow},
        // The attachment record's contract, from 浏览合同信息.
        {u"frm合同信息浏览"_s, u"0003"_s, u"frm报销单附件"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             platform::ChildWindow* w = s.windows().instance(u"frm合同信息浏览"_s, opener);
             auto* number = w ? w->findChild<QLineEdit*>(u"Text1"_s) : nullptr;
             if (!number)
                 return nullptr;
             w->setTag(u"浏览"_s);
             number->setText(u"HT2024-001"_s);
             number->setReadOnly(true);
             return w;
         },
         Shown::Modal},
        // A file that may not be downloaded, from the file query: over the
        // main window, no larger than it.
        {u"Frm公司文件浏览"_s, u"0002"_s, u"Frm公司文件查询"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = dynamic_cast<files::Frm公司文件浏览*>(s.windows().instance(u"Frm公司文件浏览"_s, opener));
             const qint64 file =
                 s.db().scalar(u"SELECT ID FROM 公司文件信息 WHERE 编号 = 'WJ2026-001'"_s).toLongLong();
             if (!w || !w->showFile(file))
                 return nullptr;
             return w;
         },
         Shown::Modal},
        // An item's standards, by value ranges and by grades, and its
        // scorers, from the evaluation system window.
        {u"frm考评标准设置"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [=](shell::Session& s, QWidget* opener) {
             return standards(s, opener, u"费用控制"_s, evaluation::StandardsOpenTags::Mode::分值分);
         },
         Shown::Modal, u"分值分"_s},
        {u"frm考评标准设置"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [=](shell::Session& s, QWidget* opener) {
             return standards(s, opener, u"安全管理"_s, evaluation::StandardsOpenTags::Mode::等级分);
         },
         Shown::Modal, u"等级分"_s},
        {u"frm考评数据输入部门设置"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [=](shell::Session& s, QWidget* opener) {
             return withTags(s, evaluation::setup::windowNames::scorers, opener,
                             evaluation::ScorerSetupOpenTags::of(systemKP01(s), u"针对部门考核"_s,
                                                                 itemOf(s, u"服务质量"_s), u"服务质量"_s));
         },
         Shown::Modal},
        {u"frmLogin"_s, u"0001"_s, {},
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new shell::frmLogin(s, s.LaunchCommandLine, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->setTag(u"切换"_s);
             w->onEndProgram = [] {};
             if (!w->Form_Load()) {
                 delete w;
                 return nullptr;
             }
             return w;
         },
         Shown::Modal},
    };
}

// The main window of a demo user, and how a window it opens is opened and read.
class EveryWindowFixture : public QObject {
protected:
    testing::TestDb fixture_;

    shell::Session& session() { return fixture_.session(); }

    // Every registered window, each with the menu item that opens it (empty
    // for one no item opens): the menu's in its order first, then the others
    // by name.
    QList<std::pair<QString, QString>> registeredWindows()
    {
        QSet<QString> seen;
        QList<std::pair<QString, QString>> windows;
        for (const shell::MenuItemDef& d : shell::mainMenu()) {
            if (d.opens.isEmpty() || d.hidden || !session().windows().has(d.opens) || seen.contains(d.opens))
                continue;
            seen.insert(d.opens);
            windows.append({d.name, d.opens});
        }
        QStringList others = session().windows().names();
        others.sort();
        for (const QString& name : others)
            if (!seen.contains(name))
                windows.append({QString(), name});
        return windows;
    }

    // The demo users' posts, in staff-number order.
    QList<shell::PostChoice> demoPosts()
    {
        QList<shell::PostChoice> out;
        shell::LoginService login(session().db(), session().machineSettings());
        for (const platform::Row& r :
             session().db().query(u"SELECT DISTINCT 员工代号 FROM 岗位员工new ORDER BY 员工代号"_s))
            out << login.posts(r.text(u"员工代号"_s));
        return out;
    }

    std::unique_ptr<shell::MDIForm1> main_;
    QSize design_;   // the design size of the window open() opened

    // Sheets of the demo's evaluation system waiting for 杨磊's summary, one
    // of them submitted, numbered as a run numbers them.
    void seedSummaries()
    {
        const qint64 waiting = testing::addSheet(fixture_, {.number = u"KP01-00000001"_s});
        testing::addLine(fixture_, waiting, {.item = u"服务质量"_s, .weight = 40, .summary = true});
        const qint64 sent = testing::addSheet(fixture_, {.number = u"KP01-00000002"_s, .name = u"2026年第三季度"_s});
        testing::addLine(fixture_, sent, {.item = u"服务质量"_s, .weight = 40, .summary = true, .summaryText = u"完成"_s});
        fixture_.db().exec(u"UPDATE 考评表索引 SET 考评小结提交日期 = ? WHERE 考评表ID = ?"_s,
                           {QDateTime(QDate(2026, 12, 22), QTime(16, 5, 7)), sent});
    }

    // What the window and its grids posted for later is done: layouts
    // settle, merged cells are worked out, a load put off to the next turn
    // of the event loop has run.
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Every measure of an open window: its controls readable, its grids'
    // texts whole and, at its design size and in the default main window
    // (maximised there or not), within their width, everything in reach,
    // and, when asked, Tab walked through its boxes.
    QStringList measure(QWidget* w, bool withTab, QSize mainSize) const
    {
        QStringList problems;
        checkControls(w, problems);
        checkGrids(w, problems);
        checkReach(w, problems);
        checkFitsAcross(w, problems);
        if (atDesignSize(w) || mainSize == defaultMain)
            checkGridsFit(w, problems);
        if (withTab)
            walkTab(w, problems);
        return problems;
    }

    // The window stands at the size it was made at (within a pixel).
    bool atDesignSize(const QWidget* w) const
    {
        return qAbs(w->width() - design_.width()) <= 1 && qAbs(w->height() - design_.height()) <= 1;
    }

    void openAndCheck(bool overTheDesk, QSize mainSize = defaultMain)
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        platform::ChildWindow* w = open(item, window, overTheDesk, {}, mainSize);
        QVERIFY(w);
        settle();

        const QStringList problems = measure(w, overTheDesk && mainSize == defaultMain, mainSize);
        QVERIFY2(problems.isEmpty(), qPrintable(u"as "_s + session().user.CurrentUserCode + u' '
                                                 + session().user.CurrentPostName + u": "_s
                                                 + problems.join(u"; "_s)));
        session().windows().closeAll();
    }

    // Opens the window in a main window of the size given, as the first
    // demo user granted the item (of the staff number given, if one is)
    // opens it from the menu; null (and the test failed or skipped) when it
    // cannot.
    platform::ChildWindow* open(const QString& item, const QString& window, bool overTheDesk, const QString& staff,
                                QSize mainSize = defaultMain)
    {
        shell::MDIForm1* main = openMain(item, overTheDesk, staff, mainSize);
        if (!main)
            return nullptr;
        auto* area = main->findChild<QMdiArea*>();
        // The size the window is made at, before the area shows it.
        design_ = platform::designSize(session().windows().instance(window, area));
        return openRegistered(main, item, window, overTheDesk, design_);
    }

    // The main window of the size given, shown and active, of the first
    // demo user granted the item (of the staff number given, if one is),
    // with the desk open or, not over the desk, every window closed; null
    // (and the test failed or skipped) when it cannot be had.
    shell::MDIForm1* openMain(const QString& item, bool overTheDesk, const QString& staff, QSize mainSize)
    {
        main_.reset();
        for (const shell::PostChoice& post : demoPosts()) {
            session().user = post.fields.trimmed();
            if (!staff.isEmpty() && session().user.CurrentUserCode != staff)
                continue;
            auto candidate = std::make_unique<shell::MDIForm1>(session());
            const QAction* a = item.isEmpty() ? nullptr : candidate->menuControl(item);
            if (item.isEmpty() || (a && a->isEnabled())) {
                main_ = std::move(candidate);
                break;
            }
        }
        if (!main_) {
            if (staff.isEmpty())
                QTest::qSkip("no demo post is granted this item", __FILE__, __LINE__);
            else
                QTest::qFail("the demo user is not granted this item", __FILE__, __LINE__);
            return nullptr;
        }
        shell::MDIForm1* main = main_.get();
        main->resize(mainSize);
        main->show();
        if (!QTest::qWaitForWindowExposed(main))
            return nullptr;
        if (main->size() != mainSize) {
            QTest::qFail(qPrintable(u"the main window is %1, not %2"_s.arg(sizeName(main->size()), sizeName(mainSize))),
                         __FILE__, __LINE__);
            return nullptr;
        }
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main))
            return nullptr;
        // The first activation opens the desk of a user who has it.
        if (main->menuControl(u"办公"_s)->isEnabled() && !QTest::qWaitFor([this] {
                return session().windows().find(u"frmXZQuenlor"_s) != nullptr;
            }))
            return nullptr;
        auto* area = main->findChild<QMdiArea*>();
        if (!overTheDesk) {
            // Logged off and on again: every window closed, none opened.
            session().windows().closeAll();
            if (!QTest::qWaitFor([area] { return area->subWindowList().isEmpty(); }))
                return nullptr;
        }
        return main;
    }

    // Opens the window whose class no registry names as its usual opener
    // does, over that opener's window where it has one.
    QWidget* openUnregistered(const Unregistered& u, bool overTheDesk, QSize mainSize)
    {
        shell::MDIForm1* main = openMain({}, overTheDesk, u.staff, mainSize);
        if (!main)
            return nullptr;
        auto* area = main->findChild<QMdiArea*>();
        QWidget* opener = main;
        if (!u.opener.isEmpty()) {
            platform::ChildWindow* from = session().windows().instance(u.opener, area);
            if (!from) {
                QTest::qFail("its opener is not registered", __FILE__, __LINE__);
                return nullptr;
            }
            platform::showInArea(area, from);
            settle();
            opener = from;
        }
        QWidget* w = u.make(session(), opener);
        if (!w) {
            QTest::qFail("the window was not made", __FILE__, __LINE__);
            return nullptr;
        }
        design_ = platform::designSize(w);
        switch (u.shown) {
        case Shown::Modal:
            platform::showModal(w);   // as showAndWait shows it, without the wait
            break;
        case Shown::OwnWindow:
            w->show();
            break;
        case Shown::InArea:
            platform::showInArea(area, static_cast<platform::ChildWindow*>(w));
            break;
        }
        if (!QTest::qWaitFor([w] { return w->isVisible(); })) {
            QTest::qFail("the window is not shown", __FILE__, __LINE__);
            return nullptr;
        }
        if (w->isWindow()) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) {
                QTest::qFail("the window is not active", __FILE__, __LINE__);
                return nullptr;
            }
        } else if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && overTheDesk) {
            sub->showMaximized();   // as the area shows every window after the maximised desk
        }
        settle();
        return w;
    }

    // Opens the window through its opener's own steps, over that opener in
    // the area, and measures it while the opener waits for it (as
    // unregisteredWindowsReadable measures the others); then closes it, which
    // ends the wait.
    QStringList measuredAsItsOpenerShowsIt(const Unregistered& u, bool overTheDesk, QSize mainSize)
    {
        shell::MDIForm1* main = openMain({}, overTheDesk, u.staff, mainSize);
        if (!main)
            return {u"the main window did not open"_s};
        auto* area = main->findChild<QMdiArea*>();
        platform::ChildWindow* from = session().windows().instance(u.opener, area);
        if (!from)
            return {u"its opener is not registered"_s};
        platform::showInArea(area, from);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(from->parentWidget()); sub && overTheDesk)
            sub->showMaximized();
        settle();
        from->activateWindow();
        // The size the window is made at, before its opener shows it.
        design_ = platform::designSize(session().windows().instance(u.window, from));
        QStringList problems;
        bool shown = false;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != u.window || !w->isVisible())
                return;
            watch.stop();
            shown = true;
            settle();
            checkWithinMain(w, main, design_, problems);
            problems << measure(w, overTheDesk && mainSize == defaultMain, mainSize);
            w->close();
        });
        watch.start();
        QTimer::singleShot(10000, &watch, [&] {
            // Not shown, or shown where the test did not find it: nothing
            // waits on, so the opener's steps end.
            watch.stop();
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        u.opensIt(session(), from);
        if (!shown) {
            settle();
            QWidget* w = from->findChild<QWidget*>(u.window);
            if (!w || !w->isVisible())
                return {u"its opener's steps did not show it"_s};
            problems << u"its opener shows it without waiting for it"_s;
            checkWithinMain(w, main, design_, problems);
            problems << measure(w, false, mainSize);
            w->close();
        }
        return problems;
    }

    // The rest of open(): the window from the registry, in the area.
    platform::ChildWindow* openRegistered(shell::MDIForm1* main, const QString& item, const QString& window,
                                          bool overTheDesk, const QSize design)
    {
        auto* area = main->findChild<QMdiArea*>();
        if (item.isEmpty()) {
            platform::showInArea(area, session().windows().instance(window, area));
        } else {
            main->menuControl(item)->trigger();
        }
        platform::ChildWindow* w = session().windows().find(window);
        if (!w) {
            QTest::qFail("the window did not open", __FILE__, __LINE__);
            return nullptr;
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!QTest::qWaitFor([w] { return w->isVisible(); }) || !sub
            || !QTest::qWaitFor([sub] { return sub->mdiArea()->activeSubWindow() == sub; })) {
            QTest::qFail("the window is not shown active in the area", __FILE__, __LINE__);
            return nullptr;
        }
        if (overTheDesk) {
            // The desk opens maximised, and the area shows every window it
            // activates after it the same way.
            sub->showMaximized();
            (void)QTest::qWaitFor([w] { return w->width() > 200 && w->height() > 100; });
            if (!(w->width() > 200 && w->height() > 100)) {
                QTest::qFail("the window is not shown maximised", __FILE__, __LINE__);
                return nullptr;
            }
        } else {
            // A window that maximises itself does so; any other opens at
            // its design size, or the area's, whichever is less, but never
            // less than it needs.
            settle();
            if (!sub->isMaximized()) {
                const QMargins frame = sub->contentsMargins();
                const QSize room = area->viewport()->size().shrunkBy(frame);
                // What the window needs: its minimum size where it sets one,
                // else its layout's.
                const QSize least(w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width(),
                                  w->minimumHeight() > 0 ? w->minimumHeight() : w->minimumSizeHint().height());
                const QSize within = design.boundedTo(room).expandedTo(least);
                if (!(w->width() >= within.width() - 1 && w->height() >= within.height() - 1)) {
                    QTest::qFail(qPrintable(u"opens at %1×%2, its design %3×%4"_s.arg(w->width()).arg(w->height())
                                                .arg(within.width()).arg(within.height())),
                                 __FILE__, __LINE__);
                    return nullptr;
                }
                if (!(w->width() > 200 && w->height() > 100)) {
                    QTest::qFail(qPrintable(u"opens at %1×%2"_s.arg(w->width()).arg(w->height())), __FILE__,
                                 __LINE__);
                    return nullptr;
                }
                // Within the area where it fits; larger than the area, the
                // area scrolls to it (its controls are checked in reach).
                const QRect viewport = area->viewport()->rect();
                const QRect placed = sub->geometry();
                const bool across = placed.width() > viewport.width()
                                    || (placed.left() >= 0 && placed.right() <= viewport.right());
                const bool down = placed.height() > viewport.height()
                                  || (placed.top() >= 0 && placed.bottom() <= viewport.bottom());
                if (!across || !down) {
                    QTest::qFail(qPrintable(u"the window's frame at (%1,%2 %3) is not within the area's %4"_s
                                                .arg(placed.x()).arg(placed.y())
                                                .arg(sizeName(placed.size()), sizeName(viewport.size()))),
                                 __FILE__, __LINE__);
                    return nullptr;
                }
            }
        }
        return w;
    }

    void initTestCase() { catalog::registerWindows(session()); }
};
