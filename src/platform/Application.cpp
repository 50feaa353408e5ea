#include "platform/Application.h"

#include "platform/AppError.h"
#include "platform/ErrorDisplay.h"

#include <QLoggingCategory>

#include <exception>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcHandlers, "quenlor.handlers")

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() = default;

Application* Application::instance()
{
    return dynamic_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // What a handler threw, shown once where it stopped, over the active
    // window (the receiver may be gone by now).
    const auto report = [this](const AppError& e) {
        qCWarning(lcHandlers).noquote() << "an event handler stopped:" << e.number() << e.description();
        if (messages_)
            showError(*messages_, QApplication::activeWindow(), e);
    };
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError& e) {
        report(e);
    } catch (const std::exception& e) {
        report(AppError(errnum::generic, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        report(AppError(errnum::generic, u"未知错误"_s));
    }
    return false;
}

} // namespace platform
