/*
 * Checks how departments and posts are read from the database and how departments are arranged
 * into a tree. departments() gives a flat list of the current departments, each with its latest
 * superior; placeDepartments() turns such a list into depth-first order with a depth for each
 * entry, and tree() gives that arrangement for the stored rows. The database cases work on the
 * rows set up in init(), while the placing cases feed placeDepartments() short text lists and need
 * no rows. Both compare trees as one-line outlines.
 */
#include "platform/db/Db.h"
#include "common/DepartmentTreeService.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using common::Department;
using common::DepartmentOrder;

namespace {

// "01 >0101 >>010101": each code after one '>' per level.
QString outline(const QList<common::PlacedDepartment>& placed)
{
    // Depth and order both end up in one string, so a single comparison checks the whole
    // arrangement, and a failure prints the two trees side by side.
    QStringList parts;
    for (const auto& d : placed)
        parts.append(QString(d.depth, u'>') + d.code);
    return parts.join(u' ');
}

QList<Department> parse(const QString& text)   // "code:parent code:parent ..."
{
    QList<Department> list;
    // Skipping empty parts makes an empty text an empty list; otherwise it would give one
    // department with an empty code.
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList p = item.split(u':');
        // value(1) answers an empty string where there is no colon, so "2" becomes a department
        // without superior, while "11:1" becomes 11 under 1. The name is made from the code so
        // that placing() can check that the two stay together.
        list.append({p[0], u"名"_s + p[0], p.value(1)});
    }
    return list;
}

} // namespace

// The fixture holds the tables without the demo rows, so the expected lists depend only on what
// init() and the cases insert.
class TestDepartmentTreeService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    platform::Db& db() { return fixture_.db(); }

    // Left out, the end date is a null QVariant and is stored as NULL, which makes the department
    // a current one.
    void department(const QString& code, int position, const QVariant& ended = {})
    {
        db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置, 终止日期)"
                  " VALUES (?, ?, 'C1', ?, ?)"_s,
                  {code, u"部门"_s + code, position, ended});
    }
    // May be called several times for one department: each call adds a dated row, and the row with
    // the latest start date is the one that counts.
    void superior(const QString& code, const QVariant& parent, const QString& from)
    {
        db().exec(u"INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, ?)"_s,
                  {code, parent, from});
    }
    // Posts go to department 0101, the one posts() asks for. The holder is a staff number, which
    // need not have an employee row.
    void post(const QString& code, const QString& category, const QVariant& holder, const QVariant& ended = {})
    {
        db().exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 终止日期)"
                  " VALUES (?, ?, '0101', ?, ?, ?)"_s,
                  {code, u"岗"_s + code, category, holder, ended});
    }

