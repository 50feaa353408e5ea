#pragma once

#include <QProxyStyle>

namespace platform {

// The application's style: the platform's own, but every scroll area that
// holds the keys (a box of many lines, read-only too, a list, tree, table or
// the platform's grid) draws its frame in the palette's highlight colour, as
// a one-line box shows it is the one that takes them. A box of many lines
// shows only a blinking caret otherwise, a read-only one and a list with
// nothing current nothing at all. A scroll area with no frame, one in a popup
// (a combo's list, a dropped calendar) and a cell's editor in a view keep
// their look: what holds them shows the focus already.
class FocusFrameStyle : public QProxyStyle {
public:
    // Draws as `base` draws (taken over; null: the application's default).
    explicit FocusFrameStyle(QStyle* base = nullptr);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    // Whether `widget` is a scroll area that now shows the focus by its frame.
    static bool showsFocusByFrame(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
