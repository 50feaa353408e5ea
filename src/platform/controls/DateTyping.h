#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <optional>

class QDateTimeEdit;

namespace platform {

class MessageService;

// A date typed whole into a date box becomes that date. The box takes the
// date from its first part on: typed over the whole of its text selected
// (Ctrl+A, a drag across it), or over its first part selected (Tab into
// it, a click into its year), its year of four digits, then its month and
// its day, each ended by a separator ("-", "/", ".", or the box's own
// words, 年 and 月) or by its last digit that can be one (a month 2 or
// more, a day past what tens the month allows, any two digits): 2026-12-1,
// 2026/12/01 and 20261201 give the same date. Each part shows as it is
// typed (the box takes the digits of a part begun itself), and a part
// ended goes into the date the box holds, over the parts still to come: a
// year typed alone changes the year alone, as typing part by part always
// did (a box of a year and a month takes those two). A separator typed
// first goes to the next part, as the box has it.
//
// A text that can be no date is refused as the key that makes it so is
// typed: a month 0 or past 12, a day the month has not got (2026-02-30), a
// letter (the first key or a later one), another digit after the whole
// date, a separator where no part was typed. A text left short of a date when the user is done with it is
// refused as the keys leave it: a separator typed (a date meant whole) and
// no day after it, or a year short of four digits. A refused text gives the
// box its date back as it was before the first key, its first part
// selected so the date can be typed again, and the message names what was
// typed (the platform's message box, as the user's other typing a window
// refuses is told: a box over the window that the next key cannot miss).
// Refused at Enter or Tab, the keys stay in the box; the focus taken away
// (a click elsewhere, another window), the box has its date back with a
// beep and the focus goes where the user sent it, no box in its way.
//
// A time typed whole into a time box of the day's 24 hours goes so too:
// its hour, minute and second of two digits each, apart by ":" or ended by
// their last digit ("14:30:00", "143000", "9:5:0"); a time that can be none
// (an hour 24, a minute 60, a letter, another separator) is refused, its
// message naming a time.
//
// What the box does by itself stays as it is: a part chosen by the arrows,
// a click or Tab and typed over, the arrows stepping a part, Backspace, the
// dropped calendar. A box that is read-only or disabled, or whose first
// part is neither a year of four digits nor an hour, is left alone. An arrow,
// Backspace or a click while a date is being typed ends the typing with
// the parts typed so far (a part begun, a month 1 say, is kept where it is
// one) and the box goes on part by part.
class DateTyping {
public:
    // A text typed into `box` (a key's, or what an input method took), its
    // full-width characters already folded: true when taken here.
    bool typed(QDateTimeEdit* box, const QString& text, MessageService* messages);
    // Enter or Tab at `box`: true when what was typed is refused (the key
    // goes no further).
    bool confirmed(QDateTimeEdit* box, MessageService* messages);
    // The focus left `box`: what was typed is judged; true when refused.
    bool left(QDateTimeEdit* box);
    // Another key or a click at `box`: the parts typed so far stay.
    void interrupted(QDateTimeEdit* box);

private:
    struct Entry {
        QPointer<QDateTimeEdit> box;
        QDateTime kept;          // the box's value before the first key
        int parts = 3;           // the parts a date has in the box
        QString typed;           // every character taken, as typed
        int part = 0;            // the part the next digit goes into
        QString digits;          // the digits typed into it so far
        int value[3] = {};       // the parts ended
        bool advanced = false;   // the part before ended by its last digit, no separator after it yet
        bool separated = false;  // a separator typed: a date meant whole
        bool time = false;       // a time box's hour, minute and second
    };

    bool digit(Entry& e, QChar c);
    bool separator(Entry& e, QChar c);
    // The part being typed ends with the digits typed into it; false when
    // they are no such part.
    static bool endPart(Entry& e);
    // The date the parts ended make over the date kept, shown in the box,
    // the next part selected; false when it is no date, or a whole date out
    // of the box's range.
    static bool show(const Entry& e);
    static bool showDate(const Entry& e);
    // What was typed is no date: the box has its date back.
    void refuse(MessageService* messages);
    // The typing ends, the parts typed so far standing; judged, false when
    // what was typed is no date (the typing then waits for refuse()).
    bool finish(bool judged);

    std::optional<Entry> entry_;
    bool handing_ = false;   // a digit on its way into the part begun
};

} // namespace platform
