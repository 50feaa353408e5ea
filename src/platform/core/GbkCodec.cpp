/*
 * Converts text to and from GBK with Qt's converters, throwing an AppError when the system has no
 * such codec. toGbkPage builds on the other two: it encodes the page whole, decodes the result to
 * compare, and goes character by character only when something was lost.
 */
#include "platform/core/GbkCodec.h"

#include "platform/core/AppError.h"

#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace platform {

QByteArray toGbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        throw AppError(errnum::generic, u"系统缺少 GBK 字符集"_s);
    return encoder.encode(text);
}

QByteArray toGbkPage(const QString& page)
{
    QByteArray whole = toGbk(page);
    if (fromGbk(whole) == page)
        return whole;
    // No validity check here: toGbk above would have thrown already. Stateless keeps one
    // character's conversion from carrying into the next.
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    QByteArray out;
    out.reserve(whole.size());
    for (qsizetype i = 0; i < page.size();) {
        // A surrogate pair is taken as one character, so that D83D DE00 becomes the single
        // reference 1F600 and not two halves.
        const qsizetype n =
            page[i].isHighSurrogate() && i + 1 < page.size() && page[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView c = QStringView(page).mid(i, n);
        i += n;
        if (c[0].unicode() < 0x80) {
            out += char(c[0].unicode());
            continue;
        }
        const QByteArray bytes = encoder.encode(c);
        if (QString(decoder.decode(bytes)) == c) {
            out += bytes;
        } else {
            const char32_t point = n == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : c[0].unicode();
            out += "&#x" + QByteArray::number(uint(point), 16).toUpper() + ';';
        }
    }
    return out;
}

QString fromGbk(const QByteArray& bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        throw AppError(errnum::generic, u"系统缺少 GBK 字符集"_s);
    return decoder.decode(bytes);
}

} // namespace platform
