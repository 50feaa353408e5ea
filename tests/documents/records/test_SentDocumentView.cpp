/*
 * Checks how a sent document is shown, from the route text up to the window inside the main
 * window. routeText() calls sentRouteText() directly with hand-made steps, while the window tests
 * load the document that init() writes into an otherwise empty database. Each of those sets 显示文件ID
 * before Form_Load(), then shows the window and reads its controls by object name. Files matter as
 * much as controls: loading writes a page and pictures to disk, and closing has to remove them.
 * The last test works on the demo data and goes through the menu and the cabinet.
 */
#include "platform/focus/ChildWindow.h"
#include "documents/records/SentDocumentService.h"
#include "documents/records/frmXZ已发文件箱.h"
#include "platform/core/AppPaths.h"
#include "platform/controls/UiHelpers.h"
#include "shell/LoginService.h"
#include "shell/MDIForm1.h"
#include "WindowCatalog.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "support/Drive.h"
#include "documents/WidgetLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QStyle>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using documents::SentRouteStep;
using testsupport::child;

// Lets a whole route be a QTest data column, which is carried in a QVariant. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(QList<documents::SentRouteStep>)

namespace {

// Builds one step with a fixed department. An unanswered step keeps a null 回复日期, so answered and
// read can be varied separately.
SentRouteStep routeStep(int order, const QString& post, const QString& holder, bool answered, bool read)
{
    SentRouteStep s;
    s.顺序 = order;
    s.部门名称 = u"办公室"_s;
    s.岗位名称 = post;
    s.姓名 = holder;
    if (answered)
        s.回复日期 = QDateTime(QDate(2025, 3, 21), QTime(9, 0));
    s.已查阅 = read;
    return s;
}

// Creates missing parent folders first. A failed or short write aborts the whole run through
// qFatal, so no test goes on with a broken fixture.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture file");
}

} // namespace

class TestSentDocumentView : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};
    // Holds the demo data for fromTheCabinetOverTheDesk(), which resets it itself; the other
    // database tests use db_.
    testing::TestDb demo_;
    // Key of the document that init() inserts, refreshed before each test.
    qint64 document_ = 0;

