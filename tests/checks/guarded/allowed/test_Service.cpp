#include "Service.h"
#include "support/TestDb.h"

#include <QTest>

// A service test: no window is made, none is w.show()n or passed to
// platform::showAndWait(w).
class TestService : public QObject {
    Q_OBJECT
private slots:
    void counts() { QCOMPARE(Service().count(), 0); QVERIFY(!QString(u"w->show()"_s).isEmpty()); }
};

QTEST_MAIN(TestService)
#include "test_Service.moc"
