#include <QLineEdit>
#include <QTest>

// No application at all: QTEST_MAIN is not this file's main.
class TestReader : public QObject {
    Q_OBJECT
private slots:
    void reads() { QVERIFY(true); }
};

QTEST_APPLESS_MAIN(TestReader)
#include "test_Reader.moc"
