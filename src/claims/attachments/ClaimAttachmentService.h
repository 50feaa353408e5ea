#pragma once

#include "platform/core/Money.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace platform {
class Clock;
class Db;
}

namespace shell {
struct CurrentUser;
}

namespace claims {

// User texts of the claim attachments.
namespace attachmentTexts {
inline const QString amountRequired = QStringLiteral("必须输入金额");
inline const QString countRequired = QStringLiteral("必须输入票据张数");
inline const QString wholeCount = QStringLiteral("请输入整数！");
inline const QString readOnly = QStringLiteral("附件以只读方式打开，不能修改");
inline const QString lineMissing = QStringLiteral("报销单明细不存在");
inline const QString claimNotNew = QStringLiteral("报销单已报批或已作废，附件不能再修改");
inline const QString notWriter = QStringLiteral("这张报销单不是您填写的，不能修改它的附件");
inline const QString recordMissing = QStringLiteral("附件记录不存在，可能已被删除");
inline const QString pictureNotEncoded = QStringLiteral("图片无法转换为JPEG，未保存");
QString pictureUnreadable(const QString& path);
QString fileUnreadable(const QString& path);
QString fileEmpty(const QString& path);
} // namespace attachmentTexts

// How the attachment window was handed over: editable for the writer of a
// new claim, read-only for everyone else.
enum class AttachmentMode { Editable, ReadOnly };

// One supporting document of a claim line (报销附件); Null columns read "".
struct AttachmentRecord {
    qint64 id = 0;
    QString kind;            // 附件类型
    QString item;            // 项目
    QString product;         // 品名
    QString model;           // 型号
    QString fileNo;          // 签报号
    QString quantity;        // 数量
    QString unitPrice;       // 单价
    QString amount;          // 金额
    QString count;           // 附件数量
    QString billNo;          // 票据编号
    QString contractNo;      // 合同编号
    QString remark;          // 备注
    QString issuer;          // 出票单位
    QString purchaseOrderNo; // 采购单编号
    QString purchaseLineId;  // 采购清单ID

    bool operator==(const AttachmentRecord&) const = default;
};

// The box of the attachment window a refusal is about, which gets the focus.
enum class AttachmentBox { Amount, Count };
class AttachmentBoxError : public platform::RuleError {
public:
    AttachmentBoxError(const QString& text, AttachmentBox box) : platform::RuleError(text), box_(box) {}
    AttachmentBox box() const { return box_; }

private:
    AttachmentBox box_;
};

// The number of bills typed into the count box, read once: none for an
// empty box (the save writes 0), 0 for a box of blanks; a whole number read
// whole, thousands commas included ("1,000" is 1000). A fraction, a number
// below 0 or a text that is no number is refused with wholeCount
// (AttachmentBoxError, the count box); one past the range raises the
// overflow error (6).
std::optional<platform::Money> typedBillCount(const QString& text);

// The boxes of the attachment window as typed.
struct AttachmentInput {
    QString kind;
    platform::Money amount;                 // 金额 as read from its box
    std::optional<platform::Money> count;   // 附件数量; none for an empty box
    QString billNo;
    QString fileNo;
    QString contractNo;
    QString remark;
};

// The values a save writes, in the order 附件类型, 签报号, 金额, 附件数量,
// 票据编号, 合同编号, 备注: an empty box writes Null (the count 0), any other
// box its trimmed text, so a box of blanks writes an empty text. Throws
// AttachmentBoxError amountRequired when the amount is 0.
QVariantList attachmentValues(const AttachmentInput& input);

// The leading number of a text (12abc -> 12, "" -> 0), exactly.
platform::Money leadingNumber(const QString& text);
// The count total of records: their counts' leading numbers added, shown
// as a plain number ("3", "2.5").
QString countTotal(const QList<AttachmentRecord>& records);
QString plainNumberText(const platform::Money& value);

// One stored file of a record as the picture strip shows it.
struct AttachmentFile {
    qint64 id = 0;
    QString suffix;       // 后缀
    QByteArray thumbnail; // J图标; empty for a document
    bool isPicture() const { return suffix == QStringLiteral("Jpg"); }
};

struct AttachmentFileContent {
    QString suffix;
    QByteArray content;
};

// The suffix a document is stored under: the text after the last "." of
// its file name (empty when it has none), spelled as in the name.
QString documentSuffix(const QString& path);
// The name a stored file is opened under: "附件." + suffix when the suffix
// is letters and digits only, else "附件" with no suffix at all.
QString openingName(const QString& suffix);

// The records and files of a claim line's supporting documents. Every write
// checks, in its own transaction, that the window was opened editable and
// that the line's claim is still new (not submitted, not voided) and was
// written by the current user.
class ClaimAttachmentService {
public:
    ClaimAttachmentService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock,
                           AttachmentMode mode);

    AttachmentMode mode() const { return mode_; }

    QList<AttachmentRecord> records(qint64 lineId);
    std::optional<AttachmentRecord> record(qint64 id);

    // Inserts a record of the line; answers it as stored.
    AttachmentRecord insert(qint64 lineId, const AttachmentInput& input);
    // Updates a record of the line as the window listed it; throws
    // recordMissing when it is gone, platform::changedByAnotherStation()
    // when another station changed it since, and writes nothing.
    AttachmentRecord update(qint64 lineId, const AttachmentRecord& listed, const AttachmentInput& input);
    // Deletes a record of the line as the window listed it, and its files; a
    // record already gone deletes nothing, one changed since refuses
    // (platform::changedByAnotherStation()).
    void remove(qint64 lineId, const AttachmentRecord& listed);

    QList<AttachmentFile> files(qint64 attachmentId);
    // Stores a picture file, reduced, with its thumbnail; answers the row's ID.
    qint64 addPicture(qint64 lineId, qint64 attachmentId, const QString& path);
    qint64 addPicture(qint64 lineId, qint64 attachmentId, const QImage& picture);
    // Stores any file byte for byte under its suffix.
    qint64 addDocument(qint64 lineId, qint64 attachmentId, const QString& path);
    void removeFile(qint64 lineId, qint64 fileId);
    std::optional<AttachmentFileContent> fileContent(qint64 fileId);

private:
    void requireEditable(qint64 lineId);
    void requireRecordOfLine(qint64 lineId, qint64 attachmentId);
    // Under the claim's lock (requireEditable): the record of the line,
    // none when it is gone; one no longer as listed refuses.
    std::optional<AttachmentRecord> recordAsListed(qint64 lineId, const AttachmentRecord& listed);
    qint64 storeFile(qint64 lineId, qint64 attachmentId, const QString& suffix, const QByteArray& content,
                     const QVariant& thumbnail);

    platform::Db& db_;
    const shell::CurrentUser& user_;
    platform::Clock& clock_;
    AttachmentMode mode_;
};

} // namespace claims
