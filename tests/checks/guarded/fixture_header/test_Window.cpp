/*
 * The window lives in fixture_, made with the test object after QTEST_MAIN creates the
 * application.
 */
#include "WindowFixture.h"

#include <QTest>

class TestWindow : public QObject {
    Q_OBJECT
    WindowFixture fixture_;
private slots:
    void loads() { fixture_.window.load(); }
};

QTEST_MAIN(TestWindow)
#include "test_Window.moc"
