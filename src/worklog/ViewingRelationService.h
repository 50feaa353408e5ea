#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Db;
}

namespace worklog {

// A post whose logs a viewer may read, as the relations grid lists it.
struct ViewedPost {
    QString departmentCode;
    QString departmentName;
    QString postCode;
    QString postName;
    QString holderName;
};

// Who may read whose work logs: each viewer (a post and its holder) has a set
// of viewed posts, always replaced as a whole.
class ViewingRelationService {
public:
    explicit ViewingRelationService(platform::Db& db);

    // The staff number of a post's holder; empty for a vacant post.
    QString holderOf(const QString& postCode);
    QList<ViewedPost> relations(const QString& viewerPost, const QString& viewerCode);
    // Replaces the viewer's relations by the given posts, in one transaction;
    // each viewed post's holder is read from the post.
    void save(const QString& viewerPost, const QString& viewerCode, const QStringList& viewedPosts);

private:
    platform::Db& db_;
};

} // namespace worklog
