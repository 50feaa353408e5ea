// The voucher sheet by the keys: Tab reaches each scroll bar of a sheet
// larger than the view, and the arrows, page keys, Home and End move the
// sheet to each of its edges as the mouse does.

#include "claims/ClaimWindows.h"
#include "claims/VoucherLayoutRows.h"
#include "claims/vouchers/frm财务凭证打印.h"
#include "shell/Session.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

// The one test runs once per scroll bar. Both runs share the fixture, so init restores the
// database and cleanup removes the window in between.
class TestVoucherKeys : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // the demo layout and 吴刚's claims

    // Finds the claim by its number, since the ID is given out by the database.
    qint64 demoClaim()
    {
        return fixture_.db()
            .scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s)
            .toLongLong();
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        claims::registerWindows(fixture_.session());
    }
    // Qt Test calls this even when a check has ended the test early, so a window left open by a
    // failure doesn't reach the next row.
    void cleanup()
    {
        if (auto* w = fixture_.session().windows().find(u"frm财务凭证打印"_s))
            delete w;
    }

    void theKeysScrollTheSheet_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::newRow("down") << u"VScroll1"_s;
        QTest::newRow("across") << u"HScroll1"_s;
    }
    void theKeysScrollTheSheet()
    {
        QFETCH(QString, bar);
        VoucherLayoutRows layout(fixture_.db());
        // The layout with the smallest ID sets the sheet's size, so the demo layout has to go
        // before the large one is stored.
        layout.clear();
        layout.layout(900, 700);   // millimetres: larger than any view
        auto* w = static_cast<frm财务凭证打印*>(fixture_.session().windows().instance(u"frm财务凭证打印"_s, nullptr));
        const QPointer<frm财务凭证打印> alive(w);
        // The request is made before the window is shown, and loading is then awaited, as the bars
        // have no range to test until the sheet has its size.
        w->setVoucherRequest({u"报销单"_s, QString(), demoClaim()});
        w->show();
        QTRY_VERIFY(w->layoutLoaded());
        testing::drive::makeActive(w);
        auto* scroll = w->findChild<QScrollBar*>(bar);
        auto* sheet = w->findChild<QWidget*>(u"Picture2"_s);
        QVERIFY(scroll && sheet);
        // A disabled bar takes no focus, so Tab could never reach it.
        QVERIFY(scroll->isEnabled());
        QCOMPARE(scroll->value(), 0);
        const QPoint start = sheet->pos();
        testing::drive::tabInto(scroll);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(scroll));
        const bool down = bar == u"VScroll1"_s;
        // The sheet moves against the bar: as the value grows, its y or x falls, hence the
        // less-than checks below.
        const auto along = [&] { return down ? sheet->y() : sheet->x(); };
        testing::drive::keyAtFocus(down ? Qt::Key_Down : Qt::Key_Right);
        QVERIFY(scroll->value() > 0);
        const int oneStep = along();
        QVERIFY(oneStep < (down ? start.y() : start.x()));
        // Page Down moves a horizontal bar as well, so only the arrow keys depend on the
        // direction.
        testing::drive::keyAtFocus(Qt::Key_PageDown);
        QVERIFY(along() < oneStep);
        testing::drive::keyAtFocus(Qt::Key_End);
        QCOMPARE(scroll->value(), scroll->maximum());
        // The sheet's far edge has come into the view the bars leave.
        if (down)
            QVERIFY(sheet->y() + sheet->height() <= w->findChild<QScrollBar*>(u"HScroll1"_s)->y());
        else
            QVERIFY(sheet->x() + sheet->width() <= w->findChild<QScrollBar*>(u"VScroll1"_s)->x());
        // From the maximum, one arrow press must take back exactly one single step.
        testing::drive::keyAtFocus(down ? Qt::Key_Up : Qt::Key_Left);
        QCOMPARE(scroll->value(), scroll->maximum() - scroll->singleStep());
        testing::drive::keyAtFocus(Qt::Key_Home);
        QCOMPARE(scroll->value(), 0);
        // The way back to zero must end on the very first position, with no offset left by the
        // moves between.
        QCOMPARE(sheet->pos(), start);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestVoucherKeys)
#include "test_VoucherKeys.moc"
