/*
 * Drives the data collection window with key and mouse events against a test database, then checks
 * the widgets, the messages shown and the rows stored. Every test builds its own window on the one
 * session the fixture holds, and init() puts that session into a known state first. A run chooses
 * an item in Combo1, types a period into Text1 and Text2, collects with Command1 and saves with
 * Command2. Results are read from the grids and, for what was really stored, by SQL that goes past
 * the window.
 */
#include "evaluation/objective/frm客观数据采集.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using evaluation::objective::frm客观数据采集;

// The collection window driven as a user does: 刘洋 (会计 of 财务部) collects
// the demo's department claims for December, saves and opens the record.
class TestCollectionWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Joins what the query returns with commas, so a comparison with a single value also fails
    // when the query yields a second one.
    QString one(const QString& sql) { return fixture_.directly(sql).join(u','); }

    // Chooses 部门报销金额 with the arrow keys, as a user does.
    static void chooseDepartmentClaims(frm客观数据采集& w)
    {
        auto* items = child<QComboBox>(w, u"Combo1"_s);
        items->setFocus();
        const int k1 = items->findText(u"K-000001 部门报销金额"_s);
        // A failed QVERIFY returns from this helper only. The calling test carries on with nothing
        // chosen, and its later checks fail too.
        QVERIFY(k1 >= 0);
        // One press more than the index: from no choice (index -1) the first Down lands on 0, so
        // k1 = 1 takes two presses.
        for (int i = 0; i <= k1; ++i)
            QTest::keyClick(items, Qt::Key_Down);
    }

    // Types the period and presses 采集.
    static void collect(frm客观数据采集& w, const QString& from, const QString& to)
    {
        auto* start = child<QLineEdit>(w, u"Text1"_s);
        auto* end = child<QLineEdit>(w, u"Text2"_s);
        // Selecting first makes the typed date replace the old text. Without it a second call on
        // the same window would add to the date already there.
        start->selectAll();
        QTest::keyClicks(start, from);
        end->selectAll();
        QTest::keyClicks(end, to);
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the records or messages of the one before.
    void init()
    {
        fixture_.reset();
        // With a fixed time, nothing the window takes from this clock depends on the day the tests
        // run.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        fixture_.messages().clear();
        auto& u = fixture_.session().user;
        // The reference is to the session's own user, so the windows see these values. Emptying it
        // first drops any field that an earlier test set and this one does not.
        u = {};
        u.CurrentUserCode = u"0004"_s;
        u.CurrentUserName = u"刘洋"_s;
        u.CurrentDeptCode = u"0102"_s;
        u.CurrentDeptName = u"财务部"_s;
        u.CurrentPostCode = u"GW008"_s;
    }

    void collectSaveAndShowAgain()
    {
        frm客观数据采集 w(fixture_.session());
        w.resize(1300, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* items = child<QComboBox>(w, u"Combo1"_s);
        auto* save = child<QPushButton>(w, u"Command2"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Before an item is chosen there is nothing to collect for, so both Command4 and the save
        // button must still be disabled.
        QCOMPARE(items->count(), 2);
        QVERIFY(!child<QPushButton>(w, u"Command4"_s)->isEnabled());
        QVERIFY(!save->isEnabled());

        items->setFocus();
        const int k1 = items->findText(u"K-000001 部门报销金额"_s);
        QVERIFY(k1 >= 0);
        for (int i = 0; i <= k1; ++i)
            QTest::keyClick(items, Qt::Key_Down);
        // Choosing the item is enough to lay out the headings: the raw value's column and, last,
        // the result's. The object rows come only with the collection.
        QCOMPARE(items->currentIndex(), k1);
        QCOMPARE(grid->cols(), 5);
        QCOMPARE(grid->textMatrix(0, 3), u"Y-000001 报销金额合计"_s);
        QCOMPARE(grid->textMatrix(0, 4), u"客观数据"_s);
        QVERIFY(child<QPushButton>(w, u"Command4"_s)->isEnabled());

        collect(w, u"2026-12-01"_s, u"2026-12-31"_s);
        // Any message at all means the collection did not go through; its text becomes the failure
        // output.
        QVERIFY2(fixture_.messages().texts().isEmpty(), qPrintable(fixture_.messages().texts().join(u'\n')));
        // Row 0 holds the headings, so more than one row means at least one object was collected.
        QVERIFY(grid->rows() > 1);
        QVERIFY(save->isEnabled());

        // The boxes' later text is not what the record stores.
        auto* end = child<QLineEdit>(w, u"Text2"_s);
        // The period is changed after collecting but before saving. The record must still end on
        // 2026-12-31, the period its values were collected for, and not on 2027-01-31.
        end->selectAll();
        QTest::keyClicks(end, u"2027-01-31"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(!save->isEnabled());
        // The first ten characters are the date without any time after it. As one() joins rows,
        // this also shows that exactly one record was saved.
        QCOMPARE(one(u"SELECT substr(考评结束日期, 1, 10) FROM KG客观数据记录 NOT INDEXED"_s), u"2026-12-31"_s);
        // One detail row is stored for each object row of the grid; the subtraction leaves out the
        // heading row.
        QCOMPARE(one(u"SELECT COUNT(*) FROM KG客观数据明细 NOT INDEXED"_s), QString::number(grid->rows() - 1));

        auto* records = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(records->rows(), 2);
        QCOMPARE(records->textMatrix(1, 1), u"KG-00000001"_s);
        // The count and first value are kept and the grid is cut down to its headings, so the
        // comparisons after the double click pass only if the record was loaded back.
        const int objects = grid->rows();
        const QString firstValue = grid->textMatrix(1, 4);
        grid->setRows(1);
        QTest::mouseClick(child<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        records->setFocus();
        QTest::keyClick(records, Qt::Key_Down);
        // Item views take mouse events on their viewport, and visualRect() gives the cell in
        // viewport coordinates, so the click lands on the record's number.
        QTest::mouseDClick(records->viewport(), Qt::LeftButton, {},
                           records->visualRect(records->model()->index(1, 1)).center());
        QCOMPARE(grid->rows(), objects);
        QCOMPARE(grid->textMatrix(1, 4), firstValue);
        // A record opened again is already stored, so it must not be offered for saving a second
        // time.
        QVERIFY(!save->isEnabled());
    }

    // A refused collection shows the refusal's description alone in a box
    // without a title of its own; the grid keeps its title.
    void refusedCollectionShowsTheDescriptionAlone()
    {
        frm客观数据采集 w(fixture_.session());
        w.resize(1300, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The title is looked up by its text among all labels, so the check does not depend on the
        // label's object name.
        QStringList labels;
        for (const QLabel* l : w.findChildren<QLabel*>())
            labels << l->text();
        QVERIFY2(labels.contains(u"客观数据采集情况"_s), qPrintable(labels.join(u'|')));

        chooseDepartmentClaims(w);
        collect(w, u"2026-13-01"_s, u"2026-12-31"_s);

        const auto& shown = fixture_.messages().shown;
        // The size is checked first because a failed QCOMPARE leaves the test, which keeps
        // shown[0] from being read on an empty list.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, u"数据采集时段“2026-13-01”至“2026-12-31”不是有效的日期，请重新输入。"_s);
        QCOMPARE(shown[0].title, platform::programTitle());
        QCOMPARE(shown[0].icon, platform::Icon::None);
        QCOMPARE(shown[0].buttons, platform::Buttons::Ok);
    }

    // A good collection, then the period changed and a collection refused:
    // nothing of the first is left to save under the period the boxes show.
    void refusedCollectionLeavesNothingToSave_data()
    {
        // A row without a column leaves the stored settings alone, and a row without a refusal
        // accepts any wording of the single message.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");
        // The statements turn bad only for a period that does not end on the
        // 31st, so the first collection goes through.
        QTest::newRow("bad date") << QString() << QString() << u"2026-12-32"_s << u"不是有效的日期"_s;
        // For an end of 2026-12-31 the CASE gives the sum; for 2026-12-30 it gives 50,000 opening
        // brackets, which are then nested too deep to evaluate.
        QTest::newRow("deep formula")
            << u"Select语句"_s
            << u"SELECT a.部门代号, b.职能部门名称, CASE WHEN '@参数2' = '2026-12-31' THEN SUM(a.金额)"
               " ELSE replicate('(', 50000) END AS JE FROM 报销单表 a, 职能部门new b"_s
            << u"2026-12-30"_s << u"嵌套超过"_s;
        // SQLite's abs() raises an overflow error for the smallest 64-bit integer, which has no
        // positive counterpart, so here the query itself fails.
        QTest::newRow("database error")
            << u"Select语句"_s
            << u"SELECT a.部门代号, b.职能部门名称, CASE WHEN '@参数2' = '2026-12-31' THEN SUM(a.金额)"
               " ELSE abs(-9223372036854775807 - 1) END AS JE FROM 报销单表 a, 职能部门new b"_s
            << u"2026-12-30"_s << QString();
    }

    void refusedCollectionLeavesNothingToSave()
    {
        QFETCH(QString, column);
        QFETCH(QString, statement);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        // The setting is changed before the window exists, so the window cannot have read the old
        // one. A column name cannot be a bound parameter and is joined in; the statement is bound.
        if (!column.isEmpty())
            fixture_.db().exec(u"UPDATE KG原始数据设置 SET "_s + column + u" = ? WHERE Y编号 = 'Y-000001'"_s,
                               {statement});
        frm客观数据采集 w(fixture_.session());
        w.resize(1300, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* save = child<QPushButton>(w, u"Command2"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        chooseDepartmentClaims(w);
        collect(w, u"2026-12-01"_s, u"2026-12-31"_s);
        QVERIFY2(fixture_.messages().texts().isEmpty(), qPrintable(fixture_.messages().texts().join(u'\n')));
        QVERIFY(grid->rows() > 1);
        QVERIFY(save->isEnabled());

        collect(w, u"2026-12-01"_s, to);
        const QStringList texts = fixture_.messages().texts();
        // Messages are not cleared between the two collections. The first left none, so the single
        // one here belongs to the second.
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(refusal), qPrintable(texts[0]));
        QVERIFY(!save->isEnabled());
        QCOMPARE(grid->rows(), 1);
        // A disabled button ignores the click; the counts then confirm that neither a record nor
        // its details were written.
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(one(u"SELECT COUNT(*) FROM KG客观数据记录 NOT INDEXED"_s), u"0"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM KG客观数据明细 NOT INDEXED"_s), u"0"_s);
    }

    // A stored value that turns the formula into 50,000 nested brackets is
    // refused with the window's error; nothing can be saved.
    void deepFormulaIsRefused()
    {
        // Here the brackets do not depend on the period, so the very first collection is refused
        // and no earlier result exists.
        fixture_.db().exec(u"UPDATE KG原始数据设置 SET Select语句 = ? WHERE Y编号 = 'Y-000001'"_s,
                           {u"SELECT a.部门代号, b.职能部门名称, replicate('(', 50000) AS JE"
                            " FROM 报销单表 a, 职能部门new b"_s});
        frm客观数据采集 w(fixture_.session());
        w.resize(1300, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        chooseDepartmentClaims(w);
        collect(w, u"2026-12-01"_s, u"2026-12-31"_s);

        const QStringList texts = fixture_.messages().texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(u"嵌套超过"_s), qPrintable(texts[0]));
        auto* save = child<QPushButton>(w, u"Command2"_s);
        QVERIFY(!save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(one(u"SELECT COUNT(*) FROM KG客观数据记录 NOT INDEXED"_s), u"0"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM KG客观数据明细 NOT INDEXED"_s), u"0"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestCollectionWindow)
#include "test_CollectionWindow.moc"
