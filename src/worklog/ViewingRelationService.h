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

// One saved relation row of a viewer: the viewed post and its holder as
// written, with the post's department when the post is still on record.
struct ViewedEntry {
    QString postCode;
    QString holderCode;
    QString departmentCode;
    bool operator==(const ViewedEntry&) const = default;
};

// Who may read whose work logs: each viewer (a post and its holder) has a set
// of viewed posts, always replaced as a whole.
class ViewingRelationService {
public:
    explicit ViewingRelationService(platform::Db& db);

    // The staff number of a post's holder; empty for a vacant post.
    QString holderOf(const QString& postCode);
    QList<ViewedPost> relations(const QString& viewerPost, const QString& viewerCode);
    // The viewer's rows as saved, vacant and ended posts included.
    QList<ViewedEntry> savedEntries(const QString& viewerPost, const QString& viewerCode);
    // Replaces the viewer's relations by the given entries (post and holder),
    // in one transaction.
    void save(const QString& viewerPost, const QString& viewerCode, const QList<ViewedEntry>& viewed);

private:
    platform::Db& db_;
};

} // namespace worklog
