#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace claims {

// An invoice picture is kept at most 15360 × 11520 twips, its thumbnail at
// most 1125 × 845 twips, both as JPEG of quality 64. A pixel is 15 twips.
inline constexpr int twipsPerPixel = 15;
inline constexpr int pictureWidthTwips = 15360;
inline constexpr int pictureHeightTwips = 11520;
inline constexpr int thumbnailWidthTwips = 1125;
inline constexpr int thumbnailHeightTwips = 845;
inline constexpr int storedJpegQuality = 64;

// Rounds to the nearest whole number, a half to the even neighbour.
qint64 roundHalfEven(double value);

// The sampling step for a picture of width × height pixels and a box of
// boxWidthTwips × boxHeightTwips. A picture at least 1.5 times as wide as
// high is judged by its width, any other by its height; one whose judged
// side fits is kept whole (1). Otherwise the step starts at the judged side
// over the box's side, rounded, and grows until the sampled picture fits
// the box both ways, so nothing is ever cut.
int reductionStep(int width, int height, int boxWidthTwips, int boxHeightTwips);

// Samples every k-th block of k × k pixels along its diagonal into one
// pixel, each channel averaged and rounded to even; the result is
// ceil(width / k) × ceil(height / k). Diagonal samples beyond the source's
// right or bottom edge take the edge pixel, so no source row or column is
// dropped.
QImage samplePicture(const QImage& source, int k);

// The picture reduced for a box of the given twips (samplePicture with
// reductionStep).
QImage reducePicture(const QImage& source, int boxWidthTwips, int boxHeightTwips);

// The JPEG of a picture at the given quality; empty when it cannot be
// encoded.
QByteArray encodeJpeg(const QImage& picture, int quality);

// What is stored for an invoice picture.
struct StoredPicture {
    QByteArray picture;     // J图片
    QByteArray thumbnail;   // J图标
    QSize pictureSize;
    QSize thumbnailSize;
};

// The reduced picture and its thumbnail as JPEG; nothing when the source is
// empty or a JPEG cannot be made.
std::optional<StoredPicture> storedPictureFrom(const QImage& source);

} // namespace claims
