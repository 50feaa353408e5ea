/*
 * Seeds a database with one contract of five instalments and gives derived test classes the
 * gestures and readings they need to work the payment window on it. init() comes first, since it
 * resets the database, fixes the clock and logs the user in; show() then opens the window and
 * waits for its plan. Controls are found by object name, while count() and balances() read the
 * stored result from the database and not from the window.
 */
#pragma once

#include "claims/ClaimWindows.h"
#include "claims/accounts/frm财务科目浏览.h"
#include "contracts/frm合同付款处理.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using testing::drive::clickCell;
using contracts::frm合同付款处理;
using contracts::合同付款参数;

// The contract payment window on a test contract, and the helpers its tests drive it with.
class ContractPaymentWindowFixture {
protected:
    testing::TestDb fixture_;

    template <typename T> T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        // qFatal ends the test program, so callers may use the returned pointer without a null
        // check.
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    void click(QWidget& w, const QString& name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    platform::FlexGrid* grid(QWidget& w, const QString& name = u"MSFlexGrid1"_s)
    {
        return child<platform::FlexGrid>(w, name);
    }
    QString text(QWidget& w, const QString& name) { return child<QLineEdit>(w, name)->text(); }
    void type(QWidget& w, const QString& name, const QString& typed)
    {
        auto* box = child<QLineEdit>(w, name);
        // The selection lets the typed keys replace the old text; without it they would be added
        // to what the box held.
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A tick is a picture in column 1, so a null picture means unticked.
    bool ticked(platform::FlexGrid* g, int row) { return !g->gridModel()->cellPicture(row, 1).isNull(); }
    QStringList column(platform::FlexGrid* g, int col)
    {
        QStringList out;
        // Row 0 holds the captions; a grid without further rows gives an empty list.
        for (int r = 1; r < g->rows(); ++r)
            out << g->textMatrix(r, col);
        return out;
    }

    // The test contract: 50000 in all, 5000 paid on its first instalment (and
    // 1000 paid and voided), the second due today, the third today at ten,
    // the fourth later, the fifth paid off.
    合同付款参数 handOver(const QString& account = u"660203"_s)
    {
        return {u"HT-W1"_s, u"绿化养护合同"_s, u"50000"_s, u"45000"_s, account, u"阳光花园管理处"_s, u"0105"_s, u"绿源园林"_s};
    }
    void show(frm合同付款处理& w)
    {
        w.show();
        // A failing check in here leaves just this helper: the calling test runs on, with the
        // failure recorded.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTRY_VERIFY(grid(w)->rows() > 1);
    }

    // Ticks 一事一报 with the keyboard and turns to its detail lines.
    void toOneClaimOneReport(frm合同付款处理& w)
    {
        auto* format = child<QCheckBox>(w, u"Check1"_s);
        format->setFocus();
        // Space toggles the box, so a second call would untick it again.
        QTest::keyClick(format, Qt::Key_Space);
        click(w, u"Command8"_s);
    }
    // The category and the payee's account a bank payment still needs.
    void readyToPost(frm合同付款处理& w)
    {
        auto* category = child<QComboBox>(w, u"Combo3"_s);
        category->setCurrentIndex(category->findText(u"办公费"_s));
        type(w, u"Text7"_s, u"601382"_s);
    }
    int count(const QString& table)
    {
        return fixture_.directly(u"SELECT COUNT(*) FROM "_s + table + u" NOT INDEXED"_s).value(0).toInt();
    }
    QStringList balances()
    {
        return fixture_.directly(u"SELECT 余额 FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-W1' ORDER BY ID"_s);
    }

    void init()
    {
        fixture_.reset();
        // At 09:00 the instalment dated 10:00 the same day is still an hour ahead.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        fixture_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"阳光花园管理处"_s, u"03"_s);
        platform::Db& db = fixture_.db();
        db.exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES"
                " ('HT-W1', '2026-11-13', 10000, 5000), ('HT-W1', '2026-12-13', 10000, 10000),"
                " ('HT-W1', '2026-12-13 10:00:00', 10000, 10000), ('HT-W1', '2027-02-11', 10000, 10000),"
                " ('HT-W1', '2026-10-01', 5000, 0)"_s);
        // MIN(ID) picks the contract's first instalment; these 5000 are what its balance lacks of
        // 10000.
        db.exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 支付确认单编号, 作废)"
                " SELECT MIN(ID), '2026-11-20', 5000, '2026-0105-000101', 'ZF-9', 0 FROM 合同付款计划表 WHERE 合同编号 = 'HT-W1'"_s);
        // Marked 作废, the 1000 is not taken off the balance, which stays at 5000.
        db.exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 作废)"
                " SELECT MIN(ID), '2026-11-18', 1000, '2026-0105-000100', 1 FROM 合同付款计划表 WHERE 合同编号 = 'HT-W1'"_s);
        // No account number is stored for the payee, hence the one typed in readyToPost().
        db.exec(u"INSERT INTO 银行帐号 (部门编号, 对方单位, 开户银行, 银行帐号) VALUES ('0105', '绿源园林', '中国银行阳光支行', NULL)"_s);
    }
};
