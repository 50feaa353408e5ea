/*
 * Builds a list of walks that drive the evaluation services from two stations, `here` and `there`,
 * over one set of stored records. The usual course is that both stations read a row, `there`
 * writes it first, and `here` then writes from its older reading and must be refused with the text
 * of changed(). The order of reads and writes is therefore the test itself: a reading taken one
 * step later would be up to date and the refusal would not come. A query through st.stored then
 * shows that the first writer's value is still there. Inserts of separate rows are checked the
 * other way round, as both have to go through.
 */
#pragma once

#include "evaluation/SheetFixture.h"
#include "evaluation/entry/ScoreEntryService.h"
#include "evaluation/entry/SummaryService.h"
#include "evaluation/objective/CollectionService.h"
#include "evaluation/objective/SettingsService.h"
#include "evaluation/results/ResultsService.h"
#include "evaluation/run/ControlService.h"
#include "evaluation/run/RunService.h"
#include "evaluation/scorers/ScorerService.h"
#include "evaluation/setup/GradeBandService.h"
#include "evaluation/setup/ObjectService.h"
#include "evaluation/setup/SetupFixture.h"
#include "evaluation/setup/SetupService.h"
#include "evaluation/setup/StandardsService.h"
#include "shell/saves/SaveWalk.h"

#include <QTest>

