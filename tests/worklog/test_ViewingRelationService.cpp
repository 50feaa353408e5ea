#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "support/TestDb.h"
#include "worklog/ViewingRelationService.h"

#include <QTest>

using namespace Qt::StringLiterals;
using worklog::ViewedEntry;
using worklog::ViewingRelationService;

// The viewing relations of one viewer saved from two stations, read back
// through SQLite's own library.
class TestViewingRelationService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    QStringList stored()
    {
        return fixture_.directly(u"SELECT 被查看人岗位代号 || '|' || IFNULL(被查看人工号, '-') FROM 工作日志查看关系"
                                 " WHERE 查看人岗位代号 = 'GW001' COLLATE BINARY ORDER BY 1"_s);
    }
    static ViewedEntry entry(const QString& post, const QString& holder) { return {post, holder, {}, {}, {}}; }

private slots:
    void init()
    {
        fixture_.reset();
        for (const auto& [post, holder] : {std::pair{u"GW002"_s, u"0002"_s}, {u"GW003"_s, u"0003"_s}})
            fixture_.db().exec(u"INSERT INTO 工作日志查看关系 (查看人岗位代号, 查看人工号, 被查看人岗位代号, 被查看人工号)"
                               " VALUES ('GW001', '0001', ?, ?)"_s,
                               {post, holder});
    }

    // The viewer's relations open at two stations. The first saves while the
    // second waits for its transaction; the second's save, which would remove
    // a relation the first added or one the first removed already, is then
    // refused and stores nothing. Saved over what it listed, a row listed
    // twice or without its holder included, the save goes through.
    void relationsChangedAtAnotherStation_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("refused");
        QTest::newRow("one added") << u"add"_s << true;
        QTest::newRow("one removed") << u"remove"_s << true;
        QTest::newRow("nothing meanwhile, a row twice and one without holder") << u"none"_s << false;
    }
    void relationsChangedAtAnotherStation()
    {
        QFETCH(QString, first);
        QFETCH(bool, refused);
        if (first == u"none"_s)
            fixture_.db().exec(u"INSERT INTO 工作日志查看关系 (查看人岗位代号, 查看人工号, 被查看人岗位代号, 被查看人工号)"
                               " VALUES ('GW001', '0001', 'GW003', '0003'), ('GW001', '0001', 'GW004', NULL)"_s);
        ViewingRelationService here(fixture_.db());
        const auto station = fixture_.otherStation();
        ViewingRelationService there(station->db());
        const QList<ViewedEntry> listedHere = here.savedEntries(u"GW001"_s, u"0001"_s);
        const QList<ViewedEntry> listedThere = there.savedEntries(u"GW001"_s, u"0001"_s);
        QList<ViewedEntry> mine{entry(u"GW002"_s, u"0002"_s)};
        if (first == u"add"_s)
            mine << entry(u"GW003"_s, u"0003"_s) << entry(u"GW005"_s, u"0005"_s);
        const QList<ViewedEntry> theirs{entry(u"GW003"_s, u"0003"_s), entry(u"GW006"_s, u"0006"_s)};
        {
            platform::Transaction held(fixture_.db());
            if (first != u"none"_s)
                here.save(u"GW001"_s, u"0001"_s, mine, listedHere);
            if (!fixture_.onServer())
                QVERIFY_THROWS_EXCEPTION(platform::DbError, there.save(u"GW001"_s, u"0001"_s, theirs, listedThere));
            held.commit();
        }
        const QStringList before = stored();
        if (!refused) {
            there.save(u"GW001"_s, u"0001"_s, theirs, listedThere);
            QCOMPARE(stored(), (QStringList{u"GW003|0003"_s, u"GW006|0006"_s}));
            return;
        }
        try {
            there.save(u"GW001"_s, u"0001"_s, theirs, listedThere);
            QFAIL("saved over the first station's relations");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.number(), platform::rowChangedSinceReadError);
        }
        QCOMPARE(stored(), before);
    }
};

QTEST_GUILESS_MAIN(TestViewingRelationService)
#include "test_ViewingRelationService.moc"
