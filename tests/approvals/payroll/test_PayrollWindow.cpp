/*
 * Drives the payroll window through its real controls: keys and clicks on the tree, the buttons
 * and the opinion box. Choosing a tree entry fills the sheet grid, the approval grid and the note,
 * and enables the answer buttons. An answer passes through a confirmation box, whose reply must be
 * put into the fixture's messages before the click, because the click runs the whole exchange.
 * Results are read from the widgets and by direct SQL from the tables.
 */
#include "approvals/payroll/frm工资单审批.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using approvals::payroll::frm工资单审批;

// The payroll window driven as a user does: 李娜 (GW003 of 财务部) answers
// the demo sheet GZ2026-12.
class TestPayrollWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Joins several result rows with commas, so one comparison covers their number and order too.
    QString one(const QString& sql) { return fixture_.directly(sql).join(u','); }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        fixture_.messages().clear();
        // A reference, so the session itself is changed. The user must be set before a test builds
        // its window from that session.
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0003"_s;
        u.CurrentUserName = u"李娜"_s;
        u.CurrentDeptCode = u"0102"_s;
        u.CurrentPostCode = u"GW003"_s;
    }

    void choosingASheetWithTheKeyboardAndAgreeing()
    {
        frm工资单审批 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), u"月度工资 GZ2026-12 (发放日期：15日)"_s);
        // Nothing is chosen yet, so there is no sheet to answer.
        QVERIFY(!child<QPushButton>(w, u"Command1"_s)->isEnabled());

        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        auto* sheet = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // Captions, two employees, the second structure's heading, one employee and the totals.
        QCOMPARE(sheet->rows(), 6);
        QCOMPARE(sheet->textMatrix(0, 5), u"01 基本工资"_s);
        QCOMPARE(sheet->textMatrix(5, sheet->cols() - 9), u"合计："_s);
        // The second structure's heading row looks like the caption row.
        QCOMPARE(sheet->textMatrix(3, 8), u" "_s);
        QVERIFY(sheet->mergeRow(3));
        QCOMPARE(sheet->gridModel()->cellBackColor(3, 1), sheet->palette().button().color());
        QCOMPARE(child<QLabel>(w, u"Label1(0)"_s)->text(), u"工资单：月度工资 GZ2026-12 (发放日期：15日)"_s);
        QCOMPARE(child<QPlainTextEdit>(w, u"Text2"_s)->toPlainText(), u"2026年12月工资，含年终出勤统计。"_s);
        auto* approvals = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        // A caption row and the one line waiting for an answer.
        QCOMPARE(approvals->rows(), 2);
        QCOMPARE(approvals->textMatrix(1, 1), u"财务部 经理 李娜"_s);
        QVERIFY(child<QPushButton>(w, u"Command1"_s)->isEnabled());

        // No to the question writes nothing.
        fixture_.messages().answers = {platform::Answer::No};
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 工资单审批 WHERE 审批日期 IS NOT NULL"_s), u"0"_s);

        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().last(), u"确认同意这个工资单？"_s);
        // The answer and the row for the next post are written together: GW003 has agreed, GW001
        // is open.
        QCOMPARE(one(u"SELECT 岗位编号 || ':' || COALESCE(同意, '-') FROM 工资单审批 ORDER BY ID"_s),
                 u"GW003:1,GW001:-"_s);
        // After the answer the window reloads: the entry is gone because the sheet now waits at
        // another post, and both grids fall back to their caption row.
        QCOMPARE(tree->topLevelItemCount(), 0);
        QCOMPARE(approvals->rows(), 1);
        QCOMPARE(sheet->rows(), 1);
        QCOMPARE(sheet->cols(), 5);
    }

    // Every way of choosing the entry shows its sheet, and "同意" then
    // answers that sheet; a click beside the entries shows nothing.
    void gesturesShowTheSheetAnswered_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("shown");
        QTest::newRow("click") << u"click"_s << true;
        QTest::newRow("click twice") << u"twice"_s << true;
        QTest::newRow("Down") << u"down"_s << true;
        // The press alone chooses the entry; where the button is let go does not matter.
        QTest::newRow("press on it, release below") << u"drag"_s << true;
        QTest::newRow("click below the entries") << u"below"_s << false;
    }
    void gesturesShowTheSheetAnswered()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, shown);
        frm工资单审批 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        QTreeWidgetItem* entry = tree->topLevelItem(0);
        const QPoint on = tree->visualItemRect(entry).center();
        // Ten entry heights further down, well past the single entry, so the point hits empty
        // space in the tree.
        const QPoint below = on + QPoint(0, 10 * tree->visualItemRect(entry).height());
        tree->setFocus();
        if (gesture == u"click"_s || gesture == u"twice"_s) {
            clickNode(tree, entry);
            if (gesture == u"twice"_s)
                clickNode(tree, entry);
        } else if (gesture == u"down"_s) {
            key(tree, Qt::Key_Down);
        } else if (gesture == u"drag"_s) {
            QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, on);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, below);
        } else {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, below);
        }
        QCOMPARE(child<QLabel>(w, u"Label1(0)"_s)->text().contains(u"GZ2026-12"_s), shown);
        QCOMPARE(child<QPushButton>(w, u"Command1"_s)->isEnabled(), shown);
        fixture_.messages().answers = {platform::Answer::Yes};
        // In the "below" case the button is disabled, so the click asks nothing and the count
        // stays 0.
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        // Limited to GW003, so that the row added for the next post cannot affect the count.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 工资单审批 WHERE 审批日期 IS NOT NULL AND 岗位编号 COLLATE BINARY = 'GW003'"_s),
                 shown ? u"1"_s : u"0"_s);
    }

    void disagreeingAsksForAnOpinionAndRejects()
    {
        frm工资单审批 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        clickNode(tree, tree->topLevelItem(0));
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        // The confirmation comes first and the missing opinion is reported after the Yes. The
        // chosen sheet stays on show, so the user can type and press again.
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"确认不同意这个工资单？"_s, u"请输入您的审批意见"_s}));
        QCOMPARE(one(u"SELECT COUNT(*) FROM 工资单审批 WHERE 审批日期 IS NOT NULL"_s), u"0"_s);

        QTest::keyClicks(child<QPlainTextEdit>(w, u"Text1"_s), u"wrong total"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        // One row comes back, since a rejection passes the sheet to nobody. It carries the opinion
        // as typed and the user's name.
        QCOMPARE(one(u"SELECT 同意 || ':' || 审批意见 || ':' || 审批人 FROM 工资单审批"_s), u"0:wrong total:李娜"_s);
        QCOMPARE(one(u"SELECT 审批通过 FROM 工资单"_s), u"0"_s);
    }

    // The totals row shows the 应发 and the 实发 total each in its own
    // cell, even when the two are equal (no deduction outside 应发 on the
    // demo sheet); 入卡金额 is not totalled.
    void theTotalsRowShowsBothTotals()
    {
        frm工资单审批 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        clickNode(tree, tree->topLevelItem(0));
        auto* sheet = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QTest::qWait(50);   // merged cells are worked out
        const int K = sheet->cols();
        const int totals = sheet->rows() - 1;
        QCOMPARE(sheet->textMatrix(totals, K - 9), u"合计："_s);
        // 8200.00 + 8600.00 + 7380.50, in both columns.
        QCOMPARE(sheet->textMatrix(totals, K - 8), u"24180.50"_s);
        QCOMPARE(sheet->textMatrix(totals, K - 7), u"24180.50"_s);
        QCOMPARE(sheet->textMatrix(totals, K - 6), QString());
        // Equal neighbours could be merged into one cell, which would hide the second total. A
        // span of 1, a visible width and rectangles that do not overlap show that both are drawn.
        for (int c : {K - 8, K - 7}) {
            QCOMPARE(sheet->columnSpan(totals, c), 1);
            QVERIFY(sheet->visualRect(sheet->gridModel()->index(totals, c)).width() > 0);
        }
        QVERIFY(sheet->visualRect(sheet->gridModel()->index(totals, K - 8)).right()
                < sheet->visualRect(sheet->gridModel()->index(totals, K - 7)).left());
    }

    // The approval list shows each answer's date and time as the default
    // text, whatever the locale: "2026/12/11 6:10:24", a date alone at midnight.
    void theAnswerDateReadsInTheDefaultForm()
    {
        // Steps −1 and 0 come before the demo's open row at step 1, so the two answers are listed
        // first although they were inserted later. The open row has no date and stays last.
        fixture_.db().exec(u"INSERT INTO 工资单审批 (工资单编号, 审批环节, 部门编号, 岗位编号, 审批人, 审批日期, 审批意见, 同意)"
                           " VALUES ('GZ2026-12', -1, '01', 'GW001', '张伟', '2026-12-10 00:00:00', '好', 1),"
                           " ('GZ2026-12', 0, '01', 'GW001', '张伟', '2026-12-11 06:10:24', '同意', 1)"_s);
        // A default-constructed QLocale takes the current default, so this keeps it for restoring.
        const QLocale before;
        // US English would put the month first, so a date formatted by locale would fail the
        // comparison.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        frm工资单审批 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        clickNode(tree, tree->topLevelItem(0));
        QLocale::setDefault(before);
        auto* approvals = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(approvals->rows(), 4);
        QCOMPARE((QStringList{approvals->textMatrix(1, 2), approvals->textMatrix(2, 2), approvals->textMatrix(3, 2)}),
                 (QStringList{u"2026/12/10"_s, u"2026/12/11 6:10:24"_s, QString()}));
        // ... and drawn whole: the column gives the date and time its width.
        const int needed = QFontMetrics(approvals->font()).horizontalAdvance(approvals->textMatrix(2, 2));
        QVERIFY2(needed <= testing::textRoom(approvals, 2, 2).width(),
                 qPrintable(u"%1 px of text in %2"_s.arg(needed).arg(testing::textRoom(approvals, 2, 2).width())));
    }

    void aStaleEntryGivesAMessageAndAReload()
    {
        frm工资单审批 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        clickNode(tree, tree->topLevelItem(0));
        // Answers the row behind the window's back, while its tree still offers the sheet.
        fixture_.db().exec(u"UPDATE 工资单审批 SET 审批日期 = '2026-12-11', 同意 = 1, 审批人 = '李娜'"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().shown.size(), 2);
        // The question is asked first and the stale row is noticed after the Yes. The reload then
        // leaves the tree empty.
        QCOMPARE(fixture_.messages().shown[1].text, approvals::payroll::texts::stepGone);
        QCOMPARE(tree->topLevelItemCount(), 0);
        // Still one row: the refused answer did not open a next step. NOT INDEXED makes SQLite
        // count in the table itself.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 工资单审批 NOT INDEXED"_s), u"1"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestPayrollWindow)
#include "test_PayrollWindow.moc"
