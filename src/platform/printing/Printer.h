#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace platform {

// Scale units of the printer's coordinates.
enum class ScaleMode { Twips = 1, Points = 2, Pixels = 3, Inches = 5, Millimeters = 6, Centimeters = 7 };

// Line styles of DrawStyle: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// 5 transparent, 6 inside solid.
enum class DrawStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Transparent = 5, InsideSolid = 6 };

// The application's printer, as the business code drives it: coordinates in
// the current scale mode with the origin at the top-left of the printable
// area, a current position, one current font and pen, text drawn with its
// top-left corner at the current position. Its settings persist between
// documents for the whole run of the program. The first drawing call starts
// a document; newPage() ends a page, endDoc() ends the document. A call the
// printer fails throws AppError 482 ("打印机错误") and drops the document;
// the settings stay, and the set-up dialog and the next document work as
// after a finished one.
//
// The Qt implementation prints to the chosen printer or to a PDF file; tests
// use a recording implementation that lists what was drawn where.
class Printer {
public:
    virtual ~Printer() = default;

    virtual ScaleMode scaleMode() const = 0;
    virtual void setScaleMode(ScaleMode mode) = 0;
    // The printable area in the current scale mode.
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;

    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;

    virtual QString fontName() const = 0;
    virtual double fontSize() const = 0;   // points
    virtual bool fontBold() const = 0;
    virtual bool fontItalic() const = 0;
    virtual bool fontUnderline() const = 0;
    virtual bool fontStrikethru() const = 0;
    virtual void setFontName(const QString& name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setFontBold(bool on) = 0;
    virtual void setFontItalic(bool on) = 0;
    virtual void setFontUnderline(bool on) = 0;
    virtual void setFontStrikethru(bool on) = 0;

    // Pen of line(): width in pixels of the device (1 is the thinnest), style.
    virtual int drawWidth() const = 0;
    virtual void setDrawWidth(int width) = 0;
    virtual DrawStyle drawStyle() const = 0;
    virtual void setDrawStyle(DrawStyle style) = 0;

    // Extent of a text in the current font, in the current scale mode.
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight(const QString& text) const = 0;

    // Draws the text at the current position. With newLine, the position then
    // moves to the start of the next line (x = 0, y + textHeight); without it,
    // x moves past the text and y stays.
    virtual void print(const QString& text, bool newLine = true) = 0;
    // A line in black with the current pen; the current position moves to its end.
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    // A picture stretched into the rectangle.
    virtual void paintPicture(const QImage& picture, double x, double y, double width, double height) = 0;

    // Starts a document with an empty first page when none is open; does
    // nothing while one is.
    virtual void startDoc() = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    // The page being drawn, from 1; 0 when no document is open.
    virtual int page() const = 0;

    virtual QString deviceName() const = 0;
    // 1 portrait, 2 landscape; any other value throws AppError 380.
    virtual int orientation() const = 0;
    virtual void setOrientation(int orientation) = 0;
    // The printer set-up dialog: the user picks the printer (or a PDF file,
    // always offered), paper and orientation for the documents that follow.
    // False when cancelled (the settings stay as they were). Call it between
    // documents.
    virtual bool showSetupDialog(QWidget* parent) = 0;
};

} // namespace platform
