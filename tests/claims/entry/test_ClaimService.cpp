/*
 * Runs the claim service against a seeded database and checks both what its calls return and which
 * rows they leave behind. Before each test init() rebuilds the data, fixes the clock at 2026-12-10
 * 09:30:15 and logs in the writer of the demo claims. A test typically brings a claim into some
 * state by direct SQL, calls a ClaimService, and reads the outcome back past the service through
 * directly() or one(). Drafts come from draft() for new claims and from shown() for stored ones,
 * which also carry the values as read that a save compares with the database. The tests with two
 * stations keep a transaction open on one connection, expect the other to give up on the lock,
 * then commit and try again.
 */
#include "claims/entry/ClaimService.h"
#include "platform/AppError.h"
#include "platform/AsRead.h"
#include "platform/Transaction.h"
#include "support/TestDb.h"

#include <QTest>


using namespace Qt::StringLiterals;
using namespace claims;
using platform::AppError;
using platform::Money;
using platform::RuleError;

// 吴刚 (0010, 工程部) writes the demo claims 2026-0104-000001 (预算 办公费:
// 480 on 660201 with a 480 invoice, 200 on 660203 without documents),
// -000002 (非预算 差旅费, 1200 on 660203) and -000003 (物资采购, 3500).
class TestClaimService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // The connection service() works on too, so a Transaction opened on db() also encloses what
    // the service writes; twoConnectionsNumberInTurn() relies on that.
    platform::Db& db() { return fixture_.db(); }

    // Department 0104 and category 02 stay the same for each user logged in here, so a refusal
    // that follows stems from the user's code and not from the department. Call it before
    // service(), which takes the user from the session at the moment of its call.
    void loginAs(const QString& code, const QString& name)
    {
        fixture_.loginAs(code, name, u"0104"_s, u"工程部"_s, u"02"_s);
    }
    // Built anew at each call to pick up the current session's user; after loginAs() a test calls
    // this again instead of going on with an earlier service.
    ClaimService service() { return ClaimService(db(), fixture_.session().user, fixture_.clock()); }
    // Looks a claim up by the end of its number, which is made of year, department code and
    // serial: "000001" finds 2026-0104-000001.
    qint64 claim(const QString& serial)
    {
        return db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = ?"_s, {u"2026-0104-"_s + serial})
            .toLongLong();
    }

    // The claim refused in approval: the approver's answer stamps it with his code.
    void refuse(qint64 id)
    {
        // The columns work together: 审批通过 = 0 with an 审批日期 is a refusal, while the same flag
        // without that date still means in approval, as membership_data() shows. CzyDH moves from
        // the writer's 0010 to 0005, so the claim row alone no longer tells who wrote it.
        db().exec(u"UPDATE 报销单表 SET 报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 0, CzyDH = '0005'"
                  " WHERE 报销单ID = ?"_s,
                  {id});
    }
    // Each row comes back as one string, which is why the queries join their columns with '|' and
    // wrap nullable ones in COALESCE: joining with NULL gives NULL and would lose the text of the
    // whole row.
    QStringList directly(const QString& sql) { return fixture_.directly(sql); }
    // First row only. value(0) on an empty list is an empty string, so comparing with a non-empty
    // text also fails when the row is missing.
    QString one(const QString& sql) { return directly(sql).value(0); }

    // A figure as the claim window reads its cell: none when blank.
    static std::optional<Money> cell(const QString& text)
    {
        // Blank and zero stay apart: "" or spaces give no figure, "0" gives a figure of zero. A
        // tax left blank in this way ends up as NULL in the database, as saveStored() reads back.
        return text.trimmed().isEmpty() ? std::nullopt : std::optional(Money::fromText(text));
    }
    // A valid new claim of equal lines, 100.5 each on 660201, followed by the blank entry row:
    // draft(3) has four lines and lines[3] is the entry row. Budget and cash keep their defaults,
    // which saveNew() reads back as 预算 and 现金. draft(0) has just the entry row and is refused as
    // empty until a test fills in lines.
    static ClaimDraft draft(int lines)
    {
        ClaimDraft d;
        d.category = u"办公费"_s;
        d.categoryChosen = true;
        d.taxSubject = u"222101"_s;
        d.date = QDate(2026, 12, 9);
        d.claimant = u"吴刚"_s;
        d.cardBank = u"中国工商银行"_s;
        d.cardNo = u"6222"_s;
        // Summaries count from 1, so three lines are 第1行 to 第3行 and saveNew() can tell from them
        // that the lines were stored in the order of the draft.
        for (int i = 0; i < lines; ++i)
            d.lines << ClaimLineDraft{0, 0, u"第%1行"_s.arg(i + 1), u"660201"_s, cell(u"100.5"_s), cell(u""_s)};
        d.lines << ClaimLineDraft{};   // the entry row
        return d;
    }

    // A stored new claim of the department as the claim window shows it at
    // `station`: its header as read from the list and its details, each
    // line as listed, and the entry row; saved as it stands, it changes
    // nothing.
    static ClaimDraft shown(ClaimService& station, qint64 id)
    {
        // Stays default when the id isn't in the station's list of new claims, and the draft's
        // header would then be mostly blank. So call shown() while the claim is still new and the
        // station's user belongs to its department; saveStored() takes its draft before it changes
        // the claim's state for the same reason.
        ClaimSummary c;
        for (const ClaimSummary& s : station.list(ClaimStatus::New))
            if (s.id == id)
                c = s;
        // The summary has no claimant, card or payee, so the header is pieced together from two
        // reads: these fields from details(), the category, type, date and payment from the list.
        const ClaimDetails details = station.details(id);
        ClaimDraft d;
        d.kind = DraftKind::Stored;
        d.id = id;
        d.category = c.category;
        d.categoryChosen = true;
        // Not read from the claim but the same constant as in draft(). It isn't part of `read`
        // either, so it plays no role in finding out whether the header has changed.
        d.taxSubject = u"222101"_s;
        d.date = c.date;
        d.claimant = details.claimant;
        // The draft knows just two types and two ways to pay: a type other than 预算 becomes budget
        // = false, a payment other than 现金 becomes cash = false. The exact texts are kept in
        // `read` below.
        d.budget = c.type == u"预算"_s;
        d.cash = c.payment == u"现金"_s;
        d.cardBank = details.cardBank;
        d.cardNo = details.cardNo;
        d.payeeUnit = details.payeeUnit;
        d.payeeBank = details.payeeBank;
        d.payeeAccount = details.payeeAccount;
        // The header as it was read, held apart from the editable fields above. The save checks
        // the stored row against it, which is how another station's change shows up even in a
        // field this user never touched. Tests therefore edit the draft's own fields and leave
        // `read` alone.
        d.read = ClaimHeaderRead{c.category, c.type, c.date, details.claimant, c.payment, details.cardBank,
                                 details.cardNo, details.payeeUnit, details.payeeBank, details.payeeAccount};
        // The last member is the line as listed and does for one line what `read` does for the
        // header: a save checks the stored line against it, and deleteLine() takes the same value.
        // The 0 after the key is the source line, which is set in re-fills.
        for (const ClaimLine& l : station.lines(id))
            d.lines << ClaimLineDraft{l.id, 0, l.summary, l.subject, l.amount, l.tax, false, false, l};
        d.lines << ClaimLineDraft{};   // the entry row
        return d;
    }
    // The claim's header columns a save writes and its lines, read directly.
    QStringList claimAsStored(qint64 id)
    {
        // The header row comes first, then the lines by ID, so two results are equal only if none
        // of these columns changed and no line came or went. Without COALESCE a single NULL, say
        // in the card number, would blank the whole joined row and hide changes in the columns
        // beside it.
        const QString key = QString::number(id);
        return directly(u"SELECT 报销费用类别 || '|' || 报销类型 || '|' || 报销日期 || '|' || 报销人 || '|' || 付款方式"
                        " || '|' || COALESCE(发卡银行, 'NULL') || '|' || COALESCE(银行卡号, 'NULL') || '|'"
                        " || COALESCE(对方单位名称, 'NULL') || '|' || COALESCE(对方帐号, 'NULL') || '|'"
                        " || COALESCE(对方银行, 'NULL') FROM 报销单表 WHERE 报销单ID = "_s
                        + key)
               + directly(u"SELECT ID || '|' || 摘要 || '|' || 科目代号 || '|' || 金额 || '|' || COALESCE(税额, 'NULL')"
                          " || '|' || COALESCE(应税科目, 'NULL') FROM 报销单明细 WHERE 报销单ID = "_s
                          + key + u" ORDER BY ID"_s);
    }
    // This station gives up on a lock another station holds soon, instead
    // of after the usual wait.
    void waitBriefly()
    {
        // Both settings are in milliseconds and hold for one connection, here that of db(). The
        // station that waits must therefore be this one and the station that holds the lock the
        // other one, and the call has to come before the save that is meant to give up.
        if (fixture_.onServer())
            db().exec(u"SET LOCK_TIMEOUT 1000"_s);
        else
            db().exec(u"PRAGMA busy_timeout = 200"_s);
    }

