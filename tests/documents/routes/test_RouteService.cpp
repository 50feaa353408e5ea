/*
 * Checks on a test database how routes are looked up and read back: the rules and default route of
 * a document kind, the head of a department, the post of a recipient, and a route already stored
 * for a document. Tests add or alter rows through db_, build a RouteService on the same database
 * and compare what it returns. The longest one edits a route in DraftRouteSteps, writes it with
 * store(), reads it through the service and loads it into a second DraftRouteSteps. Expected codes
 * and names rest on the rows present after reset().
 */
#include "documents/routes/RouteService.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::DraftRouteStep;
using documents::DraftRouteSteps;
using documents::RouteForm;
using documents::RouteService;

namespace {

// Reduces a route to its post codes, so one string comparison covers both content and order: steps
// GW003 and GW001 give "GW003,GW001".
QString posts(const QList<DraftRouteStep>& steps)
{
    QStringList s;
    for (const DraftRouteStep& step : steps)
        s << step.岗位;
    return s.join(u',');
}

} // namespace

class TestRouteService : public QObject {
    Q_OBJECT
    testing::TestDb db_;

    // Stores a route as the drafting box's save writes it.
    void store(qint64 documentId, const DraftRouteSteps& route)
    {
        // Only a step-by-step route writes its step numbers. A parallel one writes 0 in each row,
        // so 顺序 cannot tell its steps apart afterwards.
        for (const DraftRouteStep& s : route.steps())
            db_.db().exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 显示收件人, 部门主管审批)"
                          " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                          {documentId, s.部门, s.岗位, route.stepByStep() ? s.顺序.toInt() : 0, s.是否主送,
                           s.显示收件人, s.部门主管审批});
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so every run
    // starts from a reset database.
    void init() { db_.reset(); }

    void rules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("changeable");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<bool>("head");
        QTest::addColumn<bool>("approval");
        QTest::newRow("请示报告") << u"QS01"_s << true << true << u"多级"_s << true << true;
        QTest::newRow("工作联系单") << u"LX01"_s << true << true << u"单级"_s << false << false;
        QTest::newRow("会议纪要") << u"JY01"_s << true << false << u"多级"_s << false << false;
        QTest::newRow("no row") << u"NONE"_s << false << false << u""_s << false << false;
    }
    void rules()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(bool, changeable);
        QFETCH(QString, flow);
        QFETCH(bool, head);
        QFETCH(bool, approval);
        const auto r = RouteService(db_.db()).rules(name);
        QCOMPARE(r.has_value(), found);
        // An unknown code gives no value to look into, so the test ends here; the remaining
        // columns of the "no row" line are not compared.
        if (!found)
            return;
        QCOMPARE(r->修改路径, changeable);
        QCOMPARE(r->流程类型, flow);
        QCOMPARE(r->部门主管审批, head);
        QCOMPARE(r->审批文件, approval);
    }

    void nullRulesAreFixed()
    {
        // Only the code and the title are given, so the rule columns stay unset and each flag must
        // read as false.
        db_.db().exec(u"INSERT INTO XZ文件名称 (文件编号, 文件名称) VALUES ('N01', '空规则')"_s);
        const auto r = RouteService(db_.db()).rules(u"N01"_s);
        QVERIFY(r);
        QVERIFY(!r->修改路径 && !r->部门主管审批 && !r->审批文件);
        // QString compares null and empty as equal, so either one passes here.
        QCOMPARE(r->流程类型, QString());
    }

    void defaultRoute()
    {
        auto& db = db_.db();
        // A step whose post is gone and one whose texts carry a line break.
        db.exec(u"INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 需要回复) VALUES ('QS01', '0102', 'GONE', 0, 1)"_s);
        db.exec(u"UPDATE 岗位信息new SET 岗位名称 = ? WHERE 岗位代号 = 'GW001'"_s, {u"总\r\n经理"_s});
        const QList<DraftRouteStep> steps = RouteService(db).defaultRoute(u"QS01"_s);
        // The GONE step is left out altogether instead of coming back with blank names, so index 0
        // below is GW003 and index 1 is GW001.
        QCOMPARE(posts(steps), u"GW003,GW001"_s);
        QCOMPARE(steps.at(0).职能部门名称, u"财务部"_s);
        QCOMPARE(steps.at(0).姓名, u"李娜"_s);
        QCOMPARE(steps.at(0).是否主送, 1);
        // Both characters of the line break go and nothing takes their place, not even a space.
        QCOMPARE(steps.at(1).岗位名称, u"总经理"_s);
        QCOMPARE(posts(RouteService(db).defaultRoute(u"LX01"_s)), u"GW005,GW006,GW007"_s);
    }

    // The company's table holds only the columns read here, no key of its
    // own; a step written last still comes in its 环节序号 place.
    void defaultRouteOnTheCompanysTable()
    {
        auto& db = db_.db();
        QStringList columns;
        // SQL Server and SQLite describe a table in different ways. Both queries call the column
        // "name" so that one loop reads either, and both sort by column position because the list
        // comparison depends on order.
        const QString sql = db_.onServer()
            ? u"SELECT COLUMN_NAME AS name FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = ? ORDER BY ORDINAL_POSITION"_s
            : u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_s;
        for (const auto& r : db.query(sql, {u"XZ文件默认流转路径设置"_s}))
            columns << r.text(u"name"_s);
        QCOMPARE(columns, (QStringList{u"文件编号"_s, u"部门编号"_s, u"岗位编号"_s, u"环节序号"_s, u"需要回复"_s}));
        // Numbered 0 but inserted after the three steps LX01 already has: a read in insertion
        // order would put GW003 at the end, not first.
        db.exec(u"INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 需要回复) VALUES ('LX01', '0102', 'GW003', 0, 0)"_s);
        QCOMPARE(posts(RouteService(db).defaultRoute(u"LX01"_s)), u"GW003,GW005,GW006,GW007"_s);
    }

    void headOfDepartment_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("holder");
        QTest::newRow("finance") << u"0102"_s << u"GW003"_s << u"李娜"_s;
        // An empty post stands for "no result expected". A head post that has ended counts the
        // same as a department with no head post.
        QTest::newRow("head post ended") << u"0107"_s << QString() << QString();
        QTest::newRow("no head post") << u"9999"_s << QString() << QString();
    }
    void headOfDepartment()
    {
        QFETCH(QString, department);
        QFETCH(QString, post);
        QFETCH(QString, holder);
        const auto head = RouteService(db_.db()).部门主管(department);
        QCOMPARE(head.has_value(), !post.isEmpty());
        if (head) {
            QCOMPARE(head->岗位, post);
            QCOMPARE(head->姓名, holder);
            QCOMPARE(head->部门, department);
        }
    }

    // A route saved after a delete and a move reopens in the order shown,
    // with no number skipped and the recipient mark kept.
    void reopen_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("expected");
        QTest::newRow("step by step") << int(RouteForm::StepByStep) << u"GW001,GW003,GW005"_s;
        QTest::newRow("parallel") << int(RouteForm::Parallel) << u"GW003,GW005,GW001"_s;
    }
    void reopen()
    {
        QFETCH(int, form);
        QFETCH(QString, expected);
        RouteService service(db_.db());
        DraftRouteSteps route;
        route.setForm(RouteForm(form));
        // The dereference needs a head in each of these four departments. 0102, 0104 and 01 give
        // GW003, GW005 and GW001; the head of 0101 is the one removed next.
        for (const QString& dept : {u"0102"_s, u"0101"_s, u"0104"_s, u"01"_s})
            route.addParallel({*service.部门主管(dept)}, true);
        route.remove(1);                                   // GW003, GW005, GW001
        // Held by value, so the arguments below do not depend on the row that store() is
        // rewriting.
        const DraftRouteStep last = route.at(2);
        route.store(2, {last.部门, last.职能部门名称, last.岗位, last.岗位名称, last.姓名, last.英文名}, false, true,
                    1);                                    // GW001 first on a step-by-step route, the recipient
        store(42, route);
        const QList<DraftRouteStep> stored = service.获取流转路径(42);
        QCOMPARE(posts(stored), expected);
        DraftRouteSteps reopened;
        reopened.setForm(RouteForm(form));
        reopened.load(stored);
        const QVariantList orders = [&] {
            QVariantList v;
            for (const auto& row : db_.db().query(u"SELECT 顺序 FROM XZ文件流转路径 WHERE 文件ID = 42 ORDER BY 顺序"_s))
                v << row.integer(u"顺序"_s);
            return v;
        }();
        // After the removal and the move the numbers must close up to 1, 2, 3. In a parallel route
        // all are 0, so the order checked above cannot come from 顺序 and has to match the order of
        // writing.
        const QVariantList expectedOrders = RouteForm(form) == RouteForm::StepByStep ? QVariantList{1, 2, 3}
                                                                                     : QVariantList{0, 0, 0};
        QCOMPARE(orders, expectedOrders);
        // GW001 sits at index 0 step by step and at index 2 in parallel; the recipient mark must
        // be there and on no other step.
        const int marked = expected.split(u',').indexOf(u"GW001"_s);
        for (int i = 0; i < reopened.count(); ++i)
            QCOMPARE(reopened.at(i).显示收件人, i == marked ? 1 : 0);
        QCOMPARE(reopened.at(marked).是否主送, 0);
        QCOMPARE(reopened.at(0).职能部门名称, RouteForm(form) == RouteForm::StepByStep ? u"总公司"_s : u"财务部"_s);
    }

    void reopenLeavesOutMissingPosts()
    {
        auto& db = db_.db();
        const QString insert = u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 显示收件人, 部门主管审批) VALUES (7, ?, ?, ?, 1, 0, 0)"_s;
        db.exec(insert, {u"0102"_s, u"GW003"_s, 1});
        // Z is not a known post, so this step drops out while its neighbours, numbered 1 and 3,
        // keep their order.
        db.exec(insert, {u"0102"_s, u"Z"_s, 2});
        db.exec(insert, {u"01"_s, u"GW001"_s, 3});
        QCOMPARE(posts(RouteService(db).获取流转路径(7)), u"GW003,GW001"_s);
        QVERIFY(RouteService(db).获取流转路径(8).isEmpty());
    }

    void recipientPost_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("holder");
        QTest::newRow("held") << u"GW006"_s << true << u"杨磊"_s;
        QTest::newRow("vacant") << u"GW013"_s << true << QString();
        // Unlike 部门主管, which gives nothing for an ended head post, this lookup still finds a
        // vacant or ended post and leaves the holder empty. Only an unknown code gives no value.
        QTest::newRow("ended") << u"GW014"_s << true << QString();
        QTest::newRow("unknown") << u"NOPE"_s << false << QString();
    }
    void recipientPost()
    {
        QFETCH(QString, code);
        QFETCH(bool, found);
        QFETCH(QString, holder);
        const auto post = RouteService(db_.db()).获取收件岗位(code);
        QCOMPARE(post.has_value(), found);
        if (post) {
            QCOMPARE(post->岗位代号, code);
            QCOMPARE(post->姓名, holder);
        }
    }
};

// The guiless main needs no display. The moc include has to follow the class because a Q_OBJECT
// class defined in a .cpp file gets its meta-object code that way.
QTEST_GUILESS_MAIN(TestRouteService)
#include "test_RouteService.moc"
