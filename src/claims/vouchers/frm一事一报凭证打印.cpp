/*
 * Shows the payment request sheet of one claim in a window where it can be dragged, adjusted in
 * type size and printed. The first show queues Form_Activate, which loads the sheet into sheet_
 * for the claim set beforehand. The arrow buttons change figures inside sheet_, and showSheet
 * redraws from it. Printing takes the same sheet_, so the adjusted sizes go to the printer too.
 * Picture1 is the frame, and Picture3 is the sheet that moves within it.
 */
#include "claims/vouchers/frm一事一报凭证打印.h"

#include "claims/vouchers/SheetView.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "platform/printing/Printer.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

constexpr double requestSmallestType = 6;
constexpr double requestLargestType = 24;

// Index 0 is the "<" button and takes a point off, index 1 adds one. The bounds hold at the ends:
// at 24 a further step up stays 24, at 6 a step down stays 6.
void stepRequestType(SheetText& t, int index)
{
    t.font.size = qBound(requestSmallestType, t.font.size + (index == 0 ? -1 : 1), requestLargestType);
}

} // namespace

void openPaymentRequestSheet(shell::Session& session, QWidget* parent, qint64 claimId)
{
    auto* w = static_cast<frm一事一报凭证打印*>(session.windows().instance(u"frm一事一报凭证打印"_s, parent));
    if (!w)
        return;
    // The claim has to be set before show(), because the first show queues the load that reads
    // claimId_.
    w->setClaimId(claimId);
    w->show();
    w->raise();
}

frm一事一报凭证打印::frm一事一报凭证打印(shell::Session& session, QWidget* parent)
    : platform::ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Inline, u"系统提示"_s))
{
    // Keeps this a window of its own although it has a parent. With the next attribute, closing it
    // also destroys it, so no pointer to it may be kept past that.
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frm一事一报凭证打印"_s);
    setWindowTitle(u"一事一报凭证打印"_s);
    // A twip is 1/1440 inch, so this asks for about 10.6 by 7.6 inches.
    resize(platform::twipsToPixels(this, 15240), platform::twipsToPixels(this, 11010));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(platform::twipsToPixels(this, 30), platform::twipsToPixels(this, 360), 0, 0);
    column->setSpacing(0);
    Picture1 = platform::namedControl<QWidget>(this, u"Picture1"_s);
    // Without this the frame would not paint the palette's Window colour set below.
    Picture1->setAutoFillBackground(true);
    QPalette grey = Picture1->palette();
    grey.setColor(QPalette::Window, palette().color(QPalette::Dark));
    Picture1->setPalette(grey);
    column->addWidget(Picture1, 1);
    // The sheet is a child of the frame but in no layout, so the positions given by dragging,
    // centring and scrolling stay until the next move.
    Picture3 = platform::named(new SheetView(Picture1), u"Picture3"_s);
    Picture3->onPress = [this](QPointF at) {
        Dragging_ = true;
        DragStart_ = at;
    };
    Picture3->onMove = [this](QPointF at) {
        if (!Dragging_)
            return;
        // Positions are in the sheet's own units and relative to it. Once the sheet has followed
        // the pointer, the pointer is over DragStart_ again, so the start is not updated and each
        // move adds just the remaining distance.
        const QPointF by = at - DragStart_;
        Picture3->move(Picture3->pos() + QPoint(Picture3->toPixels(by.x()), Picture3->toPixels(by.y())));
    };
    Picture3->onRelease = [this](QPointF) { Dragging_ = false; };

    auto* Picture2 = platform::namedControl<QWidget>(this, u"Picture2"_s);
    auto* bar = new QHBoxLayout(Picture2);
    bar->addStretch();
    auto* print = platform::named(new QPushButton(u"打印"_s, Picture2), u"Command1"_s);
    auto* close = platform::named(new QPushButton(u"关闭"_s, Picture2), u"Command2"_s);
    bar->addWidget(print);
    bar->addWidget(close);
    connect(print, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(close, &QPushButton::clicked, this, [this] { Command2_Click(); });
    column->addWidget(Picture2);
    auto* status
        = platform::named(new QLabel(s_.user.CurrentUserName + u"  "_s + s_.user.CurrentDeptName + u"  "_s
                                         + platform::rt::format(s_.clock().today(), platform::rt::forms::shortDate),
                                     this),
                          u"StatusBar1"_s);
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    column->addWidget(status);

    // The arrow buttons beside the invoice numbers and the payment reason,
    // made after the button bar: they come after 打印 and 关闭 in Tab order,
    // so the window opens on 打印, in view at any size, where a frame
    // smaller than the sheet does not show them.
    const auto arrows = [this](QList<QPushButton*>& list, const QString& name, double left, const double tops[2],
                               double height, auto click) {
        for (int i = 0; i < 2; ++i) {
            auto* b = platform::named(new QPushButton(i == 0 ? u"<"_s : u">"_s, Picture3), u"%1(%2)"_s.arg(name).arg(i));
            b->setGeometry(Picture3->toPixels(left), Picture3->toPixels(tops[i]), Picture3->toPixels(5.0),
                           Picture3->toPixels(height));
            // The index is captured by value, because the loop variable is gone by the time the
            // button is clicked.
            connect(b, &QPushButton::clicked, this, [click, i] { click(i); });
            b->installEventFilter(this);
            list << b;
        }
    };
    const double invoiceTops[2] = {134.9, 139.2};
    const double reasonTops[2] = {158.75, 163.5};
    arrows(Command4, u"Command4"_s, 37.6, invoiceTops, 4.5, [this](int i) { Command4_Click(i); });
    arrows(Command3, u"Command3"_s, 37.0, reasonTops, 5.0, [this](int i) { Command3_Click(i); });
}

// An arrow button that takes the focus from the keys where the frame does
// not show it (the sheet is taller than the frame, or dragged aside) brings
// the sheet along, as a page scrolls to a control; a click took one in view.
bool frm一事一报凭证打印::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, since the cast to QFocusEvent is valid only for a focus
    // event. The event still goes on to the base class, so the button takes its focus as usual.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
        if (auto* button = qobject_cast<QPushButton*>(watched); button && Picture3->isAncestorOf(button))
            bringIntoFrame(button);
    return platform::ChildWindow::eventFilter(watched, event);
}

