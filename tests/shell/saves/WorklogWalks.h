/*
 * Checks the work log, planner, review and viewing-relation services with two sessions saving over
 * each other. In each walk one station writes first and the other then acts on an older reading or
 * on a step already answered, which must be refused. The work log is the exception in part: edits
 * to different fields are both kept, and only a clash in one field is refused. The planner
 * services are built from a worker number and the relation services from the database alone, so
 * those walks need no login.
 */
#pragma once

#include "attendance/PlannerService.h"
#include "shell/saves/SaveWalk.h"
#include "worklog/ViewingRelationService.h"
#include "worklog/WorkLogService.h"

#include <QTest>

// The work logs' and the planner's write paths at two stations.
namespace saves {

inline QList<SaveWalk> worklogWalks()
{
    return {
        {u"工作日志: 存盘 of one log, 提交"_s,
         {u"worklog/WorkLogService.cpp | WorkLogService::save"_s, u"worklog/WorkLogService.cpp | WorkLogService::submit"_s},
         [](TwoStations& st) {
             using namespace worklog;
             st.login(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
             WorkLogService here(st.here), there(*st.there);
             // The day's first log, typed at both stations: both texts stay.
             SheetAsRead hereRead, thereRead;
             // The two sheets fill different fields and both start from an empty reading, so the
             // second save has to add its text beside the first instead of replacing it. An empty
             // refusal below means that it went through.
             WorkLogSheet mine, theirs;
             theirs.actions = u"整改完毕"_s;
             mine.selfCheck = u"三栋漏水"_s;
             there.save(theirs, thereRead);
             QCOMPARE(refusal([&] { here.save(mine, hereRead); }), QString());
             // The same field changed at both: the second is refused.
             const auto log = there.load(QDate(2026, 12, 11));
             // A reading built by hand from the log just loaded. It is current, so this station's
             // next save goes through and leaves the other's reading behind.
             SheetAsRead reread{log, log->sheet};
             WorkLogSheet again = log->sheet;
             again.selfCheck = u"那边改的"_s;
             there.save(again, reread);
             // Starts from hereRead, which has not been loaded again since this station's own save
             // and so does not know the text 那边改的.
             WorkLogSheet late = hereRead.shown;
             late.selfCheck = u"这边改的"_s;
             QCOMPARE(refusal([&] { here.save(late, hereRead); }), changed());
             // 提交 of a log another station changed since: refused.
             QCOMPARE(refusal([&] { here.submit(hereRead.shown, hereRead); }), changed());
             // The first part is the other station's later text, the second is the text from the
             // very first save, and the last 1 says that the refused submission set no date.
             QCOMPARE(st.stored(u"SELECT 自查情况 || '|' || 整改情况 || '|' || (提交日期 IS NULL) FROM office工作日志 NOT INDEXED "
                                u"WHERE 操作员工号 = '0006' COLLATE BINARY AND substr(日期, 1, 10) = '2026-12-11' COLLATE BINARY"_s),
                      QStringList{u"那边改的|整改完毕|1"_s});
         }},
        {u"留言板: a note saved and deleted"_s,
         {u"attendance/PlannerService.cpp | PlannerService::save"_s,
          u"attendance/PlannerService.cpp | PlannerService::remove"_s},
         [](TwoStations& st) {
             using namespace attendance;
             const QDate day(2031, 1, 6);
             PlannerService here(st.here.db(), u"0006"_s), there(st.there->db(), u"0006"_s);
             // Zero marks a note not stored yet; it goes with std::nullopt as the reading, since
             // there is nothing to compare with.
             qint64 first = 0, second = 0;
             here.save(&first, day, 1, u"09:00\r\n\r\n公出"_s, u"巡查"_s, std::nullopt);
             there.save(&second, day, 1, u"14:00\r\n\r\n公出"_s, u"开会"_s, std::nullopt);
             // Both lists are read after both saves, so the two stations pick the same first note.
             const PlannerNote shownHere = here.notes(day, 1).value(0), shownThere = there.notes(day, 1).value(0);
             there.remove(shownThere);
             // save takes the key by pointer, so it gets a copy and the note as read stays
             // untouched.
             qint64 key = shownHere.id;
             QCOMPARE(refusal([&] { here.save(&key, day, 1, timeCell(shownHere, 1), u"改"_s, shownHere); }), changed());
             // With the first note deleted, the remaining one now comes first. It is read before
             // the other station edits it, which makes it stale for the remove below.
             const PlannerNote other = here.notes(day, 1).value(0);
             qint64 otherKey = other.id;
             there.save(&otherKey, day, 1, timeCell(other, 1), u"那边改的"_s, there.notes(day, 1).value(0));
             QCOMPARE(refusal([&] { here.remove(other); }), changed());
             // One row only: the deleted note was not brought back by the refused save, and the
             // edited one was not deleted.
             QCOMPARE(st.stored(u"SELECT 事由 FROM 留言板 WHERE 工号 = '0006' COLLATE BINARY AND substr(日期, 1, 10) = "
                                u"'2031-01-06' COLLATE BINARY"_s),
                      QStringList{u"那边改的"_s});
         }},
        {u"工作日志审阅: a log answered at two stations of one post, a comment after"_s,
         {u"worklog/WorkLogService.cpp | WorkLogReviewService::answer"_s,
          u"worklog/WorkLogService.cpp | WorkLogReviewService::saveComment"_s},
         [](TwoStations& st) {
             using namespace worklog;
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 11), QTime(16, 30, 5)));
             st.login(u"0002"_s, u"王芳"_s, u"0101"_s, u"GW002"_s);
             WorkLogReviewService here(st.here), there(*st.there);
             const QList<ReviewEntry> pending = here.list(QDate(2026, 12, 10), false);
             // Guards the first() below, which must not be called on an empty list.
             QCOMPARE(pending.size(), 1);
             const qint64 log = pending.first().logId;
             there.agree(log, u"同意"_s);
             // Refused because the step is no longer pending, with words of its own instead of
             // changed().
             QCOMPARE(refusal([&] { here.disagree(log, u"不同意"_s); }), texts::notPendingHere);
             QVERIFY(!refusal([&] { here.saveComment(log, u"本站的意见"_s); }).isEmpty());
             QCOMPARE(st.stored(u"SELECT 审批内容 || '|' || 同意 FROM 工作日志流转情况 WHERE 日志ID = %1"
                                u" AND 岗位代号 = 'GW002' COLLATE BINARY"_s.arg(log)),
                      QStringList{u"同意|1"_s});
         }},
        {u"工作日志查看关系: a viewer's relations saved at two stations"_s,
         {u"worklog/ViewingRelationService.cpp | ViewingRelationService::save"_s},
         [](TwoStations& st) {
             using namespace worklog;
             ViewingRelationService here(st.here.db()), there(st.there->db());
             // Read before the other station saves, and handed to save below as the old list. The
             // other station passes a list read at the moment of saving, so its save goes through.
             const QList<ViewedEntry> listedHere = here.savedEntries(u"GW001"_s, u"0001"_s);
             there.save(u"GW001"_s, u"0001"_s, {{u"GW003"_s, u"0003"_s, {}, {}, {}}},
                        there.savedEntries(u"GW001"_s, u"0001"_s));
             QCOMPARE(refusal([&] {
                          here.save(u"GW001"_s, u"0001"_s, {{u"GW002"_s, u"0002"_s, {}, {}, {}}}, listedHere);
                      }),
                      changed());
             QCOMPARE(st.stored(u"SELECT 被查看人岗位代号 FROM 工作日志查看关系 WHERE 查看人岗位代号 = 'GW001' COLLATE BINARY"_s),
                      QStringList{u"GW003"_s});
         }},
    };
}

} // namespace saves
