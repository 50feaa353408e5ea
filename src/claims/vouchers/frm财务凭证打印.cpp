/*
 * Shows a claim's voucher and prints it from the same model. Showing the window queues
 * Form_Activate, which loads the layout into model_, displays it bare, then has the claim written
 * into that model and displays it again. showVoucher carries model_ to the sheet widget;
 * placeSheet positions the sheet, scroll bars and page bar by hand inside Picture1. The layout
 * must be loaded before anything is filled or placed, and 格式已加载_ records that the whole sequence
 * went through.
 */
#include "claims/vouchers/frm财务凭证打印.h"

#include "claims/attachments/ClaimAttachmentHandOver.h"
#include "claims/vouchers/SheetView.h"
#include "claims/vouchers/VoucherContentService.h"
#include "claims/vouchers/VoucherLayoutService.h"
#include "claims/vouchers/VoucherPrint.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "platform/printing/Printer.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

const QString voucherBoxTitle = u"系统提示"_s;

// Modes in which a claim is filled in. With any other mode the window keeps the bare layout:
// currentPage_ and pageCount_ stay 0, which Image1_Click and Command4_Click test before they act.
bool voucherHasContent(const QString& mode)
{
    return mode == u"报销单"_s || mode == u"支付确认清单"_s;
}

} // namespace

