#pragma once

#include <QString>

class QWidget;

namespace platform {

class AppError;
class MessageService;

// The three ways the client words an error.
enum class ErrorForm {
    Description,  // the description alone
    Numbered,     // "错误号：" n CR LF "错误描述：" description
    Short,        // n + " " + description
    Inline,       // "错误号:" n " 错误描述: " description, on one line
};

QString errorText(const AppError& e, ErrorForm form);

// Shows an error in the form and title its window gives (information icon)
// and logs the details of a database error. An empty title shows the
// program file's name, the usual title of these boxes.
void showError(MessageService& messages, QWidget* parent, const AppError& e,
               ErrorForm form = ErrorForm::Short, const QString& title = {});

} // namespace platform
