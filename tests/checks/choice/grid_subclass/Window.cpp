namespace {
class 收费表 : public platform::FlexGrid {
};
} // namespace

void Window::build()
{
    connect(fees_, &收费表::rowChosen, this, &Window::show);
    connect(fees_, &收费表::pressed, this, &Window::show);
}
