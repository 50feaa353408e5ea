#include "platform/bodies/RtfWriter.h"

#include "platform/core/GbkCodec.h"
#include "platform/bodies/RichTextFormat.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform {

namespace rtfwriting {

struct ParaProps {
    int align = 0;
    bool explicitLeft = false;
    richtext::Indents indents;
    bool operator==(const ParaProps&) const = default;
};

ParaProps propsOf(const QTextBlockFormat& f)
{
    ParaProps p;
    p.align = richtext::alignmentOf(f);
    p.explicitLeft = p.align == 0 && f.boolProperty(richtext::ExplicitLeftAlignment);
    p.indents = richtext::indentsOf(f);
    return p;
}

int halfPointsOf(double points) { return int(std::lround(points * 2)); }
int offsetHalfPointsOf(int twips) { return int(std::lround(twips / 10.0)); }

// One item of the body: a paragraph outside any table, or a table.
struct BodyPart {
    QTextBlock block;
    QTextTable* table = nullptr;
};

void collectParts(QTextFrame* frame, QList<BodyPart>& parts)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child))
                parts.append({QTextBlock(), table});
            else
                collectParts(child, parts);
        } else if (it.currentBlock().isValid()) {
            parts.append({it.currentBlock(), nullptr});
        }
    }
}

class BodyWriter {
public:
    explicit BodyWriter(const QTextDocument& doc) : doc_(doc), defaultFont_(doc.defaultFont()) {}
    QString write();

private:
    enum class Before { Nothing, Paragraph, Table };

    // The number of a font or colour in the tables, which list what the body
    // uses in the order it first uses it (font 0 being the default font).
    int fontNumber(const QString& name);
    int colorNumber(const QColor& color);
    QString writableFontName(const QString& name);
    QString header();
    void paragraph(const QTextBlock& block, Before before, bool markEnd);
    void row(QTextTable* table, int r, bool first);
    void runs(const QTextBlock& block);
    void style(const richtext::CharStyle& s);
    void text(QStringView text);
    void fullProps(const ParaProps& p);
    void changedProps(const ParaProps& p);

    void newLine();
    void word(const QString& w);
    void symbol(QChar c);
    void literal(QChar c);
    void escapes(const QByteArray& bytes);
    void unicodeChar(char16_t c);
    void restate() { word(u'f' + QString::number(fontNumber(style_.fontName))); }
    QByteArray gbkOf(QChar c);
    QString escapedName(const QString& name);

    const QTextDocument& doc_;
    const QFont defaultFont_;
    QStringList fonts_;
    QList<QColor> colors_;
    QHash<char16_t, QByteArray> gbk_;

    QString out_;
    richtext::CharStyle style_;   // the character state the body has set so far
    ParaProps para_;
    int tokensOnLine_ = 0;
    bool bareParLine_ = false;    // the line so far is "\par" alone
    bool needDelimiter_ = false;  // the last token is a control word
    bool glued_ = false;          // the last token is a control symbol or \u
    bool afterEscape_ = false;    // the last token is an escape
};

QByteArray BodyWriter::gbkOf(QChar c)
{
    const auto it = gbk_.constFind(c.unicode());
    if (it != gbk_.cend())
        return *it;
    QByteArray bytes = toGbk(QString(c));
    // Only two-byte characters that read back as themselves are written as escapes.
    if (bytes.size() != 2 || fromGbk(bytes) != QString(c))
        bytes.clear();
    gbk_.insert(c.unicode(), bytes);
    return bytes;
}

// A font name as the font table can hold it: ASCII but the RTF marks and
// ";", and two-byte GBK characters; what is left empty names the default font.
QString BodyWriter::writableFontName(const QString& name)
{
    QString kept;
    for (const QChar c : name) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            if (c != u'\\' && c != u'{' && c != u'}' && c != u';')
                kept += c;
        } else if (!gbkOf(c).isEmpty()) {
            kept += c;
        }
    }
    kept = kept.trimmed();
    if (kept.isEmpty() && name != defaultFont_.family())
        return writableFontName(defaultFont_.family());
    return kept;
}

