#pragma once

// The grid's own cell painter, for the grid's files alone: windows never use it.

#include "platform/FlexGrid.h"

#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace platform {

// Paints the cell as usual, then a picture that has an alignment of its own
// at its place in the cell. A text's CR LF breaks its line once.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        using namespace Qt::StringLiterals;
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.replace(u"\r\n"_s, u"\n"_s);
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
};

} // namespace platform
