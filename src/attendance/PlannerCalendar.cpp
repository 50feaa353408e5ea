/*
 * Draws a month as 49 flat buttons, seven weekday headings and then six weeks of days, and reports
 * picks through callbacks its owner may set. tags_ holds each cell's date as text, empty for a
 * blank cell, and decides what a click means. calendarTag_ carries the calendar date that the
 * month arrows step from, while keysDayNumber_ remembers the keyboard's day apart from the picked
 * cell. Mouse and keyboard picks both end in pickCell, and month changes in showMonth, which
 * rewrites the cells and drops the pick.
 */
#include "attendance/PlannerCalendar.h"

#include "attendance/ScheduleService.h"
#include "platform/core/Conversions.h"
#include "platform/controls/UiHelpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace attendance {

namespace {
const QString weekendColour = u"#ffe0c0"_s;   // &HC0E0FF
const QString pickedColour = u"#c0c0c0"_s;
// Tops of the six week rows in twips. The steps are not all equal; fitRowsAbove keeps the first
// and spaces the rest evenly.
const int rowTops[] = {2160, 3060, 3960, 4830, 5730, 6630};

// Month and day carry no leading zeros, as in "2024-3-5". showMonth writes its tags in the same
// form, and styleCell finds today by comparing the texts.
QString dayTagOf(const QDate& d)
{
    return u"%1-%2-%3"_s.arg(d.year()).arg(d.month()).arg(d.day());
}
} // namespace

PlannerCalendar::PlannerCalendar(QDate today, QWidget* parent) : QWidget(parent), today_(today)
{
    setObjectName(u"PlannerCalendar"_s);
    static const QStringList days{u"星期日"_s, u"星期一"_s, u"星期二"_s, u"星期三"_s,
                                  u"星期四"_s, u"星期五"_s, u"星期六"_s};
    // One control to the keyboard: its cells and arrows take no focus, so
    // a click on a day gives the keys to the calendar.
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < 49; ++i) {
        auto* cell = platform::named(new QPushButton(this), u"Picture3(%1)"_s.arg(i));
        cell->setFocusPolicy(Qt::NoFocus);
        cell->setFlat(true);
        cell->setAutoFillBackground(true);
        if (i < 7) {
            cell->setText(days[i]);
            cell->setStyleSheet(u"font-weight:bold; border:1px solid #a0a0a0; background:%1;"_s.arg(
                i == 0 || i == 6 ? weekendColour : u"white"_s));
            platform::placeTwips(cell, 570 + 1230 * i, 1710, 1245, 465);
        } else {
            // Cell 16 gives row (16 - 7) / 7 = 1 and column 9 % 7 = 2, the third day of the second
            // week.
            const int r = (i - 7) / 7;
            const int k = (i - 7) % 7;
            platform::placeTwips(cell, 570 + 1230 * k, rowTops[r], 1245, 915);
            connect(cell, &QPushButton::clicked, this, [this, i] { pickCell(i); });
        }
        cells_.append(cell);
    }
    tags_ = QList<QString>(49);
    auto* previous = platform::named(new QToolButton(this), u"Image1(0)"_s);
    previous->setArrowType(Qt::LeftArrow);
    platform::placeTwips(previous, 240, 195, 315, 285);
    auto* next = platform::named(new QToolButton(this), u"Image1(1)"_s);
    next->setArrowType(Qt::RightArrow);
    previous->setFocusPolicy(Qt::NoFocus);
    next->setFocusPolicy(Qt::NoFocus);
    platform::placeTwips(next, 2970, 195, 315, 285);
    Label3 = platform::named(new QLabel(this), u"Label3"_s);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setStyleSheet(u"font-weight:bold;"_s);
    platform::placeTwips(Label3, 585, 172, 2355, 330);
    connect(previous, &QToolButton::clicked, this, [this] { stepMonth(-1); });
    connect(next, &QToolButton::clicked, this, [this] { stepMonth(1); });

    // This has to be filled before showMonth, which takes the day part of the caption from it.
    calendarTag_ = platform::rt::format(today_, platform::rt::forms::dashDate);
    keysDayNumber_ = today_.day();
    Label3->setText(u"%1 年 %2 月 %3 日"_s.arg(today_.year()).arg(today_.month()).arg(today_.day()));
    platform::placeTwips(this, 0, 0, 9300, 7600);
    showMonth(today_.year(), today_.month());
}

// Shares the space down to bottom among six rows, between a third of the design height and the
// full height. At 15 twips a pixel the top is 144 and the design row 60, so a bottom of 400 gives
// (400 - 144) / 6 = 42. At the lower limit the calendar may reach past bottom.
void PlannerCalendar::fitRowsAbove(int bottom)
{
    const int top = platform::twipsToPixels(this, rowTops[0]);
    const int design = platform::twipsToPixels(this, 900);
    const int row = std::clamp((bottom - top) / 6, design / 3, design);
    const int overlap = platform::twipsToPixels(this, 15);
    for (int i = 7; i < 49; ++i) {
        QPushButton* cell = cells_[i];
        cell->setGeometry(cell->x(), top + (i - 7) / 7 * row, cell->width(), row + overlap);
    }
    resize(width(), top + 6 * row + overlap);
}

