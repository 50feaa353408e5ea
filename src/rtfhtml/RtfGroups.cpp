#include "rtfhtml/RtfGroups.h"

#include "platform/bodies/RtfDestinations.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace rtfhtml {

namespace {

// ASCII letters only, so a Chinese character straight after a word ends its name: "\b中" is the
// word b, then text.
bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

// The blank ends a control word written without one; otherwise the converter would take the text
// for part of the word. "\b\{" comes out as "\b {".
void GroupReader::text(QString& out, const QString& t)
{
    if (afterWord_)
        out += u' ';
    out += t;
    afterWord_ = afterMark_ = false;
}

// Both flags are set because the mark has no delimiter yet: text() looks at afterWord_, ordinary
// characters in line() at afterMark_.
void GroupReader::mark(QString& out, QChar brace)
{
    out += u'\\';
    out += brace;
    afterWord_ = afterMark_ = true;
}

void GroupReader::unicodeChar(QString& out, int value)
{
    const char16_t c = char16_t(value < 0 ? value + 65536 : value);
    if (QChar::isHighSurrogate(c)) {
        highSurrogate_ = c;
        return;
    }
    char32_t point = c;
    if (QChar::isLowSurrogate(c)) {
        if (!highSurrogate_)
            return;
        point = QChar::surrogateToUcs4(highSurrogate_, c);
    }
    highSurrogate_ = 0;
    if (point < 0x20 || (point >= 0x7F && point < 0xA0) || (point >= 0xFDD0 && point <= 0xFDEF)
        || (point & 0xFFFE) == 0xFFFE)
        return;   // control characters and non-characters are no text
    const char32_t points[] = {point};
    text(out, QString::fromUcs4(points, 1));
}

// A line without braces, marks, control symbols, \\u, \\uc and \\tab (and
// outside any dropped group) comes out as it went in; nor, outside every
// group, does a destination word change it.
bool GroupReader::passesUnchanged(QStringView in) const
{
    if (skipDepth_ > 0)
        return false;
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c == u'{' || c == u'}' || (c >= 0xFDD0 && c <= 0xFDEF))
            return false;
        if (c != u'\\')
            continue;
        if (i + 1 >= n)
            return true;
        const QChar next = in[i + 1];
        if (next == u'\'') {
            ++i;
            continue;
        }
        if (!isLetter(next))
            return false;
        qsizetype j = i + 1;
        while (j < n && isLetter(in[j]))
            ++j;
        const QStringView name = in.mid(i + 1, j - i - 1);
        if (name == u"u" || name == u"uc" || name == u"tab"
            || (!groups_.isEmpty() && platform::isSkippedRtfDestination(name)))
            return false;
        i = j - 1;
    }
    return true;
}

std::optional<QString> GroupReader::line(QStringView in)
{
    if (passesUnchanged(in))
        return std::nullopt;
    QString out;
    out.reserve(in.size() + 16);
    afterWord_ = afterMark_ = false;
    fallback_ = 0;
    const qsizetype n = in.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = in[i];
        if (skipDepth_ > 0) {
            // Inside a dropped group only its braces count; an escaped brace
            // or backslash is no brace.
            if (c == u'\\')
                i += 2;
            else {
                if (c == u'{')
                    ++skipDepth_;
                else if (c == u'}' && --skipDepth_ == 0) {
                    // Nested braces only moved skipDepth_, so the last entry is the dropped
                    // group's own. Its closing mark is written only if its opening one was: "{\*"
                    // wrote none, a group dropped at a later destination word did.
                    const Group g = groups_.takeLast();
                    unicodeSkip_ = g.unicodeSkip;
                    if (g.marked)
                        mark(out, u'}');
                }
                ++i;
            }
            continue;
        }
        if (c == u'{') {
            fallback_ = 0;
            if (in.mid(i + 1).startsWith(u"\\*")) {
                groups_.append({false, unicodeSkip_});
                skipDepth_ = 1;
                i += 3;
            } else {
                groups_.append({true, unicodeSkip_});
                mark(out, u'{');
                ++i;
            }
            continue;
        }
        if (c == u'}') {
            fallback_ = 0;
            if (groups_.isEmpty()) {
                out += c;
                afterWord_ = afterMark_ = false;
            } else {
                const Group g = groups_.takeLast();
                unicodeSkip_ = g.unicodeSkip;
                if (g.marked)
                    mark(out, u'}');
            }
            ++i;
            continue;
        }
        if (c != u'\\' || i + 1 >= n) {
            if (fallback_ > 0) {
                --fallback_;
            } else {
                // Text straight after a group mark needs the mark's delimiter.
                if (afterMark_)
                    out += u' ';
                // The marks are the reader's own: text cannot hold them.
                out += c.unicode() >= 0xFDD0 && c.unicode() <= 0xFDEF ? QChar(QChar::ReplacementCharacter) : c;
                afterWord_ = afterMark_ = false;
            }
            ++i;
            continue;
        }
        const QChar next = in[i + 1];
        if (next == u'\'') {
            if (fallback_ > 0) {
                --fallback_;
                i += std::min<qsizetype>(4, n - i);
            } else {
                out += u"\\'"_s;
                afterWord_ = afterMark_ = false;
                // The two digits follow as ordinary characters.
                i += 2;
            }
            continue;
        }
        if (!isLetter(next)) {
            i += 2;
            if (fallback_ > 0) {
                --fallback_;
                continue;
            }
            switch (next.unicode()) {
            // A real backslash would start a new token in the converter, so a mark stands for it
            // until the text is escaped for the page.
            case u'\\': text(out, QChar(backslashMark)); break;
            case u'{': text(out, u"{"_s); break;
            case u'}': text(out, u"}"_s); break;
            case u'~': text(out, u"\u00A0"_s); break;
            case u'_': text(out, u"\u2011"_s); break;
            case u'-': break;
            default:
                out += c;
                out += next;
                afterWord_ = afterMark_ = false;
                break;
            }
            continue;
        }
        // A control word: letters, an optional signed number, an optional
        // delimiter blank.
        const qsizetype start = i;
        qsizetype j = i + 1;
        while (j < n && isLetter(in[j]))
            ++j;
        const QStringView name = in.mid(i + 1, j - i - 1);
        const qsizetype numberStart = j;
        // A minus with no digit behind it is text, not part of the word.
        if (j + 1 < n && in[j] == u'-' && isDigit(in[j + 1]))
            ++j;
        while (j < n && isDigit(in[j]))
            ++j;
        const QStringView number = in.mid(numberStart, j - numberStart);
        const bool delimited = j < n && in[j] == u' ';
        i = delimited ? j + 1 : j;
        if (fallback_ > 0) {
            --fallback_;
            continue;
        }
        if (name == u"u" && !number.isEmpty()) {
            unicodeChar(out, std::clamp(number.toInt(), -32768, 65535));
            fallback_ = unicodeSkip_;
            continue;
        }
        if (name == u"tab") {
            text(out, QChar(tabMark));
            continue;
        }
        // Holds until the group closes, whose entry in groups_ kept the outer count.
        if (name == u"uc")
            unicodeSkip_ = std::clamp(number.toInt(), 0, 16);
        if (!groups_.isEmpty() && platform::isSkippedRtfDestination(name)) {
            // The rest of this group is a destination that shows nothing.
            skipDepth_ = 1;
            continue;
        }
        out += in.mid(start, i - start);
        // A delimiter blank was copied with the word, so text after it needs no other.
        afterWord_ = !delimited;
        afterMark_ = false;
    }
    return out;
}

} // namespace rtfhtml
