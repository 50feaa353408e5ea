#include "contracts/frm合同收付款计划设置.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/focus/SeenMeasure.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/KeysLand.h"
#include "support/TestDb.h"
#include "support/UserKeys.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using contracts::frm合同收付款计划设置;
using contracts::收付款计划参数;

class TestPlanWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    template <typename T> T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    // The demo's elevator contract, a payment contract of 80,000.
    static 收付款计划参数 elevatorContract()
    {
        return {u"HT2024-001"_s, u"阳光花园电梯改造工程合同"_s, u"80000.00"_s, QDate(2026, 11, 1), QDate(2027, 4, 30),
                false};
    }
    void click(QWidget& w, const QString& name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    void show(QWidget& w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTRY_VERIFY(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->textMatrix(0, 2).endsWith(u"日期"_s));
    }
    void clickRow(platform::FlexGrid* grid, int row)
    {
        grid->scrollTo(grid->model()->index(row, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 2)).center());
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        fixture_.loginAs(u"0003"_s, u"李娜"_s, u"0102"_s, QString(), QString());
        fixture_.session().user.CurrentPostCode = u"GW003"_s;
    }

    void changingARowAndSaving()
    {
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        QCOMPARE(w.windowTitle(), u"合同付款计划设置"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(grid->textMatrix(0, 3), u"付款金额"_s);
        QCOMPARE(child<QLabel>(w, u"Label1"_s)->text(), u"HT2024-001 阳光花园电梯改造工程合同"_s);
        clickRow(grid, 2);
        auto* amount = child<QLineEdit>(w, u"Text1"_s);
        QCOMPARE(amount->text(), u"40000"_s);   // the amount as the grid lists it
        amount->clear();
        QTest::keyClicks(amount, u"42000"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text2"_s)->text(), u"42000"_s);   // the open amount follows
        click(w, u"Command1"_s);
        QCOMPARE(grid->textMatrix(2, 3), u"42000"_s);
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"计划保存完成"_s});
        QCOMPARE(fixture_.directly(u"SELECT 付款金额 || '|' || 余额 FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT2024-001'"
                                   " ORDER BY ID"_s),
                 (QStringList{u"24000|4000"_s, u"42000|42000"_s, u"16000|16000"_s}));

        // The paid first row cannot be deleted.
        fixture_.messages().clear();
        clickRow(grid, 1);
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command3"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"该付款计划已有付款记录，不能删除！"_s);
        QCOMPARE(grid->rows(), 4);
    }

    // The open amount follows the amount as the user types it, whatever he
    // types (the save reads the texts): the walks' keys' check takes it for
    // what follows from the typing, not for a key gone into another box.
    void theOpenAmountFollowsWhatIsTyped()
    {
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        const testing::KeysLandCheck keys([this] { return fixture_.messages().shown.size(); });
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* amount = child<QLineEdit>(w, u"Text1"_s);
        auto* open = child<QLineEdit>(w, u"Text2"_s);
        clickRow(grid, 2);
        QCOMPARE(open->text(), u"40000"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QDateEdit>(w, u"DTPicker1"_s)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        testing::drive::typeText(u"b"_s);
        QCOMPARE(amount->text(), u"b"_s);
        QCOMPARE(open->text(), u"b"_s);
        QVERIFY(keys.keysChecked() > 0);
    }

    // "确定" writes the boxes into the row they show: the row a click, a
    // drag or an arrow key chose, or after loading the last row.
    void theBoxesWriteTheRowTheyShow_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("written");
        QTest::newRow("as loaded") << QString() << 3;
        QTest::newRow("click") << u"click 2"_s << 2;
        QTest::newRow("click, then Up") << u"click 2, up"_s << 1;
        QTest::newRow("click, then Down") << u"click 1, down"_s << 2;
        QTest::newRow("drag") << u"drag 3 1"_s << 1;
        QTest::newRow("caption click") << u"click 3, click 0"_s << 3;
    }
    void theBoxesWriteTheRowTheyShow()
    {
        QFETCH(QString, gesture);
        QFETCH(int, written);
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 4);
        QStringList amounts;
        for (int r = 1; r < grid->rows(); ++r)
            amounts << grid->textMatrix(r, 3);
        grid->setFocus();
        for (const QString& step : gesture.split(u", "_s, Qt::SkipEmptyParts)) {
            const QStringList p = step.split(u' ');
            if (p[0] == u"click"_s)
                clickRow(grid, p[1].toInt());
            else if (p[0] == u"drag"_s)
                testing::drive::dragCells(grid, p[1].toInt(), 2, p[2].toInt(), 2);
            else
                QTest::keyClick(grid, p[0] == u"up"_s ? Qt::Key_Up : Qt::Key_Down);
        }
        auto* amount = child<QLineEdit>(w, u"Text1"_s);
        // The same amount: as loaded, the box shows it "#.00" ("16000.00"
        // for the listed "16000").
        QCOMPARE(platform::rt::val(amount->text()), platform::rt::val(amounts[written - 1]));
        amount->clear();
        QTest::keyClicks(amount, u"777"_s);
        click(w, u"Command1"_s);
        amounts[written - 1] = u"777"_s;
        QStringList now;
        for (int r = 1; r < grid->rows(); ++r)
            now << grid->textMatrix(r, 3);
        QCOMPARE(now, amounts);
    }

    // 计划删除 deletes the current row: a row 新增计划 and 计划确定 have
    // just appended stands highlighted as the current one, though the edit
    // boxes show none, and the question names its date; 是 takes it out of
    // the grid, the rows before it as they were, nothing stored changed.
    void deletingTakesTheCurrentRow_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<QStringList>("amounts");   // typed and put in by 计划确定, one row each
        QTest::addColumn<QStringList>("left");      // the amounts the grid lists after the deletion
        QTest::newRow("one row added to a listed plan")
            << u"HT2024-001"_s << QStringList{u"500"_s} << QStringList{u"24000"_s, u"40000"_s, u"16000"_s};
        QTest::newRow("two rows added, the last current")
            << u"HT2024-001"_s << QStringList{u"500"_s, u"600"_s}
            << QStringList{u"24000"_s, u"40000"_s, u"16000"_s, u"500"_s};
        QTest::newRow("the first row of an empty plan") << u"HT2024-002"_s << QStringList{u"700"_s} << QStringList();
    }
    void deletingTakesTheCurrentRow()
    {
        QFETCH(QString, contract);
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, left);
        frm合同收付款计划设置 w(fixture_.session(), {contract, u"合同"_s, u"80000.00"_s, QDate(2026, 11, 1),
                                                     QDate(2027, 4, 30), false});
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        const QString stored = u"SELECT COUNT(*) FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = '%1'"_s.arg(contract);
        const QStringList before = fixture_.directly(stored);
        const auto press = [&](const QString& name) {
            auto* button = child<QPushButton>(w, name);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        };
        if (child<QPushButton>(w, u"Command2"_s)->text() == u"新增计划"_s)
            press(u"Command2"_s);
        for (const QString& amount : amounts) {
            auto* box = child<QLineEdit>(w, u"Text1"_s);
            box->setFocus();
            box->selectAll();
            testing::drive::typeAtFocus(amount);
            press(u"Command1"_s);
        }
        QCOMPARE(grid->row(), grid->rows() - 1);
        QCOMPARE(grid->textMatrix(grid->row(), 3), amounts.constLast());
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        press(u"Command3"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"确定要删除2026-12-13的收/付款计划吗？"_s});
        QStringList listed;
        for (int r = 1; r < grid->rows(); ++r)
            listed << grid->textMatrix(r, 3);
        QCOMPARE(listed, left);
        QCOMPARE(fixture_.directly(stored), before);
    }

    // Rows chosen by the arrows keep the keys on the grid: the next Up
    // chooses the row above, never the year of the date box, and the save
    // stores the dates as they were.
    void arrowsKeepTheKeysOnThePlan()
    {
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 4);
        const QString dates = u"SELECT date(付款日期) FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s;
        const QStringList before = fixture_.directly(dates);
        testing::drive::tabInto(grid);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        QCOMPARE(grid->row(), 3);
        const int column = grid->col();
        for (int row : {2, 1}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
            QCOMPARE(grid->row(), row);
            QCOMPARE(grid->col(), column);
        }
        QCOMPARE(platform::rt::val(child<QLineEdit>(w, u"Text1"_s)->text()), platform::rt::val(grid->textMatrix(1, 3)));
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"计划保存完成"_s});
        QCOMPARE(fixture_.directly(dates), before);
    }

    void generatingEqualAmounts()
    {
        frm合同收付款计划设置 w(fixture_.session(), {u"HT2024-002"_s, u"翠湖苑保洁服务合同"_s, u"36000.00"_s,
                                                     QDate(2027, 1, 1), QDate(2027, 12, 31), false});
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 1);
        QCOMPARE(child<QPushButton>(w, u"Command2"_s)->text(), u"取消新增"_s);   // an empty plan starts adding
        click(w, u"Command5"_s);
        QVERIFY(child<QWidget>(w, u"Picture1"_s)->isVisible());
        QCOMPARE(child<QLineEdit>(w, u"Text8"_s)->text(), u"36000.00"_s);
        QTest::mouseClick(child<QRadioButton>(w, u"Option4(0)"_s), Qt::LeftButton);
        auto* count = child<QLineEdit>(w, u"Text4"_s);
        count->clear();
        QTest::keyClicks(count, u"4"_s);
        click(w, u"Command6"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(grid->rows(), 5);
        QCOMPARE(grid->textMatrix(1, 2), u"2027-01-25"_s);
        QCOMPARE(grid->textMatrix(4, 3), u"9000.00"_s);
        QVERIFY(!child<QWidget>(w, u"Picture1"_s)->isVisible());
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT2024-002'"_s),
                 QStringList{u"4"_s});
    }

    // 自动生成计划 opens the panel with its boxes at their height at once,
    // and its first box takes the keys, in view: the panel pushes the
    // buttons under it, the one clicked too, out of sight.
    void thePanelOpensInView()
    {
        frm合同收付款计划设置 w(fixture_.session(), {u"HT2024-002"_s, u"翠湖苑保洁服务合同"_s, u"36000.00"_s,
                                                     QDate(2027, 1, 1), QDate(2027, 12, 31), false});
        show(w);
        click(w, u"Command5"_s);
        for (const QString& name : {u"Text8"_s, u"Text4"_s, u"Text7"_s, u"Text9"_s, u"Text6"_s, u"Text5"_s}) {
            auto* box = child<QLineEdit>(w, name);
            QVERIFY2(box->height() >= box->minimumSizeHint().height(),
                     qPrintable(u"%1 stands %2 px high"_s.arg(name).arg(box->height())));
        }
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        auto* total = child<QLineEdit>(w, u"Text8"_s);
        QCOMPARE(QApplication::focusWidget(), total);
        QVERIFY(platform::seesWork(total));
        QTest::keyClicks(total, u"30000"_s);
        QCOMPARE(total->text(), u"30000"_s);   // the amount shown is typed over
    }

    // 生成计划 refuses what the panel's boxes do not make a plan of: the
    // checks of a box come with the information icon and the program file's
    // name and put the focus back into that box; the date check (for the
    // control nodes too) and the node checks are OK boxes with the program
    // title; a failing period method carries the information icon and the
    // program file's name. Nothing is generated.
    void generatingRefusals_data()
    {
        QTest::addColumn<QString>("steps");   // the method's radio button, then box=text, item=n, from=date
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("information");
        QTest::addColumn<QString>("focus");
        QTest::newRow("count left empty") << u"Option4(0), Text4="_s << u"请输入整数！"_s << true << u"Text4"_s;
        QTest::newRow("nodes before 1990") << u"Option4(2), Option1(3), item=0, Text9=100, from=1989-12-31"_s
                                           << u"起始日期或终止日期非法，请输入正确的日期值"_s << false << QString();
        QTest::newRow("no node chosen") << u"Option4(2), Option1(3), Text9=100"_s << u"请选择控制节点（至少选一个）"_s
                                        << false << QString();
        QTest::newRow("periods ending before they start")
            << u"Option4(2), from=2028-01-01"_s << u"起始日期晚于终止日期，无法生成计划"_s << true << QString();
        QTest::newRow("no amount each time") << u"Option4(3), Text5="_s << u"请输入计划每次金额"_s << true << u"Text5"_s;
        QTest::newRow("no count") << u"Option4(3), Text5=100, Text6=0"_s << u"请输入计划次数"_s << true << u"Text6"_s;
        QTest::newRow("a count past 64 bits") << u"Option4(0), Text4=99999999999999999999"_s << u"请输入整数！"_s << true
                                              << u"Text4"_s;
        QTest::newRow("more instalments than the grid takes")
            << u"Option4(0), Text4=10001"_s << u"请输入整数！"_s << true << u"Text4"_s;
        QTest::newRow("a long-term count past 64 bits")
            << u"Option4(3), Text5=100, Text6=99999999999999999999"_s << u"请输入计划次数"_s << true << u"Text6"_s;
        QTest::newRow("yearly past the year 9999")
            << u"Option4(3), Option1(5), Text5=100, Text6=7975"_s << u"请输入计划次数"_s << true << u"Text6"_s;
        // Amounts of money have whole cents: an instalment of 12000.005
        // could never be paid.
        QTest::newRow("a long-term amount past the cents")
            << u"Option4(3), Text5=12000.005, Text6=2"_s << u"金额最多两位小数，请核对"_s << true << u"Text5"_s;
        QTest::newRow("a total past the cents")
            << u"Option4(0), Text8=36000.005, Text4=4"_s << u"金额最多两位小数，请核对"_s << false << QString();
    }
    void generatingRefusals()
    {
        QFETCH(QString, steps);
        QFETCH(QString, message);
        QFETCH(bool, information);
        QFETCH(QString, focus);
        fixture_.db().exec(u"INSERT INTO 合同履行计划表 (合同编号, 阶段, 时间节点) VALUES ('HT2024-002', '进场', '2027-03-01'),"
                           " ('HT2024-002', '验收', '2027-09-01')"_s);
        收付款计划参数 p{u"HT2024-002"_s, u"翠湖苑保洁服务合同"_s, u"36000.00"_s, QDate(2027, 1, 1), QDate(2027, 12, 31), false};
        for (const QString& step : steps.split(u", "_s))
            if (step.startsWith(u"from="_s))
                p.起始日期 = QDate::fromString(step.mid(5), Qt::ISODate);
        frm合同收付款计划设置 w(fixture_.session(), p);
        show(w);
        click(w, u"Command5"_s);
        QVERIFY(child<QWidget>(w, u"Picture1"_s)->isVisible());
        for (const QString& step : steps.split(u", "_s)) {
            if (step.startsWith(u"Option"_s)) {
                auto* option = child<QRadioButton>(w, step);   // on its indicator: a wide button takes no click at its centre
                QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
                QVERIFY(option->isChecked());
            } else if (step.startsWith(u"item="_s)) {
                auto* list = child<QListWidget>(w, u"List1"_s);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(step.mid(5).toInt())).center());
            } else if (!step.startsWith(u"from="_s)) {
                auto* box = child<QLineEdit>(w, step.section(u'=', 0, 0));
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, step.section(u'=', 1));
            }
        }
        fixture_.messages().clear();
        click(w, u"Command6"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{message});
        const platform::Message& shown = fixture_.messages().shown.constFirst();
        QVERIFY(shown.icon == (information ? platform::Icon::Information : platform::Icon::None));
        QVERIFY(shown.buttons == platform::Buttons::Ok);
        QCOMPARE(shown.title, information ? platform::programFileTitle() : platform::programTitle());
        if (!focus.isEmpty()) {
            auto* box = child<QLineEdit>(w, focus);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
            QCOMPARE(box->selectedText(), box->text());
        }
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), 1);
        QVERIFY(child<QWidget>(w, u"Picture1"_s)->isVisible());
    }

    // The grid lists each date and amount as text in the default form,
    // whatever the locale: "2027/3/31" and "40000", not "40000.00"; the
    // amount box shows the last row's amount "#.00".
    void theGridListsTheDefaultTexts()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        QLocale::setDefault(before);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QStringList rows;
        for (int r = 1; r < grid->rows(); ++r)
            rows << QStringList{grid->textMatrix(r, 2), grid->textMatrix(r, 3), grid->textMatrix(r, 4)}.join(u'|');
        QCOMPARE(rows, (QStringList{u"2026/11/15|24000|4000"_s, u"2027/3/31|40000|40000"_s, u"2027/5/31|16000|16000"_s}));
        QCOMPARE(child<QLineEdit>(w, u"Text1"_s)->text(), u"16000.00"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text2"_s)->text(), u"16000"_s);

        // Saved and listed again, the plan reads the same.
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"计划保存完成"_s});
        QCOMPARE(fixture_.directly(u"SELECT substr(付款日期, 1, 10) || '|' || 付款金额 || '|' || 余额 FROM 合同付款计划表"
                                   " WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s),
                 (QStringList{u"2026-11-15|24000|4000"_s, u"2027-03-31|40000|40000"_s, u"2027-05-31|16000|16000"_s}));
    }

    // An amount with a third decimal is refused when it is put into the
    // grid, in the amount box or the open amount box; nothing changes and
    // nothing is saved.
    void aThirdDecimalIsRefusedAtEntry_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("amount") << u"Text1"_s;
        QTest::newRow("open amount") << u"Text2"_s;
    }
    void aThirdDecimalIsRefusedAtEntry()
    {
        QFETCH(QString, box);
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        click(w, u"Command2"_s);   // adding
        auto* amount = child<QLineEdit>(w, u"Text1"_s);
        QTest::keyClicks(amount, box == u"Text1"_s ? u"12000.005"_s : u"12000"_s);
        if (box == u"Text2"_s) {
            auto* open = child<QLineEdit>(w, u"Text2"_s);
            open->selectAll();
            QTest::keyClicks(open, u"12000.005"_s);
        }
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"金额最多两位小数，请核对"_s});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(w, box)));
        QCOMPARE(grid->rows(), 4);
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 合同付款计划表 NOT INDEXED WHERE 合同编号 COLLATE BINARY = 'HT2024-001'"_s),
                 QStringList{u"3"_s});

        // Two decimals go in and are saved as typed.
        child<QLineEdit>(w, box)->selectAll();
        QTest::keyClicks(child<QLineEdit>(w, box), u"12000.01"_s);
        click(w, u"Command1"_s);
        QCOMPARE(grid->rows(), 5);
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"计划保存完成"_s);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 付款金额) || '|' || printf('%.2f', 余额) FROM 合同付款计划表"
                                   " WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID DESC LIMIT 1"_s),
                 QStringList{box == u"Text1"_s ? u"12000.01|12000.01"_s : u"12000.00|12000.01"_s});
    }

    // An instalment typed with full-width digits (as an input method gives
    // them) is saved as the figure it writes; one below 0 is refused with
    // the save's own message and nothing is saved.
    void anInstalmentTypedIsReadAsAFigure_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");   // empty: saved
        QTest::newRow("full-width") << u"１２０００．５"_s << QString();
        QTest::newRow("below 0") << u"-100"_s << u"第4行的付款金额“-100”不是有效的金额，计划未保存。"_s;
        QTest::newRow("full-width below 0") << u"－１００"_s << u"第4行的付款金额“－１００”不是有效的金额，计划未保存。"_s;
    }
    void anInstalmentTypedIsReadAsAFigure()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        click(w, u"Command2"_s);   // adding
        auto* amount = child<QLineEdit>(w, u"Text1"_s);
        amount->setFocus();
        testing::drive::type(amount, typed);
        click(w, u"Command1"_s);
        QCOMPARE(grid->rows(), 5);
        const QString plan = u"SELECT group_concat(printf('%.2f', 付款金额), '|') FROM (SELECT 付款金额 FROM 合同付款计划表"
                             " NOT INDEXED WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID)"_s;
        const QStringList before = fixture_.directly(plan);
        fixture_.messages().clear();
        click(w, u"Command8"_s);
        if (!refusal.isEmpty()) {
            QCOMPARE(fixture_.messages().texts(), QStringList{refusal});
            QCOMPARE(fixture_.directly(plan), before);
            return;
        }
        QCOMPARE(fixture_.messages().texts(), QStringList{u"计划保存完成"_s});
        QCOMPARE(fixture_.directly(plan), QStringList{before.value(0) + u"|12000.50"_s});
    }

    // A row an older client stored with a third decimal is read as stored:
    // the plan saves with it unchanged while another row changes, and its
    // figures stay to the last digit. Only what is typed is refused.
    void storedFiguresSaveAsStored()
    {
        QCOMPARE(fixture_.db().exec(u"UPDATE 合同付款计划表 SET 付款金额 = 24000.125, 余额 = 4000.125"
                                    " WHERE 合同编号 = 'HT2024-001' AND 付款金额 = 24000"_s),
                 1);
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(1, 3), u"24000.125"_s);
        clickRow(grid, 2);
        auto* amount = child<QLineEdit>(w, u"Text1"_s);
        amount->selectAll();
        QTest::keyClicks(amount, u"42000"_s);
        click(w, u"Command1"_s);
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"计划保存完成"_s});
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 付款金额) || '|' || printf('%.4f', 余额) FROM 合同付款计划表"
                                   " WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s),
                 (QStringList{u"24000.1250|4000.1250"_s, u"42000.0000|42000.0000"_s, u"16000.0000|16000.0000"_s}));

        // Saved again unchanged, and then with the stored row's amount typed
        // again with its third decimal: that one is refused at entry.
        fixture_.messages().clear();
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"计划保存完成"_s});
        clickRow(grid, 1);
        amount->selectAll();
        QTest::keyClicks(amount, u"24000.1250"_s);
        fixture_.messages().clear();
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"金额最多两位小数，请核对"_s});
        QCOMPARE(grid->textMatrix(1, 3), u"24000.125"_s);
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 付款金额) || '|' || printf('%.4f', 余额) FROM 合同付款计划表"
                                   " WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID LIMIT 1"_s),
                 QStringList{u"24000.1250|4000.1250"_s});
    }

    // A stored row shown in the boxes and put back with 计划确定 unchanged
    // keeps its figures: no refusal of a fourth decimal the user never
    // typed, and 计划保存 writes them back as stored.
    void aStoredRowPutBackUnchangedKeepsItsFigures_data()
    {
        QTest::addColumn<QString>("amount");    // 付款金额 set in the file
        QTest::addColumn<QString>("balance");   // 余额
        QTest::addColumn<QString>("stored");    // the row as the file holds it
        QTest::newRow("open amount of four decimals") << u"24000"_s << u"4000.1234"_s << u"24000.0000|4000.1234"_s;
        QTest::newRow("both of four decimals") << u"24000.1234"_s << u"4000.1234"_s << u"24000.1234|4000.1234"_s;
    }
    void aStoredRowPutBackUnchangedKeepsItsFigures()
    {
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        QCOMPARE(fixture_.db().exec(u"UPDATE 合同付款计划表 SET 付款金额 = %1, 余额 = %2"
                                    " WHERE 合同编号 = 'HT2024-001' AND 付款金额 = 24000"_s.arg(amount, balance)),
                 1);
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        const QString plan = u"SELECT printf('%.4f', 付款金额) || '|' || printf('%.4f', 余额) FROM 合同付款计划表 NOT INDEXED"
                             " WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s;
        const QStringList before = fixture_.directly(plan);
        clickRow(grid, 1);
        QCOMPARE(child<QLineEdit>(w, u"Text1"_s)->text(), amount);
        QCOMPARE(child<QLineEdit>(w, u"Text2"_s)->text(), balance);
        fixture_.messages().clear();
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(grid->textMatrix(1, 3) + u'|' + grid->textMatrix(1, 4), amount + u'|' + balance);
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"计划保存完成"_s});
        QCOMPARE(fixture_.directly(plan), before);
        QTEST(before.value(0), "stored");
    }

    // The figures a row was listed with are saved as stored while the user
    // leaves them, even where the edit box would read their text otherwise
    // (a stored figure of four decimals, one below 0); a figure typed is
    // saved as typed, an open amount cleared is saved as Null, and a text
    // that is no amount is refused by the save, naming its row.
    void figuresAsListedOrAsTyped_data()
    {
        QTest::addColumn<QString>("amount");    // typed into the second row's amount box; empty: left
        QTest::addColumn<QString>("balance");   // typed into its open amount box; "-": left as the amount sets it
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("stored");
        // Payments posted on the second row before it is listed, each taken
        // off its open amount by the engine's arithmetic; empty: none.
        QTest::addColumn<QString>("posted");
        const QString first = u"24000.1234|-0.5000"_s, last = u"16000.0000|16000.0000"_s;
        QTest::newRow("open amount from postings cleared")
            << u"40000"_s << QString() << QString() << QStringList{first, u"40000.0000|null"_s, last}
            << u"39899.90, 0.20"_s;
        QTest::newRow("left") << QString() << u"-"_s << QString()
                              << QStringList{first, u"40000.0000|40000.0000"_s, last} << QString();
        QTest::newRow("amount typed") << u"41000.5"_s << u"-"_s << QString()
                                      << QStringList{first, u"41000.5000|41000.5000"_s, last} << QString();
        QTest::newRow("open amount typed") << u"40000"_s << u"39000.01"_s << QString()
                                           << QStringList{first, u"40000.0000|39000.0100"_s, last} << QString();
        QTest::newRow("open amount cleared") << u"40000"_s << QString() << QString()
                                             << QStringList{first, u"40000.0000|null"_s, last} << QString();
        QTest::newRow("no amount") << u"四万"_s << u"-"_s << u"第2行的付款金额“四万”不是有效的金额，计划未保存。"_s
                                   << QStringList{u"24000.1234|-0.5000"_s, u"40000.0000|40000.0000"_s, last} << QString();
    }
    void figuresAsListedOrAsTyped()
    {
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        QFETCH(QString, refusal);
        QFETCH(QString, posted);
        QCOMPARE(fixture_.db().exec(u"UPDATE 合同付款计划表 SET 付款金额 = 24000.1234, 余额 = -0.5"
                                    " WHERE 合同编号 = 'HT2024-001' AND 付款金额 = 24000"_s),
                 1);
        for (const QString& payment : posted.split(u", "_s, Qt::SkipEmptyParts))
            QCOMPARE(fixture_.db().exec(u"UPDATE 合同付款计划表 SET 余额 = 余额 - ?"
                                        " WHERE 合同编号 = 'HT2024-001' AND 付款金额 = 40000"_s,
                                        {platform::Money::fromText(payment).toValue()}),
                     1);
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(1, 3) + u'|' + grid->textMatrix(1, 4), u"24000.1234|-0.5"_s);
        if (!amount.isEmpty()) {
            clickRow(grid, 2);
            auto* box = child<QLineEdit>(w, u"Text1"_s);
            box->setFocus();
            box->selectAll();
            testing::drive::type(box, amount);
            if (balance != u"-"_s) {
                auto* open = child<QLineEdit>(w, u"Text2"_s);
                open->setFocus();
                open->selectAll();
                QTest::keyClick(open, Qt::Key_Delete);
                testing::drive::type(open, balance);
            }
            click(w, u"Command1"_s);
            QCOMPARE(grid->textMatrix(2, 3), amount);
        }
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{refusal.isEmpty() ? u"计划保存完成"_s : refusal});
        QTEST(fixture_.directly(u"SELECT printf('%.4f', 付款金额) || '|' || CASE WHEN 余额 IS NULL THEN 'null' ELSE printf('%.4f', 余额) END"
                                " FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s),
              "stored");
    }

    // Amounts typed into the generation panel are read whole, thousands
    // commas included.
    void generatedFromTypedAmounts()
    {
        frm合同收付款计划设置 w(fixture_.session(), {u"HT2024-002"_s, u"翠湖苑保洁服务合同"_s, u"36000.00"_s,
                                                     QDate(2027, 1, 1), QDate(2027, 12, 31), false});
        show(w);
        click(w, u"Command5"_s);
        auto* option = child<QRadioButton>(w, u"Option4(3)"_s);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        for (const auto& [name, typed] : {std::pair{u"Text5"_s, u"3,000.50"_s}, std::pair{u"Text6"_s, u"2"_s}}) {
            auto* box = child<QLineEdit>(w, name);
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        click(w, u"Command6"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.directly(u"SELECT 付款金额 || '|' || 余额 FROM 合同付款计划表 NOT INDEXED"
                                   " WHERE 合同编号 COLLATE BINARY = 'HT2024-002' ORDER BY ID"_s),
                 (QStringList{u"3000.5|3000.5"_s, u"3000.5|3000.5"_s}));
    }

    // 计划保存 with a row another station deleted meanwhile says so, keeps
    // nothing of the save (the other rows' changes and the new row roll
    // back) and does not report completion; the grid keeps what was typed.
    void savingARowDeletedMeanwhile()
    {
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 4);
        clickRow(grid, 2);
        auto* amount = child<QLineEdit>(w, u"Text1"_s);
        amount->selectAll();
        QTest::keyClicks(amount, u"42000"_s);
        click(w, u"Command1"_s);
        click(w, u"Command2"_s);   // adding a row
        QTest::keyClicks(amount, u"500"_s);
        click(w, u"Command1"_s);
        QCOMPARE(grid->rows(), 5);

        const auto other = fixture_.otherStation();
        QCOMPARE(other->db().exec(u"DELETE FROM 合同付款计划表 WHERE 合同编号 = 'HT2024-001' AND 付款金额 = 16000"_s), 1);
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"第3行的计划已不存在，计划未保存，请重新打开。"_s});
        QCOMPARE(fixture_.directly(u"SELECT 付款金额 || '|' || 余额 FROM 合同付款计划表 NOT INDEXED"
                                   " WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s),
                 (QStringList{u"24000|4000"_s, u"40000|40000"_s}));
        QCOMPARE(grid->textMatrix(2, 3), u"42000"_s);
        QCOMPARE(grid->textMatrix(4, 6), QString());   // the new row got no key
    }

    // The demo's third instalment (16000, no payment made on it) with its
    // 付款日期 as another program wrote it into the shared table, in a form
    // the client reads no date in; "" for Null.
    void storeUnreadDate(const QString& stored)
    {
        QCOMPARE(fixture_.otherStation()->db().exec(
                     u"UPDATE 合同付款计划表 SET 付款日期 = ? WHERE 合同编号 = 'HT2024-001' AND 付款金额 = 16000"_s, {stored}),
                 1);
    }
    // 付款日期 and 付款金额 of the contract's rows as stored, by ID: a date
    // by its day, a text that holds none whole, Null as "".
    QStringList storedPlan()
    {
        return fixture_.directly(u"SELECT ifnull(date(付款日期), ifnull(付款日期, '')) || '|' || 付款金额"
                                 " FROM 合同付款计划表 NOT INDEXED"
                                 " WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s);
    }
    // The grid row that lists an amount.
    static int rowListing(platform::FlexGrid* grid, const QString& amount)
    {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 3) == amount)
                return r;
        return -1;
    }
    // Types a new amount for the grid row shown in the boxes and puts it
    // back with 确定.
    void retypeAmount(QWidget& w, platform::FlexGrid* grid, int row, const QString& amount)
    {
        clickRow(grid, row);
        auto* box = child<QLineEdit>(w, u"Text1"_s);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, amount);
        click(w, u"Command1"_s);
    }

    // The plan with an instalment whose date the client reads none in lists
    // it with no date, and the user's work on the plan goes through: 计划保存
    // after another row's amount changed keeps the stored text; the row's
    // own amount changed and put back takes the date the box shows, as the
    // grid then lists it; 删除 of the row deletes it.
    void aDateTheClientReadsNoneInLetsThePlanBeSaved_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("action");
        for (const QString& stored : {u"2026年12月3日"_s, u"3/12/2026 下午"_s, u"N/A"_s, u""_s})
            for (const QString& action : {u"another row"_s, u"the row"_s, u"delete"_s})
                QTest::addRow("%s, %s", stored.isEmpty() ? "empty text" : qPrintable(stored), qPrintable(action))
                    << stored << action;
    }
    void aDateTheClientReadsNoneInLetsThePlanBeSaved()
    {
        if (fixture_.onServer())
            QSKIP("the server keeps a date, not the text it was given");
        QFETCH(QString, stored);
        QFETCH(QString, action);
        storeUnreadDate(stored);
        QStringList plan = storedPlan();
        QCOMPARE(plan.value(2), stored + u"|16000"_s);
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 4);
        const int unread = rowListing(grid, u"16000"_s);
        QVERIFY(unread > 0);
        QCOMPARE(grid->textMatrix(unread, 2), QString());
        if (action == u"delete"_s) {
            clickRow(grid, unread);
            fixture_.messages().answers = {platform::Answer::Yes};
            click(w, u"Command3"_s);
            QCOMPARE(fixture_.messages().texts(), QStringList{u"确定要删除的收/付款计划吗？"_s});
            QCOMPARE(grid->rows(), 3);
            plan.removeAt(2);
            QCOMPARE(storedPlan(), plan);
            return;
        }
        if (action == u"another row"_s) {
            retypeAmount(w, grid, rowListing(grid, u"40000"_s), u"42000"_s);
            plan[1] = plan[1].section(u'|', 0, 0) + u"|42000"_s;
        } else {
            retypeAmount(w, grid, unread, u"17000"_s);
            const QDate shown = platform::rt::toDate(grid->textMatrix(unread, 2)).date();
            QVERIFY(shown.isValid());
            plan[2] = platform::rt::format(shown, platform::rt::forms::dashDate) + u"|17000"_s;
        }
        click(w, u"Command8"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"计划保存完成"_s});
        QCOMPARE(storedPlan(), plan);
    }

    // Another station changes the instalment whose date the client reads
    // none in after the plan listed it: its date (to another text, to a
    // date, to Null) or its amount. 计划保存 and 删除 are refused with the
    // other station's words, and nothing of them is stored.
    void aDateTheClientReadsNoneInStillGuardsThePlan_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QVariant>("value");
        for (const QString& action : {u"save"_s, u"delete"_s}) {
            const QByteArray a = action.toUtf8();
            QTest::addRow("%s, another text", a.constData()) << action << u"付款日期"_s << QVariant(u"待定"_s);
            QTest::addRow("%s, a date", a.constData()) << action << u"付款日期"_s
                                                        << QVariant(u"2026-12-03 00:00:00.000"_s);
            QTest::addRow("%s, emptied", a.constData()) << action << u"付款日期"_s
                                                         << QVariant(QMetaType::fromType<QString>());
            QTest::addRow("%s, the amount", a.constData()) << action << u"付款金额"_s << QVariant(16500);
        }
    }
    void aDateTheClientReadsNoneInStillGuardsThePlan()
    {
        if (fixture_.onServer())
            QSKIP("the server keeps a date, not the text it was given");
        QFETCH(QString, action);
        QFETCH(QString, change);
        QFETCH(QVariant, value);
        storeUnreadDate(u"N/A"_s);
        frm合同收付款计划设置 w(fixture_.session(), elevatorContract());
        show(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        const int unread = rowListing(grid, u"16000"_s);
        QVERIFY(unread > 0);
        QCOMPARE(grid->textMatrix(unread, 2), QString());
        const auto other = fixture_.otherStation();
        QCOMPARE(other->db().exec(u"UPDATE 合同付款计划表 SET %1 = ? WHERE 合同编号 = 'HT2024-001' AND ID = ?"_s.arg(change),
                                  {value, grid->textMatrix(unread, 6).toLongLong()}),
                 1);
        const QStringList theirs = storedPlan();
        if (action == u"delete"_s) {
            clickRow(grid, unread);
            fixture_.messages().answers = {platform::Answer::Yes};
            click(w, u"Command3"_s);
            QCOMPARE(grid->rows(), 4);
        } else {
            retypeAmount(w, grid, rowListing(grid, u"40000"_s), u"42000"_s);
            click(w, u"Command8"_s);
        }
        QCOMPARE(fixture_.messages().texts().value(action == u"delete"_s ? 1 : 0), platform::changedByAnotherStation());
        QCOMPARE(storedPlan(), theirs);
    }

    // Shown modally over the countersigning window as its 付款计划 shows it:
    // Esc in the generation panel cancels the panel as its 取消 does, and Esc
    // in the plan closes the window as 关闭 does, storing nothing.
    void escCancelsThePanelThenClosesTheWindow()
    {
        const QStringList stored = fixture_.directly(
            u"SELECT 付款金额 FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s);
        QWidget opener;
        opener.resize(900, 650);
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
        auto* w = new frm合同收付款计划设置(fixture_.session(), elevatorContract(), &opener);
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QWidget> alive = w;
        bool panelShown = false, panelCancelled = false, stillOpen = false, closedByEsc = false;
        QTimer::singleShot(0, this, [&] {
            auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
            click(*w, u"Command5"_s);   // 自动生成计划
            QWidget* panel = child<QWidget>(*w, u"Picture1"_s);
            panelShown = panel->isVisible();
            auto* total = child<QLineEdit>(*w, u"Text8"_s);
            QTest::mouseClick(total, Qt::LeftButton);
            QTest::keyClick(total, Qt::Key_Escape);
            panelCancelled = !panel->isVisible();
            stillOpen = w->isVisible();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(1, 2)).center());
            QTest::keyClick(grid, Qt::Key_Escape);
            closedByEsc = !alive || !alive->isVisible();
            if (alive && alive->isVisible())
                alive->close();   // the wait ends either way
        });
        platform::showAndWait(w);
        QVERIFY(panelShown);
        QVERIFY(panelCancelled);
        QVERIFY(stillOpen);
        QVERIFY(closedByEsc);
        QCOMPARE(fixture_.directly(
                     u"SELECT 付款金额 FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s),
                 stored);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestPlanWindow)
#include "test_PlanWindow.moc"