void frm一事一报凭证打印::bringIntoFrame(QWidget* button)
{
    constexpr int room = 4;
    const QRect place(button->mapTo(Picture1, QPoint(0, 0)), button->size());
    const QRect view = Picture1->rect().marginsRemoved(QMargins(room, room, room, room));
    // How far to move one way: its far edge into the view, then its near
    // edge, which wins where the view is too small for the whole button.
    const auto by = [](int from, int to, int first, int last) {
        // With a view from 4 to 95, a button from 90 to 110 gets a shift of -15. With a view from
        // 4 to 30, a button from 0 to 50 first gets -20, which would put its near edge at -20, so
        // the shift becomes 4.
        int shift = 0;
        if (to > last)
            shift = last - to;
        if (from + shift < first)
            shift = first - from;
        return shift;
    };
    const QPoint shift(by(place.left(), place.right(), view.left(), view.right()),
                       by(place.top(), place.bottom(), view.top(), view.bottom()));
    if (!shift.isNull())
        Picture3->move(Picture3->pos() + shift);
}

void frm一事一报凭证打印::showEvent(QShowEvent* event)
{
    platform::ChildWindow::showEvent(event);
    // The zero timer lets the show finish before the load starts. Several shows may queue a call
    // before the first one runs, which is why Form_Activate tests the flag again.
    if (!SheetFilled_)
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frm一事一报凭证打印::resizeEvent(QResizeEvent* event)
{
    platform::ChildWindow::resizeEvent(event);
    // Put off until the event loop runs again, so the frame's width is read after the layout has
    // dealt with the new size. A resize also undoes any dragging.
    QTimer::singleShot(0, this, [this] { centreSheet(); });
}

void frm一事一报凭证打印::centreSheet()
{
    // A sheet wider than the frame gets a negative left, cut equally on both sides: 1000 pixels in
    // a frame of 800 start at -100. The top is always at 0.
    Picture3->move((Picture1->width() - Picture3->width()) / 2, 0);
}

void frm一事一报凭证打印::Form_Activate()
{
    if (SheetFilled_)
        return;
    // Set before the load, so a load that fails is not repeated at the next show; sheet_ then
    // keeps the value it had.
    SheetFilled_ = true;
    errors_.run([&] {
        const ScreenTextMeasure measure;
        sheet_ = PaymentRequestService(s_.db()).sheet(claimId_, s_.OrganisationName, measure);
    });
    showSheet();
    // Follows showSheet because the offset is taken from Picture3's width.
    centreSheet();
}

void frm一事一报凭证打印::showSheet()
{
    Picture3->setPage(sheet_.page());
}

void frm一事一报凭证打印::Command1_Click()
{
    platform::Printer& printer = s_.printer();
    // Declared outside the lambda so that the dialog's answer reaches the code after run().
    bool cancelled = false;
    errors_.run([&] {
        cancelled = !printer.showSetupDialog(this);
        if (!cancelled)
            printPaymentRequest(sheet_, printer);
    });
    if (cancelled)
        return;   // nothing is printed
    showSheet();   // the invoice numbers stand where they were printed
}

void frm一事一报凭证打印::Command2_Click()
{
    close();
}

void frm一事一报凭证打印::Command3_Click(int index)
{
    // Until a sheet has been loaded there may be no such figure, and the arrows then do nothing.
    if (sheet_.figures.size() <= PaymentRequestSheet::reasonFigure)
        return;
    stepRequestType(sheet_.figures[PaymentRequestSheet::reasonFigure], index);
    showSheet();
}

void frm一事一报凭证打印::Command4_Click(int index)
{
    if (sheet_.figures.size() <= PaymentRequestSheet::invoiceFigure)
        return;
    SheetText& invoice = sheet_.figures[PaymentRequestSheet::invoiceFigure];
    stepRequestType(invoice, index);
    // Placed again after the size step, not before, because the placing measures the text in its
    // new size. The reference makes both changes land in sheet_ itself.
    placePaymentRequestInvoice(invoice, ScreenTextMeasure());
    showSheet();
}

} // namespace claims
