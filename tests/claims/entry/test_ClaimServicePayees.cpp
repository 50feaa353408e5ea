#include "claims/entry/ClaimServiceFixture.h"

// A claim's lines, the user's card and the payee book.
class TestClaimServicePayees : public QObject, ClaimServiceFixture {
    Q_OBJECT

private slots:
    void init() { ClaimServiceFixture::init(); }

    // Lines come in the order written; a subject that left the chart still shows.
    void linesInOrder()
    {
        const qint64 id = claim(u"000001"_s);
        db().exec(u"UPDATE 报销单明细 SET 科目代号 = 'GONE', 税额 = NULL WHERE 摘要 = '打印耗材'"_s);
        db().exec(u"UPDATE 报销单明细 SET 税额 = 1.2345 WHERE 摘要 = '办公用品'"_s);
        const QList<ClaimLine> list = service().lines(id);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].summary, u"办公用品"_s);
        QCOMPARE(list[0].subjectName, u"办公费"_s);
        QVERIFY(list[0].hasDocuments);
        QCOMPARE(list[1].subject, u"GONE"_s);
        QCOMPARE(list[1].subjectName, QString());
        QVERIFY(!list[1].hasDocuments);
        QVERIFY(list[0].tax == Money::fromText(u"1.2345"_s));   // as stored, to the ten-thousandth
        QVERIFY(!list[1].tax);                                  // Null
    }

    // A line goes only from the user's new claim while it is there: a
    // colleague's claim, one submitted or voided meanwhile, or a line gone
    // already refuse in words, and nothing goes.
    void deleteLine_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("meanwhile");   // another station's statement: %1 the claim, %2 the line
        QTest::addColumn<QString>("refusal");     // empty: the line goes
        QTest::newRow("own new claim") << u"0010"_s << QString() << QString();
        QTest::newRow("colleague's claim") << u"0005"_s << QString() << claimTexts::notEditable;
        QTest::newRow("submitted") << u"0010"_s << u"UPDATE 报销单表 SET 报批日期 = '2026-12-02' WHERE 报销单ID = %1"_s
                                   << claimTexts::notEditable;
        QTest::newRow("voided") << u"0010"_s << u"UPDATE 报销单表 SET 作废日期 = '2026-12-02' WHERE 报销单ID = %1"_s
                                << claimTexts::notEditable;
        QTest::newRow("line gone") << u"0010"_s << u"DELETE FROM 报销单明细 WHERE ID = %2"_s << claimTexts::lineGone;
    }

    void deleteLine()
    {
        QFETCH(QString, user);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        const qint64 id = claim(u"000001"_s);
        loginAs(user, u"某人"_s);
        const ClaimLine listed = service().lines(id).first();
        const QString line = QString::number(listed.id);
        if (!meanwhile.isEmpty())
            fixture_.otherStation()->db().exec(meanwhile.arg(id).arg(line));
        const auto stored = [&] {
            return one(u"SELECT (SELECT COUNT(*) FROM 报销单明细 NOT INDEXED WHERE 报销单ID = %1) || '|' ||"
                       " (SELECT COUNT(*) FROM 报销附件 NOT INDEXED WHERE 报销单明细ID = %2) || '|' ||"
                       " (SELECT COUNT(*) FROM 报销附件图片 NOT INDEXED)"_s.arg(id).arg(line));
        };
        const QString before = stored();
        if (refusal.isEmpty()) {
            service().deleteLine(listed);
            QCOMPARE(stored(), u"1|0|0"_s);
            QCOMPARE(service().lines(id).size(), 1);
            return;
        }
        try {
            service().deleteLine(listed);
            QFAIL("deleted nothing without a word");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), refusal);
        }
        QCOMPARE(stored(), before);
    }

    // Two stations with claim 000001 open: the other station saves 777 on
    // a line while this one's delete of the first line waits for it; the
    // delete is then refused when it was the first line, which keeps its
    // documents and pictures, and goes through when it was the second.
    void deleteLineChangedElsewhere_data()
    {
        QTest::addColumn<int>("changed");   // the line the other station saves
        QTest::addColumn<bool>("deleted");
        QTest::newRow("the line deleted") << 0 << false;
        QTest::newRow("another line") << 1 << true;
    }

    void deleteLineChangedElsewhere()
    {
        QFETCH(int, changed);
        QFETCH(bool, deleted);
        const qint64 id = claim(u"000001"_s);
        const ClaimLine listed = service().lines(id).first();
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        ClaimService there(station->db(), station->user, fixture_.clock());
        ClaimDraft a = shown(there, id);
        a.lines[changed].amount = cell(u"777"_s);
        waitBriefly();
        {
            platform::Transaction held(station->db());
            there.save(a);
            try {
                service().deleteLine(listed);
                QFAIL("deleted while the other station's save was open");
            } catch (const AppError& e) {
                QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
            }
            held.commit();
        }
        const QString line = QString::number(listed.id);
        const auto kept = [&] {
            return one(u"SELECT (SELECT COUNT(*) FROM 报销单明细 WHERE ID = %1) || '|' ||"
                       " (SELECT COUNT(*) FROM 报销附件 WHERE 报销单明细ID = %1) || '|' ||"
                       " (SELECT COUNT(*) FROM 报销附件图片 NOT INDEXED)"_s.arg(line));
        };
        QCOMPARE(kept(), u"1|1|2"_s);
        if (deleted) {
            service().deleteLine(listed);
            QCOMPARE(kept(), u"0|0|0"_s);
            return;
        }
        try {
            service().deleteLine(listed);
            QFAIL("deleted the other station's line");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(kept(), u"1|1|2"_s);
        QCOMPARE(one(u"SELECT 金额 FROM 报销单明细 WHERE ID = "_s + line), u"777"_s);
    }

    // Only the user's reimbursement card changes; an incomplete card is refused.
    void storeOwnCard()
    {
        QCOMPARE(service().reimbursementCard(u"0010"_s)->bank, u"中国工商银行"_s);
        QVERIFY(!service().reimbursementCard(u"0001"_s));
        const BankCard read = *service().reimbursementCard(u"0010"_s);
        QVERIFY_THROWS_EXCEPTION(RuleError, service().storeOwnCard({u" "_s, u"1"_s}, read));
        QCOMPARE(service().storeOwnCard({u"中国银行"_s, u"999"_s}, read), 1);
        QCOMPARE(directly(u"SELECT 员工编号 || '|' || 银行 || '|' || 卡号 FROM 银行卡设置 ORDER BY rowid"_s),
                 (QStringList{u"0010|中国银行|999"_s, u"0010|中国建设银行|6217000010001234567"_s,
                              u"0005|中国银行|6216610100009876543"_s, u"0006|中国农业银行|6228480105000066"_s,
                              u"0009|中国银行|6216610105000099"_s}));
    }

    // Payee writes touch the rows of the user's department only: a row of
    // another department, which the book never listed, refuses the save,
    // and nothing of it is stored.
    void payeesOfOwnDepartment()
    {
        const qint64 foreign = db().insert(u"INSERT INTO 银行帐号 (部门编号, 对方单位, 开户银行, 银行帐号) VALUES ('0101', '别家', 'B', 'A')"_s,
                                           {}, u"ID"_s);
        QList<PayeeAccount> list = service().payees();
        QCOMPARE(list.size(), 2);
        const PayeeTexts foreignListed{u"别家"_s, u"B"_s, u"A"_s};
        QList<PayeeAccount> changed{list[0], PayeeAccount{foreign, u"改"_s, u"改"_s, u"改"_s, foreignListed},
                                    PayeeAccount{0, u"新单位"_s, {}, {}, {}}};
        changed[0].account = u"000"_s;
        const QStringList before = directly(u"SELECT 部门编号 || '|' || 对方单位 || '|' || COALESCE(开户银行, 'NULL')"
                                            " || '|' || COALESCE(银行帐号, 'NULL') FROM 银行帐号 ORDER BY ID"_s);
        int refused = -1;
        try {
            service().savePayees(changed, &refused);
            QFAIL("saved");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(refused, 1);
        QCOMPARE(changed[2].id, 0);
        QCOMPARE(directly(u"SELECT 部门编号 || '|' || 对方单位 || '|' || COALESCE(开户银行, 'NULL')"
                          " || '|' || COALESCE(银行帐号, 'NULL') FROM 银行帐号 ORDER BY ID"_s),
                 before);
        changed.removeAt(1);
        service().savePayees(changed);
        QVERIFY(changed[1].id != 0);
        QVERIFY(changed[0].listed == (PayeeTexts{u"恒通建材"_s, u"中国农业银行城东支行"_s, u"000"_s}));
        QVERIFY(changed[1].listed == (PayeeTexts{u"新单位"_s, {}, {}}));
        QCOMPARE(directly(u"SELECT 部门编号 || '|' || 对方单位 || '|' || COALESCE(开户银行, 'NULL') || '|' || COALESCE(银行帐号, 'NULL')"
                          " FROM 银行帐号 ORDER BY ID"_s),
                 (QStringList{u"0104|恒通建材|中国农业银行城东支行|000"_s, u"0104|联达五金|招商银行高新支行|6225880011223344"_s,
                              u"0101|别家|B|A"_s, u"0104|新单位|NULL|NULL"_s}));
        QVERIFY(!service().deletePayee(foreign, PayeeTexts{u"别家"_s, u"B"_s, u"A"_s}));
        QVERIFY(service().deletePayee(changed[1].id, changed[1].listed));
        QList<PayeeAccount> incomplete{list[1]};
        incomplete[0].bank.clear();
        int row = -1;
        QVERIFY_THROWS_EXCEPTION(RuleError, service().savePayees(incomplete, &row));
        QCOMPARE(row, 0);
    }

    // Two stations with the payee book open: the other station changes or
    // deletes the first account while this one's save waits for it; this
    // one's save of its own change to that account is then refused, names
    // the row and stores nothing, not even its other rows. An account the
    // other station added stops nothing.
    void payeeSavedOverAnotherStationsChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        QTest::newRow("bank changed") << u"bank changed"_s << true;
        QTest::newRow("account emptied") << u"account emptied"_s << true;
        QTest::newRow("deleted") << u"deleted"_s << true;
        QTest::newRow("another added") << u"another added"_s << false;
    }

    void payeeSavedOverAnotherStationsChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, refused);
        QList<PayeeAccount> mine = service().payees();
        mine[0].unit = u"恒通建材（本站）"_s;
        mine << PayeeAccount{0, u"本站新增"_s, {}, {}, {}};

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        ClaimService there(station->db(), station->user, fixture_.clock());
        QList<PayeeAccount> theirs = there.payees();
        waitBriefly();
        {
            platform::Transaction held(station->db());
            if (change == u"deleted"_s) {
                QVERIFY(there.deletePayee(theirs[0].id, theirs[0].listed));
            } else {
                QList<PayeeAccount> rows{theirs[0]};
                if (change == u"bank changed"_s)
                    rows[0].bank = u"建设银行"_s;
                else if (change == u"account emptied"_s)
                    rows[0].account.clear();
                else
                    rows = {PayeeAccount{0, u"他站新增"_s, {}, {}, {}}};
                there.savePayees(rows, nullptr, ClaimService::PayeeCheck::UnitOnly);
            }
            try {
                service().savePayees(mine);
                QFAIL("saved while the other station's save was open");
            } catch (const AppError& e) {
                QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
            }
            held.commit();
        }
        const auto stored = [this] {
            return directly(u"SELECT ID || '|' || 对方单位 || '|' || COALESCE(开户银行, 'NULL') || '|'"
                            " || COALESCE(银行帐号, 'NULL') FROM 银行帐号 WHERE 部门编号 COLLATE BINARY = '0104' ORDER BY ID"_s);
        };
        const QStringList before = stored();
        if (!refused) {
            service().savePayees(mine);
            QCOMPARE(stored().size(), before.size() + 1);
            QVERIFY(stored().first().contains(u"恒通建材（本站）"_s));
            return;
        }
        int row = -1;
        try {
            service().savePayees(mine, &row);
            QFAIL("saved over the other station's change");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(row, 0);
        QCOMPARE(stored(), before);
        QCOMPARE(mine[2].id, 0);
    }

    // Two stations with the payee book open: the other station changes an
    // account (or deletes it) while this one's delete of the first account
    // waits for it; the delete is then refused when the first account was
    // changed, and leaves it as the other station stored it; it goes when
    // another account was changed, and finds nothing when the other station
    // deleted it.
    void payeeDeletedOverAnotherStationsChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("unit changed") << u"unit changed"_s << true << false;
        QTest::newRow("bank changed") << u"bank changed"_s << true << false;
        QTest::newRow("account emptied") << u"account emptied"_s << true << false;
        QTest::newRow("another account changed") << u"another changed"_s << false << true;
        QTest::newRow("deleted there") << u"deleted"_s << false << false;
    }

    void payeeDeletedOverAnotherStationsChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, refused);
        QFETCH(bool, deleted);
        const PayeeAccount mine = service().payees().first();

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        ClaimService there(station->db(), station->user, fixture_.clock());
        QList<PayeeAccount> theirs = there.payees();
        waitBriefly();
        {
            platform::Transaction held(station->db());
            if (change == u"deleted"_s) {
                QVERIFY(there.deletePayee(theirs[0].id, theirs[0].listed));
            } else {
                QList<PayeeAccount> rows{theirs[change == u"another changed"_s ? 1 : 0]};
                if (change == u"unit changed"_s)
                    rows[0].unit = u"恒通建材（他站）"_s;
                else if (change == u"account emptied"_s)
                    rows[0].account.clear();
                else
                    rows[0].bank = u"建设银行"_s;
                there.savePayees(rows, nullptr, ClaimService::PayeeCheck::UnitOnly);
            }
            try {
                service().deletePayee(mine.id, mine.listed);
                QFAIL("deleted while the other station's save was open");
            } catch (const AppError& e) {
                QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
            }
            held.commit();
        }
        const auto stored = [&] {
            return directly(u"SELECT 对方单位 || '|' || COALESCE(开户银行, 'NULL') || '|' || COALESCE(银行帐号, 'NULL')"
                            " FROM 银行帐号 WHERE ID = %1"_s.arg(mine.id));
        };
        const QStringList before = stored();
        if (!refused) {
            QCOMPARE(service().deletePayee(mine.id, mine.listed), deleted);
            QVERIFY(stored().isEmpty());
            return;
        }
        try {
            service().deletePayee(mine.id, mine.listed);
            QFAIL("deleted the other station's change");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        QCOMPARE(before.size(), 1);
        QCOMPARE(stored(), before);
        QVERIFY(before.first() != u"%1|%2|%3"_s.arg(mine.unit, mine.bank, mine.account));
    }
};

QTEST_GUILESS_MAIN(TestClaimServicePayees)
#include "test_ClaimServicePayees.moc"
