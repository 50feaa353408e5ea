#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace attendance {

// The planner's month calendar: seven weekday columns, Sunday first, six
// week rows; weekends and today marked; arrows step a month. A picked day
// is handed to the planner through onPicked; a click on an empty day cell
// through onEmptyPicked.
class PlannerCalendar : public QWidget {
public:
    PlannerCalendar(QDate today, QWidget* parent = nullptr);

    // 日历表: shows a month; the calendar date keeps its day number.
    void showMonth(int year, int month);
    // Makes the day rows as high as fits above `bottom` (pixels from the
    // calendar's top), between a third and all of their design height, and
    // the calendar as high as its rows.
    void fitRowsAbove(int bottom);
    // The calendar's height with its rows at a third of their design height.
    int shortestHeight() const;
    // Makes the weekday columns as wide as fits left of `right` (pixels from
    // the calendar's left), between half and all of their design width, and
    // the calendar as wide as its columns.
    void fitColumnsLeftOf(int right);
    // The calendar's width with its columns at half their design width.
    int narrowestWidth() const;
    // 日历初始化: weekend colours and today's mark.
    void repaintCells();
    // The day label of cell i (7..48): caption and "YYYY-M-D" tag.
    QString dayCaption(int cell) const;
    QString dayTag(int cell) const;
    QString calendarCaption() const;
    QString calendarTag() const { return calendarTag_; }
    void pickCell(int cell);
    void stepMonth(int delta);

    std::function<void()> onBeforePick;            // hide the editors, disable delete
    std::function<void()> onHideEditors;           // a month step hides the editors
    std::function<void(const QDate&)> onPicked;    // a day of the month picked
    std::function<void()> onEmptyPicked;           // an empty day cell clicked

private:
    QDate today_;
    QString calendarTag_;   // "YYYY-M-D" (or "YYYY-MM-DD" at first)
    QLabel* Label3 = nullptr;
    QList<QPushButton*> cells_;   // Picture3(0..48)
    QList<QString> tags_;         // per day cell index 7..48
};

} // namespace attendance
