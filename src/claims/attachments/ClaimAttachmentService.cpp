/*
 * Reads and writes the supporting documents of a claim line (报销附件) and their files (报销附件图片). Each
 * write takes the same path: it opens a transaction, lets requireEditable lock and check the
 * claim, makes its change and commits last, so a refusal leaves before the commit. Typed input is
 * judged and files are read or encoded before the transaction starts, which keeps the lock short.
 * Pictures and documents both end in storeFile. The readers need neither the lock nor the editable
 * mode.
 */
#include "claims/attachments/ClaimAttachmentService.h"

#include "claims/attachments/PictureReduction.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::RuleError;

namespace claims {

namespace {

// Decoded pictures of up to 1 GB (16384 × 16384 pixels) are taken.
constexpr int scanAllocationLimitMb = 1024;

// Shared by the three reads that go through attachmentFromRow, so a record listed earlier and the
// same record read again carry the same columns. A column added here needs its field there as
// well, or recordAsListed won't notice a change to it.
const QString attachmentColumns =
    u"ID, 附件类型, 项目, 品名, 型号, 签报号, 数量, 单价, 金额, 附件数量, 票据编号, 合同编号, 备注, 出票单位, 采购单编号, 采购清单ID"_s;

// Everything but the ID is taken as text, because recordAsListed compares records field by field
// and both sides must come through this one conversion.
AttachmentRecord attachmentFromRow(const platform::Row& r)
{
    AttachmentRecord a;
    a.id = r.integer(u"ID"_s);
    a.kind = r.text(u"附件类型"_s);
    a.item = r.text(u"项目"_s);
    a.product = r.text(u"品名"_s);
    a.model = r.text(u"型号"_s);
    a.fileNo = r.text(u"签报号"_s);
    a.quantity = r.text(u"数量"_s);
    a.unitPrice = r.text(u"单价"_s);
    a.amount = r.text(u"金额"_s);
    // The count is the exception to Null reading as "": it is listed as "0".
    a.count = r.isNull(u"附件数量"_s) ? u"0"_s : r.text(u"附件数量"_s);
    a.billNo = r.text(u"票据编号"_s);
    a.contractNo = r.text(u"合同编号"_s);
    a.remark = r.text(u"备注"_s);
    a.issuer = r.text(u"出票单位"_s);
    a.purchaseOrderNo = r.text(u"采购单编号"_s);
    a.purchaseLineId = r.text(u"采购清单ID"_s);
    return a;
}

// Emptiness is tested before trimming: "" gives Null, " A12 " gives "A12", and a box of blanks
// gives an empty text, not Null.
QVariant attachmentTextValue(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text.trimmed());
}

// Reads the whole file into memory and refuses, with a RuleError naming the path, one that can't
// be opened, fails midway or holds nothing.
QByteArray attachmentFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuleError(attachmentTexts::fileUnreadable(QDir::toNativeSeparators(path)));
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when the read breaks off, so only the error state tells a
    // partial content from a whole one. The test comes before the one for emptiness, so that a
    // failed read isn't reported as an empty file.
    if (file.error() != QFileDevice::NoError)
        throw RuleError(attachmentTexts::fileUnreadable(QDir::toNativeSeparators(path)));
    if (bytes.isEmpty())
        throw RuleError(attachmentTexts::fileEmpty(QDir::toNativeSeparators(path)));
    return bytes;
}

} // namespace

QString attachmentTexts::pictureUnreadable(const QString& path)
{
    return u"无法读取图片文件 %1"_s.arg(path);
}

QString attachmentTexts::fileUnreadable(const QString& path)
{
    return u"无法读取文件 %1"_s.arg(path);
}

QString attachmentTexts::fileEmpty(const QString& path)
{
    return u"文件 %1 是空的，未保存"_s.arg(path);
}

Money leadingNumber(const QString& text)
{
    return Money::fromText(text);
}

// The untrimmed text is tested first, which keeps an empty box (no value) apart from a box of
// blanks (0). After that each test narrows the text: numeric, no digits past the point, in range,
// not negative.
std::optional<Money> typedBillCount(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString t = platform::rt::trimBlanks(platform::rt::asciiDigits(text));
    if (t.isEmpty())
        return Money();
    // A count is read whole or not at all: its leading number would keep 1
    // of "1,000" and the bills of "2.5". A fraction is judged on the digits
    // typed, however far past the point it lies ("2500.00001").
    if (!platform::rt::isNumeric(t) || platform::hasDigitsPast(t, 0))
        throw AttachmentBoxError(attachmentTexts::wholeCount, AttachmentBox::Count);
    const Money count = platform::typedAmount(t);   // one past the range: the overflow error
    // Money counts in ten-thousandths, so a whole number leaves no remainder: 3 is 30000 units,
    // while 2.5 would be 25000 and leave 5000.
    if (count < Money() || count.units() % 10000 != 0)
        throw AttachmentBoxError(attachmentTexts::wholeCount, AttachmentBox::Count);
    return count;
}

