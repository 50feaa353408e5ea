#pragma once

// The grid's own cell painter, for the grid's files alone: windows never use it.

#include "platform/grid/FlexGridModel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace platform {

// Paints the cell as usual, then a picture that has an alignment of its own
// at its place in the cell. A text's CR LF breaks its line once. A heading
// padded with more blanks than its column has room for shows its characters
// whole: the blanks that do not fit are clipped, never turned into "…". A
// text taller than its cell ends on the last line the cell holds whole,
// with "…" after it, and nothing of the lines below it shows.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        initWholeText(option, index);
        keepWholeLines(option);
    }
    // The option the cell is painted with, its text not yet cut to the
    // lines the cell holds.
    void initWholeText(QStyleOptionViewItem* option, const QModelIndex& index) const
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

    // Cuts the text after the last line the cell's height holds whole (the
    // first line at least) and ends that line with "…", within the cell's
    // width. The view would draw the line below cut at the cell's edge, or,
    // when more than half of it fits, leave the line half shown and put no
    // "…" anywhere. Says whether the text was cut.
    static bool keepWholeLines(QStyleOptionViewItem* option)
    {
        const bool wraps = option->features.testFlag(QStyleOptionViewItem::WrapText);
        if (option->text.isEmpty() || option->rect.isEmpty()
            || (!wraps && !option->text.contains(u'\n') && !option->text.contains(QChar::LineSeparator)))
            return false;
        const QWidget* widget = option->widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        // The room the view draws the text in, laid out as the view lays it out.
        const QRect room =
            style->subElementRect(QStyle::SE_ItemViewItemText, option, widget).adjusted(margin, 0, -margin, 0);
        if (room.width() <= 0)
            return false;
        QTextLayout layout(option->text, option->font);
        QTextOption wrapping;
        wrapping.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::ManualWrap);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        qreal height = 0;
        int whole = 0;
        bool cut = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room.width());
            height += line.height();
            if (whole > 0 && height > room.height()) {
                cut = true;
                break;
            }
            ++whole;
        }
        layout.endLayout();
        if (!cut)
            return false;
        QString shown;
        for (int i = 0; i < whole; ++i) {
            const QTextLine line = layout.lineAt(i);
            QString part = option->text.mid(line.textStart(), line.textLength());
            if (i + 1 < whole) {
                while (part.endsWith(u'\n') || part.endsWith(QChar::LineSeparator))
                    part.chop(1);
                shown += part + QChar::LineSeparator;
                continue;
            }
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            part += QChar(0x2026);
            const QFontMetricsF metrics(option->font);
            if (metrics.horizontalAdvance(part) > room.width())
                part = metrics.elidedText(part, Qt::ElideRight, room.width());
            shown += part;
        }
        option->text = shown;
        return true;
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
