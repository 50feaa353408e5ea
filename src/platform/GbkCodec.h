#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The company's programs exchange text files and byte runs in GBK.
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);

} // namespace platform
