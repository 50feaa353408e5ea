#include "platform/bodies/HtmlBodyView.h"

#include "platform/core/AppError.h"
#include "platform/controls/UiHelpers.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMarginsF>
#include <QMimeDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedLayout>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// How long a page may take to load or answer, and a print to finish.
constexpr int bodyViewAnswerMs = 120'000;
constexpr int bodyViewPrintMs = 600'000;

// The margins of a sheet printed to PDF: three quarters of an inch all round,
// the browser's usual page set-up.
constexpr double bodyViewPdfMarginMm = 19.05;

// Copies what the user typed, ticked and chose into the attributes of a copy
// of the body, and answers the copy's markup. Runs in the client's own world:
// the page's scripts are off and never see it.
const auto liveMarkupScript = uR"js((function () {
    var body = document.body;
    if (!body)
        return '';
    var copy = body.cloneNode(true);
    var live = body.querySelectorAll('input, textarea, select');
    var kept = copy.querySelectorAll('input, textarea, select');
    for (var i = 0; i < live.length; ++i) {
        var field = live[i], out = kept[i];
        if (field.tagName === 'TEXTAREA') {
            out.textContent = field.value;
        } else if (field.tagName === 'SELECT') {
            for (var j = 0; j < field.options.length; ++j) {
                if (field.options[j].selected)
                    out.options[j].setAttribute('selected', '');
                else
                    out.options[j].removeAttribute('selected');
            }
        } else if (field.type === 'checkbox' || field.type === 'radio') {
            if (field.checked)
                out.setAttribute('checked', '');
            else
                out.removeAttribute('checked');
        } else if (field.type !== 'password' && field.type !== 'file') {
            out.setAttribute('value', field.value);
        }
    }
    return copy.innerHTML;
})())js"_s;

// Pages are served to the engine under a scheme of the view's own rather than
// as files: the engine would guess the charset of a file that declares none
// (a short GBK page comes out as Korean or Thai), and a page could reach any
// file on the disk. The scheme's URLs carry the file's path.
// The pages were written for a browser in which a box given a width holds
// what floats inside it: the converted bodies put each table row in a
// left-aligned (floating) table inside such a box, and the paragraph after
// the table starts below it. The same layout here, without touching the page.
const auto boxedFloatsScript = uR"js((function () {
    var style = document.createElement('style');
    style.textContent = 'div[style*="width"] { display: flow-root; }';
    (document.head || document.documentElement).appendChild(style);
})())js"_s;

const auto bodyPageScheme = "bodypage"_ba;

// The scheme must be known before the engine starts, which it does with the
// first view or the idle start (quenlorStartHtmlEngine), whichever comes first.
void registerBodyPageScheme()
{
    static const bool registered = [] {
        QWebEngineUrlScheme scheme(bodyPageScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
        return true;
    }();
    Q_UNUSED(registered);
}

QUrl bodyPageUrl(const QString& file)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(bodyPageScheme));
    url.setPath(QUrl::fromLocalFile(file).path());
    return url;
}

// The file a URL of the scheme names; empty for any other URL.
QString bodyPageFile(const QUrl& url)
{
    if (url.scheme() != QLatin1StringView(bodyPageScheme))
        return {};
    QUrl file;
    file.setScheme(u"file"_s);
    file.setPath(url.path());
    return file.toLocalFile();
}

bool isAllowedPageUrl(const QUrl& url, const QStringList& folders)
{
    if (url.scheme() == u"data"_s || url == QUrl(u"about:blank"_s))
        return true;
    return isInPageFolders(bodyPageFile(url), folders);
}

} // namespace

// The engine's pieces that the view keeps (a named namespace: the view's
// members cannot be of types local to this file).
namespace htmlview {

// Lets a page load only what lies in the view's folders: no other local file
// and nothing from the network.
class PageFolderGuard : public QWebEngineUrlRequestInterceptor {
public:
    explicit PageFolderGuard(const QStringList& folders) : folders_(folders) {}
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!isAllowedPageUrl(info.requestUrl(), folders_))
            info.block(true);
    }

private:
    const QStringList folders_;
};

// Answers the scheme's requests from the files in the view's folders. A page
// goes to the engine as UTF-8, decoded as decodePageFile() reads it (GBK
// unless it says otherwise); anything else as it is.
class PageFolderServer : public QWebEngineUrlSchemeHandler {
public:
    explicit PageFolderServer(const QStringList& folders) : folders_(folders) {}
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QString path = bodyPageFile(job->requestUrl());
        if (job->requestMethod() != "GET" || !isInPageFolders(path, folders_)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        QByteArray content = file.readAll();
        QByteArray type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == u"html"_s || suffix == u"htm"_s) {
            content = decodePageFile(content).toUtf8();
            type = "text/html;charset=utf-8";
        }
        auto* reply = new QBuffer(job);
        reply->setData(content);
        job->reply(type, reply);
    }

private:
    const QStringList folders_;
};

