/*
 * Shows a sheet page as a widget and turns mouse positions back into sheet millimetres. One
 * factor, taken from the logical resolution, serves sizing, painting, the icon and the mouse, so
 * what is drawn and what is hit stay in step. The setters store the page and the icon and request
 * a repaint; painting reads that stored state.
 */
#include "claims/vouchers/SheetView.h"

#include "platform/controls/UiHelpers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace claims {

namespace {

constexpr double sheetIconSize = 5;   // millimetres

int sheetAlignment(const SheetText& t)
{
    const int horizontal = t.align == SheetAlign::Right    ? Qt::AlignRight
                           : t.align == SheetAlign::Centre ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    // Nothing is clipped: the printout does not clip either.
    return horizontal | Qt::AlignTop | Qt::TextDontClip | (t.wrap ? Qt::TextWrapAnywhere : 0);
}

} // namespace

SheetView::SheetView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

double SheetView::pixelsPerMillimetre() const
{
    return logicalDpiX() / 25.4;
}

int SheetView::toPixels(double millimetres) const
{
    // At 96 dots an inch the factor is about 3.78, so a sheet 210 mm wide becomes 794 pixels.
    return int(std::lround(millimetres * pixelsPerMillimetre()));
}

QPointF SheetView::toMillimetres(QPointF pixels) const
{
    return pixels / pixelsPerMillimetre();
}

void SheetView::setPage(const SheetPage& page)
{
    page_ = page;
    resize(toPixels(page.width), toPixels(page.height));
    update();
}

void SheetView::setIcon(bool visible, double left, double top)
{
    iconVisible_ = visible;
    iconLeft_ = left;
    iconTop_ = top;
    update();
}

QRectF SheetView::iconRect() const
{
    const double k = pixelsPerMillimetre();
    return {iconLeft_ * k, iconTop_ * k, sheetIconSize * k, sheetIconSize * k};
}

void SheetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double k = pixelsPerMillimetre();
    for (const SheetLine& l : page_.lines) {
        // Positions scale with k but the line's width does not: it is in device pixels already,
        // with 1 as the least.
        painter.setPen(QPen(Qt::black, qMax(1, l.width)));
        painter.drawLine(QPointF(l.x1 * k, l.y1 * k), QPointF(l.x2 * k, l.y2 * k));
    }
    for (const SheetText& t : page_.texts) {
        if (!t.visible)
            continue;
        painter.setFont(sheetQtFont(t.font));
        painter.setPen(t.colour);
        // Only a wrapping or non-left text needs its width as a box; any other gets 100000 pixels,
        // so that the box does not affect it.
        const bool boxed = t.wrap || t.align != SheetAlign::Left;
        const double width = boxed && t.width > 0 ? t.width * k : 100000;
        const double height = t.wrap && t.height > 0 ? t.height * k : 100000;
        painter.drawText(QRectF(t.left * k, t.top * k, width, height), sheetAlignment(t), t.text);
    }
    if (iconVisible_)
        platform::standardIcon(this, QStyle::SP_FileIcon).paint(&painter, iconRect().toRect());
}

void SheetView::mousePressEvent(QMouseEvent* event)
{
    // A press on the icon goes to its handler alone, but without a handler it counts as a press on
    // the sheet. The release after an icon press still reaches onRelease, so an owner can get a
    // release with no press before it.
    if (iconVisible_ && iconRect().contains(event->position()) && onIconClicked) {
        onIconClicked();
        return;
    }
    if (onPress)
        onPress(toMillimetres(event->position()));
}

void SheetView::mouseMoveEvent(QMouseEvent* event)
{
    if (onMove)
        onMove(toMillimetres(event->position()));
}

void SheetView::mouseReleaseEvent(QMouseEvent* event)
{
    if (onRelease)
        onRelease(toMillimetres(event->position()));
}

} // namespace claims
