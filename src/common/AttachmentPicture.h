#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace platform {
class Db;
}

namespace common {

// A claim attachment's picture as the older picture column keeps it: the text
// "W,H,c,c,..." with the width and height in twips, then one number per
// pixel, 15 twips apart, row after row from the top, each row from the left:
// a row's first number is its first pixel's colour (red + 256 × green +
// 65536 × blue), every further number the difference from the pixel to its
// left.
struct AttachmentPicture {
    int widthTwips = 0;    // W
    int heightTwips = 0;   // H
    QImage image;          // (W / 15 + 1) × (H / 15 + 1) pixels
};

// The picture a stored text describes; nothing when the text is empty, has a
// negative size or holds fewer numbers than its size needs. A colour keeps
// its low 24 bits, and the next pixel of the row is computed from those.
std::optional<AttachmentPicture> decodePictureText(const QString& text);

// Reads the pictures of 报销附件图片.
class AttachmentPictureService {
public:
    explicit AttachmentPictureService(platform::Db& db) : db_(db) {}

    // The picture text of row `id`, read over a freshly opened shared
    // connection; empty when there is no such row or no picture. Throws
    // DbError.
    QString pictureText(qint64 id);

private:
    platform::Db& db_;
};

} // namespace common
