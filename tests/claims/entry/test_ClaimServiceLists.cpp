/*
 * Runs the claim service against the fixture's database and checks what its list and detail reads
 * return. A test first puts a claim into some state with direct SQL, then reads it back through
 * service(), so the service's own write path plays no part. Lists are read both one status at a
 * time and all together, and the two ways have to agree. The detail test also changes the
 * logged-in user's department before reading.
 */
#include "claims/entry/ClaimServiceFixture.h"

// The claim lists: who sees which claim, in what order, with what totals and details.
class TestClaimServiceLists : public QObject, ClaimServiceFixture {
    Q_OBJECT

private slots:
    // Qt Test calls this slot before each test function and each data row. The qualified name is
    // needed: a plain init() would call this slot again without end.
    void init() { ClaimServiceFixture::init(); }

    void membership_data()
    {
        QTest::addColumn<QString>("update");   // applied to claim 000001
        QTest::addColumn<QStringList>("lists");
        QTest::newRow("new") << QString() << QStringList{u"新报销单"_s};
        QTest::newRow("voided") << u"作废日期 = '2026-12-02'"_s << QStringList{};
        // 审批通过 = 0 does not refuse a claim by itself. Without 审批日期 it is still in approval; the
        // "not approved" row has the same flag plus that date.
        QTest::newRow("in approval") << u"报批日期 = '2026-12-02', 审批通过 = 0"_s << QStringList{u"审批中"_s};
        QTest::newRow("in payment") << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 1"_s
                                    << QStringList{u"支付中"_s};
        // The one state that puts a claim in two lists. The expected names must stand in the order
        // of allStatuses, because membership() collects them in that order.
        QTest::newRow("refused, unpaid")
            << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 1, 出纳退回 = 1"_s
            << QStringList{u"支付中"_s, u"出纳拒付"_s};
        QTest::newRow("paid") << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 1,"
                                 " 财务支付确认日期 = '2026-12-04'"_s
                              << QStringList{u"已支付"_s};
        QTest::newRow("not approved") << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 0"_s
                                      << QStringList{u"未批准"_s};
        // A Null flag counts neither as approved nor as refused, so a decided claim carrying it
        // appears in no list.
        QTest::newRow("decided, Null flag") << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = NULL"_s
                                            << QStringList{};
        QTest::newRow("other department") << u"部门代号 = '0101'"_s << QStringList{};
    }

    void membership()
    {
        QFETCH(QString, update);
        QFETCH(QStringList, lists);
        const qint64 id = claim(u"000001"_s);
        // The data row supplies the text of a SET clause, which cannot be a bound parameter; only
        // the id is bound.
        if (!update.isEmpty())
            db().exec(u"UPDATE 报销单表 SET "_s + update + u" WHERE 报销单ID = ?"_s, {id});
        QStringList found;
        for (ClaimStatus s : allStatuses)
            for (const ClaimSummary& c : service().list(s))
                if (c.id == id)
                    found << statusName(s);
        QCOMPARE(found, lists);
        // The six lists read together are the lists read one by one.
        const ClaimLists together = service().lists();
        for (ClaimStatus s : allStatuses) {
            const QList<ClaimSummary> alone = service().list(s);
            // QCOMPARE leaves the function on a mismatch, so the indexing below never runs past
            // the shorter list.
            QCOMPARE(together[int(s)].size(), alone.size());
            for (qsizetype i = 0; i < alone.size(); ++i) {
                const ClaimSummary& a = alone[i];
                const ClaimSummary& b = together[int(s)][i];
                QCOMPARE(b.id, a.id);
                QCOMPARE(b.number, a.number);
                QCOMPARE(b.date, a.date);
                QCOMPARE(b.summary, a.summary);
                QCOMPARE(b.amount, a.amount);
                QCOMPARE(b.submittedAt, a.submittedAt);
                QCOMPARE(b.decidedAt, a.decidedAt);
                QCOMPARE(b.paidAt, a.paidAt);
                QCOMPARE(b.cashierReturnedAt, a.cashierReturnedAt);
                QCOMPARE(b.approver, a.approver);
                QCOMPARE(b.writer, a.writer);
            }
        }
    }

