// Keys on the office desk while a panel covers its lists: the viewer, the
// print preview, the search view and its conditions, one list in front of the
// others. The keys go into the panel; the lists beneath take none and no Tab
// stop; closing the panel gives the focus back to the row it was opened from.

#include "documents/desk/DeskFolderViews.h"
#include "documents/desk/DeskListPanel.h"
#include "documents/viewer/DocumentViewers.h"
#include "documents/desk/frmXZQuenlor.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Session.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "documents/DeskKeys.h"
#include "WindowCatalog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using documents::DeskList;
using documents::ViewerKind;
using Window = documents::frmXZQuenlor;
using namespace testsupport::deskkeys;
using testing::drive::child;

namespace {

QLabel* labelCalled(QWidget* in, const QString& text)
{
    for (QLabel* l : in->findChildren<QLabel*>())
        if (l->text() == text && l->isVisible())
            return l;
    return nullptr;
}

} // namespace

// On the demo organisation: 王芳 (0002) has five documents to approve on her desk.
class TestDeskPanelKeys : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    std::unique_ptr<Window> openDesk(QSize size = {1024, 700})
    {
        return testsupport::deskkeys::openDeskOf0002(fixture_.session(), size);
    }
    static platform::FlexGrid* grid(const Window& w, DeskList list) { return w.listPanel(list)->grid(); }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    }

    // 审批件: a row clicked, End, Enter opens it with the focus in the viewer;
    // Down and Space, as someone going down the body, leave the viewer on its
    // document and the list on its row; 返回 gives the row its keys again.
    void theViewerTakesTheKeys()
    {
        auto w = openDesk();
        clickLabel(w->Label1(24));
        platform::FlexGrid* approvals = grid(*w, DeskList::Approvals);
        QVERIFY(approvals->rows() > 3);
        testing::drive::clickCell(approvals, 2, 3);
        settle();
        QCOMPARE(focused(), static_cast<QWidget*>(approvals));
        press(Qt::Key_End);
        press(Qt::Key_Return);
        documents::DocumentViewer* viewer = w->viewers().viewer(ViewerKind::Main);
        QVERIFY(viewer->isVisible());
        const qint64 opened = viewer->documentId();
        QCOMPARE(opened, w->state().rows(DeskList::Approvals).at(1).DocumentId);
        QWidget* withTheViewer = focused();
        press(Qt::Key_Down);
        press(Qt::Key_Space);
        QCOMPARE(viewer->documentId(), opened);
        QCOMPARE(approvals->row(), 2);
        QVERIFY(viewer->isVisible());
        QVERIFY2(viewer->isAncestorOf(withTheViewer), qPrintable(nameOf(withTheViewer)));
        clickLabel(labelCalled(viewer, u"返回"_s));
        QVERIFY(!viewer->isVisible());
        QCOMPARE(focused(), static_cast<QWidget*>(approvals));
        QCOMPARE(approvals->row(), 2);
        // The list takes its keys again: Down goes to the next row.
        press(Qt::Key_Down);
        QCOMPARE(approvals->row(), 3);
    }

    // The opinion page over the viewer takes what is typed; the reply box
    // beneath keeps its text, and has the keys again once the page closes.
    void thePrintPreviewTakesTheKeys()
    {
        auto w = openDesk();
        clickLabel(w->Label1(24));
        platform::FlexGrid* approvals = grid(*w, DeskList::Approvals);
        testing::drive::clickCell(approvals, 1, 3, true);
        settle();
        documents::DocumentViewer* viewer = w->viewers().viewer(ViewerKind::Main);
        QVERIFY(viewer->isVisible());
        // The reply-kind caption opens the answer panel, which takes the
        // keys, with the review status and its 打印意见 above it.
        clickLabel(viewer->Label1(53));
        QTextEdit* reply = viewer->approvalPanel()->isVisible() ? viewer->approvalBox() : viewer->replyBox();
        QCOMPARE(focused(), static_cast<QWidget*>(reply));
        reply->clear();
        testing::drive::type(focused(), u"同意"_s);
        clickLabel(viewer->Label1(11));   // 打印意见
        QWidget* preview = w->viewers().preview();
        QVERIFY(preview->isVisible());
        QWidget* withThePreview = focused();
        testing::drive::type(focused(), u"请领导阅示"_s);
        press(Qt::Key_Return);
        QCOMPARE(reply->toPlainText(), u"同意"_s);
        QVERIFY2(preview->isAncestorOf(withThePreview), qPrintable(nameOf(withThePreview)));
        testing::drive::click(*w, u"Command4(1)"_s);   // 关闭
        settle();
        QVERIFY(!preview->isVisible());
        QCOMPARE(focused(), static_cast<QWidget*>(reply));
        testing::drive::type(focused(), u"。"_s);
        QCOMPARE(reply->toPlainText(), u"同意。"_s);
    }

    // The opinion font box over the lists takes the keys; 取消 gives them
    // back to the row.
    void theFontBoxTakesTheKeys()
    {
        auto w = openDesk();
        clickLabel(w->Label1(24));
        platform::FlexGrid* approvals = grid(*w, DeskList::Approvals);
        testing::drive::clickCell(approvals, 2, 3);
        settle();
        clickLabel(w->Label1(92));   // 设置审阅意见字体
        QWidget* box = child<QWidget>(*w, u"Picture7"_s);
        QVERIFY(box->isVisible());
        QWidget* withTheBox = focused();
        press(Qt::Key_End);
        press(Qt::Key_Return);
        QVERIFY(!w->viewers().viewer(ViewerKind::Main)->isVisible());
        QVERIFY2(box->isAncestorOf(withTheBox), qPrintable(nameOf(withTheBox)));
        testing::drive::click(*w, u"Command37"_s);   // 取消
        QVERIFY(!box->isVisible());
        QCOMPARE(focused(), static_cast<QWidget*>(approvals));
        QCOMPARE(approvals->row(), 2);
    }

    // The desk refreshed while the user stands on a row of 审批件: the first
    // list that has rows comes to the front and takes the keys; End and Enter
    // open nothing of the list it covers.
    void theListInFrontTakesTheKeys()
    {
        auto w = openDesk();
        clickLabel(w->Label1(24));
        platform::FlexGrid* approvals = grid(*w, DeskList::Approvals);
        testing::drive::clickCell(approvals, 2, 3);
        settle();
        QCOMPARE(focused(), static_cast<QWidget*>(approvals));
        clickLabel(w->Label1(112));   // 刷新办公桌
        QCOMPARE(w->frontList(), DeskList::Notices);
        QWidget* afterRefresh = focused();
        press(Qt::Key_End);
        press(Qt::Key_Return);
        documents::DocumentViewer* viewer = w->viewers().viewer(ViewerKind::Main);
        QVERIFY2(!viewer->isVisible() || viewer->Tag.startsWith(u"通知|"_s), qPrintable(viewer->Tag));
        QVERIFY2(afterRefresh == grid(*w, DeskList::Notices), qPrintable(nameOf(afterRefresh)));
        if (viewer->isVisible())
            clickLabel(labelCalled(viewer, u"返回"_s));
        // Tab and Shift+Tab pass the lists beneath by.
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Tab, Qt::NoModifier},
                                             std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
            QTest::keyClick(focused(), key, modifiers);
            for (DeskList beneath : {DeskList::Announcements, DeskList::Approvals, DeskList::Circulations})
                QVERIFY2(!w->listPanel(beneath)->isAncestorOf(focused()), qPrintable(nameOf(focused())));
        }
    }

    // The desk made active again from the main window's menu, another window
    // of the area in front of it: the keys go to the list in front (a desk
    // list or a folder's), never to 文件起草 or another action.
    void activeAgainTheListInFrontHasTheKeys_data()
    {
        QTest::addColumn<int>("caption");   // the navigation entry clicked first; 0: none
        QTest::addColumn<QString>("list");
        QTest::newRow("通知") << 0 << u"MSFlexGrid3"_s;
        QTest::newRow("审批件") << 24 << u"MSFlexGrid5"_s;
        QTest::newRow("流转完成文件") << 27 << QString();
        QTest::newRow("草稿箱") << 32 << QString();
    }
    void activeAgainTheListInFrontHasTheKeys()
    {
        QFETCH(int, caption);
        QFETCH(QString, list);
        fixture_.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人事与培训部"_s, QString());
        fixture_.session().user.CurrentPostCode = u"GW004"_s;
        catalog::registerWindows(fixture_.session());
        testing::drive::InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.show(testing::drive::InTheArea::Desk::Opened));
        auto* w = dynamic_cast<Window*>(fixture_.session().windows().find(u"frmXZQuenlor"_s));
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        settle();
        if (caption != 0)
            clickLabel(w->Label1(caption));
        const std::optional<documents::FolderList> folder = documents::DeskFolderViews::folderOfCaption(caption);
        QWidget* front = folder ? w->folders().panel(*folder).grid() : child<QWidget>(*w, list);
        QVERIFY(front && front->isVisible());
        QVERIFY(in.main().openWindow(u"关于软件"_s));
        settle();
        QVERIFY(!w->isAncestorOf(focused()));
        QAction* desk = nullptr;
        for (QAction* item : in.main().findChildren<QAction*>())
            if (item->text() == u"办公"_s)
                desk = item;
        QVERIFY(desk);
        desk->trigger();
        settle();
        QCOMPARE(in.area()->activeSubWindow()->widget(), static_cast<QWidget*>(w));
        QTRY_COMPARE(focused(), front);
    }

    // The search conditions in a small main window: Tab and the arrows reach
    // each of them, the scope options, 查询 and 取消 among them, and each
    // stands whole where the user sees it, within the panel and the window;
    // 查询 pressed by Space runs the search and closes the panel.
    void theConditionsStandInTheWindow_data()
    {
        testing::drive::mainWindowSizes();
    }
    void theConditionsStandInTheWindow()
    {
        QFETCH(QSize, size);
        fixture_.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人事与培训部"_s, QString());
        fixture_.session().user.CurrentPostCode = u"GW004"_s;
        catalog::registerWindows(fixture_.session());
        testing::drive::InTheArea in(fixture_.session(), size);
        QVERIFY(in.show(testing::drive::InTheArea::Desk::Opened));
        auto* w = dynamic_cast<Window*>(fixture_.session().windows().find(u"frmXZQuenlor"_s));
        QVERIFY(w);
        QTRY_VERIFY(w->isVisible());
        settle();
        clickLabel(w->Label1(93));   // 文件查询
        clickLabel(child<QLabel>(*w, u"Label1(108)"_s));
        QWidget* panel = child<QWidget>(*w, u"Picture16"_s);
        QVERIFY(panel->isVisible());
        const QRect panelPlace(panel->mapTo(w, QPoint(0, 0)), panel->size());
        QVERIFY2(w->rect().contains(panelPlace), qPrintable(u"the panel at (%1,%2 %3×%4)"_s.arg(panelPlace.x())
                     .arg(panelPlace.y()).arg(panelPlace.width()).arg(panelPlace.height())));
        QStringList wanted{u"Option1(0)"_s, u"Option1(2)"_s, u"Label1(106)"_s, u"Label1(111)"_s};
        QStringList unseen;
        QWidget* first = focused();
        for (int i = 0; i < 60; ++i) {
            QWidget* at = focused();
            QVERIFY(at);
            // Whole within the panel's own shown part.
            if (panel->isAncestorOf(at)) {
                const QRect place(at->mapTo(panel, QPoint(0, 0)), at->size());
                bool seen = panel->rect().contains(place);
                for (QWidget* up = at->parentWidget(); up && up != panel; up = up->parentWidget())
                    seen = seen && QRect(up->mapTo(panel, QPoint(0, 0)), up->size()).contains(place);
                if (!seen)
                    unseen << nameOf(at);
                else
                    unseen << testing::drive::outOfView(in.area(), w, {nameOf(at)}, false);
            }
            wanted.removeAll(nameOf(at));
            if (nameOf(at) == u"Option1(0)"_s) {
                press(Qt::Key_Right);   // the scopes go by the arrows: the cabinet
                press(Qt::Key_Right);
                continue;
            }
            press(Qt::Key_Tab);
            if (focused() == first)
                break;
        }
        QVERIFY2(wanted.isEmpty(), qPrintable(u"Tab never reached "_s + wanted.join(u", "_s)));
        QVERIFY2(unseen.isEmpty(), qPrintable(u"out of sight: "_s + unseen.join(u", "_s)));
        QLabel* search = child<QLabel>(*w, u"Label1(106)"_s);
        for (int i = 0; i < 60 && focused() != search; ++i)
            press(Qt::Key_Tab);
        press(Qt::Key_Space);
        QVERIFY(!panel->isVisible());
        QVERIFY(child<QRadioButton>(*w, u"Option1(2)"_s)->isChecked());
    }

    // Tab round a panel over the lists: the conditions of 文件查询 over its
    // results, a folder over the desk's lists. It stops on the panel's
    // controls and on those beside the content area, never on one beneath.
    void tabPassesTheCoveredControlsBy_data()
    {
        QTest::addColumn<int>("caption");   // the navigation or bar caption that shows the panel
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("start");   // where the focus goes with the panel
        QTest::newRow("查询条件") << 108 << u"Picture16"_s << u"Check7(0)"_s;
        QTest::newRow("全部文件") << 29 << u"Picture5"_s << u"MSFlexGrid10"_s;
    }
    void tabPassesTheCoveredControlsBy()
    {
        QFETCH(int, caption);
        QFETCH(QString, panel);
        QFETCH(QString, start);
        auto w = openDesk({800, 560});
        testing::drive::clickCell(grid(*w, DeskList::Notices), 1, 3);
        settle();
        if (caption == 108)
            clickLabel(w->Label1(93));   // 文件查询
        clickLabel(caption == 108 ? child<QLabel>(*w, u"Label1(108)"_s) : w->Label1(caption));
        QWidget* shown = child<QWidget>(*w, panel);
        QVERIFY(shown->isVisible());
        const QString startedAt = nameOf(focused());
        QWidget* content = w->listPanel(DeskList::Notices)->parentWidget();
        QStringList beneath;
        QWidget* first = focused();
        for (int i = 0; i < 200; ++i) {
            press(Qt::Key_Tab);
            QWidget* at = focused();
            // A control of the content that the panel lies over; the search
            // view's own bar above the conditions (查询条件, 退出) is beside it.
            const QRect over(shown->mapTo(w.get(), QPoint(0, 0)), shown->size());
            if (content->isAncestorOf(at) && !shown->isAncestorOf(at) && at != shown
                && over.contains(QRect(at->mapTo(w.get(), QPoint(0, 0)), at->size()).adjusted(2, 2, -2, -2)))
                beneath << nameOf(at);
            if (at == first)
                break;
        }
        QCOMPARE(focused(), first);
        QVERIFY2(beneath.isEmpty(), qPrintable(beneath.join(u", "_s)));
        QCOMPARE(startedAt, start);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDeskPanelKeys)
#include "test_DeskPanelKeys.moc"
