// The program's ways out, 注销, 退出 and the main window's close, with the
// desk, 文件起草, 留言板 and 报销单填报 open in the main window, each with
// something typed: every window that asks before its typing goes is asked
// before any window closes, each in front as it is asked. A 否 leaves every
// window open as it was, with its text, its page and its keys; after 是, or
// with nothing to ask, every window closes as it always did.

#include "WindowCatalog.h"
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/viewer/ActionBarModel.h"
#include "documents/viewer/DocumentViewer.h"
#include "documents/viewer/DocumentViewers.h"
#include "platform/focus/ChildWindow.h"
#include "platform/grid/FlexGrid.h"
#include "shell/LoginService.h"
#include "shell/MDIForm1.h"
#include "shell/Session.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "support/UserKeys.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using documents::DeskList;
using documents::ViewerKind;

namespace {
const QString byLogOff = u"注销"_s;
const QString byExit = u"退出"_s;
// The main window's close as the desktop asks for it, by its close box or
// Alt+F4: the platform's close of its window. (Qt's offscreen platform has
// no window manager to turn Alt+F4 into that request; on the desktop the
// key becomes exactly this.)
const QString byClose = u"the main window's close (its close box, Alt+F4)"_s;

const QString opinionText = u"已阅，按通知办理"_s;
const QString noteText = u"开会"_s;
const QString bodyText = u"请各部门周五前报送预算"_s;
const QString summaryText = u"午餐"_s;
const QString askedOfTheDesk = u"输入的意见尚未保存，退出将放弃这些意见。是否继续？"_s;
const QString askedOfTheBoard = u"输入的留言尚未保存，退出将放弃这些留言。是否继续？"_s;

// A question as the user met it: its words and the window in front.
QString met(const QString& text, const QString& inFront)
{
    return text + u" [in front: "_s + inFront + u']';
}
} // namespace

