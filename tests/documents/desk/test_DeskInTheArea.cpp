// The desk and the drafting box in the real main window, as 李娜 meets them
// there: a step added from the viewer's route leaves the keys in the viewer,
// and a picture pasted into a document's body is not dropped without a word.

#include "WindowCatalog.h"
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/viewer/DocumentViewer.h"
#include "documents/viewer/DocumentViewers.h"
#include "platform/controls/UiHelpers.h"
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
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using documents::DeskList;
using documents::ViewerKind;

class TestDeskInTheArea : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // The main window over 李娜 (0003) at her first post, the desk opened by
    // its first activation; null where it does not come to that.
    documents::frmXZQuenlor* deskOf(shell::MDIForm1& main)
    {
        if (!showActive(main, QSize(1024, 700)))
            return nullptr;
        shell::Session& s = fixture_.session();
        if (!QTest::qWaitFor([&s] { return s.windows().find(u"frmXZQuenlor"_s) != nullptr; }))
            return nullptr;
        settle();
        return dynamic_cast<documents::frmXZQuenlor*>(s.windows().find(u"frmXZQuenlor"_s));
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
        shell::Session& s = fixture_.session();
        s.user = shell::LoginService(s.db(), s.machineSettings()).posts(u"0003"_s).constFirst().fields.trimmed();
        catalog::registerWindows(s);
    }
    void cleanup()
    {
        fixture_.messages().answering = [](const platform::Message&) { return platform::Answer::Yes; };
        fixture_.session().windows().closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fixture_.messages().answering = nullptr;
        QGuiApplication::clipboard()->clear();
    }

    // The first document waiting for her opened in the viewer, 流转环节,
    // 添加环节, 添加指定环节, a post picked from the department tree and the
    // panel's 确定 pressed by the keys: the step is stored, the route lists
    // it, and the keys stay in the viewer, on the route's list, where they
    // fell to the desk's 文件起草 behind the viewer.
    void anAddedStepLeavesTheKeysInTheViewer_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void anAddedStepLeavesTheKeysInTheViewer()
    {
        QFETCH(int, key);
        shell::MDIForm1 main(fixture_.session());
        main.onEndProgram = [] {};
        QPointer<documents::frmXZQuenlor> desk = deskOf(main);
        QVERIFY(desk);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        settle();
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        for (int index : {76, 82, 118}) {   // 流转环节, 添加环节, 添加指定环节
            auto* caption = v->findChild<QLabel*>(u"Label1(%1)"_s.arg(index));
            QVERIFY2(caption && caption->isVisible(), qPrintable(u"Label1(%1)"_s.arg(index)));
            QTest::mouseClick(caption, Qt::LeftButton);
            settle();
        }
        QWidget* route = v->findChild<QWidget*>(u"Picture6(4)"_s);
        QWidget* panel = v->findChild<QWidget*>(u"Picture6(5)"_s);
        QVERIFY(route && panel && panel->isVisible());
        auto* steps = route->findChild<platform::FlexGrid*>(u"MSFlexGrid1"_s);
        QVERIFY(steps);
        const int listed = steps->rows();
        QTest::mouseClick(panel->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
        settle();
        auto* tree = panel->findChild<QTreeWidget*>(u"TreeView2"_s);
        const auto found = tree->findItems(u"总经理办公室"_s, Qt::MatchContains | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        clickNode(tree, found.first());
        settle();
        QVERIFY(found.first()->childCount() > 0);
        clickNode(tree, found.first()->child(0));
        settle();
        const QString stored = u"SELECT COUNT(*) FROM XZ文件流转路径 NOT INDEXED"_s;
        const QStringList before = fixture_.directly(stored);
        auto* confirm = panel->findChild<QLabel*>(u"Label1(84)"_s);
        QVERIFY(confirm);
        confirm->setFocus();
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        press(QKeyCombination(Qt::Key(key)));
        settle();
        QVERIFY2(fixture_.messages().texts().size() <= 1, qPrintable(fixture_.messages().texts().join(u" / "_s)));
        QVERIFY(fixture_.directly(stored) != before);
        QCOMPARE(steps->rows(), listed + 1);
        QVERIFY(!panel->isVisible());
        QCOMPARE(nameOf(QApplication::focusWidget()), nameOf(steps));
        QVERIFY(v->isAncestorOf(QApplication::focusWidget()));
    }

    // 文件起草 from the desk, the body holding its text: the paste keys over
    // a picture alone are told that the body takes text only, the body as
    // it was; a text, or a picture with its text, pastes as ever, no word said.
    void aPictureAloneIsNotPastedIntoTheBody_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("told");
        QTest::newRow("a picture alone") << true << QString() << true;
        QTest::newRow("a text") << false << u"附件见后"_s << false;
        QTest::newRow("a picture with its text") << true << u"图一"_s << false;
    }
    void aPictureAloneIsNotPastedIntoTheBody()
    {
        QFETCH(bool, picture);
        QFETCH(QString, text);
        QFETCH(bool, told);
        shell::MDIForm1 main(fixture_.session());
        main.onEndProgram = [] {};
        QPointer<documents::frmXZQuenlor> desk = deskOf(main);
        QVERIFY(desk);
        QTest::mouseClick(desk->Label1(42), Qt::LeftButton);   // 文件起草
        settle();
        QMdiSubWindow* frame = main.mdiArea()->activeSubWindow();
        QVERIFY(frame && frame->widget() && frame->widget()->objectName() == u"frmXZ文件草稿箱New"_s);
        auto* body = child<QTextEdit>(*frame->widget(), u"Text3"_s);
        QTest::mouseClick(body->viewport(), Qt::LeftButton);
        settle();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body));
        typeText(u"正文"_s);
        auto* data = new QMimeData;
        if (picture) {
            QImage image(16, 16, QImage::Format_RGB32);
            image.fill(Qt::red);
            data->setImageData(image);
        }
        if (!text.isEmpty())
            data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        fixture_.messages().clear();
        press(QKeyCombination(Qt::ControlModifier, Qt::Key_V));
        QCOMPARE(fixture_.messages().texts(), told ? QStringList{platform::pasteTexts::textOnly} : QStringList());
        QCOMPARE(body->toPlainText(), u"正文"_s + text);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDeskInTheArea)
#include "test_DeskInTheArea.moc"
