#include "shell/EveryWindowFixture.h"
#include "support/TabRound.h"

#include <QScrollArea>

// Controls a window places by its size, in view or in reach.
class TestEveryWindowReach : public EveryWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    // Controls a window places by its size stand whole in its view in the
    // area the main window leaves at its default size, without scrolling; in
    // a smaller main window they are in reach, the window's page or the area
    // scrolled to them.
    void controlsInReach_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<bool>("overTheDesk");
        QTest::addColumn<QString>("staff");   // the demo user who opens it, the first granted it when empty
        QTest::addColumn<QSize>("mainSize");
        for (const auto& [desk, size] : {std::pair{true, defaultMain}, std::pair{false, defaultMain},
                                         std::pair{true, smallerMain}, std::pair{false, smallerMain}}) {
            const QString how = (desk ? u" over the desk"_s : u" alone"_s)
                                + (size == defaultMain ? QString() : u" at "_s + sizeName(size));
            QTest::newRow(qPrintable(u"留言板"_s + how))
                << u"留言板"_s << u"frm留言板"_s
                << QStringList{u"MSFlexGrid1"_s, u"Command1"_s, u"Command2"_s, u"Command3"_s, u"Label1(14)"_s,
                               u"Label5(0)"_s, u"Label5(1)"_s, u"PlannerCalendar"_s, u"Label1(7)"_s,
                               u"MSFlexGrid2"_s}
                << desk << QString() << size;
            // 王芳's systems: the chosen one's type shows at the bar's end.
            QTest::newRow(qPrintable(u"设置考评体系"_s + how))
                << u"设置考评体系"_s << u"Frm考评体系设置"_s
                << QStringList{u"Label1(12)"_s, u"Text2(2)"_s, u"Label1(2)"_s, u"Text2(1)"_s, u"Label3"_s} << desk
                << u"0002"_s << size;
            // The answers' buttons and both grids of the budget adjustment
            // windows, and the profit change beside its caption.
            QTest::newRow(qPrintable(u"预算调整审批"_s + how))
                << u"预算调整审批"_s << u"frm预算调整单审批"_s
                << QStringList{u"List1"_s, u"MSFlexGrid1"_s, u"Text2"_s, u"Text1"_s, u"MSFlexGrid2"_s,
                               u"Command1"_s, u"Command2"_s, u"Command3"_s, u"Command6"_s}
                << desk << u"0004"_s << size;
            QTest::newRow(qPrintable(u"预算调整单查询"_s + how))
                << QString() << u"frm预算调整单查询"_s
                << QStringList{u"List1"_s, u"MSFlexGrid1"_s, u"Command1"_s, u"Command2"_s, u"MSFlexGrid2"_s,
                               u"txtHJ"_s}
                << desk << u"0004"_s << size;
        }
    }

    void controlsInReach()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QStringList, controls);
        QFETCH(bool, overTheDesk);
        QFETCH(QString, staff);
        QFETCH(QSize, mainSize);
        platform::ChildWindow* w = open(item, window, overTheDesk, staff, mainSize);
        QVERIFY(w);
        settle();
        QStringList problems;
        for (const QString& name : controls) {
            QWidget* c = testing::drive::child<QWidget>(*w, name);
            if (mainSize != defaultMain)
                bringIntoView(c);
            const QRect whole(c->mapTo(w, QPoint(0, 0)), c->size());
            const QSize room = mainSize == defaultMain ? whole.size() : whole.size().boundedTo(scrolledRoom(c, w));
            if (!c->isVisible() || whole.isEmpty() || seenPart(c, w).width() < room.width()
                || seenPart(c, w).height() < room.height())
                problems << u"%1 at (%2,%3 %4×%5), %6×%7 of it in view"_s.arg(name).arg(whole.x()).arg(whole.y())
                                .arg(whole.width()).arg(whole.height()).arg(seenPart(c, w).width())
                                .arg(seenPart(c, w).height());
        }
        // Today's agenda shows its caption and two memos below the calendar.
        if (auto* agenda = w->findChild<QTableWidget*>(u"MSFlexGrid2"_s)) {
            QVERIFY(agenda->rowCount() >= 2);
            if (agenda->visualRect(agenda->model()->index(1, 0)).bottom() >= agenda->viewport()->height())
                problems << u"MSFlexGrid2 shows less than two rows"_s;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(u"in %1×%2: "_s.arg(w->width()).arg(w->height())
                                                 + problems.join(u"; "_s)));
        session().windows().closeAll();
    }

    // A window whose controls stand on a page that scrolls: Tab and
    // Shift+Tab from its first control go round every control seen, stop
    // only where the user sees the focus (never on the page itself, which
    // shows none and on which a letter or Space acts on nothing) and come
    // back.
    void noTabStopOnAPage_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<bool>("back");
        for (const bool back : {false, true}) {
            const QString way = back ? u", Shift+Tab"_s : u", Tab"_s;
            for (const QSize size : {defaultMain, smallerMain})
                QTest::newRow(qPrintable(u"留言板 at "_s + sizeName(size) + way))
                    << u"留言板"_s << u"frm留言板"_s << u"MSFlexGrid1"_s << size << back;
            QTest::newRow(qPrintable(u"预算调整审批 at "_s + sizeName(smallerMain) + way))
                << u"预算调整审批"_s << u"frm预算调整单审批"_s << QString() << smallerMain << back;
        }
    }
    void noTabStopOnAPage()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, from);
        QFETCH(QSize, mainSize);
        QFETCH(bool, back);
        platform::ChildWindow* w = open(item, window, false, QString(), mainSize);
        QVERIFY(w);
        settle();
        QVERIFY2(w->findChild<QScrollArea*>(), "the window holds no page");
        if (!from.isEmpty()) {
            QWidget* start = testing::drive::child<QWidget>(*w, from);
            testing::drive::tabInto(start);
            QCOMPARE(QApplication::focusWidget(), start);
        }
        QVERIFY(QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()));
        const QStringList problems = testing::tabRound(back);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
        session().windows().closeAll();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryWindowReach)
#include "test_EveryWindowReach.moc"
