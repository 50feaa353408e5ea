#pragma once

#include "documents/records/ApprovalActionService.h"

#include <QList>
#include <QString>

#include <optional>

namespace documents {

// What a caption of the desk window (a member of Label1) does when clicked.
enum class BarAction {
    None,
    // toolbar, folder menu, date-range popup
    Quit, NewDraft, FontPanel, SearchView, RefreshDesk, ShowFolder, RangePopup, RangeConfirm, RangeClose,
    RangeRestore,
    // search view
    SearchClose, SearchRun, SearchConditions, SearchConditionsClose,
    // processing view
    CloseView, PrintBody, ShowBody, ShowAttachments, ReplyKind, RelatedDocument, UpdateRevision, ShowRoute,
    ReviewStatus, PrintOpinions, CloseReviewStatus, Phrase, ConfirmReply, CloseReply, SaveReplyOpinion, Approve,
    Refuse, SaveApprovalOpinion, CloseApproval,
    // routing panel
    CloseRoute, StepKindChooser, DeleteStep, AddNamedStep, AddPathSteps, CloseChooser, ConfirmAddStep,
    CancelAddStep, ConfirmPath, CancelPath,
    // folder view and related-document view
    CloseFolderView, PrintFolderBody, FolderBody, FolderAttachments, FolderReviewStatus, FolderRelated,
    FolderPrintOpinions, FolderCloseReviewStatus, CloseRelatedView, RelatedBody, RelatedAttachments,
    RelatedReviewStatus, RelatedRelated, RelatedPrintOpinions, RelatedCloseReviewStatus,
};

struct BarEntry {
    int index = 0;
    QString caption;
    BarAction action = BarAction::None;
    bool actsOnDocument = false;   // reads the document open in the processing view
    bool revisionCheck = false;    // refused while a revised attachment is pending
    bool pressedLook = false;      // BorderStyle 1 while pressed
    bool handCursor = false;       // Tag "1": the hand cursor
};

// The document open in the processing view, as the viewer leaves it for the
// actions: the context tag's three fields and what the opening decided.
struct OpenedDocument {
    QString listKind;              // "通知", "公告", "审批", "传阅" or "查询"
    qint64 documentId = 0;
    int index = 0;                 // the entry's place in its list
    qint64 stepId = 0;             // 流转情况ID of the opened row
    qint64 stepOrder = 0;          // OpenStepOrder
    bool auxiliary = false;        // OpenRowIsAuxiliary
    bool answered = false;         // the opened row was answered already (a notice kept on the desk)
    QString replyKind;             // Label1(53): "阅处", "回复", "查看回复", "盖章", "审批"
    bool bodyEditable = false;     // Label1(73).Tag = "1"
    bool revisionPending = false;  // Label1(75) visible
};

// "通知|57|3" → kind, id, index; none for a tag that is not of that form.
std::optional<OpenedDocument> parseViewerContextTag(const QString& tag);
QString viewerContextTag(const OpenedDocument& d);

// The action bar as a table: every label index the dispatcher handles, with
// its action and what a click on it checks first.
class ActionBarModel {
public:
    static const QList<BarEntry>& entries();
    // The entry of a label; none for an index the bar does not handle.
    static std::optional<BarEntry> entry(int index);

    // Whether a click may act now: the revision check; the message when not.
    static std::optional<QString> refusal(int index, const std::optional<OpenedDocument>& doc);

    // The panel a reply-kind caption opens: the reply panel, the approval
    // panel, or none.
    enum class AnswerPanel { None, Reply, Approval };
    static AnswerPanel panelFor(const QString& replyKind);

    // The request an answering label sends with the typed text.
    static AnswerRequest request(const OpenedDocument& doc, const QString& text, bool reviewBack,
                                 std::optional<BodyEdit> body = std::nullopt);

    // The stock phrase a label adds to the reply, joined with no separator.
    static QString withPhrase(const QString& reply, int index);

    // The look of any Label1 caption of the desk and its viewers, handled by
    // the bar or not: a border while pressed; the hand cursor (Tag "1").
    static bool pressedLook(int index);
    static bool handCursor(int index);
};

namespace texts {
inline const QString revisionPending = QStringLiteral("修订附件尚未更新");
// Esc on a view whose answer box holds an opinion typed and not stored.
inline const QString dropTypedOpinion = QStringLiteral("输入的意见尚未保存，返回将放弃这些意见。是否返回？");
// The desk's close, or the program's way out, over such a view.
inline const QString dropTypedOpinionOnLeaving = QStringLiteral("输入的意见尚未保存，退出将放弃这些意见。是否继续？");
}

} // namespace documents
