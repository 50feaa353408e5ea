#pragma once

#include "documents/shared/DeskState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace platform {
class Clock;
class Db;
class Row;
}

namespace documents {

// The four desk lists of one refresh.
struct DeskLists {
    QList<DocumentRow> notices;
    QList<DocumentRow> announcements;
    QList<DocumentRow> approvals;
    QList<DocumentRow> circulations;
};

// What the desk reads: the delivery rows waiting at the user's posts, with
// the live notices and announcements. Takes lists of post codes, which it
// binds one value each; an empty list reads nothing.
class DeskService {
public:
    DeskService(platform::Db& db, platform::Clock& clock);

    // The posts the user acts for: every post he is recorded as holding, in
    // the database's order, then the posts delegated to them for documents
    // ("Quenlor") today. Repeats are kept. A user who holds none (the
    // superuser among them) gets an empty list.
    QStringList myPosts(const QString& userCode);
    // Its two halves: the posts the user holds, and those delegated to them.
    QStringList ownPosts(const QString& userCode);
    QStringList delegatedPosts(const QStringList& ownPosts);

    // The whole desk in one statement: every pending delivery row at the
    // posts, and the answered rows of notices and announcements that have
    // not expired (seal steps excepted), in the sort's order or by delivery
    // time. Each row lands in one list: notice over announcement over
    // approval over circulation.
    DeskLists desk(const QStringList& posts, const std::optional<DeskSort>& sort = {});
    // The notices alone, and the announcements that are no notices, by
    // delivery time, as the desk would list them.
    QList<DocumentRow> notices(const QStringList& posts);
    QList<DocumentRow> announcements(const QStringList& posts);

    QList<UrgencyLevel> urgencyLevels();

    // Which rows a statement reads.
    enum class Scope { Desk, Notices, Announcements };
    // The statement and its values for `postCount` posts (bound first, in
    // order) and today's date (bound last); shown for the benchmark, which
    // runs the very same text.
    static QString statement(Scope scope, int postCount, const std::optional<DeskSort>& sort);
    QVariantList values(const QStringList& posts) const;
    static DocumentRow rowFrom(const platform::Row& row);

private:
    QList<DocumentRow> read(Scope scope, const QStringList& posts, const std::optional<DeskSort>& sort);

    platform::Db& db_;
    platform::Clock& clock_;
};

// The column a grid heading of the desk lists sorts by; none for a heading
// that is not one of the lists' sortable columns.
std::optional<DeskSortColumn> sortColumnForHeading(const QString& heading);

// The list a row belongs to: notice over announcement over approval over circulation.
DeskList deskListOf(const DocumentRow& row);

} // namespace documents
