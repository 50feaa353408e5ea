/*
 * Runs the draft service against a real test database and checks the stored rows rather than
 * return values alone. A draft is saved, listed again, saved again and sent; between saves the
 * caller carries the number, the listed record and the listed route in its input, and the service
 * compares these with the database to refuse stale saves. Numbering, route, attachments, seals and
 * pictures are tested along that path, with failures and second connections added where writes
 * could be lost or doubled. The checks that need no database are called as static functions. The
 * clock is fixed, because numbers and due dates depend on the day.
 */
#include "documents/records/DocumentRecordService.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"
#include "documents/ReadBack.h"

#include <QTest>

#include <thread>

using namespace Qt::StringLiterals;
using documents::AttachmentRowKind;
using documents::AttachmentSaveAction;
using documents::DocumentRecordService;
using documents::DraftAttachmentRow;
using documents::DraftRouteStep;
using documents::DraftSaveInput;
using documents::DraftSendInput;

// Makes the struct known to Qt's meta-type system, through which addColumn and QFETCH pass values,
// so the numbering test can hand over a whole rule as one column.
Q_DECLARE_METATYPE(documents::DocumentNameRecord)

namespace {

// Expected values follow from this instant: 202403 in numbers, 2024|3|15 in the date columns, and
// due dates that lie after it.
const QDateTime serverNow(QDate(2024, 3, 15), QTime(9, 30));

// Builds a numbering rule from its variable parts. 文件编号 is the same for every rule; a save stores
// it as 文件类型, where laterSaveKeepsNumberAndFlags reads it back.
documents::DocumentNameRecord rule(const QString& head, bool shortName, bool year, bool month, int digits)
{
    documents::DocumentNameRecord r;
    r.文头 = head;
    r.是否部门简称 = shortName;
    r.是否含年 = year;
    r.是否含月 = month;
    r.流水号位数 = digits;
    r.文件编号 = u"N01"_s;
    return r;
}

DraftRouteStep step(const QString& dept, const QString& post, int order, int main)
{
    DraftRouteStep s;
    s.顺序 = QString::number(order);
    s.部门 = dept;
    s.岗位 = post;
    s.是否主送 = main;
    return s;
}

// A draft that saves as it stands, without steps or attachments. The blanks around the title are
// deliberate: the stored title is expected without them. The body is a function because the number
// is only known during the save; a first save gives {\rtf1 X-00001}, while a re-save calls it with
// an empty number and stores {\rtf1 }.
DraftSaveInput draft(const documents::DocumentNameRecord& name = rule(u"X"_s, false, false, false, 5))
{
    DraftSaveInput in;
    in.name = name;
    in.deptShortName = u"办"_s;
    in.文件标题 = u"  关于检修的通知 "_s;
    in.部门 = u"D1"_s;
    in.岗位 = u"P1"_s;
    in.紧急程度 = u"一般"_s;
    in.body = [](const QString& number) { return u"{\\rtf1 "_s + number + u"}"_s; };
    return in;
}

// Orders 1 to 3 with the main flag on the first and last, so both flag values and the choice of
// the first step can be seen in the delivered rows.
QList<DraftRouteStep> threeSteps()
{
    return {step(u"D2"_s, u"P2"_s, 1, 1), step(u"D3"_s, u"P3"_s, 2, 0), step(u"D4"_s, u"P4"_s, 3, 1)};
}

// Returns the full path, which an attachment row takes as its name. An existing file is truncated,
// so writing README twice gives the second content under the same path. A short write counts as a
// failure and ends the whole run.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture file");
    return path;
}

} // namespace

class TestDocumentRecordService : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};
    // A new service for each call: nothing is remembered between two saves except what the test
    // passes back in its input. The user U1 turns up later as 编辑人 and CzyDH.
    DocumentRecordService service() { return DocumentRecordService(db_.db(), db_.paths(), db_.clock(), u"U1"_s); }
    // Gives one string per result row with the columns joined by "|", the form in which all
    // expected values are written.
    QStringList read(const QString& sql, const QList<qint64>& values = {})
    {
        return testsupport::readBack(db_.db(), sql, values);
    }

