#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Db;
}
namespace shell {
class Session;
}

namespace documents {

// A seal in use and the post that keeps it.
struct SealKeeper {
    qint64 sealId = 0;
    QString department;   // the keeper post's department (职能部门代号)
    QString post;         // the keeper's post (岗位编号)
};

// The keeper's answer to a seal step.
struct SealAnswer {
    qint64 documentId = 0;
    bool agree = false;
    QString reply;        // the keeper's text: the reply, and the reason of a refusal
    QString shownBody;    // the HTML body the viewer shows; empty: the stored body is stamped
    QStringList posts;    // the posts the keeper acts for; the seal step must wait at one
};

// The seal steps of documents that need a seal: finding the seal and its
// keeper, delivering the keeper's step, and carrying out the keeper's answer
// with the stamp on the body.
class SealService {
public:
    SealService(platform::Db& db, shell::Session& session);

    // The seal of that name still in use; nothing when there is none.
    std::optional<SealKeeper> findSeal(const QString& sealName);
    // Delivers the keeper's step (盖章环节 1, 顺序 -1). Joins the caller's
    // transaction, so the step lands with the rest of the caller's action.
    void deliverSealStep(qint64 documentId, const SealKeeper& keeper);

    // The picture name a seal is stamped under: its id, three digits at least.
    static QString sealNumber(qint64 sealId);

    // Carries out the keeper's answer in one transaction: the seal rows are
    // answered only while one waits at the keeper's posts (RuleError
    // otherwise, nothing written).
    // Agreeing stamps the body (a rich-text body turned into HTML first) and
    // stores the seal's picture; a notice or announcement then goes on to its
    // route (all steps at once for "单级", else the first), any other document
    // ends agreed. Refusing ends the document refused, its body unchanged.
    void answer(const SealAnswer& answer);

private:
    platform::Db& db_;
    shell::Session& session_;
};

namespace texts {
inline const QString sealStepAnswered = QStringLiteral("这个盖章环节已经处理过了，请刷新办公桌。");
inline const QString documentGone = QStringLiteral("文件已不存在。");
}

} // namespace documents
