/*
 * Types figures that are too large into the claim, allocation and attachment windows and checks
 * three things: the message shown, the unchanged tables and, in several tests, a later save that
 * succeeds. Each test takes a snapshot of the tables before its window opens and clears the
 * recorded messages before pressing save, so that errors from typing are counted apart from those
 * of the save. The edge tests apply to the embedded file only and reopen a window to see that an
 * accepted figure comes back whole.
 */
#include "claims/allocation/AllocationSharePanel.h"
#include "claims/allocation/AllocationSheetPanel.h"
#include "claims/attachments/ClaimAttachmentHandOver.h"
#include "claims/ClaimWindows.h"
#include "claims/entry/frm报销单处理.h"
#include "claims/attachments/frm报销单附件.h"
#include "claims/allocation/frm费用分摊.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "common/DepartmentTree.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
namespace drive = testing::drive;

// Sixteen digits typed into each amount box of the claims windows: the
// overflow error shows (once while typing, again at the save), nothing is
// written, and the window goes on working.
class TestAmountOverflowWindows : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // Past the range of amounts, yet made of digits alone, so that only its size can get it
    // refused.
    const QString sixteen = u"1234567890123456"_s;

    // Gives the first value, or an empty string when the query returns no row.
    QString one(const QString& sql) { return fixture_.directly(sql).value(0); }
    static QString overflow(platform::ErrorForm form)
    {
        // The expected text comes from the error itself, not from a copied string. The claim and
        // attachment tests ask for the Numbered form, the allocation tests for Description.
        return platform::errorText(platform::AppError(platform::overflowError, u"溢出"_s), form);
    }
    int shown(const QString& text)
    {
        int n = 0;
        // Counts exact matches among all messages recorded since the last clear, so the tests
        // clear the list before the step they want to measure.
        for (const QString& t : fixture_.messages().texts())
            n += t == text ? 1 : 0;
        return n;
    }
    // What the claims tables hold, read past the client.
    QString snapshot()
    {
        // The row counts notice added or removed rows, and the sum notices an attachment amount
        // changed in place. NOT INDEXED makes SQLite read the tables themselves and not an index.
        return fixture_.directly(
                   u"SELECT (SELECT COUNT(*) FROM 报销单表 NOT INDEXED) || '|' || (SELECT COUNT(*) FROM 报销单明细 NOT INDEXED)"
                   " || '|' || (SELECT COUNT(*) FROM 报销附件 NOT INDEXED) || '|' || (SELECT COUNT(*) FROM 分摊单表 NOT INDEXED)"
                   " || '|' || (SELECT COUNT(*) FROM 分摊单明细表 NOT INDEXED)"
                   " || '|' || (SELECT COALESCE(SUM(金额), 0) FROM 报销附件 NOT INDEXED)"_s)
            .value(0);
    }

    // A new claim with one travel line whose subject is chosen; a line
    // whose tax is typed (column 5) has an amount of 300 first.
    static platform::FlexGrid* newTravelLine(frm报销单处理& w, int col)
    {
        w.新报销单();
        drive::child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        auto* lines = drive::child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        lines->setTextMatrix(1, 1, u"出差"_s);
        // The click has to come before 设置科目, which is given no row and so depends on the line
        // chosen here.
        w.MSFlexGrid5_Click(1, 2);   // the subject button of the line
        w.设置科目(u"660202"_s, u"差旅费"_s);
        if (col == 5) {
            w.MSFlexGrid5_Click(1, 4);   // the amount editor on the line
            // This 300 comes back in the stored result of the tax case, as 300|12.
            QTest::keyClicks(drive::child<QLineEdit>(w, u"Text2"_s), u"300"_s);
        }
        return lines;
    }
