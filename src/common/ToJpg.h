#pragma once

#include <QString>

class QImage;

namespace common {

// Writes a picture to a JPEG file at `fileName` (a full path) with the given
// quality, 0 to 100; an existing file is replaced. True when the file was
// written; false for an empty picture, a path that cannot be written or a
// failed encoder. Shows nothing and throws nothing.
bool SavePictureAsJpeg(const QImage& picture, const QString& fileName, int quality);

} // namespace common
