#pragma once

#include "shell/Session.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Db;
class MachineSettings;
}

namespace shell {

// Why the launcher's command line was not taken; the login dialog follows.
namespace texts {
QString launchLineIncomplete(qsizetype fieldCount);
QString launcherUserRefused(const CurrentUser& user);
// `field` is the field's name ("姓名", "部门类别代号", ...); what the
// database holds in it is not told to whoever wrote the line.
QString launcherFieldDisagrees(const QString& field);
} // namespace texts

// One line of the post list: the ten fields that become the current-user
// record when the post is chosen, and whether it is the user's main post.
struct PostChoice {
    CurrentUser fields;
    bool mainPost = false;
    // "<department> <post>(主要)" or "(兼职)"
    QString listText() const;
};

// The login's checks against the organisation tables. No widgets here.
class LoginService {
public:
    LoginService(platform::Db& db, const platform::MachineSettings& machine);

    // The built-in superuser's pair, compared exactly (case and blanks count).
    // The pair is this machine's (section "Login", keys "SuperUser" and
    // "SuperPassword"), by default the one the company has always used; an
    // empty "SuperUser" there turns the superuser off.
    bool isSuperUser(const QString& name, const QString& password) const;
    // The staff number as typed, the password without its leading and
    // trailing blanks (and nothing else: a tab or a full-width space counts).
    bool checkPassword(const QString& name, const QString& password) const;
    // The current posts of an employee who has not left, in the server's
    // order. The staff number of each is the database's, as it is spelt
    // there: the name typed may differ from it in letter case or trailing
    // blanks, which the comparison passes over.
    QList<PostChoice> posts(const QString& name) const;
    // The current-user record for the launcher's ten fields, as the dialog
    // would fill it for that post: every field the database's, the staff
    // number as well (without blanks around them, as a chosen post's).
    // Throws RuleError when the fields name no post the employee (still
    // employed) now holds in that department (texts::launcherUserRefused),
    // or when any other field, blanks around it aside, is not the
    // database's (texts::launcherFieldDisagrees): the line's word is never
    // taken for what the database says.
    CurrentUser launcherUser(const CurrentUser& line) const;

    // The launcher's line: ten or more comma-separated fields, kept as they
    // are (an eleventh and later are ignored); fewer is no launch.
    static std::optional<CurrentUser> parseLaunchLine(const QString& line);

private:
    platform::Db& db_;
    const platform::MachineSettings& machine_;
};

} // namespace shell
