#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The company's programs exchange text files and byte runs in GBK.
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);
// A page in GBK: each character that GBK lacks is written as a numeric
// character reference ("&#x1F600;"), which a browser reads as the character.
QByteArray toGbkPage(const QString& page);

} // namespace platform
