#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace claims {

// Enter in a box laid over a grid cell confirms the cell and ends there: the
// key never goes on to the grid below, whose Enter would activate the
// current cell and open its editor again.
class CellEditorEnter : public QObject {
public:
    CellEditorEnter(QLineEdit* editor, QObject* context, std::function<void()> action)
        : QObject(editor), context_(context), action_(std::move(action))
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (context_)
            action_();
        return true;
    }

private:
    QPointer<QObject> context_;
    std::function<void()> action_;
};

// Runs `action` on Enter in `editor`, the key then consumed.
inline void onCellEditorEnter(QLineEdit* editor, QObject* context, std::function<void()> action)
{
    new CellEditorEnter(editor, context, std::move(action));
}

} // namespace claims
