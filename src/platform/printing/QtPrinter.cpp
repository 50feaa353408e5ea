/*
 * Turns the page-drawing calls into QPainter operations on a QPrinter that is made on first use.
 * Each drawing call first goes through startDocument(), which opens the painter if it is idle;
 * endDoc() closes it. Coordinates pass through toDevice() and fromDevice(), while the current
 * position stays in device pixels. Two caches follow the font: the metrics, which also depend on
 * the printer, and the painter's own copy, which print() refreshes when it is stale. A begin, page
 * change or end that fails goes to failed(), which swaps the printer and throws.
 */
#include "platform/printing/QtPrinter.h"

#include "platform/core/AppError.h"

#include <QFileInfo>
#include <QPrintDialog>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr int printerError = errnum::printer;

// Transparent gives a pen that leaves no ink, yet line() still moves the current position to the
// end point. Both solid styles share one Qt style.
Qt::PenStyle penStyle(DrawStyle style)
{
    switch (style) {
    case DrawStyle::Solid:
    case DrawStyle::InsideSolid: return Qt::SolidLine;
    case DrawStyle::Dash: return Qt::DashLine;
    case DrawStyle::Dot: return Qt::DotLine;
    case DrawStyle::DashDot: return Qt::DashDotLine;
    case DrawStyle::DashDotDot: return Qt::DashDotDotLine;
    case DrawStyle::Transparent: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

// A text's lines; a CR before a line feed belongs to the break.
QStringList linesOf(const QString& text)
{
    // split() keeps empty parts, so the list has at least one entry, which print() relies on when
    // it takes lines.last(). "a\r\n\nb" gives "a", "" and "b".
    QStringList lines = text.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lines;
}

} // namespace

QtPrinter::QtPrinter() : font_(u"宋体"_s)
{
    // Only the font is set here; the printer itself waits for the first call of printer().
    font_.setPointSizeF(9);
}

QPrinter& QtPrinter::printer() const
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

QtPrinter::~QtPrinter()
{
    // A document still open is ended without going through failed(), since that throws and a
    // destructor must not.
    if (painter_.isActive())
        painter_.end();
}

void QtPrinter::setOutputPdf(const QString& path)
{
    if (path.isEmpty()) {
        printer().setOutputFormat(QPrinter::NativeFormat);
        printer().setOutputFileName({});
    } else {
        // The format is set explicitly, so a path without a .pdf suffix also produces a PDF.
        printer().setOutputFormat(QPrinter::PdfFormat);
        printer().setOutputFileName(path);
    }
    // The metrics were measured for the previous output and may not fit the new one's resolution.
    metrics_.reset();
}

QString QtPrinter::outputPdf() const
{
    return printer().outputFormat() == QPrinter::PdfFormat ? printer().outputFileName() : QString();
}

// The factor behind toDevice() and fromDevice(). At 600 dpi, 720 twips become 720 × 600 / 1440 =
// 300 pixels; in Pixels mode the resolution cancels out and values pass unchanged.
double QtPrinter::unitsPerInch() const
{
    switch (mode_) {
    case ScaleMode::Twips: return 1440;
    case ScaleMode::Points: return 72;
    case ScaleMode::Pixels: return printer().resolution();
    case ScaleMode::Inches: return 1;
    case ScaleMode::Millimeters: return 25.4;
    case ScaleMode::Centimeters: return 2.54;
    }
    return 1440;
}

void QtPrinter::setScaleMode(ScaleMode mode)
{
    mode_ = mode;
}

double QtPrinter::scaleWidth() const
{
    return fromDevice(printer().pageRect(QPrinter::DevicePixel).width());
}

double QtPrinter::scaleHeight() const
{
    return fromDevice(printer().pageRect(QPrinter::DevicePixel).height());
}

void QtPrinter::fontChanged()
{
    // Measuring works with no document open, but a painter takes a font only while active. So the
    // metrics are dropped at once and the painter's font is merely marked for the next print().
    metrics_.reset();
    painterFontStale_ = true;
}

void QtPrinter::setFontName(const QString& name)
{
    font_.setFamily(name);
    fontChanged();
}

void QtPrinter::setFontSize(double points)
{
    // Checked before font_ is touched, so a refused size leaves the current font and its metrics
    // in place.
    if (points <= 0)
        throwInvalidValue();
    font_.setPointSizeF(points);
    fontChanged();
}

void QtPrinter::setFontBold(bool on)
{
    font_.setBold(on);
    fontChanged();
}

void QtPrinter::setFontItalic(bool on)
{
    font_.setItalic(on);
    fontChanged();
}

void QtPrinter::setFontUnderline(bool on)
{
    font_.setUnderline(on);
    fontChanged();
}

void QtPrinter::setFontStrikethru(bool on)
{
    font_.setStrikeOut(on);
    fontChanged();
}

void QtPrinter::setDrawWidth(int width)
{
    if (width < 1)
        throwInvalidValue();
    drawWidth_ = width;
}

const QFontMetricsF& QtPrinter::metrics() const
{
    // Measured against the printer, so results are in device pixels. The returned reference lasts
    // only until the next reset, which a font change, a new output or a replaced printer brings.
    if (!metrics_)
        metrics_.emplace(font_, &printer());
    return *metrics_;
}

double QtPrinter::textWidth(const QString& text) const
{
    double widest = 0;
    for (const QString& l : linesOf(text))
        widest = std::max(widest, metrics().horizontalAdvance(l));
    return fromDevice(widest);
}

double QtPrinter::textHeight(const QString& text) const
{
    // An empty text still counts as one line, and a trailing line feed adds another: "a\n" is two
    // lines high.
    return fromDevice(metrics().height() * linesOf(text).size());
}

void QtPrinter::startDocument()
{
    if (painter_.isActive())
        return;
    if (!painter_.begin(&printer()))
        failed();
    page_ = 1;
    // begin() resets the painter's state, font included, so font_ must be handed over again. The
    // position is left alone: one set before the first drawing call applies to it.
    painterFontStale_ = true;
}

// Qt's printer does not recover from a print that failed: one that could
// not start stays "active" and refuses every later setting, the set-up
// dialog's choice included. So the failed document is dropped and the
// printer replaced by a fresh one with the same choices (printer or file,
// paper, orientation, copies), which the next choice and print then take.
void QtPrinter::failed()
{
    // The painter must let go of the old printer before that printer is destroyed by the
    // assignment below.
    if (painter_.isActive())
        painter_.end();
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printer_) {
        const QPrinter& old = *printer_;
        fresh->setOutputFormat(old.outputFormat());
        if (old.outputFormat() == QPrinter::NativeFormat)
            fresh->setPrinterName(old.printerName());
        if (!old.outputFileName().isEmpty())
            fresh->setOutputFileName(old.outputFileName());
        // Set after the printer name, so the old paper and orientation have the last word over
        // what choosing a printer brings.
        fresh->setPageLayout(old.pageLayout());
        fresh->setCopyCount(old.copyCount());
        fresh->setCollateCopies(old.collateCopies());
        fresh->setColorMode(old.colorMode());
        fresh->setDuplex(old.duplex());
        fresh->setPageOrder(old.pageOrder());
    }
    // All state is consistent before the throw: no page, position at the origin, and both font
    // caches due for renewal on the new printer. A caller that catches the error can print again
    // at once.
    printer_ = std::move(fresh);
    metrics_.reset();
    painterFontStale_ = true;
    page_ = 0;
    position_ = {};
    throw AppError(printerError, u"打印机错误"_s);
}

