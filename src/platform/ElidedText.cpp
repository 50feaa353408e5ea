/*
 * Shows text that may be wider than its widget, cut with an ellipsis while the full text stays
 * available as a tooltip. The label keeps the whole text apart from what QLabel displays and cuts
 * it anew when the text, size, font or style changes. The combo box leaves its items alone and
 * cuts only the text it paints.
 */
#include "platform/ElidedText.h"

#include <QEvent>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace platform {

namespace {

// The room a cut text still leaves a few characters of, in the widget's font.
int fewCharacters(const QWidget* widget)
{
    return widget->fontMetrics().horizontalAdvance(QStringLiteral("中中…"));
}

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setWholeText(text);
}

void ElidedLabel::setWholeText(const QString& text)
{
    whole_ = text;
    elide();
}

void ElidedLabel::elide()
{
    // indent() is negative when unset, so it is clamped to keep it from adding room.
    const int room = contentsRect().width() - 2 * margin() - std::max(indent(), 0);
    const QString shown = fontMetrics().elidedText(whole_, Qt::ElideRight, std::max(room, 0));
    // The base setter is called so that whole_ keeps the full text for the next, perhaps wider,
    // cut.
    QLabel::setText(shown);
    setToolTip(shown == whole_ ? QString() : whole_);
}

QSize ElidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

// Depends on the font and margins but never on the text, so a long text can't force the layout
// wider and a new cut doesn't alter the size asked for.
QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {fewCharacters(this) + 2 * margin() + m.left() + m.right(),
            fontMetrics().height() + 2 * margin() + m.top() + m.bottom()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        elide();
}

ElidedComboBox::ElidedComboBox(QWidget* parent) : QComboBox(parent)
{
    // Sizes the box by a fixed count of characters instead of its longest item.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) { setToolTip(text); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // Gives each new item its full text as tooltip, for entries cut in the open list.
        for (int i = first; i <= last; ++i)
            setItemData(i, itemText(i), Qt::ToolTipRole);
    });
}

QString ElidedComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(field.width() - 2, 0));
}

void ElidedComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // With nothing selected the placeholder is drawn in its own colour, uncut.
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        option.palette.setBrush(QPalette::ButtonText, option.palette.placeholderText());
        option.currentText = placeholderText();
    } else {
        // Only this local style option gets the cut text; currentText() still returns the whole.
        option.currentText = shownText();
    }
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace platform
