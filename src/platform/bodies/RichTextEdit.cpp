/*
 * A rich text editor on QTextEdit that is read and changed through its selection and trades its
 * content as RTF. The Sel getters and setters work on the widget's own cursor, so the selection,
 * or the caret when nothing is selected, decides what they touch. Character getters go through
 * charValue; paragraph getters and setters go through blockValue and changeBlocks. A getter gives
 * nullopt when the selection mixes values. The same RTF reader and writer serve the whole text and
 * the clipboard. Cursor moves arrive in noteSelection, which emits SelChange.
 */
#include "platform/bodies/RichTextEdit.h"

#include "platform/core/AppError.h"
#include "platform/bodies/RichTextFormat.h"
#include "platform/bodies/RichTextPrint.h"
#include "platform/bodies/RtfReader.h"
#include "platform/bodies/RtfWriter.h"

#include <QBrush>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

const QString richEditRtfMime = u"text/rtf"_s;
// Accepted on paste only; a copy offers its RTF under the first name.
const QString richEditRtfMimeAlt = u"application/rtf"_s;

// A document holding a copy of the selection, in the editor's default font.
void copyRichSelection(const QTextCursor& selection, const QFont& defaultFont, QTextDocument& into)
{
    // Text without a font of its own takes the document's default, so the copy needs the same
    // default to keep its look.
    into.setDefaultFont(defaultFont);
    QTextCursor(&into).insertFragment(selection.selection());
}

// Qt marks paragraph ends in selected text with U+2029 and line breaks with U+2028. Both become a
// newline, one character for one, so offsets into the text still match.
QString richSelectionPlain(QString text)
{
    return text.replace(QChar(QChar::ParagraphSeparator), u'\n').replace(QChar(QChar::LineSeparator), u'\n');
}

} // namespace

RichTextEdit::RichTextEdit(QWidget* parent) : QTextEdit(parent)
{
    // The body font of a new document: 宋体, 10.5 points (五号).
    QFont body(u"宋体"_s);
    body.setPointSizeF(10.5);
    // QTextEdit hands its font to the document as the default font, which the getters and the
    // copies read from there.
    setFont(body);
    setAcceptRichText(true);
    // One move can raise both signals; noteSelection drops the repeat.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextEdit::noteSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextEdit::noteSelection);
}

void RichTextEdit::noteSelection()
{
    const QTextCursor c = textCursor();
    if (c.anchor() == lastAnchor_ && c.position() == lastPosition_)
        return;
    // Stored before the signal goes out, so that a slot which moves the selection itself is
    // compared with current values when it comes back in here.
    lastAnchor_ = c.anchor();
    lastPosition_ = c.position();
    emit SelChange();
}

QString RichTextEdit::TextRTF() const
{
    return writeRtf(*document());
}

void RichTextEdit::setTextRTF(const QString& rtf)
{
    // White space may stand before the RTF mark. Text without the mark is taken as plain, so an
    // empty string empties the document.
    if (QStringView(rtf).trimmed().startsWith(u"{\\rtf"))
        readRtf(rtf, *document());
    else
        setPlainText(rtf);
    // Undo must not lead back to the content from before the load.
    document()->clearUndoRedoStacks();
    QTextCursor c(document());
    setTextCursor(c);
    // Does nothing when the signals have already reported the caret's new place; otherwise reports
    // it now.
    noteSelection();
}

QString RichTextEdit::Text() const
{
    return toPlainText();
}

