#include "claims/approval/Frm报销审批处理.h"

#include "platform/grid/FlexGrid.h"
#include "platform/focus/SeenMeasure.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
using namespace testing::drive;

// The approver answers claims from the keyboard alone: after one claim is
// approved through its opinion panel, the next claim opened shows its sheet
// with the keys on a control of that sheet, never on the hidden panel's 同意.
class TestClaimApprovalKeys : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    QString one(const QString& sql) { return fixture_.directly(sql).value(0); }

    // Space on the 审批 cell of a pending row, reached by the arrow keys.
    static void openRowByKeys(platform::FlexGrid* pending, int row)
    {
        pending->setFocus(Qt::TabFocusReason);   // as Tab from the captions reaches it
        keyAtFocus(Qt::Key_Home, Qt::ControlModifier);
        for (int r = 1; r < row; ++r)
            keyAtFocus(Qt::Key_Down);
        for (int c = pending->col(); c < pending->cols() - 2; ++c)
            keyAtFocus(Qt::Key_Right);
        QCOMPARE(pending->col(), pending->cols() - 2);
        keyAtFocus(Qt::Key_Space);
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
        fixture_.db().setEmbeddedNow([this] { return fixture_.clock().now(); });
    }

    void theNextClaimOpensWithTheKeysOnItsSheet()
    {
        fixture_.loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW005"_s;
        Frm报销审批处理 w(fixture_.session());
        QVERIFY(showAt(w, 1024, 700));
        makeActive(&w);
        auto* pending = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(pending->textMatrix(1, 1), u"2026-0104-000231"_s);
        QCOMPARE(pending->textMatrix(2, 1), u"2026-0104-000234"_s);

        // The first claim: its 审批 link, then Tab to 同意 and Space, 是.
        openRowByKeys(pending, 1);
        auto* answer = child<QWidget>(w, u"Label1(55)"_s);
        answer->setFocus(Qt::TabFocusReason);
        keyAtFocus(Qt::Key_Space);
        auto* agree = child<QPushButton>(w, u"Command3"_s);
        QTRY_VERIFY(agree->isVisible());
        tabInto(agree);
        fixture_.messages().answers = {platform::Answer::Yes};
        keyAtFocus(Qt::Key_Space);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"确定通过审批吗？"_s});
        QVERIFY(!agree->isVisible());
        fixture_.messages().clear();

        // The second claim, opened as the first.
        openRowByKeys(pending, 2);
        QCoreApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(focus != agree && platform::seesWork(focus), qPrintable(focus->objectName()));
        const QString id = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000234' COLLATE BINARY"_s);
        const auto answered = [&] {
            return one(u"SELECT COUNT(*) FROM 报销单审批 WHERE 同意 = 1 AND 报销单ID = "_s + id);
        };
        const QString before = answered();
        keyAtFocus(Qt::Key_Space);
        keyAtFocus(Qt::Key_Return);
        QVERIFY2(!fixture_.messages().texts().contains(u"确定通过审批吗？"_s),
                 qPrintable(fixture_.messages().texts().join(u'|')));
        QCOMPARE(answered(), before);
    }

    // Opened from the menu in the main window's area: the first claim
    // answered 同意 by the keys, 是, and taken (or refused, a second station
    // having answered it first). The list shows again with the keys on it:
    // its current row is one shown, and Space (after Down where the first
    // claim still stands) opens the second claim at once, without a Tab.
    void afterTheAnswerTheKeysAreOnTheList_data()
    {
        QTest::addColumn<bool>("answeredElsewhere");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }
    void afterTheAnswerTheKeysAreOnTheList()
    {
        QFETCH(bool, answeredElsewhere);
        fixture_.loginAs(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW005"_s;
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(u"报销单审批"_s, InTheArea::Desk::Closed));
        auto& w = *static_cast<Frm报销审批处理*>(in.window());
        auto* pending = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(pending->textMatrix(1, 1), u"2026-0104-000231"_s);
        QCOMPARE(pending->textMatrix(2, 1), u"2026-0104-000234"_s);
        const QString first = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000231' COLLATE BINARY"_s);

        openRowByKeys(pending, 1);
        QVERIFY(w.openedStep());
        child<QWidget>(w, u"Label1(55)"_s)->setFocus(Qt::TabFocusReason);
        keyAtFocus(Qt::Key_Space);
        auto* agree = child<QPushButton>(w, u"Command3"_s);
        QTRY_VERIFY(agree->isVisible());
        tabInto(agree);
        if (answeredElsewhere) {
            const auto station = fixture_.otherStation();
            station->user = fixture_.session().user;
            ClaimApprovalService(station->db(), station->user, station->clock()).approve(*w.openedStep(), u"同意"_s);
        }
        fixture_.messages().answers = {platform::Answer::Yes};
        keyAtFocus(Qt::Key_Space);
        QCOMPARE(fixture_.messages().texts().value(0), u"确定通过审批吗？"_s);
        QCOMPARE(fixture_.messages().texts().size(), answeredElsewhere ? 2 : 1);   // the refusal's box
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单审批 WHERE 同意 = 1 AND 报销单ID = "_s + first), u"1"_s);
        fixture_.messages().clear();

        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pending));
        QVERIFY(pending->rowHeight(pending->row()) > 0);
        if (answeredElsewhere)
            keyAtFocus(Qt::Key_Down);
        keyAtFocus(Qt::Key_Space);
        QVERIFY(w.openedStep());
        QCOMPARE(w.openedStep()->number, u"2026-0104-000234"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        fixture_.session().windows().closeAll();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestClaimApprovalKeys)
#include "test_ClaimApprovalKeys.moc"
