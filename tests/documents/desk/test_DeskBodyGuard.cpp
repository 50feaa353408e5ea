#include "documents/desk/DeskListPanel.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/viewer/DocumentViewer.h"
#include "documents/viewer/DocumentViewers.h"
#include "platform/db/AsRead.h"
#include "platform/bodies/BodyView.h"
#include "platform/db/Db.h"
#include "platform/grid/FlexGrid.h"
#include "platform/bodies/QtBodyViewFactory.h"
#include "platform/bodies/RichTextEdit.h"
#include "shell/Session.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include "documents/ReadBack.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <tuple>
#include <utility>

using namespace Qt::StringLiterals;
using documents::DeskList;
using documents::ViewerKind;

namespace {

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// One receiver at a station of his own: a session with its own connection
// to the case's database and the client's own body views, and his desk.
struct Station {
    std::unique_ptr<shell::Session> session;
    std::unique_ptr<documents::frmXZQuenlor> desk;
    documents::DocumentViewer* viewer() const { return desk->viewers().viewer(ViewerKind::Main); }
};

} // namespace

// Two receivers of one editable body answer it, each at his own desk and
// station, the bodies shown as the client shows them: a rich-text body in
// its rich-text box, an HTML body in the browser view. A body is written
// only when its receiver changed it; one stored by the other receiver since
// it was read refuses the save, the typed opinion stays and, the body read
// again, the next press goes through.
class TestDeskBodyGuard : public QObject {
    Q_OBJECT
    testing::TestDb db_;
    std::unique_ptr<platform::QtBodyViewFactory> views_;

    QString column(qint64 doc, const QString& name)
    {
        return testsupport::readBack(db_.db(), u"SELECT "_s + name + u" FROM XZ文件记录 WHERE UniqueID = ?"_s, {doc})
            .value(0);
    }
    // "回复内容|answered" of a receiver's delivery row, read past the client.
    QString delivery(qint64 row)
    {
        return testsupport::readBack(db_.db(),
                                     u"SELECT COALESCE(回复内容, '') || '|' || CASE WHEN 回复日期 IS NULL THEN 'pending'"
                                     " ELSE 'answered' END FROM XZ文件流转情况 WHERE UniqueID = ?"_s,
                                     {row})
            .value(0);
    }

    Station openAt(const QString& code, const QString& name, qint64 doc)
    {
        Station s;
        s.session = db_.otherStation(nullptr, views_.get());
        s.session->user.CurrentUserCode = code;
        s.session->user.CurrentUserName = name;
        s.desk = std::make_unique<documents::frmXZQuenlor>(*s.session);
        s.desk->resize(1200, 800);
        s.desk->show();
        settle();
        s.desk->Form_Activate();
        settle();
        for (DeskList list : documents::deskLists) {
            const QList<documents::DocumentRow>& rows = s.desk->state().rows(list);
            for (int i = 0; i < rows.size(); ++i) {
                if (rows[i].DocumentId != doc)
                    continue;
                s.desk->listPanel(list)->grid()->setRow(i + 1);
                s.desk->openListRow(list, i + 1);
                settle();
                return s;
            }
        }
        return s;
    }

    // The reply-kind caption opens the answer panel; the opinion is typed
    // into its box. The box that took it.
    static QTextEdit* typeOpinion(documents::DocumentViewer* v, const QString& text)
    {
        QTest::mouseClick(v->Label1(53), Qt::LeftButton);
        settle();
        QTextEdit* box = v->approvalPanel()->isVisible() ? v->approvalBox() : v->replyBox();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        testing::drive::type(box, text);
        return box;
    }

