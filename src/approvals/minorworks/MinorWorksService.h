#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/Db.h"

namespace platform {
class Clock;
class Db;
}

namespace shell {
struct CurrentUser;
}

namespace approvals::minorworks {

// The delegation kind under which a post hands its minor-works approvals over.
inline const QString delegationType = QStringLiteral("工程立项审批");

namespace texts {
inline const QString opinionRequired = QStringLiteral("请输入审批意见");
inline const QString stepGone = QStringLiteral("该审批步骤已由他人处理或已不在您的审批岗位，列表将重新载入。");
inline const QString attachmentEmpty = QStringLiteral("附件内容为空或已被删除，无法查看。");
inline const QString agreedOpinion = QStringLiteral("同意");
}

struct Estate {
    QString name;   // Gyd_name
    QString code;   // GYD_DH
    int commercial = 0;
};

struct Category {
    QString name;
    bool parallel = false;
};

// One approval row of the lists, with its project.
struct WorksItem {
    qint64 id = 0;            // 零星工程审批表.ID
    QString number;           // 编号
    int order = 0;            // 序
    bool deciding = false;    // 决策
    QString dept;             // 部门 (pending rows only)
    QString post;             // 岗位 (pending rows only)
    QString opinion;          // 审批意见
    QString name;             // 工程名称
    QString address;          // 工程地址
    QString category;         // 工程类别
    QString estateCode;       // 对应管理处
    QString period;           // 工程期限
    QString description;      // 工程介绍
    QString committee;        // 业委会要求
    QString applicant;        // 申报人
    QString appliedOn;        // 申报日期 as text
    QString urgent;           // 急修项目
    QDateTime finishedAt;     // the project's 审批日期 (审批完成日期)
    bool approved = false;    // the project's 审批通过
};

struct WorksLists {
    QList<WorksItem> pending;
    QList<WorksItem> answered;
};

// One row of a project's approval history.
struct HistoryRow {
    QString approver;   // department, post and name
    bool answered = false;
    QDateTime answeredAt;
    bool agreed = false;
    QString opinion;
};

// Who answers a step: the user, or the user on behalf of the post's holder.
struct Approver {
    bool onBehalf = false;
    QString caption;      // "你现在的审批身份：..." when on behalf, else empty
    QString holderCode;   // the holder's staff number
    QString holderName;
};

// The result of an answer.
enum class Outcome { Answered, NextStep, Approved, Rejected };

// An answer as written: where the route went, and the opinion stored (the
// box's text, with the note when the user answered on the holder's behalf).
struct Answer {
    Outcome outcome = Outcome::Answered;
    QString opinion;
    bool onBehalf = false;
};

struct Attachment {
    qint64 id = 0;
    QString name;
    QString nature;
    QString order;   // 序 as text, empty when Null
};

struct AttachmentContent {
    QString name;
    QByteArray bytes;
};

// The minor-works approval: the steps waiting at the posts the user holds or
// acts for, the projects' histories and files, and the answers that move a
// project along its route or decide it.
class MinorWorksService {
public:
    MinorWorksService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock);

    // The posts whose holder is the user, then the posts that have handed
    // their minor-works approvals to one of them today.
    QStringList servedPosts();
    QList<Estate> estates();
    QList<Category> categories();
    // Rows at the served posts and rows the user answered; with no served
    // post, only the latter.
    WorksLists lists(const QStringList& posts);
    QList<HistoryRow> history(const QString& number);
    // How the user answers at a post: as its holder (same staff number) or on
    // the holder's behalf.
    Approver approverAt(const QString& post);

    // The opinion written when agreeing: the box's text, "同意" when empty;
    // on behalf of a holder "同意" only fills an empty box and the delegation
    // note is appended.
    QString agreeOpinion(const QString& box, const Approver& approver) const;
    // The box's text, with the note on behalf of a holder. Throws RuleError
    // when the box holds nothing but blanks.
    QString disagreeOpinion(const QString& box, const Approver& approver) const;

    // Answers the pending row with the opinion box's text; the route moves
    // on, or the project is decided, in the same transaction. Who answers
    // (the user, or the holder of the row's post on whose behalf the user
    // acts) is settled once, at the write, and gives the recorded approver
    // and the opinion (composed by the functions above). Throws RuleError
    // when the row is no longer waiting at a post the user holds or acts for.
    Answer agree(const WorksItem& item, bool parallel, const QString& box);
    Answer disagree(const WorksItem& item, bool parallel, const QString& box);
    // Stores the opinion alone (Null when empty) on the pending row; throws
    // RuleError as an answer does.
    void saveOpinion(qint64 rowId, const QString& opinion);

    QList<Attachment> attachments(const QString& number);
    // Stores a file at the pending step; an empty or unreadable file stores
    // nothing and answers id 0.
    Attachment addAttachment(const WorksItem& item, const QString& path);
    // Throws RuleError when the row is gone or its content empty.
    AttachmentContent attachmentContent(qint64 id);

private:
    // The item's row while it waits at a post the user holds or acts for now,
    // read after the project's row lock; `condition` (after "ID = ?") and
    // `values` guard the write that follows. Throws RuleError otherwise.
    struct WaitingStep {
        platform::Row row;
        QString condition;
        QVariantList values;
    };
    WaitingStep waitingStep(const WorksItem& item);
    // " AND 岗位 IN (...)" over the posts the user holds or acts for now, so
    // that the database compares them as the lists do; their values are
    // appended. Throws RuleError when there is none.
    QString atServedPost(QVariantList& values);
    Answer answer(const WorksItem& item, bool parallel, bool agreed, const QString& box);
    void finishProject(const QString& number, bool approved);

    platform::Db& db_;
    const shell::CurrentUser& user_;
    platform::Clock& clock_;
};

// A category found nowhere counts as sequential.
bool isParallel(const QList<Category>& categories, const QString& category);
// "由" + name + "经授权代为审批" on a line of its own after the text.
QString delegationNote(const QString& text, const QString& userName);

} // namespace approvals::minorworks
