#pragma once

#include <QList>

class QAbstractButton;
class QObject;

namespace platform {

// A group of options: the checkable buttons of which at most one is chosen,
// as Qt makes them exclusive (the buttons of an exclusive button group, or
// the radio buttons standing side by side in one frame), in the order Tab
// meets them. Empty for a button that is no option.
QList<QAbstractButton*> optionGroupOf(QAbstractButton* option);

// A group of options is one Tab stop, at its chosen option, as on the
// desktop: Tab and Shift+Tab enter it at the option chosen, whoever chose it
// (the window showing a stored choice too), and at its first option when
// none is chosen; the arrows move within it and choose the option they come
// to, Left and Up back, Right and Down on, from the last round to the first.
// Qt makes a group one stop only once an option of it had the focus, at the
// option that had it, so that Tab into a choice the window set landed on its
// first option, and Space there changed the choice. Which option of each
// group is the stop is settled as Tab or Shift+Tab is pressed, on the window
// as it stands then; the group holding the focus keeps it where it is, so
// that Tab leaves it. A click, a menu, a dropped list and a key with another
// modifier are left alone. Set on the application once, as it starts.
void optionsTakeTabAtChoice(QObject* application);

} // namespace platform
