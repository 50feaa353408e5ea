// The slot is named as text, so a wrong name shows at run time.
void Window::pick()
{
    dialog_->open(this, SLOT(picked()));
}
