// The return in the handler means grid_ is shown after a successful refresh alone.
void Window::refresh()
{
    try {
        service_.refresh();
    } catch (const AppError& again) { return errors_(again); }
    grid_->show();
}
