/*
 * Exercises the service behind the document viewer against a demo database that is reset before
 * each test. The tests add documents, steps, pictures or attachments with plain SQL, call the
 * service, and then read the rows or files back by a separate route, so that the service is not
 * checked against itself. Much of this concerns several stations working at once: a row listed
 * earlier, or an attachment opened earlier, may have changed by the time it is used, and the
 * service has to notice that and leave the newer state alone.
 */
#include "documents/shared/DocumentViewerService.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "rtfhtml/RtfToHtml.h"
#include "shell/Session.h"
#include "support/TestDb.h"

#include "documents/ReadBack.h"
#include "documents/ViewerFixtures.h"

#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Qt::StringLiterals;
using documents::DocumentRow;
using documents::DocumentViewerService;
using documents::OpenCheck;
namespace fs = std::filesystem;

namespace {

// Going through UTF-16 and std::filesystem keeps non-ASCII characters in the path intact whatever
// the system's narrow encoding is. A file that can't be opened gives an empty string, which then
// fails the comparison.
std::string viewerFileBytes(const QString& path)
{
    std::ifstream in(fs::path(path.toStdU16String()), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// On the demo organisation: GW001 (张伟 0001), GW002 (王芳 0002), GW003 (李娜 0003).
class TestDocumentViewerService : public QObject {
    Q_OBJECT
    testing::TestDb db_;
    platform::Db& db() { return db_.db(); }
    // A new service is built at each call from the session's user, so a test can't depend on
    // anything one service object remembers between calls.
    DocumentViewerService service() { return DocumentViewerService(db(), db_.session().user); }

    // Returns the new row's UniqueID. A null kind, a null working copy and a related id of 0 are
    // stored as NULL. The department, post and drafter are fixed, which is why documentBodies can
    // expect the names 总经理办公室 and 王芳 for any document made here.
    qint64 addDocument(const QString& kind, const QString& body, const QString& working = {}, qint64 related = 0)
    {
        return db().insert(u"INSERT INTO XZ文件记录 (编号, 文件标题, 模板类型, 文件内容, 文件修改内容, 部门, 岗位, 拟稿人,"
                           " 发送日期, 紧急程度, 流转类型, 关联文件ID, 审批文件) VALUES ('T-' || (SELECT COUNT(*) FROM XZ文件记录), '测试文件', ?, ?, ?, '0101',"
                           " 'GW002', '0002', '2025-05-01 09:00:00', '急', '多级', ?, 1)"_s,
                           {kind.isNull() ? QVariant() : QVariant(kind), body, working.isNull() ? QVariant() : working,
                            related == 0 ? QVariant() : QVariant(related)},
                           u"UniqueID"_s);
    }
    // With the default, null reply date the step counts as not yet answered.
    qint64 addStep(qint64 doc, const QString& post, int order, const QVariant& replyDate = {},
                   const QVariant& reply = {}, int seal = 0)
    {
        return testsupport::addViewerStep(db(), doc, post, order, 1, 0, seal, replyDate, reply);
    }
    // Gives one string for each row, its columns joined by "|", so a whole row can be compared at
    // once, as in "1|张伟|0001".
    QStringList back(const QString& sql, const QList<qint64>& values)
    {
        return testsupport::readBack(db(), sql, values);
    }

private slots:
    void init()
    {
        db_.reset();
        // Name and code both matter: openDeskRow writes them into the step as the reader, and the
        // test there looks for exactly these values.
        db_.session().user.CurrentUserCode = u"0001"_s;
        db_.session().user.CurrentUserName = u"张伟"_s;
    }

    // Every demo document opens on a short real body: rich text that reads
    // as text (one with a table), and one HTML form with its fields filled.
    void demoDocumentsHaveBodies()
    {
        QCOMPARE(back(u"SELECT COUNT(*) FROM XZ文件记录 WHERE 文件内容 IS NULL OR LENGTH(文件内容) < 20"_s, {}),
                 QStringList{u"0"_s});
        int tables = 0;
        for (const platform::Row& r : db().query(u"SELECT 编号, 文件标题, 文件内容 FROM XZ文件记录 WHERE 模板类型 = 'RTF'"_s)) {
            const QString html = rtfhtml::RtfToHtml(r.text(u"文件内容"_s));
            // Only the last four characters of the title have to turn up in the converted text. On
            // failure the document's number is printed, since the loop covers many documents.
            QVERIFY2(html.contains(r.text(u"文件标题"_s).right(4)), qPrintable(r.text(u"编号"_s)));
            // The bool adds 0 or 1, so this counts documents that contain a table row, not the
            // tables themselves.
            tables += r.text(u"文件内容"_s).contains(u"\\trowd"_s);
        }
        QVERIFY(tables >= 1);
        QCOMPARE(back(u"SELECT COUNT(*) FROM XZ文件记录 WHERE 模板类型 COLLATE BINARY = 'HTML' AND 文件内容 COLLATE BINARY LIKE '%<INPUT value=%'"_s, {}),
                 QStringList{u"1"_s});
    }

    // Each kind of body: the column read, whether it counts as rich text.
    void documentBodies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("workingCopy");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("richText");
        // The working copy is asked for and exists, yet rich text still gives the distributed
        // body. Only the HTML row below switches to <p>B</p>.
        QTest::newRow("RTF, working copy asked") << u"RTF"_s << true << u"{\\rtf1 A}"_s << true;
        QTest::newRow("HTML") << u"HTML"_s << false << u"<p>A</p>"_s << false;
        QTest::newRow("HTML, working copy") << u"HTML"_s << true << u"<p>B</p>"_s << false;
        // A null kind is stored as NULL and must read as not rich text, without failing.
        QTest::newRow("empty kind") << QString() << false << u"<p>A</p>"_s << false;
        // The kind is compared with its case: "rtf" is not "RTF".
        QTest::newRow("lower-case rtf") << u"rtf"_s << false << u"<p>A</p>"_s << false;
    }
    void documentBodies()
    {
        QFETCH(QString, kind);
        QFETCH(bool, workingCopy);
        QFETCH(QString, body);
        QFETCH(bool, richText);
        const QString distributed = kind == u"RTF"_s ? u"{\\rtf1 A}"_s : u"<p>A</p>"_s;
        // Each row gets a working copy that differs from its distributed body, so a wrong choice
        // between the two columns shows up in the comparison.
        const qint64 id = addDocument(kind, distributed, u"<p>B</p>"_s);
        const auto d = service().document(id, workingCopy);
        QVERIFY(d);
        QCOMPARE(d->body, body);
        QCOMPARE(d->isRichText(), richText);
        QCOMPARE(d->title, u"测试文件"_s);
        QCOMPARE(d->departmentName, u"总经理办公室"_s);
        QCOMPARE(d->drafterName, u"王芳"_s);
        QCOMPARE(d->sentTime, QDateTime(QDate(2025, 5, 1), QTime(9, 0)));
    }

    void relatedDocumentWithoutDeliveryRows()
    {
        const qint64 related = addDocument(u"HTML"_s, u"<p>r</p>"_s);
        // The document itself gets a step below and the related one gets none; that difference is
        // what hasDeliveryRows is asked about.
        const qint64 id = addDocument(u"RTF"_s, QString(), {}, related);
        addStep(id, u"GW001"_s, 1);
        QCOMPARE(service().document(id)->relatedId, related);
        QVERIFY(service().hasDeliveryRows(id));
        QVERIFY(!service().hasDeliveryRows(related));
        // An id without a row gives an empty result, not an exception.
        QVERIFY(!service().document(999999));
    }

    // Picture rows: only plain relative paths are written, "\" and "/" alike,
    // in the case they are stored under.
    void pictureNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");   // empty: refused
        QTest::newRow("backslash") << u"fileimg\\007.for"_s << u"fileimg/007.for"_s;
        QTest::newRow("slash, case kept") << u"fileimg/Logo.PNG"_s << u"fileimg/Logo.PNG"_s;
        QTest::newRow("plain name") << u"a.jpg"_s << u"a.jpg"_s;
        QTest::newRow("parent") << u"../a.jpg"_s << QString();
        // Steps upwards are refused wherever they stand. Here the first ".." only cancels
        // "fileimg", but the second would leave the folder.
        QTest::newRow("parent later, backslash") << u"fileimg\\..\\..\\a.jpg"_s << QString();
        QTest::newRow("drive") << u"C:\\a.jpg"_s << QString();
        QTest::newRow("absolute") << u"/tmp/a.jpg"_s << QString();
        QTest::newRow("network") << u"\\\\server\\a.jpg"_s << QString();
        // CON is a reserved device name on Windows even with an extension, so the name is refused
        // although its path is relative.
        QTest::newRow("device") << u"fileimg/CON.jpg"_s << QString();
    }
    void pictureNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // The body's only image is "x", which matches none of the names tested. A picture is
        // therefore written because it has a row, not because the body mentions it.
        const qint64 id = addDocument(u"HTML"_s, u"<img src=\"x\">"_s);
        db().exec(u"INSERT INTO XZ文件记录图片 (FileID, ImageName, Image) VALUES (?, ?, ?)"_s,
                  {id, name, QByteArray("PICTURE")});
        const QString folder = db_.paths().folder(u"HTMLTemplate"_s);
        const documents::WrittenPictures w = service().writePictures(id, folder);
        if (file.isEmpty()) {
            // A refused picture is reported under its name as stored and does not make the call
            // throw.
            QCOMPARE(w.refused, QStringList{name});
            QVERIFY(w.written.isEmpty());
            return;
        }
        // The report keeps the stored spelling, backslash included, while the file on disk is
        // found under the form with "/".
        QCOMPARE(w.written, QStringList{name});
        QCOMPARE(viewerFileBytes(folder + u'/' + file), std::string("PICTURE"));
    }

