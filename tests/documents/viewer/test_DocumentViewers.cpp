/*
 * Opens documents in the viewers from desk lists, folder lists and searches, then reads the
 * outcome back from the widgets, the database and the files written to disk. A case first adds its
 * documents and delivery steps, then builds a desk, either a bare parent widget with a
 * DocumentViewers on it or the whole frmXZQuenlor window, and opens from there. Messages, file
 * dialogs, the shell and the HTML body views are recorded by the test database object; answers are
 * queued and old records cleared before the action under check.
 */
#include "documents/desk/DeskListPanel.h"
#include "documents/viewer/DocumentViewers.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/drafting/WordRevision.h"
#include "platform/bodies/BodyView.h"
#include "platform/db/Db.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/bodies/RichTextEdit.h"
#include "platform/desktop/StoredFile.h"
#include "shell/Session.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include "documents/PythonHtmlReader.h"
#include "documents/ReadBack.h"
#include "documents/ViewerFixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using documents::DeskList;
using documents::DocumentRow;
using documents::DocumentViewers;
using documents::FolderList;
using documents::SearchScope;
using documents::ViewerKind;

namespace {

// A small but complete rich-text body. Its plain text is just "Rich body", which the checks
// compare, so control words left in the shown text would be noticed.
const QString viewerRtf = u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n\\viewkind4\\pard Rich body\r\n}"_s;

// A file that cannot be opened reads as empty, the same as an empty file, so checks compare with
// content that is not empty.
QByteArray viewerFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// On the demo organisation, 张伟 (0001) at GW001 opening documents.
class TestDocumentViewers : public QObject {
    Q_OBJECT
    testing::TestDb db_;
    platform::Db& db() { return db_.db(); }
    // Each result row comes back as one string with its columns joined by a bar, for example
    // 1|张伟|0001.
    QStringList back(const QString& sql, const QList<qint64>& values) { return testsupport::readBack(db(), sql, values); }

    // Stores a document drafted by 0002 at GW002 and returns its id. The flags are put into the
    // statement as SQL text and must be three values in the order 是否通知, 是否公告, 审批文件; the default
    // makes an approval document. The body is bound twice, as 文件内容 and as 文件修改内容. The number is V-
    // plus the count of documents so far, which keeps numbers apart as long as a case deletes
    // none.
    qint64 addDocument(const QString& kind, const QString& body, const QString& flags = u"0, 0, 1"_s,
                       const QString& flow = u"多级"_s)
    {
        return db().insert(u"INSERT INTO XZ文件记录 (编号, 文件标题, 模板类型, 文件内容, 文件修改内容, 部门, 岗位, 拟稿人, 发送日期,"
                           " 紧急程度, 流转类型, 允许修改, 是否通知, 是否公告, 审批文件) VALUES ('V-' || (SELECT COUNT(*) FROM XZ文件记录), '查看的文件', ?, ?, ?, '0101',"
                           " 'GW002', '0002', '2025-05-01 09:00:00', '急', ?, 1, "_s
                               + flags + u")"_s,
                           {kind, body, body, flow}, u"UniqueID"_s);
    }
    // Adds one delivery row for a post and returns its id. Without a reply date the step is still
    // waiting. The cases give a seal step the order -1 together with the seal flag, and that pair
    // should be kept in new ones.
    qint64 addStep(qint64 doc, const QString& post, int order, int main = 1, int added = 0, int seal = 0,
                   const QVariant& replyDate = {}, const QVariant& reply = {})
    {
        return testsupport::addViewerStep(db(), doc, post, order, main, added, seal, replyDate, reply);
    }
    // The step must exist, as the result is dereferenced unchecked. The row is a copy taken now,
    // for the user signed in at this moment; later updates in the database don't reach it.
    DocumentRow rowOf(qint64 step)
    {
        return *documents::DocumentViewerService(db(), db_.session().user).deliveryRow(step);
    }
    // Members are destroyed in reverse order, so the viewers go before the state and the parent
    // widget they were built with.
    struct Desk {
        QWidget area;
        documents::DeskState state;
        std::unique_ptr<DocumentViewers> viewers;
    };
    // The desk lives on the heap because the viewers get the addresses of its state and area,
    // which must not move when the desk is returned. The area is shown at once, since a child
    // widget counts as visible only when its parents are.
    std::unique_ptr<Desk> openDesk()
    {
        auto d = std::make_unique<Desk>();
        d->area.resize(1000, 700);
        d->state.MyPostsList = {u"GW001"_s};
        d->viewers = std::make_unique<DocumentViewers>(db_.session(), d->state, &d->area);
        d->area.show();
        return d;
    }
    // The opinion page as the last print wrote it.
    QString opinionPageText()
    {
        // The opinion print writes into the HTMLTemplate folder. The print of a rich-text body
        // uses the same file name in the Temp folder, so the two must not be mixed up.
        return platform::decodePageFile(viewerFile(db_.paths().folder(u"HTMLTemplate"_s) + u"/RTFToHtml.Html"_s));
    }
    // Ends the run with the widget's name when it is missing, as the callers use the pointer
    // straight away.
    template <typename T> static T* find(QWidget* w, const QString& name)
    {
        T* child = w->findChild<T*>(name);
        if (!child)
            qFatal("no %s", qPrintable(name));
        return child;
    }

private slots:
    void init()
    {
        db_.reset();
        // Both number and name are set because a read mark stores both. A case that plays another
        // member of staff changes them before it builds its desk.
        db_.session().user.CurrentUserCode = u"0001"_s;
        db_.session().user.CurrentUserName = u"张伟"_s;
    }

