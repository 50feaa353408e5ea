/*
 * Turns stored settings or login values into connection parameters, opens the session's database
 * handle with them, and runs small queries through that handle. An empty server name decides for
 * the embedded file, and that choice then steers how OpenConnection opens it. The queries use the
 * session's handle as it stands, so OpenConnection has to succeed first. Opening and the two clock
 * queries report their own failures, while the delegation queries let errors through to the
 * caller.
 */
#include "shell/Connection.h"

#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "platform/db/Schema.h"
#include "platform/core/Settings.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;
using platform::Db;

namespace shell {

DbConfig readDbConfig(const platform::SettingsStore& settings)
{
    const QString section = u"DBConfig"_s;
    // The braces fill DbConfig by position, so these reads must keep the order of its fields. Only
    // the driver has a fallback here.
    return {settings.value(section, u"Svr"_s), settings.value(section, u"UID"_s),
            settings.value(section, u"PWD"_s), settings.value(section, u"DBname"_s),
            settings.value(section, u"Driver"_s, defaultOdbcDriver())};
}

QString defaultOdbcDriver()
{
#ifdef Q_OS_WIN
    return u"SQL Server"_s;
#else
    return u"FreeTDS"_s;
#endif
}

platform::ConnectionSettings connectionSettings(Session& session, const QString& userId,
                                                const QString& password, const QString& database,
                                                const QString& server)
{
    platform::ConnectionSettings s;
    s.timeoutSeconds = 30;
    // For the embedded file, user, password and database are ignored; only the path and the
    // timeout count.
    if (server.isEmpty()) {
        s.engine = platform::Engine::Sqlite;
        s.sqlitePath = session.paths().embeddedDatabase();
        return s;
    }
    s.engine = platform::Engine::SqlServer;
    // The driver is read from the settings even when the caller supplies all the other values
    // itself.
    s.odbcDriver = readDbConfig(session.settings()).driver;
    s.server = server;
    s.database = database;
    s.user = userId;
    s.password = password;
    return s;
}

bool OpenConnection(Session& session, const QString& userId, const QString& password,
                    const QString& database, const QString& server, const platform::UpgradeRunner& upgrading)
{
    const platform::ConnectionSettings s = connectionSettings(session, userId, password, database, server);
    return platform::ErrorReport(session.messages(), nullptr,
                                 platform::ErrorLook(platform::ErrorForm::Description, u"信息文本"_s).precededBy(u"错误信息："_s))
        .run([&] {
            // Only the embedded file is opened with today's date and the upgrade runner; for a
            // server, `upgrading` has no effect.
            if (s.engine == platform::Engine::Sqlite)
                platform::openEmbeddedDatabase(session.db(), s.sqlitePath, session.clock().today(), s.timeoutSeconds,
                                               upgrading);
            else
                session.db().open(s);
        });
}

QDateTime zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDate GetServerDate(Session& session)
{
    return platform::ErrorReport(session.messages(), nullptr, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s))
        .value([&] {
            const auto row = session.db().first(u"SELECT getdate() AS 系统时间"_s);
            // An answer without a row is no error, so it is handled here; value_or below covers
            // the query that failed.
            if (!row)
                return zeroDate().date();
            return row->dateTime(u"系统时间"_s).date();
        })
        .value_or(zeroDate().date());
}

QDateTime GetServerNow(Session& session)
{
    return platform::ErrorReport(session.messages(), nullptr)
        .value([&] {
            const auto row = session.db().first(u"SELECT getdate() AS curDate"_s);
            if (!row)
                return zeroDate();
            return row->dateTime(u"curDate"_s);
        })
        .value_or(zeroDate());
}

QStringList GetDelegatedPosts(Session& session, const QString& delegationType, const QStringList& posts)
{
    // The moment is today's midnight by the session's clock, not the server's. A delegation ending
    // on 10 May at 00:00 no longer counts on 10 May, while one starting then does.
    return delegatedPostsAt(session.db(), session.clock().today().startOfDay(), delegationType, posts);
}

QStringList delegatedPostsAt(platform::Db& db, const QDateTime& moment, const QString& delegationType,
                             const QStringList& posts)
{
    // Without posts the statement would end in "IN ()", which SQL Server rejects.
    if (posts.isEmpty())
        return {};
    // The values follow the question marks in order: the moment for both date tests, the type,
    // then the posts. Two posts make five values.
    QVariantList values{moment, moment, delegationType};
    for (const QString& post : posts)
        values.append(post);
    const platform::Rows rows = db.query(
        u"SELECT 岗位 FROM 权限委托设置"
        " WHERE 委托开始日期 <= ? AND 委托结束日期 > ? AND 委托类型 = ?"
        " AND 受委托岗位 IN ("_s + platform::boundMarks(posts.size()) + u")"_s,
        values);
    QStringList result;
    for (const platform::Row& r : rows)
        result.append(r.text(u"岗位"_s));
    return result;
}

void LoadHandCursor(Session& session)
{
    session.HandCursor = platform::handCursor();
}

} // namespace shell
