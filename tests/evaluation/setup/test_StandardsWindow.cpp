/*
 * Drives the standards window through real clicks, keys and drags, then compares the boxes, the
 * grid, the messages shown and the stored rows. A test adds its item and standards to the database
 * first, opens the window on that item in 等级分 or 分值分 mode, and works the panel that mode shows.
 * Answers to questions are queued in the fixture's messages before the click that asks them. The
 * grids have a caption in row 0, so the row count is one more than the standards listed.
 */
#include "evaluation/setup/frm考评标准设置.h"
#include "evaluation/setup/SetupFixture.h"
#include "evaluation/setup/WindowDriving.h"
#include "platform/core/Messages.h"
#include "support/FigureEntry.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QTest>

using namespace Qt::StringLiterals;
using evaluation::setup::frm考评标准设置;
using namespace setupdrive;

// The standards window driven as a user does: the grade panel storing what
// its boxes hold, the band panel's check and positions, and the copy panel.
class TestStandardsWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // Id of system T1 from init(). open() hands it to the window, which offers it first in the
    // copy panel.
    qint64 system_ = 0;

    // Writes a row as 等级/大于等于/小于/分值/序 with '-' for Null, ordered by 标准ID. The score is not wrapped
    // in IFNULL and a Null there would blank the whole string, so the tests that store empty
    // scores use queries of their own.
    QStringList stored(qint64 item)
    {
        return fixture_.directly(u"SELECT IFNULL(等级, '-') || '/' || IFNULL(CAST(大于等于 AS INTEGER), '-') || '/' || IFNULL(CAST(小于 AS INTEGER), '-')"
                                 " || '/' || CAST(分值 AS INTEGER) || '/' || 序 FROM 项目考评标准 WHERE 项目ID = %1 ORDER BY 标准ID"_s
                                     .arg(item));
    }
    // The window is loaded before it is shown. Waiting until it is active matters because focus,
    // and with it the key presses of the tests, depends on the active window.
    void open(frm考评标准设置& w, const QString& mode, qint64 item)
    {
        w.open(mode, u"工作态度"_s, item, system_);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void init()
    {
        fixture_.reset();
        // The tests compare the whole list of messages, so one left over from an earlier test
        // would fail them.
        fixture_.messages().clear();
        fixture_.loginAs(u"0002"_s, u"李明"_s, u"0103"_s, u"人事部"_s, u"01"_s);
        // T1 below is kept by this same post, which the writes made through the window require.
        fixture_.session().user.CurrentPostCode = u"GW004"_s;
        system_ = setupfixture::addSystem(fixture_.db(), u"T1"_s, u"针对岗位考核"_s, u"GW004"_s);
    }

    // The grade panel checks nothing before writing: 确定 stores what its
    // boxes hold, empty boxes too (an empty score as nothing).
    void gradePanelStoresWhatItsBoxesHold()
    {
        const qint64 item = setupfixture::addItem(fixture_.db(), system_, u"01"_s, u"态度"_s, true);
        setupfixture::addStandard(fixture_.db(), item, u"良"_s, 8, {}, {}, 1);
        frm考评标准设置 w(fixture_.session());
        open(w, u"等级分"_s, item);
        // The mode picks the panel: 等级分 shows Frame1 with the grades and hides Frame2.
        QVERIFY(child<QGroupBox>(w, u"Frame1"_s)->isVisible());
        QVERIFY(!child<QGroupBox>(w, u"Frame2"_s)->isVisible());
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"良"_s);
        // The heading is the name passed to open(), 工作态度, and not the stored name of the item, 态度.
        QCOMPARE(child<QLineEdit>(w, u"Text2"_s)->text(), u"工作态度"_s);

        // 新增 then 取消新增 empties the boxes; 确定 in edit mode changes the
        // row from them.
        click(w, u"Cmd_Add"_s);
        // The second press cancels and brings the caption back to 新增, but leaves the boxes empty
        // instead of refilling them from the row.
        click(w, u"Cmd_Add"_s);
        QCOMPARE(child<QPushButton>(w, u"Cmd_Add"_s)->text(), u"新增"_s);
        click(w, u"CMD_SAVE"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // Still one row at position 1, so 确定 changed the existing grade and added none. The '-'
        // shows that the empty score became Null and not 0.
        QCOMPARE(fixture_.directly(u"SELECT IFNULL(等级, '') || '/' || IFNULL(分值, '-') || '/' || 序 FROM 项目考评标准"
                                   " WHERE 项目ID = %1"_s.arg(item)),
                 QStringList{u"/-/1"_s});

        // A new grade without a score is stored so; the score box takes
        // digits only.
        click(w, u"Cmd_Add"_s);
        type(child<QLineEdit>(w, u"Text1(0)"_s), u"优"_s);
        click(w, u"CMD_SAVE"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        click(w, u"Cmd_Add"_s);
        type(child<QLineEdit>(w, u"Text1(0)"_s), u"中"_s);
        // The box drops the x and keeps the digits, so 1x0 arrives as 10; see the last row
        // expected below.
        type(child<QLineEdit>(w, u"Text1(1)"_s), u"1x0"_s);
        click(w, u"CMD_SAVE"_s);
        // New grades take the position after those listed: 2, then 3.
        QCOMPARE(fixture_.directly(u"SELECT IFNULL(等级, '') || '/' || IFNULL(CAST(分值 AS INTEGER), '-') || '/' || 序"
                                   " FROM 项目考评标准 WHERE 项目ID = %1 ORDER BY 标准ID"_s.arg(item)),
                 (QStringList{u"/-/1"_s, u"优/-/2"_s, u"中/10/3"_s}));
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        // The caption and three grades. After a save the button reads 新增 again, so the window has
        // left the adding state by itself.
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(child<QPushButton>(w, u"Cmd_Add"_s)->text(), u"新增"_s);
    }

    // Whatever gesture chooses a grade row, the boxes show that grade, and
    // 确定 and 删除 act on it and on no other; a caption press changes nothing.
    void theBoxesShowTheRowTheButtonsTake_data()
    {
        QTest::addColumn<QString>("gesture");
        // The grid row expected to be chosen after the gesture. Row 3 is current after loading, so
        // the arrow key ends on 2 and the caption click leaves 3.
        QTest::addColumn<int>("row");
        QTest::newRow("click a data cell") << u"click"_s << 1;
        QTest::newRow("click the fixed column") << u"fixed"_s << 2;
        QTest::newRow("drag from row 1 to row 2") << u"drag"_s << 2;
        QTest::newRow("arrow key") << u"up"_s << 2;
        QTest::newRow("caption click") << u"caption"_s << 3;
    }
    void theBoxesShowTheRowTheButtonsTake()
    {
        QFETCH(QString, gesture);
        QFETCH(int, row);
        const qint64 item = setupfixture::addItem(fixture_.db(), system_, u"01"_s, u"态度"_s, true);
        // The loop below stores 优, 良 and 中 with scores 10, 8 and 6 at positions 1 to 3, so a write
        // to the wrong row can be told from the result.
        QStringList grades{u"优"_s, u"良"_s, u"中"_s};
        for (int i = 0; i < 3; ++i)
            setupfixture::addStandard(fixture_.db(), item, grades[i], 10 - 2 * i, {}, {}, i + 1);
        frm考评标准设置 w(fixture_.session());
        open(w, u"等级分"_s, item);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        auto* grade = child<QLineEdit>(w, u"Text1(0)"_s);
        QCOMPARE(grade->text(), u"中"_s);   // the last row is shown after loading
        if (gesture == u"click"_s)
            clickCell(grid, row, 1);
        else if (gesture == u"fixed"_s)
            clickCell(grid, row, 0);
        else if (gesture == u"drag"_s)
            testing::drive::dragCells(grid, 1, 1, row, 1);
        else if (gesture == u"up"_s) {
            // Key presses go by the focus, so the grid must have it before the arrow key is sent.
            grid->setFocus();
            testing::drive::key(grid, Qt::Key_Up);
        } else
            clickCell(grid, 0, 1);
        // Grid row 1 is grades[0], because the caption takes row 0.
        QCOMPARE(grade->text(), grades[row - 1]);

        retype(grade, u"改"_s);
        click(w, u"CMD_SAVE"_s);
        QVERIFY(fixture_.messages().texts().isEmpty());
        // Only the grade of the chosen row may differ. For row 2 the list is 优/-/-/10/1,
        // 改/-/-/8/2, 中/-/-/6/3.
        QStringList expected;
        for (int i = 0; i < 3; ++i)
            expected << (i == row - 1 ? u"改"_s : grades[i]) + u"/-/-/"_s + QString::number(10 - 2 * i) + u'/' + QString::number(i + 1);
        QCOMPARE(stored(item), expected);
        QCOMPARE(grid->textMatrix(row, 1), u"改"_s);

        // The answer has to be queued first, as the question comes up while the click is still
        // being handled. No row is chosen again after the save, so this also proves that saving
        // leaves the selection where it was.
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Cmd_Del"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"你确定要删除序号为%1的标准吗？"_s.arg(row)});
        // The rows left keep their stored positions: with row 1 deleted they are still 2 and 3.
        expected.removeAt(row - 1);
        QCOMPARE(stored(item), expected);
    }

    // The score boxes of both panels take digits alone, by every way text
    // goes in, each judged by the text it makes: 30 over the selection goes
    // in, dropped at the end of 1 it makes 130, and 3.5 goes in by no way.
    void theScoreBoxesJudgeEveryWay_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("box");
        QTest::newRow("分值") << u"等级分"_s << u"Text1(1)"_s;
        QTest::newRow("大于等于") << u"分值分"_s << u"Text1(2)"_s;
        QTest::newRow("小于") << u"分值分"_s << u"Text1(3)"_s;
        QTest::newRow("考评分值") << u"分值分"_s << u"Text1(4)"_s;
    }
    void theScoreBoxesJudgeEveryWay()
    {
        QFETCH(QString, mode);
        QFETCH(QString, box);
        // The item is made graded or not to match the mode the window is opened in.
        const qint64 item = setupfixture::addItem(fixture_.db(), system_, u"02"_s, u"完成率"_s, mode == u"等级分"_s);
        frm考评标准设置 w(fixture_.session());
        open(w, mode, item);
        // Starts a new entry, with the button of the panel in use, before the box is tried.
        click(w, mode == u"等级分"_s ? u"Cmd_Add"_s : u"Cmd_Add2"_s);
        auto* score = child<QLineEdit>(w, box);
        QVERIFY(score->isVisible() && score->isEnabled());
        QTest::mouseClick(score, Qt::LeftButton);
        // The helper returns the ways in which the box judged wrongly, so an empty list is a pass.
        // The callback lets it clear any messages raised on the way.
        const QStringList wrong = testing::drive::figureBoxMisjudges(
            score, {u"1"_s, u"30"_s, u"130"_s, u"3.5"_s}, [this] { fixture_.messages().clear(); });
        // Joining the list puts all the misjudged ways into one failure message.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    }

    void bandPanelPositions()
    {
        const qint64 item = setupfixture::addItem(fixture_.db(), system_, u"02"_s, u"完成率"_s, false);
        // Three bands of score 5: 0 to 10, 10 to 20 and 20 to 30, at positions 1 to 3.
        for (int i = 0; i < 3; ++i)
            setupfixture::addStandard(fixture_.db(), item, {}, 5, i * 10, i * 10 + 10, i + 1);
        frm考评标准设置 w(fixture_.session());
        open(w, u"分值分"_s, item);
        auto* grid = child<platform::FlexGrid>(w, u"MS2"_s);
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(child<QLineEdit>(w, u"Text1(3)"_s)->text(), u"30"_s);   // the last row is shown

        fixture_.messages().answers = {platform::Answer::Yes};
        clickCell(grid, 2, 1);
        click(w, u"Cmd_Del2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"你确定要删除序号为2的标准吗？"_s});
        QCOMPARE(grid->rows(), 3);
        // The grid counts its rows afresh: the band 20 to 30 now shows 2, while its stored
        // position stays 3, as the last check of this test shows.
        QCOMPARE(grid->textMatrix(2, 0), u"2"_s);

        fixture_.messages().clear();
        click(w, u"Cmd_Add2"_s);
        type(child<QLineEdit>(w, u"Text1(2)"_s), u"60"_s);
        type(child<QLineEdit>(w, u"Text1(3)"_s), u"60"_s);
        type(child<QLineEdit>(w, u"Text1(4)"_s), u"1"_s);
        click(w, u"Cmd_Ok"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"小于分值必须大于大于等于分值！"_s});
        // After the refusal the entry is still open with its other boxes filled, so correcting the
        // upper bound is enough.
        retype(child<QLineEdit>(w, u"Text1(3)"_s), u"70"_s);
        click(w, u"Cmd_Ok"_s);
        // Two bands were listed, so the new one takes position 3, which 20 to 30 already has.
        QCOMPARE(stored(item), (QStringList{u"-/0/10/5/1"_s, u"-/20/30/5/3"_s, u"-/60/70/1/3"_s}));
    }

    void copyPanel()
    {
        const qint64 item = setupfixture::addItem(fixture_.db(), system_, u"01"_s, u"态度"_s, true);
        const qint64 source = setupfixture::addItem(fixture_.db(), system_, u"02"_s, u"纪律"_s, true);
        setupfixture::addItem(fixture_.db(), system_, u"03"_s, u"完成率"_s, false);
        setupfixture::addStandard(fixture_.db(), item, u"中"_s, 6, {}, {}, 1);
        setupfixture::addStandard(fixture_.db(), source, u"优"_s, 10, {}, {}, 1);
        frm考评标准设置 w(fixture_.session());
        open(w, u"等级分"_s, item);
        click(w, u"Command2"_s);
        auto* panel = child<QFrame>(w, u"Picture1"_s);
        QVERIFY(panel->isVisible());
        auto* systems = child<QComboBox>(w, u"Combo2"_s);
        QCOMPARE(systems->currentText(), u"T1 考评体系"_s);
        auto* items = child<QComboBox>(w, u"Combo1"_s);
        QCOMPARE(items->count(), 2);   // the graded items only
        // Nothing is chosen beforehand, which is why the first press of Command3(0) below can ask
        // for an item.
        QCOMPARE(items->currentIndex(), -1);

        click(w, u"Command3(0)"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请选定复制项目"_s});

        // Onto itself: refused, nothing deleted.
        fixture_.messages().clear();
        items->setFocus();
        // With no entry chosen, the down key moves from index -1 to the first item, which is the
        // target itself.
        QTest::keyClick(items, Qt::Key_Down);
        QCOMPARE(items->currentText(), u"01 态度"_s);
        // Two questions are answered and the refusal follows as the third message. The No to the
        // second means replacing: the same answers further down leave the target without its own
        // 中.
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::No};
        click(w, u"Command3(0)"_s);
        QCOMPARE(fixture_.messages().texts().size(), 3);
        QVERIFY(fixture_.messages().texts().last().contains(u"本身"_s));
        QVERIFY(panel->isVisible());
        // Replacing was chosen here, so 中 would be missing if the old rows were deleted before the
        // refusal.
        QCOMPARE(stored(item), QStringList{u"中/-/-/6/1"_s});

        // From the other item, replacing.
        fixture_.messages().clear();
        QTest::keyClick(items, Qt::Key_Down);
        QCOMPARE(items->currentText(), u"02 纪律"_s);
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::No};
        click(w, u"Command3(0)"_s);
        // The copy panel closes after a copy that succeeds; after the refusal above it stayed open
        // for another choice.
        QVERIFY(!panel->isVisible());
        QCOMPARE(stored(item), QStringList{u"优/-/-/10/1"_s});
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        // The window has reloaded without being reopened: the caption and one row, with the copied
        // grade in the boxes.
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 1), u"优"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"优"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestStandardsWindow)
#include "test_StandardsWindow.moc"
