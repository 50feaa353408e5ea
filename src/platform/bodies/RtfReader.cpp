/*
 * Turns the text of an RTF body into the contents of a QTextDocument in two passes. The parser
 * first walks the characters once, keeping a stack of group states, and collects paragraphs and
 * table rows into a flat list of body items; text bytes wait in a buffer until their state or the
 * structure changes, so that multi-byte characters are decoded whole. The builder then writes the
 * items in order through a text cursor, asking the parser for the fonts and colours it gathered.
 * Parsing must therefore be complete before building starts, and the parser must outlive the
 * builder.
 */
#include "platform/bodies/RtfReader.h"

#include "platform/core/GbkCodec.h"
#include "platform/bodies/RichTextFormat.h"
#include "platform/bodies/RtfDestinations.h"

#include <QBrush>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

namespace rtfreading {

// The largest measure a body may give (twips, half-points); larger numbers
// are cut to it.
constexpr int measureLimit = 32767;
// Groups nested deeper than this are still matched but keep their parent's state.
constexpr int depthLimit = 512;

// Two neighbouring pieces of text are joined into one run when their states compare equal, so a
// field added here also decides where runs split.
struct CharState {
    int font = -1;            // font number; -1 before any font was named
    // 24 half-points are 12 points, the size in force until \fs and again after \plain.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;            // colour table number; 0 the automatic colour
    int offsetHalfPoints = 0; // \up positive, \dn negative
    bool operator==(const CharState&) const = default;
};

// The measures are in twips. \pard puts all of this back to the defaults, the table flag included.
struct ParaState {
    int align = 0;            // 0 left, 1 right, 2 centre, 3 justified
    // Set by \ql, to tell a left alignment the body asked for from one that is merely the default.
    bool explicitLeft = false;
    int left = 0, firstLine = 0, right = 0;
    bool inTable = false;
};

// Where the text of a group goes: into the body, into one of the two tables, or nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// An opening brace copies the whole of this and the closing brace drops the copy, which is how
// formatting and destination changes end with their group.
struct GroupState {
    CharState ch;
    ParaState para;
    Destination dest = Destination::Text;
    int unicodeSkip = 1;      // \uc
};

struct Run {
    QString text;
    CharState ch;
};

struct Paragraph {
    ParaState para;
    CharState endCh;          // the character state at its mark: an empty line's size
    QList<Run> runs;
};

// Outlives the row it was given for: the definition stays in force until the next \trowd, so a row
// without one of its own takes the last one.
struct RowDefinition {
    QList<int> edges;         // \cellx, twips
    int gap = 108;
    int left = -108;
    int align = 0;            // 0 left, 1 right, 2 centre
    bool borders = false;     // a \trbrdr* or \clbrdr* word
};

// Each cell holds at least one paragraph, since a cell without text still gets the paragraph its
// mark ends.
struct Row {
    QList<QList<Paragraph>> cells;
    RowDefinition def;
};

// The flag says which member counts: the rows for a table, the paragraph otherwise.
struct BodyItem {
    bool table = false;
    Paragraph paragraph;
    QList<Row> rows;
};

struct FontEntry {
    QString name;
    // -1 when the font table names no charset; the bytes are then read in the document's code
    // page.
    int charset = -1;
};

// The digit's value, or -1 for a character that is no hexadecimal digit.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The code page behind a font charset; 0 for "the document's code page".
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return 28591;   // symbol fonts: the bytes as they stand
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}

// Meant for one call of parse(); the font and colour accessors are complete after it. Collected
// text moves up level by level: pending bytes into a run, runs into the current paragraph,
// paragraphs into a cell, cells into a row, rows and body paragraphs into the items.
class RtfParser {
public:
    // Keeps a reference, not a copy: the string must live as long as the parser.
    explicit RtfParser(const QString& rtf) : in_(rtf) {}

    QList<BodyItem> parse();
    const QMap<int, FontEntry>& fonts() const { return fonts_; }
    const QList<QColor>& colors() const { return colors_; }
    int defaultFont() const { return defaultFont_; }

private:
    GroupState& state() { return stack_.last(); }
    void openGroup();
    void closeGroup();
    void controlWord(QStringView word, bool hasParam, int param);
    void controlSymbol(QChar symbol);
    void textByte(char byte);
    void textChar(QChar c);
    void flushBytes();
    QString decode(const QByteArray& bytes, int codePage);
    QString decodeWestern(const QByteArray& bytes);
    int codePageOfFont(int font) const;
    bool skipping() const { return stack_.last().dest == Destination::Skip; }

    void endParagraph();
    void endCell();
    void endRow();
    void closeOpenRow();
    void appendRow();
    void finish();