// A page that stays where the view put it: the page itself (links, forms,
// refresh headers, dropped files) cannot lead the view anywhere else.
class GuardedBodyPage : public QWebEnginePage {
public:
    GuardedBodyPage(QWebEngineProfile* profile, const QStringList& folders, QObject* parent)
        : QWebEnginePage(profile, parent), folders_(folders)
    {
    }
    // The page the view itself is loading.
    QUrl expected;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame)
            return type != NavigationTypeFormSubmitted && isAllowedPageUrl(url, folders_);
        const bool samePage = url.adjusted(QUrl::RemoveFragment) == expected.adjusted(QUrl::RemoveFragment);
        if (type == NavigationTypeLinkClicked)   // a jump inside the page
            return samePage && url.hasFragment();
        return samePage && (type == NavigationTypeTyped || type == NavigationTypeReload);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    const QStringList folders_;
};

} // namespace htmlview

struct HtmlBodyView::Engine {
    QStringList folders;
    QString file;
    SheetOrientation sheet = SheetOrientation::Portrait;
    bool loading = false;
    bool loadOk = true;
    bool rendererGone = false;
    // Destroyed in the reverse order: the page before its profile, the
    // profile before its guard and server.
    htmlview::PageFolderGuard guard;
    htmlview::PageFolderServer server;
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<QWebEngineView> view;
    htmlview::GuardedBodyPage* page = nullptr;
    // In the page's place when the page could not be shown: says so and why.
    QLabel* note = nullptr;
    QStackedLayout* layers = nullptr;

    explicit Engine(const QStringList& pageFolders) : folders(pageFolders), guard(pageFolders), server(pageFolders) {}

    // Lets the engine work, without taking the user's input, until done()
    // holds. Throws when the page's renderer ends or the time runs out.
    void waitFor(const std::function<bool()>& done, int limitMs = bodyViewAnswerMs)
    {
        const QDeadlineTimer deadline(limitMs);
        QTimer tick;   // wakes the wait now and then to look at the time
        tick.start(100);
        while (!done()) {
            if (rendererGone)
                throw AppError(errnum::pathFileAccess, u"网页显示失败"_s);
            if (deadline.hasExpired())
                throw AppError(errnum::pathFileAccess, u"网页长时间没有响应"_s);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        }
    }

    void waitForLoad()
    {
        waitFor([this] { return !loading; });
    }

    QVariant runScript(const QString& script)
    {
        auto answer = std::make_shared<std::optional<QVariant>>();
        page->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                            [answer](const QVariant& value) { *answer = value; });
        waitFor([&answer] { return answer->has_value(); });
        return **answer;
    }

    void printPdf(const QString& path, const QPageLayout& layout)
    {
        auto finished = std::make_shared<std::optional<bool>>();
        QObject scope;   // the connection lasts as long as this call
        QObject::connect(page, &QWebEnginePage::pdfPrintingFinished, &scope,
                         [finished](const QString&, bool ok) { *finished = ok; });
        page->printToPdf(path, layout);
        waitFor([&finished] { return finished->has_value(); }, bodyViewPrintMs);
        if (!**finished)
            throw AppError(errnum::pathFileAccess, u"路径/文件访问错误"_s);
    }

    QPageLayout::Orientation pageOrientation() const
    {
        return sheet == SheetOrientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    }
};

HtmlBodyView::HtmlBodyView(const QStringList& folders, QWidget* parent)
    : QWidget(parent), engine_(std::make_unique<Engine>(folders))
{
    Engine& e = *engine_;
    registerBodyPageScheme();
    e.profile = std::make_unique<QWebEngineProfile>();   // private: nothing kept on disk
    e.profile->setUrlRequestInterceptor(&e.guard);
    e.profile->installUrlSchemeHandler(bodyPageScheme, &e.server);
    e.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    e.profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    e.profile->setSpellCheckEnabled(false);
    QWebEngineScript boxedFloats;
    boxedFloats.setName(u"boxedFloats"_s);
    boxedFloats.setInjectionPoint(QWebEngineScript::DocumentReady);
    boxedFloats.setWorldId(QWebEngineScript::ApplicationWorld);
    boxedFloats.setRunsOnSubFrames(true);
    boxedFloats.setSourceCode(boxedFloatsScript);
    e.profile->scripts()->insert(boxedFloats);

    e.view = std::make_unique<QWebEngineView>(this);
    e.page = new htmlview::GuardedBodyPage(e.profile.get(), folders, e.view.get());
    QWebEngineSettings* s = e.page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);   // the seal is a background
    e.view->setPage(e.page);
    e.view->installEventFilter(this);
    for (QWidget* drawn : e.view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        drawn->installEventFilter(this);

    QObject::connect(e.page, &QWebEnginePage::loadStarted, e.page, [&e] { e.loading = true; });
    QObject::connect(e.page, &QWebEnginePage::loadFinished, e.page, [&e](bool ok) {
        e.loading = false;
        e.loadOk = ok;
    });
    QObject::connect(e.page, &QWebEnginePage::renderProcessTerminated, e.page, [&e] {
        e.loading = false;
        e.rendererGone = true;
    });

    e.note = new QLabel(this);
    e.note->setObjectName(u"bodyUnavailable"_s);
    e.note->setAlignment(Qt::AlignCenter);
    e.note->setWordWrap(true);
    e.layers = new QStackedLayout(this);
    e.layers->setContentsMargins(0, 0, 0, 0);
    e.layers->addWidget(e.view.get());
    e.layers->addWidget(e.note);
    e.layers->setCurrentWidget(e.view.get());
    setFocusProxy(e.view.get());
}

