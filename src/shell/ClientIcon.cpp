/*
 * Builds an icon from seven picture sizes in the program's resources, anew on each call.
 */
#include "shell/ClientIcon.h"

using namespace Qt::StringLiterals;

namespace shell {

QIcon clientIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(u":/icons/quenlor-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

} // namespace shell
