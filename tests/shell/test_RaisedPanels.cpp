#include "platform/focus/ChildWindow.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The panels windows lay over their own controls, shown as the user shows
// them, each in its window at its design size under the client's own
// application object: the panel takes the focus, Tab never reaches a control
// it lies over, and Esc closes it as its close does and gives the keys back
// to the button that showed it.
class TestRaisedPanels : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // A control's place in its window.
    static QRect placeOf(const QWidget* w)
    {
        return {w->mapTo(w->window(), QPoint(0, 0)), w->size()};
    }
    static bool inside(const QWidget* panel)
    {
        const QWidget* at = QApplication::focusWidget();
        return at && (at == panel || panel->isAncestorOf(at));
    }
    // Presses the buttons in turn with the mouse; the last one shows the panel.
    static QAbstractButton* press(QWidget* w, const QStringList& buttons)
    {
        QAbstractButton* last = nullptr;
        for (const QString& name : buttons) {
            last = w->findChild<QAbstractButton*>(name);
            if (!last || !last->isVisible() || !last->isEnabled())
                return nullptr;
            QTest::mouseClick(last, Qt::LeftButton);
        }
        return last;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
    }

    void aPanelTakesTheKeysFromWhatItCovers_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("staff");     // staff number, name, department, department name, post
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("panel");
        // The copy panel lies over an empty part of the window; with a close
        // of its own it takes the focus all the same.
        QTest::newRow("考评数据输入部门设置 Picture1")
            << u"frm考评数据输入部门设置"_s << u"0002,王芳,0104,人力资源部,GW004"_s << QStringList{u"Command2"_s}
            << u"Picture1"_s;
        QTest::newRow("客观数据设置 Picture6") << u"frm客观数据设置"_s << u"0004,刘洋,0102,财务部,GW008"_s
                                           << QStringList{u"Command1"_s, u"Command6"_s} << u"Picture6"_s;
        QTest::newRow("客观数据设置 TreeView1") << u"frm客观数据设置"_s << u"0004,刘洋,0102,财务部,GW008"_s
                                            << QStringList{u"Command1"_s, u"Command14"_s} << u"TreeView1"_s;
        QTest::newRow("预算计划查询 比较") << u"frm预算计划查询"_s << u"0003,李娜,0102,财务部,GW003"_s
                                       << QStringList{u"Command1"_s} << u"Picture1"_s;
        QTest::newRow("考评标准设置 复制") << u"frm考评标准设置"_s << u"0002,王芳,0104,人力资源部,GW004"_s
                                       << QStringList{u"Command2"_s} << u"Picture1"_s;
    }
    void aPanelTakesTheKeysFromWhatItCovers()
    {
        QFETCH(QString, window);
        QFETCH(QString, staff);
        QFETCH(QStringList, buttons);
        QFETCH(QString, panel);
        const QStringList who = staff.split(u',');
        fixture_.loginAs(who[0], who[1], who[2], who[3], QString());
        fixture_.session().user.CurrentPostCode = who[4];
        catalog::registerWindows(fixture_.session());
        platform::ChildWindow* w = fixture_.session().windows().instance(window, nullptr);
        QVERIFY(w);
        QVERIFY(testing::drive::showActive(*w, w->size()));

        QAbstractButton* opener = press(w, buttons);
        QVERIFY2(opener, "the panel's button cannot be pressed");
        auto* shown = w->findChild<QWidget*>(panel);
        QVERIFY(shown && shown->isVisible());
        QVERIFY2(inside(shown), qPrintable(u"the focus is on %1"_s.arg(
                                    QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"nothing"_s)));
        testing::drive::keyAtFocus(Qt::Key_Escape);
        QVERIFY(!shown->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(opener));

        QTest::mouseClick(opener, Qt::LeftButton);
        QVERIFY(shown->isVisible());
        QVERIFY(inside(shown));
        const QRect area = placeOf(shown);
        for (int i = 0; i < 60; ++i) {
            testing::drive::keyAtFocus(Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            QVERIFY(at);
            if (at == shown || shown->isAncestorOf(at) || at->isAncestorOf(shown))
                continue;   // the panel, or the page that holds it
            // A control the user sees some of is a Tab stop; one the panel
            // lies wholly over (its border rows aside) is none.
            QVERIFY2(!area.contains(placeOf(at).adjusted(2, 2, -2, -2)),
                     qPrintable(u"Tab reached %1 under %2"_s.arg(at->objectName(), panel)));
        }
        w->close();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestRaisedPanels)
#include "test_RaisedPanels.moc"
