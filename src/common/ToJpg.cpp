/*
 * Encodes an image as JPEG whatever extension the file name has; a null image returns before any
 * file is touched.
 */
#include "common/ToJpg.h"

#include <QImage>
#include <QImageWriter>

namespace common {

bool SavePictureAsJpeg(const QImage& picture, const QString& fileName, int quality)
{
    if (picture.isNull())
        return false;
    QImageWriter writer(fileName, QByteArrayLiteral("jpg"));
    writer.setQuality(quality);
    return writer.write(picture);
}

} // namespace common
