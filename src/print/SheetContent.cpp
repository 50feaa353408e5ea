#include "print/SheetContent.h"

namespace print {

QString columnLetters(int column)
{
    if (column < 0 || column >= maxSheetColumns)
        return {};
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

int SheetContent::addStyle(const SheetStyle& style)
{
    const qsizetype at = styles.indexOf(style);
    if (at >= 0)
        return int(at);
    styles.append(style);
    return int(styles.size() - 1);
}

} // namespace print