// The evaluation's write paths at two stations: its settings, a run, the
// scores, summaries, corrections, publishing and the ranking.
namespace saves {

namespace evaluationflow {

// A run of KP01 started by its organiser, with an objective value for
// 0105, as the control window finds it; `run` receives its key.
inline void startRun(TwoStations& st, evaluation::run::RunKey& run)
{
    using namespace evaluation::run;
    // The clock stands at 2 April 2026, two days after the last day of the run built below.
    st.fixture.clock().fix(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
    st.login(u"0002"_s, u"王芳"_s, u"0103"_s, u"GW004"_s);
    const qint64 system = testing::systemId(st.fixture, u"KP01"_s);
    // The record covers the same dates as the run key, 1 January to 31 March 2026, and its one
    // detail line is for 0105. The object 0106, added further down, has no value in it.
    st.db().exec(u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 考评开始日期, 考评结束日期)"
                 " VALUES ('R1', 'K-000001', '2026-01-01 00:00:00', '2026-03-31 00:00:00')"_s);
    st.db().exec(u"INSERT INTO KG客观数据明细 (客观数据记录编号, 对象编号, 对象名称, 客观数据) VALUES ('R1', '0105', 'x', '80')"_s);
    // The key goes out by reference because a failing QCOMPARE leaves with a bare return, which
    // needs a void function. It is set before the first check, so the caller has it even when a
    // check fails.
    run = RunKey{system, QDate(2026, 1, 1), QDate(2026, 3, 31), u"一季度"_s};
    RunService here(st.here), there(*st.there);
    StartRequest r;
    r.system = *here.system(system);
    r.run = run;
    r.objects = {{u"0105"_s, u"阳光花园管理处"_s, u"GW006"_s}};
    // One candidate gives one new sheet. It is the latest one, so MAX(考评表ID) below finds it.
    QCOMPARE(there.start(r).newSheets, 1);
    // The items of the sheet the other station made, and its score rows
    // with none twice.
    const QString sheet = st.stored(u"SELECT MAX(考评表ID) FROM 考评表索引"_s).value(0);
    // Gives one text, the item count and the surplus score rows, so 5 items without a repeat read
    // "5|0". The surplus is all rows less the distinct keys. The ifnull matters: in SQLite a NULL
    // joined with || makes the whole key NULL, COUNT(DISTINCT) skips it, and a sound row would
    // count as a repeat. NOT INDEXED makes SQLite read the tables themselves and not an index. The
    // arg() call fills both places marked %1.
    const QString written =
        u"SELECT (SELECT COUNT(*) FROM 考评表 NOT INDEXED WHERE 考评表索引ID = %1) || '|' || (SELECT COUNT(*)"
        u" - COUNT(DISTINCT 部门编号 || ':' || 岗位编号 || ':' || 组别 || ':' || 项目ID || ':' || ifnull(对象选择, ''))"
        u" FROM 考评打分表 NOT INDEXED WHERE 考评索引ID = %1)"_s.arg(sheet);
    // Kept whole for the comparison after the second start: an item written twice would raise the
    // part before the bar, a repeated score row the part after it.
    const QStringList theirs = st.stored(written);
    QCOMPARE(theirs.value(0).section(u'|', 1), u"0"_s);
    // The same object started again at the other station: no second sheet,
    // and no item or score row of the first written twice.
    r.objects << Candidate{u"0106"_s, u"翠湖苑管理处"_s, u"GW007"_s};
    // The request now holds 0105 and 0106. The first already has its sheet, so newSheets is 1
    // while sheets counts both, 2.
    const StartOutcome again = here.start(r);
    QCOMPARE(again.newSheets, 1);
    QCOMPARE(again.sheets, 2);
    // The query is still bound to the key of the first sheet, so the rows just made for 0106 do
    // not disturb the comparison.
    QCOMPARE(st.stored(written), theirs);
}

} // namespace evaluationflow

// An entry has three parts: a title, the functions concerned as "path | function", and the walk.
// Some of those functions, such as guardedInsert, are not called by name in the walk. The lambdas
// capture nothing, so all they work on comes through TwoStations. refusal() gives the text with
// which a call was refused, or an empty string when it went through.
inline QList<SaveWalk> evaluationWalks()
{
    using platform::Money;
    return {
        {u"考评: a run started at two stations, a score corrected, the sheets published at two"_s,
         {u"evaluation/run/RunService.cpp | RunService::start"_s,
          u"evaluation/run/RunService.cpp | guardedInsert"_s,
          u"evaluation/run/RunService.cpp | RunService::writeObjectiveValues"_s,
          u"evaluation/run/ControlService.cpp | ControlService::correct"_s,
          u"evaluation/run/ControlService.cpp | ControlService::publishOne"_s},
         [](TwoStations& st) {
             using namespace evaluation::run;
             RunKey run;
             evaluationflow::startRun(st, run);
             // A failed check inside startRun returns from startRun alone. Without this test the
             // walk would go on with a run that is only partly set up.
             if (QTest::currentTestFailed())
                 return;
             ControlService here(st.here), there(*st.there);
             // Two sheets are expected because startRun leaves one for 0105 and one for 0106.
             const QList<SheetEntry> sheets = here.sheets(run);
             QCOMPARE(sheets.size(), 2);
             const qint64 sheet = sheets[0].考评表ID;
             // The loop has no break, so the last item of the type 客观数据 is the one kept. An ID
             // still at 0 afterwards means that the sheet has none, and the check below stops the
             // walk before anything is corrected.
             SheetItemRow objective;
             for (const SheetItemRow& i : here.items(sheet))
                 if (i.数据类型 == u"客观数据"_s)
                     objective = i;
             QVERIFY(objective.ID != 0);
             // The third argument is the score as it was read. Both stations pass the same
             // objective.分值: it matches for this first correction, and is out of date for the next
             // one because 60 is stored by then.
             there.correct(objective.ID, 60, objective.分值);
             QCOMPARE(refusal([&] { here.correct(objective.ID, 70, objective.分值); }), changed());
             // The stored score comes back as text with its decimal, "60.0", so the expected text
             // has to carry it too. The refused 70 must not appear.
             QCOMPARE(st.stored(u"SELECT 分值 FROM 考评表 WHERE ID = %1"_s.arg(objective.ID)), QStringList{u"60.0"_s});
             // Published at both: the second finds it finished and passes it over.
             there.publish(run.标识ID, {sheet}, there.gradeBands(run.标识ID));
             int passedOver = 0;
             // The callback is run for a sheet that is passed over. The list holds one sheet,
             // already finished by `there`, so the counter must end at 1; a second publishing that
             // went through would leave it at 0.
             here.publish(run.标识ID, {sheet}, here.gradeBands(run.标识ID), {}, [&](qint64) { ++passedOver; });
             QCOMPARE(passedOver, 1);
             // Any refusal will do here. Unlike the check before publishing, the text is not
             // compared with changed().
             QCOMPARE(refusal([&] { here.correct(objective.ID, 70, objective.分值); }).isEmpty(), false);
         }},
        {u"考评打分: a score and an opinion saved at two stations"_s,
         {u"evaluation/entry/ScoreEntryService.cpp | ScoreEntryService::writeRows"_s,
          u"evaluation/entry/ScoreEntryService.cpp | ScoreEntryService::writeOpinion"_s},
         [](TwoStations& st) {
             using namespace evaluation::entry;
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 21), QTime(9, 30, 15)));
             const qint64 sheet = testing::addSheet(st.fixture, {.number = u"KP01-W-1"_s});
             const qint64 line = testing::addLine(st.fixture, sheet, {.item = u"服务质量"_s, .weight = 40});
             // The row belongs to department 01 and post GW001, the same as the login below. The
             // walk uses scores[0] unchecked, so load() has to return this row for that person's
             // posts.
             testing::addScoreRow(st.fixture, sheet, line,
                                  {.dept = u"01"_s, .post = u"GW001"_s, .group = u"上评"_s, .weight = 100,
                                   .groupWeight = 60, .regionWeight = 100,
                                   .itemId = testing::itemIdOf(st.fixture, u"服务质量"_s)});
             st.login(u"0001"_s, u"张伟"_s, u"01"_s, u"GW001"_s);
             ScoreEntryService here(st.here), there(*st.there);
             const QStringList posts = here.myPosts();
             // Turns a loaded sheet into a save that changes nothing: it takes over the scores and
             // the opinion together with the reading they came from (item.read, opinionRead), and
             // leaves every row marked as not edited. A test then alters just the part it is
             // about.
             const auto listed = [&](ScoreEntryService& s) {
                 const LoadedSheet l = s.load(sheet, posts);
                 ScoreSave save{.sheetId = sheet, .opinion = l.opinion, .opinionRead = l.opinionRead};
                 for (const auto& item : l.items)
                     save.scores << ScoreEntry{item.lineId, item.score, item.打分说明, item.read, false};
                 return save;
             };
             // Both stations must load before either saves, so that `mine` still carries the state
             // from before the 85 and the other opinion.
             ScoreSave mine = listed(here), theirs = listed(there);
             theirs.scores[0].score = 85;
             // The row is marked by hand, since listed() sets edited to false and a new score does
             // not change the mark.
             theirs.scores[0].edited = true;
             theirs.opinion = u"乙的意见"_s;
             there.save(theirs, posts);
             mine.scores[0].score = 90;
             mine.scores[0].edited = true;
             QCOMPARE(refusal([&] { here.save(mine, posts); }), changed());
             // Loaded afresh, after the other station's save, so the scores are current and cannot
             // cause the refusal. Only opinionRead is put back to the older reading, which leaves
             // the opinion as the one thing out of date.
             ScoreSave opinionOnly = listed(here);
             opinionOnly.opinion = u"甲的意见"_s;
             opinionOnly.opinionRead = mine.opinionRead;   // as read before the other station's
             QCOMPARE(refusal([&] { here.save(opinionOnly, posts); }), changed());
             // In 考评打分表 the column 考评表ID is matched with the key of the line, not with that of the
             // sheet. The 85 of `there` stands and the 90 was not written.
             QCOMPARE(st.stored(u"SELECT 分值 FROM 考评打分表 WHERE 考评表ID = %1"_s.arg(line)), QStringList{u"85.0"_s});
         }},
        {u"考评小结: a summary saved at two stations, submitted at two"_s,
         {u"evaluation/entry/SummaryService.cpp | SummaryService::save"_s,
          u"evaluation/entry/SummaryService.cpp | SummaryService::submit"_s},
         [](TwoStations& st) {
             using namespace evaluation::entry;
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 22), QTime(16, 5, 7)));
             const qint64 sheet = testing::addSheet(st.fixture, {.number = u"KP01-W-S"_s});
             // This is the one line of the sheet, and it is marked for a summary. Index 0 in both
             // lists below is this line, so items() has to list it.
             const qint64 line = testing::addLine(st.fixture, sheet, {.item = u"服务质量"_s, .weight = 40, .summary = true});
             st.login(u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s);
             SummaryService here(st.here), there(*st.there);
             // Takes the reading i.read along with the text, since save() is given no other sign
             // of what the station had seen.
             const auto texts = [&](SummaryService& s) {
                 QList<SummaryText> out;
                 for (const SummaryItem& i : s.items(sheet))
                     out << SummaryText{i.lineId, i.小结, i.read};
                 return out;
             };
             QList<SummaryText> mine = texts(here), theirs = texts(there);
             theirs[0].text = u"乙写的"_s;
             there.save(sheet, theirs);
             mine[0].text = u"甲写的"_s;
             QCOMPARE(refusal([&] { here.save(sheet, mine); }), changed());
             // The second submission has to be refused, with whatever text. The saved summary is
             // read after it, so this also shows that neither the refused save nor the second
             // submission replaced it.
             there.submit(sheet);
             QVERIFY(!refusal([&] { here.submit(sheet); }).isEmpty());
             QCOMPARE(st.stored(u"SELECT 小结 FROM 考评表 WHERE ID = %1"_s.arg(line)), QStringList{u"乙写的"_s});
         }},
        {u"考评结果: places saved from a listing the other station's publishing changed"_s,
         {u"evaluation/results/ResultsService.cpp | ResultsService::saveRanks"_s},
         [](TwoStations& st) {
             using namespace evaluation::results;
             const qint64 kp01 = testing::systemId(st.fixture, u"KP01"_s);
             // At 90 against 80 this sheet takes first place. The name is the same as the third
             // part of the run key used for ranking below.
             const qint64 a = testing::addSheet(st.fixture, {.number = u"R-1"_s, .object = u"甲"_s,
                                                            .name = u"2026年第四季度"_s, .finished = true, .score = 90});
             testing::addSheet(st.fixture, {.number = u"R-2"_s, .object = u"乙"_s, .name = u"2026年第四季度"_s,
                                            .finished = true, .score = 80});
             ResultsService here(st.here), there(*st.there);
             // Ranked while the scores are still 90 and 80, so this listing holds places that the
             // next statement makes wrong.
             const auto mine = here.rank(kp01, {QDate(2026, 10, 1), QDate(2026, 12, 31), u"2026年第四季度"_s});
             // The score is changed directly in the table, which stands in for a publishing by the
             // other station. With 70 against 80 the sheet falls from first to second place.
             st.there->db().exec(u"UPDATE 考评表索引 SET 考评分值 = 70 WHERE 考评表ID = ?"_s, {a});
             // `there` ranks again after the change and saves that listing at once, so its places
             // fit the stored scores. The 2 checked at the end comes from here; saving `mine`
             // would have put back 1.
             there.saveRanks(there.rank(kp01, {QDate(2026, 10, 1), QDate(2026, 12, 31), u"2026年第四季度"_s}));
             QCOMPARE(refusal([&] { here.saveRanks(mine); }), changed());
             QCOMPARE(st.stored(u"SELECT 排序 FROM 考评表索引 WHERE 考评表ID = %1"_s.arg(a)), QStringList{u"2"_s});
         }},
        {u"考评体系: systems and items written at two stations"_s,
         {u"evaluation/setup/SetupService.cpp | SetupService::createSystem"_s,
          u"evaluation/setup/SetupService.cpp | SetupService::updateSystem"_s,
          u"evaluation/setup/SetupService.cpp | SetupService::voidSystem"_s,
          u"evaluation/setup/SetupService.cpp | SetupService::addItem"_s,
          u"evaluation/setup/SetupService.cpp | SetupService::updateItem"_s,
          u"evaluation/setup/SetupService.cpp | SetupService::deleteItem"_s},
         [](TwoStations& st) {
             using namespace evaluation::setup;
             st.fixture.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 15)));
             st.login(u"0002"_s, u"王芳"_s, u"0103"_s, u"GW004"_s);
             SetupService here(st.here), there(*st.there);
             SystemHeader h;
             h.number = u"KW1"_s;
             h.name = u"年度考核"_s;
             h.type = u"针对岗位考核"_s;
             h.startDate = QDate(2026, 10, 1);
             const qint64 id = there.createSystem(h);
             // A second system under its own number, made at the other station, must go through
             // without disturbing the first.
             h.number = u"KW2"_s;
             here.createSystem(h);
             // Read before the other station's update. It serves below as the state that `here`
             // believes to be stored.
             const SystemHeader read = here.system(id);
             SystemHeader theirs = there.system(id);
             theirs.name = u"年度考核（他站）"_s;
             there.updateSystem(theirs, there.system(id));
             SystemHeader mine = read;
             // The two stations change different fields, the name there and the remark here, and
             // the second is refused all the same. An update is thus held against the system as
             // read, not just against the field it changes.
             mine.remark = u"本站的备注"_s;
             QCOMPARE(refusal([&] { here.updateSystem(mine, read); }), changed());
             ItemEditor e;
             e.number = u"01"_s;
             e.name = u"服务"_s;
             e.description = u"描述"_s;
             e.weight = u"10"_s;
             e.dataType = u"主观数据"_s;
             e.dataCode = u"无"_s;
             e.mode = ScoringMode::Direct;
             e.directFullMark = u"10"_s;
             // The item returned here is later passed by both stations as the state they read. It
             // is current for the update by `there` and out of date for the update and the
             // deletion by `here`.
             const Item item = there.addItem(id, e);
             e.number = u"02"_s;
             here.addItem(id, e);
             QCOMPARE(here.items(id).size(), 2);
             // The editor was moved on to number 02 for the second item, so the number has to go
             // back to 01. Otherwise the update would give the first item the number of the
             // second.
             ItemEditor theirItem = e;
             theirItem.number = u"01"_s;
             theirItem.name = u"服务（他站）"_s;
             there.updateItem(item, theirItem);
             ItemEditor myItem = theirItem;
             myItem.name = u"服务（本站）"_s;
             QCOMPARE(refusal([&] { here.updateItem(item, myItem); }), changed());
             QCOMPARE(refusal([&] { here.deleteItem(item); }), changed());
             there.voidSystem(id);
             here.voidSystem(id);   // a system voided again stays voided
             // The result joins the name with 1 for a set 终止日期 or 0 for an empty one. The name
             // with 他站 shows that the refused update left no trace, and the 1 that the system is
             // void.
             QCOMPARE(st.stored(u"SELECT 体系名称 || '|' || (终止日期 IS NOT NULL) FROM 考评体系标识 WHERE 标识ID = %1"_s.arg(id)),
                      QStringList{u"年度考核（他站）|1"_s});
         }},
        {u"考评对象: objects saved and deleted at two stations"_s,
         {u"evaluation/setup/ObjectService.cpp | ObjectService::saveObjects"_s,
          u"evaluation/setup/ObjectService.cpp | ObjectService::deleteObject"_s,
          u"evaluation/setup/ObjectService.cpp | ObjectService::writeStaffCategories"_s},
         [](TwoStations& st) {
             using namespace evaluation::setup;
             st.login(u"0002"_s, u"王芳"_s, u"0103"_s, u"GW004"_s);
             const qint64 sys = setupfixture::addSystem(st.db(), u"BW1"_s, u"针对部门考核"_s, u"GW004"_s);
             ObjectService here(st.here), there(*st.there);
             // New objects carry the id 0. Each station saves a list with just its own object, and
             // both must remain: saving a list does not drop the objects it leaves out.
             there.saveObjects(sys, {{0, u"0101"_s, u"总经理办公室"_s}});
             here.saveObjects(sys, {{0, u"0102"_s, u"财务部"_s}});
             QCOMPARE(here.objects(sys).size(), 2);
             // Both lists are read with no write between them, so index 0 is the same object in
             // each. The staff categories are read at the same point, for the last refusal.
             const QList<EvaluatedObject> mine = here.objects(sys), theirs = there.objects(sys);
             const StaffCategories read = here.storedStaffCategories(sys);
             // One call changes the name of the object and the staff categories, which puts both
             // readings of `here` out of date. The code is passed on unchanged, and the categories
             // go with a reading taken just now.
             there.saveObjects(sys, {theirs[0].changedTo(theirs[0].code, u"总经办"_s)},
                               StaffCategories{{u"02"_s}, there.storedStaffCategories(sys).read});
             QCOMPARE(refusal([&] { here.saveObjects(sys, {mine[0].changedTo(mine[0].code, u"总办"_s)}); }), changed());
             QCOMPARE(refusal([&] { here.deleteObject(sys, mine[0]); }), changed());
             // The object list is empty, so the refusal can come from the staff categories alone.
             QCOMPARE(refusal([&] { here.saveObjects(sys, {}, StaffCategories{{u"01"_s}, read.read}); }), changed());
             QCOMPARE(st.stored(u"SELECT 对象名称 FROM 考评对象设置 WHERE ID = %1"_s.arg(mine[0].id)), QStringList{u"总经办"_s});
         }},
        {u"考评标准: standards added, changed and deleted at two stations"_s,
         {u"evaluation/setup/StandardsService.cpp | StandardsService::addGrade"_s,
          u"evaluation/setup/StandardsService.cpp | StandardsService::addBand"_s,
          u"evaluation/setup/StandardsService.cpp | StandardsService::updateGrade"_s,
          u"evaluation/setup/StandardsService.cpp | StandardsService::updateBand"_s,
          u"evaluation/setup/StandardsService.cpp | StandardsService::deleteStandard"_s},
         [](TwoStations& st) {
             using namespace evaluation::setup;
             st.login(u"0002"_s, u"王芳"_s, u"0103"_s, u"GW004"_s, u"01"_s);
             const qint64 system = setupfixture::addSystem(st.db(), u"TW1"_s, u"针对岗位考核"_s, u"GW004"_s);
             // The last argument tells the two items apart: the one made with true gets grades
             // through addGrade, the one made with false gets a band from 0 to 60 through addBand.
             const qint64 graded = setupfixture::addItem(st.db(), system, u"01"_s, u"态度"_s, true);
             const qint64 banded = setupfixture::addItem(st.db(), system, u"02"_s, u"完成率"_s, false);
             StandardsService here(st.here), there(*st.there);
             there.addGrade(graded, {0, u"优"_s, u"10"_s, {}, {}, {}}, 1);
             here.addGrade(graded, {0, u"良"_s, u"8"_s, {}, {}, {}}, 2);
             there.addBand(banded, {0, {}, u"5"_s, u"0"_s, u"60"_s, {}}, 1);
             QCOMPARE(here.standards(graded).size(), 2);
             // Taken before the other station changes anything. value(0) gives a default entry for
             // an empty list, where an index would be out of range.
             const Standard grade = here.standards(graded).value(0), band = here.standards(banded).value(0);
             // The last argument is the standard as read. `there` reads it again within the call,
             // so it is current; `here` passes the older `grade` and is refused.
             there.updateGrade(graded, {grade.id, u"优"_s, u"9"_s, {}, {}, {}}, 1, there.standards(graded).value(0));
             QCOMPARE(refusal([&] { here.updateGrade(graded, {grade.id, u"优"_s, u"11"_s, {}, {}, {}}, 1, grade); }),
                      changed());
             QCOMPARE(refusal([&] { here.deleteStandard(graded, grade); }), changed());
             there.updateBand(banded, {band.id, {}, u"6"_s, u"0"_s, u"60"_s, {}}, 1, there.standards(banded).value(0));
             QCOMPARE(refusal([&] { here.updateBand(banded, {band.id, {}, u"7"_s, u"0"_s, u"60"_s, {}}, 1, band); }),
                      changed());
             // The grade was added before the band, so ordering by key gives 9 and then 6. The
             // cast drops the decimals, and the second grade is left out by the IN list. The
             // expected list stands in parentheses because the macro would otherwise split it at
             // its comma.
             QCOMPARE(st.stored(u"SELECT CAST(分值 AS INTEGER) FROM 项目考评标准 WHERE 标准ID IN (%1, %2) ORDER BY 标准ID"_s
                                    .arg(grade.id)
                                    .arg(band.id)),
                      (QStringList{u"9"_s, u"6"_s}));
         }},
        {u"考评结果评判标准: bands added, changed and deleted"_s,
         {u"evaluation/setup/GradeBandService.cpp | GradeBandService::add"_s,
          u"evaluation/setup/GradeBandService.cpp | GradeBandService::update"_s,
          u"evaluation/setup/GradeBandService.cpp | GradeBandService::remove"_s},
         [](TwoStations& st) {
             using namespace evaluation::setup;
             st.login(u"0002"_s, u"王芳"_s, u"0103"_s, u"GW004"_s, u"01"_s);
             const qint64 system = setupfixture::addSystem(st.db(), u"T1"_s, u"针对岗位考核"_s, u"GW004"_s);
             GradeBandService here(st.here), there(*st.there);
             // The two bands meet at 60: this one runs from 0 to 60 and the next from 60 to 101.
             here.add(system, {0, u"60"_s, u"0"_s, u"不合格"_s, u"2"_s, {}});
             there.add(system, {0, u"101"_s, u"60"_s, u"合格"_s, u"1"_s, {}});
             // The listing does not follow the order of adding. Index 0 is the band from 60 to
             // 101, added second, and index 1 the band from 0 to 60, added first. The calls below
             // rely on this when they pick a band.
             const QList<GradeBand> shownHere = here.bands(system), shownThere = there.bands(system);
             QCOMPARE(shownHere.size(), 2);
             there.update(system, {shownThere[1].id, u"60"_s, u"0"_s, u"差"_s, u"2"_s, {}}, shownThere[1]);
             QCOMPARE(refusal([&] { here.update(system, {shownHere[1].id, u"60"_s, u"0"_s, u"很差"_s, u"2"_s, {}},
                                                shownHere[1]); }),
                      changed());
             QCOMPARE(refusal([&] { here.remove(system, shownHere[1]); }), changed());
             // A change of a band the other station left alone goes through.
             QCOMPARE(refusal([&] { here.update(system, {shownHere[0].id, u"101"_s, u"60"_s, u"及格"_s, u"1"_s, {}},
                                                shownHere[0]); }),
                      QString());
             // Ordered by key, the bands come in the order of adding, the reverse of the listing:
             // first 差 from `there`, then 及格 from `here`.
             QCOMPARE(st.stored(u"SELECT 等级 FROM 考评结果评判标准 WHERE 体系标识ID = %1 ORDER BY ID"_s.arg(system)),
                      (QStringList{u"差"_s, u"及格"_s}));
         }},
        {u"考评打分人: scorers and regions written at two stations"_s,
         {u"evaluation/scorers/ScorerService.cpp | ScorerService::update"_s,
          u"evaluation/scorers/ScorerService.cpp | ScorerService::saveScorer"_s,
          u"evaluation/scorers/ScorerService.cpp | ScorerService::deleteScorer"_s,
          u"evaluation/scorers/ScorerService.cpp | ScorerService::addRegion"_s,
          u"evaluation/scorers/ScorerService.cpp | ScorerService::updateRegion"_s,
          u"evaluation/scorers/ScorerService.cpp | ScorerService::deleteRegion"_s},
         [](TwoStations& st) {
             using namespace evaluation::scorers;
             st.login(u"0002"_s, u"王芳"_s, u"0103"_s, u"GW004"_s);
             const qint64 item = testing::itemIdOf(st.fixture, u"服务质量"_s);
             ScorerService here(st.here), there(*st.there);
             // Inputs from this helper differ in the weight alone, so the saves below aim at the
             // same scorer with 30, 50 or 70.
             const auto scorer = [](const QString& weight) {
                 ScorerInput in;
                 in.组别 = groups::上评;
                 in.部门代号 = u"0102"_s;
                 in.岗位代号 = u"GW003"_s;
                 in.对象选择 = choices::A;
                 in.权重 = weight;
                 return in;
             };
             const qint64 row = there.saveScorer(item, scorer(u"30"_s), {}, {u"30"_s, u"0"_s, u"0"_s});
             // The results are dropped; the calls are made for their effect on the service.
             // saveScorer and deleteScorer are handed no earlier reading, so each station has to
             // list the scorers itself, and before the next save changes the row.
             for (ScorerService* s : {&here, &there}) {
                 s->scorers(item, groups::上评);
                 s->composition(item, groups::上评);
                 s->regions(item);
             }
             there.saveScorer(item, scorer(u"50"_s), row, {u"30"_s, u"0"_s, u"0"_s});
             QCOMPARE(refusal([&] { here.saveScorer(item, scorer(u"70"_s), row, {u"30"_s, u"0"_s, u"0"_s}); }), changed());
             QCOMPARE(refusal([&] { here.deleteScorer(item, row); }), changed());
             // The returned region serves both stations as the state they read. It holds 0101
             // alone, and is out of date once `there` has stored 0101,0104.
             const Region added = there.addRegion(item, u"0101"_s);
             here.addRegion(item, u"0102"_s);
             there.updateRegion(item, added, u"0101,0104"_s);
             QCOMPARE(refusal([&] { here.updateRegion(item, added, u"0101,0105"_s); }), changed());
             QCOMPARE(refusal([&] { here.deleteRegion(item, added); }), changed());
             // A row with 50 shows two things: the 70 was not written, and the refused deletion
             // left the scorer in place.
             QCOMPARE(st.stored(u"SELECT CAST(权重 AS INTEGER) FROM 项目考评打分部门或岗位 WHERE ID = %1"_s.arg(row)),
                      QStringList{u"50"_s});
         }},
        {u"客观数据设置与采集: items, definitions and collections written at two stations"_s,
         {u"evaluation/objective/SettingsService.cpp | SettingsService::addItem"_s,
          u"evaluation/objective/SettingsService.cpp | SettingsService::updateItem"_s,
          u"evaluation/objective/SettingsService.cpp | SettingsService::addDefinition"_s,
          u"evaluation/objective/SettingsService.cpp | SettingsService::updateDefinition"_s,
          u"evaluation/objective/SettingsService.cpp | SettingsService::deleteDefinition"_s,
          u"evaluation/objective/CollectionService.cpp | CollectionService::save"_s},
         [](TwoStations& st) {
             using namespace evaluation::objective;
             st.login(u"0004"_s, u"会计"_s, u"0102"_s, u"GW008"_s);   // whose group holds the settings grant
             SettingsService here(st.here), there(*st.there);
             ObjectiveItem theirs, mine;
             theirs.K名称 = u"甲项目"_s;
             mine.K名称 = u"乙项目"_s;
             there.addItem(theirs);
             here.addItem(mine);
             // Nothing in the walk sets K编号, so addItem writes the new number into the object it
             // is given. Two stations adding one after the other must not get the same number.
             QVERIFY(theirs.K编号 != mine.K编号);
             // Finds an item by its number in a fresh listing, and gives an empty item when there
             // is none.
             const auto listedItem = [](SettingsService& s, const QString& number) {
                 for (const ObjectiveItem& i : s.items())
                     if (i.K编号 == number)
                         return i;
                 return ObjectiveItem{};
             };
             const ObjectiveItem read = listedItem(here, theirs.K编号);
             ObjectiveItem theirChange = listedItem(there, theirs.K编号);
             theirChange.运算公式 = u"[Y-000001]*2"_s;
             // The stored item is listed again for the second argument, because theirChange
             // already holds the new formula and no longer shows what was read.
             there.updateItem(theirChange, listedItem(there, theirs.K编号));
             ObjectiveItem myChange = read;
             // Here too the stations touch different fields, the formula there and the default
             // value here, and the later update is still refused.
             myChange.默认值 = u"0"_s;
             QCOMPARE(refusal([&] { here.updateItem(myChange, read); }), changed());
             RawDefinition a, b;
             a.K编号 = b.K编号 = theirs.K编号;
             a.Y名称 = u"甲数据"_s;
             b.Y名称 = u"乙数据"_s;
             there.addDefinition(a);
             here.addDefinition(b);
             QCOMPARE(here.definitions(theirs.K编号).size(), 2);
             // Both definitions hang on one item. The first is read here before `there` renames
             // it, so the update and the deletion that follow rest on the old name.
             const RawDefinition shown = here.definitions(theirs.K编号).value(0);
             RawDefinition theirDef = there.definitions(theirs.K编号).value(0);
             theirDef.Y名称 = u"甲数据（他站）"_s;
             there.updateDefinition(theirDef, there.definitions(theirs.K编号).value(0));
             RawDefinition myDef = shown;
             myDef.Y名称 = u"甲数据（本站）"_s;
             QCOMPARE(refusal([&] { here.updateDefinition(myDef, shown); }), changed());
             QCOMPARE(refusal([&] { here.deleteDefinition(shown); }), changed());
             QCOMPARE(st.stored(u"SELECT Y名称 FROM KG原始数据设置 WHERE ID = %1"_s.arg(shown.id)),
                      QStringList{u"甲数据（他站）"_s});
             // A collection at each station: two records of their own numbers.
             CollectionService hereC(st.here), thereC(*st.there);
             // Both stations save the same content for the same item and dates. Neither is
             // refused; the records are told apart by the number that save() returns.
             Collection c{theirs.K编号, u"部门"_s, u"2026-01-01"_s, u"2026-03-31"_s, {}};
             const CollectionRecord first = thereC.save(c);
             const CollectionRecord second = hereC.save(c);
             QVERIFY(first.客观数据记录编号 != second.客观数据记录编号);
         }},
    };
}

} // namespace saves
