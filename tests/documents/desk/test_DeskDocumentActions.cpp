#include "documents/desk/DeskDocumentActions.h"
#include "documents/desk/DeskFolderViews.h"
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskPager.h"
#include "documents/desk/DeskSearchView.h"
#include "documents/viewer/DocumentViewers.h"
#include "documents/desk/FolderListModel.h"
#include "documents/desk/frmXZQuenlor.h"
#include "platform/db/Db.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Session.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include "documents/ReadBack.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using documents::DeskList;
using documents::FolderList;
using documents::ViewerKind;

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The desk window as a whole on the demo organisation: rows opened from the
// desk and the folders, answered through the viewer's action bar, and what
// the database and the lists hold afterwards.
class TestDeskDocumentActions : public QObject {
    Q_OBJECT
    testing::TestDb db_;
    platform::Db& db() { return db_.db(); }
    QStringList back(const QString& sql, const QList<qint64>& values = {})
    {
        return testsupport::readBack(db(), sql, values);
    }
    qint64 documentNumbered(const QString& number)
    {
        return db().scalar(u"SELECT UniqueID FROM XZ文件记录 WHERE 编号 = ?"_s, {number}).toLongLong();
    }
    std::unique_ptr<documents::frmXZQuenlor> openDesk(const QString& code, const QString& name)
    {
        db_.session().user.CurrentUserCode = code;
        db_.session().user.CurrentUserName = name;
        auto desk = std::make_unique<documents::frmXZQuenlor>(db_.session());
        desk->resize(1200, 800);
        desk->show();
        settle();
        desk->Form_Activate();
        settle();
        return desk;
    }
    // 文件查询 on the desk, 查询条件, the folder chosen by its option, 查询:
    // the search as the user runs it, its results shown.
    static documents::DeskSearchView& searchFolder(documents::frmXZQuenlor& desk, const QString& option)
    {
        QTest::mouseClick(desk.Label1(93), Qt::LeftButton);   // 文件查询
        settle();
        documents::DeskSearchView& search = desk.folders().search();
        QTest::mouseClick(search.findChild<QLabel*>(u"Label1(108)"_s), Qt::LeftButton);   // 查询条件
        settle();
        QTest::mouseClick(search.findChild<QAbstractButton*>(option), Qt::LeftButton);
        QTest::mouseClick(search.findChild<QLabel*>(u"Label1(106)"_s), Qt::LeftButton);   // 查询
        settle();
        return search;
    }
    static QStringList titles(const platform::FlexGrid& grid, int col)
    {
        QStringList t;
        for (int r = 1; r < grid.rows(); ++r)
            t << grid.textMatrix(r, col);
        return t;
    }
    // A click on a caption of the viewer shown, in its panels or on its
    // action bar, as the mouse gives it.
    static void clickAction(documents::DocumentViewer* v, int index)
    {
        QLabel* label = v->Label1(index) ? v->Label1(index) : v->actionBar()->action(index);
        QVERIFY(label);
        QVERIFY2(label->isVisible(), qPrintable(label->objectName() + u" is not shown"_s));
        QVERIFY(label->isEnabled());
        QTest::mouseClick(label, Qt::LeftButton);
        settle();
    }
    // The add-step panel of the first document waiting at the desk's user,
    // as the mouse opens it: the document, 流转环节, then 添加环节 and its
    // kind; null where a caption on the way is missing.
    static QWidget* addStepPanel(documents::frmXZQuenlor& desk)
    {
        desk.listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk.openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk.viewers().viewer(ViewerKind::Main);
        QTest::mouseClick(v->Label1(76), Qt::LeftButton);
        settle();
        for (int index : {82, 118}) {
            auto* caption = v->findChild<QLabel*>(u"Label1(%1)"_s.arg(index));
            if (!caption)
                return nullptr;
            QTest::mouseClick(caption, Qt::LeftButton);
            settle();
        }
        return v->findChild<QWidget*>(u"Picture6(5)"_s);
    }
    // The reply-kind caption opens the answer panel of the document's kind;
    // what its box held is cleared with the keys and the text typed in.
    static void answerWith(documents::DocumentViewer* v, const QString& text)
    {
        clickAction(v, 53);
        QTextEdit* box = v->approvalPanel()->isVisible() ? v->approvalBox() : v->replyBox();
        QVERIFY(box->isVisible());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        testing::drive::type(box, text);
        QCOMPARE(box->toPlainText(), text);
    }
    // A click on the first action cell of the document's folder row; the
    // folder viewer when it opened.
    static documents::DocumentViewer* openFromFolder(documents::frmXZQuenlor& desk, documents::FolderListModel& model,
                                                     qint64 id)
    {
        desk.folders().showFolder(model.list());
        settle();
        for (int i = 0; i < model.rows().size(); ++i) {
            if (model.rows()[i].DocumentId != id)
                continue;
            model.click(i + 1, model.design().firstButton);
            settle();
            documents::DocumentViewer* v = desk.viewers().viewer(ViewerKind::Folder);
            return v->isVisible() ? v : nullptr;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        db_.reset();
        db_.messages().clear();
    }

    // 李娜 (0003) approves the pending request from her desk: her row is
    // answered, the next planned step delivered, the document leaves her
    // approvals and joins her reviewed files.
    void approveFromTheDesk()
    {
        const qint64 id = documentNumbered(u"总办202503-0003"_s);
        db().exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅) VALUES (?, '01', 'GW001', 2, 1, 0)"_s,
                  {id});
        // An earlier step answered: asked to look again by the tick.
        const qint64 earlier = db().insert(
            u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 送达时间, 回复日期, 回复内容, 是否同意)"
            " VALUES (?, '0101', 'GW002', 0, 1, '2025-03-26 09:00:00', '2025-03-26 09:10:00', '拟同意', 1)"_s,
            {id}, u"UniqueID"_s);
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        platform::FlexGrid* grid = desk->listPanel(DeskList::Approvals)->grid();
        QCOMPARE(titles(*grid, 3), QStringList{u"关于调整物业服务中心节假日值班制度的请示"_s});
        grid->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        // An approval is agreed or refused on the approval panel, not confirmed.
        answerWith(v, u"同意'按此执行"_s);
        QVERIFY(v->approvalPanel()->isVisible());
        QVERIFY(!v->replyPanel()->isVisible());
        QTest::mouseClick(v->reviewBackBox(), Qt::LeftButton);
        QVERIFY(v->reviewBackBox()->isChecked());
        clickAction(v, 79);

        QCOMPARE(db_.messages().texts(), QStringList());
        QCOMPARE(back(u"SELECT 岗位, 顺序, 回复内容, 是否同意, 回复日期 IS NOT NULL FROM XZ文件流转情况 WHERE 文件ID = ?"
                      " ORDER BY UniqueID"_s,
                      {id}),
                 (QStringList{u"GW003|1|同意'按此执行|1|1"_s, u"GW002|0|拟同意|1|1"_s, u"GW001|2|||0"_s}));
        QCOMPARE(back(u"SELECT 要求回看日期 IS NOT NULL FROM XZ文件流转情况 WHERE UniqueID = ?"_s, {earlier}),
                 QStringList{u"1"_s});
        QVERIFY(!v->isVisible());
        QCOMPARE(grid->rows(), 1);
        QVERIFY(desk->state().rows(DeskList::Approvals).isEmpty());
        QList<qint64> reviewed;
        for (const documents::DocumentRow& r : desk->folders().model(FolderList::Reviewed).rows())
            reviewed << r.DocumentId;
        QVERIFY(reviewed.contains(id));
    }

    // After an answer the desk reads the reviewed files again and leaves the
    // other folders as they are: the drafts stay on the page the user
    // turned to. The view closes once the lists are done.
    void anAnswerRefreshesTheReviewedFilesOnly()
    {
        const qint64 id = documentNumbered(u"总办202503-0003"_s);
        for (int n = 1; n <= 60; ++n)
            db().exec(u"INSERT INTO XZ文件记录 (文件标题, 模板类型, 部门, 岗位, 拟稿人, 拟稿日期, 流转类型)"
                      " VALUES (?, 'RTF', '0102', 'GW003', '0003', '2025-03-01', '多级')"_s,
                      {u"草稿%1"_s.arg(n)});
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->folders().showFolder(FolderList::Drafts);
        settle();
        documents::DeskPager* pager = desk->folders().panel(FolderList::Drafts).pager();
        QVERIFY(pager->state().count > 1);
        QTest::mouseClick(pager->button(documents::PageRole::Next), Qt::LeftButton);
        settle();
        QCOMPARE(pager->state().current, 2);
        const QString line = pager->line()->text();

        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        clickAction(v, 53);
        clickAction(v, 79);
        QCOMPARE(db_.messages().texts(), QStringList());
        QVERIFY(!v->isVisible());
        QCOMPARE(pager->state().current, 2);
        QCOMPARE(pager->line()->text(), line);
        QList<qint64> reviewed;
        for (const documents::DocumentRow& r : desk->folders().model(FolderList::Reviewed).rows())
            reviewed << r.DocumentId;
        QVERIFY(reviewed.contains(id));
    }

    // The view closes after the lists are refreshed: when reading the
    // reviewed files fails, the failure is shown and the view stays, the
    // answer given and its entry gone from the desk list.
    void aFailedRefreshAfterAnAnswerKeepsTheView()
    {
        const qint64 id = documentNumbered(u"总办202503-0003"_s);
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        clickAction(v, 53);
        db().exec(u"ALTER TABLE 职能部门new RENAME TO 职能部门gone"_s);
        clickAction(v, 79);
        QCOMPARE(db_.messages().shown.size(), 1);
        QVERIFY(v->isVisible());
        db().exec(u"ALTER TABLE 职能部门gone RENAME TO 职能部门new"_s);
        QCOMPARE(back(u"SELECT 岗位, 回复内容, 是否同意 FROM XZ文件流转情况 WHERE 文件ID = ? ORDER BY UniqueID"_s, {id}),
                 QStringList{u"GW003|同意|1"_s});
        QVERIFY(desk->state().rows(DeskList::Approvals).isEmpty());
    }

    // The routing panel takes the body's place and lists the steps; the
    // demo's rows keep 附加顺序 0 for a main step.
    void routingPanelListsTheSteps()
    {
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QTest::mouseClick(v->Label1(76), Qt::LeftButton);
        settle();
        auto* grid = v->findChild<platform::FlexGrid*>(u"MSFlexGrid1"_s);
        QVERIFY(grid && grid->isVisible());
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 4), u"主审阅环节"_s);
    }

    // "取消/返回" of the routing panel puts back the page it covered: the
    // body, or the review status when that was showing.
    void routingPanelReturnsToTheCoveredPage_data()
    {
        QTest::addColumn<bool>("opinionsFirst");
        QTest::newRow("body") << false;
        QTest::newRow("review status") << true;
    }
    void routingPanelReturnsToTheCoveredPage()
    {
        QFETCH(bool, opinionsFirst);
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        auto* page = v->findChild<QStackedWidget*>(u"Picture6(1)"_s);
        QVERIFY(page);
        if (opinionsFirst) {
            QTest::mouseClick(v->Label1(77), Qt::LeftButton);
            settle();
        }
        QWidget* covered = page->currentWidget();
        QTest::mouseClick(v->Label1(76), Qt::LeftButton);
        settle();
        auto* grid = v->findChild<platform::FlexGrid*>(u"MSFlexGrid1"_s);
        QVERIFY(grid && grid->isVisible());
        auto* back = v->findChild<QLabel*>(u"Label1(81)"_s);
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        settle();
        QVERIFY(!grid->isVisible());
        QCOMPARE(page->currentWidget(), covered);
        QVERIFY(covered->isVisible());
        QCOMPARE(covered == v->findChild<QWidget*>(u"Picture6(6)"_s), opinionsFirst);
        // The panel comes back on the next "流转环节".
        QTest::mouseClick(v->Label1(76), Qt::LeftButton);
        settle();
        QVERIFY(grid->isVisible());
    }

    // A circulation document is answered on the reply panel: its stock
    // phrases append to the reply, and "保存意见" keeps it still pending.
    void circulationReplyWithPhrasesIsSaved()
    {
        auto desk = openDesk(u"0001"_s, u"张伟"_s);
        platform::FlexGrid* grid = desk->listPanel(DeskList::Circulations)->grid();
        QVERIFY(grid->rows() > 1);
        grid->setRow(1);
        desk->openListRow(DeskList::Circulations, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        answerWith(v, QString());
        QVERIFY(v->replyPanel()->isVisible());
        for (int index : {62, 54})
            clickAction(v, index);
        QCOMPARE(v->replyBox()->toPlainText(), u"请领导阅处同意"_s);
        clickAction(v, 87);
        const qint64 step = desk->viewers().openedRow()->StepId;
        QCOMPARE(back(u"SELECT 回复内容, 回复日期 IS NULL FROM XZ文件流转情况 WHERE UniqueID = ?"_s, {step}),
                 QStringList{u"请领导阅处同意|1"_s});
        // "确定" of the reply panel then answers with the reply.
        clickAction(v, 64);
        QCOMPARE(back(u"SELECT 回复内容, 回复日期 IS NULL FROM XZ文件流转情况 WHERE UniqueID = ?"_s, {step}),
                 QStringList{u"请领导阅处同意|0"_s});
        QVERIFY(!v->isVisible());
    }

    // The reply-kind caption opens the answer panel of the row's kind under
    // the body, which gives it its lower part, and the review status above
    // it; the panel takes the keys. "返回" of the review status shows the
    // body again above the panel; "取消/返回" of the panel closes it and the
    // body takes the full height again.
    void theReplyKindOpensItsAnswerPanel_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("number");    // the document opened
        QTest::addColumn<QString>("kind");      // Label1(53)
        QTest::addColumn<bool>("approval");     // the approval panel, else the reply panel
        QTest::newRow("approval") << u"0003"_s << u"李娜"_s << int(DeskList::Approvals) << u"总办202503-0003"_s
                                  << u"审批"_s << true;
        QTest::newRow("seal step") << u"0002"_s << u"王芳"_s << int(DeskList::Approvals) << u"财务202503-0001"_s
                                   << u"盖章"_s << true;
        QTest::newRow("circulation") << u"0001"_s << u"张伟"_s << int(DeskList::Circulations) << QString() << u"阅处"_s
                                     << false;
    }
    void theReplyKindOpensItsAnswerPanel()
    {
        QFETCH(QString, user);
        QFETCH(QString, name);
        QFETCH(int, list);
        QFETCH(QString, number);
        QFETCH(QString, kind);
        QFETCH(bool, approval);
        auto desk = openDesk(user, name);
        testing::drive::makeActive(desk.get());
        const QList<documents::DocumentRow>& rows = desk->state().rows(DeskList(list));
        int at = 0;
        while (!number.isEmpty() && at < rows.size() && rows[at].DocumentId != documentNumbered(number))
            ++at;
        QVERIFY(at < rows.size());
        QVERIFY(desk->viewers().openFromDesk(DeskList(list), rows[at], at));
        settle();
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QCOMPARE(v->Label1(53)->text(), kind);
        QWidget* body = v->bodyArea();
        QWidget* status = v->reviewStatusPanel();
        QWidget* shown = approval ? v->approvalPanel() : v->replyPanel();
        QWidget* other = approval ? v->replyPanel() : v->approvalPanel();
        QTextEdit* box = approval ? v->approvalBox() : v->replyBox();
        QVERIFY(!shown->isVisible());
        QVERIFY(!other->isVisible());
        QVERIFY(!status->isVisible());
        const int fullHeight = body->height();

        clickAction(v, 53);
        QVERIFY(shown->isVisible());
        QVERIFY(!other->isVisible());
        QVERIFY(status->isVisible());
        QVERIFY(status->findChild<QWidget*>(u"MSFlexGrid2"_s)->isVisible());
        QVERIFY(body->height() < fullHeight);
        QVERIFY(body->geometry().bottom() < shown->geometry().top());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        testing::drive::typeAtFocus(u"请阅"_s);
        QVERIFY(box->toPlainText().endsWith(u"请阅"_s));

        clickAction(v, 17);   // 返回 of the review status
        QVERIFY(!status->isVisible());
        QVERIFY(shown->isVisible());
        QVERIFY(body->height() < fullHeight);

        clickAction(v, approval ? 86 : 65);   // 取消/返回
        QVERIFY(!shown->isVisible());
        QVERIFY(!status->isVisible());
        QCOMPARE(body->height(), fullHeight);
        QVERIFY(v->isVisible());

        // Esc in the open panel's box closes it as 取消/返回 does.
        clickAction(v, 53);
        QVERIFY(shown->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!shown->isVisible());
        QVERIFY(!status->isVisible());
        QCOMPARE(body->height(), fullHeight);
        QVERIFY(v->isVisible());

        // On a small desk the open panel keeps its captions whole, the body
        // giving it the room.
        desk->resize(796, 430);
        clickAction(v, 53);
        QStringList cut;
        for (QLabel* l : shown->findChildren<QLabel*>())
            if (l->isVisible()
                && (l->height() < l->sizeHint().height() || l->visibleRegion().boundingRect() != l->rect()))
                cut << l->objectName();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_s)));
    }

    // "同意" puts the view away while it works; refused because reviewers
    // 李娜 added are still to answer, the view comes back with "同意" to press
    // again, and her opinion is kept as a draft.
    void aRefusedApprovalGivesTheViewBack()
    {
        const qint64 id = documentNumbered(u"总办202503-0003"_s);
        const QString order =
            db().scalar(u"SELECT 顺序 FROM XZ文件流转情况 WHERE 文件ID = ? AND 岗位 = 'GW003'"_s, {id}).toString();
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 是否查阅, CzyDh)"
                  " VALUES (?, '0101', 'GW002', ?, 1, 0, '2025-03-26 09:00:00', 0, '0003')"_s,
                  {id, order});
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        answerWith(v, u"拟同意"_s);
        clickAction(v, 79);
        QCOMPARE(db_.messages().texts(), QStringList{u"您所添加的审阅人还没有全部回复，您暂时还不能做审批处理！"_s});
        QVERIFY(v->isVisible());
        QVERIFY(v->approvalPanel()->isVisible());
        QVERIFY(v->Label1(79)->isEnabled());
        QCOMPARE(back(u"SELECT 回复内容, 回复日期 IS NULL FROM XZ文件流转情况 WHERE 文件ID = ? AND 岗位 COLLATE BINARY = 'GW003'"_s, {id}),
                 QStringList{u"拟同意|1"_s});
    }

    // On the real desk the add-step panel's department tree is read at its
    // first "…", so a step can be picked by name.
    void addStepTreeIsBuiltOnTheDesk()
    {
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        QWidget* panel = addStepPanel(*desk);
        QVERIFY(panel && panel->isVisible());
        auto* tree = panel->findChild<QTreeWidget*>(u"TreeView2"_s);
        auto* more = panel->findChild<QPushButton*>(u"Command2"_s);
        QVERIFY(tree && more);
        QCOMPARE(tree->topLevelItemCount(), 0);
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(tree->isVisible());
        QVERIFY(!tree->findItems(u"总经理办公室"_s, Qt::MatchContains | Qt::MatchRecursive).isEmpty());
    }

    // A department whose posts cannot be read says so with the number, "|"
    // and the description, under the program's title.
    void aFailedPostLoadShowsItsNumber()
    {
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        QWidget* panel = addStepPanel(*desk);
        QVERIFY(panel);
        auto* tree = panel->findChild<QTreeWidget*>(u"TreeView2"_s);
        QTest::mouseClick(panel->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
        settle();
        const auto found = tree->findItems(u"总经理办公室"_s, Qt::MatchContains | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        db().exec(u"ALTER TABLE 岗位信息new RENAME TO 岗位信息new_gone"_s);
        db_.messages().clear();
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        settle();
        db().exec(u"ALTER TABLE 岗位信息new_gone RENAME TO 岗位信息new"_s);
        QCOMPARE(db_.messages().shown.size(), 1);
        const platform::Message& m = db_.messages().shown.first();
        QVERIFY2(QRegularExpression(u"^-?\\d+\\|.+"_s).match(m.text).hasMatch(), qPrintable(m.text));
        QCOMPARE(m.title, platform::programTitle());
    }

    // On a 1024x700 desk the add-step panel opens where the user sees it,
    // clipped by none of the windows it sits in.
    void addStepPanelOpensInView()
    {
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->resize(1024, 700);
        settle();
        QWidget* panel = addStepPanel(*desk);
        QVERIFY(panel && panel->isVisible());
        for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget()) {
            const QRect shown(panel->mapTo(w, QPoint(0, 0)), panel->size());
            QVERIFY2(w->rect().contains(shown),
                     qPrintable(u"%1 cuts the panel"_s.arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())));
            if (w == desk.get())
                break;
        }
    }

    // A desk row found by the search opens in the main viewer; once
    // approved, the search runs again and no longer finds it to answer.
    void approveFromTheSearch()
    {
        const qint64 id = documentNumbered(u"总办202503-0003"_s);
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        documents::DeskSearchView& search = desk->folders().search();
        search.查询条件生成();
        auto found = [&search, id] {
            for (const documents::DocumentRow& r : search.model().rows())
                if (r.DocumentId == id)
                    return true;
            return false;
        };
        QVERIFY(found());
        int gridRow = 0;
        while (search.model().rows().at(gridRow).DocumentId != id)
            ++gridRow;
        search.model().click(gridRow + 1, search.model().design().firstButton);
        settle();
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        QVERIFY(v->Tag.startsWith(u"查询|%1|"_s.arg(id)));
        clickAction(v, 53);
        clickAction(v, 79);
        QCOMPARE(back(u"SELECT 岗位, 回复内容, 是否同意 FROM XZ文件流转情况 WHERE 文件ID = ? ORDER BY UniqueID"_s, {id}),
                 QStringList{u"GW003|同意|1"_s});
        QVERIFY(!v->isVisible());
        QVERIFY(!found());
    }

    // From the reviewed files 李娜 takes her answer back: her row pending
    // again, the next step's pending row gone, and on her word the document
    // opens from her desk.
    // The desk then shows her approvals in front, at the page that holds
    // the row (past the requests delivered to her before it), and 返回 from
    // the document lands there.
    void recallFromTheReviewedFiles()
    {
        const qint64 id = documentNumbered(u"阳光202503-0001"_s);
        const QString title = db().scalar(u"SELECT 文件标题 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}).toString();
        for (int i = 0; i < 60; ++i) {
            const qint64 earlier = db().insert(
                u"INSERT INTO XZ文件记录 (编号, 文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 发送日期, 紧急程度, 流转类型,"
                " 允许修改, 是否通知, 是否公告, 审批文件) VALUES (?, ?, 'HTML', '<p>x</p>', '0101', 'GW002', '0002',"
                " '2025-01-01 09:00:00', '急', '多级', 0, 0, 0, 1)"_s,
                {u"E-%1"_s.arg(i), u"先到的请示%1"_s.arg(i)}, u"UniqueID"_s);
            db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间)"
                      " VALUES (?, '0102', 'GW003', 1, 0, 1, '2025-01-01 09:00:00')"_s,
                      {earlier});
        }
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        documents::DocumentViewer* v = openFromFolder(*desk, desk->folders().model(FolderList::Reviewed), id);
        QVERIFY(v);
        QVERIFY(v->actionBar()->action(1004)->isVisibleTo(v));
        db_.messages().answers << platform::Answer::Yes << platform::Answer::Yes;
        clickAction(v, 1004);
        QCOMPARE(back(u"SELECT 岗位, 回复日期 IS NULL FROM XZ文件流转情况 WHERE 文件ID = ? ORDER BY UniqueID"_s, {id}),
                 QStringList{u"GW003|1"_s});
        QVERIFY(!v->isVisible());
        documents::DocumentViewer* main = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(main->isVisible());
        QCOMPARE(main->documentId(), id);
        clickAction(main, 6);   // 返回
        QVERIFY(!main->isVisible());
        QCOMPARE(desk->frontList(), DeskList::Approvals);
        documents::DeskListPanel* approvals = desk->listPanel(DeskList::Approvals);
        QVERIFY(approvals->isVisible());
        const int page = approvals->pager()->state().current;
        QVERIFY2(page > 1, qPrintable(approvals->pager()->line()->text()));
        QVERIFY2(approvals->pager()->line()->text().startsWith(u"第 %1 页"_s.arg(page)),
                 qPrintable(approvals->pager()->line()->text()));
        bool shown = false;
        const platform::FlexGrid* grid = approvals->grid();
        for (int r = 1; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c)
                shown = shown || grid->textMatrix(r, c) == title;
        QVERIFY2(shown, qPrintable(title));
    }

    // A review-back asked on documents 李娜 answered, one finished and then
    // withdrawn, one still under way: 要求回看文件 shows the finished one as
    // its end left it, with 转(下)发 and 关联起草, the other 流转中 with
    // 回看 alone.
    void reviewBackListShowsNoWithdrawal()
    {
        const auto requested = [&](const QString& number, int finished, int withdrawn) {
            const qint64 id = db().insert(
                u"INSERT INTO XZ文件记录 (编号, 文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 发送日期, 紧急程度, 流转类型,"
                " 允许修改, 是否通知, 是否公告, 审批文件, 是否结束, 结束日期, 撤销, 撤销日期) VALUES (?, ?, 'HTML', '<p>x</p>',"
                " '0101', 'GW002', '0002', '2025-05-01 09:00:00', '急', '多级', 0, 0, 0, 0, ?,"
                " CASE WHEN ? = 1 THEN '2025-05-03 09:00:00' END, ?, CASE WHEN ? = 1 THEN '2025-05-04 09:00:00' END)"_s,
                {number, u"回看"_s + number, finished, finished, withdrawn, withdrawn}, u"UniqueID"_s);
            db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 回复日期, 回复内容,"
                      " 是否查阅, 查阅人, 要求回看日期) VALUES (?, '0102', 'GW003', 1, 0, 1, '2025-05-01 09:00:00',"
                      " '2025-05-02 09:00:00', '已阅', 1, '0003', '2025-05-02 10:00:00')"_s,
                      {id});
        };
        requested(u"HK-1"_s, 1, 1);
        requested(u"HK-2"_s, 0, 0);
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        QTest::mouseClick(desk->Label1(114), Qt::LeftButton);   // 要求回看文件
        settle();
        documents::FolderListModel& model = desk->folders().model(FolderList::ReviewBack);
        const platform::FlexGrid* grid = model.panel().grid();
        QVERIFY(grid->isVisible());
        QStringList shown;
        for (int r = 1; r < grid->rows(); ++r) {
            if (!grid->textMatrix(r, 3).startsWith(u"HK-"_s))
                continue;
            QStringList cells;
            for (int c : {2, 3, 8, 9, 10})
                cells << grid->textMatrix(r, c);
            shown << cells.join(u'|');
        }
        shown.sort();
        QCOMPARE(shown, (QStringList{u"审阅结束|HK-1|回看|转(下)发|关联起草"_s, u"流转中|HK-2|回看||"_s}));
    }

    // 李娜 answered a request while she was 出纳 (GW009), a post she holds no
    // longer; another answered one there after her. 文件查询 in 文件柜 finds
    // hers, not the other's, and 查看 opens it.
    void aDocumentAnsweredAtAFormerPostIsFound()
    {
        const auto answeredAtGW009 = [&](const QString& title, const QString& answerer) {
            const qint64 id = db().insert(
                u"INSERT INTO XZ文件记录 (编号, 文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 发送日期, 紧急程度, 流转类型,"
                " 允许修改, 是否通知, 是否公告, 审批文件) VALUES (?, ?, 'HTML', '<p>x</p>', '0101', 'GW002', '0002',"
                " '2025-05-01 09:00:00', '急', '单级', 0, 0, 0, 1)"_s,
                {title, title}, u"UniqueID"_s);
            db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 回复日期, 回复内容,"
                      " 是否查阅, 查阅人) VALUES (?, '0102', 'GW009', 1, 0, 1, '2025-05-01 09:00:00', '2025-05-02 09:00:00',"
                      " '同意', 1, ?)"_s,
                      {id, answerer});
            return id;
        };
        const qint64 hers = answeredAtGW009(u"出纳时审批的请示"_s, u"0003"_s);
        answeredAtGW009(u"后任审批的请示"_s, u"0004"_s);
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        documents::DeskSearchView& search = searchFolder(*desk, u"Option1(2)"_s);   // 文件柜
        QVERIFY(search.findChild<QAbstractButton*>(u"Option1(2)"_s)->isChecked());
        const QStringList found = titles(*search.resultsPanel()->grid(), 5);
        QVERIFY2(found.contains(u"出纳时审批的请示"_s), qPrintable(found.join(u", "_s)));
        QVERIFY(!found.contains(u"后任审批的请示"_s));
        testing::drive::clickCell(search.resultsPanel()->grid(), int(found.indexOf(u"出纳时审批的请示"_s)) + 1,
                                  search.model().design().firstButton);
        settle();
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Folder);
        QVERIFY(v->isVisible());
        QCOMPARE(v->documentId(), hers);
    }

    // 李娜 answered one document at two of her posts; the entry she opens,
    // from the reviewed files or the file cabinet, is the answer taken back.
    void recallActsOnTheEntryOpened_data()
    {
        QTest::addColumn<bool>("cabinet");
        QTest::newRow("reviewed files") << false;
        QTest::newRow("file cabinet") << true;
    }
    void recallActsOnTheEntryOpened()
    {
        QFETCH(bool, cabinet);
        const QString second =
            db().scalar(u"SELECT MIN(岗位代号) FROM 岗位信息new WHERE 岗位代号 <> 'GW003' AND 岗位代号 <> 'GW001'"_s).toString();
        db().exec(u"UPDATE 岗位信息new SET 工号 = '0003' WHERE 岗位代号 = ?"_s, {second});
        const qint64 id = db().insert(
            u"INSERT INTO XZ文件记录 (编号, 文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 发送日期, 紧急程度, 流转类型,"
            " 允许修改, 是否通知, 是否公告, 审批文件) VALUES ('R-1', '两岗审批', 'HTML', '<p>x</p>', '0101', 'GW002', '0002',"
            " '2025-05-01 09:00:00', '急', '单级', 1, 0, 0, 1)"_s,
            {}, u"UniqueID"_s);
        const auto step = [&](const QString& post, const QVariant& answered) {
            return db().insert(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 回复日期, 回复内容)"
                               " VALUES (?, '0101', ?, 0, 0, 1, '2025-05-01 09:00:00', ?, ?)"_s,
                               {id, post, answered, answered.isNull() ? QVariant() : QVariant(u"同意"_s)}, u"UniqueID"_s);
        };
        // Answered today, inside any range the reviewed files show.
        const QDate today = db_.clock().today();
        const qint64 opened = step(u"GW003"_s, QDateTime(today, QTime(9, 0)));
        const qint64 newer = step(second, QDateTime(today, QTime(10, 0)));
        step(u"GW001"_s, QVariant());
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        documents::FolderListModel* model = &desk->folders().model(FolderList::Reviewed);
        if (cabinet) {
            desk->folders().search().查询文件列表(documents::SearchScope::Cabinet, {});
            model = &desk->folders().search().model();
        } else {
            desk->folders().showFolder(FolderList::Reviewed);
        }
        settle();
        // The entry of the earlier answer, by its delivery row or its time.
        const auto isOpened = [&](const documents::DocumentRow& r) {
            return r.StepId == opened || (r.DocumentId == id && r.ReplyDate == QDateTime(today, QTime(9, 0)));
        };
        int at = 0;
        while (at < model->rows().size() && !isOpened(model->rows().at(at)))
            ++at;
        QVERIFY(at < model->rows().size());
        model->click(at + 1, model->design().firstButton);
        settle();
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Folder);
        QVERIFY(v->isVisible());
        QVERIFY(v->actionBar()->action(1004)->isVisibleTo(v));
        db_.messages().answers << platform::Answer::Yes << platform::Answer::No;
        clickAction(v, 1004);
        QCOMPARE(db_.directly(u"SELECT UniqueID || '|' || (回复日期 IS NULL) FROM XZ文件流转情况 NOT INDEXED WHERE 文件ID = %1"
                              " AND 岗位 COLLATE BINARY <> 'GW001' ORDER BY UniqueID"_s.arg(id)),
                 (QStringList{u"%1|1"_s.arg(opened), u"%1|0"_s.arg(newer)}));
    }

    // 王芳 answers a request waiting at both her posts (GW002, GW004) with
    // one 同意. Taking it back from her reviewed files or the file cabinet
    // takes it back at both posts, and her 不同意 then stands at both.
    void recallOfAnAnswerGivenAtTwoPosts_data()
    {
        QTest::addColumn<bool>("cabinet");
        QTest::newRow("reviewed files") << false;
        QTest::newRow("file cabinet") << true;
    }
    void recallOfAnAnswerGivenAtTwoPosts()
    {
        QFETCH(bool, cabinet);
        const qint64 id = db().insert(
            u"INSERT INTO XZ文件记录 (编号, 文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 发送日期, 紧急程度, 流转类型,"
            " 允许修改, 是否通知, 是否公告, 审批文件, 是否结束) VALUES ('R-2', '两岗同签', 'HTML', '<p>x</p>', '0105', 'GW006',"
            " '0006', '2025-05-01 09:00:00', '急', '多级', 0, 0, 0, 1, 0)"_s,
            {}, u"UniqueID"_s);
        for (const auto& [dept, post] : {std::pair{u"0101"_s, u"GW002"_s}, std::pair{u"0103"_s, u"GW004"_s}})
            db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 是否查阅, 盖章环节)"
                      " VALUES (?, ?, ?, 1, 0, 1, '2025-05-01 09:00:00', 0, 0)"_s,
                      {id, dept, post});
        db().exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅) VALUES (?, '0102', 'GW003', 2, 1, 0)"_s,
                  {id});
        const QString rows = u"SELECT 岗位, 回复日期 IS NULL, 是否同意 FROM XZ文件流转情况 WHERE 文件ID = ? ORDER BY 岗位 COLLATE BINARY"_s;

        auto desk = openDesk(u"0002"_s, u"王芳"_s);
        const QList<documents::DocumentRow>& approvals = desk->state().rows(DeskList::Approvals);
        int at = 0;
        while (at < approvals.size() && approvals[at].DocumentId != id)
            ++at;
        QVERIFY(at < approvals.size());
        QVERIFY(desk->viewers().openFromDesk(DeskList::Approvals, approvals[at], at));
        documents::DocumentViewer* main = desk->viewers().viewer(ViewerKind::Main);
        answerWith(main, u"同意"_s);
        clickAction(main, 79);
        QCOMPARE(back(rows, {id}), (QStringList{u"GW002|0|1"_s, u"GW003|1|"_s, u"GW004|0|1"_s}));

        documents::FolderListModel* model = &desk->folders().model(FolderList::Reviewed);
        if (cabinet) {
            documents::SearchCriteria titled;
            titled.title = u"两岗同签"_s;
            desk->folders().search().查询文件列表(documents::SearchScope::Cabinet, titled);
            model = &desk->folders().search().model();
        } else {
            desk->folders().showFolder(FolderList::Reviewed);
        }
        settle();
        // The reviewed files show the answer once; the cabinet each row.
        QList<int> entries;
        for (int i = 0; i < model->rows().size(); ++i)
            if (model->rows()[i].DocumentId == id)
                entries << i;
        QCOMPARE(entries.size(), cabinet ? 2 : 1);
        // The grid row that shows the first of them.
        int gridRow = 1;
        while (gridRow < model->panel().grid()->rows() && model->entryIndexAt(gridRow) != entries.first())
            ++gridRow;
        QVERIFY(gridRow < model->panel().grid()->rows());
        model->click(gridRow, model->design().firstButton);
        settle();
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Folder);
        QVERIFY(v->isVisible());
        QVERIFY(v->actionBar()->action(1004)->isVisibleTo(v));
        db_.messages().answers << platform::Answer::Yes << platform::Answer::Yes;
        clickAction(v, 1004);
        QCOMPARE(back(rows, {id}), (QStringList{u"GW002|1|1"_s, u"GW004|1|1"_s}));

        QVERIFY(main->isVisible());
        QCOMPARE(main->documentId(), id);
        answerWith(main, u"不同意，请重报"_s);
        clickAction(main, 78);
        QCOMPARE(back(rows, {id}), (QStringList{u"GW002|0|0"_s, u"GW004|0|0"_s}));
        QCOMPARE(back(u"SELECT 是否结束, 是否同意 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}), QStringList{u"1|0"_s});
    }

    // 王芳's draft sent from her drafts list goes to its first planned step
    // (a single-level one to every step at once), each row with its planned
    // step's 顺序 and no creator or update date; deleted, it goes with its
    // planned route. Either way it leaves the list.
    void draftSentOrDeletedFromTheList_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QStringList>("delivered");   // 岗位|顺序|CzyDH|updatedate of the delivery rows
        QTest::addColumn<QStringList>("left");        // the draft's 是否发送, and its planned steps
        QTest::addColumn<QString>("box");             // the first box shown, and its title
        QTest::addColumn<QString>("boxTitle");
        QTest::newRow("send") << u"发送"_s << u"多级"_s << QStringList{u"GW003|1|-|-"_s} << QStringList{u"1|2"_s}
                              << u"发送成功"_s << platform::programTitle();
        QTest::newRow("send, single-level") << u"发送"_s << u"单级"_s
                                            << QStringList{u"GW003|1|-|-"_s, u"GW001|2|-|-"_s}
                                            << QStringList{u"1|2"_s} << u"发送成功"_s << platform::programTitle();
        QTest::newRow("delete") << u"删除"_s << u"多级"_s << QStringList() << QStringList()
                                << u"确认要删除这个文件?"_s << platform::programTitle();
    }
    void draftSentOrDeletedFromTheList()
    {
        QFETCH(QString, word);
        QFETCH(QString, flow);
        QFETCH(QStringList, delivered);
        QFETCH(QStringList, left);
        QFETCH(QString, box);
        QFETCH(QString, boxTitle);
        const qint64 id = db().insert(
            u"INSERT INTO XZ文件记录 (文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 拟稿日期, 流转类型, 审批文件, 是否发送)"
            " VALUES ('值班草稿', 'RTF', '{\\rtf1 x}', '0101', 'GW002', '0002', '2025-05-01', ?, 1, 0)"_s,
            {flow}, u"UniqueID"_s);
        db().exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅) VALUES (?, '0102', 'GW003', 1, 1, 0),"
                  " (?, '0101', 'GW001', 2, 1, 0)"_s,
                  {id, id});
        auto desk = openDesk(u"0002"_s, u"王芳"_s);
        documents::FolderListModel& drafts = desk->folders().model(FolderList::Drafts);
        desk->folders().showFolder(FolderList::Drafts);
        settle();
        QCOMPARE(drafts.rows().size(), 1);
        int col = drafts.design().firstButton;
        while (drafts.panel().grid()->textMatrix(1, col) != word)
            ++col;
        db_.messages().answers << platform::Answer::Yes << platform::Answer::Ok;
        drafts.click(1, col);
        settle();
        QCOMPARE(back(u"SELECT 岗位, 顺序, COALESCE(CzyDH, '-'), COALESCE(updatedate, '-') FROM XZ文件流转情况"
                      " WHERE 文件ID = ? ORDER BY 顺序"_s,
                      {id}),
                 delivered);
        QCOMPARE(back(u"SELECT 是否发送, (SELECT COUNT(*) FROM XZ文件流转路径 WHERE 文件ID = d.UniqueID) FROM XZ文件记录 d"
                      " WHERE UniqueID = ?"_s,
                      {id}),
                 left);
        QVERIFY(drafts.rows().isEmpty());
        QVERIFY(!db_.messages().shown.isEmpty());
        QCOMPARE(db_.messages().shown.first().text, box);
        QCOMPARE(db_.messages().shown.first().title, boxTitle);
    }

    // The boxes an answer shows: a refusal the user can mend is a hint titled
    // "提示"; a document withdrawn or ended meanwhile gets a plain box with the
    // program's title, the same withdrawal text either way.
    void answerBoxes_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("meanwhile");   // written to the document before the click
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        const QString ended = u"UPDATE XZ文件记录 SET 是否结束 = 1, 结束日期 = '2025-03-27 10:00:00' WHERE UniqueID = ?"_s;
        const QString withdrawn = u"UPDATE XZ文件记录 SET 撤销日期 = '2025-03-27 10:00:00' WHERE UniqueID = ?"_s;
        QTest::newRow("refused without a reason") << 78 << QString() << QString() << u"回复内容不能为空"_s
                                                  << int(platform::Icon::Information) << u"提示"_s;
        QTest::newRow("agreed after the end") << 79 << u"同意"_s << ended
                                              << u"对不起，拟稿人已经撤回这个文件，无需再审批这个文件。"_s
                                              << int(platform::Icon::None) << platform::programTitle();
        QTest::newRow("refused after the end") << 78 << u"不同意"_s << ended
                                               << u"对不起，拟稿人已经撤回这个文件，无需再审批这个文件。"_s
                                               << int(platform::Icon::None) << platform::programTitle();
        QTest::newRow("agreed after withdrawal") << 79 << u"同意"_s << withdrawn
                                                 << u"对不起，拟稿人已经撤回这个文件，无需再审批这个文件。"_s
                                                 << int(platform::Icon::None) << platform::programTitle();
    }
    void answerBoxes()
    {
        QFETCH(int, action);
        QFETCH(QString, reply);
        QFETCH(QString, meanwhile);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(QString, title);
        const qint64 id = documentNumbered(u"总办202503-0003"_s);
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        answerWith(v, reply);
        if (!meanwhile.isEmpty())
            db().exec(meanwhile, {id});
        db_.messages().answers << platform::Answer::Ok;
        clickAction(v, action);
        QCOMPARE(db_.messages().shown.size(), 1);
        const platform::Message& m = db_.messages().shown.first();
        QCOMPARE(m.text, text);
        QCOMPARE(int(m.icon), icon);
        QCOMPARE(m.title, title);
        QCOMPARE(m.buttons, platform::Buttons::Ok);
    }

    // The custom-path panel offers the user's own paths as the desk read
    // them when it loaded: one saved in the drafting box since then is not
    // offered until the desk is opened again.
    void customPathsAreReadWhenTheDeskLoads()
    {
        db().exec(u"INSERT INTO XZ自定义流转路径设置 (工号, 路径名称, 单级) VALUES ('0003', '财务复核', 0)"_s);
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        db().exec(u"INSERT INTO XZ自定义流转路径设置 (工号, 路径名称, 单级) VALUES ('0003', '后来保存的', 0)"_s);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        const auto offered = [&] {
            clickAction(v, 76);   // 流转环节
            QWidget* route = desk->findChild<QWidget*>(u"Picture6(4)"_s);
            QLabel* add = route && route->isVisible() ? route->findChild<QLabel*>(u"Label1(82)"_s) : nullptr;
            if (!add || !add->isVisible())
                return QStringList{u"no 添加环节 on the routing panel"_s};
            QTest::mouseClick(add, Qt::LeftButton);   // 添加环节
            settle();
            QWidget* chooser = desk->findChild<QWidget*>(u"Picture22"_s);
            QLabel* custom = chooser->findChild<QLabel*>(u"Label1(119)"_s);
            QTest::mouseClick(custom, Qt::LeftButton);
            settle();
            QWidget* panel = desk->findChild<QWidget*>(u"Picture6(7)"_s);
            QStringList names;
            if (!panel || !panel->isVisible())
                return names;
            const QListWidget* list = panel->findChild<QListWidget*>(u"List1"_s);
            for (int i = 0; i < list->count(); ++i)
                names << list->item(i)->text();
            return names;
        };
        QCOMPARE(offered(), QStringList{u"财务复核"_s});
        QCOMPARE(offered(), QStringList{u"财务复核"_s});
        desk.reset();
        desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        v = desk->viewers().viewer(ViewerKind::Main);
        QCOMPARE(offered(), (QStringList{u"财务复核"_s, u"后来保存的"_s}));
    }

    // The processing view's bar: 正文, 附件, the reply kind, 流转环节, 审阅情况,
    // 打印 and 返回, in that order. Steps are added and deleted on the routing
    // panel 流转环节 shows; an approval still waiting is neither forwarded nor
    // drafted against from the view.
    void theProcessingBarHoldsItsOwnCaptions()
    {
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        QWidget* route = desk->findChild<QWidget*>(u"Picture6(4)"_s);
        for (QLabel* label : v->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(v) || (route && route->isAncestorOf(label)))
                continue;
            for (const QString& gone : {u"添加环节"_s, u"删除环节"_s, u"转(下)发"_s, u"关联起草"_s})
                QVERIFY2(label->text() != gone, qPrintable(label->objectName() + u" offers "_s + gone));
        }
        const QList<std::pair<int, QString>> bar{{14, u"正文"_s},     {52, u"附件"_s},     {53, u"审批"_s},
                                                 {76, u"流转环节"_s}, {77, u"审阅情况"_s}, {51, u"打印"_s},
                                                 {6, u"返回"_s}};
        int left = -1;
        for (const auto& [index, text] : bar) {
            QLabel* caption = v->findChild<QLabel*>(u"Label1(%1)"_s.arg(index));
            QVERIFY2(caption && caption->isVisible(), qPrintable(text));
            QCOMPARE(caption->text(), text);
            const int x = caption->mapTo(v, QPoint(0, 0)).x();
            QVERIFY2(x > left, qPrintable(text + u" out of order"_s));
            left = x;
        }
        clickAction(v, 76);
        route = desk->findChild<QWidget*>(u"Picture6(4)"_s);
        QVERIFY(route && route->isVisible());
        for (const QString& name : {u"Label1(82)"_s, u"Label1(83)"_s}) {
            QLabel* caption = route->findChild<QLabel*>(name);
            QVERIFY2(caption && caption->isVisible(), qPrintable(name));
        }
        clickAction(v, 6);
        QVERIFY(!v->isVisible());
    }

    // A refusal without a reason is refused and the view stays; nothing is written.
    void refusalNeedsAReason()
    {
        const qint64 id = documentNumbered(u"总办202503-0003"_s);
        auto desk = openDesk(u"0003"_s, u"李娜"_s);
        desk->listPanel(DeskList::Approvals)->grid()->setRow(1);
        desk->openListRow(DeskList::Approvals, 1);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        answerWith(v, QString());
        clickAction(v, 78);
        QCOMPARE(db_.messages().texts(), QStringList{documents::texts::replyRequired});
        QVERIFY(v->isVisible());
        QCOMPARE(back(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NOT NULL"_s, {id}),
                 QStringList{u"0"_s});
    }

    // 王芳 (0002) keeps the company seal: agreeing on the seal step of the
    // finance request stamps it and ends it, in the approval's transaction.
    void sealKeeperAgrees()
    {
        const qint64 id = documentNumbered(u"财务202503-0001"_s);
        db().exec(u"UPDATE XZ文件记录 SET 印章名称 = '公司公章' WHERE UniqueID = ?"_s, {id});
        auto desk = openDesk(u"0002"_s, u"王芳"_s);
        const QList<documents::DocumentRow>& rows = desk->state().rows(DeskList::Approvals);
        int at = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].DocumentId == id)
                at = i;
        QVERIFY(at >= 0);
        QVERIFY(desk->viewers().openFromDesk(DeskList::Approvals, rows[at], at));
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QCOMPARE(v->Label1(53)->text(), u"盖章"_s);
        answerWith(v, u"已盖章"_s);
        QVERIFY(!v->Label1(80)->isVisible());
        clickAction(v, 79);
        QCOMPARE(back(u"SELECT 回复内容, 是否同意, 拒绝盖章 FROM XZ文件流转情况 WHERE 文件ID = ? AND 盖章环节 = 1"_s, {id}),
                 QStringList{u"已盖章|1|0"_s});
        QCOMPARE(back(u"SELECT 是否结束, 是否同意, 盖章人, 盖章日期 IS NOT NULL FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}),
                 QStringList{u"1|1|0002|1"_s});
        QVERIFY(!v->isVisible());
        for (const documents::DocumentRow& r : desk->state().rows(DeskList::Approvals))
            QVERIFY(r.DocumentId != id);
    }

    // A finished document opened from 流转完成文件 is marked looked at and
    // leaves that list.
    void finishedOpensFromItsFolder()
    {
        const qint64 id = documentNumbered(u"总办202503-0001"_s);
        db().exec(u"UPDATE XZ文件记录 SET 是否结束 = 1, 结束日期 = '2025-03-28 10:00:00' WHERE UniqueID = ?"_s, {id});
        auto desk = openDesk(u"0002"_s, u"王芳"_s);
        desk->folders().发件箱刷新();
        documents::FolderListModel& finished = desk->folders().model(FolderList::Finished);
        documents::DocumentViewer* v = openFromFolder(*desk, finished, id);
        QVERIFY(v);
        QCOMPARE(v->documentId(), id);
        QCOMPARE(back(u"SELECT 查阅日期 IS NOT NULL FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}), QStringList{u"1"_s});
        for (const documents::DocumentRow& r : finished.rows())
            QVERIFY(r.DocumentId != id);
    }

    // 王芳 withdraws her request from the sent box: marked withdrawn and
    // ended, the pending row gone, the view closed.
    void withdrawFromTheSentBox()
    {
        const qint64 id = documentNumbered(u"总办202503-0003"_s);
        auto desk = openDesk(u"0002"_s, u"王芳"_s);
        desk->folders().发件箱刷新();
        documents::FolderListModel& sent = desk->folders().model(FolderList::AllSent);
        documents::DocumentViewer* v = openFromFolder(*desk, sent, id);
        QVERIFY(v);
        QLabel* withdraw = v->actionBar()->action(1002);
        QVERIFY(withdraw->isVisibleTo(v));
        db_.messages().answers << platform::Answer::Yes << platform::Answer::Ok;
        clickAction(v, 1002);
        QCOMPARE(back(u"SELECT 撤销, 是否结束, 撤销日期 IS NOT NULL FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}),
                 QStringList{u"1|1|1"_s});
        QCOMPARE(back(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NULL"_s, {id}),
                 QStringList{u"0"_s});
        QVERIFY(!v->isVisible());
    }

    // 王芳 finds her announcement in 发件箱 by 文件查询; 杨磊 answered it and
    // the demo's "文件撤回" allows withdrawal only while nothing is answered,
    // which the search results do not look at: the withdrawal runs, the
    // answered row stays, and the word comes once the view is put away and
    // both the sent box and the search show the document withdrawn.
    void withdrawFromTheSearchWhateverTheSetting()
    {
        const qint64 id = documentNumbered(u"总办202503-0002"_s);
        QCOMPARE(back(u"SELECT 值 FROM 系统设置表 WHERE 名称 = '文件撤回' COLLATE BINARY"_s), QStringList{u"1"_s});
        QCOMPARE(back(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NOT NULL"_s, {id}),
                 QStringList{u"1"_s});
        auto desk = openDesk(u"0002"_s, u"王芳"_s);
        documents::DeskSearchView& search = searchFolder(*desk, u"Option1(1)"_s);   // 发件箱
        QVERIFY(search.findChild<QAbstractButton*>(u"Option1(1)"_s)->isChecked());
        const auto rowOf = [](const documents::FolderListModel& model, qint64 document) {
            const QList<documents::DocumentRow>& rows = model.rows();
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].DocumentId == document)
                    return i;
            return -1;
        };
        const int found = rowOf(search.model(), id);
        QVERIFY(found >= 0);
        testing::drive::clickCell(search.resultsPanel()->grid(), found + 1, search.model().design().firstButton);
        settle();
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Folder);
        QVERIFY(v->isVisible());
        QCOMPARE(v->documentId(), id);
        // What the user sees as the word comes.
        QStringList atTheWord;
        db_.messages().answers << platform::Answer::Yes;
        db_.messages().answering = [&](const platform::Message& m) {
            const int inSearch = rowOf(search.model(), id);
            const documents::FolderListModel& sent = desk->folders().model(FolderList::AllSent);
            const int inSent = rowOf(sent, id);
            atTheWord << m.text
                      << u"view %1, search %2, sent box %3"_s.arg(v->isVisible() ? u"shown"_s : u"hidden"_s)
                             .arg(inSearch < 0 ? u"-"_s : QString::number(search.model().rows()[inSearch].Withdrawn))
                             .arg(inSent < 0 ? u"-"_s : QString::number(sent.rows()[inSent].Withdrawn));
            return platform::Answer::Ok;
        };
        clickAction(v, 1002);
        QCOMPARE(back(u"SELECT 撤销, 是否结束, 撤销日期 IS NOT NULL, 结束日期 IS NOT NULL FROM XZ文件记录 WHERE UniqueID = ?"_s,
                      {id}),
                 QStringList{u"1|1|1|1"_s});
        QCOMPARE(back(u"SELECT 岗位 || ':' || (回复日期 IS NOT NULL) FROM XZ文件流转情况 WHERE 文件ID = ?"_s, {id}),
                 QStringList{u"GW006:1"_s});
        QCOMPARE(atTheWord, (QStringList{u"《关于启用新版办公系统的公告》这个文件已撤销"_s,
                                         u"view hidden, search 1, sent box 1"_s}));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDeskDocumentActions)
#include "test_DeskDocumentActions.moc"
