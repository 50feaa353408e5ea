#include "evaluation/setup/GradeBandService.h"

#include "evaluation/setup/SetupAccess.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation::setup {

namespace {

QString bandNumberText(const platform::Row& r, const QString& column)
{
    return r.isNull(column) ? QString() : QString::number(r.number(column), 'g', 15);
}

GradeBand trimmedBand(GradeBand b)
{
    b.小于 = b.小于.trimmed();
    b.大于等于 = b.大于等于.trimmed();
    b.等级 = b.等级.trimmed();
    b.排序 = b.排序.trimmed();
    b.备注 = b.备注.trimmed();
    return b;
}

void refuseBand(const BandProblem& p)
{
    if (p)
        throw platform::RuleError(p.text);
}

// A checked band's number box (inputProblem has refused any other text).
double bandNumber(const QString& text) { return enteredNumber(text).value_or(0); }

} // namespace

QList<GradeBand> GradeBandService::bands(qint64 systemId)
{
    QList<GradeBand> result;
    for (const platform::Row& r : s_.db().query(
             u"SELECT ID, 排序, 等级, 大于等于, 小于, 备注 FROM 考评结果评判标准 WHERE 体系标识ID = ? ORDER BY 排序, ID"_s,
             {systemId})) {
        GradeBand b;
        b.id = r.integer(u"ID"_s);
        b.小于 = bandNumberText(r, u"小于"_s);
        b.大于等于 = bandNumberText(r, u"大于等于"_s);
        b.等级 = r.text(u"等级"_s);
        b.排序 = bandNumberText(r, u"排序"_s);
        b.备注 = r.text(u"备注"_s);
        result.append(b);
    }
    return result;
}

BandProblem GradeBandService::inputProblem(const GradeBand& entry)
{
    const GradeBand b = trimmedBand(entry);
    if (b.小于.isEmpty())
        return {u"请输入小于！"_s, BandField::Upper};
    if (b.大于等于.isEmpty())
        return {u"请输入大于等于！"_s, BandField::Lower};
    if (b.等级.isEmpty())
        return {u"请输入等于！"_s, BandField::Grade};
    if (b.排序.isEmpty())
        return {u"请输入排序！"_s, BandField::Order};
    // The key filter keeps typed numbers numeric; a pasted or dropped one may not be.
    if (!enteredNumber(b.小于))
        return {u"小于必须是数字！"_s, BandField::Upper};
    if (!enteredNumber(b.大于等于))
        return {u"大于等于必须是数字！"_s, BandField::Lower};
    if (!enteredNumber(b.排序))
        return {u"排序必须是数字！"_s, BandField::Order};
    return {};
}

qint64 GradeBandService::add(qint64 systemId, const GradeBand& entry)
{
    refuseBand(inputProblem(entry));
    const GradeBand b = trimmedBand(entry);
    platform::Transaction tx(s_.db());
    requireOwnSystem(s_, systemId);
    const qint64 id = s_.db().insert(
        u"INSERT INTO 考评结果评判标准 (体系标识ID, 排序, 等级, 大于等于, 小于, 备注, czydh, Updatedate)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {systemId, bandNumber(b.排序), b.等级, bandNumber(b.大于等于), bandNumber(b.小于), b.备注, s_.user.CurrentUserCode,
         s_.clock().now()},
        u"ID"_s);
    tx.commit();
    return id;
}

void GradeBandService::update(qint64 systemId, const GradeBand& entry)
{
    refuseBand(inputProblem(entry));
    const GradeBand b = trimmedBand(entry);
    platform::Transaction tx(s_.db());
    requireOwnSystem(s_, systemId);
    if (s_.db().exec(u"UPDATE 考评结果评判标准 SET 排序 = ?, 等级 = ?, 大于等于 = ?, 小于 = ?, 备注 = ?, czydh = ?,"
                     " Updatedate = ? WHERE ID = ? AND 体系标识ID = ?"_s,
                     {bandNumber(b.排序), b.等级, bandNumber(b.大于等于), bandNumber(b.小于), b.备注,
                      s_.user.CurrentUserCode, s_.clock().now(), b.id, systemId})
        != 1)
        throw platform::RuleError(u"该评判标准已被删除。"_s);
    tx.commit();
}

void GradeBandService::remove(qint64 systemId, qint64 bandId)
{
    platform::Transaction tx(s_.db());
    requireOwnSystem(s_, systemId);
    s_.db().exec(u"DELETE FROM 考评结果评判标准 WHERE ID = ? AND 体系标识ID = ?"_s, {bandId, systemId});
    tx.commit();
}

} // namespace evaluation::setup
