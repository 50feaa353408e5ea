#pragma once

#include <QApplication>

namespace platform {

class FocusInSight;
class MessageService;

// The client's application object. Every event Qt hands to a window passes
// through notify(): what a handler throws stops there, is shown through the
// one error channel and the action is abandoned (an open Transaction has
// rolled back as the exception left its scope). The client goes on running;
// no handler needs a try of its own just to stay alive. It also sets the
// client up for a Simplified Chinese desktop: Qt's own dialogs, buttons and
// calendars speak Chinese and dates take the Chinese regional form. Tab in a
// multi-line text box, and in a date or time box, moves the focus on
// (Shift+Tab back) rather than going into the text or to the box's next part,
// in every window; a text pasted into a one-line box keeps its first line;
// a combo box's entry is picked only from its list, never by its text as
// Enter is pressed or the focus leaves (platform::picksFromListOnly); a
// printable key makes no other row current in a table, nor in a list or tree
// whose choice runs an action (platform::choiceRunsAnAction). Tab in a grid,
// table, list or tree moves on to the next control. A multi-line box takes a
// paste as its text alone; Enter in a dialog presses no button the dialog
// does not name (platform::pressNamedDefaultsOnly), and a control greyed
// while it held the keys has them back as it is enabled again
// (platform::keysBackWhenEnabled). A panel a window shows or
// raises over its controls takes the focus and their keys, and Esc closes it
// (platform::findRaisedPanels). The focus stays on a control the user can
// see (platform::FocusInSight). These rules see an event in the order of the
// one list in platform/focus/ApplicationRules.h, whose log (quenlor.rules) names
// the rule that took or changed it.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // The running application object when it is this class, else null.
    static Application* instance();

    // The message service that shows what a handler let out; until one is
    // set (or after it is cleared) such errors are only logged.
    void setErrorChannel(MessageService* messages) { messages_ = messages; }
    MessageService* errorChannel() const { return messages_; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Loads Qt's own translations for Simplified Chinese and makes Chinese
    // (China) the default locale.
    void speakChinese();

    MessageService* messages_ = nullptr;
    FocusInSight* sight_ = nullptr;
};

} // namespace platform
