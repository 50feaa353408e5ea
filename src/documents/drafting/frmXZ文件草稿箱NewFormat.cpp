// The drafting box's rich-text toolbar: character toggles, alignment, text
// colour, the font dialog, the indent panel and page widths, and the
// toolbar following the selection.
#include "documents/drafting/frmXZ文件草稿箱New.h"

#include "platform/bodies/BodyView.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/bodies/RichTextEdit.h"
#include "platform/focus/SeenMeasure.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <cmath>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

constexpr int draftOffsetTwips = 60;   // a superscript rises (a subscript drops) this far

// The width of "字" in the font, in twips.
int draftCharWidthTwips(const QFont& font)
{
    QFont f = font;
    // Pixels become twips at 96 to the inch, 15 twips each: a width of 14 pixels gives 210. The
    // floor of 1 keeps draftIndentChars from dividing by zero.
    return std::max(1, int(std::lround(QFontMetricsF(f).horizontalAdvance(u"字"_s) * 1440.0 / 96.0)));
}

// Turns an indent into whole characters, rounding up: 430 twips at 210 a character is 2 and a
// remainder, so 3. The sign is dropped, and an indent without a value counts as 0.
int draftIndentChars(const std::optional<int>& twips, int charWidth)
{
    if (!twips)
        return 0;
    const int x = std::abs(*twips);
    return x / charWidth + (x % charWidth ? 1 : 0);
}

// Signals are blocked so that showing a state in the box is not taken for a user's choice.
void draftSetChecked(QCheckBox* box, bool on)
{
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

} // namespace

void frmXZ文件草稿箱New::Check3_Click(int index)
{
    if (Text3->Locked())
        return;
    const bool on = Check3[index]->isChecked();
    switch (index) {
    case 0: Text3->setSelBold(on); break;
    case 1: Text3->setSelItalic(on); break;
    case 2: Text3->setSelUnderline(on); break;
    case 3:
        // Superscript and subscript share one offset, so ticking either clears the other box. The
        // offset becomes 60 or -60 twips, and 0 when the box is unticked.
        draftSetChecked(Check3[4], false);
        Text3->setSelCharOffset(on ? draftOffsetTwips : 0);
        break;
    case 4:
        draftSetChecked(Check3[3], false);
        Text3->setSelCharOffset(on ? -draftOffsetTwips : 0);
        break;
    default: return;
    }
    keysBackToBody();
}

void frmXZ文件草稿箱New::Option1_Click(int index)
{
    if (Text3->Locked())
        return;
    // The index follows the buttons built in buildRichTextPanel: 0 left, 1 right, 2 centre.
    Text3->setSelAlignment(index);
    keysBackToBody();
}

// A tool gives the keys back to the body it acted on, unless a panel the
// user opened (the recipients, a dropped calendar) stands over a part of the
// body: the panel stays in front, whole, and the keys stay on the tool until
// the user clicks the body.
void frmXZ文件草稿箱New::keysBackToBody()
{
    if (!platform::drawnOver(Text3->viewport()))
        Text3->setFocus();
}

// The palette's colours, swatch by swatch; the last is "默认" (black).
static const QColor draftPalette[31] = {
    {224, 224, 224}, {192, 192, 192}, {128, 128, 128}, {64, 64, 64},   {192, 255, 255}, {128, 128, 255},
    {255, 192, 192}, {255, 0, 0},     {192, 0, 0},     {128, 0, 0},    {128, 255, 255}, {0, 0, 255},
    {255, 224, 192}, {255, 192, 128}, {255, 128, 0},   {192, 64, 0},   {0, 255, 255},   {0, 0, 192},
    {255, 255, 192}, {255, 255, 128}, {255, 255, 0},   {255, 255, 0},  {0, 192, 192},   {255, 192, 255},
    {192, 255, 192}, {128, 255, 128}, {0, 255, 0},     {0, 192, 0},    {192, 192, 255}, {255, 0, 255},
    {0, 0, 0}};

