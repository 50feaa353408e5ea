#pragma once

#include "platform/printing/Printer.h"

#include <QList>
#include <QRectF>
#include <QStringList>

namespace platform {

// One drawing call as a RecordingPrinter saw it, in the scale units that were
// current at the time of the call.
struct PrintCall {
    enum class Kind { Text, Line, Picture, NewPage, EndDoc };
    Kind kind = Kind::Text;
    int page = 0;              // the page it went on (NewPage: the page it ended)
    QString text;              // Text
    double x = 0, y = 0;       // Text: top-left corner; Line: first end; Picture: top-left corner
    double x2 = 0, y2 = 0;     // Line: second end; Picture: bottom-right corner
    QString fontName;          // Text
    double fontSize = 0;
    bool bold = false, italic = false, underline = false, strikethru = false;
    int drawWidth = 1;         // Line
    DrawStyle drawStyle = DrawStyle::Solid;
    QSize pictureSize;         // Picture: the picture's own size in pixels
};

// A printer that draws nothing and lists every call, for tests and
// benchmarks. Its paper is fixed and its text metrics are a simple rule, so
// every layout it receives is the same on every machine.
//
// Paper: A4 (11906 × 16838 twips) with the 1/6-inch (240 twips) margins of an
// office laser printer on every side, so the printable area is 11426 × 16358
// twips in portrait, the other way round in landscape; setPrintableSize()
// gives another. Its device resolution is 600 dpi (the unit of the pixel scale).
//
// Text metrics, measured as 宋体 measures: a line is one em high, an em being
// the font size in points × 20 twips; a full-width character (CJK ideographs,
// kana, hangul, full-width forms: code points from U+2E80 on) is one em wide,
// any other character half an em. Bold, italic and the font name change
// nothing. A text of several lines (split at line feeds) is as wide as its
// widest line and as high as its lines together.
class RecordingPrinter : public Printer {
public:
    static constexpr double a4PrintableWidth = 11426;    // twips
    static constexpr double a4PrintableHeight = 16358;
    static constexpr int resolution = 600;               // dots per inch

    // Portrait width and height of the printable area, in twips.
    void setPrintableSize(double widthTwips, double heightTwips);
    void setDeviceName(const QString& name) { deviceName_ = name; }
    // Back to a fresh printer: A4, twips, 宋体 9 pt, portrait, nothing recorded.
    void reset() { *this = RecordingPrinter(); }

    QList<PrintCall> calls;
    // The set-up dialog: each call is counted and answered with setupAccepts;
    // when accepted, setupOrientation (if not 0) becomes the orientation.
    int setupCalls = 0;
    bool setupAccepts = true;
    int setupOrientation = 0;

    QList<PrintCall> callsOf(PrintCall::Kind kind) const;
    QStringList texts() const;            // of every Text call, in order
    QStringList textsOnPage(int page) const;
    int documents() const { return int(callsOf(PrintCall::Kind::EndDoc).size()); }

    ScaleMode scaleMode() const override { return mode_; }
    void setScaleMode(ScaleMode mode) override { mode_ = mode; }
    double scaleWidth() const override;
    double scaleHeight() const override;

    double currentX() const override { return fromTwips(x_); }
    double currentY() const override { return fromTwips(y_); }
    void setCurrentX(double x) override { x_ = toTwips(x); }
    void setCurrentY(double y) override { y_ = toTwips(y); }

    QString fontName() const override { return fontName_; }
    double fontSize() const override { return fontSize_; }
    bool fontBold() const override { return bold_; }
    bool fontItalic() const override { return italic_; }
    bool fontUnderline() const override { return underline_; }
    bool fontStrikethru() const override { return strikethru_; }
    void setFontName(const QString& name) override { fontName_ = name; }
    void setFontSize(double points) override;
    void setFontBold(bool on) override { bold_ = on; }
    void setFontItalic(bool on) override { italic_ = on; }
    void setFontUnderline(bool on) override { underline_ = on; }
    void setFontStrikethru(bool on) override { strikethru_ = on; }

    int drawWidth() const override { return drawWidth_; }
    void setDrawWidth(int width) override;
    DrawStyle drawStyle() const override { return drawStyle_; }
    void setDrawStyle(DrawStyle style) override { drawStyle_ = style; }

    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;

    void print(const QString& text, bool newLine = true) override;
    void line(double x1, double y1, double x2, double y2) override;
    void paintPicture(const QImage& picture, double x, double y, double width, double height) override;

    // Opens page 1 without a call of its own when no document is open.
    void startDoc() override { page_ = page_ == 0 ? 1 : page_; }
    void newPage() override;
    void endDoc() override;
    int page() const override { return page_; }

    QString deviceName() const override { return deviceName_; }
    int orientation() const override { return orientation_; }
    void setOrientation(int orientation) override;
    bool showSetupDialog(QWidget* parent) override;

private:
    double twipsPerUnit() const;
    double toTwips(double units) const { return units * twipsPerUnit(); }
    double fromTwips(double twips) const { return twips / twipsPerUnit(); }
    double widthTwips(const QString& line) const;
    PrintCall& record(PrintCall::Kind kind);

    double paperWidth_ = a4PrintableWidth;
    double paperHeight_ = a4PrintableHeight;
    QString deviceName_ = QStringLiteral("Recording printer");
    int orientation_ = 1;
    ScaleMode mode_ = ScaleMode::Twips;
    double x_ = 0, y_ = 0;   // twips
    QString fontName_ = QStringLiteral("宋体");
    double fontSize_ = 9;
    bool bold_ = false, italic_ = false, underline_ = false, strikethru_ = false;
    int drawWidth_ = 1;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    int page_ = 0;
};

} // namespace platform
