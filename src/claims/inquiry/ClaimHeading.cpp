#include "claims/inquiry/ClaimHeading.h"

#include <QEvent>
#include <QLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace claims {

ClaimHeading::ClaimHeading(QWidget* parent) : QLabel(parent) {}

void ClaimHeading::setParts(const QString& lead, const QString& name, const QString& tail)
{
    lead_ = lead;
    name_ = name;
    tail_ = tail;
    // The row placed again at once for the heading's new width, so that the
    // heading shows whole as soon as it is set.
    updateGeometry();
    if (QWidget* pane = parentWidget(); pane && pane->layout())
        pane->layout()->activate();
    fit();
}

QSize ClaimHeading::sizeHint() const
{
    return withMargins(fontMetrics().horizontalAdvance(whole()));
}

QSize ClaimHeading::minimumSizeHint() const
{
    const QString least = name_.isEmpty() ? lead_ + tail_ : lead_ + u"…"_s + tail_;
    return withMargins(fontMetrics().horizontalAdvance(least));
}

void ClaimHeading::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void ClaimHeading::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit();
}

QSize ClaimHeading::withMargins(int textWidth) const
{
    const QMargins m = contentsMargins();
    return {textWidth + 2 * margin() + m.left() + m.right() + 1,
            fontMetrics().height() + 2 * margin() + m.top() + m.bottom()};
}

void ClaimHeading::fit()
{
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width() - 2 * margin();
    QString shown = whole();
    if (metrics.horizontalAdvance(shown) > room && !name_.isEmpty()) {
        const int forName = room - metrics.horizontalAdvance(lead_ + tail_);
        shown = lead_ + metrics.elidedText(name_, Qt::ElideRight, std::max(forName, 0)) + tail_;
        if (shown == lead_ + tail_)
            shown = lead_ + u"…"_s + tail_;
    }
    QLabel::setText(shown);
    setToolTip(shown == whole() ? QString() : whole());
}

} // namespace claims
