#pragma once

// What the tests of the client's Db share: a file of our schema alone, and
// 测试表, the table their cases write to, made afresh for each case and
// dropped after it with the log its triggers fill (when a case made them).

#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QObject>
#include <QStringList>

class DbFixture : public QObject {
protected:
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    platform::Db& db() { return fixture_.db(); }

    // The first column of the query's rows, read from the file through
    // SQLite's own library rather than through the client's Db (which alone
    // knows the server's collation: compare no text column here).
    QStringList directly(const QString& sql) { return fixture_.directly(sql); }

    void initTestCase() { qInfo().noquote() << "engine:" << fixture_.engineName(); }

    void init()
    {
        using namespace Qt::StringLiterals;
        fixture_.reset();
        db().executeScript(u"CREATE TABLE 测试表 (编号 INT IDENTITY(1,1) PRIMARY KEY, 名称 NVARCHAR(20),"
                           " 日期 DATETIME, 标志 BIT, 金额 DECIMAL(18,2), 内容 VARBINARY(MAX))"_s);
    }
    void cleanup()
    {
        using namespace Qt::StringLiterals;
        db().exec(u"DROP TABLE 测试表"_s);   // its triggers go with it
        db().exec(fixture_.onServer() ? u"IF OBJECT_ID(N'测试日志', N'U') IS NOT NULL DROP TABLE 测试日志"_s
                                      : u"DROP TABLE IF EXISTS 测试日志"_s);
    }
};
