#pragma once

#include "documents/records/RecallService.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Clock;
class Db;
class Row;
}

namespace documents {

// One line of the routing step list (MSFlexGrid1).
struct StepLine {
    QString number;        // "序": 顺序, or 顺序-附加顺序 for an auxiliary row
    QString department;    // "部门"
    QString post;          // "岗位"
    QString replyDate;     // "审阅结束日期": the date, "", "等待回复" or "还未流转"
    QString kind;          // "环节类型"
    QString creator;       // CzyDH
    qint64 key = 0;        // UniqueID of the delivery row or of the planned row
    bool planned = false;  // a planned step not delivered yet (the key is a planned row's)
    bool answered = false;
    bool own = false;      // at one of the user's posts (coloured)
    qint64 order = 0;
};

struct StepList {
    QList<StepLine> lines;
    bool offersEditing = false;      // "添加环节" and "删除环节" shown
    std::optional<qint64> ownStep;   // the user's open main step (Picture6(5).Tag)
    qint64 lastStep = 0;             // Text10(0).Tag: the last listed step
    QString position;                // Text10(0).Text
    bool positionLocked = false;
};

// The position 序号赋值 proposes and the highest it allows.
struct ProposedPosition {
    QString text;
    std::optional<QString> bound;    // none: the bounds keep their values
};
// "多级" proposes one after the last listed step; any other flow "0".
ProposedPosition proposePosition(const QString& flowType, const QStringList& firstColumn);

// One line of an opinion list.
struct OpinionLine {
    QString number;
    QString reviewer;      // "审阅人"
    QString opinion;       // "审阅意见"
    QString remark;        // 备注
    QString replyDate;
    bool own = false;      // at one of the user's posts
    QString answererCode;  // staff number of who answered (查阅人, else 查阅人工号)
    QString holderCode;    // staff number of the post's holder, whose name a waiting row shows
};

enum class OpinionView { Processing, Folder, Related };

// A step to add at the user's open step (添加审阅环节), or a saved path's
// steps (添加自定义路径).
struct AddStepRequest {
    qint64 documentId = 0;
    QList<std::pair<QString, QString>> steps;  // department code, post code
    bool auxiliary = false;     // "添加为辅审环节"
    bool mainRecipient = false; // "审批或需回复环节"
    bool isPublic = false;      // "辅审流程公开"
    bool commonReply = false;   // "辅审流程作为统一回复流程"
    QString position;           // as typed (step-by-step flows, normal steps)
    bool fromPath = false;      // a saved path: its first step at the position, the later steps moved by its length + 1
    bool nothingPicked = false; // no post (or no path) was chosen
};

struct SavedPath {
    qint64 id = 0;
    QString name;
};

// The routing step list, the opinion lists, and the route edits of the
// processing view. Edits are one transaction each, checked inside it: the
// user must hold an open main step of the document, a typed position must
// be a whole number within the route, and only steps the user added and
// nobody answered can be deleted. Throws DbError.
class RouteStepService {
public:
    RouteStepService(platform::Db& db, platform::Clock& clock, QString userCode, QString postCode, QStringList posts)
        : db_(db), clock_(clock), userCode_(std::move(userCode)), postCode_(std::move(postCode)),
          posts_(std::move(posts))
    {
    }

    // 流转环节列表.
    StepList stepList(qint64 documentId);
    // 审批意见列表 / 处理审批意见列表 / 相关处理审批意见列表. `fromSealStep`:
    // the processing view shows a document opened from a seal step, whose
    // keeper sees the step's internal reviews (统一回复) as their reviewers do.
    QList<OpinionLine> opinions(qint64 documentId, OpinionView view, bool fromSealStep = false);

    FlowChange addSteps(const AddStepRequest& r);
    FlowChange deleteStep(qint64 documentId, const StepLine& line);

    // 不允许修改路径: the document name's 修改路径 is set or Null; false when
    // the name is unknown or the flag is clear.
    bool pathChangeFlag(const QString& 文件编号);

    // 刷新自定义流转路径: the user's own saved paths.
    QList<SavedPath> savedPaths();
    // The steps of one of the user's paths; empty when it has none (or is not his).
    QList<std::pair<QString, QString>> pathSteps(qint64 pathId);

private:
    QList<qint64> auxiliaryStepsOf(const QList<platform::Row>& rows) const;

    platform::Db& db_;
    platform::Clock& clock_;
    QString userCode_;
    QString postCode_;
    QStringList posts_;
};

namespace texts {
QString positionRange(bool fromPath, qint64 lowest, qint64 highest);
QString addStepQuestion(bool mainRecipient);
QString deleteStepQuestion(const QString& post, const QString& kind);
QString notYourStep(const QString& creator);
inline const QString answeredStep = QStringLiteral("已经审批的环节不能删除");
inline const QString deliveredMainStep = QStringLiteral("已经送达的主审阅环节不能删除");
inline const QString noOpenStep = QStringLiteral("您在这个文件上已经没有待处理的环节，不能修改流转环节。");
inline const QString noPostPicked = QStringLiteral("请先选择要添加的流转环节");
inline const QString noPathPicked = QStringLiteral("请确定自定义流程");
inline const QString emptyPath = QStringLiteral("你没有设置具体的流转环节");
}

} // namespace documents
