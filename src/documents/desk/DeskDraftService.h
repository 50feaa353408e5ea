#pragma once

#include "documents/shared/BodyMarkup.h"
#include "documents/shared/DraftService.h"

#include <QString>
#include <QStringList>

namespace platform {
class Clock;
class Db;
}

namespace documents {

struct DeskSendResult {
    enum class Outcome {
        Sent,          // delivered (or handed to the seal keeper) and marked sent
        NotADraft,     // sent meanwhile, deleted, or not in the user's draft box
        NoRoute,       // no planned step
        SealMissing,   // a notice or announcement whose seal is not in use
    };
    Outcome outcome = Outcome::Sent;
    QString message;
    int delivered = 0;
    bool sealStep = false;
    bool ok() const { return outcome == Outcome::Sent; }
};

// Drafts handled from the desk: sending one along its planned route
// (桌面发送草稿) and deleting one (删除草稿). Each is one transaction; the
// draft is re-checked inside it (still unsent, still in the user's draft
// box: drafted at one of his posts or by him) and its planned route read
// afresh. Throws DbError; a failure leaves nothing written.
class DeskDraftService {
public:
    DeskDraftService(platform::Db& db, platform::Clock& clock, QString userCode, QStringList posts)
        : db_(db), clock_(clock), userCode_(std::move(userCode)), posts_(std::move(posts))
    {
    }

    // The first deliveries, like the drafting box's send: every step of a
    // single-level route at once with 顺序 0, on a step-by-step route the
    // planned rows of its first step with their own 顺序; a notice or
    // announcement that carries a seal goes to the seal keeper first. Then
    // the sent marks, an HTML body filled with `values` and frozen.
    DeskSendResult send(qint64 documentId, BodyPlaceholderValues values);
    // The values the body of a draft is filled with when it is sent now: the
    // stored draft's, as the drafting box reads them back (the draft date in
    // its short form). Empty when the draft is gone.
    static BodyPlaceholderValues placeholderValues(const DraftService& drafts, qint64 documentId,
                                                   const QDateTime& now);
    // The draft, its attachments and its planned route. False (nothing
    // deleted) when it is no longer an unsent draft of the user's box.
    bool deleteDraft(qint64 documentId);

private:
    QString inDraftBox() const;
    QVariantList draftBoxValues() const;

    platform::Db& db_;
    platform::Clock& clock_;
    QString userCode_;
    QStringList posts_;
};

// What the drafting box is opened with for a linked draft (关联起草), a
// re-draft (重新拟稿) or a forward (转发文件): its Tag and its heading.
struct DraftBoxHandOver {
    QString tag;
    QString heading;
};
DraftBoxHandOver draftBoxHandOver(OpenMode mode, qint64 documentId);

namespace texts {
inline const QString draftGone = QStringLiteral("这个文件已经发送或已不在您的草稿箱中。");
inline const QString draftWithoutRoute = QStringLiteral("您没有设置流转环节，请选择编辑草稿，设置流转环节");
inline const QString sent = QStringLiteral("发送成功");
QString sealNotFoundForSending(const QString& sealName);
}

} // namespace documents
