/*
 * Runs claims through submitRoute and the claim service against a test database, then reads the
 * tables back to see what was written and, after a refusal, what was left alone. The route test
 * calls submitRoute with a hand-built request, so route selection is checked apart from the date,
 * budget and attachment rules that service().submit() applies. Tests bend the demo data with SQL
 * before the call, and the order matters: clock, login and rows must stand before the service
 * acts. The voiding tests follow a claim into the purchase payment tables and compare sums there.
 */
#include "claims/entry/ClaimServiceFixture.h"

// Submitting a claim to its route, and voiding one.
class TestClaimServiceSubmit : public QObject, ClaimServiceFixture {
    Q_OBJECT

private slots:
    // Qt Test finds init through the meta-object and runs it before each data row; the fixture
    // base is no QObject, so its own init has to be forwarded from a slot here.
    void init() { ClaimServiceFixture::init(); }

    void routeSubmission_data()
    {
        // Empty leaves the demo rules as they are, "steps" and "nohead-nosteps" pick a prepared
        // change, and other text is run as SQL.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("refusal");
        // Each entry is 序号, 部门代号 and 岗位代号 of one step, in step order.
        QTest::addColumn<QStringList>("route");
        QTest::addColumn<QString>("first");
        // With 5000 the route ends at GW003; one cent more, in the next row, adds GW001 as step 2.
        QTest::newRow("upper bound inclusive") << QString() << u"5000"_s << int(RouteRefusal::None)
                                               << QStringList{u"0 0104 GW005"_s, u"1 0102 GW003"_s} << u"0 GW005"_s;
        QTest::newRow("above 5000") << QString() << u"5000.01"_s << int(RouteRefusal::None)
                                    << QStringList{u"0 0104 GW005"_s, u"1 0102 GW003"_s, u"2 01 GW001"_s}
                                    << u"0 GW005"_s;
        QTest::newRow("head step only") << u"DELETE FROM 报销审批路径"_s << u"100"_s << int(RouteRefusal::None)
                                        << QStringList{u"0 0104 GW005"_s} << u"0 GW005"_s;
        // Step numbers are kept with their gaps, and without a head step the claim starts at the
        // lowest one, 2, instead of 0.
        QTest::newRow("steps 2, 5, 9") << u"steps"_s << u"100"_s << int(RouteRefusal::None)
                                       << QStringList{u"2 0102 GW003"_s, u"5 0101 GW002"_s, u"9 01 GW001"_s}
                                       << u"2 GW003"_s;
        QTest::newRow("no rule") << u"DELETE FROM 报销审批路径设置"_s << u"100"_s << int(RouteRefusal::NoRule)
                                 << QStringList{} << QString();
        // The head's post ended on 2026-01-01, before the request's server date of 2026-12-10, so
        // the head step has nobody to go to.
        QTest::newRow("no head post") << u"UPDATE 岗位信息new SET 终止日期 = '2026-01-01' WHERE 岗位代号 = 'GW005'"_s
                                      << u"100"_s << int(RouteRefusal::NoHeadPost) << QStringList{} << QString();
        // The rule row still exists here but yields no step at all, which is told apart from "no
        // rule", where the row itself is deleted.
        QTest::newRow("no steps, no head") << u"nohead-nosteps"_s << u"100"_s << int(RouteRefusal::RuleWithoutSteps)
                                           << QStringList{} << QString();
    }