// An index outside the 31 swatches gives black. The palette's buttons are painted through this
// function too, so the colour seen is the colour applied.
QColor draftSwatchColour(int index)
{
    return index >= 0 && index < 31 ? draftPalette[index] : QColor(Qt::black);
}

void frmXZ文件草稿箱New::Label19_Click(int index)
{
    const QColor colour = draftSwatchColour(index);
    Label20->setStyleSheet(u"background-color: %1;"_s.arg(colour.name()));
    Label20->setProperty("colour", colour);
    Picture5->hide();
    Text3->setSelColor(colour);
}

void frmXZ文件草稿箱New::Command9_Click()
{
    if (Text3->Locked())
        return;
    // The dialog starts from the name and size in the toolbar's boxes. A size that is no number,
    // or not above 0, leaves the font's own default size.
    QFont start(Text8->text());
    bool ok = false;
    const double size = Text9->text().toDouble(&ok);
    if (ok && size > 0)
        start.setPointSizeF(size);
    start.setBold(Text3->SelBold().value_or(false));
    start.setItalic(Text3->SelItalic().value_or(false));
    start.setUnderline(Text3->SelUnderline().value_or(false));
    // If no font comes back, start is used in its place, so a name and size typed into the boxes
    // still reach the selection.
    const QFont f = s_.fileDialogs().chooseFont(this, start, u"字体"_s).value_or(start);
    Text8->setText(f.family());
    Text9->setText(QString::number(f.pointSizeF()));
    Text3->setSelFontName(f.family());
    Text3->setSelFontSize(f.pointSizeF());
    draftSetChecked(Check3[0], f.bold());
    draftSetChecked(Check3[1], f.italic());
    draftSetChecked(Check3[2], f.underline());
    Text3->setSelBold(f.bold());
    Text3->setSelItalic(f.italic());
    Text3->setSelUnderline(f.underline());
}

// Shows the selection's indents as counts of characters, measured by the width of one character in
// its font. With no single font name or size to read, 宋体 and 10.5 points stand in.
void frmXZ文件草稿箱New::Command13_Click()
{
    QFont f(Text3->SelFontName().value_or(u"宋体"_s));
    f.setPointSizeF(Text3->SelFontSize().value_or(10.5));
    const int w = draftCharWidthTwips(f);
    Text10[0]->setText(QString::number(draftIndentChars(Text3->SelIndent(), w)) + u"字符"_s);
    Text10[1]->setText(QString::number(draftIndentChars(Text3->SelRightIndent(), w)) + u"字符"_s);
    const int h = draftIndentChars(Text3->SelHangingIndent(), w);
    // Command14_Click stores a first-line indent of two characters as a hanging indent of -2
    // widths; draftIndentChars reads that as 2, which ticks the box. Exactly 1 shows the
    // half-ticked state.
    Check4->setCheckState(h == 0 ? Qt::Unchecked : h > 1 ? Qt::Checked : Qt::PartiallyChecked);
    Picture7->show();
    Picture7->raise();
}

void frmXZ文件草稿箱New::Command11_Click(int field, int index)
{
    QLineEdit* box = Text10[field];
    // Cuts off the two characters of the unit, so "3字符" reads as 3 and becomes "4字符" or "2字符". The
    // min keeps chopped() within the length of a shorter text, which then reads as 0; stepping
    // down stops at 0.
    const int n = box->text().chopped(std::min<qsizetype>(2, box->text().size())).toInt();
    box->setText(QString::number(index == 0 ? n + 1 : std::max(0, n - 1)) + u"字符"_s);
}