    // The user changes the body where he sees it: a line typed at the start
    // of the rich text, a new value typed into the page's field.
    static void touchBody(Station& s, const QString& text)
    {
        documents::DocumentViewer* v = s.viewer();
        if (v->document().isRichText()) {
            platform::RichTextEdit* rich = v->richTextBox();
            QVERIFY(rich->isVisible());
            QTest::mouseClick(rich->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::keyClick(rich, Qt::Key_Home, Qt::ControlModifier);
            testing::drive::type(rich, text);
            return;
        }
        s.desk->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s.desk.get()));
        QWidget* page = v->bodyView()->widget();
        while (page->focusProxy())
            page = page->focusProxy();
        QVERIFY(page->isVisible());
        page->setFocus();
        QTest::keyClick(page, Qt::Key_Tab);   // to the page's one field, its text selected
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(page, c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(page, &commit);
            }
        }
        QTRY_VERIFY2(v->shownBody().contains(text), qPrintable(v->shownBody()));
    }

    // The answering caption of the open panel: 同意 or 确定, else 保存意见.
    static void press(documents::DocumentViewer* v, bool answers)
    {
        const bool approval = v->approvalPanel()->isVisible();
        const int index = answers ? (approval ? 79 : 64) : (approval ? 80 : 87);
        QLabel* caption = v->Label1(index);
        QVERIFY(caption->isVisible());
        QVERIFY(caption->isEnabled());
        QTest::mouseClick(caption, Qt::LeftButton);
        settle();
    }

    // What the user is told after a press that went through: nothing for
    // an answer, the reply heading and "已经保存" for a kept opinion.
    static QStringList told(documents::DocumentViewer* v, bool answers)
    {
        return answers ? QStringList() : QStringList{v->Label1(9)->text() + u"已经保存"_s};
    }

