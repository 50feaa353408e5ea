#include "files/FileWindows.h"
#include "files/Frm公司文件上传.h"
#include "files/Frm公司文件查询.h"
#include "files/Frm公司文件浏览.h"
#include "platform/focus/ChildWindow.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/LongName.h"
#include "support/TestDb.h"
#include "support/UserKeys.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMdiArea>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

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
    // A second stored file, uploaded after the demo's: the bytes of the
    // demo's PDF, or the bytes given.
    qint64 addFile(const QString& number, bool downloadable, const QByteArray& bytes = {})
    {
        fixture_.db().exec(u"INSERT INTO 公司文件信息 (编号, 文件类别, 文件名称, 文件级别, 上传人工号, 上传日期, 文件下载, 文件, 附件后缀) "
                           u"SELECT ?, 文件类别, '第二个文件', 1, 上传人工号, '2026-12-10 09:00:00', ?, 文件, 'pdf' "
                           u"FROM 公司文件信息 WHERE 编号 = 'WJ2026-001'"_s,
                           {number, downloadable ? 1 : 0});
        if (!bytes.isEmpty())
            fixture_.db().exec(u"UPDATE 公司文件信息 SET 文件 = ? WHERE 编号 = ?"_s, {bytes, number});
        return idOf(number);
    }
    // The bytes every buffer of the view holds.
    static qint64 heldBytes(QWidget* view)
    {
        qint64 held = 0;
        for (const QBuffer* b : view->findChildren<QBuffer*>())
            held += b->data().size();
        return held;
    }
    static int rowOf(platform::FlexGrid* grid, const QString& number)
    {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 1) == number)
                return r;
        qFatal("no row %s", qPrintable(number));
    }

    // The upload window listing the files (查看), the file WJ-NEXT added
    // besides the demo's; null where the window did not show.
    std::unique_ptr<files::Frm公司文件上传> listWithTheNextFile(bool downloadable)
    {
        addFile(u"WJ-NEXT"_s, downloadable);
        if (!fixture_.session().windows().has(u"Frm公司文件浏览"_s))
            files::registerWindows(fixture_.session());
        auto list = std::make_unique<files::Frm公司文件上传>(fixture_.session());
        list->show();
        if (!QTest::qWaitForWindowExposed(list.get()))
            return nullptr;
        testing::drive::click(*list, u"comLook"_s);
        return list;
    }

    // The query window filling a main window of a small screen's size,
    // listing the files (查看); null where the main window did not show.
    files::Frm公司文件查询* queryInASmallMain(QWidget& main)
    {
        main.resize(800, 560);
        auto* query = new files::Frm公司文件查询(fixture_.session(), &main);
        query->setGeometry(0, 0, 800, 560);
        main.show();
        if (!QTest::qWaitForWindowExposed(&main))
            return nullptr;
        testing::drive::click(*query, u"comLook"_s);
        return query;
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

    // A file stored with a 145-character name, viewed in a window of
    // 800×560: the line naming it keeps within the window, shows it cut and
    // gives the whole line as its tip; a short name's line shows whole.
    void theTitleLineStaysWithinTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << u"物业服务管理规定"_s << false;
        QTest::newRow("long") << testing::longName() << true;
    }
    void theTitleLineStaysWithinTheWindow()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        fixture_.db().exec(u"UPDATE 公司文件信息 SET 文件名称 = ? WHERE 编号 = 'WJ2026-001'"_s, {name});
        files::Frm公司文件浏览 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 800, 560));
        QVERIFY(w.showFile(idOf(u"WJ2026-001"_s)));
        auto* title = testing::drive::child<QLabel>(w, u"Title"_s);
        const QString whole = u"文件编号: WJ2026-001     文件类别: 管理制度     文件名称: "_s + name;
        QCOMPARE(testing::drive::controlsOutside(w), QStringList());
        QVERIFY(title->width() > 600);
        if (cut) {
            QVERIFY(title->text().endsWith(u"…"_s));
            QVERIFY(whole.startsWith(title->text().chopped(1)));
            QCOMPARE(title->toolTip(), whole);
        } else {
            QCOMPARE(title->text(), whole);
        }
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

    // Bytes the view refuses are not kept: a shown file and then one that is
    // no PDF leave an empty view holding nothing, under the empty title.
    void refusedBytesAreNotKept()
    {
        const qint64 junk = addFile(u"WJ-JUNK"_s, false, QByteArray(4096, 'x'));
        files::Frm公司文件浏览 w(fixture_.session());
        w.show();
        QVERIFY(w.showFile(idOf(u"WJ2026-001"_s)));
        auto* view = w.findChild<QPdfView*>(u"AcroPDF1"_s);
        QVERIFY(view);
        QVERIFY(heldBytes(view) > 0);
        QVERIFY(!w.showFile(junk));
        QCOMPARE(fixture_.messages().texts().size(), 1);
        QVERIFY(fixture_.messages().texts().value(0).endsWith(u"该文件不是可以显示的PDF文件!"_s));
        QCOMPARE(heldBytes(view), 0);
        QVERIFY(view->document()->status() != QPdfDocument::Status::Ready);
        QCOMPARE(w.shownId(), 0);
        QCOMPARE(w.findChild<QLabel*>(u"Title"_s)->text(), u"文件编号：      文件类别：       文件名称："_s);
    }

    // Enter on a file's row, the row reached by the arrows, opens the file
    // as a double click on it does.
    void enterOpensTheFileAsADoubleClickDoes()
    {
        const std::unique_ptr<files::Frm公司文件上传> list = listWithTheNextFile(true);
        QVERIFY(list);
        testing::drive::makeActive(list.get());
        auto* grid = testing::drive::child<platform::FlexGrid>(*list, u"MSFlexGrid1"_s);
        const int first = rowOf(grid, u"WJ2026-001"_s);
        const int next = rowOf(grid, u"WJ-NEXT"_s);
        testing::drive::clickCell(grid, first, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        for (int i = 0; i < grid->rows() && grid->row() != next; ++i)
            QTest::keyClick(grid, next > first ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(grid->row(), next);
        QVERIFY(!fixture_.session().windows().find(u"Frm公司文件浏览"_s));   // the arrows open nothing
        QTest::keyClick(grid, Qt::Key_Return);
        auto* viewer = dynamic_cast<files::Frm公司文件浏览*>(fixture_.session().windows().find(u"Frm公司文件浏览"_s));
        QVERIFY(viewer);
        QCOMPARE(viewer->shownId(), idOf(u"WJ-NEXT"_s));
    }

    // A file the viewer refuses, opened from the list by Enter: the reason
    // is told and the keys stay on the list the user was in, on its row,
    // never handed by the viewer that does not show to another control.
    void aRefusedFileLeavesTheKeysInTheList()
    {
        addFile(u"WJ-JUNK"_s, true, QByteArray(4096, 'x'));
        if (!fixture_.session().windows().has(u"Frm公司文件浏览"_s))
            files::registerWindows(fixture_.session());
        files::Frm公司文件上传 list(fixture_.session());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        testing::drive::click(list, u"comLook"_s);
        testing::drive::makeActive(&list);
        auto* grid = testing::drive::child<platform::FlexGrid>(list, u"MSFlexGrid1"_s);
        const int junk = rowOf(grid, u"WJ-JUNK"_s);
        testing::drive::clickCell(grid, junk, 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        QTest::keyClick(grid, Qt::Key_Return);
        testing::drive::settle();
        QCOMPARE(fixture_.messages().texts().size(), 1);
        QVERIFY(fixture_.messages().texts().value(0).endsWith(u"该文件不是可以显示的PDF文件!"_s));
        QWidget* viewer = fixture_.session().windows().find(u"Frm公司文件浏览"_s);
        QVERIFY(!viewer || !viewer->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        QCOMPARE(grid->row(), junk);
    }

    // A second file opened from the list while the viewer shows the first:
    // the first is let go before the second is read, so the two are never
    // held at once. A station deleting the second file at the moment the
    // first is let go shows it: the second is then reported gone, never
    // shown from bytes read before.
    void theShownFileIsLetGoBeforeTheNextIsRead_data()
    {
        QTest::addColumn<bool>("downloadable");
        QTest::newRow("a downloadable PDF") << true;
        QTest::newRow("a PDF that may not be downloaded") << false;
    }
    void theShownFileIsLetGoBeforeTheNextIsRead()
    {
        QFETCH(bool, downloadable);
        const std::unique_ptr<files::Frm公司文件上传> shown = listWithTheNextFile(downloadable);
        QVERIFY(shown);
        files::Frm公司文件上传& list = *shown;
        auto* grid = testing::drive::child<platform::FlexGrid>(list, u"MSFlexGrid1"_s);
        testing::drive::clickCell(grid, rowOf(grid, u"WJ2026-001"_s), 1, true);
        auto* viewer = dynamic_cast<files::Frm公司文件浏览*>(
            fixture_.session().windows().instance(u"Frm公司文件浏览"_s, &list));
        QVERIFY(viewer);
        QCOMPARE(viewer->shownId(), idOf(u"WJ2026-001"_s));
        QPdfDocument* document = viewer->findChild<QPdfView*>(u"AcroPDF1"_s)->document();
        QCOMPARE(document->status(), QPdfDocument::Status::Ready);

        bool letGo = false;
        const auto watch = connect(document, &QPdfDocument::statusChanged, this, [&](QPdfDocument::Status status) {
            if (letGo || status == QPdfDocument::Status::Ready)
                return;
            letGo = true;
            fixture_.db().exec(u"DELETE FROM 公司文件信息 WHERE 编号 = 'WJ-NEXT'"_s);
        });
        testing::drive::clickCell(grid, rowOf(grid, u"WJ-NEXT"_s), 1, true);
        disconnect(watch);
        QVERIFY(letGo);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"该文件已不存在,请重新查询!"_s});
        QCOMPARE(viewer->shownId(), 0);
        QCOMPARE(heldBytes(viewer->findChild<QPdfView*>(u"AcroPDF1"_s)), 0);
        viewer->close();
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

    // The modal viewer opened from a query window in a main window of a
    // small screen's size opens within that main window, with the view and
    // 退出 in it.
    void theModalViewerStaysWithinASmallMainWindow()
    {
        if (!fixture_.session().windows().has(u"Frm公司文件浏览"_s))
            files::registerWindows(fixture_.session());
        QWidget main;
        files::Frm公司文件查询* query = queryInASmallMain(main);
        QVERIFY(query);
        auto* grid = testing::drive::child<platform::FlexGrid>(*query, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(2, 9), u"×"_s);

        QRect placed, exitAt, viewAt;
        QSize inside;
        QTimer::singleShot(0, this, [&] {
            QWidget* viewer = QApplication::activeModalWidget();
            if (!viewer || viewer->objectName() != u"Frm公司文件浏览"_s)
                return;
            placed = viewer->frameGeometry();
            inside = viewer->size();
            exitAt = testing::drive::child<QPushButton>(*viewer, u"Command1"_s)->geometry();
            viewAt = testing::drive::child<QWidget>(*viewer, u"AcroPDF1"_s)->geometry();
            testing::drive::click(*viewer, u"Command1"_s);
        });
        testing::drive::clickCell(grid, 2, 1, true);
        QVERIFY(placed.isValid());
        QVERIFY2(main.frameGeometry().contains(placed),
                 qPrintable(u"(%1,%2 %3×%4)"_s.arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())));
        const QRect all(QPoint(0, 0), inside);
        QVERIFY(all.contains(exitAt));
        QVERIFY(all.contains(viewAt) && viewAt.height() > 300);
    }

    // The modal viewer opens with the focus on the document, whose page
    // keys scroll it; 退出 is the next stop of Tab, so that no Space closes
    // the window the user opened to read.
    void theViewerOpensWithTheKeysOnTheDocument()
    {
        if (!fixture_.session().windows().has(u"Frm公司文件浏览"_s))
            files::registerWindows(fixture_.session());
        // Three A4 pages: more than the window shows.
        QByteArray pages;
        {
            QBuffer out(&pages);
            out.open(QIODevice::WriteOnly);
            QPdfWriter writer(&out);
            writer.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&writer);
            for (int page = 1; page <= 3; ++page) {
                painter.drawText(QPointF(100, 100), u"第%1页"_s.arg(page));
                if (page < 3)
                    writer.newPage();
            }
        }
        addFile(u"WJ-LONG"_s, false, pages);
        QWidget main;
        files::Frm公司文件查询* query = queryInASmallMain(main);
        QVERIFY(query);
        auto* grid = testing::drive::child<platform::FlexGrid>(*query, u"MSFlexGrid1"_s);
        const int row = rowOf(grid, u"WJ-LONG"_s);
        QCOMPARE(grid->textMatrix(row, 9), u"×"_s);

        QString opened, afterTab;
        int before = -1, after = -1;
        QPointer<QWidget> viewer;
        QTimer::singleShot(0, this, [&] {
            viewer = QApplication::activeModalWidget();
            if (!viewer || viewer->objectName() != u"Frm公司文件浏览"_s)
                return;
            if (!QTest::qWaitFor([&] { return viewer->isAncestorOf(QApplication::focusWidget()); }))
                qWarning("the viewer has no focus");
            QWidget* at = QApplication::focusWidget();
            opened = at ? at->objectName() : QString();
            auto* view = testing::drive::child<QPdfView>(*viewer, u"AcroPDF1"_s);
            if (!QTest::qWaitFor([&] { return view->verticalScrollBar()->maximum() > 0; }))
                qWarning("the document does not scroll");
            before = view->verticalScrollBar()->value();
            QTest::keyClick(at, Qt::Key_PageDown);
            after = view->verticalScrollBar()->value();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            afterTab = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            testing::drive::click(*viewer, u"Command1"_s);
        });
        testing::drive::clickCell(grid, row, 1, true);
        QCOMPARE(opened, u"AcroPDF1"_s);
        QCOMPARE(before, 0);
        QVERIFY2(after > before, qPrintable(QString::number(after)));
        QCOMPARE(afterTab, u"Command1"_s);
        QTRY_VERIFY(!viewer);
    }

    // Opened in the area before any file is shown, the viewer gives the
    // focus to its empty document view all the same, and Tab to 退出.
    void inTheAreaTheViewHasTheFocusFirst()
    {
        if (!fixture_.session().windows().has(u"Frm公司文件浏览"_s))
            files::registerWindows(fixture_.session());
        QMdiArea area;
        area.resize(1024, 700);
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        QPointer<platform::ChildWindow> viewer = fixture_.session().windows().instance(u"Frm公司文件浏览"_s, &area);
        QVERIFY(viewer);
        platform::showInArea(&area, viewer);
        QTRY_VERIFY(viewer->isAncestorOf(QApplication::focusWidget()));
        QTest::qWait(50);   // the area's own placing of the focus, queued
        QCOMPARE(QApplication::focusWidget()->objectName(), u"AcroPDF1"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"Command1"_s);
        viewer->close();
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

QUENLOR_GUARDED_TEST_MAIN(TestFileViewerWindow)
#include "test_FileViewerWindow.moc"
