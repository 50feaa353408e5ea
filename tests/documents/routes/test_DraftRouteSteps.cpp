/*
 * Checks the list of steps that makes up a draft's route, on plain values and without a window.
 * The helpers build a route from a string of letters, one test makes a change to it, and the
 * result is read back twice: as the letters in list order and as the order numbers joined with
 * commas. The two are compared side by side because a step's place and the number stored in it
 * have to agree: 1 to n when the route goes step by step, 0 throughout when it is parallel. Each
 * _data slot fills the table for the slot named like it, which QtTest then runs once per row.
 */
#include "documents/routes/DraftRouteSteps.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::AddPlan;
using documents::CardPicture;
using documents::DraftRouteStep;
using documents::DraftRouteSteps;
using documents::PostPick;
using documents::RouteForm;

namespace {

// A post whose every text is its letter, so a route reads as "ABC".
PostPick post(QChar letter)
{
    const QString t(letter);
    // The six strings go in by position: department code, department name, post code, post name,
    // holder, English name. A swapped pair would still compile. For 'A' they are DA, 部门A, A, 岗位A,
    // 姓名A and EngA, so a mixed-up field shows in a comparison.
    return PostPick{u"D"_s + t, u"部门"_s + t, t, u"岗位"_s + t, u"姓名"_s + t, u"Eng"_s + t};
}

// Builds the starting route. addParallel serves as the bulk append for both forms: "ABC" comes out
// numbered 1,2,3 step by step and 0,0,0 in parallel. Empty letters give an empty route.
DraftRouteSteps route(const QString& letters, RouteForm form = RouteForm::StepByStep)
{
    DraftRouteSteps r;
    r.setForm(form);
    QList<PostPick> posts;
    for (QChar c : letters)
        posts << post(c);
    r.addParallel(posts, false);
    return r;
}

// Joined without a separator, which stays readable because the post codes made here are one letter
// long.
QString posts(const DraftRouteSteps& r)
{
    QString s;
    for (const DraftRouteStep& step : r.steps())
        s += step.岗位;
    return s;
}

// The order number is kept as text in the step, so it is joined as it stands; an empty route gives
// an empty string.
QString orders(const DraftRouteSteps& r)
{
    QStringList s;
    for (const DraftRouteStep& step : r.steps())
        s << step.顺序;
    return s.join(u',');
}

} // namespace

class TestDraftRouteSteps : public QObject {
    Q_OBJECT

private slots:
    void addFromTree_data()
    {
        QTest::addColumn<QString>("before");
        // A double, so that a row can hold 1.5 and show that a fraction is refused, not cut down
        // to 1.
        QTest::addColumn<double>("order");
        QTest::addColumn<int>("plan");
        QTest::addColumn<QString>("after");
        // An empty route accepts whatever number these two rows give it, even the 0 that is
        // refused once there are steps; X becomes step 1 both times.
        QTest::newRow("empty, 0") << u""_s << 0.0 << int(AddPlan::Append) << u"X"_s;
        QTest::newRow("empty, 5") << u""_s << 5.0 << int(AddPlan::Append) << u"X"_s;
        // With three steps, 4 is the next free number. 10 is taken as "at the end" too, and the
        // step is then stored as 4, not 10, so no gap arises.
        QTest::newRow("after last") << u"ABC"_s << 4.0 << int(AddPlan::Append) << u"ABCX"_s;
        QTest::newRow("far after last") << u"ABC"_s << 10.0 << int(AddPlan::Append) << u"ABCX"_s;
        // Inserting takes over the given number and pushes its holder back: X becomes 3 and C goes
        // from 3 to 4.
        QTest::newRow("at last") << u"ABC"_s << 3.0 << int(AddPlan::Insert) << u"ABXC"_s;
        QTest::newRow("first") << u"ABC"_s << 1.0 << int(AddPlan::Insert) << u"XABC"_s;
        QTest::newRow("zero") << u"ABC"_s << 0.0 << int(AddPlan::Refuse) << u"ABC"_s;
        QTest::newRow("negative") << u"ABC"_s << -1.0 << int(AddPlan::Refuse) << u"ABC"_s;
        QTest::newRow("fraction") << u"ABC"_s << 1.5 << int(AddPlan::Refuse) << u"ABC"_s;
    }
    void addFromTree()
    {
        QFETCH(QString, before);
        QFETCH(double, order);
        QFETCH(int, plan);
        QFETCH(QString, after);
        DraftRouteSteps r = route(before);
        QCOMPARE(int(r.plan(order)), plan);
        // add() is called in the refused rows as well, to show that it leaves the route alone by
        // itself and does not depend on the caller having asked plan() first.
        r.add(post(u'X'), true, order);
        QCOMPARE(posts(r), after);
        // The numbers expected are 1 to n for the resulting length, whichever way X came in:
        // "XABC" must read 1,2,3,4, so the steps behind an insertion are renumbered.
        QStringList expected;
        for (int i = 1; i <= after.size(); ++i)
            expected << QString::number(i);
        QCOMPARE(orders(r), expected.join(u','));
        // No row here ends with an empty route; the false case is in remove().
        QCOMPARE(r.RouteLoaded(), !after.isEmpty());
        // In the refused rows X is missing and indexOf gives -1, which must not reach at().
        const int x = after.indexOf(u'X');
        if (x >= 0) {
            // The flag handed to add() as true is stored in the step as the number 1.
            QCOMPARE(r.at(x).是否主送, 1);
            QCOMPARE(r.at(x).英文名, u"EngX"_s);
            QCOMPARE(r.at(x).职能部门名称, u"部门X"_s);
        }
    }

