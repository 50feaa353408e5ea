#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Clock;
class Db;
class Row;
}
namespace shell {
struct CurrentUser;
}

namespace documents {

// The keeper's answer to a seal step.
struct SealAnswer {
    qint64 documentId = 0;
    bool agree = false;
    QString reply;        // the keeper's text: the reply, and the reason of a refusal
    QString shownBody;    // the HTML body the viewer shows; empty: the stored body is stamped
    QStringList posts;    // the posts the keeper acts for; the seal step must wait at one
};

// The keeper's answer to the seal step of a document that needs a seal,
// with the stamp on the body. (Finding the seal's keeper and delivering his
// step belong to the delivery rows.)
class SealService {
public:
    SealService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock);

    // Carries out the keeper's answer in one transaction (joining the
    // caller's, as the approval actions call it inside theirs): the seal
    // rows are answered only while one waits at the keeper's posts
    // (RuleError otherwise, nothing written).
    // Agreeing stamps the body (a rich-text body turned into HTML first) and
    // stores the seal's picture (named by its 编号, the bytes of its 文件); a
    // notice or announcement then goes on to its route (all steps at once
    // for "单级", else every row of the first step), any other document ends
    // agreed. Refusing ends the document refused, its body unchanged.
    void answer(const SealAnswer& answer);
    // What stops the keeper's agreement before he answers: the message of a
    // seal whose number cannot name the picture stamped on this body.
    std::optional<QString> stampRefusal(qint64 documentId, const QString& shownBody);

private:
    // The body the agreement stamps: a rich-text body as HTML, else the one
    // the viewer shows, else (an empty view) the stored one.
    static QString bodyToStamp(const platform::Row& document, const QString& shownBody);

    platform::Db& db_;
    const shell::CurrentUser& user_;
    platform::Clock& clock_;
};

namespace texts {
inline const QString sealStepAnswered = QStringLiteral("这个盖章环节已经处理过了，请刷新办公桌。");
inline const QString documentGone = QStringLiteral("文件已不存在。");
}

} // namespace documents
