#pragma once

#include <QColor>
#include <QString>
#include <QTextEdit>

#include <optional>

namespace platform {

class Printer;

// The rich-text box of the document windows: a text editor whose content is
// read and written as RTF (platform/bodies/RtfReader.h, platform/bodies/RtfWriter.h).
//
// The Sel* properties describe the current selection, or the insertion point
// when nothing is selected; a property reads as no value (std::nullopt) when
// the selection holds several values of it. Setting one formats the
// selection (at an insertion point: the paragraph, and the text typed next),
// locked or not: Locked only keeps the user from changing the text. Indents
// and offsets are in twips. SelIndent is the left edge of a paragraph's
// first line, SelHangingIndent the left edge of its further lines counted
// from there (negative: the first line stands further right), SelRightIndent
// the distance from the right edge.
//
// Pasting takes RTF (read with our reader) or plain text; copying gives both.
class RichTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget* parent = nullptr);

    // The whole body as RTF. Setting text that is not RTF shows it as plain
    // text; setting clears the undo history and puts the insertion point at
    // the start.
    QString TextRTF() const;
    void setTextRTF(const QString& rtf);
    // The plain text, paragraphs separated by line feeds.
    QString Text() const;

    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked);

    // The selection in characters from the start of the text.
    int SelStart() const;
    void setSelStart(int start);   // an insertion point there
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    // Replaces the selection with the text, in the format of the selection's
    // first character; the insertion point follows the new text.
    void setSelText(const QString& text);
    // Selects the first occurrence of the text from `start` on and returns its
    // position, or -1 (the selection stays) when there is none.
    int Find(const QString& text, int start = 0, bool matchCase = false);

    std::optional<QString> SelFontName() const;
    void setSelFontName(const QString& name);
    std::optional<double> SelFontSize() const;   // points
    void setSelFontSize(double points);
    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<bool> SelStrikeThru() const;
    void setSelStrikeThru(bool on);
    // An invalid colour sets the automatic colour, which reads as black.
    std::optional<QColor> SelColor() const;
    void setSelColor(const QColor& color);
    std::optional<int> SelCharOffset() const;
    void setSelCharOffset(int twips);

    // 0 left, 1 right, 2 centre (a justified paragraph reads as 0).
    std::optional<int> SelAlignment() const;
    void setSelAlignment(int alignment);
    std::optional<int> SelIndent() const;
    void setSelIndent(int twips);
    std::optional<int> SelRightIndent() const;
    void setSelRightIndent(int twips);
    std::optional<int> SelHangingIndent() const;
    void setSelHangingIndent(int twips);

    // Prints the selection, or the whole text when nothing is selected, as
    // one print job (platform/bodies/RichTextPrint.h).
    void SelPrint(Printer& printer) const;

signals:
    // The selection or the insertion point moved.
    void SelChange();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void noteSelection();
    template <typename T, typename Read>
    std::optional<T> charValue(Read read) const;
    template <typename T, typename Read>
    std::optional<T> blockValue(Read read) const;
    template <typename Change>
    void changeBlocks(Change change);

    int lastAnchor_ = 0;
    int lastPosition_ = 0;
};

} // namespace platform