    void fontTableWord(QStringView word, bool hasParam, int param);
    void finishFontName();

    const QString& in_;
    qsizetype pos_ = 0;
    // The bottom entry stands for the space outside the document's group and is never removed, so
    // state() has an entry to return throughout parsing.
    QList<GroupState> stack_;
    int overflowDepth_ = 0;     // groups beyond depthLimit still open
    bool ended_ = false;        // the document's outermost group closed
    int skipFallback_ = 0;      // fallback characters of \u still to pass over
    bool rowJustEnded_ = false; // nothing but control words since the last \row

    // The code page until \ansicpg names another.
    int defaultCodePage_ = 936;
    int defaultFont_ = 0;
    QMap<int, FontEntry> fonts_;
    // The font whose entry is being read, or -1 between entries; name bytes are kept only while it
    // is set.
    int fontInTable_ = -1;
    QByteArray fontNameBytes_;
    QList<QColor> colors_;
    // -1 marks a component not named since the last semicolon, which tells an empty entry from
    // black.
    int red_ = -1, green_ = -1, blue_ = -1;

    // Bytes not yet decoded, all sharing the state beside them. They are held back because a
    // double-byte character may arrive as two separate \' escapes.
    QByteArray pendingBytes_;
    CharState pendingState_;

    Paragraph current_;
    QList<Paragraph> cell_;
    Row row_;
    RowDefinition rowDef_;
    QList<BodyItem> items_;
};

// GBK and Latin-1 are handled directly; the other code pages are looked up by codec name.
QString RtfParser::decode(const QByteArray& bytes, int codePage)
{
    if (codePage == 936)
        return fromGbk(bytes);
    if (codePage == 28591)
        return QString::fromLatin1(bytes);
    QByteArray name;
    switch (codePage) {
    case 932: name = "Shift_JIS"; break;
    case 949: name = "windows-949"; break;
    case 950: name = "Big5"; break;
    default: name = "windows-" + QByteArray::number(codePage); break;
    }
    QStringDecoder decoder(name.constData());
    // A codec may be missing at run time. Western bytes then fall back to Latin-1 and all others
    // to GBK, so text is still produced.
    if (!decoder.isValid())
        return codePage == 1252 ? QString::fromLatin1(bytes) : fromGbk(bytes);
    return decoder.decode(bytes);
}

// The bytes of a font declared Western on a body whose code page is 936:
// the earlier box wrote Chinese text under such a font (an attachment's name
// in Times New Roman) as the GBK bytes it held, and the page shows them as
// Chinese. Bytes that form a GBK pair are read as GBK, the others as
// Windows-1252.
QString RtfParser::decodeWestern(const QByteArray& bytes)
{
    // For the bytes 41 D6 D0, 41 is no lead byte, D6 D0 forms a pair: the part before it is
    // decoded as "A", the pair as one Chinese character, and start moves to 3, leaving nothing for
    // the last step.
    QString text;
    qsizetype start = 0;   // the first byte not yet decoded
    qsizetype k = 0;
    const auto isLead = [](uchar b) { return b >= 0x81 && b <= 0xFE; };
    const auto isTrail = [](uchar b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; };
    while (k < bytes.size()) {
        if (k + 1 < bytes.size() && isLead(uchar(bytes[k])) && isTrail(uchar(bytes[k + 1]))) {
            const QString pair = fromGbk(bytes.mid(k, 2));
            // A pair counts when it gives exactly one valid character. Otherwise the scan moves on
            // by a single byte, since the second byte may itself lead the next pair.
            if (pair.size() == 1 && pair[0] != QChar::ReplacementCharacter) {
                text += decode(bytes.mid(start, k - start), 1252);
                text += pair;
                k += 2;
                start = k;
                continue;
            }
        }
        ++k;
    }
    text += decode(bytes.mid(start), 1252);
    return text;
}

// Text before any \f uses the default font. A font missing from the table, or one whose charset
// maps to 0, uses the document's code page.
int RtfParser::codePageOfFont(int font) const
{
    const auto it = fonts_.constFind(font < 0 ? defaultFont_ : font);
    const int cp = it == fonts_.cend() ? 0 : codePageOfCharset(it->charset);
    return cp ? cp : defaultCodePage_;
}