    // Opening from a desk list, by list and delivery row: the labels, the
    // seal answer on the action bar, the read mark and the body's permission.
    void deskOpeners_data()
    {
        // The list is the number of a DeskList: 0 in the notice rows, 2 in the approval rows and 3
        // in the circulation row.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("flags");   // 是否通知, 是否公告, 审批文件
        QTest::addColumn<int>("main");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("seal");
        QTest::addColumn<bool>("answeredAndRead");
        // The third text is the tag that also settles the body's permission: the check below
        // expects the body locked where it is 0, which here is the approval sent as a copy.
        QTest::addColumn<QStringList>("labels");   // Label1(66), Label1(53), Label1(73).Tag
        QTest::addColumn<bool>("stepTabs");
        // The mark is the read flag, the reader's name and his number. Opening a notice leaves
        // 1|张伟|0001; the approval and circulation rows stay unread with both names empty, hence
        // 0||.
        QTest::addColumn<QString>("readMark");
        QTest::newRow("notice, main recipient") << 0 << u"1, 0, 0"_s << 1 << 0 << 0 << false
                                                << QStringList{u"需要回复"_s, u"回复"_s, u"1"_s} << true << u"1|张伟|0001"_s;
        QTest::newRow("notice answered and read") << 0 << u"1, 0, 0"_s << 1 << 0 << 0 << true
                                                  << QStringList{u"需要回复"_s, u"查看回复"_s, u"1"_s} << true
                                                  << u"1|张伟|0001"_s;
        QTest::newRow("approval, main recipient") << 2 << u"0, 0, 1"_s << 1 << 0 << 0 << false
                                                  << QStringList{u"需要审批"_s, u"审批"_s, u"1"_s} << true << u"0||"_s;
        QTest::newRow("approval, copy") << 2 << u"0, 0, 1"_s << 0 << 0 << 0 << false
                                        << QStringList{u"回复意见"_s, u"阅处"_s, u"0"_s} << true << u"0||"_s;
        QTest::newRow("seal step") << 2 << u"0, 0, 1"_s << 1 << 0 << 1 << false
                                   << QStringList{u"盖章审批"_s, u"盖章"_s, u"1"_s} << true << u"0||"_s;
        QTest::newRow("circulation, added step") << 3 << u"0, 0, 0"_s << 1 << 1 << 0 << false
                                                 << QStringList{u"回复建议"_s, u"阅处"_s, u"1"_s} << false << u"0||"_s;
    }
    void deskOpeners()
    {
        QFETCH(int, list);
        QFETCH(QString, flags);
        QFETCH(int, main);
        QFETCH(int, added);
        QFETCH(int, seal);
        QFETCH(bool, answeredAndRead);
        QFETCH(QStringList, labels);
        QFETCH(bool, stepTabs);
        QFETCH(QString, readMark);
        const qint64 id = addDocument(u"RTF"_s, viewerRtf, flags);
        const qint64 step = addStep(id, u"GW001"_s, seal ? -1 : 1, main, added, seal,
                                    answeredAndRead ? QVariant(u"2025-05-02 09:00:00"_s) : QVariant());
        DocumentRow row = rowOf(step);
        // This changes the copied row alone, as if the desk list had been loaded with the row
        // already read.
        row.IsRead = answeredAndRead ? 1 : 0;
        auto desk = openDesk();
        QVERIFY(desk->viewers->openFromDesk(DeskList(list), row, 4));
        documents::DocumentViewer* v = desk->viewers->viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        // The tag is the list, the document id and the row index, separated by bars. Cutting off
        // the first field leaves for instance 57|4, where 4 is the index given to openFromDesk.
        QCOMPARE(v->Tag.section(u'|', 1), QString::number(id) + u"|4"_s);
        QCOMPARE(v->header(0)->text(), u"查看的文件"_s);
        QCOMPARE((QStringList{v->Label1(66)->text(), v->Label1(53)->text(), v->Label1(73)->property("Tag").toString()}),
                 labels);
        // The answer panels and the review status open by the reply-kind
        // caption, not with the document.
        QVERIFY(!v->replyPanel()->isVisibleTo(v));
        QVERIFY(!v->approvalPanel()->isVisibleTo(v));
        QVERIFY(!v->reviewStatusPanel()->isVisibleTo(v));
        // isVisibleTo asks whether the label would show within the viewer, so the state of windows
        // further up plays no part.
        QCOMPARE(v->Label1(76)->isVisibleTo(v), stepTabs);
        QCOMPARE(v->richTextBox()->toPlainText().trimmed(), u"Rich body"_s);
        QCOMPARE(v->richTextBox()->Locked(), labels.at(2) == u"0"_s);
        QCOMPARE(back(u"SELECT 是否查阅, COALESCE(查阅人, ''), COALESCE(查阅人工号, '') FROM XZ文件流转情况 WHERE UniqueID = ?"_s,
                      {step}),
                 QStringList{readMark});
    }

    // On the desk of 李娜 (0003), the demo's rich-text request and HTML
    // contact sheet: a click on a row's action word opens it.
    void deskActionWordOpens()
    {
        db_.session().user.CurrentUserCode = u"0003"_s;
        db_.session().user.CurrentUserName = u"李娜"_s;
        documents::frmXZQuenlor desk(db_.session());
        desk.resize(1200, 800);
        desk.show();
        desk.Form_Activate();
        platform::FlexGrid* grid = desk.listPanel(DeskList::Approvals)->grid();
        // Row 0 is the heading, so the documents start at row 1.
        QStringList titles;
        for (int r = 1; r < grid->rows(); ++r)
            titles << grid->textMatrix(r, 3);
        QCOMPARE(titles, (QStringList{u"关于调整物业服务中心节假日值班制度的请示"_s}));
        grid->setRow(1);
        // The action word stands in the last column but one, and the grid's current cell is set
        // before the handler is called, as a real click would do.
        grid->setCol(grid->cols() - 2);
        desk.listGridClick(DeskList::Approvals, 1, grid->cols() - 2);
        documents::DocumentViewer* v = desk.viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        QCOMPARE(v->header(0)->text(), titles.value(0));
        QVERIFY(v->richTextBox()->toPlainText().contains(u"妥否，请批示。"_s));
        QCOMPARE(v->Label1(74)->text(), u"1件"_s);

        platform::FlexGrid* circulation = desk.listPanel(DeskList::Circulations)->grid();
        // One circulation plus the heading row.
        QCOMPARE(circulation->rows(), 2);
        circulation->setRow(1);
        desk.openListRow(DeskList::Circulations, 1);
        QVERIFY(db_.bodyViews().last()->markup.contains(u"fileimg/demo_xfbs.png"_s));
        // The markup only refers to the picture, so the file itself must lie in the template
        // folder too; the four bytes compared are the start of the PNG signature.
        QVERIFY(viewerFile(db_.paths().folder(u"HTMLTemplate"_s) + u"/fileimg/demo_xfbs.png"_s).startsWith("\x89PNG"));
    }

