// What the mouse does on the office desk the keys do too, and Esc gives up
// nothing typed: Enter on a row of a desk list or a folder opens it as a
// double click does; Esc in the viewer closes its open answer panel first,
// keeping the opinion typed there, and asks before the view goes with an
// opinion that is not stored.

#include "documents/desk/DeskFolderViews.h"
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/viewer/ActionBarModel.h"
#include "documents/viewer/DocumentViewers.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/grid/FlexGrid.h"
#include "shell/LoginService.h"
#include "shell/MDIForm1.h"
#include "shell/Session.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/LeavingWays.h"
#include "support/TestDb.h"
#include "documents/DeskKeys.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using documents::DeskList;
using documents::ViewerKind;
using Window = documents::frmXZQuenlor;
using namespace testsupport::deskkeys;

// On the demo organisation: 王芳 (0002) has documents to approve and notices
// to answer on her desk.
class TestDeskKeysReach : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    std::unique_ptr<Window> openDesk(QSize size = {1024, 700})
    {
        return testsupport::deskkeys::openDeskOf0002(fixture_.session(), size);
    }
    static platform::FlexGrid* grid(const Window& w, DeskList list) { return w.listPanel(list)->grid(); }

    // The list's first row opened by a double click.
    documents::DocumentViewer* openRow(Window& w, DeskList list, int caption)
    {
        clickLabel(w.Label1(caption));
        platform::FlexGrid* rows = grid(w, list);
        if (rows->rows() < 2)
            return nullptr;
        testing::drive::clickCell(rows, 1, 1, true);
        settle();
        return w.viewers().viewer(ViewerKind::Main);
    }

    // The delivery row's stored reply, read from the file.
    QString storedReply(qint64 stepId)
    {
        const QStringList rows =
            fixture_.directly(u"SELECT coalesce(回复内容, '(null)') FROM XZ文件流转情况 WHERE UniqueID = %1"_s.arg(stepId));
        return rows.value(0, u"(no row)"_s);
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    }

    // Enter on a row of each desk list, in its title column, where a click
    // does nothing, opens the row's document as a double click does; Space
    // there still opens nothing.
    void enterOpensADeskRow_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("caption");
        QTest::newRow("通知") << int(DeskList::Notices) << 22;
        QTest::newRow("审批件") << int(DeskList::Approvals) << 24;
    }
    void enterOpensADeskRow()
    {
        QFETCH(int, list);
        QFETCH(int, caption);
        auto w = openDesk();
        clickLabel(w->Label1(caption));
        platform::FlexGrid* rows = grid(*w, DeskList(list));
        QVERIFY(rows->rows() > 1);
        testing::drive::clickCell(rows, 1, 1);
        settle();
        QCOMPARE(focused(), static_cast<QWidget*>(rows));
        documents::DocumentViewer* viewer = w->viewers().viewer(ViewerKind::Main);
        press(Qt::Key_Space);
        QVERIFY(!viewer->isVisible());
        press(Qt::Key_Return);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->documentId(), w->state().rows(DeskList(list)).at(0).DocumentId);
    }

    // The same in a folder: 全部文件 of the sent box, Enter on a row's
    // title opens it in the folder view.
    void enterOpensAFolderRow()
    {
        auto w = openDesk();
        clickLabel(w->Label1(29));   // 全部文件
        platform::FlexGrid* rows = w->findChild<platform::FlexGrid*>(u"MSFlexGrid10"_s);
        QVERIFY(rows);
        QVERIFY(rows->rows() > 1);
        testing::drive::clickCell(rows, 1, 1);
        settle();
        QCOMPARE(focused(), static_cast<QWidget*>(rows));
        documents::DocumentViewer* viewer = w->viewers().viewer(ViewerKind::Folder);
        QVERIFY(!viewer->isVisible());
        press(Qt::Key_Return);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->documentId() != 0);
    }

    // An opinion typed in the approval panel, the focus moved on by Tab to
    // the viewer's row of captions (审批, which shows the panel): Esc closes the approval panel and keeps
    // the opinion, which 审批 shows again; the next Esc asks before the view
    // goes, and "否" keeps it, as Enter does; "是" closes it. Nothing is stored.
    void escKeepsATypedOpinion()
    {
        auto w = openDesk();
        documents::DocumentViewer* viewer = openRow(*w, DeskList::Approvals, 24);
        QVERIFY(viewer && viewer->isVisible());
        const qint64 stepId = w->state().rows(DeskList::Approvals).at(0).StepId;
        const QString before = storedReply(stepId);
        clickLabel(viewer->Label1(53));
        QVERIFY(viewer->approvalPanel()->isVisible());
        QTextEdit* box = viewer->approvalBox();
        QTest::mouseClick(box->viewport(), Qt::LeftButton);
        settle();
        QCOMPARE(focused(), static_cast<QWidget*>(box));
        const QString typed = u"拟同意，请张总审定"_s;
        press(Qt::Key_A, Qt::ControlModifier);
        testing::drive::typeAtFocus(typed);
        for (int i = 0; i < 80 && focused() != viewer->Label1(53); ++i)
            press(Qt::Key_Tab);
        QVERIFY2(focused() == viewer->Label1(53), qPrintable(nameOf(focused())));
        fixture_.messages().clear();

        press(Qt::Key_Escape);
        QVERIFY(viewer->isVisible());
        QVERIFY(!viewer->approvalPanel()->isVisible());
        QCOMPARE(box->toPlainText(), typed);
        QVERIFY(fixture_.messages().shown.isEmpty());
        clickLabel(viewer->Label1(53));
        QVERIFY(viewer->approvalPanel()->isVisible());
        QCOMPARE(box->toPlainText(), typed);
        press(Qt::Key_Escape);
        QVERIFY(!viewer->approvalPanel()->isVisible());

        fixture_.messages().answers = {platform::Answer::No};
        press(Qt::Key_Escape);
        QCOMPARE(fixture_.messages().texts(), QStringList{documents::texts::dropTypedOpinion});
        QVERIFY(viewer->isVisible());
        QCOMPARE(box->toPlainText(), typed);
        fixture_.messages().clear();
        fixture_.messages().answerByEnter();   // 否 is the question's default
        press(Qt::Key_Escape);
        QCOMPARE(fixture_.messages().texts(), QStringList{documents::texts::dropTypedOpinion});
        QVERIFY(viewer->isVisible());
        QCOMPARE(box->toPlainText(), typed);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        press(Qt::Key_Escape);
        QCOMPARE(fixture_.messages().texts(), QStringList{documents::texts::dropTypedOpinion});
        QVERIFY(!viewer->isVisible());
        QCOMPARE(storedReply(stepId), before);
    }

    // An opinion typed in the approval panel goes no more by a caption of
    // the desk than by Esc: 审批件, or a folder, put in front of the view,
    // asks the same question. 否 keeps the view and the opinion, and so does
    // Enter; 是 puts the view away and shows the list. Nothing is stored.
    void aDeskCaptionAsksBeforeATypedOpinionGoes_data()
    {
        QTest::addColumn<int>("caption");
        QTest::addColumn<int>("answer");   // -2: Enter answers it
        QTest::addColumn<bool>("kept");
        QTest::newRow("审批件, 否") << 24 << int(platform::Answer::No) << true;
        QTest::newRow("审批件, Enter") << 24 << -2 << true;
        QTest::newRow("审批件, 是") << 24 << int(platform::Answer::Yes) << false;
        QTest::newRow("全部文件, 否") << 29 << int(platform::Answer::No) << true;
        QTest::newRow("全部文件, 是") << 29 << int(platform::Answer::Yes) << false;
    }
    void aDeskCaptionAsksBeforeATypedOpinionGoes()
    {
        QFETCH(int, caption);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        auto w = openDesk();
        documents::DocumentViewer* viewer = openRow(*w, DeskList::Approvals, 24);
        QVERIFY(viewer && viewer->isVisible());
        const qint64 stepId = w->state().rows(DeskList::Approvals).at(0).StepId;
        const QString before = storedReply(stepId);
        clickLabel(viewer->Label1(53));
        QTextEdit* box = viewer->approvalBox();
        QCOMPARE(focused(), static_cast<QWidget*>(box));
        const QString typed = u"拟同意，请张总审定"_s;
        press(Qt::Key_A, Qt::ControlModifier);
        testing::drive::typeAtFocus(typed);
        fixture_.messages().clear();
        if (answer >= 0)
            fixture_.messages().answers = {platform::Answer(answer)};
        else
            fixture_.messages().answerByEnter();

        clickLabel(w->Label1(caption));
        QCOMPARE(fixture_.messages().texts(), QStringList{documents::texts::dropTypedOpinion});
        QCOMPARE(viewer->isVisible(), kept);
        if (kept) {
            QCOMPARE(box->toPlainText(), typed);
            QVERIFY(!platform::isCovered(box));
        } else {
            QWidget* front = caption == 24 ? static_cast<QWidget*>(w->listPanel(DeskList::Approvals))
                                           : w->findChild<QWidget*>(u"MSFlexGrid10"_s);
            QVERIFY(front && front->isVisible() && !platform::isCovered(front));
        }
        QCOMPARE(storedReply(stepId), before);
    }

    // With the route panel over the view and an opinion typed, Esc closes
    // the route panel and asks nothing: at once where the keys are where the
    // panel put them or on its list; from the view's captions after the
    // approval panel, the other panel within the view. The next Esc asks
    // about the view, which 否 keeps.
    void escClosesTheRoutePanelFirst_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("escapes");
        QTest::newRow("as the panel opens") << QString() << 1;
        QTest::newRow("on the route list") << u"MSFlexGrid1"_s << 1;
        QTest::newRow("on the view's captions") << u"Label1(53)"_s << 2;
    }
    void escClosesTheRoutePanelFirst()
    {
        QFETCH(QString, keys);
        QFETCH(int, escapes);
        auto w = openDesk();
        documents::DocumentViewer* viewer = openRow(*w, DeskList::Approvals, 24);
        QVERIFY(viewer && viewer->isVisible());
        clickLabel(viewer->Label1(53));
        QTextEdit* box = viewer->approvalBox();
        QCOMPARE(focused(), static_cast<QWidget*>(box));
        const QString typed = u"拟同意"_s;
        press(Qt::Key_A, Qt::ControlModifier);
        testing::drive::typeAtFocus(typed);
        clickLabel(viewer->Label1(76));   // 流转环节
        QWidget* route = w->findChild<QWidget*>(u"Picture6(4)"_s);
        QVERIFY(route && route->isVisible());
        if (keys == u"MSFlexGrid1"_s)
            testing::drive::clickCell(route->findChild<platform::FlexGrid*>(keys), 1, 1);
        else if (!keys.isEmpty())
            for (int i = 0; i < 80 && nameOf(focused()) != keys; ++i)
                press(Qt::Key_Tab);
        settle();
        QVERIFY2(keys.isEmpty() || nameOf(focused()) == keys, qPrintable(nameOf(focused())));
        fixture_.messages().clear();

        for (int i = 0; i < escapes; ++i)
            press(Qt::Key_Escape);
        QVERIFY2(fixture_.messages().shown.isEmpty(), qPrintable(fixture_.messages().texts().join(u" | "_s)));
        QVERIFY(viewer->isVisible());
        QVERIFY(!route->isVisible());
        QCOMPARE(box->toPlainText(), typed);

        fixture_.messages().answers = {platform::Answer::No};
        for (int i = 0; i < 2 && fixture_.messages().shown.isEmpty(); ++i)
            press(Qt::Key_Escape);
        QCOMPARE(fixture_.messages().texts(), QStringList{documents::texts::dropTypedOpinion});
        QVERIFY(viewer->isVisible());
        QCOMPARE(box->toPlainText(), typed);
    }

    // A reply stored by 保存意见 is no work to lose: Esc closes the reply
    // panel, then the view, asking nothing; the file holds the reply.
    void escAsksNothingOnceTheOpinionIsStored()
    {
        auto w = openDesk();
        documents::DocumentViewer* viewer = openRow(*w, DeskList::Notices, 22);
        QVERIFY(viewer && viewer->isVisible());
        const qint64 stepId = w->state().rows(DeskList::Notices).at(0).StepId;
        clickLabel(viewer->Label1(53));
        QVERIFY(viewer->replyPanel()->isVisible());
        QTextEdit* box = viewer->replyBox();
        QCOMPARE(focused(), static_cast<QWidget*>(box));
        press(Qt::Key_A, Qt::ControlModifier);
        testing::drive::typeAtFocus(u"已阅，按通知办理"_s);
        clickLabel(viewer->Label1(87));   // 保存意见
        QCOMPARE(storedReply(stepId), u"已阅，按通知办理"_s);
        fixture_.messages().clear();
        testing::drive::tabInto(box);
        press(Qt::Key_Escape);
        QVERIFY(!viewer->replyPanel()->isVisible());
        QVERIFY(viewer->isVisible());
        press(Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
        QVERIFY2(fixture_.messages().shown.isEmpty(), qPrintable(fixture_.messages().texts().join(u" | "_s)));
        QCOMPARE(storedReply(stepId), u"已阅，按通知办理"_s);
    }

    // An opinion typed in the view and not stored goes no more with the desk
    // than by Esc: the desk's close (Ctrl+F4, as its frame's close button)
    // and the main window's 注销 and 退出 ask too, in the words of a way out
    // (退出), where Esc asks in those of the view's 返回. 否, the
    // default (Enter), keeps the desk, the view and the opinion with the keys
    // in its box, and stops the log-off or the exit; 保存意见 then stores the
    // opinion. 是 closes the desk and stores nothing. With nothing typed the
    // desk closes unasked.
    void leavingTheDeskAsksBeforeATypedOpinionGoes_data()
    {
        using namespace testing::leaving;
        addRows({byCtrlF4, byLogOff, byExit});
    }
    void leavingTheDeskAsksBeforeATypedOpinionGoes()
    {
        QFETCH(QString, by);
        QFETCH(bool, typed);
        QFETCH(bool, dropped);
        shell::Session& s = fixture_.session();
        s.user = shell::LoginService(s.db(), s.machineSettings()).posts(u"0002"_s).constFirst().fields.trimmed();
        testing::leaving::startFromTheLauncher(s, u"0002,王芳,01,总公司,GW002,主任,0101,阳光花园,01,职员"_s);
        shell::MDIForm1 main(s);
        bool ended = false;
        main.onEndProgram = [&ended] { ended = true; };
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        testing::drive::makeActive(&main);
        QTRY_VERIFY(s.windows().find(u"frmXZQuenlor"_s));
        QPointer<Window> w = dynamic_cast<Window*>(s.windows().find(u"frmXZQuenlor"_s));
        QVERIFY(w);
        QPointer<QMdiSubWindow> frame = main.mdiArea()->activeSubWindow();
        QVERIFY(frame && frame->widget() == w);
        settle();
        documents::DocumentViewer* viewer = openRow(*w, DeskList::Notices, 22);
        QVERIFY(viewer && viewer->isVisible());
        const qint64 stepId = w->state().rows(DeskList::Notices).at(0).StepId;
        const QString before = storedReply(stepId);
        clickLabel(viewer->Label1(53));
        QTextEdit* box = viewer->replyBox();
        QCOMPARE(focused(), static_cast<QWidget*>(box));
        const QString opinion = u"已阅，按通知办理"_s;
        if (typed) {
            press(Qt::Key_A, Qt::ControlModifier);
            testing::drive::typeAtFocus(opinion);
        }
        fixture_.messages().clear();
        if (typed) {
            if (dropped)
                fixture_.messages().answers = {platform::Answer::Yes};
            else
                fixture_.messages().answerByEnter();
        }

        testing::leaving::leave(main, by);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (!typed) {
            QVERIFY2(fixture_.messages().shown.isEmpty(), qPrintable(fixture_.messages().texts().join(u" | "_s)));
        } else {
            QCOMPARE(fixture_.messages().texts(), QStringList{documents::texts::dropTypedOpinionOnLeaving});
            const platform::Message& asked = fixture_.messages().shown.first();
            QCOMPARE(asked.buttons, platform::Buttons::YesNo);
            QCOMPARE(asked.defaultAnswer, std::optional<platform::Answer>(platform::Answer::No));
        }
        if (dropped) {
            QTRY_VERIFY(w.isNull());
            QTRY_VERIFY(frame.isNull());
            QCOMPARE(storedReply(stepId), before);
            QCOMPARE(ended, by == testing::leaving::byExit);
            return;
        }
        QVERIFY(w && w->isVisible() && viewer->isVisible() && viewer->replyPanel()->isVisible());
        QCOMPARE(main.mdiArea()->activeSubWindow(), frame.data());
        QVERIFY(!ended);
        QCOMPARE(s.user.CurrentUserCode, u"0002"_s);   // nobody logged off
        QCOMPARE(focused(), static_cast<QWidget*>(box));
        QCOMPARE(box->toPlainText(), opinion);
        QCOMPARE(storedReply(stepId), before);
        fixture_.messages().clear();
        clickLabel(viewer->Label1(87));   // 保存意见
        QCOMPARE(storedReply(stepId), opinion);
        // Stored, the desk closes unasked.
        fixture_.messages().clear();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(fixture_.messages().shown.isEmpty(), qPrintable(fixture_.messages().texts().join(u" | "_s)));
        QTRY_VERIFY(w.isNull());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDeskKeysReach)
#include "test_DeskKeysReach.moc"
