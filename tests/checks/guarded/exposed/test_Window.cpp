/*
 * Passes if the window from open() is exposed before Qt's default timeout.
 */
#include "Opener.h"

#include <QTest>

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void opens() { QVERIFY(QTest::qWaitForWindowExposed(open())); }
};

QTEST_MAIN(TestWindow)
#include "test_Window.moc"