    // The row opened from the desk is checked again: answered by someone
    // else or withdrawn meanwhile, nothing is written.
    void openDeskRow_data()
    {
        QTest::addColumn<bool>("listedAnswered");
        QTest::addColumn<bool>("answeredNow");
        QTest::addColumn<bool>("withdrawnNow");
        QTest::addColumn<bool>("current");
        QTest::newRow("pending as listed") << false << false << false << true;
        QTest::newRow("answered by someone else meanwhile") << false << true << false << false;
        QTest::newRow("withdrawn meanwhile") << false << false << true << false;
        // Being answered is not a fault in itself. What counts is whether the step differs from
        // what the list showed, and here both carry the same reply date.
        QTest::newRow("answered notice, as listed") << true << true << false << true;
    }
    void openDeskRow()
    {
        QFETCH(bool, listedAnswered);
        QFETCH(bool, answeredNow);
        QFETCH(bool, withdrawnNow);
        QFETCH(bool, current);
        const qint64 id = addDocument(u"HTML"_s, u"<p/>"_s);
        const qint64 step = addStep(id, u"GW001"_s, 0, listedAnswered ? QVariant(u"2025-05-02 10:00:00"_s) : QVariant());
        // This is the row as the desk listed it. The updates below touch only the database, so the
        // row goes stale just as it would if another station had acted.
        DocumentRow row;
        row.DocumentId = id;
        row.StepId = step;
        if (listedAnswered)
            row.ReplyDate = QDateTime(QDate(2025, 5, 2), QTime(10, 0));
        if (answeredNow)
            db().exec(u"UPDATE XZ文件流转情况 SET 回复日期 = '2025-05-03 08:00:00' WHERE UniqueID = ?"_s, {step});
        if (withdrawnNow)
            db().exec(u"UPDATE XZ文件记录 SET 撤销 = 1 WHERE UniqueID = ?"_s, {id});
        QCOMPARE(service().openDeskRow(row, true, {u"GW001"_s}) == OpenCheck::Current, current);
        // When the row is no longer current, neither the mark nor the reader may have been
        // written. COALESCE turns the untouched NULL columns into empty text, giving "0||".
        QCOMPARE(back(u"SELECT 是否查阅, COALESCE(查阅人, ''), COALESCE(查阅人工号, '') FROM XZ文件流转情况"
                      " WHERE UniqueID = ?"_s,
                      {step}),
                 QStringList{current ? u"1|张伟|0001"_s : u"0||"_s});
        // Without a read mark (approvals, circulation) the same check, nothing written.
        db().exec(u"UPDATE XZ文件流转情况 SET 是否查阅 = 0 WHERE UniqueID = ?"_s, {step});
        // The mark was set back to 0 first, so finding 0 afterwards shows that this call wrote
        // nothing.
        QCOMPARE(service().openDeskRow(row, false, {u"GW001"_s}) == OpenCheck::Current, current);
        QCOMPARE(back(u"SELECT 是否查阅 FROM XZ文件流转情况 WHERE UniqueID = ?"_s, {step}), QStringList{u"0"_s});
        // A row at a post the user does not act for is never current.
        QVERIFY(service().openDeskRow(row, true, {u"GW009"_s}) == OpenCheck::Changed);
        // An empty list of posts means no row is current; it is not read as "no restriction".
        QVERIFY(service().openDeskRow(row, false, {}) == OpenCheck::Changed);
    }