void frmXZ文件草稿箱New::Command14_Click()
{
    QFont f(Text3->SelFontName().value_or(u"宋体"_s));
    f.setPointSizeF(Text3->SelFontSize().value_or(10.5));
    f.setBold(Text3->SelBold().value_or(false));
    f.setItalic(Text3->SelItalic().value_or(false));
    f.setStrikeOut(Text3->SelStrikeThru().value_or(false));
    f.setUnderline(Text3->SelUnderline().value_or(false));
    const int w = draftCharWidthTwips(f);
    // Reads a box as a whole number of characters, rounding a fraction: "2.6字符" gives 3. Text that
    // is no number gives no value, and that indent is then left as it was.
    const auto chars = [](const QLineEdit* box) -> std::optional<long long> {
        bool ok = false;
        const double n = box->text().chopped(std::min<qsizetype>(2, box->text().size())).toDouble(&ok);
        return ok ? std::optional<long long>(std::llround(n)) : std::nullopt;
    };
    // Indents must fit a signed 16-bit number. The product is made in long long and tested before
    // it is narrowed to int: at 210 twips a character, 156 characters make 32760 and are applied,
    // 157 make 32970 and are skipped.
    const auto fits = [](long long v) { return v >= -32768 && v <= 32767; };
    if (const auto n = chars(Text10[0]); n && fits(*n * w))
        Text3->setSelIndent(int(*n * w));
    if (const auto n = chars(Text10[1]); n && fits(*n * w))
        Text3->setSelRightIndent(int(*n * w));
    Text3->setSelHangingIndent(Check4->checkState() == Qt::Checked ? -2 * w : 0);
    Picture7->hide();
}

// Brings the toolbar in line with the selection. Where the selection has no single value, the font
// boxes go empty and bold, italic and underline show unticked, while the colour, alignment and
// offset tools keep what they showed.
void frmXZ文件草稿箱New::Text3_SelChange()
{
    if (const auto c = Text3->SelColor()) {
        Label20->setStyleSheet(u"background-color: %1;"_s.arg(c->name()));
        Label20->setProperty("colour", *c);
    }
    // The value is checked against the three buttons before it is used as an index into Option1.
    if (const auto a = Text3->SelAlignment(); a && *a >= 0 && *a < 3) {
        const QSignalBlocker quiet(Option1[*a]);
        Option1[*a]->setChecked(true);
    }
    const auto name = Text3->SelFontName();
    Text8->setText(name.value_or(QString()));
    const auto size = Text3->SelFontSize();
    Text9->setText(size ? QString::number(*size) : QString());
    draftSetChecked(Check3[0], Text3->SelBold().value_or(false));
    draftSetChecked(Check3[1], Text3->SelItalic().value_or(false));
    draftSetChecked(Check3[2], Text3->SelUnderline().value_or(false));
    if (const auto offset = Text3->SelCharOffset()) {
        draftSetChecked(Check3[3], *offset > 0);
        draftSetChecked(Check3[4], *offset < 0);
    }
}

// The rich-text page: as wide as the panel, or lines as long as an A4 sheet
// upright (11906 twips) or across (16442 twips); a sheet wider than the
// panel scrolls sideways with the editor's own scroll bar.
void frmXZ文件草稿箱New::Option2_Click()
{
    // Zero stands for no sheet, which wraps the lines at the editor's own width.
    const int twips = Option2[1]->isChecked() ? 11906 : Option2[2]->isChecked() ? 16442 : 0;
    if (twips == 0) {
        Text3->setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    Text3->setLineWrapMode(QTextEdit::FixedPixelWidth);
    Text3->setLineWrapColumnOrWidth(platform::twipsToPixels(Text3, twips));
}

void frmXZ文件草稿箱New::Option4_Click()
{
    // Before the view exists there is nothing to set, and layoutHtmlPage returns at once;
    // bodyView() calls this again when it makes the view, so the choice of sheet is not lost.
    if (WebBrowser1)
        WebBrowser1->setSheet(Option4[0]->isChecked() ? platform::SheetOrientation::Portrait
                                                       : platform::SheetOrientation::Landscape);
    layoutHtmlPage();
}

} // namespace documents
