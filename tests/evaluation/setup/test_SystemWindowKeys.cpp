// The evaluation system window in the main window as the user opens it from
// the menu, at each size, under the client's own rules for the keys.
#include "evaluation/setup/SetupFixture.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;

// As 王芳 (经理 of 人力资源部, post GW004), whose demo systems KP01 and KP02 are.
class TestSystemWindowKeys : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

private slots:
    void init() { setupfixture::startAsHrManager(fixture_); }

    // The window opens with the keys on the system list, where its work
    // starts, without their passing through the scoring options on the way:
    // the options' frame is a group of Tab stops of the item editor, never a
    // panel over it. Tab goes from 有小结 to the option chosen (the group is
    // one stop, at its choice) and on to 权重合计, and Esc on an option
    // leaves the options and the window be.
    void theScoringOptionsAreOrdinaryTabStops_data()
    {
        mainWindowSizes();
    }
    void theScoringOptionsAreOrdinaryTabStops()
    {
        QFETCH(QSize, size);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.show(InTheArea::Desk::Opened));
        QStringList reached;
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this, [&reached](QWidget*, QWidget* now) {
                if (now)
                    reached << now->objectName();
            });
        QVERIFY(in.open(u"设置考评体系"_s, InTheArea::Desk::Opened));
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        disconnect(watch);
        platform::ChildWindow* w = in.window();
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(*w, u"List1"_s));
        QVERIFY2(!reached.contains(u"Option1"_s), qPrintable(u"the focus went by "_s + reached.join(u", "_s)));

        QWidget* chosen = child<QWidget>(*w, u"Option1"_s);
        for (const QString& name : {u"Option1"_s, u"Option2"_s, u"Option3"_s})
            if (child<QRadioButton>(*w, name)->isChecked())
                chosen = child<QWidget>(*w, name);
        tabInto(child<QWidget>(*w, u"Option1"_s));
        QCOMPARE(QApplication::focusWidget(), chosen);
        keyAtFocus(Qt::Key_Escape);
        QVERIFY(child<QWidget>(*w, u"Picture1"_s)->isVisible());
        QVERIFY(w->isVisible());
        QCOMPARE(QApplication::focusWidget(), chosen);
        keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(*w, u"Text3"_s));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSystemWindowKeys)
#include "test_SystemWindowKeys.moc"
