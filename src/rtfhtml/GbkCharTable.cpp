#include "rtfhtml/GbkCharTable.h"

#include "platform/core/GbkCodec.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <optional>
#include <vector>

namespace rtfhtml {

namespace {

constexpr int firstLead = 0x81;
constexpr int lastLead = 0xFF;
using Table = std::array<char16_t, (lastLead - firstLead + 1) * 256>;

// The unassigned cells outside the user-defined areas and the private-use
// code points they hold, rising by one within a run.
struct UnassignedRun {
    int first;
    int last;
    char16_t point;
};
constexpr UnassignedRun unassignedRuns[] = {
    {0xA2AB, 0xA2B0, 0xE766}, {0xA2E3, 0xA2E4, 0xE76C}, {0xA2EF, 0xA2F0, 0xE76E}, {0xA2FD, 0xA2FE, 0xE770},
    {0xA4F4, 0xA4FE, 0xE772}, {0xA5F7, 0xA5FE, 0xE77D}, {0xA6B9, 0xA6C0, 0xE785}, {0xA6D9, 0xA6DF, 0xE78D},
    {0xA6EC, 0xA6ED, 0xE794}, {0xA6F3, 0xA6F3, 0xE796}, {0xA6F6, 0xA6FE, 0xE797}, {0xA7C2, 0xA7D0, 0xE7A0},
    {0xA7F2, 0xA7FE, 0xE7AF}, {0xA8A0, 0xA8A0, 0xE7C6}, {0xA8BC, 0xA8BC, 0xE7C7}, {0xA8BF, 0xA8BF, 0xE7C8},
    {0xA8C1, 0xA8C4, 0xE7C9}, {0xA8EA, 0xA8FE, 0xE7CD}, {0xA9A0, 0xA9A3, 0xE7FD}, {0xA9F0, 0xA9FE, 0xE801},
    {0xD7FA, 0xD7FE, 0xE810}, {0xFEA0, 0xFEA0, 0xE864},
};

// The private-use code point of an unassigned cell; 0 for any other.
char16_t privateUse(int lead, int trail)
{
    if (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1)
        return char16_t(0xE000 + 94 * (lead - 0xAA) + (trail - 0xA1));
    if (lead >= 0xF8 && lead <= 0xFE && trail >= 0xA1)
        return char16_t(0xE234 + 94 * (lead - 0xF8) + (trail - 0xA1));
    if (lead >= 0xA1 && lead <= 0xA7 && trail <= 0xA0)   // trail 40-7E, 80-A0: 96 cells a lead byte
        return char16_t(0xE4C6 + 96 * (lead - 0xA1) + (trail < 0x7F ? trail - 0x40 : trail - 0x41));
    const int code = lead << 8 | trail;
    for (const UnassignedRun& r : unassignedRuns) {
        if (code >= r.first && code <= r.last)
            return char16_t(r.point + (code - r.first));
    }
    return 0;
}

bool isTrail(int trail) { return trail >= 0x40 && trail <= 0xFE && trail != 0x7F; }

// The codec's character for one pair, or 0 when it has none.
char16_t decodedChar(QStringView decoded)
{
    return decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter ? decoded[0].unicode() : 0;
}

Table makeTable()
{
    Table table{};
    // The cells the codec decides are decoded in one call, each pair followed
    // by a line feed (which no complete pair's decoding takes in), rather than
    // one decoder a pair.
    QByteArray pairs;
    std::vector<int> codes;
    pairs.reserve(3 * 24000);
    codes.reserve(24000);
    for (int lead = firstLead; lead <= lastLead; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (!isTrail(trail))
                continue;
            char16_t c = 0;
            if (lead == 0xFF) {
                c = trail >= 0xA0 ? 0xF8F5 : 0;
            } else if (lead == 0xA3 && trail == 0xA2) {
                c = u'"';
            } else if (const char16_t pua = privateUse(lead, trail)) {
                c = pua;
            } else {
                pairs += char(lead);
                pairs += char(trail);
                pairs += '\n';
                codes.push_back(lead << 8 | trail);
            }
            table[(lead - firstLead) * 256 + trail] = c;
        }
    }
    const QString decoded = platform::fromGbk(pairs);
    const QList<QStringView> cells = QStringView(decoded).split(u'\n');
    const bool together = cells.size() == qsizetype(codes.size()) + 1;
    QByteArray pair(2, '\0');
    for (size_t k = 0; k < codes.size(); ++k) {
        const int lead = codes[k] >> 8, trail = codes[k] & 0xFF;
        if (together) {
            table[(lead - firstLead) * 256 + trail] = decodedChar(cells[qsizetype(k)]);
        } else {
            // The codec read the run otherwise: a pair at a time after all.
            pair[0] = char(lead);
            pair[1] = char(trail);
            table[(lead - firstLead) * 256 + trail] = decodedChar(platform::fromGbk(pair));
        }
    }
    return table;
}

const Table& table()
{
    static const Table t = makeTable();
    return t;
}

} // namespace

char16_t GbkCharOf(int lead, int trail)
{
    if (lead < firstLead || lead > lastLead || trail < 0 || trail > 0xFF)
        return 0;
    return table()[(lead - firstLead) * 256 + trail];
}

void BuildGbkTable() noexcept
{
    try {
        table();
    } catch (...) {
        // A system without the GBK codec: the first look-up reports it.
    }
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

// The lead high digit: 8 to f, the high digits of the lead bytes.
std::optional<int> leadHighValue(QChar ch)
{
    if (ch == u'8' || ch == u'9')
        return ch.unicode() - u'0';
    if (const int v = HexLetterValue(QStringView(&ch, 1)))
        return v;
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

// Appends what one pair decodes to: the pair's character, then the tail text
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
        const std::optional<int> lh = leadHighValue(leadHigh);
        const std::optional<int> ll = digitValue(leadLow);
        const std::optional<int> th = digitValue(trailHigh);
        const std::optional<int> tl = digitValue(trailLow);
        // A digit without a value decodes like a pair that stands for nothing.
        if (lh && ll && th && tl) {
            if (const char16_t c = GbkCharOf(*lh * 16 + *ll, *th * 16 + *tl))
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
