#include "documents/DocumentWindows.h"
#include "documents/drafting/DraftAttachmentNotices.h"
#include "documents/routes/RouteEditor.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "platform/db/AsRead.h"
#include "platform/grid/FlexGrid.h"
#include "platform/bodies/RichTextEdit.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "documents/ReadBack.h"
#include "documents/WidgetLookup.h"
#include "documents/DraftingBoxFixture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using documents::frmXZ文件草稿箱New;
using testsupport::child;

namespace {

const QDateTime boxNow(QDate(2025, 3, 20), QTime(10, 0));

// Counts how often a widget was shown and hidden.
class ShowCounter : public QObject {
public:
    int shown = 0;
    int hidden = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        shown += e->type() == QEvent::Show;
        hidden += e->type() == QEvent::Hide;
        return false;
    }
};

} // namespace

// The drafting box saving, sending and handling its attachments, on the demo
// organisation: 杨磊 drafts a 会议纪要 (a notice, numbered 纪 + year + month,
// which must carry two attachment templates).
class TestDraftingBoxRecord : public QObject {
    Q_OBJECT
    testing::TestDb db_;
    QTemporaryDir files_;

    // The cases read the documents that come after the demo's; "> 10" in a
    // statement stands for "after the demo's last document".
    qint64 lastDemoDocument_ = 0;
    QStringList read(QString sql, const QList<qint64>& values = {})
    {
        sql.replace(u"> 10"_s, u"> "_s + QString::number(lastDemoDocument_));
        return testsupport::readBack(db_.db(), sql, values);
    }

    std::unique_ptr<frmXZ文件草稿箱New> meetingMinutes()
    {
        auto box = std::make_unique<frmXZ文件草稿箱New>(db_.session());
        box->Form_Activate();
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        tree->setCurrentItem(testsupport::node(tree, u"会议纪要(多级)"_s));
        box->TreeView2_NodeClick(tree->currentItem());
        child<QLineEdit>(*box, u"Text2(0)"_s)->setText(u"三月例会纪要"_s);
        child<QLineEdit>(*box, u"Text2(5)"_s)->setText(u"2025-03-31"_s);
        box->richText()->setPlainText(u"{文件编号} 会议内容"_s);
        return box;
    }
    void clickCell(frmXZ文件草稿箱New& box, int row, int col)
    {
        if (!box.isVisible()) {
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
        }
        testing::drive::clickCell(child<platform::FlexGrid>(box, u"MSFlexGrid1"_s), row, col);
    }

private slots:
    void init()
    {
        db_.reset();
        db_.clock().fix(boxNow);
        db_.db().setEmbeddedNow([] { return boxNow; });
        testsupport::loginAsDemoDrafter(db_);
        lastDemoDocument_ = db_.db().first(u"SELECT MAX(UniqueID) AS n FROM XZ文件记录"_s)->integer(u"n"_s);
    }

