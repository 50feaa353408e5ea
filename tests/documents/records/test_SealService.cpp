/*
 * Answers the seal step of a document through SealService and reads the resulting rows back with
 * SQL, so the stored data is checked and not a return value. init() gives each run a fresh
 * database, the keeper as session user and a known seal picture. addSealedDocument() then plants a
 * document, its waiting seal row and the planned route. The tests differ in document kind, flow,
 * route, answer and injected failure, and compare what the document, delivery and picture tables
 * hold after the call.
 */
#include "documents/records/DeliveryRows.h"
#include "documents/records/SealService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "shell/Session.h"
#include "support/TestDb.h"

#include "documents/ReadBack.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::SealAnswer;
using documents::SealService;

namespace {

// The url inside the div is the placeholder that stamping replaces: after agreement the tests look
// for fileimg/Z07.for in the body.
const QString sealedBody = u"<div id=\"GZimgdiv\" style=\"background-image: url('印章位置.yzwz'); width:21cm;\"><p>正文</p></div>"_s;

// The posts that the person answering presents; findSeal() shows GW002 as the keeper's post for
// 公司公章.
const QStringList keeperPosts{QStringLiteral("GW002")};

} // namespace

// The demo seals, in the company's table shape (编号, 名称, 文件, 部门, 岗位,
// 作废日期, ...): 公司公章 (ID 1, kept at GW002 of 总经理办公室), 财务专用章,
// and 旧公章, withdrawn in 2020. The keeper 王芳 (0002) answers.
class TestSealService : public QObject {
    Q_OBJECT
    testing::TestDb db_;
    platform::Db& db() { return db_.db(); }
    SealService service() { return SealService(db(), db_.session().user, db_.clock()); }
    documents::DeliveryRows rows() { return documents::DeliveryRows(db(), QDateTime(QDate(2025, 5, 2), QTime(9, 0))); }
    QStringList back(const QString& sql, const QList<qint64>& values)
    {
        // Each row comes back as one string with its columns joined by "|", which is the form the
        // expected values below are written in.
        return testsupport::readBack(db(), sql, values);
    }

    // A document with the seal step waiting and its planned route.
    qint64 addSealedDocument(const QString& kind, bool notice, const QString& flow, int routeSteps, const QString& body)
    {
        // The number is built from the current row count, so with three documents stored the next
        // is S-3. 是否通知 and 审批文件 are set as opposites: a document here is either a notice or an
        // approval document.
        const qint64 id = db().insert(
            u"INSERT INTO XZ文件记录 (编号, 文件标题, 模板类型, 文件内容, 部门, 岗位, 拟稿人, 印章名称, 流转类型, 是否通知, 审批文件)"
            " VALUES ('S-' || (SELECT COUNT(*) FROM XZ文件记录), '盖章文件', ?, ?, '0101', 'GW002', '0002', '公司公章', ?, ?, ?)"_s,
            {kind, body, flow, notice ? 1 : 0, notice ? 0 : 1}, u"UniqueID"_s);
        // Order -1 puts the seal row ahead of the route, whose steps start at 0. 回复日期 is left
        // NULL, and that is how the tests recognise a step still waiting.
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅, 盖章环节, 送达时间)"
                  " VALUES (?, '0101', 'GW002', -1, 1, 0, 1, '2025-05-01 09:00:00')"_s,
                  {id});
        // routeSteps indexes this array, so it must not exceed 3. A value of 2 plans GW003 at
        // order 0 and GW001 at order 1.
        const char* posts[] = {"GW003", "GW001", "GW006"};
        for (int i = 0; i < routeSteps; ++i)
            db().exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅) VALUES (?, 'X', ?, ?, 1, 0)"_s,
                      {id, QString::fromLatin1(posts[i]), i});
        return id;
    }

