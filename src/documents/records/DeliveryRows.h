#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace platform {
class Db;
}

namespace documents {

// A document as the approval actions see it, read inside their transaction.
struct FlowDocument {
    qint64 id = 0;
    bool withdrawn = false;      // 撤销日期 set
    bool ended = false;          // 结束日期 set or 是否结束 not 0
    bool singleLevel = false;    // 流转类型 exactly "单级"
    bool notice = false;         // 是否通知
    bool announcement = false;   // 是否公告
    bool approval = false;       // 审批文件
    bool sent = false;           // 是否发送 set or 发送日期 written
    bool stamped = false;        // 盖章日期 set
    QString sealName;            // 印章名称, trimmed
    QString templateKind;        // 模板类型
    QString drafter;             // 拟稿人
    QString post;                // 岗位 (the drafting post)
    bool noticeOrAnnouncement() const { return notice || announcement; }
};

// One delivery row (XZ文件流转情况) as the actions read it.
struct DeliveryRow {
    qint64 id = 0;
    qint64 documentId = 0;
    QString department;
    QString post;
    qint64 order = 0;            // 顺序
    int addedOrder = 0;          // 附加顺序 (0 for Null)
    bool mainRecipient = false;  // 是否主送
    bool sealStep = false;       // 盖章环节
    bool pending = true;         // 回复日期 Null
    QString creator;             // CzyDH
};

// A seal in use and the post that keeps it.
struct SealKeeper {
    qint64 sealId = 0;
    QString department;   // the keeper post's department (部门)
    QString post;         // the keeper's post (岗位)
};

// The edited body that follows an answer, written only when the user
// changed it, into a document that lets its body be changed, has not been
// stamped and stores a body of the same kind (an HTML body never lands in a
// rich-text row, nor the reverse), and only while the column still holds
// what the viewer read: two receivers who edit one body at once, the later
// save is refused.
struct BodyEdit {
    QString text;
    bool isHtml = false;
    // The body as the viewer read it (or last stored it) from the column it
    // shows: 文件修改内容 for an HTML body, 文件内容 for a rich-text one.
    QString read;
    // What the viewer gave back for `read` right after showing it: no view
    // gives back the text it was given (a rich-text box writes its own
    // control words, a browser its own markup), so the user changed the body
    // only when the view's text now differs from this.
    QString shown;
    bool changed() const { return text != shown; }
};

// The statements on delivery rows and end marks that the approval actions
// share. Every function runs on the connection it is given and expects the
// caller's Transaction around it; it throws DbError on a failing statement.
// Post lists are bound one value each; an empty list matches no row.
class DeliveryRows {
public:
    DeliveryRows(platform::Db& db, QDateTime now) : db_(db), now_(std::move(now)) {}

    // Takes the document's row lock, so that actions on one document run one
    // after the other, then reads it; none when it does not exist.
    std::optional<FlowDocument> lockDocument(qint64 documentId);
    std::optional<DeliveryRow> row(qint64 rowId);
    // The user's first pending row of the document at one of his posts.
    std::optional<DeliveryRow> pendingRowAt(qint64 documentId, const QStringList& posts);
    static bool holds(const QStringList& posts, const QString& post) { return posts.contains(post); }

    int pendingCount(qint64 documentId);
    // Pending main (not auxiliary, not seal) rows of one step: while one is
    // left the step is still deciding and the flow does not move on.
    int pendingMainAt(qint64 documentId, qint64 order);
    // Pending auxiliary rows at a step that `adder` added.
    int pendingOwnAuxiliaries(qint64 documentId, qint64 order, const QString& adder);
    // Pending auxiliary rows at the document's highest step, whoever added them.
    int pendingAuxiliariesAtLastStep(qint64 documentId);
    // Auxiliary rows at a step, pending or not.
    int auxiliaryCount(qint64 documentId, qint64 order);

    // Every answered row of the document gets a review-back request.
    void requestReviewBack(qint64 documentId);
    // Answers the user's pending rows of the document; `agreed` none leaves
    // 是否同意 unwritten. Returns the rows answered (0: nothing was pending).
    int answer(qint64 documentId, const QStringList& posts, const QString& text, const QString& userCode,
               std::optional<bool> agreed);
    // Deletes pending rows of the document: the user's when posts are given, all otherwise.
    int deletePending(qint64 documentId, const std::optional<QStringList>& posts = std::nullopt);

    // Delivers every planned row of the smallest 顺序 above `after` that has
    // not been delivered yet. Returns how many rows were delivered, or none
    // when the route has no later step.
    std::optional<int> deliverNextStep(qint64 documentId, qint64 after);
    // Delivers planned rows (with their own 顺序, or 0 when `orderZero`);
    // creator and updatedate written when a creator is given.
    int deliverPlanned(qint64 documentId, const QList<qint64>& plannedIds, bool orderZero, const QString& creator);

    // The seal of that name still in use and its keeper (its 部门 and 岗位);
    // none when there is none or it names no keeper post.
    // The first deliveries of a document being sent: every planned row at
    // once when `allAtOnce` (a single-level route), else the planned rows of
    // its first step; each with 顺序 0 when `orderZero`, else with its own.
    // Creator and updatedate written when a creator is given. Returns how many.
    int deliverFirstStep(qint64 documentId, bool allAtOnce, bool orderZero, const QString& creator);

    std::optional<SealKeeper> sealKeeper(const QString& sealName);
    // Delivers the keeper's step (盖章环节 1, 顺序 -1).
    void addSealStep(qint64 documentId, const SealKeeper& keeper);
    // Removes a pending seal step (a recall takes the end back).
    int deletePendingSealSteps(qint64 documentId);
    bool hasAnsweredSealStep(qint64 documentId);

    // End marks; `agreed` none leaves 是否同意 as it is.
    void end(qint64 documentId, std::optional<bool> agreed);
    // No answered main row of the document was refused.
    bool singleLevelAgreed(qint64 documentId);

    // Writes the edited body; false when the document refuses it (see
    // BodyEdit). A body the user did not change writes nothing and is never
    // refused; one another station wrote since it was read throws the one
    // refusal of a changed row (platform::throwChangedByAnotherStation).
    bool saveBody(qint64 documentId, const BodyEdit& body);

    // "?, ?, ?" for n values ("NULL" for none, which matches nothing).
    static QString marks(int n);
    static QVariantList values(const QStringList& texts);

    const QDateTime& now() const { return now_; }

private:
    platform::Db& db_;
    QDateTime now_;
};

} // namespace documents