// Each line of the text starts at the current x, the first at the current y;
// the box of the text has its top-left corner there.
void QtPrinter::print(const QString& text, bool newLine)
{
    startDocument();
    if (painterFontStale_) {
        painter_.setFont(font_);
        painterFontStale_ = false;
    }
    // Text takes the pen's colour, and line() leaves its own pen behind, possibly one that draws
    // nothing.
    painter_.setPen(Qt::black);
    const QFontMetricsF& m = metrics();
    const QStringList lines = linesOf(text);
    double y = position_.y();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            y += m.height();
        // drawText() expects the baseline, so the ascent is added to the top edge.
        if (!lines[i].isEmpty())
            painter_.drawText(QPointF(position_.x(), y + m.ascent()), lines[i]);
    }
    // y is now the top of the last line. From (100, 200) with a line height of 50, two lines end
    // at (0, 300) with newLine, otherwise at y 250 and x 100 plus the last line's width.
    if (newLine)
        position_ = QPointF(0, y + m.height());
    else
        position_ = QPointF(position_.x() + m.horizontalAdvance(lines.last()), y);
}

void QtPrinter::line(double x1, double y1, double x2, double y2)
{
    startDocument();
    QPen pen(Qt::black);
    pen.setWidth(drawWidth_);
    pen.setStyle(penStyle(drawStyle_));
    painter_.setPen(pen);
    const QPointF to(toDevice(x2), toDevice(y2));
    painter_.drawLine(QPointF(toDevice(x1), toDevice(y1)), to);
    position_ = to;
}

void QtPrinter::paintPicture(const QImage& picture, double x, double y, double width, double height)
{
    startDocument();
    // Width and height scale like coordinates; the current position does not move.
    painter_.drawImage(QRectF(toDevice(x), toDevice(y), toDevice(width), toDevice(height)), picture);
}

void QtPrinter::newPage()
{
    // With no document open this starts one, so page 1 stays blank and drawing continues on page
    // 2.
    startDocument();
    if (!printer().newPage())
        failed();
    ++page_;
    position_ = {};
}

void QtPrinter::endDoc()
{
    // Without an open document only the position is reset.
    if (painter_.isActive()) {
        if (!painter_.end())
            failed();
        // A file whose folder went away while it was written is nowhere.
        if (printer().outputFormat() == QPrinter::PdfFormat && !QFileInfo::exists(printer().outputFileName()))
            failed();
    }
    page_ = 0;
    position_ = {};
}

QString QtPrinter::deviceName() const
{
    return printer().outputFormat() == QPrinter::PdfFormat ? printer().outputFileName() : printer().printerName();
}

int QtPrinter::orientation() const
{
    return printer().pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void QtPrinter::setOrientation(int orientation)
{
    if (orientation != 1 && orientation != 2)
        throwInvalidValue();
    printer().setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool QtPrinter::showSetupDialog(QWidget* parent)
{
    QPrintDialog dialog(&printer(), parent);
    // A file is always offered: where no printer is installed it is the
    // only way to print at all.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Nothing in this class reads a selection or page range, so the dialog does not offer them.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The user may have picked a printer with another resolution.
    metrics_.reset();
    return accepted;
}

} // namespace platform
