#include "documents/DraftAttachmentNotices.h"
#include "documents/RouteEditor.h"
#include "documents/frmXZ文件草稿箱New.h"
#include "platform/FlexGrid.h"
#include "platform/RichTextEdit.h"
#include "support/TestDb.h"
#include "ReadBack.h"
#include "WidgetLookup.h"
#include "DraftingBoxFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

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
        auto* grid = child<platform::FlexGrid>(box, u"MSFlexGrid1"_s);
        grid->setRow(row);
        grid->setCol(col);
        box.MSFlexGrid1_Click();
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

    void declinedSealQuestionSendsNothing()
    {
        auto box = meetingMinutes();
        clickCell(*box, 0, 2);
        clickCell(*box, 1, 2);
        child<QLineEdit>(*box, u"Text11"_s)->setText(u"公司公章"_s);
        db_.messages().answers = {platform::Answer::No};
        QVERIFY(!box->发送草稿());
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件记录 NOT INDEXED WHERE 编号 LIKE '纪%'"_s), QStringList{u"0"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED WHERE 文件ID > 10"_s), QStringList{u"0"_s});
    }

    // A notice with a seal goes to its keeper; each question is asked once.
    void sendsToTheSealKeeper()
    {
        auto box = meetingMinutes();
        clickCell(*box, 0, 2);
        clickCell(*box, 1, 2);
        child<QLineEdit>(*box, u"Text11"_s)->setText(u"公司公章"_s);
        db_.messages().clear();
        QVERIFY(box->发送草稿());
        QCOMPARE(db_.messages().texts().size(), 3);   // two seal questions, then the success
        QCOMPARE(db_.messages().texts().last(), documents::texts::sendDone);
        QCOMPARE(read(u"SELECT 部门, 岗位, 顺序, 是否主送, 盖章环节 FROM XZ文件流转情况 WHERE 文件ID > 10"_s),
                 QStringList{u"0101|GW002|-1|1|1"_s});
        QCOMPARE(read(u"SELECT 是否发送, 编号 FROM XZ文件记录 WHERE UniqueID > 10"_s), QStringList{u"1|纪202503-001"_s});
    }
};

QTEST_MAIN(TestDraftingBoxRecord)
#include "test_DraftingBoxRecord.moc"