// Must run before anything that ends a run, paragraph, cell or group, or text would land in the
// wrong place. It decodes by the state stored with the bytes, not the current one, which may
// already have changed.
void RtfParser::flushBytes()
{
    if (pendingBytes_.isEmpty())
        return;
    const int codePage = codePageOfFont(pendingState_.font);
    const QString text = codePage == 1252 && defaultCodePage_ == 936 ? decodeWestern(pendingBytes_)
                                                                      : decode(pendingBytes_, codePage);
    pendingBytes_.clear();
    if (text.isEmpty())
        return;
    // Joining equal neighbours keeps a text that alternates between escapes and plain letters in
    // one run.
    if (!current_.runs.isEmpty() && current_.runs.last().ch == pendingState_)
        current_.runs.last().text += text;
    else
        current_.runs.append(Run{text, pendingState_});
}

// Takes one byte in some code page, from an escape or a plain ASCII character, and sends it where
// the current group's destination says.
void RtfParser::textByte(char byte)
{
    if (skipFallback_ > 0) {
        --skipFallback_;
        return;
    }
    switch (state().dest) {
    case Destination::Skip:
        return;
    case Destination::ColorTable:
        if (byte == ';') {
            // A semicolon ends an entry. With no component named it becomes an invalid QColor, the
            // automatic colour; with only \red255 named, the missing two are clamped from -1 to 0,
            // giving 255, 0, 0.
            colors_.append(red_ < 0 && green_ < 0 && blue_ < 0
                               ? QColor()
                               : QColor(std::clamp(red_, 0, 255), std::clamp(green_, 0, 255), std::clamp(blue_, 0, 255)));
            red_ = green_ = blue_ = -1;
        }
        return;
    case Destination::FontTable:
        // The semicolon ends the name. Bytes beyond 256 are dropped, which bounds the memory a
        // broken table can take.
        if (byte == ';')
            finishFontName();
        else if (fontInTable_ >= 0 && fontNameBytes_.size() < 256)
            fontNameBytes_.append(byte);
        return;
    case Destination::Text:
        break;
    }
    if ((uchar(byte) < 0x20 && byte != '\t') || byte == 0x7F)
        return;   // control characters are no text
    rowJustEnded_ = false;
    // Bytes of one state are decoded together; a byte in another state closes the batch first,
    // because its font may mean another code page.
    if (!pendingBytes_.isEmpty() && !(pendingState_ == state().ch))
        flushBytes();
    pendingState_ = state().ch;
    pendingBytes_.append(byte);
}

// Takes a character that is already Unicode and so needs no code page.
void RtfParser::textChar(QChar c)
{
    if (skipFallback_ > 0) {
        --skipFallback_;
        return;
    }
    const char16_t u = c.unicode();
    if (state().dest != Destination::Text || (u < 0x20 && u != u'\t') || u == 0x7F
        || u == QChar::ObjectReplacementCharacter || u == QChar::ParagraphSeparator)
        return;   // control characters and the editor's own marks are no text
    // Earlier bytes go in first, or this character would overtake them.
    flushBytes();
    rowJustEnded_ = false;
    const CharState& ch = state().ch;
    if (!current_.runs.isEmpty() && current_.runs.last().ch == ch)
        current_.runs.last().text += c;
    else
        current_.runs.append(Run{QString(c), ch});
}

// Runs at the semicolon, at the next \f and at the end of the group, so a name without its
// semicolon is kept too. Resetting the font number makes a repeated call do nothing.
void RtfParser::finishFontName()
{
    if (fontInTable_ < 0)
        return;
    FontEntry& f = fonts_[fontInTable_];
    // The name is decoded only here because \fcharset comes between \f and the name and decides
    // how its bytes are read.
    const int cp = codePageOfCharset(f.charset);
    f.name = decode(fontNameBytes_, cp ? cp : defaultCodePage_).trimmed();
    fontNameBytes_.clear();
    fontInTable_ = -1;
}

void RtfParser::fontTableWord(QStringView word, bool hasParam, int param)
{
    if (word == u"f" && hasParam) {
        finishFontName();
        fontInTable_ = param;
        // Creates the entry even if no name or charset follows.
        fonts_[param];
    } else if (word == u"fcharset" && fontInTable_ >= 0) {
        fonts_[fontInTable_].charset = param;
    }
}

// The new group starts as a copy of its parent's state, so changes made inside it do not reach the
// parent.
void RtfParser::openGroup()
{
    flushBytes();
    skipFallback_ = 0;
    // Beyond the limit groups are only counted, which keeps the stack bounded while each closing
    // brace still finds its opening one.
    if (stack_.size() >= depthLimit) {
        ++overflowDepth_;
        return;
    }
    stack_.append(stack_.last());
}

void RtfParser::closeGroup()
{
    flushBytes();
    skipFallback_ = 0;
    // Uncounted first: the innermost open groups are those beyond the limit.
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    const Destination leaving = state().dest;
    if (leaving == Destination::FontTable)
        finishFontName();
    // Two entries are left when the document's own group closes: the outside state and that group.
    // The group's entry stays, so that finish() can take the last paragraph's format from it.
    if (stack_.size() <= 2) {
        // The document's own group closes: what follows it is not read.
        ended_ = true;
        return;
    }
    stack_.removeLast();
    if (leaving == Destination::FontTable && state().dest != Destination::FontTable)
        fontInTable_ = -1;
}

