/*
 * Fetches a picture's text from the database by row id and, as a separate step, decodes such a
 * text into an RGB image.
 */
#include "common/AttachmentPicture.h"

#include "platform/core/Conversions.h"
#include "platform/db/Db.h"

#include <climits>

using namespace Qt::StringLiterals;

namespace common {

namespace {

constexpr int pictureTwipsPerPixel = 15;
constexpr qint64 colourMask = 0xFFFFFF;

qint64 wholeField(const QString& field)
{
    return platform::rt::toWhole(platform::rt::val(field));
}

} // namespace

std::optional<AttachmentPicture> decodePictureText(const QString& text)
{
    const QStringList fields = text.split(u',');
    if (fields.size() < 2)
        return std::nullopt;
    const qint64 width = wholeField(fields[0]);
    const qint64 height = wholeField(fields[1]);
    if (width < 0 || height < 0 || width > INT_MAX || height > INT_MAX)
        return std::nullopt;
    // A width of 30 twips gives 30 / 15 + 1 = 3 columns, and a width of 0 still gives one.
    const qint64 columns = width / pictureTwipsPerPixel + 1;
    const qint64 rows = height / pictureTwipsPerPixel + 1;
    // Checked before the image is allocated, and it keeps fields[k] in range below; surplus
    // numbers are ignored.
    if (columns * rows > fields.size() - 2)
        return std::nullopt;   // fewer numbers than the size needs

    AttachmentPicture picture{int(width), int(height),
                              QImage(int(columns), int(rows), QImage::Format_RGB32)};
    qsizetype k = 2;
    for (int y = 0; y < rows; ++y) {
        qint64 colour = 0;
        for (int x = 0; x < columns; ++x, ++k) {
            const double value = platform::rt::val(fields[k]);
            // The mask also wraps a negative sum: 5 followed by -6 gives -1, kept as 0xFFFFFF,
            // from which the next difference counts.
            colour = platform::rt::toWhole(x == 0 ? value : value + double(colour)) & colourMask;
            picture.image.setPixel(x, y, qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF),
                                              int((colour >> 16) & 0xFF)));
        }
    }
    return picture;
}

QString AttachmentPictureService::pictureText(qint64 id)
{
    // Inside a transaction the connection is kept, since reopening it would lose the transaction.
    if (!db_.inTransaction())
        db_.reopen();
    const auto row = db_.first(u"SELECT 图片 FROM 报销附件图片 WHERE ID = ?"_s, {id});
    return row ? row->text(u"图片"_s) : QString();
}

} // namespace common
