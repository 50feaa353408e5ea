/*
 * Passes if platform::showAndWait returns true for the picker, given a null second argument.
 */
#include "Picker.h"

#include <QTest>

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void picks() { QVERIFY(platform::showAndWait(makePicker(), nullptr)); }
};

QTEST_MAIN(TestWindow)
#include "test_Window.moc"
