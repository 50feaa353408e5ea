#include "platform/core/AppError.h"
#include "platform/focus/ChildWindow.h"
#include "platform/grid/FlexGrid.h"
#include "signoff/SignoffDrafter.h"
#include "signoff/TypedSignoffCase.h"
#include "signoff/frmKRP减免签报.h"
#include "signoff/frmKRP收费标准调整签报.h"
#include "signoff/frm业户更名签报.h"
#include "signoff/typed/frmKRP产权变更签报.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
namespace drive = testing::drive;
using drive::boxOver;
using drive::leaveAndComeBack;
using drive::makeActive;

namespace {

const QString sixteenDigits = u"9999999999999999"_s;
const QString overflowBox = u"错误号：6\r\n错误描述：溢出"_s;

// Picks a list entry with the keyboard, as a user without the mouse does.
void pickWithKeys(QComboBox* box, int index)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

void clickNode(QTreeWidget* tree, const QString& text)
{
    tree->expandAll();
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        qFatal("no node %s", qPrintable(text));
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
}

// Steps a date box's month down with the arrow key, `months` times.
void monthsBack(QDateEdit* picker, int months)
{
    picker->setFocus();
    picker->setCurrentSection(QDateTimeEdit::MonthSection);
    for (int i = 0; i < months; ++i)
        QTest::keyClick(picker, Qt::Key_Down);
}

} // namespace

