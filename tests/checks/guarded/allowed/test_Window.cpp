/*
 * Types into a line edit that is shown first, run by the guarded main instead of QTEST_MAIN.
 */
#include "Service.h"
#include "support/GuardedMain.h"

#include <QLineEdit>
#include <QTest>

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void typed()
    {
        QLineEdit box;
        box.show();
        QTest::keyClicks(&box, u"1"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestWindow)
#include "test_Window.moc"
