#pragma once

#include "documents/shared/BodyMarkup.h"
#include "documents/shared/DeskState.h"
#include "documents/shared/OpinionSheet.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Db;
}
namespace shell {
struct CurrentUser;
}

namespace documents {

// One document as a viewer panel shows it: its header and the body column
// the panel reads.
struct ViewerDocument {
    qint64 id = 0;
    QString title;             // 文件标题
    QString number;            // 编号
    QDateTime sentTime;        // 发送日期
    QString departmentName;    // the drafting department's 职能部门名称
    QString drafterName;       // the drafter's 姓名
    QString drafterCode;       // 拟稿人
    QString urgency;           // 紧急程度
    QString flowType;          // 流转类型
    QString templateKind;      // 模板类型 as stored ("RTF", "HTML" or empty)
    bool kindStored = false;   // 模板类型 is not Null
    QString sealName;          // 印章名称
    qint64 relatedId = 0;      // 关联文件ID (0: none)
    int isNotice = 0;
    int isAnnouncement = 0;
    int isApprovalDocument = 0;
    int finished = 0;          // 是否结束
    int withdrawn = 0;         // 撤销
    QString body;              // the body column the panel shows
    // Only "RTF" is rich text; every other kind, the empty one included, is HTML.
    bool isRichText() const { return templateKind == QStringLiteral("RTF"); }
};

// One attachment row of a viewer's grid.
struct ViewerAttachment {
    qint64 id = 0;
    QString title;            // 附件标题
    QString extension;        // 扩展名
    qint64 sourceId = 0;      // 原附件ID (0: a source attachment)
    qint64 revisionId = 0;    // 修订附件ID (0: no revised copy yet)
    QString fileName() const { return title + u'.' + extension; }
};

// An attachment's stored file.
struct StoredAttachment {
    qint64 id = 0;
    QString title;
    QString extension;
    bool hasContent = false;  // 附件内容 not Null
    QByteArray content;
};

// The picture files of an HTML body written for its page.
struct WrittenPictures {
    QStringList written;      // stored names written under the page folder
    QStringList refused;      // stored names that are not plain relative paths
};

namespace texts {
}

// The desk list row a user opened, checked again against the database.
enum class OpenCheck { Current, Changed };

// What the document viewer reads and writes: a document's header and body,
// its attachments and their revised copies, its opinions and pictures, and
// the marks an opening leaves (read mark, looked-at dates). Every value is
// bound; dates written are the database server's clock.
class DocumentViewerService {
public:
    DocumentViewerService(platform::Db& db, const shell::CurrentUser& user);

    // The document with the body column asked for (文件修改内容 when
    // `workingCopy`, else 文件内容); nothing when no document has the id.
    std::optional<ViewerDocument> document(qint64 id, bool workingCopy = false);
    // Whether the document has any delivery row (a related document without
    // one is not shown).
    bool hasDeliveryRows(qint64 id);

    // The document's attachments in id order: source attachments only, or
    // all with their revised copies.
    QList<ViewerAttachment> attachments(qint64 documentId, bool sourcesOnly);
    std::optional<StoredAttachment> storedAttachment(qint64 attachmentId);
    // The revised copy of a source attachment: the one already made (by any
    // reader), else a new one holding the source's file. Returns its id.
    qint64 revisionCopy(qint64 sourceId);
    // Stores the edited file into a revised copy, in one statement, over the
    // bytes the user opened (`read`): a copy another station stored since
    // refuses (platform::changedByAnotherStation()) and nothing is written.
    void storeRevision(qint64 copyId, const QByteArray& content, const QByteArray& read);


    // Writes the document's body pictures under the page folder. Only plain
    // relative paths are written ("\" and "/" alike, the stored case kept);
    // others are listed as refused. A picture without bytes writes nothing.
    WrittenPictures writePictures(qint64 documentId, const QString& pageFolder);

    // A desk row about to be opened: the delivery row must still wait at one
    // of the posts, be as unanswered as the list showed it, and its document
    // not be withdrawn. For a notice or announcement the read mark is written
    // in the same statement.
    OpenCheck openDeskRow(const DocumentRow& row, bool writeReadMark, const QStringList& posts);

    // The delivery row of a search result from the desk, read as the desk
    // lists read their rows; nothing when it has gone.
    std::optional<DocumentRow> deliveryRow(qint64 stepId);
    // The document as a folder list row: the document's own columns.
    std::optional<DocumentRow> documentRow(qint64 documentId);
    // A delivery row of the reviewed list or the file cabinet, while it is
    // answered at one of the posts (or, given the answerer, by him at any
    // post); nothing otherwise.
    std::optional<DocumentRow> answeredRow(qint64 stepId, const QStringList& posts, const QString& answerer = {});

    // 查阅日期 of a sent document, stamped only while it is empty.
    void stampLookedAt(qint64 documentId);
    // 回看日期 of a delivery row asked to be looked at again; only a row at
    // one of the posts.
    void stampReviewedBack(qint64 stepId, const QStringList& posts);


    // The print settings: the opinion template ("" when none) and whether
    // identity lines are printed.
    QString opinionTemplate();
    bool opinionSignatures();
    // The particulars of a template page; Null columns give blanks.
    OpinionParticulars opinionParticulars(qint64 documentId);

private:
    platform::Db& db_;
    const shell::CurrentUser& user_;
};

} // namespace documents
