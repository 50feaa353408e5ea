#include "platform/ChildWindow.h"
#include "support/Drive.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace testing::drive;

namespace {

// A window that counts its Activate.
class Counting : public platform::ChildWindow {
public:
    int activations = 0;

protected:
    void activated() override { ++activations; }
};

} // namespace

class TestChildWindow : public QObject {
    Q_OBJECT

private slots:
    // An MDI child's Activate runs when the user switches to it, not when the
    // application comes back from another program or a box closes.
    void mdiChildActivatesOnASwitchOnly()
    {
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(800, 600);
        main.show();
        makeActive(&main);
        auto* a = new Counting;
        auto* b = new Counting;
        QMdiSubWindow* frameA = platform::showInFront(area, a);
        QCOMPARE(a->activations, 1);
        platform::showInFront(area, b);
        QCOMPARE(b->activations, 1);
        area->setActiveSubWindow(frameA);
        QCOMPARE(a->activations, 2);

        leaveAndComeBack(&main);
        QCOMPARE(area->activeSubWindow(), frameA);
        boxOver(a);
        QCOMPARE(a->activations, 2);
        QCOMPARE(b->activations, 1);

        area->activateNextSubWindow();
        QCOMPARE(b->activations, 2);
        // Closing the active window makes the other one active: a switch.
        area->activeSubWindow()->close();
        QCOMPARE(a->activations, 3);
    }

    // A top-level window: the same rule.
    void topLevelWindowActivatesOnASwitchOnly()
    {
        Counting w;
        w.show();
        makeActive(&w);
        QCOMPARE(w.activations, 1);
        boxOver(&w);
        leaveAndComeBack(&w);
        QCOMPARE(w.activations, 1);

        Counting other;
        other.show();
        makeActive(&other);
        QCOMPARE(other.activations, 1);
        makeActive(&w);
        QCOMPARE(w.activations, 2);

    }

    void oneInstanceByName()
    {
        platform::WindowRegistry registry;
        int made = 0;
        registry.add(u"frm甲"_s, [&](QWidget* parent) {
            ++made;
            auto* w = new platform::ChildWindow(parent);
            w->setObjectName(u"frm甲"_s);
            return w;
        });
        QVERIFY(!registry.instance(u"frm未建"_s, nullptr));
        platform::ChildWindow* first = registry.instance(u"frm甲"_s, nullptr);
        first->setTag(u"草稿|12"_s);
        QCOMPARE(registry.instance(u"frm甲"_s, nullptr), first);
        QCOMPARE(made, 1);
        QCOMPARE(registry.find(u"frm甲"_s)->tag(), u"草稿|12"_s);

        first->show();
        registry.closeAll();   // deleted on close: the next open makes a new one
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!registry.find(u"frm甲"_s));
        QVERIFY(registry.instance(u"frm甲"_s, nullptr));
        QCOMPARE(made, 2);
        registry.closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestChildWindow)
#include "test_ChildWindow.moc"
