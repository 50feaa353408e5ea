#pragma once

#include "platform/core/AppError.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Db;
}

namespace shell {
class Session;
}

namespace worklog {

namespace texts {
inline const QString saved = QStringLiteral("工作日志已经保存！");
inline const QString chooseLog = QStringLiteral(" 请选择要提交的日志文件");
// A weather ticked that the 天气 box has no room for: the box holds `limit`
// characters.
inline QString weatherFull(int limit) { return QStringLiteral("天气最多%1个字，不能再增加").arg(limit); }
inline const QString noCategory = QStringLiteral("您所在的部门尚未设置部门类别，请核对！");
inline const QString noRoute = QStringLiteral("未设置审批流程，请设置审批流程！");
inline const QString noSingleSteps = QStringLiteral("未设置单级流转审批流程，请设置审批流程！");
inline const QString alreadySubmitted = QStringLiteral("该日志已经提交，不能再修改或提交！");
inline const QString logGone = QStringLiteral("该日志已不存在！");
// 提交 while the sheet shows what is not stored.
inline const QString saveFirst = QStringLiteral("工作日志已修改，请先存盘再提交！");
inline const QString notPendingHere = QStringLiteral("该日志在您的部门和岗位没有待阅处的环节，可能已经阅处！");
inline const QString commentRequired = QStringLiteral("阅处意见不能不空，请填写！");
inline const QString commentSaved = QStringLiteral("保存阅处意见完成！");
inline const QString agreed = QStringLiteral("同意");
inline const QString disagreed = QStringLiteral("不同意");
}

// A review comment left empty: the review window words this refusal apart
// from the others.
class CommentRequired : public platform::RuleError {
public:
    CommentRequired() : RuleError(texts::commentRequired) {}
};

inline const QStringList periods = {QStringLiteral("本周"), QStringLiteral("本月"), QStringLiteral("本季"),
                                    QStringLiteral("半年"), QStringLiteral("本年"), QStringLiteral("全部")};

// What the sheet holds; an empty text is stored as Null.
struct WorkLogSheet {
    QString weather;      // 天气
    QString temperature;  // 温度
    QString selfCheck;    // 自查情况
    QString period;       // 自查时间: "上午", "下午", "夜间" or empty
    QString actions;      // 整改情况
    QDate recheckDate;    // 复查时间
    QString rechecker;    // 复查人 (工号) or empty

    bool operator==(const WorkLogSheet&) const = default;
};

struct WorkLog {
    qint64 id = 0;
    QDate day;
    QString author;       // 操作员工号
    QString authorName;
    WorkLogSheet sheet;
    QString recheckText;  // 复查时间 as stored, "" for Null
    QString timeOfSave;   // 自查时间点
    QString comment;      // 审批内容 of the log
    bool submitted = false;
};

// One step row of a log's route, as the history grid shows it.
struct RouteStep {
    QString place;        // department name + " " + post name
    QString reviewer;     // who decided, or the post's holder while pending
    QString decidedAt;    // "YYYY-MM-DD HH:MM:SS", empty while pending
    QString comment;
    QString outcome;      // "同意" / "不同意", empty while pending
};

// A member of the author's department, for the re-checker list.
struct StaffMember {
    QString code;
    QString name;
};

// The log on the author's sheet as the window read it, and the sheet as the
// window showed it then: a save writes the fields the user changed since,
// each only while the row still holds what was read of it, so that what
// another station saved of the same log meanwhile is kept or the save is
// refused; 提交 takes the log only while the sheet shows what is stored.
struct SheetAsRead {
    // None: the sheet holds today's log, which there was none of yet (read
    // as a log with every field empty).
    std::optional<WorkLog> log;
    WorkLogSheet shown;
};

// The first and last day of a listing period ("全部": both invalid).
struct Period {
    QDate from;
    QDate to;
};

// The author's side of the work logs: listing, loading, saving and
// submitting one's own logs, and the routing history of a log.
class WorkLogService {
public:
    explicit WorkLogService(shell::Session& session);

    static Period periodBounds(const QString& period, const QDate& today);
    QList<QDate> listDays(const QString& period);
    std::optional<WorkLog> load(const QDate& day);
    QList<StaffMember> departmentStaff();

    // Saves the sheet into the log read (today's, created when there is none
    // yet, when none was read): the fields changed since the sheet showed
    // them, each while the row still holds what was read there, else
    // platform::changedByAnotherStation() and nothing is written. A
    // submitted log is never written. `read` then holds the log as this
    // save left it. Returns the log's ID.
    qint64 save(const WorkLogSheet& sheet, SheetAsRead& read);
    // Delivers the first steps of the department category's route and marks
    // the log read submitted, all in one transaction: only while the sheet
    // shows what was read (else texts::saveFirst) and the row still holds
    // it (else platform::changedByAnotherStation()).
    void submit(const WorkLogSheet& sheet, const SheetAsRead& read);
    // Checks that the user's department has a category (the history view is
    // guarded by the same check).
    QString departmentCategory();
    QList<RouteStep> history(qint64 logId);

private:
    shell::Session& session_;
    platform::Db& db_;
};

// A log waiting for (or answered by) the reviewer's department and post.
struct ReviewEntry {
    qint64 logId = 0;
    QString place;       // department name + " " + post name of the author
    QString authorName;
};

// The reviewer's side: the logs of a day at the user's department and post,
// the answers and the end result of a route.
class WorkLogReviewService {
public:
    explicit WorkLogReviewService(shell::Session& session);

    QList<ReviewEntry> list(const QDate& day, bool answered);
    std::optional<WorkLog> load(qint64 logId);
    QString recheckerName(const QString& code);
    // True when the log has a step pending at the user's department and post.
    bool pendingHere(qint64 logId);

    // An answer, its end result or next step, all in one transaction; refused
    // when no step of the log is pending at the user's department and post.
    void agree(qint64 logId, const QString& comment);
    void disagree(qint64 logId, const QString& comment);
    void saveComment(qint64 logId, const QString& comment);

private:
    void answer(qint64 logId, bool agreed, const QString& comment);
    void finishSingleLevel(qint64 logId);
    void deliverNextStep(qint64 logId);
    void end(qint64 logId, bool passed);
    QString now() const;

    shell::Session& session_;
    platform::Db& db_;
};

} // namespace worklog
