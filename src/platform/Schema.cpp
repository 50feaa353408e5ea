#include "platform/Schema.h"

#include "platform/AppError.h"
#include "platform/Db.h"
#include "platform/Transaction.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

QString resourceText(const QString& name)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(errnum::generic, u"缺少数据库脚本 "_s + name);
    return QString::fromUtf8(f.readAll());
}

// A number that changes whenever the schema script does; the embedded file
// keeps the number of the script it was last brought up to date with.
int schemaStamp()
{
    static const int stamp = int(qHash(resourceText(u":/sql/schema.sql"_s)) & 0x7fffffff) | 1;
    return stamp;
}

void stampEmbeddedSchema(Db& db)
{
    db.exec(u"PRAGMA user_version = %1"_s.arg(schemaStamp()));
}

} // namespace

void createSchema(Db& db)
{
    db.executeScript(resourceText(u":/sql/schema.sql"_s));
}

void loadDemoData(Db& db)
{
    db.executeScript(resourceText(u":/sql/demo.sql"_s));
}

void openEmbeddedDatabase(Db& db, const QString& path, int timeoutSeconds)
{
    const bool existed = QFileInfo::exists(path) && QFileInfo(path).size() > 0;
    ConnectionSettings s;
    s.engine = Engine::Sqlite;
    s.sqlitePath = path;
    s.timeoutSeconds = timeoutSeconds;
    db.open(s);
    if (existed) {
        // A file made by an earlier version gets the tables added since.
        if (db.scalar(u"PRAGMA user_version"_s).toInt() == schemaStamp())
            return;
        Transaction tx(db);
        createSchema(db);
        stampEmbeddedSchema(db);
        tx.commit();
        return;
    }
    try {
        Transaction tx(db);
        createSchema(db);
        loadDemoData(db);
        stampEmbeddedSchema(db);
        tx.commit();
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
}

} // namespace platform
