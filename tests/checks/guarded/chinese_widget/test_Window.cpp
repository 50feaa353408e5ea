/*
 * Makes the window and loads it; the test itself compares no result.
 */
#include "frm报销单.h"

#include <QTest>

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void loads() { frm报销单 w; w.载入(); }
};

QTEST_MAIN(TestWindow)
#include "test_Window.moc"
