#pragma once

#include "documents/shared/BodyMarkup.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class AppPaths;
class Db;
}

namespace shell {
class Session;
}

namespace documents {

// The settings of one document name (or of the custom document): its
// numbering rule, seal, kind and flow. A type node's record stays empty, so
// an empty 文件编号 marks a type.
struct DocumentNameRecord {
    bool 是否通知 = false;
    bool 是否公告 = false;
    QString 印章名称;
    QString 文头;
    bool 是否部门简称 = false;
    bool 是否含年 = false;
    bool 是否含月 = false;
    int 流水号位数 = 0;
    QString 文件编号;
    bool 审批文件 = false;
    QString 流程类型;
};

// One name of the drafting box's tree: key ID + " CK", text 文件名称(流程类型).
struct DocumentNameNode {
    qint64 id = 0;
    QString key;
    QString text;
    QString tag;                 // 文件编号 (empty when the column is)
    DocumentNameRecord record;
};

struct DocumentTypeNode {
    QString key;                 // id + " K"
    QString text;                // 类型名称
    QString tag;                 // 类型编号
    QList<DocumentNameNode> names;
};

// The type and name tree of a drafter's department.
struct DocumentNameTree {
    QList<DocumentTypeNode> types;
    bool customOffered = false;  // the "自定义" / "自定义文件" entry
    QStringList skipped;         // names left out: they have no numbering rule
};

inline const QString customTypeText = QStringLiteral("自定义");
inline const QString customNameText = QStringLiteral("自定义文件");
// The record of the custom document.
DocumentNameRecord customNameRecord();

struct DraftDepartment {
    QString 职能部门编号;
    QString 职能部门名称;
    QString 简称;
};

struct DraftPost {
    QString 岗位代号;
    QString 岗位名称;
};

struct Seal {
    qint64 id = 0;
    QString 名称;
};

// A body template of a document name; 模板文件类型 "HTML" (exactly) is an
// HTML page, anything else rich text.
struct BodyTemplate {
    qint64 id = 0;
    QString 模板标题;
    QString 模板文件类型;
    QString 模板内容;
    bool isHtml() const { return 模板文件类型 == QStringLiteral("HTML"); }
};

struct TemplatePicture {
    QString imageName;
    QByteArray image;
};

// What writing a template page did: the page file, and the picture names
// (and a title) that were not plain paths under HTMLTemplate and so were
// left out.
struct WrittenTemplate {
    QString pageFile;
    QStringList refused;
};

// The drafting box's modes of opening a stored document.
enum class OpenMode { Draft, Linked, Redraft, Forward, Other };

// The window's Tag: mode word "|" document id.
struct DraftOpenTag {
    OpenMode mode = OpenMode::Other;
    QString word;
    qint64 id = 0;
};
// Reads a non-empty Tag; a Tag without "|" or with an id that is not a whole
// number is refused (RuleError).
DraftOpenTag parseDraftOpenTag(const QString& tag);
QString draftOpenTag(OpenMode mode, qint64 id);

// A stored document as the drafting box reopens it.
struct StoredDraft {
    qint64 UniqueID = 0;
    QString 编号;
    QString 文件类型;
    QString 文件标题;
    QString 文件内容;
    QString 文件修改内容;
    bool has修改内容 = false;
    QString 流转类型;
    QString 模板类型;            // "RTF", empty (Null) or "HTML"
    QString 紧急程度;
    bool 审批文件 = false;
    bool 允许修改 = false;
    QString 印章名称;
    QString 部门;
    QString 岗位;
    QString 拟稿人;              // staff number of the drafter
    QDate 拟稿日期;
    QDate 到期日期;
    QDateTime 发送日期;
    QString 收件岗位;
    std::optional<qint64> 关联文件ID;
    bool isRichText() const { return 模板类型.isEmpty() || 模板类型 == QStringLiteral("RTF"); }
    // The body an HTML document is drafted from: the filled body when there is one.
    QString htmlBody() const { return has修改内容 ? 文件修改内容 : 文件内容; }
};

struct DraftAttachment {
    qint64 UniqueID = 0;
    QString 附件标题;
    QString 扩展名;
    qint64 size = 0;
};

// The drafting box's reads: the type and name tree, urgency levels, the
// drafter's departments and posts, seals, English names, body templates and
// their pictures, stored documents with their attachments, and what putting
// the placeholders back into a re-drafted body needs. Every function throws
// DbError on a failing statement.
class DraftService {
public:
    DraftService(platform::Db& db, const platform::AppPaths& paths) : db_(db), paths_(paths) {}