QString plainNumberText(const Money& value)
{
    return value.toPlainText();
}

// Starts from 0, so an empty list totals 0; counts of "2", "0" and "3" total "5".
QString countTotal(const QList<AttachmentRecord>& records)
{
    Money total;
    for (const AttachmentRecord& r : records)
        total += leadingNumber(r.count);
    return plainNumberText(total);
}

// The order of the returned list is bound by position to the column lists in insert and update; a
// change here has to be made in both statements too.
QVariantList attachmentValues(const AttachmentInput& input)
{
    if (input.amount.isZero())
        throw AttachmentBoxError(attachmentTexts::amountRequired, AttachmentBox::Amount);
    const QVariant count = input.count ? input.count->toValue() : QVariant(0);
    return {attachmentTextValue(input.kind), attachmentTextValue(input.fileNo), input.amount.toValue(), count,
            attachmentTextValue(input.billNo), attachmentTextValue(input.contractNo),
            attachmentTextValue(input.remark)};
}

// Backslashes become slashes first, so that a Windows path is split into folders on every
// platform. For "C:\a.b\scan" the name is "scan" and the suffix empty, not "b\scan"; "list.tar.gz"
// gives "gz" and "note." gives an empty suffix.
QString documentSuffix(const QString& path)
{
    const QString name = QFileInfo(QString(path).replace(u'\\', u'/')).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// "pdf" gives "附件.pdf"; an empty suffix, or one with a blank or a slash in it, gives plain "附件".
// The expression is static, so it is built once.
QString openingName(const QString& suffix)
{
    static const QRegularExpression lettersAndDigits(u"^[A-Za-z0-9]+$"_s);
    return lettersAndDigits.match(suffix).hasMatch() ? u"附件."_s + suffix : u"附件"_s;
}

// Database, user and clock are kept as references and must outlive the service. The mode is fixed
// for the service's lifetime.
ClaimAttachmentService::ClaimAttachmentService(platform::Db& db, const shell::CurrentUser& user,
                                               platform::Clock& clock, AttachmentMode mode)
    : db_(db), user_(user), clock_(clock), mode_(mode)
{
}

// Ordering by ID gives the list a stable order from one reading to the next; a line without
// documents gives an empty list.
QList<AttachmentRecord> ClaimAttachmentService::records(qint64 lineId)
{
    QList<AttachmentRecord> result;
    for (const platform::Row& r :
         db_.query(u"SELECT "_s + attachmentColumns + u" FROM 报销附件 WHERE 报销单明细ID = ? ORDER BY ID"_s, {lineId}))
        result.append(attachmentFromRow(r));
    return result;
}

// Looks up by ID alone, without asking which line the record belongs to. The writes that call it
// have settled that beforehand.
std::optional<AttachmentRecord> ClaimAttachmentService::record(qint64 id)
{
    const auto r = db_.first(u"SELECT "_s + attachmentColumns + u" FROM 报销附件 WHERE ID = ?"_s, {id});
    if (!r)
        return std::nullopt;
    return attachmentFromRow(*r);
}

// Has to run inside the caller's open transaction and before its other statements: the lock it
// takes is what keeps the answers true until the write is committed. The mode is tested first, as
// it needs no query.
void ClaimAttachmentService::requireEditable(qint64 lineId)
{
    if (mode_ != AttachmentMode::Editable)
        throw RuleError(attachmentTexts::readOnly);
    // The claim's row stays locked until the write's transaction ends, so a
    // submission from another client waits for it or is seen by it.
    const auto claim = db_.first(u"SELECT b.报批日期, b.作废日期, b.CzyDH FROM 报销单明细 d"
                                 " INNER JOIN 报销单表 b"_s + db_.dialect().lockForUpdate()
                                     + u" ON b.报销单ID = d.报销单ID WHERE d.ID = ?"_s,
                                 {lineId});
    if (!claim)
        throw RuleError(attachmentTexts::lineMissing);
    // A claim counts as new only while both its submission date and its void date are Null.
    if (!claim->isNull(u"报批日期"_s) || !claim->isNull(u"作废日期"_s))
        throw RuleError(attachmentTexts::claimNotNew);
    // Both codes are trimmed, so padding blanks in the stored or the current code don't make the
    // writer a stranger.
    if (claim->text(u"CzyDH"_s).trimmed() != user_.CurrentUserCode.trimmed())
        throw RuleError(attachmentTexts::notWriter);
}

// requireEditable vouches only for the claim of lineId. Without this test a file could be attached
// to a record of another line, whose claim nobody checked.
void ClaimAttachmentService::requireRecordOfLine(qint64 lineId, qint64 attachmentId)
{
    if (db_.scalar(u"SELECT COUNT(*) FROM 报销附件 WHERE ID = ? AND 报销单明细ID = ?"_s, {attachmentId, lineId})
            .toLongLong()
        == 0)
        throw RuleError(attachmentTexts::recordMissing);
}

AttachmentRecord ClaimAttachmentService::insert(qint64 lineId, const AttachmentInput& input)
{
    // Done before the transaction, so an amount of 0 is refused without locking the claim.
    QVariantList values = attachmentValues(input);
    platform::Transaction tx(db_);
    requireEditable(lineId);
    // The line ID in front, the seven input values, then user and time make up the ten
    // placeholders in column order.
    values.prepend(lineId);
    values << user_.CurrentUserCode << clock_.now();
    const qint64 id = db_.insert(u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 签报号, 金额, 附件数量, 票据编号, 合同编号,"
                                 " 备注, CzyDH, updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                 values, u"ID"_s);
    // Read back inside the transaction, so the caller gets the texts as the database gives them. A
    // later update or remove compares against exactly these.
    const auto stored = record(id);
    if (!stored)
        throw RuleError(attachmentTexts::recordMissing);
    tx.commit();
    return *stored;
}

// A missing record is answered with none, so update can refuse it while remove accepts it; a
// differing one throws here for both. With a listed amount of "120" and a row now reading "150",
// the write stops. User and update time aren't among the columns read, so saving identical values
// again doesn't count as a change.
std::optional<AttachmentRecord> ClaimAttachmentService::recordAsListed(qint64 lineId, const AttachmentRecord& listed)
{
    const auto r = db_.first(u"SELECT "_s + attachmentColumns + u" FROM 报销附件 WHERE ID = ? AND 报销单明细ID = ?"_s,
                             {listed.id, lineId});
    if (!r)
        return std::nullopt;
    if (attachmentFromRow(*r) != listed)
        platform::throwChangedByAnotherStation();
    return attachmentFromRow(*r);
}

AttachmentRecord ClaimAttachmentService::update(qint64 lineId, const AttachmentRecord& listed,
                                                const AttachmentInput& input)
{
    QVariantList values = attachmentValues(input);
    platform::Transaction tx(db_);
    // The claim's row is locked from here: another station's write to its
    // documents waits, and then finds this one.
    requireEditable(lineId);
    if (!recordAsListed(lineId, listed))
        throw RuleError(attachmentTexts::recordMissing);
    // Appended after the seven input values: user and time complete the SET list, record and line
    // ID fill the WHERE.
    values << user_.CurrentUserCode << clock_.now() << listed.id << lineId;
    platform::requireAsRead(db_.exec(u"UPDATE 报销附件 SET 附件类型 = ?, 签报号 = ?, 金额 = ?, 附件数量 = ?, 票据编号 = ?,"
                                     " 合同编号 = ?, 备注 = ?, CzyDH = ?, updatedate = ? WHERE ID = ? AND 报销单明细ID = ?"_s,
                                     values));
    const auto stored = record(listed.id);
    if (!stored)
        throw RuleError(attachmentTexts::recordMissing);
    tx.commit();
    return *stored;
}

// A record already gone still needs an editable claim, but then the transaction commits without
// deleting anything.
void ClaimAttachmentService::remove(qint64 lineId, const AttachmentRecord& listed)
{
    platform::Transaction tx(db_);
    requireEditable(lineId);
    if (recordAsListed(lineId, listed)) {
        // The files refer to the record by 附件ID, so they go first; left behind, they would belong
        // to no record.
        db_.exec(u"DELETE FROM 报销附件图片 WHERE 附件ID = ?"_s, {listed.id});
        platform::requireAsRead(
            db_.exec(u"DELETE FROM 报销附件 WHERE ID = ? AND 报销单明细ID = ?"_s, {listed.id, lineId}));
    }
    tx.commit();
}

// Leaves J图片 out of the query, so that a list of files doesn't load every full content;
// fileContent fetches one when it is needed.
QList<AttachmentFile> ClaimAttachmentService::files(qint64 attachmentId)
{
    QList<AttachmentFile> result;
    for (const platform::Row& r :
         db_.query(u"SELECT ID, J图标, 后缀 FROM 报销附件图片 WHERE 附件ID = ? ORDER BY ID"_s, {attachmentId}))
        result.append({r.integer(u"ID"_s), r.text(u"后缀"_s), r.bytes(u"J图标"_s)});
    return result;
}

// The common end of addPicture and addDocument. Both the claim and the record's line are checked
// before the row is inserted, and the new row's ID is returned.
qint64 ClaimAttachmentService::storeFile(qint64 lineId, qint64 attachmentId, const QString& suffix,
                                         const QByteArray& content, const QVariant& thumbnail)
{
    platform::Transaction tx(db_);
    requireEditable(lineId);
    requireRecordOfLine(lineId, attachmentId);
    const qint64 id = db_.insert(u"INSERT INTO 报销附件图片 (附件ID, J图片, J图标, 后缀) VALUES (?, ?, ?, ?)"_s,
                                 {attachmentId, content, thumbnail, suffix}, u"ID"_s);
    tx.commit();
    return id;
}

qint64 ClaimAttachmentService::addPicture(qint64 lineId, qint64 attachmentId, const QString& path)
{
    // A scan of 8000 × 6000 pixels needs 192 MB decoded, past Qt's default
    // limit of 128 MB; the limit is raised for this read only.
    const int previousLimit = QImageReader::allocationLimit();
    // The larger value is taken, so 128 rises to 1024 while a limit of 2048 stays.
    QImageReader::setAllocationLimit(std::max(previousLimit, scanAllocationLimitMb));
    QImageReader reader(path);
    // The orientation noted in the file isn't applied; the pixels are taken as they are stored.
    reader.setAutoTransform(false);
    const QImage picture = reader.read();
    // The limit holds for the whole process, so it is put back before the failure test below can
    // throw.
    QImageReader::setAllocationLimit(previousLimit);
    if (picture.isNull())
        throw RuleError(attachmentTexts::pictureUnreadable(QDir::toNativeSeparators(path)));
    return addPicture(lineId, attachmentId, picture);
}

qint64 ClaimAttachmentService::addPicture(qint64 lineId, qint64 attachmentId, const QImage& picture)
{
    const auto stored = storedPictureFrom(picture);
    if (!stored)
        throw RuleError(attachmentTexts::pictureNotEncoded);
    // The suffix must be spelled "Jpg" exactly, since AttachmentFile::isPicture compares with that
    // spelling.
    return storeFile(lineId, attachmentId, u"Jpg"_s, stored->picture, stored->thumbnail);
}

// The thumbnail is a Null that still carries the byte array type, so the binary column is bound
// with a matching type.
qint64 ClaimAttachmentService::addDocument(qint64 lineId, qint64 attachmentId, const QString& path)
{
    const QByteArray content = attachmentFileBytes(path);
    return storeFile(lineId, attachmentId, documentSuffix(path), content, QVariant(QMetaType::fromType<QByteArray>()));
}

// The sub-select ties the file to the checked line: an ID that is gone or belongs to another line
// deletes nothing and raises no error.
void ClaimAttachmentService::removeFile(qint64 lineId, qint64 fileId)
{
    platform::Transaction tx(db_);
    requireEditable(lineId);
    db_.exec(u"DELETE FROM 报销附件图片 WHERE ID = ? AND 附件ID IN (SELECT ID FROM 报销附件 WHERE 报销单明细ID = ?)"_s,
             {fileId, lineId});
    tx.commit();
}

// Fetches the full content of one file by its ID; none when the row no longer exists.
std::optional<AttachmentFileContent> ClaimAttachmentService::fileContent(qint64 fileId)
{
    const auto r = db_.first(u"SELECT J图片, 后缀 FROM 报销附件图片 WHERE ID = ?"_s, {fileId});
    if (!r)
        return std::nullopt;
    return AttachmentFileContent{r->text(u"后缀"_s), r->bytes(u"J图片"_s)};
}

} // namespace claims
