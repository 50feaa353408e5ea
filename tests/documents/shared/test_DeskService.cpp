/*
 * Checks which documents a user finds on the desk, in which of four lists, and in what order. Each
 * test seeds a test database with SQL, asks the service for the posts a user acts for, and passes
 * those posts on to the desk query. The clock is fixed, so expiry and delegation periods do not
 * depend on the day of the run. The database is reset and seeded again before every test and every
 * data row, so no test sees another's documents.
 */
#include "documents/shared/DeskService.h"
#include "platform/db/Db.h"
#include "shell/Session.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::DeskList;
using documents::DeskLists;
using documents::DeskService;
using documents::DeskSort;
using documents::DeskSortColumn;
using documents::DocumentRow;

namespace {

// All dates below are offsets from this moment. It lies inside both delegation periods of the
// seed, which run through 2025.
const QDateTime deskNow(QDate(2025, 6, 10), QTime(10, 0));

// Where a document landed: the list holding it, or "none".
QString landedIn(const DeskLists& lists, const QString& number)
{
    const std::pair<const QList<DocumentRow>*, QString> named[] = {
        {&lists.notices, u"notices"_s},
        {&lists.announcements, u"announcements"_s},
        {&lists.approvals, u"approvals"_s},
        {&lists.circulations, u"circulations"_s}};
    // Every match is collected instead of stopping at the first, so a document in two lists shows
    // as "notices+approvals" and fails the comparison.
    QStringList found;
    for (const auto& [rows, name] : named)
        for (const DocumentRow& r : *rows)
            if (r.Number == number)
                found << name;
    return found.isEmpty() ? u"none"_s : found.join(u'+');
}

// Reduces rows to their numbers, so that one comparison checks both membership and order.
QStringList numbers(const QList<DocumentRow>& rows)
{
    QStringList n;
    for (const DocumentRow& r : rows)
        n << r.Number;
    return n;
}

} // namespace

// The user U1 holds P01 and the ended post P02; P09 has handed its documents
// to P01, P08 only its claims; P03 belongs to someone else.
class TestDeskService : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};

    platform::Db& db() { return db_.db(); }
    // Each call builds a new service on the same database and the same fixed clock.
    DeskService service() { return DeskService(db(), db_.clock()); }

    void seedOrganisation()
    {
        db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '办公室'), ('D2', '工程部'),"
                  " ('D3', '财务部')"_s);
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('U1', '甲'), ('U2', '乙'), ('U3', '丙')"_s);
        db().exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, 终止日期) VALUES"
                  " ('P01', '主任', 'D1', 'U1', NULL), ('P02', '旧岗', 'D1', 'U1', '2020-12-31'),"
                  " ('P03', '经理', 'D2', 'U2', NULL), ('P08', '会计', 'D3', 'U3', NULL),"
                  " ('P09', '总经理', 'D3', 'U3', NULL)"_s);
        // Both delegations go to P01 and are in force on the fixed day, so only the type tells
        // them apart: documents for P09 reach U1, those for P08 do not.
        db().exec(u"INSERT INTO 权限委托设置 (岗位, 受委托岗位, 委托类型, 委托开始日期, 委托结束日期) VALUES"
                  " ('P09', 'P01', 'Quenlor', '2025-01-01', '2025-12-31'),"
                  " ('P08', 'P01', '报销单审批', '2025-01-01', '2025-12-31')"_s);
    }

    // One document with one delivery row.
    qint64 addDocument(const QString& number, const QVariant& notice, const QVariant& announcement,
                       const QVariant& approval, const QVariant& due = {}, const QString& drafterPost = u"P03"_s,
                       const QString& title = {})
    {
        // Returns the generated UniqueID, which deliver() needs as the document key. The values
        // are bound by position: the drafter's post comes before the sending date, and department,
        // drafter and urgency are literals in between. An empty title falls back to the number.
        return db().insert(
            u"INSERT INTO XZ文件记录 (编号, 文件标题, 是否通知, 是否公告, 审批文件, 到期日期, 部门, 岗位, 拟稿人,"
            " 紧急程度, 发送日期, 是否发送) VALUES (?, ?, ?, ?, ?, ?, 'D2', ?, 'U2', '普通', ?, 1)"_s,
            {number, title.isEmpty() ? number : title, notice, announcement, approval, due, drafterPost,
             deskNow.addDays(-3)},
            u"UniqueID"_s);
    }
    // An open step has a NULL reply date. The default times keep a plausible sequence: sent three
    // days ago, delivered two days ago, answered yesterday. In the bound values the added order
    // precedes the main flag, unlike in the parameter list.
    void deliver(qint64 document, const QString& post, bool answered, int seal = 0,
                 const QDateTime& delivered = deskNow.addDays(-2), int main = 1, const QVariant& added = {})
    {
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 回复日期, 盖章环节)"
                  " VALUES (?, ?, 1, ?, ?, ?, ?, ?)"_s,
                  {document, post, added, main, delivered, answered ? QVariant(deskNow.addDays(-1)) : QVariant(),
                   seal});
    }

