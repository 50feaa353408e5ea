#pragma once

#include <QLabel>

#include <functional>

namespace platform {

// A clickable caption in place of a button, as the document windows show
// their actions: it turns red under the mouse, shows the hand and runs its
// action on a click.
class ActionLabel : public QLabel {
public:
    ActionLabel(const QString& caption, std::function<void()> onClick, QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setTextColour(const QColor& colour);
    std::function<void()> onClick_;
};

} // namespace platform
