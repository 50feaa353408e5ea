#pragma once

// Keys as the keyboard delivers them to the whole client (an open popup
// first, else the control holding the focus), and the demo users the walks
// log in as.

#include "shell/LoginService.h"

#include <QKeyCombination>
#include <QList>

class QObject;
class QString;
class QWidget;

namespace shell {
class Session;
}

namespace testing::drive {

// The demo organisation's users, each post of theirs, in staff-number order.
QList<shell::PostChoice> demoPosts(shell::Session& session);

// A control as the walks' messages name it: its name and its class.
QString nameOf(const QObject* o);

// Where the next key goes: the open popup (a menu, a list dropped down, a
// calendar), else the control holding the focus, else the active window.
QWidget* keysAt();

// Lets the handlers at work and what they queued finish.
void settle();

// A key pressed and released on the keyboard, then settled.
void press(QKeyCombination key);
// Shift+F10 or the menu key: the focus's context menu, as the desktop
// shows it for these keys (Shift+F10 is only pressed: the client's own rule
// asks for the menu; the menu key's request is made as the desktop's plugin
// makes it).
void contextMenuKey(QKeyCombination key);
// Text typed: printable ASCII as its own key, anything else as an input
// method hands it over, each settled.
void typeText(const QString& text);
// Text an input method takes (its commit) at the focus, then settled.
void inputMethodText(const QString& text);
// Alt, Shift or Ctrl pressed and released alone (Alt takes the keys to the
// menu bar).
void pressAlone(Qt::Key modifier);

} // namespace testing::drive
