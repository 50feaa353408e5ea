#pragma once

#include <QString>

class QWidget;

namespace platform {

enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// One modal message box as the user sees it. An empty title shows the
// program's title (programTitle()).
struct Message {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;
};

// Every message box of the client goes through this service, so tests can
// read what was shown and answer it.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Answer show(QWidget* parent, const Message& message) = 0;

    Answer info(QWidget* parent, const QString& text, const QString& title = {})
    {
        return show(parent, {text, Icon::Information, Buttons::Ok, title});
    }
    // A box with the text and an OK button only.
    Answer plain(QWidget* parent, const QString& text, const QString& title = {})
    {
        return show(parent, {text, Icon::None, Buttons::Ok, title});
    }
};

// The real boxes, on the screen.
class QtMessageService : public MessageService {
public:
    Answer show(QWidget* parent, const Message& message) override;
};

// The title a box without a title of its own shows.
QString programTitle();
// The program file's name without its extension, the other common title.
QString programFileTitle();

} // namespace platform