HtmlBodyView::~HtmlBodyView() = default;

bool HtmlBodyView::eventFilter(QObject* watched, QEvent* event)
{
    QWebEngineView* view = engine_ ? engine_->view.get() : nullptr;
    if (!view)
        return false;
    if (watched == view && event->type() == QEvent::ChildAdded) {
        if (auto* drawn = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            drawn->installEventFilter(this);
    } else if (event->type() == QEvent::Show && watched != view && watched->parent() == view) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && !focus->isVisible() && view->isAncestorOf(focus) && view->isVisible())
            view->setFocus(Qt::OtherFocusReason);   // through its focus proxy, the widget now shown
    }
    return false;
}

void HtmlBodyView::navigate(const QString& file)
{
    Engine& e = *engine_;
    const QString path = checkedPageFile(file, e.folders);
    e.waitForLoad();
    e.rendererGone = false;
    e.file.clear();
    e.page->expected = bodyPageUrl(path);
    e.layers->setCurrentWidget(e.view.get());
    try {
        e.loading = true;
        e.loadOk = false;
        e.page->load(e.page->expected);
        e.waitForLoad();
        if (!e.loadOk)
            throw AppError(errnum::pathFileAccess, u"路径/文件访问错误"_s);
    } catch (const AppError& failed) {
        // The page's renderer ended, the page failed to load or never
        // answered: the body's place says so, and the caller reports it.
        e.note->setText(u"正文无法显示：%1"_s.arg(failed.description()));
        e.layers->setCurrentWidget(e.note);
        throw;
    }
    e.file = path;
}

QString HtmlBodyView::currentFile() const
{
    return engine_->file;
}

QString HtmlBodyView::bodyMarkup()
{
    Engine& e = *engine_;
    e.waitForLoad();
    if (e.file.isEmpty())
        return {};
    return e.runScript(liveMarkupScript).toString();
}

bool HtmlBodyView::print(QWidget* parent)
{
    engine_->waitForLoad();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(engine_->pageOrientation());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printTo(printer);
    return true;
}

void HtmlBodyView::printTo(QPrinter& printer)
{
    Engine& e = *engine_;
    e.waitForLoad();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        e.printPdf(printer.outputFileName(), printer.pageLayout());
        return;
    }
    auto finished = std::make_shared<std::optional<bool>>();
    QObject scope;
    QObject::connect(e.view.get(), &QWebEngineView::printFinished, &scope,
                     [finished](bool ok) { *finished = ok; });
    e.view->print(&printer);
    e.waitFor([&finished] { return finished->has_value(); }, bodyViewPrintMs);
    if (!**finished)
        throw AppError(errnum::printer, u"打印机错误"_s);
}

void HtmlBodyView::printToPdf(const QString& file)
{
    Engine& e = *engine_;
    e.waitForLoad();
    const QMarginsF margins(bodyViewPdfMarginMm, bodyViewPdfMarginMm, bodyViewPdfMarginMm, bodyViewPdfMarginMm);
    e.printPdf(file, QPageLayout(QPageSize(QPageSize::A4), e.pageOrientation(), margins, QPageLayout::Millimeter));
}

void HtmlBodyView::scrollTo(int x)
{
    Engine& e = *engine_;
    e.waitForLoad();
    if (!e.file.isEmpty())
        e.runScript(u"window.scrollTo(%1, window.scrollY)"_s.arg(x));
}

int HtmlBodyView::scrollX()
{
    Engine& e = *engine_;
    e.waitForLoad();
    return e.file.isEmpty() ? 0 : qRound(e.runScript(u"window.scrollX"_s).toDouble());
}

void HtmlBodyView::setSheet(SheetOrientation sheet)
{
    engine_->sheet = sheet;
    resize(twipsToPixels(this, sheetWidthTwips(sheet)), height());
}

SheetOrientation HtmlBodyView::sheet() const
{
    return engine_->sheet;
}

} // namespace platform

// The entries the client looks up when it loads this library.
extern "C" Q_DECL_EXPORT platform::BodyView* quenlorCreateHtmlBodyView(const QStringList& folders, QWidget* parent)
{
    return new platform::HtmlBodyView(folders, parent);
}

// Starts the engine without a page: the first profile starts its browser
// process and context, which the later views' profiles share. The profile
// itself is not kept. The views' scheme is known to the engine first: it
// takes schemes only before it starts.
extern "C" Q_DECL_EXPORT void quenlorStartHtmlEngine()
{
    platform::registerBodyPageScheme();
    QWebEngineProfile started;
}