private slots:
    void init()
    {
        db_.reset();
        auto& db = db_.db();
        db.exec(u"INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('T1', '公文')"_s);
        db.exec(u"INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('N1', '通知', 'T1')"_s);
        db.exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('U1', '张三'), ('U2', '李四'), ('U3', '王五')"_s);
        db.exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '办公室')"_s);
        db.exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '主任', 'D1'),"
                " ('P2', '秘书', 'D1'), ('P3', '司机', 'D1')"_s);
        // P2 has two holders, P3 none.
        db.exec(u"INSERT INTO 岗位员工new (员工代号, 岗位代号, 离岗日期) VALUES ('U1', 'P1', NULL), ('U2', 'P2', NULL),"
                " ('U3', 'P2', NULL), ('U3', 'P3', '2024-01-01')"_s);
        // The body refers to two pictures by relative path. Their bytes are stored under the same
        // names in XZ文件记录图片, and the page can show them only once they are written below its
        // folder.
        document_ = db.insert(
            u"INSERT INTO XZ文件记录 (编号, 文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 拟稿日期, 发送日期,"
            " 紧急程度, 文件类型, 流转类型, 是否发送, 是否结束) VALUES ('W-001', '放假通知', 'HTML',"
            " '<p>正文<img src=\"fileimg/a.png\"><img src=\"fileimg/b.png\"></p>', 'D1', 'P1', 'U1', '2025-03-18',"
            " '2025-03-19 10:00:00', '一般', 'N1', '单级', 1, 1)"_s,
            {}, u"UniqueID"_s);
        // The seal row at order -1 has a reply text, P2 has answered without text, and P3 has
        // neither read nor answered. That last row keeps the state at 尚未全部查阅或回复 although the
        // document is marked as ended.
        db.exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否查阅, 回复日期, 回复内容, 盖章环节) VALUES"
                " (?, 'D1', 'P1', -1, 1, '2025-03-19 11:00:00', '同意盖章', 1),"
                " (?, 'D1', 'P2', 0, 1, '2025-03-20 09:00:00', NULL, 0),"
                " (?, 'D1', 'P3', 0, 0, NULL, NULL, 0)"_s,
                {document_, document_, document_});
        // The third name leads out of the picture folder; viewAndCleanUp() checks that no such
        // file turns up in the program folder.
        db.exec(u"INSERT INTO XZ文件记录图片 (FileID, ImageName, Image) VALUES (?, 'fileimg/a.png', ?),"
                " (?, 'fileimg/b.png', ?), (?, '../evil.png', ?)"_s,
                {document_, QByteArray("PNGDATA-A"), document_, QByteArray("PNGDATA-B"), document_,
                 QByteArray("PNGDATA-X")});
        // Two attachments share title and extension, so their copies on disk need different names.
        // The third has no content.
        db.exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '名单', 'xlsx', ?),"
                " (?, '名单', 'xlsx', ?), (?, '空的', 'doc', NULL)"_s,
                {document_, QByteArray("X1"), document_, QByteArray("X2"), document_});
    }

    void routeText_data()
    {
        QTest::addColumn<QList<SentRouteStep>>("steps");
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("path");
        // Without steps both kind and state stay empty, even with the parallel flag set, and the
        // path is just its closing word.
        QTest::newRow("no rows") << QList<SentRouteStep>{} << true << QString() << QString() << u"结束"_s;
        QTest::newRow("parallel, all read")
            << QList<SentRouteStep>{routeStep(0, u"主任"_s, u"张三"_s, true, true)} << true << u"单级流转"_s
            << u"处理结束"_s << u"→办公室-主任(张三)\r\n结束"_s;
        // The seal row is listed like the other steps, and a post without a holder prints empty
        // brackets.
        QTest::newRow("parallel after a seal row, one unread")
            << QList<SentRouteStep>{routeStep(-1, u"主任"_s, u"张三"_s, true, true),
                                    routeStep(0, u"司机"_s, QString(), false, false)}
            << true << u"单级流转"_s << u"尚未全部查阅或回复"_s
            << u"→办公室-主任(张三)\r\n→办公室-司机()\r\n结束"_s;
        // The second step has been read but not answered, and the flow still counts as running:
        // reading alone does not complete a step here.
        QTest::newRow("step by step, one waiting")
            << QList<SentRouteStep>{routeStep(1, u"主任"_s, u"张三"_s, true, true),
                                    routeStep(2, u"秘书"_s, u"李四"_s, false, true)}
            << false << u"多级流转"_s << u"流转中"_s << u"办公室-主任(张三)\r\n↓\r\n办公室-秘书(李四)\r\n↓\r\n结束"_s;
        QTest::newRow("step by step, done")
            << QList<SentRouteStep>{routeStep(1, u"主任"_s, u"张三"_s, true, true)} << false << u"多级流转"_s
            << u"流转结束"_s << u"办公室-主任(张三)\r\n↓\r\n结束"_s;
    }
    void routeText()
    {
        QFETCH(QList<SentRouteStep>, steps);
        QFETCH(bool, parallel);
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(QString, path);
        const auto text = documents::sentRouteText(steps, parallel);
        QCOMPARE(text.kind, kind);
        QCOMPARE(text.state, state);
        QCOMPARE(text.path, path);
    }

    void urgencyWords()
    {
        QCOMPARE(documents::Str紧急程度(1), u"紧急"_s);
        QCOMPARE(documents::Str紧急程度(3), u"一般"_s);
        // A number without a word gives an empty string.
        QCOMPARE(documents::Str紧急程度(4), QString());
    }

    // The view shows the planned form, every holder and the vacant post;
    // closing removes its page, the pictures it added and the attachment
    // copies it opened, and leaves a picture that was there before.
    void viewAndCleanUp()
    {
        const QString folder = db_.paths().folder(u"HTMLTemplate"_s);
        const QString deskPicture = folder + u"/fileimg/a.png"_s;
        // This picture has the same name as one in the body. It stands for a file that was there
        // before the view opened, and must survive the clean-up.
        writeBytes(deskPicture, "DESK-OWN");
        auto* view = new documents::frmXZ已发文件箱(db_.session());
        // Has to be set before Form_Load(), which loads the document it names.
        view->显示文件ID = document_;
        view->Form_Load();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QCOMPARE(child<QLabel>(*view, u"lblTitle"_s)->text(), u"公文-通知"_s);
        QCOMPARE(child<QLabel>(*view, u"lblType"_s)->text(), u"单级流转"_s);
        QCOMPARE(child<QLabel>(*view, u"lblFileState"_s)->text(), u"尚未全部查阅或回复"_s);
        QCOMPARE(child<QLineEdit>(*view, u"txtEndDate"_s)->text(), u"无"_s);
        // The control returns plain \n where sentRouteText() produces \r\n. P2's two holders give
        // a line each, while P3's only holder left in 2024, so its brackets are empty.
        QCOMPARE(child<QTextEdit>(*view, u"txtPath"_s)->toPlainText(),
                 u"→办公室-主任(张三)\n→办公室-秘书(李四)\n→办公室-秘书(王五)\n→办公室-司机()\n结束"_s);
        auto* answers = child<QListWidget>(*view, u"lstSuggest"_s);
        // One entry for each delivery row, not for each holder: three here, against four steps in
        // the path. The seal row comes first.
        QCOMPARE(answers->count(), 3);
        testing::drive::clickRow(answers, 0, true);
        QCOMPARE(child<QTextEdit>(*view, u"Text2"_s)->toPlainText(), u"同意盖章"_s);
        QCOMPARE(child<QLabel>(*view, u"Label1"_s)->text(), u"办公室-主任  "_s);
        // The page is written into the folder that contains fileimg, so the relative picture paths
        // in the body resolve. The list also proves that it was loaded exactly once.
        QCOMPARE(db_.bodyViews().last()->navigated, QStringList{folder + u"/CL.Html"_s});
        QVERIFY(QFile::exists(folder + u"/fileimg/b.png"_s));
        QVERIFY(!QFile::exists(db_.paths().programFolder() + u"/evil.png"_s));

        auto* files = child<QListWidget>(*view, u"lstAccessory"_s);
        QCOMPARE(files->item(0)->text(), u"附件1.名单"_s);
        // A double click opens the first, Enter on the second, a double
        // click the third (which has nothing to open).
        testing::drive::clickRow(files, 0, true);
        testing::drive::key(files, Qt::Key_Down);
        // Moving the selection with the arrow key must not open anything, so the count is still
        // that of the double click.
        QCOMPARE(db_.shell().opened.size(), 1);
        testing::drive::key(files, Qt::Key_Return);
        testing::drive::clickRow(files, 2, true);
        const QDir scratch(db_.paths().scratchFolder());
        // The second copy gets "(2)" because 名单.xlsx is already taken by the first. The attachment
        // without content adds no entry.
        QCOMPARE(db_.shell().opened, (QStringList{scratch.filePath(u"名单.xlsx"_s), scratch.filePath(u"名单(2).xlsx"_s)}));
        // Closing is what triggers the clean-up, so the files are checked only afterwards.
        view->close();
        delete view;
        QVERIFY(!QFile::exists(folder + u"/CL.Html"_s));
        QVERIFY(!QFile::exists(folder + u"/fileimg/b.png"_s));
        QVERIFY(!QFile::exists(scratch.filePath(u"名单.xlsx"_s)));
        QVERIFY(QFile::exists(deskPicture));
    }

    // A body picture that cannot be written (a folder stands at its name) is
    // reported, and the other pictures, the route, the answers and the
    // attachments still load.
    void aPictureThatCannotBeWrittenIsReported()
    {
        const QString folder = db_.paths().folder(u"HTMLTemplate"_s);
        // viewAndCleanUp() leaves its a.png in place, and mkpath() cannot create a folder where a
        // file of that name stands.
        QFile::remove(folder + u"/fileimg/a.png"_s);
        QVERIFY(QDir().mkpath(folder + u"/fileimg/a.png/inside"_s));
        // Drops earlier messages, so the count of one below belongs to this load alone.
        db_.messages().clear();
        auto* view = new documents::frmXZ已发文件箱(db_.session());
        // A failing check returns from the function early; the guard still closes and deletes the
        // view then.
        const auto gone = qScopeGuard([view] { view->close(); delete view; });
        view->显示文件ID = document_;
        view->Form_Load();
        view->show();
        QCOMPARE(db_.messages().shown.size(), 1);
        QCOMPARE(db_.messages().shown.first().title, u"下载文件出错!"_s);
        QVERIFY(QFile::exists(folder + u"/fileimg/b.png"_s));
        QCOMPARE(child<QTextEdit>(*view, u"txtPath"_s)->toPlainText(),
                 u"→办公室-主任(张三)\n→办公室-秘书(李四)\n→办公室-秘书(王五)\n→办公室-司机()\n结束"_s);
        QCOMPARE(child<QListWidget>(*view, u"lstSuggest"_s)->count(), 3);
        QCOMPARE(child<QListWidget>(*view, u"lstAccessory"_s)->count(), 3);
        // Clears the blocking folder, so that a.png can be written again by whatever runs next.
        QDir(folder + u"/fileimg/a.png"_s).removeRecursively();
    }

    // In the main window at its default size, maximised in the area, the
    // document shows its answers' list and captions without scrolling.
    void answersInViewAtTheDefaultSize()
    {
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        // The same size that fromTheCabinetOverTheDesk() expects of the real main window.
        main.resize(1024, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* view = new documents::frmXZ已发文件箱(db_.session());
        view->显示文件ID = document_;
        view->Form_Load();
        platform::showInFront(area, view, true);
        // Being visible is not enough: the width shows that the maximised layout has been applied,
        // and positions measured earlier would be wrong.
        QTRY_VERIFY(view->isVisible() && view->width() > 900);
        auto* scroll = child<QScrollArea>(*view, u"Picture2"_s);
        const QRect seen = scroll->viewport()->rect();
        for (const QString& name : {u"Label16"_s, u"Label17"_s, u"lstSuggest"_s, u"Text2"_s}) {
            QWidget* w = child<QWidget>(*view, name);
            // Only the top 20 pixels of each control have to be in view, so a tall list may run on
            // below. A list 120 high at y 500 is checked from 500 to 519.
            const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), QSize(w->width(), std::min(w->height(), 20)));
            QVERIFY2(at.top() >= seen.top() && at.bottom() <= seen.bottom(), qPrintable(name + u" lies at %1,%2, the page is seen to %3"_s.arg(at.x()).arg(at.y()).arg(seen.bottom())));
        }
        view->close();
    }

    // The demo's 张伟 opens 文件柜 from the menu over his desk in the main
    // window at its default size, lists the documents whose titles hold
    // "关于", and opens the first-quarter report: the cabinet's list draws
    // the number, drafter, type and date of each document whole, every
    // column in view without a sideways scroll, and every control of the
    // document lies whole in view without scrolling.
    void fromTheCabinetOverTheDesk()
    {
        demo_.reset();
        shell::Session& s = demo_.session();
        // The menu opens windows through the catalogue, so they must be registered before the main
        // window is used.
        catalog::registerWindows(s);
        // Takes the first post of employee 0001 as the session user; constFirst() needs that list
        // not to be empty.
        s.user = shell::LoginService(s.db(), s.machineSettings()).posts(u"0001"_s).constFirst().fields.trimmed();
        shell::MDIForm1 main(s);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTRY_VERIFY(s.windows().find(u"frmXZQuenlor"_s));
        QCOMPARE(main.size(), QSize(1024, 700));
        main.menuControl(u"文件柜"_s)->trigger();
        QWidget* cabinet = s.windows().find(u"frmXZ文件柜"_s);
        QVERIFY(cabinet);
        QTRY_VERIFY(cabinet->isVisible() && qobject_cast<QMdiSubWindow*>(cabinet->parentWidget())->isMaximized());
        testing::drive::click(*cabinet, u"Command4"_s);
        child<QCheckBox>(*cabinet, u"chkBT"_s)->setChecked(true);
        testing::drive::type(child<QLineEdit>(*cabinet, u"Text2"_s), u"关于"_s);
        testing::drive::click(*cabinet, u"Command2"_s);
        auto* list = child<QTreeWidget>(*cabinet, u"ListView1"_s);
        QVERIFY(list->topLevelItemCount() > 5);
        // Gives the list time to settle its column widths before they are measured in pixels.
        QTest::qWait(50);
        // Item views keep this margin on both sides of a cell's text. With a metric of 2 it is 3,
        // so a column 100 wide leaves 94 for the text.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        QStringList cut;
        // Problems are collected instead of failing at once, so one run names each text that is
        // cut.
        if (list->header()->length() > list->viewport()->width())
            cut << u"the list scrolls sideways: %1 px of its %2"_s.arg(list->header()->length())
                       .arg(list->viewport()->width());
        for (int c = 0; c < 5; ++c) {
            if (c == 1)
                continue;   // a long title reads in the document itself
            for (int r = 0; r < list->topLevelItemCount(); ++r) {
                const QModelIndex at = list->model()->index(r, c);
                const int room = list->visualRect(at).width() - 2 * margin;
                if (list->fontMetrics().horizontalAdvance(at.data().toString()) > room)
                    cut << at.data().toString();
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; "_s)));

        QTreeWidgetItem* report = nullptr;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(0) == u"财务202503-0001"_s)
                report = list->topLevelItem(r);
        // Stops here if the report is not listed, before the pointer is used for the click.
        QVERIFY(report);
        testing::drive::clickIndex(list, list->indexFromItem(report), true);
        QWidget* view = s.windows().find(u"frmXZ已发文件箱"_s);
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible() && qobject_cast<QMdiSubWindow*>(view->parentWidget())->isMaximized());
        QTest::qWait(100);
        QCOMPARE(child<QLineEdit>(*view, u"txtFileNumber"_s)->text(), u"财务202503-0001"_s);
        QStringList outside;
        for (QWidget* w : view->findChildren<QWidget*>()) {
            // Hidden and unnamed widgets are skipped, as are Qt's own helpers, whose names start
            // with qt_.
            if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_s))
                continue;
            const QRect whole(w->mapTo(view, QPoint(0, 0)), w->size());
            QRect seen = whole & view->rect();
            // Each parent clips its children, so the visible part is the intersection with the
            // view and every parent up to it. A control 30 high at y 690 in a view 700 high keeps
            // only 10 rows, differs from its whole rectangle and is reported.
            for (const QWidget* p = w->parentWidget(); p && p != view; p = p->parentWidget())
                seen &= QRect(p->mapTo(view, QPoint(0, 0)), p->size());
            if (seen != whole)
                outside << u"%1 at (%2,%3 %4×%5)"_s.arg(w->objectName()).arg(whole.x()).arg(whole.y())
                               .arg(whole.width()).arg(whole.height());
        }
        QVERIFY2(outside.isEmpty(), qPrintable(u"in %1×%2: "_s.arg(view->width()).arg(view->height())
                                               + outside.join(u"; "_s)));
        // Closes the windows while the main window and the session they belong to still exist.
        s.windows().closeAll();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSentDocumentView)
#include "test_SentDocumentView.moc"
