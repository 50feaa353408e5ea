#include "files/FileWindows.h"
#include "files/Frm公司文件查询.h"
#include "files/Frm公司文件浏览.h"
#include "platform/FlexGrid.h"
#include "support/Drive.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The company-file viewer shows a stored PDF from its bytes and says why
// when the bytes are no PDF it can show.
class TestFileViewerWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    qint64 idOf(const QString& number)
    {
        return fixture_.db().scalar(u"SELECT ID FROM 公司文件信息 WHERE 编号 = ?"_s, {number}).toLongLong();
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = u"0002"_s;
        fixture_.session().user.CurrentPostCode = u"GW002"_s;
    }

    void showsTheStoredPdf()
    {
        files::Frm公司文件浏览 w(fixture_.session());
        w.show();
        auto* title = w.findChild<QLabel*>(u"Title"_s);
        QVERIFY(title);
        QCOMPARE(title->text(), u"文件编号：      文件类别：       文件名称："_s);
        QVERIFY(w.showFile(idOf(u"WJ2026-001"_s)));
        auto* view = w.findChild<QPdfView*>(u"AcroPDF1"_s);
        QVERIFY(view);
        QVERIFY(view->document());
        QCOMPARE(view->document()->status(), QPdfDocument::Status::Ready);
        QVERIFY(view->document()->pageCount() >= 1);
        QCOMPARE(w.windowTitle(), u"公司文件浏览"_s);
        QCOMPARE(title->text(), u"文件编号: WJ2026-001     文件类别: 管理制度     文件名称: 物业服务管理规定"_s);
        QCOMPARE(w.shownId(), idOf(u"WJ2026-001"_s));
        QVERIFY(fixture_.messages().texts().isEmpty());
    }

    void bytesThatAreNoPdfAreRefusedWithAReason()
    {
        fixture_.db().exec(u"UPDATE 公司文件信息 SET 文件 = ? WHERE 编号 = 'WJ2026-001'"_s,
                           {QByteArray("this is not a portable document")});
        files::Frm公司文件浏览 w(fixture_.session());
        w.show();
        QVERIFY(!w.showFile(idOf(u"WJ2026-001"_s)));
        QCOMPARE(w.shownId(), 0);
        const QString shown = fixture_.messages().texts().join(u'\n');
        QVERIFY2(shown.contains(u"该文件不是可以显示的PDF文件!"_s), qPrintable(shown));
    }

    // A file that may not be downloaded, double-clicked in the query window:
    // the viewer is a modal window of its own with its title bar and close
    // box, the line naming the file above the view and 退出 below it, which
    // closes it.
    void fromTheQueryWindowAModalWindowOfItsOwn()
    {
        if (!fixture_.session().windows().has(u"Frm公司文件浏览"_s))
            files::registerWindows(fixture_.session());
        files::Frm公司文件查询 query(fixture_.session());
        query.show();
        QVERIFY(QTest::qWaitForWindowExposed(&query));
        testing::drive::click(query, u"comLook"_s);
        auto* grid = testing::drive::child<platform::FlexGrid>(query, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(2, 1), u"WJ2026-001"_s);
        QCOMPARE(grid->textMatrix(2, 9), u"×"_s);

        QPointer<QWidget> viewer;
        bool seen = false, window = false, titleBar = false, closeBox = false, buttonShown = false;
        QString caption, title, button;
        QTimer::singleShot(0, this, [&] {
            viewer = QApplication::activeModalWidget();
            if (!viewer || viewer->objectName() != u"Frm公司文件浏览"_s)
                return;
            seen = true;
            window = viewer->isWindow();
            titleBar = viewer->windowFlags().testFlag(Qt::WindowTitleHint);
            closeBox = viewer->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            caption = viewer->windowTitle();
            title = testing::drive::child<QLabel>(*viewer, u"Title"_s)->text();
            auto* exit = testing::drive::child<QPushButton>(*viewer, u"Command1"_s);
            button = exit->text();
            buttonShown = exit->isVisible() && viewer->rect().contains(exit->geometry());
            testing::drive::click(*viewer, u"Command1"_s);
        });
        testing::drive::clickCell(grid, 2, 1, true);
        QVERIFY(seen);
        QVERIFY(window);
        QVERIFY(titleBar);
        QVERIFY(closeBox);
        QCOMPARE(caption, u"公司文件浏览"_s);
        QCOMPARE(title, u"文件编号: WJ2026-001     文件类别: 管理制度     文件名称: 物业服务管理规定"_s);
        QCOMPARE(button, u"退出"_s);
        QVERIFY(buttonShown);
        QTRY_VERIFY(!viewer);   // 退出 closed it
        QVERIFY(fixture_.messages().texts().isEmpty());
    }

    // A downloadable PDF double-clicked in the query window: the file read
    // for the download is the one the viewer shows, in a window in front.
    void aDownloadablePdfFromTheListIsShown()
    {
        fixture_.db().exec(u"UPDATE 公司文件信息 SET 文件下载 = 1 WHERE 编号 = 'WJ2026-001'"_s);
        if (!fixture_.session().windows().has(u"Frm公司文件浏览"_s))
            files::registerWindows(fixture_.session());
        files::Frm公司文件查询 query(fixture_.session());
        query.show();
        QVERIFY(QTest::qWaitForWindowExposed(&query));
        testing::drive::click(query, u"comLook"_s);
        auto* grid = testing::drive::child<platform::FlexGrid>(query, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(2, 1), u"WJ2026-001"_s);
        testing::drive::clickCell(grid, 2, 1, true);
        auto* viewer = dynamic_cast<files::Frm公司文件浏览*>(
            fixture_.session().windows().instance(u"Frm公司文件浏览"_s, &query));
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->shownId(), idOf(u"WJ2026-001"_s));
        auto* view = viewer->findChild<QPdfView*>(u"AcroPDF1"_s);
        QVERIFY(view && view->document());
        QCOMPARE(view->document()->status(), QPdfDocument::Status::Ready);
        QCOMPARE(testing::drive::child<QLabel>(*viewer, u"Title"_s)->text(),
                 u"文件编号: WJ2026-001     文件类别: 管理制度     文件名称: 物业服务管理规定"_s);
        QVERIFY(fixture_.messages().texts().isEmpty());
    }
};

QTEST_MAIN(TestFileViewerWindow)
#include "test_FileViewerWindow.moc"
