/*
 * Shows a Message as a QMessageBox and turns the button pressed back into an Answer. The callers'
 * helpers all end in show(), which fills the box in a fixed order: title, text and icon, then the
 * buttons, then what depends on the buttons being there, namely captions and default.
 */
#include "platform/core/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>

#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

QString programTitle()
{
    return u"Quenlor"_s;
}

QString programFileTitle()
{
    // Only the last suffix is cut: "quenlor.test.exe" gives "quenlor.test". The fixed name stands
    // in when the path is not known.
    const QString path = QCoreApplication::applicationFilePath();
    return path.isEmpty() ? u"quenlor"_s : QFileInfo(path).completeBaseName();
}

bool MessageService::mayDropTypedWork(QWidget* parent, const QString& question)
{
    // Anything but a Yes keeps the work, and that includes closing the box, which show() answers
    // with No for a YesNo box.
    return show(parent, {question, Icon::Question, Buttons::YesNo, programTitle(), Answer::No}) == Answer::Yes;
}

Answer QtMessageService::show(QWidget* parent, const Message& m)
{
    QMessageBox box(parent);
    box.setWindowTitle(m.title.isEmpty() ? programTitle() : m.title);
    box.setText(m.text);
    switch (m.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    using B = QMessageBox::StandardButton;
    switch (m.buttons) {
    case Buttons::Ok: box.setStandardButtons(B::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(B::Ok | B::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(B::Yes | B::No); break;
    case Buttons::YesNoCancel: box.setStandardButtons(B::Yes | B::No | B::Cancel); break;
    case Buttons::RetryCancel: box.setStandardButtons(B::Retry | B::Cancel); break;
    case Buttons::AbortRetryIgnore: box.setStandardButtons(B::Abort | B::Retry | B::Ignore); break;
    }
    // The captions are set by hand, so they read the same whichever translation Qt has loaded.
    // This must follow setStandardButtons: button() gives null for a button the box lacks, and the
    // loop skips those.
    const std::pair<B, QString> captions[] = {
        {B::Ok, u"确定"_s},      {B::Cancel, u"取消"_s},   {B::Yes, u"是(&Y)"_s},
        {B::No, u"否(&N)"_s},    {B::Retry, u"重试(&R)"_s}, {B::Abort, u"中止(&A)"_s},
        {B::Ignore, u"忽略(&I)"_s},
    };
    for (const auto& [button, caption] : captions)
        if (QAbstractButton* b = box.button(button))
            b->setText(caption);
    if (m.defaultAnswer) {
        const B button = [answer = *m.defaultAnswer] {
            switch (answer) {
            case Answer::Ok: return B::Ok;
            case Answer::Cancel: return B::Cancel;
            case Answer::Yes: return B::Yes;
            case Answer::No: return B::No;
            case Answer::Retry: return B::Retry;
            case Answer::Abort: return B::Abort;
            case Answer::Ignore: return B::Ignore;
            }
            return B::NoButton;
        }();
        // A default answer without a button in this box is ignored: Yes asked of an Ok box leaves
        // the default to Qt.
        if (box.button(button))
            box.setDefaultButton(button);
    }
    // exec() blocks until the box is closed and returns the standard button's value, which is why
    // the cases can name the buttons directly.
    switch (box.exec()) {
    case B::Ok: return Answer::Ok;
    case B::Cancel: return Answer::Cancel;
    case B::Yes: return Answer::Yes;
    case B::No: return Answer::No;
    case B::Retry: return Answer::Retry;
    case B::Abort: return Answer::Abort;
    case B::Ignore: return Answer::Ignore;
    default:
        // Closed by its frame or Esc: the box's cancelling answer.
        return m.buttons == Buttons::Ok ? Answer::Ok : m.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

} // namespace platform
