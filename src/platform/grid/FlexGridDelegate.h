#pragma once

// The grid's own cell painter, for the grid's files alone: windows never use it.

#include "platform/grid/FlexGridModel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace platform {

// Paints the cell as usual, then a picture that has an alignment of its own
// at its place in the cell. A text's CR LF breaks its line once. A heading
// padded with more blanks than its column has room for shows its characters
// whole: the blanks that do not fit are clipped, never turned into "…".
class FlexGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        using namespace Qt::StringLiterals;
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.replace(u"\r\n"_s, u"\n"_s);
        clipPaddingBlanks(option, index);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QPixmap picture = index.data(FlexGridModel::PictureRole).value<QPixmap>();
        if (picture.isNull())
            return;
        const int code = index.data(FlexGridModel::PictureAlignmentRole).toInt();
        const QSize size = picture.deviceIndependentSize().toSize();
        const QRect place = QStyle::alignedRect(option.direction, FlexGridModel::qtAlignment(code, QString()),
                                                size, option.rect);
        painter->drawPixmap(place, picture);
    }

private:
    // Drops, line by line, the trailing blanks of a fixed cell's text that
    // run past the room the view leaves for it (the cell less its text
    // margins). Characters that do not fit even then are the view's to
    // elide, as in any other cell.
    static void clipPaddingBlanks(QStyleOptionViewItem* option, const QModelIndex& index)
    {
        const auto* model = qobject_cast<const FlexGridModel*>(index.model());
        if (!model || !model->isFixed(index.row(), index.column()) || option->rect.isEmpty()
            || option->features.testFlag(QStyleOptionViewItem::HasDecoration) || !option->text.contains(u' '))
            return;
        const QStyle* style = option->widget ? option->widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
        const qreal room = option->rect.width() - 2 * margin;
        const QFontMetricsF metrics(option->font);
        QStringList lines = option->text.split(u'\n');
        for (QString& line : lines)
            while (line.endsWith(u' ') && metrics.horizontalAdvance(line) > room)
                line.chop(1);
        option->text = lines.join(u'\n');
    }
};

} // namespace platform
