/*
 * Measures sheet text in millimetres for two targets and holds the basic steps of printing it. The
 * screen measure works on a tiny off-screen image of fixed resolution; the printer measure asks
 * the printer itself after switching its scale and font for the moment. Both treat a font without
 * a size as 9 points, so preview and printout agree on it.
 */
#include "claims/vouchers/SheetPage.h"

#include "platform/printing/Printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

namespace claims {

namespace {

// A paint device of 100 dots a millimetre: text measured on it in pixels is
// a hundredth of a millimetre a pixel.
constexpr double sheetDotsPerMillimetre = 100;

const QImage& sheetMeasuringDevice()
{
    // Built once on first use; only its resolution matters, so one pixel is enough. 100 dots a
    // millimetre is 100000 a metre, and a text 350 pixels wide comes out as 3.5 mm.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(sheetDotsPerMillimetre * 1000));
        image.setDotsPerMeterY(int(sheetDotsPerMillimetre * 1000));
        return image;
    }();
    return device;
}

} // namespace

QFont sheetQtFont(const SheetFont& font)
{
    QFont f(font.name);
    f.setPointSizeF(font.size > 0 ? font.size : 9);
    f.setBold(font.bold);
    return f;
}

double ScreenTextMeasure::width(const QString& text, const SheetFont& font) const
{
    QImage device = sheetMeasuringDevice();
    return QFontMetricsF(sheetQtFont(font), &device).horizontalAdvance(text) / sheetDotsPerMillimetre;
}

double ScreenTextMeasure::height(const QString& text, const SheetFont& font) const
{
    QImage device = sheetMeasuringDevice();
    const QFontMetricsF metrics(sheetQtFont(font), &device);
    // Counts line feeds, so a text with one of them is two lines high and an empty text still one.
    const qsizetype lines = text.count(u'\n') + 1;
    return metrics.height() * double(lines) / sheetDotsPerMillimetre;
}

// f has to run between the switch and the restore, as the extents depend on the scale and font set
// at that moment.
template <typename F> double PrinterTextMeasure::measured(const SheetFont& font, F f) const
{
    const platform::ScaleMode mode = printer_.scaleMode();
    const QString name = printer_.fontName();
    const double size = printer_.fontSize();
    const bool bold = printer_.fontBold();
    printer_.setScaleMode(platform::ScaleMode::Millimeters);
    setPrinterFont(printer_, font);
    const double result = f();
    printer_.setScaleMode(mode);
    printer_.setFontName(name);
    printer_.setFontSize(size);
    printer_.setFontBold(bold);
    return result;
}

double PrinterTextMeasure::width(const QString& text, const SheetFont& font) const
{
    return measured(font, [&] { return printer_.textWidth(text); });
}

double PrinterTextMeasure::height(const QString& text, const SheetFont& font) const
{
    return measured(font, [&] { return printer_.textHeight(text); });
}

void setPrinterFont(platform::Printer& printer, const SheetFont& font)
{
    printer.setFontBold(font.bold);
    printer.setFontName(font.name);
    printer.setFontSize(font.size > 0 ? font.size : 9);
}

// Sets no scale mode itself: the caller must already have put the printer in the unit of left and
// top.
void printSheetText(platform::Printer& printer, double left, double top, const QString& text)
{
    printer.setCurrentX(left);
    printer.setCurrentY(top);
    printer.print(text);
}

} // namespace claims
