/*
 * Paints one grid cell as a step card. The first callback turns the cell into a card picture
 * number, which decides the band colour and whether there is an arrow; the second decides the text
 * colour. Nothing is remembered between calls, so a repaint is enough to show a changed mark.
 */
#include "documents/routes/RouteCardDelegate.h"

#include "documents/routes/DraftRouteSteps.h"

#include <QPainter>
#include <QPainterPath>

namespace documents {

RouteCardDelegate::RouteCardDelegate(std::function<int(int, int)> cardAt, std::function<bool(int, int)> marked,
                                     QObject* parent)
    : QStyledItemDelegate(parent), cardAt_(std::move(cardAt)), marked_(std::move(marked))
{
}

void RouteCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int picture = cardAt_(index.row(), index.column());
    if (picture < 0)
        return;
    const auto kind = CardPicture(picture);
    const bool blue = kind == CardPicture::Blue || kind == CardPicture::BlueArrow;
    const bool arrow = kind == CardPicture::GreenArrow || kind == CardPicture::BlueArrow;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // An arrow card gives up 14 pixels on the right instead of 4; the arrow is drawn in that
    // strip.
    const QRectF card = QRectF(option.rect).adjusted(3, 3, arrow ? -14 : -4, -3);
    QPainterPath shape;
    shape.addRoundedRect(card, 6, 6);
    painter->fillPath(shape, QColor(0xf7, 0xf9, 0xfb));
    painter->setPen(QColor(0xb0, 0xb8, 0xc0));
    painter->drawPath(shape);
    // The band is a plain rectangle, and clipping it to the card's shape rounds its left corners.
    // The clip must go before the arrow is drawn, since the arrow lies outside the card.
    painter->setClipPath(shape);
    painter->fillRect(QRectF(card.left(), card.top(), 6, card.height()),
                      blue ? QColor(0x2f, 0x6f, 0xc9) : QColor(0x3a, 0x9d, 0x5d));
    painter->setClipping(false);
    if (arrow) {
        const double y = card.center().y();
        const QPointF tip(option.rect.right() - 2, y);
        const QPolygonF head{{tip.x() - 8, y - 5}, tip, {tip.x() - 8, y + 5}};
        painter->setPen(QPen(QColor(0x80, 0x88, 0x90), 1.5));
        painter->drawLine(QPointF(card.right(), y), tip);
        painter->setBrush(QColor(0x80, 0x88, 0x90));
        painter->drawPolygon(head);
    }
    painter->setPen(marked_(index.row(), index.column()) ? QColor(Qt::red) : option.palette.color(QPalette::Text));
    painter->drawText(card.adjusted(6, 4, -4, -4), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data().toString());
    painter->restore();
}

} // namespace documents
