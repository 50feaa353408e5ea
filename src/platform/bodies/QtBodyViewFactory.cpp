#include "platform/bodies/QtBodyViewFactory.h"

#include "platform/core/AppError.h"
#include "platform/core/SideLibrary.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <chrono>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

// Qt's own set-up of the context that GL users share (exported by Qt GUI,
// declared by the modules that use it).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

#ifdef QUENLOR_HTMLVIEW_LINKED
extern "C" platform::BodyView* quenlorCreateHtmlBodyView(const QStringList& folders, QWidget* parent);
extern "C" void quenlorStartHtmlEngine();
#endif

Q_LOGGING_CATEGORY(lcBodyEngine, "quenlor.bodyengine")

namespace platform {

namespace {

using CreateBodyView = BodyView* (*)(const QStringList&, QWidget*);
using StartEngine = void (*)();

// The engine draws its pages with GL textures that the windows share through
// the application's global share context. An application that links the
// engine gets that context made while it starts; loaded later, the engine
// finds it here, made just before, the way the engine itself would make it.
void prepareBodyEngineGl()
{
    if (qt_gl_global_share_context() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());   // lives as long as the application
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

// The engine runs its page processes in a sandbox, and ends the whole process
// when asked to start one for the superuser (the set-up script runs the client
// as root, and so does a root container). Started by root, the engine is told
// through its own switch to run without that sandbox, and the log says so; the
// view's own locks (no scripts, no network, pages only from the page folders)
// stay as they are. Any other user keeps the sandbox. Set before the engine
// starts, which reads it once.
void prepareBodyEngineSandbox()
{
#ifdef Q_OS_UNIX
    static const bool prepared = [] {
        if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            qCInfo(lcBodyEngine) << "running as root: the document engine runs without its sandbox";
        }
        return true;
    }();
    Q_UNUSED(prepared);
#endif
}

void prepareBodyEngine()
{
    prepareBodyEngineSandbox();
    prepareBodyEngineGl();
}

CreateBodyView loadBodyEngine()
{
    prepareBodyEngine();
#ifndef QUENLOR_HTMLVIEW_LINKED
    return reinterpret_cast<CreateBodyView>(
        requireSideLibrary(u"quenlor_htmlview"_s, "quenlorCreateHtmlBodyView", u"网页显示失败"_s));
#else
    return &quenlorCreateHtmlBodyView;
#endif
}

// Loaded once for the process: the engine cannot be unloaded. A failed load
// throws each time it is asked for again.
CreateBodyView bodyEngine()
{
    static const CreateBodyView createView = loadBodyEngine();
    return createView;
}

// The engine's start, from the library bodyEngine() loaded; null when the
// library lacks it.
StartEngine engineStart()
{
#ifndef QUENLOR_HTMLVIEW_LINKED
    return reinterpret_cast<StartEngine>(resolveSideLibrary(u"quenlor_htmlview"_s, "quenlorStartHtmlEngine"));
#else
    return &quenlorStartHtmlEngine;
#endif
}

// The view of a client whose engine cannot be loaded: in the body's place it
// says that the body cannot be shown and why, and everything asked of it
// fails with the engine's error, so that no window takes its emptiness for a
// body (a save would store nothing in its place). The parent owns it, as it
// owns any view's widget.
class UnavailableBodyView : public QLabel, public BodyView {
public:
    UnavailableBodyView(const AppError& why, QWidget* parent)
        : QLabel(u"正文无法显示：%1"_s.arg(why.description()), parent), why_(why)
    {
        setObjectName(u"bodyUnavailable"_s);
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setAutoFillBackground(true);
    }
    QWidget* widget() override { return this; }
    void navigate(const QString&) override { fail(); }
    QString currentFile() const override { return {}; }
    QString bodyMarkup() override { fail(); }
    bool print(QWidget*) override { fail(); }
    void printToPdf(const QString&) override { fail(); }
    void scrollTo(int) override { fail(); }
    int scrollX() override { fail(); }
    void setSheet(SheetOrientation sheet) override { sheet_ = sheet; }
    SheetOrientation sheet() const override { return sheet_; }

private:
    [[noreturn]] void fail() const { throw why_; }

    const AppError why_;
    SheetOrientation sheet_ = SheetOrientation::Portrait;
};

} // namespace

BodyView* QtBodyViewFactory::create(QWidget* parent)
{
    warmUpDone_ = 3;   // a view starts whatever the warm-up has not
    try {
        return bodyEngine()(bodyPageFolders(paths_), parent);
    } catch (const AppError& e) {
        return new UnavailableBodyView(e, parent);
    }
}

QtBodyViewFactory::~QtBodyViewFactory() = default;   // waits for a library still loading

bool QtBodyViewFactory::warmUpStep()
{
    switch (warmUpDone_) {
    case 0:
        // The GL set-up belongs to the GUI thread; loading the library and
        // running its initialisers, the longer part, does not.
        prepareBodyEngine();
#ifndef QUENLOR_HTMLVIEW_LINKED
        loading_ = std::async(std::launch::async,
                              [] { resolveSideLibrary(u"quenlor_htmlview"_s, "quenlorStartHtmlEngine"); });
#endif
        warmUpDone_ = 1;
        return true;
    case 1:
        if (loading_.valid() && loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return true;   // asked again once the user has had the GUI thread
        try {
            bodyEngine();   // loaded by now: only looked up
        } catch (const AppError&) {
            warmUpDone_ = 3;   // requireSideLibrary logged why; the first view tells the user
            return false;
        }
        warmUpDone_ = 2;
        return true;
    case 2:
        warmUpDone_ = 3;
        if (const StartEngine start = engineStart())
            start();
        return false;
    default:
        return false;
    }
}

} // namespace platform