void RichTextEdit::setLocked(bool locked)
{
    setReadOnly(locked);
    // Must follow setReadOnly, which resets these flags and leaves selection by mouse only.
    // Unlocking needs no counterpart, as setReadOnly(false) brings back the editor's flags.
    if (locked)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

int RichTextEdit::SelStart() const
{
    return textCursor().selectionStart();
}

void RichTextEdit::setSelStart(int start)
{
    QTextCursor c = textCursor();
    // The character count includes the final paragraph mark, so the last caret position is one
    // less: "abc" counts 4, and a start of 10 becomes 3, one of -5 becomes 0. The move drops any
    // selection, so a caller sets the start first and the length after it.
    c.setPosition(std::clamp(start, 0, document()->characterCount() - 1));
    setTextCursor(c);
}

int RichTextEdit::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichTextEdit::setSelLength(int length)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    // The anchor stays at the start and the end is held inside the text: in "abcdef", start 2 with
    // length 10 stops at 6 and selects 4 characters. A negative length counts as 0.
    c.setPosition(std::clamp(start + std::max(0, length), 0, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextEdit::SelText() const
{
    return richSelectionPlain(textCursor().selectedText());
}

void RichTextEdit::setSelText(const QString& text)
{
    QTextCursor c = textCursor();
    QTextCharFormat format = currentCharFormat();
    if (c.hasSelection()) {
        QTextCursor probe(document());
        // A cursor reports the format of the character before it. For a selection from 3 to 6 the
        // probe stands at 4 and reads character 3, so the new text looks like the first character
        // it replaces.
        probe.setPosition(c.selectionStart() + 1);
        format = probe.charFormat();
    }
    c.insertText(text, format);
    // Leaves the caret behind the new text, with nothing selected.
    setTextCursor(c);
}

// Searches onward from start without wrapping round, selects the match and returns its position.
// Empty text or no match gives -1 and leaves the selection alone; a negative start counts as 0.
int RichTextEdit::Find(const QString& text, int start, bool matchCase)
{
    if (text.isEmpty())
        return -1;
    const QTextCursor found = document()->find(text, std::max(0, start),
                                               matchCase ? QTextDocument::FindCaseSensitively
                                                         : QTextDocument::FindFlags());
    if (found.isNull())
        return -1;
    setTextCursor(found);
    return found.selectionStart();
}

// Reads one property from each fragment, a run of characters in one format, that overlaps the
// selection, and gives nullopt at the first value that differs.
template <typename T, typename Read>
std::optional<T> RichTextEdit::charValue(Read read) const
{
    const QTextCursor c = textCursor();
    const QFont defaultFont = document()->defaultFont();
    // At a bare caret this format includes a change made there but not yet typed with.
    if (!c.hasSelection())
        return read(richtext::charStyleOf(currentCharFormat(), defaultFont));
    const int start = c.selectionStart(), end = c.selectionEnd();
    std::optional<T> value;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // The end is exclusive: with fragments 0 to 3 and 3 to 6, a selection from 3 to 5
            // reads only the second.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            const T v = read(richtext::charStyleOf(f.charFormat(), defaultFont));
            if (!value)
                value = v;
            else if (!(*value == v))
                return std::nullopt;
        }
    }
    // Empty paragraphs hold no fragments, so a selection of paragraph marks alone gets here
    // without a value.
    if (!value)
        return read(richtext::charStyleOf(c.charFormat(), defaultFont));
    return value;
}

template <typename T, typename Read>
std::optional<T> RichTextEdit::blockValue(Read read) const
{
    const QTextCursor c = textCursor();
    // The paragraph the selection ends in counts even if the end is at its very start: in "abc"
    // and "def" on two lines, a selection from 0 to 4 covers both. changeBlocks has the same
    // range, so getters and setters agree.
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    std::optional<T> value;
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        const T v = read(b.blockFormat());
        if (!value)
            value = v;
        else if (!(*value == v))
            return std::nullopt;
        if (b == last)
            break;
    }
    return value;
}

template <typename Change>
void RichTextEdit::changeBlocks(Change change)
{
    QTextCursor c = textCursor();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    // The edit block makes the change to several paragraphs one undo step.
    c.beginEditBlock();
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        // A copy of the paragraph's whole format: setBlockFormat replaces everything, so what the
        // change leaves alone has to be carried along.
        QTextBlockFormat f = b.blockFormat();
        change(f);
        QTextCursor(b).setBlockFormat(f);
        if (b == last)
            break;
    }
    c.endEditBlock();
}

std::optional<QString> RichTextEdit::SelFontName() const
{
    return charValue<QString>([](const richtext::CharStyle& s) { return s.fontName; });
}

