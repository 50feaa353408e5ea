#include "rtfhtml/RtfConverter.h"

#include "platform/core/Conversions.h"
#include "rtfhtml/GbkCharTable.h"
#include "rtfhtml/RtfGroups.h"

#include <limits>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace rtfhtml {

namespace {

// Groups nested deeper than this keep the state of the one at the limit.
constexpr qsizetype groupDepthLimit = 512;

const QString plainTag = u"<p style=\"margin-top:5px; margin-bottom:5px;\">"_s;

QString alignedTag(QStringView align)
{
    return u"<p align=\""_s + align.toString() + u"\" style=\"margin-top:5px; margin-bottom:5px;\">"_s;
}

// The number after a control word's prefix: its leading numeric part (none
// reads as 0), rounded half to even; nothing when outside the 16-bit range.
std::optional<int> wordNumber(QStringView rest)
{
    // The usual number, an optional minus and up to five digits, read as it
    // stands; anything else as the runtime reads it.
    if (const qsizetype sign = rest.startsWith(u'-') ? 1 : 0; rest.size() > sign && rest.size() <= sign + 5) {
        int value = 0;
        qsizetype k = sign;
        for (; k < rest.size() && rest[k] >= u'0' && rest[k] <= u'9'; ++k)
            value = value * 10 + (rest[k].unicode() - u'0');
        if (k == rest.size()) {
            value = sign ? -value : value;
            if (value < -32768 || value > 32767)
                return std::nullopt;
            return value;
        }
    }
    const qint64 n = platform::rt::toWhole(platform::rt::val(rest.toString()));
    if (n < -32768 || n > 32767)
        return std::nullopt;
    return static_cast<int>(n);
}

// Leading and trailing blanks removed (blanks only, as the runtime's Trim).
QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() == u' ')
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

void appendEscaped(QString& out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"_s; break;
        case u'<': out += u"&lt;"_s; break;
        case u'>': out += u"&gt;"_s; break;
        case 0x00A0: out += u"&nbsp;"_s; break;
        // The tab as the page shows it: the two-character indent of a Chinese
        // paragraph, which is what a tab in these bodies is for.
        case tabMark: out += u"&emsp;&emsp;"_s; break;
        case backslashMark: out += u'\\'; break;
        default: out += c;
        }
    }
}

// Appends one span: the tag for the current character state, `nbsp` kept
// spaces, the text (escaped), "</span>".
void emitRun(ConverterState& s, int nbsp, QStringView text)
{
    // Runs in a row mostly share their character state: the tag is made anew
    // only when it changed.
    ConverterState::SpanTag& tag = s.LastSpanTag;
    if (tag.Tag.isEmpty() || tag.State.FontFamily != s.SpanFontFamily || tag.State.FontSize != s.SpanFontSize
        || tag.State.Color != s.SpanColor || tag.State.FontWeight != s.SpanFontWeight
        || tag.State.FontStyle != s.SpanFontStyle || tag.State.TextDecoration != s.SpanTextDecoration) {
        tag.State = {s.SpanFontFamily, s.SpanFontSize, s.SpanColor, s.SpanFontWeight, s.SpanFontStyle,
                     s.SpanTextDecoration};
        tag.Tag = BuildSpanTag(s);
    }
    s.PendingSpans += tag.Tag;
    for (int k = 0; k < nbsp; ++k)
        s.PendingSpans += u"&nbsp;"_s;
    appendEscaped(s.PendingSpans, text);
    s.PendingSpans += u"</span>"_s;
}

bool isEscape(QStringView token) { return token.startsWith(u'\''); }

