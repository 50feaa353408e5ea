// ok tells a choice from a cancel, which returns start unchanged.
void Window::pick()
{
    const QFont chosen = QFontDialog::getFont(&ok, start, this, u"字体"_s);
}
