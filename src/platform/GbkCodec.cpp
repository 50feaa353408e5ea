#include "platform/GbkCodec.h"

#include "platform/AppError.h"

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

QString fromGbk(const QByteArray& bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        throw AppError(errnum::generic, u"系统缺少 GBK 字符集"_s);
    return decoder.decode(bytes);
}

} // namespace platform