void RichTextEdit::setSelFontName(const QString& name)
{
    // Holds only the property to change, so the merge keeps the other properties of each piece.
    // Without a selection it applies to what is typed next. The character setters below work
    // alike, except for the colour.
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    mergeCurrentCharFormat(f);
}

std::optional<double> RichTextEdit::SelFontSize() const
{
    return charValue<double>([](const richtext::CharStyle& s) { return s.pointSize; });
}

void RichTextEdit::setSelFontSize(double points)
{
    if (points <= 0)
        throwInvalidValue();
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextEdit::SelBold() const
{
    return charValue<bool>([](const richtext::CharStyle& s) { return s.bold; });
}

void RichTextEdit::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextEdit::SelItalic() const
{
    return charValue<bool>([](const richtext::CharStyle& s) { return s.italic; });
}

void RichTextEdit::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextEdit::SelUnderline() const
{
    return charValue<bool>([](const richtext::CharStyle& s) { return s.underline; });
}

void RichTextEdit::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextEdit::SelStrikeThru() const
{
    return charValue<bool>([](const richtext::CharStyle& s) { return s.strikeThru; });
}

void RichTextEdit::setSelStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeCurrentCharFormat(f);
}

std::optional<QColor> RichTextEdit::SelColor() const
{
    // Text without a colour reads as black, so together with text coloured black it is one value,
    // not a mix.
    return charValue<QColor>(
        [](const richtext::CharStyle& s) { return s.color.isValid() ? s.color : QColor(Qt::black); });
}

void RichTextEdit::setSelColor(const QColor& color)
{
    // The automatic colour is the absence of a colour: it is cleared piece by
    // piece, as merging can only add properties.
    QTextCursor c = textCursor();
    if (!c.hasSelection()) {
        QTextCharFormat f = currentCharFormat();
        if (color.isValid())
            f.setForeground(QBrush(color));
        else
            f.clearForeground();
        // Sets the format whole, since a merge could not take the colour away. An invalid colour
        // asks for the automatic one.
        setCurrentCharFormat(f);
        return;
    }
    const int start = c.selectionStart(), end = c.selectionEnd();
    // A part of the selection in a single format, by document positions; the end is exclusive.
    struct Piece {
        int from, to;
        QTextCharFormat format;
    };
    // Gathered before anything is changed, because setting formats can split or join the fragments
    // being walked. The positions stay good, as colouring moves no text.
    QList<Piece> pieces;
    for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Cuts the fragment to the selection: for 4 to 10, a fragment from 0 to 6 gives 4 to
            // 6. One outside gives an empty or reversed range and is left out.
            const int from = std::max(start, f.position()), to = std::min(end, f.position() + f.length());
            if (from < to)
                pieces.append({from, to, f.charFormat()});
        }
    }
    c.beginEditBlock();
    for (Piece& p : pieces) {
        if (color.isValid())
            p.format.setForeground(QBrush(color));
        else
            p.format.clearForeground();
        QTextCursor pc(document());
        pc.setPosition(p.from);
        pc.setPosition(p.to, QTextCursor::KeepAnchor);
        // Replaces the whole format, which is why each piece starts from its own and so keeps its
        // font and size.
        pc.setCharFormat(p.format);
    }
    c.endEditBlock();
}

std::optional<int> RichTextEdit::SelCharOffset() const
{
    return charValue<int>([](const richtext::CharStyle& s) { return s.offsetTwips; });
}

void RichTextEdit::setSelCharOffset(int twips)
{
    QTextCharFormat f;
    richtext::setCharOffset(f, twips);
    mergeCurrentCharFormat(f);
}

std::optional<int> RichTextEdit::SelAlignment() const
{
    return blockValue<int>([](const QTextBlockFormat& f) {
        const int a = richtext::alignmentOf(f);
        // 3 is a value setSelAlignment does not take. It reads as 0, so paragraphs with 0 and 3
        // together give 0, not nullopt.
        return a == 3 ? 0 : a;
    });
}

