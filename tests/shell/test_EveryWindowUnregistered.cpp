#include "shell/EveryWindowFixture.h"

// The windows no registry names, read as their openers show them.
class TestEveryWindowUnregistered : public EveryWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    // The window classes no registry names, each opened as its usual opener
    // opens it, over the desk and alone, in the main window of both sizes:
    // read as the registered ones are (in reach, readable, Tab walked at
    // the default size over the desk), and at their design size their
    // grids do not scroll sideways; one shown as a window of its own stands
    // within the main window (checkWithinMain).
    void unregisteredWindowsReadable_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("overTheDesk");
        QTest::addColumn<QSize>("mainSize");
        const QList<Unregistered> windows = unregisteredWindows();
        for (const QSize size : {defaultMain, smallerMain})
            for (const bool desk : {true, false})
                for (int i = 0; i < windows.size(); ++i)
                    QTest::newRow(qPrintable(windows[i].name() + (desk ? u" over the desk"_s : u" alone"_s)
                                             + (size == defaultMain ? QString() : u" at "_s + sizeName(size))))
                        << i << desk << size;
    }

    void unregisteredWindowsReadable()
    {
        QFETCH(int, index);
        QFETCH(bool, overTheDesk);
        QFETCH(QSize, mainSize);
        const Unregistered u = unregisteredWindows().at(index);
        QVERIFY2(u.shown != Shown::InArea || !session().windows().has(u.window),
                 "registered and shown in the area: the other tests measure it");
        if (u.opensIt) {
            const QStringList problems = measuredAsItsOpenerShowsIt(u, overTheDesk, mainSize);
            session().windows().closeAll();
            QVERIFY2(problems.isEmpty(), qPrintable(u"as "_s + session().user.CurrentUserCode + u' '
                                                     + session().user.CurrentPostName + u": "_s
                                                     + problems.join(u"; "_s)));
            return;
        }
        QPointer<QWidget> w = openUnregistered(u, overTheDesk, mainSize);
        QVERIFY(w);
        QCOMPARE(w->objectName(), u.window);
        QStringList problems;
        checkWithinMain(w, main_.get(), design_, problems);
        problems << measure(w, overTheDesk && mainSize == defaultMain, mainSize);
        delete w.data();
        session().windows().closeAll();
        QVERIFY2(problems.isEmpty(), qPrintable(u"as "_s + session().user.CurrentUserCode + u' '
                                                 + session().user.CurrentPostName + u": "_s
                                                 + problems.join(u"; "_s)));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryWindowUnregistered)
#include "test_EveryWindowUnregistered.moc"
