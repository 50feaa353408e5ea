/*
 * Runs the contract record view in real windows on a test database and compares what it shows with
 * fixed rows and dates. Before a case, init() restores the data, registers the windows if needed,
 * fixes the clock and adds two payments to the first instalment of HT2024-001. Most cases then go
 * through open(), which hands over the contract number before showing the view, and read the
 * widgets back by object name. One case asks ContractRecordService directly for the plan, and the
 * last reaches the view through the claim attachment window. The expected totals rest on the
 * payments added by init(), so the two must change together.
 */
#include "claims/attachments/ClaimAttachmentHandOver.h"
#include "claims/attachments/frm报销单附件.h"
#include "contracts/ContractRecordService.h"
#include "contracts/ContractWindows.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "support/Drive.h"
#include "support/FigureEntry.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestContractRecordView : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // Gives the fixture's database, so rows written here and the services under test work on the
    // same data.
    platform::Db& db() { return fixture_.db(); }

    // Opens the record view as the claim attachment window does.
    platform::ChildWindow* open(const QString& number)
    {
        // The tag and the number go in before show(), so whatever the view does on being shown or
        // activated already finds them. Returns null if the window can't be made or isn't exposed
        // in time, which callers check first.
        platform::ChildWindow* view = fixture_.session().windows().instance(u"frm合同信息浏览"_s, nullptr);
        if (!view)
            return nullptr;
        view->setTag(u"浏览"_s);
        auto* box = view->findChild<QLineEdit*>(u"Text1"_s);
        box->setText(number);
        box->setReadOnly(true);
        view->show();
        if (!QTest::qWaitForWindowExposed(view))
            return nullptr;
        view->activateWindow();
        return view;
    }
    // Searches the whole tree below w and gives null when no widget has both this object name and
    // this type.
    template <typename T> T* child(QWidget* w, const QString& name) { return w->findChild<T*>(name); }

