/*
 * A newly made tree must have no top-level items; it is never shown.
 */
#include <QTest>
#include <QTreeWidget>

class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void empty() { QTreeWidget tree; QCOMPARE(tree.topLevelItemCount(), 0); }
};

QTEST_MAIN (TestWindow)
#include "test_Window.moc"