QString BodyWriter::escapedName(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        if (c.unicode() < 0x80) {
            out += c;
        } else {
            for (const char byte : gbkOf(c))
                out += u"\\'"_s + QString::number(uchar(byte), 16).rightJustified(2, u'0');
        }
    }
    return out;
}

int BodyWriter::fontNumber(const QString& name)
{
    const QString writable = writableFontName(name);
    qsizetype n = fonts_.indexOf(writable);
    if (n < 0) {
        n = fonts_.size();
        fonts_.append(writable);
    }
    return int(n);
}

int BodyWriter::colorNumber(const QColor& color)
{
    if (!color.isValid())
        return 0;
    qsizetype n = colors_.indexOf(color);
    if (n < 0) {
        n = colors_.size();
        colors_.append(color);
    }
    return int(n) + 1;
}

QString BodyWriter::header()
{
    QString head = u"{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl"_s;
    for (int n = 0; n < fonts_.size(); ++n)
        head += u"{\\f"_s + QString::number(n) + u"\\fnil\\fcharset134 "_s + escapedName(fonts_[n]) + u";}"_s;
    head += u"}\r\n"_s;
    if (!colors_.isEmpty()) {
        head += u"{\\colortbl ;"_s;
        for (const QColor& c : colors_) {
            head += u"\\red"_s + QString::number(c.red()) + u"\\green"_s + QString::number(c.green()) + u"\\blue"_s
                    + QString::number(c.blue()) + u';';
        }
        head += u"}\r\n"_s;
    }
    return head;
}

void BodyWriter::newLine()
{
    if (!out_.endsWith(u'\n'))
        out_ += u"\r\n"_s;
    tokensOnLine_ = 0;
    bareParLine_ = false;
    needDelimiter_ = glued_ = afterEscape_ = false;
}

void BodyWriter::word(const QString& w)
{
    out_ += u'\\';
    out_ += w;
    bareParLine_ = tokensOnLine_ == 0 && w == u"par";
    ++tokensOnLine_;
    needDelimiter_ = true;
    glued_ = afterEscape_ = false;
}

void BodyWriter::symbol(QChar c)
{
    out_ += u'\\';
    out_ += c;
    ++tokensOnLine_;
    bareParLine_ = needDelimiter_ = afterEscape_ = false;
    glued_ = true;
}

void BodyWriter::unicodeChar(char16_t c)
{
    out_ += u"\\u"_s + QString::number(c > 32767 ? int(c) - 65536 : int(c)) + u'?';
    ++tokensOnLine_;
    bareParLine_ = needDelimiter_ = afterEscape_ = false;
    glued_ = true;
}

void BodyWriter::escapes(const QByteArray& bytes)
{
    for (const char byte : bytes) {
        out_ += u"\\'"_s;
        out_ += QString::number(uchar(byte), 16).rightJustified(2, u'0');
        ++tokensOnLine_;
    }
    bareParLine_ = needDelimiter_ = glued_ = false;
    afterEscape_ = true;
}

void BodyWriter::literal(QChar c)
{
    // The converter takes the text of a line of one token without its
    // leading blanks, reads "\pard text" as the word "pard" with the text
    // "d text", glues text to a control symbol into an unknown word, and
    // ends an escape run at an apostrophe: a restated font word avoids all four.
    if ((tokensOnLine_ < 2 && !(bareParLine_ && c != u' ')) || glued_ || (afterEscape_ && c == u'\''))
        restate();
    if (needDelimiter_)
        out_ += u' ';
    out_ += c;
    needDelimiter_ = glued_ = false;
}