// The format is read at the mark, not at the first letter: an alignment word in the middle of a
// paragraph holds for the whole of it.
void RtfParser::endParagraph()
{
    flushBytes();
    current_.para = state().para;
    current_.endCh = state().ch;
    if (current_.para.inTable) {
        cell_.append(current_);
    } else {
        // An unfinished row has to go into the items before this paragraph, or the two would
        // change places.
        closeOpenRow();
        BodyItem item;
        item.paragraph = current_;
        items_.append(item);
    }
    current_ = Paragraph();
}

// Appends a paragraph even when there is no text, so an empty cell still takes its place in the
// row and later cells keep their columns.
void RtfParser::endCell()
{
    flushBytes();
    current_.para = state().para;
    current_.endCh = state().ch;
    cell_.append(current_);
    current_ = Paragraph();
    row_.cells.append(cell_);
    cell_.clear();
}

void RtfParser::endRow()
{
    flushBytes();
    // Text after the last \cell becomes one more cell, and a row without cells gets an empty one.
    // A row that reaches the items thus has at least one cell, which the table building relies on.
    if (!current_.runs.isEmpty() || !cell_.isEmpty() || row_.cells.isEmpty())
        endCell();
    appendRow();
    rowJustEnded_ = true;
}

// The row collected so far joins the table the body ends with, or a new one.
void RtfParser::appendRow()
{
    // The definition is copied when the row ends, so one that is repeated after the cells and
    // before \row replaces the earlier one.
    row_.def = rowDef_;
    // Rows with no paragraph between them form one table; a paragraph in between makes the next
    // row start another.
    if (items_.isEmpty() || !items_.last().table) {
        BodyItem item;
        item.table = true;
        items_.append(item);
    }
    items_.last().rows.append(row_);
    row_ = Row();
}

// A paragraph outside any table ends a row that lacks its \row.
void RtfParser::closeOpenRow()
{
    if (row_.cells.isEmpty() && cell_.isEmpty())
        return;
    if (!cell_.isEmpty()) {
        row_.cells.append(cell_);
        cell_.clear();
    }
    appendRow();
}

// Called once after the scan, to keep what a body cut short or lacking its last marks has left
// open.
void RtfParser::finish()
{
    flushBytes();
    if (!current_.runs.isEmpty()) {
        // Text after the last paragraph mark is the last paragraph.
        endParagraph();
    }
    // Checked after the text, because ending the last paragraph inside a table has just put it
    // into the open cell.
    if (!cell_.isEmpty() || !row_.cells.isEmpty()) {
        current_ = Paragraph();
        closeOpenRow();
    }
}

// Handles a backslash followed by a character that is neither a letter nor an apostrophe. As a
// fallback each such symbol counts as one character.
void RtfParser::controlSymbol(QChar symbol)
{
    switch (symbol.unicode()) {
    case u'\\':
    case u'{':
    case u'}':
        // Escaped braces and backslashes are ordinary text and join the pending bytes.
        textByte(char(symbol.unicode()));
        return;
    case u'~':
        // A no-break space.
        textChar(QChar(0x00A0));
        return;
    case u'_':
        // A non-breaking hyphen.
        textChar(QChar(0x2011));
        return;
    // A backslash at the end of a line means the same as \par.
    case u'\r':
    case u'\n':
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        if (state().dest == Destination::Text)
            endParagraph();
        return;
    default:
        // \- (optional hyphen), \: (index entry) and unknown symbols show nothing.
        if (skipFallback_ > 0)
            --skipFallback_;
        return;
    }
}