namespace {
const int dayColumnsLeft = 570;     // twips
const int dayColumnStep = 1230;
const int dayCellWidth = 1245;      // a column's cells overlap the next by a border
} // namespace

// Does for widths what fitRowsAbove does for heights, but moves the headings too and stops at half
// the design step. At 15 twips a pixel, left is 38 and the overlap 1, so a right edge of 500 gives
// (500 - 38 - 1) / 7 = 65 a column.
void PlannerCalendar::fitColumnsLeftOf(int right)
{
    const int left = platform::twipsToPixels(this, dayColumnsLeft);
    const int design = platform::twipsToPixels(this, dayColumnStep);
    const int overlap = platform::twipsToPixels(this, dayCellWidth - dayColumnStep);
    const int step = std::clamp((right - left - overlap) / 7, design / 2, design);
    for (int i = 0; i < 49; ++i) {
        QPushButton* cell = cells_[i];
        cell->setGeometry(left + i % 7 * step, cell->y(), step + overlap, cell->height());
    }
    resize(left + 7 * step + overlap, height());
}

// Uses the same lower limit as the clamp in fitRowsAbove; the two must change together, as must
// narrowestWidth and fitColumnsLeftOf.
int PlannerCalendar::shortestHeight() const
{
    return platform::twipsToPixels(this, rowTops[0]) + 6 * (platform::twipsToPixels(this, 900) / 3)
        + platform::twipsToPixels(this, 15);
}

int PlannerCalendar::narrowestWidth() const
{
    const int left = platform::twipsToPixels(this, dayColumnsLeft);
    const int design = platform::twipsToPixels(this, dayColumnStep);
    return left + 7 * (design / 2) + platform::twipsToPixels(this, dayCellWidth - dayColumnStep);
}

QString PlannerCalendar::dayCaption(int cell) const
{
    return cells_.at(cell)->text();
}

QString PlannerCalendar::dayTag(int cell) const
{
    return tags_.at(cell);
}

QString PlannerCalendar::calendarCaption() const
{
    return Label3->text();
}

void PlannerCalendar::showMonth(int year, int month)
{
    const int first = firstDayLabel(year, month);
    // The calendar's own count of days, so that February 2100 has 28.
    const int days = QDate(year, month, 1).daysInMonth();
    // Days fall in different cells from month to month, so all six weeks are emptied before any is
    // filled.
    for (int i = 7; i < 49; ++i) {
        cells_[i]->setText({});
        cells_[i]->setIcon({});
        tags_[i].clear();
    }
    // first is how many cells day 1 lies past cell 7. With first = 3, day 10 goes to cell 7 + 3 +
    // 10 - 1 = 19.
    for (int d = 1; d <= days; ++d) {
        cells_[7 + first + d - 1]->setText(QString::number(d));
        tags_[7 + first + d - 1] = u"%1-%2-%3"_s.arg(year).arg(month).arg(d);
    }
    // Set before the repaint, because styleCell works out the keyboard's day from them while the
    // calendar has focus.
    shownYear_ = year;
    shownMonth_ = month;
    repaintCells();
    // The day number of the calendar date stays, even past the month's end.
    const QString dayPart = calendarTag_.section(u'-', 2);
    // Stepping on from "2024-1-31" leaves "2024-2-31", which is no real date; stepMonth reads only
    // the year and month from it.
    calendarTag_ = u"%1-%2-%3"_s.arg(year).arg(month).arg(dayPart);
    Label3->setText(u"%1 年 %2 月 %3 日"_s.arg(year).arg(month).arg(dayPart));
}

void PlannerCalendar::repaintCells()
{
    picked_ = -1;
    for (int i = 7; i < 49; ++i)
        styleCell(i);
}

// Builds the whole style afresh from the cell's present state. Later declarations override earlier
// ones, so the order sets the priority: grey replaces the weekend colour, and the focus border
// replaces today's border but leaves its text colour.
void PlannerCalendar::styleCell(int cell)
{
    // The first test matches the left column, cells 7, 14 and so on, and the second the right
    // column, cells 13, 20 and so on.
    const bool weekend = (cell - 7) % 7 == 0 || (cell - 13) % 7 == 0;
    const bool today = !tags_[cell].isEmpty() && tags_[cell] == dayTagOf(today_);
    QString style = u"font-weight:bold; border:1px solid #d0d0d0; background:%1;"_s.arg(
        weekend ? weekendColour : u"white"_s);
    if (today)
        style += u" color:#c04000; border:2px solid #c04000;"_s;
    // A picked day is grey; today picked keeps its mark on the grey.
    if (cell == picked_)
        style += u" background:"_s + pickedColour + u';';
    if (hasFocus() && cell == cellOf(keysDay()))
        style += u" border:2px solid palette(highlight);"_s;
    cells_[cell]->setStyleSheet(style);
    cells_[cell]->setProperty("today", today);
    cells_[cell]->setProperty("picked", cell == picked_);
}

