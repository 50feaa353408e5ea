/*
 * Turns planner notes into a time cell text of three lines (start, end, class label, parted by
 * "\r\n") and back, and reads and writes them in 留言板. In that text the flag is carried only by the
 * label, so save() recovers it by comparing captions. An update or a delete adds what the list
 * showed as conditions to its WHERE, and platform::requireAsRead() judges the number of rows hit.
 * The caller must therefore keep the note from notes() as it was read and hand it back.
 */
#include "attendance/PlannerService.h"

#include "platform/db/AsRead.h"
#include "platform/db/Db.h"

using namespace Qt::StringLiterals;

namespace attendance {

// A kind other than 1 is captioned as a memo, a flag other than 0 as the second class. save()
// compares with these same texts, so a caption changed here must be changed there too.
QString noteClassLabel(int kind, int flag)
{
    if (kind == 1)
        return flag == 0 ? u"公出"_s : u"请假"_s;
    return flag == 0 ? u"重要安排"_s : u"一般安排"_s;
}

// The limits are inclusive: 10 is still morning, 11 and 12 are noon, 18 and later evening.
QString greetingForHour(int hour)
{
    if (hour <= 10)
        return u"早上好 "_s;
    if (hour <= 12)
        return u"中午好 "_s;
    if (hour <= 17)
        return u"下午好 "_s;  // 13 greets as the afternoon too
    return u"晚上好 "_s;
}

QString timeCell(const PlannerNote& note, int kind)
{
    return note.start + u"\r\n"_s + note.end + u"\r\n"_s + noteClassLabel(kind, note.flag);
}

static QString twoDigits(const QString& box)
{
    // "7" becomes "07"; an empty or non-numeric box reads as 0 and gives "00".
    return QString::number(box.toInt()).rightJustified(2, u'0');
}

QString timeCellFromBoxes(const QString& startHour, const QString& startMinute, const QString& endHour,
                          const QString& endMinute, const QString& label)
{
    const QString start = twoDigits(startHour) + u':' + twoDigits(startMinute);
    const QString end = twoDigits(endHour) + u':' + twoDigits(endMinute);
    // Equal times, say 08:00 twice, leave the middle line empty but keep it, so that the label
    // stays the third line, where save() looks for it.
    if (start == end)
        return start + u"\r\n\r\n"_s + label;
    return start + u"\r\n"_s + end + u"\r\n"_s + label;
}

QList<PlannerNote> PlannerService::notes(const QDate& day, int kind) const
{
    const QString sql = u"SELECT ID, 工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言 From 留言板"
                        " Where 工号 = ? AND 留言 = ? AND "_s
                        + db_.dialect().dateText(u"日期"_s, 112, 8) + u" = ? Order By 开始时间"_s;
    QList<PlannerNote> out;
    for (const platform::Row& r : db_.query(sql, {user_, kind, day.toString(u"yyyyMMdd"_s)})) {
        PlannerNote n;
        n.id = r.integer(u"ID"_s);
        n.start = r.text(u"开始时间"_s);
        n.end = r.text(u"结束时间"_s);
        n.text = r.text(u"事由"_s);
        n.flag = int(r.integer(u"标志"_s));
        n.flagRead = r.value(u"标志"_s);
        out.append(n);
    }
    return out;
}

QList<PlannerNote> PlannerService::agenda(const QDate& today) const
{
    return notes(today, 0);
}

QString PlannerService::agendaSummary(const QList<PlannerNote>& memos)
{
    if (memos.isEmpty())
        return u"今天安排：无"_s;
    // Flag 0 is the important class for memos: three memos, two of them with flag 0, give "今天安排：共
    // 3 项 其中有 2 项重要安排".
    const auto important = std::count_if(memos.begin(), memos.end(), [](const PlannerNote& n) { return n.flag == 0; });
    QString s = u"今天安排：共 "_s + QString::number(memos.size()) + u" 项"_s;
    if (important > 0)
        s += u" 其中有 "_s + QString::number(important) + u" 项重要安排"_s;
    return s;
}

PlannerService::SaveResult PlannerService::check(const QString& timeCellText, const QString& text)
{
    if (timeCellText.isEmpty())
        return SaveResult::NoTime;
    const QStringList lines = timeCellText.split(u"\r\n"_s);
    const QString end = lines.value(1);
    // Compared as text, which follows the clock only because both are "HH:MM" with leading zeros:
    // "09:00" < "17:00", while "9:00" would sort after it.
    if (!end.isEmpty() && end < lines.value(0))
        return SaveResult::Reversed;
    if (text.isEmpty())
        return SaveResult::NoContent;
    return SaveResult::Saved;
}

PlannerService::SaveResult PlannerService::save(qint64* id, const QDate& day, int kind, const QString& timeCellText,
                                                const QString& text, const std::optional<PlannerNote>& listed)
{
    if (const SaveResult refused = check(timeCellText, text); refused != SaveResult::Saved)
        return refused;
    const QStringList lines = timeCellText.split(u"\r\n"_s);
    const QString start = lines.value(0);
    const QString end = lines.value(1);
    const QString label = lines.value(2);
    // A label that is neither of the two flag 0 captions, a missing one included, gives 1.
    const int flag = (label == u"重要安排"_s || label == u"公出"_s) ? 0 : 1;
    // A note without an end is bound as a Null string, not as an empty one.
    const QVariant endValue = end.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(end);
    if (*id == 0) {
        *id = db_.insert(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                         {user_, day.toString(u"yyyy-MM-dd"_s), start, endValue, text, flag, kind}, u"ID"_s);
        return SaveResult::Saved;
    }
    // What the list showed of the note is not known: nothing is written over.
    if (!listed || listed->id != *id)
        platform::throwChangedByAnotherStation();
    // Only what the user changed is written, while the note still holds what
    // the list showed there: a note another station deleted or changed the
    // same way meanwhile refuses the save.
    QString set;
    QVariantList values;
    platform::AsRead asRead;
    // Start, end and flag are one group: a change to one writes and checks all three. The date and
    // kind are set only on insert.
    if (start != listed->start || end != listed->end || flag != listed->flag) {
        set = u"开始时间 = ?, 结束时间 = ?, 标志 = ?"_s;
        values << start << endValue << flag;
        asRead.text(u"开始时间"_s, listed->start).text(u"结束时间"_s, listed->end);
        asRead(u"标志"_s, listed->flagRead);
    }
    if (text != listed->text) {
        set += (set.isEmpty() ? u""_s : u", "_s) + u"事由 = ?"_s;
        values << text;
        asRead.text(u"事由"_s, listed->text);
    }
    // Nothing changed: the note must still be there as shown all the same.
    if (set.isEmpty())
        set = u"事由 = 事由"_s;
    // The values must follow the order of the placeholders: the SET columns, then ID and 工号, then
    // the conditions of asRead.
    platform::requireAsRead(db_.exec(u"UPDATE 留言板 SET "_s + set + u" WHERE ID = ? AND 工号 = ?"_s + asRead.sql(),
                                     values + QVariantList{*id, user_} + asRead.values()));
    return SaveResult::Saved;
}

int PlannerService::remove(const PlannerNote& listed)
{
    if (listed.id == 0)
        return 0;
    platform::AsRead asRead;
    asRead.text(u"开始时间"_s, listed.start).text(u"结束时间"_s, listed.end).text(u"事由"_s, listed.text);
    // The flag is compared through flagRead, since the plain int cannot tell a Null from a number.
    asRead(u"标志"_s, listed.flagRead);
    const int removed = db_.exec(u"DELETE FROM 留言板 WHERE ID = ? AND 工号 = ?"_s + asRead.sql(),
                                 QVariantList{listed.id, user_} + asRead.values());
    platform::requireAsRead(removed);
    return removed;
}

} // namespace attendance
