/*
 * Checks the lists FolderListService builds for a user: drafts, sent box, reviewed files,
 * review-back list, searches and the type tree. init() resets the database, fixes the clock and
 * calls seed(), which writes documents with doc() and their circulation steps with step(), dated
 * back from folderNow. The tests compare the numbers of the returned rows, in order unless a test
 * sorts them first, and then single fields. The lists share one seed, so a document added for one
 * test can turn up in the results of others; searchCriteria() clears it and inserts its own rows.
 */
#include "documents/folders/FolderListService.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::DocumentRow;
using documents::FolderListService;
using documents::FolderSort;
using documents::FolderSortColumn;
using documents::ReviewRange;
using documents::SearchCriteria;
using documents::SearchScope;

// Lets a whole set of criteria be one column of a test row.
Q_DECLARE_METATYPE(SearchCriteria)

namespace {

// The seeded dates are offsets from this moment, so the edges of day ranges can be worked out
// exactly.
const QDateTime folderNow(QDate(2025, 6, 10), QTime(10, 0));

// Keeps order and duplicates, so a document listed twice shows up as such.
QStringList numbersOf(const QList<DocumentRow>& rows)
{
    QStringList n;
    for (const DocumentRow& r : rows)
        n << r.Number;
    return n;
}

// Returns the first row with the number, or nullptr. The pointer goes into the list, which must
// stay alive and unchanged while it is used.
const DocumentRow* findNumber(const QList<DocumentRow>& rows, const QString& number)
{
    for (const DocumentRow& r : rows)
        if (r.Number == number)
            return &r;
    return nullptr;
}

} // namespace

