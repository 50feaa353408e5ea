#pragma once

#include "documents/shared/DeskState.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Clock;
class Db;
}

namespace documents {

// The answer a user may take back: his entry of the reviewed list or of the
// search results.
struct RecallEntry {
    qint64 documentId = 0;
    qint64 order = 0;         // 顺序 of the user's answered row
    int addedOrder = 0;       // 附加顺序 (0: a main step)
    bool fromSearch = false;  // opened from the search results
    qint64 stepId = 0;        // the answered row that was opened: its answer is taken back at
                              // every post it answered (0: every answer of the step)
};

struct FlowChange {
    bool done = false;
    QString message;          // why nothing was written
};

// Where the folder view was opened from, for the withdrawal button.
enum class WithdrawSource { InFlight, AllSent, Search };

// Recall (重新审阅) and withdrawal (文件撤回). Each write is one transaction
// that takes the document's row lock and checks its conditions again, so a
// button shown when the view opened acts only while they still hold.
// Throws DbError; a failure leaves nothing written.
class RecallService {
public:
    RecallService(platform::Db& db, platform::Clock& clock, QString userCode, QStringList posts)
        : db_(db), clock_(clock), userCode_(std::move(userCode)), posts_(std::move(posts))
    {
    }

    // 可以重新审阅: an auxiliary reviewer while a row of his step is pending;
    // a main step while the next step is delivered and pending, or when no
    // later step exists at all.
    bool canRecall(qint64 order, qint64 documentId, int addedOrder);
    // Whether the folder view offers "重新审阅" for the entry: never for a
    // notice or announcement, nor once the seal keeper has answered; a
    // single-level document while it travels; otherwise canRecall.
    bool recallOffered(const RecallEntry& e);
    // Makes the user's rows of that answer pending again and removes the pending rows
    // delivered after it (never an answered one); reopens the document.
    FlowChange recall(const RecallEntry& e);

    // 查询撤销设置: "文件撤回" = 1 allows withdrawal only while nothing is answered.
    bool withdrawalRestricted();
    bool withdrawalOffered(qint64 documentId, WithdrawSource source);
    // Marks the document withdrawn and ended and deletes its pending rows;
    // the answered rows stay with their opinions. Only the sender's own sent
    // document still in flow; from the sent box only while the setting
    // allows it, from the search results whatever it says.
    FlowChange withdraw(qint64 documentId, WithdrawSource source = WithdrawSource::InFlight);

private:
    bool offeredFor(const RecallEntry& e, bool singleLevel, bool ended);

    platform::Db& db_;
    platform::Clock& clock_;
    QString userCode_;
    QStringList posts_;
};

// Where re-approval (重新审批处理) finds a recalled document on the desk: the
// list of its kind word ("通知", "公告", "审批", "查阅"), the entry's index
// (none when the list does not hold it) and the page that shows that index.
struct DeskPlace {
    DeskList list = DeskList::Notices;
    std::optional<int> index;
    int page = 1;
};
// With a step id, the entry of that delivery row (the one recalled).
std::optional<DeskPlace> deskPlace(const DeskState& desk, const QString& kind, qint64 documentId, int pageSize,
                                   qint64 stepId = 0);
// The kind word of a document for re-approval.
QString recallKind(bool notice, bool announcement, bool approval);

namespace texts {
inline const QString recallQuestion = QStringLiteral("确认要撤回您原先审批的意见？");
inline const QString reapproveQuestion = QStringLiteral("是否要立即重新审阅？");
inline const QString recallTooLate = QStringLiteral("文件的流转情况已经改变，不能再撤回您原先审批的意见。");
inline const QString withdrawTooLate = QStringLiteral("这个文件已经撤回、结束或已有人审阅，不能再撤回。");
QString withdrawQuestion(const QString& title);
QString withdrawn(const QString& title);
}

} // namespace documents
