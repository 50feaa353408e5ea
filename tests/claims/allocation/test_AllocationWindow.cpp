#include "claims/allocation/AllocationPayeeBook.h"
#include "claims/allocation/AllocationSharePanel.h"
#include "claims/allocation/AllocationSheetPanel.h"
#include "claims/ClaimWindows.h"
#include "claims/allocation/frm费用分摊.h"
#include "claims/accounts/frm财务科目浏览.h"
#include "platform/AsRead.h"
#include "platform/ErrorDisplay.h"
#include "platform/FlexGrid.h"
#include "platform/Messages.h"
#include "platform/Money.h"
#include "common/DepartmentTree.h"
#include "platform/ChildWindow.h"
#include "shell/MDIForm1.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

Q_DECLARE_METATYPE(platform::Answer)

// 刘洋 (0004, GW008) of 财务部 with the demo sheets 2026-0102-000001 to -000004.
class TestAllocationWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    template <typename T> static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("missing %s", qPrintable(name));
        return c;
    }
    QString one(const QString& sql) { return fixture_.directly(sql).value(0); }
    static QTreeWidgetItem* entry(QTreeWidget* list, const QString& number)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == u"K"_s + number)
                return list->topLevelItem(i);
        return nullptr;
    }
    static void addDepartment(AllocationSheetPanel* p, const QString& code)
    {
        p->Frame5->TreeView1_DblClick(p->Frame5->TreeView1->itemByKey(u"$"_s + code));
    }
    static void typeShare(AllocationSheetPanel* p, int row, const QString& share)
    {
        p->Frame5->MSFlexGrid2_Click(row, 2);
        p->Frame5->Text1->setText(share);
        p->Frame5->Text1_Enter();   // to the amount
        p->Frame5->Text1_Enter();   // on to the next row
    }

    // The window at the given size with the demo's sheet 2026-0102-000001
    // opened from its list; null when the window never showed.
    // A new sheet shown and split by percentage, paid the given way, with
    // its account, purpose and basis filled in.
    static AllocationSheetPanel* startPercentageSheet(frm费用分摊& w, int payment)
    {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        w.Form_Activate();
        child<QPushButton>(w, u"Command1"_s)->click();
        AllocationSheetPanel* p = w.sheetPanel();
        p->Combo2->setCurrentIndex(1);   // by percentage
        p->Combo2_Click();
        p->Option3[payment]->click();
        p->setAccount(u"660201"_s, u"办公费"_s);
        p->Text17->setText(u"复印机租赁"_s);
        p->Text2->setText(u"按使用量"_s);
        return p;
    }
    AllocationSheetPanel* openDemoSheet(frm费用分摊& w, int width, int height)
    {
        w.resize(width, height);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        testing::drive::clickNode(list, entry(list, u"2026-0102-000001"_s), true);   // opens the sheet
        return w.sheetPanel();
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        fixture_.db().setEmbeddedNow([] { return QDateTime(QDate(2026, 12, 10), QTime(9, 30)); });   // the server's clock
        fixture_.loginAs(u"0004"_s, u"刘洋"_s, u"0102"_s, u"财务部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW008"_s;
    }

    void registered()
    {
        registerWindows(fixture_.session());
        QVERIFY(fixture_.session().windows().has(u"frm费用分摊"_s));
        QVERIFY(fixture_.session().windows().has(u"frm财务科目浏览"_s));
    }

    void statusBarKeepsTheClock()
    {
        frm费用分摊 w(fixture_.session());
        QStringList panels;
        for (int i = 1; i <= 7; ++i)
            panels << child<QLabel>(w, u"StatusBar1(%1)"_s.arg(i))->text();
        QCOMPARE(panels, (QStringList{u"部门"_s, u" 财务部"_s, u"岗位"_s, u" "_s + fixture_.session().user.CurrentPostName,
                                      QString(), u"2026/12/10"_s, u"09:30"_s}));
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 31, 2)));
        QTRY_COMPARE(child<QLabel>(w, u"StatusBar1(7)"_s)->text(), u"09:31"_s);
    }

    void enterSaveSubmit()
    {
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        QCOMPARE(list->topLevelItemCount(), 2);
        auto* claimants = child<QComboBox>(w, u"Combo3"_s);
        QVERIFY(claimants->findText(u"陈静[工程部-经理]"_s) >= 0);

        child<QPushButton>(w, u"Command1"_s)->click();
        AllocationSheetPanel* p = w.sheetPanel();
        QVERIFY(!p->isHidden());
        QCOMPARE(p->Label5->text(), u"2026-12-10"_s);
        p->Combo2->setCurrentIndex(1);
        p->Combo2_Click();
        QCOMPARE(p->Frame5->MSFlexGrid2->textMatrix(0, 2), u"分摊比例(%)"_s);
        p->Option3[2]->click();
        p->Combo4->setCurrentIndex(p->Combo4->findText(u"办公费"_s));
        p->setAccount(u"660201"_s, u"办公费"_s);
        p->Text17->setText(u"复印机租赁"_s);
        p->Text15->setText(u"1000"_s);
        p->Text2->setText(u"按使用量"_s);
        addDepartment(p, u"0104"_s);
        addDepartment(p, u"0105"_s);
        addDepartment(p, u"0104"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"您选择的部门在列表中已存在！"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->rows(), 3);
        typeShare(p, 1, u"60"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->textMatrix(1, 3), u"600.00"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->row(), 2);   // the editor moved on
        typeShare(p, 2, u"40"_s);
        QVERIFY(p->Frame5->Text1->isHidden());
        QCOMPARE(p->Frame5->Text3->text(), u"1000.00"_s);

        child<QPushButton>(w, u"Command2"_s)->click();
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(list->topLevelItemCount(), 3);
        QVERIFY(entry(list, u"2026-0102-000005"_s)->isSelected());
        QVERIFY(entry(list, u"2026-0102-000005"_s)->text(0).endsWith(u"【未提交】"_s));
        QVERIFY(child<QPushButton>(w, u"Command8"_s)->isEnabled());
        QCOMPARE(one(u"SELECT group_concat(部门编号 || ':' || 分摊比例 || ':' || 分摊金额) FROM 分摊单明细表"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 u"0104:60:600,0105:40:400"_s);

        fixture_.messages().clear();
        child<QPushButton>(w, u"Command8"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"审批提交成功!"_s});
        QCOMPARE(one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s), u"审核中"_s);
        auto* trail = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(trail->rows(), 2);
        QCOMPARE(trail->textMatrix(1, 1), u"财务部"_s);
        QCOMPARE(trail->textMatrix(1, 2), u"李娜"_s);
        QVERIFY(!child<QPushButton>(w, u"Command2"_s)->isEnabled());
    }

    // 票据数量 goes into a 32-bit column: a count it cannot hold is refused
    // with the box's message, in any payment mode, and nothing is written.
    void billCountTheColumnHolds_data()
    {
        QTest::addColumn<int>("payment");   // 0 现金, 2 内部结算
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("stored");   // empty: refused
        QTest::newRow("the largest") << 2 << u"2147483647"_s << u"2147483647"_s;
        QTest::newRow("the smallest") << 2 << u"-2147483648"_s << u"-2147483648"_s;
        QTest::newRow("one past") << 2 << u"2147483648"_s << QString();
        QTest::newRow("past 64 bits") << 2 << u"99999999999999999999"_s << QString();
        QTest::newRow("an exponent") << 2 << u"1e19"_s << QString();
        QTest::newRow("cash, past 64 bits") << 0 << u"99999999999999999999"_s << QString();
        QTest::newRow("a thousands comma") << 2 << u"1,000"_s << QString();   // would be kept as 1
        QTest::newRow("cash, a thousands comma") << 0 << u"1,000"_s << QString();
        QTest::newRow("a fraction") << 2 << u"2.5"_s << QString();
        QTest::newRow("full-width") << 2 << u"１２"_s << u"12"_s;   // as an input method types it
        QTest::newRow("cash, full-width") << 0 << u"３"_s << u"3"_s;
    }
    void billCountTheColumnHolds()
    {
        QFETCH(int, payment);
        QFETCH(QString, count);
        QFETCH(QString, stored);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, payment);
        QVERIFY(p);
        p->Text15->setText(u"1000"_s);
        if (payment == 0) {
            p->Combo1->setCurrentIndex(0);   // 发票
            p->Text11->setText(u"FP-1"_s);
        }
        auto* box = child<QLineEdit>(w, u"Text14"_s);
        box->setFocus();
        testing::drive::type(box, count);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"100"_s);
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};   // no card: go on without one
        child<QPushButton>(w, u"Command2"_s)->click();
        if (!stored.isEmpty()) {
            QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
            QCOMPARE(one(u"SELECT 票据数量 FROM 分摊单表 NOT INDEXED WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                     stored);
            return;
        }
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入整数！"_s});
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QCOMPARE(p->Label3->text(), QString());
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
    }

    // 金额 is stored as typed: thousands commas read whole, through the
    // shares too; a third decimal is refused and nothing is written.
    void amountStoredAsTyped_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("stored");   // 金额 and the share's amount; empty: refused
        QTest::newRow("thousands comma") << u"1,234.50"_s << u"1234.5 1234.5"_s;
        QTest::newRow("plain") << u"1234.5"_s << u"1234.5 1234.5"_s;
        QTest::newRow("a third decimal") << u"1234.505"_s << QString();
        QTest::newRow("full-width") << u"１，２３４．５０"_s << u"1234.5 1234.5"_s;
    }
    void amountStoredAsTyped()
    {
        QFETCH(QString, amount);
        QFETCH(QString, stored);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        auto* box = child<QLineEdit>(w, u"Text15"_s);
        box->setFocus();
        testing::drive::type(box, amount);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"100"_s);
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        fixture_.messages().clear();
        child<QPushButton>(w, u"Command2"_s)->click();
        if (stored.isEmpty()) {
            QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
            QCOMPARE(p->Label3->text(), QString());
            QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
            return;
        }
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(one(u"SELECT h.金额 || ' ' || d.分摊金额 FROM 分摊单表 h JOIN 分摊单明细表 d"
                     " ON d.分摊单编号 = h.分摊单编号 COLLATE BINARY WHERE h.分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 stored);
    }

    // 数量 and 单价 typed as an input method gives them read as the digits
    // they are; a text that is no number is refused with the sheet's
    // message, the box gets the focus and nothing is stored as 0.
    void quantityAndPriceReadAsTyped_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("refusedIn");   // the box refused; empty: stored
        QTest::addColumn<QString>("stored");      // 数量, 单价, 金额
        QTest::newRow("full-width") << u"１２"_s << u"２．５"_s << QString() << u"12|2.5|30"_s;
        QTest::newRow("thousands") << u"1,000"_s << u"2"_s << QString() << u"1000|2|2000"_s;
        QTest::newRow("yen sign") << u"4"_s << u"¥12"_s << u"Text22"_s << QString();
        QTest::newRow("about") << u"约10"_s << u"3"_s << u"Text21"_s << QString();
    }
    void quantityAndPriceReadAsTyped()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, refusedIn);
        QFETCH(QString, stored);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        for (const auto& [name, typed] : {std::pair{u"Text21"_s, quantity}, std::pair{u"Text22"_s, price}}) {
            auto* box = child<QLineEdit>(w, name);
            box->setFocus();
            testing::drive::type(box, typed);   // keys with their text, full-width ones too
        }
        if (refusedIn.isEmpty())
            QCOMPARE(p->Text15->text(), stored.section(u'|', 2) + u".00"_s);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"100"_s);
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        fixture_.messages().clear();
        child<QPushButton>(w, u"Command2"_s)->click();
        if (!refusedIn.isEmpty()) {
            QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入数字！"_s});
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(w, refusedIn)));
            QCOMPARE(p->Label3->text(), QString());
            QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
            return;
        }
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(one(u"SELECT 数量 || '|' || 单价 || '|' || 金额 FROM 分摊单表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 stored);
    }

    // A share typed into the open editor, confirmed with Enter or left there
    // when 保存 is clicked, is what the sheet stores; one that is no number
    // is refused with the box's message (at Enter and at the save alike),
    // never stored as a share of 0.
    void shareTypedIntoTheOpenEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("stored");   // empty: refused
        QTest::newRow("Enter") << u"100"_s << true << u"0104:100:1000"_s;
        QTest::newRow("left in the editor") << u"100"_s << false << u"0104:100:1000"_s;
        QTest::newRow("full-width, left in the editor") << u"１００"_s << false << u"0104:100:1000"_s;
        QTest::newRow("about, Enter") << u"约100"_s << true << QString();
        QTest::newRow("yen sign, left in the editor") << u"¥100"_s << false << QString();
    }
    void shareTypedIntoTheOpenEditor()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, stored);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        p->Text15->setFocus();
        testing::drive::type(p->Text15, u"1000"_s);
        addDepartment(p, u"0104"_s);
        auto* shares = p->Frame5->MSFlexGrid2;
        testing::drive::clickCell(shares, 1, 2);
        QLineEdit* editor = p->Frame5->Text1;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        testing::drive::type(editor, typed);
        fixture_.messages().clear();
        if (enter) {
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(fixture_.messages().texts(), stored.isEmpty() ? QStringList{u"请输入数字！"_s} : QStringList());
            fixture_.messages().clear();
        }
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        if (stored.isEmpty()) {
            QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入数字！"_s});
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->text(), typed);
            QCOMPARE(shares->textMatrix(1, 2), QString());
            QCOMPARE(p->Label3->text(), QString());
            QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
            return;
        }
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(one(u"SELECT group_concat(部门编号 || ':' || 分摊比例 || ':' || 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 stored);
    }

    // A share typed into the open editor stays there while the grid is
    // scrolled (the scroll bar dragged): the editor goes along with its
    // cell, and the next action takes its text.
    void aScrolledGridKeepsTheTypedShare()
    {
        // A department with a long name, as the company's departments may
        // have: its column widens past the grid, which then scrolls.
        fixture_.db().exec(u"UPDATE 职能部门new SET 职能部门名称 = '工程部房屋本体及共用设施设备维修养护中心'"
                           " WHERE 职能部门编号 = '0104'"_s);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 800, 560);   // 0104 60%, 0105 40% of 1000
        QVERIFY(p);
        auto* shares = p->Frame5->MSFlexGrid2;
        testing::drive::clickCell(shares, 1, 2);
        QLineEdit* editor = p->Frame5->Text1;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::type(editor, u"70"_s);
        auto* across = shares->horizontalScrollBar();
        QVERIFY(across->maximum() > 0);
        across->setValue(across->maximum());
        QVERIFY(editor->isVisibleTo(&w));
        QCOMPARE(editor->text(), u"70"_s);
        QCOMPARE(editor->geometry(), shares->visualRect(shares->gridModel()->index(1, 2)));
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);   // 保存: 70% and 40% are not the whole
        QCOMPARE(fixture_.messages().texts(), QStringList{u"分摊金额合计与被分摊金额不符，请核对"_s});
        QCOMPARE(shares->textMatrix(1, 2), u"70"_s);
        QCOMPARE(shares->textMatrix(1, 3), u"700.00"_s);
        QCOMPARE(one(u"SELECT group_concat(部门编号 || ':' || 分摊比例, ',') FROM 分摊单明细表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 u"0104:60,0105:40"_s);
    }

    // Down out of the share editor takes the share and moves to the next
    // row, the keys staying on the grid (not on the total beside it): the
    // next digits open that row's share with them.
    void downFromAShareKeepsTheKeysOnTheGrid()
    {
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);   // 0104 60%, 0105 40% of 1000
        QVERIFY(p);
        testing::drive::makeActive(&w);
        auto* shares = p->Frame5->MSFlexGrid2;
        QLineEdit* editor = p->Frame5->Text1;
        testing::drive::clickCell(shares, 1, 2);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"40"_s);
        testing::drive::keyAtFocus(Qt::Key_Down);
        QCOMPARE(shares->row(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(shares));
        testing::drive::typeAtFocus(u"6"_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->geometry(), shares->visualRect(shares->gridModel()->index(2, 2)));
        testing::drive::typeAtFocus(u"0"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(shares->textMatrix(1, 2) + u'|' + shares->textMatrix(2, 2), u"40|60"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(fixture_.directly(u"SELECT 部门编号 || ':' || printf('%g', 分摊比例) || ':' || printf('%.2f', 分摊金额)"
                                   " FROM 分摊单明细表 NOT INDEXED WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"
                                   " ORDER BY ID"_s),
                 (QStringList{u"0104:40:400.00"_s, u"0105:60:600.00"_s}));
    }

    // A figure the share editor refuses, left in it, stops only what saves:
    // 保存 and Tab show the editor's message and keep it there with the
    // focus; 退出 closes the window and the sheet's × hides the sheet,
    // dropping the figure. Nothing is stored.
    void aRefusedShareStopsOnlyTheSave_data()
    {
        QTest::addColumn<QString>("action");   // a control's name, or "Tab"
        QTest::addColumn<bool>("refused");
        QTest::newRow("退出") << u"Command7"_s << false;
        QTest::newRow("the sheet's ×") << u"Image1"_s << false;
        QTest::newRow("保存") << u"Command2"_s << true;
        QTest::newRow("Tab") << u"Tab"_s << true;
    }
    void aRefusedShareStopsOnlyTheSave()
    {
        QFETCH(QString, action);
        QFETCH(bool, refused);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        testing::drive::makeActive(&w);
        auto* shares = p->Frame5->MSFlexGrid2;
        QLineEdit* editor = p->Frame5->Text1;
        testing::drive::clickCell(shares, 1, 3);   // 分摊金额
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"12.555"_s);
        const QString stored = u"SELECT group_concat(a, ',') FROM (SELECT 部门编号 || ':' || printf('%g', 分摊比例)"
                               " || ':' || printf('%.2f', 分摊金额) AS a FROM 分摊单明细表 NOT INDEXED"
                               " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID)"_s;
        QCOMPARE(one(stored), u"0104:60:600.00,0105:40:400.00"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        if (action == u"Tab"_s)
            testing::drive::keyAtFocus(Qt::Key_Tab);
        else
            QTest::mouseClick(child<QAbstractButton>(w, action), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), refused ? QStringList{platform::amountTexts::twoDecimals} : QStringList());
        QCOMPARE(one(stored), u"0104:60:600.00,0105:40:400.00"_s);
        if (refused) {
            QVERIFY(p->isVisible());
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->text(), u"12.555"_s);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        } else if (action == u"Command7"_s) {
            QVERIFY(!w.isVisible());
        } else {
            QVERIFY(w.isVisible());
            QVERIFY(p->isHidden());
        }
    }

    // A press that leaves the window where it is takes a share typed into
    // the open editor, as any other press does: a click or a right click on
    // the empty part of the sheet list, a right click on 退出 or on the
    // sheet's ×. The sheet stays open and 保存 stores the share.
    void aPressThatDoesNotLeaveTakesTheShare_data()
    {
        QTest::addColumn<QString>("pressed");   // a control's name
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("the empty part of the sheet list") << u"TreeView2"_s << Qt::LeftButton;
        QTest::newRow("a right click on the empty part of the sheet list") << u"TreeView2"_s << Qt::RightButton;
        QTest::newRow("a right click on 退出") << u"Command7"_s << Qt::RightButton;
        QTest::newRow("a right click on the sheet's ×") << u"Image1"_s << Qt::RightButton;
    }
    void aPressThatDoesNotLeaveTakesTheShare()
    {
        QFETCH(QString, pressed);
        QFETCH(Qt::MouseButton, button);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        testing::drive::makeActive(&w);
        p->Text15->setFocus();
        testing::drive::type(p->Text15, u"500"_s);
        addDepartment(p, u"0104"_s);
        auto* shares = p->Frame5->MSFlexGrid2;
        testing::drive::clickCell(shares, 1, 2);
        QLineEdit* editor = p->Frame5->Text1;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        testing::drive::type(editor, u"100"_s);
        fixture_.messages().clear();
        if (pressed == u"TreeView2"_s) {
            auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
            const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
            const QPoint below(last.center().x(), last.bottom() + 12);
            QVERIFY(below.y() < list->viewport()->height());
            QVERIFY(!list->indexAt(below).isValid());
            QTest::mouseClick(list->viewport(), button, {}, below);
        } else {
            QWidget* control = child<QWidget>(w, pressed);
            QTest::mouseClick(control, button, {}, control->rect().center());
        }
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QVERIFY(p->isVisible());
        QCOMPARE(shares->textMatrix(1, 2), u"100"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);   // 保存
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(one(u"SELECT group_concat(部门编号 || ':' || 分摊比例 || ':' || 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s),
                 u"0104:100:500"_s);
    }

    // Ctrl+F4 in the main window closes the allocation window as its
    // frame's close box does, a figure the share editor refuses left in it:
    // no message, nothing stored.
    void ctrlF4ClosesOverARefusedShare()
    {
        registerWindows(fixture_.session());
        shell::MDIForm1 main(fixture_.session());
        main.onEndProgram = [] {};
        QVERIFY(testing::drive::showAt(main, 1024, 700));
        testing::drive::makeActive(&main);
        QPointer<platform::ChildWindow> opened = main.openWindow(u"费用分摊"_s);
        auto* w = dynamic_cast<frm费用分摊*>(opened.data());
        QVERIFY(w);
        QTRY_VERIFY(main.mdiArea()->activeSubWindow() && main.mdiArea()->activeSubWindow()->widget() == w);
        auto* list = child<QTreeWidget>(*w, u"TreeView2"_s);
        QTRY_VERIFY(entry(list, u"2026-0102-000001"_s));
        testing::drive::clickNode(list, entry(list, u"2026-0102-000001"_s), true);   // opens the sheet
        AllocationSheetPanel* p = w->sheetPanel();
        QVERIFY(p && p->isVisible());
        auto* shares = p->Frame5->MSFlexGrid2;
        QLineEdit* editor = p->Frame5->Text1;
        testing::drive::clickCell(shares, 1, 3);   // 分摊金额
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        editor->selectAll();
        testing::drive::typeAtFocus(u"12.555"_s);
        fixture_.messages().clear();
        testing::drive::keyAtFocus(Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(opened.isNull());
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(fixture_.directly(u"SELECT 部门编号 || ':' || printf('%.2f', 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                                   " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"0104:600.00"_s, u"0105:400.00"_s}));
    }

    // A stored sheet's figures are read as stored, not through the limit of
    // what may be typed: a sheet of shares past what the embedded file keeps
    // exactly opens without a word and saves with its figures unchanged.
    void storedSharesReadAsStored()
    {
        fixture_.db().exec(u"UPDATE 分摊单表 SET 金额 = 1000000000000 WHERE 分摊单编号 = '2026-0102-000001'"_s);
        fixture_.db().exec(u"UPDATE 分摊单明细表 SET 分摊金额 = 分摊比例 * 10000000000"
                           " WHERE 分摊单编号 = '2026-0102-000001'"_s);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        QCOMPARE(p->Text15->text(), u"1000000000000.00"_s);
        QCOMPARE(p->Frame5->Text3->text(), u"1000000000000.00"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        p->Text2->setText(u"按使用面积分摊（复核）"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        child<QPushButton>(w, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT printf('%.2f', 金额) || '|' || 分摊说明 FROM 分摊单表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 u"1000000000000.00|按使用面积分摊（复核）"_s);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                                   " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY 分摊金额 DESC"_s),
                 (QStringList{u"600000000000.00"_s, u"400000000000.00"_s}));
    }

    // Two stations with sheet 000001 open: station A splits it 70/30 and
    // saves; station B's 保存, untouched, is refused with the other
    // station's words and stores nothing: the sheet stays 70/30, and B's
    // grid keeps what it showed.
    void saveOverAnotherStationsSaveRefused()
    {
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        frm费用分摊 b(fixture_.session());
        AllocationSheetPanel* pb = openDemoSheet(b, 1024, 700);
        QVERIFY(pb);
        frm费用分摊 a(*station);
        AllocationSheetPanel* pa = openDemoSheet(a, 1024, 700);
        QVERIFY(pa);
        typeShare(pa, 1, u"70"_s);
        typeShare(pa, 2, u"30"_s);
        child<QPushButton>(a, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList());
        const QString shares = u"SELECT 部门编号 || ':' || 分摊比例 || ':' || 分摊金额 FROM 分摊单明细表 NOT INDEXED"
                               " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s;
        QCOMPARE(fixture_.directly(shares), (QStringList{u"0104:70:700"_s, u"0105:30:300"_s}));

        child<QPushButton>(b, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::changedByAnotherStation()});
        QCOMPARE(fixture_.directly(shares), (QStringList{u"0104:70:700"_s, u"0105:30:300"_s}));
        QCOMPARE(pb->Frame5->MSFlexGrid2->textMatrix(1, 3), u"600.00"_s);
        QCOMPARE(pb->Frame5->MSFlexGrid2->textMatrix(2, 3), u"400.00"_s);
    }

    // The share grid and 金额 hold the stored sheet's figures as stored: left
    // alone they are written back to the ten-thousandth, finer than the
    // editor takes them; a figure typed over one is stored as typed, and a
    // share cleared in the editor is stored as Null.
    void storedFiguresKeptUnlessTyped_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("sheet");    // 金额
        QTest::addColumn<QStringList>("shares");   // 部门编号:分摊比例:分摊金额
        QTest::newRow("left alone") << u"none"_s << u"1000.0049"_s
                                    << QStringList{u"0104:33.3333:600.0049"_s, u"0105:40.0000:400.0000"_s};
        QTest::newRow("amounts typed") << u"typed"_s << u"1000.0100"_s
                                       << QStringList{u"0104:33.3333:600.0100"_s, u"0105:40.0000:400.0000"_s};
        QTest::newRow("share cleared") << u"cleared"_s << u"1000.0000"_s
                                       << QStringList{u"0104:Null:600.0000"_s, u"0105:40.0000:400.0000"_s};
    }
    void storedFiguresKeptUnlessTyped()
    {
        QFETCH(QString, edit);
        QFETCH(QString, sheet);
        QFETCH(QStringList, shares);
        fixture_.db().exec(u"UPDATE 分摊单表 SET 金额 = 1000.0049 WHERE 分摊单编号 = '2026-0102-000001'"_s);
        fixture_.db().exec(u"UPDATE 分摊单明细表 SET 分摊比例 = 33.3333, 分摊金额 = 600.0049"
                           " WHERE 分摊单编号 = '2026-0102-000001' AND 部门编号 = '0104'"_s);
        fixture_.db().exec(u"UPDATE 分摊单明细表 SET 分摊比例 = 40, 分摊金额 = 400"
                           " WHERE 分摊单编号 = '2026-0102-000001' AND 部门编号 = '0105'"_s);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        auto* grid = p->Frame5->MSFlexGrid2;
        QLineEdit* editor = p->Frame5->Text1;
        QCOMPARE(p->Text15->text(), u"1000.00"_s);
        QCOMPARE(grid->textMatrix(1, 2) + u"|"_s + grid->textMatrix(1, 3), u"33.3333|600.00"_s);
        auto typeInto = [&](int col, const QString& typed) {
            testing::drive::clickCell(grid, 1, col);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
            editor->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(editor, Qt::Key_Backspace);
            else
                testing::drive::type(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
        };
        auto typeAmount = [&](const QString& typed) {
            p->Text15->setFocus();
            p->Text15->selectAll();
            testing::drive::type(p->Text15, typed);
        };
        if (edit == u"typed"_s) {
            typeInto(3, u"600.01"_s);
            typeAmount(u"1000.01"_s);
        } else if (edit == u"cleared"_s) {
            typeInto(2, QString());   // the share, then on to its amount: 0.00
            QCOMPARE(grid->textMatrix(1, 3), u"0.00"_s);
            testing::drive::type(editor, u"600"_s);
            QTest::keyClick(editor, Qt::Key_Return);
            typeAmount(u"1000"_s);
        }
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT printf('%.4f', 金额) FROM 分摊单表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 sheet);
        QCOMPARE(fixture_.directly(u"SELECT 部门编号 || ':' || CASE WHEN 分摊比例 IS NULL THEN 'Null'"
                                   " ELSE printf('%.4f', 分摊比例) END || ':'"
                                   " || printf('%.4f', 分摊金额) FROM 分摊单明细表 NOT INDEXED"
                                   " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s),
                 shares);
    }

    // 金额 worked out from 数量 × 单价 is held as the product, not as its
    // text, and is kept within what the embedded file holds exactly, as a
    // typed one is: past that edge the save refuses it, nothing written.
    void productPastTheEdgeRefused()
    {
        if (fixture_.onServer())
            QSKIP("the edge of the embedded file");
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = startPercentageSheet(w, 2);   // 内部结算
        QVERIFY(p);
        p->Combo2->setCurrentIndex(0);   // by quantity
        p->Combo2_Click();
        testing::drive::type(p->Text21, u"1000"_s);
        testing::drive::type(p->Text22, u"600000000"_s);
        QCOMPARE(p->Text15->text(), u"600000000000.00"_s);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"1000"_s);
        QCOMPARE(p->Frame5->Text3->text(), u"600000000000.00"_s);
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s);
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(),
                 QStringList{platform::errorText(platform::AppError(platform::overflowError, u"溢出"_s),
                                                 platform::ErrorForm::Description)});
        QCOMPARE(p->Label3->text(), QString());
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 NOT INDEXED"_s), sheets);
    }

    // The departments of the share grid read whole where the grid draws
    // them, at the window's default size over the desk.
    void shareDepartmentsReadWhole()
    {
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1014, 590);
        QVERIFY(p && !p->isHidden());
        QTest::qWait(50);
        platform::FlexGrid* grid = p->Frame5->MSFlexGrid2;
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(2, 1), u"0105 阳光花园管理处"_s);
        for (int r = 1; r < grid->rows(); ++r) {
            const QRect room = testing::textRoom(grid, r, 1);
            const int needed = QFontMetrics(grid->font()).horizontalAdvance(grid->textMatrix(r, 1));
            QVERIFY2(needed <= room.width(), qPrintable(u"%1 needs %2 px in %3"_s.arg(grid->textMatrix(r, 1))
                                                           .arg(needed).arg(room.width())));
            QVERIFY(room.left() >= 0 && room.right() <= grid->viewport()->width());
        }
    }

    void entryRules()
    {
        frm费用分摊 w(fixture_.session());
        child<QPushButton>(w, u"Command1"_s)->click();
        AllocationSheetPanel* p = w.sheetPanel();
        p->MonthView1_Click(QDate(2025, 11, 30));
        p->MonthView1_Click(QDate(2027, 1, 4));
        QCOMPARE(p->Label5->text(), u"2026-12-10"_s);
        p->MonthView1_Click(QDate(2025, 12, 31));
        QCOMPARE(p->Label5->text(), u"2025/12/31"_s);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"跨年度报销只能选择12月份"_s, u"2027预算还没有开始执行"_s}));

        // Quantity and price give the amount; another split mode empties the shares.
        p->Text21->setText(u"4"_s);
        p->Text22->setText(u"2.5"_s);
        QCOMPARE(p->Text15->text(), u"10.00"_s);
        addDepartment(p, u"0104"_s);
        typeShare(p, 1, u"3"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->textMatrix(1, 3), u"7.50"_s);
        p->Combo2->setCurrentIndex(1);
        p->Combo2_Click();
        QCOMPARE(p->Frame5->MSFlexGrid2->textMatrix(1, 2) + p->Frame5->MSFlexGrid2->textMatrix(1, 3), QString());

        // A failed check names the field; nothing is written.
        fixture_.messages().clear();
        const QString sheets = one(u"SELECT COUNT(*) FROM 分摊单表"_s);
        child<QPushButton>(w, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QCOMPARE(fixture_.messages().shown[0].text, u"请选择对应科目！"_s);
        QCOMPARE(fixture_.messages().shown[0].icon, platform::Icon::Information);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表"_s), sheets);

        // The close icon asks about the unsaved sheet; Cancel keeps it.
        fixture_.messages().answers = {platform::Answer::Cancel};
        p->Image1->click();
        QVERIFY(!p->isHidden());
        fixture_.messages().answers = {platform::Answer::Ok};
        p->Image1->click();
        QVERIFY(p->isHidden());
        QCOMPARE(child<QPushButton>(w, u"Command1"_s)->text(), u"新增"_s);
    }

    void openVoid()
    {
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        QTreeWidgetItem* item = entry(list, u"2026-0102-000001"_s);
        list->setCurrentItem(item);
        w.TreeView2_NodeClick();
        w.Command3_Click();
        AllocationSheetPanel* p = w.sheetPanel();
        QCOMPARE(p->Label13->text(), u"未提交"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->rows(), 3);
        QCOMPARE(p->Text8->text(), u"恒通建材"_s);
        QVERIFY(child<QPushButton>(w, u"Command10"_s)->isEnabled());
        fixture_.messages().answers = {platform::Answer::No};
        w.Command10_Click();
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 WHERE 作废日期 IS NOT NULL"_s), u"1"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        w.Command10_Click();
        QCOMPARE(fixture_.messages().shown.last().text, u"是否要作废编号为：2026-0102-000001的分摊费用单？"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 WHERE 作废日期 IS NOT NULL"_s), u"2"_s);
        QCOMPARE(p->Label13->text(), u"作废"_s);
        QVERIFY(item->text(0).contains(u"【已作废】"_s));
        QVERIFY(!child<QPushButton>(w, u"Command10"_s)->isEnabled());

        // A submitted sheet opens read-only; the department tree adds nothing.
        item = entry(list, u"2026-0102-000002"_s);
        list->setCurrentItem(item);
        w.TreeView2_NodeClick();
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), 2);
        w.Command3_Click();
        QVERIFY(!child<QPushButton>(w, u"Command2"_s)->isEnabled());
        addDepartment(p, u"0105"_s);
        QCOMPARE(p->Frame5->MSFlexGrid2->rows(), 3);
    }

    // Emptying 数量 or 单价 while the other holds a figure makes 金额 0.00;
    // typing a figure into the emptied box gives the product again.
    void clearedQuantityOrPriceGivesZero_data()
    {
        QTest::addColumn<QString>("cleared");
        QTest::newRow("数量") << u"Text21"_s;
        QTest::newRow("单价") << u"Text22"_s;
    }
    void clearedQuantityOrPriceGivesZero()
    {
        QFETCH(QString, cleared);
        frm费用分摊 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        AllocationSheetPanel* p = w.sheetPanel();
        QTest::keyClicks(p->Text21, u"4"_s);
        QTest::keyClicks(p->Text22, u"2.5"_s);
        QCOMPARE(p->Text15->text(), u"10.00"_s);
        auto* box = child<QLineEdit>(w, cleared);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text(), QString());
        QCOMPARE(p->Text15->text(), u"0.00"_s);
        QTest::keyClicks(box, u"3"_s);
        QCOMPARE(p->Text15->text(), cleared == u"Text21"_s ? u"7.50"_s : u"12.00"_s);
    }

    // The approval trail shows an opinion whole: a long one wraps in its
    // column in a row tall enough for all its lines.
    void trailOpinionReadsWhole()
    {
        const QString opinion = u"同意分摊。复印机租赁费用按各部门本月实际使用张数分摊，请各部门负责人核对后"
                                "在下月五日前确认，逾期未确认的按本表比例直接入账，并抄送财务部存档备查。"_s;
        fixture_.db().exec(u"UPDATE 报销单审批 SET 审批意见 = ?"_s, {opinion});
        frm费用分摊 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        testing::drive::clickNode(list, entry(list, u"2026-0102-000002"_s));
        auto* trail = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(trail->rows(), 2);
        QCOMPARE(trail->textMatrix(1, 3), opinion);
        QVERIFY(testing::readsWhole(trail, 1, 3));
        QVERIFY(testing::readsWhole(trail, 1, 1));
    }

    // A sheet chosen with the arrow keys is chosen: the list's node click
    // runs, the shown sheet goes, and the approval trail is the new entry's.
    void keyboardChoosesASheet()
    {
        frm费用分摊 w(fixture_.session());
        w.show();
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        QTreeWidgetItem* first = entry(list, u"2026-0102-000001"_s);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(first).center());
        w.Command3_Click();
        AllocationSheetPanel* p = w.sheetPanel();
        QVERIFY(!p->isHidden());
        QVERIFY(child<QPushButton>(w, u"Command10"_s)->isEnabled());
        // The two entries are neighbours; the keys move from one to the other.
        const bool firstOnTop = list->indexOfTopLevelItem(first) == 0;
        const Qt::Key towardsSecond = firstOnTop ? Qt::Key_Down : Qt::Key_Up;
        const Qt::Key towardsFirst = firstOnTop ? Qt::Key_Up : Qt::Key_Down;
        list->setFocus();
        QTest::keyClick(list, towardsSecond);
        QCOMPARE(list->currentItem(), entry(list, u"2026-0102-000002"_s));
        QVERIFY(p->isHidden());
        QVERIFY(!child<QPushButton>(w, u"Command10"_s)->isEnabled());
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), 2);   // the submitted sheet's trail
        QTest::keyClick(list, towardsFirst);
        QCOMPARE(list->currentItem(), first);
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), 1);   // none before submission
        // Code making an entry current chooses nothing.
        list->setCurrentItem(entry(list, u"2026-0102-000002"_s));
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), 1);
    }

    // Void and submit act on the sheet they name, the one shown, whichever
    // entry of the list is selected meanwhile.
    void actionsTakeTheShownSheet_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("void") << u"void"_s;
        QTest::newRow("submit") << u"submit"_s;
    }
    void actionsTakeTheShownSheet()
    {
        QFETCH(QString, action);
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        list->setCurrentItem(entry(list, u"2026-0102-000001"_s));
        w.TreeView2_NodeClick();
        w.Command3_Click();
        QTreeWidgetItem* other = entry(list, u"2026-0102-000002"_s);
        const QString otherText = other->text(0);
        list->setCurrentItem(other);   // selected, not shown
        fixture_.messages().answers = {platform::Answer::Yes};
        if (action == u"void"_s) {
            child<QPushButton>(w, u"Command10"_s)->click();
            QCOMPARE(fixture_.messages().shown.last().text, u"是否要作废编号为：2026-0102-000001的分摊费用单？"_s);
            QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 WHERE 作废日期 IS NOT NULL AND 分摊单编号 = '2026-0102-000001'"
                         " COLLATE BINARY"_s),
                     u"1"_s);
            QVERIFY(entry(list, u"2026-0102-000001"_s)->text(0).contains(u"【已作废】"_s));
        } else {
            child<QPushButton>(w, u"Command8"_s)->click();
            QCOMPARE(one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s), u"审核中"_s);
            const QString claim = one(u"SELECT 报销单ID FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s);
            QCOMPARE(entry(list, u"2026-0102-000001"_s)->data(0, Qt::UserRole + 1).toString(), claim);
            QVERIFY(entry(list, u"2026-0102-000001"_s)->text(0).contains(u"【审批中】"_s));
        }
        QCOMPARE(other->text(0), otherText);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 分摊单表 WHERE 作废日期 IS NOT NULL AND 分摊单编号 = '2026-0102-000002'"
                     " COLLATE BINARY"_s),
                 u"0"_s);
    }

    // The share editor opens only on an activated share cell, and Enter
    // writes the row it lies on: a key, a drag or a caption press that moves
    // the grid elsewhere closes it, and the typed share goes nowhere.
    // In a window no larger than the main window's area at its default
    // size, the sheet's payee rows keep their height, one under the other.
    void payeeRowsReadableAtTheDefaultSize()
    {
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1014, 590);
        QVERIFY(p && !p->isHidden());
        QTest::qWait(50);
        QWidget* previous = nullptr;
        for (QLineEdit* row : {p->Text8, p->Text9, p->Text10}) {
            QVERIFY2(row->height() >= row->minimumSizeHint().height(),
                     qPrintable(row->objectName() + u" is %1 high"_s.arg(row->height())));
            if (previous)
                QVERIFY2(row->mapTo(p, QPoint(0, 0)).y() >= previous->mapTo(p, QPoint(0, previous->height())).y(),
                         qPrintable(row->objectName() + u" overlaps "_s + previous->objectName()));
            previous = row;
        }
    }

    void shareEditorTakesTheActivatedCell_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("written");   // the share row that takes "7", 0 none
        QTest::newRow("click share of row 2") << u"click"_s << 2;
        QTest::newRow("arrow down from the editor") << u"arrow"_s << 0;
        QTest::newRow("drag to row 2's share") << u"drag"_s << 0;
        QTest::newRow("Enter on row 2's share") << u"enter"_s << 2;
        QTest::newRow("caption click") << u"caption"_s << 0;
    }
    void shareEditorTakesTheActivatedCell()
    {
        QFETCH(QString, gesture);
        QFETCH(int, written);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1300, 900);
        QVERIFY(p && !p->isHidden());
        platform::FlexGrid* grid = p->Frame5->MSFlexGrid2;
        QCOMPARE(grid->rows(), 3);
        const QStringList before{grid->textMatrix(1, 2), grid->textMatrix(2, 2)};
        QVERIFY(!before.contains(u"7"_s));
        if (gesture == u"click"_s) {
            testing::drive::clickCell(grid, 2, 2);
        } else if (gesture == u"arrow"_s) {
            testing::drive::clickCell(grid, 1, 2);
            QVERIFY(p->Frame5->Text1->isVisible());
            testing::drive::key(grid, Qt::Key_Down);
        } else if (gesture == u"drag"_s) {
            testing::drive::dragCells(grid, 1, 2, 2, 2);
        } else if (gesture == u"enter"_s) {
            testing::drive::clickCell(grid, 2, 1);
            QVERIFY(!p->Frame5->Text1->isVisible());
            grid->setFocus();
            testing::drive::key(grid, Qt::Key_Right);
            QVERIFY(!p->Frame5->Text1->isVisible());   // a key moves, it never opens
            testing::drive::key(grid, Qt::Key_Return);
        } else {
            testing::drive::clickCell(grid, 0, 2);
        }
        QLineEdit* editor = p->Frame5->Text1;
        QCOMPARE(editor->isVisible(), written != 0);
        if (written != 0) {
            QCOMPARE(editor->geometry(), grid->visualRect(grid->model()->index(written, 2)));
            editor->selectAll();
            testing::drive::type(editor, u"7"_s);
            testing::drive::key(editor, Qt::Key_Return);
        }
        for (int r = 1; r <= 2; ++r)
            QCOMPARE(grid->textMatrix(r, 2), r == written ? u"7"_s : before[r - 1]);
    }

    // An opened sheet's split mode is shown, not chosen: Tab or Enter
    // through the box, or a text typed into it, leaves the shares as stored
    // and the sheet saves as it was. A mode the user picks (the arrow keys on
    // the box, or the list) empties the shares and retitles their column.
    void aShownSplitModeIsNoChoice_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("shown");   // share column title, shares and amounts
        const QString stored = u"分摊比例(%)|60|600.00|40|400.00"_s;
        QTest::newRow("Tab through") << u"Tab"_s << stored;
        QTest::newRow("Enter in it") << u"Return"_s << stored;
        QTest::newRow("the other mode typed, then Tab") << u"typed"_s << stored;
        QTest::newRow("the other mode picked by Up") << u"Up"_s << u"分摊数量||||"_s;
        QTest::newRow("the other mode picked from the list") << u"list"_s << u"分摊数量||||"_s;
    }
    void aShownSplitModeIsNoChoice()
    {
        QFETCH(QString, gesture);
        frm费用分摊 w(fixture_.session());
        AllocationSheetPanel* p = openDemoSheet(w, 1024, 700);
        QVERIFY(p);
        testing::drive::makeActive(&w);
        QComboBox* mode = p->Combo2;
        QCOMPARE(mode->currentText(), u"按比例分摊"_s);
        QTest::mouseClick(mode->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mode));
        if (gesture == u"typed"_s) {
            mode->lineEdit()->selectAll();
            testing::drive::type(mode, u"按数量分摊"_s);
            testing::drive::key(mode, Qt::Key_Tab);
        } else if (gesture == u"list"_s) {
            mode->showPopup();
            QTRY_VERIFY(mode->view()->isVisible());
            testing::drive::clickIndex(mode->view(), mode->model()->index(0, 0));
            QTRY_VERIFY(!mode->view()->isVisible());
        } else {
            testing::drive::key(mode, gesture == u"Tab"_s ? Qt::Key_Tab : gesture == u"Up"_s ? Qt::Key_Up : Qt::Key_Return);
        }
        auto* grid = p->Frame5->MSFlexGrid2;
        QFETCH(QString, shown);
        QCOMPARE(QStringList({grid->textMatrix(0, 2), grid->textMatrix(1, 2), grid->textMatrix(1, 3),
                              grid->textMatrix(2, 2), grid->textMatrix(2, 3)})
                     .join(u'|'),
                 shown);
        if (shown.startsWith(u"分摊数量"_s))
            return;   // picked: the shares are the user's to type again
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT 分摊方式 || '|' || printf('%.2f', 金额) FROM 分摊单表 NOT INDEXED"
                     " WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 gesture == u"typed"_s ? u"按数量分摊|1000.00"_s : u"按比例分摊|1000.00"_s);
        QCOMPARE(fixture_.directly(u"SELECT 部门编号 || ':' || printf('%.2f', 分摊比例) || ':' || printf('%.2f', 分摊金额)"
                                   " FROM 分摊单明细表 NOT INDEXED WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"
                                   " ORDER BY ID"_s),
                 (QStringList{u"0104:60.00:600.00"_s, u"0105:40.00:400.00"_s}));
    }

    // The split mode and the attachment type may be typed; typed text never
    // joins their lists.
    void typedTextJoinsNoList_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("split mode") << u"Combo2"_s;
        QTest::newRow("attachment type") << u"Combo1"_s;
    }
    void typedTextJoinsNoList()
    {
        QFETCH(QString, box);
        frm费用分摊 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QPushButton>(w, u"Command1"_s)->click();
        auto* combo = child<QComboBox>(w, box);
        const int items = combo->count();
        combo->setFocus();
        combo->lineEdit()->selectAll();
        testing::drive::type(combo->lineEdit(), u"按面积分摊"_s);
        testing::drive::key(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->count(), items);
        QCOMPARE(combo->findText(u"按面积分摊"_s), -1);
        QCOMPARE(combo->currentText(), u"按面积分摊"_s);
    }

    // Submitting a sheet with unsaved edits asks first: yes saves and
    // submits the edits, no submits what was stored, cancel does nothing.
    void submitAsksToSaveEdits_data()
    {
        QTest::addColumn<platform::Answer>("answer");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("state");
        QTest::newRow("save first") << platform::Answer::Yes << u"复印机租赁（改）"_s << u"审核中"_s;
        QTest::newRow("submit as stored") << platform::Answer::No << QString() << u"审核中"_s;
        QTest::newRow("cancel") << platform::Answer::Cancel << QString() << u"未提交"_s;
    }
    void submitAsksToSaveEdits()
    {
        QFETCH(platform::Answer, answer);
        QFETCH(QString, item);
        QFETCH(QString, state);
        const QString stored = one(u"SELECT 项目 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s);
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        list->setCurrentItem(entry(list, u"2026-0102-000001"_s));
        w.TreeView2_NodeClick();
        w.Command3_Click();
        fixture_.messages().clear();
        w.sheetPanel()->Text17->setText(u"复印机租赁（改）"_s);
        fixture_.messages().answers = {answer, platform::Answer::Yes};
        child<QPushButton>(w, u"Command8"_s)->click();
        QCOMPARE(fixture_.messages().shown.value(0).text, allocation::unsavedBeforeSubmit);
        QCOMPARE(one(u"SELECT 项目 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                 item.isEmpty() ? stored : item);
        QCOMPARE(one(u"SELECT 状态 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s), state);
    }

    // A sheet left as it was opened, or with a share typed again as it
    // stood, is submitted without a question.
    void submitUnchangedAsksNothing_data()
    {
        QTest::addColumn<bool>("retyped");
        QTest::newRow("left alone") << false;
        QTest::newRow("a share typed again") << true;
    }
    void submitUnchangedAsksNothing()
    {
        QFETCH(bool, retyped);
        frm费用分摊 w(fixture_.session());
        w.Form_Activate();
        auto* list = child<QTreeWidget>(w, u"TreeView2"_s);
        list->setCurrentItem(entry(list, u"2026-0102-000001"_s));
        w.TreeView2_NodeClick();
        w.Command3_Click();
        if (retyped) {
            AllocationSheetPanel* p = w.sheetPanel();
            typeShare(p, 1, p->Frame5->MSFlexGrid2->textMatrix(1, 2));
            QVERIFY(!p->Frame5->Text1->isHidden());   // on the next row's share
        }
        fixture_.messages().clear();
        child<QPushButton>(w, u"Command8"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"审批提交成功!"_s});
    }

    // Editing a stored payee account needs only its unit.
    void payeeEditNeedsOnlyTheUnit()
    {
        fixture_.db().exec(u"INSERT INTO 银行帐号 (部门编号, 对方单位, 开户银行, 银行帐号) VALUES ('0102', '顺达物流', '工行', '9558')"_s);
        frm费用分摊 w(fixture_.session());
        AllocationPayeeBook* book = w.payeeBook();
        QCOMPARE(book->MSFlexGrid3->rows(), 2);
        book->MSFlexGrid3_Click(1, 2);
        book->Text12->clear();
        book->Text12_Enter();   // bank emptied, on to the account
        book->Text12->clear();
        book->Text12_Enter();   // account emptied: stores the row
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT 对方单位 || '|' || COALESCE(开户银行, '') || '|' || COALESCE(银行帐号, '') FROM 银行帐号"
                     " WHERE 部门编号 = '0102' COLLATE BINARY"_s),
                 u"顺达物流||"_s);
    }

    void payeePicked()
    {
        frm费用分摊 w(fixture_.session());
        AllocationPayeeBook* book = w.payeeBook();
        QCOMPARE(book->MSFlexGrid3->rows(), 1);   // 财务部 has none yet
        book->Command12_Click();
        book->Text12->setText(u"顺达物流"_s);
        book->Text12_Enter();
        book->Text12->setText(u"工行"_s);
        book->Text12_Enter();
        book->Text12->setText(u"9558"_s);
        book->Text12_Enter();   // stores the account
        QCOMPARE(one(u"SELECT 对方单位 || '|' || 开户银行 || '|' || 银行帐号 FROM 银行帐号 WHERE 部门编号 = '0102' COLLATE BINARY"_s),
                 u"顺达物流|工行|9558"_s);
        book->MSFlexGrid3_DblClick(1);
        QCOMPARE(w.sheetPanel()->Text8->text(), u"顺达物流"_s);
        QCOMPARE(w.sheetPanel()->Text10->text(), u"9558"_s);
    }

    // The account picker returns the account the keyboard highlighted.
    void pickerByKeyboard()
    {
        auto* window = new frm财务科目浏览(fixture_.session());   // closing deletes it
        QPointer<frm财务科目浏览> alive(window);
        std::optional<ChosenAccount> chosen;
        AccountPickerHandOver h;
        h.deptCode = u"0102"_s;
        h.mode = h.opener = allocationPickerMode;
        h.kind = u"预算"_s;
        h.accountClass = u"办公费"_s;
        window->setHandOver(h, [&](const ChosenAccount& a) { chosen = a; });
        window->show();
        auto* tree = child<QTreeWidget>(*window, u"TreeView1"_s);
        QTreeWidgetItem* top = tree->topLevelItem(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(top->child(0)).center());
        QCOMPARE(child<QLineEdit>(*window, u"Text1(0)"_s)->text(), top->child(0)->data(0, Qt::UserRole).toString());
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(child<QLineEdit>(*window, u"Text1(0)"_s)->text(), u"660203"_s);
        child<QPushButton>(*window, u"Command1"_s)->click();
        QVERIFY(chosen);
        QCOMPARE(chosen->code, u"660203"_s);
        QCOMPARE(chosen->name, u"修理费"_s);
        QTRY_VERIFY(!alive);
    }

    void picker()
    {
        auto* window = new frm财务科目浏览(fixture_.session());   // closing deletes it
        QPointer<frm财务科目浏览> alive(window);
        frm财务科目浏览& picker = *window;
        std::optional<ChosenAccount> chosen;
        AccountPickerHandOver h;
        h.deptCode = u"0102"_s;
        h.mode = h.opener = allocationPickerMode;
        h.kind = u"预算"_s;
        h.accountClass = u"办公费"_s;
        picker.setHandOver(h, [&](const ChosenAccount& a) { chosen = a; });
        auto* tree = child<QTreeWidget>(picker, u"TreeView1"_s);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* top = tree->topLevelItem(0);
        QCOMPARE(top->text(0), u"6602 管理费用"_s);
        QCOMPARE(top->childCount(), 2);
        tree->setCurrentItem(top);
        picker.TreeView1_NodeClick();
        QCOMPARE(child<QLineEdit>(picker, u"Text1(0)"_s)->text(), QString());
        tree->setCurrentItem(top->child(1));
        picker.TreeView1_NodeClick();
        picker.Command1_Click();
        QVERIFY(chosen);
        QTRY_VERIFY(!alive);
        QCOMPARE(chosen->code, u"660203"_s);
        QCOMPARE(chosen->name, u"修理费"_s);
    }
};

QTEST_MAIN(TestAllocationWindow)
#include "test_AllocationWindow.moc"