private slots:
    void init()
    {
        fixture_.reset();
        // 0103 moved from 02 to 01; 0104 has ended, so 010401 stands alone;
        // 0201's superior is no department; 03 and 04 name each other.
        department(u"02"_s, 1);
        // Positions run against the codes, 02 before 01 and 0102 before 0101, so an order by
        // position cannot be mistaken for one by code.
        department(u"01"_s, 2);
        department(u"0102"_s, 3);
        department(u"0101"_s, 4);
        department(u"0103"_s, 5);
        department(u"0104"_s, 6, u"2023-12-31"_s);
        department(u"010401"_s, 7);
        department(u"0201"_s, 8);
        department(u"03"_s, 9);
        department(u"04"_s, 10);
        // A top department may have NULL or an empty string as its superior; 01 and 02 cover one
        // each.
        superior(u"01"_s, QVariant(), u"2015-01-01"_s);
        superior(u"02"_s, u""_s, u"2015-01-01"_s);
        superior(u"0101"_s, u"01"_s, u"2015-01-01"_s);
        superior(u"0102"_s, u"01"_s, u"2015-01-01"_s);
        // The newer row goes in first, so taking the last row inserted would wrongly give 02; only
        // the start date leads to 01.
        superior(u"0103"_s, u"01"_s, u"2021-01-01"_s);
        superior(u"0103"_s, u"02"_s, u"2019-01-01"_s);
        superior(u"0104"_s, u"01"_s, u"2015-01-01"_s);
        superior(u"010401"_s, u"0104"_s, u"2015-01-01"_s);
        superior(u"0201"_s, u"99"_s, u"2015-01-01"_s);
        superior(u"03"_s, u"04"_s, u"2015-01-01"_s);
        superior(u"04"_s, u"03"_s, u"2015-01-01"_s);
    }

    void latestSuperiorOfEachCurrentDepartment()
    {
        const auto list = common::DepartmentTreeService(db()).departments(DepartmentOrder::Code);
        QHash<QString, QString> parent;
        for (const Department& d : list)
            parent.insert(d.code, d.parentCode);
        // Ten departments are inserted and only the ended 0104 drops out. The list still holds
        // 010401, 0201, 03 and 04, which have no place in the tree: leaving those out is a matter
        // of placing, not of reading.
        QCOMPARE(parent.size(), 9);
        QVERIFY(!parent.contains(u"0104"_s));
        QCOMPARE(parent.value(u"0103"_s), u"01"_s);
        QCOMPARE(parent.value(u"02"_s), QString());
        QCOMPARE(list.first(), (Department{u"01"_s, u"部门01"_s, QString()}));
    }

    void orderings_data()
    {
        QTest::addColumn<DepartmentOrder>("order");
        QTest::addColumn<QString>("tree");
        // 010401 (under the ended 0104), 0201 (under no department) and the
        // cycle 03, 04 are left out.
        QTest::newRow("display position") << DepartmentOrder::DisplayPosition << u"02 01 >0102 >0101 >0103"_s;
        // Sisters have codes of equal length here, so both code orders give the same outline.
        QTest::newRow("code length, code") << DepartmentOrder::CodeLengthThenCode << u"01 >0101 >0102 >0103 02"_s;
        QTest::newRow("code") << DepartmentOrder::Code << u"01 >0101 >0102 >0103 02"_s;
    }
    void orderings()
    {
        QFETCH(DepartmentOrder, order);
        QFETCH(QString, tree);
        QCOMPARE(outline(common::DepartmentTreeService(db()).tree(order)), tree);
    }

    void placing_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("tree");
        // 1 and 2 are the roots. 111 follows its superior 11 at once although it is listed last,
        // and 12 comes after that whole branch.
        QTest::newRow("depth first, sisters in list order") << u"1 2 11:1 21:2 12:1 111:11"_s
                                                             << u"1 >11 >>111 >12 2 >21"_s;
        QTest::newRow("listed twice: the first row counts") << u"1 2 11:1 11:2"_s << u"1 >11 2"_s;
        // 11 names 1, which is not in the list, so 11 goes and takes 111 with it; 2 and 21 are
        // untouched.
        QTest::newRow("superior not listed: left out, and what is below")
            << u"11:1 2 111:11 21:2"_s << u"2 >21"_s;
        QTest::newRow("own superior") << u"1:1 2"_s << u"2"_s;
        // 1, 2 and 3 name each other in a ring and 4 hangs on 2, so no root leads to any of them.
        // Only 0 and its 01 remain, and placing must still come to an end.
        QTest::newRow("cycle with a branch") << u"0 1:3 2:1 3:2 4:2 01:0"_s << u"0 >01"_s;
        QTest::newRow("nothing") << QString() << QString();
    }
    void placing()
    {
        QFETCH(QString, rows);
        QFETCH(QString, tree);
        const auto placed = common::placeDepartments(parse(rows));
        QCOMPARE(outline(placed), tree);
        for (const auto& d : placed)
            QCOMPARE(d.name, u"名"_s + d.code);
    }

    void posts_data()
    {
        QTest::addColumn<common::PostScope>("scope");
        QTest::addColumn<QStringList>("posts");
        // The four parts are joined by single spaces, so a post without holder names ends in two
        // spaces.
        QTest::newRow("categorised") << common::PostScope::Categorised
                                     << QStringList{u"P1 岗P1 张三 San"_s, u"P2 岗P2  "_s};
        // The wider scope adds P3, whose category K9 has no row in the category table. P4 has
        // ended and is missing from both scopes.
        QTest::newRow("any") << common::PostScope::Any
                             << QStringList{u"P1 岗P1 张三 San"_s, u"P2 岗P2  "_s, u"P3 岗P3  "_s};
    }
    void posts()
    {
        QFETCH(common::PostScope, scope);
        QFETCH(QStringList, posts);
        db().exec(u"INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('C1', '职能')"_s);
        db().exec(u"INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('K1', '管理')"_s);
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名, 英文名) VALUES ('E1', '张三', 'San')"_s);
        // P2 is inserted before P1 but expected after it, so the result cannot simply follow the
        // order of insertion.
        post(u"P2"_s, u"K1"_s, u"E9"_s);                     // holder without an employee row
        post(u"P1"_s, u"K1"_s, u"E1"_s);
        post(u"P3"_s, u"K9"_s, QVariant());                  // category missing
        post(u"P4"_s, u"K1"_s, u"E1"_s, u"2020-01-01"_s);    // ended
        QStringList got;
        for (const common::Post& p : common::DepartmentTreeService(db()).posts(u"0101"_s, scope))
            got.append(QStringList{p.code, p.name, p.holderName, p.holderEnglishName}.join(u' '));
        QCOMPARE(got, posts);
    }
};

// A main function without a GUI application is enough, as no case here creates a widget.
QTEST_GUILESS_MAIN(TestDepartmentTreeService)
#include "test_DepartmentTreeService.moc"
