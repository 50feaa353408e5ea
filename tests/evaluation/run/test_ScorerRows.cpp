/*
 * Checks which score rows are produced for one appraisal sheet, given the scorer settings, the
 * peer and self settings and the departments serving the object. A data table supplies each case,
 * and one shared test body builds a context from it, asks for the rows and flattens each into a
 * text line. Those lines are compared as an ordered list, so a missing, extra or reordered row
 * fails the case. Two smaller tests cover a weight list that is too short and the splitting of
 * object numbers.
 */
#include "evaluation/run/ScorerRows.h"

#include "platform/core/AppError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::run;

namespace {

// The values are positional, so their order must follow RunSheet. The name is derived from the
// number: D01 becomes 对象D01.
RunSheet sheet(qint64 id, const QString& number)
{
    return {id, number, u"对象"_s + number, false};
}

// The sheets of a run for each system type.
QList<RunSheet> sheetsOf(int type)
{
    // The rows in rules_data pick a sheet by its position in these lists, so reordering or
    // inserting entries changes what the cases test. Ids start at 1, so position 1 holds id 2.
    switch (type) {
    case departments:
        return {sheet(1, u"D01"_s), sheet(2, u"D02"_s), sheet(3, u"D03"_s)};
    case posts:
        return {sheet(1, u"D01 P11 E1"_s), sheet(2, u"D01 P12 E2"_s), sheet(3, u"D02 P21 E3"_s)};
    default:
        return {sheet(1, u"S01"_s), sheet(2, u"S02"_s)};
    }
}

// Builds a setting for item X1 whose post follows from the department, D09 giving D09-P. The group
// weights 60, 30 and 10 differ, as do the superior shares 50, 30 and 20, so an expected line shows
// which one was picked.
ScorerSetting scorer(const QString& group, const QString& choice, const QString& dept, const QString& regions = {})
{
    ScorerSetting s;
    s.项目编号 = u"X1"_s;
    s.项目名称 = u"服务"_s;
    s.项目ID = 7;
    s.上评 = 60;
    s.下评 = 30;
    s.独评 = 10;
    s.上评权重组成 = u"50|30|20"_s;
    s.下评权重组成 = u"40|40|20"_s;
    s.部门 = dept;
    s.岗位 = dept + u"-P"_s;
    s.组别 = group;
    s.对象选择 = choice;
    s.对象 = regions;
    s.权重 = 25;
    return s;
}

// Both weights are filled in even when their flag is 0, so a case with self scoring off still
// carries the 5 and proves that the flag decides.
PeerSelfSetting peerSelf(bool peer, bool self, bool ownDept)
{
    PeerSelfSetting p;
    p.有互评 = peer ? 1 : 0;
    p.有自评 = self ? 1 : 0;
    p.本部门互评 = ownDept ? 1 : 0;
    p.互评 = 15;
    p.自评 = 5;
    p.项目编号 = u"X1"_s;
    p.项目ID = 7;
    return p;
}

// Fixes the field order of the expected lines: department, post, group, choice, weight, group
// weight, region weight. An empty choice leaves two adjacent bars, as in D09|D09-P|独评||25|10|0.
QString describe(const NewScoreRow& r)
{
    return QStringList{r.部门编号, r.岗位编号, r.组别, r.对象选择, QString::number(r.权重),
                       QString::number(r.组别权重), QString::number(r.区域权重)}
        .join(u'|');
}

} // namespace

// Makes the list types known to Qt's meta-type system, through which addColumn and QFETCH carry
// them. The macro has to stand outside the class and any namespace, hence the fully qualified
// names.
Q_DECLARE_METATYPE(QList<evaluation::run::ScorerSetting>)
Q_DECLARE_METATYPE(QList<evaluation::run::PeerSelfSetting>)