private slots:
    void init()
    {
        // QTest calls init() before each data row too, so no row sees the answers or triggers of
        // the one before.
        db_.reset();
        db_.session().user.CurrentUserCode = u"0002"_s;
        db_.session().user.CurrentUserName = u"王芳"_s;
        // The picture is named by the seal's 编号, which need not follow its ID.
        db().exec(u"UPDATE XZ印章设置 SET 文件 = ?, 编号 = 'Z07' WHERE 名称 = '公司公章'"_s, {QByteArray("SEALPICTURE")});
    }

    void findSeal()
    {
        const auto keeper = rows().sealKeeper(u"公司公章"_s);
        QVERIFY(keeper);
        QCOMPARE(keeper->sealId, 1);
        QCOMPARE(keeper->post, u"GW002"_s);
        QCOMPARE(keeper->department, u"0101"_s);
        // A withdrawn seal and an unknown name both give an empty result, so callers have to test
        // it before dereferencing.
        QVERIFY(!rows().sealKeeper(u"旧公章"_s));
        QVERIFY(!rows().sealKeeper(u"没有这个章"_s));
    }

    // The keeper's answer, by document kind: what the document and its
    // delivery rows hold afterwards.
    void answer_data()
    {
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<int>("routeSteps");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("document");   // 是否结束|是否同意|拒绝盖章|盖章人
        QTest::addColumn<QStringList>("delivered");
        // Reads as ended, agreed, not refused, sealed by 0002. An approval document with no route
        // is finished by the seal.
        QTest::newRow("approval document agreed") << false << u"多级"_s << 0 << true << u"1|1|0|0002"_s << QStringList();
        // The notice stays open and 是否同意 stays empty, since its route has only begun; with 单级 the
        // three planned steps are delivered together.
        QTest::newRow("notice, 单级: all steps") << true << u"单级"_s << 3 << true << u"0||0|0002"_s
                                                << QStringList{u"GW003|0"_s, u"GW001|1"_s, u"GW006|2"_s};
        QTest::newRow("notice, step by step: the first") << true << u"多级"_s << 3 << true << u"0||0|0002"_s
                                                         << QStringList{u"GW003|0"_s};
        QTest::newRow("notice without route steps ends") << true << u"单级"_s << 0 << true << u"1||0|0002"_s
                                                         << QStringList();
        // A refusal ends the document at once and delivers none of the three planned steps, yet
        // 盖章人 is still recorded.
        QTest::newRow("refused") << true << u"单级"_s << 3 << false << u"1|0|1|0002"_s << QStringList();
    }
    void answer()
    {
        QFETCH(bool, notice);
        QFETCH(QString, flow);
        QFETCH(int, routeSteps);
        QFETCH(bool, agree);
        QFETCH(QString, document);
        QFETCH(QStringList, delivered);
        const qint64 id = addSealedDocument(u"HTML"_s, notice, flow, routeSteps, sealedBody);
        // The quote in the reply must reach the database unchanged. The empty fourth field means
        // no body from the view, so the stored one is stamped.
        service().answer(SealAnswer{id, agree, u"可以'盖章"_s, QString(), keeperPosts});
        QCOMPARE(back(u"SELECT 是否结束, COALESCE(是否同意, ''), 拒绝盖章, 盖章人 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}),
                 QStringList{document});
        // The filter leaves out the seal row, so only rows delivered by the answer are compared.
        QCOMPARE(back(u"SELECT 岗位, 顺序 FROM XZ文件流转情况 WHERE 文件ID = ? AND 盖章环节 = 0 ORDER BY 顺序"_s, {id}),
                 delivered);
        // On refusal the same text is stored twice, as the reply and as 拒绝原因; on agreement the
        // reason stays empty. The last column only shows that a reply date was set.
        QCOMPARE(back(u"SELECT 回复内容, 是否同意, 拒绝盖章, COALESCE(拒绝原因, ''), 回复日期 IS NOT NULL"
                      " FROM XZ文件流转情况 WHERE 文件ID = ? AND 盖章环节 = 1"_s,
                      {id}),
                 QStringList{agree ? u"可以'盖章|1|0||1"_s : u"可以'盖章|0|1|可以'盖章|1"_s});
        const QStringList body = back(u"SELECT 文件内容 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id});
        QCOMPARE(body.value(0).contains(u"fileimg/Z07.for"_s), agree);
        // The picture row is named with a backslash while the body's url uses a forward slash, so
        // the two names are not equal as text. A refusal stores no picture.
        QCOMPARE(back(u"SELECT ImageName, CAST(Image AS TEXT) FROM XZ文件记录图片 WHERE FileID = ?"_s, {id}),
                 agree ? QStringList{u"fileimg\\Z07.for|SEALPICTURE"_s} : QStringList());
        // Answered once: a second answer is refused and changes nothing.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().answer(SealAnswer{id, true, u"again"_s, QString(), keeperPosts}));
    }

    // A rich-text body is converted and stamped; an empty view never
    // empties the stored HTML body.
    void stampedBodies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // This body has no placeholder, so the conversion itself has to supply the place where the
        // seal goes.
        QTest::newRow("RTF") << u"RTF"_s << u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n\\viewkind4\\pard A\r\n}"_s
                             << QString();
        QTest::newRow("HTML, view empty") << u"HTML"_s << sealedBody << QString();
        // The stored body has no placeholder and the shown one does, so the checks pass only if
        // the shown body is what gets stamped.
        QTest::newRow("HTML, as shown") << u"HTML"_s << u"<p>old</p>"_s << sealedBody;
    }
    void stampedBodies()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const qint64 id = addSealedDocument(kind, false, u"多级"_s, 0, stored);
        service().answer(SealAnswer{id, true, QString(), shown, keeperPosts});
        const QStringList row = back(u"SELECT 模板类型, 文件内容 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id});
        QVERIFY(row.value(0).startsWith(u"HTML|"_s));
        QVERIFY2(row.value(0).contains(u"url('fileimg/Z07.for')"_s), qPrintable(row.value(0)));
        QVERIFY(!row.value(0).contains(u"印章位置.yzwz"_s));
    }

    // A failure half-way leaves everything as it was: the seal row still
    // waits, the body, format and route untouched.
    void failureHalfWay_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<bool>("agree");
        QTest::newRow("storing the seal picture")
            << u"CREATE TRIGGER fail_here BEFORE INSERT ON XZ文件记录图片 BEGIN SELECT RAISE(ABORT, 'injected'); END"_s
            << true;
        // The condition limits the abort to route rows, as the seal row has order -1.
        QTest::newRow("delivering the route")
            << u"CREATE TRIGGER fail_here BEFORE INSERT ON XZ文件流转情况 WHEN NEW.顺序 >= 0"
               " BEGIN SELECT RAISE(ABORT, 'injected'); END"_s
            << true;
        QTest::newRow("ending the refused document")
            << u"CREATE TRIGGER fail_here BEFORE UPDATE ON XZ文件记录 BEGIN SELECT RAISE(ABORT, 'injected'); END"_s
            << false;
    }
    void failureHalfWay()
    {
        if (db_.onServer())
            QSKIP("the failure is injected with an SQLite trigger");
        QFETCH(QString, trigger);
        QFETCH(bool, agree);
        // RTF and two route steps are chosen so that a partial run would show in the format, the
        // body and the delivery rows.
        const qint64 id = addSealedDocument(u"RTF"_s, true, u"单级"_s, 2,
                                            u"{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n\\viewkind4\\pard A\r\n}"_s);
        const QStringList before = back(u"SELECT 模板类型, 文件内容, 是否结束, 盖章人 IS NULL FROM XZ文件记录 WHERE UniqueID = ?"_s, {id});
        // Created after the fixture rows, which would otherwise trip it. The next data row reuses
        // the name fail_here, so the trigger has to be gone after the reset in init().
        db().exec(trigger);
        QVERIFY_THROWS_EXCEPTION(platform::DbError, service().answer(SealAnswer{id, agree, u"x"_s, QString(), keeperPosts}));
        QCOMPARE(back(u"SELECT 模板类型, 文件内容, 是否结束, 盖章人 IS NULL FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}),
                 before);
        QCOMPARE(back(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NULL"_s, {id}),
                 QStringList{u"1"_s});
        // Together with the count above, one row in total and one unanswered, this proves that the
        // seal row still waits and nothing was delivered.
        QCOMPARE(back(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ?"_s, {id}), QStringList{u"1"_s});
        QCOMPARE(back(u"SELECT COUNT(*) FROM XZ文件记录图片 WHERE FileID = ?"_s, {id}), QStringList{u"0"_s});
    }

    // Only the keeper's posts may answer the seal step.
    void notTheKeeper()
    {
        const qint64 id = addSealedDocument(u"HTML"_s, false, u"多级"_s, 0, sealedBody);
        // The session user is still 0002 here; only the list of posts differs from an accepted
        // call, so the refusal rests on the posts.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 service().answer(SealAnswer{id, true, u"x"_s, QString(), {u"GW001"_s}}));
        QCOMPARE(back(u"SELECT COUNT(*) FROM XZ文件流转情况 WHERE 文件ID = ? AND 回复日期 IS NULL"_s, {id}),
                 QStringList{u"1"_s});
    }

    // A step-by-step notice goes on to every planned row of its first step,
    // the later steps waiting; a withdrawn seal still stamps the body.
    void stepByStepNoticeDeliversTheWholeFirstStep()
    {
        db().exec(u"UPDATE XZ印章设置 SET 作废日期 = '2025-05-01' WHERE 名称 = '公司公章'"_s);
        // No steps come from the helper because it gives each its own order, and this case needs
        // two rows sharing order 1.
        const qint64 id = addSealedDocument(u"HTML"_s, true, u"多级"_s, 0, sealedBody);
        db().exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 是否查阅) VALUES"
                  " (?, 'X', 'GW003', 1, 1, 0), (?, 'X', 'GW001', 1, 1, 0), (?, 'X', 'GW006', 2, 1, 0)"_s,
                  {id, id, id});
        service().answer(SealAnswer{id, true, u"可以"_s, QString(), keeperPosts});
        // Sorted by UniqueID because both rows tie on 顺序; they must be delivered in their planned
        // sequence.
        QCOMPARE(back(u"SELECT 岗位, 顺序 FROM XZ文件流转情况 WHERE 文件ID = ? AND 盖章环节 = 0 ORDER BY UniqueID"_s, {id}),
                 (QStringList{u"GW003|1"_s, u"GW001|1"_s}));
        QCOMPARE(back(u"SELECT ImageName FROM XZ文件记录图片 WHERE FileID = ?"_s, {id}), QStringList{u"fileimg\\Z07.for"_s});
        QCOMPARE(back(u"SELECT 是否结束 FROM XZ文件记录 WHERE UniqueID = ?"_s, {id}), QStringList{u"0"_s});
    }

    void deliverSealStep()
    {
        const qint64 id = addSealedDocument(u"HTML"_s, true, u"单级"_s, 0, sealedBody);
        // Removes the seal row planted by the helper, so the row read back can only come from
        // addSealStep().
        db().exec(u"DELETE FROM XZ文件流转情况 WHERE 文件ID = ?"_s, {id});
        rows().addSealStep(id, *rows().sealKeeper(u"公司公章"_s));
        QCOMPARE(back(u"SELECT 部门, 岗位, 顺序, 是否主送, 是否查阅, 盖章环节, 送达时间 IS NOT NULL FROM XZ文件流转情况 WHERE 文件ID = ?"_s,
                      {id}),
                 QStringList{u"0101|GW002|-1|1|0|1|1"_s});
    }
};

QTEST_GUILESS_MAIN(TestSealService)
#include "test_SealService.moc"
