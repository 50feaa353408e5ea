#include "evaluation/setup/GradeBandService.h"

#include "evaluation/setup/SetupAccess.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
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

GradeBand bandOf(const platform::Row& r)
{
    GradeBand b;
    b.id = r.integer(u"ID"_s);
    b.小于 = bandNumberText(r, u"小于"_s);
    b.大于等于 = bandNumberText(r, u"大于等于"_s);
    b.等级 = r.text(u"等级"_s);
    b.排序 = bandNumberText(r, u"排序"_s);
    b.备注 = r.text(u"备注"_s);
    return b;
}

// A band's boxes as the list shows them: its numbers written as a stored
// number is listed, its texts trimmed.
GradeBand bandAsListed(GradeBand b)
{
    b = trimmedBand(b);
    for (QString* number : {&b.小于, &b.大于等于, &b.排序})
        if (const std::optional<double> n = enteredNumber(*number))
            *number = QString::number(*n, 'g', 15);
    return b;
}

const QString bandColumns = u"ID, 排序, 等级, 大于等于, 小于, 备注"_s;

} // namespace

QList<GradeBand> GradeBandService::bands(qint64 systemId)
{
    QList<GradeBand> result;
    for (const platform::Row& r : s_.db().query(
             u"SELECT "_s + bandColumns + u" FROM 考评结果评判标准 WHERE 体系标识ID = ? ORDER BY 排序, ID"_s, {systemId}))
        result.append(bandOf(r));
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

namespace {

// The band under the row lock: of two stations changing or deleting one
// band, the second waits for the first and then finds its change. None when
// the band is gone; a band no longer as the list showed it refuses.
std::optional<GradeBand> lockedBand(shell::Session& s, qint64 systemId, const GradeBand& listed)
{
    const auto r = s.db().first(u"SELECT "_s + bandColumns + u" FROM 考评结果评判标准"_s + s.db().dialect().lockForUpdate()
                                    + u" WHERE ID = ? AND 体系标识ID = ?"_s,
                                {listed.id, systemId});
    if (!r)
        return std::nullopt;
    if (bandOf(*r) != bandAsListed(listed))
        platform::throwChangedByAnotherStation();
    return bandOf(*r);
}

} // namespace

void GradeBandService::update(qint64 systemId, const GradeBand& entry, const GradeBand& listed)
{
    refuseBand(inputProblem(entry));
    const GradeBand b = bandAsListed(entry);
    const GradeBand was = bandAsListed(listed);
    platform::Transaction tx(s_.db());
    requireOwnSystem(s_, systemId);
    if (!lockedBand(s_, systemId, listed))
        throw platform::RuleError(u"该评判标准已被删除。"_s);
    // What the user changed of the band, and no value the list shows as it is stored.
    QString set = u"czydh = ?, Updatedate = ?"_s;
    QVariantList values{s_.user.CurrentUserCode, s_.clock().now()};
    const auto change = [&](const QString& column, const QString& now, const QString& before, const QVariant& value) {
        if (now == before)
            return;
        set += u", "_s + column + u" = ?"_s;
        values << value;
    };
    change(u"排序"_s, b.排序, was.排序, bandNumber(b.排序));
    change(u"等级"_s, b.等级, was.等级, b.等级);
    change(u"大于等于"_s, b.大于等于, was.大于等于, bandNumber(b.大于等于));
    change(u"小于"_s, b.小于, was.小于, bandNumber(b.小于));
    change(u"备注"_s, b.备注, was.备注, b.备注);
    platform::requireAsRead(s_.db().exec(u"UPDATE 考评结果评判标准 SET "_s + set + u" WHERE ID = ? AND 体系标识ID = ?"_s,
                                         values + QVariantList{listed.id, systemId}));
    tx.commit();
}

void GradeBandService::remove(qint64 systemId, const GradeBand& listed)
{
    platform::Transaction tx(s_.db());
    requireOwnSystem(s_, systemId);
    // A band gone already is as the user wanted it.
    if (lockedBand(s_, systemId, listed))
        platform::requireAsRead(
            s_.db().exec(u"DELETE FROM 考评结果评判标准 WHERE ID = ? AND 体系标识ID = ?"_s, {listed.id, systemId}));
    tx.commit();
}

} // namespace evaluation::setup
