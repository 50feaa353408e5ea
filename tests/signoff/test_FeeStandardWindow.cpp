/*
 * Drives the fee-standard window with simulated keys and clicks and compares its messages, grids
 * and stored rows with fixed expectations. The usual path through the window is: fill three lists
 * and an amount, open the household picker, tick households, answer the mode question, let the
 * grid be computed, give a reason and save. The helpers at the top of the class perform those
 * steps, and the tests stop, vary or continue the path at different points. They share one
 * fixture, whose session feeds the windows, whose message record holds both queued answers and
 * shown texts, and whose database is prepared again before each case. An answer therefore has to
 * be queued before the click that asks for it.
 */
#include "platform/grid/FlexGrid.h"
#include "signoff/SignoffFind.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/frmKRP收费标准调整签报.h"
#include "signoff/SignoffDrafter.h"
#include "signoff/SignoffInTheArea.h"
#include "support/Drive.h"
#include "support/FigureEntry.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using signoff::frmKRP收费标准调整签报;

// The fee-standard window: households ticked in 阳光花园, their new
// standards computed into the grid, saved and shown again.
class TestFeeStandardWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // An entry of a list picked with the keyboard: Home, then Down to it.
    static void choose(QComboBox* box, int index)
    {
        // Going Home first makes the result independent of the entry that was current. Index 2 is
        // then Home and two Downs, so the window also sees entry 1 become current on the way.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }
    // Estate 阳光花园, fee item 01, house nature 01 and the amount typed.
    void fillEntries(frmKRP收费标准调整签报& w, const QString& amount)
    {
        // The order is the one in which the window demands its entries: estate, item, nature,
        // amount.
        choose(signoffChild<QComboBox>(w, u"Combo1"_s), 0);
        choose(signoffChild<QComboBox>(w, u"Combo2"_s), 0);
        choose(signoffChild<QComboBox>(w, u"Combo5"_s), 0);
        auto* text4 = signoffChild<QLineEdit>(w, u"Text4"_s);
        // Typing adds to what the box holds, so it is emptied first. An empty amount types nothing
        // and leaves the box blank.
        text4->clear();
        QTest::keyClicks(text4, amount);
    }
    // An adjustment of 1.5 for the first house listed, its question answered
    // 是, the reason "cost 5%", saved by Command1.
    void saveAnAdjustment(frmKRP收费标准调整签报& w)
    {
        fillEntries(w, u"1.5"_s);
        w.Command5_Click();
        // The first top-level item is a building, and ticking it ticks its households, so three
        // lines are saved rather than one.
        signoffChild<QTreeWidget>(w, u"TreeView1"_s)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command6"_s), Qt::LeftButton);
        QTest::keyClicks(signoffChild<QPlainTextEdit>(w, u"Text2"_s), u"cost 5%"_s);
        // Drops the recorded mode question, so that callers can take an empty record as proof that
        // the save itself raised no message.
        fixture_.messages().clear();
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
    }
    // Returns one text per data row, holding the asked columns in the asked order joined by '|'. A
    // grid with nothing but its heading row gives an empty list, which the tests use to check that
    // the grid was emptied.
    static QStringList gridRows(frmKRP收费标准调整签报& w, QList<int> cols)
    {
        auto* grid = signoffChild<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QStringList rows;
        // Row 0 holds the headings, so the data begin at 1.
        for (int r = 1; r < grid->rows(); ++r) {
            QStringList cells;
            for (int c : cols)
                cells << grid->textMatrix(r, c);
            rows << cells.join(u'|');
        }
        return rows;
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so a sheet saved by
    // one case is not met by the next.
    void init()
    {
        signoffDrafterCase(fixture_);
        // The areas are chosen for their rounding: at 1.5 the area 85.25 gives 127.875 and 12.5
        // gives 18.75, which differ at each precision. The NULL area makes sure that a household
        // without one is computed as 0 instead of being refused or skipped.
        fixture_.db().exec(u"UPDATE 室表 SET 建筑面积 = 85.25 WHERE S_ID = 101"_s);
        fixture_.db().exec(u"UPDATE 室表 SET 建筑面积 = 12.5 WHERE S_ID = 103"_s);
        fixture_.db().exec(u"UPDATE 室表 SET 建筑面积 = NULL WHERE S_ID = 201"_s);
    }

    // The window opened as its (hidden) menu item opens it and maximised:
    // in a main window of 800×560 its fields give up their side margins and
    // the status tree gives way, so the area does not scroll sideways and
    // the buttons stand in its view (the area scrolled down to them); at the
    // default size the tree keeps its design width.
    void standsAcrossTheArea_data()
    {
        testing::drive::mainWindowSizes();
    }
    void standsAcrossTheArea()
    {
        QFETCH(QSize, size);
        const SignoffInTheArea seen =
            signoffInTheArea(fixture_, u"收费标准调整签报"_s, size,
                             {u"Command8"_s, u"Command1"_s, u"Command9"_s, u"Command14"_s, u"Command10"_s,
                              u"Command2"_s, u"Command11"_s, u"Command3"_s, u"Command4"_s, u"Command5"_s});
        QVERIFY2(seen.problems.isEmpty(), qPrintable(seen.problems.join(u"; "_s)));
        // Narrower windows are left out because there the tree may give up width; from 1024 on it
        // has to have its full 280.
        if (size.width() >= 1024)
            QCOMPARE(seen.treeWidth, 280);
    }

    void pickerRefusals_data()
    {
        // The number is a count, not a choice: 2 means that estate and item are chosen and the
        // nature is the first thing lacking.
        QTest::addColumn<int>("filled");   // entries chosen, in order: estate, item, nature, amount
        QTest::addColumn<QString>("message");
        QTest::newRow("no estate") << 0 << u"请选择管理项目（小区）"_s;
        QTest::newRow("no fee item") << 1 << u"请确定调整的项目"_s;
        QTest::newRow("no house nature") << 2 << u"请确定房屋性质"_s;
        QTest::newRow("amount 0") << 3 << u"请输入调整后的收费标准或单价"_s;
    }
    void pickerRefusals()
    {
        QFETCH(int, filled);
        QFETCH(QString, message);
        frmKRP收费标准调整签报 w(fixture_.session());
        w.show();
        QCOMPARE(signoffChild<QComboBox>(w, u"Combo3"_s)->currentText(), u"元"_s);
        auto* command5 = signoffChild<QPushButton>(w, u"Command5"_s);
        // The button starts disabled and a click on it would do nothing, so the handler is called
        // directly below to reach its own checks.
        QVERIFY(!command5->isEnabled());
        if (filled > 0)
            choose(signoffChild<QComboBox>(w, u"Combo1"_s), 0);
        if (filled > 1)
            choose(signoffChild<QComboBox>(w, u"Combo2"_s), 0);
        if (filled > 2)
            choose(signoffChild<QComboBox>(w, u"Combo5"_s), 0);
        w.Command5_Click();
        // The list must hold exactly one text: the handler stops at the first entry lacking and
        // does not go on to report the later ones.
        QCOMPARE(fixture_.messages().texts(), QStringList{message});
        QVERIFY(!signoffChild<QWidget>(w, u"Picture3"_s)->isVisible());
    }

    void computesTheHouseholds_data()
    {
        QTest::addColumn<bool>("fixed");        // 按固定金额 chosen
        QTest::addColumn<QString>("answer");    // to the mode question
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("precision");     // 元, 角, 分
        QTest::addColumn<QStringList>("rows");  // 地址|新标准|新实收
        // Buildings and rooms are expected in numeric order. Sorted as text, 1001 would come
        // before 101 and building 10 before building 9.
        const QStringList rooms{u"9栋101室"_s, u"9栋102室"_s, u"9栋1001室"_s, u"10栋101室"_s};
        // The new standard and the new amount received are expected to be equal, so one figure per
        // room fills both columns.
        const auto rows = [&](const QStringList& amounts) {
            QStringList out;
            for (int i = 0; i < rooms.size(); ++i)
                out << rooms[i] + u'|' + amounts[i] + u'|' + amounts[i];
            return out;
        };
        // 85.25 × 1.5 = 127.875 becomes 128, 127.9 or 127.88 in the three precisions, and the
        // decimals are padded to the precision, as in 180.0 and 180.00.
        QTest::newRow("area by 元") << false << u"Yes"_s << u"1.5"_s << 0
                                    << rows({u"128"_s, u"19"_s, u"180"_s, u"0"_s});
        QTest::newRow("area by 角") << false << u"Yes"_s << u"1.5"_s << 1
                                    << rows({u"127.9"_s, u"18.8"_s, u"180.0"_s, u"0.0"_s});
        QTest::newRow("area by 分") << false << u"Yes"_s << u"1.5"_s << 2
                                    << rows({u"127.88"_s, u"18.75"_s, u"180.00"_s, u"0.00"_s});
        // Tells rounding half up from rounding half to even: 12.5 × 1 has to become 13, where half
        // to even would give 12.
        QTest::newRow("12.5 at 1 by 元") << false << u"Yes"_s << u"1"_s << 0
                                         << rows({u"85"_s, u"13"_s, u"120"_s, u"0"_s});
        QTest::newRow("fixed 120.5") << true << u"Yes"_s << u"120.5"_s << 2
                                     << rows({u"120.5"_s, u"120.5"_s, u"120.5"_s, u"120.5"_s});
        // The precision here is whole 元, yet 120.5 is expected unchanged: a fixed amount is taken
        // as typed and not rounded.
        QTest::newRow("No switches area to fixed") << false << u"No"_s << u"120.5"_s << 0
                                                   << rows({u"120.5"_s, u"120.5"_s, u"120.5"_s, u"120.5"_s});
        QTest::newRow("No switches fixed to area") << true << u"No"_s << u"1.5"_s << 0
                                                   << rows({u"128"_s, u"19"_s, u"180"_s, u"0"_s});
    }
    void computesTheHouseholds()
    {
        QFETCH(bool, fixed);
        QFETCH(QString, answer);
        QFETCH(QString, amount);
        QFETCH(int, precision);
        QFETCH(QStringList, rows);
        frmKRP收费标准调整签报 w(fixture_.session());
        w.show();
        fillEntries(w, amount);
        // The index is the precision itself: 0 for 元, 1 for 角, 2 for 分.
        signoffChild<QComboBox>(w, u"Combo3"_s)->setCurrentIndex(precision);
        if (fixed)
            signoffChild<QRadioButton>(w, u"Option2"_s)->setChecked(true);
        w.Command5_Click();
        QVERIFY(signoffChild<QWidget>(w, u"Picture3"_s)->isVisible());
        // The grid is still expected to hold just the four homes, with no line for the shop.
        signoffChild<QCheckBox>(w, u"Check1"_s)->click();   // every household, the shop 202 too
        fixture_.messages().answers = {answer == u"Yes"_s ? platform::Answer::Yes : platform::Answer::No};
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command6"_s), Qt::LeftButton);
        const QString mode = fixed ? u"按固定金额"_s : u"按单价*建筑面积"_s;
        // The question names the mode chosen before the answer, even when the answer No then
        // switches to the other one.
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请确认采用"_s + mode + u"方式调整?"_s});
        QVERIFY(!signoffChild<QWidget>(w, u"Picture3"_s)->isVisible());
        QCOMPARE(gridRows(w, {1, 6, 7}), rows);
        // No flips the mode and Yes keeps it. With fixed false and the answer No the right side is
        // true, so Option2 must have become checked.
        QCOMPARE(signoffChild<QRadioButton>(w, u"Option2"_s)->isChecked(), fixed != (answer == u"No"_s));
        const QString today = u"2026/12/12"_s;   // the short date form, whatever the default locale
        // These columns do not depend on the mode, the precision or the new amount, so one
        // expectation serves all data rows. The old figures keep two decimals even where the new
        // ones are whole. The last column shows that the lines follow the room order and not the
        // id: 101, 103, 102, 201.
        QCOMPARE(gridRows(w, {0, 2, 3, 4, 5, 8, 9}),
                 (QStringList{u"1|刘一|100.00|80.00|"_s + today + u"|1001|101"_s,
                              u"2|张三|100.00|100.00|"_s + today + u"|1003|103"_s,
                              u"3|陈二|134.40|134.40|"_s + today + u"|1002|102"_s,
                              u"4|李四|106.50|106.50|"_s + today + u"|1004|201"_s}));
        // Another fee item empties the grid.
        choose(signoffChild<QComboBox>(w, u"Combo2"_s), 2);
        QCOMPARE(gridRows(w, {1}), QStringList());
    }

    // The new standard's box judges every way text goes in by the text it
    // makes: a figure over its selection goes in, 1.2.3 by no way.
    void theAmountBoxJudgesEveryWay()
    {
        frmKRP收费标准调整签报 w(fixture_.session());
        w.show();
        // Keyboard focus goes only to an active window, so the window is waited for and activated
        // before the box is clicked.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        testing::drive::makeActive(&w);
        fillEntries(w, QString());
        auto* amount = signoffChild<QLineEdit>(w, u"Text4"_s);
        QTest::mouseClick(amount, Qt::LeftButton);
        // The helper returns a description of each way that was misjudged, so an empty list is a
        // pass. The callback lets it empty the message record while it works.
        const QStringList wrong = testing::drive::figureBoxMisjudges(
            amount, {u"12.5"_s, u"30.5"_s, u"12.5"_s, u"1.2.3"_s}, [this] { fixture_.messages().clear(); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    }

    void tickingABuildingTicksItsHouseholds()
    {
        frmKRP收费标准调整签报 w(fixture_.session());
        w.show();
        fillEntries(w, u"1.5"_s);
        w.Command5_Click();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        QTreeWidgetItem* building = tree->topLevelItem(0);   // 9栋
        building->setCheckState(0, Qt::Checked);
        // Ticking the parent has to reach its children, while the other building's household below
        // stays as it was.
        for (int i = 0; i < building->childCount(); ++i)
            QCOMPARE(building->child(i)->checkState(0), Qt::Checked);
        QCOMPARE(tree->topLevelItem(1)->child(0)->checkState(0), Qt::Unchecked);
        auto* all = signoffChild<QCheckBox>(w, u"Check1"_s);
        // Check1 works on the households directly. It does not pass through the building nodes,
        // which is why the second building stays unticked while its household is ticked.
        all->click();
        QCOMPARE(tree->topLevelItem(1)->checkState(0), Qt::Unchecked);   // buildings stay
        QCOMPARE(tree->topLevelItem(1)->child(0)->checkState(0), Qt::Checked);
        fixture_.messages().answers = {platform::Answer::Yes};
        // The second click unticks the households again but leaves the first building's own tick,
        // which is then taken off by hand so that nothing in the tree remains ticked.
        all->click();
        building->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command6"_s), Qt::LeftButton);
        // Only the last text is compared, so a mode question recorded before the refusal does not
        // matter.
        QCOMPARE(fixture_.messages().texts().last(), u"请选择业户"_s);
        // A refused choice leaves the picker open, whereas a computed one closes it.
        QVERIFY(signoffChild<QWidget>(w, u"Picture3"_s)->isVisible());
    }

    void savesShowsAndSavesAgain()
    {
        // The adjustment date is stored in the short date form, the same under
        // any default locale.
        const QLocale localeBefore;
        // The British short date puts the day first, so a date written through the default locale
        // would be stored as 12/12/2026 and fail the check below.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // A failed QCOMPARE returns from the function at once. The guard restores the locale on
        // that path too, so later tests do not run under the British one.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(localeBefore); });
        frmKRP收费标准调整签报 w(fixture_.session());
        w.show();
        fillEntries(w, u"1.5"_s);
        w.Command5_Click();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        tree->topLevelItem(0)->setCheckState(0, Qt::Checked);   // 9栋's three rooms
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command6"_s), Qt::LeftButton);
        auto* save = signoffChild<QPushButton>(w, u"Command1"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        // The first save is tried without a reason and has to be refused. The same window is then
        // completed and saved, which shows that the refusal lost nothing.
        QCOMPARE(fixture_.messages().texts().last(), u"事由不能为空"_s);
        signoffChild<QPlainTextEdit>(w, u"Text2"_s)->setPlainText(u"成本上涨"_s);
        fixture_.messages().clear();
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // The sheet has its number only after the save, and the window shows it at once.
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text1"_s)->text(), u"TZ2026-00000011"_s);
        QCOMPARE(signoffChild<QLabel>(w, u"Label1_0"_s)->text(), QString());
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text5"_s)->text(), u"01 物业管理费"_s);
        QVERIFY(signoffChild<QLineEdit>(w, u"Text5"_s)->isVisible());
        // After the save the mode can no longer be changed in the window.
        QVERIFY(!signoffChild<QRadioButton>(w, u"Option1"_s)->isEnabled());
        auto* status = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        // The new sheet is also the current node of the status tree; the later click on
        // currentItem() depends on this.
        QCOMPARE(status->currentItem()->text(0), u"TZ2026-00000011(统一调整标准及实收)"_s);
        // The stored lines follow the grid's order and hold the rounded figures, not 127.875 or
        // 18.75.
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 地址, 标准金额 FROM 签报收费标准情况表 ORDER BY ID"_s),
                 (QStringList{u"9栋101室|128"_s, u"9栋102室|19"_s, u"9栋1001室|180"_s}));
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT DISTINCT 调整日期 FROM 签报收费标准情况表"_s),
                 QStringList{u"2026/12/12"_s});

        // The buttons without action change nothing.
        const QStringList before = signoffReadBack(fixture_.db(), u"SELECT * FROM 签报情况表"_s);
        for (const auto& name : {u"Command14"_s, u"Command9"_s, u"Command4"_s})
            signoffChild<QPushButton>(w, name)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT * FROM 签报情况表"_s), before);

        // Shown again from the status tree, then saved with a new reason.
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command8"_s), Qt::LeftButton);
        // The grid has to be empty here, so that the lines compared next can only have come from
        // the database.
        QCOMPARE(gridRows(w, {1}), QStringList());
        testing::drive::clickNode(status, status->currentItem());
        QCOMPARE(gridRows(w, {0, 1, 6, 7, 8, 9}),
                 (QStringList{u"1|9栋101室|128|128|1001|101"_s, u"2|9栋102室|19|19|1003|103"_s,
                              u"3|9栋1001室|180|180|1002|102"_s}));
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text4"_s)->text(), u"1.5"_s);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text6"_s)->text(), u"01 住宅"_s);
        QVERIFY(save->isEnabled());
        QVERIFY(!signoffChild<QPushButton>(w, u"Command10"_s)->isEnabled());
        signoffChild<QPlainTextEdit>(w, u"Text2"_s)->setPlainText(u"成本上涨，附测算"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // The new reason is found under the same number, so the second save updated the sheet.
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 签报事由 FROM 签报情况表 WHERE 文号字 = 'TZ2026-00000011'"_s),
                 QStringList{u"成本上涨，附测算"_s});
        // Three lines and not six: saving again must not add the lines a second time.
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM 签报收费标准情况表"_s), QStringList{u"3"_s});
    }

    // A saved sheet shown again shows each line's adjustment date: the text
    // the sheet stored as it stands, a date another program stored in the
    // database's date and time form as the runtime shows a date (with its
    // time of day only when it has one).
    void linesShownAgainShowTheirDate_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short date") << QVariant(u"2026/12/12"_s) << u"2026/12/12"_s;
        // A time of midnight counts as no time, so just the date is shown, in the short form.
        QTest::newRow("database form") << QVariant(u"2026-12-14 00:00:00"_s) << u"2026/12/14"_s;
        // The time of day is kept, but its milliseconds are dropped.
        QTest::newRow("with a time") << QVariant(u"2026-12-14 16:30:00.000"_s) << u"2026/12/14 16:30:00"_s;
        QTest::newRow("no date") << QVariant(u"下月起"_s) << u"下月起"_s;
        // This is a date, but without a time part it is not in the database's full form, so it is
        // shown unchanged, hyphens included.
        QTest::newRow("a text of another form") << QVariant(u"2026-12-14"_s) << u"2026-12-14"_s;
        // An empty QVariant is bound as SQL NULL and has to appear as an empty cell.
        QTest::newRow("null") << QVariant() << QString();
    }
    void linesShownAgainShowTheirDate()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        frmKRP收费标准调整签报 w(fixture_.session());
        w.show();
        saveAnAdjustment(w);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // Only the line with the lowest ID is changed. The two others keep the date the window
        // stored and show that one odd value does not affect its neighbours.
        fixture_.db().exec(u"UPDATE 签报收费标准情况表 SET 调整日期 = ? WHERE ID = (SELECT MIN(ID) FROM 签报收费标准情况表)"_s,
                           {stored});
        auto* status = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command8"_s), Qt::LeftButton);
        // Command8 has to clear the grid first; otherwise the dates compared below could be left
        // over from before the update.
        QCOMPARE(gridRows(w, {5}), QStringList());
        testing::drive::clickNode(status, status->currentItem());
        QCOMPARE(gridRows(w, {5}), (QStringList{shown, u"2026/12/12"_s, u"2026/12/12"_s}));
    }

    // The drafter follows his saved adjustment on its route: 李娜 agreed
    // with an opinion, 张伟 has not answered. The progress lists the steps in
    // four columns, 序, 审批人, 审批意见 and 同意; no date is shown.
    void progressShowsOpinionAndAnswerWithoutADate()
    {
        frmKRP收费标准调整签报 w(fixture_.session());
        w.show();
        saveAnAdjustment(w);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        const QString number = signoffChild<QLineEdit>(w, u"Text1"_s)->text();
        QVERIFY(number.startsWith(u"TZ"_s));
        // The route is written straight into the table after the save, because its rows need the
        // number given there. Step 1 carries an opinion, a date and the answer 1; step 2 has NULL
        // for the person and everything he would have answered.
        fixture_.db().exec(u"INSERT INTO 签报流转情况表 (签报文号, 部门编号, 岗位编号, 顺序, 流程序, 审批人, 意见, 日期, 同意)"
                           " VALUES (?, '0102', 'GW003', 1, 1, '李娜', '调整幅度合理，同意', '2026-12-12 09:30:00', 1),"
                           " (?, '01', 'GW001', 2, 2, NULL, NULL, NULL, NULL)"_s,
                           {number, number});
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command11"_s), Qt::LeftButton);
        QVERIFY(signoffChild<QWidget>(w, u"Picture4"_s)->isVisible());
        auto* progress = signoffChild<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QStringList headings;
        // The headings are trimmed because spaces around them do not matter here. Walking over all
        // the columns also proves that there is no fifth one for the date stored with step 1.
        for (int c = 0; c < progress->cols(); ++c)
            headings << progress->textMatrix(0, c).trimmed();
        QCOMPARE(headings, (QStringList{u"序"_s, u"审批人"_s, u"审批意见"_s, u"同意"_s}));
        QStringList rows;
        for (int r = 1; r < progress->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < progress->cols(); ++c)
                cells << progress->textMatrix(r, c);
            rows << cells.join(u'|');
        }
        QCOMPARE(rows.size(), 2);
        // The answer 1 is shown as √, and the person stands in brackets after department and post.
        QCOMPARE(rows.first(), u"1|财务部 经理 (李娜)|调整幅度合理，同意|√"_s);
        // The stored person is NULL, so the name in brackets must be found by other means than
        // that column. The two closing bars are the empty opinion and the empty answer. The middle
        // of the text is left open, so the department's name is not checked.
        QVERIFY2(rows.last().startsWith(u"2|"_s) && rows.last().endsWith(u" 总经理 (张伟)||"_s), qPrintable(rows.last()));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// after it, as the last line does; without that the program would not link.
QUENLOR_GUARDED_TEST_MAIN(TestFeeStandardWindow)
#include "test_FeeStandardWindow.moc"
