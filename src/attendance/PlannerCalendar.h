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
//
// To the keyboard it is one control, as a month calendar is on the desktop:
// Tab stops at it once, never at its cells or its month arrows. The arrow
// keys move the day the keys are on (a day, a week; past the month's edge
// into the month beside it), Home and End go to the month's first and last
// day, Page Up and Page Down a month back and on; Space or Enter picks that
// day as a click on its cell does, and a click puts the keys on the day
// clicked. The day the keys are on is framed while the calendar has them.
class PlannerCalendar : public QWidget {
    Q_OBJECT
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

    std::function<bool()> mayPick;                 // asked before a day is picked: false keeps the list
    std::function<void()> onBeforePick;            // hide the editors, disable delete
    std::function<void()> onHideEditors;           // a month step hides the editors
    std::function<void(const QDate&)> onPicked;    // a day of the month picked
    std::function<void()> onEmptyPicked;           // an empty day cell clicked

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The day the keys are on: the day number kept in the month shown, the
    // month's last day where it has fewer.
    QDate keysDay() const;
    void moveKeysTo(const QDate& day);
    int cellOf(const QDate& day) const;
    void styleCell(int cell);

    QDate today_;
    QString calendarTag_;   // "YYYY-M-D" (or "YYYY-MM-DD" at first)
    QLabel* Label3 = nullptr;
    QList<QPushButton*> cells_;   // Picture3(0..48)
    QList<QString> tags_;         // per day cell index 7..48
    int shownYear_ = 0;
    int shownMonth_ = 0;
    int keysDayNumber_ = 1;       // the day of the month the keys are on
    int picked_ = -1;             // the cell painted as picked until the next repaint
};

} // namespace attendance
