/*
 * Drives the sign-off services from two sessions and checks that a late or stale action is refused
 * while the earlier station's rows survive. Each walk fixes the clock and the login first, then
 * builds its services from a session's database and user and the fixture's clock, and lets one
 * station finish before the other acts. Where both stations only add rows, the walk demands that
 * both additions stay. The helpers in signoffflow prepare the drafter's login, find a waiting
 * step, build a change with its rows, and take a snapshot of what a change touches for comparison
 * before and after. Results are read through stored(), apart from the clients.
 */
#pragma once

#include "shell/saves/SaveWalk.h"
#include "signoff/ChangeApplication.h"
#include "signoff/SignoffDrafter.h"
#include "signoff/SignoffService.h"
#include "signoff/TypedSignoffCase.h"
#include "signoff/typed/TypedSignoffService.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <tuple>

// The sign-offs' write paths at two stations: the sheets, their approval,
// their application to the household and fee records.
namespace saves {

namespace signoffflow {

// 周杰 (0009), 阳光花园's drafter, at both stations on 2026-12-12.
inline void drafter(TwoStations& st, const QString& post = QString())
{
    // The services of both stations are given this one fixture clock, so fixing it once sets the
    // day for both.
    st.fixture.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    st.login(u"0009"_s, u"周杰"_s, u"0105"_s, post, u"03"_s);
}

// The step of a sign-off waiting at a post.
inline qint64 waitingAt(TwoStations& st, const QString& number, const QString& post)
{
    // A step counts as waiting while its 日期 is null. A result that is no number turns into 0,
    // which the approval walk checks for before it uses the key.
    return st.db()
        .scalar(u"SELECT ID FROM 签报流转情况表 WHERE 签报文号 = ? AND 岗位编号 = ? AND 日期 IS NULL"_s, {number, post})
        .toLongLong();
}

// A change's sign-off on a unit of its own in the first building: the unit's
// current household (keyed the unit's key + 180) with his management fee
// unless the change brings the household, and a sign-off line with every
// column filled, the old and the new standard beside it.
inline void addChange(platform::Db& db, const QString& prefix, int unit, bool household)
{
    // Gives code '01' the key 1 and every other code the key 2; these are the codes the line's old
    // and new nature start with. Running it again for the next unit changes nothing.
    db.exec(u"UPDATE FWXZK SET FWXZ_ID = CASE FWXZ_DH WHEN '01' THEN 1 ELSE 2 END"_s);
    // The unit number drives the other keys: 9020 gives room W9020 and household 9200, so callers
    // must pass a number whose unit and household keys are both still free.
    db.exec(u"INSERT INTO 室表 (S_ID, L_ID, 室, 房屋性质) VALUES (?, 1, ?, '01')"_s, {unit, u"W"_s + QString::number(unit)});
    if (household) {
        db.exec(u"INSERT INTO 业主表 (ZH_ID, S_ID, 姓名, 说明, 进户日期, 开始收费日期) VALUES"
                " (?, ?, '张三', '新进户', '2026-10-01', '2026-10-01')"_s,
                {unit + 180, unit});
        // The amounts 150 and 120 are repeated in the old-standard row of the line below, so the
        // sign-off agrees with what the household pays now.
        db.exec(u"INSERT INTO WYDJ (ZH_ID, DH, BZ, JE, Histroy) VALUES (?, '01', 150, 120, 0)"_s, {unit + 180});
    }
    // The number is stored in two parts, for example 'TZW-' and '001', while the line below refers
    // to it joined as 'TZW-001'. The walk later finds the sign-off by the first part alone, so a
    // prefix may be used only once.
    db.exec(u"INSERT INTO 签报情况表 (文号字, 流水号, 管理处, 作废) VALUES (?, '001', '01 一区', 0)"_s, {prefix});
    // The new line's key is kept because both standard rows below hang on it, not on the
    // sign-off's number.
    const qint64 line = db.insert(
        u"INSERT INTO 签报业主表 (签报文号, s_ID, 原业户, 新业户, 进户日期, 迁出日期, 原房屋性质, 新房屋性质, 变更日期)"
        " VALUES (?, ?, '张三', '李四', '2026-12-01', '2026-12-01', '01 住宅', '02 商铺', '2026-12-01')"_s,
        {prefix + u"001"_s, unit}, u"ID"_s);
    db.exec(u"INSERT INTO 签报原收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额, 起收日期)"
            " VALUES (?, '01', '物业管理费', 150, 120, '2026-12-01')"_s,
            {line});
    db.exec(u"INSERT INTO 签报新收费标准情况表 (签报业主表ID, 费用项目代号, 费用项目名称, 标准金额, 实收金额, 调整日期, 说明)"
            " VALUES (?, '01', '物业管理费', 130, 100, '2026-12-01', '调价')"_s,
            {line});
}

// What a change writes on a unit, read apart from the client: its
// households, their history, standards, bills and adjustments, its natures.
inline QStringList changesWritten(TwoStations& st, int unit)
{
    // Still holds the {unit} placeholder. The replacement in the loop runs on the joined
    // statement, so it fills the placeholder in this subquery as well.
    const QString households = u"(SELECT ZH_ID FROM 业主表 WHERE S_ID = {unit})"_s;
    // One flat list in the order of the statements. A unit fresh from addChange with a household
    // starts with "1|新进户张三" and has "1|0" as its third entry. Without a household those two
    // expressions are null, since SQL joins text with null to null, and a household added later
    // would change them.
    QStringList all;
    for (const QString& sql : {u"SELECT COUNT(*) || '|' || group_concat(说明 || 姓名) FROM 业主表 WHERE S_ID = {unit}"_s,
                               u"SELECT COUNT(*) FROM 业主信息变更 WHERE S_ID = {unit}"_s,
                               u"SELECT COUNT(*) || '|' || SUM(Histroy) FROM WYDJ WHERE ZH_ID IN "_s + households,
                               u"SELECT COUNT(*) FROM WYZJ WHERE ZH_ID IN "_s + households,
                               u"SELECT COUNT(*) FROM WYZJ_TZ WHERE S_ID = {unit}"_s,
                               u"SELECT COUNT(*) FROM WYXZ_GG WHERE s_ID = {unit}"_s,
                               u"SELECT 房屋性质 FROM 室表 WHERE S_ID = {unit}"_s})
        all += st.stored(QString(sql).replace(u"{unit}"_s, QString::number(unit)));
    return all;
}

} // namespace signoffflow

inline QList<SaveWalk> signoffWalks()
{
    using namespace signoff;
    return {
        {u"签报: a sheet saved at two stations, submitted at two, voided at two"_s,
         {u"signoff/SignoffService.cpp | SignoffService::save"_s, u"signoff/SignoffService.cpp | SignoffService::submit"_s,
          u"signoff/SignoffService.cpp | SignoffService::voidSignoff"_s,
          u"signoff/SignoffService.cpp | SignoffService::writeDetail"_s,
          u"signoff/SignoffService.cpp | SignoffService::saveAttachments"_s},
         [](TwoStations& st) {
             signoffflow::drafter(st);
             SignoffService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             // A new sheet at each station: both stay, under numbers of their own.
             const SavedSignoff first = there.save(signoffRenameDraft());
             const SavedSignoff second = here.save(signoffRenameDraft());
             QVERIFY(first.number != second.number);
             // Makes a draft from the fixture's content plus the number and the reading of the
             // stored sheet. The fields come from signoffRenameDraft(), not from the sheet, so an
             // edit saved earlier is not carried over and has to be set again by the caller. The
             // moment of the call decides how old the reading is.
             const auto shown = [&](SignoffService& s) {
                 const SignoffSheet sheet = *s.load(Kind::Rename, first.id);
                 SignoffDraft d = signoffRenameDraft();
                 d.number = sheet.number;
                 d.read = sheet.read;
                 return d;
             };
             // Both drafts are read before either is saved. The stations then edit different
             // fields, the reason and the new name, and the second save is refused all the same: a
             // sheet is not merged field by field.
             SignoffDraft mine = shown(here), theirs = shown(there);
             theirs.reason = u"他站改的事由"_s;
             there.save(theirs);
             mine.rename.newName = u"本站改的名"_s;
             QCOMPARE(refusal([&] { here.save(mine); }), changed());
             // A file another station attached after the sheet was read, which
             // the sheet never listed: the save is refused and the file stays.
             QTemporaryDir dir;
             QFile file(dir.filePath(u"他站附件.txt"_s));
             QVERIFY(file.open(QIODevice::WriteOnly));
             file.write("there");
             file.close();
             // Read afresh after the refusal above, so the attachment added next is the one thing
             // that has changed since this reading.
             mine = shown(here);
             there.addAttachmentFiles(first.number, {file.fileName()});
             QCOMPARE(refusal([&] { here.save(mine); }), changed());
             // COLLATE BINARY overrides the column's own collation and NOT INDEXED keeps SQLite
             // off the table's indexes, so the count depends on neither.
             const QString files = u"SELECT COUNT(*) FROM 签报附件情况表 NOT INDEXED WHERE 签报文号 = '%1' COLLATE BINARY"_s.arg(first.number);
             QCOMPARE(st.stored(files), QStringList{u"1"_s});
             // A sheet read without its detail row, which another station
             // stored meanwhile: the save is refused, the other's detail stays.
             st.db().exec(u"DELETE FROM 签报附件情况表 WHERE 签报文号 = ?"_s, {first.number});
             st.db().exec(u"DELETE FROM 签报更名信息 WHERE 文号 = ?"_s, {first.number});
             mine = shown(here);
             theirs = shown(there);
             // The same reason this station stored before. The draft starts again from the
             // fixture's content, so without this line the save would put the old reason back and
             // the final check would fail. What the save brings anew is the detail row.
             theirs.reason = u"他站改的事由"_s;
             // Zero stands for a sheet read without a detail row. The check makes sure that the
             // refusal below is met from that state and not with a detail row already read.
             QCOMPARE(mine.read->detailId, 0);
             there.save(theirs);
             QCOMPARE(refusal([&] { here.save(mine); }), changed());
             QCOMPARE(st.stored(u"SELECT COUNT(*) FROM 签报更名信息 NOT INDEXED WHERE 文号 = '%1' COLLATE BINARY"_s.arg(first.number)),
                      QStringList{u"1"_s});
             there.submit(Kind::Rename, first.number);
             // Only the fact of a refusal is checked, not its words: this one is not compared with
             // changed().
             QVERIFY(!refusal([&] { here.submit(Kind::Rename, first.number); }).isEmpty());
             // Uses the second sheet, which was never submitted, so the submission of the first
             // has no part in the refusal that follows.
             there.voidSignoff(Kind::Rename, second.id);
             QVERIFY(!refusal([&] { here.voidSignoff(Kind::Rename, second.id); }).isEmpty());
             // The reason is the one the other station saved, and the name is not the one this
             // station tried to save three times over.
             QCOMPARE(st.stored(u"SELECT q.签报事由 || '|' || d.现业户姓名 FROM 签报情况表 q JOIN 签报更名信息 d"
                                u" ON d.文号 = q.文号字 COLLATE BINARY WHERE q.ID = %1"_s.arg(first.id)),
                      QStringList{u"他站改的事由|陈贰"_s});
         }},
        {u"收费标准调整签报: the header saved at two stations"_s,
         {u"signoff/SignoffFeeStandard.cpp | SignoffService::saveFeeStandard"_s},
         [](TwoStations& st) {
             signoffflow::drafter(st);
             SignoffService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             const FeeStandardDraft d = feeStandardDraft();
             const SavedSignoff saved = there.saveFeeStandard(d);
             // Copies the fixture draft and takes the number, the listed lines and the listed
             // header from the stored sheet. As with the rename, the content does not come from
             // the sheet; only what was read does.
             const auto shown = [&](SignoffService& s) {
                 const FeeStandardSheet sheet = *s.loadFeeStandard(saved.id);
                 FeeStandardDraft again = d;
                 again.number = sheet.number;
                 again.listedLines = sheet.listedLines;
                 again.listedHeader = sheet.listedHeader;
                 return again;
             };
             FeeStandardDraft mine = shown(here), theirs = shown(there);
             theirs.reason = u"他站改的事由"_s;
             there.saveFeeStandard(theirs);
             // This station changes the amount and the other changed the reason. The two edits do
             // not touch the same field, yet the later save must be refused whole.
             mine.amount = platform::Money::fromText(u"13"_s);
             QCOMPARE(refusal([&] { here.saveFeeStandard(mine); }), changed());
             QCOMPARE(st.stored(u"SELECT 签报事由 FROM 签报情况表 WHERE ID = %1"_s.arg(saved.id)),
                      QStringList{u"他站改的事由"_s});
         }},
        {u"签报审批: a step answered at two stations, steps added at two"_s,
         {u"signoff/SignoffApproval.cpp | SignoffService::answerStep"_s,
          u"signoff/SignoffApproval.cpp | SignoffService::addSteps"_s},
         [](TwoStations& st) {
             signoffflow::drafter(st);
             const QString n = u"JM2026-00000001"_s;
             // Stands in for the submission: the walk sets the date and adds the first step by
             // hand instead of going through submit.
             st.db().exec(u"UPDATE 签报情况表 SET 提交日期 = '2026-12-01' WHERE 文号字 = ?"_s, {n});
             st.db().exec(u"INSERT INTO 签报流转情况表 (签报文号, 部门编号, 岗位编号, 顺序, 流程序)"
                          " VALUES (?, '0102', 'GW003', 1, 1)"_s,
                          {n});
             // Both sessions move to the post of the step just added, before the services are
             // built from their users.
             st.here.user.CurrentPostCode = st.there->user.CurrentPostCode = u"GW003"_s;
             SignoffService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             const qint64 step = signoffflow::waitingAt(st, n, u"GW003"_s);
             there.answerStep(n, step, true, u"同意"_s);
             // The late answer is the opposite of the first, so an overwrite would show: the final
             // list must still have "GW003|1".
             QCOMPARE(refusal([&] { here.answerStep(n, step, false, u"不同意"_s); }), texts::stepNotWaiting);
             st.here.user.CurrentPostCode = st.there->user.CurrentPostCode = u"GW001"_s;
             // The walk adds no step for this post itself. One has to be waiting once the first
             // answer is in, and both stations use it below as the step to add to.
             const qint64 main = signoffflow::waitingAt(st, n, u"GW001"_s);
             QVERIFY(main != 0);
             // Steps added at both stations: both stay.
             there.addSteps(n, main, {{u"0104"_s, u"GW005"_s}});
             here.addSteps(n, main, {{u"0106"_s, u"GW013"_s}});
             // An unanswered step has a null 同意, shown as '-', because joining null would blank
             // the whole text. Ordering by ID gives the order in which the rows were added, so the
             // other station's GW005 comes before GW013.
             QCOMPARE(st.stored(u"SELECT 岗位编号 || '|' || ifnull(同意, '-') FROM 签报流转情况表 WHERE 签报文号 = '%1'"
                                u" COLLATE BINARY ORDER BY ID"_s.arg(n)),
                      (QStringList{u"GW003|1"_s, u"GW001|-"_s, u"GW005|-"_s, u"GW013|-"_s}));
         }},
        {u"签报: an approved rename applied at two stations"_s,
         {u"signoff/SignoffApply.cpp | SignoffService::finishApproved"_s},
         [](TwoStations& st) {
             signoffflow::drafter(st);
             SignoffService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             const qint64 id =
                 st.db().scalar(u"SELECT ID FROM 签报情况表 WHERE 文号字 = 'GM2026-00000004'"_s).toLongLong();
             // Kept as text and put into the later query, where SQL does the subtraction. With 7
             // rows before, one application gives 8 - 7 = 1 and a second would give 2. The history
             // already in the fixture therefore does not matter.
             const QString before = st.stored(u"SELECT COUNT(*) FROM 业主信息变更 NOT INDEXED"_s).value(0);
             there.applyRename(id);
             QCOMPARE(refusal([&] { here.applyRename(id); }), texts::notOpenForApplying);
             QCOMPARE(st.stored(u"SELECT COUNT(*) - %1 FROM 业主信息变更 NOT INDEXED"_s.arg(before)), QStringList{u"1"_s});
         }},
        {u"签报审批: an approved change applied at two stations"_s,
         {u"signoff/ChangeApplication.cpp | ChangeApplication::stamp"_s,
          u"signoff/ChangeApplication.cpp | ChangeApplication::更名处理"_s},
         [](TwoStations& st) {
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
             st.login(u"0107"_s, u"王五"_s, u"01"_s, QString());
             st.db().exec(u"INSERT INTO 室表 (S_ID, 室) VALUES (9010, 'W01')"_s);
             st.db().exec(u"INSERT INTO 业主表 (ZH_ID, S_ID, 姓名, 说明) VALUES (9100, 9010, '张三', '新进户')"_s);
             // Stored in two parts, 'GMW-' and '001', which the line below and the calls name
             // together as GMW-001.
             st.db().exec(u"INSERT INTO 签报情况表 (文号字, 流水号, 管理处, 作废) VALUES ('GMW-', '001', '01 一区', 0)"_s);
             st.db().exec(u"INSERT INTO 签报业主表 (签报文号, s_ID, 新业户) VALUES ('GMW-001', 9010, '张小三')"_s);
             ChangeApplication here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             there.更名处理(u"GMW-001"_s);
             QVERIFY(!refusal([&] { here.更名处理(u"GMW-001"_s); }).isEmpty());
             // The list must hold exactly one entry, so this also shows that the refused second
             // application left no history row of its own.
             QCOMPARE(st.stored(u"SELECT 姓名 FROM 业主信息变更 WHERE ZH_ID = 9100"_s), QStringList{u"张小三"_s});
         }},
        {u"签报审批: a change applied to a sign-off the other station voided meanwhile"_s,
         {u"signoff/ChangeApplication.cpp | ChangeApplication::adjustStandard"_s,
          u"signoff/ChangeApplication.cpp | ChangeApplication::迁出处理"_s,
          u"signoff/ChangeApplication.cpp | ChangeApplication::房屋性质变更处理"_s,
          u"signoff/ChangeApplication.cpp | ChangeApplication::新进户处理"_s,
          u"signoff/ChangeApplication.cpp | ChangeApplication::产权变更处理"_s},
         [](TwoStations& st) {
             // Each change passes its own checks here and writes; the mark
             // on the sign-off, written last, finds it voided at the other
             // station since the approval window listed it: the change is
             // refused whole and nothing of it stays.
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
             st.login(u"0107"_s, u"王五"_s, u"01"_s, QString());
             ChangeApplication here(st.here.db(), st.here.user, st.fixture.clock());
             using Apply = std::function<void(const QString&)>;
             // Each change has its own prefix and its own unit. Units 9020 to 9025 give households
             // 9200 to 9205, so no change can alter the rows another is measured by.
             const QList<std::tuple<QString, int, Apply>> changes{
                 {u"TZW-"_s, 9020, [&](const QString& n) { here.收费标准调整处理(n); }},
                 {u"CJW-"_s, 9021, [&](const QString& n) { here.长时减免处理(n); }},
                 {u"QCW-"_s, 9022, [&](const QString& n) { here.迁出处理(n); }},
                 {u"XZW-"_s, 9023, [&](const QString& n) { here.房屋性质变更处理(n); }},
                 {u"XJW-"_s, 9024, [&](const QString& n) { here.新进户处理(n); }},
                 {u"CQW-"_s, 9025, [&](const QString& n) { here.产权变更处理(n); }},
             };
             for (const auto& [prefix, unit, apply] : changes) {
                 // Only the XJW- change starts on a unit without a household, because it is the
                 // one that brings the household itself.
                 signoffflow::addChange(st.db(), prefix, unit, prefix != u"XJW-"_s);
                 // Taken after the rows are prepared and before the change is applied, so the
                 // comparison below covers just what the change would write.
                 const QStringList before = signoffflow::changesWritten(st, unit);
                 // Done with plain SQL on the other session's connection, and before the change is
                 // applied; the sign-off was still valid when its rows were set up. A failed check
                 // ends the walk here, so later changes in the list are then not tried.
                 st.there->db().exec(u"UPDATE 签报情况表 SET 作废 = 1 WHERE 文号字 = ?"_s, {prefix});
                 QCOMPARE(refusal([&] { apply(prefix + u"001"_s); }), texts::signoffNotApplicable);
                 QCOMPARE(signoffflow::changesWritten(st, unit), before);
                 // addChange leaves 自动修改 unset. COALESCE lets null and 0 both count as not marked,
                 // so only a mark left behind by the refused change would fail this.
                 QCOMPARE(st.stored(u"SELECT COALESCE(自动修改, 0) FROM 签报情况表 WHERE 文号字 = '%1' COLLATE BINARY"_s
                                        .arg(prefix)),
                          QStringList{u"0"_s});
             }
         }},
        {u"业户变更签报: new sheets drafted at two stations, files added to one at both"_s,
         {u"signoff/typed/TypedSignoffService.cpp | TypedSignoffService::save"_s,
          u"signoff/typed/TypedSignoffService.cpp | TypedSignoffService::addAttachments"_s},
         [](TwoStations& st) {
             using namespace signoff::typed;
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
             st.login(u"0006"_s, u"杨磊"_s, QString(), QString());
             HouseholdChangeDraft d = natureChangeDraft();
             TypedSignoffService here(st.here.db(), st.here.user, st.fixture.clock()),
                 there(st.there->db(), st.there->user, st.fixture.clock());
             const QString first = there.save(d);
             // Changes the shared draft between the two saves so that the two stored sheets can be
             // told apart by their reason.
             d.reason = u"公房出售（本站）"_s;
             const QString second = here.save(d);
             QVERIFY(first != second);
             // These sheets are found by joining 文号字 and 流水号, the whole number that save returned.
             QCOMPARE(st.stored(u"SELECT 签报事由 FROM 签报情况表 WHERE 文号字 || 流水号 IN ('%1', '%2') ORDER BY ID"_s
                                    .arg(first, second)),
                      (QStringList{u"公房出售"_s, u"公房出售（本站）"_s}));
             // Files added to the first at both stations: each station names
             // the rows it added, and both stay.
             QTemporaryDir dir;
             // The file is closed when f goes out of scope on return, so its content is written
             // out before addAttachments opens the path. The directory must outlive both calls, as
             // its destructor deletes the files.
             const auto file = [&](const QString& name) {
                 QFile f(dir.filePath(name));
                 f.open(QIODevice::WriteOnly);
                 f.write(name.toUtf8());
                 return f.fileName();
             };
             there.addAttachments(first, {file(u"他站.txt"_s)});
             here.addAttachments(first, {file(u"本站.txt"_s)});
             // The names are expected without their .txt ending, in the order in which the
             // stations added them.
             QCOMPARE(st.stored(u"SELECT 附件名称 FROM 签报附件情况表 WHERE 签报文号 = '%1' COLLATE BINARY ORDER BY ID"_s.arg(first)),
                      (QStringList{u"他站"_s, u"本站"_s}));
         }},
    };
}

} // namespace saves
