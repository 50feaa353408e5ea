#pragma once

#include <Qt>

#include <functional>

class QObject;
class QWidget;

namespace platform {

// What the user types shows where he sees it: the focus rule (FocusInSight)
// asks here as a control keeps the keys, before each key it takes and as the
// keys leave it, by the one measure of what is seen (SeenMeasure).

// A one-line box that keeps the keys with a part of it under something
// (clicked there, or reached with its cursor seen): its text keeps to the
// part the user sees while it holds the keys; a box of many lines comes in
// front of what lies over it till then (what holds a control the user
// clicked while it was in front stays so while that has them).
void showTypingWhereSeen(QWidget* control);
// The list, grid or calendar `control`, holding the keys with the cell they
// act on under something that lies over it, comes in front of that while it
// holds them, as a box of many lines does (giveTypingBack puts it back).
void showWorkInFront(QWidget* control);
// The one-line box `control`, holding the keys, keeps its text to the part
// of it the user sees (see showTypingWhereSeen); asked before each key it
// takes. Anything else is left as it is.
void keepTextInSight(QWidget* control);
// The keys left `control` (for `reason`): a one-line box gets its own text
// margins back, and what was brought in front for a box of many lines goes
// back to its place; after a click, once its handlers are done, which
// `afterTheHandler` is handed to wait for.
void giveTypingBack(QObject* control, Qt::FocusReason reason,
                    const std::function<void(std::function<void()>)>& afterTheHandler);

} // namespace platform