    // The demo desk of a user at 1024 x 700, the document of `number` opened
    // by a click on its action word in a desk list.
    std::unique_ptr<documents::frmXZQuenlor> openFromApprovals(const QString& code, const QString& name,
                                                               const QString& number,
                                                               DeskList list = DeskList::Approvals)
    {
        // The user is set before the desk is built, so that its lists are read for him. The
        // document is found by its number in column 2 and opened by clicking its action word. If
        // the number is not listed, no click happens and the desk comes back with nothing opened,
        // which the callers notice when they check that the viewer is visible.
        db_.session().user.CurrentUserCode = code;
        db_.session().user.CurrentUserName = name;
        auto desk = std::make_unique<documents::frmXZQuenlor>(db_.session());
        if (!testing::drive::showAt(*desk, 1024, 700))
            qFatal("the desk is not on the screen");
        desk->Form_Activate();
        platform::FlexGrid* grid = desk->listPanel(list)->grid();
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 2) == number)
                testing::drive::clickCell(grid, r, grid->cols() - 2);
        return desk;
    }
    qint64 demoDocument(const QString& number)
    {
        // The demo's documents are looked up by number, so no case depends on the ids the demo
        // data happens to get.
        return db().scalar(u"SELECT UniqueID FROM XZ文件记录 WHERE 编号 = ?"_s, {number}).toLongLong();
    }

    // 王芳 (0002) keeps the company seal and opens 财务202503-0001 from its
    // seal step: the internal review (统一回复) at step 1, not public, is
    // listed for her; its twenty-line opinion makes its row as high as its
    // lines, and a double click on it lays Text6 over the cell with the
    // whole text, as far as the cell is in view.
    void sealKeeperReadsAnInternalReviewWhole()
    {
        QStringList lines;
        for (int i = 1; i <= 20; ++i)
            lines << u"第%1行：费用执行情况核对意见"_s.arg(i);
        // The added step goes in at order 1 with its reply and date, and the update after it makes
        // it an internal review that is not public. Both happen before the desk is opened, so the
        // viewer finds the review when it lists the opinions.
        const qint64 review = addStep(demoDocument(u"财务202503-0001"_s), u"GW008"_s, 1, 1, 1, 0,
                                      u"2025-03-19 10:00:00"_s, lines.join(u"\r\n"_s));
        db().exec(u"UPDATE XZ文件流转情况 SET 统一回复 = 1, 公开 = 0, CzyDH = '0001' WHERE UniqueID = ?"_s, {review});
        const auto desk = openFromApprovals(u"0002"_s, u"王芳"_s, u"财务202503-0001"_s);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        QCOMPARE(v->Label1(53)->text(), u"盖章"_s);
        QTest::mouseClick(v->Label1(77), Qt::LeftButton);
        platform::FlexGrid* grid = v->opinionGrid();
        QVERIFY(grid->isVisible());
        // -1 stands for not found. As row 0 is the heading, a real hit is above 0.
        int line = -1;
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 2).startsWith(lines.first()))
                line = r;
        QVERIFY2(line > 0, "the internal review is not listed");
        // Both heights are in twips: the row must be at least as high as the wrapped text of
        // column 2 needs.
        QVERIFY2(grid->rowHeight(line) >= grid->wrappedHeight(line, 2),
                 qPrintable(u"%1 < %2 twips"_s.arg(grid->rowHeight(line)).arg(grid->wrappedHeight(line, 2))));

        auto* box = v->findChild<QTextEdit*>(u"Text6"_s);
        QVERIFY2(box, "the viewer has no Text6");
        // A double click in the reviewer's column must leave the box hidden; only the opinion
        // column opens it.
        testing::drive::clickCell(grid, line, 1, true);
        QVERIFY(!box->isVisible());
        testing::drive::clickCell(grid, line, 2, true);
        QVERIFY(box->isVisible());
        // The text was stored with CR LF, so any CR is dropped before it is split into the twenty
        // lines.
        QCOMPARE(box->toPlainText().remove(u'\r').split(u'\n'), lines);
        // The row may be higher than the visible grid, so the cell is cut to the viewport first.
        // Box and grid may have different parents, so both rectangles are compared in screen
        // coordinates.
        const QRect cell = grid->visualRect(grid->model()->index(line, 2)) & grid->viewport()->rect();
        QCOMPARE(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()),
                 QRect(grid->viewport()->mapToGlobal(cell.topLeft()), cell.size()));
        // Its last line scrolls into the box.
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        // With the scroll bar at its maximum, the text block four pixels above the lower edge must
        // be the last line; otherwise part of the opinion could not be reached.
        QCOMPARE(box->cursorForPosition(QPoint(4, box->viewport()->height() - 4)).block().text().remove(u'\r'),
                 lines.last());
        testing::drive::clickCell(grid, line, 1);
        QVERIFY(!box->isVisible());
    }

    // 张伟 (0001) opens 阳光202503-0001, whose related document is
    // 财务202503-0001 with its kind never stored: 关联文件 shows its body as
    // rich text, not its RTF source.
    void relatedDocumentOfNoKindIsRichText()
    {
        const qint64 related = demoDocument(u"财务202503-0001"_s);
        // The kind is removed and the relation set before the desk opens, so the viewer meets a
        // document whose format it has to settle without a stored kind.
        db().exec(u"UPDATE XZ文件记录 SET 模板类型 = NULL WHERE UniqueID = ?"_s, {related});
        db().exec(u"UPDATE XZ文件记录 SET 关联文件ID = ? WHERE 编号 = '阳光202503-0001'"_s, {related});
        const auto desk = openFromApprovals(u"0001"_s, u"张伟"_s, u"阳光202503-0001"_s);
        documents::DocumentViewer* main = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(main->isVisible());
        QTest::mouseClick(main->Label1(70), Qt::LeftButton);
        documents::DocumentViewer* rel = desk->viewers().viewer(ViewerKind::Related);
        QVERIFY(rel->isVisible());
        QCOMPARE(rel->header(0)->text(), u"关于2025年第一季度费用预算执行情况的报告"_s);
        QCOMPARE(rel->bodyFormat(), u"RTF"_s);
        // The format name alone would not show which page of the stack is in front, so the current
        // widget is checked as well.
        QCOMPARE(static_cast<QStackedWidget*>(rel->bodyArea())->currentWidget(), rel->richTextBox());
        const QString shown = rel->richTextBox()->toPlainText();
        QVERIFY(!shown.trimmed().isEmpty());
        // rtf1 stands at the head of the RTF source, so finding it in the shown text would mean
        // the source was put up as plain text.
        QVERIFY2(!shown.contains(u"rtf1"_s), qPrintable(shown.left(80)));
        // The source must not have gone to an HTML view either. An entry may be null when its view
        // is already gone, so that is tested first.
        for (const auto& view : db_.bodyViews().views)
            QVERIFY(!view || !view->markup.contains(u"rtf1"_s));
    }

    // 张伟 (0001) reads the demo's work contact sheet 工程202503-0003 and
    // keeps a reply without answering: the box that says so has an OK
    // button and no icon.
    void keptReplyIsToldInABareBox()
    {
        const auto desk = openFromApprovals(u"0001"_s, u"张伟"_s, u"工程202503-0003"_s, DeskList::Circulations);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        QTest::mouseClick(v->Label1(53), Qt::LeftButton);
        QVERIFY(v->replyBox()->isVisible());
        // The click gives the box the focus, as a user would, before the keys are typed.
        QTest::mouseClick(v->replyBox()->viewport(), Qt::LeftButton);
        QTest::keyClicks(v->replyBox(), u"OK"_s);
        // Cleared so that the first message read below is the one about the kept reply.
        db_.messages().clear();
        QTest::mouseClick(v->Label1(87), Qt::LeftButton);
        QCOMPARE(db_.messages().texts(), QStringList{v->Label1(9)->text() + u"已经保存"_s});
        const platform::Message& told = db_.messages().shown.first();
        QCOMPARE(told.icon, platform::Icon::None);
        QCOMPARE(told.buttons, platform::Buttons::Ok);
        QVERIFY(told.title.isEmpty() || told.title == platform::programTitle());
    }

    // A reply typed over several lines is kept as every stored text of
    // many lines is, its lines apart by CR LF, and the box then holds no
    // typed opinion.
    void aReplyOfSeveralLinesIsKeptWithItsLineEnds_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two lines") << QStringList{u"已阅。"_s, u"请各部门配合。"_s};
        QTest::newRow("five lines") << QStringList{u"一、同意。"_s, u"二、请工程部核实。"_s, u"三、请财务部备案。"_s,
                                                   u"四、月底前完成。"_s, u"五、报总经理办公室。"_s};
    }
    void aReplyOfSeveralLinesIsKeptWithItsLineEnds()
    {
        QFETCH(QStringList, lines);
        const auto desk = openFromApprovals(u"0001"_s, u"张伟"_s, u"工程202503-0003"_s, DeskList::Circulations);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        QTest::mouseClick(v->Label1(53), Qt::LeftButton);
        QTest::mouseClick(v->replyBox()->viewport(), Qt::LeftButton);
        for (int i = 0; i < lines.size(); ++i) {
            // Return goes between lines and not after the last, so two typed lines give one line
            // break and no empty line at the end.
            if (i > 0)
                QTest::keyClick(v->replyBox(), Qt::Key_Return);
            testing::drive::typeAtFocus(lines[i]);
        }
        db_.messages().clear();
        QTest::mouseClick(v->Label1(87), Qt::LeftButton);
        // The row is read by document and post, so the comparison also expects a single delivery
        // to GW001.
        QCOMPARE(back(u"SELECT 回复内容 FROM XZ文件流转情况 WHERE 文件ID = ? AND 岗位 = 'GW001' COLLATE BINARY"_s,
                      {demoDocument(u"工程202503-0003"_s)}),
                 QStringList{lines.join(u"\r\n"_s)});
        // Once stored, the text in the box no longer counts as typed. A comparison of the box's LF
        // text with the stored CR LF text as they stand would find a difference here.
        QVERIFY(!v->opinionTyped());
    }

    // A reply kept with CR LF line ends shows in the box as it was kept:
    // with nothing typed the viewer holds no typed opinion, and Esc asks
    // nothing before the viewer goes.
    void aKeptReplyShownIsNoTypedOpinion()
    {
        // Stored before the desk opens, with CR LF, so the viewer loads it as an earlier reply.
        db().exec(u"UPDATE XZ文件流转情况 SET 回复内容 = ? WHERE 文件ID = ? AND 岗位 = 'GW001'"_s,
                  {u"已阅。\r\n请各部门配合。"_s, demoDocument(u"工程202503-0003"_s)});
        const auto desk = openFromApprovals(u"0001"_s, u"张伟"_s, u"工程202503-0003"_s, DeskList::Circulations);
        documents::DocumentViewer* v = desk->viewers().viewer(ViewerKind::Main);
        QVERIFY(v->isVisible());
        // The edit box gives its plain text with LF alone, so the shown text differs from the
        // stored one in its line ends though nobody typed anything.
        QCOMPARE(v->replyBox()->toPlainText(), u"已阅。\n请各部门配合。"_s);
        QVERIFY(!v->opinionTyped());
        db_.messages().clear();
        // The call must return true without a question; the empty message list after it proves
        // that none was asked.
        QVERIFY(v->mayDropTypedOpinion());
        QCOMPARE(db_.messages().texts(), QStringList());
    }

    // A row answered by someone else since the desk was read opens nothing,
    // says so and has the desk refreshed.
    void rowAnsweredMeanwhile()
    {
        const qint64 id = addDocument(u"HTML"_s, u"<p>x</p>"_s, u"1, 0, 0"_s);
        const qint64 step = addStep(id, u"GW001"_s, 1);
        // The order matters: the row is copied while the step is still unanswered, and the update
        // after it plays the other person. The viewers thus get a row the database no longer
        // agrees with.
        const DocumentRow row = rowOf(step);
        db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = GETDATE() WHERE UniqueID = ?"_s, {step});
        auto desk = openDesk();
        int refreshed = 0;
        desk->viewers->onDeskChanged = [&] { ++refreshed; };
        db_.messages().clear();
        QVERIFY(!desk->viewers->openFromDesk(DeskList::Notices, row, 0));
        QCOMPARE(refreshed, 1);
        QCOMPARE(db_.messages().texts(), QStringList{documents::texts::deskRowChanged});
        QVERIFY(!desk->viewers->viewer(ViewerKind::Main)->isVisible());
        // An opened notice would have been marked as read, so the 0 shows that the refusal came
        // before anything was written.
        QCOMPARE(back(u"SELECT 是否查阅 FROM XZ文件流转情况 WHERE UniqueID = ?"_s, {step}), QStringList{u"0"_s});
    }

    // Opening from the folder lists: the panel, the withdraw and re-review
    // captions, and the dates stamped.
    void folderOpeners_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("scope");       // of a search result; -1: none
        // The state is a set of words looked for with contains, so they can be combined freely, as
        // in answered single ended. An empty state is a running document with several levels and
        // one unanswered step.
        QTest::addColumn<QString>("state");   // ended, answered, withdrawn, restricted, single
        QTest::addColumn<int>("panel");       // -1: none
        QTest::addColumn<bool>("withdraw");
        // The %1 in the tag is replaced by the document id at the check, as the id is not known
        // when the table is built.
        QTest::addColumn<QString>("reReview");   // its Tag, empty: hidden
        QTest::addColumn<bool>("lookedAt");
        QTest::newRow("sent, running") << int(FolderList::AllSent) << -1 << u""_s << 1 << true << QString() << false;
        // The same answered state allows the withdrawal in the InCirculation row below; it is the
        // restriction setting that takes it away here.
        QTest::newRow("sent, answered, withdrawal restricted") << int(FolderList::AllSent) << -1 << u"answered restricted"_s << 1
                                                               << false << QString() << false;
        QTest::newRow("sent, ended") << int(FolderList::AllSent) << -1 << u"ended"_s << 1 << false << QString() << false;
        QTest::newRow("in circulation, answered") << int(FolderList::InCirculation) << -1 << u"answered"_s << 1 << true
                                                  << QString() << false;
        QTest::newRow("finished") << int(FolderList::Finished) << -1 << u"ended"_s << 1 << false << QString() << true;
        QTest::newRow("search, sent box") << int(FolderList::SearchResults) << int(SearchScope::SentBox) << u""_s << 1 << true << QString() << true;
        QTest::newRow("search, sent box, withdrawn") << int(FolderList::SearchResults) << int(SearchScope::SentBox) << u"withdrawn"_s << 1 << false
                                                     << QString() << true;
        // A single-level document answered by the user may be reviewed again while it runs. The
        // next row shows the caption gone once the document has ended.
        QTest::newRow("reviewed, single, running") << int(FolderList::Reviewed) << -1 << u"answered single"_s << 1 << false
                                                   << u"已审阅文件信息|0|%1|7"_s << false;
        QTest::newRow("reviewed, single, ended") << int(FolderList::Reviewed) << -1 << u"answered single ended"_s << 1
                                                 << false << QString() << false;
        QTest::newRow("cabinet, last step") << int(FolderList::SearchResults) << int(SearchScope::Cabinet) << u"answered"_s << 1 << false
                                            << u"文件查询信息|0|%1|7"_s << false;
        // Answered by the user at a post he no longer holds: listed, but not to be taken back.
        QTest::newRow("cabinet, former post") << int(FolderList::SearchResults) << int(SearchScope::Cabinet)
                                              << u"answered former"_s << 1 << false << QString() << false;
        // A search on the desk opens the main viewer (0) and not the folder viewer (1). If the
        // step has been answered in the meantime, nothing opens, which is -1 in the next row.
        QTest::newRow("search, desk") << int(FolderList::SearchResults) << int(SearchScope::Desk) << u""_s << 0 << false << QString() << false;
        QTest::newRow("search, desk, answered meanwhile") << int(FolderList::SearchResults) << int(SearchScope::Desk) << u"answered"_s << -1
                                                         << false << QString() << false;
    }
    void folderOpeners()
    {
        QFETCH(int, list);
        QFETCH(int, scope);
        QFETCH(QString, state);
        QFETCH(int, panel);
        QFETCH(bool, withdraw);
        QFETCH(QString, reReview);
        QFETCH(bool, lookedAt);
        const qint64 id = addDocument(u"HTML"_s, u"<p>x</p>"_s, u"0, 0, 1"_s,
                                      state.contains(u"single"_s) ? u"单级"_s : u"多级"_s);
        // For a former post the step sits at GW003, which is not in the desk's post list; the
        // update that follows names 0001 as its reader, and so ties the row to the user.
        const qint64 step = addStep(id, state.contains(u"former"_s) ? u"GW003"_s : u"GW001"_s, 1, 1, 0, 0,
                                    state.contains(u"answered"_s) ? QVariant(u"2025-05-02 09:00:00"_s) : QVariant());
        if (state.contains(u"former"_s))
            db().exec(u"UPDATE XZ文件流转情况 SET 查阅人 = '0001' WHERE UniqueID = ?"_s, {step});
        if (state.contains(u"ended"_s))
            db().exec(u"UPDATE XZ文件记录 SET 是否结束 = 1, 结束日期 = GETDATE() WHERE UniqueID = ?"_s, {id});
        if (state.contains(u"withdrawn"_s))
            db().exec(u"UPDATE XZ文件记录 SET 撤销 = 1 WHERE UniqueID = ?"_s, {id});
        auto desk = openDesk();
        // Written in every row, 1 or 0, so the setting never depends on what the demo data holds,
        // and written before the opening that is checked.
        db().exec(u"UPDATE 系统设置表 SET 值 = ? WHERE 名称 = '文件撤回'"_s,
                  {state.contains(u"restricted"_s) ? u"1"_s : u"0"_s});
        // The user's own deliveries open by the delivery row listed.
        const bool byStep = scope == int(SearchScope::Desk) || scope == int(SearchScope::Cabinet)
            || (scope < 0 && list == int(FolderList::Reviewed));
        // The same parameter takes a step id or a document id, depending on the list. The wrong
        // one could match an unrelated row, as both are plain numbers.
        const qint64 key = byStep ? step : id;
        const std::optional<ViewerKind> opened = scope < 0 ? desk->viewers->openFromFolder(FolderList(list), key, 7)
                                                           : desk->viewers->openFromSearch(SearchScope(scope), key, 7);
        // The optional is flattened to an int so that "nothing opened" can stand in the table as
        // -1.
        QCOMPARE(opened ? int(*opened) : -1, panel);
        if (panel == 1) {
            documents::DocumentViewer* v = desk->viewers->viewer(ViewerKind::Folder);
            // The tag holds the document id even where the opening was asked for by step.
            QCOMPARE(v->Tag, u"%1|7"_s.arg(id));
            QCOMPARE(v->Label1(144)->text(), u"审批文件"_s);
            QCOMPARE(find<QLabel>(v, u"Label2"_s)->isVisibleTo(v), withdraw);
            QLabel* label4 = find<QLabel>(v, u"Label4"_s);
            QCOMPARE(label4->isVisibleTo(v), !reReview.isEmpty());
            if (!reReview.isEmpty())
                QCOMPARE(label4->property("Tag").toString(), reReview.arg(id));
        } else if (panel == 0) {
            QCOMPARE(desk->viewers->viewer(ViewerKind::Main)->Tag, u"查询|%1|7"_s.arg(id));
        }
        // The look-at date is stamped for the finished list and the sent-box searches, and stays
        // empty for the other rows of the table.
        QCOMPARE(back(u"SELECT 查阅日期 IS NOT NULL FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}),
                 QStringList{lookedAt ? u"1"_s : u"0"_s});
    }

    void reviewBackStamped()
    {
        const qint64 id = addDocument(u"HTML"_s, u"<p>x</p>"_s, u"1, 0, 0"_s);
        // The review-back list opens by delivery step, so the step's id is passed below and not
        // the document's.
        const qint64 step = addStep(id, u"GW001"_s, 1, 1, 0, 0, u"2025-05-02 09:00:00"_s);
        auto desk = openDesk();
        QList<FolderList> changed;
        desk->viewers->onListChanged = [&](FolderList l) { changed << l; };
        QCOMPARE(desk->viewers->openFromFolder(FolderList::ReviewBack, step), std::optional(ViewerKind::Folder));
        QCOMPARE(desk->viewers->viewer(ViewerKind::Folder)->Label1(144)->text(), u"通知 (回看文件)"_s);
        QCOMPARE(back(u"SELECT 回看日期 IS NOT NULL FROM XZ文件流转情况 WHERE UniqueID = ?"_s, {step}), QStringList{u"1"_s});
        // One entry in the list means that the change was announced once, and for this list alone.
        QCOMPARE(changed, QList<FolderList>{FolderList::ReviewBack});
    }

    // The keeper's answer stamps the body the main viewer shows.
    void keeperAgreesOnTheViewer()
    {
        // Just the staff number changes here, and the checks at the end read the sealing person by
        // number.
        db_.session().user.CurrentUserCode = u"0002"_s;
        db().exec(u"UPDATE XZ印章设置 SET 文件 = ? WHERE 名称 = '公司公章'"_s, {QByteArray("SEAL")});
        const qint64 id = addDocument(u"RTF"_s, viewerRtf);
        db().exec(u"UPDATE XZ文件记录 SET 印章名称 = '公司公章' WHERE UniqueID = ?"_s, {id});
        const qint64 step = addStep(id, u"GW002"_s, -1, 1, 0, 1);
        auto desk = openDesk();
        // The keeper's post replaces GW001 after the desk is built but before the document is
        // opened, and the answer below takes its posts from the same list.
        desk->state.MyPostsList = {u"GW002"_s};
        QVERIFY(desk->viewers->openFromDesk(DeskList::Approvals, rowOf(step), 0));
        // The answer itself carries the document id and no step, so the opened row has to be the
        // seal step before it is given.
        QCOMPARE(desk->viewers->openedRow()->StepId, step);
        documents::SealAnswer a;
        a.documentId = id;
        a.agree = true;
        a.reply = u"已盖章"_s;
        a.posts = desk->state.MyPostsList;
        desk->viewers->answerSeal(a);
        QCOMPARE(back(u"SELECT 回复内容, 是否同意 FROM XZ文件流转情况 WHERE UniqueID = ?"_s, {step}),
                 QStringList{u"已盖章|1"_s});
        // The document was stored as RTF. After the agreement its kind is HTML, it is ended, and
        // 0002 is recorded as the one who sealed it.
        QCOMPARE(back(u"SELECT 模板类型, 是否结束, 盖章人 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}),
                 QStringList{u"HTML|1|0002"_s});
    }

    // An HTML body with its picture, and a related document shown in its own
    // panel; each panel prints with its own body format.
    void htmlBodyRelatedAndPrints()
    {
        const qint64 related = addDocument(u"RTF"_s, viewerRtf);
        // The related document gets a delivery row because one without any is not shown; the end
        // of this case checks that with another document.
        addStep(related, u"GW003"_s, 1);
        const qint64 id = addDocument(u"HTML"_s, u"<p>表</p><img src=\"fileimg/p.png\">"_s);
        db().exec(u"UPDATE XZ文件记录 SET 关联文件ID = ? WHERE UniqueID = ?"_s, {related, id});
        // The name is stored with a backslash while the markup uses a slash. Both must lead to the
        // same file in the fileimg folder.
        db().exec(u"INSERT INTO XZ文件记录图片 (FileID, ImageName, Image) VALUES (?, 'fileimg\\p.png', ?)"_s,
                  {id, QByteArray("PNGBYTES")});
        const qint64 step = addStep(id, u"GW001"_s, 1);
        auto desk = openDesk();
        QVERIFY(desk->viewers->openFromDesk(DeskList::Approvals, rowOf(step), 0));
        documents::DocumentViewer* main = desk->viewers->viewer(ViewerKind::Main);
        // Taken now, while the main body's view is the last one made, so that the print count
        // further down is read from this view and not from a later one.
        auto* view = db_.bodyViews().last();
        QVERIFY(view);
        QVERIFY(view->markup.contains(u"fileimg/p.png"_s));
        QCOMPARE(viewerFile(db_.paths().folder(u"HTMLTemplate"_s) + u"/fileimg/p.png"_s), QByteArray("PNGBYTES"));
        QVERIFY(main->Label1(70)->isVisibleTo(main));

        main->Label1(70)->property("Tag");
        desk->viewers->相关关联文件显示(related);
        documents::DocumentViewer* rel = desk->viewers->viewer(ViewerKind::Related);
        QVERIFY(rel->isVisible());
        QCOMPARE(rel->header(0)->text(), u"查看的文件"_s);
        QCOMPARE(rel->bodyFormat(), u"RTF"_s);

        // The main viewer still prints its HTML body from its view, not the related document's.
        desk->viewers->正文转HTML(ViewerKind::Main);
        QCOMPARE(view->dialogPrints, 1);
        // The rich-text body is converted to a page in the Temp folder, and no preview may appear
        // for it.
        desk->viewers->正文转HTML(ViewerKind::Related);
        QVERIFY(!desk->viewers->preview()->isVisible());
        const QString printed = QString::fromUtf8(viewerFile(db_.paths().folder(u"Temp"_s) + u"/RTFToHtml.Html"_s));
        QVERIFY(!printed.isEmpty());

        // A related document without delivery rows says so.
        const qint64 lonely = addDocument(u"HTML"_s, u"<p/>"_s);
        db_.messages().clear();
        desk->viewers->相关关联文件显示(lonely);
        // One message for a document with no delivery rows, after the log was cleared.
        QCOMPARE(db_.messages().texts().size(), 1);
    }

    // The opinion sheet: texts escaped, own opinions matched by staff number.
    void opinionSheet_data()
    {
        QTest::addColumn<bool>("ownOnly");
        QTest::addColumn<QStringList>("opinions");
        QTest::newRow("all") << false << QStringList{u"<b>同意</b> & 请办"_s, u"另一个张伟的意见"_s};
        QTest::newRow("own, equal names") << true << QStringList{u"<b>同意</b> & 请办"_s};
    }
    void opinionSheet()
    {
        QFETCH(bool, ownOnly);
        QFETCH(QStringList, opinions);
        // A second 张伟 holds GW003.
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('0099', '张伟')"_s);
        // GW003 now belongs to the second 张伟, so both opinions carry the same name and only the
        // staff number tells them apart.
        db().exec(u"UPDATE 岗位信息new SET 工号 = '0099' WHERE 岗位代号 = 'GW003'"_s);
        const qint64 id = addDocument(u"HTML"_s, u"<p>正文</p>"_s);
        const qint64 mine = addStep(id, u"GW001"_s, 1, 1, 0, 0, u"2025-05-02 09:00:00"_s, u"<b>同意</b> & 请办"_s);
        addStep(id, u"GW003"_s, 2, 1, 0, 0, u"2025-05-03 09:00:00"_s, u"另一个张伟的意见"_s);
        // The user's own row is tied to him by staff number, which is what the ownOnly row of the
        // table depends on.
        db().exec(u"UPDATE XZ文件流转情况 SET 查阅人工号 = '0001' WHERE UniqueID = ?"_s, {mine});
        auto desk = openDesk();
        QCOMPARE(desk->viewers->openFromFolder(FolderList::AllSent, id), std::optional(ViewerKind::Folder));
        desk->viewers->审批意见打印(ViewerKind::Folder, ownOnly);
        QVERIFY(desk->viewers->preview()->isVisible());
        const QString page = opinionPageText();
        // The page is read by an HTML parser. If the opinion was escaped properly, its angle
        // brackets come back as one piece of text; unescaped, the b would be split off as a tag
        // and the whole text would not be found.
        const QStringList events = testsupport::pythonHtmlEvents(page);
        for (const QString& o : opinions)
            QVERIFY2(events.contains(o), qPrintable(events.join(u" ¦ "_s)));
        QVERIFY(!events.contains(u"<b>"_s));
        // The namesake's opinion is present exactly when all opinions are printed.
        QCOMPARE(events.contains(u"另一个张伟的意见"_s), !ownOnly);
        desk->viewers->Command4_Click(1);
        QVERIFY(!desk->viewers->preview()->isVisible());
    }

    // "只打印本人意见" ticked and "打印意见" clicked on the folder view: the rows
    // the user answered, and his row still waiting at a post he holds, print;
    // a namesake's and another post's waiting row do not.
    void ownOpinionsTakeTheWaitingRowAtHisPost()
    {
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('0099', '张伟')"_s);
        db().exec(u"UPDATE 岗位信息new SET 工号 = '0099' WHERE 岗位代号 = 'GW003'"_s);
        const qint64 id = addDocument(u"HTML"_s, u"<p>正文</p>"_s);
        const qint64 mine = addStep(id, u"GW001"_s, 1, 1, 0, 0, u"2025-05-02 09:00:00"_s, u"本人的意见"_s);
        db().exec(u"UPDATE XZ文件流转情况 SET 查阅人工号 = '0001' WHERE UniqueID = ?"_s, {mine});
        addStep(id, u"GW003"_s, 2, 1, 0, 0, u"2025-05-03 09:00:00"_s, u"另一个张伟的意见"_s);
        // Two waiting rows without a reply: this one at GW001, which the user holds, the next at
        // GW003, which he doesn't. Only the first may be printed.
        addStep(id, u"GW001"_s, 3, 0);
        addStep(id, u"GW003"_s, 4, 0);
        auto desk = openDesk();
        QCOMPARE(desk->viewers->openFromFolder(FolderList::AllSent, id), std::optional(ViewerKind::Folder));
        documents::DocumentViewer* v = desk->viewers->viewer(ViewerKind::Folder);
        QTest::mouseClick(find<QCheckBox>(v, u"Check14"_s), Qt::LeftButton);
        QVERIFY(v->ownOpinionsOnly()->isChecked());
        QTest::mouseClick(v->Label1(123), Qt::LeftButton);
        QCOMPARE(db_.messages().texts(), QStringList());
        const QStringList events = testsupport::pythonHtmlEvents(opinionPageText());
        QVERIFY2(events.contains(u"本人的意见"_s), qPrintable(events.join(u" ¦ "_s)));
        // Exactly one waiting entry: 0 would mean his own row was left out, 2 that the other
        // post's row came along.
        QCOMPARE(events.count(u"待阅处"_s), 1);
        QVERIFY(!events.contains(u"另一个张伟的意见"_s));
    }

    // A failure of the opinion print says at which step it stopped, the
    // number in brackets and the description, under the program's title;
    // the preview stays up.
    void opinionPrintFailureNamesItsStep()
    {
        const qint64 id = addDocument(u"HTML"_s, u"<p>正文</p>"_s);
        addStep(id, u"GW001"_s, 1);
        auto desk = openDesk();
        QVERIFY(desk->viewers->openFromFolder(FolderList::AllSent, id));
        // Taking a table away makes the print fail at a known point. It gets its name back right
        // after the click and before the checks, since a failed check leaves the case at once.
        db().exec(u"ALTER TABLE SystemSetup RENAME TO SystemSetup_gone"_s);
        db_.messages().clear();
        QTest::mouseClick(desk->viewers->viewer(ViewerKind::Folder)->Label1(123), Qt::LeftButton);
        db().exec(u"ALTER TABLE SystemSetup_gone RENAME TO SystemSetup"_s);
        QCOMPARE(db_.messages().shown.size(), 1);
        const platform::Message& m = db_.messages().shown.first();
        // The text must begin with step 1, then a number in brackets that may be negative, then at
        // least one character of description, in the shape 1(-5)text.
        QVERIFY2(QRegularExpression(u"^1\\(-?\\d+\\)\\S"_s).match(m.text).hasMatch(), qPrintable(m.text));
        QCOMPARE(m.title, platform::programTitle());
        QVERIFY(desk->viewers->preview()->isVisible());
    }

    // "打印" of a rich-text body prints the converted page from a view that
    // is never shown: no preview comes over the desk.
    void richTextBodyPrintsFromAHiddenView()
    {
        const qint64 id = addDocument(u"RTF"_s, viewerRtf);
        addStep(id, u"GW001"_s, 1);
        auto desk = openDesk();
        QVERIFY(desk->viewers->openFromFolder(FolderList::AllSent, id));
        documents::DocumentViewer* v = desk->viewers->viewer(ViewerKind::Folder);
        QTest::mouseClick(v->Label1(153), Qt::LeftButton);
        QCOMPARE(db_.messages().texts(), QStringList());
        QVERIFY(!desk->viewers->preview()->isVisible());
        const QString page = QDir(db_.paths().folder(u"Temp"_s)).filePath(u"RTFToHtml.Html"_s);
        // The printing view is not handed out, so it is found by the page it was sent to.
        // Canonical paths are compared because the same file may be written in more than one way.
        testing::StringBodyView* printer = nullptr;
        for (const auto& view : db_.bodyViews().views)
            for (const QString& shown : view ? view->navigated : QStringList())
                if (QFileInfo(shown).canonicalFilePath() == QFileInfo(page).canonicalFilePath())
                    printer = view.data();
        QVERIFY(printer);
        // The dialog print must have run once, on a view that stays hidden, with the document
        // still in front of the user.
        QCOMPARE(printer->dialogPrints, 1);
        QVERIFY(!printer->isVisible());
        QVERIFY(v->isVisible());
    }

    // The opinion page of a panel: a rich-text table 25 cm wide (14175 twips)
    // makes the opinion table as wide; on the template page Null particulars
    // print as blanks.
    void opinionPages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("pageTemplate");
        QTest::addColumn<QStringList>("expected");
        // A centimetre is about 567 twips, so 14175 twips are 25 cm; at 15 twips a pixel they are
        // 945 pixels. Both figures must turn up in the page, one as the table's width in pixels
        // and one in centimetres.
        QTest::newRow("wide rich-text table")
            << u"RTF"_s
            << u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n\\viewkind4\\pard A\r\n"
               "\\trowd\\trgaph108\\cellx14175\\pard\\intbl B\\cell\\row\r\n}"_s
            << QString() << QStringList{u"width:945px"_s, u"width:25cm;border-top-style"_s};
        // The title is set to null and the department to a code with no name behind it, so both
        // brackets print empty, while the result still says that the document has not ended.
        QTest::newRow("template, Null particulars") << u"HTML"_s << u"<p/>"_s
                                                    << u"<p>[《文件标题》][《部门》][《结果》]</p>《审阅意见》"_s
                                                    << QStringList{u"[][][未结束]"_s};
    }
    void opinionPages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, body);
        QFETCH(QString, pageTemplate);
        QFETCH(QStringList, expected);
        // Only the template row stores a page template; the other row prints without one of its
        // own.
        if (!pageTemplate.isEmpty())
            db().exec(u"INSERT INTO SystemSetup (Code, Value) VALUES ('行政回复意见模板', ?)"_s, {pageTemplate});
        const qint64 id = addDocument(kind, body);
        db().exec(u"UPDATE XZ文件记录 SET 文件标题 = NULL, 部门 = 'NONE' WHERE UniqueID = ?"_s, {id});
        addStep(id, u"GW001"_s, 1);
        auto desk = openDesk();
        QVERIFY(desk->viewers->openFromFolder(FolderList::AllSent, id));
        desk->viewers->审批意见打印(ViewerKind::Folder);
        const QString page = opinionPageText();
        for (const QString& e : expected)
            QVERIFY2(page.contains(e), qPrintable(page));
    }

    // Attachments: each opened to a file of its own; a Word revision copy
    // written with change tracking on, stored back when confirmed, and left
    // as it was when its file cannot be read.
    void attachmentsAndRevisions()
    {
        const qint64 id = addDocument(u"HTML"_s, u"<p/>"_s);
        const qint64 step = addStep(id, u"GW001"_s, 1);
        // A real Word package is used, because the change-tracking check below reads the working
        // file as one; made-up bytes would not do.
        QFile docx(QFINDTESTDATA("../fixtures/word_package.docx"));
        QVERIFY(docx.open(QIODevice::ReadOnly));
        const QByteArray word = docx.readAll();
        // Both attachments have the title 方案 and differ only in extension, which puts the rule of
        // one file for each to the test.
        db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '方案', 'docx', ?),"
                  " (?, '方案', 'txt', ?)"_s,
                  {id, word, id, QByteArray("TEXT")});
        auto desk = openDesk();
        QVERIFY(desk->viewers->openFromDesk(DeskList::Approvals, rowOf(step), 0));
        documents::DocumentViewer* v = desk->viewers->viewer(ViewerKind::Main);
        QCOMPARE(v->attachmentGrid()->rows(), 2);
        QCOMPARE(v->Label1(74)->text(), u"2件"_s);
        db_.shell().clear();
        v->attachmentClick(0, 1);
        v->attachmentClick(1, 0);
        QCOMPARE(db_.shell().opened.size(), 2);
        QVERIFY(db_.shell().opened[0] != db_.shell().opened[1]);
        QCOMPARE(viewerFile(db_.shell().opened[1]), QByteArray("TEXT"));
        // A stored name with path steps still lands in the scratch folder.
        db().exec(u"UPDATE XZ文件附件 SET 附件标题 = '..\\..\\坏' WHERE 扩展名 = 'txt'"_s);
        v->attachmentClick(1, 0);
        // Only the folder is compared: whatever the file is called in the end, the steps upwards
        // in its title must not have led out of the scratch folder.
        QCOMPARE(QFileInfo(db_.shell().opened.value(2)).absolutePath(), QDir(db_.paths().scratchFolder()).absolutePath());
        // An extension with path steps is no document type: offered for saving, never opened.
        db().exec(u"UPDATE XZ文件附件 SET 扩展名 = 'x/../../../txt' WHERE 扩展名 = 'txt'"_s);
        v->attachmentClick(1, 0);
        // Still 3: the click handed nothing more to the desktop.
        QCOMPARE(db_.shell().opened.size(), 3);

        // Column 2 starts a revision: it makes a stored copy, whose id then stands in column 4,
        // and a working file on disk. From here on the update caption is visible.
        v->attachmentClick(0, 2);
        const QString working = v->workingFile(0);
        QVERIFY(!working.isEmpty());
        QVERIFY(documents::tracksChanges(viewerFile(working)));
        QVERIFY(v->Label1(75)->isVisibleTo(v));
        const qint64 copy = v->attachmentGrid()->textMatrix(0, 4).toLongLong();
        QVERIFY(copy != 0);

        // A working file that cannot be read leaves the stored copy alone.
        QVERIFY(QFile::remove(working));
        // A folder under the working file's name makes reading it fail while something does exist
        // at that path.
        QVERIFY(QDir().mkdir(working));
        db_.messages().clear();
        v->保存修订附件();
        QCOMPARE(db_.messages().texts().size(), 1);
        // The length is still that of the original package, so the failed read did not replace the
        // copy with empty content.
        QCOMPARE(back(u"SELECT length(附件内容) FROM XZ文件附件 WHERE UniqueID = ?"_s, {copy}),
                 QStringList{QString::number(word.size())});

        // The folder has to go before a file can be written under the same name; then the same
        // call stores the edited bytes.
        QVERIFY(QDir().rmdir(working));
        QFile edited(working);
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("EDITED");
        edited.close();
        v->保存修订附件();
        QCOMPARE(back(u"SELECT CAST(附件内容 AS TEXT) FROM XZ文件附件 WHERE UniqueID = ?"_s, {copy}),
                 QStringList{u"EDITED"_s});
    }

    // The main viewer marks the attachment last clicked: a box over its name
    // with the name in it, the name its current cell, whatever column was
    // clicked; it follows the next click and goes when the document is
    // shown again.
    void theLastClickedAttachmentIsMarked()
    {
        const qint64 id = addDocument(u"HTML"_s, u"<p/>"_s);
        const qint64 step = addStep(id, u"GW001"_s, 1);
        db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '方案', 'txt', ?),"
                  " (?, '说明', 'txt', ?)"_s,
                  {id, QByteArray("PLAN"), id, QByteArray("TEXT")});
        auto desk = openDesk();
        QVERIFY(desk->viewers->openFromDesk(DeskList::Approvals, rowOf(step), 0));
        documents::DocumentViewer* v = desk->viewers->viewer(ViewerKind::Main);
        QTest::mouseClick(v->Label1(52), Qt::LeftButton);   // 附件
        platform::FlexGrid* grid = v->attachmentGrid();
        QTRY_VERIFY(grid->isVisible());
        QCOMPARE(grid->rows(), 2);
        auto* mark = find<QWidget>(v, u"Picture23"_s);
        QVERIFY(!mark->isVisible());
        db_.shell().clear();
        // The lower row is clicked first and in another column, then the upper one. The number of
        // opened files is thus 2 minus the row: 1 after row 1, and 2 after row 0.
        for (const auto& [row, col] : {std::pair{1, 1}, std::pair{0, 0}}) {
            testing::drive::clickCell(grid, row, col);
            QCOMPARE(db_.shell().opened.size(), 2 - row);
            QVERIFY(mark->isVisible());
            // The mark lies over column 0 of the clicked row even after a click in column 1.
            QCOMPARE(mark->geometry(), grid->cellRect(row, 0, grid->viewport()));
            QCOMPARE(v->Label1(132)->text(), grid->textMatrix(row, 0));
            QCOMPARE(grid->row(), row);
            QCOMPARE(grid->col(), 0);
        }
        // The same row is opened again, so the mark must go with the new showing and not just with
        // a change of document.
        QVERIFY(desk->viewers->openFromDesk(DeskList::Approvals, rowOf(step), 0));
        QVERIFY(!mark->isVisible());
    }

    // The folder viewer opens an attachment by its 浏览 or by a double
    // click on its row; a single click on its name opens nothing.
    void theFolderViewerOpensByItsLinkOrADoubleClick()
    {
        const qint64 id = addDocument(u"HTML"_s, u"<p/>"_s);
        // The step is at GW003, so the document is opened as one of the sent list and not as a
        // delivery to the user.
        addStep(id, u"GW003"_s, 1);
        db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '方案', 'txt', ?)"_s,
                  {id, QByteArray("PLAN")});
        auto desk = openDesk();
        QCOMPARE(desk->viewers->openFromFolder(FolderList::AllSent, id, 7), std::optional(ViewerKind::Folder));
        documents::DocumentViewer* v = desk->viewers->viewer(ViewerKind::Folder);
        QTest::mouseClick(v->Label1(141), Qt::LeftButton);   // 附件
        platform::FlexGrid* grid = v->attachmentGrid();
        QTRY_VERIFY(grid->isVisible());
        QCOMPARE(grid->rows(), 1);
        db_.shell().clear();
        // The counts are collected and compared together, so a failure shows all three clicks at
        // once.
        QStringList opened;
        testing::drive::clickCell(grid, 0, 0);
        opened << u"name clicked: %1"_s.arg(db_.shell().opened.size());
        testing::drive::clickCell(grid, 0, 2);
        opened << u"浏览 clicked: %1"_s.arg(db_.shell().opened.size());
        // The counts add up: nothing for the name, one for the link, and one more for the double
        // click, which makes 2 and shows that it opens the file only once.
        testing::drive::clickCell(grid, 0, 0, true);
        opened << u"name double-clicked: %1"_s.arg(db_.shell().opened.size());
        QCOMPARE(opened, (QStringList{u"name clicked: 0"_s, u"浏览 clicked: 1"_s, u"name double-clicked: 2"_s}));
        QCOMPARE(viewerFile(db_.shell().opened.value(1)), QByteArray("PLAN"));
    }

    // An attachment of a type the desktop is never handed (a program, a
    // script, an archive) clicked in the viewer is written into the folder
    // the user picks, and the box says where it went; none is run.
    void attachmentOfAnotherTypeSavedWhereSaid_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("program") << u"exe"_s;
        QTest::newRow("script") << u"bat"_s;
        QTest::newRow("archive") << u"zip"_s;
    }
    void attachmentOfAnotherTypeSavedWhereSaid()
    {
        QFETCH(QString, extension);
        const qint64 id = addDocument(u"HTML"_s, u"<p/>"_s);
        const qint64 step = addStep(id, u"GW001"_s, 1);
        db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '安装包', ?, ?)"_s,
                  {id, extension, QByteArray("MZ-CONTENT")});
        auto desk = openDesk();
        QVERIFY(desk->viewers->openFromDesk(DeskList::Approvals, rowOf(step), 0));
        documents::DocumentViewer* v = desk->viewers->viewer(ViewerKind::Main);
        QCOMPARE(v->attachmentGrid()->rows(), 1);
        QTemporaryDir picked;
        QVERIFY(picked.isValid());
        // The folder is queued as the dialog's answer before the click, since the question comes
        // during the click.
        db_.fileDialogs().answers << picked.path();
        db_.messages().clear();
        testing::drive::clickCell(v->attachmentGrid(), 0, 0);

        QCOMPARE(db_.fileDialogs().asked.size(), 1);
        QCOMPARE(db_.fileDialogs().asked[0].purpose, platform::FileDialogRequest::Purpose::Folder);
        const QStringList files = QDir(picked.path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // Only the end of the file name is fixed, title and extension, so something may be put in
        // front of it.
        QVERIFY2(files[0].endsWith(u"安装包."_s + extension), qPrintable(files[0]));
        const QString written = QDir(picked.path()).filePath(files[0]);
        QCOMPARE(viewerFile(written), QByteArray("MZ-CONTENT"));
        // Nothing may have reached the shell: the file is saved and the user told where, but it
        // isn't started.
        QVERIFY(db_.shell().opened.isEmpty());
        QCOMPARE(db_.messages().texts(),
                 QStringList{platform::storedFileTexts::savedElsewhere.arg(QDir::toNativeSeparators(written))});
    }

    // A revised copy of any file type has a working file that is stored back;
    // one that is no document type is never run, and the user is told where it
    // is. An open that fails says why.
    void revisionsOfAnyTypeAndFailedOpens()
    {
        const qint64 id = addDocument(u"HTML"_s, u"<p/>"_s);
        const qint64 step = addStep(id, u"GW001"_s, 1);
        db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '图纸', 'dwg', ?),"
                  " (?, '说明', 'txt', ?)"_s,
                  {id, QByteArray("DRAWING"), id, QByteArray("TEXT")});
        auto desk = openDesk();
        QVERIFY(desk->viewers->openFromDesk(DeskList::Approvals, rowOf(step), 0));
        documents::DocumentViewer* v = desk->viewers->viewer(ViewerKind::Main);
        QCOMPARE(v->attachmentGrid()->rows(), 2);
        // The row of the drawing is found by its title, so the case doesn't rely on the order of
        // the list. The other attachment is then row 1 - drawing.
        const int drawing = v->attachmentGrid()->textMatrix(0, 0).startsWith(u"图纸"_s) ? 0 : 1;
        db_.shell().clear();
        db_.messages().clear();
        v->attachmentClick(drawing, 2);
        const QString working = v->workingFile(drawing);
        QVERIFY(!working.isEmpty());
        QCOMPARE(viewerFile(working), QByteArray("DRAWING"));
        QVERIFY(db_.shell().opened.isEmpty());
        // As nothing was opened for this type, the message with the path is how the user learns
        // where to edit the copy.
        QCOMPARE(db_.messages().texts(), QStringList{u"附件已保存为："_s + QDir::toNativeSeparators(working)});
        QVERIFY(v->Label1(75)->isVisibleTo(v));
        QFile edited(working);
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write("REDRAWN");
        edited.close();
        v->保存修订附件();
        const qint64 copy = v->attachmentGrid()->textMatrix(drawing, 4).toLongLong();
        // The copy holds the edited bytes and keeps a link to the attachment it was made from.
        QCOMPARE(back(u"SELECT CAST(附件内容 AS TEXT), 原附件ID IS NOT NULL FROM XZ文件附件 WHERE UniqueID = ?"_s, {copy}),
                 QStringList{u"REDRAWN|1"_s});

        // No program for the file: the reader is told, the editor also where the file is.
        db_.messages().clear();
        // From here the shell reports failure, as on a computer without a program for the file.
        // The plain opening in column 0 gets the bare message; the revision in column 2 also names
        // its working file, since that file is there to be edited.
        db_.shell().succeed = false;
        v->attachmentClick(1 - drawing, 0);
        QCOMPARE(db_.messages().texts(), QStringList{u"没有能够打开所选附件文件，可能您的电脑上没有安装相应的软件"_s});
        db_.messages().clear();
        v->attachmentClick(1 - drawing, 2);
        QCOMPARE(db_.messages().texts(),
                 QStringList{u"没有能够打开所选附件文件，可能您的电脑上没有安装相应的软件\n\n附件已保存为："_s
                             + QDir::toNativeSeparators(v->workingFile(1 - drawing))});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDocumentViewers)
#include "test_DocumentViewers.moc"
