#pragma once

#include "platform/ItemChoice.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>

#include <functional>

namespace evaluation::setup {

// Tells what the last user event on a pick list or tree was: a left press
// or a key. It is installed after the choice helpers, so it sees each event
// before they do.
class PickGesture : public QObject {
public:
    explicit PickGesture(QAbstractItemView* view) : QObject(view), view_(view) {}
    void watch()
    {
        view_->installEventFilter(this);
        view_->viewport()->installEventFilter(this);
    }
    bool press = false;
    bool key = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            press = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            key = false;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            press = key = false;
            break;
        case QEvent::KeyPress:
            press = false;
            key = true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QAbstractItemView* view_;
};

// A pick from a drop-down list or tree: a click on an entry, or Enter on the
// highlighted one. Keys that move the highlight pick nothing, so a keyboard
// user can move to the entry wanted first.
inline void onPicked(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> pick)
{
    auto* gesture = new PickGesture(view);
    platform::onChosen(view, context, [gesture, pick](const QModelIndex& index) {
        if (gesture->press)
            pick(index);
    });
    platform::onOpened(view, context, [gesture, pick](const QModelIndex& index) {
        if (gesture->key)
            pick(index);
    });
    gesture->watch();
}

} // namespace evaluation::setup