private slots:
    // QTest runs this before each test function and, where there is a _data function, before each
    // of its rows, so a row never sees what an earlier row wrote.
    void init()
    {
        // The counts used further down, such as three new claims in department 0104 and two
        // pictures in all, rest on the data as this call and the next one leave it. Changing the
        // demo data means going through those counts.
        fixture_.reset();
        fixture_.withoutApprovalDemoClaims();
        // This day turns up in expected results, for example 2026-12-10 as the date a claim was
        // submitted or voided. submitRules() fixes a clock of its own afterwards.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
        loginAs(u"0010"_s, u"吴刚"_s);
    }

    // ------------------------------------------------------------ lists

    void membership_data()
    {
        // The text is pasted into an UPDATE of claim 000001 as its SET part. An empty one leaves
        // the claim as the demo data has it, which is new.
        QTest::addColumn<QString>("update");   // applied to claim 000001
        QTest::addColumn<QStringList>("lists");
        QTest::newRow("new") << QString() << QStringList{u"新报销单"_s};
        // The void date alone takes the claim out of the six lists, though it was never submitted
        // and would otherwise still be new.
        QTest::newRow("voided") << u"作废日期 = '2026-12-02'"_s << QStringList{};
        // 审批通过 = 0 isn't a refusal by itself: without an 审批日期 the claim is still waiting. The row
        // "not approved" differs from this one by that date.
        QTest::newRow("in approval") << u"报批日期 = '2026-12-02', 审批通过 = 0"_s << QStringList{u"审批中"_s};
        QTest::newRow("in payment") << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 1"_s
                                    << QStringList{u"支付中"_s};
        // The one row with two lists: the cashier's return keeps the claim in payment and adds it
        // to 出纳拒付. The names stand in the order of allStatuses, because membership() collects them
        // in that order.
        QTest::newRow("refused, unpaid")
            << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 1, 出纳退回 = 1"_s
            << QStringList{u"支付中"_s, u"出纳拒付"_s};
        QTest::newRow("paid") << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 1,"
                                 " 财务支付确认日期 = '2026-12-04'"_s
                              << QStringList{u"已支付"_s};
        QTest::newRow("not approved") << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 0"_s
                                      << QStringList{u"未批准"_s};
        // Decided, but neither yes nor no. In SQL NULL equals neither 0 nor 1, so the claim falls
        // out of the approved lists as well as the refused one.
        QTest::newRow("decided, Null flag") << u"报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = NULL"_s
                                            << QStringList{};
        QTest::newRow("other department") << u"部门代号 = '0101'"_s << QStringList{};
    }
    void membership()
    {
        QFETCH(QString, update);
        QFETCH(QStringList, lists);
        const qint64 id = claim(u"000001"_s);
        if (!update.isEmpty())
            db().exec(u"UPDATE 报销单表 SET "_s + update + u" WHERE 报销单ID = ?"_s, {id});
        QStringList found;
        // Goes through each status instead of asking for the expected one, so a claim that turns
        // up in a list too many fails as well. So does a claim shown twice in one list, since its
        // status name would be collected twice.
        for (ClaimStatus s : allStatuses)
            for (const ClaimSummary& c : service().list(s))
                if (c.id == id)
                    found << statusName(s);
        QCOMPARE(found, lists);
        // The six lists read together are the lists read one by one.
        const ClaimLists together = service().lists();
        // The status value serves as the position in ClaimLists, so the enum and the order of the
        // lists must keep in step.
        for (ClaimStatus s : allStatuses) {
            const QList<ClaimSummary> alone = service().list(s);
            // Compared before the loop: a failed QCOMPARE leaves the test, so the loop doesn't
            // reach past the end of a shorter list.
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
        // A fourth claim of the same department, new by its empty dates but without lines. The
        // list must still have three entries, the demo claims, so a claim needs at least one line
        // to be listed as new.
        db().exec(u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 出纳退回, CzyDH) VALUES ('2026-0104-000009', 9, '0104', 0, '0005')"_s);
        const QList<ClaimSummary> list = service().list(ClaimStatus::New);   // 000009 has no lines
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].number, u"2026-0104-000001"_s);
        // 480 + 200 = 680, the sum of the claim's two lines. The summary checked next is that of
        // its first line.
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
        // Two open steps, numbers 0 and 1, both with 同意 = 0. A plain join with this table would
        // list the claim twice; the list has to pick step 0 and show the post GW005 for it.
        db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意) VALUES (?, '0104', 'GW005', 0, 0),"
                  " (?, '0102', 'GW099', 1, 0)"_s, {id, id});
        const QList<ClaimSummary> list = service().list(ClaimStatus::InApproval);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].approver, u"工程部 经理 [陈静]"_s);
        // lists() gets its six lists by one call, so the choice of the earliest step is checked
        // there too, along with the size of another list that the extra steps must not affect.
        QCOMPARE(service().lists()[int(ClaimStatus::InApproval)].value(0).approver, u"工程部 经理 [陈静]"_s);
        QCOMPARE(service().lists()[int(ClaimStatus::New)].size(), service().list(ClaimStatus::New).size());
        db().exec(u"DELETE FROM 报销单审批 WHERE 岗位代号 = 'GW005'"_s);
        // With step 0 gone, step 1 is the earliest, and its post GW099 doesn't exist. Department
        // and post name are then empty, which leaves the two spaces between them, and the holder
        // reads 无人. The claim itself must stay in the list.
        QCOMPARE(service().list(ClaimStatus::InApproval).value(0).approver, u"  [无人]"_s);   // GW099 is no post
    }

    // ------------------------------------------------------------ save

    void saveChecks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // Payment by transfer with no payee at all. Unit, bank and account are missing together,
        // and the message names the unit first.
        QTest::newRow("payee unit") << u"bank"_s << claimTexts::payeeUnitRequired;
        QTest::newRow("payee account") << u"bank-noaccount"_s << claimTexts::payeeAccountRequired;
        QTest::newRow("no category") << u"category"_s << claimTexts::categoryRequired;
        QTest::newRow("empty") << u"empty"_s << claimTexts::emptyClaim;
        // Messages count rows from 1, so the line the test spoils at index 1 is row 2.
        QTest::newRow("row 2 without subject") << u"subject2"_s << claimTexts::incompleteLine(2);
        // draft(3) has three filled lines and the entry row. An amount alone turns the entry row
        // from a blank row that is passed over into row 4 with its other cells missing.
        QTest::newRow("last row amount only") << u"lastamount"_s << claimTexts::incompleteLine(4);
    }
    void saveChecks()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        ClaimDraft d = draft(3);
        // Catches both transfer rows: "bank" leaves the payee blank, "bank-noaccount" fills unit
        // and bank so that the check gets as far as the account.
        if (change.startsWith(u"bank"_s)) {
            d.cash = false;
            if (change == u"bank-noaccount"_s) {
                d.payeeUnit = u"恒通建材"_s;
                d.payeeBank = u"农行"_s;
            }
        }
        if (change == u"category"_s)
            d.categoryChosen = false;
        if (change == u"empty"_s)
            d = draft(0);
        if (change == u"subject2"_s)
            d.lines[1].subject.clear();
        if (change == u"lastamount"_s)
            d.lines[3].amount = cell(u"5"_s);
        const QString before = one(u"SELECT COUNT(*) FROM 报销单明细"_s);
        try {
            service().save(d);
            // QFAIL records the failure and returns from the test without throwing, so the handler
            // below can't mistake it for the refusal.
            QFAIL("saved");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), message);
        }
        // A refused save must leave nothing half written: no line added, and still the three demo
        // claims in the department.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细"_s), before);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 部门代号 = '0104' COLLATE BINARY"_s), u"3"_s);
    }

    // Lines that each fit but whose total is past the range of an amount:
    // the save raises the overflow error and writes nothing, a stored claim
    // included.
    void saveRefusesATotalPastTheRange_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new") << false;
        QTest::newRow("stored") << true;
    }
    void saveRefusesATotalPastTheRange()
    {
        QFETCH(bool, stored);
        ClaimDraft d = draft(2);
        // The stored case takes over the keys of the claim's two lines, so a save that went
        // through would overwrite them instead of adding rows.
        if (stored) {
            d = draft(0);
            d.kind = DraftKind::Stored;
            d.id = claim(u"000001"_s);
            // Inserting at size() - 1 keeps the entry row last: [entry] becomes [A, entry] and
            // then [A, B, entry].
            for (const ClaimLine& l : service().lines(d.id))
                d.lines.insert(d.lines.size() - 1, ClaimLineDraft{l.id, 0, l.summary, l.subject, l.amount, {}});
        }
        // Two lines of 900000000000000 make 1800000000000000, which is past the range although
        // each line fits. The loop stops short of the entry row, since an amount there would make
        // it an incomplete line and bring a different refusal.
        for (int k = 0; k < d.lines.size() - 1; ++k)
            d.lines[k].amount = cell(u"900000000000000"_s);
        // A stored line that was overwritten leaves the number of lines as it was, so their sum is
        // compared too, and the number of claims for the new case.
        const QString before = one(u"SELECT COUNT(*) || '|' || SUM(金额) FROM 报销单明细 NOT INDEXED"_s) + u"|"_s
                               + one(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s);
        try {
            service().save(d);
            QFAIL("saved");
        } catch (const RuleError&) {
            // Handlers are tried in order, so a rule refusal is picked out first and what reaches
            // the next handler is judged by its error number. A window can then tell a wrong entry
            // from a figure that is too large.
            QFAIL("refused as a rule, not as an overflow");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), platform::overflowError);
        }
        QCOMPARE(one(u"SELECT COUNT(*) || '|' || SUM(金额) FROM 报销单明细 NOT INDEXED"_s) + u"|"_s
                     + one(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s),
                 before);
    }

    // A claim whose stored lines add up past the range (written before the
    // save checked the total) keeps no list from loading: it shows its sum
    // as the database gives it, the others as usual.
    void listWithATotalPastTheRange()
    {
        const qint64 first = claim(u"000001"_s);
        // Written by SQL, because the service itself refuses lines with such a total.
        db().exec(u"UPDATE 报销单明细 SET 金额 = 900000000000000 WHERE 报销单ID = ?"_s, {first});
        // Makes sure of two lines: with one, the sum would be within the range and the test would
        // prove nothing.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细 NOT INDEXED WHERE 报销单ID = %1"_s.arg(first)), u"2"_s);
        // Both ways of loading are tried, the single list and the six lists together, since either
        // could fail on the sum.
        for (const QList<ClaimSummary>& list : {service().list(ClaimStatus::New), service().lists()[int(ClaimStatus::New)]}) {
            QCOMPARE(list.size(), 3);
            QCOMPARE(list[0].number, u"2026-0104-000001"_s);
            // 2 × 900000000000000 as the database writes it, without decimals. A sum within the
            // range goes through Money and shows two, as in 1200.00 below.
            QCOMPARE(claimListAmount(list[0]), u"1800000000000000"_s);
            QCOMPARE(list[1].number, u"2026-0104-000002"_s);
            QCOMPARE(claimListAmount(list[1]), u"1200.00"_s);
            // Empty for a sum that fits; the database's own text is kept for the claim that is
            // past the range.
            QCOMPARE(list[1].storedAmount, QString());
        }
    }

    void saveNew()
    {
        ClaimDraft d = draft(3);
        // A blank card number must be stored as NULL, not as an empty text, while the bank beside
        // it is still kept.
        d.cardNo.clear();
        const SavedClaim saved = service().save(d);
        // The demo claims use the serials 1 to 3, so the next one is 4, padded to six digits in
        // the number.
        QCOMPARE(saved.number, u"2026-0104-000004"_s);
        const QString id = QString::number(saved.id);
        // The code 0010 and the department category 02 aren't in the draft; the service takes them
        // from the logged-in user.
        QCOMPARE(directly(u"SELECT 流水号 || '|' || 报销类型 || '|' || 付款方式 || '|' || 发卡银行 || '|' ||"
                          " COALESCE(银行卡号, 'NULL') || '|' || 制单人 || '|' || CzyDH || '|' || 部门类别编号"
                          " FROM 报销单表 WHERE 报销单ID = "_s + id),
                 QStringList{u"4|预算|现金|中国工商银行|NULL|吴刚|0010|02"_s});
        // The draft has one tax subject for the whole claim, and the save puts it on each line.
        // Three rows and no fourth show that the entry row isn't stored.
        QCOMPARE(directly(u"SELECT 摘要 || '|' || 金额 || '|' || 应税科目 FROM 报销单明细 WHERE 报销单ID = "_s + id
                          + u" ORDER BY ID"_s),
                 (QStringList{u"第1行|100.5|222101"_s, u"第2行|100.5|222101"_s, u"第3行|100.5|222101"_s}));
    }

    // A taken number is skipped; the stored serial is the one used.
    void saveSkipsTakenNumber()
    {
        // Makes number and serial disagree: the number ending in 000004 is taken, while the claim
        // that has it is stored with serial 2. Counting on from the highest serial, 3, gives 4,
        // whose number is in use, so the save moves on to 5. It must store 5 as well, or the next
        // save would start too low.
        db().exec(u"UPDATE 报销单表 SET 报销单编号 = '2026-0104-000004', 流水号 = 2 WHERE 报销单编号 = '2026-0104-000002'"_s);
        const SavedClaim saved = service().save(draft(1));
        QCOMPARE(saved.number, u"2026-0104-000005"_s);
        QCOMPARE(one(u"SELECT 流水号 FROM 报销单表 WHERE 报销单ID = "_s + QString::number(saved.id)), u"5"_s);
    }

    // An update touches the user's own new claim only; lines are updated by
    // key and new ones added; the payee switch keeps the card columns.
    void saveStored_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("ok");
        QTest::newRow("own new") << u"0010"_s << QString() << true;
        // The colleague belongs to the same department and so can see the claim, but seeing it
        // isn't enough to save it.
        QTest::newRow("colleague") << u"0005"_s << QString() << false;
        // The state is set after the draft was read, as when the claim is submitted while a window
        // still has it open.
        QTest::newRow("submitted") << u"0010"_s << u"报批日期 = '2026-12-02'"_s << false;
        QTest::newRow("voided") << u"0010"_s << u"作废日期 = '2026-12-02'"_s << false;
    }
    void saveStored()
    {
        QFETCH(QString, user);
        QFETCH(QString, state);
        QFETCH(bool, ok);
        const qint64 id = claim(u"000001"_s);
        ClaimService here = service();
        ClaimDraft d = shown(here, id);   // as the window read it
        if (!state.isEmpty())
            db().exec(u"UPDATE 报销单表 SET "_s + state + u" WHERE 报销单ID = ?"_s, {id});
        // The writer read the draft, but from here on service() works for `user`. Whether the
        // claim may be saved depends on who saves it, not on who read it.
        loginAs(user, u"某人"_s);
        d.cash = false;
        d.payeeUnit = u"恒通建材"_s;
        d.payeeBank = u"农行"_s;
        d.payeeAccount = u"123"_s;
        d.lines[0].summary = u"办公用品改"_s;
        d.lines[0].tax = cell(u"8"_s);
        // Index 2 is the entry row, behind the claim's two stored lines. With key 0 and its cells
        // filled it becomes a new line, and a fresh entry row goes behind it.
        d.lines[2] = ClaimLineDraft{0, 0, u"新增行"_s, u"660203"_s, cell(u"20"_s), cell(u""_s)};
        d.lines << ClaimLineDraft{};
        const QString before = one(u"SELECT COUNT(*) FROM 报销单明细"_s);
        if (!ok) {
            try {
                service().save(d);
                QFAIL("saved");
            } catch (const RuleError& e) {
                // The same message for all three refused rows. A claim that has been submitted or
                // voided since it was read counts as no longer editable, not as changed by another
                // station.
                QCOMPARE(e.description(), claimTexts::notEditable);
            }
            QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细"_s), before);
            // The header must be untouched too: the payee set in the draft hasn't reached the
            // claim, which still has none.
            QCOMPARE(one(u"SELECT COALESCE(对方单位名称, 'NULL') FROM 报销单表 WHERE 报销单ID = "_s + QString::number(id)),
                     u"NULL"_s);
            return;
        }
        service().save(d);
        // Sorted by ID, the edited line is still first, so it was updated under its old key rather
        // than deleted and inserted again. The second line is as before, and the added one comes
        // last with its blank tax as NULL.
        QCOMPARE(directly(u"SELECT 摘要 || '|' || 金额 || '|' || COALESCE(税额, 'NULL') FROM 报销单明细 WHERE 报销单ID = "_s
                          + QString::number(id) + u" ORDER BY ID"_s),
                 (QStringList{u"办公用品改|480|8"_s, u"打印耗材|200|NULL"_s, u"新增行|20|NULL"_s}));
        // The last field is 1 when 发卡银行 is NULL. The switch to a transfer leaves the card columns
        // as the claim had them, and this claim had no card.
        QCOMPARE(one(u"SELECT 付款方式 || '|' || 对方单位名称 || '|' || (发卡银行 IS NULL) FROM 报销单表 WHERE 报销单ID = "_s
                     + QString::number(id)),
                 u"银行-网上银行|恒通建材|1"_s);
    }

    // Two stations numbering at once: the second waits for the first and
    // then takes the next serial.
    void twoConnectionsNumberInTurn()
    {
        if (fixture_.onServer())
            QSKIP("needs the embedded file");
        platform::Db second;
        // The same database through a second connection, because two stations on one connection
        // would share a transaction and never wait for each other.
        platform::ConnectionSettings s = db().settings();
        s.timeoutSeconds = 1;   // the second station gives up instead of waiting
        second.open(s);
        ClaimService other(second, fixture_.session().user, fixture_.clock());
        SavedClaim a;
        {
            // The save below runs inside this transaction, so its rows stay uncommitted and its
            // lock stays held until tx.commit(), whatever the save does on its own.
            platform::Transaction tx(db());
            a = service().save(draft(1));
            // The first station has not committed: the second cannot number yet.
            QVERIFY_THROWS_EXCEPTION(platform::DbError, other.save(draft(1)));
            tx.commit();
        }
        // With the first claim committed, its number 000004 is visible here and the second station
        // goes on to 000005. The attempt that failed above has used up no serial.
        const SavedClaim b = other.save(draft(1));
        QCOMPARE(a.number, u"2026-0104-000004"_s);
        QCOMPARE(b.number, u"2026-0104-000005"_s);
    }

    // Two stations with claim 000001 open: the other station saves its
    // change (or deletes the first line) while this one's save waits for it,
    // writing nothing; this one's save then, untouched on that line or
    // field and with an edit of its own on the second line, is refused and
    // stores nothing, and the other station's change stays.
    void savedOverAnotherStationsChangeRefused_data()
    {
        // The name of each row is also the word the test branches on. The first five touch the
        // claim's first line, the others a header field each.
        QTest::addColumn<QString>("change");
        for (const char* change : {"line amount", "line summary", "line subject", "line tax", "line deleted",
                                   "claimant", "card number", "claim date", "category", "claim type",
                                   "payment method"})
            QTest::newRow(change) << QString::fromUtf8(change);
    }
    void savedOverAnotherStationsChangeRefused()
    {
        QFETCH(QString, change);
        const qint64 id = claim(u"000001"_s);
        ClaimService here = service();
        ClaimDraft d = shown(here, id);
        // This station's own edit is on the second line, away from what the other station changes.
        // A save that looked for clashes between edits alone would find none here; the refusal has
        // to come from comparing the values read.
        d.lines[1].summary = u"打印耗材（本站）"_s;

        const auto station = fixture_.otherStation();
        // The same user at both stations, so neither save can be refused for belonging to someone
        // else.
        station->user = fixture_.session().user;
        ClaimService there(station->db(), station->user, fixture_.clock());
        // Read before either station writes, so the other station's save finds the claim as it
        // read it and goes through.
        ClaimDraft a = shown(there, id);
        waitBriefly();
        {
            // Wraps the other station's save so that its changes stay uncommitted and locked while
            // this station tries. Without it the save would be finished at once and there would be
            // nothing to wait for.
            platform::Transaction held(station->db());
            if (change == u"line deleted"_s) {
                QVERIFY(there.deleteLine(*a.lines[0].listed));
            } else {
                if (change == u"line amount"_s)
                    a.lines[0].amount = cell(u"777"_s);
                else if (change == u"line summary"_s)
                    a.lines[0].summary = u"办公用品（他站）"_s;
                else if (change == u"line subject"_s)
                    a.lines[0].subject = u"660203"_s;
                else if (change == u"line tax"_s)
                    a.lines[0].tax = cell(u"5"_s);
                else if (change == u"claimant"_s)
                    a.claimant = u"陈静"_s;
                else if (change == u"card number"_s)
                    a.cardNo = u"6222999"_s;
                else if (change == u"claim date"_s)
                    a.date = QDate(2026, 12, 8);
                else if (change == u"category"_s)
                    a.category = u"差旅费"_s;
                else if (change == u"claim type"_s)
                    a.budget = false;
                else if (change == u"payment method"_s)
                    a = [a]() mutable {
                        // A transfer needs unit, bank and account as well; with `cash` alone
                        // switched off the save would be refused for the missing payee.
                        a.cash = false;
                        a.payeeUnit = u"恒通建材"_s;
                        a.payeeBank = u"农行"_s;
                        a.payeeAccount = u"123"_s;
                        return a;
                    }();
                there.save(a);
            }
            // Held by the other station: this save waits, gives up and
            // writes nothing.
            try {
                // The same draft is saved again further down, so an attempt that gives up on the
                // lock has to leave it fit for another try.
                service().save(d);
                QFAIL("saved while the other station's save was open");
            } catch (const AppError& e) {
                // Just a lock held elsewhere is accepted here; another error fails the test and
                // shows its text.
                QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
            }
            // From here on the other station's change is final, and the second attempt meets it as
            // stored data instead of a lock.
            held.commit();
        }
        // Taken after the commit, so it includes the other station's change. If it is still the
        // same after the refused save, that change stayed and this station's new summary on the
        // second line wasn't written either.
        const QStringList theirs = claimAsStored(id);
        try {
            service().save(d);
            QFAIL("saved over the other station's change");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(claimAsStored(id), theirs);
    }

    // Read again after the other station's save, the claim saves; what a
    // save leaves of the header is what reading the claim gives, for the
    // next save to find (a new claim's and a stored one's that switches to a
    // transfer and keeps the card columns).
    void savedAfterReadingAgain()
    {
        const qint64 id = claim(u"000001"_s);
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        ClaimService there(station->db(), station->user, fixture_.clock());
        ClaimDraft a = shown(there, id);
        a.lines[0].amount = cell(u"777"_s);
        there.save(a);
        ClaimService here = service();
        // Read after the other station's save, so the 777 is part of the values as listed, and the
        // comparison finds no difference when this draft is saved.
        ClaimDraft d = shown(here, id);
        d.lines[1].summary = u"打印耗材（本站）"_s;
        d.cash = false;
        d.payeeUnit = u"恒通建材"_s;
        d.payeeBank = u"农行"_s;
        d.payeeAccount = u"123"_s;
        const SavedClaim saved = here.save(d);
        QCOMPARE(directly(u"SELECT 摘要 || '|' || 金额 FROM 报销单明细 WHERE 报销单ID = "_s + QString::number(id)
                          + u" ORDER BY ID"_s),
                 (QStringList{u"办公用品|777"_s, u"打印耗材（本站）|200"_s}));
        // The save returns the header as it left it, so a window can take that as its new `read`
        // and save again without reloading. Were it to differ from a fresh read in one field, the
        // next save would be refused as changed by another station.
        QVERIFY(saved.header == *shown(here, id).read);
        const SavedClaim fresh = here.save(draft(1));
        QVERIFY(fresh.header == *shown(here, fresh.id).read);
    }

    // Re-fill: the documents of each old line, with their pictures, go to
    // the new line made from it, paired by key, after a line was added.
    void refillCopiesDocuments()
    {
        const qint64 old = claim(u"000001"_s);
        // Needed first: a re-fill is accepted for a refused claim and not for one that is still
        // new.
        refuse(old);
        const platform::Rows lines =
            db().query(u"SELECT ID, 摘要, 科目代号, 金额 FROM 报销单明细 WHERE 报销单ID = ? ORDER BY ID"_s, {old});
        // The first line has one document with two pictures from the demo data. Two more documents
        // with two pictures each make 3 documents and 6 pictures, the figures checked on the copy.
        for (int i = 0; i < 2; ++i) {   // with the demo invoice: three documents, two pictures each
            const qint64 doc = db().insert(u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 金额, 票据编号) VALUES (?, '发票', 0, ?)"_s,
                                           {lines[0].integer(u"ID"_s), u"X%1"_s.arg(i)}, u"ID"_s);
            db().exec(u"INSERT INTO 报销附件图片 (附件ID, J图片, 后缀) VALUES (?, X'01', 'Jpg'), (?, X'02', 'Jpg')"_s,
                      {doc, doc});
        }
        ClaimDraft d = draft(0);
        d.kind = DraftKind::Refill;
        d.sourceClaimId = old;
        // The old lines come in reverse order and behind a new one, so pairing them by position
        // would hand the documents to the wrong line. The second field names the source line, and
        // 0 marks a line that has none.
        d.lines = {ClaimLineDraft{0, 0, u"新加的"_s, u"660203"_s, cell(u"5"_s), {}},
                   ClaimLineDraft{0, lines[1].integer(u"ID"_s), u"打印耗材"_s, u"660203"_s, cell(u"200"_s), {}},
                   ClaimLineDraft{0, lines[0].integer(u"ID"_s), u"办公用品"_s, u"660201"_s, cell(u"480"_s), {}},
                   ClaimLineDraft{}};
        const SavedClaim saved = service().save(d);
        QVERIFY(saved.id != old);
        // Finds a line of the new claim by its summary, put in for %1 at each use. As a subquery
        // it has to match one line, which is why the three summaries differ.
        const QString lineOf = u"(SELECT ID FROM 报销单明细 WHERE 报销单ID = "_s + QString::number(saved.id)
                               + u" AND 摘要 = '%1' COLLATE BINARY)"_s;
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件 WHERE 报销单明细ID = "_s + lineOf.arg(u"办公用品"_s)), u"3"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件图片 p JOIN 报销附件 a ON p.附件ID = a.ID WHERE a.报销单明细ID = "_s
                     + lineOf.arg(u"办公用品"_s)),
                 u"6"_s);
        // Neither line may have documents: one has no source, and the source of the other had
        // none.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件 WHERE 报销单明细ID IN ("_s + lineOf.arg(u"新加的"_s) + u", "_s
                     + lineOf.arg(u"打印耗材"_s) + u")"_s),
                 u"0"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件 WHERE 报销单明细ID = "_s + QString::number(lines[0].integer(u"ID"_s))),
                 u"3"_s);   // the old claim keeps its own
    }

    // Re-fill belongs to the writer of a refused claim, known by the staff
    // code on its lines, never by a name: a colleague of the same name, the
    // approver who refused it (whose code the claim now carries), a claim
    // not refused, or a document line of another claim changes nothing.
    void refillOnlyByTheRefusedClaimsWriter_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");     // refused, cashier, new
        QTest::addColumn<bool>("foreignLine");  // a line of claim 000002 named as a source
        QTest::addColumn<bool>("written");
        QTest::newRow("the writer") << u"0010"_s << u"吴刚"_s << u"refused"_s << false << true;
        // The cashier's return leaves 审批通过 at 1, so such a claim isn't refused in the approval
        // sense, yet its writer may re-fill it all the same.
        QTest::newRow("refused by the cashier") << u"0010"_s << u"吴刚"_s << u"cashier"_s << false << true;
        QTest::newRow("same name") << u"0099"_s << u"吴刚"_s << u"refused"_s << false << false;
        // The refusal put this very code, 0005, on the claim. Judging the writer by the claim's
        // CzyDH would let the approver in and shut the real writer out.
        QTest::newRow("the refusing approver") << u"0005"_s << u"陈静"_s << u"refused"_s << false << false;
        QTest::newRow("not refused") << u"0010"_s << u"吴刚"_s << u"new"_s << false << false;
        // Here the copy is saved, but without documents: a source line from another claim is
        // passed over, not refused, even when the same writer owns it.
        QTest::newRow("another claim's line") << u"0010"_s << u"吴刚"_s << u"refused"_s << true << true;
    }
    void refillOnlyByTheRefusedClaimsWriter()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, state);
        QFETCH(bool, foreignLine);
        QFETCH(bool, written);
        const qint64 old = claim(u"000001"_s);
        if (state == u"refused"_s)
            refuse(old);
        else if (state == u"cashier"_s)
            db().exec(u"UPDATE 报销单表 SET 报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 1, 出纳退回 = 1,"
                      " CzyDH = '0007' WHERE 报销单ID = ?"_s,
                      {old});
        // A document on a line of another claim of the writer's.
        const qint64 otherLine = db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 报销单ID = ?"_s, {claim(u"000002"_s)})
                                     .toLongLong();
        // Gives the foreign line a document, so that copying it by mistake would show in the
        // counts; without one the last data row would pass either way.
        db().exec(u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 金额, 票据编号) VALUES (?, '发票', 0, 'OTHER')"_s, {otherLine});
        // The lowest key is the claim's first line, the one with the demo invoice.
        const qint64 ownLine = db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 报销单ID = ?"_s, {old}).toLongLong();
        loginAs(code, name);
        ClaimDraft d = draft(0);
        d.kind = DraftKind::Refill;
        d.sourceClaimId = old;
        d.lines = {ClaimLineDraft{0, foreignLine ? otherLine : ownLine, u"办公用品"_s, u"660201"_s, cell(u"480"_s), {}},
                   ClaimLineDraft{}};
        // Claims, lines, documents and pictures, counted over the whole tables so that a row
        // written to a wrong claim shows up as well.
        const QString everything = u"SELECT (SELECT COUNT(*) FROM 报销单表) || '|' || (SELECT COUNT(*) FROM 报销单明细)"
                                   " || '|' || (SELECT COUNT(*) FROM 报销附件) || '|' || (SELECT COUNT(*) FROM 报销附件图片)"_s;
        const QString before = one(everything);
        if (!written) {
            try {
                service().save(d);
                QFAIL("the copy was saved");
            } catch (const platform::RuleError& e) {
                QCOMPARE(e.description(), claimTexts::notOwnRefused);
            }
            QCOMPARE(one(everything), before);
            return;
        }
        const SavedClaim saved = service().save(d);
        const QStringList counts = before.split(u'|');
        // One claim, one line, and the line's documents only when the line is the refused claim's.
        const QStringList after{QString::number(counts[0].toInt() + 1), QString::number(counts[1].toInt() + 1),
                                QString::number(counts[2].toInt() + (foreignLine ? 0 : 1)),
                                QString::number(counts[3].toInt() + (foreignLine ? 0 : 2))};
        QCOMPARE(one(everything), after.join(u'|'));
        // The copy belongs to the user who re-fills it and doesn't inherit the 0005 or 0007 left
        // on the refused claim.
        QCOMPARE(one(u"SELECT CzyDH || '|' || 制单人 FROM 报销单表 WHERE 报销单ID = "_s + QString::number(saved.id)),
                 u"0010|吴刚"_s);
    }

    // ------------------------------------------------------------ submit

    void routeSubmission_data()
    {
        // Either a keyword, "steps" or "nohead-nosteps", or an SQL statement that is run as it
        // stands. Empty keeps the demo rules.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QStringList>("route");
        QTest::addColumn<QString>("first");
        // A total equal to the bound of 5000 still gets the shorter route; one cent more brings in
        // a further step at post GW001. Step 0 is the head of the claim's own department and comes
        // from the rule's flag, not from its list of steps.
        QTest::newRow("upper bound inclusive") << QString() << u"5000"_s << int(RouteRefusal::None)
                                               << QStringList{u"0 0104 GW005"_s, u"1 0102 GW003"_s} << u"0 GW005"_s;
        QTest::newRow("above 5000") << QString() << u"5000.01"_s << int(RouteRefusal::None)
                                    << QStringList{u"0 0104 GW005"_s, u"1 0102 GW003"_s, u"2 01 GW001"_s}
                                    << u"0 GW005"_s;
        // The rules stay but their steps are gone. The head's approval alone is then a complete
        // route.
        QTest::newRow("head step only") << u"DELETE FROM 报销审批路径"_s << u"100"_s << int(RouteRefusal::None)
                                        << QStringList{u"0 0104 GW005"_s} << u"0 GW005"_s;
        // Step numbers are taken over with their gaps. With the head's approval switched off there
        // is no step 0, and the claim starts at the lowest number, 2.
        QTest::newRow("steps 2, 5, 9") << u"steps"_s << u"100"_s << int(RouteRefusal::None)
                                       << QStringList{u"2 0102 GW003"_s, u"5 0101 GW002"_s, u"9 01 GW001"_s}
                                       << u"2 GW003"_s;
        QTest::newRow("no rule") << u"DELETE FROM 报销审批路径设置"_s << u"100"_s << int(RouteRefusal::NoRule)
                                 << QStringList{} << QString();
        // The end date lies before the day of submission, so the post no longer counts. The rule
        // asks for the head's approval, and the claim is refused instead of going on without that
        // step.
        QTest::newRow("no head post") << u"UPDATE 岗位信息new SET 终止日期 = '2026-01-01' WHERE 岗位代号 = 'GW005'"_s
                                      << u"100"_s << int(RouteRefusal::NoHeadPost) << QStringList{} << QString();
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
            // Put in as 9, 2, 5, so a route that followed the order of insertion instead of the
            // step number would fail. Each rule gets the same three steps, whichever one the total
            // selects.
            db().exec(u"INSERT INTO 报销审批路径 (报销审批ID, 审批环节序号, 部门代号, 岗位代号)"
                      " SELECT ID, 9, '01', 'GW001' FROM 报销审批路径设置 UNION ALL"
                      " SELECT ID, 2, '0102', 'GW003' FROM 报销审批路径设置 UNION ALL"
                      " SELECT ID, 5, '0101', 'GW002' FROM 报销审批路径设置"_s);
        } else if (setup == u"nohead-nosteps"_s) {
            // NULL here where "steps" uses 0: both must mean that the head isn't asked.
            db().exec(u"UPDATE 报销审批路径设置 SET 本部门主管审批 = NULL"_s);
            db().exec(u"DELETE FROM 报销审批路径"_s);
        } else if (!setup.isEmpty()) {
            db().exec(setup);
        }
        const qint64 id = claim(u"000001"_s);
        // A success has to clear this step, since the route read back has no number 7. A refusal
        // has to leave it, which shows that the old route isn't deleted before it is known that a
        // new one can be made.
        db().exec(u"INSERT INTO 报销单审批路径 (报销单ID, 序号, 部门代号, 岗位代号) VALUES (?, 7, 'X', 'Y')"_s, {id});   // left over
        // Filled in by hand because submitRoute() is called directly, without the checks on date,
        // budget and documents that submit() makes.
        RouteRequest r;
        r.claimId = id;
        r.deptCode = u"0104"_s;
        r.deptCategory = u"02"_s;
        r.expenseCategory = u"办公费"_s;
        // The total is the caller's and isn't added up from the lines, which still come to 680.
        // That lets one claim try both sides of the bound.
        r.total = Money::fromText(total);
        r.serverDate = QDate(2026, 12, 10);
        r.now = QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15));
        QCOMPARE(int(submitRoute(db(), r)), refusal);
        const QString claimId = QString::number(id);
        if (refusal != int(RouteRefusal::None)) {
            QCOMPARE(directly(u"SELECT 序号 FROM 报销单审批路径 WHERE 报销单ID = "_s + claimId), QStringList{u"7"_s});
            QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单审批 NOT INDEXED WHERE 报销单ID = "_s + claimId), u"0"_s);
            QCOMPARE(one(u"SELECT COALESCE(报批日期, 'NULL') FROM 报销单表 WHERE 报销单ID = "_s + claimId), u"NULL"_s);
            return;
        }
        QCOMPARE(directly(u"SELECT 序号 || ' ' || 部门代号 || ' ' || 岗位代号 FROM 报销单审批路径 WHERE 报销单ID = "_s
                          + claimId + u" ORDER BY 序号"_s),
                 route);
        // Just the first step is opened, with 同意 = 0. The later ones stand in 报销单审批路径 and have no
        // row here yet.
        QCOMPARE(directly(u"SELECT 审批环节序号 || ' ' || 岗位代号 || ' ' || 同意 FROM 报销单审批 WHERE 报销单ID = "_s + claimId),
                 QStringList{first + u" 0"_s});
        // The claim row takes the day, the number of the current step and 审批通过 = 0, which together
        // put it in approval. section() cuts the number out of `first`: "2 GW003" gives "2".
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
        // A claim dated last December can still be handed in after the turn of the year.
        QTest::newRow("December, in January") << QDate(2027, 1, 15) << QDate(2026, 12, 20)
                                              << int(SubmitOutcome::Submitted);
        // The last day of February: the year isn't closed yet, so the refusal is about the month
        // of the claim and not about the year.
        QTest::newRow("November, in February") << QDate(2027, 2, 28) << QDate(2026, 11, 30)
                                               << int(SubmitOutcome::CrossYearNotDecember);
        // One day later, on 1 March, last year is closed even for a December claim.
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
        // The old note lets the test see whether the submission writes over it.
        db().exec(u"UPDATE 报销单表 SET 报销日期 = ?, 备注 = '旧' WHERE 报销单ID = ?"_s, {claimDate, id});
        // One document for each line with the line's own amount; otherwise the submission would
        // stop at the documents.
        db().exec(u"INSERT INTO 报销附件 (报销单明细ID, 金额) SELECT ID, 金额 FROM 报销单明细 WHERE 报销单ID = ?"_s, {id});
        const SubmitOutcome out = service().submit(id);
        QCOMPARE(int(out.kind), kind);
        if (kind == int(SubmitOutcome::YearEnded))
            QCOMPARE(out.claimYear, 2026);
        const QString claimId = QString::number(id);
        const QString row = one(u"SELECT COALESCE(substr(报批日期, 1, 10), 'NULL') || '|' || 备注 FROM 报销单表 WHERE 报销单ID = "_s + claimId);
        // A refusal leaves date and note alone. A submission in the claim's own year stamps the
        // clock's day and keeps the note. A December claim handed in on 2027-01-15 is stamped with
        // its own date, 2026-12-20, so it stays in 2026, and the real day replaces the note.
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
        // Moves the budget plan to the year of the claim, so the check has figures to compare
        // with.
        db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        SubmitOutcome out = service().submit(id);
        QCOMPARE(int(out.kind), int(SubmitOutcome::AttachmentMismatch));
        QCOMPARE(out.line, 2);
        // 199.99 against 200: one cent short is still a mismatch, so there is no tolerance.
        db().exec(u"INSERT INTO 报销附件 (报销单明细ID, 金额) SELECT ID, 199.99 FROM 报销单明细 WHERE 摘要 = '打印耗材'"_s);
        QCOMPARE(service().submit(id).line, 2);
        db().exec(u"UPDATE 报销附件 SET 金额 = 200 WHERE 金额 = 199.99"_s);
        // December at zero means the 480 fit only if the months of the whole year are added up,
        // not if December is looked at alone.
        db().exec(u"UPDATE 预算详细 SET 十二月 = 0 WHERE 科目代码 = '660201'"_s);
        // A month that is NULL has to count as nothing. In SQL adding it as it stands would make
        // the whole sum NULL and leave no balance to compare.
        db().exec(u"UPDATE 预算详细 SET 一月 = NULL WHERE 科目代码 = '660203'"_s);
        out = service().submit(id);   // 660201: 11 × 1000 left, 480 fits
        QCOMPARE(int(out.kind), int(SubmitOutcome::Submitted));
        loginAs(u"0005"_s, u"陈静"_s);
        // Claim 000002 is new, but not this user's. The answer is NotNew all the same: someone
        // else's claim and one already submitted aren't told apart.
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

    // ------------------------------------------------------------ lines, card, payees

    // Lines come in the order written; a subject that left the chart still shows.
    void linesInOrder()
    {
        const qint64 id = claim(u"000001"_s);
        // The code is no longer in the chart of subjects. Looking the name up by an inner join
        // would drop the line and make the claim look cheaper; it has to stay, with its code and
        // an empty name.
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

    void deleteLine_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("own new claim") << u"0010"_s << QString() << true;
        QTest::newRow("colleague's claim") << u"0005"_s << QString() << false;
        QTest::newRow("submitted") << u"0010"_s << u"报批日期 = '2026-12-02'"_s << false;
    }
    void deleteLine()
    {
        QFETCH(QString, user);
        QFETCH(QString, state);
        QFETCH(bool, deleted);
        const qint64 id = claim(u"000001"_s);
        if (!state.isEmpty())
            db().exec(u"UPDATE 报销单表 SET "_s + state + u" WHERE 报销单ID = ?"_s, {id});
        loginAs(user, u"某人"_s);
        // A colleague of the department gets the line listed as well, so the refusal has to come
        // from deleteLine(). It answers false there and doesn't throw.
        const ClaimLine listed = service().lines(id).first();
        const qint64 line = listed.id;
        QCOMPARE(service().deleteLine(listed), deleted);
        const QString left = deleted ? u"0"_s : u"1"_s;
        // The line takes its document and the document's two pictures with it, or leaves all of
        // them. The demo data has no other pictures, so the count over the whole table is 2 or 0.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细 WHERE ID = "_s + QString::number(line)), left);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件 WHERE 报销单明细ID = "_s + QString::number(line)), left);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件图片 NOT INDEXED"_s), deleted ? u"0"_s : u"2"_s);
        QCOMPARE(service().lines(id).size(), deleted ? 1 : 2);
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
        // Listed before the other station saves, so it holds the old amount, and that is what the
        // delete compares with.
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
            // While the other transaction is open the delete fails in both rows, even when the
            // lines differ; which line was changed matters only after the commit.
            try {
                service().deleteLine(listed);
                QFAIL("deleted while the other station's save was open");
            } catch (const AppError& e) {
                QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
            }
            held.commit();
        }
        const QString line = QString::number(listed.id);
        // Line, its documents and all pictures in one text, queried afresh at each call. A delete
        // that stopped halfway would show as, say, 1|0|0.
        const auto kept = [&] {
            return one(u"SELECT (SELECT COUNT(*) FROM 报销单明细 WHERE ID = %1) || '|' ||"
                       " (SELECT COUNT(*) FROM 报销附件 WHERE 报销单明细ID = %1) || '|' ||"
                       " (SELECT COUNT(*) FROM 报销附件图片 NOT INDEXED)"_s.arg(line));
        };
        QCOMPARE(kept(), u"1|1|2"_s);
        if (deleted) {
            // The other station changed the second line. The comparison is made on the line to be
            // deleted, not on the claim as a whole, so this delete goes through.
            QVERIFY(service().deleteLine(listed));
            QCOMPARE(kept(), u"0|0|0"_s);
            return;
        }
        // A line that differs from what was listed raises an error, unlike a claim that may not be
        // edited, for which deleteLine() answers false. A caller has to deal with both.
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
        // A bank of one space counts as missing.
        QVERIFY_THROWS_EXCEPTION(RuleError, service().storeOwnCard({u" "_s, u"1"_s}));
        QCOMPARE(service().storeOwnCard({u"中国银行"_s, u"999"_s}), 1);
        // This user has two cards. The second keeps its number, so the update can't go by the
        // staff code alone; it has to pick the reimbursement card.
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
        // An edited row of the department, the foreign row, and a new one with key 0. The foreign
        // row comes with the very texts that are stored, so its refusal is due to the department
        // and not to a difference in the values.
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
        // The position in the list passed in, counted from 0, so a window can point at the row.
        QCOMPARE(refused, 1);
        // The insert was undone with the rest, so the new row must still have key 0. A key left
        // from it would make the next save look for a row that doesn't exist.
        QCOMPARE(changed[2].id, 0);
        QCOMPARE(directly(u"SELECT 部门编号 || '|' || 对方单位 || '|' || COALESCE(开户银行, 'NULL')"
                          " || '|' || COALESCE(银行帐号, 'NULL') FROM 银行帐号 ORDER BY ID"_s),
                 before);
        changed.removeAt(1);
        service().savePayees(changed);
        // A save that succeeds writes the key and the texts now stored back into the caller's
        // list. The next save or delete compares with those, so the book can be edited further
        // without a reload.
        QVERIFY(changed[1].id != 0);
        QVERIFY(changed[0].listed == (PayeeTexts{u"恒通建材"_s, u"中国农业银行城东支行"_s, u"000"_s}));
        QVERIFY(changed[1].listed == (PayeeTexts{u"新单位"_s, {}, {}}));
        QCOMPARE(directly(u"SELECT 部门编号 || '|' || 对方单位 || '|' || COALESCE(开户银行, 'NULL') || '|' || COALESCE(银行帐号, 'NULL')"
                          " FROM 银行帐号 ORDER BY ID"_s),
                 (QStringList{u"0104|恒通建材|中国农业银行城东支行|000"_s, u"0104|联达五金|招商银行高新支行|6225880011223344"_s,
                              u"0101|别家|B|A"_s, u"0104|新单位|NULL|NULL"_s}));
        // Right texts but another department's row: the answer is false, with no error.
        QVERIFY(!service().deletePayee(foreign, PayeeTexts{u"别家"_s, u"B"_s, u"A"_s}));
        QVERIFY(service().deletePayee(changed[1].id, changed[1].listed));
        // Emptying the bank of a stored account is refused by the default check, while the new row
        // above was accepted with its unit alone.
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
        // The other station's new row touches none of the rows this one read, so it isn't a reason
        // to refuse.
        QTest::newRow("another added") << u"another added"_s << false;
    }
    void payeeSavedOverAnotherStationsChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, refused);
        QList<PayeeAccount> mine = service().payees();
        mine[0].unit = u"恒通建材（本站）"_s;
        // A new row besides the edited one, to show that a refusal of the first row also holds
        // this one back.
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
                // UnitOnly lets the row with the emptied account pass; the default check turns
                // down a stored account that has lost a field, as payeesOfOwnDepartment() shows
                // for the bank.
                there.savePayees(rows, nullptr, ClaimService::PayeeCheck::UnitOnly);
            }
            try {
                // The same list is saved again after the commit, so the attempt that gives up must
                // not leave a key or new texts in it.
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
        // Read after the commit, so it already shows the other station's change.
        const QStringList before = stored();
        if (!refused) {
            service().savePayees(mine);
            // One row more, the one added here; the edited account was updated in place.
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
        // Two accounts were read, so index 2 is the added row. Its key is still 0, because nothing
        // of the refused save was stored.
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
        // Together with `deleted` it gives three outcomes: an error when the account was changed,
        // true when it went, false when it was gone already.
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("unit changed") << u"unit changed"_s << true << false;
        QTest::newRow("bank changed") << u"bank changed"_s << true << false;
        QTest::newRow("account emptied") << u"account emptied"_s << true << false;
        QTest::newRow("another account changed") << u"another changed"_s << false << true;
        // Gone already is no conflict, since the result is what this station wanted; the delete
        // just reports that it found nothing.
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
                // One row is enough: a save writes the rows it is given and leaves the others, so
                // the second account can be changed without touching the first.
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
            // Holds for both rows that aren't refused: the account is gone, whichever station
            // deleted it.
            QVERIFY(stored().isEmpty());
            return;
        }
        try {
            service().deletePayee(mine.id, mine.listed);
            QFAIL("deleted the other station's change");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
            // The number lets a caller recognise this case without comparing message texts.
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        QCOMPARE(before.size(), 1);
        QCOMPARE(stored(), before);
        // Makes sure the other station's change did arrive. Had it not, the comparison above would
        // hold for an account nobody had changed.
        QVERIFY(before.first() != u"%1|%2|%3"_s.arg(mine.unit, mine.bank, mine.account));
    }

    // ------------------------------------------------------------ void

    void voidByOrigin_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("reversed");   // a read that shows the reversal
        QTest::addColumn<QString>("after");
        // A claim typed in by hand has no purchase payments behind it, so no payment record may
        // get a result.
        QTest::newRow("typed in") << u"000001"_s << u"SELECT COUNT(*) FROM KC采购付款记录 WHERE 处理结果 IS NOT NULL"_s << u"0"_s;
        // Voiding a claim that came from purchasing also marks its payment records, three of them
        // here, as 作废.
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
        // Taken after the first void. If the second one gave the amounts back again, this sum
        // would change.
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
        // RAISE(ABORT) undoes just the statement that fired the trigger. What earlier statements
        // did to the plans has to be taken back by the service's own transaction, and that is what
        // the sums before and after show.
        db().exec(u"CREATE TRIGGER 测试_拒绝 BEFORE UPDATE ON KC采购付款记录 BEGIN SELECT RAISE(ABORT, '拒绝'); END"_s);
        const qint64 id = claim(u"000003"_s);
        const QString plans = one(u"SELECT SUM(已付金额) FROM KC采购付款计划"_s);
        QVERIFY_THROWS_EXCEPTION(AppError, service().voidClaim(id));
        QCOMPARE(one(u"SELECT COALESCE(作废日期, 'NULL') FROM 报销单表 WHERE 报销单ID = "_s + QString::number(id)), u"NULL"_s);
        QCOMPARE(one(u"SELECT SUM(已付金额) FROM KC采购付款计划"_s), plans);
    }

    // The claim date may be this year's, or last December's.
    void claimDateRules_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("this year") << QDate(2018, 1, 1) << QString();
        // Choosing a date is less strict than submitting: last December passes here in June, while
        // submitRules() has the same kind of claim turned away from 1 March.
        QTest::newRow("last December") << QDate(2017, 12, 31) << QString();
        QTest::newRow("last November") << QDate(2017, 11, 30) << u"跨年度报销只能选择12月份"_s;
        QTest::newRow("two years back") << QDate(2016, 12, 1) << u"2016年度预算已经关闭"_s;
        QTest::newRow("next year") << QDate(2019, 1, 1) << u"2019预算还没有开始执行"_s;
    }
    void claimDateRules()
    {
        QFETCH(QDate, picked);
        QFETCH(QString, refusal);
        // Today is passed in, so the rule needs neither clock nor database. An empty text means
        // the date is accepted.
        QCOMPARE(ClaimService::claimDateRefusal(picked, QDate(2018, 6, 15)), refusal);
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
        // The payee and the step inserted below give the first data row something to find, and
        // prove that the second gets nothing because of the department and not for want of data.
        db().exec(u"UPDATE 报销单表 SET 对方单位名称 = '联达五金' WHERE 报销单ID = ?"_s, {id});
        db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号) VALUES (?, '0104', 'GW005', 1)"_s, {id});
        // Calls the fixture directly because the helper of this class always logs in to 0104. The
        // code is still the writer's, so the department is the one thing that matters.
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, dept, u"某部"_s, u"02"_s);
        // For another department the fields come back empty and the steps as an empty list;
        // nothing is thrown.
        QCOMPARE(service().details(id).payeeUnit, payee);
        QCOMPARE(service().approvalSteps(id).size(), steps);
    }
};

// Runs the tests with a QCoreApplication, as no window is needed. The .moc include below has to
// stay because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestClaimService)
#include "test_ClaimService.moc"
