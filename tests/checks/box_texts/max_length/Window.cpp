Window::Window()
{
    Text1[0]->setMaxLength(3);
}
