#pragma once

#include <QList>
#include <QString>

namespace platform {
class Db;
}

namespace shell {
struct CurrentUser;
}

namespace documents {

// One stock approval phrase of a user: a row of 个性化设置.
struct ApprovalPhrase {
    qint64 id = 0;      // 个性化设置.ID
    QString text;       // 关联信息; a Null phrase reads as ""
    bool operator==(const ApprovalPhrase&) const = default;
};

// The current user's stock approval phrases. Every user sees and changes
// only the rows that carry their own staff number (员工编号); the approval
// windows offer phrases() in their opinion lists.
class ApprovalPhraseService {
public:
    ApprovalPhraseService(platform::Db& db, const shell::CurrentUser& user);

    // The current user's phrases, oldest first.
    QList<ApprovalPhrase> phrases() const;
    // Adds a phrase of the current user and returns its ID. Any text is
    // taken as it is, the empty text included.
    qint64 add(const QString& text);
    // Changes or deletes one of the current user's phrases as the list showed
    // it (`listed`); a phrase that is gone, or is another user's, is refused
    // with RuleError, one changed since at another station with
    // platform::changedByAnotherStation(), and nothing is written.
    void update(const ApprovalPhrase& listed, const QString& text);
    void remove(const ApprovalPhrase& listed);

private:
    QString owner() const;
    [[noreturn]] void refuse(qint64 id);

    platform::Db& db_;
    const shell::CurrentUser& user_;
};

namespace texts {
inline const QString phraseNotYours = QStringLiteral("这条常用审批用语已不存在，或不是您的常用语。");
}

} // namespace documents
