/*
 * Checks the subject trees built from a budget plan and from the chart, the chain of ancestors,
 * the list of approved plans and the picker window's hand-over. init() restores the demo data
 * before each row; a row may then run one SQL change before the service reads. The trees are
 * compared as flat text lists, so the order of the nodes is tested too, with parents before their
 * children.
 */
#include "claims/accounts/SubjectTreeService.h"
#include "claims/accounts/frm报销财务科目浏览.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

// The demo chart (6602 with 660201 to 660204) and 工程部's plan YS-0104:
// summary line 1 (6602, R2E+R3E+R4E) over 660201, 660203 and 660202.
class TestSubjectTreeService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    // Writes each node as key<parent|code. A root has an empty parent, as in X1<|6602.
    static QStringList shape(const QList<SubjectNode>& nodes)
    {
        QStringList out;
        for (const SubjectNode& n : nodes)
            out << n.key + u"<"_s + n.parent + u"|"_s + n.code;
        return out;
    }

private slots:
    void init()
    {
        fixture_.reset();
        db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
    }

    void trees_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("budget");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("nodes");
        // The summary line's key starts with X, those of the lines below it with VV. 660202 is in
        // the plan but outside this category, so it is missing.
        QTest::newRow("budget 办公费") << QString() << true << u"办公费"_s
                                      << QStringList{u"X1<|6602"_s, u"VV2<X1|660201"_s, u"VV4<X1|660203"_s};
        QTest::newRow("budget, formula cycle cut")
            << u"UPDATE 预算详细 SET 公式 = 'R1E+R2E' WHERE 序 = 1"_s << true << u"办公费"_s
            << QStringList{u"X1<|6602"_s, u"VV2<X1|660201"_s, u"VV4<|660203"_s};
        // No plan has the year asked for, and the tree is empty instead of falling back to another
        // year.
        QTest::newRow("budget, other year") << u"UPDATE 预算计划 SET 年度 = '2025'"_s << true << u"办公费"_s
                                            << QStringList{};
        QTest::newRow("chart 差旅费") << QString() << false << u"差旅费"_s
                                     << QStringList{u"K 6602<|6602"_s, u"K 660202<K 6602|660202"_s,
                                                    u"K 660203<K 6602|660203"_s};
        // 660204 must come out once although the category lists it twice.
        QTest::newRow("chart, duplicate row skipped")
            << u"INSERT INTO 科目类别对应科目 (类别, 科目代号) VALUES ('材料费', '660204')"_s << false << u"材料费"_s
            << QStringList{u"K 6602<|6602"_s, u"K 660201<K 6602|660201"_s, u"K 660204<K 6602|660204"_s};
        // 6602 and 660201 now name each other as parent; 6602 still comes out as the root, so the
        // climb ends.
        QTest::newRow("chart, parent cycle cut")
            << u"UPDATE 财务科目 SET 上级科目代号 = '660201' WHERE 科目代号 = '6602'"_s << false << u"办公费"_s
            << QStringList{u"K 6602<|6602"_s, u"K 660201<K 6602|660201"_s, u"K 660203<K 6602|660203"_s};
    }
    void trees()
    {
        QFETCH(QString, change);
        QFETCH(bool, budget);
        QFETCH(QString, category);
        QFETCH(QStringList, nodes);
        if (!change.isEmpty())
            db().exec(change);
        SubjectTreeService s(db());
        QCOMPARE(shape(budget ? s.budgetTree(u"0104"_s, u"2026"_s, category) : s.chartTree(category)), nodes);
    }

    // The picker hands the whole name back through the opener's one call.
    void pickerChoosesWholeName()
    {
        // The blank in the name matters: a name cut there would give only 差旅 and fail the
        // comparisons below.
        db().exec(u"UPDATE 财务科目 SET 科目名称 = '差旅 交通费' WHERE 科目代号 = '660202'"_s);
        frm报销财务科目浏览 w(fixture_.session());
        QString code, name;
        SubjectPickerHandOver h;
        h.category = u"差旅费"_s;
        h.currentCode = u"660202"_s;
        // Writes into code and name by reference, so both must live until 选择() has run.
        h.choose = [&](const QString& c, const QString& n) { code = c; name = n; };
        // Must fill Text1(1) from currentCode by itself, as the window is never shown here.
        w.setHandOver(h);
        QCOMPARE(w.findChild<QLineEdit*>(u"Text1(1)"_s)->text(), u"差旅 交通费"_s);
        w.选择();
        QCOMPARE(code, u"660202"_s);
        QCOMPARE(name, u"差旅 交通费"_s);
    }

    // A subject with its ancestors from the chart; unknown codes and cycles end the chain.
    void subjectWithAncestors_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("nodes");
        // The K follows the code in these keys ("6602 K"), whereas chartTree() puts it in front
        // ("K 6602").
        QTest::newRow("under 6602") << QString() << u"660201"_s
                                    << QStringList{u"6602 K<|6602"_s, u"660201 K<6602 K|660201"_s};
        QTest::newRow("unknown") << QString() << u"999"_s << QStringList{};
        // From 660201 the chain climbs to 6602, whose parent is 660201 again; it stops there with
        // two nodes.
        QTest::newRow("cycle") << u"UPDATE 财务科目 SET 上级科目代号 = '660201' WHERE 科目代号 = '6602'"_s << u"660201"_s
                               << QStringList{u"6602 K<|6602"_s, u"660201 K<6602 K|660201"_s};
    }
    void subjectWithAncestors()
    {
        QFETCH(QString, change);
        QFETCH(QString, code);
        QFETCH(QStringList, nodes);
        if (!change.isEmpty())
            db().exec(change);
        QCOMPARE(shape(SubjectTreeService(db()).subjectWithAncestors(code)), nodes);
    }

    // The approved plans of the year, in January and February also last year's.
    void approvedPlans_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("plans");
        QTest::newRow("December") << QDate(2026, 12, 10) << QStringList{u"YS-0104"_s};
        // The plan is of 2026, so the last day of February 2027 still lists it and 1 March no
        // longer does.
        QTest::newRow("February next year") << QDate(2027, 2, 28) << QStringList{u"YS-0104"_s};
        QTest::newRow("March next year") << QDate(2027, 3, 1) << QStringList{};
    }
    void approvedPlans()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, plans);
        QCOMPARE(SubjectTreeService(db()).approvedPlans(u"0104"_s, today), plans);
    }
};

// The picker test creates a widget, so this main must supply a GUI application.
QUENLOR_GUARDED_TEST_MAIN(TestSubjectTreeService)
#include "test_SubjectTreeService.moc"