// The user U1 holds P01; P09 has handed its documents to P01 by
// delegation; P03 is U2's, P04 is vacant; department DX does not exist.
class TestFolderListService : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};
    const QStringList posts_{u"P01"_s, u"P09"_s};

    platform::Db& db() { return db_.db(); }
    FolderListService service() { return FolderListService(db(), db_.clock()); }

    // One document; `fields` names further columns and their values.
    qint64 doc(const QString& number, const QString& post, const QString& drafter, const QVariant& sent,
               const QVariantMap& fields = {})
    {
        // The defaults make a document titled after its number, drafted 30 days ago, of type QS01.
        // A null sending date leaves it a draft.
        QStringList columns{u"编号"_s, u"文件标题"_s, u"部门"_s, u"岗位"_s, u"拟稿人"_s, u"发送日期"_s, u"拟稿日期"_s,
                            u"文件类型"_s};
        // The department follows from the post as in seed(): P03 and P04 belong to D2, the others
        // to D1.
        QVariantList values{number, u"标题"_s + number, post == u"P03"_s || post == u"P04"_s ? u"D2"_s : u"D1"_s,
                            post, drafter, sent, folderNow.addDays(-30), u"QS01"_s};
        // A field that names a default column replaces its value, since an INSERT may not name a
        // column twice: 部门 given as DX for X4 overrides the derived D2. Other fields, such as
        // 是否结束, are appended with their values.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const qsizetype at = columns.indexOf(it.key());
            if (at >= 0) {
                values[at] = it.value();
            } else {
                columns << it.key();
                values << it.value();
            }
        }
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << u"?"_s;
        return db().insert(u"INSERT INTO XZ文件记录 ("_s + columns.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s)
                               + u")"_s,
                           values, u"UniqueID"_s);
    }
    // Adds a step delivered 20 days ago and returns the step's own UniqueID. A null replied date
    // means the post has not answered. The last two dates are when a second look was asked for and
    // when it was given.
    qint64 step(qint64 document, const QString& post, const QVariant& replied, int order = 1, int added = 0,
                const QVariant& reviewBack = {}, const QVariant& reviewedBack = {})
    {
        return db().insert(
            u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 回复日期,"
            " 要求回看日期, 回看日期) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"_s,
            {document, post == u"P03"_s || post == u"P04"_s ? u"D2"_s : u"D1"_s, post, order, added,
             folderNow.addDays(-20), replied, reviewBack, reviewedBack},
            u"UniqueID"_s);
    }

    void seed()
    {
        db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '办公室'), ('D2', '工程部')"_s);
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名, 英文名) VALUES ('U1', '甲', 'Jia'), ('U2', '乙', 'Yi'),"
                  " ('U3', '丙', 'Bing')"_s);
        db().exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES"
                  " ('P01', '主任', 'D1', 'U1'), ('P03', '经理', 'D2', 'U2'), ('P04', '空岗', 'D2', NULL),"
                  " ('P09', '总经理', 'D1', 'U3')"_s);
        db().exec(u"INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('QS01', '请示', 'T1'),"
                  " ('TZ01', '通知', 'T2')"_s);
        const QDateTime sent = folderNow.addDays(-10);
        // The sent box.
        const qint64 s1 = doc(u"S1"_s, u"P01"_s, u"U1"_s, sent);
        // S1 waits at two posts of the same 顺序: P03 with 附加顺序 0 and the user's own P01 with 附加顺序
        // 1. The sent box shows P03, while the P01 step puts S1 on the user's desk.
        step(s1, u"P03"_s, {}, 1);
        step(s1, u"P01"_s, {}, 1, 1);
        // U3 drafted S2 at P09, so it reaches the user's sent box through the delegated post
        // alone.
        const qint64 s2 = doc(u"S2"_s, u"P09"_s, u"U3"_s, sent.addDays(1),
                              {{u"是否结束"_s, 1}, {u"审批文件"_s, 1}, {u"是否同意"_s, 1}, {u"结束日期"_s, sent}});
        step(s2, u"P03"_s, sent);
        // S3 comes from a post the user does not hold; being its drafter is enough. Its 查阅日期 is
        // set, unlike that of the ended S2 and S4.
        doc(u"S3"_s, u"P03"_s, u"U1"_s, sent.addDays(2), {{u"是否结束"_s, -1}, {u"查阅日期"_s, sent}});
        doc(u"S4"_s, u"P01"_s, u"U2"_s, sent.addDays(3), {{u"是否结束"_s, 1}, {u"撤销"_s, 1}});
        step(doc(u"S5"_s, u"P01"_s, u"U1"_s, sent.addDays(4)), u"P04"_s, {});
        // The one step of S6 is an added one, so the sent box has no post to show for it.
        step(doc(u"S6"_s, u"P01"_s, u"U1"_s, sent.addDays(5)), u"P03"_s, {}, 2, 1);
        // Drafts.
        doc(u"D1"_s, u"P01"_s, u"U2"_s, {}, {{u"拟稿日期"_s, folderNow.addDays(-2)}});
        // D2 is the user's by drafter and D1 by post; D3 is neither and must stay out of his
        // drafts.
        const qint64 d2 = doc(u"D2"_s, u"P03"_s, u"U1"_s, {}, {{u"拟稿日期"_s, folderNow.addDays(-3)}});
        db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题) VALUES (?, 'a'), (?, 'b'), (?, 'c')"_s, {d2, d2, d2});
        doc(u"D3"_s, u"P03"_s, u"U2"_s, {});
        // Answered elsewhere: the reviewed files and the review-back list.
        const qint64 x1 = doc(u"X1"_s, u"P03"_s, u"U2"_s, sent);
        // X1 is answered twice at P01, at 顺序 1 and at 0. The reviewed files show it once, with
        // step 1; the cabinet search returns both steps.
        step(x1, u"P01"_s, folderNow.addDays(-2), 1, 0, folderNow.addDays(-1));
        step(x1, u"P01"_s, folderNow.addDays(-3), 0);
        const qint64 x2 = doc(u"X2"_s, u"P03"_s, u"U2"_s, sent, {{u"是否结束"_s, -1}});
        // The second look at X2 was given a day after it was asked for, so X2 is no longer in the
        // review-back list.
        step(x2, u"P09"_s, folderNow.addDays(-20), 1, 0, folderNow.addDays(-5), folderNow.addDays(-4));
        const qint64 x3 = doc(u"X3"_s, u"P03"_s, u"U2"_s, sent, {{u"是否结束"_s, 1}, {u"撤销"_s, 1}});
        step(x3, u"P01"_s, folderNow.addDays(-1), 1, 0, folderNow.addDays(-2));
        // DX has no department row. The reviewed files must keep X4 all the same, with an empty
        // department name.
        const qint64 x4 = doc(u"X4"_s, u"P03"_s, u"U2"_s, sent, {{u"部门"_s, u"DX"_s}});
        step(x4, u"P01"_s, folderNow.addDays(-7));
        // X5 is not answered yet and X6 was answered at a post that is not the user's, so neither
        // is among his reviewed files.
        step(doc(u"X5"_s, u"P03"_s, u"U2"_s, sent), u"P01"_s, {});
        step(doc(u"X6"_s, u"P03"_s, u"U2"_s, sent), u"P03"_s, folderNow.addDays(-1));
    }

