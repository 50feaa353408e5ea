#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Db;
}

namespace attendance {

// One dated note of the planner: a memo (kind 0) or an out-of-office note
// (kind 1); 标志 0 is "重要安排"/"公出", 1 "一般安排"/"请假".
struct PlannerNote {
    qint64 id = 0;
    QString start;      // "HH:MM"
    QString end;        // "HH:MM", empty when the note has a single time
    QString text;       // 事由
    int flag = 0;
    QVariant flagRead;  // 标志 as read: Null where there is none
};

// The caption of a note's class by kind and flag.
QString noteClassLabel(int kind, int flag);
// The greeting for an hour of the day, ending with a blank.
QString greetingForHour(int hour);
// The time cell of a note: start, end (possibly empty) and class label, one per line.
QString timeCell(const PlannerNote& note, int kind);
// A time cell built from the panel's four boxes: each box as two digits; no
// end when the start equals the end.
QString timeCellFromBoxes(const QString& startHour, const QString& startMinute, const QString& endHour,
                          const QString& endMinute, const QString& label);

// The planner's notes in 留言板: only the user's own rows are read or changed.
class PlannerService {
public:
    PlannerService(platform::Db& db, QString userCode) : db_(db), user_(std::move(userCode)) {}

    QList<PlannerNote> notes(const QDate& day, int kind) const;
    // Today's memos with the summary line of the agenda.
    QList<PlannerNote> agenda(const QDate& today) const;
    static QString agendaSummary(const QList<PlannerNote>& memos);

    enum class SaveResult { Saved, NoTime, Reversed, NoContent };
    // Whether a time cell and content make a note save() would write:
    // Saved when they do, else why not. Nothing is read or written.
    static SaveResult check(const QString& timeCellText, const QString& text);
    // Saves a time cell and content: a new note when id is 0, otherwise the
    // user's note of that id as the list showed it (`listed`): what the user
    // changed of its time or its content, while the note still holds what
    // the list showed there; a note changed or deleted meanwhile (at another
    // station) refuses the save with platform::changedByAnotherStation() and
    // nothing is written. A new note gets its id back in *id.
    SaveResult save(qint64* id, const QDate& day, int kind, const QString& timeCellText, const QString& text,
                    const std::optional<PlannerNote>& listed);
    // Deletes the user's note as the list showed it; a note changed or
    // deleted meanwhile refuses with platform::changedByAnotherStation(). A
    // note of id 0 is none: nothing is deleted. Returns rows removed.
    int remove(const PlannerNote& listed);

private:
    platform::Db& db_;
    QString user_;
};

} // namespace attendance
