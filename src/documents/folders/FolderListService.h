#pragma once

#include "documents/shared/DeskFolderKinds.h"
#include "documents/shared/DeskSettings.h"
#include "documents/shared/DeskState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace platform {
class Clock;
class Db;
class Row;
}

namespace documents {

// What a folder can be sorted by. Each stands for an expression of ours; a
// grid column only selects one of them.
enum class FolderSortColumn {
    TypeCode, Agreed, Number, Title, Urgency, SentTime, EndTime, SenderDepartment, StepDepartment, StepPost,
    StepHolder, ReviewBackRequest
};
struct FolderSort {
    FolderSortColumn column = FolderSortColumn::SentTime;
    bool descending = false;
    bool operator==(const FolderSort&) const = default;
};

// The sent box of one refresh.
struct SentBox {
    QList<DocumentRow> finished;        // ended, not yet opened from that folder
    QList<DocumentRow> inCirculation;   // not ended, with the step each waits at
    QList<DocumentRow> all;
};

enum class FlowStateFilter { All, Ended, NotEnded };

// The criteria of a search; each one set is a condition. Texts are matched
// as typed (any % _ [ in them is an ordinary character).
struct SearchCriteria {
    std::optional<QString> title;            // the title contains it
    std::optional<QString> departmentCode;   // the drafting department
    std::optional<QString> senderName;       // the drafter's name contains it
    std::optional<std::pair<QDate, QDate>> sentBetween;   // both days included
    // The document name code; with typeIsGroup, the code of a file type,
    // matching every document name of that type.
    std::optional<QString> typeCode;
    bool typeIsGroup = false;
    std::optional<QString> number;           // the number contains it
    FlowStateFilter flow = FlowStateFilter::All;
};

// The search panel as the user left it: which criteria are ticked and
// what they hold.
struct SearchPanelInput {
    bool byTitle = false;
    QString title;
    bool byDepartment = false;
    QString department;        // "code name" from the picker, or a code typed
    bool bySender = false;
    QString sender;
    bool byDates = false;
    QDate from, to;
    bool byType = false;
    QString type;              // "code name"
    bool typeIsGroup = false;  // the picker's node was a file type
    bool byNumber = false;
    QString number;
    FlowStateFilter flow = FlowStateFilter::All;
};
// The criteria of a panel; a ticked criterion without its text throws
// RuleError with the panel's message ("请输入标题", ...).
SearchCriteria criteriaFromPanel(const SearchPanelInput& input);

// Which criteria a scope takes (the others are left out).
struct ScopeCriteria {
    bool department = true;
    bool senderName = true;
    bool sentBetween = true;
    bool flow = true;
};
ScopeCriteria criteriaOf(SearchScope scope);

// The code part of a picked "code name" text: what stands before its first
// blank; a text typed without a blank is a code as a whole.
QString codeOfPick(const QString& text);

// One node of the search's file-type picker.
struct SearchTypeName {
    qint64 id = 0;
    QString code;     // 文件编号
    QString name;     // 文件名称
    QString flow;     // 流程类型
};
struct SearchTypeNode {
    qint64 id = 0;
    QString code;     // 类型编号
    QString name;     // 类型名称
    QList<SearchTypeName> names;
};
struct SearchTypeTree {
    QList<SearchTypeNode> types;
    bool custom = true;   // the branch "自定义" with "自定义文件"
};

// The statements of the desk's folders and of its search. Post lists are
// bound one value each; an empty post list still finds what the user
// drafted himself where the folder counts that.
class FolderListService {
public:
    FolderListService(platform::Db& db, platform::Clock& clock) : db_(db), clock_(clock) {}

    // Unsent documents drafted at one of the posts or by the user, oldest first.
    QList<DocumentRow> drafts(const QStringList& posts, const QString& userCode);
    // Sent documents drafted at one of the posts or by the user, newest
    // first, each once; the three lists from one statement.
    SentBox sentBox(const QStringList& posts, const QString& userCode, const std::optional<FolderSort>& sort = {});
    // Documents answered at one of the posts (within the range), with the
    // user's answered rows of the highest step, newest reply first.
    QList<DocumentRow> reviewed(const QStringList& posts, const ReviewRange& range,
                                const std::optional<FolderSort>& sort = {});
    // Delivery rows at the posts whose review-back is requested and not yet
    // done, oldest request first; one entry per row.
    QList<DocumentRow> reviewBack(const QStringList& posts, const std::optional<FolderSort>& sort = {});
    // The documents of a scope that meet the criteria.
    QList<DocumentRow> search(SearchScope scope, const SearchCriteria& criteria, const QStringList& posts,
                              const QString& userCode);

    // The file-type picker's tree: the types with their document names, and
    // whether the "自定义" branch is offered (SystemSetup 自定义文件 is not "否").
    SearchTypeTree searchTypeTree();

    // The statements and their values, shown for the benchmark, which runs
    // the very same text.
    struct Statement {
        QString sql;
        QVariantList values;
    };
    static Statement sentBoxStatement(const QStringList& posts, const QString& userCode,
                                      const std::optional<FolderSort>& sort);
    static Statement searchStatement(SearchScope scope, const SearchCriteria& criteria, const QStringList& posts,
                                     const QString& userCode);

private:
    QList<DocumentRow> read(const Statement& statement);

    platform::Db& db_;
    platform::Clock& clock_;
};

// The state shown for a sent or answered document: "文件撤销", "完成流转",
// "审批结束 审批同意"/"审批结束 审批不同意", "审阅结束" or "流转中".
QString folderStateText(const DocumentRow& row);

} // namespace documents