class TestScorerRows : public QObject {
    Q_OBJECT

private slots:
    void rules_data()
    {
        // Column names and types must match the QFETCH calls in rules(), and each row streams its
        // values in this same order.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sheetIndex");
        QTest::addColumn<QList<ScorerSetting>>("scorers");
        QTest::addColumn<QList<PeerSelfSetting>>("peers");
        QTest::addColumn<QStringList>("serving");
        QTest::addColumn<QStringList>("expected");

        // The expected lines spell these choice texts out in full, so a changed wording fails the
        // cases too.
        const QString A = choiceAll(), B = choiceOwnDept(), C = choiceRegion();
        const QList<PeerSelfSetting> none;
        using S = QList<ScorerSetting>;
        using P = QList<PeerSelfSetting>;

        QTest::newRow("dept: independent scores every object")
            << int(departments) << 1 << S{scorer(u"独评"_s, {}, u"D09"_s)} << none << QStringList()
            << QStringList{u"D09|D09-P|独评||25|10|0"_s};
        QTest::newRow("dept: superior A, first share")
            << int(departments) << 0 << S{scorer(u"上评"_s, A, u"D09"_s)} << none << QStringList()
            << QStringList{u"D09|D09-P|上评|A 全部对象|25|60|50"_s};
        QTest::newRow("dept: superior B of another department: none")
            << int(departments) << 0 << S{scorer(u"上评"_s, B, u"D09"_s)} << none << QStringList() << QStringList();
        QTest::newRow("dept: superior B of the own department, second share")
            << int(departments) << 0 << S{scorer(u"上评"_s, B, u"D01"_s)} << none << QStringList()
            << QStringList{u"D01|D01-P|上评|B 本部门对象|25|60|30"_s};
        // The object is D02, named second and again third in the region list, yet one row is
        // expected. Choice C takes the third share of 40|40|20, giving 20.
        QTest::newRow("dept: subordinate C, object in a later region")
            << int(departments) << 1 << S{scorer(u"下评"_s, C, u"D09"_s, u"D05 五部|D02 二部|D02 二部"_s)} << none
            << QStringList() << QStringList{u"D09|D09-P|下评|C 区域对象|25|30|20"_s};
        QTest::newRow("dept: superior C, object in no region")
            << int(departments) << 2 << S{scorer(u"上评"_s, C, u"D09"_s, u"D01 一部|D02 二部"_s)} << none
            << QStringList() << QStringList();
        // The two settings fail for different reasons: the first has a known group with an unknown
        // choice, the second a valid choice with an unknown group.
        QTest::newRow("dept: unknown choice and group give nothing")
            << int(departments) << 0 << S{scorer(u"上评"_s, u"D 其他"_s, u"D01"_s), scorer(u"他评"_s, A, u"D01"_s)}
            << none << QStringList() << QStringList();
        QTest::newRow("dept: other item code ignored")
            << int(departments) << 0 << S{[&] { auto s = scorer(u"独评"_s, {}, u"D09"_s); s.项目编号 = u"X2"_s; return s; }()}
            << none << QStringList() << QStringList();
        // D03 is also another department, but it has no entry in headPosts, so D02 supplies the
        // only peer row. Peer and self rows repeat their weight as the group weight and have
        // region weight 0.
        QTest::newRow("dept: peers are the other departments' heads, self is the own head")
            << int(departments) << 0 << S{} << P{peerSelf(true, true, false)} << QStringList()
            << QStringList{u"D02|P02H|互评||15|15|0"_s, u"D01|P01H|自评||5|5|0"_s};
        QTest::newRow("dept: a department without head neither scores peers nor itself")
            << int(departments) << 2 << S{} << P{peerSelf(true, true, false)} << QStringList()
            << QStringList{u"D01|P01H|互评||15|15|0"_s, u"D02|P02H|互评||15|15|0"_s};
        QTest::newRow("post: superior B own department of the object")
            << int(posts) << 1 << S{scorer(u"上评"_s, B, u"D01"_s)} << none << QStringList()
            << QStringList{u"D01|D01-P|上评|B 本部门对象|25|60|30"_s};
        QTest::newRow("post: subordinate B of another department: none")
            << int(posts) << 2 << S{scorer(u"下评"_s, B, u"D01"_s)} << none << QStringList() << QStringList();
        QTest::newRow("post: peers from every other post")
            << int(posts) << 0 << S{} << P{peerSelf(true, false, false)} << QStringList()
            << QStringList{u"D01|P12|互评||15|15|0"_s, u"D02|P21|互评||15|15|0"_s};
        QTest::newRow("post: peers of the own department only")
            << int(posts) << 0 << S{} << P{peerSelf(true, false, true)} << QStringList()
            << QStringList{u"D01|P12|互评||15|15|0"_s};
        QTest::newRow("post: alone in its department, no own-department peers")
            << int(posts) << 2 << S{} << P{peerSelf(true, false, true)} << QStringList() << QStringList();
        QTest::newRow("post: self is the object's own post")
            << int(posts) << 2 << S{} << P{peerSelf(false, true, false)} << QStringList()
            << QStringList{u"D02|P21|自评||5|5|0"_s};
        // D01 occurs twice among the serving departments, so the same row is expected twice;
        // duplicates must not be merged here.
        QTest::newRow("supplier: superior B once per serving position")
            << int(suppliers) << 0 << S{scorer(u"上评"_s, B, u"D01"_s)} << none
            << QStringList{u"D01"_s, u"D02"_s, u"D01"_s}
            << QStringList{u"D01|D01-P|上评|B 本部门对象|25|60|30"_s, u"D01|D01-P|上评|B 本部门对象|25|60|30"_s};
        QTest::newRow("supplier: no serving departments, no superior B")
            << int(suppliers) << 0 << S{scorer(u"上评"_s, B, u"D01"_s)} << none << QStringList() << QStringList();
        // The serving department D01 plays no part: the scorer's department S01 matches the object
        // number itself.
        QTest::newRow("supplier: subordinate B compares the object number")
            << int(suppliers) << 0 << S{scorer(u"下评"_s, B, u"S01"_s)} << none << QStringList{u"D01"_s}
            << QStringList{u"S01|S01-P|下评|B 本部门对象|25|30|40"_s};
        // Both peer flags are on, yet only the independent row is expected.
        QTest::newRow("contract: no peer or self rows")
            << int(contracts) << 0 << S{scorer(u"独评"_s, {}, u"D03"_s)} << P{peerSelf(true, true, false)}
            << QStringList() << QStringList{u"D03|D03-P|独评||25|10|0"_s};
    }
    void rules()
    {
        QFETCH(int, type);
        QFETCH(int, sheetIndex);
        QFETCH(QList<ScorerSetting>, scorers);
        QFETCH(QList<PeerSelfSetting>, peers);
        QFETCH(QStringList, serving);
        QFETCH(QStringList, expected);
        ScorerContext c;
        c.typeCode = type;
        c.scorers = scorers;
        c.peerSelf = peers;
        c.sheets = sheetsOf(type);
        // D03 is deliberately left without a head, which the two department peer cases depend on.
        c.headPosts = {{u"D01"_s, u"P01H"_s}, {u"D02"_s, u"P02H"_s}};
        // This reference points into c.sheets, so the list must not be changed while it is in use.
        const RunSheet& s = c.sheets.at(sheetIndex);
        const QList<NewScoreRow> rows = scoreRowsFor(c, s, 100 + sheetIndex, u"X1"_s, serving);
        QStringList got;
        for (const NewScoreRow& r : rows) {
            // The sheet id passed in is kept apart from the id of the chosen sheet: for position 1
            // the row must carry 101 here and 2 as its index id.
            QCOMPARE(r.考评表ID, 100 + sheetIndex);
            QCOMPARE(r.考评索引ID, s.考评表ID);
            QCOMPARE(r.考评对象编号, s.考评对象编号);
            QCOMPARE(r.项目ID, 7);
            got.append(describe(r));
        }
        QCOMPARE(got, expected);
    }

    // The object D01 lies in the scorer's region, so the setting applies, but 50|50 has no third
    // share for choice C. The call must throw a RuleError rather than return rows.
    void shortWeightListIsRefused()
    {
        ScorerContext c;
        c.typeCode = departments;
        ScorerSetting s = scorer(u"上评"_s, choiceRegion(), u"D09"_s, u"D01 一部"_s);
        s.上评权重组成 = u"50|50"_s;
        c.scorers = {s};
        c.sheets = sheetsOf(departments);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, scoreRowsFor(c, c.sheets.at(0), 1, u"X1"_s, {}));
    }

    void objectParts()
    {
        QCOMPARE(objectDepartment(u"D01 P11 E1"_s), u"D01"_s);
        QCOMPARE(objectPost(u"D01 P11 E1"_s), u"P11"_s);
        QCOMPARE(objectDepartment(u"S01"_s), u"S01"_s);
        // A number without a second word has no post. QCOMPARE treats a null and an empty QString
        // as equal, so either result passes.
        QCOMPARE(objectPost(u"S01"_s), QString());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestScorerRows)
#include "test_ScorerRows.moc"