    // Templates must be fetched before the save; added files are checked
    // when they are added; the save stores rows, number and route.
    void attachmentsAndSave()
    {
        auto box = meetingMinutes();
        QCOMPARE(box->attachmentRows().size(), 2);
        QCOMPARE(box->attachmentRows().first().nameCell, u"请编辑参会人员签到表.csv文件"_s);
        QVERIFY(!box->保存草稿());
        QCOMPARE(db_.messages().texts().last(), u"请编辑参会人员签到表.csv文件"_s);
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件记录 NOT INDEXED WHERE 编号 LIKE '纪%'"_s), QStringList{u"0"_s});

        clickCell(*box, 0, 2);   // "编辑": the template written out and shown
        clickCell(*box, 1, 2);
        const QString folder = QDir(db_.paths().scratchFolder()).filePath(u"草稿箱"_s);
        QCOMPARE(db_.shell().opened, (QStringList{QDir(folder).filePath(u"参会人员签到表.csv"_s),
                                                   QDir(folder).filePath(u"会议议程.txt"_s)}));
        QFile added(files_.filePath(u"议题.docx"_s));
        QVERIFY(added.open(QIODevice::WriteOnly));
        added.write("DOCX");
        added.close();
        db_.fileDialogs().answers = {files_.filePath(u"gone.doc"_s) + u'\n' + added.fileName()};
        box->批添加附件();
        QCOMPARE(db_.messages().texts().last(), documents::texts::attachmentMissing.arg(files_.filePath(u"gone.doc"_s)));
        QCOMPARE(child<QLabel>(*box, u"Label2(13)"_s)->text(), u"3件"_s);

        QVERIFY(box->保存草稿());
        QCOMPARE(child<QLabel>(*box, u"Label13(1)"_s)->text(), u"文号：纪202503-001"_s);
        QVERIFY(box->richText()->Text().contains(u"纪202503-001 会议内容"_s));
        QCOMPARE(read(u"SELECT 编号, 文件标题, 文件类型, 是否通知, 拟稿人, 流转类型 FROM XZ文件记录 WHERE 编号 LIKE '纪%'"_s),
                 QStringList{u"纪202503-001|三月例会纪要|JY01|1|0006|多级"_s});
        QCOMPARE(read(u"SELECT 附件标题, 扩展名, 模板附件, hex(附件内容) FROM XZ文件附件 WHERE 行政文件ID > 10 ORDER BY UniqueID"_s),
                 (QStringList{u"参会人员签到表|csv|1|E5A793E5908D2CE983A8E997A82CE7ADBEE588B00D0A"_s,
                              u"会议议程|txt|1|E4B880E38081E5BC80E5B9950D0A"_s, u"议题|docx|0|444F4358"_s}));
        QCOMPARE(read(u"SELECT 部门, 岗位, 顺序 FROM XZ文件流转路径 WHERE 文件ID > 10 ORDER BY UniqueID"_s),
                 (QStringList{u"0101|GW002|1"_s, u"01|GW001|2"_s}));

        // A template row stays; the added file goes at once with its stored row.
        clickCell(*box, 0, 4);
        QCOMPARE(db_.messages().texts().last(), documents::texts::templateAttachmentKept);
        clickCell(*box, 2, 4);
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件附件 NOT INDEXED WHERE 行政文件ID > 10"_s), QStringList{u"2"_s});
        // A second save keeps the number and stores the working copies again.
        QVERIFY(box->保存草稿());
        QCOMPARE(read(u"SELECT 编号 FROM XZ文件记录 WHERE UniqueID > 10"_s), QStringList{u"纪202503-001"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件附件 NOT INDEXED WHERE 行政文件ID > 10"_s), QStringList{u"2"_s});
    }

    // A second draft of the same name fetches its templates where the first
    // one's working copies are: the user overwrites one and chooses another
    // name for the other (the same name again is refused); the save stores
    // the titles the user chose, never a name the client made up.
    void aWorkingCopyThatIsThereIsOverwrittenOrNamedAnew()
    {
        {
            auto first = meetingMinutes();
            clickCell(*first, 0, 2);
            clickCell(*first, 1, 2);
        }
        auto box = meetingMinutes();
        const QDir folder(QDir(db_.paths().scratchFolder()).filePath(u"草稿箱"_s));
        const QString sheet = folder.filePath(u"参会人员签到表.csv"_s);
        const QString agenda = folder.filePath(u"会议议程.txt"_s);
        const QString renamed = folder.filePath(u"第二次会议议程.txt"_s);
        QVERIFY(QFileInfo::exists(sheet) && QFileInfo::exists(agenda));
        db_.messages().clear();
        db_.messages().answers = {platform::Answer::Yes, platform::Answer::No, platform::Answer::Ok};
        db_.fileDialogs().answers = {agenda, renamed};
        clickCell(*box, 0, 2);
        clickCell(*box, 1, 2);
        const QString exists = documents::texts::workingCopyExists;
        QCOMPARE(db_.messages().texts(),
                 (QStringList{QDir::toNativeSeparators(sheet) + exists, QDir::toNativeSeparators(agenda) + exists,
                              documents::texts::chooseAnotherName}));
        QCOMPARE(db_.fileDialogs().asked.size(), 2);
        QCOMPARE(db_.fileDialogs().asked.first().filter, u"指定文件格式 (*.txt)"_s);
        QVERIFY(box->保存草稿());
        QCOMPARE(read(u"SELECT 附件标题, 扩展名 FROM XZ文件附件 WHERE 行政文件ID > 10 ORDER BY UniqueID"_s),
                 (QStringList{u"参会人员签到表|csv"_s, u"第二次会议议程|txt"_s}));
    }

    // The row marker follows the row last added or clicked and goes with a
    // delete or a new name; the saving notice is up only while a save runs.
    void rowMarkerAndSavingNotice()
    {
        auto box = meetingMinutes();
        box->show();
        auto* grid = child<platform::FlexGrid>(*box, u"MSFlexGrid1"_s);
        const auto marked = [&] {
            QList<int> rows;
            for (int r = 0; r < grid->rows(); ++r)
                if (documents::draftRowMarked(*grid, r))
                    rows << r;
            return rows;
        };
        QCOMPARE(marked(), QList<int>{});
        clickCell(*box, 0, 2);
        clickCell(*box, 1, 2);
        QCOMPARE(marked(), QList<int>{1});
        QFile added(files_.filePath(u"议题.docx"_s));
        QVERIFY(added.open(QIODevice::WriteOnly));
        added.write("DOCX");
        added.close();
        db_.fileDialogs().answers = {added.fileName()};
        box->批添加附件();
        QCOMPARE(marked(), QList<int>{2});
        clickCell(*box, 0, 1);
        QCOMPARE(marked(), QList<int>{0});

        auto* notice = child<QLabel>(*box, u"Picture22"_s);
        QCOMPARE(notice->text(), u"正在保存附件，如果附件较大，请耐心等待"_s);
        QVERIFY(notice->isHidden());
        ShowCounter counter;
        notice->installEventFilter(&counter);
        QVERIFY(box->保存草稿());
        QCOMPARE(counter.shown, 1);
        QCOMPARE(counter.hidden, 1);
        QVERIFY(notice->isHidden());
        QCOMPARE(marked(), QList<int>{0});   // the save keeps it where it was

        clickCell(*box, 2, 4);
        QCOMPARE(marked(), QList<int>{});
        clickCell(*box, 1, 0);
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        box->TreeView2_NodeClick(tree->currentItem());
        QCOMPARE(marked(), QList<int>{});
    }

    void declinedSealQuestionSendsNothing_data()
    {
        QTest::addColumn<QString>("answers");   // Y or N for each box in turn
        QTest::newRow("the send's first question") << u"N"_s;
        QTest::newRow("the save's second question") << u"YYYN"_s;
    }
    void declinedSealQuestionSendsNothing()
    {
        QFETCH(QString, answers);
        auto box = meetingMinutes();
        clickCell(*box, 0, 2);
        clickCell(*box, 1, 2);
        child<QLineEdit>(*box, u"Text11"_s)->setText(u"公司公章"_s);
        db_.messages().clear();
        for (const QChar a : answers)
            db_.messages().answers << (a == u'Y' ? platform::Answer::Yes : platform::Answer::No);
        QVERIFY(!box->发送草稿());
        QCOMPARE(db_.messages().texts().size(), answers.size());
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件记录 NOT INDEXED WHERE 编号 LIKE '纪%'"_s), QStringList{u"0"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED WHERE 文件ID > 10"_s), QStringList{u"0"_s});
    }