void RichTextEdit::setSelAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2)
        throwInvalidValue();
    changeBlocks([alignment](QTextBlockFormat& f) {
        richtext::setAlignment(f, alignment);
        // Dropped for each alignment set here, 0 included.
        f.clearProperty(richtext::ExplicitLeftAlignment);
    });
}

std::optional<int> RichTextEdit::SelIndent() const
{
    return blockValue<int>([](const QTextBlockFormat& f) {
        const richtext::Indents i = richtext::indentsOf(f);
        // The edge of the first line, not of the paragraph: left 720 with a first line of -360
        // gives 360.
        return i.left + i.firstLine;
    });
}

void RichTextEdit::setSelIndent(int twips)
{
    changeBlocks([twips](QTextBlockFormat& f) {
        richtext::Indents i = richtext::indentsOf(f);
        // With a first line of -360, an indent of 1000 makes left 1360, and SelIndent reads 1000
        // again.
        i.left = twips - i.firstLine;   // the further lines keep their distance from the first
        richtext::setIndents(f, i);
    });
}

std::optional<int> RichTextEdit::SelRightIndent() const
{
    return blockValue<int>([](const QTextBlockFormat& f) { return richtext::indentsOf(f).right; });
}

void RichTextEdit::setSelRightIndent(int twips)
{
    changeBlocks([twips](QTextBlockFormat& f) {
        richtext::Indents i = richtext::indentsOf(f);
        i.right = twips;
        richtext::setIndents(f, i);
    });
}

std::optional<int> RichTextEdit::SelHangingIndent() const
{
    // Positive when the further lines start to the right of the first, negative when the first
    // line is the one set in.
    return blockValue<int>([](const QTextBlockFormat& f) { return -richtext::indentsOf(f).firstLine; });
}

void RichTextEdit::setSelHangingIndent(int twips)
{
    changeBlocks([twips](QTextBlockFormat& f) {
        richtext::Indents i = richtext::indentsOf(f);
        // With left 720 and first line -360 the edge is 360. A hanging indent of 500 then gives
        // first line -500 and left 860, and SelIndent still reads 360.
        const int firstLineEdge = i.left + i.firstLine;   // stays where it is
        i.firstLine = -twips;
        i.left = firstLineEdge + twips;
        richtext::setIndents(f, i);
    });
}

void RichTextEdit::SelPrint(Printer& printer) const
{
    const QTextCursor c = textCursor();
    // Nothing selected means the whole document is printed.
    if (!c.hasSelection()) {
        printRichText(*document(), printer);
        return;
    }
    QTextDocument part;
    copyRichSelection(c, document()->defaultFont(), part);
    printRichText(part, printer);
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // Data with neither RTF nor text, such as HTML alone, is refused.
    return source->hasFormat(richEditRtfMime) || source->hasFormat(richEditRtfMimeAlt) || source->hasText();
}

void RichTextEdit::insertFromMimeData(const QMimeData* source)
{
    QTextCursor c = textCursor();
    // Falls to the second name even if that is missing too; the test below then fails and plain
    // text gets its turn.
    const QString type = source->hasFormat(richEditRtfMime) ? richEditRtfMime : richEditRtfMimeAlt;
    if (source->hasFormat(type)) {
        QTextDocument pasted;
        pasted.setDefaultFont(document()->defaultFont());
        // Latin-1 turns each byte into one character of the same value, so the reader gets the
        // bytes undecoded.
        readRtf(QString::fromLatin1(source->data(type)), pasted);
        c.insertFragment(QTextDocumentFragment(&pasted));
    } else if (source->hasText()) {
        // Plain text has no look of its own and takes the format at the caret.
        c.insertText(source->text(), currentCharFormat());
    }
    setTextCursor(c);
}

QMimeData* RichTextEdit::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    const QTextCursor c = textCursor();
    QTextDocument part;
    copyRichSelection(c, document()->defaultFont(), part);
    // Latin-1 ends at U+00FF, so writeRtf has to give characters beyond that as escapes.
    data->setData(richEditRtfMime, writeRtf(part).toLatin1());
    // For targets that take no RTF.
    data->setText(richSelectionPlain(c.selectedText()));
    return data;
}

} // namespace platform
