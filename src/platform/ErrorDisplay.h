#pragma once

#include "platform/Messages.h"

#include <QString>
#include <optional>

class QWidget;

namespace platform {

class AppError;

// The three ways the client words an error.
enum class ErrorForm {
    Description,  // the description alone
    Numbered,     // "错误号：" n CR LF "错误描述：" description
    Short,        // n + " " + description
    Inline,       // "错误号:" n " 错误描述: " description, on one line
};

QString errorText(const AppError& e, ErrorForm form);

// Shows an error in the form and title its window gives and logs the details
// of a database error. An empty title shows the program file's name, the
// usual title of these boxes. A box titled with the program's own title is
// the bare box (text and OK only, no icon); any other carries the
// information icon. A window whose box differs names its icon.
void showError(MessageService& messages, QWidget* parent, const AppError& e,
               ErrorForm form = ErrorForm::Short, const QString& title = {},
               std::optional<Icon> icon = std::nullopt);

} // namespace platform
