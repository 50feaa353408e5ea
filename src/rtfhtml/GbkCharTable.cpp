#include "rtfhtml/GbkCharTable.h"

#include <QStringList>

#include <optional>

namespace rtfhtml {

const char16_t GbkCharTable[6][16][16][16] = {
#include "rtfhtml/GbkCharTableData.inc"
};

void BuildGbkTable() noexcept
{
    // GbkCharTable is constant-initialised: it is complete before main() runs.
}

int HexLetterValue(QStringView ch)
{
    if (ch.size() != 1)
        return 0;
    const char16_t c = ch.front().unicode();
    return c >= u'a' && c <= u'f' ? 10 + (c - u'a') : 0;
}

namespace {

// The value of a lead low, trail high or trail low digit: a decimal digit
// counts as itself, a character from "a" to DEL goes through HexLetterValue
// (so "g" to "z", "{", "|", "}", "~" and DEL count as 0); anything else has
// no value.
std::optional<int> digitValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= 0x7F)
        return HexLetterValue(QStringView(&ch, 1));
    return std::nullopt;
}

// The first and the last character of a piece; one character serves as both.
bool digitsOf(QStringView piece, QChar& high, QChar& low)
{
    if (piece.isEmpty())
        return false;
    high = piece.front();
    low = piece.back();
    return true;
}

} // namespace

namespace {

// Appends what one pair decodes to: the slot's character, then the tail text
// of the trail piece. `lead` and `trail` are the two sides of the pair's
// first comma.
void appendPair(QString& out, QStringView lead, QStringView trail)
{
    QStringView tail;
    if (trail.size() > 2) {
        tail = trail.mid(2);
        trail = trail.left(2);
    }
    QChar leadHigh, leadLow, trailHigh, trailLow;
    if (digitsOf(lead, leadHigh, leadLow) && digitsOf(trail, trailHigh, trailLow)) {
        const int row = HexLetterValue(QStringView(&leadHigh, 1)) - 10;
        const std::optional<int> ll = digitValue(leadLow);
        const std::optional<int> th = digitValue(trailHigh);
        const std::optional<int> tl = digitValue(trailLow);
        // No row below lead byte A0, no column for a digit without a value:
        // such a pair decodes like an empty slot.
        if (row >= 0 && ll && th && tl) {
            if (const char16_t c = GbkCharTable[row][*ll][*th][*tl])
                out.append(QChar(c));
        }
    }
    out.append(tail);
}

} // namespace

QString GbkPairToChar(const QString& pair)
{
    const qsizetype comma = pair.indexOf(u',');
    QString result;
    appendPair(result, comma < 0 ? QStringView(pair) : QStringView(pair).left(comma),
               comma < 0 ? QStringView() : QStringView(pair).mid(comma + 1));
    return result;
}

QString DecodeGbkEscapes(const QString& text)
{
    // Pieces between apostrophes, taken two at a time from the second on; the
    // text before the first apostrophe and an unpaired last piece give nothing.
    QString result;
    result.reserve(text.size() / 6 + 8);
    const QStringView all(text);
    qsizetype at = all.indexOf(u'\'');
    while (at >= 0) {
        const qsizetype leadEnd = all.indexOf(u'\'', at + 1);
        if (leadEnd < 0)
            break;
        qsizetype trailEnd = all.indexOf(u'\'', leadEnd + 1);
        const QStringView lead = all.mid(at + 1, leadEnd - at - 1);
        const QStringView trail = all.mid(leadEnd + 1, (trailEnd < 0 ? all.size() : trailEnd) - leadEnd - 1);
        if (const qsizetype comma = lead.indexOf(u','); comma >= 0) {
            // A comma in the lead piece moves the pair's split to it.
            QString rest = lead.mid(comma + 1).toString();
            rest += u',';
            rest += trail;
            appendPair(result, lead.left(comma), rest);
        } else {
            appendPair(result, lead, trail);
        }
        at = trailEnd;
    }
    return result;
}

} // namespace rtfhtml
