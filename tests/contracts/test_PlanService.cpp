#include "contracts/PlanService.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using contracts::PlanRow;
using contracts::PlanService;
using platform::Money;

class TestPlanService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    void actAs(const QString& dept, const QString& post)
    {
        fixture_.loginAs(u"0003"_s, u"李娜"_s, dept, QString(), QString());
        fixture_.session().user.CurrentPostCode = post;
    }
    QStringList stored()
    {
        return fixture_.directly(u"SELECT 付款日期 || '|' || 付款金额 || '|' || 余额 || '|' || COALESCE(付款条件, '')"
                                 " FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY ID"_s);
    }

    // The saved rows as the plan listed them, by ID, as the window keeps them.
    static QHash<QString, contracts::PlanListed> listedOf(const QList<PlanRow>& rows)
    {
        QHash<QString, contracts::PlanListed> out;
        for (const PlanRow& r : rows)
            if (r.listed)
                out.insert(r.id, *r.listed);
        return out;
    }

private slots:
    void init()
    {
        fixture_.reset();
        actAs(u"0102"_s, u"GW003"_s);
    }

    void savingKeepsAPaymentPostedMeanwhile()
    {
        PlanService s(db(), fixture_.session().user, false);
        QList<PlanRow> rows = s.list(u"HT2024-001"_s);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].balanceText, u"40000"_s);
        QVERIFY(rows[1].balance.value == Money::fromText(u"40000"_s));
        QVERIFY(!rows[1].balance.edited);
        // A payment of 15000 is posted on the second row meanwhile...
        platform::Db other;
        other.open(db().settings());
        other.exec(u"UPDATE 合同付款计划表 SET 余额 = 余额 - 15000 WHERE ID = ?"_s, {rows[1].id.toLongLong()});
        // ...while the user raises that row by 5000 and adds a row.
        rows[1].amount = {Money::fromText(u"45000"_s), true};
        rows[1].balance = {Money::fromText(u"45000"_s), true};
        PlanRow added;
        added.date = u"2027-06-30"_s;
        added.amount = added.balance = {Money::fromText(u"1000"_s), true};
        added.condition = u"质保金"_s;
        rows.append(added);
        QList<contracts::PlanEntry> entries = contracts::readPlanRows(rows);
        s.save(u"HT2024-001"_s, entries);
        QVERIFY(!entries[3].id.isEmpty());
        QVERIFY(entries[1].listed->balance == platform::Money::fromText(u"45000"_s));
        QVERIFY(entries[1].listed->amount == platform::Money::fromText(u"45000"_s));
        QVERIFY(entries[3].listed->date == QDateTime(QDate(2027, 6, 30), QTime(0, 0)));
        QCOMPARE(stored(), (QStringList{u"2026-11-15 00:00:00.000|24000|4000|签约后预付30%"_s,
                                        u"2027-03-31 00:00:00.000|45000|30000|安装调试完成后付50%"_s,
                                        u"2027-05-31 00:00:00.000|16000|16000|验收合格后付清尾款"_s,
                                        u"2027-06-30 00:00:00.000|1000|1000|质保金"_s}));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("action");   // 0 save, 1 delete the paid row, 2 clear
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("cell");  // what replaces the second row's amount
        QTest::addColumn<QString>("message");
        QTest::newRow("date that is none") << 0 << u"GW003"_s << u"date:2027-02-30"_s
                                           << u"第2行的日期“2027-02-30”不是有效的日期，计划未保存。"_s;
        QTest::newRow("post without the grant") << 0 << u"GW011"_s << u"40000"_s << u"您没有修改合同收付款计划的权限！"_s;
        QTest::newRow("deleting a paid row") << 1 << u"GW003"_s << QString() << u"该付款计划已有付款记录，不能删除！"_s;
        QTest::newRow("clearing a plan with payments") << 2 << u"GW003"_s << QString()
                                                       << u"该付款计划已有付款记录，不能删除！"_s;
    }
    void refusals()
    {
        QFETCH(int, action);
        QFETCH(QString, post);
        QFETCH(QString, cell);
        QFETCH(QString, message);
        const QStringList before = stored();
        actAs(post == u"GW011"_s ? u"0104"_s : u"0102"_s, post);
        PlanService s(db(), fixture_.session().user, false);
        QList<PlanRow> rows = s.list(u"HT2024-001"_s);
        try {
            if (action == 0) {
                rows[0].amount = {Money::fromText(u"25000"_s), true};
                if (cell.startsWith(u"date:"_s))
                    rows[1].date = cell.mid(5);
                else
                    rows[1].amount = {Money::fromText(cell), true};
                QList<contracts::PlanEntry> entries = contracts::readPlanRows(rows);
                s.save(u"HT2024-001"_s, entries);
            } else if (action == 1) {
                s.deleteRow(rows[0].id.toLongLong(), rows[0].listed);
            } else {
                s.clear(u"HT2024-001"_s, listedOf(rows));
            }
            QFAIL("not refused");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(stored(), before);
    }

    // A change of 余额 past the range is refused with the overflow error
    // while the rows are prepared: nothing is written.
    void aChangePastTheRange()
    {
        const QStringList before = stored();
        PlanService s(db(), fixture_.session().user, false);
        QList<PlanRow> rows = s.list(u"HT2024-001"_s);
        rows[0].amount = {Money::fromText(u"25000"_s), true};
        rows[1].balance = {Money::fromText(u"-900000000000000"_s), true};
        rows[1].listed->balance = Money::fromText(u"900000000000000"_s);
        try {
            QList<contracts::PlanEntry> entries = contracts::readPlanRows(rows);
            s.save(u"HT2024-001"_s, entries);
            QFAIL("not refused");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), platform::overflowError);
            QCOMPARE(e.description(), u"溢出"_s);
        }
        QCOMPARE(stored(), before);
    }

    // A saved row's 余额 the user left is written back as it stands in the
    // table, whatever was listed: a payment posted since stays counted, and
    // a figure of four decimals stays exact. One the user edited is the
    // stored one plus the user's change.
    void aBalanceLeftIsWrittenBackAsStored_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("balance");   // the second row's 余额 handed to the save
        QTest::addColumn<QString>("saved");
        QTest::newRow("left") << false << u"40000"_s << u"24999.9999"_s;
        QTest::newRow("edited") << true << u"39000"_s << u"23999.9999"_s;
    }
    void aBalanceLeftIsWrittenBackAsStored()
    {
        QFETCH(bool, edited);
        QFETCH(QString, balance);
        PlanService s(db(), fixture_.session().user, false);
        QList<PlanRow> rows = s.list(u"HT2024-001"_s);
        platform::Db other;
        other.open(db().settings());
        other.exec(u"UPDATE 合同付款计划表 SET 余额 = 24999.9999 WHERE ID = ?"_s, {rows[1].id.toLongLong()});
        rows[1].balance = {Money::fromText(balance), edited};
        QList<contracts::PlanEntry> entries = contracts::readPlanRows(rows);
        s.save(u"HT2024-001"_s, entries);
        QTEST(fixture_.directly(u"SELECT printf('%.4f', 余额) FROM 合同付款计划表 WHERE ID = "_s + rows[1].id).value(0),
              "saved");
    }

    // The listing gives amounts and open amounts as text, exactly as
    // stored ("40000", "0.5"), and the amount for the amount box "#.00": a
    // stored 0 reads ".00" there.
    void listedAmounts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("inBox");
        QTest::newRow("nothing") << u"0"_s << u"0"_s << u".00"_s;
        QTest::newRow("cents") << u"0.5"_s << u"0.5"_s << u".50"_s;
        QTest::newRow("whole") << u"40000"_s << u"40000"_s << u"40000.00"_s;
        QTest::newRow("negative") << u"-1234.5"_s << u"-1234.5"_s << u"-1234.50"_s;
    }
    void listedAmounts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        db().exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额) VALUES ('HT-L1', '2027-01-01', ?, ?)"_s,
                  {stored, stored});
        PlanService s(db(), fixture_.session().user, false);
        const QList<PlanRow> rows = s.list(u"HT-L1"_s);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].amountText, listed);
        QCOMPARE(rows[0].balanceText, listed);
        QTEST(rows[0].amountInBox, "inBox");
        QVERIFY(rows[0].amount.value == Money::fromText(stored));
        QVERIFY(rows[0].balance.value == Money::fromText(stored));
        QVERIFY(!rows[0].amount.edited && !rows[0].balance.edited);
        // Saved as listed, the row keeps what it held.
        const QStringList before = fixture_.directly(u"SELECT 付款金额 || '|' || 余额 FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-L1'"_s);
        QList<contracts::PlanEntry> entries = contracts::readPlanRows(rows);
        s.save(u"HT-L1"_s, entries);
        QCOMPARE(fixture_.directly(u"SELECT 付款金额 || '|' || 余额 FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT-L1'"_s),
                 before);
    }

    // A payment booked from another station after the plan was listed keeps
    // its row: deleting it, or clearing the plan, is refused and nothing
    // goes; a void payment does not hold the row.
    void deletingRowsPaidMeanwhile_data()
    {
        QTest::addColumn<bool>("clearing");
        QTest::addColumn<int>("voided");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("the row, paid") << false << 0 << false;
        QTest::newRow("the row, paid and voided") << false << 1 << true;
        QTest::newRow("the plan, one row paid") << true << 0 << false;
    }
    void deletingRowsPaidMeanwhile()
    {
        QFETCH(bool, clearing);
        QFETCH(int, voided);
        QFETCH(bool, deleted);
        PlanService s(db(), fixture_.session().user, false);
        const QList<PlanRow> rows = s.list(u"HT2024-001"_s);
        platform::Db other;
        other.open(db().settings());
        other.exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款日期, 付款金额, 凭证编号, 作废) VALUES (?, '2026-12-13', 100, 'X-1', ?)"_s,
                   {rows[2].id.toLongLong(), voided});
        const QStringList before = stored();
        try {
            if (clearing)
                s.clear(u"HT2024-001"_s, listedOf(rows));
            else
                s.deleteRow(rows[2].id.toLongLong(), rows[2].listed);
            QVERIFY2(deleted, "a row with a payment was deleted");
        } catch (const platform::RuleError& e) {
            QVERIFY2(!deleted, qPrintable(e.description()));
            QCOMPARE(e.description(), u"该付款计划已有付款记录，不能删除！"_s);
        }
        QCOMPARE(stored(), deleted ? before.mid(0, 2) : before);
    }

    // Two stations with the payment plan open: the other station saves its
    // change of the second row, or deletes the third, while this one's save
    // waits for it, writing nothing; this one's save then, with a change of
    // its own to the first row and a new row, is refused and stores nothing.
    // A change of the second row's 余额 (a payment posted, or typed at the
    // other station) is no such change where this one leaves 余额 alone: the
    // save goes through and the other station's 余额 stays.
    void savedOverAnotherStationsChangeRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");   // "" when the save goes through
        QTest::addColumn<QString>("second");    // then the second row as stored
        const QString changed = platform::changedByAnotherStation();
        QTest::newRow("amount") << u"amount"_s << changed << QString();
        QTest::newRow("date") << u"date"_s << changed << QString();
        QTest::newRow("condition") << u"condition"_s << changed << QString();
        QTest::newRow("open amount emptied") << u"UPDATE 合同付款计划表 SET 余额 = NULL WHERE ID = %1"_s << changed
                                             << QString();
        QTest::newRow("row deleted") << u"delete"_s << u"第3行的计划已不存在，计划未保存，请重新打开。"_s << QString();
        QTest::newRow("payment posted") << u"UPDATE 合同付款计划表 SET 余额 = 余额 - 15000 WHERE ID = %1"_s
                                        << QString() << u"2027-03-31 00:00:00.000|40000|25000|安装调试完成后付50%"_s;
        QTest::newRow("open amount typed") << u"balance"_s << QString()
                                           << u"2027-03-31 00:00:00.000|40000|35000|安装调试完成后付50%"_s;
    }
    void savedOverAnotherStationsChangeRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, second);
        PlanService here(db(), fixture_.session().user, false);
        QList<PlanRow> mine = here.list(u"HT2024-001"_s);
        mine[0].condition = u"签约后预付30%（本站）"_s;
        PlanRow added;
        added.date = u"2027-06-30"_s;
        added.amount = added.balance = {Money::fromText(u"1000"_s), true};
        mine.append(added);

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        PlanService there(station->db(), station->user, false);
        QList<PlanRow> theirs = there.list(u"HT2024-001"_s);
        if (fixture_.onServer())
            db().exec(u"SET LOCK_TIMEOUT 1000"_s);
        else
            db().exec(u"PRAGMA busy_timeout = 200"_s);
        {
            platform::Transaction held(station->db());
            if (change == u"delete"_s) {
                there.deleteRow(theirs[2].id.toLongLong(), theirs[2].listed);
            } else if (change.startsWith(u"UPDATE"_s)) {
                QCOMPARE(station->db().exec(change.arg(theirs[1].id)), 1);
            } else {
                if (change == u"amount"_s)
                    theirs[1].amount = {Money::fromText(u"42000"_s), true};
                else if (change == u"date"_s)
                    theirs[1].date = u"2027-04-30"_s;
                else if (change == u"condition"_s)
                    theirs[1].condition = u"安装调试完成后付（他站）"_s;
                else
                    theirs[1].balance = {Money::fromText(u"35000"_s), true};
                QList<contracts::PlanEntry> entries = contracts::readPlanRows(theirs);
                there.save(u"HT2024-001"_s, entries);
            }
            try {
                QList<contracts::PlanEntry> entries = contracts::readPlanRows(mine);
                here.save(u"HT2024-001"_s, entries);
                QFAIL("saved while the other station's save was open");
            } catch (const platform::AppError& e) {
                QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
            }
            held.commit();
        }
        const QStringList after = stored();
        QList<contracts::PlanEntry> entries = contracts::readPlanRows(mine);
        if (message.isEmpty()) {
            here.save(u"HT2024-001"_s, entries);
            QCOMPARE(stored(), (QStringList{u"2026-11-15 00:00:00.000|24000|4000|签约后预付30%（本站）"_s, second,
                                            u"2027-05-31 00:00:00.000|16000|16000|验收合格后付清尾款"_s,
                                            u"2027-06-30 00:00:00.000|1000|1000|"_s}));
            return;
        }
        try {
            here.save(u"HT2024-001"_s, entries);
            QFAIL("saved over the other station's change");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(stored(), after);
        QVERIFY(entries[3].id.isEmpty());
    }

    // Two stations with the payment plan open: the other station saves a
    // change of a row, or a new row, while this one's delete of the third
    // row (or of the whole plan) waits for it; the delete is then refused
    // when a row it deletes no longer holds what was listed, or when the
    // plan has a row it did not list, and nothing goes; a change of another
    // row, or of the third row's 余额 alone, does not keep the third row.
    void deletingOverAnotherStationsChange_data()
    {
        QTest::addColumn<bool>("clearing");
        QTest::addColumn<int>("row");          // the row the other station changes; -1: it adds one
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        QTest::newRow("row, its amount") << false << 2 << u"amount"_s << true;
        QTest::newRow("row, its date") << false << 2 << u"date"_s << true;
        QTest::newRow("row, its condition") << false << 2 << u"condition"_s << true;
        QTest::newRow("row, its open amount") << false << 2 << u"balance"_s << false;
        QTest::newRow("row, another row") << false << 1 << u"amount"_s << false;
        QTest::newRow("plan, a row's amount") << true << 0 << u"amount"_s << true;
        QTest::newRow("plan, a row's condition") << true << 1 << u"condition"_s << true;
        QTest::newRow("plan, a row added") << true << -1 << QString() << true;
    }
    void deletingOverAnotherStationsChange()
    {
        QFETCH(bool, clearing);
        QFETCH(int, row);
        QFETCH(QString, change);
        QFETCH(bool, refused);
        // The payments voided: none keeps the plan from going.
        db().exec(u"UPDATE 合同付款记录 SET 作废 = 1"_s);
        PlanService here(db(), fixture_.session().user, false);
        const QList<PlanRow> mine = here.list(u"HT2024-001"_s);
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        PlanService there(station->db(), station->user, false);
        QList<PlanRow> theirs = there.list(u"HT2024-001"_s);
        if (row < 0) {
            PlanRow added;
            added.date = u"2027-06-30"_s;
            added.amount = added.balance = {Money::fromText(u"1000"_s), true};
            theirs.append(added);
        } else if (change == u"amount"_s) {
            theirs[row].amount = {Money::fromText(u"42000"_s), true};
        } else if (change == u"date"_s) {
            theirs[row].date = u"2027-06-15"_s;
        } else if (change == u"condition"_s) {
            theirs[row].condition = u"（他站）"_s;
        } else {
            theirs[row].balance = {Money::fromText(u"1000"_s), true};
        }
        const auto deleteMine = [&] {
            if (clearing)
                here.clear(u"HT2024-001"_s, listedOf(mine));
            else
                here.deleteRow(mine[2].id.toLongLong(), mine[2].listed);
        };
        if (fixture_.onServer())
            db().exec(u"SET LOCK_TIMEOUT 1000"_s);
        else
            db().exec(u"PRAGMA busy_timeout = 200"_s);
        {
            platform::Transaction held(station->db());
            QList<contracts::PlanEntry> entries = contracts::readPlanRows(theirs);
            there.save(u"HT2024-001"_s, entries);
            try {
                deleteMine();
                QFAIL("deleted while the other station's save was open");
            } catch (const platform::AppError& e) {
                QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
            }
            held.commit();
        }
        const QStringList after = stored();
        if (!refused) {
            deleteMine();
            QCOMPARE(stored(), after.mid(0, 2));
            return;
        }
        try {
            deleteMine();
            QFAIL("deleted over the other station's change");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        QCOMPARE(stored(), after);
        QCOMPARE(after.size(), row < 0 ? 4 : 3);
    }

    void deletingAnUnpaidRowAndAReceiptPlan()
    {
        PlanService payments(db(), fixture_.session().user, false);
        const QList<PlanRow> rows = payments.list(u"HT2024-001"_s);
        payments.deleteRow(rows[2].id.toLongLong(), rows[2].listed);
        QCOMPARE(stored().size(), 2);
        PlanService receipts(db(), fixture_.session().user, true);
        QCOMPARE(receipts.list(u"HT2024-003"_s).size(), 2);
        receipts.clear(u"HT2024-003"_s, listedOf(receipts.list(u"HT2024-003"_s)));
        QCOMPARE(receipts.list(u"HT2024-003"_s).size(), 0);
        QCOMPARE(payments.nodes(u"HT2024-001"_s).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestPlanService)
#include "test_PlanService.moc"