// The order of the callbacks matters. mayPick can refuse a day before anything has changed, and it
// isn't asked about blank cells. onBeforePick then runs for days and blanks alike, followed by
// onPicked or onEmptyPicked. A blank cell leaves the earlier pick and the caption as they were.
void PlannerCalendar::pickCell(int cell)
{
    if (cell < 7)
        return;
    const bool day = !tags_[cell].isEmpty();
    if (day && mayPick && !mayPick())
        return;
    if (onBeforePick)
        onBeforePick();
    if (!day) {
        if (onEmptyPicked)
            onEmptyPicked();
        return;
    }
    const QDate picked = QDate::fromString(tags_[cell], u"yyyy-M-d"_s);
    keysDayNumber_ = picked.day();
    // repaintCells resets picked_ to -1, so the new cell can only be recorded after it.
    repaintCells();
    picked_ = cell;
    styleCell(cell);
    const QString caption = Label3->text();
    // Keeps the caption up to 月 and replaces the day: "2024 年 3 月 5 日" becomes "2024 年 3 月 12 日"
    // when 12 is picked.
    Label3->setText(caption.left(caption.indexOf(u"月"_s) + 1) + u' ' + cells_[cell]->text() + u" 日"_s);
    calendarTag_ = tags_[cell];
    if (onPicked)
        onPicked(picked);
}

// The remembered day number is capped at the month's length but not overwritten. A 31 shows as 28
// in February 2023 and is 31 again once the arrows reach March.
QDate PlannerCalendar::keysDay() const
{
    const QDate first(shownYear_, shownMonth_, 1);
    return first.addDays(std::min(keysDayNumber_, first.daysInMonth()) - 1);
}

int PlannerCalendar::cellOf(const QDate& day) const
{
    return 7 + firstDayLabel(day.year(), day.month()) + day.day() - 1;
}

// The old cell is worked out before the day number changes, so that its focus border can be taken
// off afterwards. Within the month two cells are restyled and the pick stays; crossing into
// another month redraws everything and clears it.
void PlannerCalendar::moveKeysTo(const QDate& day)
{
    const int before = cellOf(keysDay());
    keysDayNumber_ = day.day();
    if (day.year() != shownYear_ || day.month() != shownMonth_) {
        // Into the month beside it, as its arrow steps there.
        if (onHideEditors)
            onHideEditors();
        showMonth(day.year(), day.month());
        return;
    }
    styleCell(before);
    styleCell(cellOf(day));
}

void PlannerCalendar::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored so that keypad arrows and Enter work; a key with any other
    // modifier goes to the base class.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QDate at = keysDay();
    switch (event->key()) {
    case Qt::Key_Left: moveKeysTo(at.addDays(-1)); break;
    case Qt::Key_Right: moveKeysTo(at.addDays(1)); break;
    case Qt::Key_Up: moveKeysTo(at.addDays(-7)); break;
    case Qt::Key_Down: moveKeysTo(at.addDays(7)); break;
    case Qt::Key_Home: moveKeysTo(QDate(at.year(), at.month(), 1)); break;
    case Qt::Key_End: moveKeysTo(QDate(at.year(), at.month(), at.daysInMonth())); break;
    // addMonths shortens the day where needed and moveKeysTo stores the result, so Page Down from
    // 31 January 2023 remembers 28, unlike the month arrows, which leave the number alone.
    case Qt::Key_PageUp: moveKeysTo(at.addMonths(-1)); break;
    case Qt::Key_PageDown: moveKeysTo(at.addMonths(1)); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: pickCell(cellOf(at)); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void PlannerCalendar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Only the keyboard's cell looks different with focus, so it alone is restyled, here and when
    // focus leaves.
    styleCell(cellOf(keysDay()));
}

void PlannerCalendar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    styleCell(cellOf(keysDay()));
}

// Editors are hidden before the cells change under them. From "2024-12-5" a step of 1 makes month
// 13, which wraps to January 2025. The wrap sets month 12 or 1 outright, so it suits steps of one
// month.
void PlannerCalendar::stepMonth(int delta)
{
    if (onHideEditors)
        onHideEditors();
    int year = calendarTag_.section(u'-', 0, 0).toInt();
    int month = calendarTag_.section(u'-', 1, 1).toInt() + delta;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    showMonth(year, month);
}

} // namespace attendance
