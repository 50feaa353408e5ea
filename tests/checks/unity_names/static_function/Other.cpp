/*
 * Returns the text unchanged, unlike Window.cpp's static shownCode, which trims it.
 */
namespace claims {
static QString shownCode(const QString &text)
{
    return text;
}
}