// Only Picture1, the bottom bar and the status bar sit in the window's layout. The sheet, the
// scroll bars and the page bar are free children of Picture1, so after a resize they stay put
// until placeSheet runs.
frm财务凭证打印::frm财务凭证打印(shell::Session& session, QWidget* parent)
    : platform::ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Inline, voucherBoxTitle))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);   // no control box
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frm财务凭证打印"_s);
    setWindowTitle(u"财务凭证打印"_s);
    resize(1000, 700);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Picture1 = platform::namedControl<QWidget>(this, u"Picture1"_s);
    Picture1->setAutoFillBackground(true);
    QPalette grey = Picture1->palette();
    grey.setColor(QPalette::Window, QColor(0xab, 0xab, 0xab));
    Picture1->setPalette(grey);
    column->addWidget(Picture1, 1);
    Picture2 = platform::named(new SheetView(Picture1), u"Picture2"_s);
    Picture2->onIconClicked = [this] { Image1_Click(); };
    VScroll1 = platform::named(new QScrollBar(Qt::Vertical, Picture1), u"VScroll1"_s);
    HScroll1 = platform::named(new QScrollBar(Qt::Horizontal, Picture1), u"HScroll1"_s);
    // Tab reaches each bar while the sheet is larger than the view, and its
    // arrows, page keys, Home and End move the sheet as the mouse does.
    for (QScrollBar* bar : {VScroll1, HScroll1})
        bar->setFocusPolicy(Qt::StrongFocus);
    HScroll1->installEventFilter(this);
    // The sheet scrolls; the page bar stays where the buttons are in view.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        Picture2->move(Picture2->x(), -Picture2->toPixels(v));
        placePageBar();
    });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        Picture2->move(-Picture2->toPixels(v), Picture2->y());
        placePageBar();
    });

    Picture4 = platform::namedControl<QWidget>(Picture1, u"Picture4"_s);
    Picture4->setAutoFillBackground(true);
    QPalette blue = Picture4->palette();
    blue.setColor(QPalette::Window, QColor(0xc0, 0xd8, 0xf0));
    Picture4->setPalette(blue);
    Picture5 = platform::namedControl<QWidget>(Picture4, u"Picture5"_s);
    auto* pageRow = new QHBoxLayout(Picture5);
    pageRow->setContentsMargins(2, 2, 2, 2);
    // The place in this array is the index Command4_Click receives: 0 back, 1 forward, 2 first, 3
    // last. The row below adds the buttons in another order, so they read |< < > >| around the
    // label.
    const QString pageCaptions[] = {u"<"_s, u">"_s, u"|<"_s, u">|"_s};
    for (int k = 0; k < 4; ++k) {
        auto* b = platform::named(new QPushButton(pageCaptions[k], Picture5), u"Command4(%1)"_s.arg(k));
        connect(b, &QPushButton::clicked, this, [this, k] { Command4_Click(k); });
        Command4 << b;
    }
    Label1 = platform::named(new QLabel(u"第 0 张 共 0 张"_s, Picture5), u"Label1"_s);
    for (QWidget* w : {static_cast<QWidget*>(Command4[2]), static_cast<QWidget*>(Command4[0]),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(Command4[1]),
                       static_cast<QWidget*>(Command4[3])})
        pageRow->addWidget(w);
    Picture5->adjustSize();
    Picture4->resize(Picture4->width(), Picture5->height());

    Picture3 = platform::namedControl<QWidget>(this, u"Picture3"_s);
    auto* bar = new QHBoxLayout(Picture3);
    lblProblems = platform::named(new QLabel(Picture3), u"lblProblems"_s);
    lblProblems->setStyleSheet(u"color: red"_s);
    bar->addWidget(lblProblems, 1);
    const auto button = [&](const QString& caption, const QString& name) {
        auto* b = platform::named(new QPushButton(caption, Picture3), name);
        bar->addWidget(b);
        return b;
    };
    connect(button(u"打印机设置"_s, u"Command2"_s), &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(button(u"打印"_s, u"Command1"_s), &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(button(u"退出"_s, u"Command3"_s), &QPushButton::clicked, this, [this] { Command3_Click(); });
    column->addWidget(Picture3);

    column->addWidget(platform::statusPanels(this, u"StatusBar1"_s,
                                             {{u"操作员"_s}, {s_.user.CurrentUserName}, {u"部门"_s},
                                              {s_.user.CurrentDeptName}, {u"岗位"_s}, {s_.user.CurrentPostName},
                                              {{}, platform::StatusPanel::Date}, {{}, platform::StatusPanel::Time}},
                                             s_.clock()));
}

// Right moves the sheet's view right and Left left: a horizontal scroll
// bar's controls are turned round for its wheel, which Qt's keys follow.
bool frm财务凭证打印::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == HScroll1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys on the number pad carry KeypadModifier and count as plain ones; with Ctrl,
        // Shift or Alt held the key goes on to the bar.
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            HScroll1->triggerAction(key->key() == Qt::Key_Right ? QAbstractSlider::SliderSingleStepAdd
                                                                : QAbstractSlider::SliderSingleStepSub);
            return true;
        }
    }
    return platform::ChildWindow::eventFilter(watched, event);
}

// Every activation maximises the window.
void frm财务凭证打印::activated()
{
    maximiseWindow();
}

