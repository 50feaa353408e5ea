#pragma once

#include <QLabel>

#include <functional>

namespace platform {

// A clickable caption in place of a button, as the document windows show
// their actions: it turns red under the mouse, shows the hand and runs its
// action on a click. Like a button it is a Tab stop, shows a dotted mark
// while it has the focus, and runs its action on Space or Enter.
class ActionLabel : public QLabel {
public:
    ActionLabel(const QString& caption, std::function<void()> onClick, QWidget* parent = nullptr);

    // Runs the action as a click does, when the label is enabled.
    void press();

    // A thin single border while the left button is held on the caption.
    void setPressedLook(bool on) { pressedLook_ = on; }
    // Red under the mouse (the default); off, the caption keeps its colour.
    void setHoverColour(bool on) { hoverColour_ = on; }
    bool showsPressed() const { return pressed_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setTextColour(const QColor& colour);
    void setPressed(bool pressed);
    std::function<void()> onClick_;
    bool pressedLook_ = false;
    bool hoverColour_ = true;
    bool pressed_ = false;
};

// Whether `control` is an action (a button or an action label) that closes,
// leaves, deletes, voids, sends or starts a new record (退出, 关闭, 取消,
// 返回, ×, 删除, 作废, 发送, 提交, 新增, 新草稿, ...): one the focus never
// rests on when a window opens, where a Space would undo the user's coming.
bool leavesOrDestroys(const QWidget* control);

} // namespace platform