// Amounts beyond what an amount holds, typed into the sign-off windows, and
// the windows' Activate on the client's MDI frame.
class TestSignoffAmounts : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Every table a sign-off save writes, counted past the client.
    QStringList written()
    {
        QStringList counts;
        for (const char* table : {"签报情况表", "签报减免信息", "签报更名信息", "签报收费标准情况表", "签报业主表",
                                  "签报原收费标准情况表", "签报新收费标准情况表", "签报流转情况表", "签报附件情况表"})
            counts += fixture_.directly(u"SELECT COUNT(*) FROM "_s + QString::fromUtf8(table) + u" NOT INDEXED"_s);
        return counts;
    }

    // 刘一's one-off waiver of 01 from September to December, reason typed.
    void newOneOffWaiver(QWidget& w)
    {
        drive::click(w, u"Command8"_s);
        pickWithKeys(drive::child<QComboBox>(w, u"Combo1"_s), 0);
        clickNode(drive::child<QTreeWidget>(w, u"TreeView1"_s), u"101室  [刘一]"_s);
        drive::type(drive::child<QPlainTextEdit>(w, u"Text1"_s), u"业户长期出差"_s);
        pickWithKeys(drive::child<QComboBox>(w, u"Combo3"_s), 0);
        monthsBack(drive::child<QDateEdit>(w, u"DTPicker5"_s), 3);
    }

    // The amount box of each window, with what leads up to it; answers the
    // box to type into and the save button.
    std::pair<QLineEdit*, QString> prepare(const QString& window, QWidget& w)
    {
        if (window == u"waiver one-off"_s) {
            newOneOffWaiver(w);
            return {drive::child<QLineEdit>(w, u"Text11"_s), u"Command1"_s};
        }
        if (window == u"fee standard"_s) {
            // The households computed at 1.5, then the amount typed anew.
            pickWithKeys(drive::child<QComboBox>(w, u"Combo1"_s), 0);
            pickWithKeys(drive::child<QComboBox>(w, u"Combo2"_s), 0);
            pickWithKeys(drive::child<QComboBox>(w, u"Combo5"_s), 0);
            auto* amount = drive::child<QLineEdit>(w, u"Text4"_s);
            amount->selectAll();
            QTest::keyClicks(amount, u"1.5"_s);
            drive::click(w, u"Command5"_s);
            auto* tree = drive::child<QTreeWidget>(w, u"TreeView1"_s);
            tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
            fixture_.messages().answers = {platform::Answer::Yes};
            drive::click(w, u"Command6"_s);
            drive::type(drive::child<QPlainTextEdit>(w, u"Text2"_s), u"成本上涨"_s);
            amount->selectAll();
            return {amount, u"Command1"_s};
        }
        // The property-rights change: a room, the new household and one
        // row of new standards, its actual amount typed last.
        pickWithKeys(drive::child<QComboBox>(w, u"Combo1"_s), 0);
        clickNode(drive::child<QTreeWidget>(w, u"TreeView1"_s), u"101室 李四"_s);
        drive::type(drive::child<QPlainTextEdit>(w, u"Text1"_s), u"产权转让"_s);
        drive::type(drive::child<QLineEdit>(w, u"Text4"_s), u"周八"_s);
        auto* items = drive::child<QComboBox>(w, u"Combo5"_s);
        auto* amount = drive::child<QLineEdit>(w, u"Text2"_s);
        drive::clickCell(drive::child<platform::FlexGrid>(w, u"MSFlexGrid1"_s), 1, 1);
        QTest::keyClick(items, Qt::Key_Down);
        QTest::keyClick(items, Qt::Key_Return);
        QTest::keyClicks(amount, u"12"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        return {amount, u"Command1"_s};
    }

private slots:
    void init()
    {
        signoffDrafterCase(fixture_);
        fixture_.messages().clear();
    }

    void anAmountBeyondTheRangeIsRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typed");
        QTest::newRow("waiver one-off 实收金额") << u"waiver one-off"_s << sixteenDigits;
        QTest::newRow("fee standard 调整后金额") << u"fee standard"_s << sixteenDigits;
        QTest::newRow("property rights 实收金额") << u"property rights"_s << sixteenDigits;
        // Within an amount's range, but beyond what the embedded database
        // keeps to the cent: it would read back as ...9844.
        QTest::newRow("waiver one-off, 14 digits and cents") << u"waiver one-off"_s << u"99999999999999.99"_s;
        QTest::newRow("fee standard, 14 digits and cents") << u"fee standard"_s << u"99999999999999.99"_s;
    }
    void anAmountBeyondTheRangeIsRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, typed);
        if (window == u"property rights"_s)
            typedSignoffCase(fixture_);
        platform::ChildWindow* w = nullptr;
        if (window == u"waiver one-off"_s)
            w = new signoff::frmKRP减免签报(fixture_.session());
        else if (window == u"fee standard"_s)
            w = new signoff::frmKRP收费标准调整签报(fixture_.session());
        else
            w = new signoff::typed::frmKRP产权变更签报(fixture_.session());
        QPointer<QWidget> alive(w);
        w->show();
        const auto [box, save] = prepare(window, *w);
        const QStringList before = written();

        QTest::keyClicks(box, typed);
        fixture_.messages().clear();
        drive::click(*w, save);

        QCOMPARE(fixture_.messages().texts(), QStringList{overflowBox});
        QCOMPARE(written(), before);
        QVERIFY(alive && w->isVisible());   // the program and the window go on
        delete alive.data();
    }

    // A negative 实收金额 pasted past the key filter is refused with the
    // box's own message, nothing written; a figure of the box is stored.
    void aNegativePaidAmountIsRefused()
    {
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        const auto [box, save] = prepare(u"waiver one-off"_s, w);
        const QStringList before = written();
        box->setFocus();
        box->selectAll();
        box->insert(u"-100"_s);   // pasted
        fixture_.messages().clear();
        drive::click(w, save);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"只能输入数字和小数点"_s});
        QCOMPARE(written(), before);
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(box));

        box->selectAll();
        box->insert(u"100"_s);
        fixture_.messages().clear();
        drive::click(w, save);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 应收金额) FROM 签报减免信息 NOT INDEXED"
                                   " WHERE ID = (SELECT MAX(ID) FROM 签报减免信息)"_s),
                 QStringList{u"100.00"_s});
    }

    // 实收金额 typed with full-width digits and point, as an input method
    // types them, goes in as the digits they are and is stored so.
    void aPaidAmountTypedFullWidthIsStored()
    {
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        const auto [box, save] = prepare(u"waiver one-off"_s, w);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        fixture_.messages().clear();
        drive::type(box, u"１００．５"_s);
        QCOMPARE(box->text(), u"100.5"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        drive::click(w, save);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 应收金额) FROM 签报减免信息 NOT INDEXED"
                                   " WHERE ID = (SELECT MAX(ID) FROM 签报减免信息)"_s),
                 QStringList{u"100.50"_s});
    }

    // A negative new standard pasted past the amount editor's key filter is
    // refused with the filter's message; nothing is written.
    void aNegativeNewStandardIsRefused()
    {
        typedSignoffCase(fixture_);
        signoff::typed::frmKRP产权变更签报 w(fixture_.session());
        w.show();
        const auto [box, save] = prepare(u"property rights"_s, w);
        box->insert(u"-15"_s);   // pasted
        const QStringList before = written();
        fixture_.messages().clear();
        drive::click(w, save);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"只能输入数字和小数点"_s});
        QCOMPARE(written(), before);
    }

    // The property-rights change saves the room's old standards as they are
    // stored, whatever their size: the limit of what may be typed is for
    // the new standards.
    void theOldStandardsAreSavedAsStored()
    {
        typedSignoffCase(fixture_);
        QVERIFY(fixture_.db().exec(u"UPDATE WYDJ SET BZ = 600000000000 WHERE Histroy = 0"_s) > 0);
        signoff::typed::frmKRP产权变更签报 w(fixture_.session());
        w.show();
        const auto [box, save] = prepare(u"property rights"_s, w);
        QTest::keyClicks(box, u"15"_s);   // the new actual amount
        fixture_.messages().clear();
        drive::click(w, save);
        QVERIFY(!fixture_.messages().texts().contains(overflowBox));
        QCOMPARE(fixture_.directly(u"SELECT DISTINCT printf('%.2f', 标准金额) FROM 签报原收费标准情况表 NOT INDEXED"
                                   " WHERE 签报业主表ID = (SELECT MAX(ID) FROM 签报业主表)"_s),
                 QStringList{u"600000000000.00"_s});
    }

    // On the client's MDI frame: going to another program and back, or a
    // message box closing, is no switch and leaves what was typed; a switch
    // from another child window runs the window's Activate.
    void typedValuesStayUntilTheUserSwitches()
    {
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.resize(1400, 900);
        main.show();
        makeActive(&main);
        auto* waiver = new signoff::frmKRP减免签报(fixture_.session());
        auto* rename = new signoff::frm业户更名签报(fixture_.session());
        QMdiSubWindow* waiverFrame = platform::showInFront(area, waiver);
        QMdiSubWindow* renameFrame = platform::showInFront(area, rename);

        // A new rename with its drafting date typed back to 2026-10-12.
        drive::click(*rename, u"Command1"_s);
        pickWithKeys(drive::child<QComboBox>(*rename, u"Combo1"_s), 0);
        clickNode(drive::child<QTreeWidget>(*rename, u"TreeView1"_s), u"1001室  [陈二]"_s);
        auto* drafted = drive::child<QDateEdit>(*rename, u"DTPicker2"_s);
        monthsBack(drafted, 2);
        QCOMPARE(drafted->date(), QDate(2026, 10, 12));

        // A new one-off waiver from September, with 100 paid.
        area->setActiveSubWindow(waiverFrame);
        newOneOffWaiver(*waiver);
        QTest::keyClicks(drive::child<QLineEdit>(*waiver, u"Text11"_s), u"100"_s);
        auto* from = drive::child<QDateEdit>(*waiver, u"DTPicker5"_s);
        auto* due = drive::child<QLineEdit>(*waiver, u"Text12"_s);
        auto* waived = drive::child<QLineEdit>(*waiver, u"Text10"_s);
        QCOMPARE(from->date(), QDate(2026, 9, 12));
        QCOMPARE(due->text(), u"320.00"_s);
        QCOMPARE(waived->text(), u"220.00"_s);

        leaveAndComeBack(&main);
        boxOver(waiver);
        QCOMPARE(area->activeSubWindow(), waiverFrame);
        QCOMPARE(from->date(), QDate(2026, 9, 12));
        QCOMPARE(due->text(), u"320.00"_s);
        QCOMPARE(waived->text(), u"220.00"_s);

        area->setActiveSubWindow(renameFrame);
        QCOMPARE(drafted->date(), QDate(2026, 12, 12));   // a switch: Activate sets today
        monthsBack(drafted, 2);
        leaveAndComeBack(&main);
        boxOver(rename);
        QCOMPARE(area->activeSubWindow(), renameFrame);
        QCOMPARE(drafted->date(), QDate(2026, 10, 12));

        // Back to the waiver: the new sheet keeps what was drafted on it,
        // and 确定 stores that waiver.
        area->setActiveSubWindow(waiverFrame);
        QCOMPARE(area->activeSubWindow(), waiverFrame);
        QCOMPARE(from->date(), QDate(2026, 9, 12));
        QCOMPARE(drive::child<QDateEdit>(*waiver, u"DTPicker4"_s)->date(), QDate(2026, 12, 12));
        QCOMPARE(due->text(), u"320.00"_s);
        QCOMPARE(waived->text(), u"220.00"_s);
        drive::click(*waiver, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        const QString number = drive::child<QLineEdit>(*waiver, u"Text3"_s)->text();
        QVERIFY(!number.isEmpty());
        QCOMPARE(fixture_.directly(u"SELECT 文号 || '|' || substr(减免开始日期, 1, 10) || '|' || substr(减免结束日期, 1, 10) || '|'"
                                   " || printf('%.2f', OLD应收金额) || '|' || printf('%.2f', 应收金额) || '|'"
                                   " || printf('%.2f', 减免金额) FROM 签报减免信息"
                                   " WHERE ID = (SELECT MAX(ID) FROM 签报减免信息)"_s),
                 QStringList{number + u"|2026-09-01|2026-12-01|320.00|100.00|220.00"_s});
    }

    // What the fee-standard window saves reads back to the cent, a pasted
    // amount read whole; a fixed amount with a third decimal is refused, and
    // so is a paste that is no figure of the box's digits and point.
    void theFeeStandardStoresTheAmountTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // "" when refused
        QTest::addColumn<QString>("message");
        QTest::newRow("thousands comma") << u"1,234.56"_s << u"1234.56"_s << QString();
        QTest::newRow("a third decimal") << u"12.345"_s << QString() << u"金额最多两位小数，请核对"_s;
        QTest::newRow("a fifth decimal") << u"12.00001"_s << QString() << u"金额最多两位小数，请核对"_s;
        QTest::newRow("below 0") << u"-12"_s << QString() << u"只能输入数字和小数点"_s;
        QTest::newRow("a word") << u"约12"_s << QString() << u"只能输入数字和小数点"_s;
    }
    void theFeeStandardStoresTheAmountTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        signoff::frmKRP收费标准调整签报 w(fixture_.session());
        w.show();
        pickWithKeys(drive::child<QComboBox>(w, u"Combo1"_s), 0);
        pickWithKeys(drive::child<QComboBox>(w, u"Combo2"_s), 0);
        pickWithKeys(drive::child<QComboBox>(w, u"Combo5"_s), 0);
        QTest::mouseClick(drive::child<QRadioButton>(w, u"Option2"_s), Qt::LeftButton);   // 按固定金额
        auto* amount = drive::child<QLineEdit>(w, u"Text4"_s);
        amount->selectAll();
        QTest::keyClicks(amount, u"12"_s);
        drive::click(w, u"Command5"_s);
        drive::child<QTreeWidget>(w, u"TreeView1"_s)->topLevelItem(0)->setCheckState(0, Qt::Checked);
        fixture_.messages().answers = {platform::Answer::Yes};
        drive::click(w, u"Command6"_s);
        drive::type(drive::child<QPlainTextEdit>(w, u"Text2"_s), u"成本上涨"_s);
        amount->selectAll();
        amount->insert(typed);   // pasted
        const QStringList before = written();
        fixture_.messages().clear();
        drive::click(w, u"Command1"_s);
        if (stored.isEmpty()) {
            QCOMPARE(fixture_.messages().texts(), QStringList{message});
            QCOMPARE(written(), before);
            return;
        }
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(fixture_.directly(u"SELECT 签报类型 || '|' || 用户代号 || '|' || printf('%.4f', 调整金额) FROM 签报情况表"
                                   " WHERE ID = (SELECT MAX(ID) FROM 签报情况表)"_s),
                 QStringList{u"收费标准调整签报|0009|"_s + stored + u"00"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSignoffAmounts)
#include "test_SignoffAmounts.moc"
