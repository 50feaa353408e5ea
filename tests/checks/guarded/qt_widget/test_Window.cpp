/*
 * Sends four keys straight to a line edit that is never shown, and expects the same text back.
 */
#include <QLineEdit>
#include <QTest>

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void typed()
    {
        QLineEdit box;
        QTest::keyClicks(&box, u"1234"_s);
        QCOMPARE(box.text(), u"1234"_s);
    }
};

QTEST_MAIN(TestWindow)
#include "test_Window.moc"