void BodyWriter::text(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t') {
            word(u"tab"_s);
        } else if (u == QChar::LineSeparator) {
            word(u"line"_s);
        } else if (u == 0x00A0) {
            symbol(u'~');
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            symbol(c);
        } else if (u < 0x20 || u == 0x7F || u == QChar::ObjectReplacementCharacter || u == QChar::ParagraphSeparator) {
            continue;
        } else if (u < 0x80) {
            literal(c);
        } else if (const QByteArray bytes = gbkOf(c); !bytes.isEmpty()) {
            escapes(bytes);
        } else {
            unicodeChar(u);
        }
    }
}

void BodyWriter::style(const richtext::CharStyle& s)
{
    if (style_.fontName.isEmpty() || fontNumber(s.fontName) != fontNumber(style_.fontName))
        word(u'f' + QString::number(fontNumber(s.fontName)));
    if (halfPointsOf(s.pointSize) != halfPointsOf(style_.pointSize))
        word(u"fs"_s + QString::number(halfPointsOf(s.pointSize)));
    if (s.color != style_.color)
        word(u"cf"_s + QString::number(colorNumber(s.color)));
    if (s.bold != style_.bold)
        word(s.bold ? u"b"_s : u"b0"_s);
    if (s.italic != style_.italic)
        word(s.italic ? u"i"_s : u"i0"_s);
    if (s.underline != style_.underline)
        word(s.underline ? u"ul"_s : u"ulnone"_s);
    if (s.strikeThru != style_.strikeThru)
        word(s.strikeThru ? u"strike"_s : u"strike0"_s);
    const int offset = offsetHalfPointsOf(s.offsetTwips);
    const int was = offsetHalfPointsOf(style_.offsetTwips);
    if (offset != was) {
        if (offset > 0)
            word(u"up"_s + QString::number(offset));
        else if (offset < 0)
            word(u"dn"_s + QString::number(-offset));
        else
            word(was > 0 ? u"up0"_s : u"dn0"_s);
    }
    style_ = s;
}

void BodyWriter::runs(const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        style(richtext::charStyleOf(fragment.charFormat(), defaultFont_));
        text(fragment.text());
    }
}

void BodyWriter::fullProps(const ParaProps& p)
{
    static const QString alignWords[] = {u"ql"_s, u"qr"_s, u"qc"_s, u"qj"_s};
    if (p.align != 0 || p.explicitLeft)
        word(alignWords[p.align]);
    if (p.indents.left != 0)
        word(u"li"_s + QString::number(p.indents.left));
    if (p.indents.right != 0)
        word(u"ri"_s + QString::number(p.indents.right));
    if (p.indents.firstLine != 0)
        word(u"fi"_s + QString::number(p.indents.firstLine));
    para_ = p;
}

// Inside a table row no \pard may stand (it would end the row's \intbl), so
// a cell paragraph names each property that differs from the one before.
void BodyWriter::changedProps(const ParaProps& p)
{
    static const QString alignWords[] = {u"ql"_s, u"qr"_s, u"qc"_s, u"qj"_s};
    if (p.align != para_.align)
        word(alignWords[p.align]);
    if (p.indents.left != para_.indents.left)
        word(u"li"_s + QString::number(p.indents.left));
    if (p.indents.right != para_.indents.right)
        word(u"ri"_s + QString::number(p.indents.right));
    if (p.indents.firstLine != para_.indents.firstLine)
        word(u"fi"_s + QString::number(p.indents.firstLine));
    para_ = p;
}

void BodyWriter::paragraph(const QTextBlock& block, Before before, bool markEnd)
{
    newLine();
    const ParaProps p = propsOf(block.blockFormat());
    const bool empty = block.length() <= 1;
    if (before == Before::Nothing) {
        word(u"viewkind4"_s);
        word(u"uc1"_s);
        word(u"pard"_s);
        fullProps(p);
    } else if (before == Before::Table) {
        word(u"pard"_s);
        fullProps(p);
    } else {
        word(u"par"_s);
        if (!(p == para_)) {
            word(u"pard"_s);
            fullProps(p);
        } else if (!empty && (p.align != 0 || p.explicitLeft)) {
            // The converter takes a paragraph's alignment from its own line.
            fullProps(ParaProps{p.align, p.explicitLeft, {}});
            para_ = p;
        }
    }
    if (!empty) {
        runs(block);
    } else if (!bareParLine_) {
        // An empty line with words of its own names its font, and ends in a
        // blank, which the converter turns into an empty piece of text.
        style(richtext::charStyleOf(block.charFormat(), defaultFont_));
        if (tokensOnLine_ < 2)
            restate();
        if (!markEnd) {
            out_ += u' ';
            needDelimiter_ = false;
        }
    }
    if (markEnd)
        word(u"par"_s);
}

