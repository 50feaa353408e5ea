/*
 * Turns an invoice picture into the two JPEGs that are stored, a reduced picture and a thumbnail
 * made from that reduced picture. storedPictureFrom drives it: reducePicture finds a whole-number
 * step with reductionStep and samples by it, then encodeJpeg writes the result in memory. Nothing
 * is kept between calls; a failure travels as a null image, then empty bytes, and ends as an empty
 * optional.
 */
#include "claims/attachments/PictureReduction.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace claims {

namespace {

// A channel sum over k samples divided by k, a half to the even neighbour.
inline int pictureChannelAverage(int sum, int k)
{
    int quotient = sum / k;
    // Doubling the rest compares it with half of k without fractions: sum 5 over 2 stays at the
    // even 2, sum 7 over 2 goes from the odd 3 up to 4.
    const int twiceRest = 2 * (sum % k);
    if (twiceRest > k || (twiceRest == k && (quotient & 1)))
        ++quotient;
    return quotient;
}

inline int pictureCeilDiv(int value, int k)
{
    return (value + k - 1) / k;
}

} // namespace

qint64 roundHalfEven(double value)
{
    return qint64(std::nearbyint(value));   // the default rounding mode: to nearest, ties to even
}

int reductionStep(int width, int height, int boxWidthTwips, int boxHeightTwips)
{
    if (width <= 0 || height <= 0)
        return 1;
    const double widthTwips = double(width) * twipsPerPixel;
    const double heightTwips = double(height) * twipsPerPixel;
    const int boxWidth = boxWidthTwips / twipsPerPixel;
    const int boxHeight = boxHeightTwips / twipsPerPixel;
    qint64 k = 0;
    // The rounded ratio reaches 2 from 1.5 on, since that half goes to the even 2.
    if (roundHalfEven(widthTwips / heightTwips) >= 2) {
        if (widthTwips <= boxWidthTwips)
            return 1;
        k = roundHalfEven(widthTwips / boxWidthTwips);
    } else {
        if (heightTwips <= boxHeightTwips)
            return 1;
        k = roundHalfEven(heightTwips / boxHeightTwips);
    }
    k = std::max<qint64>(k, 1);
    // The rounded start can be too small. A 1000 × 750 picture in the thumbnail box of 75 × 56
    // pixels starts at 11250 / 845, so 13, which gives 77 × 58; step 14 gives 72 × 54 and fits.
    while (pictureCeilDiv(width, int(k)) > boxWidth || pictureCeilDiv(height, int(k)) > boxHeight)
        ++k;
    return int(k);
}

QImage samplePicture(const QImage& source, int k)
{
    if (source.isNull())
        return {};
    // The loops read scan lines as QRgb, which needs 32-bit pixels, so any other format is
    // converted first.
    const QImage src = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    if (k <= 1)
        return src;
    const int w = src.width();
    const int h = src.height();
    QImage dest(pictureCeilDiv(w, k), pictureCeilDiv(h, k), QImage::Format_RGB32);
    for (int dy = 0; dy < dest.height(); ++dy) {
        auto* out = reinterpret_cast<QRgb*>(dest.scanLine(dy));
        const int y = dy * k;
        for (int dx = 0; dx < dest.width(); ++dx) {
            const int x = dx * k;
            int red = 0, green = 0, blue = 0;
            for (int i = 0; i < k; ++i) {
                const QRgb p = reinterpret_cast<const QRgb*>(src.constScanLine(std::min(y + i, h - 1)))[std::min(x + i, w - 1)];
                red += qRed(p);
                green += qGreen(p);
                blue += qBlue(p);
            }
            out[dx] = qRgb(pictureChannelAverage(red, k), pictureChannelAverage(green, k), pictureChannelAverage(blue, k));
        }
    }
    return dest;
}

QImage reducePicture(const QImage& source, int boxWidthTwips, int boxHeightTwips)
{
    return samplePicture(source, reductionStep(source.width(), source.height(), boxWidthTwips, boxHeightTwips));
}

QByteArray encodeJpeg(const QImage& picture, int quality)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(quality);
    if (!writer.write(picture))
        return {};
    return bytes;
}

std::optional<StoredPicture> storedPictureFrom(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    const QImage picture = reducePicture(source, pictureWidthTwips, pictureHeightTwips);
    const QImage thumbnail = reducePicture(picture, thumbnailWidthTwips, thumbnailHeightTwips);
    StoredPicture stored{encodeJpeg(picture, storedJpegQuality), encodeJpeg(thumbnail, storedJpegQuality),
                         picture.size(), thumbnail.size()};
    // One failed JPEG discards both, so a caller never gets a picture without its thumbnail.
    if (stored.picture.isEmpty() || stored.thumbnail.isEmpty())
        return std::nullopt;
    return stored;
}

} // namespace claims