    // The types in use with the names offered to the department (common ones
    // and those listed for it); the custom entry unless SystemSetup
    // "自定义文件" is "否".
    DocumentNameTree documentNames(const QString& 部门编号) const;
    // The urgency levels in 序 order.
    QStringList urgencyLevels() const;
    // The departments of the user's current posts, in the database's order.
    QList<DraftDepartment> departments(const QString& 工号) const;
    // The user's current posts in a department.
    QList<DraftPost> posts(const QString& 工号, const QString& 部门编号) const;
    // The seals in use, by name.
    QList<Seal> seals() const;
    // 员工档案.英文名 of a staff number; empty when none.
    QString englishName(const QString& 工号) const;

    // The first body template of document name `nameId`; none when it has none.
    std::optional<BodyTemplate> bodyTemplate(qint64 nameId) const;
    QList<TemplatePicture> templatePictures(qint64 templateId) const;
    // Writes an HTML template's page and pictures under HTMLTemplate (which,
    // with fileimg, is created when missing). The page is named after the
    // template's title, prefixed with the template's id so that two templates
    // of one title keep their own pages. A title or picture name that is not
    // a plain relative path is not used: the page then gets the id alone as
    // its name, a picture is left out; both are listed in `refused`. A
    // picture of fewer than 8 bytes writes no file. Throws AppError when a
    // file cannot be written.
    WrittenTemplate writeTemplate(const BodyTemplate& t) const;
    // Writes a page under HTMLTemplate (replacing it) and returns its path;
    // `name` must be a plain file name of the client's own choosing.
    QString writePage(const QString& name, const QString& html) const;
    // The page of a draft, "草稿" + its number + ".Html", written by
    // writePage under a name made safe (platform::safeFileName): a number
    // holding a path, a device's name or too many characters never takes the
    // page out of the folder or away from a file.
    QString writeDraftPage(const QString& number, const QString& html) const;

    std::optional<StoredDraft> storedDraft(qint64 UniqueID) const;
    QList<DraftAttachment> attachments(qint64 UniqueID) const;

    // The values a sent body was filled with, for putting its placeholders
    // back: the drafter, department and post of the stored document, its
    // dates, urgency, attachment count and the recipient who held the post
    // on the send date.
    BodyRestoreValues restoreValues(const StoredDraft& d) const;
    // 恢复初始状态: the body of a re-draft with the number and the filled
    // values back as placeholders.
    QString restoreBody(const StoredDraft& d) const;

    // The picture rows of document fileId replaced by the pictures its HTML
    // body names (each IMG's src, in page order), read from under
    // HTMLTemplate; one transaction. A name that is not a plain relative path
    // is not stored (refused). A file that cannot be read (the desk empties
    // the folder when it closes) keeps the bytes stored under its name for
    // fileId, or else for `draftedFrom` (the document a re-draft was made
    // from; 0 for none); with no stored bytes either, its row is stored
    // without bytes (missing).
    struct PictureSave {
        int stored = 0;
        QStringList refused;
        QStringList missing;
    };
    PictureSave saveBodyPictures(qint64 fileId, const QString& body, qint64 draftedFrom = 0);
    // A forwarding draft's pictures: the rows of the forwarded document
    // (by its UniqueID) copied to fileId, replacing what fileId had, so that
    // saving the draft again does not add them twice. Returns the count.
    int copyForwardedPictures(qint64 fileId, qint64 forwardedId);

private:
    // The first bytes stored under a picture's name for the first of the
    // documents that has them; none when no document has.
    std::optional<QByteArray> storedPicture(const QString& name, const QList<qint64>& documents) const;

    platform::Db& db_;
    const platform::AppPaths& paths_;
};

namespace texts {
inline const QString draftTagInvalid = QStringLiteral("打开文件的参数“%1”无效。");
inline const QString nameWithoutRule = QStringLiteral("文件名称“%1”没有编码规则，未列出。");
inline const QString pictureNameRefused = QStringLiteral("模板图片名称“%1”不是HTMLTemplate下的相对路径，已跳过。");
inline const QString bodyPictureRefused = QStringLiteral("正文图片“%1”不是HTMLTemplate下的相对路径，未保存。");
inline const QString bodyPictureMissing = QStringLiteral("正文图片“%1”无法读取，也没有保存过的图像，该图片未能保存。");
inline const QString templateTitleRefused = QStringLiteral("模板标题“%1”不是HTMLTemplate下的相对路径，已改用模板编号作文件名。");
}

} // namespace documents