class TestLeavingAsksFirst : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // The child window the area shows in front, by name.
    static QString inFront(QMdiArea* area)
    {
        QMdiSubWindow* frame = area->activeSubWindow();
        return frame && frame->widget() ? frame->widget()->objectName() : u"(none)"_s;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
    }

    void aWayOutAsksEveryWindowBeforeItClosesAny_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("deskTyped");
        QTest::addColumn<bool>("boardTyped");
        QTest::addColumn<QString>("answers");   // one letter a question: Y 是, N 否
        struct Case {
            const char* name;
            bool desk;
            bool board;
            const char* answers;
        };
        const Case cases[] = {
            {"留言板's note, 否", false, true, "N"},     {"留言板's note, 是", false, true, "Y"},
            {"the desk's opinion, 否", true, false, "N"}, {"the desk's opinion, 是", true, false, "Y"},
            {"both, 否 at the desk", true, true, "N"},   {"both, 是 at the desk, 否 at 留言板", true, true, "YN"},
            {"both, 是 to both", true, true, "YY"},       {"nothing typed", false, false, ""},
        };
        for (const QString& way : {byLogOff, byExit, byClose})
            for (const Case& c : cases)
                QTest::newRow(qPrintable(way + u", "_s + QString::fromUtf8(c.name)))
                    << way << c.desk << c.board << QString::fromLatin1(c.answers);
    }
    void aWayOutAsksEveryWindowBeforeItClosesAny()
    {
        QFETCH(QString, way);
        QFETCH(bool, deskTyped);
        QFETCH(bool, boardTyped);
        QFETCH(QString, answers);
        shell::Session& s = fixture_.session();
        s.user = shell::LoginService(s.db(), s.machineSettings()).posts(u"0002"_s).constFirst().fields.trimmed();
        catalog::registerWindows(s);
        shell::MDIForm1 main(s);
        bool ended = false;
        main.onEndProgram = [&ended] { ended = true; };
        QVERIFY(showActive(main, QSize(1024, 700)));
        QMdiArea* area = main.mdiArea();
        // Whatever the case leaves open goes before the main window, every
        // question answered 是.
        const auto closeWhatIsLeft = qScopeGuard([&] {
            fixture_.messages().clear();
            fixture_.messages().answering = [](const platform::Message&) { return platform::Answer::Yes; };
            s.windows().closeAll();
            area->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            fixture_.messages().clear();
        });

        // The desk, as the first activation opens it: the first notice, its
        // reply panel open, the opinion typed.
        QTRY_VERIFY(s.windows().find(u"frmXZQuenlor"_s));
        QPointer<documents::frmXZQuenlor> desk = dynamic_cast<documents::frmXZQuenlor*>(s.windows().find(u"frmXZQuenlor"_s));
        QVERIFY(desk);
        settle();
        QTest::mouseClick(desk->Label1(22), Qt::LeftButton);   // 通知
        settle();
        platform::FlexGrid* notices = desk->listPanel(DeskList::Notices)->grid();
        QVERIFY(notices->rows() > 1);
        clickCell(notices, 1, 1, true);
        settle();
        documents::DocumentViewer* viewer = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(viewer->isVisible());
        QTest::mouseClick(viewer->Label1(53), Qt::LeftButton);   // the answer's panel
        settle();
        QTextEdit* opinion = viewer->replyBox();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(opinion));
        if (deskTyped)
            typeText(opinionText);
        // Where the user leaves the keys in each window.
        QList<QWidget*> keys{opinion};

        // 文件起草 from the desk, its body typed.
        QTest::mouseClick(desk->Label1(42), Qt::LeftButton);
        settle();
        QPointer<platform::ChildWindow> draft = dynamic_cast<platform::ChildWindow*>(area->activeSubWindow()->widget());
        QVERIFY(draft && draft->objectName() == u"frmXZ文件草稿箱New"_s);
        auto* body = child<QTextEdit>(*draft, u"Text3"_s);
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body));
        typeText(bodyText);
        keys << body;

        // 留言板 from the menu, the keys in its blank row's note.
        menuByKeys(main, u"留言板"_s);
        settle();
        QPointer<platform::ChildWindow> board = dynamic_cast<platform::ChildWindow*>(area->activeSubWindow()->widget());
        QVERIFY(board && board->objectName() == u"frm留言板"_s);
        auto* notes = child<QTableWidget>(*board, u"MSFlexGrid1"_s);
        clickIndex(notes, notes->model()->index(0, 0));
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(*board, u"Text2"_s)));
        if (boardTyped)
            typeText(noteText);
        keys << QApplication::focusWidget();

        // 报销单填报 from the menu, in front of the others: a new claim, the
        // first line's 摘要 typed and its editor open.
        menuByKeys(main, u"报销单填报"_s);
        settle();
        QPointer<platform::ChildWindow> claim = dynamic_cast<platform::ChildWindow*>(area->activeSubWindow()->widget());
        QVERIFY(claim && claim->objectName() == u"frm报销单处理"_s);
        QTest::mouseClick(child<QPushButton>(*claim, u"cmdNew"_s), Qt::LeftButton);
        settle();
        clickCell(child<platform::FlexGrid>(*claim, u"MSFlexGrid5"_s), 1, 1);
        settle();
        auto* summary = child<QLineEdit>(*claim, u"Text1"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(summary));
        typeText(summaryText);
        keys << summary;

        const QList<QPointer<platform::ChildWindow>> windows{desk.data(), draft, board, claim};
        QCOMPARE(inFront(area), u"frm报销单处理"_s);

        // Each question answered as the row says, the window in front noted.
        QStringList asked;
        QString toAnswer = answers;
        fixture_.messages().clear();
        fixture_.messages().answering = [&](const platform::Message& m) {
            asked << met(m.text, inFront(area));
            if (toAnswer.isEmpty())
                return platform::Answer::No;
            const QChar answer = toAnswer.front();
            toAnswer.remove(0, 1);
            return answer == u'Y' ? platform::Answer::Yes : platform::Answer::No;
        };
        // The login a log-off shows, and the windows open behind it, are
        // noted; the next user signs in by the keys.
        bool loginShown = false;
        QStringList openDuringLogin;
        QTimer login;
        connect(&login, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != u"frmLogin"_s || loginShown)
                return;
            loginShown = true;
            for (const auto& w : windows)
                if (w && w->isVisible())
                    openDuringLogin << w->objectName();
            modal->activateWindow();
            auto* user = modal->findChild<QLineEdit*>(u"TxtUser"_s);
            user->setFocus();
            type(user, u"0004"_s);
            key(user, Qt::Key_Return);
            auto* password = modal->findChild<QLineEdit*>(u"txtPassword"_s);
            type(password, u"123"_s);
            key(password, Qt::Key_Return);
            key(modal->findChild<QPushButton*>(u"cmdOK"_s), Qt::Key_Return);
        });
        login.start(10);

        if (way == byClose)
            main.windowHandle()->close();
        else
            menuByKeys(main, way);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        login.stop();

        // Asked first at the desk, then at 留言板, as the area closes them,
        // each in front; never again, and no further once one refused.
        QStringList expected;
        QString left = answers;
        if (deskTyped) {
            expected << met(askedOfTheDesk, u"frmXZQuenlor"_s);
            if (left.startsWith(u'N'))
                left.clear();
            else
                left.remove(0, 1);
        }
        if (boardTyped && (!deskTyped || !left.isEmpty()))
            expected << met(askedOfTheBoard, u"frm留言板"_s);
        const auto askedAsExpected = [&] {
            QCOMPARE(asked, expected);
            QVERIFY2(toAnswer.isEmpty(), qPrintable(u"unasked: "_s + toAnswer));
        };

        const bool refused = answers.contains(u'N');
        if (!refused) {
            askedAsExpected();
            if (QTest::currentTestFailed())
                return;
            for (const auto& w : windows)
                QTRY_VERIFY(w.isNull());
            QVERIFY(area->subWindowList().isEmpty());
            QCOMPARE(ended, way != byLogOff);
            QCOMPARE(loginShown, way == byLogOff);
            QCOMPARE(openDuringLogin, QStringList{});
            if (way == byLogOff)
                QCOMPARE(s.user.CurrentUserCode, u"0004"_s);
            return;
        }

        // Nothing closed, nobody logged off: every window as it was, the
        // one that refused in front with its keys.
        QVERIFY(!ended);
        QVERIFY(!loginShown);
        QVERIFY(main.isVisible());
        QCOMPARE(s.user.CurrentUserCode, u"0002"_s);
        for (int i = 0; i < windows.size(); ++i)
            QVERIFY2(windows[i] && windows[i]->isVisible(), qPrintable(u"window %1 closed"_s.arg(i)));
        QCOMPARE(area->subWindowList().size(), 4);
        askedAsExpected();
        if (QTest::currentTestFailed())
            return;
        const QString refusing = expected.constLast().contains(askedOfTheBoard) ? u"frm留言板"_s : u"frmXZQuenlor"_s;
        QCOMPARE(inFront(area), refusing);
        QVERIFY(viewer->isVisible() && viewer->replyPanel()->isVisible());
        QCOMPARE(opinion->toPlainText(), deskTyped ? opinionText : QString());
        QVERIFY(body->toPlainText().contains(bodyText));
        QCOMPARE(notes->item(0, 1) ? notes->item(0, 1)->text() : QString(), boardTyped ? noteText : QString());
        QVERIFY(summary->isVisible());
        QCOMPARE(summary->text(), summaryText);
        // The keys where the user left them in the window in front, and in
        // each other window as Ctrl+F6 goes round them.
        QStringList visited;
        for (int turn = 0; turn < windows.size(); ++turn) {
            int at = 0;
            while (at < windows.size() && windows[at] != area->activeSubWindow()->widget())
                ++at;
            QVERIFY(at < windows.size());
            QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(keys[at]));
            visited << windows[at]->objectName();
            press(QKeyCombination(Qt::ControlModifier, Qt::Key_F6));
        }
        QStringList all;
        for (const auto& w : windows)
            all << w->objectName();
        visited.sort();
        all.sort();
        QCOMPARE(visited, all);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestLeavingAsksFirst)
#include "test_LeavingAsksFirst.moc"
