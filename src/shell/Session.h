#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/db/Db.h"
#include "platform/Services.h"

#include <QCursor>
#include <QString>
#include <QStringList>

namespace shell {

// Who is logged in, at which post. Assigned only by the login; everything
// else reads it. In this order the fields are also the ten fields of the
// launcher's command line and of a post choice.
struct CurrentUser {
    QString CurrentUserCode;          // 工号; "超级用户" for the built-in superuser
    QString CurrentUserName;          // 姓名
    QString CurrentDeptCode;          // 职能部门编号
    QString CurrentDeptName;          // 职能部门名称
    QString CurrentPostCode;          // 岗位代号; empty for the superuser
    QString CurrentPostName;          // 岗位名称
    QString CurrentDeptCategoryCode;  // 部门类别代号
    QString CurrentDeptCategoryName;  // 部门类别名称
    QString CurrentPostCategoryCode;  // 岗位类别编号
    QString CurrentPostCategoryName;  // 岗位类别名称

    static constexpr int fieldCount = 10;
    QStringList fields() const;
    // The first ten of fields, as they are; missing ones stay empty.
    static CurrentUser fromFields(const QStringList& fields);
    // Each field without its leading and trailing blanks.
    CurrentUser trimmed() const;
    bool isEmpty() const { return fields().join(QString()).isEmpty(); }
    bool operator==(const CurrentUser&) const = default;
};

// The user code of the built-in superuser.
QString superUserCode();

// The client's run-time state for one running client: the shared database
// connection, the current-user record, the organisation's names, the launch
// command line and the hand cursor, with the platform services every window
// uses. Created once by main and handed to every window and service.
class Session {
public:
    explicit Session(const platform::Services& services);

    // The shared connection (replaced, not re-created, by OpenConnection).
    platform::Db& DbConnection() { return db_; }
    platform::Db& db() { return db_; }
    // The text the shared connection was opened with (never the password).
    const QString& DbConnectionString() const { return db_.connectionString(); }

    CurrentUser user;
    QString OrganisationName;
    QString OrganisationNameEnglish;
    QString LaunchCommandLine;
    QCursor HandCursor;

    platform::MessageService& messages() { return services_.messages; }
    platform::SettingsStore& settings() { return services_.settings; }
    // Only an administrator can change these (the superuser's pair).
    const platform::MachineSettings& machineSettings() const { return services_.machineSettings; }
    platform::AppPaths& paths() { return services_.paths; }
    platform::Clock& clock() { return services_.clock; }
    platform::ShellService& shell() { return services_.shell; }
    platform::Printer& printer() { return services_.printer; }
    platform::FileDialogService& fileDialogs() { return services_.fileDialogs; }
    // Creates the views that show HTML bodies.
    platform::BodyViewFactory& bodyViews() { return services_.bodyViews; }
    platform::WindowRegistry& windows() { return windows_; }

private:
    platform::Services services_;
    platform::Db db_;
    platform::WindowRegistry windows_;
};

} // namespace shell