private slots:
    void init()
    {
        fixture_.reset();
        fixture_.withoutApprovalDemoClaims();
        // The clock and the embedded database's own idea of now are fixed at the same moment, so
        // dates taken from either do not depend on the day of the run.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        fixture_.db().setEmbeddedNow([] { return QDateTime(QDate(2026, 12, 10), QTime(9, 30)); });
        fixture_.messages().clear();
        registerWindows(fixture_.session());
    }

    // ------------------------------------------------------------ claim lines

    void claimLine_data()
    {
        // The column in the line grid. It also decides whether the line gets an amount first and
        // which stored figure is expected at the end.
        QTest::addColumn<int>("col");
        QTest::newRow("金额") << 4;
        QTest::newRow("税额") << 5;
    }
    void claimLine()
    {
        QFETCH(int, col);
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        // Taken before the window exists, so the later comparison covers whatever the window
        // writes from its opening on.
        const QString before = snapshot();
        const QString error = overflow(platform::ErrorForm::Numbered);
        frm报销单处理 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* lines = newTravelLine(w, col);
        drive::clickCell(lines, 1, col);
        auto* box = drive::child<QLineEdit>(w, u"Text2"_s);
        QVERIFY(!box->isHidden());
        // Text2 edits both the amount and the tax column, so whatever the click put into it is
        // cleared before the digits are typed.
        box->clear();
        drive::type(box, sixteen);
        // The refused text stays in the line as typed; it is neither cut short nor replaced by
        // another figure.
        QCOMPARE(lines->textMatrix(1, col), sixteen);
        QCOMPARE(shown(error), 1);   // once, however many keys went past the range

        // Drops the error from typing, so that the count after the click belongs to the save
        // alone.
        fixture_.messages().clear();
        drive::click(w, u"Label1(32)"_s);
        QCOMPARE(shown(error), 1);
        QVERIFY(!fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(snapshot(), before);

        // The program goes on: an amount in range saves.
        fixture_.messages().clear();
        drive::clickCell(lines, 1, col);
        // The refused digits are still in the line; without the selection, 12 would be added to
        // them instead of replacing them.
        box->selectAll();
        drive::type(box, u"12"_s);
        drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"保存成功"_s});
        // Amount and tax joined by a bar, with a Null tax read as empty: 12| when the amount was
        // typed, 300|12 when the tax was.
        QCOMPARE(one(u"SELECT d.金额 || '|' || COALESCE(d.税额, '') FROM 报销单明细 d NOT INDEXED"
                     " JOIN 报销单表 h ON h.报销单ID = d.报销单ID WHERE h.报销单编号 = '2026-0104-000004' COLLATE BINARY"_s),
                 col == 4 ? u"12|"_s : u"300|12"_s);
    }

    // A line's amount or tax at the edge of what the embedded file keeps
    // saves and reads back to the cent (the tax editor, opened again, shows
    // every digit typed);
    // one past the edge is refused with the overflow error, nothing written.
    void claimLineAtTheEdge_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // as the file holds it, four places; empty: refused
        QTest::addColumn<QString>("shown");    // in the reopened claim's line
        // These figures lie far below the sixteen digits used elsewhere. What limits them is how
        // the embedded file keeps an amount, not the range of amounts, which still holds
        // 900000000000000.
        QTest::newRow("金额 at the edge") << 4 << u"549755813888"_s << u"549755813888.0000"_s << u"549755813888.00"_s;
        QTest::newRow("金额 below the edge") << 4 << u"549755813887.99"_s << u"549755813887.9900"_s
                                        << u"549755813887.99"_s;
        QTest::newRow("金额 a cent past") << 4 << u"549755813888.01"_s << QString() << QString();
        QTest::newRow("金额 cents past 10^13") << 4 << u"12345678901234.56"_s << QString() << QString();
        QTest::newRow("税额 below the edge") << 5 << u"549755813887.99"_s << u"549755813887.9900"_s
                                        << u"549755813887.99"_s;
        QTest::newRow("税额 a cent past") << 5 << u"549755813888.01"_s << QString() << QString();
        QTest::newRow("税额 cents past 10^13") << 5 << u"12345678901234.56"_s << QString() << QString();
    }
    void claimLineAtTheEdge()
    {
        // A server database does not have the embedded file's limit, so the expected refusals
        // apply only here.
        if (fixture_.onServer())
            QSKIP("the edge of the embedded file");
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        const QString before = snapshot();
        const QString number = u"2026-0104-000004"_s;
        {
            // This window lives in its own block and is gone before the second one opens, so the
            // figure checked at the end is read from the database, not left over in a widget.
            frm报销单处理 w(fixture_.session());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto* lines = newTravelLine(w, col);
            drive::clickCell(lines, 1, col);
            auto* box = drive::child<QLineEdit>(w, u"Text2"_s);
            box->clear();
            drive::type(box, typed);
            if (col == 5) {
                // Opening the tax cell again shows the figure whole.
                drive::clickCell(lines, 1, 4);
                // The step to column 4 takes the shared editor away from the tax cell, so on
                // return its text is filled from the line and is not just what was typed.
                drive::clickCell(lines, 1, 5);
                QCOMPARE(box->text(), typed);
                QCOMPARE(lines->textMatrix(1, 5), typed);
            }
            fixture_.messages().clear();
            drive::click(w, u"Label1(32)"_s);
            // An empty expectation means refusal: the overflow error must be the only message, and
            // the test ends here because there is no saved claim to reopen.
            if (stored.isEmpty()) {
                QCOMPARE(fixture_.messages().texts(), QStringList{overflow(platform::ErrorForm::Numbered)});
                QCOMPARE(snapshot(), before);
                return;
            }
            QCOMPARE(fixture_.messages().texts(), QStringList{u"保存成功"_s});
        }
        // Formatting to four places makes whole and broken amounts comparable as text:
        // 549755813888 reads as 549755813888.0000.
        QCOMPARE(one(u"SELECT printf('%.4f', d."_s + (col == 4 ? u"金额"_s : u"税额"_s)
                     + u") FROM 报销单明细 d NOT INDEXED JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                       " WHERE h.报销单编号 = '2026-0104-000004' COLLATE BINARY"_s),
                 stored);

        frm报销单处理 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.报销单列表(ClaimStatus::New);
        auto* grid = drive::child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        int row = 1;
        // The bound is tested before the cell is read. If the claim is not listed, row ends equal
        // to rows() and the check below fails before the double-click can use it.
        while (row < grid->rows() && grid->textMatrix(row, 1) != number)
            ++row;
        QVERIFY(row < grid->rows());
        w.MSFlexGrid1_DblClick(row);
        auto* lines = drive::child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        // The window shows two places where the query above gave four: 549755813887.99 against
        // 549755813887.9900.
        QCOMPARE(lines->textMatrix(1, col), shown);
    }

    // Two lines that each fit but whose total does not: refused at the save.
    void claimTotal()
    {
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        const QString before = snapshot();
        const QString error = overflow(platform::ErrorForm::Numbered);
        frm报销单处理 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.新报销单();
        drive::child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        auto* lines = drive::child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* box = drive::child<QLineEdit>(w, u"Text2"_s);
        // Each amount of 900000000000000 is in range, but together they make 1800000000000000,
        // which is not.
        for (int row : {1, 2}) {
            lines->setTextMatrix(row, 1, u"出差"_s);
            w.MSFlexGrid5_Click(row, 2);   // the subject button of the line
            w.设置科目(u"660202"_s, u"差旅费"_s);
            drive::clickCell(lines, row, 4);
            drive::type(box, u"900000000000000"_s);
        }
        // One message for both lines: the first amount fits, and the total leaves the range only
        // with the second.
        QCOMPARE(shown(error), 1);
        fixture_.messages().clear();
        drive::click(w, u"Label1(32)"_s);
        // Comparing the whole list also proves that no 保存成功 followed the error.
        QCOMPARE(fixture_.messages().texts(), QStringList{error});
        QCOMPARE(snapshot(), before);
    }

    // ------------------------------------------------------------ allocation

    void allocation_data()
    {
        QTest::addColumn<QString>("box");
        // Quantity and price show the error while typing because their product is worked out then;
        // the amount box is silent until the save.
        QTest::addColumn<int>("whileTyping");   // overflow boxes shown while typing
        QTest::newRow("数量") << u"Text21"_s << 1;
        QTest::newRow("单价") << u"Text22"_s << 1;
        QTest::newRow("金额") << u"Text15"_s << 0;
        QTest::newRow("分摊比例") << u"Text1"_s << 0;
    }
    void allocation()
    {
        QFETCH(QString, box);
        QFETCH(int, whileTyping);
        fixture_.loginAs(u"0004"_s, u"刘洋"_s, u"0102"_s, u"财务部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW008"_s;
        const QString before = snapshot();
        const QString error = overflow(platform::ErrorForm::Description);
        frm费用分摊 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Form_Activate();
        drive::click(w, u"Command1"_s);
        AllocationSheetPanel* p = w.sheetPanel();
        p->Combo2->setCurrentIndex(1);   // by percentage
        p->Combo2_Click();
        p->Option3[2]->click();
        p->setAccount(u"660201"_s, u"办公费"_s);
        p->Text17->setText(u"复印机租赁"_s);
        p->Text2->setText(u"按使用量"_s);
        // The double-click on department 0104 gives the share grid its row 1, which the steps
        // below edit.
        p->Frame5->TreeView1_DblClick(p->Frame5->TreeView1->itemByKey(u"$0104"_s));
        // With the other factor at 1, the product equals the sixteen digits typed, so the overflow
        // comes from the box under test.
        if (box == u"Text21"_s)
            p->Text22->setText(u"1"_s);
        if (box == u"Text22"_s)
            p->Text21->setText(u"1"_s);
        // The boxes not under test get valid figures; setting 1000 in the amount case would be
        // pointless, as that box is typed into below.
        if (box != u"Text15"_s)
            p->Text15->setText(u"1000"_s);

        // A share is counted after Return, not while typing, so this branch expects its one
        // message itself and does not use whileTyping.
        if (box == u"Text1"_s) {
            drive::clickCell(p->Frame5->MSFlexGrid2, 1, 2);
            QVERIFY(!p->Frame5->Text1->isHidden());
            drive::type(p->Frame5->Text1, sixteen);
            QTest::keyClick(p->Frame5->Text1, Qt::Key_Return);
            QCOMPARE(shown(error), 1);
            QCOMPARE(p->Frame5->MSFlexGrid2->textMatrix(1, 3), QString());   // no amount made up
        } else {
            auto* typed = drive::child<QLineEdit>(w, box);
            typed->clear();
            drive::type(typed, sixteen);
            QCOMPARE(shown(error), whileTyping);
        }
        fixture_.messages().clear();
        drive::click(w, u"Command2"_s);
        // A share the editor refused is still in it: the save refuses it in
        // the editor's words.
        QCOMPARE(fixture_.messages().texts(), QStringList{error});
        // Label3 shows a number only once a sheet is saved, as the successful save further down
        // confirms.
        QCOMPARE(p->Label3->text(), QString());
        QCOMPARE(snapshot(), before);

        // The program goes on: a share of 100 % of 1000 saves.
        fixture_.messages().clear();
        // Both factors are emptied before the amount is set, because a quantity and a price would
        // make an amount of their own.
        p->Text21->clear();
        p->Text22->clear();
        p->Text15->setText(u"1000"_s);
        if (p->Frame5->Text1->isHidden())   // else it lies over the share still
            drive::clickCell(p->Frame5->MSFlexGrid2, 1, 2);
        p->Frame5->Text1->selectAll();
        drive::type(p->Frame5->Text1, u"100"_s);
        QTest::keyClick(p->Frame5->Text1, Qt::Key_Return);
        QTest::keyClick(p->Frame5->Text1, Qt::Key_Return);
        // 100 % of 1000 gives 1000.00.
        QCOMPARE(p->Frame5->Text3->text(), u"1000.00"_s);
        drive::click(w, u"Command2"_s);
        // A successful save shows no message in this window; the new sheet number in Label3 is the
        // sign of it.
        QCOMPARE(fixture_.messages().texts(), QStringList{});
        QCOMPARE(p->Label3->text(), u"2026-0102-000005"_s);
        QCOMPARE(one(u"SELECT 金额 FROM 分摊单表 WHERE 分摊单编号 = '2026-0102-000005' COLLATE BINARY"_s), u"1000"_s);
    }

    // 数量 100000 × 单价 900000000000 is past the range: no 金额 is made
    // up and the sheet is not saved.
    void allocationProduct()
    {
        fixture_.loginAs(u"0004"_s, u"刘洋"_s, u"0102"_s, u"财务部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW008"_s;
        const QString before = snapshot();
        const QString error = overflow(platform::ErrorForm::Description);
        frm费用分摊 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Form_Activate();
        drive::click(w, u"Command1"_s);
        AllocationSheetPanel* p = w.sheetPanel();
        p->Option3[2]->click();
        p->setAccount(u"660201"_s, u"办公费"_s);
        p->Text17->setText(u"复印机租赁"_s);
        p->Text2->setText(u"按数量"_s);
        drive::type(p->Text21, u"100000"_s);
        drive::type(p->Text22, u"900000000000"_s);
        // Typing the price passes the range on its last two keys: 9000000000 still makes
        // 900000000000000, 90000000000 makes 9000000000000000, and the full price ten times that.
        // The error still shows once.
        QCOMPARE(shown(error), 1);
        // A product that wrapped round in a signed integer could appear as a negative amount.
        QVERIFY(!p->Text15->text().startsWith(u'-'));
        // The amount box now holds a valid figure, so the error at the save comes from quantity
        // and price.
        p->Text15->setText(u"0"_s);
        fixture_.messages().clear();
        drive::click(w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{error});
        QCOMPARE(snapshot(), before);
    }

    // ------------------------------------------------------------ attachments

    // An attachment's amount at the edge of what the embedded file keeps
    // saves and shows again to the cent; one past it is refused.
    void attachmentAtTheEdge_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // four places; empty: refused
        QTest::addColumn<QString>("shown");
        QTest::newRow("at the edge") << u"549755813888"_s << u"549755813888.0000"_s << u"549755813888.00"_s;
        QTest::newRow("a cent below the edge") << u"549755813887.99"_s << u"549755813887.9900"_s << u"549755813887.99"_s;
        QTest::newRow("a cent past") << u"549755813888.01"_s << QString() << QString();
        QTest::newRow("cents past 10^13") << u"12345678901234.56"_s << QString() << QString();
    }
    void attachmentAtTheEdge()
    {
        if (fixture_.onServer())
            QSKIP("the edge of the embedded file");
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        // MIN gives a single id even if several lines share this summary.
        const qint64 line =
            fixture_.db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 摘要 = ?"_s, {u"打印耗材"_s}).toLongLong();
        const QString before = snapshot();
        {
            frm报销单附件 w(fixture_.session());
            // The window learns its claim line before it is shown; the second window below gets
            // the same hand-over to read the record back.
            w.setHandOver({AttachmentMode::Editable, line, 0, std::nullopt});
            w.show();
            // Waits for the window to be active, not merely exposed, because the amount box needs
            // the keyboard focus.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            drive::child<QComboBox>(w, u"Combo1"_s)->setCurrentText(u"发票"_s);
            drive::child<QLineEdit>(w, u"Text1(1)"_s)->setText(u"1"_s);
            auto* amount = drive::child<QLineEdit>(w, u"Text1(0)"_s);
            amount->setFocus();
            drive::type(amount, typed);
            fixture_.messages().clear();
            drive::click(w, u"Command3"_s);
            if (stored.isEmpty()) {
                QCOMPARE(fixture_.messages().texts(), QStringList{overflow(platform::ErrorForm::Numbered)});
                QCOMPARE(snapshot(), before);
                return;
            }
            // This request for a picture is the sign of success here: the record is already
            // written, as the query below finds it.
            QCOMPARE(fixture_.messages().texts(), QStringList{u"请添加票据图片"_s});
        }
        QCOMPARE(one(u"SELECT printf('%.4f', 金额) FROM 报销附件 NOT INDEXED WHERE 报销单明细ID = %1"_s.arg(line)), stored);
        frm报销单附件 w(fixture_.session());
        w.setHandOver({AttachmentMode::Editable, line, 0, std::nullopt});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(drive::child<QLineEdit>(w, u"Text1(0)"_s)->text(), shown);
    }

    void attachment_data()
    {
        QTest::addColumn<int>("box");
        // The amount is checked as soon as the focus leaves it, the number of attachments only at
        // the save.
        QTest::addColumn<int>("onLeaving");   // overflow boxes shown when the box loses the focus
        QTest::newRow("金额") << 0 << 1;
        QTest::newRow("附件数量") << 1 << 0;
    }
    void attachment()
    {
        QFETCH(int, box);
        QFETCH(int, onLeaving);
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        const qint64 line =
            fixture_.db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 摘要 = ?"_s, {u"打印耗材"_s}).toLongLong();
        const QString before = snapshot();
        const QString error = overflow(platform::ErrorForm::Numbered);
        frm报销单附件 w(fixture_.session());
        w.setHandOver({AttachmentMode::Editable, line, 0, std::nullopt});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* amount = drive::child<QLineEdit>(w, u"Text1(0)"_s);
        auto* count = drive::child<QLineEdit>(w, u"Text1(1)"_s);
        drive::child<QComboBox>(w, u"Combo1"_s)->setCurrentText(u"发票"_s);
        // Both boxes start with valid figures, so the one overwritten below is the only reason for
        // a refusal.
        count->setText(u"1"_s);
        amount->setText(u"5"_s);
        QLineEdit* typed = box == 0 ? amount : count;
        typed->setFocus();
        typed->clear();
        drive::type(typed, sixteen);
        // Tab makes the box lose the focus, which is what triggers the check of the amount.
        QTest::keyClick(typed, Qt::Key_Tab);   // the focus moves on
        QCOMPARE(shown(error), onLeaving);
        // The refused text stays in the box for the user to mend.
        QCOMPARE(typed->text(), sixteen);

        fixture_.messages().clear();
        drive::click(w, u"Command3"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{error});
        QCOMPARE(snapshot(), before);

        // The program goes on: the box mended, the record saves.
        fixture_.messages().clear();
        typed->setText(u"7"_s);
        drive::click(w, u"Command3"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请添加票据图片"_s});
        // Exactly one record: the refused save left none behind, and the second one added one.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件 NOT INDEXED WHERE 报销单明细ID = %1"_s.arg(line)), u"1"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAmountOverflowWindows)
#include "test_AmountOverflowWindows.moc"
