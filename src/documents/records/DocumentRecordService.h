#pragma once

#include "documents/routes/DraftRouteSteps.h"
#include "documents/shared/DraftService.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class AppPaths;
class Clock;
class Db;
}

namespace documents {

// One row of the drafting box's attachment grid as the save reads it:
// the name cell (a path on disk, or title.extension of a row only stored),
// the template cell (empty for an ordinary attachment; the working copy's
// path, before fetching followed by "|" and the template's ID), the key of
// the stored row it stands for (0: none) and its stored key (the key while
// its file exists only in the database, 0 while it is on disk).
struct DraftAttachmentRow {
    QString nameCell;
    QString templateCell;
    qint64 key = 0;
    qint64 storedKey = 0;
};

enum class AttachmentRowKind {
    Stored,           // only in the database
    StoredTemplate,   // only in the database, made from a template
    NewFile,          // a file on disk, not stored yet
    TemplateToFetch,  // a template whose working copy is not written yet
    FetchedTemplate,  // a template's working copy, not stored yet
    WorkingCopy,      // a working copy that replaces its stored row
};
AttachmentRowKind attachmentRowKind(const DraftAttachmentRow& row);

// What the save does with a row.
enum class AttachmentSaveAction { Keep, Store, Replace, Refuse };
AttachmentSaveAction attachmentSaveAction(const DraftAttachmentRow& row);

// The marker of a template row not fetched yet, and its name cell.
inline const QString templateToFetchMark = QStringLiteral("请编辑");
QString templateToFetchCaption(const QString& 模板标题, const QString& 模板文件类型);

// A file name split the way attachments are stored: the extension after the
// last ".", the title before it (no "." : empty title, the whole name as
// extension).
struct AttachmentName {
    QString 附件标题;
    QString 扩展名;
};
AttachmentName splitAttachmentName(const QString& path);

// The number prefix of a document name's rule: head, department short name,
// year, month, "-".
QString numberPrefix(const DocumentNameRecord& rule, const QString& deptShortName, const QDate& serverDate);
// The serial written with at least `digits` digits (6 when not above 0).
QString serialText(qint64 serial, int digits);

// Everything a save writes, as the drafting box holds it.
// A planned-route row of a saved document as the drafting box read it: its
// UniqueID and its columns (listedRouteColumns, in that order) as stored.
struct ListedRouteRow {
    qint64 id = 0;
    QVariantList values;
    bool operator==(const ListedRouteRow&) const = default;
};
const QStringList& listedRouteColumns();

// The document's own row as the drafting box read it or last saved it: the
// columns a later save writes over (listedRecordColumns, in that order) as
// stored.
struct ListedRecord {
    QVariantList values;
    bool operator==(const ListedRecord&) const = default;
};
const QStringList& listedRecordColumns();

struct DraftSaveInput {
    DocumentNameRecord name;             // the chosen document name's entry
    QString deptShortName;               // of the department chosen for the number
    QString existingNumber;              // empty for a document without a number
    QString 文件标题;
    QString 部门;                        // codes
    QString 岗位;
    QString 紧急程度;
    QDate 到期日期;                      // invalid: none
    QString 印章名称;                    // empty: none
    bool 审批文件 = false;
    bool 允许修改 = false;
    bool parallel = false;               // 平行流转
    QString 收件岗位;
    std::optional<qint64> 关联文件ID;   // a related draft's document
    bool html = false;
    // The body with the number given by this save (empty for a later save).
    std::function<QString(const QString& number)> body;
    // Body pictures of an HTML body: stored from the body (a new document or
    // a related draft), copied from the forwarded document, or left alone.
    enum class Pictures { FromBody, FromForwarded, Keep } pictures = Pictures::Keep;
    qint64 forwardedId = 0;
    // The document a re-draft was made from: its stored pictures stand in
    // for a picture file of the body that is gone.
    qint64 redraftedId = 0;
    QList<DraftAttachmentRow> attachments;
    QList<DraftRouteStep> steps;         // written only when there are steps
    // The document's stored route rows as the box read or last saved them:
    // a later save rewrites the route only while they are as listed and the
    // document has no other.
    QList<ListedRouteRow> listedRoute;
    // The document's row as the box read or last saved it: a later save
    // writes it only while it still holds that; none refuses a later save.
    std::optional<ListedRecord> listedRecord;
};

struct DraftSaveResult {
    qint64 UniqueID = 0;
    QString 编号;
    bool numbered = false;               // this save gave the number
    QList<qint64> attachmentKeys;        // per grid row: the row's key after the save
    QList<ListedRouteRow> route;         // the route rows as stored now
    ListedRecord record;                 // the document's row as stored now
    QStringList refusedPictures;         // body pictures not stored: no plain path
    QStringList missingPictures;         // stored without bytes: no file, no stored copy
};

// A check of the draft that failed: its message, whether the box is the
// information box with the program's title, and the field that gets focus.
struct DraftCheckFailure {
    QString message;
    bool information = true;
    enum class Focus { None, Title, Body } focus = Focus::None;
};

struct DraftCheckInput {
    bool nameChosen = false;             // a node is chosen
    bool nameIsType = false;             // the chosen node is a type
    DocumentNameRecord name;
    QString 文件标题;
    bool newRichBody = false;            // the body mark is empty
    QString plainBody;
    QString 拟稿日期;                    // as typed
    QString 到期日期;
    QString 部门;                        // Text2(3), "code name"
    QString 岗位;
    QString 紧急程度;
    QList<DraftAttachmentRow> attachments;
    QList<DraftRouteStep> steps;
};

// How the send ended.
enum class SendOutcome { Sent, SealNotFound };

struct DraftSendInput {
    DraftSaveInput save;
    // The two bodies the sent row keeps, made from the saved body:
    // 文件修改内容 (header filled, fields live) and 文件内容 (fields frozen).
    std::function<std::pair<QString, QString>(const QString& savedBody)> finalBodies;
};

struct DraftSendResult {
    SendOutcome outcome = SendOutcome::Sent;
    DraftSaveResult saved;
    int deliveries = 0;
};

// Saving and sending drafts of the drafting box: the checks, the numbering,
// the record with its pictures, attachments and planned route, and the first
// deliveries. Each save and each send is one transaction.
class DocumentRecordService {
public:
    DocumentRecordService(platform::Db& db, const platform::AppPaths& paths, platform::Clock& clock,
                          QString userCode);