    void routeSubmission()
    {
        QFETCH(QString, setup);
        QFETCH(QString, total);
        QFETCH(int, refusal);
        QFETCH(QStringList, route);
        QFETCH(QString, first);
        if (setup == u"steps"_s) {
            db().exec(u"UPDATE 报销审批路径设置 SET 本部门主管审批 = 0"_s);
            db().exec(u"DELETE FROM 报销审批路径"_s);
            // Inserted as 9, 2, 5 so that a route taken in insertion order would start at the
            // wrong step; selecting from the rule table gives each rule these steps without
            // knowing its ID.
            db().exec(u"INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 部门代号, 岗位代号)"
                      " SELECT ID, 9, '01', 'GW001' FROM 报销审批路径设置 UNION ALL"
                      " SELECT ID, 2, '0102', 'GW003' FROM 报销审批路径设置 UNION ALL"
                      " SELECT ID, 5, '0101', 'GW002' FROM 报销审批路径设置"_s);
        } else if (setup == u"nohead-nosteps"_s) {
            db().exec(u"UPDATE 报销审批路径设置 SET 本部门主管审批 = NULL"_s);
            db().exec(u"DELETE FROM 报销审批路径"_s);
        } else if (!setup.isEmpty()) {
            db().exec(setup);
        }
        const qint64 id = claim(u"000001"_s);
        // Step 7 is in no expected route: a successful submission must clear it, while a refused
        // one must leave it standing.
        db().exec(u"INSERT INTO 报销单审批路径 (报销单ID, 序号, 部门代号, 岗位代号) VALUES (?, 7, 'X', 'Y')"_s, {id});   // left over
        RouteRequest r;
        r.claimId = id;
        r.deptCode = u"0104"_s;
        r.deptCategory = u"02"_s;
        r.expenseCategory = u"办公费"_s;
        r.total = Money::fromText(total);
        r.serverDate = QDate(2026, 12, 10);
        r.now = QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15));
        QCOMPARE(int(submitRoute(db(), r)), refusal);
        const QString claimId = QString::number(id);
        // A refusal writes nothing: the old step 7 remains, no approval row is opened and 报批日期
        // stays Null.
        if (refusal != int(RouteRefusal::None)) {
            QCOMPARE(directly(u"SELECT 序号 FROM 报销单审批路径 WHERE 报销单ID = "_s + claimId), QStringList{u"7"_s});
            QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单审批 NOT INDEXED WHERE 报销单ID = "_s + claimId), u"0"_s);
            QCOMPARE(one(u"SELECT COALESCE(报批日期, 'NULL') FROM 报销单表 WHERE 报销单ID = "_s + claimId), u"NULL"_s);
            return;
        }
        QCOMPARE(directly(u"SELECT 序号 || ' ' || 部门代号 || ' ' || 岗位代号 FROM 报销单审批路径 WHERE 报销单ID = "_s
                          + claimId + u" ORDER BY 序号"_s),
                 route);
        // Only the first step gets an approval row, not yet agreed (0); the later steps exist in
        // the route alone.
        QCOMPARE(directly(u"SELECT 审批环节序号 || ' ' || 岗位代号 || ' ' || 同意 FROM 报销单审批 WHERE 报销单ID = "_s + claimId),
                 QStringList{first + u" 0"_s});
        // The claim itself points at the first step: "2 GW003" gives "2026-12-10 2 0", the last 0
        // being 审批通过.
        QCOMPARE(one(u"SELECT substr(报批日期, 1, 10) || ' ' || 审批环节序号 || ' ' || 审批通过 FROM 报销单表 WHERE 报销单ID = "_s
                     + claimId),
                 u"2026-12-10 "_s + first.section(u' ', 0, 0) + u" 0"_s);
    }

    void submitRules_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("claimDate");
        QTest::addColumn<int>("kind");
        QTest::newRow("same year") << QDate(2026, 12, 10) << QDate(2026, 12, 1) << int(SubmitOutcome::Submitted);
        QTest::newRow("December, in January") << QDate(2027, 1, 15) << QDate(2026, 12, 20)
                                              << int(SubmitOutcome::Submitted);
        // On the last day of February the refusal is still about the month; from 1 March, in the
        // next row, even a December claim is refused because its year has ended.
        QTest::newRow("November, in February") << QDate(2027, 2, 28) << QDate(2026, 11, 30)
                                               << int(SubmitOutcome::CrossYearNotDecember);
        QTest::newRow("last year, in March") << QDate(2027, 3, 1) << QDate(2026, 12, 20)
                                             << int(SubmitOutcome::YearEnded);
    }

    void submitRules()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, claimDate);
        QFETCH(int, kind);
        fixture_.clock().fix(QDateTime(today, QTime(8, 0)));
        const qint64 id = claim(u"000002"_s);   // 非预算: no budget check
        db().exec(u"UPDATE 报销单表 SET 报销日期 = ?, 备注 = '旧' WHERE 报销单ID = ?"_s, {claimDate, id});
        // Each line gets a document of exactly its own amount, so the attachment check passes and
        // the dates alone decide the outcome.
        db().exec(u"INSERT INTO 报销附件 (报销单明细ID, 金额) SELECT ID, 金额 FROM 报销单明细 WHERE 报销单ID = ?"_s, {id});
        const SubmitOutcome out = service().submit(id);
        QCOMPARE(int(out.kind), kind);
        if (kind == int(SubmitOutcome::YearEnded))
            QCOMPARE(out.claimYear, 2026);
        const QString claimId = QString::number(id);
        const QString row = one(u"SELECT COALESCE(substr(报批日期, 1, 10), 'NULL') || '|' || 备注 FROM 报销单表 WHERE 报销单ID = "_s + claimId);
        // A refused claim keeps its remark. One submitted in its own year gets today's date, while
        // a December claim submitted on 2027-01-15 is stamped 2026-12-20, its claim date, and the
        // real day replaces the remark.
        if (kind != int(SubmitOutcome::Submitted))
            QCOMPARE(row, u"NULL|旧"_s);
        else if (today.year() == claimDate.year())
            QCOMPARE(row, u"2026-12-10|旧"_s);
        else
            QCOMPARE(row, u"2026-12-20|实际提交日期为：2027/01/15"_s);
    }

    // Attachments compare exactly; a line without documents fails; the
    // budget check stops an over-budget subject; a colleague's claim is refused.
    void submitChecks()
    {
        const qint64 id = claim(u"000001"_s);   // 预算: 480 on 660201 (invoice 480), 200 on 660203 (none)
        db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        SubmitOutcome out = service().submit(id);
        QCOMPARE(int(out.kind), int(SubmitOutcome::AttachmentMismatch));
        QCOMPARE(out.line, 2);
        db().exec(u"INSERT INTO 报销附件 (报销单明细ID, 金额) SELECT ID, 199.99 FROM 报销单明细 WHERE 摘要 = '打印耗材'"_s);
        QCOMPARE(service().submit(id).line, 2);
        db().exec(u"UPDATE 报销附件 SET 金额 = 200 WHERE 金额 = 199.99"_s);
        // With December at 0 the 480 can only be covered by the earlier months, so the balance has
        // to add them up.
        db().exec(u"UPDATE 预算详细 SET 十二月 = 0 WHERE 科目代码 = '660201'"_s);
        // A Null month must not spoil the sum for the 200 on this subject.
        db().exec(u"UPDATE 预算详细 SET 一月 = NULL WHERE 科目代码 = '660203'"_s);
        out = service().submit(id);   // 660201: 11 × 1000 left, 480 fits
        QCOMPARE(int(out.kind), int(SubmitOutcome::Submitted));
        loginAs(u"0005"_s, u"陈静"_s);
        // A colleague's claim is refused with NotNew, although 000002 itself has not been
        // submitted.
        QCOMPARE(int(service().submit(claim(u"000002"_s)).refusal), int(RouteRefusal::NotNew));
    }

    void submitOverBudget()
    {
        const qint64 id = claim(u"000001"_s);
        db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        db().exec(u"UPDATE 预算详细 SET 一月 = 0, 二月 = 0, 三月 = 0, 四月 = 0, 五月 = 0, 六月 = 0, 七月 = 0, 八月 = 0,"
                  " 九月 = 0, 十月 = 0, 十一月 = 0, 十二月 = 479.99 WHERE 科目代码 = '660201'"_s);
        const SubmitOutcome out = service().submit(id);
        QCOMPARE(int(out.kind), int(SubmitOutcome::OverBudget));
        QCOMPARE(out.subject, u"660201"_s);
        QCOMPARE(out.balance, u"479.99"_s);
    }

    void voidByOrigin_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("reversed");   // a read that shows the reversal
        QTest::addColumn<QString>("after");
        // A typed-in claim has no purchase payments behind it, so voiding it must mark none;
        // 000003 stands for three of them.
        QTest::newRow("typed in") << u"000001"_s << u"SELECT COUNT(*) FROM KC采购付款记录 WHERE 处理结果 IS NOT NULL"_s << u"0"_s;
        QTest::newRow("purchase") << u"000003"_s << u"SELECT COUNT(*) FROM KC采购付款记录 WHERE 处理结果 = '作废' COLLATE BINARY"_s << u"3"_s;
    }

    void voidByOrigin()
    {
        QFETCH(QString, serial);
        QFETCH(QString, reversed);
        QFETCH(QString, after);
        const qint64 id = claim(serial);
        QVERIFY(service().voidClaim(id));
        QCOMPARE(one(reversed), after);
        QCOMPARE(one(u"SELECT substr(作废日期, 1, 10) FROM 报销单表 WHERE 报销单ID = "_s + QString::number(id)),
                 u"2026-12-10"_s);
        // Taken after the first void, so a second one that gave the paid amounts back again would
        // change the sum.
        const QString plans = one(u"SELECT SUM(已付金额) FROM KC采购付款计划"_s);
        QVERIFY(!service().voidClaim(id));   // twice: nothing more
        QCOMPARE(one(u"SELECT SUM(已付金额) FROM KC采购付款计划"_s), plans);
        QCOMPARE(one(reversed), after);
    }

    void voidOthersRefused()
    {
        loginAs(u"0005"_s, u"陈静"_s);
        QVERIFY(!service().voidClaim(claim(u"000001"_s)));
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 作废日期 IS NOT NULL"_s), u"0"_s);
    }

    // A reversal that fails after the plans were given back leaves the
    // claim unvoided and every plan as it was.
    void voidFailingHalfWay()
    {
        if (fixture_.onServer())
            QSKIP("the failing trigger is written for the embedded file");
        // In SQLite, ABORT undoes only the failing statement, so plan updates made earlier would
        // stay unless voidClaim rolls back the whole transaction.
        db().exec(u"CREATE TRIGGER 测试_拒绝 BEFORE UPDATE ON KC采购付款记录 BEGIN SELECT RAISE(ABORT, '拒绝'); END"_s);
        const qint64 id = claim(u"000003"_s);
        const QString plans = one(u"SELECT SUM(已付金额) FROM KC采购付款计划"_s);
        QVERIFY_THROWS_EXCEPTION(AppError, service().voidClaim(id));
        QCOMPARE(one(u"SELECT COALESCE(作废日期, 'NULL') FROM 报销单表 WHERE 报销单ID = "_s + QString::number(id)), u"NULL"_s);
        QCOMPARE(one(u"SELECT SUM(已付金额) FROM KC采购付款计划"_s), plans);
    }
};

// The service needs no widgets, so the tests run on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestClaimServiceSubmit)
#include "test_ClaimServiceSubmit.moc"