// The order of the tests matters: fallback counting, then \bin, then skipped groups, then the two
// tables, and last the words of the body text.
void RtfParser::controlWord(QStringView word, bool hasParam, int param)
{
    if (skipFallback_ > 0) {
        // A fallback may be written as a control word; it counts as one character.
        --skipFallback_;
        return;
    }
    if (word == u"bin") {
        // Binary data of the given length follows; it is never text.
        flushBytes();
        // Handled even in skipped groups: a brace among the data would otherwise be taken for a
        // group's and upset the matching. The length is cut to what is left of the input.
        pos_ += std::clamp<qint64>(hasParam ? param : 0, 0, in_.size() - pos_);
        return;
    }
    // The reference stays valid to the end of the method, since nothing called from here adds or
    // removes a group.
    GroupState& g = state();
    if (g.dest == Destination::Skip)
        return;

    // Words that stand for one character.
    static const QHash<QStringView, char16_t> specialCharacters = {
        {u"line", QChar::LineSeparator}, {u"tab", u'\t'}, {u"emdash", 0x2014}, {u"endash", 0x2013},
        {u"bullet", 0x2022}, {u"lquote", 0x2018}, {u"rquote", 0x2019}, {u"ldblquote", 0x201C},
        {u"rdblquote", 0x201D}, {u"emspace", 0x2003}, {u"enspace", 0x2002},
    };

    if (g.dest == Destination::FontTable) {
        fontTableWord(word, hasParam, param);
        // A nested group in the font table may open a destination of its own, whose text must not
        // get into a font name.
        if (isSkippedRtfDestination(word))
            g.dest = Destination::Skip;
        return;
    }
    if (g.dest == Destination::ColorTable) {
        const int value = hasParam ? param : 0;
        if (word == u"red")
            red_ = value;
        else if (word == u"green")
            green_ = value;
        else if (word == u"blue")
            blue_ = value;
        return;
    }

    const int measure = std::clamp(hasParam ? param : 0, -measureLimit, measureLimit);
    // A toggle without a number switches on, as in \b; \b0 switches off, and any other number
    // switches on.
    const bool on = !hasParam || param != 0;
    CharState& ch = g.ch;
    ParaState& para = g.para;

    // Words that change the character state end the bytes collected so far.
    if (!pendingBytes_.isEmpty())
        flushBytes();

    if (word == u"par") {
        if (rowJustEnded_ && current_.runs.isEmpty()) {
            // The layout starts the line after a table row with the mark of
            // "the paragraph before", which a row does not have: the row
            // already ended, and so did its table paragraph.
            rowJustEnded_ = false;
            para.inTable = false;
        } else {
            endParagraph();
        }
    } else if (word == u"pard") {
        rowJustEnded_ = false;
        // This also leaves the table, so a table paragraph needs its \intbl after the \pard.
        para = ParaState();
    } else if (word == u"plain") {
        ch = CharState();
        ch.font = defaultFont_;
    } else if (word == u"f") {
        if (hasParam)
            ch.font = param;
    } else if (word == u"fs") {
        // A size of zero or less is ignored and the previous one stays.
        if (measure > 0)
            ch.halfPoints = measure;
    } else if (word == u"b") {
        ch.bold = on;
    } else if (word == u"i") {
        ch.italic = on;
    } else if (word == u"ul" || word == u"uld" || word == u"uldash" || word == u"uldashd" || word == u"uldashdd"
               || word == u"uldb" || word == u"ulhwave" || word == u"ulldash" || word == u"ulth" || word == u"ulw"
               || word == u"ulwave" || word == u"ulthd" || word == u"ulthdash") {
        ch.underline = on;
    } else if (word == u"ulnone") {
        ch.underline = false;
    } else if (word == u"strike" || word == u"striked") {
        ch.strike = on;
    } else if (word == u"cf") {
        ch.color = std::max(0, measure);
    } else if (word == u"up") {
        // Without a number the shift is 6 half-points, or 3 points.
        ch.offsetHalfPoints = hasParam ? measure : 6;
    } else if (word == u"dn") {
        ch.offsetHalfPoints = hasParam ? -measure : -6;
    } else if (word == u"super") {
        ch.offsetHalfPoints = 6;
    } else if (word == u"sub") {
        ch.offsetHalfPoints = -6;
    } else if (word == u"nosupersub") {
        ch.offsetHalfPoints = 0;
    } else if (word == u"ql") {
        para.align = 0;
        para.explicitLeft = true;
    } else if (word == u"qr") {
        para.align = 1;
    } else if (word == u"qc") {
        para.align = 2;
    } else if (word == u"qj") {
        para.align = 3;
    } else if (word == u"li") {
        para.left = measure;
    } else if (word == u"ri") {
        para.right = measure;
    } else if (word == u"fi") {
        para.firstLine = measure;
    } else if (word == u"intbl") {
        rowJustEnded_ = false;
        para.inTable = true;
    } else if (word == u"cell") {
        rowJustEnded_ = false;
        endCell();
    } else if (word == u"row") {
        endRow();
    } else if (word == u"trowd") {
        // A table row line straight after a paragraph line without its mark
        // (as the converter's layout allows) starts after that paragraph.
        if (!current_.runs.isEmpty() && !para.inTable && cell_.isEmpty() && row_.cells.isEmpty())
            endParagraph();
        rowJustEnded_ = false;
        rowDef_ = RowDefinition();
    } else if (word == u"cellx") {
        // Edges past the 64th are dropped; the cells beyond get theirs worked out when the table
        // is built.
        if (rowDef_.edges.size() < 64)
            rowDef_.edges.append(measure);
    } else if (word.startsWith(u"trbrdr") || word.startsWith(u"clbrdr")) {
        // Any border word counts, whichever side or style it names: borders are kept as a single
        // flag for the row.
        rowDef_.borders = true;
    } else if (word == u"trgaph") {
        rowDef_.gap = measure;
    } else if (word == u"trleft") {
        rowDef_.left = measure;
    } else if (word == u"trqc") {
        rowDef_.align = 2;
    } else if (word == u"trqr") {
        rowDef_.align = 1;
    } else if (word == u"trql") {
        rowDef_.align = 0;
    } else if (word == u"uc") {
        g.unicodeSkip = std::clamp(hasParam ? param : 1, 0, 16);
    } else if (word == u"u") {
        if (hasParam) {
            // The number is a signed 16-bit value, so codes above 32767 arrive negative: -4096 +
            // 65536 = 61440, or 0xF000. A character outside the basic plane comes as two such
            // words, one for each surrogate.
            textChar(QChar(char16_t(param < 0 ? param + 65536 : param)));
            // Set after the character is stored; set earlier, textChar() would count the character
            // itself as fallback.
            skipFallback_ = g.unicodeSkip;
        }
    } else if (word == u"ansicpg") {
        if (hasParam && param > 0)
            defaultCodePage_ = param;
    } else if (word == u"deff") {
        if (hasParam)
            defaultFont_ = param;
    } else if (word == u"fonttbl") {
        // Holds until this group closes and its state is dropped.
        g.dest = Destination::FontTable;
    } else if (word == u"colortbl") {
        g.dest = Destination::ColorTable;
        colors_.clear();
        red_ = green_ = blue_ = -1;
    } else if (isSkippedRtfDestination(word)) {
        // Unknown words fall through to the end without effect, and the text of their group is
        // still read.
        g.dest = Destination::Skip;
    } else if (const auto special = specialCharacters.constFind(word); special != specialCharacters.cend()) {
        textChar(QChar(*special));
    }
}

