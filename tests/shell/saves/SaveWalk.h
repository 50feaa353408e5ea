#pragma once

#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "shell/Session.h"
#include "support/TestDb.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The two-station walks of the write paths: what each walk is given and
// what it is made of.
namespace saves {

using namespace Qt::StringLiterals;

// Two stations of one user on one file: `there` saves first, `here` then
// saves on what it read before `there` saved.
struct TwoStations {
    testing::TestDb& fixture;
    shell::Session& here;
    std::unique_ptr<shell::Session> there;

    explicit TwoStations(testing::TestDb& f) : fixture(f), here(f.session()), there(f.otherStation()) {}

    // Both stations as one user at one department and post.
    void login(const QString& code, const QString& name, const QString& dept, const QString& post,
               const QString& category = QString())
    {
        auto& u = here.user;
        u = {};
        u.CurrentUserCode = code;
        u.CurrentUserName = name;
        u.CurrentDeptCode = dept;
        u.CurrentPostCode = post;
        u.CurrentDeptCategoryCode = category;
        there->user = u;
    }
    platform::Db& db() { return here.db(); }
    // The first column of a query's rows, read apart from the client.
    QStringList stored(const QString& sql) { return fixture.directly(sql); }
};

// The words of the refusal `act` meets; empty when it goes through.
inline QString refusal(const std::function<void()>& act)
{
    try {
        act();
    } catch (const platform::RuleError& e) {
        return e.description();
    }
    return QString();
}

// What a second station's stale save meets: the word every guard on what was
// read gives.
inline QString changed() { return platform::changedByAnotherStation(); }

// One walk: the entries of the table of write paths it walks ("<file> |
// <function>"), and the walk itself, which fails where a station's work is
// lost.
struct SaveWalk {
    QString name;
    QStringList paths;
    std::function<void(TwoStations&)> walk;
};

} // namespace saves
