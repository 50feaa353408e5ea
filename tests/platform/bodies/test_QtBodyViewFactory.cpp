#include "platform/core/AppPaths.h"
#include "platform/bodies/BodyView.h"
#include "platform/bodies/QtBodyViewFactory.h"
#include "support/GuardedMain.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The running client's factory: the browser engine comes into the process
// with the first view, and not before.
class TestQtBodyViewFactory : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // True when a library whose file name holds the text is mapped into this process.
    static bool mapped(const QString& library)
    {
        QFile maps(u"/proc/self/maps"_s);
        if (!maps.open(QIODevice::ReadOnly))
            qFatal("cannot read the process's memory map");
        return QString::fromUtf8(maps.readAll()).contains(library);
    }

private slots:
    void theEngineLoadsWithTheFirstViewOnly()
    {
        const platform::AppPaths paths(dir_.filePath(u"program"_s), dir_.filePath(u"program"_s));
        platform::QtBodyViewFactory factory(paths);
        QWidget window;
        QVERIFY(!mapped(u"libQt6WebEngineCore"_s));
        QVERIFY(!mapped(u"libQt6WebEngineWidgets"_s));

        platform::BodyView* first = factory.create(&window);
        QVERIFY(mapped(u"libQt6WebEngineCore"_s));
        QCOMPARE(first->widget()->parentWidget(), &window);
        platform::BodyView* second = factory.create(&window);
        QVERIFY(second->widget() != first->widget());
        // Side by side, as a window places two bodies.
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(first->widget());
        layout->addWidget(second->widget());

        // The view shows a page of the page folders.
        const QString folder = platform::bodyPageFolders(paths).first();
        QFile page(QDir(folder).filePath(u"NR.Html"_s));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><p>body text</p></body></html>");
        page.close();
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        first->navigate(page.fileName());
        QVERIFY2(first->bodyMarkup().contains(u"<p>body text</p>"_s), qPrintable(first->bodyMarkup()));
    }

    // The warm-up comes in pieces, asked for until none is left; a view made
    // afterwards shows its page. (The engine may be in the process already:
    // it loads once per process.)
    void theWarmUpEndsAndViewsStillShowTheirPages()
    {
        const platform::AppPaths paths(dir_.filePath(u"warm"_s), dir_.filePath(u"warm"_s));
        platform::QtBodyViewFactory factory(paths);
        QVERIFY(factory.warmUpStep());
        QTRY_VERIFY(!factory.warmUpStep());
        QVERIFY(!factory.warmUpStep());
        QWidget window;
        platform::BodyView* view = factory.create(&window);
        QFile page(QDir(platform::bodyPageFolders(paths).first()).filePath(u"NR.Html"_s));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body><p>warm</p></body></html>");
        page.close();
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->navigate(page.fileName());
        QVERIFY2(view->bodyMarkup().contains(u"<p>warm</p>"_s), qPrintable(view->bodyMarkup()));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestQtBodyViewFactory)
#include "test_QtBodyViewFactory.moc"
