#include "platform/controls/DateTyping.h"

#include "platform/core/Messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

QLineEdit* textOf(const QDateTimeEdit* box)
{
    return box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// The whole of the box's text selected, or its first part.
bool typedFromTheStart(const QDateTimeEdit* box)
{
    const QLineEdit* line = textOf(box);
    if (!line || !line->hasSelectedText() || line->selectionStart() != 0)
        return false;
    const QString selected = line->selectedText();
    return selected == line->text()
           || (box->currentSectionIndex() == 0 && selected == box->sectionText(box->sectionAt(0)));
}

// The most a part can be: a year's 9999, a month's 12, the days of the
// month typed; an hour's 23, a minute's or second's 59.
int mostOf(int part, const int value[3], bool time)
{
    if (time)
        return part == 0 ? 23 : 59;
    if (part == 0)
        return 9999;
    if (part == 1)
        return 12;
    return QDate(value[0], value[1], 1).daysInMonth();
}

int widthOf(int part, bool time)
{
    return part == 0 && !time ? 4 : 2;
}

// The parts a time box takes typed whole: 3 for an hour of the day's 24, a
// minute and a second written as figures, 2 for an hour and a minute, 0 for
// any other box (one with a date, or a morning and an afternoon).
int wholeTimeParts(const QDateTimeEdit* box)
{
    static constexpr QDateTimeEdit::Section order[3] = {QDateTimeEdit::HourSection, QDateTimeEdit::MinuteSection,
                                                        QDateTimeEdit::SecondSection};
    const int count = box->sectionCount();
    if (count < 2 || count > 3 || (box->displayedSections() & QDateTimeEdit::AmPmSection))
        return 0;
    for (int i = 0; i < count; ++i)
        if (box->sectionAt(i) != order[i])
            return 0;
    return count;
}

// The parts a box takes typed whole: 3 for a year of four digits, a month
// and a day written as figures at its start, 2 for a year and a month, 0
// for any other box.
int wholeParts(const QDateTimeEdit* box)
{
    const QString format = box->displayFormat();
    if (!format.contains(u"yyyy"_s) || format.contains(u"yyyyy"_s) || format.contains(u"MMM"_s)
        || format.contains(u"ddd"_s))
        return 0;
    if (box->sectionCount() < 2 || box->sectionAt(0) != QDateTimeEdit::YearSection
        || box->sectionAt(1) != QDateTimeEdit::MonthSection)
        return 0;
    return box->sectionCount() > 2 && box->sectionAt(2) == QDateTimeEdit::DaySection ? 3 : 2;
}

} // namespace

bool DateTyping::typed(QDateTimeEdit* box, const QString& text, MessageService* messages)
{
    if (text.isEmpty() || handing_)
        return false;
    if (entry_ && entry_->box != box)
        entry_.reset();
    if (!entry_) {
        // A date typed whole starts with a digit or what can be no date
        // (a separator first goes to the next part, as the box has it).
        const QChar first = text.front();
        const int dateParts = wholeParts(box);
        const int timeParts = dateParts ? 0 : wholeTimeParts(box);
        if (!first.isLetterOrNumber() || !box->isEnabled() || box->isReadOnly() || dateParts + timeParts == 0
            || !typedFromTheStart(box))
            return false;
        entry_.emplace();
        entry_->box = box;
        entry_->kept = box->dateTime();
        entry_->parts = dateParts + timeParts;
        entry_->time = timeParts > 0;
    }
    for (const QChar c : text) {
        // What a window does as its date changes may take the box away.
        if (!entry_ || entry_->box != box)
            return true;
        Entry& e = *entry_;
        e.typed += c;
        const bool taken = c >= u'0' && c <= u'9' ? digit(e, c) : separator(e, c);
        if (!taken) {
            refuse(messages);
            return true;
        }
    }
    return true;
}

bool DateTyping::digit(Entry& e, QChar c)
{
    if (e.part >= e.parts)
        return false;   // a digit after the whole date
    e.digits += c;
    const int most = mostOf(e.part, e.value, e.time);
    const int v = e.digits.toInt();
    if (v > most)
        return false;
    e.advanced = false;
    // The last digit the part can take ends it; in a time typed with its
    // separators a part's two digits are its own ("12:60" is no time).
    if (e.digits.size() == widthOf(e.part, e.time) || (v * 10 > most && !(e.time && e.separated))) {
        if (!endPart(e))
            return false;
        e.advanced = true;
        return show(e);
    }
    // A part begun: the box takes the digit into the part itself, as it
    // takes a part typed over, and shows it as typed.
    if (e.digits.size() == 1) {
        e.box->setCurrentSectionIndex(e.part);
        e.box->setSelectedSection(e.box->sectionAt(e.part));
    }
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
    handing_ = true;
    QCoreApplication::sendEvent(e.box, &key);
    handing_ = false;
    return true;
}