    // The save's checks 1-10 in order (the route's check apart); none when
    // all pass. `today` is the PC's date.
    static std::optional<DraftCheckFailure> checkDraft(const DraftCheckInput& in, const QDate& today);
    // The route's check: a head-of-department step without its post or of
    // another department. Empty when it passes.
    static QString checkRouteHead(const QList<DraftRouteStep>& steps, const QString& deptCode);
    // The seal questions to ask (Yes/No each) for seal S chosen for a name
    // whose own seal is R.
    static QStringList sealQuestions(const QString& chosen, const DocumentNameRecord& name);

    // Saves the draft in one transaction: a first save gives the number
    // (read under the engine's lock; retried when another station took it
    // meanwhile). A later save of a number no longer stored, or of a document
    // already sent, is refused (RuleError). A file of an attachment row that
    // cannot be read refuses the save and nothing is written. So is a later
    // save that finds a listed attachment or route row gone or changed, or an
    // attachment or route row the box never listed
    // (platform::changedByAnotherStation()).
    DraftSaveResult save(const DraftSaveInput& in);

    // Saves and sends in one transaction. A notice or announcement with a
    // seal goes to the seal's keeper first; when the seal is not in use the
    // draft is saved and nothing is sent (SealNotFound). A document already
    // sent is refused (RuleError) and nothing is written.
    DraftSendResult send(const DraftSendInput& in);

