#include "platform/Application.h"

#include "platform/AppError.h"
#include "platform/ErrorDisplay.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTranslator>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcHandlers, "quenlor.handlers")
Q_LOGGING_CATEGORY(lcStart, "quenlor.start")

namespace platform {

namespace {

// Texts Qt's Chinese catalogue leaves out, in the Chinese the desktop shows
// for them: the kinds of entry in the file dialog's list.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileIconProvider") != 0)
            return {};
        static const std::pair<const char*, const char16_t*> texts[] = {
            {"Folder", u"文件夹"}, {"File", u"文件"}, {"Drive", u"驱动器"}};
        for (const auto& [english, chinese] : texts)
            if (qstrcmp(sourceText, english) == 0)
                return QString::fromUtf16(chinese);
        return {};
    }
};

// A wheel turned over a drop-down list or a spin box (dates among them) that
// the user has not clicked into goes on to what holds it, the work area or a
// scrolled page, instead of changing the value under the pointer: a user
// scrolling down to a window's buttons never changes a figure on the way.
class WheelPassesUnfocusedChoices : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QWidget*>(watched);
        if (!box || !(qobject_cast<const QComboBox*>(box) || qobject_cast<const QAbstractSpinBox*>(box)))
            return false;
        if (event->type() == QEvent::Polish && box->focusPolicy() == Qt::WheelFocus) {
            // A wheel turned over the box no longer clicks the user into it.
            box->setFocusPolicy(Qt::StrongFocus);
        } else if (event->type() == QEvent::Wheel && !box->hasFocus()) {
            event->ignore();   // the application hands an ignored wheel to the parent
            return true;
        }
        return false;
    }
};

// Tab in a multi-line text box (an opinion, a reason, a document's body) moves
// the focus to the next control and Shift+Tab back, as in every other box,
// instead of going into the text: a keyboard user can leave the box, and no
// tab is stored with what was typed. Set on every such box before it first
// shows, however a window made it.
class TabLeavesTextBoxes : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish)
            return false;
        if (auto* rich = qobject_cast<QTextEdit*>(watched))
            rich->setTabChangesFocus(true);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(watched))
            plain->setTabChangesFocus(true);
        return false;
    }
};

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    speakChinese();
    installEventFilter(new WheelPassesUnfocusedChoices(this));
    installEventFilter(new TabLeavesTextBoxes(this));
}

void Application::speakChinese()
{
    // The client was made for a Simplified Chinese desktop: dates in the
    // regional form, calendars and Qt's own dialogs and buttons in Chinese.
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(chinese);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(chinese, u"qt"_s, u"_"_s, folder))
        installTranslator(qtTexts);
    else
        qCWarning(lcStart).noquote() << "Qt's Chinese translations are missing from" << folder;
    installTranslator(new MissingQtTexts(this));
}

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
