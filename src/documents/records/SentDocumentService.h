#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include <optional>

namespace platform {
class AppError;
class AppPaths;
class Db;
}

namespace documents {

// One document as the sent-document view shows it.
struct SentDocument {
    QString heading;         // 类型名称 "-" 文件名称
    QString 编号;
    QString 紧急程度;
    QString 文件标题;
    QString 模板类型;
    QString 文件内容;
    QString 拟稿人姓名;
    QDate 拟稿日期;
    QDateTime 发送日期;
    QString 部门名称;
    QString 岗位名称;
    QDate 到期日期;           // invalid: none
    QString 流转类型;         // the planned form: "单级" parallel, else step by step
    bool isHtml() const { return 模板类型 == QStringLiteral("HTML"); }
};

// One delivery row of the route with the post's current holder (empty when
// the post is vacant).
struct SentRouteStep {
    qint64 UniqueID = 0;
    int 顺序 = 0;
    QString 部门名称;
    QString 岗位名称;
    QString 姓名;
    QDateTime 回复日期;       // invalid: not answered
    QString 回复内容;
    bool 已查阅 = false;
};

// The route as text, its kind and state word, and the answered steps.
struct SentRouteText {
    QString kind;             // "单级流转" / "多级流转"
    QString state;            // "处理结束", "尚未全部查阅或回复", "流转结束", "流转中"
    QString path;             // the lines, ending in "结束"
    bool centred = false;
    struct Answer {
        QString entry;
        QString reply;
        qint64 UniqueID = 0;
    };
    QList<Answer> answers;
};
// Builds the route text; `parallel` is the planned form of the route.
SentRouteText sentRouteText(const QList<SentRouteStep>& steps, bool parallel);

struct SentAttachment {
    qint64 UniqueID = 0;
    QString 附件标题;
};

// The sent-document view's reads, and the body pictures it writes.
class SentDocumentService {
public:
    SentDocumentService(platform::Db& db, const platform::AppPaths& paths) : db_(db), paths_(paths) {}

    std::optional<SentDocument> document(qint64 id) const;
    QList<SentRouteStep> route(qint64 id) const;
    QList<SentAttachment> attachments(qint64 id) const;
    // An attachment's file name (title.extension) and content; none when the
    // row is missing or has no content.
    struct StoredFile {
        QString name;
        QByteArray content;
    };
    std::optional<StoredFile> attachment(qint64 UniqueID) const;
    // Writes the document's body pictures under HTMLTemplate by their names
    // (names that are not plain paths there, and pictures under 8 bytes, are
    // skipped) and answers the files it created, which were not there before.
    // A picture that cannot be written is handed to `cannotWrite` and the
    // others are written all the same.
    QStringList writePictures(qint64 id, const std::function<void(const platform::AppError&)>& cannotWrite) const;

private:
    platform::Db& db_;
    const platform::AppPaths& paths_;
};

// The urgency words of the codes 1 to 3.
QString Str紧急程度(int code);

} // namespace documents
