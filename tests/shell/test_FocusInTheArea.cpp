#include "platform/ChildWindow.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;

// Windows taller than the area of a small main window, walked by Tab alone:
// every control the focus lands on is brought into the area's view.
class TestFocusInTheArea : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Where the focus stands out of the area's view: a control that fits
    // must show whole, a larger one from its top left corner.
    static QString outOfSight(QMdiArea* area, QWidget* focus)
    {
        QWidget* view = area->viewport();
        const QRect place(focus->mapTo(view, QPoint(0, 0)), focus->size());
        const bool fits = place.width() <= view->width() && place.height() <= view->height();
        if (fits ? view->rect().contains(place) : view->rect().contains(place.topLeft()))
            return {};
        return u"%1 at (%2,%3 %4×%5) in the area's view of %6×%7"_s.arg(focus->objectName()).arg(place.x())
            .arg(place.y()).arg(place.width()).arg(place.height()).arg(view->width()).arg(view->height());
    }

private slots:
    void init() { fixture_.reset(); }

    void tabBringsEachControlIntoView_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("post");
        QTest::newRow("签报审批") << u"签报审批"_s << u"0003"_s << u"李娜"_s << u"GW003"_s;
        QTest::newRow("减免签报") << u"减免签报"_s << u"0003"_s << u"李娜"_s << u"GW003"_s;
        QTest::newRow("工程立项审批") << u"工程立项审批"_s << u"0005"_s << u"陈静"_s << u"GW001"_s;
        QTest::newRow("合同会签") << u"合同会签"_s << u"0001"_s << u"张伟"_s << u"GW001"_s;
    }
    void tabBringsEachControlIntoView()
    {
        QFETCH(QString, item);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, post);
        shell::CurrentUser& user = fixture_.session().user;
        user = {};
        user.CurrentUserCode = code;
        user.CurrentUserName = name;
        user.CurrentPostCode = post;
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(800, 560));
        QVERIFY(in.open(item, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        QCoreApplication::processEvents();
        in.frame()->showMaximized();   // what the frame's maximise button does
        QCoreApplication::processEvents();
        platform::ChildWindow* w = in.window();
        QVERIFY2(w->height() > in.area()->viewport()->height(), "the window fits the area: nothing to scroll");
        QWidget* start = QApplication::focusWidget();
        if (!start || !w->isAncestorOf(start)) {
            tabInto(w->nextInFocusChain());
            start = QApplication::focusWidget();
        }
        QVERIFY(start && w->isAncestorOf(start));
        QStringList problems;
        QSet<QWidget*> reached;
        for (int tabs = 0; tabs < 120; ++tabs) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus && w->isAncestorOf(focus), "Tab left the window");
            if (reached.contains(focus))
                break;
            reached.insert(focus);
            if (const QString out = outOfSight(in.area(), focus); !out.isEmpty())
                problems << out;
            keyAtFocus(Qt::Key_Tab);
        }
        QVERIFY2(reached.size() > 3, "Tab reached too few controls");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFocusInTheArea)
#include "test_FocusInTheArea.moc"
