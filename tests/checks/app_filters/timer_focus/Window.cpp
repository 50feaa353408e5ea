void Window::Form_Activate()
{
    QTimer::singleShot(0, this, [this] {
        if (Text1->isEnabled())
            Text1->setFocus(Qt::OtherFocusReason);
    });
}