private slots:
    // Qt Test calls this before each test function, and again for each row of a data-driven one,
    // so no case sees rows changed by another.
    void init()
    {
        fixture_.reset();
        if (!fixture_.session().windows().has(u"frm合同信息浏览"_s))
            contracts::registerWindows(fixture_.session());
        // A fixed today keeps the due marks and dates independent of the day the tests run;
        // totalsCountEachPlanRowOnce() passes the same date itself.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        // The first instalment of HT2024-001 has a second payment and a voided one.
        const QString plan = db().scalar(u"SELECT MIN(ID) FROM 合同付款计划表 WHERE 合同编号 = 'HT2024-001'"_s).toString();
        // The payment of 0 adds a second account, 660202, without changing the sum paid. The
        // voided 500 must leave no trace: if it counted, 20500.00 would show as paid and 660299
        // would appear as an account.
        db().exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 科目代号, 作废) VALUES"
                  " (?, '2026-11-25', 0, 'HT2024-001-02', '660202', 0), (?, '2026-11-26', 500, 'HT2024-001-03', '660299', 1)"_s,
                  {plan, plan});
    }

    // The term and the amount judge every way text goes in by the text it
    // makes: a figure over the selection goes in, 1.2.3 by no way.
    void theFigureBoxesJudgeEveryWay_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("合同期限") << u"Text3"_s;
        QTest::newRow("合同金额") << u"Text10"_s;
    }
    void theFigureBoxesJudgeEveryWay()
    {
        QFETCH(QString, box);
        platform::ChildWindow* view = open(u"HT2024-001"_s);
        QVERIFY(view);
        testing::drive::makeActive(view);
        auto* figure = child<QLineEdit>(view, box);
        QTest::mouseClick(figure, Qt::LeftButton);
        // The result collects the misjudged entries as text, so an empty list means success and a
        // failure names them all at once. The callback empties the recorded messages.
        const QStringList wrong = testing::drive::figureBoxMisjudges(
            figure, {u"12.5"_s, u"30.5"_s, u"12.5"_s, u"1.2.3"_s}, [this] { fixture_.messages().clear(); });
        // Closed before the check, because a failing QVERIFY2 returns at once and would leave the
        // view open.
        view->close();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    }

    // The first instalment comes back as two lines, one for each payment not voided, and both
    // repeat its 24000.00, 20000.00 and 4000.00. The totals must take it once: 24000 + 40000 +
    // 16000 = 80000 and 4000 + 40000 + 16000 = 60000. Adding up the lines instead would give
    // 104000 and 64000.
    void totalsCountEachPlanRowOnce()
    {
        contracts::ContractRecordService s(db());
        const auto plan = s.plan(u"HT2024-001"_s, u"付款合同"_s, QDate(2026, 12, 13));
        QVERIFY(plan);
        QStringList lines;
        for (const auto& l : plan->lines)
            lines.append(QStringList{l.amount, l.done, l.balance, l.account}.join(u'|') + (l.dueAndOpen ? u" due"_s : u""_s));
        QCOMPARE(lines, (QStringList{u"24000.00|20000.00|4000.00|660201 due"_s, u"24000.00|20000.00|4000.00|660202 due"_s,
                                     u"40000.00|0.00|40000.00|"_s, u"16000.00|0.00|16000.00|"_s}));
        QCOMPARE(plan->totalsText(), u"合同总金额：80000.00   应付余额：60000.00"_s);
        // A contract type that is neither payment nor receipt has no plan, so the result is empty
        // rather than a plan without lines.
        QVERIFY(!s.plan(u"HT2024-001"_s, u"其他"_s, QDate(2026, 12, 13)));
    }

    void thePaymentContractsRecord()
    {
        QPointer<platform::ChildWindow> w = open(u"HT2024-001"_s);
        QVERIFY(w);
        QCOMPARE(child<QLineEdit>(w, u"Text2"_s)->text(), u"阳光花园电梯改造工程合同"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo1"_s)->currentText(), u"FK01 工程维修合同"_s);
        auto* suppliers = child<QComboBox>(w, u"Combo4"_s);
        QCOMPARE(suppliers->count(), 3);   // 无 and the two in force serving 工程部
        QCOMPARE(suppliers->currentText(), u"GF002 安顺电梯工程有限公司"_s);
        QVERIFY(child<QCheckBox>(w, u"Check1"_s)->isChecked());
        QCOMPARE(child<QDateEdit>(w, u"DTPicker4"_s)->date(), QDate(1000, 1, 1));   // no suspension date
        QCOMPARE(child<QLineEdit>(w, u"Text10"_s)->text(), u"80000.00"_s);
        QCOMPARE(child<QLabel>(w, u"Label20"_s)->text(), u"合同总金额：80000.00   应付余额：60000.00"_s);
        auto* plan = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // The header row and the four lines of the plan, the first instalment taking two of them.
        QCOMPARE(plan->rows(), 5);
        QCOMPARE(plan->textMatrix(0, 3), u"已付金额"_s);
        QCOMPARE(plan->colWidth(6), 0);
        auto* nodes = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(nodes->rows(), 4);
        QCOMPARE(nodes->textMatrix(1, 5), u"陈静"_s);
        QCOMPARE(nodes->colWidth(7), 0);

        // Picking a unit recomputes the end date from the effective date.
        child<QLineEdit>(w, u"Text3"_s)->setText(u"2"_s);
        auto* unit = child<QComboBox>(w, u"Combo2"_s);
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice by the user, so
        // the signal is sent by hand. Two months from 2026-11-01 give 2027-01-01.
        unit->setCurrentIndex(1);
        emit unit->activated(1);
        QCOMPARE(child<QDateEdit>(w, u"DTPicker3"_s)->date(), QDate(2027, 1, 1));
        QTest::mouseClick(child<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        // The QPointer turns null once the view is destroyed, so this waits for deletion and not
        // just for hiding.
        QTRY_VERIFY(!w);
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    // The stored unit of 合同期限 is shown, not picked: Tab or Enter
    // through its box, or a unit typed into it, leaves the stored end date
    // (HT2024-001: six months from 2026-11-01, stored as 2027-04-30); a
    // unit the user picks works the end date out again.
    void aShownUnitIsNoPick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QDate>("end");
        // The stored end is one day short of the computed one: six months from 2026-11-01 would
        // give 2027-05-01. A needless recalculation therefore shows up even though term and unit
        // are unchanged.
        QTest::newRow("Tab through") << u"Tab"_s << QDate(2027, 4, 30);
        QTest::newRow("Enter in it") << u"Return"_s << QDate(2027, 4, 30);
        QTest::newRow("年 typed, then Tab") << u"typed"_s << QDate(2027, 4, 30);
        // Up moves from 月 to 年 and Down to 日, with the term still 6: six years give 2032-11-01,
        // six days 2026-11-07.
        QTest::newRow("年 picked by Up") << u"Up"_s << QDate(2032, 11, 1);
        QTest::newRow("日 picked by Down") << u"Down"_s << QDate(2026, 11, 7);
    }
    void aShownUnitIsNoPick()
    {
        QFETCH(QString, gesture);
        QPointer<platform::ChildWindow> w = open(u"HT2024-001"_s);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* unit = child<QComboBox>(w, u"Combo2"_s);
        auto* end = child<QDateEdit>(w, u"DTPicker3"_s);
        QCOMPARE(unit->currentText(), u"月"_s);
        QCOMPARE(end->date(), QDate(2027, 4, 30));
        QTest::mouseClick(unit->lineEdit(), Qt::LeftButton);
        // The line edit of an editable combo box passes its focus to the combo box, so the focus
        // widget is the box itself.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(unit));
        if (gesture == u"typed"_s) {
            unit->lineEdit()->selectAll();
            testing::drive::type(unit, u"年"_s);
            // After typing, the row goes on as a Tab, so leaving the box is what tests the typed
            // unit.
            gesture = u"Tab"_s;
        }
        const Qt::Key k = gesture == u"Tab"_s ? Qt::Key_Tab
                        : gesture == u"Return"_s ? Qt::Key_Return
                        : gesture == u"Up"_s ? Qt::Key_Up : Qt::Key_Down;
        testing::drive::key(unit, k);
        QTEST(end->date(), "end");
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    // A receipt contract uses 应收 and 已收 where a payment contract has 应付 and 已付. For an unknown
    // number the view still opens, and exactly one message names that number.
    void aReceiptContractAndAMissingOne()
    {
        QPointer<platform::ChildWindow> w = open(u"HT2024-003"_s);
        QVERIFY(w);
        QCOMPARE(child<QLabel>(w, u"Label20"_s)->text(), u"合同总金额：60000.00   应收余额：30000.00"_s);
        auto* plan = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(plan->textMatrix(0, 3), u"已收金额"_s);
        QCOMPARE(plan->textMatrix(1, 5), u"6051"_s);
        QVERIFY(plan->colWidth(6) > 0);   // the receipt layout shows the rows' ID
        w->close();
        QTRY_VERIFY(!w);

        QPointer<platform::ChildWindow> missing = open(u"HT-无此合同"_s);
        QVERIFY(missing);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"未找到HT-无此合同编号的合同信息"_s});
        missing->close();
    }

    // 浏览合同信息 of a claim attachment opens the view as a modal window of
    // its own over the attachment window (here the main window it stands
    // in) and within it, filled with the attachment's contract; 关闭 closes
    // it and the attachment window goes on.
    void openedFromAClaimAttachment()
    {
        const qint64 line = db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 摘要 = '办公用品'"_s).toLongLong();
        // Ties the attachment of this claim line to HT2024-001, the contract the view is expected
        // to show.
        db().exec(u"UPDATE 报销附件 SET 合同编号 = 'HT2024-001' WHERE 报销单明细ID = ?"_s, {line});
        claims::frm报销单附件 attachments(fixture_.session());
        attachments.setHandOver({claims::AttachmentMode::ReadOnly, line, 0, std::nullopt});
        // Closed views may still await deletion. Clearing them now makes sure that the view found
        // later by name is the one opened by this case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // views of the cases before
        QVERIFY(!fixture_.session().windows().find(u"frm合同信息浏览"_s));
        attachments.show();
        QVERIFY(QTest::qWaitForWindowExposed(&attachments));

        QPointer<QWidget> view;
        bool seen = false, window = false, modal = false, closeBox = false, filled = false;
        QWidget* owner = nullptr;
        QRect frame;
        QString name, number, totals;
        // Queued before the click on Command6, because that click doesn't return while the modal
        // view runs its own event loop; the timer fires inside that loop. It only records what it
        // sees: a failing QVERIFY here would leave just the lambda, skip the click on Command4 and
        // keep the modal view open.
        QTimer::singleShot(0, this, [&] {
            view = fixture_.session().windows().find(u"frm合同信息浏览"_s);
            if (!view)
                return;
            seen = true;
            window = view->isWindow();
            modal = QApplication::activeModalWidget() == view;
            closeBox = view->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            owner = view->parentWidget();
            frame = view->frameGeometry();
            // Waits with events running, since the fields may be filled only after the view has
            // been activated.
            filled = QTest::qWaitFor([&] { return !child<QLineEdit>(view, u"Text2"_s)->text().isEmpty(); });
            name = child<QLineEdit>(view, u"Text2"_s)->text();
            number = child<QLineEdit>(view, u"Text1"_s)->text();
            totals = child<QLabel>(view, u"Label20"_s)->text();
            testing::drive::click(*view, u"Command4"_s);
        });
        testing::drive::click(attachments, u"Command6"_s);
        // Checked first: if the view never appeared, the other values are still their defaults and
        // would mislead.
        QVERIFY(seen);
        QVERIFY(window);
        QVERIFY(modal);
        QVERIFY(closeBox);
        QCOMPARE(owner, &attachments);
        QVERIFY(filled);   // it was activated
        QVERIFY(attachments.frameGeometry().contains(frame));   // within its main window, not clipped in it
        QCOMPARE(number, u"HT2024-001"_s);
        QCOMPARE(name, u"阳光花园电梯改造工程合同"_s);
        QCOMPARE(totals, u"合同总金额：80000.00   应付余额：60000.00"_s);
        QTRY_VERIFY(!view);   // 关闭 closed it
        QVERIFY(attachments.isVisible());
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated .moc has to be included
// here as well.
QUENLOR_GUARDED_TEST_MAIN(TestContractRecordView)
#include "test_ContractRecordView.moc"
