#pragma once

#include "claims/entry/ClaimService.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"

#include <QTest>


using namespace Qt::StringLiterals;
using namespace claims;
using platform::AppError;
using platform::Money;
using platform::RuleError;

// The claim service on the demo claims, and what its tests read back.
// 吴刚 (0010, 工程部) writes the demo claims 2026-0104-000001 (预算 办公费:
// 480 on 660201 with a 480 invoice, 200 on 660203 without documents),
// -000002 (非预算 差旅费, 1200 on 660203) and -000003 (物资采购, 3500).
class ClaimServiceFixture {
protected:
    testing::TestDb fixture_;
    platform::Db& db() { return fixture_.db(); }

    void loginAs(const QString& code, const QString& name)
    {
        fixture_.loginAs(code, name, u"0104"_s, u"工程部"_s, u"02"_s);
    }
    ClaimService service() { return ClaimService(db(), fixture_.session().user, fixture_.clock()); }
    qint64 claim(const QString& serial)
    {
        return db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = ?"_s, {u"2026-0104-"_s + serial})
            .toLongLong();
    }

    // The claim refused in approval: the approver's answer stamps it with his code.
    void refuse(qint64 id)
    {
        db().exec(u"UPDATE 报销单表 SET 报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 0, CzyDH = '0005'"
                  " WHERE 报销单ID = ?"_s,
                  {id});
    }
    QStringList directly(const QString& sql) { return fixture_.directly(sql); }
    QString one(const QString& sql) { return directly(sql).value(0); }

    // A figure as the claim window reads its cell: none when blank.
    static std::optional<Money> cell(const QString& text)
    {
        return text.trimmed().isEmpty() ? std::nullopt : std::optional(Money::fromText(text));
    }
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
        ClaimSummary c;
        for (const ClaimSummary& s : station.list(ClaimStatus::New))
            if (s.id == id)
                c = s;
        const ClaimDetails details = station.details(id);
        ClaimDraft d;
        d.kind = DraftKind::Stored;
        d.id = id;
        d.category = c.category;
        d.categoryChosen = true;
        d.taxSubject = u"222101"_s;
        d.date = c.date;
        d.claimant = details.claimant;
        d.budget = c.type == u"预算"_s;
        d.cash = c.payment == u"现金"_s;
        d.cardBank = details.cardBank;
        d.cardNo = details.cardNo;
        d.payeeUnit = details.payeeUnit;
        d.payeeBank = details.payeeBank;
        d.payeeAccount = details.payeeAccount;
        d.read = ClaimHeaderRead{c.category, c.type, c.date, details.claimant, c.payment, details.cardBank,
                                 details.cardNo, details.payeeUnit, details.payeeBank, details.payeeAccount};
        for (const ClaimLine& l : station.lines(id))
            d.lines << ClaimLineDraft{l.id, 0, l.summary, l.subject, l.amount, l.tax, false, false, l};
        d.lines << ClaimLineDraft{};   // the entry row
        return d;
    }
    // The claim's header columns a save writes and its lines, read directly.
    QStringList claimAsStored(qint64 id)
    {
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
        if (fixture_.onServer())
            db().exec(u"SET LOCK_TIMEOUT 1000"_s);
        else
            db().exec(u"PRAGMA busy_timeout = 200"_s);
    }

    void init()
    {
        fixture_.reset();
        fixture_.withoutApprovalDemoClaims();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
        loginAs(u"0010"_s, u"吴刚"_s);
    }
};
