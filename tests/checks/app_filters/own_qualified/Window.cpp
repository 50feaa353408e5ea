void ClientApp::watchKeys()
{
    QApplication::installEventFilter(this);
}