// Joins the escape tokens from `i` on and decodes them; `i` ends on the first
// token that is not an escape.
int hexValue(char16_t c)
{
    return c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

// The byte of an escape token that is exactly an apostrophe and two
// lowercase hexadecimal digits; -1 for any other token.
int plainEscapeByte(QStringView token)
{
    if (token.size() != 3)
        return -1;
    const int high = hexValue(token[1].unicode());
    const int low = hexValue(token[2].unicode());
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

QString decodeEscapes(const QList<QStringView>& tokens, qsizetype& i)
{
    qsizetype end = i;
    qsizetype length = 0;
    bool plain = true;
    for (; end < tokens.size() && isEscape(tokens[end]); ++end) {
        length += tokens[end].size();
        plain = plain && tokens[end].size() == 3;
    }
    // The usual run, every escape two lowercase digits: its pairs decode
    // directly, an unpaired last escape giving nothing.
    if (plain) {
        QString decoded;
        decoded.reserve((end - i) / 2);
        qsizetype k = i;
        for (; k + 1 < end; k += 2) {
            const int lead = plainEscapeByte(tokens[k]);
            const int trail = plainEscapeByte(tokens[k + 1]);
            if (lead < 0x80 || trail < 0)
                break;
            if (const char16_t c = GbkCharOf(lead, trail))
                decoded += QChar(c);
        }
        if (k + 1 >= end) {
            i = end;
            return decoded;
        }
    }
    QString run;
    run.reserve(length);
    for (; i < end; ++i)
        run += tokens[i];
    return DecodeGbkEscapes(run);
}

// The text of a control word with text: `after` is what follows the word's
// delimiter space; the escape tokens from `next` on join its run. Returns the
// index of the first token not consumed.
qsizetype emitWordText(ConverterState& s, const QList<QStringView>& tokens, QStringView after, qsizetype next)
{
    s.PendingNbspCount = 0;
    while (s.PendingNbspCount < after.size() && after[s.PendingNbspCount] == u' ')
        ++s.PendingNbspCount;
    QString text = after.mid(s.PendingNbspCount).toString();
    text += decodeEscapes(tokens, next);
    emitRun(s, s.PendingNbspCount, text);
    return next;
}

// The token rule: an escape run, a bare control word, "par " (in text lines)
// or a control word with text. Returns the index of the next token to treat.
qsizetype treatToken(ConverterState& s, const QList<QStringView>& tokens, qsizetype i, bool inRow)
{
    const QStringView token = tokens[i];
    if (isEscape(token)) {
        const QString decoded = decodeEscapes(tokens, i);
        emitRun(s, 0, decoded);
        return i;
    }
    const qsizetype space = token.indexOf(u' ');
    if (space < 0) {
        ApplyRtfControlWord(s, token);
        return i + 1;
    }
    if (!inRow && token == u"par ") {
        ApplyRtfControlWord(s, u"par");
        return i + 1;
    }
    ApplyRtfControlWord(s, token.left(space));
    return emitWordText(s, tokens, token.mid(space + 1), i + 1);
}

void setParagraph(ConverterState& s, const QString& tag)
{
    s.PendingParagraphTag = tag;
    s.LastParagraphTag = tag;
}

void setDecoration(ConverterState& s, std::optional<bool> underline, std::optional<bool> strike)
{
    const QString& d = s.SpanTextDecoration;
    const bool ul = underline.value_or(d.startsWith(u"underline"));
    const bool st = strike.value_or(d.endsWith(u"line-through"));
    s.SpanTextDecoration = ul && st ? u"underline line-through"_s
                           : ul     ? u"underline"_s
                           : st     ? u"line-through"_s
                                    : QString();
}

QString cellOpening(int twips)
{
    return u"<td style=\"width:"_s + QString::number(twips / 14)
           + u"px;overflow: auto; border-width: 1px;  border-left-style: solid;\"> &nbsp;"_s;
}

} // namespace

QString plainParagraphTag() { return plainTag; }

void ApplyRtfControlWord(ConverterState& s, QStringView word)
{
    if (word == u"par") {
        if (s.LastParagraphTag.isEmpty())
            setParagraph(s, plainTag);
        else
            s.PendingParagraphTag = s.LastParagraphTag;
    } else if (word == u"pard") {
        setParagraph(s, plainTag);
    } else if (word == u"qc") {
        setParagraph(s, alignedTag(u"center"));
        s.ParagraphAlignment = u"居中"_s;
    } else if (word == u"qr") {
        setParagraph(s, alignedTag(u"right"));
        s.ParagraphAlignment = u"右对齐"_s;
    } else if (word == u"ql") {
        setParagraph(s, alignedTag(u"left"));
        s.ParagraphAlignment = u"左对齐"_s;
    } else if (word == u"ul") {
        setDecoration(s, true, std::nullopt);
    } else if (word == u"ulnone") {
        setDecoration(s, false, std::nullopt);
    } else if (word == u"strike") {
        setDecoration(s, std::nullopt, true);
    } else if (word == u"strike0") {
        setDecoration(s, std::nullopt, false);
    } else if (word == u"b") {
        s.SpanFontWeight = u"bold"_s;
    } else if (word == u"b0") {
        s.SpanFontWeight.clear();
    } else if (word == u"i") {
        s.SpanFontStyle = u"italic"_s;
    } else if (word == u"i0") {
        s.SpanFontStyle.clear();
    } else if (word == u"{") {
        if (s.GroupSpanStates.size() < groupDepthLimit)
            s.GroupSpanStates.append({s.SpanFontFamily, s.SpanFontSize, s.SpanColor, s.SpanFontWeight,
                                      s.SpanFontStyle, s.SpanTextDecoration});
        else
            ++s.GroupsBeyondLimit;
    } else if (word == u"}") {
        if (s.GroupsBeyondLimit > 0) {
            --s.GroupsBeyondLimit;
        } else if (!s.GroupSpanStates.isEmpty()) {
            ConverterState::SpanState kept = s.GroupSpanStates.takeLast();
            s.SpanFontFamily = std::move(kept.FontFamily);
            s.SpanFontSize = std::move(kept.FontSize);
            s.SpanColor = std::move(kept.Color);
            s.SpanFontWeight = std::move(kept.FontWeight);
            s.SpanFontStyle = std::move(kept.FontStyle);
            s.SpanTextDecoration = std::move(kept.TextDecoration);
        }
    } else if (word == u"protect" || word == u"protect0") {
        // no effect
    } else if (word.startsWith(u"cf")) {
        const std::optional<int> n = wordNumber(word.mid(2));
        if (n && *n <= 0)
            s.SpanColor.clear();
        else if (n && *n <= s.RtfColorTable.size())
            s.SpanColor = s.RtfColorTable[*n - 1];
    } else if (word.startsWith(u"fs")) {
        if (const std::optional<int> n = wordNumber(word.mid(2))) {
            auto known = s.FontSizeTexts.constFind(*n);
            if (known == s.FontSizeTexts.cend()) {
                const QString size = QString::number(*n / 1.5, 'g', 15);
                known = s.FontSizeTexts.insert(*n, size.toDouble() < 12 ? u"12"_s : size);
            }
            s.SpanFontSize = *known;
        }
    } else if (word.size() >= 2 && word[0] == u'f' && word[1] >= u'0' && word[1] <= u'9') {
        const std::optional<int> n = wordNumber(word.mid(1));
        if (n && *n >= 0 && *n < s.RtfFontTable.size())
            s.SpanFontFamily = s.RtfFontTable[*n];
    }
}

QString BuildSpanTag(const ConverterState& s)
{
    QString tag = u"<span style=\""_s;
    if (!s.SpanFontFamily.isEmpty())
        tag += u"font-family:"_s + s.SpanFontFamily.toHtmlEscaped() + u';';
    if (!s.SpanFontSize.isEmpty())
        tag += u"font-size:"_s + s.SpanFontSize + u';';
    if (!s.SpanColor.isEmpty())
        tag += u"color:#"_s + s.SpanColor + u';';
    if (!s.SpanFontWeight.isEmpty())
        tag += u"font-weight:"_s + s.SpanFontWeight + u';';
    if (!s.SpanFontStyle.isEmpty())
        tag += u"font-style:"_s + s.SpanFontStyle + u';';
    if (!s.SpanTextDecoration.isEmpty())
        tag += u"text-decoration:"_s + s.SpanTextDecoration + u';';
    tag += u"\">"_s;
    return tag;
}

QString RtfTextToHtml(ConverterState& s, QStringView piece)
{
    s.PendingSpans.resize(0);  // keeps its room for the next line
    s.PendingParagraphTag = plainTag;
    const QList<QStringView> tokens = piece.split(u'\\');
    const qsizetype n = tokens.size() - 1;
    if (n >= 1 && tokens[1] == u"viewkind4") {
        for (qsizetype i = 2; i <= n;)
            i = treatToken(s, tokens, i, false);
    } else if (n >= 2) {
        for (qsizetype i = 1; i <= n;)
            i = treatToken(s, tokens, i, false);
    } else if (n == 1) {
        // A line of one paragraph mark and plain text: the text alone, neither
        // decoded nor with its leading spaces.
        const QStringView text = tokens[1].contains(u"par") ? trimBlanks(tokens[1].mid(3)) : QStringView();
        if (text.isEmpty()) {
            s.PendingSpans += BuildSpanTag(s) + u"&nbsp;</span>"_s;
        } else {
            emitRun(s, 0, text);
        }
    }
    return s.PendingParagraphTag + s.PendingSpans + u"</p>"_s;
}

QString RtfTableToHtml(ConverterState& s, QStringView piece, bool definition)
{
    s.PendingParagraphTag.clear();
    s.PendingSpans.resize(0);
    const QList<QStringView> tokens = piece.split(u'\\');
    const qsizetype n = tokens.size() - 1;

    if (definition) {
        s.RtfCellWidths.clear();
        int previous = 0;
        for (qsizetype i = 1; i <= n; ++i) {
            if (!tokens[i].startsWith(u"cellx"))
                continue;
            if (const std::optional<int> boundary = wordNumber(tokens[i].mid(5))) {
                s.RtfCellWidths.append(*boundary - previous);
                previous = *boundary;
            }
        }
        if (s.RtfCellWidths.isEmpty())
            s.RtfCellWidths.append(0);
    }

    qsizetype i = 1;
    while (i <= n && !tokens[i].contains(u"intbl"))
        ++i;
    int cell = 0;
    bool cellOpen = false;
    // The last two tokens (the closing "cell" and "row") are never examined.
    while (i <= n - 2) {
        const QStringView token = tokens[i];
        const QStringView t = trimBlanks(token);
        if (!t.startsWith(u"intbl") && !t.startsWith(u"cell")) {
            i = treatToken(s, tokens, i, true);
            continue;
        }
        if (cellOpen)
            s.PendingSpans += u"</td>"_s;
        cellOpen = false;
        if (tokens[i + 1] == u"row")
            break;
        s.PendingSpans += cellOpening(s.RtfCellWidths.value(cell));
        ++cell;
        cellOpen = true;
        const qsizetype space = t.indexOf(u' ');
        if (space < 0) {
            ++i;
            continue;
        }
        // The cell's text, as the text of a control word; the word itself
        // (intbl or cell) is not applied.
        qsizetype lead = 0;
        while (token[lead] == u' ')
            ++lead;
        i = emitWordText(s, tokens, token.mid(lead + space + 1), i + 1);
    }
    if (cellOpen)
        s.PendingSpans += u"</td>"_s;
    return s.PendingSpans;
}

QString HexLetter(qint32 n)
{
    return n >= 10 && n <= 15 ? QString(QChar(u'A' + (n - 10))) : QString();
}

QString ToHex(qint32 n)
{
    if (n < 0)
        n = 0;
    QString digits;
    do {
        const int d = n % 16;
        digits.prepend(d < 10 ? QChar(u'0' + d) : HexLetter(d).front());
        n /= 16;
    } while (n > 0);
    return digits.size() < 2 ? u'0' + digits : digits;
}

QString RtfColorToHtml(QStringView entry)
{
    const QList<QStringView> parts = entry.mid(1).split(u'\\');
    static constexpr int nameLength[3] = {3, 5, 4};  // red, green, blue
    QString colour;
    for (int k = 0; k < 3; ++k) {
        const QStringView part = k < parts.size() ? parts[k].mid(nameLength[k]) : QStringView();
        const qint64 value = platform::rt::toWhole(platform::rt::val(part.toString()));
        colour += ToHex(value >= 0 && value <= std::numeric_limits<qint32>::max() ? static_cast<qint32>(value) : 0);
    }
    return colour;
}

} // namespace rtfhtml
