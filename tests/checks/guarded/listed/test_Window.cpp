/*
 * QTEST_MAIN supplies main(), which creates the application and runs the test object.
 */
#include <QLineEdit>
#include <QTest>

QTEST_MAIN(TestWindow)
