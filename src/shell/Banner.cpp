/*
 * Paints the banner picture, fits a banner to a given window size and supplies the client's icon.
 * The built-in picture and the composing code share one horizontal layout: title, plain strip,
 * then buildings. Moving a part in one means changing the other.
 */
#include "shell/Banner.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace shell {

QImage builtInBanner()
{
    QImage image(1028, 54, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(0x1c, 0x4e, 0x8c));
    sky.setColorAt(1, QColor(0x3f, 0x7f, 0xc4));
    p.fillRect(image.rect(), sky);
    // The title lives in the first 590 pixels (8850 twips).
    QFont title(u"WenQuanYi Zen Hei"_s);
    title.setPixelSize(24);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(16, 0, 560, image.height()), Qt::AlignVCenter | Qt::AlignLeft, u"Quenlor 物业管理办公系统"_s);
    // The right end: a row of buildings, drawn after the repeatable strip.
    p.setPen(Qt::NoPen);
    // Thirteen translucent blocks, 22 pixels wide and 30 apart, run from x = 640 to 1022, inside
    // the 1028 pixel picture and clear of the strip.
    p.setBrush(QColor(255, 255, 255, 60));
    const int heights[] = {26, 38, 20, 44, 30, 36, 22, 40, 28, 34, 24, 42, 32};
    int x = 640;
    for (int h : heights) {
        p.drawRect(x, image.height() - h, 22, h);
        x += 30;
    }
    return image;
}

QImage composeBanner(QSize size, const QImage& builtIn, const QImage& logo, double twipsPerPixel)
{
    QImage banner(size, QImage::Format_RGB32);
    banner.fill(Qt::white);
    if (size.isEmpty())
        return banner;
    QPainter p(&banner);
    if (!logo.isNull()) {
        const double ratio = double(logo.width()) / logo.height();
        const int w = int(std::lround(size.height() * ratio));
        p.drawImage(QRect(0, 0, w, size.height()), logo);
        // Ends this painter before the banner is copied and a second painter opened on it, as an
        // image takes one painter at a time.
        p.end();
        // The logo's rightmost column runs on to the right edge.
        if (size.width() > w && w > 0) {
            const QImage column = banner.copy(w - 1, 0, 1, size.height());
            QPainter q(&banner);
            for (int x = w; x < size.width(); ++x)
                q.drawImage(x, 0, column);
        }
        return banner;
    }
    // At 15 twips per pixel the strip starts at 590 and is 20 wide, and the end part is 267 wide.
    auto px = [&](double twips) { return int(std::lround(twips / twipsPerPixel)); };
    const int stripAt = px(8850);
    const int stripWidth = px(300);
    const int endWidth = px(4000);
    p.drawImage(0, 0, builtIn);
    const QImage strip = builtIn.copy(stripAt, 0, stripWidth, builtIn.height());
    // At width 1028 the copies start at 610 up to 750; the last one reaches 770, past the end
    // part's start at 761, and is painted over by it. The cap also ends the loop should stripWidth
    // round to 0.
    for (int i = 1; i <= 10000 && size.width() - endWidth > i * stripWidth + stripAt; ++i)
        p.drawImage(QRect(i * stripWidth + stripAt, 0, stripWidth, size.height()), strip);
    const QRect end(size.width() - endWidth, 0, endWidth, size.height());
    p.drawImage(end, builtIn, QRect(stripAt, 0, builtIn.width() - stripAt, builtIn.height()));
    return banner;
}

QIcon clientIcon()
{
    // Read once: every main window and sign-in box shows the same pictures.
    static const QIcon icon = [] {
        QIcon read;
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            read.addFile(u":/icons/quenlor-%1.png"_s.arg(size), QSize(size, size));
        return read;
    }();
    return icon;
}

} // namespace shell
