// Shows when a reply was read, not answered; r must not be null.
struct Reply {
    QDateTime answeredAt, readAt;
};
void Window::showReply(const Reply* r)
{
    Label5->setText(r->readAt.toString(form_));
}
