#pragma once

#include <QString>

namespace platform {

class Db;

// Creates our tables on an empty database (SQL Server test servers, or the
// embedded file). The company's real database already has them.
void createSchema(Db& db);
// Fills a new database with the demo organisation.
void loadDemoData(Db& db);
// Opens the embedded database file, creating it with the schema and the demo
// organisation when it does not exist yet; an existing file gets the tables
// and indexes it lacks. Throws DbError.
void openEmbeddedDatabase(Db& db, const QString& path, int timeoutSeconds = 30);

} // namespace platform
