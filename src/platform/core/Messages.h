#pragma once

#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace platform {

enum class Icon { None, Information, Question, Exclamation, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// One modal message box as the user sees it. An empty title shows the
// program's title (programTitle()).
struct Message {
    Message(QString text = {}, Icon icon = Icon::None, Buttons buttons = Buttons::Ok, QString title = {},
            std::optional<Answer> defaultAnswer = std::nullopt)
        : text(std::move(text)), icon(icon), buttons(buttons), title(std::move(title)), defaultAnswer(defaultAnswer)
    {
    }

    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;
    // The button Enter presses; none: the first one.
    std::optional<Answer> defaultAnswer;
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
    // A question asked before what the user typed goes: true at 是, which
    // drops it; 否 keeps it, and is the default, so that an Enter pressed
    // on the way keeps the work.
    bool mayDropTypedWork(QWidget* parent, const QString& question);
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