// The zero timer lets the show finish before the layout is read. Two shows in quick succession
// queue two calls; once the first has gone through, the second returns at the flag.
void frm财务凭证打印::showEvent(QShowEvent* event)
{
    platform::ChildWindow::showEvent(event);
    if (!格式已加载_)
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frm财务凭证打印::resizeEvent(QResizeEvent* event)
{
    platform::ChildWindow::resizeEvent(event);
    if (!Picture2->page().width)
        return;
    // At once: the scroll bars stay within the view that shrank, where a
    // key may reach one before the events queued meanwhile are handled.
    placeSheet();
}

// Loads once. activating_ guards the time while the load is under way, since processEvents below
// can deliver another queued call; 格式已加载_ guards the time after it.
void frm财务凭证打印::Form_Activate()
{
    if (格式已加载_ || activating_)
        return;
    activating_ = true;
    // The destructor clears the flag on each way out, the early return after close() included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{activating_};
    maximiseWindow();
    errors_.run([&] {
        if (!读取凭证格式()) {
            // close() only queues the deletion that WA_DeleteOnClose asks for, so the window still
            // exists while this handler and Done finish.
            close();
            return;
        }
        QCoreApplication::processEvents();
        for (QPushButton* b : Command4)
            b->setEnabled(false);
        if (voucherHasContent(request_.mode)) {
            currentPage_ = 1;
            pageCount_ = 1;
            Label1->hide();
            报销单ID数组 = {request_.claimId};
            填充凭证内容();
        }
        // Reached only when nothing threw: after a failed fill the flag stays false, and another
        // show tries the whole load again.
        格式已加载_ = true;
    });
}

// Answers false once the user has been told that there is no layout to use; a database failure is
// thrown on to errors_ in Form_Activate.
bool frm财务凭证打印::读取凭证格式()
{
    VoucherLayoutService::Result r = VoucherLayoutService(s_.db()).load();
    if (r.state == VoucherLayoutService::State::TableMissing) {
        s_.messages().info(this, voucherTexts::layoutTableMissing, voucherBoxTitle);
        return false;
    }
    if (r.state == VoucherLayoutService::State::Empty) {
        s_.messages().info(this, voucherTexts::noLayout, voucherBoxTitle);
        return false;
    }
    model_ = r.model;
    showVoucher();
    placeSheet();
    return true;
}

void frm财务凭证打印::填充凭证内容()
{
    // Pages count from 1 and the array from 0, so page 1 reads element 0. A page outside the array
    // leaves the sheet as it is.
    if (currentPage_ < 1 || currentPage_ > 报销单ID数组.size())
        return;
    const ScreenTextMeasure measure;
    try {
        VoucherContentService(s_.db(), measure).fill(model_, 报销单ID数组.at(currentPage_ - 1), request_.mode);
    } catch (...) {
        showVoucher();   // what was placed before the error stays
        throw;
    }
    showVoucher();
}

void frm财务凭证打印::showVoucher()
{
    Picture2->setPage(model_.page());
    Picture2->setIcon(model_.iconVisible, model_.iconLeft, model_.iconTop);
    lblProblems->setText(model_.problems.join(u"；"_s));
}

void frm财务凭证打印::placeSheet()
{
    const double k = Picture2->pixelsPerMillimetre();
    const double innerW = Picture1->width() / k, innerH = Picture1->height() / k;
    const double barW = VScroll1->sizeHint().width() / k, barH = HScroll1->sizeHint().height() / k;
    const double pageBarH = Picture5->height() / k;
    // Both bars get their place before any range changes, because a changed value calls
    // placePageBar, which measures from them.
    VScroll1->setGeometry(Picture1->width() - VScroll1->sizeHint().width(), 0, VScroll1->sizeHint().width(),
                          Picture1->height() - HScroll1->sizeHint().height());
    HScroll1->setGeometry(0, Picture1->height() - HScroll1->sizeHint().height(),
                          Picture1->width() - VScroll1->sizeHint().width(), HScroll1->sizeHint().height());
    // What the scroll bars leave of the viewport, and of that what the page
    // bar under the sheet leaves.
    const double viewW = innerW - barW, viewH = innerH - barH - pageBarH;
    double left = 0, top = 0;
    // Example: a viewport 300 mm wide, a 5 mm bar and a 294 mm sheet. Centring gives 3, but only
    // 295 mm are free, so left becomes 295 - 294 = 1. For a 200 mm sheet the centred 50 stands.
    if (model_.width <= viewW) {
        HScroll1->setEnabled(false);
        HScroll1->setRange(0, 0);
        // Centred, moved left where the scroll bar would cover its edge.
        left = std::min((innerW - model_.width) / 2, viewW - model_.width);
    } else {
        HScroll1->setEnabled(true);
        // Rounded up so that the last part of a millimetre can be reached: a 210 mm sheet in a
        // 180.4 mm view leaves 29.6, so the bar runs to 30.
        HScroll1->setMaximum(int(std::ceil(model_.width - viewW)));
        // Placing starts again at the sheet's left and top, so a resize scrolls an oversized sheet
        // back to its corner.
        HScroll1->setValue(0);
    }
    if (model_.height <= viewH) {
        VScroll1->setEnabled(false);
        VScroll1->setRange(0, 0);
        // Centred, raised where its page bar would fall out of view.
        top = std::min((innerH - model_.height) / 2, viewH - model_.height);
    } else {
        VScroll1->setEnabled(true);
        VScroll1->setMaximum(int(std::ceil(model_.height - viewH)));
        VScroll1->setValue(0);
    }
    HScroll1->setPageStep(20);
    VScroll1->setPageStep(20);
    // Comes after the ranges and values: changing those can fire the scroll handlers, which move
    // the sheet to minus the value and would undo the centring.
    Picture2->move(Picture2->toPixels(left), Picture2->toPixels(top));
    placePageBar();
}

void frm财务凭证打印::placePageBar()
{
    const int viewW = HScroll1->width();
    const int foot = HScroll1->y() - Picture5->height();
    // With vertical scrolling the sheet runs on below the view, so the bar stays at the foot.
    // Otherwise it follows the sheet's lower edge, capped at foot to keep it clear of the
    // horizontal scroll bar.
    const int top = VScroll1->isEnabled() ? foot : std::min(Picture2->y() + Picture2->height(), foot);
    const int left = std::max(Picture2->x(), 0);
    const int right = std::min(Picture2->x() + Picture2->width(), viewW);
    Picture4->setGeometry(left, top, std::max(right - left, Picture5->width()), Picture5->height());
    Picture5->move(std::max((Picture4->width() - Picture5->width()) / 2, 0), 0);
    // The page bar is a sibling created after the scroll bars, so without this it would cover them
    // wherever they overlap.
    VScroll1->raise();
    HScroll1->raise();
}

void frm财务凭证打印::Command4_Click(int index)
{
    if (pageCount_ == 0)
        return;   // the layout alone: no claims to page through
    // A step past either end matches no branch: on page 1 of 1 both < and > keep page 1, and the
    // same claim is read again.
    if (index == 0 && currentPage_ > 1)
        --currentPage_;
    else if (index == 1 && pageCount_ > currentPage_)
        ++currentPage_;
    else if (index == 2)
        currentPage_ = 1;
    else if (index == 3)
        currentPage_ = pageCount_;
    Label1->setText(u"第 %1 张 共 %2 张"_s.arg(currentPage_).arg(pageCount_));
    errors_.run([&] { 填充凭证内容(); });
}

void frm财务凭证打印::Command1_Click()
{
    // A refusal: its own words in the voucher's information box; any other
    // failure: the window's error box.
    errors_
        .withLook<platform::RuleError>(
            {platform::ErrorForm::Description, voucherBoxTitle, platform::Icon::Information})
        .run([&] { printVoucher(model_, s_.printer()); });
}

void frm财务凭证打印::Command2_Click()
{
    bool chosen = false;
    try {
        chosen = s_.printer().showSetupDialog(this);
    } catch (const platform::AppError&) {
        // A printer dialog that fails counts as cancelled.
        chosen = false;
    }
    if (!chosen)
        s_.messages().info(this, u"取消打印机设置!"_s, voucherBoxTitle);
}

void frm财务凭证打印::Command3_Click()
{
    格式已加载_ = false;
    close();
}

// Opens the documents of the claim on the current page, with the line id the model holds. With the
// bare layout currentPage_ is 0 and the click does nothing.
void frm财务凭证打印::Image1_Click()
{
    if (!model_.iconVisible || currentPage_ < 1 || currentPage_ > 报销单ID数组.size())
        return;
    ClaimAttachmentHandOver h;
    h.mode = AttachmentMode::ReadOnly;
    h.claimId = 报销单ID数组.at(currentPage_ - 1);
    h.lineId = model_.attachmentLineId;
    errors_.run([&] { openClaimAttachments(s_, this, h, true); });
}

} // namespace claims
