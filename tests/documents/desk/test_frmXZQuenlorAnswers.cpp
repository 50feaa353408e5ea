/*
 * Drives a desk window on the demo database, reports entries as answered and saves a reply, then
 * reads the outcome back from the window's state rows, count labels, grids and pager. The single
 * test is one sequence: its later checks build on the lists that its earlier answers have
 * shortened, so the steps cannot be reordered.
 */
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskPager.h"
#include "documents/desk/frmXZQuenlor.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Session.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using documents::DeskList;
using Window = documents::frmXZQuenlor;

// On the demo desk of 0001: three approvals, one circulated document.
class TestDeskAfterAnswer : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    std::unique_ptr<Window> openDesk()
    {
        // The user is set before the window takes the session, so that the lists loaded are those
        // of 0001.
        fixture_.session().user.CurrentUserCode = u"0001"_s;
        auto w = std::make_unique<Window>(fixture_.session());
        w->resize(1200, 800);
        w->show();
        w->Form_Activate();
        return w;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    }

    void answeredEntryLeavesItsList()
    {
        auto w = openDesk();
        QList<qint64> ids;
        for (const documents::DocumentRow& r : w->state().ApprovalRows)
            ids << r.DocumentId;
        QCOMPARE(ids.size(), 3);
        w->文件审批结束处理(u"审批"_s, 1);
        QList<qint64> left;
        for (const documents::DocumentRow& r : w->state().ApprovalRows)
            left << r.DocumentId;
        // The index counts from zero: answering entry 1 of three removes the middle id, and the
        // outer two keep their order.
        QCOMPARE(left, (QList<qint64>{ids[0], ids[2]}));
        QCOMPARE(w->Label1(35)->text(), u"2件"_s);
        // Two entries are left but the grid has three rows, and the emptied list further down
        // still has one: there is one row more than there are entries.
        QCOMPARE(w->listPanel(DeskList::Approvals)->grid()->rows(), 3);

        w->文件审批结束处理(u"传阅"_s, 0);
        QCOMPARE(w->Label1(36)->text(), u"0件"_s);
        QCOMPARE(w->listPanel(DeskList::Circulations)->pager()->line()->text(), u"第 0 页 共 0 页"_s);
        QCOMPARE(w->listPanel(DeskList::Circulations)->grid()->rows(), 1);

        w->列表意见保存(u"审批"_s, 1, u"拟同意"_s);
        QCOMPARE(w->state().ApprovalRows[1].ReplyText, u"拟同意"_s);
        w->列表意见保存(u"查询"_s, 0, u"无处保存"_s);   // the search results keep no reply
        QCOMPARE(w->state().ApprovalRows[0].ReplyText == u"无处保存"_s, false);

        // An index the list no longer holds changes nothing.
        w->文件审批结束处理(u"审批"_s, 7);
        QCOMPARE(w->Label1(35)->text(), u"2件"_s);
        // Notices are read again: the answered notice stays until it expires.
        w->文件审批结束处理(u"通知"_s, 0);
        QCOMPARE(w->Label1(33)->text(), u"1件"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDeskAfterAnswer)
#include "test_frmXZQuenlorAnswers.moc"
