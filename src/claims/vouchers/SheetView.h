#pragma once

#include "claims/vouchers/SheetPage.h"

#include <QWidget>

#include <functional>

namespace claims {

// A white sheet that draws a SheetPage at true scale: its size and every
// position are millimetres, shown at the screen's logical resolution. It
// may show one clickable icon; mouse presses, moves and releases elsewhere
// are handed to the owner in millimetres.
class SheetView : public QWidget {
public:
    explicit SheetView(QWidget* parent = nullptr);

    void setPage(const SheetPage& page);
    const SheetPage& page() const { return page_; }
    // Pixels a millimetre on this widget.
    double pixelsPerMillimetre() const;
    int toPixels(double millimetres) const;

    void setIcon(bool visible, double left = 0, double top = 0);
    bool iconVisible() const { return iconVisible_; }
    std::function<void()> onIconClicked;
    std::function<void(QPointF)> onPress, onMove, onRelease;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF iconRect() const;   // pixels
    QPointF toMillimetres(QPointF pixels) const;

    SheetPage page_;
    bool iconVisible_ = false;
    double iconLeft_ = 0, iconTop_ = 0;
};

} // namespace claims