    void newListOrderAndTotals()
    {
        // Listing this claim would make four. The expected count of 3 shows that a claim without
        // lines is left out.
        db().exec(u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 出纳退回, CzyDH) VALUES ('2026-0104-000009', 9, '0104', 0, '0005')"_s);
        const QList<ClaimSummary> list = service().list(ClaimStatus::New);   // 000009 has no lines
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].number, u"2026-0104-000001"_s);
        // The total of both lines, 480 + 200, while the summary below is the first line's alone.
        QCOMPARE(list[0].amount, Money::fromText(u"680"_s));
        QCOMPARE(list[0].summary, u"办公用品"_s);
        QCOMPARE(list[0].writer, u"0010"_s);
        QCOMPARE(list[0].date, QDate(2026, 12, 1));
    }

    // A claim waiting at two steps is listed once, with its earliest step.
    void approverOnce()
    {
        const qint64 id = claim(u"000001"_s);
        db().exec(u"UPDATE 报销单表 SET 报批日期 = '2026-12-02', 审批通过 = 0 WHERE 报销单ID = ?"_s, {id});
        db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意) VALUES (?, '0104', 'GW005', 0, 0),"
                  " (?, '0102', 'GW099', 1, 0)"_s, {id, id});
        const QList<ClaimSummary> list = service().list(ClaimStatus::InApproval);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].approver, u"工程部 经理 [陈静]"_s);
        QCOMPARE(service().lists()[int(ClaimStatus::InApproval)].value(0).approver, u"工程部 经理 [陈静]"_s);
        QCOMPARE(service().lists()[int(ClaimStatus::New)].size(), service().list(ClaimStatus::New).size());
        db().exec(u"DELETE FROM 报销单审批 WHERE 岗位代号 = 'GW005'"_s);
        // With step 0 deleted, step 1 is the earliest. Its department and post names come back
        // empty, so only the two separating spaces remain before the bracket.
        QCOMPARE(service().list(ClaimStatus::InApproval).value(0).approver, u"  [无人]"_s);   // GW099 is no post
    }

    // A claim whose stored lines add up past the range (written before the
    // save checked the total) keeps no list from loading: it shows its sum
    // as the database gives it, the others as usual.
    void listWithATotalPastTheRange()
    {
        const qint64 first = claim(u"000001"_s);
        db().exec(u"UPDATE 报销单明细 SET 金额 = 900000000000000 WHERE 报销单ID = ?"_s, {first});
        // Exactly two lines are needed for the sum expected below: 2 × 900000000000000 =
        // 1800000000000000.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细 NOT INDEXED WHERE 报销单ID = %1"_s.arg(first)), u"2"_s);
        for (const QList<ClaimSummary>& list : {service().list(ClaimStatus::New), service().lists()[int(ClaimStatus::New)]}) {
            QCOMPARE(list.size(), 3);
            QCOMPARE(list[0].number, u"2026-0104-000001"_s);
            QCOMPARE(claimListAmount(list[0]), u"1800000000000000"_s);
            QCOMPARE(list[1].number, u"2026-0104-000002"_s);
            QCOMPARE(claimListAmount(list[1]), u"1200.00"_s);
            // storedAmount stays empty for a claim whose total fits.
            QCOMPARE(list[1].storedAmount, QString());
        }
    }

    // The payment columns and the steps are read for a claim of the user's department only.
    void detailsOfOwnDepartment_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("payee");
        QTest::addColumn<int>("steps");
        QTest::newRow("own department") << u"0104"_s << u"联达五金"_s << 1;
        QTest::newRow("another department") << u"0101"_s << QString() << 0;
    }

    void detailsOfOwnDepartment()
    {
        QFETCH(QString, dept);
        QFETCH(QString, payee);
        QFETCH(int, steps);
        const qint64 id = claim(u"000002"_s);
        db().exec(u"UPDATE 报销单表 SET 对方单位名称 = '联达五金' WHERE 报销单ID = ?"_s, {id});
        db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号) VALUES (?, '0104', 'GW005', 1)"_s, {id});
        // Only the session moves to the other department; the claim and its step stay in 0104. The
        // read then gives an empty payee and no steps, not an error.
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, dept, u"某部"_s, u"02"_s);
        QCOMPARE(service().details(id).payeeUnit, payee);
        QCOMPARE(service().approvalSteps(id).size(), steps);
    }
};

// Starts the tests without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestClaimServiceLists)
#include "test_ClaimServiceLists.moc"
