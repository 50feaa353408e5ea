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

QString GbkPairToChar(const QString& pair)
{
    const qsizetype comma = pair.indexOf(u',');
    const QStringView lead = comma < 0 ? QStringView(pair) : QStringView(pair).left(comma);
    QStringView trail = comma < 0 ? QStringView() : QStringView(pair).mid(comma + 1);
    QStringView tail;
    if (trail.size() > 2) {
        tail = trail.mid(2);
        trail = trail.left(2);
    }
    QString result;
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
                result.append(QChar(c));
        }
    }
    result.append(tail);
    return result;
}

QString DecodeGbkEscapes(const QString& text)
{
    const QStringList pieces = text.split(u'\'');
    const qsizetype n = pieces.size() - 1;
    QString result;
    for (qsizetype i = 1; i <= n - 1; i += 2)
        result.append(GbkPairToChar(pieces[i] + u',' + pieces[i + 1]));
    return result;
}

} // namespace rtfhtml
