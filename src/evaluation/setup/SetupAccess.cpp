/*
 * Refuses set-up changes by users whose post does not keep the system, and turns picker entries
 * and typed text into codes, names, numbers and column values. The two ownership checks read the
 * database afresh at each call and compare with the session's current post.
 */
#include "evaluation/setup/SetupAccess.h"

#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "shell/Session.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace evaluation::setup {

QString notOwnSystemText()
{
    return u"该考评体系不是由您的岗位负责设置的，不能修改。"_s;
}

void requireOwnSystem(shell::Session& session, qint64 systemId)
{
    const QVariant found = session.db().scalar(
        u"SELECT COUNT(*) FROM 考评体系标识 WHERE 标识ID = ? AND 考评岗位代号 = ?"_s,
        {systemId, session.user.CurrentPostCode});
    // Without the empty-post test, a user with no post would match a system whose 考评岗位代号 is an
    // empty text.
    if (found.toLongLong() < 1 || session.user.CurrentPostCode.isEmpty())
        throw platform::RuleError(notOwnSystemText());
}

qint64 requireOwnItem(shell::Session& session, qint64 itemId)
{
    const auto row = session.db().first(
        u"SELECT 考评项目.标识ID FROM 考评项目 INNER JOIN 考评体系标识 ON 考评项目.标识ID = 考评体系标识.标识ID"
        " WHERE 考评项目.项目ID = ? AND 考评体系标识.考评岗位代号 = ?"_s,
        {itemId, session.user.CurrentPostCode});
    // A missing item and another post's item both give no row, so they end in the same message.
    if (!row || session.user.CurrentPostCode.isEmpty())
        throw platform::RuleError(notOwnSystemText());
    return row->integer(u"标识ID"_s);
}

QString entryCode(const QString& entry)
{
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? entry : entry.left(blank);
}

QString entryName(const QString& entry)
{
    const qsizetype blank = entry.indexOf(u' ');
    return blank < 0 ? QString() : entry.mid(blank + 1);
}

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

std::optional<double> enteredNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace evaluation::setup