    // A notice with a seal goes to its keeper. The seal questions come
    // twice, from the send and from the save inside it.
    void sendsToTheSealKeeper()
    {
        auto box = meetingMinutes();
        clickCell(*box, 0, 2);
        clickCell(*box, 1, 2);
        child<QLineEdit>(*box, u"Text11"_s)->setText(u"公司公章"_s);
        db_.messages().clear();
        QVERIFY(box->发送草稿());
        const QStringList texts = db_.messages().texts();
        QCOMPARE(texts.size(), 5);   // the two seal questions twice, then the success
        QCOMPARE(texts.mid(2, 2), texts.mid(0, 2));
        QCOMPARE(texts.last(), documents::texts::sendDone);
        QCOMPARE(read(u"SELECT 部门, 岗位, 顺序, 是否主送, 盖章环节 FROM XZ文件流转情况 WHERE 文件ID > 10"_s),
                 QStringList{u"0101|GW002|-1|1|1"_s});
        QCOMPARE(read(u"SELECT 是否发送, 编号 FROM XZ文件记录 WHERE UniqueID > 10"_s), QStringList{u"1|纪202503-001"_s});
    }

    // The drafter's own saved draft (a 工作联系单 linked to a received
    // document, no due date, a seal, one attachment), continued in the box
    // as the desk opens it; then a second opening of the box and a save.
    void secondOpeningSavesTheRightRecord_data()
    {
        QTest::addColumn<QString>("mode");   // the second opening's mode word; "name": the draft's own name clicked
        QTest::addColumn<bool>("sameRecord");
        QTest::addColumn<bool>("carried");   // the new record stores the draft's attachment too
        QTest::newRow("草稿 → 转发文件") << u"转发文件"_s << false << false;
        QTest::newRow("草稿 → 关联起草") << u"关联起草"_s << false << false;
        QTest::newRow("草稿 → empty Tag") << QString() << false << true;
        QTest::newRow("草稿 → its own name") << u"name"_s << true << false;
    }
    void secondOpeningSavesTheRightRecord()
    {
        QFETCH(QString, mode);
        QFETCH(bool, sameRecord);
        QFETCH(bool, carried);
        const qint64 received = db_.db().first(u"SELECT UniqueID FROM XZ文件记录 WHERE 编号 = '工程202503-0003'"_s)
                                    ->integer(u"UniqueID"_s);
        const qint64 draft = db_.db().insert(
            u"INSERT INTO XZ文件记录 (编号, 文件类型, 文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 拟稿日期, 紧急程度,"
            " 审批文件, 允许修改, 印章名称, 流转类型, 是否发送, 是否结束, 关联文件ID)"
            " VALUES ('联2025-0101', 'LX01', '原来的草稿', 'RTF', ?, '0105', 'GW006', '0006', '2025-03-18', '急',"
            " 1, 1, '公司公章', '单级', 0, 0, ?)"_s,
            {u"{\\rtf1\\ansi 原来的正文\\par}"_s, received}, u"UniqueID"_s);
        db_.db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '现场照片', 'jpg', ?)"_s,
                      {draft, QByteArray("JPEGDATA")});
        documents::registerWindows(db_.session());
        frmXZ文件草稿箱New* box = frmXZ文件草稿箱New::open(db_.session(), nullptr, u"草稿|%1"_s.arg(draft), u"文件起草"_s);
        QVERIFY(box);
        QCOMPARE(child<QLabel>(*box, u"Label13(1)"_s)->text(), u"文号：联2025-0101"_s);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(5)"_s)->text(), QString());   // never expires
        QVERIFY(!box->RelatedDocumentLinked);
        QCOMPARE(box->draftLinkId(), std::optional<qint64>(received));

        if (mode == u"name"_s) {
            auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
            tree->setCurrentItem(testsupport::node(tree, u"工作联系单(单级)"_s));
            box->TreeView2_NodeClick(tree->currentItem());
            // The continued draft keeps its body, attachments, seal and approval flag.
            QVERIFY(box->richText()->Text().contains(u"原来的正文"_s));
            QCOMPARE(box->attachmentRows().size(), 1);
            QCOMPARE(child<QLineEdit>(*box, u"Text11"_s)->text(), u"公司公章"_s);
            QVERIFY(child<QCheckBox>(*box, u"Check5"_s)->isChecked());
        } else {
            const QString tag = mode.isEmpty() ? QString() : mode + u'|' + QString::number(received);
            QCOMPARE(frmXZ文件草稿箱New::open(db_.session(), nullptr, tag, u"文件起草"_s), box);
            QCOMPARE(child<QLabel>(*box, u"Label13(1)"_s)->text(), u"文号：保存时自动获得"_s);
            QCOMPARE(box->documentId(), QString());
            // "文件起草" keeps what the box shows, its attachment row included.
            if (carried)
                QCOMPARE(box->attachmentRows().size(), 1);
        }
        child<QLineEdit>(*box, u"Text2(0)"_s)->setText(u"第二份"_s);
        if (box->richText()->toPlainText().trimmed().isEmpty())
            box->richText()->setPlainText(u"第二份的正文"_s);
        QVERIFY2(box->保存草稿(), qPrintable(db_.messages().texts().join(u" / "_s)));

        const QStringList others =
            read(u"SELECT 文件标题 FROM XZ文件记录 WHERE UniqueID > 10 AND UniqueID <> ? ORDER BY UniqueID"_s, {draft});
        const qint64 written = sameRecord ? draft : box->documentId().toLongLong();
        QCOMPARE(read(u"SELECT 文件标题, 印章名称, 审批文件, 关联文件ID, COALESCE(到期日期, '<none>') FROM XZ文件记录"
                      " WHERE UniqueID = ?"_s,
                      {draft}),
                 QStringList{(sameRecord ? u"第二份|公司公章|1|%1|<none>"_s : u"原来的草稿|公司公章|1|%1|<none>"_s).arg(received)});
        QCOMPARE(others, sameRecord ? QStringList() : QStringList{u"第二份"_s});
        QVERIFY(written != 0);
        // The draft keeps its one attachment; a new record opened by another
        // mode starts without it, one made by "文件起草" stores a copy of its own.
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件附件 NOT INDEXED WHERE 行政文件ID = ?"_s, {draft}), QStringList{u"1"_s});
        if (!sameRecord)
            QCOMPARE(read(u"SELECT 扩展名, CAST(附件内容 AS TEXT) FROM XZ文件附件 NOT INDEXED WHERE 行政文件ID = ?"
                          " AND 附件标题 COLLATE BINARY = '现场照片'"_s,
                          {written}),
                     carried ? QStringList{u"jpg|JPEGDATA"_s} : QStringList());
        delete box;
    }

    // The drafter's saved draft with one attachment, open in the box; another
    // station sends it. 删除全部附件 is refused in words, and the attachment
    // stays in the box and in the file.
    void attachmentsOfADraftSentMeanwhileStay()
    {
        const qint64 draft = db_.db().insert(
            u"INSERT INTO XZ文件记录 (编号, 文件类型, 文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 拟稿日期, 紧急程度,"
            " 审批文件, 允许修改, 流转类型, 是否发送, 是否结束)"
            " VALUES ('联2025-0102', 'LX01', '草稿', 'RTF', ?, '0105', 'GW006', '0006', '2025-03-18', '急', 1, 1, '单级', 0, 0)"_s,
            {u"{\\rtf1\\ansi 正文\\par}"_s}, u"UniqueID"_s);
        db_.db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '现场照片', 'jpg', ?)"_s,
                      {draft, QByteArray("JPEGDATA")});
        documents::registerWindows(db_.session());
        frmXZ文件草稿箱New* box = frmXZ文件草稿箱New::open(db_.session(), nullptr, u"草稿|%1"_s.arg(draft), u"文件起草"_s);
        QVERIFY(box);
        QCOMPARE(box->attachmentRows().size(), 1);
        db_.otherStation()->db().exec(u"UPDATE XZ文件记录 SET 是否发送 = 1, 发送日期 = '2025-03-19 09:00:00' WHERE UniqueID = ?"_s,
                                      {draft});
        db_.messages().clear();
        box->删除附件记录();
        QCOMPARE(db_.messages().texts(), QStringList{documents::texts::attachmentsNotDraft});
        QCOMPARE(box->attachmentRows().size(), 1);
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件附件 NOT INDEXED WHERE 行政文件ID = ?"_s, {draft}), QStringList{u"1"_s});
        delete box;
    }

    // "文件起草" while the box holds a new document not yet saved opens
    // nothing: title, body and attachment rows stay as they were.
    void draftingAgainKeepsTheNewDocument()
    {
        documents::registerWindows(db_.session());
        frmXZ文件草稿箱New* box = frmXZ文件草稿箱New::open(db_.session(), nullptr, QString(), u"文件起草"_s);
        QVERIFY(box);
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        tree->setCurrentItem(testsupport::node(tree, u"会议纪要(多级)"_s));
        box->TreeView2_NodeClick(tree->currentItem());
        child<QLineEdit>(*box, u"Text2(0)"_s)->setText(u"三月例会纪要"_s);
        box->richText()->setPlainText(u"会议内容"_s);
        QCOMPARE(box->attachmentRows().size(), 2);
        QCOMPARE(frmXZ文件草稿箱New::open(db_.session(), nullptr, QString(), u"文件起草"_s), box);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(0)"_s)->text(), u"三月例会纪要"_s);
        QCOMPARE(box->richText()->toPlainText().trimmed(), u"会议内容"_s);
        QCOMPARE(box->attachmentRows().size(), 2);
        QCOMPARE(child<platform::FlexGrid>(*box, u"MSFlexGrid1"_s)->rows(), 2);
        delete box;
    }

    // "新草稿" after a linked draft starts a document of its own: its save
    // stores no link to the received one.
    void newDraftAfterALinkedOneIsNotLinked()
    {
        const qint64 received = db_.db().first(u"SELECT UniqueID FROM XZ文件记录 WHERE 编号 = '工程202503-0003'"_s)
                                    ->integer(u"UniqueID"_s);
        documents::registerWindows(db_.session());
        frmXZ文件草稿箱New* box =
            frmXZ文件草稿箱New::open(db_.session(), nullptr, u"关联起草|%1"_s.arg(received), u"文件起草"_s);
        QVERIFY(box);
        QVERIFY(box->RelatedDocumentLinked);
        box->新建草稿();
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        tree->setCurrentItem(testsupport::node(tree, u"工作联系单(单级)"_s));
        box->TreeView2_NodeClick(tree->currentItem());
        child<QLineEdit>(*box, u"Text2(0)"_s)->setText(u"新的联系单"_s);
        if (box->richText()->toPlainText().trimmed().isEmpty())
            box->richText()->setPlainText(u"正文"_s);
        QVERIFY2(box->保存草稿(), qPrintable(db_.messages().texts().join(u" / "_s)));
        QCOMPARE(db_.directly(u"SELECT COALESCE(关联文件ID, '<none>') FROM XZ文件记录 NOT INDEXED"
                              " WHERE 文件标题 COLLATE BINARY = '新的联系单'"_s),
                 QStringList{u"<none>"_s});
        delete box;
    }

    // A re-drafted HTML document is stored with the pictures of its body.
    void redraftStoresTheBodyPictures()
    {
        const qint64 original = db_.db().first(u"SELECT UniqueID FROM XZ文件记录 WHERE 编号 = '工程202503-0004'"_s)
                                    ->integer(u"UniqueID"_s);
        documents::registerWindows(db_.session());
        frmXZ文件草稿箱New* box = frmXZ文件草稿箱New::open(db_.session(), nullptr, u"重新拟稿|%1"_s.arg(original),
                                                          u"文件重新起草"_s);
        QVERIFY(box);
        QVERIFY2(box->保存草稿(), qPrintable(db_.messages().texts().join(u" / "_s)));
        const qint64 copy = box->documentId().toLongLong();
        QVERIFY(copy > lastDemoDocument_);
        QCOMPARE(read(u"SELECT ImageName, hex(Image) FROM XZ文件记录图片 WHERE FileID = ?"_s, {copy}),
                 read(u"SELECT ImageName, hex(Image) FROM XZ文件记录图片 WHERE FileID = ?"_s, {original}));
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件记录图片 WHERE FileID = ?"_s, {copy}), QStringList{u"1"_s});
        delete box;
    }

    // Closing the desk empties the picture folder while the drafting box
    // stays open: the next 保存草稿 keeps the picture's stored bytes, and
    // names a picture that went before it was ever stored.
    void picturesOutliveTheDesk_data()
    {
        QTest::addColumn<bool>("savedBefore");   // 保存草稿 once before the desk closes
        QTest::newRow("saved before") << true;
        QTest::newRow("never saved") << false;
    }
    void picturesOutliveTheDesk()
    {
        QFETCH(bool, savedBefore);
        if (!db_.session().windows().has(u"frmXZ文件草稿箱New"_s))
            documents::registerWindows(db_.session());
        auto desk = std::make_unique<documents::frmXZQuenlor>(db_.session());
        QVERIFY(testing::drive::showAt(*desk, 1200, 800));
        QTest::mouseClick(desk->Label1(42), Qt::LeftButton);
        const std::unique_ptr<frmXZ文件草稿箱New> box(
            dynamic_cast<frmXZ文件草稿箱New*>(db_.session().windows().find(u"frmXZ文件草稿箱New"_s)));
        QVERIFY(box);
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        testing::drive::clickNode(tree, testsupport::node(tree, u"工作联系单(单级)"_s));
        QVERIFY(box->isHtmlBody());
        auto* title = child<QLineEdit>(*box, u"Text2(0)"_s);
        title->setFocus();
        testing::drive::type(title, u"水箱清洗联系"_s);
        QFile logo(db_.paths().folder(u"HTMLTemplate"_s) + u"/fileimg/lxd-logo.svg"_s);
        QVERIFY(logo.open(QIODevice::ReadOnly));
        const QString logoBytes = QString::fromLatin1(logo.readAll().toHex().toUpper());
        logo.close();
        QCOMPARE(logoBytes.size(), 2 * 114);
        auto* save = child<QLabel>(*box, u"Label4(1)"_s);
        const QString pictures = u"SELECT ImageName, hex(Image) FROM XZ文件记录图片 WHERE FileID = ? ORDER BY ID"_s;
        if (savedBefore) {
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(read(pictures, {box->documentId().toLongLong()}),
                     QStringList{u"fileimg/lxd-logo.svg|"_s + logoBytes});
        }

        desk->close();
        QVERIFY(!logo.exists());
        db_.messages().clear();
        QTest::mouseClick(save, Qt::LeftButton);
        const qint64 id = box->documentId().toLongLong();
        QVERIFY(id > lastDemoDocument_);
        QCOMPARE(read(u"SELECT 文件标题 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}), QStringList{u"水箱清洗联系"_s});
        const QString missing = documents::texts::bodyPictureMissing.arg(u"fileimg/lxd-logo.svg"_s);
        QCOMPARE(read(pictures, {id}),
                 QStringList{u"fileimg/lxd-logo.svg|"_s + (savedBefore ? logoBytes : QString())});
        QCOMPARE(db_.messages().texts().contains(missing), !savedBefore);
    }

    // Two stations re-saving one draft: the second, which never listed the
    // attachment the first stored meanwhile, is refused with the message
    // instead of removing it; its own new row stays in its grid, and the
    // draft keeps the first save's attachments.
    void aResaveOverAnotherStationsAttachmentIsRefused()
    {
        auto first = meetingMinutes();
        clickCell(*first, 0, 2);
        clickCell(*first, 1, 2);
        QVERIFY(first->保存草稿());
        const qint64 draft = first->documentId().toLongLong();
        const auto addFile = [&](frmXZ文件草稿箱New& box, const QString& name) {
            QFile f(files_.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("DATA");
            f.close();
            db_.fileDialogs().answers = {f.fileName()};
            box.批添加附件();
        };
        const auto station = [&] {
            auto box = std::make_unique<frmXZ文件草稿箱New>(db_.session());
            box->setTag(u"草稿|%1"_s.arg(draft));
            box->Form_Activate();
            return box;
        };
        auto a = station();
        auto b = station();
        QCOMPARE(b->attachmentRows().size(), 2);
        addFile(*a, u"甲站.txt"_s);
        addFile(*b, u"乙站.txt"_s);
        QVERIFY(a->保存草稿());
        db_.messages().clear();
        QVERIFY(!b->保存草稿());
        QCOMPARE(db_.messages().texts(), QStringList{platform::changedByAnotherStation()});
        QCOMPARE(b->attachmentRows().size(), 3);
        QVERIFY(b->attachmentRows().last().nameCell.endsWith(u"乙站.txt"_s));
        QCOMPARE(read(u"SELECT 附件标题 FROM XZ文件附件 WHERE 行政文件ID = ? ORDER BY UniqueID"_s, {draft}),
                 (QStringList{u"参会人员签到表"_s, u"会议议程"_s, u"甲站"_s}));
    }

    // Two stations re-saving one draft's own row (title, body, due date):
    // once the first has stored its title, the second's save, over the
    // title it read, is refused with the message and stores nothing, and its
    // box keeps what was typed there; the first saves again over its own
    // save.
    void aResaveOverAnotherStationsTitleIsRefused()
    {
        auto first = meetingMinutes();
        clickCell(*first, 0, 2);
        clickCell(*first, 1, 2);
        QVERIFY(first->保存草稿());
        const qint64 draft = first->documentId().toLongLong();
        // A draft without a planned route: its own row alone is written over.
        db_.db().exec(u"DELETE FROM XZ文件流转路径 WHERE 文件ID = ?"_s, {draft});
        const auto station = [&] {
            auto box = std::make_unique<frmXZ文件草稿箱New>(db_.session());
            box->setTag(u"草稿|%1"_s.arg(draft));
            box->Form_Activate();
            return box;
        };
        const auto retitle = [&](frmXZ文件草稿箱New& box, const QString& title) {
            auto* t = child<QLineEdit>(box, u"Text2(0)"_s);
            t->selectAll();
            testing::drive::type(t, title);
        };
        auto a = station();
        auto b = station();
        QCOMPARE(child<QLineEdit>(*b, u"Text2(0)"_s)->text(), u"三月例会纪要"_s);
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件流转路径 WHERE 文件ID = ?"_s, {draft}), QStringList{u"0"_s});
        retitle(*a, u"甲改的标题"_s);
        retitle(*b, u"乙改的标题"_s);
        QVERIFY2(a->保存草稿(), qPrintable(db_.messages().texts().join(u" / "_s)));
        const QString stored = u"SELECT 文件标题, 到期日期 FROM XZ文件记录 WHERE UniqueID = ?"_s;
        const QStringList afterFirst = read(stored, {draft});
        QCOMPARE(afterFirst, QStringList{u"甲改的标题|2025-03-31 00:00:00.000"_s});
        db_.messages().clear();
        QVERIFY(!b->保存草稿());
        // Asked first whether to save without a route, as any such save is.
        QCOMPARE(db_.messages().texts(),
                 (QStringList{u"没有设置文件流转路径，是否继续保存？"_s, platform::changedByAnotherStation()}));
        QCOMPARE(child<QLineEdit>(*b, u"Text2(0)"_s)->text(), u"乙改的标题"_s);
        QCOMPARE(read(stored, {draft}), afterFirst);
        db_.messages().clear();
        retitle(*a, u"甲又改的标题"_s);
        QVERIFY2(a->保存草稿(), qPrintable(db_.messages().texts().join(u" / "_s)));
        QCOMPARE(read(stored, {draft}), QStringList{u"甲又改的标题|2025-03-31 00:00:00.000"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDraftingBoxRecord)
#include "test_DraftingBoxRecord.moc"