private slots:
    void init()
    {
        db_.reset();
        views_ = std::make_unique<platform::QtBodyViewFactory>(db_.paths());
    }

    void twoReceiversAnswerOneBody_data()
    {
        QTest::addColumn<QString>("number");        // the demo's document
        QTest::addColumn<QString>("templateKind");  // the body it is given
        QTest::addColumn<bool>("answers");          // 同意/确定, else 保存意见
        QTest::addColumn<bool>("firstTouches");     // 李娜 changes the body
        QTest::addColumn<bool>("secondTouches");    // 张伟, after her, changes it too
        // The request is agreed on the approval panel, which has no 保存意见;
        // the work contact sheet is answered or kept on the reply panel.
        const std::tuple<const char*, bool> actions[] = {
            {"总办202503-0003", true}, {"工程202503-0004", true}, {"工程202503-0004", false}};
        for (auto [number, answers] : actions)
            for (const char* kind : {"RTF", "HTML"})
                for (auto [first, second] : {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}})
                    QTest::addRow("%s, %s, %s, %s", number, kind, answers ? "answer" : "saved opinion",
                                  second ? "both touch" : first ? "first touches" : "untouched")
                        << QString::fromUtf8(number) << QString::fromUtf8(kind) << answers << first << second;
    }
    void twoReceiversAnswerOneBody()
    {
        QFETCH(QString, number);
        QFETCH(QString, templateKind);
        QFETCH(bool, answers);
        QFETCH(bool, firstTouches);
        QFETCH(bool, secondTouches);
        platform::Db& db = db_.db();
        const qint64 doc = db.scalar(u"SELECT UniqueID FROM XZ文件记录 WHERE 编号 = ?"_s, {number}).toLongLong();
        // The drafter let the receivers change the body: the demo's rich
        // text of the request, or a sheet with a field to fill in. 张伟
        // (GW001) receives it at 李娜's step.
        const QString body = templateKind == u"HTML"_s
            ? u"<div><p>正文</p><p>数量：<input type=text name=qty value=10></p></div>"_s
            : db.scalar(u"SELECT 文件内容 FROM XZ文件记录 WHERE 编号 = '总办202503-0003'"_s).toString();
        db.exec(u"UPDATE XZ文件记录 SET 允许修改 = 1, 模板类型 = ?, 文件内容 = ?, 文件修改内容 = ? WHERE UniqueID = ?"_s,
                {templateKind, body, body, doc});
        const qint64 hers = db.scalar(u"SELECT UniqueID FROM XZ文件流转情况 WHERE 文件ID = ? AND 岗位 = 'GW003'"_s,
                                      {doc})
                                .toLongLong();
        const qint64 his = db.insert(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间,"
                                     " 是否查阅, 盖章环节) SELECT 文件ID, '01', 'GW001', 顺序, 0, 1, 送达时间, 0, 0"
                                     " FROM XZ文件流转情况 WHERE UniqueID = ?"_s,
                                     {hers}, u"UniqueID"_s);
        const QString bodyColumn = templateKind == u"HTML"_s ? u"文件修改内容"_s : u"文件内容"_s;
        const QString stored = column(doc, bodyColumn);
        QCOMPARE(stored, body);

        Station first = openAt(u"0003"_s, u"李娜"_s, doc);
        Station second = openAt(u"0001"_s, u"张伟"_s, doc);
        QVERIFY(first.viewer()->isVisible());
        QVERIFY(second.viewer()->isVisible());
        QCOMPARE(first.viewer()->documentId(), doc);
        QCOMPARE(second.viewer()->documentId(), doc);

        // 李娜 answers first.
        db_.messages().clear();
        if (firstTouches)
            touchBody(first, u"ABC"_s);
        typeOpinion(first.viewer(), u"甲的意见"_s);
        press(first.viewer(), answers);
        QCOMPARE(db_.messages().texts(), told(first.viewer(), answers));
        QCOMPARE(delivery(hers), answers ? u"甲的意见|answered"_s : u"甲的意见|pending"_s);
        const QString afterHer = column(doc, bodyColumn);
        if (firstTouches)
            QVERIFY2(afterHer.contains(u"ABC"_s), qPrintable(afterHer));
        else
            QCOMPARE(afterHer, stored);

        // 张伟, whose view was open all along.
        db_.messages().clear();
        documents::DocumentViewer* v = second.viewer();
        if (secondTouches)
            touchBody(second, u"XYZ"_s);
        QTextEdit* box = typeOpinion(v, u"乙的意见"_s);
        press(v, answers);
        if (secondTouches) {
            // Refused: nothing of his is written, his opinion stays in its
            // box, the view stays open on the body as stored now.
            QCOMPARE(db_.messages().texts().size(), 1);
            QVERIFY2(db_.messages().texts().first().contains(platform::changedByAnotherStation()),
                     qPrintable(db_.messages().texts().first()));
            QCOMPARE(delivery(his), u"|pending"_s);
            QCOMPARE(column(doc, bodyColumn), afterHer);
            QVERIFY(v->isVisible());
            QVERIFY(box->isVisible());
            QCOMPARE(box->toPlainText(), u"乙的意见"_s);
            QVERIFY2(v->shownBody().contains(u"ABC"_s), qPrintable(v->shownBody()));
            QVERIFY(!v->shownBody().contains(u"XYZ"_s));
            // He presses again on what is stored now, and is heard.
            db_.messages().clear();
            press(v, answers);
        }
        QCOMPARE(db_.messages().texts(), told(v, answers));
        QCOMPARE(delivery(his), answers ? u"乙的意见|answered"_s : u"乙的意见|pending"_s);
        QCOMPARE(column(doc, bodyColumn), afterHer);
        if (answers || firstTouches)
            return;
        // Kept without a change, the body is still the one he read: with
        // the review status put away he changes it now, and it is stored.
        db_.messages().clear();
        QTest::mouseClick(v->Label1(17), Qt::LeftButton);
        settle();
        touchBody(second, u"XYZ"_s);
        press(v, false);
        QCOMPARE(db_.messages().texts(), told(v, false));
        QVERIFY2(column(doc, bodyColumn).contains(u"XYZ"_s), qPrintable(column(doc, bodyColumn)));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDeskBodyGuard)
#include "test_DeskBodyGuard.moc"
