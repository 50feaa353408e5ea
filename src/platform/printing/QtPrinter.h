#pragma once

#include "platform/printing/Printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <QPrinter>

#include <memory>
#include <optional>

namespace platform {

// The printer of a running client: Qt's print support on the system's default
// printer, or a PDF file when one is named. One object lives for the whole
// run, so the chosen printer, paper and orientation stay in effect from one
// document to the next.
//
// Positions are kept in device pixels and converted to and from the current
// scale mode on the way in and out, so changing the scale mode keeps the
// current position where it is on the paper. A fresh printer measures in
// twips and prints in 宋体 9 pt.
class QtPrinter : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    // The documents that follow go to this PDF file; an empty path sends them
    // to the printer again. Takes effect from the next document.
    void setOutputPdf(const QString& path);
    QString outputPdf() const;

    ScaleMode scaleMode() const override { return mode_; }
    void setScaleMode(ScaleMode mode) override;
    double scaleWidth() const override;
    double scaleHeight() const override;

    double currentX() const override { return fromDevice(position_.x()); }
    double currentY() const override { return fromDevice(position_.y()); }
    void setCurrentX(double x) override { position_.setX(toDevice(x)); }
    void setCurrentY(double y) override { position_.setY(toDevice(y)); }

    QString fontName() const override { return font_.family(); }
    double fontSize() const override { return font_.pointSizeF(); }
    bool fontBold() const override { return font_.bold(); }
    bool fontItalic() const override { return font_.italic(); }
    bool fontUnderline() const override { return font_.underline(); }
    bool fontStrikethru() const override { return font_.strikeOut(); }
    void setFontName(const QString& name) override;
    void setFontSize(double points) override;
    void setFontBold(bool on) override;
    void setFontItalic(bool on) override;
    void setFontUnderline(bool on) override;
    void setFontStrikethru(bool on) override;

    int drawWidth() const override { return drawWidth_; }
    void setDrawWidth(int width) override;
    DrawStyle drawStyle() const override { return drawStyle_; }
    void setDrawStyle(DrawStyle style) override { drawStyle_ = style; }

    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;

    void print(const QString& text, bool newLine = true) override;
    void line(double x1, double y1, double x2, double y2) override;
    void paintPicture(const QImage& picture, double x, double y, double width, double height) override;

    void startDoc() override { startDocument(); }
    void newPage() override;
    void endDoc() override;
    int page() const override { return page_; }

    QString deviceName() const override;
    int orientation() const override;
    void setOrientation(int orientation) override;
    bool showSetupDialog(QWidget* parent) override;

private:
    double unitsPerInch() const;
    double toDevice(double units) const { return units * printer().resolution() / unitsPerInch(); }
    double fromDevice(double pixels) const { return pixels * unitsPerInch() / printer().resolution(); }
    const QFontMetricsF& metrics() const;   // of the current font on the printer
    void fontChanged();
    void startDocument();   // on the first drawing call of a document
    // A print that failed: a fresh printer with the same choices, then the
    // printer error.
    [[noreturn]] void failed();
    // The printer, made on first use: making it asks the system's print
    // service for its printers, which a run that prints nothing (and the
    // login window) should not wait for.
    QPrinter& printer() const;

    mutable std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    ScaleMode mode_ = ScaleMode::Twips;
    QPointF position_;      // device pixels from the top-left of the printable area
    QFont font_;
    mutable std::optional<QFontMetricsF> metrics_;
    bool painterFontStale_ = true;   // the painter has not been given font_ yet
    int drawWidth_ = 1;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    int page_ = 0;
};

} // namespace platform