    void addParallel_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("after");
        QTest::newRow("nothing ticked") << u"AB"_s << u""_s << u"AB"_s;
        QTest::newRow("appended") << u"AB"_s << u"XY"_s << u"ABXY"_s;
        // A post already on the route is not filtered out: X added to X gives two steps.
        QTest::newRow("again") << u"X"_s << u"X"_s << u"XX"_s;
        QTest::newRow("to empty route") << u""_s << u"XY"_s << u"XY"_s;
    }
    void addParallel()
    {
        QFETCH(QString, before);
        QFETCH(QString, picked);
        QFETCH(QString, after);
        DraftRouteSteps r = route(before, RouteForm::Parallel);
        QList<PostPick> picks;
        for (QChar c : picked)
            picks << post(c);
        r.addParallel(picks, false);
        QCOMPARE(posts(r), after);
        // This QStringList constructor repeats the value, so four steps expect "0,0,0,0"; parallel
        // steps share the number 0 however many are added.
        QCOMPARE(orders(r), QStringList(after.size(), u"0"_s).join(u','));
    }

    void addSavedPath_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("order");
        // Five steps come from two on the route and three saved ones. The added steps continue the
        // numbering at 3.
        QTest::newRow("behind") << int(RouteForm::StepByStep) << u"XYZ"_s << false << true << u"ABXYZ"_s
                                << u"1,2,3,4,5"_s;
        QTest::newRow("overwrite") << int(RouteForm::StepByStep) << u"XYZ"_s << true << true << u"XYZ"_s
                                   << u"1,2,3"_s;
        QTest::newRow("parallel") << int(RouteForm::Parallel) << u"XY"_s << false << true << u"ABXY"_s
                                  << u"0,0,0,0"_s;
        // A path without steps adds nothing and reports false. The next row matters more: even
        // with overwrite the old route stays, so an empty path cannot wipe it.
        QTest::newRow("no steps") << int(RouteForm::StepByStep) << u""_s << false << false << u"AB"_s
                                  << u"1,2"_s;
        QTest::newRow("no steps, overwrite") << int(RouteForm::StepByStep) << u""_s << true << false
                                             << u"AB"_s << u"1,2"_s;
    }
    void addSavedPath()
    {
        QFETCH(int, form);
        QFETCH(QString, path);
        QFETCH(bool, overwrite);
        QFETCH(bool, added);
        QFETCH(QString, after);
        QFETCH(QString, order);
        DraftRouteSteps r = route(u"AB"_s, RouteForm(form));
        QList<documents::SavedRouteStep> steps;
        for (QChar c : path) {
            const QString t(c);
            // Each saved step carries the same two leading numbers, so the order 3,4,5 has to come
            // from the place in the list. The line break inside the department name is there on
            // purpose; the check at the end expects the name without it.
            steps << documents::SavedRouteStep{0, 1, u"D"_s + t, u"部门\r\n"_s + t, t, u"岗位"_s + t, u"姓名"_s + t, {}};
        }
        QCOMPARE(r.addSaved(steps, overwrite), added);
        QCOMPARE(posts(r), after);
        QCOMPARE(orders(r), order);
        // added is true just for the rows with a non-empty path, which path.back() needs. The last
        // step of the route is then the last one of the path, with or without overwrite.
        if (added) {
            QCOMPARE(r.at(r.count() - 1).是否主送, 1);
            QCOMPARE(r.at(r.count() - 1).职能部门名称, u"部门"_s + path.back());
        }
    }

    void documentName_data()
    {
        QTest::addColumn<bool>("hasRules");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<bool>("head");
        QTest::addColumn<bool>("department");
        QTest::addColumn<bool>("headFound");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("firstHeadMark");
        QTest::addColumn<QString>("firstDept");
        // Without rules the defaults alone make up the route, even though a department and a head
        // post are handed in.
        QTest::newRow("no rules") << false << u""_s << false << true << true << u"AB"_s << u"1,2"_s << 0 << u"DA"_s;
        QTest::newRow("defaults alone") << true << u"多级"_s << false << true << true << u"AB"_s << u"1,2"_s << 0
                                        << u"DA"_s;
        // When the rules ask for the head, one step goes in front of the defaults: H if the head's
        // post is known, otherwise the placeholder Z, whose head mark is 1. The mark stays 0 for a
        // head found at once.
        QTest::newRow("head found") << true << u"多级"_s << true << true << true << u"HAB"_s << u"1,2,3"_s << 0
                                    << u"0105"_s;
        QTest::newRow("head missing") << true << u""_s << true << true << false << u"ZAB"_s << u"1,2,3"_s << 1
                                      << u"0105"_s;
        // The head post is handed in here but the department is not, and the result is still the
        // placeholder: a head post counts only together with its department.
        QTest::newRow("no department") << true << u"多级"_s << true << false << true << u"ZAB"_s << u"1,2,3"_s << 1
                                       << u""_s;
        QTest::newRow("parallel with head") << true << u"单级"_s << true << true << true << u"HAB"_s
                                            << u"0,0,0"_s << 0 << u"0105"_s;
    }
    void documentName()
    {
        QFETCH(bool, hasRules);
        QFETCH(QString, flow);
        QFETCH(bool, head);
        QFETCH(bool, department);
        QFETCH(bool, headFound);
        QFETCH(QString, after);
        QFETCH(QString, order);
        QFETCH(int, firstHeadMark);
        QFETCH(QString, firstDept);
        // The old letters occur in no expected result, so a step left over from the previous route
        // would show up.
        DraftRouteSteps r = route(u"QRST"_s);
        std::optional<documents::DocumentNameRules> rules;
        if (hasRules)
            rules = documents::DocumentNameRules{false, flow, head, true};
        std::optional<std::pair<QString, QString>> dept;
        if (department)
            dept = std::pair{u"0105"_s, u"阳光花园管理处"_s};
        std::optional<PostPick> headPost;
        if (headFound)
            headPost = PostPick{u"0105"_s, u"阳光花园管理处"_s, u"H"_s, u"主任"_s, u"杨磊"_s, u"Yang Lei"_s};
        QList<DraftRouteStep> defaults;
        for (QChar c : u"AB"_s) {
            DraftRouteStep s;
            s.部门 = u"D"_s + c;
            s.岗位 = QString(c);
            // A is marked and B is not, which makes the two defaults differ in more than their
            // letters.
            s.是否主送 = c == u'A';
            defaults << s;
        }
        r.setDocumentName(rules, dept, headPost, defaults);
        QCOMPARE(posts(r), after);
        QCOMPARE(orders(r), order);
        QCOMPARE(r.at(0).部门主管审批, firstHeadMark);
        QCOMPARE(r.at(0).部门, firstDept);
        // The first and last fields of the rules are the same in every row, so in this table both
        // answers depend just on whether there are rules: with them the route is an approval route
        // that cannot be edited, without them the reverse.
        QCOMPARE(r.ApprovalDocument, hasRules);
        QCOMPARE(r.editable(), !hasRules);
        // 单级 gives the parallel form; every other text in the table, the empty one included, gives
        // step by step.
        QCOMPARE(r.form(), flow == u"单级"_s ? RouteForm::Parallel : RouteForm::StepByStep);
        if (after.startsWith(u'Z'))
            QCOMPARE(r.at(0).岗位名称, u"请确定主管岗位"_s);
        // The head's step is marked whether it is the real post or the placeholder.
        if (head)
            QCOMPARE(r.at(0).是否主送, 1);
    }

    // Starts from a route that is nothing but the placeholder, then names the department. The step
    // is filled in where it stands, and the return value tells whether anything changed.
    void changeDepartment()
    {
        DraftRouteSteps r;
        r.setDocumentName(documents::DocumentNameRules{true, u"多级"_s, true, false}, std::nullopt, std::nullopt,
                          {});
        QCOMPARE(r.at(0).岗位, u"Z"_s);
        const PostPick head{u"0102"_s, u"财务部"_s, u"GW003"_s, u"经理"_s, u"李娜"_s, u"Li Na"_s};
        QVERIFY(r.changeDepartment(u"0102"_s, u"财务部"_s, head));
        QCOMPARE(r.at(0).岗位, u"GW003"_s);
        QCOMPARE(r.at(0).部门, u"0102"_s);
        // The mark survives the filling in, unlike for a head known from the start, where it is 0.
        QCOMPARE(r.at(0).部门主管审批, 1);
        QVERIFY(!r.changeDepartment(u"0102"_s, u"财务部"_s, head));   // the same department
    }

    void remove_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("order");
        // The index counts from 0 while the order numbers count from 1. Taking out index 1 of
        // "ABC" leaves A with 1 and moves C from 3 to 2.
        QTest::newRow("middle") << u"ABC"_s << 1 << u"AC"_s << u"1,2"_s;
        QTest::newRow("first") << u"ABC"_s << 0 << u"BC"_s << u"1,2"_s;
        QTest::newRow("only") << u"A"_s << 0 << u""_s << u""_s;
    }
    void remove()
    {
        QFETCH(QString, before);
        QFETCH(int, index);
        QFETCH(QString, after);
        QFETCH(QString, order);
        DraftRouteSteps r = route(before);
        r.remove(index);
        QCOMPARE(posts(r), after);
        QCOMPARE(orders(r), order);
        QCOMPARE(r.RouteLoaded(), !after.isEmpty());
    }

    void move_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("order");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("numbers");
        // The number is the place the step has afterwards: A is taken out, leaving BCD, and put
        // back as the third, which gives BCAD. Counting in the old list would have given BACD.
        QTest::newRow("A to 3") << int(RouteForm::StepByStep) << 0 << 3.0 << u"BCAD"_s << u"1,2,3,4"_s;
        QTest::newRow("D to 2") << int(RouteForm::StepByStep) << 3 << 2.0 << u"ADBC"_s << u"1,2,3,4"_s;
        QTest::newRow("own number") << int(RouteForm::StepByStep) << 2 << 3.0 << u"ABCD"_s << u"1,2,3,4"_s;
        // A parallel route has no places to move between, so the number passed in is ignored and
        // stays 0.
        QTest::newRow("parallel never moves") << int(RouteForm::Parallel) << 0 << 3.0 << u"ABCD"_s << u"0,0,0,0"_s;
    }
    void move()
    {
        QFETCH(int, form);
        QFETCH(int, index);
        QFETCH(double, order);
        QFETCH(QString, after);
        QFETCH(QString, numbers);
        DraftRouteSteps r = route(u"ABCD"_s, RouteForm(form));
        // moved may refer into the route's own list, so it is read only while the PostPick is
        // being built, before store() starts to move steps.
        const DraftRouteStep& moved = r.at(index);
        r.store(index, PostPick{moved.部门, moved.职能部门名称, moved.岗位, moved.岗位名称, moved.姓名, moved.英文名},
                true, false, order);
        QCOMPARE(posts(r), after);
        QCOMPARE(orders(r), numbers);
    }

    void range_data()
    {
        QTest::addColumn<double>("order");
        QTest::addColumn<bool>("ok");
        QTest::newRow("0") << 0.0 << false;
        // Narrower than adding: a step already on the route can go to 1 up to 4, while a new one
        // may also take 5 behind the last.
        QTest::newRow("5") << 5.0 << false;
        QTest::newRow("-1") << -1.0 << false;
        QTest::newRow("1") << 1.0 << true;
        QTest::newRow("4") << 4.0 << true;
    }
    void range()
    {
        QFETCH(double, order);
        QFETCH(bool, ok);
        const DraftRouteSteps r = route(u"ABCD"_s);
        QCOMPARE(r.orderInRange(order), ok);
        QCOMPARE(r.rangeMessage(), u"流转环节号只能在1 到 4范围内，请核对流转环节号"_s);
    }

    void recipientMark()
    {
        DraftRouteSteps r = route(u"ABC"_s);
        // Two steps are given the recipient mark one after the other, and just the later one keeps
        // it: the route has one recipient at a time.
        r.store(0, post(u'A'), false, true, 1);
        r.store(2, post(u'C'), false, true, 3);
        QCOMPARE(r.at(0).显示收件人, 0);
        QCOMPARE(r.at(2).显示收件人, 1);
        // The picture tells the place as well as the mark: plain blue for the last step, blue with
        // an arrow once C stands first and others follow.
        QCOMPARE(r.cardPicture(2), CardPicture::Blue);
        r.store(2, post(u'C'), false, true, 1);   // the mark moves with the step
        QCOMPARE(posts(r), u"CAB"_s);
        QCOMPARE(r.at(0).显示收件人, 1);
        QCOMPARE(r.cardPicture(0), CardPicture::BlueArrow);
        r.store(0, post(u'C'), false, false, 1);
        QCOMPARE(r.at(0).显示收件人, 0);
    }

    void bulkMarks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("reply");
        QTest::newRow("all") << u"ABCD"_s << true;
        QTest::newRow("none") << u"ABCD"_s << false;
        // With no steps the loop below checks nothing; the count shows that marking an empty route
        // does not create a step.
        QTest::newRow("empty route") << u""_s << true;
    }
    void bulkMarks()
    {
        QFETCH(QString, before);
        QFETCH(bool, reply);
        DraftRouteSteps r = route(before);
        r.setAllNeedReply(reply);
        QCOMPARE(r.count(), before.size());
        for (const DraftRouteStep& s : r.steps())
            QCOMPARE(s.是否主送, reply ? 1 : 0);
    }

    void find_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("index");
        // An empty text leaves its field out of the search. The texts that are given have to match
        // on one and the same step, and a part is enough: 部门 alone fits all three steps and yields
        // the first, index 0.
        QTest::newRow("post only") << u""_s << u"岗位C"_s << u""_s << 2;
        QTest::newRow("all three") << u"部门B"_s << u"岗位"_s << u"姓名B"_s << 1;
        QTest::newRow("first of many") << u"部门"_s << u""_s << u""_s << 0;
        // 部门B is on step B and 岗位C on step C, but no single step has both.
        QTest::newRow("no match") << u"部门B"_s << u"岗位C"_s << u""_s << -1;
        QTest::newRow("case sensitive") << u""_s << u""_s << u"engb"_s << -1;
    }
    void find()
    {
        QFETCH(QString, department);
        QFETCH(QString, post);
        QFETCH(QString, holder);
        QFETCH(int, index);
        QCOMPARE(route(u"ABC"_s).find(department, post, holder), index);
    }

    void cards_data()
    {
        QTest::addColumn<bool>("approval");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("text");
        // The number in brackets appears in the step-by-step rows only. The last line comes from
        // the mark set by setAllNeedReply, worded as approval or as reply.
        QTest::newRow("step, approval") << true << int(RouteForm::StepByStep) << 1
                                        << u"    [ 2 ]\n    部门B\n    岗位B\n    姓名B\n    审批环节"_s;
        QTest::newRow("step, no approval") << true << int(RouteForm::StepByStep) << 0
                                           << u"    [ 2 ]\n    部门B\n    岗位B\n    姓名B\n    非审批环节"_s;
        QTest::newRow("parallel, reply") << false << int(RouteForm::Parallel) << 1
                                         << u"    部门B\n    岗位B\n    姓名B\n    需回复"_s;
        QTest::newRow("parallel, no reply") << false << int(RouteForm::Parallel) << 0
                                            << u"    部门B\n    岗位B\n    姓名B\n    不需回复"_s;
    }
    void cards()
    {
        QFETCH(bool, approval);
        QFETCH(int, form);
        QFETCH(int, reply);
        QFETCH(QString, text);
        DraftRouteSteps r = route(u"ABC"_s, RouteForm(form));
        r.ApprovalDocument = approval;
        r.setAllNeedReply(reply == 1);
        QCOMPARE(r.cardText(1), text);
        const bool stepByStep = RouteForm(form) == RouteForm::StepByStep;
        // The arrow points to a following step, so the first of three cards has it when the route
        // goes step by step, and the last card has none in either form.
        QCOMPARE(r.cardPicture(0), stepByStep ? CardPicture::GreenArrow : CardPicture::Green);
        QCOMPARE(r.cardPicture(2), CardPicture::Green);
    }

    void cardGrid_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("lastColumn");
        // Ten cards fill two rows of five, yet rowsFor gives 3: it may return a row more than the
        // cards fill. Five on five gives 1.
        QTest::newRow("10 on 5") << 10 << 5 << 3 << 1 << 4;
        QTest::newRow("5 on 5") << 5 << 5 << 1 << 0 << 4;
        QTest::newRow("6 on 5") << 6 << 5 << 2 << 1 << 0;
        QTest::newRow("1 on 5") << 1 << 5 << 1 << 0 << 0;
        QTest::newRow("3 on 2") << 3 << 2 << 2 << 1 << 0;
        QTest::newRow("3 on 1") << 3 << 1 << 3 << 2 << 0;
        // No columns counts as one column, so three cards stand below one another as in the row
        // above, and nothing divides by zero.
        QTest::newRow("3 on 0") << 3 << 0 << 3 << 2 << 0;
        QTest::newRow("1 on 0") << 1 << 0 << 1 << 0 << 0;
    }
    void cardGrid()
    {
        QFETCH(int, steps);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, lastRow);
        QFETCH(int, lastColumn);
        namespace cards = documents::cards;
        QCOMPARE(cards::rowsFor(steps, columns), rows);
        // Rows count from 0, so the number of rows has to be greater than the last card's row, or
        // that card would have no cell.
        QVERIFY(cards::rowsFor(steps, columns) > cards::rowOf(steps - 1, columns));
        QCOMPARE(cards::rowOf(steps - 1, columns), lastRow);
        QCOMPARE(cards::columnOf(steps - 1, columns), lastColumn);
        // indexAt turns row and column back into the card. The row just below the grid has no card
        // and gives -1.
        QCOMPARE(cards::indexAt(lastRow, lastColumn, columns, steps), steps - 1);
        QCOMPARE(cards::indexAt(rows, 0, columns, steps), -1);
    }

    void formSwitchRenumbers()
    {
        DraftRouteSteps r = route(u"ABC"_s, RouteForm::Parallel);
        QCOMPARE(orders(r), u"0,0,0"_s);
        r.setForm(RouteForm::StepByStep);
        QCOMPARE(orders(r), u"1,2,3"_s);
        // The preset is the number of the last step, 3, not the free 4 behind it. An empty route
        // gives 1, and a parallel one 0. clear() keeps the form, otherwise the 1 would not come
        // out here.
        QCOMPARE(r.presetOrder(), u"3"_s);
        r.clear();
        QCOMPARE(r.presetOrder(), u"1"_s);
        r.setForm(RouteForm::Parallel);
        QCOMPARE(r.presetOrder(), u"0"_s);
    }
};

// Runs with a QCoreApplication, so no widget can be created in these tests. The moc output is
// included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestDraftRouteSteps)
#include "test_DraftRouteSteps.moc"