QList<BodyItem> RtfParser::parse()
{
    // Present before the first character, so that input without any opening brace also has a state
    // to work with.
    stack_.append(GroupState());   // outside the document's group
    const qsizetype n = in_.size();
    while (pos_ < n && !ended_) {
        const QChar c = in_[pos_++];
        switch (c.unicode()) {
        case u'{':
            // The group is opened before looking for \*, so that the skipping falls on the new
            // group. For a group beyond the depth limit the top state belongs to an outer group
            // and is left alone.
            openGroup();
            if (pos_ + 1 < n && in_[pos_] == u'\\' && in_[pos_ + 1] == u'*') {
                // An ignorable destination: nothing of it is shown.
                pos_ += 2;
                if (overflowDepth_ == 0)
                    state().dest = Destination::Skip;
            }
            break;
        case u'}':
            // A closing brace without an opening one is ignored.
            if (stack_.size() > 1 || overflowDepth_ > 0)
                closeGroup();
            break;
        case u'\\': {
            if (pos_ >= n)
                break;
            const QChar next = in_[pos_];
            if ((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z')) {
                const qsizetype start = pos_;
                // A word is at most 32 letters long; letters after that are read as text.
                while (pos_ < n && pos_ - start < 32
                       && ((in_[pos_] >= u'a' && in_[pos_] <= u'z') || (in_[pos_] >= u'A' && in_[pos_] <= u'Z')))
                    ++pos_;
                const QStringView word = QStringView(in_).mid(start, pos_ - start);
                bool negative = false;
                // A minus sign belongs to the number only if a digit follows; otherwise it is
                // text, as in \b-x.
                if (pos_ < n && in_[pos_] == u'-' && pos_ + 1 < n && in_[pos_ + 1].isDigit()) {
                    negative = true;
                    ++pos_;
                }
                bool hasParam = false;
                qint64 value = 0;
                int digits = 0;
                while (pos_ < n && in_[pos_] >= u'0' && in_[pos_] <= u'9') {
                    hasParam = true;
                    // Digits after the tenth are passed over but not added, so the sum stays
                    // within 64 bits: at most 9999999999, which the clamp below cuts to the range
                    // of int.
                    if (digits++ < 10)
                        value = value * 10 + (in_[pos_].unicode() - u'0');
                    ++pos_;
                }
                if (pos_ < n && in_[pos_] == u' ')
                    ++pos_;   // the delimiter belongs to the word
                value = std::clamp<qint64>(negative ? -value : value, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max());
                controlWord(word, hasParam, int(value));
            } else if (next == u'\'') {
                ++pos_;
                const int high = pos_ < n ? hexDigitValue(in_[pos_]) : -1;
                const int low = pos_ + 1 < n ? hexDigitValue(in_[pos_ + 1]) : -1;
                if (high >= 0 && low >= 0) {
                    // \'d6 gives 13 * 16 + 6 = 214, one byte that may be half of a character.
                    textByte(char(high * 16 + low));
                    pos_ += 2;
                } else if (high >= 0) {
                    textByte(char(high));
                    pos_ += 1;
                }
            } else {
                ++pos_;
                controlSymbol(next);
            }
            break;
        }
        // Line breaks in the source only lay it out and are no text.
        case u'\r':
        case u'\n':
        case u'\0':
            break;
        default:
            // ASCII goes in as a byte rather than a character because it can be the second half of
            // a GBK pair: in \'81@ the bytes are 81 40, which are one character.
            if (c.unicode() < 0x80)
                textByte(char(c.unicode()));
            else
                textChar(c);
            break;
        }
    }
    finish();
    return items_;
}

// Building the document.

QTextCharFormat charFormatOf(const CharState& ch, const RtfParser& p)
{
    // Needs the finished parser, because fonts and colours are stored in the state as numbers.
    QTextCharFormat f;
    const auto font = p.fonts().constFind(ch.font < 0 ? p.defaultFont() : ch.font);
    if (font != p.fonts().cend() && !font->name.isEmpty())
        f.setFontFamilies(QStringList{font->name});
    // Divided as floating point to keep half sizes: 21 becomes 10.5 points.
    f.setFontPointSize(ch.halfPoints / 2.0);
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontUnderline(ch.underline);
    f.setFontStrikeOut(ch.strike);
    // Number 0, a number past the table's end and an automatic entry set no foreground, so the
    // text keeps the default colour.
    if (ch.color > 0 && ch.color < p.colors().size() && p.colors()[ch.color].isValid())
        f.setForeground(QBrush(p.colors()[ch.color]));
    richtext::setCharOffset(f, ch.offsetHalfPoints * 10);
    return f;
}

QTextBlockFormat blockFormatOf(const ParaState& para)
{
    QTextBlockFormat f;
    richtext::setAlignment(f, para.align);
    // The alignment is tested again because the flag stays set when a later \qr or \qc overrides
    // \ql.
    if (para.explicitLeft && para.align == 0)
        f.setProperty(richtext::ExplicitLeftAlignment, true);
    richtext::setIndents(f, {para.left, para.firstLine, para.right});
    return f;
}

// Writes the items one after another at a cursor that stays at the end of the document. Items must
// be given in body order.
class DocumentBuilder {
public:
    DocumentBuilder(QTextDocument& doc, const RtfParser& parser) : cursor_(&doc), parser_(parser) {}

    void paragraph(const Paragraph& p)
    {
        const QTextCharFormat endFormat = charFormatOf(p.endCh, parser_);
        // A cleared document and the place after a table already hold an empty block. The first
        // paragraph takes it over, as inserting another would leave a blank line before the text.
        if (fresh_) {
            cursor_.setBlockFormat(blockFormatOf(p.para));
            cursor_.setBlockCharFormat(endFormat);
        } else {
            cursor_.insertBlock(blockFormatOf(p.para), endFormat);
        }
        fresh_ = false;
        for (const Run& run : p.runs)
            cursor_.insertText(run.text, charFormatOf(run.ch, parser_));
    }

    void table(const QList<Row>& rows);

private:
    void fillCell(QTextTableCell cell, const QList<Paragraph>& paragraphs);

    QTextCursor cursor_;
    const RtfParser& parser_;
    bool fresh_ = true;   // the cursor stands in an empty block nothing has used yet
};

// Works with a cursor of its own. A new table cell already has one empty block, which the first
// paragraph uses; the others add theirs.
void DocumentBuilder::fillCell(QTextTableCell cell, const QList<Paragraph>& paragraphs)
{
    QTextCursor c = cell.firstCursorPosition();
    bool first = true;
    for (const Paragraph& p : paragraphs) {
        const QTextCharFormat endFormat = charFormatOf(p.endCh, parser_);
        if (first) {
            QTextBlockFormat bf = blockFormatOf(p.para);
            c.setBlockFormat(bf);
            c.setBlockCharFormat(endFormat);
        } else {
            c.insertBlock(blockFormatOf(p.para), endFormat);
        }
        first = false;
        for (const Run& run : p.runs)
            c.insertText(run.text, charFormatOf(run.ch, parser_));
    }
}

// A row's cell edges, one per cell, rising from cell to cell within the
// measures a body may give: the edges the row defines, each missing one an
// inch right of the one before (the first an inch right of the row's own
// left edge). A table keeps one left edge, `tableLeft`, its first row's, and
// every row of it is written with that edge: no cell ends on or left of it,
// whatever \trleft a later row of a broken body gives.
QList<int> cellEdgesOf(const Row& row, int tableLeft)
{
    const int cells = int(row.cells.size());
    QList<int> edges;
    // The start leaves room for one twip per cell below the limit. With three cells it is at most
    // 32763, so the first edge lies between 32764 and 32765, and the lower bound of the clamp
    // never passes the upper one.
    int previous = std::clamp(row.def.left, -measureLimit, measureLimit - cells - 1);
    const int floor = std::clamp(tableLeft, -measureLimit, measureLimit - cells - 1);
    for (int c = 0; c < cells; ++c) {
        // With a left edge of -108, three cells and the single edge 2000, the edges come out as
        // 2000, 3440 and 4880.
        const int wanted = c < row.def.edges.size() ? row.def.edges[c] : previous + 1440;
        const int edge = std::clamp(wanted, std::max(previous, floor) + 1, measureLimit - (cells - 1 - c));
        edges.append(edge);
        previous = edge;
    }
    return edges;
}

// Expects at least one row. The first row sets the alignment, gap, left edge and borders of the
// table, while the row with the most cells sets its columns and their widths.
void DocumentBuilder::table(const QList<Row>& rows)
{
    int columns = 1;
    const Row* widest = &rows.front();
    for (const Row& r : rows) {
        if (r.cells.size() > columns) {
            columns = int(r.cells.size());
            widest = &r;
        }
    }
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(2);
    tf.setAlignment(rows.front().def.align == 2   ? Qt::AlignHCenter
                    : rows.front().def.align == 1 ? Qt::AlignRight
                                                  : Qt::AlignLeft);
    tf.setProperty(richtext::RowGapTwips, rows.front().def.gap);
    tf.setProperty(richtext::RowLeftTwips, rows.front().def.left);
    tf.setProperty(richtext::RowBorders, rows.front().def.borders);
    const int left = rows.front().def.left;
    QList<QTextLength> widths;
    // Each width is the distance between neighbouring edges: a left edge of -108 with edges 2000
    // and 4000 gives 2108 and 2000 twips, then divided into pixels. The minimum of 1 keeps a width
    // positive if this row starts further right than its first edge.
    int previous = widest->def.left;
    for (const int edge : cellEdgesOf(*widest, left)) {
        widths.append(QTextLength(QTextLength::FixedLength, std::max(1, edge - previous) / richtext::twipsPerPixel));
        previous = edge;
    }
    tf.setColumnWidthConstraints(widths);

    QTextTable* table = cursor_.insertTable(int(rows.size()), columns, tf);
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const int cells = int(row.cells.size());
        // A shorter row stretches its last cell over the columns left: with 2 cells in 4 columns,
        // the cell in column 1 spans 3. The true edges are kept as cell properties below.
        if (cells < columns)
            table->mergeCells(r, cells - 1, 1, columns - cells + 1);
        const QList<int> edges = cellEdgesOf(row, left);
        for (int c = 0; c < cells; ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            fillCell(cell, row.cells[c]);
            // The cell's format is its first paragraph's character format:
            // the edge goes in after the text.
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            cf.setProperty(richtext::CellRightEdgeTwips, edges[c]);
            cell.setFormat(cf);
        }
    }
    // Qt keeps a block after a table. The cursor moves there and marks it unused, so that the next
    // paragraph fills it.
    cursor_ = table->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    fresh_ = true;
}

} // namespace rtfreading

// Replaces everything the document held.
void readRtf(const QString& rtf, QTextDocument& document)
{
    using namespace rtfreading;
    // Declared before the builder, which keeps a reference to it for fonts and colours.
    RtfParser parser(rtf);
    const QList<BodyItem> items = parser.parse();

    const bool undo = document.isUndoRedoEnabled();
    // Switching undo off also clears the undo history, so loading a body cannot be undone and the
    // steps of building it are not recorded.
    document.setUndoRedoEnabled(false);
    // Leaves the single empty block that the builder expects to start in.
    document.clear();
    // One edit: the document is laid out once, not after every piece.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    DocumentBuilder builder(document, parser);
    for (const BodyItem& item : items) {
        if (item.table)
            builder.table(item.rows);
        else
            builder.paragraph(item.paragraph);
    }
    edit.endEditBlock();
    // The setting returns to what the caller had, now with an empty history.
    document.setUndoRedoEnabled(undo);
}

} // namespace platform
