/*
 * Builds the two-station scenarios for claims: the claim itself, payee accounts and the own card,
 * attachments, allocation sheets, approval steps and settlement. In most of them both stations
 * read the same record, there writes first, and here then writes from its older reading and must
 * be turned down, after which a query shows that the first write survived. Writes that do not
 * collide, such as new claims or new documents, must both stay. The settlement scenario differs:
 * it inserts its own rows, needs no login, and checks that repeating a call finds nothing left to
 * do.
 */
#pragma once

#include "claims/allocation/AllocationService.h"
#include "claims/approval/ClaimApprovalService.h"
#include "claims/attachments/ClaimAttachmentService.h"
#include "claims/entry/ClaimServiceFixture.h"
#include "common/ClaimSettlement.h"
#include "shell/saves/SaveWalk.h"

#include <QTest>

// The claims' write paths at two stations: the claim window, its documents
// and payees, the allocation sheets, the approval and what settles a claim.
namespace saves {

// The claim window's fixture's helpers: a stored claim as the window shows
// it, and a new claim's draft.
struct ClaimDrafts : ClaimServiceFixture {
    using ClaimServiceFixture::draft;
    using ClaimServiceFixture::shown;
};

inline QList<SaveWalk> claimsWalks()
{
    using namespace claims;
    // QVERIFY and QCOMPARE return from the function they stand in when they fail. Here that is the
    // walk's lambda, so a failed check skips the rest of its own walk.
    return {
        {u"报销单: a claim saved, a line deleted, a new claim added, submitted and voided"_s,
         {u"claims/entry/ClaimService.cpp | ClaimService::updateHeader"_s,
          u"claims/entry/ClaimService.cpp | ClaimService::writeLines"_s,
          u"claims/entry/ClaimService.cpp | ClaimService::insertHeader"_s,
          u"claims/entry/ClaimService.cpp | ClaimService::deleteLine"_s,
          u"claims/entry/ClaimService.cpp | submitRoute"_s, u"claims/entry/ClaimService.cpp | ClaimService::voidClaim"_s},
         [](TwoStations& st) {
             st.fixture.withoutApprovalDemoClaims();
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
             st.login(u"0010"_s, u"吴刚"_s, u"0104"_s, QString(), u"02"_s);
             ClaimService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             const qint64 id = st.db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s)
                                   .toLongLong();
             // Both drafts are read before either is saved. Reading mine after the other station's
             // save would give it the new text, and there would be no older reading left to
             // refuse.
             ClaimDraft mine = ClaimDrafts::shown(here, id), theirs = ClaimDrafts::shown(there, id);
             theirs.lines[0].summary = u"他站改的"_s;
             there.save(theirs);
             mine.lines[1].summary += u"（本站）"_s;
             QCOMPARE(refusal([&] { here.save(mine); }), changed());
             // The line is passed as it was listed, with the old summary, so the deletion is
             // refused rather than removing text this station has never seen.
             QCOMPARE(refusal([&] { here.deleteLine(*mine.lines[0].listed); }), changed());
             QCOMPARE(st.stored(u"SELECT 摘要 FROM 报销单明细 WHERE ID = %1"_s.arg(mine.lines[0].id)),
                      QStringList{u"他站改的"_s});
             // A line deleted at both stations: the second hears it is gone.
             there.deleteLine(*theirs.lines[1].listed);
             QCOMPARE(refusal([&] { here.deleteLine(*mine.lines[1].listed); }), claimTexts::lineGone);
             // A new claim at each station: both stay, under numbers of their own.
             const QString before = st.stored(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s).value(0);
             there.save(ClaimDrafts::draft(1));
             here.save(ClaimDrafts::draft(1));
             // The earlier count is written into the query and subtracted there, so the expected
             // result is 2 however many claims were stored before.
             QCOMPARE(st.stored(u"SELECT COUNT(*) - %1 FROM 报销单表 NOT INDEXED"_s.arg(before)), QStringList{u"2"_s});
             // Voided at one station: the other's void and submission change nothing.
             QVERIFY(there.voidClaim(id));
             // A second void is reported by false, not by a refusal.
             QVERIFY(!here.voidClaim(id));
             // Only the outcome Submitted is ruled out; which of the other outcomes comes back is
             // left open.
             QVERIFY(here.submit(id).kind != SubmitOutcome::Submitted);
             // Nor does a line of it go.
             const ClaimDraft voided = ClaimDrafts::shown(here, id);
             // The claim is read again after the void, so the listed line is up to date and the
             // refusal comes from the claim's state, not from an old reading.
             QCOMPARE(refusal([&] { here.deleteLine(*voided.lines[0].listed); }), claimTexts::notEditable);
             QCOMPARE(st.stored(u"SELECT COUNT(*) FROM 报销单明细 NOT INDEXED WHERE 报销单ID = %1"_s.arg(id)), QStringList{u"1"_s});
             // Each IS NULL test gives 1 or 0 in SQLite, so "1 1" means that the void date is set
             // and the submission date is still empty.
             QCOMPARE(st.stored(u"SELECT (作废日期 IS NOT NULL) || ' ' || (报批日期 IS NULL) FROM 报销单表 WHERE 报销单ID = %1"_s
                                    .arg(id)),
                      QStringList{u"1 1"_s});
         }},
        {u"收款单位: an account saved and deleted, a new one added, the own card stored"_s,
         {u"claims/entry/ClaimService.cpp | ClaimService::savePayees"_s,
          u"claims/entry/ClaimService.cpp | ClaimService::deletePayee"_s,
          u"claims/entry/ClaimService.cpp | ClaimService::storeOwnCard"_s},
         [](TwoStations& st) {
             st.fixture.withoutApprovalDemoClaims();
             st.login(u"0010"_s, u"吴刚"_s, u"0104"_s, QString(), u"02"_s);
             ClaimService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             // New accounts go in with id 0. The ids and listed values needed later come from
             // reading the accounts back with payees().
             QList<PayeeAccount> added{{0, u"本站单位"_s, u"农行"_s, u"1"_s, std::nullopt}};
             QList<PayeeAccount> addedThere{{0, u"他站单位"_s, u"工行"_s, u"2"_s, std::nullopt}};
             here.savePayees(added);
             there.savePayees(addedThere);
             // Read after both saves, so that each station's list holds the account added at the
             // other.
             QList<PayeeAccount> mine = here.payees(), theirs = there.payees();
             const auto find = [](QList<PayeeAccount>& list, const QString& unit) -> PayeeAccount& {
                 for (PayeeAccount& p : list)
                     if (p.unit == unit)
                         return p;
                 // A reference has to be returned even without a match, so the first account
                 // stands in for a missing unit. The list must therefore not be empty.
                 return list.first();
             };
             PayeeAccount& t = find(theirs, u"本站单位"_s);
             t.bank = u"他站改的银行"_s;
             QList<PayeeAccount> theirChange{t};
             there.savePayees(theirChange);
             // A copy, unlike the reference taken for the other station, so the account in mine
             // stays as it was read.
             PayeeAccount m = find(mine, u"本站单位"_s);
             m.account = u"999"_s;
             QList<PayeeAccount> myChange{m};
             // The other station changed the bank and this one the account number. Different
             // columns of one account still count as a conflict.
             QCOMPARE(refusal([&] { here.savePayees(myChange); }), changed());
             QCOMPARE(refusal([&] { here.deletePayee(m.id, find(mine, u"本站单位"_s).listed); }), changed());
             // The bank is the other station's and the account number is still the "1" first
             // saved, so neither the 999 nor the deletion got through.
             QCOMPARE(st.stored(u"SELECT 开户银行 || '|' || 银行帐号 FROM 银行帐号 WHERE ID = %1"_s.arg(m.id)),
                      QStringList{u"他站改的银行|1"_s});
             // The user's own card, read at both, stored at one: the other is refused.
             const BankCard read = *here.reimbursementCard(u"0010"_s);
             // Both stations pass the same earlier reading. It matches what is stored for the
             // first call only, because that call replaces the card.
             there.storeOwnCard({u"中国银行"_s, u"111"_s}, read);
             QCOMPARE(refusal([&] { here.storeOwnCard({u"农业银行"_s, u"222"_s}, read); }), changed());
             // The result must be exactly one row, which also shows that the refused card was not
             // added beside the first.
             QCOMPARE(st.stored(u"SELECT 银行 || '|' || 卡号 FROM 银行卡设置 WHERE 员工编号 = '0010' COLLATE BINARY "
                                u"AND 用途 = '报销' COLLATE BINARY"_s),
                      QStringList{u"中国银行|111"_s});
         }},
        {u"报销单附件: documents added, changed, deleted, pictures added"_s,
         {u"claims/attachments/ClaimAttachmentService.cpp | ClaimAttachmentService::insert"_s,
          u"claims/attachments/ClaimAttachmentService.cpp | ClaimAttachmentService::update"_s,
          u"claims/attachments/ClaimAttachmentService.cpp | ClaimAttachmentService::remove"_s,
          u"claims/attachments/ClaimAttachmentService.cpp | ClaimAttachmentService::storeFile"_s,
          u"claims/attachments/ClaimAttachmentService.cpp | ClaimAttachmentService::removeFile"_s},
         [](TwoStations& st) {
             st.login(u"0010"_s, u"吴刚"_s, QString(), QString());
             ClaimAttachmentService here(st.here.db(), st.here.user, st.fixture.clock(), AttachmentMode::Editable),
                 there(st.there->db(), st.there->user, st.fixture.clock(), AttachmentMode::Editable);
             // MIN picks a single line should several carry this summary.
             const qint64 line =
                 st.db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 摘要 = '打印耗材'"_s).toLongLong();
             const AttachmentInput input{u"发票"_s, platform::Money::fromText(u"120.5"_s),
                                         platform::Money::fromText(u"1"_s), u"NO1"_s, QString(), QString(), QString()};
             const AttachmentRecord a = here.insert(line, input);
             // The same input is inserted twice on purpose: equal documents are not merged, and
             // the line ends up with two records.
             there.insert(line, input);
             QCOMPARE(here.records(line).size(), 2);
             here.addPicture(line, a.id, QImage(8, 8, QImage::Format_RGB32));
             // Both pictures go to record a, although this station added the other document
             // itself.
             there.addPicture(line, a.id, QImage(8, 8, QImage::Format_RGB32));
             QCOMPARE(here.files(a.id).size(), 2);
             AttachmentInput theirs = input;
             theirs.remark = u"他站改的"_s;
             // Record a was read before the pictures were added and is still accepted here, so
             // adding pictures does not make a document's earlier reading out of date.
             there.update(line, a, theirs);
             AttachmentInput mine = input;
             mine.billNo = u"NO2"_s;
             // The remark was changed there and the bill number here, both starting from record a.
             // The second update is refused instead of being merged.
             QCOMPARE(refusal([&] { here.update(line, a, mine); }), changed());
             QCOMPARE(refusal([&] { here.remove(line, a); }), changed());
             QCOMPARE(st.stored(u"SELECT 票据编号 || '|' || 备注 FROM 报销附件 WHERE ID = %1"_s.arg(a.id)),
                      QStringList{u"NO1|他站改的"_s});
             // A picture removed at both stations: gone is as both wanted.
             const QList<AttachmentFile> pictures = here.files(a.id);
             there.removeFile(line, pictures[0].id);
             here.removeFile(line, pictures[0].id);
             // The claim submitted at the other station: the other picture stays.
             st.there->db().exec(u"UPDATE 报销单表 SET 报批日期 = '2026-12-10 10:00:00'"
                                 u" WHERE 报销单ID = (SELECT 报销单ID FROM 报销单明细 WHERE ID = ?)"_s,
                                 {line});
             // This picture was listed before the submission and still exists, so the refusal
             // comes from the claim's state and not from a missing file.
             QCOMPARE(refusal([&] { here.removeFile(line, pictures[1].id); }), attachmentTexts::claimNotNew);
             // Two pictures were added, one was removed and the second removal was refused, which
             // leaves one.
             QCOMPARE(st.stored(u"SELECT COUNT(*) FROM 报销附件图片 NOT INDEXED WHERE 附件ID = %1"_s.arg(a.id)),
                      QStringList{u"1"_s});
         }},
        {u"费用分摊单: a sheet saved at two stations, its shares at two, voided, submitted"_s,
         {u"claims/allocation/AllocationService.cpp | AllocationService::writeSheet"_s,
          u"claims/allocation/AllocationService.cpp | AllocationService::replaceShares"_s,
          u"claims/allocation/AllocationService.cpp | AllocationService::voidSheet"_s,
          u"claims/allocation/AllocationService.cpp | AllocationService::submit"_s},
         [](TwoStations& st) {
             st.login(u"0004"_s, u"刘洋"_s, u"0102"_s, u"GW008"_s, u"02"_s);
             AllocationService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             const QString number = u"2026-0102-000001"_s;
             // Each station keeps the sheet as it loaded it. Saves edit a copy of its draft and
             // pass the loaded sheet along by pointer, so the loaded sheet must stay alive and
             // unedited.
             const auto mine = here.load(number);
             const auto theirs = there.load(number);
             QVERIFY(mine && theirs);
             SheetDraft a = theirs->sheet;
             a.note = u"他站改的"_s;
             there.save(a, typedFigures(a), &*theirs);
             SheetDraft d = mine->sheet;
             d.item += u"（本站）"_s;
             // The note was changed there and the item here; the save is refused although the two
             // edits touch different fields.
             QCOMPARE(refusal([&] { here.save(d, typedFigures(d), &*mine); }), changed());
             // Only the shares changed at the other station, 60:40 to 50:50,
             // the sheet's own columns as they were: the header still holds
             // what this station read, and the shares it read are gone.
             const auto mineAgain = here.load(number);
             const auto theirsAgain = there.load(number);
             // The size is checked because the loop below gives every share the same half, which
             // makes up a whole only with two of them.
             QVERIFY(mineAgain && theirsAgain && theirsAgain->sheet.shares.size() == 2);
             SheetDraft split = theirsAgain->sheet;
             for (ShareDraft& share : split.shares) {
                 // Two shares of 50 add up to 100, and their amounts of 500 to 1000.
                 share.share = platform::Money::fromText(u"50"_s);
                 share.amount = platform::Money::fromText(u"500"_s);
                 share.shareEdited = true;
             }
             there.save(split, typedFigures(split), &*theirsAgain);
             // Started again from the fresh load, since d still holds the draft that was refused
             // above.
             d = mineAgain->sheet;
             d.item += u"（本站）"_s;
             // This draft leaves the shares alone, yet it is refused, because saving it would rest
             // on the 60:40 split that the other station has replaced.
             QCOMPARE(refusal([&] { here.save(d, typedFigures(d), &*mineAgain); }), changed());
             // Adding 0 makes SQLite treat the share and the amount as numbers before they are
             // joined into text. Ordering by ID fixes which department comes first.
             QCOMPARE(st.stored(u"SELECT 部门编号 || ':' || (分摊比例 + 0) || ':' || (分摊金额 + 0) FROM 分摊单明细表 NOT INDEXED"
                                u" WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY ORDER BY ID"_s),
                      (QStringList{u"0104:50:500"_s, u"0105:50:500"_s}));
             QVERIFY(there.voidSheet(number));
             QVERIFY(!here.voidSheet(number));
             // The exact outcome is checked here, where the claim walk only rules out a
             // submission.
             QCOMPARE(int(here.submit(number).kind), int(SheetSubmission::NotSubmittable));
             // The note from the first save is still there after the second one, because the 50:50
             // draft was taken from a sheet loaded after the note was stored.
             QCOMPARE(st.stored(u"SELECT 分摊说明 || '|' || (作废日期 IS NOT NULL) || '|' || (提交日期 IS NULL) FROM 分摊单表 "
                                u"WHERE 分摊单编号 = '2026-0102-000001' COLLATE BINARY"_s),
                      QStringList{u"他站改的|1|1"_s});
         }},
        {u"报销审批: a step approved at one station, rejected and noted at the other"_s,
         {u"claims/approval/ClaimApprovalService.cpp | ClaimApprovalService::approve"_s,
          u"claims/approval/ClaimApprovalService.cpp | ClaimApprovalService::answerStep"_s,
          u"claims/approval/ClaimApprovalService.cpp | ClaimApprovalService::reject"_s,
          u"claims/approval/ClaimApprovalService.cpp | ClaimApprovalService::saveOpinion"_s},
         [](TwoStations& st) {
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
             // Department 0104 and post GW005 have to agree with the route and approval rows
             // inserted below, which place the step at this user's post.
             st.login(u"0005"_s, u"陈静"_s, u"0104"_s, u"GW005"_s, u"02"_s);
             // The last argument names the key column, and the returned id ties the line, route
             // and approval rows to this claim.
             const qint64 id = st.db().insert(
                 u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 报销日期, 报批日期, 审批通过, 报销类型, 报销费用类别,"
                 " 付款方式, 报销人, 制单人, 一事一报, 出纳退回) VALUES ('T-1', 900, '0104', '2026-12-01',"
                 " '2026-12-02 10:00:00', 0, '非预算', '办公费', '现金', '吴刚', '吴刚', 0, 0)"_s,
                 {}, u"报销单ID"_s);
             st.db().exec(u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额) VALUES (?, '660201', '第1行', 100)"_s, {id});
             // The route has a single step, so approving it completes the claim and 审批通过 goes from
             // 0 to 1.
             st.db().exec(u"INSERT INTO 报销单审批路径 (报销单ID, 序号, 部门代号, 岗位代号) VALUES (?, 1, '0104', 'GW005')"_s,
                          {id});
             st.db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意) VALUES (?, '0104', 'GW005', 1, 0)"_s,
                          {id});
             ClaimApprovalService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             PendingStep step;
             for (const PendingStep& s : here.pending(ListOrder::ByDepartment))
                 if (s.claimId == id)
                     step = s;
             // If the pending list lacks the claim, step keeps its default and this comparison
             // ends the walk before anything is approved.
             QCOMPARE(step.claimId, id);
             there.approve(step, u"甲"_s);
             QVERIFY(!refusal([&] { here.reject(step, u"不符"_s); }).isEmpty());
             QVERIFY(!refusal([&] { here.approve(step, u"乙"_s); }).isEmpty());
             // The opinion is addressed by claim id and not by the step read earlier, and it is
             // refused all the same once the step is answered.
             QVERIFY(!refusal([&] { here.saveOpinion(id, u"丙"_s); }).isEmpty());
             // The claim has one approval row, so the join gives one line holding the claim's flag
             // and the first station's opinion.
             QCOMPARE(st.stored(u"SELECT 审批通过 || '|' || 审批意见 FROM 报销单表 h JOIN 报销单审批 s ON s.报销单ID = h.报销单ID "
                                u"WHERE h.报销单ID = %1"_s.arg(id)),
                      QStringList{u"1|甲"_s});
         }},
        {u"结算: an allocation approved twice, payments given back twice"_s,
         {u"common/ClaimSettlement.cpp | ClaimSettlement::finaliseAllocation"_s,
          u"common/ClaimSettlement.cpp | ClaimSettlement::voidContractPayments"_s,
          u"common/ClaimSettlement.cpp | ClaimSettlement::resetRefundByVoucher"_s,
          u"common/ClaimSettlement.cpp | ClaimSettlement::reversePurchasePayments"_s},
         [](TwoStations& st) {
             st.fixture.withoutApprovalDemoClaims();
             platform::Db& db = st.db();
             // The 报销单ID of 900 is what finaliseAllocation is called with below. The sheet is
             // submitted and still 审核中, and its one share carries the full 100.
             db.exec(u"INSERT INTO 分摊单表 (分摊单编号, 流水号, 分摊日期, 分摊方式, 分摊类型, 分摊费用类别, 付款方式, 分摊部门,"
                     " 制单人, 报销人, 对应科目, 项目, 金额, 状态, 提交日期, 报销单ID)"
                     " VALUES ('FT-9', 1, '2026-03-02', '按比例', '预算', '办公费', '现金', '0102', '刘洋', '李娜',"
                     " '660201', '打印纸', 100, '审核中', '2026-03-05 09:30:15', 900)"_s);
             db.exec(u"INSERT INTO 分摊单明细表 (分摊单编号, 部门编号, 分摊比例, 分摊金额) VALUES ('FT-9', '0102', 100, 100)"_s);
             db.exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款金额, 余额) VALUES ('HT-9', 1000, 400)"_s);
             // The plan just inserted is taken to have the highest ID; the payment record is then
             // tied to it.
             const QVariant plan = db.scalar(u"SELECT MAX(ID) FROM 合同付款计划表"_s);
             db.exec(u"INSERT INTO 合同付款记录 (合同付款计划ID, 付款金额, 凭证编号, 作废) VALUES (?, 100, 'V-9', 0)"_s, {plan});
             db.exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_Jzrq, 退款凭证编号) VALUES (9, '01', '202601', 120,"
                     " '2026-01-31', 'R-9')"_s);
             // 600 is already paid on this plan, and the record below accounts for 200 of it under
             // claim 977.
             db.exec(u"INSERT INTO KC采购付款计划 (采购单清单ID, 计划金额, 已付金额) VALUES (9, 900, 600)"_s);
             const QVariant purchase = db.scalar(u"SELECT MAX(ID) FROM KC采购付款计划"_s);
             db.exec(u"INSERT INTO KC采购付款记录 (计划ID, 报销单ID, 金额, 处理结果) VALUES (?, 977, 200, NULL)"_s, {purchase});
             // The settlement takes an employee number directly, which is why this walk has no
             // login.
             common::ClaimSettlement here(st.here.db(), u"0004"_s, st.fixture.clock()),
                 there(st.there->db(), u"0004"_s, st.fixture.clock());
             // Kept as one query so that the count before and the count after are taken in the
             // same way.
             const QString generated = u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED WHERE 报销单类型 = '分摊自动生成' COLLATE BINARY"_s;
             const int before = st.stored(generated).value(0).toInt();
             QCOMPARE(there.finaliseAllocation(900, true).size(), 1);
             // The second call is not refused but returns an empty list, and the count further
             // down confirms that only one claim was generated.
             QCOMPARE(here.finaliseAllocation(900, true).size(), 0);
             QCOMPARE(there.voidContractPayments(u"V-9"_s), 1);
             // The three repeated calls in this block return how many records they handled: 1 the
             // first time, 0 the second.
             QCOMPARE(here.voidContractPayments(u"V-9"_s), 0);
             QCOMPARE(there.resetRefundByVoucher(u"R-9"_s), 1);
             QCOMPARE(here.resetRefundByVoucher(u"R-9"_s), 0);
             QCOMPARE(there.reversePurchasePayments(977, u"作废"_s), 1);
             QCOMPARE(here.reversePurchasePayments(977, u"作废"_s), 0);
             QCOMPARE(st.stored(generated).value(0).toInt(), before + 1);
             // The contract balance goes from 400 to 500 as the 100 is given back, and the paid
             // amount from 600 to 400 as the 200 is taken off. Done twice, they would read 600 and
             // 200.
             QCOMPARE(st.stored(u"SELECT (SELECT 余额 FROM 合同付款计划表 WHERE ID = %1)"
                                u" || '|' || (SELECT 已付金额 FROM KC采购付款计划 WHERE ID = %2)"_s.arg(plan.toLongLong())
                                    .arg(purchase.toLongLong())),
                      QStringList{u"500|400"_s});
         }},
    };
}

} // namespace saves
