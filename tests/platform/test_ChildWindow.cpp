#include "platform/ChildWindow.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestChildWindow : public QObject {
    Q_OBJECT

private slots:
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
