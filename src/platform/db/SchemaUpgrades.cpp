#include "platform/db/Schema.h"
#include "platform/db/Db.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Seal pictures of files made before the seal table took the company's
// columns: the picture moves to 文件, and 编号 takes the number the picture
// was named by (the key, at least three digits), so the stamps keep their names.
void keepOldSealPictures(Db& db)
{
    QStringList columns;
    for (const Row& r : db.query(u"SELECT name FROM pragma_table_info('XZ印章设置')"_s))
        columns.append(r.text(u"name"_s));
    if (columns.contains(u"印章图片"_s) && !columns.contains(u"文件"_s))
        db.exec(u"ALTER TABLE XZ印章设置 RENAME COLUMN 印章图片 TO 文件"_s);
    if (!columns.isEmpty() && !columns.contains(u"编号"_s)) {
        db.exec(u"ALTER TABLE XZ印章设置 ADD COLUMN 编号 NVARCHAR(20) NULL"_s);
        db.exec(u"UPDATE XZ印章设置 SET 编号 = printf('%03d', ID) WHERE 编号 IS NULL"_s);
    }
}

} // namespace

// The upgrade steps of the embedded database, oldest first. A new step goes
// at the end with the next number; a step that has shipped is never changed,
// renumbered or removed, since files out there already carry its number.
const QList<UpgradeStep>& upgradeSteps()
{
    static const QList<UpgradeStep> steps = {
        // Files made before versions were kept can come from any earlier
        // script: every table is brought to today's definition.
        {1, u"按当前表结构重建旧表"_s, [](Db& db, int from) {
             keepOldSealPictures(db);
             rebuildChangedTablesFromScript(db, from);
         }},
        // Sign-off records and steps, suppliers, households, bills, accounts
        // and budget lines took columns; a household takes its key from the
        // database and a sign-off's serial is kept as text.
        {2, u"按当前表结构重建增加了列的表"_s,
         [](Db& db, int from) { rebuildChangedTablesFromScript(db, from); }},
        // The claim lists' index took the columns the lists show; the script
        // makes it again after the steps.
        {3, u"报销单列表索引增加列表显示的列"_s,
         [](Db& db, int) { db.exec(u"DROP INDEX IF EXISTS IX_报销单表_部门代号_状态"_s); }},
        // Date columns keep their values as text, which the date collation
        // compares as dates: a date stored as "20261212" had become a number.
        {4, u"日期列按文本保存"_s, [](Db& db, int from) { rebuildChangedTablesFromScript(db, from); }},
        // The date columns' order took a name of its own: a file of version 4
        // holds it under the name the order before it had, which a client of
        // then, open on the file, would write in by its own order; so do the
        // file's own tables, indexes and triggers that name it.
        {5, u"日期列的排序改用新名称"_s, [](Db& db, int from) { rebuildChangedTablesFromScript(db, from); }},
        // The releases before this client took files of version 4 to
        // version 5 without renaming the order in all of the file's own
        // tables, indexes and views: what still names it held version 4's
        // order under the name of version 3's. Such a file's own objects take
        // today's name, as step 5 gives them now; a file that came up from
        // version 4 through this client already has it. A client of
        // version 5 knows today's order by its name: the step moves no
        // version, and runs where a file of version 5 needs it. Where only
        // its own indexes' rows tell, it looks at them as it runs, once.
        {6, u"自建的表、索引和视图改用日期列排序的新名称"_s,
         [](Db& db, int from) {
             if (from == 5)
                 ownObjectsInTodaysOrder(db);
         },
         [](Db& db, int from) { return from == 5 ? ownObjectsNeedTodaysOrder(db) : StepNeed::No; },
         u"检查自建的表和索引的日期顺序"_s},
    };
    return steps;
}

} // namespace platform
