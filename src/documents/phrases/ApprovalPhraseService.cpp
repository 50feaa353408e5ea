/*
 * Reads and writes the current user's phrases in 个性化设置, with the staff number as a condition or
 * value of every statement. Each write runs in its own transaction. A change or deletion must hit
 * exactly one row; otherwise refuse finds the reason and throws, so the commit is not reached.
 */
#include "documents/phrases/ApprovalPhraseService.h"

#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace documents {

ApprovalPhraseService::ApprovalPhraseService(platform::Db& db, const shell::CurrentUser& user)
    : db_(db), user_(user)
{
}

QString ApprovalPhraseService::owner() const
{
    // Read afresh on each call through the held reference, so the CurrentUser object must outlive
    // the service.
    return user_.CurrentUserCode;
}

QList<ApprovalPhrase> ApprovalPhraseService::phrases() const
{
    QList<ApprovalPhrase> list;
    for (const auto& r : db_.query(u"SELECT ID, 关联信息 FROM 个性化设置 WHERE 员工编号 = ? ORDER BY ID"_s,
                                   {owner()}))
        list.append({r.integer(u"ID"_s), r.text(u"关联信息"_s)});
    return list;
}

qint64 ApprovalPhraseService::add(const QString& text)
{
    platform::Transaction tx(db_);
    const qint64 id = db_.insert(u"INSERT INTO 个性化设置 (员工编号, 关联信息) VALUES (?, ?)"_s,
                                 {owner(), text}, u"ID"_s);
    tx.commit();
    return id;
}

void ApprovalPhraseService::update(const ApprovalPhrase& listed, const QString& text)
{
    platform::Transaction tx(db_);
    // Adds the text the list showed to the WHERE clause, so a row edited elsewhere since then no
    // longer matches. Its values go last, because its placeholders follow those for ID and 员工编号.
    const platform::AsRead asRead = platform::AsRead().text(u"关联信息"_s, listed.text);
    if (db_.exec(u"UPDATE 个性化设置 SET 关联信息 = ? WHERE ID = ? AND 员工编号 = ?"_s + asRead.sql(),
                 QVariantList{text, listed.id, owner()} + asRead.values())
        != 1)
        refuse(listed.id);
    tx.commit();
}

void ApprovalPhraseService::remove(const ApprovalPhrase& listed)
{
    platform::Transaction tx(db_);
    const platform::AsRead asRead = platform::AsRead().text(u"关联信息"_s, listed.text);
    if (db_.exec(u"DELETE FROM 个性化设置 WHERE ID = ? AND 员工编号 = ?"_s + asRead.sql(),
                 QVariantList{listed.id, owner()} + asRead.values())
        != 1)
        refuse(listed.id);
    tx.commit();
}

// Not written: the user's phrase holds what another station saved since the
// list showed it, or there is no such phrase of the user's.
void ApprovalPhraseService::refuse(qint64 id)
{
    // A row found by ID and owner alone means only the text condition failed, hence a change
    // elsewhere.
    if (db_.first(u"SELECT ID FROM 个性化设置 WHERE ID = ? AND 员工编号 = ?"_s, {id, owner()}))
        platform::throwChangedByAnotherStation();
    throw platform::RuleError(texts::phraseNotYours);
}

} // namespace documents
