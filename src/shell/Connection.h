#pragma once

#include "platform/db/Schema.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {
class Db;
class SettingsStore;
struct ConnectionSettings;
}

namespace shell {

class Session;

// The database settings of the per-user settings store.
struct DbConfig {
    QString server;    // DBConfig/Svr: empty means the embedded database
    QString user;      // DBConfig/UID
    QString password;  // DBConfig/PWD
    QString database;  // DBConfig/DBname
    QString driver;    // DBConfig/Driver: the ODBC driver that reaches the server
};
DbConfig readDbConfig(const platform::SettingsStore& settings);
// The ODBC driver used when the settings name none.
QString defaultOdbcDriver();

// How the shared connection is opened for these values: the company's SQL
// Server through ODBC, or the embedded database file when no server is named.
platform::ConnectionSettings connectionSettings(Session& session, const QString& userId,
                                                const QString& password, const QString& database,
                                                const QString& server);

// Replaces the shared connection by a new, opened one. On failure shows
// "错误信息：" + the driver's message (title "信息文本") and returns false.
// An older embedded file's upgrade runs through `upgrading` when given.
bool OpenConnection(Session& session, const QString& userId, const QString& password,
                    const QString& database, const QString& server,
                    const platform::UpgradeRunner& upgrading = {});

// The server's date (midnight) and date-and-time; the zero date when the
// server gives no answer. Failures are shown here and answer the zero date.
QDate GetServerDate(Session& session);
QDateTime GetServerNow(Session& session);
// The zero date of the old runtime: 1899-12-30.
QDateTime zeroDate();

// The posts for which the holder of one of `posts` also acts today by a
// delegation of the given kind ("Quenlor", "报销单审批", ...), in the
// server's order, repeats kept. Throws DbError.
QStringList GetDelegatedPosts(Session& session, const QString& delegationType, const QStringList& posts);
// The same, for the delegations whose period holds `moment` (start included,
// end excluded). Throws DbError.
QStringList delegatedPostsAt(platform::Db& db, const QDateTime& moment, const QString& delegationType,
                             const QStringList& posts);

// Loads the hand cursor into the session.
void LoadHandCursor(Session& session);

} // namespace shell