bool DateTyping::separator(Entry& e, QChar c)
{
    const QString shown = e.box->text();
    const bool ownWord = !c.isDigit() && shown.contains(c);
    if (!ownWord && (e.time || (c != u'-' && c != u'/' && c != u'.')))
        return false;   // a letter, or what stands between no parts
    if (e.part >= e.parts)
        return ownWord && shown.endsWith(c);   // the word after the day (日)
    if (!e.digits.isEmpty()) {
        if (!endPart(e))
            return false;
    } else if (!e.advanced) {
        return false;   // no part typed before it
    }
    e.advanced = false;
    e.separated = true;
    return show(e);
}

bool DateTyping::endPart(Entry& e)
{
    const int v = e.digits.toInt();
    if (!e.time && (v == 0 || (e.part == 0 && e.digits.size() < widthOf(0, false))))
        return false;
    e.value[e.part] = v;
    ++e.part;
    e.digits.clear();
    return true;
}

bool DateTyping::show(const Entry& e)
{
    QDateTimeEdit* box = e.box;
    if (e.time) {
        const QTime kept = e.kept.time();
        int value[3] = {kept.hour(), kept.minute(), kept.second()};
        for (int i = 0; i < e.part; ++i)
            value[i] = e.value[i];
        const QTime time(value[0], value[1], value[2]);
        if (!time.isValid() || (e.part >= e.parts && (time < box->minimumTime() || time > box->maximumTime())))
            return false;
        box->setTime(time);
    } else if (!showDate(e)) {
        return false;
    }
    const int next = std::min(e.part, e.parts - 1);
    box->setCurrentSectionIndex(next);
    box->setSelectedSection(box->sectionAt(next));
    return true;
}

bool DateTyping::showDate(const Entry& e)
{
    QDateTimeEdit* box = e.box;
    const QDate kept = e.kept.date();
    int value[3] = {kept.year(), kept.month(), kept.day()};
    for (int i = 0; i < e.part; ++i)
        value[i] = e.value[i];
    const QDate date(value[0], value[1], std::min(value[2], QDate(value[0], value[1], 1).daysInMonth()));
    // A whole date out of the box's range is refused; the parts on the way
    // to one show within it.
    if (!date.isValid() || (e.part >= e.parts && (date < box->minimumDate() || date > box->maximumDate())))
        return false;
    box->setDate(date);
    return true;
}

void DateTyping::refuse(MessageService* messages)
{
    const Entry e = *entry_;
    entry_.reset();
    if (!e.box)
        return;
    e.box->setDateTime(e.kept);
    e.box->setCurrentSectionIndex(0);
    e.box->setSelectedSection(e.box->sectionAt(0));
    if (messages)
        messages->show(e.box, {(e.time ? u"“%1”不是有效的时间，请重新输入。"_s : u"“%1”不是有效的日期，请重新输入。"_s)
                                   .arg(e.typed),
                               Icon::Exclamation});
    else
        QApplication::beep();
}

bool DateTyping::finish(bool judged)
{
    Entry& e = *entry_;
    bool stands = e.box != nullptr;
    if (stands && !e.digits.isEmpty() && e.part < e.parts)
        stands = endPart(e) && show(e);
    if (e.separated && e.part < e.parts)
        stands = false;   // a date meant whole, left short of its last part
    if (stands || !judged)
        entry_.reset();
    return stands || !judged;
}

bool DateTyping::confirmed(QDateTimeEdit* box, MessageService* messages)
{
    if (!entry_ || entry_->box != box || finish(true))
        return false;
    refuse(messages);
    return true;
}

bool DateTyping::left(QDateTimeEdit* box)
{
    if (!entry_ || entry_->box != box || finish(true))
        return false;
    refuse(nullptr);
    return true;
}

void DateTyping::interrupted(QDateTimeEdit* box)
{
    if (!entry_ || entry_->box != box)
        return;
    const bool begun = !entry_->digits.isEmpty();
    finish(false);
    if (begun)
        box->setDateTime(box->dateTime());   // the part begun shows as the date or time stands
}

} // namespace platform
