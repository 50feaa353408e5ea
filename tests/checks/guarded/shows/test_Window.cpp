/*
 * Gets the window by its name, frm报销单, and shows it through the returned pointer.
 */
#include "WindowCatalog.h"

#include <QTest>

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void opens()
    {
        auto* w = openWindow(u"frm报销单"_s);
        w
            ->show();
    }
};

QTEST_MAIN(TestWindow)
#include "test_Window.moc"
