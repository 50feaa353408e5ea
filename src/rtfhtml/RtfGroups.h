#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Bodies saved by the company's earlier rich-text box keep the converter's
// line layout (rtfhtml/RtfToHtml.h) but also use RTF's groups and a few
// escapes that layout has no room for. GroupReader rewrites each body line
// into the layout before it is converted:
//
// - a {\*\...} group and a group of a destination that holds nothing to show
//   (platform/bodies/RtfDestinations.h: the generator's name, field instructions,
//   pictures, bookmarks, ...) is dropped whole, so a field shows its result
//   only;
// - every other group's braces become the group marks \{ and \}, which the
//   converter reads as "keep the character state" and "restore it": a
//   group's formatting ends with the group;
// - \uN with its fallback, \{, \}, \~ and \_ become their characters, and
//   \\ and \tab the marks below, which the converter writes into the page as
//   a backslash and as a tab; the optional hyphen \- is dropped;
// - text that follows one of these directly after a control word gets the
//   word's delimiter blank the layout needs.
//
// Everything else passes unchanged, so a line in the layout comes out as it
// went in. A brace that closes no group of the body (the document's own
// closing brace) passes unchanged too.
namespace rtfhtml {

// What a line read by GroupReader holds for a backslash and a tab: two
// non-characters, which no text holds (the reader turns any it meets into
// U+FFFD).
inline constexpr char16_t backslashMark = 0xFDD0;
inline constexpr char16_t tabMark = 0xFDD1;

class GroupReader {
public:
    // The next line of the body, without its line break: the line rewritten,
    // or nothing when it passes unchanged.
    std::optional<QString> line(QStringView in);

private:
    struct Group {
        bool marked = false;  // opened with a \{ mark, which its end closes with \}
        int unicodeSkip = 1;  // the \uc in force where the group began
    };

    bool passesUnchanged(QStringView in) const;
    void text(QString& out, const QString& text);
    void mark(QString& out, QChar brace);
    void unicodeChar(QString& out, int value);

    QList<Group> groups_;
    int skipDepth_ = 0;     // > 0 inside a dropped group: the braces still open in it
    int unicodeSkip_ = 1;   // characters of fallback behind each \u
    int fallback_ = 0;      // fallback characters still to drop
    char16_t highSurrogate_ = 0;
    bool afterWord_ = false;  // the output ends in a control word or mark without its delimiter
    bool afterMark_ = false;  // the output ends in a group mark
};

} // namespace rtfhtml