private slots:
    void init()
    {
        db_.reset();
        db_.clock().fix(serverNow);
        // The time is fixed in two places, the clock handed to the service and the connection
        // itself, so that both give the same day.
        db_.db().setEmbeddedNow([] { return serverNow; });
    }

    void numbering_data()
    {
        QTest::addColumn<documents::DocumentNameRecord>("name");
        QTest::addColumn<QStringList>("existing");   // 编号:流水号 of rows already there
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("serial");
        QTest::newRow("head only") << rule(u"X"_s, false, false, false, 5) << QStringList{} << u"X-00001"_s << 1LL;
        // Head X, department 办, 202403, then the serial in four digits. Serial 6 exists under the
        // same prefix, so the next one is 7.
        QTest::newRow("all parts") << rule(u"X"_s, true, true, true, 4) << QStringList{u"X办202403-0006:6"_s}
                                   << u"X办202403-0007"_s << 7LL;
        QTest::newRow("custom document") << rule(u"(自)"_s, true, true, true, 6) << QStringList{}
                                         << u"(自)办202403-000001"_s << 1LL;
        // A width of 0 does not mean an unpadded serial: the number still gets six digits, 000003.
        QTest::newRow("without month") << rule(u"联"_s, true, true, false, 0) << QStringList{u"联办2024-000002:2"_s}
                                       << u"联办2024-000003"_s << 3LL;
        QTest::newRow("without year") << rule(u"X"_s, true, false, true, 3) << QStringList{u"X办03-009:9"_s}
                                      << u"X办03-010"_s << 10LL;
        // The year is part of the prefix, so X2023- and X2024- count separately and the first
        // number of 2024 is 1 although 2023 had reached 5.
        QTest::newRow("new year restarts")
            << rule(u"X"_s, false, true, false, 4) << QStringList{u"X2023-0005:5"_s} << u"X2024-0001"_s << 1LL;
        // The next serial is the highest plus one, 5 + 1 = 6. The free 3 is not used to fill the
        // gap.
        QTest::newRow("gap below the highest")
            << rule(u"X"_s, false, false, false, 2) << QStringList{u"X-01:1"_s, u"X-02:2"_s, u"X-04:4"_s, u"X-05:5"_s}
            << u"X-06"_s << 6LL;
        // X-02 exists without a serial. The highest serial is 1, so 2 would be next, but that
        // number is taken and the save moves on to 3.
        QTest::newRow("number taken above the serial")
            << rule(u"X"_s, false, false, false, 2) << QStringList{u"X-01:1"_s, u"X-02:"_s} << u"X-03"_s << 3LL;
        // 40000 does not fit a signed 16-bit integer and is longer than the four digits asked for;
        // the width is a minimum, so nothing is cut off.
        QTest::newRow("40000 serials") << rule(u"X"_s, false, false, false, 4) << QStringList{u"X-40000:40000"_s}
                                       << u"X-40001"_s << 40001LL;
        QTest::newRow("other prefix ignored")
            << rule(u"X"_s, false, false, false, 3) << QStringList{u"Y-009:9"_s} << u"X-001"_s << 1LL;
    }
    void numbering()
    {
        QFETCH(documents::DocumentNameRecord, name);
        QFETCH(QStringList, existing);
        QFETCH(QString, number);
        QFETCH(qint64, serial);
        // Splits "number:serial" at the colon. An empty serial, as in "X-02:", is inserted as NULL
        // rather than as an empty text.
        for (const QString& e : existing)
            db_.db().exec(u"INSERT INTO XZ文件记录 (编号, 流水号) VALUES (?, ?)"_s,
                          {e.section(u':', 0, 0), e.section(u':', 1).isEmpty() ? QVariant() : QVariant(e.section(u':', 1))});
        const auto saved = service().save(draft(name));
        QCOMPARE(saved.编号, number);
        QVERIFY(saved.numbered);
        // Filling %1 replaces both of its places, so the same number is expected in the 编号 column
        // and inside the body. Year, month and day are stored even where the rule leaves them out
        // of the number.
        QCOMPARE(read(u"SELECT 编号, 流水号, 文头, 年, 月, 日, 文件内容, 文件标题, 是否发送 FROM XZ文件记录 WHERE UniqueID = ?"_s,
                      {saved.UniqueID}),
                 QStringList{u"%1|%2|%3|2024|3|15|{\\rtf1 %1}|关于检修的通知|0"_s.arg(number).arg(serial).arg(name.文头)});
    }

    // Only a first save assigns the number and takes over the type and flags of the name. The
    // second save arrives with rule Q and no flags set, yet X-00001, N01 and both flags stay,
    // while title, body and route are replaced.
    void laterSaveKeepsNumberAndFlags()
    {
        auto first = draft();
        first.name.是否通知 = true;
        first.审批文件 = true;
        first.steps = threeSteps();
        const auto saved = service().save(first);
        auto later = draft(rule(u"Q"_s, true, true, true, 3));
        later.existingNumber = saved.编号;
        later.文件标题 = u"改过的标题"_s;
        later.parallel = true;
        later.steps = {step(u"D9"_s, u"P9"_s, 1, 1)};
        // A re-save must say what it last saw. The route and record returned by the first save
        // serve as that reading, so the draft need not be listed again.
        later.listedRoute = saved.route;
        later.listedRecord = saved.record;
        const auto again = service().save(later);
        QCOMPARE(again.UniqueID, saved.UniqueID);
        QVERIFY(!again.numbered);
        // The parallel flag shows as 流转类型 单级, and the route row below gets order 0 although the
        // step asked for order 1.
        QCOMPARE(read(u"SELECT 编号, 文件类型, 是否通知, 审批文件, 文件标题, 文件内容, 流转类型 FROM XZ文件记录"_s),
                 QStringList{u"X-00001|N01|1|1|改过的标题|{\\rtf1 }|单级"_s});
        QCOMPARE(read(u"SELECT 部门, 岗位, 顺序 FROM XZ文件流转路径 WHERE 文件ID = ?"_s, {saved.UniqueID}),
                 QStringList{u"D9|P9|0"_s});
        // A number that belongs to no document is refused instead of starting a new one.
        later.existingNumber = u"X-99999"_s;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().save(later));
    }

    // What a save leaves is what the box holds as read: saves from one
    // reading follow each other, a due date and a seal among what was read,
    // as do saves from the row read again.
    void savedAgainFromOneReading()
    {
        auto in = draft();
        in.到期日期 = QDate(2024, 3, 20);
        in.印章名称 = u"公章"_s;
        in.收件岗位 = u"P7"_s;
        const auto saved = service().save(in);
        // The record a save returns must equal the one read from the database afterwards, field by
        // field. Otherwise the next save from the same box would be taken for a conflict with
        // another station.
        QVERIFY(service().listedRecord(saved.UniqueID) == std::optional(saved.record));
        in.existingNumber = saved.编号;
        in.listedRecord = saved.record;
        in.文件标题 = u"第二次"_s;
        const auto second = service().save(in);
        // Each save changes the row, so the record from the previous save has to replace the older
        // one before the next save.
        in.listedRecord = second.record;
        in.文件标题 = u"第三次"_s;
        // An invalid QDate clears the stored date; the final query expects 到期日期 to be NULL.
        in.到期日期 = QDate();
        service().save(in);
        in.listedRecord = service().listedRecord(saved.UniqueID);
        in.文件标题 = u"第四次"_s;
        service().save(in);
        QCOMPARE(read(u"SELECT 文件标题, 到期日期 IS NULL, 印章名称 FROM XZ文件记录"_s), QStringList{u"第四次|1|公章"_s});
        // A later save that read nothing of the row writes nothing over it.
        in.listedRecord.reset();
        in.文件标题 = u"第五次"_s;
        try {
            service().save(in);
            QFAIL("saved without a reading");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(read(u"SELECT 文件标题 FROM XZ文件记录"_s), QStringList{u"第四次"_s});
    }

    // Two threads save five drafts each into one database file. Each has its own connection, clock
    // and service, and writes only to its own slot of the two arrays, so the test itself needs no
    // lock. The clocks run freely, which is harmless because this rule puts neither year nor month
    // into the number.
    void twoConnectionsGetTwoNumbers()
    {
        const QString file = db_.db().settings().sqlitePath;
        QStringList numbers[2];
        QString failures[2];
        auto saveFrom = [&](int i) {
            try {
                platform::Db db;
                platform::ConnectionSettings s;
                s.sqlitePath = file;
                // Both threads write to the same file, so one often has to wait for the other; the
                // long time-out lets that wait end in a save rather than in an error.
                s.timeoutSeconds = 30;
                db.open(s);
                platform::Clock clock;
                DocumentRecordService svc(db, db_.paths(), clock, u"U%1"_s.arg(i));
                for (int n = 0; n < 5; ++n)
                    numbers[i] << svc.save(draft()).编号;
            } catch (const std::exception& e) {
                // An exception leaving a std::thread would end the process, so its text is kept
                // and checked after both joins.
                failures[i] = QString::fromUtf8(e.what());
            }
        };
        std::thread a(saveFrom, 0), b(saveFrom, 1);
        a.join();
        b.join();
        QCOMPARE(failures[0] + failures[1], QString());
        // How the threads interleave is open, so only the set of numbers is checked. Zero padding
        // makes text order equal numeric order, and the comparison with 1 to 10 finds duplicates
        // as well as gaps.
        QStringList all = numbers[0] + numbers[1];
        all.sort();
        QStringList expected;
        for (int n = 1; n <= 10; ++n)
            expected << u"X-%1"_s.arg(n, 5, 10, QChar(u'0'));
        QCOMPARE(all, expected);
    }

    void failedSaveWritesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("attachment file gone") << u"file"_s;
        QTest::newRow("body fails") << u"body"_s;
        QTest::newRow("template not fetched") << u"template"_s;
    }
    // Every row has a valid route and a valid first attachment, so there is something to write
    // when the fault strikes. After the exception no document, attachment, route or picture row
    // may exist.
    void failedSaveWritesNothing()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir;
        auto in = draft();
        in.steps = threeSteps();
        in.attachments = {{writeFile(dir.path(), u"a.txt"_s, "abc"), {}, 0, 0}};
        if (fault == u"file"_s)
            in.attachments.append({dir.filePath(u"gone.doc"_s), {}, 0, 0});
        // Both keys are 0 and the name is still the caption asking for the file to be edited, so
        // there is no content to store and the save has to refuse the row.
        if (fault == u"template"_s)
            in.attachments.append({documents::templateToFetchCaption(u"签到表"_s, u"csv"_s), u"x|1"_s, 0, 0});
        // The body function is called from within the save, so its exception passes through the
        // service to the caller.
        if (fault == u"body"_s)
            in.body = [](const QString&) -> QString { throw platform::AppError(5, u"页面无法读取"_s); };
        QVERIFY_THROWS_EXCEPTION(platform::AppError, service().save(in));
        // NOT INDEXED keeps SQLite from answering out of an index, so the rows of the table itself
        // are counted.
        for (const QString& table : {u"XZ文件记录"_s, u"XZ文件附件"_s, u"XZ文件流转路径"_s, u"XZ文件记录图片"_s})
            QCOMPARE(read(u"SELECT COUNT(*) FROM "_s + table + u" NOT INDEXED"_s), QStringList{u"0"_s});
    }

    // The head-of-department step leads the route: its post must be chosen
    // and belong to the drafter's department (the message names nobody).
    void routeHeadCheck_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("message");
        QTest::newRow("post still open") << u"Z"_s << u"0105"_s << documents::texts::headPostOpen;
        QTest::newRow("another department") << u"GW002"_s << u"0101"_s << documents::texts::headOfOtherDept;
        QTest::newRow("own department") << u"GW006"_s << u"0105"_s << QString();
    }
    // An empty message means the route is accepted. The drafter's department is 0105 in every row:
    // post Z stands for one still to be chosen, and GW002 fails because its step names 0101.
    void routeHeadCheck()
    {
        QFETCH(QString, post);
        QFETCH(QString, department);
        QFETCH(QString, message);
        documents::DraftRouteStep head;
        head.部门 = department;
        head.职能部门名称 = u"某部门"_s;
        head.岗位 = post;
        // This flag marks the step as the head-of-department step that the check is about.
        head.部门主管审批 = 1;
        QCOMPARE(documents::DocumentRecordService::checkRouteHead({head}, u"0105"_s), message);
    }

    void attachmentsStoredAndReplaced()
    {
        QTemporaryDir dir;
        auto in = draft();
        // The last dot separates title and extension, so plan.final.doc becomes plan.final and
        // doc. README has no dot and is stored with an empty title and README as its extension.
        // The third row's filled template cell sets 模板附件 to 1.
        in.attachments = {{writeFile(dir.path(), u"plan.final.doc"_s, "v1"), {}, 0, 0},
                          {writeFile(dir.path(), u"README"_s, "r"), {}, 0, 0},
                          {writeFile(dir.path(), u"签到表.csv"_s, "t"), u"w|3"_s, 0, 0}};
        const auto saved = service().save(in);
        QCOMPARE(read(u"SELECT 附件标题, 扩展名, 附件内容, 模板附件, 编辑人 FROM XZ文件附件 ORDER BY UniqueID"_s),
                 (QStringList{u"plan.final|doc|v1|0|U1"_s, u"|README|r|0|U1"_s, u"签到表|csv|t|1|U1"_s}));
        // Second save: the first row is kept, the second replaced by its working copy.
        auto later = in;
        later.existingNumber = saved.编号;
        later.listedRecord = saved.record;
        // The last two values are the row's key and its stored key. Equal keys keep the stored
        // row; a key with stored key 0 names the row to replace with the file at the given path.
        // The kept rows therefore give a bare file name, which is never opened.
        later.attachments = {{u"plan.final.doc"_s, {}, saved.attachmentKeys[0], saved.attachmentKeys[0]},
                             {writeFile(dir.path(), u"README"_s, "r2"), {}, saved.attachmentKeys[1], 0},
                             {u"签到表.csv"_s, u"签到表.csv"_s, saved.attachmentKeys[2], saved.attachmentKeys[2]}};
        const auto again = service().save(later);
        QCOMPARE(again.attachmentKeys[0], saved.attachmentKeys[0]);
        QVERIFY(again.attachmentKeys[1] != saved.attachmentKeys[1]);
        // The replacement is a new row with a new key, so README now sorts behind 签到表 although it
        // was second before.
        QCOMPARE(read(u"SELECT 附件标题, 附件内容 FROM XZ文件附件 ORDER BY UniqueID"_s),
                 (QStringList{u"plan.final|v1"_s, u"签到表|t"_s, u"|r2"_s}));
    }

    // One draft re-saved from two stations that both listed it. The first
    // re-saves while the second waits for its transaction; the second's
    // save, which lists rows the first replaced, or misses the row the first
    // added, is then refused and stores nothing.
    void aResaveOverAnotherStationsIsRefused_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("route changed") << u"route"_s;
        // Saving an unchanged route still replaces its rows. The other station then lists rows
        // that no longer exist and is refused, even though the values are the same.
        QTest::newRow("same route saved again") << u"same route"_s;
        QTest::newRow("attachment added") << u"attachment"_s;
        QTest::newRow("attachment replaced") << u"working copy"_s;
        QTest::newRow("title and body changed") << u"title and body"_s;
        QTest::newRow("due date and seal set") << u"due date and seal"_s;
    }
    void aResaveOverAnotherStationsIsRefused()
    {
        QFETCH(QString, first);
        QTemporaryDir dir;
        auto in = draft();
        // The document's own row alone: no route rows to rewrite.
        const bool rowAlone = first == u"title and body"_s || first == u"due date and seal"_s;
        if (!rowAlone)
            in.steps = threeSteps();
        in.attachments = {{writeFile(dir.path(), u"议程.doc"_s, "v1"), {}, 0, 0}};
        in.到期日期 = QDate(2024, 3, 20);
        const auto saved = service().save(in);
        // What each station lists once the draft is open again.
        auto listed = in;
        listed.existingNumber = saved.编号;
        // Read back from the database, as on opening the draft. Both stations start from this same
        // reading, and only the changes made to their copies differ.
        listed.listedRoute = service().listedRoute(saved.UniqueID);
        listed.listedRecord = service().listedRecord(saved.UniqueID);
        listed.attachments = {{u"议程.doc"_s, {}, saved.attachmentKeys[0], saved.attachmentKeys[0]}};
        auto mine = listed;
        if (first == u"route"_s)
            mine.steps = {step(u"D9"_s, u"P9"_s, 1, 1)};
        else if (first == u"attachment"_s)
            mine.attachments << DraftAttachmentRow{writeFile(dir.path(), u"甲.txt"_s, "a"), {}, 0, 0};
        else if (first == u"working copy"_s)
            mine.attachments[0] = {writeFile(dir.path(), u"议程.doc"_s, "v2"), {}, saved.attachmentKeys[0], 0};
        else if (first == u"title and body"_s) {
            mine.文件标题 = u"甲改的标题"_s;
            mine.body = [](const QString&) { return u"{\\rtf1 甲改的正文}"_s; };
        } else if (first == u"due date and seal"_s) {
            mine.到期日期 = QDate(2024, 3, 29);
            mine.印章名称 = u"公章"_s;
        }
        // A changed title, and a changed route where there is one, make sure that any write by the
        // second station would be visible in the final comparison.
        auto theirs = listed;
        theirs.文件标题 = u"乙改的标题"_s;
        if (!rowAlone)
            theirs.steps = {step(u"D8"_s, u"P8"_s, 1, 0)};
        platform::Db other;
        platform::ConnectionSettings settings = db_.db().settings();
        // Both connections are used from one thread, so nobody can release the lock while the
        // second save waits. The wait has to run out quickly.
        settings.timeoutSeconds = 1;
        settings.lockWaitMilliseconds = 200;   // a wait for the held lock ends only in the time-out
        other.open(settings);
        DocumentRecordService there(other, db_.paths(), db_.clock(), u"U2"_s);
        {
            // The first save runs inside this outer transaction, which keeps the write lock until
            // commit. On SQLite the second connection meanwhile fails with a DbError about the
            // lock; the check of the stale reading comes only after the commit.
            platform::Transaction held(db_.db());
            service().save(mine);
            if (!db_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.save(theirs));
            held.commit();
        }
        // The row keys are part of the reading, so route or attachment rows rewritten with equal
        // values would also count as a change.
        const QStringList before = read(u"SELECT 文件标题, 文件内容, 到期日期, 印章名称 FROM XZ文件记录"_s)
                                   + read(u"SELECT UniqueID, 部门, 岗位, 顺序 FROM XZ文件流转路径 ORDER BY UniqueID"_s)
                                   + read(u"SELECT UniqueID, 附件标题, 附件内容 FROM XZ文件附件 ORDER BY UniqueID"_s);
        try {
            // The same input as before, now with the lock free. This time the refusal must come
            // from the comparison with the database, which the error number confirms.
            there.save(theirs);
            QFAIL("saved over the first station's save");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        QCOMPARE(read(u"SELECT 文件标题, 文件内容, 到期日期, 印章名称 FROM XZ文件记录"_s)
                     + read(u"SELECT UniqueID, 部门, 岗位, 顺序 FROM XZ文件流转路径 ORDER BY UniqueID"_s)
                     + read(u"SELECT UniqueID, 附件标题, 附件内容 FROM XZ文件附件 ORDER BY UniqueID"_s),
                 before);
    }

    // A draft whose due date another program stored in a form the client
    // reads, listed at two stations. The first re-saves while the second
    // waits for its transaction: accepted, the date compared as the day it
    // holds; the second's save then is refused and stores nothing.
    void aDueDateStoredInAnotherFormComparesAsADate_data()
    {
        QTest::addColumn<QString>("stored");
        // Slashes with and without zero padding, no separators, and a leading blank. All four
        // stand for the day the draft was saved with, 20 March 2024.
        for (const char* form : {"2024/03/20", "2024/3/20", "20240320", " 2024-03-20"})
            QTest::addRow("'%s'", form) << QString::fromLatin1(form);
    }
    void aDueDateStoredInAnotherFormComparesAsADate()
    {
        QFETCH(QString, stored);
        auto in = draft();
        in.到期日期 = QDate(2024, 3, 20);
        const auto saved = service().save(in);
        // Written past the service, as another program would do it. It has to come before the
        // listing below, so that both stations read the unusual form.
        db_.db().exec(u"UPDATE XZ文件记录 SET 到期日期 = ? WHERE UniqueID = ?"_s, {stored, saved.UniqueID});
        auto listed = in;
        // The input keeps the due date as a QDate while the listed record comes from the stored
        // text. Comparing the two as text would refuse even the first station's save.
        listed.existingNumber = saved.编号;
        listed.listedRoute = service().listedRoute(saved.UniqueID);
        listed.listedRecord = service().listedRecord(saved.UniqueID);
        auto mine = listed;
        mine.文件标题 = u"甲改的标题"_s;
        auto theirs = listed;
        theirs.文件标题 = u"乙改的标题"_s;
        platform::Db other;
        platform::ConnectionSettings settings = db_.db().settings();
        settings.timeoutSeconds = 1;
        settings.lockWaitMilliseconds = 200;   // a wait for the held lock ends only in the time-out
        other.open(settings);
        DocumentRecordService there(other, db_.paths(), db_.clock(), u"U2"_s);
        {
            platform::Transaction held(db_.db());
            service().save(mine);
            if (!db_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.save(theirs));
            held.commit();
        }
        const QStringList before = read(u"SELECT 文件标题, 到期日期 FROM XZ文件记录"_s);
        // Shows that the first save really went through; otherwise the refusal below could pass
        // without any competing change.
        QCOMPARE(before.value(0).section(u'|', 0, 0), u"甲改的标题"_s);
        try {
            there.save(theirs);
            QFAIL("saved over the first station's save");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        QCOMPARE(read(u"SELECT 文件标题, 到期日期 FROM XZ文件记录"_s), before);
    }

    // The two keys decide first: both 0 means not stored yet, equal keys mean stored, and a key
    // with stored key 0 means a local working copy. The template cell then separates templates
    // from plain files, and a name that is still the "请编辑…文件" caption marks a template without a
    // file.
    void attachmentRowKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("templateCell");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<qint64>("storedKey");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("action");
        QTest::newRow("stored") << u"a.doc"_s << QString() << 7LL << 7LL << int(AttachmentRowKind::Stored)
                                << int(AttachmentSaveAction::Keep);
        QTest::newRow("stored template") << u"t.csv"_s << u"/w/t.csv"_s << 7LL << 7LL
                                         << int(AttachmentRowKind::StoredTemplate) << int(AttachmentSaveAction::Keep);
        QTest::newRow("added") << u"/d/a.doc"_s << QString() << 0LL << 0LL << int(AttachmentRowKind::NewFile)
                               << int(AttachmentSaveAction::Store);
        QTest::newRow("template not fetched") << u"请编辑t.csv文件"_s << u"/w/t.csv|3"_s << 0LL << 0LL
                                              << int(AttachmentRowKind::TemplateToFetch)
                                              << int(AttachmentSaveAction::Refuse);
        QTest::newRow("template fetched") << u"/w/t.csv"_s << u"/w/t.csv"_s << 0LL << 0LL
                                          << int(AttachmentRowKind::FetchedTemplate) << int(AttachmentSaveAction::Store);
        QTest::newRow("working copy") << u"/w/a.doc"_s << QString() << 7LL << 0LL << int(AttachmentRowKind::WorkingCopy)
                                      << int(AttachmentSaveAction::Replace);
    }
    void attachmentRowKinds()
    {
        QFETCH(QString, name);
        QFETCH(QString, templateCell);
        QFETCH(qint64, key);
        QFETCH(qint64, storedKey);
        QFETCH(int, kind);
        QFETCH(int, action);
        const DraftAttachmentRow row{name, templateCell, key, storedKey};
        // Compared as int because the columns hold the enum values as int.
        QCOMPARE(int(documents::attachmentRowKind(row)), kind);
        QCOMPARE(int(documents::attachmentSaveAction(row)), action);
    }

    void send_data()
    {
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<QString>("seal");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QStringList>("rows");   // 部门|岗位|顺序|是否主送|盖章环节|CzyDH
        // A parallel route delivers all three steps at once, each with order 0 and its own main
        // flag.
        QTest::newRow("parallel") << true << QString() << false
                                  << QStringList{u"D2|P2|0|1|0|U1"_s, u"D3|P3|0|0|0|U1"_s, u"D4|P4|0|1|0|U1"_s};
        // Step by step, only the step with order 1 is delivered; the other two stay in the planned
        // route.
        QTest::newRow("step by step") << false << QString() << false << QStringList{u"D2|P2|1|1|0|U1"_s};
        // A sealed notice goes to the seal's keeper first: one delivery to DK and PK with order
        // -1, 盖章环节 1 and no CzyDH. None of the three steps is delivered yet, although the route is
        // parallel.
        QTest::newRow("notice with seal") << true << u"公章"_s << true << QStringList{u"DK|PK|-1|1|1|"_s};
        // The same seal on a document that is no notice leaves the first delivery as it was.
        QTest::newRow("seal on a plain document") << false << u"公章"_s << false << QStringList{u"D2|P2|1|1|0|U1"_s};
    }
    void send()
    {
        QFETCH(bool, parallel);
        QFETCH(QString, seal);
        QFETCH(bool, notice);
        QFETCH(QStringList, rows);
        // 作废日期 NULL marks a seal still in force, and DK and PK are where its delivery is expected.
        db_.db().exec(u"INSERT INTO XZ印章设置 (名称, 部门, 岗位, 作废日期) VALUES ('公章', 'DK', 'PK', NULL)"_s);
        DraftSendInput in;
        in.save = draft();
        in.save.parallel = parallel;
        in.save.印章名称 = seal;
        in.save.name.是否通知 = notice;
        in.save.steps = threeSteps();
        const auto sent = service().send(in);
        QCOMPARE(int(sent.outcome), int(documents::SendOutcome::Sent));
        QCOMPARE(read(u"SELECT 部门, 岗位, 顺序, 是否主送, 盖章环节, CzyDH FROM XZ文件流转情况 ORDER BY UniqueID"_s), rows);
        // No finalBodies function is given here, so both body columns must hold the same text;
        // COLLATE BINARY makes that comparison exact.
        QCOMPARE(read(u"SELECT 是否发送, 发送日期 IS NOT NULL, 文件修改内容 = 文件内容 COLLATE BINARY FROM XZ文件记录"_s),
                 QStringList{u"1|1|1"_s});
        // Sending again adds nothing and changes nothing.
        in.save.existingNumber = sent.saved.编号;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().send(in));
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED"_s), QStringList{QString::number(rows.size())});
        QCOMPARE(read(u"SELECT 是否发送 FROM XZ文件记录"_s), QStringList{u"1"_s});
    }

    // A forwarded document's pictures are copied once, however often the
    // forwarding draft is saved.
    void forwardedPicturesCopiedOnce()
    {
        const qint64 forwarded = db_.db().insert(u"INSERT INTO XZ文件记录 (编号) VALUES ('F-1')"_s, {}, u"UniqueID"_s);
        db_.db().exec(u"INSERT INTO XZ文件记录图片 (FileID, ImageName, Image) VALUES (?, 'fileimg/a.png', ?),"
                      " (?, 'fileimg/b.png', ?)"_s,
                      {forwarded, QByteArray("A"), forwarded, QByteArray("B")});
        auto in = draft();
        in.html = true;
        in.pictures = DraftSaveInput::Pictures::FromForwarded;
        in.forwardedId = forwarded;
        const auto saved = service().save(in);
        in.existingNumber = saved.编号;
        // The second save still asks for the pictures of the forwarded document, so only the
        // service can prevent a second copy. Two rows are expected, not four.
        in.listedRecord = saved.record;
        service().save(in);
        QCOMPARE(read(u"SELECT ImageName, Image FROM XZ文件记录图片 WHERE FileID = ? ORDER BY ID"_s, {saved.UniqueID}),
                 (QStringList{u"fileimg/a.png|A"_s, u"fileimg/b.png|B"_s}));
    }

    void sendHtmlKeepsLiveAndFrozenBodies()
    {
        DraftSendInput in;
        in.save = draft();
        in.save.html = true;
        in.save.body = [](const QString& n) { return u"<p>《标题》<input value=1> "_s + n + u"</p>"_s; };
        in.save.steps = threeSteps();
        // Called with the body as saved, the number already in it. The first text of the pair goes
        // to 文件修改内容 with its input field intact, the second to 文件内容 with the field replaced by its
        // value, so swapping them would store the frozen text as the editable one.
        in.finalBodies = [](const QString& saved) {
            QString live = saved;
            live.replace(u"《标题》"_s, u"检修"_s);
            QString frozen = live;
            frozen.replace(u"<input value=1>"_s, u"1"_s);
            return std::pair{live, frozen};
        };
        service().send(in);
        QCOMPARE(read(u"SELECT 文件修改内容, 文件内容, 模板类型 FROM XZ文件记录"_s),
                 QStringList{u"<p>检修<input value=1> X-00001</p>|<p>检修1 X-00001</p>|HTML"_s});
    }

    // The seal was voided in 2020, so this announcement has no keeper to go to. The outcome is
    // reported as a value, not thrown: the draft keeps its number and its three planned steps, but
    // it is not marked as sent and nothing is delivered.
    void sendWithVoidSealSavesOnly()
    {
        db_.db().exec(u"INSERT INTO XZ印章设置 (名称, 部门, 岗位, 作废日期) VALUES ('旧章', 'DK', 'PK', '2020-01-01')"_s);
        DraftSendInput in;
        in.save = draft();
        in.save.印章名称 = u"旧章"_s;
        in.save.name.是否公告 = true;
        in.save.steps = threeSteps();
        const auto result = service().send(in);
        QCOMPARE(int(result.outcome), int(documents::SendOutcome::SealNotFound));
        QCOMPARE(read(u"SELECT 是否发送, 编号 FROM XZ文件记录"_s), QStringList{u"0|X-00001"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED"_s), QStringList{u"0"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件流转路径 NOT INDEXED"_s), QStringList{u"3"_s});
    }

    // Unlike a void seal, a missing route rejects the whole call, and not even the draft is saved.
    void sendWithoutRouteWritesNothing()
    {
        DraftSendInput in;
        in.save = draft();
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().send(in));
        QCOMPARE(read(u"SELECT COUNT(*) FROM XZ文件记录 NOT INDEXED"_s), QStringList{u"0"_s});
    }

    // Each row names one change to an input that is otherwise accepted, so the message can be
    // traced to that change. Blanks alone count as empty for title and body. A due date of 14
    // March is refused on 15 March, while the 15th itself is accepted.
    void checks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("all fine") << QString() << QString();
        QTest::newRow("no name") << u"noName"_s << documents::texts::chooseNameType;
        QTest::newRow("type chosen") << u"type"_s << documents::texts::chooseNameNotType;
        QTest::newRow("blank title") << u"title"_s << documents::texts::fillTitle;
        QTest::newRow("empty new body") << u"body"_s << documents::texts::fillBody;
        QTest::newRow("draft date") << u"draftDate"_s << documents::texts::draftDateInvalid;
        QTest::newRow("due date text") << u"dueText"_s << documents::texts::dueDateInvalid;
        QTest::newRow("due yesterday") << u"dueYesterday"_s << documents::texts::dueDatePast;
        QTest::newRow("due today") << u"dueToday"_s << QString();
        QTest::newRow("notice without due") << u"noticeNoDue"_s << documents::texts::dueDateNeeded;
        // The message is the caption of the attachment row itself, so it tells the user which file
        // is still to be edited.
        QTest::newRow("template not fetched") << u"template"_s << u"请编辑签到表.csv文件"_s;
    }
    void checks()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        // The current day is passed in, so this check depends on neither the clock nor the
        // database.
        const QDate today(2024, 3, 15);
        documents::DraftCheckInput in;
        in.nameChosen = change != u"noName"_s;
        in.nameIsType = change == u"type"_s;
        in.文件标题 = change == u"title"_s ? u"  "_s : u"标题"_s;
        in.newRichBody = true;
        in.plainBody = change == u"body"_s ? u" \n"_s : u"正文"_s;
        in.拟稿日期 = change == u"draftDate"_s ? u"2024-13-01"_s : u"2024-03-15"_s;
        in.到期日期 = change == u"dueText"_s        ? u"明天"_s
                      : change == u"dueYesterday"_s ? u"2024-03-14"_s
                      : change == u"dueToday"_s     ? u"2024-03-15"_s
                                                    : QString();
        in.name.是否通知 = change == u"noticeNoDue"_s;
        in.部门 = u"D1 办公室"_s;
        in.岗位 = u"P1 主任"_s;
        in.紧急程度 = u"一般"_s;
        // The row without a file comes second, so the check has to look beyond the first
        // attachment.
        if (change == u"template"_s)
            in.attachments = {{u"/d/a.doc"_s, {}, 0, 0},
                              {documents::templateToFetchCaption(u"签到表"_s, u"csv"_s), u"w|1"_s, 0, 0}};
        // A missing result means the draft is fine and is compared as an empty message.
        const auto failure = DocumentRecordService::checkDraft(in, today);
        QCOMPARE(failure ? failure->message : QString(), message);
    }

    void sealQuestions_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        // The chosen seal is the document type's own and it is no notice, so there is nothing to
        // ask.
        QTest::newRow("same seal") << u"公章"_s << u"公章"_s << false << 0 << QString();
        // Having chosen no seal although the type has one leads to a question about that seal.
        // Even for a notice it stays the only one, as no seal is to be applied.
        QTest::newRow("none chosen, own seal") << QString() << u"公章"_s << true << 1
                                               << u"你选择加盖这个印章？(设置为公章印章)"_s;
        QTest::newRow("other seal, no own") << u"财务章"_s << QString() << false << 1 << u"你选择加盖财务章印章？"_s;
        // Here the seal matches, so only the notice question remains: the document goes to the
        // seal's keeper before anyone else, as the send test shows.
        QTest::newRow("notice with own seal") << u"公章"_s << u"公章"_s << true << 1
                                              << u"通知或公告如需加盖公章印章，发送后将先由印章管理人进行审核，同意后才发送到其他人处？\r\n是否继续保存？"_s;
    }
    void sealQuestions()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, own);
        QFETCH(bool, notice);
        QFETCH(int, count);
        QFETCH(QString, first);
        documents::DocumentNameRecord name;
        name.印章名称 = own;
        name.是否通知 = notice;
        const QStringList q = DocumentRecordService::sealQuestions(chosen, name);
        QCOMPARE(q.size(), count);
        // value(0) gives an empty string for an empty list, so the row without questions needs no
        // separate case.
        QCOMPARE(q.value(0), first);
    }
};

QTEST_GUILESS_MAIN(TestDocumentRecordService)
#include "test_DocumentRecordService.moc"