private slots:
    void init()
    {
        db_.reset();
        db_.clock().fix(folderNow);
        seed();
    }

    void draftsOfPostsAndDrafter()
    {
        const QList<DocumentRow> rows = service().drafts(posts_, u"U1"_s);
        // The oldest draft comes first: D2 is three days old, D1 two.
        QCOMPARE(numbersOf(rows), (QStringList{u"D2"_s, u"D1"_s}));
        // Three attachments give one row with a count of 3, not three rows; a draft without
        // attachments stays in the list with 0.
        QCOMPARE(rows.at(0).AttachmentCount, 3);
        QCOMPARE(rows.at(1).AttachmentCount, 0);
        QCOMPARE(rows.at(1).SenderName, u"乙"_s);
        QCOMPARE(rows.at(0).TypeName, u"请示"_s);
        // Without posts, what he drafted himself.
        QCOMPARE(numbersOf(service().drafts({}, u"U1"_s)), QStringList{u"D2"_s});
    }

    void sentBoxLists()
    {
        const documents::SentBox box = service().sentBox(posts_, u"U1"_s);
        QCOMPARE(numbersOf(box.all), (QStringList{u"S6"_s, u"S5"_s, u"S4"_s, u"S3"_s, u"S2"_s, u"S1"_s}));
        // The two partial lists do not add up to the whole box: S3, ended and with a 查阅日期, is in
        // neither of them.
        QCOMPARE(numbersOf(box.finished), (QStringList{u"S4"_s, u"S2"_s}));
        QCOMPARE(numbersOf(box.inCirculation), (QStringList{u"S6"_s, u"S5"_s, u"S1"_s}));
        const DocumentRow* s1 = findNumber(box.inCirculation, u"S1"_s);
        QCOMPARE(s1->StepDepartmentName, u"工程部"_s);
        QCOMPARE(s1->StepPostName, u"经理"_s);
        QCOMPARE(s1->StepHolderName, u"乙"_s);
        QCOMPARE(findNumber(box.inCirculation, u"S5"_s)->StepHolderName, u"岗位无人"_s);
        const DocumentRow* s6 = findNumber(box.inCirculation, u"S6"_s);
        QVERIFY(s6->StepPostName.isEmpty() && s6->StepHolderName.isEmpty());
        // A flag of -1 reads as set; an ended document waits nowhere.
        const DocumentRow* s3 = findNumber(box.all, u"S3"_s);
        QCOMPARE(s3->Finished, 1);
        QVERIFY(s3->StepPostName.isEmpty());
        // S3 is ended but no approval document, S2 is an approval with 是否同意 set, S4 is withdrawn,
        // which outweighs its ended flag, and S1 is still open.
        QCOMPARE(documents::folderStateText(*s3), u"审阅结束"_s);
        QCOMPARE(documents::folderStateText(*findNumber(box.all, u"S2"_s)), u"审批结束 审批同意"_s);
        QCOMPARE(documents::folderStateText(*findNumber(box.all, u"S4"_s)), u"文件撤销"_s);
        QCOMPARE(documents::folderStateText(*s1), u"流转中"_s);
        QCOMPARE(s1->TemplateKind, u"RTF"_s);
    }

    // A name code kept twice in XZ文件名称 lists its documents once, and
    // documents are told apart by key, not number.
    void sentBoxDistinctByKey()
    {
        // The seeded documents have type QS01, so a plain join to the names would now return them
        // twice.
        db().exec(u"INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('QS01', '请示二', 'T1')"_s);
        // Two sent documents that carry no number yet: neighbours with equal
        // numbers are still two documents.
        const QVariantMap noNumber{{u"编号"_s, QVariant()}};
        doc(u"X1"_s, u"P01"_s, u"U1"_s, folderNow.addDays(-10), noNumber);
        doc(u"X2"_s, u"P01"_s, u"U1"_s, folderNow.addDays(-11), noNumber);
        const documents::SentBox box = service().sentBox(posts_, u"U1"_s);
        // Six seeded documents and the two without a number, whose null numbers read as empty
        // strings.
        QCOMPARE(box.all.size(), 8);
        QCOMPARE(numbersOf(box.all).count(u"S1"_s), 1);
        QCOMPARE(numbersOf(box.all).count(QString()), 2);
    }

    void sentBoxSorting_data()
    {
        // The column travels as an int and is cast back in the test, so the enum needs no metatype
        // declaration.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("expected");
        using C = FolderSortColumn;
        QTest::newRow("sent asc") << int(C::SentTime) << false
                                  << QStringList{u"S1"_s, u"S2"_s, u"S3"_s, u"S4"_s, u"S5"_s, u"S6"_s};
        QTest::newRow("sent desc") << int(C::SentTime) << true
                                   << QStringList{u"S6"_s, u"S5"_s, u"S4"_s, u"S3"_s, u"S2"_s, u"S1"_s};
        QTest::newRow("number desc") << int(C::Number) << true
                                     << QStringList{u"S6"_s, u"S5"_s, u"S4"_s, u"S3"_s, u"S2"_s, u"S1"_s};
        // S2, S3, S4 and S6 have no post to show and come first as empty. Then the post's name
        // decides: 空岗 (S5) before 经理 (S1), though by code P03 would come before P04.
        QTest::newRow("step post asc") << int(C::StepPost) << false
                                       << QStringList{u"S2"_s, u"S3"_s, u"S4"_s, u"S6"_s, u"S5"_s, u"S1"_s};
        // Descending turns the posts round but not the ties: S2, S3, S4 and S6 keep their order,
        // so this is no mirror image of the row above.
        QTest::newRow("step post desc") << int(C::StepPost) << true
                                        << QStringList{u"S1"_s, u"S5"_s, u"S2"_s, u"S3"_s, u"S4"_s, u"S6"_s};
        // The text for a vacant post, 岗位无人, is sorted like a name and here stands above 乙.
        QTest::newRow("holder desc") << int(C::StepHolder) << true
                                     << QStringList{u"S5"_s, u"S1"_s, u"S2"_s, u"S3"_s, u"S4"_s, u"S6"_s};
    }
    void sentBoxSorting()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(QStringList, expected);
        const documents::SentBox box =
            service().sentBox(posts_, u"U1"_s, FolderSort{FolderSortColumn(column), descending});
        QCOMPARE(numbersOf(box.all), expected);
    }

    void reviewedRange_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("expected");
        // The newest answer comes first: X3 one day ago, X1 two, X4 seven and X2 twenty.
        QTest::newRow("all") << true << 0 << QStringList{u"X3"_s, u"X1"_s, u"X4"_s, u"X2"_s};
        // X4 was answered exactly seven days before the fixed time; a range of 7 still takes it in
        // and a range of 6 drops it.
        QTest::newRow("7 days") << false << 7 << QStringList{u"X3"_s, u"X1"_s, u"X4"_s};
        QTest::newRow("6 days") << false << 6 << QStringList{u"X3"_s, u"X1"_s};
        // The latest answer is from yesterday, so a range of 0 days finds nothing.
        QTest::newRow("today") << false << 0 << QStringList{};
    }
    void reviewedRange()
    {
        QFETCH(bool, all);
        QFETCH(int, days);
        QFETCH(QStringList, expected);
        const QList<DocumentRow> rows = service().reviewed(posts_, ReviewRange{all, days});
        QCOMPARE(numbersOf(rows), expected);
        if (const DocumentRow* x1 = findNumber(rows, u"X1"_s))
            QCOMPARE(x1->StepOrder, 1);   // the answered row of the highest step
        if (const DocumentRow* x4 = findNumber(rows, u"X4"_s))
            QVERIFY(x4->SenderDepartment.isEmpty());   // its department is missing
    }

    void reviewedSorting()
    {
        FolderListService s = service();
        // The default range takes in X2 too, answered 20 days ago.
        QCOMPARE(numbersOf(s.reviewed(posts_, {}, FolderSort{FolderSortColumn::Number, false})),
                 (QStringList{u"X1"_s, u"X2"_s, u"X3"_s, u"X4"_s}));
        QCOMPARE(numbersOf(s.reviewed(posts_, {}, FolderSort{FolderSortColumn::Number, true})),
                 (QStringList{u"X4"_s, u"X3"_s, u"X2"_s, u"X1"_s}));
    }

    // Every sortable column of the reviewed files, both ways.
    void reviewedSortingPerColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        using C = FolderSortColumn;
        QTest::newRow("type") << int(C::TypeCode) << QStringList{u"X3"_s, u"X1"_s, u"X4"_s, u"X2"_s};
        QTest::newRow("state") << int(C::Agreed) << QStringList{u"X3"_s, u"X1"_s, u"X4"_s, u"X2"_s};
        QTest::newRow("number") << int(C::Number) << QStringList{u"X1"_s, u"X2"_s, u"X3"_s, u"X4"_s};
        QTest::newRow("title") << int(C::Title) << QStringList{u"X2"_s, u"X1"_s, u"X4"_s, u"X3"_s};
        // The department's name decides, not its code: X4 has none and comes first, then 办公室, 工程部
        // and 财务部. By code DX would come last.
        QTest::newRow("department") << int(C::SenderDepartment) << QStringList{u"X4"_s, u"X2"_s, u"X1"_s, u"X3"_s};
        QTest::newRow("sent") << int(C::SentTime) << QStringList{u"X1"_s, u"X2"_s, u"X3"_s, u"X4"_s};
        QTest::newRow("ended") << int(C::EndTime) << QStringList{u"X3"_s, u"X2"_s, u"X4"_s, u"X1"_s};
    }
    void reviewedSortingPerColumn()
    {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D3', '财务部')"_s);
        struct Change { const char16_t* number; const char16_t* type; int agreed; const char16_t* title; int sent;
                        int end; const char16_t* dept; };
        // The sent and end values are days from folderNow, so -4 is the earliest. Types A to D
        // have no name row, yet the documents must stay listed.
        const Change changes[] = {{u"X1", u"B", 1, u"b", -4, -1, u"D2"}, {u"X2", u"D", 3, u"a", -3, -3, u"D1"},
                                  {u"X3", u"A", 0, u"d", -2, -4, u"D3"}, {u"X4", u"C", 2, u"c", -1, -2, u"DX"}};
        for (const Change& c : changes)
            db().exec(u"UPDATE XZ文件记录 SET 文件类型 = ?, 是否同意 = ?, 文件标题 = ?, 发送日期 = ?, 结束日期 = ?,"
                      " 部门 = ? WHERE 编号 = ?"_s,
                      {QString::fromUtf16(c.type), c.agreed, QString::fromUtf16(c.title), folderNow.addDays(c.sent),
                       folderNow.addDays(c.end), QString::fromUtf16(c.dept), QString::fromUtf16(c.number)});
        FolderListService s = service();
        QCOMPARE(numbersOf(s.reviewed(posts_, {}, FolderSort{FolderSortColumn(column), false})), ascending);
        // The four values of a column all differ, so descending is the exact mirror of ascending.
        // Equal values in the table could break that, as ties need not be reversed.
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(numbersOf(s.reviewed(posts_, {}, FolderSort{FolderSortColumn(column), true})), descending);
    }

    void reviewBackRows()
    {
        FolderListService s = service();
        const QList<DocumentRow> rows = s.reviewBack(posts_);
        // X2's request is settled and X4 has none. X3 was asked for two days ago and X1 one day
        // ago, so sorting by request time, descending, turns this default order round.
        QCOMPARE(numbersOf(rows), (QStringList{u"X3"_s, u"X1"_s}));
        QVERIFY(rows.at(0).StepId != 0);
        // X3 was withdrawn; the list keeps no withdrawal.
        QCOMPARE(rows.at(0).Withdrawn, 0);
        // The request's time column sorts by the request's time.
        QCOMPARE(numbersOf(s.reviewBack(posts_, FolderSort{FolderSortColumn::ReviewBackRequest, true})),
                 (QStringList{u"X1"_s, u"X3"_s}));
        // No posts means an empty list, not an unrestricted one.
        QVERIFY(s.reviewBack({}).isEmpty());
    }

    void searchScopes_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("expected");
        // Both have an unanswered step at P01; for S1 it is the added one.
        QTest::newRow("desk") << int(SearchScope::Desk) << QStringList{u"S1"_s, u"X5"_s};
        // The rows are answered steps, so X1 appears twice. X4, whose department is missing, is
        // not found here although reviewed() lists it.
        QTest::newRow("cabinet") << int(SearchScope::Cabinet) << QStringList{u"X1"_s, u"X1"_s, u"X2"_s, u"X3"_s};
        QTest::newRow("sent box") << int(SearchScope::SentBox)
                                  << QStringList{u"S6"_s, u"S5"_s, u"S4"_s, u"S3"_s, u"S2"_s, u"S1"_s};
        // The newest draft comes first here, the opposite of drafts().
        QTest::newRow("drafts") << int(SearchScope::Drafts) << QStringList{u"D1"_s, u"D2"_s};
    }
    void searchScopes()
    {
        QFETCH(int, scope);
        QFETCH(QStringList, expected);
        QStringList found = numbersOf(service().search(SearchScope(scope), {}, posts_, u"U1"_s));
        // Order is not checked for these two scopes; the sent box and the drafts are compared as
        // returned.
        if (SearchScope(scope) == SearchScope::Desk || SearchScope(scope) == SearchScope::Cabinet)
            found.sort();
        QCOMPARE(found, expected);
    }

    // A document the user answered at a post he no longer holds is still
    // found in the file cabinet; another's answer at that post is not.
    void searchFindsTheUsersAnswersAtAFormerPost()
    {
        // step() returns the key of the step, not of the document, which is what StepId is
        // compared with below. P04 is not among posts_.
        const qint64 own = step(doc(u"F1"_s, u"P03"_s, u"U2"_s, folderNow.addDays(-9)), u"P04"_s, folderNow.addDays(-8));
        const qint64 other = step(doc(u"F2"_s, u"P03"_s, u"U2"_s, folderNow.addDays(-9)), u"P04"_s, folderNow.addDays(-8));
        db().exec(u"UPDATE XZ文件流转情况 SET 查阅人 = CASE UniqueID WHEN ? THEN 'U1' ELSE 'U2' END WHERE UniqueID IN (?, ?)"_s,
                  {own, own, other});
        const QList<DocumentRow> rows = service().search(SearchScope::Cabinet, {}, posts_, u"U1"_s);
        const DocumentRow* found = findNumber(rows, u"F1"_s);
        QVERIFY(found);
        QCOMPARE(found->StepId, own);
        QVERIFY(!findNumber(rows, u"F2"_s));
    }

    void searchCriteria_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<SearchCriteria>("criteria");
        QTest::addColumn<QStringList>("expected");
        // Applies a setter to default criteria, so a row states just the fields it restricts.
        const auto with = [](auto set) {
            SearchCriteria c;
            set(c);
            return c;
        };
        const int sent = int(SearchScope::SentBox);
        const int cabinet = int(SearchScope::Cabinet);
        QTest::newRow("title") << sent << with([](SearchCriteria& c) { c.title = u"年度"_s; }) << QStringList{u"T1"_s};
        QTest::newRow("title percent") << sent << with([](SearchCriteria& c) { c.title = u"100%"_s; })
                                       << QStringList{u"T2"_s};
        QTest::newRow("title underscore") << sent << with([](SearchCriteria& c) { c.title = u"a_b"_s; })
                                          << QStringList{u"T3"_s};
        QTest::newRow("title bracket") << sent << with([](SearchCriteria& c) { c.title = u"[内部]"_s; })
                                       << QStringList{u"T4"_s};
        QTest::newRow("title quote") << sent << with([](SearchCriteria& c) { c.title = u"O'Brien"_s; })
                                     << QStringList{u"T5"_s};
        QTest::newRow("title backslash") << sent << with([](SearchCriteria& c) { c.title = u"C:\\"_s; })
                                         << QStringList{u"T6"_s};
        // An empty title restricts nothing. C2 belongs to the full sent box because the user
        // drafted it at P01.
        QTest::newRow("title empty text") << sent << with([](SearchCriteria& c) { c.title = QString(); })
                                          << QStringList{u"C2"_s, u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s, u"T5"_s, u"T6"_s};
        // Read as a wildcard, T_ would match T1 to T6; taken as typed, it matches no number.
        QTest::newRow("number") << sent << with([](SearchCriteria& c) { c.number = u"T_"_s; }) << QStringList{};
        QTest::newRow("number part") << sent << with([](SearchCriteria& c) { c.number = u"5"_s; })
                                     << QStringList{u"T5"_s};
        // The documents are sent at 23:59, so T3 is found because the end date counts to the end
        // of the day. T1, a minute before 2 May, stays out.
        QTest::newRow("dates") << sent << with([](SearchCriteria& c) {
            c.sentBetween = std::pair{QDate(2025, 5, 2), QDate(2025, 5, 3)};
        }) << QStringList{u"T2"_s, u"T3"_s};
        QTest::newRow("type code") << sent << with([](SearchCriteria& c) { c.typeCode = u"TZ01"_s; })
                                   << QStringList{u"T4"_s};
        // With typeIsGroup the code is matched against the 文件类型 of the document name: T2 contains
        // TZ01, the type of document T4.
        QTest::newRow("type group") << sent << with([](SearchCriteria& c) {
            c.typeCode = u"T2"_s;
            c.typeIsGroup = true;
        }) << QStringList{u"T4"_s};
        // Both carry an ended flag of -1, which must count as set.
        QTest::newRow("ended") << sent << with([](SearchCriteria& c) { c.flow = documents::FlowStateFilter::Ended; })
                               << QStringList{u"T5"_s, u"T6"_s};
        QTest::newRow("not ended") << sent
                                   << with([](SearchCriteria& c) { c.flow = documents::FlowStateFilter::NotEnded; })
                                   << QStringList{u"C2"_s, u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s};
        QTest::newRow("combined") << sent << with([](SearchCriteria& c) {
            c.title = u"报告"_s;
            c.flow = documents::FlowStateFilter::NotEnded;
            c.number = u"T"_s;
        }) << QStringList{u"T1"_s, u"T3"_s};
        QTest::newRow("department ignored in sent box") << sent << with([](SearchCriteria& c) {
            c.departmentCode = u"D9"_s;
        }) << QStringList{u"C2"_s, u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s, u"T5"_s, u"T6"_s};
        QTest::newRow("cabinet department") << cabinet << with([](SearchCriteria& c) {
            c.departmentCode = u"D2"_s;
        }) << QStringList{u"C1"_s};
        QTest::newRow("cabinet sender") << cabinet << with([](SearchCriteria& c) { c.senderName = u"乙"_s; })
                                        << QStringList{u"C1"_s};
        // The percent sign is sought as a character; as a wildcard it would match any sender.
        QTest::newRow("cabinet sender percent") << cabinet << with([](SearchCriteria& c) { c.senderName = u"%"_s; })
                                                << QStringList{};
    }
    void searchCriteria()
    {
        QFETCH(int, scope);
        QFETCH(SearchCriteria, criteria);
        QFETCH(QStringList, expected);
        // Removes what init() has just seeded, so the expected lists depend on the rows below
        // alone.
        db_.reset();
        db_.clock().fix(folderNow);
        db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '办公室'), ('D2', '工程部')"_s);
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('U1', '甲'), ('U2', '乙')"_s);
        db().exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES"
                  " ('P01', '主任', 'D1', 'U1'), ('P03', '经理', 'D2', 'U2')"_s);
        db().exec(u"INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型) VALUES ('QS01', '请示', 'T1'),"
                  " ('TZ01', '通知', 'T2')"_s);
        const QString titles[] = {u"年度计划报告"_s, u"100%完成"_s, u"a_b 报告"_s, u"[内部]通知"_s, u"O'Brien 说明"_s,
                                  u"C:\\目录"_s};
        // i from 0 to 5 makes T1 to T6, sent on 1 to 6 May. i == 3 gives T4 the type TZ01, and i
        // >= 4 marks T5 and T6 as ended.
        for (int i = 0; i < 6; ++i)
            doc(u"T%1"_s.arg(i + 1), u"P01"_s, u"U1"_s, QDateTime(QDate(2025, 5, 1 + i), QTime(23, 59)),
                {{u"文件标题"_s, titles[i]}, {u"是否结束"_s, i >= 4 ? -1 : 0},
                 {u"文件类型"_s, i == 3 ? u"TZ01"_s : u"QS01"_s}});
        // Answered at the user's post: one drafted at D2 by 乙, one at D1 by 甲.
        step(doc(u"C1"_s, u"P03"_s, u"U2"_s, folderNow), u"P01"_s, folderNow);
        step(doc(u"C2"_s, u"P01"_s, u"U1"_s, folderNow), u"P01"_s, folderNow);
        QStringList found = numbersOf(service().search(SearchScope(scope), criteria, {u"P01"_s}, u"U1"_s));
        found.sort();
        QCOMPARE(found, expected);
    }

    void typeTree()
    {
        db().exec(u"INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('T1', '请示类'), ('T2', '通知类')"_s);
        FolderListService s = service();
        documents::SearchTypeTree tree = s.searchTypeTree();
        QCOMPARE(tree.types.size(), 2);
        // The names come from seed() and hang under their 文件类型, so TZ01 is the first name of T2.
        QCOMPARE(tree.types.at(1).names.at(0).code, u"TZ01"_s);
        QVERIFY(tree.custom);
        // Without the setting, custom is on; 否 turns it off. The same service is asked again, so
        // the setting must be read anew by the call.
        db().exec(u"INSERT INTO SystemSetup (Code, Value) VALUES ('自定义文件', '否')"_s);
        QVERIFY(!s.searchTypeTree().custom);
    }

    void pickedCodes()
    {
        // Leading spaces are dropped and the text up to the next space is the code.
        QCOMPARE(documents::codeOfPick(u"D1 办公室"_s), u"D1"_s);
        QCOMPARE(documents::codeOfPick(u" D1"_s), u"D1"_s);
        QCOMPARE(documents::codeOfPick(u"D1"_s), u"D1"_s);
        // The characters %, _, [ and backslash get a backslash before them, and a % at both ends
        // lets the text match anywhere. Without the doubling of C++ literals the pattern reads
        // %a\%b\_\[c\\%.
        QCOMPARE(platform::containsPattern(u"a%b_[c\\"_s), u"%a\\%b\\_\\[c\\\\%"_s);
    }
};

// No widgets are used here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestFolderListService)
#include "test_FolderListService.moc"
