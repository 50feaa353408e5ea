#include "platform/QtBodyViewFactory.h"

#include "platform/AppError.h"
#include "platform/SideLibrary.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <chrono>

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

CreateBodyView loadBodyEngine()
{
    prepareBodyEngineGl();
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

} // namespace

BodyView* QtBodyViewFactory::create(QWidget* parent)
{
    warmUpDone_ = 3;   // a view starts whatever the warm-up has not
    return bodyEngine()(bodyPageFolders(paths_), parent);
}

QtBodyViewFactory::~QtBodyViewFactory() = default;   // waits for a library still loading

bool QtBodyViewFactory::warmUpStep()
{
    switch (warmUpDone_) {
    case 0:
        // The GL set-up belongs to the GUI thread; loading the library and
        // running its initialisers, the longer part, does not.
        prepareBodyEngineGl();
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
