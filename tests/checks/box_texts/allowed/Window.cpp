// A figure's own text, a box read as stored, and the words in a comment
// (box->toPlainText()) or a text: none is a box's own text read.
void Window::save()
{
    service_.save(amount.toPlainText(), platform::storedText(Text1), u"Text1->setMaxLength(3)"_s);
}
