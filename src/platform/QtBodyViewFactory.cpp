#include "platform/QtBodyViewFactory.h"

#include "platform/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#ifndef QUENLOR_HTMLVIEW_LINKED
#include <dlfcn.h>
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
#endif

namespace platform {

namespace {

using CreateBodyView = BodyView* (*)(const QStringList&, QWidget*);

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

#ifndef QUENLOR_HTMLVIEW_LINKED
// The engine's library lies beside the client's own.
QString bodyEngineLibraryPath()
{
#ifdef Q_OS_MACOS
    const QString name = QStringLiteral("libquenlor_htmlview.dylib");
#else
    const QString name = QStringLiteral("libquenlor_htmlview.so");
#endif
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&bodyEngineLibraryPath), &info) == 0 || !info.dli_fname)
        return name;
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir().filePath(name);
}
#endif

CreateBodyView loadBodyEngine()
{
    prepareBodyEngineGl();
#ifndef QUENLOR_HTMLVIEW_LINKED
    QLibrary library(bodyEngineLibraryPath());
    auto create = reinterpret_cast<CreateBodyView>(library.resolve("quenlorCreateHtmlBodyView"));
    if (!create) {
        qWarning("The page view cannot be loaded: %s", qPrintable(library.errorString()));
        throw AppError(errnum::pathFileAccess, u"网页显示失败"_s);
    }
    return create;   // the library stays loaded: QLibrary does not unload on destruction
#else
    return &quenlorCreateHtmlBodyView;
#endif
}

} // namespace

BodyView* QtBodyViewFactory::create(QWidget* parent)
{
    // Loaded once for the process: the engine cannot be unloaded.
    static const CreateBodyView createView = loadBodyEngine();
    return createView(bodyPageFolders(paths_), parent);
}

} // namespace platform