private slots:
    // Qt Test calls this before every test function and every data row. The seed inserts the same
    // fixed codes each time, so it must follow the reset.
    void init()
    {
        db_.reset();
        db_.clock().fix(deskNow);
        seedOrganisation();
    }

    // Each row: one document and its one delivery row; where it lands.
    void listOfARow_data()
    {
        QTest::addColumn<QVariant>("notice");
        QTest::addColumn<QVariant>("announcement");
        QTest::addColumn<QVariant>("approval");
        QTest::addColumn<QString>("post");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QVariant>("due");   // days from today; none: never expires
        QTest::addColumn<int>("seal");
        QTest::addColumn<QString>("list");
        // A null value, used both for flags that are NULL in the database and for documents
        // without a due date.
        const QVariant none;
        QTest::newRow("pending approval") << QVariant(0) << QVariant(0) << QVariant(1) << u"P01"_s << false << none
                                          << 0 << u"approvals"_s;
        QTest::newRow("pending circulation") << QVariant(0) << QVariant(0) << QVariant(0) << u"P01"_s << false
                                             << none << 0 << u"circulations"_s;
        QTest::newRow("null flags read a circulation") << none << none << none << u"P01"_s << false << none << 0
                                                       << u"circulations"_s;
        // With all three flags set the document lands in one list only. Notice wins over
        // announcement, announcement over approval, and what has no flag is a circulation.
        QTest::newRow("notice over announcement") << QVariant(1) << QVariant(1) << QVariant(1) << u"P01"_s << false
                                                  << none << 0 << u"notices"_s;
        QTest::newRow("announcement over approval") << QVariant(0) << QVariant(1) << QVariant(1) << u"P01"_s
                                                    << false << none << 0 << u"announcements"_s;
        // Any value other than 0 counts as set, not just 1.
        QTest::newRow("non-zero flag is set") << QVariant(-1) << QVariant(0) << QVariant(0) << u"P01"_s << false
                                              << none << 0 << u"notices"_s;
        // An answered approval leaves the desk at once, while an answered notice or announcement
        // stays until it expires.
        QTest::newRow("answered approval goes") << QVariant(0) << QVariant(0) << QVariant(1) << u"P01"_s << true
                                                << none << 0 << u"none"_s;
        QTest::newRow("answered notice never expiring") << QVariant(1) << QVariant(0) << QVariant(0) << u"P01"_s
                                                        << true << none << 0 << u"notices"_s;
        // The due date itself still counts as live; the next row, due yesterday, is the first day
        // on which the document is gone.
        QTest::newRow("answered notice due today") << QVariant(1) << QVariant(0) << QVariant(0) << u"P01"_s << true
                                                   << QVariant(0) << 0 << u"notices"_s;
        QTest::newRow("answered notice expired") << QVariant(1) << QVariant(0) << QVariant(0) << u"P01"_s << true
                                                 << QVariant(-1) << 0 << u"none"_s;
        // Expiry removes only what has been answered, so an open notice stays however old it is.
        QTest::newRow("pending notice expired") << QVariant(1) << QVariant(0) << QVariant(0) << u"P01"_s << false
                                                << QVariant(-1) << 0 << u"notices"_s;
        QTest::newRow("answered announcement live") << QVariant(0) << QVariant(1) << QVariant(0) << u"P01"_s
                                                     << true << QVariant(5) << 0 << u"announcements"_s;
        QTest::newRow("pending seal step") << QVariant(0) << QVariant(0) << QVariant(1) << u"P01"_s << false << none
                                           << 1 << u"approvals"_s;
        QTest::newRow("pending seal step of a notice") << QVariant(1) << QVariant(0) << QVariant(0) << u"P01"_s
                                                       << false << none << 1 << u"notices"_s;
        // The same values as in "answered notice never expiring" except for the seal step, and yet
        // the document goes: once answered, a seal step does not keep a notice on the desk.
        QTest::newRow("answered seal step of a live notice") << QVariant(1) << QVariant(0) << QVariant(0)
                                                             << u"P01"_s << true << none << 1 << u"none"_s;
        QTest::newRow("delegated post") << QVariant(0) << QVariant(0) << QVariant(1) << u"P09"_s << false << none
                                        << 0 << u"approvals"_s;
        QTest::newRow("claims delegation only") << QVariant(0) << QVariant(0) << QVariant(1) << u"P08"_s << false
                                                << none << 0 << u"none"_s;
        QTest::newRow("someone else's post") << QVariant(0) << QVariant(0) << QVariant(1) << u"P03"_s << false
                                             << none << 0 << u"none"_s;
        // The end date of a post does not matter here as long as the user is still entered as its
        // holder.
        QTest::newRow("ended post still held") << QVariant(0) << QVariant(0) << QVariant(1) << u"P02"_s << false
                                               << none << 0 << u"approvals"_s;
    }
    void listOfARow()
    {
        QFETCH(QVariant, notice);
        QFETCH(QVariant, announcement);
        QFETCH(QVariant, approval);
        QFETCH(QString, post);
        QFETCH(bool, answered);
        QFETCH(QVariant, due);
        QFETCH(int, seal);
        QFETCH(QString, list);
        // Null has to be tested before toInt(), which turns null into 0 and would make a document
        // without a due date expire today.
        const QVariant dueDate = due.isNull() ? QVariant() : QVariant(deskNow.date().addDays(due.toInt()));
        deliver(addDocument(u"N1"_s, notice, announcement, approval, dueDate), post, answered, seal);
        DeskService s = service();
        QCOMPARE(landedIn(s.desk(s.myPosts(u"U1"_s)), u"N1"_s), list);
    }

    // Own posts come first, then those delegated to them. The ended P02 is included, and P08 is
    // missing because it delegates claims only.
    void myPostsAreOwnThenDelegated()
    {
        DeskService s = service();
        QCOMPARE(s.myPosts(u"U1"_s), (QStringList{u"P01"_s, u"P02"_s, u"P09"_s}));
        QCOMPARE(s.myPosts(u"U2"_s), QStringList{u"P03"_s});
    }

    // The superuser, or anyone who holds no post, reads an empty desk.
    void noPostGivesAnEmptyDesk()
    {
        // A live notice exists for P01, so the desk is empty because of the missing posts and not
        // because there is nothing to show.
        deliver(addDocument(u"N1"_s, 1, 0, 0), u"P01"_s, false);
        DeskService s = service();
        const QStringList posts = s.myPosts(u"超级用户"_s);
        QVERIFY(posts.isEmpty());
        const DeskLists lists = s.desk(posts);
        QVERIFY(lists.notices.isEmpty() && lists.announcements.isEmpty() && lists.approvals.isEmpty()
                && lists.circulations.isEmpty());
        QVERIFY(s.notices(posts).isEmpty());
    }

    void rowMembers()
    {
        const qint64 id = addDocument(u"N1"_s, 0, 0, 1);
        deliver(id, u"P01"_s, false, 0, deskNow.addDays(-2), 1, 2);
        // Two attachments must neither list the document twice nor count as 2: HasAttachments is a
        // flag with the value 0 or 1.
        db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题) VALUES (?, 'a'), (?, 'b')"_s, {id, id});
        deliver(addDocument(u"N2"_s, 0, 0, 1), u"P01"_s, false, 0, deskNow.addDays(-1));
        DeskService s = service();
        const QList<DocumentRow> rows = s.desk(s.myPosts(u"U1"_s)).approvals;
        // Without a sort the earliest delivery comes first: N1 came two days ago, N2 yesterday.
        QCOMPARE(numbers(rows), (QStringList{u"N1"_s, u"N2"_s}));
        const DocumentRow& r = rows.first();
        QCOMPARE(r.DocumentId, id);
        QCOMPARE(r.HasAttachments, 1);
        QCOMPARE(rows.at(1).HasAttachments, 0);
        QCOMPARE(r.AddedOrder, 2);
        QCOMPARE(r.IsMainRecipient, 1);
        // Name, post and department are looked up from the codes U2, P03 and D2 that addDocument()
        // stores.
        QCOMPARE(r.SenderName, u"乙"_s);
        QCOMPARE(r.SenderPost, u"经理"_s);
        QCOMPARE(r.SenderDepartment, u"工程部"_s);
        QCOMPARE(r.SentTime, deskNow.addDays(-3));
        QCOMPARE(r.DeliveredTime, deskNow.addDays(-2));
        // A NULL reply date arrives as an invalid QDateTime.
        QVERIFY(!r.ReplyDate.isValid());
        QVERIFY(r.StepId > 0);
    }

    // Each sortable heading orders the lists by its column, each way.
    void sortByEveryHeading_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("descending");
        // Ten headings in two directions give twenty rows. The headings are plain char strings
        // because addRow() formats row names in printf style.
        for (const char* heading : {"编号", "文件标题", "公告标题", "紧急程度", "发件时间", "发出部门", "发布岗位",
                                    "发件人", "送达时间", "有效日期"})
            for (bool descending : {false, true})
                QTest::addRow("%s %s", heading, descending ? "desc" : "asc")
                    << QString::fromUtf8(heading) << descending;
    }
    void sortByEveryHeading()
    {
        QFETCH(QString, heading);
        QFETCH(bool, descending);
        db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('DA', 'A部'), ('DB', 'B部'), ('DC', 'C部')"_s);
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('UA', 'A'), ('UB', 'B'), ('UC', 'C')"_s);
        db().exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES"
                  " ('PA', 'A岗', 'DA', 'UA'), ('PB', 'B岗', 'DB', 'UB'), ('PC', 'C岗', 'DC', 'UC')"_s);
        // Documents 1, 2, 3 sort in that order by every column; delivered in the order 2, 3, 1.
        const QStringList keys{u"A"_s, u"B"_s, u"C"_s};
        // Gives the order B, C, A by delivery, against A, B, C by every other column. A heading
        // that was ignored would leave the delivery order and be noticed.
        const int deliveredDay[] = {-1, -3, -2};
        for (int i = 0; i < 3; ++i) {
            // Every sortable column rises with i, including the names behind the department, post
            // and drafter codes inserted above. The approval flag puts all three documents in the
            // same list.
            const qint64 id = db().insert(
                u"INSERT INTO XZ文件记录 (编号, 文件标题, 紧急程度, 发送日期, 到期日期, 部门, 岗位, 拟稿人, 审批文件)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1)"_s,
                {u"N"_s + keys[i], u"T"_s + keys[i], u"U"_s + keys[i], deskNow.addDays(i - 10),
                 deskNow.date().addDays(i + 1), u"D"_s + keys[i], u"P"_s + keys[i], u"U"_s + keys[i]},
                u"UniqueID"_s);
            deliver(id, u"P01"_s, false, 0, deskNow.addDays(deliveredDay[i]));
        }
        const auto column = documents::sortColumnForHeading(heading);
        // Guards the dereference below; a heading that is not recognised ends the test here.
        QVERIFY(column);
        DeskService s = service();
        const QStringList order = numbers(s.desk(s.myPosts(u"U1"_s), DeskSort{*column, descending}).approvals);
        QStringList expected = heading == u"送达时间"_s ? QStringList{u"NB"_s, u"NC"_s, u"NA"_s}
                                                        : QStringList{u"NA"_s, u"NB"_s, u"NC"_s};
        if (descending)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(order, expected);
        // Calling without a sort gives delivery order, earliest first, whatever heading was tested
        // before.
        QCOMPARE(numbers(s.desk(s.myPosts(u"U1"_s)).approvals), (QStringList{u"NB"_s, u"NC"_s, u"NA"_s}));
    }

    void headingsOutsideTheListSortNothing()
    {
        // A heading must match as a whole. The last one begins with 编号, which is sortable by
        // itself, but still gives no column.
        for (const QString& heading : {u"序"_s, u"操作"_s, QString(), u"编号; DROP TABLE XZ文件记录"_s})
            QVERIFY(!documents::sortColumnForHeading(heading));
    }

    // On their own, the notices and the announcements that are no notices.
    void noticesAndAnnouncementsOnTheirOwn()
    {
        // Flagged as both, so it must appear among the notices and be absent from the
        // announcements.
        deliver(addDocument(u"BOTH"_s, 1, 1, 0), u"P01"_s, false);
        deliver(addDocument(u"ANN"_s, 0, 1, 0, deskNow.date().addDays(-1)), u"P01"_s, true);   // expired
        // Answered like the document above but without a due date, so it stays; the only
        // difference is the expiry.
        deliver(addDocument(u"ANN2"_s, 0, 1, 0), u"P01"_s, true);
        deliver(addDocument(u"APP"_s, 0, 0, 1), u"P01"_s, false);
        DeskService s = service();
        const QStringList posts = s.myPosts(u"U1"_s);
        QCOMPARE(numbers(s.notices(posts)), QStringList{u"BOTH"_s});
        QCOMPARE(numbers(s.announcements(posts)), QStringList{u"ANN2"_s});
    }
};

QTEST_GUILESS_MAIN(TestDeskService)
#include "test_DeskService.moc"
