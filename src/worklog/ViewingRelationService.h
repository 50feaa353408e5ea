#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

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
    // A saved row's 被查看人岗位代号 and 被查看人工号 as read.
    QVariant storedPost;
    QVariant storedHolder;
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
    // in one transaction: the rows the window listed (savedEntries) go while
    // they are as listed; a listed row gone or a row the window never listed
    // refuses the save (platform::changedByAnotherStation()), nothing written.
    void save(const QString& viewerPost, const QString& viewerCode, const QList<ViewedEntry>& viewed,
              const QList<ViewedEntry>& listed);

private:
    platform::Db& db_;
};

} // namespace worklog
