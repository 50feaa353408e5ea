/*
 * Imitates a printer by bookkeeping alone: it tracks page, position, font and pen, and appends a
 * PrintCall for each drawing, page or document end. record() opens page 1 when needed and stamps
 * the page; the calling method then fills in the details and moves the position. Recorded
 * coordinates are in the caller's scale units, whereas the position is held in twips, so a change
 * of scale mode does not shift it.
 */
#include "platform/printing/RecordingPrinter.h"

#include "platform/core/AppError.h"

using namespace Qt::StringLiterals;

namespace platform {

namespace {


} // namespace

void RecordingPrinter::setPrintableSize(double widthTwips, double heightTwips)
{
    paperWidth_ = widthTwips;
    paperHeight_ = heightTwips;
}

QList<PrintCall> RecordingPrinter::callsOf(PrintCall::Kind kind) const
{
    QList<PrintCall> result;
    for (const PrintCall& c : calls)
        if (c.kind == kind)
            result.append(c);
    return result;
}

QStringList RecordingPrinter::texts() const
{
    QStringList result;
    for (const PrintCall& c : calls)
        if (c.kind == PrintCall::Kind::Text)
            result.append(c.text);
    return result;
}

// Page numbers restart with each document, so after several documents this joins the texts of that
// page from all of them, in call order.
QStringList RecordingPrinter::textsOnPage(int page) const
{
    QStringList result;
    for (const PrintCall& c : calls)
        if (c.kind == PrintCall::Kind::Text && c.page == page)
            result.append(c.text);
    return result;
}

double RecordingPrinter::twipsPerUnit() const
{
    switch (mode_) {
    case ScaleMode::Twips: return 1;
    case ScaleMode::Points: return 20;
    // The floating-point 1440.0 matters: a pixel is 2.4 twips at 600 dpi, and integer division
    // would give 2.
    case ScaleMode::Pixels: return 1440.0 / resolution;
    case ScaleMode::Inches: return 1440;
    case ScaleMode::Millimeters: return 1440 / 25.4;
    case ScaleMode::Centimeters: return 1440 / 2.54;
    }
    return 1;
}

double RecordingPrinter::scaleWidth() const
{
    // Landscape swaps the portrait sizes, so the default area becomes 16358 twips wide and 11426
    // high.
    return fromTwips(orientation_ == 2 ? paperHeight_ : paperWidth_);
}

double RecordingPrinter::scaleHeight() const
{
    return fromTwips(orientation_ == 2 ? paperWidth_ : paperHeight_);
}

void RecordingPrinter::setFontSize(double points)
{
    if (points <= 0)
        throwInvalidValue();
    fontSize_ = points;
}

void RecordingPrinter::setDrawWidth(int width)
{
    if (width < 1)
        throwInvalidValue();
    drawWidth_ = width;
}

double RecordingPrinter::widthTwips(const QString& line) const
{
    const double em = fontSize_ * 20;
    double width = 0;
    // Going through UCS-4 counts a surrogate pair as one character. At 9 pt an em is 180 twips, so
    // "ab宋" measures 90 + 90 + 180 = 360.
    for (const char32_t c : line.toUcs4())
        width += c >= 0x2E80 ? em : em / 2;
    return width;
}

double RecordingPrinter::textWidth(const QString& text) const
{
    double widest = 0;
    for (const QString& l : text.split(u'\n'))
        widest = std::max(widest, widthTwips(l));
    return fromTwips(widest);
}

double RecordingPrinter::textHeight(const QString& text) const
{
    // One em per line feed plus one for the last line, so an empty text is still one line high.
    return fromTwips(fontSize_ * 20 * text.count(u'\n') + fontSize_ * 20);
}

PrintCall& RecordingPrinter::record(PrintCall::Kind kind)
{
    if (page_ == 0 && kind != PrintCall::Kind::EndDoc)
        page_ = 1;   // the first drawing call starts the document
    PrintCall c;
    c.kind = kind;
    c.page = page_;
    calls.append(c);
    // The reference points into calls and holds only until the list changes again, so callers fill
    // it in straight away.
    return calls.last();
}

void RecordingPrinter::print(const QString& text, bool newLine)
{
    PrintCall& c = record(PrintCall::Kind::Text);
    c.text = text;
    // Taken before the position moves below, so the record holds where the text began.
    c.x = currentX();
    c.y = currentY();
    c.fontName = fontName_;
    c.fontSize = fontSize_;
    c.bold = bold_;
    c.italic = italic_;
    c.underline = underline_;
    c.strikethru = strikethru_;
    const QStringList lines = text.split(u'\n');
    const double em = fontSize_ * 20;
    if (newLine) {
        x_ = 0;
        y_ += em * lines.size();
    } else {
        if (lines.size() > 1)
            x_ = 0;
        x_ += widthTwips(lines.last());
        y_ += em * (lines.size() - 1);
    }
}

void RecordingPrinter::line(double x1, double y1, double x2, double y2)
{
    PrintCall& c = record(PrintCall::Kind::Line);
    c.x = x1;
    c.y = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.drawWidth = drawWidth_;
    c.drawStyle = drawStyle_;
    // The record keeps the caller's units, but the position needs twips.
    x_ = toTwips(x2);
    y_ = toTwips(y2);
}

void RecordingPrinter::paintPicture(const QImage& picture, double x, double y, double width, double height)
{
    PrintCall& c = record(PrintCall::Kind::Picture);
    c.x = x;
    c.y = y;
    // The far corner is stored, not the size: x 100 with width 50 gives x2 150.
    c.x2 = x + width;
    c.y2 = y + height;
    c.pictureSize = picture.size();
}

void RecordingPrinter::newPage()
{
    // Recorded before the page number rises, so the call carries the page it ended.
    record(PrintCall::Kind::NewPage);
    ++page_;
    x_ = y_ = 0;
}

void RecordingPrinter::endDoc()
{
    if (page_ == 0)
        return;   // no document is open: nothing to end
    // Recorded while page_ still holds the last page; documents() counts these entries, so a
    // document still open is not included.
    record(PrintCall::Kind::EndDoc);
    page_ = 0;
    x_ = y_ = 0;
}

void RecordingPrinter::setOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2)
        throwInvalidValue();
    orientation_ = orientation;
}

bool RecordingPrinter::showSetupDialog(QWidget*)
{
    ++setupCalls;
    // The value goes through setOrientation() and its check, so anything other than 0, 1 or 2 is
    // refused there.
    if (setupAccepts && setupOrientation != 0)
        setOrientation(setupOrientation);
    return setupAccepts;
}

} // namespace platform
