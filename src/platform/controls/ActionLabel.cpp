#include "platform/controls/ActionLabel.h"

#include "platform/controls/UiHelpers.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

const QColor disabledCaption(0x80, 0x80, 0x80);

} // namespace

ActionLabel::ActionLabel(const QString& caption, std::function<void()> onClick, QWidget* parent)
    : QLabel(caption, parent), onClick_(std::move(onClick))
{
    setAlignment(Qt::AlignCenter);
    setCursor(handCursor());
    setContentsMargins(6, 2, 6, 2);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x33, 0x66, 0x99));
    p.setColor(QPalette::WindowText, Qt::white);
    // A label that cannot be clicked says so: its caption greys.
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledCaption);
    setPalette(p);
    // Every action is reached by Tab as a button is; a click runs it and
    // leaves the focus where the user was typing.
    setFocusPolicy(Qt::TabFocus);
}

void ActionLabel::enterEvent(QEnterEvent*)
{
    if (hoverColour_)
        setTextColour(Qt::red);
}

void ActionLabel::leaveEvent(QEvent*)
{
    if (hoverColour_)
        setTextColour(Qt::white);
}

void ActionLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && pressedLook_)
        setPressed(true);
    QLabel::mousePressEvent(e);
}

void ActionLabel::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        setPressed(false);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        press();
}

void ActionLabel::press()
{
    if (isEnabled() && onClick_) {
        const auto action = onClick_;   // the action may close the window and the label with it
        action();
    }
}

void ActionLabel::keyPressEvent(QKeyEvent* e)
{
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = e->key();
    if (plain && !e->isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        e->accept();
        press();
        return;
    }
    QLabel::keyPressEvent(e);
}

void ActionLabel::focusInEvent(QFocusEvent* e)
{
    QLabel::focusInEvent(e);
    update();
}

void ActionLabel::focusOutEvent(QFocusEvent* e)
{
    QLabel::focusOutEvent(e);
    update();
}

void ActionLabel::paintEvent(QPaintEvent* e)
{
    QLabel::paintEvent(e);
    if (!pressed_ && !hasFocus())
        return;
    QPainter p(this);
    if (pressed_) {
        p.setPen(Qt::black);   // a fixed single border
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        // The focus mark: a dotted frame in the caption's colour, inside
        // its margins, so it shows on any background the label is given.
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(2, 1, -3, -2));
    }
}

void ActionLabel::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    update();
}

bool leavesOrDestroys(const QWidget* control)
{
    QString caption;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        caption = button->text();
    else if (const auto* label = dynamic_cast<const ActionLabel*>(control))
        caption = label->text();
    else
        return false;
    caption.remove(u'&');
    caption = caption.simplified().remove(u' ');
    static const QStringList words = {u"退出"_s, u"关闭"_s, u"取消"_s, u"返回"_s, u"×"_s, u"删除"_s,
                                      u"作废"_s, u"发送"_s, u"提交"_s, u"送审"_s, u"报批"_s};
    return caption.startsWith(u'新')
        || std::any_of(words.cbegin(), words.cend(), [&caption](const QString& w) { return caption.contains(w); });
}

void ActionLabel::setTextColour(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::WindowText, colour);
    p.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    setPalette(p);
}

} // namespace platform