    // A revised copy is made once, holding the source's file, and stored
    // back in one statement.
    void revisionCopy()
    {
        const qint64 id = addDocument(u"HTML"_s, u"<p/>"_s);
        const qint64 source = db().insert(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '方案', 'docx', ?)"_s,
                                          {id, QByteArray("SOURCE")}, u"UniqueID"_s);
        const qint64 copy = service().revisionCopy(source);
        // Asking again must return the same copy. The source row remembers it in 修订附件ID, which is
        // checked below.
        QCOMPARE(service().revisionCopy(source), copy);
        // The copy takes over the extension, the bytes and the document, puts 修订_ before the title
        // and points back to its source through 原附件ID.
        QCOMPARE(back(u"SELECT 附件标题, 扩展名, 原附件ID, CAST(附件内容 AS TEXT), 行政文件ID FROM XZ文件附件 WHERE UniqueID = ?"_s,
                      {copy}),
                 QStringList{u"修订_方案|docx|%1|SOURCE|%2"_s.arg(source).arg(id)});
        QCOMPARE(back(u"SELECT 修订附件ID FROM XZ文件附件 WHERE UniqueID = ?"_s, {source}),
                 QStringList{QString::number(copy)});
        // With true, one of the pair of source and copy is left out; with false both are listed.
        QCOMPARE(service().attachments(id, true).size(), 1);
        QCOMPARE(service().attachments(id, false).size(), 2);
        // The last argument is the content the edit started from. The store succeeds only while
        // the row still holds it: SOURCE matches here, but after this call the row holds EDITED,
        // so the next attempt, still naming SOURCE, is turned away.
        service().storeRevision(copy, QByteArray("EDITED"), QByteArray("SOURCE"));
        // A copy stored meanwhile at another station is not written over.
        try {
            service().storeRevision(copy, QByteArray("LATE"), QByteArray("SOURCE"));
            QFAIL("stored over another station's revision");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(back(u"SELECT CAST(附件内容 AS TEXT) FROM XZ文件附件 WHERE UniqueID = ?"_s, {copy}),
                 QStringList{u"EDITED"_s});
        QCOMPARE(back(u"SELECT CAST(附件内容 AS TEXT) FROM XZ文件附件 WHERE UniqueID = ?"_s, {copy}),
                 QStringList{u"EDITED"_s});
        // Editing the copy leaves the original attachment as it was.
        QCOMPARE(back(u"SELECT CAST(附件内容 AS TEXT) FROM XZ文件附件 WHERE UniqueID = ?"_s, {source}),
                 QStringList{u"SOURCE"_s});
        // Refused although SOURCE is what the row holds: a revision can be stored only into a
        // copy, not into an attachment that is itself a source.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().storeRevision(source, QByteArray("X"), QByteArray("SOURCE")));
    }

    // The looked-at date is stamped once, from the database's clock.
    void lookedAtOnce()
    {
        const qint64 id = addDocument(u"HTML"_s, u"<p/>"_s);
        service().stampLookedAt(id);
        const QStringList first = back(u"SELECT 查阅日期 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id});
        QVERIFY(!first.value(0).isEmpty());
        // The stamp is moved to an old date because two stamps within the same second would look
        // alike. Any second write would now replace 2020-01-01 and be noticed.
        db().exec(u"UPDATE XZ文件记录 SET 查阅日期 = '2020-01-01 00:00:00' WHERE UniqueID = ?"_s, {id});
        service().stampLookedAt(id);
        QCOMPARE(back(u"SELECT 查阅日期 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}).value(0).left(10),
                 u"2020-01-01"_s);
    }
};

// Sets up only a QCoreApplication, so code reached from these tests must not depend on GUI
// classes.
QTEST_GUILESS_MAIN(TestDocumentViewerService)
#include "test_DocumentViewerService.moc"