void BodyWriter::row(QTextTable* table, int r, bool first)
{
    newLine();
    if (first) {
        word(u"viewkind4"_s);
        word(u"uc1"_s);
    }
    const QTextTableFormat tf = table->format();
    word(u"trowd"_s);
    word(u"trgaph"_s + QString::number(richtext::rowGapOf(tf)));
    word(u"trleft"_s + QString::number(richtext::rowLeftOf(tf)));
    const Qt::Alignment a = tf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        word(u"trqc"_s);
    else if (a & Qt::AlignRight)
        word(u"trqr"_s);

    // Borders as the earlier box wrote them: single lines 10 twips wide round
    // the row and every cell. A table read without borders is written without.
    const bool borders = richtext::hasRowBorders(tf);
    if (borders) {
        for (const QString& side : {u"l"_s, u"t"_s, u"r"_s, u"b"_s}) {
            word(u"trbrdr"_s + side);
            word(u"brdrs"_s);
            word(u"brdrw10"_s);
        }
    }
    const QList<QTextTableCell> cells = richtext::rowCells(*table, r);
    for (const int edge : richtext::cellEdges(*table, cells)) {
        if (borders) {
            for (const QString& side : {u"l"_s, u"t"_s, u"r"_s, u"b"_s}) {
                word(u"clbrdr"_s + side);
                word(u"brdrw10"_s);
                word(u"brdrs"_s);
            }
        }
        word(u"cellx"_s + QString::number(edge));
    }
    word(u"pard"_s);
    word(u"intbl"_s);
    para_ = ParaProps();
    for (const QTextTableCell& cell : cells) {
        if (cell.row() == r) {
            bool firstBlock = true;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock b = it.currentBlock();
                if (!b.isValid())
                    continue;
                if (!firstBlock)
                    word(u"par"_s);
                firstBlock = false;
                changedProps(propsOf(b.blockFormat()));
                runs(b);
            }
        }
        word(u"cell"_s);
    }
    word(u"row"_s);
}

QString BodyWriter::write()
{
    fonts_ = {writableFontName(defaultFont_.family())};
    out_.reserve(doc_.characterCount() * 4 + 256);
    // Nothing is set yet: the first text names its font and size.
    style_.fontName.clear();
    style_.pointSize = -1;

    QList<BodyPart> parts;
    collectParts(doc_.rootFrame(), parts);
    // A table at the very start of a document stands behind an empty
    // paragraph the editor cannot do without; the body starts with the table.
    if (parts.size() > 1 && !parts[0].table && parts[0].block.length() <= 1 && parts[1].table)
        parts.removeFirst();
    Before before = Before::Nothing;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const BodyPart& part = parts[k];
        if (part.table) {
            for (int r = 0; r < part.table->rows(); ++r) {
                row(part.table, r, before == Before::Nothing);
                before = Before::Table;
            }
        } else {
            paragraph(part.block, before, k + 1 < parts.size() && parts[k + 1].table);
            before = Before::Paragraph;
        }
    }
    // The mark of the last paragraph stands on the line of the closing brace.
    newLine();
    out_ += u"\\par }\r\n"_s;
    // The body begins on a fresh line of its own: the tables go above it.
    return header() + out_.mid(2);
}

} // namespace rtfwriting

QString writeRtf(const QTextDocument& document)
{
    return rtfwriting::BodyWriter(document).write();
}

} // namespace platform
