#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

namespace claims {

// The font of a text on a printed sheet: name, size in points, weight.
struct SheetFont {
    QString name = QStringLiteral("宋体");
    double size = 9;
    bool bold = false;
    bool operator==(const SheetFont&) const = default;
};

enum class SheetAlign { Left, Right, Centre };

// A text on a sheet, in millimetres from the sheet's top-left corner. A
// width of 0 leaves the text its own width; a height of 0 makes it one line
// high. A wrapping text breaks its lines inside its width; no text is
// clipped.
struct SheetText {
    QString text;
    double left = 0, top = 0, width = 0, height = 0;
    SheetFont font;
    bool visible = true;
    bool wrap = false;
    SheetAlign align = SheetAlign::Left;
    QColor colour = Qt::black;
};

// A ruled line in millimetres; its width is in device pixels (1 the thinnest).
struct SheetLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1;
    bool operator==(const SheetLine&) const = default;
};

// What a sheet shows, in drawing order: the lines first, then the texts.
struct SheetPage {
    double width = 0, height = 0;
    QList<SheetLine> lines;
    QList<SheetText> texts;
};

// The screen font of a sheet font (9 pt when it has no size).
QFont sheetQtFont(const SheetFont& font);

// Text extents in millimetres, as the sheet or a printer measures them.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double width(const QString& text, const SheetFont& font) const = 0;
    virtual double height(const QString& text, const SheetFont& font) const = 0;
};

// Measures with the screen's fonts at its logical resolution, as the
// preview draws.
class ScreenTextMeasure : public TextMeasure {
public:
    double width(const QString& text, const SheetFont& font) const override;
    double height(const QString& text, const SheetFont& font) const override;
};

} // namespace claims

namespace platform {
class Printer;
}

namespace claims {

// Measures on a printer in millimetres; the printer's scale and font are
// given back as they were after each measurement.
class PrinterTextMeasure : public TextMeasure {
public:
    explicit PrinterTextMeasure(platform::Printer& printer) : printer_(printer) {}
    double width(const QString& text, const SheetFont& font) const override;
    double height(const QString& text, const SheetFont& font) const override;

private:
    template <typename F> double measured(const SheetFont& font, F f) const;
    platform::Printer& printer_;
};

// Sets the printer's font name, size and weight.
void setPrinterFont(platform::Printer& printer, const SheetFont& font);
// Sets the current position and prints one line of text there.
void printSheetText(platform::Printer& printer, double left, double top, const QString& text);

} // namespace claims