    // The attachment templates of a document name, in the database's order.
    struct AttachmentTemplate {
        qint64 id = 0;
        QString 模板标题;
        QString 模板文件类型;
    };
    QList<AttachmentTemplate> attachmentTemplates(const QString& 文件编号) const;
    // The stored content of a template or an attachment; none when the row
    // is missing or its content Null.
    std::optional<QByteArray> templateContent(qint64 id) const;
    std::optional<QByteArray> attachmentContent(qint64 UniqueID) const;
    // A document's attachments; with content for copies.
    struct StoredAttachment {
        qint64 UniqueID = 0;
        QString 附件标题;
        QString 扩展名;
        bool 模板附件 = false;
        std::optional<QByteArray> content;   // only when asked for
    };
    QList<StoredAttachment> storedAttachments(qint64 documentId, bool withContent) const;
    // A document's planned-route rows as stored, for a later save to compare.
    QList<ListedRouteRow> listedRoute(qint64 documentId) const;
    // A document's own row as stored, for a later save to compare; none when
    // it is gone.
    std::optional<ListedRecord> listedRecord(qint64 documentId) const;
    // Deletes stored attachment rows at once (the grid's deletes), in one
    // transaction; only rows of this document while it is a draft: one sent
    // meanwhile refuses (texts::attachmentsNotDraft) and keeps them all. A row
    // gone already is as the user wanted it.
    void deleteAttachments(qint64 documentId, const QList<qint64>& keys);

private:
    DraftSaveResult saveInTransaction(const DraftSaveInput& in);
    qint64 addNumberedRow(const DraftSaveInput& in, QString& number);
    void requireListedAttachments(qint64 id, const QList<DraftAttachmentRow>& rows);
    QList<qint64> storeAttachments(qint64 id, const QList<DraftAttachmentRow>& rows, const QDateTime& now);
    QList<ListedRouteRow> writeRoute(qint64 id, const DraftSaveInput& in, bool firstSave);

    platform::Db& db_;
    const platform::AppPaths& paths_;
    platform::Clock& clock_;
    QString user_;
};

namespace texts {
inline const QString chooseNameType = QStringLiteral("请选择文件类型");
inline const QString chooseNameNotType = QStringLiteral("请选择文件类型！");
inline const QString fillTitle = QStringLiteral("请填写文件标题！");
inline const QString fillBody = QStringLiteral("请填写文件内容！");
inline const QString draftDateInvalid = QStringLiteral("拟稿日期非法");
inline const QString dueDateInvalid = QStringLiteral("到期日期非法");
inline const QString dueDatePast = QStringLiteral("到期日期不能小于当前日期！");
inline const QString dueDateNeeded = QStringLiteral("必须输入到期日期");
inline const QString chooseDept = QStringLiteral("请选择所属部门！");
inline const QString choosePost = QStringLiteral("请选择所属岗位！");
inline const QString chooseUrgency = QStringLiteral("请选择紧急程度");
inline const QString headPostOpen = QStringLiteral("请确定部门主管的具体岗位");
inline const QString headOfOtherDept = QStringLiteral("流转路径中部门主管审批环节是非本部门的主管，请核对！");
inline const QString askSaveWithoutRoute = QStringLiteral("没有设置文件流转路径，是否继续保存？");
inline const QString saveUnknown = QStringLiteral("未知错误，保存失败");
inline const QString alreadySent = QStringLiteral("该文件已经发送，不能再保存或发送。");
inline const QString attachmentUnreadable = QStringLiteral("附件文件“%1”无法读取，未保存。");
inline const QString noRecipients = QStringLiteral("您没有确定发送对象，请定义流转路径");
inline const QString sealNotFound = QStringLiteral("你所要加盖的%1印章未找到，可能已经被终止使用了，请选择新的印章。");
inline const QString sendFailed = QStringLiteral("发送失败！");
inline const QString sendDone = QStringLiteral("发送成功！");
inline const QString attachmentsNotDraft = QStringLiteral("该文件已经发送，不能删除附件。");
}

} // namespace documents
