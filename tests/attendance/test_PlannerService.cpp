/*
 * Checks the planner's text rules and then its stored notes through PlannerService, which is made
 * for one user. A time cell is a single string of start, end and class label separated by line
 * breaks; save takes it apart into columns and timeCell builds it again. A save or delete also
 * passes the note as the list last showed it, and that copy decides whether the stored row has
 * changed since. Results are checked both through the service and by reading the table directly.
 */
#include "attendance/PlannerService.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace attendance;

// The planner's notes: greeting, time cells, the agenda line, and that saving
// and deleting touch only the user's own notes.
class PlannerServiceTest : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    const QDate day_{2026, 12, 12};

private slots:
    // Several tests count every row in the notes table, so each case must begin with none.
    void init() { fixture_.reset(); }

    // The rows sit on both sides of each change: 10 is still morning, 11 and 12 are noon, 13 to 17
    // afternoon, and 18 onwards evening. The trailing space is part of the greeting.
    void greetingByHour_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("0") << 0 << u"早上好 "_s;
        QTest::newRow("10") << 10 << u"早上好 "_s;
        QTest::newRow("11") << 11 << u"中午好 "_s;
        QTest::newRow("12") << 12 << u"中午好 "_s;
        QTest::newRow("13") << 13 << u"下午好 "_s;
        QTest::newRow("17") << 17 << u"下午好 "_s;
        QTest::newRow("18") << 18 << u"晚上好 "_s;
        QTest::newRow("23") << 23 << u"晚上好 "_s;
    }
    void greetingByHour()
    {
        QFETCH(int, hour);
        QFETCH(QString, greeting);
        QCOMPARE(greetingForHour(hour), greeting);
    }

    // Single digits are padded, so 9 and 5 give 09:05. An end equal to the start means no end,
    // which leaves the middle line empty. In noteClassLabel the first argument picks the pair of
    // labels and any non-zero second argument, here 7, picks the second of the pair.
    void timePanelRules()
    {
        QCOMPARE(timeCellFromBoxes(u"9"_s, u"5"_s, u"9"_s, u"5"_s, u"公出"_s), u"09:05\r\n\r\n公出"_s);
        QCOMPARE(timeCellFromBoxes(u"08"_s, u"30"_s, u"17"_s, u"0"_s, u"请假"_s), u"08:30\r\n17:00\r\n请假"_s);
        QCOMPARE(noteClassLabel(0, 0), u"重要安排"_s);
        QCOMPARE(noteClassLabel(0, 1), u"一般安排"_s);
        QCOMPARE(noteClassLabel(1, 0), u"公出"_s);
        QCOMPARE(noteClassLabel(1, 7), u"请假"_s);
    }

    // An id of 0 with no shown note inserts, and save writes the new key back through the pointer;
    // the next save with that id updates the same row. The quote in the text must come back
    // unchanged.
    void saveListsAndUpdatesOwnNote()
    {
        PlannerService mine(fixture_.db(), u"0006"_s);
        qint64 id = 0;
        QCOMPARE(mine.save(&id, day_, 1, u"10:00\r\n11:30\r\n公出"_s, u"现场'勘查"_s, std::nullopt), PlannerService::SaveResult::Saved);
        QVERIFY(id > 0);
        const QStringList stored = fixture_.directly(
            u"SELECT 工号 || '|' || 开始时间 || '|' || 结束时间 || '|' || 事由 || '|' || 标志 || '|' || 留言 || '|' || "
            "strftime('%Y%m%d', 日期) FROM 留言板"_s);
        QCOMPARE(stored, QStringList{u"0006|10:00|11:30|现场'勘查|0|1|20261212"_s});

        // The label 请假 turns into flag 1 and the empty middle line clears the earlier end of
        // 11:30. The count of one below shows that no second row was added.
        QCOMPARE(mine.save(&id, day_, 1, u"09:00\r\n\r\n请假"_s, u"病假"_s, mine.notes(day_, 1).value(0)),
                 PlannerService::SaveResult::Saved);
        const QList<PlannerNote> notes = mine.notes(day_, 1);
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes[0].start, u"09:00"_s);
        QCOMPARE(notes[0].end, QString());
        QCOMPARE(notes[0].flag, 1);
        QCOMPARE(timeCell(notes[0], 1), u"09:00\r\n\r\n请假"_s);
        QVERIFY(mine.notes(day_, 0).isEmpty());
        QVERIFY(mine.notes(day_.addDays(1), 1).isEmpty());

        // Another user can neither change nor delete it: either is refused.
        PlannerService other(fixture_.db(), u"0009"_s);
        qint64 sameId = id;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 other.save(&sameId, day_, 1, u"01:00\r\n\r\n公出"_s, u"改"_s, notes[0]));
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, other.remove(notes[0]));
        QCOMPARE(fixture_.directly(u"SELECT 事由 FROM 留言板"_s), QStringList{u"病假"_s});
        // A default note names no row, so remove returns 0 instead of throwing as it does for
        // another user's note.
        QCOMPARE(mine.remove(PlannerNote{}), 0);
        QCOMPARE(mine.remove(notes[0]), 1);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 留言板 NOT INDEXED"_s), QStringList{u"0"_s});
    }

    // A note listed at two stations of its owner: the second station's save
    // or delete, made on what its list showed, keeps the first's work. Where
    // the two changed different parts of the note both stay; where the first
    // changed or deleted what the second writes, the second is refused with
    // the word and writes nothing.
    void twoStationsOnOneNote_data()
    {
        // In "other parts" the text from the first station and the 14:00 from the second both
        // survive. In "same text" both write the very same words and the second is still refused,
        // because the stored text no longer matches what it was shown.
        QTest::addColumn<QString>("first");    // what the other station did: "text", "time" or "delete"
        QTest::addColumn<QString>("second");   // what this one does then: "text", "time" or "delete"
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("edit of a deleted note") << u"delete"_s << u"text"_s << true << QStringList{};
        QTest::newRow("time edit of a deleted note") << u"delete"_s << u"time"_s << true << QStringList{};
        QTest::newRow("delete of a deleted note") << u"delete"_s << u"delete"_s << true << QStringList{};
        QTest::newRow("other parts") << u"text"_s << u"time"_s << false << QStringList{u"14:00||1|改过"_s};
        QTest::newRow("same text") << u"text"_s << u"text"_s << true << QStringList{u"10:00|11:30|0|改过"_s};
        QTest::newRow("same time") << u"time"_s << u"time"_s << true << QStringList{u"08:00||1|勘查"_s};
        QTest::newRow("delete of a changed note") << u"text"_s << u"delete"_s << true << QStringList{u"10:00|11:30|0|改过"_s};
    }
    void twoStationsOnOneNote()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        QFETCH(QStringList, stored);
        PlannerService here(fixture_.db(), u"0006"_s);
        qint64 id = 0;
        here.save(&id, day_, 1, u"10:00\r\n11:30\r\n公出"_s, u"勘查"_s, std::nullopt);
        const auto station = fixture_.otherStation();
        PlannerService there(station->db(), u"0006"_s);
        // Both lists are read before either station acts, so the second one works from an outdated
        // copy.
        const PlannerNote shownHere = here.notes(day_, 1).value(0);
        const PlannerNote shownThere = there.notes(day_, 1).value(0);
        // Each edit changes one part and sends the other back as shown. The time edit here still
        // carries the old 勘查, which must count as unchanged and not overwrite 改过.
        const auto act = [&](PlannerService& s, const PlannerNote& shown, const QString& what) {
            qint64 key = shown.id;
            if (what == u"delete"_s)
                s.remove(shown);
            else if (what == u"text"_s)
                s.save(&key, day_, 1, timeCell(shown, 1), u"改过"_s, shown);
            else   // the other station moves the note to 8 o'clock, this one to 14
                s.save(&key, day_, 1, &s == &there ? u"08:00\r\n\r\n请假"_s : u"14:00\r\n\r\n请假"_s, shown.text,
                       shown);
        };
        act(there, shownThere, first);
        bool wasRefused = false;
        try {
            act(here, shownHere, second);
        } catch (const platform::RuleError& e) {
            wasRefused = true;
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(wasRefused, refused);
        // A missing end is Null, and in SQL joining Null makes the whole line Null, hence the
        // ifnull.
        QCOMPARE(fixture_.directly(u"SELECT 开始时间 || '|' || ifnull(结束时间, '') || '|' || 标志 || '|' || 事由 FROM 留言板"_s),
                 stored);
    }

    // Both refusals come back as results, not exceptions: an empty cell gives NoTime, and 10:00 to
    // 09:00 gives Reversed. The id stays 0 and no row is written.
    void saveRefusesMissingOrReversedTime()
    {
        PlannerService mine(fixture_.db(), u"0006"_s);
        qint64 id = 0;
        QCOMPARE(mine.save(&id, day_, 0, QString(), u"x"_s, std::nullopt), PlannerService::SaveResult::NoTime);
        QCOMPARE(mine.save(&id, day_, 0, u"10:00\r\n09:00\r\n重要安排"_s, u"x"_s, std::nullopt), PlannerService::SaveResult::Reversed);
        QCOMPARE(id, 0);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 留言板 NOT INDEXED"_s), QStringList{u"0"_s});
    }

    // The part about important items appears only when there are some: one ordinary note gives
    // just the total. The 09:00 note is saved last but comes first, so the agenda is ordered by
    // start time.
    void agendaSummaryLine()
    {
        PlannerService mine(fixture_.db(), u"0006"_s);
        QCOMPARE(PlannerService::agendaSummary(mine.agenda(day_)), u"今天安排：无"_s);
        qint64 a = 0, b = 0;
        mine.save(&a, day_, 0, u"14:00\r\n15:00\r\n一般安排"_s, u"巡查"_s, std::nullopt);
        QCOMPARE(PlannerService::agendaSummary(mine.agenda(day_)), u"今天安排：共 1 项"_s);
        mine.save(&b, day_, 0, u"09:00\r\n\r\n重要安排"_s, u"晨会"_s, std::nullopt);
        const auto agenda = mine.agenda(day_);
        QCOMPARE(agenda[0].start, u"09:00"_s);
        QCOMPARE(PlannerService::agendaSummary(agenda), u"今天安排：共 2 项 其中有 1 项重要安排"_s);
    }
};

QTEST_MAIN(PlannerServiceTest)
#include "test_PlannerService.moc"
