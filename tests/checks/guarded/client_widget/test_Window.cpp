/*
 * Loads a window on the stack, destroyed as soon as the slot ends.
 */
#include "Window.h"

#include <QTest>

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void loads() { Window w; w.load(); }
};

QTEST_MAIN(TestWindow)
#include "test_Window.moc"
