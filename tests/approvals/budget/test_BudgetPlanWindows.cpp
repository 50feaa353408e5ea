#include "approvals/budget/BudgetWindows.h"
#include "approvals/budget/frm预算计划审批.h"
#include "approvals/budget/frm预算计划查询.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using approvals::budget::frm预算计划审批;
using approvals::budget::frm预算计划查询;

namespace {

template <typename T> T* child(QWidget* w, const QString& name)
{
    T* found = w->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Text typed through the input method, as Chinese text arrives.
void typeText(QWidget* box, const QString& text)
{
    box->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// Picks a list's item as the user does: a click on it.
void choose(QListWidget* list, int row)
{
    testing::drive::clickRow(list, row);
}

QStringList items(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// What keeps the approval window from standing whole in the main window's
// area: the area scrolling sideways to it, or a control out of its view.
QStringList outOfTheArea(testing::drive::InTheArea& in)
{
    return testing::drive::scrollsSideways(in.area(), in.frame())
           + testing::drive::outOfView(in.area(), in.window(),
                                       {u"Label1(0)"_s, u"List1"_s, u"Check1"_s, u"Label1(1)"_s, u"Command4"_s,
                                        u"Command5"_s, u"MSFlexGrid1"_s, u"Frame1"_s, u"Text1"_s, u"Command3"_s,
                                        u"Command6"_s, u"Command1"_s, u"Command2"_s, u"Frame2"_s, u"MSFlexGrid2"_s,
                                        u"StatusBar1"_s},
                                       false);
}

// The approval window opened from the menu in the main window's area, 李娜's
// two waiting plans listed and the first one chosen; false where it does not
// come to that.
bool openOnTheFirstPlan(testing::drive::InTheArea& in)
{
    if (!in.open(u"预算计划审批"_s))
        return false;
    auto* list = child<QListWidget>(in.window(), u"List1"_s);
    if (!QTest::qWaitFor([list] { return list->count() == 2; }))
        return false;
    choose(list, 0);
    QCoreApplication::processEvents();
    return true;
}

} // namespace

class TestBudgetPlanWindows : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    void logIn(const QString& code, const QString& name, const QString& dept, const QString& deptName,
               const QString& post)
    {
        shell::CurrentUser& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = code;
        u.CurrentUserName = name;
        u.CurrentDeptCode = dept;
        u.CurrentDeptName = deptName;
        u.CurrentPostCode = post;
        u.CurrentPostName = u"经理"_s;
    }
    QStringList read(const QString& sql) { return fixture_.directly(sql); }
    QString yearOf(const QString& plan)
    {
        return fixture_.db().scalar(u"SELECT 年度 FROM 预算计划 WHERE 计划编号 = ?"_s, {plan}).toString();
    }
    void activate(QWidget& w)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void init()
    {
        fixture_.reset();
        if (!fixture_.session().windows().has(u"frm预算计划查询"_s))
            approvals::budget::registerWindows(fixture_.session());
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        logIn(u"0003"_s, u"李娜"_s, u"0102"_s, u"财务部"_s, u"GW003"_s);
    }
    void cleanup()
    {
        fixture_.session().windows().closeAll();
        fixture_.messages().clear();
    }

    // A plan clicked in the list shows its lines and approval rows; an
    // agreement delivers the next step and the next waiting plan is shown.
    void agreeingMovesOnToTheNextPlan()
    {
        frm预算计划审批 w(fixture_.session());
        activate(w);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        QCOMPARE(items(list), (QStringList{u"YS-0105-01(审核中)"_s, u"YS-0104-02(审核中)"_s}));
        QCOMPARE(fixture_.messages().texts(), QStringList());
        choose(list, 0);
        QCOMPARE(w.selectedPlanNo(), u"YS-0105-01"_s);
        QVERIFY(!w.isParallelRoute());

        auto* lines = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(lines->rows(), 4);
        QCOMPARE(lines->textMatrix(0, 3), u"年度预算"_s);
        QCOMPARE(lines->textMatrix(1, 1), u"6602"_s);
        QCOMPARE(lines->textMatrix(1, 2), u"管理费用"_s);
        QCOMPARE(lines->textMatrix(1, 3), u"36000.00"_s);
        QCOMPARE(lines->textMatrix(3, 16), u"含电梯维保"_s);
        QVERIFY(lines->gridModel()->cellFontBold(1, 1));
        QVERIFY(!lines->gridModel()->cellFontBold(1, 3));
        QCOMPARE(lines->gridModel()->cellForeColor(2, 1), QColor(255, 100, 100));
        QCOMPARE(lines->gridModel()->cellForeColor(1, 5), QColor(255, 60, 80));
        QCOMPARE(lines->gridModel()->cellBackColor(1, 5), QColor(208, 255, 248));
        QVERIFY(!lines->gridModel()->cellBackColor(2, 5).isValid());
        QVERIFY(lines->colWidth(5) > 0);
        QCOMPARE(lines->colWidth(17), 0);
        QCOMPARE(child<QLabel>(&w, u"Label1(1)"_s)->text(),
                 u"YS-0105-01 阳光花园管理处 "_s + yearOf(u"YS-0105-01"_s) + u"的预算计划"_s);
        auto* approvalsGrid = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        QCOMPARE(approvalsGrid->rows(), 2);
        QCOMPARE(approvalsGrid->textMatrix(1, 1), u"李娜"_s);
        QCOMPARE(approvalsGrid->textMatrix(1, 3), QString());
        QCOMPARE(approvalsGrid->textMatrix(1, 4), u"1"_s);

        auto* opinion = child<QPlainTextEdit>(&w, u"Text1"_s);
        typeText(opinion, u"同意上报"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"确定通过审批吗？"_s, u"操作已完成！"_s}));
        QCOMPARE(read(u"SELECT 环节序号 || ' ' || 岗位代号 || ' ' || 是否通过 || ' ' || COALESCE(审批记录, '-')"
                      " FROM 预算计划审批 WHERE 计划编码 = 'YS-0105-01' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"1 GW003 1 同意上报"_s, u"2 GW001 0 -"_s}));
        QCOMPARE(items(list), QStringList{u"YS-0104-02(审核中)"_s});
        QCOMPARE(w.selectedPlanNo(), u"YS-0104-02"_s);
        QVERIFY(w.isParallelRoute());
        // Under annual control the months are hidden, the year's total stays.
        QCOMPARE(lines->colWidth(5), 0);
        QVERIFY(lines->colWidth(3) > 0);
        QCOMPARE(approvalsGrid->rows(), 3);
        QCOMPARE(opinion->toPlainText(), QString());
    }

    // The plan a gesture on the list shows is the plan "同意" answers, and no other.
    void gesturesChooseThePlanAnswered_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("shown");
        QTest::newRow("click the first") << u"click 0"_s << u"YS-0105-01"_s;
        QTest::newRow("click the second") << u"click 1"_s << u"YS-0104-02"_s;
        QTest::newRow("click the same twice") << u"click 1 1"_s << u"YS-0104-02"_s;
        QTest::newRow("click, then Down") << u"click 0 down"_s << u"YS-0104-02"_s;
        QTest::newRow("click, then Up") << u"click 1 up"_s << u"YS-0105-01"_s;
    }
    void gesturesChooseThePlanAnswered()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, shown);
        frm预算计划审批 w(fixture_.session());
        activate(w);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        QCOMPARE(items(list), (QStringList{u"YS-0105-01(审核中)"_s, u"YS-0104-02(审核中)"_s}));
        const QStringList steps = gesture.split(u' ');
        testing::drive::clickRow(list, steps[1].toInt());
        if (steps.size() > 2 && steps[2] == u"1"_s)
            testing::drive::clickRow(list, 1);
        else if (steps.size() > 2)
            testing::drive::key(list, steps[2] == u"down"_s ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(w.selectedPlanNo(), shown);
        QCOMPARE(child<QLabel>(&w, u"Label1(1)"_s)->text().section(u' ', 0, 0), shown);

        typeText(child<QPlainTextEdit>(&w, u"Text1"_s), u"按计划执行"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(read(u"SELECT DISTINCT 计划编码 COLLATE BINARY FROM 预算计划审批 WHERE 审批记录 = '按计划执行' COLLATE BINARY"_s),
                 QStringList{shown});
    }

    // A department typed into the query's box is searched by the name it
    // shows: one that is no department's searches with an empty code and
    // finds no plan. Typed text never becomes an item.
    void aTypedDepartmentIsSearchedByItsName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("plans");
        QTest::newRow("a listed name") << u"阳光花园管理处"_s << QStringList() << 2;
        QTest::newRow("no department") << u"不存在的部门"_s << QStringList{u"数据库中不存在符合您所选择条件的数据！"_s} << 0;
    }
    void aTypedDepartmentIsSearchedByItsName()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(int, plans);
        frm预算计划查询 w(fixture_.session());
        activate(w);
        auto* combo = child<QComboBox>(&w, u"Combo1"_s);
        const int count = combo->count();
        combo->setFocus();
        testing::drive::type(combo->lineEdit(), typed);
        testing::drive::key(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->count(), count);
        QCOMPARE(combo->findText(u"不存在的部门"_s, Qt::MatchFixedString | Qt::MatchCaseSensitive), -1);
        fixture_.messages().clear();
        const QString year = yearOf(u"YS-0105-01"_s);
        auto* first = child<QLineEdit>(&w, u"Text1(0)"_s);
        first->setFocus();
        QTest::keyClicks(first, year);
        auto* last = child<QLineEdit>(&w, u"Text1(1)"_s);
        last->setFocus();
        QTest::keyClicks(last, year);
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), messages);
        QCOMPARE(child<QListWidget>(&w, u"List1"_s)->count(), plans);
    }

    // A department picked from the list lists its plans of this year and
    // the next; one typed into the box and left with Tab lists nothing until
    // the query asks (the text is no pick), and Tab through a picked one
    // leaves the plans the query listed.
    void onlyAPickedDepartmentListsItsPlans()
    {
        frm预算计划查询 w(fixture_.session());
        activate(w);
        auto* combo = child<QComboBox>(&w, u"Combo1"_s);
        auto* plans = child<QListWidget>(&w, u"List1"_s);
        fixture_.messages().clear();
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(combo));
        testing::drive::type(combo, u"阳光花园管理处"_s);
        testing::drive::key(combo, Qt::Key_Tab);
        QCOMPARE(combo->currentText(), u"阳光花园管理处"_s);
        QCOMPARE(plans->count(), 0);
        QCOMPARE(fixture_.messages().texts(), QStringList());

        // The query of a year range, then Tab through the box again.
        const QString year = yearOf(u"YS-0105-01"_s);
        auto* first = child<QLineEdit>(&w, u"Text1(0)"_s);
        first->setFocus();
        QTest::keyClicks(first, year);
        auto* last = child<QLineEdit>(&w, u"Text1(1)"_s);
        last->setFocus();
        QTest::keyClicks(last, year);
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(items(plans), (QStringList{u"YS-0105-01(审核中)"_s, u"YS-0105-02(审核通过)"_s}));
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(combo));
        testing::drive::key(combo, Qt::Key_Tab);
        QCOMPARE(items(plans), (QStringList{u"YS-0105-01(审核中)"_s, u"YS-0105-02(审核通过)"_s}));

        // A department picked by the keys lists its plans at once.
        combo->setFocus();
        const QString before = combo->currentText();
        testing::drive::key(combo, Qt::Key_Down);
        QVERIFY(combo->currentText() != before);
        QVERIFY(plans->count() > 0 || !fixture_.messages().texts().isEmpty());
        QVERIFY(items(plans) != (QStringList{u"YS-0105-01(审核中)"_s, u"YS-0105-02(审核通过)"_s}));
    }

    // A blank opinion is refused after the confirmation; No writes nothing.
    void refusedAnswers_data()
    {
        QTest::addColumn<QString>("opinion");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("blank opinion") << u"   "_s << true
                                       << QStringList{u"确定通过审批吗？"_s, u"审批意见不能为空！"_s};
        QTest::newRow("not confirmed") << u"同意"_s << false << QStringList{u"确定通过审批吗？"_s};
    }
    void refusedAnswers()
    {
        QFETCH(QString, opinion);
        QFETCH(bool, confirmed);
        QFETCH(QStringList, boxes);
        frm预算计划审批 w(fixture_.session());
        activate(w);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        choose(list, 0);
        QVERIFY(!w.selectedPlanNo().isEmpty());
        auto* text = child<QPlainTextEdit>(&w, u"Text1"_s);
        typeText(text, opinion);
        if (!confirmed)
            fixture_.messages().answers = {platform::Answer::No};
        QTest::mouseClick(child<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), boxes);
        QCOMPARE(text->toPlainText(), opinion);
        QCOMPARE(read(u"SELECT COUNT(*) FROM 预算计划审批 WHERE 审核日期 IS NOT NULL"_s), QStringList{u"2"_s});
    }

    // 张伟's only waiting plan, taken by the keys: Tab into the list draws it
    // as the current entry, Space or Enter shows it, and the answer given by
    // the keys is stored for it.
    void theOnlyPlanChosenByTheKeys_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void theOnlyPlanChosenByTheKeys()
    {
        QFETCH(int, press);
        logIn(u"0001"_s, u"张伟"_s, u"01"_s, u"总公司"_s, u"GW001"_s);
        frm预算计划审批 w(fixture_.session());
        activate(w);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        QCOMPARE(items(list), QStringList{u"YS-0104-02(审核中)"_s});
        testing::drive::tabInto(list);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        testing::drive::keyAtFocus(Qt::Key(press));
        QCOMPARE(w.selectedPlanNo(), u"YS-0104-02"_s);
        QCOMPARE(child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s)->rows() > 1, true);
        auto* opinion = child<QPlainTextEdit>(&w, u"Text1"_s);
        testing::drive::tabInto(opinion);
        testing::drive::type(opinion, u"同意上报"_s);
        testing::drive::tabInto(child<QPushButton>(&w, u"Command1"_s));
        testing::drive::keyAtFocus(Qt::Key_Space);
        QCOMPARE(fixture_.messages().texts().mid(0, 2), (QStringList{u"确定通过审批吗？"_s, u"操作已完成！"_s}));
        QCOMPARE(read(u"SELECT 是否通过 || ' ' || COALESCE(审批记录, '-') FROM 预算计划审批"
                      " WHERE 计划编码 = 'YS-0104-02' COLLATE BINARY AND 岗位代号 = 'GW001' COLLATE BINARY"_s),
                 QStringList{u"1 同意上报"_s});
    }

    // The last waiting plan answered: the window empties, and the buttons do
    // nothing until a plan is chosen again.
    void lastPlanAnswered()
    {
        logIn(u"0001"_s, u"张伟"_s, u"01"_s, u"总公司"_s, u"GW001"_s);
        frm预算计划审批 w(fixture_.session());
        activate(w);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        QCOMPARE(items(list), QStringList{u"YS-0104-02(审核中)"_s});
        choose(list, 0);
        auto* text = child<QPlainTextEdit>(&w, u"Text1"_s);
        typeText(text, u"不同意"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(),
                 (QStringList{u"确定不通过审批吗？"_s, u"操作已完成！"_s, u"没有需要您审批的预算计划！"_s}));
        QCOMPARE(list->count(), 0);
        QCOMPARE(child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s)->rows(), 1);
        QCOMPARE(child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s)->rows(), 1);
        QCOMPARE(child<QLabel>(&w, u"Label1(1)"_s)->text(), u"预算计划"_s);
        QCOMPARE(text->toPlainText(), QString());
        fixture_.messages().clear();
        typeText(text, u"再次"_s);
        for (const QString& b : {u"Command1"_s, u"Command2"_s, u"Command6"_s, u"Command4"_s, u"Command5"_s}) {
            QVERIFY2(!child<QPushButton>(&w, b)->isEnabled(), qPrintable(b));
            QTest::mouseClick(child<QPushButton>(&w, b), Qt::LeftButton);
        }
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // Parallel: the plan waits for 李娜's answer still.
        QCOMPARE(read(u"SELECT 审核状态 FROM 预算计划 WHERE 计划编号 = 'YS-0104-02' COLLATE BINARY"_s),
                 QStringList{u"审核中"_s});
    }

    // Saving keeps the step pending and shows the opinion in its row.
    void savingAnOpinion()
    {
        frm预算计划审批 w(fixture_.session());
        activate(w);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        choose(list, 0);
        auto* text = child<QPlainTextEdit>(&w, u"Text1"_s);
        typeText(text, u"  再核实一下 "_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command6"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"数据已保存！"_s});
        QCOMPARE(child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s)->textMatrix(1, 2), u"再核实一下"_s);
        QCOMPARE(read(u"SELECT 审批记录 || '|' || (审核日期 IS NULL) FROM 预算计划审批"
                      " WHERE 计划编码 = 'YS-0105-01' COLLATE BINARY"_s),
                 QStringList{u"再核实一下|1"_s});
        QCOMPARE(items(list).size(), 2);

        // The plan chosen again, or another and back, shows the saved opinion.
        auto* approvals = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        for (int row : {0, 1, 0}) {
            choose(list, row);
            QCOMPARE(text->toPlainText(), row == 0 ? u"再核实一下"_s : QString());
            QCOMPARE(approvals->textMatrix(1, 2), row == 0 ? u"再核实一下"_s : QString());
        }
    }

    // A click in the approvals grid shows that row's opinion in the box, but
    // never over text the user has typed and not saved.
    void typedOpinionOutlivesAGridClick()
    {
        fixture_.db().exec(u"UPDATE 预算计划审批 SET 审批记录 = '总经理的意见' WHERE 计划编码 = 'YS-0104-02' AND 岗位代号 = 'GW001'"_s);
        frm预算计划审批 w(fixture_.session());
        activate(w);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        auto* text = child<QPlainTextEdit>(&w, u"Text1"_s);
        for (const QString& b : {u"Command1"_s, u"Command2"_s, u"Command6"_s})
            QVERIFY2(!child<QPushButton>(&w, b)->isEnabled(), qPrintable(b));   // no plan chosen yet
        choose(list, 1);
        QVERIFY(child<QPushButton>(&w, u"Command1"_s)->isEnabled());
        testing::drive::clickCell(grid, 2, 1);
        QCOMPARE(text->toPlainText(), u"总经理的意见"_s);
        testing::drive::clickCell(grid, 1, 1);
        QCOMPARE(text->toPlainText(), QString());

        typeText(text, u"我的意见"_s);
        testing::drive::clickCell(grid, 2, 1);
        QCOMPARE(text->toPlainText(), u"我的意见"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command6"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"数据已保存！"_s});
        testing::drive::clickCell(grid, 2, 1);
        QCOMPARE(text->toPlainText(), u"总经理的意见"_s);
        choose(list, 1);
        QCOMPARE(text->toPlainText(), u"我的意见"_s);
    }

    // Another approver's opinion reads whole in its row, and so does the
    // user's own once saved: a long one wrapped in its column, one of two
    // lines in a row grown to both of them.
    void opinionsReadWhole_data()
    {
        QTest::addColumn<QString>("opinion");
        QTest::newRow("long") << u"同意上报。本年度维修预算已与各管理处核对，设备更新部分按轻重缓急分两批实施，"
                                 "请财务部按季度拨付并在每季度末汇总执行情况，超支部分另行报批。"_s;
        QTest::newRow("two lines") << u"同意。\n请财务复核。"_s;
    }
    void opinionsReadWhole()
    {
        QFETCH(QString, opinion);
        fixture_.db().exec(u"UPDATE 预算计划审批 SET 审批记录 = ? WHERE 计划编码 = 'YS-0104-02' AND 岗位代号 = 'GW001'"_s,
                           {opinion});
        frm预算计划审批 w(fixture_.session());
        activate(w);
        choose(child<QListWidget>(&w, u"List1"_s), 1);
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        QCOMPARE(grid->textMatrix(2, 2), opinion);
        QVERIFY(testing::readsWhole(grid, 2, 2));
        typeText(child<QPlainTextEdit>(&w, u"Text1"_s), opinion);
        QTest::mouseClick(child<QPushButton>(&w, u"Command6"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"数据已保存！"_s});
        // The opinion typed is saved as stored, its lines apart by CR LF.
        QCOMPARE(grid->textMatrix(1, 2), QString(opinion).replace(u'\n', u"\r\n"_s));
        QVERIFY(testing::readsWhole(grid, 1, 2));
    }

    // After a save on a parallel plan the user's own approval row shows the
    // opinion stored: a click on it puts that opinion in the box, and 同意
    // answers with it.
    void ownRowShowsTheSavedOpinion()
    {
        frm预算计划审批 w(fixture_.session());
        activate(w);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        auto* text = child<QPlainTextEdit>(&w, u"Text1"_s);
        choose(list, 1);
        QVERIFY(w.isParallelRoute());
        typeText(text, u"我的意见"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command6"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"数据已保存！"_s});
        QCOMPARE(grid->textMatrix(1, 2), u"我的意见"_s);
        testing::drive::clickCell(grid, 2, 1);
        testing::drive::clickCell(grid, 1, 1);
        QCOMPARE(text->toPlainText(), u"我的意见"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"确定通过审批吗？"_s, u"操作已完成！"_s}));
        QCOMPARE(read(u"SELECT 是否通过 || ' ' || 审批记录 FROM 预算计划审批"
                      " WHERE 计划编码 = 'YS-0104-02' COLLATE BINARY AND 岗位代号 = 'GW003' COLLATE BINARY"_s),
                 QStringList{u"1 我的意见"_s});
    }

    // The plan shown goes to the shared export and to the printer, under
    // its caption.
    void planExportedAndPrinted()
    {
        frm预算计划审批 w(fixture_.session());
        activate(w);
        choose(child<QListWidget>(&w, u"List1"_s), 0);
        const QString caption = child<QLabel>(&w, u"Label1(1)"_s)->text();
        QVERIFY(caption.startsWith(u"YS-0105-01 "_s));
        fixture_.printer().reset();
        fixture_.messages().answers.append(platform::Answer::No);   // wider than the paper: print as it is
        QTest::mouseClick(child<QPushButton>(&w, u"Command5"_s), Qt::LeftButton);
        QCOMPARE(fixture_.printer().documents(), 1);
        const QStringList printed = fixture_.printer().texts();
        QVERIFY(printed.contains(caption));
        QVERIFY(printed.contains(u"24000.00"_s));
        QVERIFY(!printed.contains(u"年度控制"_s) && !printed.contains(u"预算控制"_s));

        QTest::mouseClick(child<QPushButton>(&w, u"Command4"_s), Qt::LeftButton);
        QWidget* excel = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"frmToExcel"_s && top->isVisible())
                excel = top;
        QVERIFY(excel);
        QCOMPARE(child<QLineEdit>(excel, u"Text1(1)"_s)->text(), caption);
        excel->close();
    }

    // A step answered at another station meanwhile keeps its answer: the
    // save says so and the window refreshes.
    void savingAfterTheStepWasAnswered()
    {
        frm预算计划审批 w(fixture_.session());
        activate(w);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        choose(list, 0);
        fixture_.db().exec(u"UPDATE 预算计划审批 SET 审批记录 = '同意', 审核日期 = '2026-12-12 09:00:00'"
                           " WHERE 计划编码 = 'YS-0105-01'"_s);
        typeText(child<QPlainTextEdit>(&w, u"Text1"_s), u"再核实一下"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command6"_s), Qt::LeftButton);
        const QStringList shown = fixture_.messages().texts();
        QCOMPARE(shown.value(0), u"该审批环节已经答复过了，请刷新后再处理！"_s);
        QVERIFY(!shown.contains(u"数据已保存！"_s) && !shown.contains(u"No"_s));
        QCOMPARE(read(u"SELECT 审批记录 FROM 预算计划审批 WHERE 计划编码 = 'YS-0105-01' COLLATE BINARY"_s),
                 QStringList{u"同意"_s});
    }

    void nothingWaiting()
    {
        logIn(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
        frm预算计划审批 w(fixture_.session());
        activate(w);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"没有需要您审批的预算计划！"_s});
        QTest::mouseClick(child<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"没有需要您审批的预算计划！"_s});
    }

    // The plan query: a department's plans by year range, a plan's lines and
    // the comparison with another plan.
    void queryAndComparison()
    {
        frm预算计划审批 approval(fixture_.session());
        activate(approval);
        QTest::mouseClick(child<QPushButton>(&approval, u"Command3"_s), Qt::LeftButton);
        auto* w = dynamic_cast<frm预算计划查询*>(fixture_.session().windows().find(u"frm预算计划查询"_s));
        QVERIFY(w);
        QVERIFY(w->isVisible());
        auto* combo = child<QComboBox>(w, u"Combo1"_s);
        QCOMPARE(combo->count(), 8);
        QCOMPARE(combo->itemText(5), u"阳光花园管理处"_s);

        fixture_.messages().clear();
        auto* last = child<QLineEdit>(w, u"Text1(1)"_s);
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择部门！"_s});

        combo->setFocus();
        combo->setEditText(u"阳光花园管理处"_s);
        auto* first = child<QLineEdit>(w, u"Text1(0)"_s);
        first->setFocus();
        const QString year = yearOf(u"YS-0105-01"_s);
        QTest::keyClicks(first, year.left(2) + u"ab"_s + year.mid(2));
        QCOMPARE(first->text(), year);
        QTest::keyClick(first, Qt::Key_Return);
        last->setFocus();
        QTest::keyClicks(last, year);
        fixture_.messages().clear();
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        auto* plans = child<QListWidget>(w, u"List1"_s);
        QCOMPARE(items(plans), (QStringList{u"YS-0105-01(审核中)"_s, u"YS-0105-02(审核通过)"_s}));

        choose(plans, 0);
        QCOMPARE(w->selectedPlanNo(), u"YS-0105-01"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(grid->textMatrix(3, 1), u"YS-0105-01"_s);
        QCOMPARE(grid->textMatrix(3, 4), u"24000.00"_s);
        QCOMPARE(grid->gridModel()->cellBackColor(3, 4), QColor(100, 255, 255));   // a line with a note
        QVERIFY(!grid->gridModel()->cellBackColor(2, 4).isValid());

        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        auto* picker = child<QFrame>(w, u"Picture1"_s);
        QVERIFY(picker->isVisible());
        auto* others = child<QListWidget>(w, u"List2"_s);
        QCOMPARE(others->count(), 4);
        QTest::mouseClick(child<QPushButton>(w, u"Command5"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选择对比预算计划！"_s});
        QVERIFY(!picker->isVisible());

        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        const QList<QListWidgetItem*> found = others->findItems(u"YS-0104-02(审核中)"_s, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        others->setFocus();
        others->setCurrentItem(found.first());
        QTest::mouseClick(child<QPushButton>(w, u"Command5"_s), Qt::LeftButton);
        QStringList shown;
        for (int r = 1; r < grid->rows(); ++r)
            shown << grid->textMatrix(r, 2) + u' ' + grid->textMatrix(r, 1) + u' ' + grid->textMatrix(r, 18);
        QCOMPARE(shown, (QStringList{u"660201 YS-0104-02 年度控制"_s, u"660201 YS-0105-01 月度控制"_s,
                                     u"660203 YS-0104-02 年度控制"_s, u"660203 YS-0105-01 月度控制"_s}));
        QCOMPARE(read(u"SELECT COUNT(*) FROM 预算比较结果表"_s), QStringList{u"4"_s});

        // The comparison shown goes to the printer and the shared export.
        fixture_.printer().reset();
        fixture_.messages().answers.append(platform::Answer::No);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.printer().documents(), 1);
        const QStringList printed = fixture_.printer().texts();
        QVERIFY(printed.contains(u"预算计划查询"_s));
        QCOMPARE(printed.count(u"YS-0104-02"_s), 2);
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QWidget* excel = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"frmToExcel"_s && top->isVisible())
                excel = top;
        QVERIFY(excel);
        QCOMPARE(child<QLineEdit>(excel, u"Text1(1)"_s)->text(), u"预算计划查询"_s);
        excel->close();
    }

    // Opened from the menu in the main window, a plan chosen: the window
    // takes the area maximised without the area scrolling sideways, every
    // control stands within the area's view and the plan's caption reads
    // whole. At the default size 输出至Excel文件 and 打印预算计划 keep their
    // places; in a main window of 800×560 they stand at the window's right
    // edge, the caption ending short of them.
    void fitsTheAreaOfTheMainWindow_data()
    {
        testing::drive::mainWindowSizes("buttonsAtTheirPlaces");
    }
    void fitsTheAreaOfTheMainWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, buttonsAtTheirPlaces);
        testing::drive::InTheArea in(fixture_.session(), size);
        QVERIFY(openOnTheFirstPlan(in));
        platform::ChildWindow* w = in.window();
        const QStringList problems = outOfTheArea(in);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
        auto* caption = child<QLabel>(w, u"Label1(1)"_s);
        QVERIFY(caption->text().startsWith(u"YS-0105-01 "_s));
        QVERIFY(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width());
        auto* excel = child<QPushButton>(w, u"Command4"_s);
        auto* print = child<QPushButton>(w, u"Command5"_s);
        QVERIFY(caption->geometry().right() < excel->x());
        QVERIFY(excel->geometry().right() < print->x());
        QCOMPARE(excel->x() == platform::twipsToPixels(w, 10440) && print->x() == platform::twipsToPixels(w, 12060),
                 buttonsAtTheirPlaces);
    }

    // In the main window of each size, a plan of a long number comes to wait
    // for 李娜 from another station while her window is open. Answering the
    // plan shown lists the plans again: the plans' list is as wide as it
    // needs to show the new entry whole, within the area and with the other
    // approvers' 审批结果 in view; that plan answered too, the list is as wide
    // as before it came. In the smaller main window the list widens and
    // narrows again; in the default one it has its design width throughout.
    void thePlansListFollowsItsEntries_data()
    {
        testing::drive::mainWindowSizes("designWidth");
    }
    void thePlansListFollowsItsEntries()
    {
        QFETCH(QSize, size);
        QFETCH(bool, designWidth);
        testing::drive::InTheArea in(fixture_.session(), size);
        QVERIFY(openOnTheFirstPlan(in));
        platform::ChildWindow* w = in.window();
        auto* list = child<QListWidget>(w, u"List1"_s);
        const int before = list->width();
        QCOMPARE(before == platform::twipsToPixels(w, 3615), designWidth);

        const QString longPlan = u"YS-0104-2026年度追加预算-03"_s;
        const QDateTime now = fixture_.clock().now();
        fixture_.db().exec(u"INSERT INTO 预算计划 (计划编号, 部门代号, 年度, 预算体系编号, 审核状态, 审核通过, updatedate, czydh)"
                           " VALUES (?, '0104', 2026, 'YS02', '审核中', 0, ?, '0005')"_s,
                           {longPlan, now});
        fixture_.db().exec(u"INSERT INTO 预算计划审批 (计划编码, 环节序号, 部门代号, 岗位代号, 是否通过, updatedate, czydh)"
                           " VALUES (?, 1, '0102', 'GW003', 0, ?, '0005')"_s,
                           {longPlan, now});
        const auto answerShown = [&] {
            typeText(child<QPlainTextEdit>(w, u"Text1"_s), u"同意"_s);
            QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
            QCoreApplication::processEvents();
        };
        answerShown();
        QCOMPARE(items(list), (QStringList{u"YS-0104-02(审核中)"_s, longPlan + u"(审核中)"_s}));
        const int needed = list->visualItemRect(list->item(1)).width();
        QVERIFY2(needed <= list->viewport()->width(),
                 qPrintable(u"the entry needs %1 px, the list shows %2"_s.arg(needed).arg(list->viewport()->width())));
        QCOMPARE(list->width() > before, !designWidth);
        QStringList problems = outOfTheArea(in);
        auto* approvalsGrid = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(approvalsGrid->textMatrix(0, 3), u"审批结果"_s);
        if (approvalsGrid->columnViewportPosition(3) + approvalsGrid->columnWidth(3)
            > approvalsGrid->viewport()->width())
            problems << u"审批结果 is out of view"_s;
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));

        choose(list, 1);
        auto* window = dynamic_cast<frm预算计划审批*>(w);
        QVERIFY(window);
        QCOMPARE(window->selectedPlanNo(), longPlan);
        answerShown();
        QCOMPARE(items(list), QStringList{u"YS-0104-02(审核中)"_s});
        QCOMPARE(list->width(), before);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestBudgetPlanWindows)
#include "test_BudgetPlanWindows.moc"
