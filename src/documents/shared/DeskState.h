#pragma once

#include "documents/shared/DeskSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace documents {

// One row of a document list of the office desk: a document and, in the four
// desk lists, the delivery row that put it on the desk. Flags hold 1 or 0;
// texts are empty and dates invalid where the column is Null. Members that
// the desk lists do not fill stay empty for the folder lists to use.
struct DocumentRow {
    QString Title;                 // 文件标题
    QString Number;                // 编号
    QString TemplateKind;          // 模板类型
    QString Department;            // 部门 of the document (drafting department code)
    QString Post;                  // 岗位 of the document (drafting post code)
    QString Drafter;               // 拟稿人
    QDateTime DraftDate;           // 拟稿日期
    QDateTime SentTime;            // 发送日期
    QString Urgency;               // 紧急程度
    QString SealName;              // 印章名称
    int IsNotice = 0;              // 是否通知
    int IsAnnouncement = 0;        // 是否公告
    int IsApprovalDocument = 0;    // 审批文件
    int Agreed = 0;                // 是否同意 of the document
    int Finished = 0;              // 是否结束
    QDateTime EndDate;             // 结束日期
    QDateTime DueDate;             // 到期日期
    QString SenderName;            // the drafter's 姓名
    QString SenderPost;            // the 岗位名称 of the document's post
    QString SenderDepartment;      // the 职能部门名称 of the document's department
    QString FlowType;              // 流转类型
    int EditAllowed = 0;           // 允许修改
    int IsSealStep = 0;            // 盖章环节 of the delivery row
    int AddedOrder = 0;            // 附加顺序 of the delivery row (0 for Null)
    QDateTime DeliveredTime;       // 送达时间
    int IsMainRecipient = 0;       // 是否主送
    int IsRead = 0;                // 是否查阅
    QString DocumentType;          // 文件类型
    qint64 StepId = 0;             // the delivery row's UniqueID
    qint64 StepOrder = 0;          // 顺序 of the delivery row
    QString ReplyText;             // 回复内容
    int HasAttachments = 0;        // the document has at least one attachment row
    qint64 RelatedDocumentId = 0;  // 关联文件ID (0: none)
    qint64 DocumentId = 0;         // UniqueID of the document
    QDateTime ReviewBackRequestDate;
    QDateTime ReplyDate;           // 回复日期
    int CommonReply = 0;           // 统一回复
    int Withdrawn = 0;             // 撤销
    // The folder lists' members.
    QString TypeName;              // the name of 文件类型 from XZ文件名称, or the code itself
    QString EnglishName;           // the drafter's 英文名
    QString RecipientPosts;        // 收件岗位 of a draft
    int AttachmentCount = 0;       // attachment rows of the document
    QDateTime WithdrawnDate;       // 撤销日期
    QString StepDepartmentName;    // the step a document in circulation waits at: its department,
    QString StepPostName;          // its post
    QString StepHolderName;        // and the post's holder ("岗位无人" when it has none)
};

// The four lists of the desk, in the order the desk looks at them.
enum class DeskList { Notices, Announcements, Approvals, Circulations };
inline constexpr DeskList deskLists[] = {DeskList::Notices, DeskList::Announcements, DeskList::Approvals,
                                         DeskList::Circulations};

// The columns the desk lists can be sorted by. Each is an expression of
// ours; a grid heading only selects one of them.
enum class DeskSortColumn {
    Number, Title, Urgency, SentTime, SenderDepartment, SenderPost, SenderName, DeliveredTime, DueDate
};
struct DeskSort {
    DeskSortColumn column = DeskSortColumn::DeliveredTime;
    bool descending = false;
    bool operator==(const DeskSort&) const = default;
};

// An urgency level as the document tables know it.
struct UrgencyLevel {
    QString name;      // 紧急程度
    double days = 0;   // 时限
};

// Everything the office desk window keeps between events. The document
// viewer, the approval actions and the folder lists add their own members
// here, beside the desk lists'.
struct DeskState {
    // The posts the user acts for: his own, then those delegated to them.
    QStringList MyPostsList;

    QList<DocumentRow> NoticeRows;
    QList<DocumentRow> AnnouncementRows;
    QList<DocumentRow> ApprovalRows;
    QList<DocumentRow> CirculationRows;

    // The order a sort header asked for, held only while its refresh runs.
    std::optional<DeskSort> ListSortClause;

    // The first activation has run (it loads the whole desk; later ones
    // only the drafts and the sent box).
    bool DeskActivated = false;

    // The opinion font the font panel holds, and the reviewed-documents range in force.
    OpinionFont ChosenFont;
    ReviewRange RangeInForce;
    // The font put on the opinion boxes; none: their own.
    std::optional<OpinionFont> OpinionBoxFont;

    QList<UrgencyLevel> UrgencyLevels;

    QList<DocumentRow>& rows(DeskList list)
    {
        switch (list) {
        case DeskList::Notices: return NoticeRows;
        case DeskList::Announcements: return AnnouncementRows;
        case DeskList::Approvals: return ApprovalRows;
        case DeskList::Circulations: break;
        }
        return CirculationRows;
    }
    const QList<DocumentRow>& rows(DeskList list) const { return const_cast<DeskState*>(this)->rows(list); }
};

} // namespace documents
